// What the reference host's resource pictures show, for a person looking at a window that holds one:
// the pictures of its commands (1001 confirm or save: a green tick; 1002 close or cancel: a red cross)
// and the bitmaps the dialogs load (1022 close, 1010 open the document: a page with a blue arrow).
#pragma once
#include "platform/ui/basics.h"

namespace refhost {

// Gives the picture its pixels when it is one of those above (once); false for any other picture, which
// is left as it is.
bool GivePicturePixels(const ui::Picture& picture);

}  // namespace refhost
