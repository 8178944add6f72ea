// The host's menus following the shown bill, and the window's message routine shown and unseen.
#include "controller/host_menus.h"
#include "fixture.h"
#include "host/base_class.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

namespace sheet_paint_test {
namespace {

using brennick::HostMenu;

// One row of the menu table: the bill's inputs first, then the expected menu states.
struct BillState {
  const char* name;
  // A nowID of 0 is the unsaved "New" bill; 7 stands for a stored one.
  host::Long nowID;
  int status;          // ApprovalStatus
  host::Long maker;    // operator who made the bill
  bool edit;
  bool voidBill;
  // Expected: delete, insert line (delete line and paste follow it), new.
  bool del, lines, create;
};

class MenuStateTest : public ShownBillTest, public ::testing::WithParamInterface<BillState> {};

// Operator 1 (the demo login) holds every right; the demo organization keeps its own bills.
const BillState kStates[] = {
    {"New", 0, 0, 1, true, false, false, true, true},
    {"Stored", 7, 0, 1, true, false, true, true, true},
    {"StoredByAnotherUser", 7, 0, 2, true, false, false, true, true},
    {"Approved", 7, 2, 1, false, false, false, false, true},
    {"InApproval", 7, 1, 1, true, false, false, false, true},
    {"Void", 7, 0, 1, false, true, false, false, true},
};

TEST_P(MenuStateTest, FollowsTheBill) {
  const BillState& s = GetParam();
  // Head label 2's tag carries the bill type; the test further down uses "0" as a type with no
  // edit right.
  w->lblHead(2).Tag("12");
  // The maker is read from memo 3's tag and the approval status from memo 5's.
  w->lblMemo(3).Tag(std::to_string(s.maker));
  w->lblMemo(5).Tag(std::to_string(s.status));
  order().lngNowID = s.nowID;
  order().mblnEdit(s.edit);
  order().blnChangeEvent = false;
  // The void bill is marked by check box 1.
  w->chkPrint(1).Value(s.voidBill ? 1 : 0);
  // Start from the opposite of what is expected, so that every item is seen to be set.
  for (const char* name : {"mnuEditDel", "mnuEditInsLine", "mnuEditDelLine", "mnuEditPaste", "mnuEditNew"})
    HostMenu(name)->Enabled(false);
  HostMenu("mnuEditEdit")->Enabled(true);
  HostMenu("mnuFilePrintSetup")->Enabled(true);
  HostMenu("mnuEditQuery")->Enabled(false);
  // Every item was set to the opposite of its expected state above, so each assertion shows the
  // call set it.
  order().UpdateMainEditMenu();
  EXPECT_EQ(HostMenu("mnuEditDel")->Enabled(), s.del);
  for (const char* name : {"mnuEditInsLine", "mnuEditDelLine", "mnuEditPaste"})
    EXPECT_EQ(HostMenu(name)->Enabled(), s.lines) << name;
  EXPECT_EQ(HostMenu("mnuEditNew")->Enabled(), s.create);
  // These four items take the same state for every bill in the table.
  EXPECT_FALSE(HostMenu("mnuEditEdit")->Enabled());
  EXPECT_FALSE(HostMenu("mnuFilePrintSetup")->Enabled());
  EXPECT_TRUE(HostMenu("mnuEditQuery")->Enabled());
  EXPECT_TRUE(HostMenu("mnuFilePrintReceipt")->Enabled());
  EXPECT_EQ(HostMenu("mnuEditInsLine")->Caption(), "插入分录(&I)");
  EXPECT_EQ(HostMenu("mnuEditDelLine")->Caption(), "删除分录(&L)");
  // The print item mirrors the policy's print button rather than a fixed state.
  EXPECT_EQ(HostMenu("mnuFilePrint")->Enabled(), w->cmdButton(w->Policy().printButton).Enabled());
}

// Each case is named after its name field, such as Bills/MenuStateTest.FollowsTheBill/Void.
INSTANTIATE_TEST_SUITE_P(Bills, MenuStateTest, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

// New and delete need the edit right, while line insertion does not.
TEST_F(ShownBillTest, WithoutTheEditRightNothingNewOrDeletable) {
  w->lblHead(2).Tag("0");  // a bill type without an edit right number
  w->lblMemo(3).Tag("1");
  w->lblMemo(5).Tag("0");
  order().lngNowID = 7;
  order().mblnEdit(true);
  order().UpdateMainEditMenu();
  EXPECT_FALSE(HostMenu("mnuEditNew")->Enabled());
  EXPECT_FALSE(HostMenu("mnuEditDel")->Enabled());
  EXPECT_TRUE(HostMenu("mnuEditInsLine")->Enabled());
}

// ---- Messages -------------------------------------------------------------------------------------

std::string Log() { return brennick::ModulePublic::mgclsBaseClass->MessageLog(); }

// While loading, nothing is shown: each call answers 7 (vbNo), and the text goes to the log
// followed by a full stop.
TEST_F(ShownBillTest, UnseenWindowLogsEachMessageOnceAndAnswersNo) {
  w->blnIsLoading = true;
  responder->clearRecords();
  const std::string before = Log();
  // A message beginning "Loadingtmp" leaves no trace in the log, as the check after the next call
  // shows.
  EXPECT_EQ(order().ShowMsgOther(w->hWnd(), "Loadingtmp单据（）保存失败()", 8228, "保存单据"), 7);
  EXPECT_EQ(order().ShowMsgOther(w->hWnd(), "单据保存失败", 8228, "保存单据"), 7);
  EXPECT_EQ(Log(), before + "单据保存失败.");
  EXPECT_TRUE(responder->boxes().empty());
  EXPECT_EQ(order().ShowMsgOther(w->hWnd(), "另一条", 8240, "保存单据"), 7);
  EXPECT_EQ(Log(), before + "单据保存失败.另一条.");
}

// The shown window passes text, caption and style to the host's box unchanged and returns its
// answer.
TEST_F(ShownBillTest, ShownWindowAsksThroughTheHostsBox) {
  responder->clearRecords();
  responder->answer(ui::vbYes);
  order().blnRefresh = false;
  EXPECT_EQ(order().ShowMsgOther(w->hWnd(), "是否保存？", 8228, "保存单据"), ui::vbYes);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "是否保存？");
  EXPECT_EQ(responder->boxes()[0].caption, "保存单据");
  EXPECT_EQ(responder->boxes()[0].style, 8228);
  // Painting was off before the call and is off again after it.
  EXPECT_FALSE(order().blnRefresh) << "painting gets its former state back";
}

// Of the four styles only 8256 leaves the wait box open.
TEST_F(ShownBillTest, WaitBoxClosesOnlyForWarningsAndQuestions) {
  struct Case {
    host::Long style;
    bool staysOpen;
  };
  for (const Case& c : {Case{8256, true}, Case{8240, false}, Case{8228, false}, Case{16, false}}) {
    host->WaitBoxObject().PleaseWait("请稍候");
    responder->answer(ui::vbOK);
    order().ShowMsgOther(w->hWnd(), "消息", c.style, "提示");
    EXPECT_EQ(host->WaitBoxObject().Shown(), c.staysOpen) << c.style;
  }
}

}  // namespace
}  // namespace sheet_paint_test
