// A commit that fails half way says so and leaves nothing half written: each statement a value's commit
// runs made to fail in turn (a kit's item typed on a new line, a quantity typed over a line), on both
// windows, left by each way a clerk leaves a cell. The clerk is told "录入的内容没有提交：…", the lines
// are as before the key and the input stays on its cell with what was typed; once the commit goes in, the
// lines and the bill saved are those of a run without the fault.
#include <functional>
#include <string>
#include <vector>

#include "lines/fixture.h"
#include "platform/db/fault.h"

namespace lines_test {
namespace {

struct TypedBeforeLeaving {
  const char* name;
  bool purchase;
  const char* partner;
  const char* region;  // the kind's flexible segment
  long row, col;       // the cell typed into, after line 1 holds one A001 (row 0: head field col)
  const char* text;
  long otherCol;       // a cell of line 1 in sight beside it, which a click leaves it for
};

struct WayOutOfCell {
  const char* name;
  std::function<void(BillWindow&, const TypedBeforeLeaving&)> leave;
  bool saves = false;
};

class FailedCommitTest : public LinesTest {
 protected:
  static void CtrlEnter() {
    input::keyDown(key::Control, ui::CtrlMask);
    input::press(key::Return, ui::CtrlMask);
    input::keyUp(key::Control);
    Pump();
  }
  // A new bill to the partner whose line 1 holds one A001, the input over the cell typed into holding the text.
  BillWindow& Typing(const TypedBeforeLeaving& t) {
    if (t.purchase) {
      NewPurchaseFor(t.partner);
    } else {
      NewSaleFor(t.partner);
    }
    BillWindow& w = t.purchase ? static_cast<BillWindow&>(Purchase()) : static_cast<BillWindow&>(Sale());
    ClickField(w, 17);
    Type(t.region);
    TypeCell(w, 1, G::colItem, "A001");
    TypeCell(w, 1, G::colQuantity, "1");
    if (t.row == 0) {
      ClickField(w, static_cast<int>(t.col));
    } else if (t.row > 1) {
      ClickCell(w, 1, G::colItem);
      input::press(key::Down);
    } else {
      ClickCell(w, t.row, t.col);
    }
    Type(t.text);
    return w;
  }
  // The lines of the bill of the kind stored last: item, quantity, prices and amount each.
  std::string StoredLines(bool purchase) {
    const std::string table = purchase ? "PurchaseOrder" : "SaleOrder";
    auto rs = connection->OpenResultset("SELECT lngItemID || '/' || dblQuantity || '/' || dblPrice || '/' || dblPriceTax "
                                        "|| '/' || dblCurrAmount FROM " + table + "Detail WHERE lng" + table +
                                            "ID = (SELECT MAX(lng" + table + "ID) FROM " + table + ") ORDER BY lng" +
                                            table + "DetailID",
                                        db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    std::string out;
    for (; !rs->IsEOF(); rs->MoveNext()) out += (*rs)[0].toText() + ";";
    return out;
  }
  // The bill of the kind stored last taken out again: the next bill's line is priced from the item's latest
  // sale or purchase, which every bill stored would move.
  void DropStoredBill(bool purchase) {
    const std::string table = purchase ? "PurchaseOrder" : "SaleOrder";
    const std::string last = "(SELECT MAX(lng" + table + "ID) FROM " + table + ")";
    connection->ExecuteScript("DELETE FROM " + table + "Detail WHERE lng" + table + "ID = " + last + "; DELETE FROM " +
                              table + " WHERE lng" + table + "ID = " + last);
  }
  long long Bills(bool purchase) {
    return connection->Scalar(purchase ? "SELECT COUNT(*) FROM PurchaseOrder" : "SELECT COUNT(*) FROM SaleOrder").toLong();
  }
};

TEST_F(FailedCommitTest, AFailedCommitIsToldAndLeavesTheLinesAsTheyWereWhicheverWayTheCellIsLeft) {
  const TypedBeforeLeaving saleKit{"a kit on a new sale line", false, "D001", "01", 2, G::colItem, "K001", G::colItem};
  const TypedBeforeLeaving purchaseKit{"a kit on a new purchase line", true, "V002", "01", 2, G::colItem, "K001",
                                       G::colItem};
  const TypedBeforeLeaving quantity{"a quantity over a sale line", false, "D001", "01", 1, G::colQuantity, "24",
                                    G::colUnit};
  // The currency's commit reads its rate and works every line out again at it.
  const TypedBeforeLeaving currency{"a currency over a sale bill's head", false, "D001", "01", 0, 9, "USD",
                                    G::colItem};
  const WayOutOfCell tab{"Tab", [](BillWindow&, const TypedBeforeLeaving&) { Tab(); }};
  const WayOutOfCell enter{"Enter", [](BillWindow&, const TypedBeforeLeaving&) { input::press(key::Return); }};
  const WayOutOfCell right{"Right", [](BillWindow&, const TypedBeforeLeaving&) { input::press(key::Right); }};
  const WayOutOfCell down{"Down", [](BillWindow&, const TypedBeforeLeaving&) { input::press(key::Down); }};
  const WayOutOfCell click{"a click on another cell",
                           [](BillWindow& w, const TypedBeforeLeaving& t) { ClickCell(w, 1, t.otherCol); }};
  // The save commits what is typed first; the save's own statements failing are the save's table's.
  const WayOutOfCell save{"Ctrl+Enter", [](BillWindow&, const TypedBeforeLeaving&) { CtrlEnter(); }, true};
  const struct {
    const TypedBeforeLeaving& typed;
    const WayOutOfCell& way;
  } cases[] = {{saleKit, tab},       {saleKit, enter},      {saleKit, right},     {saleKit, down},
               {saleKit, click},     {saleKit, save},       {purchaseKit, tab},   {purchaseKit, right},
               {purchaseKit, click}, {purchaseKit, save},   {quantity, enter},    {quantity, down},
               {quantity, click},    {quantity, save},      {currency, tab},      {currency, click},
               {currency, save}};
  for (const auto& [t, way] : cases) {
    SCOPED_TRACE(std::string(t.name) + ", left by " + way.name);
    // What the lines hold, and the bill stores, when nothing fails.
    const long long bills = Bills(t.purchase);
    BillWindow& first = Typing(t);
    way.leave(first, t);
    const std::string wholeLines = way.saves ? std::string() : GridText(first, 1, true);
    if (Bills(t.purchase) == bills) CtrlEnter();
    ASSERT_EQ(Bills(t.purchase), bills + 1) << LastBox();
    const std::string whole = StoredLines(t.purchase);
    DropStoredBill(t.purchase);
    // The same keys again, each statement they run made to fail in turn. A refused commit leaves the bill
    // as the key found it, so the next statement is tried from there; a fault elsewhere (the item line the
    // click reads before the commit, the cell the key opens after it) leaves the commit to go in whole,
    // and the keys are tried again on a new bill. The save's own statements are the save's tests'.
    long refusals = 0;
    bool typeAgain = true;
    for (long k = 1;; ++k) {
      SCOPED_TRACE("statement " + std::to_string(k));
      ASSERT_LT(k, 200);
      if (typeAgain) Typing(t);
      typeAgain = false;
      BillWindow& w = t.purchase ? static_cast<BillWindow&>(Purchase()) : static_cast<BillWindow&>(Sale());
      const std::string before = GridText(w, 1);
      ASSERT_EQ(Bills(t.purchase), bills);
      const std::size_t boxes = responder->boxes().size();
      bool fired = false;
      {
        db::fault::Plan plan(*connection, k);
        way.leave(w, t);
        fired = plan.Fired();
      }
      std::vector<std::string> told;
      for (std::size_t i = boxes; i < responder->boxes().size(); ++i) told.push_back(responder->boxes()[i].text);
      if (!told.empty() && told.front().starts_with("录入的内容没有提交：")) {
        ++refusals;
        EXPECT_EQ(told.size(), 1u) << Joined(told);
        EXPECT_EQ(GridText(w, 1), before) << "the lines the failed commit wrote are taken back";
        EXPECT_EQ(CellPlace(w), t.row == 0 ? "2/" + std::to_string(t.col) : std::to_string(t.row) + "," + std::to_string(t.col));
        ASSERT_NE(Input(w), nullptr);
        EXPECT_TRUE(Input(w)->Text().starts_with(t.text)) << Input(w)->Text() << ": what was typed stays";
        EXPECT_EQ(Bills(t.purchase), bills);
        continue;
      }
      // Gone in, it is what it is when nothing fails; the save, the key's own or the one after, stores
      // what it stores then.
      if (!way.saves) {
        EXPECT_TRUE(told.empty()) << Joined(told);
        EXPECT_EQ(GridText(w, 1, true), wholeLines);
      }
      if (Bills(t.purchase) == bills) CtrlEnter();
      ASSERT_EQ(Bills(t.purchase), bills + 1) << LastBox();
      EXPECT_EQ(StoredLines(t.purchase), whole);
      DropStoredBill(t.purchase);
      if (!fired || way.saves) break;
      typeAgain = true;
    }
    EXPECT_GT(refusals, 3) << "the commit reads";
  }
}

// A step of the commit that refuses after the value began to be written leaves the bill as a step that
// fails does: a rate that rounds to nothing at the currency's four decimals passes the field's own check,
// is taken into the field, and only then refused by the rate's step, which offers 1 in the input. The
// field keeps the rate the lines were worked out at, and nothing else of the bill moves.
TEST_F(FailedCommitTest, AStepThatRefusesAfterWritingLeavesTheBillAsOneThatFails) {
  for (const bool purchase : {false, true}) {
    SCOPED_TRACE(purchase ? "purchase" : "sale");
    if (purchase) {
      NewPurchaseFor("V002");
    } else {
      NewSaleFor("D001");
    }
    BillWindow& w = purchase ? static_cast<BillWindow&>(Purchase()) : static_cast<BillWindow&>(Sale());
    ClickField(w, 17);
    Type("01");
    TypeCell(w, 1, G::colItem, "A001");
    TypeCell(w, 1, G::colQuantity, "2");
    ClickField(w, 9);
    Type("USD");
    Tab();
    ASSERT_EQ(w.lblField(8).Caption(), "7.1500");
    const std::string lines = GridText(w, 1);
    const std::string totals = Total(w, 9);
    const bool changed = Order(w).blnIsChanged;
    const std::size_t boxes = responder->boxes().size();
    ClickField(w, 8);
    Type("0.00001");
    Tab();
    ASSERT_EQ(responder->boxes().size(), boxes + 1);
    EXPECT_EQ(responder->boxes().back().text, "汇率必须大于0！");
    EXPECT_EQ(w.lblField(8).Caption(), "7.1500") << "the rate the lines are worked out at";
    EXPECT_EQ(GridText(w, 1), lines);
    EXPECT_EQ(Total(w, 9), totals);
    EXPECT_EQ(Order(w).blnIsChanged, changed);
    EXPECT_EQ(CellPlace(w), "2/8") << "the input stays on the rate";
    ASSERT_NE(Input(w), nullptr);
    EXPECT_EQ(Input(w)->Text(), "1.0000") << "what the refusal offers";
    Order(w).InputCtrInvisible(false);
    Order(w).blnIsChanged = false;
  }
}

}  // namespace
}  // namespace lines_test
