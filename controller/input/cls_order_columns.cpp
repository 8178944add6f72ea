// The grid columns the user may enter: finding the next and the previous one from the current cell,
// scrolling a column into view, putting the user on a cell, and the head field that ends a line.
#include <algorithm>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/controls.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

bool clsOrder::ColumnNeedsPriceRight(Long col) {
  return col == G::colPrice || col == G::colPriceTax || between(col, G::colCurrAmount, G::colAmountTax) ||
         col == G::colCurrTax || col == G::colTax;
}

bool clsOrder::ColumnNeedsDiscountRight(Long col) { return col == G::colDiscountRate; }

bool clsOrder::HoldsRightsForColumn(Long col) const {
  if (ColumnNeedsPriceRight(col) && !blnModifyPrice_) return false;
  return !(ColumnNeedsDiscountRight(col) && !blnModifyDiscountRate_);
}

bool clsOrder::ColumnAllowedByRights(Long col) const {
  if (between(col, G::colGroupFactor, G::colAuxQuantity) && !blnModifyPrice_) return false;
  return HoldsRightsForColumn(col);
}

bool clsOrder::ColumnShowsLocalPrice(Long col) {
  return col == G::colPrice || col == G::colPriceTax || col == G::colDiscPrice || col == G::colDiscPriceTax ||
         col == G::colAmount || col == G::colAmountTax;
}

// What the line's item leaves closed: entering such a cell opens no input (grdCol_EnterCell refuses it), so
// the keyboard passes it in both directions rather than stopping where nothing can be typed.
bool clsOrder::KeptByExecutedLine(long row, long col) {
  return (col == G::colItem || (IsPurchase() && col == G::colSourceBillNo)) && rowIsDone(row);
}

bool clsOrder::ColumnOpensForLine(long row, long col, const host::ItemInfoRecord& item, Long itemID) {
  if (KeptByExecutedLine(row, col)) return false;
  if (between(col, G::colCustom0, G::colCustom5)) {
    const auto k = static_cast<std::size_t>(col - G::colCustom0);
    return item.bytCustomRequired[k] != 0 && item.bytCustomFixed[k] == 0;
  }
  if (col == G::colBomType || col == G::colBom) return item.bytBomKind == 1 || item.bytBomKind == 2;
  if (col == G::colPosition) return !blnItemWithoutPosition(itemID);
  if (between(col, G::colGroupFactor, G::colAuxQuantity)) return blnHasAuxUnitGroup(itemID);
  const bool sale = !IsPurchase();
  if (col == G::colCurrTax || col == G::colTax) {
    const Long taxID = ModulePublic::StrToLng(strGrdCell(row, G::colTaxID, true));
    if (ModulePublic::GetTaxRate(taxID, sale ? 0 : -1) == 0) return false;
  }
  // A line priced by the calculated discount takes its discount and amounts from the worksheet.
  if (sale && (item.bytDiscountKind & 2) != 0 &&
      (between(col, G::colDiscountRate, G::colAmountTax) || col == G::colCurrTax || col == G::colTax))
    return false;
  return true;
}

bool clsOrder::ColumnShown(Long col) {
  if (col < 0 || col >= GridColumnCount()) return false;
  // The BOM column's flag follows the item picked last, whichever line that was; whether a line's BOM
  // may be typed is its own item's (ColumnOpensForLine), so the column shown is enough here.
  return GridColumn(static_cast<int>(col)).blnVisible || (col == G::colBom && !IsPurchase());
}

bool clsOrder::ColumnOpen(Long col) {
  if (col == G::colClosed || !ColumnShown(col)) return false;
  return !GridColumn(static_cast<int>(col)).blnReadOnly && Window().GrdCol.ColWidth(col) != 0;
}

bool clsOrder::KeysEnterCell(long row, long col, const host::ItemInfoRecord& item, Long itemID) {
  return ColumnOpen(col) && ColumnAllowedByRights(col) && ColumnOpensForLine(row, col, item, itemID);
}

Long clsOrder::KeysColumnFrom(long row, long col, int step) {
  const ui::FlexGrid& grid = Window().GrdCol;
  const host::ItemInfoRecord item = RowItemInfo(row);
  const Long itemID = ModulePublic::StrToLng(strGrdCell(row, G::colItemID, true));
  for (long c = col; c >= 1 && c < grid.Cols(); c += step)
    if (KeysEnterCell(row, c, item, itemID)) return c;
  return -1;
}

// Every column scrolls, the item's too (the one fixed column is the empty band before it), so a cell the
// keys or a check lead to may lie left of the scrolled part as well as past the right edge. An input over
// a cell out of sight stays parked off the sheet with the focus, and what is typed into it never reaches
// the bill: whatever puts the clerk on a cell brings it into view here. The scroll parks the open input:
// it comes after the input being left is committed, or is followed by placing the input again.
Long clsOrder::ShowGridCol(Long col) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (grid.Cols() <= grid.FixedCols()) return grid.LeftCol();
  // A fixed column asked for takes the grid back to its start.
  const long want = std::clamp<long>(col, grid.FixedCols(), grid.Cols() - 1);
  RestoreOnExit self(blnSelfScroll_, true);
  RestoreOnExit painting(blnRefresh, false);
  // Left of the scrolled part the cell becomes the first column shown; past the right edge the grid
  // scrolls until the whole cell shows, or until it is the first shown when it is wider than the grid.
  if (want < grid.LeftCol()) grid.LeftCol(want);
  while (grid.LeftCol() < want && grid.ColPos(want) + grid.ColWidth(want) > grid.Width())
    grid.LeftCol(grid.LeftCol() + 1);
  return grid.LeftCol();
}

void clsOrder::GotoGrdCell(Long lngRowno, Long lngColNo) {
  NoteRefusalAt({RefusalPlace::Kind::Line, -1, lngRowno, lngColNo});
  ui::FlexGrid& grid = Window().GrdCol;
  grid.Row(lngRowno);
  if (ColumnShown(lngColNo)) {
    ShowGridCol(lngColNo);
    grid.Col(lngColNo);
  }
  grdCol_EnterCell();
}

void clsOrder::colButton_GotFocus(host::Integer intColNo) {
  RestoreOnExit binding(blnCtrlBinding, false);
  Window().GrdCol.Col(intColNo);
}

Long clsOrder::NextUsableCol() {
  ui::FlexGrid& grid = Window().GrdCol;
  if (ctlCurInput_) {
    if (!SaveInput2Form(true)) return grid.Col();
    if (ctlCurInput_) ctlCurInput_->Move(-32000, -32000, ctlCurInput_->Width(), ctlCurInput_->Height());
    ctlCurInput_ = nullptr;
  }
  const Long c = KeysColumnFrom(grid.Row(), grid.Col() + 1, 1);
  if (c > 0) ShowGridCol(c);
  return c;
}

Long clsOrder::PrevUsableCol() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const long current = grid.Col();
  const long row = grid.Row();
  const host::ItemInfoRecord item = RowItemInfo(row);
  const Long itemID = ModulePublic::StrToLng(strGrdCell(row, G::colItemID, true));
  const bool sale = !IsPurchase();
  for (long c = current - 1; c >= 1; --c) {
    if (!KeysEnterCell(row, c, item, itemID)) continue;
    if (sale && between(c, G::colGroupFactor, G::colAmountTax) && (item.bytDiscountKind & 2) != 0 &&
        !((c == G::colPrice || c == G::colPriceTax) && customerIsPay_))
      continue;
    return c;
  }
  return current;
}

Long clsOrder::FindFieldByOrder(host::Byte line) {
  for (int i = HeadFieldCount() - 1; i >= 1; --i) {
    const HeadFieldDescriptor& d = HeadField(i);
    if (d.blnVisible && d.bytLine == line) return i;
  }
  return 1;
}

}  // namespace brennick
