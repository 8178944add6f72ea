// Stored bills shown through the interface: what the window holds (head, lines, totals, status, buttons
// and boxes), another maker's bill, a bill the operator may see only in part, a bill deleted meanwhile,
// void and approval states, the financial-audit mode, a changed bill asking once, and the host's
// messages that show the bill again.
#include <gtest/gtest.h>

#include <string>

#include "controller/bill_grid.h"
#include "fixture.h"
#include "platform/gdi/record.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "refhost/system_service.h"

namespace show_test {
namespace {

namespace BillGrid = brennick::BillGrid;

class StoredBillShowTest : public ShowTest {
 protected:
  static bool Drawn(ui::HWND hwnd, const std::string& text) {
    for (const std::string& line : gdi::Record(hwnd))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Total(FrmSaleOrder& w, int column) { return w.lblTotal(column).Caption(); }
};

TEST_F(StoredBillShowTest, ASaleOrderShowsItsHeadLinesTotalsAndStatus) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  brennick::clsOrder& order = *w.Controller();
  EXPECT_FALSE(SaleNothing());
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(order.lngNowID, 1);
  EXPECT_FALSE(order.blnIsChanged);
  EXPECT_TRUE(order.blnRefresh);
  EXPECT_EQ(w.lblField(2).Caption(), "XS0001");
  EXPECT_EQ(w.lblField(3).Caption(), "2026-03-10");
  EXPECT_EQ(w.lblHead(1).Caption(), "C001 北京远航科技有限公司");
  EXPECT_EQ(w.lblField(13).Caption(), "HT2026-001");
  EXPECT_EQ(w.lblMemo(1).Caption(), "首批办公家具");
  EXPECT_EQ(w.lblMemo(5).Caption(), "已审批");
  EXPECT_EQ(w.strNewReceiptNO, "XS0001");

  ASSERT_EQ(w.GrdCol.Rows(), 3);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, BillGrid::colItem), "A001 办公椅 人体工学款");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, BillGrid::colQuantity), "24");
  EXPECT_EQ(w.GrdCol.TextMatrix(2, BillGrid::colCurrAmount), "4,000.00");
  EXPECT_EQ(Total(w, BillGrid::colCurrAmount), "11,200.00");
  // 10 of 24 chairs were delivered: neither line is closed, nor is the bill.
  EXPECT_EQ(w.GrdCol.TextMatrix(1, BillGrid::colClosed), "");
  EXPECT_EQ(w.chkPrint(2).Value(), 0);

  // The maker's approved bill: approval may be taken back, it cannot be voided.
  EXPECT_EQ(w.cmdButton(11).Caption(), "取消审批");
  EXPECT_TRUE(w.cmdButton(11).Enabled());
  EXPECT_FALSE(w.chkPrint(1).Enabled());
  EXPECT_FALSE(w.cmdButton(12).Enabled()) << "not in the financial-audit mode";
  EXPECT_TRUE(w.cmdButton(10).Enabled()) << "an approved bill prints";
  EXPECT_TRUE(w.blnEdit);
}

TEST_F(StoredBillShowTest, AFullyExecutedLineIsMarkedClosedAndSoIsTheBill) {
  // Shown in the window already active, so that no activation reads the stored close marks again.
  ShowSale(1);
  connection->Execute("UPDATE SaleOrderDetail SET dblSendQuantity = dblQuantity WHERE lngSaleOrderID = 2");
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  EXPECT_EQ(w.GrdCol.TextMatrix(1, BillGrid::colClosed), "√");
  EXPECT_EQ(w.chkPrint(2).Value(), 1);
  EXPECT_FALSE(w.Controller()->blnIsChanged) << "ticking the box ran no click handling";
}

TEST_F(StoredBillShowTest, APurchaseOrderShowsWithItsButtonsByState) {
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  EXPECT_FALSE(PurchaseNothing());
  EXPECT_EQ(w.lblField(2).Caption(), "CG0001");
  EXPECT_EQ(w.lblHead(1).Caption(), "V002 广州家具制造厂");
  ASSERT_EQ(w.GrdCol.Rows(), 3);
  EXPECT_EQ(w.cmdButton(10).Caption(), "申请审批(&S)");
  EXPECT_TRUE(w.cmdButton(10).Enabled());
  EXPECT_TRUE(w.cmdButton(FrmPurchaseOrder::kExecutionButton).Enabled());
  EXPECT_TRUE(w.cmdButton(FrmPurchaseOrder::kSourceOrdersButton).Enabled());
  EXPECT_FALSE(w.cmdButton(FrmPurchaseOrder::kFinancialAuditButton).Enabled());
  EXPECT_TRUE(w.chkPrint(1).Enabled()) << "the maker may void an unapproved bill";
}

TEST_F(StoredBillShowTest, AnotherMakersBillWithoutTheViewRightIsRefused) {
  LoginAs(2);  // operator 2 may enter sale orders, not see other makers'
  ShowSale(1);
  EXPECT_TRUE(SaleNothing());
  EXPECT_FALSE(Sale().IsLoaded());
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "您没有“查询销售订单”权限！");
  EXPECT_EQ(responder->boxes()[0].caption, "查询单据");
}

TEST_F(StoredBillShowTest, NeitherRightRefusesAStoredPurchaseOrderInEveryOrganization) {
  LoginAs(2);  // no purchase right at all
  ShowPurchase(1);
  EXPECT_TRUE(PurchaseNothing());
  EXPECT_FALSE(Purchase().IsLoaded());
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "您没有“查询采购订单”权限！");
  EXPECT_EQ(responder->boxes()[0].caption, "显示单据");
}

TEST_F(StoredBillShowTest, ABillSeenOnlyInPartShowsItsReducedHeadUnderTheNoRightPicture) {
  // Operator 2 may view other makers' sale orders, but not those of a department outside its data rights.
  connection->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5002)");
  connection->Execute("UPDATE SaleOrder SET lngDepartmentID = 3 WHERE lngSaleOrderID = 1");
  LoginAs(2);
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  EXPECT_FALSE(SaleNothing());
  EXPECT_TRUE(w.picNoRight.Visible());
  EXPECT_FALSE(w.mblnHaveViewRight());
  EXPECT_EQ(w.lblField(2).Caption(), "XS0001");
  EXPECT_EQ(w.lblField(13).Caption(), "");
  EXPECT_EQ(w.GrdCol.Rows(), w.GrdCol.FixedRows()) << "no line is shown";
  EXPECT_FALSE(w.blnEdit);
  for (int i = w.cmdButton.LBound(); i <= w.cmdButton.UBound(); ++i)
    EXPECT_EQ(w.cmdButton(i).Enabled(), i <= 5) << "button " << i;
  // Activating the window again keeps the approval button closed to a bill not seen in full.
  ui::input::activate(w);
  EXPECT_FALSE(w.cmdButton(11).Enabled());
  EXPECT_EQ(w.cmdButton(11).Caption(), "取消审批");
}

TEST_F(StoredBillShowTest, ABillDeletedMeanwhileUnloadsTheWindowAndSaysSo) {
  ShowSale(1);
  ShowSale(99);
  EXPECT_TRUE(SaleNothing());
  EXPECT_FALSE(Sale().IsLoaded());
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "此单据已被删除！");
  EXPECT_EQ(responder->boxes()[0].caption, "显示单据");
}

TEST_F(StoredBillShowTest, AVoidBillIsReadOnlyAndCarriesTheStamp) {
  connection->Execute("UPDATE SaleOrder SET blnIsVoid = 1 WHERE lngSaleOrderID = 2");
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  EXPECT_FALSE(SaleNothing());
  EXPECT_EQ(w.chkPrint(1).Value(), 1);
  EXPECT_FALSE(w.chkPrint(1).Enabled());
  EXPECT_FALSE(w.blnEdit);
  EXPECT_FALSE(w.Controller()->mblnEdit());
  EXPECT_FALSE(w.cmdButton(6).Enabled()) << "no execution of a void bill";
  EXPECT_TRUE(Drawn(w.GrdCol.hWnd(), "作废")) << "the void stamp";
  // Showing a bill that is not void takes the stamp away.
  ShowSale(1);
  gdi::ClearAllRecords();
  ui::InvalidateRect(w.GrdCol.hWnd(), nullptr, true);
  Pump();
  EXPECT_FALSE(Drawn(w.GrdCol.hWnd(), "作废"));
}

TEST_F(StoredBillShowTest, ApprovalButtonFollowsTheStatusAndTheMaker) {
  struct Case {
    int status;
    const char* caption;
    bool enabled;
    const char* words;
  };
  // Bill 2 was made by operator 2; the demo login views it, and moves none of its flow: only its maker
  // submits it, withdraws it or takes its approval back.
  for (const Case& c : {Case{1, "取消申请", false, "审批中"}, Case{2, "取消审批", false, "已审批"},
                        Case{0, "申请审批(&S)", false, "未审批"}}) {
    connection->Execute("UPDATE SaleOrder SET bytStatus = ?1 WHERE lngSaleOrderID = 2", {c.status});
    ShowSale(2);
    FrmSaleOrder& w = Sale();
    EXPECT_EQ(w.lblMemo(5).Caption(), c.words) << c.status;
    EXPECT_EQ(w.cmdButton(11).Caption(), c.caption) << c.status;
    EXPECT_EQ(w.cmdButton(11).Enabled(), c.enabled) << c.status;
    ui::input::activate(w);
    EXPECT_EQ(w.cmdButton(11).Enabled(), c.enabled) << "after activation, status " << c.status;
    EXPECT_FALSE(w.chkPrint(1).Enabled()) << "only the maker voids";
  }
}

TEST_F(StoredBillShowTest, FinancialAuditModeOpensTheAuditButton) {
  ShowSale(1, ModuleType::FinancialAudit);
  EXPECT_EQ(Sale().ShownModuleType(), ModuleType::FinancialAudit);
  EXPECT_TRUE(Sale().cmdButton(12).Enabled());
  ShowPurchase(1, ModuleType::FinancialAudit);
  EXPECT_TRUE(Purchase().cmdButton(FrmPurchaseOrder::kFinancialAuditButton).Enabled());
  ui::input::activate(Purchase());
  EXPECT_TRUE(Purchase().cmdButton(FrmPurchaseOrder::kFinancialAuditButton).Enabled());
}

TEST_F(StoredBillShowTest, AChangedBillAsksOnceBeforeAnotherIsShown) {
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  // A person ticks the to-print box: the bill is changed.
  ui::input::click(w.chkPrint(0));
  ASSERT_TRUE(w.Controller()->blnIsChanged);
  // Cancel keeps the changed bill.
  responder->answer(ui::vbCancel);
  ShowPurchase(2);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "“CG0001”号采购订单的内容已经被修改，是否需要保存？");
  EXPECT_EQ(responder->boxes()[0].caption, "修改单据");
  EXPECT_EQ(w.Controller()->lngNowID, 1);
  EXPECT_TRUE(w.Controller()->blnIsChanged);
  EXPECT_FALSE(PurchaseNothing());
  // No drops the change and shows the bill asked for again as stored, asking once.
  responder->answer(ui::vbNo);
  ShowPurchase(1);
  ASSERT_EQ(responder->boxes().size(), 2u);
  EXPECT_EQ(w.Controller()->lngNowID, 1);
  EXPECT_FALSE(w.Controller()->blnIsChanged);
  EXPECT_EQ(w.chkPrint(0).Value(), 0) << "the stored value again";
  ShowPurchase(1);
  EXPECT_EQ(responder->boxes().size(), 2u) << "an unchanged bill asks nothing";
}

TEST_F(StoredBillShowTest, TheHostsApprovalMessageShowsTheBillAgainAndItsSaveNoticeRereadsTheNumber) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  auto control = host->SystemObject().MainControlOf(&w);
  ASSERT_TRUE(control);
  connection->Execute("UPDATE SaleOrder SET bytStatus = 1, lngReceiptNo = 7 WHERE lngSaleOrderID = 1");
  control->Post(42);
  w.ResponseMessage();
  EXPECT_EQ(w.lblField(2).Caption(), "XS0007");
  EXPECT_EQ(w.lblMemo(5).Caption(), "已审批") << "the number alone was read again";
  control->Post(71);
  w.ResponseMessage();
  EXPECT_EQ(w.lblMemo(5).Caption(), "审批中");
  EXPECT_EQ(w.cmdButton(11).Caption(), "取消申请");
  EXPECT_TRUE(control->Messages().empty());
  EXPECT_FALSE(SaleNothing());
}

}  // namespace
}  // namespace show_test
