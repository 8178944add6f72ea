// Flowdate(billID, flowType): the day the approval flow approved a bill, as the host's database offers
// it to the statements of its clients; NULL for a bill that never went through the flow. The flow's
// state is the host's own data: clients ask through this function, never by reading its table.
#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "platform/db/db.h"
#include "refhost/flow.h"

namespace refhost {

namespace {

void FlowDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT strApproveDate FROM ApprovalFlowState WHERE lngReceiptTypeID = ?1 AND lngBillID = ?2",
                         -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    sqlite3_finalize(stmt);
    return;
  }
  sqlite3_bind_int64(stmt, 1, sqlite3_value_int64(argv[1]));
  sqlite3_bind_int64(stmt, 2, sqlite3_value_int64(argv[0]));
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_result_text(ctx, text, sqlite3_column_bytes(stmt, 0), SQLITE_TRANSIENT);
  } else if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
    sqlite3_result_null(ctx);
  } else {
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
  }
  sqlite3_finalize(stmt);
}

}  // namespace

void RegisterFlowDate(db::Connection& connection) {
  const int rc = sqlite3_create_function_v2(connection.Handle(), "Flowdate", 2, SQLITE_UTF8, nullptr, FlowDate,
                                            nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw std::runtime_error(std::string("cannot offer Flowdate: ") + sqlite3_errstr(rc));
}

}  // namespace refhost
