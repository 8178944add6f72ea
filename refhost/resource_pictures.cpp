/*
 * Draws the host's built-in pictures (a tick, a cross and a page with an arrow) with cairo and
 * gives their pixels to the platform's picture. GivePicturePixels matches a type-1 picture's
 * handle to a glyph and size and draws the glyph's lines on an ARGB32 square. It then copies the
 * surface row by row into packed pixels and stores them with picture::SetPictureImage. A set
 * shared by all calls, under a mutex, remembers the handles already given, so each picture is
 * drawn at most once.
 */
#include "refhost/resource_pictures.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/picture/picture.h"

namespace refhost {

namespace {

enum class PictureGlyph { Tick, Cross, OpenPage };

// One line of a glyph, in a unit square: its points, its ink and width, and the paper it encloses
// (none when its fill is negative).
struct GlyphLine {
  std::vector<std::pair<double, double>> points;
  double red, green, blue, width;
  double fill = -1;  // grey level of what the closed line encloses
};

std::vector<GlyphLine> LinesOf(PictureGlyph glyph) {
  switch (glyph) {
    case PictureGlyph::Tick:
      return {{{{0.15, 0.55}, {0.4, 0.8}, {0.88, 0.22}}, 0.0, 0.55, 0.0, 0.16}};
    case PictureGlyph::Cross:
      return {{{{0.2, 0.2}, {0.8, 0.8}}, 0.8, 0.0, 0.0, 0.16}, {{{0.8, 0.2}, {0.2, 0.8}}, 0.8, 0.0, 0.0, 0.16}};
    case PictureGlyph::OpenPage: {
      // A written page with its corner turned down, and an arrow pointing out of it.
      std::vector<GlyphLine> lines{
          {{{0.12, 0.06}, {0.52, 0.06}, {0.7, 0.24}, {0.7, 0.94}, {0.12, 0.94}, {0.12, 0.06}}, 0.2, 0.2, 0.2, 0.05, 1}};
      for (double y : {0.4, 0.55, 0.7, 0.85}) lines.push_back({{{0.22, y}, {0.5, y}}, 0.5, 0.5, 0.5, 0.04});
      lines.push_back({{{0.42, 0.62}, {0.9, 0.62}}, 0.0, 0.3, 0.85, 0.1});
      lines.push_back({{{0.74, 0.46}, {0.9, 0.62}, {0.74, 0.78}}, 0.0, 0.3, 0.85, 0.1});
      return lines;
    }
  }
  return {};
}

// The glyph on a transparent square of `size` pixels.
void DrawGlyph(cairo_t* cr, PictureGlyph glyph, int size) {
  // Scaling by size keeps every point and width of LinesOf in the unit square; a 0.16 width on a
  // 16-pixel square draws about 2.6 pixels wide.
  cairo_scale(cr, size, size);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const GlyphLine& line : LinesOf(glyph)) {
    for (std::size_t i = 0; i < line.points.size(); ++i)
      (i == 0 ? cairo_move_to : cairo_line_to)(cr, line.points[i].first, line.points[i].second);
    if (line.fill >= 0) {
      cairo_set_source_rgb(cr, line.fill, line.fill, line.fill);
      // Preserving the path lets the stroke below outline the filled shape; cairo_stroke then
      // clears it, so each line starts a new path.
      cairo_fill_preserve(cr);
    }
    cairo_set_source_rgb(cr, line.red, line.green, line.blue);
    cairo_set_line_width(cr, line.width);
    cairo_stroke(cr);
  }
}

}  // namespace

bool GivePicturePixels(const ui::Picture& picture) {
  static const struct {
    long id;
    PictureGlyph glyph;
    int size;
  } kPictures[] = {{1001, PictureGlyph::Tick, 16}, {1002, PictureGlyph::Cross, 16}, {1022, PictureGlyph::Cross, 32},
                   {1010, PictureGlyph::OpenPage, 32}};
  static std::mutex guard;
  static std::set<std::pair<long, int>> given;
  // Other picture types and handles not in the table return false, and nothing is drawn.
  if (picture.Type != 1) return false;
  for (const auto& p : kPictures) {
    if (p.id != picture.Handle) continue;
    std::lock_guard lock(guard);
    // A handle given before returns true at once; the lock spans the check and the drawing, so two
    // threads never draw the same picture.
    if (!given.insert({picture.Handle, picture.Type}).second) return true;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.size, p.size);
    cairo_t* cr = cairo_create(surface);
    DrawGlyph(cr, p.glyph, p.size);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(p.size) * static_cast<std::size_t>(p.size));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The surface's stride may exceed size*4 bytes, so each row is copied on its own into the
    // packed size-by-size vector.
    for (int y = 0; y < p.size; ++y)
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.size),
                  data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(p.size) * 4);
    cairo_surface_destroy(surface);
    picture::SetPictureImage(picture, p.size, p.size, std::move(pixels));
    return true;
  }
  return false;
}

}  // namespace refhost
