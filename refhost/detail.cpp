/*
 * Implements the small helpers the reference host's services share: blank trimming, ASCII case
 * folding, number reading, decimal format patterns, identifier checks, lookups of periods, host
 * lists, bill tables and template printing, and the change-stamp test that KeptWhileStanding
 * builds on. None of the database helpers writes; they only read through the connection handed in.
 * Apart from the pattern table in DigitsPattern and its per-thread buffer, no state is kept
 * between calls. HostListSQL runs every non-empty configured name through RequireIdentifier before
 * putting it in a statement, so a bad configuration row throws host::Error rather than reaching
 * SQL.
 */
#include "refhost/detail.h"

#include <array>
#include <cctype>

#include "platform/db/db.h"
#include "platform/ui/responder.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"

namespace refhost::detail {

// The caller's stamp is overwritten only when it differs from the connection's, so a second call
// with no change in between returns false.
bool Moved(db::ChangeStamp& stamp, const db::Connection& db) {
  const db::ChangeStamp now = db.Changes();
  if (now == stamp) return false;
  stamp = now;
  return true;
}

// Example: "  ab c  " gives "ab c". An empty or all-blank text returns before find_last_not_of, so
// e is never npos at the substr.
std::string Trim(std::string_view text) {
  const auto b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

// Text without commas goes to txt::Val unchanged, sparing a copy; otherwise every comma is dropped
// wherever it stands, so "1,234.5" is read as "1234.5".
double NumberOf(std::string_view text) {
  // Blanks anywhere are passed over by the reading itself; only the separators need taking out.
  bool commas = false;
  for (const char c : text) commas |= c == ',';
  if (!commas) return txt::Val(text);
  std::string plain;
  for (const char c : text)
    if (c != ',') plain += c;
  return txt::Val(plain);
}

// Only ASCII digits pass, so a sign, a decimal point or an inner blank gives nothing. The
// nine-digit cap keeps the value at most 999999999, so std::stol cannot fail on it. Example: "
// 0042 " gives 42.
std::optional<host::Long> WholeNumberIn(std::string_view text) {
  const std::string t = Trim(text);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 9) return std::nullopt;
  return static_cast<host::Long>(std::stol(t));
}

// Patterns for 0 to 15 decimals come from a table built on the first call; a zero or negative
// count gives "0". Example: 3 gives "0.000".
std::string_view DigitsPattern(long digits) {
  // Run for every quantity converted: the usual patterns are made once.
  static const std::array<std::string, 16> made = [] {
    std::array<std::string, 16> p;
    p[0] = "0";
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = "0." + std::string(k, '0');
    return p;
  }();
  if (digits <= 0) return made[0];
  if (digits < static_cast<long>(made.size())) return made[static_cast<std::size_t>(digits)];
  // Above 15 decimals the pattern is built into a per-thread string, so the returned view holds
  // only until the same thread asks for another count above 15.
  thread_local std::string longer;
  longer = "0." + std::string(static_cast<std::size_t>(digits), '0');
  return longer;
}

// Only ASCII a to z change; every other byte, including those of multibyte characters, is copied
// as is, so the result does not depend on the locale.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Bytes go through unsigned char before the <cctype> calls, which take only unsigned char values
// or EOF.
bool IsIdentifier(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Returns the reference it was given so the call can stand inside string building, as HostListSQL
// uses it.
const std::string& RequireIdentifier(const std::string& name, std::string_view what) {
  if (!IsIdentifier(name))
    throw host::Error(std::string(what) + ": \"" + name + "\" is not a table or column name");
  return name;
}

// Dates are compared as text, which orders correctly for the "yyyy-mm-dd" form. When several
// periods hold the date, the earliest year and period win.
std::optional<PeriodInfo> FindPeriod(db::Connection& db, const std::string& date) {
  auto rs = db.OpenResultset(
      "SELECT intYear, bytPeriod, strBeginDate, strEndDate, blnIsClosed FROM AccountPeriod "
      "WHERE strBeginDate <= ?1 AND strEndDate >= ?1 ORDER BY intYear, bytPeriod LIMIT 1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {date});
  if (rs->IsEOF()) return std::nullopt;
  PeriodInfo p;
  p.year = static_cast<host::Integer>((*rs)["intYear"].toLong());
  p.period = static_cast<host::Byte>((*rs)["bytPeriod"].toLong());
  p.beginDate = (*rs)["strBeginDate"].toText();
  p.endDate = (*rs)["strEndDate"].toText();
  p.closed = (*rs)["blnIsClosed"].toLong() != 0;
  return p;
}

std::optional<std::string> NormalDate(std::string_view text) {
  if (auto d = txt::TryParseDate(text)) return d->text();
  return std::nullopt;
}

double DateValue(const std::string& date) { return static_cast<double>(txt::ParseDate(date).serial()); }

// Builds the statement from one HostList row. With table Customer and columns lngCustomerID,
// strCode, strName, blnInactive it gives "SELECT lngCustomerID, strCode, strName FROM Customer
// WHERE 1 = 1 AND blnInactive = 0 ORDER BY strCode". "WHERE 1 = 1" lets each optional condition
// start with AND, and list type 24 adds the partner as ?1.
HostListQuery HostListSQL(db::Connection& db, host::Long listType, const char* member) {
  auto rs = db.OpenResultset(
      "SELECT strTableName, strIDColumn, strCodeColumn, strNameColumn, strInactiveColumn FROM HostList "
      "WHERE lngListType = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {listType});
  if (rs->IsEOF()) throw host::Error(std::string(member) + ": the host has no list " + std::to_string(listType));
  const std::string table = RequireIdentifier((*rs)[0].toText(), member);
  const std::string id = RequireIdentifier((*rs)[1].toText(), member);
  const std::string code = RequireIdentifier((*rs)[2].toText(), member);
  const std::string name = RequireIdentifier((*rs)[3].toText(), member);
  const std::string inactive = (*rs)[4].toText();
  HostListQuery q;
  q.keyedByPartner = listType == 24;
  q.sql = "SELECT " + id + ", " + code + ", " + name + " FROM " + table + " WHERE 1 = 1";
  if (!inactive.empty()) q.sql += " AND " + RequireIdentifier(inactive, member) + " = 0";
  if (q.keyedByPartner) q.sql += " AND lngCustomerID = ?1";
  q.sql += " ORDER BY " + code;
  return q;
}

// The tables are static constants, so the pointer stays valid for the whole run: 12 gives sale
// orders, 1 purchase orders, and any other type null.
const BillTables* BillTablesOf(host::Long receiptType) {
  static constexpr BillTables kSale{"SaleOrder", "lngSaleOrderID", "SaleOrderDetail", "lngSaleOrderDetailID",
                                    "SaleOrderLinePrice"};
  static constexpr BillTables kPurchase{"PurchaseOrder", "lngPurchaseOrderID", "PurchaseOrderDetail",
                                        "lngPurchaseOrderDetailID", "PurchaseOrderLinePrice"};
  return receiptType == 12 ? &kSale : receiptType == 1 ? &kPurchase : nullptr;
}

// A template without a row gets TemplatePrint's defaults unchanged.
TemplatePrint TemplatePrintOf(db::Connection& db, host::Long templateID) {
  auto rs = db.OpenResultset("SELECT lngPrintFormatID, blnSpecial FROM TemplatePrint WHERE lngTemplateID = ?1",
                             db::CursorType::ForwardOnly, db::LockType::ReadOnly, {templateID});
  TemplatePrint out;
  if (rs->IsEOF()) return out;
  out.printFormat = static_cast<host::Long>((*rs)[0].toLong());
  out.special = (*rs)[1].toLong() != 0;
  return out;
}

// The range test comes before indexing the four-word table, so a negative or larger status gives
// an empty string.
std::string ConfirmStatusText(host::Long status) {
  static const char* const kWords[] = {"未审批", "审批中", "已审批", "错误"};
  return status >= 0 && status < 4 ? kWords[status] : std::string();
}

// Searches sqlite_master without regard to case, so a view of that name counts as well.
bool TableExists(db::Connection& db, std::string_view table) {
  return !db.Scalar("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE",
                    {std::string(table)})
              .isNull();
}

// Hands kind and detail to the current responder's dialog and returns its answer unchanged.
std::optional<std::string> Ask(const std::string& kind, const std::string& detail) {
  return ui::Responder::current().dialog(kind, detail);
}

}  // namespace refhost::detail
