// The pixels of the pictures hosts made, kept by picture for as long as the process runs, and drawn
// where a window shows such a picture.
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/picture/detail.h"
#include "platform/picture/picture.h"
#include "platform/ui/basics.h"

namespace picture {

namespace {

// `pixels` holds `height` rows of `width` 32-bit values each, with no padding between rows.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

using Key = std::pair<long, int>;  // a picture's handle and type

// A single mutex guards the map for the whole of each access, drawing included, so pixels cannot
// be replaced while they are being drawn.
std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

std::map<Key, Image>& Images() {
  static std::map<Key, Image> images;
  return images;
}

// The same handle with another type is a separate entry.
Key KeyOf(const ui::Picture& picture) { return {picture.Handle, picture.Type}; }

}  // namespace

// Checks that the pixel count matches the size, then replaces any pixels the picture already had.
void SetPictureImage(const ui::Picture& picture, int width, int height, std::vector<std::uint32_t> pixels) {
  if (!picture) throw std::runtime_error("no picture to give pixels to");
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::runtime_error("the pixels of picture " + std::to_string(picture.Handle) + " are not " +
                             std::to_string(width) + " x " + std::to_string(height));
  std::lock_guard lock(Guard());
  Images()[KeyOf(picture)] = Image{width, height, std::move(pixels)};
}

namespace detail {

// Returns false and leaves `width` and `height` unchanged when the picture has no pixels.
bool PictureSize(const ui::Picture& picture, int& width, int& height) {
  std::lock_guard lock(Guard());
  const auto it = Images().find(KeyOf(picture));
  if (it == Images().end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

void DrawPicture(Canvas& cv, const ui::Picture& picture, int x, int y, bool faded) {
  std::lock_guard lock(Guard());
  const auto it = Images().find(KeyOf(picture));
  if (it == Images().end()) return;
  Image& image = it->second;
  // The cairo surface reads the stored pixels in place, so the lock must stay held until the
  // surface is destroyed. A faded picture is painted at 40% opacity.
  cairo_surface_t* source = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32, image.width, image.height,
      image.width * 4);
  cairo_t* cr = cv.cr();
  cairo_save(cr);
  cairo_set_source_surface(cr, source, x, y);
  cairo_paint_with_alpha(cr, faded ? 0.4 : 1.0);
  cairo_restore(cr);
  cairo_surface_destroy(source);
}

}  // namespace detail

}  // namespace picture
