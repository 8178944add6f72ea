// What purchase orders keep counted in the documents they draw on: the ordered quantities of
// purchase-request lines, the executed quantities and close marks of purchase-plan lines, the issued
// quantities of material plans, the sale-order lines taken for good, and the stock-document lines that
// name an order line. None of these begins or ends a transaction: they run inside the caller's save or
// delete, and a statement that fails throws, so that the caller's transaction is rolled back whole.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "controller/bill_form.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"

namespace brennick {

using host::Long;

namespace {

// What a purchase line counts in the documents it draws on: its stored quantities, while its order is
// not void.
constexpr const char* kCountingLines =
    "FROM PurchaseOrderDetail d JOIN PurchaseOrder h ON h.lngPurchaseOrderID = d.lngPurchaseOrderID WHERE "
    "h.blnIsVoid = 0 AND ";

std::string Counted(const char* column, const char* link) {
  return std::string("(SELECT TOTAL(d.") + column + ") " + kCountingLines + "d." + link + " = ?1)";
}

// A sale-order line keeps 8 for each purchase order that took it for good.
constexpr double kMarkStep = 8;

}  // namespace

void clsOrder::PurchaseLinks::Add(const PurchaseLinks& other) {
  requestLines.insert(other.requestLines.begin(), other.requestLines.end());
  planLines.insert(other.planLines.begin(), other.planLines.end());
  materialPlans.insert(other.materialPlans.begin(), other.materialPlans.end());
  saleLines.insert(other.saleLines.begin(), other.saleLines.end());
}

clsOrder::PurchaseLinks clsOrder::ReadPurchaseLinks(Long lngPurchaseOrderID, Long lngDetailID) {
  PurchaseLinks links;
  const std::string sql =
      "SELECT lngAskPurchaseDetailID, lngPurchasePlanDetailID, lngPlanID, lngOrderDetailID FROM PurchaseOrderDetail "
      "WHERE lngPurchaseOrderID = ?1" +
      std::string(lngDetailID > 0 ? " AND lngPurchaseOrderDetailID = ?2" : "");
  db::Params params{lngPurchaseOrderID};
  if (lngDetailID > 0) params.emplace_back(lngDetailID);
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::set<Long>* const into[] = {&links.requestLines, &links.planLines, &links.materialPlans, &links.saleLines};
    for (int c = 0; c < 4; ++c)
      if (const Long id = idOf((*rs)[c]); id > 0) into[c]->insert(id);
  }
  return links;
}

void clsOrder::RecountPurchaseLinks(const PurchaseLinks& links, Long lngPurchaseOrderID,
                                    const std::set<Long>& marksBefore, const std::set<Long>& marksNow) {
  db::Connection& c = hostsvc::Connection();
  for (Long line : links.requestLines)
    c.Execute("UPDATE AskPurchaseDetail SET dblOrderQuantity = " + Counted("dblQuantity", "lngAskPurchaseDetailID") +
                  " WHERE lngAskPurchaseDetailID = ?1",
              {line});
  RecountPlanLines(links.planLines);
  for (Long plan : links.materialPlans) {
    c.Execute("UPDATE MMPlan SET dblAllPutQty = " + Counted("dblQuantity", "lngPlanID") +
                  ", dblAllPutQtyAux = " + Counted("dblQuantityAux", "lngPlanID") + " WHERE lngPlanID = ?1",
              {plan});
    c.Execute("UPDATE MMPlan SET dblNowQuantity = DECODE(SIGN(dblQuantity - dblAllPutQty), -1, 0, dblQuantity - "
              "dblAllPutQty), dblNowQuantityAux = DECODE(SIGN(dblQuantityAux - dblAllPutQtyAux), -1, 0, "
              "dblQuantityAux - dblAllPutQtyAux) WHERE lngPlanID = ?1",
              {plan});
  }

  // Which order took a sale-order line for good is not stored with the purchase lines: the line keeps
  // the count, and an order shown with a marked line takes the mark for its own. This order's marks are
  // known; of the count the others held, no more stand than orders other than this one still refer to
  // the line. An order that lets the line go with its own line (deleted, voided, the line removed) never
  // takes the mark from the others that still refer to it, since the mark may have been theirs; only
  // giving the mark up while still taking the line (the choice of sale-order lines) clears it.
  std::set<Long> saleLines = links.saleLines;
  saleLines.insert(marksBefore.begin(), marksBefore.end());
  saleLines.insert(marksNow.begin(), marksNow.end());
  for (Long line : saleLines) {
    const db::Value stored =
        c.Scalar("SELECT NVL(blnisclose2, 0) FROM SaleOrderDetail WHERE lngSaleOrderDetailID = ?1", {line});
    if (stored.isNull()) continue;  // the sale-order line is gone
    const double was = stored.toDouble();
    auto rs = c.OpenResultset(std::string("SELECT COUNT(DISTINCT CASE WHEN d.lngPurchaseOrderID <> ?2 THEN "
                                          "d.lngPurchaseOrderID END), MAX(d.lngPurchaseOrderID = ?2) ") +
                                  kCountingLines + "d.lngOrderDetailID = ?1",
                              db::CursorType::ForwardOnly, db::LockType::ReadOnly, {line, lngPurchaseOrderID});
    const double referring = numberOf((*rs)[0]);
    const bool stillTaken = numberOf((*rs)[1]) != 0;
    rs->Close();
    const double markedBefore = was > 0 ? std::ceil(was / kMarkStep) : 0;
    const bool mineBefore = marksBefore.count(line) != 0, mineNow = marksNow.count(line) != 0;
    double others = std::min(referring, std::max(0.0, markedBefore - (mineBefore ? 1 : 0)));
    if (mineBefore && !mineNow && !stillTaken && markedBefore > 0) others = std::max(others, std::min(referring, 1.0));
    const double now = kMarkStep * (others + (mineNow ? 1 : 0));
    if (now != was)
      c.Execute("UPDATE SaleOrderDetail SET blnisclose2 = ?1 WHERE lngSaleOrderDetailID = ?2", {now, line});
  }
}

void clsOrder::RecountPlanLines(const std::set<Long>& planLines) {
  db::Connection& c = hostsvc::Connection();
  for (Long line : planLines) {
    c.Execute("UPDATE PurchasePlanDetail SET dblExecQuantity = " + Counted("dblQuantity", "lngPurchasePlanDetailID") +
                  " WHERE lngPurchasePlanDetailID = ?1",
              {line});
    c.Execute("UPDATE PurchasePlanDetail SET blnIsClose = CASE WHEN dblQuantity - dblExecQuantity > 0 THEN 0 ELSE 1 "
              "END WHERE lngPurchasePlanDetailID = ?1",
              {line});
  }
}

void clsOrder::ModifyPlanAllPutQty(Long& lngPurchaseOrderID, std::string& strMsg, const std::vector<StoredLine>& before) {
  // No action until a stored line drawn from a plan is found changed: a bill stored for the first time
  // took nothing from a plan before, and one saved again unchanged moves nothing.
  strMsg = kNoAction;
  if (lngPurchaseOrderID == 0 || before.empty()) return;
  std::map<Long, const StoredLine*> byDetail;
  for (const auto& b : before) byDetail[b.detailID] = &b;
  db::Connection& c = hostsvc::Connection();
  auto rs = c.OpenResultset(
      "SELECT d.dblQuantity, d.lngPlanID, d.lngItemID, d.lngPurchaseOrderDetailID, d.lngRowID, m.dblQuantity, "
      "m.dblAllPutQty FROM PurchaseOrderDetail d JOIN MMPlan m ON m.lngPlanID = d.lngPlanID WHERE "
      "d.lngPurchaseOrderID = ?1 AND d.lngPlanID > 0 ORDER BY d.lngRowID",
      db::CursorType::Static, db::LockType::ReadOnly, {lngPurchaseOrderID});
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const double quantity = numberOf((*rs)[0]);
    const Long plan = idOf((*rs)[1]), item = idOf((*rs)[2]), detail = idOf((*rs)[3]), rowID = idOf((*rs)[4]);
    const auto found = byDetail.find(detail);
    // A line new in this save, or one that came to its plan otherwise, took nothing from it before.
    if (found == byDetail.end() || found->second->planID != plan || found->second->itemID != item) continue;
    const double delta = quantity - found->second->quantity;
    if (delta == 0) continue;
    strMsg.clear();
    const double planned = numberOf((*rs)[5]), issued = numberOf((*rs)[6]);
    // Issued counts every order's lines now, this one's included: what the others took is issued less
    // this line.
    if (delta > 0 && issued > planned + 1e-9) {
      strMsg = "第" + std::to_string(rowID) + "行订单数量大于未发放计划量" + txt::NumberText(planned - (issued - quantity));
      return;
    }
    if (delta < 0 && issued < -1e-9) {
      strMsg = "第" + std::to_string(rowID) + "行计划累计发放数量不能小于零!";
      return;
    }
  }
}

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
