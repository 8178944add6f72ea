/*
 * Holds the platform's process-wide window state and the base Window behaviour. A registry maps
 * each handle to its Window; handles are made lazily through hWnd and CreateHandles and removed by
 * DestroyHandles. SendMessage runs a message at once through the window's subclass chain,
 * PostMessage queues it, and DoEvents drains the queue, then sends WM_PAINT to shown windows with
 * a pending update. Each window keeps one update rectangle, clipped to its client area, grown by
 * Invalidate and cleared when OnPaint validates. Text measurement, UTF-8 conversion and screen
 * metrics in twips also live here.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "platform/gdi/gdi.h"
#include "platform/gdi/record.h"
#include "platform/ui/detail.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

struct Registry {
  std::map<HWND, Window*> windows;
  // NewHandle adds 4 before returning, so the first handle is 0x1004 and each later one is 4
  // higher; no handle is 0, which the code treats as no window.
  HWND next = 0x1000;
};

// The platform's process-wide state (here and in the other files of the platform) is made once and never
// destroyed: a library keeps forms in statics of its own (a default instance), and at process exit those
// may be destroyed after the platform's statics would have been.
Registry& registry() {
  static Registry& r = *new Registry;
  return r;
}

struct Posted {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Posted messages wait here in order until DoEvents delivers them.
std::deque<Posted>& queue() {
  static std::deque<Posted>& q = *new std::deque<Posted>;
  return q;
}

// These messages are delivered through detail::DispatchInput instead of SendMessage.
bool isKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

bool checker(HWND hwnd) { return IsWindow(hwnd); }

struct InstallChecker {
  // A namespace-scope object registers IsWindow with gdi as its window checker during static
  // initialization.
  InstallChecker() { gdi::SetWindowChecker(&checker); }
} installChecker;

}  // namespace

// ---- basics ---------------------------------------------------------------------------------------

namespace {
// Carriage returns count nothing; a code point below 0x80 counts 1 unit and any other counts 2.
double widthUnits(std::u32string_view line) {
  double units = 0;
  for (char32_t c : line) {
    if (c == U'\r') continue;
    units += c < 0x80 ? 1 : 2;
  }
  return units;
}
}  // namespace

// A 9-point font gives 240 twips per line and a 12-point font 320.
double LineHeight(const Font& font) { return 240.0 * font.Size / 9.0; }

// The widest line decides. For a 9-point font, "ab" plus one CJK character is 1 + 1 + 2 = 4 units,
// so 4 * 90 = 360 twips.
double TextWidth(const Font& font, std::string_view text) {
  std::u32string all = DecodeUtf8(text);
  double widest = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = all.find(U'\n', start);
    // The last piece runs to the end of the text; text ending in a newline ends with an empty
    // line, and empty text measures 0.
    std::u32string_view line(all.data() + start, (nl == std::u32string::npos ? all.size() : nl) - start);
    widest = std::max(widest, widthUnits(line));
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  return widest * 90.0 * font.Size / 9.0;
}

double TextHeight(const Font& font, std::string_view text) {
  // Counts newline bytes, so "a\nb" at 9 points is 2 * 240 = 480 twips, and a trailing newline
  // adds a line.
  double lines = 1 + static_cast<double>(std::count(text.begin(), text.end(), '\n'));
  return lines * LineHeight(font);
}

namespace {
std::string& appTitle() {
  static std::string t = "Brennick";
  return t;
}
std::string& appHelp() {
  static std::string h;
  return h;
}
int& beeps() {
  static int n = 0;
  return n;
}
}  // namespace

const std::string& App::Title() { return appTitle(); }
void App::Title(std::string title) { appTitle() = std::move(title); }
const std::string& App::HelpFile() { return appHelp(); }
void App::HelpFile(std::string file) { appHelp() = std::move(file); }
// Beeping only counts, so tests can read BeepCount.
void Beep() { ++beeps(); }
int BeepCount() { return beeps(); }

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    std::size_t n;
    // The lead byte gives the sequence length (1 to 4) and the high bits of the code point.
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c >> 5) == 0x6) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c >> 4) == 0xE) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c >> 3) == 0x1E) {
      cp = c & 0x07;
      n = 4;
    } else {
      // A byte that cannot start a sequence becomes U+FFFD and decoding goes on at the next byte.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the input gives one U+FFFD and ends decoding.
    if (i + n > s.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (std::size_t k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // On a bad continuation byte only the lead byte is dropped, so the following byte is read
    // afresh. "\xC3(" decodes to U+FFFD then '('.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string EncodeUtf8(char32_t cp) {
  std::string out;
  // Below 0x80 one byte, below 0x800 two, below 0x10000 three, otherwise four. U+00E9 becomes 0xC3
  // 0xA9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) out += EncodeUtf8(c);
  return out;
}

// ---- screen ---------------------------------------------------------------------------------------

namespace {
// Defaults: 15 twips per pixel and 1024 x 768 pixels, so Width() is 15360 twips.
struct ScreenState {
  int tppx = 15, tppy = 15;
  int widthPx = 1024, heightPx = 768;
  int pointer = 0;
};
ScreenState& screen() {
  static ScreenState& s = *new ScreenState;
  return s;
}
}  // namespace

double Screen::Width() { return static_cast<double>(screen().widthPx) * screen().tppx; }
double Screen::Height() { return static_cast<double>(screen().heightPx) * screen().tppy; }
int Screen::TwipsPerPixelX() { return screen().tppx; }
int Screen::TwipsPerPixelY() { return screen().tppy; }
void Screen::SetTwipsPerPixel(int x, int y) {
  // Both values are checked before either is stored, so a bad pair changes nothing.
  if (x < 1 || y < 1) throw Error(err::InvalidPropertyValue, "twips per pixel must be 1 or more");
  screen().tppx = x;
  screen().tppy = y;
}
void Screen::SetSizePixels(int width, int height) {
  if (width < 1 || height < 1) throw Error(err::InvalidPropertyValue, "screen size must be 1 pixel or more");
  screen().widthPx = width;
  screen().heightPx = height;
}
// Restores every field, the mouse pointer included.
void Screen::Reset() { screen() = ScreenState{}; }
int Screen::MousePointer() { return screen().pointer; }
void Screen::MousePointer(int pointer) { screen().pointer = pointer; }
// 16 pixels, or 240 twips at the default 15 twips per pixel.
double Screen::VScrollBarWidth() { return 16.0 * screen().tppx; }
double Screen::HScrollBarHeight() { return 16.0 * screen().tppy; }

namespace detail {
// Floors, so at 15 twips per pixel 14 twips is pixel 0 and -1 twip is pixel -1.
int TwipsToPixelsX(double twips) { return static_cast<int>(std::floor(twips / Screen::TwipsPerPixelX())); }
int TwipsToPixelsY(double twips) { return static_cast<int>(std::floor(twips / Screen::TwipsPerPixelY())); }
}  // namespace detail

// ---- registry and messages ------------------------------------------------------------------------

namespace detail {
HWND NewHandle() { return registry().next += 4; }
void RegisterWindow(HWND hwnd, Window* w) { registry().windows[hwnd] = w; }
void UnregisterWindow(HWND hwnd) { registry().windows.erase(hwnd); }
// Map order, so windows come ordered by handle.
std::vector<Window*> AllWindows() {
  std::vector<Window*> out;
  for (auto& [h, w] : registry().windows) out.push_back(w);
  return out;
}

LRESULT DispatchAt(Window& w, std::size_t level, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& subs = WindowAccess::subclasses(w);
  // A level past the list is clamped to the newest subclass; level n hands the message to subs[n -
  // 1], and level 0 to WindowProc.
  if (level > subs.size()) level = subs.size();
  if (level == 0) return w.WindowProc(msg, wParam, lParam);
  return WindowAccess::subclassHandle(*subs[level - 1], msg, wParam, lParam);
}
}  // namespace detail

void RtlMoveMemory(void* destination, const void* source, std::size_t length) {
  // A zero length makes no memmove call.
  if (length) std::memmove(destination, source, length);
}

Window* FromHandle(HWND hwnd) {
  auto& r = registry().windows;
  auto it = r.find(hwnd);
  return it == r.end() ? nullptr : it->second;
}

// Handle 0 is never a window.
bool IsWindow(HWND hwnd) { return hwnd != 0 && FromHandle(hwnd) != nullptr; }

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FromHandle(hwnd);
  if (!w) return 0;
  // Entering at the list size starts with the newest subclass.
  return detail::DispatchAt(*w, WindowAccess::subclasses(*w).size(), msg, wParam, lParam);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Posting to an unknown handle queues nothing and returns false.
  if (!IsWindow(hwnd)) return false;
  queue().push_back(Posted{hwnd, msg, wParam, lParam});
  return true;
}

std::size_t PendingMessages() { return queue().size(); }

int DoEvents() {
  int delivered = 0;
  std::set<HWND> painted;
  // Up to 8 rounds, each delivering queued messages, then paints. The loop stops early after a
  // round that delivers nothing; the return is the number of messages and paints delivered.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    // Enough for any real burst; a handler that posts for ever must not hang the caller.
    for (int budget = 100000; !queue().empty() && budget > 0; --budget) {
      Posted p = queue().front();
      queue().pop_front();
      // Messages for windows destroyed after posting are dropped and not counted.
      if (!IsWindow(p.hwnd)) continue;
      if (isKeyMessage(p.msg))
        detail::DispatchInput(p.hwnd, p.msg, p.wParam, p.lParam);
      else
        SendMessage(p.hwnd, p.msg, p.wParam, p.lParam);
      ++delivered;
      any = true;
    }
    // Due windows are gathered first, because painting may create or destroy windows and change
    // the map.
    std::vector<HWND> due;
    for (auto& [h, w] : registry().windows)
      if (w->HasUpdateRect() && w->IsShown() && !painted.count(h)) due.push_back(h);
    for (HWND h : due) {
      Window* w = FromHandle(h);
      // Checked again: an earlier paint may have destroyed this window, validated it or hidden it.
      if (!w || !w->HasUpdateRect() || !w->IsShown()) continue;
      painted.insert(h);
      SendMessage(h, WM_PAINT, 0, 0);
      ++delivered;
      any = true;
    }
    if (!any) break;
  }
  return delivered;
}

// The erase flag is ignored.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool) {
  Window* w = FromHandle(hwnd);
  if (!w) return false;
  w->Invalidate(rect);
  return true;
}

bool ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = FromHandle(hwnd);
  if (!w) return false;
  // The update region is kept as one rectangle: validating part of it validates what it covers
  // wholly, or nothing.
  if (!rect) {
    WindowAccess::validate(*w);
  } else {
    const RECT& u = w->UpdateRect();
    // With an update of (0,0,100,50), validating (0,0,100,40) leaves the whole update in place,
    // while (0,0,100,50) or larger clears it.
    if (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)
      WindowAccess::validate(*w);
  }
  return true;
}

bool GetUpdateRect(HWND hwnd, RECT* rect, bool) {
  Window* w = FromHandle(hwnd);
  // With no update, or an unknown handle, an all-zero rectangle is written and false returned.
  RECT r{};
  bool has = w && w->HasUpdateRect();
  if (has) r = w->UpdateRect();
  if (rect) *rect = r;
  return has;
}

bool UpdateWindow(HWND hwnd) {
  Window* w = FromHandle(hwnd);
  if (!w) return false;
  // Paints synchronously, only when there is an update and the window is shown.
  if (w->HasUpdateRect() && w->IsShown()) SendMessage(hwnd, WM_PAINT, 0, 0);
  return true;
}

void RepaintTwips(HWND hwnd, double left, double top, double right, double bottom) {
  // One pixel is added to right and bottom so the last touched pixel is included. At 15 twips per
  // pixel, 0 to 30 twips covers pixels 0 to 3.
  RECT r{detail::TwipsToPixelsX(left), detail::TwipsToPixelsY(top), detail::TwipsToPixelsX(right) + 1,
         detail::TwipsToPixelsY(bottom) + 1};
  InvalidateRect(hwnd, &r, true);
  UpdateWindow(hwnd);
}

// ---- Window ---------------------------------------------------------------------------------------

Window::Window(std::string name, Window* parent) : name_(std::move(name)), parent_(parent) {
  // The window joins its parent's child list at construction.
  if (parent_) parent_->children_.push_back(this);
}

Window::~Window() {
  // Handles go first, this window's and its children's; the children are then orphaned so they do
  // not reach back into this window later.
  DestroyHandles();
  for (Window* c : children_) c->parent_ = nullptr;
  if (parent_) std::erase(parent_->children_, this);
}

// The nearest Form among this window and its ancestors, or nullptr.
Form* Window::TopForm() {
  for (Window* w = this; w; w = w->parent_)
    if (auto* f = dynamic_cast<Form*>(w)) return f;
  return nullptr;
}

const Form* Window::TopForm() const { return const_cast<Window*>(this)->TopForm(); }

HWND Window::hWnd() {
  if (hwnd_) return hwnd_;
  Form* f = TopForm();
  // Loading the top form may give this window its handle.
  if (f && !f->IsLoaded()) {
    f->EnsureLoaded();
    if (hwnd_) return hwnd_;
  }
  // A form gets its handle only through its own loading, never from CreateHandles here, so it may
  // still return 0.
  if (f == this) return hwnd_;
  CreateHandles();
  return hwnd_;
}

void Window::CreateHandles() {
  if (!hwnd_) {
    hwnd_ = detail::NewHandle();
    detail::RegisterWindow(hwnd_, this);
    // A new handle invalidates the whole client area, so the window is painted once it is shown.
    Invalidate();
  }
  // Children get handles even when this window already had one.
  for (Window* c : children_) c->CreateHandles();
}

void Window::DestroyHandles() {
  // Children lose their handles before their parent does.
  for (Window* c : children_) c->DestroyHandles();
  if (!hwnd_) return;
  // Each attached subclass has its handle cleared and the list is emptied, so none points at the
  // dead handle.
  for (WindowSubclass* s : subclasses_) WindowAccess::clearSubclassHandle(*s);
  subclasses_.clear();
  detail::UnregisterWindow(hwnd_);
  hwnd_ = 0;
  invalid_ = false;
  // A window without a handle has no pending update.
  update_ = RECT{};
}

Window::Alive Window::alive() const {
  Alive a;
  a.token_ = alive_;
  return a;
}

void Window::Move(double left, double top, double width, double height) {
  if (width < 0 || height < 0)
    throw Error(err::InvalidPropertyValue, "Invalid property value: negative size for " + name_);
  // Unchanged bounds call neither hook.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // The old bounds are kept so OnBoundsChanged can invalidate the area the window left in its
  // parent.
  double ol = left_, ot = top_, ow = width_, oh = height_;
  BeforeBoundsChange();
  SetBoundsRaw(left, top, width, height);
  OnBoundsChanged(ol, ot, ow, oh);
}

// Stores the bounds with no hooks and no invalidation.
void Window::SetBoundsRaw(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

// Moves the window between parents' child lists without touching handles or invalidating.
void Window::SetParentRaw(Window* parent) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

RECT Window::ClientRectPixels() const {
  return RECT{0, 0, detail::TwipsToPixelsX(ScaleWidth()), detail::TwipsToPixelsY(ScaleHeight())};
}

RECT Window::BoundsPixels() const {
  // In the parent's pixels; right is floor((left + width) / twips per pixel).
  return RECT{detail::TwipsToPixelsX(left_), detail::TwipsToPixelsY(top_), detail::TwipsToPixelsX(left_ + width_),
              detail::TwipsToPixelsY(top_ + height_)};
}

void Window::InvalidateInParent() {
  if (!parent_ || !hwnd_) return;
  RECT r = BoundsPixels();
  parent_->Invalidate(&r);
}

void Window::OnBoundsChanged(double oldLeft, double oldTop, double oldWidth, double oldHeight) {
  if (!hwnd_) return;
  // A visible child's old and new areas are invalidated in its parent; its own client area is
  // invalidated only when the size changed.
  if (parent_ && visible_) {
    RECT old{detail::TwipsToPixelsX(oldLeft), detail::TwipsToPixelsY(oldTop),
             detail::TwipsToPixelsX(oldLeft + oldWidth), detail::TwipsToPixelsY(oldTop + oldHeight)};
    parent_->Invalidate(&old);
    InvalidateInParent();
  }
  if (oldWidth != width_ || oldHeight != height_) Invalidate();
}

void Window::Visible(bool v) {
  if (v == visible_) return;
  // The area a visible window covers is invalidated in its parent before the flag changes.
  if (visible_) InvalidateInParent();
  visible_ = v;
  if (v) {
    Invalidate();
    InvalidateInParent();
  } else if (auto* c = dynamic_cast<Control*>(this)) {
    detail::FocusLost(*c);
  }
}

void Window::Enabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Invalidate();
  // A control that is disabled loses focus.
  if (!v)
    if (auto* c = dynamic_cast<Control*>(this)) detail::FocusLost(*c);
}

bool Window::IsShown() const {
  // Every window up the chain must be visible and the top form loaded; a window with no form is
  // never shown.
  for (const Window* w = this; w; w = w->parent_)
    if (!w->visible_) return false;
  const Form* f = TopForm();
  return f && f->IsLoaded();
}

bool Window::IsEnabledChain() const {
  // Unlike IsShown, no form or loading is needed.
  for (const Window* w = this; w; w = w->parent_)
    if (!w->enabled_) return false;
  return true;
}

void Window::BackColor(COLORREF c) {
  if (c == backColor_) return;
  backColor_ = c;
  Invalidate();
}

void Window::ForeColor(COLORREF c) {
  if (c == foreColor_) return;
  foreColor_ = c;
  Invalidate();
}

void Window::Font(const ui::Font& f) {
  // An equal font changes nothing; otherwise the window is invalidated before OnFontChanged runs.
  if (f == font_) return;
  font_ = f;
  Invalidate();
  OnFontChanged();
}

void Window::FontName(const std::string& name) {
  // FontName, FontSize and FontBold all go through Font, so an unchanged value does nothing.
  ui::Font f = font_;
  f.Name = name;
  Font(f);
}

void Window::FontSize(double size) {
  // The size must be positive; it throws before anything changes.
  if (size <= 0) throw Error(err::InvalidPropertyValue, "Invalid property value: font size");
  ui::Font f = font_;
  f.Size = size;
  Font(f);
}

void Window::FontBold(bool bold) {
  ui::Font f = font_;
  f.Bold = bold;
  Font(f);
}

void Window::Invalidate(const RECT* rect) {
  if (!hwnd_) return;
  // The rectangle is clipped to the client area. With client (0,0,100,50), (90,40,200,80) becomes
  // (90,40,100,50), and a rectangle wholly outside adds nothing.
  RECT client = ClientRectPixels();
  RECT r = rect ? *rect : client;
  r.left = std::max(r.left, client.left);
  r.top = std::max(r.top, client.top);
  r.right = std::min(r.right, client.right);
  r.bottom = std::min(r.bottom, client.bottom);
  if (gdi::IsRectEmpty(r)) return;
  // A new rectangle is unioned with the pending update, so the update grows to their bounding box.
  update_ = invalid_ ? gdi::UnionRect(update_, r) : r;
  invalid_ = true;
}

void Window::Refresh() {
  if (!hwnd_) return;
  Invalidate();
  // Paints at once, but only if something is invalid (an empty client area leaves nothing) and the
  // window is shown.
  if (invalid_ && IsShown()) SendMessage(hwnd_, WM_PAINT, 0, 0);
}

void Window::OnPaint(const RECT& update) {
  gdi::RecordNote(hwnd_, "paint(" + std::to_string(update.left) + "," + std::to_string(update.top) + "," +
                             std::to_string(update.right) + "," + std::to_string(update.bottom) + ")");
  // Validation happens only here, so an override that never reaches this keeps its update pending.
  WindowAccess::validate(*this);
}

LRESULT Window::WindowProc(UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_PAINT:
      if (invalid_) {
        // A copy is passed because OnPaint validates and clears update_.
        RECT u = update_;
        OnPaint(u);
      }
      return 0;
    case WM_ERASEBKGND:
      // Background erasing is reported as done.
      return 1;
    default:
      return 0;
  }
}

}  // namespace ui
