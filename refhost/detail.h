// Internal helpers shared by the reference host's services.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/types.h"

namespace db {
class Connection;
struct ChangeStamp;
}

namespace refhost::detail {

// Blanks cut at both ends (blanks only: tabs and line ends are text).
std::string Trim(std::string_view text);
std::string Upper(std::string_view text);
// A number as grids and users write it, thousands separators included ("1,234.5"); "" reads 0.
double NumberOf(std::string_view text);
// The whole number (at most 9 digits, no sign) a dialog's answer or a bill ID names, blanks at the ends
// aside; nothing when the text is not one.
std::optional<host::Long> WholeNumberIn(std::string_view text);
// The format pattern for that many decimals: "0", "0.0", "0.00" and so on.
std::string_view DigitsPattern(long digits);
// A plain SQL identifier (letters, digits, "_", not starting with a digit); names read from the host's
// own configuration tables are checked with it before they stand in a statement.
bool IsIdentifier(std::string_view name);
// Throws host::Error naming `what` when the name is not an identifier.
const std::string& RequireIdentifier(const std::string& name, std::string_view what);

// Whether the database moved since `stamp` (a write through the connection, or another connection's
// commit); when it did, `stamp` becomes where it stands now.
bool Moved(db::ChangeStamp& stamp, const db::Connection& db);

// Answers a service read from the database alone, kept while the database stands where it stood when
// they were read: when it moved, they are all dropped (the same object, emptied), so a kept answer is
// always the one the database would give again. `Answers` holds its `db::ChangeStamp stamp`.
template <class Answers>
Answers& KeptWhileStanding(std::shared_ptr<Answers>& kept, const db::Connection& db) {
  if (!kept) kept = std::make_shared<Answers>();
  if (Moved(kept->stamp, db)) {
    auto stamp = kept->stamp;
    *kept = Answers{};
    kept->stamp = stamp;
  }
  return *kept;
}

// One accounting period of the calendar.
struct PeriodInfo {
  host::Integer year = 0;
  host::Byte period = 0;
  std::string beginDate;
  std::string endDate;
  bool closed = false;
};

// The period holding the date ("yyyy-mm-dd"), if the calendar has one.
std::optional<PeriodInfo> FindPeriod(db::Connection& db, const std::string& date);
// The date text normalised to "yyyy-mm-dd"; nothing when it is not a date.
std::optional<std::string> NormalDate(std::string_view text);
// The date value (platform serial) of a "yyyy-mm-dd" text.
double DateValue(const std::string& date);

// The rows of a host list (HostList): ID, code and name of the entries in use, by code. A list keyed by a
// partner (24, the partner's addresses) takes the partner as parameter 1. Throws host::Error naming
// member for a list the host does not keep.
struct HostListQuery {
  std::string sql;
  bool keyedByPartner = false;
};
HostListQuery HostListSQL(db::Connection& db, host::Long listType, const char* member);

// The person's answer to a dialog of the host, kind and detail as the responder takes them; nothing
// when it was cancelled.
std::optional<std::string> Ask(const std::string& kind, const std::string& detail);

// Where the bills of a receipt type are stored: the head table, its key (which the lines carry too),
// the lines' table and the lines' own key; and the host's own table of the prices of those lines
// (price_history.h).
struct BillTables {
  const char* head;
  const char* key;
  const char* detail;
  const char* detailKey;
  const char* prices;
};
// The tables of sale orders (12) and purchase orders (1); null for a receipt type the host keeps no
// bills of.
const BillTables* BillTablesOf(host::Long receiptType);

// How the bills of a template print (TemplatePrint): format 1 and not the special way for a template
// without a row of its own.
struct TemplatePrint {
  host::Long printFormat = 1;
  bool special = false;
};
TemplatePrint TemplatePrintOf(db::Connection& db, host::Long templateID);

// The word for a bill's approval status (0 not approved, 1 in approval, 2 approved, 3 in error); "" for
// any other status.
std::string ConfirmStatusText(host::Long status);

// True when the table exists in the database (so optional business tables can be skipped).
bool TableExists(db::Connection& db, std::string_view table);

}  // namespace refhost::detail
