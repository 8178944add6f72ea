#include "dialogs/frm_war_condition.h"

#include "boundary/module_public.h"
#include "boundary/pending.h"

namespace brennick {

frmWarCondition::frmWarCondition() : ui::Form("frmWarCondition") {
  Caption("采购订单报警设置");
  BorderStyle(3);
  ShowInTaskbar(false);
  StartUpPosition(2);
  Move(0, 0, 5085, 4140);
  Load = [this] {
    ModulePublic::RestoreFormLayout(this);
    NoteNotAvailableYet("frmWarCondition: reading and saving the alarm conditions");
  };
}

frmWarCondition::~frmWarCondition() = default;

}  // namespace brennick
