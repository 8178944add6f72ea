// The floating input's commit protocol as the focus, menu and row-copy services ask it. The input
// itself (opening it over head fields, titles, memos and cells, and committing what was typed) comes
// with the floating input's own work; until then no input is ever opened, so there is nothing to
// commit or to refuse, and opening a head place does nothing.
#include "controller/cls_order.h"

namespace brennick {

bool clsOrder::SaveInput2Form(bool) { return true; }

bool clsOrder::DataValid_LostFocus() { return true; }

void clsOrder::Head_Click(host::Integer, bool&) {}

void clsOrder::Memo_Click(host::Integer, bool&) {}

}  // namespace brennick
