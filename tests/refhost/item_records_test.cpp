// An item's record as the reference host gives it: the prices of its history (the latest line, the
// partner's own first; the highest and the lowest) from stored bills that are not void, however many
// newer bills do not name the item, read in one statement; and records and tax rates that follow every
// change of the database, made through the host's own connection or committed by another.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <string_view>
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
  // A stored sale order (a copy of the demo's first) of the partner on the date, with one line of the
  // item at the price (with tax 1.13 times that).
  void SaleBill(host::Long id, host::Long partner, const std::string& date, bool voided, host::Long item,
                double price) {
    db::Connection& c = *connection;
    db::Transaction t(c);
    c.Execute("CREATE TEMP TABLE HeadCopy AS SELECT * FROM SaleOrder WHERE lngSaleOrderID = 1");
    c.Execute("UPDATE HeadCopy SET lngSaleOrderID = ?1, lngCustomerID = ?2, strDate = ?3, blnIsVoid = ?4, "
              "strReceiptNo = 'T', lngReceiptNo = ?1",
              {id, partner, date, voided ? 1 : 0});
    c.Execute("INSERT INTO SaleOrder SELECT * FROM HeadCopy");
    c.Execute("DROP TABLE HeadCopy");
    c.Execute("INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, lngUnitID, "
              "dblPrice, dblPriceTax) VALUES (?1, ?2, 1, ?3, 1, ?4, ?5)",
              {id * 10, id, item, price, price * 1.13});
    t.Commit();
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
  AddItem(*connection, kItem);
  EXPECT_EQ(Record(kItem, 1).dblLastSalePrice, 0) << "no history yet";
  SaleBill(100, 2, "2026-03-01", false, kItem, 10);
  SaleBill(101, 1, "2026-03-02", false, kItem, 20);  // the partner's own
  SaleBill(102, 2, "2026-03-05", false, kItem, 30);
  SaleBill(103, 2, "2026-03-05", false, kItem, 35);  // the same day, a later bill
  SaleBill(104, 2, "2026-03-04", false, kItem, 5);
  SaleBill(105, 1, "2026-03-09", true, kItem, 99);   // void: no part of the history
  SaleBill(106, 1, "2026-03-08", true, kItem, 1);
  struct Case {
    const char* what;
    host::Long partner;
    double last;
  } cases[] = {
      {"the partner's own latest, not a newer bill of another", 1, 20},
      {"the latest bill of the day", 2, 35},
      {"a partner with no bills of it: anyone's latest", 3, 35},
  };
  const auto check = [&](const char* when) {
    for (const auto& k : cases) {
      host::ItemInfoRecord r;
      EXPECT_EQ(Statements([&] { r = Record(kItem, k.partner); }), 1) << when << k.what;
      // The line check asks the item's state, which the record read with it.
      host::CustomIDs none{};
      std::string message;
      EXPECT_EQ(Statements([&] { rules().CheckRowInput(kItem, k.partner, 1, 1, none, message, 1, 0, 0, 0); }), 0)
          << when << k.what;
      EXPECT_DOUBLE_EQ(r.dblLastSalePrice, k.last) << when << k.what;
      EXPECT_DOUBLE_EQ(r.dblLastSalePriceTax, k.last * 1.13) << when << k.what;
      EXPECT_DOUBLE_EQ(r.dblMaxSalePrice, 35) << when << k.what;
      EXPECT_DOUBLE_EQ(r.dblLowestSalePrice, 5) << when << k.what;
    }
  };
  check("");
  // Forty newer bills, none naming the item, all of one partner: its latest lines are found all the same,
  // that partner's own and anyone's.
  AddItem(*connection, kItem + 1);
  for (host::Long id = 200; id < 240; ++id) SaleBill(id, 2, "2026-03-20", false, kItem + 1, 7);
  check("under forty newer bills: ");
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
