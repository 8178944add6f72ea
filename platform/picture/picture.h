// A picture of a window for a person to look at: the form as laid out (its frame and caption, its
// controls with their captions and texts, the flex grids' cells, colours and rules) with the drawing
// recorded on its windows painted over it, written as a PNG file. The demo host, the reference host's
// print engine and the tests draw windows with it; the library itself never does.
#pragma once
#include <string>

namespace ui {
class Form;
}

namespace picture {

// Writes the picture of `form` to `pngPath`, one pixel per screen pixel (the screen's twips per
// pixel). The form need not be shown; hidden controls are left out. Throws std::runtime_error when
// the picture cannot be made or written; an existing file is replaced only by a complete picture.
void WritePicture(const ui::Form& form, const std::string& pngPath);

// Builds a small sample form (labels, a button, check boxes, a 5 x 4 flex grid with Chinese text,
// XOR drawing that cancels out), writes its picture to `pngPath`, reads the file back and checks a
// few of its pixels. Returns 0 when the picture reads as expected; otherwise prints what differed to
// standard error and returns 1.
int PictureSelfTest(const std::string& pngPath);

}  // namespace picture
