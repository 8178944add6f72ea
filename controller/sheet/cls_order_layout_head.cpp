// The head fields on the sheet: character widths turned into twips, each line's free width shared
// among its fields, lines laid out from the head area's right edge, the partner boxes with their
// address titles at the left, and the grid's top under whatever the head shows.
#include <algorithm>

#include "controller/bill_form.h"
#include "controller/cls_order.h"
#include "controller/sheet/cls_order_layout_math.h"

namespace brennick {

using host::Long;
using layout::kButtonColumn;
using layout::Nearest;
using layout::Snap;
using layout::Step;

namespace {
constexpr Long kLinePitch = 480;     // also the height of the partner boxes
// Offset from a caption's top to its value label's top.
constexpr Long kFieldBelowCaption = 195;
constexpr Long kFieldGap = 30;       // between fields of a line, and below the head before the grid
constexpr Long kSpecialGap = 15;     // left of fields 16 and 17
// Height of each address title under a partner box.
constexpr Long kTitleHeight = 270;
// Off-sheet spot for hidden titles.
constexpr double kParked = -32000;
// Slots of each field's four positions: left, top, width in use, and full width.
enum Pos { kLeftCorner = 0, kTopCorner = 1, kUse = 2, kFull = 3 };
}  // namespace

std::array<Long, 4> clsOrder::FieldPos(int index) const {
  // An index out of range reads as all zeros.
  if (index < 0 || static_cast<std::size_t>(index) >= lngFieldPos_.size()) return {0, 0, 0, 0};
  return lngFieldPos_[static_cast<std::size_t>(index)];
}

void clsOrder::SpreadFieldLine(host::Integer line) {
  BillForm& w = Window();
  const int px = lngTwipsPerPixelX_;
  auto pos = [&](int i) -> std::array<Long, 4>& { return lngFieldPos_[static_cast<std::size_t>(i)]; };
  if (line == 1) {
    pos(2)[kUse] = pos(2)[kFull];
    pos(3)[kUse] = pos(3)[kFull];
    return;
  }
  double available = (line == 2 || line == 3)
                         ? w.ScaleWidth() - kButtonColumn - 32.0 * px - pos(0)[kFull] - pos(1)[kFull]
                         : w.ScaleWidth() - kButtonColumn - 27.0 * px;
  const Long A = Snap(available, px);
  long n = 0;
  Long used = 0, fullSum = 0;
  for (int i = 0; i < HeadFieldCount(); ++i) {
    const HeadFieldDescriptor& d = headFields_[static_cast<std::size_t>(i)];
    if (d.bytLine != line || !d.blnVisible) continue;
    ++n;
    used += pos(i)[kUse];
    fullSum += pos(i)[kFull];
  }
  // One gap between each pair of visible fields. Example: A 6000, 3 fields using 3000 gives 6000 −
  // 90 − 3000 + 30 = 2940 free.
  Long free = A - kFieldGap * n - used + kFieldGap;
  for (int i = 0; i < HeadFieldCount() && free > 0 && fullSum != 0; ++i) {
    const HeadFieldDescriptor& d = headFields_[static_cast<std::size_t>(i)];
    if (d.bytLine != line || !d.blnVisible) continue;
    // The share is proportional to full width over the full widths not yet served, so a capped
    // field's surplus passes on to later fields. Example: 2940 free, full 2000 of 6000 gives 980,
    // snapped down to whole pixels.
    const Long share = Snap(static_cast<double>(free) * pos(i)[kFull] / fullSum, px);
    if (share < 0) break;
    // A field never grows past its full width; only what it actually took leaves free.
    if (pos(i)[kUse] + share > pos(i)[kFull]) {
      free -= pos(i)[kFull] - pos(i)[kUse];
      pos(i)[kUse] = pos(i)[kFull];
    } else {
      pos(i)[kUse] += share;
      free -= share;
    }
    fullSum -= pos(i)[kFull];
  }
}

bool clsOrder::LayoutHeadFields() {
  BillForm& w = Window();
  const int px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const int count = HeadFieldCount();
  lngFieldPos_.assign(static_cast<std::size_t>(count), std::array<Long, 4>{0, 0, 0, 0});
  auto pos = [&](int i) -> std::array<Long, 4>& { return lngFieldPos_[static_cast<std::size_t>(i)]; };
  auto field = [&](int i) -> const HeadFieldDescriptor& { return headFields_[static_cast<std::size_t>(i)]; };
  for (int i = 0; i < count; ++i) {
    // Descriptor widths are counted in characters, turned into twips and snapped down to whole
    // pixels; the spreading below must come after this.
    pos(i)[kUse] = Snap(Nearest(field(i).bytMinWidth * dblOneTextWidth), px);
    pos(i)[kFull] = Snap(Nearest(field(i).bytWidth * dblOneTextWidth), px);
  }
  for (host::Integer line = 1; line <= 4; ++line) SpreadFieldLine(line);

  const double sheetTop = w.LblBack.Top();
  pos(0)[kLeftCorner] = Nearest(8.0 * px);
  pos(0)[kTopCorner] = Nearest(sheetTop + 3.0 * py + kLinePitch);
  pos(1)[kLeftCorner] = Nearest(11.0 * px + pos(0)[kUse]);
  pos(1)[kTopCorner] = pos(0)[kTopCorner];
  // Field 2's right edge sets the right edge of the whole head area.
  pos(2)[kLeftCorner] = Snap(Nearest(w.ScaleWidth() - kButtonColumn - 19.0 * px - pos(2)[kUse]), px);
  pos(2)[kTopCorner] = Nearest(sheetTop + 3.0 * py);
  for (int i = 3; i < count; ++i) {
    if (field(i).bytLine == field(i - 1).bytLine) {
      pos(i)[kTopCorner] = pos(i - 1)[kTopCorner];
      // On the same line, a field goes left of the previous one with a gap; when the previous
      // field is hidden, it takes that field's place, right edges aligned. Lines therefore fill
      // right to left.
      pos(i)[kLeftCorner] = field(i - 1).blnVisible ? pos(i - 1)[kLeftCorner] - pos(i)[kUse] - kFieldGap
                                              : pos(i - 1)[kLeftCorner] + pos(i - 1)[kUse] - pos(i)[kUse];
    } else {
      // A new line starts one pitch lower, right-aligned with field 2. This relies on the fields
      // being ordered by line.
      pos(i)[kTopCorner] = pos(i - 1)[kTopCorner] + kLinePitch;
      pos(i)[kLeftCorner] = pos(2)[kLeftCorner] + pos(2)[kUse] - pos(i)[kUse];
    }
  }
  for (int i = 3; i < count; ++i)
    if (field(i).bytLine == 4 && field(i).blnVisible) return true;
  return false;
}

void clsOrder::PlaceHeadFields() {
  BillForm& w = Window();
  // Never reads past the positions that LayoutHeadFields stored.
  const int count = std::min(HeadFieldCount(), static_cast<int>(lngFieldPos_.size()));
  for (int i = 0; i < count; ++i) {
    const auto& p = lngFieldPos_[static_cast<std::size_t>(i)];
    // A three-argument Move leaves the caption's height as it is.
    Step([&] { w.lblFieldCaption(i).Move(p[kLeftCorner], p[kTopCorner], p[kUse]); });
    Step([&] {
      ui::Label& value = w.lblField(i);
      // The partner boxes, fields 0 and 1, are one line pitch high; the others keep their height.
      const double height = i <= 1 ? static_cast<double>(kLinePitch) : value.Height();
      value.Move(p[kLeftCorner], p[kTopCorner] + kFieldBelowCaption, p[kUse], height);
    });
  }
  // The organization source stands on the first line, left of the bill date.
  Step([&] {
    ui::Label& caption = w.lblFieldCaption(16);
    const double left = w.lblFieldCaption(3).Left() - caption.Width() - kSpecialGap;
    caption.Move(left, w.lblFieldCaption(3).Top());
    w.lblField(16).Move(left, w.lblField(3).Top());
  });
  // The flexible field takes the left end of line 4 when it has room, else a line of its own.
  Step([&] {
    // Fields fill right to left, so the highest visible index among 8 to 15 is the leftmost one.
    int shown = 0, leftmost = 0;
    for (int i = 8; i <= 15; ++i)
      if (headFields_[static_cast<std::size_t>(i)].blnVisible) {
        ++shown;
        leftmost = i;
      }
    ui::Label& caption = w.lblFieldCaption(17);
    ui::Label& value = w.lblField(17);
    const ui::Label& c8 = w.lblFieldCaption(8);
    // With none of 8 to 15 shown, field 17 right-aligns where field 8's caption stands.
    if (shown == 0) {
      caption.Move(c8.Left() + c8.Width() - caption.Width(), c8.Top());
      value.Move(caption.Left(), w.lblField(8).Top());
    } else if (shown <= 7 && w.lblFieldCaption(leftmost).Left() - caption.Width() > w.lblFieldCaption(0).Left()) {
      caption.Move(w.lblFieldCaption(leftmost).Left() - caption.Width() - kSpecialGap, w.lblFieldCaption(leftmost).Top());
      value.Move(caption.Left(), w.lblField(leftmost).Top());
    } else {
      caption.Move(c8.Left() + c8.Width() - caption.Width() - kSpecialGap, c8.Top() + kLinePitch);
      value.Move(caption.Left(), caption.Top() + kFieldBelowCaption);
    }
  });
  // Visibility is set last, after every move.
  for (int i = 0; i < HeadFieldCount(); ++i) {
    const bool visible = headFields_[static_cast<std::size_t>(i)].blnVisible;
    Step([&] { w.lblField(i).Visible(visible); });
    Step([&] { w.lblFieldCaption(i).Visible(visible); });
  }
}

Long clsOrder::GetGridTop(bool blnLine4Visible) {
  BillForm& w = Window();
  auto bottom = [](const ui::Label& l) { return Nearest(l.Top() + l.Height()); };
  auto visible = [&](int i) { return headFields_[static_cast<std::size_t>(i)].blnVisible; };
  if (visible(17)) return bottom(w.lblField(17)) + kFieldGap;
  if (blnLine4Visible || visible(0)) return bottom(w.lblField(8)) + kFieldGap;
  for (int i = 15; i >= 0; --i)
    if (visible(i)) return bottom(w.lblField(i)) + kFieldGap;
  return bottom(w.lblCaption) + 120;
}

void clsOrder::PlacePartnerBoxes() {
  BillForm& w = Window();
  const int px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  const bool sale = !IsPurchase();
  const auto use = [&](int i) { return static_cast<double>(FieldPos(i)[kUse]); };
  // Room for the two boxes: the width left after the button column, 34 pixels and the widths in
  // use of fields 4 and 5. Each box gets half.
  const Long A = Nearest(w.ScaleWidth() - kButtonColumn - 34.0 * px - use(4) - use(5));
  if (A > 0) {
    const Long width = Nearest(A / 2.0);
    Step([&] {
      const double left0 = w.lblField(0).Left();
      // The second box starts two pixels past the first box's width.
      const double left1 = static_cast<double>(Nearest(left0 + width + 2.0 * px));
      const double top0 = w.lblFieldCaption(0).Top();
      w.lblFieldCaption(0).Move(w.lblFieldCaption(0).Left(), top0, width);
      w.lblField(0).Move(left0, top0 + kFieldBelowCaption, width);
      const double top1 = w.lblFieldCaption(1).Top();
      w.lblFieldCaption(1).Move(left1, top1, width);
      // For a purchase, field 1 sits under its caption. For a sale, the caption is cut 23 pixels
      // shorter and titles 2 and 3 are hidden.
      if (!sale) {
        w.lblField(1).Move(left1, top1 + kFieldBelowCaption, width);
      } else {
        w.lblFieldCaption(1).Width(width - 23.0 * px);
        Step([&] { w.lblTitle(2).Visible(false); });
        Step([&] { w.lblTitle(3).Visible(false); });
      }
    });
  }
  Step([&] {
    ui::Label& field0 = w.lblField(0);
    ui::Label& t0 = w.lblTitle(0);
    ui::Label& t1 = w.lblTitle(1);
    t0.Height(kTitleHeight);
    // The titles start one pixel up into field 0's bottom. Title 1 overlaps title 0 by a pixel and
    // is widened so the pair spans field 0. Example: field 3000, title 0 1000, 15 twips a pixel
    // gives 2015.
    t0.Move(field0.Left(), field0.Top() + field0.Height() - py);
    t1.Height(kTitleHeight);
    t1.Move(t0.Left() + t0.Width() - px, t0.Top());
    if (field0.Width() >= t0.Width()) t1.Width(field0.Width() - t0.Width() + px);
  });
  if (!sale) {
    Step([&] {
      ui::Label& field1 = w.lblField(1);
      ui::Label& t2 = w.lblTitle(2);
      ui::Label& t3 = w.lblTitle(3);
      t2.Height(kTitleHeight);
      t2.Move(field1.Left(), field1.Top() + field1.Height() - py);
      t3.Height(kTitleHeight);
      t3.Move(t2.Left() + t2.Width(), t2.Top());
      if (field1.Width() >= t2.Width()) t3.Width(field1.Width() - t2.Width());
    });
  } else if (A > 0) {
    // The second partner box reaches down over the title row, a little narrower than its caption.
    Step([&] {
      const ui::Label& caption1 = w.lblFieldCaption(1);
      // For a sale, field 1 reaches down over the title row: field 0's height plus a title's
      // height, less a pixel.
      const double width = static_cast<double>(Nearest(A / 2.0)) - 23.0 * px;
      w.lblField(1).Move(caption1.Left(), caption1.Top() + kFieldBelowCaption, width,
                         w.lblField(0).Height() + w.lblTitle(0).Height() - py);
    });
  }
  // Shown titles come to the front; hidden ones are also moved to the off-sheet spot.
  auto showPair = [&](int first, bool show) {
    for (int i = first; i <= first + 1; ++i)
      Step([&] {
        ui::Label& title = w.lblTitle(i);
        if (show) {
          title.Visible(true);
          title.ZOrder(0);
        } else {
          title.Visible(false);
          title.Move(kParked, kParked);
        }
      });
  };
  showPair(0, headFields_[0].blnVisible);
  if (headFields_[1].blnVisible) {
    if (!sale) showPair(2, true);
  } else {
    showPair(2, false);
  }
}

}  // namespace brennick
