// The window list, the main controls whose events tests fire as the host's menus would, host
// messages, the active window and the notifications.
#include "fixture.h"
#include "platform/ui/form.h"

namespace {

using refhost::MainCommand;
using refhost_test::HostTest;

// A bill window that handles only some of the host's commands, reduced to a journal.
struct NarrowJournal : host::MainControlEvents {
  // Each override appends the name of the command it handled, followed by the list index where one
  // is passed, so a test can compare the whole order of delivered commands in one check.
  std::vector<std::string> seen;
  void EditNew() override { seen.push_back("EditNew"); }
  void EditDel() override { seen.push_back("EditDel"); }
  void FilePrint() override { seen.push_back("FilePrint"); }
  void ChildActive() override { seen.push_back("ChildActive"); }
  void ListEditMenu(host::Integer i) override { seen.push_back("ListEditMenu " + std::to_string(i)); }
  void ListActivityMenu(host::Integer i) override { seen.push_back("ListActivityMenu " + std::to_string(i)); }
};

// Add hands out one control per window, and gives back the same control for a window that is
// already listed; Windows keeps the order of first adding, so sale stays ahead of purchase even
// after sale is added again.
TEST_F(HostTest, WindowListHandsEachWindowItsMainControl) {
  ui::Form sale("FrmSaleOrder"), purchase("FrmPurchaseOrder");
  auto list = host->System()->WindowList();
  auto saleControl = list->Add(&sale);
  auto purchaseControl = list->Add(&purchase);
  ASSERT_TRUE(saleControl);
  EXPECT_NE(saleControl.get(), purchaseControl.get());
  EXPECT_EQ(list->Add(&sale).get(), saleControl.get());  // added twice: the same control
  EXPECT_EQ(host->SystemObject().Windows(), (std::vector<ui::Form*>{&sale, &purchase}));
  // The list is one object, fetched as often as wanted.
  EXPECT_EQ(host->System()->WindowList()->Add(&sale).get(), saleControl.get());

  // Once a window is removed it has no main control, so MainControlOf tests false, and removing
  // the same window a second time changes nothing.
  list->Remove(&sale);
  EXPECT_EQ(host->SystemObject().Windows(), std::vector<ui::Form*>{&purchase});
  EXPECT_FALSE(host->SystemObject().MainControlOf(&sale));
  list->Remove(&sale);  // not listed: ignored
  list->Remove(&purchase);
  EXPECT_TRUE(host->SystemObject().Windows().empty());
}

TEST_F(HostTest, MainControlEventsReachTheAdvisedWindowOnly) {
  ui::Form sale("FrmSaleOrder"), purchase("FrmPurchaseOrder");
  auto list = host->System()->WindowList();
  auto saleControl = list->Add(&sale);
  list->Add(&purchase);
  NarrowJournal saleWindow, purchaseWindow;
  // One window is advised through the control returned by Add and the other through the one
  // MainControlOf finds, so each journal should see only the events of its own window's control.
  saleControl->Advise(&saleWindow);
  host->SystemObject().MainControlOf(&purchase)->Advise(&purchaseWindow);

  auto control = host->SystemObject().MainControlOf(&sale);
  EXPECT_TRUE(control->Raise(MainCommand::EditNew));
  EXPECT_TRUE(control->Raise(MainCommand::ListEditMenu, 12));
  EXPECT_TRUE(control->Raise(MainCommand::ListActivityMenu, 3));
  EXPECT_TRUE(control->Raise(MainCommand::ChildActive));
  EXPECT_TRUE(control->Raise(MainCommand::EditSearch));  // not handled by this window: nothing happens
  EXPECT_EQ(saleWindow.seen,
            (std::vector<std::string>{"EditNew", "ListEditMenu 12", "ListActivityMenu 3", "ChildActive"}));
  EXPECT_TRUE(purchaseWindow.seen.empty());

  saleControl->Unadvise(&saleWindow);
  // After Unadvise the control has no sink left and Raise reports false; the journal keeps its
  // four earlier entries, so nothing reached it.
  EXPECT_FALSE(control->Raise(MainCommand::EditDel));
  EXPECT_EQ(saleWindow.seen.size(), 4u);
  list->Remove(&sale);
  list->Remove(&purchase);
}

TEST_F(HostTest, HostMessagesPendPerWindowUntilRemoved) {
  ui::Form sale("FrmSaleOrder");
  auto control = host->System()->WindowList()->Add(&sale);
  auto object = host->SystemObject().MainControlOf(&sale);
  // Post keeps each message only once, in order of first posting, so 2, 71, 2 leaves 2 and 71
  // pending; MessageList counts from 0, so Item(1) is 71 and Item(2) throws host::Error.
  object->Post(2);
  object->Post(71);
  object->Post(2);  // already pending
  EXPECT_EQ(control->Messages(), (std::vector<host::Long>{2, 71}));
  auto messages = control->MessageList();
  EXPECT_EQ(messages->Count(), 2);
  EXPECT_EQ(messages->Item(1), 71);
  EXPECT_THROW(messages->Item(2), host::Error);
  // Remove takes the message number as text, and a number that is not pending is ignored.
  messages->Remove("2");
  messages->Remove("9");  // not pending: ignored
  EXPECT_EQ(control->Messages(), std::vector<host::Long>{71});
  host->System()->WindowList()->Remove(&sale);
}

TEST_F(HostTest, ActiveWindowAndNotificationsAreRecorded) {
  auto system = host->System();
  // No window is active at first; SetActiveWindow stores its text as given, and NotifyForms
  // records each pair in call order, window 0 included.
  EXPECT_EQ(host->SystemObject().ActiveWindow(), "");
  system->SetActiveWindow("1234");
  EXPECT_EQ(host->SystemObject().ActiveWindow(), "1234");
  system->NotifyForms(1234, 42);
  system->NotifyForms(0, 31);
  EXPECT_EQ(host->SystemObject().Notifications(),
            (std::vector<refhost::Notification>{{1234, 42}, {0, 31}}));
}

TEST_F(HostTest, EnvironmentAndWaitBox) {
  // Both scroll bar sizes are 16 times 15, that is 240.
  EXPECT_EQ(host->Environment()->VScrollBarWidth(), 16 * 15);
  EXPECT_EQ(host->Environment()->HScrollBarHeight(), 16 * 15);

  auto wait = host->MessageForm();
  EXPECT_FALSE(host->WaitBoxObject().Shown());
  // Each PleaseWait counts as a showing, with or without text: two calls give two showings and the
  // last text stays. Unload hides the box, and a second Unload on a box already hidden is
  // accepted.
  wait->PleaseWait();
  wait->PleaseWait("正在保存单据，请稍候…… ");
  EXPECT_TRUE(host->WaitBoxObject().Shown());
  EXPECT_EQ(host->WaitBoxObject().Text(), "正在保存单据，请稍候…… ");
  EXPECT_EQ(host->WaitBoxObject().Showings(), 2);
  wait->Unload();
  wait->Unload();
  EXPECT_FALSE(host->WaitBoxObject().Shown());
}

}  // namespace
