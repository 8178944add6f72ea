// The sale window's own steps of saving a bill: the customer's credit and the operator's right to exceed
// it once the save's questions are answered, the BOM of a line, and the host's checks of the written sale
// order inside the save's transaction.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "platform/text/date.h"
#include "platform/ui/message_box.h"
#include "sale_order/frm_sale_order.h"
#include "window/bill_writer.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {
constexpr Long kReceiptType = 12;
constexpr const char* kSaveTitle = "保存单据";
}  // namespace

bool FrmSaleOrder::MayExceedCredit() { return ModulePublic::HasRight(522, 0); }

bool FrmSaleOrder::SaveCreditChecks(double amount) {
  clsOrder& order = *Controller();
  // A refusal here is about the customer's credit.
  const auto refused = [&] {
    order.NoteRefusalAt({clsOrder::RefusalPlace::Kind::HeadLabel, 1});
    return false;
  };
  // The right as it stands once the save's questions are answered, not as the save began.
  bool mayExceed = MayExceedCredit();
  // 1. The host's own credit check, which may ask: the right is weighed as it stands after its answer.
  if (!mayExceed || mblnAutoAlarm) {
    const auto billDate = txt::TryParseDate(hostsvc::Trim(lblField(3).Caption()));
    const auto login = txt::TryParseDate(hostsvc::Calendar()->LoginDate());
    const std::string dateText = billDate ? txt::Format(*billDate) : login ? txt::Format(*login) : std::string();
    Long customer = ModulePublic::StrToLng(lblHead(0).Tag());
    if (ModulePublic::CheckCreditAlarm(this, customer, dateText, amount, mayExceed ? -1 : 0, -1)) return refused();
    mayExceed = MayExceedCredit();
  }
  // The customer's figures as they stand now, not as they stood when the customer was chosen.
  InitCreditMessage(ModulePublic::StrToLng(lblHead(0).Tag()));
  const bool over = mdblOverCredit > 0 || mdblOverdueAmount > 0;
  // A bill saved unseen has nobody to read a box: the host's log says why it is not saved.
  const auto overRefused = [&] {
    if (blnIsLoading)
      order.ShowMsgOther(hWnd(), mstrCreditWarning + "不能保存！", 32, kSaveTitle);
    else
      ModulePublic::ShowMsg(hWnd(), mstrCreditWarning + "不能保存！", 32, kSaveTitle);
    return refused();
  };
  // 2. Without the right to exceed the credit, a customer over it is refused.
  if (!mayExceed && over) return overRefused();
  // 3. With it, the operator confirms when the credit alarm is on; a right taken while the question was
  // open refuses as 2. does. Unseen, nobody answers the question: it is No, as every question of a save
  // unseen is, and the log says the bill is not saved.
  if (mayExceed && mblnCreditAlarm && over) {
    if (blnIsLoading) return overRefused();
    if (ModulePublic::ShowMsg(hWnd(), mstrCreditWarning + "是否保存？", 292, kSaveTitle) != ui::vbYes) return refused();
    if (!MayExceedCredit()) return overRefused();
  }
  return true;
}

bool FrmSaleOrder::IsRowBomValid(Long lngRow) {
  EnsureLoaded();
  clsOrder& order = *Controller();
  // Most lines name no BOM: an empty cell is 0 without asking the host to convert it.
  const Long bom = order.lngGrdCell(lngRow, G::colBomID);
  if (bom == 0) return true;
  const Long item = order.lngGrdCell(lngRow, G::colItemID);
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT 1 FROM MMBom WHERE BlnIsInActive = 0 AND StrEndDate >= StrBeginDate AND lngItemID = ?1 AND LngBOMID = ?2",
      db::CursorType::Static, db::LockType::ReadOnly, {item, bom});
  return !rs->IsEOF();
}

void FrmSaleOrder::AfterLinesKind(BillWriteContext& ctx) {
  // The host's checks see the bill as written, inside the transaction; they speak to nobody, so the
  // refusal is told here.
  const SaveRefused refused{"单据未通过保存检查，不能存盘！"};
  const Long hwnd = hWnd();
  bool passed = false;
  if (ctx.isNew && ModulePublic::CheckSavedBill(this, ctx.billID, -1, 99) != -1) throw refused;
  hostsvc::Business().CheckSavedBillCommon(hwnd, kReceiptType, ctx.billID, -1, passed);
  if (!passed) throw refused;
  if (ModulePublic::CheckSavedSaleBill(hwnd, kReceiptType, ctx.billID, -1) != -1) throw refused;
  passed = false;
  hostsvc::Business().CheckSavedBillRule(hwnd, kReceiptType, ctx.billID, -1, "首营审批", passed);
  if (!passed) throw refused;
  if (!ctx.isNew && ModulePublic::CheckSavedBillRows(ctx.billTypeID, ctx.billID, 0, "") != 0) throw refused;
}

}  // namespace brennick
