#include "refhost/base_class.h"

#include "platform/ui/input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/error.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen.h"
#include "refhost/detail.h"
#include "refhost/resource_pictures.h"

namespace refhost {
namespace {

using host::Byte;
using host::Integer;
using host::Long;

// The UTF-8 sequences of the characters of a text.
std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + n > text.size()) n = text.size() - i;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// ---- drawing ----------------------------------------------------------------------------------------
// The library hands the drawing members twips of the window drawn on; the platform draws in pixels.

constexpr Long kVoidStamp = 1024;
// The bill windows wipe a stamp by repainting this many pixels from its corner, so it stays inside.
constexpr int kStampWidth = 151, kStampHeight = 70;
constexpr int kPlaceholderSize = 32;

int pixelsX(double twips) { return static_cast<int>(std::nearbyint(twips / ui::Screen::TwipsPerPixelX())); }
int pixelsY(double twips) { return static_cast<int>(std::nearbyint(twips / ui::Screen::TwipsPerPixelY())); }

// Colour arguments are 0x00BBGGRR, or a system colour (0x80000000 | index) as colour properties hold them.
gdi::COLORREF toColor(Long colour) { return gdi::ResolveColor(static_cast<gdi::COLORREF>(colour)); }

gdi::RECT toRECT(const host::Rect& r) { return gdi::RECT{r.left, r.top, r.right, r.bottom}; }

// A rectangle given by two corners in twips, in whichever order, as pixels.
gdi::RECT pixelBox(Long left, Long top, Long right, Long bottom) {
  return gdi::RECT{pixelsX(std::min(left, right)), pixelsY(std::min(top, bottom)), pixelsX(std::max(left, right)),
                   pixelsY(std::max(top, bottom))};
}

gdi::RECT intersect(const gdi::RECT& a, const gdi::RECT& b) {
  return gdi::RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
}

ui::Window& requireWindow(Long hwnd, const char* member) {
  ui::Window* w = ui::FromHandle(hwnd);
  if (!w) throw host::Error(std::string(member) + ": " + std::to_string(hwnd) + " is not the handle of a window");
  return *w;
}

void requireContext(Long hdc, const char* member) {
  if (gdi::GetROP2(hdc) == 0)
    throw host::Error(std::string(member) + ": " + std::to_string(hdc) + " is not a live device context");
}

// A pen or brush made for one drawing: deleted on every exit.
struct Owned {
  explicit Owned(gdi::HGDIOBJ h) : handle(h) {}
  ~Owned() { gdi::DeleteObject(handle); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  gdi::HGDIOBJ handle;
};

// A pen or brush made for one drawing and selected into the caller's context: the context gets back
// what it had, and the object is deleted, on every exit.
class Selected {
 public:
  Selected(gdi::HDC dc, gdi::HGDIOBJ object) : dc_(dc), object_(object), previous_(gdi::SelectObject(dc, object)) {}
  ~Selected() {
    if (previous_) gdi::SelectObject(dc_, previous_);
    gdi::DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  gdi::HDC dc_;
  gdi::HGDIOBJ object_;
  gdi::HGDIOBJ previous_;
};

// A context of a window of the caller's, released on every exit.
class WindowDC {
 public:
  WindowDC(Long hwnd, const char* member) : window_(requireWindow(hwnd, member)), hwnd_(hwnd), dc_(gdi::GetDC(hwnd)) {
    if (!dc_) throw host::Error(std::string(member) + ": no device context for window " + std::to_string(hwnd));
  }
  ~WindowDC() { gdi::ReleaseDC(hwnd_, dc_); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  operator gdi::HDC() const { return dc_; }
  const ui::Window& window() const { return window_; }

 private:
  ui::Window& window_;
  gdi::HWND hwnd_;
  gdi::HDC dc_;
};

// The pixels a line covers from (x0, y0) up to, not including, (x1, y1), cut to the rectangle (whose
// right and bottom edges are outside it) and drawn in the selected pen.
void clippedLine(gdi::HDC dc, int x0, int y0, int x1, int y1, const gdi::RECT& clip) {
  if (x0 == x1 && y0 == y1) return;
  if (x0 == x1 || y0 == y1) {
    const bool across = y0 == y1;
    const int fixed = across ? y0 : x0;
    if (across ? (fixed < clip.top || fixed >= clip.bottom) : (fixed < clip.left || fixed >= clip.right)) return;
    const int from = across ? x0 : y0, to = across ? x1 : y1;
    // The same pixels counted upwards, so that a line drawn backwards is cut the same way.
    int lo = from < to ? from : to + 1;
    int hi = from < to ? to : from + 1;
    lo = std::max(lo, across ? clip.left : clip.top);
    hi = std::min(hi, across ? clip.right : clip.bottom);
    if (lo >= hi) return;
    if (across) {
      gdi::MoveToEx(dc, lo, fixed, nullptr);
      gdi::LineTo(dc, hi, fixed);
    } else {
      gdi::MoveToEx(dc, fixed, lo, nullptr);
      gdi::LineTo(dc, fixed, hi);
    }
    return;
  }
  // A slanting line: step k of `steps` lies at the rounded point; keep the steps inside the rectangle.
  const double dx = x1 - x0, dy = y1 - y0;
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  double t0 = 0, t1 = static_cast<double>(steps - 1) / steps;
  auto cut = [&](double p, double q) {  // keeps the t with p * t <= q
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!cut(-dx, x0 - clip.left) || !cut(dx, clip.right - 1 - x0) || !cut(-dy, y0 - clip.top) ||
      !cut(dy, clip.bottom - 1 - y0))
    return;
  const int first = static_cast<int>(std::ceil(t0 * steps - 1e-9));
  const int last = static_cast<int>(std::floor(t1 * steps + 1e-9));
  if (first > last) return;
  auto at = [&](int k, int& x, int& y) {
    x = x0 + static_cast<int>(std::lround(dx * k / steps));
    y = y0 + static_cast<int>(std::lround(dy * k / steps));
  };
  int x = 0, y = 0;
  at(first, x, y);
  gdi::MoveToEx(dc, x, y, nullptr);
  at(last + 1, x, y);
  gdi::LineTo(dc, x, y);
}

// A raised button face with a down arrow, cut to the rectangle being painted.
void drawDropButton(gdi::HDC dc, const gdi::RECT& box, gdi::COLORREF face, const gdi::RECT& clip) {
  const gdi::RECT inside = intersect(box, clip);
  if (gdi::IsRectEmpty(inside)) return;
  {
    Owned brush(gdi::CreateSolidBrush(face));
    gdi::FillRect(dc, &inside, brush.handle);
  }
  const int l = box.left, t = box.top, r = box.right, b = box.bottom, w = r - l, h = b - t;
  if (w < 4 || h < 4) return;
  struct Segment {
    int x0, y0, x1, y1;
  };
  auto lines = [&](int sysColor, std::initializer_list<Segment> segments) {
    Selected pen(dc, gdi::CreatePen(gdi::PS_SOLID, 1, gdi::GetSysColor(sysColor)));
    for (const Segment& s : segments) clippedLine(dc, s.x0, s.y0, s.x1, s.y1, clip);
  };
  lines(gdi::COLOR_BTNHIGHLIGHT, {{l, t, r - 1, t}, {l, t, l, b - 1}});
  lines(gdi::COLOR_3DDKSHADOW, {{l, b - 1, r, b - 1}, {r - 1, t, r - 1, b - 1}});
  lines(gdi::COLOR_BTNSHADOW, {{l + 1, b - 2, r - 1, b - 2}, {r - 2, t + 1, r - 2, b - 2}});
  // The arrow: rows of 7, 5, 3 and 1 pixels (fewer on a small button), centred on the face.
  const int a = std::min({3, (w - 6) / 2, (h - 6) / 2});
  if (a < 1) return;
  const int cx = l + (w - 2) / 2, top = t + (h - (a + 1)) / 2;
  Selected pen(dc, gdi::CreatePen(gdi::PS_SOLID, 1, gdi::GetSysColor(gdi::COLOR_BTNTEXT)));
  for (int i = 0; i <= a; ++i) clippedLine(dc, cx - a + i, top + i, cx + a - i + 1, top + i, clip);
}

void drawVoidStamp(const WindowDC& dc, int left, int top) {
  constexpr gdi::COLORREF red = gdi::RGB(255, 0, 0);
  constexpr std::string_view text = "作废";
  {
    Selected pen(dc, gdi::CreatePen(gdi::PS_SOLID, 2, red));
    gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_BRUSH));
    gdi::Rectangle(dc, left, top, left + kStampWidth, top + kStampHeight);
  }
  {
    Selected pen(dc, gdi::CreatePen(gdi::PS_SOLID, 1, red));
    gdi::Rectangle(dc, left + 4, top + 4, left + kStampWidth - 4, top + kStampHeight - 4);
  }
  const ui::Font& font = dc.window().Font();
  const int textWidth = static_cast<int>(std::ceil(ui::TextWidth(font, text) / ui::Screen::TwipsPerPixelX()));
  const int textHeight = static_cast<int>(std::ceil(ui::TextHeight(font, text) / ui::Screen::TwipsPerPixelY()));
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, red);
  gdi::TextOut(dc, left + (kStampWidth - textWidth) / 2, top + (kStampHeight - textHeight) / 2, text);
}

// A picture the reference host has no drawing of: a box with its number, so that it is seen where it lands.
void drawPlaceholder(const WindowDC& dc, int left, int top, Long pictureID) {
  const gdi::COLORREF ink = gdi::GetSysColor(gdi::COLOR_WINDOWTEXT);
  const gdi::RECT box{left, top, left + kPlaceholderSize, top + kPlaceholderSize};
  {
    Owned brush(gdi::CreateSolidBrush(ink));
    gdi::FrameRect(dc, &box, brush.handle);
  }
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, ink);
  gdi::TextOut(dc, left + 3, top + 3, std::to_string(pictureID));
}

// ---- keys ----------------------------------------------------------------------------------------------

bool hasButton(ui::Form& form, bool isDefault) {
  for (ui::Control* c : form.Controls())
    if (auto* b = dynamic_cast<ui::CommandButton*>(c))
      if ((isDefault ? b->Default() : b->Cancel()) && b->IsShown() && b->IsEnabledChain()) return true;
  return false;
}

// Enter and Esc that the form turns into a click of its default or cancel button type nothing, as a
// Tab that moves the focus does not.
bool formTakesKey(ui::Window& target, int vk) {
  ui::Form* form = target.TopForm();
  if (!form) return false;
  if (vk == ui::key::Return) {
    if (dynamic_cast<ui::CommandButton*>(&target)) return false;
    auto* box = dynamic_cast<ui::TextBox*>(&target);
    return !(box && box->MultiLine()) && hasButton(*form, true);
  }
  if (vk == ui::key::Escape) return hasButton(*form, false);
  return false;
}

class PublicFunctionsObject final : public com::RefCounted<host::PublicFunctions> {
 public:
  explicit PublicFunctionsObject(std::shared_ptr<BaseClassRecord> record) : record_(std::move(record)) {}

  // Tolerant: a text that reads no number, or one beyond 32 bits, gives 0.
  Long StrToLng(std::string_view text) override {
    const double v = StrToDbl(text);
    if (!(std::fabs(v) < 2147483647.5)) return 0;
    return txt::CLng(v);
  }

  double StrToDbl(std::string_view text) override {
    try {
      return detail::NumberOf(text);
    } catch (const txt::Error&) {
      return 0;
    }
  }

  double StrToDate(std::string_view text) override {
    const auto d = txt::TryParseDate(text);
    return d ? static_cast<double>(d->serial()) : 0.0;
  }

  std::string DecimalFormat(Long digits) override {
    std::string f = "#,##0";
    if (digits > 0) f += "." + std::string(static_cast<std::size_t>(std::min<Long>(digits, 15)), '0');
    return f;
  }

  bool GetReceiptInfoField(std::string& info, std::string& value, Integer fieldNo, Byte& separator) override {
    if (fieldNo < 1 || info.empty()) return false;
    const char sep = static_cast<char>(separator);
    std::size_t start = 0;
    for (Integer n = 1; n < fieldNo; ++n) {
      const auto at = info.find(sep, start);
      if (at == std::string::npos) return false;
      start = at + 1;
    }
    const auto end = info.find(sep, start);
    value = info.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
  }

  std::string RemoveChar(std::string_view text, std::string_view ch) override {
    return ReplaceText(ch, "", text, -1);
  }

  std::string ReplaceText(std::string_view find, std::string_view replacement, std::string_view text,
                          Integer all) override {
    std::string out(text);
    if (find.empty()) return out;
    for (std::size_t at = out.find(find); at != std::string::npos; at = out.find(find, at + replacement.size())) {
      out.replace(at, find.size(), replacement);
      if (all == 0) break;
    }
    return out;
  }

  bool ContainsAnyChar(std::string_view text, std::string_view chars) override {
    for (const auto& c : characters(chars))
      if (text.find(c) != std::string_view::npos) return true;
    return false;
  }

  Long ShowMsg(Long hwnd, std::string_view text, Long style, std::string_view caption) override {
    return ui::MessageBoxA(hwnd, std::string(text), std::string(caption), style);
  }

  // An empty picture would pass for "no picture" where the caller asked for one: refused instead.
  ui::Picture LoadResPicture(Long pictureID, Byte kind) override {
    if (pictureID <= 0)
      throw host::Error("PublicFunctions.LoadResPicture: " + std::to_string(pictureID) + " is not a picture ID");
    if (kind > 2)
      throw host::Error("PublicFunctions.LoadResPicture: kind " + std::to_string(kind) +
                        " is none of 0 (bitmap), 1 (icon), 2 (cursor)");
    record_->picturesLoaded.push_back(pictureID);
    ui::Picture p;
    p.Handle = pictureID;
    p.Type = kind == 1 ? 3 : kind == 2 ? 4 : 1;
    GivePicturePixels(p);
    return p;
  }

  void ReleaseResPicture(Long pictureID) override { record_->picturesReleased.push_back(pictureID); }

  void DrawResPicture(Long hwnd, Long x, Long y, Long pictureID) override {
    static constexpr const char* member = "PublicFunctions.DrawResPicture";
    WindowDC dc(hwnd, member);
    const int left = pixelsX(x), top = pixelsY(y);
    if (pictureID == kVoidStamp)
      drawVoidStamp(dc, left, top);
    else
      drawPlaceholder(dc, left, top, pictureID);
  }

  void DrawGridLine(Long hdc, Long x1, Long y1, Long x2, Long y2, Long colour) override {
    requireContext(hdc, "PublicFunctions.DrawGridLine");
    Selected pen(hdc, gdi::CreatePen(gdi::PS_SOLID, 1, toColor(colour)));
    gdi::MoveToEx(hdc, pixelsX(x1), pixelsY(y1), nullptr);
    gdi::LineTo(hdc, pixelsX(x2), pixelsY(y2));
  }

  void DrawCellBox(Long hdc, Long x1, Long y1, Long x2, Long y2, Long colour, host::Rect& updateRect, Long, Long,
                   Long) override {
    requireContext(hdc, "PublicFunctions.DrawCellBox");
    const gdi::RECT clip = toRECT(updateRect);
    if (gdi::IsRectEmpty(clip)) return;
    Selected pen(hdc, gdi::CreatePen(gdi::PS_SOLID, 1, toColor(colour)));
    clippedLine(hdc, pixelsX(x1), pixelsY(y1), pixelsX(x2), pixelsY(y2), clip);
  }

  void DrawFlatBar(Long hdc, Long left, Long top, Long right, Long bottom, Long colour, Integer filled) override {
    requireContext(hdc, "PublicFunctions.DrawFlatBar");
    const gdi::RECT box = pixelBox(left, top, right, bottom);
    Owned brush(gdi::CreateSolidBrush(toColor(colour)));
    if (filled != 0)
      gdi::FillRect(hdc, &box, brush.handle);
    else
      gdi::FrameRect(hdc, &box, brush.handle);
  }

  void DrawCellFrame(Long hdc, Long left, Long top, Long width, Long height, Long, host::Rect& updateRect,
                     Long faceColour, Long, Long, Long) override {
    requireContext(hdc, "PublicFunctions.DrawCellFrame");
    const gdi::RECT clip = toRECT(updateRect);
    const int l = pixelsX(left), t = pixelsY(top);
    const int r = l + pixelsX(width), b = t + pixelsY(height);
    if (gdi::IsRectEmpty(clip) || r <= l || b <= t) return;
    drawDropButton(hdc, gdi::RECT{l, t, r, b}, toColor(faceColour), clip);
  }

  void DrawFrameRect(Long hwnd, Long left, Long top, Long right, Long bottom) override {
    WindowDC dc(hwnd, "PublicFunctions.DrawFrameRect");
    const gdi::RECT box = pixelBox(left, top, right, bottom);
    Owned brush(gdi::CreateSolidBrush(gdi::GetSysColor(gdi::COLOR_BTNSHADOW)));
    gdi::FrameRect(dc, &box, brush.handle);
  }

  // The window paints the rectangle now when it is shown (through its subclasses, so that whatever
  // draws over it draws again); a hidden window keeps it invalid until it is shown.
  Long RepaintRect(Long hwnd, Long& left, Long& top, Long& right, Long& bottom) override {
    requireWindow(hwnd, "PublicFunctions.RepaintRect");
    ui::RepaintTwips(hwnd, std::min(left, right), std::min(top, bottom), std::max(left, right),
                     std::max(top, bottom));
    return 1;
  }

  // Posted, not sent: the caller is usually inside the Change event of the very box it refuses a
  // character of, and the key must arrive after that event has returned.
  void PostKey(Long hwnd, Integer keyCode) override {
    static constexpr const char* member = "PublicFunctions.PostKey";
    ui::Window& target = requireWindow(hwnd, member);
    if (keyCode < 1 || keyCode > 254)
      throw host::Error(std::string(member) + ": " + std::to_string(keyCode) + " is not a key code (1 to 254)");
    const int typed = formTakesKey(target, keyCode) ? 0 : ui::CharacterOfKey(keyCode);
    ui::PostMessage(hwnd, ui::WM_KEYDOWN, static_cast<ui::WPARAM>(keyCode), 1);
    if (typed) ui::PostMessage(hwnd, ui::WM_CHAR, static_cast<ui::WPARAM>(typed), 1);
    ui::PostMessage(hwnd, ui::WM_KEYUP, static_cast<ui::WPARAM>(keyCode), static_cast<ui::LPARAM>(0xC0000001u));
  }

  // Signed, as mouse coordinates left of or above a window are negative.
  Long LoWordOf(Long lParam) override {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(lParam) & 0xFFFFu);
  }
  Long HiWordOf(Long lParam) override {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(lParam) >> 16) & 0xFFFFu);
  }

  void SetLabelValue(ui::Control* label, std::string_view text) override {
    requireLabel(label, "PublicFunctions.SetLabelValue").Caption(std::string(text));
  }
  std::string GetLabelValue(ui::Control* label) override {
    return requireLabel(label, "PublicFunctions.GetLabelValue").Caption();
  }

  // The host's style gives the buttons of its windows that carry the host's command number in their Tag
  // and no caption of their own what shows the command: a bill window's buttons the command's name, a
  // dialog's graphical buttons the command's picture (the same number).
  void ApplyFormStyle(ui::Form* form) override {
    formCall("ApplyFormStyle", form);
    styleCommandButtons(*form, false);
  }
  void SaveFormLayout(ui::Form* form) override { formCall("SaveFormLayout", form); }
  void RestoreFormLayout(ui::Form* form) override {
    formCall("RestoreFormLayout", form);
    styleCommandButtons(*form, true);
  }

  void SetBillMenuState(Long receiptType, bool flag) override {
    record_->billMenuStates.push_back({receiptType, flag});
  }

  void CopyMenuItem(ui::Menu* sourceMenu, ui::Menu* targetMenu) override {
    if (!sourceMenu || !targetMenu) throw host::Error("PublicFunctions.CopyMenuItem: no menu given");
    targetMenu->Caption(sourceMenu->Caption());
    targetMenu->Enabled(sourceMenu->Enabled());
    targetMenu->Checked(sourceMenu->Checked());
    targetMenu->Visible(sourceMenu->Visible());
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::PublicFunctions>(); }

 private:
  static ui::Label& requireLabel(ui::Control* control, const char* member) {
    if (!control) throw host::Error(std::string(member) + ": no label given");
    auto* label = dynamic_cast<ui::Label*>(control);
    if (!label) throw host::Error(std::string(member) + ": the control is not a label");
    return *label;
  }

  static void styleCommandButtons(ui::Form& form, bool pictures) {
    static constexpr struct {
      const char* tag;
      const char* caption;
    } kCommands[] = {{"1001", "保存"},   {"1002", "关闭"},   {"1003", "上一张"}, {"1004", "下一张"},
                     {"1007", "第一张"}, {"1008", "最后一张"}, {"1012", "打印"},   {"1013", "记事簿"}};
    for (ui::Control* control : form.Controls()) {
      auto* button = dynamic_cast<ui::CommandButton*>(control);
      if (!button || !button->Caption().empty()) continue;
      for (const auto& command : kCommands) {
        if (button->Tag() != command.tag) continue;
        if (!pictures) {
          button->Caption(command.caption);
        } else if (button->Style() == 1 && !button->Picture()) {
          const ui::Picture picture{std::atol(command.tag), 1};
          if (GivePicturePixels(picture)) button->Picture(picture);
        }
      }
    }
  }

  void formCall(const char* call, ui::Form* form) {
    if (!form) throw host::Error(std::string("PublicFunctions.") + call + ": no form given");
    record_->formCalls.push_back({call, form->Name()});
  }

  std::shared_ptr<BaseClassRecord> record_;
};

}  // namespace

BaseClass::BaseClass(std::shared_ptr<Session> session)
    : session_(std::move(session)), record_(std::make_shared<BaseClassRecord>()) {}

bool BaseClass::answers(com::REFIID riid) const { return riid == com::iidOf<host::BaseClassService>(); }

std::string BaseClass::MessageLog() { return session_->MessageLog(); }
void BaseClass::MessageLog(std::string_view text) { session_->MessageLog() = std::string(text); }

com::ComPtr<host::PublicFunctions> BaseClass::PublicFunctions() {
  if (!publicFunctions_) publicFunctions_ = com::make<PublicFunctionsObject>(record_);
  return publicFunctions_;
}

Long BaseClass::HandleError(Integer, com::IUnknown*&, Long&, Long& result) {
  std::string what = "unknown error";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
  } else {
    what = "no error is being handled";
  }
  record_->handledErrors.push_back(what);
  result = record_->handleErrorAnswer;
  return result;
}

void BaseClass::CancelUnload(bool cancel) {
  if (cancel) ++record_->cancelUnloads;
}

}  // namespace refhost
