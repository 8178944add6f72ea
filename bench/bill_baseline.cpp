/*
 * Builds the fixtures and the raw-SQL baseline used to measure how a sale order is saved. Each
 * company starts as a fresh in-memory database with the reference schema loaded, and helpers copy
 * existing demo rows to add items, bills and history in bulk. SaleRecord and PurchaseRecord build
 * the TAB-separated records a host hands to the form. RawSaleOrderWriter prepares its seven
 * statements once. Each Write then takes the IDs from KeyCounter and stores the head, the number
 * booking, the prefix, the lines and the item quantities in one IMMEDIATE transaction.
 * DifferenceOfSaleOrders compares what two bills stored, and RemoveSaleOrder undoes a bill so the
 * next run starts alike.
 */
#include "bench/bill_baseline.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "refhost/hand_over.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"

namespace bench {

namespace {

// The columns the sale writer fills, head and line, every value bound as a writer of any bill binds it
// (the values of this plausible bill happen to repeat; a writer of real bills could not spell them into
// its statements).
constexpr const char* kHeadSql =
    "INSERT INTO SaleOrder (lngSaleOrderID, lngOrganizationID, blnIsPrinted, intYear, bytPeriod, strReceiptNo, "
    "lngReceiptNo, lngClassID2, lngClassID1, lngTemplateID, lngCustomerID, lngCustomerAddressID, lngDepartmentID, "
    "lngEmployeeID, lngTermID, strReceiptDate, strDueDate, strDate, lngOperatorID, lngCurrencyID, strFlexibleID, "
    "bytStatus, strErrorMsg, dblRate, strPrepare1, strPrepare2, strNote, blnIsPrint, blnIsVoid, strContractNo) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
    "?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30)";

// Has 38 positional parameters, which Write binds strictly in order through a running counter. A
// column added here needs a bind at the matching position, or every later value shifts by one.
constexpr const char* kLineSql =
    "INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, lngUnitID, dblQuantity, "
    "dblFactor, lngUnitIDAux, dblQuantityAux, dblDiscountRate, dblCurrAmount, dblAmount, lngTaxID, "
    "dblCurrTaxAmount, dblTaxAmount, dblPrice, dblPriceTax, STRPROMISEDATE, lngJobID, lngCustomID0, lngCustomID1, "
    "lngCustomID2, lngCustomID3, lngCustomID4, lngCustomID5, blnIsClose, strReserve1, strReserve2, dblReserve1, "
    "lngReserve1, dateReserve, LngBomID, lngPositionID, StrBomType, strCustomerPurchaseOrderNum, "
    "strCutomerItemCode, strCutomerItemName, lngQuotationDetailID) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
    "?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, ?35, ?36, ?37, ?38)";

// Runs once per line, so an item that appears on two lines of a bill is raised twice.
constexpr const char* kItemSql = "UPDATE Item SET dblSOQuantity = dblSOQuantity + ? WHERE lngItemID = ?";

// The bill and each line take their IDs from the host's key counter, as the library's save does.
constexpr const char* kHeadKeySql =
    "UPDATE KeyCounter SET lngLastID = MAX(lngLastID, (SELECT COALESCE(MAX(lngSaleOrderID), 0) FROM SaleOrder)) + 1 "
    "WHERE strTableName = ?1 RETURNING lngLastID";

// Moves the counter to one past the larger of its own last value and the highest stored line ID.
// Rows inserted without the counter, such as AddHistory's, therefore cannot be handed out again.
// For example, a lngLastID of 7 with a stored maximum of 120 yields 121. RETURNING passes the new
// ID to Statement::value.
constexpr const char* kKeySql =
    "UPDATE KeyCounter SET lngLastID = MAX(lngLastID, (SELECT COALESCE(MAX(lngSaleOrderDetailID), 0) FROM "
    "SaleOrderDetail)) + 1 WHERE strTableName = ?1 RETURNING lngLastID";

// The bill's number booked as used, and the template's last prefix, as the library's save books them.
constexpr const char* kNumberSql =
    "INSERT INTO ReceiptNumber (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial, bytState, lngOrganizationID, "
    "lngOperatorID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (intYear, bytPeriod, lngBillTypeID, strPrefix, "
    "lngSerial) DO UPDATE SET bytState = excluded.bytState, lngOrganizationID = excluded.lngOrganizationID, "
    "lngOperatorID = excluded.lngOperatorID";

// Keeps one row per template. The constructor binds template 1 and "BM" once, so every Write
// rewrites that same row.
constexpr const char* kPrefixSql =
    "INSERT INTO TemplatePrefix (lngTemplateID, strPrefix) VALUES (?1, ?2) ON CONFLICT (lngTemplateID) DO UPDATE SET "
    "strPrefix = excluded.strPrefix";

constexpr long long kItems[] = {1, 2, 3, 5};

}  // namespace

// Every call yields a separate database, since each ":memory:" connection has its own contents.
std::shared_ptr<db::Connection> OpenCompany() {
  auto c = db::Connection::Open(":memory:");
  refhost::LoadSchema(*c, true);
  return c;
}

void WriteCompanyFile(const std::string& path) {
  // The static local is built once, on the first call, and every later file is copied from it.
  static const std::shared_ptr<db::Connection> company = OpenCompany();
  std::error_code ec;
  // Removes any earlier file together with its WAL, shared-memory and journal siblings, because
  // VACUUM INTO needs a target that does not yet exist. Errors go into ec, so names that are
  // absent are not a failure.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
  company->Execute("VACUUM INTO ?1", {path});
}

void AddItems(db::Connection& c, long count, long firstItem) {
  db::Transaction t(c);
  // The temp table holds a single copy of item 101; without that row the loop copies nothing. For
  // firstItem 1000 and count 3, the items added are 1001 to 1003, with codes B1001 to B1003.
  c.Execute("CREATE TEMP TABLE ItemCopy AS SELECT * FROM Item WHERE lngItemID = 101");
  for (long i = 1; i <= count; ++i) {
    c.Execute("UPDATE ItemCopy SET lngItemID = ?1, strItemCode = ?2, strBarCode = ?2",
              {firstItem + i, "B" + std::to_string(firstItem + i)});
    c.Execute("INSERT INTO Item SELECT * FROM ItemCopy");
  }
  // Dropped before the commit so that a later call can create the temp table again.
  c.Execute("DROP TABLE ItemCopy");
  t.Commit();
}

long long StoreBillOfDistinctItems(db::Connection& c, int lines, long firstItem) {
  const long long bill = WriteSaleOrderRaw(c.Handle(), lines);
  c.Execute("UPDATE SaleOrderDetail SET lngItemID = ?1 + lngRowID WHERE lngSaleOrderID = ?2", {firstItem, bill});
  return bill;
}

void AddHistory(db::Connection& c, int count, long long firstBill, std::span<const long long> items, long currency,
                double rate, const std::string& date) {
  db::Transaction t(c);
  // LIMIT 0 copies SaleOrder's column layout without copying any rows.
  c.Execute("CREATE TEMP TABLE BillCopy AS SELECT * FROM SaleOrder LIMIT 0");
  // The recursive CTE yields k = 1 to count, and the cross join gives count copies of bill 1. If
  // there is no bill 1, no copies are made.
  c.Execute("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?1) INSERT INTO BillCopy "
            "SELECT SaleOrder.* FROM n, SaleOrder WHERE lngSaleOrderID = 1",
            {count});
  // The copies' rowids run 1 to count in insertion order, so firstBill 5000 with count 3 gives IDs
  // and receipt numbers 5000, 5001 and 5002.
  c.Execute("UPDATE BillCopy SET lngSaleOrderID = ?1 + rowid - 1, lngReceiptNo = ?1 + rowid - 1, strReceiptNo = 'H', "
            "lngCustomerID = 2, strDate = ?2, lngCurrencyID = ?3, dblRate = ?4, blnIsVoid = 0",
            {firstBill, date, currency, rate});
  c.Execute("INSERT INTO SaleOrder SELECT * FROM BillCopy");
  // Adds one line per item to every copied bill, with line ID bill * 8 + i + 100000000. For bill
  // 5000 and i = 0: 5000 % 97 is 53, so the price is 63 and 71.19 with tax.
  for (std::size_t i = 0; i < items.size(); ++i)
    c.Execute("INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, lngUnitID, "
              "dblQuantity, dblPrice, dblPriceTax) SELECT lngSaleOrderID * 8 + ?1 + 100000000, lngSaleOrderID, ?1 + 1, "
              "?2, 1, 1, 10 + (lngSaleOrderID + ?1) % 97, (10 + (lngSaleOrderID + ?1) % 97) * 1.13 FROM BillCopy",
              {static_cast<long long>(i), items[i]});
  c.Execute("DROP TABLE BillCopy");
  t.Commit();
}

namespace {

// Slot 0 is never used. Slots 1 to 90 are joined with 89 tabs, and any slot left unset becomes an
// empty field.
std::string Joined(const std::string (&fields)[91]) {
  std::string out;
  for (int n = 1; n <= 90; ++n) out += (n > 1 ? "\t" : "") + fields[n];
  return out;
}

// Writes the fixed values into their slot positions. Slot 5 holds the number, and slots 29, 30, 33
// and 34 hold the line, item, unit and quantity.
void SaleFields(std::string (&fields)[91], int line, long item, int quantity, const std::string& number, long unit) {
  fields[1] = "12", fields[5] = number, fields[6] = "1", fields[7] = "1", fields[8] = "2026-03-20", fields[9] = "1";
  fields[10] = "1", fields[11] = "1", fields[13] = "1", fields[14] = "1", fields[15] = "0", fields[16] = "0";
  fields[19] = "2", fields[23] = "1", fields[25] = "0", fields[27] = "基准单据", fields[77] = "0", fields[74] = "1";
  fields[29] = std::to_string(line), fields[30] = std::to_string(item), fields[33] = std::to_string(unit);
  fields[34] = std::to_string(quantity);
  fields[35] = "904", fields[37] = "100", fields[38] = "0", fields[39] = "0", fields[40] = "1", fields[41] = "0";
  fields[42] = "0", fields[47] = "0", fields[57] = "0", fields[58] = "0", fields[68] = "0", fields[69] = "0";
  fields[71] = "0", fields[72] = "0", fields[73] = "1", fields[79] = "0", fields[80] = "0", fields[90] = "1";
  for (int k = 48; k <= 53; ++k) fields[k] = "0";
}

}  // namespace

std::string SaleRecord(int line, long item, int quantity, const std::string& number, long unit) {
  std::string fields[91];
  SaleFields(fields, line, item, quantity, number, unit);
  return Joined(fields);
}

std::string PurchaseRecord(int line, long item, int quantity, const std::string& number, long unit) {
  std::string fields[91];
  SaleFields(fields, line, item, quantity, number, unit);
  // The supplier's head: its template, buyer, purchase department, address and the own address.
  fields[1] = "1", fields[6] = "4", fields[7] = "2", fields[10] = "2", fields[11] = "2", fields[23] = "4";
  // These assignments run after SaleFields, so they override the sale values in the same slots.
  fields[25] = "1", fields[35] = "800", fields[81] = "0", fields[90] = "3";
  for (int k = 87; k <= 89; ++k) fields[k] = "0";
  return Joined(fields);
}

// connection is declared before host, so it is initialised first and the host receives a live
// connection.
HostedCompany::HostedCompany()
    : connection(OpenCompany()), host(std::make_unique<refhost::ReferenceHost>(connection)) {
  ui::Screen::Reset();
  ui::TestResponder::install();
  refhost::HandOver(host.get());
}

// The services are handed back to null in the destructor body, which runs before the members (and
// so the host) are destroyed.
HostedCompany::~HostedCompany() { refhost::HandOver(nullptr); }

// Owns one prepared statement. A failed prepare leaves s null, and run and value then report
// failure instead of stepping. Copying is deleted so the statement is finalized once.
struct RawSaleOrderWriter::Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // Resetting after every step lets the statement run again, and sqlite3_reset keeps the bindings,
  // so values bound once in the constructor carry over to every Write.
  bool run() {
    const bool done = s && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return done;
  }
  // The one value a RETURNING statement gives; 0 when it failed.
  long long value() {
    const long long v = s && sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    return v;
  }
};

// The order of this list fixes the indices Write relies on: 0 head, 1 line, 2 item, 3 head key, 4
// line key, 5 booking, 6 prefix.
RawSaleOrderWriter::RawSaleOrderWriter(sqlite3* db) : db_(db) {
  for (const char* sql : {kHeadSql, kLineSql, kItemSql, kHeadKeySql, kKeySql, kNumberSql, kPrefixSql})
    statements_.push_back(std::make_unique<Statement>(db, sql));
  // These parameters never change, so they are bound once here; SQLITE_STATIC is fine because they
  // are string literals.
  sqlite3_bind_text(statements_[3]->s, 1, "SaleOrder", -1, SQLITE_STATIC);
  sqlite3_bind_text(statements_[4]->s, 1, "SaleOrderDetail", -1, SQLITE_STATIC);
  sqlite3_bind_int64(statements_[6]->s, 1, 1);
  sqlite3_bind_text(statements_[6]->s, 2, "BM", -1, SQLITE_STATIC);
}

RawSaleOrderWriter::~RawSaleOrderWriter() = default;

long long RawSaleOrderWriter::Write(int lines, std::span<const long long> items, long serial) {
  Statement &head = *statements_[0], &line = *statements_[1], &item = *statements_[2], &headKey = *statements_[3],
            &key = *statements_[4], &booking = *statements_[5], &prefix = *statements_[6];
  // Takes the write lock before any read of the counter. If it cannot be taken, Write returns 0
  // without stepping anything.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 0;
  bool ok = true;
  // The bill ID comes first because the head, the booking and every line refer to it; 0 means the
  // counter step failed.
  const long long billID = headKey.value();
  // The default serial falls in 1 to 9999: bill 10000 gives 2, and bill 9999 gives 1.
  const long long number = serial > 0 ? serial : billID % 9999 + 1;
  {
    // k counts parameter positions, so the 30 binds below must follow ?1 to ?30 of kHeadSql in
    // order.
    int k = 1;
    auto integer = [&](long long v) { sqlite3_bind_int64(head.s, k++, v); };
    auto real = [&](double v) { sqlite3_bind_double(head.s, k++, v); };
    auto text = [&](const char* v) { sqlite3_bind_text(head.s, k++, v, -1, SQLITE_STATIC); };
    integer(billID), integer(1), integer(0), integer(2026), integer(3), text("BM"), integer(number);
    integer(0), integer(0), integer(1), integer(1), integer(1), integer(1), integer(1), integer(2), text(" ");
    text(" "), text("2026-03-20"), integer(1), integer(1), text("1"), integer(0), text(" "), real(1);
    text(" "), text(" "), text("基准单据"), integer(0), integer(0), text(" ");
  }
  ok = billID > 0 && head.run();
  {
    int k = 1;
    auto integer = [&](long long v) { sqlite3_bind_int64(booking.s, k++, v); };
    // Bill type 12 is the value the "numbers booked" query in DifferenceOfSaleOrders matches on.
    integer(2026), integer(3), integer(12);
    sqlite3_bind_text(booking.s, k++, "BM", -1, SQLITE_STATIC);
    integer(number), integer(2), integer(1), integer(1);
  }
  // The booking runs only if the head was stored, and the prefix only if the booking was stored.
  ok = ok && booking.run() && prefix.run();
  // Stops at the first failing line. A lines value of zero or less stores the head without any
  // line.
  for (int i = 1; ok && i <= lines; ++i) {
    // Given items are used by turns: items {7, 8} on three lines give 7, 8, 7.
    const long long itemID = items.empty() ? kItems[i % (sizeof kItems / sizeof kItems[0])]
                                           : items[static_cast<std::size_t>(i - 1) % items.size()];
    const double quantity = i % 40 + 1;
    const long long lineID = key.value();
    int k = 1;
    auto integer = [&](long long v) { sqlite3_bind_int64(line.s, k++, v); };
    auto real = [&](double v) { sqlite3_bind_double(line.s, k++, v); };
    auto text = [&](const char* v) { sqlite3_bind_text(line.s, k++, v, -1, SQLITE_STATIC); };
    integer(lineID), integer(billID), integer(i), integer(itemID), integer(1), real(quantity), real(1), integer(0);
    real(0), real(100), real(quantity * 800), real(quantity * 800), integer(1), real(quantity * 104);
    real(quantity * 104), real(800), real(904), text(" ");
    for (int custom = 0; custom < 7; ++custom) integer(0);  // the job and the six custom items
    integer(0), text(" "), text(" "), real(0), integer(0), text(" ");
    integer(0), integer(0), text(" "), text(" "), text(" "), text(" "), integer(0);
    // The item statement is rebound on every line, with this line's quantity and item.
    sqlite3_bind_double(item.s, 1, quantity);
    sqlite3_bind_int64(item.s, 2, itemID);
    ok = lineID > 0 && line.run() && item.run();
  }
  sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return ok ? billID : 0;
}

// Prepares and finalizes all seven statements on every call, because each call uses a new writer.
long long WriteSaleOrderRaw(sqlite3* db, int lines, std::span<const long long> items) {
  return RawSaleOrderWriter(db).Write(lines, items);
}

namespace {

// The rows a statement of one parameter gives, each value as "column=value" and the key columns left out.
std::vector<std::string> Rows(db::Connection& c, const std::string& sql, long long key,
                              std::initializer_list<std::string_view> keys) {
  std::vector<std::string> rows;
  // The key is bound as the statement's only parameter and read through a forward-only, read-only
  // cursor.
  auto rs = c.OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {key});
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::string row;
    for (int k = 0; k < rs->ColumnCount(); ++k) {
      const std::string& name = rs->ColumnName(k);
      // A column is dropped only when its name matches a key name exactly.
      if (std::find(keys.begin(), keys.end(), name) != keys.end()) continue;
      const db::Value& v = (*rs)[k];
      // Text values are quoted so that '1' and 1 compare as different, and NULL is spelled out.
      row += name + "=" + (v.isNull() ? "NULL" : v.isText() ? "'" + v.text() + "'" : v.toText()) + " ";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

std::string DifferenceOfSaleOrders(db::Connection& a, long long billA, db::Connection& b, long long billB) {
  struct Rowset {
    const char* name;
    const char* sql;
  } rowsets[] = {
      {"head", "SELECT * FROM SaleOrder WHERE lngSaleOrderID = ?1"},
      {"lines", "SELECT * FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 ORDER BY lngRowID"},
      {"on-order quantities",
       "SELECT lngItemID, dblSOQuantity FROM Item WHERE lngItemID IN (SELECT lngItemID FROM SaleOrderDetail WHERE "
       "lngSaleOrderID = ?1) ORDER BY lngItemID"},
      {"numbers booked",
       "SELECT r.* FROM ReceiptNumber r JOIN SaleOrder h ON h.lngSaleOrderID = ?1 AND r.strPrefix = h.strReceiptNo AND "
       "r.lngSerial = h.lngReceiptNo AND r.lngBillTypeID = 12"},
      {"template prefixes",
       "SELECT p.* FROM TemplatePrefix p JOIN SaleOrder h ON h.lngSaleOrderID = ?1 AND p.lngTemplateID = h.lngTemplateID"},
  };
  for (const Rowset& set : rowsets) {
    const auto rowsA = Rows(a, set.sql, billA, {"lngSaleOrderID", "lngSaleOrderDetailID"});
    const auto rowsB = Rows(b, set.sql, billB, {"lngSaleOrderID", "lngSaleOrderDetailID"});
    // Only when both heads are missing; if only one is missing, the comparison below reports
    // "(none)" on that side.
    if (rowsA.empty() && rowsB.empty() && std::string_view(set.name) == "head") return "neither bill is stored";
    // Compares row by row up to the longer list, so an extra row on one side is reported against
    // "(none)".
    for (std::size_t k = 0; k < std::max(rowsA.size(), rowsB.size()); ++k) {
      const std::string none = "(none)";
      const std::string& ra = k < rowsA.size() ? rowsA[k] : none;
      const std::string& rb = k < rowsB.size() ? rowsB[k] : none;
      // Yields, for example, "lines, row 2: <row of a>| <row of b>", which is the first differing
      // row of the first differing rowset.
      if (ra != rb) return std::string(set.name) + ", row " + std::to_string(k + 1) + ": " + ra + "| " + rb;
    }
  }
  return {};
}

void RemoveSaleOrder(db::Connection& c, long long billID) {
  db::Transaction t(c);
  // Subtracts each item's total over the bill's lines, so an item on several lines is lowered by
  // the sum. It must run before the lines are deleted, because it reads them.
  c.Execute(
      "UPDATE Item SET dblSOQuantity = dblSOQuantity - (SELECT SUM(dblQuantity) FROM SaleOrderDetail d WHERE "
      "d.lngSaleOrderID = ?1 AND d.lngItemID = Item.lngItemID) WHERE lngItemID IN (SELECT lngItemID FROM "
      "SaleOrderDetail WHERE lngSaleOrderID = ?1)",
      {billID});
  c.Execute("DELETE FROM SaleOrderDetail WHERE lngSaleOrderID = ?", {billID});
  c.Execute("DELETE FROM SaleOrder WHERE lngSaleOrderID = ?", {billID});
  // Deletes every booking with prefix BM, whichever bill booked it.
  c.Execute("DELETE FROM ReceiptNumber WHERE strPrefix = 'BM'");
  t.Commit();
}

}  // namespace bench
