// Keys that reach the window (it previews them), the right mouse button on the sheet, and the key hook.
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "host/controls.h"
#include "platform/ui/basics.h"

namespace brennick {

namespace {
constexpr int kKeyC = 67, kKeyD = 68, kKeyM = 77;
constexpr int kRightButton = 2;
}  // namespace

void clsOrder::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == ui::key::Menu && (Shift & ui::AltMask)) return;
  blnShiftDown_ = (Shift & ui::ShiftMask) != 0;
  if (Shift & ui::AltMask) {
    // The access keys of the head row and of the memo caption.
    bool dropDown = true;
    if (KeyCode == kKeyC) {
      Head_Click(1, dropDown);
    } else if (KeyCode == kKeyD) {
      Head_Click(5, dropDown);
    } else if (KeyCode == kKeyM) {
      dropDown = false;
      Memo_Click(1, dropDown);
    }
    return;
  }
  blnKeyPending_ = true;
}

void clsOrder::Form_KeyUp(int&, int Shift) { blnShiftDown_ = (Shift & ui::ShiftMask) != 0; }

void clsOrder::Form_MouseUp(int Button) {
  if (Button != kRightButton) return;
  if (ctlCurInput_) {
    if (!DataValid_LostFocus() || !SaveInput2Form(true)) return;
    if (ctlCurInput_) ctlCurInput_->Move(-5000, -1000, 500, ctlCurInput_->Height());
  }
  host::Integer first = 0;
  cmdButton_Click(first);
  UpdateMainEditMenu();
}

void clsOrder::LblBack_MouseUp(int Button) { Form_MouseUp(Button); }

// Keys pass on to the window unchanged until the keyboard navigation is written.
void clsOrder::HookMessage(std::uint32_t, std::uintptr_t, std::int32_t&) {}

}  // namespace brennick
