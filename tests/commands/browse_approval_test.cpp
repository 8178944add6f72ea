// Moving over the demo bills with the window's buttons and keys; the approval round trip through the
// host's flow; voiding and un-voiding in the window; the financial-audit mode; a browsed bill's head
// against a fresh show of the same bill.
#include <cstdint>
#include <map>
#include <string>

#include "commands/fixture.h"
#include "controller/cls_order.h"
#include "platform/com/dispatch.h"
#include "platform/ui/window.h"

namespace commands_test {
namespace {

TEST_F(CommandsTest, BrowsingGoesThroughTheBillsOfTheTypeInNumberOrder) {
  // Purchase orders: 21 and 22 of February, 1 of March.
  ShowPurchase(22);
  FrmPurchaseOrder& w = Purchase();
  struct Step {
    int button;
    host::Long shown;
  } steps[] = {{0, 1}, {1, 22}, {1, 21}, {1, 21}, {0, 22}};
  for (const Step& s : steps) {
    Click(w.cmdButton(s.button));
    EXPECT_EQ(w.Controller()->lngNowID, s.shown) << "button " << s.button;
  }
  // The host's two further directions (their buttons stand hidden in this layout): the newest and the
  // oldest bill.
  w.ShowBillDirection2();
  EXPECT_EQ(w.Controller()->lngNowID, 1);
  w.ShowBillDirection3();
  EXPECT_EQ(w.Controller()->lngNowID, 21);
  // The keys do what the buttons do.
  in::press(ui::key::PageDown, ui::CtrlMask);
  Pump();
  EXPECT_EQ(w.Controller()->lngNowID, 22);
  in::press(ui::key::PageUp, ui::CtrlMask);
  Pump();
  EXPECT_EQ(w.Controller()->lngNowID, 21);
  // Past the last bill a new one is shown.
  ShowPurchase(1);
  Click(w.cmdButton(0));
  EXPECT_EQ(w.Controller()->lngNowID, 0);
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(w.lblField(2).Caption().empty()) << "a new number";
}

// Every caption of the bill's head, memo and titles, by control.
std::map<std::string, std::string> HeadCaptions(BillWindow& w) {
  std::map<std::string, std::string> out;
  const auto take = [&](const auto& array) {
    for (int i : array.Indices()) out[array.Name() + "(" + std::to_string(i) + ")"] = array(i).Caption();
  };
  take(w.lblHead);
  take(w.lblField);
  take(w.lblFieldCaption);
  take(w.lblTitle);
  take(w.lblMemo);
  return out;
}

TEST_F(CommandsTest, ABillReachedByBrowsingShowsWhatAFreshShowOfItShows) {
  // XS0001 names a project, a customer and an employee; XS0002 no project, and in some cases its own
  // customer or employee is gone from the lists.
  const struct {
    const char* name;
    const char* gone;
  } cases[] = {
      {"as stored", ""},
      {"its customer row gone", "DELETE FROM Customer WHERE lngCustomerID = 2"},
      {"its employee row gone too", "DELETE FROM Employee WHERE lngEmployeeID = 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (*c.gone) {
      connection->Execute("PRAGMA foreign_keys = OFF");
      connection->Execute(c.gone);
      connection->Execute("PRAGMA foreign_keys = ON");
    }
    com::ComPtr<com::IDispatch> fresh;
    ASSERT_EQ(object->NewBillFrom(12, fresh.put()), com::S_OK);
    com::call(fresh.get(), "ShowAOldBill", {com::Variant(std::int32_t{2})});
    Pump();
    auto* shown = dynamic_cast<BillWindow*>(ui::FromHandle(com::getProperty(fresh.get(), "hWnd").toI4()));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->Controller()->lngNowID, 2);
    const std::map<std::string, std::string> expected = HeadCaptions(*shown);
    com::call(fresh.get(), "Unload");
    Pump();

    ShowSale(1);
    FrmSaleOrder& w = Sale();
    ASSERT_EQ(w.lblField(6).Caption(), "P01 华东市场推广");
    in::press(ui::key::PageDown, ui::CtrlMask);
    Pump();
    ASSERT_EQ(w.Controller()->lngNowID, 2);
    const std::map<std::string, std::string> browsed = HeadCaptions(w);
    for (const auto& [control, caption] : expected) {
      const auto it = browsed.find(control);
      EXPECT_EQ(it == browsed.end() ? "(no such control)" : it->second, caption) << control;
    }
  }
}

TEST_F(CommandsTest, BrowsingAsksAboutAChangedBillFirst) {
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  Click(w.chkPrint(0));  // the to-print box changes the bill
  ASSERT_TRUE(w.Controller()->blnIsChanged);
  responder->answer(ui::vbCancel);
  Click(w.cmdButton(1));
  EXPECT_EQ(w.Controller()->lngNowID, 1) << "cancel stays";
  ASSERT_FALSE(responder->boxes().empty());
  EXPECT_EQ(responder->boxes().back().style, 8227);
  responder->answer(ui::vbNo);
  Click(w.cmdButton(1));
  EXPECT_EQ(w.Controller()->lngNowID, 22) << "no drops the change";
  EXPECT_EQ(Count("SELECT blnIsPrint FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 0);
}

TEST_F(CommandsTest, FinancialAuditKeepsItsModeOnPreviousAndShowsNoNewBill) {
  ShowSale(2, ModuleType::FinancialAudit);
  FrmSaleOrder& w = Sale();
  EXPECT_TRUE(w.cmdButton(12).Enabled()) << "the audit button in the audit mode";
  Click(w.cmdButton(1));
  EXPECT_EQ(w.Controller()->lngNowID, 1);
  EXPECT_EQ(w.ShownModuleType(), ModuleType::FinancialAudit);
  Click(w.cmdButton(0));
  Click(w.cmdButton(0));
  EXPECT_EQ(w.Controller()->lngNowID, 2) << "no new bill past the last in the audit mode";
  w.ShowBillDirection3();
  EXPECT_EQ(w.ShownModuleType(), ModuleType::Normal) << "the host's further directions show normally";
  EXPECT_FALSE(w.cmdButton(12).Enabled());
}

TEST_F(CommandsTest, ApprovalRoundTripThroughTheHostsFlow) {
  ShowSale(2);  // shown first, so that the window's boxes answer their events
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  const int button = w.Policy().approvalButton;
  Click(w.cmdButton(button));
  EXPECT_EQ(Count("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 1);
  EXPECT_EQ(w.lblMemo(5).Tag(), "1");
  EXPECT_EQ(w.lblMemo(5).Caption(), "审批中");
  EXPECT_EQ(w.cmdButton(button).Caption(), "取消申请");
  EXPECT_EQ(w.LoadedStatus(), 1);

  // The host's approver approves; the window learns it from the host's message when it is active
  // again: the person turns to the sale window and back, and the host tells the window so.
  ASSERT_TRUE(host->FlowObject().Approve(1, 1));
  struct : host::MainControlEvents {
    int told = 0;
    void ChildActive() override { ++told; }
  } hostSays;
  auto control = host->SystemObject().MainControlOf(&w);
  ASSERT_TRUE(control);
  control->Advise(&hostSays);
  in::activate(Sale());
  in::activate(w);
  Pump();
  control->Unadvise(&hostSays);
  EXPECT_EQ(hostSays.told, 1);
  EXPECT_EQ(w.lblMemo(5).Tag(), "2");
  EXPECT_EQ(w.cmdButton(button).Caption(), "取消审批");

  Click(w.cmdButton(button));
  EXPECT_EQ(Count("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 0);
  EXPECT_EQ(w.cmdButton(button).Caption(), "申请审批(&S)");
  EXPECT_TRUE(w.cmdButton(button).Enabled());
  EXPECT_EQ(Rows("SELECT strAction FROM ApprovalFlowLog ORDER BY lngLogID"), "submit\napprove\ncancel\n");

  // The flow information of the stored bill.
  Click(w.cmdConfirmInfo);
  ASSERT_FALSE(host->FlowObject().Shown().empty());
  EXPECT_EQ(host->FlowObject().Shown().back(), (std::pair<host::Long, host::Long>{1, 1}));
}

TEST_F(CommandsTest, WithdrawingIsRefusedForBillsOthersWorkOn) {
  // Sale order 1 is approved; an acceptance document uses its first line.
  connection->Execute("INSERT INTO PhysicAccept VALUES (1, '2026-03-16', 0)");
  connection->Execute("INSERT INTO PhysicAcceptDetail VALUES (1, 1, 1, 13, 5)");
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  Click(w.cmdButton(11));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"取消审批: 本张销售订单单据已生成了到货通知单，不能取消审批！"}));
  connection->Execute("DELETE FROM PhysicAcceptDetail");
  connection->Execute("UPDATE PurchasePlanDetail SET lngSaleOrderDetailID = 1");
  Click(w.cmdButton(11));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"取消审批: 本张销售订单部分明细已被采购计划单选择，不能取消审批！"}));
  EXPECT_EQ(Count("SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = 1"), 2);
}

TEST_F(CommandsTest, VoidingAndUnvoidingInTheWindow) {
  host->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, 1, 1, 0);
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  ASSERT_EQ(w.lblMemo(5).Tag(), "1");
  // An executed bill asks with Yes the default; No leaves the bill as it was.
  responder->answer(ui::vbNo);
  Click(w.chkPrint(1));
  ASSERT_FALSE(responder->boxes().empty());
  EXPECT_EQ(responder->boxes().back().text, "本张采购订单已经执行，您确实要作废吗？");
  EXPECT_EQ(responder->boxes().back().style, 8228);
  EXPECT_EQ(w.chkPrint(1).Value(), 0);
  EXPECT_TRUE(w.blnEdit);

  responder->answer(ui::vbYes);
  Click(w.chkPrint(1));
  EXPECT_EQ(w.chkPrint(1).Value(), 1);
  EXPECT_FALSE(w.blnEdit);
  EXPECT_FALSE(w.Controller()->mblnEdit());
  for (int b : {6, 7, 10, 13}) EXPECT_FALSE(w.cmdButton(b).Enabled()) << b;
  EXPECT_FALSE(w.chkPrint(2).Enabled());
  // The void and the flow's withdrawal reach the database together, when the bill is saved.
  EXPECT_EQ(w.lblMemo(5).Tag(), "1");
  EXPECT_EQ(Count("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 1);
  EXPECT_EQ(Count("SELECT blnIsVoid FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 0);

  // Un-voiding before saving gives editing back to the maker; the bill is still in approval.
  Click(w.chkPrint(1));
  EXPECT_EQ(w.chkPrint(1).Value(), 0);
  EXPECT_TRUE(w.blnEdit);
  for (int b : {6, 10}) EXPECT_TRUE(w.cmdButton(b).Enabled()) << b;
  EXPECT_TRUE(w.chkPrint(2).Enabled());

  // Voided and saved: out of the flow, the caption keeping its old text.
  responder->answer(ui::vbYes);
  Click(w.chkPrint(1));
  ASSERT_TRUE(w.SaveBill());
  EXPECT_EQ(Count("SELECT blnIsVoid FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 1);
  EXPECT_EQ(Count("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 0);
  EXPECT_EQ(host->FlowObject().StatusOf(1, 1), 0);
  EXPECT_EQ(w.lblMemo(5).Tag(), "0") << "out of the flow";
  EXPECT_EQ(w.lblMemo(5).Caption(), "审批中");
}

// A void is stored with the save, and so are its write-backs; its lines stay on the items' on-order
// quantity until the bill is deleted, which gives them back once.
TEST_F(CommandsTest, AVoidSavedIsStoredWithItsWriteBacksAndDeletedWithQuantitiesExact) {
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  const double poItem1 = Number("SELECT dblPOQuantity FROM Item WHERE lngItemID = 1");
  responder->answer(ui::vbYes);
  Click(w.chkPrint(1));
  ASSERT_EQ(w.chkPrint(1).Value(), 1);
  // The host's save command: Ctrl+Enter.
  in::press(ui::key::Return, ui::CtrlMask);
  Pump();
  EXPECT_EQ(Count("SELECT blnIsVoid FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 1);
  EXPECT_EQ(Rows("SELECT dblReceiveQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 1"), "0\n0\n");
  EXPECT_EQ(Rows("SELECT lngOrderDetailID FROM ItemActivityDetail WHERE lngActivityDetailID = 2"), "0\n");
  EXPECT_EQ(Number("SELECT dblPOQuantity FROM Item WHERE lngItemID = 1"), poItem1);
  ShowPurchase(1);
  responder->answer(ui::vbYes);
  BillMenu(Purchase(), "删除单据(&D)");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 0);
  EXPECT_EQ(Number("SELECT dblPOQuantity FROM Item WHERE lngItemID = 1"), poItem1 - 24);
}

}  // namespace
}  // namespace commands_test
