// A bill shown and saved with only its note changed stores everything else as it was stored: every
// stored bill that its maker may change, those of the demo company, those the sample receipts give when
// imported as the demo imports them, and the orders the proposal writes when the purchase window's
// button opens it. Every column of the bill's head and lines and every item's quantities on order read
// as before, to the last bit of each figure.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/receipts.h"
#include "commands/every_row.h"
#include "commands/fixture.h"
#include "controller/cls_order.h"
#include "dialogs/frm_make_order.h"

namespace commands_test {
namespace {

using brennick::frmMakeOrder;

const std::filesystem::path kSample =
    std::filesystem::path(BRENNICK_TEST_DATA).parent_path().parent_path() / "app" / "sample_receipts.txt";

struct NotedBill {
  const char* source;
  bool sale;
  host::Long id;
  host::Long maker;
};

class NoteOnlyTest : public CommandsTest {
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

  std::vector<NotedBill> bills;
  std::set<std::pair<bool, host::Long>> listed;
};

TEST_F(NoteOnlyTest, EveryOtherColumnAndEveryOnOrderQuantityReadsAsBefore) {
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
      LoginAsMaker(bill.sale, bill.id, bill.maker);
      operatorID = bill.maker;
    }
    if (bill.sale)
      ShowSale(bill.id);
    else
      ShowPurchase(bill.id);
    BillWindow& w = bill.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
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
    in::press(ui::key::Return, ui::CtrlMask);
    Pump();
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

}  // namespace
}  // namespace commands_test
