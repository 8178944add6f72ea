/*
 * Renders a shown form as a PNG picture drawn in the classic 3-D window scheme. The form's frame
 * and caption bar come first, then every visible control painted by its kind, then whatever the
 * program drew on each window, replayed over it. WritePicture sizes a cairo RGB24 canvas from the
 * form's twips and walks the window tree through PaintTree and PaintControl, which hand each
 * container's children a Place: a client origin and the clip they may touch. DrawText lays text
 * out by the windows layer's own metrics, and recorded primitives become Masks so a raster
 * operation touches each covered pixel once. PictureSelfTest builds a sample form, draws on it,
 * writes the picture, reads it back and checks chosen pixels.
 */
#include "app/window_picture.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/record.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"

namespace brennick::demo {
namespace {

using gdi::COLORREF;

// ---- geometry and units ---------------------------------------------------------------------------

// Picture pixels: x, y of the top left corner, width and height.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  // Negative widths or heights count as empty too, so callers that subtract edges can ask before
  // clamping.
  bool empty() const { return w <= 0 || h <= 0; }
};

// The overlap of two boxes, with width or height 0 rather than negative when they do not meet;
// e.g. {0,0,10,10} and {20,0,5,5} give l 20, r 10, so {20,0,0,5}, which empty() reports.
Box Intersect(const Box& a, const Box& b) {
  int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
  int r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
  return Box{l, t, std::max(0, r - l), std::max(0, btm - t)};
}

// Shrinks by n on every side; the size bottoms out at 0 while x and y still move, e.g. a box 3
// wide inset by 2 is 0 wide and starts 2 further right.
Box Inset(const Box& b, int n) { return Box{b.x + n, b.y + n, std::max(0, b.w - 2 * n), std::max(0, b.h - 2 * n)}; }

// From edges, clamped so that absurd coordinates cannot overflow the arithmetic further on.
Box FromEdges(long long l, long long t, long long r, long long b) {
  // Each edge is held to ±2^24 pixels, so the difference of two edges, and the offsets added
  // later, stay far inside int range.
  auto clamp = [](long long v) { return static_cast<int>(std::clamp(v, -(1LL << 24), 1LL << 24)); };
  int L = clamp(l), T = clamp(t), R = clamp(r), B = clamp(b);
  return Box{L, T, std::max(0, R - L), std::max(0, B - T)};
}

// Twips per pixel, never below 1, so the divisions in PxX, PxY and the text code cannot divide by
// zero.
int TppX() { return std::max(1, ui::Screen::TwipsPerPixelX()); }
int TppY() { return std::max(1, ui::Screen::TwipsPerPixelY()); }
// Rounded down, as the windows layer turns twips into pixels, so edges meet where its own do.
int PxX(double twips) { return static_cast<int>(std::floor(twips / TppX())); }
int PxY(double twips) { return static_cast<int>(std::floor(twips / TppY())); }

COLORREF Sys(int index) { return gdi::GetSysColor(index); }
COLORREF Resolve(COLORREF c) { return gdi::ResolveColor(c); }

// The picture keeps pixels as 0x00RRGGBB; the platform's colours are 0x00BBGGRR.
std::uint32_t ToPixel(COLORREF c) {
  c = Resolve(c);
  return (static_cast<std::uint32_t>(gdi::GetRValue(c)) << 16) | (static_cast<std::uint32_t>(gdi::GetGValue(c)) << 8) |
         static_cast<std::uint32_t>(gdi::GetBValue(c));
}

// The platform's sixteen binary raster operations, bit by bit on pen and destination.
std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dst) {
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
    // No mask is needed here: Apply passes a pen from ToPixel and a destination already cut to 24
    // bits.
    case gdi::R2_MASKPEN: return dst & pen;
    case gdi::R2_NOTXORPEN: return ~(dst ^ pen) & m;
    case gdi::R2_NOP: return dst;
    case gdi::R2_MERGENOTPEN: return (dst | ~pen) & m;
    case gdi::R2_MERGEPENNOT: return (pen | ~dst) & m;
    case gdi::R2_MERGEPEN: return (dst | pen) & m;
    case gdi::R2_WHITE: return m;
    default: return pen;  // R2_COPYPEN and anything unknown
  }
}

// ---- fonts ----------------------------------------------------------------------------------------

bool HasFamily(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// The face every text is drawn in. The windows layer measures text as a double-byte system font does
// (a character below U+0080 half as wide as any other), so a monospaced Chinese face matches its
// layouts exactly; a proportional one is squeezed where it would run wider (see DrawText).
const std::string& FontFamily() {
  // Worked out once, on first use, and kept for the process: the preferred faces are tried in
  // order, monospaced ones first.
  static const std::string family = [] {
    for (const char* f : {"WenQuanYi Micro Hei Mono", "Noto Sans Mono CJK SC", "WenQuanYi Micro Hei",
                          "Noto Sans CJK SC", "WenQuanYi Zen Hei", "AR PL UMing CN"})
      if (HasFamily(f)) return std::string(f);
    // Any other face that covers Chinese will do.
    std::string any;
    // The pattern asks for any font covering the zh-cn language; the family of the first one
    // listed is taken.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
      FcChar8* name = nullptr;
      if (fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &name) == FcResultMatch)
        any = reinterpret_cast<const char*>(name);
      FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Without one, Chinese shows as empty boxes but the picture is still made.
    return any.empty() ? std::string("monospace") : any;
  }();
  return family;
}

// False only when neither a preferred face nor any face covering Chinese was found, so the generic
// fallback name is in use.
bool IsChineseFamily() { return FontFamily() != "monospace"; }

// Cairo and fontconfig keep fonts and their configuration for the life of the process; giving them
// back at exit keeps leak checkers quiet about memory that is not lost. Every cairo object of ours is
// gone by then.
void ReleaseFontCachesAtExit() {
  // The static flag makes the atexit registration happen once however many pictures the process
  // writes.
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

// ---- the canvas -----------------------------------------------------------------------------------

class Canvas {
 public:
  // Owns one cairo image surface and the context drawing on it. Pixels are 32-bit words with the
  // colour in their low 24 bits (RGB24). Construction throws when cairo cannot make either, after
  // giving both back.
  Canvas(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {
    // cairo hands back error objects rather than null, and a context made on a failed surface is
    // itself in error, so these two checks catch either failure.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      std::string why = cairo_status_to_string(cairo_surface_status(surface_));
      cairo_destroy(cr_);
      cairo_surface_destroy(surface_);
      throw std::runtime_error("cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels: " + why);
    }
    // Window drawing is pixel-exact; only text is smoothed.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    // These options affect glyphs only: grey smoothing and slight hinting, while shapes stay
    // unsmoothed.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    bounds_ = Box{0, 0, width, height};
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  const Box& Bounds() const { return bounds_; }

  // Channels are scaled from 0–255 to cairo's 0–1.
  void SetColor(COLORREF c) {
    c = Resolve(c);
    cairo_set_source_rgb(cr_, gdi::GetRValue(c) / 255.0, gdi::GetGValue(c) / 255.0, gdi::GetBValue(c) / 255.0);
  }
  // An empty box, including one with a negative size from HLine or VLine given x1 <= x0, draws
  // nothing; with antialiasing off, whole-number rectangles cover whole pixels exactly.
  void Fill(const Box& b, COLORREF c) {
    if (b.empty()) return;
    SetColor(c);
    cairo_rectangle(cr_, b.x, b.y, b.w, b.h);
    cairo_fill(cr_);
  }
  // [x0, x1) on row y; [y0, y1) on column x.
  void HLine(int x0, int x1, int y, COLORREF c) { Fill(Box{x0, y, x1 - x0, 1}, c); }
  void VLine(int x, int y0, int y1, COLORREF c) { Fill(Box{x, y0, 1, y1 - y0}, c); }
  // A one-pixel ring: top and left in one colour, bottom and right (with their corners) in the other.
  void Ring(const Box& b, COLORREF topLeft, COLORREF bottomRight) {
    if (b.empty()) return;
    // The top row stops one pixel short of the right edge and the left column one short of the
    // bottom, so the second colour owns both far corners; e.g. a 4×4 box at 0,0 gets top x 0..2,
    // left y 0..2, bottom row 3 at x 0..3, right column 3 at y 0..3.
    HLine(b.x, b.right() - 1, b.y, topLeft);
    VLine(b.x, b.y, b.bottom() - 1, topLeft);
    HLine(b.x, b.right(), b.bottom() - 1, bottomRight);
    VLine(b.right() - 1, b.y, b.bottom(), bottomRight);
  }
  void Frame(const Box& b, COLORREF c) { Ring(b, c, c); }
  // A dotted rectangle as focus is shown.
  void FocusRect(const Box& b) {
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

  // Pixel access for the raster operations; cairo must see the changes afterwards.
  std::uint32_t* Row(int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                            static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
  }
  // Flush before touching pixels directly so pending cairo drawing is in memory; mark dirty after
  // writing so cairo does not use stale data.
  void BeginPixels() { cairo_surface_flush(surface_); }
  void EndPixels() { cairo_surface_mark_dirty(surface_); }

  // A copy of the pixels in `area` (within the picture), to be put back in part later.
  std::vector<std::uint32_t> Save(const Box& area) {
    Box a = Intersect(area, bounds_);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(a.w) * static_cast<std::size_t>(a.h));
    BeginPixels();
    for (int y = 0; y < a.h; ++y)
      std::copy_n(Row(a.y + y) + a.x, a.w, out.begin() + static_cast<std::ptrdiff_t>(y) * a.w);
    return out;
  }
  // Puts back those pixels of `part` that lie in the saved area. savedArea must clip to the same
  // box Save used, because the offsets into `saved` come from it; e.g. a saved area starting at x
  // 10 and a part starting at x 30 read each row from column 20.
  void Restore(const std::vector<std::uint32_t>& saved, const Box& savedArea, const Box& part) {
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

  // Written beside the target first, so that a failed write leaves an existing file as it was.
  void WritePng(const std::string& path) {
    cairo_surface_flush(surface_);
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code probe;
    // A missing folder is reported by name rather than as cairo's own write error.
    if (!folder.empty() && !std::filesystem::is_directory(folder, probe))
      throw std::runtime_error("cannot write the picture " + path + ": the folder " + folder.string() +
                               " does not exist");
    // The picture goes to "<path>.part" first and is renamed over the target only once it is
    // written in full.
    std::string temp = path + ".part";
    cairo_status_t st = cairo_surface_write_to_png(surface_, temp.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw std::runtime_error("cannot write the picture " + path + ": " + cairo_status_to_string(st));
    }
    std::error_code ec;
    // rename replaces an existing file at `path`; on failure the partial file is removed and the
    // error reported.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw std::runtime_error("cannot write the picture " + path + ": " + ec.message());
    }
  }

 private:
  // Both cairo objects belong to the canvas and are destroyed with it; copying is deleted, so
  // there is only ever one owner.
  cairo_surface_t* surface_;
  cairo_t* cr_;
  // The whole picture from 0,0; Save and Restore clip to it.
  Box bounds_;
};

// Drawing limited to a box for as long as the guard lives.
class ClipGuard {
 public:
  // cairo_clip narrows the current clip, so nested guards intersect, and the destructor's restore
  // brings back exactly what was saved here. A negative size becomes 0, which clips everything
  // out.
  ClipGuard(Canvas& cv, const Box& b) : cr_(cv.cr()) {
    cairo_save(cr_);
    cairo_rectangle(cr_, b.x, b.y, std::max(0, b.w), std::max(0, b.h));
    cairo_clip(cr_);
  }
  ~ClipGuard() { cairo_restore(cr_); }
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

 private:
  cairo_t* cr_;
};

// 3-D edges of the classic scheme.
void Raised(Canvas& cv, const Box& b) {
  cv.Ring(b, Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_3DDKSHADOW));
  cv.Ring(Inset(b, 1), Sys(gdi::COLOR_3DLIGHT), Sys(gdi::COLOR_BTNSHADOW));
}
// The raised rings with their colours swapped, so the box looks pressed in.
void Sunken(Canvas& cv, const Box& b) {
  cv.Ring(b, Sys(gdi::COLOR_BTNSHADOW), Sys(gdi::COLOR_BTNHIGHLIGHT));
  cv.Ring(Inset(b, 1), Sys(gdi::COLOR_3DDKSHADOW), Sys(gdi::COLOR_3DLIGHT));
}
// Two frames, each one pixel smaller than b and one pixel apart, shadow then highlight: a shadow
// line with a highlight line beside it on every side, which reads as a groove.
void Etched(Canvas& cv, const Box& b) {
  cv.Frame(Box{b.x, b.y, b.w - 1, b.h - 1}, Sys(gdi::COLOR_BTNSHADOW));
  cv.Frame(Box{b.x + 1, b.y + 1, b.w - 1, b.h - 1}, Sys(gdi::COLOR_BTNHIGHLIGHT));
}

// The border a control's BorderStyle and Appearance give it; returns the box inside it.
Box ControlBorder(Canvas& cv, const Box& b, int borderStyle, int appearance) {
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
  int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  for (int i = 0; i < 4; ++i) {
    int half = dir > 0 ? 3 - i : i;
    cv.HLine(cx - half, cx + half + 1, cy - 2 + i, c);
  }
}

// ---- text -----------------------------------------------------------------------------------------

struct TextSpec {
  // Without a font DrawText draws nothing.
  const ui::Font* font = nullptr;
  COLORREF color = 0;
  int hAlign = 0;  // 0 left, 1 centre, 2 right
  int vAlign = 0;  // 0 top, 1 centre, 2 bottom
  // Break lines by whole characters where the next one would pass the area's width.
  bool wrap = false;
  // Treat "&" as an access-key marker: stripped, and the marked character underlined.
  bool mnemonic = false;
  // Draws the embossed grey look instead of `color`.
  bool disabled = false;
};

// "&" marks the access key (shown underlined), "&&" stands for "&".
std::u32string StripMnemonic(const std::u32string& text, long& underline) {
  std::u32string out;
  underline = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != U'&' && underline < 0) underline = static_cast<long>(out.size());
    }
    out += text[i];
  }
  return out;
}

// The line's width as the windows layer measures it, in pixels and not rounded; layout, alignment
// and squeezing go by this.
double ModelWidthPx(const ui::Font& font, std::u32string_view line) {
  return ui::TextWidth(font, ui::EncodeUtf8(line)) / TppX();
}

// The pixel size is points × 20 twips ÷ twips per pixel vertically, e.g. 9 pt at 15 twips per
// pixel is 12 pixels, and never below 1.
void SelectFont(cairo_t* cr, const ui::Font& font) {
  cairo_select_font_face(cr, FontFamily().c_str(), font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // Points are 20 twips.
  cairo_set_font_size(cr, std::max(1.0, font.Size * 20.0 / TppY()));
}

// How far cairo's chosen face would advance for the string, unscaled; DrawText compares it with
// the measured width.
double NaturalWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  return ext.x_advance;
}

// Text laid out as the windows layer measures it: lines at "\n", wrapped by whole characters when
// asked, each line as wide as the platform's metrics say; clipped to the area by the caller.
void DrawText(Canvas& cv, std::string_view text, const Box& area, const TextSpec& style) {
  // Empty text, an empty area or no font draws nothing.
  if (text.empty() || area.empty() || !style.font) return;
  const ui::Font& font = *style.font;
  std::u32string all = ui::DecodeUtf8(text);
  long underline = -1;
  // From here on `underline` indexes the stripped text.
  if (style.mnemonic) all = StripMnemonic(all, underline);

  // Each line's start lets the underline index be turned into a position within the line that
  // holds it.
  struct Line {
    std::u32string text;
    long start;  // index of its first character in `all`
  };
  std::vector<Line> lines(1, Line{{}, 0});
  // The wrap width in twips, so it compares directly with the per-character widths the layer gives
  // in twips.
  const double widthTwips = static_cast<double>(area.w) * TppX();
  double used = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    char32_t c = all[i];
    // Carriage returns are dropped, so "\r\n" breaks the line only once.
    if (c == U'\r') continue;
    if (c == U'\n') {
      lines.push_back(Line{{}, static_cast<long>(i + 1)});
      used = 0;
      continue;
    }
    // Characters are measured one by one and summed. A wrap breaks before a character that would
    // pass the width, but never leaves a line empty, so a character wider than the area still gets
    // its own line. E.g. a 30-pixel area at 15 twips per pixel is 450 twips; with 180-twip
    // characters two fit (360) and the third, at 540, starts a new line.
    double w = ui::TextWidth(font, ui::EncodeUtf8(c));
    if (style.wrap && !lines.back().text.empty() && used + w > widthTwips) {
      lines.push_back(Line{{}, static_cast<long>(i)});
      used = 0;
    }
    lines.back().text += c;
    used += w;
  }

  cairo_t* cr = cv.cr();
  cairo_save(cr);
  SelectFont(cr, font);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // Lines step by the layer's line height, not the font's own extents. Centring and bottom
  // alignment use the height of all lines together, which can put the first line above the area
  // when the text is taller than it.
  const double lineH = ui::LineHeight(font) / TppY();
  const double total = lineH * static_cast<double>(lines.size());
  double top = area.y;
  if (style.vAlign == 1) top = area.y + (area.h - total) / 2;
  if (style.vAlign == 2) top = area.bottom() - total;

  // Draws every line shifted by dx, dy in one colour; an empty line draws nothing but still takes
  // its height.
  auto paint = [&](double dx, double dy, COLORREF color) {
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const Line& line = lines[n];
      if (line.text.empty()) continue;
      std::string utf8 = ui::EncodeUtf8(line.text);
      double model = ModelWidthPx(font, line.text);
      double natural = NaturalWidth(cr, utf8);
      // A proportional face may run wider than the layout allows: squeeze it into the measured width.
      double scale = natural > model + 0.5 && natural > 0 ? model / natural : 1.0;
      double x = area.x;
      // Alignment goes by the model width, so centred and right-aligned text lands where the
      // layer's own layout puts it.
      if (style.hAlign == 1) x = area.x + (area.w - model) / 2;
      if (style.hAlign == 2) x = area.right() - model;
      x = std::floor(x) + dx;
      // The face's ascent plus descent is centred in the layer's line height, and the baseline
      // floored to a whole pixel row.
      double baseline =
          std::floor(top + lineH * static_cast<double>(n) + (lineH - (fe.ascent + fe.descent)) / 2 + fe.ascent) + dy;
      cv.SetColor(color);
      cairo_save(cr);
      cairo_translate(cr, x, baseline);
      // The squeeze is horizontal only and about the line's start, so the baseline and alignment
      // stay put.
      cairo_scale(cr, scale, 1.0);
      cairo_move_to(cr, 0, 0);
      cairo_show_text(cr, utf8.c_str());
      cairo_restore(cr);
      // A one-pixel-high bar between two natural x positions, scaled as the glyphs are, and at
      // least one pixel wide.
      auto underlineSpan = [&](double from, double to, double y) {
        cv.Fill(Box{static_cast<int>(std::floor(x + from * scale)), static_cast<int>(y),
                    std::max(1, static_cast<int>(std::lround((to - from) * scale))), 1},
                color);
      };
      if (font.Underline) underlineSpan(0, natural, baseline + 1);
      // The strike line sits a third of the ascent above the baseline, rounded down to whole
      // pixels.
      if (font.Strikethrough) underlineSpan(0, natural, baseline - std::floor(fe.ascent / 3));
      // The access key's index within this line; only the line that holds it gets the mark,
      // spanning the advance of the text before the character to the advance including it.
      long at = underline - line.start;
      if (underline >= 0 && at >= 0 && at < static_cast<long>(line.text.size())) {
        double from = NaturalWidth(cr, ui::EncodeUtf8(std::u32string_view(line.text).substr(0, static_cast<std::size_t>(at))));
        double to = NaturalWidth(cr, ui::EncodeUtf8(std::u32string_view(line.text).substr(0, static_cast<std::size_t>(at) + 1)));
        underlineSpan(from, to, baseline + 1);
      }
    }
  };
  if (style.disabled) {
    // Disabled captions are embossed: a white copy one pixel down and right, grey on top.
    paint(1, 1, Sys(gdi::COLOR_BTNHIGHLIGHT));
    paint(0, 0, Sys(gdi::COLOR_GRAYTEXT));
  } else {
    paint(0, 0, style.color);
  }
  // Gives back the font and source colour set above, so later drawing on the canvas is unaffected.
  cairo_restore(cr);
}

// ---- the recorded drawing -------------------------------------------------------------------------

// The pixels one primitive covers, so that a raster operation touches each of them exactly once.
class Mask {
 public:
  // One byte per pixel of the area, row after row; a negative size gives an empty buffer.
  explicit Mask(const Box& area)
      : area_(area), bits_(static_cast<std::size_t>(std::max(0, area.w)) * static_cast<std::size_t>(std::max(0, area.h))) {}
  bool empty() const { return area_.empty(); }
  // Points outside the area are ignored, and long long lets far-off line points be passed without
  // overflow. Setting a pixel twice is the same as once, which keeps overlapping stamps and
  // crossing rectangle edges to a single raster operation.
  void Set(long long x, long long y) {
    if (x < area_.x || y < area_.y || x >= area_.right() || y >= area_.bottom()) return;
    bits_[static_cast<std::size_t>(y - area_.y) * static_cast<std::size_t>(area_.w) + static_cast<std::size_t>(x - area_.x)] = 1;
  }
  void SetBox(const Box& b) {
    Box p = Intersect(b, area_);
    for (int y = p.y; y < p.bottom(); ++y)
      for (int x = p.x; x < p.right(); ++x) Set(x, y);
  }
  // Each marked pixel gets Rop2 once with the pen colour; the pixel's unused top byte is dropped
  // first, and the result fits 24 bits.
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

// E.g. the dash-dot pattern {9,6,3,6} has period 24; step 17 leaves 8 after the first run and 2
// after the second, which falls in the third, an on run. Steps count from each line's start, so
// the pattern restarts on every line and every rectangle side.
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

// A square of `width` pixels around the point; for even widths the extra pixel goes right and
// down, e.g. width 2 covers offsets 0 and 1, width 3 covers -1 to 1.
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
  // Wider pens take the solid pattern, which is empty and therefore always on.
  const std::vector<int>& pattern = width <= 1 ? DashPattern(style) : DashPattern(gdi::PS_SOLID);
  // Lines far beyond any window are not worth their steps.
  if (std::llabs(x1 - x0) > (1LL << 20) || std::llabs(y1 - y0) > (1LL << 20)) return;
  // Bresenham's integer error term with dy kept negative: each step moves in x, in y, or in both,
  // whichever keeps the line closest.
  long long dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long long err = dx + dy;
  // `step` counts the points visited, drawn or not, so dash runs keep their lengths along the
  // line.
  for (long long step = 0;; ++step) {
    bool atEnd = x0 == x1 && y0 == y1;
    // Without `last` the loop stops before plotting the endpoint: (0,0) to (3,0) plots x 0, 1 and
    // 2, and a zero-length line plots nothing; with it x 3 is plotted too.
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

// Where a window's drawing goes: its client origin in the picture and the part of the picture it
// may touch (its client area inside all its containers).
struct Place {
  // The window's client origin in picture pixels; recorded coordinates are added to it.
  int x = 0, y = 0;
  // Only pixels inside this box may change; every Mask below is cut to it.
  Box clip;
};

// Draws one recorded shape shifted to the window's client origin and limited to its clip.
// `inclusive` says the far corner belongs to the shape, which decides the last point of a line and
// one more pixel on a rectangle's right and bottom.
void DrawShape(Canvas& cv, const gdi::Shape& s, bool inclusive, const Place& at, const ui::Window& w) {
  using Kind = gdi::Shape::Kind;
  const long long ox = at.x, oy = at.y;
  switch (s.kind) {
    case Kind::Line: {
      if (s.penStyle == gdi::PS_NULL) return;
      long long x0 = s.box.left + ox, y0 = s.box.top + oy, x1 = s.box.right + ox, y1 = s.box.bottom + oy;
      // The mask's box is padded by the pen width plus one pixel on every side, so wide stamps at
      // the ends fit inside it.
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
      // Corners are put in order, so a rectangle given right-to-left or bottom-to-top draws the
      // same.
      long long l = std::min(s.box.left, s.box.right), r = std::max(s.box.left, s.box.right);
      long long t = std::min(s.box.top, s.box.bottom), b = std::max(s.box.top, s.box.bottom);
      if (inclusive) ++r, ++b;  // the drawing methods' boxes include their far corner
      Box outer = FromEdges(l + ox, t + oy, r + ox, b + oy);
      bool pen = s.penStyle != gdi::PS_NULL;
      // The pen width is held to 1..64, as Stamp does for lines.
      int pw = std::clamp(s.width, 1, 64);
      if (!s.hollow) {
        // Without a pen the fill is one pixel smaller on the right and at the bottom.
        Box inside = pen ? Inset(outer, pw) : Box{outer.x, outer.y, outer.w - 1, outer.h - 1};
        Mask m(Intersect(inside, at.clip));
        // The fill's mask and the border's do not overlap, so with a raster operation such as XOR
        // each pixel is changed exactly once.
        m.SetBox(inside);
        m.Apply(cv, s.fill, s.rop);
      }
      if (pen) {
        Mask m(Intersect(outer, at.clip));
        // A styled one-pixel border is traced as four lines, each leaving out its last point,
        // which is the next side's first, so every corner is plotted once.
        if (pw == 1 && !DashPattern(s.penStyle).empty()) {
          long long L = outer.x, T = outer.y, R = outer.right() - 1, B = outer.bottom() - 1;
          PlotLine(m, L, T, R, T, false, 1, s.penStyle);
          PlotLine(m, R, T, R, B, false, 1, s.penStyle);
          PlotLine(m, R, B, L, B, false, 1, s.penStyle);
          PlotLine(m, L, B, L, T, false, 1, s.penStyle);
        } else {
          // Solid or wide pens give four bands of pw pixels, capped by the box's size; where bands
          // cross, the mask still marks each pixel once.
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
      // A hollow brush paints nothing.
      if (s.hollow) return;
      // These boxes are used as given, right and bottom edges excluded.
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
      // Text is clipped to the window's clip; the area runs 2^20 pixels past its origin, so the
      // text is neither wrapped nor cut by the area, only by the clip.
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

// compare against the prefix's length; a string shorter than the prefix compares unequal.
bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Replays what was drawn on a window, in order. The record's own lines tell the window's painting
// apart from the drawing: a window that painted itself again covered what had been drawn inside the
// painted rectangle, so that part goes back to the window's own look before the drawing goes on.
void ReplayDrawing(Canvas& cv, const ui::Window& w, const Place& at) {
  // A window whose handle was never created has no record to replay.
  gdi::HWND h = w.HandleIfCreated();
  if (!h || at.clip.empty()) return;
  // The record lists the calls as text in order; the shapes are the drawn primitives in the same
  // order, and the loop pairs the two off one by one by kind.
  std::vector<std::string> lines = gdi::Record(h);
  std::vector<gdi::Shape> shapes = gdi::Shapes(h);
  if (shapes.empty()) return;
  std::vector<std::uint32_t> look;
  bool saved = false;
  // The window's look, with everything painted so far, is saved just before the first shape draws,
  // so paint lines before any drawing have nothing to put back.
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
      // The painted rectangle is in client coordinates; it is shifted by the origin, and only its
      // part inside the clip goes back.
      if (saved && std::sscanf(line.c_str(), "paint(%d,%d,%d,%d)", &l, &t, &r, &b) == 4)
        cv.Restore(look, Intersect(at.clip, cv.Bounds()), FromEdges(at.x + l, at.y + t, at.x + r, at.y + b));
      continue;
    }
    if (line == "Cls") {
      // Cls puts the whole client area back as the window painted it.
      if (saved) cv.Restore(look, Intersect(at.clip, cv.Bounds()), at.clip);
      continue;
    }
    Kind kind = Kind::Line;
    bool inclusive = false;
    bool lineTo = false;
    // "Line(" cannot match "Line B(" or "Line BF(", since their fifth characters differ, so the
    // order of these tests does not matter.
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
    // A record line whose kind does not match the next shape is passed over without using the
    // shape, so calls that made no shape do not shift the pairing.
    if (next >= shapes.size() || shapes[next].kind != kind) continue;
    if (lineTo) {
      // A line drawn with the null pen leaves a record line but no shape.
      int x = 0, y = 0;
      const char* args = std::strchr(line.c_str(), ',');
      // The endpoint is read after the first comma and must equal the shape's far corner;
      // otherwise this LineTo line is passed over and the shape waits for a later line.
      if (!args || std::sscanf(args, ", %d, %d", &x, &y) != 2) continue;
      if (shapes[next].box.right != x || shapes[next].box.bottom != y) continue;
    }
    draw(shapes[next++], inclusive);
  }
  // Shapes added without a record line of their own: after everything else.
  for (; next < shapes.size(); ++next) draw(shapes[next], false);
}

// ---- controls -------------------------------------------------------------------------------------

bool IsLightweight(const ui::Control& c) {
  // Labels and figures have no window of their own on the platform: they are painted with their
  // container's background, under every control that has one, whatever their z-order says.
  return dynamic_cast<const ui::Label*>(&c) || dynamic_cast<const ui::Shape*>(&c);
}

// Right and centre map to hAlign 2 and 1; any other value is left-aligned.
int AlignOf(int alignment) { return alignment == ui::vbRightJustify ? 2 : alignment == ui::vbCenter ? 1 : 0; }

// The control's font and colour, greyed when IsEnabledChain is false; alignment, wrapping and
// mnemonics are left for the caller.
TextSpec SpecFor(const ui::Control& c, COLORREF color) {
  TextSpec style;
  style.font = &c.Font();
  style.color = color;
  style.disabled = !c.IsEnabledChain();
  return style;
}

// BackStyle 1 fills the label's back; other values leave what its container painted. A
// FormsLabel's SpecialEffect picks its edge: 1 a raised ring, 2 sunken, 3 etched, 6 a raised ring
// outside a sunken one, and others fall back to the border style. The caption is clipped to what
// lies inside the edge.
void PaintLabel(Canvas& cv, const ui::Label& l, const Box& b) {
  if (l.BackStyle() == 1) cv.Fill(b, l.BackColor());
  Box inner = b;
  if (auto* fl = dynamic_cast<const ui::FormsLabel*>(&l)) {
    switch (fl->SpecialEffect()) {
      case 1: cv.Ring(b, Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_BTNSHADOW)); inner = Inset(b, 1); break;
      case 2: Sunken(cv, b); inner = Inset(b, 2); break;
      case 3: Etched(cv, b); inner = Inset(b, 2); break;
      case 6:
        cv.Ring(b, Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_BTNSHADOW));
        cv.Ring(Inset(b, 1), Sys(gdi::COLOR_BTNSHADOW), Sys(gdi::COLOR_BTNHIGHLIGHT));
        inner = Inset(b, 2);
        break;
      default:
        if (l.BorderStyle() != 0) {
          cv.Frame(b, Sys(gdi::COLOR_WINDOWFRAME));
          inner = Inset(b, 1);
        }
    }
  } else if (l.BorderStyle() != 0) {
    if (l.Appearance() == 0) {
      cv.Frame(b, Sys(gdi::COLOR_WINDOWFRAME));
    } else {
      cv.Ring(b, Sys(gdi::COLOR_BTNSHADOW), Sys(gdi::COLOR_BTNHIGHLIGHT));
    }
    inner = Inset(b, 1);
  }
  TextSpec style = SpecFor(l, l.ForeColor());
  style.hAlign = AlignOf(l.Alignment());
  style.wrap = true;  // a label breaks a caption wider than itself, AutoSize or not
  style.mnemonic = l.UseMnemonic();
  ClipGuard clip(cv, inner);
  DrawText(cv, l.Caption(), inner, style);
}

// Style 1 takes the button's BackColor, other styles the button face. A default or focused button
// gets a one-pixel frame outside its raised face, and a focused one also a dotted rectangle one
// pixel inside the caption area.
void PaintButton(Canvas& cv, const ui::CommandButton& btn, const Box& b) {
  cv.Fill(b, btn.Style() == 1 ? btn.BackColor() : ui::vbButtonFace);
  Box face = b;
  if (btn.Default() || btn.HasFocus()) {
    cv.Frame(b, Sys(gdi::COLOR_WINDOWFRAME));
    face = Inset(b, 1);
  }
  Raised(cv, face);
  Box inner = Inset(face, 2);
  TextSpec style = SpecFor(btn, btn.ForeColor());
  style.hAlign = 1;
  style.vAlign = 1;
  style.wrap = true;
  style.mnemonic = true;
  {
    ClipGuard clip(cv, inner);
    DrawText(cv, btn.Caption(), inner, style);
  }
  if (btn.HasFocus()) cv.FocusRect(Inset(inner, 1));
}

// A 13-pixel box centred vertically, at the right when Alignment is right-justified and at the
// left otherwise. Value 2, or a disabled chain, greys both the box's inside and the tick.
void PaintCheckBox(Canvas& cv, const ui::CheckBox& chk, const Box& b) {
  cv.Fill(b, chk.BackColor());
  constexpr int kBox = 13;
  bool right = chk.Alignment() == ui::vbRightJustify;
  Box box{right ? b.right() - kBox : b.x, b.y + (b.h - kBox) / 2, kBox, kBox};
  bool enabled = chk.IsEnabledChain();
  COLORREF inside = chk.Value() == 2 || !enabled ? Sys(gdi::COLOR_BTNFACE) : Sys(gdi::COLOR_WINDOW);
  if (chk.Appearance() == 0) {
    cv.Fill(box, inside);
    cv.Frame(box, Sys(gdi::COLOR_WINDOWFRAME));
  } else {
    cv.Fill(Inset(box, 2), inside);
    Sunken(cv, box);
  }
  if (chk.Value() != 0) {
    // The tick: seven columns, three pixels high, down to the middle and up again.
    COLORREF tick = chk.Value() == 2 || !enabled ? Sys(gdi::COLOR_GRAYTEXT) : Sys(gdi::COLOR_WINDOWTEXT);
    static const int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
    // Column i covers three rows starting at kTop[i], counted from three pixels inside the box:
    // column 0 rows 5..7, column 2 rows 7..9, column 6 rows 3..5.
    for (int i = 0; i < 7; ++i) cv.VLine(box.x + 3 + i, box.y + 3 + kTop[i], box.y + 3 + kTop[i] + 3, tick);
  }
  // The caption starts four pixels past the box, on whichever side it is, and is 17 pixels
  // narrower than the control.
  Box text = right ? Box{b.x, b.y, b.w - kBox - 4, b.h} : Box{b.x + kBox + 4, b.y, b.w - kBox - 4, b.h};
  TextSpec style = SpecFor(chk, chk.ForeColor());
  style.vAlign = 1;
  style.mnemonic = true;
  {
    ClipGuard clip(cv, text);
    DrawText(cv, chk.Caption(), text, style);
  }
  if (chk.HasFocus()) {
    // The focus rectangle is the caption's measured width plus 3 pixels, never wider than the text
    // area, and a pixel in from its top and bottom.
    double w = ui::TextWidth(chk.Font(), chk.Caption()) / TppX();
    cv.FocusRect(Box{text.x - 1, text.y + 1,
                     std::min(text.w, static_cast<int>(w) + 3), text.h - 2});
  }
}

// One PasswordChar per character (code point) of the text, e.g. "abc" with "*" shows "***"; with
// no PasswordChar the text shows as it is.
std::string Masked(const ui::TextBox& t) {
  if (t.PasswordChar().empty()) return t.Text();
  std::string out;
  for (std::size_t i = 0, n = ui::DecodeUtf8(t.Text()).size(); i < n; ++i) out += t.PasswordChar();
  return out;
}

// The text sits one pixel inside the border; a MultiLine box wraps it, a single-line box does not.
void PaintTextBox(Canvas& cv, const ui::TextBox& t, const Box& b) {
  cv.Fill(b, t.BackColor());
  Box inner = Inset(ControlBorder(cv, b, t.BorderStyle(), t.Appearance()), 1);
  TextSpec style = SpecFor(t, t.ForeColor());
  style.hAlign = AlignOf(t.Alignment());
  style.wrap = t.MultiLine();
  ClipGuard clip(cv, inner);
  DrawText(cv, Masked(t), inner, style);
}

void PaintCombo(Canvas& cv, const ui::ComboBox& c, const Box& b) {
  // The edit part is one line high; a simple combo shows its list below it.
  int editH = c.Style() == 1 ? std::min(b.h, static_cast<int>(ui::LineHeight(c.Font()) / TppY()) + 6) : b.h;
  Box edit{b.x, b.y, b.w, editH};
  // A disabled chain shows the edit part in the button face colour instead of BackColor.
  cv.Fill(edit, c.IsEnabledChain() ? c.BackColor() : ui::vbButtonFace);
  Sunken(cv, edit);
  Box inner = Inset(edit, 2);
  Box field = inner;
  if (c.Style() != 1) {
    // The drop button is 16 pixels wide at the right of the edit part, or as wide as the part when
    // that is narrower, and the text field loses that width.
    Box button{inner.right() - 16, inner.y, std::min(16, inner.w), inner.h};
    cv.Fill(button, Sys(gdi::COLOR_BTNFACE));
    Raised(cv, button);
    Arrow(cv, button, 1, c.IsEnabledChain() ? Sys(gdi::COLOR_BTNTEXT) : Sys(gdi::COLOR_GRAYTEXT));
    field.w = std::max(0, inner.w - button.w);
  }
  TextSpec style = SpecFor(c, c.ForeColor());
  style.vAlign = 1;
  {
    Box text{field.x + 2, field.y, field.w - 2, field.h};
    ClipGuard clip(cv, text);
    DrawText(cv, c.Text(), text, style);
  }
  // List rows are one line high and drawn while their top lies inside the list; the ListIndex row
  // is drawn in the highlight colours.
  if (c.Style() == 1 && b.h > editH) {
    Box list{b.x, b.y + editH, b.w, b.h - editH};
    cv.Fill(list, c.BackColor());
    Sunken(cv, list);
    Box items = Inset(list, 2);
    ClipGuard clip(cv, items);
    int lineH = static_cast<int>(ui::LineHeight(c.Font()) / TppY());
    for (int i = 0; i < c.ListCount() && i * lineH < items.h; ++i) {
      Box row{items.x, items.y + i * lineH, items.w, lineH};
      TextSpec rowSpec = style;
      if (i == c.ListIndex()) {
        cv.Fill(row, ui::vbHighlight);
        rowSpec.color = ui::vbHighlightText;
      }
      DrawText(cv, c.List(i), Box{row.x + 2, row.y, row.w - 2, row.h}, rowSpec);
    }
  }
}

// The border starts half a text line down so the caption sits on its top edge. The caption's back,
// 8 pixels in and as wide as the caption plus 4 (at most b.w - 10), erases the line under it; e.g.
// a 40.3-pixel caption gets a 45-pixel gap.
void PaintFrame(Canvas& cv, const ui::Frame& f, const Box& b) {
  cv.Fill(b, f.BackColor());
  double textH = ui::LineHeight(f.Font()) / TppY();
  int lineY = b.y + static_cast<int>(textH / 2);
  Box border{b.x, lineY, b.w, b.bottom() - lineY};
  if (f.BorderStyle() != 0) {
    if (f.Appearance() == 0)
      cv.Frame(border, Sys(gdi::COLOR_WINDOWFRAME));
    else
      Etched(cv, border);
  }
  if (f.Caption().empty()) return;
  long ignored = -1;
  double w = ModelWidthPx(f.Font(), StripMnemonic(ui::DecodeUtf8(f.Caption()), ignored));
  Box text{b.x + 8, b.y, std::min(static_cast<int>(std::ceil(w)) + 4, std::max(0, b.w - 10)), static_cast<int>(textH)};
  cv.Fill(text, f.BackColor());
  TextSpec style = SpecFor(f, f.ForeColor());
  style.mnemonic = true;
  ClipGuard clip(cv, text);
  DrawText(cv, f.Caption(), Box{text.x + 2, text.y, text.w - 2, text.h}, style);
}

// Kinds 1, 3 and 5 take the smaller side, centred; 2 and 3 are ellipses; 4 and 5 have rounded
// corners with a radius a sixth of the smaller side; any other kind is a rectangle. Figures are
// smoothed, unlike the rest of the picture.
void PaintShape(Canvas& cv, const ui::Shape& s, const Box& b) {
  Box fig = b;
  if (s.Kind() == 1 || s.Kind() == 3 || s.Kind() == 5) {  // square and circle: the smaller side
    int side = std::min(b.w, b.h);
    fig = Box{b.x + (b.w - side) / 2, b.y + (b.h - side) / 2, side, side};
  }
  cairo_t* cr = cv.cr();
  auto path = [&](double inset) {
    double x = fig.x + inset, y = fig.y + inset, w = fig.w - 2 * inset, h = fig.h - 2 * inset;
    cairo_new_path(cr);
    if (s.Kind() == 2 || s.Kind() == 3) {
      cairo_save(cr);
      cairo_translate(cr, x + w / 2, y + h / 2);
      // The arc is a unit circle scaled to the box, with at least 1 per axis so the scale never
      // collapses; restoring before filling or stroking keeps the stroke's width unscaled.
      cairo_scale(cr, std::max(w, 1.0) / 2, std::max(h, 1.0) / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
    } else if (s.Kind() == 4 || s.Kind() == 5) {
      double r = std::min(w, h) / 6;
      cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
      cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
      cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
      cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
      cairo_close_path(cr);
    } else {
      cairo_rectangle(cr, x, y, w, h);
    }
  };
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  if (s.BackStyle() == 1) {
    path(0);
    cv.SetColor(s.BackColor());
    cairo_fill(cr);
  }
  // FillStyle 0 paints FillColor over the back; other fill styles add nothing.
  if (s.FillStyle() == 0) {
    path(0);
    cv.SetColor(s.FillColor());
    cairo_fill(cr);
  }
  double bw = std::max(1, s.BorderWidth());
  // The border's path is inset by half its width, so the whole stroke lies inside the figure's
  // box.
  path(bw / 2);
  cv.SetColor(s.BorderColor());
  cairo_set_line_width(cr, bw);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void PaintUpDown(Canvas& cv, const ui::UpDown& u, const Box& b) {
  // The lower half takes the odd pixel of an odd height.
  Box up{b.x, b.y, b.w, b.h / 2}, down{b.x, b.y + b.h / 2, b.w, b.h - b.h / 2};
  COLORREF arrow = u.IsEnabledChain() ? Sys(gdi::COLOR_BTNTEXT) : Sys(gdi::COLOR_GRAYTEXT);
  for (const Box& part : {up, down}) {
    cv.Fill(part, Sys(gdi::COLOR_BTNFACE));
    Raised(cv, part);
  }
  Arrow(cv, up, -1, arrow);
  Arrow(cv, down, 1, arrow);
}

// Only back and border here; the picture box's children and drawing come through PaintTree in
// PaintControl.
void PaintPictureBox(Canvas& cv, const ui::PictureBox& p, const Box& b) {
  cv.Fill(b, p.BackColor());
  ControlBorder(cv, b, p.BorderStyle(), p.Appearance());
}

// A control of a kind this picture does not know (the host's own input controls): its box, border
// and text.
void PaintOther(Canvas& cv, const ui::Control& c, const Box& b) {
  cv.Fill(b, c.BackColor());
  Box inner = Inset(ControlBorder(cv, b, c.BorderStyle(), c.Appearance()), 1);
  TextSpec style = SpecFor(c, c.ForeColor());
  style.vAlign = 1;
  ClipGuard clip(cv, inner);
  DrawText(cv, c.DumpText(), inner, style);
}

// ---- the flex grid --------------------------------------------------------------------------------

bool LooksNumeric(const std::string& text) {
  std::string s;
  for (char ch : text)
    if (ch != ',') s += ch;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const char* begin = s.c_str() + start;
  char* end = nullptr;
  std::strtod(begin, &end);
  return end != begin && *end == '\0';
}

// Each end button is as long as the bar is thick, but at most half its length. A thumb is drawn
// only when the track between the buttons is at least 8 pixels, as long as the bar is thick but
// between 8 and the track's length. E.g. a vertical bar 17×200 at position 0.5 has a 166-pixel
// track, a 17-pixel thumb and an offset of lround(74.5) = 75.
void DrawScrollBar(Canvas& cv, const Box& bar, bool vertical, double position) {
  cv.Fill(bar, Sys(gdi::COLOR_SCROLLBAR));
  int len = vertical ? bar.h : bar.w, thick = vertical ? bar.w : bar.h;
  int button = std::min(thick, len / 2);
  Box first = vertical ? Box{bar.x, bar.y, bar.w, button} : Box{bar.x, bar.y, button, bar.h};
  Box last = vertical ? Box{bar.x, bar.bottom() - button, bar.w, button} : Box{bar.right() - button, bar.y, button, bar.h};
  for (const Box& part : {first, last}) {
    cv.Fill(part, Sys(gdi::COLOR_BTNFACE));
    Raised(cv, part);
  }
  COLORREF arrow = Sys(gdi::COLOR_BTNTEXT);
  if (vertical) {
    Arrow(cv, first, -1, arrow);
    Arrow(cv, last, 1, arrow);
  } else {
    // Sideways arrows: columns instead of rows.
    for (int i = 0; i < 4; ++i) {
      int cy = first.y + first.h / 2;
      cv.VLine(first.x + first.w / 2 - 2 + i, cy - i, cy + i + 1, arrow);
      int cy2 = last.y + last.h / 2;
      cv.VLine(last.x + last.w / 2 + 1 - i, cy2 - i, cy2 + i + 1, arrow);
    }
  }
  int track = len - 2 * button;
  if (track >= 8) {
    int thumbLen = std::max(8, std::min(track, thick));
    int offset = static_cast<int>(std::lround(std::clamp(position, 0.0, 1.0) * (track - thumbLen)));
    Box thumb = vertical ? Box{bar.x, bar.y + button + offset, bar.w, thumbLen}
                         : Box{bar.x + button + offset, bar.y, thumbLen, bar.h};
    cv.Fill(thumb, Sys(gdi::COLOR_BTNFACE));
    Raised(cv, thumb);
  }
}

// The whole control gets BackColorBkg, then cells are drawn clipped to the visible width and
// height. The current cell's content box is kept for the focus rectangle drawn after every cell.
void PaintGrid(Canvas& cv, const ui::FlexGrid& g, const Box& b) {
  cv.Fill(b, g.BackColorBkg());
  const double visW = g.VisibleWidth(), visH = g.VisibleHeight();
  Box view = Intersect(b, Box{b.x, b.y, PxX(visW), PxY(visH)});
  const long rows = g.Rows(), cols = g.Cols();
  const long fixedRows = g.FixedRows(), fixedCols = g.FixedCols();
  const bool focused = g.HasFocus();
  // flexHighlightAlways shows the selection at all times, flexHighlightWithFocus only while the
  // grid has focus.
  const bool highlight = g.HighLight() == ui::flexHighlightAlways || (g.HighLight() == ui::flexHighlightWithFocus && focused);
  // The selection's corners are put in order, since RowSel and ColSel may lie before Row and Col.
  const long r0 = std::min(g.Row(), g.RowSel()), r1 = std::max(g.Row(), g.RowSel());
  const long c0 = std::min(g.Col(), g.ColSel()), c1 = std::max(g.Col(), g.ColSel());

  // Rows and columns in screen order: the fixed ones, then the scrolling ones from TopRow / LeftCol on.
  auto order = [](long fixed, long first, long count) {
    std::vector<long> out;
    for (long i = 0; i < std::min(fixed, count); ++i) out.push_back(i);
    for (long i = std::max(first, fixed); i < count; ++i) out.push_back(i);
    return out;
  };
  // A grid with no rows or no columns draws only its background.
  std::vector<long> rowOrder = rows > 0 && cols > 0 ? order(fixedRows, g.TopRow(), rows) : std::vector<long>{};
  std::vector<long> colOrder = rows > 0 && cols > 0 ? order(fixedCols, g.LeftCol(), cols) : std::vector<long>{};

  ClipGuard clip(cv, view);
  Box focusCell;
  for (long r : rowOrder) {
    const double top = static_cast<double>(g.RowPos(r)), height = static_cast<double>(g.RowHeight(r));
    // Rows come in screen order, so the first one starting past the visible height ends the loop;
    // zero-height rows are skipped.
    if (top >= visH) break;
    if (height <= 0) continue;
    // Both edges come from floored twips, so neighbouring cells share their edges exactly, as in
    // the windows layer.
    const int y0 = b.y + PxY(top), y1 = b.y + PxY(top + height);
    for (long c : colOrder) {
      const double left = static_cast<double>(g.ColPos(c)), width = static_cast<double>(g.ColWidth(c));
      if (left >= visW) break;
      if (width <= 0) continue;
      const int x0 = b.x + PxX(left), x1 = b.x + PxX(left + width);
      Box cell{x0, y0, x1 - x0, y1 - y0};
      const bool fixed = r < fixedRows || c < fixedCols;
      const bool current = r == g.Row() && c == g.Col();
      const bool byRow = g.SelectionMode() != ui::flexSelectionFree;
      // In free selection the current cell is not shown selected, only framed by focus; in the row
      // and column modes it is highlighted with the rest.
      const bool selected = !fixed && highlight && r >= r0 && r <= r1 && c >= c0 && c <= c1 && (!current || byRow);
      COLORREF back = selected ? Resolve(g.BackColorSel()) : g.EffectiveBackColor(r, c);
      COLORREF fore = selected ? Resolve(g.ForeColorSel()) : g.EffectiveForeColor(r, c);
      cv.Fill(cell, back);

      // Rules along the right and bottom edges of each cell, inside it.
      const int lines = fixed ? g.GridLinesFixed() : g.GridLines();
      const COLORREF ruleColor = fixed ? g.GridColorFixed() : g.GridColor();
      Box content = cell;
      if (lines == 1) {
        cv.HLine(cell.x, cell.right(), cell.bottom() - 1, ruleColor);
        cv.VLine(cell.right() - 1, cell.y, cell.bottom(), ruleColor);
        content = Box{cell.x, cell.y, cell.w - 1, cell.h - 1};
      } else if (lines == 2 || lines == 3) {
        // Both 3-D kinds give the header cells their button look.
        cv.Ring(cell, Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_BTNSHADOW));
        content = Inset(cell, 1);
      }

      const std::string& text = g.TextMatrix(r, c);
      if (!text.empty()) {
        int align = g.ColAlignment(c);
        // In fixed rows a FixedAlignment of 0 or more overrides the column's alignment.
        if (r < fixedRows && g.FixedAlignment(c) >= 0) align = g.FixedAlignment(c);
        TextSpec style;
        style.font = &g.Font();
        style.color = fore;
        style.wrap = g.WordWrap();
        // General alignment puts numbers on the right and other text on the left, centred
        // vertically. Otherwise the value splits into hAlign = align / 3 and vAlign = align % 3,
        // e.g. 7 gives right and centre.
        if (align < 0 || align >= ui::flexAlignGeneral) {
          style.hAlign = LooksNumeric(text) ? 2 : 0;
          style.vAlign = 1;
        } else {
          style.hAlign = align / 3;
          style.vAlign = align % 3;
        }
        // Text keeps two pixels clear on the left and right of the content box.
        Box area{content.x + 2, content.y, content.w - 4, content.h};
        ClipGuard cellClip(cv, content);
        std::string shown = text;
        // Without word wrap every newline shows as a space, so the cell keeps to one line.
        if (!style.wrap) std::replace(shown.begin(), shown.end(), '\n', ' ');
        DrawText(cv, shown, area, style);
      }
      // The focus rectangle goes on the current cell only when it is a scrolling cell drawn in
      // view.
      if (current && !fixed) focusCell = content;
    }
  }
  if (focused && g.FocusRect() != 0 && !focusCell.empty()) {
    cv.FocusRect(focusCell);
    // FocusRect 2 adds a second dotted ring inside the first.
    if (g.FocusRect() == 2) cv.FocusRect(Inset(focusCell, 1));
  }
}

// Drawn after the grid's cells, children and drawing. The thumb's position is (TopRow - FixedRows)
// / max(1, Rows - FixedRows - 1); e.g. 10 rows, 1 fixed and TopRow 5 give 4 / 8 = 0.5. When both
// bars show, each stops short of the other and the corner square is filled.
void PaintGridChrome(Canvas& cv, const ui::FlexGrid& g, const Box& b) {
  const bool v = g.VScrollBarShown(), h = g.HScrollBarShown();
  const int vw = PxX(ui::Screen::VScrollBarWidth()), hh = PxY(ui::Screen::HScrollBarHeight());
  const long scrollRows = std::max(1L, g.Rows() - g.FixedRows() - 1);
  const long scrollCols = std::max(1L, g.Cols() - g.FixedCols() - 1);
  if (v)
    DrawScrollBar(cv, Box{b.right() - vw, b.y, vw, b.h - (h ? hh : 0)}, true,
                  static_cast<double>(g.TopRow() - g.FixedRows()) / static_cast<double>(scrollRows));
  if (h)
    DrawScrollBar(cv, Box{b.x, b.bottom() - hh, b.w - (v ? vw : 0), hh}, false,
                  static_cast<double>(g.LeftCol() - g.FixedCols()) / static_cast<double>(scrollCols));
  if (v && h) cv.Fill(Box{b.right() - vw, b.bottom() - hh, vw, hh}, Sys(gdi::COLOR_BTNFACE));
  // The platform gives the grid no client inset, so its border lies over the outermost pixels.
  if (g.BorderStyle() != 0) cv.Frame(b, g.Appearance() == 0 ? Sys(gdi::COLOR_WINDOWFRAME) : Sys(gdi::COLOR_BTNSHADOW));
}

// ---- the window tree ------------------------------------------------------------------------------

void PaintTree(Canvas& cv, const ui::Window& container, const Place& client);

// Picks the painter by dynamic type, first match winning, so a class derived from one listed
// earlier is painted as that kind; FormsLabel, for one, goes through PaintLabel, which handles its
// effects itself.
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

// The control's bounds, in its container's client pixels, are shifted by the container's origin;
// its look is clipped to the part of it inside the container's clip. Its own children then get a
// Place inside its border, and a grid its scroll bars and border last.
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
  // The children's clip is the client area cut to the visible part, so nothing inside draws over
  // the container's border or outside its container.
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
  // Invisible children and windows that are not controls are left out; each group is sorted by
  // ZRank with a stable sort, so equal ranks keep the children's order.
  std::vector<std::pair<long, const ui::Control*>> light, windowed;
  for (const ui::Window* w : container.Children()) {
    auto* c = dynamic_cast<const ui::Control*>(w);
    if (!c || !c->Visible()) continue;
    (IsLightweight(*c) ? light : windowed).emplace_back(c->ZRank(), c);
  }
  auto byRank = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::stable_sort(light.begin(), light.end(), byRank);
  std::stable_sort(windowed.begin(), windowed.end(), byRank);
  // Lightweight controls first, in rank order, over the container's background.
  for (const auto& [rank, c] : light) PaintControl(cv, *c, client);
  // The window's own drawing comes after its painting (labels included) and before the windows it
  // contains, which clip it.
  ReplayDrawing(cv, container, client);
  // Windowed controls last, in rank order, each covering those before it.
  for (const auto& [rank, c] : windowed) PaintControl(cv, *c, client);
}

// Kind 0 draws a cross of two diagonals in 2-pixel steps, kind 1 a box with a thick top edge, any
// other kind a short bar near the bottom.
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

// A form with BorderStyle 0 gets only the face fill. Otherwise it gets two 3-D rings, and a
// caption bar as wide as the client area, from 4 pixels below the top to one pixel above the
// client; e.g. a client starting at y 30 gives a bar at y 4, 25 pixels high. The caption text
// stops short of the caption buttons.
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
    // Buttons are 16×14 pixels, shorter on a low bar, the close button 2 pixels from the bar's
    // end; with either a max or a min button, both are drawn.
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
  // A default font made bold, not the form's own font.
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

}  // namespace

// Throws runtime_error when no path is given, when the form is not 1 to 16384 pixels on each side,
// or when cairo cannot make or write the picture. The frame is taken to be equally wide left,
// right and below, and the rest of the height above: e.g. a form 480×360 with a client of 472×330
// pixels gives frameX 4 and frameTop 26.
void WritePicture(const ui::Form& form, const std::string& pngPath) {
  if (pngPath.empty()) throw std::runtime_error("no file named for the picture of " + form.Name());
  const int width = PxX(form.Width()), height = PxY(form.Height());
  constexpr int kLargest = 16384;
  if (width <= 0 || height <= 0 || width > kLargest || height > kLargest)
    throw std::runtime_error("cannot make a picture of " + form.Name() + ": it is " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
  // Registers the font clean-up before the first canvas is made.
  ReleaseFontCachesAtExit();
  Canvas cv(width, height);
  // A form with a border has a frame of equal width on every side and its caption bar above.
  const int frameX = std::max(0, (width - PxX(form.ScaleWidth())) / 2);
  const int frameTop = std::max(0, height - PxY(form.ScaleHeight()) - frameX);
  Box whole{0, 0, width, height};
  Box clientBox = Intersect(whole, Box{frameX, frameTop, PxX(form.ScaleWidth()), PxY(form.ScaleHeight())});
  PaintFormFrame(cv, form, whole, clientBox);
  // The client back is filled after the frame, over the frame's face fill.
  cv.Fill(clientBox, form.BackColor());
  // The root Place's clip is the client box, which every control's clip lies inside.
  PaintTree(cv, form, Place{clientBox.x, clientBox.y, clientBox});
  // Written once all painting is done; the canvas is destroyed on return or on a throw.
  cv.WritePng(pngPath);
}

// ---- self test ------------------------------------------------------------------------------------

namespace {

// Every control is built with its parent; lblInside's parent is picBox, so picBox must be declared
// before it, since members are built in declaration order.
class SampleForm : public ui::Form {
 public:
  SampleForm()
      : ui::Form("frmPictureSample"),
        lblCaption(this, "lblCaption"),
        lblPartner(this, "lblPartner"),
        lblPartnerValue(this, "lblPartnerValue"),
        lblMemo(this, "lblMemo"),
        cmdSave(this, "cmdSave"),
        chkPrint(this, "chkPrint"),
        chkVoid(this, "chkVoid"),
        cmbType(this, "cmbType"),
        txtNote(this, "txtNote"),
        picBox(this, "picBox"),
        lblInside(&picBox, "lblInside"),
        grid(this, "GrdCol") {}
  ui::Label lblCaption, lblPartner, lblPartnerValue;
  ui::FormsLabel lblMemo;
  ui::CommandButton cmdSave;
  ui::CheckBox chkPrint, chkVoid;
  ui::ComboBox cmbType;
  ui::TextBox txtNote;
  ui::PictureBox picBox;
  ui::Label lblInside;
  ui::FlexGrid grid;
};

// Owns the surface read back from the written file and destroys it when the test ends.
struct Readback {
  cairo_surface_t* surface = nullptr;
  ~Readback() {
    if (surface) cairo_surface_destroy(surface);
  }
  // The pixel as a platform colour, or 0xFFFFFFFF outside the picture.
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
      return 0xFFFFFFFFu;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                                        cairo_image_surface_get_stride(surface))[x];
    // The pixel's 0x00RRGGBB is put back together with RGB, so it compares directly with platform
    // colours.
    return gdi::RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
  }
};

}  // namespace

// Returns 0 when every checked pixel has its expected colour, 1 when any differs or when the
// picture cannot be written or read back; the form is unloaded on every path after it is shown.
int PictureSelfTest(const std::string& pngPath) {
  using gdi::RGB;
  SampleForm f;
  f.Caption("物资销售订单 - 图片自检");
  // Positions and sizes here are in twips.
  f.Move(0, 0, 7200, 5400);
  f.BackColor(RGB(236, 233, 216));

  f.lblCaption.Move(1800, 120, 3600, 420);
  f.lblCaption.Caption("销售订单");
  f.lblCaption.Alignment(ui::vbCenter);
  f.lblCaption.FontSize(16);
  f.lblCaption.FontBold(true);
  f.lblCaption.ForeColor(RGB(0, 0, 160));
  f.lblCaption.BackStyle(0);

  f.lblPartner.Move(240, 660, 900, 255);
  f.lblPartner.Caption("单位(&C)");
  f.lblPartner.BackStyle(0);
  f.lblPartnerValue.Move(1140, 660, 2700, 255);
  f.lblPartnerValue.Caption("北京华联商厦 (Beijing)");
  f.lblPartnerValue.BackColor(RGB(255, 255, 255));

  f.lblMemo.Move(4080, 660, 2700, 300);
  f.lblMemo.Caption("金额 1,234.50");
  f.lblMemo.TextAlign(3);
  f.lblMemo.SpecialEffect(2);
  f.lblMemo.ForeColor(RGB(200, 0, 0));

  f.grid.Move(240, 1080, 6600, 1560);
  f.grid.Rows(5);
  f.grid.Cols(4);
  f.grid.ColWidth(0, 600);
  f.grid.ColWidth(1, 2400);
  f.grid.ColWidth(2, 1500);
  f.grid.ColWidth(3, 1800);
  const char* cells[5][4] = {{"行", "物资名称", "数量", "金额"},
                             {"1", "螺纹钢 Φ12", "10", "3,500.00"},
                             {"2", "水泥 P.O42.5", "200", "68,000.00"},
                             {"3", "钢管", "-5", "1.5"},
                             {"4", "", "", ""}};
  for (long r = 0; r < 5; ++r)
    for (long c = 0; c < 4; ++c) f.grid.TextMatrix(r, c, cells[r][c]);
  f.grid.GridColor(RGB(0, 128, 0));
  // Row and Col pick the cell the Cell colour calls change; the last pair leaves row 1, column 1
  // current.
  f.grid.Row(2);
  f.grid.Col(3);
  f.grid.CellBackColor(RGB(255, 255, 0));
  f.grid.Row(3);
  f.grid.Col(2);
  f.grid.CellForeColor(RGB(255, 0, 0));
  f.grid.Row(1);
  f.grid.Col(1);

  f.cmdSave.Move(240, 2880, 1215, 375);
  f.cmdSave.Caption("保存(&S)");
  f.cmdSave.Default(true);
  f.chkPrint.Move(1680, 2940, 1200, 255);
  f.chkPrint.Caption("打印(&P)");
  f.chkPrint.Value(1);
  f.chkVoid.Move(2940, 2940, 1200, 255);
  f.chkVoid.Caption("作废");
  f.chkVoid.Enabled(false);

  f.cmbType.Move(4200, 2880, 2640, 300);
  f.cmbType.Style(2);
  f.cmbType.AddItem("普通销售");
  f.cmbType.AddItem("委托代销");
  f.cmbType.ListIndex(0);

  f.txtNote.Move(240, 3480, 3600, 285);
  f.txtNote.Text("备注: 月底前发货");

  f.picBox.Move(4080, 3480, 2760, 1080);
  f.picBox.BackColor(RGB(255, 255, 225));
  f.lblInside.Move(60, 60, 2400, 255);
  f.lblInside.Caption("图片框里的标签");
  f.lblInside.BackStyle(0);

  f.Show();

  // What the checks below look at, in picture pixels.
  const int ox = (PxX(f.Width()) - PxX(f.ScaleWidth())) / 2;
  const int oy = PxY(f.Height()) - PxY(f.ScaleHeight()) - ox;
  // A grid column's or row's left or top edge in picture pixels: the frame, plus the grid's
  // position on the form, plus ColPos or RowPos.
  auto gx = [&](long col) { return ox + PxX(f.grid.Left() + static_cast<double>(f.grid.ColPos(col))); };
  auto gy = [&](long row) { return oy + PxY(f.grid.Top() + static_cast<double>(f.grid.RowPos(row))); };

  // Drawing on the form: a line that a repaint covers, an XOR box drawn twice (gone), an XOR bar drawn
  // once (inverted), a red underline, and a blue rule on the grid.
  gdi::HWND hForm = f.hWnd();
  gdi::HDC dc = gdi::GetDC(hForm);
  gdi::HPEN green = gdi::CreatePen(gdi::PS_SOLID, 1, RGB(0, 160, 0));
  gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, green);
  // Drawn before Refresh, so its record line comes before the paint line that covers it, and the
  // check expects the background there.
  gdi::MoveToEx(dc, 16, 315, nullptr);
  gdi::LineTo(dc, 400, 315);
  gdi::SelectObject(dc, oldPen);
  gdi::ReleaseDC(hForm, dc);
  gdi::DeleteObject(green);
  f.Refresh();  // the window paints itself again over that line

  dc = gdi::GetDC(hForm);
  gdi::HPEN red = gdi::CreatePen(gdi::PS_SOLID, 2, RGB(255, 0, 0));
  gdi::HBRUSH white = gdi::CreateSolidBrush(RGB(255, 255, 255));
  oldPen = gdi::SelectObject(dc, red);
  gdi::MoveToEx(dc, 120, 38, nullptr);
  gdi::LineTo(dc, 360, 38);
  gdi::SelectObject(dc, oldPen);
  // XOR mode takes effect only after the red line: two identical rectangles cancel out, while the
  // single one turns the back into 255 ^ each channel.
  gdi::SetROP2(dc, gdi::R2_XORPEN);
  gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, white);
  gdi::Rectangle(dc, 20, 262, 60, 282);
  gdi::Rectangle(dc, 20, 262, 60, 282);
  gdi::Rectangle(dc, 200, 262, 220, 282);
  gdi::SelectObject(dc, oldBrush);
  gdi::ReleaseDC(hForm, dc);
  gdi::DeleteObject(red);
  gdi::DeleteObject(white);

  gdi::HWND hGrid = f.grid.hWnd();
  dc = gdi::GetDC(hGrid);
  gdi::HPEN blue = gdi::CreatePen(gdi::PS_SOLID, 1, RGB(0, 0, 255));
  oldPen = gdi::SelectObject(dc, blue);
  // One pixel above row 2's top, in the grid's client pixels, where the check looks at gy(2) - 1.
  int ruleY = PxY(static_cast<double>(f.grid.RowPos(2))) - 1;
  gdi::MoveToEx(dc, 0, ruleY, nullptr);
  gdi::LineTo(dc, PxX(f.grid.Width()), ruleY);
  gdi::SelectObject(dc, oldPen);
  gdi::ReleaseDC(hGrid, dc);
  gdi::DeleteObject(blue);

  try {
    WritePicture(f, pngPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture self-test: %s\n", e.what());
    ui::Unload(f);
    return 1;
  }

  Readback pic;
  // The file itself is read back, so what is checked is the PNG as written, not the canvas.
  pic.surface = cairo_image_surface_create_from_png(pngPath.c_str());
  if (cairo_surface_status(pic.surface) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "picture self-test: cannot read %s back\n", pngPath.c_str());
    ui::Unload(f);
    return 1;
  }
  const COLORREF back = RGB(236, 233, 216);
  struct Check {
    const char* what;
    int x, y;
    COLORREF expected;
  };
  // Each check names a drawn feature, a picture pixel and the colour it must have; the coordinates
  // use the same twip-to-pixel rounding as the painting.
  const Check checks[] = {
      {"form background", ox + 10, oy + 10, back},
      {"caption bar", 300, 6, Sys(gdi::COLOR_ACTIVECAPTION)},
      {"label back colour", ox + PxX(f.lblPartnerValue.Left() + f.lblPartnerValue.Width()) - 2,
       oy + PxY(f.lblPartnerValue.Top()) + 1, RGB(255, 255, 255)},
      {"fixed cell", gx(3) + 80, gy(0) + 8, Sys(gdi::COLOR_BTNFACE)},
      {"yellow cell", gx(3) + 4, gy(2) + 2, RGB(255, 255, 0)},
      {"green grid rule", gx(2) + 3, gy(4) - 1, RGB(0, 128, 0)},
      {"blue rule drawn on the grid", gx(2) + 3, gy(2) - 1, RGB(0, 0, 255)},
      {"line covered by a repaint", ox + 200, oy + 315, back},
      {"XOR box drawn twice", ox + 40, oy + 272, back},
      {"XOR bar drawn once", ox + 210, oy + 272, RGB(255 ^ 236, 255 ^ 233, 255 ^ 216)},
      {"red two-pixel line", ox + 200, oy + 38, RGB(255, 0, 0)},
      {"red two-pixel line, second row", ox + 200, oy + 39, RGB(255, 0, 0)},
      {"picture box inside", ox + PxX(f.picBox.Left()) + 20, oy + PxY(f.picBox.Top()) + 50, RGB(255, 255, 225)},
      {"check box tick", ox + PxX(f.chkPrint.Left()) + 3 + 3,
       oy + PxY(f.chkPrint.Top()) + (PxY(f.chkPrint.Top() + f.chkPrint.Height()) - PxY(f.chkPrint.Top()) - 13) / 2 + 3 + 4,
       Sys(gdi::COLOR_WINDOWTEXT)},
  };
  int failures = 0;
  for (const Check& c : checks) {
    COLORREF got = pic.At(c.x, c.y);
    if (got != c.expected) {
      std::fprintf(stderr, "picture self-test: %s at (%d, %d) is %s, expected %s\n", c.what, c.x, c.y,
                   gdi::ColorText(got).c_str(), gdi::ColorText(c.expected).c_str());
      ++failures;
    }
  }
  // A missing Chinese font is reported but does not count as a failure.
  if (!IsChineseFamily())
    std::fprintf(stderr, "picture self-test: no font with Chinese characters is installed; texts show as boxes\n");
  ui::Unload(f);
  return failures == 0 ? 0 : 1;
}

}  // namespace brennick::demo
