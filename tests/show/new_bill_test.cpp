// New bills shown through the interface: the number reserved and given back, the template, the state
// of the buttons and boxes, the module flags, the cases without rights, the financial-audit mode, the
// windows of NewBillFrom, and the sheet painted once the host's message loop runs.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/com/dispatch.h"
#include "platform/gdi/record.h"
#include "platform/ui/window.h"

namespace show_test {
namespace {

class NewBillShowTest : public ShowTest {};

TEST_F(NewBillShowTest, ASaleOrderIsNumberedTemplatedAndPaintedInAShownWindow) {
  NewSale();
  ASSERT_NE(FrmSaleOrder::DefaultIfCreated(), nullptr);
  FrmSaleOrder& w = Sale();
  EXPECT_FALSE(SaleNothing());
  EXPECT_TRUE(w.Visible());
  // XS 1 and 2 of March belong to the stored demo bills.
  EXPECT_EQ(w.lblField(2).Caption(), "XS0003");
  EXPECT_EQ(w.strNewReceiptNO, "XS0003");
  EXPECT_EQ(w.NewReceiptDate, "2026-03-20");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND lngSerial = 3"), 1);
  EXPECT_EQ(w.lblHead(4).Tag(), "1");
  EXPECT_EQ(w.lblHead(5).Caption(), "销售订单标准格式");
  EXPECT_EQ(w.lblMemo(5).Caption(), "未审批");
  EXPECT_EQ(w.GrdCol.Rows(), 2) << "one empty line to start with";
  EXPECT_EQ(w.ShownModuleType(), ModuleType::Normal);

  brennick::clsOrder& order = *w.Controller();
  EXPECT_EQ(order.lngNowID, 0);
  EXPECT_FALSE(order.blnIsChanged);
  EXPECT_TRUE(w.blnEdit);
  EXPECT_TRUE(order.blnRefresh) << "the controller paints in a window the host shows";
  EXPECT_EQ(w.cmdButton(11).Caption(), "申请审批(&S)");
  EXPECT_TRUE(w.cmdButton(11).Enabled());
  EXPECT_FALSE(w.cmdButton(12).Enabled()) << "no financial audit of a new bill";
  EXPECT_FALSE(w.chkPrint(1).Enabled()) << "a new bill cannot be voided";
  EXPECT_TRUE(w.cmdButton(10).Enabled()) << "the demo login may print";
  EXPECT_EQ(w.lblField(1).Caption(), "华光贸易有限公司\r北京市海淀区学院路30号");

  // The sheet's figures are drawn over the window and its grid once the host's loop runs.
  EXPECT_FALSE(gdi::Shapes(w.hWnd()).empty());
  EXPECT_FALSE(gdi::Shapes(w.GrdCol.hWnd()).empty());
}

TEST_F(NewBillShowTest, APurchaseOrderBelongsToTheLoginOrganization) {
  NewPurchase();
  FrmPurchaseOrder& w = Purchase();
  EXPECT_FALSE(PurchaseNothing());
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.lblField(2).Caption(), "CG0002");
  EXPECT_EQ(w.lblField(16).Tag(), "1");
  EXPECT_EQ(w.lblHead(4).Tag(), "2");
  EXPECT_FALSE(w.cmdButton(FrmPurchaseOrder::kFinancialAuditButton).Enabled());
  EXPECT_EQ(w.cmdButton(10).Caption(), "申请审批(&S)");
  EXPECT_TRUE(w.cmdButton(10).Enabled());
  EXPECT_FALSE(w.Controller()->blnIsLoadBill);
}

TEST_F(NewBillShowTest, NumbersReservedAndGivenBackLeaveTheNumberingAsItWas) {
  const std::string before = Numbering();
  NewSale();
  NewPurchase();
  EXPECT_NE(Numbering(), before);
  // A second new bill gives the first one's number back before it reserves its own.
  NewSale();
  EXPECT_EQ(Sale().lblField(2).Caption(), "XS0003");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS'"), 3);
  // GetANewBill empties the bill without a number, and gives the reserved one back.
  ASSERT_EQ(object->FrmSaleOrder_GetANewBill(), com::S_OK);
  EXPECT_EQ(Sale().lblField(2).Caption(), "");
  EXPECT_EQ(Sale().strNewReceiptNO, "");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS'"), 2);
  ASSERT_EQ(object->FrmSaleOrder_GetANewBill(), com::S_OK);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS'"), 2) << "nothing is given back twice";
  ASSERT_EQ(object->Unload_FrmPurchaseOrder(), com::S_OK);
  ASSERT_EQ(object->Unload_FrmSaleOrder(), com::S_OK);
  EXPECT_EQ(Numbering(), before);
}

TEST_F(NewBillShowTest, WithoutAnyRightTheWindowSaysSoAndUnloadsItself) {
  LoginAs(2);  // operator 2 holds no purchase-order right
  NewPurchase();
  EXPECT_TRUE(PurchaseNothing());
  EXPECT_FALSE(Purchase().IsLoaded());
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "本期没有采购订单可供查询！");
  EXPECT_EQ(responder->boxes()[0].caption, "查询单据");
}

TEST_F(NewBillShowTest, WithTheViewRightAloneTheNewestBillOfThePeriodIsShownForViewing) {
  connection->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5102)");
  LoginAs(2);
  NewPurchase();
  FrmPurchaseOrder& w = Purchase();
  EXPECT_FALSE(PurchaseNothing());
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Controller()->lngNowID, 1);
  EXPECT_EQ(w.lblField(2).Caption(), "CG0001");
  EXPECT_FALSE(w.blnEdit);
  EXPECT_TRUE(responder->boxes().empty());
}

TEST_F(NewBillShowTest, FinancialAuditShowsTheStoredBillTheControllerFinds) {
  NewSale(ModuleType::FinancialAudit);
  FrmSaleOrder& w = Sale();
  ASSERT_TRUE(w.IsLoaded());
  EXPECT_EQ(w.ShownModuleType(), ModuleType::FinancialAudit);
  // The host's browse in the audit direction finds the newest sale order of the login period.
  EXPECT_EQ(w.Controller()->lngNowID, 2);
  EXPECT_EQ(w.lblField(2).Caption(), "XS0002");
  EXPECT_FALSE(SaleNothing());
  EXPECT_TRUE(w.cmdButton(12).Enabled()) << "the financial audit button";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND bytState <> 2"), 0)
      << "no number stays reserved for a bill that is not new";
}

TEST_F(NewBillShowTest, AHandleReadFirstNamesTheWindowThatALaterShowShows) {
  com::LONG handle = 0;
  ASSERT_EQ(object->lngFrmSaleOrderHwnd(&handle), com::S_OK);
  EXPECT_FALSE(Sale().Visible());
  NewSale();
  EXPECT_EQ(Sale().HandleIfCreated(), handle);
  EXPECT_TRUE(Sale().Visible());
  com::LONG again = 0;
  ASSERT_EQ(object->lngFrmSaleOrderHwnd(&again), com::S_OK);
  EXPECT_EQ(again, handle);
}

TEST_F(NewBillShowTest, WindowsOfNewBillFromShowBillsOfTheirOwn) {
  ShowSale(1);
  com::ComPtr<com::IDispatch> other, purchase;
  ASSERT_EQ(object->NewBillFrom(12, other.put()), com::S_OK);
  ASSERT_EQ(object->NewBillFrom(1, purchase.put()), com::S_OK);
  com::call(other.get(), "ShowANewBill");
  com::call(purchase.get(), "ShowAOldBill", {1});
  Pump();
  auto* otherWindow = dynamic_cast<FrmSaleOrder*>(ui::FromHandle(com::getProperty(other.get(), "hWnd").toI4()));
  auto* purchaseWindow =
      dynamic_cast<FrmPurchaseOrder*>(ui::FromHandle(com::getProperty(purchase.get(), "hWnd").toI4()));
  ASSERT_NE(otherWindow, nullptr);
  ASSERT_NE(purchaseWindow, nullptr);
  EXPECT_NE(otherWindow, FrmSaleOrder::DefaultIfCreated());
  EXPECT_EQ(otherWindow->lblField(2).Caption(), "XS0003");
  EXPECT_EQ(Sale().lblField(2).Caption(), "XS0001") << "the default window keeps its bill";
  EXPECT_EQ(purchaseWindow->lblField(2).Caption(), "CG0001");
  EXPECT_TRUE(otherWindow->Visible());
  com::call(other.get(), "Unload");
  com::call(purchase.get(), "Unload");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS'"), 2) << "its number went back";
}

}  // namespace
}  // namespace show_test
