// Button 7 of the purchase window: the purchase-order proposal dialog writes orders from the stock and
// sales figures, and the window then shows the first of them.
#include "controller/cls_order.h"
#include "dialogs/frm_make_order.h"
#include "purchase_order/frm_purchase_order.h"

namespace brennick {

void FrmPurchaseOrder::GenerateOrders() {
  if (!AskSaveChanges()) return;
  if (Controller()) Controller()->blnIsChanged = false;
  if (const host::Long id = frmMakeOrder::ShowMe(this); id != 0) ShowAOldBill(id, ModuleType::Normal);
}

}  // namespace brennick
