/*
 * Holds the descriptor of every grid column as one constant table of 82 rows, giving each column
 * its name, kind, host list type, ID column, width, read-only flag and the windows it is bound and
 * greyed in. A compile-time check ties each row's position to its index, so callers can read
 * BillGridColumns by the BillGrid constants directly. HasNumberFormat is answered apart from the
 * table: a column's kind does not decide whether its cells are written with a number format.
 */
#include "controller/bill_grid.h"

namespace brennick {

namespace {

using K = std::int32_t;
// The one-letter kind aliases keep each table row on one line, and K matches the int32 kind field.
// For example, the row {1, "colItem", L, 33, 60, ...} makes the item a list column of host list
// type 33 whose chosen ID goes to column 60, colItemID.
constexpr K T = FieldKind::Text, N = FieldKind::Number, D = FieldKind::Date, L = FieldKind::List,
            S = FieldKind::SourceLines;
// The same four scope aliases fill both the windows field and the greyed-after-load field.
// colPlanNo (46) has All and Purch: it is bound in both windows but greyed only in the purchase
// window after loading. colPartnerItemCode (12) has All and All, so it is greyed in both windows.
constexpr BillScope All = BillScope::Both, Sale = BillScope::Sale, Purch = BillScope::Purchase,
                    No = BillScope::Neither;

// index, name, kind, list type, ID column, allow-add, shown, width, read-only, windows, greyed after load
constexpr std::array<BillGridColumn, BillGrid::ColumnCount> kColumns{{
    {0, "colDetailID", T, 0, 0, false, false, 0, false, All, No},
    {1, "colItem", L, 33, 60, true, true, 400, false, All, No},
    {2, "colCustom0", L, 20, 64, true, true, 400, false, All, No},
    {3, "colCustom1", L, 12, 65, true, true, 400, false, All, No},
    {4, "colCustom2", L, 13, 66, true, true, 400, false, All, No},
    {5, "colCustom3", L, 14, 67, true, true, 400, false, All, No},
    {6, "colCustom4", L, 15, 68, true, true, 400, false, All, No},
    {7, "colCustom5", L, 16, 69, true, true, 400, false, All, No},
    // The BOM kind has fixed choices of its own: no host list, no ID column, no extra entries.
    {8, "colBomType", L, 0, 0, false, true, 400, false, Sale, No},
    {9, "colBom", L, 49, 71, true, true, 400, false, Sale, No},
    {10, "colSourceBillNo", S, 0, 70, true, true, 400, false, Purch, No},
    {11, "colPartnerOrderNo", T, 0, 0, false, true, 420, false, All, No},
    {12, "colPartnerItemCode", T, 0, 0, false, true, 420, true, All, All},
    {13, "colPartnerItemName", T, 0, 0, false, true, 420, true, All, All},
    {14, "colPosition", L, 10, 72, true, true, 400, false, All, No},
    {15, "colUnit", L, 28, 61, true, true, 400, false, All, No},
    {16, "colQuantity", N, 0, 0, false, true, 400, false, All, No},
    // Hidden, but keeps its width for when a template shows it.
    {17, "colGroupFactor", N, 0, 0, false, false, 420, false, All, No},
    {18, "colAuxUnit", L, 41, 59, true, true, 400, false, All, No},
    {19, "colAuxQuantity", N, 0, 0, false, true, 400, false, All, No},
    {20, "colPrice", N, 0, 0, false, true, 400, false, All, No},
    {21, "colPriceTax", N, 0, 0, false, true, 400, false, All, No},
    {22, "colDiscountRate", N, 0, 0, false, true, 400, false, All, No},
    {23, "colCurrAmount", N, 0, 0, false, true, 400, false, All, No},
    {24, "colAmount", N, 0, 0, false, true, 400, false, All, No},
    {25, "colCurrAmountTax", N, 0, 0, false, true, 400, false, All, No},
    {26, "colAmountTax", N, 0, 0, false, true, 400, false, All, No},
    {27, "colDoneQuantity", N, 0, 0, false, true, 400, true, All, All},
    {28, "colDoneQuantityAux", N, 0, 0, false, true, 400, true, All, All},
    {29, "colClosed", T, 0, 0, false, true, 400, false, All, No},
    {30, "colTaxName", L, 29, 62, true, true, 400, false, All, No},
    {31, "colCurrTax", N, 0, 0, false, true, 400, false, All, No},
    {32, "colTax", N, 0, 0, false, true, 400, false, All, No},
    {33, "colPromiseDate", D, 0, 0, false, true, 400, false, All, No},
    {34, "colJob", L, 9, 63, true, true, 400, false, All, No},
    {35, "colDiscPrice", N, 0, 0, false, true, 420, true, All, All},
    {36, "colDiscPriceTax", N, 0, 0, false, true, 420, true, All, All},
    {37, "colUndiscountedCurrAmount", N, 0, 0, false, true, 420, true, All, All},
    {38, "colUndiscountedCurrAmountTax", N, 0, 0, false, true, 420, true, All, All},
    {39, "colUndiscountedAmount", N, 0, 0, false, true, 420, true, All, All},
    {40, "colUndiscountedAmountTax", N, 0, 0, false, true, 420, true, All, All},
    {41, "colStrReserve1", T, 0, 0, false, true, 420, false, All, No},
    {42, "colStrReserve2", T, 0, 0, false, true, 420, false, All, No},
    {43, "colDblReserve1", N, 0, 0, false, true, 420, false, All, No},
    {44, "colLngReserve1", N, 0, 0, false, true, 420, false, All, No},
    {45, "colDateReserve", D, 0, 0, false, true, 400, false, All, No},
    {46, "colPlanNo", T, 0, 0, false, false, 0, false, All, Purch},
    {47, "colPurchasePlanNo", T, 0, 0, false, false, 0, false, All, Purch},
    {48, "colAskPurchaseNo", T, 0, 0, false, false, 0, false, All, Purch},
    {49, "colAskPriceNo", T, 0, 0, false, false, 0, false, All, Purch},
    {50, "colShownFigures", T, 0, 0, false, false, 0, false, All, No},
    {51, nullptr, T, 0, 0, false, false, 0, false, All, No},
    {52, "colPurchasePlanDetailID", T, 0, 0, false, false, 0, false, All, No},
    {53, "colUnitFactor", T, 0, 0, false, false, 0, false, All, No},
    {54, "colBaseQuantity", T, 0, 0, false, false, 0, false, All, No},
    {55, "colLoadedBaseQuantity", T, 0, 0, false, false, 0, false, All, No},
    {56, "colAuxFactor", T, 0, 0, false, false, 0, false, All, No},
    {57, "colUnitDigits", T, 0, 0, false, false, 0, false, All, No},
    {58, "colAuxDigits", T, 0, 0, false, false, 0, false, All, No},
    {59, "colAuxUnitID", T, 0, 0, false, false, 0, false, All, No},
    {60, "colItemID", T, 0, 0, false, false, 0, false, All, No},
    {61, "colUnitID", T, 0, 0, false, false, 0, false, All, No},
    {62, "colTaxID", T, 0, 0, false, false, 0, false, All, No},
    {63, "colJobID", T, 0, 0, false, false, 0, false, All, No},
    {64, "colCustomID0", T, 0, 0, false, false, 0, false, All, No},
    {65, "colCustomID1", T, 0, 0, false, false, 0, false, All, No},
    {66, "colCustomID2", T, 0, 0, false, false, 0, false, All, No},
    {67, "colCustomID3", T, 0, 0, false, false, 0, false, All, No},
    {68, "colCustomID4", T, 0, 0, false, false, 0, false, All, No},
    {69, "colCustomID5", T, 0, 0, false, false, 0, false, All, No},
    {70, "colSourceDetailID", T, 0, 0, false, false, 0, false, All, No},
    {71, "colBomID", T, 0, 0, false, false, 0, false, All, No},
    {72, "colPositionID", T, 0, 0, false, false, 0, false, All, No},
    // Stored state of a purchase line: shown (so the grid keeps them) at width 0, never typed into.
    {73, "colStoredQuantity", N, 0, 0, false, true, 0, true, Purch, No},
    {74, "colStoredQuantityAux", N, 0, 0, false, true, 0, true, Purch, No},
    {75, "colPlanID", T, 0, 0, false, false, 0, false, Purch, No},
    {76, "colStoredItemID", T, 0, 0, false, false, 0, true, Purch, No},
    {77, "colAskPurchaseDetailID", T, 0, 0, false, false, 0, false, Purch, No},
    {78, "colQuoteDetailID", T, 0, 0, false, false, 0, false, Purch, No},
    {79, "colLoadedSourceMark", T, 0, 0, false, false, 0, false, Purch, No},
    {80, "colSourceMark", T, 0, 0, false, false, 0, false, Purch, No},
    {81, nullptr, T, 0, 0, false, false, 0, false, All, No},
}};

// Compares each row's index with its position in the table, and runs at compile time through the
// static_assert below. A row inserted, dropped or misnumbered therefore stops the build instead of
// shifting every later column. If row 17 were dropped, position 17 would hold index 18 and the
// check would fail; a missing last row would also fail, because the unfilled element gets index 0.
constexpr bool indicesInOrder() {
  for (int i = 0; i < BillGrid::ColumnCount; ++i)
    if (kColumns[static_cast<std::size_t>(i)].index != i) return false;
  return true;
}
static_assert(indicesInOrder(), "the column table must list columns 0 to 81 in order");

}  // namespace

// Returns a reference to the namespace-scope table, so it stays valid for the whole run.
// BillGridColumns()[BillGrid::colQuantity] is the row named "colQuantity".
const std::array<BillGridColumn, BillGrid::ColumnCount>& BillGridColumns() { return kColumns; }

// True only for the ten columns listed. Other number-kind columns still answer false, such as
// colAuxQuantity (19), colGroupFactor (17), colDoneQuantity (27) and colDiscPrice (35). Any index
// outside the grid, negative ones included, also answers false.
bool HasNumberFormat(int column) {
  switch (column) {
    case BillGrid::colQuantity:
    case BillGrid::colPrice:
    case BillGrid::colPriceTax:
    case BillGrid::colDiscountRate:
    case BillGrid::colCurrAmount:
    case BillGrid::colAmount:
    case BillGrid::colCurrAmountTax:
    case BillGrid::colAmountTax:
    case BillGrid::colCurrTax:
    case BillGrid::colTax:
      return true;
    default:
      return false;
  }
}

}  // namespace brennick
