// The operator's purchase-order alarm conditions ("采购订单报警设置"), shown modally by the library
// boundary: days past the agreed arrival date, days before it, and an order amount. The conditions live
// in one WarnCondition row per operator and organization, which exists only while a condition is on
// (-1 = off); the dialog reads that row, lets the user change it and explains it in words.
#pragma once
#include <optional>
#include <string>

#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace brennick {

class frmWarCondition : public ui::Form {
 public:
  frmWarCondition();
  ~frmWarCondition() override;

  ui::CheckBox chkDayOver;
  ui::TextBox txtDayOver;
  ui::UpDown udDayOver;
  ui::Label Label1;
  ui::CheckBox chkDayBefore;
  ui::TextBox txtDayBefore;
  ui::UpDown udDayBefore;
  ui::Label Label2;
  ui::CheckBox chkAmount;
  ui::TextBox txtAmount;
  ui::Label Label3;
  ui::TextBox txtNote;
  ui::ControlArray<ui::CommandButton> cmdOK;  // 0 confirm (save and close), 1 close without saving

  // Reads the row of the logged-in operator and organization into the controls.
  void LoadWarnConditions();
  // Writes the controls back (a delete, or one insert-or-update). False, with a message to the user
  // and the dialog left open, when a checked value is not a valid one or the statement failed.
  bool SaveWarnConditions();
  // Rewrites txtNote from the checked conditions.
  void UpdateConditionNote();

 private:
  void EnableCondition(ui::CheckBox& box);
  void DayChanged(ui::TextBox& box);
  void AmountChanged();
  void StepDays(ui::TextBox& box, int delta);
  void Refuse(ui::TextBox& box);
  // The value a condition stores: -1 when its box is unchecked; std::nullopt when the text of a
  // checked box is not a valid value.
  std::optional<long> DayValue(const ui::CheckBox& box, const ui::TextBox& text) const;
  std::optional<double> AmountValue() const;
  bool Complain(const std::string& text);
};

}  // namespace brennick
