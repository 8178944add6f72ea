// The baseline a bill's save is measured against: raw sqlite3 prepared statements doing the writes
// of saving a new sale order of N lines in one transaction — the head, each line, and each line's
// item's on-order quantity ("UPDATE Item SET dblSOQuantity = dblSOQuantity + ? WHERE lngItemID = ?"), and
// the bill's ID and each line's taken from the host's key counter as the save takes them; the bill's
// number booked as used and its template's prefix remembered, as the save books them.
// A benchmark of the library's save runs beside it on a database opened the same way, so the two
// are compared in one run.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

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

// The demo company written to a file of its own (any file of that name is replaced), ready to be
// opened by a session; the company in memory is made once and copied.
void WriteCompanyFile(const std::string& path);

// Items firstItem + 1 to firstItem + count, copies of the demo's pen (its unit, tax and prices) each
// with a code of its own.
void AddItems(db::Connection& connection, long count, long firstItem);

// A stored sale order of that many lines, line n of item firstItem + n (AddItems made them). Returns
// the bill's ID.
long long StoreBillOfDistinctItems(db::Connection& connection, int lines, long firstItem);

// A company's history, written fast in one transaction: `count` stored sale orders (copies of the demo's
// first) with IDs from firstBill, of customer 2, on the date, in the currency at the rate, each with one
// line of each of the items at a price per base unit between 10 and 106 (113 % of it with tax).
void AddHistory(db::Connection& connection, int count, long long firstBill, std::span<const long long> items,
                long currency, double rate, const std::string& date);

// A receipt record (the TAB-separated fields a host hands WriteForm) of one line of a sale order to
// customer 1 of the demo company, dated 2026-03-20: that many base units of the item at 904 with tax.
std::string SaleRecord(int line, long item, int quantity, const std::string& number, long unit = 1);
// The same line of a purchase order from supplier 4, at 800 without tax.
std::string PurchaseRecord(int line, long item, int quantity, const std::string& number, long unit = 1);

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

// Writes new sale orders, each in a transaction of its own, with statements prepared once for all of
// them as a writer that knows its work ahead prepares them.
class RawSaleOrderWriter {
 public:
  explicit RawSaleOrderWriter(sqlite3* db);
  ~RawSaleOrderWriter();
  RawSaleOrderWriter(const RawSaleOrderWriter&) = delete;
  RawSaleOrderWriter& operator=(const RawSaleOrderWriter&) = delete;

  // A new sale order with `lines` lines (its ID and each line's from the key counter), each line's
  // quantity added to its item: the rows the window's save stores for the bill of SaleRecord's lines
  // (line n of n % 40 + 1 base units) numbered BM and the serial (by default one from the bill's ID).
  // Line n is of items[n - 1] (by turns when there are fewer), or of the demo's items 1, 2, 3 and 5
  // when none are given. Returns the bill's ID; 0 when a statement failed (the transaction is then
  // rolled back).
  long long Write(int lines, std::span<const long long> items = {}, long serial = 0);

 private:
  struct Statement;
  sqlite3* db_;
  std::vector<std::unique_ptr<Statement>> statements_;
};

// One such bill written by a writer of its own.
long long WriteSaleOrderRaw(sqlite3* db, int lines, std::span<const long long> items = {});

// What differs between a sale order of one database and one of another, their own keys aside (the
// bill's, its lines', the key counter's): the head, the lines in line order, the on-order quantities of
// their items and the numbers booked. Empty when nothing does; else the first difference, named.
std::string DifferenceOfSaleOrders(db::Connection& a, long long billA, db::Connection& b, long long billB);

// Takes such a bill back out, its quantities back off its items and the numbers it booked, so the
// next run starts alike.
void RemoveSaleOrder(db::Connection& connection, long long billID);

}  // namespace bench
