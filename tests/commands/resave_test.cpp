// A stored bill shown and saved again with nothing of it edited changes nothing in the database: every
// stored bill of the demo company, of both kinds, shown to its maker, marked changed by ticking its
// to-print box on and off again, then saved by each way a person saves it.
#include <functional>
#include <string>
#include <vector>

#include "commands/every_row.h"
#include "commands/fixture.h"
#include "controller/cls_order.h"

namespace commands_test {
namespace {

struct StoredBill {
  bool sale;
  host::Long id;
  host::Long maker;
  bool closedPeriod;  // its period is closed: its to-print mark is stored at once, the bill never saved
};

struct SaveWay {
  const char* name;
  std::function<void(BillWindow&)> save;
  bool asks;  // a changed bill is asked about first (and Yes saves it)
};

class ResaveTest : public CommandsTest {
 protected:
  std::vector<StoredBill> StoredBills() {
    std::vector<StoredBill> out;
    for (const bool sale : {true, false}) {
      const std::string head = sale ? "SaleOrder" : "PurchaseOrder";
      auto rs = connection->OpenResultset("SELECT h.lng" + head + "ID, h.lngOperatorID, COALESCE(p.blnIsClosed, 0) FROM " +
                                          head + " h LEFT JOIN AccountPeriod p ON p.intYear = h.intYear AND p.bytPeriod = "
                                          "h.bytPeriod ORDER BY 1");
      for (; !rs->IsEOF(); rs->MoveNext())
        out.push_back({sale, static_cast<host::Long>((*rs)[0].toLong()), static_cast<host::Long>((*rs)[1].toLong()),
                       (*rs)[2].toLong() != 0});
    }
    return out;
  }
};

TEST_F(ResaveTest, AStoredBillSavedAgainUneditedChangesNothing) {
  const SaveWay ways[] = {
      {"Ctrl+Enter", [](BillWindow&) { in::press(ui::key::Return, ui::CtrlMask); }, false},
      {"the save button", [this](BillWindow& w) { Click(w.cmdButton(4)); }, false},
      {"the unload question", [](BillWindow& w) { ui::Unload(w); }, true},
  };
  const std::vector<StoredBill> bills = StoredBills();
  ASSERT_GE(bills.size(), 5u) << "the demo company's sale and purchase orders";
  bool first = true;
  for (const StoredBill& bill : bills) {
    for (const SaveWay& way : ways) {
      SCOPED_TRACE(std::string(bill.sale ? "sale order " : "purchase order ") + std::to_string(bill.id) + " / " +
                   way.name);
      Afresh(first);
      AnswerYesToEveryQuestion();  // the unload question saves
      if (bill.maker != 1) LoginAsMaker(bill.sale, bill.id, bill.maker);
      BillWindow& w = ShowStored(bill.sale, bill.id);
      ASSERT_EQ(w.Controller()->lngNowID, bill.id);
      const auto before = Everything(*connection);
      ASSERT_TRUE(w.chkPrint(0).Enabled() && w.chkPrint(0).Visible());
      Click(w.chkPrint(0));
      Click(w.chkPrint(0));
      EXPECT_EQ(w.Controller()->blnIsChanged, !bill.closedPeriod) << "the bill is to be saved";
      responder->clearRecords();
      way.save(w);
      Pump();
      EXPECT_FALSE(w.IsLoaded()) << "the save went through and the window closed";
      std::vector<std::string> boxes;
      for (const auto& b : responder->boxes()) boxes.push_back(b.caption + ": " + b.text);
      const bool asked = way.asks && !bill.closedPeriod;
      ASSERT_EQ(boxes.size(), asked ? 1u : 0u) << (boxes.empty() ? std::string() : boxes.front());
      if (asked) {
        EXPECT_EQ(boxes.front().rfind("修改单据: ", 0), 0u) << boxes.front();
      }
      const std::string changes = Differences(before, Everything(*connection));
      EXPECT_TRUE(changes.empty()) << changes;
    }
  }
}

}  // namespace
}  // namespace commands_test
