// The input driver: keys and clicks raise the platform's events in the platform's order.
#include "platform/ui/input.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/subclass.h"

namespace {

// The form is borderless. txtA is created first and takes the focus when the form is shown.
class Sheet : public ui::Form {
 public:
  Sheet() : ui::Form("frmSheet") {
    BorderStyle(0);
    Move(0, 0, 9000, 6000);
    txtA.Move(100, 100, 2000, 285);
    txtB.Move(100, 500, 2000, 285);
    cmdGo.Move(100, 900, 1215, 375);
    lblInfo.Move(100, 1400, 2000, 255);
  }
  ui::TextBox txtA{this, "txtA"};
  ui::TextBox txtB{this, "txtB"};
  ui::CommandButton cmdGo{this, "cmdGo"};
  ui::Label lblInfo{this, "lblInfo"};
};

class InputTest : public UiTest {
 protected:
  // The base SetUp must run first so the screen is reset and the responder installed before the
  // form is shown. Each test then starts with txtA focused.
  void SetUp() override {
    UiTest::SetUp();
    f.Show();
  }
  void wireFocus(ui::Control& c) {
    std::string n = c.Name();
    // The name is captured by value, so the handlers do not depend on the control's name later.
    c.GotFocus = [this, n] { log(n + ".GotFocus"); };
    c.LostFocus = [this, n] { log(n + ".LostFocus"); };
    c.Validate = [this, n](bool&) { log(n + ".Validate"); };
  }
  Sheet f;
};

TEST_F(InputTest, KeysGoToTheHookThenTheFormWithKeyPreviewThenTheControl) {
  f.KeyPreview(true);
  ui::HookHe hook;
  // The hook is set on the form and gets the messages of its child controls, so the target checked
  // below is txtA's handle.
  hook.hWnd(f.hWnd());  // the form's hook sees the keys of every control on it
  hook.OnMessage = [&](ui::HWND target, ui::UINT msg, ui::WPARAM w, ui::LPARAM, std::int32_t&) {
    EXPECT_EQ(target, f.txtA.hWnd());
    log("hook " + std::to_string(msg) + ":" + std::to_string(w));
  };
  f.KeyDown = [&](int& k, int) { log("form.KeyDown " + std::to_string(k)); };
  f.KeyPress = [&](int& k) { log("form.KeyPress " + std::to_string(k)); };
  f.KeyUp = [&](int& k, int) { log("form.KeyUp " + std::to_string(k)); };
  f.txtA.KeyDown = [&](int& k, int) { log("txtA.KeyDown " + std::to_string(k)); };
  f.txtA.KeyPress = [&](int& k) { log("txtA.KeyPress " + std::to_string(k)); };
  f.txtA.KeyUp = [&](int& k, int) { log("txtA.KeyUp " + std::to_string(k)); };
  f.txtA.Change = [&] { log("txtA.Change"); };

  ui::input::press('X');
  // 256, 258 and 257 are WM_KEYDOWN, WM_CHAR and WM_KEYUP. The key code is 88 ('X') and the
  // character is 120 ('x', since no Shift is held). Each message goes to the hook, then the form
  // (because of KeyPreview), then the control. Change follows KeyPress because the text changed.
  EXPECT_EQ(events, (std::vector<std::string>{"hook 256:88", "form.KeyDown 88", "txtA.KeyDown 88", "hook 258:120",
                                              "form.KeyPress 120", "txtA.KeyPress 120", "txtA.Change", "hook 257:88",
                                              "form.KeyUp 88", "txtA.KeyUp 88"}));
  EXPECT_EQ(f.txtA.Text(), "x");
}

TEST_F(InputTest, ZeroedKeysAndSwallowedMessagesGoNoFurther) {
  struct Case {
    const char* name;
    std::function<void()> arm;
    std::string expectText;
  };
  ui::HookHe hook;
  hook.hWnd(f.hWnd());
  std::vector<Case> cases{
      {"hook swallows key down (and so its character)",
       [&] {
         // Cancelling the key-down message also stops its character, so nothing is typed.
         hook.OnMessage = [](ui::HWND, ui::UINT m, ui::WPARAM, ui::LPARAM, std::int32_t& cancel) {
           if (m == ui::WM_KEYDOWN) cancel = 1;
         };
       },
       ""},
      {"form preview zeroes KeyCode: the character still comes",
       [&] {
         f.KeyPreview(true);
         // Zeroing KeyCode only stops the key-down itself, so "q" still reaches the box.
         f.KeyDown = [](int& k, int) { k = 0; };
       },
       "q"},
      {"KeyAscii 0 swallows the character", [&] { f.txtA.KeyPress = [](int& k) { k = 0; }; }, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from all three hooks cleared and an empty box, so an earlier case's handler
    // cannot affect a later one.
    hook.OnMessage = nullptr;
    f.KeyPreview(false);
    f.KeyDown = nullptr;
    f.txtA.KeyPress = nullptr;
    f.txtA.Text("");
    c.arm();
    ui::input::press('Q');
    EXPECT_EQ(f.txtA.Text(), c.expectText);
  }
}

TEST_F(InputTest, ClickMovesTheFocusBetweenMouseDownAndMouseUp) {
  wireFocus(f.txtA);
  wireFocus(f.cmdGo);
  f.cmdGo.MouseDown = [&](int b, int, double, double) { log("cmdGo.MouseDown " + std::to_string(b)); };
  f.cmdGo.MouseUp = [&](int, int, double, double) { log("cmdGo.MouseUp"); };
  f.cmdGo.Click = [&] { log("cmdGo.Click"); };
  ui::input::click(f.cmdGo);
  // Button 1 is the left button. The focus moves between MouseDown and MouseUp, with txtA
  // validated before it loses the focus.
  EXPECT_EQ(events, (std::vector<std::string>{"cmdGo.MouseDown 1", "txtA.Validate", "txtA.LostFocus", "cmdGo.GotFocus",
                                              "cmdGo.MouseUp", "cmdGo.Click"}));
}

TEST_F(InputTest, ValidateCancelKeepsTheFocusAndTheClickDoesNotHappen) {
  f.txtA.Validate = [&](bool& cancel) {
    log("txtA.Validate");
    cancel = true;
  };
  f.txtA.LostFocus = [&] { log("txtA.LostFocus"); };
  f.cmdGo.Click = [&] { log("cmdGo.Click"); };
  f.cmdGo.MouseUp = [&](int, int, double, double) { log("cmdGo.MouseUp"); };
  ui::input::click(f.cmdGo);
  ui::input::tab();
  // The refusal keeps txtA focused and raises no LostFocus. MouseUp still comes but Click does
  // not, and Tab is refused by the same Validate.
  EXPECT_EQ(events, (std::vector<std::string>{"txtA.Validate", "cmdGo.MouseUp", "txtA.Validate"}));
  EXPECT_EQ(ui::Screen::ActiveControl(), &f.txtA);
}

TEST_F(InputTest, ClickOnALabelRaisesItsEventsAndLeavesTheFocus) {
  f.lblInfo.MouseDown = [&](int, int, double x, double y) {
    log("lblInfo.MouseDown " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  };
  f.lblInfo.Click = [&] { log("lblInfo.Click"); };
  // Both coordinates snap down to whole pixels of 15 twips: 307 becomes 300 and 100 becomes 90.
  ui::input::clickAt(f.lblInfo, 307, 100);  // whole pixels: 307 twips is pixel 20
  EXPECT_EQ(events, (std::vector<std::string>{"lblInfo.MouseDown 300,90", "lblInfo.Click"}));
  EXPECT_EQ(ui::Screen::ActiveControl(), &f.txtA);
}

TEST_F(InputTest, TabFollowsTabIndexAndSettingItRenumbersTheOthers) {
  // Creation order: txtA 0, txtB 1, cmdGo 2, lblInfo 3 (labels never take the focus).
  f.cmdGo.TabIndex(0);
  EXPECT_EQ(f.cmdGo.TabIndex(), 0);
  EXPECT_EQ(f.txtA.TabIndex(), 1);
  EXPECT_EQ(f.txtB.TabIndex(), 2);
  EXPECT_EQ(f.lblInfo.TabIndex(), 3);
  ui::input::tab();  // from txtA
  EXPECT_EQ(ui::Screen::ActiveControl(), &f.txtB);
  // From txtB, index 3 is the label, which cannot take the focus, so Tab wraps round to cmdGo at
  // 0.
  ui::input::tab();  // wraps past the label
  EXPECT_EQ(ui::Screen::ActiveControl(), &f.cmdGo);
  ui::input::tab(true);
  EXPECT_EQ(ui::Screen::ActiveControl(), &f.txtB);
  f.txtA.TabStop(false);
  ui::input::tab();
  ui::input::tab();
  // From txtB, Tab goes to cmdGo, then skips txtA (TabStop off) and the label, and lands on txtB
  // again.
  EXPECT_EQ(ui::Screen::ActiveControl(), &f.txtB);
}

TEST_F(InputTest, HiddenOrDisabledControlsCannotTakeTheFocus) {
  f.txtB.Visible(false);
  EXPECT_FALSE(f.txtB.CanReceiveFocus());
  // SetFocus throws on a control that cannot take the focus, while TrySetFocus only returns false.
  EXPECT_THROW(f.txtB.SetFocus(), ui::Error);
  EXPECT_FALSE(f.txtB.TrySetFocus());
  f.txtB.Visible(true);
  f.txtB.Enabled(false);
  f.cmdGo.Click = [&] { log("cmdGo.Click"); };
  f.cmdGo.Enabled(false);
  ui::input::click(f.cmdGo);  // a disabled control takes no clicks
  EXPECT_TRUE(events.empty());
  try {
    f.txtB.SetFocus();
    FAIL();
  } catch (const ui::Error& e) {
    EXPECT_EQ(e.number(), ui::err::InvalidProcedureCall);
  }
}

TEST_F(InputTest, HidingTheFocusedControlTakesTheFocusAway) {
  f.txtA.LostFocus = [&] { log("txtA.LostFocus"); };
  f.txtA.Visible(false);
  // The focus is removed, not passed to the next control: only LostFocus is raised.
  EXPECT_EQ(ui::Screen::ActiveControl(), nullptr);
  EXPECT_EQ(events, std::vector<std::string>{"txtA.LostFocus"});
}

TEST_F(InputTest, TypingRespectsMaxLengthLockedAndEditingKeys) {
  f.txtA.MaxLength(4);
  // Four characters fill MaxLength 4. Each CJK character counts as one.
  ui::input::typeText("单据ab");  // double-byte characters count one each here
  EXPECT_EQ(f.txtA.Text(), "单据ab");
  int beeps = ui::BeepCount();
  // A fifth character is refused with one beep.
  ui::input::typeText("c");
  EXPECT_EQ(f.txtA.Text(), "单据ab");
  EXPECT_EQ(ui::BeepCount(), beeps + 1);
  ui::input::press(ui::key::Left);
  // Left puts the caret before b at position 3. Backspace removes "a" and leaves the caret at 2.
  ui::input::press(ui::key::Back);  // removes "a"
  EXPECT_EQ(f.txtA.Text(), "单据b");
  EXPECT_EQ(f.txtA.SelStart(), 2);
  ui::input::press(ui::key::Home);
  ui::input::press(ui::key::Delete);
  EXPECT_EQ(f.txtA.Text(), "据b");
  f.txtA.Locked(true);
  ui::input::typeText("z");
  EXPECT_EQ(f.txtA.Text(), "据b");
}

TEST_F(InputTest, APostedBackspaceRemovesTheCharacterJustTypedFromChange) {
  // How a window refuses a character: from Change it posts Backspace to the box.
  f.txtA.Change = [&] {
    if (f.txtA.Text().find('$') != std::string::npos) {
      ui::Beep();
      // The posted Backspace runs after Change returns, while the caret is right after "$", so it
      // removes that character before "b" is typed.
      ui::PostMessage(f.txtA.hWnd(), ui::WM_CHAR, ui::key::Back, 1);
    }
  };
  ui::input::typeText("a$b");
  EXPECT_EQ(f.txtA.Text(), "ab");
}

TEST_F(InputTest, KeyStateReportsCtrlWhileItIsHeld) {
  std::vector<bool> seen;
  ui::HookHe hook;
  hook.hWnd(f.hWnd());
  hook.OnMessage = [&](ui::HWND, ui::UINT msg, ui::WPARAM, ui::LPARAM, std::int32_t&) {
    if (msg == ui::WM_KEYUP) seen.push_back(ui::GetKeyState(ui::key::Control) < 0);
  };
  // The Ctrl mask keeps Ctrl held through this press's key-up.
  ui::input::press(ui::key::Return, ui::CtrlMask);
  ui::input::press(ui::key::Return);
  ui::input::keyDown(ui::key::Control);
  ui::input::press(ui::key::PageDown);
  ui::input::keyUp(ui::key::Control);
  // The fourth value comes from the key-up of Control itself. It shows that Ctrl is still reported
  // as held while its own release is being handled.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true}));
  EXPECT_GE(ui::GetKeyState(ui::key::Control), 0);
}

TEST_F(InputTest, EnterClicksAFocusedButtonAndSpaceChecksABox) {
  // The check box is added while the form is already shown.
  ui::CheckBox chk{&f, "chkPrint"};
  int clicks = 0;
  f.cmdGo.Click = [&] { ++clicks; };
  ASSERT_TRUE(ui::input::setFocus(f.cmdGo));
  ui::input::press(ui::key::Return);
  // On a focused button, Return and Space each give one click.
  ui::input::press(ui::key::Space);
  EXPECT_EQ(clicks, 2);
  ASSERT_TRUE(ui::input::setFocus(chk));
  ui::input::press(ui::key::Space);
  EXPECT_EQ(chk.Value(), 1);
}

TEST_F(InputTest, DoubleClickRaisesClickThenDblClick) {
  for (const char* e : {"MouseDown", "MouseUp"}) {
    std::string name = e;
    (name == "MouseDown" ? f.lblInfo.MouseDown : f.lblInfo.MouseUp) = [this, name](int, int, double, double) {
      log(name);
    };
  }
  f.lblInfo.Click = [&] { log("Click"); };
  f.lblInfo.DblClick = [&] { log("DblClick"); };
  ui::input::dblClick(f.lblInfo);
  // The second press raises DblClick in place of MouseDown and Click, then its MouseUp.
  EXPECT_EQ(events, (std::vector<std::string>{"MouseDown", "MouseUp", "Click", "DblClick", "MouseUp"}));
}

TEST_F(InputTest, ADragStartedInMouseMoveEndsInDragDropOnTheTarget) {
  f.cmdGo.MouseMove = [&](int button, int, double, double) {
    // The drag starts only while the left button is held.
    if (button == ui::LeftButton) f.cmdGo.Drag(1);
  };
  f.txtB.DragOver = [&](ui::Control* src, double, double, int state) {
    log("DragOver " + src->Name() + " " + std::to_string(state));
  };
  f.txtB.DragDrop = [&](ui::Control* src, double, double) { log("DragDrop " + src->Name()); };
  ui::input::mouseDown(f.cmdGo, 50, 50);
  ui::input::mouseMove(f.cmdGo, 80, 50, ui::LeftButton);
  EXPECT_EQ(ui::Control::DragSource(), &f.cmdGo);
  ui::input::mouseMove(f.txtB, 10, 10);
  ui::input::mouseMove(f.txtB, 20, 10);
  ui::input::mouseUp(f.txtB, 20, 10);
  // Entering txtB gives state 0 and moving within it gives state 2. Releasing over txtB drops onto
  // it and ends the drag.
  EXPECT_EQ(events, (std::vector<std::string>{"DragOver cmdGo 0", "DragOver cmdGo 2", "DragDrop cmdGo"}));
  EXPECT_EQ(ui::Control::DragSource(), nullptr);
}

TEST_F(InputTest, AControlMayBeDestroyedByItsOwnClick) {
  auto temp = std::make_unique<ui::CommandButton>(&f, "cmdTemp");
  temp->Move(3000, 100, 1215, 375);
  // The click destroys the button and nulls the pointer, and input::click must not touch it
  // afterwards.
  temp->Click = [&] { temp.reset(); };
  ui::input::click(*temp);
  EXPECT_EQ(temp, nullptr);
  EXPECT_EQ(ui::Screen::ActiveControl(), nullptr);
  ui::input::tab();  // the tab order forgot it: from no focus, Tab starts at the first control
  EXPECT_EQ(ui::Screen::ActiveControl(), &f.txtA);
}

TEST_F(InputTest, MaximizingSizesTheFormToTheScreenAndRestoringGivesItsSizeBack) {
  std::vector<double> widths;
  // The form is borderless, so ScaleWidth equals its outer width.
  f.Resize = [&] { widths.push_back(f.ScaleWidth()); };
  f.WindowState(ui::vbMaximized);
  f.WindowState(ui::vbNormal);
  // Maximizing resizes the form to the screen width, and restoring gives back 9000 wide and 6000
  // high.
  EXPECT_EQ(widths, (std::vector<double>{ui::Screen::Width(), 9000}));
  EXPECT_EQ(f.Height(), 6000);
}

TEST_F(InputTest, KeysNeedAShownActiveForm) {
  // With the only form hidden, no form is active, so keys and clicks throw.
  f.Hide();
  EXPECT_THROW(ui::input::press('A'), ui::Error);
  EXPECT_THROW(ui::input::click(f.cmdGo), ui::Error);
}

}  // namespace
