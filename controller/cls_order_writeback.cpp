// What a purchase order keeps counted in the documents it draws on: the issued quantities of material
// plans, the ordered quantities of purchase-request lines, and the stock-document lines that name an
// order line. None of these begins or ends a transaction: they run inside the caller's save or delete,
// and a statement that fails throws, so that the caller's transaction is rolled back whole.
#include <map>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {

// Sets the remaining quantities to planned minus issued, clamped at zero. For example, dblQuantity
// 10 with dblAllPutQty 12 gives SIGN(-2) = -1, so 0, while 10 with 4 gives 6. The trailing space
// lets callers append their WHERE clause.
constexpr const char* kRecountPlan =
    "UPDATE MMPlan SET dblNowQuantity = DECODE(SIGN(dblQuantity - dblAllPutQty), -1, 0, dblQuantity - dblAllPutQty), "
    "dblNowQuantityAux = DECODE(SIGN(dblQuantityAux - dblAllPutQtyAux), -1, 0, dblQuantityAux - dblAllPutQtyAux) ";

}  // namespace

// Row 0 is skipped by starting at 1, and rows with no stored detail ID were never saved, so they
// carry no earlier plan take.
void clsOrder::ModifyPlanAllPutQty(Long& lngPurchaseOrderID, std::string& strMsg) {
  // The stored state each grid row was loaded with (or last saved with).
  std::vector<StoredLine> before;
  BillWindow& w = Window();
  for (long r = 1; r < w.GrdCol.Rows(); ++r) {
    const Long detail = ModulePublic::StrToLng(strGrdCell(r, G::colDetailID, true));
    if (detail == 0) continue;
    before.push_back({detail, ModulePublic::StrToLng(strGrdCell(r, G::colStoredItemID, true)),
                      ModulePublic::StrToLng(strGrdCell(r, G::colPlanID, true)),
                      ModulePublic::StrToDbl(strGrdCell(r, G::colStoredQuantity, true)),
                      ModulePublic::StrToDbl(strGrdCell(r, G::colStoredQuantityAux, true)), static_cast<Long>(r)});
  }
  ModifyPlanAllPutQty(lngPurchaseOrderID, strMsg, before);
}

// For each stored line whose plan and item match what the grid loaded, adds the quantity
// difference to the plan's issued totals, then recounts the plan.
void clsOrder::ModifyPlanAllPutQty(Long& lngPurchaseOrderID, std::string& strMsg,
                                   const std::vector<StoredLine>& before) {
  // Does nothing and reports "无动作" when blnOnlyOnce is set or no bill is loaded. An order ID of 0
  // returns without any message.
  if (blnOnlyOnce || !blnIsLoadBill) {
    strMsg = "无动作";
    return;
  }
  if (lngPurchaseOrderID == 0) return;
  std::map<Long, const StoredLine*> byDetail;
  // Keyed by detail ID; if two rows carry the same ID, the later row wins.
  for (const auto& b : before) byDetail[b.detailID] = &b;
  db::Connection& c = hostsvc::Connection();
  auto rs = c.OpenResultset(
      "SELECT dblQuantity, dblQuantityAux, lngPlanID, lngItemID, lngPurchaseOrderDetailID, lngRowID FROM "
      "PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 ORDER BY lngRowID",
      db::CursorType::Static, db::LockType::ReadOnly, {lngPurchaseOrderID});
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const double quantity = (*rs)[0].toDouble(), quantityAux = (*rs)[1].toDouble();
    const Long plan = static_cast<Long>((*rs)[2].toLong()), item = static_cast<Long>((*rs)[3].toLong());
    const Long detail = static_cast<Long>((*rs)[4].toLong()), rowID = static_cast<Long>((*rs)[5].toLong());
    const auto found = byDetail.find(detail);
    // A line new in this save took nothing from a plan before it.
    if (found == byDetail.end()) continue;
    const StoredLine& old = *found->second;
    Long loadedPlan = old.planID, loadedItem = old.itemID;
    // The line lost its plan and changed item while the old plan holds the old item, so the old
    // row's take is cleared. The return ends the whole loop, so later lines are not looked at in
    // this call.
    if (plan == 0 && item != loadedItem && loadedPlan != 0 && blnPlanHasItem(loadedPlan, loadedItem)) {
      ClearPlanAllPutQty(0, detail, loadedItem, old.row);
      return;
    }
    // A line whose plan or item changed, or whose loaded plan is not positive, is skipped.
    if (plan != loadedPlan || loadedPlan <= 0 || item != loadedItem) continue;
    // For example, an old quantity of 10 saved as 14 gives delta 4. A drop to 6 gives -4.
    const double delta = quantity - old.quantity, deltaAux = quantityAux - old.quantityAux;
    double planned = 0, plannedAux = 0, issued = 0, issuedAux = 0;
    GetPlanAllQuantity(loadedPlan, planned, plannedAux, issued, issuedAux);
    // For example, with planned 100 and issued 96, 4 is unissued, so a delta of 5 fails. The
    // message shows 100 - 96 + 10 = 14, the most this line may hold. Updates already made for
    // earlier lines stay in the caller's transaction.
    if (delta > planned - issued) {
      strMsg = "第" + std::to_string(rowID) + "行订单数量大于未发放计划量" +
               txt::NumberText(planned - issued + old.quantity);
      blnOnlyOnce = false;
      return;
    }
    // For example, issued 3 with delta -5 would leave -2 issued.
    if (issued + delta < 0) {
      strMsg = "第" + std::to_string(rowID) + "行计划累计发放数量不能小于零!";
      blnOnlyOnce = false;
      return;
    }
    // Only the main quantity is checked against the plan; the auxiliary difference is added as it
    // stands.
    ExecuteOnHost("UPDATE MMPlan SET dblAllPutQty = dblAllPutQty + ?1, dblAllPutQtyAux = dblAllPutQtyAux + ?2 "
        "WHERE lngPlanID = ?3",
        {delta, deltaAux, loadedPlan});
    // Recounts after the add so the remaining quantities follow the new issued totals.
    ExecuteOnHost(std::string(kRecountPlan) + "WHERE lngPlanID = ?1", {loadedPlan});
  }
}

void clsOrder::ClearPlanAllPutQty(Long lngPurchaseOrderID, Long lngPurchaseOrderDetailID, Long lngOldItemID,
                                  Long lngRowNum) {
  (void)lngOldItemID;
  if (blnOnlyOnce || !blnIsLoadBill) return;
  // Single-row mode: the plan comes from the grid row, and the row's stored quantities are
  // subtracted. A detail ID of 0 with an order ID of 0 falls through to the whole-order query.
  if (lngPurchaseOrderID == 0 && lngPurchaseOrderDetailID != 0) {
    BillWindow& w = Window();
    // Rows outside the grid's data rows, or rows with no plan, change nothing.
    if (lngRowNum < 1 || lngRowNum >= w.GrdCol.Rows()) return;
    const Long plan = ModulePublic::StrToLng(w.GrdCol.TextMatrix(lngRowNum, G::colPlanID));
    if (plan == 0) return;
    ExecuteOnHost("UPDATE MMPlan SET dblAllPutQty = dblAllPutQty - ?1, dblAllPutQtyAux = dblAllPutQtyAux - ?2 "
        "WHERE lngPlanID = ?3",
        {ModulePublic::StrToDbl(strGrdCell(lngRowNum, G::colStoredQuantity, true)),
         ModulePublic::StrToDbl(strGrdCell(lngRowNum, G::colStoredQuantityAux, true)), plan});
    ExecuteOnHost(std::string(kRecountPlan) + "WHERE lngPlanID = ?1", {plan});
    return;
  }
  // Whole-order mode: each stored line's quantities are subtracted from the plan row that matches
  // both its plan and its item.
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT lngPlanID, lngItemID, dblQuantity, dblQuantityAux FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1",
      db::CursorType::Static, db::LockType::ReadOnly, {lngPurchaseOrderID});
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const db::Value plan = (*rs)[0].toLong(), item = (*rs)[1].toLong();
    ExecuteOnHost("UPDATE MMPlan SET dblAllPutQty = dblAllPutQty - ?1, dblAllPutQtyAux = dblAllPutQtyAux - ?2 "
        "WHERE lngPlanID = ?3 AND lngItemID = ?4",
        {(*rs)[2].toDouble(), (*rs)[3].toDouble(), plan, item});
    ExecuteOnHost(std::string(kRecountPlan) + "WHERE lngPlanID = ?1 AND lngItemID = ?2", {plan, item});
  }
  rs->Close();
}

void clsOrder::GetPlanAllQuantity(Long& lngPlanID, double& dblQuantity, double& dblQuantityAux, double& blAllPutQty,
                                  double& blAllPutQtyAux) {
  // Without a loaded bill or with plan 0, the outputs keep whatever the caller passed. A missing
  // plan row sets all four to 0.
  if (!blnIsLoadBill || lngPlanID == 0) return;
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT dblQuantity, dblQuantityAux, dblAllPutQty, dblAllPutQtyAux FROM MMPlan WHERE lngPlanID = ?1",
      db::CursorType::Static, db::LockType::ReadOnly, {lngPlanID});
  const bool found = !rs->IsEOF();
  dblQuantity = found ? (*rs)[0].toDouble() : 0;
  dblQuantityAux = found ? (*rs)[1].toDouble() : 0;
  blAllPutQty = found ? (*rs)[2].toDouble() : 0;
  blAllPutQtyAux = found ? (*rs)[3].toDouble() : 0;
}

bool clsOrder::blnPlanHasItem(Long& lngPlanID, Long& lngItemID) {
  // Returns false on a zero ID without querying.
  if (!blnIsLoadBill || lngPlanID == 0 || lngItemID == 0) return false;
  auto rs = hostsvc::Connection().OpenResultset("SELECT 1 FROM mmplan WHERE lngplanid = ?1 AND lngitemid = ?2",
                                                db::CursorType::Static, db::LockType::ReadOnly,
                                                {lngPlanID, lngItemID});
  return !rs->IsEOF();
}

void clsOrder::DelAskPurchaseDetail(bool blnIsAll, Long lngAskPurchaseDetailID) {
  db::Connection& c = hostsvc::Connection();
  // Subtracts, per request line, the sum of all of this bill's lines on it (lngNowID). Lines with
  // a request ID of 0 or less are left out by the query.
  if (blnIsAll) {
    auto rs = c.OpenResultset(
        "SELECT t.lngAskPurchaseDetailID, SUM(t.dblQuantity) AS dblQuantity FROM PurchaseOrderDetail t WHERE "
        "t.lngAskPurchaseDetailID > 0 AND t.lngPurchaseOrderID = ?1 GROUP BY t.lngAskPurchaseDetailID",
        db::CursorType::Static, db::LockType::ReadOnly, {lngNowID});
    // Every request line gives its quantity back, or the save or delete that asked fails whole.
    for (; !rs->IsEOF(); rs->MoveNext())
      ExecuteOnHost("UPDATE AskPurchaseDetail SET dblOrderQuantity = dblOrderQuantity - ?1 WHERE lngAskPurchaseDetailID = ?2",
          {(*rs)[1].toDouble(), (*rs)[0].toLong()});
    rs->Close();
    return;
  }
  // Only the first line by lngRowID is subtracted, even if several of the bill's lines share the
  // request line. No matching line leaves the request untouched.
  if (lngAskPurchaseDetailID <= 0) return;
  // The first of the bill's lines on that request line, in the order the bill shows them.
  const db::Value quantity =
      c.Scalar("SELECT t.dblQuantity AS dblQuantity FROM PurchaseOrderDetail t WHERE t.lngAskPurchaseDetailID = ?1 "
               "AND t.lngPurchaseOrderID = ?2 ORDER BY t.lngRowID LIMIT 1",
               {lngAskPurchaseDetailID, lngNowID});
  if (quantity.isNull()) return;
  ExecuteOnHost("UPDATE AskPurchaseDetail SET dblOrderQuantity = dblOrderQuantity - ?1 WHERE lngAskPurchaseDetailID = ?2",
      {quantity.toDouble(), lngAskPurchaseDetailID});
}

// Unlinks stock-document lines from the order line, but only for activities whose receipt type is
// in the policy's executing types. The other two arguments are not used.
void clsOrder::DeleteOrderDetail(Long lngOrderDetailID, bool blnDeleteOrVoid, bool blnDoTrans) {
  (void)blnDeleteOrVoid;
  (void)blnDoTrans;
  ExecuteOnHost(std::string("UPDATE ItemActivityDetail SET lngOrderDetailID = 0 WHERE lngOrderDetailID = ?1 AND EXISTS (SELECT "
                  "ItemActivity.lngActivityID FROM ItemActivity WHERE ItemActivity.lngActivityID = "
                  "ItemActivityDetail.lngActivityID AND ItemActivity.lngReceiptTypeID IN (") +
          Window().Policy().executingReceiptTypes + "))",
      {lngOrderDetailID});
}

}  // namespace brennick
