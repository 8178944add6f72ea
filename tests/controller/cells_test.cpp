/*
 * Exercises the sale controller's cell layer against a bill window's grid: WriteGrd formats and
 * colours what it stores, strGrdCell, dblGrdCell and lngGrdCell read it back, and inserts,
 * removals and appends shift every column with the lines, along with the plan link and the
 * discount rows. CellsTest opens one window on BillTest's demo database and aligns its number
 * columns, and each test then sizes the grid with Lines. Many checks also confirm that reads,
 * totals and inserts put back the current cell, the refresh and redraw switches and the binding
 * flag, including when a host call throws.
 */
#include <gtest/gtest.h>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "fixture.h"
#include "platform/text/number.h"

namespace controller_test {
namespace {

namespace G = brennick::BillGrid;
// A negative number is shown in this colour with its sign dropped from the text, so on screen the
// colour is the only trace of the sign.
constexpr ui::COLORREF kRed = ui::RGB(255, 0, 0);

// A sale window with its number columns aligned (as the loaders leave it) and `lines` bill lines.
class CellsTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    w = &Open();
    order = w->Controller();
    // Aligning after Open leaves the grid as the loaders leave it, and IsNumberColumn and the
    // number formatting below depend on that alignment.
    order->setGrdAlign();
  }
  void Lines(long n) { w->GrdCol.Rows(n + 1); }
  // Moves the current cell to the asked cell to read its colour, then restores the previous row
  // and column so the tests' own position checks are not disturbed.
  ui::COLORREF ForeColor(long row, long col) {
    const long r = w->GrdCol.Row(), c = w->GrdCol.Col();
    w->GrdCol.Row(row);
    w->GrdCol.Col(col);
    const ui::COLORREF colour = w->GrdCol.CellForeColor();
    w->GrdCol.Row(r);
    w->GrdCol.Col(c);
    return colour;
  }
  // Every cell of a line as the controller reads it.
  std::vector<std::string> Line(long row) {
    std::vector<std::string> out;
    // Reads with backRowCol true so the current cell stays put; the resulting per-column values
    // let whole lines be compared before and after a move.
    for (long c = 0; c < w->GrdCol.Cols(); ++c) out.push_back(order->strGrdCell(row, c, true));
    return out;
  }

  TestBillWindow* w = nullptr;
  brennick::clsOrder* order = nullptr;
};

// The first list holds columns the controller treats as numbers, the second holds text, list, date
// and ID columns; a failure prints the column index.
TEST_F(CellsTest, NumberColumnsAreTheRightAlignedOnes) {
  for (int c : {G::colQuantity, G::colCurrAmount, G::colDblReserve1, G::colGroupFactor})
    EXPECT_TRUE(order->IsNumberColumn(c)) << c;
  for (int c : {G::colItem, G::colPartnerOrderNo, G::colPromiseDate, G::colItemID, G::colPlanID})
    EXPECT_FALSE(order->IsNumberColumn(c)) << c;
}

TEST_F(CellsTest, WritesAndReadsRoundTripThroughEveryKindOfColumn) {
  Lines(1);
  // Price and discount formats come from the host, so their expected texts are built with the same
  // format instead of being written out.
  const std::string price = brennick::ModulePublic::DecimalFormat(host->AccountBase()->PriceDecimals());
  const std::string discount = brennick::ModulePublic::DiscountFormat();
  struct Case {
    int col;
    std::string written;
    std::string shown;
    std::string read;
    bool red;
  };
  const std::vector<Case> cases{
      // amounts in the bill's and in local currency
      {G::colCurrAmount, "-1234.5", "1,234.50", "-1234.50", true},
      {G::colAmount, "0", "", "", false},
      {G::colAmount, "", "", "", false},
      {G::colCurrTax, "  12.345 ", "12.35", "12.35", false},
      {G::colTax, "-0.4", "0.40", "-0.40", true},
      // prices and discount with their own formats
      {G::colPrice, "3.14159", txt::Format(3.14159, price), txt::Format(3.14159, price), false},
      {G::colDiscountRate, "95.5", txt::Format(95.5, discount), txt::Format(95.5, discount), false},
      // a number column without a format keeps the text, with a leading 0 before a fraction
      {G::colDblReserve1, ".5", "0.5", "0.5", false},
      {G::colDblReserve1, "-.25", "0.25", "-0.25", true},
      {G::colDblReserve1, "7", "7", "7", false},
      {G::colDblReserve1, "abc", "", "", false},
      {G::colDblReserve1, "-", "", "", false},
      // text, list, date and ID columns take the text as it is (trimmed), commas and all
      {G::colPartnerOrderNo, " PO-1,2 ", "PO-1,2", "PO-1,2", false},
      {G::colItem, "A01 螺钉", "A01 螺钉", "A01 螺钉", false},
      {G::colPromiseDate, "2026-03-05", "2026-03-05", "2026-03-05", false},
      {G::colItemID, "42", "42", "42", false},
      // a written plan link never stands
      {G::colPlanID, "77", "", "", false},
  };
  for (const Case& c : cases) {
    // All cases share one cell, so the trace names the column and the written text of the failing
    // case.
    SCOPED_TRACE(std::to_string(c.col) + " <- \"" + c.written + "\"");
    order->WriteGrd(c.written, 1, c.col, true);
    EXPECT_EQ(w->GrdCol.TextMatrix(1, c.col), c.shown);
    EXPECT_EQ(order->strGrdCell(1, c.col, true), c.read);
    EXPECT_EQ(ForeColor(1, c.col) == kRed, c.red);
    // The number readers give what the host makes of the plain text, and leave the current cell alone.
    const long row = w->GrdCol.Row(), col = w->GrdCol.Col();
    // Compared with the host's conversion of the read text, not with a literal, so the readers are
    // held to parse exactly as StrToDbl and StrToLng do.
    EXPECT_EQ(order->dblGrdCell(1, c.col), brennick::ModulePublic::StrToDbl(c.read));
    EXPECT_EQ(order->lngGrdCell(1, c.col), brennick::ModulePublic::StrToLng(c.read));
    // The number readers take no backRowCol flag and must still leave the current cell where it
    // was.
    EXPECT_EQ(w->GrdCol.Row(), row);
    EXPECT_EQ(w->GrdCol.Col(), col);
  }
}

TEST_F(CellsTest, QuantityTakesTheDecimalsOfTheLinesUnit) {
  Lines(2);
  order->WriteGrd("3", 1, G::colUnitDigits, true);
  order->WriteGrd("2.5", 1, G::colQuantity, true);
  order->WriteGrd("1234.5", 2, G::colQuantity, true);
  EXPECT_EQ(w->GrdCol.TextMatrix(1, G::colQuantity), "2.500");
  EXPECT_EQ(w->GrdCol.TextMatrix(2, G::colQuantity), "1,235");
  EXPECT_EQ(order->strGrdCell(2, G::colQuantity, true), "1235");
}

// Every write resets the colour, not only negative ones. "5" after "-5" is no longer red and reads
// "5.00". "0" after "-5" clears both the colour and the shown amount.
TEST_F(CellsTest, ARedCellTurnsBlackWhenAPositiveValueIsWritten) {
  Lines(1);
  order->WriteGrd("-5", 1, G::colCurrAmount, true);
  EXPECT_EQ(ForeColor(1, G::colCurrAmount), kRed);
  order->WriteGrd("5", 1, G::colCurrAmount, true);
  EXPECT_NE(ForeColor(1, G::colCurrAmount), kRed);
  EXPECT_EQ(order->strGrdCell(1, G::colCurrAmount, true), "5.00");
  order->WriteGrd("-5", 1, G::colCurrAmount, true);
  order->WriteGrd("0", 1, G::colCurrAmount, true);
  EXPECT_NE(ForeColor(1, G::colCurrAmount), kRed);
  EXPECT_EQ(w->GrdCol.TextMatrix(1, G::colCurrAmount), "");
}

TEST_F(CellsTest, OutsideTheGridNothingIsReadOrWritten) {
  Lines(1);
  order->WriteGrd("x", 1, G::colPartnerOrderNo, true);
  for (auto [row, col] : {std::pair<long, long>{-1, 11}, {2, 11}, {1, -1}, {1, G::ColumnCount}}) {
    EXPECT_EQ(order->strGrdCell(row, col, true), "");
    EXPECT_EQ(order->dblGrdCell(row, col), 0);
    EXPECT_EQ(order->lngGrdCell(row, col), 0);
    order->WriteGrd("y", row, col, true);
  }
  EXPECT_EQ(w->GrdCol.TextMatrix(1, G::colPartnerOrderNo), "x");
  EXPECT_EQ(w->GrdCol.Rows(), 2);
}

TEST_F(CellsTest, BackRowColDecidesWhereTheCurrentCellEnds) {
  Lines(3);
  w->GrdCol.Row(3);
  w->GrdCol.Col(2);
  order->WriteGrd("-9", 1, G::colCurrAmount, true);
  order->strGrdCell(1, G::colCurrAmount, true);
  EXPECT_EQ(w->GrdCol.Row(), 3);
  EXPECT_EQ(w->GrdCol.Col(), 2);
  order->strGrdCell(1, G::colCurrAmount, false);
  EXPECT_EQ(w->GrdCol.Row(), 1);
  EXPECT_EQ(w->GrdCol.Col(), G::colCurrAmount);
}

// blnRefresh is set beforehand so the test can see that the cell calls and the total leave it as
// found. After InsertARow, redraw and the binding flag must also be on.
TEST_F(CellsTest, PaintingAndRedrawComeBackAsTheyWere) {
  Lines(2);
  order->blnRefresh = true;
  order->WriteGrd("-3", 1, G::colCurrAmount, true);
  order->strGrdCell(1, G::colCurrAmount, true);
  order->dblTotalOfCol(G::colCurrAmount);
  EXPECT_TRUE(order->blnRefresh);
  order->WriteGrd("9", 2, G::colItemID, true);
  order->InsertARow(true, false);
  EXPECT_TRUE(w->GrdCol.Redraw());
  EXPECT_TRUE(order->blnRefresh);
  EXPECT_TRUE(order->blnCtrlBinding);
}

TEST_F(CellsTest, TotalsAddNegativeCells) {
  Lines(4);
  order->WriteGrd("100", 1, G::colCurrAmount, true);
  order->WriteGrd("-20", 2, G::colCurrAmount, true);
  order->WriteGrd("5", 3, G::colCurrAmount, true);
  w->GrdCol.Row(2);
  w->GrdCol.Col(5);
  EXPECT_DOUBLE_EQ(order->dblTotalOfCol(G::colCurrAmount), 85);
  EXPECT_DOUBLE_EQ(order->dblTotalOfCol(G::colAmount), 0);
  EXPECT_EQ(w->GrdCol.Row(), 2);
  EXPECT_EQ(w->GrdCol.Col(), 5);
}

// Fills every column of a line with a value that tells the line apart, the plan link included.
void FillLine(brennick::clsOrder& order, long row) {
  const std::string n = std::to_string(row);
  // The unit's decimals first, as a line gets them: the quantity is formatted with them.
  order.WriteGrd("2", row, G::colUnitDigits, true);
  for (int c = 0; c < G::ColumnCount; ++c) {
    // The plan link is skipped because a written link never stands, and unit digits were already
    // written above.
    if (c == G::colPlanID || c == G::colUnitDigits) continue;
    std::string value = order.IsNumberColumn(c) ? (c % 2 ? "-" : "") + n + "1" : "r" + n + "c" + std::to_string(c);
    if (c == G::colItemID) value = n;
    order.WriteGrd(value, row, c, true);
  }
}

TEST_F(CellsTest, InsertingMovesEveryCellOfTheLinesBelow) {
  Lines(3);
  for (long r = 1; r <= 3; ++r) {
    FillLine(*order, r);
    // The plan link is kept by the line, not written by a user.
    w->GrdCol.TextMatrix(r, G::colPlanID, "plan" + std::to_string(r));
  }
  // Captured before the insert, so whole lines can be compared after it.
  const auto line2 = Line(2), line3 = Line(3);
  w->GrdCol.Row(2);
  order->InsertARow(true, false);
  ASSERT_EQ(w->GrdCol.Rows(), 5);
  EXPECT_EQ(Line(3), line2);
  EXPECT_EQ(Line(4), line3);
  EXPECT_EQ(w->GrdCol.TextMatrix(4, G::colPlanID), "plan3");
  EXPECT_EQ(ForeColor(4, G::colCurrAmountTax), kRed);
  for (long c = 0; c < G::ColumnCount; ++c) EXPECT_EQ(w->GrdCol.TextMatrix(2, c), "") << c;
  EXPECT_EQ(w->GrdCol.Row(), 2);
}

TEST_F(CellsTest, RemovingALineMovesTheLinesBelowUp) {
  Lines(3);
  for (long r = 1; r <= 3; ++r) {
    FillLine(*order, r);
    w->GrdCol.TextMatrix(r, G::colPlanID, "plan" + std::to_string(r));
  }
  const auto line3 = Line(3);
  order->RemoveARow(2);
  ASSERT_EQ(w->GrdCol.Rows(), 3);
  EXPECT_EQ(Line(2), line3);
  EXPECT_EQ(w->GrdCol.TextMatrix(2, G::colPlanID), "plan3");
  EXPECT_TRUE(order->blnIsChanged);
}

// The grid never drops to its header alone: one empty line remains and is current. blnIsChanged is
// cleared first so the test sees the delete set it.
TEST_F(CellsTest, DeletingTheOnlyLineLeavesOneEmptyLine) {
  Lines(1);
  FillLine(*order, 1);
  order->blnIsChanged = false;
  EXPECT_TRUE(order->blnDeleteARow(1));
  EXPECT_EQ(w->GrdCol.Rows(), 2);
  EXPECT_EQ(w->GrdCol.Row(), 1);
  EXPECT_FALSE(order->blnNotNullRow(1));
  EXPECT_EQ(w->GrdCol.TextMatrix(1, G::colItem), "");
  EXPECT_TRUE(order->blnIsChanged);
}

TEST_F(CellsTest, AppendingNeedsAFilledLastLineAndAnOpenBill) {
  Lines(1);
  order->InsertARow(false, true);
  EXPECT_EQ(w->GrdCol.Rows(), 2);  // the last line has no item
  order->WriteGrd("5", 1, G::colItemID, true);
  order->InsertARow(false, true);
  EXPECT_EQ(w->GrdCol.Rows(), 3);
  EXPECT_EQ(order->ItemInfo().size(), 3u);
  order->WriteGrd("6", 2, G::colItemID, true);
  w->chkPrint(2).Value(1);
  order->InsertARow(false, true);
  order->InsertARow(true, true);
  EXPECT_EQ(w->GrdCol.Rows(), 3);
}

TEST_F(CellsTest, InsertingReloadsTheItemRecordsOfTheMovedLines) {
  const long item = connection->Scalar("SELECT MIN(lngItemID) FROM Item").toLong();
  Lines(2);
  order->WriteGrd(std::to_string(item), 1, G::colItemID, true);
  w->GrdCol.Row(1);
  order->InsertARow(true, true);
  ASSERT_EQ(order->ItemInfo().size(), 4u);
  EXPECT_EQ(order->ItemInfo()[1].lngItemID, 0);
  EXPECT_EQ(order->ItemInfo()[2].lngItemID, item);
  EXPECT_EQ(order->strDiscountRate, "100.00");
}

TEST_F(CellsTest, ReadOnlyColumnsAreGreyedOnNewLines) {
  Lines(1);
  order->WriteGrd("5", 1, G::colItemID, true);
  order->InsertARow(false, false);
  w->GrdCol.Row(2);
  w->GrdCol.Col(G::colDoneQuantity);
  EXPECT_EQ(w->GrdCol.CellBackColor(), ui::RGB(192, 192, 192));
  order->SetColblnReadonly(G::colPartnerOrderNo, true);
  EXPECT_TRUE(order->GridColumn(G::colPartnerOrderNo).blnReadOnly);
  w->GrdCol.Row(1);
  w->GrdCol.Col(G::colPartnerOrderNo);
  EXPECT_EQ(w->GrdCol.CellBackColor(), ui::RGB(192, 192, 192));
  order->SetColblnReadonly(G::colPartnerOrderNo, false);
  EXPECT_EQ(w->GrdCol.CellBackColor(), ui::RGB(255, 255, 255));
}

TEST_F(CellsTest, SumOfColumnWidths) {
  long expected = 0;
  // The expected sum is built from the grid's own widths, column by column.
  for (long c = 0; c < w->GrdCol.Cols(); ++c) expected += w->GrdCol.ColWidth(c);
  EXPECT_EQ(order->lngSumOfColWidth(), expected);
}

}  // namespace
}  // namespace controller_test

namespace controller_test {
namespace {

TEST_F(CellsTest, DiscountRowsFollowInsertedAndDeletedLines) {
  Lines(3);
  for (long r = 1; r <= 3; ++r) order->WriteGrd(std::to_string(r), r, G::colItemID, true);
  order->colDiscountRows() = {2, 3};
  w->GrdCol.Row(2);
  order->InsertARow(true, false);
  EXPECT_EQ(order->colDiscountRows(), (host::DiscountRows{3, 4}));
  order->RemoveARow(3);
  EXPECT_EQ(order->colDiscountRows(), (host::DiscountRows{3}));
}

// With the host's base object gone, the discount write throws and blnRefresh must still be on.
// With the business rules object gone too, the insert throws, and redraw, binding and refresh must
// all be back as they were.
TEST_F(CellsTest, SwitchesComeBackWhenAHostCallFails) {
  Lines(2);
  order->WriteGrd("1", 2, G::colItemID, true);
  order->blnRefresh = true;
  auto base = brennick::ModulePublic::mgclsBase;
  auto rules = brennick::ModulePublic::mgclsBusinessPub;
  brennick::ModulePublic::mgclsBase = nullptr;
  EXPECT_THROW(order->WriteGrd("95", 1, G::colDiscountRate, true), ui::Error);
  EXPECT_TRUE(order->blnRefresh);
  brennick::ModulePublic::mgclsBusinessPub = nullptr;
  w->GrdCol.Row(1);
  EXPECT_THROW(order->InsertARow(true, false), ui::Error);
  EXPECT_TRUE(w->GrdCol.Redraw());
  EXPECT_TRUE(order->blnCtrlBinding);
  EXPECT_TRUE(order->blnRefresh);
  // The saved pointers go back so TearDown and later tests find the host whole.
  brennick::ModulePublic::mgclsBase = base;
  brennick::ModulePublic::mgclsBusinessPub = rules;
}

TEST_F(CellsTest, MovingToTheNextLineAddsOneAtTheEnd) {
  w->GrdCol.Move(0, 0, 6000, 3000);
  EXPECT_TRUE(order->blnRowIsVisible(1));
  EXPECT_EQ(w->GrdCol.Rows(), 2) << "a grid with its header only gets a line first";
  w->GrdCol.Row(1);
  w->GrdCol.Col(0);
  order->NextLineWithAdded();
  EXPECT_EQ(w->GrdCol.Rows(), 3);
  EXPECT_EQ(w->GrdCol.Row(), 2);
  EXPECT_EQ(w->GrdCol.Col(), 1);
  EXPECT_EQ(w->GrdCol.TextMatrix(2, G::colDetailID), "0");
  EXPECT_FALSE(order->blnRowIsVisible(40));
}

}  // namespace
}  // namespace controller_test
