// Picture pixels, the canvas the form is drawn on, and the classic 3-D edges.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/picture/detail.h"
#include "platform/ui/screen.h"

namespace picture::detail {

// Gives the overlap of two boxes. When they do not meet, width and height clamp to 0, so the
// result is empty, but its x and y can lie outside both boxes. For example, {0,0,10,10} and
// {5,5,10,10} give {5,5,5,5}.
Box Intersect(const Box& a, const Box& b) {
  int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
  int r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
  return Box{l, t, std::max(0, r - l), std::max(0, btm - t)};
}

// Moves each side in by n pixels and never lets the size go below zero. For example, a box 3 wide
// inset by 2 gets width 0 (empty) rather than -1.
Box Inset(const Box& b, int n) { return Box{b.x + n, b.y + n, std::max(0, b.w - 2 * n), std::max(0, b.h - 2 * n)}; }

// From edges, clamped so that absurd coordinates cannot overflow the arithmetic further on.
Box FromEdges(long long l, long long t, long long r, long long b) {
  // Each edge is clamped to ±2^24, so R - L stays well inside int range. For example, l = -(2^40)
  // and r = 2^40 become -16777216 and 16777216, which gives width 33554432.
  auto clamp = [](long long v) { return static_cast<int>(std::clamp(v, -(1LL << 24), 1LL << 24)); };
  int L = clamp(l), T = clamp(t), R = clamp(r), B = clamp(b);
  return Box{L, T, std::max(0, R - L), std::max(0, B - T)};
}

// Twips per pixel is floored at 1, so the divisions in PxX, PxY and the painters never divide by
// zero.
int TppX() { return std::max(1, ui::Screen::TwipsPerPixelX()); }
int TppY() { return std::max(1, ui::Screen::TwipsPerPixelY()); }
// Rounded down, as the windows layer turns twips into pixels, so edges meet where its own do.
int PxX(double twips) { return static_cast<int>(std::floor(twips / TppX())); }
// Uses floor, not truncation. At 15 twips per pixel, 29 twips gives 1 and -1 twip gives -1 (not
// 0).
int PxY(double twips) { return static_cast<int>(std::floor(twips / TppY())); }

COLORREF Sys(int index) { return gdi::GetSysColor(index); }
COLORREF Resolve(COLORREF c) { return gdi::ResolveColor(c); }

// The picture keeps pixels as 0x00RRGGBB; the platform's colours are 0x00BBGGRR.
std::uint32_t ToPixel(COLORREF c) {
  // System colour values (top bit set) are resolved first, then the channels are swapped. For
  // example, RGB(0x12,0x34,0x56) = 0x563412 becomes pixel 0x123456.
  c = Resolve(c);
  return (static_cast<std::uint32_t>(gdi::GetRValue(c)) << 16) | (static_cast<std::uint32_t>(gdi::GetGValue(c)) << 8) |
         static_cast<std::uint32_t>(gdi::GetBValue(c));
}

// The platform's sixteen binary raster operations, bit by bit on pen and destination.
std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dst) {
  // The mask keeps results to 24 bits, so the unused top byte of a pixel stays zero after any
  // complement. AND and NOP add no bits beyond their inputs, so they go unmasked.
  constexpr std::uint32_t m = 0xFFFFFF;
  switch (rop) {
    case gdi::R2_BLACK: return 0;
    case gdi::R2_NOTMERGEPEN: return ~(dst | pen) & m;
    case gdi::R2_MASKNOTPEN: return dst & ~pen & m;
    case gdi::R2_NOTCOPYPEN: return ~pen & m;
    case gdi::R2_MASKPENNOT: return pen & ~dst & m;
    case gdi::R2_NOT: return ~dst & m;
    case gdi::R2_XORPEN: return (dst ^ pen) & m;
    case gdi::R2_NOTMASKPEN: return ~(dst & pen) & m;
    case gdi::R2_MASKPEN: return dst & pen;
    case gdi::R2_NOTXORPEN: return ~(dst ^ pen) & m;
    case gdi::R2_NOP: return dst;
    case gdi::R2_MERGENOTPEN: return (dst | ~pen) & m;
    case gdi::R2_MERGEPENNOT: return (pen | ~dst) & m;
    case gdi::R2_MERGEPEN: return (dst | pen) & m;
    case gdi::R2_WHITE: return m;
    // An unknown code draws like R2_COPYPEN: the pen replaces the destination.
    default: return pen;  // R2_COPYPEN and anything unknown
  }
}


// ---- the canvas ----

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {
  // Both objects are destroyed before throwing, because the destructor does not run for a
  // constructor that throws. The reason text is taken first, while the surface still exists.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    std::string why = cairo_status_to_string(cairo_surface_status(surface_));
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    throw std::runtime_error("cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels: " + why);
  }
  // Window drawing is pixel-exact; only text is smoothed.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  // Save and Restore clip requested areas to these bounds.
  bounds_ = Box{0, 0, width, height};
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::SetColor(COLORREF c) {
  // Resolves system colours, then scales each 0–255 channel to cairo's 0–1 range.
  c = Resolve(c);
  cairo_set_source_rgb(cr_, gdi::GetRValue(c) / 255.0, gdi::GetGValue(c) / 255.0, gdi::GetBValue(c) / 255.0);
}

void Canvas::Fill(const Box& b, COLORREF c) {
  if (b.empty()) return;
  SetColor(c);
  cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
  cairo_fill(cr_);
}

// Left and top stop one pixel short, so the bottom-right colour owns three corners and the
// top-left colour owns only the top-left corner. For example, a 4x3 box at 0,0 gets its top row at
// x 0..2, left column at y 0..1, bottom row at x 0..3 and right column at y 0..2.
void Canvas::Ring(const Box& b, COLORREF topLeft, COLORREF bottomRight) {
  if (b.empty()) return;
  HLine(b.x, b.right() - 1, b.y, topLeft);
  VLine(b.x, b.y, b.bottom() - 1, topLeft);
  HLine(b.x, b.right(), b.bottom() - 1, bottomRight);
  VLine(b.right() - 1, b.y, b.bottom(), bottomRight);
}

// Sets every other pixel from the box's own left and top, in colour 0. A box 5 wide gets dots at
// offsets 0, 2 and 4 on its top and bottom rows.
void Canvas::FocusRect(const Box& b) {
  if (b.empty()) return;
  for (int x = b.x; x < b.right(); x += 2) {
    HLine(x, x + 1, b.y, 0);
    HLine(x, x + 1, b.bottom() - 1, 0);
  }
  for (int y = b.y; y < b.bottom(); y += 2) {
    VLine(b.x, y, y + 1, 0);
    VLine(b.right() - 1, y, y + 1, 0);
  }
}

// Rows are addressed by cairo's stride, which can exceed width × 4. In RGB24 each pixel is a
// 32-bit 0x00RRGGBB word, matching ToPixel. There is no bounds check, so y must lie in [0,
// height).
std::uint32_t* Canvas::Row(int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
}

// BeginPixels must come before touching Row data, so pending cairo drawing is in memory. EndPixels
// must come after writing, so cairo does not keep stale copies.
void Canvas::BeginPixels() { cairo_surface_flush(surface_); }
void Canvas::EndPixels() { cairo_surface_mark_dirty(surface_); }

// The copy is row-major, a.w wide and a.h high, of the area after clipping to the picture. Because
// only pixels are read, there is no EndPixels.
std::vector<std::uint32_t> Canvas::Save(const Box& area) {
  Box a = Intersect(area, bounds_);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(a.w) * static_cast<std::size_t>(a.h));
  BeginPixels();
  for (int y = 0; y < a.h; ++y)
    std::copy_n(Row(a.y + y) + a.x, a.w, out.begin() + static_cast<std::ptrdiff_t>(y) * a.w);
  return out;
}

// Repeats Save's clipping so offsets line up; callers must pass the same savedArea that was saved.
// For example, saved area {-5,0,20,10} clips to {0,0,15,10}, and part {3,2,4,1} reads from index
// 2*15+3 = 33.
void Canvas::Restore(const std::vector<std::uint32_t>& saved, const Box& savedArea, const Box& part) {
  Box a = Intersect(savedArea, bounds_);
  Box p = Intersect(part, a);
  if (p.empty()) return;
  BeginPixels();
  for (int y = p.y; y < p.bottom(); ++y) {
    auto from = saved.begin() + static_cast<std::ptrdiff_t>(y - a.y) * a.w + (p.x - a.x);
    std::copy_n(from, p.w, Row(y) + p.x);
  }
  EndPixels();
}

void Canvas::WritePng(const std::string& path) {
  cairo_surface_flush(surface_);
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code probe;
  // A probe error counts as "not a directory". An empty parent (a bare file name) skips the check.
  if (!folder.empty() && !std::filesystem::is_directory(folder, probe))
    throw std::runtime_error("cannot write the picture " + path + ": the folder " + folder.string() +
                             " does not exist");
  // Writes to "<path>.part" and then renames it over the target. On either failure the temporary
  // file is removed before throwing.
  std::string temp = path + ".part";
  cairo_status_t st = cairo_surface_write_to_png(surface_, temp.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error("cannot write the picture " + path + ": " + cairo_status_to_string(st));
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error("cannot write the picture " + path + ": " + ec.message());
  }
}

// cairo returns an error surface rather than null when the PNG cannot be read, so the status is
// checked and the surface destroyed before throwing.
Readback::Readback(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {
  if (cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS) return;
  const std::string why = cairo_status_to_string(cairo_surface_status(surface_));
  cairo_surface_destroy(surface_);
  throw std::runtime_error("cannot read the picture " + path + " back: " + why);
}

Readback::~Readback() { cairo_surface_destroy(surface_); }

// Out of range gives 0xFFFFFFFF, which RGB() never produces because its top byte is always zero.
// Inside, the 0x00RRGGBB word is swapped back: 0x123456 becomes 0x563412.
COLORREF Readback::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface_) || y >= cairo_image_surface_get_height(surface_))
    return 0xFFFFFFFFu;
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  return gdi::RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
}

// cairo_save is paired with the destructor's cairo_restore, so guards must end in reverse order. A
// nested guard intersects with the outer clip. A negative size becomes an empty clip, so nothing
// is drawn.
ClipGuard::ClipGuard(Canvas& cv, const Box& b) : cr_(cv.cr()) {
  cairo_save(cr_);
  cairo_rectangle(cr_, b.x, b.y, std::max(0, b.w), std::max(0, b.h));
  cairo_clip(cr_);
}

ClipGuard::~ClipGuard() { cairo_restore(cr_); }

// ---- 3-D edges ----

// 3-D edges of the classic scheme.
void Raised(Canvas& cv, const Box& b) {
  // Two rings: outer in highlight and dark shadow, inner in light and shadow, making an edge two
  // pixels thick.
  cv.Ring(b, Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_3DDKSHADOW));
  cv.Ring(Inset(b, 1), Sys(gdi::COLOR_3DLIGHT), Sys(gdi::COLOR_BTNSHADOW));
}
void Sunken(Canvas& cv, const Box& b) {
  cv.Ring(b, Sys(gdi::COLOR_BTNSHADOW), Sys(gdi::COLOR_BTNHIGHLIGHT));
  cv.Ring(Inset(b, 1), Sys(gdi::COLOR_3DDKSHADOW), Sys(gdi::COLOR_3DLIGHT));
}
void Etched(Canvas& cv, const Box& b) {
  // Shadow is drawn first, then highlight one pixel down and right, so where the two frames cross,
  // the highlight wins.
  cv.Frame(Box{b.x, b.y, b.w - 1, b.h - 1}, Sys(gdi::COLOR_BTNSHADOW));
  cv.Frame(Box{b.x + 1, b.y + 1, b.w - 1, b.h - 1}, Sys(gdi::COLOR_BTNHIGHLIGHT));
}

// The border a control's BorderStyle and Appearance give it; returns the box inside it.
Box ControlBorder(Canvas& cv, const Box& b, int borderStyle, int appearance) {
  // BorderStyle 0 draws nothing. Appearance 0 gives a flat frame one pixel thick (inset 1).
  // Anything else gives a sunken edge two pixels thick (inset 2).
  if (borderStyle == 0) return b;
  if (appearance == 0) {
    cv.Frame(b, Sys(gdi::COLOR_WINDOWFRAME));
    return Inset(b, 1);
  }
  Sunken(cv, b);
  return Inset(b, 2);
}

// A small solid triangle pointing up (dir -1) or down (dir 1), centred in the box.
void Arrow(Canvas& cv, const Box& b, int dir, COLORREF c) {
  // Four rows from cy-2 to cy+1. A down arrow has half-widths 3, 2, 1, 0 (rows 7, 5, 3, 1 pixels
  // wide). Any dir ≤ 0 draws the reversed, upward shape.
  int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  for (int i = 0; i < 4; ++i) {
    int half = dir > 0 ? 3 - i : i;
    cv.HLine(cx - half, cx + half + 1, cy - 2 + i, c);
  }
}

}  // namespace picture::detail
