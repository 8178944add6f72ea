// The result-set library over SQLite: the host's connection, result sets with named columns,
// add-new/edit/update, bound parameters and typed errors.
//
// Values from input or from data always travel as bound parameters (the `params` arguments);
// SQL text is only ever written by the programmer.
//
// SQL functions present on every connection, for statements written in the source server's
// dialect (names are case-insensitive):
//   NVL(a, b)             b when a is NULL or '' (that server has no empty text: '' is NULL).
//   DECODE(x, s1, r1, ..., [default])
//                         the r of the first s equal to x; NULL matches NULL (and ''); a number
//                         and a text compare as numbers when the text is one; no match and no
//                         default gives NULL.
//   TO_CHAR(n, fmt)       number formats of 9, 0, '.', ',', D, G, leading S, trailing MI, FM:
//                         the server's rules, including the blank kept for the sign of a positive
//                         number ('00' gives ' 05', '999.00' gives '  12.50'), '#'s when the number
//                         does not fit, halves rounded away from zero. Wrap in TRIM or use FM when
//                         the blank is not wanted.
//   TO_CHAR(d, fmt)       date formats of yyyy, yy, mm, dd, hh24, hh, mi, ss and punctuation, on a
//                         date text 'yyyy-mm-dd' or 'yyyy-mm-dd hh:mm:ss'.
//   TO_DATE(text, fmt)    checks and normalises a date text: 'yyyy-mm-dd', or 'yyyy-mm-dd hh:mm:ss'
//                         when the time is not midnight, so results compare correctly as text. A
//                         NULL or all-blank text (how an empty date is stored) gives NULL; a text
//                         that does not match the format is an error.
//   LPAD(x, n[, pad]), RPAD(x, n[, pad])
//                         pads (or cuts) x to n characters; numbers are written plainly (12, not 12.0).
//   SIGN(n)               -1, 0 or 1.
//   SYSDATE()             the local date and time; written with parentheses here.
//   CONCAT(a, b, ...)     the server's ||: NULL counts as ''. SQLite's own || gives NULL when either
//                         side is NULL; where a statement concatenates columns that may be NULL (an
//                         outer join, an unset text) and relies on the server's result, write
//                         CONCAT(...) or wrap each part in NVL(part, '').
//   FlexID2CodeOrName_R(flexID, organizationID, receiptTypeID, mode)
//                         the display text of a flexible-field ID: the codes (mode 1), names
//                         (mode 2) or "code name" (mode 3) of the segment values it lists, joined
//                         by "/"; NULL when it names none. The ID text lists FlexValue IDs separated
//                         by ","; values outside the organization's segments for that bill type are
//                         skipped.
//   ROW_DIGEST(v1, v2, ...)
//                         an aggregate that tells whether a set of rows still holds what it held:
//                         "rows/sum" of the rows' hashes (so the rows' order does not count), NULL
//                         over no rows. RowDigestWithout takes rows out of it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Value;
namespace detail {
void readColumn(sqlite3_stmt* stmt, int column, Value& into);
void bindValue(sqlite3_stmt* stmt, int index, const Value& value);
}

// One column value: NULL, a whole number, a real number or a text. NULL is distinct from 0 and "".
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : kind_(Kind::Integer), i_(v) {}
  Value(long v) : kind_(Kind::Integer), i_(v) {}
  Value(long long v) : kind_(Kind::Integer), i_(v) {}
  Value(unsigned v) : kind_(Kind::Integer), i_(v) {}
  Value(double v) : kind_(Kind::Real), d_(v) {}
  Value(std::string v) : kind_(Kind::Text), s_(std::move(v)) {}
  Value(std::string_view v) : kind_(Kind::Text), s_(v) {}
  Value(const char* v) : kind_(Kind::Text), s_(v) {}
  Value(bool) = delete;  // say which number a flag is stored as (0/1 in tables, -1/0 at the host)
  Value(const Value&) = default;
  Value(Value&&) noexcept = default;
  Value& operator=(const Value&) = default;
  // A number moved in leaves the text's storage alone (for the next text to reuse) and costs no
  // string move: writers assign values column by column, row after row.
  Value& operator=(Value&& other) noexcept {
    switch (other.kind_) {
      case Kind::Text: s_ = std::move(other.s_); break;
      case Kind::Real: d_ = other.d_; break;
      default: i_ = other.i_; break;
    }
    kind_ = other.kind_;
    return *this;
  }
  ~Value() = default;

  bool isNull() const { return kind_ == Kind::Null; }
  bool isInteger() const { return kind_ == Kind::Integer; }
  bool isReal() const { return kind_ == Kind::Real; }
  bool isText() const { return kind_ == Kind::Text; }
  // The stored text itself; only for a text value (check isText first).
  const std::string& text() const { return s_; }

  // Conversions as the callers map values: NULL reads 0 or "", a text reads as a number the
  // way the platform's Val does, a real as a whole number rounds halves to even.
  // A number reads in place (a record's columns are read one after another); a text is read as Val.
  std::int64_t toLong() const { return kind_ == Kind::Integer ? i_ : otherToLong(); }
  double toDouble() const { return kind_ == Kind::Real ? d_ : otherToDouble(); }
  std::string toText() const;

  friend bool operator==(const Value& a, const Value& b);

 private:
  std::int64_t otherToLong() const;
  double otherToDouble() const;
  friend void detail::readColumn(sqlite3_stmt*, int, Value&);
  friend void detail::bindValue(sqlite3_stmt*, int, const Value&);
  // A plain tagged value rather than a std::variant: GCC 12 at -O2 and above reports the variant's
  // string member as maybe-uninitialized wherever a list of values is copied. The text keeps its
  // storage across kinds, so reading row after row into one Value reuses it.
  enum class Kind : unsigned char { Null, Integer, Real, Text };
  Kind kind_ = Kind::Null;
  union {
    std::int64_t i_ = 0;
    double d_;
  };
  std::string s_;
};

using Params = std::vector<Value>;

enum class ErrorKind {
  Syntax,            // the statement did not compile (bad SQL, unknown table or column)
  UniqueViolation,   // a duplicate key ("NOUNIQUE" / "ORA-00001" of the source server)
  MissingReference,  // a foreign key names a row that is not there; table() names the referenced table
  Constraint,        // another constraint refused the row (NOT NULL, CHECK)
  Transaction,       // BeginTrans inside an open transaction, Commit/Rollback with none open
  Closed,            // the connection or result set was closed, or the set is in the wrong state
  Busy,              // the database is locked by another connection; message() says so plainly
  TransactionLost,   // the engine ended the open transaction after an error: RollbackTrans first
  NotAQuery,         // OpenQuery was handed a statement that does more than read
  Other,
};

// what() gives the message followed by the statement it concerns.
class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, std::string message, std::string statement = {}, std::string table = {},
        int engineCode = 0);
  ErrorKind kind() const { return kind_; }
  const std::string& message() const { return message_; }
  const std::string& statement() const { return statement_; }
  // For MissingReference: the referenced table; otherwise the table written, when known.
  const std::string& table() const { return table_; }
  int engineCode() const { return engineCode_; }

 private:
  ErrorKind kind_;
  std::string message_;
  std::string statement_;
  std::string table_;
  int engineCode_;
};

enum class CursorType { ForwardOnly = 0, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, Values = 4 };

class Connection;
namespace detail {
struct ConnState;
std::shared_ptr<ConnState> stateOf(const Connection& connection);
}  // namespace detail

// A result set: rows read from a statement, positioned on one row at a time. A set opened on a
// single table with a lock other than ReadOnly can add rows (AddNew ... Update) and change the
// current row (Edit ... Update), written by that table's key (its primary key when the set holds
// it, else the row found by the values read). A new row is written to the table but does not join
// the set: the position stays where it was before AddNew, as the writers expect of an empty set
// opened with "... LIMIT 0". A failed Update keeps the pending values, so the caller may correct
// them and Update again, or CancelUpdate.
//
// Sets read their rows as the cursor needs them. Static and dynamic sets start keeping their rows
// (running the statement again) once they move back or count before reaching the end; and before
// the connection writes or rolls back, every set takes in the rows it may still show, so a set
// shows the rows it was opened on, not the connection's later changes. Dynamic sets behave as
// static ones. A reference returned by operator[] stays valid until the set moves.
class Resultset {
 public:
  ~Resultset();
  Resultset(const Resultset&) = delete;
  Resultset& operator=(const Resultset&) = delete;

  bool BOF() const;
  bool IsEOF() const;  // the platform's EOF (a macro name in C)
  // Static and dynamic sets: the number of rows. Forward-only: the rows read so far, which after
  // MoveLast is the number of rows.
  long RowCount() const;
  // Moving past EOF or before BOF, or backwards in a forward-only set, throws Closed. MoveFirst and
  // MoveLast on an empty set leave it at BOF and EOF.
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();
  bool StillExecuting() const { return false; }

  int ColumnCount() const;
  const std::string& ColumnName(int ordinal) const;
  // Case-insensitive; the first of repeated names. Throws db::Error for an unknown column.
  const Value& operator[](std::string_view name) const;
  const Value& operator[](int ordinal) const;
  bool HasColumn(std::string_view name) const;

  // Up to `rows` rows from the current one, moving past them.
  std::vector<std::vector<Value>> GetRows(long rows);

  void AddNew();
  void Edit();
  // Assigns a column between AddNew/Edit and Update.
  void Set(std::string_view column, Value value);
  // From now on an Update after Edit writes only the columns assigned a value other than the one the
  // row holds, and a row given only the values it holds is not written at all (so neither is it found
  // missing). For a writer that assigns every column of rows it read in its own transaction.
  void WriteOnlyChanges(bool on);
  void Update();
  void CancelUpdate();
  void Close();
  bool IsOpen() const;

 private:
  friend class Connection;
  struct Impl;
  explicit Resultset(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Where the database stands. It moves with every row written through the connection and with every
// commit of another connection to the same database; while it stays equal, whatever was read from the
// database is still what the database holds. Inside a transaction that has written (whose writes may yet
// be rolled back) there is none: a stamp that could not be read equals none, itself included. A
// transaction that has only read stands where its first read found the database.
struct ChangeStamp {
  std::int64_t writes = 0;
  std::int64_t version = 0;
  bool known = false;
  bool operator==(const ChangeStamp& o) const {
    return known && o.known && writes == o.writes && version == o.version;
  }
};

// The host's one shared connection. The library never opens one: the host hands it over.
// A connection and its sets belong to one thread at a time (the host's user-interface thread).
// Every call on a closed connection throws Closed. Sets still open when the connection closes are
// closed with it.
class Connection {
 public:
  // ":memory:" or a file path; the file is created when missing. Foreign keys are enforced.
  static std::shared_ptr<Connection> Open(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // BeginTrans while a transaction is open, and Commit or Rollback with none open, throw
  // Transaction. A commit refused by a deferred foreign key leaves the transaction open.
  //
  // Some errors make the engine roll the whole transaction back by itself (a trigger's
  // RAISE(ROLLBACK), a full disk). The connection then refuses every statement, BEGIN and COMMIT
  // included, with TransactionLost until the caller calls RollbackTrans: what the caller runs next
  // would otherwise be written outside any transaction. Until then InTransaction stays true.
  //
  // RollbackTrans always ends the transaction: a set still reading that cannot take in its rows
  // first is closed (later use of it reports why) rather than keeping the transaction open.
  void BeginTrans();
  // BeginTrans without waiting for the write lock: false, with nothing begun, when another connection
  // holds it now (where BeginTrans waits a while for it).
  bool TryBeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const;
  // Begins a transaction that only reads (until something writes in it): every statement inside it
  // sees the database as it stood at the transaction's first read, while other connections go on
  // writing. It ends with CommitTrans (or RollbackTrans); BeginTrans inside it is refused as above.
  void BeginReadTrans();
  // A read snapshot (see ReadSnapshot): begun only when no transaction is open, and then true. While it is
  // open the connection is in no transaction as its callers see it. Ending one says whether one was open.
  bool BeginReadSnapshot();
  bool EndReadSnapshot() noexcept;
  // Ends the read snapshot for a wait (see SnapshotSetAside): a set still reading in it first takes in its
  // rows, as before a write, so that no statement keeps the snapshot's state for the connection. True when
  // one was open.
  bool SetReadSnapshotAside() noexcept;

  // Runs one action statement; returns the number of rows it changed. A statement that fails
  // changes nothing.
  long Execute(std::string_view sql, const Params& params = {});
  // Runs a script of several statements with no parameters (schema files).
  void ExecuteScript(std::string_view sql);
  std::unique_ptr<Resultset> OpenResultset(std::string_view sql, CursorType type = CursorType::ForwardOnly,
                                           LockType lock = LockType::ReadOnly, const Params& params = {});
  // A set over a statement whose text comes from outside and may only read: a query (SELECT, WITH,
  // VALUES). Anything else, a statement that writes (RETURNING included), ATTACH, a PRAGMA, is refused
  // with NotAQuery before it runs.
  std::unique_ptr<Resultset> OpenQuery(std::string_view sql, CursorType type = CursorType::ForwardOnly,
                                       const Params& params = {});
  // Convenience for a statement that yields one value (NULL when no row).
  Value Scalar(std::string_view sql, const Params& params = {});
  std::int64_t LastInsertRowId() const;
  // Where the database stands now (see ChangeStamp). Runs no statement that a caller or a test's
  // fault plan counts.
  ChangeStamp Changes() const;

  void Close();
  bool IsOpen() const;
  sqlite3* Handle() const;  // for the benchmark's side-by-side runs

 private:
  Connection();
  std::unique_ptr<Resultset> OpenSet(std::string_view sql, CursorType type, LockType lock, const Params& params,
                                     bool queryOnly);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend class Resultset;
  friend std::shared_ptr<detail::ConnState> detail::stateOf(const Connection& connection);
};

// Reads as one snapshot while it lives: a read transaction is begun, or, when the connection is inside a
// transaction already, the reads belong to that one. What a load reads together (a bill's head, its
// lines and the stamp that says what they were) is then read from one state of the database.
class ReadTransaction {
 public:
  explicit ReadTransaction(Connection& connection) : connection_(connection), own_(!connection.InTransaction()) {
    if (own_) connection_.BeginReadTrans();
  }
  ~ReadTransaction() {
    if (!own_) return;
    // Nothing was meant to be written inside it; should something have been, it stands, as it would
    // have without the transaction.
    try {
      connection_.CommitTrans();
    } catch (...) {
      try {
        connection_.RollbackTrans();
      } catch (...) {  // a closed connection has already ended it
      }
    }
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Connection& connection_;
  bool own_;
};

// Reads as one snapshot while it lives, as ReadTransaction does, and holds the file's read lock once rather
// than at every statement; but it gives way to any write: a statement that writes, or a transaction begun
// on the connection (BeginTrans, BeginReadTrans), first ends the snapshot, and runs as it would have
// without it, seeing every commit made meanwhile. Inside it InTransaction is false, and CommitTrans and
// RollbackTrans find no transaction of the caller's. Inside a transaction already open it does nothing.
// For work that mostly reads: filling a bill, the checks before a save.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Connection& connection) : connection_(connection), own_(connection.BeginReadSnapshot()) {}
  ~ReadSnapshot() {
    if (own_) connection_.EndReadSnapshot();
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  Connection& connection_;
  bool own_;
};

// Sets the connection's read snapshot aside while it lives, for a wait that may be long (a person reading a
// question): meanwhile the connection holds none, and at its end a fresh one is begun, which reads the
// database as it stands then. The ReadSnapshot that began the first one ends the fresh one. Nothing
// happens when no read snapshot is open (none, or a transaction of the caller's).
class SnapshotSetAside {
 public:
  explicit SnapshotSetAside(Connection& connection) noexcept
      : connection_(connection), resume_(connection.SetReadSnapshotAside()) {}
  ~SnapshotSetAside() {
    if (!resume_) return;
    try {
      connection_.BeginReadSnapshot();
    } catch (...) {  // the reads after it then go without a snapshot, as they do after a write
    }
  }
  SnapshotSetAside(const SnapshotSetAside&) = delete;
  SnapshotSetAside& operator=(const SnapshotSetAside&) = delete;

 private:
  Connection& connection_;
  bool resume_;
};

// The ROW_DIGEST of a set of rows less some of them, from the set's digest and theirs (over the same
// columns): the digest the rows left over give, "" when none is left (where ROW_DIGEST gives NULL).
// Nothing when either text is no digest or `part` counts more rows than `whole`.
std::optional<std::string> RowDigestWithout(std::string_view whole, std::string_view part);

// Begins a transaction and rolls it back on destruction unless committed: every path out of a save
// or a delete, errors included, ends the transaction.
class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) { connection_.BeginTrans(); }
  ~Transaction() {
    if (!done_) {
      try {
        connection_.RollbackTrans();
      } catch (...) {  // a closed connection has already ended it
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    connection_.CommitTrans();
    done_ = true;
  }
  void Rollback() {
    done_ = true;
    connection_.RollbackTrans();
  }

 private:
  Connection& connection_;
  bool done_ = false;
};

}  // namespace db
