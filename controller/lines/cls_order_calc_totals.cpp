// The totals under the grid, the bill's close box that follows the lines' close marks, and the
// calculated (interest) discount of sale orders.
#include <algorithm>
#include <cmath>

#include "boundary/module_public.h"
#include "boundary/service_ref.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "host/public_forms.h"
#include "platform/db/db.h"
#include "platform/text/number.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

namespace {
// Up to twenty optional decimal places, so a figure shows only the digits it has; used for the
// last amount totals and for every quantity total.
constexpr const char* kFreeDecimals = "0.####################";

// A total label is written only where a label exists at that column's index; a column without one
// is skipped silently.
void setTotal(BillForm& w, int col, const std::string& text) {
  if (w.lblTotal.Exists(col)) MP::SetLabelValue(&w.lblTotal(col), text);
}
}  // namespace

namespace {
// The order sets the format in WriteTotal: the first five sums use strCurDec, the next five
// strLocalCurDec_, and the last two free decimals.
constexpr std::array<int, 12> kTotalColumns{23, 25, 31, 37, 38, 24, 26, 32, 39, 40, 44, 43};
// Summed only on lines whose unit text is not blank.
constexpr std::array<int, 4> kQuantityColumns{BillGrid::colQuantity, BillGrid::colAuxQuantity, BillGrid::colStrReserve1,
                                              BillGrid::colStrReserve2};
}  // namespace

// A cell's value as strGrdCell gives it (the sign of a number cell is its colour), read without making the
// cell current.
double clsOrder::CellValue(long row, long col, bool number) {
  // A column beyond the grid reads as 0; a zero or non-number value comes back unsigned; a red
  // cell negates, so "5" shown red gives -5.
  const ui::FlexGrid& grid = Window().GrdCol;
  if (col >= grid.Cols()) return 0;
  const double value = MP::StrToDbl(grid.TextMatrix(row, col));
  if (!number || value == 0) return value;
  return grid.EffectiveForeColor(row, col) == kRed ? -value : value;
}

namespace {
constexpr long long kBillionth = 1000000000;
__int128 exact(double value) {
  if (!std::isfinite(value)) return 0;
  double whole = 0;
  const double part = std::modf(value, &whole);
  return static_cast<__int128>(static_cast<long long>(whole)) * kBillionth +
         static_cast<__int128>(std::llround(part * static_cast<double>(kBillionth)));
}
// Integer division and remainder both truncate toward zero, so both parts keep the sign:
// -2500000000 gives -2 + -0.5.
double inexact(__int128 value) {
  return static_cast<double>(static_cast<long long>(value / kBillionth)) +
         static_cast<double>(static_cast<long long>(value % kBillionth)) / static_cast<double>(kBillionth);
}
}  // namespace

// One row's share of the totals; its quantities are read only when the unit is not blank,
// otherwise they keep RowTotals' defaults.
clsOrder::RowTotals clsOrder::ReadRowTotals(long r) {
  ui::FlexGrid& grid = Window().GrdCol;
  RowTotals t;
  for (std::size_t k = 0; k < kTotalColumns.size(); ++k)
    t.amounts[k] = exact(CellValue(r, kTotalColumns[k], IsNumberColumn(kTotalColumns[k])));
  t.unit = hostsvc::Trim(grid.TextMatrix(r, BillGrid::colUnit));
  if (!t.unit.empty())
    for (std::size_t k = 0; k < kQuantityColumns.size(); ++k)
      t.quantities[k] = exact(CellValue(r, kQuantityColumns[k], IsNumberColumn(kQuantityColumns[k])));
  t.filled = blnNotNullRow(r);
  t.closed = !hostsvc::Trim(grid.TextMatrix(r, BillGrid::colClosed)).empty();
  return t;
}

// A sign of -1 takes a row's figures back out; unitLines_ counts lines per unit text and drops a
// unit when its count reaches zero, so its size is the number of units in use.
void clsOrder::AddRowTotals(const RowTotals& t, int sign) {
  for (std::size_t k = 0; k < amountSums_.size(); ++k) amountSums_[k] += sign * t.amounts[k];
  for (std::size_t k = 0; k < quantitySums_.size(); ++k) quantitySums_[k] += sign * t.quantities[k];
  if (t.filled) (t.closed ? closedLines_ : openLines_) += sign;
  if (t.unit.empty()) return;
  auto it = std::find_if(unitLines_.begin(), unitLines_.end(), [&](const auto& u) { return u.first == t.unit; });
  if (it == unitLines_.end()) it = unitLines_.insert(unitLines_.end(), {t.unit, 0});
  it->second += sign;
  if (it->second == 0) unitLines_.erase(it);
}

void clsOrder::RefreshRowTotals() {
  ui::FlexGrid& grid = Window().GrdCol;
  const long rows = grid.Rows();
  // Nothing to do when no grid change is newer than the kept figures and there is one entry per
  // row.
  if (totalsKept_ && totalsStamp_ == grid.LastStamp() && rowTotals_.size() == static_cast<std::size_t>(rows)) return;
  std::vector<long> changed;
  // Only rows the grid reports as changed since the stamp are read again; otherwise every sum is
  // rebuilt from row 1, which skips the header row.
  const bool partial = totalsKept_ && rowTotals_.size() <= static_cast<std::size_t>(rows) &&
                       grid.RowsChangedSince(totalsStamp_, changed);
  if (!partial) {
    rowTotals_.assign(static_cast<std::size_t>(std::max(rows, 0L)), RowTotals{});
    amountSums_ = {};
    quantitySums_ = {};
    openLines_ = closedLines_ = 0;
    unitLines_.clear();
    changed.clear();
    for (long r = 1; r < rows; ++r) changed.push_back(r);
  } else {
    // Rows added at the end start empty and count for nothing until they are read.
    rowTotals_.resize(static_cast<std::size_t>(rows));
  }
  for (long r : changed) {
    if (r < 1 || r >= rows) continue;
    RowTotals& kept = rowTotals_[static_cast<std::size_t>(r)];
    // The row's old share comes out before the new one goes in, so the sums stay equal to the kept
    // rows.
    AddRowTotals(kept, -1);
    kept = ReadRowTotals(r);
    AddRowTotals(kept, 1);
  }
  totalsStamp_ = grid.LastStamp();
  totalsKept_ = true;
}

// Keeps the figures in step with one inserted row only when exactly one row was added; in any
// other case this does nothing and RefreshRowTotals reconciles later.
void clsOrder::RowTotalsFollowInsert(long row, bool fresh) {
  ui::FlexGrid& grid = Window().GrdCol;
  const auto at = static_cast<std::size_t>(row);
  if (!fresh || !totalsKept_ || row < 1 || rowTotals_.size() + 1 != static_cast<std::size_t>(grid.Rows()) ||
      at > rowTotals_.size())
    return;
  RowTotals added = ReadRowTotals(row);
  AddRowTotals(added, 1);
  rowTotals_.insert(at, std::move(added));
  // Moving the stamp to the grid's latest keeps the next refresh from reading the insert again.
  totalsStamp_ = grid.LastStamp();
}

void clsOrder::RowTotalsFollowRemove(long row, std::uint64_t before) {
  ui::FlexGrid& grid = Window().GrdCol;
  const auto at = static_cast<std::size_t>(row);
  // Kept figures that were not up to the grid as the line went are read again whole at the next totals
  // (removing a row tells every reader of the grid to look again).
  if (!totalsKept_ || totalsStamp_ != before || row < 1 ||
      rowTotals_.size() != static_cast<std::size_t>(grid.Rows()) + 1)
    return;
  // The row's share leaves the sums before its entry is erased, or it would stay in them.
  AddRowTotals(rowTotals_[at], -1);
  rowTotals_.erase(at);
  totalsStamp_ = grid.LastStamp();
}

void clsOrder::WriteTotal() {
  BillForm& w = Window();
  RefreshRowTotals();
  for (std::size_t k = 0; k < amountSums_.size(); ++k) {
    const std::string& format = k < 5 ? strCurDec : k < 10 ? strLocalCurDec_ : std::string(kFreeDecimals);
    setTotal(w, kTotalColumns[k], txt::Format(inexact(amountSums_[k]), format));
  }
  // Print box 2 follows the close marks: any open line clears it, and only closed filled lines set
  // it; with no filled lines it is left alone.
  if (w.chkPrint.Exists(2) && (openLines_ > 0 || closedLines_ > 0)) {
    const int wanted = openLines_ > 0 ? 0 : 1;
    ui::CheckBox& box = w.chkPrint(2);
    if (box.Value() != wanted) {
      // blnChangeEvent is held false while the box is set and restored when this scope ends.
      RestoreOnExit quiet(blnChangeEvent, false);
      box.Value(wanted);
    }
  }
  WriteQuantityTotal();
}

void clsOrder::WriteQuantityTotal() {
  BillForm& w = Window();
  // Quantity totals are written only when blnTotalQuantities_ is set.
  if (!blnTotalQuantities_) return;
  try {
    ui::FlexGrid& grid = w.GrdCol;
    RefreshRowTotals();
    std::array<Exact, 4> sums = quantitySums_;
    if (unitLines_.size() > 1) {
      // Lines of more than one unit: no quantity total, and the others only over the lines before the
      // first line of another unit.
      sums = {};
      std::string unit;
      for (long r = 1; r < grid.Rows(); ++r) {
        const RowTotals& t = rowTotals_[static_cast<std::size_t>(r)];
        if (t.unit.empty()) continue;
        if (unit.empty()) {
          unit = t.unit;
        } else if (t.unit != unit) {
          // Units A, A, B: the other sums cover the two A lines, and the quantity total is zero,
          // so its label is blank.
          sums[0] = 0;
          break;
        }
        for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += t.quantities[k];
      }
    }
    for (std::size_t k = 0; k < kQuantityColumns.size(); ++k) {
      std::string text;
      // A zero sum leaves the label empty.
      if (sums[k] != 0) {
        text = txt::Format(inexact(sums[k]), kFreeDecimals);
        // A bare trailing point is dropped, so "12." becomes "12".
        if (!text.empty() && text.back() == '.') text.pop_back();
      }
      setTotal(w, kQuantityColumns[k], text);
    }
  } catch (const std::exception&) {
    // On any failure every quantity label is blanked, each in its own try so one bad label does
    // not stop the rest.
    for (int col : kQuantityColumns) {
      try {
        setTotal(w, col, "");
      } catch (const std::exception&) {
      }
    }
  }
}

Long clsOrder::GetCurrencyDec() {
  auto rs = hostsvc::Connection().OpenResultset("SELECT bytCurrencyDec FROM currencys WHERE lngCurrencyID = ?1",
                                                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {getFieldID(9)});
  Long digits = 0;
  // No row or a null value gives 0 digits.
  if (!rs->IsEOF() && !(*rs)[0].isNull()) digits = static_cast<Long>((*rs)[0].toLong());
  rs->Close();
  return digits;
}

// ---- The calculated discount --------------------------------------------------------------------------------

bool clsOrder::blnCustomerIsPay(Long& lngPartnerID) {
  // A purchase returns false at once and leaves customerIsPay_ unchanged.
  if (IsPurchase()) return false;
  BillForm& w = Window();
  // A zero ID is taken from the head label's tag and passed back through the reference.
  if (lngPartnerID == 0) lngPartnerID = MP::StrToLng(w.lblHead(0).Tag());
  customerIsPay_ = false;
  const bool voided = w.ShowsVoid();
  if (!voided && lngPartnerID != 0) {
    std::vector<host::Byte> options(5, 0);
    MP::GetOptionArray(options, 13);
    bool applies = false;
    // The customer's flag is looked up only if any of the first five bytes of option array 13
    // equals 2.
    for (std::size_t k = 0; k < 5 && k < options.size(); ++k) applies = applies || options[k] == 2;
    if (applies) {
      host::CustomerInfoRecord info;
      MP::GetCustomerInfo(lngPartnerID, info);
      customerIsPay_ = info.blnIsPay;
    }
  }
  // Button 8 is enabled exactly when the customer flag was found set.
  if (w.cmdButton.Exists(8)) cmdButtonEnabled(8, customerIsPay_);
  return customerIsPay_;
}

bool clsOrder::GetDiscPrice(bool& blnByMouse) {
  ctlCurInput_ = nullptr;
  // Reads the item of the last row, or of row 0 when lngOldRow is negative; bit 2 of the item's
  // discount kind must be set.
  const bool calculatedDiscount = (RowItemInfo(std::max<Long>(lngOldRow, 0)).bytDiscountKind & 2) != 0;
  if (!calculatedDiscount || !customerIsPay_) return false;
  ui::Form* form = form_;
  const bool confirmed = hostsvc::MainWindow().frmCalcDiscDetailShowMe(form, colDiscountRows_, blnByMouse);
  // A cancelled dialog still returns true, since this path handled the entry.
  if (!confirmed) return true;
  WriteTotal();
  if (!blnByMouse) {
    BillForm& w = Window();
    // From the keyboard, the open input is set back to the cell's current text.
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
