/*
 * Tests a bill window's life with the reference host: the save question and its three answers on
 * unload, the silent save of a hidden window, first activation, approval captions, host messages,
 * the fast input setting, control-key shortcuts and loading again after unload. UnloadTest
 * prepares a shown sale window numbered "SO0007" with unsaved changes and clears the responder's
 * records so only boxes raised by the unload are counted. Whether a window really closed is read
 * from the host's window list and its count of cancelled unloads.
 */
#include <gtest/gtest.h>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "fixture.h"
#include "host/business_rules.h"
#include "host/system.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"

namespace controller_test {
namespace {

// The exact question shown for a changed sale order, with the bill number placed between the
// quotes.
std::string Question(const std::string& number) { return "“" + number + "”号销售订单的内容已经被修改，是否需要保存？"; }

// True while the host's system object still lists the window; a completed unload removes it.
bool Listed(refhost::ReferenceHost& host, const ui::Form& w) {
  const auto windows = host.SystemObject().Windows();
  return std::find(windows.begin(), windows.end(), &w) != windows.end();
}

// A shown sale window with unsaved changes and bill number "SO0007".
class UnloadTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    w = &Open();
    w->Show();
    w->lblField(2).Caption("SO0007");
    w->Controller()->blnIsChanged = true;
    responder->clearRecords();
  }
  // The host counts unloads that were cancelled, which tells a kept window apart from a closed
  // one.
  int CancelledUnloads() const { return host->BaseClassObject().Record().cancelUnloads; }
  TestBillWindow* w = nullptr;
};

// Cancel answers the only box. Unload returns false, the window, controller and changes survive,
// and the host records one cancelled unload.
TEST_F(UnloadTest, CancelKeepsTheWindowAndStopsTheHostClosing) {
  responder->answer(ui::vbCancel);
  EXPECT_FALSE(ui::Unload(*w));
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, Question("SO0007"));
  EXPECT_EQ(responder->boxes()[0].caption, "修改单据");
  EXPECT_EQ(responder->boxes()[0].style, 8227);
  EXPECT_TRUE(w->IsLoaded());
  EXPECT_NE(w->Controller(), nullptr);
  EXPECT_TRUE(w->Controller()->blnIsChanged);
  EXPECT_TRUE(Listed(*host, *w));
  EXPECT_EQ(CancelledUnloads(), 1);
}

// Yes tries to save; with no bill writer, a second box with its own caption reports that. The
// unload is cancelled and the changes are kept.
TEST_F(UnloadTest, YesWithoutABillWriterSaysSoAndKeepsTheBill) {
  responder->answer(ui::vbYes);
  EXPECT_FALSE(ui::Unload(*w));
  ASSERT_EQ(responder->boxes().size(), 2u);
  EXPECT_EQ(responder->boxes()[1].caption, "保存单据");
  EXPECT_EQ(responder->boxes()[1].style, 8240);
  EXPECT_NE(w->Controller(), nullptr);
  EXPECT_TRUE(w->Controller()->blnIsChanged);
  EXPECT_TRUE(Listed(*host, *w));
  EXPECT_EQ(CancelledUnloads(), 1);
}

// No drops the changes and removes the reserved number's row, so the count for that year, period
// and prefix goes from 1 to 0.
TEST_F(UnloadTest, NoDropsTheChangesAndGivesBackTheReservedNumber) {
  // A number reserved for the new bill in the period of the login date.
  const std::string number =
      brennick::ModulePublic::GetNewReceiptNo(2026, 3, 12, "SO", "", 0, 9999);
  w->strNewReceiptNO = number;
  w->NewReceiptDate = "2026-03-20";
  // Template 1 is the one whose stored column widths are checked below.
  w->lblHead(4).Tag("1");
  const auto reserved = [&] {
    return Count("SELECT COUNT(*) FROM ReceiptNumber WHERE intYear = 2026 AND bytPeriod = 3 AND strPrefix = 'SO'");
  };
  ASSERT_EQ(reserved(), 1);
  // Only column 5 differs from its loaded width, so the width table must end up holding just
  // "5:2222".
  w->GrdCol.ColWidth(5, 2222);  // as a person's drag leaves it
  responder->answer(ui::vbNo);
  EXPECT_TRUE(ui::Unload(*w));
  EXPECT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(reserved(), 0);
  EXPECT_EQ(w->Controller(), nullptr);
  EXPECT_FALSE(w->IsLoaded());
  EXPECT_FALSE(Listed(*host, *w));
  EXPECT_EQ(CancelledUnloads(), 0);
  // The host kept the column width the user changed, and only that one, and was told the window closed.
  EXPECT_EQ(connection->Scalar("SELECT group_concat(intCol || ':' || lngWidth) FROM TemplateColumnWidth WHERE "
                               "lngTemplateID = 1").toText(),
            "5:2222");
  // The last menu state sent to the host must carry receipt type 12 and be marked closed.
  const auto& states = host->BaseClassObject().Record().billMenuStates;
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back().receiptType, 12);
  EXPECT_TRUE(states.back().closed);
}

TEST_F(UnloadTest, AnUnchangedBillUnloadsWithoutAQuestion) {
  // With nothing changed, no box is raised before the window closes.
  w->Controller()->blnIsChanged = false;
  EXPECT_TRUE(ui::Unload(*w));
  EXPECT_TRUE(responder->boxes().empty());
  EXPECT_EQ(w->Controller(), nullptr);
  EXPECT_FALSE(Listed(*host, *w));
}

// What an approved bill takes (its to-print mark, its lines' close marks) is asked about like any change.
TEST_F(UnloadTest, AnApprovedBillIsAskedAboutLikeAnyOther) {
  // An approved status still gets the same question, and No still unloads.
  w->lblMemo(5).Tag("2");
  responder->answer(ui::vbNo);
  EXPECT_TRUE(ui::Unload(*w));
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, Question("SO0007"));
}

// A window still loading counts as unseen: with changes, it saves without asking. The empty bill
// number is refused into the host's message log, and the window stays loaded and listed.
TEST_F(BillTest, AHiddenWindowSavesWithoutAskingAndKeepsWhatItCannotSave) {
  auto& w = Open();
  w.blnIsLoading = true;
  w.Controller()->blnIsChanged = true;
  EXPECT_FALSE(ui::Unload(w));
  // Nothing asks whether to save; nobody would read a box over the unseen window, so the refusal of
  // the empty number goes to the host's log.
  EXPECT_TRUE(responder->boxes().empty());
  EXPECT_EQ(host->BaseClassObject().MessageLog(), "单据号为空不能存盘!.");
  EXPECT_NE(w.Controller(), nullptr);
  EXPECT_TRUE(Listed(*host, w));
}

// The first Show clears FirstShow, sets template tag "1" with the name GetListItemCodeName gives
// as its caption, and names this window's handle as the host's active window.
TEST_F(BillTest, FirstActivationSetsTheDefaultTemplateAndTellsTheHost) {
  auto& w = Open();
  EXPECT_TRUE(w.FirstShow());
  w.Show();
  EXPECT_FALSE(w.FirstShow());
  EXPECT_EQ(w.lblHead(4).Tag(), "1");
  std::string code, name;
  brennick::ModulePublic::GetListItemCodeName(21, 1, code, name);
  EXPECT_EQ(w.lblHead(5).Caption(), name);
  EXPECT_EQ(ui::App::HelpFile(), "Hollin.chm");
  EXPECT_EQ(host->SystemObject().ActiveWindow(), std::to_string(w.hWnd()));
}

TEST_F(BillTest, ActivationCaptionsTheApprovalButtonByStatus) {
  auto& w = Open();
  struct Case {
    const char* status;
    const char* caption;
  };
  // Hiding and showing again reruns activation, so each status tag is read into the caption of
  // button 11.
  for (const Case& c : {Case{"1", "取消申请"}, Case{"2", "取消审批"}, Case{"0", "申请审批(&S)"}}) {
    w.lblMemo(5).Tag(c.status);
    w.Hide();
    w.Show();
    EXPECT_EQ(w.cmdButton(11).Caption(), c.caption) << c.status;
  }
}

TEST_F(BillTest, HostMessagesTheWindowAnswersAreServedTheOthersWait) {
  auto& w = Open();
  auto control = host->SystemObject().MainControlOf(&w);
  ASSERT_TRUE(control);
  // Of the five posted codes, ResponseMessage serves the ones this window answers and leaves only
  // 5 queued.
  for (host::Long code : {1, 2, 9, 71, 5}) control->Post(code);
  w.ResponseMessage();
  EXPECT_EQ(control->Messages(), std::vector<host::Long>{5});
}

// The setting is keyed by "3" followed by the operator ID. Another operator's key ("399") is
// ignored, and only the logged-in operator's key turns fast input on.
TEST_F(BillTest, FastInputIsReadForTheLoggedInOperatorOnly) {
  const std::string own = "3" + std::to_string(host->CurrentSession().OperatorID());
  prefs::SaveSetting(ui::App::Title(), "399", "FastInput", "True");
  EXPECT_FALSE(Open().FastInput());
  prefs::SaveSetting(ui::App::Title(), own, "FastInput", "True");
  EXPECT_TRUE(Open().FastInput());
}

// Ctrl+PageDown, Ctrl+PageUp and Ctrl+Enter click buttons 0, 1 and 4 in that order.
// Ctrl+Shift+PageDown clicks none, so only three clicks are recorded.
TEST_F(BillTest, CtrlKeysActAsTheBrowseAndSaveButtons) {
  auto& w = Open();
  w.Show();
  std::vector<int> pressed;
  std::vector<ui::Subscription> subs;
  for (int i : {0, 1, 4}) subs.push_back(w.cmdButton(i).Click.connect([&pressed, i] { pressed.push_back(i); }));
  ui::input::press(ui::key::PageDown, ui::CtrlMask);
  ui::input::press(ui::key::PageUp, ui::CtrlMask);
  // Enter on a focused button would click that button first; the grid lets the key through.
  ASSERT_TRUE(ui::input::setFocus(w.GrdCol));
  ui::input::press(ui::key::Return, ui::CtrlMask);
  ui::input::press(ui::key::PageDown, ui::CtrlMask | ui::ShiftMask);
  EXPECT_EQ(pressed, (std::vector<int>{0, 1, 4}));
}

// Unloading one of two windows releases only its controller and list entry. Loading it again binds
// a fresh controller and lists it again.
TEST_F(BillTest, UnloadingReleasesTheControllerAndLeavesTheList) {
  auto& first = Open();
  auto& second = Open();
  EXPECT_TRUE(ui::Unload(first));
  EXPECT_EQ(first.Controller(), nullptr);
  EXPECT_FALSE(Listed(*host, first));
  EXPECT_TRUE(Listed(*host, second));
  EXPECT_NE(second.Controller(), nullptr);
  // Touching the window again loads it with a new controller.
  ui::Load(first);
  EXPECT_NE(first.Controller(), nullptr);
  EXPECT_TRUE(Listed(*host, first));
}

}  // namespace
}  // namespace controller_test
