// The account-base service: calendar, organization, options, operator, decimals, new IDs and
// ExecuteSQL inside and outside a transaction.
#include "fixture.h"
#include "platform/text/date.h"

namespace {

using refhost_test::HostTest;

class Calendar : public HostTest {
 protected:
  // Each call fetches the period object again from the host's account base.
  com::ComPtr<host::AccountCalendar> calendar() { return host->AccountBase()->Period(); }
};

TEST_F(Calendar, PeriodOfADate) {
  struct Case {
    const char* date;
    host::Integer year;
    host::Integer period;
    const char* begin;
    const char* end;
  } cases[] = {
      {"2026-01-01", 2026, 1, "2026-01-01", "2026-01-31"},
      {"2026-02-28", 2026, 2, "2026-02-01", "2026-02-28"},
      {"2026-3-5", 2026, 3, "2026-03-01", "2026-03-31"},  // the short form reads too
      {"2026-12-31", 2026, 12, "2026-12-01", "2026-12-31"},
      {"2027-01-01", 0, 0, nullptr, nullptr},  // outside the calendar
  };
  auto cal = calendar();
  for (const auto& c : cases) {
    // Outputs start at -1 so an output the call never wrote would show.
    double begin = -1, end = -1;
    host::Integer period = -1;
    // The year call returns the year and reports the period and its bounds through its out
    // arguments; the period call returns the period the same way.
    EXPECT_EQ(cal->GetYearOfDate(c.date, begin, end, period), c.year) << c.date;
    double begin2 = -1, end2 = -1;
    host::Integer period2 = -1;
    EXPECT_EQ(cal->GetPeriodOfDate(c.date, begin2, end2, period2), c.period) << c.date;
    EXPECT_EQ(period2, c.period);
    EXPECT_EQ(period, c.period);
    // Bounds are day serials of the period's first and last day: 2026-02-28 gives the serials of
    // 2026-02-01 and 2026-02-28.
    if (c.begin) {
      EXPECT_EQ(begin, static_cast<double>(txt::ParseDate(c.begin).serial()));
      EXPECT_EQ(end, static_cast<double>(txt::ParseDate(c.end).serial()));
    } else {
      EXPECT_EQ(begin, 0.0);
      EXPECT_EQ(end, 0.0);
    }
  }
}

TEST_F(Calendar, DateThatIsNoDateIsAClearError) {
  double begin = 0, end = 0;
  host::Integer period = 0;
  try {
    // February 30 is no date and throws host::Error naming the text, unlike 2027-01-01, which only
    // answers 0.
    calendar()->GetYearOfDate("2026-02-30", begin, end, period);
    // Reached only if the call returned instead of throwing.
    FAIL() << "no error";
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find("2026-02-30"), std::string::npos);
  }
}

TEST_F(Calendar, ClosedPeriodRefusesBillDates) {
  struct Case {
    const char* date;
    host::Integer check;
  } cases[] = {
      {"2026-03-20", 0},   // open period
      {"2026-12-31", 0},
      {"2026-01-15", -1},  // January and February are closed
      {"2026-02-28", -1},
      {"2025-12-31", 1},   // before the account start
      {"2027-01-05", 2},   // after the last period
      {"2026-02-30", -1},  // not a date
      {"", -1},
      {"abc", -1},
  };
  auto cal = calendar();
  for (const auto& c : cases) {
    // Started at 99 to show the call writes its code to the out argument: 0 open, -1 closed period
    // or unreadable text, 1 before the account start, 2 after the last period.
    host::Integer result = 99;
    EXPECT_EQ(cal->CheckBillDate(c.date, 0, result), c.check) << c.date;
    EXPECT_EQ(result, c.check);
    // IsBillDateAllowed is true exactly where the code is 0.
    EXPECT_EQ(cal->IsBillDateAllowed(c.date), c.check == 0) << c.date;
  }
  // Closing a period takes effect at once.
  connection->Execute("UPDATE AccountPeriod SET blnIsClosed = 1 WHERE intYear = 2026 AND bytPeriod = 3");
  // The same cal object refuses the March date right after the update, with nothing to refresh.
  EXPECT_FALSE(cal->IsBillDateAllowed("2026-03-20"));
}

TEST_F(Calendar, LoginAndStartDates) {
  auto cal = calendar();
  // The fixture host logs in on 2026-03-20, which falls in period 3 of 2026.
  EXPECT_EQ(cal->LoginDate(), "2026-03-20");
  EXPECT_EQ(cal->AccountStartDate(), "2026-01-01");
  EXPECT_EQ(cal->CurrentYear(), 2026);
  EXPECT_EQ(cal->CurrentPeriod(), 3);

  refhost::Login login;
  login.loginDate = "2026-7-9";
  // A second host on the same connection with its own login: the short date 2026-7-9 comes back as
  // 2026-07-09 and sets period 7.
  refhost::ReferenceHost other(connection, login);
  EXPECT_EQ(other.AccountBase()->Period()->LoginDate(), "2026-07-09");
  EXPECT_EQ(other.AccountBase()->Period()->CurrentPeriod(), 7);

  login.loginDate = "not a date";
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
  // the constructor itself throws on the bad date.
  EXPECT_THROW((refhost::ReferenceHost{connection, login}), host::Error);
}

TEST_F(HostTest, OrganizationOperatorOptionsAndDecimals) {
  auto base = host->AccountBase();
  auto org = base->Organization();
  EXPECT_EQ(org->OrganizationID(), 1);
  EXPECT_EQ(org->OrganizationCode(), "01");
  EXPECT_EQ(org->OrganizationName(), "华光贸易有限公司");
  EXPECT_TRUE(org->IsDetail());
  connection->Execute("UPDATE Organization SET blnIsDetail = 0 WHERE lngOrganizationID = 1");
  // A fresh Organization call after the update sees the row as not bottom level.
  EXPECT_FALSE(base->Organization()->IsDetail());
  EXPECT_EQ(org->GetReportID(127, true), 1270) << "the stock detail ledger";
  EXPECT_THROW(org->GetReportID(5, true), host::Error) << "a kind the host has no report of";

  EXPECT_EQ(base->Operator()->OperatorID(), 1);
  EXPECT_EQ(base->Operator()->OperatorName(), "管理员");

  auto options = base->Options();
  EXPECT_TRUE(options->AutoReceiptNo());
  EXPECT_FALSE(options->RoundDiscountPrice());
  EXPECT_EQ(options->DiscountPriceDecimals(), 4);
  EXPECT_EQ(options->GetOption("按辅助数量倒算数量", "帐套属性"), "False");
  // An unknown option name gives empty text rather than an error.
  EXPECT_EQ(options->GetOption("没有这个选项", "帐套属性"), "");
  // The lower-case text false is enough to turn AutoReceiptNo off, and the options object already
  // fetched sees the change.
  connection->Execute("UPDATE AccountOption SET strValue = 'false' WHERE strName = 'AutoReceiptNo'");
  EXPECT_FALSE(options->AutoReceiptNo());

  EXPECT_EQ(base->AmountDecimals(), 2);
  EXPECT_EQ(base->PriceDecimals(), 4);
  EXPECT_EQ(base->RateDecimals(), 4);
  EXPECT_EQ(base->DiscountDecimals(), 2);
  EXPECT_EQ(base->LocalCurrencyID(), 1);
  // The account base hands out the very connection the fixture opened.
  EXPECT_EQ(&base->Connection(), connection.get());
}

TEST_F(HostTest, NewIDsStartAboveTheRowsAlreadyThere) {
  auto base = host->AccountBase();
  // GetNewID starts one above the highest existing ID and counts up per call; the table name
  // matches without regard to case, so saleorder goes on at 5.
  EXPECT_EQ(base->GetNewID("SaleOrder"), 3);  // the demo holds sale orders 1 and 2
  EXPECT_EQ(base->GetNewID("SaleOrder"), 4);
  EXPECT_EQ(base->GetNewID("saleorder"), 5);
  EXPECT_EQ(base->GetNewID("PurchaseOrderDetail"), 13);
  // Rows written without the host push the counter on.
  connection->Execute(
      "INSERT INTO PurchaseOrder (lngPurchaseOrderID, intYear, bytPeriod, lngReceiptNo, lngTemplateID, "
      "lngCustomerID, strDate, lngOperatorID, lngCurrencyID) VALUES (40, 2026, 3, 9, 2, 4, '2026-03-20', 1, 1)");
  // Purchase order 40 inserted directly makes the next ID 41.
  EXPECT_EQ(base->GetNewID("PurchaseOrder"), 41);
  EXPECT_THROW(base->GetNewID("NoSuchTable"), host::Error);
  // A name carrying extra SQL is refused like any unknown table.
  EXPECT_THROW(base->GetNewID("SaleOrder; DROP TABLE Item"), host::Error);
  EXPECT_GT(Count("SELECT COUNT(*) FROM Item"), 0);  // the name was never run as SQL
}

TEST_F(HostTest, ExecuteSQLOutsideATransactionWritesAtOnce) {
  auto& base = host->AccountBaseObject();
  // Parameters bind to the ? placeholders in order: 7.5 to the quantity, 1 to the item ID.
  EXPECT_TRUE(base.ExecuteSQL("UPDATE Item SET dblSOQuantity = ? WHERE lngItemID = ?", {7.5, 1}));
  EXPECT_EQ(connection->Scalar("SELECT dblSOQuantity FROM Item WHERE lngItemID = 1").toDouble(), 7.5);

  // A failing statement answers False, says why, changes nothing and does not throw.
  EXPECT_FALSE(base.ExecuteSQL("UPDATE NoSuchTable SET x = 1"));
  EXPECT_FALSE(base.LastExecuteError().empty());
  // Setting the name to NULL fails too, and the item keeps its old non-empty name.
  EXPECT_FALSE(base.ExecuteSQL("UPDATE Item SET strItemName = NULL WHERE lngItemID = 1"));
  EXPECT_NE(connection->Scalar("SELECT strItemName FROM Item WHERE lngItemID = 1").toText(), "");
  // A statement that matches no rows still succeeds, and success clears the error left by the
  // earlier failure.
  EXPECT_TRUE(base.ExecuteSQL("DELETE FROM ItemKit WHERE lngItemID = -1"));
  EXPECT_TRUE(base.LastExecuteError().empty());
}

TEST_F(HostTest, ExecuteSQLRunsInsideTheOpenTransaction) {
  auto base = host->AccountBase();
  const auto before = Count("SELECT COUNT(*) FROM Setting");
  // The transaction is opened on the connection itself; ExecuteSQL joins it rather than committing
  // on its own.
  connection->BeginTrans();
  EXPECT_TRUE(base->ExecuteSQL(
      "INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting, strTypeName) VALUES (0, ?, ?, ?, ?)",
      {"单据开关设置", "12-1-CA", "True", "Boolean"}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Setting"), before + 1);
  // A statement that fails inside the transaction leaves the transaction and its work as they were.
  EXPECT_FALSE(base->ExecuteSQL(
      "INSERT INTO Setting (lngModuleID, strSection, strKey) VALUES (0, '单据开关设置', '12-1-CA')"));
  EXPECT_TRUE(connection->InTransaction());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Setting"), before + 1);
  // Rolling back also removes the first insert, showing it ran inside the transaction.
  connection->RollbackTrans();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Setting"), before);

  // Committed, it stays.
  connection->BeginTrans();
  EXPECT_TRUE(base->ExecuteSQL(
      "INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting) VALUES (0, '单据开关设置', '12-1-CM', 'False')"));
  connection->CommitTrans();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Setting"), before + 1);
}

TEST_F(HostTest, NewIDInsideATransactionIsTakenBackByItsRollback) {
  auto base = host->AccountBase();
  connection->BeginTrans();
  // The counter update belongs to the open transaction, so after the rollback 3 is handed out
  // again.
  EXPECT_EQ(base->GetNewID("SaleOrder"), 3);
  EXPECT_TRUE(connection->InTransaction());
  connection->RollbackTrans();
  EXPECT_EQ(base->GetNewID("SaleOrder"), 3);
}

TEST(HostWithoutAccountSet, RefusesToStart) {
  auto connection = db::Connection::Open(":memory:");
  // The in-memory database gets the schema with the second argument false, and the host then
  // refuses to be built on it.
  refhost::LoadSchema(*connection, false);
  EXPECT_THROW(refhost::ReferenceHost{connection}, host::Error);
}

TEST_F(HostTest, ServicesAnswerQueryInterfaceForTheirTypedInterface) {
  com::ComPtr<host::AccountBaseService> base = host->AccountBase();
  com::IUnknown* unknown = base.get();
  void* typed = nullptr;
  // Asking for the service's own interface succeeds with the same pointer and adds a reference,
  // released on the next line; an interface it lacks gives E_NOINTERFACE and a null out pointer.
  ASSERT_EQ(unknown->QueryInterface(com::iidOf<host::AccountBaseService>(), &typed), com::S_OK);
  EXPECT_EQ(typed, static_cast<void*>(base.get()));
  static_cast<host::AccountBaseService*>(typed)->Release();
  EXPECT_EQ(unknown->QueryInterface(com::iidOf<host::BusinessRulesService>(), &typed), com::E_NOINTERFACE);
  EXPECT_EQ(typed, nullptr);

  // Each service casts to its own interface through ComPtr::as, and Rights does not cast to
  // FlowService.
  EXPECT_TRUE(com::ComPtr<com::IUnknown>(host->BusinessRules().get()).as<host::BusinessRulesService>());
  EXPECT_TRUE(com::ComPtr<com::IUnknown>(host->System().get()).as<host::SystemService>());
  EXPECT_TRUE(com::ComPtr<com::IUnknown>(host->Flow().get()).as<host::FlowService>());
  EXPECT_TRUE(com::ComPtr<com::IUnknown>(host->Rights().get()).as<host::RightsService>());
  EXPECT_TRUE(com::ComPtr<com::IUnknown>(host->BaseClass().get()).as<host::BaseClassService>());
  EXPECT_FALSE(com::ComPtr<com::IUnknown>(host->Rights().get()).as<host::FlowService>());
}

}  // namespace
