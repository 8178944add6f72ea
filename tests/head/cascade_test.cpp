// What a committed head value brings along: a partner its name, address, term, employee, department,
// discount and prices; a currency its rate and decimals; a bill date in another period a new number; a
// locked partner or currency of a bill whose lines are in use.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "fixture.h"

namespace head_test {
namespace {

namespace G = brennick::BillGrid;

class CascadeTest : public HeadTest {};

TEST_F(CascadeTest, ACustomerBringsItsNameAddressTermEmployeeAndDepartment) {
  NewSale();
  FrmSaleOrder& w = Sale();
  Type("C002");
  Tab();
  EXPECT_EQ(w.lblHead(0).Tag(), "2");
  EXPECT_EQ(w.lblField(0).Caption(), "上海明达商贸有限公司");
  EXPECT_EQ(w.lblTitle(0).Tag(), "3");
  EXPECT_EQ(w.lblTitle(1).Caption(), "A01 上海市浦东新区世纪大道100号");
  EXPECT_EQ(w.lblField(12).Caption(), "01 货到付款");
  EXPECT_EQ(Order(w).getFieldID(12), 1);
  EXPECT_EQ(w.lblField(4).Caption(), "003 王强");
  EXPECT_EQ(Order(w).getFieldID(4), 3);
  EXPECT_EQ(w.lblField(5).Caption(), "01 销售部");
  EXPECT_EQ(Order(w).getFieldID(5), 1);
  EXPECT_EQ(w.lblField(10).Caption(), "2026-03-20") << "due on the invoice date plus the term's 0 days";
  EXPECT_TRUE(Order(w).blnIsChanged);
  EXPECT_EQ(Place(w), "1/5") << "Tab goes on to the template";
  // The same partner chosen again writes nothing.
  bool dropDown = false;
  Order(w).blnIsChanged = false;
  Order(w).Head_Click(1, dropDown);
  Tab();
  EXPECT_FALSE(Order(w).blnIsChanged);
}

TEST_F(CascadeTest, AnEmployeeWithoutTheDataRightStaysOutWhileTheDepartmentFollowsHim) {
  LoginAs(2);  // data rights on department 1 only, none on employees
  NewSale();
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(Place(w), "1/1");
  Type("C002");
  Tab();
  EXPECT_EQ(w.lblField(4).Caption(), "");
  EXPECT_EQ(Order(w).getFieldID(4), 0);
  EXPECT_EQ(w.lblField(5).Caption(), "01 销售部");
}

TEST_F(CascadeTest, AnotherDepartmentDropsTheEmployee) {
  NewSale();
  FrmSaleOrder& w = Sale();
  Type("C001");
  Tab();
  ASSERT_EQ(w.lblField(4).Caption(), "001 张伟");
  ClickField(w, 5);
  Type("03");
  Tab();
  EXPECT_EQ(w.lblField(5).Caption(), "03 仓储部");
  EXPECT_EQ(w.lblField(4).Caption(), "");
  EXPECT_EQ(Order(w).getFieldID(4), 0);
}

TEST_F(CascadeTest, ASupplierWithADiscountDiscountsTheLinesThatHaveNone) {
  // The stock documents that executed the order's lines (a receipt and a return of line 11, a receipt of
  // line 12) are voided: the supplier may change.
  connection->Execute("UPDATE ItemActivity SET blnIsVoid = 1 WHERE lngActivityID IN (2, 104, 105)");
  // The chair has no discount of its own, so its line takes the supplier's.
  connection->Execute("UPDATE Item SET dblDefaultDiscountRate = 0 WHERE lngItemID = 1");
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  ASSERT_EQ(Place(w), "1/1");
  clsOrder& order = Order(w);
  const auto cell = [&](long row, long col) { return brennick::ModulePublic::StrToDbl(order.strGrdCell(row, col, true)); };
  ASSERT_EQ(cell(1, G::colDiscountRate), 100);
  ASSERT_EQ(cell(1, G::colCurrAmount), 4800);
  Type("V001");  // discount 98
  Tab();
  EXPECT_EQ(w.lblHead(0).Tag(), "3");
  EXPECT_EQ(order.strDiscountRate, "98.00");
  EXPECT_EQ(cell(1, G::colDiscountRate), 98);
  EXPECT_DOUBLE_EQ(cell(1, G::colCurrAmount), 4704);
  EXPECT_DOUBLE_EQ(cell(1, G::colCurrTax), 611.52);
  EXPECT_EQ(cell(2, G::colDiscountRate), 98) << "a discounted line keeps its discount";
  EXPECT_DOUBLE_EQ(cell(2, G::colCurrAmount), 17640);
  EXPECT_EQ(w.lblTitle(1).Caption(), "") << "the supplier has no address";
  EXPECT_EQ(w.lblTitle(0).Tag(), "0");
  EXPECT_EQ(w.lblField(4).Caption(), "002 李娜") << "a purchaser";
}

TEST_F(CascadeTest, APartnerOfLinesInUseCannotChange) {
  ShowPurchase(1);  // line 11 was received by a stock document
  FrmPurchaseOrder& w = Purchase();
  ASSERT_EQ(Place(w), "1/1");
  Type("V001");
  // The right button on the sheet checks the place before it commits it.
  input::click(w.LblBack, ui::RightButton);
  EXPECT_EQ(LastBox(), "此单据已被其他单据选择，不能修改单位！");
  EXPECT_EQ(w.lblHead(0).Tag(), "4");
  EXPECT_EQ(w.lblHead(1).Caption(), "V002 广州家具制造厂");
  EXPECT_EQ(Place(w), "1/1");
  EXPECT_FALSE(Order(w).blnIsChanged);
}

struct ExecutedMeanwhileCase {
  const char* name;
  int place;  // -1 the supplier, 9 the currency
  const char* typed;
  const char* refusal;
  const char* loaded;  // what the input shows after the refusal
};

void PrintTo(const ExecutedMeanwhileCase& c, std::ostream* os) { *os << c.name; }

class ExecutedMeanwhileTest : public HeadTest, public ::testing::WithParamInterface<ExecutedMeanwhileCase> {};

// A line of the order is received by a stock document while the clerk changes its supplier or its
// currency: the save refuses the change and costs nothing else. The bill is left as the clerk has it
// (the note typed stays), the input stands on the place with the loaded entry chosen, and the next save
// takes that entry whole, with what it brings along, and the note.
TEST_P(ExecutedMeanwhileTest, TheSaveRefusesTheChangeAndTheNextSaveTakesTheLoadedEntryWhole) {
  const ExecutedMeanwhileCase& c = GetParam();
  connection->Execute("UPDATE ItemActivity SET blnIsVoid = 1 WHERE lngActivityID IN (2, 104, 105)");
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  const std::string place = c.place < 0 ? "1/1" : "2/" + std::to_string(c.place);
  TypeInto(w, c.place, c.typed);
  ASSERT_EQ(LastBox(), "");
  input::click(w.lblMemo(1));
  input::press(key::End);
  input::typeText("乙");
  Tab();
  // Another clerk's receipt of the line comes back into force.
  connection->Execute("UPDATE ItemActivity SET blnIsVoid = 0 WHERE lngActivityID IN (2, 104, 105)");
  input::press(key::Return, ui::CtrlMask);
  Pump();
  EXPECT_EQ(LastBox(), c.refusal);
  EXPECT_EQ(responder->boxes().back().caption, "保存单据");
  EXPECT_EQ(Place(w), place);
  ASSERT_NE(Input(w), nullptr);
  EXPECT_EQ(Input(w)->Text(), c.loaded);
  EXPECT_EQ(w.lblMemo(1).Caption(), "为销售订单XS0001备货乙");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE strNote LIKE '%乙'"), 0);

  input::press(key::Return, ui::CtrlMask);
  Pump();
  EXPECT_EQ(responder->boxes().size(), 1u) << LastBox();
  EXPECT_EQ(connection->Scalar("SELECT lngCustomerID || '|' || lngCustomerAddressID || '|' || lngCurrencyID || '|' || dblRate || '|' "
                 "|| strNote FROM PurchaseOrder WHERE lngPurchaseOrderID = 1")
                .toText(),
            "4|4|1|1.0|为销售订单XS0001备货乙");
}

INSTANTIATE_TEST_SUITE_P(
    Places, ExecutedMeanwhileTest,
    ::testing::Values(
        // V001 has no address: V002's comes back with V002.
        ExecutedMeanwhileCase{"Supplier", -1, "V001", "此单据已被其他单据选择，不能修改单位！", "V002 广州家具制造厂"},
        // Dollars read 7.15 for the rate: RMB brings 1 back.
        ExecutedMeanwhileCase{"Currency", 9, "USD", "此单据已被其他单据选择，不能修改币种！", "RMB 人民币"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CurrencyCase {
  const char* typed;
  const char* rate;  // what field 8 shows
  bool rateReadOnly;
  int amountDecimals;
  const char* refusal = "";  // the message of a currency refused, which leaves USD in place
};

class CurrencyCascadeTest : public HeadTest, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(CurrencyCascadeTest, TheCurrencyBringsItsRateAndDecimals) {
  const CurrencyCase& c = GetParam();
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 9);
  Type("USD");
  Tab();
  ClickField(w, 9);
  Type(c.typed);
  Tab();
  EXPECT_EQ(LastBox(), c.refusal);
  EXPECT_EQ(w.lblField(8).Caption(), c.rate);
  EXPECT_EQ(Order(w).HeadField(8).blnReadOnly, c.rateReadOnly);
  EXPECT_EQ(Order(w).intCurDecS, c.amountDecimals);
}

INSTANTIATE_TEST_SUITE_P(Currencies, CurrencyCascadeTest,
                         ::testing::Values(
                             // The last rate on or before the bill date (2026-03-20).
                             CurrencyCase{"USD", "7.1500", false, 2},
                             // The first rate on or after it: there is none, so 1.
                             CurrencyCase{"JPY", "1.0000", false, 0},
                             // The local currency locks the rate at 1.
                             CurrencyCase{"RMB", "1.0000", true, 2},
                             // A bill keeps a currency: an emptied one is refused and USD stays.
                             CurrencyCase{"", "7.1500", false, 2, "币种不能为空！"}));

TEST_F(CascadeTest, ACurrencyRescalesTheLinePrices) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");  // the login's own bill
  ShowSale(2);  // USD at 7.15, one line at 0.70 a kilogram
  FrmSaleOrder& w = Sale();
  clsOrder& order = Order(w);
  const auto price = [&] { return brennick::ModulePublic::StrToDbl(order.strGrdCell(1, G::colPrice, true)); };
  ASSERT_DOUBLE_EQ(price(), 0.7);
  ClickField(w, 9);
  Type("RMB");
  Tab();
  EXPECT_EQ(w.lblField(8).Caption(), "1.0000");
  EXPECT_NEAR(price(), 5.005, 1e-9) << "0.70 dollars at 7.15";
}

TEST_F(CascadeTest, ABillDateInAnotherPeriodTakesANumberOfThatPeriodAndGivesTheOldOneBack) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(w.lblField(2).Caption(), "XS0003");
  ClickField(w, 3);
  Type("2026-03-28");
  Tab();
  EXPECT_EQ(w.lblField(2).Caption(), "XS0003") << "the same period keeps its number";
  ClickField(w, 3);
  Type("2026-04-02");
  Tab();
  EXPECT_EQ(w.lblField(2).Caption(), "XS0001");
  EXPECT_EQ(w.strNewReceiptNO, "XS0001");
  EXPECT_EQ(w.NewReceiptDate, "2026-04-02");
  EXPECT_EQ(Order(w).bytAccountPeriod, 4);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND bytPeriod = 3 AND lngSerial = 3"), 0)
      << "the March number is given back";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND bytPeriod = 4 AND lngSerial = 1"), 1);
}

TEST_F(CascadeTest, AStoredBillMovedToAnotherPeriodKeepsItsOwnNumberBookedUntilItIsSaved) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  ClickField(w, 3);
  Type("2026-04-02");
  Tab();
  EXPECT_EQ(w.lblField(2).Caption(), "XS0001");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND bytPeriod = 3 AND lngSerial = 2"), 1)
      << "the stored bill still carries its March number";
  ClickField(w, 3);
  Type("2026-05-06");
  Tab();
  EXPECT_EQ(w.lblField(2).Caption(), "XS0001");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND bytPeriod = 4"), 0)
      << "the April number only reserved is given back";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND bytPeriod = 3 AND lngSerial = 2"), 1);
}

struct DueDateCase {
  const char* name;
  bool sale;
  host::Long stored;    // the stored bill shown, 0 for a new bill
  int place;            // where the value is typed: 12 the term, -1 the partner
  const char* typed;
  const char* due;      // what field 10 then shows
  const char* setUp = "";  // run on the company first
};

void PrintTo(const DueDateCase& c, std::ostream* os) { *os << c.name; }

class DueDateTest : public HeadTest, public ::testing::WithParamInterface<DueDateCase> {};

// A term chosen counts its days from the invoice date; where the invoice date holds none (the stored
// bills, typed or imported, keep it blank), from the bill date. Whatever chooses the term, a partner too,
// the bill keeps a due date: with no term it is due on that date itself.
TEST_P(DueDateTest, ATermChosenCountsItsDaysFromTheInvoiceDateOrTheBillDate) {
  const DueDateCase& c = GetParam();
  // XS0002 (2026-03-18) made the login's own; the stock documents of CG0001's lines (2026-03-12) voided,
  // so that its supplier may change.
  connection->ExecuteScript(
      "UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2;"
      "UPDATE ItemActivity SET blnIsVoid = 1 WHERE lngActivityID IN (2, 104, 105);");
  if (*c.setUp) connection->Execute(c.setUp);
  if (c.stored == 0 && c.sale) NewSale();
  if (c.stored == 0 && !c.sale) NewPurchase();
  if (c.stored != 0 && c.sale) ShowSale(c.stored);
  if (c.stored != 0 && !c.sale) ShowPurchase(c.stored);
  BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : static_cast<BillWindow&>(Purchase());
  if (c.stored != 0) {
    ASSERT_EQ(w.lblField(11).Caption().find_first_not_of(' '), std::string::npos) << "no invoice date";
  }
  TypeInto(w, c.place, c.typed);
  EXPECT_EQ(w.lblField(10).Caption(), c.due);
  EXPECT_EQ(LastBox(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Terms, DueDateTest,
    ::testing::Values(
        // A new bill's invoice date is the login date, 2026-03-20.
        DueDateCase{"NewSaleThirtyDays", true, 0, 12, "02", "2026-04-19"},
        DueDateCase{"NewPurchaseNoTerm", false, 0, 12, "", "2026-03-20"},
        // XS0002's own term typed back is no term chosen: its due date stays as stored, blank.
        DueDateCase{"StoredSaleTermTypedBack", true, 2, 12, "01", " "},
        DueDateCase{"StoredSaleThirtyDays", true, 2, 12, "02", "2026-04-17"},
        DueDateCase{"StoredSaleNoTerm", true, 2, 12, "", "2026-03-18"},
        // C001 pays in 30 days: from the bill date, not the day the clerk types it.
        DueDateCase{"StoredSalePartner", true, 2, -1, "C001", "2026-04-17"},
        DueDateCase{"StoredPurchaseThirtyDays", false, 1, 12, "02", "2026-04-11"},
        DueDateCase{"StoredPurchaseNoTerm", false, 1, 12, "", "2026-03-12"},
        DueDateCase{"StoredPurchasePartner", false, 1, -1, "V001", "2026-04-11"},
        // A partner without a term leaves the bill without one: due on the bill date itself.
        DueDateCase{"StoredSalePartnerWithoutTerm", true, 2, -1, "C001", "2026-03-18",
                    "UPDATE Customer SET lngTermID = 0 WHERE lngCustomerID = 1"},
        DueDateCase{"StoredPurchasePartnerWithoutTerm", false, 1, -1, "V001", "2026-03-12",
                    "UPDATE Customer SET lngTermID = 0 WHERE lngCustomerID = 3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace head_test
