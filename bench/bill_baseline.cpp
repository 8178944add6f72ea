#include "bench/bill_baseline.h"

#include <sqlite3.h>

#include <string>

#include "platform/db/db.h"
#include "refhost/schema_loader.h"

namespace bench {

namespace {

// The columns the sale writer fills, head and line, with values of a plausible bill.
constexpr const char* kHeadSql =
    "INSERT INTO SaleOrder (lngSaleOrderID, lngOrganizationID, blnIsPrinted, intYear, bytPeriod, strReceiptNo, "
    "lngReceiptNo, lngClassID2, lngClassID1, lngTemplateID, lngCustomerID, lngCustomerAddressID, lngDepartmentID, "
    "lngEmployeeID, lngTermID, strReceiptDate, strDueDate, strDate, lngOperatorID, lngCurrencyID, strFlexibleID, "
    "bytStatus, strErrorMsg, dblRate, strPrepare1, strPrepare2, strNote, blnIsPrint, blnIsVoid, strContractNo) "
    "VALUES (?1, 1, 0, 2026, 3, 'BM', ?2, 0, 0, 1, 1, 1, 1, 1, 2, ' ', '2026-04-09', '2026-03-10', 1, 1, ' ', 0, "
    "' ', 1, ' ', ' ', ?3, 1, 0, ' ')";

constexpr const char* kLineSql =
    "INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, lngUnitID, dblQuantity, "
    "dblFactor, lngUnitIDAux, dblQuantityAux, dblDiscountRate, dblCurrAmount, dblAmount, lngTaxID, "
    "dblCurrTaxAmount, dblTaxAmount, dblPrice, dblPriceTax, STRPROMISEDATE, lngJobID, lngCustomID0, lngCustomID1, "
    "lngCustomID2, lngCustomID3, lngCustomID4, lngCustomID5, blnIsClose, strReserve1, strReserve2, dblReserve1, "
    "lngReserve1, dateReserve, LngBomID, lngPositionID, StrBomType, strCustomerPurchaseOrderNum, "
    "strCutomerItemCode, strCutomerItemName, lngQuotationDetailID) "
    "VALUES (?1, ?2, ?3, ?4, 1, ?5, 1, 0, 0, 100, ?6, ?6, 1, ?7, ?7, 300, 339, '2026-03-20', 0, 0, 0, 0, 0, 0, 0, "
    "0, ?8, ' ', 0, 0, ' ', 0, 2, ' ', ' ', ' ', ' ', 0)";

constexpr const char* kItemSql = "UPDATE Item SET dblSOQuantity = dblSOQuantity + ? WHERE lngItemID = ?";

// Each line takes its ID from the host's key counter, as the library's save does.
constexpr const char* kKeySql =
    "UPDATE KeyCounter SET lngLastID = MAX(lngLastID, (SELECT COALESCE(MAX(lngSaleOrderDetailID), 0) FROM "
    "SaleOrderDetail)) + 1 WHERE strTableName = 'SaleOrderDetail' RETURNING lngLastID";

// The bill's number booked as used, and the template's last prefix, as the library's save books them.
constexpr const char* kNumberSql =
    "INSERT INTO ReceiptNumber (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial, bytState, lngOrganizationID, "
    "lngOperatorID) VALUES (2026, 3, 12, 'BM', ?1, 2, 1, 1) ON CONFLICT (intYear, bytPeriod, lngBillTypeID, strPrefix, "
    "lngSerial) DO UPDATE SET bytState = 2, lngOrganizationID = excluded.lngOrganizationID, lngOperatorID = "
    "excluded.lngOperatorID";

constexpr const char* kPrefixSql =
    "INSERT INTO TemplatePrefix (lngTemplateID, strPrefix) VALUES (1, 'BM') ON CONFLICT (lngTemplateID) DO UPDATE SET "
    "strPrefix = excluded.strPrefix";

constexpr long long kItems[] = {1, 2, 3, 5};

struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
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

}  // namespace

std::shared_ptr<db::Connection> OpenCompany() {
  auto c = db::Connection::Open(":memory:");
  refhost::LoadSchema(*c, true);
  return c;
}

bool WriteSaleOrderRaw(sqlite3* db, long long billID, int lines) {
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  {
    Statement head(db, kHeadSql), line(db, kLineSql), item(db, kItemSql), key(db, kKeySql);
    sqlite3_bind_int64(head.s, 1, billID);
    sqlite3_bind_int64(head.s, 2, billID % 9999 + 1);
    sqlite3_bind_text(head.s, 3, "基准单据", -1, SQLITE_STATIC);
    ok = head.run();
    Statement number(db, kNumberSql), prefix(db, kPrefixSql);
    sqlite3_bind_int64(number.s, 1, billID % 9999 + 1);
    ok = ok && number.run() && prefix.run();
    std::string note;
    for (int i = 1; ok && i <= lines; ++i) {
      const long long itemID = kItems[i % (sizeof kItems / sizeof kItems[0])];
      const double quantity = i % 40 + 1;
      note.assign("行 ").append(std::to_string(i));
      const long long lineID = key.value();
      sqlite3_bind_int64(line.s, 1, lineID);
      sqlite3_bind_int64(line.s, 2, billID);
      sqlite3_bind_int(line.s, 3, i);
      sqlite3_bind_int64(line.s, 4, itemID);
      sqlite3_bind_double(line.s, 5, quantity);
      sqlite3_bind_double(line.s, 6, quantity * 300);
      sqlite3_bind_double(line.s, 7, quantity * 39);
      sqlite3_bind_text(line.s, 8, note.data(), static_cast<int>(note.size()), SQLITE_STATIC);
      sqlite3_bind_double(item.s, 1, quantity);
      sqlite3_bind_int64(item.s, 2, itemID);
      ok = lineID > 0 && line.run() && item.run();
    }
  }
  sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

void RemoveSaleOrder(db::Connection& c, long long billID) {
  db::Transaction t(c);
  c.Execute(
      "UPDATE Item SET dblSOQuantity = dblSOQuantity - (SELECT SUM(dblQuantity) FROM SaleOrderDetail d WHERE "
      "d.lngSaleOrderID = ?1 AND d.lngItemID = Item.lngItemID) WHERE lngItemID IN (SELECT lngItemID FROM "
      "SaleOrderDetail WHERE lngSaleOrderID = ?1)",
      {billID});
  c.Execute("DELETE FROM SaleOrderDetail WHERE lngSaleOrderID = ?", {billID});
  c.Execute("DELETE FROM SaleOrder WHERE lngSaleOrderID = ?", {billID});
  c.Execute("DELETE FROM ReceiptNumber WHERE strPrefix = 'BM'");
  t.Commit();
}

}  // namespace bench
