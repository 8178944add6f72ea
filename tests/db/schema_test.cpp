// The business schema and the demo company: they load cleanly, and their keys make the errors the
// writers rely on happen, and no others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "db/error_of.h"
#include "platform/db/db.h"
#include "refhost/price_history.h"
#include "refhost/schema_loader.h"

namespace {

using db_test::errorOf;

using db::CursorType;
using db::ErrorKind;
using db::LockType;

// Every row of every table of the main database, as text, under its table's name: of the price history's
// tables alone, or of all the others.
std::map<std::string, std::vector<std::string>> Contents(db::Connection& c, bool history) {
  std::vector<std::string> tables;
  {
    // LIKE yields 1 or 0 in SQLite, and that is compared with ?1, so one query picks either the
    // tables whose names end in LinePrice or all the others. The match ignores ASCII case.
    auto rs = c.OpenResultset("SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                              "(name LIKE '%LinePrice') = ?1",
                              CursorType::ForwardOnly, LockType::ReadOnly, {history ? 1 : 0});
    // The names are read to the end inside their own scope, so this resultset is gone before any
    // table is opened below.
    for (; !rs->IsEOF(); rs->MoveNext()) tables.push_back((*rs)[0].toText());
  }
  std::map<std::string, std::vector<std::string>> out;
  for (const std::string& table : tables) {
    // Ordering by rowid gives insertion order, so the same rows in two databases produce equal
    // lists that can be compared entry by entry.
    auto rs = c.OpenResultset("SELECT * FROM main.\"" + table + "\" ORDER BY rowid");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      std::string row;
      for (int k = 0; k < rs->ColumnCount(); ++k) {
        const db::Value& v = (*rs)[k];
        // A NULL keeps the buffer's initial text. A real is printed with 17 significant digits, so
        // two doubles print alike only if they are the same double. For example, 3.3 prints as
        // 3.2999999999999998.
        char exact[40] = "NULL";
        if (v.isReal()) std::snprintf(exact, sizeof exact, "%.17g", v.toDouble());
        // Every value ends with "|". A row holding 1, NULL and 3.3 becomes
        // "1|NULL|3.2999999999999998|".
        row += (v.isNull() || v.isReal() ? std::string(exact) : v.toText()) + "|";
      }
      // A table gets a map entry only when it has at least one row, so empty tables are absent
      // from the result.
      out[table].push_back(row);
    }
  }
  return out;
}

// Takes the price history out, as in a company file made before the host kept it.
void DropPriceHistory(db::Connection& c) {
  // Objects are listed first and dropped afterwards, so sqlite_master is not changed while it is
  // still being read.
  std::vector<std::pair<std::string, std::string>> objects;
  {
    // Indexes are left out because dropping their table drops them with it. The pattern also
    // matches names that only contain LinePrice, not just those ending in it.
    auto rs = c.OpenResultset("SELECT type, name FROM sqlite_master WHERE name LIKE '%LinePrice%' AND type <> 'index'");
    for (; !rs->IsEOF(); rs->MoveNext()) objects.emplace_back((*rs)[0].toText(), (*rs)[1].toText());
  }
  for (const auto& [type, name] : objects) c.Execute("DROP " + type + " " + name);
}

// A row of the table copied under the key `to`, with the columns given changed.
void CopyRow(db::Connection& c, const std::string& table, const std::string& key, long long from, long long to,
             const std::string& changes = {}) {
  // The source row is copied into a temp table. If no row has key `from`, the copy is empty and
  // nothing is inserted, without any error.
  c.Execute("CREATE TEMP TABLE RowCopy AS SELECT * FROM " + table + " WHERE " + key + " = ?1", {from});
  // `changes` is raw SQL assignments appended after the key. For example, CopyRow(c, "SaleOrder",
  // "lngSaleOrderID", 1, 50, "blnIsVoid = 1") makes a voided sale order 50 from order 1.
  c.Execute("UPDATE RowCopy SET " + key + " = ?1" + (changes.empty() ? "" : ", " + changes), {to});
  // SELECT * works here because RowCopy was made from this same table, so the columns line up in
  // order.
  c.Execute("INSERT INTO " + table + " SELECT * FROM RowCopy");
  c.Execute("DROP TABLE RowCopy");
}

// Every kind of change the price history follows, of both kinds of bill: bills in other money, direct
// and inverse, and void; lines changed in item, price and bill, added before their bill; bills changed
// in partner, date, rate and currency, voided, restored, and taken out before or after their lines; a
// currency quoted the other way round; the local money changed.
void ChangeTheBills(db::Connection& c) {
  // Holds the names for one kind of bill: the head table, its key, the detail table and the line
  // key.
  struct Kind {
    const char *head, *key, *detail, *line;
  } kinds[] = {{"SaleOrder", "lngSaleOrderID", "SaleOrderDetail", "lngSaleOrderDetailID"},
               {"PurchaseOrder", "lngPurchaseOrderID", "PurchaseOrderDetail", "lngPurchaseOrderDetailID"}};
  for (const Kind& k : kinds) {
    const std::string head = k.head, key = k.key, detail = k.detail, line = k.line;
    const auto bill = [&](long long id, const std::string& changes) {
      CopyRow(c, head, key, 1, id, "strReceiptNo = 'P', lngReceiptNo = " + std::to_string(id) + ", " + changes);
      CopyRow(c, detail, line, 1, id * 10, key + " = " + std::to_string(id));
      CopyRow(c, detail, line, 2, id * 10 + 1, key + " = " + std::to_string(id) + ", dblPrice = 3.3");
    };
    bill(50, "lngCurrencyID = 2, dblRate = 7.15, strDate = '2026-03-11'");
    bill(51, "lngCurrencyID = 3, dblRate = 20, lngCustomerID = 2");
    bill(52, "lngCurrencyID = 2, dblRate = 0");
    bill(53, "blnIsVoid = 1");
    bill(54, "lngCurrencyID = 2, dblRate = 6.9");
    c.Execute("UPDATE " + detail + " SET dblPrice = 12.5, dblPriceTax = 14 WHERE " + line + " = 500");
    c.Execute("UPDATE " + detail + " SET lngItemID = 3 WHERE " + line + " = 501");
    c.Execute("UPDATE " + detail + " SET " + key + " = 51 WHERE " + line + " = 520");
    c.Execute("UPDATE " + head + " SET strDate = '2026-03-01', lngCustomerID = 4 WHERE " + key + " = 50");
    c.Execute("UPDATE " + head + " SET dblRate = 7.3 WHERE " + key + " = 54");
    c.Execute("UPDATE " + head + " SET blnIsVoid = 1 WHERE " + key + " = 52");
    c.Execute("UPDATE " + head + " SET blnIsVoid = 0 WHERE " + key + " = 53");
    // Bill 54 has already changed its rate once and now changes currency and rate together.
    c.Execute("UPDATE " + head + " SET lngCurrencyID = 3, dblRate = 19 WHERE " + key + " = 54");
    {
      db::Transaction t(c);
      CopyRow(c, detail, line, 500, 565, key + " = 56");
      bill(56, "lngCurrencyID = 2, dblRate = 7");
      t.Commit();
    }
    {
      db::Transaction t(c);
      c.Execute("DELETE FROM " + head + " WHERE " + key + " = 51");
      c.Execute("DELETE FROM " + detail + " WHERE " + key + " = 51");
      c.Execute("DELETE FROM " + detail + " WHERE " + key + " = 53");
      c.Execute("DELETE FROM " + head + " WHERE " + key + " = 53");
      t.Commit();
    }
  }
  // These two statements together flip currency 3 and leave currency 2 at 0 whatever it held. For
  // example, if both started at 0, currency 2 ends at 0 and currency 3 at 1.
  c.Execute("UPDATE Currencys SET blnIsIndirect = 1 - blnIsIndirect WHERE lngCurrencyID IN (2, 3)");
  c.Execute("UPDATE Currencys SET blnIsIndirect = 0 WHERE lngCurrencyID = 2");
  c.Execute("UPDATE AccountSet SET lngLocalCurrencyID = 2");
}

// Each test gets a new in-memory connection. The member is initialised before SetUp, which loads
// the schema together with the demo data.
class Schema : public ::testing::Test {
 protected:
  void SetUp() override { refhost::LoadSchema(*c, true); }
  std::shared_ptr<db::Connection> c = db::Connection::Open(":memory:");

  // A sale-order head as the head writer stores it, through an empty writable set.
  void addSaleOrder(int id, int serial, const std::vector<std::pair<const char*, db::Value>>& changes = {}) {
    // These defaults are overridden by name from `changes`. A name not in this list is silently
    // ignored.
    std::vector<std::pair<const char*, db::Value>> cols = {
        {"lngSaleOrderID", id},   {"lngOrganizationID", 1}, {"intYear", 2026},     {"bytPeriod", 3},
        {"strReceiptNo", "XS"},   {"lngReceiptNo", serial}, {"lngTemplateID", 1},  {"lngCustomerID", 1},
        {"lngOperatorID", 1},     {"lngCurrencyID", 1},     {"strDate", "2026-03-20"},
        // Absent references are stored as 0: none of them may be refused.
        {"lngCustomerAddressID", 0}, {"lngDepartmentID", 0}, {"lngEmployeeID", 0}, {"lngTermID", 0},
        {"lngClassID1", 0},       {"lngClassID2", 0},       {"strDueDate", " "},   {"strNote", " "}};
    for (const auto& [name, value] : changes)
      for (auto& col : cols)
        if (std::string(col.first) == name) col.second = value;
    // LIMIT 0 gives an empty set that still has SaleOrder's columns. AddNew, Set and Update insert
    // through it, so any error from the schema appears at Update.
    auto rs = c->OpenResultset("SELECT * FROM SaleOrder LIMIT 0", CursorType::Dynamic, LockType::Values);
    rs->AddNew();
    for (const auto& [name, value] : cols) rs->Set(name, value);
    rs->Update();
  }

};

TEST_F(Schema, LoadsWithTheDemoCompanyAndConsistentReferences) {
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM pragma_foreign_key_check"), db::Value(0));
  for (const char* table : {"Organization", "Operator", "Currencys", "Rate", "Tax", "ItemUnit", "Item", "ItemKit",
                            "MMBOM", "Customer", "CustomerAddress", "CustomerEx", "Employee", "Department",
                            "Template", "templateformat", "SaleOrder", "SaleOrderDetail", "PurchaseOrder",
                            "PurchaseOrderDetail"})
    EXPECT_GT(c->Scalar(std::string("SELECT COUNT(*) FROM ") + table).toLong(), 0) << table;
  // Both bill types have a template with a title, head fields and grid columns.
  auto rs = c->OpenResultset(
      "SELECT Template.lngReceiptTypeID, COUNT(DISTINCT templateformat.strControlType) AS kinds FROM Template "
      "JOIN templateformat ON templateformat.lngTemplateID = Template.lngTemplateID "
      "GROUP BY Template.lngReceiptTypeID ORDER BY 1",
      CursorType::Static);
  // Rows are ordered by receipt type, so after MoveLast the field read below belongs to the higher
  // type.
  rs->MoveLast();
  EXPECT_EQ(rs->RowCount(), 2);
  EXPECT_EQ(rs->operator[]("kinds").toLong(), 3);
}

TEST_F(Schema, LoadingIsAllOrNothingAndNamesTheFailingFile) {
  // The process id keeps this directory apart from that of any other test run.
  const auto dir = std::filesystem::temp_directory_path() / ("brennick-schema-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "business.sql") << "CREATE TABLE A (x INTEGER);\nINSERT INTO A VALUES (1);\n";
  // The second statement names a table that does not exist, so the load fails partway through the
  // demo file, after the business file has loaded.
  std::ofstream(dir / "demo.sql") << "INSERT INTO A VALUES (2);\nINSERT INTO Missing VALUES (3);\n";
  auto fresh = db::Connection::Open(":memory:");
  const auto e = errorOf([&] { refhost::LoadSchema(*fresh, true, dir.string()); });
  EXPECT_NE(std::string(e.what()).find("demo.sql"), std::string::npos) << e.what();
  EXPECT_NE(std::string(e.what()).find("Missing"), std::string::npos) << e.what();
  // Table A is gone as well, so the business file's work was undone along with the demo file's.
  EXPECT_EQ(fresh->Scalar("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'A'"), db::Value(0));
  refhost::LoadSchema(*fresh, false, dir.string());  // without the demo file it loads
  // A sum of 1 means only the business file's row is there; the demo file's value 2 was not
  // loaded.
  EXPECT_EQ(fresh->Scalar("SELECT SUM(x) FROM A"), db::Value(1));
  std::filesystem::remove_all(dir);
}

TEST_F(Schema, ACompanyMadeBeforeTheLookupIndexesGetsThem) {
  // Returns whichever of the ten index names exist, sorted and joined by spaces.
  const auto indexes = [&] {
    return c->Scalar("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE type = 'index' AND "
                     "name IN ('SaleOrderDetail_ItemBill', 'SaleOrder_Dated', "
                     "'SaleOrder_PartnerDated', 'PurchaseOrderDetail_ItemBill', "
                     "'PurchaseOrder_Dated', 'PurchaseOrder_PartnerDated', 'AccountDaily_Customer', "
                     "'ArrItem_CustomerOpen', 'SaleOrder_Currency', 'PurchaseOrder_Currency') ORDER BY name)")
        .toText();
  };
  const std::string all = indexes();
  EXPECT_EQ(all,
            "AccountDaily_Customer ArrItem_CustomerOpen PurchaseOrderDetail_ItemBill "
            "PurchaseOrder_Currency PurchaseOrder_Dated PurchaseOrder_PartnerDated "
            "SaleOrderDetail_ItemBill SaleOrder_Currency SaleOrder_Dated "
            "SaleOrder_PartnerDated");
  // Four of the ten lookup indexes are dropped, standing in for a company made before them.
  for (const char* gone : {"SaleOrderDetail_ItemBill", "PurchaseOrder_PartnerDated", "ArrItem_CustomerOpen",
                           "SaleOrder_Currency"})
    c->Execute(std::string("DROP INDEX ") + gone);
  const long long lines = c->Scalar("SELECT COUNT(*) FROM SaleOrderDetail").toLong();
  // A second run must find nothing missing and leave the same set. The row count checked
  // afterwards shows the data is untouched.
  for (int again = 0; again < 2; ++again) {
    refhost::BringUpToDate(*c);
    EXPECT_EQ(indexes(), all);
  }
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM SaleOrderDetail").toLong(), lines);
}

// A company file made before the host kept its price history gets it the first time it is opened,
// filled from its bills as the history's triggers would have kept it through every change, and nothing
// else in it changes; opened again, it is only read.
TEST_F(Schema, ACompanyMadeBeforeThePriceHistoryGetsItFilledOnce) {
  // `old` is built like an older company file: the full schema, then the history removed. `c`
  // keeps its history, which follows each change as it happens, and its result is the expected
  // value.
  auto old = db::Connection::Open(":memory:");
  refhost::LoadSchema(*old, true);
  DropPriceHistory(*old);
  EXPECT_FALSE(refhost::price_history::Present(*old));
  ChangeTheBills(*c);
  ChangeTheBills(*old);
  const auto kept = Contents(*c, true);
  // Contents skips empty tables, so a size of 2 also means both history tables have rows.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_GT(kept.at("SaleOrderLinePrice").size(), 5u);
  EXPECT_GT(kept.at("PurchaseOrderLinePrice").size(), 5u);
  // Taken before the upgrade, so the next checks show it fills the history and changes nothing
  // else.
  const auto others = Contents(*old, false);
  refhost::BringUpToDate(*old);
  EXPECT_TRUE(refhost::price_history::Present(*old));
  EXPECT_EQ(Contents(*old, true), kept);
  EXPECT_EQ(Contents(*old, false), others);
  // Made and filled as the schema makes it for a new company.
  EXPECT_EQ(old->Scalar("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE name LIKE "
                        "'%LinePrice%' ORDER BY name)"),
            c->Scalar("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE name LIKE "
                      "'%LinePrice%' ORDER BY name)"));
  // total_changes64 counts rows changed on this connection. Together with schema_version, it shows
  // that the second BringUpToDate writes nothing and alters no schema.
  const auto changes = sqlite3_total_changes64(old->Handle());
  const auto schema = old->Scalar("PRAGMA schema_version");
  refhost::BringUpToDate(*old);
  EXPECT_EQ(sqlite3_total_changes64(old->Handle()), changes);
  EXPECT_EQ(old->Scalar("PRAGMA schema_version"), schema);
}

// Such a file opened while another program holds its write lock is left as it is: the session reads
// each line's price from the lines as they stand, and the next opening brings the file up to date.
TEST_F(Schema, ACompanyMadeBeforeThePriceHistoryThatAnotherProgramHoldsIsReadAsItStands) {
  // A random file name is used because the two connections must share a file; each ":memory:"
  // database is private to its own connection.
  std::random_device rd;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("brennick-schema-" + std::to_string(rd()) + ".db")).string();
  {
    // Scoped so `made` is closed before the other connections open the file.
    auto made = db::Connection::Open(path);
    refhost::LoadSchema(*made, true);
    ChangeTheBills(*made);
    DropPriceHistory(*made);
  }
  // Lists both history tables together as lngLineID:dblPrice, sorted, so two databases compare as
  // one string.
  const auto prices = [](db::Connection& d) {
    return d.Scalar("SELECT group_concat(lngLineID || ':' || dblPrice, ' ') FROM (SELECT * FROM SaleOrderLinePrice "
                    "UNION ALL SELECT * FROM PurchaseOrderLinePrice ORDER BY lngLineID, dblPrice)");
  };
  ChangeTheBills(*c);
  auto other = db::Connection::Open(path);
  auto mine = db::Connection::Open(path);
  // `other`'s open transaction stands for the other program. While it lasts, BringUpToDate must
  // leave the file as it is.
  other->BeginTrans();
  refhost::BringUpToDate(*mine);
  EXPECT_FALSE(refhost::price_history::Present(*mine));
  // Although Present is false, a query naming the history tables still runs on `mine` and gives
  // the same prices as `c`'s live history.
  EXPECT_EQ(prices(*mine), prices(*c));
  other->RollbackTrans();
  refhost::BringUpToDate(*mine);
  EXPECT_TRUE(refhost::price_history::Present(*mine));
  // Unqualified names resolve in the temp schema first. With no temp objects left, the prices read
  // next come from the file's own tables.
  EXPECT_EQ(mine->Scalar("SELECT COUNT(*) FROM temp.sqlite_master"), db::Value(0));
  EXPECT_EQ(prices(*mine), prices(*c));
  // Both connections are closed before the file and any journal files are removed. The error_code
  // overload does not throw when a file is missing.
  mine->Close();
  other->Close();
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
}

TEST_F(Schema, MissingReferencesOfABillNameTheirTable) {
  const struct {
    const char* column;
    const char* table;
  } heads[] = {{"lngTemplateID", "Template"},
               {"lngOperatorID", "Operator"},
               {"lngCurrencyID", "Currencys"},
               {"lngCustomerID", "Customer"}};
  // Ids 11 to 14 also serve as serials, so no receipt number collides between cases.
  int id = 10;
  for (const auto& k : heads) {
    ++id;
    // Only one reference is changed in each case, so the table named in the error must be that
    // column's table.
    const auto e = errorOf([&] { addSaleOrder(id, id, {{k.column, 999}}); });
    EXPECT_EQ(e.kind(), ErrorKind::MissingReference) << e.what();
    EXPECT_EQ(e.table(), k.table) << e.what();
  }
  // Bill 20 is valid, so the line insert below can fail only on item 999.
  addSaleOrder(20, 20);
  const auto line = errorOf([&] {
    c->Execute("INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngItemID) VALUES (?, ?, ?)",
               {20, 20, 999});
  });
  EXPECT_EQ(line.kind(), ErrorKind::MissingReference);
  EXPECT_EQ(line.table(), "Item");
  const auto purchase = errorOf([&] {
    c->Execute("INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngItemID) "
               "VALUES (?, ?, ?)",
               {20, 1, 999});
  });
  EXPECT_EQ(purchase.table(), "Item");
  // Only bill 20 stands above id 10, so every refused head left no row behind.
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID > 10"), db::Value(1));
}

TEST_F(Schema, BillNumbersAreUniquePerYearPeriodAndPrefix) {
  // Same year, period, prefix and serial as demo bill 1, differing only in id.
  const auto e = errorOf([&] { addSaleOrder(30, 1); });  // XS 0001 of 2026/3 is sale order 1
  EXPECT_EQ(e.kind(), ErrorKind::UniqueViolation);
  EXPECT_EQ(e.table(), "SaleOrder");
  // Changing any one of period, prefix or year makes the number distinct, and the insert is
  // accepted.
  addSaleOrder(31, 1, {{"bytPeriod", 4}});
  addSaleOrder(32, 1, {{"strReceiptNo", " "}});
  addSaleOrder(33, 1, {{"intYear", 2027}});
  // The purchase orders count on their own.
  c->Execute("UPDATE PurchaseOrder SET strReceiptNo = 'XS' WHERE lngPurchaseOrderID = 1");
}

TEST_F(Schema, ABillsHeadMayBeDeletedBeforeItsLinesInsideTheDelete) {
  // Deleting the head before its lines succeeds inside one transaction. This shows the lines'
  // reference to their head is checked only when the transaction commits.
  c->BeginTrans();
  c->Execute("DELETE FROM SaleOrder WHERE lngSaleOrderID = ?", {1});
  c->Execute("DELETE FROM SaleOrderDetail WHERE lngSaleOrderID = ?", {1});
  c->CommitTrans();
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1"), db::Value(0));
  // Referenced master rows stay protected.
  const auto e = errorOf([&] { c->Execute("DELETE FROM Item WHERE lngItemID = ?", {3}); });
  // Item 3 is still used by remaining bill lines, so the delete is refused and reported as a
  // missing reference naming Item.
  EXPECT_EQ(e.kind(), ErrorKind::MissingReference);
  EXPECT_EQ(e.table(), "Item");
}

TEST_F(Schema, TheLoadersQueriesReadTheDemoBills) {
  // The sale head query: every column of the bill, the organization outer-joined, the flexible text.
  auto head = c->OpenResultset(
      "SELECT SaleOrder.*, Organization.strOrganizationCode || ' ' || Organization.strOrganizationName AS "
      "Strorganizationname, Organization.lngOrganizationID, "
      "FlexID2CodeOrName_R(SaleOrder.strFlexibleID, SaleOrder.lngOrganizationID, 12, 2) AS strFlexibleName "
      "FROM SaleOrder LEFT JOIN Organization ON SaleOrder.lngOrganizationID = Organization.lngOrganizationID "
      "WHERE lngSaleOrderID = ?",
      CursorType::Static, LockType::ReadOnly, {1});
  ASSERT_FALSE(head->IsEOF());
  EXPECT_EQ(head->operator[]("strFlexibleName").toText(), "华北区");
  // The alias is written Strorganizationname but read here in capitals, so this lookup relies on
  // column names matching regardless of case.
  EXPECT_EQ(head->operator[]("STRORGANIZATIONNAME").toText(), "01 华光贸易有限公司");
  EXPECT_EQ(head->operator[]("strNote").toText(), "首批办公家具");

  // The sale detail query's expressions.
  auto lines = c->OpenResultset(
      "SELECT SaleOrderDetail.lngSaleOrderDetailID, "
      "TO_CHAR(SaleOrderDetail.dblDiscountRate, '990.000000') AS \"扣率\", "
      "DECODE(SaleOrderDetail.blnIsClose, 0, ' ', '√') AS \"关闭\", NVL(Tax.strTaxName, ' ') AS \"税率\", "
      "NVL(JOb.strJobCode || ' ' || Job.strJobName, ' ') AS \"工程\", "
      "NVL(Custom0.strCustomCode || ' ' || Custom0.strCustomName, ' ') AS \"自定义0\", "
      "NVL(ItemUnit.dblFactor, 1) AS \"主折算因子\", NVL(itemUnit.bytDigit, 0) AS bytDigit "
      "FROM SaleOrderDetail LEFT JOIN Tax ON SaleOrderDetail.lngTaxID = Tax.lngTaxID "
      "LEFT JOIN Job ON SaleOrderDetail.lngJobID = Job.lngJobID "
      "LEFT JOIN Custom0 ON SaleOrderDetail.lngCustomID0 = Custom0.lngCustomID "
      "LEFT JOIN ItemUnit ON SaleOrderDetail.lngUnitID = ItemUnit.lngUnitID "
      "WHERE SaleOrderDetail.lngSaleOrderID = ? ORDER BY SaleOrderDetail.lngRowID",
      CursorType::Static, LockType::ReadOnly, {1});
  // MoveLast comes before RowCount, and MoveFirst then returns to the first line by lngRowID.
  lines->MoveLast();
  ASSERT_EQ(lines->RowCount(), 2);
  lines->MoveFirst();
  EXPECT_EQ(lines->operator[]("扣率").toText(), " 100.000000");
  EXPECT_DOUBLE_EQ(lines->operator[]("扣率").toDouble(), 100.0);
  EXPECT_EQ(lines->operator[]("关闭").toText(), " ");
  EXPECT_EQ(lines->operator[]("税率").toText(), "增值税13%");
  EXPECT_EQ(lines->operator[]("工程").toText(), " ");  // no job: the outer join keeps the line
  EXPECT_EQ(lines->operator[]("自定义0").toText(), "01 黑色");
  lines->MoveNext();
  EXPECT_EQ(lines->operator[]("自定义0").toText(), " ");

  // The purchase loader's number of a source document, and the executed-line query.
  EXPECT_EQ(c->Scalar("SELECT H.Intyear || TRIM(TO_CHAR(H.bytperiod, '00')) || '-' || TRIM(H.strReceiptNO) || "
                      "DECODE(TRIM(H.strReceiptNO), '', '', ' ') || LPAD(H.lngReceiptNO, 4, '0') "
                      "FROM PurchasePlanDetail D, PurchasePlan H WHERE H.lngPurchasePlanID = D.lngPurchasePlanID "
                      "AND D.lngPurchasePlanDetailID = ?",
                      {1}),
            db::Value("202603-JH 0001"));
  // Only non-void activities of receipt types 13, 15 and 18 count. Ltrim strips spaces before the
  // prefix, and '999.00' pads 100 to " 100.00".
  EXPECT_EQ(c->Scalar("SELECT Ltrim(ItemActivity.strReceiptNO || LPAD(ItemActivity.lngReceiptNO, 4, '0')) || '|' "
                      "|| TO_CHAR(ItemActivityDetail.dblDiscountRate, '999.00') FROM ItemActivity, "
                      "ItemActivityDetail WHERE ItemActivity.lngActivityID = ItemActivityDetail.lngActivityID AND "
                      "ItemActivity.blnIsVoid = 0 AND ItemActivity.lngReceiptTypeID IN (13, 15, 18) AND "
                      "ItemActivityDetail.lngOrderDetailID = ?",
                      {1}),
            db::Value("CK0001| 100.00"));
}

TEST_F(Schema, FlexibleFieldTextsComeFromTheSegmentValues) {
  const struct {
    const char* id;
    int receiptType, mode;
    db::Value expected;
  } cases[] = {
      {"1", 12, 1, "01"},
      {"1,2", 12, 2, "华北区/华东区"},
      {" 2 , 99, x", 12, 3, "02 华东区"},  // unknown and unreadable IDs are skipped
      {"3", 12, 2, db::Value()},             // a purchase value on a sale order
      {"3", 1, 2, "常规采购"},
      {" ", 12, 2, db::Value()},
  };
  // Each case binds its ID text with organization 1. The cases show mode 1 gives codes, mode 2
  // names joined by "/", and mode 3 "code name". Unknown or unreadable IDs and a blank ID yield
  // nothing.
  for (const auto& k : cases)
    EXPECT_EQ(c->Scalar("SELECT FlexID2CodeOrName_R(?, 1, ?, ?)", {k.id, k.receiptType, k.mode}), k.expected)
        << k.id;
  // Mode 7, outside the modes the cases use, makes the function raise a db::Error.
  EXPECT_THROW(c->Scalar("SELECT FlexID2CodeOrName_R('1', 1, 12, 7)"), db::Error);
}

TEST_F(Schema, TheWriteBackStatementsRunAsTheServerRanThem) {
  // A purchase order taking sale line 2 marks it (+8 each time); the plan's still-to-issue follows.
  const char* mark =
      "UPDATE saleorderdetail SET blnisclose2 = DECODE(blnisclose2, 0, 8, blnisclose2 + 8) "
      "WHERE lngsaleorderdetailid IN (?, ?)";
  c->Execute(mark, {1, 2});
  EXPECT_EQ(c->Scalar("SELECT group_concat(blnisclose2) FROM SaleOrderDetail WHERE lngSaleOrderID = 1"),
            db::Value("16,8"));
  c->Execute("UPDATE MMPlan SET dblAllPutQty = dblAllPutQty + (?) WHERE lngPlanID = ?", {15.0, 1});
  // SIGN of -1 means more has been put than planned, and the amount still to issue is then held at
  // 0 instead of going negative.
  c->Execute("UPDATE MMPlan SET dblNowQuantity = DECODE(SIGN(dblQuantity - dblAllPutQty), -1, 0, "
             "dblQuantity - dblAllPutQty) WHERE lngPlanID = ?",
             {1});
  // The expected value is a real 0.0, because the subtraction is done on real columns.
  EXPECT_EQ(c->Scalar("SELECT dblNowQuantity FROM MMPlan WHERE lngPlanID = 1"), db::Value(0.0));
}

}  // namespace
