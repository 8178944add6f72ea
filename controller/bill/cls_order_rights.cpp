// The operator's rights for the bill kind, those read once at binding and those asked as they are
// weighed, and what a printed bill allows.
#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/host_menus.h"
#include "host/main_window.h"
#include "platform/ui/menu.h"

namespace brennick {

namespace {
// The two right numbers SetRight checks: one for changing prices, one for changing discount rates.
struct RightNumbers {
  host::Long modifyPrice, modifyDiscount;
};
}  // namespace

// Reads the rights for the sale or purchase kind into the cached flags and enables the print
// button, menu and toolbar. SetPrintButton runs last because on a printed bill it may disable
// again what was just enabled.
void clsOrder::SetRight() {
  BillForm& w = Window();
  const bool sale = !IsPurchase();
  const RightNumbers rights = sale ? RightNumbers{235, 236} : RightNumbers{570, 571};
  blnModifyPrice_ = ModulePublic::HasRight(rights.modifyPrice, 0);
  blnModifyDiscountRate_ = ModulePublic::HasRight(rights.modifyDiscount, 0);
  const host::Long billType = sale ? 12 : 1;
  blnPrintPrintedBill_ = ModulePublic::GetPrintedBillRight(billType, false);
  // This asks the printed-bill right with true, where the print right above asks with false.
  blnModifyPrintedBill_ = MayChangePrintedBills();
  w.cmdButton(w.cmdButton.Count() - 2).Enabled(true);
  if (ui::Menu* print = HostMenu("mnuFilePrint")) print->Enabled(true);
  hostsvc::MainWindow().SetToolBar(true);
  SetPrintButton();
}

bool clsOrder::MaySellBelowLowestPrice() {
  // A purchase has no lowest price.
  return IsPurchase() || ModulePublic::HasRight(392, 0);
}

bool clsOrder::MayChangePrintedBills() { return ModulePublic::GetPrintedBillRight(IsPurchase() ? 1 : 12, true); }

// Does nothing on a bill not printed, so the enabling done in SetRight stands.
void clsOrder::SetPrintButton() {
  if (!blnIsPrinted_) return;
  BillForm& w = Window();
  if (!blnPrintPrintedBill_) {
    w.cmdButton(w.Policy().printButton).Enabled(false);
    if (ui::Menu* print = HostMenu("mnuFilePrint")) print->Enabled(false);
    hostsvc::MainWindow().SetToolBar(true);
  }
  // Without this right the bill leaves edit mode and boxes 1 and 2 are disabled, which makes
  // CHK_CLICK put back any click on them.
  if (!blnModifyPrintedBill_) {
    mblnEdit_ = false;
    blnMayChange = false;
    w.chkPrint(1).Enabled(false);
    w.chkPrint(2).Enabled(false);
  }
}

}  // namespace brennick
