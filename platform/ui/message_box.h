// Message boxes. Nothing is shown: every box goes to the current responder (responder.h), which
// answers with the button the user would have chosen and keeps a record of the box.
//
// Style = buttons + icon + default button + modality:
//   buttons  0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel
//   icon     16 stop, 32 question, 48 exclamation, 64 information
//   default  0 first button, 256 second, 512 third (a default beyond the buttons means the first)
//   modality 0 application, 4096 system, 8192 task
// e.g. 8228 = 8192 + 32 + 4: task-modal Yes/No question, Yes the default.
// Answers: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/basics.h"

namespace ui {

constexpr int MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3, MB_YESNO = 4, MB_RETRYCANCEL = 5;
constexpr int MB_ICONSTOP = 16, MB_ICONQUESTION = 32, MB_ICONEXCLAMATION = 48, MB_ICONINFORMATION = 64;
constexpr int MB_DEFBUTTON1 = 0, MB_DEFBUTTON2 = 256, MB_DEFBUTTON3 = 512;
constexpr int MB_APPLMODAL = 0, MB_SYSTEMMODAL = 4096, MB_TASKMODAL = 8192;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
// The same answers under the names the library's code uses.
constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

// The answers a box of this style offers, in button order (e.g. {6, 7, 2} for Yes/No/Cancel).
std::vector<int> MessageBoxButtons(int style);
// The answer of the box's default button.
int MessageBoxDefaultAnswer(int style);
// "Yes/No/Cancel, question, second default, task-modal" for records and failure messages.
std::string DescribeMessageBoxStyle(int style);

// The platform's message box owned by a window (0: none). Returns the answer.
int MessageBoxA(HWND owner, const std::string& text, const std::string& caption, int style);
// The language's MsgBox: owned by the active form; an empty title means the application's title.
int MsgBox(const std::string& prompt, int buttons = 0, const std::string& title = "");

}  // namespace ui
