// The result-set library over SQLite: the host's connection, result sets with named columns,
// add-new/edit/update, bound parameters and typed errors.
//
// Values from input or from data always travel as bound parameters (the `params` arguments);
// SQL text is only ever written by the programmer.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace db {

// One column value: NULL, a whole number, a real number or a text. NULL is distinct from 0 and "".
class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : v_(std::int64_t{v}) {}
  Value(long v) : v_(std::int64_t{v}) {}
  Value(long long v) : v_(std::int64_t{v}) {}
  Value(unsigned v) : v_(std::int64_t{v}) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(bool) = delete;  // say which number a flag is stored as

  bool isNull() const { return v_.index() == 0; }
  bool isInteger() const { return v_.index() == 1; }
  bool isReal() const { return v_.index() == 2; }
  bool isText() const { return v_.index() == 3; }

  // Conversions as the callers map values: NULL reads 0 or "", a text reads as a number the
  // way the platform's Val does, a real as a whole number rounds halves to even.
  std::int64_t toLong() const;
  double toDouble() const;
  std::string toText() const;

  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

using Params = std::vector<Value>;

enum class ErrorKind {
  Syntax,            // the statement did not compile (bad SQL, unknown table or column)
  UniqueViolation,   // a duplicate key ("NOUNIQUE" / "ORA-00001" of the source server)
  MissingReference,  // a foreign key names a row that is not there; table() names the referenced table
  Constraint,        // another constraint refused the row (NOT NULL, CHECK)
  Transaction,       // BeginTrans inside an open transaction, Commit/Rollback with none open
  Closed,            // the connection or result set was closed, or the set is in the wrong state
  Busy,              // the database is locked by another connection
  Other,
};

class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, std::string message, std::string statement = {}, std::string table = {},
        int engineCode = 0);
  ErrorKind kind() const { return kind_; }
  const std::string& statement() const { return statement_; }
  // For MissingReference: the referenced table; otherwise the table written, when known.
  const std::string& table() const { return table_; }
  int engineCode() const { return engineCode_; }

 private:
  ErrorKind kind_;
  std::string statement_;
  std::string table_;
  int engineCode_;
};

enum class CursorType { ForwardOnly = 0, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, Values = 4 };

class Connection;

// A result set: rows read from a statement, positioned on one row at a time. A set opened on a
// single table can add rows (AddNew ... Update) and change the current row (Edit ... Update),
// written by that table's key.
class Resultset {
 public:
  ~Resultset();
  Resultset(const Resultset&) = delete;
  Resultset& operator=(const Resultset&) = delete;

  bool BOF() const;
  bool IsEOF() const;  // the platform's EOF (a macro name in C)
  long RowCount() const;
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

// The host's one shared connection. The library never opens one: the host hands it over.
class Connection {
 public:
  // ":memory:" or a file path; the file is created when missing. Foreign keys are enforced.
  static std::shared_ptr<Connection> Open(const std::string& path);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const;

  // Runs an action statement; returns the number of rows it changed.
  long Execute(std::string_view sql, const Params& params = {});
  // Runs a script of several statements with no parameters (schema files).
  void ExecuteScript(std::string_view sql);
  std::unique_ptr<Resultset> OpenResultset(std::string_view sql, CursorType type = CursorType::ForwardOnly,
                                           LockType lock = LockType::ReadOnly, const Params& params = {});
  // Convenience for a statement that yields one value (NULL when no row).
  Value Scalar(std::string_view sql, const Params& params = {});
  std::int64_t LastInsertRowId() const;

  void Close();
  bool IsOpen() const;
  sqlite3* Handle() const;  // for the benchmark's side-by-side runs

 private:
  Connection();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend class Resultset;
};

}  // namespace db
