// The bill controller: one per bill window, created by the window when it loads and bound to it by
// writing Form. It keeps the head-field and column descriptors, the per-row item records and the
// state of the one floating input, reads and writes the bill's grid cells in their display form, and
// does the generic work on a bill for both bill windows.
//
// The class is written in sections; each section's members are implemented in their own source file
// (cls_order_<section>.cpp), so that a section can grow without touching the others.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controller/descriptors.h"
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {
struct RecordClass;
struct QuantityEditor;
struct HostControl;
}  // namespace host

namespace ui {
class WindowSubclass;
class HookHe;
}  // namespace ui

namespace brennick {

class BillWindow;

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
  std::string strOrderName;    // "Sale" or "Purchase", set by the window before binding
  host::Integer intCurDecS = 0;
  host::Integer intRateDecS = 0;
  std::string strDiscountRate;  // default discount rate of new rows ("100.00" = none)
  double dblOneTextWidth = 0;   // width of "a" in the window's font: the unit of head-field widths
  host::Long lngSourceMoudule = 0;
  bool blnOnlyOnce = false;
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
  BillWindow* Form() const { return form_; }
  void Form(BillWindow& window);
  bool cmdButtonEnabled = false;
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
  const std::vector<host::ItemInfoRecord>& ItemInfo() const { return mItemInfo_; }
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
  void InsertARow(bool blnBeforeOrAppend, bool blnSetItem);
  // Greys (or whitens) the column's cell in every bill line; the current cell stays current.
  void ColIsGray(host::Integer intColNo, bool blnReadOnly);
  // Right-aligns the number columns: the cells that strGrdCell and WriteGrd treat as numbers.
  void setGrdAlign();
  // A column counts as a number column when it is right-aligned.
  bool IsNumberColumn(host::Long lngCol);

  // ===== Item records (cls_order_items.cpp) ===========================================================
  // Sizes the per-row records to the grid and fills each from its row's item.
  void setAllItemproperty();
  bool setItemproperty(host::Integer Index, host::Long lngItemID);

  // ===== Reference inputs (cls_order_refer.cpp) =======================================================
  void setRefer(host::Integer Index);
  host::Long getFieldID(host::Integer Index);
  void setFieldID(host::Integer Index, host::Long lngID);

  // ===== Rights (cls_order_rights.cpp) ================================================================
  void SetRight();
  void SetPrintButton();

  // ===== Stored lines in use (cls_order_links.cpp) ====================================================
  void SetBlnSelceted(bool setID);
  void AdjustQuantityDone();
  void CleartheDiscInfo();

  // ===== Messages (cls_order_messages.cpp) ============================================================
  // The bill windows' message routine: a box owned by the window, or, while the window fills a bill
  // without being shown, one entry in the host's message log and the answer No (7).
  host::Long ShowMsgOther(host::Long hwnd, const std::string& lpText, host::Long wType, const std::string& lpCaption);

  // ===== Layout (cls_order_layout.cpp) ================================================================
  void Form_Resize();

  // ===== Window procedures and keys (cls_order_paint.cpp, cls_order_keys.cpp) ========================
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyUp(int& KeyCode, int Shift);

  // ===== Focus and menus (cls_order_focus.cpp) ========================================================
  void ReSetFocus();
  void UpdateMainEditMenu();
  void SaveInputCtr();

  // ===== Grid cell editing (cls_order_grid_entry.cpp) =================================================
  void grdCol_EnterCell();

 private:
  // ----- binding (cls_order_binding.cpp)
  void FillDefaultColumns();
  void LoadTotalLabels();
  void LoadHeadFieldLabels(int count);
  void InitFlexibleField();
  void HookWindow();
  void Unhook();
  bool IsSaleWindow() const;
  // The window, or ui::Error(91) when the controller is not bound.
  BillWindow& Window() const;

  // ----- window procedures and the key hook (cls_order_paint.cpp, cls_order_keys.cpp)
  std::intptr_t GridWndProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t FormWndProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
  void HookMessage(std::uint32_t msg, std::uintptr_t wParam, std::int32_t& cancel);

  // ----- cells
  void MoveCellsDown(host::Long fromRow);
  void ParkInput(host::HostControl& input, double left, double top);

  // The bound window and the tables sized at binding.
  BillWindow* form_ = nullptr;
  std::vector<HeadFieldDescriptor> headFields_;
  std::vector<GridColumnDescriptor> gridColumns_;
  std::vector<host::ItemInfoRecord> mItemInfo_;
  std::vector<std::string> strRowCopy_;
  std::vector<std::string> billCopyBuffer_;   // BillCopyBuffer
  std::vector<std::string> billCarryBuffer_;  // BillCarryBuffer
  host::DiscountRows colDiscountRows_;
  com::ComPtr<host::RecordClass> clsRecord2_;
  host::HostControl* ctlCurInput_ = nullptr;
  std::string strInputOldText_;
  host::Long lngInputOldID_ = 0;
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
  host::Integer receiptTypeID_ = 0;
  bool blnIsPrinted_ = false;
  bool blnModifyPrintedBill_ = false;
  bool blnPrintPrintedBill_ = false;
  bool blnModifyPrice_ = false;
  bool blnModifyDiscountRate_ = false;
  host::Long lngReceiptTypeID_ = 0;

  // Flags of the sections.
  bool blnQtyFromAux_ = false;
  bool blnBelowMinPrice_ = false;
  bool blnLinesInUse_ = false;
  host::Long lngLoadedPartnerID_ = 0;
  host::Long lngLoadedCurrencyID_ = 0;
  bool blnIndirectRate_ = false;
  bool blnKeyPending_ = false;
  bool blnShiftDown_ = false;
  bool blnNavigating_ = false;
  bool blnEscClosedList_ = false;
  bool blnGridPainting_ = false;
  bool blnColResizing_ = false;
  bool blnGridScrolled_ = false;
  bool blnTotalQuantities_ = false;

  // Old quantities per row.
  std::vector<double> oldQuantity_;
  std::vector<double> oldQuantityAux_;
  std::vector<host::Long> planEnum1_;
  std::vector<host::Long> planEnum2_;
};

}  // namespace brennick
