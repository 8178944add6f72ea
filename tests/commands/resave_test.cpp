// A stored bill shown and saved again with nothing of it edited changes nothing in the database: every
// stored bill of the demo company, of both kinds, shown to its maker, marked changed by ticking its
// to-print box on and off again, then saved by each way a person saves it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/fixture.h"
#include "controller/cls_order.h"

namespace commands_test {
namespace {

// Every row of every table, one text per row, under its table's name.
std::map<std::string, std::vector<std::string>> Everything(db::Connection& c) {
  std::map<std::string, std::vector<std::string>> out;
  auto tables = c.OpenResultset("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  std::vector<std::string> names;
  for (; !tables->IsEOF(); tables->MoveNext()) names.push_back((*tables)[0].toText());
  tables->Close();
  for (const std::string& table : names) {
    // What closing a window and saving remember for the operator's next bill, not the bill: the
    // template's column widths and its last number prefix.
    if (table == "TemplateColumnWidth" || table == "TemplatePrefix") continue;
    auto rs = c.OpenResultset("SELECT * FROM \"" + table + "\"");
    std::vector<std::string>& rows = out[table];
    for (; !rs->IsEOF(); rs->MoveNext()) {
      std::string row;
      for (int col = 0; col < rs->ColumnCount(); ++col)
        row += rs->ColumnName(col) + "=" + ((*rs)[col].isNull() ? std::string("NULL") : (*rs)[col].toText()) + "|";
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
  }
  return out;
}

// The rows that differ: "-" as before, "+" as after.
std::string Differences(const std::map<std::string, std::vector<std::string>>& before,
                        const std::map<std::string, std::vector<std::string>>& after) {
  std::string out;
  for (const auto& [table, rows] : before) {
    const auto it = after.find(table);
    const std::vector<std::string> none;
    const std::vector<std::string>& now = it == after.end() ? none : it->second;
    for (const std::string& r : rows)
      if (!std::binary_search(now.begin(), now.end(), r)) out += "- " + table + ": " + r + "\n";
    for (const std::string& r : now)
      if (!std::binary_search(rows.begin(), rows.end(), r)) out += "+ " + table + ": " + r + "\n";
  }
  return out;
}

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
      if (!first) {
        TearDown();
        SetUp();
      }
      first = false;
      // Every question answered Yes: the unload question saves.
      responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
        const int buttons = box.style & 0xF;
        if (buttons == ui::MB_YESNO || buttons == ui::MB_YESNOCANCEL) return ui::vbYes;
        return std::nullopt;
      });
      if (bill.maker != 1) {
        // The demo's operator 2 may not use the employee of its own order: it is given him, so that its
        // order can be saved at all.
        const std::string head = bill.sale ? "SaleOrder" : "PurchaseOrder";
        connection->Execute("INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) SELECT ?1, "
                            "l.lngListType, h.lngEmployeeID FROM HostList l, " + head + " h WHERE l.strTableName = "
                            "'Employee' AND h.lng" + head + "ID = ?2",
                            {bill.maker, bill.id});
        Login(bill.maker);
      }
      if (bill.sale)
        ShowSale(bill.id);
      else
        ShowPurchase(bill.id);
      BillWindow& w = bill.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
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
