// The server-dialect functions every connection offers, checked through real statements.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/db/db.h"

namespace {

class SqlFunctions : public ::testing::Test {
 protected:
  std::shared_ptr<db::Connection> c = db::Connection::Open(":memory:");
  db::Value eval(const std::string& expr, const db::Params& params = {}) {
    return c->Scalar("SELECT " + expr, params);
  }
  struct Case {
    const char* expr;
    db::Value expected;
  };
  void expectAll(const std::vector<Case>& cases) {
    for (const auto& k : cases) EXPECT_EQ(eval(k.expr), k.expected) << k.expr;
  }
};


TEST_F(SqlFunctions, NvlTreatsEmptyTextAsNull) {
  expectAll(
            {
                {"NVL(NULL, 'x')", "x"},
                {"NVL('', 'x')", "x"},  // the server has no empty text
                {"NVL(' ', 'x')", " "},
                {"NVL(0, 5)", 0},
                {"NVL(NULL, NULL)", nullptr},
                {"NVL(2.5, 0)", 2.5},
            });
}

TEST_F(SqlFunctions, DecodeFollowsTheServersRules) {
  expectAll(
            {
                // The Parts' own statements.
                {"DECODE(0, 0, ' ', '√')", " "},
                {"DECODE(1, 0, ' ', '√')", "√"},
                {"DECODE(NULL, 0, ' ', '√')", "√"},  // NULL is not 0: the close mark shows
                {"DECODE(5, 1, '制造BOM', 5, '配置BOM', 2, ' ', 3, ' ', 4, ' ')", "配置BOM"},
                {"DECODE(9, 1, '制造BOM', 5, '配置BOM')", nullptr},  // no default: NULL
                {"DECODE(SIGN(3 - 5), -1, 0, 3 - 5)", 0},
                {"DECODE(SIGN(7 - 5), -1, 0, 7 - 5)", 2},
                {"DECODE(8, 0, 8, 8 + 8)", 16},
                {"DECODE(0, 0, 8, 0 + 8)", 8},
                // NULL matches NULL, and '' is NULL.
                {"DECODE(NULL, NULL, 'null', 'other')", "null"},
                {"DECODE(TRIM(' '), '', '', ' ')", ""},
                {"DECODE(TRIM(' AB '), '', '', ' ')", " "},
                // A number and a text that reads as one compare as numbers.
                {"DECODE(1, '1', 'yes', 'no')", "yes"},
                {"DECODE('1.0', 1, 'yes', 'no')", "yes"},
                {"DECODE('x', 1, 'yes', 'no')", "no"},
            });
}

TEST_F(SqlFunctions, ToCharNumberFormatsKeepTheSignBlank) {
  expectAll(
            {
                {"TO_CHAR(5, '00')", " 05"},
                {"TRIM(TO_CHAR(5, '00'))", "05"},
                {"TO_CHAR(12, '00')", " 12"},
                {"TO_CHAR(-3, '00')", "-03"},
                {"TO_CHAR(123, '00')", "###"},
                {"TO_CHAR(12, '0000')", " 0012"},
                {"TO_CHAR(100, '990.000000')", " 100.000000"},
                {"TO_CHAR(87.5, '990.000000')", "  87.500000"},
                {"TO_CHAR(0, '990.000000')", "   0.000000"},
                {"TO_CHAR(12.5, '999.00')", "  12.50"},
                {"TO_CHAR(0.5, '999.00')", "    .50"},
                {"TO_CHAR(-0.5, '999.00')", "   -.50"},
                {"TO_CHAR(2.675, '990.00')", "   2.68"},  // halves away from zero, as written
                {"TO_CHAR(-2.5, '0')", "-3"},
                {"TO_CHAR(0, '999')", "   0"},
                {"TO_CHAR(1234.5, '9,999.99')", " 1,234.50"},
                {"TO_CHAR(12, '9,999')", "    12"},
                {"TO_CHAR(1.5, 'FM999.99')", "1.5"},
                {"TO_CHAR(7, 'FM00')", "07"},
                {"TO_CHAR('12.25', '990.0')", "  12.3"},
                {"TO_CHAR(NULL, '00')", nullptr},
            });
}

TEST_F(SqlFunctions, ToCharAndToDateOnDates) {
  expectAll(
            {
                {"TO_CHAR('2026-03-07', 'yyyy-mm-dd')", "2026-03-07"},
                {"TO_CHAR('2026-03-07 14:05:09', 'yyyymmdd hh24:mi:ss')", "20260307 14:05:09"},
                {"TO_DATE('2026-3-7', 'yyyy-mm-dd')", "2026-03-07"},
                {"TO_DATE('2026/03/07', 'yyyy-mm-dd')", "2026-03-07"},
                {"TO_DATE(' ', 'yyyy-mm-dd')", nullptr},  // an empty date is stored as one blank
                {"TO_DATE('2026-01-31', 'yyyy-mm-dd') <= TO_DATE('2026-02-01', 'yyyy-mm-dd')", 1},
                {"TO_CHAR(TO_DATE('2026-12-31', 'yyyy-mm-dd'), 'yyyy-mm-dd')", "2026-12-31"},
                {"LENGTH(SYSDATE()) >= 10", 1},
            });
}

TEST_F(SqlFunctions, BadDatesAndFormatsAreErrorsThatNameTheText) {
  for (const char* expr : {"TO_DATE('2026-02-30', 'yyyy-mm-dd')", "TO_DATE('07.03.2026x', 'dd.mm.yyyy')",
                           "TO_DATE('abc', 'yyyy-mm-dd')", "TO_CHAR(5, 'XYZ')", "TO_CHAR('abc', '990.00')",
                           "SIGN('abc')"}) {
    try {
      eval(expr);
      ADD_FAILURE() << expr << " gave no error";
    } catch (const db::Error& e) {
      EXPECT_NE(std::string(e.what()).find(expr), std::string::npos) << e.what();
    }
  }
}

TEST_F(SqlFunctions, PaddingSignAndConcatenation) {
  expectAll(
            {
                {"LPAD(7, 4, '0')", "0007"},
                {"LPAD(12345, 4, '0')", "1234"},  // cut to the width, as the server does
                {"LPAD('ab', 5)", "   ab"},
                {"LPAD('单据', 4, '*')", "**单据"},
                {"LPAD(NULL, 4, '0')", nullptr},
                {"LPAD('x', 0, '0')", nullptr},
                {"RPAD('ab', 4, '.')", "ab.."},
                {"SIGN(-2.5)", -1},
                {"SIGN(0)", 0},
                {"SIGN('3')", 1},
                {"SIGN(NULL)", nullptr},
                // The server's ||: NULL counts as empty text.
                {"CONCAT('A', NULL, 'B')", "AB"},
                {"CONCAT(NULL, NULL)", nullptr},
                {"CONCAT(2026, '-', 7)", "2026-7"},
                {"CONCAT(0.5)", ".5"},
                // The numbering form of the source-document columns.
                {"2026 || TRIM(TO_CHAR(3, '00')) || '-' || TRIM('PO') || DECODE(TRIM('PO'), '', '', ' ') || "
                 "LPAD(12, 4, '0')",
                 "202603-PO 0012"},
                {"2026 || TRIM(TO_CHAR(3, '00')) || '-' || TRIM(' ') || DECODE(TRIM(' '), '', '', ' ') || "
                 "LPAD(12, 4, '0')",
                 "202603-0012"},
            });
}

TEST_F(SqlFunctions, ParametersAreBoundNotPasted) {
  EXPECT_EQ(eval("NVL(?, 'none')", {"O'Brien; DROP TABLE x"}), db::Value("O'Brien; DROP TABLE x"));
  EXPECT_EQ(eval("DECODE(?, 12, 'sale', 1, 'purchase')", {1}), db::Value("purchase"));
}

TEST_F(SqlFunctions, RowDigestTellsWhetherRowsStillHoldWhatTheyHeld) {
  c->Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, bill INTEGER, v)");
  c->Execute("INSERT INTO t (id, bill, v) VALUES (1, 7, 'a'), (2, 7, 2.5), (3, 7, NULL), (4, 8, 'z')");
  auto digest = [&] { return c->Scalar("SELECT ROW_DIGEST(id, bill, v) FROM t WHERE bill = 7"); };
  const db::Value first = digest();
  ASSERT_TRUE(first.isText());
  EXPECT_TRUE(first.text().starts_with("3/")) << first.text();
  EXPECT_EQ(c->Scalar("SELECT ROW_DIGEST(id, bill, v) FROM (SELECT * FROM t WHERE bill = 7 ORDER BY id DESC)"), first)
      << "the rows' order does not count";
  c->Execute("UPDATE t SET v = 'z' WHERE id = 4");
  EXPECT_EQ(digest(), first) << "rows outside the set do not count";

  // A value changed, even to one that reads alike, counts; a value written back as it was does not.
  const struct {
    const char* change;
    const char* back;
  } cases[] = {
      {"UPDATE t SET v = 'b' WHERE id = 1", "UPDATE t SET v = 'a' WHERE id = 1"},
      {"UPDATE t SET v = 2.51 WHERE id = 2", "UPDATE t SET v = 2.5 WHERE id = 2"},
      {"UPDATE t SET v = '2.5' WHERE id = 2", "UPDATE t SET v = 2.5 WHERE id = 2"},
      {"UPDATE t SET v = '' WHERE id = 3", "UPDATE t SET v = NULL WHERE id = 3"},
      {"UPDATE t SET v = 'a', id = 9 WHERE id = 1", "UPDATE t SET id = 1 WHERE id = 9"},
      {"DELETE FROM t WHERE id = 3", "INSERT INTO t (id, bill, v) VALUES (3, 7, NULL)"},
  };
  for (const auto& k : cases) {
    c->Execute(k.change);
    EXPECT_NE(digest(), first) << k.change;
    c->Execute(k.back);
    EXPECT_EQ(digest(), first) << k.back;
  }
  EXPECT_TRUE(c->Scalar("SELECT ROW_DIGEST(id) FROM t WHERE bill = 0").isNull()) << "no rows";

  // Texts that hold what could mark the end of a value and the start of the next text, moved across
  // the boundary between two columns, are other rows.
  const std::string mark = "\x1f\x03";
  EXPECT_NE(c->Scalar("SELECT ROW_DIGEST(?1, ?2)", {"a" + mark + "b", "c"}),
            c->Scalar("SELECT ROW_DIGEST(?1, ?2)", {"a", "b" + mark + "c"}));
  EXPECT_NE(c->Scalar("SELECT ROW_DIGEST(?1, ?2)", {"ab", ""}), c->Scalar("SELECT ROW_DIGEST(?1, ?2)", {"a", "b"}));
}

// The digest of a set of rows less some of them is what the rows left over digest to, whichever they
// are; none left is what no rows give; a text that is no digest, or more rows taken than there are,
// gives nothing to go on.
TEST_F(SqlFunctions, RowDigestWithoutTakesRowsOutOfADigest) {
  c->Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, bill INTEGER, v)");
  c->Execute("INSERT INTO t (id, bill, v) VALUES (1, 7, 'a'), (2, 7, 2.5), (3, 7, NULL), (4, 7, -1), (5, 8, 'z')");
  auto digest = [&](const std::string& where) {
    const db::Value v = c->Scalar("SELECT ROW_DIGEST(id, bill, v) FROM t WHERE " + where);
    return v.isNull() ? std::string() : v.text();
  };
  const std::string all = digest("bill = 7");
  const struct {
    const char* taken;
    const char* left;
  } cases[] = {
      {"id = 2", "bill = 7 AND id <> 2"},
      {"id = 1", "bill = 7 AND id <> 1"},
      {"id IN (1, 4)", "id IN (2, 3)"},
      {"bill = 7", "bill = 0"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.taken);
    const std::optional<std::string> left = db::RowDigestWithout(all, digest(k.taken));
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, digest(k.left));
  }
  const std::string one = digest("id = 1");
  EXPECT_FALSE(db::RowDigestWithout(one, all).has_value()) << "more rows taken than there are";
  EXPECT_FALSE(db::RowDigestWithout("0", one).has_value()) << "a bill without lines";
  EXPECT_FALSE(db::RowDigestWithout(all, "").has_value()) << "a line not stored";
  EXPECT_FALSE(db::RowDigestWithout(all, "1/xyz").has_value());
  EXPECT_FALSE(db::RowDigestWithout(all + "0", one).has_value());
}

}  // namespace
