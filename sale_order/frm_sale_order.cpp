#include "sale_order/frm_sale_order.h"

#include <memory>

#include "boundary/module_public.h"
#include "boundary/pending.h"
#include "platform/text/convert.h"

namespace brennick {

namespace {

constexpr host::Long kReceiptType = 12;

std::unique_ptr<FrmSaleOrder>& DefaultSlot() {
  static std::unique_ptr<FrmSaleOrder> instance;
  return instance;
}

const char* VbBool(bool b) { return b ? "True" : "False"; }

}  // namespace

FrmSaleOrder::FrmSaleOrder() : ui::Form("FrmSaleOrder") {
  BorderStyle(0);
  ControlBox(false);
  ShowInTaskbar(false);
  KeyPreview(true);
  Move(0, 0, 10665, 6465);
  Load = [this] { Caption("物资销售订单"); };
}

FrmSaleOrder::~FrmSaleOrder() = default;

FrmSaleOrder& FrmSaleOrder::Default() {
  auto& slot = DefaultSlot();
  if (!slot) slot = std::make_unique<FrmSaleOrder>();
  return *slot;
}

FrmSaleOrder* FrmSaleOrder::DefaultIfCreated() { return DefaultSlot().get(); }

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
  if (ActivityID < 1) return;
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

}  // namespace brennick
