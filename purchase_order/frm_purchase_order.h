// The purchase order window (receipt type 1): the bill window with the purchase kind's policy, and what
// only a purchase order window has (the receipt list of sale-order lines, the proposal, financial-audit
// and source-order buttons, the auto-inquiry switch, and buttons that a bill of another organization
// may not use).
#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "boundary/module_type.h"
#include "controller/cls_order.h"
#include "host/types.h"
#include "window/bill_window.h"

namespace db {
class Resultset;
}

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

  // The bill window's ShowANewBill with the purchase window's extra argument; CurrentActivityID and
  // blnSetFocus are accepted and not used.
  void ShowANewBill(host::Long CurrentActivityID = 0, bool blnGetBillNo = true, bool blnSetFocus = true,
                    ModuleType moduleType = ModuleType::Normal);
  // The shown bill's ID (the purchase window's name for getID).
  host::Long lngNowBillID() { return getID(); }

  // ---- Loading a stored bill (frm_purchase_order_load*.cpp) --------------------------------------------
  // Reads the stored purchase order into the window; the caller has set the controller's lngNowID,
  // switched its painting off and set its edit flag. True when the bill is shown in full or, without the
  // per-bill view right, reduced. False when there is no such bill (colDetailID of row 1 left empty),
  // when it is another operator's bill and mblnViewOthers is False (only the maker and status Tags set),
  // or when the load failed: then the grid holds no line of the bill and nothing of it can be edited or
  // saved (what of the head was read stays shown).
  // "," and the purchase-plan line ID of every loaded line that has one, in line order.
  const std::string& PurchasePlanDetailIDs() const { return mstrPurchasePlanDetailID; }
  // Runs nstrSql with lngID bound as ?1 (nothing bound without one). With a first row:
  // varArr[0 .. min(lngN, columns) - 1] take its first columns as texts (NULL as ""), varArr grown to
  // lngN when shorter, and the answer is True. Without a row (or when the query fails) the answer is
  // False and varArr is left as it was.
  bool GetOtherBillInfo(const std::string& nstrSql, std::optional<host::Long> lngID, host::Long lngN,
                        std::vector<std::string>& varArr);

  // ---- Prices and ordered quantities (frm_purchase_order_save.cpp) ---------------------------------------
  // The supplier's price with tax for the item in the currency; the item's latest purchase price when
  // the supplier lists none.
  double DblGetPrice(host::Long m_lngCustomerID, host::Long m_lngItemID, host::Long m_lngCurrencyID);
  // The supplier's discount rate in percent for the item; the supplier's general rate when the price
  // list has no row; 0 when neither says.
  double DblGetDiscRate(host::Long m_lngCustomerID, host::Long m_lngItemID, host::Long m_lngCurrencyID) override;
  // Recounts the executed quantity and close mark of the listed purchase-plan lines (",ID,ID") from the
  // purchase orders that are not void. True when done or nothing to do; the list is left as it was.
  bool ReCountQuantity(const std::string& mstrPurchasePlanDetailID, host::Long ReceiptTypeID,
                       const std::string& strField);

  // ---- Switches and state -------------------------------------------------------------------------------
  bool FastInput() const { return mblnFastInput; }
  // The auto-inquiry switch ("采购订单" / "自动询价开关") is read by the base's ReadAutoQueryPriceSetting.
  // Stores it and re-captions bill menu entry 18; returns 0.
  host::Long SaveAutoQueryPriceSetting(bool& setting);

 protected:
  void LoadBeforeController() override;
  void LoadAfterController() override;
  void LoadLastSteps() override;
  void ActivateKindSteps() override;
  void ActivateLateSteps() override;
  void ShowStoredBillButtons(bool voided, bool ownBill, host::Byte status) override;
  void RunCommandButton(int index) override;
  // Button 7: the purchase-order proposal, then the first order it wrote.
  void GenerateOrders();
  // Button 13: the host's choice of sale-order lines, given the lines the grid holds and their marks;
  // the grid then holds what was chosen (frm_purchase_order_sources.cpp). Rows the choice dropped leave
  // the grid, rows it kept take their new mark, newly chosen lines fill free rows; rows linked to no
  // sale-order line stay as they are. A cancelled choice, a closed bill or an approved one keep the grid.
  void SelectSaleOrderLines();
  void LimitForOtherOrganization() override;
  void VoidButtonsFollow(bool voided) override;
  // The bill's own commands (execution, proposal, approval, source orders) by its state: they work for
  // its maker holding the edit right of the shown bill's type, on a bill that is not void. True when
  // they work; the source-order button is left alone on a bill that is not void but not the operator's.
  bool BillCommandsFollow(bool voided);
  // The purchase window's own steps of the shared save.
  void BeforeWritingKind(BillWriteContext& ctx) override;
  void SaveBillHeadKind(db::Resultset& rs, BillWriteContext& ctx) override;
  void SaveDetailRowKind(db::Resultset& rs, long row, BillWriteContext& ctx,
                         const BillWriteContextBefore& before) override;
  void AfterLinesKind(BillWriteContext& ctx) override;
  void AfterCommitKind(const BillWriteContext& ctx) override;
  // The purchase window's steps of the shared load: the source marks and plan IDs start empty, the
  // period and maker are read off the head, every button is on once the maker is let through, the full
  // head (each place on its own) then the command buttons by the bill's state, the lines, and the
  // supplier's discount rate for new lines.
  void BeginLoadKind() override;
  void HeadOpenedKind(db::Resultset& head) override;
  void MakerAcceptedKind() override;
  void LoadFullHead(db::Resultset& rs) override;
  void FullHeadLoadedKind() override;
  void LoadReducedHead(db::Resultset& rs) override;
  void LoadDetailRows(host::Long lngPurchaseOrderID) override;
  std::string NewLineDiscountRate() override;
  // The auxiliary quantity follows the shown quantity through the group factor.
  void ShowAuxQuantityKind(long row, double auxFactor, host::Byte auxDigits) override;
  void WriteConvertedRowKind(long row) override;
  // A loaded line's source sale-order mark and the numbers of the documents it came from.
  void WriteLoadedLineKind(db::Resultset& rs, long row) override;
  // Deleting the stored bill or one stored line gives back what the lines took: the sale-order lines,
  // request lines, purchase-plan lines and material plans (frm_purchase_order_delete.cpp).
  void BeforeDeletingLinesKind(host::Long detailID) override;
  void AfterDeletingLinesKind() override;
  void LineDeletedKind() override;

 private:
  // What the bill's organization takes away (frm_purchase_order.cpp): the bill is another
  // organization's; the login organization keeps no bills of its own; the execution and proposal
  // buttons (and the source-order button) off; all of that for another organization's bill, with its
  // boxes.
  bool OfAnotherOrganization();
  bool KeepsNoBills();
  void OwnCommandsOff(bool sourceOrdersToo);
  void DisableForOtherOrganization();
  void ShowAddresses(host::Long customerAddressID, host::Long organizationAddressID);
  void LookUpDocumentNumbers(host::Long lngRow);
  bool CanAutoGenOrder();

  std::string mstrPurchasePlanDetailID;
  // The sale-order lines the stored order takes for good, as the window knows it: loaded, then what
  // each save and line delete of this window left stored. The sale-order line keeps only a count of the
  // orders that took it; which orders they are, each order's window knows.
  std::set<host::Long> mLoadedSaleMarks;
  // The lines being deleted inside a delete's transaction: what they drew on and the marks the order
  // holds before and after.
  struct Deleting {
    host::Long detailID = 0;
    clsOrder::PurchaseLinks links;
    std::set<host::Long> marksBefore, marksAfter;
  } deleting_;
};

}  // namespace brennick
