// A press in the grid and a scroll of it: the press commits what is open, grows the grid where the person
// clicked below the last line, toggles a line's close mark and opens the cell's input, and one that chooses
// no cell leaves the current cell where the press found it; a scroll keeps the open input glued to its cell.

#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/controls.h"
#include "platform/ui/basics.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {
constexpr Long kPark = -32000;
}  // namespace

void clsOrder::GrdCol_Mouseup(int Button, int Shift, double X, double Y) {
  // Only the left button's press moves the grid's current cell; the press is the one its release ends.
  const std::optional<GridPress> press = Button == ui::LeftButton ? gridPress_ : std::nullopt;
  try {
    if (!GridClicked(Button, Shift, X, Y) && press) LeaveGridAsBeforePress(*press);
  } catch (...) {
    // The input's commit says for itself when it fails; a click whose cell then cannot be opened ends
    // where a key's move that fails ends, on the first editable place of the head.
    Field_Click(1, false);
  }
}

bool clsOrder::GridClicked(int Button, int, double X, double Y) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  // A press refused does nothing at all.
  if (w.SeenOnlyInPart()) return false;
  BuildNoteMsg(false);
  const Long col = grid.Col();
  if (IsPurchase() && LacksRightForColumn(col)) return false;
  if (col == G::colPosition && blnItemWithoutPosition(lngGrdCell(grid.Row(), G::colItemID))) return false;
  if (Button != ui::LeftButton) return false;
  if (ctlCurInput_ && (!CommitInputForGridPress() || !ctlCurInput_)) return false;

  if (Y < grid.RowHeight(0) && ctlCurInput_) {
    // A press on the captions takes the focus away from the grid.
    bytRegion = InputRegion::CommandButton;
    bytIndex = 0;
    try {
      w.cmdButton(0).SetFocus();
    } catch (...) {
    }
    return false;
  }
  if (grid.Rows() <= grid.FixedRows()) {
    InsertARow(true, true);
    grid.Row(grid.FixedRows());
    grid.Col(G::colItem);
  } else {
    const long last = grid.Rows() - 1;
    if (Y > static_cast<double>(grid.RowPos(last) + grid.RowHeight(last))) {
      InsertARow(false, true);
      grid.Row(grid.Rows() - 1);
      grid.Col(G::colItem);
    } else if (X > grid.ColPos(1) && X < grid.ColPos(grid.LeftCol())) {
      long row = grid.Rows() - 1;
      for (long i = 1; i < grid.Rows(); ++i)
        if (Y > grid.RowPos(i) && Y < grid.RowPos(i) + grid.RowHeight(i)) {
          row = i;
          break;
        }
      grid.Row(row);
      grid.Col(G::colItem);
    }
  }

  if (grid.Col() == G::colClosed && blnNotNullRow(grid.Row())) {
    if (!w.chkPrint(2).Enabled() || WhatBillTakes() < BillTakes::Marks) {
      WriteTotal();
      return true;
    }
    const long row = grid.Row();
    const bool mark = hostsvc::Trim(grid.TextMatrix(row, G::colClosed)).empty();
    WriteGrd(mark ? "√" : "", row, G::colClosed, true);
    // A closed period takes no saved bill: the line's mark is stored at once, alone. The calendar's check
    // tells a closed period here in its result argument.
    BillForm::StoredMarks marks;
    marks.lines.emplace_back(lngGrdCell(row, G::colDetailID), mark ? 1 : 0);
    switch (w.StoreMarksInClosedPeriod(marks, BillForm::PeriodAnswer::ResultArgument)) {
      case BillForm::AtOnce::No:
        blnIsChanged = true;
        break;
      case BillForm::AtOnce::Written:
        break;
      case BillForm::AtOnce::Failed:
        // The line shows what is stored.
        WriteGrd(mark ? "" : "√", row, G::colClosed, true);
        break;
    }
    WriteTotal();
    return true;
  }
  RestoreOnExit mouse(blnMouseEntry_, true);
  grdCol_EnterCell();
  return true;
}

void clsOrder::NoteGridPress() {
  const ui::FlexGrid& grid = Window().GrdCol;
  gridPress_ = GridPress{grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel()};
}

void clsOrder::NoteGridPressed() {
  if (!gridPress_) return;
  const ui::FlexGrid& grid = Window().GrdCol;
  gridPress_->toRow = grid.Row();
  gridPress_->toCol = grid.Col();
}

void clsOrder::LeaveGridAsBeforePress(const GridPress& press) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  if (grid.Row() != press.toRow || grid.Col() != press.toCol) return;
  const auto inGrid = [&](long row, long col) {
    return row >= 0 && row < grid.Rows() && col >= 0 && col < grid.Cols();
  };
  if (!inGrid(press.row, press.col) || !inGrid(press.rowSel, press.colSel)) return;
  const bool otherLine = grid.Row() != press.row;
  grid.Row(press.row);
  grid.Col(press.col);
  grid.RowSel(press.rowSel);
  grid.ColSel(press.colSel);
  // The information line told of the line pressed.
  if (otherLine) BuildNoteMsg(false);
  if (!InputIsParked()) quietly([&] { ctlCurInput_->SetFocus(); });
}

bool clsOrder::CommitInputForGridPress() {
  if (!ctlCurInput_) return true;
  if (!SaveInput2Form(true)) return false;
  if (ctlCurInput_) ParkCurrentInput(kPark, kPark, ctlCurInput_->Width());
  return true;
}

bool clsOrder::GrdCol_RightMouseUp(double X, double Y) {
  try {
    return ChooseLineClicked(X, Y);
  } catch (...) {
    // A line that could not be made current is not one the menu may act on.
    return false;
  }
}

bool clsOrder::ChooseLineClicked(double X, double Y) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  if (w.SeenOnlyInPart()) return true;
  const long clicked = grid.RowAt(Y);
  if (clicked < grid.FixedRows() || clicked == grid.Row()) return true;
  // A kit committed on a line above brings its component lines in below that line: the line clicked moves
  // down with the lines after it.
  const long rowsBefore = grid.Rows();
  const bool onCell = bytRegion == InputRegion::GridCell && ctlCurInput_ && !InputIsParked();
  const long committedRow = lngOldRow;
  if (!CommitInputForGridPress()) return false;
  long row = clicked;
  if (onCell && committedRow < clicked) row += grid.Rows() - rowsBefore;
  if (row < grid.FixedRows() || row >= grid.Rows()) return false;
  // The column as a left press chooses it; left of the columns shown (the grid scrolled sideways), the item.
  long col = grid.ColAt(X);
  if (col < grid.FixedCols()) col = G::colItem;
  // Nothing stays open: the input committed leaves the sheet and is forgotten, as a cell entered next does.
  if (ctlCurInput_) {
    ParkCurrentInput(kPark, kPark, ctlCurInput_->Width());
    ctlCurInput_ = nullptr;
  }
  grid.Row(row);
  grid.Col(col);
  // A bill that takes no typing leaves its grid to the keys alone, as its left click does.
  if (w.blnEdit && TakesEverything()) {
    StandOnCell(row, col);
  } else {
    bytRegion = InputRegion::GridNoInput;
  }
  quietly([&] { grid.SetFocus(); });
  NoteCurrentLine();
  return true;
}

long clsOrder::LineActedOn() const {
  const ui::FlexGrid& grid = Window().GrdCol;
  const long row = grid.Row();
  return row >= grid.FixedRows() && row < grid.Rows() ? row : 0;
}

// The grid scrolled: the open cell input is never shown over another cell, so it leaves the sheet and
// comes back over its cell when that is in sight. Scrolled out of sight, it keeps its cell and what was
// typed into it, for whatever way out comes next to commit. An address title's input stands on the head,
// which the grid's scrolling leaves where it is.
void clsOrder::grdCol_Scroll() {
  BillForm& w = Window();
  if (blnSelfScroll_) {
    HoldInputOffSheet();
    w.GrdCol.Refresh();
    return;
  }
  if (bytRegion == InputRegion::GridCell && ctlCurInput_ && ctlCurInput_->Visible() && ctlCurInput_->Left() > 0)
    HoldInputOffSheet();
  {
    RestoreOnExit painting(blnRefresh, false);
    if (bytRegion == InputRegion::GridCell) {
      ButtonLocal(lngOldRow, lngOldCol, false);
      if (ctlCurInput_ && ctlCurInput_->Left() > 0) {
        try {
          ctlCurInput_->SetFocus();
        } catch (...) {
        }
      }
    } else {
      PlaceTotalLabels();
    }
  }
  blnRefresh = true;
}

void clsOrder::HoldInputOffSheet() {
  if (bytRegion != InputRegion::GridCell || !ctlCurInput_) return;
  if (!InputIsParked()) MarkInputHeld();
  ctlCurInput_->Move(kPark, kPark, ctlCurInput_->Width(), ctlCurInput_->Height());
}

void clsOrder::BringBackHeldInput() {
  ui::FlexGrid& grid = Window().GrdCol;
  if (lngOldRow < grid.FixedRows() || lngOldRow >= grid.Rows() || lngOldCol < 1 || lngOldCol >= grid.Cols()) return;
  // The cell is the current one again, as the input stands on it.
  grid.Row(lngOldRow);
  grid.Col(lngOldCol);
  if (!blnRowIsVisible(lngOldRow)) {
    RestoreOnExit self(blnSelfScroll_, true);
    grid.TopRow(lngOldRow);
  }
  ShowGridCol(lngOldCol);
  ButtonLocal(lngOldRow, lngOldCol, false);
  if (ctlCurInput_ && ctlCurInput_->Left() >= 0) quietly([&] { ctlCurInput_->SetFocus(); });
}

}  // namespace brennick
