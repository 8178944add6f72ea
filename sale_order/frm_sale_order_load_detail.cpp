// Loading the lines of a stored sale order: one query for every line with the names of what it refers
// to, one grid row per line, then the stored base-unit quantities and prices shown per the line's unit.
#include <memory>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "sale_order/frm_sale_order.h"
#include "window/bill_load_common.h"

namespace brennick {

namespace {

using host::Long;
namespace G = BillGrid;
using billload::PriceFormatOfAccount;
using billload::WriteDiscountedPrices;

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

// Executed quantities, derived prices and amounts, and the partner's own item code and name.
constexpr int kReadOnlyAfterLoad[] = {G::colDoneQuantity,
                                      G::colDoneQuantityAux,
                                      G::colDiscPrice,
                                      G::colDiscPriceTax,
                                      G::colUndiscountedCurrAmount,
                                      G::colUndiscountedCurrAmountTax,
                                      G::colUndiscountedAmount,
                                      G::colUndiscountedAmountTax,
                                      G::colPartnerItemName,
                                      G::colPartnerItemCode};


}  // namespace

void FrmSaleOrder::LoadDetailRows(Long lngSaleOrderID) {
  clsOrder& order = *Controller();
  db::Connection& connection = hostsvc::Connection();
  auto rs = connection.OpenResultset(DetailQuery(), db::CursorType::Static, db::LockType::ReadOnly, {lngSaleOrderID});

  GrdCol.Rows(GrdCol.FixedRows());
  billload::ctrID2Name(*this);

  if (rs) {
    order.setGrdAlign();
    if (!(rs->BOF() && rs->IsEOF())) {
      rs->MoveLast();
      rs->MoveFirst();
      billload::RequireEveryLine(connection, "SaleOrderDetail", "lngSaleOrderID", lngSaleOrderID, rs->RowCount());
      FillGridRows(*rs, kPlacements);
    }
    rs->Close();
  }

  order.setAllItemproperty();
  order.strDiscountRate = "100.00";
  ConvertDetailRows();
  for (int column : kReadOnlyAfterLoad) order.ColIsGray(column, true);
}

void FrmSaleOrder::ConvertDetailRows() {
  clsOrder& order = *Controller();
  const std::string priceFormat = PriceFormatOfAccount();
  for (long row = 1; row < GrdCol.Rows(); ++row) {
    const auto text = [&](int col) -> const std::string& { return GrdCol.TextMatrix(row, col); };
    const auto plain = [&](int col) { return order.strGrdCell(row, col, false); };

    double factor = ModulePublic::StrToDbl(plain(G::colUnitFactor));
    if (factor != 0) {
      const auto unitDigits = static_cast<host::Byte>(ModulePublic::StrToLng(text(G::colUnitDigits)));
      for (int col : {G::colQuantity, G::colDoneQuantity}) {
        const std::string base = txt::NumberText(ModulePublic::StrToDbl(text(col)));
        GrdCol.TextMatrix(row, col, ModulePublic::ConvertQuantity(base, factor, unitDigits, 0));
      }
      double auxFactor = ModulePublic::StrToDbl(text(G::colAuxFactor));
      const auto auxDigits = static_cast<host::Byte>(ModulePublic::StrToLng(text(G::colAuxDigits)));
      for (int col : {G::colAuxQuantity, G::colDoneQuantityAux}) {
        const std::string base = txt::NumberText(ModulePublic::StrToDbl(text(col)));
        GrdCol.TextMatrix(row, col, ModulePublic::ConvertQuantity(base, auxFactor, auxDigits, 0));
      }
      for (int col : {G::colPrice, G::colPriceTax})
        GrdCol.TextMatrix(row, col, txt::NumberText(ModulePublic::StrToDbl(text(col)) * factor));
      WriteDiscountedPrices(GrdCol, row, ModulePublic::StrToDbl(text(G::colDiscountRate)) / 100, priceFormat);
    }

    const double group = ModulePublic::StrToDbl(text(G::colGroupFactor));
    GrdCol.TextMatrix(row, G::colGroupFactor, txt::Format(group, group < 1 ? "0.000000" : "####################.000000"));

    for (int col : {G::colQuantity, G::colGroupFactor, G::colAuxQuantity, G::colPrice, G::colPriceTax, G::colUnitFactor})
      order.WriteGrd(std::string(text(col)), row, col, false);
    for (int col : {G::colCurrAmount, G::colAmount, G::colCurrAmountTax, G::colAmountTax, G::colDoneQuantity,
                    G::colDoneQuantityAux, G::colCurrTax, G::colTax, G::colDiscPriceTax, G::colUndiscountedCurrAmount,
                    G::colUndiscountedAmount, G::colUndiscountedAmountTax})
      order.WriteGrd(plain(col), row, col, false);
    order.WriteGrd(std::string(text(G::colLngReserve1)), row, G::colLngReserve1, false);
    // The platform's number text already writes "0.5" (not ".5") for values between -1 and 1.
    order.WriteGrd(txt::NumberText(ModulePublic::StrToDbl(text(G::colDblReserve1))), row, G::colDblReserve1, false);

    if (ModulePublic::StrToLng(text(G::colTaxID)) == 0) {
      order.WriteGrd(plain(G::colPrice), row, G::colPriceTax, false);
      order.WriteGrd(plain(G::colCurrAmount), row, G::colCurrAmountTax, false);
      order.WriteGrd(plain(G::colAmount), row, G::colAmountTax, false);
      order.WriteGrd("", row, G::colCurrTax, false);
      order.WriteGrd("", row, G::colTax, false);
    }
  }
}

}  // namespace brennick
