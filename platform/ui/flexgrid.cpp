/*
 * Keeps the grid control's model: rows of cells with per-row and per-column vectors kept parallel
 * to them, the current cell and selection end, scrolling, sorting, remote-data binding, and the
 * default key, mouse and scroll-bar behaviour. Row and column arguments go through checkRow and
 * checkCol, which throw the grid errors. Most changes end in changed(), which repaints only while
 * Redraw is on. Moves of the current cell go through setCurrent, which raises the cell events in a
 * fixed order and stops if a handler destroyed the grid. Edited rows get stamps that
 * RowsChangedSince reports; whole-grid changes restamp.
 */
#include "platform/ui/flexgrid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "platform/gdi/gdi.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

// This is the width ColWidth reports for a column whose stored width is -1. New columns get -1,
// and ColWidth(col, -1) restores it.
constexpr long kDefaultColWidth = 960;

// Lowercases byte by byte for the case-insensitive sorts. The cast to unsigned char keeps bytes
// above 127 from reaching std::tolower as negative values.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A cell read as a number: thousands separators and blanks ignored; `whole` tells whether all of the
// text was the number.
double readNumber(const std::string& text, bool* whole) {
  // Commas and spaces are dropped before strtod, so "1,200" and "1 200" both read as 1200.
  std::string t;
  for (char c : text)
    if (c != ',' && c != ' ') t += c;
  if (t.empty()) {
    if (whole) *whole = false;
    return 0;
  }
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // whole needs strtod to have consumed at least one character and all the rest. "12kg" gives 12
  // but is not whole; "kg" gives 0 and is not whole; an empty or all-blank cell gives 0 and is not
  // whole.
  if (whole) *whole = end && *end == '\0' && end != t.c_str();
  return end == t.c_str() ? 0 : v;
}

// Three-way results of -1, 0 or 1 let Sort move on to the next key column only on 0.
int cmp3(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }
int cmp3(const std::string& a, const std::string& b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

namespace {
// How many row changes the grid remembers for RowsChangedSince.
constexpr std::size_t kTouchedKept = 4096;
}  // namespace

// Starts as a 2 by 2 grid. The per-row vectors (cells_, rowHeight_, rowData_) and the per-column
// vectors (colWidth_, colAlign_, fixedAlign_, colData_) must each keep one entry per row or
// column. A -1 in a height, width or fixed alignment means the default is used.
FlexGrid::FlexGrid(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  BackColor(vbWindowBackground);
  ForeColor(vbWindowText);
  BorderStyle(1);
  cells_.assign(2, std::vector<Cell>(2));
  rowHeight_.assign(2, -1);
  rowData_.assign(2, 0);
  colWidth_.assign(2, -1);
  colAlign_.assign(2, flexAlignGeneral);
  fixedAlign_.assign(2, -1);
  colData_.assign(2, 0);
  Move(0, 0, 2400, 1500);
}

// Takes the grid off its data source's list of bound grids, so that list no longer holds this
// grid.
FlexGrid::~FlexGrid() {
  if (dataSource_) std::erase(dataSource_->bound_, this);
}

void FlexGrid::checkRow(long r) const {
  if (r < 0 || r >= Rows())
    throw Error(err::InvalidRowValue, "Invalid Row value: " + std::to_string(r) + " in " + FullName());
}

// Throws the error for whichever index is out of range, checking the row first.
void FlexGrid::badCell(long r, long c) const {
  checkRow(r);
  checkCol(c);
  throw Error(err::InvalidColValue, "Invalid cell in " + FullName());  // not reached: one of the two throws
}

void FlexGrid::checkCol(long c) const {
  if (c < 0 || c >= Cols())
    throw Error(err::InvalidColValue, "Invalid Col value: " + std::to_string(c) + " in " + FullName());
}

// Records that row r changed. If the row count changed without being stamped (stampedRows_
// differs), everything is restamped first. Stamps only grow, so touched_ stays in stamp order.
void FlexGrid::touchRow(long r) {
  if (stampedRows_ != cells_.size()) restamp();
  ++lastStamp_;
  if (touched_.size() >= kTouchedKept) {
    // When the list is full, the older half is dropped and forgetBefore_ becomes the first kept
    // stamp. With 4096 entries, entries 0 to 2047 go, and a caller holding a stamp below that of
    // entry 2048 must reread all rows.
    forgetBefore_ = touched_[kTouchedKept / 2].first;
    touched_.erase(touched_.begin(), touched_.begin() + static_cast<std::ptrdiff_t>(kTouchedKept / 2));
  }
  touched_.emplace_back(lastStamp_, r);
}

// Invalidates every stamp handed out so far. lastStamp_ jumps by the row count, and movedStamp_
// and forgetBefore_ move to it, so RowsChangedSince answers false for any earlier stamp. Example:
// at stamp 10 with 5 rows, lastStamp_ becomes 15, and a caller holding 12 is told to reread.
void FlexGrid::restamp() const {
  // The stamp moves on one for each row, as if each row were touched.
  stampedRows_ = cells_.size();
  lastStamp_ += stampedRows_;
  movedStamp_ = lastStamp_;
  touched_.clear();
  forgetBefore_ = lastStamp_;
}

// On success it appends to rows the rows changed after stamp and returns true. It returns false,
// adding nothing, when changes since that stamp were not all kept; the caller must then treat
// every row as changed.
bool FlexGrid::RowsChangedSince(std::uint64_t stamp, std::vector<long>& rows) const {
  if (stampedRows_ != cells_.size()) restamp();
  if (stamp < movedStamp_ || stamp < forgetBefore_) return false;
  // Because touched_ is in stamp order, upper_bound finds the first entry stamped after the
  // caller's stamp.
  const auto first = std::upper_bound(touched_.begin(), touched_.end(), stamp,
                                      [](std::uint64_t s, const auto& entry) { return s < entry.first; });
  const std::size_t from = rows.size();
  // Rows recorded earlier but since cut off by Rows(n) are left out.
  for (auto it = first; it != touched_.end(); ++it)
    if (it->second < Rows()) rows.push_back(it->second);
  // Only the appended part is sorted and deduplicated; entries the caller already had in rows stay
  // as they were.
  std::sort(rows.begin() + static_cast<std::ptrdiff_t>(from), rows.end());
  rows.erase(std::unique(rows.begin() + static_cast<std::ptrdiff_t>(from), rows.end()), rows.end());
  return true;
}

void FlexGrid::changed() {
  // While Redraw is off, nothing is invalidated. Redraw(true) repaints once for all such changes.
  if (redraw_) Invalidate();
}

// This is the height used for rows whose stored height is -1: the font's line height plus 15,
// rounded.
long FlexGrid::defaultRowHeight() const { return std::lround(LineHeight(Font()) + 15); }

// ---- structure ------------------------------------------------------------------------------------

void FlexGrid::Rows(long n) {
  // Negative counts throw. A count of 0 is allowed and empties the grid.
  if (n < 0) throw Error(err::InvalidPropertyValue, "Invalid property value: Rows " + std::to_string(n));
  auto un = static_cast<std::size_t>(n);
  // New rows get Cols() empty cells. Rows beyond n are dropped with their contents.
  cells_.resize(un, std::vector<Cell>(static_cast<std::size_t>(Cols())));
  if (stampedRows_ > un) {
    stampedRows_ = un;
    movedStamp_ = ++lastStamp_;  // rows went: who kept figures of them looks again
  }
  // Each added row is recorded as touched with its own stamp, so a caller sees the new rows as
  // changed instead of having to reread everything.
  for (; stampedRows_ < un; ++stampedRows_) touched_.emplace_back(++lastStamp_, static_cast<long>(stampedRows_));
  // Adding many rows at once can overflow the kept list. The list is then emptied, and every older
  // stamp is forgotten.
  if (touched_.size() > kTouchedKept) {
    touched_.clear();
    forgetBefore_ = lastStamp_;
  }
  rowHeight_.resize(un, -1);
  rowData_.resize(un, 0);
  if (fixedRows_ > n) fixedRows_ = n;
  long last = std::max(0L, n - 1);
  row_ = std::min(row_, last);
  rowSel_ = std::min(rowSel_, last);
  // The min/max pair keeps the clamp's lower bound no higher than its upper one. Example: with n 2
  // and FixedRows 2, last is 1, and topRow_ is held in 1..2.
  topRow_ = std::clamp(topRow_, std::min(fixedRows_, last), std::max(fixedRows_, last));
  changed();
}

void FlexGrid::Cols(long n) {
  if (n < 0) throw Error(err::InvalidPropertyValue, "Invalid property value: Cols " + std::to_string(n));
  auto un = static_cast<std::size_t>(n);
  for (auto& r : cells_) r.resize(un);
  // Every row's length changed, so all stamps are invalidated instead of touching each row.
  restamp();
  colWidth_.resize(un, -1);
  colAlign_.resize(un, flexAlignGeneral);
  fixedAlign_.resize(un, -1);
  colData_.resize(un, 0);
  if (fixedCols_ > n) fixedCols_ = n;
  long last = std::max(0L, n - 1);
  col_ = std::min(col_, last);
  colSel_ = std::min(colSel_, last);
  leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, last), std::max(fixedCols_, last));
  changed();
}

// FixedRows may equal Rows, leaving no scrollable rows; the top row is then set to n, one past the
// last row, and the current row stays. Otherwise a current row inside the fixed rows moves to the
// first scrollable row and the selection collapses, without raising cell events.
void FlexGrid::FixedRows(long n) {
  if (n < 0 || n > Rows())
    throw Error(err::InvalidPropertyValue, "Invalid property value: FixedRows " + std::to_string(n));
  fixedRows_ = n;
  if (n < Rows()) {
    if (row_ < n) row_ = rowSel_ = n;
    if (topRow_ < n) topRow_ = n;
  } else {
    topRow_ = n;
  }
  changed();
}

// Follows the same rules as FixedRows, for columns and LeftCol.
void FlexGrid::FixedCols(long n) {
  if (n < 0 || n > Cols())
    throw Error(err::InvalidPropertyValue, "Invalid property value: FixedCols " + std::to_string(n));
  fixedCols_ = n;
  if (n < Cols()) {
    if (col_ < n) col_ = colSel_ = n;
    if (leftCol_ < n) leftCol_ = n;
  } else {
    leftCol_ = n;
  }
  changed();
}

// ---- current cell, selection, scrolling -----------------------------------------------------------

void FlexGrid::setCurrent(long r, long c, bool collapse) {
  // Moves the current cell to (r, c) and, with collapse, the selection end too. On a real move,
  // LeaveCell fires while row_ and col_ still name the old cell. The new cell is then set and
  // repainted, and RowColChange and EnterCell fire. SelChange follows whenever the cell or the
  // selection end changed. Example: Row(3) from row 1 raises LeaveCell seeing row 1, then
  // RowColChange, EnterCell and SelChange seeing row 3.
  bool moves = r != row_ || c != col_;
  long oldRowSel = rowSel_, oldColSel = colSel_;
  // a turns false when an event handler destroyed the grid. After each event the method then
  // returns at once instead of touching the grid's members.
  auto a = alive();
  if (moves) {
    LeaveCell();
    if (!a) return;
  }
  row_ = r;
  col_ = c;
  if (collapse) {
    rowSel_ = r;
    colSel_ = c;
  }
  if (moves) {
    changed();
    RowColChange();
    if (!a) return;
    EnterCell();
    if (!a) return;
  }
  // A call that only collapses a stretched selection raises SelChange alone.
  if (moves || rowSel_ != oldRowSel || colSel_ != oldColSel) SelChange();
}

void FlexGrid::setSelection(long rowSel, long colSel) {
  // Moves only the selection end. LeaveCell and EnterCell do not fire, and nothing happens when
  // the end is already there.
  if (rowSel == rowSel_ && colSel == colSel_) return;
  rowSel_ = rowSel;
  colSel_ = colSel;
  changed();
  SelChange();
}

void FlexGrid::Row(long r) {
  checkRow(r);
  // Setting Row or Col moves the current cell and collapses the selection onto it. RowSel and
  // ColSel below stretch the selection instead.
  setCurrent(r, col_, true);
}

void FlexGrid::Col(long c) {
  checkCol(c);
  setCurrent(row_, c, true);
}

void FlexGrid::RowSel(long r) {
  checkRow(r);
  setSelection(r, colSel_);
}

void FlexGrid::ColSel(long c) {
  checkCol(c);
  setSelection(rowSel_, c);
}

void FlexGrid::setScroll(long top, long left) {
  // Clamps to the scrollable range. With FixedRows 1 and 10 rows, the top row stays in 1..9; with
  // no scrollable rows it is held at FixedRows. Scroll fires only when the position really
  // changed.
  long lastRow = std::max(fixedRows_, Rows() - 1);
  long lastCol = std::max(fixedCols_, Cols() - 1);
  top = std::clamp(top, fixedRows_, lastRow);
  left = std::clamp(left, fixedCols_, lastCol);
  if (top == topRow_ && left == leftCol_) return;
  topRow_ = top;
  leftCol_ = left;
  changed();
  Scroll();
}

void FlexGrid::TopRow(long r) {
  // TopRow first demands a valid row, then setScroll clamps it, so TopRow(0) on a grid with one
  // fixed row ends at 1.
  checkRow(r);
  setScroll(r, leftCol_);
}

void FlexGrid::LeftCol(long c) {
  checkCol(c);
  setScroll(topRow_, c);
}

// ---- text -----------------------------------------------------------------------------------------

std::string FlexGrid::Text() const {
  // Returns empty instead of throwing when the current cell is outside the grid, as in a grid with
  // no rows or columns.
  if (row_ >= Rows() || col_ >= Cols()) return {};
  return cell(row_, col_).text;
}

void FlexGrid::applyToCells(const std::function<void(Cell&)>& fn) {
  if (Rows() == 0 || Cols() == 0) return;
  // With FillStyle repeat, the change covers the rectangle between the current cell and the
  // selection end, whichever way it was stretched; row 5 with RowSel 2 covers rows 2 to 5.
  // Otherwise only the current cell changes. Each covered row is stamped whether or not its cells
  // really changed.
  if (fillStyle_ == flexFillRepeat) {
    for (long r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r) {
      for (long c = std::min(col_, colSel_); c <= std::max(col_, colSel_); ++c) fn(cell(r, c));
      touchRow(r);
    }
  } else {
    fn(cell(row_, col_));
    touchRow(row_);
  }
  changed();
}

void FlexGrid::Text(const std::string& t) {
  applyToCells([&](Cell& c) { c.text = t; });
}

void FlexGrid::TextMatrix(long row, long col, std::string text) {
  checkRow(row);
  checkCol(col);
  std::string& held = cell(row, col).text;
  // Writing the text a cell holds changes nothing: the row keeps its stamp.
  if (held != text) {
    held = std::move(text);
    touchRow(row);
  }
  // The grid is repainted even when the text was unchanged.
  changed();
}

const std::string& FlexGrid::TextArray(long index) const {
  // Cols() == 0 is checked first, so the division below never divides by zero.
  if (Cols() == 0 || index < 0 || index >= Rows() * Cols())
    throw Error(err::InvalidPropertyArrayIndex, "Invalid property array index: TextArray " + std::to_string(index));
  // Cells are numbered row by row: with 4 columns, index 9 is row 2, column 1.
  return cell(index / Cols(), index % Cols()).text;
}

void FlexGrid::TextArray(long index, std::string text) {
  if (Cols() == 0 || index < 0 || index >= Rows() * Cols())
    throw Error(err::InvalidPropertyArrayIndex, "Invalid property array index: TextArray " + std::to_string(index));
  cell(index / Cols(), index % Cols()).text = std::move(text);
  touchRow(index / Cols());
  changed();
}

// ---- sizes and positions --------------------------------------------------------------------------

long FlexGrid::ColWidth(long col) const {
  checkCol(col);
  long w = colWidth_[static_cast<std::size_t>(col)];
  // A stored -1 reads as the default width. A width of 0 is real: it hides the column from the
  // keyboard moves, ColIsVisible and ColAt.
  return w < 0 ? kDefaultColWidth : w;
}

void FlexGrid::ColWidth(long col, long width) {
  if (width < -1) throw Error(err::InvalidPropertyValue, "Invalid property value: ColWidth " + std::to_string(width));
  // Column -1 sets every column at once. A width of -1 puts a column back to the default.
  if (col == -1) {
    std::fill(colWidth_.begin(), colWidth_.end(), width);
  } else {
    checkCol(col);
    colWidth_[static_cast<std::size_t>(col)] = width;
  }
  changed();
}

long FlexGrid::RowHeight(long row) const {
  checkRow(row);
  long h = rowHeight_[static_cast<std::size_t>(row)];
  return h < 0 ? defaultRowHeight() : h;
}

void FlexGrid::RowHeight(long row, long height) {
  if (height < -1)
    throw Error(err::InvalidPropertyValue, "Invalid property value: RowHeight " + std::to_string(height));
  // Row -1 sets every row. A height of -1 returns to the default row height, which follows the
  // font.
  if (row == -1) {
    std::fill(rowHeight_.begin(), rowHeight_.end(), height);
  } else {
    checkRow(row);
    rowHeight_[static_cast<std::size_t>(row)] = height;
  }
  changed();
}

long FlexGrid::ColPos(long col) const {
  checkCol(col);
  long pos = 0;
  // Gives the left edge of a column in the grid's coordinates: fixed columns first, then the
  // scrollable ones from LeftCol. A column scrolled off to the left gets a negative position.
  // Example: with one fixed column of 500 and LeftCol 3, column 5 is at 500 plus the widths of
  // columns 3 and 4, and column 2 is at 500 minus its own width.
  long fixedEnd = std::min(fixedCols_, col);
  for (long i = 0; i < fixedEnd; ++i) pos += ColWidth(i);
  if (col < fixedCols_) return pos;
  if (col >= leftCol_) {
    for (long i = leftCol_; i < col; ++i) pos += ColWidth(i);
  } else {
    for (long i = col; i < leftCol_; ++i) pos -= ColWidth(i);
  }
  return pos;
}

long FlexGrid::RowPos(long row) const {
  checkRow(row);
  // RowPos does the same computation over rows, heights and TopRow.
  long pos = 0;
  long fixedEnd = std::min(fixedRows_, row);
  for (long i = 0; i < fixedEnd; ++i) pos += RowHeight(i);
  if (row < fixedRows_) return pos;
  if (row >= topRow_) {
    for (long i = topRow_; i < row; ++i) pos += RowHeight(i);
  } else {
    for (long i = row; i < topRow_; ++i) pos -= RowHeight(i);
  }
  return pos;
}

bool FlexGrid::scrollBars(bool& v, bool& h) const {
  // Only whether the rows and columns overflow the grid matters: the sums stop once they pass its size,
  // so a grid of many rows costs what a screenful does.
  const double width = Width(), height = Height();
  double totalW = 0, totalH = 0;
  for (long c = 0; c < Cols() && totalW <= width; ++c) totalW += static_cast<double>(ColWidth(c));
  for (long r = 0; r < Rows() && totalH <= height; ++r) totalH += static_cast<double>(RowHeight(r));
  bool allowH = (scrollBars_ & flexScrollBarHorizontal) != 0;
  bool allowV = (scrollBars_ & flexScrollBarVertical) != 0;
  v = h = false;
  // Two passes are needed because each bar takes room from the other direction. Example: rows that
  // just fit become too tall once a horizontal bar shows. The second pass recomputes v with h
  // known, and then h with v known.
  for (int pass = 0; pass < 2; ++pass) {
    // A bar also shows whenever the grid is scrolled away from its first scrollable row or column,
    // even if everything would fit.
    v = allowV && (totalH > Height() - (h ? Screen::HScrollBarHeight() : 0) || topRow_ > fixedRows_);
    h = allowH && (totalW > Width() - (v ? Screen::VScrollBarWidth() : 0) || leftCol_ > fixedCols_);
  }
  return v || h;
}

bool FlexGrid::VScrollBarShown() const {
  bool v, h;
  scrollBars(v, h);
  return v;
}

bool FlexGrid::HScrollBarShown() const {
  bool v, h;
  scrollBars(v, h);
  return h;
}

double FlexGrid::VisibleWidth() const {
  bool v, h;
  scrollBars(v, h);
  // Gives the width left for cells once a vertical bar is shown, never below 0. VisibleHeight does
  // the same for the horizontal bar.
  return std::max(0.0, Width() - (v ? Screen::VScrollBarWidth() : 0));
}

double FlexGrid::VisibleHeight() const {
  bool v, h;
  scrollBars(v, h);
  return std::max(0.0, Height() - (h ? Screen::HScrollBarHeight() : 0));
}

bool FlexGrid::ColIsVisible(long col) const {
  checkCol(col);
  long w = ColWidth(col);
  // Zero-width columns and columns scrolled off to the left are never visible. Any other column
  // must start inside the visible width and end right of the left edge.
  if (w <= 0) return false;
  if (col >= fixedCols_ && col < leftCol_) return false;
  long pos = ColPos(col);
  return pos < VisibleWidth() && pos + w > 0;
}

bool FlexGrid::RowIsVisible(long row) const {
  checkRow(row);
  long h = RowHeight(row);
  if (h <= 0) return false;
  if (row >= fixedRows_ && row < topRow_) return false;
  // The rows above it are summed only until they fill the visible height: a row far below the top is
  // known to be out of sight without walking down to it.
  const double visible = VisibleHeight();
  long pos = 0;
  for (long i = 0; i < std::min(fixedRows_, row); ++i) pos += RowHeight(i);
  if (row >= fixedRows_)
    for (long i = topRow_; i < row && pos < visible; ++i) pos += RowHeight(i);
  return pos < visible && pos + h > 0;
}

// Returns the row under y, or -1 above the grid, below the last row, on a zero-height row, or on a
// row scrolled above TopRow. Example: with one fixed row of 300, TopRow 5 and rows of 240, y 100
// is row 0 and y 400 is row 5.
long FlexGrid::RowAt(double y) const {
  if (y < 0) return -1;
  // Down the fixed rows, then from the top row, each row's top the sum of the heights above it; the
  // walk ends below the point.
  long pos = 0;
  for (long r = 0; r < std::min(fixedRows_, Rows()); ++r) {
    const long h = RowHeight(r);
    if (h > 0 && y >= pos && y < pos + h) return r;
    pos += h;
  }
  // Starting at the larger of TopRow and FixedRows skips the scrolled-off rows.
  for (long r = std::max(topRow_, fixedRows_); r < Rows() && pos <= y; ++r) {
    const long h = RowHeight(r);
    if (h > 0 && y >= pos && y < pos + h) return r;
    pos += h;
  }
  return -1;
}

long FlexGrid::ColAt(double x) const {
  if (x < 0) return -1;
  // Each column is hit-tested by its ColPos and width. Columns scrolled off to the left are
  // skipped, and a point right of the last column gives -1.
  for (long c = 0; c < Cols(); ++c) {
    if (c >= fixedCols_ && c < leftCol_) continue;
    long pos = ColPos(c), w = ColWidth(c);
    if (w > 0 && x >= pos && x < pos + w) return c;
  }
  return -1;
}

void FlexGrid::ColAlignment(long col, int alignment) {
  // Alignments from 0 to 10 are accepted. Column -1 sets every column.
  if (alignment < 0 || alignment > 10)
    throw Error(err::InvalidPropertyValue, "Invalid property value: ColAlignment " + std::to_string(alignment));
  if (col == -1) {
    std::fill(colAlign_.begin(), colAlign_.end(), alignment);
  } else {
    checkCol(col);
    colAlign_[static_cast<std::size_t>(col)] = alignment;
  }
  changed();
}

int FlexGrid::FixedAlignment(long col) const {
  checkCol(col);
  int a = fixedAlign_[static_cast<std::size_t>(col)];
  // A fixed alignment of -1 follows the column's ColAlignment.
  return a < 0 ? colAlign_[static_cast<std::size_t>(col)] : a;
}

void FlexGrid::FixedAlignment(long col, int alignment) {
  checkCol(col);
  fixedAlign_[static_cast<std::size_t>(col)] = alignment;
  changed();
}

long FlexGrid::ColData(long col) const {
  checkCol(col);
  return colData_[static_cast<std::size_t>(col)];
}

void FlexGrid::ColData(long col, long data) {
  checkCol(col);
  // ColData and RowData only store a number: they neither repaint nor stamp.
  colData_[static_cast<std::size_t>(col)] = data;
}

long FlexGrid::RowData(long row) const {
  checkRow(row);
  return rowData_[static_cast<std::size_t>(row)];
}

void FlexGrid::RowData(long row, long data) {
  checkRow(row);
  rowData_[static_cast<std::size_t>(row)] = data;
}

namespace {
// Removes the element and reinserts it so that it ends at index to. Example: moving 0 to 2 in a b
// c d gives b c a d.
template <class V>
void moveElement(V& v, long from, long to) {
  auto item = std::move(v[static_cast<std::size_t>(from)]);
  v.erase(v.begin() + from);
  v.insert(v.begin() + to, std::move(item));
}
}  // namespace

void FlexGrid::ColPosition(long col, long newPosition) {
  checkCol(col);
  checkCol(newPosition);
  if (col == newPosition) return;
  // The column's cells move in every row, together with its width, alignments and data, so the
  // per-column vectors stay in step with the cells.
  for (auto& r : cells_) moveElement(r, col, newPosition);
  moveElement(colWidth_, col, newPosition);
  moveElement(colAlign_, col, newPosition);
  moveElement(fixedAlign_, col, newPosition);
  moveElement(colData_, col, newPosition);
  changed();
}

void FlexGrid::RowPosition(long row, long newPosition) {
  checkRow(row);
  checkRow(newPosition);
  if (row == newPosition) return;
  moveElement(cells_, row, newPosition);
  moveElement(rowHeight_, row, newPosition);
  moveElement(rowData_, row, newPosition);
  // Rows changed places, so every stamp is invalidated.
  restamp();
  changed();
}

// ---- the current cell's place and formatting ------------------------------------------------------

long FlexGrid::CellLeft() const { return Cols() ? ColPos(col_) : 0; }
// The current cell's place and size read 0 on a grid with no rows or no columns, instead of
// throwing.
long FlexGrid::CellTop() const { return Rows() ? RowPos(row_) : 0; }
long FlexGrid::CellWidth() const { return Cols() ? ColWidth(col_) : 0; }
long FlexGrid::CellHeight() const { return Rows() ? RowHeight(row_) : 0; }

// A stored colour of 0 means the cell has no colour of its own. EffectiveForeColor and
// EffectiveBackColor then use the grid's fixed or normal colours.
COLORREF FlexGrid::CellForeColor() const { return Rows() && Cols() ? cell(row_, col_).fore : 0; }
void FlexGrid::CellForeColor(COLORREF c) {
  applyToCells([c](Cell& x) { x.fore = c; });
}
COLORREF FlexGrid::CellBackColor() const { return Rows() && Cols() ? cell(row_, col_).back : 0; }
void FlexGrid::CellBackColor(COLORREF c) {
  applyToCells([c](Cell& x) { x.back = c; });
}
int FlexGrid::CellAlignment() const {
  if (!Rows() || !Cols()) return flexAlignGeneral;
  int a = cell(row_, col_).align;
  // A negative (unset) alignment reads as general.
  return a < 0 ? flexAlignGeneral : a;
}
void FlexGrid::CellAlignment(int a) {
  applyToCells([a](Cell& x) { x.align = a; });
}
bool FlexGrid::CellFontBold() const { return Rows() && Cols() && cell(row_, col_).bold; }
void FlexGrid::CellFontBold(bool b) {
  applyToCells([b](Cell& x) { x.bold = b; });
}

COLORREF FlexGrid::EffectiveForeColor(long row, long col) const {
  checkRow(row);
  checkCol(col);
  COLORREF c = cell(row, col).fore;
  // A cell in a fixed row or a fixed column falls back to ForeColorFixed, and any other cell to
  // ForeColor. The result passes through gdi::ResolveColor.
  if (c == 0) c = (row < fixedRows_ || col < fixedCols_) ? foreColorFixed_ : ForeColor();
  return gdi::ResolveColor(c);
}

COLORREF FlexGrid::EffectiveBackColor(long row, long col) const {
  checkRow(row);
  checkCol(col);
  COLORREF c = cell(row, col).back;
  if (c == 0) c = (row < fixedRows_ || col < fixedCols_) ? backColorFixed_ : BackColor();
  return gdi::ResolveColor(c);
}

void FlexGrid::BackColorFixed(COLORREF c) {
  backColorFixed_ = c;
  changed();
}
void FlexGrid::ForeColorFixed(COLORREF c) {
  foreColorFixed_ = c;
  changed();
}
void FlexGrid::BackColorSel(COLORREF c) {
  backColorSel_ = c;
  changed();
}
void FlexGrid::ForeColorSel(COLORREF c) {
  foreColorSel_ = c;
  changed();
}
void FlexGrid::BackColorBkg(COLORREF c) {
  backColorBkg_ = c;
  changed();
}
void FlexGrid::GridColor(COLORREF c) {
  gridColor_ = c;
  changed();
}
void FlexGrid::GridColorFixed(COLORREF c) {
  gridColorFixed_ = c;
  changed();
}
void FlexGrid::GridLines(int v) {
  gridLines_ = v;
  changed();
}
void FlexGrid::GridLinesFixed(int v) {
  gridLinesFixed_ = v;
  changed();
}
void FlexGrid::HighLight(int v) {
  highLight_ = v;
  changed();
}
void FlexGrid::SelectionMode(int v) {
  if (v < 0 || v > 2)
    throw Error(err::InvalidPropertyValue, "Invalid property value: SelectionMode " + std::to_string(v));
  // SelectionMode takes 0 to 2 and does not repaint. It governs how later clicks and keys select.
  selectionMode_ = v;
}
void FlexGrid::ScrollBars(int v) {
  if (v < 0 || v > 3) throw Error(err::InvalidPropertyValue, "Invalid property value: ScrollBars " + std::to_string(v));
  scrollBars_ = v;
  changed();
}

// Redraw off suspends repainting in changed(). Setting it true repaints at once, whether or not it
// was off.
void FlexGrid::Redraw(bool v) {
  redraw_ = v;
  if (v) Invalidate();
}

// ---- operations -----------------------------------------------------------------------------------

void FlexGrid::Sort(int code) {
  // flexSortNone does nothing, and codes above flexSortCustom throw.
  if (code == flexSortNone) return;
  if (code < 0 || code > flexSortCustom)
    throw Error(err::InvalidPropertyValue, "Invalid property value: Sort " + std::to_string(code));
  // There is nothing to sort when the grid has no scrollable rows or no columns.
  if (Rows() <= fixedRows_ || Cols() == 0) return;
  long r1, r2;
  // With no rows selected beyond the current one, every scrollable row is sorted; otherwise only
  // the selected rows, leaving out fixed ones. The key columns are those from Col to ColSel,
  // compared left to right. Example: Row 3, RowSel 7, Col 2 and ColSel 1 sort rows 3 to 7 by
  // column 1, then by column 2 where column 1 ties.
  if (row_ == rowSel_) {
    r1 = fixedRows_;
    r2 = Rows() - 1;
  } else {
    r1 = std::max(fixedRows_, std::min(row_, rowSel_));
    r2 = std::max(row_, rowSel_);
  }
  // A selection of one scrollable row leaves nothing to sort.
  if (r2 <= r1) return;
  long c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);

  auto compareCells = [&](const std::string& a, const std::string& b) -> int {
    switch (code) {
      case flexSortNumericAscending:
      case flexSortNumericDescending:
        // The numeric sorts take any leading number: "12kg" counts as 12, and text without a
        // number counts as 0.
        return cmp3(readNumber(a, nullptr), readNumber(b, nullptr));
      case flexSortStringNoCaseAscending:
      case flexSortStringNoCaseDescending:
        return cmp3(lower(a), lower(b));
      case flexSortStringAscending:
      case flexSortStringDescending:
        return cmp3(a, b);
      // In the generic sort, two whole numbers compare by value, a whole number comes before any
      // other text, and the rest compare case-insensitively. Example ascending order: "9", "10",
      // "1,200", "apple", "Banana".
      default: {  // generic
        bool na = false, nb = false;
        double va = readNumber(a, &na), vb = readNumber(b, &nb);
        if (na && nb) return cmp3(va, vb);
        if (na != nb) return na ? -1 : 1;
        return cmp3(lower(a), lower(b));
      }
    }
  };
  // Descending codes flip the comparison. Equal rows keep their order either way, since the sort
  // is stable.
  bool descending = code == flexSortGenericDescending || code == flexSortNumericDescending ||
                    code == flexSortStringNoCaseDescending || code == flexSortStringDescending;

  std::vector<long> order(static_cast<std::size_t>(r2 - r1 + 1));
  std::iota(order.begin(), order.end(), r1);
  // The sort orders row indices, not rows, so cells_ stays untouched while comparing. For
  // flexSortCustom, the Compare event gets the two row indices and sets c, negative when the first
  // row belongs above the second; descending does not apply to it.
  std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
    int c = 0;
    if (code == flexSortCustom) {
      Compare(a, b, c);
      return c < 0;
    }
    for (long k = c1; k <= c2 && c == 0; ++k) c = compareCells(cell(a, k).text, cell(b, k).text);
    return descending ? c > 0 : c < 0;
  });
  // The rows are then moved into their new order together with their heights and RowData.
  std::vector<std::vector<Cell>> cells;
  std::vector<long> heights, data;
  for (long r : order) {
    cells.push_back(std::move(cells_[static_cast<std::size_t>(r)]));
    heights.push_back(rowHeight_[static_cast<std::size_t>(r)]);
    data.push_back(rowData_[static_cast<std::size_t>(r)]);
  }
  for (long i = 0; i <= r2 - r1; ++i) {
    auto at = static_cast<std::size_t>(r1 + i);
    cells_[at] = std::move(cells[static_cast<std::size_t>(i)]);
    rowHeight_[at] = heights[static_cast<std::size_t>(i)];
    rowData_[at] = data[static_cast<std::size_t>(i)];
  }
  // Rows changed places, so every stamp is invalidated. The current cell stays at the same row and
  // column number.
  restamp();
  changed();
}

void FlexGrid::AddItem(const std::string& item, std::optional<long> index) {
  // The item is split on tabs into columns from the left. Example: with 3 columns, "a\tb" fills a,
  // b and an empty cell, while "a\tb\tc\td" drops d. Without an index the row is appended. An
  // index equal to Rows is allowed, and so is one inside the fixed rows.
  long at = index.value_or(Rows());
  if (at < 0 || at > Rows()) throw Error(err::InvalidRowValue, "Invalid Row value: AddItem at " + std::to_string(at));
  std::vector<Cell> row(static_cast<std::size_t>(Cols()));
  std::size_t col = 0, start = 0;
  while (col < row.size()) {
    std::size_t tab = item.find('\t', start);
    row[col++].text = item.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  cells_.insert(cells_.begin() + at, std::move(row));
  rowHeight_.insert(rowHeight_.begin() + at, -1);
  rowData_.insert(rowData_.begin() + at, 0);
  // The row count changed, so every stamp is invalidated. The current row is not adjusted.
  restamp();
  changed();
}

void FlexGrid::RemoveItem(long index) {
  checkRow(index);
  // Neither a fixed row nor the last scrollable row can be removed; with 1 fixed row, a grid of 2
  // rows throws.
  if (index < fixedRows_)
    throw Error(err::InvalidRowValue, "Invalid Row value: cannot remove fixed row " + std::to_string(index));
  if (Rows() - fixedRows_ == 1)
    throw Error(err::CannotRemoveLastNonFixedRow, "Cannot remove last non-fixed row of " + FullName());
  cells_.erase(cells_.begin() + index);
  rowHeight_.erase(rowHeight_.begin() + index);
  rowData_.erase(rowData_.begin() + index);
  restamp();
  // The current row, selection end and top row are pulled back inside the shorter grid without
  // raising cell events. Example: with 5 rows, removing row 4 while it is current leaves row 3
  // current.
  long last = Rows() - 1;
  row_ = std::min(row_, last);
  rowSel_ = std::min(rowSel_, last);
  topRow_ = std::min(topRow_, std::max(fixedRows_, last));
  changed();
}

void FlexGrid::Clear() {
  // Resets every cell's text and formatting, but keeps rows, columns, sizes, alignments and
  // RowData.
  for (auto& r : cells_)
    for (auto& c : r) c = Cell{};
  restamp();
  changed();
}

// The text before ';' gives column headings and the text after it gives row headings, each split
// on '|'. A heading may start with '<', '^' or '>' for left, centre or right alignment of its
// column; that sign is then dropped. Example: "<Name|>Qty;A|B" makes row 0 read Name (left) and
// Qty (right), and puts A and B in column 0 of rows 1 and 2.
void FlexGrid::FormatString(const std::string& format) {
  formatString_ = format;
  std::string colPart = format, rowPart;
  if (auto semi = format.find(';'); semi != std::string::npos) {
    colPart = format.substr(0, semi);
    rowPart = format.substr(semi + 1);
  }
  auto split = [](const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
      std::size_t bar = s.find('|', start);
      out.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    return out;
  };
  if (!colPart.empty()) {
    auto heads = split(colPart);
    // More headings than columns widens the grid, and a grid with no rows gets one row for the
    // headings.
    if (static_cast<long>(heads.size()) > Cols()) Cols(static_cast<long>(heads.size()));
    if (Rows() == 0) Rows(1);
    for (std::size_t i = 0; i < heads.size(); ++i) {
      std::string text = heads[i];
      int align = -1;
      if (!text.empty() && (text[0] == '<' || text[0] == '^' || text[0] == '>')) {
        align = text[0] == '<' ? flexAlignLeftCenter : text[0] == '^' ? flexAlignCenterCenter : flexAlignRightCenter;
        text.erase(0, 1);
      }
      auto c = static_cast<long>(i);
      if (align >= 0) colAlign_[i] = align;
      cell(0, c).text = text;
      // Each heading column gets a width that fits its text plus 120.
      colWidth_[i] = std::lround(TextWidth(text) + 120);
    }
  }
  if (!rowPart.empty()) {
    auto rows = split(rowPart);
    // Row headings start below the column headings when both are given, and at row 0 otherwise.
    long firstRow = colPart.empty() ? 0 : 1;
    if (firstRow + static_cast<long>(rows.size()) > Rows()) Rows(firstRow + static_cast<long>(rows.size()));
    if (Cols() == 0) Cols(1);
    for (std::size_t i = 0; i < rows.size(); ++i) cell(firstRow + static_cast<long>(i), 0).text = rows[i];
  }
  changed();
}

void FlexGrid::DataSource(RemoteData* source) {
  // Setting the same source again neither refills nor rebinds. The grid leaves its old source's
  // bound list; nullptr only unbinds and keeps the cells.
  if (dataSource_ == source) return;
  if (dataSource_) std::erase(dataSource_->bound_, this);
  dataSource_ = source;
  if (source) {
    source->bound_.push_back(this);
    // A source whose table already has columns fills the grid at once. An empty table leaves the
    // cells alone.
    if (!source->table_.columns.empty()) fillFrom(source->table_);
  }
}

void FlexGrid::fillFrom(const DataTable& table) {
  // Rebuilds the grid from the table: a heading row of column names when the grid had fixed rows,
  // then one row per record, with nulls as empty text and always at least one column. FixedRows
  // ends at 1 with a heading and 0 without. Example: FixedRows 2 and a table of 3 columns and 5
  // records give 6 rows, 3 columns, FixedRows 1 and current row 1.
  long header = fixedRows_ > 0 ? 1 : 0;
  long nRows = header + static_cast<long>(table.rows.size());
  long keepFixedRows = std::min(fixedRows_, nRows);
  long nCols = std::max<long>(1, static_cast<long>(table.columns.size()));
  cells_.assign(static_cast<std::size_t>(nRows), std::vector<Cell>(static_cast<std::size_t>(nCols)));
  rowHeight_.assign(static_cast<std::size_t>(nRows), -1);
  rowData_.assign(static_cast<std::size_t>(nRows), 0);
  // Column settings are kept for the columns that remain and defaulted for new ones. Row heights
  // and RowData are reset.
  colWidth_.resize(static_cast<std::size_t>(nCols), -1);
  colAlign_.resize(static_cast<std::size_t>(nCols), flexAlignGeneral);
  fixedAlign_.resize(static_cast<std::size_t>(nCols), -1);
  colData_.resize(static_cast<std::size_t>(nCols), 0);
  fixedRows_ = std::min(keepFixedRows, header ? 1L : 0L);
  fixedCols_ = std::min(fixedCols_, nCols);
  if (header)
    for (std::size_t c = 0; c < table.columns.size(); ++c) cells_[0][c].text = table.columns[c];
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    for (std::size_t c = 0; c < table.rows[r].size() && c < static_cast<std::size_t>(nCols); ++c)
      cells_[static_cast<std::size_t>(header) + r][c].text = table.rows[r][c].value_or("");
  // The current cell, selection and scroll go to the first scrollable cell without raising events.
  row_ = rowSel_ = std::min(fixedRows_, std::max(0L, nRows - 1));
  col_ = colSel_ = std::min(fixedCols_, nCols - 1);
  topRow_ = fixedRows_;
  leftCol_ = fixedCols_;
  restamp();
  changed();
}

// ---- the user's part ------------------------------------------------------------------------------

void FlexGrid::ensureVisible(long r, long c) {
  // Scrolls as little as possible to bring (r, c) into view; a fixed or out-of-range index leaves
  // that direction alone. A row above the top becomes the top. Otherwise the top moves down one
  // row at a time until the fixed rows plus the rows from the top to r fit. Example: visible
  // height 2000, a fixed row of 300, rows of 240, top 1, r 10: tops 1, 2 and 3 give bottoms of
  // 2700, 2460 and 2220, and top 4 gives 1980 and is kept.
  long top = topRow_, left = leftCol_;
  if (r >= fixedRows_ && r < Rows()) {
    if (r < top) {
      top = r;
    } else {
      auto bottomOf = [&](long t) {
        long pos = 0;
        for (long i = 0; i < fixedRows_; ++i) pos += RowHeight(i);
        for (long i = t; i <= r; ++i) pos += RowHeight(i);
        return pos;
      };
      double visible = VisibleHeight();
      while (top < r && bottomOf(top) > visible) ++top;
    }
  }
  // Columns follow the same rule, using widths and LeftCol.
  if (c >= fixedCols_ && c < Cols()) {
    if (c < left) {
      left = c;
    } else {
      auto rightOf = [&](long l) {
        long pos = 0;
        for (long i = 0; i < fixedCols_; ++i) pos += ColWidth(i);
        for (long i = l; i <= c; ++i) pos += ColWidth(i);
        return pos;
      };
      double visible = VisibleWidth();
      while (left < c && rightOf(left) > visible) ++left;
    }
  }
  // setScroll clamps, and raises Scroll only when something moved.
  setScroll(top, left);
}

long FlexGrid::maxTopRow() const {
  // Finds the highest top row that still leaves the grid's last row in view, adding rows upward
  // from the last while they fit below the fixed rows. Example: room 1000, rows of 240, last row
  // 19, FixedRows 1: rows 19 to 16 use 960, and adding row 15 would exceed the room, so the result
  // is 16. A last row taller than the room still gives itself.
  if (Rows() <= fixedRows_) return fixedRows_;
  double room = VisibleHeight();
  for (long i = 0; i < fixedRows_; ++i) room -= static_cast<double>(RowHeight(i));
  long top = Rows() - 1;
  double used = static_cast<double>(RowHeight(top));
  while (top > fixedRows_ && used + static_cast<double>(RowHeight(top - 1)) <= room)
    used += static_cast<double>(RowHeight(--top));
  return top;
}

void FlexGrid::OnKeyDefault(int keyCode, int shift) {
  // Keys do nothing in a grid with no scrollable row or column.
  if (Rows() <= fixedRows_ || Cols() <= fixedCols_) return;
  long r = row_, c = col_;
  long page = 1;
  {
    double room = VisibleHeight();
    for (long i = 0; i < fixedRows_; ++i) room -= static_cast<double>(RowHeight(i));
    // A page is the number of default-height rows that fit below the fixed rows, less one, and at
    // least 1. Example: room 2400 with rows of 240 gives 9.
    page = std::max(1L, static_cast<long>(room / std::max(1L, defaultRowHeight())) - 1);
  }
  bool ctrl = (shift & CtrlMask) != 0;
  int step = 0;
  // Up and Down stop at the first scrollable row and the last row. Home and End go to the first
  // scrollable column or the last column, and with Ctrl to that row as well. Any other key is left
  // alone.
  switch (keyCode) {
    case key::Up:
      r = std::max(fixedRows_, r - 1);
      break;
    case key::Down:
      r = std::min(Rows() - 1, r + 1);
      break;
    case key::Left:
      c = c - 1;
      step = -1;
      break;
    case key::Right:
      c = c + 1;
      step = 1;
      break;
    case key::PageUp:
      r = std::max(fixedRows_, r - page);
      break;
    case key::PageDown:
      r = std::min(Rows() - 1, r + page);
      break;
    case key::Home:
      c = fixedCols_;
      if (ctrl) r = fixedRows_;
      break;
    case key::End:
      c = Cols() - 1;
      if (ctrl) r = Rows() - 1;
      break;
    default:
      return;
  }
  if (step != 0) {
    // Columns of no width are passed over; with none to go to, the cell stays.
    while (c >= fixedCols_ && c < Cols() && ColWidth(c) == 0) c += step;
    if (c < fixedCols_ || c >= Cols()) c = col_;
  }
  // This clamp keeps the target among the scrollable cells whatever the key computed.
  r = std::clamp(r, fixedRows_, Rows() - 1);
  c = std::clamp(c, fixedCols_, Cols() - 1);
  // a turns false when an event handler destroyed the grid, and the later steps are then skipped.
  auto a = alive();
  // In by-row selection, the current cell goes to the first scrollable column and the selection
  // stretches to the last column. Otherwise Shift moves only the selection end, and without Shift
  // the cell moves and the selection collapses.
  if (selectionMode_ == flexSelectionByRow) {
    setCurrent(r, fixedCols_, true);
    if (a) setSelection(r, Cols() - 1);
  } else if (shift & ShiftMask) {
    setSelection(r, c);
  } else {
    setCurrent(r, c, true);
  }
  // The target is scrolled into view; with Shift, that is the selection end rather than the
  // current cell.
  if (a) ensureVisible(r, c);
}

void FlexGrid::OnMouseDownDefault(int button, int shift, double x, double y) {
  long r = RowAt(y), c = ColAt(x);
  // MouseRow and MouseCol are updated for any button. Outside the cells they fall to the last row
  // or column, or to 0 on an empty grid.
  mouseRow_ = r >= 0 ? r : std::max(0L, Rows() - 1);
  mouseCol_ = c >= 0 ? c : std::max(0L, Cols() - 1);
  // Only the left button selects or resizes.
  if (button != LeftButton) return;
  // Allows three screen pixels of slack on either side of a column edge; at 15 twips per pixel,
  // that is 45.
  double tol = 3.0 * Screen::TwipsPerPixelX();
  // With AllowUserResizing 1 or 3, a press in a fixed row near the right edge of a column on
  // screen starts resizing that column, and nothing is selected.
  if ((allowUserResizing_ == 1 || allowUserResizing_ == 3) && r >= 0 && r < fixedRows_) {
    for (long k = 0; k < Cols(); ++k) {
      if (k >= fixedCols_ && k < leftCol_) continue;
      if (ColWidth(k) <= 0) continue;
      double edge = static_cast<double>(ColPos(k) + ColWidth(k));
      if (x >= edge - tol && x <= edge + tol) {
        resizingCol_ = k;
        return;
      }
    }
  }
  // Outside every cell, nothing is selected.
  if (r < 0 || c < 0) return;
  auto a = alive();
  // A press on a fixed cell selects only with AllowBigSelection. In a fixed row over a scrollable
  // column it selects that column's scrollable rows; in a fixed column beside a scrollable row it
  // selects that row's scrollable columns. The corner where fixed rows and columns meet selects
  // nothing.
  if (r < fixedRows_ || c < fixedCols_) {
    if (!allowBigSelection_) return;
    if (r < fixedRows_ && c >= fixedCols_ && Rows() > fixedRows_) {
      setCurrent(fixedRows_, c, true);
      if (a) setSelection(Rows() - 1, c);
    } else if (c < fixedCols_ && r >= fixedRows_ && Cols() > fixedCols_) {
      setCurrent(r, fixedCols_, true);
      if (a) setSelection(r, Cols() - 1);
    }
    return;
  }
  // On a scrollable cell, the selection mode decides: by row selects whole rows, by column selects
  // whole columns, and free mode selects the cell. Shift stretches the selection from the current
  // cell instead of moving it.
  if (selectionMode_ == flexSelectionByRow) {
    if (shift & ShiftMask) {
      setSelection(r, Cols() - 1);
    } else {
      setCurrent(r, fixedCols_, true);
      if (a) setSelection(r, Cols() - 1);
    }
  } else if (selectionMode_ == flexSelectionByColumn) {
    if (shift & ShiftMask) {
      setSelection(Rows() - 1, c);
    } else {
      setCurrent(fixedRows_, c, true);
      if (a) setSelection(Rows() - 1, c);
    }
  } else if (shift & ShiftMask) {
    setSelection(r, c);
  } else {
    setCurrent(r, c, true);
  }
  // selecting_ lets a drag with the left button stretch the selection until the button is
  // released.
  if (a) selecting_ = true;
}

void FlexGrid::OnMouseMoveDefault(int buttons, int, double x, double y) {
  long r = RowAt(y), c = ColAt(x);
  mouseRow_ = r >= 0 ? r : std::max(0L, Rows() - 1);
  mouseCol_ = c >= 0 ? c : std::max(0L, Cols() - 1);
  if (!(buttons & LeftButton)) return;
  // While resizing, the column's width follows the pointer: x minus the column's left edge, never
  // below 0.
  if (resizingCol_ >= 0 && resizingCol_ < Cols()) {
    ColWidth(resizingCol_, std::max(0L, std::lround(x - static_cast<double>(ColPos(resizingCol_)))));
    return;
  }
  // Dragging stretches the selection only in free mode and only over scrollable cells. A pointer
  // outside the cells gives -1 and is ignored.
  if (selecting_ && selectionMode_ == flexSelectionFree && r >= fixedRows_ && c >= fixedCols_) setSelection(r, c);
}

void FlexGrid::OnMouseUpDefault(int button, int, double x, double y) {
  long r = RowAt(y), c = ColAt(x);
  mouseRow_ = r >= 0 ? r : std::max(0L, Rows() - 1);
  mouseCol_ = c >= 0 ? c : std::max(0L, Cols() - 1);
  if (button != LeftButton) return;
  // Release applies the final width, then ends both resizing and dragging.
  if (resizingCol_ >= 0 && resizingCol_ < Cols())
    ColWidth(resizingCol_, std::max(0L, std::lround(x - static_cast<double>(ColPos(resizingCol_)))));
  resizingCol_ = -1;
  selecting_ = false;
}

void FlexGrid::OnPaint(const RECT& update) { Control::OnPaint(update); }

void FlexGrid::OnBoundsChanged(double oldLeft, double oldTop, double oldWidth, double oldHeight) {
  Control::OnBoundsChanged(oldLeft, oldTop, oldWidth, oldHeight);
}

LRESULT FlexGrid::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VSCROLL:
    case WM_HSCROLL: {
      // Scroll-bar messages move TopRow or LeftCol. A line is one row or column; a vertical page
      // is the number of default-height rows that fit the visible height, less one; a horizontal
      // page is 4 columns. Unknown codes are ignored.
      bool vertical = msg == WM_VSCROLL;
      long pos = vertical ? topRow_ : leftCol_;
      long page = 1;
      if (vertical) {
        double room = VisibleHeight();
        page = std::max(1L, static_cast<long>(room / std::max(1L, defaultRowHeight())) - 1);
      } else {
        page = 4;
      }
      switch (LOWORD(wParam)) {
        case SB_LINEUP:
          --pos;
          break;
        case SB_LINEDOWN:
          ++pos;
          break;
        case SB_PAGEUP:
          pos -= page;
          break;
        case SB_PAGEDOWN:
          pos += page;
          break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
          // Thumb positions carry the row or column index in the high word of wParam.
          pos = HIWORD(wParam);
          break;
        case SB_TOP:
          pos = vertical ? fixedRows_ : fixedCols_;
          break;
        case SB_BOTTOM:
          // Bottom scrolls to the highest top row that keeps the last row in view, or to the last
          // column.
          pos = vertical ? maxTopRow() : Cols() - 1;
          break;
        default:
          return 0;
      }
      // setScroll clamps whatever position these cases computed into the scrollable range.
      if (vertical)
        setScroll(pos, leftCol_);
      else
        setScroll(topRow_, pos);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // The wheel delta is the signed high word of wParam, and one notch is 120. Each notch moves
      // 3 rows, upward when the delta is positive. Example: a delta of -240 scrolls down 6 rows,
      // at most to maxTopRow. Deltas under one notch are dropped by the integer division.
      int delta = static_cast<std::int16_t>(HIWORD(wParam));
      setScroll(std::min(topRow_ - delta / 120 * 3, maxTopRow()), leftCol_);
      return 0;
    }
    default:
      return Control::WindowProc(msg, wParam, lParam);
  }
}

void FlexGrid::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  auto* o = dynamic_cast<const FlexGrid*>(&other);
  if (!o) return;
  // Copies the grid's shape and appearance, not its contents. The cells are empty, with as many
  // rows and columns as the other grid; RowData is zeroed; and the current cell, selection and
  // scroll go to the first scrollable cell without raising events.
  cells_.assign(o->cells_.size(), std::vector<Cell>(o->colWidth_.size()));
  rowHeight_ = o->rowHeight_;
  // restamp follows the new row count, invalidating stamps taken before the copy.
  restamp();
  rowData_.assign(o->rowData_.size(), 0);
  colWidth_ = o->colWidth_;
  colAlign_ = o->colAlign_;
  fixedAlign_ = o->fixedAlign_;
  colData_ = o->colData_;
  fixedRows_ = o->fixedRows_;
  fixedCols_ = o->fixedCols_;
  row_ = rowSel_ = topRow_ = std::min(fixedRows_, std::max(0L, Rows() - 1));
  col_ = colSel_ = leftCol_ = std::min(fixedCols_, std::max(0L, Cols() - 1));
  backColorFixed_ = o->backColorFixed_;
  foreColorFixed_ = o->foreColorFixed_;
  backColorSel_ = o->backColorSel_;
  foreColorSel_ = o->foreColorSel_;
  backColorBkg_ = o->backColorBkg_;
  gridColor_ = o->gridColor_;
  gridColorFixed_ = o->gridColorFixed_;
  gridLines_ = o->gridLines_;
  gridLinesFixed_ = o->gridLinesFixed_;
  highLight_ = o->highLight_;
  focusRect_ = o->focusRect_;
  selectionMode_ = o->selectionMode_;
  allowBigSelection_ = o->allowBigSelection_;
  allowUserResizing_ = o->allowUserResizing_;
  scrollBars_ = o->scrollBars_;
  fillStyle_ = o->fillStyle_;
  wordWrap_ = o->wordWrap_;
}

}  // namespace ui
