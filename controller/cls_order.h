// The bill controller: one per bill window, created by the window when it loads and bound to it by
// writing Form. It keeps the head-field and column descriptors, the per-row item records and the
// state of the one floating input, reads and writes the bill's grid cells in their display form, and
// does the generic work on a bill for both bill windows.
//
// The class is written in sections; each section's members are implemented in their own source file
// (cls_order_<section>.cpp), so that a section can grow without touching the others. The sources lie in
// rooms by what they do: sheet/ (layout, painting, focus, template), input/ (the floating input, its
// commit, keys and moves, list inputs, field checks), lines/ (item records, calculation, prices, cell
// entry and commit, cells) and bill/ (checks, stored bill, write-backs, links, sources, new bill,
// rights); binding, state and messages stay beside this header. The controller sees its window only as
// a BillForm.
#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controller/bill_takes.h"
#include "controller/descriptors.h"
#include "controller/row_records.h"
#include "controller/stored_head.h"
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {
struct ListText;
struct RecordClass;
struct QuantityEditor;
struct HostControl;
}  // namespace host

namespace db {
class Resultset;
}

namespace ui {
class WindowSubclass;
class HookHe;
}  // namespace ui

namespace brennick {

class BillForm;

class clsOrder {
 public:
  // ===== Creation and release (cls_order_binding.cpp) ===============================================
  // Prepares the host's business session and reads the local currency's decimals.
  clsOrder();
  // Unhooks the window and the grid, drops the descriptors, buffers, records and the window.
  ~clsOrder();
  clsOrder(const clsOrder&) = delete;
  clsOrder& operator=(const clsOrder&) = delete;

  // ===== Public fields ================================================================================
  com::ComPtr<host::RecordClass> clsRecord;  // the host's list and record object
  std::string strCurDec;       // number format of amounts in the bill's currency
  std::string strRateDec;      // number format of exchange rates
  std::string strOrderName;    // "Sale" or "Purchase", set by the window before binding for the host to read;
                               // the controller itself asks IsPurchase()
  host::Integer intCurDecS = 0;
  host::Integer intRateDecS = 0;
  std::string strDiscountRate;  // default discount rate of new rows ("100.00" = none)
  double dblOneTextWidth = 0;   // width of "a" in the window's font: the unit of head-field widths
  host::Long lngSourceMoudule = 0;
  bool blnIsLoadBill = false;
  bool blnLoadCollect = false;
  std::string strUserDefineWhere;
  bool blnIsBomTypeCol = false;

  // ===== Properties (cls_order_state.cpp) =============================================================
  bool CustomerIsPay() const { return customerIsPay_; }
  std::string TextOfCtrInput() const;
  void TextOfCtrInput(const std::string& text);
  bool MenuVisible() const { return menuVisible_; }
  void MenuVisible(bool v) { menuVisible_ = v; }
  // Reading it while False parks a current input off the sheet and forgets it.
  bool mblnEdit();
  void mblnEdit(bool v) { mblnEdit_ = v; }
  // The flag as it stands, read without parking anything (to put it back as it was).
  bool EditFlag() const { return mblnEdit_; }
  // The one answer to "may the shown bill change, and what", which every path that would change it asks:
  // nothing of a bill the window sees only in part (BillForm::SeenOnlyInPart); its to-print mark alone when it is void or
  // printed and the operator may not change printed bills; its marks alone when it is approved, stored
  // in a closed period or its typing was taken away; and never more than the showing found the operator
  // may do (BillShownTo). `aside` leaves one input out for the asker that needs it so.
  BillTakes WhatBillTakes(BillTakesAside aside = BillTakesAside::None);
  bool TakesEverything() { return WhatBillTakes() == BillTakes::Everything; }
  // What the showing found the operator may do with the bill it shows (by the rights of the bill's type,
  // its maker and the organizations), and whether the bill is stored in a closed accounting period; set
  // where a bill is shown or a new one started. A window never shown to anyone holds a new bill: everything.
  void BillShownTo(BillTakes operatorTakes, bool closedPeriod) {
    operatorTakes_ = operatorTakes;
    closedPeriod_ = closedPeriod;
  }
  // Width of the drop-down button beside list and date head fields (twips).
  static constexpr int DropButtonWidth() { return 285; }
  host::Integer ReceiptTypeID() const { return receiptTypeID_; }
  void ReceiptTypeID(host::Integer v) { receiptTypeID_ = v; }
  bool blnCtrlBinding = false;  // entering a grid cell may load it into the input
  host::Long lngNowID = 0;      // the bill shown; 0 or less: not saved
  host::Byte bytRegion = 0;     // InputRegion
  host::Byte bytIndex = 0;
  bool blnIsChanged = false;
  bool blnRefresh = false;      // the controller's own painting and grid refresh may run
  bool blnPasteRec = false;
  // True when the bill copy buffer holds something.
  bool blnPasteBill() const { return !billCopyBuffer_.empty(); }
  bool blnMayDelete = false;
  bool blnChangeEvent = false;  // change and click events of inputs and check boxes are processed
  host::Integer intAccountYear = 0;
  host::Byte bytAccountPeriod = 0;
  host::Long lngOldCol = 0;
  host::Long lngOldRow = 0;
  host::Integer grdBorderWidth() const { return static_cast<host::Integer>(lngTwipsPerPixelX_); }
  bool IsStartPeriod = false;
  bool blnMayChange = false;
  // Writing the window binds the controller to it (every time it is written).
  BillForm* Form() const { return form_; }
  void Form(BillForm& window);
  bool blnIsPrinted() const { return blnIsPrinted_; }
  void blnIsPrinted(bool v);
  bool blnModifyPrintedBill() const { return blnModifyPrintedBill_; }
  bool blnPrintPrintedBill() const { return blnPrintPrintedBill_; }
  bool blnModifyPrice() const { return blnModifyPrice_; }
  bool blnModifyDiscountRate() const { return blnModifyDiscountRate_; }
  host::Long lngReceiptTypeID() const { return lngReceiptTypeID_; }

  // Old quantities per grid row (base unit). Rows outside the arrays raise std::out_of_range.
  void ReDimQuantityPlanEnum(host::Long lngRowno);
  void RemoveAQuantityPlanEnum(host::Long lngRowno);
  void SetdblOldQuantity(host::Long lngRowno);
  double GetdblOldQuantity(host::Long lngRowno) const;
  void SetdblOldQuantityAux(host::Long lngRowno);
  double GetdblOldQuantityAux(host::Long lngRowno) const;

  // The descriptors and per-row records (read by every section and by the tests).
  HeadFieldDescriptor& HeadField(int index);
  GridColumnDescriptor& GridColumn(int index);
  int HeadFieldCount() const { return static_cast<int>(headFields_.size()); }
  int GridColumnCount() const { return static_cast<int>(gridColumns_.size()); }
  const RowRecords<host::ItemInfoRecord>& ItemInfo() const { return mItemInfo_; }
  // The row's record; an empty record for a row that has none.
  const host::ItemInfoRecord& RowItemInfo(host::Long row) const;
  // The sale rows waiting for the calculated discount (the host's collection).
  host::DiscountRows& colDiscountRows() { return colDiscountRows_; }
  // The input control now placed over a field or cell (null when none).
  host::HostControl* CurrentInput() const { return ctlCurInput_; }
  void CurrentInput(host::HostControl* input) { ctlCurInput_ = input; }
  const std::string& PriceFormat() const { return strPriceDec_; }
  const std::string& LocalCurrencyFormat() const { return strLocalCurDec_; }
  bool QtyFromAux() const { return blnQtyFromAux_; }
  host::Long RuleColor() const { return lngRuleColor_; }
  const host::BillColorSettings& Colors() const { return colors_; }

  // ===== Grid cells and rows (cls_order_cells.cpp) ====================================================
  void SetColblnReadonly(host::Long ColID, bool blnReadOnly);
  void ScrollBarExist(bool& blnHscroll, bool& blnVscroll);
  void NextLineWithAdded();
  bool blnRowIsVisible(host::Long RowNo);
  host::Long lngSumOfColWidth();
  double dblTotalOfCol(host::Integer intCol);
  bool blnNotNullRow(host::Long lngRow);
  // The bookkeeping before a line goes; the caller removes the line (see RemoveARow).
  bool blnDeleteARow(host::Long lngRow);
  // Takes a line out of the bill: the bookkeeping, then the row itself with its item record. The
  // last line of a bill is replaced by one empty line.
  void RemoveARow(host::Long lngRow);
  // A value into a cell in its display form; blnBackRowCol puts the grid's current cell back.
  void WriteGrd(const std::string& strText, host::Long lngRow, host::Long lngCol, bool blnBackRowCol);
  // A cell as plain text: numbers with their sign and without thousands separators, "" for zero.
  std::string strGrdCell(host::Long lngRow, host::Long lngCol, bool blnBackRowCol);
  // ModulePublic::StrToDbl and StrToLng of strGrdCell (row, col, True), without copying the text and
  // without converting again what the zero test already converted.
  double dblGrdCell(host::Long lngRow, host::Long lngCol);
  host::Long lngGrdCell(host::Long lngRow, host::Long lngCol);
  // ModulePublic::StrToDbl and StrToLng of a text. While an operation runs (ItemRecordsOfOperation) the
  // host converts each distinct text once and the answer it gave is used again: a save's passes over the
  // lines read the same cells, and the host's conversion answers by the text alone.
  double NumberOfText(const std::string& text);
  host::Long WholeNumberOfText(const std::string& text);
  void InsertARow(bool blnBeforeOrAppend, bool blnSetItem);
  // Greys (or whitens) the column's cell in every bill line; the current cell stays current.
  void ColIsGray(host::Integer intColNo, bool blnReadOnly);
  // Right-aligns the number columns: the cells that strGrdCell and WriteGrd treat as numbers.
  void setGrdAlign();
  // A column counts as a number column when it is right-aligned.
  bool IsNumberColumn(host::Long lngCol);

  // ===== Template application (cls_order_template.cpp) ==============================================
  // Re-lays the bill from the template's title, head-field and column rows (an element the template
  // does not list stays hidden), takes its colours and saved column widths, and leaves painting,
  // binding and grid redrawing on. The bill type is taken from the window's bill-type box.
  void TemplateChange(host::Long lngTempID);
  // The bill stands laid out by that template, for the bill type the window shows.
  bool TemplateApplied(host::Long lngTempID);
  // Head field 8 (rate) is read-only exactly when head field 9 holds the local currency.
  void ModiRateReadOnly();
  void CellIsGray(host::Integer intRowNo, host::Integer intColNo, bool blnReadOnly);
  bool TotalQuantities() const { return blnTotalQuantities_; }
  bool IndirectRate() const { return blnIndirectRate_; }

  // ===== Item records, units and tax (cls_order_items.cpp, cls_order_items_units.cpp) ================
  // Sizes the per-row records to the grid and fills each from its row's item.
  void setAllItemproperty();
  bool setItemproperty(host::Integer Index, host::Long lngItemID);
  // What setAllItemproperty gives the one row a line operation wrote (a paste, a chosen source line, a
  // line inserted): its record from the item it now names, the records sized to the grid and the
  // partner's discount rate read again. The other rows keep theirs, so it costs the same in any bill.
  void setRowItemproperty(host::Long row);
  // What setAllItemproperty gives, for a grid of which only some rows changed (lines filled one by one):
  // of the rows changed since the records last matched the grid (every row, when the grid cannot tell
  // which changed: rows went or moved), those whose item is not their record's get theirs again, each
  // distinct item asked once. Every row does when the partner is not the one the records were loaded
  // for. NoteItemRecordsMatch says that the records match the grid as it stands.
  void setChangedItemproperty();
  void NoteItemRecordsMatch();
  // While one lives (one operation of the window: a save, say), the host is asked for each item's record
  // once, for the same partner: a record asked again is the one the host gave, as long as the database
  // stays where it stood (a write of the operation itself makes the host be asked again).
  class ItemRecordsOfOperation {
   public:
    explicit ItemRecordsOfOperation(clsOrder& order);
    ~ItemRecordsOfOperation();
    ItemRecordsOfOperation(const ItemRecordsOfOperation&) = delete;
    ItemRecordsOfOperation& operator=(const ItemRecordsOfOperation&) = delete;

   private:
    clsOrder& order_;
  };
  // The host refreshes its figures of the row's item (or of an item) after a save.
  void setMaxItemProperty(host::Long lngRow, double dblPrice, double dblPriceTax);
  void setMaxItemPropertyEx(host::Long lngItemID);
  // Item and unit of the grid's current line; False (arguments untouched) when the bill has no line.
  bool GetCurrentItemInfo(host::Long& lngItemID, host::Long& lngUnitID);
  // Whether the item must have an auxiliary unit on this kind of bill: ItemsMustUnitAux of the one item.
  bool blnMustUnitAux(host::Long lngItemID, bool blnPurchase);
  // The host's conversion of a line's quantity text to the base unit (ModulePublic::ConvertQuantity with
  // direction -1), asked once per operation (ItemRecordsOfOperation) for the same text, factor and
  // digits: a save's checks and its writer convert every line's quantity alike.
  std::string BaseQuantityText(const std::string& quantityText, double& factor, host::Byte digits);
  // Which of the items (0s and repeats allowed) must have an auxiliary unit on this kind of bill, asked
  // in one statement for every few hundred distinct items.
  std::set<host::Long> ItemsMustUnitAux(const std::vector<host::Long>& itemIDs, bool blnPurchase);
  void getAllItemCustomerCode(host::Long lngPartnerID);
  double CalcGroupFactorID(host::Long lngRow, host::Long lngItemID, host::Long lngUnitID, host::Long lngAuxUnitID);
  // The row record's bytCalcTax; 0 for a row without a record.
  host::Byte bytCalcTax(host::Integer intRow) const;
  // Readers of a row's record; a row without one reads the default written beside.
  std::string GetStrItemName(host::Integer intRow) const;  // ""
  std::string strItemCategory(host::Integer intRow) const;  // "1"
  std::string strCostMethod(host::Integer intRow) const;    // "1"
  host::Long GetMinUnitID(host::Integer intRow) const;      // 0 (and 0 for the rest)
  host::Long GetStockUnitID(host::Integer intRow) const;
  host::Long GetPositionID(host::Integer intRow) const;
  double GetPlanPrice(host::Integer intRow) const;
  double GetRetainPrice(host::Integer intRow) const;
  double GetPurchasePrice(host::Integer intRow) const;
  // Used by the controller's other sections (the cell commit, the item pick, the loaders).
  void SetRowTax(host::Long lngTaxID, host::Long lngRow);
  void SetRowAuxUnit(host::Long lngRow, host::Long lngAuxUnitID);
  double CalcGroupFactor(host::Long lngRow);
  void CalcAuxQuantity(host::Long lngRow);
  bool blnHasAuxUnitGroup(host::Long lngItemID);
  bool blnPriceBaseIs5(host::Long& lngItemID);
  std::string GetUnitName(host::Long lngUnitID);
  bool blnItemWithoutPosition(host::Long lngItemID);
  // The position as the row's default: its ID and "code name" when the host lets the item use it, else 0
  // and nothing. trimCode trims the code before the blank joins it to the name.
  void SetRowPosition(host::Long lngRow, host::Long lngItemID, host::Long lngPositionID, bool trimCode);
  // Fills and locks the six custom cells of the row from the item's defaults; locks[k] True = the
  // cell may not be edited.
  void SetRowCustomDefaults(host::Long lngRow, host::Long lngItemID, std::array<bool, 6>& locks, bool blnReplace);
  void GetItemCustomerCode(host::Long lngRow, host::Long lngPartnerID);
  // The line's partner item code and name as this bill's partner calls the line's item in its unit. Every
  // path that puts an item or a unit on a line asks this once the line holds them (the item typed or
  // picked, a kit's lines, another unit, a sale-order line chosen, a contract line, a line or a bill
  // pasted): a line never shows, nor is saved with, what another partner calls the item.
  void SetRowPartnerItemCode(host::Long lngRow);
  // The row's price-with-tax factor for a tax: 1 + t, or 1 / (1 - t) when bytCalcTax is 1; the rate is
  // the purchase one on the purchase side.
  double TaxFactor(host::Long lngTaxID, host::Byte bytCalcTaxValue);
  // The rate the bill holds, its reciprocal for a currency quoted inversely; a rate of 0 counts as 1.
  double EffectiveRate();
  // Whether a bill in the currency holds its rate at 1, which the rate field then shows read-only: the
  // local money's. Every place that sets the rate or its field by the currency, and the import's check of
  // a record's rate, ask this.
  static bool RateHeldAtOne(host::Long currencyID);
  // An item record's price (local money per base unit) in this bill's money, at the rate the bill holds,
  // for the base units given: a line unit's factor (the price per that unit) or a quantity in base units
  // (its amount). Every price a line takes from its item's record, and every limit of the record a line's
  // price is held to, is worked out here.
  double ItemPriceInBill(double localPerBase, double unitFactor);
  // The exchange rate the bill holds, as head field 8 states it: the stored one while the field shows the
  // text it showed when the bill was loaded or last saved (it shows the currency's rate digits, and a
  // stored rate may have more), the shown one once the clerk changes it. Every figure worked out at the
  // bill's rate asks this, and the save stores the rate only where it is not the one held.
  double BillRate();
  bool RateShowsAsHeld();
  // The rate field shows the stored rate of the bill just loaded or saved; a new bill holds none.
  void HoldRate(double stored);
  void ReleaseRate() { heldRate_.reset(); }
  // The row's quantity (column 16) in base units, by its unit factor and digits.
  double RowBaseQuantity(host::Long lngRow);

  // ===== Line calculation, discounts and totals (cls_order_calc.cpp, cls_order_calc_totals.cpp) =====
  // Recalculates the line after a change of the column; the totals are the caller's.
  void Calculate(host::Long lngRow, host::Long lngCol, bool blnFromWorksheet = false);
  // A line whose unit factor went from `fo` to `fn` keeps its prices per base unit (a factor of 0, a line
  // that had no unit yet, leaves them as they stand) and is worked out from its quantity as typing the
  // quantity works it out; the totals are the caller's.
  void RecalcInUnit(host::Long lngRow, double fo, double fn);
  void WriteTotal();
  // Rescales every line's prices from the effective rate before a currency change to the new one.
  void RescaleForRate(double dblOldRate);
  void WriteQuantityTotal();
  bool blnCustomerIsPay(host::Long& lngPartnerID);
  bool GetDiscPrice(bool& blnByMouse);
  void ShowCalcDisc();
  host::Long GetDiscInfos() const { return 0; }
  host::Long GetCurrencyDec();
  // Quantity totals follow the template (set when a template is applied).
  void TotalQuantities(bool v) { blnTotalQuantities_ = v; }

  // ===== Price lookups (cls_order_prices.cpp) =========================================================
  // The newest approved, partner-signed quotation (sale) or price-inquiry (purchase) price per base
  // unit in the currency; 0 and tax 0 when there is none.
  double GetQuotationPrice(host::Long& lngItemID, host::Long& lngCustomerID, host::Long& lngCurrencyID,
                           host::Long& lngTermID, host::Long& lngTaxID);
  double GetAskPrice(host::Long& lngItemID, host::Long& lngSupplierID, host::Long& lngCurrencyID,
                     host::Long& lngTermID, host::Long& lngTaxID);
  // The partner's price of the kind (a quotation on a sale, a price inquiry on a purchase), and its tax;
  // none (tax 0) when the partner has no such price for the item.
  std::optional<double> PartnerPrice(host::Long itemID, host::Long partnerID, host::Long currencyID,
                                     host::Long termID, host::Long& taxID);
  void SetPurchaseDefaultPrice(host::Long lngRow, host::Long& lngChangedCol);
  // Prices the lngCount lines a kit brought from lngFirstRow on (their tax and units already filled).
  void PriceSetItemRows(host::Long lngFirstRow, host::Long lngCount, host::Long lngChangedCol);

  // ===== Reference inputs (cls_order_refer.cpp) =======================================================
  void setRefer(host::Integer Index);
  host::Long getFieldID(host::Integer Index);
  void setFieldID(host::Integer Index, host::Long lngID);

  // ===== Rights (cls_order_rights.cpp) ================================================================
  // Reads the operator's rights for the kind once, as the window is bound: what its inputs and buttons
  // follow for the window's life.
  void SetRight();
  void SetPrintButton();
  // Rights a save weighs, as they stand when asked. Whether the operator may sell below an item's lowest
  // price: the price cell and the whole bill's check ask it as they check. Whether the operator may change
  // printed bills: SetRight binds it for what the window lets be changed, and the save's write asks it
  // again.
  bool MaySellBelowLowestPrice();
  bool MayChangePrintedBills();

  // ===== New bill, numbering and the bill's check boxes (cls_order_newbill*.cpp) ======================
  // Resets the window to a new, empty bill (moduleType 1). With blnGetBillNo a number of the login
  // date's period is reserved and shown; a serial past 9999 is refused and the shown number kept. In the
  // financial-audit mode (moduleType 2) only the stored bill to show is looked up into lngFoundID.
  void GetANewBill(host::Long lngTemplateID, host::Long lngBillTypeID, const std::string& strPrefix,
                   bool blnGetBillNo, host::Integer moduleType, host::Long& lngFoundID);
  // Reserves the number a new bill of the type (0: the window's default type) and prefix takes in the login
  // date's period; "" when every serial of the period is taken, and nothing is then reserved. It joins the
  // caller's transaction.
  std::string ReserveNewBillNo(host::Long billTypeID, const std::string& prefix);
  // After the database refused the shown number: the next one past the greatest stored serial of the
  // bill date's period and prefix. True when the shown number was replaced.
  bool GetNextNO();
  // Shows the stored bill's number again (after other windows saved bills of this kind).
  void ReGetBillNO();
  // The number a stored bill carries as stored (its prefix as the numbering keys it, its serial) and the
  // period of its stored date; nothing when there is no such bill.
  struct StoredNumber {
    std::string prefix;
    host::Long serial = 0;
    host::Integer year = 0;
    host::Byte period = 0;
    std::string date;
    // As the window shows it: the prefix and the serial in four digits.
    std::string Text() const;
    // Whether a number the window holds, in a period, is this one.
    bool Is(std::string_view number, host::Integer inYear, host::Byte inPeriod) const;
  };
  std::optional<StoredNumber> StoredBillNumber(host::Long billID);
  // The FastInput carry-over: the head of the shown bill kept, and put into the next new bill.
  void saveBillToNext();
  void loadBillFromPre();
  const std::vector<std::string>& BillCarryBuffer() const { return billCarryBuffer_; }
  // The newest bill of the current period the operator may see, handed to the window's ShowAOldBill.
  bool ShowBillForViwer();
  // The no-right picture centred over the sheet, hiding what the operator may not see (the box covers
  // it even when the host has no picture to give). The window shows it while it sees its bill only in
  // part, and that state, not the picture, is what everything asks.
  void ShowNoRightPicture();
  // The head's company line (field 1): the company's name over the organization's address; empty when
  // there is no such organization.
  void ShowCompanyLine(host::Long organizationID);
  // A click on check box Index (0 to print, 1 void, 2 closed). False: the window does nothing more.
  bool CHK_CLICK(host::Integer Index);

  // ===== Stored lines in use (cls_order_links.cpp) ====================================================
  void SetBlnSelceted(bool setID);
  void AdjustQuantityDone();
  void CleartheDiscInfo();

  // ===== Stored bills and lines (cls_order_stored.cpp) ==================================================
  // The stored head of a bill of the bound window's kind as stored now, read inside the caller's
  // transaction when one is open.
  StoredHead ReadStoredHead(host::Long billID);
  // True when the stored bill's approval state is no longer bytStatus (the user has been told).
  bool ModifyByOther(host::Byte bytStatus);
  // The stored approval status of the bill and its text; both left as they were when there is no
  // such bill (or lngBillID is 0).
  void RefConfCondition(host::Long lngBillID, host::Long& lngStatus, std::string& strStatus, bool blnPurchase);
  // True when the stored line of the grid row is used by a valid stock document of the bill's kind.
  bool rowIsDone(host::Long lngRow);
  // Whether a stored line is executed, asked of one line (rowIsDone asks it of a row's line), of lines
  // named, or of every stored line of a bill at once (the lines found so), inside the caller's
  // transaction when one is open: what the window's locks and the writer's compare ask alike.
  bool LineExecuted(host::Long detailID);
  std::set<host::Long> LinesExecuted(const std::vector<host::Long>& detailIDs);
  std::set<host::Long> LinesExecuted(host::Long billID);
  // True when a purchase plan took a line of that sale order (bill type 12; other types: False).
  bool blnHaveSelectByPurchasePlan(host::Long lngOrderID, host::Long lngBillType);
  // True when a valid acceptance document uses a line of that order (1 purchase, 12 sale).
  bool blnHaveDoneToPhysicalAccept(host::Long lngOrderID, host::Long lngBillType);

  // ===== Bill validation (cls_order_validate.cpp) =======================================================
  // The whole bill checked before it is written; every refusal has told the user and put the input
  // where the user corrects it.
  bool DataValid();
  // The questions a sale asks about its lines' BOMs while someone sees the bill, line by line: a BOM the
  // item needs left without its number, then without its type (Yes empties the other cell), and a BOM not
  // valid on the bill date. No puts the input on the cell and answers False. DataValid asks them before
  // its checks that read the database, unless the save asked them already (BomQuestionsAnswered).
  bool AskBomQuestions();
  // While one lives, the save has asked the BOM questions with its other questions, before every check
  // that reads the database: DataValid does not ask them again.
  class BomQuestionsAnswered {
   public:
    explicit BomQuestionsAnswered(clsOrder& order) : order_(order) { order_.bomQuestionsAnswered_ = true; }
    ~BomQuestionsAnswered() { order_.bomQuestionsAnswered_ = false; }
    BomQuestionsAnswered(const BomQuestionsAnswered&) = delete;
    BomQuestionsAnswered& operator=(const BomQuestionsAnswered&) = delete;

   private:
    clsOrder& order_;
  };
  // Whether the whole bill's check of the bill date applies: not to a bill that takes no change, nor to a
  // purchase bill of the opening period.
  bool PeriodChecked() const;
  // Its refusal for the calendar's answer to the date (what hostsvc::CheckBillDate returns, not 0).
  std::string PeriodRefusal(host::Integer check);
  // That check of the date as the bill shows it now: its refusal, "" when it passes or does not apply.
  std::string PeriodCheckRefusal();

  // ===== Write-back to linked documents (cls_order_writeback.cpp) =========================================
  // Shared by the save and the delete of both windows. Each routine runs in the caller's transaction
  // (or none); a statement that fails raises the database's error, so that the caller rolls its whole
  // save or delete back and can say why. A linked document's count is never moved by a difference: it
  // is worked out again from the stored lines of purchase orders that are not void and refer to it.
  // A stored purchase line as it stood before the save that is writing it.
  struct StoredLine {
    host::Long detailID;
    host::Long itemID;
    host::Long planID;
    double quantity;
    double quantityAux;
    host::Long row;  // the grid row that shows it
  };
  // The documents stored purchase lines draw on: request lines, purchase-plan lines, material plans and
  // the sale-order lines they execute.
  struct PurchaseLinks {
    std::set<host::Long> requestLines, planLines, materialPlans, saleLines;
    void Add(const PurchaseLinks& other);
  };
  // Of the stored lines of a purchase order, or of its one line detailID when that is above 0.
  PurchaseLinks ReadPurchaseLinks(host::Long lngPurchaseOrderID, host::Long lngDetailID = 0);
  // Every linked document named counts again what the stored lines hold: request lines their ordered
  // quantity, purchase-plan lines their executed quantity and close mark, material plans their issued
  // and still-to-issue quantities. A sale-order line keeps 8 for each order that took it for good:
  // marksBefore are the lines this order marked as stored before (nothing for a void or new order),
  // marksNow those it marks now; what other orders marked stays, as far as they still refer to it, and a
  // line this order lets go with its lines stays marked while another order refers to it.
  void RecountPurchaseLinks(const PurchaseLinks& links, host::Long lngPurchaseOrderID,
                            const std::set<host::Long>& marksBefore, const std::set<host::Long>& marksNow);
  // Purchase-plan lines: executed quantity and close mark (closed once nothing is left to execute).
  void RecountPlanLines(const std::set<host::Long>& planLines);
  // After the material plans were counted again: strMsg is kNoAction when no stored line drawn from a
  // plan changed (a bill stored for the first time, or saved again unchanged), empty when the changed
  // lines fit their plans, else the refusal to show, naming the first line (in line order) that grew
  // beyond what its plan had open ("第n行订单数量大于未发放计划量" and the most it may hold) or that took
  // a plan's issued quantity below zero. before: the stored lines as the save read them before writing.
  static constexpr const char* kNoAction = "无动作";
  void ModifyPlanAllPutQty(host::Long& lngPurchaseOrderID, std::string& strMsg, const std::vector<StoredLine>& before);
  // Unlinks the stock-document lines of the window's kind from the order line. The flags change nothing.
  void DeleteOrderDetail(host::Long lngOrderDetailID, bool blnDeleteOrVoid, bool blnDoTrans);

  // ===== Messages (cls_order_messages.cpp) ============================================================
  // The bill windows' message routine: a box owned by the window, or, while the window fills a bill
  // without being shown, one entry in the host's message log and the answer No (7).
  host::Long ShowMsgOther(host::Long hwnd, const std::string& lpText, host::Long wType, const std::string& lpCaption);

  // ===== Layout (cls_order_layout.cpp, cls_order_layout_*.cpp) ======================================
  // Smallest bill window (twips): a smaller one is enlarged before it is arranged; the window
  // procedure answers the same figures as the minimum tracking size.
  static constexpr double MinFormWidth = 8985;
  static constexpr double MinFormHeight = 5600;
  // The window's resize: arranges the whole sheet from the client size and the descriptors. Does
  // nothing before the binding loaded the head-field labels.
  void Form_Resize();
  // The input over the cell, then the totals row; an error ends it quietly.
  void ButtonLocal(host::Long lngRowno, host::Long lngColNo, bool blnCtrNotResize);
  // Column widths, alignments and read-only shading of the grid from the column descriptors.
  void ApplyColumnFormats();
  // One totals label under each shown column, and the filler right of the last one.
  void PlaceTotalLabels();
  // The floating input over a grid cell, clipped to the grid's usable area; parked otherwise.
  void PlaceInputOnCell(host::Long row, host::Long col, bool blnCtrNotResize);
  // The memo line at the sheet's foot; AdjustMemoPosition does it with the custom painting held back.
  void MoveMemo();
  void AdjustMemoPosition();
  // Head-field table of the last arrangement: Left, Top, width in use, full width (twips).
  std::array<host::Long, 4> FieldPos(int index) const;

  // ===== Window procedures and keys (cls_order_paint.cpp, cls_order_keys.cpp) ========================
  // The sheet's figures drawn over the painted window: shadow, caption line, frames, totals band, memo
  // frame, access-key lines and the totals row's column rules. blnErase True draws nothing.
  void DrawTotalBox(bool blnErase);
  // Greys the empty part of the read-only columns under the last line; the void stamp on a void bill.
  void DrawReadOnlyCol();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyUp(int& KeyCode, int Shift);
  // The right button (2) on the window or on the sheet: the input is committed and parked, the focus
  // goes to command button 0 and the host's menus follow. Other buttons do nothing.
  void Form_MouseUp(int Button);
  void LblBack_MouseUp(int Button);
  // Shift was down at the window's last key event; a key went down whose release is to be acted on.
  bool ShiftDown() const { return blnShiftDown_; }
  bool KeyPending() const { return blnKeyPending_; }

  // ===== Focus and menus (cls_order_focus.cpp, cls_order_columns.cpp, cls_order_row_copy.cpp) =======
  void ReSetFocus();
  // The host's edit and print menus to the state of the shown bill, then the host's toolbar.
  void UpdateMainEditMenu();
  void SaveInputCtr();
  // Commits (with its checks) and parks the open input. False: the value was refused, the input keeps
  // its place and the focus, and what was asked (a command, a question, leaving the bill) stops.
  bool CommitOpenInput();
  // Commits and parks the input, then gives the focus to the button. True: the button may act.
  bool cmdButton_Click(host::Integer& Index);
  bool cmdButtonEnabled(host::Long Index) const;
  void cmdButtonEnabled(host::Long Index, bool vData);
  void ChkSetFocus(host::Integer& Index);
  void SetButtonFocus();
  // Parks a shown input off the sheet; blnDoevents lets the window process what is pending.
  void InputCtrInvisible(bool blnDoevents);
  // Puts the user on the cell (a hidden column is not made current) and enters it.
  void GotoGrdCell(host::Long lngRowno, host::Long lngColNo);
  // Where the last refusal of the bill's checks points the clerk to correct it: a head label (the partner
  // 1, the template 5), a head field, an address title (the partner's 1, the own 3), or a line and its
  // column (-1: the line as a whole). A hidden window notes it as well: it is what a refusal of a bill
  // filled from receipt records names.
  struct RefusalPlace {
    enum class Kind { HeadLabel, HeadField, Line, Title } kind = Kind::Line;
    int index = -1;  // of the head label or field
    long row = 0;
    long col = -1;
  };
  void NoteRefusalAt(const RefusalPlace& place) { refusalPlace_ = place; }
  void ForgetRefusalPlace() { refusalPlace_.reset(); }
  const std::optional<RefusalPlace>& RefusalAt() const { return refusalPlace_; }
  // The next column right of the current one the user may enter, scrolled into view; -1 when none;
  // the current column when the input refuses to be committed.
  host::Long NextUsableCol();
  // The previous such column (entering it brings it into view); the current column when none.
  host::Long PrevUsableCol();
  void colButton_GotFocus(host::Integer intColNo);
  // One grid row through the row copy buffer. A pasted row takes no source link, no executed
  // quantities, no close mark and no stored state of the row it came from. Pasted into a bill of another
  // currency or rate than the one it was copied under, its quantities, units and prices are this bill's
  // and its amounts are worked out from them.
  void CopyARow();
  void PasteARow();
  // The copied row as plain cell texts (index = column).
  const std::vector<std::string>& RowCopy() const { return strRowCopy_; }
  // The host draws its toolbar from the menus: these have nothing to do.
  void SetToolBar(bool blnShowText) { (void)blnShowText; }
  void SetToolBarText(bool blnShowText) { (void)blnShowText; }
  host::Long Tbr2CmdID(host::Long Index) const { return (void)Index, 0; }
  host::Long Cmd2TbrID(host::Long Index) const { return (void)Index, 0; }
  void SetAllTbrEnabled();

  // ===== The bill copy buffer (cls_order_copy_buffer.cpp) =============================================
  // Copies the shown bill's head, memo, totals and lines into the buffer, replacing what it held.
  void SaveBillToCollection();
  // Pastes the buffer into the shown bill: nothing on an approved bill or from an empty buffer. The
  // target keeps its number, date, status, maker, boxes and layout; the lines keep no detail ID, no
  // executed quantity, no close mark, no link to a source document and no stored state of the bill
  // they came from. The bill is then changed and not saved.
  void LoadBillFromCollection();
  const std::vector<std::string>& BillCopyBuffer() const { return billCopyBuffer_; }
  // True while a paste writes the bill: a template name it writes applies no template.
  bool PastingBill() const { return blnPastingBill_; }

  // ===== Floating input: opening it (cls_order_input.cpp) ==============================================
  // Opens the input over head label Index (a caption opens its value: 0 the partner, 4 the template;
  // the bill type opens nothing), head field Index or memo Index (only 1). A bill that may not be edited,
  // a closed, approved or void bill, and a read-only or hidden field open nothing. An input open
  // elsewhere is committed first; when that is refused nothing moves.
  void Head_Click(host::Integer Index, bool& blnDropDown);
  void Field_Click(host::Integer Index, bool blnDropDown);
  void Memo_Click(host::Integer Index, bool& blnDropDown);
  // Puts the open input back to what its place holds (nothing calls it; part of the public members).
  void Reload();

  // ===== Floating input: committing it (cls_order_commit.cpp, cls_order_commit_head.cpp) =============
  // Whatever moves the input away asks this first: the open input's value checked (DataValid_LostFocus,
  // before anything is written) and written into its place with all that follows from it. False keeps
  // the input and the focus where they are (an input whose cell was scrolled out of sight comes back
  // over it). A parked input, a hidden window and a bill the window does not edit have nothing to commit
  // (True); an input the grid scrolled away from its cell is not parked: it still holds what was typed.
  bool SaveInput2Form(bool blnMoveCtr);
  // The clerk told that what was typed did not go in, and why (the reason of the failure).
  void TellNotCommitted(const std::exception& e);

  // ===== Field validation (cls_order_validate_field.cpp) ================================================
  // The open input's value may leave its place. False: the user was told and the input stands on the
  // place to correct.
  bool DataValid_LostFocus();
  // True when head field 16 (the organization) stands 825 twips wide. Nothing of the library calls it;
  // it is one of the controller's public members.
  bool TestVal();

  // ===== Keyboard navigation (cls_order_navigate.cpp) ===================================================
  // Tab and Enter (9, 13) forwards, Shift+Tab backwards, the arrows through MoveCtr.
  void TabOrder(host::Integer KeyCode);
  // Left, Up, Right, Down (37 to 40): to the neighbouring place; a text input is left only with the caret
  // at its edge.
  void MoveCtr(host::Integer KeyCode);
  // The next (previous) editable head field in reading order from bytIndex; past the head's last line the
  // grid, before the bill date an address or the template.
  void NextVisibleField();
  void PrevVisibleField();
  host::Integer FirstVisibleField();
  host::Integer LastVisibleField();
  // The lowest field at that line and position; -1 when none.
  host::Integer FieldAtPosition(host::Integer line, host::Integer position);
  // The position of the line's field found first from the last index down (field 0 not looked at); 1 when
  // the line has none.
  host::Integer LastPositionInLine(host::Integer line);
  // Single moves of the navigation: whether check box `box` can take the focus; the focus to a button,
  // or to the grid without input; head label `index` opened as a click opens it; the first visible head
  // label of `order` opened.
  bool BoxUsable(int box);
  void FocusButton(host::Long button);
  void FocusGridWithoutInput();
  void OpenHeadLabel(host::Integer index);
  void OpenFirstHeadLabel(std::initializer_list<host::Integer> order);
  // Forwards from check box bytIndex: the next usable box, else the head's first label (the grid on a
  // read-only bill); from the last box, the first button.
  void LeaveCheckBoxForward(bool readOnly);
  // Grid column col shows a price in the bill's own currency: the prices, the discounted prices and the
  // local amounts (not the foreign-currency amounts nor the taxes).
  static bool ColumnShowsLocalPrice(host::Long col);
  // The column wants a right of the bill's kind that the operator lacks, asked now: a local price the
  // price right, the discount rate the discount right.
  bool LacksRightForColumn(host::Long col);

  // ===== Grid cell editing (cls_order_grid_entry.cpp, cls_order_cell_commit.cpp, cls_order_item_pick.cpp) =
  // Opens the input that suits the grid's current cell over it, or leaves the grid without input when the
  // bill, the line, the rights or the column do not let the cell be edited. An input open elsewhere is
  // committed first; when that is refused nothing moves.
  void grdCol_EnterCell();
  // The cell's value into the current input.
  void Grid2Button(host::Long lngRowno, host::Long lngColNo);
  // The open input's value into the grid cell (lngOldRow, lngOldCol as SaveInput2Form hands them), with
  // all that follows from it in the line: units, prices, the item's line, the amounts and the totals.
  // False: refused with a message, the input stays open.
  bool Button2Grid(host::Long lngRowno, host::Long lngColNo);
  // After an auxiliary quantity was entered: the quantity (or, by the account's option, the group factor).
  void RecalcByAuxQuantity(host::Long lngRow);

  // ===== Item information line (cls_order_note.cpp) ====================================================
  // Reloads the current row's item record and shows its stock, positions, quantities on order and
  // reference prices under the grid. The argument has no effect.
  void BuildNoteMsg(bool blnRefresh);

  // ===== Linked source documents (cls_order_sources.cpp) ===============================================
  // A contract line into a grid row (always False).
  bool SaveContractItem(host::Long lngContractItemID, host::Long& lngRowno);
  // The contract's year, two-digit period and code; empty when there is no such contract.
  std::string GetContractCode(host::Long& lngContractID);
  std::string GetContractInfo(host::Long& lngContractID, std::string& strCode, host::Long& lngCutomerID);
  // The receipt list of open sale-order lines over the purchase row's source-bill cell.
  void ShowReceiptList();
  // A sale-order line into a purchase row, the line then worked out from the quantity it brings (its
  // prices kept per base unit); blnIsButton when the window's order selection calls. 31 when the
  // source-bill column was processed, else 0. The totals are the caller's.
  host::Integer SaveSelectReceipts(host::Long LngOrderID, host::Long lngRowno, bool blnIsButton);
  // The item, units, custom items, position and reserves of a sale-order line (positioned result set).
  void WriteSaleLineToRow(host::Long lngRow, db::Resultset& line);
  // The custom items, position and BOM kind of a BOM into the row.
  void FillRowFromBom(host::Long& lngRow, host::Long& lngBomID);
  void GetBomInf(host::Long& lngItemID, host::Byte& bytAttribute, host::Long& LngBomID, std::string& strAttribute,
                 std::string& StrBom);

  // ===== Control events the window hands over (cls_order_events.cpp) =================================
  // A press on a head field or its caption: the left button opens the field, the right button commits
  // the open input.
  void Field_MouseUp(host::Integer Index, int Button, double X, double Y);
  // A press on the grid: selects the cell, appends lines, opens the input, toggles a line's close mark.
  void GrdCol_Mouseup(int Button, int Shift, double X, double Y);
  // A right-button release over the grid, before the line menu shows. Over a line other than the current
  // one, that line is chosen as a left click chooses it: the open input is committed with its checks,
  // then the line becomes current, with no input open, no close mark toggled and no line added. Over the
  // current line, the captions or below the last line nothing changes. False when the line could not be
  // chosen (the commit refused the value): the click ends there and no menu shows.
  bool GrdCol_RightMouseUp(double X, double Y);
  // The line the line commands act on (the line menu's choices, the host's insert and delete of a line):
  // the grid's current line, which a right click makes the line clicked; 0 when no line is current.
  long LineActedOn() const;
  void grdCol_Scroll();
  void txtInput_Change();

  // ===== Reference inputs: titles, notes and list requests (cls_order_refer_input.cpp) ==================
  // A click on an address title opens its list (0 and 1 the partner's address, 2 and 3 the own one).
  void lblTitle_Click(host::Integer Index, bool blnDropDown);
  // The note places 3 and 5 (2 and 4 stand for them) take a list input; reached by the keys only.
  void Note_Click(host::Integer Index, bool& blnDropDown);
  // An entry chosen in list input Index; the list's new (0), change (1) and delete (2) requests.
  void refInput_Choose(host::Integer Index);
  void refNewEditDel(host::Integer intKind);
  // The flexible-field input's new (0), change (1) and delete (2) requests for a segment.
  void FlexEvent(host::Integer intKind, host::Long lngSegment, host::ListText* segmentInput);

 private:
  // The keyboard's table of moves (cls_order_navigate.cpp) opens the places as their own clicks do.
  friend struct KeyMoves;
  // The cell commit's rules per column (cls_order_cell_commit.cpp) write the line as Button2Grid does.
  friend struct CellRules;

  // ----- binding (cls_order_binding.cpp)
  void FillDefaultColumns();
  void LoadTotalLabels();
  void LoadHeadFieldLabels(int count);
  void InitFlexibleField();
  void HookWindow();
  void Unhook();
  // The bound window's kind, as its policy says. Unbound it answers true: the sale-only rules stay off
  // until a sale window is bound.
  bool IsPurchase() const;
  // The window, or ui::Error(91) when the controller is not bound.
  BillForm& Window() const;

  // ----- window procedures and the key hook (cls_order_paint.cpp, cls_order_keys.cpp)
  std::intptr_t mclsSubClass_WndProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t mclsHook_WndProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
  void HookHe_OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::int32_t& cancel);
  // The caret position of the open input (0 when none).
  host::Long CaretOfInput();
  host::Long InputTextLength();
  bool InputListOpen(bool withFlexible);

  // ----- the floating input (cls_order_input.cpp, cls_order_commit*.cpp, cls_order_validate_field.cpp)
  // No input holds a place: none is open, or it stands off the sheet put away. An open cell input the
  // grid scrolled out of sight stands off the sheet too, yet holds its cell and what was typed into it.
  bool InputIsParked() const;
  bool InputHeldOffSheet() const;
  // What the open cell input is once it stands off the sheet: held, still holding its cell and what was
  // typed into it, or parked, holding nothing. The only two writers of blnGridScrolled_. An input opened,
  // put back over its cell, committed or put away is parked: whatever moves it off the sheet then, short
  // of the grid's scrolling, leaves it holding nothing.
  void MarkInputHeld();
  void MarkInputParked();
  // The grid moves under the open cell input: it leaves the sheet, holding its cell when it held it.
  void HoldInputOffSheet();
  // The grid scrolled back to the cell of the input held off the sheet, the input over it with the focus.
  void BringBackHeldInput();
  bool IsListInput(const host::HostControl* input) const;
  // The open input moved off the sheet, keeping its top and taking the width given.
  void ParkCurrentInput(host::Long left, host::Long top, host::Long width);
  void FocusInput(host::HostControl& input);
  // The list input put on the entry the place holds; a place that holds none shows what it shows.
  void SeekHeld(host::ListText& input, host::Long id, const std::string& shown);
  // The list input's rows: list listType of the record object with its keys key1 and key6.
  void LoadListRows(host::ListText& input, host::RecordClass& record, host::Long listType, host::Long key1,
                    host::Long key6 = 0);
  // SaveInput2Form's work once there is an input to commit; `aboutToWrite` runs once its checks passed and
  // it is about to write the place (an input left as it opened writes nothing). A failure (a read it needed
  // that did not come back) raises the error; SaveInput2Form puts back what it wrote
  // (cls_order_commit_failed.cpp).
  bool CommitInput(const std::function<void()>& aboutToWrite);
  // What a commit may write before it fails half way: the bill's head, the line the input stands on with
  // its item record (and the lines a kit brings below it), every line where a head field's commit rewrites
  // the lines, the input and the grid's current cell, the change mark.
  struct BeforeCommit;
  BeforeCommit TakeBeforeCommit();
  void PutBack(const BeforeCommit& before);
  // The head commit in hand rewrites the lines (the partner, the rate, the currency, the payment term).
  bool HeadCommitRewritesLines() const;
  // The item information line of BuildNoteMsg; a read that fails raises its error.
  void WriteItemNote();
  // GrdCol_Mouseup's work; a failure to open the cell clicked raises its error. False when the press
  // chose no cell of a line: refused (nothing at all done), or ended after the commit of the open input
  // (no input left by it, a press on the captions).
  bool GridClicked(int Button, int Shift, double X, double Y);
  // A left press on the grid makes the cell under it current before the controller hears of it (the
  // platform grid's way); the cell and selection it found are noted first, and where it put them.
  struct GridPress {
    long row, col, rowSel, colSel;
    long toRow = -1, toCol = -1;
  };
  void NoteGridPress();
  void NoteGridPressed();
  // A press that chose no cell leaves the current cell and selection as the press found them, so that the
  // keys and the line commands go on from the line they stood on, and an input still open keeps the keys.
  // A cell something since made current (a refusal leading back to its own cell) stays.
  void LeaveGridAsBeforePress(const GridPress& press);
  // A press in the grid commits the open input with its checks and parks it; false when the value was
  // refused, the input left open on its cell.
  bool CommitInputForGridPress();
  // The line clicked made current, no input open on it: GrdCol_RightMouseUp's work.
  bool ChooseLineClicked(double X, double Y);
  // The cell becomes the place the keys stand on and go on from, with nothing open on it.
  void StandOnCell(long row, long col);
  // The information line tells of the current line's item (nothing for a line without a record).
  void NoteCurrentLine();
  bool CommitHeadLabel();
  bool CommitHeadField();
  void CommitPartnerCascade(host::Long partnerID);
  // rateBefore: the effective rate before the commit, what a currency or rate change rescales from.
  void CommitCurrency(double rateBefore);
  bool CommitRate(double rateBefore);
  void StoreRate(double rate);
  void MoveBillNumberToDate(const std::string& dateText);
  // The date a payment term counts its days from: the invoice date, or the bill date where the invoice
  // date holds none (the login date where neither does). A term's due date is that date plus its days
  // (DueDateAfter); DueDateFromTerm gives the bill the due date of the term it holds, and a bill without
  // a term that date itself, so that no change of the term leaves the bill without a due date.
  std::string TermStartDate();
  std::string DueDateAfter(long days);
  void DueDateFromTerm();
  void RequeryRowPrices();
  void MarkChangedIf(host::Long id, const std::string& text);
  // The open input still holds what it held when it opened over its place (openedInput_): the same
  // entry, the same text or the same date or figure written another way; over a figure cell, the cell's
  // own figure. NoteInputOpened records it once an open has filled the input.
  bool InputLeftAsOpened();
  void NoteInputOpened();
  // The entry the open input stands on (a list's row, the source line chosen), 0 for none or another input.
  host::Long InputEntryID();
  // The flexible field's values the open input holds, "" for another input.
  std::string FlexibleIDs();
  bool blnEmployeeMayHandle(host::Long lngEmployeeID);
  bool blnDepartmentValid(host::Long lngDepartmentID);
  bool RefuseCell(const std::string& text, const std::string& value);
  // Stock documents that executed a line of the shown bill hold its partner and its currency as loaded.
  // Whether they refuse the entry id for the place: the clerk is told why (the box's caption given), and
  // the input opens over the place with the loaded entry chosen in it. The field check and the save ask it.
  enum class HeadLock { Partner, Currency };
  bool RefusedByExecutedLines(HeadLock lock, host::Long id, const char* caption);
  void DrawGridLines();
  void DrawDropButtons();
  void DrawGridBorder(host::Long hdc, const host::Rect& rcUpdate, host::Long colour);
  void AfterColumnResize();

  // ----- focus, usable columns and row copy (cls_order_focus.cpp, cls_order_columns.cpp)
  host::Long NextUsableButton(host::Long index);
  host::Long PrevUsableButton(host::Long index);
  host::Long LastUsableButton();
  void SetButtonTabOrder();
  host::Long FindFieldByOrder(host::Byte line);
  // Scrolls the grid, left or right, until the column shows; the grid's LeftCol after.
  host::Long ShowGridCol(host::Long col);
  // The rights a grid column asks of the operator. Typing a price, an amount or a tax takes the right to
  // change prices (ColumnNeedsPriceRight), the discount rate its own; HoldsRightsForColumn answers from the
  // rights read at binding. The keyboard's walk through a line (ColumnAllowedByRights) also passes the
  // auxiliary-unit columns for an operator without the price right; entering the cell does not ask it.
  static bool ColumnNeedsPriceRight(host::Long col);
  static bool ColumnNeedsDiscountRight(host::Long col);
  bool HoldsRightsForColumn(host::Long col) const;
  bool ColumnAllowedByRights(host::Long col) const;
  // The column stands in the grid for the user (the sale's BOM column whatever item was picked last).
  bool ColumnShown(host::Long col);
  bool ColumnOpen(host::Long col);
  bool ColumnOpensForLine(long row, long col, const host::ItemInfoRecord& item, host::Long itemID);
  // A line a stock document executed keeps its item (and a purchase line its source sale-order line).
  bool KeptByExecutedLine(long row, long col);
  // Whether the keyboard's walk through the row enters the cell: the operator's rights, what the line's
  // item leaves open, and the column shown and writable.
  bool KeysEnterCell(long row, long col, const host::ItemInfoRecord& item, host::Long itemID);
  // The first column the keyboard enters on the row from `col` on, forwards (step 1) or backwards
  // (step -1); -1 when there is none.
  host::Long KeysColumnFrom(long row, long col, int step);
  bool blnSelfScroll_ = false;  // the controller itself scrolls the grid
  // The open cell input stands off the sheet because the grid scrolled its cell out of sight (or the
  // window or a column was sized so): it still holds the cell and what was typed into it. Written by
  // MarkInputHeld and MarkInputParked alone.
  bool blnGridScrolled_ = false;
  // Commits that went in (SaveInput2Form): a refusal that commits its own offer from inside the commit it
  // refuses is told from one that wrote and stopped.
  long commitsGoneIn_ = 0;

  // ----- layout (cls_order_layout.cpp, cls_order_layout_*.cpp)
  void ArrangeBill();
  bool LayoutHeadFields();
  void SpreadFieldLine(host::Integer line);
  host::Long GetGridTop(bool blnLine4Visible);
  void PlaceHeadFields();
  void PlacePartnerBoxes();
  void PlaceHeadRow();
  void ArrangeButtons();
  void StretchColumns();
  void ReplaceInput();
  void SupplyDesignPlaces();
  bool blnArranging_ = false;  // a resize raised by the arrangement itself is not arranged again

  // ----- grid cell editing (cls_order_grid_entry.cpp, cls_order_cell_commit.cpp, cls_order_item_pick.cpp)
  // The input that suits column C of row R, prepared with its list or digits; nullptr when none opens.
  host::HostControl* ChooseCellInput(host::Long R, host::Long C);
  void PrepareListColumn(host::Long R, host::Long C);
  // The column-1 branch of the cell commit: the picked item fills the row.
  bool PickItem(host::Long row);
  // What an item brings to its line besides its price and discount: the tax given, its units of the
  // window's side (keepUnit: the unit the line holds, with the group factor for it), the auxiliary unit,
  // stock position and custom items, and nothing of the item it replaces (SettleItemOnRow).
  void FillItemLine(host::Long row, host::Long item, host::Long taxID, bool keepUnit);
  // A row given another item keeps nothing of the one it held: the links to other documents' lines (with
  // their numbers and the sale-order line's mark) and the BOM go, and the auxiliary quantity follows the
  // auxiliary unit, group factor and quantity the row holds now (none where it holds no auxiliary unit).
  // Every path that puts an item on a row from its own record (the item typed or picked, a kit's lines,
  // a contract line) asks this once the row's units and quantity stand, so the row is what the same line
  // typed with that item from the first is. A sale-order line or a pasted line brings all of these itself.
  void SettleItemOnRow(host::Long row);
  // Fills the count lines a kit or combination brought from firstRow on as picked items' lines, keeping
  // the unit and quantity the host gave each, with the auxiliary quantity that follows, and prices them
  // as a kit's lines.
  void TakeKitLines(host::Long firstRow, host::Long count);
  // Empties the row's cells from fromCol on, with the red of a negative any of them was drawn in, and
  // forgets the row's item record: the line holds nothing of what it held.
  void EmptyLine(host::Long row, host::Long fromCol);
  // Draws the row's number cells as their texts say: a plain signed text (as the host writes one) takes
  // the window's red for its minus, and a cell drawn red over a text without one is drawn black.
  void DrawSignsOfRow(host::Long row);
  // Writes a number cell only when the text is a finite number; the refusal is shown.
  bool RefuseBadNumber(const std::string& text);
  bool InputOnSheet() const;
  host::Long lngOpenCellID_ = 0;  // the ID column's value of the cell when its input opened
  bool blnMouseEntry_ = false;    // the cell is being entered with the mouse
  // The entry a list input over a cell of column col stands on.
  host::Long CellListID(host::ListText& list, host::Long col);

  // ----- totals (cls_order_calc_totals.cpp)
  // Figures are kept exactly, in billionths, so that taking a line's old figures off a total and putting
  // its new ones on gives what adding every line afresh gives.
  using Exact = __int128;
  struct RowTotals {
    std::array<Exact, 12> amounts{};
    std::array<Exact, 4> quantities{};  // counted only for a line with a unit
    std::string unit;
    bool filled = false;
    bool closed = false;
  };
  double CellValue(long row, long col, bool number);
  RowTotals ReadRowTotals(long row);
  void AddRowTotals(const RowTotals& t, int sign);
  // Brings the kept figures up to the grid: only the lines changed since the last call are read.
  void RefreshRowTotals();
  // After an empty line went in at the row and the lines below moved down whole (InsertARow), the kept
  // figures move with them; `fresh` says they were brought up to the grid just before. Without that the
  // next totals read every line again.
  void RowTotalsFollowInsert(long row, bool fresh);
  // After the line at the row went and the lines below moved up whole (RemoveARow): the line's figures
  // leave the sums, when the kept figures were up to the grid at `before`, its stamp just before.
  void RowTotalsFollowRemove(long row, std::uint64_t before);
  RowRecords<RowTotals> rowTotals_;
  std::array<Exact, 12> amountSums_{};
  std::array<Exact, 4> quantitySums_{};
  long openLines_ = 0, closedLines_ = 0;
  std::vector<std::pair<std::string, long>> unitLines_;  // lines per unit shown
  std::uint64_t totalsStamp_ = 0;
  bool totalsKept_ = false;

  // ----- validation and write-back (cls_order_validate.cpp, cls_order_writeback.cpp)
  bool CheckCustomerItems(const std::vector<host::Long>& itemIDs);
  bool BomValidOn(const std::string& dateText, host::Long bomID);
  bool bomQuestionsAnswered_ = false;
  // Opens head field n for the user to correct.
  void OpenField(int n);
  bool ValidateReferences(const std::string& billDate);
  bool ValidateLines();

  // ----- cells
  void MoveCellsDown(host::Long fromRow);
  void ParkInput(host::HostControl& input, double left, double top);

  // The bound window and the tables sized at binding.
  BillForm* form_ = nullptr;
  std::vector<HeadFieldDescriptor> headFields_;
  std::vector<GridColumnDescriptor> gridColumns_;
  RowRecords<host::ItemInfoRecord> mItemInfo_;
  // The records match the grid as it stands: nothing changed since they were last noted to.
  bool ItemRecordsMatchGrid();
  // The host's record of an item for the partner, through the records of the running operation.
  // standing: the caller has just seen that the database still stands where the kept records were asked
  // (keepAskedRecordsCurrent), as for each item of one batch.
  host::Integer askItemRecord(host::Long item, host::ItemInfoRecord& record, host::Long partner, bool standing = false);
  void keepAskedRecordsCurrent();
  // Loads the records of the rows (ascending), each distinct item asked once, then sets strDiscountRate.
  void loadItemRecords(const std::vector<long>& rows, host::Long partner);
  struct AskedItemRecords;
  std::shared_ptr<AskedItemRecords> askedRecords_;
  struct QuantityConversions;
  std::shared_ptr<QuantityConversions> quantityConversions_;  // of the running operation
  struct NumberConversions;
  std::shared_ptr<NumberConversions> numberConversions_;  // of the running operation
  int recordOperations_ = 0;
  // The grid's stamp and the partner when the records last matched the grid.
  std::uint64_t recordsStamp_ = 0;
  host::Long recordsPartner_ = 0;
  bool recordsMatch_ = false;
  std::vector<std::string> strRowCopy_;
  // The currency and the rate of the bill the copied row was taken from.
  host::Long rowCopyCurrencyID_ = 0;
  double rowCopyRate_ = 0;
  std::vector<std::string> billCopyBuffer_;   // BillCopyBuffer
  std::vector<std::string> billCarryBuffer_;  // BillCarryBuffer
  host::DiscountRows colDiscountRows_;
  com::ComPtr<host::RecordClass> clsRecord2_;
  host::HostControl* ctlCurInput_ = nullptr;
  // The left press on the grid being handled, from its press to the end of its release.
  std::optional<GridPress> gridPress_;
  std::optional<RefusalPlace> refusalPlace_;
  std::string strInputOldText_;
  host::Long lngInputOldID_ = 0;
  // What the input showed, trimmed, and the entry it stood on, once it opened over its place (a head label
  // or field, a title, a grid cell): a way out that finds it so commits nothing.
  struct OpenedInput {
    host::HostControl* input = nullptr;
    host::Byte region = 0;  // InputRegion
    host::Byte index = 0;
    long row = 0, col = 0;
    std::string text;
    host::Long id = 0;
    std::string flexibleIDs;
  } openedInput_;
  host::Long lngItemListPartnerID_ = -1;
  host::Long lngItemListDepartmentID_ = -1;
  host::Long lngItemListEmployeeID_ = -1;
  host::BillColorSettings colors_;
  host::Long lngRuleColor_ = 0;
  std::string strLocalCurDec_;
  std::string strPriceDec_;
  std::vector<std::array<host::Long, 4>> lngFieldPos_;
  host::Rect rcFormUpdate_;
  host::Rect rcGridUpdate_;
  int lngTwipsPerPixelX_ = 15;
  int lngTwipsPerPixelY_ = 15;
  std::unique_ptr<ui::WindowSubclass> mclsSubClass_;
  std::unique_ptr<ui::WindowSubclass> mclsHook_;
  std::unique_ptr<ui::HookHe> hookHe_;
  com::ComPtr<host::QuantityEditor> quantityEditor_;

  // Property values.
  bool customerIsPay_ = false;
  bool menuVisible_ = false;
  bool mblnEdit_ = false;
  BillTakes operatorTakes_ = BillTakes::Everything;
  bool closedPeriod_ = false;
  host::Integer receiptTypeID_ = 0;
  bool blnIsPrinted_ = false;
  bool blnModifyPrintedBill_ = false;
  bool blnPrintPrintedBill_ = false;
  bool blnModifyPrice_ = false;
  bool blnModifyDiscountRate_ = false;
  host::Long lngReceiptTypeID_ = 0;
  // The template the bill was last laid out by, and for which bill type.
  std::optional<std::pair<host::Long, host::Long>> appliedTemplate_;

  // Flags of the sections.
  bool blnQtyFromAux_ = false;
  bool blnLinesInUse_ = false;
  host::Long lngLoadedPartnerID_ = 0;
  host::Long lngLoadedCurrencyID_ = 0;
  bool blnIndirectRate_ = false;
  struct HeldRate {
    std::string shown;  // the rate field's text when the bill was loaded or saved
    double stored = 0;
  };
  std::optional<HeldRate> heldRate_;
  bool blnKeyPending_ = false;
  bool blnShiftDown_ = false;
  bool blnNavigating_ = false;
  bool blnEscClosedList_ = false;
  bool blnGridPainting_ = false;
  bool blnColResizing_ = false;
  bool blnTotalQuantities_ = false;
  bool blnPastingBill_ = false;

  // Old quantities per row.
  std::vector<double> oldQuantity_;
  std::vector<double> oldQuantityAux_;
  std::vector<host::Long> planEnum1_;
  std::vector<host::Long> planEnum2_;
};

}  // namespace brennick
