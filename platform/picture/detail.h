// What the parts of the picture share: picture pixels and the platform's units, the canvas the form is
// drawn on, text as the windows layer lays it out, and the painters of each kind of control. Nothing
// here is for the picture's users; they include picture.h.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi.h"

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class Control;
class FlexGrid;
class Form;
class Frame;
class Label;
class PictureBox;
class Shape;
class TextBox;
class UpDown;
class Window;
struct Font;
struct Picture;
}  // namespace ui

namespace picture::detail {

using gdi::COLORREF;

// ---- geometry and units (canvas.cpp) ----

// Picture pixels: x, y of the top left corner, width and height.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
};

Box Intersect(const Box& a, const Box& b);
Box Inset(const Box& b, int n);
// From edges, clamped so that absurd coordinates cannot overflow the arithmetic further on.
Box FromEdges(long long l, long long t, long long r, long long b);
int TppX();
int TppY();
// Rounded down, as the windows layer turns twips into pixels, so edges meet where its own do.
int PxX(double twips);
int PxY(double twips);
COLORREF Sys(int index);
COLORREF Resolve(COLORREF c);
// The picture keeps pixels as 0x00RRGGBB; the platform's colours are 0x00BBGGRR.
std::uint32_t ToPixel(COLORREF c);
// The platform's sixteen binary raster operations, bit by bit on pen and destination.
std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dst);

// ---- the canvas (canvas.cpp) ----

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  const Box& Bounds() const { return bounds_; }

  void SetColor(COLORREF c);
  void Fill(const Box& b, COLORREF c);
  // [x0, x1) on row y; [y0, y1) on column x.
  void HLine(int x0, int x1, int y, COLORREF c) { Fill(Box{x0, y, x1 - x0, 1}, c); }
  void VLine(int x, int y0, int y1, COLORREF c) { Fill(Box{x, y0, 1, y1 - y0}, c); }
  // A one-pixel ring: top and left in one colour, bottom and right (with their corners) in the other.
  void Ring(const Box& b, COLORREF topLeft, COLORREF bottomRight);
  void Frame(const Box& b, COLORREF c) { Ring(b, c, c); }
  // A dotted rectangle as focus is shown.
  void FocusRect(const Box& b);

  // Pixel access for the raster operations; cairo must see the changes afterwards.
  std::uint32_t* Row(int y);
  void BeginPixels();
  void EndPixels();

  // A copy of the pixels in `area` (within the picture), to be put back in part later.
  std::vector<std::uint32_t> Save(const Box& area);
  void Restore(const std::vector<std::uint32_t>& saved, const Box& savedArea, const Box& part);

  // Written beside the target first, so that a failed write leaves an existing file as it was.
  void WritePng(const std::string& path);

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  Box bounds_;
};

// A PNG file read back.
class Readback {
 public:
  // Throws std::runtime_error when the file cannot be read.
  explicit Readback(const std::string& path);
  ~Readback();
  Readback(const Readback&) = delete;
  Readback& operator=(const Readback&) = delete;
  // The pixel as a platform colour, or 0xFFFFFFFF outside the picture.
  COLORREF At(int x, int y) const;

 private:
  cairo_surface_t* surface_;
};

// Drawing limited to a box for as long as the guard lives.
class ClipGuard {
 public:
  ClipGuard(Canvas& cv, const Box& b);
  ~ClipGuard();
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

 private:
  cairo_t* cr_;
};

// 3-D edges of the classic scheme.
void Raised(Canvas& cv, const Box& b);
void Sunken(Canvas& cv, const Box& b);
void Etched(Canvas& cv, const Box& b);
// The border a control's BorderStyle and Appearance give it; returns the box inside it.
Box ControlBorder(Canvas& cv, const Box& b, int borderStyle, int appearance);
// A small solid triangle pointing up (dir -1) or down (dir 1), centred in the box.
void Arrow(Canvas& cv, const Box& b, int dir, COLORREF c);

// ---- the pictures hosts made (images.cpp) ----

// The size of what the picture shows; false when nobody gave it pixels.
bool PictureSize(const ui::Picture& picture, int& width, int& height);
// Draws what the picture shows with its top left corner at (x, y); faded for a disabled control.
void DrawPicture(Canvas& cv, const ui::Picture& picture, int x, int y, bool faded);

// ---- fonts and text (text.cpp) ----

bool IsChineseFamily();
// The face every text is drawn in (one that covers Chinese when the machine has one).
const std::string& FaceName();
// Gives cairo's and fontconfig's caches back at exit (once registered, stays registered).
void ReleaseFontCachesAtExit();

struct TextSpec {
  const ui::Font* font = nullptr;
  COLORREF color = 0;
  int hAlign = 0;  // 0 left, 1 centre, 2 right
  int vAlign = 0;  // 0 top, 1 centre, 2 bottom
  bool wrap = false;
  bool mnemonic = false;
  bool disabled = false;
};


// "&" marks the access key (its index in `underline`, -1 for none), "&&" stands for "&".
std::u32string StripMnemonic(const std::u32string& text, long& underline);
// The width the windows layer gives a line of text, in picture pixels.
double ModelWidthPx(const ui::Font& font, std::u32string_view line);
// Text laid out as the windows layer measures it: lines at "\n", wrapped by whole characters when
// asked, each line as wide as the platform's metrics say; clipped to the area by the caller.
void DrawText(Canvas& cv, std::string_view text, const Box& area, const TextSpec& style);

// ---- the recorded drawing (drawing.cpp) ----

// Where a window's drawing goes: its client origin in the picture and the part of the picture it
// may touch (its client area inside all its containers).
struct Place {
  int x = 0, y = 0;
  Box clip;
};

// Replays what was drawn on a window, in order, over what the window painted itself.
void ReplayDrawing(Canvas& cv, const ui::Window& w, const Place& at);

// ---- controls (controls.cpp) and the flex grid (grid.cpp) ----

// Labels and figures have no window of their own: painted under every control that has one.
bool IsLightweight(const ui::Control& c);
int AlignOf(int alignment);
TextSpec SpecFor(const ui::Control& c, COLORREF color);
void PaintLabel(Canvas& cv, const ui::Label& l, const Box& b);
void PaintButton(Canvas& cv, const ui::CommandButton& btn, const Box& b);
void PaintCheckBox(Canvas& cv, const ui::CheckBox& chk, const Box& b);
void PaintTextBox(Canvas& cv, const ui::TextBox& t, const Box& b);
void PaintCombo(Canvas& cv, const ui::ComboBox& c, const Box& b);
void PaintFrame(Canvas& cv, const ui::Frame& f, const Box& b);
void PaintShape(Canvas& cv, const ui::Shape& s, const Box& b);
void PaintUpDown(Canvas& cv, const ui::UpDown& u, const Box& b);
void PaintPictureBox(Canvas& cv, const ui::PictureBox& p, const Box& b);
// A control of a kind this picture does not know (the host's own input controls): its box, border
// and text.
void PaintOther(Canvas& cv, const ui::Control& c, const Box& b);
void PaintGrid(Canvas& cv, const ui::FlexGrid& g, const Box& b);
// A grid's scroll bars and border, outside what its own drawing reaches.
void PaintGridChrome(Canvas& cv, const ui::FlexGrid& g, const Box& b);

}  // namespace picture::detail
