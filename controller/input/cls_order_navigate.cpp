// Moving through the bill with the keyboard as through one sheet: Tab and Enter forwards through the
// head labels, the addresses, the head fields in reading order, the grid, the memo, the buttons and the
// boxes; Shift+Tab backwards; the arrows to the neighbouring place. Opening the input at the destination
// is the business of the place's own open (which commits the input being left first).
#include <algorithm>
#include <span>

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
constexpr Integer kTab = ui::key::Tab;
constexpr Integer kLeft = ui::key::Left, kUp = ui::key::Up, kRight = ui::key::Right, kDown = ui::key::Down;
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
        // Past the head's last line the bill goes on in its grid, at the first line's first cell the keys
        // enter (an executed line keeps its item).
        ui::FlexGrid& grid = w.GrdCol;
        if (grid.Rows() <= grid.FixedRows()) InsertARow(true, true);
        grid.Row(grid.FixedRows());
        const Long first = KeysColumnFrom(grid.FixedRows(), 1, 1);
        grid.Col(first > 0 ? first : 1);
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
  if (ColumnShowsLocalPrice(col)) return !MP::HasRight(p.input.priceRight);
  return ColumnNeedsDiscountRight(col) && !MP::HasRight(p.input.discountRight);
}

// ---- The table of moves ----------------------------------------------------------------------------------------

namespace {
// The keys a move answers, as bits so that one row answers several. An arrow sets its own bit, and the
// edge bit too when the caret stands at the text's start (Left) or end (Right): a text input is left only
// from its edge. Any other key handed to MoveCtr moves as the last branch of each place always did.
enum MoveKey : unsigned {
  kTabKey = 1u << 0,  // Tab or Enter
  kShiftTab = 1u << 1,
  kLeftKey = 1u << 2,
  kLeftAtStart = 1u << 3,
  kRightKey = 1u << 4,
  kRightAtEnd = 1u << 5,
  kUpKey = 1u << 6,
  kDownKey = 1u << 7,
  kOtherKey = 1u << 8,
  kArrowKeys = kLeftKey | kLeftAtStart | kRightKey | kRightAtEnd | kUpKey | kDownKey | kOtherKey,
};
}  // namespace

// The keyboard's moves as one table: for the place the input stands on (its region) and the key, the first
// row whose condition holds says where the focus goes. A row without a condition always holds; a row
// without a move keeps the focus where it is, and so does a key no row answers. Conditions are asked in
// the rows' order, so the one that commits the open input (`refused`) commits it exactly when no row
// before it answered, as the commit before a move always stood.
struct KeyMoves {
  // What the moves go by: a bill the keys only look at, a partner chosen, the bill's own address taking
  // part.
  struct NavFlags {
    bool readOnly;
    bool partnerSet;
    bool ownAddress;
  };
  static NavFlags navFlags(BillForm& w, bool editing) {
    return {!editing || w.chkPrint(2).Value() == 1, MP::StrToLng(w.lblHead(0).Tag()) != 0, w.Policy().showOwnAddress};
  }

  struct At {
    clsOrder& o;
    BillForm& w;
    ui::FlexGrid& grid;
    NavFlags flags;
    unsigned key;
    bool inputOpen;
    long row, col;          // the grid's cell when the key came
    bool lastRowEmptyItem;  // the input stands on the last line's item, empty: the memo comes next

    At(clsOrder& order, const NavFlags& f, unsigned k)
        : o(order), w(order.Window()), grid(w.GrdCol), flags(f), key(k), inputOpen(order.ctlCurInput_ != nullptr),
          row(grid.Row()), col(grid.Col()),
          lastRowEmptyItem(order.bytRegion == InputRegion::GridCell && row == grid.Rows() - 1 && col == 1 &&
                           hostsvc::Trim(order.TextOfCtrInput()).empty()) {}
    Integer index() const { return o.bytIndex; }
    bool dateOpen() const { return w.dtmInput().DropDownPanel(); }
    // No cell before this one on its line takes the keys.
    bool firstOfLine() const {
      const Long first = o.KeysColumnFrom(row, 1, 1);
      return col <= (first > 0 ? first : 1);
    }
  };
  using When = bool (*)(At&);
  using Go = void (*)(At&);
  struct Move {
    host::Byte region;
    unsigned keys;
    When when;
    Go go;
  };

  // The table, in the order its rows are asked.
  static std::span<const Move> Moves();
  static void Walk(At& at);

  // The moves more than one row makes.
  // Below the head labels: the partner's address, else the bill's own address, else the bill date.
  static void openBelowPartner(At& a) {
    if (a.flags.partnerSet) return a.o.lblTitle_Click(1, false);
    if (a.flags.ownAddress) return a.o.lblTitle_Click(3, false);
    a.o.Field_Click(3, false);
  }
  static void box(At& a, Integer index) { a.o.CHK_CLICK(index); }
  static void focusBox(At& a, int index) {
    a.o.bytRegion = InputRegion::CheckBox;
    a.o.bytIndex = static_cast<host::Byte>(index);
    a.w.chkPrint(index).SetFocus();
  }
  static void memo(At& a) {
    bool dropDown = false;
    a.o.Memo_Click(1, dropDown);
  }
  static void note(At& a, Integer index) {
    bool dropDown = false;
    a.o.Note_Click(index, dropDown);
  }
  static void firstButton(At& a) {
    Integer first = 0;
    a.o.cmdButton_Click(first);
  }
  static void lastLineItem(At& a) {
    a.grid.Row(a.grid.Rows() - 1);
    a.grid.Col(1);
    a.o.grdCol_EnterCell();
  }
  static void enterCell(At& a, long col) {
    a.grid.Col(col);
    a.o.grdCol_EnterCell();
  }
  static bool refused(At& a) { return !a.o.SaveInput2Form(true); }
  // Back from a box to the head: Shift+Tab from any box but the first two, an arrow from the third.
  static bool backToHead(At& a) { return a.index() == 2 || (a.key & kShiftTab) != 0; }

  // The grid's moves that are more than a cell.
  static void backFromFirstCell(At& a);
  static void backInLine(At& a);
  static void forwardInLine(At& a);
  static void downALine(At& a);
  static bool atGridEnd(At& a);
  static void leaveGridForward(At& a);
};

void KeyMoves::backFromFirstCell(At& a) {
  if (a.w.lblField(10).Visible() && !a.o.HeadField(10).blnReadOnly) return a.o.Field_Click(10, false);
  a.o.bytIndex = 10;
  a.o.PrevVisibleField();
}

// Back from the line's first cell: the last cell up to the executed quantity that the keys enter on the
// line above.
void KeyMoves::backInLine(At& a) {
  if (a.row > 1 && a.firstOfLine()) {
    a.grid.Row(a.row - 1);
    const Long last = a.o.KeysColumnFrom(a.row - 1, G::colDoneQuantity, -1);
    a.grid.Col(last > 0 ? last : 1);
    return a.o.grdCol_EnterCell();
  }
  enterCell(a, a.o.PrevUsableCol());
}

void KeyMoves::forwardInLine(At& a) {
  const Long next = a.o.NextUsableCol();
  // Only a refused commit answers the column it stands on: the refusal was said, the input stays,
  // and entering the same cell again would commit (and refuse) the value a second time.
  if (next == a.grid.Col()) return;
  if (next < 0) {
    if (a.row == a.grid.Rows() - 1) a.o.InsertARow(false, true);
    const Long first = a.o.KeysColumnFrom(a.row + 1, 1, 1);
    a.grid.Col(first > 0 ? first : 1);
    a.grid.Row(a.row + 1);
  } else {
    a.grid.Col(next);
  }
  if (a.o.LacksRightForColumn(a.grid.Col())) return;
  a.o.grdCol_EnterCell();
  a.o.grdCol_Scroll();
}

void KeyMoves::downALine(At& a) {
  if (a.row == a.grid.Rows() - 1) a.o.InsertARow(false, true);
  a.grid.Row(a.row + 1);
  a.o.grdCol_EnterCell();
}

// The arrow leaves the grid of a bill the keys only look at: Right past its last shown column, Down
// from its last line.
bool KeyMoves::atGridEnd(At& a) {
  bool columnAfter = false;
  for (long c = a.grid.Col() + 1; c < a.grid.Cols(); ++c) columnAfter = columnAfter || a.grid.ColWidth(c) > 0;
  return ((a.key & kRightKey) && !columnAfter) || ((a.key & kDownKey) && a.grid.Row() == a.grid.Rows() - 1);
}

void KeyMoves::leaveGridForward(At& a) {
  if (a.w.chkPrint(1).Enabled()) return box(a, 1);
  if (a.w.chkPrint(0).Enabled()) return box(a, 0);
  a.o.FocusButton(a.o.LastUsableButton());
}

std::span<const KeyMoves::Move> KeyMoves::Moves() {
  namespace R = InputRegion;
  constexpr unsigned kForwardArrows = kRightKey | kDownKey | kOtherKey;
  constexpr unsigned kBackArrows = kLeftKey | kUpKey | kOtherKey;
  static constexpr Move kMoves[] = {
      // The grid of a bill the keys only look at.
      {R::GridNoInput, kShiftTab, [](At& a) { return a.flags.readOnly && a.w.chkPrint(1).Enabled(); },
       [](At& a) { focusBox(a, 1); }},
      {R::GridNoInput, kShiftTab, [](At& a) { return a.flags.readOnly && a.w.chkPrint(0).Enabled(); },
       [](At& a) { focusBox(a, 0); }},
      {R::GridNoInput, kShiftTab, [](At& a) { return a.flags.readOnly; },
       [](At& a) { a.o.FocusButton(a.o.LastUsableButton()); }},
      {R::GridNoInput, kTabKey, [](At& a) { return a.flags.readOnly; }, [](At& a) { a.o.FocusButton(0); }},
      {R::GridNoInput, kLeftKey, [](At& a) { return a.flags.readOnly && a.grid.Col() == a.grid.FixedCols(); },
       [](At& a) { a.o.FocusButton(0); }},
      {R::GridNoInput, kUpKey, [](At& a) { return a.flags.readOnly && a.grid.Row() == 1; },
       [](At& a) { a.o.FocusButton(0); }},
      {R::GridNoInput, kRightKey | kDownKey, [](At& a) { return a.flags.readOnly && atGridEnd(a); }, leaveGridForward},

      // The head labels: partner (1), bill type (3), template (5).
      {R::HeadLabel, kTabKey | kShiftTab, [](At& a) { return !a.inputOpen; }, nullptr},
      {R::HeadLabel, kArrowKeys,
       [](At& a) { return a.w.refInput(0).ReferVisible() || a.w.refInput(1).ReferVisible() || a.dateOpen(); }, nullptr},
      {R::HeadLabel, kShiftTab | kLeftAtStart | kUpKey,
       [](At& a) { return a.index() == 5 && a.w.lblHead(3).Visible(); },
       [](At& a) { a.o.OpenHeadLabel(3); }},
      {R::HeadLabel, kShiftTab, [](At& a) { return a.index() >= 3 && a.w.lblHead(1).Visible(); },
       [](At& a) { a.o.OpenHeadLabel(1); }},
      {R::HeadLabel, kShiftTab, nullptr, [](At& a) { box(a, a.o.BoxUsable(1) ? 1 : 0); }},
      {R::HeadLabel, kTabKey, [](At& a) { return a.index() >= 3; }, openBelowPartner},
      {R::HeadLabel, kTabKey, nullptr, [](At& a) { a.o.OpenHeadLabel(5); }},
      {R::HeadLabel, kRightAtEnd, refused, nullptr},
      {R::HeadLabel, kRightAtEnd, [](At& a) { return a.index() == 5 && a.w.chkPrint.Count() >= 3; },
       [](At& a) { box(a, static_cast<Integer>(a.w.chkPrint.UBound())); }},
      {R::HeadLabel, kRightAtEnd, [](At& a) { return a.index() == 5; }, firstButton},
      {R::HeadLabel, kRightAtEnd, [](At& a) { return a.index() <= 1; }, [](At& a) { a.o.OpenHeadLabel(5); }},
      {R::HeadLabel, kDownKey, [](At& a) { return a.index() == 5; }, [](At& a) { a.o.Field_Click(3, false); }},
      {R::HeadLabel, kDownKey, nullptr, openBelowPartner},
      {R::HeadLabel, kLeftAtStart | kUpKey, [](At& a) { return a.index() == 5 && a.w.lblHead(1).Visible(); },
       [](At& a) { a.o.OpenHeadLabel(1); }},
      {R::HeadLabel, kLeftAtStart | kUpKey, [](At& a) { return a.index() == 5; },
       [](At& a) { a.o.Field_Click(a.o.FirstVisibleField(), false); }},
      {R::HeadLabel, kLeftAtStart, [](At& a) { return a.index() == 3 && a.w.lblHead(1).Visible(); },
       [](At& a) { a.o.OpenHeadLabel(1); }},
      {R::HeadLabel, kLeftAtStart | kUpKey, [](At& a) { return a.index() == 3; }, nullptr},
      {R::HeadLabel, kLeftAtStart | kUpKey, nullptr, openBelowPartner},

      // The head fields, in reading order.
      {R::HeadField, kTabKey | kShiftTab, [](At& a) { return !a.inputOpen; }, nullptr},
      {R::HeadField, kArrowKeys,
       [](At& a) { return a.w.refInput(0).ReferVisible() || a.dateOpen() || a.w.ctlFlexibleIn().InputVisible(); },
       nullptr},
      {R::HeadField, kUpKey, [](At& a) { return a.index() == 2 || a.index() == 3; },
       [](At& a) { a.o.OpenHeadLabel(5); }},
      {R::HeadField, kShiftTab | kLeftAtStart | kUpKey, nullptr, [](At& a) { a.o.PrevVisibleField(); }},
      {R::HeadField, kTabKey | kRightAtEnd | kDownKey | kOtherKey, nullptr, [](At& a) { a.o.NextVisibleField(); }},

      // The addresses: the partner's (0), the bill's own (1).
      {R::Title, kArrowKeys, [](At& a) { return a.w.refInput(0).ReferVisible(); }, nullptr},
      {R::Title, kShiftTab | kLeftKey, [](At& a) { return a.index() == 1 && a.flags.partnerSet; },
       [](At& a) { a.o.lblTitle_Click(1, false); }},
      {R::Title, kShiftTab | kLeftKey, nullptr, [](At& a) { a.o.OpenHeadLabel(5); }},
      {R::Title, kUpKey, nullptr, [](At& a) { a.o.OpenHeadLabel(1); }},
      {R::Title, kTabKey | kForwardArrows, [](At& a) { return a.index() == 0 && a.flags.ownAddress; },
       [](At& a) { a.o.lblTitle_Click(3, false); }},
      {R::Title, kTabKey | kForwardArrows, nullptr, [](At& a) { a.o.Field_Click(3, false); }},

      // The grid's cells.
      {R::GridCell, kShiftTab, [](At& a) { return a.row == 1 && a.firstOfLine(); }, backFromFirstCell},
      {R::GridCell, kShiftTab, nullptr, backInLine},
      // Nothing open on the cell (one the line keeps): the walk goes on from it.
      {R::GridCell, kTabKey, [](At& a) { return !a.inputOpen; }, forwardInLine},
      {R::GridCell, kArrowKeys,
       [](At& a) {
         host::HostControl* input = a.o.ctlCurInput_;
         return !input || !input->Visible() || a.w.refInput(0).ReferVisible() || a.w.refInput(2).ReferVisible() ||
                (a.w.refInputCount() > 4 && a.w.refInput(4).ReferVisible()) || a.dateOpen();
       },
       nullptr},
      {R::GridCell, kLeftAtStart, nullptr,
       [](At& a) {
         const Long previous = a.o.PrevUsableCol();
         if (previous != a.col) enterCell(a, previous);
       }},
      {R::GridCell, kUpKey, [](At& a) { return a.row <= a.grid.FixedRows(); },
       [](At& a) { a.o.Field_Click(a.o.LastVisibleField(), false); }},
      {R::GridCell, kUpKey, nullptr,
       [](At& a) {
         a.grid.Row(a.row - 1);
         a.o.grdCol_EnterCell();
       }},
      {R::GridCell, kDownKey | kOtherKey, refused, nullptr},
      {R::GridCell, kTabKey | kRightKey | kDownKey | kOtherKey, [](At& a) { return a.lastRowEmptyItem; }, memo},
      {R::GridCell, kTabKey, nullptr, forwardInLine},
      {R::GridCell, kRightAtEnd, nullptr,
       [](At& a) {
         const Long next = a.o.NextUsableCol();
         if (next > 0 && next != a.col) enterCell(a, next);
       }},
      {R::GridCell, kDownKey | kOtherKey, nullptr, downALine},

      // The buttons. The platform moves the focus between them on the arrows; only the place follows.
      {R::CommandButton, kShiftTab, [](At& a) { return a.o.PrevUsableButton(a.index()) >= 0; },
       [](At& a) { a.o.FocusButton(a.o.PrevUsableButton(a.index())); }},
      {R::CommandButton, kBackArrows, [](At& a) { return a.o.PrevUsableButton(a.index()) >= 0; },
       [](At& a) { a.o.bytIndex = static_cast<host::Byte>(a.o.PrevUsableButton(a.index())); }},
      {R::CommandButton, kShiftTab | kBackArrows, [](At& a) { return a.o.BoxUsable(2); }, [](At& a) { box(a, 2); }},
      {R::CommandButton, kShiftTab | kBackArrows, [](At& a) { return a.flags.readOnly; },
       [](At& a) { a.o.FocusGridWithoutInput(); }},
      {R::CommandButton, kShiftTab, nullptr, [](At& a) { a.o.OpenFirstHeadLabel({5, 3, 1}); }},
      {R::CommandButton, kBackArrows, nullptr, [](At& a) { a.o.OpenHeadLabel(5); }},
      {R::CommandButton, kTabKey, [](At& a) { return a.o.NextUsableButton(a.index()) >= 0; },
       [](At& a) { a.o.FocusButton(a.o.NextUsableButton(a.index())); }},
      {R::CommandButton, kRightKey | kDownKey, [](At& a) { return a.o.NextUsableButton(a.index()) >= 0; },
       [](At& a) { a.o.bytIndex = static_cast<host::Byte>(a.o.NextUsableButton(a.index())); }},
      {R::CommandButton, kTabKey, [](At& a) { return a.w.chkPrint(0).Enabled(); }, [](At& a) { box(a, 0); }},
      {R::CommandButton, kRightKey | kDownKey, [](At& a) { return a.o.BoxUsable(0); }, [](At& a) { box(a, 0); }},
      {R::CommandButton, kTabKey | kRightKey | kDownKey, [](At& a) { return a.flags.readOnly; },
       [](At& a) { a.o.FocusGridWithoutInput(); }},
      {R::CommandButton, kRightKey | kDownKey, nullptr, [](At& a) { a.o.OpenFirstHeadLabel({1, 3, 5}); }},

      // The memo.
      {R::Memo, kShiftTab, nullptr, lastLineItem},
      {R::Memo, kTabKey, nullptr, firstButton},
      {R::Memo, kRightAtEnd | kDownKey, nullptr, [](At& a) { box(a, a.o.BoxUsable(1) ? 1 : 0); }},
      {R::Memo, kLeftAtStart | kUpKey, nullptr,
       [](At& a) {
         if (a.grid.Rows() <= 1) a.o.InsertARow(false, true);
         lastLineItem(a);
       }},

      // The check boxes.
      {R::CheckBox, kTabKey | kRightKey | kDownKey, nullptr, [](At& a) { a.o.LeaveCheckBoxForward(a.flags.readOnly); }},
      {R::CheckBox, kShiftTab, [](At& a) { return a.index() == 0; },
       [](At& a) { a.o.FocusButton(a.o.LastUsableButton()); }},
      {R::CheckBox, kShiftTab, [](At& a) { return a.index() == 1; }, [](At& a) { box(a, 0); }},
      {R::CheckBox, kShiftTab | kBackArrows, [](At& a) { return backToHead(a) && a.flags.readOnly; },
       [](At& a) { a.o.FocusGridWithoutInput(); }},
      {R::CheckBox, kShiftTab | kBackArrows, backToHead, [](At& a) { a.o.OpenHeadLabel(5); }},
      {R::CheckBox, kLeftKey, [](At& a) { return a.index() == 1; }, memo},
      {R::CheckBox, kBackArrows, [](At& a) { return a.index() == 1 && a.o.BoxUsable(0); }, [](At& a) { box(a, 0); }},
      {R::CheckBox, kBackArrows, [](At& a) { return a.index() == 1; },
       [](At& a) { a.o.FocusButton(a.o.LastUsableButton()); }},
      {R::CheckBox, kBackArrows, nullptr, [](At& a) { a.o.FocusButton(a.w.cmdButton.UBound()); }},

      // The notes.
      {R::Note, kTabKey | kShiftTab, [](At& a) { return !a.inputOpen; }, nullptr},
      {R::Note, kArrowKeys, [](At& a) { return a.w.refInput(0).ReferVisible() || a.dateOpen(); }, nullptr},
      {R::Note, kTabKey | kRightAtEnd | kDownKey, [](At& a) { return a.index() == 5; },
       [](At& a) { a.o.Field_Click(static_cast<Integer>(a.o.FindFieldByOrder(1)), false); }},
      {R::Note, kTabKey, nullptr, [](At& a) { note(a, 1); }},
      {R::Note, kRightAtEnd | kDownKey, nullptr, [](At& a) { note(a, 5); }},
      {R::Note, kShiftTab | kLeftAtStart | kUpKey, [](At& a) { return a.index() == 3; },
       [](At& a) { a.o.Field_Click(0, false); }},
      {R::Note, kShiftTab | kLeftAtStart | kUpKey, nullptr, [](At& a) { note(a, 3); }},
  };
  return kMoves;
}

void KeyMoves::Walk(At& a) {
  const host::Byte region = a.o.bytRegion;
  for (const Move& m : Moves()) {
    if (m.region != region || (m.keys & a.key) == 0 || (m.when && !m.when(a))) continue;
    if (m.go) m.go(a);
    return;
  }
}

// ---- Tab, Enter and Shift+Tab; the arrows ---------------------------------------------------------------------

void clsOrder::TabOrder(Integer KeyCode) {
  try {
    BillForm& w = Window();
    SetButtonTabOrder();
    const KeyMoves::NavFlags flags = KeyMoves::navFlags(w, TakesEverything());
    const bool back = blnShiftDown_ && KeyCode == kTab;
    if (!back && KeyCode >= kLeft && KeyCode <= kDown) return MoveCtr(KeyCode);
    // The grid of a bill the keys only look at has no list open to close first.
    const bool viewedGrid = flags.readOnly && bytRegion == InputRegion::GridNoInput;
    if (back ? !viewedGrid && InputListOpen(false) : InputListOpen(true)) return;
    KeyMoves::At at(*this, flags, back ? kShiftTab : kTabKey);
    KeyMoves::Walk(at);
  } catch (...) {
    // A move that fails ends on the first editable place of the head.
    Field_Click(1, false);
  }
}

void clsOrder::MoveCtr(Integer KeyCode) {
  try {
    BillForm& w = Window();
    const Long caret = CaretOfInput();
    const KeyMoves::NavFlags flags = KeyMoves::navFlags(w, TakesEverything());
    const bool atStart = caret < 1, atEnd = caret >= InputTextLength() - 1;
    unsigned key = kOtherKey;
    if (KeyCode == kLeft) key = kLeftKey | (atStart ? kLeftAtStart : 0u);
    if (KeyCode == kRight) key = kRightKey | (atEnd ? kRightAtEnd : 0u);
    if (KeyCode == kUp) key = kUpKey;
    if (KeyCode == kDown) key = kDownKey;
    KeyMoves::At at(*this, flags, key);
    KeyMoves::Walk(at);
  } catch (...) {
    Field_Click(1, false);
  }
}

}  // namespace brennick
