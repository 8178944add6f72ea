// Where the focus goes back to, and the host's menus for the shown bill.
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/controls.h"
#include "host/main_window.h"

namespace brennick {

void clsOrder::ReSetFocus() {
  try {
    BillWindow& w = Window();
    if (hostsvc::MainWindow().ActiveForm() != &w) return;
    auto focusButton = [](ui::CommandButton& b) {
      if (b.TabIndex() != 0) b.TabIndex(0);
      b.TrySetFocus();
    };
    if (bytRegion == InputRegion::CommandButton && w.cmdButton.Exists(bytIndex)) {
      focusButton(w.cmdButton(bytIndex));
    } else if (bytRegion == InputRegion::CheckBox && w.chkPrint.Exists(bytIndex)) {
      ui::CheckBox& box = w.chkPrint(bytIndex);
      if (box.TabIndex() != 0) box.TabIndex(0);
      box.TrySetFocus();
    } else if (!ctlCurInput_) {
      bytRegion = InputRegion::CommandButton;
      bytIndex = 0;
      focusButton(w.cmdButton(0));
    } else if (ctlCurInput_->Left() > 0) {
      if (ctlCurInput_->TabIndex() != 0) ctlCurInput_->TabIndex(0);
      ctlCurInput_->SetFocus();
    }
  } catch (...) {
    // Giving the focus back is a courtesy: a window that cannot take it now keeps what it has.
  }
}

// Committing the floating input comes with the input's own work; until then no input is ever
// opened, so there is nothing to commit.
void clsOrder::SaveInputCtr() {}

void clsOrder::UpdateMainEditMenu() {
  // The menu states follow the shown bill once the host's menus can be reached by name.
  hostsvc::MainWindow().SetToolBar(true);
}

}  // namespace brennick
