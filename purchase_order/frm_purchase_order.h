// The purchase order window (receipt type 1): the bill window with the purchase kind's policy, and what
// only a purchase order window has (the receipt list of sale-order lines, the proposal, financial-audit
// and source-order buttons, the auto-inquiry switch, and buttons that a bill of another organization
// may not use). Showing, filling and saving a bill come with the window's own work; until then those
// members report failure and leave a note in the host's message log.
#pragma once
#include <string>

#include "boundary/module_type.h"
#include "controller/bill_window.h"
#include "host/types.h"

namespace brennick {

class FrmPurchaseOrder : public BillWindow {
 public:
  // Command buttons that only the purchase window's code names.
  static constexpr int kExecutionButton = 6;
  static constexpr int kProposalButton = 7;
  static constexpr int kFinancialAuditButton = 11;
  static constexpr int kSourceOrdersButton = 13;
  // The entry of the host's bill menu that carries the auto-inquiry switch.
  static constexpr int kAutoInquiryMenuEntry = 18;

  FrmPurchaseOrder();
  ~FrmPurchaseOrder() override;

  // The one default instance, created on first use (touching it then loads it).
  static FrmPurchaseOrder& Default();
  // The default instance when it was created, else nullptr; creates nothing.
  static FrmPurchaseOrder* DefaultIfCreated();

  // CurrentActivityID and blnSetFocus are accepted and not used.
  void ShowANewBill(host::Long CurrentActivityID = 0, bool blnGetBillNo = true, bool blnSetFocus = true,
                    ModuleType moduleType = ModuleType::Normal);
  // An ID below 1 shows nothing and leaves ModulePublic::blnPurchaseBillIsNothing False.
  void ShowAOldBill(host::Long ActivityID, ModuleType modtype = ModuleType::Normal) override;
  void GetANewBill();
  // 1 when the tab-separated receipt record filled the window; 0 when a field is missing or field 1
  // is not 1.
  host::Integer WriteForm(const std::string& strReceiptInfo);
  // -1 when the bill that WriteForm filled was saved, else 0.
  host::Integer SaveAddBill();

  // The shown bill's ID (the purchase window's name for getID).
  host::Long lngNowBillID() { return getID(); }

  // ---- Switches and state -------------------------------------------------------------------------------
  bool FastInput() const { return mblnFastInput; }
  // The mode the shown bill was shown in; financial audit enables its button at every activation.
  ModuleType ShownModuleType() const { return mlngModuleType; }
  // The auto-inquiry switch ("采购订单" / "自动询价开关") is read by the base's ReadAutoQueryPriceSetting.
  // Stores it and re-captions bill menu entry 18; returns 0.
  host::Long SaveAutoQueryPriceSetting(bool& setting);

 protected:
  void LoadBeforeController() override;
  void LoadAfterController() override;
  void ActivateKindSteps() override;
  void ActivateLateSteps() override;

 private:
  ModuleType mlngModuleType = ModuleType::Normal;
};

}  // namespace brennick
