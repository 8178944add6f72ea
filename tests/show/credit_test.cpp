// The sale window's credit figures of the bill's customer, computed when a stored bill is shown and
// put into the information line by a click on the head.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "fixture.h"
#include "platform/ui/input.h"

namespace show_test {
namespace {

class CreditTest : public ShowTest {
 protected:
  void Switch(const char* kind, const char* value) {
    connection->Execute(
        "INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting, strTypeName) "
        "VALUES (0, '单据开关设置', ?1, ?2, 'Boolean')",
        {std::string("12-1-") + kind, value});
  }
};

TEST_F(CreditTest, TheCustomersFiguresAreReadWhenTheBillIsShownAndNotedOnAClick) {
  Switch("CM", "True");
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  // Customer 1: 33000 receivable, 5000 paid in advance, a limit of 50000; 30000 overdue since February.
  EXPECT_DOUBLE_EQ(w.OverCredit(), -22000);
  EXPECT_DOUBLE_EQ(w.OverdueAmount(), 30000);
  EXPECT_EQ(w.CreditNote(), "信用额度:50000;付款条件:30;超信用额度:-22000; 超付款期限额度:30000; 预收款:-5000");
  EXPECT_EQ(w.CreditWarning(), "'C001 北京远航科技有限公司'客户超信用额度-22000,超付款期限额度30000,预收款-5000,");
  ui::input::click(w.lblField(0));
  EXPECT_EQ(w.lblNote(1).Caption(), w.CreditNote());
}

// The figures read the customer's own postings and open items through their indexes: other partners'
// rows, however many, neither change them nor are stepped through.
TEST_F(CreditTest, TheFiguresReadOnlyTheCustomersOwnRows) {
  Switch("CM", "True");
  for (int partner = 100; partner < 300; ++partner) {
    connection->Execute("INSERT INTO AccountDaily VALUES (1, 1, ?1, '2026-02-28', 1000, 10)", {partner});
    connection->Execute(
        "INSERT INTO ArrItem (lngAccountID, lngOrganizationID, lngCustomerID, bytStatus, blnIsDebit, dblAmount, "
        "dblPaymentAmount, strDateKey, strDueDate) VALUES (1, 1, ?1, 2, ?2, 700, 0, '2026-01-02', '2026-01-30')",
        {partner, partner % 2});
  }
  // Customer 1's items that count for neither figure: a booked debit item not yet due, one dated after
  // the login date, and an item that is not booked.
  connection->Execute(
      "INSERT INTO ArrItem (lngAccountID, lngOrganizationID, lngCustomerID, bytStatus, blnIsDebit, dblAmount, "
      "dblPaymentAmount, strDateKey, strDueDate) VALUES (1, 1, 1, 2, 1, 900, 0, '2026-03-01', '2026-12-31'), "
      "(1, 1, 1, 2, 1, 800, 0, '2026-12-01', '2026-01-01'), (1, 1, 1, 1, 0, 600, 0, '2026-01-01', '2026-01-01')");
  std::map<std::string, int> fullScanSteps;
  sqlite3_trace_v2(
      connection->Handle(), SQLITE_TRACE_PROFILE,
      [](unsigned, void* steps, void* statement, void*) {
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        const std::string sql = sqlite3_sql(stmt);
        const int full = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        if (sql.find("ArrQuery2") != std::string::npos || sql.find("AccountDaily") != std::string::npos)
          (*static_cast<std::map<std::string, int>*>(steps))[sql] += full;
        return 0;
      },
      &fullScanSteps);
  ShowSale(1);
  sqlite3_trace_v2(connection->Handle(), 0, nullptr, nullptr);
  FrmSaleOrder& w = Sale();
  EXPECT_EQ(w.CreditNote(), "信用额度:50000;付款条件:30;超信用额度:-22000; 超付款期限额度:30000; 预收款:-5000");
  EXPECT_EQ(fullScanSteps.size(), 3u) << "the balance, the overdue amount and the prepayment";
  for (const auto& [sql, steps] : fullScanSteps) EXPECT_EQ(steps, 0) << sql;
}

TEST_F(CreditTest, WithBothSwitchesOffNothingIsComputedAndTheLineIsLeftAlone) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  EXPECT_EQ(w.OverCredit(), 0);
  EXPECT_EQ(w.CreditNote(), "");
  w.lblNote(1).Caption("物资信息");
  ui::input::click(w.lblField(0));
  EXPECT_EQ(w.lblNote(1).Caption(), "物资信息");
}

}  // namespace
}  // namespace show_test
