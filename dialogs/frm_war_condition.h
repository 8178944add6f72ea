// The operator's purchase-order alarm conditions ("采购订单报警设置"), shown modally by the library
// boundary. For now the dialog shows itself and closes; reading and writing the conditions come with
// the dialog's own work, and until then its Load leaves a note in the host's message log.
#pragma once
#include "platform/ui/form.h"

namespace brennick {

class frmWarCondition : public ui::Form {
 public:
  frmWarCondition();
  ~frmWarCondition() override;
};

}  // namespace brennick
