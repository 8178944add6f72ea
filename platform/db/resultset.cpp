#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/db.h"
#include "platform/db/detail.h"
#include "platform/text/same.h"

namespace db {

// Named, not anonymous: the result set's own state holds these types.
namespace resultset_parts {

// Column names fold ASCII letters only: Chinese aliases compare as they are. Lookups by name run
// for every column of every row, so this stays clear of the locale-aware tolower.
constexpr unsigned char fold(unsigned char c) noexcept { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

struct CaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    std::size_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
      h ^= fold(c);
      h *= 1099511628211ull;
    }
    return h;
  }
};

struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) return false;
    return true;
  }
};

[[noreturn]] void stateError(const std::string& what, const std::string& sql) {
  throw Error(ErrorKind::Closed, what, sql);
}

enum class EditMode { None, Add, Edit };

// The set's statement text, for what it reports: shared with the connection's statement cache rather
// than copied for every set (a host's statement may be several kilobytes).
struct SqlText {
  std::shared_ptr<const std::string> text;
  operator const std::string&() const { return *text; }
  operator std::string_view() const { return *text; }
};

}  // namespace resultset_parts
using namespace resultset_parts;

struct Resultset::Impl final : detail::OpenSet {
  std::shared_ptr<detail::ConnState> conn;
  SqlText sql;
  CursorType type = CursorType::ForwardOnly;
  LockType lock = LockType::ReadOnly;
  Params params;  // bound without copying, so kept as long as the statement reads

  sqlite3_stmt* stmt = nullptr;  // held until the set closes, so it can be run again
  bool open = true;
  bool done = false;  // the statement has no more rows
  int ncols = 0;
  // The columns' names and the index by name, made when a name is first asked for (the statement is
  // open then): many sets are read by ordinal only, and naming every column costs what reading a short
  // row does.
  std::vector<std::string> names;
  std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> index;
  bool named = false;
  void ensureNames() {
    if (named) return;
    names.reserve(static_cast<std::size_t>(ncols));
    for (int c = 0; c < ncols; ++c) {
      const char* n = sqlite3_column_name(stmt, c);
      names.emplace_back(n ? n : "");
      index.emplace(names.back(), c);  // the first of repeated names wins
    }
    named = true;
  }

  // A set streams: each row the statement yields is decoded into `current`, whose values keep
  // their storage from row to row. Rows are kept (in `chunks`) only once the set needs them
  // again: a move back, a count before the end, or a write or rollback of the connection, which
  // must not change what the set shows. Keeping starts by running the statement again.
  bool keeping = false;
  std::vector<Value> current;
  // Kept rows, in chunks of about 32 KB (as many whole rows as fit, at least one) taken from and given
  // back to the connection's spare storage. Chunks never move: references into them hold.
  std::vector<std::unique_ptr<Value[]>> chunks;
  std::size_t chunkValues = 1;  // the size of each chunk
  long base = 0;     // row number of the first kept row (forward-only sets drop what they passed)
  long fetched = 0;  // rows the statement has yielded in this run
  long pos = 0;      // -1 before the first row; fetched (once done) after the last
  long chunkRows = 1;

  // Writing.
  std::vector<std::string> originTable;  // per column: the table it comes from ("" when computed)
  std::vector<std::string> originColumn;
  // Worked out once the table is known, so that assigning a column compares no names.
  std::vector<char> writable;   // per column: a column of the table written
  std::vector<int> sameColumn;  // per writable column: the first column with the same table column
  std::string table;  // the one table the set writes to, once known
  EditMode mode = EditMode::None;
  std::vector<Value> pendingValues;  // read only where `dirty` is set
  std::vector<char> dirty;
  std::vector<int> assigned;  // the columns assigned since AddNew or Edit, each once
  sqlite3_stmt* insertStmt = nullptr;
  std::vector<int> insertColumns;
  sqlite3_stmt* updateStmt = nullptr;
  std::vector<int> updateColumns;
  std::vector<int> keyColumns;  // ordinals holding the primary key, or empty for the rowid search
  bool keyKnown = false;

  ~Impl() { closeNoThrow(); }

  const char* closedWhy = nullptr;  // set when the connection had to close the set itself

  void requireOpen() const {
    if (!open) stateError(closedWhy ? closedWhy : "the result set is closed", sql);
    conn->requireOpen();
  }

  Value* rowPtr(long r) {
    if (!keeping) return current.data();  // streaming: only the last row yielded is there
    const long rel = r - base;
    return chunks[static_cast<std::size_t>(rel / chunkRows)].get() + (rel % chunkRows) * ncols;
  }

  bool fetchOne() {
    if (done) return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      Value* dst = current.data();
      if (keeping) {
        const long rel = fetched - base;
        if (rel % chunkRows == 0 && static_cast<std::size_t>(rel / chunkRows) == chunks.size())
          chunks.push_back(conn->takeChunk(chunkValues));
        dst = chunks[static_cast<std::size_t>(rel / chunkRows)].get() + (rel % chunkRows) * ncols;
      }
      for (int c = 0; c < ncols; ++c) detail::readColumn(stmt, c, dst[c]);
      ++fetched;
      return true;
    }
    done = true;
    if (rc != SQLITE_DONE) detail::throwStepError(*conn, stmt, rc, sql);
    sqlite3_reset(stmt);  // ends the statement's read of the database
    return false;
  }

  // Runs the statement again from its start, keeping its rows from `from` on (forward-only sets
  // need none of the rows they passed).
  void startKeeping(long from) {
    if (done && fetched <= 1) {
      // Nothing or one row, all read: keep what is there without running the statement again.
      base = 0;
      if (fetched == 1) {
        chunks.push_back(conn->takeChunk(chunkValues));
        std::move(current.begin(), current.begin() + ncols, chunks.back().get());
      }
      keeping = true;
      return;
    }
    if (!done && fetched >= 1 && from == fetched - 1) {
      // The first row to keep is the one just read, and the statement still reads on: keep it and go on
      // rather than read everything again (a count right after the first row, or a move to the last one).
      base = from;
      chunks.push_back(conn->takeChunk(chunkValues));
      std::copy(current.begin(), current.begin() + ncols, chunks.back().get());
      keeping = true;
      return;
    }
    releaseChunks();
    fetched = 0;
    done = false;
    sqlite3_reset(stmt);
    while (fetched < from && fetchOne()) {  // rows before `from` are stepped over unkept
    }
    keeping = true;
    base = fetched;
  }

  void ensure(long r) {
    if (!keeping && r < fetched - 1) startKeeping(type == CursorType::ForwardOnly ? pos : 0);
    while (fetched <= r && fetchOne()) {
    }
  }

  void fetchAll() {
    while (fetchOne()) {
    }
  }

  void keepAll() {
    if (!keeping) startKeeping(type == CursorType::ForwardOnly ? std::max(pos, 0L) : 0);
    fetchAll();
  }

  void releaseChunks() noexcept {
    for (auto& chunk : chunks) conn->giveBack(std::move(chunk), chunkValues);
    chunks.clear();
  }

  void dropPassed() {
    if (type != CursorType::ForwardOnly || !keeping) return;
    std::size_t passed = 0;
    while (chunks.size() - passed > 1 && base + chunkRows <= pos) {
      conn->giveBack(std::move(chunks[passed++]), chunkValues);
      base += chunkRows;
    }
    if (passed) chunks.erase(chunks.begin(), chunks.begin() + static_cast<std::ptrdiff_t>(passed));
  }

  bool empty() {
    if (fetched > 0) return false;
    ensure(0);
    return fetched == 0;
  }
  bool atEOF() {
    if (pos < 0) return empty();
    ensure(pos);
    return pos >= fetched;
  }
  bool atBOF() { return pos < 0 || empty(); }

  Value* currentRow() {
    // The row just read, the common case, needs no more than the checks.
    if (open && conn->db && pos >= 0 && pos < fetched && (keeping || pos == fetched - 1)) [[likely]]
      return rowPtr(pos);
    return otherRow();
  }
  [[gnu::noinline]] Value* otherRow() {
    requireOpen();
    if (pos < 0 || atEOF()) stateError("there is no current row", sql);
    return rowPtr(pos);
  }

  void requireNoEdit() const {
    if (mode != EditMode::None)
      stateError("an AddNew or Edit is pending: call Update or CancelUpdate before moving", sql);
  }

  // Callers name the same columns row after row, mostly with the same literal: a small cache by the
  // text's address saves hashing each time. A hit is checked against the column's own name, so a text
  // that now stands where another stood is never taken for it. A writer names some forty columns a
  // row, from literals spread over the library: each address may sit in any of four slots, so that
  // names whose addresses fall on the same four do not push each other out row after row (with two,
  // three names of forty meet often enough, wherever the linker puts the literals).
  struct NameHit {
    const char* at = nullptr;
    int ordinal = -1;
  };
  struct RecentNames {
    std::array<NameHit, 256> hits;
    std::array<unsigned char, 64> nextOut{};  // per four slots: the one to give up next when all are taken
  };
  std::unique_ptr<RecentNames> recent;  // made at the first lookup by name

  static std::size_t slotOf(const char* at) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(at) * 0x9E3779B97F4A7C15ull) >> 56);
  }
  bool holds(const NameHit& hit, std::string_view name) const {
    if (hit.at != name.data() || hit.ordinal < 0) return false;
    const std::string& own = names[static_cast<std::size_t>(hit.ordinal)];
    // Callers mostly spell the name as the table does: a byte comparison settles those.
    return txt::SameBytes(own, name) || CaseInsensitiveEqual{}(own, name);
  }
  int ordinalOf(std::string_view name) {
    if (!recent) [[unlikely]]
      return lookUp(name);
    const std::size_t slot = slotOf(name.data());
    const auto& hits = recent->hits;
    if (holds(hits[slot], name)) [[likely]]
      return hits[slot].ordinal;
    for (std::size_t k = 1; k < 4; ++k)
      if (holds(hits[slot ^ k], name)) return hits[slot ^ k].ordinal;
    return lookUp(name);
  }
  [[gnu::noinline]] int lookUp(std::string_view name) {
    ensureNames();
    if (!recent) recent = std::make_unique<RecentNames>();
    auto& hits = recent->hits;
    const std::size_t slot = slotOf(name.data());
    const auto it = index.find(name);
    if (it == index.end())
      throw Error(ErrorKind::Syntax, "the result set has no column named " + std::string(name), sql);
    // A free slot of the four, its own first; else the four give up their names in turn.
    std::size_t free = 4;
    for (std::size_t k = 0; k < 4 && free == 4; ++k)
      if (!hits[slot ^ k].at) free = k;
    if (free == 4) free = recent->nextOut[slot / 4]++ % 4;
    NameHit& hit = hits[slot ^ free];
    hit.at = name.data();
    hit.ordinal = it->second;
    return it->second;
  }

  // OpenSet
  void drain() override { keepAll(); }
  bool pending() const noexcept override {
    if (type == CursorType::ForwardOnly) return open && !done;
    return open && (!keeping || !done);
  }
  void abandon(const char* why) noexcept override {
    closeNoThrow();
    closedWhy = why;
  }
  void invalidate() noexcept override {
    // The connection is closing and finalizes what it still holds; hand nothing back to it.
    sqlite3_finalize(stmt);
    sqlite3_finalize(insertStmt);
    sqlite3_finalize(updateStmt);
    stmt = insertStmt = updateStmt = nullptr;
    done = true;
    open = false;
    chunks.clear();
  }

  void closeNoThrow() noexcept {
    if (!open) return;
    open = false;
    mode = EditMode::None;
    conn->release(stmt);
    conn->release(insertStmt);
    conn->release(updateStmt);
    stmt = insertStmt = updateStmt = nullptr;
    done = true;
    releaseChunks();
    conn->giveBackRow(std::move(current));
    auto& sets = conn->sets;
    sets.erase(std::remove(sets.begin(), sets.end(), static_cast<detail::OpenSet*>(this)), sets.end());
  }

  // --- writing ---

  void findTable() {
    if (!table.empty()) return;
    if (lock == LockType::ReadOnly) stateError("the result set was opened read-only", sql);
    std::string found;
    for (const auto& t : originTable) {
      if (t.empty()) continue;
      if (found.empty()) {
        found = t;
      } else if (!detail::iequals(found, t)) {
        stateError("the result set joins several tables and cannot be written", sql);
      }
    }
    if (found.empty()) stateError("the result set has no column of a table and cannot be written", sql);
    table = found;
    const auto n = static_cast<std::size_t>(ncols);
    writable.assign(n, 0);
    for (std::size_t c = 0; c < n; ++c)
      writable[c] = !originTable[c].empty() && detail::iequals(originTable[c], table) ? 1 : 0;
    sameColumn.assign(n, -1);
    for (std::size_t c = 0; c < n; ++c) {
      if (!writable[c]) continue;
      sameColumn[c] = static_cast<int>(c);
      for (std::size_t d = 0; d < c; ++d)
        if (writable[d] && detail::iequals(originColumn[d], originColumn[c])) {
          sameColumn[c] = static_cast<int>(d);
          break;
        }
    }
    chosen.assign(n, -1);
  }

  bool fromTable(int ordinal) const { return writable[static_cast<std::size_t>(ordinal)] != 0; }

  void findKey() {
    if (keyKnown) return;
    std::vector<std::pair<int, std::string>> pk;  // (position in key, column)
    {
      sqlite3_stmt* info = conn->acquire("PRAGMA table_info(" + detail::quoteIdent(table) + ")");
      while (sqlite3_step(info) == SQLITE_ROW) {
        const int k = sqlite3_column_int(info, 5);
        if (k > 0) pk.emplace_back(k, reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
      }
      conn->release(info);
    }
    std::sort(pk.begin(), pk.end());
    keyColumns.clear();
    for (const auto& [k, column] : pk) {
      int found = -1;
      for (int c = 0; c < ncols && found < 0; ++c)
        if (fromTable(c) && detail::iequals(originColumn[static_cast<std::size_t>(c)], column)) found = c;
      if (found < 0) {
        keyColumns.clear();
        break;
      }
      keyColumns.push_back(found);
    }
    if (keyColumns.empty()) {
      // No key in the set: find the row by every value read, through the rowid.
      sqlite3_stmt* probe = nullptr;
      const std::string q = "SELECT rowid FROM " + detail::quoteIdent(table) + " LIMIT 0";
      const int rc = sqlite3_prepare_v2(conn->db, q.c_str(), -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (rc != SQLITE_OK)
        stateError("the result set does not hold the primary key of " + table + ", so a row cannot be changed", sql);
    }
    keyKnown = true;
  }

  // The columns to write, in the table's column order: each table column once, from the last
  // result column (by ordinal) assigned to it. Only the assigned columns are visited: a set of a
  // wide table writes a few of its columns, and mostly the same ones row after row, so the last
  // answer is kept with the assignments it came from.
  struct WriteColumns {
    std::vector<int> from;  // `assigned` when `cols` was worked out
    std::vector<int> cols;
    bool known = false;
  };
  WriteColumns addColumns, editColumns;
  // In an edit, only the columns whose value changes are written (see WriteOnlyChanges).
  bool onlyChanges = false;
  std::vector<int> changedColumns;
  std::vector<int> chosen;  // per first column of a table column: the result column to write; -1 between writes
  std::vector<int> firsts;
  const std::vector<int>& dirtyColumns(WriteColumns& w) {
    if (w.known && assigned == w.from) return w.cols;
    w.from = assigned;
    w.known = true;
    firsts.clear();
    for (int c : assigned) {
      int& pick = chosen[static_cast<std::size_t>(sameColumn[static_cast<std::size_t>(c)])];
      if (pick < 0) firsts.push_back(sameColumn[static_cast<std::size_t>(c)]);
      pick = std::max(pick, c);
    }
    std::sort(firsts.begin(), firsts.end());
    w.cols.clear();
    for (int f : firsts) {
      int& pick = chosen[static_cast<std::size_t>(f)];
      w.cols.push_back(pick);
      pick = -1;
    }
    return w.cols;
  }

  void clearPending() {
    mode = EditMode::None;
    for (int c : assigned) dirty[static_cast<std::size_t>(c)] = 0;
    assigned.clear();
  }

  void beginEdit(EditMode m) {
    requireOpen();
    findTable();
    if (mode != EditMode::None)
      stateError("an AddNew or Edit is already pending: call Update or CancelUpdate first", sql);
    if (m == EditMode::Edit) {
      currentRow();
      findKey();
    }
    if (dirty.size() != static_cast<std::size_t>(ncols)) {
      pendingValues.resize(static_cast<std::size_t>(ncols));
      dirty.assign(static_cast<std::size_t>(ncols), 0);
    }
    mode = m;
  }

  // The statement's text is looked up only when something needs it: this runs for every row written.
  void watchWrite(sqlite3_stmt* s) {
    if (conn->watch) [[unlikely]]
      conn->watchStatement(sqlite3_sql(s));
  }
  void stepWrite(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) detail::throwStepError(*conn, s, rc, sqlite3_sql(s), table);
    sqlite3_reset(s);
  }

  void updateAdd() {
    const std::vector<int>& cols = dirtyColumns(addColumns);
    if (!insertStmt || cols != insertColumns) {
      std::string q = "INSERT INTO " + detail::quoteIdent(table);
      if (cols.empty()) {
        q += " DEFAULT VALUES";
      } else {
        std::string names, marks;
        for (int c : cols) {
          if (!names.empty()) {
            names += ',';
            marks += ',';
          }
          names += detail::quoteIdent(originColumn[static_cast<std::size_t>(c)]);
          marks += '?';
        }
        q += " (" + names + ") VALUES (" + marks + ")";
      }
      sqlite3_stmt* fresh = conn->acquire(q);
      conn->release(insertStmt);
      insertStmt = fresh;
      insertColumns = cols;
    }
    watchWrite(insertStmt);
    int i = 1;
    for (int c : cols) detail::bindValue(insertStmt, i++, pendingValues[static_cast<std::size_t>(c)]);
    conn->drainSets();
    stepWrite(insertStmt);
  }

  void updateEdit() {
    const std::vector<int>* assignedCols = &dirtyColumns(editColumns);
    if (assignedCols->empty()) return;
    conn->drainSets();  // first: it may move this set's rows into keeping
    Value* row = currentRow();
    if (onlyChanges) {
      changedColumns.clear();
      for (int c : *assignedCols)
        if (!(pendingValues[static_cast<std::size_t>(c)] == row[c])) changedColumns.push_back(c);
      if (changedColumns.empty()) return;
      assignedCols = &changedColumns;
    }
    const std::vector<int>& cols = *assignedCols;
    std::vector<int> where = keyColumns;
    if (where.empty())
      for (int c = 0; c < ncols; ++c)
        if (fromTable(c)) where.push_back(c);
    if (!updateStmt || cols != updateColumns) {
      std::string q = "UPDATE " + detail::quoteIdent(table) + " SET ";
      for (std::size_t k = 0; k < cols.size(); ++k) {
        if (k) q += ',';
        q += detail::quoteIdent(originColumn[static_cast<std::size_t>(cols[k])]) + "=?";
      }
      std::string cond;
      for (int c : where) {
        if (!cond.empty()) cond += " AND ";
        cond += detail::quoteIdent(originColumn[static_cast<std::size_t>(c)]) + (keyColumns.empty() ? " IS ?" : "=?");
      }
      if (keyColumns.empty()) {
        q += " WHERE rowid=(SELECT rowid FROM " + detail::quoteIdent(table) + " WHERE " + cond + " LIMIT 1)";
      } else {
        q += " WHERE " + cond;
      }
      sqlite3_stmt* fresh = conn->acquire(q);
      conn->release(updateStmt);
      updateStmt = fresh;
      updateColumns = cols;
    }
    watchWrite(updateStmt);
    int i = 1;
    for (int c : cols) detail::bindValue(updateStmt, i++, pendingValues[static_cast<std::size_t>(c)]);
    for (int c : where) detail::bindValue(updateStmt, i++, row[c]);
    stepWrite(updateStmt);
    if (sqlite3_changes(conn->db) == 0)
      throw Error(ErrorKind::Other, "the row to change is no longer in " + table, sqlite3_sql(updateStmt), table);
    // The set shows what was written.
    for (int c : cols) {
      const int first = sameColumn[static_cast<std::size_t>(c)];
      for (int d = first; d < ncols; ++d)
        if (sameColumn[static_cast<std::size_t>(d)] == first) row[d] = pendingValues[static_cast<std::size_t>(c)];
    }
  }
};

Resultset::Resultset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Resultset::~Resultset() = default;

bool Resultset::BOF() const {
  impl_->requireOpen();
  return impl_->atBOF();
}

bool Resultset::IsEOF() const {
  impl_->requireOpen();
  return impl_->atEOF();
}

long Resultset::RowCount() const {
  impl_->requireOpen();
  if (impl_->type != CursorType::ForwardOnly && !impl_->done) impl_->keepAll();
  return impl_->fetched;
}

void Resultset::MoveFirst() {
  auto& m = *impl_;
  m.requireOpen();
  m.requireNoEdit();
  if (m.type == CursorType::ForwardOnly && (m.base > 0 || m.pos > 0))
    stateError("a forward-only result set cannot move back to its first row", m.sql);
  m.pos = 0;
  m.ensure(0);
}

void Resultset::MoveNext() {
  auto& m = *impl_;
  m.requireOpen();
  m.requireNoEdit();
  if (m.atEOF()) stateError("the result set is at its end (EOF): there is no next row", m.sql);
  ++m.pos;
  m.ensure(m.pos);
  m.dropPassed();
}

void Resultset::MovePrevious() {
  auto& m = *impl_;
  m.requireOpen();
  m.requireNoEdit();
  if (m.type == CursorType::ForwardOnly) stateError("a forward-only result set cannot move back", m.sql);
  if (m.atBOF()) stateError("the result set is at its start (BOF): there is no previous row", m.sql);
  --m.pos;
}

void Resultset::MoveLast() {
  auto& m = *impl_;
  m.requireOpen();
  m.requireNoEdit();
  // A set that can move back keeps what it reads from its first row on: a move to the last row is
  // mostly followed by one to the first, which would read the statement again.
  if (m.type != CursorType::ForwardOnly && !m.keeping && m.fetched == 1) m.startKeeping(0);
  m.fetchAll();
  m.pos = m.fetched > 0 ? m.fetched - 1 : 0;
  m.dropPassed();
}

int Resultset::ColumnCount() const {
  impl_->requireOpen();
  return impl_->ncols;
}

const std::string& Resultset::ColumnName(int ordinal) const {
  impl_->requireOpen();
  if (ordinal < 0 || ordinal >= impl_->ncols)
    throw Error(ErrorKind::Syntax, "the result set has no column " + std::to_string(ordinal), impl_->sql);
  impl_->ensureNames();
  return impl_->names[static_cast<std::size_t>(ordinal)];
}

const Value& Resultset::operator[](std::string_view name) const {
  if (!impl_->open) impl_->requireOpen();
  const int c = impl_->ordinalOf(name);
  return impl_->currentRow()[c];
}

const Value& Resultset::operator[](int ordinal) const {
  if (!impl_->open) impl_->requireOpen();
  if (ordinal < 0 || ordinal >= impl_->ncols)
    throw Error(ErrorKind::Syntax, "the result set has no column " + std::to_string(ordinal), impl_->sql);
  return impl_->currentRow()[ordinal];
}

bool Resultset::HasColumn(std::string_view name) const {
  impl_->requireOpen();
  impl_->ensureNames();
  return impl_->index.count(name) != 0;
}

std::vector<std::vector<Value>> Resultset::GetRows(long rows) {
  auto& m = *impl_;
  m.requireOpen();
  m.requireNoEdit();
  std::vector<std::vector<Value>> out;
  if (m.pos < 0) m.pos = 0;
  while (static_cast<long>(out.size()) < rows && !m.atEOF()) {
    const Value* row = m.rowPtr(m.pos);
    out.emplace_back(row, row + m.ncols);
    ++m.pos;
    m.ensure(m.pos);
    m.dropPassed();
  }
  return out;
}

void Resultset::AddNew() { impl_->beginEdit(EditMode::Add); }

void Resultset::Edit() { impl_->beginEdit(EditMode::Edit); }

void Resultset::Set(std::string_view column, Value value) {
  auto& m = *impl_;
  if (!m.open || !m.conn->db) [[unlikely]]
    m.requireOpen();
  if (m.mode == EditMode::None) stateError("a column can be assigned only after AddNew or Edit", m.sql);
  const int c = m.ordinalOf(column);
  if (!m.fromTable(c))
    throw Error(ErrorKind::Syntax,
                "the column " + std::string(column) + " is not a column of " + m.table + " and cannot be written",
                m.sql, m.table);
  m.pendingValues[static_cast<std::size_t>(c)] = std::move(value);
  char& d = m.dirty[static_cast<std::size_t>(c)];
  if (!d) {
    d = 1;
    m.assigned.push_back(c);
  }
}

void Resultset::WriteOnlyChanges(bool on) { impl_->onlyChanges = on; }

void Resultset::Update() {
  auto& m = *impl_;
  m.requireOpen();
  if (m.mode == EditMode::None) stateError("Update needs AddNew or Edit first", m.sql);
  // On failure the pending values stay, so the caller can correct them or cancel.
  if (m.mode == EditMode::Add) {
    m.updateAdd();
  } else {
    m.updateEdit();
  }
  m.clearPending();
}

void Resultset::CancelUpdate() {
  impl_->requireOpen();
  if (impl_->mode != EditMode::None) impl_->clearPending();
}

void Resultset::Close() { impl_->closeNoThrow(); }

bool Resultset::IsOpen() const { return impl_->open && impl_->conn->db != nullptr; }

std::unique_ptr<Resultset> Connection::OpenResultset(std::string_view sql, CursorType type, LockType lock,
                                                     const Params& params) {
  return OpenSet(sql, type, lock, params, false);
}

std::unique_ptr<Resultset> Connection::OpenQuery(std::string_view sql, CursorType type, const Params& params) {
  return OpenSet(sql, type, LockType::ReadOnly, params, true);
}

std::unique_ptr<Resultset> Connection::OpenSet(std::string_view sql, CursorType type, LockType lock,
                                               const Params& params, bool queryOnly) {
  auto state = impl_->state;
  auto m = std::make_unique<Resultset::Impl>();
  m->conn = state;
  m->type = type;
  m->lock = lock;
  m->params = params;
  state->beforeStatement(sql);
  const auto notAQuery = [&] { return Error(ErrorKind::NotAQuery, "the statement does more than read", std::string(sql)); };
  if (queryOnly && !detail::BeginsAsQuery(sql)) throw notAQuery();
  m->stmt = state->acquire(sql, &m->sql.text);
  state->sets.push_back(m.get());  // from here on the set's own cleanup unregisters it
  // Refused before the first step, which would run it.
  if (queryOnly && !detail::IsQuery(m->stmt)) throw notAQuery();
  detail::bindAll(m->stmt, m->params, sql);
  if (!sqlite3_stmt_readonly(m->stmt)) state->drainSets(m.get());
  m->ncols = sqlite3_column_count(m->stmt);
  const auto width = static_cast<std::size_t>(std::max(m->ncols, 1));
  m->chunkRows = static_cast<long>(std::max<std::size_t>(1, detail::ConnState::kChunkValues / width));
  // Every chunk of a set narrow enough has the usual size, whatever part of it its rows fill.
  m->chunkValues = std::max(detail::ConnState::kChunkValues, width);
  m->current = state->takeRow(static_cast<std::size_t>(m->ncols));
  if (lock != LockType::ReadOnly) {
    for (int c = 0; c < m->ncols; ++c) {
      const char* t = sqlite3_column_table_name(m->stmt, c);
      const char* o = sqlite3_column_origin_name(m->stmt, c);
      const char* d = sqlite3_column_database_name(m->stmt, c);
      const bool inMain = d && std::string_view(d) == "main";
      m->originTable.emplace_back(t && inMain ? t : "");
      m->originColumn.emplace_back(o && inMain ? o : "");
    }
  }
  m->pos = 0;
  m->ensure(0);
  return std::unique_ptr<Resultset>(new Resultset(std::move(m)));
}

}  // namespace db
