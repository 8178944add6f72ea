// Entering a grid cell, and the open input's value written into its cell.
#include "boundary/module_public.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "host/controls.h"

namespace brennick {

// Entering a cell first lets go of the input open elsewhere on the sheet (the head, the memo): its value is
// committed and the input parked. Opening an input over the cell itself comes with the cell editing.
void clsOrder::grdCol_EnterCell() {
  BillWindow& w = Window();
  blnIsBomTypeCol = false;
  if (w.picNoRight.Visible() || ModulePublic::StrToLng(w.lblMemo(5).Tag()) == 2 || !mblnEdit()) return;
  if (w.chkPrint(1).Value() == 1 || !blnCtrlBinding) return;
  if (!ctlCurInput_ || bytRegion == InputRegion::GridCell) return;
  if (!SaveInput2Form(true)) return;
  if (ctlCurInput_) ctlCurInput_->Move(-10000, -10000, 500, ctlCurInput_->Height());
  ctlCurInput_ = nullptr;
  bytRegion = InputRegion::GridNoInput;
}

// The cell takes the input's text, and a list column's ID column the chosen entry. What a new value
// brings to the rest of its line (item records, units, prices, the line's amounts) comes with the cell
// editing; until then no input opens over a cell, so nothing reaches this.
bool clsOrder::Button2Grid() {
  BillWindow& w = Window();
  if (!ctlCurInput_ || lngOldRow < 1 || lngOldRow >= w.GrdCol.Rows()) return false;
  const GridColumnDescriptor& column = GridColumn(static_cast<int>(lngOldCol));
  if (auto* list = dynamic_cast<host::ListText*>(ctlCurInput_); list && column.bytIDColumn > 0)
    WriteGrd(std::to_string(list->Id() > 0 ? list->Id() : 0), lngOldRow, column.bytIDColumn, true);
  WriteGrd(TextOfCtrInput(), lngOldRow, lngOldCol, true);
  return true;
}

}  // namespace brennick
