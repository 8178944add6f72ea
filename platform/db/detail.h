// Internals shared by the connection, the result sets and the SQL functions. Not for callers.
#pragma once
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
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
  // Closes the set because it could not keep its rows; later use reports `why`.
  virtual void abandon(const char* why) noexcept = 0;

 protected:
  ~OpenSet() = default;
};

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A test's plan to fail (or act before) one statement of a connection; see platform/db/fault.h.
struct FaultPlan {
  long at = 0;       // the statement to act on, counted from 1 when the plan was armed; 0 never
  long counted = 0;  // statements seen since then
  ErrorKind kind = ErrorKind::Other;
  std::function<void()> before;  // when set, run before statement `at` instead of failing it
  bool fired = false;
};

// State shared by a connection and the result sets it opened; it outlives the Connection object
// so that a set used after its connection is gone reports Closed instead of touching freed memory.
struct ConnState {
  sqlite3* db = nullptr;
  std::string path;
  std::vector<OpenSet*> sets;
  // Prepared statements kept for reuse, by SQL text: the library runs the same few statements
  // over and over, and preparing is a large share of a short statement's cost.
  struct Prepared {
    std::vector<sqlite3_stmt*> idle;
    // The text, shared with the result sets that run it (for what they report): made the first time.
    std::shared_ptr<const std::string> text;
  };
  using IdleLists = std::unordered_map<std::string, Prepared, TransparentHash, std::equal_to<>>;
  IdleLists idle;
  std::size_t idleCount = 0;
  // The idle lists found last, by the address of the text they were asked for: callers pass the same
  // literal or the same kept string every time, and hashing a long statement's text each time costs
  // more than comparing it. A hit is compared with the list's own text, so an address that now holds
  // another text is never taken for the one it held.
  struct RecentText {
    const char* at = nullptr;
    std::size_t size = 0;
    IdleLists::value_type* lists = nullptr;
  };
  std::array<RecentText, 64> recentTexts{};
  // The idle list of that text, if there is one.
  IdleLists::value_type* idleListOf(std::string_view text);
  // The same, made (empty) when there is none.
  IdleLists::value_type& listsOf(std::string_view text);
  // The statement taken last from the idle lists and the list it came from: most statements go back
  // as soon as they have run, and find their list again without hashing their text.
  sqlite3_stmt* lastTaken = nullptr;
  std::vector<sqlite3_stmt*>* lastTakenFrom = nullptr;

  // Storage of the rows that closed sets kept, for the next set that keeps rows: a bill's lines are
  // read again at each save, and memory the allocator handed back to the system costs a page fault a
  // page when it is taken again. Only chunks of the usual size are kept, up to 256 of them (8 MB of
  // values); the values are not cleared, so each text buffer they hold (of the rows last read into
  // them) is kept too, on top of those 8 MB.
  static constexpr std::size_t kChunkValues = 32 * 1024 / sizeof(Value);
  static constexpr std::size_t kSpareChunksKept = 256;
  std::vector<std::unique_ptr<Value[]>> spareChunks;
  std::unique_ptr<Value[]> takeChunk(std::size_t values) {
    if (values == kChunkValues && !spareChunks.empty()) {
      auto chunk = std::move(spareChunks.back());
      spareChunks.pop_back();
      return chunk;
    }
    return std::make_unique<Value[]>(values);
  }
  void giveBack(std::unique_ptr<Value[]> chunk, std::size_t values) noexcept {
    if (values == kChunkValues && spareChunks.size() < kSpareChunksKept && db) spareChunks.push_back(std::move(chunk));
  }

  // The rows that closed sets streamed through, for the next set: most sets read one row or a few, and
  // making and freeing a row of values for each cost what reading it does. A row may be longer than the
  // set that takes it needs; its values keep their text storage.
  static constexpr std::size_t kSpareRowsKept = 8;
  std::vector<std::vector<Value>> spareRows;
  std::vector<Value> takeRow(std::size_t values) {
    if (spareRows.empty()) return std::vector<Value>(values);
    std::vector<Value> row = std::move(spareRows.back());
    spareRows.pop_back();
    if (row.size() < values) row.resize(values);
    return row;
  }
  void giveBackRow(std::vector<Value> row) noexcept {
    if (!db || spareRows.size() >= kSpareRowsKept || row.size() > kChunkValues) return;
    try {
      spareRows.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
    }
  }

  // "PRAGMA data_version", prepared once for Connection::Changes.
  sqlite3_stmt* dataVersion = nullptr;
  // Each transaction begun through the connection has a number of its own. Inside one that has only read,
  // the database's version cannot move: the version read once in it is kept, and read again from here.
  std::uint64_t transactionNumber = 0;
  std::uint64_t versionReadIn = 0;  // the transaction whose version is kept; 0: none
  std::int64_t versionKept = 0;
  void transactionBegun() noexcept {
    ++transactionNumber;
    versionReadIn = 0;
  }
  void transactionEnded() noexcept { versionReadIn = 0; }

  // A transaction opened by BeginTrans is open (as far as the caller knows).
  bool transactionOpen = false;
  // The open transaction is a read snapshot (Connection::BeginReadSnapshot) that gives way to any write.
  bool snapshotOpen = false;
  // Ends the read snapshot, if one is open: before a write or a transaction of the caller's.
  void endSnapshot() noexcept;
  // The engine ended that transaction by itself after an error: every statement is refused until
  // the caller rolls back, so that nothing after the error is written outside the transaction.
  bool transactionLost = false;
  std::shared_ptr<FaultPlan> fault;
  // Set while either of the two above needs to see every statement: the common path pays a
  // single predictable branch.
  bool watch = false;

  ~ConnState();
  void requireOpen() const;
  // Every statement a caller runs passes here first (reads, writes, a set's writes, BEGIN, COMMIT;
  // not ROLLBACK, which must always be possible).
  void beforeStatement(std::string_view sql) {
    requireOpen();
    if (watch) [[unlikely]]
      watchStatement(sql);
  }
  void watchStatement(std::string_view sql);
  void updateWatch() noexcept { watch = transactionLost || fault != nullptr; }
  // After a statement failed: notes whether the engine rolled the caller's transaction back.
  // True when it did.
  bool noteFailure() noexcept;
  // A statement of that text, idle or prepared now; `text`, when asked for, gets the text the statement
  // is kept under when it is the same as `sql`, else a copy of `sql`.
  sqlite3_stmt* acquire(std::string_view sql, std::shared_ptr<const std::string>* text = nullptr);
  void release(sqlite3_stmt* stmt) noexcept;
  void finalizeIdle() noexcept;
  // Buffers every set that still reads from the engine, except `self`.
  void drainSets(const OpenSet* self = nullptr);
  // The same, but a set that cannot keep its rows is closed instead of failing the caller.
  void drainSetsOrAbandon() noexcept;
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

// The error for an engine failure: a busy database gets a message of its own, whatever the engine said.
Error engineError(ErrorKind kind, std::string engineMessage, std::string_view sql, std::string table, int code);

// A query, one that only reads the database and yields rows, is told in two steps. Its text begins with
// SELECT, WITH or VALUES: asked before it is even prepared, since the engine applies some PRAGMAs while
// it prepares them, and ATTACH, BEGIN and others pass its own test as read-only. Then, prepared, the
// engine finds it writes nothing (a RETURNING clause of a WITH ... DELETE is caught here) and yields
// columns, and it is no EXPLAIN.
bool BeginsAsQuery(std::string_view sql);
bool IsQuery(sqlite3_stmt* stmt);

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
