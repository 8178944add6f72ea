// Queries on stored bills and the statements that give back what a stored purchase or sale order
// took from the documents linked to it. None of them begins or ends a transaction: they run inside
// the caller's when it has one.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/db/db.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {

// A statement that fails ends the caller's work (and its transaction) with the database's reason.
void Run(const std::string& sql, const db::Params& params) { hostsvc::Connection().Execute(sql, params); }

}  // namespace

void clsOrder::RefConfCondition(Long lngID, Long& status, std::string& text, bool blnPurchase) {
  if (lngID == 0) return;
  const char* sql = blnPurchase ? "SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1"
                                : "SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = ?1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lngID});
  if (rs->IsEOF()) return;
  const db::Value value = (*rs)[0];
  rs->Close();
  status = value.isNull() ? 0 : static_cast<Long>(value.toLong());
  text = ModulePublic::GetConfirmStatusText(static_cast<host::Byte>(status));
}

bool clsOrder::rowIsDone(Long lngRow) {
  BillWindow& w = Window();
  if (lngRow < 1 || lngRow >= w.GrdCol.Rows()) return false;
  const Long detailID = ModulePublic::StrToLng(w.GrdCol.TextMatrix(lngRow, G::colDetailID));
  if (detailID == 0) return false;
  const std::string types = IsSaleWindow() ? "13,15,18" : "2,3,4";
  return !hostsvc::Connection()
              .Scalar("SELECT 1 FROM ItemActivityDetail, ItemActivity WHERE ItemActivityDetail.lngActivityID = "
                      "ItemActivity.lngActivityID AND ItemActivity.blnIsVoid = 0 AND ItemActivity.lngReceiptTypeID "
                      "IN (" + types + ") AND ItemActivityDetail.lngOrderDetailID = ?1 LIMIT 1",
                      {detailID})
              .isNull();
}

bool clsOrder::blnHaveSelectByPurchasePlan(Long lngOrderID, Long lngBillType) {
  if (lngBillType != 12) return false;
  return !hostsvc::Connection()
              .Scalar("SELECT 1 FROM PurchasePlanDetail WHERE lngSaleOrderDetailID IN (SELECT lngSaleOrderDetailID "
                      "FROM saleorderdetail WHERE lngSaleOrderID = ?1) LIMIT 1",
                      {lngOrderID})
              .isNull();
}

bool clsOrder::blnHaveDoneToPhysicalAccept(Long lngOrderID, Long lngBillType) {
  std::string lines;
  if (lngBillType == 1)
    lines = "SELECT lngPurchaseOrderDetailID FROM PurchaseOrderDetail WHERE lngPurchaseORderID = ?1";
  else if (lngBillType == 12)
    lines = "SELECT lngSaleOrderDetailID FROM SaleOrderDetail WHERE lngSaleOrderID = ?1";
  else
    return false;
  const std::string kinds = lngBillType == 1 ? "IN (2,4)" : "NOT IN (2,4)";
  return !hostsvc::Connection()
              .Scalar("SELECT 1 FROM PhysicAcceptDetail LEFT JOIN PhysicAccept ON PhysicAccept.lngPhysicAcceptID = "
                      "PhysicAcceptDetail.lngPhysicAcceptID AND PhysicAccept.blnIsVoid = 0 WHERE "
                      "PhysicAcceptDetail.lngReceiptType " + kinds + " AND PhysicAcceptDetail.lngOrderDetailID IN (" +
                          lines + ") LIMIT 1",
                      {lngOrderID})
              .isNull();
}

void clsOrder::DeleteOrderDetail(Long lngOrderDetailID, bool, bool) {
  const std::string types = strOrderName == "Sale" ? "13,15,18" : "2,3,4";
  Run("UPDATE ItemActivityDetail SET lngOrderDetailID=0 WHERE lngOrderDetailID=?1 AND EXISTS ( SELECT "
      "ItemActivity.lngActivityID FROM ItemActivity  WHERE ItemActivity.lngActivityID=ItemActivityDetail.lngActivityID "
      " AND ItemActivity.lngReceiptTypeID IN (" + types + "))",
      {lngOrderDetailID});
}

void clsOrder::DelAskPurchaseDetail(bool blnIsAll, Long lngAskPurchaseDetailID) {
  db::Connection& conn = hostsvc::Connection();
  if (blnIsAll) {
    auto rs = conn.OpenResultset(
        "select t.lngaskpurchasedetailid,sum(t.dblquantity) as dblquantity from purchaseorderdetail t  where "
        "t.lngaskpurchasedetailid>0 and   t.lngPurchaseOrderID IN (?1) group by t.lngaskpurchasedetailid ",
        db::CursorType::Static, db::LockType::ReadOnly, {lngNowID});
    for (; !rs->IsEOF(); rs->MoveNext()) {
      const db::Value quantity = (*rs)["dblquantity"];
      Run("UPDATE AskPurchaseDetail SET dblOrderQuantity=dblOrderQuantity-(?1) WHERE  lngAskPurchaseDetailID=?2",
          {quantity.isNull() ? 0.0 : quantity.toDouble(), (*rs)[0].toLong()});
    }
    rs->Close();
    return;
  }
  if (lngAskPurchaseDetailID <= 0) return;
  const db::Value quantity =
      conn.Scalar("select t.dblquantity as dblquantity from purchaseorderdetail t  where t.lngaskpurchasedetailid=?1 "
                  "and t.lngPurchaseOrderID = ?2 LIMIT 1",
                  {lngAskPurchaseDetailID, lngNowID});
  if (quantity.isNull()) return;
  conn.Execute("update AskPurchaseDetail set dblOrderQuantity=dblOrderQuantity-(?1) where lngAskPurchaseDetailID=?2",
               {quantity.toDouble(), lngAskPurchaseDetailID});
}

namespace {

constexpr const char* kRecomputeStillToIssue =
    "Update MMPlan Set dblNowQuantity =decode(sign(dblQuantity - dblAllPutQty),-1,0,dblQuantity - dblAllPutQty), "
    "dblNowQuantityAux =decode(sign(dblQuantityAux - dblAllPutQtyAux),-1,0,dblQuantityAux - dblAllPutQtyAux) ";

}  // namespace

void clsOrder::ClearPlanAllPutQty(Long lngPurchaseOrderID, Long lngPurchaseOrderDetailID, Long, Long lngRowNum) {
  if (blnOnlyOnce || !blnIsLoadBill) return;
  db::Connection& conn = hostsvc::Connection();
  BillWindow& w = Window();
  if (lngPurchaseOrderID == 0 && lngPurchaseOrderDetailID != 0) {
    if (lngRowNum < 1 || lngRowNum >= w.GrdCol.Rows()) return;
    const Long plan = ModulePublic::StrToLng(w.GrdCol.TextMatrix(lngRowNum, G::colPlanID));
    if (plan == 0) return;
    const double quantity = ModulePublic::StrToDbl(strGrdCell(lngRowNum, G::colStoredQuantity, true));
    const double quantityAux = ModulePublic::StrToDbl(strGrdCell(lngRowNum, G::colStoredQuantityAux, true));
    conn.Execute("Update MMPlan Set dblAllPutQty=dblAllPutQty-(?1),dblAllPutQtyAux=dblAllPutQtyAux-(?2)  Where  "
                 "lngPlanID = ?3",
                 {quantity, quantityAux, plan});
    conn.Execute(std::string(kRecomputeStillToIssue) + "Where lngPlanID = ?1", {plan});
    return;
  }
  auto rs = conn.OpenResultset(
      "Select lngPlanID,lngitemid,dblQuantity,dblQuantityAux From PurchaseOrderDetail Where  lngPurchaseOrderID=?1",
      db::CursorType::Static, db::LockType::ReadOnly, {lngPurchaseOrderID});
  const auto number = [](const db::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); };
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const long long plan = (*rs)[0].isNull() ? 0 : (*rs)[0].toLong();
    const long long item = (*rs)[1].isNull() ? 0 : (*rs)[1].toLong();
    conn.Execute("Update MMPlan Set dblAllPutQty=dblAllPutQty-(?1),dblAllPutQtyAux=dblAllPutQtyAux-(?2) Where "
                 "lngPlanID = ?3 And lngItemID = ?4",
                 {number((*rs)[2]), number((*rs)[3]), plan, item});
    conn.Execute(std::string(kRecomputeStillToIssue) + "Where lngPlanID = ?1 And lngItemID = ?2", {plan, item});
  }
  rs->Close();
}

}  // namespace brennick
