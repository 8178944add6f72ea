// The line menu popped up with a right click over a line acts on that line, in both windows: a line other
// than the current one becomes current first, as a left click chooses it (the open input committed with
// its checks, a refusal ending the click with no menu), without opening an input, toggling a close mark
// or adding a line. Over the current line, the captions or below the last line the menu shows as it
// always did, for the current line.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/fixture.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "host/controls.h"
#include "save/fixture.h"

namespace commands_test {
namespace {

namespace G = brennick::BillGrid;

class LineMenuTest : public CommandsTest {
 protected:
  // A bill of the operator's own, filled and saved as the host does, of two lines no stock document
  // executed: 4 filing cabinets (item 2), then 10 pens (item 101). Shown with the note cell of line 1 open.
  BillWindow& ShowTwoLines(bool sale) {
    SaveTwoLines(sale);
    BillWindow& w = ShowStored(sale, billID);
    ClickCell(w, 1, G::colPartnerOrderNo);
    return w;
  }
  // The same bill saved, not shown; its second line of another item, in that item's unit, when one is named.
  void SaveTwoLines(bool sale, int secondItem = 101, int secondUnit = 1) {
    for (int line = 1; line <= 2; ++line) {
      const int item = line == 1 ? 2 : secondItem;
      const int unit = line == 1 ? 1 : secondUnit;
      const double quantity = line == 1 ? 4 : 10;
      const save_test::Receipt r = sale ? save_test::SaleLine(line, item, unit, quantity, 9.04)
                                        : save_test::PurchaseLine(line, item, unit, quantity, 8);
      com::SHORT answer = 0;
      com::Bstr text(r.text());
      EXPECT_EQ(sale ? object->FrmSaleOrder_WriteForm(text.get(), &answer)
                     : object->FrmPurchaseOrder_WriteForm(text.get(), &answer),
                com::S_OK);
    }
    com::SHORT saved = 0;
    EXPECT_EQ(sale ? object->FrmSaleOrder_SaveAddBill(&saved) : object->FrmPurchaseOrder_SaveAddBill(&saved),
              com::S_OK);
    EXPECT_EQ(saved, -1) << host->BaseClassObject().MessageLog();
    const char* last =
        sale ? "SELECT MAX(lngSaleOrderID) FROM SaleOrder" : "SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder";
    billID = static_cast<host::Long>(connection->Scalar(last).toLong());
  }
  // A right click over the cell (row 0: the captions), the grid scrolled sideways first when the column
  // lies out of sight; the item of that caption chosen from the menu when one is named. The menu as it
  // showed; none when no menu came up.
  std::optional<ui::PopupRecord> RightClick(BillWindow& w, long row, long col, const std::string& choose = "") {
    ui::FlexGrid& grid = w.GrdCol;
    if (!grid.ColIsVisible(col) || grid.ColPos(col) + grid.ColWidth(col) > grid.Width()) {
      in::scroll(grid, grid.TopRow(), col);
      Pump();
    }
    return Popped(choose, [&] { in::clickCell(grid, row, col, ui::RightButton); });
  }
  std::optional<ui::PopupRecord> Popped(const std::string& choose, const std::function<void()>& press) {
    if (!choose.empty()) responder->choose(choose);
    const std::size_t before = responder->popups().size();
    press();
    Pump();
    if (responder->popups().size() == before) return std::nullopt;
    return responder->popups().back();
  }
  // The lines' items, "," between; an empty line shows as nothing.
  static std::string Items(BillWindow& w) {
    std::string out;
    for (long r = 1; r < w.GrdCol.Rows(); ++r) {
      const std::string id = w.GrdCol.TextMatrix(r, G::colItemID);
      out += (r > 1 ? "," : "") + (id == "0" ? std::string() : id);
    }
    return out;
  }
  // Where the open input stands: "row,col" of its cell; "none" when nothing is open on the sheet.
  static std::string Place(BillWindow& w) {
    const brennick::clsOrder& o = *w.Controller();
    if (!o.CurrentInput() || o.CurrentInput()->Left() < 0) return "none";
    if (o.bytRegion != brennick::InputRegion::GridCell) return "head";
    return std::to_string(o.lngOldRow) + "," + std::to_string(o.lngOldCol);
  }
  // The item of the latest stock ledger the host showed, by its code.
  std::string LedgerItem() {
    for (auto d = responder->dialogs().rbegin(); d != responder->dialogs().rend(); ++d)
      if (d->kind == "StockLedger") {
        const auto at = d->detail.find("item=");
        return at == std::string::npos ? "" : d->detail.substr(at + 5, d->detail.find(' ', at) - at - 5);
      }
    return "";
  }
  std::string ItemCode(const std::string& id) {
    const std::string code = Rows("SELECT TRIM(strItemCode) FROM Item WHERE lngItemID = ?1", {std::stol(id)});
    return code.substr(0, code.find('\n'));
  }
  // The items of the shown bill's stored lines, in their order.
  std::string StoredLines(bool sale) {
    return sale ? Rows("SELECT GROUP_CONCAT(lngItemID) FROM (SELECT lngItemID FROM SaleOrderDetail WHERE "
                       "lngSaleOrderID = ?1 ORDER BY lngRowID)",
                       {billID})
                : Rows("SELECT GROUP_CONCAT(lngItemID) FROM (SELECT lngItemID FROM PurchaseOrderDetail WHERE "
                       "lngPurchaseOrderID = ?1 ORDER BY lngRowID)",
                       {billID});
  }
  // The case's own company: a fresh one after the first, whose boxes are all still to be seen.
  void Fresh(bool& first) {
    Afresh(first);
    seenBoxes = 0;
  }

  host::Long billID = 0;
};

// Each choice of the line menu, and the host's own line commands after a right click left without a
// choice, act on the line right-clicked while line 1 was current; a purchase line leaves the file at once.
TEST_F(LineMenuTest, EachChoiceActsOnTheLineRightClicked) {
  struct Case {
    const char* name;
    bool sale;
    std::function<void(BillWindow&)> act;
    const char* items;   // the lines' items after
    const char* stored;  // the bill's stored lines after
  };
  const auto choose = [this](const char* caption) {
    return [this, caption](BillWindow& w) { RightClick(w, 2, G::colPartnerOrderNo, caption); };
  };
  const auto host = [this](const char* menu) {
    return [this, menu](BillWindow& w) {
      RightClick(w, 2, G::colPartnerOrderNo);
      EXPECT_TRUE(HostMenu(menu)) << menu;
    };
  };
  // Line 1 copied with a right click from line 2, pasted with a right click over line 2 from line 1.
  const auto copyPaste = [this](BillWindow& w) {
    ClickCell(w, 2, G::colPartnerOrderNo);
    RightClick(w, 1, G::colPartnerOrderNo, "复制分录(&C)");
    RightClick(w, 2, G::colPartnerOrderNo, "粘贴分录(&P)");
  };
  // A kit typed over line 1's item and left open: its commit brings the kit's lines in below line 1, and the
  // line clicked moves down with the lines after it.
  const auto kitAbove = [this](BillWindow& w) {
    ClickCell(w, 1, G::colItem);
    in::typeText("K101");
    RightClick(w, 2, G::colPartnerOrderNo, "删除分录(&D)");
  };
  const Case cases[] = {
      {"sale: delete", true, choose("删除分录(&D)"), "2", "2,101\n"},
      {"purchase: delete, at once", false, choose("删除分录(&D)"), "2", "2\n"},
      {"sale: insert", true, choose("插入分录(&I)"), "2,,101", "2,101\n"},
      {"purchase: insert", false, choose("插入分录(&I)"), "2,,101", "2,101\n"},
      {"sale: copy and paste", true, copyPaste, "2,2", "2,101\n"},
      {"purchase: copy and paste", false, copyPaste, "2,2", "2,101\n"},
      {"sale: the host's delete", true, host("mnuEditDelLine"), "2", "2,101\n"},
      {"purchase: the host's delete", false, host("mnuEditDelLine"), "2", "2\n"},
      {"sale: the host's insert", true, host("mnuEditInsLine"), "2,,101", "2,101\n"},
      {"sale: delete, a kit committed above", true, kitAbove, "101,102", "2,101\n"},
      {"purchase: delete, a kit committed above", false, kitAbove, "101,102", "2\n"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(first);
    AnswerYesToEveryQuestion();
    BillWindow& w = ShowTwoLines(c.sale);
    c.act(w);
    EXPECT_EQ(Items(w), c.items);
    EXPECT_EQ(StoredLines(c.sale), c.stored);
    EXPECT_EQ(Boxes().size(), std::string(c.name).find("delete") == std::string::npos ? 0u : 1u)
        << "only the delete's question";
  }
}

// The stock ledger is of the item of the line right-clicked, in both windows.
TEST_F(LineMenuTest, TheLedgerIsOfTheItemOfTheLineRightClicked) {
  for (bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale" : "purchase");
    BillWindow& w = ShowTwoLines(sale);
    RightClick(w, 2, G::colQuantity, "存货明细账查询(&G)");
    EXPECT_EQ(LedgerItem(), ItemCode(w.GrdCol.TextMatrix(2, G::colItemID)));
    RightClick(w, 1, G::colQuantity, "存货明细账查询(&G)");
    EXPECT_EQ(LedgerItem(), ItemCode(w.GrdCol.TextMatrix(1, G::colItemID)));
  }
}

// Where the right click lands decides what it does before the menu: another line becomes current with
// nothing open on it (over its close mark too, which stays as it is); a value the open input refuses
// keeps the menu closed and changes nothing; over the current line, the captions or below the last line
// nothing changes. No press adds a line.
TEST_F(LineMenuTest, ARightClickChoosesAnotherLineAsALeftClickWouldAndNothingMore) {
  struct Case {
    const char* name;
    std::function<void(BillWindow&)> before;  // after the note of line 1 opened
    std::function<std::optional<ui::PopupRecord>(BillWindow&)> press;
    bool menu;
    long current;       // the current line after
    const char* place;  // where the input stands after
    const char* said;   // a box the press showed ("" none)
  };
  const auto nothing = [](BillWindow&) {};
  const auto over = [this](long row, long col) {
    return [this, row, col](BillWindow& w) { return RightClick(w, row, col); };
  };
  const Case cases[] = {
      {"another line", nothing, over(2, G::colPartnerOrderNo), true, 2, "none", ""},
      {"another line's item", nothing, over(2, G::colItem), true, 2, "none", ""},
      {"another line's close mark", nothing, over(2, G::colClosed), true, 2, "none", ""},
      {"another line, a refused value open",
       [](BillWindow& w) {
         ClickCell(w, 1, G::colQuantity);
         in::typeText("abc");
       },
       over(2, G::colQuantity), false, 1, "1,16", "不是有效的数值"},
      {"the current line", nothing, over(1, G::colItem), true, 1, "1,11", ""},
      {"the captions", nothing, over(0, G::colItem), true, 1, "1,11", ""},
      {"below the last line", nothing,
       [this](BillWindow& w) {
         const ui::FlexGrid& grid = w.GrdCol;
         const long last = grid.Rows() - 1;
         const double below = static_cast<double>(grid.RowPos(last) + grid.RowHeight(last) + 200);
         return Popped("", [&] { in::clickAt(w.GrdCol, 300, below, ui::RightButton); });
       },
       true, 1, "1,11", ""},
  };
  bool first = true;
  for (bool sale : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sale ? "sale: " : "purchase: ") + c.name);
      Fresh(first);
      BillWindow& w = ShowTwoLines(sale);
      c.before(w);
      Boxes();
      const std::string items = Items(w), closed = w.GrdCol.TextMatrix(2, G::colClosed);
      const bool changed = w.Controller()->blnIsChanged;
      const std::optional<ui::PopupRecord> menu = c.press(w);
      EXPECT_EQ(menu.has_value(), c.menu);
      EXPECT_EQ(w.GrdCol.Row(), c.current);
      EXPECT_EQ(Place(w), c.place);
      EXPECT_EQ(Items(w), items) << "no line added or lost";
      EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colClosed), closed) << "no close mark toggled";
      EXPECT_EQ(w.Controller()->blnIsChanged, changed);
      EXPECT_EQ(w.GrdCol.HasFocus(), std::string(c.place) == "none") << "nothing open: the keys are the grid's";
      const std::vector<std::string> told = Boxes();
      if (*c.said) {
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.said), std::string::npos) << told[0];
      } else {
        EXPECT_TRUE(told.empty()) << told.front();
        // The keys go on from the line the press left current.
        in::press(ui::key::Tab);
        Pump();
        EXPECT_EQ(Place(w).substr(0, 2), std::to_string(c.current) + ",") << Place(w);
      }
    }
}

// A bill that takes no change: the line right-clicked becomes current all the same, the menu offers
// nothing that changes the bill, and what it offers (copy, the ledger) acts on that line.
TEST_F(LineMenuTest, ABillThatTakesNoChangeOffersTheLineRightClickedWhatItOffers) {
  struct Case {
    const char* name;
    bool sale;
    const char* prepare;
  };
  const Case cases[] = {
      {"approved", true, "UPDATE SaleOrder SET bytStatus = 2 WHERE lngSaleOrderID = ?1"},
      {"approved", false, "UPDATE PurchaseOrder SET bytStatus = 2 WHERE lngPurchaseOrderID = ?1"},
      {"void", false, "UPDATE PurchaseOrder SET blnIsVoid = 1 WHERE lngPurchaseOrderID = ?1"},
      {"another maker's", true, "UPDATE SaleOrder SET lngOperatorID = 2 WHERE lngSaleOrderID = ?1"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sale ? "sale: " : "purchase: ") + c.name);
    Fresh(first);
    ShowTwoLines(c.sale);
    connection->Execute(c.prepare, {billID});
    BillWindow& w = ShowStored(c.sale, billID);
    ClickCell(w, 1, G::colQuantity);
    const std::optional<ui::PopupRecord> menu = RightClick(w, 2, G::colQuantity, "复制分录(&C)");
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(w.GrdCol.Row(), 2);
    EXPECT_EQ(Enabled(*menu, "插入分录(&I)"), 0);
    EXPECT_EQ(Enabled(*menu, "删除分录(&D)"), 0);
    EXPECT_EQ(Enabled(*menu, "粘贴分录(&P)"), 0);
    EXPECT_EQ(Enabled(*menu, "复制分录(&C)"), 1);
    EXPECT_EQ(w.Controller()->RowCopy().at(G::colItemID), w.GrdCol.TextMatrix(2, G::colItemID));
    RightClick(w, 1, G::colQuantity, "存货明细账查询(&G)");
    EXPECT_EQ(w.GrdCol.Row(), 1);
    EXPECT_EQ(LedgerItem(), ItemCode(w.GrdCol.TextMatrix(1, G::colItemID)));
    EXPECT_EQ(Items(w), "2,101");
    EXPECT_FALSE(w.Controller()->blnIsChanged);
  }
}

// The grid makes the cell pressed current as it takes a left press. A press the window does nothing with
// (a column the operator may not change, the position of a line whose item keeps no stock, a value open
// that its checks refuse), clicked or double-clicked, leaves the current line and cell as they were, the
// input open on them with the keys; so does a press that ends once the open input is committed, choosing no
// cell (on the captions, or one whose commit brought a kit's lines in). What follows acts on the line that
// was current: the line menu by its key, the host's delete of a line, Tab.
TEST_F(LineMenuTest, APressThatChoosesNoCellLeavesTheCurrentLineToWhatFollows) {
  // What follows the press, as bits: a row names those that still act on a line after its press.
  enum Then : unsigned { kNothing = 0, kMenuKey = 1, kHostDelete = 2, kTab = 4 };
  constexpr unsigned kAll = kMenuKey | kHostDelete | kTab;
  struct Press {
    const char* name;
    bool sale;
    bool withoutPriceRights;  // the operator may change neither prices nor discounts
    int secondItem, secondUnit;
    std::function<void(BillWindow&)> open;
    long row, col;        // the cell pressed
    bool twice;           // a double click
    const char* items;    // the lines' items after the press
    long current;         // the line current after it
    const char* place;    // where the input stands after it
    const char* said;     // the box the press showed ("" none)
    unsigned follows;     // Then
    const char* deleted;  // the lines' items once the current line is deleted
  };
  // Line 1's (or 2's) quantity opened, the grid scrolled so that the prices and the position are in sight.
  const auto quantity = [](long line) {
    return [line](BillWindow& w) {
      in::scroll(w.GrdCol, w.GrdCol.TopRow(), G::colPosition);
      Pump();
      ClickCell(w, line, G::colQuantity);
    };
  };
  // A kit typed over line 1's item and left open.
  const auto kit = [](BillWindow& w) {
    ClickCell(w, 1, G::colItem);
    in::typeText("K101");
  };
  // A quantity line 1 refuses, left open.
  const auto badQuantity = [quantity](BillWindow& w) {
    quantity(1)(w);
    in::typeText("abc");
  };
  // A bill date the head refuses, left open with line 1 current.
  const auto badDate = [](BillWindow& w) {
    ClickCell(w, 1, G::colPartnerOrderNo);
    in::click(w.lblField(3));
    Pump();
    in::typeText("2026-13-45");
  };
  const Press presses[] = {
      {"purchase: a price", false, true, 101, 1, quantity(1), 2, G::colPrice, false, "2,101", 1, "1,16", "", kAll,
       "101"},
      {"purchase: a price, double-clicked", false, true, 101, 1, quantity(1), 2, G::colPrice, true, "2,101", 1,
       "1,16", "", kAll, "101"},
      {"purchase: a local amount", false, true, 101, 1, quantity(1), 2, G::colAmount, false, "2,101", 1, "1,16", "",
       kAll, "101"},
      {"purchase: the discount", false, true, 101, 1, quantity(1), 2, G::colDiscountRate, false, "2,101", 1, "1,16",
       "", kAll, "101"},
      {"sale: a service's position", true, false, 106, 6, quantity(1), 2, G::colPosition, false, "2,106", 1, "1,16",
       "", kAll, "106"},
      {"purchase: a service's position", false, false, 106, 6, quantity(1), 2, G::colPosition, false, "2,106", 1,
       "1,16", "", kAll, "106"},
      {"sale: a line's value refused", true, false, 101, 1, badQuantity, 2, G::colQuantity, false, "2,101", 1, "1,16",
       "不是有效的数值", kNothing, ""},
      {"sale: a head value refused", true, false, 101, 1, badDate, 2, G::colPartnerOrderNo, false, "2,101", 1, "head",
       "日期格式非法", kNothing, ""},
      {"purchase: a head value refused", false, false, 101, 1, badDate, 2, G::colPartnerOrderNo, false, "2,101", 1,
       "head", "日期格式非法", kNothing, ""},
      {"sale: the captions", true, false, 101, 1, quantity(2), 0, G::colQuantity, false, "2,101", 2, "none", "",
       kHostDelete, "2"},
      {"purchase: the captions", false, false, 101, 1, quantity(2), 0, G::colQuantity, false, "2,101", 2, "none", "",
       kHostDelete, "2"},
      {"sale: a kit committed", true, false, 101, 1, kit, 2, G::colPartnerOrderNo, false, "101,102,101", 1, "none",
       "", kAll, "102,101"},
      {"purchase: a kit committed", false, false, 101, 1, kit, 2, G::colPartnerOrderNo, false, "101,102,101", 1,
       "none", "", kAll, "102,101"},
  };
  const std::pair<Then, const char*> follows[] = {
      {kNothing, "nothing"}, {kMenuKey, "the line menu's key"}, {kHostDelete, "the host's delete"}, {kTab, "Tab"}};
  bool first = true;
  for (const Press& p : presses)
    for (const auto& [then, what] : follows) {
      if (then == kNothing ? p.follows != kNothing : (p.follows & then) == 0) continue;
      SCOPED_TRACE(std::string(p.name) + ", then " + what);
      Fresh(first);
      AnswerYesToEveryQuestion();
      SaveTwoLines(p.sale, p.secondItem, p.secondUnit);
      if (p.withoutPriceRights) {
        connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 1");
        connection->Execute("INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES (1, 2, 0), "
                            "(1, 3, 0), (1, 4, 0), (1, 17, 0), (1, 55, 0)");
        connection->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (1, 5001), (1, 5002), "
                            "(1, 5003), (1, 5004), (1, 5101), (1, 5102), (1, 5103), (1, 5104)");
      }
      BillWindow& w = ShowStored(p.sale, billID);
      p.open(w);
      Boxes();
      if (p.twice) {
        in::dblClickCell(w.GrdCol, p.row, p.col);
      } else {
        in::clickCell(w.GrdCol, p.row, p.col);
      }
      Pump();
      const std::vector<std::string> said = Boxes();
      ASSERT_EQ(said.size(), *p.said ? 1u : 0u) << (said.empty() ? "" : said.front());
      if (*p.said) {
        EXPECT_NE(said.front().find(p.said), std::string::npos) << said.front();
      }
      EXPECT_EQ(Items(w), p.items);
      EXPECT_EQ(w.GrdCol.Row(), p.current);
      EXPECT_EQ(Place(w), p.place);
      if (std::string(p.place) != "none") {
        EXPECT_FALSE(w.GrdCol.HasFocus()) << "the input open keeps the keys";
      }
      const long stoodOn = w.GrdCol.Col();
      switch (then) {
        case kNothing:
          break;
        case kMenuKey:
          ASSERT_TRUE(Popped("删除分录(&D)", [] { in::press(ui::key::Apps); }).has_value());
          EXPECT_EQ(Items(w), p.deleted);
          break;
        case kHostDelete:
          EXPECT_TRUE(HostMenu("mnuEditDelLine"));
          EXPECT_EQ(Items(w), p.deleted);
          break;
        case kTab:
          in::press(ui::key::Tab);
          Pump();
          // On along the line: a cell after the one the keys stood on, opened or (a price the operator may not
          // change) only stood on.
          EXPECT_EQ(w.GrdCol.Row(), p.current);
          EXPECT_GT(w.GrdCol.Col(), stoodOn);
          if (Place(w) != "none") {
            EXPECT_EQ(Place(w), std::to_string(p.current) + "," + std::to_string(w.GrdCol.Col()));
          }
          break;
      }
      const std::vector<std::string> told = Boxes();
      EXPECT_EQ(told.size(), then == kMenuKey || then == kHostDelete ? 1u : 0u) << "only the delete's question";
    }
}

}  // namespace
}  // namespace commands_test
