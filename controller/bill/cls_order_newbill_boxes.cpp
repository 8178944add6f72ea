// The bill's check boxes, the viewer's newest bill, the no-right picture and the company line.
#include <string>

#include "controller/bill_form.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "platform/db/db.h"

namespace brennick {

using host::Long;

bool clsOrder::CHK_CLICK(host::Integer Index) {
  BillForm& w = Window();
  ui::CheckBox& box = w.chkPrint(Index);
  const int clicked = box.Value() == 1 ? 1 : 0;
  // A click the bill does not take shows the box's old value again.
  const auto putBack = [&] {
    RestoreOnExit quiet(blnChangeEvent, false);
    box.Value(clicked == 1 ? 0 : 1);
  };
  if (ctlCurInput_) {
    if (!SaveInput2Form(true)) {
      putBack();
      w.GrdCol.Refresh();
      return false;
    }
    if (ctlCurInput_) ctlCurInput_->Move(-5000, -1000, 500, ctlCurInput_->Height());
    // The commit wrote the totals, which set the close box from the lines: the box keeps what was clicked.
    if (box.Value() != clicked) {
      RestoreOnExit quiet(blnChangeEvent, false);
      box.Value(clicked);
    }
  }
  // A box the window keeps disabled or hidden takes no click, whoever changed its value (the host's
  // commands among them): the value goes back and the window does nothing with it.
  if (!(box.Enabled() && box.Visible())) {
    putBack();
    return false;
  }
  // The to-print box wants the bill to take its mark, the close box its marks, the void box everything
  // (asked of the bill as it stood before the tick); a void the window ticked itself may be taken back.
  const bool unvoiding = Index == 1 && clicked == 0;
  const BillTakes wanted = Index == 0 ? BillTakes::PrintMark : Index == 2 ? BillTakes::Marks : BillTakes::Everything;
  if (!unvoiding && WhatBillTakes(Index == 1 ? BillTakesAside::VoidTick : BillTakesAside::None) < wanted) {
    putBack();
    return false;
  }

  // A closed period takes no saved edits: the to-print and closed marks are written at once (the void
  // box is refused there), and the bill is not marked changed.
  BillForm::StoredMarks marks;
  if (Index == 0) marks.print = clicked;
  if (Index == 2) marks.everyLine = clicked;
  switch (w.StoreMarksInClosedPeriod(marks, BillForm::PeriodAnswer::Returned)) {
    case BillForm::AtOnce::No:
      break;
    case BillForm::AtOnce::Written:
      if (Index == 1) {
        putBack();
        // The period closed since the bill was shown with the box open to a void: the clerk learns why
        // the tick did not hold.
        ShowMsgOther(w.hWnd(), PeriodRefusal(-1), kWarn, "作废单据");
      }
      return false;
    case BillForm::AtOnce::Failed:
      // The box shows what is stored.
      putBack();
      return false;
  }
  bytRegion = InputRegion::CheckBox;
  bytIndex = static_cast<host::Byte>(Index);
  if (std::to_string(hostsvc::Operator()->OperatorID()) == hostsvc::Trim(w.lblMemo(3).Tag())) blnIsChanged = true;
  try {
    box.SetFocus();
  } catch (...) {
    // A window that works unseen has no focus to give.
  }
  return true;
}

bool clsOrder::ShowBillForViwer() {
  try {
    BillForm& w = Window();
    const std::string table = w.Policy().headTable;
    const std::string key = w.Policy().headKey;
    auto calendar = hostsvc::Calendar();
    auto organization = hostsvc::Organization();
    db::Params params{calendar->CurrentYear(), static_cast<int>(calendar->CurrentPeriod()),
                      organization->OrganizationID()};
    std::string sql;
    if (organization->IsDetail()) {
      sql = "SELECT MAX(" + key + ") FROM " + table + " WHERE intYear = ?1 AND bytPeriod = ?2 AND lngOrganizationID = ?3";
    } else {
      sql = "SELECT MAX(" + table + "." + key + ") FROM " + table + " JOIN Organization ON Organization.lngOrganizationID = " +
            table + ".lngOrganizationID WHERE " + table + ".intYear = ?1 AND " + table + ".bytPeriod = ?2 AND (" +
            table + ".lngOrganizationID = ?3 OR Organization.strOrganizationCode LIKE ?4 ESCAPE '\\')";
      std::string code;
      for (char c : organization->OrganizationCode()) {
        if (c == '%' || c == '_' || c == '\\') code += '\\';
        code += c;
      }
      params.push_back(code + "-%");
    }
    const db::Value id = hostsvc::Connection().Scalar(sql, params);
    if (id.isNull()) return false;
    w.ShowAOldBill(static_cast<Long>(id.toLong()));
    return true;
  } catch (...) {
    return false;
  }
}

void clsOrder::ShowNoRightPicture() {
  BillForm& w = Window();
  try {
    w.picNoRight.Picture(hostsvc::Utility()->loadPictureRes(11517, 0));
  } catch (...) {
    // A missing picture leaves the box empty; it still covers the sheet.
  }
  w.picNoRight.Move(w.LblBack.Left() + (w.LblBack.Width() - w.picNoRight.Width()) / 2,
                    w.LblBack.Top() + (w.LblBack.Height() - w.picNoRight.Height()) / 2);
  w.picNoRight.Visible(true);
}

void clsOrder::ShowCompanyLine(Long organizationID) {
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT Business.strUserName, Organization.strAddress FROM Business, Organization "
      "WHERE Organization.lngOrganizationID = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {organizationID});
  Window().lblField(1).Caption(rs->IsEOF() ? std::string() : (*rs)[0].toText() + "\r" + (*rs)[1].toText());
  rs->Close();
}

}  // namespace brennick
