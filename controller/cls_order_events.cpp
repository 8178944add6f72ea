// The grid's control events the window hands over. What a press or a scroll does to the grid comes with
// the grid cell editing; until then the events arrive here and change nothing.
#include "controller/cls_order.h"

namespace brennick {

void clsOrder::GrdCol_Mouseup(int, int, double, double) {}

void clsOrder::grdCol_Scroll() {}

}  // namespace brennick
