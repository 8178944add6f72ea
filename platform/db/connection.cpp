#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/db/db.h"
#include "platform/db/detail.h"

namespace db {

namespace {
// How long a statement waits for a lock another connection holds before the database counts as busy.
constexpr int kBusyWaitMs = 5000;
}  // namespace

namespace detail {

namespace {

constexpr std::size_t kMaxIdleStatements = 128;

// Past the spaces and comments (and, with semicolons, the ';' between statements) at p; nullptr when a
// comment is not closed.
const char* pastSpace(const char* p, bool semicolons) {
  while (*p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || (semicolons && *p == ';')) {
      ++p;
    } else if (p[0] == '-' && p[1] == '-') {
      while (*p && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      if (!end) return nullptr;
      p = end + 2;
    } else {
      break;
    }
  }
  return p;
}

bool onlySpaceOrSemicolons(const char* p) {
  p = pastSpace(p, true);
  return p && !*p;
}

ErrorKind kindOf(int rc) {
  switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return ErrorKind::UniqueViolation;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return ErrorKind::MissingReference;
    default:
      break;
  }
  switch (rc & 0xff) {
    case SQLITE_CONSTRAINT: return ErrorKind::Constraint;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ErrorKind::Busy;
    default: return ErrorKind::Other;
  }
}

// "UNIQUE constraint failed: SaleOrder.intYear, ..." names the table before the first dot.
std::string tableFromUniqueMessage(std::string_view msg) {
  const auto colon = msg.find(": ");
  if (colon == std::string_view::npos) return {};
  const auto rest = msg.substr(colon + 2);
  const auto dot = rest.find('.');
  if (dot == std::string_view::npos || rest.substr(0, dot).find(' ') != std::string_view::npos) return {};
  return std::string(rest.substr(0, dot));
}

void execQuiet(sqlite3* db, const char* sql) noexcept { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

struct Violation {
  std::string child;
  std::string parent;
  std::string columns;
};

// The first row that `PRAGMA foreign_key_check` reports (for `table`, or the whole database).
bool firstViolation(sqlite3* db, const std::string& table, Violation& out) {
  const std::string sql =
      table.empty() ? std::string("PRAGMA foreign_key_check") : "PRAGMA foreign_key_check(" + quoteIdent(table) + ")";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  bool found = false;
  int fkid = -1;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    found = true;
    out.child = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    out.parent = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    fkid = sqlite3_column_int(stmt, 3);
  }
  sqlite3_finalize(stmt);
  if (!found) return false;
  const std::string list = "PRAGMA foreign_key_list(" + quoteIdent(out.child) + ")";
  if (sqlite3_prepare_v2(db, list.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (sqlite3_column_int(stmt, 0) != fkid) continue;
      if (!out.columns.empty()) out.columns += ", ";
      out.columns += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
    }
  }
  sqlite3_finalize(stmt);
  return true;
}

// SQLite says only "FOREIGN KEY constraint failed". Replaying the statement with the check
// deferred lets PRAGMA foreign_key_check name the row and the reference that is missing; the
// replay is undone at once.
Violation diagnoseForeignKey(sqlite3* db, sqlite3_stmt* stmt, const std::string& table) {
  Violation v;
  sqlite3_reset(stmt);
  if (sqlite3_exec(db, "SAVEPOINT brennick_fk_probe", nullptr, nullptr, nullptr) != SQLITE_OK) return v;
  execQuiet(db, "PRAGMA defer_foreign_keys=ON");
  int rc;
  do {
    rc = sqlite3_step(stmt);
  } while (rc == SQLITE_ROW);
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE) {
    if (!firstViolation(db, table, v)) {
      // No row of the written table refers to a missing row: the statement removed (or re-keyed)
      // rows of that table that other rows still refer to, so the missing rows are its own.
      if (!table.empty()) {
        v.parent = table;
      } else {
        firstViolation(db, {}, v);
      }
    }
  }
  execQuiet(db, "ROLLBACK TO brennick_fk_probe");
  execQuiet(db, "RELEASE brennick_fk_probe");
  execQuiet(db, "PRAGMA defer_foreign_keys=OFF");
  return v;
}

}  // namespace

bool iequals(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::string quoteIdent(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string writtenTable(std::string_view sql) {
  std::size_t i = 0;
  auto skipSpace = [&] {
    for (;;) {
      while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
      if (sql.substr(i, 2) == "--") {
        while (i < sql.size() && sql[i] != '\n') ++i;
      } else if (sql.substr(i, 2) == "/*") {
        const auto end = sql.find("*/", i + 2);
        i = end == std::string_view::npos ? sql.size() : end + 2;
      } else {
        return;
      }
    }
  };
  auto word = [&]() -> std::string {
    skipSpace();
    if (i >= sql.size()) return {};
    const char open = sql[i];
    if (open == '"' || open == '[' || open == '`') {
      const char close = open == '[' ? ']' : open;
      std::string out;
      for (++i; i < sql.size(); ++i) {
        if (sql[i] == close) {
          if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
            out += close;
            ++i;
            continue;
          }
          ++i;
          break;
        }
        out += sql[i];
      }
      return out;
    }
    std::string out;
    while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_' ||
                              static_cast<unsigned char>(sql[i]) >= 0x80))
      out += sql[i++];
    return out;
  };
  auto name = [&]() -> std::string {
    std::string n = word();
    skipSpace();
    if (i < sql.size() && sql[i] == '.') {  // schema.table
      ++i;
      n = word();
    }
    return n;
  };
  const std::string first = word();
  if (iequals(first, "INSERT") || iequals(first, "REPLACE")) {
    for (std::string w = word(); !w.empty(); w = word()) {
      if (iequals(w, "INTO")) return name();
    }
    return {};
  }
  if (iequals(first, "UPDATE")) {
    std::string w = name();
    if (iequals(w, "OR")) {
      word();
      w = name();
    }
    return w;
  }
  if (iequals(first, "DELETE")) {
    if (iequals(word(), "FROM")) return name();
  }
  return {};
}

Error engineError(ErrorKind kind, std::string engineMessage, std::string_view sql, std::string table, int code) {
  if (kind == ErrorKind::Busy) {
    // Callers tell their users the database is busy; the engine's own words say only "locked".
    std::string msg = "the database is busy: other work holds it locked; try again later (";
    msg += engineMessage;
    msg += ')';
    engineMessage = std::move(msg);
  }
  return Error(kind, std::move(engineMessage), std::string(sql), std::move(table), code);
}

void throwPrepareError(sqlite3* db, int rc, std::string_view sql) {
  const int code = sqlite3_extended_errcode(db);
  std::string msg = sqlite3_errmsg(db);
  const ErrorKind kind = (rc & 0xff) == SQLITE_ERROR ? ErrorKind::Syntax : kindOf(code);
  throw engineError(kind, std::move(msg), sql, {}, code);
}

void throwStepError(ConnState& cs, sqlite3_stmt* stmt, int rc, std::string_view sql, std::string_view table) {
  sqlite3* db = cs.db;
  const int code = sqlite3_extended_errcode(db);
  std::string msg = sqlite3_errmsg(db);
  (void)rc;
  const ErrorKind kind = kindOf(code);
  std::string target(table);
  if (target.empty()) target = writtenTable(sql);
  if (cs.noteFailure()) {
    // Nothing of the transaction is left to diagnose: say what happened to it.
    msg += "; the database rolled the whole transaction back";
    sqlite3_reset(stmt);
    throw engineError(kind, std::move(msg), sql, std::move(target), code);
  }
  if (kind == ErrorKind::UniqueViolation) {
    std::string t = tableFromUniqueMessage(msg);
    sqlite3_reset(stmt);
    throw Error(kind, std::move(msg), std::string(sql), t.empty() ? target : t, code);
  }
  if (kind == ErrorKind::MissingReference) {
    const Violation v = diagnoseForeignKey(db, stmt, target);
    if (!v.parent.empty()) {
      if (!v.child.empty() && !iequals(v.child, v.parent)) {
        msg += ": " + v.child + (v.columns.empty() ? "" : "." + v.columns) + " refers to a row of " + v.parent +
               " that is not there";
      } else if (!v.child.empty()) {
        msg += ": " + v.child + (v.columns.empty() ? "" : "." + v.columns) + " refers to a missing row";
      } else {
        msg += ": rows of " + v.parent + " are still referred to";
      }
    }
    throw Error(kind, std::move(msg), std::string(sql), v.parent, code);
  }
  sqlite3_reset(stmt);
  throw engineError(kind, std::move(msg), sql, std::move(target), code);
}

void bindValue(sqlite3_stmt* stmt, int index, const Value& v) {
  // The stored members themselves: this runs for every value every write binds.
  switch (v.kind_) {
    case Value::Kind::Null: sqlite3_bind_null(stmt, index); return;
    case Value::Kind::Integer: sqlite3_bind_int64(stmt, index, v.i_); return;
    case Value::Kind::Real: sqlite3_bind_double(stmt, index, v.d_); return;
    case Value::Kind::Text:
      sqlite3_bind_text(stmt, index, v.s_.data(), static_cast<int>(v.s_.size()), SQLITE_STATIC);
      return;
  }
}

void bindAll(sqlite3_stmt* stmt, const Params& params, std::string_view sql) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != static_cast<int>(params.size()))
    throw Error(ErrorKind::Syntax,
                "the statement takes " + std::to_string(expected) + " parameter(s) but " +
                    std::to_string(params.size()) + " were given",
                std::string(sql));
  for (int i = 0; i < expected; ++i) bindValue(stmt, i + 1, params[static_cast<std::size_t>(i)]);
}

Value columnValue(sqlite3_stmt* stmt, int col) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt, col));
    case SQLITE_NULL: return Value();
    default: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, col));
      const int n = sqlite3_column_bytes(stmt, col);
      return Value(std::string_view(p ? p : "", static_cast<std::size_t>(n)));
    }
  }
}

void readColumn(sqlite3_stmt* stmt, int col, Value& into) {
  // One column call, then the lighter value accessors: this runs for every cell a set reads.
  sqlite3_value* cell = sqlite3_column_value(stmt, col);
  switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER:
      into.kind_ = Value::Kind::Integer;
      into.i_ = static_cast<std::int64_t>(sqlite3_value_int64(cell));
      return;
    case SQLITE_FLOAT:
      into.kind_ = Value::Kind::Real;
      into.d_ = sqlite3_value_double(cell);
      return;
    case SQLITE_NULL: into.kind_ = Value::Kind::Null; return;
    default: {
      const auto* p = static_cast<const char*>(sqlite3_value_blob(cell));
      const auto n = static_cast<std::size_t>(sqlite3_value_bytes(cell));
      into.kind_ = Value::Kind::Text;
      into.s_.assign(p ? p : "", n);  // reuses the text's storage from the row before
    }
  }
}

ConnState::~ConnState() { close(); }

void ConnState::requireOpen() const {
  if (!db) throw Error(ErrorKind::Closed, "the connection is closed");
}

bool BeginsAsQuery(std::string_view sql) {
  const std::string text(sql);
  const char* p = pastSpace(text.c_str(), false);
  if (!p) return false;
  std::string word;
  for (; std::isalpha(static_cast<unsigned char>(*p)); ++p)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return word == "SELECT" || word == "WITH" || word == "VALUES";
}

bool IsQuery(sqlite3_stmt* stmt) {
  return sqlite3_stmt_readonly(stmt) && sqlite3_column_count(stmt) > 0 && sqlite3_stmt_isexplain(stmt) == 0;
}

sqlite3_stmt* ConnState::acquire(std::string_view sql, std::shared_ptr<const std::string>* text) {
  requireOpen();
  // The kept text stands for the caller's when it is all of it (the caller's may run on past the ';').
  const auto share = [&](IdleLists::value_type& lists) {
    if (!text) return;
    if (lists.first.size() != sql.size()) {
      *text = std::make_shared<const std::string>(sql);
      return;
    }
    if (!lists.second.text) lists.second.text = std::make_shared<const std::string>(lists.first);
    *text = lists.second.text;
  };
  // Idle statements are filed under the engine's copy of their text, which ends at the last ';'.
  std::string_view key = sql;
  if (const auto last = key.find_last_not_of(" \t\r\n"); last != std::string_view::npos && key[last] == ';')
    key = key.substr(0, last + 1);
  if (auto* lists = idleListOf(key); lists && !lists->second.idle.empty()) {
    sqlite3_stmt* stmt = lists->second.idle.back();
    lists->second.idle.pop_back();
    --idleCount;
    lastTaken = stmt;
    lastTakenFrom = &lists->second.idle;
    share(*lists);
    return stmt;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                    &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throwPrepareError(db, rc, sql);
  }
  if (!stmt) throw Error(ErrorKind::Syntax, "the statement is empty", std::string(sql));
  // One statement per call: a second one riding along in the text is refused, never run.
  const std::string rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  if (!onlySpaceOrSemicolons(rest.c_str())) {
    sqlite3_finalize(stmt);
    throw Error(ErrorKind::Syntax, "only one statement may be run at a time", std::string(sql));
  }
  if (text) {
    try {
      share(listsOf(sqlite3_sql(stmt)));
    } catch (...) {
      sqlite3_finalize(stmt);
      throw;
    }
  }
  return stmt;
}

void ConnState::release(sqlite3_stmt* stmt) noexcept {
  if (!stmt) return;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  std::vector<sqlite3_stmt*>* home = nullptr;
  if (stmt == lastTaken) {
    home = lastTakenFrom;
    lastTaken = nullptr;
  }
  if (!db || idleCount >= kMaxIdleStatements) {
    sqlite3_finalize(stmt);
    return;
  }
  if (home) {
    home->push_back(stmt);
    ++idleCount;
    return;
  }
  // The text is copied only the first time a statement of that text goes idle.
  try {
    listsOf(sqlite3_sql(stmt)).second.idle.push_back(stmt);
  } catch (const std::bad_alloc&) {
    sqlite3_finalize(stmt);
    return;
  }
  ++idleCount;
}

ConnState::IdleLists::value_type& ConnState::listsOf(std::string_view text) {
  if (auto* lists = idleListOf(text)) return *lists;
  return *idle.emplace(std::string(text), Prepared{}).first;
}

ConnState::IdleLists::value_type* ConnState::idleListOf(std::string_view text) {
  RecentText& recent =
      recentTexts[(reinterpret_cast<std::uintptr_t>(text.data()) * 0x9E3779B97F4A7C15ull) >> 58];
  if (recent.at == text.data() && recent.size == text.size() && recent.lists->first == text) return recent.lists;
  const auto it = idle.find(text);
  if (it == idle.end()) return nullptr;
  recent = {text.data(), text.size(), &*it};
  return &*it;
}

void ConnState::finalizeIdle() noexcept {
  for (auto& [sql, lists] : idle)
    for (sqlite3_stmt* s : lists.idle) sqlite3_finalize(s);
  idle.clear();
  recentTexts.fill({});
  idleCount = 0;
  lastTaken = nullptr;
  lastTakenFrom = nullptr;
}

void ConnState::drainSets(const OpenSet* self) {
  // Draining reads rows but never opens or closes a set, so the list holds still. No copy: this
  // runs before every write.
  for (std::size_t i = 0; i < sets.size(); ++i) {
    OpenSet* s = sets[i];
    if (s != self && s->pending()) s->drain();
  }
  // A write never runs inside a read snapshot: made part of it, the write would have to turn a snapshot
  // that another connection's commit may have left behind into a write transaction, which the engine
  // refuses. It runs as it would have without the snapshot.
  if (snapshotOpen) [[unlikely]]
    endSnapshot();
}

void ConnState::endSnapshot() noexcept {
  if (!snapshotOpen) return;
  snapshotOpen = false;
  transactionEnded();
  if (!db || sqlite3_get_autocommit(db)) return;
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void ConnState::drainSetsOrAbandon() noexcept {
  // Backwards: abandoning a set takes it out of the list.
  for (std::size_t i = sets.size(); i-- > 0;) {
    if (i >= sets.size()) continue;
    OpenSet* s = sets[i];
    if (!s->pending()) continue;
    try {
      s->drain();
    } catch (...) {
      s->abandon("the result set was closed: its rows could not be read before the transaction was rolled back");
    }
  }
}

bool ConnState::noteFailure() noexcept {
  if (!transactionOpen || !db || !sqlite3_get_autocommit(db)) return false;
  transactionLost = true;
  updateWatch();
  return true;
}

void ConnState::watchStatement(std::string_view sql) {
  if (transactionLost)
    throw Error(ErrorKind::TransactionLost,
                "the database rolled the transaction back after an earlier error; nothing more runs on this "
                "connection until the transaction is rolled back",
                std::string(sql));
  if (!fault) return;
  FaultPlan& plan = *fault;
  ++plan.counted;
  if (plan.fired || plan.counted != plan.at) return;
  plan.fired = true;
  if (plan.before) {
    // The action may disarm the plan; nothing of it is touched afterwards.
    const std::function<void()> action = std::move(plan.before);
    plan.before = nullptr;
    action();
    return;
  }
  const bool busy = plan.kind == ErrorKind::Busy;
  throw engineError(plan.kind, busy ? "database is locked" : "the statement failed (a fault injected by a test)", sql,
                    writtenTable(sql), busy ? SQLITE_BUSY : SQLITE_ERROR);
}

void ConnState::close() noexcept {
  if (!db) return;
  transactionOpen = transactionLost = snapshotOpen = false;
  fault.reset();
  updateWatch();
  const auto copy = sets;
  for (OpenSet* s : copy) s->invalidate();
  sets.clear();
  finalizeIdle();
  sqlite3_finalize(dataVersion);
  dataVersion = nullptr;
  spareChunks.clear();
  spareRows.clear();
  sqlite3_close_v2(db);
  db = nullptr;
}

}  // namespace detail

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

Connection::~Connection() { Close(); }

std::shared_ptr<Connection> Connection::Open(const std::string& path) {
  std::shared_ptr<Connection> c(new Connection());
  auto& st = *c->impl_->state;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw Error(ErrorKind::Other, "cannot open the database " + path + ": " + msg, {}, {}, rc);
  }
  st.db = db;
  st.path = path;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyWaitMs);
  char* err = nullptr;
  const bool memory = path.empty() || path == ":memory:" || path.rfind("file::memory:", 0) == 0;
  // A file database keeps its statement journals (and temporary tables) in memory: on a file, each
  // statement that may change several rows would otherwise take a 64 KB journal buffer and hand it back,
  // and the allocator gives that memory back to the system and takes it again every time.
  const char* setup = memory ? "PRAGMA foreign_keys=ON;"
                             : "PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL; PRAGMA temp_store=MEMORY;";
  // Turning a file to WAL takes a lock that the busy handler does not wait for: a file another process
  // is making or turning at the same moment answers "locked" at once. Try again within the busy timeout.
  int setupRc = SQLITE_OK;
  for (int waited = 0;; waited += 10) {
    setupRc = sqlite3_exec(db, setup, nullptr, nullptr, &err);
    if ((setupRc & 0xff) != SQLITE_BUSY && (setupRc & 0xff) != SQLITE_LOCKED) break;
    if (waited >= kBusyWaitMs) break;
    sqlite3_free(err);
    err = nullptr;
    sqlite3_sleep(10);
  }
  if (setupRc != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    st.close();
    throw Error(ErrorKind::Other, "cannot prepare the database " + path + ": " + msg);
  }
  detail::registerFunctions(db);
  return c;
}

namespace {

// Steps an action statement to its end; returns the rows it changed.
long runAction(detail::ConnState& st, std::string_view sql, const Params& params) {
  sqlite3_stmt* stmt = st.acquire(sql);
  try {
    detail::bindAll(stmt, params, sql);
    if (!sqlite3_stmt_readonly(stmt)) st.drainSets();
  } catch (...) {
    st.release(stmt);
    throw;
  }
  int rc;
  do {
    rc = sqlite3_step(stmt);
  } while (rc == SQLITE_ROW);
  if (rc != SQLITE_DONE) {
    try {
      detail::throwStepError(st, stmt, rc, sql);
    } catch (...) {
      st.release(stmt);
      throw;
    }
  }
  const long changes = sqlite3_changes(st.db);
  st.release(stmt);
  return changes;
}

// BEGIN IMMEDIATE takes the write lock at once, so that a transaction that writes never finds the
// database changed under it; BEGIN DEFERRED takes nothing until it reads, and then reads one snapshot.
void beginTransaction(detail::ConnState& st, std::string_view begin) {
  st.beforeStatement(begin);
  st.endSnapshot();
  if (!sqlite3_get_autocommit(st.db))
    throw Error(ErrorKind::Transaction, "a transaction is already open; transactions do not nest");
  runAction(st, begin, {});
  st.transactionBegun();
  st.transactionOpen = true;
}

}  // namespace

void Connection::BeginTrans() { beginTransaction(*impl_->state, "BEGIN IMMEDIATE"); }

bool Connection::TryBeginTrans() {
  auto& st = *impl_->state;
  st.requireOpen();
  sqlite3_busy_timeout(st.db, 0);
  try {
    beginTransaction(st, "BEGIN IMMEDIATE");
  } catch (const Error& e) {
    sqlite3_busy_timeout(st.db, kBusyWaitMs);
    if (e.kind() == ErrorKind::Busy) return false;
    throw;
  }
  sqlite3_busy_timeout(st.db, kBusyWaitMs);
  return true;
}

void Connection::BeginReadTrans() { beginTransaction(*impl_->state, "BEGIN DEFERRED"); }

bool Connection::BeginReadSnapshot() {
  auto& st = *impl_->state;
  st.requireOpen();
  if (st.snapshotOpen && sqlite3_get_autocommit(st.db)) st.snapshotOpen = false;  // the engine ended it
  if (st.transactionLost || st.snapshotOpen || !sqlite3_get_autocommit(st.db)) return false;
  runAction(st, "BEGIN DEFERRED", {});
  st.transactionBegun();
  st.snapshotOpen = true;
  return true;
}

bool Connection::EndReadSnapshot() noexcept {
  auto& st = *impl_->state;
  const bool open = st.snapshotOpen && st.db && !sqlite3_get_autocommit(st.db);
  st.endSnapshot();
  return open;
}

bool Connection::SetReadSnapshotAside() noexcept {
  auto& st = *impl_->state;
  if (!(st.snapshotOpen && st.db && !sqlite3_get_autocommit(st.db))) return EndReadSnapshot();
  try {
    st.drainSets();  // ends the snapshot once the sets are read
  } catch (...) {  // a set that could not be read in reports it when it is read on
  }
  st.endSnapshot();
  return true;
}

void Connection::CommitTrans() {
  auto& st = *impl_->state;
  st.beforeStatement("COMMIT");
  if (sqlite3_get_autocommit(st.db) || st.snapshotOpen)
    throw Error(ErrorKind::Transaction, "no transaction is open to commit");
  sqlite3_stmt* stmt = st.acquire("COMMIT");
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    const int code = sqlite3_extended_errcode(st.db);
    std::string msg = sqlite3_errmsg(st.db);
    st.release(stmt);
    std::string table;
    if (st.noteFailure()) {
      msg += "; the database rolled the whole transaction back";
    } else if (code == SQLITE_CONSTRAINT_FOREIGNKEY) {
      // A deferred reference (a bill's lines without their head) is still broken at commit.
      detail::Violation v;
      if (detail::firstViolation(st.db, {}, v)) {
        table = v.parent;
        msg += ": " + v.child + (v.columns.empty() ? "" : "." + v.columns) + " refers to a row of " + v.parent +
               " that is not there";
      }
    }
    throw detail::engineError(detail::kindOf(code), std::move(msg), "COMMIT", std::move(table), code);
  }
  st.release(stmt);
  st.transactionOpen = false;
  st.transactionEnded();
}

void Connection::RollbackTrans() {
  auto& st = *impl_->state;
  st.requireOpen();
  st.transactionEnded();
  // Sets still reading would otherwise lose their rows (or read the undone ones). One that cannot
  // is closed: the rollback must happen whatever the sets do.
  if (st.transactionLost || (st.transactionOpen && sqlite3_get_autocommit(st.db))) {
    // The engine has already undone the transaction; the caller's rollback acknowledges it.
    st.drainSetsOrAbandon();
    st.transactionLost = st.transactionOpen = false;
    st.updateWatch();
    return;
  }
  if (sqlite3_get_autocommit(st.db) || st.snapshotOpen)
    throw Error(ErrorKind::Transaction, "no transaction is open to roll back");
  st.drainSetsOrAbandon();
  runAction(st, "ROLLBACK", {});
  st.transactionOpen = false;
}

bool Connection::InTransaction() const {
  auto& st = *impl_->state;
  st.requireOpen();
  return st.transactionLost || (!sqlite3_get_autocommit(st.db) && !st.snapshotOpen);
}

long Connection::Execute(std::string_view sql, const Params& params) {
  auto& st = *impl_->state;
  st.beforeStatement(sql);
  return runAction(st, sql, params);
}

void Connection::ExecuteScript(std::string_view sql) {
  auto& st = *impl_->state;
  st.requireOpen();
  st.transactionEnded();  // a script may end and begin transactions of its own
  st.drainSets();
  const std::string text(sql);
  const char* p = text.c_str();
  while (*p) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(st.db, p, -1, &stmt, &tail);
    const std::string one(p, static_cast<std::size_t>(tail ? tail - p : std::strlen(p)));
    if (rc != SQLITE_OK) {
      sqlite3_finalize(stmt);
      detail::throwPrepareError(st.db, rc, one);
    }
    p = tail;
    if (!stmt) continue;  // only blanks or comments were left
    try {
      st.beforeStatement(one);
    } catch (...) {
      sqlite3_finalize(stmt);
      throw;
    }
    do {
      rc = sqlite3_step(stmt);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
      try {
        detail::throwStepError(st, stmt, rc, one);
      } catch (...) {
        sqlite3_finalize(stmt);
        throw;
      }
    }
    sqlite3_finalize(stmt);
  }
}

Value Connection::Scalar(std::string_view sql, const Params& params) {
  auto& st = *impl_->state;
  st.beforeStatement(sql);
  sqlite3_stmt* stmt = st.acquire(sql);
  Value out;
  try {
    detail::bindAll(stmt, params, sql);
    if (!sqlite3_stmt_readonly(stmt)) st.drainSets();
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_count(stmt) > 0) out = detail::columnValue(stmt, 0);
    } else if (rc != SQLITE_DONE) {
      detail::throwStepError(st, stmt, rc, sql);
    }
  } catch (...) {
    st.release(stmt);
    throw;
  }
  st.release(stmt);
  return out;
}

std::int64_t Connection::LastInsertRowId() const {
  auto& st = *impl_->state;
  st.requireOpen();
  return sqlite3_last_insert_rowid(st.db);
}

ChangeStamp Connection::Changes() const {
  auto& st = *impl_->state;
  st.requireOpen();
  if (!st.dataVersion && sqlite3_prepare_v2(st.db, "PRAGMA data_version", -1, &st.dataVersion, nullptr) != SQLITE_OK)
    throw Error(ErrorKind::Other, sqlite3_errmsg(st.db), "PRAGMA data_version");
  ChangeStamp stamp;
  // What a transaction wrote may yet be rolled back, which moves neither count: inside one that has
  // written there is no stamp to stand on. One that has only read keeps the state of its first read.
  const int state = sqlite3_get_autocommit(st.db) ? SQLITE_TXN_NONE : sqlite3_txn_state(st.db, nullptr);
  if (state == SQLITE_TXN_WRITE) return stamp;
  stamp.writes = sqlite3_total_changes64(st.db);
  if (state == SQLITE_TXN_READ && st.versionReadIn != 0 && st.versionReadIn == st.transactionNumber) {
    stamp.version = st.versionKept;
    stamp.known = true;
    return stamp;
  }
  if (sqlite3_step(st.dataVersion) == SQLITE_ROW) {
    stamp.version = sqlite3_column_int64(st.dataVersion, 0);
    stamp.known = true;
  }
  sqlite3_reset(st.dataVersion);
  // Stepping the pragma has begun the transaction's reading, if nothing had yet: it is now fixed.
  if (stamp.known && !sqlite3_get_autocommit(st.db) && sqlite3_txn_state(st.db, nullptr) == SQLITE_TXN_READ &&
      st.transactionNumber != 0) {
    st.versionReadIn = st.transactionNumber;
    st.versionKept = stamp.version;
  }
  return stamp;
}

void Connection::Close() {
  if (impl_) impl_->state->close();
}

bool Connection::IsOpen() const { return impl_->state->db != nullptr; }

sqlite3* Connection::Handle() const { return impl_->state->db; }

std::shared_ptr<detail::ConnState> detail::stateOf(const Connection& connection) { return connection.impl_->state; }

}  // namespace db
