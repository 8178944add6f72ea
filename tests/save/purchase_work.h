// A person's work on purchase orders, and what the documents they draw on must then count: orders stored
// from receipt records through _OrerBillInterface, shown by the host, typed into through the input
// driver, saved with Ctrl+Enter, lines deleted from the line menu; the request lines, purchase-plan
// lines, material plans and sale-order lines compared with the stored lines that refer to them.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "lines/fixture.h"
#include "platform/ui/menu.h"
#include "purchase_order/frm_purchase_order.h"
#include "save/fixture.h"

namespace save_test {

using brennick::BillWindow;
namespace input = ui::input;
namespace key = ui::key;

// Each document a purchase line draws on whose count differs from the stored lines of purchase orders
// that are not void and refer to it, one text per disagreement; empty when all agree. A sale-order line
// may be marked (8 per order) by no more orders than still refer to it.
inline std::string LinkDisagreements(db::Connection& c) {
  static const char* const kChecks[] = {
      "SELECT 'request line ' || a.lngAskPurchaseDetailID || ' orders ' || a.dblOrderQuantity || ', lines ' || s FROM "
      "(SELECT a.*, (SELECT TOTAL(d.dblQuantity) FROM PurchaseOrderDetail d JOIN PurchaseOrder h ON "
      "h.lngPurchaseOrderID = d.lngPurchaseOrderID WHERE d.lngAskPurchaseDetailID = a.lngAskPurchaseDetailID AND "
      "h.blnIsVoid = 0) AS s FROM AskPurchaseDetail a) a WHERE ABS(a.dblOrderQuantity - s) > 1e-9",
      "SELECT 'plan line ' || p.lngPurchasePlanDetailID || ' executed ' || p.dblExecQuantity || ' closed ' || "
      "p.blnIsClose || ', lines ' || s FROM (SELECT p.*, (SELECT TOTAL(d.dblQuantity) FROM PurchaseOrderDetail d "
      "JOIN PurchaseOrder h ON h.lngPurchaseOrderID = d.lngPurchaseOrderID WHERE d.lngPurchasePlanDetailID = "
      "p.lngPurchasePlanDetailID AND h.blnIsVoid = 0) AS s FROM PurchasePlanDetail p) p WHERE "
      "ABS(p.dblExecQuantity - s) > 1e-9 OR p.blnIsClose <> (CASE WHEN p.dblQuantity - s > 0 THEN 0 ELSE 1 END)",
      "SELECT 'material plan ' || m.lngPlanID || ' issued ' || m.dblAllPutQty || ' open ' || m.dblNowQuantity || "
      "', lines ' || s FROM (SELECT m.*, (SELECT TOTAL(d.dblQuantity) FROM PurchaseOrderDetail d JOIN PurchaseOrder h "
      "ON h.lngPurchaseOrderID = d.lngPurchaseOrderID WHERE d.lngPlanID = m.lngPlanID AND h.blnIsVoid = 0) AS s FROM "
      "MMPlan m) m WHERE ABS(m.dblAllPutQty - s) > 1e-9 OR ABS(m.dblNowQuantity - MAX(m.dblQuantity - s, 0)) > 1e-9",
      "SELECT 'sale line ' || l.lngSaleOrderDetailID || ' marked ' || l.blnisclose2 || ', orders ' || n FROM "
      "(SELECT l.*, (SELECT COUNT(DISTINCT d.lngPurchaseOrderID) FROM PurchaseOrderDetail d JOIN PurchaseOrder h ON "
      "h.lngPurchaseOrderID = d.lngPurchaseOrderID WHERE d.lngOrderDetailID = l.lngSaleOrderDetailID AND "
      "h.blnIsVoid = 0) AS n FROM SaleOrderDetail l) l WHERE l.blnisclose2 > 8 * n",
  };
  std::string out;
  for (const char* sql : kChecks) {
    auto rs = c.OpenResultset(sql);
    for (; !rs->IsEOF(); rs->MoveNext()) out += (*rs)[0].toText() + "; ";
  }
  return out;
}

// Each item's sale and purchase on-order quantities less what the stored lines of the orders of the kind
// hold of it, void or not ("S" and "P" before the item's ID): a save, a void or a delete moves both alike,
// so this stays as it was.
inline std::string OnOrderBeyondLines(db::Connection& c) {
  auto rs = c.OpenResultset(
      "SELECT 'S' || i.lngItemID || ':' || (i.dblSOQuantity - (SELECT TOTAL(d.dblQuantity) FROM SaleOrderDetail d "
      "WHERE d.lngItemID = i.lngItemID)) || ' P' || i.lngItemID || ':' || (i.dblPOQuantity - (SELECT "
      "TOTAL(d.dblQuantity) FROM PurchaseOrderDetail d WHERE d.lngItemID = i.lngItemID)) FROM Item i ORDER BY "
      "i.lngItemID");
  std::string out;
  for (; !rs->IsEOF(); rs->MoveNext()) out += (*rs)[0].toText() + " ";
  return out;
}

class PurchaseWorkTest : public lines_test::LinesTest {
 protected:
  // A purchase order stored from its receipt records through the interface, as a host imports one; its
  // ID (0 when the import failed).
  host::Long StorePurchase(std::initializer_list<Receipt> lines) { return Store(false, lines); }
  // A sale order so stored.
  host::Long StoreSale(std::initializer_list<Receipt> lines) { return Store(true, lines); }
  // A bill of either kind so stored.
  host::Long Store(bool sale, const std::vector<Receipt>& lines) {
    Fill(sale, lines);
    const com::SHORT saved = SaveFilled(sale);
    EXPECT_EQ(saved, -1) << MessageLog();
    if (saved != -1) return 0;
    return static_cast<host::Long>(
        Value(sale ? "SELECT MAX(lngSaleOrderID) FROM SaleOrder" : "SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder"));
  }
  // A bill of either kind filled from its receipt records through the interface, as a host imports one.
  void Fill(bool sale, const std::vector<Receipt>& lines) {
    for (const Receipt& r : lines) {
      com::SHORT answer = 0;
      com::Bstr text(r.text());
      EXPECT_EQ(sale ? object->FrmSaleOrder_WriteForm(text.get(), &answer)
                     : object->FrmPurchaseOrder_WriteForm(text.get(), &answer),
                com::S_OK);
      EXPECT_EQ(answer, 1) << MessageLog();
    }
  }
  // The bill filled so saved: what SaveAddBill answers (-1 saved; 0 not, and the host's message log says
  // why).
  com::SHORT SaveFilled(bool sale) {
    com::SHORT saved = 0;
    EXPECT_EQ(sale ? object->FrmSaleOrder_SaveAddBill(&saved) : object->FrmPurchaseOrder_SaveAddBill(&saved), com::S_OK);
    return saved;
  }
  // Line `row` of the order takes its quantity from material plan `plan`, as the proposal dialog links
  // the lines it writes; the plan counts it.
  void LinkToMaterialPlan(host::Long order, int row, int plan) {
    connection->Execute("UPDATE PurchaseOrderDetail SET lngPlanID = ?3 WHERE lngPurchaseOrderID = ?1 AND lngRowID = ?2",
                        {order, row, plan});
    connection->Execute(
        "UPDATE MMPlan SET dblAllPutQty = dblAllPutQty + (SELECT dblQuantity FROM PurchaseOrderDetail WHERE "
        "lngPurchaseOrderID = ?1 AND lngRowID = ?2) WHERE lngPlanID = ?3",
        {order, row, plan});
    connection->Execute("UPDATE MMPlan SET dblNowQuantity = MAX(dblQuantity - dblAllPutQty, 0) WHERE lngPlanID = ?1",
                        {plan});
  }

  // The host's save command on the window shown (Ctrl+Enter saves and closes it).
  static void SaveByKey() {
    input::press(key::Return, ui::CtrlMask);
    Pump();
  }
  // The save key pressed; the question that holds `question` is answered Yes, `meanwhile` run while it
  // is open. Whether it was asked.
  bool SaveAnsweringYes(const std::string& question, const std::function<void()>& meanwhile) {
    bool asked = false;
    responder->onBox([&](const ui::BoxRecord& box) -> std::optional<int> {
      if (box.text.find(question) == std::string::npos) return std::nullopt;
      asked = true;
      meanwhile();
      return ui::vbYes;
    });
    SaveByKey();
    responder->onBox(nullptr);
    return asked;
  }
  // The line menu's delete on a line of the window, answered with Yes.
  void DeleteLine(BillWindow& w, long row) {
    ClickCell(w, row, G::colItem);
    responder->answer(ui::vbYes);
    LineMenu(w, "删除分录(&D)");
  }

  // The purchase window's choice of sale-order lines, the host's dialog answering `answer` ("2*": line 2,
  // flagged as taken for good).
  void ChooseSaleLines(BillWindow& w, const std::string& answer) {
    responder->reply("SaleOrderLines", answer);
    input::click(w.cmdButton(FrmPurchaseOrder::kSourceOrdersButton));
    Pump();
  }
  // A host menu item chosen as a person chooses it.
  void HostMenu(const std::string& name) {
    ui::Menu* menu = host->MainWindowObject().FindMenu(name);
    ASSERT_NE(menu, nullptr) << name;
    menu->Choose();
    Pump();
  }

  double Value(const std::string& sql, const db::Params& params = {}) {
    return connection->Scalar(sql, params).toDouble();
  }
  // Every text shown since the last look, "|" after each.
  std::string Told() {
    std::string all;
    for (std::size_t i = seen_; i < responder->boxes().size(); ++i) all += responder->boxes()[i].text + "|";
    seen_ = responder->boxes().size();
    return all + MessageLog();
  }

 private:
  std::size_t seen_ = 0;
};

// Two sessions on one company file, each with its own connection, host and bill windows; both log in as
// operator 1. The test's own session uses the default windows through the interface; the other one
// opens windows of its own inside AsThem.
class TwoSessionsTest : public PurchaseWorkTest {
 protected:
  void SetUp() override {
    PurchaseWorkTest::SetUp();
    connection = test_support::DemoCompany(file.path().string());
    host = std::make_unique<refhost::ReferenceHost>(connection, refhost::Login{1, 0, ""});
    other = db::Connection::Open(file.path().string());
    otherHost = std::make_unique<refhost::ReferenceHost>(other, refhost::Login{1, 0, ""});
    HandOver();
  }
  void TearDown() override {
    if (theirs) {
      AsThem([&] {
        if (theirs->Controller()) theirs->Controller()->blnIsChanged = false;
        ui::Unload(*theirs);
      });
    }
    theirs.reset();
    PurchaseWorkTest::TearDown();
    otherHost.reset();
    other.reset();
    connection.reset();
    // The engine's journal files of the company file go with it.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"})
      std::filesystem::remove(file.path().string() + suffix, ec);
  }

  // Runs f with the other session's services in the library.
  template <class F>
  void AsThem(F&& f) {
    std::swap(host, otherHost);
    HandOver();
    f();
    std::swap(host, otherHost);
    HandOver();
  }
  // The other session shows the stored purchase order in a window of its own.
  FrmPurchaseOrder& TheyShow(host::Long id) {
    auto w = std::make_unique<FrmPurchaseOrder>();
    AsThem([&] {
      ui::Load(*w);
      w->ShowAOldBill(id);
      Pump();
    });
    theirs = std::move(w);
    return static_cast<FrmPurchaseOrder&>(*theirs);
  }
  // The other session saves its window with Ctrl+Enter, which closes it.
  void TheySaveByKey() {
    AsThem([&] {
      input::activate(*theirs);
      SaveByKey();
    });
    EXPECT_FALSE(theirs->IsLoaded()) << Told();
    if (!theirs->IsLoaded()) theirs.reset();
  }

  boundary_test::TempPath file{".db"};
  std::shared_ptr<db::Connection> other;
  std::unique_ptr<refhost::ReferenceHost> otherHost;
  std::unique_ptr<BillWindow> theirs;
};

}  // namespace save_test
