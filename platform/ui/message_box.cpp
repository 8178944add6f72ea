/*
 * Answers message boxes through the current responder and derives button lists, default answers
 * and readable descriptions from the style bits. MsgBox picks the active form as owner and the
 * application title as fallback, then goes through MessageBoxA like any other box.
 */
#include "platform/ui/message_box.h"

#include "platform/ui/form.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"

namespace ui {

std::vector<int> MessageBoxButtons(int style) {
  switch (style & 0xF) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    default:
      return {IDOK};
  }
}

int MessageBoxDefaultAnswer(int style) {
  auto buttons = MessageBoxButtons(style);
  // Bits 8 to 11 index the button list: Yes/No/Cancel with the third default (3 + 512) gives index
  // 2, so Cancel; an index past the list, e.g. OK with the second default, falls back to the first
  // button.
  std::size_t which = static_cast<std::size_t>((style & 0xF00) >> 8);
  return which < buttons.size() ? buttons[which] : buttons[0];
}

std::string DescribeMessageBoxStyle(int style) {
  static const char* buttons[] = {"OK", "OK/Cancel", "Abort/Retry/Ignore", "Yes/No/Cancel", "Yes/No", "Retry/Cancel"};
  int b = style & 0xF;
  // Button codes above 5 read as OK, as MessageBoxButtons treats them.
  std::string out = b <= 5 ? buttons[b] : "OK";
  switch (style & 0xF0) {
    case MB_ICONSTOP:
      out += ", stop";
      break;
    case MB_ICONQUESTION:
      out += ", question";
      break;
    case MB_ICONEXCLAMATION:
      out += ", exclamation";
      break;
    case MB_ICONINFORMATION:
      out += ", information";
      break;
    default:
      break;
  }
  switch (style & 0xF00) {
    case MB_DEFBUTTON2:
      out += ", second default";
      break;
    case MB_DEFBUTTON3:
      out += ", third default";
      break;
    default:
      break;
  }
  if (style & MB_TASKMODAL) out += ", task-modal";
  if (style & MB_SYSTEMMODAL) out += ", system-modal";
  return out;
}

int MessageBoxA(HWND owner, const std::string& text, const std::string& caption, int style) {
  return Responder::current().messageBox(owner, text, caption, style);
}

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  Form* f = Screen::ActiveForm();
  // 0 when no form is active or its window is not created yet.
  HWND owner = f ? f->HandleIfCreated() : 0;
  return MessageBoxA(owner, prompt, title.empty() ? App::Title() : title, buttons);
}

}  // namespace ui
