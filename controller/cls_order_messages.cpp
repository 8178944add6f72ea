// The bill windows' message routine.
#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "host/base_class.h"
#include "host/main_window.h"

namespace brennick {

using host::Long;

Long clsOrder::ShowMsgOther(Long hwnd, const std::string& lpText, Long wType, const std::string& lpCaption) {
  // The box repaints what it covers, so the controller's painting is on while it stands.
  RestoreOnExit painting(blnRefresh, true);
  blnKeyPending_ = false;
  BillForm& w = Window();
  if (wType & (16 | 32)) {
    if (ModulePublic::mMsgForm) ModulePublic::mMsgForm->Unload();
  }
  Long answer = 7;
  if (w.blnIsLoading) {
    // Nobody answers a window that works unseen: the host reads its log, each message once.
    std::string text = ModulePublic::ReplaceText("Loadingtmp", "", lpText, -1);
    text = ModulePublic::ReplaceText("()", "", text, -1);
    text = ModulePublic::ReplaceText("（）", "", text, -1);
    host::BaseClassService& base = hostsvc::BaseClass();
    const std::string log = base.MessageLog();
    if (log.find(text) == std::string::npos) base.MessageLog(log + text + ".");
  } else {
    answer = ModulePublic::ShowMsg(hwnd, lpText, wType, lpCaption);
  }
  ReSetFocus();
  return answer;
}

}  // namespace brennick
