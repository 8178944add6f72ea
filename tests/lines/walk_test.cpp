// Tab, Enter and Shift+Tab through a line: every stop opens an input, and the columns the line's item
// leaves closed (BOM, auxiliary unit, custom items it does not use) are passed in both directions. A
// cell passed over with nothing typed keeps what it holds, and so does the line the keys reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/every_row.h"
#include "fixture.h"

namespace lines_test {
namespace {

struct WalkCase {
  const char* name;
  const char* item;
  bool stored;                // the line of a stored order (its template's columns), else of a new one
  std::vector<int> stops;     // the columns from the item on, up to the discount
  std::vector<std::string> said = {};  // what the walk's commits told (a price below the item's floor)
};

class WalkTest : public LinesTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, EveryStopOpensAnInputBothWays) {
  const WalkCase& c = GetParam();
  if (c.stored) {
    connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");  // the login's own
    ShowSale(2);
  } else {
    NewSaleFor("C001");
  }
  FrmSaleOrder& w = Sale();
  ClickCell(w, 1, G::colItem);
  if (!c.stored) {
    Type(c.item);
    Tab();
    ClickCell(w, 1, G::colItem);
  }
  ASSERT_EQ(CellPlace(w), "1,1");
  std::vector<std::string> forward{"1,1"}, backward;
  for (int i = 0; i < 20 && Order(w).lngOldCol != G::colDiscountRate; ++i) {
    input::press(i % 2 ? key::Tab : key::Return);
    forward.push_back(CellPlace(w));
  }
  for (std::size_t i = 1; i < forward.size(); ++i) {
    ShiftTab();
    backward.insert(backward.begin(), CellPlace(w));
  }
  std::vector<std::string> expected;
  for (int col : c.stops) expected.push_back("1," + std::to_string(col));
  EXPECT_EQ(forward, expected) << "Tab and Enter";
  backward.push_back(forward.back());
  EXPECT_EQ(backward, expected) << "Shift+Tab, the same stops the other way";
  EXPECT_EQ(Boxes(), c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WalkTest,
    ::testing::Values(
        WalkCase{"NoBomNoAuxiliaryUnit", "P101", false, {1, 11, 14, 15, 16, 20, 21, 22}},
        // Its price lies below the item's floor, which this operator may sell under: each price cell left
        // says so (and keeps the price).
        WalkCase{"MadeFromABom", "M101", false, {1, 8, 9, 11, 14, 15, 16, 20, 21, 22},
                 {"不含税单价小于最低不含税销售价2000！", "含税单价小于最低含税销售价2260！",
                  "含税单价小于最低含税销售价2260！", "不含税单价小于最低不含税销售价2000！"}},
        WalkCase{"CountedInBoxesBesideWithARequiredColour", "A001", false, {1, 2, 11, 14, 15, 16, 18, 19, 20, 21, 22}},
        WalkCase{"StoredLineWithoutBom", "B001", true, {1, 11, 14, 15, 16, 18, 19, 20, 21, 22}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every cell of a bill left with nothing typed: Up and Down to the same column of the other lines, Enter,
// Tab and Shift+Tab, over lines of stocked items, services, an item of BOMs and one counted in boxes of a
// colour, stored lines and new ones, on both windows. Each bill is made twice on a fresh company, walked
// over once, its note changed and saved: the walk leaves every cell of every line as it found it, says
// nothing, and the company file holds the same after either.

// A line typed into the bill: the item by its code, its quantity and price typed after it.
struct TypedLine {
  const char* item;
  const char* quantity;
  const char* price;
};

struct PassedOverCase {
  const char* name;
  bool sale;
  host::Long shown;  // the stored bill shown, 0 for a new bill to `partner`
  const char* partner;
  std::vector<TypedLine> lines;  // typed after the lines the bill holds
  bool storedFirst;              // the bill typed is saved and shown again before the walk
  const char* prepare = "";      // statements run on the fresh company first
};

class PassedOverTest : public LinesTest, public ::testing::WithParamInterface<PassedOverCase> {
 protected:
  BillWindow& Window() const {
    return GetParam().sale ? static_cast<BillWindow&>(Sale()) : static_cast<BillWindow&>(Purchase());
  }
  static void Save() {
    input::keyDown(key::Control, ui::CtrlMask);
    input::press(key::Return, ui::CtrlMask);
    input::keyUp(key::Control);
    Pump();
  }
  // The bill as the case makes it, on the company as it is now.
  void MakeBill() {
    const PassedOverCase& c = GetParam();
    if (*c.prepare) connection->ExecuteScript(c.prepare);
    if (c.shown == 0) {
      if (c.sale)
        NewSaleFor(c.partner);
      else
        NewPurchaseFor(c.partner);
      // The kind's flexible segment is required: 华北区, 常规采购.
      ClickField(Window(), 17);
      Type("01");
    }
    if (c.shown != 0 && c.sale) ShowSale(c.shown);
    if (c.shown != 0 && !c.sale) ShowPurchase(c.shown);
    BillWindow& w = Window();
    long row = 1;
    while (row < w.GrdCol.Rows() && !Cell(w, row, G::colItemID).empty() && Cell(w, row, G::colItemID) != "0") ++row;
    for (const TypedLine& l : c.lines) {
      if (row >= w.GrdCol.Rows()) {
        // A click below the last line adds one and opens its item.
        ui::FlexGrid& grid = w.GrdCol;
        const long last = grid.Rows() - 1;
        input::clickAt(grid, grid.ColPos(1) + grid.ColWidth(1) / 2.0, grid.RowPos(last) + grid.RowHeight(last) * 1.5);
      }
      TypeCell(w, row, G::colItem, l.item);
      TypeCell(w, row, G::colQuantity, l.quantity);
      TypeCell(w, row, c.sale ? G::colPriceTax : G::colPrice, l.price);
      ++row;
    }
    if (!c.storedFirst) return;
    Save();
    const char* head = c.sale ? "SaleOrder" : "PurchaseOrder";
    const auto id = static_cast<host::Long>(Count(std::string("SELECT MAX(lng") + head + "ID) FROM " + head));
    if (c.sale)
      ShowSale(id);
    else
      ShowPurchase(id);
  }
  // Every cell of the bill's lines, one text per line.
  // (The count is taken before the walk: a line the walk adds at the end is no line of the bill's.)
  static std::vector<std::string> Lines(BillWindow& w, long count) {
    std::vector<std::string> out;
    for (long r = 1; r <= count; ++r) {
      std::string line;
      for (long c = 0; c < w.GrdCol.Cols(); ++c) line += std::to_string(c) + "=" + w.GrdCol.TextMatrix(r, c) + "|";
      out.push_back(line);
    }
    return out;
  }
  // From every column shown (the close mark aside, which a click toggles), nothing typed: Down through the
  // lines below and Up back, Enter; Tab and Shift+Tab from the second line. Down never leaves the last
  // line, which would add one.
  static void Walk(BillWindow& w, long lines) {
    for (long col = 1; col <= G::colDateReserve; ++col) {
      if (col == G::colClosed || w.GrdCol.ColWidth(col) == 0) continue;
      ClickCell(w, 1, col);
      for (long r = 1; r < lines; ++r) input::press(key::Down);
      for (long r = 1; r < lines; ++r) input::press(key::Up);
      input::press(key::Return);
      ClickCell(w, 2, col);
      Tab();
      ClickCell(w, 2, col);
      ShiftTab();
    }
  }
  // The case on a fresh company: the bill made, walked over or not, its note changed and saved; what the
  // company file then holds.
  commands_test::EveryRow Run(bool walk) {
    TearDown();
    SetUp();
    AnswerYes();
    MakeBill();
    BillWindow& w = Window();
    const long lines = w.GrdCol.Rows() - 1;
    if (walk) {
      const std::vector<std::string> before = Lines(w, lines);
      const std::size_t boxes = responder->boxes().size();
      Walk(w, lines);
      const std::vector<std::string> after = Lines(w, lines);
      for (std::size_t r = 0; r < before.size(); ++r) EXPECT_EQ(after[r], before[r]) << "line " << r + 1;
      EXPECT_EQ(responder->boxes().size(), boxes) << LastBox();
    }
    input::clickAt(w.lblMemo(1), w.lblMemo(1).Width() / 3, w.lblMemo(1).Height() / 2);
    input::press(key::End);
    input::typeText("乙");
    Save();
    const char* head = GetParam().sale ? "SaleOrder" : "PurchaseOrder";
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + head + " WHERE strNote LIKE '%乙'"), 1) << LastBox();
    return commands_test::Everything(*connection, true);
  }
  void AnswerYes() {
    responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
      const int buttons = box.style & 0xF;
      if (buttons == ui::MB_YESNO || buttons == ui::MB_YESNOCANCEL) return ui::vbYes;
      return std::nullopt;
    });
  }
};

TEST_P(PassedOverTest, EveryCellLeftWithNothingTypedKeepsWhatItHolds) {
  const commands_test::EveryRow plain = Run(false);
  const commands_test::EveryRow walked = Run(true);
  EXPECT_EQ(commands_test::Differences(plain, walked), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PassedOverTest,
    ::testing::Values(
        // Pens in a stocked position, then a service, which takes none.
        PassedOverCase{"PurchaseStoredPensAndAService", false, 0, "V001", {{"P101", "10", "1.5"}, {"S101", "3", "12"}},
                       true},
        // The demo's order: chairs in boxes of a colour, part received, and a table; a service and pens typed
        // below them.
        PassedOverCase{"PurchaseStoredAndNewLines", false, 1, "", {{"S101", "3", "12"}, {"P101", "10", "1.5"}}, false},
        PassedOverCase{"SaleStoredPensAServiceAndABomItem", true, 0, "C001",
                       {{"P101", "10", "3"}, {"S101", "3", "120"}, {"M101", "1", "2300"}}, true},
        PassedOverCase{"SaleStoredAndNewLines", true, 2, "", {{"S001", "3", "120"}, {"M001", "1", "2300"}}, false,
                       "UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2;"
                       "INSERT INTO CustomerAssignItem (lngCustomerID, lngItemID) VALUES (2, 5), (2, 6)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lines_test
