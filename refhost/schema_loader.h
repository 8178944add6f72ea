// Creates the database's tables (and, on request, the demo company) from the SQL files of the
// schema folder: business.sql, host.sql, indexes.sql, demo.sql, demo_items.sql, demo_host.sql,
// demo_proposal.sql, demo_stock.sql, in that order; a file that is not there is skipped. Then, where
// the tables it is kept for are there, the host's price history (price_history.h), filled from the
// bills the files stored. The files are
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

// Brings a company file made before up to date when it is opened: the indexes of the host's lookups it
// lacks (indexes.sql), and the price history, filled once from its bills; nothing else in it changes. A
// file that holds everything is only read. Nothing waits for the file's write lock: while another
// program holds it, the file is left as it is, and this connection reads the prices from the bills as
// they stand (price_history::StandIn) until a later opening brings the file up to date.
void BringUpToDate(db::Connection& connection);

}  // namespace refhost
