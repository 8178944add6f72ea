// An item's record as the reference host gives it: the prices of its history (the latest line, the
// partner's own first; the highest and the lowest) from stored bills that are not void, in local money
// per base unit whatever money each bill is in, however many newer bills do not name the item, read in
// one statement that reads as many rows at any history; the same figures from a company file that does
// not hold the host's price history yet; and records and tax rates that follow every
// change of the database, made through the host's own connection or committed by another.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixture.h"
#include "host/business_rules.h"
#include "refhost/price_history.h"

namespace refhost_test {
namespace {

constexpr host::Long kItem = 9001;

class ItemRecords : public HostTest {
 protected:
  host::BusinessRulesService& rules() { return *host->BusinessRules(); }

  // Takes the host's price history out of the database, as in a company file made before it was kept.
  static void DropPriceHistory(db::Connection& c) {
    std::vector<std::pair<std::string, std::string>> objects;
    auto rs = c.OpenResultset("SELECT type, name FROM sqlite_master WHERE name LIKE '%LinePrice%' AND type <> 'index'");
    for (; !rs->IsEOF(); rs->MoveNext()) objects.emplace_back((*rs)[0].toText(), (*rs)[1].toText());
    rs->Close();
    for (const auto& [type, name] : objects) c.Execute("DROP " + type + " " + name);
  }
  // A copy of the demo's pen under another ID: an item with no history.
  static void AddItem(db::Connection& c, host::Long id) {
    db::Transaction t(c);
    c.Execute("CREATE TEMP TABLE ItemCopy AS SELECT * FROM Item WHERE lngItemID = 101");
    c.Execute("UPDATE ItemCopy SET lngItemID = ?1, strItemCode = ?2", {id, "T" + std::to_string(id)});
    c.Execute("INSERT INTO Item SELECT * FROM ItemCopy");
    c.Execute("DROP TABLE ItemCopy");
    t.Commit();
  }
  // The two sides of an item's history, each with the demo bill its test bills are copies of and the
  // record's fields it gives.
  struct Side {
    const char* what;
    const char* head;
    const char* key;
    const char* detail;
    const char* detailKey;
    host::Long demoBill;
    double host::ItemInfoRecord::*last;
    double host::ItemInfoRecord::*lastTax;
    double host::ItemInfoRecord::*highest;
    double host::ItemInfoRecord::*lowest;
  };
  static constexpr Side kSale{"sale: ",
                              "SaleOrder",
                              "lngSaleOrderID",
                              "SaleOrderDetail",
                              "lngSaleOrderDetailID",
                              1,
                              &host::ItemInfoRecord::dblLastSalePrice,
                              &host::ItemInfoRecord::dblLastSalePriceTax,
                              &host::ItemInfoRecord::dblMaxSalePrice,
                              &host::ItemInfoRecord::dblLowestSalePrice};
  static constexpr Side kPurchase{"purchase: ",
                                  "PurchaseOrder",
                                  "lngPurchaseOrderID",
                                  "PurchaseOrderDetail",
                                  "lngPurchaseOrderDetailID",
                                  1,
                                  &host::ItemInfoRecord::dblLastPurchasePrice,
                                  &host::ItemInfoRecord::dblLastPurchasePriceTax,
                                  &host::ItemInfoRecord::dblMaxPurchasePrice,
                                  &host::ItemInfoRecord::dblMinPurchasePrice};

  // A stored bill of the side (a copy of the demo's first) of the partner on the date, in the currency at
  // the rate, with one line of the item at the price per base unit (with tax 1.13 times that).
  void Bill(const Side& side, host::Long id, host::Long partner, const std::string& date, bool voided, host::Long item,
            double price, host::Long currency = 1, double rate = 1) {
    db::Connection& c = *connection;
    const std::string head = side.head, key = side.key;
    db::Transaction t(c);
    c.Execute("CREATE TEMP TABLE HeadCopy AS SELECT * FROM " + head + " WHERE " + key + " = ?1", {side.demoBill});
    c.Execute("UPDATE HeadCopy SET " + key + " = ?1, lngCustomerID = ?2, strDate = ?3, blnIsVoid = ?4, "
              "strReceiptNo = 'T', lngReceiptNo = ?1, lngCurrencyID = ?5, dblRate = ?6",
              {id, partner, date, voided ? 1 : 0, currency, rate});
    c.Execute("INSERT INTO " + head + " SELECT * FROM HeadCopy");
    c.Execute("DROP TABLE HeadCopy");
    c.Execute("INSERT INTO " + std::string(side.detail) + " (" + side.detailKey + ", " + key +
                  ", lngRowID, lngItemID, lngUnitID, dblPrice, dblPriceTax) VALUES (?1, ?2, 1, ?3, 1, ?4, ?5)",
              {id * 10, id, item, price, price * 1.13});
    t.Commit();
  }
  // Years of bills at once, of partner 2, each with one line of the item: `count` copies of the side's
  // demo bill with IDs from firstBill, on the date, in the currency at the rate, priced 10 to 106.
  void History(const Side& side, int count, host::Long firstBill, host::Long item, const std::string& date,
               host::Long currency, double rate) {
    db::Connection& c = *connection;
    const std::string head = side.head, key = side.key;
    db::Transaction t(c);
    c.Execute("CREATE TEMP TABLE HeadCopy AS SELECT * FROM " + head + " LIMIT 0");
    c.Execute("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?1) INSERT INTO HeadCopy "
              "SELECT " + head + ".* FROM n, " + head + " WHERE " + key + " = ?2",
              {count, side.demoBill});
    c.Execute("UPDATE HeadCopy SET " + key + " = ?1 + rowid - 1, lngReceiptNo = ?1 + rowid - 1, strReceiptNo = 'Y', "
              "lngCustomerID = 2, strDate = ?2, blnIsVoid = 0, lngCurrencyID = ?3, dblRate = ?4",
              {firstBill, date, currency, rate});
    c.Execute("INSERT INTO " + head + " SELECT * FROM HeadCopy");
    c.Execute("INSERT INTO " + std::string(side.detail) + " (" + side.detailKey + ", " + key +
                  ", lngRowID, lngItemID, lngUnitID, dblPrice, dblPriceTax) SELECT " + key + " * 10, " + key +
                  ", 1, ?1, 1, 10 + " + key + " % 97, (10 + " + key + " % 97) * 1.13 FROM HeadCopy",
              {item});
    c.Execute("DROP TABLE HeadCopy");
    t.Commit();
  }
  void SaleBill(host::Long id, host::Long partner, const std::string& date, bool voided, host::Long item,
                double price) {
    Bill(kSale, id, partner, date, voided, item, price);
  }
  host::ItemInfoRecord Record(host::Long item, host::Long partner) {
    host::ItemInfoRecord record;
    EXPECT_EQ(rules().LoadItemProperties(item, record, partner, "", 0), -1);
    return record;
  }
  // The latest, highest and lowest prices of an item's history of each kind, through a sequence of bills
  // and changes of them, each figure as the record gives it.
  void CheckHistory();
  // The statements the database runs for the work, leaving out the one by which the host sees whether
  // the database moved since it last read.
  template <class F>
  int Statements(F&& work) {
    int statements = 0;
    sqlite3_trace_v2(
        connection->Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* n, void* statement, void*) {
          if (std::string_view(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) != "PRAGMA data_version")
            ++*static_cast<int*>(n);
          return 0;
        },
        &statements);
    work();
    sqlite3_trace_v2(connection->Handle(), 0, nullptr, nullptr);
    return statements;
  }
};

void ItemRecords::CheckHistory() {
  constexpr host::Long kRMB = 1, kUSD = 2, kJPY = 3;  // the local currency, one quoted directly, one inversely
  struct Case {
    const char* what;
    host::Long partner;
    double last;
  };
  for (const auto& [side, item] : {std::pair{kSale, kItem}, std::pair{kPurchase, kItem + 10}}) {
    AddItem(*connection, item);
    // No history yet (the latest purchase price is then the item's own figure).
    const host::ItemInfoRecord none = Record(item, 1);
    EXPECT_EQ(none.dblLastSalePrice, 0) << side.what;
    EXPECT_EQ(none.*side.highest, 0) << side.what;
    EXPECT_EQ(none.*side.lowest, 0) << side.what;
    Bill(side, 100, 2, "2026-03-01", false, item, 10);
    Bill(side, 101, 1, "2026-03-02", false, item, 20);  // the partner's own
    Bill(side, 102, 2, "2026-03-05", false, item, 30);
    Bill(side, 103, 2, "2026-03-05", false, item, 35);  // the same day, a later bill
    Bill(side, 104, 2, "2026-03-04", false, item, 5);
    Bill(side, 105, 1, "2026-03-09", true, item, 99);   // void: no part of the history
    Bill(side, 106, 1, "2026-03-08", true, item, 1);
    const auto check = [&](const char* when, const std::vector<Case>& cases, double highest, double lowest) {
      for (const auto& k : cases) {
        SCOPED_TRACE(std::string(side.what) + when + k.what);
        host::ItemInfoRecord r;
        EXPECT_EQ(Statements([&] { r = Record(item, k.partner); }), 1);
        // The line check asks the item's state, which the record read with it.
        host::CustomIDs none{};
        std::string message;
        EXPECT_EQ(Statements([&] { rules().CheckRowInput(item, k.partner, 1, 1, none, message, 1, 0, 0, 0); }), 0);
        EXPECT_NEAR(r.*side.last, k.last, 1e-9);
        EXPECT_NEAR(r.*side.lastTax, k.last * 1.13, 1e-9);
        EXPECT_NEAR(r.*side.highest, highest, 1e-9);
        EXPECT_NEAR(r.*side.lowest, lowest, 1e-9);
      }
    };
    const std::vector<Case> local = {
        {"the partner's own latest, not a newer bill of another", 1, 20},
        {"the latest bill of the day", 2, 35},
        {"a partner with no bills of it: anyone's latest", 3, 35},
    };
    check("", local, 35, 5);
    // Forty newer bills, none naming the item, all of one partner and in dollars: its latest lines are
    // found all the same, that partner's own and anyone's.
    AddItem(*connection, item + 1);
    for (host::Long id = 200; id < 240; ++id) Bill(side, id, 2, "2026-03-20", false, item + 1, 7, kUSD, 7.1);
    check("under forty newer bills: ", local, 35, 5);
    // Bills in other money count in local money at their own rate, older than the forty and newer:
    // 6 dollars at 7 are 42, the highest though 35 is more as stored; 80 yen at 20 yen to the yuan are
    // 4, the lowest though 80 is the most as stored; a bill in local money is as stored whatever rate
    // it holds (36, not 72). So among many bills in other money, and among few once the forty are void.
    Bill(side, 107, 4, "2026-03-10", false, item, 6, kUSD, 7);
    Bill(side, 108, 2, "2026-03-11", false, item, 36, kRMB, 2);
    Bill(side, 109, 5, "2026-03-21", false, item, 80, kJPY, 20);
    const std::vector<Case> foreign = {
        {"the partner's own in local money", 1, 20},
        {"the partner's own in local money at a rate of 2", 2, 36},
        {"anyone's latest, in yen", 3, 4},
        {"the partner's own in dollars", 4, 42},
        {"the partner's own in yen", 5, 4},
    };
    check("with bills in other money: ", foreign, 42, 4);
    connection->Execute(std::string("UPDATE ") + side.head + " SET blnIsVoid = 1 WHERE " + side.key + " >= 200");
    check("with bills in other money, the forty void: ", foreign, 42, 4);

    // Around 32 bills in other money, not void (107 and 109 are two of them): 29 more of the item in
    // dollars at 5 of partner 6 (35 each), the last of them at 7 (49, the highest); a 32nd at half a
    // dollar (3.5, the lowest); a 33rd, in yen, at 1,000 (50, the highest). Then the 33rd voided, the
    // 32nd's rate changed from 7 to 10 after it was stored (5: the lowest is the yen bill's 4 again), the
    // 31st taken out (its head first, then its line, as a delete may do inside its transaction), and the
    // dollar quoted inversely (each dollar bill's price divided by its rate) and directly again.
    const std::string head = side.head, key = side.key, detail = side.detail;
    if (connection->Scalar("SELECT 1 FROM Customer WHERE lngCustomerID = 6").isNull()) {
      db::Transaction t(*connection);
      connection->Execute("CREATE TEMP TABLE PartnerCopy AS SELECT * FROM Customer WHERE lngCustomerID = 5");
      connection->Execute("UPDATE PartnerCopy SET lngCustomerID = 6, strCustomerCode = 'D006'");
      connection->Execute("INSERT INTO Customer SELECT * FROM PartnerCopy");
      connection->Execute("DROP TABLE PartnerCopy");
      t.Commit();
    }
    const auto bills = [&](const std::vector<Case>& partner6) {
      std::vector<Case> cases = foreign;
      cases.insert(cases.end(), partner6.begin(), partner6.end());
      return cases;
    };
    for (host::Long id = 300; id < 328; ++id) Bill(side, id, 6, "2026-03-15", false, item, 5, kUSD, 7);
    Bill(side, 328, 6, "2026-03-15", false, item, 7, kUSD, 7);
    check("31 bills in other money: ", bills({{"the partner's own, the 31st", 6, 49}}), 49, 4);
    Bill(side, 329, 6, "2026-03-15", false, item, 0.5, kUSD, 7);
    check("32 bills in other money: ", bills({{"the partner's own, the 32nd", 6, 3.5}}), 49, 3.5);
    Bill(side, 330, 6, "2026-03-15", false, item, 1000, kJPY, 20);
    check("33 bills in other money: ", bills({{"the partner's own, the 33rd", 6, 50}}), 50, 3.5);
    connection->Execute("UPDATE " + head + " SET blnIsVoid = 1 WHERE " + key + " = 330");
    check("the 33rd voided: ", bills({{"the partner's own, the 32nd", 6, 3.5}}), 49, 3.5);
    connection->Execute("UPDATE " + head + " SET dblRate = 10 WHERE " + key + " = 329");
    check("the 32nd's rate changed: ", bills({{"the partner's own, the 32nd at 10", 6, 5}}), 49, 4);
    {
      db::Transaction t(*connection);
      connection->Execute("DELETE FROM " + head + " WHERE " + key + " = 328");
      connection->Execute("DELETE FROM " + detail + " WHERE " + key + " = 328");
      t.Commit();
    }
    check("the 31st deleted: ", bills({{"the partner's own, the 32nd at 10", 6, 5}}), 42, 4);
    connection->Execute("UPDATE Currencys SET blnIsIndirect = 1 WHERE lngCurrencyID = ?1", {kUSD});
    const std::vector<Case> inversely = {
        {"the partner's own in local money", 1, 20},
        {"the partner's own in local money at a rate of 2", 2, 36},
        {"anyone's latest, in yen", 3, 4},
        {"the partner's own in dollars at 7 to the dollar", 4, 6.0 / 7},
        {"the partner's own in yen", 5, 4},
        {"the partner's own, the 32nd, at 10 to the dollar", 6, 0.05},
    };
    check("the dollar quoted inversely: ", inversely, 36, 0.05);
    connection->Execute("UPDATE Currencys SET blnIsIndirect = 0 WHERE lngCurrencyID = ?1", {kUSD});
    check("the dollar quoted directly again: ", bills({{"the partner's own, the 32nd at 10", 6, 5}}), 42, 4);
  }
}


TEST_F(ItemRecords, AnItemsHistoryGivesItsLatestHighestAndLowestPrices) { CheckHistory(); }

// A company file made before the host kept its price history, opened while another program held its
// write lock (so that it could not be given the history then): the records read the lines and bills as
// they stand, with the same figures, through every change the session makes.
TEST_F(ItemRecords, AFileWithoutThePriceHistoryYetGivesTheSameFigures) {
  DropPriceHistory(*connection);
  refhost::price_history::StandIn(*connection);
  CheckHistory();
}

// An item's record reads as much in a company with years of bills, in local money and in other money, of
// the item and of others, as in one with a handful: its statement runs as many steps (SQLite's own
// count of the steps of its program), and none of them scans a table.
TEST_F(ItemRecords, AnItemsRecordReadsAsMuchAtAnyHistory) {
  constexpr host::Long kUSD = 2;
  AddItem(*connection, kItem);
  AddItem(*connection, kItem + 1);
  struct Steps {
    long long program = 0, scanned = 0;
  };
  // The record read cold (after a write), for partner 1, who has no bill of it; the steps of its statement.
  const auto read = [&](host::ItemInfoRecord& r) {
    connection->Execute("UPDATE Item SET dblSOQuantity = dblSOQuantity WHERE lngItemID = ?1", {kItem});
    Steps steps;
    sqlite3_trace_v2(
        connection->Handle(), SQLITE_TRACE_PROFILE,
        [](unsigned, void* out, void* statement, void*) {
          auto* stmt = static_cast<sqlite3_stmt*>(statement);
          auto& s = *static_cast<Steps*>(out);
          const long long program = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
          const long long scanned = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
          if (std::string_view(sqlite3_sql(stmt)).find(" Item i LEFT JOIN ItemNature ") != std::string_view::npos) {
            s.program += program;
            s.scanned += scanned;
          }
          return 0;
        },
        &steps);
    r = Record(kItem, 1);
    sqlite3_trace_v2(connection->Handle(), 0, nullptr, nullptr);
    return steps;
  };
  for (const Side& side : {kSale, kPurchase}) {
    Bill(side, 100, 2, "2026-03-01", false, kItem, 10);
    Bill(side, 101, 2, "2026-03-02", false, kItem, 12, kUSD, 7);
  }
  host::ItemInfoRecord r;
  const Steps few = read(r);
  EXPECT_NEAR(r.dblMaxSalePrice, 84, 1e-9);
  EXPECT_NEAR(r.dblMinPurchasePrice, 10, 1e-9);
  EXPECT_GT(few.program, 0);
  // Years of bills of each kind: 4,000 in local money of the item, 4,000 in dollars of the item, and 4,000
  // newer ones in dollars of another item.
  for (const Side& side : {kSale, kPurchase}) {
    History(side, 4000, 10000, kItem, "2026-03-05", 1, 1);
    History(side, 4000, 20000, kItem, "2026-03-06", kUSD, 7.1);
    History(side, 4000, 30000, kItem + 1, "2026-03-10", kUSD, 7.1);
  }
  const Steps many = read(r);
  EXPECT_NEAR(r.dblLastSalePrice, (10 + 23999 % 97) * 7.1, 1e-9) << "the newest dollar bill of the item";
  EXPECT_NEAR(r.dblMaxSalePrice, 106 * 7.1, 1e-9);
  EXPECT_NEAR(r.dblMinPurchasePrice, 10, 1e-9);
  EXPECT_LE(many.program, few.program + 8) << few.program;
  EXPECT_EQ(many.scanned, 0);
}

TEST_F(ItemRecords, RecordsAndTaxRatesFollowEveryChangeOfTheDatabase) {
  TempFile file;
  connection = DemoDatabase(file.path());
  host = std::make_unique<refhost::ReferenceHost>(connection);
  auto other = db::Connection::Open(file.path());
  const auto onOrder = [&] { return Record(101, 1).dblSaleOnOrder; };
  const auto rate = [&] { return rules().GetTaxRate(1, 0); };
  struct Case {
    const char* what;
    std::function<void()> change;
    double onOrder, rate;
  } cases[] = {
      {"a write of the host's own connection",
       [&] {
         connection->Execute("UPDATE Item SET dblSOQuantity = 7 WHERE lngItemID = 101");
         connection->Execute("UPDATE Tax SET dblSaleTaxRate = 6 WHERE lngTaxID = 1");
       },
       7, 6},
      {"a commit of another connection",
       [&] {
         other->Execute("UPDATE Item SET dblSOQuantity = 9 WHERE lngItemID = 101");
         other->Execute("UPDATE Tax SET dblSaleTaxRate = 17 WHERE lngTaxID = 1");
       },
       9, 17},
      {"a new line in the history",
       [&] {
         SaleBill(300, 1, "2026-03-21", false, 101, 4.5);
         other->Execute("UPDATE Item SET dblSOQuantity = 3 WHERE lngItemID = 101");
       },
       3, 17},
  };
  for (const auto& k : cases) {
    (void)onOrder();
    (void)rate();
    k.change();
    EXPECT_DOUBLE_EQ(onOrder(), k.onOrder) << k.what;
    EXPECT_DOUBLE_EQ(rate(), k.rate) << k.what;
  }
  EXPECT_DOUBLE_EQ(Record(101, 1).dblLastSalePrice, 4.5);
  // A write read inside its transaction, then rolled back: what the database holds again.
  connection->BeginTrans();
  connection->Execute("UPDATE Item SET dblSOQuantity = 11 WHERE lngItemID = 101");
  EXPECT_DOUBLE_EQ(onOrder(), 11);
  connection->RollbackTrans();
  EXPECT_DOUBLE_EQ(onOrder(), 3);
}

}  // namespace
}  // namespace refhost_test
