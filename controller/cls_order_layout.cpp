// Arranging the bill sheet when the window changes size.
#include "controller/cls_order.h"

namespace brennick {

// The sheet keeps its design-time places until the layout of the sheet is written.
void clsOrder::Form_Resize() {}

}  // namespace brennick
