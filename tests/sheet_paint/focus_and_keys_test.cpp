// The window's moves with an open list, the focus places of buttons and check boxes, and the keys and
// the right button that the controller handles.
#include "fixture.h"
#include "host/controls.h"
#include "platform/ui/basics.h"
#include "platform/ui/input.h"
#include "platform/ui/subclass.h"

namespace sheet_paint_test {
namespace {

TEST_F(ShownBillTest, MovingTheWindowClosesAnOpenListAndKeepsTheMoveFromTheWindow) {
  // A subclass older than the controller's stands for the window: it sees what the controller passes on.
  int reached = 0;
  ui::WindowSubclass window;
  window.hWnd(w->hWnd());
  window.AddMessage(ui::WM_WINDOWPOSCHANGING);
  window.WndProc = [&](ui::UINT, ui::WPARAM, ui::LPARAM, ui::LRESULT&) { ++reached; };
  order().Form(*w);  // binding again makes the controller's subclasses the newest
  host::ListText& list = w->refInput(0);
  order().CurrentInput(&list);
  list.PopRefer(true);
  ui::SendMessage(w->hWnd(), ui::WM_WINDOWPOSCHANGING, 0, 0);
  EXPECT_FALSE(list.ReferVisible());
  EXPECT_EQ(reached, 0);
  ui::SendMessage(w->hWnd(), ui::WM_WINDOWPOSCHANGING, 0, 0);
  EXPECT_EQ(reached, 1);
  order().CurrentInput(nullptr);
}

TEST_F(ShownBillTest, ButtonClickTakesTheInputPlaceToTheButton) {
  host::Integer index = 2;
  EXPECT_TRUE(order().cmdButton_Click(index));
  EXPECT_EQ(order().bytRegion, brennick::InputRegion::CommandButton);
  EXPECT_EQ(order().bytIndex, 2);
  order().cmdButtonEnabled(3, false);
  EXPECT_FALSE(order().cmdButtonEnabled(3));
  EXPECT_FALSE(w->cmdButton(3).Enabled());
}

TEST_F(ShownBillTest, CheckBoxTakesTheFocusOnlyWhenItCan) {
  order().bytRegion = brennick::InputRegion::CommandButton;
  host::Integer hidden = 2;
  w->chkPrint(2).Visible(false);
  order().ChkSetFocus(hidden);
  EXPECT_EQ(order().bytRegion, brennick::InputRegion::CommandButton);
  host::Integer outside = 9;
  order().ChkSetFocus(outside);
  EXPECT_EQ(order().bytRegion, brennick::InputRegion::CommandButton);
  host::Integer shown = 0;
  w->chkPrint(0).Visible(true);
  w->chkPrint(0).Enabled(true);
  order().ChkSetFocus(shown);
  EXPECT_EQ(order().bytRegion, brennick::InputRegion::CheckBox);
  EXPECT_EQ(order().bytIndex, 0);
}

TEST_F(ShownBillTest, RightButtonOnTheSheetGoesToTheFirstButton) {
  order().bytRegion = brennick::InputRegion::GridNoInput;
  order().Form_MouseUp(1);
  EXPECT_EQ(order().bytRegion, brennick::InputRegion::GridNoInput);
  order().LblBack_MouseUp(2);
  EXPECT_EQ(order().bytRegion, brennick::InputRegion::CommandButton);
  EXPECT_EQ(order().bytIndex, 0);
}

TEST_F(ShownBillTest, KeysRememberShiftAndWhatIsPending) {
  struct Case {
    int key, shift;
    bool shiftDown, pending;
  };
  for (const Case& c : {Case{ui::key::Tab, ui::ShiftMask, true, true}, Case{ui::key::Tab, 0, false, true},
                        Case{68, ui::AltMask, false, false}, Case{ui::key::Menu, ui::AltMask | ui::ShiftMask, false, false}}) {
    order().ShowMsgOther(w->hWnd(), "清除", 8256, "提示");  // clears the pending key
    int key = c.key;
    order().Form_KeyUp(key, 0);
    order().Form_KeyDown(key, c.shift);
    EXPECT_EQ(order().ShiftDown(), c.shiftDown) << c.key;
    EXPECT_EQ(order().KeyPending(), c.pending) << c.key;
  }
}

}  // namespace
}  // namespace sheet_paint_test
