// The purchase window's own steps of saving a bill, inside the save's transaction: the supplier's
// address and the source module of the head, each line's links (material plan, purchase-request line,
// purchase-plan line, the sale-order line it takes), the sale-order lines newly taken and given up, the
// plan lines' recount, the material plans and the host's checks. Also the supplier price lookups.
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/bill_writer.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "purchase_order/frm_purchase_order.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {

// ",ID,ID" as bound values and their places, each ID once.
std::vector<Long> IDsOf(const std::string& list) {
  std::vector<Long> ids;
  std::set<Long> seen;
  std::stringstream in(list);
  std::string part;
  while (std::getline(in, part, ',')) {
    const Long id = ModulePublic::StrToLng(hostsvc::Trim(part));
    if (id > 0 && seen.insert(id).second) ids.push_back(id);
  }
  return ids;
}

std::string Places(std::size_t n, db::Params& params, const std::vector<Long>& ids) {
  std::string places;
  for (std::size_t i = 0; i < n; ++i) {
    params.emplace_back(ids[i]);
    places += (i ? ",?" : "?") + std::to_string(params.size());
  }
  return places;
}

void ExecuteOrRefuse(const std::string& sql, const db::Params& params) {
  if (!hostsvc::Base().ExecuteSQL(sql, params)) throw SaveRefused{"单据保存失败！ ", "保存单据"};
}

}  // namespace

void FrmPurchaseOrder::BeforeWritingKind(BillWriteContext& ctx) {
  clsOrder& order = *Controller();
  // A stored order saved void first takes its quantities back out of the material plans, and the
  // plans are then left alone by this save.
  if (!ctx.isNew && chkPrint(1).Value() == 1) {
    const long row = GrdCol.Row() > 0 ? GrdCol.Row() : 1;
    order.ClearPlanAllPutQty(order.lngNowID, 0, ModulePublic::StrToLng(order.strGrdCell(row, G::colStoredItemID, true)),
                             0);
    order.blnOnlyOnce = true;
  }
}

void FrmPurchaseOrder::WriteHeadKind(db::Resultset& rs, BillWriteContext& ctx) {
  clsOrder& order = *Controller();
  // A bill of the opening period counts in no year and period.
  if (order.IsStartPeriod) {
    ctx.year = 0;
    ctx.period = 0;
    rs.Set("intYear", 0);
    rs.Set("bytPeriod", 0);
  }
  rs.Set("lngOrganizationAddressID", ModulePublic::StrToLng(lblTitle(2).Tag()));
  rs.Set("BytSourceModule", order.lngSourceMoudule);
}

void FrmPurchaseOrder::WriteRowKind(db::Resultset& rs, long row, BillWriteContext& ctx,
                                    const BillWriteContextBefore& before) {
  clsOrder& order = *Controller();
  auto lng = [&](int c) { return ModulePublic::StrToLng(order.strGrdCell(row, c, true)); };
  BillWriteContext::Written& written = ctx.written.back();
  db::Connection& c = hostsvc::Connection();

  // The material plan stays the line's only while its item does.
  const Long plan = written.itemID != before.itemID ? 0 : lng(G::colPlanID);
  rs.Set("lngPlanID", plan);
  written.planID = plan;

  // The request line counts what the line orders more (or less) than it stored before.
  const Long askLine = lng(G::colAskPurchaseDetailID);
  if (askLine > 0)
    c.Execute("UPDATE AskPurchaseDetail SET dblOrderQuantity = dblOrderQuantity + (?1 - ?2) WHERE "
              "lngAskPurchaseDetailID = ?3",
              {written.quantity, before.quantity, askLine});
  const Long planLine = lng(G::colPurchasePlanDetailID);
  if (planLine > 0) {
    c.Execute("UPDATE PurchasePlanDetail SET dblExecQuantity = ?1 WHERE lngPurchasePlanDetailID = ?2",
              {written.quantity, planLine});
    ctx.newPlanLines.push_back(planLine);
  }

  // The sale-order line the purchase line takes, against the one it took when loaded.
  const Long loadedMark = lng(G::colLoadedSourceMark);
  const Long mark = lng(G::colSourceMark);
  if (loadedMark != mark) {
    if (loadedMark != 0) ctx.reopenSaleLines += "," + std::to_string(loadedMark);
    if (mark >= 1) ctx.closeSaleLines += "," + std::to_string(mark);
  }
  written.sourceMark = mark != 0 ? std::to_string(mark) : std::string();
}

void FrmPurchaseOrder::BeforeRemovingLinesKind(BillWriteContext& ctx) {
  clsOrder& order = *Controller();
  // The request lines get the removed lines' quantities back while those lines are still stored.
  for (Long askLine : ctx.removedAskLines) order.DelAskPurchaseDetail(false, askLine);
  // The sale-order lines that removed purchase lines took are open again.
  db::Params params;
  const std::string places = Places(ctx.removed.size(), params, ctx.removed);
  ExecuteOrRefuse("UPDATE SaleOrderDetail SET blnisclose2 = 0 WHERE lngSaleOrderDetailID IN (SELECT lngOrderDetailID "
                  "FROM PurchaseOrderDetail WHERE lngPurchaseOrderDetailID IN (" + places + "))",
                  params);
}

void FrmPurchaseOrder::AfterLinesKind(BillWriteContext& ctx) {
  clsOrder& order = *Controller();
  const Long hwnd = hWnd();
  if (!ctx.isNew) {
    const std::vector<Long> reopen = IDsOf(ctx.reopenSaleLines);
    if (!reopen.empty()) {
      db::Params params;
      ExecuteOrRefuse("UPDATE SaleOrderDetail SET blnisclose2 = 0 WHERE lngSaleOrderDetailID IN (" +
                          Places(reopen.size(), params, reopen) + ")",
                      params);
    }
  }
  const std::vector<Long> close = IDsOf(ctx.closeSaleLines);
  if (!close.empty()) {
    db::Params params;
    ExecuteOrRefuse("UPDATE SaleOrderDetail SET blnisclose2 = DECODE(blnisclose2, 0, 8, blnisclose2 + 8) WHERE "
                    "lngSaleOrderDetailID IN (" + Places(close.size(), params, close) + ")",
                    params);
  }
  if (!ctx.isNew) {
    if (!ReCountQuantity(mstrPurchasePlanDetailID, 151, "")) throw SaveRefused{"单据保存失败！ ", "保存单据"};
    if (chkPrint(1).Value() == 1) order.DelAskPurchaseDetail(true, 0);
    if (ModulePublic::CheckSavedBillRows(ctx.billTypeID, ctx.billID, 0, "") != 0)
      throw SaveRefused{"单据未通过保存检查，不能存盘！"};
  }

  // The material plans take the lines' changes; a plan that cannot take them refuses the save.
  std::string message;
  Long id = ctx.billID;
  order.ModifyPlanAllPutQty(id, message, ctx.before);
  const std::string said = hostsvc::Trim(message);
  if (!said.empty() && said != "无动作") throw SaveRefused{message + "，不能存盘！"};
  order.blnOnlyOnce = true;

  const SaveRefused refused{"单据未通过保存检查，不能存盘！"};
  bool passed = false;
  hostsvc::Business().CheckSavedBillCommon(hwnd, Policy().receiptType, ctx.billID, -1, passed);
  if (!passed) throw refused;
  if (!ModulePublic::CheckSavedPurchaseBill(hwnd, Policy().receiptType, ctx.billID, -1)) throw refused;
  for (const char* rule : {"证照有效期", "首营审批"}) {
    passed = false;
    hostsvc::Business().CheckSavedBillRule(hwnd, Policy().receiptType, ctx.billID, -1, rule, passed);
    if (!passed) throw refused;
  }
}

void FrmPurchaseOrder::AfterCommitKind(const BillWriteContext& ctx) {
  if (ctx.isNew)
    chkPrint(1).Enabled(!(chkPrint(1).Value() == 1 || ModulePublic::StrToDbl(lblMemo(7).Caption()) == 2));
  // Plan lines linked by this save are recounted by the next save too, should it unlink them.
  const std::vector<Long> known = IDsOf(mstrPurchasePlanDetailID);
  const std::set<Long> have(known.begin(), known.end());
  for (Long line : ctx.newPlanLines)
    if (!have.count(line)) mstrPurchasePlanDetailID += "," + std::to_string(line);
}

bool FrmPurchaseOrder::ReCountQuantity(const std::string& planLines, Long ReceiptTypeID, const std::string& strField) {
  (void)strField;
  if (hostsvc::Trim(planLines).empty()) return true;
  const std::vector<Long> ids = IDsOf(planLines);
  if (ReceiptTypeID != 151) return true;
  for (Long id : ids) {
    if (!hostsvc::Base().ExecuteSQL(
            "UPDATE PurchasePlanDetail SET dblExecQuantity = (SELECT NVL(SUM(d.dblQuantity), 0) FROM "
            "PurchaseOrderDetail d JOIN PurchaseOrder h ON h.lngPurchaseOrderID = d.lngPurchaseOrderID WHERE "
            "d.lngPurchasePlanDetailID = ?1 AND h.blnIsVoid = 0) WHERE lngPurchasePlanDetailID = ?1",
            {id}))
      return false;
  }
  if (ids.empty()) return true;
  db::Params params;
  const std::string places = Places(ids.size(), params, ids);
  return hostsvc::Base().ExecuteSQL("UPDATE PurchasePlanDetail SET blnIsClose = CASE WHEN dblQuantity - dblExecQuantity "
                                    "> 0 THEN 0 ELSE 1 END WHERE lngPurchasePlanDetailID IN (" + places + ")",
                                    params);
}

double FrmPurchaseOrder::DblGetPrice(Long m_lngCustomerID, Long m_lngItemID, Long m_lngCurrencyID) {
  db::Connection& c = hostsvc::Connection();
  auto rs = c.OpenResultset(
      "SELECT dblTaxPrice FROM ItemSupplyPrice WHERE lngCustomerID = ?1 AND lngItemID = ?2 AND lngCurrencyID = ?3",
      db::CursorType::Static, db::LockType::ReadOnly, {m_lngCustomerID, m_lngItemID, m_lngCurrencyID});
  if (!rs->IsEOF()) return (*rs)[0].toDouble();
  return c.Scalar("SELECT dblRecenetPurchasePrice FROM Item WHERE lngItemID = ?1", {m_lngItemID}).toDouble();
}

double FrmPurchaseOrder::DblGetDiscRate(Long m_lngCustomerID, Long m_lngItemID, Long m_lngCurrencyID) {
  db::Connection& c = hostsvc::Connection();
  auto rs = c.OpenResultset(
      "SELECT dblDiscRate FROM ItemSupplyPrice WHERE lngCustomerID = ?1 AND lngItemID = ?2 AND lngCurrencyID = ?3",
      db::CursorType::Static, db::LockType::ReadOnly, {m_lngCustomerID, m_lngItemID, m_lngCurrencyID});
  if (!rs->IsEOF()) return (*rs)[0].toDouble();
  return c.Scalar("SELECT dblDiscountRate FROM Customer WHERE lngCustomerID = ?1", {m_lngCustomerID}).toDouble();
}

}  // namespace brennick
