// The grid's model: state, column attributes, configuration, column sets, sorting and search, and
// paged loading with the lazy number formatting of rows.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "boundary/module_public.h"
#include "grid/grid_impl.h"
#include "host/account_base.h"
#include "host/list_settings.h"
#include "host/main_window.h"
#include "host/objects.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "platform/ui/controls.h"
#include "platform/ui/screen.h"

namespace brennick {

namespace mp = ModulePublic;
using namespace gridutil;

namespace {
// Loading stops once more than this many rows are counted, and a full, non-paged load asks the
// result set for at most this many rows in one batch.
constexpr long kRowCap = 15000;
// Sort-direction marks appended to the header text of the sorted column: kUp for type 1
// (ascending), kDown for any other non-zero type.
const std::string kUp = "↑", kDown = "↓";

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The host's decimals for the codes 2 (amounts) and 4 (prices).
long HostDecimals(long d) {
  // Only the codes 2 and 4 are replaced by the host's setting. Any other count passes through
  // unchanged, so 3 stays 3 and 0 stays 0.
  if (d != 2 && d != 4) return d;
  // With no host base object the code itself is used as the count, so amounts get 2 decimals and
  // prices get 4.
  if (!mp::mgclsBase) return d;
  return d == 2 ? mp::mgclsBase->AmountDecimals() : mp::mgclsBase->PriceDecimals();
}

// Builds a grouped pattern with d decimals. For example, 2 gives "#,#0.00" and 0 gives "#,#0.".
std::string NumberPattern(long d) { return "#,#0." + std::string(static_cast<std::size_t>(d), '0'); }

double SecondsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // floor to days on system_clock lands on midnight UTC, so the result runs from 0 up to just
  // under 86400.
  const auto today = floor<days>(now);
  return duration<double>(now - today).count();
}
}  // namespace

namespace gridutil {
// Only ASCII a–z are raised. Bytes of multibyte text, such as UTF-8 Chinese, pass through
// untouched.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}
// Case-insensitive, so "long" and "Long" count too. Any other type name, BOOLEAN included, is not
// a number.
bool IsNumberType(std::string_view typeName) {
  const std::string t = Upper(typeName);
  return t == "INTEGER" || t == "LONG" || t == "DOUBLE" || t == "SINGLE";
}
// Removes at most one trailing arrow and reports whether one was there. This lets callers skip
// rewriting a header that had no arrow.
bool StripArrow(std::string& text) {
  for (const auto* arrow : {&kUp, &kDown})
    if (EndsWith(text, *arrow)) {
      text.erase(text.size() - arrow->size());
      return true;
    }
  return false;
}
// std::nearbyint uses the current rounding mode. Under the default, halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
long Nearest(double v) { return static_cast<long>(std::nearbyint(v)); }
// Clamped to at least 1, so a screen that reports 0 twips per pixel still yields a usable divisor.
int Px() { return std::max(1, ui::Screen::TwipsPerPixelX()); }
int Py() { return std::max(1, ui::Screen::TwipsPerPixelY()); }
}  // namespace gridutil

// 0 means "no list" everywhere in this file. It is returned both when no column-set object exists
// and when asking it for its number throws.
long Grid::Impl::listID() const {
  if (!ListSet) return 0;
  try {
    return ListSet->ListID();
  } catch (...) {
    return 0;
  }
}

// ---- Life ---------------------------------------------------------------------------------------------

Grid::Grid() : d_(std::make_unique<Impl>()) {
  // The default clock, replaceable through TimerSource.
  d_->timer = SecondsSinceMidnight;
  // A host that gives no column sets leaves the grid without a list: every column-set step is then
  // a no-op, as for list number 0.
  try {
    if (auto objects = mp::mfrmMain.as<host::HostObjects>()) d_->ListSet = objects->CreateListSettings();
  } catch (...) {
  }
}

Grid::~Grid() {
  try {
    // Column widths are written back on destruction only when a list exists and the user changed
    // widths.
    if (d_->ListSet && d_->mFlex && d_->listID() > 0 && d_->mblnWidthsChanged) {
      GridToListSet();
      d_->ListSet->Save();
    }
  } catch (...) {
  }
  // Event links are dropped before the subclass hooks are detached and released.
  d_->flexEvents.clear();
  d_->editorEvents.clear();
  try {
    d_->mclsSubClassFlex->hWnd(0);
  } catch (...) {
  }
  d_->mclsSubClassEdit.reset();
}

// Passing an empty function restores the default seconds-since-midnight clock instead of leaving
// an empty timer.
void Grid::TimerSource(std::function<double()> timer) { d_->timer = timer ? std::move(timer) : SecondsSinceMidnight; }

// ---- Plain properties ------------------------------------------------------------------------------------

ui::FlexGrid* Grid::GridControl() const { return d_->mFlex; }
std::shared_ptr<db::Resultset> Grid::rdo() const { return d_->mrdoResult; }
GridEditor Grid::EditText() const { return d_->EditText; }
const GridOwner& Grid::Form() const { return d_->Form; }
bool Grid::ShowTotal() const { return d_->ShowTotal; }
void Grid::ShowTotal(bool v) { d_->ShowTotal = v; }
void Grid::HwndCancel(long v) { d_->HwndCancel = v; }
bool Grid::FormatData() const { return d_->FormatData; }
void Grid::FormatData(bool v) { d_->FormatData = v; }
long Grid::SortedCol() const { return d_->SortedCol; }
int Grid::SortedType() const { return d_->SortedType; }
long Grid::ColOfs() const { return d_->ColOfs; }
host::ListSettings* Grid::ListSet() const { return d_->ListSet.get(); }
bool Grid::ColExchange() const { return d_->ColExchange; }
void Grid::ColExchange(bool v) { d_->ColExchange = v; }
bool Grid::RowSelected() const { return d_->RowSelected; }

void Grid::EditBox(ui::Control* companion) {
  d_->EditBox = companion;
  // The companion control starts hidden.
  if (companion) companion->Visible(false);
}

bool Grid::IsSelected() const {
  const auto* f = d_->mFlex;
  if (!f) return false;
  // Needs a current or selected column other than 0 and a current row inside the non-fixed rows,
  // so a header row never counts as a selection.
  return (f->Col() != 0 || f->ColSel() != 0) && f->FixedRows() <= f->Row() && f->Row() < f->Rows();
}

void Grid::ColOfs(long v) {
  // Zero and negative offsets are ignored, so the offset keeps its previous value.
  if (v <= 0) return;
  d_->ColOfs = v;
  if (!d_->mFlex) return;
  try {
    // Fixed columns are the list's own fixed count plus the offset. For example, 2 fixed fields
    // with offset 1 give 3 fixed columns.
    d_->mFlex->FixedCols(d_->listID() != 0 ? d_->ListSet->FixedCount() + v : v);
  } catch (...) {
  }
}

// ---- Column attributes -------------------------------------------------------------------------------------

bool Grid::ReadOnlyCol(long c) const {
  const auto* f = d_->mFlex;
  if (!f || c < f->FixedCols() || c > f->Cols() - 1) return false;
  // A column is read-only when none of its writable bits are set. The setter below sets bit 0 to
  // make a column writable.
  return (f->ColData(c) & kWritableMask) == 0;
}

void Grid::ReadOnlyCol(long c, bool blnReadOnly) {
  auto* f = d_->mFlex;
  // Fixed columns and out-of-range indices are refused, and the write is skipped when the state
  // already matches.
  if (!f || c < f->FixedCols() || c > f->Cols() - 1 || ReadOnlyCol(c) == blnReadOnly) return;
  const long data = f->ColData(c) & ~kWritableMask;
  f->ColData(c, blnReadOnly ? data : data | 1);
}

int Grid::ColType(long c) const {
  const auto* f = d_->mFlex;
  if (!f || c < 1 || c > f->Cols() - 1) return 0;
  return static_cast<int>((f->ColData(c) & kTypeMask) >> 4);
}

void Grid::ColType(long c, int intType) {
  auto* f = d_->mFlex;
  if (!f || c < 1 || c > f->Cols() - 1) return;
  // Only the low four bits of the type are kept, stored from bit 4 upward. For example, type 1
  // becomes 0x10 and type 17 also becomes 0x10.
  f->ColData(c, (f->ColData(c) & ~kTypeMask) | ((static_cast<long>(intType) & 0xF) << 4));
}

bool Grid::ColSort(long c) const {
  const auto* f = d_->mFlex;
  if (!f || c < 1 || c > f->Cols() - 1) return false;
  return ((f->ColData(c) & kSortMask) >> 8) == 1;
}

void Grid::ColSort(long c, bool blnSort) {
  auto* f = d_->mFlex;
  if (!f || c < 1 || c > f->Cols() - 1) return;
  // Sortability is the single bit 0x100. The getter reports true only when the masked field
  // shifted down by 8 equals exactly 1.
  f->ColData(c, (f->ColData(c) & ~kSortMask) | (blnSort ? 0x100L : 0L));
}

int Grid::EditType(long c) const {
  const auto* f = d_->mFlex;
  if (!f || c < f->FixedCols() || c > f->Cols() - 1 || f->Rows() < 2) return 0;
  return static_cast<std::int16_t>(f->ColData(c) & ~kLowMask);
}

void Grid::EditType(long c, int intEditType) {
  auto* f = d_->mFlex;
  if (!f || c < f->FixedCols() || c > f->Cols() - 1 || f->Rows() <= 1) return;
  // Keeps the low bits (read-only, type, sort) and adds the edit type in steps of 4096, so edit
  // type 2 adds 8192.
  f->ColData(c, (f->ColData(c) & kLowMask) + static_cast<long>(intEditType) * 4096);
}

void Grid::SetWriteCol(long col) {
  auto* f = d_->mFlex;
  if (f && col > 0 && col < f->Cols()) ReadOnlyCol(col, false);
}

void Grid::SetWriteCol(std::string_view headerText) {
  auto* f = d_->mFlex;
  if (!f) return;
  // Starts one past the last column, so a header that matches nothing leaves an index that the
  // overload taking a column number rejects.
  long col = f->Cols();
  for (long c = 0; c < f->Cols(); ++c)
    if (f->TextMatrix(0, c) == headerText) {
      col = c;
      break;
    }
  SetWriteCol(col);
}

void Grid::InitAllReadOnlyProperty() {
  if (!d_->mFlex) return;
  for (long c = 0; c < d_->mFlex->Cols(); ++c) ReadOnlyCol(c, true);
}

// ---- Configuration -------------------------------------------------------------------------------------------

void Grid::SetupStyle() {
  auto* f = d_->mFlex;
  if (!f) return;
  auto& s = *d_;
  // mblnStyling is raised for the whole styling pass. The Restore guard below clears it again,
  // repaints and drops the loading lock, even if a later call throws.
  s.mblnStyling = true;
  f->Redraw(false);
  // Whatever fails below, the grid paints again and the loading lock is released.
  struct Restore {
    Grid& g;
    ~Restore() {
      g.d_->mFlex->Redraw(true);
      g.d_->mblnStyling = false;
      g.d_->mblnLoading = false;
    }
  } restore{*this};

  const long header = f->RowHeight(0);
  // Estimates the rows per page from the header height. For example, a 3000-twip grid with
  // 300-twip rows gives round(2700/300) = 9 rows. A zero header height falls back to 10.
  s.mlngPageRows = header > 0 ? Nearest((f->Height() - header) / static_cast<double>(header)) : 10;
  f->AllowBigSelection(false);
  f->BorderStyle(1);
  // The background, fixed-cell colour and fixed grid lines all take the cell back colour, and grid
  // lines are switched off.
  f->BackColorBkg(f->BackColor());
  f->GridColorFixed(f->BackColor());
  f->BackColorFixed(f->BackColor());
  f->GridLines(0);
  f->GridLinesFixed(0);
  f->TabStop(true);
  if (f->Rows() > 1) f->FixedRows(1);
  try {
    f->DragIcon(mp::LoadResPicture(101, 1));
    f->MouseIcon(mp::LoadResPicture(101, 2));
  } catch (...) {  // the pictures are decoration
  }
  // Held true while the code itself moves Row and Col to paint the header cells button-face.
  s.mblnNoRowColEvent = true;
  try {
    f->Row(0);
    for (long c = 0; c < f->Cols(); ++c) {
      f->Col(c);
      f->CellBackColor(ui::vbButtonFace);
    }
  } catch (...) {
  }
  s.mblnNoRowColEvent = false;

  const long list = s.listID();
  if (list != 0) {
    const long fields = s.ListSet->FieldCount();
    // The column count grows to fields + offset only when it is below the field count.
    if (f->Cols() < fields) f->Cols(fields + s.ColOfs);
    f->FixedCols(s.ListSet->FixedCount() + s.ColOfs);
    f->AllowUserResizing(1);
  } else {
    f->FixedCols(s.ColOfs);
  }
  // Column 0 gets zero width, so it is never seen.
  f->ColWidth(0, 0);
  if (f->Rows() > 1) {
    // With data rows present, row 1 becomes current. The selection then spans the whole row, or
    // starts at the first non-fixed data column, as SelectFoundRow does.
    s.RowSelected = true;
    f->HighLight(ui::flexHighlightAlways);
    s.mblnNoRowColEvent = true;
    f->Row(1);
    if (f->SelectionMode() == ui::flexSelectionByRow) {
      f->Col(0);
      f->ColSel(f->Cols() - 1);
    } else if (f->FixedCols() < 2) {
      f->Col(1);
      f->ColSel(1);
    } else {
      f->Col(f->FixedCols());
      f->ColSel(f->FixedCols());
    }
    s.mblnNoRowColEvent = false;
  } else {
    f->HighLight(ui::flexHighlightNever);
    s.mblnNoRowColEvent = true;
    f->Row(0);
    s.mblnNoRowColEvent = false;
  }
  if (list != 0) {
    const long fields = s.ListSet->FieldCount();
    // Alignment is set only when every field's column exists: numeric fields are right-aligned and
    // the rest left-aligned.
    if (fields + s.ColOfs - 1 < f->Cols())
      for (long i = 1; i <= fields; ++i)
        f->ColAlignment(s.ColOfs + i - 1, IsNumberType(s.ListSet->FieldTypeName(static_cast<host::Integer>(i)))
                                               ? ui::flexAlignRightCenter
                                               : ui::flexAlignLeftCenter);
  }
  // A remembered sort column beyond the current column count is dropped, so later arrow handling
  // never indexes past the grid.
  if (s.SortedCol >= f->Cols()) s.SortedCol = 0;
  f->Redraw(true);
  s.mblnStyling = false;
  s.mblnLoading = false;
  // Styling ends by loading or formatting the visible page, which is why the loading lock is
  // released first.
  RefreshGridData();
}

void Grid::FormatCell(long lngRow, long lngCol1, long& lngCol2) {
  auto& s = *d_;
  // Needs a list. Column 0 is never formatted. A last column of 0 means "only the first column".
  if (s.listID() <= 0 || lngCol1 == 0 || !s.mFlex) return;
  if (lngCol2 == 0) lngCol2 = lngCol1;
  for (long c = lngCol1; c <= lngCol2; ++c) {
    // Grid column to field number. For example, with offset 1 column 1 is field 1, and with offset
    // 2 column 3 is field 2.
    const auto field = static_cast<host::Integer>(c - s.ColOfs + 1);
    long d;
    const int kind = s.ListSet->NumberKind(field);
    // Kind 2 uses the price decimals and kind 5 the amount decimals, falling back to 4 and 2.
    // Other kinds use the field's own count, which is then mapped through HostDecimals.
    if (kind == 2)
      d = mp::mgclsBase ? mp::mgclsBase->PriceDecimals() : 4;
    else if (kind == 5)
      d = mp::mgclsBase ? mp::mgclsBase->AmountDecimals() : 2;
    else
      d = s.ListSet->Decimals(field);
    d = HostDecimals(d);
    // A field with no decimals keeps its text as loaded.
    if (d == 0) continue;
    const double x = mp::StrToDbl(s.mFlex->TextMatrix(lngRow, c));
    // A zero value is shown as an empty cell rather than 0.00.
    s.mFlex->TextMatrix(lngRow, c, x == 0 ? std::string() : txt::Format(x, NumberPattern(d)));
  }
}

// ---- Column sets -----------------------------------------------------------------------------------------

void Grid::ApplyListSet(bool reset) {
  auto& s = *d_;
  auto* f = s.mFlex;
  f->Redraw(false);
  struct RedrawOn {
    ui::FlexGrid* f;
    ~RedrawOn() { f->Redraw(true); }
  } redrawOn{f};
  // Applies the list's per-field type, sortability, width and sort state to columns
  // offset..offset+n-1. With reset, every one of those columns is also made read-only.
  const long n = s.ListSet->FieldCount();
  if (reset && f->Cols() < n) f->Cols(n + s.ColOfs);
  long sortCol = 0, sortState = 0;
  for (long i = 1; i <= n; ++i) {
    const long c = i + s.ColOfs - 1;
    const auto field = static_cast<host::Integer>(i);
    if (reset) ReadOnlyCol(c, true);
    const std::string type = Upper(s.ListSet->FieldTypeName(field));
    ColType(c, IsNumberType(type) ? 1 : 0);
    // BOOLEAN fields are never sortable, whatever the list says.
    ColSort(c, type != "BOOLEAN" && s.ListSet->Sortable(field));
    // Widths are floored at 30.
    if (c < f->Cols()) f->ColWidth(c, std::max<long>(30, s.ListSet->ColWidth(field)));
    // If several fields carry a sort state, the last one wins. With none, Sort gets column 0 and
    // does nothing.
    if (const long state = s.ListSet->SortState(field); state != 0) {
      sortCol = c;
      sortState = state;
    }
  }
  Sort(sortCol, sortState);
  try {
    f->FixedCols(s.ListSet->FixedCount() + s.ColOfs);
  } catch (...) {
  }
  f->ColWidth(0, 0);
  if (s.ShowTotal) {
    // With totals shown, the totals row is adjusted and its box redrawn before the page is
    // refreshed.
    TotalRowAdjust();
    DrawTotalBox();
  }
  RefreshGridData();
}

void Grid::ListSetToGrid() {
  if (d_->listID() == 0 || !d_->mFlex) return;
  ApplyListSet(true);
}

void Grid::ReListSetToGrid() {
  if (d_->listID() == 0 || !d_->mFlex) return;
  // Current widths and sort are saved into the list first, so reapplying without reset keeps what
  // the user did.
  GridToListSet();
  ApplyListSet(false);
}

void Grid::GridToListSet() {
  auto& s = *d_;
  if (s.listID() == 0 || !s.mFlex) return;
  // Every field's sort state is cleared before only the current sort is written, so the list holds
  // at most one sorted field.
  for (long c = s.ColOfs; c < s.mFlex->Cols(); ++c) {
    const auto field = static_cast<host::Integer>(c - s.ColOfs + 1);
    try {
      s.ListSet->ColWidth(field, std::max<long>(30, s.mFlex->ColWidth(c)));
    } catch (...) {
    }
    try {
      s.ListSet->SortState(field, 0);
    } catch (...) {
    }
  }
  try {
    if (s.SortedCol >= s.ColOfs && s.SortedType != 0)
      s.ListSet->SortState(static_cast<host::Integer>(s.SortedCol - s.ColOfs + 1),
                           static_cast<host::Integer>(s.SortedType));
  } catch (...) {
  }
}

bool Grid::SaveList(bool blnSaveChanged) {
  try {
    // With blnSaveChanged the list is saved only when widths changed. Without it the save is
    // forced. Returns true only when a save ran without throwing.
    if (d_->listID() > 0 && (d_->mblnWidthsChanged || !blnSaveChanged)) {
      GridToListSet();
      d_->ListSet->Save();
      return true;
    }
  } catch (...) {
  }
  return false;
}

// ---- Sorting and search ------------------------------------------------------------------------------------

void Grid::Sort(long lngCol, long lngSortedType) {
  auto& s = *d_;
  auto* f = s.mFlex;
  // Refused for column 0, out-of-range columns, a grid without data rows and columns not marked
  // sortable. In those cases the header arrows and the remembered sort stay as they were.
  if (!f || lngCol <= 0 || lngCol >= f->Cols() || f->Rows() <= 1 || !ColSort(lngCol)) return;
  f->Redraw(false);
  s.mblnNoRowColEvent = true;
  struct Restore {
    Impl& s;
    ~Restore() {
      s.mblnNoRowColEvent = false;
      s.mFlex->Redraw(true);
    }
  } restore{s};
  const long col = f->Col(), colSel = f->ColSel();
  // The previous sort column loses its arrow before the new one gets one.
  if (s.SortedCol > 0 && s.SortedCol < f->Cols()) {
    std::string header = f->TextMatrix(0, s.SortedCol);
    if (StripArrow(header)) f->TextMatrix(0, s.SortedCol, header);
  }
  s.SortedCol = lngCol;
  s.SortedType = static_cast<int>(lngSortedType);
  // Scrolls to the top and parks on row 1 and the sort column before sorting. The user's column
  // selection, saved above, is put back afterwards unless whole rows are selected.
  f->TopRow(std::max(1L, f->FixedRows()));
  f->Row(1);
  f->RowSel(1);
  f->Col(lngCol);
  std::string header = f->TextMatrix(0, lngCol);
  const bool number = ColType(lngCol) == 1;
  int code;
  // Type 1 sorts ascending. Any other type, including 0, sorts descending. Number columns (type 1)
  // sort numerically and the rest sort text without case.
  if (s.SortedType == 1) {
    if (!EndsWith(header, kUp)) header += kUp;
    code = number ? ui::flexSortNumericAscending : ui::flexSortStringNoCaseAscending;
  } else {
    if (!EndsWith(header, kDown)) header += kDown;
    code = number ? ui::flexSortNumericDescending : ui::flexSortStringNoCaseDescending;
  }
  f->TextMatrix(0, lngCol, header);
  f->Sort(code);
  if (f->SelectionMode() == ui::flexSelectionByRow) {
    f->Col(0);
    f->ColSel(f->Cols() - 1);
  } else {
    f->Col(col);
    f->ColSel(colSel);
  }
}

void Grid::ClearSortColArrow() {
  auto* f = d_->mFlex;
  const long c = d_->SortedCol;
  if (!f || c <= 0 || c >= f->Cols()) return;
  std::string header = f->TextMatrix(0, c);
  if (StripArrow(header)) f->TextMatrix(0, c, header);
}

void Grid::AddSortColArrow() {
  auto* f = d_->mFlex;
  const long c = d_->SortedCol;
  if (!f || c <= 0 || c >= f->Cols()) return;
  // An arrow already there is replaced, so that calling this twice does not stack arrows.
  std::string header = f->TextMatrix(0, c);
  StripArrow(header);
  f->TextMatrix(0, c, header + (d_->SortedType == 1 ? kUp : kDown));
}

// Binary search over data rows 1..Rows-1 of the sorted column. Text matches on a case-insensitive
// prefix, so "AB" finds "ABC". It returns 1 after moving to the row, or 0 for an empty or
// non-numeric key, no data rows or no match.
int Grid::SearchSorted(std::string_view key, bool numbers, bool ascending) {
  auto* f = d_->mFlex;
  double keyValue = 0;
  std::string keyText;
  if (numbers) {
    if (!txt::IsNumeric(key)) return 0;
    keyValue = txt::Val(key);
  } else {
    if (key.empty()) return 0;
    keyText = Upper(key);
  }
  auto compare = [&](long row) {
    const std::string cell = Upper(f->TextMatrix(row, d_->SortedCol));
    if (numbers) {
      // In a number search a non-numeric cell compares as greater than the key.
      if (!txt::IsNumeric(cell)) return 1;
      const double v = mp::StrToDbl(cell);
      return v < keyValue ? -1 : v > keyValue ? 1 : 0;
    }
    const std::string head = cell.substr(0, std::min(cell.size(), keyText.size()));
    return head < keyText ? -1 : head > keyText ? 1 : 0;
  };
  long lo = 1, hi = f->Rows() - 1;
  if (hi < lo) return 0;
  // An equal row pulls hi down, so the search closes on the first match. For example, rows 1..5
  // with the key at row 4: mid 3 is lower, so lo becomes 3; mid 4 is equal, so hi becomes 4; row 3
  // fails and row 4 is chosen.
  while (hi - lo > 1) {
    const long mid = lo + (hi - lo) / 2;
    const int cmp = compare(mid);
    if (cmp < 0)
      (ascending ? lo : hi) = mid;
    else if (cmp > 0)
      (ascending ? hi : lo) = mid;
    else
      hi = mid;
  }
  if (compare(lo) == 0) {
    f->Row(lo);
    return 1;
  }
  if (compare(hi) == 0) {
    f->Row(hi);
    // Only a match found at hi scrolls the grid to bring the row into view.
    if (!f->RowIsVisible(hi)) f->TopRow(hi);
    return 1;
  }
  return 0;
}

void Grid::SelectFoundRow() {
  auto* f = d_->mFlex;
  if (f->SelectionMode() == ui::flexSelectionByRow) {
    f->Col(0);
    f->ColSel(f->Cols() - 1);
  } else if (f->FixedCols() < 2) {
    f->Col(1);
    f->ColSel(1);
  } else {
    f->Col(f->FixedCols());
    f->ColSel(f->FixedCols());
  }
}

void Grid::FindKey(std::string_view strKey) {
  auto& s = *d_;
  // Searching needs a current sort with a valid column. Any non-zero column type searches as
  // numbers.
  if (!s.mFlex || s.SortedType == 0 || s.SortedCol == 0 || s.SortedCol >= s.mFlex->Cols()) return;
  if (SearchSorted(strKey, ColType(s.SortedCol) != 0, s.SortedType == 1)) SelectFoundRow();
}

// ---- Paged loading ---------------------------------------------------------------------------------------------

void Grid::rdo(std::shared_ptr<db::Resultset> rs) {
  // Resets the loaded count, so the next load rewrites the column count and header row from the
  // new set.
  d_->mlngLoadedRows = 0;
  d_->mrdoResult = std::move(rs);
}

void Grid::rdoNext(std::shared_ptr<db::Resultset> rs) {
  auto& s = *d_;
  try {
    // The old set is first loaded to the end, up to the row cap, and closed. The new set's rows
    // are then appended after it, because the loaded count is kept. One page is loaded at once
    // only if the last row is on screen.
    if (s.mrdoResult && s.mrdoResult->IsOpen() && !s.mrdoResult->IsEOF()) rdoLoadData(false);
    if (s.mrdoResult) s.mrdoResult->Close();
  } catch (...) {
  }
  s.mrdoResult = std::move(rs);
  if (s.mFlex && s.mFlex->Rows() > 0 && s.mFlex->RowIsVisible(s.mFlex->Rows() - 1)) rdoLoadData(true);
}

void Grid::rdoLoadData(bool blnOnePage) {
  auto& s = *d_;
  auto* f = s.mFlex;
  // mblnLoading blocks re-entry while a load runs. Nothing more is read once the cap is passed.
  if (!f || !s.mrdoResult || s.mblnLoading || s.mlngLoadedRows > kRowCap) return;
  s.mblnLoading = true;
  if (s.mlngPageRows <= 0) s.mlngPageRows = 10;
  try {
    auto& rs = *s.mrdoResult;
    // The layer finishes a statement before it hands out the set; the wait is bounded all the same.
    for (int spins = 0; rs.StillExecuting() && spins < 1000000; ++spins) {
    }
    f->Redraw(false);
    // On the first load, row 0 receives the column names and counting starts at 1, so the loaded
    // count equals the grid's row count.
    if (s.mlngLoadedRows == 0) {
      f->Cols(std::max(1, rs.ColumnCount()));
      for (int j = 0; j < rs.ColumnCount(); ++j) f->TextMatrix(0, j, rs.ColumnName(j));
      s.mlngLoadedRows = 1;
    }
    if (!rs.IsEOF()) {
      // One page of mlngPageRows rows, or up to kRowCap rows when loading everything.
      const auto rows = rs.GetRows(blnOnePage ? s.mlngPageRows : kRowCap);
      f->Rows(s.mlngLoadedRows + static_cast<long>(rows.size()));
      for (const auto& row : rows) {
        if (s.mlngLoadedRows > kRowCap) break;
        for (std::size_t j = 0; j < row.size() && static_cast<long>(j) < f->Cols(); ++j)
          f->TextMatrix(s.mlngLoadedRows, static_cast<long>(j), row[j].isNull() ? std::string() : row[j].toText());
        // RowData 0 marks a row as not yet number-formatted. RefreshGridData sets it to 1 once
        // formatted.
        f->RowData(s.mlngLoadedRows, 0);
        ++s.mlngLoadedRows;
      }
    }
  } catch (...) {  // the grid shows what was written before the error
  }
  f->Redraw(true);
  s.mblnLoading = false;
  // Called even after an error, so listeners see the rows already written.
  DataChanged();
}

void Grid::RefreshGridData() {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!f) return;
  try {
    // The next page is fetched when nothing is loaded yet or the last row is visible, so scrolling
    // to the bottom pulls in more rows.
    if (s.mrdoResult && f->Rows() > 0 && (s.mlngLoadedRows == 0 || f->RowIsVisible(f->Rows() - 1)))
      rdoLoadData(true);
  } catch (...) {
  }
  if (s.listID() <= 0 || !s.FormatData) return;
  long fields = 0;
  try {
    fields = s.ListSet->FieldCount();
  } catch (...) {
    return;
  }
  // Formats from the top visible data row down to the first row off screen. Each row is formatted
  // once, since its RowData flag is then 1.
  for (long r = std::max(f->TopRow(), f->FixedRows()); r < f->Rows(); ++r) {
    if (f->RowData(r) == 0) {
      f->RowData(r, 1);
      long row = r;
      // Called before and after each newly formatted row, with the row number passed by reference.
      BeforeRefresh(row);
      for (long j = 1; j <= fields; ++j) {
        try {
          const auto field = static_cast<host::Integer>(j);
          if (!IsNumberType(s.ListSet->FieldTypeName(field))) continue;
          const long c = j + s.ColOfs - 1;
          if (c >= f->Cols()) continue;
          const long d = HostDecimals(s.ListSet->Decimals(field));
          const double x = mp::StrToDbl(f->TextMatrix(r, c));
          // Zero numeric cells become empty. Non-zero cells are formatted only when the decimal
          // count is positive, otherwise they keep their loaded text.
          if (x == 0)
            f->TextMatrix(r, c, std::string());
          else if (d > 0)
            f->TextMatrix(r, c, txt::Format(x, NumberPattern(d)));
        } catch (...) {
        }
      }
      AfterRefresh(row);
    }
    if (!f->RowIsVisible(r)) break;
  }
}

}  // namespace brennick
