// Lines taken over from the documents a bill refers to: a contract line, a sale-order line of a purchase
// bill (picked in the receipt list over the source-bill cell or by the window's order selection), and a
// BOM of a sale line. Everything here fills grid cells and reads the database; nothing is written.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "platform/db/db.h"
#include "platform/text/number.h"

namespace brennick {

using host::Byte;
using host::Integer;
using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

namespace {

// The sale-order line as a purchase line takes it over.
constexpr const char* kSaleLineSQL =
    "SELECT SaleOrderDetail.lngSaleOrderDetailID as lngDetailID,Item.strItemCode||' '||Item.strItemName||' '||"
    "Item.strItemStyle AS strItem,"
    "Intyear ||  trim(to_char(bytperiod,'00')) || '-' || Ltrim(strReceiptNo)||To_Char(lngReceiptNo,'0000') AS "
    "strReceiptNo,"
    "SaleOrderDetail.dblQuantity-SaleOrderDetail.dblSendQuantity AS dblQuantity, "
    "SaleOrderDetail.dblQuantityAux-SaleOrderDetail.dblSendQuantityAux AS dblQuantityAux,"
    "SaleOrderDetail.dblFactor AS dblGroupFactor,"
    "ItemUnit.bytDigit,ItemUnitAux.bytDigit AS bytDigitAux,"
    "ItemUnitAux.dblFactor AS dblFactorAux,"
    "ItemUnitAux.strUnitName AS strUnitNameAux,"
    "ItemUnit.strUnitName AS strUnit,"
    "strJobCode || ' ' || strJobName AS strJob,"
    "position.strpositioncode||' '||position.strpositionname as strpositionname,"
    "SaleOrderDetail.lngItemID,SaleOrderDetail.lngUnitID,SaleOrderDetail.lngUnitIDAux,"
    "SaleOrderDetail.lngCustomID0,SaleOrderDetail.lngCustomID1,SaleOrderDetail.lngCustomID2,"
    "SaleOrderDetail.lngCustomID3,SaleOrderDetail.lngCustomID4,SaleOrderDetail.lngCustomID5,"
    "SaleOrderDetail.Lngpositionid,SaleOrderDetail.lngJobID,ItemUnit.dblFactor,"
    "SaleOrderDetail.strReserve1,SaleOrderDetail.strReserve2,SaleOrderDetail.dblReserve1,"
    "SaleOrderDetail.lngReserve1,SaleOrderDetail.dateReserve "
    "FROM SaleOrderDetail JOIN SaleOrder ON SaleOrderDetail.lngSaleOrderID = SaleOrder.lngSaleOrderID "
    "JOIN Item ON SaleOrderDetail.lngItemID = Item.lngItemID "
    "LEFT JOIN ItemUnit ON SaleOrderDetail.lngUnitID = ItemUnit.lngUnitID "
    "LEFT JOIN ItemNature ON Item.lngItemNatureID = ItemNature.lngItemNatureID "
    "LEFT JOIN ItemUnit ItemUnitAux ON SaleOrderDetail.lngUnitIDAux = ItemUnitAux.lngUnitID "
    "LEFT JOIN Position ON SaleOrderDetail.lngPositionID = Position.lngPositionID "
    "LEFT JOIN Job ON SaleOrderDetail.lngJobID = Job.lngJobID "
    "WHERE SaleOrderDetail.lngSaleOrderDetailID = ?1";

}  // namespace

// ---- Contracts ---------------------------------------------------------------------------------------------

bool clsOrder::SaveContractItem(Long lngContractItemID, Long& lngRowno) {
  // Fills row lngRowno from one contract line: item, unit, custom values, position, quantity, tax
  // and price. It returns false on every path, including after the row is filled.
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const long r = lngRowno;
  // Row 0 is the header; rows outside the grid are refused.
  if (r < 1 || r >= grid.Rows()) return false;
  // The code below reads the columns by index: 0 item text, 1 item id, 2 unit id, 3 tax id, 4 unit
  // name, 5 unit factor, 6 unit digits, 7 quantity, 8 price with tax.
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT Item.Stritemcode||' '||ITEM.Stritemname AS strItem,\r\nCI.Lngitemid,CI.Lngunitid,CI.Lngtaxid,"
      "itemunit.strunitname,itemunit.dblfactor,itemunit.bytdigit,CI.Dblquantity,CI.DBLPRICETAX\r\n"
      "FROM contractitem CI JOIN Item ON CI.Lngitemid = Item.lngitemid\r\n"
      "LEFT JOIN ItemUnit ON CI.Lngunitid = Itemunit.Lngunitid\r\nLEFT JOIN Tax ON CI.lngtaxid = tax.lngtaxid\r\n"
      "WHERE CI.lngcontractitemid = ?1",
      db::CursorType::Static, db::LockType::ReadOnly, {lngContractItemID});
  // With no such contract line the row is left untouched.
  if (rs->IsEOF()) return false;
  const auto& line = *rs;
  const Long item = idOf(line[1]);
  WriteGrd(textOf(line[0]), r, G::colItem, true);
  WriteGrd(std::to_string(item), r, G::colItemID, true);
  // This must run before mItemInfo_ is read at row r, so that rec holds this item's defaults.
  setItemproperty(static_cast<Integer>(r), item);
  double group = 0, factor = 0, auxFactor = 0;
  Long unitID = 0, digits = 0, auxUnitID = 0, auxDigits = 0, v1 = 0, v2 = 0;
  std::string unitName, auxName;
  // Only the group factor and the auxiliary unit values from this call are used; the contract's
  // own unit, factor and digits take the place of the item's.
  MP::GetItemUnitInfo(IsPurchase() ? 1 : 2, item, group, unitID, unitName, factor, digits, auxUnitID,
                      auxName, auxFactor, auxDigits, v1, v2);
  const host::ItemInfoRecord rec = mItemInfo_[static_cast<std::size_t>(r)];
  if (!IsPurchase()) {
    // The BOM column shows only for BOM kinds 1 and 2. Its cells are cleared unless the current
    // input is a list already on this item, which keeps a BOM just picked for it.
    const bool bom = rec.bytBomKind == 1 || rec.bytBomKind == 2;
    GridColumn(G::colBom).blnVisible = bom;
    auto* list = dynamic_cast<host::ListText*>(ctlCurInput_);
    if (bom && (!list || list->Id() != item)) {
      WriteGrd("", r, G::colBom, true);
      WriteGrd("", r, G::colBomID, true);
    }
  }
  double contractFactor = numberOf(line[5]);
  const auto contractDigits = static_cast<Byte>(idOf(line[6]));
  WriteGrd(std::to_string(contractDigits), r, G::colUnitDigits, true);
  WriteGrd(plain(contractFactor), r, G::colUnitFactor, true);
  WriteGrd(textOf(line[4]), r, G::colUnit, true);
  WriteGrd(std::to_string(idOf(line[2])), r, G::colUnitID, true);
  SetRowPartnerItemCode(r);
  // The group factor is rescaled to the contract's unit: for example, group 2, contract factor 12
  // and auxiliary factor 6 give 4. With an auxiliary factor of 0 the group factor is kept as it
  // is.
  if (auxFactor != 0) group = group * contractFactor / auxFactor;
  WriteGrd(MP::FormatFactorText(group), r, G::colGroupFactor, true);
  WriteGrd(std::to_string(auxUnitID), r, G::colAuxUnitID, true);
  // An auxiliary unit name of "0" is shown as empty.
  WriteGrd(auxName == "0" ? std::string() : auxName, r, G::colAuxUnit, true);
  WriteGrd(plain(auxFactor), r, G::colAuxFactor, true);
  // For each of the six custom columns, the item's default is written only when
  // CheckCustomItemValue accepts it; otherwise the text is empty and the id is 0.
  for (int k = 0; k < 6; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    const bool usable = MP::CheckCustomItemValue(static_cast<Integer>(k), item, rec.lngDefaultCustomID[kk]);
    WriteGrd(usable ? rec.strDefaultCustom[kk] : std::string(), r, G::colCustom0 + k, true);
    WriteGrd(std::to_string(usable ? rec.lngDefaultCustomID[kk] : 0), r, G::colCustomID0 + k, true);
  }
  WriteGrd(txt::Format(100.0, MP::DiscountFormat()), r, G::colDiscountRate, true);
  SetRowPosition(r, item, rec.lngPositionID, false);
  // A null contract quantity is treated as 0 before it is converted with the contract's factor and
  // digits.
  WriteGrd(MP::ConvertQuantity(line[7].isNull() ? "0" : plain(line[7].toDouble()), contractFactor, contractDigits, 0), r,
           G::colQuantity, true);
  if (auxUnitID > 0) {
    WriteGrd(plain(MP::GetUnitFactor(auxUnitID)), r, G::colAuxFactor, true);
    WriteGrd(std::to_string(MP::GetUnitDigits(auxUnitID)), r, G::colAuxDigits, true);
  }
  // The auxiliary quantity of the contract's quantity in its unit, as typing that quantity gives it.
  SettleItemOnRow(r);
  // The contract's tax is used when it is set and nonzero; otherwise the item's default tax.
  SetRowTax(line[3].isNull() || idOf(line[3]) == 0 ? rec.lngTaxID : idOf(line[3]), r);
  // The contract's price is multiplied by the unit factor: for example, 5 with factor 12 writes
  // 60. Calculate then works out the other figures from this price column.
  WriteGrd(plain(contractFactor * numberOf(line[8])), r, G::colPriceTax, true);
  Calculate(r, G::colPriceTax, false);
  BuildNoteMsg(false);
  return false;
}

// Same lookup as GetContractInfo, with the code and customer outputs thrown away.
std::string clsOrder::GetContractCode(Long& lngContractID) {
  std::string code;
  Long customer = 0;
  return GetContractInfo(lngContractID, code, customer);
}

// Builds the code as year, period and contract code, padding periods 1 to 9 to two digits (3
// becomes "03", 11 stays "11"). With no contract it returns an empty string and leaves both
// outputs untouched.
std::string clsOrder::GetContractInfo(Long& lngContractID, std::string& strCode, Long& lngCutomerID) {
  auto rs = hostsvc::Connection().OpenResultset("select * from contract where lngcontractid=?1", db::CursorType::Static,
                                                db::LockType::ReadOnly, {lngContractID});
  if (rs->IsEOF()) return {};
  const Long period = idOf((*rs)["bytPeriod"]);
  std::string text = textOf((*rs)["intYear"]);
  text += (period >= 1 && period <= 9 ? "0" : "") + std::to_string(period);
  text += textOf((*rs)["strContractCode"]);
  strCode = text;
  lngCutomerID = idOf((*rs)["LngCustomer1ID"]);
  return text;
}

// ---- Sale-order lines of a purchase bill --------------------------------------------------------------------

void clsOrder::ShowReceiptList() {
  // Opens the receipt list over the current grid cell. Only when the column is the source-bill
  // column does it also load the sale-order lines this row may take.
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  host::ReceiptList* receipts = w.recList();
  if (!receipts) return;
  // Set before anything can throw, so the catch block knows what to move away and clear.
  ctlCurInput_ = receipts;
  quietly([&] {
    if (receipts->TabIndex() != 0) receipts->TabIndex(0);
  });
  quietly([&] { receipts->ParenthWnd(static_cast<Long>(grid.hWnd())); });
  try {
    receipts->ShowCombox(false);
    receipts->CodeIdCol(-1);
    TextOfCtrInput("");
    // The list is placed on the current cell's rectangle, offset by the grid's own position.
    receipts->Move(static_cast<Long>(grid.Left() + grid.CellLeft()), static_cast<Long>(grid.Top() + grid.CellTop()),
                   static_cast<Long>(grid.CellWidth()), static_cast<Long>(grid.CellHeight()));
    if (!receipts->Visible()) receipts->Visible(true);
    if (!receipts->Enabled()) receipts->Enabled(true);
    receipts->SetFocus();
    receipts->ShowCombox(false);
    receipts->ZOrder(0);
    // For any other column the list stays open on the cell as an empty editor.
    if (lngOldCol != G::colSourceBillNo) return;
    host::CustomIDs custom{};
    // A custom id narrows the candidate lines only where that custom column has a configured width
    // and is shown; otherwise 0 is passed for it.
    for (int k = 0; k < 6; ++k)
      custom[static_cast<std::size_t>(k)] =
          GridColumn(G::colCustom0 + k).lngWidth != 0 && grid.ColWidth(G::colCustom0 + k) != 0
              ? MP::StrToLng(strGrdCell(grid.Row(), G::colCustomID0 + k, true))
              : 0;
    // One total column, column 6, shown with the account base's amount decimals.
    receipts->TotalCols(1);
    receipts->TotalCol(1, 6);
    receipts->TotalDec(1, static_cast<Integer>(hostsvc::Base().AmountDecimals()));
    // The bill is named, so that the list offers what the line dialog offers: not a line another
    // purchase order took for good.
    receipts->RstForGrid(MP::QuerySourceLines("采购订单选择销售订单", custom, getFieldID(9), true,
                                              MP::StrToLng(strGrdCell(lngOldRow, G::colItemID, true)), 0, lngNowID,
                                              0, 0, 0, MP::StrToLng(w.lblHead(2).Tag()), "", 0));
    // Column 1 holds the id and columns 2 and 3 are shown as text.
    receipts->SubIdCol(1);
    receipts->ShowCombox(false);
    receipts->TextCols(2);
    receipts->TextCol(1, 2);
    receipts->TextCol(2, 3);
    // Seeks to the sale line the row already holds, so the list opens on the current choice.
    const Long held = MP::StrToLng(strGrdCell(lngOldRow, G::colSourceDetailID, true));
    receipts->SeekId(held);
    receipts->SetFocus();
  } catch (...) {
    // The list could not be laid out: the cell stays as it was and nothing is open over it.
    quietly([&] { receipts->Move(-32000, -32000, receipts->Width(), receipts->Height()); });
    // After a failure the list has been moved far off screen and no input stays current.
    ctlCurInput_ = nullptr;
  }
}

// Takes the sale-order line LngOrderID into row lngRowno. It returns 31 only when the source-bill
// column path ran on an editable bill, and 0 otherwise.
Integer clsOrder::SaveSelectReceipts(Long LngOrderID, Long lngRowno, bool blnIsButton) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const long r = lngRowno;
  // The header row is no line (nor is a row beyond the grid).
  if (r < 1 || r >= grid.Rows()) return 0;
  // The open quantity is asked for this bill whichever way the line was chosen: a line it took itself
  // stays open to it.
  const Long billID = lngNowID;
  // The window's order selection has no list column, so it is treated as a pick in the source-bill
  // column.
  if (blnIsButton) lngOldCol = G::colSourceBillNo;
  lngOldRow = r;
  Integer result = 0;
  const Byte idColumn = GridColumn(static_cast<int>(lngOldCol)).bytIDColumn;
  // Picking the line the row already holds changes nothing: it returns 0 and the bill is not
  // marked changed.
  if (idColumn && MP::StrToLng(strGrdCell(r, idColumn, true)) == LngOrderID) return 0;
  blnIsChanged = true;
  // The chosen text is split by position: the first 10 characters go through GetPeriodCode, the
  // 11th is skipped, and the rest is the number. For example, a 14-character text gives a
  // 10-character part and a 3-character number.
  const auto writeSource = [&] {
    const std::string chosen = TextOfCtrInput();
    std::string date = chosen.substr(0, std::min<std::size_t>(10, chosen.size()));
    const std::string number = chosen.size() > 11 ? chosen.substr(11) : std::string();
    WriteGrd(MP::GetPeriodCode(date) + "-" + number, r, G::colSourceBillNo, true);
    WriteGrd(std::to_string(LngOrderID), r, G::colSourceDetailID, true);
  };
  // On a bill that cannot be edited, only the source number and detail id are written.
  if (!mblnEdit()) {
    writeSource();
    return 0;
  }
  // The unit the line's prices are in before the chosen line brings its own.
  const double priceFactor = MP::StrToDbl(grid.TextMatrix(r, G::colUnitFactor));
  // F keeps the row's old factor unless the sale line is found and brings its own.
  double F = priceFactor;
  if (lngOldCol == G::colSourceBillNo) {
    writeSource();
    auto line = hostsvc::Connection().OpenResultset(kSaleLineSQL, db::CursorType::Static, db::LockType::ReadOnly,
                                                    {LngOrderID});
    // If the sale line is gone, the row keeps the new source text and nothing else changes.
    if (!line->IsEOF()) {
      WriteSaleLineToRow(r, *line);
      // The open quantity is counted in the sale line's unit: convert it with that unit's factor, not with
      // the factor the row held before (none on a new row, another unit's on a row that held another line).
      F = MP::StrToDbl(grid.TextMatrix(r, G::colUnitFactor));
      host::CustomIDs custom{};
      for (int k = 0; k < 6; ++k)
        custom[static_cast<std::size_t>(k)] =
            grid.ColWidth(G::colCustom0 + k) != 0 ? idOf((*line)["lngCustomID" + std::to_string(k)]) : 0;
      const Long item = MP::StrToLng(strGrdCell(r, G::colItemID, true));
      double discount = w.DblGetDiscRate(MP::StrToLng(w.lblHead(0).Tag()), item, getFieldID(9));
      // A discount rate of 0 from the partner's rates is shown as 100.
      if (discount == 0) discount = 100;
      WriteGrd(txt::Format(discount, MP::DiscountFormat()), r, G::colDiscountRate, true);
      const Long source = MP::StrToLng(strGrdCell(r, G::colSourceDetailID, true));
      const auto digits = static_cast<Byte>(idOf((*line)["bytDigit"]));
      auto open = MP::QuerySourceLines("采购订单选择销售订单", custom, getFieldID(9), true, item, source, billID, 0, 0,
                                       source, 0, "", 0);
      double baseQuantity = 0;
      if (open && !open->IsEOF()) {
        // Column 5 of the open-line query is the open quantity; it is converted with F and the
        // sale line's digits into the base quantity.
        baseQuantity = MP::StrToDbl(MP::ConvertQuantity(plain(numberOf((*open)[5])), F, digits, -1));
      } else {
        // With no open line, the current-tax cell is zeroed and the quantities below become 0.
        WriteGrd("0", r, G::colCurrTax, true);
      }
      if (open) open->Close();
      // The loaded base quantity is set to the same value, and the shown quantity is converted
      // back from it.
      WriteGrd(plain(baseQuantity), r, G::colBaseQuantity, true);
      WriteGrd(plain(baseQuantity), r, G::colLoadedBaseQuantity, true);
      WriteGrd(MP::ConvertQuantity(plain(baseQuantity), F, digits, 0), r, G::colQuantity, true);
    }
    line->Close();
    result = 31;
  }
  // Closes the list when the line came from the button.
  if (blnIsButton && ctlCurInput_) {
    ctlCurInput_->Move(-32000, ctlCurInput_->Top(), ctlCurInput_->Width(), ctlCurInput_->Height());
    ctlCurInput_ = nullptr;
  }
  setRowItemproperty(r);
  SetRowPartnerItemCode(r);
  SetRowTax(RowItemInfo(r).lngTaxID, r);
  BuildNoteMsg(false);
  // The unit factor is looked up again from the unit and item ids, replacing the one
  // WriteSaleLineToRow copied from the line.
  WriteGrd(plain(MP::GetUnitFactorEx(MP::StrToLng(strGrdCell(r, G::colUnitID, true)),
                                     MP::StrToLng(strGrdCell(r, G::colItemID, true)))),
           r, G::colUnitFactor, true);
  // The receipt list's popup is closed when it is still the current input.
  if (ctlCurInput_ && hostsvc::Upper(ctlCurInput_->Name()) == "RECLIST") {
    if (auto* receipts = dynamic_cast<host::ReceiptList*>(ctlCurInput_)) receipts->PopRefer(false);
  }
  if (MP::StrToDbl(strGrdCell(r, G::colDiscountRate, true)) == 0)
    WriteGrd(txt::Format(100.0, MP::DiscountFormat()), r, G::colDiscountRate, true);
  // The chosen line brings a quantity and a unit: the line's price stays what it was per base unit, and
  // every figure that follows from the quantity is worked out again, so none is left from before.
  RecalcInUnit(r, priceFactor, MP::StrToDbl(grid.TextMatrix(r, G::colUnitFactor)));
  return result;
}

// Copies a sale-order line's item, unit, auxiliary unit, job, position, custom values and reserve
// fields into row lngRow.
void clsOrder::WriteSaleLineToRow(Long lngRow, db::Resultset& line) {
  const long r = lngRow;
  const Long detail = idOf(line["lngDetailID"]);
  // The source mark keeps the detail id when it matches the row's loaded mark or the shared flag
  // is set. The flag is cleared right after, so it applies to one row only.
  const bool mark = detail == MP::StrToLng(strGrdCell(r, G::colLoadedSourceMark, true)) || MP::blnMarkSourceLine;
  WriteGrd(std::to_string(mark ? detail : 0), r, G::colSourceMark, true);
  MP::blnMarkSourceLine = false;
  WriteGrd(std::to_string(idOf(line["bytDigit"])), r, G::colUnitDigits, true);
  WriteGrd(plain(numberOf(line["dblFactor"])), r, G::colUnitFactor, true);
  WriteGrd(std::to_string(idOf(line["lngJobID"])), r, G::colJobID, true);
  WriteGrd(textOf(line["strJob"]), r, G::colJob, true);
  WriteGrd(textOf(line["strItem"]), r, G::colItem, true);
  WriteGrd(std::to_string(idOf(line["lngItemID"])), r, G::colItemID, true);
  WriteGrd(textOf(line["strReceiptNo"]), r, G::colSourceBillNo, true);
  WriteGrd(textOf(line["strpositionname"]), r, G::colPosition, true);
  WriteGrd(std::to_string(idOf(line["Lngpositionid"])), r, G::colPositionID, true);
  const double group = numberOf(line["dblGroupFactor"]);
  // Values below 1 get a leading "0." format. When there is an auxiliary unit this cell is written
  // again below with FormatFactorText.
  WriteGrd(txt::Format(group, group < 1 ? "0.000000" : "####################.000000"), r, G::colGroupFactor, true);
  const Long auxUnit = idOf(line["lngUnitIDAux"]);
  WriteGrd(std::to_string(auxUnit), r, G::colAuxUnitID, true);
  if (auxUnit > 0) {
    const auto auxDigits = static_cast<Byte>(idOf(line["bytDigitAux"]));
    double auxFactor = numberOf(line["dblFactorAux"]);
    WriteGrd(std::to_string(auxDigits), r, G::colAuxDigits, true);
    WriteGrd(plain(auxFactor), r, G::colAuxFactor, true);
    WriteGrd(MP::FormatFactorText(group), r, G::colGroupFactor, true);
    WriteGrd(textOf(line["strUnitNameAux"]), r, G::colAuxUnit, true);
    WriteGrd(MP::ConvertQuantity(plain(numberOf(line["dblQuantityAux"])), auxFactor, auxDigits, 0), r, G::colAuxQuantity,
             true);
  } else {
    WriteGrd("0", r, G::colAuxDigits, true);
    WriteGrd("0", r, G::colAuxFactor, true);
    // With no auxiliary unit, the group-factor cell is set to a single space directly on the grid,
    // not through WriteGrd.
    Window().GrdCol.TextMatrix(r, G::colGroupFactor, " ");
    WriteGrd("", r, G::colAuxUnit, true);
    WriteGrd("0", r, G::colAuxQuantity, true);
  }
  WriteGrd(textOf(line["strUnit"]), r, G::colUnit, true);
  WriteGrd(std::to_string(idOf(line["lngUnitID"])), r, G::colUnitID, true);
  // Each custom name is looked up with that column's list type; an id of 0 leaves the cell empty
  // after trimming.
  for (int k = 0; k < 6; ++k) {
    const Long id = idOf(line["lngCustomID" + std::to_string(k)]);
    WriteGrd(std::to_string(id), r, G::colCustomID0 + k, true);
    std::string code, name;
    if (id != 0) MP::GetListItemCodeName(kCustomListTypes[static_cast<std::size_t>(k)], id, code, name);
    WriteGrd(hostsvc::Trim(hostsvc::Trim(code) + " " + name), r, G::colCustom0 + k, true);
  }
  WriteGrd(textOf(line["strReserve1"]), r, G::colStrReserve1, true);
  WriteGrd(textOf(line["strReserve2"]), r, G::colStrReserve2, true);
  WriteGrd(plain(numberOf(line["dblReserve1"])), r, G::colDblReserve1, true);
  WriteGrd(std::to_string(idOf(line["lngReserve1"])), r, G::colLngReserve1, true);
  WriteGrd(textOf(line["dateReserve"]), r, G::colDateReserve, true);
}

// ---- BOMs of a sale line ------------------------------------------------------------------------------------

void clsOrder::FillRowFromBom(Long& lngRow, Long& lngBomID) {
  // Fills row lngRow's custom values, position and BOM type from BOM lngBomID. A zero BOM or a
  // negative row does nothing.
  if (lngBomID == 0 || lngRow < 0) return;
  std::string select = "SELECT MMBom.Lngcustomid0,MMBom.Lngcustomid1,MMBom.Lngcustomid2,MMBom.Lngcustomid3,"
                       "MMBom.Lngcustomid4,MMBom.LNGCUSTOMID5,";
  std::string joins;
  // A BOM whose position or any joined custom value is inactive is left out; NVL treats a missing
  // joined row as active.
  std::string active = " WHERE NVL(POSITION.BLNISINACTIVE,0)=0";
  for (int k = 0; k < 6; ++k) {
    const std::string n = std::to_string(k);
    select += "CUSTOM" + n + ".strCustomCode||' '||CUSTOM" + n + ".strCustomName AS CUSTOM" + n + "NAME,";
    joins += " LEFT JOIN CUSTOM" + n + " ON MMBOM.LNGCUSTOMID" + n + "=CUSTOM" + n + ".lngCustomID";
    active += " AND NVL(CUSTOM" + n + ".BLNISINACTIVE,0)=0";
  }
  // Attributes 1 and 5 get a type name and 2 to 4 a blank; any other value gives null, which
  // blankIfNull writes as a single space.
  select += "POSITION.LNGPOSITIONID, decode(bytAttribute, 1,'制造BOM',5,'配置BOM',2,' ',3,' ',4,' ') as BomType, "
            "POSITION.strPositionCode||' '||POSITION.strPositionName AS STRPOSITIONNAME FROM MMBOM";
  joins += " LEFT JOIN POSITION ON MMBOM.LNGPOSITIONID=POSITION.LNGPOSITIONID";
  auto rs = hostsvc::Connection().OpenResultset(select + joins + active + " AND MMBOM.lngBOMID=?1",
                                                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lngBomID});
  if (rs->IsEOF()) return;
  const auto blankIfNull = [](const db::Value& v) { return v.isNull() ? std::string(" ") : v.toText(); };
  // The first six select columns are the custom ids, so they are read by index.
  for (int k = 0; k < 6; ++k) WriteGrd(blankIfNull((*rs)[k]), lngRow, G::colCustomID0 + k, true);
  WriteGrd(blankIfNull((*rs)["LNGPOSITIONID"]), lngRow, G::colPositionID, true);
  for (int k = 0; k < 6; ++k)
    WriteGrd(blankIfNull((*rs)["CUSTOM" + std::to_string(k) + "NAME"]), lngRow, G::colCustom0 + k, true);
  WriteGrd(blankIfNull((*rs)["STRPOSITIONNAME"]), lngRow, G::colPosition, true);
  WriteGrd(blankIfNull((*rs)["BomType"]), lngRow, G::colBomType, true);
}

// Reads the item's BOM id and that BOM's attribute and code. If the item is not found, the
// LngBomID the caller passed is used; if the BOM is not found, the other outputs are left
// untouched.
void clsOrder::GetBomInf(Long& lngItemID, Byte& bytAttribute, Long& LngBomID, std::string& strAttribute,
                         std::string& StrBom) {
  db::Connection& db = hostsvc::Connection();
  auto item = db.OpenResultset("select LngBOMID from Item where lngItemID=?1", db::CursorType::Static,
                               db::LockType::ReadOnly, {lngItemID});
  if (!item->IsEOF()) LngBomID = idOf((*item)[0]);
  auto bom = db.OpenResultset("select bytAttribute,strBOMCode  from MMBOM where LngBOMID=?1", db::CursorType::Static,
                              db::LockType::ReadOnly, {LngBomID});
  if (bom->IsEOF()) return;
  // A null BOM code is returned as "0".
  StrBom = (*bom)[1].isNull() ? std::string("0") : (*bom)[1].toText();
  bytAttribute = static_cast<Byte>(idOf((*bom)[0]));
  // Only attributes 1 and 5 get a name; any other is reported as 0 with an empty name.
  if (bytAttribute == 1) {
    strAttribute = "制造BOM";
  } else if (bytAttribute == 5) {
    strAttribute = "配置BOM";
  } else {
    strAttribute.clear();
    bytAttribute = 0;
  }
}

}  // namespace brennick
