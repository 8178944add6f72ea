// The business schema and the demo company: they load cleanly, and their keys make the errors the
// writers rely on happen, and no others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "db/error_of.h"
#include "platform/db/db.h"
#include "refhost/schema_loader.h"

namespace {

using db_test::errorOf;

using db::CursorType;
using db::ErrorKind;
using db::LockType;

class Schema : public ::testing::Test {
 protected:
  void SetUp() override { refhost::LoadSchema(*c, true); }
  std::shared_ptr<db::Connection> c = db::Connection::Open(":memory:");

  // A sale-order head as the head writer stores it, through an empty writable set.
  void addSaleOrder(int id, int serial, const std::vector<std::pair<const char*, db::Value>>& changes = {}) {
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
  rs->MoveLast();
  EXPECT_EQ(rs->RowCount(), 2);
  EXPECT_EQ(rs->operator[]("kinds").toLong(), 3);
}

TEST_F(Schema, LoadingIsAllOrNothingAndNamesTheFailingFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("brennick-schema-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "business.sql") << "CREATE TABLE A (x INTEGER);\nINSERT INTO A VALUES (1);\n";
  std::ofstream(dir / "demo.sql") << "INSERT INTO A VALUES (2);\nINSERT INTO Missing VALUES (3);\n";
  auto fresh = db::Connection::Open(":memory:");
  const auto e = errorOf([&] { refhost::LoadSchema(*fresh, true, dir.string()); });
  EXPECT_NE(std::string(e.what()).find("demo.sql"), std::string::npos) << e.what();
  EXPECT_NE(std::string(e.what()).find("Missing"), std::string::npos) << e.what();
  EXPECT_EQ(fresh->Scalar("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'A'"), db::Value(0));
  refhost::LoadSchema(*fresh, false, dir.string());  // without the demo file it loads
  EXPECT_EQ(fresh->Scalar("SELECT SUM(x) FROM A"), db::Value(1));
  std::filesystem::remove_all(dir);
}

TEST_F(Schema, ACompanyMadeBeforeTheLookupIndexesGetsThem) {
  const auto indexes = [&] {
    return c->Scalar("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema WHERE type = 'index' AND "
                     "name IN ('SaleOrderDetail_ItemBill', 'SaleOrderDetail_ItemPrice', 'SaleOrder_Dated', "
                     "'SaleOrder_PartnerDated', 'PurchaseOrderDetail_ItemBill', 'PurchaseOrderDetail_ItemPrice', "
                     "'PurchaseOrder_Dated', 'PurchaseOrder_PartnerDated', 'AccountDaily_Customer', "
                     "'ArrItem_CustomerOpen', 'SaleOrder_Currency', 'PurchaseOrder_Currency') ORDER BY name)")
        .toText();
  };
  const std::string all = indexes();
  EXPECT_EQ(all,
            "AccountDaily_Customer ArrItem_CustomerOpen PurchaseOrderDetail_ItemBill PurchaseOrderDetail_ItemPrice "
            "PurchaseOrder_Currency PurchaseOrder_Dated PurchaseOrder_PartnerDated "
            "SaleOrderDetail_ItemBill SaleOrderDetail_ItemPrice SaleOrder_Currency SaleOrder_Dated "
            "SaleOrder_PartnerDated");
  for (const char* gone : {"SaleOrderDetail_ItemBill", "PurchaseOrder_PartnerDated", "ArrItem_CustomerOpen",
                           "SaleOrder_Currency"})
    c->Execute(std::string("DROP INDEX ") + gone);
  const long long lines = c->Scalar("SELECT COUNT(*) FROM SaleOrderDetail").toLong();
  for (int again = 0; again < 2; ++again) {
    refhost::AddIndexes(*c);
    EXPECT_EQ(indexes(), all);
  }
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM SaleOrderDetail").toLong(), lines);
}

TEST_F(Schema, MissingReferencesOfABillNameTheirTable) {
  const struct {
    const char* column;
    const char* table;
  } heads[] = {{"lngTemplateID", "Template"},
               {"lngOperatorID", "Operator"},
               {"lngCurrencyID", "Currencys"},
               {"lngCustomerID", "Customer"}};
  int id = 10;
  for (const auto& k : heads) {
    ++id;
    const auto e = errorOf([&] { addSaleOrder(id, id, {{k.column, 999}}); });
    EXPECT_EQ(e.kind(), ErrorKind::MissingReference) << e.what();
    EXPECT_EQ(e.table(), k.table) << e.what();
  }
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
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID > 10"), db::Value(1));
}

TEST_F(Schema, BillNumbersAreUniquePerYearPeriodAndPrefix) {
  const auto e = errorOf([&] { addSaleOrder(30, 1); });  // XS 0001 of 2026/3 is sale order 1
  EXPECT_EQ(e.kind(), ErrorKind::UniqueViolation);
  EXPECT_EQ(e.table(), "SaleOrder");
  addSaleOrder(31, 1, {{"bytPeriod", 4}});
  addSaleOrder(32, 1, {{"strReceiptNo", " "}});
  addSaleOrder(33, 1, {{"intYear", 2027}});
  // The purchase orders count on their own.
  c->Execute("UPDATE PurchaseOrder SET strReceiptNo = 'XS' WHERE lngPurchaseOrderID = 1");
}

TEST_F(Schema, ABillsHeadMayBeDeletedBeforeItsLinesInsideTheDelete) {
  c->BeginTrans();
  c->Execute("DELETE FROM SaleOrder WHERE lngSaleOrderID = ?", {1});
  c->Execute("DELETE FROM SaleOrderDetail WHERE lngSaleOrderID = ?", {1});
  c->CommitTrans();
  EXPECT_EQ(c->Scalar("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1"), db::Value(0));
  // Referenced master rows stay protected.
  const auto e = errorOf([&] { c->Execute("DELETE FROM Item WHERE lngItemID = ?", {3}); });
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
  for (const auto& k : cases)
    EXPECT_EQ(c->Scalar("SELECT FlexID2CodeOrName_R(?, 1, ?, ?)", {k.id, k.receiptType, k.mode}), k.expected)
        << k.id;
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
  c->Execute("UPDATE MMPlan SET dblNowQuantity = DECODE(SIGN(dblQuantity - dblAllPutQty), -1, 0, "
             "dblQuantity - dblAllPutQty) WHERE lngPlanID = ?",
             {1});
  EXPECT_EQ(c->Scalar("SELECT dblNowQuantity FROM MMPlan WHERE lngPlanID = 1"), db::Value(0.0));
}

}  // namespace
