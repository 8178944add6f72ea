// The subclassed window procedures of the grid and the window.
#include "controller/cls_order.h"
#include "platform/ui/subclass.h"

namespace brennick {

// The grid and the window paint themselves; the sheet's own figures are drawn over them once the
// painting of the sheet is written.
std::intptr_t clsOrder::GridWndProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  return mclsSubClass_->CallWndProc(msg, wParam, lParam);
}

std::intptr_t clsOrder::FormWndProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  return mclsHook_->CallWndProc(msg, wParam, lParam);
}

}  // namespace brennick
