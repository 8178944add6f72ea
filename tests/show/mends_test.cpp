// Faults mended on the way to showing bills, each shown by the smallest case that went wrong before:
// an environment the host never handed over, a new bill that broke off holding a number, the reprint
// right closing the wrong button, a line inserted before the grid's header, and price lookups that
// read the host's own tables.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "controller/bill_grid.h"
#include "fixture.h"
#include "platform/com/dispatch.h"
#include "platform/ui/window.h"

namespace show_test {
namespace {

namespace BillGrid = brennick::BillGrid;

class MendsTest : public ShowTest {};

TEST_F(MendsTest, AnEnvironmentNeverHandedOverFailsTheCallInsteadOfBeingDereferenced) {
  ShowSale(1);
  ASSERT_EQ(object->putref_mgclsEniv(nullptr), com::S_OK);
  try {
    Sale().Controller()->blnRowIsVisible(1);
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("mgclsEniv"), std::string::npos) << e.what();
  }
}

TEST_F(MendsTest, ANewBillThatBreaksOffGivesItsNumberBackAndLeavesTheSwitchesAsTheyWere) {
  // A window that was never shown nor arranged: laying out the new bill's memo line fails there.
  com::ComPtr<com::IDispatch> fresh;
  ASSERT_EQ(object->NewBillFrom(12, fresh.put()), com::S_OK);
  auto* window = dynamic_cast<FrmSaleOrder*>(ui::FromHandle(com::getProperty(fresh.get(), "hWnd").toI4()));
  ASSERT_NE(window, nullptr);
  brennick::clsOrder& order = *window->Controller();
  order.blnChangeEvent = true;
  order.blnRefresh = true;
  host::Long found = 0;
  EXPECT_ANY_THROW(order.GetANewBill(0, 0, "XS", true, 1, found));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'XS' AND lngSerial = 3"), 0);
  EXPECT_TRUE(order.blnChangeEvent);
  EXPECT_TRUE(order.blnRefresh);
  com::call(fresh.get(), "Unload");
}

TEST_F(MendsTest, APrintedBillWithoutTheReprintRightClosesThePrintButtonNotTheContractButton) {
  connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = 5004");
  connection->Execute("UPDATE SaleOrder SET blnIsPrinted = 1 WHERE lngSaleOrderID = 2");
  LoginAs(2);
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  ASSERT_FALSE(SaleNothing());
  EXPECT_FALSE(w.cmdButton(10).Enabled()) << "the print button";
  EXPECT_TRUE(w.cmdButton(13).Enabled()) << "the contract button";
}

TEST_F(MendsTest, ALineInsertedWhileTheHeaderIsCurrentGoesBeforeTheFirstLine) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  const std::string header = w.GrdCol.TextMatrix(0, BillGrid::colItem);
  w.GrdCol.Row(0);
  w.InsertARow(true);
  EXPECT_EQ(w.GrdCol.TextMatrix(0, BillGrid::colItem), header);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, BillGrid::colItem), "");
  EXPECT_EQ(w.GrdCol.TextMatrix(2, BillGrid::colItem), "A001 办公椅 人体工学款");
  EXPECT_EQ(w.GrdCol.Rows(), 4);
}

// A host that keeps its approval flow in a table of its own name and tells the approval day through
// the function Flowdate, as its database offers it.
void OtherHostsFlowDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT strApproveDate FROM HostFlowState WHERE lngReceiptTypeID = ?2 AND lngBillID = ?1",
                     -1, &stmt, nullptr);
  sqlite3_bind_int64(stmt, 1, sqlite3_value_int64(argv[0]));
  sqlite3_bind_int64(stmt, 2, sqlite3_value_int64(argv[1]));
  if (sqlite3_step(stmt) == SQLITE_ROW)
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), -1, SQLITE_TRANSIENT);
  else
    sqlite3_result_null(ctx);
  sqlite3_finalize(stmt);
}

TEST_F(MendsTest, PriceLookupsTakeTheApprovalDayFromTheHostsFunctionNotItsTables) {
  ShowSale(1);
  connection->Execute("ALTER TABLE ApprovalFlowState RENAME TO HostFlowState");
  ASSERT_EQ(sqlite3_create_function_v2(connection->Handle(), "Flowdate", 2, SQLITE_UTF8, nullptr, OtherHostsFlowDate,
                                       nullptr, nullptr, nullptr),
            SQLITE_OK);
  // A later quotation of the same chair, approved earlier than the first one.
  connection->Execute("INSERT INTO Quotation VALUES (2, '2026-03-05', 2026, 3, 'BJ', 2, 1, 1, 1, 0, 2, 0)");
  connection->Execute("INSERT INTO QuotationDetail VALUES (3, 2, 1, 1, 310, 1, 1)");
  connection->Execute(
      "INSERT INTO HostFlowState (lngReceiptTypeID, lngBillID, bytStatus, strApproveDate) VALUES "
      "(69, 1, 2, '2026-03-06'), (69, 2, 2, '2026-02-28')");
  host::Long item = 1, customer = 1, currency = 1, term = 0, tax = 0;
  EXPECT_EQ(Sale().Controller()->GetQuotationPrice(item, customer, currency, term, tax), 290)
      << "the quotation approved last";
  EXPECT_EQ(tax, 1);
}

}  // namespace
}  // namespace show_test
