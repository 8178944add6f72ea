#include "sale_order/frm_sale_order.h"

#include <memory>

#include "boundary/module_public.h"
#include "boundary/pending.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/host_menus.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "platform/db/db.h"
#include "platform/settings/settings.h"
#include "platform/text/convert.h"
#include "platform/ui/menu.h"

namespace brennick {

namespace {

constexpr host::Long kReceiptType = 12;
constexpr const char* kAutoQuoteSection = "销售订单";
constexpr const char* kAutoQuoteKey = "自动报价开关";

std::unique_ptr<FrmSaleOrder>& DefaultSlot() {
  static std::unique_ptr<FrmSaleOrder> instance;
  return instance;
}

const char* VbBool(bool b) { return b ? "True" : "False"; }

}  // namespace

FrmSaleOrder::FrmSaleOrder() : BillWindow(SaleOrderPolicy()) {}

FrmSaleOrder::~FrmSaleOrder() = default;

FrmSaleOrder& FrmSaleOrder::Default() {
  auto& slot = DefaultSlot();
  if (!slot) slot = std::make_unique<FrmSaleOrder>();
  return *slot;
}

FrmSaleOrder* FrmSaleOrder::DefaultIfCreated() { return DefaultSlot().get(); }

// ---- Showing and filling bills -------------------------------------------------------------------------

void FrmSaleOrder::ShowANewBill(host::Long CurrentActivityID, bool blnGetBillNo, ModuleType moduleType) {
  EnsureLoaded();
  NoteNotAvailableYet("FrmSaleOrder.ShowANewBill(" + std::to_string(CurrentActivityID) + ", " +
                      VbBool(blnGetBillNo) + ", " + std::to_string(static_cast<int>(moduleType)) + ")");
  // No bill was shown: the host reads the flag to learn that.
  ModulePublic::blnSaleBillIsNothing = true;
}

void FrmSaleOrder::ShowAOldBill(host::Long ActivityID, ModuleType modtype) {
  EnsureLoaded();
  ModulePublic::blnSaleBillIsNothing = false;
  if (ActivityID < 1 || !Controller()) return;
  NoteNotAvailableYet("FrmSaleOrder.ShowAOldBill(" + std::to_string(ActivityID) + ", " +
                      std::to_string(static_cast<int>(modtype)) + ")");
  ModulePublic::blnSaleBillIsNothing = true;
}

void FrmSaleOrder::GetANewBill() {
  EnsureLoaded();
  NoteNotAvailableYet("FrmSaleOrder.GetANewBill");
}

host::Integer FrmSaleOrder::WriteForm(const std::string& strReceiptInfo) {
  EnsureLoaded();
  blnIsLoading = true;
  std::string record = strReceiptInfo, value;
  host::Byte tab = 9;
  if (!ModulePublic::GetReceiptInfoField(record, value, 1, tab) || txt::Val(value) != kReceiptType) return 0;
  blnIsLoading = false;
  NoteNotAvailableYet("FrmSaleOrder.WriteForm");
  return 0;
}

host::Integer FrmSaleOrder::SaveAddBill() {
  EnsureLoaded();
  NoteNotAvailableYet("FrmSaleOrder.SaveAddBill");
  return 0;
}

// ---- Forwarders -------------------------------------------------------------------------------------------

void FrmSaleOrder::InsertARow(bool blnBeforeOrAppend) {
  if (Controller()) Controller()->InsertARow(blnBeforeOrAppend, true);
}

host::Long FrmSaleOrder::getFieldID(host::Integer Index) { return Controller() ? Controller()->getFieldID(Index) : 0; }

host::Long FrmSaleOrder::getID() { return Controller() ? Controller()->lngNowID : 0; }

void FrmSaleOrder::WriteGrd(const std::string& strText, host::Long lngRow, host::Long lngCol) {
  if (Controller()) Controller()->WriteGrd(strText, lngRow, lngCol, true);
}

bool FrmSaleOrder::blnDeleteARow(host::Long lngRow) { return Controller() && Controller()->blnDeleteARow(lngRow); }

// ---- Load and activation steps of the sale window ------------------------------------------------------------

void FrmSaleOrder::ReadBillTypeSwitches(host::Long billTypeID) {
  host::Integer on = 0, unused = 0;
  ModulePublic::ReadAutoAlarmSwitch(billTypeID, on, unused, 0);
  mblnAutoAlarm = host::FromVb(on);
  ReadBillSwitch(billTypeID, "CA", mblnCreditAlarm);
  ReadBillSwitch(billTypeID, "CM", mblnCreditPrompt);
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
  if (CommandBom) CommandBom->Visible(false);
}

// ---- Switches -------------------------------------------------------------------------------------------

void FrmSaleOrder::ReadBillSwitch(host::Long billTypeID, const std::string& kind, bool& blnOn) {
  if (billTypeID <= 0) return;
  try {
    const std::string key = std::to_string(billTypeID) + "-" + std::to_string(hostsvc::Operator()->OperatorID()) +
                            "-" + kind;
    auto rs = hostsvc::Connection().OpenResultset(
        "SELECT strSetting FROM Setting WHERE strSection = ?1 AND strKey = ?2", db::CursorType::Static,
        db::LockType::ReadOnly, {"单据开关设置", key});
    const std::string value = rs->IsEOF() ? std::string() : hostsvc::Upper(hostsvc::Trim((*rs)[0].toText()));
    // A value that is not a truth value reads as off, as a missing row does.
    blnOn = value == "TRUE";
  } catch (...) {
    blnOn = false;
  }
}

bool FrmSaleOrder::ReadAutoQueryPriceSetting() {
  mblnAutoQuerryPrice = prefs::GetSetting(ui::App::Title(), kAutoQuoteSection, kAutoQuoteKey, "False") == "True";
  return mblnAutoQuerryPrice;
}

host::Long FrmSaleOrder::SaveAutoQueryPriceSetting(bool& setting) {
  prefs::SaveSetting(ui::App::Title(), kAutoQuoteSection, kAutoQuoteKey, VbBool(setting));
  if (ui::Menu* entry = HostMenu("mnuListEditMenu(20)"))
    entry->Caption(setting ? "关闭自动报价开关(&Q)" : "打开自动报价开关(&Q)");
  return 0;
}

}  // namespace brennick
