// Transactions, statements and typed errors of the connection.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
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

class Connections : public ::testing::Test {
 protected:
  void SetUp() override {
    c->ExecuteScript(R"(
      CREATE TABLE Item (lngItemID INTEGER PRIMARY KEY, strItemCode TEXT NOT NULL UNIQUE, dblQty REAL DEFAULT 0);
      CREATE TABLE Head (lngHeadID INTEGER PRIMARY KEY, intYear INTEGER, lngNo INTEGER, UNIQUE (intYear, lngNo));
      CREATE TABLE Line (lngLineID INTEGER PRIMARY KEY,
                         lngHeadID INTEGER NOT NULL REFERENCES Head (lngHeadID) DEFERRABLE INITIALLY DEFERRED,
                         lngItemID INTEGER NOT NULL REFERENCES Item (lngItemID),
                         dblQty REAL CHECK (dblQty >= 0));
      INSERT INTO Item VALUES (1, 'A', 0), (2, 'B', 0);
      INSERT INTO Head VALUES (1, 2026, 1);
    )");
  }
  std::shared_ptr<db::Connection> c = db::Connection::Open(":memory:");

  db::Value count(const char* table) { return c->Scalar(std::string("SELECT COUNT(*) FROM ") + table); }

};

TEST_F(Connections, AddNewInsideATransactionIsKeptByCommitAndGoneAfterRollback) {
  for (const bool commit : {true, false}) {
    c->BeginTrans();
    EXPECT_TRUE(c->InTransaction());
    auto rs = c->OpenResultset("SELECT * FROM Line LIMIT 0", CursorType::Dynamic, LockType::Values);
    rs->AddNew();
    rs->Set("lngLineID", commit ? 10 : 11);
    rs->Set("lngHeadID", 1);
    rs->Set("lngItemID", 2);
    rs->Update();
    rs->Close();
    if (commit) {
      c->CommitTrans();
    } else {
      c->RollbackTrans();
    }
    EXPECT_FALSE(c->InTransaction());
  }
  EXPECT_EQ(c->Scalar("SELECT group_concat(lngLineID) FROM Line"), db::Value("10"));
}

TEST_F(Connections, RollbackUndoesEarlierSuccessfulStatements) {
  c->BeginTrans();
  EXPECT_EQ(c->Execute("UPDATE Item SET dblQty = dblQty + ? WHERE lngItemID = ?", {5.5, 1}), 1);
  c->Execute("INSERT INTO Head VALUES (2, 2026, 2)");
  const auto e = errorOf([&] { c->Execute("INSERT INTO Head VALUES (3, 2026, 2)"); });
  EXPECT_EQ(e.kind(), ErrorKind::UniqueViolation);
  c->RollbackTrans();
  EXPECT_EQ(c->Scalar("SELECT dblQty FROM Item WHERE lngItemID = 1"), db::Value(0.0));
  EXPECT_EQ(count("Head"), db::Value(1));
}

TEST_F(Connections, TransactionsDoNotNest) {
  EXPECT_EQ(errorOf([&] { c->CommitTrans(); }).kind(), ErrorKind::Transaction);
  EXPECT_EQ(errorOf([&] { c->RollbackTrans(); }).kind(), ErrorKind::Transaction);
  c->BeginTrans();
  EXPECT_EQ(errorOf([&] { c->BeginTrans(); }).kind(), ErrorKind::Transaction);
  EXPECT_TRUE(c->InTransaction());  // the open one goes on
  c->RollbackTrans();
}

TEST_F(Connections, TheGuardRollsBackUnlessCommitted) {
  {
    db::Transaction t(*c);
    c->Execute("DELETE FROM Line");
    c->Execute("DELETE FROM Head");
  }
  EXPECT_FALSE(c->InTransaction());
  EXPECT_EQ(count("Head"), db::Value(1));
  {
    db::Transaction t(*c);
    c->Execute("UPDATE Item SET dblQty = 1");
    t.Commit();
  }
  EXPECT_EQ(c->Scalar("SELECT SUM(dblQty) FROM Item"), db::Value(2.0));
}

TEST_F(Connections, ErrorsAreTypedAndNameStatementAndTable) {
  struct Case {
    const char* sql;
    db::Params params;
    ErrorKind kind;
    const char* table;
  };
  const Case cases[] = {
      {"INSERT INTO Item (lngItemID, strItemCode) VALUES (?, ?)", {3, "A"}, ErrorKind::UniqueViolation, "Item"},
      {"INSERT INTO Head VALUES (?, ?, ?)", {9, 2026, 1}, ErrorKind::UniqueViolation, "Head"},
      {"INSERT INTO Line (lngLineID, lngHeadID, lngItemID) VALUES (?, 1, ?)", {5, 99}, ErrorKind::MissingReference,
       "Item"},
      {"UPDATE Line SET lngItemID = ? WHERE lngLineID = 1", {99}, ErrorKind::MissingReference, "Item"},
      {"DELETE FROM Item WHERE lngItemID = ?", {2}, ErrorKind::MissingReference, "Item"},
      {"INSERT INTO Line (lngLineID, lngHeadID, lngItemID, dblQty) VALUES (?, 1, 1, ?)", {2, -1.0},
       ErrorKind::Constraint, "Line"},
      {"INSERT INTO Item (lngItemID) VALUES (?)", {4}, ErrorKind::Constraint, "Item"},
      {"SELEC * FROM Item", {}, ErrorKind::Syntax, ""},
      {"SELECT * FROM NoSuchTable", {}, ErrorKind::Syntax, ""},
      {"SELECT strNoSuchColumn FROM Item", {}, ErrorKind::Syntax, ""},
      {"SELECT * FROM Item WHERE lngItemID = ?", {}, ErrorKind::Syntax, ""},  // a parameter short
      {"DELETE FROM Item; DROP TABLE Item", {}, ErrorKind::Syntax, ""},      // one statement per call
  };
  c->Execute("INSERT INTO Line (lngLineID, lngHeadID, lngItemID) VALUES (1, 1, 2)");
  for (const auto& k : cases) {
    const auto e = errorOf([&] { c->Execute(k.sql, k.params); });
    EXPECT_EQ(e.kind(), k.kind) << k.sql << ": " << e.what();
    EXPECT_EQ(e.statement(), k.sql);
    if (*k.table) {
      EXPECT_EQ(e.table(), k.table) << k.sql << ": " << e.what();
    }
    EXPECT_NE(std::string(e.what()).find(k.sql), std::string::npos);
  }
  // Nothing was lost on the way.
  EXPECT_EQ(count("Item"), db::Value(2));
  EXPECT_EQ(count("Line"), db::Value(1));
}

TEST_F(Connections, AFailedStatementLeavesNoHalfWrittenRow) {
  c->Execute("INSERT INTO Line (lngLineID, lngHeadID, lngItemID, dblQty) VALUES (1, 1, 1, 1), (2, 1, 2, 5)");
  // The second row would go negative: neither changes.
  const auto e = errorOf([&] { c->Execute("UPDATE Line SET dblQty = dblQty - ?", {2.0}); });
  EXPECT_EQ(e.kind(), ErrorKind::Constraint);
  EXPECT_EQ(c->Scalar("SELECT SUM(dblQty) FROM Line"), db::Value(6.0));
  // Several rows, one with a missing item: none is written, and the error names the table.
  const auto m = errorOf([&] {
    c->Execute("INSERT INTO Line (lngLineID, lngHeadID, lngItemID) VALUES (3, 1, 1), (4, 1, 77)");
  });
  EXPECT_EQ(m.kind(), ErrorKind::MissingReference);
  EXPECT_EQ(m.table(), "Item");
  EXPECT_EQ(count("Line"), db::Value(2));
}

TEST_F(Connections, AHeadMayGoBeforeItsLinesButNotWithoutThem) {
  c->Execute("INSERT INTO Line (lngLineID, lngHeadID, lngItemID) VALUES (1, 1, 1)");
  c->BeginTrans();
  c->Execute("DELETE FROM Head WHERE lngHeadID = 1");
  c->Execute("DELETE FROM Line WHERE lngHeadID = 1");
  c->CommitTrans();
  EXPECT_EQ(count("Line"), db::Value(0));

  c->Execute("INSERT INTO Head VALUES (1, 2026, 1)");
  c->Execute("INSERT INTO Line (lngLineID, lngHeadID, lngItemID) VALUES (1, 1, 1)");
  c->BeginTrans();
  c->Execute("DELETE FROM Head WHERE lngHeadID = 1");
  const auto e = errorOf([&] { c->CommitTrans(); });
  EXPECT_EQ(e.kind(), ErrorKind::MissingReference);
  EXPECT_EQ(e.table(), "Head");
  EXPECT_TRUE(c->InTransaction());  // still open: the caller rolls back
  c->RollbackTrans();
  EXPECT_EQ(count("Head"), db::Value(1));
}

TEST_F(Connections, AWriterOnAnotherConnectionWaitsThenReportsBusy) {
  const auto path = std::filesystem::temp_directory_path() / ("brennick-db-busy-" + std::to_string(::getpid()));
  std::filesystem::remove(path);
  {
    auto a = db::Connection::Open(path.string());
    auto b = db::Connection::Open(path.string());
    a->Execute("CREATE TABLE T (x INTEGER)");
    sqlite3_busy_timeout(b->Handle(), 0);  // keep the test short
    a->BeginTrans();
    a->Execute("INSERT INTO T VALUES (1)");
    const std::function<void()> attempts[] = {
        [&] { b->BeginTrans(); },
        [&] { b->Execute("INSERT INTO T VALUES (?)", {5}); },
        [&] {
          auto rs = b->OpenResultset("SELECT * FROM T LIMIT 0", CursorType::Dynamic, LockType::Values);
          rs->AddNew();
          rs->Set("x", 6);
          rs->Update();
        },
    };
    for (const auto& attempt : attempts) {
      const auto e = errorOf(attempt);
      EXPECT_EQ(e.kind(), ErrorKind::Busy) << e.what();
      // What a user is told, not only the engine's "database is locked".
      EXPECT_EQ(e.message().rfind("the database is busy", 0), 0u) << e.message();
      EXPECT_NE(e.message().find("database is locked"), std::string::npos) << e.message();
      EXPECT_FALSE(b->InTransaction());
    }
    EXPECT_EQ(b->Scalar("SELECT COUNT(*) FROM T"), db::Value(0)) << "b reads what was committed: nothing";
    a->CommitTrans();
    b->BeginTrans();
    b->Execute("INSERT INTO T VALUES (2)");
    b->CommitTrans();
    EXPECT_EQ(a->Scalar("SELECT SUM(x) FROM T"), db::Value(3));
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

// A transaction that need not be had now (bringing a file up to date on opening it) is begun only when the
// write lock is free: else nothing is begun, and the connection goes on as it was.
TEST_F(Connections, TryBeginTransBeginsOnlyWhenTheWriteLockIsFree) {
  const auto path = std::filesystem::temp_directory_path() / ("brennick-db-try-" + std::to_string(::getpid()));
  std::filesystem::remove(path);
  {
    auto a = db::Connection::Open(path.string());
    auto b = db::Connection::Open(path.string());
    a->Execute("CREATE TABLE T (x INTEGER)");
    a->BeginTrans();
    a->Execute("INSERT INTO T VALUES (1)");
    EXPECT_FALSE(b->TryBeginTrans());
    EXPECT_FALSE(b->InTransaction());
    EXPECT_EQ(b->Scalar("SELECT COUNT(*) FROM T"), db::Value(0));
    a->CommitTrans();
    ASSERT_TRUE(b->TryBeginTrans());
    EXPECT_TRUE(b->InTransaction());
    b->Execute("INSERT INTO T VALUES (2)");
    EXPECT_THROW(b->TryBeginTrans(), db::Error) << "transactions do not nest";
    b->CommitTrans();
    EXPECT_EQ(a->Scalar("SELECT SUM(x) FROM T"), db::Value(3));
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

TEST_F(Connections, TheChangeStampMovesWithEveryWriteAndEveryCommitOfAnother) {
  const auto path = std::filesystem::temp_directory_path() / ("brennick-db-stamp-" + std::to_string(::getpid()));
  std::filesystem::remove(path);
  {
    auto a = db::Connection::Open(path.string());
    auto b = db::Connection::Open(path.string());
    a->Execute("CREATE TABLE T (x INTEGER)");
    a->Execute("INSERT INTO T VALUES (1)");
    struct Case {
      const char* what;
      std::function<void()> act;
      bool moves;
    } cases[] = {
        {"reading", [&] { (void)a->Scalar("SELECT SUM(x) FROM T"); }, false},
        {"another's reading", [&] { (void)b->Scalar("SELECT SUM(x) FROM T"); }, false},
        {"a statement that changes no row", [&] { a->Execute("UPDATE T SET x = 2 WHERE x = 99"); }, false},
        {"a write", [&] { a->Execute("UPDATE T SET x = x + 1"); }, true},
        {"a write rolled back",
         [&] {
           a->BeginTrans();
           a->Execute("INSERT INTO T VALUES (5)");
           a->RollbackTrans();
         },
         true},
        {"another's commit", [&] { b->Execute("INSERT INTO T VALUES (7)"); }, true},
        {"another's rollback",
         [&] {
           b->BeginTrans();
           b->Execute("INSERT INTO T VALUES (8)");
           b->RollbackTrans();
         },
         false},
    };
    for (const auto& k : cases) {
      const db::ChangeStamp before = a->Changes();
      EXPECT_EQ(before, a->Changes()) << k.what;
      k.act();
      EXPECT_EQ(!(a->Changes() == before), k.moves) << k.what;
    }
    // Inside a transaction, whose writes may yet be rolled back, no stamp stands.
    a->BeginTrans();
    EXPECT_FALSE(a->Changes() == a->Changes());
    a->RollbackTrans();

    // A read transaction sees one state of the database: another's commit meanwhile is neither read nor
    // moves the stamp until it ends; one that writes after all has no stamp any more.
    {
      db::ReadTransaction reading(*a);
      EXPECT_TRUE(a->InTransaction());
      const db::Value sum = a->Scalar("SELECT SUM(x) FROM T");
      const db::ChangeStamp inside = a->Changes();
      EXPECT_EQ(inside, a->Changes());
      b->Execute("INSERT INTO T VALUES (11)");
      EXPECT_EQ(a->Scalar("SELECT SUM(x) FROM T"), sum) << "the commit meanwhile is not read";
      EXPECT_EQ(a->Changes(), inside);
      {
        db::ReadTransaction nested(*a);  // reads inside the one open
        EXPECT_EQ(a->Scalar("SELECT SUM(x) FROM T"), sum);
      }
      EXPECT_TRUE(a->InTransaction());
      EXPECT_EQ(errorOf([&] { a->BeginTrans(); }).kind(), ErrorKind::Transaction);
    }
    EXPECT_FALSE(a->InTransaction());
    EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T WHERE x = 11"), db::Value(1));
    {
      const db::ChangeStamp before = a->Changes();
      b->Execute("INSERT INTO T VALUES (12)");
      db::ReadTransaction reading(*a);
      EXPECT_FALSE(a->Changes() == before) << "another's commit since the last stamp";
      a->Execute("DELETE FROM T WHERE x = 11");
      EXPECT_FALSE(a->Changes() == a->Changes()) << "written inside: no stamp";
    }
    EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T WHERE x = 11"), db::Value(0)) << "what was written stands";
    // Reading the stamp is no statement of the caller's: a test's plan of failing statements counts
    // none. A closed connection has no stamp.
    {
      db::fault::Plan plan(*a, 0);
      (void)a->Changes();
      EXPECT_EQ(plan.Counted(), 0);
    }
    a->Close();
    EXPECT_EQ(errorOf([&] { (void)a->Changes(); }).kind(), ErrorKind::Closed);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

// A read snapshot reads one state of the database, as a read transaction does, but every write gives it
// up first: the write runs as it would have without it, even after another connection's commit left the
// snapshot behind (where a read transaction would have to turn into a write transaction it cannot be).
TEST_F(Connections, AReadSnapshotReadsOneStateAndGivesWayToEveryWrite) {
  const auto path = std::filesystem::temp_directory_path() / ("brennick-db-snapshot-" + std::to_string(::getpid()));
  std::filesystem::remove(path);
  {
    auto a = db::Connection::Open(path.string());
    auto b = db::Connection::Open(path.string());
    a->Execute("CREATE TABLE T (x INTEGER PRIMARY KEY)");
    a->Execute("INSERT INTO T VALUES (1)");
    struct Case {
      const char* what;
      std::function<void()> write;  // on a, inside its snapshot
    } cases[] = {
        {"a statement that writes", [&] { a->Execute("INSERT INTO T VALUES (100)"); }},
        {"a write that returns a value", [&] { EXPECT_EQ(a->Scalar("INSERT INTO T VALUES (100) RETURNING x"), db::Value(100)); }},
        {"a transaction of the caller's",
         [&] {
           a->BeginTrans();
           a->Execute("INSERT INTO T VALUES (100)");
           a->CommitTrans();
         }},
        {"a set that adds a row",
         [&] {
           auto rs = a->OpenResultset("SELECT * FROM T LIMIT 0", CursorType::Static, LockType::Optimistic);
           rs->AddNew();
           rs->Set("x", db::Value(100));
           rs->Update();
         }},
        {"a read transaction of the caller's",
         [&] {
           a->BeginReadTrans();
           EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T WHERE x = 200"), db::Value(1)) << "it reads the latest state";
           a->CommitTrans();
           a->Execute("INSERT INTO T VALUES (100)");
         }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      a->Execute("DELETE FROM T WHERE x >= 100");
      {
        db::ReadSnapshot snapshot(*a);
        EXPECT_FALSE(a->InTransaction()) << "the caller sees no transaction of its own";
        EXPECT_EQ(errorOf([&] { a->CommitTrans(); }).kind(), ErrorKind::Transaction);
        const db::Value count = a->Scalar("SELECT COUNT(*) FROM T");
        b->Execute("INSERT INTO T VALUES (200)");
        {
          db::ReadSnapshot nested(*a);  // reads inside the one open
          EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T"), count) << "another's commit meanwhile is not read";
        }
        EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T"), count) << "the nested snapshot left the open one as it was";
        c.write();
        EXPECT_FALSE(a->InTransaction());
        EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T WHERE x IN (100, 200)"), db::Value(2))
            << "the write stands, and what is read after it is the latest state";
      }
      EXPECT_FALSE(a->InTransaction());
      EXPECT_EQ(b->Scalar("SELECT COUNT(*) FROM T WHERE x = 100"), db::Value(1)) << "the write is committed";
    }
    // The stamp inside a snapshot is the snapshot's, whatever another commits meanwhile; the next snapshot
    // stands where the database stands by then.
    db::ChangeStamp first;
    {
      db::ReadSnapshot snapshot(*a);
      first = a->Changes();
      b->Execute("INSERT INTO T VALUES (400)");
      EXPECT_EQ(a->Changes(), first);
    }
    {
      db::ReadSnapshot snapshot(*a);
      EXPECT_FALSE(a->Changes() == first) << "another's commit since";
      const db::ChangeStamp second = a->Changes();
      a->Execute("DELETE FROM T WHERE x = 400");
      EXPECT_FALSE(a->Changes() == second) << "a write of its own since";
    }
    // Set aside while a person is asked, a snapshot lets what the other commits meanwhile be read, even
    // while a set opened in it is still being read (it goes on with the rows of its own state); when the
    // wait ends a fresh one reads one state again, until the snapshot that began the first one ends it.
    {
      db::ReadSnapshot snapshot(*a);
      const db::Value count = a->Scalar("SELECT COUNT(*) FROM T");
      auto reading = a->OpenResultset("SELECT x FROM T ORDER BY x");
      ASSERT_FALSE(reading->IsEOF());
      {
        db::SnapshotSetAside asked(*a);
        b->Execute("INSERT INTO T VALUES (500)");
        EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T WHERE x = 500"), db::Value(1)) << "read as it stands now";
      }
      long rows = 0;
      for (; !reading->IsEOF(); reading->MoveNext()) ++rows;
      EXPECT_EQ(rows, count.toLong()) << "the set read its own state";
      EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T").toLong(), count.toLong() + 1);
      b->Execute("INSERT INTO T VALUES (501)");
      EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T WHERE x = 501"), db::Value(0)) << "the fresh snapshot holds";
    }
    EXPECT_FALSE(a->InTransaction());
    EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T WHERE x = 501"), db::Value(1)) << "and ended with the first one's";
    // Inside a transaction already open a snapshot does nothing: the reads and writes are that one's, and
    // setting it aside leaves that transaction as it is.
    a->BeginTrans();
    {
      db::ReadSnapshot snapshot(*a);
      a->Execute("INSERT INTO T VALUES (300)");
      EXPECT_TRUE(a->InTransaction());
      db::SnapshotSetAside asked(*a);
      EXPECT_TRUE(a->InTransaction());
    }
    EXPECT_TRUE(a->InTransaction());
    a->RollbackTrans();
    EXPECT_EQ(a->Scalar("SELECT COUNT(*) FROM T WHERE x = 300"), db::Value(0));
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}

TEST_F(Connections, WhenTheEngineEndsATransactionNothingRunsUntilTheCallerRollsBack) {
  // RAISE(ROLLBACK) makes the engine roll back the whole transaction, as a full disk may.
  c->Execute("CREATE TRIGGER Cap BEFORE INSERT ON Line WHEN NEW.dblQty > 100 "
             "BEGIN SELECT RAISE(ROLLBACK, 'too much'); END");
  const std::function<void()> failers[] = {
      [&] { c->Execute("INSERT INTO Line (lngLineID, lngHeadID, lngItemID, dblQty) VALUES (7, 1, 1, ?)", {500.0}); },
      [&] {
        auto rs = c->OpenResultset("SELECT * FROM Line LIMIT 0", CursorType::Dynamic, LockType::Values);
        rs->AddNew();
        rs->Set("lngLineID", 7);
        rs->Set("lngHeadID", 1);
        rs->Set("lngItemID", 1);
        rs->Set("dblQty", 500.0);
        rs->Update();
      },
  };
  const std::function<void()> refused[] = {
      [&] { c->Execute("UPDATE Item SET dblQty = 3"); },
      [&] { c->Scalar("SELECT COUNT(*) FROM Item"); },
      [&] { c->OpenResultset("SELECT * FROM Item"); },
      [&] { c->ExecuteScript("UPDATE Item SET dblQty = 4;"); },
      [&] { c->CommitTrans(); },
      [&] { c->BeginTrans(); },
  };
  for (const auto& fail : failers) {
    c->BeginTrans();
    c->Execute("UPDATE Item SET dblQty = dblQty + 1");
    const auto e = errorOf(fail);
    EXPECT_EQ(e.kind(), ErrorKind::Constraint) << e.what();
    EXPECT_NE(e.message().find("too much"), std::string::npos) << e.message();
    EXPECT_NE(e.message().find("rolled the whole transaction back"), std::string::npos) << e.message();
    EXPECT_TRUE(c->InTransaction()) << "the caller still has a transaction to roll back";
    for (const auto& statement : refused) {
      const auto r = errorOf(statement);
      EXPECT_EQ(r.kind(), ErrorKind::TransactionLost) << r.what();
    }
    c->RollbackTrans();
    EXPECT_FALSE(c->InTransaction());
    // Neither the update before the failure nor anything refused after it was written.
    EXPECT_EQ(c->Scalar("SELECT SUM(dblQty) FROM Item"), db::Value(0.0));
    EXPECT_EQ(count("Line"), db::Value(0));
  }
  // The guard's rollback does the same, and the connection works on.
  {
    db::Transaction t(*c);
    c->Execute("UPDATE Item SET dblQty = 9");
    EXPECT_EQ(errorOf(failers[0]).kind(), ErrorKind::Constraint);
  }
  EXPECT_FALSE(c->InTransaction());
  {
    db::Transaction t(*c);
    c->Execute("UPDATE Item SET dblQty = 2");
    t.Commit();
  }
  EXPECT_EQ(c->Scalar("SELECT SUM(dblQty) FROM Item"), db::Value(4.0));
}

// Fails once `armed` is set: a statement that stops in the middle of its rows.
void failWhenArmed(sqlite3_context* context, int, sqlite3_value** values) {
  if (*static_cast<bool*>(sqlite3_user_data(context))) {
    sqlite3_result_error(context, "the row cannot be read", -1);
  } else {
    sqlite3_result_value(context, values[0]);
  }
}

TEST_F(Connections, RollbackRunsEvenWhenAnOpenSetCannotKeepItsRows) {
  bool armed = false;
  sqlite3_create_function(c->Handle(), "failWhenArmed", 1, SQLITE_UTF8, &armed, failWhenArmed, nullptr, nullptr);
  c->BeginTrans();
  c->Execute("INSERT INTO Line (lngLineID, lngHeadID, lngItemID) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 1)");
  c->Execute("UPDATE Item SET dblQty = 7");
  auto rs = c->OpenResultset("SELECT failWhenArmed(lngLineID) AS id FROM Line ORDER BY lngLineID");
  EXPECT_EQ(rs->operator[]("id"), db::Value(1));
  armed = true;  // the set has rows still to read, which now fail
  c->RollbackTrans();
  EXPECT_FALSE(c->InTransaction());
  armed = false;
  EXPECT_EQ(count("Line"), db::Value(0));
  EXPECT_EQ(c->Scalar("SELECT SUM(dblQty) FROM Item"), db::Value(0.0));
  // The set does not pretend it read everything: it is closed and says why.
  EXPECT_FALSE(rs->IsOpen());
  const auto e = errorOf([&] { rs->MoveNext(); });
  EXPECT_EQ(e.kind(), ErrorKind::Closed);
  EXPECT_NE(e.message().find("rolled back"), std::string::npos) << e.message();
  rs->Close();
}

TEST_F(Connections, ValuesConvertAsTheCallersReadThem) {
  struct Case {
    db::Value v;
    std::int64_t asLong;
    double asDouble;
    const char* asText;
  };
  const Case cases[] = {
      {db::Value(), 0, 0.0, ""},
      {db::Value(""), 0, 0.0, ""},
      {db::Value(2.5), 2, 2.5, "2.5"},  // halves go to even
      {db::Value(3.5), 4, 3.5, "3.5"},
      {db::Value(-2.5), -2, -2.5, "-2.5"},
      {db::Value(0.1 + 0.2), 0, 0.1 + 0.2, "0.3"},
      {db::Value(" 12.5abc"), 12, 12.5, " 12.5abc"},
      {db::Value("1,234"), 1, 1.0, "1,234"},
      {db::Value("-1e3"), -1000, -1000.0, "-1e3"},
      {db::Value(42), 42, 42.0, "42"},
      {db::Value(1e20), 0, 1e20, "1E+20"},
      {db::Value(1e-5), 0, 1e-5, "1E-05"},
      {db::Value(1e15), 1000000000000000, 1e15, "1E+15"},
      {db::Value(123456789012345.0), 123456789012345, 123456789012345.0, "123456789012345"},
      {db::Value(-1234567.8915), -1234568, -1234567.8915, "-1234567.8915"},
      {db::Value(2.0 / 3), 1, 2.0 / 3, "0.666666666666667"},
  };
  for (const auto& k : cases) {
    if (k.v.isReal() && k.asDouble == 1e20) {
      EXPECT_THROW((void)k.v.toLong(), db::Error);
    } else {
      EXPECT_EQ(k.v.toLong(), k.asLong) << k.asText;
    }
    EXPECT_DOUBLE_EQ(k.v.toDouble(), k.asDouble) << k.asText;
    EXPECT_EQ(k.v.toText(), k.asText);
  }
}

// Statements are kept for reuse by their text; a caller that writes another statement into the buffer
// that held one runs the statement its buffer now holds.
TEST_F(Connections, ABufferHoldingAnotherStatementRunsTheOneItHolds) {
  std::string sql = "SELECT strItemCode FROM Item WHERE lngItemID = 1";
  const char* const at = sql.data();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(c->Scalar(sql), db::Value("A"));
  sql.back() = '2';
  ASSERT_EQ(sql.data(), at);
  EXPECT_EQ(c->Scalar(sql), db::Value("B"));
  auto rs = c->OpenResultset(sql, CursorType::ForwardOnly, LockType::ReadOnly);
  EXPECT_EQ((*rs)[0], db::Value("B"));
}

}  // namespace
