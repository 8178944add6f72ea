// Loading the lines of a stored sale order: one query for every line with the names of what it refers
// to, one grid row per line, then the stored base-unit quantities and prices shown per the line's unit.
#include <memory>
#include <stdexcept>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "sale_order/frm_sale_order.h"

namespace brennick {

namespace {

using host::Long;
namespace G = BillGrid;

// The lines with the names of their items, units, tax, job, custom items, BOM and position. Names that
// are joined from a missing row read as one blank, as the loaded sheet has always shown them.
constexpr const char* kDetailQuery =
    "SELECT SaleOrderDetail.lngSaleOrderDetailID, "
    "Item.strItemCode || ' ' || Item.strItemName || ' ' || Item.strItemStyle AS \"物资劳务\", "
    "NVL(ItemUnit.strUnitName, ' ') AS \"主计量单位\", NVL(ItemUnitAux.strUnitName, ' ') AS \"辅助计量单位\", "
    "SaleOrderDetail.dblQuantityAux, "
    "NVL(SaleOrderDetail.dblFactor, NVL(Item.dblGroupFactor, 1)) AS \"组换算因子\", "
    "SaleOrderDetail.dblQuantity, SaleOrderDetail.dblPrice, SaleOrderDetail.dblPriceTax, "
    "TO_CHAR(SaleOrderDetail.dblDiscountRate, '990.000000') AS \"扣率\", "
    "SaleOrderDetail.dblCurrAmount AS \"原币金额\", SaleOrderDetail.dblAmount AS \"本币金额\", "
    "SaleOrderDetail.dblCurrAmount + SaleOrderDetail.dblCurrTaxAmount AS \"原币含税金额\", "
    "SaleOrderDetail.dblAmount + SaleOrderDetail.dblTaxAmount AS \"本币含税金额\", "
    "SaleOrderDetail.dblSendQuantity AS \"主入库数量\", SaleOrderDetail.dblSendQuantityAux AS \"辅入库数量\", "
    "DECODE(SaleOrderDetail.blnIsClose, 0, ' ', '√') AS \"关闭\", NVL(Tax.strTaxName, ' ') AS \"税率\", "
    "SaleOrderDetail.dblCurrTaxAmount AS \"原币税额\", SaleOrderDetail.dblTaxAmount AS \"本币税额\", "
    "SaleOrderDetail.strPromiseDate, "
    "NVL(Job.strJobCode || ' ' || Job.strJobName, ' ') AS \"工程\", "
    "NVL(Custom0.strCustomCode || ' ' || Custom0.strCustomName, ' ') AS \"自定义0\", "
    "NVL(Custom1.strCustomCode || ' ' || Custom1.strCustomName, ' ') AS \"自定义1\", "
    "NVL(Custom2.strCustomCode || ' ' || Custom2.strCustomName, ' ') AS \"自定义2\", "
    "NVL(Custom3.strCustomCode || ' ' || Custom3.strCustomName, ' ') AS \"自定义3\", "
    "NVL(Custom4.strCustomCode || ' ' || Custom4.strCustomName, ' ') AS \"自定义4\", "
    "NVL(Custom5.strCustomCode || ' ' || Custom5.strCustomName, ' ') AS \"自定义5\", "
    "SaleOrderDetail.lngItemID, SaleOrderDetail.lngUnitID, SaleOrderDetail.lngTaxID, SaleOrderDetail.lngJobID, "
    "SaleOrderDetail.lngCustomID0, SaleOrderDetail.lngCustomID1, SaleOrderDetail.lngCustomID2, "
    "SaleOrderDetail.lngCustomID3, SaleOrderDetail.lngCustomID4, SaleOrderDetail.lngCustomID5, "
    "NVL(ItemUnit.dblFactor, 1) AS \"主折算因子\", SaleOrderDetail.lngRowID, "
    "NVL(SaleOrderDetail.strReserve1, ' ') AS strReserve1, NVL(SaleOrderDetail.strReserve2, ' ') AS strReserve2, "
    "SaleOrderDetail.dblReserve1, SaleOrderDetail.lngReserve1, "
    "NVL(SaleOrderDetail.dateReserve, ' ') AS dateReserve, SaleOrderDetail.lngUnitIDAux, "
    "NVL(ItemUnitAux.dblFactor, 1) AS \"辅助折算因子\", NVL(ItemUnit.bytDigit, 0) AS bytDigit, "
    "NVL(ItemUnitAux.bytDigit, 0) AS bytDigit1, "
    "MMBOM.LngBOMID AS LngBOMID, "
    "NVL(MMBOM.StrBOMCode, '') || ' ' || NVL(MMBOM.strBOMVersion, '') AS \"BOM编号\", "
    "Position.lngPositionID AS lngPositionID, "
    "NVL(Position.strPositionCode, '') || ' ' || NVL(Position.strPositionName, '') AS strPositionName, "
    "NVL(SaleOrderDetail.strBomType, '') AS strBomType1, "
    "NVL(SaleOrderDetail.strCustomerPurchaseOrderNum, '') AS strCustomerPurchaseOrderNum1, "
    "NVL(SaleOrderDetail.strCutomerItemCode, '') AS strCutomerItemCode1, "
    "NVL(SaleOrderDetail.strCutomerItemName, '') AS strCutomerItemName1, "
    "SaleOrderDetail.lngQuotationDetailID "
    "FROM SaleOrderDetail "
    "INNER JOIN Item ON SaleOrderDetail.lngItemID = Item.lngItemID "
    "LEFT JOIN ItemUnit ON SaleOrderDetail.lngUnitID = ItemUnit.lngUnitID "
    "LEFT JOIN ItemUnit ItemUnitAux ON SaleOrderDetail.lngUnitIDAux = ItemUnitAux.lngUnitID "
    "LEFT JOIN Tax ON SaleOrderDetail.lngTaxID = Tax.lngTaxID "
    "LEFT JOIN Job ON SaleOrderDetail.lngJobID = Job.lngJobID "
    "LEFT JOIN Custom0 ON SaleOrderDetail.lngCustomID0 = Custom0.lngCustomID "
    "LEFT JOIN Custom1 ON SaleOrderDetail.lngCustomID1 = Custom1.lngCustomID "
    "LEFT JOIN Custom2 ON SaleOrderDetail.lngCustomID2 = Custom2.lngCustomID "
    "LEFT JOIN Custom3 ON SaleOrderDetail.lngCustomID3 = Custom3.lngCustomID "
    "LEFT JOIN Custom4 ON SaleOrderDetail.lngCustomID4 = Custom4.lngCustomID "
    "LEFT JOIN Custom5 ON SaleOrderDetail.lngCustomID5 = Custom5.lngCustomID "
    "LEFT JOIN MMBOM ON SaleOrderDetail.LngBomID = MMBOM.lngBOMID "
    "LEFT JOIN Position ON SaleOrderDetail.lngPositionID = Position.lngPositionID "
    "WHERE SaleOrderDetail.lngSaleOrderID = ?1 "
    "ORDER BY SaleOrderDetail.lngRowID, SaleOrderDetail.lngSaleOrderDetailID";

std::string TextOf(const db::Value& v) { return v.isNull() ? std::string() : v.toText(); }
std::string TextOrZero(const db::Value& v) { return v.isNull() ? std::string("0") : v.toText(); }

// One column of a stored line and the grid column it goes to.
struct Placement {
  int column;
  const char* result;
  bool nullAsZero;
};

// Written straight into the cell. Columns 22 and 23 to 26 have their own rules in the row writer.
constexpr Placement kPlacements[] = {
    {G::colDetailID, "lngSaleOrderDetailID", false},
    {G::colItem, "物资劳务", false},
    {G::colCustom0, "自定义0", false},
    {G::colCustom1, "自定义1", false},
    {G::colCustom2, "自定义2", false},
    {G::colCustom3, "自定义3", false},
    {G::colCustom4, "自定义4", false},
    {G::colCustom5, "自定义5", false},
    {G::colBomType, "strBomType1", false},
    {G::colBom, "BOM编号", false},
    {G::colPartnerOrderNo, "strCustomerPurchaseOrderNum1", false},
    {G::colPartnerItemCode, "strCutomerItemCode1", false},
    {G::colPartnerItemName, "strCutomerItemName1", false},
    {G::colPosition, "strPositionName", false},
    {G::colUnit, "主计量单位", false},
    {G::colQuantity, "dblQuantity", false},
    {G::colGroupFactor, "组换算因子", false},
    {G::colAuxUnit, "辅助计量单位", false},
    {G::colAuxQuantity, "dblQuantityAux", false},
    {G::colPrice, "dblPrice", false},
    {G::colPriceTax, "dblPriceTax", false},
    {G::colDoneQuantity, "主入库数量", false},
    {G::colDoneQuantityAux, "辅入库数量", false},
    {G::colClosed, "关闭", false},
    {G::colTaxName, "税率", false},
    {G::colCurrTax, "原币税额", false},
    {G::colTax, "本币税额", false},
    {G::colPromiseDate, "strPromiseDate", false},
    {G::colJob, "工程", false},
    {G::colStrReserve1, "strReserve1", false},
    {G::colStrReserve2, "strReserve2", false},
    {G::colDblReserve1, "dblReserve1", false},
    {G::colLngReserve1, "lngReserve1", false},
    {G::colDateReserve, "dateReserve", false},
    {G::colUnitFactor, "主折算因子", false},
    {G::colBaseQuantity, "dblQuantity", false},
    {G::colLoadedBaseQuantity, "dblQuantity", false},
    {G::colAuxFactor, "辅助折算因子", false},
    {G::colUnitDigits, "bytDigit", false},
    {G::colAuxDigits, "bytDigit1", false},
    {G::colAuxUnitID, "lngUnitIDAux", false},
    {G::colItemID, "lngItemID", false},
    {G::colUnitID, "lngUnitID", false},
    {G::colTaxID, "lngTaxID", false},
    {G::colJobID, "lngJobID", false},
    {G::colCustomID0, "lngCustomID0", false},
    {G::colCustomID1, "lngCustomID1", false},
    {G::colCustomID2, "lngCustomID2", false},
    {G::colCustomID3, "lngCustomID3", false},
    {G::colCustomID4, "lngCustomID4", false},
    {G::colCustomID5, "lngCustomID5", false},
    {G::colBomID, "LngBOMID", true},
    {G::colPositionID, "lngPositionID", true},
    {G::colStoredQuantity, "dblQuantity", true},
    {G::colStoredItemID, "lngItemID", true},
    {G::colQuoteDetailID, "lngQuotationDetailID", false},
};

constexpr struct {
  int column;
  const char* result;
} kAmounts[] = {{G::colCurrAmount, "原币金额"},
                {G::colAmount, "本币金额"},
                {G::colCurrAmountTax, "原币含税金额"},
                {G::colAmountTax, "本币含税金额"}};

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

std::string PriceFormatOfAccount() { return ModulePublic::DecimalFormat(hostsvc::Base().PriceDecimals()); }
std::string AmountFormatOfAccount() { return ModulePublic::DecimalFormat(hostsvc::Base().AmountDecimals()); }

// The discounted unit prices of a row from its (shown) prices and discount rate.
void WriteDiscountedPrices(ui::FlexGrid& grid, long row, double rate, const std::string& priceFormat) {
  const double price = ModulePublic::StrToDbl(grid.TextMatrix(row, G::colPrice));
  const double priceTax = ModulePublic::StrToDbl(grid.TextMatrix(row, G::colPriceTax));
  grid.TextMatrix(row, G::colDiscPrice, price == 0 ? std::string() : txt::Format(price * rate, priceFormat));
  grid.TextMatrix(row, G::colDiscPriceTax, priceTax == 0 ? std::string() : txt::Format(priceTax * rate, priceFormat));
}

}  // namespace

void FrmSaleOrder::LoadDetailRows(Long lngSaleOrderID) {
  clsOrder& order = *Controller();
  db::Connection& connection = hostsvc::Connection();
  auto rs = connection.OpenResultset(kDetailQuery, db::CursorType::Static, db::LockType::ReadOnly, {lngSaleOrderID});

  GrdCol.Rows(GrdCol.FixedRows());
  ShowNamesOfIDs();

  if (rs) {
    order.setGrdAlign();
    if (!(rs->BOF() && rs->IsEOF())) {
      rs->MoveLast();
      rs->MoveFirst();
      // The query drops a line whose item is gone. Showing the rest as the whole bill would let the
      // next save delete the line that was never shown: such a bill does not load.
      const long stored =
          static_cast<long>(connection
                                .Scalar("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = ?1",
                                        {lngSaleOrderID})
                                .toLong());
      if (stored != rs->RowCount())
        throw std::runtime_error("sale order " + std::to_string(lngSaleOrderID) + ": " +
                                 std::to_string(stored - rs->RowCount()) +
                                 " stored line(s) refer to an item that no longer exists");
      FillGridRows(*rs);
    }
    rs->Close();
  }

  order.setAllItemproperty();
  order.strDiscountRate = "100.00";
  ConvertDetailRows();
  for (int column : kReadOnlyAfterLoad) order.ColIsGray(column, true);
}

void FrmSaleOrder::FillGridRows(db::Resultset& rs) {
  GrdCol.Rows(rs.RowCount() + 1);
  for (long row = 1; row < GrdCol.Rows(); ++row) {
    WriteDetailRow(rs, row);
    rs.MoveNext();
  }
}

void FrmSaleOrder::WriteDetailRow(db::Resultset& rs, Long lngRow) {
  clsOrder& order = *Controller();
  for (const Placement& p : kPlacements)
    GrdCol.TextMatrix(lngRow, p.column, p.nullAsZero ? TextOrZero(rs[p.result]) : TextOf(rs[p.result]));
  const std::string rate = TextOf(rs["扣率"]);
  GrdCol.TextMatrix(lngRow, G::colDiscountRate,
                    rate.empty() ? std::string() : txt::Format(ModulePublic::StrToDbl(rate), ModulePublic::DiscountFormat()));
  for (const auto& a : kAmounts) WriteGrd(TextOf(rs[a.result]), lngRow, a.column);

  const double d = ModulePublic::StrToDbl(GrdCol.TextMatrix(lngRow, G::colDiscountRate)) / 100;
  WriteDiscountedPrices(GrdCol, lngRow, d, PriceFormatOfAccount());
  // A stored rate of 0 has no undiscounted amount to show (a save never stores one).
  const std::string amountFormat = AmountFormatOfAccount();
  const auto undiscounted = [&](int from) {
    const double amount = ModulePublic::StrToDbl(order.strGrdCell(lngRow, from, false));
    return d == 0 ? std::string() : txt::Format(amount / d, amountFormat);
  };
  GrdCol.TextMatrix(lngRow, G::colUndiscountedCurrAmount, undiscounted(G::colCurrAmount));
  GrdCol.TextMatrix(lngRow, G::colUndiscountedCurrAmountTax, undiscounted(G::colCurrAmountTax));
  GrdCol.TextMatrix(lngRow, G::colUndiscountedAmount, undiscounted(G::colAmount));
  GrdCol.TextMatrix(lngRow, G::colUndiscountedAmountTax, undiscounted(G::colAmountTax));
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

// Turns the IDs that the head has just been given into the codes and names the sheet shows. Each step
// stands alone: a name that cannot be found leaves its place as it was.
void FrmSaleOrder::ShowNamesOfIDs() {
  clsOrder& order = *Controller();
  const auto codeName = [](Long list, Long id, std::string& code, std::string& name) {
    try {
      return ModulePublic::GetListItemCodeName(list, id, code, name);
    } catch (...) {
      return false;
    }
  };
  std::string code, name;
  if (codeName(1, ModulePublic::StrToLng(lblHead(0).Tag()), code, name)) lblHead(1).Caption(code + " " + name);
  if (codeName(21, ModulePublic::StrToLng(lblHead(4).Tag()), code, name)) lblHead(5).Caption(name);
  if (codeName(34, ModulePublic::StrToLng(lblMemo(3).Tag()), code, name)) lblMemo(3).Caption(name);
  {
    const std::string& tag = lblMemo(5).Tag();
    const char* words = tag == "0" ? "未审批" : tag == "1" ? "审批中" : tag == "2" ? "已审批" : tag == "3" ? "错误" : nullptr;
    if (words) lblMemo(5).Caption(words);
  }
  if (codeName(34, ModulePublic::StrToLng(lblMemo(7).Tag()), code, name)) lblMemo(7).Caption(name);
  try {
    order.AdjustMemoPosition();
  } catch (...) {
  }
  for (int i = 0; i < order.HeadFieldCount() && i <= lblField.UBound(); ++i) {
    const HeadFieldDescriptor& field = order.HeadField(i);
    if (field.lngKind != FieldKind::List) continue;
    code.clear();
    name.clear();
    if (codeName(field.lngListType, field.lngID, code, name)) lblField(i).Caption(code + " " + name);
  }
  try {
    const Long currency = order.getFieldID(9);
    if (currency != 0 && currency == hostsvc::Base().LocalCurrencyID()) {
      order.HeadField(8).blnReadOnly = true;
      Long amountDigits = 0, rateDigits = 0;
      ModulePublic::GetCurrencyDecimals(currency, amountDigits, rateDigits);
      order.intRateDecS = static_cast<host::Integer>(rateDigits);
      lblField(8).Caption(txt::Format(1, ModulePublic::DecimalFormat(rateDigits)));
    } else {
      order.HeadField(8).blnReadOnly = false;
    }
  } catch (...) {
  }
  for (long row = 1; row < GrdCol.Rows(); ++row)
    for (int col = 2; col < order.GridColumnCount() && col < GrdCol.Cols(); ++col) {
      const GridColumnDescriptor& column = order.GridColumn(col);
      if (column.bytIDColumn == 0) continue;
      code.clear();
      name.clear();
      if (!codeName(column.lngListType, ModulePublic::StrToLng(GrdCol.TextMatrix(row, column.bytIDColumn)), code, name))
        continue;
      GrdCol.TextMatrix(row, col, hostsvc::Trim(code).empty() ? name : code + " " + name);
    }
}

}  // namespace brennick
