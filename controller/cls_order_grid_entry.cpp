// Entering a grid cell, and the open input's value written into its cell.
#include "boundary/module_public.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "host/controls.h"

namespace brennick {

// Opening an input over the entered cell comes with the cell editing; entering changes nothing yet.
void clsOrder::grdCol_EnterCell() {}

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
