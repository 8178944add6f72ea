/*
 * Checks how a bill line is worked out. Most tests bind a sale order, build lines through the
 * fixture's Line and Put, and call Calculate with the column just edited. They then read the
 * derived cells back through Num as numbers or through Cell as grid text. The last three tests
 * call the host's CalcRowAmounts directly with a mode, the bill currency's decimals, a rate, a
 * quantity, a tax rate and eight amounts held in variables, and check what the call leaves in
 * those variables.
 */
#include <gtest/gtest.h>

#include "fixture.h"

namespace line_calc_test {
namespace {

// Binding before each test starts every case from a sale order in currency 1 at rate 1, so each
// local amount below equals its bill amount.
class Calculation : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    Bind();
  }
};

// 文件柜 (item 2) at 13 % tax, 10 pieces at 100 without tax: whichever value was typed, the line comes
// out as 100 / 113 per piece, 1000 / 1130 in all and 130 tax.
TEST_F(Calculation, ALineIsRecalculatedFromWhicheverValueWasEdited) {
  struct Case {
    const char* what;
    int col;
    std::string text;
  };
  // Each case holds one value of the same line; Calculate must derive all the others from it.
  const Case cases[] = {{"quantity", G::colQuantity, "10"},        {"price", G::colPrice, "100"},
                        {"price with tax", G::colPriceTax, "113"},  {"amount", G::colCurrAmount, "1000"},
                        {"amount with tax", G::colCurrAmountTax, "1130"}, {"local amount", G::colAmount, "1000"},
                        {"local amount with tax", G::colAmountTax, "1130"}, {"local tax", G::colTax, "130"},
                        {"tax", G::colCurrTax, "130"}};
  for (const Case& c : cases) {
    Lines(1);
    // Every cell of the reused row is emptied, so values derived in the previous case cannot feed
    // this one.
    for (int col = 0; col < G::ColumnCount; ++col) w->GrdCol.TextMatrix(1, col, "");
    Line(1, 2, 1, 1, 0, 1, "10");
    // Quantity is already 10 from Line, so editing it derives nothing unless the prices are
    // seeded: 10 × 100 = 1000 and 10 × 113 = 1130.
    if (c.col == G::colQuantity) {
      Put(1, G::colPriceTax, "113");
      Put(1, G::colPrice, "100");
    }
    Put(1, c.col, c.text);
    // Calculate is told which column was edited, and that column decides what the rest is worked
    // out from. For example, 1130 with tax gives 1130 / 1.13 = 1000 and 1130 − 1000 = 130 tax.
    order->Calculate(1, c.col);
    EXPECT_DOUBLE_EQ(Num(1, G::colPrice), 100) << c.what;
    EXPECT_DOUBLE_EQ(Num(1, G::colPriceTax), 113) << c.what;
    EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 1000) << c.what;
    EXPECT_DOUBLE_EQ(Num(1, G::colAmount), 1000) << c.what;
    EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmountTax), 1130) << c.what;
    EXPECT_DOUBLE_EQ(Num(1, G::colAmountTax), 1130) << c.what;
    EXPECT_DOUBLE_EQ(Num(1, G::colCurrTax), 130) << c.what;
    EXPECT_DOUBLE_EQ(Num(1, G::colTax), 130) << c.what;
    EXPECT_DOUBLE_EQ(Num(1, G::colUndiscountedAmountTax), 1130) << c.what;
  }
}

TEST_F(Calculation, ADiscountLowersTheAmountsButNotThePrices) {
  Line(1, 2, 1, 1, 0, 1, "10");
  Put(1, G::colPrice, "100");
  order->Calculate(1, G::colPrice);
  // A discount rate of 90 leaves the prices at 100 and 113 but scales the amounts: 1000 × 0.9 =
  // 900, 900 × 1.13 = 1017 and 117 tax. The discounted price is 90, while the undiscounted amounts
  // keep 1000 and 1130.
  Put(1, G::colDiscountRate, "90");
  order->Calculate(1, G::colDiscountRate);
  EXPECT_DOUBLE_EQ(Num(1, G::colPrice), 100);
  EXPECT_DOUBLE_EQ(Num(1, G::colPriceTax), 113);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 900);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmountTax), 1017);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrTax), 117);
  EXPECT_DOUBLE_EQ(Num(1, G::colDiscPrice), 90);
  EXPECT_DOUBLE_EQ(Num(1, G::colUndiscountedCurrAmount), 1000);
  EXPECT_DOUBLE_EQ(Num(1, G::colUndiscountedAmountTax), 1130);
}

TEST_F(Calculation, AnEmptyOrZeroDiscountCountsAsNone) {
  for (const char* discount : {"", "0"}) {
    Line(1, 2, 1, 1, 0, 1, "4");
    // The discount is written straight into the grid, bypassing WriteGrd, so an empty cell and "0"
    // both reach Calculate as they stand. Either way 4 × 50 = 200 with and without discount.
    w->GrdCol.TextMatrix(1, G::colDiscountRate, discount);
    Put(1, G::colPrice, "50");
    order->Calculate(1, G::colPrice);
    EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 200) << '"' << discount << '"';
    EXPECT_DOUBLE_EQ(Num(1, G::colUndiscountedCurrAmount), 200) << '"' << discount << '"';
  }
}

TEST_F(Calculation, AmountsAreRoundedToTheirDecimalsHalvesAwayFromZero) {
  // Tax 3 is free of tax: 0.125 a piece makes 0.13, not the even 0.12.
  Line(1, 2, 1, 1, 0, 3, "1");
  Put(1, G::colPrice, "0.125");
  order->Calculate(1, G::colPrice);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 0.13);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmountTax), 0.13);
  // Three at 0.3333 with 13 %: 1.00 without tax, 1.13 with, 0.13 tax.
  Line(1, 2, 1, 1, 0, 1, "3");
  Put(1, G::colPrice, "0.3333");
  order->Calculate(1, G::colPrice);
  // Compared as grid text, so the two shown decimals are checked: 3 × 0.3333 = 0.9999 rounds to
  // 1.00, and 0.9999 × 1.13 = 1.129887 rounds to 1.13.
  EXPECT_EQ(Cell(1, G::colCurrAmount), "1.00");
  EXPECT_EQ(Cell(1, G::colCurrAmountTax), "1.13");
  EXPECT_EQ(Cell(1, G::colCurrTax), "0.13");
}

TEST_F(Calculation, WithoutTaxTheAmountsWithTaxEqualTheAmountsAndTheTaxCellsStayEmpty) {
  Line(1, 2, 1, 1, 0, 3, "2");
  // A tax cell already holding 5 is emptied once the line is worked out under tax 3, and 2 × 40 =
  // 80 fills both the amounts and the amounts with tax.
  Put(1, G::colCurrTax, "5");
  Put(1, G::colPrice, "40");
  order->Calculate(1, G::colPrice);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmountTax), 80);
  EXPECT_DOUBLE_EQ(Num(1, G::colAmountTax), 80);
  EXPECT_EQ(Cell(1, G::colCurrTax), "");
  EXPECT_EQ(Cell(1, G::colTax), "");
}

TEST_F(Calculation, ALineWithoutItemOrAColumnOutsideTheAmountsIsLeftAlone) {
  Lines(2);
  Put(1, G::colQuantity, "2");
  Put(1, G::colPrice, "10");
  // Row 1 has a quantity and a price but no item, so Calculate writes no amount.
  order->Calculate(1, G::colPrice);
  EXPECT_EQ(Cell(1, G::colCurrAmount), "");
  Line(2, 2, 1, 1, 0, 1, "2");
  Put(2, G::colPrice, "10");
  // Row 2 has an item, a quantity and a price, but none of these columns is an amount input, so
  // editing any of them leaves the amount empty.
  for (int col : {G::colItem, G::colUnit, G::colGroupFactor, G::colClosed, G::colPromiseDate}) {
    order->Calculate(2, col);
    EXPECT_EQ(Cell(2, G::colCurrAmount), "") << col;
  }
}

TEST_F(Calculation, AForeignCurrencyTurnsIntoLocalMoneyAtTheRate) {
  // At rate 7 the local amount 700 gives 700 / 7 = 100 in bill money, which is 10 a piece and 11.3
  // with tax. Back in local money the amount with tax is 113 × 7 = 791, with 91 tax.
  Currency(2, "7");
  Line(1, 2, 1, 1, 0, 1, "10");
  Put(1, G::colAmount, "700");
  order->Calculate(1, G::colAmount);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 100);
  EXPECT_DOUBLE_EQ(Num(1, G::colPrice), 10);
  EXPECT_DOUBLE_EQ(Num(1, G::colPriceTax), 11.3);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmountTax), 113);
  EXPECT_DOUBLE_EQ(Num(1, G::colAmountTax), 791);
  EXPECT_DOUBLE_EQ(Num(1, G::colTax), 91);
}

TEST_F(Calculation, AnInverselyQuotedCurrencyTakesTheReciprocalOfItsRate) {
  // 日元 is quoted as 20 yen to the local unit.
  Currency(3, "20");
  Line(1, 2, 1, 1, 0, 3, "10");
  Put(1, G::colPrice, "1000");
  order->Calculate(1, G::colPrice);
  // EffectiveRate turns the caption 20 into 1 / 20 = 0.05 for this currency, so 10 × 1000 = 10000
  // in bill money makes 500 in local money.
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 10000);
  EXPECT_DOUBLE_EQ(Num(1, G::colAmount), 500);
  EXPECT_DOUBLE_EQ(order->EffectiveRate(), 0.05);
}

TEST_F(Calculation, UnitsWithFactorsPriceTheLineUnitButCountInBaseUnits) {
  // 办公椅 by the box of 12 at 13 %: 2 boxes at 2400 a box.
  Line(1, 1, 2, 12, 0, 1, "2");
  Put(1, G::colPrice, "2400");
  // The price stays per box and the factor 12 does not multiply the amounts: two boxes are 2 ×
  // 2400 = 4800 and 2 × 2712 = 5424.
  order->Calculate(1, G::colPrice);
  EXPECT_DOUBLE_EQ(Num(1, G::colPrice), 2400);
  EXPECT_DOUBLE_EQ(Num(1, G::colPriceTax), 2712);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 4800);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmountTax), 5424);
}

TEST_F(Calculation, ARateChangeRescalesEveryPriceAndKeepsQuantitylessAmounts) {
  Currency(2, "8");
  Line(1, 2, 1, 1, 0, 3, "10");
  Put(1, G::colPrice, "6.5");
  order->Calculate(1, G::colPrice);
  Line(2, 2, 1, 1, 0, 3, "0");
  Put(2, G::colCurrAmountTax, "13");
  order->Calculate(2, G::colCurrAmountTax);
  const double before = order->EffectiveRate();
  w->lblField(8).Caption("6.5");
  order->RescaleForRate(before);
  EXPECT_DOUBLE_EQ(Num(1, G::colPrice), 8);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 80);
  EXPECT_DOUBLE_EQ(Num(1, G::colAmount), 520);
  EXPECT_DOUBLE_EQ(Num(2, G::colCurrAmountTax), 16);
  EXPECT_DOUBLE_EQ(Num(2, G::colAmountTax), 104);
}

TEST(LineCalculator, UnknownModeIsRefusedAndChangesNothing) {
  auto connection = db::Connection::Open(":memory:");
  refhost::LoadSchema(*connection, true);
  refhost::ReferenceHost host(connection);
  double p = 1, pt = 2, al = 3, atl = 4, tl = 5, a = 6, at = 7, t = 8;
  // Mode 12 makes the call throw host::Error. The eight amounts, 1 to 8, still add up to 36, so
  // none was written.
  EXPECT_THROW(host.BusinessRules()->CalcRowAmounts(12, false, 0, 0, 2, 1, 1, 0.13, 1, p, pt, al, atl, tl, a, at, t, 1),
               host::Error);
  EXPECT_EQ(p + pt + al + atl + tl + a + at + t, 36);
}

TEST(LineCalculator, ATaxShareOfThePriceWithTaxDividesByOneLessTheRate) {
  auto connection = db::Connection::Open(":memory:");
  refhost::LoadSchema(*connection, true);
  refhost::ReferenceHost host(connection);
  double p = 0, pt = 100, al = 0, atl = 0, tl = 0, a = 0, at = 0, t = 0;
  // With the second argument true and a rate of 0.2, the tax is taken as a share of the price with
  // tax: 100 × (1 − 0.2) = 80 without tax and 20 tax, rather than 100 / 1.2.
  host.BusinessRules()->CalcRowAmounts(5, true, 0, 0, 2, 1, 1, 0.2, 1, p, pt, al, atl, tl, a, at, t, 1);
  EXPECT_DOUBLE_EQ(p, 80);
  EXPECT_DOUBLE_EQ(at, 100);
  EXPECT_DOUBLE_EQ(t, 20);
}

// Local money comes from the bill's exact amounts, rounded once to the local currency's two decimals,
// whatever decimals the bill's currency has: the yen at 25 to the local currency (rate 0.04) keeps its
// cents in local money, and so does a two-decimal currency whose amount was rounded.
TEST(LineCalculator, LocalMoneyIsWorkedOutFromTheExactBillAmountsAndRoundedOnceToLocalDecimals) {
  auto connection = db::Connection::Open(":memory:");
  refhost::LoadSchema(*connection, true);
  refhost::ReferenceHost host(connection);
  struct Case {
    const char* what;
    int mode;
    long digits;  // the bill currency's decimals
    double rate, quantity;
    double p, pt, al, atl, tl, a, at, t;                         // handed in
    double wantA, wantAT, wantT, wantAL, wantATL, wantTL;        // handed back
  };
  // The tax rate is 0.13 throughout. In the first case 1234 × 56.5 = 69721 with tax, 69721 / 1.13
  // = 61700 and tax 8021. In local money this gives 61700 × 0.04 = 2468 and 69721 × 0.04 =
  // 2788.84.
  const Case cases[] = {
      {"yen, price with tax", 5, 0, 0.04, 1234, 0, 56.5, 0, 0, 0, 0, 0, 0, 61700, 69721, 8021, 2468, 2788.84, 320.84},
      {"yen, a price whose amount rounds", 4, 0, 0.04, 1, 50.4, 0, 0, 0, 0, 0, 0, 0, 50, 57, 7, 2.02, 2.28, 0.26},
      {"yen, amount", 9, 0, 0.04, 1234, 0, 0, 0, 0, 0, 61700, 0, 0, 61700, 69721, 8021, 2468, 2788.84, 320.84},
      {"yen, amount with tax", 10, 0, 0.04, 1234, 0, 0, 0, 0, 0, 0, 69721, 0, 61700, 69721, 8021, 2468, 2788.84,
       320.84},
      {"yen, local amount", 6, 0, 0.04, 1234, 0, 0, 2468.01, 0, 0, 0, 0, 0, 61700, 69721, 8021, 2468.01, 2788.85,
       320.84},
      {"yen, local tax", 8, 0, 0.04, 1234, 0, 0, 0, 0, 320.84, 0, 0, 0, 61700, 69721, 8021, 2468, 2788.84, 320.84},
      {"dollar, price", 4, 2, 7.15, 3, 1.234, 0, 0, 0, 0, 0, 0, 0, 3.7, 4.18, 0.48, 26.47, 29.91, 3.44},
  };
  // Local money comes from the unrounded amounts. A price of 50.4 rounds to 50 in yen, yet 50.4 ×
  // 0.04 = 2.016 gives 2.02 rather than 2.00. In the dollar case 3.702 × 7.15 = 26.4693 gives
  // 26.47 rather than 3.70 × 7.15 = 26.455. A typed local 2468.01 is kept, and 2468.01 × 1.13
  // gives 2788.85.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double p = c.p, pt = c.pt, al = c.al, atl = c.atl, tl = c.tl, a = c.a, at = c.at, t = c.t;
    host.BusinessRules()->CalcRowAmounts(static_cast<host::Integer>(c.mode), false, 0, 0, c.digits, c.rate,
                                         c.quantity, 0.13, 1, p, pt, al, atl, tl, a, at, t, 1);
    EXPECT_DOUBLE_EQ(a, c.wantA);
    EXPECT_DOUBLE_EQ(at, c.wantAT);
    EXPECT_DOUBLE_EQ(t, c.wantT);
    EXPECT_DOUBLE_EQ(al, c.wantAL);
    EXPECT_DOUBLE_EQ(atl, c.wantATL);
    EXPECT_DOUBLE_EQ(tl, c.wantTL);
  }
}

}  // namespace
}  // namespace line_calc_test
