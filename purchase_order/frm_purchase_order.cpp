#include "purchase_order/frm_purchase_order.h"

#include <memory>

#include "boundary/module_public.h"
#include "boundary/pending.h"
#include "platform/text/convert.h"

namespace brennick {

namespace {

constexpr host::Long kReceiptType = 1;

std::unique_ptr<FrmPurchaseOrder>& DefaultSlot() {
  static std::unique_ptr<FrmPurchaseOrder> instance;
  return instance;
}

const char* VbBool(bool b) { return b ? "True" : "False"; }

}  // namespace

FrmPurchaseOrder::FrmPurchaseOrder() : ui::Form("FrmPurchaseOrder") {
  BorderStyle(0);
  ControlBox(false);
  ShowInTaskbar(false);
  KeyPreview(true);
  Move(0, 0, 10305, 5910);
  Load = [this] { Caption("物资采购订单"); };
}

FrmPurchaseOrder::~FrmPurchaseOrder() = default;

FrmPurchaseOrder& FrmPurchaseOrder::Default() {
  auto& slot = DefaultSlot();
  if (!slot) slot = std::make_unique<FrmPurchaseOrder>();
  return *slot;
}

FrmPurchaseOrder* FrmPurchaseOrder::DefaultIfCreated() { return DefaultSlot().get(); }

void FrmPurchaseOrder::ShowANewBill(host::Long CurrentActivityID, bool blnGetBillNo, bool blnSetFocus,
                                    ModuleType moduleType) {
  EnsureLoaded();
  NoteNotAvailableYet("FrmPurchaseOrder.ShowANewBill(" + std::to_string(CurrentActivityID) + ", " +
                      VbBool(blnGetBillNo) + ", " + VbBool(blnSetFocus) + ", " +
                      std::to_string(static_cast<int>(moduleType)) + ")");
  // No bill was shown: the host reads the flag to learn that.
  ModulePublic::blnPurchaseBillIsNothing = true;
}

void FrmPurchaseOrder::ShowAOldBill(host::Long ActivityID, ModuleType modtype) {
  EnsureLoaded();
  ModulePublic::blnPurchaseBillIsNothing = false;
  if (ActivityID < 1) return;
  NoteNotAvailableYet("FrmPurchaseOrder.ShowAOldBill(" + std::to_string(ActivityID) + ", " +
                      std::to_string(static_cast<int>(modtype)) + ")");
  ModulePublic::blnPurchaseBillIsNothing = true;
}

void FrmPurchaseOrder::GetANewBill() {
  EnsureLoaded();
  NoteNotAvailableYet("FrmPurchaseOrder.GetANewBill");
}

host::Integer FrmPurchaseOrder::WriteForm(const std::string& strReceiptInfo) {
  EnsureLoaded();
  blnIsLoading = true;
  std::string record = strReceiptInfo, value;
  host::Byte tab = 9;
  if (!ModulePublic::GetReceiptInfoField(record, value, 1, tab) || txt::Val(value) != kReceiptType) return 0;
  blnIsLoading = false;
  NoteNotAvailableYet("FrmPurchaseOrder.WriteForm");
  return 0;
}

host::Integer FrmPurchaseOrder::SaveAddBill() {
  EnsureLoaded();
  NoteNotAvailableYet("FrmPurchaseOrder.SaveAddBill");
  return 0;
}

}  // namespace brennick
