// The price history: the reference host's own record of each stored line of a sale or purchase order
// that is not void, with its item, its bill's partner and date, and its price without and with tax in
// local money per base unit (the line's price at its bill's rate, divided by the rate for money quoted
// inversely; a line of a bill in local money, or of one that holds no rate, as stored). An item's record
// reads its latest, highest and lowest prices from it through its indexes, so they cost the same in the
// tenth year of a company's bills as in the first, whatever money they are in.
//
// The database keeps it by itself: triggers on the lines (added, changed, removed), on their bills
// (added, their partner, date, currency, rate or void mark changed, removed), on a currency's inverse
// quotation and on the account set's local currency keep each line's row as the lines and bills stand.
// Only the reference host reads it; the library reads the business tables alone.
#pragma once
#include <string>

namespace db {
class Connection;
}

namespace refhost::price_history {

// Whether the database has the tables the history is kept for: bills, lines, currencies, account set.
bool Applies(db::Connection& connection);

// Whether every table, index and trigger of the history is in the database.
bool Present(db::Connection& connection);

// Makes what is missing of the history and fills its tables from the stored lines, once, inside the
// caller's transaction. Nothing else in the database changes.
void Make(db::Connection& connection);

// For a session on a database that holds no history and cannot be given one now (another program holds
// its write lock): views of the connection's own, named as the tables, that work each line's price out
// of the lines and bills as they stand. The same answers, at the cost of reading an item's lines.
void StandIn(db::Connection& connection);
// Drops those views again, once the database holds the history.
void StandDown(db::Connection& connection);

}  // namespace refhost::price_history
