// A commit that fails half way (a read it needed did not come back, the database is busy): whatever way
// the clerk left the place (Tab, Enter, an arrow, a click, a command), the bill is put back as it stood
// before, the input stays on its place with what was typed, and the clerk is told why. A line a kit or a
// price left half written would otherwise stay in the bill at a price of 0 and be saved so.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/controls.h"
#include "platform/ui/flexgrid.h"

namespace brennick {

using host::Long;

struct clsOrder::BeforeCommit {
  struct Cell {
    std::string text;
    ui::COLORREF fore = 0, back = 0;
  };
  struct Line {
    long row = 0;
    std::vector<Cell> cells;
    bool hasRecord = false;
    host::ItemInfoRecord record;
  };
  struct Label {
    ui::Label* label = nullptr;
    std::string tag, caption;
  };
  long rows = 0;
  long cellRow = -1;  // the line a grid cell's commit stands on: lines added below it came from the commit
  std::vector<Line> lines;
  std::vector<Label> labels;
  std::vector<HeadFieldDescriptor> headFields;
  std::string discountRate;
  host::DiscountRows discountRows;  // the lines whose discount worksheet waits, as the commit found them
  bool changed = false;
  host::HostControl* input = nullptr;
  host::Byte region = 0, index = 0;
  Long oldRow = 0, oldCol = 0;
  Long left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  long gridRow = 0, gridCol = 0;
};

bool clsOrder::HeadCommitRewritesLines() const {
  if (bytRegion == InputRegion::HeadLabel) return bytIndex == 1;
  return bytRegion == InputRegion::HeadField && (bytIndex == 8 || bytIndex == 9 || bytIndex == 12);
}

clsOrder::BeforeCommit clsOrder::TakeBeforeCommit() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  BeforeCommit b;
  b.rows = grid.Rows();
  const auto takeLine = [&](long row) {
    BeforeCommit::Line line;
    line.row = row;
    line.cells.reserve(static_cast<std::size_t>(grid.Cols()));
    for (long c = 0; c < grid.Cols(); ++c)
      line.cells.push_back({grid.TextMatrix(row, c), grid.CellForeColorAt(row, c), grid.CellBackColorAt(row, c)});
    line.hasRecord = static_cast<std::size_t>(row) < mItemInfo_.size();
    if (line.hasRecord) line.record = mItemInfo_[static_cast<std::size_t>(row)];
    b.lines.push_back(std::move(line));
  };
  if (bytRegion == InputRegion::GridCell) {
    if (lngOldRow >= grid.FixedRows() && lngOldRow < grid.Rows()) {
      b.cellRow = lngOldRow;
      takeLine(lngOldRow);
    }
  } else if (HeadCommitRewritesLines()) {
    for (long r = grid.FixedRows(); r < grid.Rows(); ++r) takeLine(r);
  }
  for (auto* labels : {&w.lblHead, &w.lblField, &w.lblTitle})
    for (ui::Label& label : *labels) b.labels.push_back({&label, label.Tag(), label.Caption()});
  for (ui::FormsLabel& memo : w.lblMemo) b.labels.push_back({&memo, memo.Tag(), memo.Caption()});
  b.headFields = headFields_;
  b.discountRate = strDiscountRate;
  b.discountRows = colDiscountRows_;
  b.changed = blnIsChanged;
  b.input = ctlCurInput_;
  b.region = bytRegion;
  b.index = bytIndex;
  b.oldRow = lngOldRow;
  b.oldCol = lngOldCol;
  if (ctlCurInput_) {
    b.left = ctlCurInput_->Left();
    b.top = ctlCurInput_->Top();
    b.width = ctlCurInput_->Width();
    b.height = ctlCurInput_->Height();
    b.visible = ctlCurInput_->Visible();
  }
  b.gridRow = grid.Row();
  b.gridCol = grid.Col();
  return b;
}

void clsOrder::PutBack(const BeforeCommit& b) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  // Nothing is entered or opened while the bill goes back: the grid's cell events stay with the input.
  RestoreOnExit binding(blnCtrlBinding, false);
  RestoreOnExit painting(blnRefresh, false);
  {
    RestoreOnExit quiet(blnChangeEvent, false);
    // The lines a kit brought go (the host writes them below the kit's line) as any line leaves the bill:
    // their records and kept figures with them.
    if (b.cellRow >= 0)
      for (long added = grid.Rows() - b.rows; added > 0; --added) RemoveARow(b.cellRow + 1);
    const long keepRow = grid.Row(), keepCol = grid.Col();
    for (const BeforeCommit::Line& line : b.lines) {
      if (line.row >= grid.Rows()) continue;
      for (long c = 0; c < grid.Cols() && static_cast<std::size_t>(c) < line.cells.size(); ++c) {
        const BeforeCommit::Cell& cell = line.cells[static_cast<std::size_t>(c)];
        if (grid.TextMatrix(line.row, c) != cell.text) grid.TextMatrix(line.row, c, cell.text);
        if (grid.CellForeColorAt(line.row, c) == cell.fore && grid.CellBackColorAt(line.row, c) == cell.back) continue;
        grid.Row(line.row);
        grid.Col(c);
        grid.CellForeColor(cell.fore);
        grid.CellBackColor(cell.back);
      }
      if (line.hasRecord && static_cast<std::size_t>(line.row) < mItemInfo_.size())
        mItemInfo_[static_cast<std::size_t>(line.row)] = line.record;
    }
    if (keepRow < grid.Rows()) grid.Row(keepRow);
    if (keepCol < grid.Cols()) grid.Col(keepCol);
    for (const BeforeCommit::Label& l : b.labels) {
      if (l.label->Tag() != l.tag) l.label->Tag(l.tag);
      if (l.label->Caption() != l.caption) l.label->Caption(l.caption);
    }
  }
  headFields_ = b.headFields;
  strDiscountRate = b.discountRate;
  colDiscountRows_ = b.discountRows;
  // Whether the records still match the lines is found out again when they are next read.
  recordsMatch_ = false;
  blnIsChanged = b.changed;
  ctlCurInput_ = b.input;
  bytRegion = b.region;
  bytIndex = b.index;
  lngOldRow = b.oldRow;
  lngOldCol = b.oldCol;
  if (b.gridRow < grid.Rows()) grid.Row(b.gridRow);
  if (b.gridCol < grid.Cols()) grid.Col(b.gridCol);
  if (ctlCurInput_) {
    ctlCurInput_->Move(b.left, b.top, b.width, b.height);
    if (b.visible && !ctlCurInput_->Visible()) ctlCurInput_->Visible(true);
  }
  WriteTotal();
}

void clsOrder::TellNotCommitted(const std::exception& e) {
  ShowMsgOther(static_cast<Long>(Window().hWnd()), NotDoneBecause(e, "录入的内容没有提交"), kWarn, "修改单据");
}

bool clsOrder::SaveInput2Form(bool) {
  BillForm& w = Window();
  if (!w.Visible() || InputIsParked() || !w.blnEdit) {
    MarkInputParked();
    return true;
  }
  // Taken once the value passed its checks and is about to be written: a place only passed over costs
  // nothing of it (for the partner or the currency, the whole of a long bill's lines).
  std::optional<BeforeCommit> before;
  const auto putBack = [&] {
    if (before) quietly([&] { PutBack(*before); });
  };
  bool committed = false;
  const long goneInBefore = commitsGoneIn_;
  try {
    committed = CommitInput([&] { before.emplace(TakeBeforeCommit()); });
    // A step that refused after it began writing (it has said why) leaves the bill as one that failed,
    // unless the refusal put its own value in by a commit of its own (a promised date before the bill's
    // takes the bill's date).
    if (!committed && commitsGoneIn_ == goneInBefore) putBack();
  } catch (const std::exception& e) {
    putBack();
    quietly([&] { TellNotCommitted(e); });
  } catch (...) {
    putBack();
    quietly([&] { ShowMsgOther(static_cast<Long>(w.hWnd()), "录入的内容没有提交！", kWarn, "修改单据"); });
  }
  if (committed) {
    ++commitsGoneIn_;
    MarkInputParked();
  } else if (InputHeldOffSheet()) {
    // The value stays to be put right where the clerk can see it.
    quietly([&] { BringBackHeldInput(); });
  }
  return committed;
}

}  // namespace brennick
