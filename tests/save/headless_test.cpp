// Bills filled from receipt records and saved without being shown, through _OrerBillInterface as a
// host does: WriteForm once per line, then SaveAddBill.
#include <gtest/gtest.h>

#include <string>

#include "controller/cls_order.h"
#include "save/fixture.h"

namespace save_test {
namespace {

// Gives the tests the window calls a host makes. Each helper starts its answer at 99, so a call
// that never sets its out value shows 99 rather than passing for a real answer. The helpers expect
// S_OK even when a record is refused; the refusal shows only in the answer.
class HeadlessTest : public show_test::ShowTest {
 protected:
  // Returns 1 when the record filled its line and 0 when it did not, as the tests below expect.
  short WriteSale(const std::string& record) {
    com::SHORT answer = 99;
    com::Bstr text(record);
    EXPECT_EQ(object->FrmSaleOrder_WriteForm(text.get(), &answer), com::S_OK);
    return answer;
  }
  short WritePurchase(const std::string& record) {
    com::SHORT answer = 99;
    com::Bstr text(record);
    EXPECT_EQ(object->FrmPurchaseOrder_WriteForm(text.get(), &answer), com::S_OK);
    return answer;
  }
  // Returns -1 when the bill was stored and 0 when it was refused; both come back with S_OK.
  short SaveSale() {
    com::SHORT answer = 99;
    EXPECT_EQ(object->FrmSaleOrder_SaveAddBill(&answer), com::S_OK);
    return answer;
  }
  short SavePurchase() {
    com::SHORT answer = 99;
    EXPECT_EQ(object->FrmPurchaseOrder_SaveAddBill(&answer), com::S_OK);
    return answer;
  }
  // The column name is pasted into the SQL text, while the item ID is bound as ?1.
  double Item(const char* column, int item) {
    return connection->Scalar(std::string("SELECT ") + column + " FROM Item WHERE lngItemID = ?1", {item}).toDouble();
  }
  // Counted before and after a save to see whether exactly one bill head was added.
  long long Heads(const char* table) { return Count(std::string("SELECT COUNT(*) FROM ") + table); }
};

TEST_F(HeadlessTest, ASaleOrderOfThreeLinesIsStoredWithItsQuantitiesAndItsNumber) {
  const double chairs = Item("dblSOQuantity", 1), cabinets = Item("dblSOQuantity", 2);
  const auto heads = Heads("SaleOrder");
  // 6 chairs counted in their own unit: no boxes, since floor(6 / 12) is 0.
  EXPECT_EQ(WriteSale(SaleLine(1, 1, 1, 6, 339).text()), 1);
  EXPECT_EQ(WriteSale(SaleLine(2, 2, 1, 2, 904).text()), 1);
  // Unit 2 is the box, so the fixture counts 2 boxes beside the 24 and gives group factor 2 / 2 =
  // 1.
  EXPECT_EQ(WriteSale(SaleLine(3, 1, 2, 24, 339).text()), 1) << "24 chairs in boxes of 12";
  // Filling from records never shows the window.
  EXPECT_FALSE(Sale().Visible());
  ASSERT_EQ(SaveSale(), -1) << MessageLog();

  ASSERT_EQ(Heads("SaleOrder"), heads + 1);
  const auto id = connection->Scalar("SELECT MAX(lngSaleOrderID) FROM SaleOrder").toLong();
  // The number XS0101 is stored split into prefix 'XS' and serial 101, and the empty receipt date
  // of field 18 is stored as a single blank.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID = ?1 AND strReceiptNo = 'XS' AND lngReceiptNo = 101 "
                  "AND strDate = '2026-03-20' AND strDueDate = '2026-04-20' AND strReceiptDate = ' ' AND "
                  "lngOrganizationID = 1 AND lngCustomerID = 1 AND strNote = '接口导入' AND strContractNo = 'HT-9'",
                  {id}),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = ?1", {id}), 3);
  // Quantities and prices are stored per base unit: 2 boxes of 12.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 AND lngRowID = 3 AND dblQuantity = 24 "
                  "AND lngUnitID = 2 AND ABS(dblPriceTax - 339) < 0.001",
                  {id}),
            1);
  // Sale-order quantity grows per base unit: 6 + 24 = 30 chairs.
  EXPECT_DOUBLE_EQ(Item("dblSOQuantity", 1), chairs + 30);
  EXPECT_DOUBLE_EQ(Item("dblSOQuantity", 2), cabinets + 2);
  // Built from the bill date's year and month, receipt type 12 from field 1, and the prefix and
  // serial taken from XS0101.
  EXPECT_NE(Numbering().find("2026/3/12/XS/101/2"), std::string::npos) << Numbering();
  // The window is empty again and as a person at it would find it.
  EXPECT_EQ(Sale().GrdCol.Rows(), 1);
  // After the save, the grid is down to its header row and the headless flags are cleared.
  EXPECT_FALSE(Sale().blnIsLoading);
  EXPECT_FALSE(Sale().Controller()->blnIsChanged);
}

TEST_F(HeadlessTest, ReceiptRecordsThatCannotFillABillReturnZeroAndNothingIsSaved) {
  struct Case {
    const char* what;
    int fields;        // fields given
    int line;          // field 29
    const char* kind;  // field 1
    int filled;        // WriteForm's answer
  };
  const Case cases[] = {
      {"64 fields: field 78 is missing", 64, 1, "12", 0},
      {"89 fields: field 90 is missing", 89, 1, "12", 0},
      {"a purchase record to the sale window", 90, 1, "1", 0},
      {"line number 0 (the header row)", 90, 0, "12", 0},
      {"line number -2", 90, -2, "12", 0},
  };
  // Each case starts from a good cabinet line and overwrites its line number and kind.
  // text(c.fields) drops every field after the count, so the short cases reach WriteForm without
  // their last fields.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto heads = Heads("SaleOrder");
    Receipt r = SaleLine(1, 2, 1, 1, 904);
    r.set(29, std::to_string(c.line)).set(1, c.kind);
    EXPECT_EQ(WriteSale(r.text(c.fields)), c.filled);
    // A refused record must still end with the loading flag off and change events back on.
    EXPECT_FALSE(Sale().blnIsLoading) << "no headless flag is left for a person at the window";
    EXPECT_TRUE(Sale().Controller()->blnChangeEvent);
    // Nothing was filled, so the save refuses and no head is added.
    EXPECT_EQ(SaveSale(), 0);
    EXPECT_EQ(Heads("SaleOrder"), heads);
    EXPECT_EQ(Sale().GrdCol.Rows(), 1);
  }
}

TEST_F(HeadlessTest, AFailedLineSpoilsTheWholeBillButNotTheNextOne) {
  const auto heads = Heads("SaleOrder");
  EXPECT_EQ(WriteSale(SaleLine(1, 2, 1, 1, 904).text()), 1);
  Receipt bad = SaleLine(2, 2, 1, 1, 904);
  // 1e999 overflows a double, so it cannot pass as a finite quantity.
  bad.set(34, "1e999");  // not a finite number
  EXPECT_EQ(WriteSale(bad.text()), 0);
  EXPECT_EQ(WriteSale(SaleLine(3, 2, 1, 1, 904).text()), 1);
  EXPECT_EQ(SaveSale(), 0) << "a bill with a line that did not fill is not stored";
  EXPECT_EQ(Heads("SaleOrder"), heads);
  EXPECT_NE(MessageLog().find("单据数据不完整，没有保存：第2行的记录字段34（数量）“1e999”不是有效的数字."),
            std::string::npos)
      << MessageLog();

  // The refused save ended that bill, so a new number starts clean and is stored.
  EXPECT_EQ(WriteSale(SaleLine(1, 2, 1, 1, 904, "XS0102").text()), 1);
  EXPECT_EQ(SaveSale(), -1) << MessageLog();
  EXPECT_EQ(Heads("SaleOrder"), heads + 1);
}

TEST_F(HeadlessTest, OptionalFieldsAndTheirDefaults) {
  Receipt r = SaleLine(1, 2, 1, 1, 904);
  // A blank contract number, a status of -1, no agreed date and no due date.
  r.set(65, "").set(77, "-1").set(36, "").set(17, "");
  EXPECT_EQ(WriteSale(r.text()), 1);
  FrmSaleOrder& w = Sale();
  // Status -1 from field 77 is kept as 0.
  EXPECT_EQ(w.lblMemo(5).Tag(), "0") << "a status below 1 is 0";
  EXPECT_EQ(w.lblField(13).Caption(), "");
  EXPECT_EQ(w.lblField(10).Caption(), "") << "a blank due date stays empty";
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colPromiseDate), "");
  EXPECT_EQ(SaveSale(), -1) << MessageLog();
  const auto id = connection->Scalar("SELECT MAX(lngSaleOrderID) FROM SaleOrder").toLong();
  // The blank contract number and due date are stored as a single blank, like the empty receipt
  // date above.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID = ?1 AND strContractNo = ' ' AND strDueDate = ' '",
                  {id}),
            1);
}

TEST_F(HeadlessTest, LineThreeOnAnEmptyGridMakesFourRowsAndFillsOnlyLineThree) {
  ASSERT_EQ(WriteSale(SaleLine(3, 2, 1, 4, 904).text()), 1);
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(w.GrdCol.Rows(), 4);
  EXPECT_EQ(w.GrdCol.TextMatrix(3, G::colItemID), "2");
  EXPECT_TRUE(w.GrdCol.TextMatrix(1, G::colItemID).empty() || w.GrdCol.TextMatrix(1, G::colItemID) == "0");
  // Saved headless, the empty lines above it are not offered for removal: nobody answers, so the bill
  // is not written, and the log says so rather than asking.
  EXPECT_EQ(SaveSale(), 0);
  EXPECT_NE(MessageLog().find("表体第2行数据不足，不能存盘！."), std::string::npos) << MessageLog();
  // A full-width question mark in the log would mean a question was logged where a reason should
  // be.
  EXPECT_EQ(MessageLog().find("？"), std::string::npos) << MessageLog();
}

TEST_F(HeadlessTest, APurchaseRecordOfEightyEightFieldsStopsAtThePurchasePlanLine) {
  Receipt r = PurchaseLine(1, 2, 1, 5, 700);
  r.set(88, "1");
  // With 88 fields the record lacks field 89, the plan line, so it is refused after field 88 was
  // already written into the grid.
  EXPECT_EQ(WritePurchase(r.text(88)), 0);
  FrmPurchaseOrder& w = Purchase();
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colAskPurchaseDetailID), "1") << "written up to the request line";
  EXPECT_EQ(SavePurchase(), 0);
  // A sale record, kind 12, is refused by the purchase window.
  EXPECT_EQ(WritePurchase(SaleLine(1, 2, 1, 1, 904).text()), 0) << "a sale record to the purchase window";
}

TEST_F(HeadlessTest, APurchaseOrderFromRequestAndPlanLinesCountsThemExactly) {
  const double onOrder = Item("dblPOQuantity", 2);
  Receipt r = PurchaseLine(1, 2, 1, 4, 700);
  r.set(79, "2").set(88, "1").set(89, "1").set(85, "QG0001").set(84, "JH0001");
  ASSERT_EQ(WritePurchase(r.text()), 1);
  ASSERT_EQ(SavePurchase(), -1) << MessageLog();
  const auto id = connection->Scalar("SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder").toLong();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND lngOrderDetailID = 2 AND "
                  "lngAskPurchaseDetailID = 1 AND lngPurchasePlanDetailID = 1 AND strAskPurchaseNo = 'QG0001'",
                  {id}),
            1);
  // PurchaseLine sets supplier 4 in field 6 and own address 1 in field 25.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1 AND lngOrganizationAddressID = 1 AND "
                  "lngCustomerID = 4",
                  {id}),
            1);
  // The request line's ordered quantity and the plan line's executed quantity both come out at the
  // line's quantity of 4.
  EXPECT_DOUBLE_EQ(connection->Scalar("SELECT dblOrderQuantity FROM AskPurchaseDetail WHERE lngAskPurchaseDetailID = 1")
                       .toDouble(),
                   4);
  EXPECT_DOUBLE_EQ(connection->Scalar("SELECT dblExecQuantity FROM PurchasePlanDetail WHERE lngPurchasePlanDetailID = 1")
                       .toDouble(),
                   4);
  // The item's on-order quantity grows by the same 4.
  EXPECT_DOUBLE_EQ(Item("dblPOQuantity", 2), onOrder + 4);
}

// A bill filled from records is a new bill of the operator the host logged in as, whatever bill the
// window showed before: another maker's bill, or one seen only in part under the no-right picture.
TEST_F(HeadlessTest, ABillFilledAfterAnotherMakersBillOrOneSeenInPartIsANewBillOfTheOperator) {
  // Operator 2 enters and sees other makers' bills of both kinds, but not those of department 3.
  connection->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5002), (2, 5101), (2, 5102)");
  connection->Execute("INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES (2, 2, 2), "
                      "(2, 3, 0), (2, 55, 0)");
  // Operator 2 is the one who fills and saves every bill below.
  LoginAs(2);
  struct Case {
    const char* what;
    bool sale;
    int department;  // of the bill shown, made by operator 1
    bool seenInPart;
  };
  const Case cases[] = {
      {"a sale order of another maker", true, 1, false},
      {"a sale order seen in part", true, 3, true},
      {"a purchase order of another maker", false, 1, false},
      {"a purchase order seen in part", false, 3, true},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the log so each case's output stands alone.
    host->BaseClassObject().MessageLog("");
    const std::string table = c.sale ? "SaleOrder" : "PurchaseOrder";
    // Bill 1 becomes operator 1's and gets the case's department. Department 3 lies outside
    // operator 2's data rights, so that bill is shown only in part.
    connection->Execute("UPDATE " + table + " SET lngOperatorID = 1, lngDepartmentID = ?1 WHERE " +
                            (c.sale ? "lngSaleOrderID" : "lngPurchaseOrderID") + " = 1",
                        {c.department});
    c.sale ? ShowSale(1) : ShowPurchase(1);
    brennick::BillWindow& w = c.sale ? static_cast<brennick::BillWindow&>(Sale()) : Purchase();
    ASSERT_EQ(w.Controller()->lngNowID, 1);
    ASSERT_EQ(w.picNoRight.Visible(), c.seenInPart);
    // The host asks for a new bill before writing, whatever bill the window shows.
    ASSERT_EQ(c.sale ? object->FrmSaleOrder_GetANewBill() : object->FrmPurchaseOrder_GetANewBill(), com::S_OK);
    // The first case gets XS0211, serial 211, which is the 210 + serial that the count below looks
    // for.
    const std::string number = (c.sale ? "XS02" : "CG02") + std::to_string(10 + ++serial);
    const auto line = [&](int n) {
      // Line n is n pieces of item 2, so each bill holds 1 and 2 pieces.
      return (c.sale ? SaleLine(n, 2, 1, n, 904, number) : PurchaseLine(n, 2, 1, n, 700, number)).text();
    };
    for (int n : {1, 2}) ASSERT_EQ(c.sale ? WriteSale(line(n)) : WritePurchase(line(n)), 1) << MessageLog();
    // Stored as a new bill of operator 2, whatever the maker or department of the bill shown
    // before.
    EXPECT_EQ(c.sale ? SaveSale() : SavePurchase(), -1) << MessageLog();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + table + " WHERE lngReceiptNo = ?1", {210 + serial}), 1);
  }
}

}  // namespace
}  // namespace save_test
