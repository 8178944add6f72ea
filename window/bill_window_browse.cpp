// Moving from the shown bill to a neighbouring stored bill of its type, in the host's order of dates and
// numbers, or to a new bill past the last one.
#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "window/bill_window.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

Long BillWindow::BrowseBill(host::Byte direction) {
  // Only the operator's own bills when the operator may not view other makers' bills.
  const Long maker = mblnViewOthers ? 0 : MP::StrToLng(lblMemo(3).Tag());
  return MP::GetBrowseBillID(MP::StrToLng(lblHead(2).Tag()), MP::StrToDate(lblField(3).Caption()),
                             lblField(2).Caption(), direction, maker, 0, 0, MP::StrToLng(lblField(16).Tag()));
}

void BillWindow::ShowNextBill() {
  if (!controller_) return;
  clsOrder& order = *controller_;
  if (order.lngNowID != 0) {
    if (!SaveBill()) return;
    const Long next = BrowseBill(1);
    if (next > 0) {
      ShowAOldBill(next, mlngModuleType);
      return;
    }
    const bool bottomLevel = hostsvc::Organization()->IsDetail();
    const bool editRight = HasEditRight();
    const bool newBillRight = policy_.commands.newBillPastLastRight ? MP::HasRight(policy_.commands.newBillPastLastRight, 0) : editRight;
    // Past the last bill the window offers a new one, to those who may enter one.
    if (!newBillRight && bottomLevel) return;
    blnEdit = editRight && bottomLevel && !SeenOnlyInPart();
    order.mblnEdit(blnEdit);
  } else if (order.blnIsChanged) {
    if (!SaveBill()) return;
  }
  if (mlngModuleType != ModuleType::FinancialAudit) ShowANewBill(0, true, ModuleType::Normal);
}

void BillWindow::ShowPreviousBill() {
  if (!controller_) return;
  const Long previous = BrowseBill(0);
  // Showing a stored bill asks about the shown bill's changes itself.
  if (previous != 0) ShowAOldBill(previous, mlngModuleType);
}

void BillWindow::ShowBillDirection2() {
  if (!controller_ || !AskSaveChanges()) return;
  const Long id = BrowseBill(2);
  if (id != 0) ShowAOldBill(id, ModuleType::Normal);
}

void BillWindow::ShowBillDirection3() {
  if (!controller_ || !AskSaveChanges()) return;
  const Long id = BrowseBill(3);
  if (id != 0) ShowAOldBill(id, ModuleType::Normal);
}

}  // namespace brennick
