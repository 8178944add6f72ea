// A value typed into a cell whose line or column the clerk then scrolls out of sight is still the value
// being left: the input leaves the sheet with the cell, holding what was typed, and whichever way out
// comes next commits it with its checks, as it would the same value in sight. A refused value brings
// the grid back to its cell with the input over it; an input left as it opened commits nothing.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fixture.h"
#include "platform/ui/menu.h"
#include "save/fixture.h"

namespace lines_test {
namespace {

enum class ScrollWay {
  ClickOtherCell,
  ClickHeadField,
  ClickMemo,
  Tab,
  Enter,
  Esc,
  RightClickSheet,
  SaveButton,
  CtrlEnter,
  HostMenuCommand,
  PreviousBill,
  HostNewBill,
  HostCloses
};

struct ScrollWayCase {
  ScrollWay way;
  const char* name;
  bool saves;   // the way itself saves the bill (after the question, where it asks one)
  bool asks;    // the way asks whether to save a changed bill
  bool leaves;  // the window shows another bill afterwards, or none
};

enum class Typing { Value, Refused, AsOpened };

struct TypingCase {
  Typing typing;
  const char* name;
};

// How the cell went out of sight: the grid scrolled down or sideways, or the window made lower.
enum class Scrolled { Down, Sideways, WindowLowered };

const ScrollWayCase kScrollWays[] = {
    {ScrollWay::ClickOtherCell, "ClickOnAnotherCell", false, false, false},
    {ScrollWay::ClickHeadField, "ClickOnAHeadField", false, false, false},
    {ScrollWay::ClickMemo, "ClickOnTheMemo", false, false, false},
    {ScrollWay::Tab, "Tab", false, false, false},
    {ScrollWay::Enter, "Enter", false, false, false},
    {ScrollWay::Esc, "Esc", false, false, false},
    {ScrollWay::RightClickSheet, "RightClickOnTheSheet", false, false, false},
    {ScrollWay::SaveButton, "SaveButton", true, false, true},
    {ScrollWay::CtrlEnter, "CtrlEnter", true, false, true},
    {ScrollWay::HostMenuCommand, "HostMenuCommand", false, false, false},
    {ScrollWay::PreviousBill, "PreviousBill", true, true, true},
    {ScrollWay::HostNewBill, "HostNewBill", true, true, true},
    {ScrollWay::HostCloses, "HostClosesTheWindow", true, true, true},
};

const TypingCase kTypings[] = {
    {Typing::Value, "Typed"},
    {Typing::Refused, "Refused"},
    {Typing::AsOpened, "LeftAsOpened"},
};

constexpr int kLines = 12;
const char* const kRefusal = "“abc”不是有效的数值，请重新输入！";

class ScrollingTest : public LinesTest {
 protected:
  // A stored bill of kLines lines of the filing cabinet, line n of quantity n, filled and saved through the
  // interface as the host imports it; shown by the host.
  BillWindow& ShowLongBill(bool purchase) {
    for (int line = 1; line <= kLines; ++line) {
      const save_test::Receipt r = purchase ? save_test::PurchaseLine(line, 2, 1, line, 700)
                                            : save_test::SaleLine(line, 2, 1, line, 904);
      com::SHORT answer = 0;
      com::Bstr text(r.text());
      EXPECT_EQ(purchase ? object->FrmPurchaseOrder_WriteForm(text.get(), &answer)
                         : object->FrmSaleOrder_WriteForm(text.get(), &answer),
                com::S_OK);
    }
    com::SHORT saved = 0;
    EXPECT_EQ(purchase ? object->FrmPurchaseOrder_SaveAddBill(&saved) : object->FrmSaleOrder_SaveAddBill(&saved),
              com::S_OK);
    EXPECT_EQ(saved, -1) << host->BaseClassObject().MessageLog();
    billID = connection->Scalar(purchase ? "SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder"
                                         : "SELECT MAX(lngSaleOrderID) FROM SaleOrder")
                 .toLong();
    return ShowStored(!purchase, billID);
  }
  // The stored quantity of the bill's line.
  double StoredQuantity(bool purchase, long line) {
    return connection
        ->Scalar(purchase ? "SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 ORDER BY "
                            "lngRowID LIMIT 1 OFFSET ?2"
                          : "SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 ORDER BY lngRowID "
                            "LIMIT 1 OFFSET ?2",
                 {billID, static_cast<host::Long>(line - 1)})
        .toDouble();
  }
  // The line typed into: one the way of taking it out of sight hides (near the foot of a window made
  // higher first, for the one made lower).
  static long TypedRow(Scrolled how) { return how == Scrolled::WindowLowered ? kLines - 1 : 1; }
  void ShowTypedRow(BillWindow& w, Scrolled how) {
    if (how != Scrolled::WindowLowered) return;
    lowered = &w;
    heightBefore = w.Height();
    for (int step = 0; step < 20 && !w.GrdCol.RowIsVisible(TypedRow(how) + 1); ++step)
      input::resize(w, w.Width(), w.Height() + w.GrdCol.RowHeight(0));
  }
  void ScrollAway(BillWindow& w, Scrolled how) {
    ui::FlexGrid& grid = w.GrdCol;
    switch (how) {
      case Scrolled::Down: return input::scroll(grid, kLines / 2, grid.LeftCol());
      case Scrolled::Sideways: return input::scroll(grid, grid.TopRow(), grid.Cols() - 1);
      case Scrolled::WindowLowered:
        // Lower by a line's height at a time until the grid's bottom edge passes over the line.
        for (int step = 0; step < 20 && grid.RowIsVisible(TypedRow(how)); ++step)
          input::resize(w, w.Width(), w.Height() - grid.RowHeight(0));
        return;
    }
  }
  // The host keeps its windows for the life of the process, loaded again at their last size: the next
  // test finds the window as high as before.
  void TearDown() override {
    if (lowered) lowered->Move(lowered->Left(), lowered->Top(), lowered->Width(), heightBefore);
    LinesTest::TearDown();
  }
  static bool CellInSight(BillWindow& w, long row, long col) {
    return w.GrdCol.RowIsVisible(row) && w.GrdCol.ColIsVisible(col);
  }

  void Leave(ScrollWay way, BillWindow& w, bool purchase) {
    switch (way) {
      case ScrollWay::ClickOtherCell:
        return ClickCell(w, w.GrdCol.TopRow() + 1, G::colQuantity);
      case ScrollWay::ClickHeadField: return ClickField(w, 13);
      case ScrollWay::ClickMemo: return input::click(w.lblMemo(1));
      case ScrollWay::Tab: return Tab();
      case ScrollWay::Enter: return input::press(key::Return);
      case ScrollWay::Esc: return input::press(key::Escape);
      case ScrollWay::RightClickSheet: return input::click(w.LblBack, ui::RightButton);
      case ScrollWay::SaveButton: return input::click(w.cmdButton(4));
      case ScrollWay::CtrlEnter: return input::press(key::Return, ui::CtrlMask);
      case ScrollWay::HostMenuCommand:
        ASSERT_TRUE(host->MainWindowObject().FindMenu("mnuEditFilter")->Choose());
        Pump();
        return;
      case ScrollWay::PreviousBill: return input::press(key::PageUp, ui::CtrlMask);
      case ScrollWay::HostNewBill:
        ASSERT_TRUE(host->MainWindowObject().FindMenu("mnuEditNew")->Choose());
        Pump();
        return;
      case ScrollWay::HostCloses:
        ASSERT_EQ(purchase ? object->Unload_FrmPurchaseOrder() : object->Unload_FrmSaleOrder(), com::S_OK);
        Pump();
        return;
    }
  }

  host::Long billID = 0;
  BillWindow* lowered = nullptr;
  double heightBefore = 0;
};

class ScrolledAwayTest : public ScrollingTest,
                         public ::testing::WithParamInterface<std::tuple<ScrollWayCase, bool, TypingCase, Scrolled>> {};

TEST_P(ScrolledAwayTest, TheNextWayOutCommitsWhatWasTypedAsIfTheCellWereInSight) {
  const auto& [way, purchase, typing, scrolled] = GetParam();
  BillWindow& w = ShowLongBill(purchase);
  const long row = TypedRow(scrolled);
  const std::string place = std::to_string(row) + ",16", held = std::to_string(row);
  ShowTypedRow(w, scrolled);
  ClickCell(w, row, G::colQuantity);
  ASSERT_EQ(CellPlace(w), place);
  if (typing.typing == Typing::Value) Type("77");
  if (typing.typing == Typing::Refused) Type("abc");
  ScrollAway(w, scrolled);
  ASSERT_FALSE(CellInSight(w, row, G::colQuantity)) << "the cell is out of sight";
  ASSERT_EQ(CellPlace(w), "parked") << "the input is shown over no other cell";
  responder->clearRecords();
  const bool changed = typing.typing != Typing::AsOpened;

  // The question whether to save the changed bill takes its default, Yes: the save, or (after a refusal)
  // the window kept on the value.
  Leave(way.way, w, purchase);
  Pump();

  std::vector<std::string> boxes = Boxes();
  if (typing.typing == Typing::Refused) {
    if (way.way == ScrollWay::HostCloses) {
      ASSERT_EQ(boxes.size(), 2u) << Joined(boxes);
      EXPECT_NE(boxes.back().find("的内容已经被修改，是否需要保存？"), std::string::npos) << boxes.back();
      boxes.pop_back();
    }
    EXPECT_EQ(boxes, std::vector<std::string>{kRefusal}) << "the refusal, said once, and nothing else";
    ASSERT_TRUE(w.IsLoaded()) << "the window stays open";
    EXPECT_EQ(Order(w).lngNowID, billID) << "the bill stays";
    EXPECT_TRUE(CellInSight(w, row, G::colQuantity)) << "the grid is back at the cell";
    EXPECT_EQ(CellPlace(w), place) << "the input stands over its cell";
    EXPECT_EQ(Input(w)->Text(), "abc");
    EXPECT_TRUE(InputHasFocus(w));
    EXPECT_EQ(StoredQuantity(purchase, row), row) << "nothing was saved";
    return;
  }
  if (way.asks && changed) {
    ASSERT_EQ(boxes.size(), 1u) << Joined(boxes);
    EXPECT_NE(boxes[0].find("的内容已经被修改，是否需要保存？"), std::string::npos) << boxes[0];
  } else {
    EXPECT_EQ(boxes, std::vector<std::string>{}) << "nothing is asked";
  }
  if (!way.leaves) {
    ASSERT_TRUE(w.IsLoaded());
    EXPECT_EQ(Order(w).lngNowID, billID);
    EXPECT_EQ(Cell(w, row, G::colQuantity), changed ? "77" : held) << "what the line shows";
    EXPECT_EQ(Order(w).blnIsChanged, changed) << "an input left as it opened changes nothing";
    // Saved, to see what the file takes.
    input::press(key::Return, ui::CtrlMask);
    Pump();
    EXPECT_FALSE(w.IsLoaded()) << "saved and closed";
  }
  EXPECT_EQ(StoredQuantity(purchase, row), changed ? 77 : row);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOutOfACellScrolledDown, ScrolledAwayTest,
    ::testing::Combine(::testing::ValuesIn(kScrollWays), ::testing::Bool(), ::testing::ValuesIn(kTypings),
                       ::testing::Values(Scrolled::Down)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Purchase_" : "_Sale_") +
             std::get<2>(info.param).name;
    });

// Scrolled sideways, the column goes out of sight instead of the line; in a window made lower, the line
// goes out of sight under the grid's new edge.
INSTANTIATE_TEST_SUITE_P(
    WaysOutOfACellScrolledSidewaysOrSizedAway, ScrolledAwayTest,
    ::testing::Combine(::testing::Values(kScrollWays[1], kScrollWays[3], kScrollWays[8], kScrollWays[12]),
                       ::testing::Bool(), ::testing::Values(kTypings[0], kTypings[1]),
                       ::testing::Values(Scrolled::Sideways, Scrolled::WindowLowered)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Purchase_" : "_Sale_") +
             std::get<2>(info.param).name +
             (std::get<3>(info.param) == Scrolled::Sideways ? "_Sideways" : "_WindowLowered");
    });

// An address title's input stands on the head, not on a cell: the grid scrolled under it, however far,
// leaves it where it is, with what was typed into it, for the next way out to commit.
struct TitleCase {
  bool purchase;
  int title;                // the title clicked
  const char* typed;        // another address's code
  const char* column;       // where the bill stores the address
  const char* shownBefore;  // what the input opens with
  host::Long stored;        // the address typed
};

class ScrolledUnderTitleTest : public ScrollingTest {};

TEST_F(ScrolledUnderTitleTest, TheGridScrollingUnderAnAddressLeavesItsInputOnTheTitle) {
  const TitleCase cases[] = {
      {false, 1, "A02", "lngCustomerAddressID", "A01 北京市海淀区中关村大街1号", 2},
      {true, 3, "02", "lngOrganizationAddressID", "01 北京市海淀区学院路30号 总部仓库", 2},
  };
  bool first = true;
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.purchase ? "purchase" : "sale");
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    BillWindow& w = ShowLongBill(c.purchase);
    // A line's cell worked first, then the address.
    ClickCell(w, 2, G::colQuantity);
    input::click(w.lblTitle(c.title));
    ASSERT_EQ(Place(w), "3/" + std::to_string(c.title / 2));
    ASSERT_EQ(Input(w)->Text(), c.shownBefore);
    const double left = Input(w)->Left(), top = Input(w)->Top();
    Type(c.typed);
    for (const Scrolled how : {Scrolled::Down, Scrolled::Sideways}) {
      ScrollAway(w, how);
      ASSERT_FALSE(CellInSight(w, 2, G::colQuantity));
      EXPECT_EQ(Input(w)->Left(), left) << "the input stays on its title";
      EXPECT_EQ(Input(w)->Top(), top);
    }
    input::scroll(w.GrdCol, 1, w.GrdCol.FixedCols());
    EXPECT_EQ(Input(w)->Left(), left) << "and is laid over no cell";
    EXPECT_EQ(Input(w)->Top(), top);
    responder->clearRecords();
    input::press(key::Return, ui::CtrlMask);
    Pump();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(w.IsLoaded()) << "saved and closed";
    const std::string table = c.purchase ? "PurchaseOrder" : "SaleOrder";
    EXPECT_EQ(connection->Scalar("SELECT " + std::string(c.column) + " FROM " + table + " WHERE lng" + table +
                                     "ID = ?1",
                                 {billID})
                  .toLong(),
              c.stored);
  }
}

}  // namespace
}  // namespace lines_test
