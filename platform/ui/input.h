// The input driver: acts as a person at the keyboard and mouse would, for tests and the demo. Every
// action goes through the platform's message path, so events come in the platform's order, and ends
// by pumping pending messages and paints (DoEvents).
//
// Keys go to the focused control of the active form (the form itself when no control has the focus):
// the keyboard hooks see a key first (and may swallow it); Tab then moves the focus in tab order, Enter
// clicks the default button and Esc the cancel button; otherwise a form with KeyPreview gets KeyDown,
// then the focused control, then the control's own handling. A key down of a key that types a
// character is followed by the character (KeyPress), as the platform translates it.
//
// A focus move raises Validate on the control losing the focus (Cancel keeps the focus there), then
// LostFocus on it and GotFocus on the one taking it.
//
// A click: MouseDown, the focus moves to the control (when it takes the focus), MouseUp, Click. When
// Validate refused the focus, MouseUp still comes but Click does not. Points are twips in the control
// (or form), rounded down to whole pixels as the messages carry them.
#pragma once
#include <string_view>

#include "platform/ui/basics.h"

namespace ui {

class Window;
class Control;
class Form;
class FlexGrid;
class ComboBox;
class UpDown;

// The character a key-down types with the given Shift state, as the platform translates it; 0 for
// none (and for any key held with Ctrl or Alt).
int CharacterOfKey(int keyCode, int shift = 0);

namespace input {

void mouseDown(Window& target, double x, double y, int button = LeftButton, int shift = 0);
void mouseUp(Window& target, double x, double y, int button = LeftButton, int shift = 0);
// With a drag in progress (Control::Drag) the move raises DragOver on the target instead of MouseMove,
// and the next mouseUp drops (DragDrop) there.
void mouseMove(Window& target, double x, double y, int button = 0, int shift = 0);
// Down and up in the middle of the window, or at a point.
void click(Window& target, int button = LeftButton, int shift = 0);
void clickAt(Window& target, double x, double y, int button = LeftButton, int shift = 0);
// Down, up, Click, DblClick, up.
void dblClick(Window& target);
void dblClickAt(Window& target, double x, double y);
// Clicks the cell's middle (scrolls nothing: the cell must be visible).
void clickCell(FlexGrid& grid, long row, long col, int button = LeftButton, int shift = 0);
void dblClickCell(FlexGrid& grid, long row, long col);

// Key down (and its character when the key types one), to the focused window.
void keyDown(int keyCode, int shift = 0);
void keyUp(int keyCode, int shift = 0);
// A character alone (as an input method delivers it): KeyPress and the control's handling.
void keyPress(char32_t character);
// Down and up of one key.
void press(int keyCode, int shift = 0);
// Types the text, character by character: keys for what a key types, characters for the rest.
void typeText(std::string_view utf8);
void tab(bool backwards = false);

// The focus to the control as a click would give it (Validate, LostFocus, GotFocus); its form becomes
// the active one. False when the control cannot take it or Validate refused.
bool setFocus(Control& control);
// Makes the form the active one (Deactivate of the one before, Activate of this).
void activate(Form& form);
// The user sizes the form: the tracking limits of WM_GETMINMAXINFO apply, then the form gets its new
// size (WM_SIZE, Resize).
void resize(Form& form, double width, double height);
// The user closes the form with its close box (QueryUnload with UnloadMode 0). False when refused.
bool closeBox(Form& form);
// The user scrolls the grid with its scroll bars (Scroll is raised when the position changes).
void scroll(FlexGrid& grid, long topRow, long leftCol);
// The user picks an item of a combo box's list.
void chooseItem(ComboBox& combo, int index);
void upClick(UpDown& updown);
void downClick(UpDown& updown);

}  // namespace input
}  // namespace ui
