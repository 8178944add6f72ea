// Bill numbers of the reference host: counted per accounting year, period, bill table and prefix,
// given back and handed out again, refused past 9999, and never handed to two bills.
#include <set>
#include <thread>

#include "fixture.h"

namespace {

using refhost_test::HostTest;

class Numbering : public HostTest {
 protected:
  host::BusinessRulesService& rules() { return *host->BusinessRules(); }
  std::string next(host::Integer year, host::Byte period, host::Long type, const std::string& prefix,
                   host::Long max = 9999) {
    return rules().GetNewReceiptNo(year, period, type, prefix, "", 0, max);
  }
};

TEST_F(Numbering, CountsPerPeriodTypeTableAndPrefix) {
  // The demo holds sale orders XS0001, XS0002 and purchase order CG0001 in March 2026.
  struct Case {
    host::Byte period;
    host::Long type;
    const char* prefix;
    const char* expected;
  } cases[] = {
      {3, 12, "XS", "XS0003"},  // after the stored sale orders
      {3, 12, "XS", "XS0004"},  // the previous one is reserved
      {4, 12, "XS", "XS0001"},  // another period counts anew
      {3, 12, "AB", "AB0001"},  // another prefix counts anew
      {3, 1, "XS", "XS0001"},   // purchase orders are another table
      {3, 1, "CG", "CG0002"},
      {3, 112, "XS", "XS0005"},  // a second sale type shares the sale orders' numbers
      {3, 12, "", "0001"},       // no prefix
  };
  for (const auto& c : cases) EXPECT_EQ(next(2026, c.period, c.type, c.prefix), c.expected) << c.prefix;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE bytState = 1"), 8);
}

TEST_F(Numbering, GivenBackNumberIsHandedOutAgainButStoredBillsKeepTheirs) {
  EXPECT_EQ(next(2026, 3, 12, "XS"), "XS0003");
  EXPECT_EQ(next(2026, 3, 12, "XS"), "XS0004");
  EXPECT_TRUE(rules().ReleaseReceiptNo(2026, 3, 12, "XS", 3, 0, 1));
  EXPECT_EQ(next(2026, 3, 12, "XS"), "XS0003");

  // Giving back the booking of a stored bill's number does not free the number: the bill holds it.
  EXPECT_TRUE(rules().ReleaseReceiptNo(2026, 3, 12, "XS", 1, 0, 1));
  EXPECT_EQ(next(2026, 3, 12, "XS"), "XS0005");

  // Giving back a number never handed out is not an error; a serial outside 1..9999 is refused.
  EXPECT_TRUE(rules().ReleaseReceiptNo(2026, 5, 12, "ZZ", 7, 0, 1));
  EXPECT_FALSE(rules().ReleaseReceiptNo(2026, 3, 12, "XS", 0, 0, 1));
  EXPECT_FALSE(rules().ReleaseReceiptNo(2026, 3, 12, "XS", 10000, 0, 1));
}

TEST_F(Numbering, RegisterBooksTheNumberASavedBillCarries) {
  EXPECT_TRUE(rules().RegisterReceiptNo(2026, 4, 12, "XS", 1, 1));
  EXPECT_TRUE(rules().RegisterReceiptNo(2026, 4, 12, "XS", 2, -1));  // -1: the login organization
  EXPECT_EQ(next(2026, 4, 12, "XS"), "XS0003");
  EXPECT_EQ(Count("SELECT lngOrganizationID FROM ReceiptNumber WHERE bytPeriod = 4 AND lngSerial = 2"), 1);
  // The reserved number becomes booked once its bill is saved.
  EXPECT_TRUE(rules().RegisterReceiptNo(2026, 4, 12, "XS", 3, 1));
  EXPECT_EQ(Count("SELECT bytState FROM ReceiptNumber WHERE bytPeriod = 4 AND lngSerial = 3"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE bytPeriod = 4"), 3);
  EXPECT_FALSE(rules().RegisterReceiptNo(2026, 4, 12, "XS", 10000, 1));
  EXPECT_THROW(rules().RegisterReceiptNo(2026, 4, 999, "XS", 5, 1), host::Error);
}

TEST_F(Numbering, PrefixIsCountedAsStoredCutToSixUnitsWithoutBlanks) {
  EXPECT_EQ(next(2026, 6, 12, " XS "), " XS 0001");
  EXPECT_EQ(next(2026, 6, 12, "XS"), "XS0002");  // the same key as " XS "
  // A double-byte prefix counts two units per character: "销售订单" is 8 units, counted as "销售订".
  EXPECT_EQ(next(2026, 6, 12, "销售订单"), "销售订单0001");
  EXPECT_EQ(next(2026, 6, 12, "销售订"), "销售订0002");
}

TEST_F(Numbering, RefusesSerialsPast9999WithoutReservingAnything) {
  connection->Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
      "INSERT INTO ReceiptNumber (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial, bytState) "
      "SELECT 2026, 7, 12, 'LM', i, 2 FROM n");
  EXPECT_EQ(next(2026, 7, 12, "LM"), "LM10000");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE bytPeriod = 7"), 9999);

  // A smaller limit of the caller is kept too.
  for (int i = 1; i <= 3; ++i) next(2026, 8, 12, "SM", 3);
  EXPECT_EQ(next(2026, 8, 12, "SM", 3), "SM0004");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE bytPeriod = 8"), 3);
}

TEST_F(Numbering, ReservationInsideATransactionGoesWithItsRollback) {
  connection->BeginTrans();
  EXPECT_EQ(next(2026, 3, 12, "XS"), "XS0003");
  connection->RollbackTrans();
  EXPECT_EQ(next(2026, 3, 12, "XS"), "XS0003");
}

TEST_F(Numbering, SplitsANumberIntoPrefixAndSerial) {
  struct Case {
    const char* number;
    const char* prefix;
    const char* serial;
  } cases[] = {
      {"XS0012", "XS", "0012"}, {"0012", "", "0012"},   {"A123456", "A12", "3456"},
      {"ABC", "ABC", ""},       {"", "", ""},            {"销售7", "销售", "7"},
      {"CG-0001", "CG-", "0001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules().GetReceiptNoPrefix(c.number), c.prefix) << c.number;
    EXPECT_EQ(rules().GetReceiptNoSerial(c.number), c.serial) << c.number;
  }
}

TEST_F(Numbering, KnowsWhichNumbersStoredBillsCarry) {
  struct Case {
    const char* date;
    host::Long type;
    const char* number;
    host::Long own;
    bool exists;
  } cases[] = {
      {"2026-03-05", 12, "XS0001", 0, true},
      {"2026-03-31", 12, " XS0002", 0, true},
      {"2026-03-05", 12, "XS0001", 1, false},  // the bill itself
      {"2026-04-05", 12, "XS0001", 0, false},  // another period
      {"2026-03-05", 112, "XS0002", 0, true},  // the same table
      {"2026-03-05", 1, "XS0001", 0, false},
      {"2026-03-05", 1, "CG0001", 0, true},
      {"2027-03-05", 12, "XS0001", 0, false},  // no accounting period
      {"2026-03-05", 12, "XS", 0, false},      // no serial
  };
  for (const auto& c : cases) {
    std::string number = c.number;
    host::Long own = c.own;
    EXPECT_EQ(rules().ReceiptNoExists(c.date, c.type, number, own, 0), c.exists) << c.date << " " << c.number;
  }
  std::string number = "XS0001";
  host::Long own = 0;
  EXPECT_THROW(rules().ReceiptNoExists("2026-13-01", 12, number, own, 0), host::Error);
}

TEST_F(Numbering, PeriodCodeIsYearAndTwoDigitPeriod) {
  std::string date = "2026-03-18";
  EXPECT_EQ(rules().GetPeriodCode(date), "202603");
  date = "2026-11-01";
  EXPECT_EQ(rules().GetPeriodCode(date), "202611");
  date = "2030-01-01";
  EXPECT_EQ(rules().GetPeriodCode(date), "");
}

// Two hosts on two connections to one database file take numbers and IDs at the same time.
TEST(NumberingAcrossConnections, NoNumberAndNoIDIsHandedOutTwice) {
  refhost_test::TempFile file;
  refhost_test::DemoDatabase(file.path())->Close();

  constexpr int kEach = 60;
  std::vector<std::string> numbers[2];
  std::vector<host::Long> ids[2];
  std::vector<std::string> failures[2];
  auto work = [&](int k) {
    try {
      refhost::ReferenceHost host(db::Connection::Open(file.path()));
      auto rules = host.BusinessRules();
      auto base = host.AccountBase();
      for (int i = 0; i < kEach; ++i) {
        numbers[k].push_back(rules->GetNewReceiptNo(2026, 5, 12, "MT", "", 0, 9999));
        ids[k].push_back(base->GetNewID("SaleOrderDetail"));
      }
    } catch (const std::exception& e) {
      failures[k].push_back(e.what());
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  ASSERT_TRUE(failures[0].empty()) << failures[0].front();
  ASSERT_TRUE(failures[1].empty()) << failures[1].front();

  std::set<std::string> distinctNumbers(numbers[0].begin(), numbers[0].end());
  distinctNumbers.insert(numbers[1].begin(), numbers[1].end());
  EXPECT_EQ(distinctNumbers.size(), 2u * kEach);
  std::set<host::Long> distinctIds(ids[0].begin(), ids[0].end());
  distinctIds.insert(ids[1].begin(), ids[1].end());
  EXPECT_EQ(distinctIds.size(), 2u * kEach);
  // Nothing was skipped either: the serials are 1 to 120.
  EXPECT_EQ(*distinctNumbers.begin(), "MT0001");
  EXPECT_EQ(*distinctNumbers.rbegin(), "MT0120");
}

}  // namespace
