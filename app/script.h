// The demo host's script language: what a person does on a shown bill window, one step a line.
//
//   # a comment: from a "#" that starts a word to the end of the line
//   click lblHead(0)            click / dblclick / rclick a control (NAME, NAME(INDEX)) or a grid
//   dblclick GrdCol(1,2)        cell (NAME(ROW,COL)); FORM.NAME… names a control of a dialog the
//   click frmMakeOrder.GrdCol(2,1)  library shows (FORM is the dialog's name), NAME alone one of the
//                               window the host showed
//   click udDayOver up          an up/down control's up (or down) button
//   type A01                    characters as typed keys
//   key Ctrl+Enter              one key with its modifiers: Enter, Tab, Esc, Space, Backspace,
//                               Delete, Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right,
//                               Apps (the context-menu key), F1-F12, A-Z, 0-9; Shift+, Ctrl+, Alt+
//   menu 编辑/新增单据           a host menu item by its caption path or its name (mnuEditNew)
//   answer Yes                  the answer to the next message box (a button: 1-7 or OK, Cancel,
//                               Abort, Retry, Ignore, Yes, No) or host dialog (its text; Cancel
//                               cancels it, "Cancel" in quotes is the text)
//   expect lblField(2) SO0001   the control's caption (or text, or the cell's text) must be this
//   picture after-save          the picture of the window on top (an open dialog, else the host's
//                               window) to DIR/after-save.png
//
// A text runs to the end of the line (blanks around it dropped); in double quotes it keeps its blanks
// and may hold "#", with \" and \\ for a quote and a backslash. The file is UTF-8 (a leading byte-order
// mark is skipped); lines may end in CR LF.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace brennick::demo::script {

enum class Command { Click, DblClick, RClick, Type, Key, Menu, Answer, Expect, Picture };

// A control of a window as the windows name them, or a cell of one of its grids.
struct ControlRef {
  std::string form;  // the dialog's name ("frmMakeOrder"); "" for the window the host showed
  std::string name;  // "lblHead", "GrdCol"
  int index = -1;    // the element of a control array; -1 for none
  bool cell = false;
  long row = 0, col = 0;  // for a cell
  std::string Text() const;  // "lblHead(0)", "GrdCol(1,2)", "GrdCol", "frmMakeOrder.GrdCol(2,1)"
};

struct Step {
  int line = 0;
  Command command = Command::Click;
  std::string source;  // the line as written, without its comment and outer blanks
  ControlRef control;  // click, dblclick, rclick, expect
  int half = 0;        // click on an up/down control: 1 its up button, -1 its down one
  std::string text;    // type, menu, answer, expect, picture
  bool quoted = false; // the text was written in quotes
  int keyCode = 0;     // key
  int shift = 0;       // key: a sum of ui::ShiftMask, CtrlMask, AltMask
};

struct ParseError {
  int line = 0;  // 0: the file as a whole
  std::string reason;
};

struct Script {
  std::string file;  // as named on the command line
  std::vector<Step> steps;
  std::vector<ParseError> errors;  // every line that could not be read; a script with any is not run
};

// Reads the steps of a script's text. Every bad line is listed in errors.
Script Parse(std::string_view content, std::string file = {});
// Reads and parses the file; a file that cannot be read is one error of line 0.
Script ReadFile(const std::string& path);

// Whether a step acts on the window (and so takes the answers queued before it).
bool Acts(Command command);

// The text in lower case: the language's words and the button names are read without regard to case.
std::string Lower(std::string_view s);

}  // namespace brennick::demo::script
