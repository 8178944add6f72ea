// What a save writes of a stored line's figures, which the window shows rounded to their digits and
// converted to the line's units. A bill shown and saved with only its note changed stores everything else
// as it was stored: every stored bill that its maker may change, those of the demo company, those the
// sample receipts give when imported as the demo imports them, and the orders the proposal writes when
// the purchase window's button opens it; every column of the bill's head and lines and every item's
// quantities on order read as before, to the last bit of each figure. A line keeps its stored figures
// wherever it moves in the grid, until the clerk changes it.
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/receipts.h"
#include "commands/every_row.h"
#include "commands/fixture.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "dialogs/frm_make_order.h"

namespace commands_test {
namespace {

using brennick::frmMakeOrder;
namespace G = brennick::BillGrid;

const std::filesystem::path kSample =
    std::filesystem::path(BRENNICK_TEST_DATA).parent_path().parent_path() / "app" / "sample_receipts.txt";

struct NotedBill {
  const char* source;
  bool sale;
  host::Long id;
  host::Long maker;
};

class StoredFiguresTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    AnswerYesToEveryQuestion();
  }
  // The stored bills not listed yet, as coming from the source.
  void AddStoredBills(const char* source) {
    for (const bool sale : {true, false}) {
      const std::string head = sale ? "SaleOrder" : "PurchaseOrder";
      auto rs = connection->OpenResultset("SELECT lng" + head + "ID, lngOperatorID FROM " + head + " ORDER BY 1");
      for (; !rs->IsEOF(); rs->MoveNext()) {
        const auto id = static_cast<host::Long>((*rs)[0].toLong());
        if (listed.insert({sale, id}).second)
          bills.push_back({source, sale, id, static_cast<host::Long>((*rs)[1].toLong())});
      }
    }
  }
  // The sample receipts, imported as the demo's --receipts imports them.
  void ImportSample() {
    std::ifstream in(kSample);
    ASSERT_TRUE(in) << kSample;
    std::ostringstream said;
    brennick::demo::ImportReceipts(
        *object, in, said, [&] { return host->BaseClassObject().MessageLog(); },
        [&] { host->BaseClassObject().MessageLog(""); });
    EXPECT_NE(said.str().find("bill 5: saved"), std::string::npos) << said.str();
    EXPECT_EQ(object->Unload_FrmSaleOrder(), com::S_OK);
    EXPECT_EQ(object->Unload_FrmPurchaseOrder(), com::S_OK);
  }
  // The proposal opened by the purchase window's button on a new order, every row it can buy marked.
  void Propose() {
    NewPurchase();
    responder->onModal("frmMakeOrder", [&](ui::Form& form) {
      auto& d = dynamic_cast<frmMakeOrder&>(form);
      d.MapColumnPositions();
      auto& g = d.GrdCol;
      for (long r = 1; r < g.Rows(); ++r)
        if (brennick::ModulePublic::StrToDbl(g.TextMatrix(r, d.PhysicalColumn(frmMakeOrder::colAmount))) > 0)
          in::clickAt(g, g.ColPos(1) + g.ColWidth(1) / 2.0, g.RowPos(r) + g.RowHeight(r) / 2.0);
      in::click(d.cmdOkCancel(0));
    });
    Click(Purchase().cmdButton(7));
    ui::Unload(Purchase());
    Pump();
  }

  void Save() {
    in::press(ui::key::Return, ui::CtrlMask);
    Pump();
  }

  std::vector<NotedBill> bills;
  std::set<std::pair<bool, host::Long>> listed;
};

TEST_F(StoredFiguresTest, EveryOtherColumnAndEveryOnOrderQuantityReadsAsBefore) {
  AddStoredBills("the demo company");
  ImportSample();
  AddStoredBills("the sample receipts");
  Propose();
  AddStoredBills("the proposal");
  ASSERT_EQ(bills.back().source, std::string("the proposal"));

  auto expected = db::Connection::Open(":memory:");
  host::Long operatorID = 1;
  std::size_t saved = 0;
  for (const NotedBill& bill : bills) {
    SCOPED_TRACE(std::string(bill.source) + ": " + (bill.sale ? "sale order " : "purchase order ") +
                 std::to_string(bill.id));
    if (bill.maker != operatorID) {
      if (bill.maker == 1)
        Login(1);  // the demo's login, who needs no more
      else
        LoginAsMaker(bill.sale, bill.id, bill.maker);
      operatorID = bill.maker;
    }
    BillWindow& w = ShowStored(bill.sale, bill.id);
    ASSERT_EQ(w.Controller()->lngNowID, bill.id);
    // An approved bill, and one dated in a closed period, take no change of their note.
    if (!w.Controller()->TakesEverything()) {
      ui::Unload(w);
      continue;
    }
    ++saved;
    CopyDatabase(*connection, *expected);
    const std::string head = bill.sale ? "SaleOrder" : "PurchaseOrder";
    expected->Execute("UPDATE " + head + " SET strNote = TRIM(strNote) || '乙' WHERE lng" + head + "ID = ?1", {bill.id});
    Boxes();
    in::click(w.lblMemo(1));
    in::press(ui::key::End);
    in::typeText("乙");
    Save();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(w.IsLoaded()) << "saved and closed";
    // The proposal books the number of the last order it writes; another order's is booked by its save.
    EveryRow want = Everything(*expected, true), found = Everything(*connection, true);
    want.erase("ReceiptNumber");
    found.erase("ReceiptNumber");
    const std::string changes = Differences(want, found);
    EXPECT_TRUE(changes.empty()) << changes;
  }
  EXPECT_EQ(saved, bills.size() - 3) << "all but the demo's approved sale order and its two orders of February";
}

// A stored line whose figures the window shows rounded: 10.5 pieces in the unit of no decimals (shown
// as 11) on the demo's purchase order CG0001, and a price with tax of 0.79123 dollars a kilogram (shown
// to four decimals) on its sale order XS0002, whose rate of 7.151234 is shown to four decimals too. A line
// typed in above it moves it down; its quantity or discount typed makes it the clerk's line, written as
// shown and recalculated, its local money at the rate the bill holds; walked through with nothing typed
// it stays as stored, whichever input its price cells open. Then the bill is saved.
TEST_F(StoredFiguresTest, ALineKeepsItsStoredFiguresWhereverItMovesUntilTheClerkChangesIt) {
  struct Case {
    const char* name;
    bool sale;
    host::Long id;
    std::function<void(BillWindow&)> act;
    const char* stored;  // the line's row, figures, its item's quantity on order and the bill's rate, saved
    std::string prepare = "";  // this case's own statements, before the bill is shown
  };
  const auto type = [this](BillWindow& w, long row, long col, const char* text) {
    ClickCell(w, row, col);
    in::press(ui::key::Delete);
    in::typeText(text);
    in::press(ui::key::Tab);
    Pump();
  };
  const auto lineAbove = [&](BillWindow& w, long row) {
    ClickCell(w, row, G::colItem);
    LineMenu(w, "插入分录(&I)");
    type(w, row, G::colItem, "A002");
    type(w, row, G::colQuantity, "1");
  };
  // Enter from the quantity through both price cells to the discount, nothing typed; the note changed.
  const auto walk = [&](BillWindow& w, long row) {
    ClickCell(w, row, G::colQuantity);
    for (int i = 0; i < 3; ++i) in::press(ui::key::Return);
    Pump();
    Click(w.lblMemo(1));
    in::press(ui::key::End);
    in::typeText("乙");
    Pump();
  };
  // XS0002's maker, operator 2, may change prices and discounts.
  const std::string mayPrice = "INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 235), (2, 236);";
  // The purchase order in dollars at a rate of more digits than its field shows.
  const std::string inDollars = "UPDATE PurchaseOrder SET lngCurrencyID = 2, dblRate = 7.151234 WHERE lngPurchaseOrderID = 1";
  const Case cases[] = {
      {"a purchase line moved down", false, 1, [&](BillWindow& w) { lineAbove(w, 2); }, "3|10.5|1764.0|17640.0|10.5|1.0"},
      {"a purchase line moved down and typed into", false, 1,
       [&](BillWindow& w) {
         lineAbove(w, 2);
         type(w, 3, G::colQuantity, "12");
       },
       "3|12.0|1800.0|21168.0|12.0|1.0"},
      {"a sale line moved down", true, 2, [&](BillWindow& w) { lineAbove(w, 1); },
       "2|2000.0|0.79123|1400.0|10010.0|2000.0|7.151234"},
      // The sale window opens the list of prices by quantity over the price cells of such an item.
      {"a sale line priced by quantity walked through", true, 2, [&](BillWindow& w) { walk(w, 1); },
       "1|2000.0|0.79123|1400.0|10010.0|2000.0|7.151234",
       mayPrice + "INSERT INTO SaleQuantityPrice (lngCustomerID, lngItemID, dblFromQuantity, dblPrice, dblPriceTax) "
                  "VALUES (0, 3, 0, 0.7, 0.791)"},
      {"a sale line's discount typed", true, 2, [&](BillWindow& w) { type(w, 1, G::colDiscountRate, "90"); },
       "1|2000.0|0.7912|1260.0|9010.55|2000.0|7.151234", mayPrice},
      {"a purchase line's discount typed", false, 1, [&](BillWindow& w) { type(w, 2, G::colDiscountRate, "90"); },
       "2|11.0|1764.0|124886.29|11.0|7.151234", inDollars},
  };
  const char* const lines[] = {
      "SELECT d.lngRowID || '|' || d.dblQuantity || '|' || d.dblPrice || '|' || d.dblAmount || '|' || i.dblPOQuantity "
      "|| '|' || h.dblRate FROM PurchaseOrderDetail d JOIN Item i ON i.lngItemID = d.lngItemID JOIN PurchaseOrder h "
      "ON h.lngPurchaseOrderID = d.lngPurchaseOrderID WHERE d.lngPurchaseOrderDetailID = 12",
      "SELECT d.lngRowID || '|' || d.dblQuantity || '|' || d.dblPriceTax || '|' || d.dblCurrAmount || '|' || "
      "d.dblAmount || '|' || i.dblSOQuantity || '|' || h.dblRate FROM SaleOrderDetail d JOIN Item i ON i.lngItemID = "
      "d.lngItemID JOIN SaleOrder h ON h.lngSaleOrderID = d.lngSaleOrderID WHERE d.lngSaleOrderDetailID = 3"};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh(first);
    connection->ExecuteScript(
        "UPDATE PurchaseOrderDetail SET dblQuantity = 10.5 WHERE lngPurchaseOrderDetailID = 12;"
        "UPDATE Item SET dblPOQuantity = dblPOQuantity + 0.5 WHERE lngItemID = 5;"
        "UPDATE SaleOrderDetail SET dblPriceTax = 0.79123 WHERE lngSaleOrderDetailID = 3;"
        "UPDATE SaleOrder SET dblRate = 7.151234 WHERE lngSaleOrderID = 2;");
    if (!c.prepare.empty()) connection->ExecuteScript(c.prepare);
    if (c.sale) LoginAsMaker(true, c.id, 2);  // XS0002 is operator 2's
    BillWindow& w = ShowStored(c.sale, c.id);
    ASSERT_EQ(w.Controller()->lngNowID, c.id);
    c.act(w);
    Save();
    EXPECT_FALSE(w.IsLoaded()) << "saved and closed";
    EXPECT_EQ(Rows(lines[c.sale ? 1 : 0]), std::string(c.stored) + "\n");
  }
}

}  // namespace
}  // namespace commands_test
