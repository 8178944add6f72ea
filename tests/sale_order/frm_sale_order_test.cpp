/*
 * Drives the sale order window the way a host does, and checks what loading, switching between
 * windows and unloading leave behind. NewBill creates a bill object through
 * NewBillWindowObject(12), reads its hWnd property and maps that handle back to the FrmSaleOrder
 * behind it. The created objects are kept in `objects`, so they stay alive until TearDown releases
 * them. Listed asks the host's window list for the form, and Switch stores one bill switch for the
 * current operator. Several tests hand their answer to the next message box through `responder`
 * before they unload a window.
 */
#include <gtest/gtest.h>

#include "boundary/bill_window_object.h"
#include "controller/fixture.h"
#include "platform/com/dispatch.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "refhost/host_controls.h"
#include "sale_order/frm_sale_order.h"

namespace sale_order_test {
namespace {

using brennick::FrmSaleOrder;

class SaleWindowTest : public controller_test::BillTest {
 protected:
  void TearDown() override {
    // The default window outlives the test: it leaves loaded with nothing to ask.
    if (FrmSaleOrder* w = FrmSaleOrder::DefaultIfCreated()) {
      // Clearing the changed flag first means Unload finds nothing unsaved and shows no box. The
      // controller is checked because a window that already unloaded holds none.
      if (w->Controller()) w->Controller()->blnIsChanged = false;
      ui::Unload(*w);
    }
    objects.clear();
    BillTest::TearDown();
  }
  // A window as NewBillFrom(12) hands it to the host, and the window behind it.
  FrmSaleOrder& NewBill() {
    objects.push_back(brennick::NewBillWindowObject(12));
    // The handle is read as a 4-byte integer, and ui::FromHandle turns it back into the form. The
    // dynamic_cast gives null when the handle belongs to a form of another kind, and EXPECT_NE
    // reports that.
    const auto handle = com::getProperty(objects.back().get(), "hWnd").toI4();
    auto* window = dynamic_cast<FrmSaleOrder*>(ui::FromHandle(handle));
    EXPECT_NE(window, nullptr);
    return *window;
  }
  bool Listed(const ui::Form& w) {
    const auto windows = host->SystemObject().Windows();
    // The match is by address, so only this exact form instance counts.
    return std::find(windows.begin(), windows.end(), &w) != windows.end();
  }
  void Switch(const std::string& kind, const std::string& value) {
    // The key joins the bill type, the operator and the kind: for operator 5 and kind "CA" it is
    // "12-5-CA". The value is stored as text under the type name Boolean.
    connection->Execute(
        "INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting, strTypeName) VALUES (0, '单据开关设置', ?1, "
        "?2, 'Boolean')",
        {"12-" + std::to_string(host->CurrentSession().OperatorID()) + "-" + kind, value});
  }
  std::vector<com::ComPtr<com::IDispatch>> objects;
};

TEST_F(SaleWindowTest, LoadBindsTheControllerAndReadsTheSwitches) {
  // From the assertions below, "CA" turns on CreditAlarm and "CM" drives CreditPrompt. "yes" is
  // stored to show that only a real truth value switches it on.
  Switch("CA", "True");
  Switch("CM", "yes");
  connection->Execute("INSERT INTO AutoAlarmSwitch (lngBillTypeID, lngOperatorID, blnOn) VALUES (12, ?1, 1)",
                      {host->CurrentSession().OperatorID()});
  FrmSaleOrder& w = NewBill();
  ASSERT_NE(w.Controller(), nullptr);
  EXPECT_EQ(w.Controller()->strOrderName, "Sale");
  EXPECT_EQ(w.Controller()->ReceiptTypeID(), 3);
  EXPECT_EQ(w.Controller()->lngReceiptTypeID(), 12);
  EXPECT_TRUE(w.CreditAlarm());
  EXPECT_FALSE(w.CreditPrompt()) << "a value that is no truth value reads as off";
  EXPECT_TRUE(w.AutoAlarm());
  EXPECT_FALSE(w.FastInput());
  EXPECT_FALSE(w.Visible()) << "reading the handle loads the window without showing it";
  EXPECT_EQ(w.Caption(), "物资销售订单");
  EXPECT_EQ(w.lblHead(2).Tag(), "12");
  EXPECT_TRUE(Listed(w));
  EXPECT_TRUE(dynamic_cast<refhost::PriceListControl&>(*w.refPrice()).EnvironmentSet());
  EXPECT_TRUE(host->WaitBoxObject().Shown()) << "the window that shows the bill closes the wait box";
  const auto& record = host->BaseClassObject().Record();
  ASSERT_FALSE(record.billMenuStates.empty());
  EXPECT_EQ(record.billMenuStates.back().receiptType, 12);
  EXPECT_FALSE(record.billMenuStates.back().closed);
  EXPECT_EQ(w.GrdCol.MouseIcon().Handle, 2001);
}

// Each window gets its own controller, and each controller points back at its own form. The grid
// value written to window a shows only in a: "-7" at row 1, column 23 reads back as "-7.00" once
// setGrdAlign has run, while b's grid keeps its single row.
TEST_F(SaleWindowTest, TwoNewBillWindowsHaveIndependentControllers) {
  FrmSaleOrder& a = NewBill();
  FrmSaleOrder& b = NewBill();
  ASSERT_NE(&a, &b);
  ASSERT_NE(a.Controller(), nullptr);
  ASSERT_NE(b.Controller(), nullptr);
  EXPECT_NE(a.Controller(), b.Controller());
  EXPECT_EQ(a.Controller()->Form(), &a);
  EXPECT_EQ(b.Controller()->Form(), &b);
  a.Controller()->setGrdAlign();
  a.GrdCol.Rows(2);
  a.WriteGrd("-7", 1, 23);
  EXPECT_EQ(a.Controller()->strGrdCell(1, 23, true), "-7.00");
  EXPECT_EQ(b.GrdCol.Rows(), 1);
  EXPECT_NE(&a, FrmSaleOrder::DefaultIfCreated());
  EXPECT_TRUE(Listed(a));
  EXPECT_TRUE(Listed(b));
}

TEST_F(SaleWindowTest, AWindowThatUnloadsReleasesItsControllerAndLeavesTheList) {
  FrmSaleOrder& a = NewBill();
  FrmSaleOrder& b = NewBill();
  // objects[0] is the object behind a, so this unload touches a only. Afterwards a holds no
  // controller and getID reads 0, while b keeps its controller and its place in the list.
  com::call(objects[0].get(), "Unload");
  EXPECT_EQ(a.Controller(), nullptr);
  EXPECT_FALSE(a.IsLoaded());
  EXPECT_FALSE(Listed(a));
  EXPECT_NE(b.Controller(), nullptr);
  EXPECT_TRUE(Listed(b));
  EXPECT_EQ(a.getID(), 0);
}

TEST_F(SaleWindowTest, TheDefaultWindowAsksBeforeItLeavesAChangedBill) {
  FrmSaleOrder& w = FrmSaleOrder::Default();
  w.Show();
  w.Controller()->blnIsChanged = true;
  // Cancel makes Unload return false, and the host counts one cancelled unload. The window keeps
  // its controller and stays listed. Answering No on the second try lets the unload finish and
  // release the controller.
  responder->answer(ui::vbCancel);
  EXPECT_FALSE(ui::Unload(w));
  EXPECT_EQ(host->BaseClassObject().Record().cancelUnloads, 1);
  EXPECT_NE(w.Controller(), nullptr);
  EXPECT_TRUE(Listed(w));
  responder->answer(ui::vbNo);
  EXPECT_TRUE(ui::Unload(w));
  EXPECT_EQ(w.Controller(), nullptr);
  EXPECT_FALSE(Listed(w));
}

TEST_F(SaleWindowTest, AutoQuoteSwitchIsKeptInTheUsersSettings) {
  FrmSaleOrder& w = NewBill();
  // With nothing stored the switch reads false. SaveAutoQueryPriceSetting takes its flag by
  // reference and returns 0 on success. It stores "True" under the application title, section and
  // key, and also sets mblnAutoQuerryPrice.
  EXPECT_FALSE(w.ReadAutoQueryPriceSetting());
  bool on = true;
  EXPECT_EQ(w.SaveAutoQueryPriceSetting(on), 0);
  EXPECT_EQ(prefs::GetSetting(ui::App::Title(), "销售订单", "自动报价开关"), "True");
  EXPECT_TRUE(w.ReadAutoQueryPriceSetting());
  EXPECT_TRUE(w.mblnAutoQuerryPrice);
  on = false;
  w.SaveAutoQueryPriceSetting(on);
  EXPECT_FALSE(w.ReadAutoQueryPriceSetting());
}

TEST_F(SaleWindowTest, ActivationHidesTheBomButtonAndFlattensTheNoRightPicture) {
  FrmSaleOrder& w = NewBill();
  ASSERT_TRUE(w.CommandBom);
  w.CommandBom->Visible(true);
  w.picNoRight.Appearance(1);
  // Showing the window activates it, and activation overrides what was set beforehand. CommandBom
  // is hidden again, and picNoRight's Appearance and BorderStyle both come back as 0.
  w.Show();
  EXPECT_FALSE(w.CommandBom->Visible());
  EXPECT_EQ(w.picNoRight.Appearance(), 0);
  EXPECT_EQ(w.picNoRight.BorderStyle(), 0);
}

}  // namespace
}  // namespace sale_order_test
