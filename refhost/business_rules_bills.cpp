// Browsing the stored bills of a bill type in the order of their dates and numbers.
#include <string>

#include "platform/db/db.h"
#include "platform/text/date.h"
#include "refhost/business_rules.h"
#include "refhost/detail.h"

namespace refhost {

using host::Byte;
using host::Integer;
using host::Long;

// Bills are ordered by date, prefix, serial and ID. From the given date and number, direction 0 goes to
// the bill before it and 1 to the one after it; 2 goes to the newest bill and 3 to the oldest. makerID
// and organizationID narrow the bills looked at when they are not 0.
Long BusinessRules::GetBrowseBillID(Long billTypeID, double date, std::string_view receiptNo, Byte direction,
                                    Long makerID, Integer, Long, Long organizationID) {
  const char* member = "BusinessRulesService.GetBrowseBillID";
  if (direction > 3) throw host::Error(std::string(member) + ": there is no direction " + std::to_string(direction));
  // Any receipt type but the purchase orders' is browsed among the sale orders.
  const detail::BillTables* bills = detail::BillTablesOf(receiptTypeOf(billTypeID, member));
  if (!bills) bills = detail::BillTablesOf(12);
  const std::string table = bills->head;
  const std::string key = bills->key;
  const std::string number = detail::Trim(receiptNo);
  const std::string prefix = detail::Trim(GetReceiptNoPrefix(number));
  const std::string serialText = GetReceiptNoSerial(number);
  const Long serial = serialText.empty() ? 0 : static_cast<Long>(std::stol(serialText));
  const std::string dateText = txt::Date::FromSerial(static_cast<long>(date)).text();

  std::string sql = "SELECT " + key + " FROM " + table + " WHERE (?1 = 0 OR lngOperatorID = ?1) AND (?2 <= 0 OR lngOrganizationID = ?2)";
  // Row values compare the bill's place with the given one, field by field.
  const std::string place = "(strDate, TRIM(strReceiptNo), lngReceiptNo)";
  switch (direction) {
    case 0: sql += " AND " + place + " < (?3, ?4, ?5) ORDER BY strDate DESC, TRIM(strReceiptNo) DESC, lngReceiptNo DESC, " + key + " DESC"; break;
    case 1: sql += " AND " + place + " > (?3, ?4, ?5) ORDER BY strDate, TRIM(strReceiptNo), lngReceiptNo, " + key; break;
    case 2: sql += " AND ?3 = ?3 AND ?4 = ?4 AND ?5 = ?5 ORDER BY strDate DESC, TRIM(strReceiptNo) DESC, lngReceiptNo DESC, " + key + " DESC"; break;
    default: sql += " AND ?3 = ?3 AND ?4 = ?4 AND ?5 = ?5 ORDER BY strDate, TRIM(strReceiptNo), lngReceiptNo, " + key; break;
  }
  sql += " LIMIT 1";
  const db::Value id = session_->Db().Scalar(sql, {makerID, organizationID, dateText, prefix, serial});
  return id.isNull() ? 0 : static_cast<Long>(id.toLong());
}

}  // namespace refhost
