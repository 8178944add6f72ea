// Entering a grid cell: whether the cell may be edited at all, which input suits its column, and the
// cell's value loaded into that input laid over it. The same floating input serves the head; a cell
// commits through SaveInput2Form like every other place.
#include <array>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "host/controls.h"
#include "host/record_class.h"
#include "platform/db/db.h"
#include "platform/text/date.h"

namespace brennick {

using host::Integer;
using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

bool clsOrder::InputOnSheet() const { return ctlCurInput_ && ctlCurInput_->Left() >= 0; }

void clsOrder::StandOnCell(long row, long col) {
  bytRegion = InputRegion::GridCell;
  bytIndex = static_cast<host::Byte>(col);
  lngOldRow = row;
  lngOldCol = col;
}

void clsOrder::NoteCurrentLine() {
  if (static_cast<std::size_t>(Window().GrdCol.Row()) < mItemInfo_.size())
    BuildNoteMsg(false);
  else
    Window().lblNote(1).Caption("");
}

void clsOrder::grdCol_EnterCell() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  blnIsBomTypeCol = false;
  const long R = grid.Row(), C = grid.Col();
  if (!mblnEdit() || !TakesEverything() || !blnCtrlBinding) return;

  const bool sale = !IsPurchase();
  const Long item = MP::StrToLng(strGrdCell(R, G::colItemID, true));
  if (between(C, G::colGroupFactor, G::colAuxQuantity) && !blnHasAuxUnitGroup(item)) return;
  if (sale && (C == G::colBomType || C == G::colBom)) {
    const host::Byte bomKind = RowItemInfo(R).bytBomKind;
    if (bomKind != 1 && bomKind != 2) return;
  }
  if (between(C, G::colCustom0, G::colCustom5) && item != 0) {
    std::array<bool, 6> locks{};
    SetRowCustomDefaults(R, item, locks, false);
    if (locks[static_cast<std::size_t>(C - G::colCustom0)]) return;
  }
  if (C >= 0 && C < GridColumnCount() && GridColumn(static_cast<int>(C)).blnReadOnly) return;
  if (ctlCurInput_) {
    if (!SaveInput2Form(true)) return;
    if (ctlCurInput_) ctlCurInput_->Move(-10000, -10000, 500, ctlCurInput_->Height());
    ctlCurInput_ = nullptr;
  }
  // The commit may have changed the grid (a kit's rows): the cell is taken again.
  const long row = grid.Row(), col = grid.Col();
  if (!w.chkPrint(2).Enabled() || w.chkPrint(2).Value() == 1) return;
  if (!hostsvc::Trim(grid.TextMatrix(row, G::colClosed)).empty() && col != G::colClosed) {
    Integer first = 0;
    cmdButton_Click(first);
    return;
  }
  if (row == 0 || col == 0) return;
  if (!blnRowIsVisible(row)) {
    // The keys move a line at a time; a check may lead to a line further off, which comes to the top.
    RestoreOnExit self(blnSelfScroll_, true);
    grid.TopRow(grid.TopRow() > row ? grid.TopRow() - 1 : grid.TopRow() + 1);
    if (!blnRowIsVisible(row)) grid.TopRow(row);
  }
  // The column too, before any input opens: the list of sale lines lays itself over the cell where the
  // cell stands as it opens, and an input opened over a cell out of sight holds the focus off the sheet
  // while what is typed into it goes nowhere. A cell that opens nothing comes into view as well: the
  // keys stand on it.
  ShowGridCol(col);
  // A cell the line keeps opens nothing, and the keys go on from it: the cell is the place they stand on.
  if (col == G::colCurrTax || col == G::colTax) {
    const Long taxID = MP::StrToLng(strGrdCell(row, G::colTaxID, true));
    if (MP::GetTaxRate(taxID, sale ? 0 : -1) == 0) return StandOnCell(row, col);
  }
  // A line a stock document executed keeps its item: neither typed over nor taken from another source line.
  if (KeptByExecutedLine(row, col)) return StandOnCell(row, col);
  const Long rowItem = MP::StrToLng(strGrdCell(row, G::colItemID, true));
  // A line whose item keeps no stock (a service) takes no position, however the keys come to its cell.
  if (col == G::colPosition && blnItemWithoutPosition(rowItem)) return StandOnCell(row, col);

  const bool toItem = sale ? col != G::colItem && rowItem == 0
                           : col != G::colItem && col != G::colSourceBillNo && rowItem == 0 &&
                                 MP::StrToLng(strGrdCell(row, G::colSourceDetailID, true)) == 0;
  if (toItem) {
    ctlCurInput_ = nullptr;
    grid.Col(G::colItem);
    grdCol_EnterCell();
    return;
  }
  if (!HoldsRightsForColumn(col)) return;

  bytIndex = static_cast<host::Byte>(col);
  lngOldCol = col;
  lngOldRow = row;
  bytRegion = InputRegion::GridCell;

  if (sale && (RowItemInfo(row).bytDiscountKind & 2) != 0) {
    if ((col == G::colPrice || col == G::colPriceTax) && blnMouseEntry_ &&
        MP::StrToDbl(strGrdCell(row, G::colQuantity, true)) > 0) {
      bool byMouse = true;
      if (GetDiscPrice(byMouse)) return;
    }
    if (between(col, G::colDiscountRate, G::colAmountTax) || col == G::colCurrTax || col == G::colTax) return;
  }
  NoteCurrentLine();
  // Building the line may have changed the grid's rows (a row whose item is gone).
  if (row >= grid.Rows()) return;

  if (col > grid.Cols() - 1) return;
  host::HostControl* input = ChooseCellInput(row, col);
  if (!input) {
    // The list of source lines lays itself over the cell as it opens.
    if (ctlCurInput_) NoteInputOpened();
    return;
  }
  ctlCurInput_ = input;
  quietly([&] {
    if (input->TabIndex() != 0) input->TabIndex(0);
  });

  if (auto* text = dynamic_cast<host::TEdit*>(input)) quietly([&] { text->Container(&w); });
  if (auto* list = dynamic_cast<host::ListText*>(input))
    quietly([&] { list->ParenthWnd(static_cast<Long>(grid.hWnd())); });
  Grid2Button(row, col);
  quietly([&] {
    if (!input->Visible()) input->Visible(true);
  });
  quietly([&] { input->ZOrder(0); });
  quietly([&] {
    if (input->Visible() && input->Enabled() && w.Enabled()) input->SetFocus();
  });
  PlaceInputOnCell(row, col, false);

  const host::Byte idColumn = GridColumn(static_cast<int>(col)).bytIDColumn;
  lngOpenCellID_ = idColumn ? MP::StrToLng(strGrdCell(row, idColumn, true)) : 0;
  bytRegion = InputRegion::GridCell;
  bytIndex = static_cast<host::Byte>(col);
  quietly([&] { input->ZOrder(0); });
  if (col == G::colPrice || col == G::colPriceTax) {
    quietly([&] {
      input->SelStart(0);
      input->SelLength(static_cast<Long>(input->Text().size()));
    });
  }
  NoteInputOpened();
}

host::HostControl* clsOrder::ChooseCellInput(Long R, Long C) {
  BillForm& w = Window();
  const GridColumnDescriptor& column = GridColumn(static_cast<int>(C));
  const bool sale = !IsPurchase();
  switch (column.lngKind) {
    case FieldKind::Text: {
      host::TEdit& text = w.txtInput();
      if (C == G::colStrReserve1 || C == G::colStrReserve2) quietly([&] { text.MaxLength(60); });
      if (C == G::colPartnerOrderNo || C == G::colPartnerItemCode) quietly([&] { text.MaxLength(30); });
      if (C == G::colPartnerItemName) quietly([&] { text.MaxLength(80); });
      return &text;
    }
    case FieldKind::Number: {
      host::CalEdit& amount = w.curInput();
      const auto set = [&](Long length, Integer digits) {
        quietly([&] { amount.MaxLength(length); });
        quietly([&] { amount.Digits(digits); });
      };
      switch (C) {
        case G::colQuantity:
          set(12, static_cast<Integer>(MP::StrToLng(w.GrdCol.TextMatrix(R, G::colUnitDigits))));
          return &amount;
        case G::colAuxQuantity:
          set(12, static_cast<Integer>(MP::StrToLng(w.GrdCol.TextMatrix(R, G::colAuxDigits))));
          return &amount;
        case G::colGroupFactor:
          set(8, 2);
          return &amount;
        case G::colDblReserve1:
          set(22, 9);
          return &amount;
        case G::colLngReserve1:
          set(10, 9);
          return &amount;
        case G::colPrice:
        case G::colPriceTax: {
          quietly([&] { amount.MaxLength(12); });
          if (!sale) return &amount;
          Long item = MP::StrToLng(strGrdCell(R, G::colItemID, true));
          if (blnPriceBaseIs5(item) || !w.refPrice()) return &amount;
          const double base = RowBaseQuantity(R);
          const double rate = EffectiveRate();
          Integer kind = C == G::colPrice ? 0 : 1;
          std::string single;
          auto list = hostsvc::Business().GetSaleQuantityPrice(12, MP::StrToLng(w.lblHead(0).Tag()), item,
                                                               MP::StrToLng(strGrdCell(R, G::colUnitID, true)), base, 0,
                                                               kind, single, true, rate);
          if (!list) return &amount;
          host::PriceList& prices = *w.refPrice();
          prices.RstForGrid(std::move(list));
          quietly([&] { prices.BackColor(static_cast<Long>(w.GrdCol.BackColor())); });
          quietly([&] {
            if (prices.Appearance() == 1) {
              prices.Appearance(0);
              prices.BorderStyle(0);
            }
          });
          return &prices;
        }
        default:
          set(12, 9);
          return &amount;
      }
    }
    case FieldKind::Date:
      return &w.dtmInput();
    case FieldKind::List:
      PrepareListColumn(R, C);
      switch (C) {
        case G::colItem:
          return &w.refInput(2);
        case G::colBomType:
          return sale ? &w.refInput(5) : nullptr;
        case G::colBom:
          return sale ? &w.refInput(3) : nullptr;
        case G::colPosition:
          return &w.refInput(4);
        default:
          return &w.refInput(0);
      }
    case FieldKind::SourceLines:
      if (sale || C != G::colSourceBillNo || w.GrdCol.ColWidth(C) < 400 || !w.recList()) return nullptr;
      ShowReceiptList();
      return nullptr;
    default:
      return &w.txtInput();
  }
}

void clsOrder::PrepareListColumn(Long R, Long C) {
  BillForm& w = Window();
  const GridColumnDescriptor column = GridColumn(static_cast<int>(C));
  if (C == G::colItem) return setRefer(2);
  if (C == G::colBom) return setRefer(3);
  if (C == G::colPosition) return setRefer(4);
  if (C == G::colBomType) {
    blnIsBomTypeCol = true;
    host::ListText& kinds = w.refInput(5);
    quietly([&] { kinds.SeekCol("-1,2"); });
    kinds.ClearRefer();
    quietly([&] { kinds.Locked(true); });
    kinds.AddRefer("制造BOM\t1");
    kinds.AddRefer("配置BOM\t2");
    quietly([&] { kinds.ColWidth(2, 20); });
    quietly([&] { kinds.ColWidth(1, 0); });
    quietly([&] { kinds.ColWidth(0, 0); });
    const std::string shown = hostsvc::Trim(w.GrdCol.TextMatrix(R, G::colBomType));
    if (shown == "制造BOM") quietly([&] { kinds.ReferRow(0); });
    if (shown == "配置BOM") quietly([&] { kinds.ReferRow(1); });
    // The list shows the line's own kind, or none: never the kind of the line it served before, which
    // the clerk would take for this line's and which, typed again, would read as left unchanged.
    quietly([&] { kinds.Text(shown == "制造BOM" || shown == "配置BOM" ? shown : std::string()); });
    quietly([&] { kinds.Tag(""); });
    quietly([&] { kinds.Appearance(0); });
    quietly([&] { kinds.BorderStyle(0); });
    return;
  }
  host::ListText& ref = w.refInput(0);
  quietly([&] { ref.BorderStyle(0); });
  const Long item = MP::StrToLng(strGrdCell(R, G::colItemID, true));
  if (between(C, G::colCustom0, G::colCustom5)) {
    const std::string sql = clsRecord->GetAttributeListSQL(kCustomListTypes[static_cast<std::size_t>(C - G::colCustom0)], item);
    ref.sql(sql);
    ref.Recordset(hostsvc::Trim(sql).empty() ? nullptr : hostsvc::Connection().OpenResultset(sql, db::CursorType::Static));
  } else if (C == G::colUnit || C == G::colAuxUnit) {
    Long key = 0;
    ref.sql(clsRecord->GetListSQL(column.lngListType, item, key, 0, 0, 0, 0, ""));
    quietly([&] { ref.SeekCol("1,2,3"); });
    key = 0;
    ref.Recordset(clsRecord->GetListResultset(column.lngListType, item, key, 0, 0, 0, 0, ""));
  } else {
    Long key = 0;
    ref.sql(clsRecord->GetListSQL(column.lngListType, 0, key, 0, 0, 0, 0, ""));
    quietly([&] { ref.SeekCol(C == G::colTaxName ? "1,2" : "1,2,3"); });
    key = 0;
    ref.Recordset(clsRecord->GetListResultset(column.lngListType, 0, key, 0, 0, 0, 0, ""));
  }
  if (column.blnAllowAdd) addEditEntries(ref);
  ref.ListTag(MP::GetListRefTag(column.lngListType));
}

void clsOrder::Grid2Button(Long lngRowno, Long lngColNo) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  if (!blnCtrlBinding || !ctlCurInput_ || lngRowno < 1 || lngRowno > grid.Rows() - 1) return;
  RestoreOnExit quiet(blnChangeEvent, false);
  host::HostControl& input = *ctlCurInput_;
  const GridColumnDescriptor& column = GridColumn(static_cast<int>(lngColNo));
  switch (column.lngKind) {
    case FieldKind::List: {
      auto* list = dynamic_cast<host::ListText*>(&input);
      if (!list) return;
      if (column.bytIDColumn > grid.Cols() - 1) {
        ShowMsgOther(static_cast<Long>(w.hWnd()), "指定存放ID列越界", kInformation, "");
        return;
      }
      if (lngColNo == G::colBomType) return;  // the kind's list row follows the text (PrepareListColumn)
      const Long id = column.bytIDColumn ? MP::StrToLng(strGrdCell(lngRowno, column.bytIDColumn, true)) : 0;
      if (list->Id() != id) list->SeekId(id);
      // A list that could not be positioned on the cell's entry (none, or a free-typed value) may still
      // show the entry of the place it served before: the cell's own text replaces it, or committing the
      // cell would take that other entry over.
      if (list->Id() <= 0 || list->Id() != id) TextOfCtrInput(strGrdCell(lngRowno, lngColNo, true));
      return;
    }
    case FieldKind::Number: {
      if (auto* amount = dynamic_cast<host::CalEdit*>(&input)) {
        Long digits = -1;
        switch (lngColNo) {
          case G::colPrice:
          case G::colPriceTax:
            digits = hostsvc::Base().PriceDecimals();
            break;
          case G::colCurrAmount:
          case G::colCurrAmountTax:
          case G::colCurrTax:
            digits = intCurDecS;
            break;
          case G::colAmount:
          case G::colAmountTax:
          case G::colTax:
            digits = hostsvc::Base().AmountDecimals();
            break;
          case G::colLngReserve1:
            digits = 9;
            quietly([&] { amount->MaxLength(10); });
            break;
          default:
            break;
        }
        if (digits >= 0) quietly([&] { amount->Digits(static_cast<Integer>(digits)); });
      }
      input.Text(strGrdCell(lngRowno, lngColNo, true));
      return;
    }
    case FieldKind::Date: {
      const std::string shown = hostsvc::Trim(grid.TextMatrix(lngRowno, lngColNo));
      const auto date = txt::TryParseDate(shown);
      input.Text(date ? txt::Format(*date) : shown);
      return;
    }
    default:
      input.Text(grid.TextMatrix(lngRowno, lngColNo));
      return;
  }
}

}  // namespace brennick
