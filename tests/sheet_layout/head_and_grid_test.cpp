// Head fields, the grid's columns, the totals row and the floating input after a resize, against
// the figures of the head lines and the grid (twips, 15 twips per pixel).
#include <gtest/gtest.h>

#include <cmath>

#include "controller/bill_grid.h"
#include "controller/fixture.h"
#include "sheet_layout/geometry.h"
#include "host/controls.h"

namespace controller_test {
namespace {

using brennick::clsOrder;

class LayoutTest : public BillTest {
 protected:
  // Shown with a template already chosen, so that the first activation applies none: the figures
  // below come from the head fields and columns each test makes visible itself.
  TestBillWindow& Shown(const brennick::BillKindPolicy& policy = brennick::SaleOrderPolicy()) {
    TestBillWindow& w = Open(policy);
    w.lblHead(4).Tag("99");
    w.Show();
    return w;
  }
  // This only sets the controller's visibility flags. The layout picks them up on the next Resize,
  // which is why each test resizes after Show.
  static void Show(TestBillWindow& w, std::initializer_list<int> fields) {
    for (int i : fields) w.Controller()->HeadField(i).blnVisible = true;
  }
  // Keeps the window's position and changes only its size, which runs the layout.
  static void Resize(TestBillWindow& w, double width, double height) { w.Move(w.Left(), w.Top(), width, height); }
  // Width in twips is characters times the width of "a", then Snap truncates it to a multiple of
  // 15. For example, 10 characters at 100 twips gives 1000 twips, and 1000 / 15 = 66 gives 990.
  // Use reads bytMinWidth and Full reads bytWidth.
  double Use(TestBillWindow& w, int i) { return Snap(w.Controller()->HeadField(i).bytMinWidth * w.TextWidth("a")); }
  double Full(TestBillWindow& w, int i) { return Snap(w.Controller()->HeadField(i).bytWidth * w.TextWidth("a")); }
};

TEST_F(LayoutTest, LineTwoSharesItsFreeWidthInProportionAndRunsFromTheRightEdge) {
  TestBillWindow& w = Shown();
  Show(w, {0, 1, 2, 3, 4, 5});
  Resize(w, 16000, 7000);
  const double SW = w.ScaleWidth();
  // The Part's sharing rule, written out for the two fields of line 2.
  double use4 = Use(w, 4), use5 = Use(w, 5);
  const double full4 = Full(w, 4), full5 = Full(w, 5);
  const double A = Snap(SW - 1215 - 32 * px - Full(w, 0) - Full(w, 1));
  // G is the free width after the minimum widths and one 30-twip gap (two gaps taken, one given
  // back). S is the total full width still to be shared.
  double G = A - 30 * 2 - (use4 + use5) + 30, S = full4 + full5;
  // Each field gets a share of G in proportion to full / S, capped at its full width. A capped
  // field takes only what it needed, and S drops each time so the next field shares what is left.
  // For example, with G 600, both fulls 1500 and both uses 900, field 4 gets 300 (G 300, S 1500),
  // then field 5 gets 300.
  for (auto [use, full] : {std::pair<double*, double>{&use4, full4}, {&use5, full5}}) {
    // This also stops the division when no full width is left.
    if (G <= 0 || S == 0) break;
    const double share = Snap(G * full / S);
    if (*use + share > full) {
      G -= full - *use;
      *use = full;
    } else {
      *use += share;
      G -= share;
    }
    S -= full;
  }
  const double left2 = Snap(SW - 1215 - 19 * px - Full(w, 2));  // line 1 takes full widths
  const double top2 = w.LblBack.Top() + 3 * py;
  EXPECT_EQ(w.lblFieldCaption(2).Left(), left2);
  EXPECT_EQ(w.lblFieldCaption(2).Width(), Full(w, 2));
  EXPECT_EQ(w.lblFieldCaption(2).Top(), top2);
  // Field 3 stands 30 twips left of field 2.
  EXPECT_EQ(w.lblFieldCaption(3).Left(), left2 - Full(w, 3) - 30);
  EXPECT_EQ(w.lblFieldCaption(4).Width(), use4);
  EXPECT_EQ(w.lblFieldCaption(5).Width(), use5);
  // Fields 4 and 5 form a row 480 twips lower, running leftward from the right edge of field 2. A
  // value label sits 195 twips under its caption.
  EXPECT_EQ(w.lblFieldCaption(4).Left(), left2 + Full(w, 2) - use4);
  EXPECT_EQ(w.lblFieldCaption(4).Top(), top2 + 480);
  EXPECT_EQ(w.lblFieldCaption(5).Left(), w.lblFieldCaption(4).Left() - use5 - 30);
  EXPECT_EQ(w.lblField(5).Top(), top2 + 480 + 195);
  EXPECT_EQ(w.lblField(5).Width(), use5);
  EXPECT_TRUE(w.lblField(5).Visible());
  // Field 6 was never made visible.
  EXPECT_FALSE(w.lblField(6).Visible());
  // The organization source stands left of the bill date.
  EXPECT_EQ(Right(w.lblFieldCaption(16)), w.lblFieldCaption(3).Left() - 15);
  EXPECT_EQ(w.lblField(16).Top(), w.lblField(3).Top());
}

TEST_F(LayoutTest, AFieldHiddenInTheMiddleOfALineLeavesNoGap) {
  TestBillWindow& w = Shown();
  Show(w, {8, 10});
  Resize(w, 12000, 7000);
  // With field 9 hidden, field 10 moves up to 30 twips left of field 8.
  EXPECT_EQ(Right(w.lblFieldCaption(10)), w.lblFieldCaption(8).Left() - 30);
  EXPECT_EQ(w.lblFieldCaption(10).Top(), w.lblFieldCaption(8).Top());
  EXPECT_FALSE(w.lblFieldCaption(9).Visible());
}

TEST_F(LayoutTest, TheFlexibleFieldFindsItsPlaceOnLineFourOrUnderIt) {
  struct Case {
    std::vector<int> line4;
    int besideField;  // -1: right end of line 4, 0: a line of its own, else left of that field
  };
  for (const Case& c : {Case{{}, -1}, Case{{8, 9}, 9}, Case{{8, 9, 10, 11, 12, 13, 14, 15}, 0}}) {
    TestBillWindow& w = Shown();
    for (int i : c.line4) w.Controller()->HeadField(i).blnVisible = true;
    w.Controller()->HeadField(17).blnVisible = true;
    Resize(w, 12000, 7000);
    const ui::Label &cap17 = w.lblFieldCaption(17), &cap8 = w.lblFieldCaption(8);
    if (c.besideField < 0) {
      EXPECT_EQ(Right(cap17), Right(cap8));
      EXPECT_EQ(cap17.Top(), cap8.Top());
      EXPECT_EQ(w.lblField(17).Top(), w.lblField(8).Top());
    } else if (c.besideField == 0) {
      EXPECT_EQ(Right(cap17), Right(cap8) - 15);
      EXPECT_EQ(cap17.Top(), cap8.Top() + 480);
      EXPECT_EQ(w.lblField(17).Top(), cap17.Top() + 195);
    } else {
      EXPECT_EQ(Right(cap17), w.lblFieldCaption(c.besideField).Left() - 15);
      EXPECT_EQ(cap17.Top(), cap8.Top());
    }
    EXPECT_EQ(w.lblField(17).Left(), cap17.Left());
    // The grid starts under the flexible field.
    EXPECT_EQ(w.GrdCol.Top(), Nearest(Bottom(w.lblField(17))) + 30 + 3 * py) << c.line4.size();
  }
}

TEST_F(LayoutTest, TheGridStartsUnderWhatTheHeadShows) {
  struct Case {
    std::vector<int> shown;
    int under;  // the field whose bottom decides; -1: the caption
  };
  for (const Case& c : {Case{{0}, 8}, Case{{10}, 8}, Case{{4, 5}, 5}, Case{{2, 3}, 3}, Case{{}, -1}}) {
    TestBillWindow& w = Shown();
    for (int i : c.shown) w.Controller()->HeadField(i).blnVisible = true;
    Resize(w, 11000, 6600);
    const double expected = c.under < 0 ? Nearest(Bottom(w.lblCaption)) + 120 : Nearest(Bottom(w.lblField(c.under))) + 30;
    EXPECT_EQ(w.GrdCol.Top(), expected + 3 * py) << c.under;
  }
}

TEST_F(LayoutTest, PartnerBoxesShareTheLeftOfLineTwoAndTheTitlesFollowTheWindowKind) {
  for (bool sale : {true, false}) {
    TestBillWindow& w = Shown(sale ? brennick::SaleOrderPolicy() : brennick::PurchaseOrderPolicy());
    Show(w, {0, 1});
    Resize(w, 13000, 7000);
    // The partner boxes share what remains after 1215 twips, 34 pixels and the minimum widths of
    // fields 4 and 5. Each box gets half of that, rounded.
    const double A = Nearest(w.ScaleWidth() - 1215 - 34 * px - Use(w, 4) - Use(w, 5));
    const double half = Nearest(A / 2);
    const ui::Label &f0 = w.lblField(0), &f1 = w.lblField(1);
    EXPECT_EQ(f0.Left(), 8 * px);
    EXPECT_EQ(f0.Width(), half);
    EXPECT_EQ(f0.Height(), 480);
    // Box 1 starts two pixels right of box 0.
    EXPECT_EQ(w.lblFieldCaption(1).Left(), Nearest(f0.Left() + half + 2 * px));
    EXPECT_EQ(f1.Left(), w.lblFieldCaption(1).Left());
    const ui::Label &t0 = w.lblTitle(0), &t1 = w.lblTitle(1);
    // Titles overlap the bottom of their box by one pixel and each other by one pixel, and the
    // pair ends at the box's right edge.
    EXPECT_EQ(t0.Top(), Bottom(f0) - py);
    EXPECT_EQ(t0.Height(), 270);
    EXPECT_EQ(t1.Left(), Right(t0) - px);
    EXPECT_EQ(Right(t1), Right(f0));
    EXPECT_TRUE(t0.Visible() && t1.Visible());
    if (sale) {
      // On a sale order, box 1 is 23 pixels narrower and tall enough to reach the bottom of the
      // title row, and titles 2 and 3 are hidden. On a purchase order, box 1 keeps the full half
      // and gets its own titles under it.
      EXPECT_EQ(f1.Width(), half - 23 * px);
      EXPECT_EQ(f1.Height(), f0.Height() + t0.Height() - py);
      EXPECT_FALSE(w.lblTitle(2).Visible());
      EXPECT_FALSE(w.lblTitle(3).Visible());
    } else {
      EXPECT_EQ(f1.Width(), half);
      EXPECT_EQ(w.lblTitle(2).Top(), Bottom(f1) - py);
      EXPECT_EQ(Right(w.lblTitle(3)), Right(f1));
      EXPECT_TRUE(w.lblTitle(2).Visible() && w.lblTitle(3).Visible());
    }
  }
}

TEST_F(LayoutTest, HiddenPartnerFieldsParkTheirTitles) {
  TestBillWindow& w = Shown(brennick::PurchaseOrderPolicy());
  Resize(w, 12000, 7000);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(w.lblTitle(i).Visible()) << i;
    // With no partner field shown, all four titles are hidden and moved to -32000.
    EXPECT_EQ(w.lblTitle(i).Left(), -32000) << i;
  }
}

// Only columns 1 and 2 shown, with the widths given.
void TwoColumns(TestBillWindow& w, long width1, long width2) {
  clsOrder& order = *w.Controller();
  // Every column is hidden first, so only columns 1 and 2 count in the width sums.
  for (int c = 0; c < order.GridColumnCount(); ++c) order.GridColumn(c).blnVisible = false;
  order.GridColumn(1).blnVisible = true;
  order.GridColumn(1).lngWidth = width1;
  order.GridColumn(2).blnVisible = true;
  order.GridColumn(2).lngWidth = width2;
  // A Number column is the one the tests expect right-aligned, in the grid and in its total.
  order.GridColumn(2).lngKind = brennick::FieldKind::Number;
  order.ApplyColumnFormats();
}

TEST_F(LayoutTest, NarrowColumnsGrowInProportionToFillTheGrid) {
  TestBillWindow& w = Shown();
  TwoColumns(w, 1000, 2000);
  Resize(w, 12000, 7000);
  const ui::FlexGrid& grid = w.GrdCol;
  // The 3000 twips of columns are narrower than the grid, so each is scaled by grid width / 3000.
  // For example, an 11000-twip grid gives 3667 and 7333.
  EXPECT_EQ(grid.ColWidth(1), Nearest(grid.Width() * 1000 / 3000));
  EXPECT_EQ(grid.ColWidth(2), Nearest(grid.Width() * 2000 / 3000));
  EXPECT_EQ(grid.ColWidth(3), 0);
  EXPECT_EQ(grid.ColAlignment(2), 7);
  // Totals labels: 20 in from the column, 40 narrower; the filler hidden once the columns fill it.
  EXPECT_EQ(w.lblTotal(2).Left(), grid.Left() + grid.ColPos(2) + 20);
  EXPECT_EQ(w.lblTotal(2).Width(), grid.ColWidth(2) - 40);
  // A total label is one row height less 5 tall. Label 82 is the filler, hidden here because the
  // columns reach the grid's edge.
  EXPECT_EQ(w.lblTotal(2).Height(), grid.RowHeight(0) - 5);
  EXPECT_EQ(w.lblTotal(2).Alignment(), ui::vbRightJustify);
  EXPECT_EQ(w.lblTotal(1).Alignment(), ui::vbCenter);
  EXPECT_FALSE(w.lblTotal(3).Visible());
  EXPECT_FALSE(w.lblTotal(82).Visible());
}

TEST_F(LayoutTest, AColumnPastTheRightEdgeEndsItsTotalShortOfTheEdgeAndColumnsAreNotNarrowed) {
  TestBillWindow& w = Shown();
  TwoColumns(w, 3000, 20000);
  Resize(w, 12000, 7000);
  const ui::FlexGrid& grid = w.GrdCol;
  // The 23000 twips of columns are wider than the grid, so neither column is narrowed.
  EXPECT_EQ(grid.ColWidth(2), 20000);
  // The total is clipped to the grid width past the column's start, less one pixel and 40, and
  // never below zero. It ends 20 short of that usable edge.
  EXPECT_EQ(w.lblTotal(2).Width(), std::max(grid.Width() - grid.ColPos(2) - px - 40, 0.0));
  EXPECT_EQ(Right(w.lblTotal(2)), grid.Left() + grid.Width() - px - 20);
}

TEST_F(LayoutTest, TheFillerClosesTheBandRightOfTheLastColumn) {
  TestBillWindow& w = Shown();
  Resize(w, 12000, 7000);
  // The first resize only measures the grid, so the columns can be sized just under it.
  const double gridWidth = w.GrdCol.Width();
  // Just short of the grid's width: too wide to be stretched, so the last column ends inside.
  TwoColumns(w, static_cast<long>(gridWidth) - 2000, 1990);
  // Changing the height by one twip runs the layout again while keeping the grid width, which the
  // ASSERT checks.
  Resize(w, 12000, 7001);
  const ui::FlexGrid& grid = w.GrdCol;
  ASSERT_EQ(grid.Width(), gridWidth);
  const ui::Label& filler = w.lblTotal(82);
  EXPECT_TRUE(filler.Visible());
  // The filler starts 20 twips past where the columns end (gridWidth - 10), and its width is zero.
  EXPECT_EQ(filler.Left(), grid.Left() + (gridWidth - 10) + 20);
  EXPECT_EQ(filler.Width(), 0);
}

// Places the floating input on row 1, column 2 of a 4-row grid whose visible columns are 3000 and
// 2000 twips wide. Both the controller's lngOldRow and lngOldCol and the grid's Row and Col point
// at that cell.
class InputOnCellTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    w = &Shown();
    TwoColumns(*w, 3000, 2000);
    w->GrdCol.Rows(4);
    order = w->Controller();
    input = &w->txtInput();
    order->CurrentInput(input);
    order->bytRegion = brennick::InputRegion::GridCell;
    order->lngOldRow = 1;
    order->lngOldCol = 2;
    order->blnCtrlBinding = false;
    w->GrdCol.Row(1);
    w->GrdCol.Col(2);
  }
  TestBillWindow* w = nullptr;
  clsOrder* order = nullptr;
  host::HostControl* input = nullptr;
};

TEST_F(InputOnCellTest, ResizeLaysTheInputOverItsCellClippedToTheUsableWidth) {
  // Only lngOldCol changes here, so placing the input on column 1 shows that the resize follows
  // the controller's column.
  order->lngOldCol = 1;
  Resize(*w, 12500, 7200);
  const ui::FlexGrid& grid = w->GrdCol;
  EXPECT_EQ(input->Left(), grid.Left() + grid.ColPos(1));
  EXPECT_EQ(input->Top(), grid.Top() + grid.RowPos(1));
  // The input is 20 twips narrower than its column and 10 twips shorter than row 0.
  EXPECT_EQ(input->Width(), grid.ColWidth(1) - 20);
  EXPECT_EQ(input->Height(), grid.RowHeight(0) - 10);
  EXPECT_TRUE(input->Visible());
  // The stretched last column reaches the grid's edge: the input ends 20 short of the usable width
  // (the grid less one pixel, no vertical scroll bar with three lines).
  order->lngOldCol = 2;
  // A different width than before makes the resize lay out again.
  Resize(*w, 12600, 7200);
  EXPECT_EQ(input->Left(), grid.Left() + grid.ColPos(2));
  EXPECT_EQ(input->Width(), grid.Width() - px - grid.ColPos(2) - 20);
}

TEST_F(InputOnCellTest, ARowOutOfViewLeavesTheInputParked) {
  w->GrdCol.Rows(200);
  // Row 190 of 200 is out of view, so the input is parked at -5000, -1000 with a width of 500.
  order->lngOldRow = 190;
  Resize(*w, 12500, 7200);
  EXPECT_EQ(input->Left(), -5000);
  EXPECT_EQ(input->Top(), -1000);
  EXPECT_EQ(input->Width(), 500);
}

TEST_F(InputOnCellTest, ResizeScrollsTheCurrentColumnIntoView) {
  // The 13000 twips of columns are wider than the grid, so column 2 must be scrolled to. The
  // resize makes it the first shown column and puts the input at the grid's left.
  TwoColumns(*w, 9000, 4000);
  w->GrdCol.Col(2);
  Resize(*w, 12500, 7200);
  const ui::FlexGrid& grid = w->GrdCol;
  ASSERT_GT(9000 + 4000, grid.Width());
  EXPECT_EQ(grid.LeftCol(), 2);
  EXPECT_EQ(input->Left(), grid.Left());
}

TEST_F(LayoutTest, AnInputOnAHeadFieldFollowsItsField) {
  TestBillWindow& w = Shown();
  Show(w, {2, 3});
  clsOrder& order = *w.Controller();
  host::HostControl& input = w.txtInput();
  order.CurrentInput(&input);
  order.bytRegion = brennick::InputRegion::HeadField;
  // The input belongs to head field 3 and, after the resize, sits one pixel inside the field's
  // left and top edges and two pixels narrower than the field.
  order.bytIndex = 3;
  Resize(w, 13000, 7000);
  const ui::Label& field = w.lblField(3);
  EXPECT_EQ(input.Left(), field.Left() + px);
  EXPECT_EQ(input.Top(), field.Top() + py);
  EXPECT_EQ(input.Width(), field.Width() - 2 * px);
}

}  // namespace
}  // namespace controller_test
