// Opening the one floating input over a head label, a head field or the memo, and what the input's text
// is. The sheet has no editors of its own: the controller moves the input over the place being edited,
// fills it from what the place shows and holds, and gives it the focus.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/quantity_editor.h"
#include "host/record_class.h"
#include "platform/text/date.h"

namespace brennick {

using host::Integer;
using host::Long;
namespace MP = ModulePublic;

namespace {

// A caption that is a date shows as "yyyy-mm-dd"; any other text stays as it is.
std::string dateText(const std::string& caption) {
  // Blanks around the caption are dropped before the parse, so a padded caption still reads as a
  // date; a caption that does not parse comes back trimmed, not exactly as captioned.
  const std::string trimmed = hostsvc::Trim(caption);
  if (const auto d = txt::TryParseDate(trimmed)) return txt::Format(*d);
  return trimmed;
}

// An index the control array lacks counts as unticked rather than being reached through
// chkPrint(index), and only a value of exactly 1 counts as ticked; box 2 ticked stops every open
// below.
bool boxTicked(BillForm& w, int index) { return w.chkPrint.Exists(index) && w.chkPrint(index).Value() == 1; }

}  // namespace

// No input at all counts as parked. An input left of the sheet is parked unless a grid scroll
// holds it there: an input at Left -32000 with the held mark set keeps its cell and text, so it is
// not parked.
bool clsOrder::InputIsParked() const {
  return !ctlCurInput_ || (ctlCurInput_->Left() < 0 && !InputHeldOffSheet());
}

// The held mark is set only by MarkInputHeld and cleared by every ParkCurrentInput, so parking an
// input turns a held one into a parked one even when it does not move.
bool clsOrder::InputHeldOffSheet() const {
  return blnGridScrolled_ && ctlCurInput_ && bytRegion == InputRegion::GridCell && ctlCurInput_->Left() < 0;
}

void clsOrder::MarkInputHeld() { blnGridScrolled_ = true; }

void clsOrder::MarkInputParked() { blnGridScrolled_ = false; }

bool clsOrder::IsListInput(const host::HostControl* input) const {
  return dynamic_cast<const host::ListText*>(input) != nullptr;
}

void clsOrder::ParkCurrentInput(Long left, Long top, Long width) {
  // The mark is cleared first, so even a call with no input open leaves nothing held.
  MarkInputParked();
  if (ctlCurInput_) ctlCurInput_->Move(left, top, width, ctlCurInput_->Height());
}

void clsOrder::SeekHeld(host::ListText& input, Long id, const std::string& shown) {
  // The list is sought only when it stands on another id, so an unchanged id costs no seek.
  if (input.Id() != id) input.SeekId(id);
  // The input may still show the entry of the place it stood on before (another bill, another field).
  if (id <= 0 && input.Id() > 0) input.Text(shown);
}

void clsOrder::LoadListRows(host::ListText& input, host::RecordClass& record, Long listType, Long key1, Long key6) {
  // The record object may move the key it is handed; each call starts from 0.
  Long key = 0;
  // The query text and the result set are built from the same arguments, so the list's SQL matches
  // the rows it is given.
  input.sql(record.GetListSQL(listType, key1, key, 0, 0, 0, key6, ""));
  key = 0;
  input.Recordset(record.GetListResultset(listType, key1, key, 0, 0, 0, key6, ""));
}

void clsOrder::FocusInput(host::HostControl& input) {
  // Brought to the front so that it covers the label it is moved over.
  input.ZOrder(0);
  if (!input.Visible()) input.Visible(true);
  // The focus is asked for only when the window and the input can take it.
  if (Window().Enabled() && input.Visible() && input.Enabled()) quietly([&] { input.SetFocus(); });
}

// ---- Head labels: the partner and the template ----------------------------------------------------------

void clsOrder::Head_Click(Integer Index, bool& blnDropDown) {
  BillForm& w = Window();
  // A partial view or a bill not in edit opens nothing and keeps the focus where it is.
  if (w.SeenOnlyInPart() || !mblnEdit()) return;
  if (boxTicked(w, 2)) return;
  if (!TakesEverything()) {
    ReSetFocus();
    return;
  }
  if (ctlCurInput_) {
    // A failed commit ends the click and leaves the open input where it stands; a good one sends
    // it off the sheet at the label's top.
    if (!SaveInput2Form(true)) return;
    ParkCurrentInput(-5000, static_cast<Long>(w.lblHead(Index).Top()), static_cast<Long>(w.lblHead(Index).Width()));
  }
  // The bill type is chosen in its own box, never through the floating input.
  if (Index == 2 || Index == 3) return;

  bytRegion = InputRegion::HeadLabel;
  // A click on a caption opens its value.
  if (Index == 0) Index = 1;
  // Captions 0 and 4 open the values beside them, so the partner opens on label 1 and the template
  // on label 5; each value's id is read from the tag of the label before it (label 4 for the
  // template).
  if (Index == 4) Index = 5;
  const bool partner = Index == 1;
  // Change events stay off while the input is moved and filled and come back on once it is set up.
  blnChangeEvent = false;
  host::ListText& input = w.refInput(partner ? 1 : 0);
  if (!partner) {
    // The template list (list type 21) is keyed by the number held in the tag of head label 2.
    LoadListRows(input, *clsRecord, 21, MP::StrToLng(w.lblHead(2).Tag()));
    input.ListTag(MP::GetListRefTag(21));
    addEditEntries(input);
  }
  ctlCurInput_ = &input;
  // Tab index 0 puts the input first in the tab order.
  if (input.TabIndex() != 0) input.TabIndex(0);
  if (!partner) {
    input.Appearance(1);
    input.BorderStyle(1);
  }
  const ui::Label& value = w.lblHead(Index);
  input.Move(static_cast<Long>(value.Left()), static_cast<Long>(value.Top()), static_cast<Long>(value.Width()),
             static_cast<Long>(value.Height()));
  // The text and id the input opens with are kept so that what is typed can be told apart from
  // what was there.
  strInputOldText_ = hostsvc::Trim(value.Caption());
  lngInputOldID_ = MP::StrToLng(w.lblHead(Index - 1).Tag());
  SeekHeld(input, lngInputOldID_, strInputOldText_);
  FocusInput(input);
  bytRegion = InputRegion::HeadLabel;
  bytIndex = static_cast<host::Byte>(Index);
  blnChangeEvent = true;
  SeekHeld(input, lngInputOldID_, strInputOldText_);
  NoteInputOpened();
  if (blnDropDown) input.PopRefer(true);
  // A bill without a template shows the list on its first template.
  if (!partner && hostsvc::Trim(input.Text()).empty()) quietly([&] { input.ReferRow(kAddedEntries); });
  quietly([&] { input.ParenthWnd(static_cast<Long>(w.hWnd())); });
}

// ---- Head fields ------------------------------------------------------------------------------------------

void clsOrder::Field_Click(Integer Index, bool blnDropDown) {
  try {
    BillForm& w = Window();
    // Unlike a head label, a field first hands the focus back when the bill is not in edit or
    // takes no typing, and only then looks at the partial view and the box.
    if (!mblnEdit() || !TakesEverything()) {
      ReSetFocus();
      return;
    }
    if (w.SeenOnlyInPart() || boxTicked(w, 2)) return;
    // The index must be inside both the descriptors and the label array.
    if (Index < 0 || Index >= HeadFieldCount() || !w.lblField.Exists(Index)) return;
    const HeadFieldDescriptor& field = HeadField(Index);
    if (field.blnReadOnly || !field.blnVisible) return;
    ui::Label& label = w.lblField(Index);
    if (ctlCurInput_) {
      if (!SaveInput2Form(true)) return;
      // The commit can leave no input open, so it is checked again before it is moved off the
      // sheet.
      if (ctlCurInput_)
        ctlCurInput_->Move(-15000, static_cast<Long>(label.Top()), static_cast<Long>(label.Width()),
                           static_cast<Long>(label.Height()));
    }
    if (HeadField(Index).blnReadOnly) return;

    bytIndex = static_cast<host::Byte>(Index);
    bytRegion = InputRegion::HeadField;
    blnChangeEvent = false;
    strInputOldText_ = hostsvc::Trim(label.Caption());
    lngInputOldID_ = HeadField(Index).lngID;

    host::HostControl* input = nullptr;
    host::ListText* list = nullptr;
    switch (HeadField(Index).lngKind) {
      case FieldKind::Number: {
        host::CalEdit& amount = w.curInput();
        quietly([&] { amount.Text(MP::GetLabelValue(&label)); });
        Long amountDigits = 0, rateDigits = 0;
        // The amount and rate decimals come from field 9's id; if the lookup fails, intCurDecS and
        // intRateDecS keep their earlier values. The editor is given the rate decimals.
        quietly([&] {
          MP::GetCurrencyDecimals(getFieldID(9), amountDigits, rateDigits);
          intCurDecS = static_cast<Integer>(amountDigits);
          intRateDecS = static_cast<Integer>(rateDigits);
        });
        quietly([&] { amount.Digits(intRateDecS); });
        input = &amount;
        break;
      }
      case FieldKind::Date: {
        host::Calendar& date = w.dtmInput();
        quietly([&] { date.Text(dateText(label.Caption())); });
        input = &date;
        break;
      }
      case FieldKind::List: {
        host::ListText& ref = w.refInput(0);
        const HeadFieldDescriptor d = HeadField(Index);
        quietly([&] { ref.Move(ref.Left(), ref.Top(), static_cast<Long>(label.Width()), ref.Height()); });
        quietly([&] { ref.SeekCol("1,2,3"); });
        // Field 4 shows five columns and is keyed by field 5's id and the employee selector; field
        // 9 passes -1 and records whether its id is an indirect rate; every other list passes 0.
        if (Index == 4) {
          quietly([&] { ref.SeekCol("1,2,3,4,5"); });
          LoadListRows(ref, *clsRecord, d.lngListType, getFieldID(5), w.Policy().input.employeeSelector);
        } else {
          if (Index == 9) blnIndirectRate_ = MP::IsIndirectRate(getFieldID(9));
          LoadListRows(ref, *clsRecord, d.lngListType, Index == 9 ? -1 : 0);
        }
        ref.ListTag(MP::GetListRefTag(d.lngListType));
        if (d.blnAllowAdd) addEditEntries(ref);
        if (Index == 4) {
          // The first column gets zero width, so it does not show.
          static constexpr Long kWidths[] = {0, 800, 1000, 500, 2000};
          for (Integer c = 1; c <= 5; ++c) quietly([&] { ref.ColWidth(c, kWidths[c - 1]); });
        }
        SeekHeld(ref, d.lngID, strInputOldText_);
        // refInput(0) is shared with the template label, which gives it Appearance 1 and a border;
        // a head field puts back the flat look.
        if (ref.Appearance() == 1) {
          ref.Appearance(0);
          ref.BorderStyle(0);
        }
        input = list = &ref;
        break;
      }
      case FieldKind::BillNumber: {
        host::TEdit& spin = w.SpinInput();
        spin.MaxLength(10);
        spin.Text(label.Caption());
        input = &spin;
        break;
      }
      case FieldKind::SmartAccounting: {
        host::FlexibleIn& flexible = w.ctlFlexibleIn();
        quietly([&] {
          clsRecord->GetFlexibleText(hostsvc::Organization()->OrganizationID(), hostsvc::Operator()->OperatorID(),
                                     flexible.Control());
        });
        flexible.strID(label.Tag());
        input = &flexible;
        break;
      }
      default: {
        host::TEdit& text = w.txtInput();
        // Only fields 13, 14 and 15 set a length; any other index keeps whatever the shared text
        // input last had, such as 80 from the memo.
        if (Index == 13 || Index == 15) text.MaxLength(30);
        if (Index == 14) text.MaxLength(10);
        text.Text(label.Caption());
        input = &text;
        break;
      }
    }
    ctlCurInput_ = input;
    NoteInputOpened();
    if (input->TabIndex() != 0) input->TabIndex(0);
    // The input sits one pixel inside the label on each side: a label 1500 wide at 15 per pixel
    // gives an input 1470 wide.
    const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
    input->Move(static_cast<Long>(label.Left() + px), static_cast<Long>(label.Top() + py),
                static_cast<Long>(label.Width() - 2 * px), static_cast<Long>(label.Height() - 2 * py));
    if (!input->Visible()) input->Visible(true);
    quietly([&] { input->SetFocus(); });
    if (blnDropDown) {
      if (list) quietly([&] { list->PopRefer(true); });
      // Only the date input drops its panel; the other editors just take the focus.
      if (input == &w.dtmInput()) quietly([&] { w.dtmInput().DropDownPanel(true); });
    }
    if (list) quietly([&] { list->ParenthWnd(static_cast<Long>(w.hWnd())); });
    blnChangeEvent = true;
  } catch (...) {
    // A guard that cannot be answered ends the open; the change events work again.
    blnChangeEvent = true;
  }
}

void clsOrder::Field_MouseUp(Integer Index, int Button, double X, double Y) {
  BillForm& w = Window();
  if (Button == ui::RightButton) {
    UpdateMainEditMenu();
    // A right press updates the menu and commits what is open; only a good commit sends the input
    // off the sheet.
    if (ctlCurInput_ && SaveInput2Form(true)) ParkCurrentInput(-5000, -1000, 500);
    return;
  }
  // Other buttons and absent labels do nothing.
  if (Button != ui::LeftButton || !w.lblField.Exists(Index)) return;
  // A field the bill keeps read-only opens no input, yet a click on it is a click away from the place the
  // input stands on: what was typed there is checked and committed, and the input leaves the sheet, so
  // that what is typed next never lands in the place left (the partner, above all, which the input of a
  // bill just shown stands on).
  if (Index < HeadFieldCount() && (HeadField(Index).blnReadOnly || !HeadField(Index).blnVisible) && mblnEdit() &&
      TakesEverything() && !w.SeenOnlyInPart() && !boxTicked(w, 2) && !InputIsParked()) {
    if (SaveInput2Form(true)) ParkCurrentInput(-5000, -1000, 500);
    return;
  }
  const ui::Label& field = w.lblField(Index);
  // The drop button is the strip DropButtonWidth() wide at the label's right edge: for a label
  // 2000 wide and a button 240 wide, X from 1760 to 2000 with Y inside the label opens the list
  // dropped.
  const bool onDropButton =
      X >= field.Width() - DropButtonWidth() && X <= field.Width() && Y >= 0 && Y <= field.Height();
  Field_Click(Index, onDropButton);
}

// ---- The memo -------------------------------------------------------------------------------------------------

void clsOrder::Memo_Click(Integer Index, bool&) {
  BillForm& w = Window();
  // Only memo 1 opens an input.
  if (w.SeenOnlyInPart() || !mblnEdit() || boxTicked(w, 2) || Index != 1) return;
  if (!TakesEverything()) {
    ReSetFocus();
    return;
  }
  if (ctlCurInput_) {
    if (!SaveInput2Form(true)) return;
    ParkCurrentInput(-5000, -1000, 500);
  }
  blnChangeEvent = false;
  bytRegion = InputRegion::Memo;
  bytIndex = 1;
  host::TEdit& text = w.txtInput();
  // The text input is shared with the head fields, so the memo sets its own length of 80 each
  // time.
  if (text.MaxLength() != 80) text.MaxLength(80);
  if (text.TabIndex() != 0) text.TabIndex(0);
  text.Container(&w);
  const ui::FormsLabel& memo = w.lblMemo(1);
  // Two pixels taller than the memo label.
  text.Move(static_cast<Long>(memo.Left()), static_cast<Long>(memo.Top()), static_cast<Long>(memo.Width()),
            static_cast<Long>(memo.Height() + 2 * lngTwipsPerPixelY_));
  ctlCurInput_ = &text;
  lngInputOldID_ = MP::StrToLng(memo.Tag());
  strInputOldText_ = hostsvc::Trim(memo.Caption());
  text.Text(memo.Caption());
  FocusInput(text);
  blnChangeEvent = true;
}

// ---- What the input shows ---------------------------------------------------------------------------------

std::string clsOrder::TextOfCtrInput() const {
  if (!ctlCurInput_) return {};
  BillForm& w = Window();
  // The quantity input is found by name, in any case, and its text comes from the quantity editor
  // rather than the control.
  if (hostsvc::Upper(ctlCurInput_->Name()) == "QUANINPUT") {
    const std::string text = quantityEditor_ ? quantityEditor_->Text() : std::string();
    const double value = MP::StrToDbl(text);
    // Anything within plus or minus 1e12 passes as typed; 2e12 reads as "999999999999" and -5e12
    // as "-999999999999".
    if (value < 1e12 && value > -1e12) return text;
    // The editor holds twelve integer digits; a larger figure reads as the largest it can show.
    return std::string(value <= 0 ? "-" : "") + "999999999999";
  }
  // In a unit column, a list with a chosen entry gives column 2 of its current row; with id 0 the
  // typed text is returned.
  if (bytRegion == InputRegion::GridCell && (lngOldCol == BillGrid::colUnit || lngOldCol == BillGrid::colAuxUnit)) {
    if (auto* list = dynamic_cast<host::ListText*>(ctlCurInput_); list && list->Id() != 0)
      return list->TextMatrix(list->ReferRow(), 2);
  }
  const std::string text = ctlCurInput_->Text();
  // An amount of 1e12 or more is capped with as many decimal nines as the editor shows: with 2
  // digits it reads "999999999999.99". Negative amounts are not capped here.
  if (ctlCurInput_ == static_cast<host::HostControl*>(&w.curInput()) && MP::StrToDbl(text) >= 1e12) {
    const Integer digits = w.curInput().Digits();
    std::string capped = "999999999999";
    if (digits >= 1) capped += "." + std::string(static_cast<std::size_t>(digits), '9');
    return capped;
  }
  return text;
}

void clsOrder::TextOfCtrInput(const std::string& text) {
  // Writing mirrors reading only for the quantity editor; no cap is applied on the way in.
  if (!ctlCurInput_) return;
  if (hostsvc::Upper(ctlCurInput_->Name()) == "QUANINPUT") {
    if (quantityEditor_) quantityEditor_->Text(text);
    return;
  }
  ctlCurInput_->Text(text);
}

void clsOrder::Reload() {
  if (!ctlCurInput_) return;
  BillForm& w = Window();
  host::HostControl& input = *ctlCurInput_;
  switch (bytRegion) {
    case InputRegion::HeadLabel: {
      // A head label commits without looking at the result and then parks; the last head label and
      // a hidden input get no seek. Template label 5 uses list 0, the partner list 1, each sought
      // to the id in the tag before it.
      SaveInput2Form(true);
      ParkCurrentInput(-5000, -1000, 500);
      if (!input.Visible() || bytIndex >= w.lblHead.Count() - 1) return;
      host::ListText& list = w.refInput(bytIndex == 5 ? 0 : 1);
      const Long held = MP::StrToLng(w.lblHead(bytIndex - 1).Tag());
      if (list.Id() != held) list.SeekId(held);
      return;
    }
    case InputRegion::HeadField: {
      // Unlike a head label, a field and the memo do nothing at all while the input is hidden.
      if (!input.Visible()) return;
      SaveInput2Form(true);
      ParkCurrentInput(-5000, -1000, 500);
      if (bytIndex >= w.lblField.Count() - 1) return;
      const HeadFieldDescriptor& d = HeadField(bytIndex);
      if (d.lngKind == FieldKind::Date) {
        input.Text(dateText(w.lblField(bytIndex).Caption()));
      } else if (d.lngKind == FieldKind::List) {
        if (w.refInput(0).Id() != d.lngID) w.refInput(0).SeekId(d.lngID);
      } else {
        input.Text(w.lblField(bytIndex).Caption());
      }
      return;
    }
    case InputRegion::Memo:
      if (!input.Visible()) return;
      SaveInput2Form(true);
      ParkCurrentInput(-5000, -1000, 500);
      if (bytIndex >= w.lblMemo.Count() - 1) return;
      input.Text(w.lblMemo(bytIndex).Caption());
      return;
    case InputRegion::GridCell:
      // A grid cell is not committed: a list is sought back to the id it opened with (list 2 on
      // the item column, list 0 otherwise), and any other input gets its opening text back.
      if (IsListInput(&input)) {
        host::ListText& list = w.refInput(lngOldCol == BillGrid::colItem ? 2 : 0);
        if (list.Id() != lngInputOldID_) list.SeekId(lngInputOldID_);
      } else {
        input.Text(strInputOldText_);
      }
      return;
    default:
      return;
  }
}

}  // namespace brennick
