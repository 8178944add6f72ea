/*
 * Serves the host's account-base service from one session's database. AccountBase hands out small
 * reference-counted objects for the organization, the options, the operator and the calendar; each
 * holds the shared session and reads its answers from the tables on every call. AccountBase itself
 * reads the decimals and the local currency from the account set with ID 1, runs statements while
 * keeping the last error, and issues new keys from a counter per table. It keeps the SQL for each
 * table's counter after first use.
 */
#include "refhost/account_base.h"

#include <optional>

#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "refhost/detail.h"

namespace refhost {
namespace {

using host::Byte;
using host::Integer;
using host::Long;

// Answers for the session's organization; every name is read from its Organization row on each
// call.
class OrganizationObject final : public com::RefCounted<host::OrganizationInfo> {
 public:
  explicit OrganizationObject(std::shared_ptr<Session> s) : session_(std::move(s)) {}

  Long OrganizationID() override { return session_->OrganizationID(); }

  // Only a bottom-level organization may edit bills.
  bool IsDetail() override {
    const db::Value v = session_->Db().Scalar("SELECT blnIsDetail FROM Organization WHERE lngOrganizationID = ?1",
                                              {session_->OrganizationID()});
    // A missing row or a null reads as false; any nonzero value counts as true.
    return !v.isNull() && v.toLong() != 0;
  }

  std::string OrganizationCode() override { return column("strOrganizationCode"); }
  std::string OrganizationName() override { return column("strOrganizationName"); }

  // The host's report catalogue; a kind it has no report of is host::Error.
  Long GetReportID(Long reportKind, bool) override {
    const db::Value id =
        session_->Db().Scalar("SELECT lngReportID FROM ReportCatalog WHERE lngReportKind = ?1", {reportKind});
    if (id.isNull()) throw host::Error("OrganizationInfo.GetReportID: no report of kind " + std::to_string(reportKind));
    return static_cast<Long>(id.toLong());
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::OrganizationInfo>(); }

 private:
  // The name is pasted into the SQL text, so only the literal column names above are passed. An
  // organization with no row yields an empty string.
  std::string column(const char* name) {
    auto rs = session_->Db().OpenResultset(std::string("SELECT ") + name +
                                               " FROM Organization WHERE lngOrganizationID = ?1",
                                           db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                                           {session_->OrganizationID()});
    return rs->IsEOF() ? std::string() : (*rs)[0].toText();
  }

  std::shared_ptr<Session> session_;
};

class OptionsObject final : public com::RefCounted<host::AccountOptions> {
 public:
  explicit OptionsObject(std::shared_ptr<Session> s) : session_(std::move(s)) {}

  // An option counts as true only when its trimmed text is "TRUE" in any case; any other text,
  // empty included, is false.
  bool AutoReceiptNo() override { return isTrue(GetOption("AutoReceiptNo", "Host")); }
  bool RoundDiscountPrice() override { return isTrue(GetOption("RoundDiscountPrice", "Host")); }
  // Without an option of its own the discounted price keeps the decimals of prices.
  Byte DiscountPriceDecimals() override {
    const std::string v = detail::Trim(GetOption("DiscountPriceDecimals", "Host"));
    // An option such as " 4 " is trimmed and read as 4; only an empty option falls back to the
    // account set's price decimals.
    if (!v.empty()) return static_cast<Byte>(txt::Val(v));
    return static_cast<Byte>(
        session_->Db().Scalar("SELECT bytPriceDecimals FROM AccountSet WHERE lngAccountSetID = 1").toLong());
  }

  // The section and the name are bound parameters, so neither is pasted into the SQL.
  std::string GetOption(std::string_view name, std::string_view section) override {
    return session_->Db()
        .Scalar("SELECT strValue FROM AccountOption WHERE strSection = ?1 AND strName = ?2",
                {std::string(section), std::string(name)})
        .toText();
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::AccountOptions>(); }

 private:
  static bool isTrue(const std::string& v) { return detail::Upper(detail::Trim(v)) == "TRUE"; }
  std::shared_ptr<Session> session_;
};

class OperatorObject final : public com::RefCounted<host::OperatorInfo> {
 public:
  explicit OperatorObject(std::shared_ptr<Session> s) : session_(std::move(s)) {}

  Long OperatorID() override { return session_->OperatorID(); }

  std::string OperatorName() override {
    return session_->Db()
        .Scalar("SELECT strOperatorName FROM Operator WHERE lngOperatorID = ?1", {session_->OperatorID()})
        .toText();
  }

  // For a list under data rights, the entries the operator may use. The condition names the operator
  // through the connection's session table, so no value of the login is written into SQL text; an
  // administrator (right 0) may use every entry.
  std::string GetDataRightCondition(std::string_view table, std::string_view alias, std::string_view, bool, bool,
                                    Long) override {
    // The table name matches without regard to case, and only lists under data rights count. When
    // several match, the lowest list type is used; when none matches, the result is an empty
    // string.
    auto rs = session_->Db().OpenResultset(
        "SELECT lngListType, strTableName, strIDColumn FROM HostList WHERE strTableName = ?1 COLLATE NOCASE AND "
        "blnDataRight = 1 ORDER BY lngListType LIMIT 1",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {std::string(table)});
    if (rs->IsEOF()) return {};
    const char* member = "OperatorInfo.GetDataRightCondition";
    // The list number and the names are the host's own configuration, not values of the data.
    const std::string listType = std::to_string((*rs)[0].toLong());
    // A given alias qualifies the ID column instead of the list's table name. Both names pass
    // through RequireIdentifier before they are pasted into SQL.
    const std::string owner = detail::RequireIdentifier(alias.empty() ? (*rs)[1].toText() : std::string(alias), member);
    const std::string column = owner + "." + detail::RequireIdentifier((*rs)[2].toText(), member);
    // A right whose entry is 0 covers every entry of the list. For example, list type 3, alias "C"
    // and column lngCustomerID give "... r.lngListType = 3 AND r.lngEntryID IN (0,
    // C.lngCustomerID)))".
    return "(EXISTS (SELECT 1 FROM OperatorRight a, temp.HostSession s WHERE a.lngOperatorID = s.lngOperatorID AND "
           "a.lngRightID = 0) OR EXISTS (SELECT 1 FROM OperatorDataRight r, temp.HostSession s WHERE "
           "r.lngOperatorID = s.lngOperatorID AND r.lngListType = " +
           listType + " AND r.lngEntryID IN (0, " + column + ")))";
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::OperatorInfo>(); }

 private:
  std::shared_ptr<Session> session_;
};

class CalendarObject final : public com::RefCounted<host::AccountCalendar> {
 public:
  explicit CalendarObject(std::shared_ptr<Session> s) : session_(std::move(s)) {}

  std::string LoginDate() override { return session_->LoginDate(); }

  std::string AccountStartDate() override {
    return session_->Db().Scalar("SELECT strStartDate FROM AccountSet WHERE lngAccountSetID = 1").toText();
  }

  // Year of the period holding the login date, or 0 when no period holds it.
  Integer CurrentYear() override {
    const auto p = detail::FindPeriod(session_->Db(), session_->LoginDate());
    return p ? p->year : Integer{0};
  }

  Byte CurrentPeriod() override {
    const auto p = detail::FindPeriod(session_->Db(), session_->LoginDate());
    return p ? p->period : Byte{0};
  }

  // Throws on text that is not a date. A date outside every period returns 0 and sets the begin
  // date, the end date and the period to 0.
  Integer GetYearOfDate(std::string_view dtmDate, double& dblBegin, double& dblEnd, Integer& intPeriod) override {
    const auto p = locate(dtmDate, "AccountCalendar.GetYearOfDate", dblBegin, dblEnd, intPeriod);
    return p ? p->year : Integer{0};
  }

  Integer GetPeriodOfDate(std::string_view dtmDate, double& dblBegin, double& dblEnd, Integer& intPeriod) override {
    locate(dtmDate, "AccountCalendar.GetPeriodOfDate", dblBegin, dblEnd, intPeriod);
    return intPeriod;
  }

  // The numeric argument is not used; the code is both stored in result and returned.
  Integer CheckBillDate(std::string_view strDateText, Long, Integer& result) override {
    result = check(strDateText);
    return result;
  }

  bool IsBillDateAllowed(std::string_view strDateText) override { return check(strDateText) == 0; }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::AccountCalendar>(); }

 private:
  std::optional<detail::PeriodInfo> locate(std::string_view text, const char* member, double& begin, double& end,
                                           Integer& period) {
    const auto date = detail::NormalDate(text);
    if (!date) throw host::Error(std::string(member) + ": \"" + std::string(text) + "\" is not a date");
    const auto p = detail::FindPeriod(session_->Db(), *date);
    begin = p ? detail::DateValue(p->beginDate) : 0.0;
    end = p ? detail::DateValue(p->endDate) : 0.0;
    period = p ? Integer{p->period} : Integer{0};
    return p;
  }

  // Codes: -1 for text that is not a date, a date in a closed period, or one in no period that is
  // not past the last end date (with no periods at all, also -1). 1 for a date before the account
  // start, 0 for an open period, 2 for a date after the last period's end. The comparisons are on
  // the dates as text.
  Integer check(std::string_view text) {
    const auto date = detail::NormalDate(text);
    if (!date) return -1;
    if (*date < AccountStartDate()) return 1;
    if (const auto p = detail::FindPeriod(session_->Db(), *date)) return p->closed ? -1 : 0;
    const std::string last = session_->Db().Scalar("SELECT MAX(strEndDate) FROM AccountPeriod").toText();
    return !last.empty() && *date > last ? 2 : -1;
  }

  std::shared_ptr<Session> session_;
};

}  // namespace

AccountBase::AccountBase(std::shared_ptr<Session> session) : session_(std::move(session)) {}

bool AccountBase::answers(com::REFIID riid) const { return riid == com::iidOf<host::AccountBaseService>(); }

// Each call makes a new object that shares this session.
com::ComPtr<host::OrganizationInfo> AccountBase::Organization() {
  return com::make<OrganizationObject>(session_);
}
com::ComPtr<host::AccountOptions> AccountBase::Options() { return com::make<OptionsObject>(session_); }
com::ComPtr<host::OperatorInfo> AccountBase::Operator() { return com::make<OperatorObject>(session_); }
com::ComPtr<host::AccountCalendar> AccountBase::Period() { return com::make<CalendarObject>(session_); }

host::DbConnection& AccountBase::Connection() { return session_->Db(); }

// The column name is pasted into the SQL; only the fixed names of the five callers below reach it.
// A database without account set 1 throws.
Long AccountBase::accountSetNumber(const char* column) {
  auto rs = session_->Db().OpenResultset(std::string("SELECT ") + column +
                                         " FROM AccountSet WHERE lngAccountSetID = 1");
  if (rs->IsEOF()) throw host::Error("AccountBaseService: the database has no account set");
  return static_cast<Long>((*rs)[0].toLong());
}

Byte AccountBase::AmountDecimals() { return static_cast<Byte>(accountSetNumber("bytAmountDecimals")); }
Byte AccountBase::PriceDecimals() { return static_cast<Byte>(accountSetNumber("bytPriceDecimals")); }
Byte AccountBase::RateDecimals() { return static_cast<Byte>(accountSetNumber("bytRateDecimals")); }
Byte AccountBase::DiscountDecimals() { return static_cast<Byte>(accountSetNumber("bytDiscountDecimals")); }
Long AccountBase::LocalCurrencyID() { return accountSetNumber("lngLocalCurrencyID"); }

// Returns false instead of throwing and keeps the message for later. A success clears any earlier
// message.
bool AccountBase::ExecuteSQL(std::string_view strSQL, const db::Params& params) {
  try {
    session_->Db().Execute(strSQL, params);
    lastExecuteError_.clear();
    return true;
  } catch (const std::exception& e) {
    lastExecuteError_ = e.what();
  } catch (...) {
    lastExecuteError_ = "unknown error";
  }
  return false;
}

Long AccountBase::GetNewID(std::string_view tableName) {
  db::Connection& db = session_->Db();
  // One writer at a time: the counter moves inside a write transaction, the caller's when one is open
  // (the ID then goes back with a rolled-back save), else a short one of its own.
  std::optional<db::Transaction> own;
  if (!db.InTransaction()) own.emplace(db);

  // Looks up the table name and key column in KeyCounter once per table name. The built statement
  // is cached under that name, so later calls skip the lookup.
  auto known = keyColumns_.find(tableName);
  if (known == keyColumns_.end()) {
    auto rs = db.OpenResultset("SELECT strTableName, strKeyColumn FROM KeyCounter WHERE strTableName = ?1",
                               db::CursorType::ForwardOnly, db::LockType::ReadOnly, {std::string(tableName)});
    if (rs->IsEOF())
      throw host::Error("AccountBaseService.GetNewID: no key counter for the table \"" + std::string(tableName) + "\"");
    // Both names from KeyCounter are pasted into the statement, so each must pass
    // RequireIdentifier first.
    const std::string table = detail::RequireIdentifier((*rs)[0].toText(), "AccountBaseService.GetNewID");
    const std::string column = detail::RequireIdentifier((*rs)[1].toText(), "AccountBaseService.GetNewID");
    rs->Close();
    // The counter never falls behind the keys the table holds, whoever wrote them.
    // One statement moves the counter and reads it back.
    std::string sql = "UPDATE KeyCounter SET lngLastID = MAX(lngLastID, (SELECT COALESCE(MAX(";
    // Example: counter at 10 while the table's highest key is 14 gives MAX(10, 14) + 1 = 15, which
    // is stored and returned. If the next call finds key 15 as highest, it gets 16. A table that
    // does not yet have a counter row makes the UPDATE match nothing.
    sql.append(column).append("), 0) FROM ").append(table).append(")) + 1 WHERE strTableName = ?1 RETURNING lngLastID");
    known = keyColumns_.emplace(std::string(tableName), std::make_pair(table, std::move(sql))).first;
  }
  const auto& [table, sql] = known->second;
  const auto id = db.Scalar(sql, {table}).toLong();
  // The check runs before the commit of a transaction this call opened.
  if (id > 0x7FFFFFFF) throw host::Error("AccountBaseService.GetNewID: the keys of \"" + table + "\" are exhausted");
  // Only a transaction opened here is committed; a caller's open transaction is left for the
  // caller to end.
  if (own) own->Commit();
  return static_cast<Long>(id);
}

}  // namespace refhost
