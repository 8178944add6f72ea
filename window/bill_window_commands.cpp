// Commands of the bill window that the host's menus, the pop-up menus and the command buttons share.
#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/host_menus.h"
#include "controller/shared.h"
#include "host/main_window.h"
#include "platform/ui/menu.h"
#include "window/bill_window.h"

namespace brennick {

namespace MP = ModulePublic;

TotalsOnExit::~TotalsOnExit() {
  if (clsOrder* order = window_.Controller()) quietly([&] { order->WriteTotal(); });
}

void BillWindow::SetMenuVisible(bool blnVisible) {
  if (controller_) controller_->MenuVisible(blnVisible);
}

namespace {

// Shows a pop-up menu of the host's main window over the bill window, the controller told it is open.
template <class Build>
void Popup(BillWindow& w, const char* menuName, Build&& build) {
  try {
    build();
  } catch (...) {
    // A menu that could not be built in full still pops up with what it has.
  }
  ui::Menu* menu = HostMenu(menuName);
  if (!menu) return;
  w.SetMenuVisible(true);
  struct Closed {
    BillWindow& w;
    ~Closed() { w.SetMenuVisible(false); }
  } closed{w};
  w.PopupMenu(*menu);
}

}  // namespace

void BillWindow::PopupBillMenu() {
  Popup(*this, "mnulistedit", [this] { BuildEditMenu(); });
}

void BillWindow::PopupLineMenu() {
  Popup(*this, "mnuListActivity", [this] { BuildLineMenu(); });
}

void BillWindow::OnContextMenuKey() {
  // Over the grid, or with the input on a cell, the key means the line; anywhere else the bill.
  const ui::Control* active = ActiveControl();
  const bool onGrid = active == &GrdCol || (controller_ && controller_->bytRegion == InputRegion::GridCell);
  if (onGrid)
    PopupLineMenu();
  else
    PopupBillMenu();
}

void BillWindow::ShowPartnerNotebook() { MP::ShowNotebook(MP::StrToLng(lblHead(0).Tag())); }

void BillWindow::CallPartnerBIM() {
  hostsvc::Utility()->CallCustomerBIM(static_cast<host::Long>(hWnd()), MP::StrToLng(lblHead(0).Tag()));
}

void BillWindow::ApplyTemplateChange() {
  if (!controller_ || controller_->PastingBill()) return;
  // The name of a template the bill was just laid out by (a new bill's first showing) applies nothing again.
  const host::Long templateID = MP::StrToLng(lblHead(4).Tag());
  if (!controller_->TemplateApplied(templateID)) controller_->TemplateChange(templateID);
}

void BillWindow::CloseWithoutSaving() {
  if (controller_) {
    // Closing without saving drops what is typed too: the unload finds nothing to commit or ask.
    controller_->InputCtrInvisible(false);
    controller_->blnIsChanged = false;
  }
  ui::Unload(*this);
}

}  // namespace brennick
