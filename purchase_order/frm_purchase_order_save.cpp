// The purchase window's own steps of saving a bill, inside the save's transaction: the supplier's
// address and the source module of the head, each line's material plan and the sale-order line it
// takes for good, then every document the lines drew on or draw on counted again from the stored lines
// (request lines, purchase-plan lines, material plans, sale-order lines), the material plans' refusal
// and the host's checks. Also the supplier price lookups.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "purchase_order/frm_purchase_order.h"
#include "window/bill_writer.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {

// The IDs of a ",ID,ID" list, each once.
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

// A write-back that fails for no reason of its own: task-modal, question-mark icon.
constexpr Long kUnexpectedError = 8224;

}  // namespace

void FrmPurchaseOrder::BeforeWritingKind(BillWriteContext& ctx) {
  // What the stored lines draw on before they are rewritten: a document a line gives up is counted
  // again as well as the ones it takes.
  if (!ctx.isNew) ctx.linksBefore = Controller()->ReadPurchaseLinks(Controller()->lngNowID);
}

void FrmPurchaseOrder::SaveBillHeadKind(db::Resultset& rs, BillWriteContext& ctx) {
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

void FrmPurchaseOrder::SaveDetailRowKind(db::Resultset& rs, long row, BillWriteContext& ctx,
                                         const BillWriteContextBefore& before) {
  clsOrder& order = *Controller();
  auto lng = [&](int c) { return ModulePublic::StrToLng(order.strGrdCell(row, c, true)); };
  BillWriteContext::Written& written = ctx.written.back();

  // The material plan stays the line's only while its item does.
  const Long plan = written.itemID != before.itemID ? 0 : lng(G::colPlanID);
  rs.Set("lngPlanID", plan);
  written.planID = plan;

  const Long planLine = lng(G::colPurchasePlanDetailID);
  if (planLine > 0) ctx.newPlanLines.push_back(planLine);

  // The sale-order line the purchase line takes for good.
  const Long mark = lng(G::colSourceMark);
  if (mark >= 1) ctx.saleLinesMarked.insert(mark);
  written.sourceMark = mark != 0 ? std::to_string(mark) : std::string();
}

void FrmPurchaseOrder::AfterLinesKind(BillWriteContext& ctx) {
  clsOrder& order = *Controller();
  const Long hwnd = hWnd();
  const bool voided = ShowsVoid();
  // The documents the lines drew on before and draw on now count again what the stored lines hold; a
  // void order holds nothing of them.
  auto counted = [&](auto&& writeBack) {
    try {
      writeBack();
    } catch (const db::Error& e) {
      if (e.kind() == db::ErrorKind::Busy) throw;
      throw SaveRefused{"出现未知错误！" + e.message(), "错误信息", kUnexpectedError};
    }
  };
  counted([&] {
    clsOrder::PurchaseLinks links = ctx.linksBefore;
    links.Add(order.ReadPurchaseLinks(ctx.billID));
    const std::set<Long> none;
    order.RecountPurchaseLinks(links, ctx.billID, ctx.isNew || ctx.storedVoid ? none : mLoadedSaleMarks,
                               voided ? none : ctx.saleLinesMarked);
  });
  if (!ctx.isNew && ModulePublic::CheckSavedBillRows(ctx.billTypeID, ctx.billID, 0, "") != 0)
    throw SaveRefused{"单据未通过保存检查，不能存盘！"};

  // A material plan that cannot take what the lines grew by refuses the save.
  std::string message;
  counted([&] {
    Long id = ctx.billID;
    order.ModifyPlanAllPutQty(id, message, ctx.before);
  });
  if (const std::string refusal = hostsvc::Trim(message); !refusal.empty() && refusal != clsOrder::kNoAction)
    throw SaveRefused{message + "，不能存盘！"};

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
  // The sale-order lines the stored order now takes for good.
  mLoadedSaleMarks = ShowsVoid() ? std::set<Long>() : ctx.saleLinesMarked;
  if (ctx.isNew)
    chkPrint(1).Enabled(!(ShowsVoid() || ModulePublic::StrToDbl(lblMemo(7).Caption()) == 2));
  // Plan lines linked by this save are recounted by the next save too, should it unlink them.
  const std::vector<Long> known = IDsOf(mstrPurchasePlanDetailID);
  const std::set<Long> have(known.begin(), known.end());
  for (Long line : ctx.newPlanLines)
    if (!have.count(line)) mstrPurchasePlanDetailID += "," + std::to_string(line);
}

bool FrmPurchaseOrder::ReCountQuantity(const std::string& planLines, Long ReceiptTypeID, const std::string& strField) {
  (void)strField;
  if (hostsvc::Trim(planLines).empty() || ReceiptTypeID != 151) return true;
  const std::vector<Long> ids = IDsOf(planLines);
  try {
    Controller()->RecountPlanLines(std::set<Long>(ids.begin(), ids.end()));
    return true;
  } catch (const db::Error&) {
    return false;
  }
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
