// The sale order window (receipt type 12): the bill window with the sale kind's policy, and what only
// a sale order window has (the customer's credit, the price list, the BOM button and the auto-quote
// switch). Filling and saving a bill without showing it come with the window's own work; until then
// those members report failure and leave a note in the host's message log.
#pragma once
#include <string>
#include <vector>

#include "boundary/module_type.h"
#include "controller/bill_window.h"
#include "host/types.h"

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

  // 1 when the tab-separated receipt record filled the window; 0 when a field is missing or field 1
  // is not 12.
  host::Integer WriteForm(const std::string& strReceiptInfo);
  // -1 when the bill that WriteForm filled was saved, else 0.
  host::Integer SaveAddBill();

  // ---- Loading a stored bill (frm_sale_order_load*.cpp) ------------------------------------------------
  // Reads the stored sale order into the window; the caller has set the controller's lngNowID, switched
  // its painting off and set its edit flag. True when the bill is shown in full or, without the per-bill
  // view right, reduced. False when there is no such bill (colDetailID of row 1 left empty), when it is
  // another operator's bill and mblnViewOthers is False (only the maker and status Tags set), or when
  // the load failed: then the grid holds no line of the bill and nothing of it can be edited or saved.
  bool LoadBill(host::Long lngID) override;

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

  // ---- Writing the shown bill (frm_sale_order_write*.cpp) --------------------------------------------
  // Stores the shown bill in one transaction: inserts it when the controller's lngNowID is below 1,
  // otherwise rewrites the stored bill. True when committed. The host is told (bill type + 30) after
  // every attempt that opened the transaction; every failure rolls all of it back.
  bool WriteBill();
  // On success the controller's lngNowID holds the new ID; on failure it is 0.
  bool SaveNewBill();
  bool SaveOldBill(host::Long lngNowID);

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
  // Stores the switch row ("True" or "False"); a type of 0 or less stores nothing.
  void SaveBillSwitch(host::Long billTypeID, const std::string& kind, bool blnOn);
  bool MenuSwitch(BillMenuEntry entry) const override;
  void ToggleMenuSwitch(BillMenuEntry entry) override;

 protected:
  void ReadBillTypeSwitches(host::Long billTypeID) override;
  void LoadLastSteps() override;
  void ActivateFirstSteps() override;
  void ActivateLateSteps() override;
  void ShowStoredBillButtons(bool voided, bool ownBill, host::Byte status) override;
  void RunCommandButton(int index) override;

 private:
  void LoadOldBill(host::Long lngSaleOrderID);
  void LoadFullHead(db::Resultset& rs);
  void LoadReducedHead(db::Resultset& rs);
  void LoadDetailRows(host::Long lngSaleOrderID);
  void FillGridRows(db::Resultset& rs);
  void WriteDetailRow(db::Resultset& rs, host::Long lngRow);
  void ConvertDetailRows();
  void ShowAddress(host::Long addressID);
  void ShowApprovalStatus(host::Byte status);
  void FinishLoad();
  void AbandonLoad();

  // ---- writing (frm_sale_order_write*.cpp)
  struct WriteContext;
  bool WriteBillOuter(bool isNew);
  void WriteBillIn(WriteContext& ctx, bool isNew);
  void SaveBillHead(db::Resultset& rs, WriteContext& ctx);
  bool SaveDetailRow(db::Resultset& rs, host::Long lngRow, WriteContext& ctx);
  bool AddItemOrderQuantity(host::Long lngItemID, double dblQuantity);
  bool SubtractItemOrderQuantity(const std::vector<host::Long>& detailIDs);
  void BookBillNumber(const WriteContext& ctx);
  void AfterSaved(const WriteContext& ctx, bool isNew);

  bool mblnAutoAlarm = false;
  bool mblnCreditAlarm = false;
  bool mblnCreditPrompt = false;
  double mdblOverCredit = 0;
  double mdblOverdueAmount = 0;
  std::string mstrCreditNote;
  std::string mstrCreditWarning;
};

}  // namespace brennick
