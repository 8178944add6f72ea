// What loading a stored sale order and loading a stored purchase order have in common: reading head
// columns, the shown forms of numbers and states, the names behind the loaded IDs, the check that every
// stored line reached the sheet, and how a load that broke off leaves the window.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "host/types.h"

namespace db {
class Connection;
class Resultset;
class Value;
}  // namespace db
namespace ui {
class FlexGrid;
}  // namespace ui

namespace brennick {

class BillWindow;
class clsOrder;

namespace billload {

// A column that the head writer always fills; a NULL there means the row was not written by us and
// the load cannot trust it (throws std::runtime_error naming table and column).
const db::Value& Required(db::Resultset& rs, const char* table, const char* column);
std::string TrimmedOrEmpty(const db::Value& v);
std::string TextOf(const db::Value& v);     // NULL as ""
std::string TextOrZero(const db::Value& v);  // NULL as "0"

// Prefix and serial in four digits, leading blanks dropped ("CG0001"; a blank prefix gives "0001").
std::string BillNumber(const db::Value& prefix, const db::Value& serial);
// The approval state's words for the status Tag "0" to "3"; nullptr for anything else.
const char* StatusWords(const std::string& tag);
// The approval button's caption for an approval state 0 to 3 (what pressing it will do); nullptr for
// another state.
const char* ApprovalCaption(host::Long status);
// The stored head row of a bill (`table` keyed by `idColumn`), with its organization's "code name" as
// Strorganizationname and the names of its flexible fields (bill type `flexType`) as strFlexibleName.
std::unique_ptr<db::Resultset> OpenHead(const std::string& table, const std::string& idColumn, int flexType,
                                        host::Long id);
// The places of a stored head that every full head shows alike, in this order: note, number, date, the
// two preparers, organization, flexible fields, employee, department and the two classes. Each place is
// written through `step`, which runs it: a kind that loads each place on its own catches there.
void ShowHeadPlaces(BillWindow& window, db::Resultset& rs, const std::function<void(const std::function<void()>&)>& step);
// The bill's template (the bill type's default where the bill names none) into lblHead(4)'s Tag. The
// reduced head (withName) shows it by name in lblHead(5), and only when the template is found.
void ShowTemplate(BillWindow& window, const db::Value& stored, bool withName);
// "code name" of a partner's address; empty when there is no such address.
std::string CustomerAddressText(host::Long addressID);
// The same of one of the organization's own addresses.
std::string OrganizationAddressText(host::Long addressID);

// The bill currency's amount and rate formats on the controller (and their digit counts with
// digitCounts), from the currency's decimals.
void ShowCurrencyDecimals(clsOrder& order, host::Long currency, bool digitCounts);

std::string PriceFormatOfAccount();
std::string AmountFormatOfAccount();
// The account's number formats a loaded line is shown in, asked of the host once per load rather than
// once per line.
struct LineFormats {
  std::string price;
  std::string amount;
  std::string discount;
};
LineFormats FormatsOfAccount();
// The discounted unit prices of a row from its shown prices and discount rate (1 = no discount).
void WriteDiscountedPrices(ui::FlexGrid& grid, long row, double rate, const std::string& priceFormat);

// The part of a bill's line query that sale and purchase lines share: the line's own columns (from
// table `detail`, with `done` and `doneAux` as the executed quantities "主入库数量" and "辅入库数量") and
// the names of its item, units, tax, job, custom items and position, under the names the row writer
// reads. LineFrom is the FROM clause with those joins; a line whose item is gone drops out of it.
std::string LineSelectList(const std::string& detail, const char* done, const char* doneAux);
std::string LineFrom(const std::string& detail);
// One column of a kind's line query and the grid column a loaded line shows it in (NULL as "0" when
// nullAsZero, else as "").
struct LinePlacement {
  int column;
  const char* result;
  bool nullAsZero;
};
// What one kind's lines are loaded by: its line query (the bill's ID as ?1), its own columns, and the
// columns that are read-only once loaded besides those of every kind.
struct DetailLoad {
  const std::string& query;
  std::span<const LinePlacement> placements;
  std::span<const int> readOnlyAfterLoad;
};
// Writes the cells every loaded line fills alike from a row of that query: item, custom items, units,
// quantities, prices, discount rate, amounts, tax, dates, reserves, factors and IDs, the stored
// quantity and item, the discounted prices and the undiscounted amounts.
void WriteCommonLineCells(BillWindow& window, db::Resultset& rs, long row, const LineFormats& formats);

// Throws when the detail query showed fewer lines than are stored: the query drops a line whose item
// is gone, and a save of the rest would delete that line.
void RequireEveryLine(db::Connection& connection, const char* detailTable, const char* billIDColumn,
                      host::Long billID, long shownLines);

// Turns the IDs the head and the lines have just been given into the codes and names the sheet shows.
// Each step stands alone: a name that cannot be found leaves its place as it was.
void ctrID2Name(BillWindow& window);

// Hands the error in flight to the host's error service; a failing service is swallowed.
void ReportLoadError();

// A load that broke off leaves no line of the bill on the sheet and nothing that edits or saves it: a
// half-read bill shown as unchanged would let a later save drop the stored lines it never read. Only
// command buttons 0 to 5 (navigation, print, close) stay usable.
void AbandonLoad(BillWindow& window);

}  // namespace billload
}  // namespace brennick
