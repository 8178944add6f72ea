/*
 * The sale order window's own steps inside the shared bill window: the constructor wires the BOM
 * button, the load and activation hooks read the bill type's switches and hand the price list its
 * environment, and the command buttons are routed to browsing, saving, printing and the
 * worksheets. The alarm, credit-alarm and credit-prompt switches live in three members. The two
 * credit switches are stored per bill type and operator in the Setting table through
 * ReadBillSwitch and SaveBillSwitch, and toggling either one recomputes the customer's credit
 * figures. Default and DefaultIfCreated share one default-window slot.
 */
#include "sale_order/frm_sale_order.h"

#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "platform/db/db.h"
#include "platform/ui/form.h"
#include "window/default_window.h"

namespace brennick {

namespace {

// The bill menu entry that carries the auto-quote switch.
constexpr int kAutoQuoteMenuEntry = 20;

}  // namespace

FrmSaleOrder::FrmSaleOrder() : BillWindow(SaleOrderPolicy()) {
  // The BOM button may be absent; only when present does its click open the BOM configuration
  // through this window.
  if (CommandBom) CommandBom->Click = [this] { ShowBomConfiguration(); };
}

FrmSaleOrder::~FrmSaleOrder() = default;

FrmSaleOrder& FrmSaleOrder::Default() { return DefaultWindow<FrmSaleOrder>(); }

// Reads the slot that Default fills, so a window that was never touched stays uncreated.
FrmSaleOrder* FrmSaleOrder::DefaultIfCreated() { return DefaultWindowSlot<FrmSaleOrder>().get(); }

// ---- Showing and filling bills -------------------------------------------------------------------------

// ---- Load and activation steps of the sale window ------------------------------------------------------------

void FrmSaleOrder::ReadBillTypeSwitches(host::Long billTypeID) {
  // The second output of ReadAutoAlarmSwitch is received and not kept; the first is a host integer
  // turned into a bool by FromVb.
  host::Integer on = 0, unused = 0;
  ModulePublic::ReadAutoAlarmSwitch(billTypeID, on, unused, 0);
  mblnAutoAlarm = host::FromVb(on);
  // A bill type of 0 or less leaves both credit switches as they were, which is false on a new
  // window.
  ReadCreditAlarmSwitch(billTypeID, mblnCreditAlarm);
  ReadCreditPromptSwitch(billTypeID, mblnCreditPrompt);
}

void FrmSaleOrder::LoadLastSteps() {
  // The price list gets the host's environment; what comes back is the environment from then on.
  if (host::PriceList* prices = refPrice()) prices->SetEnvironment(ModulePublic::mgclsEniv);
}

void FrmSaleOrder::ActivateFirstSteps() {
  picNoRight.Appearance(0);
  picNoRight.BorderStyle(0);
}

void FrmSaleOrder::ActivateLateSteps() {
  // Runs on each activation, so the BOM button is hidden again whatever an earlier step set.
  if (CommandBom) CommandBom->Visible(false);
}

void FrmSaleOrder::ShowStoredBillButtons(bool, bool, host::Byte status) {
  // Only statuses 0 to 3 let the approval button follow the bill; a higher status leaves it as the
  // shared code set it.
  if (status <= 3) ApprovalButtonFollows();
}

void FrmSaleOrder::RunCommandButton(int index) {
  clsOrder* order = Controller();
  // Index 5 closes the window and returns before the focus reset at the end.
  if (index == 5) {
    CloseWithoutSaving();
    return;
  }
  // The execution, worksheet, notebook and approval buttons do nothing on a void bill.
  const bool voided = ShowsVoid();
  switch (index) {
    case 0: ShowNextBill(); break;
    case 1: ShowPreviousBill(); break;
    case 2: ShowBillDirection2(); break;
    case 3: ShowBillDirection3(); break;
    case 4:
      // A successful save unloads the window and returns without the focus reset; a failed save
      // falls through to it.
      if (SaveBill()) {
        ui::Unload(*this);
        return;
      }
      break;
    case 6:
      if (voided) return;
      ShowExecutionInfo();
      break;
    case 7:
      if (voided) return;
      break;
    case 8:
      if (voided) return;
      if (order) order->ShowCalcDisc();
      break;
    case 9:
      if (voided) return;
      ShowPartnerNotebook();
      break;
    case 10: PrintBill(); break;
    case 11:
      if (voided) return;
      ChangeApprovalState();
      break;
    case 13: PickContractLines(); break;
    case 14: CallPartnerBIM(); break;
    default: break;
  }
  // The controller is read again here, and every button that did not return ends by giving the
  // focus back through it.
  if (Controller()) Controller()->ReSetFocus();
}

void FrmSaleOrder::ShowBomConfiguration() {
  // Right 1282 opens the host's BOM list; without it, a message (style 8256) is shown only when a
  // controller exists.
  if (ModulePublic::HasRight(1282, 0)) {
    hostsvc::Utility()->ShowBOMList();
  } else if (clsOrder* order = Controller()) {
    order->ShowMsgOther(hWnd(), "无客户BOM配置权限！", 8256, "权限");
  }
}

void FrmSaleOrder::Calculate(host::Long lngRow, host::Long lngCol, bool&, bool&, bool& blnByFrmCalcDIsc) {
  if (clsOrder* order = Controller()) order->Calculate(lngRow, lngCol, blnByFrmCalcDIsc);
}

// ---- Switches -------------------------------------------------------------------------------------------

void FrmSaleOrder::ReadBillSwitch(host::Long billTypeID, const std::string& kind, bool& blnOn) {
  if (billTypeID <= 0) return;
  try {
    // The key joins bill type, operator and kind, e.g. type 12, operator 5 and "CA" give
    // "12-5-CA".
    const std::string key = std::to_string(billTypeID) + "-" + std::to_string(hostsvc::Operator()->OperatorID()) +
                            "-" + kind;
    auto rs = hostsvc::Connection().OpenResultset(
        "SELECT strSetting FROM Setting WHERE strSection = ?1 AND strKey = ?2", db::CursorType::Static,
        db::LockType::ReadOnly, {"单据开关设置", key});
    // Trim and Upper let " true " or "True" read as on; a missing row gives empty text.
    const std::string value = rs->IsEOF() ? std::string() : hostsvc::Upper(hostsvc::Trim((*rs)[0].toText()));
    // A value that is not a truth value reads as off, as a missing row does.
    blnOn = value == "TRUE";
  } catch (...) {
    // Any failure of the query or the operator lookup reads as off.
    blnOn = false;
  }
}

void FrmSaleOrder::SaveBillSwitch(host::Long billTypeID, const std::string& kind, bool blnOn) {
  if (billTypeID <= 0) return;
  try {
    const std::string key = std::to_string(billTypeID) + "-" + std::to_string(hostsvc::Operator()->OperatorID()) +
                            "-" + kind;
    const std::string value = blnOn ? "True" : "False";
    auto rs = hostsvc::Connection().OpenResultset("SELECT strSetting FROM Setting WHERE strSection = ?1 AND strKey = ?2",
                                                  db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                                                  {"单据开关设置", key});
    // The probe's row decides between update and insert; the recordset is closed before either
    // statement runs.
    const bool stored = !rs->IsEOF();
    rs->Close();
    if (stored)
      hostsvc::Base().ExecuteSQL("UPDATE Setting SET strSetting = ?1 WHERE strKey = ?2", {value, key});
    else
      hostsvc::Base().ExecuteSQL("INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting, strTypeName) "
                                 "VALUES (0, ?1, ?2, ?3, 'Boolean')",
                                 {"单据开关设置", key, value});
  } catch (...) {  // the window's switch keeps its new value whatever the store did
  }
}

bool FrmSaleOrder::MenuSwitch(BillMenuEntry entry) const {
  switch (entry) {
    case BillMenuEntry::AutoAlarm: return mblnAutoAlarm;
    case BillMenuEntry::CreditAlarm: return mblnCreditAlarm;
    case BillMenuEntry::CreditPrompt: return mblnCreditPrompt;
    // Entries other than the three switches report off.
    default: return false;
  }
}

void FrmSaleOrder::ToggleMenuSwitch(BillMenuEntry entry) {
  // The bill type and the customer are read back from the head labels' Tags, where the load keeps
  // them as text.
  const host::Long billType = ModulePublic::StrToLng(lblHead(2).Tag());
  const host::Long customer = ModulePublic::StrToLng(lblHead(0).Tag());
  switch (entry) {
    case BillMenuEntry::AutoAlarm:
      // Each case flips the member first, so the store receives the new value.
      mblnAutoAlarm = !mblnAutoAlarm;
      ModulePublic::SaveAutoAlarmSwitch(billType, host::ToVb(mblnAutoAlarm), 0, 0, -1);
      break;
    case BillMenuEntry::CreditAlarm:
      mblnCreditAlarm = !mblnCreditAlarm;
      SaveCreditAlarmSwitch(billType, mblnCreditAlarm);
      // The credit figures are recomputed because InitCreditMessage clears them when both credit
      // switches are off.
      InitCreditMessage(customer);
      break;
    case BillMenuEntry::CreditPrompt:
      mblnCreditPrompt = !mblnCreditPrompt;
      SaveCreditPromptSwitch(billType, mblnCreditPrompt);
      InitCreditMessage(customer);
      break;
    default:
      break;
  }
}

host::Long FrmSaleOrder::SaveAutoQueryPriceSetting(bool& setting) {
  // The store is told menu entry 20; the result is always 0.
  StoreAutoQueryPriceSetting(setting, kAutoQuoteMenuEntry);
  return 0;
}

}  // namespace brennick
