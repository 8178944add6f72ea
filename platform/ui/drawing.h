// The drawing methods of forms and picture boxes (Line, Cls and their pen settings). Their drawing
// goes into the window's drawing record like device-context drawing does, in pixels.
#pragma once
#include <optional>

#include "platform/ui/basics.h"

namespace ui {

class Window;

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  int DrawMode() const { return drawMode_; }  // a raster operation (13 copy pen, 7 xor pen, ...)
  void DrawMode(int v) { drawMode_ = v; }
  int DrawWidth() const { return drawWidth_; }  // pixels
  void DrawWidth(int v) { drawWidth_ = v < 1 ? 1 : v; }
  int DrawStyle() const { return drawStyle_; }  // pen style
  void DrawStyle(int v) { drawStyle_ = v; }
  int FillStyle() const { return fillStyle_; }  // 0 solid, 1 transparent
  void FillStyle(int v) { fillStyle_ = v; }
  COLORREF FillColor() const { return fillColor_; }
  void FillColor(COLORREF c) { fillColor_ = c; }
  bool AutoRedraw() const { return autoRedraw_; }
  void AutoRedraw(bool v) { autoRedraw_ = v; }
  double CurrentX() const { return currentX_; }
  void CurrentX(double v) { currentX_ = v; }
  double CurrentY() const { return currentY_; }
  void CurrentY(double v) { currentY_ = v; }

  enum class LineBox { None, Box, FilledBox };
  // A line (or a box) from (x1, y1) to (x2, y2), twips of the client area, in `color` (the surface's
  // ForeColor when none is given). The current point moves to (x2, y2).
  void Line(double x1, double y1, double x2, double y2, std::optional<COLORREF> color = std::nullopt,
            LineBox box = LineBox::None);
  // Clears what the drawing methods drew; the current point goes back to (0, 0).
  void Cls();

 protected:
  virtual Window& SurfaceWindow() = 0;

 private:
  int drawMode_ = 13;
  int drawWidth_ = 1;
  int drawStyle_ = 0;
  int fillStyle_ = 1;
  COLORREF fillColor_ = 0;
  bool autoRedraw_ = false;
  double currentX_ = 0, currentY_ = 0;
};

}  // namespace ui
