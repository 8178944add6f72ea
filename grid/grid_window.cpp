// The grid window's messages: its own 3-D header rules, header clicks for sorting, resizing against
// dragging, the selection rules, column moves with their marker, and the totals row under the grid.
#include <algorithm>
#include <string>

#include "boundary/module_public.h"
#include "grid/grid_impl.h"
#include "host/environment.h"
#include "host/list_settings.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

namespace brennick {

namespace mp = ModulePublic;
using namespace gridutil;

namespace {
// White draws the highlights and grey the shadows of the 3-D rules and the totals box.
constexpr gdi::COLORREF kWhite = gdi::RGB(255, 255, 255), kGrey = gdi::RGB(128, 128, 128);

// Selects a pen into a device context for a scope, and the raster mode when one is given.
class PenScope {
 public:
  // A rop of 0 leaves the raster mode as it is. The destructor restores the old mode and pen
  // first, because a pen should not be deleted while it is still selected into a device context.
  PenScope(gdi::HDC dc, int width, gdi::COLORREF colour, int rop = 0) : dc_(dc) {
    pen_ = gdi::CreatePen(gdi::PS_SOLID, width, colour);
    old_ = gdi::SelectObject(dc_, pen_);
    if (rop) oldRop_ = gdi::SetROP2(dc_, rop);
  }
  ~PenScope() {
    if (oldRop_) gdi::SetROP2(dc_, oldRop_);
    gdi::SelectObject(dc_, old_);
    gdi::DeleteObject(pen_);
  }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  gdi::HDC dc_;
  gdi::HGDIOBJ pen_ = 0, old_ = 0;
  int oldRop_ = 0;
};

class WindowDC {
 public:
  // GetDC may fail; the context is released only when one was obtained.
  explicit WindowDC(gdi::HWND hwnd) : hwnd_(hwnd), dc_(gdi::GetDC(hwnd)) {}
  ~WindowDC() {
    if (dc_) gdi::ReleaseDC(hwnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  gdi::HDC get() const { return dc_; }

 private:
  gdi::HWND hwnd_;
  gdi::HDC dc_;
};
}  // namespace

// ---- Binding -----------------------------------------------------------------------------------------------

void Grid::BindGrid(ui::FlexGrid* flex) {
  auto& s = *d_;
  // Old subscriptions are dropped first, so binding again does not deliver each event twice.
  s.flexEvents.clear();
  s.mFlex = flex;
  auto& sub = *s.mclsSubClassFlex;
  if (!flex) {
    sub.hWnd(0);
    s.SortedCol = 0;
    return;
  }
  sub.hWnd(flex->hWnd());
  // Only these five messages reach mclsSubClassFlex_WndProc.
  for (ui::UINT msg : {ui::WM_PAINT, ui::WM_LBUTTONUP, ui::WM_LBUTTONDOWN, ui::WM_MOUSEMOVE, ui::WM_KEYDOWN})
    sub.AddMessage(msg);
  sub.WndProc = [this](ui::UINT msg, ui::WPARAM w, ui::LPARAM l, ui::LRESULT& result) {
    result = mclsSubClassFlex_WndProc(msg, w, l);
  };
  s.flexEvents.push_back(flex->KeyPress.connect([this](int& key) { OnKeyPress(key); }));
  s.flexEvents.push_back(flex->DblClick.connect([this] { mFlex_DblClick(); }));
  s.flexEvents.push_back(flex->LeaveCell.connect([this] { OnLeaveCell(); }));
  s.flexEvents.push_back(flex->Scroll.connect([this] { OnScroll(); }));
  s.flexEvents.push_back(flex->RowColChange.connect([this] { OnRowColChange(); }));
  // Only drags of the grid itself, the column moves started on mouse-move, are handled.
  s.flexEvents.push_back(flex->DragOver.connect([this](ui::Control* source, double x, double, int) {
    if (source == d_->mFlex) OnDragOver(x);
  }));
  s.flexEvents.push_back(flex->DragDrop.connect([this](ui::Control* source, double, double) {
    if (source == d_->mFlex) OnDragDrop();
  }));
}

// ---- The window procedure ------------------------------------------------------------------------------------

std::intptr_t Grid::mclsSubClassFlex_WndProc(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  auto& s = *d_;
  auto* f = s.mFlex;
  auto& sub = *s.mclsSubClassFlex;
  if (!f || !f->Visible()) return 0;
  switch (msg) {
    case ui::WM_PAINT: {
      ui::RECT rc{};
      // The update rectangle is read before the grid paints, because painting validates the region
      // and leaves it empty. The rules are drawn after the original paint so they lie on top of
      // it.
      ui::GetUpdateRect(f->hWnd(), &rc, false);
      s.mrcUpdate = host::Rect{rc.left, rc.top, rc.right, rc.bottom};
      const auto result = sub.CallWndProc(msg, wParam, lParam);
      try {
        PaintRules();
        if (s.ShowTotal) DrawTotalBox();
      } catch (...) {
      }
      return result;
    }
    case ui::WM_MOUSEMOVE: {
      // The cell under this very message: the grid's own MouseRow and MouseCol lag one message
      // behind, and would stay on the corner for good once a move there is swallowed.
      const double x = ui::GET_X_LPARAM(lParam) * Px(), y = ui::GET_Y_LPARAM(lParam) * Py();
      // Moves over the top-left corner cell are swallowed.
      if (f->RowAt(y) == 0 && f->ColAt(x) == 0) return 0;
      // Moving with the left button held after a press on a header column starts a column drag
      // once, since the header flag is cleared.
      if (wParam == ui::MK_LBUTTON && f->RowAt(y) == 0 && s.mlngHitCol > 0 && s.mblnHeaderDown) {
        s.mblnHeaderDown = false;
        HideEditors();
        // A drag needs a list, ColExchange on, no resize in progress and a column at or after
        // ColOfs. A drop position of -1 means no marker is drawn yet.
        if (s.listID() > 0 && s.ColExchange && !s.mblnResizing && s.mlngHitCol >= s.ColOfs) {
          bool cancel = false;
          BeforeColChange(cancel);
          if (!cancel) {
            s.mlngDropPos = -1;
            f->Drag(1);
          }
        }
      }
      return sub.CallWndProc(msg, wParam, lParam);
    }
    case ui::WM_LBUTTONDOWN: {
      bool swallow = false;
      MouseDown(wParam, lParam, swallow);
      ui::LRESULT result = 0;
      if (!swallow) result = sub.CallWndProc(msg, wParam, lParam);
      // The grid takes the focus after every press, swallowed or not.
      if (s.mFlex) s.mFlex->TrySetFocus();
      return result;
    }
    case ui::WM_LBUTTONUP: {
      // The header flag is still set only when no drag started, so a plain header click sorts.
      if (s.mblnHeaderDown) {
        s.mblnHeaderDown = false;
        if (!s.mblnResizing && ColSort(s.mlngHitCol)) HeaderClickSort(s.mlngHitCol);
      }
      const auto result = sub.CallWndProc(msg, wParam, lParam);
      // The end of a resize marks the widths as changed, realigns the totals row and reports the
      // resized column.
      if (s.mblnResizing) {
        s.mblnResizing = false;
        s.mblnWidthsChanged = true;
        if (s.ShowTotal) {
          TotalRowAdjust();
          DrawTotalBox();
        }
        long col = s.mlngHitCol;
        AfterColResize(col);
      }
      return result;
    }
    default:
      return sub.CallWndProc(msg, wParam, lParam);
  }
}

void Grid::HeaderClickSort(long col) {
  // Clicking the column that is sorted ascending (type 1) sorts it descending (2); any other click
  // sorts ascending. Three clicks on column 3 give 1, 2, 1.
  const int type = d_->SortedCol == col && d_->SortedType == 1 ? 2 : 1;
  Sort(col, type);
  long sorted = col;
  AfterSort(sorted);
  RefreshGridData();
}

void Grid::MouseDown(std::uintptr_t wParam, std::intptr_t lParam, bool& swallow) {
  auto& s = *d_;
  auto* f = s.mFlex;
  const int px = Px(), py = Py();
  const double x = ui::GET_X_LPARAM(lParam) * px, y = ui::GET_Y_LPARAM(lParam) * py;
  const long lastCol = f->Cols() - 1, lastRow = f->Rows() - 1;
  const double right = f->ColPos(lastCol) + f->ColWidth(lastCol);
  const double bottom = f->RowPos(lastRow) + f->RowHeight(lastRow);
  const bool editorOpen = s.EditText && s.EditText.Visible();
  // A click outside the cells is swallowed. Without Shift or Ctrl, in row mode or with an editor
  // open, the selection collapses to column 0 without the row-change handling, and RowSelected is
  // cleared.
  if (x < f->ColPos(0) || x > right || y < f->RowPos(0) || y > bottom) {
    swallow = true;
    if (!(wParam & (ui::MK_SHIFT | ui::MK_CONTROL)) && (f->SelectionMode() == ui::flexSelectionByRow || editorOpen)) {
      s.mblnNoRowColEvent = true;
      f->Col(0);
      f->ColSel(0);
      s.mblnNoRowColEvent = false;
      s.RowSelected = false;
    }
    return;
  }
  const long row = f->RowAt(y);
  if (row == 0) {
    s.mblnHeaderDown = true;
    // One pixel at each edge is left out, so a click near a border counts as a resize and not as a
    // hit.
    auto inside = [&](long c) { return f->ColPos(c) + px < x && x < f->ColPos(c) + f->ColWidth(c) - px; };
    long hit = 0;
    // Fixed columns are tried first, then the scrolling columns from LeftCol on.
    for (long c = 1; c <= f->FixedCols() && c < f->Cols() && !hit; ++c)
      if (inside(c)) hit = c;
    for (long c = std::max(1L, f->LeftCol()); c < f->Cols() && !hit; ++c)
      if (inside(c)) hit = c;
    if (hit) {
      s.mlngHitCol = hit;
      // A hit is swallowed so the grid does nothing of its own; the column is kept for sorting or
      // dragging on mouse-up or mouse-move.
      swallow = true;
      return;
    }
    s.mlngHitCol = 0;
    // Within one pixel left of a column's right edge, the press is a resize. It is passed on so
    // the grid performs the resize itself.
    for (long c = 1; c < f->Cols(); ++c) {
      const double edge = f->ColPos(c) + f->ColWidth(c);
      if (edge - px <= x && x <= edge) {
        s.mlngHitCol = c;
        s.mblnResizing = true;
        break;
      }
    }
    return;
  }
  if (row > 0 && f->SelectionMode() == ui::flexSelectionByRow) {
    s.mblnNoRowColEvent = true;
    // The press is swallowed only when it changes the row; the whole row is then selected from
    // column 0 to the last.
    if (row != f->Row() && f->Rows() > f->FixedRows()) {
      f->Row(row);
      swallow = true;
    }
    if (f->Row() >= f->FixedRows()) {
      if (f->Col() != 0) f->Col(0);
      f->ColSel(f->Cols() - 1);
      s.RowSelected = true;
    }
    s.mblnNoRowColEvent = false;
  }
}

// ---- The grid's events ---------------------------------------------------------------------------------------

void Grid::OnRowColChange() {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (s.mblnStyling || !f) return;
  // Row mode keeps whole rows selected. The check on Col and ColSel stops this from running again
  // on the change it makes itself.
  if (!s.mblnNoRowColEvent && f->SelectionMode() == ui::flexSelectionByRow && f->Row() >= f->FixedRows() &&
      !(f->Col() == 0 && f->ColSel() == f->Cols() - 1)) {
    s.mblnNoRowColEvent = true;
    f->Col(0);
    f->ColSel(f->Cols() - 1);
    const long row = f->Row();
    if (!(f->RowIsVisible(row) && !RowHalf(row))) {
      // Going down, the grid scrolls by the distance to the nearest visible row above. Row 20 cut
      // off, row 19 visible and top row 10 give top row 10 + 20 - 19 = 11.
      if (f->TopRow() < row) {
        long j = row - 1;
        while (j >= f->FixedRows() && !f->RowIsVisible(j)) --j;
        if (j >= f->FixedRows()) f->TopRow(std::min(f->Rows() - 1, f->TopRow() + row - j));
      } else {
        // Going up, the grid scrolls by the distance to the nearest visible row below: row 9 with
        // top row 10 and row 10 visible gives 9. With no visible row below, the row itself becomes
        // the top.
        long j = row + 1;
        while (j <= f->Rows() - 1 && !f->RowIsVisible(j)) ++j;
        if (j <= f->Rows() - 1) f->TopRow(std::max(f->FixedRows(), f->TopRow() + row - j));
        else f->TopRow(row);
      }
    }
    s.mblnNoRowColEvent = false;
    s.RowSelected = true;
  }
  if (s.ShowTotal) {
    TotalRowAdjust();
    DrawTotalBox();
  }
}

void Grid::OnScroll() {
  auto& s = *d_;
  if (s.mblnStyling) return;
  // Editors are hidden without saving. RefreshGridData follows so paged loading can read more
  // rows.
  HideEditors();
  if (s.ShowTotal) {
    TotalRowAdjust();
    DrawTotalBox();
  }
  RefreshGridData();
}

// ---- Visibility tests -----------------------------------------------------------------------------------------

bool Grid::CellPaste(long r, long c) const {
  const auto* f = d_->mFlex;
  if (!f) return false;
  if (r < f->FixedRows() || r >= f->Rows() || c < f->FixedCols() || c >= f->Cols()) return false;
  if (f->RowHeight(r) <= 0 || f->ColWidth(c) <= 0 || ReadOnlyCol(c)) return false;
  // True only for a writable data cell whose bottom and right edges lie strictly inside the
  // visible area.
  return f->RowPos(r) + f->RowHeight(r) < f->VisibleHeight() && f->ColPos(c) + f->ColWidth(c) < f->VisibleWidth();
}

bool Grid::RowHalf(long r) const {
  const auto* f = d_->mFlex;
  if (!f || r < f->FixedRows() || r >= f->Rows() || f->RowHeight(r) <= 0 || !f->RowIsVisible(r)) return false;
  // A visible row whose bottom edge passes the visible height is shown only in part.
  return f->RowPos(r) + f->RowHeight(r) > f->VisibleHeight();
}

// ---- Painting the rules ----------------------------------------------------------------------------------------

void Grid::PaintRules() {
  auto& s = *d_;
  auto* f = s.mFlex;
  const int px = Px(), py = Py();
  const double W = f->VisibleWidth(), H = f->VisibleHeight();
  double T = 0;
  const bool beyond = f->Cols() > f->FixedCols();
  if (beyond) {
    // T is the width of the columns on show; the rules are drawn no longer than the visible width.
    for (long c = 1; c < f->FixedCols(); ++c) T += f->ColWidth(c);
    for (long c = std::max(1L, f->LeftCol()); c < f->Cols(); ++c) T += f->ColWidth(c);
  } else {
    for (long c = 1; c < f->Cols(); ++c) T += f->ColWidth(c);
  }
  const double L = std::min(W, T);
  WindowDC dc(f->hWnd());
  if (!dc.get()) return;
  const host::Rect& u = s.mrcUpdate;
  // One horizontal or vertical line in twips, cut to the update rectangle (pixels).
  auto line = [&](gdi::COLORREF colour, double x1, double y1, double x2, double y2) {
    // Twips become pixels by rounding half to even, then the line is cut to the update rectangle.
    long X1 = Nearest(x1 / px), Y1 = Nearest(y1 / py), X2 = Nearest(x2 / px), Y2 = Nearest(y2 / py);
    if (Y1 == Y2) {
      if (Y1 < u.top || Y1 >= u.bottom) return;
      X1 = std::max<long>(X1, u.left);
      X2 = std::min<long>(X2, u.right);
    } else {
      if (X1 < u.left || X1 >= u.right) return;
      Y1 = std::max<long>(Y1, u.top);
      Y2 = std::min<long>(Y2, u.bottom);
    }
    // Nothing is drawn when clipping leaves no length.
    if (X2 < X1 || Y2 < Y1) return;
    PenScope pen(dc.get(), 1, colour);
    gdi::MoveToEx(dc.get(), static_cast<int>(X1), static_cast<int>(Y1), nullptr);
    gdi::LineTo(dc.get(), static_cast<int>(X2), static_cast<int>(Y2));
  };
  line(kWhite, 0, 0, L, 0);
  const double headerBottom = f->RowPos(0) + f->RowHeight(0) - py;
  line(kGrey, 0, headerBottom, L, headerBottom);
  double sum = 0;
  // Each fixed column gets a grey shadow two pixels inside its right edge, full height. The last
  // fixed column gets a second grey line, the others a white highlight over the header only.
  for (long c = 0; c < f->FixedCols() && c < f->Cols(); ++c) {
    sum += f->ColWidth(c);
    // The running width is shared with the next loop, so drawing stops wherever the fixed plus
    // scrolling widths pass the visible width.
    if (sum > W) break;
    const double r = f->ColPos(c) + f->ColWidth(c);
    line(kGrey, r - 2 * px, 0, r - 2 * px, H);
    if (c == f->FixedCols() - 1)
      line(kGrey, r - px, 0, r - px, H);
    else
      line(kWhite, r - px, 0, r - px, f->RowHeight(0));
  }
  for (long c = std::max(1L, f->LeftCol()); c < f->Cols(); ++c) {
    sum += f->ColWidth(c);
    if (sum > W) break;
    const double r = f->ColPos(c) + f->ColWidth(c);
    // Scrolling columns get a grey line one pixel inside the edge, full height, and a white one on
    // the edge over the header.
    line(kGrey, r - px, 0, r - px, H);
    line(kWhite, r, 0, r, f->RowHeight(0));
  }
}

// ---- Column drag ----------------------------------------------------------------------------------------------

void Grid::OnDragOver(double x) {
  auto& s = *d_;
  auto* f = s.mFlex;
  long first, last;
  // A fixed column can only be dropped among the fixed columns. With 3 fixed columns the range is
  // 1 to 1; with one, the range is empty and the position is 0.
  if (s.mlngHitCol < f->FixedCols()) {
    first = 1;
    last = f->FixedCols() < 2 ? f->FixedCols() - 1 : f->FixedCols() - 2;
  } else {
    first = std::max(1L, f->FixedCols());
    last = f->Cols() - 1;
  }
  long pos = 0;
  if (last >= first) {
    // Left of the range gives the first column; right of it gives last + 1, meaning after the last
    // column; otherwise the column under the pointer.
    if (x <= f->ColPos(first))
      pos = first;
    else if (x >= f->ColPos(last) + f->ColWidth(last))
      pos = last + 1;
    else
      for (long c = first; c <= last; ++c)
        if (f->ColPos(c) <= x && x < f->ColPos(c) + f->ColWidth(c)) {
          pos = c;
          break;
        }
  }
  if (pos == s.mlngDropPos) return;
  const int px = Px(), py = Py();
  // The marker runs down the grid's height, less the horizontal scroll bar when one is shown and
  // less 4 pixels of border in 3-D appearance.
  const double V = f->Height() - (f->HScrollBarShown() && mp::mgclsEniv ? mp::mgclsEniv->HScrollBarHeight() : 0);
  const int b = f->Appearance() == 1 ? 4 : 0;
  WindowDC dc(f->hWnd());
  if (!dc.get()) return;
  // With the XOR pen, drawing the same line twice erases it. The old marker is therefore drawn
  // again to remove it before the new one is drawn.
  PenScope pen(dc.get(), 3, kWhite, gdi::R2_XORPEN);
  auto marker = [&](long position) {
    double X;
    if (position >= f->Cols())
      X = f->ColPos(f->Cols() - 1) + f->ColWidth(f->Cols() - 1);
    else
      X = f->ColPos(position);
    const int xp = static_cast<int>(Nearest(X / px - 1));
    gdi::MoveToEx(dc.get(), xp, 0, nullptr);
    gdi::LineTo(dc.get(), xp, static_cast<int>(Nearest(V / py - b)));
  };
  if (s.mlngDropPos >= 0) marker(s.mlngDropPos);
  s.mlngDropPos = pos;
  marker(pos);
}

void Grid::OnDragDrop() {
  auto& s = *d_;
  auto* f = s.mFlex;
  const long src = s.mlngHitCol;
  long d = s.mlngDropPos;
  // A rightward move dropped after the last column lands on the last column. The target is then
  // kept between ColOfs and the last column.
  if (src < s.mlngDropPos && s.mlngDropPos == f->Cols()) d = s.mlngDropPos - 1;
  d = std::max(d, s.ColOfs);
  d = std::min(d, f->Cols() - 1);
  if (src <= 0 || src >= f->Cols()) return;
  f->ColPosition(src, d);
  const long list = s.listID();
  if (list > 0) {
    s.mblnWidthsChanged = true;
    const long fields = s.ListSet->FieldCount();
    auto swapCaptions = [&](long a, long b) {
      if (!s.ShowTotal || !s.Form.hlb) return;
      auto& hlb = *s.Form.hlb;
      if (!hlb.Exists(static_cast<int>(a)) || !hlb.Exists(static_cast<int>(b))) return;
      std::string ca = hlb(static_cast<int>(a)).Caption();
      hlb(static_cast<int>(a)).Caption(hlb(static_cast<int>(b)).Caption());
      hlb(static_cast<int>(b)).Caption(ca);
    };
    // The move is repeated in the list set as adjacent steps, field index = column - ColOfs + 1.
    // With ColOfs 1, moving column 5 to 2 gives the pairs (4,5), (3,4), (2,3), and moving 2 to 5
    // gives (2,3), (3,4), (4,5). Pairs outside the field count are skipped and failures ignored;
    // the totals captions are swapped in the same steps.
    if (d < src) {
      for (long i = 1; i <= src - d; ++i) {
        const long k = src - i - s.ColOfs + 1;
        if (k < 1 || k + 1 > fields) continue;
        try {
          s.ListSet->MoveField(static_cast<host::Integer>(k), static_cast<host::Integer>(k + 1));
        } catch (...) {
        }
        swapCaptions(src - i, src - i + 1);
      }
    } else {
      for (long i = 1; i <= d - src; ++i) {
        const long k = src + i - s.ColOfs;
        if (k < 1 || k + 1 > fields) continue;
        try {
          s.ListSet->MoveField(static_cast<host::Integer>(k), static_cast<host::Integer>(k + 1));
        } catch (...) {
        }
        swapCaptions(src + i - 1, src + i);
      }
    }
  }
  if (s.ShowTotal) TotalRowAdjust();
  long source = src, dest = d;
  AfterColChange(source, dest);
  // The sorted column moves with its column; the columns in between shift by one.
  if (s.SortedCol == src)
    s.SortedCol = d;
  else if (s.SortedCol == d)
    s.SortedCol = d < src ? s.SortedCol + 1 : s.SortedCol - 1;
  else if (src < s.SortedCol && s.SortedCol < d)
    --s.SortedCol;
  else if (d < s.SortedCol && s.SortedCol < src)
    ++s.SortedCol;
  // 0 clears the drop position until the next drag sets -1.
  s.mlngDropPos = 0;
}

// ---- Totals row -------------------------------------------------------------------------------------------------

void Grid::Form(const GridOwner& owner) {
  auto& s = *d_;
  s.Form = owner;
  // Labels 0 to Cols are loaded and blanked only when ShowTotal is already set and a grid is
  // bound.
  if (!s.ShowTotal || !s.mFlex || !owner.hlb) return;
  for (long i = 0; i <= s.mFlex->Cols(); ++i) {
    try {
      auto& hlb = *owner.hlb;
      if (!hlb.Exists(static_cast<int>(i))) hlb.Load(static_cast<int>(i));
      hlb(static_cast<int>(i)).Caption("");
    } catch (...) {
    }
  }
  TotalRowAdjust();
  DrawTotalBox();
}

void Grid::TotalRowAdjust() {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!f || !s.Form.hlb || !s.Form.form) return;
  auto& hlb = *s.Form.hlb;
  const int px = Px(), py = Py();
  const long cols = f->Cols();
  // Labels sit one pixel below the grid and are the header row's height less 5 twips tall.
  const double h = f->RowHeight(0) - 5;
  const double top = Nearest(f->Top() + f->Height() + py);
  for (long i = 0; i <= cols; ++i)
    if (!hlb.Exists(static_cast<int>(i))) {
      try {
        hlb.Load(static_cast<int>(i)).Caption("");
      } catch (...) {
      }
    }
  if (hlb.Exists(0)) {
    auto& l0 = hlb(0);
    // Label 0 sits at the left with a fixed caption, 40 twips wide per point of the form's font
    // size.
    l0.Move(Nearest(f->Left() + 3 * px), top, Nearest(40 * s.Form.form->Font().Size), h);
    l0.Caption("合计");
    l0.Visible(true);
  }
  for (long k = 1; k < cols; ++k) {
    if (!hlb.Exists(static_cast<int>(k))) break;
    auto& label = hlb(static_cast<int>(k));
    const bool shown = f->ColWidth(k) >= 1 && f->ColIsVisible(k);
    if (f->ColWidth(k) > 0 && f->ColIsVisible(k)) {
      // A label is inset 30 twips in its column. A column cut by the grid's right edge gets the
      // width left to that edge, less 60. A hidden or zero-width column hides its label.
      double width = f->ColPos(k) + f->ColWidth(k) > f->Width() ? f->Width() - f->ColPos(k) - 60 : f->ColWidth(k) - 30;
      if (width < 0) width = 0;
      label.Move(Nearest(f->Left() + f->ColPos(k) + 30), top, width, h);
    }
    label.Visible(shown);
  }
  // Labels beyond Cols belong to columns that are gone.
  while (hlb.Count() > 0 && hlb.UBound() > cols) {
    try {
      hlb.Unload(hlb.UBound());
    } catch (...) {
      break;
    }
  }
  if (hlb.Exists(static_cast<int>(cols))) {
    auto& tail = hlb(static_cast<int>(cols));
    // The last label fills the space from the right edge of the last column to the grid's width,
    // or is hidden when no space is left.
    const double end = cols > 0 ? f->ColPos(cols - 1) + f->ColWidth(cols - 1) : 0;
    if (end < f->Width()) {
      tail.Move(Nearest(f->Left() + end + 30), top, std::max(0.0, f->Width() - end - 30), h);
      tail.Visible(true);
    } else {
      tail.Visible(false);
    }
  }
}

void Grid::DrawTotalBox() {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!f || !s.Form.form) return;
  const int px = Px(), py = Py();
  try {
    const auto hwnd = s.Form.form->hWnd();
    WindowDC dc(hwnd);
    const long y1 = Nearest(f->Top() + f->Height());
    const long y2 = Nearest(f->Top() + f->Height() + f->RowHeight(0) + 2 * py);
    // A grey separator is drawn below the grid at each visible column's right edge, 15 twips out,
    // down by a header row plus two pixels. Columns reaching within a pixel of the grid's right
    // side are skipped, and a frame is then drawn round the grid and the totals row.
    for (long i = 0; i < f->Cols(); ++i) {
      if (!f->ColIsVisible(i) || f->ColPos(i) + f->ColWidth(i) >= f->Width() - px) continue;
      const long x = Nearest(15 + f->Left() + f->ColPos(i) + f->ColWidth(i));
      mp::DrawLineInUpdateRect(dc.get(), x, y1, x, y2, static_cast<host::Long>(kGrey), s.mrcUpdate, 0, 0, 0);
    }
    mp::DrawFrameRect(hwnd, Nearest(f->Left() - px), Nearest(f->Top() - py), Nearest(f->Left() + f->Width()), y2);
  } catch (...) {  // the frame is decoration; a host without drawing services shows the labels alone
  }
}

}  // namespace brennick
