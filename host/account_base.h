// The host's account-base service (held by the library in mgclsBase) and the sub-objects it hands out:
// organization, options, operator, accounting calendar and the one shared database connection.
// Sub-objects are fetched afresh at each use; callers never keep them.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"
#include "platform/db/db.h"

namespace host {

// The connection every query, statement and transaction of the library runs on.
using DbConnection = db::Connection;

// The organization the user logged into.
struct OrganizationInfo : com::IUnknown {
  // The organization of every new bill; the filter of most lookups.
  virtual Long OrganizationID() = 0;
  // True when the organization is a bottom-level one; only then may bills be edited.
  virtual bool IsDetail() = 0;
  virtual std::string OrganizationCode() = 0;
  virtual std::string OrganizationName() = 0;
  // The report number of a report kind (the purchase line menu asks (127, True) for the stock ledger).
  virtual Long GetReportID(Long reportKind, bool flag) = 0;

 protected:
  ~OrganizationInfo() = default;
};

// The options of the account set.
struct AccountOptions : com::IUnknown {
  // True when bill numbers are assigned automatically (the number field is then read-only).
  virtual bool AutoReceiptNo() = 0;
  // Decimals of discounted prices; used when RoundDiscountPrice is True.
  virtual Byte DiscountPriceDecimals() = 0;
  virtual bool RoundDiscountPrice() = 0;
  // The option's text ("" when not set); callers compare it in capitals with "TRUE".
  virtual std::string GetOption(std::string_view name, std::string_view section) = 0;

 protected:
  ~AccountOptions() = default;
};

// The logged-in user.
struct OperatorInfo : com::IUnknown {
  // The maker of new bills, the key of per-user settings and alarm conditions.
  virtual Long OperatorID() = 0;
  virtual std::string OperatorName() = 0;
  // A condition text on the table's rows that the operator may use ("" = no restriction); the caller
  // appends it with " AND ". The text is the host's own SQL, never built from user input.
  virtual std::string GetDataRightCondition(std::string_view table, std::string_view alias,
                                            std::string_view column, bool flag1, bool flag2, Long value) = 0;

 protected:
  ~OperatorInfo() = default;
};

// The accounting calendar: years, their periods and the closed state of each period.
struct AccountCalendar : com::IUnknown {
  // The business date of the login, "yyyy-mm-dd": the default date of new bills.
  virtual std::string LoginDate() = 0;
  // The first day of the account set, "yyyy-mm-dd".
  virtual std::string AccountStartDate() = 0;
  // Year and period of the login date.
  virtual Integer CurrentYear() = 0;
  virtual Byte CurrentPeriod() = 0;
  // The accounting year of the date (0 when the calendar has no year for it). dblBegin and dblEnd get the
  // period's first and last day as date values, intPeriod its number; callers use only the year.
  // A text that is not a date raises host::Error.
  virtual Integer GetYearOfDate(std::string_view dtmDate, double& dblBegin, double& dblEnd,
                                Integer& intPeriod) = 0;
  // Fills intPeriod with the period of the date (0 when none) and answers the same number.
  virtual Integer GetPeriodOfDate(std::string_view dtmDate, double& dblBegin, double& dblEnd,
                                  Integer& intPeriod) = 0;
  // The period check of a bill date: 0 allowed; -1 the period is closed, the date is not a date or lies
  // in no period; 1 before the account start date; 2 after the end of the calendar. The answer is also
  // put into result.
  virtual Integer CheckBillDate(std::string_view strDateText, Long checkMode, Integer& result) = 0;
  // False refuses saving a bill with this date (closed period, outside the calendar, not a date).
  virtual bool IsBillDateAllowed(std::string_view strDateText) = 0;

 protected:
  ~AccountCalendar() = default;
};

struct AccountBaseService : com::IUnknown {
  virtual com::ComPtr<OrganizationInfo> Organization() = 0;
  virtual com::ComPtr<AccountOptions> Options() = 0;
  virtual com::ComPtr<OperatorInfo> Operator() = 0;
  virtual com::ComPtr<AccountCalendar> Period() = 0;
  // The host's one shared connection; it lives as long as the service.
  virtual DbConnection& Connection() = 0;
  // Decimal places of amounts in local money.
  virtual Byte AmountDecimals() = 0;
  // Decimal places of unit prices.
  virtual Byte PriceDecimals() = 0;
  // Decimal places of exchange rates.
  virtual Byte RateDecimals() = 0;
  // Decimal places of discount rates.
  virtual Byte DiscountDecimals() = 0;
  // The local currency.
  virtual Long LocalCurrencyID() = 0;
  // Runs one action statement on the shared connection, inside the caller's transaction when one is
  // open. True = done; False = it failed (nothing of it stays). Never throws. Values from input or data
  // go in params, bound to the statement's "?" places.
  virtual bool ExecuteSQL(std::string_view strSQL, const db::Params& params = {}) = 0;
  // The next free primary-key value of the table ("SaleOrder", "SaleOrderDetail", "PurchaseOrder",
  // "PurchaseOrderDetail", ...), never the same twice, also across connections. An unknown table name
  // raises host::Error.
  virtual Long GetNewID(std::string_view tableName) = 0;

 protected:
  ~AccountBaseService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::OrganizationInfo> {
  static constexpr IID value{0x6FF7DE29, 0x10ED, 0x5BAD, {0x95, 0x77, 0x73, 0x5F, 0xEC, 0xDA, 0xCF, 0xC4}};
};
template <>
struct InterfaceId<host::AccountOptions> {
  static constexpr IID value{0x697396B0, 0xD465, 0x5A3E, {0x92, 0xA3, 0xB4, 0xA2, 0x4B, 0xAD, 0x45, 0xCF}};
};
template <>
struct InterfaceId<host::OperatorInfo> {
  static constexpr IID value{0x3D0D1D2C, 0xB4FD, 0x5B86, {0xB1, 0x28, 0xD9, 0x0A, 0xEB, 0x38, 0xC8, 0x40}};
};
template <>
struct InterfaceId<host::AccountCalendar> {
  static constexpr IID value{0xDE72C97B, 0x6149, 0x5375, {0x88, 0xB3, 0xE4, 0x4C, 0x7C, 0xD7, 0x46, 0xBF}};
};
template <>
struct InterfaceId<host::AccountBaseService> {
  static constexpr IID value{0x18DA1D1D, 0x83C3, 0x572C, {0x9F, 0xD5, 0xE6, 0x8C, 0x90, 0x46, 0x4D, 0x6F}};
};
}  // namespace com
