// Arranging the bill sheet when the window changes size: the sheet, its caption and head fields, the
// grid with its totals row, the information and memo lines, the head row above the sheet and the
// column of buttons and check boxes at its right. The window owns no geometry of its own; every
// place comes from here.
#include <algorithm>
#include <optional>
#include <span>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "controller/sheet/cls_order_layout_math.h"
#include "host/controls.h"
#include "platform/text/dbcs.h"
#include "platform/ui/screen.h"

namespace brennick {

using host::Long;
using layout::kButtonColumn;
using layout::Nearest;
using layout::Step;

namespace {
// The left edge, in the window's units, given to a window found wholly off the screen.
constexpr double kOffScreenLeft = 300;
constexpr double kHeadGap = 50;
// Three gaps of kHeadGap: between h1 and h2, h2 and h3, and h3 and h4.
constexpr double kHeadGaps = 150;

double Right(const ui::Window& c) { return c.Left() + c.Width(); }
double Bottom(const ui::Window& c) { return c.Top() + c.Height(); }
}  // namespace

void clsOrder::Form_Resize() {
  // The flag makes the nested resize raised by enlarging the window return at once; with no form
  // attached there is nothing to arrange.
  if (!form_ || blnArranging_) return;
  BillForm& w = *form_;
  // At most one head-field label means the fields have not been loaded, and the arrangement would
  // place nothing of use.
  if (w.lblField.Count() <= 1) return;
  // Enlarging the window below raises its resize again; that one finds the arrangement under way.
  RestoreOnExit arranging(blnArranging_, true);
  try {
    // Only a window lying wholly left or right of the screen is pulled back; a maximized window
    // keeps the host's place.
    if ((w.Left() + w.Width() < 0 || w.Left() > ui::Screen::Width()) && w.WindowState() != ui::vbMaximized)
      w.Left(kOffScreenLeft);
    {
      // The window's own paint messages wait until the controls stand in their new places.
      RestoreOnExit painting(blnRefresh, false);
      // The sheet and grid come first because the totals labels and the head row read their new
      // places.
      ArrangeBill();
      PlaceTotalLabels();
      PlaceHeadRow();
      Step([&] { PlacePartnerBoxes(); });
      Step([&] {
        if (ctlCurInput_ && bytRegion == InputRegion::GridCell) ShowGridCol(w.GrdCol.Col());
      });
      Step([&] { ReplaceInput(); });
    }
    // This runs after the painting flag is restored; AdjustMemoPosition turns it off again just
    // for its own moves and repaints the memo strip itself.
    Step([&] { AdjustMemoPosition(); });
  } catch (...) {
    // A resize is the window's event: a control that cannot be placed now is placed on the next one.
  }
}

void clsOrder::PlaceHeadRow() {
  BillForm& w = Window();
  ui::Label &h0 = w.lblHead(0), &h1 = w.lblHead(1), &h2 = w.lblHead(2), &h3 = w.lblHead(3), &h4 = w.lblHead(4),
            &h5 = w.lblHead(5);
  h0.Left(w.LblBack.Left());
  h1.Left(Right(h0) + kHeadGap);
  h5.Left(Right(w.LblBack) - h5.Width());
  h4.Left(h5.Left() - h4.Width() - kHeadGap);
  // Space left between h1 and h4 is split evenly around h2 and h3. For example, 9000 − 3500 − 1800
  // − 2400 − 150 gives 1150, so h2 starts 575 past its gap; a negative result counts as 0.
  const double free = h4.Left() - Right(h1) - h2.Width() - h3.Width() - kHeadGaps;
  h2.Left(Right(h1) + kHeadGap + std::max(free, 0.0) / 2);
  h3.Left(Right(h2) + kHeadGap);
}

void clsOrder::ArrangeBill() {
  BillForm& w = Window();
  // Twips per pixel, so every offset below is a whole number of pixels.
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  // The design places come first because every later step reads tops they supply.
  Step([&] { SupplyDesignPlaces(); });
  // 1. Never smaller than the smallest window.
  Step([&] {
    if (w.Height() < MinFormHeight) w.Height(MinFormHeight);
    if (w.Width() < MinFormWidth) w.Width(MinFormWidth);
  });
  // 2. The sheet.
  Step([&] {
    // The sheet leaves room for the button column plus 16 pixels at the right and 8 pixels below.
    w.LblBack.Move(3 * px, w.LblBack.Top(), w.ScaleWidth() - kButtonColumn - 16 * px,
                   w.ScaleHeight() - w.LblBack.Top() - 8 * py);
  });
  // 3. Head-field table.
  bool line4Visible = false;
  // The answer is kept for GetGridTop when the grid is placed.
  Step([&] { line4Visible = LayoutHeadFields(); });
  // 4. Caption.
  Step([&] {
    w.lblCaption.Visible(true);
    if (hostsvc::Trim(w.lblCaption.Caption()).empty())
      w.lblCaption.Caption(w.Policy().billCaption);
    w.lblCaption.Move(w.LblBack.Left() + 12 * px, w.LblBack.Top() + 3 * py);
  });
  // 5. Head fields.
  Step([&] { PlaceHeadFields(); });
  // 6. to 12. The memo line at the sheet's foot.
  double M = 0;
  // M is the memo line's top: one memo height plus 6 pixels above the sheet's bottom.
  Step([&] { M = w.LblBack.Top() + w.LblBack.Height() - w.lblMemo(0).Height() - 6 * py; });
  Step([&] {
    ui::FormsLabel& maker = w.lblMemo(3);
    const int units = txt::StrLen(maker.Caption());
    // The width is counted in widths of "a": a caption over four units gets one per unit, a
    // shorter one gets six. So 3 gives 6 and 8 gives 8.
    maker.Width(w.TextWidth("a") * (units > 4 ? units : 6));
    maker.Move(Right(w.LblBack) - 3 * px - maker.Width(), M);
  });
  Step([&] { w.lblMemo(2).Move(w.lblMemo(3).Left() - px - w.lblMemo(2).Width(), M); });
  Step([&] {
    w.lblMemo(5).Move(w.chkPrint(1).Left(), w.lblMemo(3).Top(), w.cmdButton(5).Width(), w.lblMemo(2).Height() + 5 * py);
  });
  Step([&] {
    ui::FormsLabel& status = w.lblMemo(5);
    // The confirm button sits inside the status label's right end, half a pixel higher and as tall
    // as the label.
    w.cmdConfirmInfo.Move(Right(status) - w.cmdConfirmInfo.Width() - px, status.Top() - py / 2,
                          w.cmdConfirmInfo.Width(), status.Height());
    status.BackColor(ui::vbButtonFace);
  });
  Step([&] { w.lblMemo(0).Move(w.LblBack.Left() + 6 * px, M); });
  Step([&] {
    ui::FormsLabel& note = w.lblMemo(1);
    const double left = Right(w.lblMemo(0)) + 3 * px;
    // The note stretches from memo 0 to 10 pixels short of memo 2.
    note.Move(left, M, w.lblMemo(2).Left() - 10 * px - left);
  });
  Step([&] { w.lblMemo(3).ForeColor(kRed); });
  Step([&] { w.lblMemo(5).ForeColor(kRed); });
  for (int i : {0, 1, 2, 3, 5}) Step([&] { w.lblMemo(i).Visible(true); });
  Step([&] { w.lblMemo(4).Visible(false); });
  // 13. Information line.
  Step([&] {
    ui::Label& caption = w.lblNote(0);
    // The information caption stands 6 pixels above the memo line.
    caption.Move(w.LblBack.Left() + 9 * px, w.lblMemo(0).Top() - caption.Height() - 6 * py);
    caption.Visible(true);
  });
  Step([&] {
    ui::Label& text = w.lblNote(1);
    const double left = Right(w.lblNote(0)) + 5 * px;
    text.Move(left, w.lblNote(0).Top(), Right(w.LblBack) - 13 * px - left);
    text.Visible(true);
  });
  // 14. to 16. The grid and its totals row.
  Step([&] { w.lblTotal(1).Caption("合计"); });
  {
    // Held in an optional so it can be made inside a Step and still live on until the closing
    // brace.
    std::optional<layout::RedrawOff> redraw;
    Step([&] { redraw.emplace(w.GrdCol); });
    Step([&] { w.lblField(0).Visible(true); });
    Step([&] { w.lblFieldCaption(0).Visible(true); });
    Step([&] {
      const double T = static_cast<double>(GetGridTop(line4Visible));
      // B keeps one row height free above the information line for the totals row. The grid then
      // spans from T + 3 to B − 3 pixels, since its height is B − T − 6.
      const double B = w.lblNote(0).Top() - 3 * py - w.GrdCol.RowHeight(0);
      w.GrdCol.Move(w.LblBack.Left() + 8 * px, T + 3 * py, w.LblBack.Width() - 17 * px, B - T - 6 * py);
    });
    Step([&] { StretchColumns(); });
    Step([&] { PlaceTotalLabels(); });
    Step([&] {
      if (!w.GrdCol.Visible()) w.GrdCol.Visible(true);
    });
    // Redraw is switched back on explicitly before the guard's scope ends.
    Step([&] { w.GrdCol.Redraw(true); });
  }
  // 17. to 19. Buttons and check boxes.
  Step([&] { ArrangeButtons(); });
  for (int i = 0; i < w.chkPrint.Count(); ++i)
    Step([&] {
      ui::CheckBox& box = w.chkPrint(i);
      // Check boxes align right with button 0's width, 2 pixels from the window's edge.
      box.Left(w.ScaleWidth() - 2 * px - w.cmdButton(0).Width());
      box.Visible(true);
    });
  // 20. The memo texts sit a little lower than their captions' line.
  Step([&] {
    // Every top above was set afresh from M, so these small shifts do not pile up over repeated
    // resizes.
    w.lblMemo(0).Top(w.lblMemo(0).Top() + 3 * py);
    w.lblMemo(1).Top(w.lblMemo(1).Top() + 2 * py);
    w.lblMemo(2).Top(w.lblMemo(0).Top());
    w.lblMemo(3).Top(w.lblMemo(0).Top());
  });
  // 21.
  Step([&] { w.Refresh(); });
}

void clsOrder::ArrangeButtons() {
  BillForm& w = Window();
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const bool sale = !IsPurchase();
  const int count = w.cmdButton.Count();
  auto button = [&](int i) -> ui::CommandButton& { return w.cmdButton(i); };
  // Stacking puts button 4 above where button 3 was designed, so this holds before the first one only.
  bool firstStacking = false;
  Step([&] { firstStacking = button(4).Top() > button(3).Top(); });
  for (int i = 0; i < count; ++i) Step([&] { button(i).Left(w.ScaleWidth() - button(i).Width() - 2 * px); });
  if (firstStacking) {
    // Buttons 2, 3 and the fifth from last leave the column; with fourteen buttons that last is
    // button 9.
    for (int i = 0; i < count; ++i) Step([&] { button(i).Visible(i != 2 && i != 3 && i != count - 5); });
    static constexpr int kSaleHidden[] = {7, 8, 9, 12}, kPurchaseHidden[] = {11, 12};
    for (int i : sale ? std::span<const int>(kSaleHidden) : std::span<const int>(kPurchaseHidden))
      Step([&] { button(i).Visible(false); });
    double shift = 0;
    Step([&] {
      // The shift is half the span freed. With the designed sale pitch of 352.5, S is 705 + 705 =
      // 1410 and the shift is 705; in the purchase window it is 710 / 2 = 355.
      double S = button(3).Top() - button(1).Top();
      if (sale) S += button(7).Top() - button(5).Top();
      shift = S / 2;
    });
    if (sale) {
      Step([&] { button(7).Caption("执行订单(&G)"); });
      Step([&] { button(8).Caption("计算底稿(&Q)"); });
      // Button 8 gets its caption but stays hidden.
      Step([&] { button(8).Visible(false); });
      Step([&] {
        if (w.CommandBom) w.CommandBom->Move(w.CommandBom->Left(), w.CommandBom->Top(), button(6).Width(), button(6).Height());
      });
      Step([&] { button(13).Visible(true); });
    } else {
      Step([&] { button(9).Visible(true); });
      Step([&] { button(13).Visible(true); });
      Step([&] { button(8).Visible(false); });
    }
    // Check boxes 0 and 1 rise by the freed span so they stay under the shortened column.
    for (int i : {0, 1}) Step([&] { w.chkPrint(i).Top(w.chkPrint(i).Top() - shift); });
  }
  // Button 10 is shown on every arrangement, not only the first.
  Step([&] { button(10).Visible(true); });
  double y = 0;
  Step([&] {
    ui::CommandButton& first = button(0);
    // Visible buttons stack down from button 0's top, each one button-0 height plus 2 pixels below
    // the last. y ends just under the final one.
    y = first.Top();
    for (int i = 0; i < count; ++i) {
      ui::CommandButton& b = button(i);
      if (!b.Visible()) continue;
      b.Move(first.Left(), y);
      y += first.Height() + 2 * py;
    }
  });
  if (sale)
    Step([&] {
      // In the sale window the BOM button takes the next slot below the stack.
      if (w.CommandBom) w.CommandBom->Move(button(0).Left(), y);
    });
}

void clsOrder::ReplaceInput() {
  if (!ctlCurInput_) return;
  BillForm& w = Window();
  host::HostControl& input = *ctlCurInput_;
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  auto place = [&](double left, double top, double width) {
    // Places are rounded to whole units; the input keeps its own height.
    input.Move(Nearest(left), Nearest(top), Nearest(width), input.Height());
  };
  switch (bytRegion) {
    case InputRegion::HeadLabel: {
      const ui::Label& head = w.lblHead(bytIndex);
      place(head.Left(), head.Top(), head.Width());
      break;
    }
    case InputRegion::HeadField: {
      const ui::Label& field = w.lblField(bytIndex);
      // A field narrower than 2 pixels would give a negative width, so the input stays where it
      // is.
      if (field.Width() - 2 * px >= 0) place(field.Left() + px, field.Top() + py, field.Width() - 2 * px);
      break;
    }
    case InputRegion::Title: {
      // Title index i maps to label 2i + 1, so index 0 uses lblTitle(1).
      const ui::Label& title = w.lblTitle(2 * bytIndex + 1);
      place(title.Left() + px, title.Top() + py, title.Width() - 2 * px);
      break;
    }
    case InputRegion::GridCell:
      PlaceInputOnCell(lngOldRow, lngOldCol, false);
      break;
    case InputRegion::Memo: {
      const ui::FormsLabel& memo = w.lblMemo(bytIndex);
      place(memo.Left(), memo.Top(), memo.Width());
      break;
    }
    default:
      // Other regions leave the input where it is.
      break;
  }
}

void clsOrder::MoveMemo() {
  BillForm& w = Window();
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const double tw = w.TextWidth("a");
  ui::FormsLabel &m0 = w.lblMemo(0), &m1 = w.lblMemo(1), &m2 = w.lblMemo(2), &m3 = w.lblMemo(3), &m5 = w.lblMemo(5);
  m0.Left(w.LblBack.Left() + 5 * px);
  // Unlike ArrangeBill's minimum of six units, the maker label here fits its caption exactly, plus
  // 4 pixels.
  const double makerWidth = txt::StrLen(m3.Caption()) * tw + 4 * px;
  m3.Move(Right(w.LblBack) - 6 * px - makerWidth, m0.Top(), makerWidth);
  m2.Move(m3.Left() - 3 * px - m2.Width(), m0.Top());
  m5.Move(w.chkPrint(1).Left(), m3.Top(), w.cmdButton(5).Width(), m2.Height() + 5 * py);
  m5.BackColor(ui::vbButtonFace);
  w.cmdConfirmInfo.Move(Right(m5) - w.cmdConfirmInfo.Width() - px, m5.Top() - py / 2, w.cmdConfirmInfo.Width(),
                        m5.Height());
  const double noteLeft = Right(m0) + 3 * px;
  m1.Move(noteLeft, m1.Top(), m2.Left() - 6 * px - noteLeft);
  // The strip from the note's left to the maker's left, 2 pixels above the note to 3 below, is
  // repainted explicitly because painting may be off while it moves.
  Long left = Nearest(m1.Left()), top = Nearest(m1.Top() - 2 * py), right = Nearest(m3.Left()),
       bottom = Nearest(Bottom(m1) + 3 * py);
  ModulePublic::RepaintRect(static_cast<Long>(w.hWnd()), left, top, right, bottom);
}

void clsOrder::AdjustMemoPosition() {
  // Painting stays off while the memo labels move and comes back when this returns.
  RestoreOnExit painting(blnRefresh, false);
  MoveMemo();
}

}  // namespace brennick
