// Faults mended on the way to showing bills, each shown by the smallest case that went wrong before:
// an environment the host never handed over, a new bill that broke off holding a number (also after a
// stored bill), the reprint right closing the wrong button, a line inserted before the grid's header,
// price lookups that read the host's own tables, and a main window without its utility object.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "controller/bill_grid.h"
#include "fixture.h"
#include "host/objects.h"
#include "platform/com/dispatch.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"

namespace show_test {
namespace {

namespace BillGrid = brennick::BillGrid;

class MendsTest : public ShowTest {};

// The reference host's main window as another host might offer it: without a utility object, or with
// a toolbar that fails from some moment on. Everything else is the reference host's own.
class OtherHostsMainWindow final : public com::RefCounted<host::HostMainWindow> {
 public:
  explicit OtherHostsMainWindow(com::ComPtr<host::HostMainWindow> inner) : inner_(std::move(inner)) {}
  bool withoutUtilityObject = false;
  bool toolBarFails = false;

  ui::Form* Form() override { return inner_->Form(); }
  ui::Menu* FindMenu(std::string_view name, int index) override { return inner_->FindMenu(name, index); }
  ui::ControlArray<ui::Menu, ui::Menu>* FindMenuArray(std::string_view name) override {
    return inner_->FindMenuArray(name);
  }
  ui::Form* ActiveForm() override { return inner_->ActiveForm(); }
  void CallBillList(host::Integer type, bool filter) override { inner_->CallBillList(type, filter); }
  void ShowRelationList() override { inner_->ShowRelationList(); }
  void ShowBill(host::Long type, host::Long id, host::Integer module) override { inner_->ShowBill(type, id, module); }
  void InitRecordClass(com::ComPtr<host::RecordClass>& record) override { inner_->InitRecordClass(record); }
  void SetToolBar(bool flag) override {
    if (toolBarFails) throw host::Error("the host's toolbar is gone");
    inner_->SetToolBar(flag);
  }
  bool frmCalcDiscDetailShowMe(ui::Form*& form, host::DiscountRows& rows, bool& flag) override {
    return inner_->frmCalcDiscDetailShowMe(form, rows, flag);
  }
  com::ComPtr<host::HostDllInterface> mclsDllInterface() override {
    return withoutUtilityObject ? nullptr : inner_->mclsDllInterface();
  }
  // The library makes the host's input controls through the main window.
  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override {
    if (ppv && riid == com::iidOf<host::HostObjects>()) return inner_->QueryInterface(riid, ppv);
    return com::RefCounted<host::HostMainWindow>::QueryInterface(riid, ppv);
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::HostMainWindow>(); }

 private:
  com::ComPtr<host::HostMainWindow> inner_;
};

class OtherHostTest : public MendsTest {
 protected:
  void SetUp() override {
    MendsTest::SetUp();
    HandOverOtherMainWindow();
  }
  // The host's main window, in place of the reference host's own (again after a login).
  void HandOverOtherMainWindow() {
    main = com::make<OtherHostsMainWindow>(host->MainWindow());
    ASSERT_EQ(object->putref_mfrmMain(main.get()), com::S_OK);
  }
  com::ComPtr<OtherHostsMainWindow> main;
};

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
  // Operator 2 may change printed sale orders, so that the bill takes lines from a contract.
  connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = 5004");
  connection->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5003)");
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

TEST_F(OtherHostTest, ANewBillThatBreaksOffAfterAStoredBillGivesBackItsOwnNumberNotTheStoredBills) {
  ShowSale(1);  // XS0001, whose number is booked
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(w.lblField(2).Caption(), "XS0001");
  const std::string numbering = Numbering();
  // The new bill is reset and numbered, then the host's toolbar fails: the window does not show it.
  main->toolBarFails = true;
  NewSale();
  EXPECT_TRUE(SaleNothing());
  EXPECT_EQ(Numbering(), numbering) << "XS0001 stays booked and the new bill's number is not kept";
}

TEST_F(OtherHostTest, AMainWindowWithoutItsUtilityObjectFailsWhatNeedsItAndNothingMore) {
  main->withoutUtilityObject = true;
  // The link to the bill's partner needs the utility object: the click fails with the platform's
  // "object not set" error.
  ShowSale(2);
  ASSERT_TRUE(Sale().cmdButton(14).Enabled());
  try {
    ui::input::click(Sale().cmdButton(14));
    ADD_FAILURE() << "no failure";
  } catch (const ui::Error& e) {
    EXPECT_EQ(e.number(), ui::err::ObjectNotSet) << e.what();
  }
  ASSERT_EQ(object->Unload_FrmSaleOrder(), com::S_OK);

  // Bills the operator may see only in part: the no-right picture cannot be had, the box stays empty
  // and the reduced head is shown all the same.
  connection->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5002), (2, 5101), (2, 5102)");
  connection->Execute("UPDATE SaleOrder SET lngDepartmentID = 3 WHERE lngSaleOrderID = 1");
  connection->Execute("UPDATE PurchaseOrder SET lngDepartmentID = 3 WHERE lngPurchaseOrderID = 1");
  LoginAs(2);
  HandOverOtherMainWindow();
  main->withoutUtilityObject = true;
  ShowSale(1);
  EXPECT_FALSE(SaleNothing());
  EXPECT_TRUE(Sale().picNoRight.Visible());
  EXPECT_EQ(Sale().lblField(2).Caption(), "XS0001");
  ShowPurchase(1);
  EXPECT_FALSE(PurchaseNothing());
  EXPECT_TRUE(Purchase().picNoRight.Visible());
  EXPECT_EQ(Purchase().lblField(2).Caption(), "CG0001");
}

}  // namespace
}  // namespace show_test
