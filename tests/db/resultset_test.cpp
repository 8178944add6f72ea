// Result sets as the bill windows use them: counting, navigation, names, NULLs, and writing rows
// through add-new / edit / update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/db.h"

namespace {

using db::CursorType;
using db::ErrorKind;
using db::LockType;

class Resultsets : public ::testing::Test {
 protected:
  void SetUp() override {
    c->ExecuteScript(R"(
      CREATE TABLE Unit (lngUnitID INTEGER PRIMARY KEY, strUnitName TEXT NOT NULL, dblFactor REAL);
      CREATE TABLE Line (lngLineID INTEGER PRIMARY KEY, lngUnitID INTEGER, strNote TEXT, dblQuantity REAL);
      CREATE TABLE Note (strKey TEXT, strValue TEXT);
      INSERT INTO Unit VALUES (1, '个', 1), (2, '箱', 12), (3, '打', NULL);
      INSERT INTO Line VALUES (10, 1, 'first', 5), (11, 2, NULL, 0), (12, 9, '', 2.5);
    )");
  }
  std::shared_ptr<db::Connection> c = db::Connection::Open(":memory:");

  // ADD_FAILURE sits inside the try after f(), so it runs only when f returns normally. Errors
  // that are not db::Error pass out of the helper.
  template <typename F>
  static void expectError(ErrorKind kind, F&& f) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
      EXPECT_EQ(e.kind(), kind) << e.what();
    }
  }
};

TEST_F(Resultsets, EmptyAndCountedSets) {
  // All three cursor types must behave the same way on an empty set and on a counted one.
  for (auto type : {CursorType::ForwardOnly, CursorType::Static, CursorType::Dynamic}) {
    auto none = c->OpenResultset("SELECT * FROM Unit WHERE lngUnitID > ?", type, LockType::ReadOnly, {100});
    EXPECT_TRUE(none->BOF());
    EXPECT_TRUE(none->IsEOF());
    none->MoveLast();  // callers count after MoveLast, also on an empty set
    EXPECT_EQ(none->RowCount(), 0);

    auto all = c->OpenResultset("SELECT * FROM Unit ORDER BY lngUnitID", type);
    EXPECT_FALSE(all->BOF());
    EXPECT_FALSE(all->IsEOF());
    all->MoveLast();
    EXPECT_EQ(all->RowCount(), 3);
    // After MoveLast, the current row is the last by lngUnitID, so it reads 3.
    EXPECT_EQ(all->operator[]("lngUnitID").toLong(), 3);
  }
}

TEST_F(Resultsets, NavigationStopsAtTheEnds) {
  auto rs = c->OpenResultset("SELECT lngUnitID FROM Unit ORDER BY lngUnitID", CursorType::Static);
  std::vector<long> seen;
  // The loop reads 1, 2 and 3 and then stands past the end. From there, reading or moving on
  // raises Closed.
  for (; !rs->IsEOF(); rs->MoveNext()) seen.push_back(static_cast<long>(rs->operator[](0).toLong()));
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
  expectError(ErrorKind::Closed, [&] { rs->MoveNext(); });
  expectError(ErrorKind::Closed, [&] { (void)rs->operator[](0); });
  // MovePrevious from past the end returns to the last row.
  rs->MovePrevious();
  EXPECT_EQ(rs->operator[](0).toLong(), 3);
  rs->MoveFirst();
  rs->MovePrevious();
  EXPECT_TRUE(rs->BOF());
  expectError(ErrorKind::Closed, [&] { rs->MovePrevious(); });

  // This set is opened without a cursor type. It then refuses to move back or to the first row,
  // and a refused move leaves it on row 2.
  auto fwd = c->OpenResultset("SELECT lngUnitID FROM Unit ORDER BY lngUnitID");
  fwd->MoveNext();
  expectError(ErrorKind::Closed, [&] { fwd->MovePrevious(); });
  expectError(ErrorKind::Closed, [&] { fwd->MoveFirst(); });
  EXPECT_EQ(fwd->operator[](0).toLong(), 2);
}

TEST_F(Resultsets, ColumnsByNameIgnoreCaseAndTakeTheFirstOfRepeatedNames) {
  auto rs = c->OpenResultset(
      "SELECT Line.lngLineID, Unit.strUnitName AS 主计量单位, Line.lngUnitID, Unit.lngUnitID, "
      "NVL(Unit.dblFactor, 1) AS \"主折算因子\" FROM Line LEFT JOIN Unit ON Unit.lngUnitID = Line.lngUnitID "
      "WHERE Line.lngLineID = ?",
      CursorType::Static, LockType::ReadOnly, {11});
  EXPECT_EQ(rs->operator[]("LNGLINEID").toLong(), 11);
  EXPECT_EQ(rs->operator[]("主计量单位").toText(), "箱");
  EXPECT_EQ(rs->operator[]("主折算因子").toDouble(), 12.0);
  EXPECT_EQ(rs->ColumnName(2), "lngUnitID");
  EXPECT_EQ(rs->operator[]("lngunitid").toLong(), 2);  // the first of the two
  // The unit name column is read under its alias, so its table name does not count as a column of
  // the set.
  EXPECT_TRUE(rs->HasColumn("STRUNITNAME") == false);
  expectError(ErrorKind::Syntax, [&] { (void)rs->operator[]("strMissing"); });
  // The set has five columns, indices 0 to 4, so index 5 is an error, just as a missing name is.
  expectError(ErrorKind::Syntax, [&] { (void)rs->operator[](5); });
}

TEST_F(Resultsets, OuterJoinKeepsItsUnmatchedRow) {
  // Line 12 names unit 9, which does not exist: the outer join keeps it with NULL unit columns.
  auto rs = c->OpenResultset(
      "SELECT Line.lngLineID, NVL(Unit.strUnitName, ' ') AS strUnit, Unit.dblFactor FROM Line "
      "LEFT JOIN Unit ON Unit.lngUnitID = Line.lngUnitID ORDER BY Line.lngLineID",
      CursorType::Static);
  rs->MoveLast();
  ASSERT_EQ(rs->RowCount(), 3);
  EXPECT_EQ(rs->operator[]("lngLineID").toLong(), 12);
  // NVL turned the NULL unit name into one space, while dblFactor, which has no NVL, stays NULL.
  EXPECT_EQ(rs->operator[]("strUnit").toText(), " ");
  EXPECT_TRUE(rs->operator[]("dblFactor").isNull());
}

TEST_F(Resultsets, NullIsNeitherZeroNorEmptyText) {
  auto rs = c->OpenResultset("SELECT strNote, dblQuantity FROM Line ORDER BY lngLineID", CursorType::Static);
  rs->MoveNext();  // line 11: NULL note, quantity 0
  EXPECT_TRUE(rs->operator[]("strNote").isNull());
  EXPECT_FALSE(rs->operator[]("dblQuantity").isNull());
  // Read as text or number, NULL gives "" and 0. Only isNull tells it apart from a real empty text
  // or a real zero.
  EXPECT_EQ(rs->operator[]("strNote").toText(), "");
  EXPECT_EQ(rs->operator[]("strNote").toLong(), 0);
  rs->MoveNext();  // line 12: empty note
  EXPECT_TRUE(rs->operator[]("strNote").isText());
  EXPECT_EQ(rs->operator[]("strNote"), db::Value(""));
  EXPECT_NE(rs->operator[]("strNote"), db::Value());
}

TEST_F(Resultsets, GetRowsReadsAheadAndMoves) {
  auto rs = c->OpenResultset("SELECT lngUnitID, strUnitName FROM Unit ORDER BY lngUnitID", CursorType::Static);
  // GetRows(2) returns units 1 and 2 and moves the cursor to unit 3. GetRows(10) then returns only
  // the one row left and ends past the end.
  auto two = rs->GetRows(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1][1].toText(), "箱");
  EXPECT_EQ(rs->operator[](0).toLong(), 3);
  EXPECT_EQ(rs->GetRows(10).size(), 1u);
  EXPECT_TRUE(rs->IsEOF());
}

TEST_F(Resultsets, AddNewThroughAnEmptySetWritesByTheTablesKey) {
  // LIMIT 0 gives an empty but writable set on Unit, and AddNew writes through it.
  auto rs = c->OpenResultset("SELECT * FROM Unit LIMIT 0", CursorType::Dynamic, LockType::Values);
  ASSERT_TRUE(rs->IsEOF());
  for (int id : {4, 5}) {
    rs->AddNew();
    // Set matches the column name regardless of case.
    rs->Set("LNGUNITID", id);
    rs->Set("strUnitName", "件" + std::to_string(id));
    rs->Update();
  }
  // The new rows do not join the set; they are in the table.
  EXPECT_TRUE(rs->BOF() && rs->IsEOF());
  rs->Close();
  // dblFactor was never set, so it stays NULL, and NVL shows it as 'null'.
  EXPECT_EQ(c->Scalar("SELECT strUnitName || '/' || NVL(dblFactor, 'null') FROM Unit WHERE lngUnitID = 5"),
            db::Value("件5/null"));
}

TEST_F(Resultsets, EditChangesTheCurrentRowOnly) {
  auto rs = c->OpenResultset("SELECT * FROM Unit WHERE lngUnitID >= ? ORDER BY lngUnitID", CursorType::Dynamic,
                             LockType::Values, {2});
  rs->Edit();
  rs->Set("dblFactor", 24.0);
  rs->Update();
  EXPECT_EQ(rs->operator[]("dblFactor").toDouble(), 24.0);  // the set shows what was written
  // The set starts on unit 2, so only unit 2 becomes 24. SUM skips unit 3's NULL, so the total is
  // 1 + 24 = 25.
  EXPECT_EQ(c->Scalar("SELECT SUM(dblFactor) FROM Unit"), db::Value(25.0));
  EXPECT_EQ(c->Scalar("SELECT dblFactor FROM Unit WHERE lngUnitID = 3"), db::Value());
}

// A writer that assigns every column of the rows it read writes only what differs: the log of
// updates shows one column changed on the first row and nothing run for the second.
TEST_F(Resultsets, WritingOnlyChangesLeavesUnchangedColumnsAndRowsAlone) {
  c->ExecuteScript(R"(
    CREATE TABLE Written (lngLineID INTEGER, strWhat TEXT);
    CREATE TRIGGER LineWritten AFTER UPDATE ON Line BEGIN
      INSERT INTO Written VALUES (new.lngLineID, (CASE WHEN old.lngUnitID IS NOT new.lngUnitID THEN 'unit ' ELSE '' END)
        || (CASE WHEN old.dblQuantity IS NOT new.dblQuantity THEN 'quantity' ELSE '' END));
    END;
  )");
  // The writes run inside one transaction that is committed before the log is read.
  db::Transaction t(*c);
  auto rs = c->OpenResultset("SELECT * FROM Line ORDER BY lngLineID", CursorType::Dynamic, LockType::Values);
  rs->WriteOnlyChanges(true);
  rs->Edit();
  rs->Set("lngUnitID", 1);           // as stored
  rs->Set("strNote", "first");       // as stored
  rs->Set("dblQuantity", 6.0);       // changed
  rs->Update();
  EXPECT_EQ(rs->operator[]("dblQuantity").toDouble(), 6.0);
  rs->MoveNext();
  rs->Edit();
  rs->Set("lngUnitID", 2);
  rs->Set("strNote", db::Value());   // NULL as stored
  rs->Set("dblQuantity", 0.0);
  rs->Update();
  rs->MoveNext();
  rs->Edit();
  // The integer 2 differs from the stored 2.5, so it is written. The REAL column then stores it as
  // 2.0.
  rs->Set("dblQuantity", 2);  // changed, given as a whole number
  rs->Update();
  t.Commit();
  auto log = c->OpenResultset("SELECT lngLineID || ':' || strWhat FROM Written ORDER BY rowid", CursorType::Static,
                              LockType::ReadOnly);
  std::vector<std::string> written;
  for (; !log->IsEOF(); log->MoveNext()) written.push_back((*log)[0].toText());
  EXPECT_EQ(written, (std::vector<std::string>{"10:quantity", "12:quantity"}));
  EXPECT_EQ(c->Scalar("SELECT dblQuantity FROM Line WHERE lngLineID = 12"), db::Value(2.0));
}

TEST_F(Resultsets, AColumnReadTwiceIsWrittenOnceAndShownInBothPlaces) {
  // STRUNITNAME differs from strUnitName only in case, so strAgain is a second read of the same
  // column. dblTwice is computed and so has no table column behind it.
  auto rs = c->OpenResultset(
      "SELECT lngUnitID, strUnitName, dblFactor * 2 AS dblTwice, STRUNITNAME AS strAgain FROM Unit WHERE "
      "lngUnitID = ?",
      CursorType::Dynamic, LockType::Values, {2});
  for (const char* name : {"strAgain", "strUnitName"}) {
    rs->Edit();
    rs->Set(name, name);
    // A computed column is refused at Set with Syntax, and the pending edit carries on.
    expectError(ErrorKind::Syntax, [&] { rs->Set("dblTwice", 1.0); });  // computed: not the table's
    rs->Update();
    EXPECT_EQ(rs->operator[]("strUnitName"), db::Value(name));
    EXPECT_EQ(rs->operator[]("strAgain"), db::Value(name));
    EXPECT_EQ(c->Scalar("SELECT strUnitName FROM Unit WHERE lngUnitID = 2"), db::Value(name));
  }
  // Both assigned in one edit: one column written, the later of the two in the set.
  rs->Edit();
  // Assignment order does not decide the result. The value set through strAgain, which comes later
  // in the select list, is the one written and shown.
  rs->Set("strAgain", "later");
  rs->Set("strUnitName", "earlier");
  rs->Update();
  EXPECT_EQ(c->Scalar("SELECT strUnitName FROM Unit WHERE lngUnitID = 2"), db::Value("later"));
  EXPECT_EQ(rs->operator[]("strUnitName"), db::Value("later"));
}

TEST_F(Resultsets, EditWithoutAKeyFindsTheRowByItsValues) {
  c->Execute("INSERT INTO Note VALUES ('a', '1'), ('b', '2')");
  // Note has no declared key, so Update finds the row to change by the values it was read with.
  // Only row 'b' changes.
  auto rs = c->OpenResultset("SELECT strKey, strValue FROM Note WHERE strKey = ?", CursorType::Dynamic,
                             LockType::Values, {"b"});
  rs->Edit();
  rs->Set("strValue", "two");
  rs->Update();
  EXPECT_EQ(c->Scalar("SELECT group_concat(strKey || strValue, ',') FROM Note"), db::Value("a1,btwo"));
}

TEST_F(Resultsets, CancelUpdateAndFailedUpdateLoseNothing) {
  auto rs = c->OpenResultset("SELECT * FROM Unit LIMIT 0", CursorType::Dynamic, LockType::Values);
  rs->AddNew();
  rs->Set("lngUnitID", 7);
  // CancelUpdate drops the pending row, so there is nothing left for Update and it raises Closed.
  // No row 7 is written.
  rs->CancelUpdate();
  expectError(ErrorKind::Closed, [&] { rs->Update(); });
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM Unit WHERE lngUnitID = 7"), db::Value(0));

  rs->AddNew();
  rs->Set("lngUnitID", 1);  // taken
  rs->Set("strUnitName", "dup");
  // Unit 1 already exists, so the insert fails as a unique violation. The pending row with its
  // name survives, and only the key needs correcting.
  expectError(ErrorKind::UniqueViolation, [&] { rs->Update(); });
  rs->Set("lngUnitID", 8);  // the pending row is still there to correct
  rs->Update();
  EXPECT_EQ(c->Scalar("SELECT strUnitName FROM Unit WHERE lngUnitID = 8"), db::Value("dup"));
}

TEST_F(Resultsets, WritingNeedsAWritableSetOnOneTable) {
  // A set opened with a default lock type refuses AddNew.
  auto readOnly = c->OpenResultset("SELECT * FROM Unit", CursorType::Static);
  expectError(ErrorKind::Closed, [&] { readOnly->AddNew(); });
  auto joined = c->OpenResultset("SELECT Line.*, Unit.strUnitName FROM Line JOIN Unit USING (lngUnitID)",
                                 CursorType::Dynamic, LockType::Values);
  // A set over a join cannot be written, and Edit refuses at once.
  expectError(ErrorKind::Closed, [&] { joined->Edit(); });
  auto computed = c->OpenResultset("SELECT lngUnitID, UPPER(strUnitName) AS strUpper FROM Unit",
                                   CursorType::Dynamic, LockType::Values);
  computed->Edit();
  expectError(ErrorKind::Syntax, [&] { computed->Set("strUpper", "X"); });
  expectError(ErrorKind::Closed, [&] { computed->MoveNext(); });  // a pending edit is not dropped by moving
  // Once the pending edit is cancelled, moving is allowed again.
  computed->CancelUpdate();
  computed->MoveNext();
}

// A closed set's row storage serves the next set: nothing of the old rows shows through, whatever the
// new set's width, and NULLs stay NULL where texts stood before.
TEST_F(Resultsets, RowStorageOfAClosedSetServesTheNextOneClean) {
  // 3000 wide rows with long texts fill the row storage first, so that the narrower sets after
  // them reuse it.
  c->Execute("CREATE TABLE Wide (a TEXT, b TEXT, c TEXT, d TEXT, e REAL)");
  c->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO Wide "
             "SELECT 'a text longer than a short one ' || i, 'b' || i, 'c' || i, 'd' || i, i FROM n");
  {
    auto wide = c->OpenResultset("SELECT * FROM Wide ORDER BY e", CursorType::Static);
    EXPECT_EQ(wide->RowCount(), 3000);
    wide->MoveLast();
    EXPECT_EQ(wide->operator[]("a").toText(), "a text longer than a short one 3000");
  }
  for (int round = 0; round < 2; ++round) {
    auto narrow = c->OpenResultset(
        "SELECT CASE WHEN e % 2 = 0 THEN NULL ELSE e END AS x, CASE WHEN e % 3 = 0 THEN NULL ELSE d END AS y "
        "FROM Wide ORDER BY e DESC",
        CursorType::Static);
    EXPECT_EQ(narrow->RowCount(), 3000);
    long nulls = 0, texts = 0;
    // k counts down from 3000 with ORDER BY e DESC, so it always equals the current row's e.
    for (long k = 3000; !narrow->IsEOF(); narrow->MoveNext(), --k) {
      const db::Value& x = (*narrow)["x"];
      const db::Value& y = (*narrow)["y"];
      if (k % 2 == 0) nulls += x.isNull(); else EXPECT_EQ(x, db::Value(static_cast<double>(k)));
      if (k % 3 == 0) nulls += y.isNull(); else texts += y == db::Value("d" + std::to_string(k));
    }
    // x is NULL on the 1500 even rows and y on the 1000 multiples of 3, which makes 2500 NULLs.
    // The 2000 rows that are not multiples of 3 must show their own "d" text.
    EXPECT_EQ(nulls, 1500 + 1000);
    EXPECT_EQ(texts, 2000);
  }
}

TEST_F(Resultsets, AStaticSetKeepsTheRowsItWasOpenedOn) {
  auto rs = c->OpenResultset("SELECT lngUnitID FROM Unit ORDER BY lngUnitID", CursorType::Static);
  // These writes run after the static set was opened, so the set must not show them.
  c->Execute("DELETE FROM Unit WHERE lngUnitID = 2");
  c->Execute("INSERT INTO Unit VALUES (0, 'zero', 1)");
  rs->MoveLast();
  // The set still counts 3 rows, and its second row is still unit 2 even though that unit was
  // deleted.
  EXPECT_EQ(rs->RowCount(), 3);
  rs->MoveFirst();
  rs->MoveNext();
  EXPECT_EQ(rs->operator[](0).toLong(), 2);
}

TEST_F(Resultsets, ManyRowsSurviveMovesBackCountsAndWrites) {
  // Enough rows to span several of the set's storage chunks.
  c->Execute("CREATE TABLE N (n INTEGER PRIMARY KEY, t TEXT)");
  c->Execute("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 3000) "
             "INSERT INTO N SELECT n, 'row ' || n FROM k");
  for (auto type : {CursorType::ForwardOnly, CursorType::Static}) {
    auto rs = c->OpenResultset("SELECT n, t FROM N ORDER BY n", type);
    long sum = 0;
    // This sums n over the first 1500 rows, leaving the set at row 1501.
    for (int i = 0; i < 1500; ++i, rs->MoveNext()) sum += static_cast<long>(rs->operator[]("n").toLong());
    // The connection writes while the set is half read: the set goes on with what it was opened on.
    c->BeginTrans();
    c->Execute("DELETE FROM N WHERE n > ?", {2000});
    c->Execute("UPDATE N SET t = 'changed'");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      sum += static_cast<long>(rs->operator[]("n").toLong());
      ASSERT_EQ(rs->operator[]("t").toText(), "row " + rs->operator[]("n").toText());
    }
    c->RollbackTrans();
    // All 3000 original rows were read despite the delete and update, so the sum is 3000·3001/2 =
    // 4501500.
    EXPECT_EQ(sum, 3000L * 3001 / 2);
    EXPECT_EQ(rs->RowCount(), 3000);
  }
  auto rs = c->OpenResultset("SELECT n FROM N ORDER BY n", CursorType::Static);
  rs->MoveNext();
  rs->MoveNext();
  rs->MovePrevious();  // back: the set runs its statement again and keeps the rows
  EXPECT_EQ(rs->operator[](0).toLong(), 2);
  rs->MoveLast();
  EXPECT_EQ(rs->RowCount(), 3000);
  // From row 3000, 2000 steps back reach row 1000.
  for (int i = 0; i < 2000; ++i) rs->MovePrevious();
  EXPECT_EQ(rs->operator[](0).toLong(), 1000);
  auto counted = c->OpenResultset("SELECT n FROM N WHERE n > ? ORDER BY n", CursorType::Dynamic,
                                  LockType::ReadOnly, {2990});
  // Units 2991 to 3000 make 10 rows, and counting before any move still leaves the set on 2991.
  EXPECT_EQ(counted->RowCount(), 10);  // counting first leaves the set where it was
  EXPECT_EQ(counted->operator[](0).toLong(), 2991);
}

TEST_F(Resultsets, CountingByTheLastRowReadsTheStatementOnce) {
  // random() differs on every run of the statement: the same figures seen again prove one run.
  c->Execute("CREATE TABLE N (n INTEGER PRIMARY KEY)");
  c->Execute("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 2500) INSERT INTO N SELECT n FROM k");
  const std::string sql = "SELECT n, random() AS r FROM N ORDER BY n";
  for (bool byLastRow : {true, false}) {
    auto rs = c->OpenResultset(sql, CursorType::Static);
    // The first row's random value is kept. Seeing it again after counting shows that the
    // statement was not run a second time.
    const long long first = rs->operator[]("r").toLong();
    long long last = 0;
    if (byLastRow) {
      rs->MoveLast();
      last = rs->operator[]("r").toLong();
      EXPECT_EQ(rs->operator[]("n").toLong(), 2500);
      rs->MoveFirst();
    }
    // RowCount gives the same 2500 whether or not MoveLast counted first.
    EXPECT_EQ(rs->RowCount(), 2500);
    EXPECT_EQ(rs->operator[]("r").toLong(), first);
    long n = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) ASSERT_EQ(rs->operator[]("n").toLong(), ++n);
    EXPECT_EQ(n, 2500);
    rs->MoveLast();
    if (byLastRow) {
      EXPECT_EQ(rs->operator[]("r").toLong(), last);
    }
    // A write after the count changes nothing the set shows.
    c->Execute("DELETE FROM N WHERE n = 1");
    rs->MoveFirst();
    EXPECT_EQ(rs->operator[]("r").toLong(), first);
    c->Execute("INSERT INTO N VALUES (1)");
  }
}

TEST_F(Resultsets, UseAfterCloseIsAnErrorNotACrash) {
  auto rs = c->OpenResultset("SELECT * FROM Unit", CursorType::Static);
  // The value is read while the set is still open.
  const db::Value& kept = rs->operator[]("strUnitName");
  EXPECT_EQ(kept.toText(), "个");
  rs->Close();
  rs->Close();  // closing twice is harmless
  EXPECT_FALSE(rs->IsOpen());
  expectError(ErrorKind::Closed, [&] { rs->MoveNext(); });
  expectError(ErrorKind::Closed, [&] { (void)rs->IsEOF(); });
  expectError(ErrorKind::Closed, [&] { (void)rs->operator[]("strUnitName"); });

  auto open = c->OpenResultset("SELECT * FROM Unit", CursorType::ForwardOnly);
  // Closing the connection also closes its set and makes the connection refuse every further call.
  c->Close();
  EXPECT_FALSE(open->IsOpen());
  expectError(ErrorKind::Closed, [&] { open->MoveNext(); });
  expectError(ErrorKind::Closed, [&] { (void)c->OpenResultset("SELECT 1"); });
  expectError(ErrorKind::Closed, [&] { c->Execute("DELETE FROM Unit"); });
  expectError(ErrorKind::Closed, [&] { c->BeginTrans(); });
  c.reset();  // the set outlives its connection
  // The set is still held here after the last reference to its connection has been dropped. Its
  // calls still raise Closed.
  expectError(ErrorKind::Closed, [&] { (void)open->RowCount(); });
}

// A statement whose text comes from outside is opened only when it only reads: whatever else it is, it is
// refused before it runs, and the database stays as it was.
TEST_F(Resultsets, AQueryFromOutsideOnlyReads) {
  const auto foreignKeys = c->Scalar("PRAGMA foreign_keys").toLong();
  for (const char* query : {"SELECT strUnitName FROM Unit WHERE lngUnitID = ?1",
                            "  /* the name */ WITH u AS (SELECT * FROM Unit) SELECT strUnitName FROM u WHERE lngUnitID = ?1",
                            "VALUES ('个', ?1)"}) {
    // ?1 is bound to 1. A leading comment, a WITH query and a bare VALUES are all accepted as
    // reads.
    auto rs = c->OpenQuery(query, CursorType::Static, {1});
    ASSERT_FALSE(rs->IsEOF()) << query;
    EXPECT_EQ(rs->operator[](0).toText(), "个") << query;
  }
  // A real file path is used for the ATTACH case, so that if it were not refused it would show up
  // as a second database in the list checked below.
  const std::string other = ::testing::TempDir() + "attached.db";
  for (const std::string& statement :
       {std::string("DELETE FROM Unit RETURNING strUnitName"), std::string("UPDATE Unit SET dblFactor = 0 RETURNING *"),
        std::string("INSERT INTO Note VALUES ('k', 'v') RETURNING strKey"),
        std::string("WITH u AS (SELECT 1) DELETE FROM Line RETURNING lngLineID"), "ATTACH '" + other + "' AS other",
        std::string("PRAGMA foreign_keys = OFF"), std::string("PRAGMA optimize"), std::string("BEGIN"),
        std::string("EXPLAIN DELETE FROM Unit"), std::string("DELETE FROM Unit")}) {
    SCOPED_TRACE(statement);
    // Each of these statements writes, changes settings, opens a transaction or attaches a
    // database, and each must be refused with NotAQuery.
    expectError(ErrorKind::NotAQuery, [&] { c->OpenQuery(statement, CursorType::Static); });
  }
  EXPECT_FALSE(c->InTransaction());
  // Nothing ran. Units still count 3, and their factors sum to 1 + 12 = 13 because unit 3's factor
  // is NULL.
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) || '/' || SUM(dblFactor) FROM Unit").toText(), "3/13.0");
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM Note").toLong(), 0);
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM pragma_database_list").toLong(), 1) << "nothing attached";
  EXPECT_EQ(c->Scalar("PRAGMA foreign_keys").toLong(), foreignKeys);
}

}  // namespace
