/*
 * Simulates a person at the keyboard and mouse by turning each input:: action into messages sent
 * or dispatched to windows, then pumping them with DoEvents. One process-wide InputState records
 * which keys are down or toggled, the Shift argument each held key was pressed with, the modifiers
 * held for the current mouse action, and the drag in progress. GetKeyState and CurrentShift read
 * that record, so handlers see the action's modifiers while it runs. Mouse actions throw when the
 * target is not shown and do nothing when it is disabled; while a drag source is set, moves and
 * the release become DragOver and DragDrop calls instead. Compound actions check alive() after
 * each step, because a handler may destroy or hide the target.
 */
#include "platform/ui/input.h"

#include <map>

#include "platform/ui/controls.h"
#include "platform/ui/detail.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

// toggled flips only on an up-to-down change, made by detail::SetKeyDown.
struct KeyState {
  bool down = false;
  bool toggled = false;
};

struct InputState {
  std::map<int, KeyState> keys;
  // An entry lives from keyDown to keyUp of that key, so heldShift can merge the Shift arguments
  // of every key still held.
  std::map<int, int> heldWith;  // key -> the Shift argument it was pressed with
  int extraShift = 0;           // modifiers held for one mouse action
  Control* dragSource = nullptr;
  Window* dragOver = nullptr;
};

// Allocated once and never deleted, so the state stays usable even from static destructors.
InputState& state() {
  static InputState& s = *new InputState;
  return s;
}

// Union of all modifiers in effect now: e.g. a key held down with ShiftMask plus a mouse action
// given CtrlMask yields ShiftMask | CtrlMask.
int heldShift() {
  int s = state().extraShift;
  for (auto& [k, v] : state().heldWith) s |= v;
  return s;
}

// Adds modifiers for one scope and restores the previous value on exit, even when an exception
// leaves the scope.
struct HoldShift {
  explicit HoldShift(int shift) : old(state().extraShift) { state().extraShift |= shift; }
  ~HoldShift() { state().extraShift = old; }
  int old;
};


// The key that types the character, with the Shift it needs; 0 when none does.
int keyFor(char32_t c, int& shift) {
  // Cleared first because every return but the upper-case one leaves it unset. Letters map to
  // upper-case codes ('a', 97, gives 65), and each code here types c again through CharacterOfKey,
  // except '\n', whose Return types 13.
  shift = 0;
  if (c >= 'a' && c <= 'z') return static_cast<int>(c) - 32;
  if (c >= 'A' && c <= 'Z') {
    shift = ShiftMask;
    return static_cast<int>(c);
  }
  if (c >= '0' && c <= '9') return static_cast<int>(c);
  switch (c) {
    case ' ':
      return key::Space;
    case '-':
      return 189;
    case '.':
      return 190;
    case ',':
      return 188;
    case '/':
      return 191;
    case '=':
      return 187;
    case '\n':
      return key::Return;
    default:
      return 0;
  }
}

// Throws when nothing has the focus or the focused window is hidden.
Window& keyTarget() {
  Window* w = detail::FocusWindow();
  if (!w || !w->IsShown())
    throw Error(err::InvalidProcedureCall, "no shown active form to send keys to (show or activate a form first)");
  return *w;
}

void requireShown(Window& target, const char* what) {
  if (!target.IsShown())
    throw Error(err::InvalidProcedureCall,
                std::string("cannot ") + what + " " + target.Name() + ": it is not shown (hidden, or its form is not)");
}

// Alt has no bit here; handlers read it through GetKeyState, which sees the HoldShift scope.
WPARAM mouseFlags(int buttons, int shift) {
  WPARAM w = 0;
  if (buttons & LeftButton) w |= MK_LBUTTON;
  if (buttons & RightButton) w |= MK_RBUTTON;
  if (buttons & MiddleButton) w |= MK_MBUTTON;
  if (shift & ShiftMask) w |= MK_SHIFT;
  if (shift & CtrlMask) w |= MK_CONTROL;
  return w;
}

// Each coordinate keeps only its low 16 bits, so a negative pixel value comes back negative
// through GET_X_LPARAM and GET_Y_LPARAM.
LPARAM point(double x, double y) { return MAKELPARAM(detail::TwipsToPixelsX(x), detail::TwipsToPixelsY(y)); }

}  // namespace

int CharacterOfKey(int vk, int shift) {
  // Any Ctrl or Alt suppresses the character before the key is looked at.
  if (shift & (CtrlMask | AltMask)) return 0;
  // Letters type lower case unless Shift is given: 65 gives 'a' (97), or 'A' with ShiftMask.
  if (vk >= 'A' && vk <= 'Z') return (shift & ShiftMask) ? vk : vk + 32;
  if (vk >= '0' && vk <= '9') return vk;
  // Codes 96 to 105 type digits: 99 gives '3'.
  if (vk >= 96 && vk <= 105) return '0' + (vk - 96);
  switch (vk) {
    case key::Space:
      return ' ';
    case key::Return:
      return 13;
    case key::Back:
      return 8;
    case key::Escape:
      return 27;
    case 106:
      return '*';
    case 107:
      return '+';
    case 109:
    case 189:
      return '-';
    case 110:
    case 190:
      return '.';
    case 111:
    case 191:
      return '/';
    case 188:
      return ',';
    case 187:
      return (shift & ShiftMask) ? '+' : '=';
    default:
      return 0;
  }
}

namespace detail {
// operator[] creates the entry on first use; a second down without an up leaves toggled unchanged.
void SetKeyDown(int vk, bool down) {
  KeyState& k = state().keys[vk];
  if (down && !k.down) k.toggled = !k.toggled;
  k.down = down;
}
// Replaces the held modifiers outright; an enclosing HoldShift still restores its saved value when
// it ends.
void SetHeldShift(int shift) { state().extraShift = shift; }
Control*& DragSourceRef() { return state().dragSource; }
}  // namespace detail

short GetKeyState(int virtualKey) {
  auto it = state().keys.find(virtualKey);
  bool down = it != state().keys.end() && it->second.down;
  bool toggled = it != state().keys.end() && it->second.toggled;
  int held = heldShift();
  // A modifier in a Shift argument counts as its key being down, even when that key was never
  // pressed.
  if ((virtualKey == key::Shift && (held & ShiftMask)) || (virtualKey == key::Control && (held & CtrlMask)) ||
      (virtualKey == key::Menu && (held & AltMask)))
    down = true;
  // The high bit makes the value negative while down, which CurrentShift tests with < 0.
  return static_cast<short>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

int CurrentShift() {
  int s = 0;
  if (GetKeyState(key::Shift) < 0) s |= ShiftMask;
  if (GetKeyState(key::Control) < 0) s |= CtrlMask;
  if (GetKeyState(key::Menu) < 0) s |= AltMask;
  return s;
}

namespace input {

void keyDown(int keyCode, int shift) {
  // Resolved before any state changes, so a throw here leaves no key recorded as held.
  Window& target = keyTarget();
  HWND h = target.hWnd();
  // Recorded before dispatch so KeyDown handlers already see this Shift through GetKeyState.
  state().heldWith[keyCode] = shift;
  detail::SetKeyDown(keyCode, true);
  auto result = detail::DispatchInput(h, WM_KEYDOWN, static_cast<WPARAM>(keyCode), 1);
  // The character follows only a delivered key, and only while the window still exists; a KeyDown
  // handler may destroy it.
  if (result == detail::InputResult::Delivered)
    if (int ch = CharacterOfKey(keyCode, heldShift()); ch && IsWindow(h))
      detail::DispatchInput(h, WM_CHAR, static_cast<WPARAM>(ch), 1);
  DoEvents();
}

void keyUp(int keyCode, int shift) {
  // The Shift stays in effect through KeyUp even when this key was never pressed through keyDown.
  HoldShift hold(shift);
  // Unlike keyDown this does not throw without a shown focus window, so the key state below is
  // always cleared.
  if (Window* w = detail::FocusWindow(); w && w->IsShown())
    detail::DispatchInput(w->hWnd(), WM_KEYUP, static_cast<WPARAM>(keyCode), static_cast<LPARAM>(0xC0000001u));
  detail::SetKeyDown(keyCode, false);
  state().heldWith.erase(keyCode);
  DoEvents();
}

void keyPress(char32_t character) {
  Window& target = keyTarget();
  // Key state is left untouched; only the character is dispatched.
  detail::DispatchInput(target.hWnd(), WM_CHAR, static_cast<WPARAM>(character), 1);
  DoEvents();
}

void press(int keyCode, int shift) {
  // The up goes to whatever has the focus after the down, which a handler may have moved; when
  // keyDown throws, no up is sent.
  keyDown(keyCode, shift);
  keyUp(keyCode, shift);
}

void typeText(std::string_view utf8) {
  // e.g. "Hi!": 'H' becomes press('H', ShiftMask), 'i' press('I', 0), and '!', which no key here
  // types, keyPress('!').
  for (char32_t c : DecodeUtf8(utf8)) {
    int shift = 0;
    if (int vk = keyFor(c, shift))
      press(vk, shift);
    else
      keyPress(c);
  }
}

void tab(bool backwards) { press(key::Tab, backwards ? ShiftMask : 0); }

void mouseDown(Window& target, double x, double y, int button, int shift) {
  requireShown(target, "press the mouse on");
  // A disabled target or ancestor gets no message, and DoEvents is not run either.
  if (!target.IsEnabledChain()) return;
  HoldShift hold(shift);
  // Any button value other than right or middle is sent as the left button.
  UINT msg = button == RightButton ? WM_RBUTTONDOWN : button == MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  SendMessage(target.hWnd(), msg, mouseFlags(button, shift), point(x, y));
  DoEvents();
}

void mouseUp(Window& target, double x, double y, int button, int shift) {
  // The drag ends before DragDrop runs, so a handler starting a new drag is not undone; a
  // non-control target ends the drag without a drop, and no shown check applies.
  if (Control* src = state().dragSource) {
    state().dragSource = nullptr;
    state().dragOver = nullptr;
    if (auto* c = dynamic_cast<Control*>(&target)) c->DragDrop(src, x, y);
    DoEvents();
    return;
  }
  requireShown(target, "release the mouse on");
  if (!target.IsEnabledChain()) return;
  HoldShift hold(shift);
  UINT msg = button == RightButton ? WM_RBUTTONUP : button == MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
  // No button bits, since the button is up by now.
  SendMessage(target.hWnd(), msg, mouseFlags(0, shift), point(x, y));
  DoEvents();
}

void mouseMove(Window& target, double x, double y, int button, int shift) {
  if (Control* src = state().dragSource) {
    if (auto* c = dynamic_cast<Control*>(&target)) {
      // The control left behind gets DragOver with state 1, the target 0 on arrival and 2 on
      // further moves over it; a non-control target changes nothing.
      if (state().dragOver && state().dragOver != &target)
        if (auto* old = dynamic_cast<Control*>(state().dragOver)) old->DragOver(src, x, y, 1);
      int st = state().dragOver == &target ? 2 : 0;
      state().dragOver = &target;
      c->DragOver(src, x, y, st);
    }
    DoEvents();
    return;
  }
  requireShown(target, "move the mouse over");
  if (!target.IsEnabledChain()) return;
  HoldShift hold(shift);
  SendMessage(target.hWnd(), WM_MOUSEMOVE, mouseFlags(button, shift), point(x, y));
  DoEvents();
}

void click(Window& target, int button, int shift) {
  // The middle in the target's scale units.
  clickAt(target, target.ScaleWidth() / 2, target.ScaleHeight() / 2, button, shift);
}

void clickAt(Window& target, double x, double y, int button, int shift) {
  auto a = target.alive();
  mouseDown(target, x, y, button, shift);
  // MouseDown handlers may unload or hide the target; then no up is sent.
  if (!a || !target.IsShown()) return;
  mouseUp(target, x, y, button, shift);
}

void dblClick(Window& target) { dblClickAt(target, target.ScaleWidth() / 2, target.ScaleHeight() / 2); }

void dblClickAt(Window& target, double x, double y) {
  auto a = target.alive();
  clickAt(target, x, y);
  // A handler of the first click may destroy, hide or disable the target; then the double-click is
  // skipped.
  if (!a || !target.IsShown() || !target.IsEnabledChain()) return;
  SendMessage(target.hWnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, point(x, y));
  if (!a || !target.IsShown()) return;
  SendMessage(target.hWnd(), WM_LBUTTONUP, 0, point(x, y));
  DoEvents();
}

namespace {
void cellPoint(FlexGrid& grid, long row, long col, double& x, double& y) {
  // Throws instead of scrolling, so the grid's scroll position is never changed here.
  if (!grid.RowIsVisible(row) || !grid.ColIsVisible(col))
    throw Error(err::InvalidProcedureCall, "cell (" + std::to_string(row) + ", " + std::to_string(col) + ") of " +
                                               grid.FullName() + " is not visible; scroll to it first");
  double left = static_cast<double>(grid.ColPos(col)), top = static_cast<double>(grid.RowPos(row));
  double right = std::min(left + static_cast<double>(grid.ColWidth(col)), grid.VisibleWidth());
  double bottom = std::min(top + static_cast<double>(grid.RowHeight(row)), grid.VisibleHeight());
  // The middle of the part that shows, e.g. ColPos -200, width 1000: left clamps to 0, right 800,
  // x = 400.
  x = (std::max(left, 0.0) + right) / 2;
  y = (std::max(top, 0.0) + bottom) / 2;
}
}  // namespace

void clickCell(FlexGrid& grid, long row, long col, int button, int shift) {
  double x, y;
  cellPoint(grid, row, col, x, y);
  clickAt(grid, x, y, button, shift);
}

void dblClickCell(FlexGrid& grid, long row, long col) {
  double x, y;
  cellPoint(grid, row, col, x, y);
  dblClickAt(grid, x, y);
}

bool setFocus(Control& control) {
  // DoEvents runs even when the move fails, so queued focus events are delivered.
  bool ok = detail::MoveFocus(control);
  DoEvents();
  return ok;
}

void activate(Form& form) {
  // Loaded but hidden forms are refused as well as unloaded ones.
  if (!form.IsLoaded() || !form.Visible())
    throw Error(err::InvalidProcedureCall, "cannot activate " + form.Name() + ": it is not shown");
  detail::ActivateForm(&form);
  DoEvents();
}

void resize(Form& form, double width, double height) {
  if (!form.IsLoaded()) throw Error(err::InvalidProcedureCall, "cannot size " + form.Name() + ": it is not loaded");
  // Defaults from the screen size; WM_GETMINMAXINFO handlers may change any field before the
  // limits are read.
  int sw = detail::TwipsToPixelsX(Screen::Width()), sh = detail::TwipsToPixelsY(Screen::Height());
  MINMAXINFO mmi{};
  mmi.ptMaxSize = POINT{sw, sh};
  mmi.ptMaxPosition = POINT{0, 0};
  mmi.ptMinTrackSize = POINT{112, 27};
  mmi.ptMaxTrackSize = POINT{sw + 12, sh + 12};
  SendMessage(form.hWnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  double tx = Screen::TwipsPerPixelX(), ty = Screen::TwipsPerPixelY();
  // Pixel limits become twips: with 15 twips per pixel, a minimum of 112 pixels raises any width
  // below 1680 to 1680.
  if (width < mmi.ptMinTrackSize.x * tx) width = mmi.ptMinTrackSize.x * tx;
  if (width > mmi.ptMaxTrackSize.x * tx) width = mmi.ptMaxTrackSize.x * tx;
  if (height < mmi.ptMinTrackSize.y * ty) height = mmi.ptMinTrackSize.y * ty;
  if (height > mmi.ptMaxTrackSize.y * ty) height = mmi.ptMaxTrackSize.y * ty;
  // Only the size changes; position stays as it is.
  form.Move(form.Left(), form.Top(), width, height);
  DoEvents();
}

bool closeBox(Form& form) {
  if (!form.IsLoaded()) return true;
  auto a = form.alive();
  SendMessage(form.hWnd(), WM_CLOSE, 0, 0);
  // Read before DoEvents, so only an unload done while WM_CLOSE was handled counts.
  bool closed = !a || !form.IsLoaded();
  DoEvents();
  return closed;
}

void scroll(FlexGrid& grid, long topRow, long leftCol) {
  requireShown(grid, "scroll");
  auto a = grid.alive();
  // Only a changed position sends a message, so equal values raise no Scroll.
  if (topRow != grid.TopRow())
    SendMessage(grid.hWnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<int>(topRow)), 0);
  // The horizontal step is skipped when the vertical scroll destroyed the grid.
  if (a && leftCol != grid.LeftCol())
    SendMessage(grid.hWnd(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<int>(leftCol)), 0);
  DoEvents();
}

void chooseItem(ComboBox& combo, int index) {
  requireShown(combo, "choose from");
  if (!combo.IsEnabledChain()) return;
  auto a = combo.alive();
  // A control that can take the focus must get it first; a refused move, e.g. by Validate, chooses
  // nothing.
  if (combo.CanReceiveFocus() && !combo.HasFocus() && !detail::MoveFocus(combo)) {
    DoEvents();
    return;
  }
  if (!a) return;
  combo.DropDown();
  if (a) combo.ChooseItem(index);
  DoEvents();
}

void upClick(UpDown& updown) {
  requireShown(updown, "click");
  // A disabled up-down still pumps messages but gets no click.
  if (updown.IsEnabledChain()) updown.ClickUp();
  DoEvents();
}

void downClick(UpDown& updown) {
  requireShown(updown, "click");
  if (updown.IsEnabledChain()) updown.ClickDown();
  DoEvents();
}

}  // namespace input
}  // namespace ui
