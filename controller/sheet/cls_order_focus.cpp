// Where the focus goes back to, the command buttons and check boxes as focus places, and the host's
// menus for the shown bill.
#include <array>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/host_menus.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "platform/ui/menu.h"
#include "platform/ui/messages.h"

namespace brennick {

using host::Integer;
using host::Long;

namespace {

void parkAt(host::HostControl& input, Long left, Long top) { input.Move(left, top, 500, input.Height()); }

// What the shown bill allows, computed once per menu update.
struct BillMenuState {
  bool editRight = false;   // the user may enter and edit bills of the bill type
  bool bottomLevel = false; // the login organization keeps bills (no sub-organizations)
  bool maker = false;       // the user made the shown bill
  bool stored = false;
  bool unapproved = false;  // approval status 0
  bool editable = false;    // the window lets the bill be edited
  bool printable = false;   // the window's print button is enabled
};

enum class MenuRule { Never, Always, Print, New, Delete, LineEdit };

struct MenuItemState {
  const char* name;
  const char* caption;  // nullptr: the host's caption stays
  MenuRule rule;
};

constexpr std::array<MenuItemState, 14> kMenuStates{{
    {"mnuFilePrintSetup", nullptr, MenuRule::Never},
    {"mnuFilePrintReceipt", nullptr, MenuRule::Always},
    {"mnuFilePrint", nullptr, MenuRule::Print},
    {"mnuEditNew", nullptr, MenuRule::New},
    {"mnuEditDel", nullptr, MenuRule::Delete},
    {"mnuEditInsLine", "插入分录(&I)", MenuRule::LineEdit},
    {"mnuEditDelLine", "删除分录(&L)", MenuRule::LineEdit},
    {"mnuEditPaste", nullptr, MenuRule::LineEdit},
    {"mnuEditEdit", nullptr, MenuRule::Never},
    {"mnuEditUse", nullptr, MenuRule::Never},
    {"mnuEditColumn", nullptr, MenuRule::Never},
    {"mnuEditShowList", nullptr, MenuRule::Always},
    {"mnuEditFilter", nullptr, MenuRule::Always},
    {"mnuEditQuery", nullptr, MenuRule::Always},
}};

bool enabledBy(MenuRule rule, const BillMenuState& s) {
  switch (rule) {
    case MenuRule::Never:
      return false;
    case MenuRule::Always:
      return true;
    case MenuRule::Print:
      return s.printable;
    case MenuRule::New:
      return s.bottomLevel && s.editRight;
    case MenuRule::Delete:
      return s.maker && s.stored && s.unapproved && s.bottomLevel && s.editRight && s.editable;
    case MenuRule::LineEdit:
      return s.unapproved && s.editable && s.bottomLevel;
  }
  return false;
}

}  // namespace

// ---- Focus ------------------------------------------------------------------------------------------

void clsOrder::ReSetFocus() {
  try {
    BillForm& w = Window();
    if (hostsvc::MainWindow().ActiveForm() != &w) return;
    MoveMemo();
    if (bytRegion == InputRegion::CommandButton && w.cmdButton.Exists(bytIndex)) {
      ui::CommandButton& b = w.cmdButton(bytIndex);
      if (b.TabIndex() != 0) b.TabIndex(0);
      b.TrySetFocus();
    } else if (bytRegion == InputRegion::CheckBox && w.chkPrint.Exists(bytIndex)) {
      ui::CheckBox& box = w.chkPrint(bytIndex);
      if (box.TabIndex() != 0) box.TabIndex(0);
      box.TrySetFocus();
    } else if (!ctlCurInput_) {
      ui::CommandButton& b = w.cmdButton(0);
      if (b.TabIndex() != 0) b.TabIndex(0);
      bytRegion = InputRegion::CommandButton;
      bytIndex = 0;
      b.TrySetFocus();
    } else if (ctlCurInput_->Left() > 0 || InputHeldOffSheet()) {
      if (ctlCurInput_->TabIndex() != 0) ctlCurInput_->TabIndex(0);
      ctlCurInput_->SetFocus();
      // Taking the focus may have scrolled the grid and parked the input: it goes back over its cell.
      if (bytRegion == InputRegion::GridCell && ctlCurInput_ && ctlCurInput_->Left() < 0)
        ButtonLocal(lngOldRow, lngOldCol, false);
    }
  } catch (...) {
    // Giving the focus back is a courtesy: a window that cannot take it now keeps what it has.
  }
}

bool clsOrder::CommitOpenInput() {
  if (!ctlCurInput_) return true;
  if (!SaveInput2Form(true)) {
    try {
      if (ctlCurInput_) ctlCurInput_->SetFocus();
    } catch (...) {
      // The refused input keeps its place; the focus is a courtesy.
    }
    return false;
  }
  if (ctlCurInput_) parkAt(*ctlCurInput_, -5000, -1000);
  return true;
}

bool clsOrder::cmdButton_Click(Integer& Index) {
  try {
    if (!CommitOpenInput()) return false;
    SaveInput2Form(true);
    bytRegion = InputRegion::CommandButton;
    bytIndex = static_cast<host::Byte>(Index);
  } catch (...) {
    return false;
  }
  try {
    Window().cmdButton(Index).SetFocus();
  } catch (...) {
    // The button may act even when it cannot take the focus now (a hidden window).
  }
  return true;
}

bool clsOrder::cmdButtonEnabled(Long Index) const { return Window().cmdButton(static_cast<int>(Index)).Enabled(); }

void clsOrder::cmdButtonEnabled(Long Index, bool vData) { Window().cmdButton(static_cast<int>(Index)).Enabled(vData); }

void clsOrder::ChkSetFocus(Integer& Index) {
  BillForm& w = Window();
  if (Index < 0 || Index >= w.chkPrint.Count() || !w.chkPrint.Exists(Index)) return;
  ui::CheckBox& box = w.chkPrint(Index);
  if (!box.Visible() || !box.Enabled()) return;
  bytRegion = InputRegion::CheckBox;
  bytIndex = static_cast<host::Byte>(Index);
  box.SetFocus();
}

void clsOrder::SetButtonFocus() {
  ui::FlexGrid& grid = Window().GrdCol;
  if (grid.Col() < 1 || grid.Col() > grid.Cols() - 1) return;
  if (ctlCurInput_ && ctlCurInput_->Visible() && ctlCurInput_->Enabled()) ctlCurInput_->SetFocus();
}

void clsOrder::SaveInputCtr() {
  if (ctlCurInput_ && ctlCurInput_->Visible()) SaveInput2Form(true);
}

void clsOrder::InputCtrInvisible(bool blnDoevents) {
  MarkInputParked();
  if (ctlCurInput_ && ctlCurInput_->Visible()) parkAt(*ctlCurInput_, -5000, -5000);
  if (blnDoevents) ui::DoEvents();
}

// ---- Command buttons as focus places --------------------------------------------------------------------

Long clsOrder::NextUsableButton(Long index) {
  BillForm& w = Window();
  for (int i = static_cast<int>(index) + 1; i < w.cmdButton.Count(); ++i)
    if (w.cmdButton.Exists(i) && w.cmdButton(i).Visible() && w.cmdButton(i).Enabled()) return i;
  return -1;
}

Long clsOrder::PrevUsableButton(Long index) {
  BillForm& w = Window();
  for (int i = static_cast<int>(index) - 1; i >= 0; --i)
    if (w.cmdButton.Exists(i) && w.cmdButton(i).Visible() && w.cmdButton(i).Enabled()) return i;
  return -1;
}

Long clsOrder::LastUsableButton() {
  BillForm& w = Window();
  for (int i = w.cmdButton.Count() - 1; i >= 0; --i)
    if (w.cmdButton.Exists(i) && w.cmdButton(i).Visible() && w.cmdButton(i).Enabled()) return i;
  return 0;
}

void clsOrder::SetButtonTabOrder() {
  try {
    BillForm& w = Window();
    int next = 0;
    auto give = [&next](ui::Control& c) {
      if (c.TabIndex() != next) c.TabIndex(next);
      ++next;
    };
    if (w.chkPrint.Count() >= 3 && w.chkPrint.Exists(2)) give(w.chkPrint(2));
    for (int i = 0; i < w.cmdButton.Count(); ++i)
      if (w.cmdButton.Exists(i)) give(w.cmdButton(i));
    give(w.chkPrint(0));
    give(w.chkPrint(1));
  } catch (...) {
    // The tab order is a convenience; a control that refuses its place keeps the one it has.
  }
}

// No command button maps to a toolbar button (Cmd2TbrID is 0 for every one), so there is nothing to copy.
void clsOrder::SetAllTbrEnabled() {}

// ---- The host's menus --------------------------------------------------------------------------------

void clsOrder::UpdateMainEditMenu() {
  BillForm& w = Window();
  BillMenuState s;
  const Long billType = ModulePublic::StrToLng(w.lblHead(2).Tag());
  s.editRight = ModulePublic::HasRight(ModulePublic::GetReceiptRightID(billType, -1, 0));
  s.bottomLevel = hostsvc::Organization()->IsDetail();
  s.maker = ModulePublic::StrToLng(w.lblMemo(3).Tag()) == hostsvc::Operator()->OperatorID();
  s.stored = lngNowID != 0;
  s.unapproved = ModulePublic::StrToLng(w.lblMemo(5).Tag()) == 0;
  s.editable = mblnEdit_;
  const int printButton = w.Policy().printButton;
  s.printable = w.cmdButton.Exists(printButton) && w.cmdButton(printButton).Enabled();
  for (const MenuItemState& item : kMenuStates) {
    ui::Menu* menu = HostMenu(item.name);
    if (!menu) continue;
    if (item.caption) menu->Caption(item.caption);
    menu->Enabled(enabledBy(item.rule, s));
  }
  hostsvc::MainWindow().SetToolBar(true);
}

}  // namespace brennick
