// Tab, Enter and Shift+Tab through a line: every stop opens an input, and the columns the line's item
// leaves closed (BOM, auxiliary unit, custom items it does not use) are passed in both directions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace lines_test
