// The sale order window (receipt type 12): the bill window with the sale kind's policy, and what only
// a sale order window has (the customer's credit, the price list, the BOM button and the auto-quote
// switch).
#pragma once
#include <string>

#include "boundary/module_type.h"
#include "host/types.h"
#include "window/bill_window.h"

namespace db {
class Resultset;
}

namespace brennick {

class FrmSaleOrder : public BillWindow {
 public:
  FrmSaleOrder();
  ~FrmSaleOrder() override;

  // The one default instance, created on first use (touching it then loads it).
  static FrmSaleOrder& Default();
  // The default instance when it was created, else nullptr; creates nothing.
  static FrmSaleOrder* DefaultIfCreated();

  // ---- Loading a stored bill (frm_sale_order_load*.cpp) ------------------------------------------------
  // Reads the stored sale order into the window; the caller has set the controller's lngNowID, switched
  // its painting off and set its edit flag. True when the bill is shown in full or, without the per-bill
  // view right, reduced. False when there is no such bill (colDetailID of row 1 left empty), when it is
  // another operator's bill and mblnViewOthers is False (only the maker and status Tags set), or when
  // the load failed: then the grid holds no line of the bill and nothing of it can be edited or saved.

  // The host's discount worksheet and dialog recalculate a line through the window; the two middle
  // flags are accepted and not used.
  void Calculate(host::Long lngRow, host::Long lngCol, bool& blnCalculatePrice, bool& blnCalculateDisc,
                 bool& blnByFrmCalcDIsc);

  // ---- Customer credit (frm_sale_order_credit.cpp) ------------------------------------------------------
  // The customer's credit figures and texts, recomputed (0 or less, or both credit switches off,
  // clears them).
  void InitCreditMessage(host::Long lngCustomerID) override;
  // Shows the credit note in the information line while the credit prompt switch is on.
  void BuildCreditNoteMsg() override;
  double OverCredit() const { return mdblOverCredit; }
  double OverdueAmount() const { return mdblOverdueAmount; }
  const std::string& CreditNote() const { return mstrCreditNote; }
  const std::string& CreditWarning() const { return mstrCreditWarning; }

  // ---- Saving (frm_sale_order_save.cpp): the sale window's own steps of the shared save ------------------
  // The BOM chosen on the line still exists, is active and belongs to the line's item (0: none chosen).
  bool IsRowBomValid(host::Long lngRow) override;

  // The host's windows call the controller's head-field IDs by this name too.
  host::Long GetFID(host::Integer Index) { return getFieldID(Index); }

  // ---- Switches -------------------------------------------------------------------------------------
  bool AutoAlarm() const { return mblnAutoAlarm; }
  bool CreditAlarm() const { return mblnCreditAlarm; }
  bool CreditPrompt() const { return mblnCreditPrompt; }
  bool FastInput() const { return mblnFastInput; }
  // Stores the switch and re-captions the host's bill menu entry that carries it.
  host::Long SaveAutoQueryPriceSetting(bool& setting);
  // A credit switch row of the Setting table: kind "CA" (credit alarm) or "CM" (credit prompt) for the
  // bill type and the logged-in operator. A type of 0 or less leaves blnOn as it was.
  void ReadBillSwitch(host::Long billTypeID, const std::string& kind, bool& blnOn);
  // Stores the switch row ("True" or "False") for the bill type and the logged-in operator: inserted
  // the first time, updated after. A type of 0 or less stores nothing; a failure is not reported.
  void SaveBillSwitch(host::Long billTypeID, const std::string& kind, bool blnOn);
  void ReadCreditAlarmSwitch(host::Long billTypeID, bool& blnOn) { ReadBillSwitch(billTypeID, "CA", blnOn); }
  void ReadCreditPromptSwitch(host::Long billTypeID, bool& blnOn) { ReadBillSwitch(billTypeID, "CM", blnOn); }
  void SaveCreditAlarmSwitch(host::Long billTypeID, bool blnOn) { SaveBillSwitch(billTypeID, "CA", blnOn); }
  void SaveCreditPromptSwitch(host::Long billTypeID, bool blnOn) { SaveBillSwitch(billTypeID, "CM", blnOn); }
  // The BOM button: the host's customer BOM configuration, for a user with its right.
  void ShowBomConfiguration();
  bool MenuSwitch(BillMenuEntry entry) const override;
  void ToggleMenuSwitch(BillMenuEntry entry) override;

 protected:
  void ReadBillTypeSwitches(host::Long billTypeID) override;
  void LoadLastSteps() override;
  void ActivateFirstSteps() override;
  void ActivateLateSteps() override;
  void ShowStoredBillButtons(bool voided, bool ownBill, host::Byte status) override;
  void RunCommandButton(int index) override;
  bool SaveCreditChecks(double amount) override;
  // Whether the operator may save a bill over the customer's credit (right 522), as it stands now.
  static bool MayExceedCredit();
  void AfterLinesKind(BillWriteContext& ctx) override;
  bool AutoAlarmOn() const override { return mblnAutoAlarm; }
  // The sale window's steps of the shared load.
  void LoadFullHead(db::Resultset& rs) override;
  void LoadReducedHead(db::Resultset& rs) override;
  void LoadDetailRows(host::Long lngSaleOrderID) override;
  void WriteConvertedRowKind(long row) override;
  void LoadEndsKind() override;
  void LoadDoneKind() override;

 private:
  void ShowAddress(host::Long addressID);

  bool mblnAutoAlarm = false;
  bool mblnCreditAlarm = false;
  bool mblnCreditPrompt = false;
  double mdblOverCredit = 0;
  double mdblOverdueAmount = 0;
  std::string mstrCreditNote;
  std::string mstrCreditWarning;
};

}  // namespace brennick
