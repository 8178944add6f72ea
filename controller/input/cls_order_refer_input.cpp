// The list inputs at work: the address titles and the notes opened over their labels, an entry chosen
// in a list, and the list's own entries added, changed or deleted through the host's record object.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/record_class.h"
#include "platform/db/db.h"

namespace brennick {

using host::Integer;
using host::Long;
namespace MP = ModulePublic;

// ---- Address titles ------------------------------------------------------------------------------------------

void clsOrder::lblTitle_Click(Integer Index, bool blnDropDown) {
  // Opens the shared list input over an address title. Nothing happens when the window is seen
  // only in part or not being edited. A window that does not take everything only gets focus put
  // back.
  BillForm& w = Window();
  if (w.SeenOnlyInPart() || !mblnEdit()) return;
  if (!TakesEverything()) {
    ReSetFocus();
    return;
  }
  if (!w.lblField.Exists(Index) || !w.lblField(Index).Visible() || w.chkPrint(2).Value() == 1) return;
  const Long partner = MP::StrToLng(w.lblHead(0).Tag());
  int n = 1;
  // Titles 0 and 1 are the partner's addresses (n = 0) and need a partner ID of at least 1; every
  // other index gives n = 1. Each pair of labels keeps the ID tag at 2n and the shown caption at
  // 2n+1, so Index 3 gives n = 1, caption label 3 and ID label 2.
  if (Index < 2) {
    // The partner's addresses need the partner.
    if (partner < 1) return;
    n = 0;
  }
  ui::Label& value = w.lblTitle(2 * n + 1);
  // An input already open is committed first. If the commit is refused, the click is dropped;
  // otherwise that input is moved off to x = -5000.
  if (ctlCurInput_) {
    if (!SaveInput2Form(true)) return;
    ctlCurInput_->Move(-5000, static_cast<Long>(value.Top()), static_cast<Long>(value.Width()),
                       static_cast<Long>(value.Height()));
  }
  // The place and its old text and ID are recorded before the input is filled. blnChangeEvent
  // stays false until the end, so text set during setup is not taken as typing.
  bytRegion = InputRegion::Title;
  bytIndex = static_cast<host::Byte>(n);
  blnChangeEvent = false;
  strInputOldText_ = hostsvc::Trim(value.Caption());
  lngInputOldID_ = MP::StrToLng(w.lblTitle(2 * n).Tag());

  host::ListText& input = w.refInput(0);
  // Partner addresses use list 24 keyed by the partner; the other title uses list 26 with key 0.
  const Long list = n == 0 ? 24 : 26;
  const Long key = n == 0 ? partner : 0;
  quietly([&] { input.SeekCol("1,2,3"); });
  LoadListRows(input, *clsRecord, list, key);
  addEditEntries(input);
  input.ListTag(MP::GetListRefTag(list));
  ctlCurInput_ = &input;
  if (input.TabIndex() != 0) input.TabIndex(0);
  SeekHeld(input, lngInputOldID_, strInputOldText_);
  NoteInputOpened();
  // A raised input is made flat and borderless so it sits inside the label.
  if (input.Appearance() == 1) {
    input.Appearance(0);
    input.BorderStyle(0);
  }
  // The input is placed one pixel inside the label on every side, using twips per pixel. With 15
  // twips per pixel, left grows by 15 and width shrinks by 30.
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  input.Move(static_cast<Long>(value.Left() + px), static_cast<Long>(value.Top() + py),
             static_cast<Long>(value.Width() - 2 * px), static_cast<Long>(value.Height() - 2 * py));
  input.Visible(true);
  // When asked, the list drops down at once.
  if (blnDropDown) input.PopRefer(true);
  quietly([&] { input.ParenthWnd(static_cast<Long>(w.hWnd())); });
  quietly([&] { input.SetFocus(); });
  blnChangeEvent = true;
}

// ---- Notes -----------------------------------------------------------------------------------------------------

void clsOrder::Note_Click(Integer Index, bool& blnDropDown) {
  BillForm& w = Window();
  // These are the same guards as for titles, joined into one return.
  if (w.SeenOnlyInPart() || !mblnEdit() || !TakesEverything() || w.chkPrint(2).Value() == 1) return;
  // The open input is committed and parked before the index check, so a click on note 0 or 1 only
  // closes it.
  if (ctlCurInput_) {
    if (!SaveInput2Form(true)) return;
    ParkCurrentInput(-5000, -5000, 500);
  }
  if (Index < 2) return;
  // Notes 2 and 4 open over notes 3 and 5. Only 3 and 5 load a list (24 or 25); other notes take
  // the input with the rows it already has.
  if (Index == 2) Index = 3;
  if (Index == 4) Index = 5;
  if (!w.lblNote.Exists(Index)) return;
  ui::Label& note = w.lblNote(Index);
  host::ListText& input = w.refInput(0);
  if (Index == 3 || Index == 5) {
    const Long list = Index == 3 ? 24 : 25;
    quietly([&] { input.SeekCol("1,2,3"); });
    LoadListRows(input, *clsRecord, list, 0);
    // Unlike the titles, the raw list number is used as the tag here.
    input.ListTag(list);
    addEditEntries(input);
  }
  ctlCurInput_ = &input;
  if (input.TabIndex() != 0) input.TabIndex(0);
  input.Move(static_cast<Long>(note.Left()), static_cast<Long>(note.Top()), static_cast<Long>(note.Width()),
             static_cast<Long>(note.Height()));
  strInputOldText_ = hostsvc::Trim(note.Caption());
  lngInputOldID_ = MP::StrToLng(note.Tag());
  // The caption is shown untrimmed, while the trimmed copy kept above is what later comparisons
  // use.
  input.Text(note.Caption());
  input.ZOrder(0);
  input.Visible(true);
  // Focus is given only to a visible, enabled input.
  if (input.Visible() && input.Enabled()) quietly([&] { input.SetFocus(); });
  SeekHeld(input, lngInputOldID_, strInputOldText_);
  if (blnDropDown) input.PopRefer(true);
  quietly([&] { input.ParenthWnd(static_cast<Long>(w.hWnd())); });
  // Region and index are set last, after the input is shown and focused.
  bytRegion = InputRegion::Note;
  bytIndex = static_cast<host::Byte>(Index);
}

// ---- An entry chosen ---------------------------------------------------------------------------------------

void clsOrder::refInput_Choose(Integer Index) {
  BillForm& w = Window();
  host::ListText& input = w.refInput(Index);
  // The host's list input also chooses what was typed when the person leaves it: that is the value
  // being left, which the way out checks and commits once (a refusal there stops what the person did).
  const bool leaving = w.ActiveControl() != input.Control();
  if (leaving) return;
  // In a grid unit or auxiliary unit cell the choice is committed at once. The grid column is
  // saved and put back around the commit.
  if (bytRegion == InputRegion::GridCell && (lngOldCol == BillGrid::colUnit || lngOldCol == BillGrid::colAuxUnit)) {
    const long col = w.GrdCol.Col();
    SaveInput2Form(true);
    w.GrdCol.Col(col);
  }
  // Choosing a currency in head field 9 sets whether field 8, the rate, is read-only, depending on
  // the chosen ID.
  if (bytRegion == InputRegion::HeadField && bytIndex == 9)
    HeadField(8).blnReadOnly = RateHeldAtOne(input.Id());
  // A partner or template chosen from the list takes effect at once; the added entries do not count.
  if (bytRegion == InputRegion::HeadLabel && input.ReferRow() >= kAddedEntries && bytIndex >= 1 &&
      input.Id() != MP::StrToLng(w.lblHead(bytIndex - 1).Tag()))
    SaveInput2Form(true);
}

// ---- The list's own entries ----------------------------------------------------------------------------------

void clsOrder::refNewEditDel(Integer intKind) {
  // intKind 0 adds, 1 edits and 2 deletes an entry of the current list. A pending key is cleared
  // first in every case.
  blnKeyPending_ = false;
  BillForm& w = Window();
  const Long partner = MP::StrToLng(w.lblHead(0).Tag());
  const Long billType = MP::StrToLng(w.lblHead(2).Tag());
  auto* input = dynamic_cast<host::ListText*>(ctlCurInput_);
  // Nothing is changed unless change events are on and the current input is a list input.
  if (blnChangeEvent && input) {
    // A partner head label (index 0 or 1) goes through clsRecord2_. The partner's address title
    // goes through clsRecord together with the partner. Every other list goes through clsRecord
    // with no partner scope.
    const bool partnerLabel = bytRegion == InputRegion::HeadLabel && bytIndex < 2;
    const bool partnerAddress = bytRegion == InputRegion::Title && bytIndex == 0;
    ui::Control* control = input->Control();
    // When the input holds no ID, column 5 of its current list row is used instead; row 4 holding
    // "321" gives 321.
    const Long rowID = input->Id() != 0 ? input->Id() : MP::StrToLng(input->TextMatrix(input->ReferRow(), 5));
    bool done = false;
    db::Value value;
    switch (intKind) {
      case 0:
        if (partnerLabel) {
          clsRecord2_->AddRecord(control, " ", partner, billType, 0, 0, 0, 0, 0, 0, done);
        } else if (partnerAddress) {
          clsRecord->AddRecord(control, "", partner, billType, 0, 0, 0, 0, 0, 0, done);
        } else {
          clsRecord->AddRecord(control, " ", partner, billType, 0, 12, 0, 0, 0, 0, done);
          // A new item: the host's pending messages are served, the item list prepared again among them.
          if (done && bytRegion == InputRegion::GridCell && lngOldCol == BillGrid::colItem) w.ResponseMessage();
        }
        break;
      case 1:
        if (partnerLabel) {
          clsRecord2_->EditRecord(control, input->Id(), "", 0, done, 0, 0, 0, value);
          // After a partner edit, the result becomes whether committing the input succeeded.
          done = SaveInput2Form(true);
        } else if (partnerAddress) {
          clsRecord->EditRecord(control, input->Id(), input->Text(), partner, done, 0, 0, 0, value);
        } else {
          clsRecord->EditRecord(control, rowID, "", 0, done, 0, 0, 0, value);
          // Editing in head label 5 applies the template again for the chosen ID.
          if (bytRegion == InputRegion::HeadLabel && bytIndex == 5) TemplateChange(input->Id());
        }
        break;
      case 2:
        if (partnerLabel) {
          clsRecord2_->DeleteRecord(control, input->Id(), 0, 0, 0, 0, done);
        } else if (partnerAddress) {
          clsRecord->DeleteRecord(control, input->Id(), partner, 0, 0, 0, done);
        } else {
          // In the grid's position column, the ID to delete comes from column 5 of the list row.
          const Long id = bytRegion == InputRegion::GridCell && w.GrdCol.Col() == BillGrid::colPosition
                              ? MP::StrToLng(input->TextMatrix(input->ReferRow(), 5))
                              : input->Id();
          clsRecord->DeleteRecord(control, id, 0, 0, 0, 0, done);
        }
        break;
      default:
        break;
    }
  }
  // This runs whether or not anything was done: for bill type 12 with index 1, the partner's
  // credit message is refreshed.
  if (billType == 12 && bytIndex == 1) w.InitCreditMessage(partner);
}

// Adds, edits or deletes an entry for a flexible-field segment input through clsRecord. A null
// input is ignored.
void clsOrder::FlexEvent(Integer intKind, Long, host::ListText* segmentInput) {
  if (!segmentInput) return;
  bool done = false;
  db::Value value;
  ui::Control* control = segmentInput->Control();
  switch (intKind) {
    case 0: {
      const std::string text = segmentInput->Text();
      // Typed text is passed only when there is some and no entry is chosen (ID 0 or below). Text
      // "X" with ID 0 passes "X"; with ID 5 it passes "".
      clsRecord->AddRecord(control, !text.empty() && segmentInput->Id() <= 0 ? text : std::string(), 0, 1, 0, 0, 0,
                           0, 0, 0, done);
      break;
    }
    case 1:
      clsRecord->EditRecord(control, segmentInput->Id(), segmentInput->Text(), 0, done, 0, 0, 0, value);
      break;
    case 2:
      clsRecord->DeleteRecord(control, segmentInput->Id(), 0, 0, 0, 0, done);
      break;
    default:
      break;
  }
}

}  // namespace brennick
