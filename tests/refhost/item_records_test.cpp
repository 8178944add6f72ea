// An item's record as the reference host gives it: the prices of its history (the latest line, the
// partner's own first; the highest and the lowest) from stored bills that are not void, in local money
// per base unit whatever money each bill is in, however many newer bills do not name the item, read in
// one statement; and records and tax rates that follow every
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

namespace refhost_test {
namespace {

constexpr host::Long kItem = 9001;

class ItemRecords : public HostTest {
 protected:
  host::BusinessRulesService& rules() { return *host->BusinessRules(); }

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
  void SaleBill(host::Long id, host::Long partner, const std::string& date, bool voided, host::Long item,
                double price) {
    Bill(kSale, id, partner, date, voided, item, price);
  }
  host::ItemInfoRecord Record(host::Long item, host::Long partner) {
    host::ItemInfoRecord record;
    EXPECT_EQ(rules().LoadItemProperties(item, record, partner, "", 0), -1);
    return record;
  }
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

TEST_F(ItemRecords, AnItemsHistoryGivesItsLatestHighestAndLowestPrices) {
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
  }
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
