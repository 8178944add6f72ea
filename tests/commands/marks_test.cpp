// The marks a bill takes whatever else of it is closed to change: the to-print mark and the close marks
// of its lines. On an approved bill they are asked about and saved from every way the bill is left, and
// the save writes them alone. On a bill dated in a closed period they are written at once, and the
// window's own write is no one else's change: a line or bill deleted from the window afterwards goes.
#include <functional>
#include <string>
#include <vector>

#include "commands/every_row.h"
#include "commands/fixture.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"

namespace commands_test {
namespace {

namespace G = brennick::BillGrid;
using refhost::MainCommand;

// A mark changed in the window, and the statement that makes a copy of the company file hold it.
struct MarkChange {
  const char* name;
  std::function<void(BillWindow&)> act;
  const char* stored;  // {H} the head table, {K} its key column, ?1 the bill
};

class MarksTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    AnswerYesToEveryQuestion();
  }
  BillWindow& Shown(bool sale) { return sale ? static_cast<BillWindow&>(Sale()) : Purchase(); }
  void Show(bool sale, host::Long id) {
    if (sale)
      ShowSale(id);
    else
      ShowPurchase(id);
  }
  static std::string Stored(std::string sql, bool sale) {
    const std::string head = sale ? "SaleOrder" : "PurchaseOrder";
    for (auto at = sql.find("{H}"); at != std::string::npos; at = sql.find("{H}")) sql.replace(at, 3, head);
    for (auto at = sql.find("{K}"); at != std::string::npos; at = sql.find("{K}")) sql.replace(at, 3, "lng" + head + "ID");
    return sql;
  }
  std::vector<std::string> Questions() {
    std::vector<std::string> out;
    for (const std::string& box : Boxes())
      if (box.rfind("修改单据: ", 0) == 0 && box.find("是否需要保存") != std::string::npos) out.push_back(box);
    return out;
  }
  std::vector<MarkChange> Changes() {
    return {
        {"the to-print box", [this](BillWindow& w) { Click(w.chkPrint(0)); },
         "UPDATE {H} SET blnIsPrint = 1 WHERE {K} = ?1"},
        {"the host's to-print command", [this](BillWindow& w) { Raise(w, MainCommand::EditShowAll); },
         "UPDATE {H} SET blnIsPrint = 1 WHERE {K} = ?1"},
        {"the close box", [this](BillWindow& w) { Click(w.chkPrint(2)); },
         "UPDATE {H}Detail SET blnIsClose = 1 WHERE {K} = ?1"},
        {"a line's close mark", [this](BillWindow& w) { ClickCell(w, 1, G::colClosed); },
         "UPDATE {H}Detail SET blnIsClose = 1 WHERE {K} = ?1 AND lngRowID = 1"},
    };
  }
};

// Sale order 1 of the demo is approved; purchase order 1 is submitted with the window's button and
// approved by the host's approver. Each mark changed, then the bill left: the host closing the window,
// the host's new bill, the host showing another stored bill (each asks, Yes saves), the next bill and the
// save key (each saves). Afterwards the company file holds what it held plus the mark, nothing else.
TEST_F(MarksTest, AnApprovedBillsMarksAreAskedAboutAndSavedFromEveryWayOut) {
  struct Way {
    const char* name;
    std::function<void(BillWindow&)> leave;
    bool asks;
  };
  const Way ways[] = {
      {"the host closes the window", [](BillWindow& w) { ui::Unload(w); }, true},
      {"the host's new bill", [this](BillWindow&) { HostMenu("mnuEditNew"); }, true},
      {"the host shows another bill",
       [this](BillWindow& w) {
         const bool sale = &w == FrmSaleOrder::DefaultIfCreated();
         Show(sale, sale ? 2 : 21);
       },
       true},
      {"the next bill", [this](BillWindow& w) { Click(w.cmdButton(0)); }, false},
      {"the save key", [](BillWindow&) { in::press(ui::key::Return, ui::CtrlMask); }, false},
  };
  auto expected = db::Connection::Open(":memory:");
  bool first = true;
  for (const bool sale : {true, false}) {
    for (const MarkChange& change : Changes()) {
      for (const Way& way : ways) {
        SCOPED_TRACE(std::string(sale ? "sale order, " : "purchase order, ") + change.name + " / " + way.name);
        Afresh(first);
        if (!sale) {
          ShowPurchase(1);
          BillWindow& w = Purchase();
          const int button = w.Policy().approvalButton;
          w.cmdButton(button).Visible(true);  // the purchase window keeps it hidden as designed
          Click(w.cmdButton(button));
          ASSERT_TRUE(host->FlowObject().Approve(w.Policy().receiptType, 1));
          ui::Unload(w);
        }
        Show(sale, 1);
        BillWindow& w = Shown(sale);
        ASSERT_EQ(w.lblMemo(5).Tag(), "2");
        CopyDatabase(*connection, *expected);
        change.act(w);
        ASSERT_TRUE(w.Controller()->blnIsChanged) << "the mark is a change of the bill";
        Boxes();
        way.leave(w);
        Pump();
        EXPECT_EQ(Questions().size(), way.asks ? 1u : 0u);
        // The company file as it was, with the mark; the numbering aside (a new bill shown reserves one).
        expected->Execute(Stored(change.stored, sale), {1});
        EveryRow want = Everything(*expected), found = Everything(*connection);
        want.erase("ReceiptNumber");
        found.erase("ReceiptNumber");
        const std::string changes = Differences(want, found);
        EXPECT_TRUE(changes.empty()) << changes;
      }
    }
  }
}

}  // namespace
}  // namespace commands_test

namespace commands_test {
namespace {

// Purchase order 22 is dated in February, a closed period; so is sale order 1 once its date is moved
// there (and its approval taken back, and purchase order 1 no longer buying for it) in the stored data. Each mark is written at once; the bill deleted
// with the host's command afterwards then goes (its lines take nothing in a closed period, a delete of
// one among them: LockedBillsTest). A window that was behind (someone else saved the bill meanwhile)
// writes the mark and stays behind: its delete is still refused.
TEST_F(MarksTest, AMarkWrittenAtOnceInAClosedPeriodIsNoOneElsesChange) {
  // Sale order 1 moved to February, and purchase order 1 buying for it no longer, so that it may go.
  const auto prepare = [this] {
    connection->Execute(
        "UPDATE SaleOrder SET strDate = '2026-02-20', bytPeriod = 2, bytStatus = 0 WHERE lngSaleOrderID = 1");
    connection->Execute("UPDATE PurchaseOrderDetail SET lngOrderDetailID = 0 WHERE lngOrderDetailID = 1");
  };
  prepare();
  struct Delete {
    const char* name;
    std::function<void(BillWindow&)> act;
    const char* gone;  // what is no longer stored afterwards; {H}/{K} replaced
    const char* refusal;
  };
  const Delete deletes[] = {
      {"the host's delete of the bill", [this](BillWindow&) { HostMenu("mnuEditDel"); },
       "SELECT COUNT(*) FROM {H} WHERE {K} = ?1", "删除单据: 本单据已被他人修改，不能删除！"},
  };
  bool first = true;
  for (const bool sale : {true, false}) {
    const host::Long id = sale ? 1 : 22;
    for (const MarkChange& change : Changes()) {
      if (std::string(change.name) == "the host's to-print command") continue;  // the same box as its click
      for (const Delete& del : deletes) {
        for (const bool behind : {false, true}) {
          SCOPED_TRACE(std::string(sale ? "sale order, " : "purchase order, ") + change.name + " / " + del.name +
                       (behind ? " / the window behind" : ""));
          if (!first) {
            TearDown();
            SetUp();
            prepare();
          }
          first = false;
          Show(sale, id);
          BillWindow& w = Shown(sale);
          ASSERT_EQ(w.Controller()->lngNowID, id);
          // Someone else's save of the bill: another agreed date on its first line.
          if (behind)
            connection->Execute(Stored("UPDATE {H}Detail SET STRPROMISEDATE = '2026-05-01' WHERE {K} = ?1 AND lngRowID = 1", sale),
                                {id});
          auto expected = db::Connection::Open(":memory:");
          CopyDatabase(*connection, *expected);
          expected->Execute(Stored(change.stored, sale), {id});
          change.act(w);
          EXPECT_FALSE(w.Controller()->blnIsChanged) << "written at once, the bill is not changed";
          const std::string written = Differences(Everything(*expected), Everything(*connection));
          EXPECT_TRUE(written.empty()) << written;
          Boxes();
          del.act(w);
          Pump();
          const std::vector<std::string> told = Boxes();
          const bool refused = std::find(told.begin(), told.end(), del.refusal) != told.end();
          EXPECT_EQ(refused, behind) << (told.empty() ? std::string() : told.back());
          EXPECT_EQ(Count(Stored(del.gone, sale), {id}), behind ? 1 : 0);
        }
      }
    }
  }
}

}  // namespace
}  // namespace commands_test
