// One grid row copied and pasted through the controller's row copy buffer.
#include <algorithm>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/shared.h"
#include "host/controls.h"
#include "platform/text/date.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

void clsOrder::CopyARow() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  if (bytRegion == InputRegion::GridCell && ctlCurInput_) {
    SaveInput2Form(false);
    ReSetFocus();
  }
  const long row = LineActedOn();
  if (row == 0) return;
  strRowCopy_.assign(static_cast<std::size_t>(grid.Cols()), std::string());
  for (long c = 1; c < grid.Cols(); ++c) strRowCopy_[static_cast<std::size_t>(c)] = strGrdCell(row, c, true);
  rowCopyCurrencyID_ = getFieldID(9);
  rowCopyRate_ = EffectiveRate();
  blnPasteRec = true;
}

void clsOrder::PasteARow() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  // Nothing copied yet: pasting the empty buffer would wipe the line.
  if (!blnPasteRec) return;
  const long row = LineActedOn();
  if (row == 0 || !TakesEverything()) return;
  try {
    // A line a stock document executed keeps its item, as it does when the item is typed over.
    if (rowIsDone(row)) {
      ShowMsgOther(w.hWnd(), std::string("该条") + w.Policy().billCaption + "的分录已经执行，不能粘贴！", kWarnOk,
                   "粘贴分录");
      return;
    }
    const long cols = std::min<long>(grid.Cols(), static_cast<long>(strRowCopy_.size()));
    auto copied = [this](long c) { return strRowCopy_[static_cast<std::size_t>(c)]; };
    // The unit's decimals first: the quantity columns are formatted by them.
    if (G::colUnitDigits < cols) WriteGrd(copied(G::colUnitDigits), row, G::colUnitDigits, true);
    for (long c = 1; c < cols; ++c)
      if (!keptOnPaste(c)) WriteGrd(copied(c), row, c, true);
    for (int c : G::sourceLinks) WriteGrd("", row, c, true);
    // The row's record is the pasted item's before anything reads it: the line is worked out with the
    // tax kind of its own item, not of the one it replaced. The other lines changed nothing.
    setRowItemproperty(row);
    // The copied line may come from another partner's bill: its code is what this bill's partner calls the item.
    SetRowPartnerItemCode(row);
    // The copied amounts are money of the bill the row came from: in another currency, or at another
    // rate, they would sit beside this bill's prices and local money unchanged. The line is worked out
    // here from its price, as typing that price works it out: from the price the copied amounts came
    // from where one of the two gives them back (a line typed by its price without tax keeps the amount
    // it showed), else from the price this window is typed by.
    if (getFieldID(9) != rowCopyCurrencyID_ || EffectiveRate() != rowCopyRate_) {
      const int own = w.Policy().load.priceColumn;
      const int other = own == G::colPrice ? G::colPriceTax : G::colPrice;
      const auto asCopied = [&] {
        return strGrdCell(row, G::colCurrAmount, true) == copied(G::colCurrAmount) &&
               strGrdCell(row, G::colCurrTax, true) == copied(G::colCurrTax);
      };
      Calculate(row, own);
      if (!asCopied()) {
        Calculate(row, other);
        if (!asCopied()) Calculate(row, own);
      }
    }
    if (ctlCurInput_) {
      const long oldCol = lngOldCol;
      const std::string text = strGrdCell(lngOldRow, oldCol, true);
      if (dynamic_cast<host::ListText*>(ctlCurInput_)) {
        const int idCol = GridColumn(static_cast<int>(oldCol)).bytIDColumn;
        const Long id = ModulePublic::StrToLng(strGrdCell(lngOldRow, idCol, true));
        host::ListText& list = w.refInput(oldCol == G::colItem ? 2 : 0);
        if (list.Id() != id) list.SeekId(id);
      } else if (GridColumn(static_cast<int>(oldCol)).lngKind == FieldKind::Date) {
        const auto date = txt::TryParseDate(text);
        ctlCurInput_->Text(date ? txt::Format(*date, "yyyy-mm-dd") : text);
      } else {
        ctlCurInput_->Text(text);
      }
    }
    if (!IsPurchase()) ModulePublic::AddDiscountRow(colDiscountRows_, row);
    blnIsChanged = true;
  } catch (...) {
    // A paste that fails part way leaves what it wrote; nothing is reported.
  }
}

}  // namespace brennick
