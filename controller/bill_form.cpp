/*
 * Builds the controls both bill windows share, each bound to this form by its designed name, and
 * keeps the kind's policy, whose form name also names the form.
 */
#include "controller/bill_form.h"

#include "controller/bill_kind.h"

namespace brennick {

// The policy is held by reference, so it must outlive the form.
BillForm::BillForm(const BillKindPolicy& policy)
    : ui::Form(policy.formName),
      LblBack(this, "LblBack"),
      lblCaption(this, "lblCaption"),
      lblHead(this, "lblHead"),
      lblFieldCaption(this, "lblFieldCaption"),
      lblField(this, "lblField"),
      lblTitle(this, "lblTitle"),
      lblMemo(this, "lblMemo"),
      lblNote(this, "lblNote"),
      lblTotal(this, "lblTotal"),
      GrdCol(this, "GrdCol"),
      cmdButton(this, "cmdButton"),
      chkPrint(this, "chkPrint"),
      cmdConfirmInfo(this, "cmdConfirmInfo"),
      picNoRight(this, "picNoRight"),
      QuanInput(this, "QuanInput"),
      cmbInput(this, "cmbInput"),
      policy_(policy) {}

BillForm::~BillForm() = default;

}  // namespace brennick
