// What many of the controller's files need alike: the message-box styles they show, the approval state
// they test, and small text helpers over cells and database values.
#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/types.h"

namespace db {
class Value;
}
namespace host {
class ListText;
}

namespace brennick {

// Message-box styles (buttons, icon and default button, as the host's boxes take them).
constexpr host::Long kWarn = 8240;          // OK, exclamation
constexpr host::Long kWarnOk = 8496;        // OK, exclamation, second button the default
constexpr host::Long kInformation = 8256;   // OK, information
constexpr host::Long kAskYesDefault = 8228; // Yes/No, Yes the default
constexpr host::Long kAskNoDefault = 8484;  // Yes/No, No the default
constexpr host::Long kRetryCancel = 8229;

// A bill's approval state that allows no change (lblMemo(5).Tag).
constexpr host::Long kApproved = 2;
// Told when every serial of a period is taken (a number ends at 9999).
constexpr const char* kPastLastSerial = "单据号不能超过9999！";
// The colour a negative amount is drawn in.
constexpr std::uint32_t kRed = 255;
// The custom-item list type of custom item k (0 to 5).
constexpr std::array<host::Long, 6> kCustomListTypes{20, 12, 13, 14, 15, 16};

// Runs f and swallows what it throws: a step whose failure must not stop the ones after it.
template <class F>
void quietly(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

inline bool between(host::Long c, host::Long from, host::Long to) { return c >= from && c <= to; }

// The price-with-tax factor of a tax rate t (a share, 0.17 for 17%): 1 + t, or 1 / (1 - t) when the item
// counts its tax into the price (bytCalcTax 1). A tax that is the whole price cannot be a share of it:
// the added-tax factor stands then.
inline double taxFactorOf(double t, host::Byte calcTax) { return calcTax == 1 && t < 1 ? 1.0 / (1.0 - t) : 1.0 + t; }

// The text without its leading blanks.
std::string LTrim(std::string_view s);
// A bill number's prefix as the numbering keeps it (at most six bytes) and its serial (0: none);
// leading blanks of the number are no part of it.
std::string ReceiptNoPrefix(std::string_view receiptNo);
host::Long ReceiptNoSerial(std::string_view receiptNo);
// Runs a statement on the host's connection; a failure raises the database's own error, kind and
// reason, so that the caller's transaction is rolled back and the user learns why.
void ExecuteOnHost(const std::string& sql, const std::vector<db::Value>& params);
// A number as plain text for a cell (WriteGrd applies a number column's own format).
std::string plain(double value);
// A typed number without its thousands separators, trimmed.
std::string withoutCommas(std::string text);
// A database value read as the cells take it: a null text is empty, a null ID or number 0.
std::string textOf(const db::Value& v);
host::Long idOf(const db::Value& v);
double numberOf(const db::Value& v);
// What the clerk is told when a click or a commit could not be done because the database failed it:
// a busy database in its own words ("数据库正忙，<notDone>，请稍后再试！"), anything else with its reason.
std::string NotDoneBecause(const std::exception& e, const std::string& notDone);
// What a save tells the clerk of a company file another program holds: "数据库正被其他操作占用，<notDone>，
// 请稍后再<again>！". The save says "单据没有保存" and "存盘"; work that begins a bill says so in its words.
std::string BusyFileText(const std::string& notDone, const std::string& again);
// Why a new bill could not begin: a busy company file in the save's words, anything else with the
// database's (or the host's) reason.
std::string NewBillRefusal(const std::exception& e);
// Why the calendar refused a bill date (its check's answer 1 or 2), else `otherwise`.
std::string CalendarRefusal(host::Integer check, const std::string& caption, std::string_view otherwise);
// The list's entries that open the host's add, edit and delete dialogs.
void addEditEntries(host::ListText& input);
// How many of those entries stand before the list's own rows.
constexpr int kAddedEntries = 3;
// A grid column that a pasted line (a copied row or a copied bill's line) leaves as the target line has
// it: executed quantities and the close mark belong to the target line's use by stock documents; the
// stored quantities, stored item, loaded marks and the figures the line showed describe what is stored
// under the target line's own ID (which stays), so that saving counts nothing twice.
bool keptOnPaste(long col);

}  // namespace brennick
