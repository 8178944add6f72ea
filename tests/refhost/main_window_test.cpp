// The host's main window: its menus by name, the pop-ups whose choices reach the active bill window,
// what the library asks it to show, the active child window, the utility object and the owner window.
#include "fixture.h"
#include "host/objects.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/responder.h"

namespace {

using refhost::HostCall;
using refhost_test::HostTest;
using refhost_test::Journal;

// Each test gets a fresh test responder and the host's main window. Dialogs, pop-up choices and
// message boxes are answered from what the test queued on the responder, and the responder logs
// what was shown.
class MainWindowTest : public HostTest {
 protected:
  // The base setup runs first so that `host` exists before the main window is fetched. The
  // responder is installed before any call that could show something.
  void SetUp() override {
    HostTest::SetUp();
    responder = &ui::TestResponder::install();
    main = host->MainWindow();
  }
  // The streamed `errors().front()` is evaluated only when the expectation fails, that is, only
  // when the list is non-empty.
  void TearDown() override { EXPECT_TRUE(responder->errors().empty()) << responder->errors().front(); }

  // A bill window as the library makes one: listed with the host, its commands journalled.
  com::ComPtr<host::MainControl> List(ui::Form& form, Journal& journal) {
    // Listing the form with the host makes it a bill window the main window can route to. Advising
    // the journal records each command raised on it as a string in `journal.seen`. Tests that keep
    // the control unadvise the journal before it goes out of scope.
    auto control = host->System()->WindowList()->Add(&form);
    control->Advise(&journal);
    return control;
  }
  // These are the calls the main window object logged for the library, as name and detail pairs.
  const refhost::HostCalls& Calls() const { return host->MainWindowObject().Calls(); }

  ui::TestResponder* responder = nullptr;
  com::ComPtr<host::HostMainWindow> main;
};

// Each name must resolve to a menu that reports the same name and has a caption. That includes the
// separator `mnuEditBar2`.
TEST_F(MainWindowTest, EveryMenuTheLibraryNamesIsThereWithStatesThatStick) {
  for (const char* name :
       {"mnuFilePrint", "mnuFilePrintSetup", "mnuFilePrintReceipt", "mnuEditNew", "mnuEditDel", "mnuEditInsLine",
        "mnuEditDelLine", "mnuEditPaste", "mnuEditShowList", "mnuEditFilter", "mnuEditQuery", "mnuEditEdit",
        "mnuEditUse", "mnuEditColumn", "mnuEditBar2", "mnulistedit", "mnuListActivity"}) {
    ui::Menu* menu = main->FindMenu(name);
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(menu->Name(), name);
    EXPECT_FALSE(menu->Caption().empty()) << name;
  }
  EXPECT_TRUE(main->FindMenu("mnuEditBar2")->IsSeparator());
  EXPECT_EQ(main->FindMenu("mnuEditInsLine")->Caption(), "插入分录(&I)");

  // A state set through one lookup is what the next lookup sees: the menus are the window's own.
  ui::Menu* del = main->FindMenu("mnuEditDel");
  del->Enabled(false);
  del->Caption("删除(&D)");
  EXPECT_FALSE(main->FindMenu("mnuEditDel")->Enabled());
  EXPECT_EQ(main->FindMenu("mnuEditDel")->Caption(), "删除(&D)");
  // `mnuEdit` is not in the list above, but it is still found by name as the parent of the edit
  // items.
  EXPECT_EQ(main->FindMenu("mnuEditDel")->Parent(), main->FindMenu("mnuEdit"));
}

// For both pop-ups, the array holds only index 0 at first. The item is found both by the pair
// (array, 0) and by the text "array(0)".
TEST_F(MainWindowTest, PopUpItemArraysStartWithItemZeroAndGrowAndShrink) {
  for (const auto& [array, popup] : {std::pair{"mnuListEditMenu", "mnulistedit"},
                                     std::pair{"mnuListActivityMenu", "mnuListActivity"}}) {
    auto* items = main->FindMenuArray(array);
    ASSERT_NE(items, nullptr) << array;
    EXPECT_EQ(items->Indices(), std::vector<int>{0});
    ui::Menu* zero = main->FindMenu(array, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(main->FindMenu(std::string(array) + "(0)"), zero);
    EXPECT_EQ(zero->Parent(), main->FindMenu(popup));
    EXPECT_EQ(main->FindMenu(array, 1), nullptr);

    // Loading indices 1 to 3 adds three items under the pop-up, so it holds four, counting item 0.
    for (int i = 1; i <= 3; ++i) items->Load(i);
    EXPECT_EQ(main->FindMenu(array, 3), &(*items)(3));
    EXPECT_EQ(main->FindMenu(popup)->Items().size(), 4u);
    // Unloading in descending order leaves only item 0, which cannot itself be unloaded.
    for (int i = 3; i >= 1; --i) items->Unload(i);
    EXPECT_EQ(main->FindMenu(std::string(array) + "(3)"), nullptr);
    EXPECT_THROW(items->Unload(0), ui::Error) << "item 0 is part of the window";
  }
}

TEST_F(MainWindowTest, NamesThatAreNoMenuFindNothing) {
  struct Case {
    const char* name;
    int index;
  };
  // The index comes either inside the name or as the second argument, never both. An array name
  // needs an index, and a plain menu takes none. Indices that are malformed or negative find
  // nothing.
  for (const Case& c : {Case{"mnuNothing", -1}, Case{"mnuListEditMenu", -1}, Case{"mnuListEditMenu(x)", -1},
                        Case{"mnuListEditMenu()", -1}, Case{"mnuListEditMenu(-1)", -1}, Case{"(3)", -1},
                        Case{"mnuListEditMenu(0)", 0}, Case{"mnuEditNew", 0}, Case{"", -1}}) {
    EXPECT_EQ(main->FindMenu(c.name, c.index), nullptr) << c.name << " " << c.index;
  }
  // `FindMenuArray` answers only to a bare array name.
  EXPECT_EQ(main->FindMenuArray("mnuEditNew"), nullptr);
  EXPECT_EQ(main->FindMenuArray("mnuListEditMenu(0)"), nullptr);
}

// The sale window is shown last, so it is the active bill window. Only its journal should hear the
// choices.
TEST_F(MainWindowTest, AChoiceInAPopUpReachesTheActiveBillWindowAsItsMenuEvent) {
  ui::Form sale("FrmSaleOrder"), purchase("FrmPurchaseOrder");
  Journal saleJournal, purchaseJournal;
  auto saleControl = List(sale, saleJournal);
  auto purchaseControl = List(purchase, purchaseJournal);
  purchase.Show();
  sale.Show();

  // The bill menu as a window builds it: item 0 a copy of the host's new-bill item, then its own.
  auto& items = *main->FindMenuArray("mnuListEditMenu");
  for (int i = 1; i <= 3; ++i) items.Load(i);
  items(2).Caption("-");
  items(3).Caption("复制单据(&C)");
  responder->choose("复制单据(&C)");
  main->Form()->PopupMenu(*main->FindMenu("mnulistedit"));
  // Item 1 was given no caption of its own, yet it shows item 0's caption, so a loaded item starts
  // with item 0's caption.
  ASSERT_EQ(responder->popups().size(), 1u);
  EXPECT_EQ(responder->popups()[0].form, "frmMain");
  EXPECT_EQ(responder->popups()[0].items,
            (std::vector<std::string>{"新增单据(&N)", "新增单据(&N)", "-", "复制单据(&C)"}));

  // The line menu popped up over the bill window itself, as the window does.
  responder->choose("mnuListActivityMenu(0)");
  sale.PopupMenu(*main->FindMenu("mnuListActivity"));
  // Left without a choice: nothing.
  sale.PopupMenu(*main->FindMenu("mnulistedit"));

  // The event carries the array index of the item chosen. The pop-up left without a choice adds
  // nothing, and the inactive purchase window hears nothing.
  EXPECT_EQ(saleJournal.seen, (std::vector<std::string>{"ListEditMenu 3", "ListActivityMenu 0"}));
  EXPECT_TRUE(purchaseJournal.seen.empty());
  saleControl->Unadvise(&saleJournal);
  purchaseControl->Unadvise(&purchaseJournal);
}

TEST_F(MainWindowTest, TheHostsOwnMenuItemsRaiseTheirCommandsOnTheActiveWindow) {
  ui::Form sale("FrmSaleOrder");
  Journal journal;
  auto control = List(sale, journal);

  // No active child: a choice goes nowhere.
  EXPECT_TRUE(main->FindMenu("mnuEditNew")->Choose());
  sale.Show();
  for (const char* name : {"mnuEditNew", "mnuEditDel", "mnuEditInsLine", "mnuEditQuery", "mnuFilePrint",
                           "mnuFileReceiptList", "mnuEditPaste", "mnuFilePrintSetup"})
    main->FindMenu(name)->Choose();
  main->FindMenu("mnuEditDel")->Enabled(false);
  EXPECT_FALSE(main->FindMenu("mnuEditDel")->Choose()) << "a disabled item is not chosen";
  // Eight items were chosen but six commands arrived. `mnuEditQuery` arrives as "EditSearch" and
  // `mnuFileReceiptList` as "ReceiptList", while paste and print setup raise nothing on the
  // window. The disabled delete adds nothing either.
  EXPECT_EQ(journal.seen, (std::vector<std::string>{"EditNew", "EditDel", "EditInsLine", "EditSearch", "FilePrint",
                                                    "ReceiptList"}));
  control->Unadvise(&journal);
}

TEST_F(MainWindowTest, ActiveFormFollowsTheActiveBillWindow) {
  Journal journal;
  EXPECT_EQ(main->ActiveForm(), nullptr);
  {
    // The dialog is never listed with the host, so it cannot become the active child.
    ui::Form a("FrmSaleOrder"), b("FrmPurchaseOrder"), dialog("frmPSOderInfo");
    List(a, journal);
    List(b, journal);
    a.Show();
    EXPECT_EQ(main->ActiveForm(), &a);
    b.Show();
    EXPECT_EQ(main->ActiveForm(), &b);
    a.SetFocus();
    EXPECT_EQ(main->ActiveForm(), &a);

    // While a dialog is active, the bill window that last told the host it was active stays the child.
    host->System()->SetActiveWindow(std::to_string(a.hWnd()));
    dialog.Show();
    EXPECT_EQ(main->ActiveForm(), &a);

    ui::Unload(dialog);
    ui::Unload(a);
    EXPECT_EQ(main->ActiveForm(), &b) << "the platform activates the window left";
    // A window taken off the list and hidden leaves no active child.
    host->System()->WindowList()->Remove(&b);
    b.Hide();
    EXPECT_EQ(main->ActiveForm(), nullptr);
  }
  // The forms were destroyed at the end of the block. `ActiveForm` must not hand back a window
  // that no longer exists.
  EXPECT_EQ(main->ActiveForm(), nullptr) << "windows that are gone are no child";
}

TEST_F(MainWindowTest, BillListsRelatedListsAndDocumentsAreRecordedAndShown) {
  ui::Form sale("FrmSaleOrder");
  Journal journal;
  List(sale, journal);
  sale.Show();

  // The filter reply is used only by the call that asks for a filter. That is why four calls show
  // five dialogs: the filter, two bill lists, the relation list and the bill.
  responder->reply("BillFilter", "未审批");
  main->CallBillList(12, true);
  main->CallBillList(1);
  main->ShowRelationList();
  main->ShowBill(11, 5, 7);
  EXPECT_EQ(Calls(), (refhost::HostCalls{{"CallBillList", "receiptType=12 filter=True"},
                                         {"CallBillList", "receiptType=1 filter=False"},
                                         {"ShowRelationList", "window=FrmSaleOrder"},
                                         {"ShowBill", "receiptType=11 activity=5 module=7"}}));
  ASSERT_EQ(responder->dialogs().size(), 5u);
  EXPECT_EQ(responder->dialogs()[0].kind, "BillFilter");
  EXPECT_EQ(responder->dialogs()[1].kind, "BillList");
  // The filter chose the bills not approved: sale order 1 is approved, 2 is not.
  EXPECT_EQ(responder->dialogs()[1].detail,
            "receiptType=12 filter=True\n2 202603-XS0002 2026-03-18 上海明达商贸有限公司 1,582.00 未审批");
  // Without a filter, every purchase order is listed in date order, so IDs 21 and 22 from February
  // come before 1. Amounts are shown with thousands separators and two decimals.
  EXPECT_EQ(responder->dialogs()[2].detail,
            "receiptType=1 filter=False\n21 202602-CG0001 2026-02-26 天津钢铁供应公司 14,012.00 未审批\n22 "
            "202602-CG0002 2026-02-27 广州家具制造厂 4,149.36 未审批\n1 202603-CG0001 2026-03-12 广州家具制造厂 25,357.20 "
            "未审批");
  EXPECT_EQ(responder->dialogs()[3].kind, "RelationList");
  EXPECT_EQ(responder->dialogs()[4].kind, "Bill");

  // What names no list or no document is refused, and nothing is recorded or shown.
  EXPECT_THROW(main->CallBillList(3), host::Error);
  EXPECT_THROW(main->ShowBill(11, 0, 7), host::Error);
  EXPECT_THROW(main->ShowBill(0, 5, 6), host::Error);
  EXPECT_EQ(Calls().size(), 4u);
  EXPECT_EQ(responder->dialogs().size(), 5u);
}

TEST_F(MainWindowTest, TheDiscountDetailDialogConfirmsOrCancels) {
  ui::Form sale("FrmSaleOrder");
  ui::Form* form = &sale;
  host::DiscountRows rows{2, 5};
  bool byMouse = true;
  // Only one reply is queued. The first call takes it and confirms, and the second finds none and
  // counts as cancelled.
  responder->reply("CalcDiscDetail", "");
  EXPECT_TRUE(main->frmCalcDiscDetailShowMe(form, rows, byMouse));
  byMouse = false;
  EXPECT_FALSE(main->frmCalcDiscDetailShowMe(form, rows, byMouse)) << "nothing queued: cancelled";
  // Neither call changes the window or the rows it was passed.
  EXPECT_EQ(form, &sale);
  EXPECT_EQ(rows, (host::DiscountRows{2, 5}));
  ASSERT_EQ(responder->dialogs().size(), 2u);
  EXPECT_EQ(responder->dialogs()[0].detail, "window=FrmSaleOrder rows=2,5 mouse=True");

  ui::Form* none = nullptr;
  // A null window is refused before the call is recorded. The two earlier calls are the only ones
  // logged, and both showed a dialog, even the cancelled one.
  EXPECT_THROW(main->frmCalcDiscDetailShowMe(none, rows, byMouse), host::Error);
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(MainWindowTest, TheToolbarFollowsTheMenusWhenRefreshed) {
  auto& window = host->MainWindowObject();
  main->FindMenu("mnuEditNew")->Enabled(false);
  // `enabledOf` finds the toolbar button bound to a menu. If no button is bound, it fails the test
  // rather than guessing.
  auto enabledOf = [&](const std::string& menu) {
    for (const auto& b : window.ToolBar())
      if (b.menu == menu) return b.enabled;
    ADD_FAILURE() << "no button for " << menu;
    return false;
  };
  EXPECT_TRUE(enabledOf("mnuEditNew")) << "not refreshed yet";
  // The buttons copy the menu states only when `SetToolBar` is called, and each call counts as one
  // refresh.
  main->SetToolBar(true);
  EXPECT_FALSE(enabledOf("mnuEditNew"));
  EXPECT_TRUE(enabledOf("mnuFilePrint"));
  main->FindMenu("mnuEditNew")->Enabled(true);
  main->SetToolBar(true);
  EXPECT_TRUE(enabledOf("mnuEditNew"));
  EXPECT_EQ(window.ToolBarRefreshes(), 2);
}

TEST_F(MainWindowTest, TheUtilityObjectLinksPartnersAndLoadsPictures) {
  auto dll = main->mclsDllInterface();
  ASSERT_TRUE(dll);
  // Each request returns the same utility object.
  EXPECT_EQ(dll.get(), main->mclsDllInterface().get()) << "one utility object";

  dll->CallCustomerBIM(77, 3);
  // The call with partner 0 is logged but opens no dialog, so only two dialogs appear below.
  dll->CallCustomerBIM(77, 0);  // no partner yet: nobody to link to
  dll->ShowBOMList();
  // Picture kind 0 yields `Type` 1 and kind 2 yields `Type` 4, with the resource number kept as
  // the handle. Number 0, kind 3 and kind -1 throw and are not logged.
  const ui::Picture noRight = dll->loadPictureRes(11517, 0);
  EXPECT_EQ(noRight.Handle, 11517);
  EXPECT_EQ(noRight.Type, 1);
  EXPECT_EQ(dll->loadPictureRes(2001, 2).Type, 4);
  for (auto [id, kind] : {std::pair{0, 0}, std::pair{11517, 3}, std::pair{11517, -1}})
    EXPECT_THROW(dll->loadPictureRes(id, kind), host::Error) << id << " " << kind;

  EXPECT_EQ(Calls(), (refhost::HostCalls{{"CallCustomerBIM", "hwnd=77 partner=3"},
                                         {"CallCustomerBIM", "hwnd=77 partner=0"},
                                         {"ShowBOMList", ""},
                                         {"loadPictureRes", "picture=11517 kind=0"},
                                         {"loadPictureRes", "picture=2001 kind=2"}}));
  ASSERT_EQ(responder->dialogs().size(), 2u);
  EXPECT_EQ(responder->dialogs()[0].kind, "CustomerBIM");
  EXPECT_EQ(responder->dialogs()[0].detail, "partner=3");
  EXPECT_EQ(responder->dialogs()[1].kind, "BOMList");
}

TEST_F(MainWindowTest, TheMainWindowHandsOutTheHostsCreatableObjects) {
  // Asking the main window for the objects interface gives the host's own objects instance, not a
  // second one. Asking for the owner window interface gives nothing.
  auto objects = main.as<host::HostObjects>();
  ASSERT_TRUE(objects);
  EXPECT_EQ(objects.get(), host->Objects().get());
  EXPECT_EQ(main.as<host::HostMainWindow>().get(), main.get());
  EXPECT_FALSE(main.as<host::HostOwnerWindow>());
}

TEST_F(MainWindowTest, TheOwnerWindowOwnsTheBillWindowsItShows) {
  auto owner = host->OwnerWindow();
  ui::Form* ownerForm = owner->Form();
  ASSERT_NE(ownerForm, nullptr);
  EXPECT_EQ(owner->Form(), ownerForm);
  // Getting the owner form does not load it.
  EXPECT_FALSE(ownerForm->IsLoaded()) << "the host's windows are not loaded by handing them out";

  ui::Form sale("FrmSaleOrder"), other("frmOther");
  // Only a window shown with the owner form as its owner is counted. Hiding it removes it from the
  // owned list.
  sale.Show(ui::vbModeless, ownerForm);
  other.Show();
  EXPECT_EQ(host->OwnerWindowObject().OwnedWindows(), std::vector<ui::Form*>{&sale});
  sale.Hide();
  EXPECT_TRUE(host->OwnerWindowObject().OwnedWindows().empty());
}

}  // namespace
