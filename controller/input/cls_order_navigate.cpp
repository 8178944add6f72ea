// Moving through the bill with the keyboard as through one sheet: Tab and Enter forwards through the
// head labels, the addresses, the head fields in reading order, the grid, the memo, the buttons and the
// boxes; Shift+Tab backwards; the arrows to the neighbouring place. Opening the input at the destination
// is the business of the place's own open (which commits the input being left first).
#include <algorithm>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/controls.h"
#include "platform/ui/basics.h"
#include "platform/ui/controls.h"

namespace brennick {

using host::Integer;
using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

namespace {
constexpr Integer kTab = ui::key::Tab, kEnter = ui::key::Return;
constexpr Integer kLeft = ui::key::Left, kUp = ui::key::Up, kRight = ui::key::Right, kDown = ui::key::Down;

// What the keyboard's moves go by: a bill the keys only look at, a partner chosen, the bill's own address
// taking part.
struct NavFlags {
  bool readOnly;
  bool partnerSet;
  bool ownAddress;
};

NavFlags navFlags(BillForm& w, bool editing) {
  return {!editing || w.chkPrint(2).Value() == 1, MP::StrToLng(w.lblHead(0).Tag()) != 0, w.Policy().showOwnAddress};
}

// Below the head labels: the partner's address, else the bill's own address, else the bill date.
void openBelowPartner(clsOrder& order, const NavFlags& flags) {
  if (flags.partnerSet) return order.lblTitle_Click(1, false);
  if (flags.ownAddress) return order.lblTitle_Click(3, false);
  order.Field_Click(3, false);
}
}  // namespace

// ---- Head-field lookups ----------------------------------------------------------------------------------------

Integer clsOrder::FirstVisibleField() {
  const int count = Window().lblField.Count();
  for (int i = 0; i < count && i < HeadFieldCount(); ++i)
    if (HeadField(i).blnVisible) return static_cast<Integer>(i);
  return -1;
}

Integer clsOrder::LastVisibleField() {
  const int count = Window().lblField.Count();
  for (int i = std::min(count, HeadFieldCount()) - 1; i >= 0; --i)
    if (HeadField(i).blnVisible) return static_cast<Integer>(i);
  return -1;
}

Integer clsOrder::FieldAtPosition(Integer line, Integer position) {
  const int count = Window().lblField.Count();
  for (int i = 0; i < count && i < HeadFieldCount(); ++i)
    if (HeadField(i).bytLine == line && HeadField(i).bytPosition == position) return static_cast<Integer>(i);
  return -1;
}

Integer clsOrder::LastPositionInLine(Integer line) {
  const int count = Window().lblField.Count();
  for (int i = std::min(count, HeadFieldCount()) - 1; i >= 1; --i)
    if (HeadField(i).bytLine == line) return static_cast<Integer>(HeadField(i).bytPosition);
  return 1;
}

// ---- Walking the head fields ---------------------------------------------------------------------------------

void clsOrder::NextVisibleField() {
  BillForm& w = Window();
  Integer line = HeadField(bytIndex).bytLine;
  Integer position = HeadField(bytIndex).bytPosition;
  for (;;) {
    --position;
    if (position <= 0) {
      if (line > 3) {
        // Past the head's last line the bill goes on in its grid.
        ui::FlexGrid& grid = w.GrdCol;
        if (grid.Rows() <= grid.FixedRows()) InsertARow(true, true);
        grid.Row(grid.FixedRows());
        grid.Col(1);
        grdCol_EnterCell();
        return;
      }
      ++line;
      position = LastPositionInLine(line);
    }
    const Integer field = FieldAtPosition(line, position);
    if (field >= 0 && w.lblField.Exists(field) && w.lblField(field).Visible() && !HeadField(field).blnReadOnly) {
      Field_Click(field, false);
      return;
    }
  }
}

void clsOrder::PrevVisibleField() {
  BillForm& w = Window();
  if (bytIndex == 3) {
    // Before the bill date come the addresses, or the template.
    if (w.Policy().showOwnAddress) {
      lblTitle_Click(3, false);
    } else if (MP::StrToLng(w.lblHead(0).Tag()) != 0) {
      lblTitle_Click(1, false);
    } else {
      OpenHeadLabel(5);
    }
    return;
  }
  Integer line = HeadField(bytIndex).bytLine;
  Integer position = HeadField(bytIndex).bytPosition;
  Integer field = bytIndex;
  for (;;) {
    ++position;
    if (position > LastPositionInLine(line)) {
      if (line == 0) break;
      --line;
      position = 1;
    }
    field = FieldAtPosition(line, position);
    if (field >= 0 && HeadField(field).blnVisible && !HeadField(field).blnReadOnly) break;
    if (line == 0 && position >= LastPositionInLine(0)) break;
  }
  // A walk that found nothing hands over the last field looked at, which opens nothing.
  if (field >= 0) Field_Click(field, false);
}

// ---- Tab, Enter and Shift+Tab ------------------------------------------------------------------------------------

bool clsOrder::BoxUsable(int box) {
  BillForm& w = Window();
  return w.chkPrint(box).Enabled() && w.chkPrint(box).Visible();
}

void clsOrder::FocusButton(Long button) {
  bytRegion = InputRegion::CommandButton;
  bytIndex = static_cast<host::Byte>(button);
  Window().cmdButton(static_cast<int>(button)).SetFocus();
}

void clsOrder::FocusGridWithoutInput() {
  bytRegion = InputRegion::GridNoInput;
  Window().GrdCol.SetFocus();
}

void clsOrder::OpenHeadLabel(Integer index) {
  bool dropDown = false;
  Head_Click(index, dropDown);
}

void clsOrder::OpenFirstHeadLabel(std::initializer_list<Integer> order) {
  for (Integer i : order)
    if (Window().lblHead(i).Visible()) return OpenHeadLabel(i);
}

void clsOrder::LeaveCheckBoxForward(bool readOnly) {
  if (bytIndex == 0 && BoxUsable(1)) {
    CHK_CLICK(1);
    return;
  }
  if (bytIndex == 0 || bytIndex == 1) {
    if (readOnly) return FocusGridWithoutInput();
    return OpenFirstHeadLabel({1, 3, 5});
  }
  Integer first = 0;
  cmdButton_Click(first);
}

bool clsOrder::LacksRightForColumn(Long col) {
  const BillKindPolicy& p = Window().Policy();
  if (ColumnShowsLocalPrice(col)) return !MP::HasRight(p.priceRight);
  return ColumnNeedsDiscountRight(col) && !MP::HasRight(p.discountRight);
}

void clsOrder::TabOrder(Integer KeyCode) {
  try {
    BillForm& w = Window();
    ui::FlexGrid& grid = w.GrdCol;
    SetButtonTabOrder();
    const NavFlags flags = navFlags(w, mblnEdit_);
    const auto [readOnly, partnerSet, ownAddress] = flags;
    const auto focusBox = [&](int box) {
      bytRegion = InputRegion::CheckBox;
      bytIndex = static_cast<host::Byte>(box);
      w.chkPrint(box).SetFocus();
    };
    const auto box = [&](Integer index) { CHK_CLICK(index); };
    const bool inputOpen = ctlCurInput_ != nullptr;

    if (blnShiftDown_ && KeyCode == kTab) {
      if (readOnly && bytRegion == InputRegion::GridNoInput) {
        if (w.chkPrint(1).Enabled()) focusBox(1);
        else if (w.chkPrint(0).Enabled()) focusBox(0);
        else FocusButton(LastUsableButton());
        return;
      }
      if (InputListOpen(false)) return;
      switch (bytRegion) {
        case InputRegion::HeadLabel:
          if (!inputOpen) return;
          if (bytIndex == 5 && w.lblHead(3).Visible()) return OpenHeadLabel(3);
          if (bytIndex >= 3 && w.lblHead(1).Visible()) return OpenHeadLabel(1);
          return box(BoxUsable(1) ? 1 : 0);
        case InputRegion::HeadField:
          if (inputOpen) PrevVisibleField();
          return;
        case InputRegion::Title:
          if (bytIndex == 1 && partnerSet) return lblTitle_Click(1, false);
          return OpenHeadLabel(5);
        case InputRegion::GridCell: {
          const long row = grid.Row(), col = grid.Col();
          if (row == 1 && col == 1) {
            if (w.lblField(10).Visible() && !HeadField(10).blnReadOnly) return Field_Click(10, false);
            bytIndex = 10;
            return PrevVisibleField();
          }
          const Long previous = PrevUsableCol();
          if (col == 1 && row > 1) {
            grid.Row(row - 1);
            for (long c = G::colDoneQuantity; c >= 1; --c)
              if (GridColumn(static_cast<int>(c)).blnVisible && grid.ColWidth(c) > 0) {
                grid.Col(c);
                break;
              }
            return grdCol_EnterCell();
          }
          grid.Col(previous);
          return grdCol_EnterCell();
        }
        case InputRegion::CommandButton: {
          const Long previous = PrevUsableButton(bytIndex);
          if (previous >= 0) return FocusButton(previous);
          if (BoxUsable(2)) return box(2);
          if (readOnly) return FocusGridWithoutInput();
          return OpenFirstHeadLabel({5, 3, 1});
        }
        case InputRegion::Memo:
          grid.Row(grid.Rows() - 1);
          grid.Col(1);
          return grdCol_EnterCell();
        case InputRegion::CheckBox:
          if (bytIndex == 0) return FocusButton(LastUsableButton());
          if (bytIndex == 1) return box(0);
          if (readOnly) return FocusGridWithoutInput();
          return OpenHeadLabel(5);
        case InputRegion::Note: {
          if (!inputOpen) return;
          if (bytIndex == 3) return Field_Click(0, false);
          bool dropDown = false;
          return Note_Click(3, dropDown);
        }
        default:
          return;
      }
    }
    if (KeyCode >= kLeft && KeyCode <= kDown) return MoveCtr(KeyCode);

    if (InputListOpen(true)) return;
    if (readOnly && bytRegion == InputRegion::GridNoInput) return FocusButton(0);
    switch (bytRegion) {
      case InputRegion::HeadLabel:
        if (!inputOpen) return;
        if (bytIndex >= 3) return openBelowPartner(*this, flags);
        return OpenHeadLabel(5);
      case InputRegion::HeadField:
        if (inputOpen) NextVisibleField();
        return;
      case InputRegion::Title:
        if (bytIndex == 0 && ownAddress) return lblTitle_Click(3, false);
        return Field_Click(3, false);
      case InputRegion::GridCell: {
        if (!inputOpen) return;
        const long row = grid.Row();
        if (row == grid.Rows() - 1 && grid.Col() == 1 && hostsvc::Trim(TextOfCtrInput()).empty()) {
          bool dropDown = false;
          return Memo_Click(1, dropDown);
        }
        const Long next = NextUsableCol();
        // Only a refused commit answers the column it stands on: the refusal was said, the input stays,
        // and entering the same cell again would commit (and refuse) the value a second time.
        if (next == grid.Col()) return;
        if (next < 0) {
          if (row == grid.Rows() - 1) InsertARow(false, true);
          grid.LeftCol(2);
          grid.Col(1);
          grid.Row(row + 1);
        } else {
          grid.Col(next);
        }
        if (LacksRightForColumn(grid.Col())) return;
        grdCol_EnterCell();
        return grdCol_Scroll();
      }
      case InputRegion::CommandButton: {
        const Long next = NextUsableButton(bytIndex);
        if (next >= 0) return FocusButton(next);
        if (w.chkPrint(0).Enabled()) return box(0);
        if (readOnly) return FocusGridWithoutInput();
        return;
      }
      case InputRegion::Memo: {
        Integer first = 0;
        cmdButton_Click(first);
        return;
      }
      case InputRegion::CheckBox:
        return LeaveCheckBoxForward(readOnly);
      case InputRegion::Note: {
        if (!inputOpen) return;
        if (bytIndex == 5) return Field_Click(static_cast<Integer>(FindFieldByOrder(1)), false);
        bool dropDown = false;
        return Note_Click(1, dropDown);
      }
      default:
        return;
    }
  } catch (...) {
    // A move that fails ends on the first editable place of the head.
    Field_Click(1, false);
  }
}

// ---- The arrows ----------------------------------------------------------------------------------------------------

void clsOrder::MoveCtr(Integer KeyCode) {
  try {
    BillForm& w = Window();
    ui::FlexGrid& grid = w.GrdCol;
    const Long caret = CaretOfInput();
    const NavFlags flags = navFlags(w, mblnEdit_);
    const auto [readOnly, partnerSet, ownAddress] = flags;
    const long textLength = InputTextLength();
    const bool atStart = caret < 1;
    const bool atEnd = caret >= textLength - 1;
    const auto box = [&](Integer index) { CHK_CLICK(index); };
    const auto memo = [&] {
      bool dropDown = false;
      Memo_Click(1, dropDown);
    };
    const auto dateOpen = [&] { return w.dtmInput().DropDownPanel(); };

    if (readOnly && bytRegion == InputRegion::GridNoInput) {
      if ((KeyCode == kLeft && grid.Col() == grid.FixedCols()) || (KeyCode == kUp && grid.Row() == 1))
        return FocusButton(0);
      bool columnAfter = false;
      for (long c = grid.Col() + 1; c < grid.Cols(); ++c) columnAfter = columnAfter || grid.ColWidth(c) > 0;
      if ((KeyCode == kRight && !columnAfter) || (KeyCode == kDown && grid.Row() == grid.Rows() - 1)) {
        if (w.chkPrint(1).Enabled()) return box(1);
        if (w.chkPrint(0).Enabled()) return box(0);
        return FocusButton(LastUsableButton());
      }
      return;
    }
    switch (bytRegion) {
      case InputRegion::HeadLabel: {
        if (w.refInput(0).ReferVisible() || w.refInput(1).ReferVisible() || dateOpen()) return;
        if (KeyCode == kRight) {
          if (!atEnd) return;
          if (!SaveInput2Form(true)) return;
          if (bytIndex == 5) {
            if (w.chkPrint.Count() >= 3) return box(static_cast<Integer>(w.chkPrint.UBound()));
            Integer first = 0;
            cmdButton_Click(first);
            return;
          }
          if (bytIndex <= 1) return OpenHeadLabel(5);
          return;
        }
        if (KeyCode == kDown) {
          if (bytIndex == 5) return Field_Click(3, false);
          return openBelowPartner(*this, flags);
        }
        if ((KeyCode == kLeft && atStart) || KeyCode == kUp) {
          if (bytIndex == 5) {
            if (w.lblHead(3).Visible()) return OpenHeadLabel(3);
            if (w.lblHead(1).Visible()) return OpenHeadLabel(1);
            return Field_Click(FirstVisibleField(), false);
          }
          if (bytIndex == 3) {
            if (KeyCode == kLeft && w.lblHead(1).Visible()) OpenHeadLabel(1);
            return;
          }
          return openBelowPartner(*this, flags);
        }
        return;
      }
      case InputRegion::HeadField:
        if (w.refInput(0).ReferVisible() || dateOpen() || w.ctlFlexibleIn().InputVisible()) return;
        if (KeyCode == kLeft) {
          if (atStart) PrevVisibleField();
          return;
        }
        if (KeyCode == kUp) {
          if (bytIndex == 2 || bytIndex == 3) return OpenHeadLabel(5);
          return PrevVisibleField();
        }
        if (KeyCode == kRight) {
          if (atEnd) NextVisibleField();
          return;
        }
        return NextVisibleField();
      case InputRegion::Title:
        if (w.refInput(0).ReferVisible()) return;
        if (KeyCode == kLeft) {
          if (bytIndex == 1 && partnerSet) return lblTitle_Click(1, false);
          return OpenHeadLabel(5);
        }
        if (KeyCode == kUp) return OpenHeadLabel(1);
        if (bytIndex == 0 && ownAddress) return lblTitle_Click(3, false);
        return Field_Click(3, false);
      case InputRegion::GridCell: {
        if (!ctlCurInput_ || !ctlCurInput_->Visible() || w.refInput(0).ReferVisible() ||
            w.refInput(2).ReferVisible() || (w.refInputCount() > 4 && w.refInput(4).ReferVisible()) || dateOpen())
          return;
        const long row = grid.Row(), col = grid.Col();
        const bool lastRowEmptyItem =
            row == grid.Rows() - 1 && col == 1 && hostsvc::Trim(TextOfCtrInput()).empty();
        if (KeyCode == kLeft) {
          if (!atStart) return;
          const Long previous = PrevUsableCol();
          if (previous != col) {
            grid.Col(previous);
            grdCol_EnterCell();
          }
          return;
        }
        if (KeyCode == kUp) {
          if (row <= grid.FixedRows()) return Field_Click(LastVisibleField(), false);
          grid.Row(row - 1);
          return grdCol_EnterCell();
        }
        if (KeyCode == kRight) {
          if (lastRowEmptyItem) return memo();
          if (!atEnd) return;
          const Long next = NextUsableCol();
          if (next > 0 && next != col) {
            grid.Col(next);
            grdCol_EnterCell();
          }
          return;
        }
        if (!SaveInput2Form(true)) return;
        if (lastRowEmptyItem) return memo();
        if (row == grid.Rows() - 1) InsertARow(false, true);
        grid.Row(row + 1);
        return grdCol_EnterCell();
      }
      case InputRegion::CommandButton: {
        // The platform moves the focus between the buttons; only the place follows.
        if (KeyCode == kRight || KeyCode == kDown) {
          const Long next = NextUsableButton(bytIndex);
          if (next >= 0) {
            bytIndex = static_cast<host::Byte>(next);
            return;
          }
          if (BoxUsable(0)) return box(0);
          if (readOnly) return FocusGridWithoutInput();
          return OpenFirstHeadLabel({1, 3, 5});
        }
        const Long previous = PrevUsableButton(bytIndex);
        if (previous >= 0) {
          bytIndex = static_cast<host::Byte>(previous);
          return;
        }
        if (BoxUsable(2)) return box(2);
        if (readOnly) return FocusGridWithoutInput();
        return OpenHeadLabel(5);
      }
      case InputRegion::Memo:
        if ((KeyCode == kRight && atEnd) || KeyCode == kDown) return box(BoxUsable(1) ? 1 : 0);
        if ((KeyCode == kLeft && atStart) || KeyCode == kUp) {
          if (grid.Rows() <= 1) InsertARow(false, true);
          grid.Row(grid.Rows() - 1);
          grid.Col(1);
          return grdCol_EnterCell();
        }
        return;
      case InputRegion::CheckBox:
        if (KeyCode == kRight || KeyCode == kDown) {
          return LeaveCheckBoxForward(readOnly);
        }
        if (bytIndex == 2) {
          if (readOnly) return FocusGridWithoutInput();
          return OpenHeadLabel(5);
        }
        if (bytIndex == 1) {
          if (KeyCode == kLeft) return memo();
          if (BoxUsable(0)) return box(0);
          return FocusButton(LastUsableButton());
        }
        return FocusButton(w.cmdButton.UBound());
      case InputRegion::Note: {
        if (w.refInput(0).ReferVisible() || dateOpen()) return;
        bool dropDown = false;
        if ((KeyCode == kRight && atEnd) || KeyCode == kDown) {
          if (bytIndex == 5) return Field_Click(static_cast<Integer>(FindFieldByOrder(1)), false);
          return Note_Click(5, dropDown);
        }
        if ((KeyCode == kLeft && atStart) || KeyCode == kUp) {
          if (bytIndex == 3) return Field_Click(0, false);
          return Note_Click(3, dropDown);
        }
        return;
      }
      default:
        return;
    }
  } catch (...) {
    Field_Click(1, false);
  }
}

}  // namespace brennick
