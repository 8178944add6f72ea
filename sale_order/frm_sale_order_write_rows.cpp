// The head row and the detail rows of a sale order as the writers store them, and the items' sale
// on-order quantity (Item.dblSOQuantity), which moves by differences inside the save's transaction.
#include <exception>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "platform/text/dbcs.h"
#include "sale_order/frm_sale_order.h"
#include "sale_order/frm_sale_order_write_context.h"

namespace brennick {

namespace {

using host::Byte;
using host::Integer;
using host::Long;

namespace G = BillGrid;

// Text columns never receive an empty text: one blank stands for "none".
std::string OrBlank(std::string text) { return text.empty() ? std::string(" ") : text; }

// Strips leading blanks only; an empty or all-blank text gives an empty string.
std::string LTrim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

}  // namespace

// Serves both insert and update; it also leaves the written prefix and serial in ctx for
// BookBillNumber after the commit.
void FrmSaleOrder::SaveBillHead(db::Resultset& rs, WriteContext& ctx) {
  clsOrder& order = *Controller();
  auto field = [&](int n) { return hostsvc::Trim(lblField(n).Caption()); };
  auto id = [&](int n) { return order.getFieldID(n); };

  rs.Set("blnIsPrinted", order.blnIsPrinted() ? 1 : 0);
  Integer year = 0;
  Byte period = 0;
  // Year and period come from the same date field that is stored as strDate.
  hostsvc::YearAndPeriodOf(field(3), year, period);
  rs.Set("intYear", year);
  rs.Set("bytPeriod", static_cast<int>(period));
  const std::string number = LTrim(lblField(2).Caption());
  // A number with no prefix stores a single blank; the prefix is cut to six characters.
  ctx.prefixWritten = OrBlank(txt::SubStr(ModulePublic::GetReceiptNoPrefix(number), 1, 6));
  ctx.serialWritten = ModulePublic::StrToLng(ModulePublic::GetReceiptNoSerial(number));
  rs.Set("strReceiptNo", ctx.prefixWritten);
  rs.Set("lngReceiptNo", ctx.serialWritten);
  rs.Set("lngClassID2", id(6));
  rs.Set("lngClassID1", id(7));
  const Long templateID = ModulePublic::StrToLng(lblHead(4).Tag());
  rs.Set("lngTemplateID", templateID);
  // Runs inside the save's transaction on every head write, so a rollback also undoes it if the
  // host's connection is the one used.
  ModulePublic::SaveTemplatePrefix(12, templateID, ctx.prefixWritten, 0, 1);
  rs.Set("lngCustomerID", ModulePublic::StrToLng(lblHead(0).Tag()));
  rs.Set("lngCustomerAddressID", ModulePublic::StrToLng(lblTitle(0).Tag()));
  rs.Set("lngDepartmentID", id(5));
  rs.Set("lngEmployeeID", id(4));
  rs.Set("lngTermID", id(12));
  rs.Set("strReceiptDate", OrBlank(field(11)));
  rs.Set("strDueDate", OrBlank(field(10)));
  rs.Set("strDate", OrBlank(field(3)));
  const Long maker = ModulePublic::StrToLng(lblMemo(3).Tag());
  // A bill with no maker recorded is stored under the current operator.
  rs.Set("lngOperatorID", maker > 0 ? maker : hostsvc::Operator()->OperatorID());
  rs.Set("lngCurrencyID", id(9));
  rs.Set("strFlexibleID", OrBlank(hostsvc::Business().NormalizeFlexibleID(lblField(17).Tag(), ctx.organizationID,
                                                                          ctx.billTypeID)));
  // A bill in approval, or one marked in error while the user sees it, is stored as not yet approved.
  const Long status = ModulePublic::StrToLng(lblMemo(5).Tag());
  // Status 1 is stored as 0 with a blank error text, and so is status 3 when the window is
  // visible; status 3 in a hidden window keeps its status and error text.
  const bool resetStatus = status == 1 || (status == 3 && Visible());
  rs.Set("bytStatus", resetStatus ? 0 : status);
  rs.Set("strErrorMsg", resetStatus ? std::string(" ") : OrBlank(hostsvc::Trim(mstrErrorMsg)));
  rs.Set("dblRate", ModulePublic::StrToDbl(lblField(8).Caption()));
  rs.Set("strPrepare1", OrBlank(field(15)));
  rs.Set("strPrepare2", OrBlank(field(14)));
  std::string note = hostsvc::Trim(lblMemo(1).Caption());
  // The note is cut to 80 as txt::StrLen counts its length.
  if (txt::StrLen(note) >= 80) note = txt::SubStr(note, 1, 80);
  rs.Set("strNote", OrBlank(note));
  rs.Set("blnIsPrint", chkPrint(0).Value() ? 1 : 0);
  rs.Set("blnIsVoid", chkPrint(1).Value() ? 1 : 0);
  rs.Set("strContractNo", OrBlank(txt::SubStr(field(13), 1, 30)));
  rs.Set("lngOrganizationID", ctx.organizationID);
}

// Writes one grid row into the current line of rs and moves the item's on-order quantity; if it
// returns false, the caller cancels the row and the save.
bool FrmSaleOrder::SaveDetailRow(db::Resultset& rs, Long lngRow, WriteContext& ctx) {
  clsOrder& order = *Controller();
  auto cell = [&](int c) { return order.strGrdCell(lngRow, c, false); };
  auto num = [&](int c) { return ModulePublic::StrToDbl(cell(c)); };
  auto lng = [&](int c) { return ModulePublic::StrToLng(cell(c)); };
  auto text = [&](int c) { return OrBlank(hostsvc::Trim(GrdCol.TextMatrix(lngRow, c))); };
  auto baseOf = [&](int qtyCol, int factorCol, int digitsCol) {
    double factor = num(factorCol);
    // This factor 0 check applies only to quantity conversion; prices use GetUnitFactorEx below.
    if (factor == 0) factor = 1;  // a row never given a unit counts in the base unit
    return ModulePublic::StrToDbl(
        ModulePublic::ConvertQuantity(cell(qtyCol), factor, static_cast<Byte>(lng(digitsCol)), -1));
  };

  rs.Set("lngRowID", lngRow);
  const Long item = lng(G::colItemID);
  rs.Set("lngItemID", item);

  // The on-order quantity moves by the difference to what this row last stored.
  const double baseQuantity = baseOf(G::colQuantity, G::colUnitFactor, G::colUnitDigits);
  const Long storedItem = lng(G::colStoredItemID);
  const double storedQuantity = num(G::colStoredQuantity);
  if (item != storedItem) {
    if (!AddItemOrderQuantity(storedItem, -storedQuantity)) return false;
    if (!AddItemOrderQuantity(item, baseQuantity)) return false;
  } else if (!AddItemOrderQuantity(item, baseQuantity - storedQuantity)) {
    return false;
  }

  const Long unit = lng(G::colUnitID);
  rs.Set("lngUnitID", unit);
  rs.Set("dblQuantity", baseQuantity);
  rs.Set("dblFactor", num(G::colGroupFactor));
  rs.Set("lngUnitIDAux", lng(G::colAuxUnitID));
  // An empty auxiliary quantity is stored as 0 without being converted.
  rs.Set("dblQuantityAux", cell(G::colAuxQuantity).empty() ? 0.0 : baseOf(G::colAuxQuantity, G::colAuxFactor, G::colAuxDigits));
  // The sent quantity is zeroed only when chkPrint(1) is set; otherwise the stored value is left
  // as it is.
  if (chkPrint(1).Value()) rs.Set("dblSendQuantity", 0.0);
  rs.Set("dblDiscountRate", num(G::colDiscountRate));
  rs.Set("dblCurrAmount", num(G::colCurrAmount));
  rs.Set("dblAmount", num(G::colAmount));
  rs.Set("lngTaxID", lng(G::colTaxID));
  rs.Set("dblCurrTaxAmount", num(G::colCurrTax));
  rs.Set("dblTaxAmount", num(G::colTax));
  // Prices are stored per base unit: a price of 24 for a unit whose factor is 12 stores 2.
  double factor = ModulePublic::GetUnitFactorEx(unit, item);
  if (factor == 0) factor = 1;  // an unknown unit must not store infinite prices
  ctx.lastPrice = num(G::colPrice) / factor;
  ctx.lastPriceTax = num(G::colPriceTax) / factor;
  rs.Set("dblPrice", ctx.lastPrice);
  rs.Set("dblPriceTax", ctx.lastPriceTax);
  rs.Set("STRPROMISEDATE", text(G::colPromiseDate));
  rs.Set("lngJobID", lng(G::colJobID));
  const char* customs[] = {"lngCustomID0", "lngCustomID1", "lngCustomID2",
                           "lngCustomID3", "lngCustomID4", "lngCustomID5"};
  // The six custom columns are consecutive, starting at colCustomID0.
  for (int k = 0; k < 6; ++k) rs.Set(customs[k], lng(G::colCustomID0 + k));
  // Any non-blank text in the closed column marks the line as closed.
  rs.Set("blnIsClose", hostsvc::Trim(GrdCol.TextMatrix(lngRow, G::colClosed)).empty() ? 0 : 1);
  rs.Set("strReserve1", text(G::colStrReserve1));
  rs.Set("strReserve2", text(G::colStrReserve2));
  rs.Set("dblReserve1", num(G::colDblReserve1));
  rs.Set("lngReserve1", lng(G::colLngReserve1));
  rs.Set("dateReserve", text(G::colDateReserve));
  rs.Set("LngBomID", lng(G::colBomID));
  rs.Set("lngPositionID", lng(G::colPositionID));
  rs.Set("StrBomType", text(G::colBomType));
  rs.Set("strCustomerPurchaseOrderNum", text(G::colPartnerOrderNo));
  rs.Set("strCutomerItemCode", text(G::colPartnerItemCode));
  rs.Set("strCutomerItemName", text(G::colPartnerItemName));
  rs.Set("lngQuotationDetailID", lng(G::colQuoteDetailID));
  ctx.lastBaseQuantity = baseQuantity;
  // The row's new stored state reaches the grid only through AfterSaved, after the commit.
  ctx.stored.push_back({lngRow, item, baseQuantity});
  return true;
}

// An exception becomes false, so the caller aborts and the transaction undoes every earlier move.
bool FrmSaleOrder::AddItemOrderQuantity(Long lngItemID, double dblQuantity) {
  try {
    return hostsvc::Base().ExecuteSQL("UPDATE Item SET dblSOQuantity = dblSOQuantity + ? WHERE lngItemID = ?",
                                      {dblQuantity, lngItemID});
  } catch (const std::exception&) {
    return false;
  }
}

// Each listed line gives back its own stored quantity, so an item on two lines is reduced twice.
// An empty list does nothing and succeeds.
bool FrmSaleOrder::SubtractItemOrderQuantity(const std::vector<Long>& detailIDs) {
  if (detailIDs.empty()) return true;
  try {
    std::string sql = "SELECT lngItemID, dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID IN (";
    db::Params params;
    for (std::size_t i = 0; i < detailIDs.size(); ++i) {
      sql += (i ? ",?" : "?") + std::to_string(i + 1);
      params.emplace_back(detailIDs[i]);
    }
    sql += ")";
    auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::Static, db::LockType::ReadOnly, params);
    for (; !rs->IsEOF(); rs->MoveNext()) {
      // The first failure stops the loop; subtractions already made stand until the transaction
      // rolls back.
      if (!AddItemOrderQuantity(static_cast<Long>((*rs)[0].toLong()), -(*rs)[1].toDouble())) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace brennick
