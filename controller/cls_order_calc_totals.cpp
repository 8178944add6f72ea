// The totals under the grid, the bill's close box that follows the lines' close marks, and the
// calculated (interest) discount of sale orders.
#include <cmath>

#include "boundary/module_public.h"
#include "boundary/service_ref.h"
#include "controller/bill_grid.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "controller/guards.h"
#include "controller/host_access.h"
#include "host/business_rules.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "host/public_forms.h"
#include "platform/db/db.h"
#include "platform/text/number.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

namespace {
// Up to twenty optional decimals. A whole number can come back with a trailing point, which
// WriteQuantityTotal strips.
constexpr const char* kFreeDecimals = "0.####################";

// Writes only to a label that is loaded; LoadTotalLabels loads indexes 1 to Cols.
void setTotal(BillWindow& w, int col, const std::string& text) {
  if (w.lblTotal.Exists(col)) MP::SetLabelValue(&w.lblTotal(col), text);
}
}  // namespace

// Row 0 is the header. The close box (chkPrint 2) is checked only when every non-empty line
// carries a close mark, and one open line unchecks it. With no non-empty lines it is left alone.
// The change is made with blnChangeEvent held false for the guard's scope.
void clsOrder::WriteTotal() {
  BillWindow& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  for (int col : {23, 25, 31, 37, 38}) setTotal(w, col, txt::Format(dblTotalOfCol(static_cast<host::Integer>(col)), strCurDec));
  for (int col : {24, 26, 32, 39, 40})
    setTotal(w, col, txt::Format(dblTotalOfCol(static_cast<host::Integer>(col)), strLocalCurDec_));
  for (int col : {44, 43}) setTotal(w, col, txt::Format(dblTotalOfCol(static_cast<host::Integer>(col)), kFreeDecimals));

  bool anyOpen = false, anyClosed = false;
  for (long r = 1; r < grid.Rows(); ++r) {
    if (!blnNotNullRow(r)) continue;
    if (hostsvc::Trim(grid.TextMatrix(r, BillGrid::colClosed)).empty())
      anyOpen = true;
    else
      anyClosed = true;
  }
  if (w.chkPrint.Exists(2) && (anyOpen || anyClosed)) {
    const int wanted = anyOpen ? 0 : 1;
    ui::CheckBox& box = w.chkPrint(2);
    if (box.Value() != wanted) {
      FlagGuard quiet(blnChangeEvent, false);
      box.Value(wanted);
    }
  }
  WriteQuantityTotal();
}

// Sums four columns over the rows that have a unit, skipping rows with an empty unit. At the first
// row whose unit differs, the loop stops and only the quantity sum is zeroed. For example, units
// kg, kg, box leave the quantity label empty, while the other three keep what the two kg rows
// added.
void clsOrder::WriteQuantityTotal() {
  BillWindow& w = Window();
  constexpr std::array<int, 4> cols{BillGrid::colQuantity, BillGrid::colAuxQuantity, BillGrid::colStrReserve1,
                                    BillGrid::colStrReserve2};
  if (!blnTotalQuantities_) return;
  try {
    ui::FlexGrid& grid = w.GrdCol;
    std::array<double, 4> sums{};
    std::string unit;
    bool mixed = false;
    for (long r = 1; r < grid.Rows() && !mixed; ++r) {
      const std::string rowUnit = hostsvc::Trim(grid.TextMatrix(r, BillGrid::colUnit));
      if (rowUnit.empty()) continue;
      if (unit.empty()) {
        unit = rowUnit;
      } else if (rowUnit != unit) {
        sums[0] = 0;
        mixed = true;
        break;
      }
      for (std::size_t k = 0; k < cols.size(); ++k) sums[k] += MP::StrToDbl(strGrdCell(r, cols[k], true));
    }
    for (std::size_t k = 0; k < cols.size(); ++k) {
      std::string text;
      // A zero sum shows as an empty label.
      if (sums[k] != 0) {
        text = txt::Format(sums[k], kFreeDecimals);
        if (!text.empty() && text.back() == '.') text.pop_back();
      }
      setTotal(w, cols[k], text);
    }
  } catch (const std::exception&) {
    // Each label is blanked in its own try, so one failing label does not stop the others.
    for (int col : cols) {
      try {
        setTotal(w, col, "");
      } catch (const std::exception&) {
      }
    }
  }
}

// The decimals of the currency in head field 9; 0 when no row is found or the value is null.
Long clsOrder::GetCurrencyDec() {
  auto rs = hostsvc::Connection().OpenResultset("SELECT bytCurrencyDec FROM currencys WHERE lngCurrencyID = ?1",
                                                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {getFieldID(9)});
  Long digits = 0;
  if (!rs->IsEOF() && !(*rs)[0].isNull()) digits = static_cast<Long>((*rs)[0].toLong());
  rs->Close();
  return digits;
}

// ---- The calculated discount --------------------------------------------------------------------------------

bool clsOrder::blnCustomerIsPay(Long& lngPartnerID) {
  // A zero partner is read from head label 0's tag and written back through the reference. A
  // checked void box or a zero partner gives false. Otherwise it applies when any of the first
  // five entries of option array 13 equals 2. Button 8 is enabled to match the result.
  if (!IsSaleWindow()) return false;
  BillWindow& w = Window();
  if (lngPartnerID == 0) lngPartnerID = MP::StrToLng(w.lblHead(0).Tag());
  customerIsPay_ = false;
  const bool voided = w.chkPrint.Exists(1) && w.chkPrint(1).Value() == 1;
  if (!voided && lngPartnerID != 0) {
    std::vector<host::Byte> options(5, 0);
    MP::GetOptionArray(options, 13);
    bool applies = false;
    for (std::size_t k = 0; k < 5 && k < options.size(); ++k) applies = applies || options[k] == 2;
    if (applies) {
      host::CustomerInfoRecord info;
      MP::GetCustomerInfo(lngPartnerID, info);
      customerIsPay_ = info.blnIsPay;
    }
  }
  if (w.cmdButton.Exists(8)) cmdButtonEnabled(8, customerIsPay_);
  return customerIsPay_;
}

// Returns false when the line's discount kind lacks bit 2 or the customer does not pay, meaning
// the caller goes on. A cancelled dialog returns true without rewriting the totals. From the
// keyboard, the input text is refreshed from the cell.
bool clsOrder::GetDiscPrice(bool& blnByMouse) {
  ctlCurInput_ = nullptr;
  // A negative row is clamped to 0.
  const auto row = static_cast<std::size_t>(std::max<Long>(lngOldRow, 0));
  const bool calculatedDiscount = row < mItemInfo_.size() && (mItemInfo_[row].bytDiscountKind & 2) != 0;
  if (!calculatedDiscount || !customerIsPay_) return false;
  ui::Form* form = form_;
  const bool confirmed = hostsvc::MainWindow().frmCalcDiscDetailShowMe(form, colDiscountRows_, blnByMouse);
  if (!confirmed) return true;
  WriteTotal();
  if (!blnByMouse) {
    BillWindow& w = Window();
    w.curInput().Text(w.GrdCol.TextMatrix(lngOldRow, lngOldCol));
  }
  blnIsChanged = true;
  return true;
}

void clsOrder::ShowCalcDisc() {
  ui::Form* form = form_;
  detail::Service(MP::mgclsPublicForm, "mgclsPublicForm").ShowDiscountWorksheet(form, colDiscountRows_);
}

}  // namespace brennick
