// How the reference host's own checks speak to the user. A message box owned by the bill window goes to
// the platform's responder, as every dialog of the host does. While the window works without being shown
// (a bill filled and saved headless) nobody can see a box: the text goes to the host's message log
// instead (followed by ".", once), and a question counts as answered No.
#pragma once
#include <string>

namespace ui {
class Form;
}

namespace refhost {

class Session;

// The answer of the box (1 OK, 6 Yes, 7 No, ...). form may be null: the box then has no owner.
int HostSays(Session& session, ui::Form* form, const std::string& text, const std::string& caption, int style);

// Asks whether to save anyway after text ("text，是否继续保存？"), in a box owned by the window whose default is
// No. Unseen, nobody can answer: the save is refused, and the log says so in words ("text，不能保存！"), not
// in a question. True when the answer is Yes.
bool HostAsksToSaveAnyway(Session& session, ui::Form* form, const std::string& text, const std::string& caption);

// Appends "text." to the host's message log unless the log already holds it.
void AppendToMessageLog(Session& session, const std::string& text);

// True when the form is given and not visible: the bill is being worked on without being shown.
bool WorksHidden(const ui::Form* form);

}  // namespace refhost
