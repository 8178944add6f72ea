/*
 * Holds what every control shares: its container, its place in the form's tab order, z order,
 * focus and drag state, and the turning of window messages into events. The constructor gives each
 * control the next value of one process-wide z counter and appends it to its form's tab order, so
 * construction order sets both stacking and tab order until changed. WindowProc raises the key
 * events with the form's preview first, and the mouse events with the virtual default actions
 * around them. After each handler it returns at once when the alive() token turns false.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/ui/detail.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {
// Shared by all controls: each construction and each ZOrder call takes the next value, so a larger
// zOrder_ is further in front.
long& zCounter() {
  static long n = 0;
  return n;
}

int buttonOf(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return LeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return RightButton;
    default:
      return MiddleButton;
  }
}

// Shift and Ctrl come from the message's MK flags; Alt is read from the Menu key's state, where a
// negative value means held.
int shiftOf(WPARAM w) {
  int s = 0;
  if (w & MK_SHIFT) s |= ShiftMask;
  if (w & MK_CONTROL) s |= CtrlMask;
  if (GetKeyState(key::Menu) < 0) s |= AltMask;
  return s;
}

int buttonsHeld(WPARAM w) {
  int b = 0;
  if (w & MK_LBUTTON) b |= LeftButton;
  if (w & MK_RBUTTON) b |= RightButton;
  if (w & MK_MBUTTON) b |= MiddleButton;
  return b;
}
}  // namespace

Control::Control(Window* container, std::string name, int index) : Window(std::move(name), container), index_(index) {
  zOrder_ = ++zCounter();
  BackColor(vbButtonFace);
  ForeColor(vbButtonText);
  // Only controls on a form join a tab order. A control added after the form's handles exist gets
  // its own handles at once.
  if (Form* f = TopForm()) {
    form_ = f;
    FormAccess::tabOrder(*f).push_back(this);
    if (f->IsCreated()) CreateHandles();
  }
}

Control::~Control() { detail::ControlGoing(*this); }

std::string Control::FullName() const { return index_ < 0 ? Name() : Name() + "(" + std::to_string(index_) + ")"; }

void Control::Container(Window* container) {
  if (container == Parent()) return;
  if (!container || container->TopForm() != TopForm())
    throw Error(err::InvalidPropertyValue, "Invalid property value: " + FullName() + " can only move within its form");
  // Walking up from the new container rejects the control itself and any container inside it,
  // either of which would make a cycle.
  for (Window* w = container; w; w = w->Parent())
    if (w == this) throw Error(err::InvalidPropertyValue, "Invalid property value: a control cannot contain itself");
  InvalidateInParent();
  SetParentRaw(container);
  InvalidateInParent();
}

// A control with no form, or one missing from the order, reports 0.
int Control::TabIndex() const {
  const Form* f = TopForm();
  if (!f) return 0;
  auto& order = FormAccess::tabOrder(const_cast<Form&>(*f));
  auto it = std::find(order.begin(), order.end(), this);
  return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

void Control::TabIndex(int index) {
  if (index < 0) throw Error(err::InvalidPropertyValue, "Invalid property value: TabIndex below 0");
  Form* f = TopForm();
  if (!f) return;
  auto& order = FormAccess::tabOrder(*f);
  std::erase(order, this);
  // The control is removed first, so the clamp uses the shortened list: with [a, b, c],
  // c.TabIndex(0) gives [c, a, b] and a.TabIndex(9) gives [b, c, a].
  std::size_t at = std::min(static_cast<std::size_t>(index), order.size());
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Control::BorderStyle(int v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  Invalidate();
}

void Control::ZOrder(int position) {
  // Any non-zero position takes the negated next value, smaller than every earlier one, so the
  // control sent back last is the backmost.
  zOrder_ = position == 0 ? ++zCounter() : -(++zCounter());
  Invalidate();
  InvalidateInParent();
}

int Control::ZRank() const {
  if (!Parent()) return 0;
  int rank = 0;
  // Counts the sibling controls with a smaller zOrder_: values 3, 5 and -7 rank 1, 2 and 0.
  for (Window* w : Parent()->Children())
    if (auto* c = dynamic_cast<Control*>(w); c && c != this && c->zOrder_ < zOrder_) ++rank;
  return rank;
}

bool Control::CanReceiveFocus() const {
  if (!CanFocus() || !IsShown() || !IsEnabledChain()) return false;
  const Form* f = TopForm();
  return f && f->IsLoaded() && f->Enabled();
}

void Control::SetFocus() {
  if (!CanReceiveFocus())
    throw Error(err::InvalidProcedureCall, "Invalid procedure call or argument: " + FullName() +
                                               " cannot take the focus (hidden, disabled or not focusable)");
  detail::MoveFocus(*this);
}

bool Control::TrySetFocus() {
  if (!CanReceiveFocus()) return false;
  return detail::MoveFocus(*this);
}

bool Control::HasFocus() const {
  const Form* f = TopForm();
  return f && Screen::ActiveForm() == f && f->ActiveControl() == this;
}

void Control::Drag(int action) {
  Control*& src = detail::DragSourceRef();
  // Action 1 sets the one shared drag source. Any other action clears it only when this control is
  // the source, leaving another control's drag alone.
  if (action == 1) {
    src = this;
  } else if (src == this) {
    src = nullptr;
  }
}

Control* Control::DragSource() { return detail::DragSourceRef(); }

void Control::CopyPropertiesFrom(const Control& other) {
  // The first group goes through the setters. The fields below are assigned directly, so
  // BorderStyle's repaint does not run for them.
  Move(other.Left(), other.Top(), other.Width(), other.Height());
  Enabled(other.Enabled());
  BackColor(other.BackColor());
  ForeColor(other.ForeColor());
  Font(other.Font());
  MousePointer(other.MousePointer());
  MouseIcon(other.MouseIcon());
  Tag(other.Tag());
  HelpContextID(other.HelpContextID());
  toolTip_ = other.toolTip_;
  tabStop_ = other.tabStop_;
  causesValidation_ = other.causesValidation_;
  appearance_ = other.appearance_;
  borderStyle_ = other.borderStyle_;
  dragIcon_ = other.dragIcon_;
}

// The form sees the key first and may change it or set it to 0; a 0 stops the control's KeyDown.
// The result is true only when the control is still alive and the key is still non-zero, and the
// default action gets the possibly changed code.
bool Control::RaiseKeyDown(int& keyCode, int shift) {
  auto a = alive();
  Form* f = TopForm();
  if (f && f->KeyPreview()) {
    f->KeyDown(keyCode, shift);
    if (!a) return false;
  }
  if (keyCode == 0) return false;
  KeyDown(keyCode, shift);
  return a && keyCode != 0;
}

bool Control::RaiseKeyPress(int& keyAscii) {
  auto a = alive();
  Form* f = TopForm();
  if (f && f->KeyPreview()) {
    f->KeyPress(keyAscii);
    if (!a) return false;
  }
  if (keyAscii == 0) return false;
  KeyPress(keyAscii);
  return a && keyAscii != 0;
}

bool Control::RaiseKeyUp(int& keyCode, int shift) {
  auto a = alive();
  Form* f = TopForm();
  if (f && f->KeyPreview()) {
    f->KeyUp(keyCode, shift);
    if (!a) return false;
  }
  if (keyCode == 0) return false;
  KeyUp(keyCode, shift);
  return a && keyCode != 0;
}

void Control::OnKeyDefault(int, int) {}
void Control::OnCharDefault(int) {}
void Control::OnKeyUpDefault(int, int) {}
void Control::OnMouseDownDefault(int, int, double, double) {}
void Control::OnMouseMoveDefault(int, int, double, double) {}
void Control::OnMouseUpDefault(int, int, double, double) {}
void Control::OnUserClick() { Click(); }

LRESULT Control::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto a = alive();
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      int code = static_cast<int>(wParam);
      int shift = CurrentShift();
      if (RaiseKeyDown(code, shift)) OnKeyDefault(code, shift);
      return 0;
    }
    case WM_CHAR: {
      int ch = static_cast<int>(wParam);
      if (RaiseKeyPress(ch)) OnCharDefault(ch);
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      int code = static_cast<int>(wParam);
      int shift = CurrentShift();
      if (RaiseKeyUp(code, shift)) OnKeyUpDefault(code, shift);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      int button = buttonOf(msg);
      int shift = shiftOf(wParam);
      // Pixel coordinates become twips: 10 pixels at 15 twips per pixel give 150.
      double x = GET_X_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelX());
      double y = GET_Y_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelY());
      pressedButton_ |= button;
      if (button == LeftButton) focusRefused_ = false;
      OnMouseDownDefault(button, shift, x, y);
      if (!a) return 0;
      MouseDown(button, shift, x, y);
      if (!a) return 0;
      // A left press moves the focus here. If the move is refused, focusRefused_ stays set until
      // the next left press and blocks the click on release.
      if (button == LeftButton && CanReceiveFocus() && !HasFocus()) focusRefused_ = !detail::MoveFocus(*this);
      return 0;
    }
    case WM_MOUSEMOVE: {
      double x = GET_X_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelX());
      double y = GET_Y_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelY());
      int b = buttonsHeld(wParam);
      int shift = shiftOf(wParam);
      OnMouseMoveDefault(b, shift, x, y);
      if (!a) return 0;
      MouseMove(b, shift, x, y);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      int button = buttonOf(msg);
      int shift = shiftOf(wParam);
      double x = GET_X_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelX());
      double y = GET_Y_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelY());
      bool wasPressed = (pressedButton_ & button) != 0;
      pressedButton_ &= ~button;
      OnMouseUpDefault(button, shift, x, y);
      if (!a) return 0;
      MouseUp(button, shift, x, y);
      if (!a) return 0;
      // A Click needs a left release whose press set this control's pressed bit, a focus move that
      // was not refused, and containers that are all enabled.
      if (button == LeftButton && wasPressed && !focusRefused_ && IsEnabledChain()) OnUserClick();
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      int shift = shiftOf(wParam);
      double x = GET_X_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelX());
      double y = GET_Y_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelY());
      // A double click runs only the mouse-down default and DblClick: no MouseDown, MouseUp, focus
      // move or Click.
      OnMouseDownDefault(LeftButton, shift, x, y);
      if (!a) return 0;
      DblClick();
      return 0;
    }
    default:
      return Window::WindowProc(msg, wParam, lParam);
  }
}

namespace detail {
// Any number other than 360 and 365 is raised as 340, an array element that does not exist.
[[noreturn]] void ThrowArrayError(int number, const std::string& name, int index) {
  switch (number) {
    case err::ObjectAlreadyLoaded:
      throw Error(number, "Object already loaded: " + name + "(" + std::to_string(index) + ")");
    case err::CannotUnloadNow:
      throw Error(number, "Can't unload controls created at design time: " + name + "(" + std::to_string(index) + ")");
    default:
      throw Error(err::ControlArrayElementMissing,
                  "Control array element '" + std::to_string(index) + "' doesn't exist: " + name);
  }
}
}  // namespace detail

}  // namespace ui
