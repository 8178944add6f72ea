// The baseline a bill's save is measured against: raw sqlite3 prepared statements doing the writes
// of saving a new sale order of N lines in one transaction — the head, each line, and each line's
// item's on-order quantity ("UPDATE Item SET dblSOQuantity = dblSOQuantity + ? WHERE lngItemID = ?"), and
// the bill's ID and each line's taken from the host's key counter as the save takes them; the bill's
// number booked as used and its template's prefix remembered, as the save books them.
// A benchmark of the library's save runs beside it on a database opened the same way, so the two
// are compared in one run.
#pragma once
#include <memory>

struct sqlite3;
namespace db {
class Connection;
}
namespace refhost {
class ReferenceHost;
}

namespace bench {

// A company in memory: the business schema with the demo data (customers, items, templates).
std::shared_ptr<db::Connection> OpenCompany();

// Such a company with the reference host's services in the library, as a host hands them over (on a
// fresh screen, answered by the test responder); they are taken back when it goes.
struct HostedCompany {
  HostedCompany();
  ~HostedCompany();
  HostedCompany(const HostedCompany&) = delete;
  HostedCompany& operator=(const HostedCompany&) = delete;

  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<refhost::ReferenceHost> host;
};

// Writes a new sale order with `lines` lines (its ID and each line's from the key counter) and adds
// each line's quantity to its item. Returns the bill's ID; 0 when a statement failed (the transaction
// is then rolled back).
long long WriteSaleOrderRaw(sqlite3* db, int lines);

// Takes such a bill back out, its quantities back off its items and the numbers it booked, so the
// next run starts alike.
void RemoveSaleOrder(db::Connection& connection, long long billID);

}  // namespace bench
