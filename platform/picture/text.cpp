// The face every text is drawn in, and text laid out as the windows layer measures it.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/picture/detail.h"
#include "platform/ui/drawing.h"
#include "platform/ui/window.h"

namespace picture::detail {

namespace {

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
  static const std::string family = [] {
    for (const char* f : {"WenQuanYi Micro Hei Mono", "Noto Sans Mono CJK SC", "WenQuanYi Micro Hei",
                          "Noto Sans CJK SC", "WenQuanYi Zen Hei", "AR PL UMing CN"})
      if (HasFamily(f)) return std::string(f);
    // Any other face that covers Chinese will do.
    std::string any;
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

}  // namespace

bool IsChineseFamily() { return FontFamily() != "monospace"; }

const std::string& FaceName() { return FontFamily(); }

// Cairo and fontconfig keep fonts and their configuration for the life of the process; giving them
// back at exit keeps leak checkers quiet about memory that is not lost. Every cairo object of ours is
// gone by then.
void ReleaseFontCachesAtExit() {
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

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

double ModelWidthPx(const ui::Font& font, std::u32string_view line) {
  return ui::TextWidth(font, ui::EncodeUtf8(line)) / TppX();
}


namespace {

void SelectFont(cairo_t* cr, const ui::Font& font) {
  cairo_select_font_face(cr, FontFamily().c_str(), font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // Points are 20 twips.
  cairo_set_font_size(cr, std::max(1.0, font.Size * 20.0 / TppY()));
}

double NaturalWidth(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  return ext.x_advance;
}

}  // namespace

// Text laid out as the windows layer measures it: lines at "\n", wrapped by whole characters when
// asked, each line as wide as the platform's metrics say; clipped to the area by the caller.
void DrawText(Canvas& cv, std::string_view text, const Box& area, const TextSpec& style) {
  if (text.empty() || area.empty() || !style.font) return;
  const ui::Font& font = *style.font;
  std::u32string all = ui::DecodeUtf8(text);
  long underline = -1;
  if (style.mnemonic) all = StripMnemonic(all, underline);

  struct Line {
    std::u32string text;
    long start;  // index of its first character in `all`
  };
  std::vector<Line> lines(1, Line{{}, 0});
  const double widthTwips = static_cast<double>(area.w) * TppX();
  double used = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    char32_t c = all[i];
    if (c == U'\r') continue;
    if (c == U'\n') {
      lines.push_back(Line{{}, static_cast<long>(i + 1)});
      used = 0;
      continue;
    }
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
  const double lineH = ui::LineHeight(font) / TppY();
  const double total = lineH * static_cast<double>(lines.size());
  double top = area.y;
  if (style.vAlign == 1) top = area.y + (area.h - total) / 2;
  if (style.vAlign == 2) top = area.bottom() - total;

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
      if (style.hAlign == 1) x = area.x + (area.w - model) / 2;
      if (style.hAlign == 2) x = area.right() - model;
      x = std::floor(x) + dx;
      double baseline =
          std::floor(top + lineH * static_cast<double>(n) + (lineH - (fe.ascent + fe.descent)) / 2 + fe.ascent) + dy;
      cv.SetColor(color);
      cairo_save(cr);
      cairo_translate(cr, x, baseline);
      cairo_scale(cr, scale, 1.0);
      cairo_move_to(cr, 0, 0);
      cairo_show_text(cr, utf8.c_str());
      cairo_restore(cr);
      auto underlineSpan = [&](double from, double to, double y) {
        cv.Fill(Box{static_cast<int>(std::floor(x + from * scale)), static_cast<int>(y),
                    std::max(1, static_cast<int>(std::lround((to - from) * scale))), 1},
                color);
      };
      if (font.Underline) underlineSpan(0, natural, baseline + 1);
      if (font.Strikethrough) underlineSpan(0, natural, baseline - std::floor(fe.ascent / 3));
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
  cairo_restore(cr);
}

}  // namespace picture::detail
