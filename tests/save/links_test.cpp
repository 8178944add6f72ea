// What a save does to the documents around a bill, and the queries that tell how a stored bill is used:
// voided bills unlink their stock documents, material plans refuse more than they have open, a number
// taken meanwhile is replaced, the credit switches are stored per operator.
#include <gtest/gtest.h>

#include <string>

#include "controller/cls_order.h"
#include "platform/ui/message_box.h"
#include "save/fixture.h"

namespace save_test {
namespace {

// Adds two helpers to the show fixture: a scalar reader, and a text of every recorded message box
// followed by the host's message log. The message text is printed when a save fails and searched
// for refusal messages.
class LinksTest : public show_test::ShowTest {
 protected:
  // Converts the query's single value to a double, so counts and TOTAL sums compare directly with
  // numbers such as 0, 10 or 18.
  double Value(const std::string& sql, const db::Params& params = {}) {
    return connection->Scalar(sql, params).toDouble();
  }
  // Takes the text of every box recorded so far, each followed by "|", then appends the message
  // log; earlier boxes are not dropped between calls.
  std::string Boxes() {
    std::string all;
    for (const auto& b : responder->boxes()) all += b.text + "|";
    return all + MessageLog();
  }
};

TEST_F(LinksTest, StoredBillQueriesTellHowItsLinesAreUsed) {
  ShowSale(1);
  brennick::clsOrder& order = *Sale().Controller();
  // rowIsDone reads the store at each call: the same controller answers differently after the
  // stock document is voided, with no reload in between.
  EXPECT_TRUE(order.rowIsDone(1)) << "line 1 was delivered by a stock document";
  EXPECT_TRUE(order.rowIsDone(2));
  connection->Execute("UPDATE ItemActivity SET blnIsVoid = 1 WHERE lngActivityID IN (SELECT lngActivityID FROM "
                      "ItemActivityDetail WHERE lngOrderDetailID = 2)");
  EXPECT_FALSE(order.rowIsDone(2)) << "a voided stock document holds no line";
  host::Long status = -1;
  std::string text;
  // The fixture stores sale order 1 approved, status 2, which reads as 已审批.
  order.RefConfCondition(1, status, text, false);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(text, "已审批");
  // status still holds 2 from the call above, so this checks that an unknown bill writes nothing
  // into it.
  order.RefConfCondition(99, status, text, false);
  EXPECT_EQ(status, 2) << "no such bill: left as it was";

  // Type 12 is the sale-order kind here and type 1 the purchase kind, as the next test's two calls
  // show.
  host::Long bill = 1, type = 12;
  EXPECT_TRUE(order.blnHaveSelectByPurchasePlan(bill, type)) << "plan line 1 takes sale line 2";
  EXPECT_FALSE(order.blnHaveDoneToPhysicalAccept(bill, type));
  // The acceptance's last column is its void flag: set to 1 here and cleared further on, so the
  // same line counts only after that.
  connection->Execute("INSERT INTO PhysicAccept VALUES (1, '2026-03-20', 1)");
  connection->Execute("INSERT INTO PhysicAcceptDetail VALUES (1, 1, 2, 0, 5)");
  EXPECT_FALSE(order.blnHaveDoneToPhysicalAccept(bill, type)) << "a voided acceptance holds nothing";
  connection->Execute("UPDATE PhysicAccept SET blnIsVoid = 0");
  EXPECT_TRUE(order.blnHaveDoneToPhysicalAccept(bill, type));
}

TEST_F(LinksTest, AnAcceptanceHoldsOnlyTheKindOfOrderLineItNamesAndOnlyWhileValid) {
  // Sale order 1 has lines 1 and 2, purchase order 1 lines 11 and 12: an acceptance line of type 2 or
  // 4 names a purchase line, any other type a sale line, so the same number never holds both.
  struct Case {
    int type;
    int orderLine;
    int voided;
    bool holdsSale;
    bool holdsPurchase;
  };
  const Case cases[] = {
      {0, 1, 0, true, false},  {13, 2, 0, true, false}, {2, 1, 0, false, false},
      {2, 11, 0, false, true}, {4, 12, 0, false, true}, {0, 11, 0, false, false},
      {2, 11, 1, false, false}, {0, 1, 1, false, false},
  };
  ShowSale(1);
  brennick::clsOrder& order = *Sale().Controller();
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", line " + std::to_string(c.orderLine) +
                 (c.voided ? ", void" : ""));
    // Details are deleted before heads, and both tables are emptied each round, so each case sees
    // exactly one acceptance with one line.
    connection->Execute("DELETE FROM PhysicAcceptDetail");
    connection->Execute("DELETE FROM PhysicAccept");
    connection->Execute("INSERT INTO PhysicAccept VALUES (1, '2026-03-20', ?1)", {c.voided});
    connection->Execute("INSERT INTO PhysicAcceptDetail VALUES (1, 1, ?1, ?2, 5)", {c.orderLine, c.type});
    EXPECT_EQ(order.blnHaveDoneToPhysicalAccept(1, 12), c.holdsSale);
    EXPECT_EQ(order.blnHaveDoneToPhysicalAccept(1, 1), c.holdsPurchase);
  }
}

TEST_F(LinksTest, ASavedVoidedBillUnlinksItsStockDocumentsAndClearsWhatWasDelivered) {
  // Status 0 takes the approved fixture bill out of approval so it can be changed and saved.
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(w.Controller()->lngNowID, 1);
  ASSERT_GT(Value("SELECT COUNT(*) FROM ItemActivityDetail d JOIN ItemActivity a ON a.lngActivityID = d.lngActivityID "
                  "WHERE d.lngOrderDetailID IN (1, 2) AND a.lngReceiptTypeID IN (13, 15, 18)"),
            0);
  // Ticking check box 1 voids the bill, as the blnIsVoid check after the save bears out; the
  // changed flag is set by hand alongside it.
  w.chkPrint(1).Value(1);
  w.Controller()->blnIsChanged = true;
  ASSERT_TRUE(w.SaveBill()) << Boxes();
  EXPECT_NE(Value("SELECT blnIsVoid FROM SaleOrder WHERE lngSaleOrderID = 1"), 0);
  EXPECT_EQ(Value("SELECT TOTAL(dblSendQuantity) FROM SaleOrderDetail WHERE lngSaleOrderID = 1"), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM ItemActivityDetail d JOIN ItemActivity a ON a.lngActivityID = d.lngActivityID "
                  "WHERE d.lngOrderDetailID IN (1, 2) AND a.lngReceiptTypeID IN (13, 15, 18)"),
            0);
  EXPECT_FALSE(w.chkPrint(1).Enabled()) << "a voided bill, once saved, is not un-voided from the box";
}

TEST_F(LinksTest, AMaterialPlanThatHasLessOpenRefusesTheSaveAndNothingIsWritten) {
  // Purchase order 1, line 2: 10 of item 5 from material plan 1 (20 planned, 10 issued).
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  ASSERT_EQ(w.Controller()->lngNowID, 1);
  const double onOrder = Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 5");
  // Plan 1 has 20 planned, and its 10 issued all went to this line, so up to 20 is open to it. 25
  // is refused; 18 passes, leaving 18 issued, 2 open and item 5 on order 8 more.
  w.Controller()->WriteGrd("25", 2, G::colQuantity, false);
  w.Controller()->blnIsChanged = true;
  // A refused save leaves the line, the plan and the item's on-order quantity as they were, so
  // nothing is written in part.
  EXPECT_FALSE(w.SaveBill());
  EXPECT_NE(Boxes().find("第2行订单数量大于未发放计划量20，不能存盘！"), std::string::npos) << Boxes();
  EXPECT_EQ(Value("SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderDetailID = 12"), 10);
  EXPECT_EQ(Value("SELECT dblAllPutQty FROM MMPlan WHERE lngPlanID = 1"), 10);
  EXPECT_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 5"), onOrder);

  // Within what the plan has open, the plan takes the difference.
  w.Controller()->WriteGrd("18", 2, G::colQuantity, false);
  // The refused save left the bill marked changed, so it is not marked again before this save.
  ASSERT_TRUE(w.SaveBill()) << Boxes();
  EXPECT_EQ(Value("SELECT dblAllPutQty FROM MMPlan WHERE lngPlanID = 1"), 18);
  EXPECT_EQ(Value("SELECT dblNowQuantity FROM MMPlan WHERE lngPlanID = 1"), 2);
  EXPECT_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 5"), onOrder + 8);

  // Saved again without reloading, what grows is weighed all the same.
  w.Controller()->WriteGrd("25", 2, G::colQuantity, false);
  // The stored line is now 18, but 25 is still above the 20 open to it, so the plan stays at 18
  // issued.
  w.Controller()->blnIsChanged = true;
  EXPECT_FALSE(w.SaveBill());
  EXPECT_EQ(Value("SELECT dblAllPutQty FROM MMPlan WHERE lngPlanID = 1"), 18);
}

// The plan write-back takes no action where no stored line drawn from a plan moved: a bill never stored
// before, or one whose plan lines stand as stored.
TEST_F(LinksTest, ThePlanWriteBackTakesNoActionWhereNoPlanLineMoved) {
  ShowPurchase(1);
  brennick::clsOrder& order = *Purchase().Controller();
  host::Long id = 1;
  std::string message;
  // An empty list of stored lines stands for a bill never stored before.
  order.ModifyPlanAllPutQty(id, message, {});
  EXPECT_EQ(message, "无动作");
  // Line 2 as stored: detail 12, item 5, plan 1, 10 pieces.
  order.ModifyPlanAllPutQty(id, message, {{12, 5, 1, 10, 0, 2}});
  // Tuple order follows the comment above it: detail, item, plan, stored quantity, then two
  // further fields.
  EXPECT_EQ(message, "无动作");
  // Stored at 8 before, it grew by 2, which the plan still has open.
  order.ModifyPlanAllPutQty(id, message, {{12, 5, 1, 8, 0, 2}});
  // An empty message means the write-back acted: 2 more against 10 open on plan 1.
  EXPECT_EQ(message, "");
}

TEST_F(LinksTest, AStoredPurchaseOrderSavedVoidGivesItsMaterialPlansBackOnce) {
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  ASSERT_EQ(w.Controller()->lngNowID, 1);
  ASSERT_EQ(Value("SELECT dblAllPutQty FROM MMPlan WHERE lngPlanID = 1"), 10);
  // Voiding gives back the 10 this order took from plan 1: issued goes from 10 to 0, open goes
  // back to 20, and received quantities are cleared.
  w.chkPrint(1).Value(1);
  w.Controller()->blnIsChanged = true;
  ASSERT_TRUE(w.SaveBill()) << Boxes();
  EXPECT_EQ(Value("SELECT dblAllPutQty FROM MMPlan WHERE lngPlanID = 1"), 0);
  EXPECT_EQ(Value("SELECT dblNowQuantity FROM MMPlan WHERE lngPlanID = 1"), 20);
  EXPECT_EQ(Value("SELECT TOTAL(dblReceiveQuantity) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 1"), 0);
  // Saved again, the plans are not given back a second time.
  w.Controller()->blnIsChanged = true;
  // Issued staying at 0 after a second save shows the give-back ran only once.
  ASSERT_TRUE(w.SaveBill()) << Boxes();
  EXPECT_EQ(Value("SELECT dblAllPutQty FROM MMPlan WHERE lngPlanID = 1"), 0);
}

TEST_F(LinksTest, ABillInApprovalLeavesItsFlowWhenTheUserGoesOnAndIsSaved) {
  // Submitted for approval in the host's flow.
  connection->Execute("UPDATE SaleOrder SET bytStatus = 1 WHERE lngSaleOrderID = 1");
  // The host's flow state is set to submitted (1), matching the head, which the window shows as
  // the status label's tag.
  connection->Execute("DELETE FROM ApprovalFlowState WHERE lngReceiptTypeID = 12 AND lngBillID = 1");
  connection->Execute("INSERT INTO ApprovalFlowState (lngReceiptTypeID, lngBillID, bytStatus) VALUES (12, 1, 1)");
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(w.lblMemo(5).Tag(), "1");
  w.Controller()->WriteGrd("30", 1, G::colQuantity, false);
  w.Controller()->blnIsChanged = true;
  responder->clearRecords();
  // No to the warning refuses the save; the stored quantity stays at the fixture's 24 and not the
  // typed 30.
  responder->answer(ui::vbNo);
  EXPECT_FALSE(w.SaveBill());
  ASSERT_FALSE(responder->boxes().empty());
  EXPECT_EQ(responder->boxes().front().text,
            "该单据正在进行审批，修改单据之后将自动清除已通过的审核流程，需要重新申请审核，是否继续？");
  EXPECT_EQ(Value("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 1"), 24);
  // Yes goes on: the save stores 30 and takes the bill out of approval, to status 0 and 未审批.
  responder->answer(ui::vbYes);
  ASSERT_TRUE(w.SaveBill()) << Boxes();
  EXPECT_EQ(w.lblMemo(5).Caption(), "未审批");
  EXPECT_EQ(Value("SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = 1"), 0);
  EXPECT_EQ(Value("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 1"), 30);
}

TEST_F(LinksTest, ATypedNumberAlreadyUsedIsRefusedWhenNumbersAreNotAutomatic) {
  // With automatic numbers off, the typed XS0001 is kept as given and clashes with a stored bill.
  connection->Execute("UPDATE AccountOption SET strValue = 'False' WHERE strName = 'AutoReceiptNo'");
  com::SHORT answer = 0;
  com::Bstr record(SaleLine(1, 2, 1, 2, 904, "XS0001").text());
  ASSERT_EQ(object->FrmSaleOrder_WriteForm(record.get(), &answer), com::S_OK);
  // 1 means the record filled the form; the save's 0 below means refused, and the head count is
  // unchanged.
  ASSERT_EQ(answer, 1);
  const double heads = Value("SELECT COUNT(*) FROM SaleOrder");
  ASSERT_EQ(object->FrmSaleOrder_SaveAddBill(&answer), com::S_OK);
  EXPECT_EQ(answer, 0);
  EXPECT_NE(MessageLog().find("单据号重复不能存盘！."), std::string::npos) << MessageLog();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleOrder"), heads);
}

TEST_F(LinksTest, ANewShownBillWhoseNumberWasTakenMeanwhileIsSavedUnderTheNextOne) {
  com::SHORT filled = 0;
  com::Bstr record(SaleLine(1, 2, 1, 2, 904, "XS0007").text());
  ASSERT_EQ(object->FrmSaleOrder_WriteForm(record.get(), &filled), com::S_OK);
  ASSERT_EQ(filled, 1);
  FrmSaleOrder& w = Sale();
  w.Show();  // the host shows the filled bill to its user
  // Someone else stores XS0007 meanwhile.
  connection->Execute("INSERT INTO SaleOrder (lngSaleOrderID, intYear, bytPeriod, strReceiptNo, lngReceiptNo, "
                      "lngTemplateID, lngCustomerID, strDate, lngOperatorID, lngCurrencyID) VALUES "
                      "(50, 2026, 3, 'XS', 7, 1, 1, '2026-03-20', 1, 1)");
  // Records are cleared so the empty check below sees only boxes raised by this save.
  responder->clearRecords();
  // The taken XS0007 moves the bill to the next number, 8, with no box shown and one head and one
  // line stored under it.
  ASSERT_TRUE(w.SaveBill()) << Boxes();
  EXPECT_TRUE(responder->boxes().empty()) << Boxes();
  EXPECT_EQ(w.lblField(2).Caption(), "XS0008");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleOrder WHERE strReceiptNo = 'XS' AND lngReceiptNo = 8"), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleOrderDetail d JOIN SaleOrder h ON h.lngSaleOrderID = d.lngSaleOrderID "
                  "WHERE h.lngReceiptNo = 8"),
            1);
}

TEST_F(LinksTest, ABillWhoseLoadFailedIsNeverWrittenOverItsStoredLines) {
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  // Foreign keys are off only for the delete, so item 2 can go while a stored line still names it;
  // loading bill 1 then fails.
  connection->Execute("PRAGMA foreign_keys = OFF");
  connection->Execute("DELETE FROM Item WHERE lngItemID = 2");
  connection->Execute("PRAGMA foreign_keys = ON");
  FrmSaleOrder w;
  ui::Load(w);
  // Set before the load, as the host sets them.
  w.Controller()->lngNowID = 1;
  w.mblnViewOthers = true;
  ASSERT_FALSE(w.LoadBill(1));
  // Whatever then puts a line into the window and asks to save it, the stored lines stay.
  w.GrdCol.Rows(2);
  w.GrdCol.TextMatrix(1, G::colItemID, "1");
  w.GrdCol.TextMatrix(1, G::colQuantity, "1");
  w.GrdCol.TextMatrix(1, G::colCustomID0, "1");
  w.GrdCol.TextMatrix(1, G::colDiscountRate, "100");  // a line the bill's checks take
  w.blnIsLoading = true;  // as a host's headless save finds it
  EXPECT_FALSE(w.SaveOldBill(1));
  EXPECT_NE(Boxes().find("本单据没有完整读入，不能保存！"), std::string::npos) << Boxes();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1"), 2);
  // Cleared so unloading the window drops the typed line without asking.
  w.Controller()->blnIsChanged = false;
  ui::Unload(w);
}

TEST_F(LinksTest, CreditSwitchesAreStoredPerBillTypeAndOperator) {
  FrmSaleOrder& w = FrmSaleOrder::Default();
  bool on = true;
  // on starts true, so the read is seen to write false when no row is stored.
  w.ReadCreditAlarmSwitch(12, on);
  EXPECT_FALSE(on) << "no row reads as off";
  w.SaveCreditAlarmSwitch(12, true);
  w.ReadCreditAlarmSwitch(12, on);
  EXPECT_TRUE(on);
  w.SaveCreditAlarmSwitch(12, false);
  w.ReadCreditAlarmSwitch(12, on);
  EXPECT_FALSE(on);
  // The key is made of bill type 12, operator 1 and CA; saving twice leaves one row.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Setting WHERE strKey = '12-1-CA' AND strTypeName = 'Boolean'"), 1);
  w.SaveCreditPromptSwitch(0, true);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Setting WHERE strKey LIKE '0-%'"), 0) << "type 0 stores nothing";
  // A stored value of '1x' reads as off, like a missing row.
  connection->Execute("INSERT INTO Setting VALUES (0, '单据开关设置', '12-1-CM', '1x', 'Boolean')");
  on = true;
  w.ReadCreditPromptSwitch(12, on);
  EXPECT_FALSE(on);
}

}  // namespace
}  // namespace save_test
