/*
 * Tests the purchase-order window as the host receives it: NewBill asks NewBillWindowObject(1) for
 * a dispatch object, reads its hWnd property and maps that handle back to the FrmPurchaseOrder
 * behind it. The fixture keeps every such object in objects so TearDown can unload each window
 * still loaded, clearing blnIsChanged first so no save question stops the unload, before
 * BillTest::TearDown runs. The shared default window is reached through DefaultIfCreated instead
 * and unloaded the same way. Tests change settings, operator rights or organization rows first and
 * then build a fresh window to see the effect.
 */
#include <gtest/gtest.h>

#include "boundary/bill_window_object.h"
#include "controller/fixture.h"
#include "host/main_window.h"
#include "platform/com/dispatch.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "purchase_order/frm_purchase_order.h"
#include "refhost/host_controls.h"

namespace purchase_order_test {
namespace {

using brennick::FrmPurchaseOrder;
using brennick::ModuleType;

class PurchaseWindowTest : public controller_test::BillTest {
 protected:
  void TearDown() override {
    // The default window outlives the test: it leaves loaded with nothing to ask.
    if (FrmPurchaseOrder* w = FrmPurchaseOrder::DefaultIfCreated()) {
      // Without this a bill left changed by a test would raise the save question, and a cancel
      // answer makes Unload refuse, as TheDefaultWindowAsksBeforeItLeavesAChangedBill shows.
      if (w->Controller()) w->Controller()->blnIsChanged = false;
      ui::Unload(*w);
    }
    // Windows from NewBillFrom stay alive while loaded: unload them while the host is still there.
    for (auto& object : objects)
      if (auto* w = dynamic_cast<FrmPurchaseOrder*>(ui::FromHandle(com::getProperty(object.get(), "hWnd").toI4())))
        if (w->IsLoaded()) {
          // The IsLoaded check skips windows a test already unloaded through the object's own
          // Unload call, as objects[0] in TwoNewBillWindowsHaveIndependentControllers is.
          if (w->Controller()) w->Controller()->blnIsChanged = false;
          ui::Unload(*w);
        }
    // The dispatch objects are released only after their windows are gone and before the base
    // teardown runs.
    objects.clear();
    BillTest::TearDown();
  }
  // A window as NewBillFrom(1) hands it to the host, and the window behind it.
  FrmPurchaseOrder& NewBill() {
    // Each call adds a new object, so windows from earlier calls stay loaded and independent of
    // this one until TearDown.
    objects.push_back(brennick::NewBillWindowObject(1));
    // Reading hWnd is what loads the window; the first test checks it is loaded but not shown.
    const auto handle = com::getProperty(objects.back().get(), "hWnd").toI4();
    // The cast gives null if the handle belongs to a form of another type, and the EXPECT below
    // records that as a failure.
    auto* window = dynamic_cast<FrmPurchaseOrder*>(ui::FromHandle(handle));
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // Compares by address, so it is true only while the host's window list holds this very form;
  // used to check registration at load and removal at unload.
  bool Listed(const ui::Form& w) {
    const auto windows = host->SystemObject().Windows();
    return std::find(windows.begin(), windows.end(), &w) != windows.end();
  }
  // The logged-in operator's ID, which names the per-operator settings section and keys the
  // OperatorRight rows.
  host::Long Operator() const { return host->CurrentSession().OperatorID(); }
  // Every object NewBill made, in creation order, so objects[0] is a test's first window.
  std::vector<com::ComPtr<com::IDispatch>> objects;
};

TEST_F(PurchaseWindowTest, LoadBindsTheControllerAsAPurchaseWindow) {
  FrmPurchaseOrder& w = NewBill();
  ASSERT_NE(w.Controller(), nullptr);
  EXPECT_EQ(w.Controller()->strOrderName, "Purchase");
  EXPECT_EQ(w.Controller()->ReceiptTypeID(), 1);
  EXPECT_EQ(w.Controller()->Form(), &w);
  EXPECT_FALSE(w.Visible()) << "reading the handle loads the window without showing it";
  EXPECT_EQ(w.Caption(), "物资采购订单");
  EXPECT_EQ(w.lblCaption.Caption(), "采购订单");
  EXPECT_EQ(w.lblHead(2).Tag(), "1") << "the default purchase bill type";
  EXPECT_EQ(w.HelpContextID(), 910002);
  // Loading registers the window in the host's list and shows the host's wait box.
  EXPECT_TRUE(Listed(w));
  EXPECT_TRUE(host->WaitBoxObject().Shown());
  // The grid's mouse icon is the picture the host loaded for resource 2001, whose Handle the
  // reference host sets to that ID.
  EXPECT_EQ(w.GrdCol.MouseIcon().Handle, 2001);
  // Load records a menu state for receipt type 1 marked open; unload later records a closed one.
  const auto& record = host->BaseClassObject().Record();
  ASSERT_FALSE(record.billMenuStates.empty());
  EXPECT_EQ(record.billMenuStates.back().receiptType, 1);
  EXPECT_FALSE(record.billMenuStates.back().closed);

  // What the purchase window has and the sale window has not, and the other way round.
  ASSERT_NE(w.recList(), nullptr);
  // The receipt list is the host's reference control, and loading has already handed it its
  // services.
  EXPECT_TRUE(dynamic_cast<refhost::ReceiptListControl&>(*w.recList()).ServicesSet());
  EXPECT_EQ(w.refPrice(), nullptr);
  EXPECT_FALSE(w.CommandBom);
  EXPECT_EQ(w.refInputCount(), 5);
  EXPECT_EQ(w.cmdButton.UBound(), 15);
  EXPECT_EQ(w.cmdButton(FrmPurchaseOrder::kProposalButton).Caption(), "自动生成(&X)");
  EXPECT_EQ(w.cmdButton(FrmPurchaseOrder::kSourceOrdersButton).Caption(), "选择订单(&S)");
  EXPECT_EQ(w.picNoRight.Appearance(), 0) << "flattened at load, before any activation";
  EXPECT_EQ(w.picNoRight.BorderStyle(), 0);
  // With no FastInput setting saved, the switch reads false.
  EXPECT_FALSE(w.FastInput());
}

TEST_F(PurchaseWindowTest, FastInputIsReadFromTheOperatorsOwnPurchaseSection) {
  struct Case {
    std::string section;
    std::string value;
    bool expected;
  };
  // The section is the digit 1 followed by the operator ID, and only the text True turns the
  // switch on: for operator 5 the window reads section 15, so section 16, section 35 or the value
  // yes all leave it off.
  const Case cases[] = {
      {"1" + std::to_string(Operator()), "True", true},
      {"1" + std::to_string(Operator()), "yes", false},
      {"1" + std::to_string(Operator() + 1), "True", false},  // another operator's switch
      {"3" + std::to_string(Operator()), "True", false},      // the sale window's section
  };
  for (const Case& c : cases) {
    // Saved before the window is made, since the fresh NewBill window is the one that reads it.
    prefs::SaveSetting(ui::App::Title(), c.section, "FastInput", c.value);
    FrmPurchaseOrder& w = NewBill();
    EXPECT_EQ(w.FastInput(), c.expected) << c.section << " = " << c.value;
    // Reset to False so the next case and later tests start with the switch off.
    prefs::SaveSetting(ui::App::Title(), c.section, "FastInput", "False");
  }
}

TEST_F(PurchaseWindowTest, TheProposalButtonNeedsTheEditRightInABottomLevelOrganization) {
  struct Case {
    bool editRight;
    bool bottomLevel;
    bool enabled;
  };
  // Only the missing edit right in a bottom-level organization disables the button; in an
  // organization that is not bottom level it stays enabled even without the right.
  const Case cases[] = {{false, true, false}, {false, false, true}, {true, true, true}};
  // The right checked is the one bill type 1 names as its edit right, read from the database
  // rather than fixed.
  const auto editRight = Count("SELECT lngEditRightID FROM BillType WHERE lngBillTypeID = 1");
  ASSERT_GT(editRight, 0);
  for (const Case& c : cases) {
    // Each case starts from an operator holding no rights and grants only the edit right when
    // asked.
    connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = ?1", {Operator()});
    if (c.editRight)
      connection->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (?1, ?2)",
                          {Operator(), editRight});
    connection->Execute("UPDATE Organization SET blnIsDetail = ?1 WHERE lngOrganizationID = ?2",
                        {c.bottomLevel ? 1 : 0, host->CurrentSession().OrganizationID()});
    FrmPurchaseOrder& w = NewBill();
    EXPECT_EQ(w.cmdButton(FrmPurchaseOrder::kProposalButton).Enabled(), c.enabled)
        << "right " << c.editRight << ", bottom level " << c.bottomLevel;
  }
}

TEST_F(PurchaseWindowTest, TwoNewBillWindowsHaveIndependentControllers) {
  FrmPurchaseOrder& a = NewBill();
  FrmPurchaseOrder& b = NewBill();
  ASSERT_NE(&a, &b);
  ASSERT_NE(a.Controller(), nullptr);
  ASSERT_NE(b.Controller(), nullptr);
  EXPECT_NE(a.Controller(), b.Controller());
  EXPECT_EQ(b.Controller()->Form(), &b);
  // Window a gets its alignment and a second row, so row 1 exists to write into, while b keeps its
  // single row.
  a.Controller()->setGrdAlign();
  a.GrdCol.Rows(2);
  // Written through the controller: the window's own WriteGrd marks the bill changed, and a hidden
  // window with a change it cannot save would (rightly) refuse the unload below.
  a.Controller()->WriteGrd("-7", 1, 23, true);
  // The value -7 reads back formatted with two decimals.
  EXPECT_EQ(a.Controller()->strGrdCell(1, 23, true), "-7.00");
  EXPECT_EQ(b.GrdCol.Rows(), 1);
  EXPECT_NE(&a, FrmPurchaseOrder::DefaultIfCreated());
  EXPECT_EQ(a.lngNowBillID(), 0);

  // Unloading through the first object, as the host would, drops a's controller and its list entry
  // while b keeps both.
  com::call(objects[0].get(), "Unload");
  EXPECT_EQ(a.Controller(), nullptr);
  EXPECT_FALSE(Listed(a));
  EXPECT_EQ(a.lngNowBillID(), 0) << "a window without a controller answers 0";
  EXPECT_NE(b.Controller(), nullptr);
  EXPECT_TRUE(Listed(b));
}

TEST_F(PurchaseWindowTest, TheDefaultWindowAsksBeforeItLeavesAChangedBill) {
  // Default creates the shared window and Show loads it, so it has a controller whose changed flag
  // can be set.
  FrmPurchaseOrder& w = FrmPurchaseOrder::Default();
  w.Show();
  w.Controller()->blnIsChanged = true;
  // Cancel at the save question keeps the window: Unload returns false, the host counts one
  // cancelled unload, and controller and list entry stay.
  responder->answer(ui::vbCancel);
  EXPECT_FALSE(ui::Unload(w));
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_NE(responder->boxes()[0].text.find("号采购订单的内容已经被修改，是否需要保存？"), std::string::npos);
  EXPECT_EQ(host->BaseClassObject().Record().cancelUnloads, 1);
  EXPECT_NE(w.Controller(), nullptr);
  EXPECT_TRUE(Listed(w));

  // No leaves without saving, so this Unload goes through and the host records receipt type 1 as
  // closed.
  responder->answer(ui::vbNo);
  EXPECT_TRUE(ui::Unload(w));
  EXPECT_EQ(w.Controller(), nullptr);
  EXPECT_FALSE(Listed(w));
  const auto& states = host->BaseClassObject().Record().billMenuStates;
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back().receiptType, 1);
  EXPECT_TRUE(states.back().closed);
}

TEST_F(PurchaseWindowTest, AutoInquirySwitchIsKeptInTheUsersSettingsAndNamedOnMenuEntry18) {
  FrmPurchaseOrder& w = NewBill();
  // Entry 18 of the main window's mnuListEditMenu array is loaded by hand so its caption can be
  // watched as the switch changes.
  auto* items = host->MainWindow()->FindMenuArray("mnuListEditMenu");
  ASSERT_NE(items, nullptr);
  ui::Menu& entry = items->Load(18);
  EXPECT_FALSE(w.ReadAutoQueryPriceSetting());
  for (bool on : {true, false}) {
    bool setting = on;
    // Saving returns 0, writes True or False under the purchase section, swaps the entry's caption
    // between its two texts, and sets the window's own mblnAutoQuerryPrice.
    EXPECT_EQ(w.SaveAutoQueryPriceSetting(setting), 0);
    EXPECT_EQ(prefs::GetSetting(ui::App::Title(), "采购订单", "自动询价开关"), on ? "True" : "False");
    EXPECT_EQ(entry.Caption(), on ? "关闭自动询价开关(&Q)" : "打开自动询价开关(&Q)");
    EXPECT_EQ(w.ReadAutoQueryPriceSetting(), on);
    EXPECT_EQ(w.mblnAutoQuerryPrice, on);
  }
  // The sale window's key in its own section is never written, so the default none comes back.
  EXPECT_EQ(prefs::GetSetting(ui::App::Title(), "销售订单", "自动报价开关", "none"), "none");
}

TEST_F(PurchaseWindowTest, ActivationFollowsTheModuleTypeAndTheBillsOrganization) {
  FrmPurchaseOrder& w = NewBill();
  FrmPurchaseOrder& other = NewBill();
  const std::string own = std::to_string(host->CurrentSession().OrganizationID());
  // Activating the other window and then w makes w pass through activation again, which is when
  // these buttons are set.
  auto activate = [&] {
    ui::input::activate(other);
    ui::input::activate(w);
  };
  other.Show();
  // lblField(16) carries the bill's organization ID in its Tag, here the login organization's.
  w.lblField(16).Tag(own);
  w.ShowANewBill(0, true, true, ModuleType::FinancialAudit);
  EXPECT_EQ(w.ShownModuleType(), ModuleType::FinancialAudit);
  w.Show();
  activate();
  EXPECT_TRUE(w.cmdButton(FrmPurchaseOrder::kFinancialAuditButton).Enabled());
  EXPECT_TRUE(w.cmdButton(FrmPurchaseOrder::kExecutionButton).Enabled()) << "a bill of the login organization";
  EXPECT_TRUE(w.chkPrint(0).Enabled());

  // Back in Normal mode with a bill of another organization, the login ID plus 7, activation
  // disables the audit, execution, proposal and source-order buttons and all three print boxes.
  w.ShowANewBill(0, true, true, ModuleType::Normal);
  w.lblField(16).Tag(std::to_string(host->CurrentSession().OrganizationID() + 7));
  activate();
  EXPECT_FALSE(w.cmdButton(FrmPurchaseOrder::kFinancialAuditButton).Enabled());
  for (int i : {FrmPurchaseOrder::kExecutionButton, FrmPurchaseOrder::kProposalButton,
                FrmPurchaseOrder::kSourceOrdersButton})
    EXPECT_FALSE(w.cmdButton(i).Enabled()) << i;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(w.chkPrint(i).Enabled()) << i;
  EXPECT_TRUE(w.cmdButton(4).Enabled()) << "saving is not the organization's business here";
}

TEST_F(PurchaseWindowTest, ActivationCaptionsTheApprovalButtonTenByTheStatus) {
  FrmPurchaseOrder& w = NewBill();
  // lblMemo(5) holds the status, here 2, and lblMemo(3) the bill's operator; with these, showing
  // the window captions button 10 for taking back the approval and enables it.
  w.lblMemo(5).Tag("2");
  w.lblMemo(3).Tag(std::to_string(Operator()));  // the operator's bill, whose approval he may take back
  w.Show();
  EXPECT_EQ(w.cmdButton(10).Caption(), "取消审批");
  EXPECT_TRUE(w.cmdButton(10).Enabled());
  EXPECT_EQ(w.cmdButton(11).Caption(), "财务审核(&S)") << "the sale window's approval index is left alone";
}

}  // namespace
}  // namespace purchase_order_test
