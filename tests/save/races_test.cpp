// Two sessions on one company file, the other one committing a change of its own at an exact point of
// this session's work: before statement k of a show, a save, a line delete, a bill delete, an approval
// submit or a void. Whatever k, nothing either session did is lost unseen: both changes are kept, or
// this session's work is refused with a message and theirs stands.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controller/cls_order.h"
#include "platform/db/fault.h"
#include "platform/ui/message_box.h"
#include "save/purchase_work.h"

namespace save_test {
namespace {

class RacesTest : public TwoSessionsTest {
 protected:
  void SetUp() override {
    TwoSessionsTest::SetUp();
    // Sale order 2 is the login's own, as both purchase orders stored here are.
    connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1, blnIsPrint = 0 WHERE lngSaleOrderID = 2");
    purchase = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, "CG0401"), PurchaseLine(2, 5, 1, 2, 1800, "CG0401")});
    ASSERT_GT(purchase, 0);
    // The other session's work does not wait for this one's: a write that finds the database held
    // fails at once (and is made once this session's work is over, as it would be after waiting).
    sqlite3_busy_timeout(other->Handle(), 0);
    for (db::Connection* c : {connection.get(), other.get()}) c->Execute("PRAGMA synchronous = OFF");
    snapshot = db::Connection::Open(":memory:");
    Copy(*connection, *snapshot);
    beyond = OnOrderBeyondLines(*connection);
    responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
      const int buttons = box.style & 0xF;
      if (buttons == 3 || buttons == 4) return ui::vbYes;  // every question answered Yes
      return std::nullopt;
    });
  }
  void TearDown() override {
    responder->onBox(nullptr);
    CloseMine();
    TwoSessionsTest::TearDown();
  }

  static void Copy(db::Connection& from, db::Connection& to) {
    sqlite3_backup* b = sqlite3_backup_init(to.Handle(), "main", from.Handle(), "main");
    ASSERT_NE(b, nullptr);
    sqlite3_backup_step(b, -1);
    ASSERT_EQ(sqlite3_backup_finish(b), SQLITE_OK);
  }
  // The window of this session closed, its changes dropped, as a person closes it saying No.
  void CloseMine() {
    for (BillWindow* w : {static_cast<BillWindow*>(FrmSaleOrder::DefaultIfCreated()),
                          static_cast<BillWindow*>(FrmPurchaseOrder::DefaultIfCreated())}) {
      if (!w || !w->IsLoaded()) continue;
      if (w->Controller()) {
        w->Controller()->InputCtrInvisible(false);
        w->Controller()->blnIsChanged = false;
      }
      ui::Unload(*w);
    }
  }

  // The bill both sessions work on: its tables and the line each one touches.
  struct Bill {
    bool sale;
    host::Long id;
    const char* head;
    const char* key;
    const char* detail;
    const char* detailKey;
    host::Long mine;    // the line this session changes or deletes
    host::Long theirs;  // the line the other one changes or deletes
  };
  Bill SaleBill() const { return {true, 2, "SaleOrder", "lngSaleOrderID", "SaleOrderDetail", "lngSaleOrderDetailID", 3, 3}; }
  Bill PurchaseBill() {
    Bill b{false, purchase, "PurchaseOrder", "lngPurchaseOrderID", "PurchaseOrderDetail", "lngPurchaseOrderDetailID", 0, 0};
    const std::string line = "SELECT lngPurchaseOrderDetailID FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 "
                             "AND lngRowID = ?2";
    b.mine = static_cast<host::Long>(connection->Scalar(line, {purchase, 2}).toLong());
    b.theirs = static_cast<host::Long>(connection->Scalar(line, {purchase, 1}).toLong());
    return b;
  }
  // Every column of the bill's head and lines, its approval state in the flow, and the on-order quantities
  // of every item, as the connection reads them.
  std::string Stored(const Bill& b, db::Connection& c) {
    std::string out;
    for (const std::string& sql :
         {"SELECT * FROM " + std::string(b.head) + " WHERE " + b.key + " = ?1",
          "SELECT * FROM " + std::string(b.detail) + " WHERE " + b.key + " = ?1 ORDER BY " + b.detailKey,
          std::string("SELECT lngItemID, dblSOQuantity, dblPOQuantity FROM Item WHERE ?1 > 0 ORDER BY lngItemID")}) {
      auto rs = c.OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {b.id});
      for (; !rs->IsEOF(); rs->MoveNext()) {
        for (int i = 0; i < rs->ColumnCount(); ++i) out += rs->ColumnName(i) + "=" + (*rs)[i].toText() + "|";
        out += "\n";
      }
    }
    refhost::ReferenceHost& on = &c == other.get() ? *otherHost : *host;
    return out + "flow " + std::to_string(on.FlowObject().StatusOf(b.sale ? 12 : 1, b.id));
  }
  // The grid row that shows a stored line.
  long RowOf(const Bill& b, host::Long line) {
    BillWindow& w = Window(b);
    for (long r = 1; r < w.GrdCol.Rows(); ++r)
      if (w.GrdCol.TextMatrix(r, G::colDetailID) == std::to_string(line)) return r;
    ADD_FAILURE() << "line " << line << " is not shown";
    return 1;
  }
  BillWindow& Window(const Bill& b) { return b.sale ? static_cast<BillWindow&>(Sale()) : Purchase(); }
  BillWindow& Show(const Bill& b) {
    if (b.sale) {
      ShowSale(b.id);
      return Sale();
    }
    ShowPurchase(b.id);
    return Purchase();
  }
  // One value of the bill's head or of one of its lines (NULL when the bill or line is gone).
  db::Value HeadValue(const Bill& b, const std::string& column) {
    return connection->Scalar("SELECT " + column + " FROM " + b.head + " WHERE " + b.key + " = ?1", {b.id});
  }
  db::Value LineValue(const Bill& b, host::Long line, const std::string& column) {
    return connection->Scalar("SELECT " + column + " FROM " + std::string(b.detail) + " WHERE " + b.detailKey + " = ?1",
                              {line});
  }

  // The other session's change, committed in one go on its own connection; True when it changed the
  // bill (not when the bill was gone). A database held by this session's write refuses it (it is then
  // made once this session's work is over).
  struct Theirs {
    const char* what;
    std::function<bool(const Bill&)> commit;
    std::function<bool(const Bill&)> kept;
  };
  std::vector<Theirs> TheirChanges() {
    const auto exec = [this](const std::string& sql, const Bill& b) { return other->Execute(sql, {b.id}) > 0; };
    return {
        {"a price",
         [exec](const Bill& b) {
           // The price of one unit with the line's amounts, as their save of a typed price stores it.
           const std::string rate = std::string("(SELECT dblRate FROM ") + b.head + " WHERE " + b.key + " = ?1)";
           return exec("UPDATE " + std::string(b.detail) +
                           " SET dblPrice = 650, dblPriceTax = 734.5, dblCurrAmount = 650 * dblQuantity, dblAmount = "
                           "650 * dblQuantity * " + rate + ", dblCurrTaxAmount = 84.5 * dblQuantity, dblTaxAmount = "
                           "84.5 * dblQuantity * " + rate + " WHERE " + b.detailKey + " = " +
                    std::to_string(b.theirs) + " AND " + b.key + " = ?1",
                b);
         },
         [this](const Bill& b) { return LineValue(b, b.theirs, "dblPrice") == db::Value(650.0); }},
        {"the approval",
         [this](const Bill& b) {
           const host::Long type = b.sale ? 12 : 1;
           if (otherHost->FlowObject().StatusOf(type, b.id) != 1)
             otherHost->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, b.id, type, 0);
           return otherHost->FlowObject().Approve(type, b.id);
         },
         [this](const Bill& b) { return HeadValue(b, "bytStatus").toLong() == 2; }},
        {"a print mark",
         [exec](const Bill& b) {
           return exec("UPDATE " + std::string(b.head) + " SET blnIsPrinted = 1, blnIsPrint = 0 WHERE " + b.key + " = ?1",
                       b);
         },
         [this](const Bill& b) { return HeadValue(b, "blnIsPrinted").toLong() == 1; }},
        {"a to-print tick",
         [exec](const Bill& b) {
           return exec("UPDATE " + std::string(b.head) + " SET blnIsPrint = 1 WHERE " + b.key + " = ?1", b);
         },
         [this](const Bill& b) { return HeadValue(b, "blnIsPrint").toLong() == 1; }},
        {"a line delete",
         [this](const Bill& b) {
           const std::string where = std::string(" WHERE ") + b.detailKey + " = " + std::to_string(b.theirs);
           db::Transaction tx(*other);
           other->Execute(std::string("UPDATE Item SET ") + (b.sale ? "dblSOQuantity = dblSOQuantity" : "dblPOQuantity = dblPOQuantity") +
                          " - (SELECT dblQuantity FROM " + b.detail + where + ") WHERE lngItemID = (SELECT lngItemID FROM " +
                          b.detail + where + ")");
           const bool gone = other->Execute(std::string("DELETE FROM ") + b.detail + where) > 0;
           tx.Commit();
           return gone;
         },
         [this](const Bill& b) { return LineValue(b, b.theirs, "lngItemID").isNull(); }},
        {kPeriodClosed,
         [this](const Bill& b) {
           return other->Execute(std::string("UPDATE AccountPeriod SET blnIsClosed = 1 WHERE blnIsClosed = 0 AND ") +
                                     PeriodOf(b),
                                 {b.id}) > 0;
         },
         [this](const Bill& b) {
           return connection->Scalar(std::string("SELECT blnIsClosed FROM AccountPeriod WHERE ") + PeriodOf(b), {b.id})
                      .toLong() == 1;
         }},
    };
  }
  static constexpr const char* kPeriodClosed = "the period closed";
  // The accounting period of the bill's date.
  static std::string PeriodOf(const Bill& b) {
    const std::string date = std::string("(SELECT strDate FROM ") + b.head + " WHERE " + b.key + " = ?1)";
    return "strBeginDate <= " + date + " AND strEndDate >= " + date;
  }

  // This session's work: what it does before the other one may step in, what it does then, and whether
  // it is stored.
  struct Mine {
    const char* what;
    std::function<void(const Bill&)> prepare;
    std::function<void(const Bill&)> act;
    std::function<bool(const Bill&)> kept;
  };
  std::vector<Mine> MyWork(bool purchaseOnly) {
    const auto typed = [this](const Bill& b) { return LineValue(b, b.mine, "dblQuantity") == db::Value(7.0); };
    const auto type = [this](const Bill& b) { TypeCell(Window(b), RowOf(b, b.mine), G::colQuantity, "7"); };
    std::vector<Mine> work = {
        // The bill shown while the other session commits; then a line typed and saved.
        {"show", [](const Bill&) {}, [this](const Bill& b) { Show(b); }, typed},
        {"save",
         [this, type](const Bill& b) {
           Show(b);
           type(b);
         },
         [](const Bill&) { SaveByKey(); }, typed},
        {"bill delete", [this](const Bill& b) { Show(b); },
         [this](const Bill& b) {
           BillMenu(Window(b), "删除单据(&D)");
         },
         [this](const Bill& b) { return HeadValue(b, "blnIsVoid").isNull(); }},
        {"approval submit",
         [this](const Bill& b) {
           BillWindow& w = Show(b);
           w.cmdButton(w.Policy().approvalButton).Visible(true);  // the purchase window keeps it hidden as designed
         },
         [this](const Bill& b) {
           BillWindow& w = Window(b);
           input::click(w.cmdButton(w.Policy().approvalButton));
           Pump();
         },
         [this](const Bill& b) { return HeadValue(b, "bytStatus").toLong() == 1; }},
        {"void", [this](const Bill& b) { Show(b); },
         [this](const Bill& b) {
           BillWindow& w = Window(b);
           input::click(w.chkPrint(1));
           Pump();
           SaveByKey();
         },
         [this](const Bill& b) { return HeadValue(b, "blnIsVoid").toLong() == 1; }},
    };
    if (purchaseOnly)
      work.push_back({"line delete", [this](const Bill& b) { Show(b); },
                      [this](const Bill& b) { DeleteLine(Purchase(), RowOf(b, b.mine)); },
                      [this](const Bill& b) { return LineValue(b, b.mine, "lngItemID").isNull(); }});
    return work;
  }

  // One round: the data as stored at the start, this session's work with the other's change stepped in
  // before statement k (0: counting only). Returns the statements this session ran.
  long Round(const Bill& b, const Mine& mine, const Theirs& theirs, long k) {
    CloseMine();
    Copy(*snapshot, *connection);
    mine.prepare(b);
    Told();
    bool landed = false, mineFirst = false;
    long counted = 0;
    const bool periodClosed = std::string(theirs.what) == kPeriodClosed;
    std::string afterTheirs;
    {
      db::fault::Plan plan(*connection, k, [&] {
        try {
          // This session's work may be stored already: their change then simply comes after it.
          mineFirst = !connection->InTransaction() && mine.kept(b);
          landed = theirs.commit(b);
          if (landed && periodClosed) afterTheirs = Stored(b, *other);
        } catch (const db::Error& e) {
          EXPECT_EQ(e.kind(), db::ErrorKind::Busy) << e.what();
        }
      });
      mine.act(b);
      counted = plan.Counted();
    }
    EXPECT_FALSE(connection->InTransaction());
    if (k == 0) return counted;
    // Shown while they committed: a line is typed and saved now.
    std::string shown;
    bool typed = true;  // this session changed the bill: a bill shown may take nothing typed
    if (std::string(mine.what) == "show") {
      BillWindow& w = Window(b);
      shown = w.lblMemo(5).Tag();
      typed = w.IsLoaded() && w.blnEdit && w.Controller()->WhatBillTakes() == brennick::BillTakes::Everything;
      if (w.IsLoaded() && w.blnEdit) {
        TypeCell(w, RowOf(b, b.mine), G::colQuantity, "7");
        SaveByKey();
      }
    }
    const std::string told = Told();
    const bool exists = !HeadValue(b, b.key).isNull();
    if (!landed) {
      // They make their change after this session's work, as they would have after waiting.
      if (exists) theirs.commit(b);
    } else {
      const std::string trace = std::string(theirs.what) + " before statement " + std::to_string(k) + " of " + mine.what +
                                " told: " + told;
      if (exists) {
        EXPECT_TRUE(theirs.kept(b)) << "their change was lost: " << trace;
        // An approved bill takes no change.
        if (std::string(theirs.what) == "the approval" && !mineFirst) {
          EXPECT_FALSE(mine.kept(b)) << "the approved bill was changed: " << trace;
        }
        // A bill of a closed period takes no change: the work is refused with the date's refusal, and
        // nothing is stored; a bill shown after the close offers nothing to type. It may still leave the
        // company file whole, and move in its approval flow, which changes no figure of it.
        if (periodClosed && !mineFirst && std::string(mine.what) != "approval submit" &&
            std::string(mine.what) != "bill delete") {
          EXPECT_FALSE(mine.kept(b)) << "the bill was changed in a closed period: " << trace;
          if (typed) {
            EXPECT_NE(told.find("已结账"), std::string::npos) << trace;
          }
          EXPECT_EQ(Stored(b, *connection), afterTheirs) << trace;
        }
      } else {
        // A closed period keeps no bill from its delete (a mark written at once, then the host's delete:
        // MarksTest): the close landed and stands, and the bill goes.
        const bool closedThenDeleted = periodClosed && std::string(mine.what) == "bill delete";
        EXPECT_TRUE(closedThenDeleted ||
                    (std::string(theirs.what) == "a print mark" && told.find("已经打印") != std::string::npos))
            << "the bill went with their change unseen: " << trace;
      }
      if (!mine.kept(b) && !mineFirst) {
        EXPECT_TRUE(told.find("不能") != std::string::npos || shown == "2" || (periodClosed && !typed))
            << "this session's work was not stored and nobody was told: " << trace;
      }
    }
    EXPECT_EQ(OnOrderBeyondLines(*connection), beyond) << theirs.what << " / " << mine.what << " / " << k;
    EXPECT_EQ(LinkDisagreements(*connection), "");
    return counted;
  }

  host::Long purchase = 0;
  std::shared_ptr<db::Connection> snapshot;
  std::string beyond;
};

// Each of this session's kinds of work against each change of the other session (the sale order, one
// line long, for its show and save), the other one's commit stepped in before a few statements spread
// over the work: a different few for each pairing, so that the table as a whole reaches statements
// throughout every kind of work while it stays quick.
TEST_F(RacesTest, AChangeCommittedByAnotherSessionAtAnyPointIsKeptOrThisSessionsWorkIsRefusedWithAMessage) {
  constexpr long kPoints = 5;
  long turn = 0;
  for (const bool sale : {false, true}) {
    const Bill bill = sale ? SaleBill() : PurchaseBill();
    for (const Mine& mine : MyWork(!sale)) {
      if (sale && std::string(mine.what) != "show" && std::string(mine.what) != "save") continue;
      for (const Theirs& theirs : TheirChanges()) {
        if (sale && std::string(theirs.what) == "a line delete") continue;
        SCOPED_TRACE(std::string(sale ? "sale order: " : "purchase order: ") + mine.what + " / " + theirs.what);
        const long statements = Round(bill, mine, theirs, 0);
        ASSERT_GT(statements, 0);
        const long step = (statements + kPoints) / kPoints;
        for (long k = 1 + turn++ * 3 % step; k <= statements + 1; k += step) Round(bill, mine, theirs, k);
      }
    }
  }
}

// The bill date's period closed by the other session before each statement of a save of either kind, in
// turn: the save is refused with the date's refusal and stores nothing, until the statement where the
// save holds the file for its write, which the close then waits for.
TEST_F(RacesTest, APeriodClosedBeforeAnyStatementOfASaveRefusesItWithTheDateMessage) {
  std::vector<Theirs> theirs = TheirChanges();
  const Theirs& close = theirs.back();
  ASSERT_STREQ(close.what, kPeriodClosed);
  for (const bool sale : {false, true}) {
    const Bill bill = sale ? SaleBill() : PurchaseBill();
    for (const Mine& mine : MyWork(false)) {
      if (std::string(mine.what) != "save") continue;
      SCOPED_TRACE(sale ? "sale order" : "purchase order");
      const long statements = Round(bill, mine, close, 0);
      ASSERT_GT(statements, 0);
      long k = 1;
      for (; k <= statements; ++k) {
        Round(bill, mine, close, k);
        if (mine.kept(bill)) break;
      }
      EXPECT_GT(k, 1) << "refused at the first statement";
      EXPECT_LE(k, statements) << "stored at last";
    }
  }
}

// The bill date's period closed by the other session before each statement of the headless save of an
// imported bill of either kind, its records filled and saved through the interface as a host does: the
// bill is refused with the date's refusal in the host's log and nothing of it is stored, until the save
// holds the file for its write, which the close then waits for.
TEST_F(RacesTest, APeriodClosedBeforeAnyStatementOfAnImportRefusesTheBill) {
  for (const bool sale : {false, true}) {
    SCOPED_TRACE(sale ? "sale order" : "purchase order");
    const std::vector<Receipt> records =
        sale ? std::vector<Receipt>{SaleLine(1, 2, 1, 3, 904, "XS0801"), SaleLine(2, 201, 1, 2, 30, "XS0801")}
             : std::vector<Receipt>{PurchaseLine(1, 2, 1, 3, 700, "CG0801"), PurchaseLine(2, 5, 1, 2, 1800, "CG0801")};
    const std::string count = sale ? "SELECT COUNT(*) FROM SaleOrder" : "SELECT COUNT(*) FROM PurchaseOrder";
    long refused = 0;
    bool stored = false;
    for (long k = 1; k < 1000 && !stored; ++k) {
      SCOPED_TRACE(k);
      CloseMine();
      Copy(*snapshot, *connection);
      host->BaseClassObject().MessageLog("");
      const double bills = Value(count);
      bool closed = false, after = false;
      com::SHORT saved = 0;
      Fill(sale, records);
      {
        db::fault::Plan plan(*connection, k, [&] {
          try {
            after = !connection->InTransaction() && Value(count) > bills;
            closed = other->Execute("UPDATE AccountPeriod SET blnIsClosed = 1 WHERE intYear = 2026 AND bytPeriod = 3") > 0;
          } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Busy) << e.what();
          }
        });
        saved = SaveFilled(sale);
        ASSERT_TRUE(plan.Fired()) << "every statement of the save was stepped before";
      }
      stored = saved == -1;
      if (stored) {
        EXPECT_TRUE(!closed || after) << "stored in a closed period";
        break;
      }
      ++refused;
      EXPECT_TRUE(closed);
      EXPECT_NE(MessageLog().find("已结账"), std::string::npos) << MessageLog();
      EXPECT_EQ(Value(count), bills);
      EXPECT_EQ(OnOrderBeyondLines(*connection), beyond);
    }
    EXPECT_TRUE(stored);
    EXPECT_GT(refused, 0);
  }
}

}  // namespace
}  // namespace save_test
