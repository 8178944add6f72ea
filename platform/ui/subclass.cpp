/*
 * Implements per-window message subclassing and process-wide key hooks on top of the window
 * registry. A WindowSubclass appends itself to its window's subclass list when attached.
 * detail::DispatchAt walks that list from the newest entry down to the window's own WindowProc,
 * and handle decides whether WndProc runs before or after the rest of the chain. Hooks sit in one
 * never-destroyed list; detail::RunHooks picks those watching the target or an ancestor and calls
 * them newest attachment first, until one cancels or the target window goes.
 */
#include "platform/ui/subclass.h"

#include <algorithm>

#include "platform/ui/detail.h"
#include "platform/ui/messages.h"

namespace ui {

// ---- WindowSubclass -------------------------------------------------------------------------------

WindowSubclass::WindowSubclass() = default;

// Detaching on destruction takes this object out of the window's list.
WindowSubclass::~WindowSubclass() { detach(); }

void WindowSubclass::detach() {
  // Runs only when the handle still maps to a window. When the window's handles go first,
  // DestroyHandles has already emptied its list.
  if (Window* w = FromHandle(hwnd_)) std::erase(WindowAccess::subclasses(*w), this);
  hwnd_ = 0;
}

void WindowSubclass::hWnd(HWND hwnd) {
  // Setting the same handle again does nothing, so the subclass keeps its place in the nest.
  if (hwnd == hwnd_) return;
  detach();
  hwnd_ = hwnd;
  // Appending makes this the newest subclass. A handle with no registered window is stored but
  // joins no list.
  if (Window* w = FromHandle(hwnd_)) WindowAccess::subclasses(*w).push_back(this);
}

void WindowSubclass::AddMessage(UINT msg, bool before) {
  // Choosing a message already chosen only updates its before flag; no duplicate is added.
  for (auto& c : messages_)
    if (c.msg == msg) {
      c.before = before;
      return;
    }
  messages_.push_back(Chosen{msg, before});
}

void WindowSubclass::DeleteMessage(UINT msg) {
  std::erase_if(messages_, [msg](const Chosen& c) { return c.msg == msg; });
}

void WindowSubclass::ClearMessages() { messages_.clear(); }

bool WindowSubclass::HasMessage(UINT msg) const {
  return std::any_of(messages_.begin(), messages_.end(), [msg](const Chosen& c) { return c.msg == msg; });
}

// The subclass's index in the list is the level handed to DispatchAt, which calls the subclass
// just below it. With subclasses [A, B], B at index 1 passes to A, and A at index 0 passes to the
// window's WindowProc.
LRESULT WindowSubclass::CallWndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FromHandle(hwnd_);
  if (!w) return 0;
  auto& subs = WindowAccess::subclasses(*w);
  auto it = std::find(subs.begin(), subs.end(), this);
  // A subclass that let go of the window while handling a message hands it to the window itself.
  std::size_t level = it == subs.end() ? 0 : static_cast<std::size_t>(it - subs.begin());
  return detail::DispatchAt(*w, level, msg, wParam, lParam);
}

LRESULT WindowSubclass::handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = std::find_if(messages_.begin(), messages_.end(), [msg](const Chosen& c) { return c.msg == msg; });
  // Messages that were not chosen, or that arrive with no handler set, go on down the chain
  // untouched.
  if (it == messages_.end() || !WndProc) return CallWndProc(msg, wParam, lParam);
  LRESULT result = 0;
  if (it->before) {
    // The chain below sees the message only if the handler calls CallWndProc; otherwise the result
    // stays 0 unless the handler sets it.
    WndProc(msg, wParam, lParam, result);
  } else {
    // If a handler down the chain destroys this subclass, alive_ is freed, the weak pointer
    // expires and WndProc is not raised on the gone object.
    std::weak_ptr<int> alive = alive_;
    result = CallWndProc(msg, wParam, lParam);
    if (!alive.expired()) WndProc(msg, wParam, lParam, result);
  }
  return result;
}

// ---- HookHe ---------------------------------------------------------------------------------------

namespace {
std::vector<HookHe*>& hooks() {
  static std::vector<HookHe*>& h = *new std::vector<HookHe*>;
  return h;
}
std::uint64_t& hookCounter() {
  static std::uint64_t n = 0;
  return n;
}
// Walks from w itself up through its parents, comparing handles only where they exist.
bool isInside(Window* w, HWND ancestor) {
  for (; w; w = w->Parent())
    if (w->HandleIfCreated() == ancestor) return true;
  return false;
}
}  // namespace

// A hook joins the list at construction; RunHooks skips it while its handle is 0.
HookHe::HookHe() { hooks().push_back(this); }

HookHe::~HookHe() { std::erase(hooks(), this); }

void HookHe::hWnd(HWND hwnd) {
  hwnd_ = hwnd;
  // Each attachment draws a new, higher order number, even for the same handle, so the hook just
  // set becomes the first to see messages.
  order_ = ++hookCounter();
}

namespace detail {
// Returns true when a hook swallowed the message or a hook destroyed the target window.
bool RunHooks(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FromHandle(target);
  if (!w) return false;
  std::vector<HookHe*> watching;
  // A snapshot is taken, so hooks made or removed by handlers do not disturb this loop.
  for (HookHe* h : hooks())
    if (h->hWnd() != 0 && isInside(w, h->hWnd())) watching.push_back(h);
  std::sort(watching.begin(), watching.end(),
            [](const HookHe* a, const HookHe* b) { return WindowAccess::hookOrder(*a) > WindowAccess::hookOrder(*b); });
  for (HookHe* h : watching) {
    // A handler may have released another hook (or this one) meanwhile.
    if (std::find(hooks().begin(), hooks().end(), h) == hooks().end()) continue;
    std::int32_t cancel = 0;
    h->OnMessage(target, msg, wParam, lParam, cancel);
    if (cancel != 0) return true;
    // Stops once the target window is gone, reporting the message as handled.
    if (!IsWindow(target)) return true;
  }
  return false;
}
}  // namespace detail

}  // namespace ui
