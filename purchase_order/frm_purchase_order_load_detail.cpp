// Loading the lines of a stored purchase order: its line query (with the source sale order of each
// line) and columns for the shared line load, the numbers of the request, inquiry and plan each line
// came from, the supplier's discount rate for new lines, and the cells a loaded purchase line writes
// once its numbers are in the line's unit.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "purchase_order/frm_purchase_order.h"
#include "window/bill_load_common.h"

namespace brennick {

namespace {

using host::Long;
namespace G = BillGrid;
using billload::TextOf;
using billload::TextOrZero;

// The lines with the names of what they refer to, the source sale order of each as its date and
// number (empty without one), and the IDs of the request, inquiry and plan lines they came from.
const std::string& DetailQuery() {
  static const std::string query =
      "SELECT PurchaseOrderDetail.lngPurchaseOrderDetailID, " +
      billload::LineSelectList("PurchaseOrderDetail", "dblReceiveQuantity", "dblReceiveQuantityAux") +
      ", NVL(PurchaseOrderDetail.strCustomerSaleOrderNum, '') AS strCustomerSaleOrderNum1, "
      "NVL(PurchaseOrderDetail.strCustomerItemCode, '') AS strCustomerItemCode1, "
      "NVL(PurchaseOrderDetail.strCutomerItemName, '') AS strCutomerItemName1, "
      "SaleOrderDetail.lngSaleOrderDetailID AS lngOrderDetailID, SaleOrderDetail.blnisclose2, "
      "CASE WHEN SaleOrder.lngSaleOrderID IS NULL THEN '' ELSE SaleOrder.strDate || ' ' || "
      "LTRIM(SaleOrder.strReceiptNo || LPAD(SaleOrder.lngReceiptNo, 4, '0')) END AS strDetailNum, "
      "PurchaseOrderDetail.lngOrderDetailID AS lngDetailID, PurchaseOrderDetail.lngPlanID, "
      "PurchaseOrderDetail.lngPurchasePlanDetailID AS \"采购计划明细ID\", "
      "PurchaseOrderDetail.lngAskPurchaseDetailID AS \"请购采购明细ID\", "
      "PurchaseOrderDetail.lngAskPriceDetailID AS \"询价采购明细ID\"" +
      billload::LineFrom("PurchaseOrderDetail") +
      "LEFT JOIN SaleOrderDetail ON SaleOrderDetail.lngSaleOrderDetailID = PurchaseOrderDetail.lngOrderDetailID "
      "LEFT JOIN SaleOrder ON SaleOrder.lngSaleOrderID = SaleOrderDetail.lngSaleOrderID "
      "WHERE PurchaseOrderDetail.lngPurchaseOrderID = ?1 "
      "ORDER BY PurchaseOrderDetail.lngRowID, PurchaseOrderDetail.lngPurchaseOrderDetailID";
  return query;
}

// A document's number: year, two-digit period, "-", the prefix and a blank when there is a prefix,
// and the serial in four digits.
std::string DocumentNumber(const char* h) {
  const std::string H = h;
  return H + ".intYear || TRIM(TO_CHAR(" + H + ".bytPeriod, '00')) || '-' || TRIM(" + H + ".strReceiptNO) || " +
         "DECODE(TRIM(" + H + ".strReceiptNO), '', '', NULL, '', ' ') || LPAD(" + H + ".lngReceiptNO, 4, '0')";
}

const std::string& AskPurchaseQuery() {
  static const std::string q = "SELECT " + DocumentNumber("H") +
                               " AS strNo FROM AskPurchaseDetail D, AskPurchase H "
                               "WHERE H.lngAskPurchaseID = D.lngAskPurchaseID AND D.lngAskPurchaseDetailID = ?1";
  return q;
}

const std::string& AskPriceQuery() {
  static const std::string q =
      "SELECT " + DocumentNumber("H") +
      " AS \"询价单号\", D.strPlanNo AS \"计划号\", D.strPurchasePlanNo AS \"采购计划单据号\", "
      "D.strAskPurchaseNo AS \"请购单号\", D.strSaleOrderNo AS \"销售订单号\", "
      "D.lngSaleOrderDetailID, D.lngAskPurchaseDetailID, D.lngPurchasePlanDetailID "
      "FROM AskPriceDetail D, AskPrice H WHERE H.lngAskPriceID = D.lngAskPriceID AND D.lngAskPriceDetailID = ?1";
  return q;
}

const std::string& PurchasePlanQuery() {
  static const std::string q =
      "SELECT " + DocumentNumber("H") +
      " AS \"采购计划单据号\", H.strPlanNo AS \"计划号\", "
      "SH.intYear || TRIM(TO_CHAR(SH.bytPeriod, '00')) || '-' || TRIM(SH.strReceiptNO) || ' ' || "
      "LPAD(SH.lngReceiptNO, 4, '0') AS \"销售订单号\" "
      "FROM PurchasePlanDetail D INNER JOIN PurchasePlan H ON H.lngPurchasePlanID = D.lngPurchasePlanID "
      "LEFT JOIN SaleOrderDetail SD ON D.lngSaleOrderDetailID = SD.lngSaleOrderDetailID "
      "LEFT JOIN SaleOrder SH ON SD.lngSaleOrderID = SH.lngSaleOrderID "
      "WHERE D.lngPurchasePlanDetailID = ?1";
  return q;
}

// What only a purchase line carries; the rest is written as on every bill.
constexpr billload::LinePlacement kPlacements[] = {
    {G::colDetailID, "lngPurchaseOrderDetailID", false},
    {G::colSourceBillNo, "strDetailNum", false},
    {G::colPartnerOrderNo, "strCustomerSaleOrderNum1", false},
    {G::colPartnerItemCode, "strCustomerItemCode1", false},
    {G::colPartnerItemName, "strCutomerItemName1", false},
    {G::colPosition, "strPositionName", false},
    {G::colSourceDetailID, "lngDetailID", false},
    {G::colPositionID, "lngPositionID", false},
    {G::colStoredQuantityAux, "dblQuantityAux", true},
    {G::colPlanID, "lngPlanID", true},
    {G::colAskPurchaseDetailID, "请购采购明细ID", true},
    {G::colQuoteDetailID, "询价采购明细ID", true},
    {G::colPurchasePlanDetailID, "采购计划明细ID", true},
};

// The source documents' numbers.
constexpr int kReadOnlyAfterLoad[] = {G::colPlanNo, G::colPurchasePlanNo, G::colAskPurchaseNo, G::colAskPriceNo};

}  // namespace

bool FrmPurchaseOrder::GetOtherBillInfo(const std::string& nstrSql, std::optional<Long> lngID, Long lngN,
                                        std::vector<std::string>& varArr) {
  std::unique_ptr<db::Resultset> rs;
  try {
    // The statement comes from the host by name: it may read what it likes, never write.
    rs = hostsvc::Connection().OpenQuery(nstrSql, db::CursorType::Static, lngID ? db::Params{*lngID} : db::Params{});
  } catch (...) {
    return false;
  }
  if (!rs || rs->IsEOF()) return false;
  if (lngN > 0 && varArr.size() < static_cast<size_t>(lngN)) varArr.resize(static_cast<size_t>(lngN));
  const int columns = std::min<int>(static_cast<int>(lngN), rs->ColumnCount());
  for (int i = 0; i < columns; ++i) varArr[static_cast<size_t>(i)] = TextOf((*rs)[i]);
  rs->Close();
  return true;
}

void FrmPurchaseOrder::LoadDetailRows(Long lngPurchaseOrderID) {
  LoadDetailLines({DetailQuery(), kPlacements, kReadOnlyAfterLoad}, lngPurchaseOrderID);
}

std::string FrmPurchaseOrder::NewLineDiscountRate() {
  // New lines start at the supplier's own discount rate.
  const Long supplier = ModulePublic::StrToLng(lblHead(0).Tag());
  const db::Value rate = supplier == 0 ? db::Value()
                                       : hostsvc::Connection().Scalar(
                                             "SELECT dblDiscountRate FROM Customer WHERE lngCustomerID = ?1", {supplier});
  return rate.isNull() ? std::string("100.00") : txt::Format(rate.toDouble(), "0.00");
}

void FrmPurchaseOrder::WriteLoadedLineKind(db::Resultset& rs, long lngRow) {
  // A source sale line that purchase orders have taken is remembered, so the save can tell whether
  // this bill still takes it.
  const db::Value& taken = rs["blnisclose2"];
  const std::string mark = taken.isNull() || taken.toDouble() == 0 ? std::string("0") : TextOrZero(rs["lngOrderDetailID"]);
  GrdCol.TextMatrix(lngRow, G::colLoadedSourceMark, mark);
  GrdCol.TextMatrix(lngRow, G::colSourceMark, mark);
  if (const Long line = ModulePublic::StrToLng(mark); line > 0) mLoadedSaleMarks.insert(line);
  LookUpDocumentNumbers(lngRow);
}

void FrmPurchaseOrder::LookUpDocumentNumbers(Long lngRow) {
  std::vector<std::string> found(8);
  const Long askPurchase = ModulePublic::StrToLng(GrdCol.TextMatrix(lngRow, G::colAskPurchaseDetailID));
  GrdCol.TextMatrix(lngRow, G::colAskPurchaseNo,
                    askPurchase > 0 && GetOtherBillInfo(AskPurchaseQuery(), askPurchase, 1, found) ? found[0] : " ");

  const Long askPrice = ModulePublic::StrToLng(GrdCol.TextMatrix(lngRow, G::colQuoteDetailID));
  if (askPrice > 0) {
    if (GetOtherBillInfo(AskPriceQuery(), askPrice, 8, found)) {
      GrdCol.TextMatrix(lngRow, G::colAskPriceNo, found[0]);
      GrdCol.TextMatrix(lngRow, G::colPlanNo, found[1]);
      GrdCol.TextMatrix(lngRow, G::colPurchasePlanNo, found[2]);
      GrdCol.TextMatrix(lngRow, G::colAskPurchaseNo, found[3]);
    } else {
      for (int col : {G::colPlanNo, G::colPurchasePlanNo, G::colAskPurchaseNo, G::colAskPriceNo})
        GrdCol.TextMatrix(lngRow, col, " ");
    }
  }

  const Long plan = ModulePublic::StrToLng(GrdCol.TextMatrix(lngRow, G::colPurchasePlanDetailID));
  if (plan > 0) {
    const bool planFound = GetOtherBillInfo(PurchasePlanQuery(), plan, 3, found);
    GrdCol.TextMatrix(lngRow, G::colPurchasePlanNo, planFound ? found[0] : std::string());
    GrdCol.TextMatrix(lngRow, G::colPlanNo, planFound ? found[1] : std::string());
    mstrPurchasePlanDetailID += "," + std::to_string(plan);
  }
}

void FrmPurchaseOrder::ShowAuxQuantityKind(long row, double auxFactor, host::Byte auxDigits) {
  (void)auxFactor;
  const auto text = [&](int col) -> const std::string& { return GrdCol.TextMatrix(row, col); };
  // The auxiliary quantity follows the shown quantity through the group factor, as the line's own
  // calculation makes it; the stored one stays in its own column for the save. A line without an
  // auxiliary unit has none: showing one would have the next save store a quantity in no unit.
  const double group = ModulePublic::StrToDbl(text(G::colGroupFactor));
  if (ModulePublic::StrToLng(text(G::colAuxUnitID)) > 0 && group != 0) {
    const double auxQuantity = ModulePublic::StrToDbl(text(G::colQuantity)) * group;
    GrdCol.TextMatrix(row, G::colAuxQuantity, txt::Format(auxQuantity, ModulePublic::DecimalFormat(auxDigits)));
  } else {
    GrdCol.TextMatrix(row, G::colAuxQuantity, "");
  }
}

void FrmPurchaseOrder::WriteConvertedRowKind(long row) {
  clsOrder& order = *Controller();
  const auto text = [&](int col) -> const std::string& { return GrdCol.TextMatrix(row, col); };
  const auto plain = [&](int col) { return order.strGrdCell(row, col, false); };

  for (int col : {G::colQuantity, G::colGroupFactor, G::colAuxQuantity, G::colPrice, G::colPriceTax,
                  G::colCurrAmount, G::colAmount, G::colCurrAmountTax, G::colAmountTax, G::colDoneQuantity,
                  G::colDoneQuantityAux, G::colCurrTax, G::colTax, G::colUnitFactor})
    order.WriteGrd(std::string(text(col)), row, col, false);
  order.WriteGrd(txt::NumberText(ModulePublic::StrToDbl(text(G::colDblReserve1))), row, G::colDblReserve1, false);
  for (int col : {G::colDiscPriceTax, G::colUndiscountedCurrAmount, G::colCurrAmountTax, G::colUndiscountedAmount,
                  G::colUndiscountedAmountTax})
    order.WriteGrd(plain(col), row, col, false);
  order.WriteGrd(std::string(text(G::colLngReserve1)), row, G::colLngReserve1, false);
}

}  // namespace brennick
