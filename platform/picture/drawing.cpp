// The drawing recorded on a window, replayed over what the window painted itself.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/record.h"
#include "platform/picture/detail.h"
#include "platform/ui/window.h"

namespace picture::detail {

namespace {

// The pixels one primitive covers, so that a raster operation touches each of them exactly once.
class Mask {
 public:
  explicit Mask(const Box& area)
      : area_(area), bits_(static_cast<std::size_t>(std::max(0, area.w)) * static_cast<std::size_t>(std::max(0, area.h))) {}
  bool empty() const { return area_.empty(); }
  void Set(long long x, long long y) {
    if (x < area_.x || y < area_.y || x >= area_.right() || y >= area_.bottom()) return;
    bits_[static_cast<std::size_t>(y - area_.y) * static_cast<std::size_t>(area_.w) + static_cast<std::size_t>(x - area_.x)] = 1;
  }
  void SetBox(const Box& b) {
    Box p = Intersect(b, area_);
    for (int y = p.y; y < p.bottom(); ++y)
      for (int x = p.x; x < p.right(); ++x) Set(x, y);
  }
  void Apply(Canvas& cv, COLORREF color, int rop) const {
    if (area_.empty()) return;
    std::uint32_t pen = ToPixel(color);
    cv.BeginPixels();
    for (int y = 0; y < area_.h; ++y) {
      std::uint32_t* row = cv.Row(area_.y + y);
      for (int x = 0; x < area_.w; ++x)
        if (bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(area_.w) + static_cast<std::size_t>(x)]) {
          std::uint32_t& p = row[area_.x + x];
          p = Rop2(rop, pen, p & 0xFFFFFF);
        }
    }
    cv.EndPixels();
  }

 private:
  Box area_;
  std::vector<std::uint8_t> bits_;
};

// On and off runs of the styled one-pixel pens.
const std::vector<int>& DashPattern(int style) {
  static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case gdi::PS_DASH: return dash;
    case gdi::PS_DOT: return dot;
    case gdi::PS_DASHDOT: return dashDot;
    case gdi::PS_DASHDOTDOT: return dashDotDot;
    default: return none;
  }
}

bool PatternOn(const std::vector<int>& pattern, long long step) {
  if (pattern.empty()) return true;
  long long period = 0;
  for (int n : pattern) period += n;
  long long at = step % period;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (at < pattern[i]) return i % 2 == 0;
    at -= pattern[i];
  }
  return true;
}

void Stamp(Mask& m, long long x, long long y, int width) {
  width = std::min(width, 64);  // no window needs a wider pen; this keeps a wild width from stalling
  if (width <= 1) {
    m.Set(x, y);
    return;
  }
  for (long long dy = -(width - 1) / 2; dy <= width / 2; ++dy)
    for (long long dx = -(width - 1) / 2; dx <= width / 2; ++dx) m.Set(x + dx, y + dy);
}

// A line from (x0, y0) to (x1, y1), the last point drawn only when asked (LineTo leaves it out).
// Styles apply to one-pixel pens only; wider pens draw solid, as the platform's do.
void PlotLine(Mask& m, long long x0, long long y0, long long x1, long long y1, bool last, int width, int style) {
  const std::vector<int>& pattern = width <= 1 ? DashPattern(style) : DashPattern(gdi::PS_SOLID);
  // Lines far beyond any window are not worth their steps.
  if (std::llabs(x1 - x0) > (1LL << 20) || std::llabs(y1 - y0) > (1LL << 20)) return;
  long long dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long long err = dx + dy;
  for (long long step = 0;; ++step) {
    bool atEnd = x0 == x1 && y0 == y1;
    if (atEnd && !last) break;
    if (PatternOn(pattern, step)) Stamp(m, x0, y0, width);
    if (atEnd) break;
    long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}


void DrawShape(Canvas& cv, const gdi::Shape& s, bool inclusive, const Place& at, const ui::Window& w) {
  using Kind = gdi::Shape::Kind;
  const long long ox = at.x, oy = at.y;
  switch (s.kind) {
    case Kind::Line: {
      if (s.penStyle == gdi::PS_NULL) return;
      long long x0 = s.box.left + ox, y0 = s.box.top + oy, x1 = s.box.right + ox, y1 = s.box.bottom + oy;
      int pad = s.width + 1;
      Box bbox = FromEdges(std::min(x0, x1) - pad, std::min(y0, y1) - pad, std::max(x0, x1) + pad + 1,
                           std::max(y0, y1) + pad + 1);
      Mask m(Intersect(bbox, at.clip));
      if (m.empty()) return;
      PlotLine(m, x0, y0, x1, y1, inclusive, s.width, s.penStyle);
      m.Apply(cv, s.color, s.rop);
      return;
    }
    case Kind::Rectangle: {
      long long l = std::min(s.box.left, s.box.right), r = std::max(s.box.left, s.box.right);
      long long t = std::min(s.box.top, s.box.bottom), b = std::max(s.box.top, s.box.bottom);
      if (inclusive) ++r, ++b;  // the drawing methods' boxes include their far corner
      Box outer = FromEdges(l + ox, t + oy, r + ox, b + oy);
      bool pen = s.penStyle != gdi::PS_NULL;
      int pw = std::clamp(s.width, 1, 64);
      if (!s.hollow) {
        // Without a pen the fill is one pixel smaller on the right and at the bottom.
        Box inside = pen ? Inset(outer, pw) : Box{outer.x, outer.y, outer.w - 1, outer.h - 1};
        Mask m(Intersect(inside, at.clip));
        m.SetBox(inside);
        m.Apply(cv, s.fill, s.rop);
      }
      if (pen) {
        Mask m(Intersect(outer, at.clip));
        if (pw == 1 && !DashPattern(s.penStyle).empty()) {
          long long L = outer.x, T = outer.y, R = outer.right() - 1, B = outer.bottom() - 1;
          PlotLine(m, L, T, R, T, false, 1, s.penStyle);
          PlotLine(m, R, T, R, B, false, 1, s.penStyle);
          PlotLine(m, R, B, L, B, false, 1, s.penStyle);
          PlotLine(m, L, B, L, T, false, 1, s.penStyle);
        } else {
          m.SetBox(Box{outer.x, outer.y, outer.w, std::min(pw, outer.h)});
          m.SetBox(Box{outer.x, outer.bottom() - pw, outer.w, std::min(pw, outer.h)});
          m.SetBox(Box{outer.x, outer.y, std::min(pw, outer.w), outer.h});
          m.SetBox(Box{outer.right() - pw, outer.y, std::min(pw, outer.w), outer.h});
        }
        m.Apply(cv, s.color, s.rop);
      }
      return;
    }
    case Kind::Fill:
    case Kind::Frame: {
      if (s.hollow) return;
      Box outer = FromEdges(s.box.left + ox, s.box.top + oy, s.box.right + ox, s.box.bottom + oy);
      Mask m(Intersect(outer, at.clip));
      if (s.kind == Kind::Fill) {
        m.SetBox(outer);
      } else {
        m.SetBox(Box{outer.x, outer.y, outer.w, 1});
        m.SetBox(Box{outer.x, outer.bottom() - 1, outer.w, 1});
        m.SetBox(Box{outer.x, outer.y, 1, outer.h});
        m.SetBox(Box{outer.right() - 1, outer.y, 1, outer.h});
      }
      // Brush fills copy whatever raster operation the context has.
      m.Apply(cv, s.kind == Kind::Fill ? s.fill : s.color, gdi::R2_COPYPEN);
      return;
    }
    case Kind::Text: {
      ClipGuard clip(cv, at.clip);
      Box area = FromEdges(s.box.left + ox, s.box.top + oy, s.box.left + ox + (1 << 20), s.box.top + oy + (1 << 20));
      TextSpec style;
      style.font = &w.Font();
      style.color = s.color;
      DrawText(cv, s.text, area, style);
      return;
    }
  }
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }


}  // namespace

// Replays what was drawn on a window, in order. The record's own lines tell the window's painting
// apart from the drawing: a window that painted itself again covered what had been drawn inside the
// painted rectangle, so that part goes back to the window's own look before the drawing goes on.
void ReplayDrawing(Canvas& cv, const ui::Window& w, const Place& at) {
  gdi::HWND h = w.HandleIfCreated();
  if (!h || at.clip.empty()) return;
  std::vector<std::string> lines = gdi::Record(h);
  std::vector<gdi::Shape> shapes = gdi::Shapes(h);
  if (shapes.empty()) return;
  std::vector<std::uint32_t> look;
  bool saved = false;
  auto draw = [&](const gdi::Shape& s, bool inclusive) {
    if (!saved) {
      look = cv.Save(at.clip);
      saved = true;
    }
    DrawShape(cv, s, inclusive, at, w);
  };
  std::size_t next = 0;
  using Kind = gdi::Shape::Kind;
  for (const std::string& line : lines) {
    if (StartsWith(line, "paint(")) {
      int l = 0, t = 0, r = 0, b = 0;
      if (saved && std::sscanf(line.c_str(), "paint(%d,%d,%d,%d)", &l, &t, &r, &b) == 4)
        cv.Restore(look, Intersect(at.clip, cv.Bounds()), FromEdges(at.x + l, at.y + t, at.x + r, at.y + b));
      continue;
    }
    if (line == "Cls") {
      if (saved) cv.Restore(look, Intersect(at.clip, cv.Bounds()), at.clip);
      continue;
    }
    Kind kind = Kind::Line;
    bool inclusive = false;
    bool lineTo = false;
    if (StartsWith(line, "LineTo(")) {
      kind = Kind::Line;
      lineTo = true;
    } else if (StartsWith(line, "Rectangle(")) {
      kind = Kind::Rectangle;
    } else if (StartsWith(line, "FillRect(")) {
      kind = Kind::Fill;
    } else if (StartsWith(line, "FrameRect(")) {
      kind = Kind::Frame;
    } else if (StartsWith(line, "TextOut(")) {
      kind = Kind::Text;
    } else if (StartsWith(line, "Line(")) {
      kind = Kind::Line;
      inclusive = true;
    } else if (StartsWith(line, "Line B(") || StartsWith(line, "Line BF(")) {
      kind = Kind::Rectangle;
      inclusive = true;
    } else {
      continue;
    }
    if (next >= shapes.size() || shapes[next].kind != kind) continue;
    if (lineTo) {
      // A line drawn with the null pen leaves a record line but no shape.
      int x = 0, y = 0;
      const char* args = std::strchr(line.c_str(), ',');
      if (!args || std::sscanf(args, ", %d, %d", &x, &y) != 2) continue;
      if (shapes[next].box.right != x || shapes[next].box.bottom != y) continue;
    }
    draw(shapes[next++], inclusive);
  }
  // Shapes added without a record line of their own: after everything else.
  for (; next < shapes.size(); ++next) draw(shapes[next], false);
}

}  // namespace picture::detail
