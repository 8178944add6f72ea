// Internals shared by the connection, the result sets and the SQL functions. Not for callers.
#pragma once
#include <sqlite3.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/db.h"

namespace db::detail {

// A result set as the connection sees it: something to buffer before the connection writes or
// rolls back (so a set keeps the rows it was opened on), and to shut when the connection closes.
class OpenSet {
 public:
  virtual void drain() = 0;
  virtual void invalidate() noexcept = 0;
  virtual bool pending() const noexcept = 0;  // rows still unread from the engine

 protected:
  ~OpenSet() = default;
};

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// State shared by a connection and the result sets it opened; it outlives the Connection object
// so that a set used after its connection is gone reports Closed instead of touching freed memory.
struct ConnState {
  sqlite3* db = nullptr;
  std::string path;
  std::vector<OpenSet*> sets;
  // Prepared statements kept for reuse, by SQL text: the library runs the same few statements
  // over and over, and preparing is a large share of a short statement's cost.
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TransparentHash, std::equal_to<>> idle;
  std::size_t idleCount = 0;

  ~ConnState();
  void requireOpen() const;
  sqlite3_stmt* acquire(std::string_view sql);
  void release(sqlite3_stmt* stmt) noexcept;
  void finalizeIdle() noexcept;
  // Buffers every set that still reads from the engine, except `self`.
  void drainSets(const OpenSet* self = nullptr);
  void close() noexcept;
};

// Binds values to a statement; they must outlive the statement's next step.
void bindAll(sqlite3_stmt* stmt, const Params& params, std::string_view sql);
void bindValue(sqlite3_stmt* stmt, int index, const Value& v);
Value columnValue(sqlite3_stmt* stmt, int col);

// Turns the engine's failure of `stmt` (already stepped, not yet reset) into a typed error.
// For a foreign-key failure it replays the statement with the check deferred to find which
// reference is missing, then undoes the replay. `table` is the table written, when known.
[[noreturn]] void throwStepError(ConnState& cs, sqlite3_stmt* stmt, int rc, std::string_view sql,
                                 std::string_view table = {});
[[noreturn]] void throwPrepareError(sqlite3* db, int rc, std::string_view sql);

// The table an INSERT, UPDATE, DELETE or REPLACE statement writes, or "" when it cannot tell.
std::string writtenTable(std::string_view sql);

// SQL text quoting of an identifier: "name" with inner quotes doubled.
std::string quoteIdent(std::string_view name);

void registerFunctions(sqlite3* db);

bool iequals(std::string_view a, std::string_view b) noexcept;

}  // namespace db::detail

namespace db {
struct Connection::Impl {
  std::shared_ptr<detail::ConnState> state = std::make_shared<detail::ConnState>();
};
}  // namespace db
