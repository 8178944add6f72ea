// The places the arrangement keeps from the window's design: the head row's tops, the sheet's top,
// the button column's first top and the designed order of the buttons, the check boxes' tops and
// the widths of the caption labels. A bill window made without them (every control at the top left
// corner) gets them here before its first arrangement; a window that carries its own keeps them.

#include "controller/bill_form.h"
#include "controller/cls_order.h"
#include "controller/sheet/cls_order_layout_math.h"

namespace brennick {

using layout::Nearest;
using layout::Step;

namespace {
constexpr double kHeadRowTop = 60;
constexpr double kSheetTop = 375;
constexpr double kBoxWidths[] = {3015, 1815, 2415};  // partner, bill type, template
constexpr double kButtonHeight = 345;
constexpr double kBoxHeight = 255;
constexpr double kConfirmWidth = 255;
}  // namespace

void clsOrder::SupplyDesignPlaces() {
  BillForm& w = Window();
  if (w.LblBack.Top() > 0) return;
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const bool sale = !IsPurchase();
  auto captionWidth = [&](const ui::Label& l) { return static_cast<double>(Nearest(w.TextWidth(l.Caption()) + 2 * px)); };

  for (int i = 0; i < 6; ++i)
    Step([&] {
      ui::Label& head = w.lblHead(i);
      head.Move(head.Left(), kHeadRowTop, i % 2 == 0 ? captionWidth(head) : kBoxWidths[i / 2]);
    });
  Step([&] { w.LblBack.Top(kSheetTop); });
  for (int i : {0, 2}) Step([&] { w.lblTitle(i).Width(captionWidth(w.lblTitle(i)) + 4 * px); });
  for (int i : {0, 2, 4, 6}) Step([&] { w.lblMemo(i).Width(captionWidth(w.lblMemo(i))); });
  Step([&] { w.lblNote(0).Width(captionWidth(w.lblNote(0))); });
  Step([&] { w.cmdConfirmInfo.Width(kConfirmWidth); });

  // The buttons stand in index order as designed; the first stacking gathers the visible ones.
  // The designed pitch is what moves the first two check boxes up by 705 (sale) or 355 (purchase)
  // twips when buttons 2 and 3 (and, in the sale window, 7 and 8) leave the column.
  const double pitch = sale ? 352.5 : 355;
  const int count = w.cmdButton.Count();
  for (int i = 0; i < count; ++i)
    Step([&] { w.cmdButton(i).Move(w.cmdButton(i).Left(), kSheetTop + i * pitch, w.cmdButton(i).Width(), kButtonHeight); });
  // Under the stacked column (sale: nine buttons and the BOM button; purchase: eleven buttons).
  const int stacked = sale ? 10 : 11;
  const double shift = sale ? 2 * pitch : pitch;
  const double firstBox = kSheetTop + stacked * (kButtonHeight + 2 * py) + py + shift;
  for (int i = 0; i < 2; ++i)
    Step([&] { w.chkPrint(i).Move(w.chkPrint(i).Left(), firstBox + i * (kBoxHeight + py), w.chkPrint(i).Width(), kBoxHeight); });
  Step([&] { w.chkPrint(2).Move(w.chkPrint(2).Left(), kHeadRowTop, w.chkPrint(2).Width(), kBoxHeight); });
}

}  // namespace brennick
