// Entering a grid cell.
#include "controller/cls_order.h"

namespace brennick {

// Opening an input over the entered cell comes with the cell editing; entering changes nothing yet.
void clsOrder::grdCol_EnterCell() {}

}  // namespace brennick
