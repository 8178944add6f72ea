/*
 * Hands out, reserves, registers and releases bill numbers, and answers the bill window's
 * questions about bill types, templates, column widths, colours, rights, list entries and discount
 * rows, mostly by querying the session's database. A bill number is a prefix followed by a
 * four-digit serial. Serials are unique per year, period, trimmed prefix and receipt type, and are
 * checked against both the ReceiptNumber reservations and the bills already stored in that receipt
 * type's head table. List definitions are read from HostList once and kept in lists_. Column
 * widths are compared with the widths remembered per grid window in shownWidths_, so a save writes
 * only columns the user changed.
 */
#include "refhost/business_rules.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/dbcs.h"
#include "platform/text/number.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "refhost/detail.h"
#include "refhost/host_messages.h"
#include "refhost/source_choices.h"

namespace refhost {

using host::Byte;
using host::Integer;
using host::Long;

namespace {

// Highest serial, matching the four digits that serialText pads to and that serialStart reads
// back.
constexpr Long kLastSerial = 9999;

// The key a prefix is counted under: at most 6 double-byte units (as the bills store it), without
// blanks at either end ('' for none; the bills store one blank).
std::string prefixKey(std::string_view prefix) { return detail::Trim(txt::SubStr(detail::Trim(prefix), 1, 6)); }

// Pads to four digits, so serial 7 becomes "0007"; a serial above 9999 comes out longer.
std::string serialText(Long serial) { return txt::Format(serial, "0000"); }

// Any receipt type but the sale orders' is looked up among the purchase orders.
const detail::BillTables& billTableOf(Long receiptType) {
  // The fallback to receipt type 1 is dereferenced without a check, so receipt type 1 must always
  // have tables.
  const detail::BillTables* t = detail::BillTablesOf(receiptType);
  return t ? *t : *detail::BillTablesOf(1);
}

}  // namespace

// How one host list is read: the table, its id, code and name columns, and the optional leaf and
// inactive columns (empty when the table has none). All of them are spliced into SQL, so findList
// checks each name before use.
struct BusinessRules::ListDef {
  std::string table;
  std::string id;
  std::string code;
  std::string name;
  std::string leaf;
  std::string inactive;
  bool dataRight = false;
  Long refTag = 0;
  // An entry's state, written as the line check asks an item's, so that the two share the kept answer.
  std::string stateSql;
};

// The session supplies the database, organization and operator; rights answers the right and
// data-right checks.
BusinessRules::BusinessRules(std::shared_ptr<Session> session, com::ComPtr<Rights> rights)
    : session_(std::move(session)), rights_(std::move(rights)) {}

// Reports only the BusinessRulesService interface; any other interface id is refused.
bool BusinessRules::answers(com::REFIID riid) const { return riid == com::iidOf<host::BusinessRulesService>(); }

// The reference host keeps nothing per session or controller to prepare.
void BusinessRules::PrepareSession() {}
void BusinessRules::PrepareData() {}

// Each caller passes its own name, so the error names the member that was given an unknown bill
// type. Several members call this only to get that error.
Long BusinessRules::receiptTypeOf(Long billTypeID, const char* member) {
  const db::Value v =
      session_->Db().Scalar("SELECT lngReceiptTypeID FROM BillType WHERE lngBillTypeID = ?1", {billTypeID});
  if (v.isNull()) throw host::Error(std::string(member) + ": there is no bill type " + std::to_string(billTypeID));
  return static_cast<Long>(v.toLong());
}

// ---- Bill numbers ------------------------------------------------------------------------------------------

std::string BusinessRules::GetNewReceiptNo(Integer intYear, Byte bytPeriod, Long billTypeID, std::string_view prefix,
                                           std::string_view, Long lngStart, Long lngMax) {
  const char* member = "BusinessRulesService.GetNewReceiptNo";
  db::Connection& db = session_->Db();
  const Long receiptType = receiptTypeOf(billTypeID, member);
  const std::string key = prefixKey(prefix);
  const Long last = lngMax > 0 ? std::min(lngMax, kLastSerial) : kLastSerial;

  // The write lock is held from the first read to the reservation (the caller's transaction or a short
  // one of ours; both begin immediate), so two connections cannot pick the same serial.
  std::optional<db::Transaction> own;
  // A short transaction is opened only when the caller has none; with one already open, the
  // caller's transaction keeps the lock and decides the commit.
  if (!db.InTransaction()) own.emplace(db);

  // Gathers every serial that cannot be handed out: reservations in any state, plus numbers
  // already saved on bills.
  std::set<Long> used;
  {
    // Reservations of every bill type stored in the same table: they share that table's numbers.
    auto rs = db.OpenResultset(
        "SELECT r.lngSerial FROM ReceiptNumber r JOIN BillType t ON t.lngBillTypeID = r.lngBillTypeID "
        "WHERE r.intYear = ?1 AND r.bytPeriod = ?2 AND r.strPrefix = ?3 AND t.lngReceiptTypeID = ?4",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {intYear, static_cast<int>(bytPeriod), key, receiptType});
    for (; !rs->IsEOF(); rs->MoveNext()) used.insert(static_cast<Long>((*rs)[0].toLong()));
  }
  const detail::BillTables& bills = billTableOf(receiptType);
  // A head table that has not been created yet holds no bills, so only the reservations count.
  if (detail::TableExists(db, bills.head)) {
    // Bills store the prefix in strReceiptNo and the serial in lngReceiptNo; the trimmed prefix is
    // compared with the same key the reservations use.
    auto rs = db.OpenResultset(std::string("SELECT lngReceiptNo FROM ") + bills.head +
                                   " WHERE intYear = ?1 AND bytPeriod = ?2 AND TRIM(strReceiptNo) = ?3",
                               db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                               {intYear, static_cast<int>(bytPeriod), key});
    for (; !rs->IsEOF(); rs->MoveNext()) used.insert(static_cast<Long>((*rs)[0].toLong()));
  }

  // The first free serial after lngStart. For example, lngStart 0 with serials {1, 2, 4} used
  // gives 3, and lngStart 3 gives 5. The limit is lngMax capped at 9999, or 9999 when lngMax is
  // zero or less.
  Long serial = std::max<Long>(lngStart, 0) + 1;
  while (serial <= last && used.count(serial)) ++serial;
  if (serial > last) {
    // Every serial is taken: the number carries the first one past the limit, which callers refuse;
    // nothing is reserved.
    if (own) own->Commit();
    // The number is built from the prefix as the caller wrote it, not from the trimmed key.
    return std::string(prefix) + serialText(last + 1);
  }
  // Stored with state 1 under the trimmed key; RegisterReceiptNo sets state 2 on the same key, and
  // ReleaseReceiptNo removes the row in either state.
  db.Execute("INSERT INTO ReceiptNumber (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial, bytState, "
             "lngOrganizationID, lngOperatorID) VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7)",
             {intYear, static_cast<int>(bytPeriod), billTypeID, key, serial, session_->OrganizationID(),
              session_->OperatorID()});
  if (own) own->Commit();
  return std::string(prefix) + serialText(serial);
}

bool BusinessRules::RegisterReceiptNo(Integer intYear, Byte bytPeriod, Long billTypeID, std::string_view prefix,
                                      Long serial, Long organizationID) {
  // A serial outside 1 to 9999 is refused before any database work.
  if (serial < 1 || serial > kLastSerial) return false;
  // Called only so that an unknown bill type throws.
  receiptTypeOf(billTypeID, "BusinessRulesService.RegisterReceiptNo");
  // -1 stands for the session's own organization; any other value is stored as given.
  const Long organization = organizationID == -1 ? session_->OrganizationID() : organizationID;
  // Inserts the row, or turns an existing reservation on the same key into state 2 and gives it
  // the new organization and operator.
  session_->Db().Execute(
      "INSERT INTO ReceiptNumber (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial, bytState, "
      "lngOrganizationID, lngOperatorID) VALUES (?1, ?2, ?3, ?4, ?5, 2, ?6, ?7) "
      "ON CONFLICT (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial) DO UPDATE SET bytState = 2, "
      "lngOrganizationID = excluded.lngOrganizationID, lngOperatorID = excluded.lngOperatorID",
      {intYear, static_cast<int>(bytPeriod), billTypeID, prefixKey(prefix), serial, organization,
       session_->OperatorID()});
  return true;
}

bool BusinessRules::ReleaseReceiptNo(Integer intYear, Byte bytPeriod, Long billTypeID, std::string_view prefix,
                                     Long serial, Integer, Long) {
  // Any serial in range returns true, even when no row matched; the bill type is not checked here.
  if (serial < 1 || serial > kLastSerial) return false;
  session_->Db().Execute(
      "DELETE FROM ReceiptNumber WHERE intYear = ?1 AND bytPeriod = ?2 AND lngBillTypeID = ?3 AND strPrefix = ?4 "
      "AND lngSerial = ?5",
      {intYear, static_cast<int>(bytPeriod), billTypeID, prefixKey(prefix), serial});
  return true;
}

namespace {
// Where the serial of a number begins: its trailing digits, at most four of them.
std::size_t serialStart(std::string_view receiptNo) {
  // Moves back over trailing digits, but no more than four. "PO2023" starts its serial at index 2,
  // "AB12345" at index 3 (serial "2345", prefix "AB1"), and "ABC" at 3, which leaves an empty
  // serial.
  std::size_t start = receiptNo.size();
  while (start > 0 && receiptNo.size() - start < 4 && receiptNo[start - 1] >= '0' && receiptNo[start - 1] <= '9')
    --start;
  return start;
}
}  // namespace

// Everything before the serial; the whole text when it does not end in a digit.
std::string BusinessRules::GetReceiptNoPrefix(std::string_view receiptNo) {
  return std::string(receiptNo.substr(0, serialStart(receiptNo)));
}

// The trailing digits (at most four); empty when the text does not end in a digit.
std::string BusinessRules::GetReceiptNoSerial(std::string_view receiptNo) {
  return std::string(receiptNo.substr(serialStart(receiptNo)));
}

bool BusinessRules::ReceiptNoExists(std::string_view dateText, Long billTypeID, std::string& receiptNo,
                                    Long& ownBillID, Long) {
  const char* member = "BusinessRulesService.ReceiptNoExists";
  const Long receiptType = receiptTypeOf(billTypeID, member);
  // The date text is normalised first; text that is not a date throws rather than returning false.
  const auto date = detail::NormalDate(dateText);
  if (!date) throw host::Error(std::string(member) + ": \"" + std::string(dateText) + "\" is not a date");
  const auto period = detail::FindPeriod(session_->Db(), *date);
  if (!period) return false;  // no accounting period: no bill can carry a number there
  const std::string number = detail::Trim(receiptNo);
  // An empty serial reads as 0, so a number without trailing digits is never reported as taken.
  const double serial = txt::Val(GetReceiptNoSerial(number));
  if (serial <= 0) return false;
  const detail::BillTables& bills = billTableOf(receiptType);
  // The bill whose key is ownBillID is left out, so re-saving a bill with its own number is not a
  // clash. The number is only read here; the trimmed copy is what gets compared.
  return !session_->Db()
              .Scalar(std::string("SELECT 1 FROM ") + bills.head +
                          " WHERE intYear = ?1 AND bytPeriod = ?2 AND TRIM(strReceiptNo) = ?3 AND lngReceiptNo = ?4 "
                          "AND " + bills.key + " <> ?5 LIMIT 1",
                      {period->year, static_cast<int>(period->period), prefixKey(GetReceiptNoPrefix(number)),
                       static_cast<Long>(serial), ownBillID})
              .isNull();
}

// A four-digit year followed by a two-digit period, so period 3 ends in "03". Text that is not a
// date, or a date outside every period, gives an empty string.
std::string BusinessRules::GetPeriodCode(std::string& dateText) {
  const auto date = detail::NormalDate(dateText);
  if (!date) return {};
  const auto period = detail::FindPeriod(session_->Db(), *date);
  if (!period) return {};
  return txt::Format(period->year, "0000") + txt::Format(period->period, "00");
}

// Unlike receiptTypeOf, an unknown bill type does not throw here.
Long BusinessRules::GetPeriodCheckMode(Long billTypeID) {
  return static_cast<Long>(
      session_->Db().Scalar("SELECT lngPeriodCheckMode FROM BillType WHERE lngBillTypeID = ?1", {billTypeID}).toLong());
}

// ---- Bill types and templates ---------------------------------------------------------------------------------

bool BusinessRules::GetDefaultBillType(Integer billClass, Long& billTypeID, std::string& billTypeName) {
  // A bill type flagged as default wins; if none is flagged, the first one by intOrder and then by
  // id is taken.
  auto rs = session_->Db().OpenResultset(
      "SELECT lngBillTypeID, strBillTypeName FROM BillType WHERE bytBillClass = ?1 "
      "ORDER BY blnIsDefault DESC, intOrder, lngBillTypeID LIMIT 1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {static_cast<int>(billClass)});
  // With no bill type in the class, the outputs keep what the caller passed in.
  if (rs->IsEOF()) return false;
  billTypeID = static_cast<Long>((*rs)[0].toLong());
  billTypeName = (*rs)[1].toText();
  return true;
}

// Falls back to reading the id as a receipt type id, and only when the ReceiptType table exists;
// otherwise the result is empty.
std::string BusinessRules::GetReceiptTypeName(Long billTypeID) {
  const db::Value name =
      session_->Db().Scalar("SELECT strBillTypeName FROM BillType WHERE lngBillTypeID = ?1", {billTypeID});
  if (!name.isNull()) return name.toText();
  if (!detail::TableExists(session_->Db(), "ReceiptType")) return {};
  return session_->Db()
      .Scalar("SELECT strReceiptTypeName FROM ReceiptType WHERE lngReceiptTypeID = ?1", {billTypeID})
      .toText();
}

bool BusinessRules::FillTypeCombo(ui::Control* combo, Integer billClass) {
  // Anything but a combo box throws rather than returning false.
  auto* box = dynamic_cast<ui::ComboBox*>(combo);
  if (!box) throw host::Error("BusinessRulesService.FillTypeCombo: the control is not a combo box");
  box->Clear();
  auto rs = session_->Db().OpenResultset(
      "SELECT lngBillTypeID, strBillTypeName FROM BillType WHERE bytBillClass = ?1 ORDER BY intOrder, lngBillTypeID",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {static_cast<int>(billClass)});
  for (; !rs->IsEOF(); rs->MoveNext()) {
    box->AddItem((*rs)[1].toText());
    // NewIndex is the item just added, so each entry's item data holds its bill type id, in the
    // same order FillTypeCombo lists them.
    box->ItemData(box->NewIndex(), static_cast<long>((*rs)[0].toLong()));
  }
  return true;
}

Long BusinessRules::LookupIDByText(std::string_view text) {
  // The name is trimmed before it is compared with the bill type names exactly.
  return static_cast<Long>(session_->Db()
                               .Scalar("SELECT lngBillTypeID FROM BillType WHERE strBillTypeName = ?1",
                                       {detail::Trim(text)})
                               .toLong());
}

db::Value BusinessRules::QueryListValue(Long listType, Long key, Long) {
  db::Connection& db = session_->Db();
  // List 21 is answered with the bill type's default template. List 26 ignores key and gives the
  // first active address of the session's organization. Every other list gets an empty value.
  if (listType == 21) return db.Scalar("SELECT lngDefaultTemplateID FROM BillType WHERE lngBillTypeID = ?1", {key});
  if (listType == 26)
    return db.Scalar(
        "SELECT lngOrganizationAddressID FROM OrganizationAddress WHERE lngOrganizationID = ?1 AND blnIsInActive = 0 "
        "ORDER BY lngOrganizationAddressID LIMIT 1",
        {session_->OrganizationID()});
  return {};
}

bool BusinessRules::GetDefaultTemplateAndPrefix(Long billTypeID, Long& templateID, std::string& prefix, Long) {
  // A prefix saved for the default template through SaveTemplatePrefix wins; the left join falls
  // back to the bill type's default prefix when the template has none.
  auto rs = session_->Db().OpenResultset(
      "SELECT t.lngDefaultTemplateID, COALESCE(p.strPrefix, t.strDefaultPrefix) FROM BillType t "
      "LEFT JOIN TemplatePrefix p ON p.lngTemplateID = t.lngDefaultTemplateID WHERE t.lngBillTypeID = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {billTypeID});
  if (rs->IsEOF()) return false;
  templateID = static_cast<Long>((*rs)[0].toLong());
  prefix = (*rs)[1].toText();
  return true;
}

bool BusinessRules::GetTypeDefaultTemplate(Long billTypeID, Long& templateID, std::string&) {
  const Long receiptType = receiptTypeOf(billTypeID, "BusinessRulesService.GetTypeDefaultTemplate");
  db::Connection& db = session_->Db();
  // A template given by the caller is kept only while it is active and belongs to the bill type's
  // receipt type; otherwise it is replaced by the bill type's default, and false means there is
  // none.
  if (templateID > 0 &&
      !db.Scalar("SELECT 1 FROM Template WHERE lngTemplateID = ?1 AND lngReceiptTypeID = ?2 AND blnIsInActive = 0",
                 {templateID, receiptType})
           .isNull())
    return true;
  templateID = static_cast<Long>(
      db.Scalar("SELECT lngDefaultTemplateID FROM BillType WHERE lngBillTypeID = ?1", {billTypeID}).toLong());
  return templateID > 0;
}

bool BusinessRules::SaveTemplatePrefix(Long, Long templateID, std::string_view prefix, Integer, Long) {
  // Template ids of 0 or less are refused without writing.
  if (templateID <= 0) return false;
  // One prefix per template, stored trimmed by prefixKey; a later save overwrites it.
  session_->Db().Execute(
      "INSERT INTO TemplatePrefix (lngTemplateID, strPrefix) VALUES (?1, ?2) "
      "ON CONFLICT (lngTemplateID) DO UPDATE SET strPrefix = excluded.strPrefix",
      {templateID, prefixKey(prefix)});
  return true;
}

namespace {

// The bill window's grid and the template it shows (lblHead(4).Tag); nothing when the form is no bill
// window.
struct TemplateGrid {
  // Null when the form has no GrdCol grid.
  ui::FlexGrid* grid = nullptr;
  Long templateID = 0;
};

// A null form gives no grid and template 0. A label tag that is not a number also reads as 0,
// which every caller treats as no template.
TemplateGrid templateGridOf(ui::Form* form) {
  TemplateGrid out;
  if (!form) return out;
  out.grid = dynamic_cast<ui::FlexGrid*>(form->FindControl("GrdCol"));
  if (auto* label = dynamic_cast<ui::Label*>(form->FindControl("lblHead", 4)))
    out.templateID = static_cast<Long>(txt::Val(label->Tag()));
  return out;
}

}  // namespace

// Records the widths now on screen, keyed by the grid's window handle, as the baseline that the
// next save compares with.
void BusinessRules::rememberShownWidths(const ui::FlexGrid& grid, Long templateID) {
  // Windows that are gone have nothing more to compare with.
  std::erase_if(shownWidths_, [](const auto& entry) { return !ui::IsWindow(static_cast<ui::HWND>(entry.first)); });
  const ui::HWND handle = grid.HandleIfCreated();
  // A grid whose window is not created has no handle to key by, so nothing is recorded.
  if (handle == 0) return;
  // Creates the entry or overwrites the earlier baseline for that window.
  ShownWidths& shown = shownWidths_[static_cast<long>(handle)];
  shown.templateID = templateID;
  shown.widths.clear();
  for (long c = 0; c < grid.Cols(); ++c) shown.widths.push_back(grid.ColWidth(c));
}

// Only widths the user changed are written: a close that rewrote every column would tell every session
// on the file that the database changed, and each would drop what it had read.
bool BusinessRules::SaveTemplateColumnWidths(ui::Form* form, Long, bool) {
  const TemplateGrid t = templateGridOf(form);
  if (!t.grid || t.templateID <= 0) return false;
  db::Connection& db = session_->Db();
  // Widths are kept per template and per operator.
  const db::Params key{t.templateID, session_->OperatorID()};
  std::map<long, long> stored;
  {
    auto rs = db.OpenResultset("SELECT intCol, lngWidth FROM TemplateColumnWidth WHERE lngTemplateID = ?1 AND lngOperatorID = ?2",
                               db::CursorType::ForwardOnly, db::LockType::ReadOnly, key);
    for (; !rs->IsEOF(); rs->MoveNext()) stored[static_cast<long>((*rs)[0].toLong())] = static_cast<long>((*rs)[1].toLong());
  }
  // A column with no width of its own shows what the template gives it, as it did when the window
  // applied the template; one never applied here is written whenever it has no stored width.
  const ShownWidths* shown = nullptr;
  // A baseline taken for another template does not count, so every unstored column is then
  // written.
  if (const auto it = shownWidths_.find(static_cast<long>(t.grid->HandleIfCreated()));
      it != shownWidths_.end() && it->second.templateID == t.templateID)
    shown = &it->second;
  // For example, stored {0: 1200}, baseline [1200, 800, 600] and grid [1500, 800, 700] write
  // column 0 (differs from stored) and column 2 (differs from baseline), and skip column 1.
  std::vector<std::pair<long, long>> changed;
  for (long c = 0; c < t.grid->Cols(); ++c) {
    const long width = t.grid->ColWidth(c);
    if (const auto s = stored.find(c); s != stored.end()) {
      if (s->second != width) changed.emplace_back(c, width);
    } else if (!shown || c >= static_cast<long>(shown->widths.size()) ||
               shown->widths[static_cast<std::size_t>(c)] != width) {
      changed.emplace_back(c, width);
    }
  }
  if (!changed.empty()) {
    std::optional<db::Transaction> own;
    // All changed columns are written together, in the caller's transaction or in one of our own.
    if (!db.InTransaction()) own.emplace(db);
    for (const auto& [c, width] : changed)
      db.Execute("INSERT INTO TemplateColumnWidth (lngTemplateID, lngOperatorID, intCol, lngWidth) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT (lngTemplateID, lngOperatorID, intCol) DO UPDATE SET lngWidth = excluded.lngWidth",
                 {t.templateID, session_->OperatorID(), static_cast<Long>(c), static_cast<Long>(width)});
    if (own) own->Commit();
  }
  // The new baseline is taken even when nothing was written, so the next save compares with what
  // is shown now.
  rememberShownWidths(*t.grid, t.templateID);
  return true;
}

bool BusinessRules::LoadTemplateColumnWidths(ui::Form* form, Long) {
  const TemplateGrid t = templateGridOf(form);
  if (!t.grid || t.templateID <= 0) return false;
  auto rs = session_->Db().OpenResultset(
      "SELECT intCol, lngWidth FROM TemplateColumnWidth WHERE lngTemplateID = ?1 AND lngOperatorID = ?2",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {t.templateID, session_->OperatorID()});
  bool any = false;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const long col = static_cast<long>((*rs)[0].toLong());
    // Stored columns past the grid's last column are skipped but still make the result true.
    if (col < t.grid->Cols()) t.grid->ColWidth(col, static_cast<long>((*rs)[1].toLong()));
    any = true;
  }
  // The baseline is taken after the stored widths are applied, so they do not count as user
  // changes at the next save.
  rememberShownWidths(*t.grid, t.templateID);
  return any;
}

bool BusinessRules::ResetTemplateColumnWidths(ui::Form* form) {
  const TemplateGrid t = templateGridOf(form);
  // Needs only the template id, not the grid; the widths on screen and the remembered baseline
  // stay as they are.
  if (t.templateID <= 0) return false;
  session_->Db().Execute("DELETE FROM TemplateColumnWidth WHERE lngTemplateID = ?1 AND lngOperatorID = ?2",
                         {t.templateID, session_->OperatorID()});
  return true;
}
// The template's print format (TemplatePrint), format 1 and no special printing for a template without
// a row of its own.
Long BusinessRules::GetTemplatePrintInfo(Long templateID, Integer& special, Long, Long) {
  // The special-printing flag goes back through host::ToVb; the print format is the return value.
  const detail::TemplatePrint print = detail::TemplatePrintOf(session_->Db(), templateID);
  special = host::ToVb(print.special);
  return print.printFormat;
}

host::BillColorSettings BusinessRules::colors(Long templateID) {
  host::BillColorSettings out;
  // The template's own colours over the defaults of template 0.
  auto rs = session_->Db().OpenResultset(
      "SELECT bytColorNo, lngColor FROM ColorSetting WHERE lngTemplateID IN (0, ?1) ORDER BY lngTemplateID = ?1, "
      "bytColorNo",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {templateID});
  // A later row overwrites an earlier one with the same colour number. Since `lngTemplateID = ?1`
  // sorts template-0 rows first, the template's own rows win. Colours with no row keep
  // BillColorSettings' defaults.
  for (; !rs->IsEOF(); rs->MoveNext()) out.color(static_cast<int>((*rs)[0].toLong())) = static_cast<Long>((*rs)[1].toLong());
  return out;
}

host::BillColorSettings BusinessRules::GetTemplateColorSettings(ui::Form*, Long& templateID, Integer&, Integer&) {
  // Only templateID is read; the form and the other arguments are not used.
  return colors(templateID);
}

// Template 0's rows only: the defaults with no template's own colours over them.
void BusinessRules::GetColorSettings(host::BillColorSettings& settings) { settings = colors(0); }

void BusinessRules::ApplyColorSettings(ui::Form* form, host::BillColorSettings& settings, Integer&, Integer&) {
  if (!form) throw host::Error("BusinessRulesService.ApplyColorSettings: no window given");
  // Only records the window's name with the settings in applied_; nothing on the form is changed
  // here.
  applied_.push_back({form->Name(), settings});
}

std::string BusinessRules::GetConfirmStatusText(Byte status) { return detail::ConfirmStatusText(status); }

// ---- Rights per bill type, lists and checks -------------------------------------------------------------------

Long BusinessRules::GetReceiptRightID(Long billTypeID, Integer kind, Byte) {
  // Kind -1 reads the edit right and kind 0 the right to see others' bills; any other kind is 0
  // without a query.
  const char* column = kind == -1 ? "lngEditRightID" : kind == 0 ? "lngViewOthersRightID" : nullptr;
  if (!column) return 0;
  return static_cast<Long>(session_->Db()
                               .Scalar(std::string("SELECT ") + column + " FROM BillType WHERE lngBillTypeID = ?1",
                                       {billTypeID})
                               .toLong());
}

bool BusinessRules::GetPrintedBillRight(Long billType, bool blnModify) {
  // blnModify picks the right to change a printed bill; otherwise the right to reprint one.
  const Long right = static_cast<Long>(
      session_->Db()
          .Scalar(std::string("SELECT ") + (blnModify ? "lngModifyPrintedRightID" : "lngReprintRightID") +
                      " FROM BillType WHERE lngBillTypeID = ?1",
                  {billType})
          .toLong());
  Integer held = 0;
  // The level written to held is not used.
  return rights_->HasRight(right, 0, held);
}

bool BusinessRules::HasBillViewRight(Long billType, Long billID, bool& blnRight) {
  const Long receiptType = receiptTypeOf(billType, "BusinessRulesService.HasBillViewRight");
  const detail::BillTables& bills = billTableOf(receiptType);
  const db::Value maker = session_->Db().Scalar(
      std::string("SELECT lngOperatorID FROM ") + bills.head + " WHERE " + bills.key + " = ?1", {billID});
  // A bill that is not there hides nothing; the maker sees their own bills; others need the right, and
  // the data right on the bill's department.
  if (maker.isNull() || maker.toLong() == session_->OperatorID()) {
    blnRight = true;
  } else {
    Integer held = 0;
    // The right comes from the bill type's view-others column (kind 0 of GetReceiptRightID).
    blnRight = rights_->HasRight(GetReceiptRightID(billType, 0, 0), 0, held);
    if (blnRight) {
      const db::Value department = session_->Db().Scalar(
          std::string("SELECT lngDepartmentID FROM ") + bills.head + " WHERE " + bills.key + " = ?1", {billID});
      // A bill with no department needs no data right.
      blnRight = department.isNull() || rights_->HasDataRight(2, static_cast<Long>(department.toLong()));
    }
  }
  return blnRight;
}

const BusinessRules::ListDef* BusinessRules::findList(Long listType) {
  // A list type looked up before is answered from lists_, including one the host does not have.
  if (auto known = lists_.find(listType); known != lists_.end()) return known->second.get();
  auto rs = session_->Db().OpenResultset(
      "SELECT strTableName, strIDColumn, strCodeColumn, strNameColumn, strLeafColumn, strInactiveColumn, "
      "blnDataRight, lngRefTag FROM HostList WHERE lngListType = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {listType});
  // Stays null when HostList has no row; the null is cached too, so a missing list is queried only
  // once.
  std::shared_ptr<ListDef> d;
  if (!rs->IsEOF()) {
    const char* member = "BusinessRulesService";
    d = std::make_shared<ListDef>();
    // The four required names are always checked; the two optional ones only when they are not
    // empty.
    d->table = detail::RequireIdentifier((*rs)[0].toText(), member);
    d->id = detail::RequireIdentifier((*rs)[1].toText(), member);
    d->code = detail::RequireIdentifier((*rs)[2].toText(), member);
    d->name = detail::RequireIdentifier((*rs)[3].toText(), member);
    d->leaf = (*rs)[4].toText();
    d->inactive = (*rs)[5].toText();
    if (!d->leaf.empty()) detail::RequireIdentifier(d->leaf, member);
    if (!d->inactive.empty()) detail::RequireIdentifier(d->inactive, member);
    d->dataRight = (*rs)[6].toLong() != 0;
    d->refTag = static_cast<Long>((*rs)[7].toLong());
    // For example, table Unit, id lngUnitID and inactive blnIsInActive give "SELECT
    // COALESCE(blnIsInActive, 0) FROM Unit WHERE lngUnitID = ?1". With no inactive column it
    // selects 0, so an entry that exists still gives a non-null value.
    d->stateSql = "SELECT " + (d->inactive.empty() ? std::string("0") : "COALESCE(" + d->inactive + ", 0)") + " FROM " +
                  d->table + " WHERE " + d->id + " = ?1";
  }
  // The lists are the host's set-up: read once for the life of the service.
  return lists_.emplace(listType, std::move(d)).first->second.get();
}

const BusinessRules::ListDef& BusinessRules::list(Long listType, const char* member) {
  const ListDef* d = findList(listType);
  // Turns findList's null into an error naming the calling member.
  if (!d) throw host::Error(std::string(member) + ": the host has no list " + std::to_string(listType));
  return *d;
}

bool BusinessRules::GetListItemCodeName(Long listType, Long id, std::string& code, std::string& name) {
  // Null code or name columns come back as whatever toText gives for null; a missing id returns
  // false with the outputs untouched.
  const ListDef d = list(listType, "BusinessRulesService.GetListItemCodeName");
  auto rs = session_->Db().OpenResultset(
      "SELECT " + d.code + ", " + d.name + " FROM " + d.table + " WHERE " + d.id + " = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {id});
  if (rs->IsEOF()) return false;
  code = (*rs)[0].toText();
  name = (*rs)[1].toText();
  return true;
}

Long BusinessRules::GetListRefTag(Long listType) { return list(listType, "BusinessRulesService.GetListRefTag").refTag; }

std::string BusinessRules::GetCustomerName(Long partnerID, Integer) {
  return session_->Db().Scalar("SELECT strCustomerName FROM Customer WHERE lngCustomerID = ?1", {partnerID}).toText();
}

db::Value BusinessRules::GetOptionArray(std::vector<Byte>& options, Long kind) {
  auto rs = session_->Db().OpenResultset(
      "SELECT intIndex, bytValue FROM OptionArray WHERE lngKind = ?1 ORDER BY intIndex", db::CursorType::ForwardOnly,
      db::LockType::ReadOnly, {kind});
  // Existing entries are zeroed and the vector grows to fit the highest stored index, but it never
  // shrinks: a 3-entry vector with a row at index 5 ends with 6 entries.
  std::fill(options.begin(), options.end(), Byte{0});
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const auto index = static_cast<std::size_t>((*rs)[0].toLong());
    if (index >= options.size()) options.resize(index + 1, 0);
    options[index] = static_cast<Byte>((*rs)[1].toLong());
  }
  // The values go back only through options; the returned value is always empty.
  return {};
}

Integer BusinessRules::IsLeafEntry(Long listType, Long entryID) {
  const ListDef d = list(listType, "BusinessRulesService.IsLeafEntry");
  // With no leaf column every existing entry counts as a leaf; a missing entry gives false.
  const std::string leaf = d.leaf.empty() ? std::string("1") : d.leaf;
  // The query goes through the same kept answers as the line checks.
  const db::Value v = keptScalar("SELECT " + leaf + " FROM " + d.table + " WHERE " + d.id + " = ?1", entryID);
  return host::ToVb(!v.isNull() && v.toLong() != 0);
}

std::string BusinessRules::entryProblem(Long listType, Long entryID, const std::function<std::string()>& shown) {
  const ListDef& d = list(listType, "BusinessRulesService");
  // Checked in order: missing row, then a non-zero inactive value, then the data right. The first
  // that fails gives the message, and shown() is called only to build that message.
  const db::Value v = keptScalar(d.stateSql, entryID);
  if (v.isNull()) return shown() + "不存在！";
  if (v.toLong() != 0) return shown() + "已停用！";
  // The data right is asked with the list type as its kind and the entry id as the data.
  if (d.dataRight && !rights_->HasDataRight(static_cast<Integer>(listType), entryID))
    return "您没有使用" + shown() + "的权限！";
  return {};
}

// Returns 0 when the reference is acceptable, and -1 after the problem has been written to message
// and shown.
Long BusinessRules::CheckReferenceValid(Long hwnd, Long listType, Long entryID, std::string_view caption,
                                        std::string_view, std::string_view, std::string& message) {
  // An empty reference is the required-field checks' business; a list the host does not keep has no
  // rule of the host's.
  if (entryID <= 0) return 0;
  if (!findList(listType)) return 0;
  // The caption is trimmed and wrapped in quotes before it goes into the message.
  const std::string problem = entryProblem(listType, entryID, [&] { return "“" + detail::Trim(caption) + "”"; });
  if (problem.empty()) return 0;
  message = problem;
  // Told in a box owned by the window, or in the message log while the window works unseen.
  auto* form = dynamic_cast<ui::Form*>(ui::FromHandle(static_cast<ui::HWND>(hwnd)));
  if (form)
    HostSays(*session_, form, message, "输入错误", ui::MB_TASKMODAL + ui::MB_ICONEXCLAMATION);
  else
    ui::MessageBoxA(hwnd, message, "输入错误", ui::MB_TASKMODAL + ui::MB_ICONEXCLAMATION);
  return -1;
}

std::string BusinessRules::StripCodePrefix(std::string_view text) {
  // For example, "001 Steel" gives "Steel" and "A  B" gives "B"; text with no blank after trimming
  // comes back whole.
  const std::string t = detail::Trim(text);
  const auto blank = t.find(' ');
  return blank == std::string::npos ? t : detail::Trim(t.substr(blank + 1));
}

// ---- Units, items, prices and tax: business_rules_items.cpp; source lines: business_rules_sources.cpp ----------

bool BusinessRules::GetCurrencyDecimals(Long currencyID, Long& amountDigits, Long& rateDigits) {
  auto rs = session_->Db().OpenResultset(
      "SELECT bytCurrencyDec, bytRateDec FROM Currencys WHERE lngCurrencyID = ?1", db::CursorType::ForwardOnly,
      db::LockType::ReadOnly, {currencyID});
  // An unknown currency returns false and leaves both digit counts untouched.
  if (rs->IsEOF()) return false;
  amountDigits = static_cast<Long>((*rs)[0].toLong());
  rateDigits = static_cast<Long>((*rs)[1].toLong());
  return true;
}

bool BusinessRules::PickSaleOrderLines(Long billTypeID, Long billID, bool, std::string_view supplierName,
                                       std::string_view dateText, Long currencyID, std::string_view classCaption,
                                       std::vector<Long>& ids, std::vector<Long>& marks, bool closed) {
  // Hands everything to the free function except the unnamed bool, which is dropped.
  return refhost::PickSaleOrderLines(*session_, billTypeID, billID, supplierName, dateText, currencyID, classCaption,
                                     ids, marks, closed);
}

// ---- Line calculation, discounts, alarm switches ------------------------------------------------------------

// CalcRowAmounts and CalcDiscount: business_rules_calc.cpp.
void BusinessRules::AddDiscountRow(host::DiscountRows& rows, Long row) {
  // A row already waiting is not added twice.
  if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
}
void BusinessRules::ShiftDiscountRows(host::DiscountRows& rows, Long row, Integer inserted) {
  // The waiting rows follow their lines: down by one below an inserted line, up by one below a
  // deleted one, which itself stops waiting.
  if (inserted != 0) {
    for (Long& r : rows)
      if (r >= row) ++r;
    return;
  }
  std::erase(rows, row);
  for (Long& r : rows)
    if (r > row) --r;
}
void BusinessRules::ClearDiscountRows(host::DiscountRows& rows) {
  rows.clear();
}

void BusinessRules::ReadAutoAlarmSwitch(Long billTypeID, Integer& blnOn, Integer&, Long) {
  const db::Value v = session_->Db().Scalar(
      "SELECT blnOn FROM AutoAlarmSwitch WHERE lngBillTypeID = ?1 AND lngOperatorID = ?2",
      {billTypeID, session_->OperatorID()});
  // An operator with no stored row reads as off.
  blnOn = host::ToVb(!v.isNull() && v.toLong() != 0);
}

void BusinessRules::SaveAutoAlarmSwitch(Long billTypeID, Integer blnOn, Integer, Long, Integer) {
  // One switch per bill type and operator, stored as 1 for any non-zero blnOn and 0 otherwise.
  session_->Db().Execute(
      "INSERT INTO AutoAlarmSwitch (lngBillTypeID, lngOperatorID, blnOn) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (lngBillTypeID, lngOperatorID) DO UPDATE SET blnOn = excluded.blnOn",
      {billTypeID, session_->OperatorID(), blnOn != 0 ? 1 : 0});
}

}  // namespace refhost
