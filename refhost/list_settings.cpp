/*
 * Holds one list's column set for the session's operator, read from ListSetting and
 * ListSettingField and edited in memory until Save writes it back. ListID and Refresh both go
 * through load, which first resets every member, so unsaved edits are lost. Save inserts the head
 * row on first use and then rewrites all field rows. The field getters and setters share field(),
 * which maps the 1-based field number onto fields_.
 */
#include "refhost/list_settings.h"

#include <utility>

#include "platform/db/db.h"
#include "refhost/session.h"

namespace refhost {

using host::Byte;
using host::Integer;
using host::Long;

ListSettingsObject::ListSettingsObject(std::shared_ptr<Session> session) : session_(std::move(session)) {}

bool ListSettingsObject::answers(com::REFIID riid) const { return riid == com::iidOf<host::ListSettings>(); }

void ListSettingsObject::ListID(Long id) {
  listID_ = id;
  // Setting the ID, even to the value it already holds, reloads and drops unsaved edits.
  load();
}

void ListSettingsObject::load() {
  storedID_ = 0;
  fixedCount_ = 0;
  fromText_.clear();
  whereText_.clear();
  fields_.clear();
  // With no list nothing is read, not even the source's FromText.
  if (listID_ == 0) return;
  auto& db = session_->Db();
  auto head = db.OpenResultset(
      "SELECT lngStoredID, intFixedCount, strFromText, strWhereText FROM ListSetting "
      "WHERE lngListID = ?1 AND lngOperatorID = ?2",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {listID_, session_->OperatorID()});
  // No stored row leaves StoredID 0 and both texts empty; the ListSource lookup below then fills
  // FromText.
  if (!head->IsEOF()) {
    storedID_ = static_cast<Long>((*head)[0].toLong());
    fixedCount_ = static_cast<Integer>((*head)[1].toLong());
    fromText_ = (*head)[2].toText();
    whereText_ = (*head)[3].toText();
  }
  head->Close();
  // A list's rows come from the same tables whether or not its user has stored a set yet.
  if (fromText_.empty()) fromText_ = db.Scalar("SELECT strFromText FROM ListSource WHERE lngListID = ?1", {listID_}).toText();
  // Without a stored set there are no field rows to read, so fields_ stays empty.
  if (storedID_ == 0) return;
  auto rows = db.OpenResultset(
      "SELECT strFieldName, strFieldTypeName, bytDecimals, bytNumberKind, blnSortable, intSortState, lngColWidth "
      "FROM ListSettingField WHERE lngStoredID = ?1 ORDER BY intField",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {storedID_});
  for (; !rows->IsEOF(); rows->MoveNext()) {
    Field f;
    f.name = (*rows)[0].toText();
    f.typeName = (*rows)[1].toText();
    f.decimals = static_cast<Byte>((*rows)[2].toLong());
    f.numberKind = static_cast<Byte>((*rows)[3].toLong());
    f.sortable = (*rows)[4].toLong() != 0;
    f.sortState = static_cast<Integer>((*rows)[5].toLong());
    f.width = static_cast<Long>((*rows)[6].toLong());
    fields_.push_back(std::move(f));
  }
}

void ListSettingsObject::FieldCount(Integer count) {
  if (count < 0) throw host::Error("ListSettings.FieldCount: " + std::to_string(count) + " is not a field count");
  // Growing appends default Fields at the end and cutting drops the last ones: 3 fields set to 5
  // keep the first three and add two text fields.
  fields_.resize(static_cast<std::size_t>(count));
  // FixedCount never exceeds the field count: with 4 fixed, cutting to 2 leaves 2.
  if (fixedCount_ > count) fixedCount_ = count;
}

ListSettingsObject::Field& ListSettingsObject::field(Integer number, const char* member) {
  if (number < 1 || number > FieldCount())
    throw host::Error(std::string("ListSettings.") + member + ": field " + std::to_string(number) +
                      " is not one of the list's " + std::to_string(FieldCount()) + " fields");
  // Field 1 is fields_[0].
  return fields_[static_cast<std::size_t>(number - 1)];
}

std::string ListSettingsObject::FieldTypeName(Integer f) { return field(f, "FieldTypeName").typeName; }
Byte ListSettingsObject::Decimals(Integer f) { return field(f, "Decimals").decimals; }
Byte ListSettingsObject::NumberKind(Integer f) { return field(f, "NumberKind").numberKind; }
bool ListSettingsObject::Sortable(Integer f) { return field(f, "Sortable").sortable; }
Integer ListSettingsObject::SortState(Integer f) { return field(f, "SortState").sortState; }
Long ListSettingsObject::ColWidth(Integer f) { return field(f, "ColWidth").width; }

void ListSettingsObject::SortState(Integer f, Integer state) {
  Field& target = field(f, "SortState");
  // The field is checked before the state, so a bad field number is what gets reported when both
  // are bad.
  if (state < 0 || state > 2)
    throw host::Error("ListSettings.SortState: " + std::to_string(state) + " is not a sort state (0, 1 or 2)");
  target.sortState = state;
}

void ListSettingsObject::ColWidth(Integer f, Long width) {
  Field& target = field(f, "ColWidth");
  if (width < 0) throw host::Error("ListSettings.ColWidth: " + std::to_string(width) + " is not a width");
  target.width = width;
}

void ListSettingsObject::MoveField(Integer intFrom, Integer intTo) {
  Field& a = field(intFrom, "MoveField");
  Field& b = field(intTo, "MoveField");
  // Only the two fields trade places and those between stay put: moving 1 to 3 in A,B,C gives
  // C,B,A.
  std::swap(a, b);
}

void ListSettingsObject::Save() {
  if (listID_ == 0) throw host::Error("ListSettings.Save: the object holds no list");
  auto& db = session_->Db();
  db::Transaction transaction(db);
  // The first save creates the head row with the FromText and WhereText that load found; later
  // saves change only the fixed count.
  if (storedID_ == 0) {
    db.Execute(
        "INSERT INTO ListSetting (lngListID, lngOperatorID, intFixedCount, strFromText, strWhereText) "
        "VALUES (?1, ?2, ?3, ?4, ?5)",
        {listID_, session_->OperatorID(), static_cast<int>(fixedCount_), fromText_, whereText_});
    // The new row's ID sends later saves down the update path and keys the field rows written
    // below.
    storedID_ = static_cast<Long>(db.LastInsertRowId());
  } else {
    db.Execute("UPDATE ListSetting SET intFixedCount = ?1 WHERE lngStoredID = ?2", {static_cast<int>(fixedCount_), storedID_});
  }
  // All field rows are deleted and written again numbered 1..n in the current order, so cut and
  // moved fields are stored as they now stand.
  db.Execute("DELETE FROM ListSettingField WHERE lngStoredID = ?1", {storedID_});
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    db.Execute(
        "INSERT INTO ListSettingField (lngStoredID, intField, strFieldName, strFieldTypeName, bytDecimals, "
        "bytNumberKind, blnSortable, intSortState, lngColWidth) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        {storedID_, static_cast<long long>(i + 1), f.name, f.typeName, static_cast<int>(f.decimals),
         static_cast<int>(f.numberKind), f.sortable ? 1 : 0, static_cast<int>(f.sortState), f.width});
  }
  // Commit is reached only when every statement above ran without throwing.
  transaction.Commit();
}

void ListSettingsObject::Refresh() {
  // The count is taken before load empties fields_.
  const auto count = fields_.size();
  load();
  // A list that was never stored keeps the fields its user set up.
  if (storedID_ == 0 && fields_.size() < count) fields_.resize(count);
}

}  // namespace refhost
