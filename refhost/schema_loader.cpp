#include "refhost/schema_loader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/db/db.h"

namespace refhost {

namespace {

// Runs the files of the folder in order, all in one transaction; a file that is not there is skipped.
// A caller that checks and creates under one lock has them run inside the transaction it holds.
void RunFiles(db::Connection& connection, const std::string& directory, const std::vector<std::string>& files) {
  std::optional<db::Transaction> transaction;
  if (!connection.InTransaction()) transaction.emplace(connection);
  for (const auto& name : files) {
    const std::filesystem::path path = std::filesystem::path(directory) / name;
    if (!std::filesystem::exists(path)) continue;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw db::Error(db::ErrorKind::Other, "cannot read the schema file " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
      connection.ExecuteScript(text.str());
    } catch (const db::Error& e) {
      throw db::Error(e.kind(), name + ": " + e.message(), e.statement(), e.table(), e.engineCode());
    }
  }
  if (transaction) transaction->Commit();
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
  RunFiles(connection, directory, files);
}

void AddIndexes(db::Connection& connection) { RunFiles(connection, SchemaDirectory(), {"indexes.sql"}); }

}  // namespace refhost
