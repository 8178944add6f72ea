// The flex grid: a grid of text cells with fixed header rows and columns, a current cell and a
// selection, scrolling, per-cell colours and alignment, sorting, and the grid's events.
//
// Geometry (twips). The visible area is the control less the scroll bars it shows (a vertical bar
// when the rows are taller than the control, a horizontal one when the columns are wider; ScrollBars
// limits which may show; each is Screen::VScrollBarWidth / HScrollBarHeight). ColPos and RowPos are
// relative to the grid's top left corner after scrolling: fixed columns come first, then the columns
// from LeftCol on; a scrolling column left of LeftCol has a negative position. RowPos likewise with
// TopRow. TopRow runs from FixedRows to Rows - 1 and LeftCol from FixedCols to Cols - 1, so code that
// scrolls "until the column fits or LeftCol reaches Cols - 1" always ends. A row or column is visible
// (RowIsVisible, ColIsVisible) when it has a size and some of it lies inside the visible area.
// MouseRow and MouseCol name the cell under the last mouse message; beyond the last row or column they
// give the last one.
//
// The current cell. Setting Row or Col to another value, in code or by the user, raises in this order
// LeaveCell (the old cell still current), RowColChange and EnterCell (the new cell current), and
// collapses the selection onto the new cell (RowSel = Row, ColSel = Col), raising SelChange when the
// selection changed. Setting it to the value it has raises no cell events (the selection still
// collapses). A change of TopRow or LeftCol, in code or by the user, raises Scroll. Rows and Cols
// shrinking below the current cell move it to the last row or column without events. Reading
// CellLeft, CellTop, CellWidth and CellHeight does not scroll.
//
// Colours: CellForeColor and CellBackColor 0 mean the grid's own colours (to paint a cell black, use
// RGB(0, 0, 1)). FillStyle 1 (repeat) makes Text and the Cell... properties apply to every selected
// cell, 0 to the current cell only.
//
// The user's part (what the input driver reaches through messages): a left press on a cell makes it
// current (with Shift it extends the selection; by-row selection takes the whole row); pressing within
// 3 pixels of a column's right edge in a fixed row with AllowUserResizing 1 or 3 resizes that column
// while the mouse moves; the arrow, page, Home and End keys move the current cell and scroll it into
// view; the scroll messages and the wheel scroll.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

class RemoteData;
struct DataTable;

// ColAlignment and CellAlignment.
constexpr int flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2, flexAlignCenterTop = 3,
              flexAlignCenterCenter = 4, flexAlignCenterBottom = 5, flexAlignRightTop = 6, flexAlignRightCenter = 7,
              flexAlignRightBottom = 8, flexAlignGeneral = 9;
// Sort codes.
constexpr int flexSortNone = 0, flexSortGenericAscending = 1, flexSortGenericDescending = 2,
              flexSortNumericAscending = 3, flexSortNumericDescending = 4, flexSortStringNoCaseAscending = 5,
              flexSortStringNoCaseDescending = 6, flexSortStringAscending = 7, flexSortStringDescending = 8,
              flexSortCustom = 9;
// SelectionMode.
constexpr int flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2;
// ScrollBars.
constexpr int flexScrollBarNone = 0, flexScrollBarHorizontal = 1, flexScrollBarVertical = 2, flexScrollBarBoth = 3;
// FillStyle.
constexpr int flexFillSingle = 0, flexFillRepeat = 1;
// HighLight.
constexpr int flexHighlightNever = 0, flexHighlightAlways = 1, flexHighlightWithFocus = 2;

class FlexGrid : public Control {
 public:
  FlexGrid(Window* container, std::string name, int index = -1);
  ~FlexGrid() override;
  std::string TypeName() const override { return "FlexGrid"; }

  // Structure. A new grid has 2 rows, 2 columns, 1 fixed row and 1 fixed column. FixedRows may equal
  // Rows (a header and no data rows). Invalid values throw ui::Error(InvalidPropertyValue).
  long Rows() const { return static_cast<long>(rowHeight_.size()); }
  void Rows(long n);
  long Cols() const { return static_cast<long>(colWidth_.size()); }
  void Cols(long n);
  long FixedRows() const { return fixedRows_; }
  void FixedRows(long n);
  long FixedCols() const { return fixedCols_; }
  void FixedCols(long n);

  // Current cell and selection. Out-of-range values throw ui::Error(InvalidRowValue/InvalidColValue).
  long Row() const { return row_; }
  void Row(long r);
  long Col() const { return col_; }
  void Col(long c);
  long RowSel() const { return rowSel_; }
  void RowSel(long r);
  long ColSel() const { return colSel_; }
  void ColSel(long c);
  long TopRow() const { return topRow_; }
  void TopRow(long r);
  long LeftCol() const { return leftCol_; }
  void LeftCol(long c);

  // Text of the current cell (with FillStyle repeat, setting it fills the selection).
  std::string Text() const;
  void Text(const std::string& t);
  // Read for every cell a bill's checks and writer look at: the reading getters are inline.
  const std::string& TextMatrix(long row, long col) const { return at(row, col).text; }
  void TextMatrix(long row, long col, std::string text);
  // Cell number row * Cols + col.
  const std::string& TextArray(long index) const;
  void TextArray(long index, std::string text);

  // Sizes in twips. Index -1 in a setter (ColWidth, RowHeight, ColAlignment) sets every column or row.
  // ColWidth -1 restores the default width (960); RowHeight -1 the default height
  // (the font's line height plus 15: 255 at 9 points).
  long ColWidth(long col) const;
  void ColWidth(long col, long width);
  long RowHeight(long row) const;
  void RowHeight(long row, long height);
  long ColPos(long col) const;
  long RowPos(long row) const;
  bool ColIsVisible(long col) const;
  bool RowIsVisible(long row) const;
  int ColAlignment(long col) const {
    if (col < 0 || col >= Cols()) [[unlikely]]
      checkCol(col);
    return colAlign_[static_cast<size_t>(col)];
  }
  void ColAlignment(long col, int alignment);
  int FixedAlignment(long col) const;
  void FixedAlignment(long col, int alignment);
  long ColData(long col) const;
  void ColData(long col, long data);
  long RowData(long row) const;
  void RowData(long row, long data);
  // Moves a column (with its cells, width, alignment and data) to another place.
  void ColPosition(long col, long newPosition);
  void RowPosition(long row, long newPosition);

  // The current cell's place and size (twips, relative to the grid).
  long CellLeft() const;
  long CellTop() const;
  long CellWidth() const;
  long CellHeight() const;
  COLORREF CellForeColor() const;
  void CellForeColor(COLORREF c);
  // The fore colour of cell (r, c) without making it current: no cell events, nothing moves.
  COLORREF CellForeColorAt(long r, long c) const { return at(r, c).fore; }
  COLORREF CellBackColor() const;
  void CellBackColor(COLORREF c);
  // The back colour of cell (r, c) as it was set (0: none), without making it current.
  COLORREF CellBackColorAt(long r, long c) const { return at(r, c).back; }
  // -1 (or 9) follows the column's alignment.
  int CellAlignment() const;
  void CellAlignment(int a);
  bool CellFontBold() const;
  void CellFontBold(bool b);
  // The colours a cell is painted with (selection highlight aside), resolved to colours: the cell's
  // own colour, else the grid's fixed or normal colour.
  COLORREF EffectiveForeColor(long row, long col) const;
  COLORREF EffectiveBackColor(long row, long col) const;

  COLORREF BackColorFixed() const { return backColorFixed_; }
  void BackColorFixed(COLORREF c);
  COLORREF ForeColorFixed() const { return foreColorFixed_; }
  void ForeColorFixed(COLORREF c);
  COLORREF BackColorSel() const { return backColorSel_; }
  void BackColorSel(COLORREF c);
  COLORREF ForeColorSel() const { return foreColorSel_; }
  void ForeColorSel(COLORREF c);
  COLORREF BackColorBkg() const { return backColorBkg_; }
  void BackColorBkg(COLORREF c);
  COLORREF GridColor() const { return gridColor_; }
  void GridColor(COLORREF c);
  COLORREF GridColorFixed() const { return gridColorFixed_; }
  void GridColorFixed(COLORREF c);
  int GridLines() const { return gridLines_; }
  void GridLines(int v);
  int GridLinesFixed() const { return gridLinesFixed_; }
  void GridLinesFixed(int v);
  int HighLight() const { return highLight_; }
  void HighLight(int v);
  int FocusRect() const { return focusRect_; }
  void FocusRect(int v) { focusRect_ = v; }
  int SelectionMode() const { return selectionMode_; }
  void SelectionMode(int v);
  bool AllowBigSelection() const { return allowBigSelection_; }
  void AllowBigSelection(bool v) { allowBigSelection_ = v; }
  // 0 none, 1 columns, 2 rows, 3 both.
  int AllowUserResizing() const { return allowUserResizing_; }
  void AllowUserResizing(int v) { allowUserResizing_ = v; }
  int ScrollBars() const { return scrollBars_; }
  void ScrollBars(int v);
  int FillStyle() const { return fillStyle_; }
  void FillStyle(int v) { fillStyle_ = v; }
  bool WordWrap() const { return wordWrap_; }
  void WordWrap(bool v) { wordWrap_ = v; }
  int MergeCells() const { return mergeCells_; }
  void MergeCells(int v) { mergeCells_ = v; }
  // While False the grid does not paint; setting it True again invalidates the grid.
  bool Redraw() const { return redraw_; }
  void Redraw(bool v);

  // Every change of a cell (its text or its colours) and every row added, removed or moved gives the
  // grid a new stamp, never repeated. Code that keeps figures per row (totals, say) notes the stamp and
  // later recomputes only the rows changed since.
  // The newest stamp: when it is what it was, no cell changed.
  std::uint64_t LastStamp() const { return lastStamp_; }
  // The rows whose cells changed after `stamp`, each once, appended to `rows` (rows appended at the end
  // count as changed). False when rows were removed or moved since, or when the grid no longer knows
  // that far back: the caller then looks at every row.
  bool RowsChangedSince(std::uint64_t stamp, std::vector<long>& rows) const;

  long MouseRow() const { return mouseRow_; }
  long MouseCol() const { return mouseCol_; }

  // Sorts the rows from Row to RowSel (all scrolling rows when Row = RowSel) by the columns from Col
  // to ColSel, leftmost first, with one of the sort codes; rows keep their heights, data and
  // formatting. Numeric sorts read a cell as a number (thousands separators ignored, a text that is
  // no number counts as 0); generic sorts compare numbers as numbers and anything else as text
  // without case; custom (9) asks Compare. Equal rows keep their order. 0 does nothing.
  void Sort(int code);
  // Adds a row at `index` (the end without one); the text's tab-separated parts fill its cells from
  // column 0. Throws ui::Error(InvalidRowValue) for an index beyond Rows.
  void AddItem(const std::string& item, std::optional<long> index = std::nullopt);
  // Throws ui::Error(CannotRemoveLastNonFixedRow) for the only scrolling row, and
  // ui::Error(InvalidRowValue) outside the rows.
  void RemoveItem(long index);
  // Empties every cell (fixed ones too) and forgets cell formatting; sizes and counts stay.
  void Clear();
  // "<Left|^Centre|>Right;Row1|Row2": header texts, column alignments and widths, and the texts of
  // column 0.
  const std::string& FormatString() const { return formatString_; }
  void FormatString(const std::string& format);

  bool VScrollBarShown() const;
  bool HScrollBarShown() const;
  // The visible area (twips): the grid less the scroll bars shown.
  double VisibleWidth() const;
  double VisibleHeight() const;
  // The row and column at a point (twips relative to the grid); -1 outside every row or column.
  long RowAt(double y) const;
  long ColAt(double x) const;

  // Binds the grid to a remote-data control: the grid shows its rows now and whenever they change.
  void DataSource(RemoteData* source);
  RemoteData* DataSource() const { return dataSource_; }

  Event<> EnterCell;
  Event<> LeaveCell;
  Event<> RowColChange;
  Event<> SelChange;
  Event<> Scroll;
  Event<long, long, int&> Compare;  // Row1, Row2, Cmp (-1, 0, 1) for the custom sort

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void CopyPropertiesFrom(const Control& other) override;

 protected:
  void OnKeyDefault(int keyCode, int shift) override;
  void OnMouseDownDefault(int button, int shift, double x, double y) override;
  void OnMouseMoveDefault(int button, int shift, double x, double y) override;
  void OnMouseUpDefault(int button, int shift, double x, double y) override;
  void OnPaint(const RECT& update) override;
  void OnBoundsChanged(double oldLeft, double oldTop, double oldWidth, double oldHeight) override;

 private:
  friend class RemoteData;
  struct Cell {
    std::string text;
    COLORREF fore = 0;
    COLORREF back = 0;
    int align = -1;
    bool bold = false;
  };
  void checkRow(long r) const;
  void touchRow(long r);
  // Every row counts as changed, none as touched alone (after rows were added, removed or moved).
  void restamp() const;
  void checkCol(long c) const;
  // Moves the current cell raising the cell events; `collapse` puts the selection onto it.
  void setCurrent(long r, long c, bool collapse);
  void setSelection(long rowSel, long colSel);
  void setScroll(long top, long left);
  void ensureVisible(long r, long c);
  void changed();
  void applyToCells(const std::function<void(Cell&)>& fn);
  void fillFrom(const DataTable& table);
  long defaultRowHeight() const;
  long maxTopRow() const;
  bool scrollBars(bool& v, bool& h) const;
  Cell& cell(long r, long c) { return cells_[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
  const Cell& cell(long r, long c) const { return cells_[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
  // A cell by row and column, both checked.
  const Cell& at(long r, long c) const {
    if (r < 0 || r >= Rows() || c < 0 || c >= Cols()) [[unlikely]]
      badCell(r, c);
    return cell(r, c);
  }
  [[noreturn]] void badCell(long r, long c) const;

  std::vector<std::vector<Cell>> cells_;
  std::vector<long> rowHeight_;  // -1: default
  // The rows the stamps know of; when the grid has another number, every row counts as changed.
  mutable std::size_t stampedRows_ = 0;
  mutable std::uint64_t lastStamp_ = 0;
  // Rows touched, in stamp order, since forgetBefore_; rows moved or removed at movedStamp_.
  mutable std::vector<std::pair<std::uint64_t, long>> touched_;
  mutable std::uint64_t forgetBefore_ = 0;
  mutable std::uint64_t movedStamp_ = 0;
  std::vector<long> rowData_;
  std::vector<long> colWidth_;  // -1: default
  std::vector<int> colAlign_;
  std::vector<int> fixedAlign_;
  std::vector<long> colData_;
  long fixedRows_ = 1, fixedCols_ = 1;
  long row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
  long topRow_ = 1, leftCol_ = 1;
  long mouseRow_ = 0, mouseCol_ = 0;
  COLORREF backColorFixed_ = vbButtonFace, foreColorFixed_ = vbButtonText;
  COLORREF backColorSel_ = vbHighlight, foreColorSel_ = vbHighlightText;
  COLORREF backColorBkg_ = vbApplicationWorkspace;
  COLORREF gridColor_ = RGB(192, 192, 192), gridColorFixed_ = RGB(0, 0, 0);
  int gridLines_ = 1, gridLinesFixed_ = 2;
  int highLight_ = flexHighlightAlways;
  int focusRect_ = 1;
  int selectionMode_ = flexSelectionFree;
  bool allowBigSelection_ = true;
  int allowUserResizing_ = 0;
  int scrollBars_ = flexScrollBarBoth;
  int fillStyle_ = flexFillSingle;
  bool wordWrap_ = false;
  int mergeCells_ = 0;
  bool redraw_ = true;
  std::string formatString_;
  long resizingCol_ = -1;
  bool selecting_ = false;
  RemoteData* dataSource_ = nullptr;
};

}  // namespace ui
