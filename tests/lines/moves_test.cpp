// Where every key takes the focus from every place of the sheet: from each place (reached by a click or
// the keys that lead there) each of Tab, Shift+Tab, Enter and the arrows is pressed once, and the place
// it ends on is written down. One table per kind of bill: a new sale without a partner, a sale and a
// purchase with a partner and a line.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"

namespace lines_test {
namespace {

// A named way of reaching one place on the bill. Table runs go again before every key, so each key
// is measured from a fresh arrival and never from where the previous key left the focus.
struct Start {
  const char* name;
  std::function<void(BillWindow&)> go;
};

// A key is printed as "name=place" in a table line. The walk test matches steps to keys by this
// name, so every name must differ. One press may send several keys, and only the place after the
// last of them is recorded.
struct Key {
  const char* name;
  std::function<void()> press;
};

// Where renders the current place as text. Keys and Starts list what to press and where to begin.
// Table crosses the two lists. boxesSeen_ carries the count of messages seen from one Where call
// to the next.
class MovesTest : public LinesTest {
 protected:
  // The place: region/index, the grid's cell for the grid's two regions, "-" when no input stands on
  // the sheet's other places, "!" when a message was said. Whether a cell's input shows is the cell
  // entry's business.
  std::string Where(BillWindow& w) {
    // The order controller supplies the place: bytRegion and bytIndex give the "region/index"
    // head, for example region 2 index 5 printing "2/5".
    clsOrder& o = Order(w);
    std::string out = std::to_string(o.bytRegion) + "/" + std::to_string(o.bytIndex);
    // Only the two grid regions append the grid's row and column, so a cell prints as "4/1@1,1"
    // and the same region/index on another row or column still reads differently.
    const bool grid =
        o.bytRegion == brennick::InputRegion::GridCell || o.bytRegion == brennick::InputRegion::GridNoInput;
    if (grid) out += "@" + std::to_string(w.GrdCol.Row()) + "," + std::to_string(w.GrdCol.Col());
    // Outside the grid, "-" marks a place with no input. An input whose Left() is negative counts
    // as none here, the same as a null CurrentInput().
    if (!grid && (!o.CurrentInput() || o.CurrentInput()->Left() < 0)) out += "-";
    // Any change in the responder's box count since the last call adds "!" once. boxesSeen_ then
    // catches up, so the same message is not reported again by the next call.
    if (responder->boxes().size() != boxesSeen_) {
      boxesSeen_ = responder->boxes().size();
      out += "!";
    }
    return out;
  }

  // The click lands a third of the way across and halfway down the label, which is inside the
  // label whatever its size.
  static void ClickLabel(ui::Window& label) { input::clickAt(label, label.Width() / 3, label.Height() / 2); }

  // The order of this list is the order of the "key=place" entries on every table line. The list
  // is rebuilt on each call, so nothing pressed earlier is held in it.
  static std::vector<Key> Keys() {
    return {
        {"Tab", [] { Tab(); }},
        {"S-Tab", [] { ShiftTab(); }},
        {"Enter", [] { input::press(key::Return); }},
        {"Left", [] { input::press(key::Left); }},
        {"Right", [] { input::press(key::Right); }},
        {"Up", [] { input::press(key::Up); }},
        {"Down", [] { input::press(key::Down); }},
        {"Home,Left", [] {
           // Home runs first and Left second; the table shows only where the pair ends.
           input::press(key::Home);
           input::press(key::Left);
         }},
        {"End,Right", [] {
           // End runs first and Right second; as with Home,Left, the place is taken only after
           // both.
           input::press(key::End);
           input::press(key::Right);
         }},
    };
  }

  // The list holds ten named starts, then eight "field" starts, six "cell" starts in row 1 and one
  // "lastCell". That makes 25 entries, which is why each expected table below has 25 lines in this
  // order.
  static std::vector<Start> Starts(long lastRow) {
    std::vector<Start> starts = {
        {"head1", [](BillWindow& w) { ClickLabel(w.lblHead(1)); }},
        {"head3", [](BillWindow& w) { ClickLabel(w.lblHead(3)); }},
        {"head5", [](BillWindow& w) { ClickLabel(w.lblHead(5)); }},
        {"title0", [](BillWindow& w) { ClickLabel(w.lblTitle(1)); }},
        {"title1", [](BillWindow& w) { ClickLabel(w.lblTitle(3)); }},
        {"memo", [](BillWindow& w) { ClickLabel(w.lblMemo(1)); }},
        {"button0",
         [](BillWindow& w) {
           // Field 13 is clicked and Escape pressed; in all three tables this start is recorded at
           // 5/0-.
           ClickField(w, 13);
           input::press(key::Escape);
         }},
        {"box",
         [](BillWindow& w) {
           ClickLabel(w.lblHead(1));
           // Shift+Tab from the first head input; the tables record this start at 7/0-.
           ShiftTab();
         }},
        {"lastBox",
         [](BillWindow& w) {
           ClickLabel(w.lblHead(5));
           // Right from the fifth head input; the tables record 7/2-.
           input::press(key::Right);
         }},
        {"lastButton",
         [](BillWindow& w) {
           ClickLabel(w.lblHead(1));
           // Two Shift+Tabs back from the first head input; recorded at 5/14- on the sale and
           // 5/15- on the purchase.
           ShiftTab();
           ShiftTab();
         }},
    };
    // All eight entries share the name "field", so their table lines are told apart only by their
    // order and the place each records.
    for (int field : {0, 1, 3, 5, 9, 10, 12, 13})
      starts.push_back({"field", [field](BillWindow& w) { ClickField(w, field); }});
    // A column that cannot be clicked makes the start throw, and its line reads "cell not shown".
    // All three tables show this for the fifth column here, G::colAmountTax.
    for (int col : {G::colItem, G::colQuantity, G::colPrice, G::colDiscountRate, G::colAmountTax, G::colDoneQuantity})
      starts.push_back({"cell", [col](BillWindow& w) { ClickCell(w, 1, col); }});
    // lastRow is captured once, from the grid as it stood when Table began, and not re-read as
    // keys add rows.
    starts.push_back({"lastCell", [lastRow](BillWindow& w) { ClickCell(w, lastRow, G::colItem); }});
    return starts;
  }

  // One line per place: the place reached, then where each key led from it.
  std::vector<std::string> Table(BillWindow& w) {
    std::vector<std::string> lines;
    // Rows() counts row 0 too, so Rows() - 1 is the index of the grid's last row.
    const long lastRow = w.GrdCol.Rows() - 1;
    // Every key is pressed after its own fresh run of start.go, so an entry is one key from the
    // arrival place and never a chain of keys.
    for (const Start& start : Starts(lastRow)) {
      std::string line;
      for (const Key& k : Keys()) {
        // If go throws on any pass, the line becomes just "<name> not shown" and the remaining
        // keys are skipped.
        try {
          start.go(w);
        } catch (const std::exception&) {
          // What cannot be clicked (hidden on this bill) is no place of it.
          line = std::string(start.name) + " not shown";
          break;
        }
        // Where runs here even when its result is not printed. It absorbs any message the arrival
        // raised, so a "!" after a key reports only what that key caused.
        const std::string from = Where(w);
        // Only the first arrival's place enters the line head, for example "head1 1/1:". Later
        // arrivals are assumed to land on the same place.
        if (line.empty()) line = std::string(start.name) + " " + from + ":";
        k.press();
        // Each key adds an entry such as " Tab=1/5", so a full line reads "head1 1/1: Tab=1/5
        // S-Tab=7/0- ...".
        line += " " + std::string(k.name) + "=" + Where(w);
      }
      lines.push_back(line);
    }
    return lines;
  }

  // Starts at 0, so messages shown before the first Where also make that call print "!".
  std::size_t boxesSeen_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(MovesTest, NewSaleWithoutAPartner) {
  // A new sale with no partner, so the grid's first line holds no item.
  NewSale();
  const Lines table = Table(Sale());
  const Lines expected = {
      "head1 1/1: Tab=1/5 S-Tab=7/0- Enter=1/5 Left=2/3 Right=1/5 Up=2/3 Down=2/3 Home,Left=2/3 "
          "End,Right=1/5",
      "head3 not shown",
      "head5 1/5: Tab=2/3 S-Tab=1/1 Enter=2/3 Left=1/1 Right=7/2- Up=1/1 Down=2/3 Home,Left=1/1 "
          "End,Right=7/2-",
      "title0 7/2-: Tab=5/0- S-Tab=7/2- Enter=5/0- Left=7/2- Right=5/0- Up=7/2- Down=5/0- "
          "Home,Left=7/2- End,Right=5/0-",
      "title1 not shown",
      "memo 6/1: Tab=5/0- S-Tab=4/1@1,1 Enter=5/0- Left=4/1@1,1 Right=7/0- Up=4/1@1,1 Down=7/0- "
          "Home,Left=4/1@1,1 End,Right=7/0-",
      "button0 5/0-: Tab=5/1- S-Tab=7/2- Enter=5/0-! Left=7/2- Right=5/1- Up=7/2- Down=5/1- "
          "Home,Left=7/2- End,Right=5/1-",
      "box 7/0-: Tab=1/1 S-Tab=5/14- Enter=1/1 Left=5/14- Right=1/1 Up=5/14- Down=1/1 "
          "Home,Left=5/14- End,Right=1/1",
      "lastBox 7/2-: Tab=5/0- S-Tab=1/5 Enter=5/0- Left=1/5 Right=5/0- Up=1/5 Down=5/0- "
          "Home,Left=1/5 End,Right=5/0-",
      "lastButton 5/14-: Tab=7/0- S-Tab=5/13- Enter=7/0- Left=5/13- Right=7/0- Up=5/13- "
          "Down=7/0- Home,Left=5/13- End,Right=7/0-",
      "field 7/0-: Tab=1/1 S-Tab=7/0- Enter=1/1 Left=2/3 Right=2/5 Up=2/3 Down=2/5 "
          "Home,Left=2/3 End,Right=2/5",
      // The own organization's field, read-only: the click leaves the department, the keys go on from it.
      "field 2/5-: Tab=2/4 S-Tab=2/5 Enter=2/4 Left=2/5 Right=2/4 Up=2/5 Down=2/4 Home,Left=2/5 "
          "End,Right=2/4",
      "field 2/3: Tab=2/5 S-Tab=1/5 Enter=2/5 Left=1/5 Right=2/5 Up=1/5 Down=2/5 Home,Left=1/5 "
          "End,Right=2/5",
      "field 2/5: Tab=2/4 S-Tab=2/3 Enter=2/4 Left=2/3 Right=2/4 Up=2/3 Down=2/4 Home,Left=2/3 "
          "End,Right=2/4",
      "field 2/9: Tab=4/1@1,1 S-Tab=2/10 Enter=4/1@1,1 Left=2/10 Right=4/1@1,1 Up=2/10 "
          "Down=4/1@1,1 Home,Left=2/10 End,Right=4/1@1,1",
      "field 2/10: Tab=2/9 S-Tab=2/12 Enter=2/9 Left=2/12 Right=2/9 Up=2/12 Down=2/9 "
          "Home,Left=2/12 End,Right=2/9",
      "field 2/12: Tab=2/10 S-Tab=2/13 Enter=2/10 Left=2/13 Right=2/10 Up=2/13 Down=2/10 "
          "Home,Left=2/13 End,Right=2/10",
      "field 2/13: Tab=2/12 S-Tab=2/6 Enter=2/12 Left=2/6 Right=2/12 Up=2/6 Down=2/12 "
          "Home,Left=2/6 End,Right=2/12",
      "cell 4/1@1,1: Tab=6/1 S-Tab=2/10 Enter=6/1 Left=4/1@1,1 Right=6/1 Up=2/17 Down=6/1 "
          "Home,Left=4/1@1,1 End,Right=6/1",
      "cell 4/1@1,1: Tab=6/1 S-Tab=2/10 Enter=6/1 Left=4/1@1,1 Right=6/1 Up=2/17 Down=6/1 "
          "Home,Left=4/1@1,1 End,Right=6/1",
      "cell 4/1@1,1: Tab=6/1 S-Tab=2/10 Enter=6/1 Left=4/1@1,1 Right=6/1 Up=2/17 Down=6/1 "
          "Home,Left=4/1@1,1 End,Right=6/1",
      "cell 4/1@1,1: Tab=6/1 S-Tab=2/10 Enter=6/1 Left=4/1@1,1 Right=6/1 Up=2/17 Down=6/1 "
          "Home,Left=4/1@1,1 End,Right=6/1",
      "cell not shown",
      "cell 6/1-: Tab=5/0- S-Tab=7/2- Enter=5/0- Left=7/2- Right=5/0- Up=7/2- Down=5/0- "
          "Home,Left=7/2- End,Right=5/0-",
      "lastCell 4/1@1,1: Tab=6/1 S-Tab=2/10 Enter=6/1 Left=4/1@1,1 Right=6/1 Up=2/17 Down=6/1 "
          "Home,Left=4/1@1,1 End,Right=6/1",
  };
  // Joined(table) prints the actual table on failure, ready to compare line by line or paste back
  // as the expected list.
  EXPECT_EQ(table, expected) << Joined(table);
}

TEST_F(MovesTest, SaleWithAPartnerAndALine) {
  // With a partner and an item typed, the line's further cells take input. From cell 1,1, Tab now
  // reaches 4/11@1,11 instead of the memo at 6/1 seen on the partnerless sale.
  NewSaleFor("C001");
  TypeCell(Sale(), 1, G::colItem, "P101");
  const Lines table = Table(Sale());
  const Lines expected = {
      "head1 1/1: Tab=1/5 S-Tab=7/0- Enter=1/5 Left=3/0 Right=1/5 Up=3/0 Down=3/0 Home,Left=3/0 "
          "End,Right=1/5",
      "head3 not shown",
      "head5 1/5: Tab=3/0 S-Tab=1/1 Enter=3/0 Left=1/1 Right=7/2- Up=1/1 Down=2/3 Home,Left=1/1 "
          "End,Right=7/2-",
      "title0 3/0: Tab=2/3 S-Tab=1/5 Enter=2/3 Left=1/5 Right=2/3 Up=1/1 Down=2/3 Home,Left=1/5 "
          "End,Right=2/3",
      "title1 not shown",
      "memo 6/1: Tab=5/0- S-Tab=4/1@1,1 Enter=5/0- Left=4/1@1,1 Right=7/0- Up=4/1@1,1 Down=7/0- "
          "Home,Left=4/1@1,1 End,Right=7/0-",
      "button0 5/0-: Tab=5/1- S-Tab=7/2- Enter=4/1@1,1! Left=7/2- Right=5/1- Up=7/2- Down=5/1- "
          "Home,Left=7/2- End,Right=5/1-",
      "box 7/0-: Tab=1/1 S-Tab=5/14- Enter=1/1 Left=5/14- Right=1/1 Up=5/14- Down=1/1 "
          "Home,Left=5/14- End,Right=1/1",
      "lastBox 7/2-: Tab=5/0- S-Tab=1/5 Enter=5/0- Left=1/5 Right=5/0- Up=1/5 Down=5/0- "
          "Home,Left=1/5 End,Right=5/0-",
      "lastButton 5/14-: Tab=7/0- S-Tab=5/13- Enter=7/0- Left=5/13- Right=7/0- Up=5/13- "
          "Down=7/0- Home,Left=5/13- End,Right=7/0-",
      "field 7/0-: Tab=1/1 S-Tab=7/0- Enter=1/1 Left=3/0 Right=2/3 Up=1/5 Down=2/3 "
          "Home,Left=3/0 End,Right=2/3",
      "field 2/3-: Tab=2/5 S-Tab=2/3 Enter=2/5 Left=2/3 Right=2/5 Up=2/3 Down=2/5 Home,Left=2/3 "
          "End,Right=2/5",
      "field 2/3: Tab=2/5 S-Tab=3/0 Enter=2/5 Left=3/0 Right=2/5 Up=1/5 Down=2/5 Home,Left=3/0 "
          "End,Right=2/5",
      "field 2/5: Tab=2/4 S-Tab=2/3 Enter=2/4 Left=2/3 Right=2/4 Up=2/3 Down=2/4 Home,Left=2/3 "
          "End,Right=2/4",
      "field 2/9: Tab=4/1@1,1 S-Tab=2/10 Enter=4/1@1,1 Left=2/10 Right=4/1@1,1 Up=2/10 "
          "Down=4/1@1,1 Home,Left=2/10 End,Right=4/1@1,1",
      "field 2/10: Tab=2/9 S-Tab=2/12 Enter=2/9 Left=2/12 Right=2/9 Up=2/12 Down=2/9 "
          "Home,Left=2/12 End,Right=2/9",
      "field 2/12: Tab=2/10 S-Tab=2/13 Enter=2/10 Left=2/13 Right=2/10 Up=2/13 Down=2/10 "
          "Home,Left=2/13 End,Right=2/10",
      "field 2/13: Tab=2/12 S-Tab=2/6 Enter=2/12 Left=2/6 Right=2/12 Up=2/6 Down=2/12 "
          "Home,Left=2/6 End,Right=2/12",
      "cell 4/1@1,1: Tab=4/11@1,11 S-Tab=2/10 Enter=4/11@1,11 Left=4/1@1,1 Right=4/11@1,11 "
          "Up=2/17 Down=4/1@2,1 Home,Left=4/1@1,1 End,Right=4/11@1,11",
      "cell 4/16@1,16: Tab=4/20@1,20 S-Tab=4/15@1,15 Enter=4/20@1,20 Left=4/15@1,15 "
          "Right=4/20@1,20 Up=2/17 Down=4/1@2,1 Home,Left=4/15@1,15 End,Right=4/20@1,20",
      "cell 4/20@1,20: Tab=4/21@1,21 S-Tab=4/16@1,16 Enter=4/21@1,21 Left=4/16@1,16 "
          "Right=4/21@1,21 Up=2/17 Down=4/1@2,1 Home,Left=4/16@1,16 End,Right=4/21@1,21",
      "cell 4/22@1,22: Tab=4/23@1,23 S-Tab=4/21@1,21 Enter=4/23@1,23 Left=4/21@1,21 "
          "Right=4/23@1,23 Up=2/17 Down=4/1@2,1 Home,Left=4/21@1,21 End,Right=4/23@1,23",
      "cell not shown",
      "cell 4/23@1,27: Tab=4/30@1,30 S-Tab=4/25@1,25 Enter=4/30@1,30 Left=4/24@1,24 "
          "Right=4/30@1,30 Up=2/17 Down=4/1@1,1 Home,Left=4/1@1,1 End,Right=4/1@1,81",
      "lastCell 4/1@1,1: Tab=4/11@1,11 S-Tab=2/10 Enter=4/11@1,11 Left=4/1@1,1 Right=4/11@1,11 "
          "Up=2/17 Down=4/1@2,1 Home,Left=4/1@1,1 End,Right=4/11@1,11",
  };
  EXPECT_EQ(table, expected) << Joined(table);
}

TEST_F(MovesTest, PurchaseWithASupplierAndALine) {
  // Unlike either sale, the purchase shows the second title, which records 3/1. Its last button is
  // also at index 15, where the sale's is at 14.
  NewPurchaseFor("V002");
  TypeCell(Purchase(), 1, G::colItem, "P101");
  const Lines table = Table(Purchase());
  const Lines expected = {
      "head1 1/1: Tab=1/5 S-Tab=7/0- Enter=1/5 Left=3/0 Right=1/5 Up=3/0 Down=3/0 Home,Left=3/0 "
          "End,Right=1/5",
      "head3 not shown",
      "head5 1/5: Tab=3/0 S-Tab=1/1 Enter=3/0 Left=1/1 Right=7/2- Up=1/1 Down=2/3 Home,Left=1/1 "
          "End,Right=7/2-",
      "title0 3/0: Tab=3/1 S-Tab=1/5 Enter=3/1 Left=1/5 Right=3/1 Up=1/1 Down=3/1 Home,Left=1/5 "
          "End,Right=3/1",
      "title1 3/1: Tab=2/3 S-Tab=3/0 Enter=2/3 Left=3/0 Right=2/3 Up=1/1 Down=2/3 Home,Left=3/0 "
          "End,Right=2/3",
      "memo 6/1: Tab=5/0- S-Tab=4/1@1,1 Enter=5/0- Left=4/1@1,1 Right=7/0- Up=4/1@1,1 Down=7/0- "
          "Home,Left=4/1@1,1 End,Right=7/0-",
      "button0 5/0-: Tab=5/1- S-Tab=7/2- Enter=5/0-! Left=7/2- Right=5/1- Up=7/2- Down=5/1- "
          "Home,Left=7/2- End,Right=5/1-",
      "box 7/0-: Tab=1/1 S-Tab=5/15- Enter=1/1 Left=5/15- Right=1/1 Up=5/15- Down=1/1 "
          "Home,Left=5/15- End,Right=1/1",
      "lastBox 7/2-: Tab=5/0- S-Tab=1/5 Enter=5/0- Left=1/5 Right=5/0- Up=1/5 Down=5/0- "
          "Home,Left=1/5 End,Right=5/0-",
      "lastButton 5/15-: Tab=7/0- S-Tab=5/14- Enter=7/0- Left=5/14- Right=7/0- Up=5/14- "
          "Down=7/0- Home,Left=5/14- End,Right=7/0-",
      "field 7/0-: Tab=1/1 S-Tab=7/0- Enter=1/1 Left=3/0 Right=3/1 Up=1/1 Down=3/0 "
          "Home,Left=1/5 End,Right=7/2-",
      "field 7/2-: Tab=5/0- S-Tab=7/2- Enter=5/0- Left=7/2- Right=5/0- Up=7/2- Down=5/0- "
          "Home,Left=7/2- End,Right=5/0-",
      "field 2/3: Tab=2/5 S-Tab=3/1 Enter=2/5 Left=3/1 Right=2/5 Up=1/5 Down=2/5 Home,Left=3/1 "
          "End,Right=2/5",
      "field 2/5: Tab=2/4 S-Tab=2/3 Enter=2/4 Left=2/3 Right=2/4 Up=2/3 Down=2/4 Home,Left=2/3 "
          "End,Right=2/4",
      "field 2/9: Tab=4/1@1,1 S-Tab=2/10 Enter=4/1@1,1 Left=2/10 Right=4/1@1,1 Up=2/10 "
          "Down=4/1@1,1 Home,Left=2/10 End,Right=4/1@1,1",
      "field 2/10: Tab=2/9 S-Tab=2/12 Enter=2/9 Left=2/12 Right=2/9 Up=2/12 Down=2/9 "
          "Home,Left=2/12 End,Right=2/9",
      "field 2/12: Tab=2/10 S-Tab=2/13 Enter=2/10 Left=2/13 Right=2/10 Up=2/13 Down=2/10 "
          "Home,Left=2/13 End,Right=2/10",
      "field 2/13: Tab=2/12 S-Tab=2/6 Enter=2/12 Left=2/6 Right=2/12 Up=2/6 Down=2/12 "
          "Home,Left=2/6 End,Right=2/12",
      "cell 4/1@1,1: Tab=4/10@1,10 S-Tab=2/10 Enter=4/10@1,10 Left=4/1@1,1 Right=4/10@1,10 "
          "Up=2/17 Down=4/1@2,1 Home,Left=4/1@1,1 End,Right=4/10@1,10",
      "cell 4/16@1,16: Tab=4/20@1,20 S-Tab=4/15@1,15 Enter=4/20@1,20 Left=4/15@1,15 "
          "Right=4/20@1,20 Up=2/17 Down=4/1@2,1 Home,Left=4/15@1,15 End,Right=4/20@1,20",
      "cell 4/20@1,20: Tab=4/21@1,21 S-Tab=4/16@1,16 Enter=4/21@1,21 Left=4/16@1,16 "
          "Right=4/21@1,21 Up=2/17 Down=4/1@2,1 Home,Left=4/16@1,16 End,Right=4/21@1,21",
      "cell 4/22@1,22: Tab=4/23@1,23 S-Tab=4/21@1,21 Enter=4/23@1,23 Left=4/21@1,21 "
          "Right=4/23@1,23 Up=2/17 Down=4/1@2,1 Home,Left=4/21@1,21 End,Right=4/23@1,23",
      "cell not shown",
      "cell 4/23@1,27: Tab=4/30@1,30 S-Tab=4/25@1,25 Enter=4/30@1,30 Left=4/24@1,24 "
          "Right=4/30@1,30 Up=2/17 Down=4/1@1,1 Home,Left=4/1@1,1 End,Right=4/1@1,81",
      "lastCell 4/1@1,1: Tab=4/10@1,10 S-Tab=2/10 Enter=4/10@1,10 Left=4/1@1,1 Right=4/10@1,10 "
          "Up=2/17 Down=4/1@2,1 Home,Left=4/1@1,1 End,Right=4/10@1,10",
  };
  EXPECT_EQ(table, expected) << Joined(table);
}

// A bill the keys only look at opens no input: the keys go between the buttons, the boxes and the grid
// without an input. One walk of keys from where the bill opens, each with the place it leads to.
TEST_F(MovesTest, StoredBillTheKeysOnlyLookAt) {
  // A closed stored sale: the keys below move only between buttons, boxes and grid cells without
  // an input, shown as region 10.
  ShowClosedStoredSale();
  FrmSaleOrder& w = Sale();
  // The precondition this walk relies on: the bill's second print box is checked.
  ASSERT_EQ(w.chkPrint(2).Value(), 1);
  // The walk starts from the place the bill opens on; every step is pressed from where the
  // previous one ended.
  ASSERT_EQ(Where(w), "5/0-");
  // Each entry is "key=expected place". The same strings serve as the script to press and the
  // expected result, so editing one step changes both.
  const Lines walk = {
      "S-Tab=7/2-", "S-Tab=10/2@1,16", "S-Tab=7/1-", "Down=10/1@1,16", "Tab=5/0-", "Left=7/2-", "Up=10/2@1,16",
      "Left=10/2@1,15", "Left=10/2@1,14", "Up=5/0-", "Up=7/2-", "S-Tab=10/2@1,14", "S-Tab=7/1-", "S-Tab=7/0-",
      "Up=5/14-", "Right=7/0-", "Right=7/1-", "Right=10/1@1,14", "Right=10/1@1,15", "Right=10/1@1,16",
      "Right=10/1@1,18", "Right=10/1@1,19", "Right=10/1@1,20", "Right=10/1@1,21", "Right=10/1@1,22",
      "Right=10/1@1,23", "Right=10/1@1,24", "Right=10/1@1,25", "Right=10/1@1,27", "Right=10/1@1,29",
      "Right=10/1@1,30", "Right=10/1@1,31", "Right=10/1@1,32", "Left=10/1@1,31", "Up=5/0-", "Up=7/2-",
      "Up=10/2@1,31", "Down=7/1-", "Right=10/1@1,31", "Right=10/1@1,32", "Left=10/1@1,31", "S-Tab=7/1-",
      "S-Tab=7/0-", "Tab=7/1-", "Tab=10/1@1,31", "Down=7/1-", "Down=10/1@1,31", "Tab=5/0-", "Right=5/1-", "Up=5/0-",
      "Left=7/2-", "S-Tab=10/2@1,31", "S-Tab=7/1-", "Tab=10/1@1,31", "Right=10/1@1,32"
  };
  Lines steps;
  for (const std::string& step : walk) {
    // The key name is the text before '=', for example "S-Tab" from "S-Tab=7/2-".
    const std::string name = step.substr(0, step.find('='));
    // A name matching no key presses nothing, but a place is still recorded for that step.
    for (const Key& k : Keys())
      if (name == k.name) k.press();
    steps.push_back(name + "=" + Where(w));
  }
  // The whole walk is compared at once. Joined(steps) shows every place actually reached, so the
  // first diverging step can be found.
  EXPECT_EQ(steps, walk) << Joined(steps);
}

}  // namespace
}  // namespace lines_test
