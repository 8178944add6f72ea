/*
 * Records the drawing methods into the surface window's drawing record. Line converts its twip
 * corners to pixels, records a line or rectangle shape with the surface's width, pen style and
 * raster operation plus a readable note, and moves the current point to the far corner. Cls
 * records a note, puts the current point back at the origin and invalidates the window.
 */
#include "platform/ui/drawing.h"

#include <cmath>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/record.h"
#include "platform/ui/detail.h"
#include "platform/ui/window.h"

namespace ui {

void DrawingSurface::Line(double x1, double y1, double x2, double y2, std::optional<COLORREF> color, LineBox box) {
  Window& w = SurfaceWindow();
  HWND h = w.hWnd();
  COLORREF c = gdi::ResolveColor(color.value_or(w.ForeColor()));
  int px1 = detail::TwipsToPixelsX(x1), py1 = detail::TwipsToPixelsY(y1);
  int px2 = detail::TwipsToPixelsX(x2), py2 = detail::TwipsToPixelsY(y2);
  gdi::Shape s;
  s.box = RECT{px1, py1, px2, py2};
  s.color = c;
  s.width = drawWidth_;
  s.penStyle = drawStyle_;
  s.rop = drawMode_;
  std::string what;
  if (box == LineBox::None) {
    s.kind = gdi::Shape::Kind::Line;
    what = "Line";
  } else {
    s.kind = gdi::Shape::Kind::Rectangle;
    s.fill = box == LineBox::FilledBox ? c : gdi::ResolveColor(fillColor_);
    // A filled box is filled with the line colour. A plain box takes FillColor and is hollow when
    // FillStyle is 1.
    s.hollow = box == LineBox::Box && fillStyle_ == 1;
    what = box == LineBox::FilledBox ? "Line BF" : "Line B";
  }
  gdi::RecordShape(h, s);
  gdi::RecordNote(h, what + "(" + std::to_string(px1) + ", " + std::to_string(py1) + ", " + std::to_string(px2) + ", " +
                         std::to_string(py2) + ", " + gdi::ColorText(c) + ")");
  currentX_ = x2;
  currentY_ = y2;
}

void DrawingSurface::Cls() {
  Window& w = SurfaceWindow();
  gdi::RecordNote(w.hWnd(), "Cls");
  currentX_ = currentY_ = 0;
  w.Invalidate();
}

}  // namespace ui
