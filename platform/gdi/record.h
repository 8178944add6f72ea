// What was drawn: the per-window record of device-context calls, the shapes they produced, and the
// handles that were never given back.
//
// Each window keeps its calls in order as readable lines, for example
//   GetDC -> dc1
//   SelectObject(dc1, pen(solid,1,#0000FF)) -> pen(solid,1,#000000)
//   MoveToEx(dc1, 0, 16)
//   LineTo(dc1, 200, 16)
//   ReleaseDC(dc1) -> 1
// Context numbers are counted per window from 1, so a record reads the same in every run. The windows
// layer adds its own lines for the window's self-painting ("paint(l,t,r,b)") and the forms' drawing
// methods, so the order of a window's painting and the overlay drawn after it is visible.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/gdi/types.h"

namespace gdi {

// A drawn primitive, with the pen, brush and raster operation in force when it was drawn.
struct Shape {
  enum class Kind { Line, Rectangle, Fill, Frame, Text };
  Kind kind = Kind::Line;
  RECT box;            // Line: left,top = from; right,bottom = to. Others: the rectangle (Text: at left,top).
  COLORREF color = 0;  // Line/Rectangle/Frame: pen (Frame: brush) colour; Fill: brush colour; Text: text colour
  int width = 1;       // pen width
  int penStyle = 0;
  COLORREF fill = 0;    // Rectangle: brush colour
  bool hollow = false;  // Rectangle drawn with the null brush
  int rop = 13;         // R2_COPYPEN
  std::string text;
};

// The recorded lines of one window, oldest first.
std::vector<std::string> Record(HWND hwnd);
// The same, joined with "\n" (and ending with one when not empty).
std::string RecordText(HWND hwnd);
std::vector<Shape> Shapes(HWND hwnd);
void ClearRecord(HWND hwnd);
void ClearAllRecords();

// Handles handed out and not given back: contexts not released, pens and brushes not deleted.
int LiveDCs();
int LiveObjects();
int LeakCount();
// One line per leaked handle, e.g. "pen(solid,1,#FF0000)" or "dc2 of window 1004".
std::vector<std::string> Leaks();
// Misuse seen so far: drawing on a released context, deleting a selected object, releasing a context
// on the wrong window. Cleared by ClearFaults.
std::vector<std::string> Faults();
void ClearFaults();

// For the windows layer: add a line of its own to a window's record (self-painting, drawing methods),
// and shapes it draws without a context.
void RecordNote(HWND hwnd, std::string line);
void RecordShape(HWND hwnd, const Shape& shape);

// "#RRGGBB".
std::string ColorText(COLORREF color);

}  // namespace gdi
