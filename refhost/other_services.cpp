/*
 * Carries out the smaller host services the library calls through its interfaces: screen metrics,
 * a wait box, the public dialogs, the account checks made when a bill is saved, the report book,
 * the list filter, the record object's list queries and the factory for the host's creatable
 * objects. Anything the host would show goes through detail::Ask with a kind and a one-line
 * detail, and the answer, when there is one, is parsed and checked against the session's database
 * before it is returned. Most services hold the shared Session and read or write through its Db
 * connection. The factory hands each new object that needs it the same session.
 */
#include "refhost/other_services.h"

#include <cmath>
#include <optional>

#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/dbcs.h"
#include "platform/text/number.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "refhost/detail.h"
#include "refhost/host_controls.h"
#include "refhost/host_messages.h"
#include "refhost/list_settings.h"
#include "refhost/printing.h"

namespace refhost {

using host::Integer;
using host::Long;

// ---- Environment ------------------------------------------------------------------------------------------------

bool Environment::answers(com::REFIID riid) const { return riid == com::iidOf<host::EnvironmentInfo>(); }
// The platform's scroll bar sizes are rounded to the nearest whole number for the Long result,
// e.g. 16.6 becomes 17.
Long Environment::HScrollBarHeight() { return static_cast<Long>(std::lround(ui::Screen::HScrollBarHeight())); }
Long Environment::VScrollBarWidth() { return static_cast<Long>(std::lround(ui::Screen::VScrollBarWidth())); }

// ---- Wait box ---------------------------------------------------------------------------------------------------

bool WaitBox::answers(com::REFIID riid) const { return riid == com::iidOf<host::HostMessageForm>(); }

// Each call counts as a new showing, even while the box is already up, and replaces the text
// shown.
void WaitBox::PleaseWait(std::string_view strText) {
  shown_ = true;
  ++showings_;
  text_ = std::string(strText);
}

// Only hides the box; the count of showings and the last text stay as they were.
void WaitBox::Unload() { shown_ = false; }

// ---- Public dialogs ---------------------------------------------------------------------------------------------

PublicForms::PublicForms(std::shared_ptr<Session> session) : session_(std::move(session)) {}

bool PublicForms::answers(com::REFIID riid) const { return riid == com::iidOf<host::PublicFormsService>(); }

// Returns the bill ID named by the answer, but only when a bill with that ID is stored in the head
// table of the bill type's receipt type. No answer, an answer without a whole number, a receipt
// type without bill tables, or an ID that is not stored all give 0.
Long PublicForms::ShowBillLocator(Long billType, Long currentBillID, Long, Long, Long, Long, Long, Long, Long) {
  const auto reply = refhost::detail::Ask("BillLocator", "billType=" + std::to_string(billType) +
                                            " currentBillID=" + std::to_string(currentBillID));
  if (!reply) return 0;
  const auto id = detail::WholeNumberIn(*reply);
  if (!id) return 0;
  // The locator lists the stored bills of the type; only one of them can be chosen.
  const db::Value kind =
      session_->Db().Scalar("SELECT lngReceiptTypeID FROM BillType WHERE lngBillTypeID = ?1", {billType});
  // A bill type with no BillType row is taken as its own receipt type, e.g. 12 stays 12.
  const Long receiptType = kind.isNull() ? billType : static_cast<Long>(kind.toLong());
  const detail::BillTables* bills = detail::BillTablesOf(receiptType);
  if (!bills) return 0;
  const bool stored =
      !session_->Db().Scalar(std::string("SELECT 1 FROM ") + bills->head + " WHERE " + bills->key + " = ?1", {*id}).isNull();
  return stored ? *id : 0;
}

// The answer is not read; the call only records what was asked.
void PublicForms::ShowReceiptNoQuery(Long billTypeID, Long) {
  refhost::detail::Ask("ReceiptNoQuery", "billType=" + std::to_string(billTypeID));
}

// The batch code goes to BatchPrint by reference; the other outputs are left as they came.
void PublicForms::ShowBatchPrint(Long& batchCode, Long&, bool&, Long) { BatchPrint(*session_, batchCode); }

void PublicForms::ShowNotebook(Long partnerID) { refhost::detail::Ask("Notebook", "partner=" + std::to_string(partnerID)); }

// ExpandKitItem: kit_expansion.cpp.

void PublicForms::ShowDiscountWorksheet(ui::Form*&, host::DiscountRows& rows) {
  std::string list;
  // The rows are joined with commas, e.g. {2, 5} gives "rows=2,5"; no rows give "rows=".
  for (Long r : rows) list += (list.empty() ? "" : ",") + std::to_string(r);
  refhost::detail::Ask("DiscountWorksheet", "rows=" + list);
}

// ---- Account service ----------------------------------------------------------------------------------------------

Account::Account(std::shared_ptr<Session> session) : session_(std::move(session)) {}

bool Account::answers(com::REFIID riid) const { return riid == com::iidOf<host::AccountService>(); }

Long Account::ShowMessage(ui::Form* form, std::string_view text, std::string_view caption, Long style) {
  // A bill saved without being shown leaves the reason in the host's log, and shows nobody a box.
  return HostSays(*session_, form, std::string(text), std::string(caption), static_cast<int>(style));
}

// Returns 0 when the number may be used and 1 after telling the user why not. The checks run in
// order (date in a period, serial range, use by another bill in the same period, reservation by
// another operator), and only the first failure is shown.
Long Account::CheckReceiptNo(ui::Form* form, std::string_view dateText, Long billTypeID, std::string_view prefix,
                             Long serial, Long billID, Integer, Long) {
  db::Connection& db = session_->Db();
  const db::Value kind = db.Scalar("SELECT lngReceiptTypeID FROM BillType WHERE lngBillTypeID = ?1", {billTypeID});
  const Long receiptType = kind.isNull() ? billTypeID : static_cast<Long>(kind.toLong());
  // The prefix is trimmed, cut to its first six characters (SubStr counts from 1) and trimmed
  // again, and the number shown joins it with the serial padded to four digits, e.g. " CK " and 1
  // give "CK0001".
  const std::string key = detail::Trim(txt::SubStr(detail::Trim(prefix), 1, 6));
  const std::string number = key + txt::Format(serial, "0000");
  const auto refuse = [&](const std::string& text) {
    // Every refusal is a task-modal box with the exclamation icon, and the check answers 1.
    HostSays(*session_, form, text, "保存单据", ui::MB_TASKMODAL + ui::MB_ICONEXCLAMATION);
    return Long{1};
  };
  const auto date = detail::NormalDate(dateText);
  // A date that does not parse yields no period, so it is refused just like a date outside every
  // period.
  const auto period = date ? detail::FindPeriod(db, *date) : std::nullopt;
  if (!period) return refuse("制单日期“" + detail::Trim(dateText) + "”不在会计期间内，不能确定单据号！");
  if (serial < 1 || serial > 9999) return refuse("单据号“" + number + "”的流水号必须在1到9999之间！");
  // Any receipt type but the sale orders' is checked among the purchase orders.
  const detail::BillTables* bills = detail::BillTablesOf(receiptType);
  if (!bills) bills = detail::BillTablesOf(1);
  const std::string table = bills->head;
  const std::string idColumn = bills->key;
  // The bill's own ID is excluded, so saving a bill again under the number it already holds
  // passes; the stored prefix is trimmed before it is compared.
  if (!db.Scalar("SELECT 1 FROM " + table + " WHERE intYear = ?1 AND bytPeriod = ?2 AND TRIM(strReceiptNo) = ?3 AND "
                 "lngReceiptNo = ?4 AND " + idColumn + " <> ?5 LIMIT 1",
                 {period->year, static_cast<int>(period->period), key, serial, billID})
           .isNull())
    return refuse("单据号“" + number + "”已被其他单据使用！");
  // Only open reservations (state 1) of the same receipt type, reached through BillType, block the
  // number, and only when another operator holds them; the current operator's own reservations are
  // ignored.
  if (!db.Scalar("SELECT 1 FROM ReceiptNumber r JOIN BillType t ON t.lngBillTypeID = r.lngBillTypeID WHERE "
                 "r.intYear = ?1 AND r.bytPeriod = ?2 AND r.strPrefix = ?3 AND r.lngSerial = ?4 AND r.bytState = 1 "
                 "AND t.lngReceiptTypeID = ?5 AND r.lngOperatorID <> ?6 LIMIT 1",
                 {period->year, static_cast<int>(period->period), key, serial, receiptType, session_->OperatorID()})
           .isNull())
    return refuse("单据号“" + number + "”已被其他操作员预留给新单据！");
  return 0;
}

// Returns -1 to let the save go on and 0 when the user chooses not to save over overdue
// receivables. The customer comes from the Tag of lblHead(0) on the form, and otherwise from the
// stored bill when the bill has an ID.
Integer Account::CheckAlarm(ui::Form* form, Long billID, Long billType, Integer) {
  db::Connection& db = session_->Db();
  Long customer = 0;
  if (auto* partner = form ? dynamic_cast<ui::Label*>(form->FindControl("lblHead", 0)) : nullptr)
    customer = static_cast<Long>(txt::Val(partner->Tag()));
  if (customer == 0 && billID > 0) {
    const db::Value kind = db.Scalar("SELECT lngReceiptTypeID FROM BillType WHERE lngBillTypeID = ?1", {billType});
    // Receipt type 1 reads the customer from PurchaseOrder; every other type reads it from
    // SaleOrder.
    const bool purchase = (kind.isNull() ? billType : kind.toLong()) == 1;
    customer = static_cast<Long>(
        db.Scalar(purchase ? "SELECT lngCustomerID FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1"
                           : "SELECT lngCustomerID FROM SaleOrder WHERE lngSaleOrderID = ?1",
                  {billID})
            .toLong());
  }
  // With no customer nothing is asked and the save goes on.
  if (customer <= 0) return -1;
  // Sums the unpaid part of debit entries on accounts of nature 3 with status 2 for this customer
  // and organization, dated on or before the login date and due before it; no rows give 0.
  const double overdue =
      db.Scalar("SELECT COALESCE(SUM(q.dblAmount - q.dblPaymentAmount), 0) FROM ArrQuery2 q JOIN Account a ON "
                "a.lngAccountID = q.lngAccountID WHERE a.lngAccountNatureID = 3 AND q.bytStatus = 2 AND q.blnIsDebit = 1 "
                "AND q.lngCustomerID = ?1 AND q.lngOrganizationID = ?2 AND q.strDateKey <= ?3 AND q.strDueDate < ?3",
                {customer, session_->OrganizationID(), session_->LoginDate()})
          .toDouble();
  if (overdue <= 0) return -1;
  auto who = db.OpenResultset("SELECT strCustomerCode, strCustomerName FROM Customer WHERE lngCustomerID = ?1",
                              db::CursorType::ForwardOnly, db::LockType::ReadOnly, {customer});
  // The name is the trimmed code, a space and the name; a customer row that is not there leaves it
  // empty.
  const std::string name = who->IsEOF() ? std::string() : detail::Trim((*who)[0].toText()) + " " + (*who)[1].toText();
  who->Close();
  // Agreeing to save anyway gives -1 (go on); declining gives 0.
  return HostAsksToSaveAnyway(*session_, form, "客户“" + name + "”有超过付款期限的应收款" + txt::NumberText(overdue),
                              "自动预警")
             ? -1
             : 0;
}

// ---- Report book, filter, templates --------------------------------------------------------------------------------

bool ReportBook::answers(com::REFIID riid) const { return riid == com::iidOf<host::ReportBookService>(); }
ReportBook::ReportBook(std::shared_ptr<Session> session) : session_(std::move(session)) {}

// Throws host::Error before anything is shown when the item is not there. The detail starts with
// the report key and the item's code and name, e.g. "kind=1 item=A01 Bolt", followed by one line
// for each StockLedger line.
void ReportBook::showLedger(const std::string& report, Long itemID) {
  auto item = session_->Db().OpenResultset("SELECT strItemCode, strItemName FROM Item WHERE lngItemID = ?1",
                                           db::CursorType::ForwardOnly, db::LockType::ReadOnly, {itemID});
  if (item->IsEOF()) throw host::Error("ReportBookService: there is no item " + std::to_string(itemID));
  std::string detail = report + " item=" + detail::Trim((*item)[0].toText()) + " " + detail::Trim((*item)[1].toText());
  item->Close();
  for (const std::string& line : StockLedger(*session_, itemID)) detail += "\n" + line;
  refhost::detail::Ask("StockLedger", detail);
}

// Only the kind and the item are used; the middle argument is ignored.
void ReportBook::OpenItemReport(Long kind, Long, Long itemID) {
  showLedger("kind=" + std::to_string(kind), itemID);
}

void ReportBook::OpenReport(Long reportID, Long, com::IUnknown*, com::IUnknown*, Long, Long, Long, Long&, Long,
                            Long itemID) {
  // The report has to be listed in ReportCatalog, or host::Error is raised and no ledger is shown.
  if (session_->Db().Scalar("SELECT 1 FROM ReportCatalog WHERE lngReportID = ?1", {reportID}).isNull())
    throw host::Error("ReportBookService.OpenReport: there is no report " + std::to_string(reportID));
  showLedger("report=" + std::to_string(reportID), itemID);
}

bool Filter::answers(com::REFIID riid) const { return riid == com::iidOf<host::FilterService>(); }

// The trimmed answer becomes the list's condition. Without an answer, confirmed is false and
// nothing changes; the other by-reference outputs are never written.
void Filter::ShowFilter(Long listSetID, Long&, std::string&, Long&, std::string&, std::string&, bool& confirmed,
                        std::string&, std::string& title, Long&, std::string&, bool&, std::string&, std::string&) {
  const auto reply = refhost::detail::Ask("Filter", "list=" + std::to_string(listSetID) + " title=" + title);
  confirmed = reply.has_value();
  if (!confirmed) return;
  // Without a session the condition is kept only in memory, not stored in ListSetting.
  if (session_)
    session_->Db().Execute("UPDATE ListSetting SET strWhereText = ?1 WHERE lngStoredID = ?2",
                           {detail::Trim(*reply), listSetID});
  // One entry per list: a later answer replaces the earlier condition.
  for (auto& c : chosen_)
    if (c.first == listSetID) {
      c.second = detail::Trim(*reply);
      return;
    }
  chosen_.emplace_back(listSetID, detail::Trim(*reply));
}

// A list that never had a condition chosen gives an empty string.
std::string Filter::ChosenCondition(Long listSetID) const {
  for (const auto& c : chosen_)
    if (c.first == listSetID) return c.second;
  return {};
}

bool Templates::answers(com::REFIID riid) const { return riid == com::iidOf<host::TemplateService>(); }

// ---- Host windows -----------------------------------------------------------------------------------------------------

// ---- Record object ---------------------------------------------------------------------------------------------------

RecordClassObject::RecordClassObject(std::shared_ptr<Session> session) : session_(std::move(session)) {}

bool RecordClassObject::answers(com::REFIID riid) const { return riid == com::iidOf<host::RecordClass>(); }

namespace {

// The unrestricted item list: active items in code order, returned wherever no customer
// restriction applies.
const char* const kItemListSQL =
    "SELECT lngItemID, strItemCode, strItemName, strItemStyle, strBarCode FROM Item WHERE blnIsInActive = 0 "
    "ORDER BY strItemCode";

// The lists a bill's head asks with keys of its own: the templates of a bill type (named by their name
// alone, as the template label shows them), and the employees of a department (0: any) who may handle sale (selector 32) or purchase (16) bills.
struct KeyedList {
  std::string sql;
  db::Params params;
};

// Only types 21, 28, 41 and 55 with usable keys get a keyed list; anything else gives nullopt and
// falls back to the host's general list. Type 21 needs a bill type (key1 not 0); types 28 and 41
// need an item above 0.
std::optional<KeyedList> keyedList(Long listType, Long key1, Long selector) {
  if (listType == 21 && key1 != 0)
    return KeyedList{"SELECT lngTemplateID, strTemplateName FROM Template WHERE blnIsInActive = 0 AND lngReceiptTypeID "
                     "= (SELECT lngReceiptTypeID FROM BillType WHERE lngBillTypeID = ?1) ORDER BY strTemplateCode",
                     {key1}};
  // Type 55 is keyed when a department is given or the selector is 32 or 16; e.g. key1 0 with
  // selector 32 lists every active employee marked for sale, whatever the department.
  if (listType == 55 && (key1 > 0 || selector == 32 || selector == 16))
    return KeyedList{"SELECT lngEmployeeID, strEmployeeCode, strEmployeeName FROM Employee WHERE blnIsInActive = 0 AND "
                     "(?1 <= 0 OR lngDepartmentID = ?1) AND (?2 <> 32 OR blnSale <> 0) AND (?2 <> 16 OR blnPurchase "
                     "<> 0) ORDER BY strEmployeeCode",
                     {key1, selector}};
  // The units an item's line may take: those of its base unit's group (28), or of its auxiliary unit
  // group (41).
  if (listType == 28 && key1 > 0)
    return KeyedList{"SELECT lngUnitID, strUnitCode, strUnitName FROM ItemUnit WHERE blnIsInActive = 0 AND lngGroupID = "
                     "(SELECT u.lngGroupID FROM Item i JOIN ItemUnit u ON u.lngUnitID = i.lngUnitID WHERE i.lngItemID = "
                     "?1) ORDER BY dblFactor, strUnitCode",
                     {key1}};
  if (listType == 41 && key1 > 0)
    return KeyedList{"SELECT lngUnitID, strUnitCode, strUnitName FROM ItemUnit WHERE blnIsInActive = 0 AND lngGroupID = "
                     "(SELECT lngItemUnitGroup1ID FROM Item WHERE lngItemID = ?1) ORDER BY dblFactor, strUnitCode",
                     {key1}};
  return std::nullopt;
}

}  // namespace

// key6 serves as the selector for the employee list, and only the SQL text is returned, never the
// parameters.
std::string RecordClassObject::GetListSQL(Long listType, Long key1, Long&, Long, Long, Long, Long key6,
                                          std::string_view) {
  if (const auto keyed = keyedList(listType, key1, key6)) return keyed->sql;
  return detail::HostListSQL(session_->Db(), listType, "RecordClass.GetListSQL").sql;
}
// A keyed list is opened with its own parameters; type 49 reads the BOMs of the item in key2; any
// other type uses the host's list query, with key1 bound only when that query is keyed by partner.
std::unique_ptr<db::Resultset> RecordClassObject::GetListResultset(Long listType, Long key1, Long& key2, Long, Long,
                                                                   Long, Long key6, std::string_view text) {
  if (const auto keyed = keyedList(listType, key1, key6))
    return session_->Db().OpenResultset(keyed->sql, db::CursorType::Static, db::LockType::ReadOnly, keyed->params);
  // The BOM list of a line: the item's BOMs in use, valid on the bill date (the text) when one is given.
  if (listType == 49)
    return session_->Db().OpenResultset(
        "SELECT lngBOMID, strBOMCode, strBOMVersion, CASE bytAttribute WHEN 5 THEN '配置BOM' ELSE '制造BOM' END AS "
        "strBomType FROM MMBOM WHERE BlnIsInActive = 0 AND lngItemID = ?1 AND (?2 = '' OR (StrBeginDate <= ?2 AND "
        "StrEndDate >= ?2)) ORDER BY strBOMCode, strBOMVersion",
        db::CursorType::Static, db::LockType::ReadOnly, {key2, detail::Trim(text)});
  const detail::HostListQuery q = detail::HostListSQL(session_->Db(), listType, "RecordClass.GetListResultset");
  db::Params params;
  if (q.keyedByPartner) params.emplace_back(key1);
  return session_->Db().OpenResultset(q.sql, db::CursorType::Static, db::LockType::ReadOnly, params);
}
// A customer who takes only the items assigned to it (blnIsAllItem 0) sees those alone on a sale bill.
std::string RecordClassObject::GetItemListSQL(Long, Long partnerID, Long, Long, Long, Long, com::IUnknown*&, Long,
                                              Long receiptType) {
  // Only sale bills (receipt type 12) with a partner can be narrowed; everything else gets the
  // full list.
  if (receiptType != 12 || partnerID <= 0) return kItemListSQL;
  const db::Value all = session_->Db().Scalar("SELECT blnIsAllItem FROM Customer WHERE lngCustomerID = ?1", {partnerID});
  // A customer row that is not there, or blnIsAllItem not 0, also gives the full list.
  if (all.isNull() || all.toLong() != 0) return kItemListSQL;
  // The host's own SQL text: the partner is a whole number it formats itself.
  return "SELECT lngItemID, strItemCode, strItemName, strItemStyle, strBarCode FROM Item WHERE blnIsInActive = 0 AND "
         "lngItemID IN (SELECT lngItemID FROM CustomerAssignItem WHERE lngCustomerID = " +
         std::to_string(partnerID) + ") ORDER BY strItemCode";
}
// Returns the condition exactly as it was last set; it starts empty.
std::string RecordClassObject::UserDefineWhere() { return userDefineWhere_; }
void RecordClassObject::UserDefineWhere(std::string_view condition) { userDefineWhere_ = std::string(condition); }

// The answer has the form "contract[:line,line,...]", e.g. "7:3,4" returns 7 with lineIDs {3, 4}
// and lngLines 2. No answer or a blank one returns 0 with no lines; an answer that fails a check
// throws host::Error.
Long RecordClassObject::SelectContract(Long receiptTypeID, Long partnerID, std::string_view contractCode,
                                       Long& lngLines, std::vector<Long>& lineIDs) {
  // Cleared first, so a 0 result or a thrown error never leaves lines from an earlier call.
  lngLines = 0;
  lineIDs.clear();
  const auto reply = refhost::detail::Ask("ContractChoice", "receiptType=" + std::to_string(receiptTypeID) + " partner=" +
                                               std::to_string(partnerID) + " code=" + std::string(contractCode));
  if (!reply || detail::Trim(*reply).empty()) return 0;
  const std::string text = detail::Trim(*reply);
  const auto colon = text.find(':');
  // With no colon, substr(0, npos) takes the whole answer as the contract.
  const auto contract = detail::WholeNumberIn(text.substr(0, colon));
  auto refuse = [&](const std::string& why) {
    return host::Error("RecordClass.SelectContract: the answer \"" + text + "\" " + why);
  };
  if (!contract) throw refuse("names no contract");
  auto rs = session_->Db().OpenResultset(
      "SELECT LngCustomer1ID, blnIsVoid FROM contract WHERE lngContractID = ?1", db::CursorType::ForwardOnly,
      db::LockType::ReadOnly, {*contract});
  if (rs->IsEOF()) throw refuse("names a contract that is not there");
  if ((*rs)[1].toLong() != 0) throw refuse("names a void contract");
  // The partner is only compared when one is given (above 0).
  if (partnerID > 0 && (*rs)[0].toLong() != partnerID) throw refuse("names a contract of another partner");
  rs->Close();
  if (colon != std::string::npos) {
    std::string rest = text.substr(colon + 1);
    std::size_t start = 0;
    // The condition lets a part after a trailing comma or colon still be read, so "7:3," checks an
    // empty last part.
    while (start <= rest.size()) {
      const auto comma = rest.find(',', start);
      const std::string part = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      const auto line = detail::WholeNumberIn(part);
      if (!line) throw refuse("names a line that is not a number");
      if (session_->Db()
              .Scalar("SELECT 1 FROM contractitem WHERE lngContractItemID = ?1 AND lngContractID = ?2",
                      {*line, *contract})
              .isNull())
        throw refuse("names a line that is not on the contract");
      lineIDs.push_back(*line);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  // The count always equals the number of lines returned.
  lngLines = static_cast<Long>(lineIDs.size());
  return *contract;
}

// ---- Host windows -----------------------------------------------------------------------------------------------------

// ---- Creatable host objects --------------------------------------------------------------------------------------------

HostObjectFactory::HostObjectFactory(std::shared_ptr<Session> session) : session_(std::move(session)) {}
// The factory answers only for HostObjects, so it cannot be asked back for the main window.
bool HostObjectFactory::answers(com::REFIID riid) const { return riid == com::iidOf<host::HostObjects>(); }
// Objects that read the database get the shared session; the quantity editor and most controls are
// made without one.
com::ComPtr<host::PrintEngine> HostObjectFactory::CreatePrintEngine() {
  return com::make<PrintEngineObject>(session_);
}
com::ComPtr<host::ListSettings> HostObjectFactory::CreateListSettings() {
  return com::make<ListSettingsObject>(session_);
}
com::ComPtr<host::QuantityEditor> HostObjectFactory::CreateQuantityEditor() {
  return com::make<QuantityEditorObject>();
}
com::ComPtr<host::RecordClass> HostObjectFactory::CreateRecordClass() {
  return com::make<RecordClassObject>(session_);
}
// Controls come back as unique_ptr, so the caller owns and destroys them, while the services above
// are reference-counted COM objects.
std::unique_ptr<host::ListText> HostObjectFactory::CreateListText(ui::Form* form, std::string_view name) {
  return std::make_unique<ListTextControl>(form, name, session_);
}
std::unique_ptr<host::TEdit> HostObjectFactory::CreateTEdit(ui::Form* form, std::string_view name) {
  return std::make_unique<TEditControl>(form, name);
}
std::unique_ptr<host::CalEdit> HostObjectFactory::CreateCalEdit(ui::Form* form, std::string_view name) {
  return std::make_unique<CalEditControl>(form, name);
}
std::unique_ptr<host::Calendar> HostObjectFactory::CreateCalendar(ui::Form* form, std::string_view name) {
  return std::make_unique<CalendarControl>(form, name);
}
std::unique_ptr<host::SpinEdit> HostObjectFactory::CreateSpinEdit(ui::Form* form, std::string_view name) {
  return std::make_unique<SpinEditControl>(form, name);
}
std::unique_ptr<host::ReceiptList> HostObjectFactory::CreateReceiptList(ui::Form* form, std::string_view name) {
  return std::make_unique<ReceiptListControl>(form, name);
}
std::unique_ptr<host::PriceList> HostObjectFactory::CreatePriceList(ui::Form* form, std::string_view name) {
  return std::make_unique<PriceListControl>(form, name);
}
std::unique_ptr<host::FlexibleIn> HostObjectFactory::CreateFlexibleIn(ui::Form* form, std::string_view name) {
  return std::make_unique<FlexibleInControl>(form, name);
}

}  // namespace refhost
