// A new bill that cannot begin (a read it needs fails, or another program holds the company file so that
// no number can be reserved) is told in a box, as a save in a busy file is told, and leaves nothing half
// made: no number reserved and left behind, nothing of the company file changed, and the window shows
// what it showed (the stored bill as stored, a new bill with its own number), or, showing nothing before
// (or a bill just deleted), unloads itself and the host's flag says so. Each way a new bill begins is
// tried with each statement its beginning runs made to fail in turn; without a window to show it, the
// reason goes to the host's message log.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lines/fixture.h"
#include "save/fixture.h"
#include "platform/com/dispatch.h"
#include "platform/db/fault.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "refhost/system_service.h"

namespace not_begun_test {
namespace {

using brennick::BillWindow;
using brennick::ModuleType;
using lines_test::FrmPurchaseOrder;
using lines_test::FrmSaleOrder;
namespace G = brennick::BillGrid;
namespace input = ui::input;

constexpr const char* kBusy = "数据库正被其他操作占用，不能新增单据，请稍后再试！";

class NotBegunTest : public lines_test::LinesTest {
 public:
  using LinesTest::BillMenu;
  using LinesTest::connection;
  using LinesTest::Count;
  using LinesTest::host;
  using LinesTest::Numbering;
  using LinesTest::responder;
  using LinesTest::SaleNothing;
  using LinesTest::NewPurchase;
  using LinesTest::NewSale;
  using LinesTest::NewSaleFor;
  using LinesTest::object;
  using LinesTest::ShowPurchase;
  using LinesTest::ShowSale;
  using LinesTest::TypeCell;

  // Everything the company file holds, table by table and row by row.
  std::map<std::string, std::string> Company() {
    std::vector<std::string> tables;
    {
      auto rs = connection->OpenResultset("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
      for (; !rs->IsEOF(); rs->MoveNext()) tables.push_back((*rs)[0].toText());
    }
    std::map<std::string, std::string> out;
    for (const std::string& table : tables) {
      std::string& rows = out[table];
      auto rs = connection->OpenResultset("SELECT * FROM \"" + table + "\" ORDER BY 1");
      for (; !rs->IsEOF(); rs->MoveNext()) {
        for (int c = 0; c < rs->ColumnCount(); ++c) rows += (*rs)[c].toText() + "|";
        rows += ";";
      }
    }
    return out;
  }
  // The tables of the company file that differ, with their rows before and after.
  static std::string Changed(const std::map<std::string, std::string>& before,
                             const std::map<std::string, std::string>& after) {
    std::string out;
    for (const auto& [table, rows] : after) {
      const auto was = before.find(table);
      if (was == before.end() || was->second != rows)
        out += table + ": " + (was == before.end() ? "(none)" : was->second) + " -> " + rows + "\n";
    }
    return out;
  }
  // What a window shows of its bill: number, stored ID, partner, date, and every line.
  static std::string Shows(BillWindow& w) {
    return w.lblField(2).Caption() + "#" + std::to_string(Order(w).lngNowID) + " " + w.lblHead(1).Caption() + " " +
           w.lblField(3).Caption() + "\n" + GridText(w, 1, true);
  }
  // The window of the kind that shows a bill (the window of NewBillFrom's, when there is one); nullptr when
  // it shows none.
  BillWindow* Showing(bool sale) const {
    BillWindow* w = freshWindow ? freshWindow
                    : sale      ? static_cast<BillWindow*>(FrmSaleOrder::DefaultIfCreated())
                                : static_cast<BillWindow*>(FrmPurchaseOrder::DefaultIfCreated());
    return w && w->IsLoaded() && w->Visible() ? w : nullptr;
  }
  // The windows closed without a question: what they showed is dropped, the numbers they held go back.
  void CloseWindows() {
    for (bool sale : {true, false})
      if (BillWindow* w = sale ? static_cast<BillWindow*>(FrmSaleOrder::DefaultIfCreated())
                               : static_cast<BillWindow*>(FrmPurchaseOrder::DefaultIfCreated()))
        if (w->IsLoaded()) {
          if (w->Controller()) {
            w->Controller()->InputCtrInvisible(false);
            w->Controller()->blnIsChanged = false;
          }
          ui::Unload(*w);
        }
    if (fresh) com::call(fresh.get(), "Unload");
    fresh.reset();
    freshWindow = nullptr;
  }
  std::vector<std::string> BoxesSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < responder->boxes().size(); ++i) out.push_back(responder->boxes()[i].text);
    return out;
  }
  // 新增 from the host's edit menu.
  void EditNew() {
    ASSERT_TRUE(host->MainWindowObject().FindMenu("mnuEditNew")->Choose());
    Pump();
  }
  static bool TellsNewBill(const std::vector<std::string>& told) {
    for (const std::string& t : told)
      if (t.starts_with("不能新增单据") || t == kBusy) return true;
    return false;
  }

  // The statements the work runs, as a fault plan counts them, each with the SQL the engine ran for it
  // (the engine's own text: "BEGIN IMMEDIATE", "COMMIT", ...).
  std::vector<std::pair<long, std::string>> Statements(const std::function<void()>& work) {
    struct Watch {
      db::fault::Plan* plan = nullptr;
      std::vector<std::pair<long, std::string>> ran;
    } watch;
    db::fault::Plan count(*connection, 0);
    watch.plan = &count;
    sqlite3_trace_v2(
        connection->Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
          auto* w = static_cast<Watch*>(context);
          const long at = w->plan->Counted();
          // A statement's triggers report to the trace as well: the statement is counted once.
          if (w->ran.empty() || w->ran.back().first != at) w->ran.emplace_back(at, static_cast<const char*>(sql));
          return 0;
        },
        &watch);
    work();
    sqlite3_trace_v2(connection->Handle(), 0, nullptr, nullptr);
    return watch.ran;
  }
  // Where the work last (or first) runs a statement beginning so; 0 when it runs none.
  static long At(const std::vector<std::pair<long, std::string>>& ran, const std::string& begins, bool last,
                 long after = 0) {
    long found = 0;
    for (const auto& [at, sql] : ran)
      if (at > after && sql.starts_with(begins)) {
        found = at;
        if (!last) break;
      }
    return found;
  }
  // The statement at which the work first takes the file's write lock; 0 when it takes none.
  long FirstWrite(const std::function<void()>& work) { return At(Statements(work), "BEGIN IMMEDIATE", false); }

  com::ComPtr<com::IDispatch> fresh;  // a window of NewBillFrom's, and the window itself
  BillWindow* freshWindow = nullptr;
};

// A way a new bill begins over what a window shows: `before` shows that (and writes nothing); `begin`
// asks for the new bill. A refused new bill leaves the window showing what `before` showed, or unloaded
// (with the kind's flag True) when it showed nothing.
struct Way {
  const char* name;
  bool sale;
  std::function<void(NotBegunTest&)> before;
  std::function<void(NotBegunTest&)> begin;
  bool keeps;  // the window shows a bill before
};

TEST_F(NotBegunTest, EachStatementOfANewBillFailingIsToldAndLeavesTheWindowAndTheFileAsTheyWere) {
  const Way ways[] = {
      {"the host shows a new sale order", true, [](NotBegunTest&) {}, [](NotBegunTest& t) { t.NewSale(); }, false},
      {"the host shows a new purchase order", false, [](NotBegunTest&) {}, [](NotBegunTest& t) { t.NewPurchase(); },
       false},
      {"a window of NewBillFrom shows a new sale order", true,
       [](NotBegunTest& t) {
         ASSERT_EQ(t.object->NewBillFrom(12, t.fresh.put()), com::S_OK);
         // The host reads its handle first: the window is loaded, not shown.
         t.freshWindow =
             dynamic_cast<BillWindow*>(ui::FromHandle(com::getProperty(t.fresh.get(), "hWnd").toI4()));
         ASSERT_NE(t.freshWindow, nullptr);
       },
       [](NotBegunTest& t) {
         com::call(t.fresh.get(), "ShowANewBill");
         Pump();
       },
       false},
      {"新增 on a stored sale order", true, [](NotBegunTest& t) { t.ShowSale(1); },
       [](NotBegunTest& t) { t.EditNew(); }, true},
      {"the host shows a new purchase order over a stored one", false, [](NotBegunTest& t) { t.ShowPurchase(1); },
       [](NotBegunTest& t) { t.NewPurchase(); }, true},
      {"the host shows a new sale order over a new one, not to be numbered", true,
       [](NotBegunTest& t) { t.NewSale(); },
       [](NotBegunTest& t) {
         ASSERT_EQ(t.object->ShowANewBill(0, com::VARIANT_FALSE, ModuleType::Normal), com::S_OK);
         Pump();
       },
       true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string numbering = Numbering();
    long refusals = 0;
    for (long k = 1;; ++k) {
      SCOPED_TRACE("statement " + std::to_string(k));
      ASSERT_LT(k, 300);
      way.before(*this);
      const auto file = Company();
      BillWindow* shown = Showing(way.sale);
      ASSERT_EQ(shown != nullptr, way.keeps);
      const std::string shows = shown ? Shows(*shown) : std::string();
      const std::size_t boxes = responder->boxes().size();
      bool fired = false;
      {
        db::fault::Plan plan(*connection, k);
        way.begin(*this);
        fired = plan.Fired();
      }
      const std::vector<std::string> told = BoxesSince(boxes);
      if (TellsNewBill(told)) {
        ++refusals;
        EXPECT_EQ(told.size(), 1u) << Joined(told);
        EXPECT_TRUE(told.front().starts_with("不能新增单据：")) << told.front();
        EXPECT_EQ(Changed(file, Company()), "") << "nothing reserved, nothing given back, nothing written";
        if (way.keeps) {
          BillWindow* still = Showing(way.sale);
          ASSERT_NE(still, nullptr) << "the window shows what it showed";
          EXPECT_EQ(Shows(*still), shows);
          EXPECT_FALSE(way.sale ? SaleNothing() : PurchaseNothing());
        } else {
          EXPECT_EQ(Showing(way.sale), nullptr) << "the window unloaded itself";
          EXPECT_TRUE(way.sale ? SaleNothing() : PurchaseNothing());
        }
      } else {
        EXPECT_TRUE(told.empty()) << Joined(told);
      }
      // Whatever the window shows goes unsaved: every number it held goes back.
      CloseWindows();
      EXPECT_EQ(Numbering(), numbering);
      if (!fired) break;
    }
    EXPECT_GT(refusals, 10) << "the beginning's statements";
  }
}

// Another program holding the company file: the number cannot be reserved (the write that would reserve
// it finds the file taken). The clerk reads why in the words of a save in a busy file, and the window
// shows what it showed, or unloads itself.
TEST_F(NotBegunTest, ABusyCompanyFileIsToldInTheWordsOfABusySave) {
  const Way ways[] = {
      {"the host shows a new sale order", true, [](NotBegunTest&) {}, [](NotBegunTest& t) { t.NewSale(); }, false},
      {"the host shows a new purchase order", false, [](NotBegunTest&) {}, [](NotBegunTest& t) { t.NewPurchase(); },
       false},
      {"新增 on a stored sale order", true, [](NotBegunTest& t) { t.ShowSale(1); },
       [](NotBegunTest& t) { t.EditNew(); }, true},
      {"下一张 past the last stored sale order", true, [](NotBegunTest& t) { t.ShowSale(2); },
       [](NotBegunTest& t) {
         input::click(t.Sale().cmdButton(0));
         Pump();
       },
       true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Where the beginning first writes: the statement a held file refuses.
    way.before(*this);
    const long write = FirstWrite([&] { way.begin(*this); });
    CloseWindows();
    ASSERT_GT(write, 0);
    way.before(*this);
    const auto file = Company();
    BillWindow* shown = Showing(way.sale);
    const std::string shows = shown ? Shows(*shown) : std::string();
    const std::size_t boxes = responder->boxes().size();
    {
      db::fault::Plan plan(*connection, write, db::ErrorKind::Busy);
      way.begin(*this);
      EXPECT_TRUE(plan.Fired());
    }
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{kBusy});
    EXPECT_EQ(responder->boxes().back().caption, "新增单据");
    EXPECT_EQ(Changed(file, Company()), "");
    if (way.keeps) {
      BillWindow* still = Showing(way.sale);
      ASSERT_NE(still, nullptr);
      EXPECT_EQ(Shows(*still), shows);
      EXPECT_FALSE(way.sale ? SaleNothing() : PurchaseNothing());
    } else {
      EXPECT_EQ(Showing(way.sale), nullptr);
      EXPECT_TRUE(way.sale ? SaleNothing() : PurchaseNothing());
    }
    CloseWindows();
  }
}

// The window goes on to a new bill after its own write: past the bill 下一张 saved, after a delete. A new
// bill that cannot begin there leaves what the write left: the bill saved, shown as stored; a deleted
// bill's window unloaded, its number and the number booked for the next bill given back.
TEST_F(NotBegunTest, ANewBillAfterASaveOrADeleteThatCannotBeginLeavesWhatTheWriteLeft) {
  using Ran = std::vector<std::pair<long, std::string>>;
  const struct {
    const char* name;
    std::function<void(NotBegunTest&)> before;
    std::function<void(NotBegunTest&)> act;
    // The statement to fail, of those the act runs when nothing fails, and how it fails.
    std::function<long(const Ran&)> failing;
    db::ErrorKind kind;
    std::function<void(NotBegunTest&, const std::string& numbering)> left;
  } cases[] = {
      {"下一张 on a new sale order saves it, and the next one finds the file taken",
       [](NotBegunTest& t) {
         t.NewSaleFor("D001");
         ClickField(t.Sale(), 17);
         Type("01");
         t.TypeCell(t.Sale(), 1, G::colItem, "A001");
         t.TypeCell(t.Sale(), 1, G::colQuantity, "1");
       },
       [](NotBegunTest& t) {
         input::click(t.Sale().cmdButton(0));
         Pump();
       },
       [](const Ran& ran) { return At(ran, "BEGIN IMMEDIATE", true); }, db::ErrorKind::Busy,
       [](NotBegunTest& t, const std::string&) {
         BillWindow* w = t.Showing(true);
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->lblField(2).Caption(), "XS0003");
         EXPECT_GT(Order(*w).lngNowID, 2) << "the bill saved, shown as stored";
         EXPECT_FALSE(Order(*w).blnIsChanged);
         EXPECT_EQ(t.Count("SELECT COUNT(*) FROM SaleOrder WHERE lngReceiptNo = 3"), 1);
         EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ReceiptNumber WHERE bytState = 1"), 0) << "no number reserved";
         EXPECT_FALSE(t.SaleNothing());
       }},
      {"a stored sale order deleted, and the new one finds the file taken",
       [](NotBegunTest& t) {
         t.connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
         t.ShowSale(2);
       },
       [](NotBegunTest& t) {
         t.responder->answer(ui::vbYes);
         t.BillMenu(t.Sale(), "删除单据(&D)");
       },
       [](const Ran& ran) { return At(ran, "BEGIN IMMEDIATE", true); }, db::ErrorKind::Busy,
       [](NotBegunTest& t, const std::string&) {
         EXPECT_EQ(t.Showing(true), nullptr) << "nothing is left to show";
         EXPECT_TRUE(t.SaleNothing());
         EXPECT_EQ(t.Count("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID = 2"), 0);
         EXPECT_EQ(t.Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND lngSerial <> 1"), 0)
             << "its number went with it, and none was reserved";
       }},
      {"a new sale order's lines deleted, and the new one it leaves for cannot read",
       [](NotBegunTest& t) {
         t.NewSaleFor("D001");
         t.TypeCell(t.Sale(), 1, G::colItem, "A001");
       },
       [](NotBegunTest& t) {
         t.responder->answer(ui::vbYes);
         // The host's menus offer no delete for a bill never stored; the host's command still reaches it.
         auto control = t.host->SystemObject().MainControlOf(&t.Sale());
         ASSERT_TRUE(control);
         control->Raise(refhost::MainCommand::EditDel, 0);
         Pump();
       },
       // The first statement after the delete booked the shown number for the next bill.
       [](const Ran& ran) { return At(ran, "COMMIT", false, At(ran, "INSERT INTO ReceiptNumber", true)) + 1; },
       db::ErrorKind::Other,
       [](NotBegunTest& t, const std::string& numbering) {
         EXPECT_EQ(t.Showing(true), nullptr);
         EXPECT_TRUE(t.SaleNothing());
         EXPECT_EQ(t.Numbering(), numbering) << "the number booked for the next bill went back";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string numbering = Numbering();
    c.before(*this);
    const long k = c.failing(Statements([&] { c.act(*this); }));
    ASSERT_GT(k, 1);
    // The company as it was, and the same again, to fail.
    CloseWindows();
    TearDown();
    SetUp();
    c.before(*this);
    const std::size_t boxes = responder->boxes().size();
    {
      db::fault::Plan plan(*connection, k, c.kind);
      c.act(*this);
      EXPECT_TRUE(plan.Fired());
    }
    const std::vector<std::string> told = BoxesSince(boxes);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(c.kind == db::ErrorKind::Busy ? told.back() == kBusy : told.back().starts_with("不能新增单据："))
        << Joined(told);
    EXPECT_EQ(std::count_if(told.begin(), told.end(), [](const std::string& t) { return TellsNewBill({t}); }), 1);
    c.left(*this, numbering);
    CloseWindows();
    TearDown();
    SetUp();
  }
}

// Without a window to show it, a bill that cannot begin tells the host's message log why, nothing of the
// company file changes, and the next bill begins whole: the host's GetANewBill over a new bill shown, and
// the first receipt record of an import over a stored bill shown (refused, and its bill not saved).
TEST_F(NotBegunTest, WithoutAWindowShownTheReasonGoesToTheHostsLog) {
  const save_test::Receipt record = save_test::SaleLine(1, 1, 1, 12, 339);
  const struct {
    const char* name;
    std::function<void(NotBegunTest&)> before;
    std::function<void(NotBegunTest&)> act;
    const char* logged;  // what the log says, up to the reason
  } ways[] = {
      {"the host's GetANewBill over a new sale order", [](NotBegunTest& t) { t.NewSale(); },
       [](NotBegunTest& t) { t.object->FrmSaleOrder_GetANewBill(); }, "不能新增单据："},
      {"a receipt record over a stored sale order, then SaveAddBill", [](NotBegunTest& t) { t.ShowSale(1); },
       [&](NotBegunTest& t) {
         com::SHORT filled = 99, saved = 99;
         com::Bstr text(record.text());
         EXPECT_EQ(t.object->FrmSaleOrder_WriteForm(text.get(), &filled), com::S_OK);
         EXPECT_EQ(t.object->FrmSaleOrder_SaveAddBill(&saved), com::S_OK);
       },
       "单据数据不完整，没有保存：第1行的记录没有填入：不能新增单据："},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string numbering = Numbering();
    bool refused = false;
    for (long k = 1; !refused; ++k) {
      SCOPED_TRACE("statement " + std::to_string(k));
      ASSERT_LT(k, 300) << "no statement of the bill's beginning failed it";
      way.before(*this);
      const auto file = Company();
      host->BaseClassObject().MessageLog("");
      const std::size_t boxes = responder->boxes().size();
      {
        db::fault::Plan plan(*connection, k);
        way.act(*this);
      }
      const std::string log = host->BaseClassObject().MessageLog();
      refused = log.find("不能新增单据") != std::string::npos;
      if (refused) {
        EXPECT_TRUE(log.starts_with(way.logged)) << log;
        EXPECT_TRUE(BoxesSince(boxes).empty()) << Joined(BoxesSince(boxes));
        EXPECT_EQ(Changed(file, Company()), "");
        // The next bill begins whole: the window reset again, without a number.
        ASSERT_EQ(object->FrmSaleOrder_GetANewBill(), com::S_OK);
        EXPECT_EQ(Sale().lblField(2).Caption(), "");
        EXPECT_EQ(Order(Sale()).lngNowID, 0);
        EXPECT_EQ(GridText(Sale(), 1, true), "") << "no line of the bill before";
      }
      CloseWindows();
      EXPECT_EQ(Numbering(), numbering) << "every number the windows held went back";
      // A bill the import saved is taken out again for the next try.
      connection->ExecuteScript(
          "DELETE FROM SaleOrderDetail WHERE lngSaleOrderID IN (SELECT lngSaleOrderID FROM SaleOrder WHERE "
          "lngReceiptNo = 101); DELETE FROM SaleOrder WHERE lngReceiptNo = 101; DELETE FROM ReceiptNumber WHERE "
          "lngSerial = 101");
    }
  }
}

}  // namespace
}  // namespace not_begun_test
