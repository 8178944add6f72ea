// Keys that reach the window (with key preview) and the key hook.
#include "controller/cls_order.h"
#include "platform/ui/basics.h"

namespace brennick {

void clsOrder::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == ui::key::Menu && (Shift & ui::AltMask)) return;
  blnShiftDown_ = (Shift & ui::ShiftMask) != 0;
  // Alt with a letter opens a head place; what it opens comes with the floating input.
  if (Shift & ui::AltMask) return;
  blnKeyPending_ = true;
}

void clsOrder::Form_KeyUp(int&, int Shift) { blnShiftDown_ = (Shift & ui::ShiftMask) != 0; }

// Keys pass on to the window unchanged until the keyboard navigation is written.
void clsOrder::HookMessage(std::uint32_t, std::uintptr_t, std::int32_t&) {}

}  // namespace brennick
