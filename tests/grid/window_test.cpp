// The grid window: totals row labels, column drag with the column set following, selection by row,
// and its own header rules.
#include "fixture.h"

#include "platform/ui/messages.h"

namespace grid_test {
namespace {

TEST_F(GridTest, TheTotalsRowHasALabelPerColumnAndHidesZeroWidthColumns) {
  Fill({"", "a", "b", "c", "d"}, {{"", "1", "2", "3", "4"}});
  auto& g = Make();
  g.ShowTotal(true);
  // Form hands the grid its owner and the label array used for the totals row.
  g.Form({form.get(), &form->hlb});
  g.SetupStyle();
  form->grid.ColWidth(2, 0);
  g.TotalRowAdjust();
  auto& hlb = form->hlb;
  // Labels exist for indices 0 through the column count (5 here), and after Cols(3) the highest
  // label is 3.
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(hlb.Exists(i)) << i;
  EXPECT_FALSE(hlb.Exists(6));
  EXPECT_EQ(hlb(0).Caption(), "合计");
  EXPECT_TRUE(hlb(0).Visible());
  EXPECT_TRUE(hlb(1).Visible());
  EXPECT_FALSE(hlb(2).Visible());
  // Each label starts 30 twips inside its column and is 30 twips narrower than it.
  EXPECT_EQ(hlb(3).Left(), form->grid.Left() + form->grid.ColPos(3) + 30);
  EXPECT_EQ(hlb(3).Width(), form->grid.ColWidth(3) - 30);
  // The labels sit one pixel below the grid's bottom edge.
  EXPECT_EQ(hlb(1).Top(), form->grid.Top() + form->grid.Height() + ui::Screen::TwipsPerPixelY());
  // Fewer columns unload the labels beyond them.
  form->grid.Cols(3);
  g.TotalRowAdjust();
  EXPECT_FALSE(hlb.Exists(4));
  EXPECT_TRUE(hlb.Exists(3));
}

class DragTest : public GridTest {
 protected:
  // With list set, list 7100 is stored with width 1234 on its fourth field, so a move can be
  // followed through the ListSet. Without it, the grid has no list.
  brennick::Grid& Movable(bool list = true) {
    Fill({"", "a", "b", "c", "d"}, {{"", "1", "2", "3", "4"}});
    auto& g = Make();
    g.ShowTotal(true);
    g.Form({form.get(), &form->hlb});
    if (list) {
      StoreList(7100, {{"TEXT"}, {"TEXT"}, {"TEXT"}, {"TEXT", 0, 0, 1, 0, 1234}});
      g.ListSet()->ListID(7100);
    }
    g.SetupStyle();
    // Captions t1 to t4 let the tests see which total label follows which column.
    for (int i = 1; i <= 4; ++i) form->hlb(i).Caption("t" + std::to_string(i));
    g.AfterColChange = [this](long& s, long& d) { moves.emplace_back(s, d); };
    return g;
  }
  // Drag presses in the middle of a header, moves 50 twips, moves on to toX and releases there,
  // all on the header row.
  void Drag(long from, double toX) {
    auto& f = form->grid;
    ui::input::mouseDown(f, MidX(from), HeaderY());
    ui::input::mouseMove(f, MidX(from) + 50, HeaderY(), ui::LeftButton);
    ui::input::mouseMove(f, toX, HeaderY(), ui::LeftButton);
    ui::input::mouseUp(f, toX, HeaderY());
  }
  std::vector<std::pair<long, long>> moves;
};

TEST_F(DragTest, DraggingAHeaderMovesTheColumnItsFieldItsTotalAndTheSortedColumn) {
  auto& g = Movable();
  g.ColSort(4, true);
  g.Sort(4, 1);
  auto& f = form->grid;
  Drag(4, f.ColPos(1) + 10);
  // AfterColChange fires once, with the source and destination columns.
  EXPECT_EQ(moves, (std::vector<std::pair<long, long>>{{4, 1}}));
  EXPECT_EQ(f.TextMatrix(0, 1), "d↑");
  EXPECT_EQ(f.TextMatrix(0, 2), "a");
  EXPECT_EQ(g.SortedCol(), 1);
  // The stored width of 1234 moved together with column 4 to index 1.
  EXPECT_EQ(g.ListSet()->ColWidth(1), 1234);
  EXPECT_EQ(form->hlb(1).Caption(), "t4");
  EXPECT_EQ(form->hlb(2).Caption(), "t1");
  EXPECT_TRUE(g.SaveList(true));  // a move marks the widths changed
}

TEST_F(DragTest, MovingAColumnFromLeftOfTheSortedOneToItsRightLowersSortedCol) {
  auto& g = Movable();
  g.ColSort(3, true);
  g.Sort(3, 1);
  auto& f = form->grid;
  Drag(1, f.ColPos(4) + 10);
  EXPECT_EQ(moves, (std::vector<std::pair<long, long>>{{1, 4}}));
  // Moving column 1 past sorted column 3 shifts that column left, so SortedCol drops from 3 to 2.
  EXPECT_EQ(g.SortedCol(), 2);
  EXPECT_EQ(f.TextMatrix(0, 2), "c↑");
}

TEST_F(DragTest, NoDragWithoutAListWithoutExchangeOrWhenRefused) {
  struct Case {
    bool list, exchange, refuse;
  };
  // The three cases cover a grid without a list, a grid with column exchange off, and a grid whose
  // BeforeColChange cancels.
  for (Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
    grid.reset();
    // Each case gets a new form and an empty ListSetting table, so no grid or stored list carries
    // over between cases.
    form = std::make_unique<DialogForm>();
    form->Show();
    connection->Execute("DELETE FROM ListSetting");
    moves.clear();
    auto& g = Movable(c.list);
    g.ColExchange(c.exchange);
    g.BeforeColChange = [&](bool& cancel) { cancel = c.refuse; };
    Drag(4, form->grid.ColPos(1) + 10);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(form->grid.TextMatrix(0, 4), "d");
  }
}

TEST_F(GridTest, ByRowSelectionTakesTheWholeRowAndAClickBelowTheRowsDeselects) {
  Fill({"", "a", "b"}, {{"", "1", "2"}, {"", "3", "4"}});
  auto& g = Make();
  form->grid.SelectionMode(ui::flexSelectionByRow);
  g.SetupStyle();
  ui::input::clickCell(form->grid, 2, 2);
  EXPECT_EQ(form->grid.Row(), 2);
  // Selection by row puts Col at 0 and stretches ColSel to the last column, 2.
  EXPECT_EQ(form->grid.Col(), 0);
  EXPECT_EQ(form->grid.ColSel(), 2);
  EXPECT_TRUE(g.RowSelected());
  EXPECT_TRUE(g.IsSelected());
  // A click below the last row clears the row selection.
  ui::input::clickAt(form->grid, 500, form->grid.Height() - 100);
  EXPECT_FALSE(g.RowSelected());
  EXPECT_FALSE(g.IsSelected());
}

TEST_F(GridTest, AResizeOfAColumnRaisesAfterColResize) {
  Fill({"", "a", "b"}, {{"", "1", "2"}});
  auto& g = Make();
  g.ListSet()->ListID(7200);
  g.ListSet()->FieldCount(2);
  g.SetupStyle();
  std::vector<long> resized;
  g.AfterColResize = [&](long& c) { resized.push_back(c); };
  auto& f = form->grid;
  // Pulling the right edge of column 2 left by 300 twips narrows the column and raises
  // AfterColResize with column 2.
  const double edge = f.ColPos(2) + f.ColWidth(2) - 1;
  ui::input::mouseDown(f, edge, HeaderY());
  ui::input::mouseMove(f, edge - 300, HeaderY(), ui::LeftButton);
  ui::input::mouseUp(f, edge - 300, HeaderY());
  EXPECT_EQ(resized, std::vector<long>{2});
  EXPECT_LT(f.ColWidth(2), 1000);
}

TEST_F(GridTest, AHiddenGridSwallowsItsPaintAndMouseMessages) {
  Fill({"", "a"}, {{"", "2"}, {"", "1"}});
  auto& g = Make();
  g.ColSort(1, true);
  g.SetupStyle();
  form->grid.Visible(false);
  // While the grid is hidden, SendMessage returns 0 for the press; after the release no sort has
  // taken place.
  EXPECT_EQ(ui::SendMessage(form->grid.hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON,
                            ui::MAKELPARAM(static_cast<int>(MidX(1) / 15), 5)),
            0);
  ui::SendMessage(form->grid.hWnd(), ui::WM_LBUTTONUP, 0, ui::MAKELPARAM(static_cast<int>(MidX(1) / 15), 5));
  EXPECT_EQ(g.SortedCol(), 0);
}

}  // namespace
}  // namespace grid_test
