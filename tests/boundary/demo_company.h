// The demo company as refhost::LoadSchema makes it, made once per test program and copied into each
// database a test asks for. A test that only needs the company gets a database of its own all the same;
// the copy costs a fraction of running the schema and the demo data again, above all under the
// sanitizers. Tests of the making itself call LoadSchema.
#pragma once
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/db/db.h"
#include "refhost/schema_loader.h"

namespace test_support {

// The company made once, in memory, never written to after.
inline db::Connection& MadeDemoCompany() {
  static const std::shared_ptr<db::Connection> made = [] {
    auto connection = db::Connection::Open(":memory:");
    refhost::LoadSchema(*connection, true);
    return connection;
  }();
  return *made;
}

// A database at `path` (in memory by default) holding the demo company and nothing else, as LoadSchema
// leaves it there.
inline std::shared_ptr<db::Connection> DemoCompany(const std::string& path = ":memory:") {
  db::Connection& made = MadeDemoCompany();
  auto connection = db::Connection::Open(path);
  sqlite3_backup* copy = sqlite3_backup_init(connection->Handle(), "main", made.Handle(), "main");
  if (!copy) throw std::runtime_error("cannot copy the demo company to " + path + ": " + sqlite3_errmsg(connection->Handle()));
  const int stepped = sqlite3_backup_step(copy, -1);
  const int finished = sqlite3_backup_finish(copy);
  if (stepped != SQLITE_DONE || finished != SQLITE_OK)
    throw std::runtime_error("cannot copy the demo company to " + path + ": " + sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished));
  return connection;
}

}  // namespace test_support
