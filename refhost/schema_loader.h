// Creates the database's tables (and, on request, the demo company) from the SQL files of the
// schema folder: business.sql, host.sql, indexes.sql, demo.sql, demo_items.sql, demo_host.sql,
// demo_proposal.sql, demo_stock.sql, in that order; a file that is not there is skipped. The files are
// plain SQL that the sqlite3 shell loads as well; they hold no transaction statements of their own,
// since the loader runs them all in one transaction: a file that fails leaves the database as it was,
// and the error names the file and the statement. A caller that already holds a transaction (to check
// and create a file under one lock) has them run inside it, and commits or rolls back itself.
#pragma once
#include <string>

namespace db {
class Connection;
}

namespace refhost {

// The schema folder: BRENNICK_SCHEMA_DIR, or the environment's BRENNICK_SCHEMA_DIR when set.
std::string SchemaDirectory();

void LoadSchema(db::Connection& connection, bool withDemoData);
void LoadSchema(db::Connection& connection, bool withDemoData, const std::string& directory);

// Gives a database made before the host's lookups had all their indexes (indexes.sql) the ones it lacks.
void AddIndexes(db::Connection& connection);

}  // namespace refhost
