// What the controller draws over the bill window and its grid, and when it holds painting back.
#include <cmath>

#include "controller/bill_grid.h"
#include "fixture.h"
#include "refhost/reference_host.h"

namespace sheet_paint_test {
namespace {

// The colours matched in the records: sheet shadow, read-only fill, current-row rule and void
// stamp.
constexpr gdi::COLORREF kShadow = gdi::RGB(128, 128, 128);
constexpr gdi::COLORREF kReadOnlyGrey = gdi::RGB(192, 192, 192);
constexpr gdi::COLORREF kCurrentRow = gdi::RGB(0, 0, 255);
constexpr gdi::COLORREF kStampRed = gdi::RGB(255, 0, 0);

// Twips to whole pixels, rounded to the nearest: 45 gives 3, 22 gives 1 and 23 gives 2.
int Pixels(double twips) { return static_cast<int>(std::lround(twips / 15)); }

// A bill of two lines whose first shown column is read-only.
class GridPaintTest : public ShownBillTest {
 protected:
  void SetUp() override {
    ShownBillTest::SetUp();
    // Three rows: the header and two lines.
    w->GrdCol.Rows(3);
    // The loop stops at the first column, from 1, that is shown and has width; that column is made
    // read-only.
    for (long c = 1; c < w->GrdCol.Cols() && !col; ++c)
      if (w->GrdCol.ColIsVisible(c) && w->GrdCol.ColWidth(c) > 0) col = c;
    ASSERT_GT(col, 0);
    order().GridColumn(static_cast<int>(col)).blnReadOnly = true;
  }
  long col = 0;
  // The fills of the read-only grey in the grid, by their left edge.
  std::vector<gdi::Shape> GreyAt(long col) {
    std::vector<gdi::Shape> out;
    for (const gdi::Shape& s : ShapesOf(w->GrdCol.hWnd(), gdi::Shape::Kind::Fill, kReadOnlyGrey))
      if (s.box.left == Pixels(w->GrdCol.ColPos(col))) out.push_back(s);
    return out;
  }
  bool StampDrawn() { return !ShapesOf(w->GrdCol.hWnd(), gdi::Shape::Kind::Rectangle, kStampRed).empty(); }
};

TEST_F(ShownBillTest, NormalBillHasItsShadowFramesAndRules) {
  Repaint();
  const ui::HWND form = w->hWnd();
  const auto shadows = ShapesOf(form, gdi::Shape::Kind::Fill, kShadow);
  ASSERT_EQ(shadows.size(), 2u);
  const double backRight = w->LblBack.Left() + w->LblBack.Width();
  EXPECT_EQ(shadows[0].box.left, Pixels(backRight));
  // The lower shadow ends 45 twips (3 pixels) under the sheet's bottom.
  EXPECT_EQ(shadows[1].box.bottom, Pixels(w->LblBack.Top() + w->LblBack.Height() + 45));
  // Two frames around grid and totals, one around the memo text: outlines only.
  int frames = 0;
  // Each Frame adds true, or 1, to the count.
  for (const gdi::Shape& s : gdi::Shapes(form)) frames += s.kind == gdi::Shape::Kind::Frame;
  EXPECT_EQ(frames, 3);
  // The grid's horizontal rules: one per header-row height, at most 40.
  const ui::HWND grid = w->GrdCol.hWnd();
  int horizontal = 0;
  // A horizontal rule is a zero-height line starting at x = 0.
  for (const gdi::Shape& s : gdi::Shapes(grid))
    horizontal += s.kind == gdi::Shape::Kind::Line && s.box.top == s.box.bottom && s.box.left == 0;
  // A grid 4500 twips tall with 300-twip rows gives 15 rules; taller grids stop at 40.
  const int expected = std::min(40, static_cast<int>(w->GrdCol.Height() / w->GrdCol.RowHeight(0)));
  EXPECT_EQ(horizontal, expected);
  EXPECT_FALSE(ShapesOf(grid, gdi::Shape::Kind::Rectangle, kStampRed).size());
  // Every GDI object created during the paint was released.
  EXPECT_EQ(gdi::LeakCount(), 0) << ::testing::PrintToString(gdi::Leaks());
  EXPECT_TRUE(gdi::Faults().empty()) << ::testing::PrintToString(gdi::Faults());
}

TEST_F(GridPaintTest, CurrentRowIsRuledBlue) {
  w->GrdCol.Row(2);
  Repaint();
  const auto blue = ShapesOf(w->GrdCol.hWnd(), gdi::Shape::Kind::Line, kCurrentRow);
  ASSERT_EQ(blue.size(), 2u);
  // With H = 20, the rules fall at 39 and 59 pixels.
  const int H = Pixels(w->GrdCol.RowHeight(0));
  // The lines above and below row 2 (the second and third rule).
  EXPECT_EQ(blue[0].box.top, 2 * H - 1);
  EXPECT_EQ(blue[1].box.top, 3 * H - 1);
}

TEST_F(GridPaintTest, ReadOnlyColumnIsGreyUnderTheLastLineOnly) {
  Repaint();
  const auto grey = GreyAt(col);
  ASSERT_EQ(grey.size(), 1u);
  const double H = w->GrdCol.RowHeight(0);
  // Grey starts right under the last line, row 2, and never reaches beyond the grid's bottom or 30
  // row heights.
  EXPECT_EQ(grey[0].box.top, Pixels(w->GrdCol.RowPos(2) + H));
  EXPECT_LE(grey[0].box.bottom, Pixels(w->GrdCol.Height()));
  EXPECT_LE(grey[0].box.bottom - grey[0].box.top, Pixels(30 * H));
  // An editable column gets no grey.
  order().GridColumn(static_cast<int>(col)).blnReadOnly = false;
  Repaint();
  EXPECT_TRUE(GreyAt(col).empty());
  EXPECT_EQ(gdi::LeakCount(), 0);
}

TEST_F(GridPaintTest, NoGreyWhenTheLastLineIsScrolledAway) {
  // With 60 rows the last line lies below the shown area, so no grey is drawn.
  w->GrdCol.Rows(60);
  Repaint();
  EXPECT_TRUE(GreyAt(col).empty());
}

TEST_F(GridPaintTest, VoidBillGetsTheStampAfterEveryGridPaint) {
  order().blnChangeEvent = false;
  w->chkPrint(1).Value(1);
  Repaint();
  EXPECT_TRUE(StampDrawn());
  const auto stamps = ShapesOf(w->GrdCol.hWnd(), gdi::Shape::Kind::Rectangle, kStampRed);
  // The stamp starts at the caption's right edge and one row height down, both in pixels.
  EXPECT_EQ(stamps[0].box.left, Pixels(w->lblCaption.Left() + w->lblCaption.Width()));
  EXPECT_EQ(stamps[0].box.top, Pixels(w->GrdCol.RowHeight(0)));
  w->chkPrint(1).Value(0);
  Repaint();
  EXPECT_FALSE(StampDrawn());
  EXPECT_EQ(gdi::LeakCount(), 0);
}

TEST_F(ShownBillTest, PaintIsHeldBackWhilePaintingIsOffAndDoneWhenItComesBack) {
  order().blnRefresh = false;
  Repaint();
  // With painting off, the paint leaves no records.
  EXPECT_EQ(gdi::RecordText(w->hWnd()), "");
  EXPECT_EQ(gdi::RecordText(w->GrdCol.hWnd()), "");
  gdi::RECT pending{};
  // The update region is still pending, so turning painting back on and pumping messages produces
  // the paint.
  EXPECT_TRUE(ui::GetUpdateRect(w->hWnd(), &pending, false));
  order().blnRefresh = true;
  ui::DoEvents();
  EXPECT_NE(gdi::RecordText(w->hWnd()).find("paint("), std::string::npos);
  EXPECT_EQ(ShapesOf(w->hWnd(), gdi::Shape::Kind::Fill, kShadow).size(), 2u);
  EXPECT_NE(gdi::RecordText(w->GrdCol.hWnd()).find("paint("), std::string::npos);
  EXPECT_FALSE(gdi::Shapes(w->GrdCol.hWnd()).empty());
  EXPECT_TRUE(order().blnRefresh);
}

TEST_F(ShownBillTest, DropButtonsOnlyForDateAndListFields) {
  using brennick::FieldKind::Date;
  using brennick::FieldKind::List;
  Repaint();
  // Each drop button is a face fill in the button colour on the window.
  const auto faces = ShapesOf(w->hWnd(), gdi::Shape::Kind::Fill, gdi::GetSysColor(gdi::COLOR_BTNFACE));
  int expected = 0;
  // Head fields are counted from index 1, and only the shown Date and List ones; shown head labels
  // 1, 3 and 5 add one each.
  for (int i = 1; i < order().HeadFieldCount(); ++i) {
    const auto& d = order().HeadField(i);
    if (d.blnVisible && w->lblField(i).Visible() && (d.lngKind == Date || d.lngKind == List)) ++expected;
  }
  for (int i : {1, 3, 5}) expected += w->lblHead(i).Visible();
  EXPECT_EQ(static_cast<int>(faces.size()), expected);
}

}  // namespace
}  // namespace sheet_paint_test
