// Sorting by a header click, the arrows, search of the sorted column and type-ahead.
#include "fixture.h"

namespace grid_test {
namespace {

class SortTest : public GridTest {
 protected:
  // The text rows mix case, and the numbers' text order differs from their numeric order. Column 2
  // gets type 1, so it sorts as numbers.
  brennick::Grid& Sorted() {
    Fill({"", "名称", "数量"}, {{"", "b", "10"}, {"", "A", "9"}, {"", "c", "100"}, {"", "ab", "7"}});
    auto& g = Make();
    g.ColSort(1, true);
    g.ColSort(2, true);
    g.ColType(2, 1);
    g.SetupStyle();
    return g;
  }
};

TEST_F(SortTest, OutOfRangeOrUnsortableColumnsChangeNothing) {
  auto& g = Sorted();
  g.ColSort(2, false);
  // Column 0, column 3 (past the last column) and column 2 (just made unsortable) each leave the
  // rows, SortedCol and headers as they were loaded.
  for (long col : {0L, 3L, 2L}) {
    g.Sort(col, 1);
    EXPECT_EQ(g.SortedCol(), 0);
    EXPECT_EQ(Column(form->grid, 1), (std::vector<std::string>{"b", "A", "c", "ab"}));
    EXPECT_EQ(form->grid.TextMatrix(0, 2), "数量");
  }
}

TEST_F(SortTest, NumbersSortAsNumbersTextWithoutCaseAndOnlyTheSortedHeaderHasAnArrow) {
  auto& g = Sorted();
  auto& f = form->grid;
  g.Sort(2, 1);
  EXPECT_EQ(Column(f, 2), (std::vector<std::string>{"7", "9", "10", "100"}));
  EXPECT_EQ(f.TextMatrix(0, 2), "数量↑");
  g.Sort(1, 2);
  // A descending text sort ignores case, so "ab" comes before "A".
  EXPECT_EQ(Column(f, 1), (std::vector<std::string>{"c", "b", "ab", "A"}));
  EXPECT_EQ(f.TextMatrix(0, 1), "名称↓");
  EXPECT_EQ(f.TextMatrix(0, 2), "数量");
  // Sorting moves both the current row and the top row back to the first data row.
  EXPECT_EQ(f.Row(), 1);
  EXPECT_EQ(f.TopRow(), 1);
}

TEST_F(SortTest, AHeaderClickSortsAscendingThenTogglesAndRaisesAfterSort) {
  auto& g = Sorted();
  auto& f = form->grid;
  std::vector<long> sorted;
  g.AfterSort = [&](long& col) { sorted.push_back(col); };
  const long col = f.Col();
  ui::input::clickAt(f, MidX(1), HeaderY());
  EXPECT_EQ(Column(f, 1), (std::vector<std::string>{"A", "ab", "b", "c"}));
  // Clicking a header sorts the column without making it the current column.
  EXPECT_EQ(f.Col(), col);  // the click did not select the column
  ui::input::clickAt(f, MidX(1), HeaderY());
  EXPECT_EQ(g.SortedType(), 2);
  ui::input::clickAt(f, MidX(1), HeaderY());
  EXPECT_EQ(g.SortedType(), 1);
  EXPECT_EQ(sorted, (std::vector<long>{1, 1, 1}));
  EXPECT_EQ(f.TextMatrix(0, 1), "名称↑");
}

TEST_F(SortTest, FindKeyMatchesAPrefixWithoutCaseOrANumber) {
  auto& g = Sorted();
  auto& f = form->grid;
  g.Sort(1, 1);  // A, ab, b, c
  // The prefix "AB" matches "ab" regardless of case, on row 2.
  g.FindKey("AB");
  EXPECT_EQ(f.Row(), 2);
  g.FindKey("c");
  EXPECT_EQ(f.Row(), 4);
  g.Sort(2, 2);  // 100, 10, 9, 7
  // The sort reset the row to 1, and a key that matches nothing leaves it there.
  g.FindKey("x1");
  EXPECT_EQ(f.Row(), 1);
  g.FindKey("9");
  EXPECT_EQ(f.TextMatrix(f.Row(), 2), "9");
}

TEST_F(SortTest, TypeAheadJoinsKeysWithinHalfASecond) {
  auto& g = Sorted();
  auto& f = form->grid;
  f.SelectionMode(ui::flexSelectionByRow);
  double now = 100;
  // Replacing the time source lets the test step the clock: 0.2 s joins "a" and "b" into "ab",
  // while 1 s starts a new search with "c".
  g.TimerSource([&] { return now; });
  g.Sort(1, 1);  // A, ab, b, c
  ui::input::setFocus(f);
  ui::input::keyPress(U'a');
  now += 0.2;
  ui::input::keyPress(U'b');
  EXPECT_EQ(f.TextMatrix(f.Row(), 1), "ab");
  now += 1;
  ui::input::keyPress(U'c');
  EXPECT_EQ(f.TextMatrix(f.Row(), 1), "c");
}

TEST_F(SortTest, WithoutDataRowsFindKeyChangesNothing) {
  Fill({"", "名称"}, {});
  auto& g = Make();
  g.ColSort(1, true);
  g.FindKey("a");
  // Without data rows, FindKey performs no sort.
  EXPECT_EQ(g.SortedCol(), 0);
  EXPECT_EQ(form->grid.Rows(), 1);
}

}  // namespace
}  // namespace grid_test
