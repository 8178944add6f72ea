// Button 7 of the purchase window: the purchase-order proposal dialog writes orders from the stock and
// sales figures, and the window then shows the first of them.
#include "controller/cls_order.h"
#include "controller/restore_on_exit.h"
#include "dialogs/frm_make_order.h"
#include "purchase_order/frm_purchase_order.h"

namespace brennick {

void FrmPurchaseOrder::GenerateOrders() {
  if (!AskSaveChanges()) return;
  clsOrder* order = Controller();
  if (!order) return;
  // The bill is left as on leaving it: saved, unchanged, or its changes dropped on No (a bill still
  // marked changed). A new bill's number went back either way but when it was saved.
  const bool dropped = order->blnIsChanged;
  const host::Long shown = order->lngNowID;
  order->blnIsChanged = false;
  if (const host::Long id = frmMakeOrder::ShowMe(this); id != 0) {
    ShowAOldBill(id, ModuleType::Normal);
    return;
  }
  // No order written: the window shows what it would after leaving the bill, never the bill dropped
  // as if it were unchanged, nor a new bill under a number it gave back.
  if (!Controller()) return;
  if (shown == 0) {
    // The new bill left gave its number back: a new bill that cannot begin leaves nothing to show again.
    RestoreOnExit left(shownBillGone_, true);
    ShowANewBill(0, true, true, ModuleType::Normal);
  } else if (dropped)
    ShowAOldBill(shown, ModuleType::Normal);
}

}  // namespace brennick
