// The head row and the detail rows of a bill as the writer stores them: the columns both kinds share,
// then the kind's own columns from its policy and its own steps from its window. The items' on-order
// quantity moves by the difference to what the line as stored before this save counted there.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "controller/sheet/cls_order_layout_math.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "platform/text/date.h"
#include "platform/text/dbcs.h"
#include "window/bill_window.h"
#include "window/bill_writer.h"

namespace brennick {

using host::Byte;
using host::Integer;
using host::Long;
namespace G = BillGrid;

namespace {

// Text columns never receive an empty text: one blank stands for "none".
std::string OrBlank(std::string text) { return text.empty() ? std::string(" ") : text; }

// Dates are stored as "yyyy-mm-dd", however they were typed; a blank stays one blank.
std::string StoredDate(std::string_view text) {
  if (text.empty()) return " ";
  const std::string t = hostsvc::Trim(text);
  if (t.empty()) return " ";
  const auto d = txt::TryParseDate(t);
  return d ? txt::Format(*d) : t;
}

// The cells a line's figures are shown in, which the writer reads them back from.
constexpr int kFigureCells[] = {G::colItemID,       G::colUnitID,      G::colUnitFactor, G::colUnitDigits,
                                G::colQuantity,     G::colGroupFactor, G::colAuxUnitID,  G::colAuxFactor,
                                G::colAuxDigits,    G::colAuxQuantity, G::colDiscountRate, G::colPrice,
                                G::colPriceTax,     G::colCurrAmount,  G::colAmount,     G::colTaxID,
                                G::colCurrTax,      G::colTax};

}  // namespace

std::string StoredText(std::string_view text, int width) {
  if (text.empty()) return " ";  // most of a line's texts: nothing to trim or cut
  const std::string t = hostsvc::Trim(text);
  return OrBlank(width > 0 ? hostsvc::Trim(txt::SubStr(t, 1, width)) : t);
}

host::Long StoredMaker(host::Long maker) { return maker > 0 ? maker : hostsvc::Operator()->OperatorID(); }

std::string StoredFlexibleID(std::string_view flexibleID, host::Long billTypeID) {
  return OrBlank(hostsvc::Business().NormalizeFlexibleID(flexibleID, hostsvc::Organization()->OrganizationID(),
                                                         billTypeID));
}

bool ApprovalStartsOver(host::Long status, bool shown) { return status == 1 || (status == 3 && shown); }

std::string BillWindow::ShownFigures(long row) {
  std::string shown;
  shown.reserve(192);  // eighteen figures, with room to spare: written once, not grown
  for (int col : kFigureCells) {
    // A number cell shows a negative figure by its colour.
    if (GrdCol.CellForeColorAt(row, col) == kRed) shown += '-';
    shown += GrdCol.TextMatrix(row, col);
    shown += '|';
  }
  return shown;
}

void BillWindow::RememberShownFigures() {
  controller_->HoldRate(mdblLoadedRate);
  const layout::RedrawOff redrawOff(GrdCol, layout::RedrawOff::AtExit::AsFound);
  for (long r = 1; r < GrdCol.Rows(); ++r)
    GrdCol.TextMatrix(r, G::colShownFigures,
                      ModulePublic::StrToLng(GrdCol.TextMatrix(r, G::colDetailID)) > 0 ? ShownFigures(r) : std::string());
}

void BillWindow::SaveBillHead(db::Resultset& rs, BillWriteContext& ctx) {
  clsOrder& order = *controller_;
  auto field = [&](int n) { return hostsvc::Trim(lblField(n).Caption()); };
  auto id = [&](int n) { return order.getFieldID(n); };

  // Printing alone sets a stored bill's printed mark: a save leaves it as stored.
  if (ctx.isNew) rs.Set("blnIsPrinted", order.blnIsPrinted() ? 1 : 0);
  // A bill date that is not one (the number check let it pass) stands in for the login date.
  const auto date = txt::TryParseDate(field(3));
  ctx.dateShown = date ? txt::Format(*date) : StoredDate(hostsvc::Calendar()->LoginDate());
  hostsvc::YearAndPeriodOf(ctx.dateShown, ctx.year, ctx.period);
  rs.Set("intYear", ctx.year);
  rs.Set("bytPeriod", static_cast<int>(ctx.period));
  ctx.prefixWritten = OrBlank(ReceiptNoPrefix(lblField(2).Caption()));
  ctx.serialWritten = ReceiptNoSerial(lblField(2).Caption());
  rs.Set("strReceiptNo", ctx.prefixWritten);
  rs.Set("lngReceiptNo", ctx.serialWritten);
  rs.Set("lngClassID2", id(6));
  rs.Set("lngClassID1", id(7));
  const Long templateID = ModulePublic::StrToLng(lblHead(4).Tag());
  rs.Set("lngTemplateID", templateID);
  ModulePublic::SaveTemplatePrefix(policy_.receiptType, templateID, ctx.prefixWritten, 0, 1);
  rs.Set("lngCustomerID", ModulePublic::StrToLng(lblHead(0).Tag()));
  rs.Set("lngCustomerAddressID", ModulePublic::StrToLng(lblTitle(0).Tag()));
  rs.Set("lngDepartmentID", id(5));
  rs.Set("lngEmployeeID", id(4));
  rs.Set("lngTermID", id(12));
  rs.Set("strReceiptDate", StoredDate(field(11)));
  rs.Set("strDueDate", StoredDate(field(10)));
  rs.Set("strDate", ctx.dateShown);
  rs.Set("lngOperatorID", StoredMaker(ModulePublic::StrToLng(lblMemo(3).Tag())));
  rs.Set("lngCurrencyID", id(9));
  const Long loginOrganization = hostsvc::Organization()->OrganizationID();
  rs.Set("strFlexibleID", StoredFlexibleID(lblField(17).Tag(), ctx.billTypeID));
  // The approval state is the flow's: a stored bill keeps the state it is stored with (the flow took a
  // bill in approval out already), but for one marked in error while the user sees it, which goes back
  // to not yet approved. A new bill stores the state it was filled with, a bill in approval as not yet
  // approved.
  const Long status = ctx.isNew ? ModulePublic::StrToLng(lblMemo(5).Tag()) : ctx.storedStatus;
  const bool resetStatus = ApprovalStartsOver(status, Visible());
  ctx.statusAfter = static_cast<Byte>(resetStatus || ctx.flowLeft ? 0 : status);
  if (ctx.isNew || resetStatus) rs.Set("bytStatus", static_cast<int>(ctx.statusAfter));
  if (ctx.isNew || resetStatus || ctx.flowLeft)
    rs.Set("strErrorMsg", resetStatus || ctx.flowLeft ? std::string(" ") : StoredText(mstrErrorMsg, kErrorMsgWidth));
  // The rate is shown at the currency's rate digits: one still showing as loaded keeps what is stored.
  if (ctx.isNew || !order.RateShowsAsHeld()) rs.Set("dblRate", order.BillRate());
  rs.Set("strPrepare1", StoredText(field(15), kPrepare1Width));
  rs.Set("strPrepare2", StoredText(field(14), kPrepare2Width));
  rs.Set("strNote", StoredText(lblMemo(1).Caption(), kNoteWidth));
  rs.Set("blnIsPrint", chkPrint(0).Value() ? 1 : 0);
  rs.Set("blnIsVoid", ShowsVoid() ? 1 : 0);
  rs.Set("strContractNo", StoredText(field(13), kContractNoWidth));
  // A bill filled from a receipt record belongs to the organization the record names.
  const Long organization = Visible() ? loginOrganization : ModulePublic::StrToLng(mstrRecordOrganizationID);
  rs.Set("lngOrganizationID", organization);
  if (ctx.isNew && !Visible()) ctx.organizationID = organization;
  SaveBillHeadKind(rs, ctx);
}

void BillWindow::SaveDetailRow(db::Resultset& rs, long row, BillWriteContext& ctx,
                               const BillWriteContextBefore& before) {
  clsOrder& order = *controller_;
  auto cell = [&](int c) { return order.strGrdCell(row, c, true); };
  auto num = [&](int c) { return order.dblGrdCell(row, c); };
  auto lng = [&](int c) { return order.lngGrdCell(row, c); };
  auto text = [&](int c, int width) { return StoredText(GrdCol.TextMatrix(row, c), width); };
  auto baseOf = [&](const std::string& quantity, int factorCol, int digitsCol) {
    double factor = num(factorCol);
    if (factor == 0) factor = 1;  // a row never given a unit counts in the base unit
    return order.NumberOfText(order.BaseQuantityText(quantity, factor, static_cast<Byte>(lng(digitsCol))));
  };

  rs.Set("lngRowID", static_cast<Long>(row));
  const Long item = lng(G::colItemID);
  rs.Set("lngItemID", item);

  // A stored line whose figures show as they did when it was loaded or last saved keeps its stored
  // figures: the grid shows them rounded to their digits and converted to the line's units, and reading
  // those texts back would store other figures than the ones the clerk saw. rs stands on the stored line.
  std::string figures = ShownFigures(row);
  const bool asStored = before.detailID > 0 && figures == GrdCol.TextMatrix(row, G::colShownFigures);

  // The on-order quantity moves by the difference to what the line as stored before this save counted
  // there. Every stored line counts, a void bill's too, until it is deleted. Moving an item by nothing
  // changes nothing (a new line has no stored item, an unchanged line no difference): no statement is
  // run for it.
  const double baseQuantity =
      asStored ? before.quantity : baseOf(cell(G::colQuantity), G::colUnitFactor, G::colUnitDigits);
  auto move = [&](Long itemID, double quantity) { return quantity == 0 || AddItemOrderQuantity(itemID, quantity); };
  const bool moved = item != before.itemID ? move(before.itemID, -before.quantity) && move(item, baseQuantity)
                                           : move(item, baseQuantity - before.quantity);
  if (!moved) throw SaveRefused{"单据保存失败！ ", "保存单据"};

  const Long unit = lng(G::colUnitID);
  rs.Set("lngUnitID", unit);
  rs.Set("lngUnitIDAux", lng(G::colAuxUnitID));
  rs.Set("lngTaxID", lng(G::colTaxID));
  if (ShowsVoid()) rs.Set(policy_.doneQuantityColumn, 0.0);
  double auxQuantity = before.quantityAux;
  if (asStored) {
    ctx.lastPrice = rs["dblPrice"].toDouble();
    ctx.lastPriceTax = rs["dblPriceTax"].toDouble();
  } else {
    rs.Set("dblQuantity", baseQuantity);
    rs.Set("dblFactor", num(G::colGroupFactor));
    // The auxiliary quantity's text is read once: reading a number cell converts it through the host.
    const std::string auxText = cell(G::colAuxQuantity);
    auxQuantity = auxText.empty() ? 0.0 : baseOf(auxText, G::colAuxFactor, G::colAuxDigits);
    rs.Set("dblQuantityAux", auxQuantity);
    rs.Set("dblDiscountRate", num(G::colDiscountRate));
    rs.Set("dblCurrAmount", num(G::colCurrAmount));
    rs.Set("dblAmount", num(G::colAmount));
    rs.Set("dblCurrTaxAmount", num(G::colCurrTax));
    rs.Set("dblTaxAmount", num(G::colTax));
    auto known = ctx.unitFactors.find(unit);
    if (known == ctx.unitFactors.end())
      known = ctx.unitFactors.emplace(unit, ModulePublic::GetUnitFactorEx(unit, item)).first;
    double factor = known->second;
    if (factor == 0) factor = 1;  // an unknown unit must not store infinite prices
    ctx.lastPrice = num(G::colPrice) / factor;
    ctx.lastPriceTax = num(G::colPriceTax) / factor;
    rs.Set("dblPrice", ctx.lastPrice);
    rs.Set("dblPriceTax", ctx.lastPriceTax);
  }
  rs.Set("STRPROMISEDATE", StoredDate(GrdCol.TextMatrix(row, G::colPromiseDate)));
  rs.Set("lngJobID", lng(G::colJobID));
  static const char* const customs[] = {"lngCustomID0", "lngCustomID1", "lngCustomID2",
                                        "lngCustomID3", "lngCustomID4", "lngCustomID5"};
  for (int k = 0; k < 6; ++k) rs.Set(customs[k], lng(G::colCustomID0 + k));
  rs.Set("blnIsClose", hostsvc::IsBlank(GrdCol.TextMatrix(row, G::colClosed)) ? 0 : 1);
  rs.Set("strReserve1", text(G::colStrReserve1, kReserveWidth));
  rs.Set("strReserve2", text(G::colStrReserve2, kReserveWidth));
  rs.Set("dblReserve1", num(G::colDblReserve1));
  rs.Set("lngReserve1", lng(G::colLngReserve1));
  rs.Set("dateReserve", StoredDate(GrdCol.TextMatrix(row, G::colDateReserve)));
  rs.Set("lngPositionID", lng(G::colPositionID));
  for (const DetailColumnDesign& c : policy_.save.detailColumns) {
    switch (c.type) {
      case 'L': rs.Set(c.name, lng(c.gridColumn)); break;
      case 'N': rs.Set(c.name, num(c.gridColumn)); break;
      default: rs.Set(c.name, text(c.gridColumn, c.width)); break;
    }
  }
  ctx.written.push_back(
      {row, item, baseQuantity, auxQuantity, 0, GrdCol.TextMatrix(row, G::colLoadedSourceMark), std::move(figures)});
  SaveDetailRowKind(rs, row, ctx, before);
}

}  // namespace brennick
