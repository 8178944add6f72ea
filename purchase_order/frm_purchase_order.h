// The purchase order window (receipt type 1). For now it carries the members the library boundary
// forwards to; showing, filling and saving a bill come with the window's own work, and until then
// those members report failure and leave a note in the host's message log.
#pragma once
#include <string>

#include "boundary/module_type.h"
#include "host/types.h"
#include "platform/ui/form.h"

namespace brennick {

class FrmPurchaseOrder : public ui::Form {
 public:
  FrmPurchaseOrder();
  ~FrmPurchaseOrder() override;

  // The one default instance, created on first use (touching it then loads it).
  static FrmPurchaseOrder& Default();
  // The default instance when it was created, else nullptr; creates nothing.
  static FrmPurchaseOrder* DefaultIfCreated();

  // CurrentActivityID is accepted and not used.
  void ShowANewBill(host::Long CurrentActivityID = 0, bool blnGetBillNo = true, bool blnSetFocus = true,
                    ModuleType moduleType = ModuleType::Normal);
  // An ID below 1 shows nothing and leaves ModulePublic::blnPurchaseBillIsNothing False.
  void ShowAOldBill(host::Long ActivityID, ModuleType modtype = ModuleType::Normal);
  void GetANewBill();
  // 1 when the tab-separated receipt record filled the window; 0 when a field is missing or field 1
  // is not 1.
  host::Integer WriteForm(const std::string& strReceiptInfo);
  // -1 when the bill that WriteForm filled was saved, else 0.
  host::Integer SaveAddBill();

  // True while the window fills and saves a bill without being shown.
  bool blnIsLoading = false;
};

}  // namespace brennick
