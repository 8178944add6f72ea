// Messages, subclassing and the paint cycle; message boxes and pop-up menus through the responder;
// the text dump.
#include "platform/ui/messages.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/record.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/dump.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/subclass.h"

namespace {

// Tests the UI layer's message plumbing against one shown Window1 form with a grid. A subclass's
// chosen messages go to its handler first and reach the window only through CallWndProc.
// Subclasses nest newest first, posted messages wait for the pump, and keyboard hooks can swallow
// keys. Message boxes, pop-up menus and host dialogs answer through the fixture's responder, which
// records every call and flags answers or choices the box or menu cannot take. Dump renders
// controls and grid cells as fixed text.
class Window1 : public ui::Form {
 public:
  Window1() : ui::Form("FrmSaleOrder") {
    BorderStyle(0);
    Move(0, 0, 6000, 4500);
    Caption("物资销售订单");
    grid.Move(300, 600, 3000, 1500);
    grid.Rows(1);
    grid.Cols(3);
  }
  ui::FlexGrid grid{this, "GrdCol"};
};

class MessagesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    f.Show();
    // Pumping once before clearing the records keeps the form's first paint out of every test's
    // record, so a test sees only the paints it causes.
    ui::DoEvents();
    gdi::ClearAllRecords();
  }
  Window1 f;
};

TEST_F(MessagesTest, ChosenMessagesReachTheWindowOnlyThroughCallWndProc) {
  ui::WindowSubclass sub;
  sub.hWnd(f.grid.hWnd());
  // With no second argument the handler runs before the window's own procedure, so the grid paints
  // only if the handler passes the message on.
  sub.AddMessage(ui::WM_PAINT);
  bool passOn = false;
  ui::RECT seen{};
  sub.WndProc = [&](ui::UINT msg, ui::WPARAM w, ui::LPARAM l, ui::LRESULT& result) {
    // The update rect is read before any paint, because a paint validates the region and empties
    // it.
    ui::GetUpdateRect(f.grid.hWnd(), &seen, false);
    if (passOn) {
      result = sub.CallWndProc(msg, w, l);
      gdi::RecordNote(f.grid.hWnd(), "overlay");
    }
  };
  f.grid.Invalidate();
  ui::DoEvents();  // held back: the grid stays invalid
  EXPECT_TRUE(f.grid.HasUpdateRect());
  EXPECT_EQ(seen, (ui::RECT{0, 0, 200, 100}));
  ui::DoEvents();  // painted again at the next pump, held back again
  passOn = true;
  // Now the handler passes the message on: CallWndProc paints and validates the grid, and the note
  // is appended after it, so the record reads paint, then overlay.
  ui::DoEvents();
  EXPECT_FALSE(f.grid.HasUpdateRect());
  // The two held-back pumps left nothing in the record; only the pump that passed the message on
  // painted.
  EXPECT_EQ(gdi::Record(f.grid.hWnd()), (std::vector<std::string>{"paint(0,0,200,100)", "overlay"}));
}

TEST_F(MessagesTest, SubclassesNestNewestFirstAndAfterHandlersSeeTheResult) {
  ui::WindowSubclass older, newer;
  older.hWnd(f.hWnd());
  newer.hWnd(f.hWnd());
  older.AddMessage(ui::WM_USER + 1);
  // False makes newer an after-handler: it runs once the chain below it has run and sees their
  // result.
  newer.AddMessage(ui::WM_USER + 1, false);
  older.WndProc = [&](ui::UINT, ui::WPARAM w, ui::LPARAM, ui::LRESULT& result) {
    log("older");
    result = static_cast<ui::LRESULT>(w) * 2;
  };
  newer.WndProc = [&](ui::UINT, ui::WPARAM, ui::LPARAM, ui::LRESULT& result) {
    log("newer sees " + std::to_string(result));
    result += 1;
  };
  // Traced: older turns wParam 20 into 40, then newer logs 40 and adds 1, giving 41.
  EXPECT_EQ(ui::SendMessage(f.hWnd(), ui::WM_USER + 1, 20, 0), 41);
  EXPECT_EQ(events, (std::vector<std::string>{"older", "newer sees 40"}));
  EXPECT_EQ(ui::SendMessage(f.hWnd(), ui::WM_USER + 2, 20, 0), 0);  // not chosen: goes past
  // Setting the handle to 0 detaches newer, so only older's doubling is left and the result is 40.
  newer.hWnd(0);
  EXPECT_EQ(ui::SendMessage(f.hWnd(), ui::WM_USER + 1, 20, 0), 40);
}

TEST_F(MessagesTest, ASubclassOfAnUnloadedWindowLetsGo) {
  ui::WindowSubclass sub;
  ui::HWND h = f.grid.hWnd();
  sub.hWnd(h);
  sub.AddMessage(ui::WM_PAINT);
  // Unloading destroys the grid's window, and the subclass lets go of its handle by itself.
  ASSERT_TRUE(ui::Unload(f));
  EXPECT_FALSE(ui::IsWindow(h));
  EXPECT_EQ(sub.hWnd(), 0);
  // A destroyed handle answers a send with 0 and refuses a post.
  EXPECT_EQ(ui::SendMessage(h, ui::WM_PAINT, 0, 0), 0);
  EXPECT_FALSE(ui::PostMessage(h, ui::WM_USER, 0, 0));
}

TEST_F(MessagesTest, PostedMessagesWaitForThePump) {
  ui::WindowSubclass sub;
  sub.hWnd(f.hWnd());
  sub.AddMessage(ui::WM_USER);
  sub.WndProc = [&](ui::UINT, ui::WPARAM w, ui::LPARAM, ui::LRESULT&) {
    log("got " + std::to_string(w));
    if (w == 1) ui::PostMessage(f.hWnd(), ui::WM_USER, 3, 0);  // posted while pumping: same pump
  };
  ui::PostMessage(f.hWnd(), ui::WM_USER, 1, 0);
  ui::PostMessage(f.hWnd(), ui::WM_USER, 2, 0);
  EXPECT_TRUE(events.empty());
  // Both posts are queued and none is delivered before DoEvents.
  EXPECT_EQ(ui::PendingMessages(), 2u);
  ui::DoEvents();
  // One DoEvents call delivers the two queued messages in order, then the one posted during
  // delivery.
  EXPECT_EQ(events, (std::vector<std::string>{"got 1", "got 2", "got 3"}));
}

TEST_F(MessagesTest, HooksSeeKeysNewestFirstAndAnyCanSwallow) {
  ui::TextBox txt{&f, "txtInput"};
  ASSERT_TRUE(ui::input::setFocus(txt));
  ui::HookHe formHook, editorHook;
  formHook.hWnd(f.hWnd());
  editorHook.hWnd(txt.hWnd());
  formHook.OnMessage = [&](ui::HWND, ui::UINT m, ui::WPARAM, ui::LPARAM, std::int32_t&) {
    if (m == ui::WM_KEYDOWN) log("form hook");
  };
  editorHook.OnMessage = [&](ui::HWND, ui::UINT m, ui::WPARAM w, ui::LPARAM, std::int32_t& cancel) {
    if (m != ui::WM_KEYDOWN) return;
    log("editor hook");
    if (w == ui::key::Tab) cancel = 1;
  };
  // Down passes both hooks: the focused editor's hook runs first, then the form's.
  ui::input::press(ui::key::Down);
  // The editor hook cancels Tab, so the form hook never sees it; that is why the log has three
  // entries, not four.
  ui::input::press(ui::key::Tab);
  EXPECT_EQ(events, (std::vector<std::string>{"editor hook", "form hook", "editor hook"}));
  EXPECT_EQ(ui::Screen::ActiveControl(), &txt);  // the swallowed Tab moved nothing
}

TEST_F(MessagesTest, MessageBoxesAnswerFromTheQueueElseTheirDefaultButton) {
  struct Case {
    int style;
    std::optional<int> queued;
    int answer;
  };
  // Each case pairs a style with an optional queued answer. With nothing queued the box returns
  // its default button; otherwise it returns the queued answer.
  std::vector<Case> cases{
      {8240, std::nullopt, ui::vbOK},       {8496, std::nullopt, ui::vbOK}, {8227, std::nullopt, ui::vbYes},
      {8227, ui::vbCancel, ui::vbCancel},   {8484, std::nullopt, ui::vbNo}, {8500, std::nullopt, ui::vbNo},
      {292, std::nullopt, ui::vbNo},        {292, ui::vbYes, ui::vbYes},    {8229, std::nullopt, ui::vbRetry},
      {8228, ui::vbNo, ui::vbNo},           {32, std::nullopt, ui::vbOK},   {8256, std::nullopt, ui::vbOK},
      {2 + 512, std::nullopt, ui::vbIgnore}};
  for (auto& c : cases) {
    if (c.queued) responder->answer(*c.queued);
    EXPECT_EQ(ui::MessageBoxA(f.hWnd(), "单据号重复", "保存单据", c.style), c.answer) << "style " << c.style;
  }
  ASSERT_EQ(responder->boxes().size(), cases.size());
  // Index 3 is the fourth case, the only one with vbCancel queued, hence style 8227 and queued
  // true.
  const ui::BoxRecord& b = responder->boxes()[3];
  EXPECT_EQ(b.owner, f.hWnd());
  EXPECT_EQ(b.text, "单据号重复");
  EXPECT_EQ(b.caption, "保存单据");
  EXPECT_EQ(b.style, 8227);
  EXPECT_TRUE(b.queued);
  // Every queued answer was used up by the box it was meant for.
  EXPECT_EQ(responder->pendingAnswers(), 0u);
}

TEST_F(MessagesTest, AnAnswerTheBoxDoesNotOfferIsAScriptError) {
  // The box offers only OK, so the queued vbYes is refused: the box returns vbOK and one error
  // naming its text is recorded.
  responder->answer(ui::vbYes);
  EXPECT_EQ(ui::MsgBox("只有确定"), ui::vbOK);
  ASSERT_EQ(responder->errors().size(), 1u);
  EXPECT_NE(responder->errors()[0].find("只有确定"), std::string::npos);
  // With no caption and no owner given, MsgBox uses the application title and the shown form.
  EXPECT_EQ(responder->boxes()[0].caption, ui::App::Title());
  EXPECT_EQ(responder->boxes()[0].owner, f.hWnd());
  responder->clearRecords();  // the fixture checks that no mistakes are left
}

TEST_F(MessagesTest, PopupMenuChoiceRunsTheItemsClick) {
  ui::Menu bar("mnulistedit");
  ui::ControlArray<ui::Menu, ui::Menu> items{&bar, "mnuListEditMenu"};
  items.Add(0).Caption("新增(&N)");
  // The loaded elements 1 to 4 start with element 0's caption, as the recorded items show.
  for (int i = 1; i <= 4; ++i) items.Load(i);
  items(3).Caption("复制单据(&C)");
  items(4).Caption("粘贴单据(&P)");
  items(4).Enabled(false);
  items(2).Visible(false);
  items.Click = [&](int index) { log("ListEditMenu " + std::to_string(index)); };

  // A choice is matched by caption here and by name with index below; chooseNothing runs no Click.
  responder->choose("复制单据(&C)");
  f.PopupMenu(bar);
  responder->chooseNothing();
  f.PopupMenu(bar);
  responder->choose("mnuListEditMenu(0)");
  f.PopupMenu(bar);
  EXPECT_EQ(events, (std::vector<std::string>{"ListEditMenu 3", "ListEditMenu 0"}));
  ASSERT_EQ(responder->popups().size(), 3u);
  const ui::PopupRecord& p = responder->popups()[0];
  EXPECT_EQ(p.form, "FrmSaleOrder");
  // The hidden element 2 is left out of the popup, so the four entries are elements 0, 1, 3 and 4.
  EXPECT_EQ(p.items, (std::vector<std::string>{"新增(&N)", "新增(&N)", "复制单据(&C)", "粘贴单据(&P)"}));
  EXPECT_EQ(p.enabled, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(p.chosen, "复制单据(&C)");
  EXPECT_EQ(responder->popups()[1].chosen, "");

  responder->choose("粘贴单据(&P)");  // disabled: not chosen, and told
  f.PopupMenu(bar);
  // The disabled item ran no Click, so the log still holds the two earlier entries.
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(responder->errors().size(), 1u);
  responder->clearRecords();
}

TEST_F(MessagesTest, HostDialogsAnswerByKindAndAreRecorded) {
  responder->reply("BillLocator", "42");
  // Only the BillLocator kind has a reply; a kind with none yields nullopt. Both calls are still
  // recorded, in order.
  EXPECT_EQ(ui::Responder::current().dialog("Filter", "columns"), std::nullopt);
  EXPECT_EQ(ui::Responder::current().dialog("BillLocator", "sale"), "42");
  ASSERT_EQ(responder->dialogs().size(), 2u);
  EXPECT_EQ(responder->dialogs()[1].detail, "sale");
}

TEST_F(MessagesTest, DumpShowsControlsAndGridDeterministically) {
  ui::Label lbl{&f, "lblCaption"};
  lbl.Move(120, 45, 1200, 360);
  lbl.Caption("销售订单");
  lbl.Tag("x\"y");
  ui::CheckBox chk{&f, "chkPrint", 1};
  chk.Caption("作废(&V)");
  chk.Visible(false);
  f.grid.Rows(2);
  f.grid.ColWidth(0, 0);
  f.grid.TextMatrix(0, 1, "物资");
  f.grid.TextMatrix(1, 1, "A01");
  f.grid.Row(1);
  f.grid.Col(1);
  f.grid.CellForeColor(ui::RGB(255, 0, 0));
  // Column 0 shows width 0 as set, and the two untouched columns show the same default. The red
  // foreground goes to the current cell (1,1). The tag's quote is escaped. The hidden check box is
  // listed and marked hidden.
  EXPECT_EQ(ui::Dump(f),
            "Form FrmSaleOrder \"物资销售订单\" 0,0 6000x4500 visible\n"
            "  FlexGrid GrdCol 300,600 3000x1500 rows=2/1 cols=3/1 row=1 col=1 top=1 left=1\n"
            "    widths: 0 960 960\n"
            "    [0] \"\" | \"物资\" | \"\"\n"
            "    [1] \"\" | \"A01\"{fg=#FF0000} | \"\"\n"
            "  Label lblCaption 120,45 1200x360 \"销售订单\" tag=\"x\\\"y\"\n"
            "  CheckBox chkPrint(1) 0,0 1215x255 \"作废(&V)\" value=0 hidden\n");
  ui::DumpOptions shown;
  // Turning off hidden controls drops the check box from the dump entirely.
  shown.hidden = false;
  shown.gridCells = false;
  EXPECT_EQ(ui::Dump(f, shown).find("chkPrint"), std::string::npos);
}

}  // namespace
