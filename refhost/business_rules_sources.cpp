// Where the reference host finds what a line may take over: sale prices by quantity for a sale line,
// and the sale-order lines a purchase line may be ordered for.
#include <string>

#include "platform/db/db.h"
#include "platform/text/number.h"
#include "refhost/business_rules.h"
#include "refhost/detail.h"
#include "refhost/source_choices.h"

namespace refhost {

using host::Integer;
using host::Long;

// Sale prices by quantity (SaleQuantityPrice, local money per base unit) come back per unit of the line
// in the bill's currency: times the unit's factor, divided by the effective rate handed in. The
// customer's own rows win over those every customer gets (customer 0); the row with the largest
// quantity not above the ordered base quantity gives the single price, with tax for price kind 1,
// without for 0, in the account set's price decimals. The list has the columns "起订数量" (from which
// quantity, in the line's unit), "单价" and "含税单价". Only sale orders (receipt type 12) have them.
std::unique_ptr<db::Resultset> BusinessRules::GetSaleQuantityPrice(Long receiptTypeID, Long partnerID, Long itemID,
                                                                   Long unitID, double baseQuantity, Long,
                                                                   Integer& priceKind, std::string& priceText,
                                                                   bool listWanted, double rate) {
  priceText.clear();
  if (receiptTypeID != 12 || itemID <= 0) return nullptr;
  db::Connection& db = session_->Db();
  const db::Value unitFactor = db.Scalar("SELECT dblFactor FROM ItemUnit WHERE lngUnitID = ?1", {unitID});
  const double f = unitFactor.isNull() || unitFactor.toDouble() == 0 ? 1.0 : unitFactor.toDouble();
  const double r = rate == 0 ? 1.0 : rate;
  const Long customer = static_cast<Long>(
      db.Scalar("SELECT CASE WHEN EXISTS (SELECT 1 FROM SaleQuantityPrice WHERE lngCustomerID = ?1 AND lngItemID = ?2) "
                "THEN ?1 ELSE 0 END",
                {partnerID, itemID})
          .toLong());
  auto single = db.OpenResultset(
      "SELECT dblPrice, dblPriceTax FROM SaleQuantityPrice WHERE lngCustomerID = ?1 AND lngItemID = ?2 AND "
      "dblFromQuantity <= ?3 ORDER BY dblFromQuantity DESC LIMIT 1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {customer, itemID, baseQuantity + 1e-9});
  if (!single->IsEOF()) {
    const long digits = static_cast<long>(db.Scalar("SELECT bytPriceDecimals FROM AccountSet").toLong());
    const double price = (*single)[priceKind == 1 ? 1 : 0].toDouble() * f / r;
    priceText = txt::Format(price, detail::DigitsPattern(digits));
  }
  single->Close();
  if (!listWanted) return nullptr;
  if (db.Scalar("SELECT 1 FROM SaleQuantityPrice WHERE lngCustomerID = ?1 AND lngItemID = ?2 LIMIT 1",
                {customer, itemID})
          .isNull())
    return nullptr;
  return db.OpenResultset(
      "SELECT dblFromQuantity / ?3 AS \"起订数量\", dblPrice * ?3 / ?4 AS \"单价\", dblPriceTax * ?3 / ?4 AS \"含税单价\" "
      "FROM SaleQuantityPrice WHERE lngCustomerID = ?1 AND lngItemID = ?2 ORDER BY dblFromQuantity",
      db::CursorType::Static, db::LockType::ReadOnly, {customer, itemID, f, r});
}

// The sale-order lines the purchase order billID may take (SaleLineFreeFor, the rule of every such list),
// of the item (any item for 0) and of every custom value given (0 asks for none). value1 above 0 narrows
// them to that one line. Columns by position: 0 the sale order, 1 the line, 2 the bill date and number
// ("2026-03-10 XS0001"), 3 the item ("code name style"), 4 the customer, 5 the quantity still to
// deliver in the line's own unit, 6 the amount with tax of that quantity. The currency is not a
// condition: a purchase may be ordered in another currency than the sale.
std::unique_ptr<db::Resultset> BusinessRules::QuerySourceLines(std::string_view, host::CustomIDs& customIDs, Long,
                                                               bool, Long itemID, Long value1, Long billID, Long, Long, Long,
                                                               Long, std::string_view, Integer) {
  std::string sql =
      "SELECT h.lngSaleOrderID, d.lngSaleOrderDetailID, "
      "h.strDate || ' ' || TRIM(h.strReceiptNo) || substr('0000' || h.lngReceiptNo, -4) AS strReceiptNo, "
      "TRIM(i.strItemCode) || ' ' || i.strItemName || ' ' || TRIM(i.strItemStyle) AS strItem, "
      "c.strCustomerName, "
      "(d.dblQuantity - d.dblSendQuantity) / (CASE WHEN COALESCE(u.dblFactor, 0) = 0 THEN 1 ELSE u.dblFactor END) "
      "AS dblQuantity, (d.dblQuantity - d.dblSendQuantity) * d.dblPriceTax AS dblAmount "
      "FROM SaleOrderDetail d JOIN SaleOrder h ON h.lngSaleOrderID = d.lngSaleOrderID "
      "JOIN Item i ON i.lngItemID = d.lngItemID LEFT JOIN ItemUnit u ON u.lngUnitID = d.lngUnitID "
      "LEFT JOIN Customer c ON c.lngCustomerID = h.lngCustomerID "
      "WHERE " + SaleLineFreeFor("?4", "?1") + " AND (?2 <= 0 OR d.lngItemID = ?2) AND (?3 <= 0 OR "
      "d.lngSaleOrderDetailID = ?3)";
  db::Params params{session_->OrganizationID(), itemID, value1, billID};
  for (std::size_t k = 0; k < customIDs.size(); ++k) {
    if (customIDs[k] == 0) continue;
    params.emplace_back(customIDs[k]);
    sql += " AND d.lngCustomID" + std::to_string(k) + " = ?" + std::to_string(params.size());
  }
  sql += " ORDER BY h.strDate, TRIM(h.strReceiptNo), h.lngReceiptNo, d.lngRowID";
  return session_->Db().OpenResultset(sql, db::CursorType::Static, db::LockType::ReadOnly, params);
}

}  // namespace refhost
