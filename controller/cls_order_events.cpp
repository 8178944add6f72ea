// The control events the bill windows hand to their controller. What a click or a list choice does to
// the bill comes with the floating input, the grid cell editing and the reference inputs; until those
// are written the events arrive here and change nothing, except that a right-button press on a head
// field commits an open input as every right-button press on the sheet does.
#include "controller/cls_order.h"

namespace brennick {

namespace {
constexpr int kRightButton = 2;
}  // namespace

void clsOrder::Field_MouseUp(host::Integer, int Button, double, double) {
  if (Button == kRightButton) SaveInput2Form(true);
}

void clsOrder::GrdCol_Mouseup(int, int, double, double) {}

void clsOrder::grdCol_Scroll() {}

void clsOrder::txtInput_Change() {}

void clsOrder::lblTitle_Click(host::Integer, bool) {}

void clsOrder::refInput_Choose(host::Integer) {}

void clsOrder::refNewEditDel(host::Integer) {}

void clsOrder::FlexEvent(host::Integer, host::Long, host::ListText*) {}

}  // namespace brennick
