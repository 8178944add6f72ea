// The controller's properties, descriptors and the old quantities kept per grid row.
#include <algorithm>
#include <stdexcept>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/shared.h"

namespace brennick {

using host::Long;

// Reading the flag has a side effect: when editing is off and an input control is still open, that
// control is parked at -32000, -32000 and forgotten before the flag is returned. A caller that
// only checks the flag can therefore close an open input.
bool clsOrder::mblnEdit() {
  if (!mblnEdit_ && ctlCurInput_) {
    ParkInput(*ctlCurInput_, -32000, -32000);
    ctlCurInput_ = nullptr;
  }
  return mblnEdit_;
}

// Starts from Everything, and each rule can only lower the answer through std::min. The result is
// the least of the caps that apply, whichever order the checks run in.
BillTakes clsOrder::WhatBillTakes(BillTakesAside aside) {
  BillForm& w = Window();
  BillTakes takes = BillTakes::Everything;
  const auto atMost = [&](BillTakes most) { takes = std::min(takes, most); };
  // With the VoidTick aside the void mark does not count here. A printed bill is capped unless
  // modifying printed bills is allowed.
  if ((aside != BillTakesAside::VoidTick && w.ShowsVoid()) || (blnIsPrinted_ && !blnModifyPrintedBill_))
    atMost(BillTakes::PrintMark);
  if (ModulePublic::StrToLng(w.lblMemo(5).Tag()) == kApproved) atMost(BillTakes::Marks);
  // A closed period takes no saved edit of a stored bill: its marks are written at once instead.
  if (closedPeriod_ && lngNowID > 0) atMost(BillTakes::Marks);
  // The TypingTaken aside skips the cap that edit mode being off would set.
  if (!mblnEdit_ && aside != BillTakesAside::TypingTaken) atMost(BillTakes::Marks);
  atMost(operatorTakes_);
  // A window seen only in part takes nothing, whatever the earlier rules allowed.
  if (w.SeenOnlyInPart()) atMost(BillTakes::Nothing);
  return takes;
}

void clsOrder::blnIsPrinted(bool v) {
  blnIsPrinted_ = v;
  if (v) SetPrintButton();
}

HeadFieldDescriptor& clsOrder::HeadField(int index) {
  if (index < 0 || index >= HeadFieldCount()) throw std::out_of_range("head field " + std::to_string(index));
  return headFields_[static_cast<std::size_t>(index)];
}

GridColumnDescriptor& clsOrder::GridColumn(int index) {
  if (index < 0 || index >= GridColumnCount()) throw std::out_of_range("grid column " + std::to_string(index));
  return gridColumns_[static_cast<std::size_t>(index)];
}

namespace {
// Every getter and setter checks rows here, so a row beyond the last resize throws out_of_range
// instead of reading past the vectors.
std::size_t rowIndex(Long row, std::size_t size) {
  if (row < 0 || static_cast<std::size_t>(row) >= size)
    throw std::out_of_range("row " + std::to_string(row) + " is outside the old quantities");
  return static_cast<std::size_t>(row);
}
}  // namespace

void clsOrder::ReDimQuantityPlanEnum(Long lngRowno) {
  // Sizes to row count plus one so grid row numbers index directly. For example, lngRowno 5 gives
  // 6 slots, 0 to 5, and a negative value empties all four vectors. resize keeps existing values,
  // zero-fills new slots and drops rows past a smaller size.
  const std::size_t size = lngRowno < 0 ? 0 : static_cast<std::size_t>(lngRowno) + 1;
  oldQuantity_.resize(size, 0);
  oldQuantityAux_.resize(size, 0);
  planEnum1_.resize(size, 0);
  planEnum2_.resize(size, 0);
}

void clsOrder::RemoveAQuantityPlanEnum(Long lngRowno) {
  // Unlike the getters, a row outside the vectors is ignored here, not thrown on.
  if (lngRowno < 0 || static_cast<std::size_t>(lngRowno) >= oldQuantity_.size()) return;
  const auto i = static_cast<std::size_t>(lngRowno);
  oldQuantity_[i] = oldQuantityAux_[i] = 0;
  planEnum1_[i] = planEnum2_[i] = 0;
}

void clsOrder::SetdblOldQuantity(Long lngRowno) {
  // Row 0 and negative rows return quietly. A positive row past the vectors throws in rowIndex.
  if (lngRowno <= 0) return;
  const auto i = rowIndex(lngRowno, oldQuantity_.size());
  const std::string quantity = strGrdCell(lngRowno, BillGrid::colQuantity, true);
  double factor = dblGrdCell(lngRowno, BillGrid::colUnitFactor);
  const auto digits = static_cast<host::Byte>(lngGrdCell(lngRowno, BillGrid::colUnitDigits));
  oldQuantity_[i] = ModulePublic::StrToDbl(ModulePublic::ConvertQuantity(quantity, factor, digits, -1));
}

double clsOrder::GetdblOldQuantity(Long lngRowno) const { return oldQuantity_[rowIndex(lngRowno, oldQuantity_.size())]; }

void clsOrder::SetdblOldQuantityAux(Long lngRowno) {
  if (lngRowno <= 0) return;
  const auto i = rowIndex(lngRowno, oldQuantityAux_.size());
  const Long auxUnit = lngGrdCell(lngRowno, BillGrid::colAuxUnitID);
  // The auxiliary factor and digits are looked up from the row's auxiliary unit ID, while the main
  // quantity reads them from grid columns.
  double factor = ModulePublic::GetUnitFactor(auxUnit);
  const auto digits = static_cast<host::Byte>(ModulePublic::GetUnitDigits(auxUnit));
  const std::string quantity = strGrdCell(lngRowno, BillGrid::colAuxQuantity, true);
  oldQuantityAux_[i] = ModulePublic::StrToDbl(ModulePublic::ConvertQuantity(quantity, factor, digits, -1));
}

double clsOrder::GetdblOldQuantityAux(Long lngRowno) const {
  return oldQuantityAux_[rowIndex(lngRowno, oldQuantityAux_.size())];
}

}  // namespace brennick
