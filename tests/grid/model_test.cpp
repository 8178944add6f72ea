// Column attributes, configuration, number formats and column sets kept by the host.
#include "fixture.h"

namespace grid_test {
namespace {

// A fresh grid starts with sort type 1, sorted column 0, offset 1, column exchange and data
// formatting on, and a list set whose ListID is 0. ColOfs with 0 or -3 is refused: the offset
// stays 1 and the grid's fixed columns keep their count.
TEST_F(GridTest, AFreshGridHasItsDefaultsAndIgnoresAColumnOffsetBelowOne) {
  auto& g = Make();
  EXPECT_EQ(g.SortedType(), 1);
  EXPECT_EQ(g.SortedCol(), 0);
  EXPECT_EQ(g.ColOfs(), 1);
  EXPECT_TRUE(g.ColExchange());
  EXPECT_TRUE(g.FormatData());
  ASSERT_NE(g.ListSet(), nullptr);
  EXPECT_EQ(g.ListSet()->ListID(), 0);
  // The fixed column count is taken before the bad offsets are tried, so each pass can show that
  // the underlying grid was not touched.
  const long fixed = form->grid.FixedCols();
  for (long bad : {0L, -3L}) {
    g.ColOfs(bad);
    EXPECT_EQ(g.ColOfs(), 1);
    EXPECT_EQ(form->grid.FixedCols(), fixed);
  }
}

TEST_F(GridTest, ColumnAttributesShareColDataBitsAndKeepTheirRanges) {
  Fill({"", "a", "b", "c"}, {{"", "1", "2", "3"}, {"", "4", "5", "6"}});
  auto& g = Make();
  auto& f = form->grid;
  // All four setters write into the same ColData word of column 2, and each must keep the bits of
  // the others.
  g.ColType(2, 1);
  g.ColSort(2, true);
  g.EditType(2, 3);
  g.ReadOnlyCol(2, false);
  // The sum traces each attribute: type 1 in the low bits, 0x10 with sorting, 0x100 while
  // writable, and the editor as a multiple of 4096. That is why EditType reads back 3 * 4096 =
  // 12288 rather than 3.
  EXPECT_EQ(f.ColData(2), 1 + 0x10 + 0x100 + 3 * 4096);
  EXPECT_EQ(g.EditType(2), 12288);
  EXPECT_EQ(g.ColType(2), 1);
  EXPECT_TRUE(g.ColSort(2));
  EXPECT_FALSE(g.ReadOnlyCol(2));
  g.ReadOnlyCol(2, true);
  // Making the column read-only clears only the 0x100 bit; the type, sort and editor bits stay.
  EXPECT_EQ(f.ColData(2), 0x10 + 0x100 + 3 * 4096);
  // A fixed column reads writable and cannot be changed; with fewer than 2 rows the editor reads 0.
  EXPECT_FALSE(g.ReadOnlyCol(0));
  // The setter is ignored on column 0, so its ColData stays 0.
  g.ReadOnlyCol(0, false);
  EXPECT_EQ(f.ColData(0), 0);
  // Column 2 was given editor 3 above; it is shrinking the grid to its header row alone that makes
  // EditType read 0.
  f.Rows(1);
  EXPECT_EQ(g.EditType(2), 0);
}

TEST_F(GridTest, SetWriteColTakesANumberOrAHeaderText) {
  Fill({"", "数量", "单价"}, {{"", "1", "2"}});
  auto& g = Make();
  // After a header text that names no column and after column 0, both data columns still read as
  // read-only.
  g.SetWriteCol("x");
  g.SetWriteCol(0L);
  EXPECT_TRUE(g.ReadOnlyCol(1));
  EXPECT_TRUE(g.ReadOnlyCol(2));
  // A column named by its header text and a column named by number 1 both become writable, so a
  // later call adds a column without undoing the earlier one.
  g.SetWriteCol("单价");
  g.SetWriteCol(1L);
  EXPECT_FALSE(g.ReadOnlyCol(1));
  EXPECT_FALSE(g.ReadOnlyCol(2));
}

TEST_F(GridTest, SetupStylePagesByTheGridHeightAndSelectsTheFirstRow) {
  // Each case gives the grid height and header height in twips, the rows inserted, and the data
  // rows one page of SetupStyle is expected to load.
  struct Case {
    double height;
    long header;
    long rows;
    long pageRowsLoaded;
  };
  // 2000 twips with a 250-twip header pages 7 rows; 300 twips computes 0 and pages 10.
  for (Case c : {Case{2000, 250, 25, 7}, Case{300, 250, 25, 10}}) {
    SCOPED_TRACE(c.height);
    connection->Execute("CREATE TABLE IF NOT EXISTS T (id INTEGER, name TEXT)");
    connection->Execute("DELETE FROM T");
    // Both cases insert 25 rows, more than a page, so Rows() shows the page size and not the table
    // size.
    for (int i = 1; i <= c.rows; ++i) connection->Execute("INSERT INTO T VALUES (?1, ?2)", {i, "n" + std::to_string(i)});
    form->grid.Move(300, 300, 6000, c.height);
    form->grid.RowHeight(-1, c.header);
    auto& g = Make();
    g.rdo(std::shared_ptr<db::Resultset>(connection->OpenResultset("SELECT id, name FROM T ORDER BY id")));
    g.SetupStyle();
    // The grid holds one header row plus the loaded page; the rest of the resultset stays unloaded
    // after SetupStyle.
    EXPECT_EQ(form->grid.Rows(), 1 + c.pageRowsLoaded);
    // SetupStyle hides the fixed first column by giving it width 0.
    EXPECT_EQ(form->grid.ColWidth(0), 0);
  }
}

TEST_F(GridTest, SetupStyleOnAHeaderOnlyGridNeverHighlights) {
  Fill({"", "a"}, {});
  auto& g = Make();
  // The selection state is taken before SetupStyle, so the check can show that a grid with only
  // its header row leaves it as it was.
  const bool selected = g.RowSelected();
  g.SetupStyle();
  EXPECT_EQ(form->grid.HighLight(), ui::flexHighlightNever);
  EXPECT_EQ(g.RowSelected(), selected);
  // Refilling with one data row and calling SetupStyle again on the same grid selects row 1.
  Fill({"", "a"}, {{"", "x"}});
  g.SetupStyle();
  EXPECT_TRUE(g.RowSelected());
  EXPECT_EQ(form->grid.Row(), 1);
}

TEST_F(GridTest, FormatCellUsesTheFieldDecimalsAndTheHostsCodes) {
  const long amount = host->AccountBase()->AmountDecimals(), price = host->AccountBase()->PriceDecimals();
  // Column 3, with its extra code, is formatted with the host's amount decimals, and column 4 with
  // the host's price decimals. That is why the expected texts are built from AccountBase and not
  // from fixed counts.
  StoreList(7001, {{"DOUBLE", 3}, {"DOUBLE", 0}, {"DOUBLE", 0, 5}, {"DOUBLE", 4}, {"TEXT", 0}});
  Fill({"", "a", "b", "c", "d", "e"}, {{"", "1234.5", "1234.5", "2", "0.5", "abc"}, {"", "0", "", "", "", ""}});
  auto& g = Make();
  g.ListSet()->ListID(7001);
  auto& f = form->grid;
  for (long c = 1; c <= 5; ++c) {
    long c2 = 0;
    // FormatCell reports through its third argument the column it formatted, which here is always
    // the one asked for.
    g.FormatCell(1, c, c2);
    EXPECT_EQ(c2, c);
    long c3 = 0;
    // Row 2 holds zero or empty values; its results are checked after the loop.
    g.FormatCell(2, c, c3);
  }
  // This builds the expected decimal suffix: a point followed by d zeros, or nothing when d is 0.
  // For example, d = 2 gives ".00".
  auto pattern = [](long d) { return std::string(d > 0 ? "." : "") + std::string(static_cast<std::size_t>(d), '0'); };
  EXPECT_EQ(f.TextMatrix(1, 1), "1,234.500");
  EXPECT_EQ(f.TextMatrix(1, 2), "1234.5");  // decimals 0 and a plain kind: untouched
  EXPECT_EQ(f.TextMatrix(1, 3), "2" + pattern(amount));
  ASSERT_GE(price, 1);
  // The digit 5 already counts as one of the price decimals, so "0.5" gains price - 1 zeros; the
  // ASSERT keeps that count from going negative.
  EXPECT_EQ(f.TextMatrix(1, 4), "0.5" + std::string(static_cast<std::size_t>(price - 1), '0'));
  EXPECT_EQ(f.TextMatrix(2, 1), "");  // zero or empty goes when there are decimals
  EXPECT_EQ(f.TextMatrix(2, 2), "");
}

TEST_F(GridTest, ListSetToGridAppliesTypesWidthsAndTheLastStoredSort) {
  // The last three values of each field are a sort flag, a stored sort state and a width. Only
  // fields with a sort state (1 and 2) compete for the sorted column, and widths 12 and 0 come out
  // as 30.
  StoreList(7002, {{"TEXT", 0, 0, 1, 1, 12}, {"LONG", 0, 0, 1, 2, 0}, {"BOOLEAN", 0, 0, 1, 0, 800},
                   {"DOUBLE", 2, 0, 0, 0, 1500}});
  Fill({"", "名称", "数量", "选择", "金额"},
       {{"", "b", "10", "", "1"}, {"", "a", "9", "", "2"}, {"", "c", "100", "", "3"}});
  auto& g = Make();
  g.ListSet()->ListID(7002);
  g.ListSet()->FieldCount(4);
  // Column 1 is made writable here, yet it reads read-only after ListSetToGrid, so loading the
  // list set resets it.
  g.SetWriteCol(1L);
  g.ListSetToGrid();
  auto& f = form->grid;
  EXPECT_TRUE(g.ReadOnlyCol(1));
  EXPECT_EQ(g.ColType(1), 0);
  EXPECT_EQ(g.ColType(2), 1);
  EXPECT_FALSE(g.ColSort(3));  // BOOLEAN never sorts
  EXPECT_FALSE(g.ColSort(4));
  EXPECT_EQ(f.ColWidth(1), 30);
  EXPECT_EQ(f.ColWidth(2), 30);
  EXPECT_EQ(f.ColWidth(4), 1500);
  EXPECT_EQ(g.SortedCol(), 2);  // the later of two stored sorts
  EXPECT_EQ(g.SortedType(), 2);
  // A numeric descending sort puts 100 before 10 before 9, an order that a text sort would not
  // give.
  EXPECT_EQ(Column(f, 2), (std::vector<std::string>{"100", "10", "9"}));
  EXPECT_EQ(f.TextMatrix(0, 2), "数量↓");
  EXPECT_EQ(f.TextMatrix(0, 1), "名称");
}

TEST_F(GridTest, WithoutAListTheColumnSetOperationsDoNothing) {
  Fill({"", "a"}, {{"", "1"}});
  auto& g = Make();
  // The width of 777 set by hand survives, which shows that ListSetToGrid did nothing while ListID
  // is still 0.
  form->grid.ColWidth(1, 777);
  g.ListSetToGrid();
  g.ReListSetToGrid();
  g.GridToListSet();
  EXPECT_FALSE(g.SaveList(false));
  EXPECT_EQ(form->grid.ColWidth(1), 777);
  EXPECT_EQ(connection->Scalar("SELECT COUNT(*) FROM ListSetting").toLong(), 0);
}

TEST_F(GridTest, TheColumnSetIsSavedAndRestoredThroughTheHost) {
  Fill({"", "名称", "数量"}, {{"", "b", "2"}, {"", "a", "1"}});
  {
    auto& g = Make();
    g.ListSet()->ListID(7003);
    g.ListSet()->FieldCount(2);
    g.ListSetToGrid();
    // ColWidth(1, 10) follows, and the stored width then reads 30: the same floor that loading
    // applies.
    EXPECT_FALSE(g.SaveList(true));  // nothing resized or moved yet
    form->grid.ColWidth(1, 10);
    form->grid.ColWidth(2, 2222);
    g.ColSort(2, true);
    g.Sort(2, 2);
    EXPECT_TRUE(g.SaveList(false));
    EXPECT_EQ(g.ListSet()->ColWidth(1), 30);
    EXPECT_EQ(g.ListSet()->SortState(1), 0);
    EXPECT_EQ(g.ListSet()->SortState(2), 2);
  }
  // The first grid is dropped before a new one is made, so the second grid sees only what the host
  // stored under ID 7003.
  grid.reset();
  Fill({"", "名称", "数量"}, {{"", "b", "2"}, {"", "a", "1"}});
  auto& again = Make();
  again.ListSet()->ListID(7003);
  // FieldCount comes back from storage without being set again.
  EXPECT_EQ(again.ListSet()->FieldCount(), 2);
  again.ListSetToGrid();
  EXPECT_EQ(form->grid.ColWidth(1), 30);
  EXPECT_EQ(form->grid.ColWidth(2), 2222);
  EXPECT_EQ(again.SortedCol(), 2);
  EXPECT_EQ(again.SortedType(), 2);
}

TEST_F(GridTest, ReleasingTheGridSavesTheColumnSetOnlyAfterAResizeOrMove) {
  Fill({"", "a", "b"}, {{"", "1", "2"}});
  auto& g = Make();
  g.ListSet()->ListID(7004);
  g.ListSet()->FieldCount(2);
  g.SetupStyle();
  // Releasing a grid after SetupStyle alone writes no ListSetting row.
  grid.reset();
  EXPECT_EQ(connection->Scalar("SELECT COUNT(*) FROM ListSetting WHERE lngListID = 7004").toLong(), 0);

  auto& h = Make();
  h.ListSet()->ListID(7004);
  h.ListSet()->FieldCount(2);
  h.SetupStyle();
  auto& f = form->grid;
  // The edge is one twip inside the right border of column 1, where a press on the header starts a
  // resize.
  const double edge = f.ColPos(1) + f.ColWidth(1) - 1;
  ui::input::mouseDown(f, edge, HeaderY());
  ui::input::mouseMove(f, edge + 600, HeaderY(), ui::LeftButton);
  ui::input::mouseUp(f, edge + 600, HeaderY());
  const long width = f.ColWidth(1);
  EXPECT_GT(width, 1000);
  // Releasing the grid after the resize stores the new width of field 1.
  grid.reset();
  EXPECT_EQ(connection->Scalar("SELECT lngColWidth FROM ListSettingField f JOIN ListSetting s USING (lngStoredID) "
                               "WHERE s.lngListID = 7004 AND f.intField = 1")
                .toLong(),
            width);
}

}  // namespace
}  // namespace grid_test
