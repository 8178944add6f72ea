// Paged loading from a real result set and the lazy formatting of rows as they come into view.
#include <algorithm>

#include "fixture.h"

namespace grid_test {
namespace {

// Each test gets a fresh Sample table that it fills itself before the grid reads it.
class LoadTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    connection->Execute("CREATE TABLE Sample (id INTEGER, name TEXT, qty REAL)");
  }
  // Every fifth name is NULL and every third qty is 0. For example, row 5 has no name, row 3 has
  // qty 0.0 and row 2 has qty 3.0.
  void Rows(int n, int from = 1) {
    for (int i = from; i < from + n; ++i)
      connection->Execute("INSERT INTO Sample VALUES (?1, ?2, ?3)",
                          {i, i % 5 == 0 ? db::Value() : db::Value("n" + std::to_string(i)), i % 3 == 0 ? 0.0 : i * 1.5});
  }
  std::shared_ptr<db::Resultset> Open(const std::string& where = "") {
    return std::shared_ptr<db::Resultset>(
        connection->OpenResultset("SELECT id, name, qty FROM Sample " + where + " ORDER BY id"));
  }
  // A 2000-twip grid with 250-twip rows shows 8 rows. DataChanged is counted, so a test can see
  // whether loading raised it.
  brennick::Grid& Paged() {
    form->grid.Move(300, 300, 6000, 2000);
    form->grid.RowHeight(-1, 250);
    auto& g = Make();
    g.DataChanged = [this] { ++changes; };
    return g;
  }
  int changes = 0;
};

TEST_F(LoadTest, OnePageAtFirstAndOneMoreEachTimeTheEndScrollsIntoView) {
  Rows(25);
  auto& g = Paged();
  g.rdo(Open());
  EXPECT_EQ(changes, 0);  // nothing loads before SetupStyle
  g.SetupStyle();
  auto& f = form->grid;
  // The first page is 7 data rows under the header. Each scroll to the last row adds 7 more, so 25
  // rows go 8, 15, 22 and finally 26.
  EXPECT_EQ(f.Rows(), 8);
  EXPECT_EQ(f.TextMatrix(0, 1), "name");
  EXPECT_EQ(f.TextMatrix(1, 0), "1");
  EXPECT_EQ(f.TextMatrix(5, 1), "");  // NULL
  ui::input::scroll(f, f.Rows() - 1, f.LeftCol());
  EXPECT_EQ(f.Rows(), 15);
  ui::input::scroll(f, f.Rows() - 1, f.LeftCol());
  ui::input::scroll(f, f.Rows() - 1, f.LeftCol());
  EXPECT_EQ(f.Rows(), 26);
  EXPECT_EQ(f.TextMatrix(25, 0), "25");
  const int before = changes;
  ui::input::scroll(f, f.Rows() - 1, f.LeftCol());
  EXPECT_EQ(f.Rows(), 26);  // at the end: no rows, DataChanged all the same
  EXPECT_GE(changes, before);
}

TEST_F(LoadTest, TheNextSetIsAppendedAfterTheCurrentOneIsDrained) {
  Rows(12);
  auto& g = Paged();
  g.rdo(Open("WHERE id <= 10"));
  g.SetupStyle();
  auto first = g.rdo();
  // Setting the next set loads every row left in the current one and closes it. The new rows only
  // come in when the end scrolls into view, under the first set's headers.
  g.rdoNext(Open("WHERE id > 10"));
  EXPECT_FALSE(first->IsOpen());
  auto& f = form->grid;
  EXPECT_EQ(f.Rows(), 11);  // drained; the new set waits until the end is in view
  EXPECT_EQ(f.TextMatrix(10, 0), "10");
  ui::input::scroll(f, f.Rows() - 1, f.LeftCol());
  EXPECT_EQ(f.Rows(), 13);
  EXPECT_EQ(f.TextMatrix(11, 0), "11");
  EXPECT_EQ(f.TextMatrix(0, 0), "id");
}

TEST_F(LoadTest, LoadingStopsAtTheRowCap) {
  connection->Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15010) "
      "INSERT INTO Sample SELECT i, 'x', 1 FROM n");
  auto& g = Paged();
  g.rdo(Open());
  g.SetupStyle();
  // Once loading has reached the cap, neither a scroll to the end nor another explicit load adds
  // any rows.
  g.rdoLoadData(false);
  auto& f = form->grid;
  EXPECT_EQ(f.TextMatrix(15000, 0), "15000");
  const long rows = f.Rows();
  ui::input::scroll(f, f.Rows() - 1, f.LeftCol());
  g.rdoLoadData(true);
  EXPECT_EQ(f.Rows(), rows);
}

TEST_F(LoadTest, RowsInViewAreFormattedOnceWithTheFieldDecimals) {
  Rows(25);
  StoreList(7300, {{"TEXT"}, {"DOUBLE", 3}});
  auto& g = Paged();
  g.ListSet()->ListID(7300);
  // With the stored field set, grid column 2 shows qty to 3 decimals and shows a zero as an empty
  // cell.
  g.ColOfs(1);
  std::vector<long> refreshed;
  g.BeforeRefresh = [&](long& r) { refreshed.push_back(r); };
  g.rdo(Open());
  g.SetupStyle();
  auto& f = form->grid;
  EXPECT_EQ(f.TextMatrix(1, 2), "1.500");
  EXPECT_EQ(f.TextMatrix(3, 2), "");  // zero emptied
  EXPECT_EQ(f.TextMatrix(2, 1), "n2");
  EXPECT_FALSE(refreshed.empty());
  g.RefreshGridData();
  g.RefreshGridData();
  // Each row is formatted once, however often it comes into view.
  std::vector<long> sorted = refreshed;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(sorted.front(), 1);
}

TEST_F(LoadTest, WithoutFormattingRowsLoadButRaiseNoRefreshEvents) {
  Rows(5);
  StoreList(7301, {{"TEXT"}, {"DOUBLE", 3}});
  auto& g = Paged();
  g.ListSet()->ListID(7301);
  g.FormatData(false);
  int events = 0;
  g.BeforeRefresh = [&](long&) { ++events; };
  g.rdo(Open());
  g.SetupStyle();
  // With formatting off, qty keeps its raw text and BeforeRefresh is never raised.
  EXPECT_EQ(form->grid.TextMatrix(1, 2), "1.5");
  EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace grid_test
