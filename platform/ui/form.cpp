/*
 * Keeps one process-wide record of the loaded forms, the active form and the order in which forms
 * were activated, and runs each form's life: loading, showing (modeless, or modal through the
 * current responder), hiding, unloading and moving the focus between controls. Activation and
 * focus steps raise handlers such as Activate, Validate and LostFocus, which may unload forms or
 * destroy controls, so callers take an alive() token first and stop once it reports the object
 * gone. DispatchInput turns Tab, Return and Escape into form navigation before other input reaches
 * its window, and Form::WindowProc maps raw messages to the form's events in twips.
 */
#include "platform/ui/form.h"

#include <algorithm>
#include <functional>

#include "platform/ui/controls.h"
#include "platform/ui/detail.h"
#include "platform/ui/menu.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

// Holds raw pointers only; ForgetForm, called by the destructor and by finishUnload, removes a
// form from both lists and clears active.
struct Desk {
  Form* active = nullptr;
  std::vector<Form*> loaded;  // load order
  std::vector<Form*> recent;  // most recently activated last
};

Desk& desk() {
  // Allocated once and never deleted, so forms destroyed during static teardown still find it.
  static Desk& d = *new Desk;
  return d;
}

// Any nonzero style counts as bordered; 0 is the only borderless style.
bool hasBorder(int style) { return style != 0; }

}  // namespace

// ---- focus and activation -------------------------------------------------------------------------

namespace detail {

// The new form becomes active and moves to the end of recent before Deactivate runs, so that
// handler already sees it active. Activate runs only if no handler changed the active form
// meanwhile. A null form just deactivates the old one and leaves recent as it is.
void ActivateForm(Form* form) {
  Desk& d = desk();
  if (d.active == form) return;
  Form* old = d.active;
  d.active = form;
  if (form) {
    std::erase(d.recent, form);
    d.recent.push_back(form);
  }
  if (old) old->Deactivate();
  if (form && d.active == form) form->Activate();
}

// Acts only when the leaving form is the active one; it hands activation to the most recently
// activated other form that is loaded and visible, or to none.
void FormGone(Form& form) {
  Desk& d = desk();
  if (d.active != &form) return;
  Form* next = nullptr;
  for (auto it = d.recent.rbegin(); it != d.recent.rend(); ++it)
    if (*it != &form && (*it)->IsLoaded() && (*it)->Visible()) {
      next = *it;
      break;
    }
  ActivateForm(next);
}

void FormLoaded(Form& form) {
  Desk& d = desk();
  if (std::find(d.loaded.begin(), d.loaded.end(), &form) == d.loaded.end()) d.loaded.push_back(&form);
}

void ForgetForm(Form& form) {
  Desk& d = desk();
  std::erase(d.loaded, &form);
  std::erase(d.recent, &form);
  if (d.active == &form) d.active = nullptr;
}

// Returns whether the focus ended on `to`. The target's form is activated first, since Activate
// handlers may disable or destroy `to`. The old control is validated only when `to`
// CausesValidation, and a cancel keeps the focus where it is. For example, if A's Validate itself
// focuses C while moving from A to B, the result is false because C, not B, is active.
bool MoveFocus(Control& to) {
  if (!to.CanReceiveFocus()) return false;
  Form* f = to.TopForm();
  auto toAlive = to.alive();
  if (Screen::ActiveForm() != f) {
    ActivateForm(f);
    if (!toAlive || !to.CanReceiveFocus()) return false;
  }
  Control* from = FormAccess::activeControl(*f);
  if (from == &to) return true;
  if (from && to.CausesValidation()) {
    bool cancel = false;
    auto fromAlive = from->alive();
    from->Validate(cancel);
    if (cancel || !toAlive) return false;
    if (!fromAlive) from = nullptr;
    // The handler may have put the focus somewhere itself.
    if (FormAccess::activeControl(*f) != from && fromAlive) return FormAccess::activeControl(*f) == &to;
  }
  // Set before LostFocus so that handler already sees the new control; GotFocus runs only if no
  // handler moved the focus again.
  FormAccess::activeControl(*f) = &to;
  if (from) {
    from->LostFocus();
    if (!toAlive) return false;
  }
  if (FormAccess::activeControl(*f) == &to) to.GotFocus();
  return true;
}

// Clears the form's focus without choosing another control.
void FocusLost(Control& control) {
  Form* f = control.TopForm();
  if (!f || FormAccess::activeControl(*f) != &control) return;
  FormAccess::activeControl(*f) = nullptr;
  control.LostFocus();
}

// Drops a dying control from its form's focus, tab order and the drag source, so none of them
// keeps a dangling pointer.
void ControlGoing(Control& control) {
  if (Form* f = WindowAccess::form(control)) {
    if (FormAccess::activeControl(*f) == &control) FormAccess::activeControl(*f) = nullptr;
    std::erase(FormAccess::tabOrder(*f), &control);
  }
  if (DragSourceRef() == &control) DragSourceRef() = nullptr;
}

// The active form's created active control, else the form itself; nullptr when no loaded form is
// active.
Window* FocusWindow() {
  Form* f = desk().active;
  if (!f || !f->IsLoaded()) return nullptr;
  Control* c = FormAccess::activeControl(*f);
  if (c && c->IsCreated()) return c;
  return f;
}

// Walks the tab order circularly from `from`, skipping it and controls that are not tab stops or
// cannot take the focus. With 4 entries and `from` at index 1, forward tries 2, 3, 0; with `from`
// unknown, backward starts from n and tries 3, 2, 1, 0.
Control* NextInTabOrder(Form& form, Control* from, bool backwards) {
  auto& order = FormAccess::tabOrder(form);
  if (order.empty()) return nullptr;
  auto n = static_cast<long>(order.size());
  long start = -1;
  if (from) {
    auto it = std::find(order.begin(), order.end(), from);
    if (it != order.end()) start = it - order.begin();
  }
  for (long k = 1; k <= n; ++k) {
    long i = backwards ? ((start < 0 ? n : start) - k) : (start + k);
    // Wraps negative indices: with n = 4, i = -1 gives ((-1 % 4) + 4) % 4 = 3.
    i = ((i % n) + n) % n;
    Control* c = order[static_cast<std::size_t>(i)];
    if (c != from && c->TabStop() && c->CanReceiveFocus()) return c;
  }
  return nullptr;
}

namespace {
// The first shown, enabled default (or cancel) button in Controls() order.
CommandButton* findButton(Form& form, bool isDefault) {
  for (Control* c : form.Controls())
    if (auto* b = dynamic_cast<CommandButton*>(c))
      if ((isDefault ? b->Default() : b->Cancel()) && b->IsShown() && b->IsEnabledChain()) return b;
  return nullptr;
}
}  // namespace

// Hooks see the message first and may swallow it; a handle with no window is swallowed as well.
InputResult DispatchInput(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (RunHooks(target, msg, wParam, lParam)) return InputResult::Swallowed;
  Window* w = FromHandle(target);
  if (!w) return InputResult::Swallowed;
  if (msg == WM_KEYDOWN) {
    Form* f = w->TopForm();
    auto* c = dynamic_cast<Control*>(w);
    int vk = static_cast<int>(wParam);
    if (f && vk == key::Tab) {
      if (Control* next = NextInTabOrder(*f, c, (CurrentShift() & ShiftMask) != 0)) MoveFocus(*next);
      return InputResult::Consumed;
    }
    // Return on a button stays with that button, and a multiline text box keeps Return for itself;
    // otherwise the default button is pressed through Value(true).
    if (f && vk == key::Return && !dynamic_cast<CommandButton*>(w)) {
      auto* tb = dynamic_cast<TextBox*>(w);
      if (!(tb && tb->MultiLine()))
        if (CommandButton* b = findButton(*f, true)) {
          b->Value(true);
          return InputResult::Consumed;
        }
    }
    if (f && vk == key::Escape)
      if (CommandButton* b = findButton(*f, false)) {
        b->Value(true);
        return InputResult::Consumed;
      }
  }
  // Messages that no rule above handles are delivered to their window.
  SendMessage(target, msg, wParam, lParam);
  return InputResult::Delivered;
}

}  // namespace detail

Form* Screen::ActiveForm() { return desk().active; }

Control* Screen::ActiveControl() {
  Form* f = desk().active;
  return f ? f->ActiveControl() : nullptr;
}

// ---- Form -----------------------------------------------------------------------------------------

Form::Form(std::string name) : Window(std::move(name), nullptr) {
  // A new form starts hidden at 4800 by 3600 twips, with its caption set to its name.
  SetVisibleRaw(false);
  SetBoundsRaw(0, 0, 4800, 3600);
  caption_ = Name();
}

Form::~Form() {
  // Detaches its controls first, so that ControlGoing, when they are destroyed later, does not
  // touch this dead form.
  for (Control* c : tabOrder_) WindowAccess::form(*c) = nullptr;
  if (loaded_) {
    SetVisibleRaw(false);
    // The next window's Activate runs here; a failure in it cannot leave a destructor.
    try {
      detail::FormGone(*this);
    } catch (...) {
    }
    DestroyHandles();
  }
  detail::ForgetForm(*this);
}

// loading_ stops re-entry when the Load handler touches the form. loaded_ is set before Load so
// the handler sees the form loaded; if the handler destroyed the form, nothing more is touched.
void Form::EnsureLoaded() {
  if (loaded_ || loading_) return;
  loading_ = true;
  CreateHandles();
  loaded_ = true;
  detail::FormLoaded(*this);
  auto a = alive();
  try {
    Load();
  } catch (...) {
    if (a) {
      loading_ = false;
      loaded_ = false;
      DestroyHandles();
      detail::ForgetForm(*this);
    }
    throw;
  }
  if (a) loading_ = false;
}

void Load(Form& form) { form.EnsureLoaded(); }

// After each handler the alive token is checked; a form destroyed by a handler counts as unloaded.
bool Unload(Form& form, int unloadMode) {
  if (!form.IsLoaded()) return true;
  auto a = form.alive();
  bool cancel = false;
  form.QueryUnload(cancel, unloadMode);
  if (!a) return true;
  if (cancel) return false;
  cancel = false;
  form.Unload(cancel);
  if (!a) return true;
  if (cancel) return false;
  // A handler may already have unloaded the form itself.
  if (!form.IsLoaded()) return true;
  bool wasVisible = form.Visible();
  // The focus is dropped without raising LostFocus.
  FormAccess::activeControl(form) = nullptr;
  if (wasVisible) {
    form.Window::Visible(false);
    detail::FormGone(form);
  }
  if (!a) return true;
  form.finishUnload();
  return true;
}

// Returns a copy, so loading or unloading while iterating does not disturb the caller.
std::vector<Form*> Forms() { return desk().loaded; }

void Form::finishUnload() {
  DestroyHandles();
  loaded_ = false;
  // Loaded again, it is a new window: its first showing then sizes and places it as the first did.
  shownOnce_ = false;
  detail::ForgetForm(*this);
}

void Form::Visible(bool v) {
  if (v) {
    Show();
  } else {
    Hide();
  }
}

// The first showing places the form by StartUpPosition, raises Resize through WM_SIZE, then
// activates the form and focuses its first tab stop when nothing has the focus.
void Form::Show(int modal, Form* owner) {
  EnsureLoaded();
  if (!loaded_) return;
  auto a = alive();
  // Showing modally a form that is already shown modelessly is an error.
  if (modal != vbModeless && Visible() && !modal_)
    throw Error(err::ModalFormAlreadyShown, "Form already displayed; can't show modally: " + Name());
  if (owner) owner_ = owner;
  bool first = !shownOnce_;
  if (first && startUpPosition_ != 0) {
    // Centred on the screen: a screen 15360 wide and a form 4800 wide give l = 5280. With style 1
    // and an owner at Left 1000 and Width 6000, l = 1000 + 600 = 1600. Negative positions clamp to
    // 0; style 3 takes the screen centre here too.
    double l = (Screen::Width() - Width()) / 2, t = (Screen::Height() - Height()) / 2;
    if (startUpPosition_ == 1 && owner_) {
      l = owner_->Left() + (owner_->Width() - Width()) / 2;
      t = owner_->Top() + (owner_->Height() - Height()) / 2;
    }
    SetBoundsRaw(l < 0 ? 0 : l, t < 0 ? 0 : t, Width(), Height());
  }
  if (!Window::Visible()) {
    Window::Visible(true);
    for (Window* w : detail::AllWindows())
      if (w->TopForm() == this) w->Invalidate();
  }
  if (first) {
    shownOnce_ = true;
    SendMessage(HandleIfCreated(), WM_SIZE, windowState_ == vbMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(detail::TwipsToPixelsX(ScaleWidth()), detail::TwipsToPixelsY(ScaleHeight())));
    if (!a || !loaded_) return;
  }
  detail::ActivateForm(this);
  if (!a || !loaded_) return;
  if (!activeControl_)
    if (Control* c = detail::NextInTabOrder(*this, nullptr, false)) detail::MoveFocus(*c);
  if (!a || modal == vbModeless) return;

  // The responder acts on the modal form; a form still shown afterwards is closed as if by its
  // close box, and hidden when that close is refused, so the call returns.
  modal_ = true;
  Responder& r = Responder::current();
  r.modalForm(*this);
  bool closed = false, leftOpen = false;
  if (a && loaded_ && Window::Visible()) {
    closed = true;
    if (!ui::Unload(*this, UnloadMode::FormControlMenu) && a && loaded_ && Window::Visible()) {
      leftOpen = true;
      Hide();
    }
  }
  // The test responder records the outcome only if the responder was not replaced meanwhile.
  if (&Responder::current() == &r)
    if (auto* t = dynamic_cast<TestResponder*>(&r)) t->noteModalEnd(closed, leftOpen);
  if (a) modal_ = false;
}

void Form::Hide() {
  // Touching a form loads it, even just to hide it.
  EnsureLoaded();
  if (!Window::Visible()) return;
  Window::Visible(false);
  detail::FormGone(*this);
}

void Form::Caption(std::string c) {
  caption_ = std::move(c);
  Invalidate();
}

void Form::BorderStyle(int v) {
  // Only 0 to 5 are accepted.
  if (v < 0 || v > 5) throw Error(err::InvalidPropertyValue, "Invalid property value: BorderStyle");
  borderStyle_ = v;
}

double Form::ScaleWidth() const {
  // With 15 twips per pixel and Width 4800, a bordered form gives 4800 - 120 = 4680; the result
  // never goes below 0.
  double w = Width() - (hasBorder(borderStyle_) ? 8.0 * Screen::TwipsPerPixelX() : 0.0);
  return w < 0 ? 0 : w;
}

double Form::ScaleHeight() const {
  double h = Height() - (hasBorder(borderStyle_) ? 28.0 * Screen::TwipsPerPixelY() : 0.0);
  return h < 0 ? 0 : h;
}

// Normal bounds are saved only when leaving vbNormal. Maximizing fills the screen, returning to
// normal restores the saved bounds, and minimizing keeps the current bounds.
void Form::WindowState(int state) {
  if (state < vbNormal || state > vbMaximized)
    throw Error(err::InvalidPropertyValue, "Invalid property value: WindowState");
  if (state == windowState_) return;
  int old = windowState_;
  if (old == vbNormal) {
    normalLeft_ = Left();
    normalTop_ = Top();
    normalWidth_ = Width();
    normalHeight_ = Height();
  }
  windowState_ = state;
  double ol = Left(), ot = Top(), ow = Width(), oh = Height();
  if (state == vbMaximized)
    SetBoundsRaw(0, 0, Screen::Width(), Screen::Height());
  else if (state == vbNormal)
    SetBoundsRaw(normalLeft_, normalTop_, normalWidth_, normalHeight_);
  OnBoundsChanged(ol, ot, ow, oh);
  // When the bounds did not change (as when minimizing), OnBoundsChanged sent nothing, so WM_SIZE
  // is sent here with the new state.
  if (loaded_ && (ol == Left() && ot == Top() && ow == Width() && oh == Height()))
    SendMessage(HandleIfCreated(), WM_SIZE, static_cast<WPARAM>(state), 0);
}

Control* Form::ActiveControl() const { return activeControl_; }

// Depth-first: each control, then its children, before its next sibling.
std::vector<Control*> Form::Controls() const {
  std::vector<Control*> out;
  std::function<void(const Window*)> walk = [&](const Window* w) {
    for (Window* c : w->Children()) {
      if (auto* ctl = dynamic_cast<Control*>(c)) out.push_back(ctl);
      walk(c);
    }
  };
  walk(this);
  return out;
}

// Returns the first match in Controls() order.
Control* Form::FindControl(const std::string& name, int index) const {
  for (Control* c : Controls())
    if (c->Name() == name && c->Index() == index) return c;
  return nullptr;
}

void Form::SetFocus() {
  EnsureLoaded();
  // A hidden or disabled form cannot take the focus.
  if (!Window::Visible() || !Enabled())
    throw Error(err::InvalidProcedureCall,
                "Invalid procedure call or argument: form " + Name() + " cannot take the focus");
  detail::ActivateForm(this);
}

// The flags, position and default item are not used here; the responder picks the item.
void Form::PopupMenu(Menu& menu, int, std::optional<double>, std::optional<double>, Menu*) {
  EnsureLoaded();
  Menu* chosen = Responder::current().popupMenu(*this, menu);
  if (chosen) chosen->Choose();
}

void Form::BeforeBoundsChange() {
  if (loaded_) SendMessage(HandleIfCreated(), WM_WINDOWPOSCHANGING, 0, 0);
}

// Nothing is sent before the form is loaded. A size change sends WM_SIZE (which raises Resize) and
// repaints; a move alone sends WM_MOVE.
void Form::OnBoundsChanged(double oldLeft, double oldTop, double oldWidth, double oldHeight) {
  if (!loaded_) return;
  if (oldWidth != Width() || oldHeight != Height()) {
    Invalidate();
    WPARAM kind = windowState_ == vbMaximized   ? SIZE_MAXIMIZED
                  : windowState_ == vbMinimized ? SIZE_MINIMIZED
                                                : SIZE_RESTORED;
    SendMessage(HandleIfCreated(), WM_SIZE, kind,
                MAKELPARAM(detail::TwipsToPixelsX(ScaleWidth()), detail::TwipsToPixelsY(ScaleHeight())));
  } else if (oldLeft != Left() || oldTop != Top()) {
    SendMessage(HandleIfCreated(), WM_MOVE, 0, 0);
  }
}

void Form::OnPaint(const RECT& update) {
  Window::OnPaint(update);
  Paint();
}

LRESULT Form::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto a = alive();
  // Mouse coordinates arrive in pixels and are passed to handlers in twips.
  auto twipsX = [&] { return GET_X_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelX()); };
  auto twipsY = [&] { return GET_Y_LPARAM(lParam) * static_cast<double>(Screen::TwipsPerPixelY()); };
  auto shiftOf = [&] {
    int s = 0;
    if (wParam & MK_SHIFT) s |= ShiftMask;
    if (wParam & MK_CONTROL) s |= CtrlMask;
    return s;
  };
  switch (msg) {
    case WM_SIZE:
      Resize();
      return 0;
    case WM_CLOSE:
      ui::Unload(*this, UnloadMode::FormControlMenu);
      return 0;
    case WM_KEYDOWN: {
      int code = static_cast<int>(wParam);
      KeyDown(code, CurrentShift());
      return 0;
    }
    case WM_CHAR: {
      int ch = static_cast<int>(wParam);
      KeyPress(ch);
      return 0;
    }
    case WM_KEYUP: {
      int code = static_cast<int>(wParam);
      KeyUp(code, CurrentShift());
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      int button = msg == WM_LBUTTONDOWN ? LeftButton : msg == WM_RBUTTONDOWN ? RightButton : MiddleButton;
      // mouseButton_ records buttons pressed on this form, so Click fires only for a left release
      // that followed a left press here.
      mouseButton_ |= button;
      MouseDown(button, shiftOf(), twipsX(), twipsY());
      return 0;
    }
    case WM_MOUSEMOVE: {
      int b = 0;
      if (wParam & MK_LBUTTON) b |= LeftButton;
      if (wParam & MK_RBUTTON) b |= RightButton;
      if (wParam & MK_MBUTTON) b |= MiddleButton;
      MouseMove(b, shiftOf(), twipsX(), twipsY());
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      int button = msg == WM_LBUTTONUP ? LeftButton : msg == WM_RBUTTONUP ? RightButton : MiddleButton;
      bool was = (mouseButton_ & button) != 0;
      mouseButton_ &= ~button;
      MouseUp(button, shiftOf(), twipsX(), twipsY());
      // The alive check skips Click when the MouseUp handler destroyed the form.
      if (a && was && button == LeftButton) Click();
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      DblClick();
      return 0;
    default:
      return Window::WindowProc(msg, wParam, lParam);
  }
}

}  // namespace ui
