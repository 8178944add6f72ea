// Queries on the stored bill and its lines: whether someone else changed its approval state, what
// state it has now, and whether its lines are used by stock documents, purchase plans or acceptances.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "platform/db/db.h"

namespace brennick {

using host::Long;

namespace {

// The stored approval state of a bill of the window's kind; false when there is no such bill.
bool StoredStatus(const BillKindPolicy& kind, Long billID, Long& status) {
  const std::string sql =
      std::string("SELECT bytStatus FROM ") + kind.headTable + " WHERE " + kind.headKey + " = ?1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {billID});
  if (rs->IsEOF()) return false;
  status = static_cast<Long>(rs->operator[](0).toLong());
  return true;
}

const BillKindPolicy& KindOf(bool purchase) { return purchase ? PurchaseOrderPolicy() : SaleOrderPolicy(); }

}  // namespace

bool clsOrder::ModifyByOther(host::Byte bytStatus) {
  if (lngNowID == 0) return false;
  BillWindow& w = Window();
  Long status = 0;
  if (!StoredStatus(KindOf(ReceiptTypeID() == 1), lngNowID, status) || status == bytStatus) return false;
  ShowMsgOther(w.hWnd(), "本单据已被他人审批，不能保存！", 8240, "修改单据");
  return true;
}

void clsOrder::RefConfCondition(Long lngBillID, Long& lngStatus, std::string& strStatus, bool blnPurchase) {
  if (lngBillID == 0) return;
  Long status = 0;
  if (!StoredStatus(KindOf(blnPurchase), lngBillID, status)) return;
  lngStatus = status;
  strStatus = ModulePublic::GetConfirmStatusText(static_cast<host::Byte>(status));
}

bool clsOrder::rowIsDone(Long lngRow) {
  BillWindow& w = Window();
  const Long detail = ModulePublic::StrToLng(strGrdCell(lngRow, BillGrid::colDetailID, true));
  if (detail == 0) return false;
  const std::string sql =
      std::string("SELECT 1 FROM ItemActivityDetail JOIN ItemActivity ON ItemActivity.lngActivityID = "
                  "ItemActivityDetail.lngActivityID WHERE ItemActivity.blnIsVoid = 0 AND "
                  "ItemActivity.lngReceiptTypeID IN (") +
      w.Policy().executingReceiptTypes + ") AND ItemActivityDetail.lngOrderDetailID = ?1 LIMIT 1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::Static, db::LockType::ReadOnly, {detail});
  return !rs->IsEOF();
}

bool clsOrder::blnHaveSelectByPurchasePlan(Long& lngOrderID, Long& lngBillType) {
  if (lngBillType != 12) return false;
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT 1 FROM PurchasePlanDetail WHERE lngSaleOrderDetailID IN (SELECT lngSaleOrderDetailID FROM "
      "saleorderdetail WHERE lngSaleOrderID = ?1) LIMIT 1",
      db::CursorType::Static, db::LockType::ReadOnly, {lngOrderID});
  return !rs->IsEOF();
}

bool clsOrder::blnHaveDoneToPhysicalAccept(Long& lngOrderID, Long& lngBillType) {
  std::string lines;
  if (lngBillType == 1)
    lines = "SELECT lngPurchaseOrderDetailID FROM PurchaseOrderDetail WHERE lngReceiptType IN (2,4) AND "
            "lngPurchaseORderID = ?1";
  else if (lngBillType == 12)
    lines = "SELECT lngSaleOrderDetailID FROM SaleOrderDetail WHERE lngReceiptType NOT IN (2,4) AND "
            "lngSaleOrderID = ?1";
  else
    return false;
  auto rs = hostsvc::Connection().OpenResultset(
      // Only a valid acceptance holds the order: a voided one has given its lines back.
      "SELECT 1 FROM PhysicAcceptDetail JOIN PhysicAccept ON PhysicAccept.lngPhysicAcceptID = "
      "PhysicAcceptDetail.lngPhysicAcceptID WHERE PhysicAccept.blnIsVoid = 0 AND PhysicAcceptDetail.lngOrderDetailID "
      "IN (" + lines + ") LIMIT 1",
      db::CursorType::Static, db::LockType::ReadOnly, {lngOrderID});
  return !rs->IsEOF();
}

}  // namespace brennick
