#include "app/script_run.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/script.h"
#include "app/script_responder.h"
#include "platform/picture/picture.h"
#include "platform/ui/control.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/messages.h"

namespace brennick::demo::script {

namespace {

namespace fs = std::filesystem;

// A step that cannot be done as written: the script stops there.
struct Stop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

class Runner {
 public:
  Runner(const Script& script, Target& target, ScriptResponder& responder, std::FILE* out)
      : script_(script), target_(target), responder_(responder), out_(out), alive_(target.window->alive()) {}

  int Run() {
    const std::vector<Step>& steps = script_.steps;
    std::string stopped;
    for (std::size_t i = 0; i < steps.size() && stopped.empty(); ++i) {
      const Step& step = steps[i];
      try {
        switch (step.command) {
          case Command::Answer: responder_.Queue(step); break;
          case Command::Expect: Expect(step); break;
          case Command::Picture: Picture(step); break;
          default: {
            const Step* next = i + 1 < steps.size() ? &steps[i + 1] : nullptr;
            if (Act(step, next)) ++i;
            if (responder_.StopAsked()) stopped = responder_.StopReason();
          }
        }
      } catch (const std::exception& e) {
        stopped = "line " + std::to_string(step.line) + ": " + step.source + " could not be done: " + e.what();
      }
    }
    if (!stopped.empty()) {
      print(stopped);
      responder_.Forget();
    }
    Finish();
    const int failures = responder_.Failures() + expectFailures_;
    if (!stopped.empty())
      print("The script stopped before its end.");
    else if (failures == 0)
      print("The script ran to its end, and everything it expected held.");
    else
      print("The script ran to its end with " + std::to_string(failures) + (failures == 1 ? " failure." : " failures."));
    return stopped.empty() && failures == 0 ? 0 : 1;
  }

 private:
  void print(const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
  }

  ui::Form& Window() {
    if (!alive_ || !target_.window->IsLoaded()) throw Stop("the bill window is no longer open");
    return *target_.window;
  }

  // A step that acts on the window, with the answers queued for it. True when a pop-up menu it
  // popped up took its choice from the next step.
  bool Act(const Step& step, const Step* next) {
    const std::string where = "line " + std::to_string(step.line);
    responder_.Phase(where, true);
    responder_.OfferNext(next);
    const std::size_t modals = responder_.modals().size();
    bool done = false;
    try {
      Do(step);
      done = true;
    } catch (...) {
      responder_.OfferNext(nullptr);
      NoteModals(modals, where);
      throw;
    }
    const bool took = done && responder_.TookNext();
    responder_.OfferNext(nullptr);
    NoteModals(modals, where);
    responder_.DropUnused("(by " + where + ": " + step.source + ")");
    return took;
  }

  // The library's own dialogs are modal windows the script cannot act in: each is closed as by its
  // close box, and said so.
  void NoteModals(std::size_t before, const std::string& where) {
    const auto& modals = responder_.modals();
    for (std::size_t k = before; k < modals.size(); ++k)
      print(where + ": the window " + modals[k].form + " " + Quote(modals[k].caption) +
            " was shown modally and closed by its close box");
  }

  void Do(const Step& step) {
    switch (step.command) {
      case Command::Click:
      case Command::DblClick:
      case Command::RClick: Click(step); break;
      case Command::Type:
        Window();
        ui::input::typeText(step.text);
        break;
      case Command::Key:
        Window();
        ui::input::press(step.keyCode, step.shift);
        break;
      case Command::Menu: Menu(step); break;
      default: break;
    }
  }

  ui::Window& Find(const ControlRef& ref) {
    ui::Form& form = Window();
    if (!ref.cell && ref.index < 0 && ref.name == form.Name()) return form;
    if (ref.cell) {
      auto* grid = dynamic_cast<ui::FlexGrid*>(form.FindControl(ref.name));
      if (!grid) throw Stop("the window has no grid " + ref.name);
      if (ref.row >= grid->Rows() || ref.col >= grid->Cols())
        throw Stop("the grid " + ref.name + " has " + std::to_string(grid->Rows()) + " rows and " +
                   std::to_string(grid->Cols()) + " columns: there is no cell " + ref.Text());
      return *grid;
    }
    ui::Control* control = form.FindControl(ref.name, ref.index);
    if (!control) throw Stop("the window has no control " + ref.Text());
    return *control;
  }

  // A person can only click what shows on the window.
  static void RequireReachable(ui::Window& w, const ControlRef& ref) {
    if (!w.IsShown()) throw Stop(ref.Text() + " is not shown");
    const ui::Form* form = w.TopForm();
    if (!form || form == &w) return;
    double left = w.Left(), top = w.Top();
    for (const ui::Window* p = w.Parent(); p && p != form; p = p->Parent()) {
      left += p->Left();
      top += p->Top();
    }
    if (left + w.Width() <= 0 || top + w.Height() <= 0 || left >= form->ScaleWidth() || top >= form->ScaleHeight())
      throw Stop(ref.Text() + " lies outside the window (at " + std::to_string(static_cast<long>(left)) + "," +
                 std::to_string(static_cast<long>(top)) + ")");
  }

  void Click(const Step& step) {
    ui::Window& w = Find(step.control);
    RequireReachable(w, step.control);
    const int button = step.command == Command::RClick ? ui::RightButton : ui::LeftButton;
    if (step.control.cell) {
      auto& grid = static_cast<ui::FlexGrid&>(w);
      if (step.command == Command::DblClick)
        ui::input::dblClickCell(grid, step.control.row, step.control.col);
      else
        ui::input::clickCell(grid, step.control.row, step.control.col, button);
    } else if (step.command == Command::DblClick) {
      ui::input::dblClick(w);
    } else {
      ui::input::click(w, button);
    }
  }

  void Menu(const Step& step) {
    Window();
    const MenuMatch match = FindMenuItem(target_.menus, step.text);
    if (!match.item) throw Stop(match.problem);
    ui::Menu& item = *match.item;
    if (InPopup(item))
      throw Stop(MenuPath(item) + " is an item of a pop-up menu, which is not open: the line before must pop it up "
                                  "(rclick, or key Apps)");
    if (!item.Parent()) throw Stop(MenuPath(item) + " is a menu of the menu bar, not an item of it");
    for (const ui::Menu* m = &item; m; m = m->Parent())
      if (!m->Visible() || !m->Enabled())
        throw Stop("the menu item " + MenuPath(item) + " is " + (m->Visible() ? "disabled" : "hidden"));
    item.Choose();
    ui::DoEvents();
  }

  void Expect(const Step& step) {
    std::string actual, problem;
    try {
      ui::Window& w = Find(step.control);
      if (step.control.cell)
        actual = static_cast<ui::FlexGrid&>(w).TextMatrix(step.control.row, step.control.col);
      else if (auto* form = dynamic_cast<ui::Form*>(&w))
        actual = form->Caption();
      else
        actual = static_cast<ui::Control&>(w).DumpText();
    } catch (const Stop& e) {
      problem = e.what();
    }
    if (problem.empty() && actual == step.text) return;
    ++expectFailures_;
    print("line " + std::to_string(step.line) + ": expect " + step.control.Text() + " " + Quote(step.text) +
          " failed: " + (problem.empty() ? "it reads " + Quote(actual) : problem));
  }

  void Picture(const Step& step) {
    ui::Form& form = Window();
    const fs::path folder(target_.pictures);
    fs::create_directories(folder);
    const fs::path file = folder / (step.text + ".png");
    picture::WritePicture(form, file.string());
    print("line " + std::to_string(step.line) + ": wrote " + file.string());
  }

  // The host's part once the person is done, with the answers the script left queued for it.
  void Finish() {
    const std::string where = "at the end (the host unloads the window)";
    responder_.Phase(where, true);
    responder_.OfferNext(nullptr);
    const std::size_t modals = responder_.modals().size();
    auto open = [&] { return alive_ && target_.window->IsLoaded(); };
    try {
      if (!open()) {
        print("The window was closed by the script.");
      } else {
        print("The window as the script left it:");
        if (target_.describe) target_.describe();
        if (target_.unload) target_.unload();
      }
    } catch (const std::exception& e) {
      responder_.Fail();
      print(where + ": " + e.what());
    }
    NoteModals(modals, where);
    responder_.DropUnused("(by the end of the script)");
    if (!open() || !target_.unload) return;
    // The library is not left loaded under a window of its own.
    responder_.Fail();
    print(where + ": the window refused to unload; the host closes it without saving");
    responder_.CloseDown("the host closes the window without saving");
    try {
      target_.unload();
    } catch (const std::exception& e) {
      print(std::string("the host closes the window without saving: ") + e.what());
    }
    if (open()) print("The window stays open.");
  }

  const Script& script_;
  Target& target_;
  ScriptResponder& responder_;
  std::FILE* out_;
  ui::Window::Alive alive_;
  int expectFailures_ = 0;
};

}  // namespace

ScriptResponder& InstallResponder(std::FILE* out) {
  auto responder = std::make_unique<ScriptResponder>(out);
  ScriptResponder& ref = *responder;
  ui::Responder::install(std::move(responder));
  return ref;
}

int Run(const Script& script, Target& target, ScriptResponder& responder, std::FILE* out) {
  if (!target.window) throw std::invalid_argument("a script needs a shown window to act on");
  return Runner(script, target, responder, out).Run();
}

void RequirePictureFolder(Script& script, bool haveFolder) {
  if (haveFolder) return;
  for (const Step& step : script.steps)
    if (step.command == Command::Picture)
      script.errors.push_back({step.line, "picture needs a folder for its files: add --pictures DIR to the command"});
}

}  // namespace brennick::demo::script
