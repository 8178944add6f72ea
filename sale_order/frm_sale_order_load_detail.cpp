// Loading the lines of a stored sale order: its line query and columns for the shared line load, and
// the cells a loaded sale line writes once its numbers are in the line's unit.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "sale_order/frm_sale_order.h"
#include "window/bill_load_common.h"

namespace brennick {

namespace {

using host::Long;
namespace G = BillGrid;

// The lines with the names of what they refer to (and their BOM). Names that are joined from a
// missing row read as one blank, as the loaded sheet has always shown them.
const std::string& DetailQuery() {
  static const std::string query =
      "SELECT SaleOrderDetail.lngSaleOrderDetailID, " +
      billload::LineSelectList("SaleOrderDetail", "dblSendQuantity", "dblSendQuantityAux") +
      ", MMBOM.LngBOMID AS LngBOMID, "
      "NVL(MMBOM.StrBOMCode, '') || ' ' || NVL(MMBOM.strBOMVersion, '') AS \"BOM编号\", "
      "NVL(SaleOrderDetail.strBomType, '') AS strBomType1, "
      "NVL(SaleOrderDetail.strCustomerPurchaseOrderNum, '') AS strCustomerPurchaseOrderNum1, "
      "NVL(SaleOrderDetail.strCutomerItemCode, '') AS strCutomerItemCode1, "
      "NVL(SaleOrderDetail.strCutomerItemName, '') AS strCutomerItemName1, "
      "SaleOrderDetail.lngQuotationDetailID" +
      billload::LineFrom("SaleOrderDetail") +
      "LEFT JOIN MMBOM ON SaleOrderDetail.LngBomID = MMBOM.lngBOMID "
      "WHERE SaleOrderDetail.lngSaleOrderID = ?1 "
      "ORDER BY SaleOrderDetail.lngRowID, SaleOrderDetail.lngSaleOrderDetailID";
  return query;
}

// What only a sale line carries; the rest is written as on every bill.
constexpr billload::LinePlacement kPlacements[] = {
    {G::colDetailID, "lngSaleOrderDetailID", false},
    {G::colBomType, "strBomType1", false},
    {G::colBom, "BOM编号", false},
    {G::colPartnerOrderNo, "strCustomerPurchaseOrderNum1", false},
    {G::colPartnerItemCode, "strCutomerItemCode1", false},
    {G::colPartnerItemName, "strCutomerItemName1", false},
    {G::colPosition, "strPositionName", false},
    {G::colBomID, "LngBOMID", true},
    {G::colPositionID, "lngPositionID", true},
    {G::colQuoteDetailID, "lngQuotationDetailID", false},
};


}  // namespace

void FrmSaleOrder::LoadDetailRows(Long lngSaleOrderID) {
  LoadDetailLines({DetailQuery(), kPlacements, {}}, lngSaleOrderID);
}

void FrmSaleOrder::WriteConvertedRowKind(long row) {
  clsOrder& order = *Controller();
  const auto text = [&](int col) -> const std::string& { return GrdCol.TextMatrix(row, col); };
  const auto plain = [&](int col) { return order.strGrdCell(row, col, false); };

  for (int col : {G::colQuantity, G::colGroupFactor, G::colAuxQuantity, G::colPrice, G::colPriceTax, G::colUnitFactor})
    order.WriteGrd(std::string(text(col)), row, col, false);
  for (int col : {G::colCurrAmount, G::colAmount, G::colCurrAmountTax, G::colAmountTax, G::colDoneQuantity,
                  G::colDoneQuantityAux, G::colCurrTax, G::colTax, G::colDiscPriceTax, G::colUndiscountedCurrAmount,
                  G::colUndiscountedAmount, G::colUndiscountedAmountTax})
    order.WriteGrd(plain(col), row, col, false);
  order.WriteGrd(std::string(text(G::colLngReserve1)), row, G::colLngReserve1, false);
  // The platform's number text already writes "0.5" (not ".5") for values between -1 and 1.
  order.WriteGrd(txt::NumberText(ModulePublic::StrToDbl(text(G::colDblReserve1))), row, G::colDblReserve1, false);
}

}  // namespace brennick
