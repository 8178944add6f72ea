/*
 * Lets the host's checks reach the user through a message box owned by the bill window or, while
 * that window is given but not visible, through the session's message log with an answer picked
 * without asking. HostSays and HostAsksToSaveAnyway both test WorksHidden first and share
 * AppendToMessageLog.
 */
#include "refhost/host_messages.h"

#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "refhost/session.h"

namespace refhost {

bool WorksHidden(const ui::Form* form) { return form != nullptr && !form->Visible(); }

void AppendToMessageLog(Session& session, const std::string& text) {
  std::string& log = session.MessageLog();
  const std::string entry = text + ".";
  // The test is a substring search of the whole log, so an entry found anywhere in it, even inside
  // a longer one, is not added again.
  if (log.find(entry) == std::string::npos) log += entry;
}

int HostSays(Session& session, ui::Form* form, const std::string& text, const std::string& caption, int style) {
  if (WorksHidden(form)) {
    AppendToMessageLog(session, text);
    const std::vector<int> buttons = ui::MessageBoxButtons(style);
    // Checked in the button list the style gives, so an OK-only box gets the default answer.
    return std::find(buttons.begin(), buttons.end(), ui::IDNO) != buttons.end() ? ui::IDNO
                                                                                : ui::MessageBoxDefaultAnswer(style);
  }
  return ui::MessageBoxA(form ? form->hWnd() : 0, text, caption, style);
}

bool HostAsksToSaveAnyway(Session& session, ui::Form* form, const std::string& text, const std::string& caption) {
  if (WorksHidden(form)) {
    AppendToMessageLog(session, text + "，不能保存！");
    return false;
  }
  return ui::MessageBoxA(form ? form->hWnd() : 0, text + "，是否继续保存？", caption,
                         ui::MB_TASKMODAL + ui::MB_ICONQUESTION + ui::MB_YESNO + ui::MB_DEFBUTTON2) == ui::IDYES;
}

}  // namespace refhost
