// The test hook that makes one statement of a connection fail: which statements it counts, what
// the failure looks like, and the loop that later tests run over a whole piece of work.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "db/error_of.h"
#include "platform/db/db.h"
#include "platform/db/fault.h"

namespace {

using db_test::errorOf;

using db::CursorType;
using db::ErrorKind;
using db::LockType;

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    c->ExecuteScript(R"(
      CREATE TABLE Item (lngItemID INTEGER PRIMARY KEY, dblQty REAL NOT NULL DEFAULT 0);
      CREATE TABLE Line (lngLineID INTEGER PRIMARY KEY, lngItemID INTEGER NOT NULL REFERENCES Item (lngItemID),
                         dblQty REAL NOT NULL);
      INSERT INTO Item VALUES (1, 0), (2, 0);
      INSERT INTO Line VALUES (1, 1, 4);
    )");
  }
  std::shared_ptr<db::Connection> c = db::Connection::Open(":memory:");

  std::string State() {
    // Items are written as "id=qty" and lines as "id:itemxqty", with the two lists joined by " /
    // ". Comparing this one string before and after a step shows whether either table changed.
    return c->Scalar("SELECT (SELECT group_concat(lngItemID || '=' || dblQty, ',') FROM Item) || ' / ' || "
                     "(SELECT group_concat(lngLineID || ':' || lngItemID || 'x' || dblQty, ',') FROM Line)")
        .toText();
  }

  // A bill-like piece of work: a line added through a result set, one changed, the items' totals
  // moved, all in one transaction. Eight statements.
  void Work() {
    db::Transaction t(*c);                                                           // 1 BEGIN
    auto rs = c->OpenResultset("SELECT * FROM Line WHERE lngLineID = ?", CursorType::Dynamic,  // 2
                               LockType::Values, {1});
    rs->Edit();
    rs->Set("dblQty", 5.0);
    rs->Update();  // 3
    rs->Close();
    auto added = c->OpenResultset("SELECT * FROM Line LIMIT 0", CursorType::Dynamic, LockType::Values);  // 4
    added->AddNew();
    added->Set("lngLineID", 2);
    added->Set("lngItemID", 2);
    added->Set("dblQty", 3.0);
    added->Update();  // 5
    added->Close();
    const double moved = c->Scalar("SELECT SUM(dblQty) FROM Line").toDouble();  // 6
    c->Execute("UPDATE Item SET dblQty = dblQty + ? WHERE lngItemID = ?", {moved, 1});  // 7
    t.Commit();  // 8
  }

};

// Each case runs its before() unarmed and then arms the plan on statement 1. This way the
// statement under test is the first one counted and the one that fails.
TEST_F(Faults, EveryKindOfStatementCountsAndFailsWithoutTouchingTheDatabase) {
  struct Case {
    const char* what;
    std::function<void(db::Connection&)> before;  // run unarmed
    std::function<void(db::Connection&)> statement;
  };
  const auto none = [](db::Connection&) {};
  const Case cases[] = {
      {"Execute", none, [](db::Connection& k) { k.Execute("UPDATE Item SET dblQty = 9"); }},
      {"Scalar", none, [](db::Connection& k) { k.Scalar("SELECT COUNT(*) FROM Item"); }},
      {"OpenResultset", none, [](db::Connection& k) { k.OpenResultset("SELECT * FROM Item"); }},
      {"ExecuteScript", none,
       [](db::Connection& k) { k.ExecuteScript("UPDATE Item SET dblQty = 9; DELETE FROM Line;"); }},
      {"BeginTrans", none, [](db::Connection& k) { k.BeginTrans(); }},
      {"CommitTrans",
       [](db::Connection& k) {
         k.BeginTrans();
         k.Execute("DELETE FROM Line");
       },
       [](db::Connection& k) { k.CommitTrans(); }},
  };
  const std::string before = State();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.before(*c);
    {
      // The plan lives only in this block, so the cleanup below runs unarmed.
      db::fault::Plan plan(*c, 1);
      const auto e = errorOf([&] { k.statement(*c); });
      EXPECT_EQ(e.kind(), ErrorKind::Other) << e.what();
      // The injected failure is told apart from a real engine error by the word "injected" in its
      // message.
      EXPECT_NE(e.message().find("injected"), std::string::npos) << e.message();
      EXPECT_TRUE(plan.Fired());
      EXPECT_EQ(plan.Counted(), 1);
    }
    // Only a case that leaves a transaction open, such as CommitTrans, needs this rollback. It
    // undoes the DELETE its before() ran, so every case is checked against the same starting
    // state.
    if (c->InTransaction()) c->RollbackTrans();
    EXPECT_EQ(State(), before);
  }

  // A result set's writes count where they write: at Update, not at AddNew or Edit.
  for (const bool add : {true, false}) {
    auto rs = c->OpenResultset(add ? "SELECT * FROM Line LIMIT 0" : "SELECT * FROM Line", CursorType::Dynamic,
                               LockType::Values);
    const std::string was = State();
    // The plan is armed after the set is opened, so the open itself is not counted.
    db::fault::Plan plan(*c, 1);
    if (add) {
      rs->AddNew();
      rs->Set("lngLineID", 7);
      rs->Set("lngItemID", 1);
    } else {
      rs->Edit();
    }
    rs->Set("dblQty", 8.0);
    EXPECT_EQ(plan.Counted(), 0);
    // The failing Update is the first counted statement. AddNew, Edit and Set before it left the
    // count at 0.
    EXPECT_EQ(errorOf([&] { rs->Update(); }).kind(), ErrorKind::Other);
    EXPECT_EQ(plan.Counted(), 1);
    EXPECT_EQ(State(), was);
    rs->Update();  // the pending row is still there, as after any failed Update
    // The retried Update takes the count from 1 to 3. The plan fired on 1 and does not fire again.
    EXPECT_EQ(plan.Counted(), 3);
  }
  EXPECT_EQ(State(), "1=0.0,2=0.0 / 1:1x8.0,7:1x8.0");
}

TEST_F(Faults, EachStatementOfAPieceOfWorkFailsInTurnAndTheRetryCountsOnce) {
  long statements = 0;
  const std::string before = State();
  {
    // Counting only: how many statements the work runs.
    db::fault::Plan count(*c, 0);
    // A plan armed on 0 only counts, so Work runs to the end and leaves the "after" state.
    Work();
    statements = count.Counted();
    EXPECT_FALSE(count.Fired());
  }
  EXPECT_EQ(statements, 8);
  const std::string after = State();
  EXPECT_EQ(after, "1=8.0,2=0.0 / 1:1x5.0,2:2x3.0");

  // Each of the 8 statements is made the failing one in turn, from BEGIN (1) to the commit (8).
  for (long k = 1; k <= statements; ++k) {
    SCOPED_TRACE("statement " + std::to_string(k));
    c->Execute("DELETE FROM Line WHERE lngLineID = 2");
    c->Execute("UPDATE Line SET dblQty = 4");
    c->Execute("UPDATE Item SET dblQty = 0");
    ASSERT_EQ(State(), before);
    {
      db::fault::Plan plan(*c, k);
      EXPECT_EQ(errorOf([&] { Work(); }).kind(), ErrorKind::Other);
      EXPECT_TRUE(plan.Fired());
    }
    // Whichever statement failed, no transaction is left open, and the state matches the one
    // before Work. The unarmed Work that follows must then reach the same "after" state as the
    // counting run.
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(State(), before);
    Work();  // unarmed again
    EXPECT_EQ(State(), after);
  }
}

TEST_F(Faults, ABusyFaultReadsAsABusyDatabase) {
  // BeginTrans is counted statement 1, so the UPDATE, statement 2, fails as busy.
  db::fault::Plan plan(*c, 2, ErrorKind::Busy);
  c->BeginTrans();
  const auto e = errorOf([&] { c->Execute("UPDATE Item SET dblQty = 1"); });
  EXPECT_EQ(e.kind(), ErrorKind::Busy);
  EXPECT_EQ(e.engineCode(), SQLITE_BUSY);
  // rfind with position 0 only matches at the start, so this checks that the message begins with
  // the busy text.
  EXPECT_EQ(e.message().rfind("the database is busy", 0), 0u) << e.message();
  EXPECT_EQ(e.table(), "Item");
  EXPECT_TRUE(c->InTransaction()) << "a busy statement leaves the transaction to its caller";
  // The plan fires only once, so this UPDATE runs. The rollback then brings both items back to 0,
  // which makes the sum 0.
  c->Execute("UPDATE Item SET dblQty = 2");  // the fault fired once
  c->RollbackTrans();
  EXPECT_EQ(c->Scalar("SELECT SUM(dblQty) FROM Item"), db::Value(0.0));
}

TEST_F(Faults, RollbackIsNeitherCountedNorFailed) {
  // BEGIN counts as 1. The rollback is not counted, so the count never reaches 2 and the plan does
  // not fire.
  db::fault::Plan plan(*c, 2);
  c->BeginTrans();
  c->RollbackTrans();
  EXPECT_EQ(plan.Counted(), 1);
  EXPECT_FALSE(plan.Fired());
}

TEST_F(Faults, OnlyTheArmedConnectionCountsAndAnEndedPlanCountsNothing) {
  auto other = db::Connection::Open(":memory:");
  {
    db::fault::Plan plan(*c, 1);
    // A statement on a different connection leaves this plan's count at 0.
    other->Scalar("SELECT 1");
    EXPECT_EQ(plan.Counted(), 0);
  }
  // This write runs unarmed, because the plan above has ended.
  c->Execute("UPDATE Item SET dblQty = 1");
  {
    db::fault::Plan older(*c, 1);
    // The UPDATE is counted by the newer plan as 1. The older plan, armed on 1, does not fire.
    db::fault::Plan newer(*c, 0);  // replaces the older
    c->Execute("UPDATE Item SET dblQty = 2");
    EXPECT_FALSE(older.Fired());
    EXPECT_EQ(newer.Counted(), 1);
  }
  // Both unarmed UPDATEs ran. The second left each item at 2, so the sum is 4.
  EXPECT_EQ(c->Scalar("SELECT SUM(dblQty) FROM Item"), db::Value(4.0));
}

TEST_F(Faults, AnActionRunsJustBeforeTheChosenStatementWhichThenRuns) {
  std::string seen;
  // The action runs once, when statement 2 comes up, and the statement still runs after it.
  db::fault::Plan plan(*c, 2, [&] { seen = State(); });
  c->Execute("UPDATE Item SET dblQty = 1 WHERE lngItemID = 1");
  c->Execute("UPDATE Item SET dblQty = 2 WHERE lngItemID = 2");
  EXPECT_EQ(seen, "1=1.0,2=0.0 / 1:1x4.0") << "after the first statement, before the second";
  EXPECT_TRUE(plan.Fired());
  EXPECT_EQ(c->Scalar("SELECT SUM(dblQty) FROM Item"), db::Value(3.0));
  // The four counted statements are the first UPDATE, the Scalar inside State() run by the action,
  // the second UPDATE and the SUM query just above.
  EXPECT_EQ(plan.Counted(), 4) << "the action's own statement on this connection counts";
}

}  // namespace
