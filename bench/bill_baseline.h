// The baseline a bill's save is measured against: raw sqlite3 prepared statements doing the writes
// of saving a new sale order of N lines in one transaction — the head, each line, and each line's
// item's on-order quantity ("UPDATE Item SET dblSOQuantity = dblSOQuantity + ? WHERE lngItemID = ?"), and
// each line's ID taken from the host's key counter as the save takes it; the bill's number booked as used
// and its template's prefix remembered, as the save books them.
// A benchmark of the library's save runs beside it on a database opened the same way, so the two
// are compared in one run.
#pragma once
#include <memory>

struct sqlite3;
namespace db {
class Connection;
}

namespace bench {

// A company in memory: the business schema with the demo data (customers, items, templates).
std::shared_ptr<db::Connection> OpenCompany();

// Writes sale order `billID` with `lines` lines (each line's ID from the key counter) and adds each
// line's quantity to its item; false when a statement failed (the transaction is then rolled back).
bool WriteSaleOrderRaw(sqlite3* db, long long billID, int lines);

// Takes such a bill back out, and its quantities back off its items, so the next run starts alike.
void RemoveSaleOrder(db::Connection& connection, long long billID);

}  // namespace bench
