// When a line is recalculated, what goes into the host's line calculator for the value that changed,
// and what comes back into which cell; the rescaling of every line after the bill's currency changed.
#include <cmath>
#include <functional>

#include "boundary/kept_answers.h"
#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/text/number.h"

namespace brennick {

using host::Byte;
using host::Integer;
using host::Long;
namespace MP = ModulePublic;

namespace {

// The grid's current cell is put back on every way out.
class CurrentCellKeeper {
 public:
  // Records the current row and column when constructed.
  explicit CurrentCellKeeper(ui::FlexGrid& grid) : grid_(grid), row_(grid.Row()), col_(grid.Col()) {}
  // Puts back each of row and column only when it is still in range and has changed. Errors are
  // swallowed so the destructor never throws.
  ~CurrentCellKeeper() {
    try {
      if (row_ < grid_.Rows() && grid_.Row() != row_) grid_.Row(row_);
      if (col_ < grid_.Cols() && grid_.Col() != col_) grid_.Col(col_);
    } catch (...) {
    }
  }
  // Not copyable, so exactly one object puts the cell back.
  CurrentCellKeeper(const CurrentCellKeeper&) = delete;
  CurrentCellKeeper& operator=(const CurrentCellKeeper&) = delete;

 private:
  ui::FlexGrid& grid_;
  long row_, col_;
};

// Numbers go to the grid writer as plain text; it applies the column's format.
std::string plainDigits(double value) { return txt::Format(value, "0.############"); }

// Rounds by formatting to the given number of decimals and parsing back; 2.3456 with 2 digits
// gives 2.35.
double roundTo(double value, long digits) { return MP::StrToDbl(txt::Format(value, MP::DecimalFormat(digits))); }

// Only the quantity column and columns 20–26 and 30–32 lead to a recalculation.
bool calculated(long col) { return col == BillGrid::colQuantity || (col >= 20 && col <= 26) || (col >= 30 && col <= 32); }

// Maps the edited column to the calculator's mode; any other column, quantity included, gives mode
// 1.
Integer modeOf(long col) {
  switch (col) {
    case BillGrid::colPrice: return 4;
    case BillGrid::colPriceTax: return 5;
    case BillGrid::colDiscountRate: return 3;
    case BillGrid::colCurrAmount: return 9;
    case BillGrid::colAmount: return 6;
    case BillGrid::colCurrAmountTax: return 10;
    case BillGrid::colAmountTax: return 7;
    case BillGrid::colTaxName: return 2;
    case BillGrid::colCurrTax: return 11;
    case BillGrid::colTax: return 8;
    default: return 1;
  }
}

// The company's constants a line's calculation reads, asked of the host once while answers are kept (a
// bill filled from receipt records asks them once for all its lines).
Long keptNumber(kept::Kind kind, Long key, const std::function<Long()>& ask) {
  return kept::Ask(kind, key, 0, [&](kept::Answer& out) { out.first = ask(); }).first;
}

}  // namespace

// Recomputes a row's prices, amounts and taxes from the column that changed. Rows outside
// 1..Rows-1, rows without an item and uncalculated columns are ignored. Work is done in prices per
// base unit, passes through the host calculator, then is written back.
void clsOrder::Calculate(Long lngRow, Long lngCol, bool blnFromWorksheet) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  if (lngRow < 1 || lngRow >= grid.Rows()) return;
  const Long item = MP::StrToLng(strGrdCell(lngRow, BillGrid::colItemID, true));
  if (item == 0 || !calculated(lngCol)) return;
  // The grid's current cell is put back however this method returns.
  CurrentCellKeeper keep(grid);

  const host::ItemInfoRecord& record = RowItemInfo(lngRow);
  const bool sale = !IsPurchase();
  const bool calculatedDiscountItem = sale && (record.bytDiscountKind & 2) != 0;
  const auto cell = [&](int col) { return grid.TextMatrix(lngRow, col); };
  const auto number = [&](int col) { return MP::StrToDbl(strGrdCell(lngRow, col, true)); };

  const double quantityInRow = number(BillGrid::colQuantity);
  // C asks for a discount pass. That happens when the row has a quantity, the item has a discount
  // kind, the change is to quantity or a price, and the call is not from the worksheet. d then
  // starts at 1, so the first pass is undiscounted.
  bool C = !blnFromWorksheet && quantityInRow != 0 && record.bytDiscountKind != 0 &&
           (lngCol == BillGrid::colQuantity || lngCol == BillGrid::colPrice || lngCol == BillGrid::colPriceTax);

  // Working values, prices per base unit.
  double f = MP::StrToDbl(cell(BillGrid::colUnitFactor));
  // A zero factor counts as 1, so the per-base-unit division below is defined.
  if (f == 0) f = 1;
  const Byte digits = static_cast<Byte>(MP::StrToLng(cell(BillGrid::colUnitDigits)));
  double q = MP::StrToDbl(MP::ConvertQuantity(strGrdCell(lngRow, BillGrid::colQuantity, true), f, digits, -1));
  const Long taxID = MP::StrToLng(cell(BillGrid::colTaxID));
  const double t = MP::GetTaxRate(taxID, host::ToVb(IsPurchase())) / 100.0;
  double d = MP::StrToDbl(cell(BillGrid::colDiscountRate)) / 100.0;
  // The rate cell is a percentage held as a fraction, and 0 means no discount. A cell of 95 gives
  // 0.95; an empty cell gives 1.
  if (d == 0) d = 1;
  const double d0 = d;
  const double r = EffectiveRate();
  // Prices are divided by the unit factor, so 120 per unit of factor 12 gives 10.
  double P = MP::StrToDbl(cell(BillGrid::colPrice)) / f;
  double PT = MP::StrToDbl(cell(BillGrid::colPriceTax)) / f;
  const double PT0 = PT;
  double A = number(BillGrid::colCurrAmount), AL = number(BillGrid::colAmount);
  double T = number(BillGrid::colCurrTax), TL = number(BillGrid::colTax);
  double AT = number(BillGrid::colCurrAmountTax), ATL = number(BillGrid::colAmountTax);
  // The tax-inclusive amount before recalculation, compared in the write-back.
  const double oldAT = AT;
  if (C) d = 1;

  const Long partner = MP::StrToLng(w.lblHead(0).Tag());
  const Long currency = getFieldID(9);
  const auto optionsRef = hostsvc::Options();
  auto& options = *optionsRef;
  const Long priceDigits = keptNumber(kept::Kind::PriceDecimals, 0, [] { return hostsvc::Base().PriceDecimals(); });
  const Long amountDigits = keptNumber(kept::Kind::AmountDecimals, 0, [] { return hostsvc::Base().AmountDecimals(); });
  const auto discountPriceDigits = [&] {
    return keptNumber(kept::Kind::DiscountPriceDecimals, 0, [&] { return options.DiscountPriceDecimals(); });
  };
  const std::string discountFormat = MP::DiscountFormat();
  const bool shareTax = record.bytCalcTax == 1;

  long col = lngCol;
  bool firstPass = true;
  for (;;) {
    // While the window is shown, editing an amount or tax column makes the quantity's sign follow
    // the entered value; a negative amount makes q negative.
    if (w.Visible() && ((col >= 23 && col <= 26) || col == 31 || col == 32)) {
      const double v = number(static_cast<int>(col));
      if (v < 0) q = -std::fabs(q);
      if (v > 0) q = std::fabs(q);
    }
    Integer mode = modeOf(col);
    // On the first pass of a quantity change, a quantity price is looked up.
    if (col == BillGrid::colQuantity && firstPass) {
      if (!sale) {
        host::QuantityPriceRecord info{};
        double price = PT;
        const Integer found = MP::GetQuantityPrice(lngReceiptTypeID_, partner, item, currency, quantityInRow,
                                                   MP::StrToDbl(cell(BillGrid::colUnitFactor)), price, info);
        // The price list's discount, where 0 means none.
        const double listD = info.dblDiscountRate == 0 ? 1 : info.dblDiscountRate / 100.0;
        // When a price was found, it replaces PT and rewrites the discount cell. Mode 5 applies if
        // the tax price changed, otherwise 3 or 1 depending on whether the discount differs. C is
        // cleared, so no discount pass follows.
        if (found != 0 && price != 0) {
          PT = price / f;
          grid.TextMatrix(lngRow, BillGrid::colDiscountRate, txt::Format(info.dblDiscountRate, discountFormat));
          mode = PT != PT0 ? 5 : (d0 == listD ? 1 : 3);
          d = listD;
          C = false;
        } else if (found != 0) {
          if (d0 != listD && !C) {
            d = listD;
            grid.TextMatrix(lngRow, BillGrid::colDiscountRate, txt::Format(info.dblDiscountRate, discountFormat));
            mode = 3;
          } else {
            mode = 1;
          }
        } else {
          // With no entry found, the row keeps its own tax price.
          PT = PT0;
          mode = 1;
        }
      } else {
        Long itemID = item;
        // Unless blnPriceBaseIs5 holds for the item, the host's sale quantity price for the base
        // quantity goes into the tax price cell when it is not empty. Mode 5 follows either way.
        if (!blnPriceBaseIs5(itemID)) {
          double rawFactor = MP::StrToDbl(cell(BillGrid::colUnitFactor));
          const double base = MP::StrToDbl(
              MP::ConvertQuantity(strGrdCell(lngRow, BillGrid::colQuantity, true), rawFactor, digits, -1));
          Integer kind = 1;
          std::string priceText;
          hostsvc::Business().GetSaleQuantityPrice(12, partner, item, MP::StrToLng(cell(BillGrid::colUnitID)), base, 0,
                                                   kind, priceText, false, r);
          if (!hostsvc::Trim(priceText).empty()) {
            grid.TextMatrix(lngRow, BillGrid::colPriceTax, priceText);
            PT = MP::StrToDbl(priceText) / f;
          }
        }
        mode = 5;
      }
    }
    firstPass = false;
    // The calculator derives every working value from the mode, and the price columns' widths are
    // passed along.
    MP::CalcRowAmounts(mode, shareTax, static_cast<Long>(grid.ColWidth(BillGrid::colPrice)),
                       static_cast<Long>(grid.ColWidth(BillGrid::colPriceTax)), intCurDecS, r, q, t, d, P, PT, AL, ATL,
                       TL, A, AT, T, f);
    // Without a discount pass, one pass is the whole calculation.
    if (!C) break;

    Long self = 0;
    // For a calculated-discount item when blnCustomerIsPay holds, a list price (standard sale
    // price in the bill's unit) that differs from the current tax price adds a discount row. The
    // loop then reruns from the tax price column; since col is then colPriceTax, this branch is
    // not taken twice.
    if (calculatedDiscountItem && blnCustomerIsPay(self)) {
      const double listPrice = roundTo(ItemPriceInBill(record.dblStandardSalePrice, f), priceDigits);
      const double nowPrice = roundTo(PT * f, priceDigits);
      if (col != BillGrid::colPriceTax && listPrice != nowPrice) {
        MP::AddDiscountRow(colDiscountRows_, lngRow);
        col = BillGrid::colPriceTax;
        continue;
      }
    }
    // A tax-inclusive amount that rounds to 0 keeps the row's discount; otherwise the discount is
    // 1 minus CalcDiscount's result.
    if (roundTo(ATL, amountDigits) == 0) {
      d = d0;
    } else {
      const double amount = MP::StrToDbl(txt::Format(ATL, strCurDec));
      d = 1 - MP::CalcDiscount(partner, item, w.lblField(3).Caption(), getFieldID(7), amount, q, lngReceiptTypeID_,
                               0, 31);
    }
    long next = BillGrid::colDiscountRate;
    // When customerIsPay_ is set for such an item, the discount is folded into PT, d becomes 1,
    // and the loop reruns from the tax price.
    if (calculatedDiscountItem && customerIsPay_) {
      PT *= d;
      d = 1;
      next = BillGrid::colPriceTax;
    }
    grid.TextMatrix(lngRow, BillGrid::colDiscountRate, txt::Format(d * 100, discountFormat));
    // The loop stops once d is 1 with the discount column next. Otherwise it reruns from the next
    // column with C cleared.
    if (next == BillGrid::colDiscountRate && d == 1) break;
    C = false;
    col = next;
  }
  // A discount of nothing would divide the undiscounted amounts by zero; the calculator was given it
  // as it stood, the write-back counts it as no discount.
  if (d == 0) d = 1;

  // Write-back.
  if (w.Visible()) {
    // While the window is shown, negative prices are written as 0.
    if (PT < 0) PT = 0;
    if (P < 0) P = 0;
  }
  WriteGrd(plainDigits(A), lngRow, BillGrid::colCurrAmount, false);
  WriteGrd(plainDigits(AL), lngRow, BillGrid::colAmount, false);
  // With no quantity, both prices come straight from the working values.
  if (q == 0) {
    WriteGrd(plainDigits(P * f), lngRow, BillGrid::colPrice, false);
    WriteGrd(plainDigits(PT * f), lngRow, BillGrid::colPriceTax, false);
  } else {
    // The discounted prices, rounded to the discount price digits only when the option is set and
    // a discount applies.
    double dp = MP::StrToDbl(cell(BillGrid::colPrice)) * d;
    double dpt = MP::StrToDbl(cell(BillGrid::colPriceTax)) * d;
    if (d != 1 && keptNumber(kept::Kind::RoundDiscountPrice, 0, [&] { return options.RoundDiscountPrice() ? 1 : 0; }) != 0) {
      dp = roundTo(dp, discountPriceDigits());
      dpt = roundTo(dpt, discountPriceDigits());
    }
    // Each price cell is rewritten only when its discounted price times the row's quantity no
    // longer matches the amount at currency decimals.
    if (txt::Format(number(BillGrid::colCurrAmount), strCurDec) != txt::Format(dp * quantityInRow, strCurDec))
      WriteGrd(plainDigits(P * f), lngRow, BillGrid::colPrice, false);
    if (txt::Format(oldAT, strCurDec) != txt::Format(dpt * quantityInRow, strPriceDec_))
      WriteGrd(plainDigits(PT * f), lngRow, BillGrid::colPriceTax, false);
  }
  const std::string discPriceFormat = MP::DecimalFormat(discountPriceDigits());
  // Fills a discounted price column: empty for a zero price, a copy when there is no discount,
  // otherwise price times d.
  const auto discounted = [&](int from, int to) {
    const double price = MP::StrToDbl(cell(from));
    if (price == 0)
      grid.TextMatrix(lngRow, to, "");
    else if (d == 1)
      grid.TextMatrix(lngRow, to, cell(from));
    else
      grid.TextMatrix(lngRow, to, txt::Format(price * d, discPriceFormat));
  };
  discounted(BillGrid::colPrice, BillGrid::colDiscPrice);
  discounted(BillGrid::colPriceTax, BillGrid::colDiscPriceTax);
  // Tax is the difference of the rounded amounts, so amount plus tax equals the shown
  // tax-inclusive amount. For example, AT 113.004 and A 100.001 at 2 digits give 13.00.
  if (t != 0) {
    WriteGrd(plainDigits(AT), lngRow, BillGrid::colCurrAmountTax, false);
    WriteGrd(plainDigits(ATL), lngRow, BillGrid::colAmountTax, false);
    const double currTax = MP::StrToDbl(txt::Format(AT, strCurDec)) - MP::StrToDbl(txt::Format(A, strCurDec));
    WriteGrd(plainDigits(currTax), lngRow, BillGrid::colCurrTax, false);
    WriteGrd(plainDigits(roundTo(ATL, amountDigits) - roundTo(AL, amountDigits)), lngRow, BillGrid::colTax, false);
  } else {
    WriteGrd(plainDigits(A), lngRow, BillGrid::colCurrAmountTax, false);
    WriteGrd(plainDigits(AL), lngRow, BillGrid::colAmountTax, false);
    WriteGrd("0", lngRow, BillGrid::colCurrTax, false);
    WriteGrd("0", lngRow, BillGrid::colTax, false);
  }
  // Currency decimals are kept per the currency ID of head field 9.
  const std::string currencyFormat =
      MP::DecimalFormat(keptNumber(kept::Kind::CurrencyDigits, getFieldID(9), [&] { return GetCurrencyDec(); }));
  const std::string amountFormat = MP::DecimalFormat(amountDigits);
  // Undiscounted amounts are the amounts divided by d; A 90 with d 0.9 gives 100.
  WriteGrd(txt::Format(A / d, currencyFormat), lngRow, BillGrid::colUndiscountedCurrAmount, false);
  WriteGrd(txt::Format(AT / d, currencyFormat), lngRow, BillGrid::colUndiscountedCurrAmountTax, false);
  WriteGrd(txt::Format(AL / d, amountFormat), lngRow, BillGrid::colUndiscountedAmount, false);
  WriteGrd(txt::Format(ATL / d, amountFormat), lngRow, BillGrid::colUndiscountedAmountTax, false);
}

// When the unit factor changes from fo to fn, both prices are scaled by fn/fo before the quantity
// is recalculated. Factor 1 to 12 turns price 10 into 120; a zero or unchanged factor skips the
// scaling.
void clsOrder::RecalcInUnit(Long lngRow, double fo, double fn) {
  if (fo != 0 && fn != 0 && fo != fn) {
    for (int col : {BillGrid::colPrice, BillGrid::colPriceTax})
      WriteGrd(plain(MP::StrToDbl(strGrdCell(lngRow, col, true)) * fn / fo), lngRow, col, true);
  }
  Calculate(lngRow, BillGrid::colQuantity);
}

// After the rate changes, every row's prices are multiplied by old rate over new rate. Price 70 at
// rate 1 becomes 10 at rate 7. An unchanged rate returns at once.
void clsOrder::RescaleForRate(double dblOldRate) {
  ui::FlexGrid& grid = Window().GrdCol;
  const double r = EffectiveRate();
  if (r == dblOldRate) return;
  // Row 0 is skipped.
  for (long row = 1; row < grid.Rows(); ++row) {
    for (int col : {BillGrid::colPrice, BillGrid::colPriceTax}) {
      const double price = MP::StrToDbl(strGrdCell(row, col, true)) * dblOldRate / r;
      WriteGrd(txt::Format(price, strPriceDec_), row, col, true);
    }
    // A row without a quantity scales its tax-inclusive amount and recalculates from it. Other
    // rows recalculate from the discount column over the scaled prices.
    if (MP::StrToDbl(strGrdCell(row, BillGrid::colQuantity, true)) == 0) {
      const double amount = MP::StrToDbl(strGrdCell(row, BillGrid::colCurrAmountTax, true)) * dblOldRate / r;
      WriteGrd(txt::Format(amount, strPriceDec_), row, BillGrid::colCurrAmountTax, true);
      Calculate(row, BillGrid::colCurrAmountTax);
    } else {
      Calculate(row, BillGrid::colDiscountRate);
    }
  }
  // Totals are written once, after every row.
  WriteTotal();
}

}  // namespace brennick
