// An item picked in the item column fills its line: units of the window's side, tax, stock position,
// custom items, the default discount, the links it drops, and its price by the partner's quotation or
// price inquiry, the item's reference prices or the sale prices by quantity. A kit brings its component
// lines from the host; each is filled as a picked item's line is, then priced as a kit's line.
#include <algorithm>
#include <array>
#include <string>

#include "boundary/module_public.h"
#include "boundary/service_ref.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/business_rules.h"
#include "host/controls.h"
#include "host/public_forms.h"
#include "platform/db/db.h"
#include "platform/text/number.h"

namespace brennick {

using host::Byte;
using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

bool clsOrder::PickItem(Long row) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  auto* list = dynamic_cast<host::ListText*>(ctlCurInput_);
  if (!list) return true;
  Long item = list->Id();
  const Long heldItem = MP::StrToLng(strGrdCell(row, G::colItemID, true));
  if (item == heldItem) return true;
  const bool sale = !IsPurchase();
  const std::string itemText = list->Text();
  // The record of the item the line held, before the picked item's takes its place.
  const host::ItemInfoRecord held = RowItemInfo(row);

  if (MP::StrToDbl(strDiscountRate) == 0) strDiscountRate = "100.00";
  const Long partner = MP::StrToLng(w.lblHead(0).Tag());
  host::ItemInfoRecord fresh;
  MP::LoadItemProperties(item, fresh, partner, "");

  double P = 0;
  if (w.mblnAutoQuerryPrice) {
    Long priceTax = 0;
    P = PartnerPrice(item, partner, getFieldID(9), getFieldID(12), priceTax).value_or(0);
    if (priceTax > 0) fresh.lngTaxID = priceTax;
  }

  // A kit or combination whose expansion writes no line leaves the line empty, the cursor on its item.
  const auto noLines = [&] {
    EmptyLine(row, 0);
    grid.Row(lngOldRow);
    grid.Col(G::colItem);
  };

  if (fresh.bytProductKind == 3) {
    Long written = 0;
    const long keepRow = grid.Row(), keepCol = grid.Col();
    grid.Row(row);
    detail::Service(MP::mgclsPublicForm, "mgclsPublicForm").ExpandKitItem(&w, item, written);
    if (written > 0) {
      if (ctlCurInput_) ctlCurInput_->Move(-3200, -3200, ctlCurInput_->Width(), ctlCurInput_->Height());
      ctlCurInput_ = nullptr;
      if (keepRow < grid.Rows()) grid.Row(keepRow);
      grid.Col(keepCol);
      TakeKitLines(row, written);
      blnIsChanged = true;
    } else {
      noLines();
    }
    return true;
  }

  // The BOM column is open to the keyboard for the item picked, not for the one it replaces (a new line
  // replaces none); a BOM chosen for the item replaced goes with it as the line is filled.
  if (sale) GridColumn(G::colBom).blnVisible = fresh.bytBomKind == 1 || fresh.bytBomKind == 2;
  FillItemLine(row, item, fresh.lngTaxID, false);
  grid.Col(G::colItem);

  const std::string discountFormat = MP::DiscountFormat();
  if (!sale) {
    double discount = w.DblGetDiscRate(partner, item, getFieldID(9));
    if (discount == 0) discount = 100;
    WriteGrd(txt::Format(discount, discountFormat), lngOldRow, G::colDiscountRate, true);
  } else {
    // A sale line keeps a discount typed, not the default the item it held brought: that one gives way to
    // the picked item's, as on a line typed with it from the first.
    const auto defaultOf = [&](const host::ItemInfoRecord& r) {
      return r.dblDefaultDiscountRate != 0 ? r.dblDefaultDiscountRate : MP::StrToDbl(strDiscountRate);
    };
    const bool empty = hostsvc::Trim(grid.TextMatrix(lngOldRow, G::colDiscountRate)).empty();
    const bool brought = held.lngItemID != 0 && MP::StrToDbl(strGrdCell(lngOldRow, G::colDiscountRate, true)) ==
                                                    MP::StrToDbl(txt::Format(defaultOf(held), discountFormat));
    if (empty || brought) WriteGrd(txt::Format(defaultOf(fresh), discountFormat), lngOldRow, G::colDiscountRate, true);
  }

  if (fresh.blnCombination && !fresh.blnAssembly && !InputIsParked()) {
    grid.Row(lngOldRow);
    const long left = ctlCurInput_->Left(), top = ctlCurInput_->Top();
    ctlCurInput_->Move(-5000, -2000, ctlCurInput_->Width(), ctlCurInput_->Height());
    Long written = 0;
    detail::Service(MP::mgclsPublicForm, "mgclsPublicForm").ExpandKitItem(&w, item, written);
    if (written <= 0) {
      // Nothing of the combination stands on the line: the input stays on the item, as for a kit.
      ctlCurInput_->Move(left, top, ctlCurInput_->Width(), ctlCurInput_->Height());
      noLines();
      return true;
    }
    // The component lines are filled and priced as a kit's lines are.
    TakeKitLines(row, written);
    ColIsGray(G::colDoneQuantity, true);
    return true;
  }

  WriteGrd(itemText, row, G::colItem, true);
  double f = MP::StrToDbl(grid.TextMatrix(row, G::colUnitFactor));
  const auto priceInto = [&](int col, double value) {
    WriteGrd(plain(value), row, col, true);
    Calculate(row, col);
  };
  // The row's record, loaded for the item with its custom defaults above.
  const host::ItemInfoRecord rec = mItemInfo_[static_cast<std::size_t>(row)];
  const bool priceRight = MP::HasRight(w.Policy().input.priceRight, 0);
  if (!sale) {
    if (priceRight) {
      if (P > 0) {
        priceInto(G::colPrice, P * f);
      } else {
        Long changed = G::colPriceTax;
        SetPurchaseDefaultPrice(row, changed);
        Calculate(row, G::colPriceTax);
      }
    } else {
      priceInto(G::colPriceTax, ItemPriceInBill(rec.dblPurchasePriceTax, f));
    }
  } else {
    if (priceRight) {
      if (P > 0) {
        priceInto(G::colPrice, P * f);
      } else {
        double reference = -1;
        if (rec.bytDiscountKind != 0)
          reference = rec.dblLastSalePriceTax > 0 ? rec.dblLastSalePriceTax : rec.dblStandardSalePrice;
        else if (rec.dblLastSalePrice != 0)
          reference = rec.dblLastSalePriceTax;
        else if (MP::StrToDbl(strGrdCell(row, G::colPriceTax, true)) == 0)
          reference = rec.dblStandardSalePrice;
        if (reference >= 0) WriteGrd(plain(ItemPriceInBill(reference, f)), row, G::colPriceTax, true);
        Calculate(row, G::colPriceTax);
      }
    } else {
      priceInto(G::colPriceTax, ItemPriceInBill(rec.dblStandardSalePrice, f));
    }
    Long itemID = item;
    if (P == 0 && !blnPriceBaseIs5(itemID)) {
      const double baseQuantity = RowBaseQuantity(row);
      host::Integer kind = 1;
      std::string priceText;
      hostsvc::Business().GetSaleQuantityPrice(12, partner, item, MP::StrToLng(strGrdCell(row, G::colUnitID, true)),
                                               baseQuantity, 0, kind, priceText, false, EffectiveRate());
      if (!hostsvc::Trim(priceText).empty()) WriteGrd(priceText, row, G::colPriceTax, true);
      Calculate(row, G::colPriceTax);
    }
  }
  const host::ItemInfoRecord& current = mItemInfo_[static_cast<std::size_t>(row)];
  if (MP::StrToDbl(strGrdCell(row, G::colPrice, true)) == 0 && current.blnUseReferencePrice)
    priceInto(G::colPrice, ItemPriceInBill(sale ? current.dblLastSalePrice : current.dblLastPurchasePrice, f));
  return true;
}

void clsOrder::FillItemLine(Long row, Long item, Long taxID, bool keepUnit) {
  ui::FlexGrid& grid = Window().GrdCol;
  // An item whose record gives no tax leaves the line none: the tax of the item it replaces is not its own.
  if (taxID > 0) {
    SetRowTax(taxID, row);
  } else {
    WriteGrd("", row, G::colTaxID, true);
    WriteGrd("", row, G::colTaxName, true);
  }
  double group = 0, factor = 0, auxFactor = 0;
  Long unitID = 0, digits = 0, auxUnitID = 0, auxDigits = 0, v1 = 0, v2 = 0;
  std::string unitName, auxName;
  MP::GetItemUnitInfo(IsPurchase() ? 1 : 2, item, group, unitID, unitName, factor, digits, auxUnitID, auxName,
                      auxFactor, auxDigits, v1, v2);
  if (keepUnit) {
    // The line's quantity is in the unit it holds: the group factor is the one for that unit.
    unitID = MP::StrToLng(grid.TextMatrix(row, G::colUnitID));
    unitName = grid.TextMatrix(row, G::colUnit);
    factor = MP::StrToDbl(grid.TextMatrix(row, G::colUnitFactor));
    digits = MP::StrToLng(grid.TextMatrix(row, G::colUnitDigits));
  }
  if (auxFactor != 0) group = group * factor / auxFactor;
  if (blnItemWithoutPosition(item)) {
    WriteGrd("", row, G::colPositionID, true);
    WriteGrd("", row, G::colPosition, true);
  }
  WriteGrd("0", row, G::colPriceTax, true);
  std::array<bool, 6> locks{};
  SetRowCustomDefaults(row, item, locks, true);
  WriteGrd(std::to_string(item), row, G::colItemID, true);
  WriteGrd(std::to_string(digits), row, G::colUnitDigits, true);
  WriteGrd(std::to_string(auxDigits), row, G::colAuxDigits, true);
  WriteGrd(MP::FormatFactorText(group), row, G::colGroupFactor, true);
  {
    // The item's default position; the row of an item that is gone keeps the one it has.
    auto position = hostsvc::Connection().OpenResultset("SELECT lngPositionID FROM Item WHERE lngItemID=?1",
                                                        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {item});
    const bool found = !position->IsEOF();
    const Long positionID = found ? idOf((*position)[0]) : 0;
    position->Close();
    if (found) SetRowPosition(row, item, positionID, true);
  }
  WriteGrd(std::to_string(unitID), row, G::colUnitID, true);
  WriteGrd(unitName, row, G::colUnit, true);
  WriteGrd(plain(factor), row, G::colUnitFactor, true);
  WriteGrd(std::to_string(auxUnitID), row, G::colAuxUnitID, true);
  WriteGrd(auxName == "0" ? std::string() : auxName, row, G::colAuxUnit, true);
  WriteGrd(plain(auxFactor), row, G::colAuxFactor, true);
  SetRowPartnerItemCode(row);
  SettleItemOnRow(row);
}

void clsOrder::SettleItemOnRow(Long row) {
  for (int c : G::sourceLinks) {
    const bool id = c == G::colPurchasePlanDetailID || c == G::colQuoteDetailID || c == G::colAskPurchaseDetailID ||
                    c == G::colBomID || c == G::colSourceDetailID || c == G::colSourceMark;
    WriteGrd(id ? "0" : "", row, c, true);
  }
  WriteGrd("", row, G::colBomType, true);
  WriteGrd("", row, G::colBom, true);
  // The quantity is held to the digits of the unit the row holds now, as typing it would hold it (held to
  // none, the cell is left empty, as a 0 typed leaves it); the auxiliary quantity follows from the quantity
  // held, and the line's figures follow from both wherever the caller calculates the line.
  WriteGrd(strGrdCell(row, G::colQuantity, true), row, G::colQuantity, true);
  CalcAuxQuantity(row);
}

void clsOrder::EmptyLine(Long row, Long fromCol) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (row < grid.FixedRows() || row >= grid.Rows()) return;
  for (long c = std::max<long>(fromCol, 0); c < grid.Cols(); ++c) grid.TextMatrix(row, c, "");
  // The red of a negative goes with the number it was drawn for.
  DrawSignsOfRow(row);
  if (static_cast<std::size_t>(row) < mItemInfo_.size()) mItemInfo_[static_cast<std::size_t>(row)] = host::ItemInfoRecord{};
}

void clsOrder::DrawSignsOfRow(Long row) {
  ui::FlexGrid& grid = Window().GrdCol;
  for (long c = 1; c < grid.Cols(); ++c) {
    if (!IsNumberColumn(c)) continue;
    const std::string text = hostsvc::Trim(grid.TextMatrix(row, c));
    const bool minus = !text.empty() && text.front() == '-';
    if (minus || grid.CellForeColorAt(row, c) == kRed) WriteGrd(text.empty() ? "0" : text, row, c, true);
  }
}

void clsOrder::TakeKitLines(Long firstRow, Long count) {
  ui::FlexGrid& grid = Window().GrdCol;
  for (long row = firstRow; row < firstRow + count && row < grid.Rows(); ++row) {
    const Long item = MP::StrToLng(grid.TextMatrix(row, G::colItemID));
    if (item <= 0) continue;
    // The host writes plain signed numbers over what the row held.
    DrawSignsOfRow(row);
    // The host gave the component its unit and quantity; everything else comes as for a picked item,
    // with the item's own tax (no partner's price speaks for a component).
    setItemproperty(static_cast<host::Integer>(row), item);
    FillItemLine(row, item, mItemInfo_[static_cast<std::size_t>(row)].lngTaxID, true);
  }
  PriceSetItemRows(firstRow, count, G::colPriceTax);
}

}  // namespace brennick
