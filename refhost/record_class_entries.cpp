// The host's record object: the lists asked by IDs, the attribute lists of custom items, the
// flexible-field text, and adding, changing and deleting list entries from a list input.
//
// The list input the library hands over (as the platform control it stands on) names the list by its
// ListTag, the key of a host list (HostList.lngRefTag). Adding and changing ask the host's entry
// dialog through the responder: dialog kind "AddRecord" (detail "list=<type> text=<typed text>") or
// "EditRecord" (detail "list=<type> id=<entry>"), answered with the entry's code, a blank and its
// name ("A009 新款文件柜"; a code alone serves as the name too). A cancelled dialog changes nothing.
// Deleting asks "确实要删除“code name”吗？" (Yes/No, No the default) and deletes on Yes. A refusal of the
// database (a code already there, an entry that bills still use) is told in a message box and
// changes nothing. After the work the list input holds the entry (added or changed) or no longer
// lists it (deleted), and done is True.
#include <optional>
#include <string>

#include "platform/db/db.h"
#include "platform/ui/message_box.h"
#include "platform/ui/responder.h"
#include "refhost/detail.h"
#include "refhost/host_controls.h"
#include "refhost/other_services.h"

namespace refhost {

using host::Long;

namespace {

// Positions that take goods (last-level, in use, of a usable status); list column 5 carries each row's
// ID again.
const char* const kPositionListSQL =
    "SELECT p.lngPositionID, p.strPositionCode, p.strPositionName, COALESCE(s.strPositionStatusName, '') AS "
    "strStatus, '' AS strSpare, p.lngPositionID FROM Position p LEFT JOIN PositionStatus s ON "
    "s.lngPositionStatusID = p.lngPositionStatusID WHERE p.blnIsInActive = 0 AND p.blnIsDetail = 1 AND "
    "COALESCE(s.blnIsUsable, 1) = 1 ORDER BY p.strPositionCode";

// Custom item k of the attribute list types (20 custom item 0, 12 to 16 custom items 1 to 5).
int customOfList(Long listType) {
  if (listType == 20) return 0;
  if (listType >= 12 && listType <= 16) return static_cast<int>(listType - 11);
  throw host::Error("RecordClass.GetAttributeListSQL: list " + std::to_string(listType) + " is no custom item list");
}

struct ListTable {
  Long listType = 0;
  std::string table, id, code, name;
};

ListTextControl& listInput(ui::Control* input, const char* member) {
  auto* list = dynamic_cast<ListTextControl*>(HostControlOf(input));
  if (!list) throw host::Error(std::string(member) + ": the control is no list input of the host");
  return *list;
}

ListTable tableOf(db::Connection& db, ListTextControl& list, const char* member) {
  auto rs = db.OpenResultset(
      "SELECT lngListType, strTableName, strIDColumn, strCodeColumn, strNameColumn FROM HostList WHERE lngRefTag = ?1 "
      "ORDER BY lngListType LIMIT 1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {list.ListTag()});
  if (rs->IsEOF())
    throw host::Error(std::string(member) + ": the list input names no list of the host (tag " +
                      std::to_string(list.ListTag()) + ")");
  ListTable t;
  t.listType = static_cast<Long>((*rs)[0].toLong());
  t.table = detail::RequireIdentifier((*rs)[1].toText(), member);
  t.id = detail::RequireIdentifier((*rs)[2].toText(), member);
  t.code = detail::RequireIdentifier((*rs)[3].toText(), member);
  t.name = detail::RequireIdentifier((*rs)[4].toText(), member);
  return t;
}

// Code and name from the entry dialog's answer; nothing for a cancelled or empty one.
std::optional<std::pair<std::string, std::string>> askEntry(const std::string& kind, const std::string& detail) {
  const auto reply = ui::Responder::current().dialog(kind, detail);
  if (!reply) return std::nullopt;
  const std::string text = detail::Trim(*reply);
  if (text.empty()) return std::nullopt;
  const auto blank = text.find(' ');
  if (blank == std::string::npos) return std::pair{text, text};
  return std::pair{text.substr(0, blank), detail::Trim(text.substr(blank + 1))};
}

void refused(const std::string& text) {
  ui::MessageBoxA(0, text, "输入错误", ui::MB_TASKMODAL + ui::MB_ICONEXCLAMATION);
}

}  // namespace

std::string RecordClassObject::GetListSQLByIDs(Long listType, host::CustomIDs&, Long&, Long, Long, Long, Long, Long,
                                               Long, std::string_view) {
  if (listType == 10) return kPositionListSQL;
  return detail::HostListSQL(session_->Db(), listType, "RecordClass.GetListSQLByIDs").sql;
}

std::unique_ptr<db::Resultset> RecordClassObject::GetListResultsetByIDs(Long listType, host::CustomIDs&, Long key1,
                                                                        Long&, Long, Long, Long, Long,
                                                                        std::string_view) {
  if (listType == 10) return session_->Db().OpenResultset(kPositionListSQL, db::CursorType::Static);
  const detail::HostListQuery q = detail::HostListSQL(session_->Db(), listType, "RecordClass.GetListResultsetByIDs");
  db::Params params;
  if (q.keyedByPartner) params.emplace_back(key1);
  return session_->Db().OpenResultset(q.sql, db::CursorType::Static, db::LockType::ReadOnly, params);
}

// The values in use of the custom item; "" when the item does not take that custom item (item 0: any).
std::string RecordClassObject::GetAttributeListSQL(Long listType, Long itemID) {
  const std::string k = std::to_string(customOfList(listType));
  if (itemID > 0) {
    const db::Value takes = session_->Db().Scalar(
        "SELECT blnUseCustom" + k + " <> 0 OR bytCustomRequired" + k + " <> 0 FROM Item WHERE lngItemID = ?1", {itemID});
    if (takes.isNull() || takes.toLong() == 0) return {};
  }
  return "SELECT lngCustomID, strCustomCode, strCustomName FROM CUSTOM" + k +
         " WHERE BLNISINACTIVE = 0 ORDER BY strCustomCode";
}

// The names of the organization's segments in use, in segment order and joined by "/", for the kind of
// bill of the flexible-field input the control stands for (every kind when it is none).
std::string RecordClassObject::GetFlexibleText(Long organizationID, Long, ui::Control* control) {
  Long receiptType = 0;
  if (auto* flexible = dynamic_cast<FlexibleInControl*>(HostControlOf(control))) receiptType = flexible->ReceiptType();
  auto rs = session_->Db().OpenResultset(
      "SELECT strSegmentName FROM FlexSegment WHERE lngOrganizationID = ?1 AND (?2 = 0 OR lngReceiptTypeID = ?2) AND "
      "blnIsInActive = 0 ORDER BY lngReceiptTypeID, intSegmentNo",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {organizationID, receiptType});
  std::string out;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    if (!out.empty()) out += "/";
    out += (*rs)[0].toText();
  }
  return out;
}

void RecordClassObject::AddRecord(ui::Control* input, std::string_view text, Long partnerID, Long billTypeID, Long,
                                  Long, Long, Long, Long, Long, bool& done) {
  const char* member = "RecordClass.AddRecord";
  done = false;
  ListTextControl& list = listInput(input, member);
  db::Connection& db = session_->Db();
  const ListTable t = tableOf(db, list, member);
  const auto entry = askEntry("AddRecord", "list=" + std::to_string(t.listType) + " text=" + detail::Trim(text));
  if (!entry) return;
  std::string columns = t.id + ", " + t.code + ", " + t.name;
  std::string values = "?1, ?2, ?3";
  const Long id = static_cast<Long>(db.Scalar("SELECT COALESCE(MAX(" + t.id + "), 0) + 1 FROM " + t.table).toLong());
  db::Params params{id, entry->first, entry->second};
  // What an entry of these lists cannot be without: its partner, organization or kind of bill.
  const auto extra = [&](const char* column, db::Value value) {
    params.push_back(std::move(value));
    columns += std::string(", ") + column;
    values += ", ?" + std::to_string(params.size());
  };
  if (t.listType == 24) extra("lngCustomerID", partnerID);
  if (t.listType == 26) extra("lngOrganizationID", session_->OrganizationID());
  if (t.listType == 21) {
    const db::Value kind = db.Scalar("SELECT lngReceiptTypeID FROM BillType WHERE lngBillTypeID = ?1", {billTypeID});
    extra("lngReceiptTypeID", kind.isNull() ? db::Value(billTypeID) : kind);
  }
  try {
    db.Execute("INSERT INTO " + t.table + " (" + columns + ") VALUES (" + values + ")", params);
  } catch (const db::Error& e) {
    refused(e.kind() == db::ErrorKind::UniqueViolation ? "编码“" + entry->first + "”已存在！"
                                                        : "“" + entry->first + " " + entry->second + "”不能新增：" +
                                                              e.message());
    return;
  }
  list.Offer(id, entry->first, entry->second);
  done = true;
}

void RecordClassObject::EditRecord(ui::Control* input, Long id, std::string_view, Long, bool& done, Long, Long, Long,
                                   db::Value&) {
  const char* member = "RecordClass.EditRecord";
  done = false;
  if (id <= 0) return;
  ListTextControl& list = listInput(input, member);
  db::Connection& db = session_->Db();
  const ListTable t = tableOf(db, list, member);
  if (db.Scalar("SELECT 1 FROM " + t.table + " WHERE " + t.id + " = ?1", {id}).isNull()) return;
  const auto entry = askEntry("EditRecord", "list=" + std::to_string(t.listType) + " id=" + std::to_string(id));
  if (!entry) return;
  try {
    db.Execute("UPDATE " + t.table + " SET " + t.code + " = ?2, " + t.name + " = ?3 WHERE " + t.id + " = ?1",
               {id, entry->first, entry->second});
  } catch (const db::Error& e) {
    refused(e.kind() == db::ErrorKind::UniqueViolation ? "编码“" + entry->first + "”已存在！"
                                                        : "“" + entry->first + "”不能修改：" + e.message());
    return;
  }
  list.Offer(id, entry->first, entry->second);
  done = true;
}

void RecordClassObject::DeleteRecord(ui::Control* input, Long id, Long, Long, Long, Long, bool& done) {
  const char* member = "RecordClass.DeleteRecord";
  done = false;
  if (id <= 0) return;
  ListTextControl& list = listInput(input, member);
  db::Connection& db = session_->Db();
  const ListTable t = tableOf(db, list, member);
  auto rs = db.OpenResultset("SELECT " + t.code + ", " + t.name + " FROM " + t.table + " WHERE " + t.id + " = ?1",
                             db::CursorType::ForwardOnly, db::LockType::ReadOnly, {id});
  if (rs->IsEOF()) return;
  const std::string shown = detail::Trim((*rs)[0].toText()) + " " + detail::Trim((*rs)[1].toText());
  rs->Close();
  if (ui::MessageBoxA(0, "确实要删除“" + shown + "”吗？", "删除",
                      ui::MB_TASKMODAL + ui::MB_ICONQUESTION + ui::MB_YESNO + ui::MB_DEFBUTTON2) != ui::IDYES)
    return;
  try {
    db.Execute("DELETE FROM " + t.table + " WHERE " + t.id + " = ?1", {id});
  } catch (const db::Error&) {
    refused("“" + shown + "”已被使用，不能删除！");
    return;
  }
  list.Withdraw(id);
  done = true;
}

}  // namespace refhost
