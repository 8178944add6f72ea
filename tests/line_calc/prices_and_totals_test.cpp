/*
 * Checks where a line's price comes from and how a bill adds its lines up. Each fixture binds a
 * sale or purchase order over the demo data, sometimes after inserting rows of its own. The
 * quotation and inquiry lookups return the price and write the tax into their last argument. The
 * default purchase price depends on the operator's price right and the bill's rate. The totals,
 * unit and tax helpers are checked through the captions and cells they write.
 */
#include <gtest/gtest.h>

#include "fixture.h"

namespace line_calc_test {
namespace {

class Prices : public LineTest {};

TEST_F(Prices, TheNewestApprovedSignedQuotationGivesThePriceAndTax) {
  Bind();
  // The tax starts at −1, so the assertion proves the lookup writes it: quotation price 290 comes
  // with tax 1.
  host::Long item = 1, customer = 1, currency = 1, term = 0, tax = -1;
  EXPECT_DOUBLE_EQ(order->GetQuotationPrice(item, customer, currency, term, tax), 290);
  EXPECT_EQ(tax, 1);
  // Later lines that are voided, unapproved or unsigned never count; a later approved one wins.
  connection->Execute("INSERT INTO Quotation VALUES (2, '2026-03-01', 2026, 3, 'BJ', 2, 1, 1, 1, 0, 2, 1), "
                      "(3, '2026-03-02', 2026, 3, 'BJ', 3, 1, 1, 1, 0, 1, 0), "
                      "(4, '2026-03-03', 2026, 3, 'BJ', 4, 1, 1, 1, 0, 2, 0), "
                      "(5, '2026-03-04', 2026, 3, 'BJ', 5, 1, 1, 1, 2, 2, 0)");
  connection->Execute("INSERT INTO QuotationDetail VALUES (10, 2, 1, 1, 100, 1, 1), (11, 3, 1, 1, 101, 1, 1), "
                      "(12, 4, 1, 1, 102, 1, 0), (13, 5, 1, 1, 285, 2, 1)");
  EXPECT_DOUBLE_EQ(order->GetQuotationPrice(item, customer, currency, term, tax), 285);
  EXPECT_EQ(tax, 2);
  // With a term only quotations of that term count (the newest one is of term 2).
  term = 2;
  EXPECT_DOUBLE_EQ(order->GetQuotationPrice(item, customer, currency, term, tax), 285);
  term = 1;
  // No valid quotation of term 1 exists, so the lookup gives 0.
  EXPECT_DOUBLE_EQ(order->GetQuotationPrice(item, customer, currency, term, tax), 0);
}

TEST_F(Prices, ThePriceInquiryOfTheSupplierGivesThePurchasePrice) {
  Bind(brennick::PurchaseOrderPolicy());
  // A purchase order looks up through GetAskPrice, and supplier 4's inquiry gives 195 with tax 1.
  host::Long item = 1, supplier = 4, currency = 1, term = 0, tax = 0;
  EXPECT_DOUBLE_EQ(order->GetAskPrice(item, supplier, currency, term, tax), 195);
  EXPECT_EQ(tax, 1);
}

TEST_F(Prices, NoPriceFoundGivesZeroAndNoTax) {
  Bind();
  struct Case {
    host::Long item, partner, currency;
  };
  // Each case pairs an item, partner and currency that find no price, including a zero in each
  // place. The tax starts at 9, so each case proves it is reset to 0.
  for (Case c : {Case{1, 1, 2}, Case{3, 1, 1}, Case{0, 1, 1}, Case{1, 0, 1}, Case{1, 1, 0}}) {
    host::Long term = 0, tax = 9;
    EXPECT_DOUBLE_EQ(order->GetQuotationPrice(c.item, c.partner, c.currency, term, tax), 0);
    EXPECT_EQ(tax, 0);
  }
}

TEST_F(Prices, APurchaseQuantityChangeTakesTheSuppliersPriceForTheLineUnit) {
  Bind(brennick::PurchaseOrderPolicy());
  Partner(4);
  // 办公椅 by the box of 12: the supplier's 226 a piece with tax makes 2712 a box.
  Line(1, 1, 2, 12, 0, 1, "2");
  // The quantity edit fetches the supplier's price. From 2712 a box with tax, 2712 / 1.13 = 2400
  // without tax and 2 × 2712 = 5424 in all, and the discount rate is set to 100.
  order->Calculate(1, G::colQuantity);
  EXPECT_DOUBLE_EQ(Num(1, G::colPriceTax), 2712);
  EXPECT_DOUBLE_EQ(Num(1, G::colPrice), 2400);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmountTax), 5424);
  EXPECT_DOUBLE_EQ(Num(1, G::colDiscountRate), 100);
}

class DefaultPurchasePrice : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    // Tax 4 at 17 % and item 20 are added for these tests. The line is item 20 in unit 2 with
    // factor 12, quantity 1.
    connection->Execute("INSERT INTO Tax VALUES (4, 'VAT17', '增值税17%', 17, 17, 0)");
    connection->Execute("INSERT INTO Item (lngItemID, strItemCode, strItemName, lngUnitID, lngTaxID, "
                        "dblRecenetPurchasePrice, dblPurchasePrice1) VALUES (20, 'P20', '螺丝', 1, 4, 1, 2.34)");
    Bind(brennick::PurchaseOrderPolicy());
    Partner(3);
    Line(1, 20, 2, 12, 0, 4, "1");
  }
};

TEST_F(DefaultPurchasePrice, WithThePriceRightTheLatestPurchasePriceWithTaxPerLineUnit) {
  host::Long none = 0;
  // With the right, the latest purchase price 1 per base unit becomes 1 × 12 = 12 a line unit
  // without tax. It becomes 12 × 1.17 = 14.04 with tax, shown with four decimals, and for quantity
  // 1 the amount is 12.
  order->SetPurchaseDefaultPrice(1, none);
  EXPECT_EQ(Cell(1, G::colPriceTax), "14.0400");
  EXPECT_DOUBLE_EQ(Num(1, G::colPrice), 12);
  EXPECT_DOUBLE_EQ(Num(1, G::colCurrAmount), 12);
}

TEST_F(DefaultPurchasePrice, WithoutThePriceRightTheItemsPurchasePriceWithTax) {
  connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 1");
  host::Long none = 0;
  // Without the right, the item's purchase price is used: 2.34 × 12 = 28.08 with tax.
  order->SetPurchaseDefaultPrice(1, none);
  EXPECT_DOUBLE_EQ(Num(1, G::colPriceTax), 28.08);
}

// The item's prices are local money per base unit: a bill in other money takes them at its rate, divided
// where the money is quoted inversely.
TEST_F(DefaultPurchasePrice, ABillInOtherMoneyTakesTheItemsPricesAtItsRate) {
  const struct {
    const char* what;
    long currency;
    const char* rate;
    bool priceRight;
    double priceTax;
  } cases[] = {
      {"local money", 1, "1", true, 14.04},
      {"dollars at 7.2", 2, "7.2", true, 1.95},
      {"yen at 20 to the yuan", 3, "20", true, 280.8},
      {"dollars at 7.2, without the price right: the item's own price", 2, "7.2", false, 3.9},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The rights are deleted and not restored, so the case without them has to come last. The
    // expected values are 14.04 / 7.2 = 1.95, 14.04 × 20 = 280.8 and 28.08 / 7.2 = 3.9.
    if (!k.priceRight) connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 1");
    Currency(k.currency, k.rate);
    host::Long none = 0;
    order->SetPurchaseDefaultPrice(1, none);
    EXPECT_NEAR(Num(1, G::colPriceTax), k.priceTax, 1e-9);
    EXPECT_NEAR(Num(1, G::colPrice), k.priceTax / 1.17, 1e-4);
  }
}

class Totals : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    Bind();
    Line(1, 2, 1, 1, 0, 1, "10");
    Put(1, G::colPrice, "100");
    order->Calculate(1, G::colPrice);
    Line(2, 1, 1, 1, 0, 1, "1");
    Put(2, G::colPrice, "1000.5");
    order->Calculate(2, G::colPrice);
  }
};

TEST_F(Totals, TheTotalsUnderTheGridAddUpTheLines) {
  order->WriteTotal();
  // Totals are captions with thousands separators and two decimals: 1000 + 1000.5 gives 2,000.50,
  // and 1130 + 1130.57 gives 2,260.57.
  EXPECT_EQ(w->lblTotal(G::colCurrAmount).Caption(), "2,000.50");
  EXPECT_EQ(w->lblTotal(G::colCurrAmountTax).Caption(), "2,260.57");
}

TEST_F(Totals, TheCloseBoxFollowsTheLinesCloseMarks) {
  // WriteTotal sets the close box from the lines. A box ticked by hand is cleared while the lines
  // are unmarked, and it is ticked once both lines are marked Y.
  w->chkPrint(2).Value(1);
  order->WriteTotal();
  EXPECT_EQ(w->chkPrint(2).Value(), 0);
  w->GrdCol.TextMatrix(1, G::colClosed, "Y");
  w->GrdCol.TextMatrix(2, G::colClosed, "Y");
  order->WriteTotal();
  EXPECT_EQ(w->chkPrint(2).Value(), 1);
}

TEST_F(Totals, QuantityTotalsOnlyOverOneUnit) {
  // Quantity totals are switched on first. Both lines in 个 give 10 + 1 = 11, and the total is left
  // empty once the units differ.
  order->TotalQuantities(true);
  w->GrdCol.TextMatrix(1, G::colUnit, "个");
  w->GrdCol.TextMatrix(2, G::colUnit, "个");
  order->WriteTotal();
  EXPECT_EQ(w->lblTotal(G::colQuantity).Caption(), "11");
  w->GrdCol.TextMatrix(2, G::colUnit, "箱");
  order->WriteTotal();
  EXPECT_EQ(w->lblTotal(G::colQuantity).Caption(), "");
}

class Units : public LineTest {};

TEST_F(Units, GroupFactorFromTheItemAndBothUnitsFactors) {
  connection->Execute("INSERT INTO ItemUnit VALUES (10, 'U6', '六', 9, 6, 0, 0), (11, 'U0', '零', 9, 0, 0, 0)");
  connection->Execute("UPDATE Item SET dblGroupFactor = 2 WHERE lngItemID = 1");
  Bind();
  Lines(1);
  // With group factor 2 and unit 2's factor 12, the results fit group factor × line unit factor /
  // factor of unit 10: 2 × 12 / 6 = 4, and 2 × 1 / 6 = 1/3, written to ten decimals.
  EXPECT_DOUBLE_EQ(order->CalcGroupFactorID(1, 1, 2, 10), 4);
  EXPECT_EQ(Cell(1, G::colGroupFactor), "4");
  EXPECT_DOUBLE_EQ(order->CalcGroupFactorID(1, 1, 1, 10), 1.0 / 3);
  EXPECT_EQ(Cell(1, G::colGroupFactor), "0.3333333333");
  // The cell is emptied first, so the zero result from unit 11 is seen to write nothing.
  w->GrdCol.TextMatrix(1, G::colGroupFactor, "");
  EXPECT_DOUBLE_EQ(order->CalcGroupFactorID(1, 1, 2, 11), 0);
  EXPECT_EQ(Cell(1, G::colGroupFactor), "");
}

TEST_F(Units, QuantitiesConvertBetweenLineUnitAndBaseUnit) {
  Bind();
  auto& rules = *host->BusinessRules();
  double box = 12, tonne = 1000;
  // Two boxes make 24 base units, written with six decimals. "1,500" is read past its separator
  // and makes 1.500 tonnes, and 30 makes 2.5 boxes.
  EXPECT_EQ(rules.ConvertQuantity("2", box, 0, -1), "24.000000");
  EXPECT_EQ(rules.ConvertQuantity("1,500", tonne, 3, 0), "1.500");
  EXPECT_EQ(rules.ConvertQuantityText("30", box, 1, 0), "2.5");
}

TEST_F(Units, TheRowTaxAndTheTaxFactorOfEachSide) {
  Bind();
  Lines(1);
  // SetRowTax writes the name of tax 2 into the row, and an unknown tax 99 leaves tax 2 in place.
  // TaxFactor gives 1 + 0.13 on one side and 1 / (1 − 0.13) on the other.
  order->SetRowTax(2, 1);
  EXPECT_EQ(Cell(1, G::colTaxName), "增值税9%");
  order->SetRowTax(99, 1);
  EXPECT_EQ(Cell(1, G::colTaxID), "2");
  EXPECT_DOUBLE_EQ(order->TaxFactor(1, 0), 1.13);
  EXPECT_DOUBLE_EQ(order->TaxFactor(1, 1), 1 / 0.87);
}

}  // namespace
}  // namespace line_calc_test
