// The host's kit expansion (PublicFormsService.ExpandKitItem): the component rows of a kit or
// combination item (ItemKit, in row order) go into the bill window's grid (GrdCol) from its current row
// on. The first replaces the current row, the others are inserted below it, so the lines after the kit
// keep what they hold. Each row gets the component and how much of it: the item's text ("code name") and
// ID, the unit of the window's side (the purchase unit on the purchase window, the sale unit otherwise;
// the base unit when the item has none, or when the quantity is no whole number of that unit within its
// digits) with its name, ID, factor and digits, the quantity (the component's base quantity per kit times
// the kits on the current row, one kit when it holds none) in that unit and in base units, and the
// discount 100. Tax, auxiliary unit, custom items, position and prices stay empty: the library fills the
// rows the expansion says it wrote as it fills a picked item's row, and prices them. The header row is
// never written.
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

double cellNumber(const ui::FlexGrid& grid, long row, long col) { return detail::NumberOf(grid.TextMatrix(row, col)); }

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
    const std::string side = purchase ? "i.lngPurchaseUnitID" : "i.lngSaleUnitID";
    auto rs = db.OpenResultset(
        "SELECT i.lngItemID, TRIM(i.strItemCode) || ' ' || i.strItemName, u.lngUnitID, u.strUnitName, u.dblFactor, "
        "u.bytDigit, b.lngUnitID, b.strUnitName, b.dblFactor, b.bytDigit, k.dblQuantity FROM ItemKit k "
        "JOIN Item i ON i.lngItemID = k.lngComponentItemID "
        "LEFT JOIN ItemUnit u ON u.lngUnitID = CASE WHEN " + side + " <> 0 THEN " + side + " ELSE i.lngUnitID END "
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

  double kits = cellNumber(*grid, first, colQuantity) * (cellNumber(*grid, first, colUnitFactor) == 0
                                                             ? 1.0
                                                             : cellNumber(*grid, first, colUnitFactor));
  if (kits <= 0) kits = 1;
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
