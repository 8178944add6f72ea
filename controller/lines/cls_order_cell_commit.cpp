// The open input's value written into its grid cell, and what follows from it in the line: refusals of
// impossible values, warnings about stock and price limits, quantities between units, prices kept per
// base unit when the unit changes, the auxiliary quantity, list entries linked by ID, the line's amounts
// and the totals. The item column is the item pick (cls_order_item_pick.cpp).
#include <algorithm>
#include <cmath>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/lines/line_figures.h"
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
  const std::string refusal = BadNumberRefusal(text);
  if (refusal.empty()) return false;
  ShowMsgOther(static_cast<Long>(Window().hWnd()), refusal, kWarn, "输入错误");
  return true;
}

// The rules of the cell commit, one routine per column or column pair, found through one table. A rule
// answers whether the commit goes on, is done (True) or refused (False).
struct CellRules {
  enum class Outcome { Next, Done, Refused };

  // The cell being committed, what its rules read, and what they change on the way (the text written).
  struct Cell {
    clsOrder& o;
    BillForm& w;
    ui::FlexGrid& grid;
    long row, col;
    host::HostControl& input;
    bool sale;
    Long hwnd;
    host::ItemInfoRecord rec;  // the line's item as the commit found it
    GridColumnDescriptor column;
    host::ListText* list;
    Long taxID = 0;
    double T = 0;            // the line's tax factor
    std::string text;        // what goes into the cell
    double entered = 0;
    double f = 0;  // the unit's factor
    Byte d = 0, da = 0;  // the unit's and the auxiliary unit's digits

    Cell(clsOrder& order, BillForm& form, long r, long c)
        : o(order), w(form), grid(form.GrdCol), row(r), col(c), input(*order.ctlCurInput_), sale(!order.IsPurchase()),
          hwnd(static_cast<Long>(form.hWnd())), rec(order.RowItemInfo(r)),
          column(order.GridColumn(static_cast<int>(c))),
          list(dynamic_cast<host::ListText*>(&input)) {}
    double number(int c) const { return MP::StrToDbl(o.strGrdCell(row, c, true)); }
    // A quantity in base units shown in the line's unit, and the other way.
    std::string Q(double baseQuantity) { return MP::ConvertQuantity(plain(baseQuantity), f, d, 0); }
    double base(double quantity) { return MP::StrToDbl(MP::ConvertQuantity(plain(quantity), f, d, -1)); }
    void warn(const std::string& message) const { o.ShowMsgOther(hwnd, message, kWarn, "警告信息"); }
  };

  // One column's rules: its own (7 to 19), then in the common tail before the cell is written (False
  // refuses) and after the cell and the line's amounts are.
  struct Rule {
    int col;
    Outcome (*own)(Cell&);
    bool (*beforeWrite)(Cell&);
    void (*afterWrite)(Cell&);
  };
  static const Rule* RuleFor(long col);
  static bool Tail(Cell& c, const Rule* rule);

  static Outcome sourceLine(Cell& c);
  static Outcome item(Cell& c);
  static Outcome bomType(Cell& c);
  static Outcome bom(Cell& c);
  static Outcome promiseDate(Cell& c);
  static Outcome unit(Cell& c);
  static Outcome auxUnit(Cell& c);
  static Outcome groupFactor(Cell& c);
  static Outcome price(Cell& c);
  static Outcome quantity(Cell& c);
  static Outcome auxQuantity(Cell& c);
  static Outcome closed(Cell& c);
  static bool discountRate(Cell& c);
  static bool reserve(Cell& c);
  static bool groupFactorText(Cell& c);
  static void position(Cell& c);
  static void partnerItemCode(Cell& c);
};

const CellRules::Rule* CellRules::RuleFor(long col) {
  static constexpr Rule kRules[] = {
      {G::colBomType, bomType, nullptr, nullptr},
      {G::colBom, bom, nullptr, nullptr},
      {G::colPromiseDate, promiseDate, nullptr, nullptr},
      {G::colUnit, unit, nullptr, partnerItemCode},
      {G::colAuxUnit, auxUnit, nullptr, nullptr},
      {G::colGroupFactor, groupFactor, groupFactorText, nullptr},
      {G::colPrice, price, nullptr, nullptr},
      {G::colPriceTax, price, nullptr, nullptr},
      {G::colQuantity, quantity, nullptr, nullptr},
      {G::colAuxQuantity, auxQuantity, nullptr, nullptr},
      {G::colClosed, closed, nullptr, nullptr},
      {G::colDiscountRate, nullptr, discountRate, nullptr},
      {G::colDblReserve1, nullptr, reserve, nullptr},
      {G::colLngReserve1, nullptr, reserve, nullptr},
      {G::colPosition, nullptr, nullptr, position},
  };
  for (const Rule& rule : kRules)
    if (rule.col == col) return &rule;
  return nullptr;
}

// 5: a purchase line's source, chosen or cleared. A line cleared of its sale-order line takes that line
// for good no more.
CellRules::Outcome CellRules::sourceLine(Cell& c) {
  auto* receipts = dynamic_cast<host::ReceiptList*>(&c.input);
  if (!receipts || hostsvc::Trim(c.input.Text()).empty() || receipts->SubId() <= 0) {
    c.o.WriteGrd("", c.row, c.col, true);
    c.o.WriteGrd("0", c.row, G::colSourceDetailID, true);
    c.o.WriteGrd("0", c.row, G::colSourceMark, true);
    c.o.ModiRateReadOnly();
    return Outcome::Done;
  }
  c.o.SaveSelectReceipts(receipts->SubId(), c.row, false);
  c.o.WriteTotal();
  return Outcome::Done;
}

// 6: the item picked fills the line; the item cleared leaves the line only its stored ID, and the tail
// writes what the input shows.
CellRules::Outcome CellRules::item(Cell& c) {
  auto& items = c.o.mItemInfo_;
  if (items.size() <= static_cast<std::size_t>(c.row)) items.resize(static_cast<std::size_t>(c.row) + 1);
  if (c.list && c.list->Id() > 0) return c.o.PickItem(c.row) ? Outcome::Done : Outcome::Refused;
  c.o.EmptyLine(c.row, 1);
  return Outcome::Next;
}

// Another BOM type clears the BOM chosen under the old one.
CellRules::Outcome CellRules::bomType(Cell& c) {
  if (c.sale && !hostsvc::Trim(c.grid.TextMatrix(c.row, G::colBomType)).empty() &&
      c.input.Text() != c.grid.TextMatrix(c.row, G::colBomType)) {
    c.o.WriteGrd("", c.row, G::colBom, true);
    c.o.WriteGrd("0", c.row, G::colBomID, true);
  }
  return Outcome::Next;
}

CellRules::Outcome CellRules::bom(Cell& c) {
  if (!c.sale) return Outcome::Next;
  c.o.WriteGrd(c.input.Text(), c.row, G::colBom, true);
  Long bomID = c.list ? std::max<Long>(c.list->Id(), 0) : 0;
  c.o.WriteGrd(std::to_string(bomID), c.row, G::colBomID, true);
  Long at = c.row;
  c.o.FillRowFromBom(at, bomID);
  return Outcome::Next;
}

// A promised date before the bill's own is refused; a text that is no date becomes the login date.
CellRules::Outcome CellRules::promiseDate(Cell& c) {
  const std::string billDate = hostsvc::Trim(c.w.lblField(3).Caption());
  const auto typed = txt::TryParseDate(hostsvc::Trim(c.text));
  if (typed && MP::StrToDate(billDate) > MP::StrToDate(txt::Format(*typed))) {
    c.input.Text(billDate);
    std::string shown = billDate;
    if (const auto bill = txt::TryParseDate(billDate)) shown = txt::Format(*bill, "yyyy年mm月dd日");
    c.o.ShowMsgOther(c.hwnd, "约定日期不能小于制单日" + shown + "！", kExclamationBox, "修改单据");
    c.grid.Row(c.o.lngOldRow);
    c.grid.Col(c.o.lngOldCol);
    c.o.grdCol_EnterCell();
    return Outcome::Refused;
  }
  if (!hostsvc::Trim(c.text).empty() && !txt::TryParseDate(hostsvc::Trim(c.text))) {
    std::string today = hostsvc::Calendar()->LoginDate();
    if (const auto login = txt::TryParseDate(today)) today = txt::Format(*login);
    c.text = today;
    c.input.Text(c.text);
  }
  return Outcome::Next;
}

// Another unit of the line's item: the quantities shown in it, the prices kept per base unit.
CellRules::Outcome CellRules::unit(Cell& c) {
  clsOrder& o = c.o;
  const long row = c.row;
  if (!c.list || c.list->Id() <= 0 || c.list->Id() == MP::StrToLng(o.strGrdCell(row, G::colUnitID, true)) ||
      MP::StrToLng(o.strGrdCell(row, G::colItemID, true)) <= 0)
    return Outcome::Next;
  double fo = c.f;
  const auto dOld = c.d;
  const Long unit = c.list->Id();
  double fn = MP::GetUnitFactor(unit);
  o.WriteGrd(plain(fn), row, G::colUnitFactor, true);
  o.WriteGrd(std::to_string(unit), row, G::colUnitID, true);
  o.WriteGrd(o.TextOfCtrInput(), row, G::colUnit, true);
  o.CalcGroupFactor(row);
  const auto dNew = static_cast<Byte>(MP::GetUnitDigits(unit));
  o.WriteGrd(std::to_string(dNew), row, G::colUnitDigits, true);
  for (int col : {G::colQuantity, G::colDoneQuantity}) {
    const std::string inBase = MP::ConvertQuantity(o.strGrdCell(row, col, true), fo, dOld, -1);
    o.WriteGrd(MP::ConvertQuantity(inBase, fn, dNew, 0), row, col, true);
  }
  o.CalcGroupFactor(row);
  o.CalcAuxQuantity(row);
  if (fn != 0 && fo != 0) o.RecalcInUnit(row, fo, fn);
  o.SetRowPartnerItemCode(row);
  return Outcome::Done;
}

CellRules::Outcome CellRules::auxUnit(Cell& c) {
  if (c.list && c.list->Id() != c.o.lngOpenCellID_) {
    c.o.SetRowAuxUnit(c.row, std::max<Long>(c.list->Id(), 0));
    c.o.CalcGroupFactor(c.row);
    c.o.CalcAuxQuantity(c.row);
  }
  return Outcome::Next;
}

CellRules::Outcome CellRules::groupFactor(Cell& c) {
  double fa = static_cast<double>(MP::StrToLng(c.grid.TextMatrix(c.row, G::colAuxFactor)));
  c.o.WriteGrd(MP::GetAuxQuantityText(c.number(G::colQuantity),
                                      static_cast<double>(MP::StrToLng(c.grid.TextMatrix(c.row, G::colUnitFactor))),
                                      c.entered, fa, c.da),
               c.row, G::colAuxQuantity, true);
  return Outcome::Next;
}

// A price below zero is refused; one beyond the item's limits is warned about; the price with tax follows
// the price, and the other way.
CellRules::Outcome CellRules::price(Cell& c) {
  if (c.entered < 0) {
    c.o.ShowMsgOther(c.hwnd, "此单据中单价不能小于0！", kWarn, "修改单据");
    return Outcome::Refused;
  }
  if (c.f == 0) return Outcome::Next;
  const std::string priceFormat = MP::DecimalFormat(hostsvc::Base().PriceDecimals());
  const auto limit = [&](double value) { return MP::StrToDbl(txt::Format(value, priceFormat)); };
  const auto shownLimit = [&](double value) { return txt::Format(value, priceFormat); };
  const host::ItemInfoRecord& rec = c.rec;
  const bool sale = c.sale, net = c.col == G::colPrice;
  const double maxPrice = sale ? rec.dblMaxSalePrice : rec.dblMaxPurchasePrice;
  const double minPrice = sale ? rec.dblLowestSalePrice : rec.dblMinPurchasePrice;
  // A sale price with tax of an item with a lowest allowed price is not warned about here: that limit
  // is checked when the price is left.
  const bool minHolds = !sale || net || rec.dblMinAllowedSalePrice == 0;
  const std::string side = sale ? "销售" : "采购";
  const double k = net ? 1.0 : c.T;
  const double highest = limit(c.o.ItemPriceInBill(maxPrice, c.f) * k);
  const double lowest = limit(c.o.ItemPriceInBill(minPrice, c.f) * k);
  const char* tax = net ? "" : "含税";
  if (maxPrice != 0 && c.entered > highest)
    c.warn("本次" + side + "价大于其最高" + tax + side + "单价（" + shownLimit(highest) + "）！");
  else if (minPrice != 0 && c.entered < lowest && minHolds)
    c.warn("本次" + side + "价小于其最低" + tax + side + "单价（" + shownLimit(lowest) + "）！");
  if (net)
    c.o.WriteGrd(plain(c.entered * c.T), c.row, G::colPriceTax, true);
  else
    c.o.WriteGrd(plain(c.entered / c.T), c.row, G::colPrice, true);
  return Outcome::Next;
}

// The quantity and what follows from it; an increase beyond the stock (a sale) or beyond the stock's
// bounds (a purchase) is warned about.
CellRules::Outcome CellRules::quantity(Cell& c) {
  clsOrder& o = c.o;
  o.blnIsChanged = true;
  o.WriteGrd(c.text, c.row, G::colQuantity, true);
  // The cell holds the quantity at its unit's digits: what follows, the warnings too, is of that quantity.
  c.entered = c.number(G::colQuantity);
  o.CalcAuxQuantity(c.row);
  o.Calculate(c.row, G::colQuantity);
  const host::ItemInfoRecord& rec = c.rec;
  const double loadedBase = c.number(G::colLoadedBaseQuantity);
  if (rec.blnCheckStock && c.f != 0) {
    const double increase = c.base(c.entered) - loadedBase;
    if (c.sale) {
      if (rec.dblStockQuantity < increase)
        c.warn("本次新增销售订货数量（" + c.Q(increase) + "）高于其库存量（" + c.Q(rec.dblStockQuantity) + "）！");
    } else {
      const double stock = rec.dblStockQuantity, onOrder = rec.dblPurchaseOnOrder;
      const auto tail = [&] { return "）减在订量（" + c.Q(onOrder) + "）减当前库存量（" + c.Q(stock) + "）！"; };
      if (rec.dblMaxStock != 0 && rec.dblMaxStock < increase + onOrder + stock)
        c.warn("本次新增采购订货数量（" + c.Q(increase) + "）高于其最高库存量（" + c.Q(rec.dblMaxStock) + tail());
      if (rec.dblMinStock != 0 && rec.dblMinStock > increase + onOrder + stock)
        c.warn("本次新增采购订货数量（" + c.Q(increase) + "）低于其最低库存量（" + c.Q(rec.dblMinStock) + tail());
    }
  }
  o.WriteGrd(plain(c.base(c.entered)), c.row, G::colBaseQuantity, true);
  return Outcome::Next;
}

CellRules::Outcome CellRules::auxQuantity(Cell& c) {
  double fa = MP::StrToDbl(c.grid.TextMatrix(c.row, G::colAuxFactor));
  const std::string normal =
      MP::ConvertQuantity(MP::ConvertQuantity(withoutCommas(c.text), fa, c.da, -1), fa, c.da, 0);
  c.text = normal;
  c.o.TextOfCtrInput(normal);
  c.o.WriteGrd(normal, c.row, G::colAuxQuantity, true);
  c.o.RecalcByAuxQuantity(c.row);
  return Outcome::Next;
}

CellRules::Outcome CellRules::closed(Cell& c) {
  if (!hostsvc::Trim(c.text).empty()) {
    c.text = "√";
    c.input.Text(c.text);
  }
  return Outcome::Next;
}

bool CellRules::discountRate(Cell& c) {
  if (c.column.lngKind != FieldKind::Number) return true;
  const double discount = MP::StrToDbl(txt::Format(c.entered, "0.00"));
  if (discount <= 0) {
    c.o.ShowMsgOther(c.hwnd, "扣率必须大于等于0.01！", kWarn, "输入错误");
    return false;
  }
  if (discount > 100) {
    c.o.ShowMsgOther(c.hwnd, "扣率的有效输入范围为0.01～100！", kWarn, "输入错误");
    return false;
  }
  return true;
}

// The reserved number columns mark the bill changed and hold the number plain.
bool CellRules::reserve(Cell& c) {
  if (c.column.lngKind == FieldKind::Number) c.o.blnIsChanged = true;
  c.text = plain(c.entered);
  return true;
}

bool CellRules::groupFactorText(Cell& c) {
  c.o.WriteGrd(c.text, c.row, G::colGroupFactor, true);
  const double x = c.number(G::colGroupFactor) * c.number(G::colQuantity);
  std::string auxText = txt::NumberText(x);
  // A fraction's text leads with a zero: where the number's own text has none (the exponent form
  // "1.5E-05", or "1" for one that rounds up), one goes before it, so "01.5E-05" and "01".
  const std::size_t sign = x < 0 ? 1 : 0;
  if (x != 0 && std::abs(x) < 1 && auxText.compare(sign, 2, "0.") != 0) auxText.insert(sign, "0");
  c.o.WriteGrd(MP::FormatAuxQuantity(c.hwnd, auxText, MP::StrToLng(c.grid.TextMatrix(c.row, G::colAuxFactor)), c.da),
               c.row, G::colAuxQuantity, true);
  return true;
}

// The position carries the ID its list row holds.
void CellRules::position(Cell& c) {
  if (!c.list) return;
  c.o.WriteGrd(std::to_string(std::max<Long>(c.o.CellListID(*c.list, c.col), 0)), c.row, G::colPositionID, true);
  c.o.WriteGrd(c.input.Text(), c.row, G::colPosition, true);
}

// A unit written by the tail (one cleared, or on a line without an item): the partner's code follows it,
// and a unit cleared leaves no group factor or auxiliary quantity of the unit that went.
void CellRules::partnerItemCode(Cell& c) {
  c.o.SetRowPartnerItemCode(c.row);
  if (c.list && c.list->Id() > 0) return;
  c.o.CalcGroupFactor(c.row);
  c.o.CalcAuxQuantity(c.row);
}

// 20 to 26: a list's ID into its ID column, the column's checks, the cell, the line's amounts, the totals.
bool CellRules::Tail(Cell& c, const Rule* rule) {
  clsOrder& o = c.o;
  if (!o.blnCtrlBinding || c.row < c.grid.FixedRows() || c.row > c.grid.Rows() - 1) return true;
  if (c.column.lngKind == FieldKind::List) {
    if (c.column.bytIDColumn > c.grid.Cols() - 1)
      o.ShowMsgOther(c.hwnd, "指定存放ID列越界", kInformation, "");
    else if (c.column.bytIDColumn > 0)
      o.WriteGrd(std::to_string(c.list ? std::max<Long>(c.list->Id(), 0) : 0), c.row, c.column.bytIDColumn, true);
  }
  if (rule && rule->beforeWrite && !rule->beforeWrite(c)) return false;
  o.WriteGrd(c.text, c.row, c.col, true);
  if (between(c.col, G::colPrice, G::colAmountTax) || between(c.col, G::colTaxName, G::colTax))
    o.Calculate(c.row, c.col);
  if (rule && rule->afterWrite) rule->afterWrite(c);
  o.WriteTotal();
  return true;
}

bool clsOrder::Button2Grid(Long lngRowno, Long lngColNo) {
  using Outcome = CellRules::Outcome;
  BillForm& w = Window();
  const long row = lngRowno, col = lngColNo;
  if (!ctlCurInput_ || row < 1 || row >= w.GrdCol.Rows() || col < 0 || col >= GridColumnCount()) return true;
  CellRules::Cell c(*this, w, row, col);

  // 1 to 3: what the cell takes at all, and the line's tax figures.
  if (c.sale && (col == G::colPrice || col == G::colPriceTax) && (c.rec.bytDiscountKind & 2) != 0) {
    Long partner = MP::StrToLng(w.lblHead(0).Tag());
    if (blnCustomerIsPay(partner)) return true;
  }
  if (InputIsParked()) return true;
  c.taxID = MP::StrToLng(strGrdCell(row, G::colTaxID, true));
  c.T = TaxFactor(c.taxID, c.rec.bytCalcTax);

  // 4 to 6: an unchanged tax, the purchase line's source, the item.
  if (col == G::colTaxName && c.list && c.list->Id() == c.taxID) return true;
  Outcome outcome = Outcome::Next;
  if (!c.sale && c.column.lngKind == FieldKind::SourceLines) outcome = CellRules::sourceLine(c);
  else if (col == G::colItem) outcome = CellRules::item(c);
  if (outcome != Outcome::Next) return outcome == Outcome::Done;

  // The text entered, and the line's unit.
  c.text = TextOfCtrInput();
  if (c.column.lngKind == FieldKind::Number && RefuseBadNumber(c.text)) return false;
  c.entered = MP::StrToDbl(c.text);
  c.f = c.number(G::colUnitFactor);
  c.d = static_cast<Byte>(MP::StrToLng(w.GrdCol.TextMatrix(row, G::colUnitDigits)));
  c.da = static_cast<Byte>(MP::StrToLng(w.GrdCol.TextMatrix(row, G::colAuxDigits)));

  // 7 to 19: the column's own rules; 20 to 26: the common tail.
  const CellRules::Rule* rule = CellRules::RuleFor(col);
  if (rule && rule->own) outcome = rule->own(c);
  if (outcome != Outcome::Next) return outcome == Outcome::Done;
  return CellRules::Tail(c, rule);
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
