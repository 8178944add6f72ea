// Moving through a bill with the keyboard: the Tab order of the default templates of both windows,
// Shift+Tab, the arrows, Esc and the access keys, each key through the key hook, the window's key
// preview and the focused input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace head_test {
namespace {

class NavigationTest : public HeadTest {
 protected:
  // The places Tab visits from where the input stands, one per Tab, until the bill's grid ("grid": the
  // input open over the first line's item cell, or the grid without input).
  static std::vector<std::string> TabThroughHead(BillWindow& w) {
    std::vector<std::string> places;
    const auto inGrid = [&] {
      const auto region = Order(w).bytRegion;
      return region == brennick::InputRegion::GridNoInput || region == brennick::InputRegion::GridCell;
    };
    for (int i = 0; i < 16 && !inGrid(); ++i) {
      Tab();
      places.push_back(inGrid() ? "grid" : Place(w));
    }
    return places;
  }
};

using Places = std::vector<std::string>;

TEST_F(NavigationTest, SaleOrderTabOrderWithoutAPartner) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(Place(w), "1/1");
  // Partner, template, then the bill date (no partner: no address), the head fields in reading order
  // (read-only and hidden ones skipped), and the grid's first row.
  EXPECT_EQ(TabThroughHead(w),
            (Places{"1/5", "2/3", "2/5", "2/4", "2/6", "2/13", "2/12", "2/10", "2/9", "grid"}));
  EXPECT_EQ(w.GrdCol.Row(), 1);
  EXPECT_EQ(w.GrdCol.Col(), 1);
}

TEST_F(NavigationTest, SaleOrderTabOrderWithAPartnerVisitsItsAddress) {
  NewSale();
  FrmSaleOrder& w = Sale();
  Type("C001");
  EXPECT_EQ(TabThroughHead(w),
            (Places{"1/5", "3/0", "2/3", "2/5", "2/4", "2/6", "2/13", "2/12", "2/10", "2/9", "grid"}));
}

TEST_F(NavigationTest, PurchaseOrderTabOrderVisitsTheOwnAddress) {
  NewPurchase();
  FrmPurchaseOrder& w = Purchase();
  ASSERT_EQ(Place(w), "1/1");
  EXPECT_EQ(TabThroughHead(w),
            (Places{"1/5", "3/1", "2/3", "2/5", "2/4", "2/6", "2/13", "2/12", "2/10", "2/9", "grid"}));
}

TEST_F(NavigationTest, PurchaseOrderTabOrderWithASupplierVisitsBothAddresses) {
  NewPurchase();
  FrmPurchaseOrder& w = Purchase();
  Type("V002");
  EXPECT_EQ(TabThroughHead(w),
            (Places{"1/5", "3/0", "3/1", "2/3", "2/5", "2/4", "2/6", "2/13", "2/12", "2/10", "2/9", "grid"}));
}

TEST_F(NavigationTest, EnterMovesAsTab) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 5);
  input::press(key::Return);
  EXPECT_EQ(Place(w), "2/4");
}

TEST_F(NavigationTest, ShiftTabGoesBackThroughTheHeadToTheBoxes) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 12);
  Places places;
  for (int i = 0; i < 8; ++i) {
    ShiftTab();
    places.push_back(Order(w).bytRegion == brennick::InputRegion::CheckBox ? "box" + std::to_string(Order(w).bytIndex)
                                                                              : Place(w));
  }
  // Back from the term: contract, project, employee, department, bill date, the template (no partner),
  // the partner, and the to-print box (the void box of a new bill is disabled).
  EXPECT_EQ(places, (Places{"2/13", "2/6", "2/4", "2/5", "2/3", "1/5", "1/1", "box0"}));
}

TEST_F(NavigationTest, ArrowsLeaveATextOnlyFromItsEdge) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 13);
  Type("HT9");
  input::press(key::Left);  // the caret moves inside the text
  EXPECT_EQ(Place(w), "2/13");
  input::press(key::Home);
  input::press(key::Left);  // at the start: the previous field
  EXPECT_EQ(Place(w), "2/6");
  EXPECT_EQ(w.lblField(13).Caption(), "HT9");
  input::press(key::Down);
  EXPECT_EQ(Place(w), "2/13");
  input::press(key::End);
  input::press(key::Right);
  EXPECT_EQ(Place(w), "2/12");
  input::press(key::Up);
  EXPECT_EQ(Place(w), "2/13");
  ClickField(w, 3);
  input::press(key::Up);
  EXPECT_EQ(Place(w), "1/5") << "up from the bill date: the template";
  input::press(key::Down);
  EXPECT_EQ(Place(w), "2/3");
}

TEST_F(NavigationTest, EscCommitsAndGoesToTheFirstButtonAndASecondEscClosesTheWindow) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 13);
  Type("HT-1");
  input::press(key::Escape);
  EXPECT_EQ(w.lblField(13).Caption(), "HT-1");
  EXPECT_EQ(Order(w).bytRegion, brennick::InputRegion::CommandButton);
  EXPECT_EQ(Order(w).bytIndex, 0);
  EXPECT_TRUE(w.cmdButton(0).HasFocus());
  Order(w).blnIsChanged = false;  // nothing to ask about on the way out
  input::press(key::Escape);
  EXPECT_FALSE(w.IsLoaded());
}

TEST_F(NavigationTest, EscOnAnOpenListClosesTheListOnly) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 5);
  auto* list = dynamic_cast<host::ListText*>(Input(w));
  ASSERT_NE(list, nullptr);
  list->PopRefer(true);
  input::press(key::Escape);
  EXPECT_EQ(Place(w), "2/5");
  EXPECT_NE(Order(w).bytRegion, brennick::InputRegion::CommandButton);
}

TEST_F(NavigationTest, AccessKeysOpenThePartnerTheTemplateAndTheMemo) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 13);
  responder->reply("ListText", "C002");
  input::press('C', ui::AltMask);
  // Alt+C opens the partner with its list; the person picks C002, which is taken at once.
  EXPECT_EQ(Place(w), "1/1");
  EXPECT_EQ(w.lblHead(0).Tag(), "2");
  EXPECT_EQ(w.lblHead(1).Caption(), "C002 上海明达商贸有限公司");
  ASSERT_FALSE(responder->dialogs().empty());
  EXPECT_EQ(responder->dialogs().back().kind, "ListText");
  EXPECT_NE(responder->dialogs().back().detail.find("name=refInput(1)"), std::string::npos);
  input::press('D', ui::AltMask);
  EXPECT_EQ(Place(w), "1/5");
  Pump();  // the list drops down once the host's loop runs
  EXPECT_NE(responder->dialogs().back().detail.find("name=refInput(0) rows=4"), std::string::npos)
      << "the three added entries and the sale order's one template";
  input::press('M', ui::AltMask);
  EXPECT_EQ(Place(w), "6/1");
}

TEST_F(NavigationTest, KeysWhileAMenuIsShownMoveNothing) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 5);
  Order(w).MenuVisible(true);
  input::press(key::Down);
  EXPECT_EQ(Place(w), "2/5");
  Order(w).MenuVisible(false);
  input::press(key::Down);
  EXPECT_EQ(Place(w), "2/4");
}

}  // namespace
}  // namespace head_test
