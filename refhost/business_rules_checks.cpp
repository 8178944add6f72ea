// The reference host's checks of a bill just written, run by the library inside its save transaction
// (they see the uncommitted rows), the positioning of an editable detail set on one stored line, and
// the normalisation of a flexible-field entry (an empty one takes the segments' defaults) and its check
// (every required segment in use has a value, and every value given is one of its segment's).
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

struct Tables {
  const char* head;
  const char* key;
  const char* lines;
};

Tables tablesOf(Long receiptType) {
  return receiptType == 12 ? Tables{"SaleOrder", "lngSaleOrderID", "SaleOrderDetail"}
                           : Tables{"PurchaseOrder", "lngPurchaseOrderID", "PurchaseOrderDetail"};
}

// Lines of the bill whose item is missing or inactive.
long badLines(db::Connection& db, const Tables& t, Long billID) {
  const std::string sql = std::string("SELECT COUNT(*) FROM ") + t.lines + " d LEFT JOIN Item i ON i.lngItemID = d.lngItemID " +
                          "WHERE d." + t.key + " = ?1 AND (i.lngItemID IS NULL OR i.blnIsInActive <> 0)";
  return static_cast<long>(db.Scalar(sql, {billID}).toLong());
}

bool headExists(db::Connection& db, const Tables& t, Long billID) {
  return !db.Scalar(std::string("SELECT 1 FROM ") + t.head + " WHERE " + t.key + " = ?1", {billID}).isNull();
}

}  // namespace

bool BusinessRules::SeekDetailRow(db::Resultset& rs, Long detailID, db::Value& value, std::string_view text) {
  std::string column(detail::Trim(text));
  if (column.empty()) {
    for (int i = 0; i < rs.ColumnCount(); ++i) {
      const std::string name = detail::Upper(rs.ColumnName(i));
      if (name.size() > 8 && name.compare(name.size() - 8, 8, "DETAILID") == 0) {
        column = rs.ColumnName(i);
        break;
      }
    }
  }
  if (column.empty() || !rs.HasColumn(column)) return false;
  rs.MoveFirst();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    if (rs[column].toLong() == detailID) {
      value = rs[column];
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
  const Tables t = tablesOf(12);
  return headExists(db, t, billID) && badLines(db, t, billID) == 0 ? -1 : 0;
}

bool BusinessRules::CheckSavedPurchaseBill(Long, Long, Long billID, Integer) {
  db::Connection& db = session_->Db();
  const Tables t = tablesOf(1);
  return headExists(db, t, billID) && badLines(db, t, billID) == 0;
}

Long BusinessRules::CheckSavedBillRows(Long billTypeID, Long billID, Integer, std::string_view) {
  return badLines(session_->Db(), tablesOf(receiptTypeOf(billTypeID, "BusinessRulesService.CheckSavedBillRows")),
                  billID);
}

void BusinessRules::CheckSavedBillCommon(Long, Long billType, Long billID, Integer, bool& blnPassed) {
  const Tables t = tablesOf(billType);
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
  const Tables t = tablesOf(billType);
  const db::Value active = session_->Db().Scalar(
      std::string("SELECT c.blnIsInActive FROM ") + t.head + " h JOIN Customer c ON c.lngCustomerID = h.lngCustomerID " +
          "WHERE h." + t.key + " = ?1",
      {billID});
  blnPassed = !active.isNull() && active.toLong() == 0;
}

namespace {
struct FlexSegmentRow {
  Long id = 0;
  std::string name;
  Long defaultValue = 0;
  bool required = false;
};

// The organization's segments in use for the bills of that type, in their order in an ID text.
std::vector<FlexSegmentRow> flexSegments(db::Connection& db, Long organizationID, Long receiptType) {
  std::vector<FlexSegmentRow> out;
  auto rs = db.OpenResultset(
      "SELECT lngFlexSegmentID, strSegmentName, lngDefaultValueID, blnIsRequired FROM FlexSegment "
      "WHERE lngOrganizationID = ?1 AND lngReceiptTypeID = ?2 AND blnIsInActive = 0 ORDER BY intSegmentNo",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {organizationID, receiptType});
  for (; !rs->IsEOF(); rs->MoveNext())
    out.push_back({static_cast<Long>((*rs)[0].toLong()), (*rs)[1].toText(), static_cast<Long>((*rs)[2].toLong()),
                   (*rs)[3].toLong() != 0});
  return out;
}

std::vector<std::string> splitIDs(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto comma = text.find(',', start);
    parts.push_back(detail::Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}
}  // namespace

std::string BusinessRules::NormalizeFlexibleID(std::string_view flexibleID, Long organizationID, Long billType) {
  const std::string text = detail::Trim(flexibleID);
  if (!text.empty()) return text;
  // No value chosen: each segment takes its default.
  std::string defaults;
  bool any = false;
  const auto segments =
      flexSegments(session_->Db(), organizationID, receiptTypeOf(billType, "BusinessRulesService.NormalizeFlexibleID"));
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (k > 0) defaults += ",";
    defaults += std::to_string(segments[k].defaultValue);
    any = any || segments[k].defaultValue != 0;
  }
  return any ? defaults : std::string();
}

bool BusinessRules::CheckFlexibleID(std::string_view flexibleID, Long organizationID, Long billType,
                                    std::string& message) {
  db::Connection& db = session_->Db();
  const auto segments =
      flexSegments(db, organizationID, receiptTypeOf(billType, "BusinessRulesService.CheckFlexibleID"));
  const auto values = splitIDs(detail::Trim(flexibleID));
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const auto& segment = segments[k];
    const Long value = k < values.size() ? static_cast<Long>(txt::Val(values[k])) : 0;
    if (value == 0) {
      if (!segment.required) continue;
      message = "智能核算段“" + segment.name + "”没有取值";
      return false;
    }
    if (db.Scalar("SELECT 1 FROM FlexValue WHERE lngFlexValueID = ?1 AND lngFlexSegmentID = ?2 AND blnIsInActive = 0",
                  {value, segment.id})
            .isNull()) {
      message = "智能核算段“" + segment.name + "”的取值不存在或已停用";
      return false;
    }
  }
  return true;
}

}  // namespace refhost
