// A form as a person sees it: its frame and caption, its controls in the order they cover each other,
// and the drawing recorded on each window, written as a PNG file.
#include "platform/picture/picture.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/picture/detail.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"

namespace picture {

using namespace detail;

namespace {

void PaintTree(Canvas& cv, const ui::Window& container, const Place& client);

void PaintLook(Canvas& cv, const ui::Control& c, const Box& b) {
  if (auto* grid = dynamic_cast<const ui::FlexGrid*>(&c)) return PaintGrid(cv, *grid, b);
  if (auto* label = dynamic_cast<const ui::Label*>(&c)) return PaintLabel(cv, *label, b);
  if (auto* button = dynamic_cast<const ui::CommandButton*>(&c)) return PaintButton(cv, *button, b);
  if (auto* check = dynamic_cast<const ui::CheckBox*>(&c)) return PaintCheckBox(cv, *check, b);
  if (auto* text = dynamic_cast<const ui::TextBox*>(&c)) return PaintTextBox(cv, *text, b);
  if (auto* combo = dynamic_cast<const ui::ComboBox*>(&c)) return PaintCombo(cv, *combo, b);
  if (auto* frame = dynamic_cast<const ui::Frame*>(&c)) return PaintFrame(cv, *frame, b);
  if (auto* picture = dynamic_cast<const ui::PictureBox*>(&c)) return PaintPictureBox(cv, *picture, b);
  if (auto* shape = dynamic_cast<const ui::Shape*>(&c)) return PaintShape(cv, *shape, b);
  if (auto* upDown = dynamic_cast<const ui::UpDown*>(&c)) return PaintUpDown(cv, *upDown, b);
  PaintOther(cv, c, b);
}

void PaintControl(Canvas& cv, const ui::Control& c, const Place& container) {
  if (dynamic_cast<const ui::RemoteData*>(&c)) return;  // invisible while the program runs
  gdi::RECT r = c.BoundsPixels();
  Box b = FromEdges(static_cast<long long>(container.x) + r.left, static_cast<long long>(container.y) + r.top,
                    static_cast<long long>(container.x) + r.right, static_cast<long long>(container.y) + r.bottom);
  Box visible = Intersect(b, container.clip);
  if (visible.empty()) return;
  {
    ClipGuard clip(cv, visible);
    PaintLook(cv, c, b);
  }
  // The client area sits inside the border the control's scale size leaves out, centred.
  int insetX = std::max(0, (PxX(c.Width()) - PxX(c.ScaleWidth())) / 2);
  int insetY = std::max(0, (PxY(c.Height()) - PxY(c.ScaleHeight())) / 2);
  Place client;
  client.x = b.x + insetX;
  client.y = b.y + insetY;
  client.clip = Intersect(visible, Box{client.x, client.y, PxX(c.ScaleWidth()), PxY(c.ScaleHeight())});
  PaintTree(cv, c, client);
  // A grid's scroll bars and border are outside what its own drawing reaches.
  if (auto* grid = dynamic_cast<const ui::FlexGrid*>(&c)) {
    ClipGuard clip(cv, visible);
    PaintGridChrome(cv, *grid, b);
  }
}

// The window's contained controls and its recorded drawing, in the order they cover each other.
void PaintTree(Canvas& cv, const ui::Window& container, const Place& client) {
  std::vector<std::pair<long, const ui::Control*>> light, windowed;
  for (const ui::Window* w : container.Children()) {
    auto* c = dynamic_cast<const ui::Control*>(w);
    if (!c || !c->Visible()) continue;
    (IsLightweight(*c) ? light : windowed).emplace_back(c->ZRank(), c);
  }
  auto byRank = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::stable_sort(light.begin(), light.end(), byRank);
  std::stable_sort(windowed.begin(), windowed.end(), byRank);
  for (const auto& [rank, c] : light) PaintControl(cv, *c, client);
  // The window's own drawing comes after its painting (labels included) and before the windows it
  // contains, which clip it.
  ReplayDrawing(cv, container, client);
  for (const auto& [rank, c] : windowed) PaintControl(cv, *c, client);
}

void PaintCaptionButton(Canvas& cv, const Box& b, int kind) {
  cv.Fill(b, Sys(gdi::COLOR_BTNFACE));
  Raised(cv, b);
  COLORREF ink = Sys(gdi::COLOR_BTNTEXT);
  int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  switch (kind) {
    case 0:  // close
      for (int i = -3; i <= 3; ++i) {
        cv.Fill(Box{cx - 1 + i, cy + i, 2, 1}, ink);
        cv.Fill(Box{cx - 1 + i, cy - i, 2, 1}, ink);
      }
      break;
    case 1:  // maximize
      cv.Frame(Box{cx - 4, cy - 4, 9, 8}, ink);
      cv.HLine(cx - 4, cx + 5, cy - 3, ink);
      break;
    default:  // minimize
      cv.Fill(Box{cx - 4, cy + 2, 6, 2}, ink);
  }
}

void PaintFormFrame(Canvas& cv, const ui::Form& form, const Box& whole, const Box& clientBox) {
  cv.Fill(whole, Sys(gdi::COLOR_BTNFACE));
  if (form.BorderStyle() == 0) return;
  cv.Ring(whole, Sys(gdi::COLOR_3DLIGHT), Sys(gdi::COLOR_3DDKSHADOW));
  cv.Ring(Inset(whole, 1), Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_BTNSHADOW));
  Box bar{clientBox.x, whole.y + 4, clientBox.w, clientBox.y - whole.y - 5};
  if (bar.empty()) return;
  cv.Fill(bar, Sys(gdi::COLOR_ACTIVECAPTION));
  int buttonsW = 0;
  if (form.ControlBox()) {
    const int bw = 16, bh = std::max(0, std::min(14, bar.h - 4));
    Box close{bar.right() - 2 - bw, bar.y + (bar.h - bh) / 2, bw, bh};
    PaintCaptionButton(cv, close, 0);
    buttonsW = bw + 4;
    if (form.MaxButton() || form.MinButton()) {
      Box max{close.x - 2 - bw, close.y, bw, bh};
      Box min{max.x - bw, close.y, bw, bh};
      PaintCaptionButton(cv, max, 1);
      PaintCaptionButton(cv, min, 2);
      buttonsW += 2 * bw + 2;
    }
  }
  ui::Font captionFont;
  captionFont.Bold = true;
  TextSpec style;
  style.font = &captionFont;
  style.color = Sys(gdi::COLOR_CAPTIONTEXT);
  style.vAlign = 1;
  Box text{bar.x + 4, bar.y, bar.w - 4 - buttonsW, bar.h};
  ClipGuard clip(cv, text);
  DrawText(cv, form.Caption(), text, style);
}

// Where the form's client area lies in its picture: a form with a border has a frame of equal width on
// every side and its caption bar above.
Box ClientBox(const ui::Form& form) {
  const int width = PxX(form.Width()), height = PxY(form.Height());
  const int frameX = std::max(0, (width - PxX(form.ScaleWidth())) / 2);
  const int frameTop = std::max(0, height - PxY(form.ScaleHeight()) - frameX);
  return Intersect(Box{0, 0, width, height}, Box{frameX, frameTop, PxX(form.ScaleWidth()), PxY(form.ScaleHeight())});
}

// Where a control's client area begins in the picture (as PaintControl places what it contains).
Place ClientOf(const ui::Form& form, const ui::Window& w) {
  const auto* c = dynamic_cast<const ui::Control*>(&w);
  if (!c || !w.Parent() || &w == &form) {
    const Box client = ClientBox(form);
    return Place{client.x, client.y, client};
  }
  const Place container = ClientOf(form, *w.Parent());
  const gdi::RECT r = c->BoundsPixels();
  Place client;
  client.x = container.x + r.left + std::max(0, (PxX(c->Width()) - PxX(c->ScaleWidth())) / 2);
  client.y = container.y + r.top + std::max(0, (PxY(c->Height()) - PxY(c->ScaleHeight())) / 2);
  return client;
}

}  // namespace

void WritePicture(const ui::Form& form, const std::string& pngPath) {
  if (pngPath.empty()) throw std::runtime_error("no file named for the picture of " + form.Name());
  const int width = PxX(form.Width()), height = PxY(form.Height());
  constexpr int kLargest = 16384;
  if (width <= 0 || height <= 0 || width > kLargest || height > kLargest)
    throw std::runtime_error("cannot make a picture of " + form.Name() + ": it is " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
  ReleaseFontCachesAtExit();
  Canvas cv(width, height);
  Box whole{0, 0, width, height};
  Box clientBox = ClientBox(form);
  PaintFormFrame(cv, form, whole, clientBox);
  cv.Fill(clientBox, form.BackColor());
  PaintTree(cv, form, Place{clientBox.x, clientBox.y, clientBox});
  cv.WritePng(pngPath);
}

std::vector<gdi::COLORREF> ControlPixels(const ui::Form& form, const ui::Control& control, const std::string& pngPath) {
  const Readback picture(pngPath);
  const Place container = control.Parent() ? ClientOf(form, *control.Parent()) : ClientOf(form, form);
  const gdi::RECT r = control.BoundsPixels();
  std::vector<gdi::COLORREF> pixels;
  for (int y = container.y + r.top; y < container.y + r.bottom; ++y)
    for (int x = container.x + r.left; x < container.x + r.right; ++x) pixels.push_back(picture.At(x, y));
  return pixels;
}

}  // namespace picture
