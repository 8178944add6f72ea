// The host's kit expansion (PublicFormsService.ExpandKitItem): the component rows of a kit or
// combination item (ItemKit, in row order) go into the bill window's grid (GrdCol) from its current row
// on. The first replaces the current row, the others are inserted below it, so the lines after the kit
// keep what they hold. Each row gets the component and how much of it: the item's text ("code name") and
// ID, the unit of the window's side (the purchase unit on the purchase window, the sale unit otherwise;
// the base unit when the item has none, or when the quantity is no whole number of that unit within its
// digits) with its name, ID, factor and digits, the quantity in that unit and in base units, and the
// discount 100. Tax, auxiliary unit, custom items, position and prices stay empty: the library fills the
// rows the expansion says it wrote as it fills a picked item's row, and prices them. The header row is
// never written.
//
// How many kits: the clerk's count on the current row, its quantity in the unit the row holds, with its
// sign, held to the digits of the kit's own unit of the window's side; one kit where that holds none (an
// empty line, or less than one of something counted in whole kits). Each component takes its base
// quantity per kit times the kits, so a kit put over a return is a return of every component. The bill
// windows draw a negative number as its magnitude in red; the expansion reads a row's sign that way and
// writes its quantities as plain signed numbers, which the window draws as its own.
#include <cmath>
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "refhost/detail.h"
#include "refhost/other_services.h"

namespace refhost {

using host::Long;

namespace {

// The bill grid's columns the expansion writes.
enum Column : long {
  colItem = 1,
  colUnit = 15,
  colQuantity = 16,
  colDiscountRate = 22,
  colUnitFactor = 53,
  colBaseQuantity = 54,
  colUnitDigits = 57,
  colItemID = 60,
  colUnitID = 61,
};

// The colour the bill windows draw a negative number in.
constexpr ui::COLORREF kNegative = ui::RGB(255, 0, 0);

// A number cell of the grid with its sign: the text's own, or the red of a negative drawn.
double signedNumber(const ui::FlexGrid& grid, long row, long col) {
  const double shown = detail::NumberOf(grid.TextMatrix(row, col));
  return grid.CellForeColorAt(row, col) == kNegative ? -shown : shown;
}

// A quantity as the window holds it to a unit's digits.
double held(double quantity, long digits) { return txt::Val(txt::Format(quantity, detail::DigitsPattern(digits))); }

}  // namespace

Long PublicForms::ExpandKitItem(ui::Form* form, Long itemID, Long& rowCount) {
  const char* member = "PublicFormsService.ExpandKitItem";
  rowCount = 0;
  auto* grid = form ? dynamic_cast<ui::FlexGrid*>(form->FindControl("GrdCol")) : nullptr;
  if (!grid) throw host::Error(std::string(member) + ": the window has no bill grid");
  const long first = grid->Row();
  if (first < grid->FixedRows() || first >= grid->Rows())
    throw host::Error(std::string(member) + ": the grid stands on no line (row " + std::to_string(first) + ")");

  db::Connection& db = session_->Db();
  const bool purchase = detail::Upper(form->Name()) == "FRMPURCHASEORDER";
  // An item's unit of the window's side, its base unit where it has none there.
  const std::string side = purchase ? "i.lngPurchaseUnitID" : "i.lngSaleUnitID";
  const std::string sideUnit = "CASE WHEN " + side + " <> 0 THEN " + side + " ELSE i.lngUnitID END";
  struct Component {
    Long item;
    std::string text;
    Long unit;
    std::string unitName;
    double factor;
    long digits;
    double baseQuantity;
  };
  std::vector<Component> components;
  {
    auto rs = db.OpenResultset(
        "SELECT i.lngItemID, TRIM(i.strItemCode) || ' ' || i.strItemName, u.lngUnitID, u.strUnitName, u.dblFactor, "
        "u.bytDigit, b.lngUnitID, b.strUnitName, b.dblFactor, b.bytDigit, k.dblQuantity FROM ItemKit k "
        "JOIN Item i ON i.lngItemID = k.lngComponentItemID "
        "LEFT JOIN ItemUnit u ON u.lngUnitID = " + sideUnit + " "
        "LEFT JOIN ItemUnit b ON b.lngUnitID = i.lngUnitID "
        "WHERE k.lngItemID = ?1 AND i.blnIsInActive = 0 ORDER BY k.intRowNo",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {itemID});
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const auto& r = *rs;
      const auto unitAt = [&](int at) {
        return Component{static_cast<Long>(r[0].toLong()), r[1].toText(), static_cast<Long>(r[at].toLong()),
                         r[at + 1].toText(), r[at + 2].toDouble() == 0 ? 1.0 : r[at + 2].toDouble(),
                         static_cast<long>(r[at + 3].toLong()), r[10].toDouble()};
      };
      components.push_back(unitAt(2));
      components.push_back(unitAt(6));  // the base unit, for a quantity the side's unit cannot hold
    }
  }
  if (components.empty()) return 0;

  // The kits are counted in the kit's own unit of the window's side.
  const long kitDigits = static_cast<long>(
      db.Scalar("SELECT u.bytDigit FROM Item i JOIN ItemUnit u ON u.lngUnitID = " + sideUnit + " WHERE i.lngItemID = ?1",
                {itemID})
          .toLong());
  double kits = held(signedNumber(*grid, first, colQuantity), kitDigits);
  if (kits == 0) kits = 1;
  const long discountDigits = static_cast<long>(db.Scalar("SELECT bytDiscountDecimals FROM AccountSet").toLong());

  const std::size_t count = components.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const long row = first + static_cast<long>(i);
    if (i == 0) {
      for (long c = 1; c < grid->Cols(); ++c) grid->TextMatrix(row, c, "");
    } else {
      grid->AddItem("", row);
    }
    const double base = components[2 * i].baseQuantity * kits;
    const double inSide = base / components[2 * i].factor;
    const bool whole = std::fabs(txt::Round(inSide, static_cast<int>(components[2 * i].digits)) - inSide) < 1e-9;
    const Component& k = components[whole ? 2 * i : 2 * i + 1];
    grid->TextMatrix(row, colItem, k.text);
    grid->TextMatrix(row, colItemID, std::to_string(k.item));
    grid->TextMatrix(row, colUnit, k.unitName);
    grid->TextMatrix(row, colUnitID, std::to_string(k.unit));
    grid->TextMatrix(row, colUnitFactor, txt::NumberText(k.factor));
    grid->TextMatrix(row, colUnitDigits, std::to_string(k.digits));
    grid->TextMatrix(row, colQuantity, txt::Format(base / k.factor, detail::DigitsPattern(k.digits)));
    grid->TextMatrix(row, colBaseQuantity, txt::NumberText(base));
    grid->TextMatrix(row, colDiscountRate, txt::Format(100.0, detail::DigitsPattern(discountDigits)));
  }
  rowCount = static_cast<Long>(count);
  return rowCount;
}

}  // namespace refhost
