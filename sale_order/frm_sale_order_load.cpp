// What loading a stored sale order does in the shared load's order: the full or the reduced head, and
// the finishing touches. The lines are read in frm_sale_order_load_detail.cpp.
#include <functional>

#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/number.h"
#include "sale_order/frm_sale_order.h"
#include "window/bill_load_common.h"

namespace brennick {

namespace {

using host::Byte;
using host::Long;

// Reads a column through the shared load's Required, which names SaleOrder as the table.
const db::Value& Required(db::Resultset& rs, const char* column) { return billload::Required(rs, "SaleOrder", column); }

using billload::BillNumber;
using billload::StatusWords;
using billload::TrimmedOrEmpty;

}  // namespace

// Clears the controller's discount information as the sale window's end of the shared load.
void FrmSaleOrder::LoadEndsKind() { Controller()->CleartheDiscInfo(); }

void FrmSaleOrder::LoadDoneKind() {
  // Only the maker may void a bill, and only in a window that edits.
  if (!IsOwnBill() || !Controller()->mblnEdit()) chkPrint(1).Enabled(false);
}

void FrmSaleOrder::LoadFullHead(db::Resultset& rs) {
  clsOrder& order = *Controller();

  lblField(13).Caption(TrimmedOrEmpty(rs["strContractNo"]));
  // The customer ID is kept as text in this Tag and read back from it, so the credit figures are
  // recomputed for the loaded customer before its name is shown.
  lblHead(0).Tag(Required(rs, "lngCustomerID").toText());
  InitCreditMessage(ModulePublic::StrToLng(lblHead(0).Tag()));
  lblField(0).Caption(ModulePublic::GetCustomerName(ModulePublic::StrToLng(lblHead(0).Tag()), 0));

  billload::ShowTemplate(*this, rs["lngTemplateID"], false);

  const bool isVoid = Required(rs, "blnIsVoid").toDouble() != 0;
  {
    // The change events stay off while the boxes are set, so setting them does not run the user's
    // click handlers.
    RestoreOnExit quiet(order.blnChangeEvent, false);
    chkPrint(0).Value(Required(rs, "blnIsPrint").toDouble() != 0 ? 1 : 0);
    chkPrint(1).Value(isVoid ? 1 : 0);
    // A void bill's void box is disabled, so it cannot be cleared from here.
    chkPrint(1).Enabled(!isVoid);
  }
  // From here a click on a box is the user's, also when this is the window's first bill (a controller
  // starts with the events off).
  order.blnChangeEvent = true;
  // Outside a detail organization both boxes are disabled, after the loop above may have enabled
  // the void box.
  if (!hostsvc::Organization()->IsDetail())
    for (int i = chkPrint.LBound(); i <= chkPrint.UBound(); ++i) chkPrint(i).Enabled(false);
  // Enables the second-to-last command button, e.g. index 14 with 16 buttons.
  order.cmdButtonEnabled(cmdButton.Count() - 2, true);

  order.blnIsPrinted(Required(rs, "blnIsPrinted").toDouble() != 0);
  const Long maker = static_cast<Long>(Required(rs, "lngOperatorID").toLong());
  // The maker is kept as text in lblMemo(3).Tag.
  lblMemo(3).Tag(std::to_string(maker));

  const Byte status = StoredApprovalStatus(rs);
  KeepStoredApproval(status, rs);
  // Status 2 disables the void box whatever the void state allowed.
  if (status == 2) chkPrint(1).Enabled(false);
  const bool ownBill = maker == hostsvc::Operator()->OperatorID();
  if (ownBill && order.mblnEdit()) cmdConfirmInfo.Enabled(true);

  // A place that cannot be read ends the load.
  billload::ShowHeadPlaces(*this, rs, [](const std::function<void()>& place) { place(); });

  const Long currency = static_cast<Long>(Required(rs, "lngCurrencyID").toLong());
  billload::ShowCurrencyDecimals(order, currency, true);
  ShowStoredRate(Required(rs, "dblRate").toDouble());
  order.setFieldID(9, currency);
  lblField(10).Caption(Required(rs, "strDueDate").toText());
  lblField(11).Caption(Required(rs, "strReceiptDate").toText());
  order.setFieldID(12, static_cast<Long>(Required(rs, "lngTermID").toLong()));

  ShowAddress(static_cast<Long>(Required(rs, "lngCustomerAddressID").toLong()));
  // ShowsVoid reflects the void box set above, so buttons 6 and 7 are enabled only for the
  // operator's own live bill with the edit right.
  const bool mayWork = !ShowsVoid() && ownBill && HasEditRight();
  for (int i : {6, 7}) cmdButton(i).Enabled(mayWork);

  // The accounting year and period are taken from the bill date.
  hostsvc::YearAndPeriodOf(Required(rs, "strDate").toText(), order.intAccountYear, order.bytAccountPeriod);
}

void FrmSaleOrder::LoadReducedHead(db::Resultset& rs) {
  clsOrder& order = *Controller();

  lblField(13).Caption(TrimmedOrEmpty(rs["strContractNo"]));
  lblHead(0).Tag(Required(rs, "lngCustomerID").toText());
  InitCreditMessage(ModulePublic::StrToLng(lblHead(0).Tag()));
  // The reduced head shows the customer name in lblHead(1) and the maker's name in lblMemo(3), not
  // the full head's fields.
  lblHead(1).Caption(ModulePublic::GetCustomerName(ModulePublic::StrToLng(lblHead(0).Tag()), 0));

  billload::ShowTemplate(*this, rs["lngTemplateID"], true);
  {
    std::string code, name;
    ModulePublic::GetListItemCodeName(34, static_cast<Long>(Required(rs, "lngOperatorID").toLong()), code, name);
    lblMemo(3).Caption(name);
  }

  KeepStoredApproval(StoredApprovalStatus(rs), rs);
  lblMemo(1).Caption(hostsvc::Trim(Required(rs, "strNote").toText()));
  lblField(2).Caption(BillNumber(rs["strReceiptNo"], Required(rs, "lngReceiptNo")));
  lblField(3).Caption(Required(rs, "strDate").toText());
  lblField(16).Tag(Required(rs, "lngOrganizationID").toText());
  lblField(17).Tag(Required(rs, "strFlexibleID").toText());
  const Long currency = static_cast<Long>(Required(rs, "lngCurrencyID").toLong());
  billload::ShowCurrencyDecimals(order, currency, false);
  order.setFieldID(9, currency);
  ShowAddress(static_cast<Long>(Required(rs, "lngCustomerAddressID").toLong()));
  hostsvc::YearAndPeriodOf(Required(rs, "strDate").toText(), order.intAccountYear, order.bytAccountPeriod);

  // Nothing but the number and the date is shown of a bill the operator may not see.
  for (int i = lblField.LBound(); i <= lblField.UBound(); ++i)
    if (i != 2 && i != 3) lblField(i).Caption("");

  // Everything is disabled first; then only buttons 0 to 5 are enabled again, capped at the last
  // index, so the bill can still be browsed or the window closed.
  for (int i = cmdButton.LBound(); i <= cmdButton.UBound(); ++i) cmdButton(i).Enabled(false);
  if (CommandBom) CommandBom->Enabled(false);
  for (int i = chkPrint.LBound(); i <= chkPrint.UBound(); ++i) chkPrint(i).Enabled(false);
  cmdConfirmInfo.Enabled(false);
  for (int i = 0; i <= 5 && i <= cmdButton.UBound(); ++i) cmdButton(i).Enabled(true);

  // The caption changes only when StatusWords has words for the status Tag.
  if (const char* words = StatusWords(lblMemo(5).Tag())) lblMemo(5).Caption(words);
  // The grid is cut to its fixed rows, so none of the bill's lines is shown.
  GrdCol.Rows(GrdCol.FixedRows());
}

void FrmSaleOrder::ShowAddress(Long addressID) {
  // The address ID is kept in lblTitle(0).Tag and its text is shown in lblTitle(1).
  lblTitle(0).Tag(std::to_string(addressID));
  lblTitle(1).Caption(billload::CustomerAddressText(addressID));
}


}  // namespace brennick
