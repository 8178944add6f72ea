// Row copy and paste, the columns the user may enter, columns resized with the mouse, and the
// window's smallest size.
#include "controller/bill_grid.h"
#include "fixture.h"
#include "platform/ui/input.h"

namespace sheet_paint_test {
namespace {

namespace G = brennick::BillGrid;

// A sale bill of two lines: line 1 taken from a source document, line 2 a stored line already in use.
class RowCopyTest : public ShownBillTest {
 protected:
  void SetUp() override {
    ShownBillTest::SetUp();
    w->GrdCol.Rows(3);
    auto& o = order();
    o.WriteGrd("1", 1, G::colItemID, true);
    o.WriteGrd("办公椅", 1, G::colItem, true);
    o.WriteGrd("5", 1, G::colQuantity, true);
    o.WriteGrd("300", 1, G::colPrice, true);
    o.WriteGrd("SO-9", 1, G::colSourceBillNo, true);
    o.WriteGrd("41", 1, G::colSourceDetailID, true);
    o.WriteGrd("12", 1, G::colBomID, true);
    o.WriteGrd("3", 1, G::colStoredQuantity, true);
    o.WriteGrd("900", 2, G::colDetailID, true);
    o.WriteGrd("2", 2, G::colItemID, true);
    o.WriteGrd("4", 2, G::colDoneQuantity, true);
    o.WriteGrd("-1", 2, G::colClosed, true);
    o.WriteGrd("6", 2, G::colStoredQuantity, true);
    o.WriteGrd("2", 2, G::colStoredItemID, true);
    o.blnIsChanged = false;
    o.mblnEdit(true);  // a bill the operator may change
  }
  std::string Cell(long row, long col) { return order().strGrdCell(row, col, true); }
};

TEST_F(RowCopyTest, PastedRowTakesTheLineButNoLinksAndNoStoredState) {
  w->GrdCol.Row(1);
  order().CopyARow();
  EXPECT_TRUE(order().blnPasteRec);
  EXPECT_EQ(order().RowCopy()[G::colSourceDetailID], "41");
  w->GrdCol.Row(2);
  order().PasteARow();
  EXPECT_EQ(Cell(2, G::colItemID), "1");
  EXPECT_EQ(Cell(2, G::colItem), "办公椅");
  EXPECT_EQ(Cell(2, G::colQuantity), "5");
  EXPECT_EQ(Cell(2, G::colPrice), Cell(1, G::colPrice));
  for (long c : {G::colSourceBillNo, G::colSourceDetailID, G::colBomID}) EXPECT_EQ(Cell(2, c), "") << c;
  // The target line keeps its ID, its use by stock documents and what is stored under its ID.
  EXPECT_EQ(Cell(2, G::colDetailID), "900");
  EXPECT_EQ(Cell(2, G::colDoneQuantity), "4");
  EXPECT_EQ(Cell(2, G::colClosed), "-1");
  EXPECT_EQ(Cell(2, G::colStoredQuantity), "6");
  EXPECT_EQ(Cell(2, G::colStoredItemID), "2");
  EXPECT_TRUE(order().blnIsChanged);
  EXPECT_EQ(order().colDiscountRows(), host::DiscountRows{2});
  ASSERT_GE(order().ItemInfo().size(), 3u);
  EXPECT_EQ(order().ItemInfo()[2].lngItemID, 1);
}

TEST_F(RowCopyTest, PastingOntoTheSameRowDropsOnlyItsLinks) {
  w->GrdCol.Row(1);
  order().CopyARow();
  order().PasteARow();
  EXPECT_EQ(Cell(1, G::colQuantity), "5");
  EXPECT_EQ(Cell(1, G::colSourceDetailID), "");
  EXPECT_EQ(Cell(1, G::colStoredQuantity), "3");
  EXPECT_TRUE(order().blnIsChanged);
}

TEST_F(RowCopyTest, NothingIsPastedOnAnApprovedBillTheHeaderOrBeforeACopy) {
  w->GrdCol.Row(2);
  order().PasteARow();  // nothing copied yet: the line stays whole
  EXPECT_EQ(Cell(2, G::colItemID), "2");
  w->GrdCol.Row(1);
  order().CopyARow();
  w->lblMemo(5).Tag("2");
  w->GrdCol.Row(2);
  order().PasteARow();
  EXPECT_EQ(Cell(2, G::colItemID), "2");
  EXPECT_FALSE(order().blnIsChanged);
}

// ---- Usable columns ---------------------------------------------------------------------------------

bool Enterable(brennick::clsOrder& o, ui::FlexGrid& g, long c) {
  const auto& d = o.GridColumn(static_cast<int>(c));
  return c != G::colClosed && d.blnVisible && !d.blnReadOnly && g.ColWidth(c) != 0;
}

TEST_F(RowCopyTest, NextColumnSkipsTheAuxiliaryUnitOfAnItemWithoutOne) {
  ui::FlexGrid& g = w->GrdCol;
  order().setAllItemproperty();
  struct Case {
    long row;
    bool auxAllowed;
  };
  for (const Case& c : {Case{1, true}, Case{2, false}}) {
    g.Row(c.row);
    g.Col(G::colQuantity);
    const host::Long next = order().NextUsableCol();
    if (!c.auxAllowed) {
      EXPECT_TRUE(next < G::colGroupFactor || next > G::colAuxQuantity) << next;
    } else if (Enterable(order(), g, G::colGroupFactor)) {
      EXPECT_EQ(next, G::colGroupFactor);
    }
    if (next > 0) {
      EXPECT_TRUE(Enterable(order(), g, next));
    }
  }
}

TEST_F(RowCopyTest, EndsOfTheRow) {
  ui::FlexGrid& g = w->GrdCol;
  g.Row(1);
  g.Col(g.Cols() - 1);
  EXPECT_EQ(order().NextUsableCol(), -1);
  g.Col(1);
  EXPECT_EQ(order().PrevUsableCol(), 1);
}

// ---- Column resize with the mouse ---------------------------------------------------------------------

class ResizeTest : public ShownBillTest {
 protected:
  // A press in the header row near the column's right edge, the width the user dragged to, release.
  void Drag(long col, long width) {
    ui::FlexGrid& g = w->GrdCol;
    const double x = g.ColPos(col) + g.ColWidth(col) - 30, y = g.RowHeight(0) / 2;
    ui::input::mouseDown(g, x, y);
    g.ColWidth(col, width);
    ui::input::mouseUp(g, x, y);
  }
  long FirstShownColumn() {
    for (long c = 2; c < w->GrdCol.Cols(); ++c)
      if (w->GrdCol.ColIsVisible(c) && order().GridColumn(static_cast<int>(c)).blnVisible) return c;
    return -1;
  }
};

TEST_F(ResizeTest, NarrowVisibleColumnGetsTheSmallestWidth) {
  const long col = FirstShownColumn();
  ASSERT_GT(col, 0);
  Drag(col, 200);
  EXPECT_EQ(w->GrdCol.ColWidth(col), 490);
  EXPECT_TRUE(order().blnRefresh);
  Drag(col, 900);
  EXPECT_EQ(w->GrdCol.ColWidth(col), 900);
}

TEST_F(ResizeTest, HiddenColumnsGoBackToNothingExceptColumnNine) {
  const long shown = FirstShownColumn();
  ASSERT_GT(shown, 0);
  order().GridColumn(G::colBom).blnVisible = false;
  order().GridColumn(G::colPartnerOrderNo).blnVisible = false;
  w->GrdCol.ColWidth(G::colBom, 600);
  w->GrdCol.ColWidth(G::colPartnerOrderNo, 600);
  Drag(shown, 1000);
  EXPECT_EQ(w->GrdCol.ColWidth(G::colPartnerOrderNo), 0);
  EXPECT_EQ(w->GrdCol.ColWidth(G::colBom), 600);
  EXPECT_EQ(w->GrdCol.ColWidth(0), 0);
}

TEST_F(ResizeTest, ResizeRepaintsTheTotalsBand) {
  const long col = FirstShownColumn();
  gdi::ClearAllRecords();
  Drag(col, 1200);
  // The band under the grid is painted again, with the totals row's rules at the new edges.
  EXPECT_NE(gdi::RecordText(w->hWnd()).find("paint("), std::string::npos);
  EXPECT_EQ(gdi::LeakCount(), 0);
}

// ---- Window size ------------------------------------------------------------------------------------

TEST_F(ShownBillTest, WindowKeepsItsSmallestAndLargestTrackingSize) {
  // 8985 x 5600 twips make 599 x 373 whole pixels (the sheet's own arrangement may round the height
  // up to the full 5600); the largest is 1800 x 1600 pixels.
  ui::input::resize(*w, 3000, 2000);
  EXPECT_EQ(w->Width(), 599 * 15);
  EXPECT_GE(w->Height(), 373 * 15);
  EXPECT_LE(w->Height(), 5600);
  ui::input::resize(*w, 12000, 9000);
  EXPECT_EQ(w->Width(), 12000);
  EXPECT_EQ(w->Height(), 9000);
  ui::MINMAXINFO mmi{};
  ui::SendMessage(w->hWnd(), ui::WM_GETMINMAXINFO, 0, reinterpret_cast<ui::LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize, (gdi::POINT{599, 373}));
  EXPECT_EQ(mmi.ptMaxTrackSize, (gdi::POINT{1800, 1600}));
}

}  // namespace
}  // namespace sheet_paint_test

namespace sheet_paint_test {
namespace {

TEST_F(RowCopyTest, GoingToACellScrollsItsColumnIntoView) {
  ui::FlexGrid& g = w->GrdCol;
  long last = -1;
  for (long c = 1; c < g.Cols(); ++c)
    if (order().GridColumn(static_cast<int>(c)).blnVisible && g.ColWidth(c) > 0) last = c;
  ASSERT_GT(last, 0);
  // Narrow the grid so that the last shown column lies beyond its right edge.
  g.Width(3000);
  ASSERT_FALSE(g.ColIsVisible(last) && g.ColPos(last) + g.ColWidth(last) <= g.Width());
  order().GotoGrdCell(2, last);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), last);
  EXPECT_TRUE(g.ColIsVisible(last));
  EXPECT_LE(g.ColPos(last) + g.ColWidth(last), g.Width());
  EXPECT_TRUE(order().blnRefresh);
}

}  // namespace
}  // namespace sheet_paint_test
