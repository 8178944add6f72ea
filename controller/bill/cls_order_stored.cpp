// Queries on the stored bill and its lines: whether someone else changed its approval state, what
// state it has now, and whether its lines are used by stock documents, purchase plans or acceptances.
// None of them begins or ends a transaction: they read inside the caller's when it has one, and an
// error reaches the caller.
#include <set>
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "platform/db/db.h"

namespace brennick {

using host::Long;

namespace {

const BillKindPolicy& KindOf(bool purchase) { return purchase ? PurchaseOrderPolicy() : SaleOrderPolicy(); }

// The order lines that a stock document of the kind that is not void executes, among `lines` (a
// condition on d.lngOrderDetailID).
std::string ExecutedLines(const BillKindPolicy& kind, const std::string& lines) {
  return std::string("SELECT DISTINCT d.lngOrderDetailID FROM ItemActivityDetail d JOIN ItemActivity a ON "
                     "a.lngActivityID = d.lngActivityID WHERE a.blnIsVoid = 0 AND a.lngReceiptTypeID IN (") +
         kind.executingReceiptTypes + ") AND d.lngOrderDetailID " + lines;
}

std::set<Long> ExecutedLinesOf(const std::string& sql, const db::Params& params) {
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
  std::set<Long> lines;
  for (; !rs->IsEOF(); rs->MoveNext()) lines.insert(static_cast<Long>((*rs)[0].toLong()));
  rs->Close();
  return lines;
}

StoredHead StoredHeadOf(const BillKindPolicy& kind, Long billID) {
  const std::string sql = std::string("SELECT bytStatus, blnIsVoid, blnIsPrinted, strDate FROM ") + kind.headTable + " WHERE " +
                          kind.headKey + " = ?1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {billID});
  StoredHead head;
  if (!rs->IsEOF()) {
    const auto flag = [](const db::Value& v) { return !v.isNull() && v.toDouble() != 0; };
    head.found = true;
    head.status = static_cast<host::Byte>((*rs)[0].toLong());
    head.voided = flag((*rs)[1]);
    head.printed = flag((*rs)[2]);
    head.date = (*rs)[3].isNull() ? std::string() : (*rs)[3].toText();
  }
  rs->Close();
  return head;
}

}  // namespace

StoredHead clsOrder::ReadStoredHead(Long billID) { return StoredHeadOf(Window().Policy(), billID); }

bool clsOrder::ModifyByOther(host::Byte bytStatus) {
  if (lngNowID == 0) return false;
  const StoredHead stored = ReadStoredHead(lngNowID);
  if (!stored.found || stored.status == bytStatus) return false;
  BillForm& w = Window();
  ShowMsgOther(w.hWnd(), "本单据已被他人审批，不能保存！", 8240, "修改单据");
  return true;
}

void clsOrder::RefConfCondition(Long lngBillID, Long& lngStatus, std::string& strStatus, bool blnPurchase) {
  if (lngBillID == 0) return;
  const StoredHead stored = StoredHeadOf(KindOf(blnPurchase), lngBillID);
  if (!stored.found) return;
  lngStatus = stored.status;
  strStatus = ModulePublic::GetConfirmStatusText(stored.status);
}

bool clsOrder::rowIsDone(Long lngRow) {
  BillForm& w = Window();
  if (lngRow < 1 || lngRow >= w.GrdCol.Rows()) return false;
  return LineExecuted(ModulePublic::StrToLng(w.GrdCol.TextMatrix(lngRow, BillGrid::colDetailID)));
}

bool clsOrder::LineExecuted(Long detailID) { return detailID != 0 && !LinesExecuted(std::vector<Long>{detailID}).empty(); }

std::set<Long> clsOrder::LinesExecuted(const std::vector<Long>& detailIDs) {
  if (detailIDs.empty()) return {};
  db::Params params(detailIDs.begin(), detailIDs.end());
  std::string places;
  for (std::size_t i = 1; i <= detailIDs.size(); ++i) places += (i > 1 ? ",?" : "IN (?") + std::to_string(i);
  return ExecutedLinesOf(ExecutedLines(Window().Policy(), places + ")"), params);
}

std::set<Long> clsOrder::LinesExecuted(Long billID) {
  const BillKindPolicy& kind = Window().Policy();
  return ExecutedLinesOf(ExecutedLines(kind, std::string("IN (SELECT ") + kind.detailKey + " FROM " + kind.detailTable +
                                                 " WHERE " + kind.headKey + " = ?1)"),
                         {billID});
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
  // The acceptance line's own type tells which kind of order line its lngOrderDetailID names: the two
  // kinds count their line IDs apart, so the same number can name a purchase and a sale line. Only a
  // valid acceptance holds the order: a voided one has given its lines back.
  const std::string kinds = lngBillType == 1 ? "IN (2,4)" : "NOT IN (2,4)";
  return !hostsvc::Connection()
              .Scalar("SELECT 1 FROM PhysicAcceptDetail JOIN PhysicAccept ON PhysicAccept.lngPhysicAcceptID = "
                      "PhysicAcceptDetail.lngPhysicAcceptID WHERE PhysicAccept.blnIsVoid = 0 AND "
                      "PhysicAcceptDetail.lngReceiptType " + kinds + " AND PhysicAcceptDetail.lngOrderDetailID IN (" +
                          lines + ") LIMIT 1",
                      {lngOrderID})
              .isNull();
}

}  // namespace brennick
