#include "refhost/schema_loader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "platform/db/db.h"
#include "refhost/price_history.h"

namespace refhost {

namespace {

// The text of a schema file of the folder; nothing when the file is not there.
std::optional<std::string> ReadFile(const std::string& directory, const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(directory) / name;
  if (!std::filesystem::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw db::Error(db::ErrorKind::Other, "cannot read the schema file " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the files of the folder in order, all in one transaction; a file that is not there is skipped.
// A caller that checks and creates under one lock has them run inside the transaction it holds.
void RunFiles(db::Connection& connection, const std::string& directory, const std::vector<std::string>& files) {
  std::optional<db::Transaction> transaction;
  if (!connection.InTransaction()) transaction.emplace(connection);
  for (const auto& name : files) {
    const std::optional<std::string> text = ReadFile(directory, name);
    if (!text) continue;
    try {
      connection.ExecuteScript(*text);
    } catch (const db::Error& e) {
      throw db::Error(e.kind(), name + ": " + e.message(), e.statement(), e.table(), e.engineCode());
    }
  }
  if (transaction) transaction->Commit();
}

// Whether every statement of the script makes an index the database already has. A statement of any
// other kind counts as something still to do.
bool IndexesPresent(db::Connection& connection, const std::string& script) {
  static const std::regex comment("--[^\n]*");
  static const std::regex index(R"(\s*CREATE\s+(?:UNIQUE\s+)?INDEX\s+IF\s+NOT\s+EXISTS\s+(\w+)\s+ON\s[\s\S]*)",
                                std::regex::icase);
  const std::string statements = std::regex_replace(script, comment, "");
  std::stringstream in(statements);
  std::string statement;
  while (std::getline(in, statement, ';')) {
    if (statement.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    std::smatch made;
    if (!std::regex_match(statement, made, index)) return false;
    if (connection.Scalar("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1", {made[1].str()}).isNull())
      return false;
  }
  return true;
}

}  // namespace

std::string SchemaDirectory() {
  if (const char* env = std::getenv("BRENNICK_SCHEMA_DIR"); env && *env) return env;
  return BRENNICK_SCHEMA_DIR;
}

void LoadSchema(db::Connection& connection, bool withDemoData) {
  LoadSchema(connection, withDemoData, SchemaDirectory());
}

void LoadSchema(db::Connection& connection, bool withDemoData, const std::string& directory) {
  static const char* const kTables[] = {"business.sql", "host.sql", "indexes.sql"};
  static const char* const kDemo[] = {"demo.sql", "demo_items.sql", "demo_host.sql", "demo_proposal.sql",
                                      "demo_stock.sql"};
  std::vector<std::string> files(std::begin(kTables), std::end(kTables));
  if (withDemoData) files.insert(files.end(), std::begin(kDemo), std::end(kDemo));
  std::optional<db::Transaction> transaction;
  if (!connection.InTransaction()) transaction.emplace(connection);
  RunFiles(connection, directory, files);
  if (price_history::Applies(connection)) price_history::Make(connection);
  if (transaction) transaction->Commit();
}

void BringUpToDate(db::Connection& connection) {
  // A file that has it all is only read: opening it must not wait for the write lock another program
  // may hold for long.
  const std::string directory = SchemaDirectory();
  const std::optional<std::string> indexes = ReadFile(directory, "indexes.sql");
  const auto indexesMissing = [&] { return indexes && !IndexesPresent(connection, *indexes); };
  const auto historyMissing = [&] { return price_history::Applies(connection) && !price_history::Present(connection); };
  if (!indexesMissing() && !historyMissing()) return;
  // Nor does a file that lacks something wait for that lock: while another program holds it, this session
  // reads its figures without what is missing (the prices from the bills as they stand, lookups without
  // an index at their cost), and a later opening brings the file up to date.
  const bool own = !connection.InTransaction();
  if (own && !connection.TryBeginTrans()) {
    if (historyMissing()) price_history::StandIn(connection);
    return;
  }
  try {
    // Looked at again under the write lock: another program may have brought the file up to date since.
    if (indexesMissing()) RunFiles(connection, directory, {"indexes.sql"});
    if (historyMissing()) price_history::Make(connection);
    if (own) connection.CommitTrans();
  } catch (...) {
    if (own && connection.InTransaction()) connection.RollbackTrans();
    throw;
  }
  price_history::StandDown(connection);
}

}  // namespace refhost
