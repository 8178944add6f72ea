// The proposal grid: marking rows, sorting by a header, the edit rules, the choice by condition,
// dragged columns and the widths kept in the Setting table.
#include "fixture.h"

#include <map>

#include "grid/grid.h"

namespace make_order_test {
namespace {

// Reads column 1 of each data row, starting at row 1 to skip the header, so the nine marks can be
// compared at once in the grid's current row order.
std::vector<std::string> Marks(frmMakeOrder& d) {
  std::vector<std::string> out;
  for (long r = 1; r < d.GrdCol.Rows(); ++r) out.push_back(d.GrdCol.TextMatrix(r, 1));
  return out;
}

TEST_F(MakeOrderTest, RowsAreMarkedByMouseSpaceAndTheButtons) {
  Run([&](frmMakeOrder& d) {
    // Rows are found by item code rather than by position, so the test holds whatever order the
    // grid shows.
    const long chair = RowOf(d, "A001"), pen = RowOf(d, "P207");
    ClickMark(d, chair);
    EXPECT_EQ(d.GrdCol.TextMatrix(chair, 1), "√");
    // A marked row counts as chosen only when it has something to buy: the chair's weekly
    // suggestion is 2.25 boxes, while P201's is 0.0000.
    EXPECT_TRUE(d.IsRowChosen(chair));
    ClickMark(d, chair);
    EXPECT_EQ(d.GrdCol.TextMatrix(chair, 1), "");
    // The right button and other cells leave the marks alone.
    in::clickAt(d.GrdCol, d.GrdCol.ColPos(1) + 50, d.GrdCol.RowPos(chair) + 50, ui::RightButton);
    // A left click outside column 1 also leaves the mark, so only the mark cell toggles it.
    in::clickCell(d.GrdCol, chair, 2);
    EXPECT_EQ(d.GrdCol.TextMatrix(chair, 1), "");

    // On the item column Space toggles the mark; on an editable column such as the suggested
    // quantity it opens the editor instead, as the sort test shows.
    GoTo(d, pen, F::colItem);
    in::keyPress(U' ');
    EXPECT_EQ(d.GrdCol.TextMatrix(pen, 1), "√");
    // A row whose suggestion is 0 is marked but not chosen.
    const long paper = RowOf(d, "P201");
    // Button 3 marks every row, so the nine marks match the nine items the proposal lists.
    in::click(d.cmdOkCancel(3));
    EXPECT_EQ(Marks(d), std::vector<std::string>(9, "√"));
    EXPECT_FALSE(d.IsRowChosen(paper));
    // Button 5 clears every mark.
    in::click(d.cmdOkCancel(5));
    EXPECT_EQ(Marks(d), std::vector<std::string>(9, ""));
    // A calculation clears every mark.
    in::click(d.cmdOkCancel(3));
    // Every row is marked first, so the empty result proves that button 2's recalculation clears
    // marks rather than finding none to clear.
    in::click(d.cmdOkCancel(2));
    EXPECT_EQ(Marks(d), std::vector<std::string>(9, ""));
  });
}

TEST_F(MakeOrderTest, TheMarkCellsShowTheHostsPointer) {
  Run([&](frmMakeOrder& d) {
    auto& g = d.GrdCol;
    in::mouseMove(g, g.ColPos(1) + 30, g.RowPos(1) + 30);
    // Over a mark cell the grid takes a custom pointer whose icon handle is the same one the host
    // releases when the dialog closes in the proposal test.
    EXPECT_EQ(g.MousePointer(), ui::vbCustom);
    EXPECT_EQ(g.MouseIcon().Handle, 2001);
    in::mouseMove(g, g.ColPos(2) + 30, g.RowPos(1) + 30);
    EXPECT_EQ(g.MousePointer(), ui::vbDefault);
  });
}

TEST_F(MakeOrderTest, AConditionFromTheHostsFilterChoosesItsRows) {
  Run([&](frmMakeOrder& d) {
    // The reply stands in for what the user would enter in the host's filter dialog; button 4
    // opens that dialog and marks the rows the condition matches.
    responder->reply("Filter", "Item.strItemCode LIKE 'P20%' AND Customer.strCustomerCode <> 'V002'");
    in::click(d.cmdOkCancel(4));
    // V001's and D001's office supplies; every other row unmarked.
    EXPECT_EQ(Marks(d), (std::vector<std::string>{"", "", "", "", "√", "", "√", "", "√"}));
    // A cancelled filter dialog changes nothing, so the marks from the first condition stay.
    responder->cancelNext("Filter");
    in::click(d.cmdOkCancel(4));
    EXPECT_EQ(Marks(d), (std::vector<std::string>{"", "", "", "", "√", "", "√", "", "√"}));
    // A condition that matches no row clears every mark, so choosing by condition replaces the
    // marks rather than adding to them.
    responder->reply("Filter", "Item.strItemCode = 'nothing'");
    in::click(d.cmdOkCancel(4));
    EXPECT_EQ(Marks(d), std::vector<std::string>(9, ""));
  });
  // One dialog per click, the cancelled one included.
  ASSERT_EQ(responder->dialogs().size(), 3u);
  EXPECT_NE(responder->dialogs()[0].detail.find("title=筛选"), std::string::npos);
  // Even the condition that matched nothing raised no message box.
  EXPECT_TRUE(responder->boxes().empty());
  // The list's settings were stored for the filter dialog.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ListSetting WHERE lngListID = 112"), 1);
}

TEST_F(MakeOrderTest, AHeaderSortsAscendingThenDescendingAndAmountsKeepTheirFormat) {
  Run([&](frmMakeOrder& d) {
    auto& g = d.GrdCol;
    // The clicked header gets an arrow appended to its title; column 5 is the supplier column.
    ClickHeader(d, F::colSupplier);
    EXPECT_EQ(g.TextMatrix(0, 5), "供应商↑");
    // Ascending by supplier, D001 sorts before the V suppliers, so P207, D001's pen, comes first.
    EXPECT_EQ(Codes(d).front(), "P207");  // D001 first
    ClickHeader(d, F::colSupplier);
    EXPECT_EQ(g.TextMatrix(0, 5), "供应商↓");
    // The first four characters of the supplier cell are its code, so descending puts a V002 row
    // first.
    EXPECT_EQ(Cell(d, 1, F::colSupplier).substr(0, 4), "V002");
    // Another header takes the arrow; amounts sort as numbers and blanks come back as 0.
    ClickHeader(d, F::colAmount);
    EXPECT_EQ(g.TextMatrix(0, 5), "供应商");
    EXPECT_EQ(g.TextMatrix(0, 13), "本币含税金额↑");
    std::vector<std::string> amounts;
    for (long r = 1; r < g.Rows(); ++r) amounts.push_back(Cell(d, r, F::colAmount));
    // Amounts compare as numbers, not as text, so "5,085.00" comes before "6,102.00". Rows with a
    // blank amount sort as zero and show "0.00" afterwards.
    EXPECT_EQ(amounts, (std::vector<std::string>{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "5,085.00",
                                                 "6,102.00", "6,169.80"}));
    // Each row keeps its own record.
    const std::map<std::string, long> ids = {{"A001", 1},   {"A002", 2},   {"B001", 3},   {"M001", 5},  {"P201", 201},
                                             {"P202", 202}, {"P203", 203}, {"P204", 204}, {"P207", 207}};
    const auto codes = Codes(d);
    // After the sort each row's record must still belong to its own item, with the expected ID
    // looked up by the code now shown in that row.
    for (long r = 1; r < g.Rows(); ++r) {
      const auto* rec = d.RowRecord(r);
      ASSERT_NE(rec, nullptr);
      // Data rows start at 1 while the codes vector starts at 0.
      const std::string& code = codes[static_cast<std::size_t>(r - 1)];
      EXPECT_EQ(rec->itemID, ids.at(code)) << code;
    }
    // A second click on the same header sorts it descending, so the largest amount, P203's
    // 6,169.80, comes first.
    ClickHeader(d, F::colAmount);
    EXPECT_EQ(Cell(d, 1, F::colAmount), "6,169.80");
    EXPECT_EQ(Codes(d).front(), "P203");
    // Space on the suggested quantity, its title with an arrow, opens the editor and leaves the mark.
    ClickHeader(d, F::colSuggested);
    EXPECT_EQ(g.TextMatrix(0, 11), "建议本次采购量↑");
    const long pipe = RowOf(d, "P203");
    ClickMark(d, pipe);
    GoTo(d, pipe, F::colSuggested);
    in::keyPress(U' ');
    // The mark was set before Space was pressed. The editor opening while the mark stays "√" shows
    // that Space on an editable column does not toggle the mark.
    EXPECT_TRUE(d.curInput->Visible());
    EXPECT_EQ(g.TextMatrix(pipe, 1), "√");
  });
}

TEST_F(MakeOrderTest, EditsKeepQuantityPriceAndAmountTogether) {
  Run([&](frmMakeOrder& d) {
    const long pipe = RowOf(d, "P203"), chair = RowOf(d, "A001"), pen = RowOf(d, "P207");
    // A row that is not marked does not edit.
    GoTo(d, pipe, F::colSuggested);
    // The row is not marked, so typing opens no editor.
    in::typeText("2");
    EXPECT_FALSE(d.curInput->Visible());
    ClickMark(d, pipe);
    GoTo(d, pipe, F::colSuggested);
    in::typeText("2.5");
    ASSERT_TRUE(d.curInput->Visible());
    // Different columns give the editor different digit counts: here 3, for the price 4 and for
    // the amount 2, matching the decimals the cells display.
    EXPECT_EQ(d.curInput->Digits(), 3);  // tonnes of 1000 kg: "999" has three characters
    // Enter commits the editor's value to the cell.
    in::press(13);
    EXPECT_EQ(Cell(d, pipe, F::colSuggested), "2.5000");
    // A new quantity recomputes the amount from the price: 2.5 × 5,650 = 14,125.00.
    EXPECT_EQ(Cell(d, pipe, F::colAmount), "14,125.00");

    GoTo(d, pipe, F::colPrice);
    in::typeText("6000");
    EXPECT_EQ(d.curInput->Digits(), 4);
    in::press(13);
    EXPECT_EQ(Cell(d, pipe, F::colPrice), "6,000.0000");
    // A new price recomputes the amount from the quantity: 2.5 × 6,000 = 15,000.00.
    EXPECT_EQ(Cell(d, pipe, F::colAmount), "15,000.00");

    GoTo(d, pipe, F::colAmount);
    in::typeText("20000");
    EXPECT_EQ(d.curInput->Digits(), 2);
    in::press(13);
    EXPECT_EQ(Cell(d, pipe, F::colAmount), "20,000.00");
    // A typed amount recomputes the price instead: 20,000 / 2.5 = 8,000.
    EXPECT_EQ(Cell(d, pipe, F::colPrice), "8,000.0000");

    // Whole base units: 0.1 box of 12 is one piece.
    ClickMark(d, chair);
    // 0.1 box of 12 is 1.2 pieces, rounded to 1 piece, which is 1/12 = 0.0833 box; the amount is
    // 2,712 / 12 = 226.00.
    GoTo(d, chair, F::colSuggested);
    in::typeText("0.1");
    EXPECT_EQ(d.curInput->Digits(), 2);
    in::press(13);
    EXPECT_EQ(Cell(d, chair, F::colSuggested), "0.0833");
    EXPECT_EQ(Cell(d, chair, F::colAmount), "226.00");

    // An amount typed while the quantity is 0 leaves the price.
    ClickMark(d, pen);
    // The pen's quantity is set to 0, so a later amount cannot be divided back into a price.
    GoTo(d, pen, F::colSuggested);
    in::typeText("0");
    EXPECT_EQ(d.curInput->Digits(), 0);
    in::press(13);
    GoTo(d, pen, F::colPrice);
    in::typeText("3");
    in::press(13);
    GoTo(d, pen, F::colAmount);
    in::typeText("50");
    in::press(13);
    EXPECT_EQ(Cell(d, pen, F::colPrice), "3.0000");
    EXPECT_EQ(Cell(d, pen, F::colAmount), "50.00");
  });
  // None of these valid edits raised a message box.
  EXPECT_TRUE(responder->boxes().empty());
}

TEST_F(MakeOrderTest, BadValuesAreRefusedAndTheEditorStays) {
  struct Case {
    long column;
    const char* typed;
    const char* message;
  };
  // Each case pairs a column and a refused value with the message box text the refusal must raise.
  const Case cases[] = {
      {F::colSuggested, "-1", "建议本次采购量不能小于0！"},
      {F::colPrice, "0", "本币含税单价必须大于0！"},
      {F::colAmount, "-5", "本币含税金额不能小于0！"},
      {F::colPromiseDate, "2026-03-19", "约定到货日期不能小于制单日期！"},
      {F::colPromiseDate, "2026-02-30", "约定到货日期不是有效的日期！"},
  };
  Run([&](frmMakeOrder& d) {
    const long pipe = RowOf(d, "P203");
    ClickMark(d, pipe);
    for (const Case& c : cases) {
      // Records are cleared per case so that each case sees exactly one box of its own.
      responder->clearRecords();
      GoTo(d, pipe, c.column);
      const std::string before = Cell(d, pipe, c.column);
      // The promise date column edits through the date editor and every other column through the
      // number editor; GridEditor wraps either one.
      const brennick::GridEditor editor = c.column == F::colPromiseDate ? brennick::GridEditor(*d.dtmPromise)
                                                                        : brennick::GridEditor(*d.curInput);
      in::keyPress(U' ');
      ASSERT_TRUE(editor.Visible()) << c.message;
      editor.Text(c.typed);
      in::press(13);
      ASSERT_EQ(responder->boxes().size(), 1u) << c.message;
      EXPECT_EQ(responder->boxes()[0].text, c.message);
      EXPECT_EQ(responder->boxes()[0].caption, "修改数据");
      EXPECT_EQ(responder->boxes()[0].style, 8240);
      // After the box the editor stays open and the cell keeps its old text.
      EXPECT_TRUE(editor.Visible());
      EXPECT_EQ(Cell(d, pipe, c.column), before);
      // Escape closes the editor, so the next case starts with none open.
      in::press(27);
    }
    // A later date is taken, in its stored form; Space on the editable column left the mark.
    GoTo(d, pipe, F::colPromiseDate);
    in::keyPress(U' ');
    // A date typed without leading zeros is stored padded: "2026-4-1" becomes "2026-04-01".
    d.dtmPromise->Text("2026-4-1");
    in::press(13);
    EXPECT_EQ(Cell(d, pipe, F::colPromiseDate), "2026-04-01");
    EXPECT_EQ(d.GrdCol.TextMatrix(pipe, 1), "√");
  });
}

TEST_F(MakeOrderTest, ADraggedColumnIsFoundByItsTitleAndWidthsOutliveTheDialog) {
  // Stores a width of 300 for column 3 under the dialog's section before it opens.
  connection->Execute("INSERT INTO Setting VALUES (0, 'frmMakeOrder列宽', '3', '300', 'Long')");
  Run([&](frmMakeOrder& d) {
    auto& g = d.GrdCol;
    EXPECT_EQ(g.ColWidth(3), 300) << "a stored width is taken as it is";
    // Column 5 is widened so its width can be found in storage under key 5 after the drag moves
    // it.
    g.ColWidth(5, 2222);
    // The supplier column goes in front of the item column.
    const double x5 = g.ColPos(5) + g.ColWidth(5) / 2.0, y = g.RowHeight(0) / 2.0;
    // Dragging starts at the middle of the supplier header and drops just inside column 2.
    in::mouseDown(g, x5, y);
    in::mouseMove(g, x5 + 50, y, ui::LeftButton);
    in::mouseMove(g, g.ColPos(2) + 10, y, ui::LeftButton);
    in::mouseUp(g, g.ColPos(2) + 10, y);
    EXPECT_EQ(g.TextMatrix(0, 2), "供应商");
    // The physical positions are rebuilt from the header titles. The supplier lands at 2, the item
    // shifts to 3, and the amount at 13 is untouched because the drag only shifted columns 2 to 5.
    d.MapColumnPositions();
    EXPECT_EQ(d.PhysicalColumn(F::colSupplier), 2);
    EXPECT_EQ(d.PhysicalColumn(F::colItem), 3);
    EXPECT_EQ(d.PhysicalColumn(F::colAmount), 13);
    // Marks and writing still find their columns.
    ClickMark(d, RowOf(d, "A001"));
    EXPECT_TRUE(d.IsRowChosen(RowOf(d, "A001")));
  });
  std::vector<std::string> stored;
  auto rs = connection->OpenResultset(
      "SELECT strKey, strSetting, strTypeName FROM Setting WHERE lngModuleID = 0 AND strSection = 'frmMakeOrder列宽' "
      "ORDER BY CAST(strKey AS INTEGER)",
      db::CursorType::Static);
  // Each stored row is rendered as key=width followed by its type name.
  for (; !rs->IsEOF(); rs->MoveNext()) stored.push_back((*rs)[0].toText() + "=" + (*rs)[1].toText() + (*rs)[2].toText());
  // Fourteen rows, ordered by numeric key, so index 2 is key 3 and index 4 is key 5.
  ASSERT_EQ(stored.size(), 14u);
  EXPECT_EQ(stored[2], "3=400Long") << "written back at least 400 twips wide";
  EXPECT_EQ(stored[4], "5=2222Long") << "under its own number, wherever it was dragged";
  // A second opening restores both stored widths but not the dragged order.
  Run([&](frmMakeOrder& d) {
    EXPECT_EQ(d.GrdCol.ColWidth(5), 2222);
    EXPECT_EQ(d.GrdCol.ColWidth(3), 400);
    EXPECT_EQ(d.GrdCol.TextMatrix(0, 2), "物资") << "a new opening starts from the first order";
  });
}

TEST_F(MakeOrderTest, WithoutStoredWidthsEachColumnFitsItsTitle) {
  Run([&](frmMakeOrder& d) {
    // Without stored widths, a column's width is the width of "A" times a count of units for its
    // title.
    const double letter = d.TextWidth("A");
    // "物资" has two characters counted as two units each, plus one, giving 5.
    EXPECT_EQ(d.GrdCol.ColWidth(2), static_cast<long>(letter * 5));   // "物资": 4 units and one
    EXPECT_EQ(d.GrdCol.ColWidth(14), static_cast<long>(letter * 11));  // a date
    // "周平均销售量" has six characters: 12 units plus one gives 13.
    EXPECT_EQ(d.GrdCol.ColWidth(7), static_cast<long>(letter * 13));  // "周平均销售量"
  });
}

}  // namespace
}  // namespace make_order_test
