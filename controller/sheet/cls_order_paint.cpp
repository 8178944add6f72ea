// The subclassed window procedures of the grid and the window, and the sheet's own painting: the
// paper-sheet figures, the grid's rules, the grey under read-only columns, the drop-down buttons and
// the void stamp, all drawn after the window has painted itself.
#include <algorithm>
#include <cmath>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "host/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/messages.h"
#include "platform/ui/subclass.h"

namespace brennick {

using host::Long;

namespace {

constexpr Long kShadowGrey = gdi::RGB(128, 128, 128);
constexpr Long kCurrentRowBlue = gdi::RGB(0, 0, 255);
constexpr Long kReadOnlyShade = gdi::RGB(192, 192, 192);
constexpr Long kAccessKeyBlack = gdi::RGB(0, 0, 0);
constexpr Long kVoidStamp = 1024;
constexpr double kResizeBand = 50;       // a header press this near a column edge starts a resize
constexpr long kMinColumnWidth = 490;    // narrowest visible column the user may leave
constexpr long kKeepsDraggedWidth = 9;   // hidden, yet keeps what the user dragged it to
constexpr int kMostRules = 40;
constexpr int kMostGreyRows = 30;
constexpr double kRuleInset = 15;        // a column rule lies this far left of the column's edge
constexpr int kMaxTrackWidth = 1800, kMaxTrackHeight = 1600;  // pixels

Long tw(double twips) { return static_cast<Long>(std::lround(twips)); }

double rightOf(const ui::Window& c) { return c.Left() + c.Width(); }
double bottomOf(const ui::Window& c) { return c.Top() + c.Height(); }

// A device context of a window, given back on every way out.
class WindowDC {
 public:
  explicit WindowDC(ui::HWND hwnd) : hwnd_(hwnd), dc_(gdi::GetDC(hwnd)) {}
  ~WindowDC() {
    if (dc_) gdi::ReleaseDC(hwnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  Long handle() const { return dc_; }
  explicit operator bool() const { return dc_ != 0; }

 private:
  ui::HWND hwnd_;
  gdi::HDC dc_;
};

host::Rect updateRectOf(ui::HWND hwnd) {
  gdi::RECT r{};
  ui::GetUpdateRect(hwnd, &r, false);
  return host::Rect{r.left, r.top, r.right, r.bottom};
}

void drawStamp(ui::HWND onWindow, double x, double y) {
  ModulePublic::DrawResPicture(onWindow, tw(x), tw(y), kVoidStamp);
  ModulePublic::ReleaseResPicture(kVoidStamp);
}

}  // namespace

// ---- Window procedures -------------------------------------------------------------------------------

std::intptr_t clsOrder::mclsSubClass_WndProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  ui::FlexGrid& grid = Window().GrdCol;
  // The grid makes the cell pressed current as it takes the press: what it found and what it made are noted.
  const auto press = [&] {
    NoteGridPress();
    const std::intptr_t result = mclsSubClass_->CallWndProc(msg, wParam, lParam);
    NoteGridPressed();
    return result;
  };
  switch (msg) {
    case ui::WM_LBUTTONDOWN: {
      // Row and column under the press, as the grid reports them for the mouse's last place.
      const double x = ui::LOWORD(static_cast<std::uintptr_t>(lParam)) * static_cast<double>(lngTwipsPerPixelX_);
      const double y = ui::HIWORD(static_cast<std::uintptr_t>(lParam)) * static_cast<double>(lngTwipsPerPixelY_);
      long row = grid.RowAt(y), col = grid.ColAt(x);
      if (row < 0) row = grid.Rows() - 1;
      if (col < 0) col = grid.Cols() - 1;
      if (row < grid.FixedRows() && col >= 0) {
        const double left = grid.ColPos(col), right = left + grid.ColWidth(col);
        if (x <= left + kResizeBand || x >= right - kResizeBand) blnColResizing_ = true;
      }
      return press();
    }
    case ui::WM_LBUTTONDBLCLK:
      return press();
    case ui::WM_LBUTTONUP: {
      const std::intptr_t result = mclsSubClass_->CallWndProc(msg, wParam, lParam);
      gridPress_.reset();
      if (grid.ColWidth(0) > 0) grid.ColWidth(0, 0);
      for (long c = 1; c < grid.Cols(); ++c) {
        const bool shown = c < GridColumnCount() && GridColumn(static_cast<int>(c)).blnVisible;
        if (!shown && grid.ColWidth(c) != 0 && c != kKeepsDraggedWidth)
          grid.ColWidth(c, 0);
        else if (shown && grid.ColWidth(c) < kMinColumnWidth)
          grid.ColWidth(c, kMinColumnWidth);
      }
      if (blnColResizing_) {
        blnColResizing_ = false;
        AfterColumnResize();
      }
      return result;
    }
    case ui::WM_PAINT: {
      // Held back while painting is off: the grid stays invalid and paints once it is on again.
      if (!blnRefresh || blnGridPainting_) return 0;
      RestoreOnExit painting(blnGridPainting_, true);
      rcGridUpdate_ = updateRectOf(grid.hWnd());
      const std::intptr_t result = mclsSubClass_->CallWndProc(msg, wParam, lParam);
      if (grid.Visible()) {
        DrawReadOnlyCol();
        DrawGridLines();
      }
      return result;
    }
    default:
      return mclsSubClass_->CallWndProc(msg, wParam, lParam);
  }
}

std::intptr_t clsOrder::mclsHook_WndProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  BillForm& w = Window();
  switch (msg) {
    case ui::WM_WINDOWPOSCHANGING:
      if (ctlCurInput_) {
        try {
          // An open list would stay behind at its old place while the window moves.
          const std::string name = hostsvc::Upper(ctlCurInput_->Name());
          if (name == "REFINPUT") {
            if (auto* list = dynamic_cast<host::ListText*>(ctlCurInput_); list && list->ReferVisible()) {
              list->PopRefer(false);
              return 0;
            }
          } else if (name == "RECLIST") {
            if (auto* list = dynamic_cast<host::ReceiptList*>(ctlCurInput_); list && list->ReferVisible()) {
              list->PopRefer(false);
              return 0;
            }
          }
        } catch (...) {
          // Closing the list is a courtesy; the window moves whatever the list did.
        }
      }
      return mclsHook_->CallWndProc(msg, wParam, lParam);
    case ui::WM_GETMINMAXINFO: {
      if (lParam == 0) return mclsHook_->CallWndProc(msg, wParam, lParam);
      ui::MINMAXINFO mmi{};
      ui::RtlMoveMemory(&mmi, reinterpret_cast<const void*>(lParam), sizeof mmi);
      mmi.ptMinTrackSize.x = static_cast<int>(MinFormWidth) / lngTwipsPerPixelX_;
      mmi.ptMinTrackSize.y = static_cast<int>(MinFormHeight) / lngTwipsPerPixelY_;
      mmi.ptMaxTrackSize.x = kMaxTrackWidth;
      mmi.ptMaxTrackSize.y = kMaxTrackHeight;
      ui::RtlMoveMemory(reinterpret_cast<void*>(lParam), &mmi, sizeof mmi);
      return 0;
    }
    case ui::WM_PAINT: {
      if (!blnRefresh) return 0;
      rcFormUpdate_ = updateRectOf(w.hWnd());
      const std::intptr_t result = mclsHook_->CallWndProc(msg, wParam, lParam);
      if (w.lblHead.Exists(5) && w.lblHead(5).Visible()) {
        DrawTotalBox(false);
        DrawDropButtons();
      }
      return result;
    }
    default:
      return mclsHook_->CallWndProc(msg, wParam, lParam);
  }
}

// The input goes back over its cell and the totals under their columns; the band between grid and
// note is painted again once painting is on.
void clsOrder::AfterColumnResize() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  {
    RestoreOnExit painting(blnRefresh, false);
    if (bytRegion == InputRegion::GridCell) {
      if (lngOldCol >= 0 && lngOldCol < grid.Cols() && grid.Col() != lngOldCol) grid.Col(lngOldCol);
      if (lngOldRow >= 0 && lngOldRow < grid.Rows() && grid.Row() != lngOldRow) grid.Row(lngOldRow);
      PlaceInputOnCell(grid.Row(), grid.Col(), false);
    }
    PlaceTotalLabels();
    Long left = tw(grid.Left());
    Long top = tw(bottomOf(grid) + lngTwipsPerPixelY_);
    Long right = tw(rightOf(w.LblBack) - 9.0 * lngTwipsPerPixelX_);
    Long bottom = tw(w.lblNote(1).Top() - 2.0 * lngTwipsPerPixelY_);
    ModulePublic::RepaintRect(w.hWnd(), left, top, right, bottom);
  }
  blnRefresh = true;
}

// ---- The sheet ---------------------------------------------------------------------------------------

void clsOrder::DrawTotalBox(bool blnErase) {
  // The window's own painting already cleared the sheet; there is nothing of ours to erase.
  if (blnErase) return;
  BillForm& w = Window();
  WindowDC dc(w.hWnd());
  if (!dc) return;
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const Long hdc = dc.handle();
  const Long colour1 = colors_.color(1), colour6 = colors_.color(6), colour10 = colors_.color(10);
  ui::FlexGrid& grid = w.GrdCol;
  const ui::Window& back = w.LblBack;
  const ui::Window& memo0 = w.lblMemo(0);
  const ui::Window& memo1 = w.lblMemo(1);
  const ui::Window& memo2 = w.lblMemo(2);
  auto clipped = [&](double x1, double y1, double x2, double y2, Long colour) {
    ModulePublic::DrawLineInUpdateRect(hdc, tw(x1), tw(y1), tw(x2), tw(y2), colour, rcFormUpdate_, 0, 0, 0);
  };
  auto bar = [&](double l, double t, double r, double b, Long colour, bool filled) {
    ModulePublic::DrawFlatBar(hdc, tw(l), tw(t), tw(r), tw(b), colour, filled ? -1 : 0);
  };

  // 1. The sheet's shadow, right and below.
  bar(rightOf(back), back.Top() + 3 * py, rightOf(back) + 2 * px, bottomOf(back) + 3 * py, kShadowGrey, true);
  bar(back.Left() + 3 * px, bottomOf(back), rightOf(back), bottomOf(back) + 3 * py, kShadowGrey, true);
  // 2. The caption's underline.
  const double captionY = bottomOf(w.lblCaption) + 2 * py;
  clipped(w.lblCaption.Left(), captionY, rightOf(w.lblCaption), captionY, colour1);
  // 3. The double frame around grid and totals band.
  bar(grid.Left() - px, grid.Top() - py, rightOf(grid), memo0.Top() - 6 * py, colour6, false);
  bar(grid.Left() - 3 * px, grid.Top() - 3 * py, rightOf(grid) + 2 * px, memo0.Top() - 4 * py, colour6, false);
  // 4. The totals band: its top, its bottom, and the rule between the note's caption and text.
  const double gridBottom = bottomOf(grid);
  const double bandBottom = gridBottom + grid.RowHeight(0);
  clipped(grid.Left(), gridBottom, rightOf(grid), gridBottom, colour6);
  clipped(grid.Left(), bandBottom, rightOf(grid), bandBottom, colour6);
  const double noteX = rightOf(w.lblNote(0)) + 2 * px;
  clipped(noteX, bandBottom, noteX, memo0.Top() - 5 * py, colour6);
  // 5. The frame around the memo text.
  bar(memo1.Left() - px, memo1.Top() - py, memo2.Left() - 2 * px, bottomOf(memo1) + 2 * py, colour6, false);
  // 6. Access keys of the head row: under the next-to-last character, "单位(C)", "模板(D)".
  for (int i : {0, 4}) {
    if (!w.lblHead.Exists(i) || !w.lblHead(i).Visible()) continue;
    const ui::Label& head = w.lblHead(i);
    clipped(rightOf(head) - 2 * dblOneTextWidth, bottomOf(head), rightOf(head) - dblOneTextWidth, bottomOf(head),
            kAccessKeyBlack);
  }
  // 7. The memo caption's access key.
  const double memoKeyY = bottomOf(memo0) - 60 + 4 * py;
  ModulePublic::DrawGridLine(hdc, tw(rightOf(memo0) - 2 * dblOneTextWidth - px), tw(memoKeyY),
                             tw(rightOf(memo0) - dblOneTextWidth - px), tw(memoKeyY), colour10);
  // 8. The totals row's column rules.
  DrawGridBorder(hdc, rcFormUpdate_, lngRuleColor_);
}

void clsOrder::DrawGridBorder(Long hdc, const host::Rect& rcUpdate, Long colour) {
  ui::FlexGrid& grid = Window().GrdCol;
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const int y1 = static_cast<int>((grid.Top() + grid.Height()) / py);
  const int y2 = y1 + static_cast<int>(grid.RowHeight(0) / py);
  const int gridRight = static_cast<int>((grid.Left() + grid.Width()) / px);
  const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, static_cast<gdi::COLORREF>(colour));
  const gdi::HGDIOBJ previous = gdi::SelectObject(hdc, pen);
  auto rule = [&](int x) {
    if (x < rcUpdate.left || x > rcUpdate.right) return;
    if (y2 < rcUpdate.top || y1 > rcUpdate.bottom) return;
    gdi::MoveToEx(hdc, x, std::max<int>(y1, rcUpdate.top), nullptr);
    gdi::LineTo(hdc, x, std::min<int>(y2, rcUpdate.bottom));
  };
  bool any = false;
  int lastRight = 0;
  for (long c = grid.LeftCol(); c < grid.Cols(); ++c) {
    if (grid.ColWidth(c) == 0) continue;
    if (grid.ColPos(c) >= grid.Width()) break;
    rule(static_cast<int>((grid.Left() + grid.ColPos(c)) / px) - 1);
    lastRight = static_cast<int>((grid.Left() + grid.ColPos(c) + grid.ColWidth(c)) / px) - 1;
    any = true;
  }
  if (any && lastRight < gridRight) rule(lastRight);
  if (previous) gdi::SelectObject(hdc, previous);
  gdi::DeleteObject(pen);
}

// ---- The grid ----------------------------------------------------------------------------------------

void clsOrder::DrawReadOnlyCol() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  WindowDC dc(grid.hWnd());
  if (!dc) return;
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const double H = grid.RowHeight(0);
  const long last = grid.Rows() - 1;
  if (!grid.RowIsVisible(last)) return;
  const double lastBottom = grid.RowPos(last) + grid.RowHeight(last);
  if (lastBottom < grid.Height()) {
    for (long c = 1; c < grid.Cols() && c < GridColumnCount(); ++c) {
      if (!GridColumn(static_cast<int>(c)).blnReadOnly || grid.ColWidth(c) == 0 || !grid.ColIsVisible(c)) continue;
      const double y1 = grid.RowPos(last) + H;
      double y2 = y1 - 2 * py;
      for (int n = 0; n < kMostGreyRows && y2 + H <= grid.Height(); ++n) y2 += H;
      if (y2 <= y1) continue;
      ModulePublic::DrawFlatBar(dc.handle(), tw(grid.ColPos(c)), tw(y1), tw(grid.ColPos(c) + grid.ColWidth(c) - 2 * px),
                                tw(y2), kReadOnlyShade, -1);
    }
  }
  if (w.ShowsVoid()) drawStamp(grid.hWnd(), rightOf(w.lblCaption), H);
}

void clsOrder::DrawGridLines() {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  RestoreOnExit painting(blnRefresh, false);
  lngRuleColor_ = colors_.color(4);
  const double H = grid.RowHeight(0);
  const double py = lngTwipsPerPixelY_, px = lngTwipsPerPixelX_;
  {
    WindowDC dc(grid.hWnd());
    if (!dc) return;
    // Every row is taken to be one header-row high.
    if (H > 0) {
      for (int i = 1; i <= kMostRules && i * H <= grid.Height(); ++i) {
        const double y = i * H - py;
        const long current = grid.Row() - grid.TopRow();
        const bool aroundCurrent = grid.Row() != 0 && (i == current + 1 || i == current + 2);
        ModulePublic::DrawGridLine(dc.handle(), 0, tw(y), tw(grid.Width()), tw(y),
                                   aroundCurrent ? kCurrentRowBlue : lngRuleColor_);
      }
    }
    for (long c = 1; c < grid.Cols(); ++c) {
      if (!grid.ColIsVisible(c)) continue;
      const double edge = grid.ColPos(c) + grid.ColWidth(c);
      if (edge >= grid.Width() - px) break;
      ModulePublic::DrawLineInUpdateRect(dc.handle(), tw(edge - kRuleInset), 0, tw(edge - kRuleInset),
                                         tw(grid.Height()), colors_.color(4), rcGridUpdate_, 0, 0, 0);
    }
  }
  if (w.ShowsVoid()) drawStamp(grid.hWnd(), rightOf(w.lblCaption), H);
}

void clsOrder::DrawDropButtons() {
  BillForm& w = Window();
  WindowDC dc(w.hWnd());
  if (!dc) return;
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const double width = DropButtonWidth();
  const Long face = static_cast<Long>(gdi::GetSysColor(gdi::COLOR_BTNFACE));
  auto button = [&](double left, double top, double height) {
    ModulePublic::DrawDropButton(dc.handle(), tw(left), tw(top), tw(width), tw(height), 0, rcFormUpdate_, face, 0,
                                 0, 0);
  };
  for (int i = 1; i < HeadFieldCount() && w.lblField.Exists(i); ++i) {
    const HeadFieldDescriptor& d = HeadField(i);
    if (!d.blnVisible || !w.lblField(i).Visible()) continue;
    if (d.lngKind != FieldKind::Date && d.lngKind != FieldKind::List) continue;
    const ui::Label& field = w.lblField(i);
    button(rightOf(field) - width, field.Top(), field.Height());
  }
  for (int i : {1, 3, 5}) {
    if (!w.lblHead.Exists(i) || !w.lblHead(i).Visible()) continue;
    const ui::Label& head = w.lblHead(i);
    button(rightOf(head) - 2 * px - width, head.Top() + py, head.Height() - 2 * py);
  }
  if (ModulePublic::StrToLng(w.lblHead(0).Tag()) > 0 && w.lblTitle.Exists(1)) {
    const ui::Label& title = w.lblTitle(1);
    button(rightOf(title) - width, title.Top(), title.Height());
  }
  if (IsPurchase() && w.lblTitle.Exists(3)) {
    const ui::Label& title = w.lblTitle(3);
    button(rightOf(title) - width, title.Top(), title.Height());
  }
}

}  // namespace brennick
