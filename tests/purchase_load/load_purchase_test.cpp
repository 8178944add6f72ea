// Loading stored purchase orders into the purchase window, on the demo database through the reference
// host: head, every line, and the links of the lines to the documents they came from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/stored_bill_fixture.h"
#include "purchase_order/frm_purchase_order.h"

namespace purchase_load_test {
namespace {

using brennick::FrmPurchaseOrder;
namespace G = brennick::BillGrid;
using Result = FrmPurchaseOrder::LoadResult;

// Fixture for the purchase window that adds a helper to store bills with chosen source links.
class LoadPurchaseTest : public controller_test::StoredBillTest<FrmPurchaseOrder> {
 protected:
  FrmPurchaseOrder& Window(host::Long billID) { return Prepared(billID); }

  // A bill of supplier 4 with one line per entry of `links`: request, inquiry and plan line IDs.
  struct Links {
    // Detail IDs of the request, inquiry and plan lines a stored line came from; 0 means no link.
    host::Long askPurchase, askPrice, plan;
  };
  // Stores head id with prefix CG and serial equal to id, supplier 4, template 2 and the date
  // 2026-03-12 whatever year and period are given. Line IDs are id * 10 + row, so bill 200 gets
  // 2001 to 2003, each holding item 2, unit 1 and quantity 3.
  void StoreBill(host::Long id, const std::vector<Links>& links, int year = 2026, int period = 3, int isVoid = 0,
                 int status = 0) {
    connection->Execute(
        "INSERT INTO PurchaseOrder (lngPurchaseOrderID, lngOrganizationID, intYear, bytPeriod, strReceiptNo, "
        "lngReceiptNo, lngTemplateID, lngCustomerID, strDate, lngOperatorID, lngCurrencyID, blnIsVoid, bytStatus) "
        "VALUES (?1, 1, ?2, ?3, 'CG', ?1, 2, 4, '2026-03-12', 1, 1, ?4, ?5)",
        {id, year, period, isVoid, status});
    host::Long row = 1;
    for (const Links& l : links) {
      connection->Execute(
          "INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, lngItemID, "
          "lngUnitID, dblQuantity, lngAskPurchaseDetailID, lngAskPriceDetailID, lngPurchasePlanDetailID) "
          "VALUES (?1, ?2, ?3, 2, 1, 3, ?4, ?5, ?6)",
          {id * 10 + row, id, row, l.askPurchase, l.askPrice, l.plan});
      ++row;
    }
  }

};

TEST_F(LoadPurchaseTest, DemoBillFillsHeadAndEveryLine) {
  FrmPurchaseOrder& w = Window(1);
  ASSERT_TRUE(w.LoadBill(1));
  EXPECT_EQ(w.LastLoadResult(), Result::Loaded);
  EXPECT_FALSE(w.picNoRight.Visible());
  brennick::clsOrder& order = *w.Controller();
  EXPECT_TRUE(order.blnIsLoadBill);
  // Year 2026 and period 3 are not the opening period; the opening-period test stores year 0 and
  // period 0 to get true.
  EXPECT_FALSE(order.IsStartPeriod);

  // Head.
  EXPECT_EQ(w.lblHead(0).Tag(), "4");
  // Searched with find because the caption may carry more than the supplier's name.
  EXPECT_NE(w.lblField(0).Caption().find("广州家具制造厂"), std::string::npos);
  EXPECT_EQ(w.lblField(2).Caption(), "CG0001");
  EXPECT_EQ(w.lblField(3).Caption(), "2026-03-12");
  EXPECT_EQ(w.lblMemo(1).Caption(), "为销售订单XS0001备货");
  EXPECT_EQ(w.lblMemo(3).Tag(), "1");
  EXPECT_EQ(w.lblMemo(5).Tag(), "0");
  EXPECT_EQ(w.lblMemo(5).Caption(), "未审批");
  EXPECT_EQ(w.cmdButton(10).Caption(), "申请审批(&S)");
  EXPECT_EQ(w.lblField(16).Tag(), "1");
  EXPECT_EQ(w.lblField(17).Tag(), "3");
  EXPECT_EQ(order.getFieldID(4), 2);
  EXPECT_EQ(order.getFieldID(5), 2);
  EXPECT_EQ(order.getFieldID(9), 1);
  EXPECT_EQ(order.getFieldID(12), 1);
  EXPECT_EQ(order.intAccountYear, 2026);
  EXPECT_EQ(order.bytAccountPeriod, 3);
  EXPECT_EQ(w.lblTitle(0).Tag(), "4");
  EXPECT_EQ(w.lblTitle(1).Caption(), "A01 广州市白云区太和镇工业园");
  EXPECT_EQ(w.lblTitle(2).Tag(), "1");
  EXPECT_EQ(w.lblTitle(3).Caption(), "01 北京市海淀区学院路30号 总部仓库");
  // With no supplier rate set, new lines default to 100.00.
  EXPECT_EQ(order.strDiscountRate, "100.00");
  EXPECT_TRUE(w.chkPrint(1).Enabled()) << "an unapproved bill of the maker may be voided";
  EXPECT_TRUE(w.cmdButton(FrmPurchaseOrder::kSourceOrdersButton).Enabled());
  EXPECT_TRUE(w.cmdButton(10).Enabled());

  // Lines.
  ASSERT_EQ(w.GrdCol.Rows(), 3);
  EXPECT_EQ(w.GrdCol.Row(), 1);
  EXPECT_EQ(order.ItemInfo().size(), 3u);
  // Line 1: 24 chairs stored as pieces, bought in boxes of 12, from sale line 1 (taken by purchase).
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colDetailID), "11");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colItem), "A001 办公椅 人体工学款");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colUnit), "箱");
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colQuantity), 2);
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colDoneQuantity), 1) << "12 pieces received";
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colAuxQuantity), 2) << "2 boxes times the group factor 1";
  // Amounts are per box times 2 boxes: 4800 = 2 × 2400, and 5424 = 2 × 2712.
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colPrice), 2400);
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colPriceTax), 2712);
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colCurrAmount), 4800);
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colCurrAmountTax), 5424);
  // The base quantity counts pieces, 2 boxes of 12 giving 24.
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colBaseQuantity), "24");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colStoredQuantity), "24");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colStoredQuantityAux), "24");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colStoredItemID), "1");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colPartnerItemCode), "GZ-1001");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colPartnerItemName), "广州办公椅(12只装)");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colSourceBillNo), "2026-03-10 XS0001");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colSourceDetailID), "1");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colLoadedSourceMark), "1") << "sale line 1 is marked as taken";
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colSourceMark), "1");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colPlanID), "0");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colAskPurchaseNo), " ") << "no request";
  // Line 2: a made-to-order table at 98 percent, from material plan 1, without a source sale line.
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colDetailID), "12");
  EXPECT_DOUBLE_EQ(Number(w, 2, G::colQuantity), 10);
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colAuxQuantity), "") << "no auxiliary unit, nothing counted beside";
  EXPECT_DOUBLE_EQ(Number(w, 2, G::colPrice), 1764);
  // 1764 × 0.98 = 1728.72, the discounted price at 98 percent.
  EXPECT_DOUBLE_EQ(Number(w, 2, G::colDiscPrice), 1728.72);
  EXPECT_DOUBLE_EQ(Number(w, 2, G::colUndiscountedAmount), 18000) << "17640 / 0.98";
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colSourceBillNo), "");
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colSourceDetailID), "0");
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colLoadedSourceMark), "0");
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colPlanID), "1");
  // The list is collected from the purchase-plan detail links of the lines, not from the plan ID
  // column, so it stays empty here.
  EXPECT_EQ(w.PurchasePlanDetailIDs(), "");
  EXPECT_FALSE(order.blnIsChanged);
}

TEST_F(LoadPurchaseTest, LinesShowTheNumbersOfTheDocumentsTheyCameFrom) {
  // Inquiry line 2 carries a plan and a request number of its own.
  connection->Execute(
      "INSERT INTO AskPriceDetail (lngAskPriceDetailID, lngAskPriceID, lngItemID, strPlanNo, strPurchasePlanNo, "
      "strAskPurchaseNo) VALUES (2, 1, 2, 'P-INQ', 'PP-INQ', 'AP-INQ')");
  // Request 2 has a blank prefix and serial 7, which shows as "202603-0007" with no prefix part.
  connection->Execute("INSERT INTO AskPurchase VALUES (2, '2026-03-05', 2026, 3, ' ', 7, 1, 0)");
  connection->Execute("INSERT INTO AskPurchaseDetail VALUES (2, 2, 2, 5, 0)");
  struct Case {
    const char* name;
    Links links;
    std::string planNo, purchasePlanNo, askPurchaseNo, askPriceNo;
  };
  // Shown numbers take the form year and month, dash, prefix, serial. Columns default to "" and
  // the request column to a single space. A missing request or plan leaves those defaults, but a
  // missing inquiry blanks all four columns to a space, even over a request that was found.
  const Case cases[] = {
      {"nothing linked", {0, 0, 0}, "", "", " ", ""},
      {"a request", {1, 0, 0}, "", "", "202603-QG 0001", ""},
      {"a request without a prefix", {2, 0, 0}, "", "", "202603-0007", ""},
      {"a request that is gone", {99, 0, 0}, "", "", " ", ""},
      {"an inquiry", {0, 2, 0}, "P-INQ", "PP-INQ", "AP-INQ", "202602-XJ 0001"},
      {"an inquiry that is gone blanks even a found request", {1, 99, 0}, " ", " ", " ", " "},
      {"an inquiry and a plan", {1, 2, 1}, "MP-2026-03", "202603-JH 0001", "AP-INQ", "202602-XJ 0001"},
      {"a plan that is gone", {0, 0, 99}, "", "", " ", ""},
  };
  // Each case stores its own bill, from ID 100 upward, so no case sees another's line.
  host::Long id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreBill(id, {c.links});
    FrmPurchaseOrder& w = Window(id);
    ASSERT_TRUE(w.LoadBill(id));
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colPlanNo), c.planNo);
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colPurchasePlanNo), c.purchasePlanNo);
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colAskPurchaseNo), c.askPurchaseNo);
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colAskPriceNo), c.askPriceNo);
    // The link IDs are shown as stored, even when the document they point to is gone.
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colAskPurchaseDetailID), std::to_string(c.links.askPurchase));
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colQuoteDetailID), std::to_string(c.links.askPrice));
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colPurchasePlanDetailID), std::to_string(c.links.plan));
    ++id;
  }
}

TEST_F(LoadPurchaseTest, PlanLinesOfTheBillAreCollectedInLineOrder) {
  StoreBill(200, {{0, 0, 12}, {0, 0, 0}, {0, 0, 15}});
  FrmPurchaseOrder& w = Window(200);
  ASSERT_TRUE(w.LoadBill(200));
  // Lines with plan links 12, 0 and 15 give ",12,15": a comma precedes each nonzero link and the
  // zero is skipped.
  EXPECT_EQ(w.PurchasePlanDetailIDs(), ",12,15");
  ASSERT_TRUE(w.LoadBill(1));
  EXPECT_EQ(w.PurchasePlanDetailIDs(), "") << "every load starts the list afresh";
}

TEST_F(LoadPurchaseTest, SuppliersDiscountRateBecomesTheDefaultOfNewLines) {
  connection->Execute("UPDATE Customer SET dblDiscountRate = 95 WHERE lngCustomerID = 4");
  FrmPurchaseOrder& w = Window(1);
  ASSERT_TRUE(w.LoadBill(1));
  // The supplier's rate 95 is shown with two decimals.
  EXPECT_EQ(w.Controller()->strDiscountRate, "95.00");
}

TEST_F(LoadPurchaseTest, OpeningPeriodAndVoidBills) {
  // Year 0 and period 0 make bill 300 an opening-period bill. Bills 301 and 302 are both void,
  // with status 0 and status 1.
  StoreBill(300, {{0, 0, 0}}, 0, 0);
  StoreBill(301, {{0, 0, 0}}, 2026, 3, 1, 0);
  StoreBill(302, {{0, 0, 0}}, 2026, 3, 1, 1);
  FrmPurchaseOrder& opening = Window(300);
  ASSERT_TRUE(opening.LoadBill(300));
  EXPECT_TRUE(opening.Controller()->IsStartPeriod);

  FrmPurchaseOrder& voided = Window(301);
  ASSERT_TRUE(voided.LoadBill(301));
  EXPECT_FALSE(voided.Controller()->IsStartPeriod);
  // The void box shows ticked but cannot be cleared.
  EXPECT_EQ(voided.chkPrint(1).Value(), 1);
  EXPECT_FALSE(voided.chkPrint(1).Enabled());
  for (int i : {6, 7, 10, 14}) EXPECT_FALSE(voided.cmdButton(i).Enabled()) << "button " << i;
  EXPECT_FALSE(voided.cmdButton(13).Enabled()) << "a void bill takes no sale-order lines, whatever its status";

  FrmPurchaseOrder& pending = Window(302);
  ASSERT_TRUE(pending.LoadBill(302));
  // With status 1 the button that takes sale-order lines is off, and the approval button offers
  // cancelling the request.
  EXPECT_FALSE(pending.cmdButton(13).Enabled()) << "status 1";
  EXPECT_EQ(pending.cmdButton(10).Caption(), "取消申请");
}

TEST_F(LoadPurchaseTest, BillOfAnotherOrganizationMayNotBeExecutedOrProposedFrom) {
  connection->Execute("UPDATE PurchaseOrder SET lngOrganizationID = 2 WHERE lngPurchaseOrderID = 1");
  FrmPurchaseOrder& w = Window(1);
  ASSERT_TRUE(w.LoadBill(1));
  EXPECT_FALSE(w.cmdButton(FrmPurchaseOrder::kExecutionButton).Enabled());
  EXPECT_FALSE(w.cmdButton(FrmPurchaseOrder::kProposalButton).Enabled());
  EXPECT_TRUE(w.cmdButton(10).Enabled());
  EXPECT_TRUE(w.cmdButton(FrmPurchaseOrder::kSourceOrdersButton).Enabled()) << "enabled again by status 0";
}

TEST_F(LoadPurchaseTest, OptionsThatDemandASourceBillDisableGenerating) {
  {
    FrmPurchaseOrder& w = Window(1);
    ASSERT_TRUE(w.LoadBill(1));
    EXPECT_TRUE(w.cmdButton(FrmPurchaseOrder::kProposalButton).Enabled());
  }
  // Deleting before inserting leaves exactly one row for the option, set to 'true'.
  connection->Execute("DELETE FROM AccountOption WHERE strSection = '采购订单' AND strName = '必须根据请购单生成'");
  connection->Execute(
      "INSERT INTO AccountOption (strSection, strName, strValue) VALUES ('采购订单', '必须根据请购单生成', 'true')");
  FrmPurchaseOrder& w = Window(1);
  ASSERT_TRUE(w.LoadBill(1));
  EXPECT_FALSE(w.cmdButton(FrmPurchaseOrder::kProposalButton).Enabled());
}

TEST_F(LoadPurchaseTest, MissingBillLeavesTheWindowAsItWas) {
  FrmPurchaseOrder& w = Window(404);
  // Prefilled so the checks show that a missing bill clears the grid line but leaves the head
  // caption as it was.
  w.GrdCol.Rows(2);
  w.GrdCol.TextMatrix(1, G::colDetailID, "77");
  w.lblField(2).Caption("before");
  EXPECT_FALSE(w.LoadBill(404));
  EXPECT_EQ(w.LastLoadResult(), Result::NotFound);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colDetailID), "");
  EXPECT_EQ(w.lblField(2).Caption(), "before");
}

TEST_F(LoadPurchaseTest, OtherMakersBillWithoutViewOthersSetsOnlyMakerAndStatus) {
  // Operator 2 without the view-others right: only maker and status are filled, the number keeps
  // its old caption, and LoadBill returns false.
  LoginAs(2);
  FrmPurchaseOrder& w = Window(1);
  w.lblField(2).Caption("before");
  EXPECT_FALSE(w.LoadBill(1));
  EXPECT_EQ(w.LastLoadResult(), Result::OtherMaker);
  EXPECT_EQ(w.lblMemo(3).Tag(), "1");
  EXPECT_EQ(w.lblMemo(5).Tag(), "0");
  EXPECT_EQ(w.lblField(2).Caption(), "before");
}

TEST_F(LoadPurchaseTest, BillTheOperatorMayNotViewShowsAReducedHead) {
  LoginAs(2);
  FrmPurchaseOrder& w = Window(1);
  // With view-others set the load goes through, but the operator has no view right. Number, date,
  // supplier, warehouse, maker and status stay, while the other field captions are emptied, no
  // line is shown, and only buttons up to index 5 remain enabled.
  w.mblnViewOthers = true;
  EXPECT_TRUE(w.LoadBill(1));
  ASSERT_EQ(w.LastLoadResult(), Result::ReducedHead);
  EXPECT_FALSE(w.mblnHaveViewRight());
  EXPECT_TRUE(w.picNoRight.Visible());
  EXPECT_EQ(w.lblField(2).Caption(), "CG0001");
  EXPECT_EQ(w.lblField(3).Caption(), "2026-03-12");
  EXPECT_EQ(w.lblField(16).Caption(), "") << "every field but number and date is emptied";
  EXPECT_EQ(w.lblField(16).Tag(), "1");
  EXPECT_NE(w.lblHead(1).Caption().find("广州家具制造厂"), std::string::npos);
  EXPECT_EQ(w.lblMemo(3).Tag(), "1");
  EXPECT_EQ(w.lblMemo(5).Caption(), "未审批");
  EXPECT_EQ(w.lblTitle(3).Caption(), "01 北京市海淀区学院路30号 总部仓库");
  EXPECT_TRUE(w.cmdConfirmInfo.Enabled());
  EXPECT_EQ(w.GrdCol.Rows(), w.GrdCol.FixedRows()) << "no line is shown";
  for (int i = w.cmdButton.LBound(); i <= w.cmdButton.UBound(); ++i)
    EXPECT_EQ(w.cmdButton(i).Enabled(), i <= 5) << "button " << i;
  for (int i = w.chkPrint.LBound(); i <= w.chkPrint.UBound(); ++i) EXPECT_FALSE(w.chkPrint(i).Enabled());
}

TEST_F(LoadPurchaseTest, BillWithoutLinesEndsWithOneEmptyRow) {
  // A bill with no lines still ends with one empty row under the header, with the cursor on it.
  StoreBill(400, {});
  FrmPurchaseOrder& w = Window(400);
  ASSERT_TRUE(w.LoadBill(400));
  EXPECT_EQ(w.GrdCol.Rows(), 2);
  EXPECT_EQ(w.GrdCol.Row(), 1);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colItemID), "");
}

TEST_F(LoadPurchaseTest, LineWhoseItemIsGoneFailsTheLoadAndShowsNoHalfBill) {
  // Foreign keys are switched off only to delete item 5, which a line of bill 1 still refers to.
  connection->Execute("PRAGMA foreign_keys = OFF");
  connection->Execute("DELETE FROM Item WHERE lngItemID = 5");
  connection->Execute("PRAGMA foreign_keys = ON");
  FrmPurchaseOrder& w = Window(1);
  EXPECT_FALSE(w.LoadBill(1));
  EXPECT_EQ(w.LastLoadResult(), Result::Failed);
  ASSERT_FALSE(host->BaseClassObject().Record().handledErrors.empty()) << "the host's error service is told";
  EXPECT_NE(host->BaseClassObject().Record().handledErrors.back().find("no longer exists"), std::string::npos);
  // After the failed load the grid is back to one empty row, the window cannot be edited, only
  // buttons up to index 5 remain enabled, and the stored lines are untouched.
  EXPECT_EQ(w.GrdCol.Rows(), 2);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colDetailID), "");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colItemID), "");
  EXPECT_FALSE(w.blnEdit);
  EXPECT_FALSE(w.Controller()->mblnEdit());
  EXPECT_FALSE(w.Controller()->blnMayChange);
  for (int i = w.cmdButton.LBound(); i <= w.cmdButton.UBound(); ++i)
    EXPECT_EQ(w.cmdButton(i).Enabled(), i <= 5) << "button " << i;
  for (int i = w.chkPrint.LBound(); i <= w.chkPrint.UBound(); ++i) EXPECT_FALSE(w.chkPrint(i).Enabled());
  EXPECT_FALSE(w.Controller()->blnIsChanged);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 1"), 2);
}

}  // namespace
}  // namespace purchase_load_test
