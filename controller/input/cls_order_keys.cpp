// Keys that reach the window (it previews them), the right mouse button on the sheet, and the key hook.
#include "controller/bill_form.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "host/controls.h"
#include "platform/ui/basics.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

namespace brennick {

using host::Long;

namespace {
constexpr int kKeyC = 67, kKeyD = 68, kKeyM = 77;
}  // namespace

void clsOrder::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == ui::key::Menu && (Shift & ui::AltMask)) return;
  blnShiftDown_ = (Shift & ui::ShiftMask) != 0;
  if (Shift & ui::AltMask) {
    // The access keys of the head row and of the memo caption.
    bool dropDown = true;
    if (KeyCode == kKeyC) {
      Head_Click(1, dropDown);
    } else if (KeyCode == kKeyD) {
      Head_Click(5, dropDown);
    } else if (KeyCode == kKeyM) {
      dropDown = false;
      Memo_Click(1, dropDown);
    }
    return;
  }
  blnKeyPending_ = true;
}

void clsOrder::Form_KeyUp(int&, int Shift) { blnShiftDown_ = (Shift & ui::ShiftMask) != 0; }

void clsOrder::Form_MouseUp(int Button) {
  if (Button != ui::RightButton) return;
  if (ctlCurInput_) {
    if (!SaveInput2Form(true)) return;
    ParkCurrentInput(-5000, -1000, 500);
  }
  host::Integer first = 0;
  cmdButton_Click(first);
  UpdateMainEditMenu();
}

void clsOrder::LblBack_MouseUp(int Button) { Form_MouseUp(Button); }

// ---- The key hook -------------------------------------------------------------------------------------------------

Long clsOrder::CaretOfInput() {
  if (!ctlCurInput_) return 0;
  if (auto* box = dynamic_cast<ui::TextBox*>(ctlCurInput_->Control())) return box->SelStart();
  return 0;
}

Long clsOrder::InputTextLength() {
  if (!ctlCurInput_) return 0;
  if (auto* box = dynamic_cast<ui::TextBox*>(ctlCurInput_->Control())) return box->TextLength();
  return 0;
}

bool clsOrder::InputListOpen(bool withFlexible) {
  BillForm& w = Window();
  if (auto* list = dynamic_cast<host::ListText*>(ctlCurInput_); list && list->ReferVisible()) return true;
  if (ctlCurInput_ == static_cast<host::HostControl*>(&w.dtmInput()) && w.dtmInput().DropDownPanel()) return true;
  return withFlexible && ctlCurInput_ == static_cast<host::HostControl*>(&w.ctlFlexibleIn()) &&
         w.ctlFlexibleIn().InputVisible();
}

// Keys are decided when pressed and acted on when released: the key down tells whether the key is for the
// sheet, its key up moves. Keys that come while a move runs are dropped; a host menu keeps its keys.
void clsOrder::HookHe_OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::int32_t& cancel) {
  if (msg != ui::WM_KEYDOWN && msg != ui::WM_KEYUP && msg != ui::WM_CHAR) return;
  if (blnNavigating_) {
    cancel = 1;
    return;
  }
  if (menuVisible_) return;
  BillForm& w = Window();
  const int key = static_cast<int>(wParam);
  if (msg == ui::WM_KEYDOWN) {
    if (key == ui::key::Return && ui::GetKeyState(ui::key::Control) < 0) {
      // Ctrl+Enter saves, when it is released (the window's key handling); the focused control never
      // sees it, or a command button with the focus would press itself first.
      cancel = 1;
      return;
    }
    switch (key) {
      case ui::key::Up:
      case ui::key::Down:
      case ui::key::Tab:
      case ui::key::Return: {
        blnKeyPending_ = true;
        if (key == ui::key::Tab) blnShiftDown_ = ui::GetKeyState(ui::key::Shift) < 0;
        // Enter on the first four buttons is the button's own.
        if (key == ui::key::Return)
          if (auto* button = dynamic_cast<ui::CommandButton*>(w.ActiveControl());
              button && hostsvc::Upper(button->Name()) == "CMDBUTTON" && button->Index() < 4)
            blnKeyPending_ = false;
        break;
      }
      case ui::key::Left:
        if (!ctlCurInput_ || bytRegion == InputRegion::CommandButton || bytRegion == InputRegion::CheckBox ||
            CaretOfInput() == 0)
          blnKeyPending_ = true;
        break;
      case ui::key::Right:
        if (!ctlCurInput_ || bytRegion == InputRegion::CommandButton || bytRegion == InputRegion::CheckBox ||
            CaretOfInput() >= InputTextLength())
          blnKeyPending_ = true;
        break;
      case ui::key::Escape: {
        blnKeyPending_ = true;
        blnEscClosedList_ = false;
        if (auto* list = dynamic_cast<host::ListText*>(ctlCurInput_); list && list->ReferVisible()) {
          blnEscClosedList_ = true;
        } else if (ctlCurInput_ && ctlCurInput_ == w.recList() && w.recList()->ReferVisible()) {
          blnEscClosedList_ = true;
        } else if (ctlCurInput_ == static_cast<host::HostControl*>(&w.ctlFlexibleIn()) &&
                   w.ctlFlexibleIn().InputVisible()) {
          w.ctlFlexibleIn().PopRefer(false);
          blnEscClosedList_ = true;
        } else if ((ctlCurInput_ == static_cast<host::HostControl*>(&w.dtmInput()) && w.dtmInput().IsDropDown()) ||
                   (ctlCurInput_ == static_cast<host::HostControl*>(&w.curInput()) && w.curInput().IsDropDown())) {
          blnEscClosedList_ = true;
        }
        break;
      }
      default:
        break;
    }
    return;
  }
  if (msg != ui::WM_KEYUP || !blnKeyPending_) return;
  blnKeyPending_ = false;
  switch (key) {
    case ui::key::Tab:
    case ui::key::Return:
    case ui::key::Left:
    case ui::key::Up:
    case ui::key::Right:
    case ui::key::Down:
      // Ctrl+Enter belongs to the window's command.
      if (key == ui::key::Return && ui::GetKeyState(ui::key::Control) < 0) return;
      {
        RestoreOnExit navigating(blnNavigating_, true);
        TabOrder(static_cast<host::Integer>(key));
      }
      return;
    case ui::key::Escape:
      if (blnEscClosedList_) {
        blnEscClosedList_ = false;
        return;
      }
      if (!(bytRegion == InputRegion::CommandButton && bytIndex == 0)) {
        host::Integer first = 0;
        cmdButton_Click(first);
        return;
      }
      ui::Unload(w);
      return;
    default:
      return;
  }
}

}  // namespace brennick
