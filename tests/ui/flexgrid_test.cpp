// The flex grid: geometry under scrolling, the cell events, sorting, rows, and the user's part.
#include "platform/ui/flexgrid.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

class GridForm : public ui::Form {
 public:
  // The form is borderless, so the grid is placed in the full 9000 by 6000 area. The grid is 3000
  // by 1500 and holds 6 columns of 1000 (6000) and 10 rows of 300 (3000), so neither direction
  // fits. Each cell holds "row:col", so any test can see where a cell's text moved to.
  GridForm() : ui::Form("frmGrid") {
    BorderStyle(0);
    Move(0, 0, 9000, 6000);
    grid.Move(100, 100, 3000, 1500);
    grid.Rows(10);
    grid.Cols(6);
    // Index -1 sets every row and every column here. The position checks below depend on it, since
    // they assume all rows are 300 high and all columns 1000 wide.
    grid.RowHeight(-1, 300);
    grid.ColWidth(-1, 1000);
    for (long r = 0; r < 10; ++r)
      for (long c = 0; c < 6; ++c) grid.TextMatrix(r, c, std::to_string(r) + ":" + std::to_string(c));
  }
  // This default member initialiser runs before the constructor body, so the grid already exists
  // when the body sizes and fills it.
  ui::FlexGrid grid{this, "GrdCol"};
};

// f is declared before g, so the reference g binds to the grid of a form that has already been
// constructed.
class FlexGridTest : public UiTest {
 protected:
  GridForm f;
  ui::FlexGrid& g = f.grid;
};

// Each scroll bar takes 240 from its side: 3000 - 240 = 2760 wide and 1500 - 240 = 1260 high.
TEST_F(FlexGridTest, ScrollBarsShowWhenTheCellsDoNotFitAndNarrowTheVisibleArea) {
  EXPECT_TRUE(g.VScrollBarShown());
  EXPECT_TRUE(g.HScrollBarShown());
  EXPECT_EQ(g.VisibleWidth(), 3000 - 240);
  EXPECT_EQ(g.VisibleHeight(), 1500 - 240);
  g.ScrollBars(ui::flexScrollBarNone);
  EXPECT_EQ(g.VisibleWidth(), 3000);
  g.ScrollBars(ui::flexScrollBarBoth);
  // After this, 3 rows of 300 (900) fit in 1500 and 2 columns of 1000 (2000) fit in 3000, so
  // neither bar is shown even though both are allowed.
  g.Rows(3);
  g.Cols(2);
  EXPECT_FALSE(g.VScrollBarShown());
  EXPECT_FALSE(g.HScrollBarShown());
}

// Each probe sets TopRow/LeftCol, then checks one row and one column. Positions are the fixed size
// plus the distance from the first scrolled-in index. For example, top 1 gives row 4 at 300 +
// 3*300 = 1200, which is under the 1260 visible height and so counts as visible. Top 3 gives row 1
// at 300 - 2*300 = -300.
TEST_F(FlexGridTest, PositionsAndVisibilityFollowTopRowAndLeftCol) {
  struct Probe {
    long top, left;
    long row;
    long rowPos;
    bool rowVisible;
    long col;
    long colPos;
    bool colVisible;
  };
  // Visible area 2760 x 1260; fixed row and column 300 high and 1000 wide.
  for (Probe p : {Probe{1, 1, 4, 1200, true, 2, 2000, true},  // row 4 cut by the bottom still counts
                  Probe{1, 1, 5, 1500, false, 3, 3000, false},
                  Probe{3, 3, 1, -300, false, 1, -1000, false},  // scrolled out: negative positions
                  Probe{3, 3, 3, 300, true, 3, 1000, true}, Probe{3, 3, 6, 1200, true, 4, 2000, true},
                  Probe{9, 5, 0, 0, true, 0, 0, true}}) {  // fixed row and column stay
    g.TopRow(p.top);
    g.LeftCol(p.left);
    SCOPED_TRACE("top " + std::to_string(p.top) + " left " + std::to_string(p.left));
    EXPECT_EQ(g.RowPos(p.row), p.rowPos);
    EXPECT_EQ(g.RowIsVisible(p.row), p.rowVisible);
    EXPECT_EQ(g.ColPos(p.col), p.colPos);
    EXPECT_EQ(g.ColIsVisible(p.col), p.colVisible);
  }
  // A zero width hides the column whatever the scroll position is.
  g.ColWidth(2, 0);
  EXPECT_FALSE(g.ColIsVisible(2));
  // This runs with top 9 and left 5 left over from the last probe. RowAt inverts RowPos. At x 1500
  // the fixed column covers 0 to 1000, and column 5 is drawn from 1000 to 2000.
  EXPECT_EQ(g.RowAt(g.RowPos(9) + 10), 9);
  EXPECT_EQ(g.ColAt(1500), 5);
}

TEST_F(FlexGridTest, ScrollingUntilAColumnFitsEndsAtTheLastColumn) {
  // Column 5 is 5000 wide, which is more than the grid's 3000 width. The fit test in the loop can
  // never pass, so only the LeftCol bound stops the loop.
  g.ColWidth(5, 5000);  // wider than the grid: it never fits
  int scrolls = 0;
  g.Scroll = [&] { ++scrolls; };
  while (g.LeftCol() < g.Cols() - 1 && g.ColPos(5) + g.ColWidth(5) > g.Width()) g.LeftCol(g.LeftCol() + 1);
  // LeftCol goes from 1 to 5 in four steps, and each real change raises Scroll once.
  EXPECT_EQ(g.LeftCol(), 5);
  EXPECT_EQ(scrolls, 4);
  g.LeftCol(5);  // no change, no event
  EXPECT_EQ(scrolls, 4);
  // A TopRow below the fixed rows is raised to row 1. A row past the last one (index 9) throws
  // instead of being clamped.
  g.TopRow(0);  // below the fixed rows: the first scrolling row
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_THROW(g.TopRow(10), ui::Error);
}

// The start cell is 1,1. LeaveCell still sees the old cell, then RowColChange and EnterCell see
// the new one, and SelChange comes last. The second Row(2) changes nothing and logs nothing.
TEST_F(FlexGridTest, SettingTheCurrentCellRaisesLeaveRowColChangeEnterAndSelChange) {
  g.LeaveCell = [&] { log("Leave " + std::to_string(g.Row()) + "," + std::to_string(g.Col())); };
  g.RowColChange = [&] { log("RowColChange " + std::to_string(g.Row()) + "," + std::to_string(g.Col())); };
  g.EnterCell = [&] { log("Enter " + std::to_string(g.Row()) + "," + std::to_string(g.Col())); };
  g.SelChange = [&] { log("SelChange"); };
  g.Row(2);
  g.Row(2);
  g.Col(3);
  EXPECT_EQ(events, (std::vector<std::string>{"Leave 1,1", "RowColChange 2,1", "Enter 2,1", "SelChange", "Leave 2,1",
                                              "RowColChange 2,3", "Enter 2,3", "SelChange"}));
  g.RowSel(5);
  EXPECT_EQ(g.RowSel(), 5);
  g.Row(2);  // same row: no cell events, the selection collapses
  EXPECT_EQ(g.RowSel(), 2);
  // Valid rows are 0 to 9 and valid columns 0 to 5, so both calls are out of range.
  EXPECT_THROW(g.Row(10), ui::Error);
  EXPECT_THROW(g.Col(-1), ui::Error);
}

// Col(0) inside the handler raises RowColChange again, and the guard stops that recursion. The
// checks show that the grid keeps the cell the handler chose and does not restore column 1
// afterwards.
TEST_F(FlexGridTest, AHandlerMovingTheCellInsideRowColChangeIsNotUndone) {
  g.SelectionMode(ui::flexSelectionByRow);
  bool guard = false;
  g.RowColChange = [&] {
    if (guard) return;
    guard = true;
    g.Col(0);
    g.ColSel(g.Cols() - 1);
    guard = false;
  };
  g.Row(4);
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(g.Col(), 0);
  EXPECT_EQ(g.ColSel(), 5);
}

// Each case writes rows 1 to 4 of column 2 and sorts by that column. Equal keys keep their input
// order: for no-case ascending, b comes before B. Generic ascending puts numbers first, in numeric
// order, and then text without case, so x comes before Y. Numeric sorting reads "1,000.5" as
// 1000.5 and puts "x" last in the descending case.
TEST_F(FlexGridTest, SortOrdersTheScrollingRowsByTheCode) {
  struct Case {
    int code;
    std::vector<std::string> cells;
    std::vector<std::string> sorted;
  };
  std::vector<Case> cases{
      {ui::flexSortNumericAscending, {"10", "9", "100", "1,000.5"}, {"9", "10", "100", "1,000.5"}},
      {ui::flexSortNumericDescending, {"10", "9", "100", "x"}, {"100", "10", "9", "x"}},
      {ui::flexSortStringNoCaseAscending, {"b", "A", "c", "B"}, {"A", "b", "B", "c"}},
      {ui::flexSortStringNoCaseDescending, {"b", "A", "c", "a"}, {"c", "b", "A", "a"}},
      {ui::flexSortStringAscending, {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
      {ui::flexSortGenericAscending, {"x", "10", "9", "Y"}, {"9", "10", "x", "Y"}},
  };
  // The grid is cut to the header plus four data rows, so the sort covers exactly the case's
  // cells.
  g.Rows(5);
  for (auto& c : cases) {
    SCOPED_TRACE("sort code " + std::to_string(c.code));
    for (long r = 1; r <= 4; ++r) {
      g.TextMatrix(r, 2, c.cells[static_cast<size_t>(r - 1)]);
      // Each row is tagged with its starting index. After the sort, the tag shows which input cell
      // the row started with.
      g.RowData(r, r);
    }
    // Row and Col pick the key column and collapse the selection to one row. With that single-row
    // selection, Sort still orders every scrolling row.
    g.Row(1);
    g.Col(2);
    g.Sort(c.code);
    for (long r = 1; r <= 4; ++r) EXPECT_EQ(g.TextMatrix(r, 2), c.sorted[static_cast<size_t>(r - 1)]);
    // Row data travels with its row.
    for (long r = 1; r <= 4; ++r) EXPECT_EQ(g.TextMatrix(r, 2), c.cells[static_cast<size_t>(g.RowData(r) - 1)]);
  }
  EXPECT_EQ(g.TextMatrix(0, 2), "0:2");  // the fixed row never moves
}

TEST_F(FlexGridTest, SortWithASelectionTakesOnlyThoseRowsAndCustomAsksCompare) {
  // Column 1 holds 9 down to 1 in rows 1 to 9.
  for (long r = 1; r < 10; ++r) g.TextMatrix(r, 1, std::to_string(10 - r));
  g.Col(1);  // setting Row or Col collapses the selection, so the selection comes last
  g.Row(3);
  g.RowSel(5);
  // Only rows 3 to 5 (7, 6, 5) become 5, 6, 7. Row 2 (8) and row 6 (4) stay where they are.
  g.Sort(ui::flexSortNumericAscending);
  EXPECT_EQ(g.TextMatrix(2, 1), "8");
  EXPECT_EQ(g.TextMatrix(3, 1), "5");
  EXPECT_EQ(g.TextMatrix(5, 1), "7");
  EXPECT_EQ(g.TextMatrix(6, 1), "4");
  // A negative cmp puts row a first, so longer text sorts earlier.
  g.Compare = [&](long a, long b, int& cmp) {  // by length of column 1, longest first
    cmp = static_cast<int>(g.TextMatrix(b, 1).size()) - static_cast<int>(g.TextMatrix(a, 1).size());
  };
  g.TextMatrix(9, 1, "long");
  // Row(1) collapses the selection again, so the custom sort covers all data rows, and "long" (4
  // characters) goes to the top.
  g.Row(1);
  g.Sort(ui::flexSortCustom);
  EXPECT_EQ(g.TextMatrix(1, 1), "long");
}

TEST_F(FlexGridTest, AddItemAndRemoveItemKeepTheGridConsistent) {
  // Tab-separated text fills columns 0 to 2 and leaves the rest empty. Index 1 pushes the old row
  // 1 down to row 2.
  g.AddItem("a\tb\tc", 1);
  EXPECT_EQ(g.Rows(), 11);
  EXPECT_EQ(g.TextMatrix(1, 0), "a");
  EXPECT_EQ(g.TextMatrix(1, 2), "c");
  EXPECT_EQ(g.TextMatrix(1, 3), "");
  EXPECT_EQ(g.TextMatrix(2, 0), "1:0");
  g.AddItem("end");
  EXPECT_EQ(g.TextMatrix(11, 0), "end");
  // The grid now has 12 rows (0 to 11), and index 13 lies past the end.
  EXPECT_THROW(g.AddItem("x", 13), ui::Error);
  g.Row(11);
  // Removing the current last row moves the current row to the new last row, 10.
  g.RemoveItem(11);
  EXPECT_EQ(g.Rows(), 11);
  EXPECT_EQ(g.Row(), 10);
  // Two rows means one fixed row and one data row. That data row cannot be removed.
  g.Rows(2);
  try {
    g.RemoveItem(1);
    FAIL();
  } catch (const ui::Error& e) {
    EXPECT_EQ(e.number(), ui::err::CannotRemoveLastNonFixedRow);
  }
  // A header and no data rows keeps FixedRows at 1 and makes the fixed row 0 current.
  g.Rows(1);  // a header and no data rows
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.Row(), 0);
}

TEST_F(FlexGridTest, CellFormattingGoesToTheCurrentCellOrWithRepeatToTheSelection) {
  g.Row(2);
  g.Col(2);
  // With the default fill style, only the current cell 2,2 gets the colour, so 2,3 stays white.
  g.CellBackColor(ui::RGB(192, 192, 192));
  EXPECT_EQ(g.CellBackColor(), ui::RGB(192, 192, 192));
  EXPECT_EQ(g.EffectiveBackColor(2, 3), ui::RGB(255, 255, 255));
  g.RowSel(3);
  g.ColSel(4);
  // With the selection 2..3 by 2..4 and repeat fill, the colour and the text go to all six cells.
  g.FillStyle(ui::flexFillRepeat);
  g.CellForeColor(ui::RGB(255, 0, 0));
  g.Text("√");
  for (long r = 2; r <= 3; ++r)
    for (long c = 2; c <= 4; ++c) {
      EXPECT_EQ(g.EffectiveForeColor(r, c), ui::RGB(255, 0, 0));
      EXPECT_EQ(g.TextMatrix(r, c), "√");
    }
  g.CellBackColor(0);  // back to the grid's own colour
  EXPECT_EQ(g.EffectiveBackColor(2, 2), ui::RGB(255, 255, 255));
  // Fixed cells report the 192 grey button face, not the grid's white.
  EXPECT_EQ(g.EffectiveBackColor(0, 2), ui::RGB(192, 192, 192));  // fixed cells: button face
}

TEST_F(FlexGridTest, AClickMakesTheCellCurrentAndShiftClickExtends) {
  f.Show();
  // MouseDown already sees the clicked cell as current.
  g.MouseDown = [&](int, int, double, double) {
    log("MouseDown " + std::to_string(g.Row()) + "," + std::to_string(g.Col()));
  };
  g.Click = [&] { log("Click"); };
  ui::input::clickCell(g, 3, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"MouseDown 3,2", "Click"}));
  EXPECT_EQ(g.MouseRow(), 3);
  EXPECT_EQ(g.MouseCol(), 2);
  EXPECT_TRUE(g.HasFocus());
  // Shift extends RowSel/ColSel to the clicked cell and keeps Row/Col where they were.
  ui::input::clickCell(g, 4, 1, ui::LeftButton, ui::ShiftMask);
  EXPECT_EQ(g.Row(), 3);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.RowSel(), 4);
  EXPECT_EQ(g.ColSel(), 1);
  g.SelectionMode(ui::flexSelectionByRow);
  // With selection by row, a click makes column 1 current and selects through the last column, 5.
  ui::input::clickCell(g, 2, 2);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.ColSel(), 5);
  // With TopRow 1, rows 1 to 4 are on view, so row 9 cannot be clicked.
  EXPECT_THROW(ui::input::clickCell(g, 9, 2), ui::Error);  // not visible
}

TEST_F(FlexGridTest, TheUserResizesAColumnByDraggingItsHeaderEdge) {
  f.Show();
  g.AllowUserResizing(1);
  double edge = static_cast<double>(g.ColPos(2) + g.ColWidth(2));
  // y 150 lies inside the 300-high header row, where a column edge can be dragged.
  ui::input::mouseDown(g, edge, 150);
  ui::input::mouseMove(g, edge + 300, 150, ui::LeftButton);
  ui::input::mouseUp(g, edge + 450, 150);
  // The mouse-up position decides the new width: 1000 + 450 = 1450. The move to +300 is not the
  // final size.
  EXPECT_EQ(g.ColWidth(2), 1450);
  EXPECT_EQ(g.Row(), 1);  // a resize selects nothing
  g.AllowUserResizing(0);
  // With resizing turned off, the same drag leaves the width as it was.
  ui::input::mouseDown(g, edge + 450, 150);
  ui::input::mouseUp(g, edge + 900, 150);
  EXPECT_EQ(g.ColWidth(2), 1450);
}

TEST_F(FlexGridTest, ArrowKeysMoveTheCellAndScrollItIntoView) {
  f.Show();
  ASSERT_TRUE(ui::input::setFocus(g));
  int scrolls = 0;
  g.Scroll = [&] { ++scrolls; };
  // Four presses move from row 1 to row 5.
  for (int i = 0; i < 4; ++i) ui::input::press(ui::key::Down);
  EXPECT_EQ(g.Row(), 5);
  EXPECT_EQ(g.TopRow(), 3);  // rows 3 to 5 fit under the header (1260 high, rows of 300)
  EXPECT_EQ(scrolls, 2);     // once for row 4 (cut by the bottom), once for row 5
  ui::input::press(ui::key::End, ui::CtrlMask);
  EXPECT_EQ(g.Row(), 9);
  EXPECT_EQ(g.Col(), 5);
  EXPECT_TRUE(g.RowIsVisible(9));
  EXPECT_TRUE(g.ColIsVisible(5));
  // The scroll input sets TopRow and LeftCol directly.
  ui::input::scroll(g, 1, 1);
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_EQ(g.LeftCol(), 1);
}

TEST_F(FlexGridTest, ARemoteDataControlFillsTheGridsBoundToIt) {
  ui::RemoteData data{&f, "DatGrid"};
  // Binding makes each later result set rebuild the grid: a header row of field names, then one
  // row per record.
  g.DataSource(&data);
  data.Resultset(ui::DataTable{{"ID1", "日期"}, {{"7", "2024-01-02"}, {"8", std::nullopt}}});
  // Two records plus the header give 3 rows, two fields give 2 columns, and the null field shows
  // as empty text.
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.Cols(), 2);
  EXPECT_EQ(g.TextMatrix(0, 1), "日期");
  EXPECT_EQ(g.TextMatrix(1, 0), "7");
  EXPECT_EQ(g.TextMatrix(2, 1), "");
  g.DataSource(nullptr);
  // After unbinding, a new result set leaves the grid's shape unchanged.
  data.Resultset(ui::DataTable{{"x"}, {}});
  EXPECT_EQ(g.Cols(), 2);
}

TEST_F(FlexGridTest, FormatStringSetsHeadersAlignmentsAndRowTitles) {
  // Before ';', '|' splits the column headers, and the prefixes < ^ > give left, centre and right
  // alignment. After ';', the entries are row titles in column 0 from row 1 down, so 乙 lands in
  // row 2.
  g.FormatString("<物资|^数量|>金额;甲|乙");
  EXPECT_EQ(g.TextMatrix(0, 0), "物资");
  EXPECT_EQ(g.ColAlignment(1), ui::flexAlignCenterCenter);
  EXPECT_EQ(g.ColAlignment(2), ui::flexAlignRightCenter);
  EXPECT_EQ(g.TextMatrix(2, 0), "乙");
  // Column 0 is sized as 2 characters of 180 each plus 120.
  EXPECT_EQ(g.ColWidth(0), 2 * 180 + 120);
}

}  // namespace
