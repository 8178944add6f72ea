// The detail grid of a bill: the fixed meaning of its 82 columns, and the descriptor each column gets
// when a controller binds to a bill window. Row 0 holds the template's captions; bill lines are rows 1
// to Rows - 1, and a line counts as filled only when its item ID (column 60) is set.
#pragma once
#include <array>
#include <cstdint>

namespace brennick {

namespace BillGrid {
constexpr int colDetailID = 0;
constexpr int colItem = 1;
constexpr int colCustom0 = 2, colCustom1 = 3, colCustom2 = 4, colCustom3 = 5, colCustom4 = 6, colCustom5 = 7;
constexpr int colBomType = 8;
constexpr int colBom = 9;
constexpr int colSourceBillNo = 10;
constexpr int colPartnerOrderNo = 11;
constexpr int colPartnerItemCode = 12;
constexpr int colPartnerItemName = 13;
constexpr int colPosition = 14;
constexpr int colUnit = 15;
constexpr int colQuantity = 16;
constexpr int colGroupFactor = 17;
constexpr int colAuxUnit = 18;
constexpr int colAuxQuantity = 19;
constexpr int colPrice = 20;
constexpr int colPriceTax = 21;
constexpr int colDiscountRate = 22;
constexpr int colCurrAmount = 23;
constexpr int colAmount = 24;
constexpr int colCurrAmountTax = 25;
constexpr int colAmountTax = 26;
constexpr int colDoneQuantity = 27;
constexpr int colDoneQuantityAux = 28;
constexpr int colClosed = 29;
constexpr int colTaxName = 30;
constexpr int colCurrTax = 31;
constexpr int colTax = 32;
constexpr int colPromiseDate = 33;
constexpr int colJob = 34;
constexpr int colDiscPrice = 35;
constexpr int colDiscPriceTax = 36;
constexpr int colUndiscountedCurrAmount = 37;
constexpr int colUndiscountedCurrAmountTax = 38;
constexpr int colUndiscountedAmount = 39;
constexpr int colUndiscountedAmountTax = 40;
constexpr int colStrReserve1 = 41;
constexpr int colStrReserve2 = 42;
constexpr int colDblReserve1 = 43;
constexpr int colLngReserve1 = 44;
constexpr int colDateReserve = 45;
constexpr int colPlanNo = 46;
constexpr int colPurchasePlanNo = 47;
constexpr int colAskPurchaseNo = 48;
constexpr int colAskPriceNo = 49;
// The texts a stored line's figures showed when the line was loaded or last saved (BillWindow::
// ShownFigures); empty for a line not stored.
constexpr int colShownFigures = 50;
constexpr int colPurchasePlanDetailID = 52;
constexpr int colUnitFactor = 53;
constexpr int colBaseQuantity = 54;
constexpr int colLoadedBaseQuantity = 55;
constexpr int colAuxFactor = 56;
constexpr int colUnitDigits = 57;
constexpr int colAuxDigits = 58;
constexpr int colAuxUnitID = 59;
constexpr int colItemID = 60;
constexpr int colUnitID = 61;
constexpr int colTaxID = 62;
constexpr int colJobID = 63;
constexpr int colCustomID0 = 64, colCustomID1 = 65, colCustomID2 = 66, colCustomID3 = 67, colCustomID4 = 68,
              colCustomID5 = 69;
constexpr int colSourceDetailID = 70;
constexpr int colBomID = 71;
constexpr int colPositionID = 72;
constexpr int colStoredQuantity = 73;
constexpr int colStoredQuantityAux = 74;
constexpr int colPlanID = 75;
constexpr int colStoredItemID = 76;
constexpr int colAskPurchaseDetailID = 77;
constexpr int colQuoteDetailID = 78;
constexpr int colLoadedSourceMark = 79;
constexpr int colSourceMark = 80;

constexpr int ColumnCount = 82;

// The links to source documents that a pasted line drops, in the order they are cleared: a pasted line
// is a line of its own.
constexpr std::array<int, 11> sourceLinks{colPurchasePlanDetailID, colQuoteDetailID, colAskPurchaseDetailID,
                                          colBomID, colSourceDetailID, colSourceBillNo, colAskPriceNo,
                                          colAskPurchaseNo, colPlanNo, colPurchasePlanNo, colSourceMark};
}  // namespace BillGrid

// Kinds of head fields and grid columns (HeadFieldKind and the column kinds share the numbers).
namespace FieldKind {
constexpr std::int32_t Text = 0, Number = 1, Date = 2, List = 3, BillNumber = 5, SourceLines = 8,
                       SmartAccounting = 9;
}

// Which bill window a default applies to.
enum class BillScope : std::uint8_t { Both, Sale, Purchase, Neither };

// One column of the grid: its name and the descriptor it gets at binding in the windows its scope
// names (elsewhere it is a hidden text column of width 0), and in which windows the loaders grey it.
struct BillGridColumn {
  int index;
  const char* name;  // nullptr for the columns that are not used
  std::int32_t kind;
  std::int32_t listType;
  std::uint8_t idColumn;
  bool allowAdd;
  bool visible;
  std::int32_t width;
  bool readOnly;
  BillScope scope;
  BillScope greyedAfterLoad;
};

// Columns 0 to 81, in order.
const std::array<BillGridColumn, BillGrid::ColumnCount>& BillGridColumns();

// The columns whose cell is written with a number format (quantity, prices, discount, amounts).
bool HasNumberFormat(int column);

}  // namespace brennick
