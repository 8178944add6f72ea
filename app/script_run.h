// Running a script on a shown bill window: each step as a person would do it, through the platform's
// input driver, the host's menus and a responder that answers boxes and dialogs from the script.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace ui {
class Form;
class Menu;
}  // namespace ui

namespace brennick::demo::script {

struct Script;
class ScriptResponder;

struct Target {
  // The bill window the host showed, which a control's plain name addresses; null when the host
  // shows one of the library's dialogs instead (open), whose controls plain names then address.
  ui::Form* window = nullptr;
  // With no window: the host's call that shows its dialog modally; the steps run while it is open.
  std::function<void()> open;
  std::vector<ui::Menu*> menus;  // the host's menus: those of its menu bar and its pop-ups
  std::string pictures;          // the folder of the picture steps; "" when none was named
  // After each step that acts: tells what the host did that no window shows (bills printed), each
  // line headed by `where` ("line 7").
  std::function<void(const std::string& where)> after;
  // Once the person is done the host prints what the window holds (or, after a dialog, what came
  // of it), then unloads the window (which may ask about changes). A window that refuses is unloaded
  // again with nothing saved.
  std::function<void()> describe;
  std::function<void()> unload;
};

// What a person sees of a window, as the demo prints it: its shown controls and the cells of its grids.
std::string WindowText(const ui::Form& form);

// Puts the script's responder in place before the bill is shown: boxes and dialogs are printed to
// `out` as they appear; until Run starts, each takes its default answer.
ScriptResponder& InstallResponder(std::FILE* out);

// Runs the steps, then the host's unload as a last step that takes the answers still queued. A window
// the library shows modally meanwhile is printed, and the steps that follow act in it while they are
// for it (they name its controls as FORM.NAME, or type and press keys); when the next step is for
// another window, or none is left, the dialog is closed by its close box. Prints each box, dialog and
// pop-up menu with the answer given, every failed expect and why the script stopped, when it did. Returns 0 when it ran to its end with nothing failed, 1 otherwise.
int Run(const Script& script, Target& target, ScriptResponder& responder, std::FILE* out);

// A script whose picture steps have no folder to go to cannot run: each such line becomes an error.
void RequirePictureFolder(Script& script, bool haveFolder);

}  // namespace brennick::demo::script
