// Internal to the windows layer: the registry, dispatch, focus and activation machinery shared by its
// source files. Not for use outside platform/ui.
#pragma once
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/subclass.h"
#include "platform/ui/window.h"

namespace ui {

struct WindowAccess {
  static std::vector<WindowSubclass*>& subclasses(Window& w) { return w.subclasses_; }
  static LRESULT subclassHandle(WindowSubclass& s, UINT m, WPARAM wp, LPARAM lp) { return s.handle(m, wp, lp); }
  static void clearSubclassHandle(WindowSubclass& s) { s.hwnd_ = 0; }
  static std::uint64_t hookOrder(const HookHe& h) { return h.order_; }
  static long& zOrder(Control& c) { return c.zOrder_; }
  static const long& zOrder(const Control& c) { return c.zOrder_; }
  static void setIndex(Control& c, int index) { c.index_ = index; }
  static Form*& form(Control& c) { return c.form_; }
  static void validate(Window& w) {
    w.invalid_ = false;
    w.update_ = RECT{};
  }
};

struct FormAccess {
  static Control*& activeControl(Form& f) { return f.activeControl_; }
  static std::vector<Control*>& tabOrder(Form& f) { return f.tabOrder_; }
  static bool& modal(Form& f) { return f.modal_; }
};

namespace detail {

// Registry.
HWND NewHandle();
void RegisterWindow(HWND hwnd, Window* w);
void UnregisterWindow(HWND hwnd);
std::vector<Window*> AllWindows();

// Sends through the subclasses below `level` (the number of subclasses still to pass) to the window.
LRESULT DispatchAt(Window& w, std::size_t level, UINT msg, WPARAM wParam, LPARAM lParam);

enum class InputResult { Swallowed, Consumed, Delivered };
// A key message on its way to a window: the hooks, then the form's dialog keys (Tab, default and
// cancel buttons), then the window.
InputResult DispatchInput(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);
// True when a hook swallowed the message.
bool RunHooks(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);

// Focus and activation.
// Moves the focus to the control (activating its form). False when it could not or Validate refused.
bool MoveFocus(Control& to);
void ActivateForm(Form* form);
// The form went away or was hidden: another shown form becomes active.
void FormGone(Form& form);
void ForgetForm(Form& form);
void FormLoaded(Form& form);
void ControlGoing(Control& control);
// The focused control lost its ability to hold the focus (hidden, disabled): the form keeps it.
void FocusLost(Control& control);
// The window keys go to: the active form's focused control, or the form.
Window* FocusWindow();
// The next control in tab order that can take the focus (nullptr when none).
Control* NextInTabOrder(Form& form, Control* from, bool backwards);

// Key state.
void SetKeyDown(int vk, bool down);
void SetHeldShift(int shift);

// Drag.
Control*& DragSourceRef();

// Conversions.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);

}  // namespace detail
}  // namespace ui
