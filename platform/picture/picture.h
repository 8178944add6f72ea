// A picture of a window for a person to look at: the form as laid out (its frame and caption, its
// controls with their captions and texts, the flex grids' cells, colours and rules) with the drawing
// recorded on its windows painted over it, written as a PNG file. The demo host, the reference host's
// print engine and the tests draw windows with it; the library itself never does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/types.h"

namespace ui {
class Control;
class Form;
struct Picture;
}  // namespace ui

namespace picture {

// Writes the picture of `form` to `pngPath`, one pixel per screen pixel (the screen's twips per
// pixel). The form need not be shown; hidden controls are left out. Throws std::runtime_error when
// the picture cannot be made or written; an existing file is replaced only by a complete picture.
void WritePicture(const ui::Form& form, const std::string& pngPath);

// What a picture a host made shows when a window holding it is drawn (a graphical button shows its
// picture above its caption): the host gives its pixels as cairo keeps them, 0xAARRGGBB with the colour
// premultiplied by the alpha, `width` to a row, rows from the top. A picture given none shows nothing.
void SetPictureImage(const ui::Picture& picture, int width, int height, std::vector<std::uint32_t> pixels);

// The colours of the pixels where `control` lies in the picture of `form` that WritePicture wrote to
// `pngPath`, row by row: what a person sees of the control. Throws std::runtime_error when the file
// cannot be read.
std::vector<gdi::COLORREF> ControlPixels(const ui::Form& form, const ui::Control& control, const std::string& pngPath);

// Builds a small sample form (labels, a button, check boxes, a 5 x 4 flex grid with Chinese text,
// XOR drawing that cancels out), writes its picture to `pngPath`, reads the file back and checks a
// few of its pixels. Returns 0 when the picture reads as expected; otherwise prints what differed to
// standard error and returns 1.
int PictureSelfTest(const std::string& pngPath);

}  // namespace picture
