// The open input's value written into its grid cell, and what follows from it in the line: refusals of
// impossible values, warnings about stock and price limits, quantities between units, prices kept per
// base unit when the unit changes, the auxiliary quantity, list entries linked by ID, the line's amounts
// and the totals. The item column is the item pick (cls_order_item_pick.cpp).
#include <cmath>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/number.h"

namespace brennick {

using host::Byte;
using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

namespace {

constexpr Long kExclamationBox = 48;

}  // namespace

bool clsOrder::RefuseBadNumber(const std::string& text) {
  const std::string t = withoutCommas(text);
  if (t.empty()) return false;
  const bool finite = txt::IsNumeric(t) && std::isfinite(MP::StrToDbl(t));
  if (finite) return false;
  ShowMsgOther(static_cast<Long>(Window().hWnd()), "“" + t + "”不是有效的数值，请重新输入！", kWarn, "输入错误");
  return true;
}

bool clsOrder::Button2Grid(Long lngRowno, Long lngColNo) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const long row = lngRowno, col = lngColNo;
  if (!ctlCurInput_ || row < 1 || row >= grid.Rows() || col < 0 || col >= GridColumnCount()) return true;
  host::HostControl& input = *ctlCurInput_;
  const bool sale = !IsPurchase();
  const auto hwnd = static_cast<Long>(w.hWnd());
  const host::ItemInfoRecord rec = RowItemInfo(row);
  const GridColumnDescriptor column = GridColumn(static_cast<int>(col));
  auto* list = dynamic_cast<host::ListText*>(&input);
  const auto cellNumber = [&](int c) { return MP::StrToDbl(strGrdCell(row, c, true)); };

  // 1 to 3: what the cell takes at all, and the line's tax figures.
  if (sale && (col == G::colPrice || col == G::colPriceTax) && (rec.bytDiscountKind & 2) != 0) {
    Long partner = MP::StrToLng(w.lblHead(0).Tag());
    if (blnCustomerIsPay(partner)) return true;
  }
  if (input.Left() < 0) return true;
  const Long taxID = MP::StrToLng(strGrdCell(row, G::colTaxID, true));
  const double T = TaxFactor(taxID, rec.bytCalcTax);
  const double rate = EffectiveRate();

  // 4 to 6: an unchanged tax, the purchase line's source, the item.
  if (col == G::colTaxName && list && list->Id() == taxID) return true;
  if (!sale && column.lngKind == FieldKind::SourceLines) {
    auto* receipts = dynamic_cast<host::ReceiptList*>(&input);
    if (!receipts || hostsvc::Trim(input.Text()).empty() || receipts->SubId() <= 0) {
      WriteGrd("", row, col, true);
      WriteGrd("0", row, G::colSourceDetailID, true);
      ModiRateReadOnly();
      return true;
    }
    SaveSelectReceipts(receipts->SubId(), row, false);
    return true;
  }
  if (col == G::colItem) {
    if (mItemInfo_.size() <= static_cast<std::size_t>(row)) mItemInfo_.resize(static_cast<std::size_t>(row) + 1);
    if (list && list->Id() > 0) return PickItem(row, rate);
    // The item cleared: the line keeps only its stored ID; the tail writes what the input shows.
    for (long c = 1; c < grid.Cols(); ++c) grid.TextMatrix(row, c, "");
    mItemInfo_[static_cast<std::size_t>(row)] = host::ItemInfoRecord{};
  }

  std::string text = TextOfCtrInput();
  if (column.lngKind == FieldKind::Number && RefuseBadNumber(text)) return false;
  const double entered = MP::StrToDbl(text);
  double f = cellNumber(G::colUnitFactor);
  const auto d = static_cast<Byte>(MP::StrToLng(grid.TextMatrix(row, G::colUnitDigits)));
  const auto da = static_cast<Byte>(MP::StrToLng(grid.TextMatrix(row, G::colAuxDigits)));
  const auto Q = [&](double baseQuantity) { return MP::ConvertQuantity(plain(baseQuantity), f, d, 0); };
  const auto base = [&](double quantity) { return MP::StrToDbl(MP::ConvertQuantity(plain(quantity), f, d, -1)); };

  // 7 to 19: the column's own rules.
  if (sale && col == G::colBomType && !hostsvc::Trim(grid.TextMatrix(row, G::colBomType)).empty() &&
      input.Text() != grid.TextMatrix(row, G::colBomType)) {
    WriteGrd("", row, G::colBom, true);
    WriteGrd("0", row, G::colBomID, true);
  }
  if (sale && col == G::colBom) {
    WriteGrd(input.Text(), row, G::colBom, true);
    Long bomID = list ? std::max<Long>(list->Id(), 0) : 0;
    WriteGrd(std::to_string(bomID), row, G::colBomID, true);
    Long at = row;
    FillRowFromBom(at, bomID);
  }
  if (col == G::colPromiseDate) {
    const std::string billDate = hostsvc::Trim(w.lblField(3).Caption());
    const auto typed = txt::TryParseDate(hostsvc::Trim(text));
    if (typed && MP::StrToDate(billDate) > MP::StrToDate(txt::Format(*typed))) {
      input.Text(billDate);
      std::string shown = billDate;
      if (const auto bill = txt::TryParseDate(billDate)) shown = txt::Format(*bill, "yyyy年mm月dd日");
      ShowMsgOther(hwnd, "约定日期不能小于制单日" + shown + "！", kExclamationBox, "修改单据");
      grid.Row(lngOldRow);
      grid.Col(lngOldCol);
      grdCol_EnterCell();
      return false;
    }
  }
  if (col == G::colUnit && list && list->Id() > 0 && list->Id() != MP::StrToLng(strGrdCell(row, G::colUnitID, true)) &&
      MP::StrToLng(strGrdCell(row, G::colItemID, true)) > 0) {
    double fo = f;
    const auto dOld = d;
    const Long unit = list->Id();
    double fn = MP::GetUnitFactor(unit);
    WriteGrd(plain(fn), row, G::colUnitFactor, true);
    WriteGrd(std::to_string(unit), row, G::colUnitID, true);
    WriteGrd(TextOfCtrInput(), row, G::colUnit, true);
    CalcGroupFactor(row);
    const auto dNew = static_cast<Byte>(MP::GetUnitDigits(unit));
    WriteGrd(std::to_string(dNew), row, G::colUnitDigits, true);
    for (int c : {G::colQuantity, G::colDoneQuantity}) {
      const std::string inBase = MP::ConvertQuantity(strGrdCell(row, c, true), fo, dOld, -1);
      WriteGrd(MP::ConvertQuantity(inBase, fn, dNew, 0), row, c, true);
    }
    CalcGroupFactor(row);
    CalcAuxQuantity(row);
    if (fn != 0 && fo != 0) {
      WriteGrd(plain(cellNumber(G::colPrice) * fn / fo), row, G::colPrice, true);
      WriteGrd(plain(cellNumber(G::colPriceTax) * fn / fo), row, G::colPriceTax, true);
      Calculate(row, G::colQuantity);
    }
    return true;
  }
  if (col == G::colAuxUnit && list && list->Id() != lngOpenCellID_) {
    SetRowAuxUnit(row, std::max<Long>(list->Id(), 0));
    CalcGroupFactor(row);
    CalcAuxQuantity(row);
  }
  if (col == G::colGroupFactor) {
    double fa = static_cast<double>(MP::StrToLng(grid.TextMatrix(row, G::colAuxFactor)));
    WriteGrd(MP::GetAuxQuantityText(cellNumber(G::colQuantity), static_cast<double>(MP::StrToLng(grid.TextMatrix(row, G::colUnitFactor))),
                                    entered, fa, da),
             row, G::colAuxQuantity, true);
  }
  if ((col == G::colPrice || col == G::colPriceTax) && entered < 0) {
    ShowMsgOther(hwnd, "此单据中单价不能小于0！", kWarn, "修改单据");
    return false;
  }
  if (col == G::colQuantity) {
    blnIsChanged = true;
    WriteGrd(text, row, G::colQuantity, true);
    CalcAuxQuantity(row);
    Calculate(row, G::colQuantity);
  }
  if (col == G::colAuxQuantity) {
    double fa = MP::StrToDbl(grid.TextMatrix(row, G::colAuxFactor));
    const std::string normal = MP::ConvertQuantity(MP::ConvertQuantity(withoutCommas(text), fa, da, -1), fa, da, 0);
    text = normal;
    TextOfCtrInput(normal);
    WriteGrd(normal, row, G::colAuxQuantity, true);
    RecalcByAuxQuantity(row);
  }

  const std::string priceFormat = MP::DecimalFormat(hostsvc::Base().PriceDecimals());
  const auto limit = [&](double value) { return MP::StrToDbl(txt::Format(value, priceFormat)); };
  const auto warn = [&](const std::string& message) { ShowMsgOther(hwnd, message, kWarn, "警告信息"); };
  const auto shownLimit = [&](double value) { return txt::Format(value, priceFormat); };
  const double loadedBase = cellNumber(G::colLoadedBaseQuantity);
  if (col == G::colQuantity) {
    if (rec.blnCheckStock && f != 0) {
      const double increase = base(entered) - loadedBase;
      if (sale) {
        if (rec.dblStockQuantity < increase)
          warn("本次新增销售订货数量（" + Q(increase) + "）高于其库存量（" + Q(rec.dblStockQuantity) + "）！");
      } else {
        const double stock = rec.dblStockQuantity, onOrder = rec.dblPurchaseOnOrder;
        const auto tail = [&] { return "）减在订量（" + Q(onOrder) + "）减当前库存量（" + Q(stock) + "）！"; };
        if (rec.dblMaxStock != 0 && rec.dblMaxStock < increase + onOrder + stock)
          warn("本次新增采购订货数量（" + Q(increase) + "）高于其最高库存量（" + Q(rec.dblMaxStock) + tail());
        if (rec.dblMinStock != 0 && rec.dblMinStock > increase + onOrder + stock)
          warn("本次新增采购订货数量（" + Q(increase) + "）低于其最低库存量（" + Q(rec.dblMinStock) + tail());
      }
    }
    WriteGrd(plain(base(entered)), row, G::colBaseQuantity, true);
  }
  if ((col == G::colPrice || col == G::colPriceTax) && f != 0) {
    const double maxPrice = sale ? rec.dblMaxSalePrice : rec.dblMaxPurchasePrice;
    const double minPrice = sale ? rec.dblLowestSalePrice : rec.dblMinPurchasePrice;
    // A sale price with tax of an item with a lowest allowed price is not warned about here: that limit
    // is checked when the price is left.
    const bool minHolds = !sale || col == G::colPrice || rec.dblMinAllowedSalePrice == 0;
    const std::string side = sale ? "销售" : "采购";
    const double k = col == G::colPrice ? 1.0 : T;
    const double highest = limit(maxPrice * f / rate * k);
    const double lowest = limit(minPrice * f / rate * k);
    const char* tax = col == G::colPrice ? "" : "含税";
    if (maxPrice != 0 && entered > highest)
      warn("本次" + side + "价大于其最高" + tax + side + "单价（" + shownLimit(highest) + "）！");
    else if (minPrice != 0 && entered < lowest && minHolds)
      warn("本次" + side + "价小于其最低" + tax + side + "单价（" + shownLimit(lowest) + "）！");
    if (col == G::colPrice)
      WriteGrd(plain(entered * T), row, G::colPriceTax, true);
    else
      WriteGrd(plain(entered / T), row, G::colPrice, true);
  }
  if (col == G::colClosed && !hostsvc::Trim(text).empty()) {
    text = "√";
    input.Text(text);
  }
  if (col == G::colPromiseDate && !hostsvc::Trim(text).empty() && !txt::TryParseDate(hostsvc::Trim(text))) {
    std::string today = hostsvc::Calendar()->LoginDate();
    if (const auto login = txt::TryParseDate(today)) today = txt::Format(*login);
    text = today;
    input.Text(text);
  }

  // 20 to 26: the common tail.
  if (!blnCtrlBinding || row < grid.FixedRows() || row > grid.Rows() - 1) return true;
  if (column.lngKind == FieldKind::List) {
    if (column.bytIDColumn > grid.Cols() - 1)
      ShowMsgOther(hwnd, "指定存放ID列越界", kInformation, "");
    else if (column.bytIDColumn > 0)
      WriteGrd(std::to_string(list ? std::max<Long>(list->Id(), 0) : 0), row, column.bytIDColumn, true);
  }
  if (column.lngKind == FieldKind::Number) {
    if (col == G::colDiscountRate) {
      const double discount = MP::StrToDbl(txt::Format(entered, "0.00"));
      if (discount <= 0) {
        ShowMsgOther(hwnd, "扣率必须大于等于0.01！", kWarn, "输入错误");
        return false;
      }
      if (discount > 100) {
        ShowMsgOther(hwnd, "扣率的有效输入范围为0.01～100！", kWarn, "输入错误");
        return false;
      }
    }
    if (col == G::colDblReserve1 || col == G::colLngReserve1) blnIsChanged = true;
  }
  if (col == G::colGroupFactor) {
    WriteGrd(text, row, G::colGroupFactor, true);
    const double x = cellNumber(G::colGroupFactor) * cellNumber(G::colQuantity);
    std::string auxText = txt::NumberText(x);
    // A fraction's text leads with a zero: where the number's own text has none (the exponent form
    // "1.5E-05", or "1" for one that rounds up), one goes before it, so "01.5E-05" and "01".
    const std::size_t sign = x < 0 ? 1 : 0;
    if (x != 0 && std::abs(x) < 1 && auxText.compare(sign, 2, "0.") != 0) auxText.insert(sign, "0");
    WriteGrd(MP::FormatAuxQuantity(hwnd, auxText, MP::StrToLng(grid.TextMatrix(row, G::colAuxFactor)), da), row,
             G::colAuxQuantity, true);
  }
  if (col == G::colDblReserve1 || col == G::colLngReserve1)
    WriteGrd(plain(entered), row, col, true);
  else
    WriteGrd(text, row, col, true);
  if (between(col, G::colPrice, G::colAmountTax) || between(col, G::colTaxName, G::colTax)) Calculate(row, col);
  if (col == G::colPosition && list) {
    const std::string carried = list->TextMatrix(list->ReferRow(), 5);
    if (!hostsvc::Trim(carried).empty()) WriteGrd(carried, row, G::colPositionID, true);
    WriteGrd(input.Text(), row, G::colPosition, true);
  }
  WriteTotal();
  return true;
}

void clsOrder::RecalcByAuxQuantity(Long lngRow) {
  const double auxQuantity = MP::StrToDbl(strGrdCell(lngRow, G::colAuxQuantity, true));
  if (QtyFromAux()) {
    const double g = MP::StrToDbl(strGrdCell(lngRow, G::colGroupFactor, true));
    if (g == 0) return;
    const Long digits = MP::StrToLng(Window().GrdCol.TextMatrix(lngRow, G::colUnitDigits));
    WriteGrd(txt::Format(auxQuantity / g, MP::DecimalFormat(digits)), lngRow, G::colQuantity, true);
    Calculate(lngRow, G::colQuantity);
    return;
  }
  const double q = MP::StrToDbl(strGrdCell(lngRow, G::colQuantity, true));
  if (q == 0) return;
  WriteGrd(MP::FormatFactorText(auxQuantity / q), lngRow, G::colGroupFactor, true);
}

}  // namespace brennick
