// The reference host's checks of what a bill holds before it is saved, and its partner record.
//
// What the checks accept, over the database:
// - CheckRowInput: a line's item and its custom-item values exist and are in use (an item of 0 is an
//   empty line and passes). Whether the partner may take the item is the library's own check.
// - CheckHeadDimensions: the head's department, employee, statistic class and project exist, are in
//   use and are open to the operator under data rights (0 means none chosen and passes).
// - CheckCustomItemValue: the item takes custom item k and the value is an entry of that list in use.
// - CheckItemPosition: the item keeps stock (category '1' or '5') and the position is a last-level
//   position in use whose status takes goods.
// - CheckFlexibleID: every listed value is an entry in use of one of the organization's segments for
//   the kind of bill, at most one per segment, and every required segment has one.
// - CheckCreditAlarm: the customer's receivable balance in the login organization plus the amount
//   handed in must stay within the customer's credit limit (CustomerEx); a customer without a limit
//   (no row, or 0) is not checked. Beyond it, an operator who may exceed the limit, or a customer
//   allowed to go over it, is asked whether to save anyway; anyone else is told that the bill cannot
//   be saved.
// The host speaks for itself where a member says so (HostSays: a box owned by the window, or the
// message log while the window is hidden).
#include <map>
#include <set>
#include <string>

#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/ui/message_box.h"
#include "refhost/business_rules.h"
#include "refhost/detail.h"
#include "refhost/host_messages.h"

namespace refhost {

using host::Integer;
using host::Long;

namespace {

std::string customTable(Integer k) {
  if (k < 0 || k > 5) throw host::Error("BusinessRulesService: there is no custom item " + std::to_string(k));
  return "CUSTOM" + std::to_string(k);
}

// The receipt type (12 sale order, 1 purchase order) of what the library hands in as a bill type:
// a bill type of the host, or the receipt type itself.
Long receiptKindOf(db::Connection& db, Long billTypeOrReceiptType) {
  const db::Value v =
      db.Scalar("SELECT lngReceiptTypeID FROM BillType WHERE lngBillTypeID = ?1", {billTypeOrReceiptType});
  return v.isNull() ? billTypeOrReceiptType : static_cast<Long>(v.toLong());
}

}  // namespace

// ---- Lines --------------------------------------------------------------------------------------------------

Integer BusinessRules::CheckRowInput(Long itemID, Long, Long, Long, host::CustomIDs& customIDs, std::string& message,
                                     Long row, Long, Long, Long) {
  if (itemID <= 0) return -1;
  db::Connection& db = session_->Db();
  // Run for every line of a bill: a line that passes costs one lookup of its state per entry; the
  // names are read only for the message of one that does not.
  auto line = [row] { return "第" + std::to_string(row) + "行"; };
  const db::Value itemInactive = keptScalar(kItemStateSql, itemID);
  if (itemInactive.isNull()) {
    message = line() + "的物资（ID " + std::to_string(itemID) + "）不存在！";
    return 0;
  }
  if (itemInactive.toLong() != 0) {
    auto item = db.OpenResultset("SELECT strItemCode, strItemName FROM Item WHERE lngItemID = ?1",
                                 db::CursorType::ForwardOnly, db::LockType::ReadOnly, {itemID});
    message = line() + "的物资“" + detail::Trim((*item)[0].toText()) + " " + (*item)[1].toText() + "”已停用！";
    return 0;
  }
  for (Integer k = 0; k < 6; ++k) {
    const Long value = customIDs[static_cast<std::size_t>(k)];
    if (value <= 0) continue;
    const std::string table = customTable(k);
    const db::Value inactive = db.Scalar("SELECT COALESCE(BLNISINACTIVE, 0) FROM " + table + " WHERE lngCustomID = ?1", {value});
    auto custom = [&] { return line() + "的自定义项目" + std::to_string(k); };
    if (inactive.isNull()) {
      message = custom() + "的值（ID " + std::to_string(value) + "）不存在！";
      return 0;
    }
    if (inactive.toLong() != 0) {
      auto rs = db.OpenResultset("SELECT strCustomCode, strCustomName FROM " + table + " WHERE lngCustomID = ?1",
                                 db::CursorType::ForwardOnly, db::LockType::ReadOnly, {value});
      message = custom() + "“" + detail::Trim((*rs)[0].toText()) + " " + (*rs)[1].toText() + "”已停用！";
      return 0;
    }
  }
  return -1;
}

bool BusinessRules::CheckCustomItemValue(Integer index, Long itemID, Long valueID) {
  const std::string table = customTable(index);
  if (valueID <= 0 || itemID <= 0) return false;
  db::Connection& db = session_->Db();
  const std::string k = std::to_string(index);
  const db::Value takes = db.Scalar(
      "SELECT blnUseCustom" + k + " <> 0 OR bytCustomRequired" + k + " <> 0 FROM Item WHERE lngItemID = ?1", {itemID});
  if (takes.isNull() || takes.toLong() == 0) return false;
  const db::Value inactive = db.Scalar("SELECT BLNISINACTIVE FROM " + table + " WHERE lngCustomID = ?1", {valueID});
  return !inactive.isNull() && inactive.toLong() == 0;
}

bool BusinessRules::CheckItemPosition(Long itemID, Long positionID, bool& usable) {
  usable = false;
  if (itemID <= 0 || positionID <= 0) return usable;
  db::Connection& db = session_->Db();
  const db::Value category = db.Scalar(
      "SELECT COALESCE(n.strItemCategory, '1') FROM Item i LEFT JOIN ItemNature n ON n.lngItemNatureID = "
      "i.lngItemNatureID WHERE i.lngItemID = ?1",
      {itemID});
  if (category.isNull()) return usable;
  const std::string kind = detail::Trim(category.toText());
  if (kind != "1" && kind != "5") return usable;
  usable = !db.Scalar("SELECT 1 FROM Position p LEFT JOIN PositionStatus s ON s.lngPositionStatusID = "
                      "p.lngPositionStatusID WHERE p.lngPositionID = ?1 AND p.blnIsInActive = 0 AND p.blnIsDetail = 1 "
                      "AND COALESCE(s.blnIsUsable, 1) = 1",
                      {positionID})
                .isNull();
  return usable;
}

// ---- The head -------------------------------------------------------------------------------------------------

Long BusinessRules::CheckHeadDimensions(ui::Form* form, Long, Long departmentID, Long employeeID, Long classID,
                                        Long projectID, Long, Long) {
  struct Dimension {
    Long listType;
    Long id;
    const char* what;
  };
  const Dimension dimensions[] = {
      {2, departmentID, "部门"}, {55, employeeID, "职员"}, {4, classID, "统计分类"}, {17, projectID, "项目"}};
  for (const Dimension& d : dimensions) {
    if (d.id <= 0) continue;
    // An entry that is gone has no name to show: its ID says which one was meant.
    const auto shown = [&] {
      std::string code, name;
      return GetListItemCodeName(d.listType, d.id, code, name)
                 ? std::string(d.what) + "“" + detail::Trim(code + " " + name) + "”"
                 : std::string(d.what) + "（ID " + std::to_string(d.id) + "）";
    };
    const std::string problem = entryProblem(d.listType, d.id, shown);
    if (problem.empty()) continue;
    HostSays(*session_, form, problem, "保存单据", ui::MB_TASKMODAL + ui::MB_ICONEXCLAMATION);
    return 0;
  }
  return -1;
}

std::string BusinessRules::NormalizeFlexibleID(std::string_view flexibleID, Long organizationID, Long billType) {
  const std::string given = detail::Trim(flexibleID);
  if (!given.empty()) return given;
  // Nothing chosen: the defaults of the organization's segments for the kind of bill, in segment order.
  db::Connection& db = session_->Db();
  auto rs = db.OpenResultset(
      "SELECT s.lngDefaultValueID FROM FlexSegment s JOIN FlexValue v ON v.lngFlexValueID = s.lngDefaultValueID "
      "AND v.lngFlexSegmentID = s.lngFlexSegmentID AND v.blnIsInActive = 0 WHERE s.lngOrganizationID = ?1 AND "
      "s.lngReceiptTypeID = ?2 AND s.blnIsInActive = 0 ORDER BY s.intSegmentNo",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {organizationID, receiptKindOf(db, billType)});
  std::string out;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    if (!out.empty()) out += ',';
    out += std::to_string((*rs)[0].toLong());
  }
  return out;
}

bool BusinessRules::CheckFlexibleID(std::string_view flexibleID, Long organizationID, Long billType,
                                    std::string& message) {
  db::Connection& db = session_->Db();
  struct Segment {
    std::string name;
    bool required = false;
    bool taken = false;
  };
  std::map<Long, Segment> segments;
  {
    auto rs = db.OpenResultset(
        "SELECT lngFlexSegmentID, strSegmentName, blnIsRequired FROM FlexSegment WHERE lngOrganizationID = ?1 AND "
        "lngReceiptTypeID = ?2 AND blnIsInActive = 0 ORDER BY intSegmentNo",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {organizationID, receiptKindOf(db, billType)});
    for (; !rs->IsEOF(); rs->MoveNext())
      segments[static_cast<Long>((*rs)[0].toLong())] = {(*rs)[1].toText(), (*rs)[2].toLong() != 0, false};
  }
  const std::string text(flexibleID);
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const std::string part = detail::Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    if (part.empty()) continue;
    if (part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) {
      message = "智能核算的值“" + part + "”不正确！";
      return false;
    }
    auto rs = db.OpenResultset("SELECT lngFlexSegmentID, strFlexCode, strFlexName, blnIsInActive FROM FlexValue "
                               "WHERE lngFlexValueID = ?1",
                               db::CursorType::ForwardOnly, db::LockType::ReadOnly, {std::stol(part)});
    const auto segment = rs->IsEOF() ? segments.end() : segments.find(static_cast<Long>((*rs)[0].toLong()));
    if (segment == segments.end() || (*rs)[3].toLong() != 0) {
      message = "智能核算的值“" + part + "”不存在或已停用！";
      return false;
    }
    if (segment->second.taken) {
      message = "智能段“" + segment->second.name + "”只能取一个值！";
      return false;
    }
    segment->second.taken = true;
  }
  for (const auto& [id, s] : segments)
    if (s.required && !s.taken) {
      message = "智能段“" + s.name + "”不能为空！";
      return false;
    }
  return true;
}

// ---- Partners ---------------------------------------------------------------------------------------------------

bool BusinessRules::GetCustomerInfo(Long customerID, host::CustomerInfoRecord& record) {
  record = host::CustomerInfoRecord{};
  auto rs = session_->Db().OpenResultset(
      "SELECT c.lngCustomerID, c.lngTermID, c.lngEmployeeID, c.strCustomerCode, c.strCustomerName, "
      "c.lngDepartmentID, c.strCategory, COALESCE((SELECT a.strCustomerAddressName FROM CustomerAddress a WHERE "
      "a.lngCustomerID = c.lngCustomerID AND a.blnIsInActive = 0 ORDER BY a.lngCustomerAddressID LIMIT 1), ''), "
      "c.lngCurrencyID, c.blnIsAllItem, c.blnIsPay, c.blnIsInActive FROM Customer c WHERE c.lngCustomerID = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {customerID});
  if (rs->IsEOF()) return false;
  const auto& r = *rs;
  auto l = [&](int i) { return static_cast<Long>(r[i].toLong()); };
  record.lngValue1 = l(0);
  record.lngValue2 = l(1);
  record.lngValue3 = l(2);
  record.strText1 = r[3].toText();
  record.strText2 = r[4].toText();
  record.lngValue4 = l(5);
  record.strText3 = r[6].toText();
  record.strText4 = r[7].toText();
  record.lngValue5 = l(8);
  record.lngValue6 = l(9);
  record.blnIsPay = l(10) != 0;
  record.lngValue7 = l(11);
  return true;
}

bool BusinessRules::CheckCreditAlarm(ui::Form* form, Long& customerID, std::string_view, double amount,
                                     Integer mayExceed, Integer) {
  if (customerID <= 0) return false;
  db::Connection& db = session_->Db();
  auto limitRow = db.OpenResultset(
      "SELECT x.dblCreditLimit, x.blnAllowOverCredit, c.strCustomerCode, c.strCustomerName FROM CustomerEx x JOIN "
      "Customer c ON c.lngCustomerID = x.lngCustomerID WHERE x.lngCustomerID = ?1 AND x.lngOrganizationID = ?2",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {customerID, session_->OrganizationID()});
  if (limitRow->IsEOF()) return false;
  const double limit = (*limitRow)[0].toDouble();
  const bool customerMayExceed = (*limitRow)[1].toLong() != 0;
  const std::string who = detail::Trim((*limitRow)[2].toText()) + " " + (*limitRow)[3].toText();
  limitRow->Close();
  if (limit <= 0) return false;
  const double balance =
      db.Scalar("SELECT COALESCE(SUM(d.dblUnvoucherDebit - d.dblUnvoucherCredit), 0) FROM AccountDaily d JOIN Account a "
                "ON a.lngAccountID = d.lngAccountID WHERE a.lngAccountNatureID = 3 AND d.lngCustomerID = ?1 AND "
                "d.lngSourceOrganizationID = ?2",
                {customerID, session_->OrganizationID()})
          .toDouble();
  if (balance + amount <= limit) return false;
  const std::string text = "客户“" + who + "”的应收余额" + txt::NumberText(balance) + "加本单金额" +
                           txt::NumberText(amount) + "超过信用额度" + txt::NumberText(limit);
  if (mayExceed != 0 || customerMayExceed) return !HostAsksToSaveAnyway(*session_, form, text, "信用检查");
  HostSays(*session_, form, text + "，不能保存！", "信用检查", ui::MB_TASKMODAL + ui::MB_ICONEXCLAMATION);
  return true;
}

}  // namespace refhost
