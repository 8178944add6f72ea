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
  ui::Form* window = nullptr;    // the bill window the host showed
  std::vector<ui::Menu*> menus;  // the host's menus: those of its menu bar and its pop-ups
  std::string pictures;          // the folder of the picture steps; "" when none was named
  // Once the person is done the host prints what the window holds, then unloads it (which may ask
  // about changes). A window that refuses is unloaded again with nothing saved.
  std::function<void()> describe;
  std::function<void()> unload;
};

// Puts the script's responder in place before the bill is shown: boxes and dialogs are printed to
// `out` as they appear; until Run starts, each takes its default answer.
ScriptResponder& InstallResponder(std::FILE* out);

// Runs the steps, then the host's unload as a last step that takes the answers still queued.
// Prints each box, dialog and pop-up menu with the answer given, every failed expect and why the
// script stopped, when it did. Returns 0 when it ran to its end with nothing failed, 1 otherwise.
int Run(const Script& script, Target& target, ScriptResponder& responder, std::FILE* out);

// A script whose picture steps have no folder to go to cannot run: each such line becomes an error.
void RequirePictureFolder(Script& script, bool haveFolder);

}  // namespace brennick::demo::script
