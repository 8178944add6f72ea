// The detail grid's geometry: column formats from the descriptors, columns stretched to the grid's
// width, the totals row kept under the columns, and the one floating input laid over a cell and
// clipped to what the grid shows.
#include <algorithm>

#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/sheet/cls_order_layout_math.h"
#include "host/controls.h"
#include "host/environment.h"

namespace brennick {

using host::Long;
using layout::Nearest;
using layout::Step;

namespace {
// Fill for the cells of read-only columns; every other visible cell gets the grid's own back
// colour.
constexpr ui::COLORREF kReadOnlyGrey = ui::RGB(192, 192, 192);
constexpr double kTotalInset = 20;   // a totals label or the input from the column's left edge
// Taken off a column's width for its totals label, so the label stays inside the column.
constexpr double kTotalNarrower = 40;
// The cell input is this much narrower and kInputShorter shorter than its cell.
constexpr double kInputNarrower = 20;
constexpr double kInputShorter = 10;
// Kept free under the input when its row runs past the bottom of the usable area.
constexpr double kInputBottomClear = 40;
// Used as twips when taken off the header height, but multiplied by the pixel height when spacing
// the band above the note.
constexpr double kTotalsLower = 5;
// The waiting place left of and above the sheet; the input keeps its own height there.
constexpr Long kParkLeft = -5000, kParkTop = -1000, kParkWidth = 500;
// Number columns get kAlignRightCentre and every other column kAlignLeftCentre.
constexpr int kAlignLeftCentre = 1, kAlignRightCentre = 7;
}  // namespace

// Column 0 always gets width 0. The loop stops at whichever is smaller, the grid's columns or the
// descriptors, so columns beyond the descriptors keep their widths.
void clsOrder::ApplyColumnFormats() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const long cols = grid.Cols();
  grid.ColWidth(0, 0);
  for (long c = 1; c < cols && c < GridColumnCount(); ++c) {
    const GridColumnDescriptor& d = gridColumns_[static_cast<std::size_t>(c)];
    grid.ColWidth(c, d.blnVisible ? d.lngWidth : 0);
    const bool number = d.lngKind == FieldKind::Number;
    grid.ColAlignment(c, number ? kAlignRightCentre : kAlignLeftCentre);
    // Only a totals label that exists at the column's index is aligned; the others are left as
    // they are.
    if (number && c < w.lblTotal.Count() && w.lblTotal.Exists(static_cast<int>(c)))
      w.lblTotal(static_cast<int>(c)).Alignment(ui::vbRightJustify);
  }
  // Runs only when there are data rows below the fixed rows.
  if (grid.Rows() > grid.FixedRows()) {
    // Walking the cells must not open an input on each one.
    RestoreOnExit binding(blnCtrlBinding, false);
    // The default exit mode turns redrawing back on when the scope ends.
    layout::RedrawOff redraw(grid);
    const ui::COLORREF back = grid.BackColor();
    for (long r = grid.FixedRows(); r < grid.Rows(); ++r)
      for (long c = 1; c < cols && c < GridColumnCount(); ++c) {
        if (grid.ColWidth(c) <= 0) continue;
        // CellBackColor paints the current cell, so Row and Col are set first; the grid's current
        // cell ends on the last visible cell visited.
        grid.Row(r);
        grid.Col(c);
        grid.CellBackColor(gridColumns_[static_cast<std::size_t>(c)].blnReadOnly ? kReadOnlyGrey : back);
      }
  }
  // Stops at the first missing field label. Only field 0 word-wraps.
  for (int i = 0; i < HeadFieldCount() && w.lblField.Exists(i); ++i) {
    ui::Label& field = w.lblField(i);
    if (headFields_[static_cast<std::size_t>(i)].lngKind == FieldKind::Number) field.Alignment(ui::vbRightJustify);
    field.WordWrap(i == 0);
  }
}

// Columns are only ever widened. Example: widths summing to 6000 in a grid 9000 wide with a border
// of 60 give 6000 < 8940, so every width is multiplied by 1.5. If the widths sum to zero, W
// becomes the grid's width and the method returns.
void clsOrder::StretchColumns() {
  ui::FlexGrid& grid = Window().GrdCol;
  const long cols = grid.Cols();
  double W = 0;
  for (long c = 1; c < cols; ++c) W += grid.ColWidth(c);
  if (W == 0) W = grid.Width();
  if (W >= grid.Width() - grdBorderWidth()) return;
  for (long c = 0; c < cols; ++c) grid.ColWidth(c, Nearest(grid.Width() * grid.ColWidth(c) / W));
}

void clsOrder::PlaceTotalLabels() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const double py = lngTwipsPerPixelY_;
  double H = 0, T = 0;
  Step([&] {
    // The band is one header row high, less kTotalsLower; T puts its bottom that margin above the
    // note.
    H = grid.RowHeight(0) - kTotalsLower;
    T = w.lblNote(0).Top() - H - kTotalsLower * py;
  });
  Step([&] { w.lblTotal(0).Caption(""); });
  const long cols = grid.Cols();
  // With no totals labels, last is 0 and the loop does not run.
  const int last = w.lblTotal.Count() > 0 ? w.lblTotal.UBound() : 0;
  double left = 0, width = 0;
  for (long i = 1; i < cols && i <= last; ++i) {
    const int index = static_cast<int>(i);
    bool shown = false;
    Step([&] {
      shown = grid.ColWidth(i) > 0 && grid.ColIsVisible(i);
      if (!shown) return;
      left = grid.Left() + grid.ColPos(i) + kTotalInset;
      // A column crossing the grid's right edge is cut one pixel short of that edge. Example:
      // ColPos 7000, width 3000, grid 9000, 15 twips a pixel gives 9000 − 7000 − 15 − 40 = 1945.
      width = grid.ColPos(i) + grid.ColWidth(i) > grid.Width()
                  ? std::max(grid.Width() - grid.ColPos(i) - lngTwipsPerPixelX_ - kTotalNarrower, 0.0)
                  : std::max(grid.ColWidth(i) - kTotalNarrower, 0.0);
    });
    Step([&] { w.lblTotal(index).Move(left, T, width, std::max(H, 0.0)); });
    Step([&] {
      const bool number = i < GridColumnCount() && gridColumns_[static_cast<std::size_t>(i)].lngKind == FieldKind::Number;
      // Column 1's total is centred, number columns are right-justified and all others
      // left-justified.
      w.lblTotal(index).Alignment(i == 1 ? ui::vbCenter : number ? ui::vbRightJustify : ui::vbLeftJustify);
    });
    Step([&] { w.lblTotal(index).Visible(shown); });
  }
  // The filler closes the band right of the last column.
  Step([&] {
    const long k = cols - 1;
    // The filler is the label one index past the last column; if it does not exist, Step drops
    // this step.
    ui::Label& filler = w.lblTotal(static_cast<int>(cols));
    // The end is taken from the last column even when its width is zero.
    const double end = static_cast<double>(grid.ColPos(k) + grid.ColWidth(k));
    if (end >= grid.Width()) {
      filler.Visible(false);
      return;
    }
    const double fillerLeft = grid.Left() + end + kTotalInset;
    const double fillerWidth = std::max(grid.Left() + grid.Width() - fillerLeft - kTotalInset, 0.0);
    filler.Move(fillerLeft, T, fillerWidth, std::max(H, 0.0));
    filler.Visible(true);
  });
}

void clsOrder::PlaceInputOnCell(Long row, Long col, bool blnCtrNotResize) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  // Returns for fixed rows, column 0, any index out of range, or when no input is open.
  if (row < grid.FixedRows() || row > grid.Rows() - 1 || col < 1 || col > grid.Cols() - 1 || !ctlCurInput_) return;
  host::HostControl& input = *ctlCurInput_;
  // An open cell input whose cell lies out of sight waits off the sheet holding the cell; one over its
  // cell again holds it there.
  const bool held = bytRegion == InputRegion::GridCell && !InputIsParked();
  // Parked first, so every early return below leaves the input off the sheet.
  input.Move(kParkLeft, kParkTop, kParkWidth, input.Height());
  if (held)
    MarkInputHeld();
  else
    MarkInputParked();
  // A row out of view leaves the input parked.
  if (!blnRowIsVisible(row)) return;

  bool hscroll = false, vscroll = false;
  ScrollBarExist(hscroll, vscroll);
  host::EnvironmentInfo& environment = hostsvc::Environment();
  // The usable height and width leave out any scroll bar; without a vertical bar, one pixel is
  // still taken off the width.
  const double UH = hscroll ? grid.Height() - environment.HScrollBarHeight() : grid.Height();
  const double UW = vscroll ? grid.Width() - environment.VScrollBarWidth() : grid.Width() - lngTwipsPerPixelX_;
  const double rowHeight = grid.RowHeight(0);
  const long current = grid.Col();
  // This tests the grid's current column, not col.
  if (grid.ColWidth(current) > 0 && grid.ColIsVisible(current)) {
    const double top = grid.Top() + grid.RowPos(row);
    double left = grid.Left() + grid.ColPos(col);
    const double colPos = grid.ColPos(col), colWidth = grid.ColWidth(col), rowPos = grid.RowPos(row);
    if (!blnCtrNotResize) {
      const double width = colPos + colWidth > UW ? UW - colPos - kInputNarrower : std::max(colWidth - kInputNarrower, 0.0);
      // A row crossing the usable bottom is cut kInputBottomClear short of it; otherwise the input
      // is kInputShorter shorter than the row.
      const double height = rowPos + rowHeight > UH ? UH - rowPos - kInputBottomClear : rowHeight - kInputShorter;
      // The input must start below the header row and lie wholly inside the usable area, or it
      // stays parked.
      const bool outside = width <= 0 || left < grid.Left() || left > grid.Left() + UW || top < grid.Top() + rowHeight ||
                           top + height > grid.Top() + UH;
      if (!outside && height >= 0) {
        input.Move(Nearest(left), Nearest(top), Nearest(width), Nearest(height));
        if (!input.Visible()) input.Visible(true);
        MarkInputParked();
      }
    } else {
      // The input keeps its own size; only a wide column may widen it.
      const double height = input.Height();
      const double cellWidth = colPos + colWidth > UW ? UW - colPos - kInputNarrower : std::max(colWidth - kInputNarrower, 0.0);
      // For current columns below 3 the input keeps its own width; from column 3 on, a wider cell
      // widens it.
      const double width = current < 3 ? input.Width() : std::max<double>(input.Width(), cellWidth);
      // Shifted left so its right edge stays inside the usable width.
      if (left + width > grid.Left() + UW) left = grid.Left() + UW - width;
      const bool outside = height <= 0 || width <= 0 || left < grid.Left() || left > grid.Left() + UW ||
                           top < grid.Top() + rowHeight || top > grid.Top() + UH;
      if (!outside) {
        input.Move(Nearest(left), Nearest(top), Nearest(width), Nearest(height));
        if (!input.Visible()) input.Visible(true);
        MarkInputParked();
      }
    }
  }
  // Brought to the front whether it was placed or left parked.
  input.ZOrder(0);
}

void clsOrder::ButtonLocal(Long lngRowno, Long lngColNo, bool blnCtrNotResize) {
  try {
    PlaceInputOnCell(lngRowno, lngColNo, blnCtrNotResize);
    // The totals are re-laid after the input, even when the input stayed parked.
    PlaceTotalLabels();
  } catch (...) {
    // Placing is redone on the next scroll or resize; nothing here is worth a message.
  }
}

}  // namespace brennick
