// The reference host's checks of a bill just written, run by the library inside its save transaction
// (they see the uncommitted rows), the positioning of an editable detail set on one stored line, and
// the normalisation of a flexible-field entry (business_rules_entry.cpp).
//
// What the checks test, over the database:
// - CheckSavedBill: the sale order's head is there and names an existing customer.
// - CheckSavedBillCommon: the head is there and carries a bill date.
// - CheckSavedSaleBill / CheckSavedPurchaseBill: no line names an item that is inactive or missing.
// - CheckSavedBillRule "首营审批" (first-sale approval): the bill's partner is an active partner;
//   other rules have nothing to test here and pass.
// - CheckSavedBillRows: the number of lines whose item is missing or inactive (0 = passed).
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "refhost/business_rules.h"
#include "refhost/detail.h"

namespace refhost {

using host::Integer;
using host::Long;

namespace {

using Tables = detail::BillTables;

// Any receipt type but the sale orders' is checked against the purchase orders.
const Tables& tablesOf(Long receiptType) {
  const Tables* t = detail::BillTablesOf(receiptType);
  return t ? *t : *detail::BillTablesOf(1);
}

// Lines of the bill whose item is missing or inactive.
long badLines(db::Connection& db, const Tables& t, Long billID) {
  const std::string sql = std::string("SELECT COUNT(*) FROM ") + t.detail + " d LEFT JOIN Item i ON i.lngItemID = d.lngItemID " +
                          "WHERE d." + t.key + " = ?1 AND (i.lngItemID IS NULL OR i.blnIsInActive <> 0)";
  return static_cast<long>(db.Scalar(sql, {billID}).toLong());
}

bool headExists(db::Connection& db, const Tables& t, Long billID) {
  return !db.Scalar(std::string("SELECT 1 FROM ") + t.head + " WHERE " + t.key + " = ?1", {billID}).isNull();
}

}  // namespace

bool BusinessRules::SeekDetailRow(db::Resultset& rs, Long detailID, db::Value& value, std::string_view text) {
  const std::string wanted = detail::Upper(detail::Trim(text));
  int ordinal = -1;
  for (int i = 0; i < rs.ColumnCount() && ordinal < 0; ++i) {
    const std::string name = detail::Upper(rs.ColumnName(i));
    if (wanted.empty() ? name.size() > 8 && name.compare(name.size() - 8, 8, "DETAILID") == 0 : name == wanted)
      ordinal = i;
  }
  if (ordinal < 0) return false;
  // The writers seek their lines in about the order of the set: look on from the row the set stands on
  // and wrap round once, so that seeking every line of a bill reads each row about once.
  long walked = 0;
  if (!rs.BOF() && !rs.IsEOF()) {
    for (; !rs.IsEOF(); rs.MoveNext(), ++walked) {
      if (rs[ordinal].toLong() == detailID) {
        value = rs[ordinal];
        return true;
      }
    }
  }
  rs.MoveFirst();
  const long before = rs.RowCount() - walked;
  for (long seen = 0; seen < before && !rs.IsEOF(); rs.MoveNext(), ++seen) {
    if (rs[ordinal].toLong() == detailID) {
      value = rs[ordinal];
      return true;
    }
  }
  return false;
}

Integer BusinessRules::CheckSavedBill(ui::Form*, Long billID, Integer, Long) {
  const db::Value v = session_->Db().Scalar(
      "SELECT 1 FROM SaleOrder h JOIN Customer c ON c.lngCustomerID = h.lngCustomerID WHERE h.lngSaleOrderID = ?1",
      {billID});
  return v.isNull() ? 0 : -1;
}

Integer BusinessRules::CheckSavedSaleBill(Long, Long, Long billID, Integer) {
  db::Connection& db = session_->Db();
  const Tables& t = tablesOf(12);
  return headExists(db, t, billID) && badLines(db, t, billID) == 0 ? -1 : 0;
}

bool BusinessRules::CheckSavedPurchaseBill(Long, Long, Long billID, Integer) {
  db::Connection& db = session_->Db();
  const Tables& t = tablesOf(1);
  return headExists(db, t, billID) && badLines(db, t, billID) == 0;
}

Long BusinessRules::CheckSavedBillRows(Long billTypeID, Long billID, Integer, std::string_view) {
  return badLines(session_->Db(), tablesOf(receiptTypeOf(billTypeID, "BusinessRulesService.CheckSavedBillRows")),
                  billID);
}

void BusinessRules::CheckSavedBillCommon(Long, Long billType, Long billID, Integer, bool& blnPassed) {
  const Tables& t = tablesOf(billType);
  const db::Value date = session_->Db().Scalar(
      std::string("SELECT strDate FROM ") + t.head + " WHERE " + t.key + " = ?1", {billID});
  blnPassed = !date.isNull() && !detail::Trim(date.toText()).empty();
}

void BusinessRules::CheckSavedBillRule(Long, Long billType, Long billID, Integer, std::string_view ruleName,
                                       bool& blnPassed) {
  if (ruleName != "首营审批") {
    blnPassed = true;
    return;
  }
  const Tables& t = tablesOf(billType);
  const db::Value active = session_->Db().Scalar(
      std::string("SELECT c.blnIsInActive FROM ") + t.head + " h JOIN Customer c ON c.lngCustomerID = h.lngCustomerID " +
          "WHERE h." + t.key + " = ?1",
      {billID});
  blnPassed = !active.isNull() && active.toLong() == 0;
}


}  // namespace refhost
