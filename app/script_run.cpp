#include "app/script_run.h"

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>

#include "app/script.h"
#include "app/script_responder.h"
#include "platform/picture/picture.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/dump.h"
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
      : steps_(script.steps), target_(target), responder_(responder), out_(out) {
    if (target.window) SetHome(*target.window);
    responder_.OnModal([this](ui::Form& dialog) { Modal(dialog); });
  }
  ~Runner() { responder_.OnModal(nullptr); }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  int Run() {
    // Without a window of its own the host opens its dialog, and the steps run inside it; those left
    // once it has closed find no window to act in.
    if (!target_.window) OpenDialog();
    RunSteps(nullptr);
    if (!stopped_.empty()) {
      print(stopped_);
      responder_.Forget();
    }
    Finish();
    const int failures = responder_.Failures() + expectFailures_;
    if (!stopped_.empty())
      print("The script stopped before its end.");
    else if (failures == 0)
      print("The script ran to its end, and everything it expected held.");
    else
      print("The script ran to its end with " + std::to_string(failures) + (failures == 1 ? " failure." : " failures."));
    return stopped_.empty() && failures == 0 ? 0 : 1;
  }

 private:
  // A window that may go away while the steps run.
  struct Shown {
    ui::Form* form = nullptr;
    ui::Window::Alive alive;
    bool Open() const { return alive && form->IsLoaded() && form->Visible(); }
  };

  void print(const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
  }

  void SetHome(ui::Form& form) {
    home_ = {&form, form.alive()};
    homeName_ = form.Name();
  }

  // The window the host showed (or the dialog it opened), which plain control names address.
  ui::Form& Home() {
    if (!home_.alive || !home_.form->IsLoaded())
      throw Stop(target_.window ? std::string("the bill window is no longer open")
                                : "the window " + (homeName_.empty() ? std::string("of the host") : homeName_) +
                                      " is no longer open");
    return *home_.form;
  }

  // The window a person looks at: the innermost dialog open, else the host's window.
  ui::Form& OnTop() {
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
      if (it->Open()) return *it->form;
    return Home();
  }

  // Runs the steps from the cursor on; in a dialog, only while it is open and the next steps are for it.
  void RunSteps(const Shown* dialog) {
    while (cursor_ < steps_.size() && stopped_.empty()) {
      if (dialog && (!dialog->Open() || !ForDialog(*dialog->form))) return;
      const Step& step = steps_[cursor_++];
      lastLine_ = step.line;
      try {
        switch (step.command) {
          case Command::Answer: responder_.Queue(step); break;
          case Command::Expect: Expect(step); break;
          case Command::Picture: Picture(step); break;
          default: Act(step, dialog);
        }
      } catch (const std::exception& e) {
        if (stopped_.empty())
          stopped_ = "line " + std::to_string(step.line) + ": " + step.source + " could not be done: " + e.what();
      }
      if (stopped_.empty() && responder_.StopAsked()) stopped_ = responder_.StopReason();
    }
  }

  // Whether the step at the cursor is for the dialog: an expect or a picture (they only look, and the
  // dialog is in front); a step that acts and names one of its controls, types or presses a key (keys go
  // to the dialog in front); an answer when the next step that acts is for the dialog (answers at the
  // script's end are for the host).
  bool ForDialog(const ui::Form& dialog) const {
    std::size_t next = cursor_;
    if (steps_[next].command == Command::Expect || steps_[next].command == Command::Picture) return true;
    while (next < steps_.size() && !Acts(steps_[next].command)) ++next;
    if (next == steps_.size()) return false;
    const Step& step = steps_[next];
    switch (step.command) {
      case Command::Type:
      case Command::Key: return true;
      case Command::Menu: return false;  // the host's menus lie behind a modal dialog
      default:
        return step.control.form.empty() ? home_.form == &dialog && home_.alive : step.control.form == dialog.Name();
    }
  }

  // The host opens its dialog; the steps run inside, while it is open.
  void OpenDialog() {
    const std::string where = "as the host opens its window";
    responder_.Phase(where, true);
    const std::size_t modals = responder_.modals().size();
    try {
      if (target_.open) target_.open();
    } catch (const std::exception& e) {
      if (stopped_.empty()) stopped_ = where + ": " + e.what();
    }
    NoteModals(modals, where);
    if (!home_.form && stopped_.empty()) stopped_ = "the host's window did not open: the script was not run";
    responder_.DropUnused("(by line " + std::to_string(lastLine_) + ")");
  }

  // A window the library shows modally: printed, then the steps for it run while it is open.
  void Modal(ui::Form& form) {
    const std::string where = responder_.Where(), name = form.Name();
    print(where + ": the window " + name + " " + Quote(form.Caption()) + " is shown modally:");
    std::fputs(WindowText(form).c_str(), out_);
    std::fflush(out_);
    if (!target_.window && !home_.form) SetHome(form);
    const Shown dialog{&form, form.alive()};
    SkipTaken();
    dialogs_.push_back(dialog);
    RunSteps(&dialog);
    dialogs_.pop_back();
    if (!dialog.Open()) {
      print("line " + std::to_string(lastLine_) + ": the window " + name + " closed");
      return;
    }
    std::string why;
    if (!stopped_.empty())
      why = "the script stopped";
    else if (cursor_ >= steps_.size())
      why = "no step of the script is left for it";
    else
      why = "line " + std::to_string(steps_[cursor_].line) + " is for another window";
    print(where + ": " + why + ": the window " + name + " is closed by its close box");
  }

  // A step that acts, with the answers queued for it.
  void Act(const Step& step, const Shown* dialog) {
    const std::string where = "line " + std::to_string(step.line);
    responder_.Phase(where, true);
    responder_.OfferNext(cursor_ < steps_.size() ? &steps_[cursor_] : nullptr);
    const std::size_t modals = responder_.modals().size();
    auto after = [&] {
      SkipTaken();
      responder_.OfferNext(nullptr);
      NoteModals(modals, where);
    };
    try {
      Do(step, dialog);
    } catch (...) {
      after();
      throw;
    }
    after();
    if (target_.after) target_.after(where);
    // The answers queued before a step that closes a dialog are also for what its closing brings.
    if (!dialog || dialog->Open()) responder_.DropUnused("(by " + where + ": " + step.source + ")");
  }

  // A pop-up menu took its choice from the step at the cursor: that step is done.
  void SkipTaken() {
    const Step* taken = responder_.TakeTaken();
    if (taken && cursor_ < steps_.size() && taken == &steps_[cursor_]) lastLine_ = steps_[cursor_++].line;
  }

  // A window that refused the close box the host closed it with is hidden: said once.
  void NoteModals(std::size_t before, const std::string& where) {
    const auto& modals = responder_.modals();
    for (std::size_t k = before; k < modals.size(); ++k)
      if (modals[k].leftOpen && noted_.insert(k).second)
        print(where + ": the window " + modals[k].form + " refused to close; the host hid it");
  }

  void Do(const Step& step, const Shown* dialog) {
    auto inFront = [&] {
      if (dialog && !dialog->Open()) throw Stop("the window " + dialog->form->Name() + " is no longer open");
      if (!dialog) Home();
    };
    switch (step.command) {
      case Command::Click:
      case Command::DblClick:
      case Command::RClick: Click(step); break;
      case Command::Type:
        inFront();
        ui::input::typeText(step.text);
        break;
      case Command::Key:
        inFront();
        ui::input::press(step.keyCode, step.shift);
        break;
      case Command::Menu: Menu(step); break;
      default: break;
    }
  }

  // The window a control's name is of: a dialog open by its name, else the host's window.
  ui::Form& FormOf(const ControlRef& ref) {
    if (ref.form.empty() || (home_.form && ref.form == homeName_)) return Home();
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
      if (it->Open() && it->form->Name() == ref.form) return *it->form;
    throw Stop("no window " + ref.form + " is open");
  }

  ui::Window& Find(const ControlRef& ref) {
    if (ref.form.empty() && !ref.cell && ref.index < 0)
      for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it)
        if (it->Open() && it->form->Name() == ref.name) return *it->form;
    ui::Form& form = FormOf(ref);
    const std::string whose = ref.form.empty() ? "the window" : "the window " + ref.form;
    if (!ref.cell && ref.index < 0 && ref.name == form.Name()) return form;
    if (ref.cell) {
      auto* grid = dynamic_cast<ui::FlexGrid*>(form.FindControl(ref.name));
      if (!grid) throw Stop(whose + " has no grid " + ref.name);
      if (ref.row >= grid->Rows() || ref.col >= grid->Cols())
        throw Stop("the grid " + ref.name + " has " + std::to_string(grid->Rows()) + " rows and " +
                   std::to_string(grid->Cols()) + " columns: there is no cell " + ref.Text());
      return *grid;
    }
    ui::Control* control = form.FindControl(ref.name, ref.index);
    if (!control) throw Stop(whose + " has no control " + ref.Text());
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
    auto* upDown = dynamic_cast<ui::UpDown*>(&w);
    if (upDown && (step.command != Command::Click || step.half == 0))
      throw Stop(step.control.Text() + " is an up/down control: click its up or down button (click " +
                 step.control.Text() + " up)");
    if (!upDown && step.half != 0) throw Stop(step.control.Text() + " is no up/down control: it has no up or down button");
    if (upDown) {
      if (step.half > 0)
        ui::input::upClick(*upDown);
      else
        ui::input::downClick(*upDown);
    } else if (step.control.cell) {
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
    Home();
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
    ui::Form& form = OnTop();
    const fs::path folder(target_.pictures);
    fs::create_directories(folder);
    const fs::path file = folder / (step.text + ".png");
    picture::WritePicture(form, file.string());
    print("line " + std::to_string(step.line) + ": wrote " + file.string());
  }

  // The host's part once the person is done, with the answers the script left queued for it.
  void Finish() {
    if (!target_.window) {
      const std::string where = "at the end";
      responder_.Phase(where, true);
      try {
        if (target_.describe) target_.describe();
      } catch (const std::exception& e) {
        responder_.Fail();
        print(where + ": " + e.what());
      }
      responder_.DropUnused("(by the end of the script)");
      return;
    }
    const std::string where = "at the end (the host unloads the window)";
    responder_.Phase(where, true);
    responder_.OfferNext(nullptr);
    const std::size_t modals = responder_.modals().size();
    auto open = [&] { return home_.alive && home_.form->IsLoaded(); };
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

  const std::vector<Step>& steps_;
  Target& target_;
  ScriptResponder& responder_;
  std::FILE* out_;
  Shown home_;
  std::string homeName_;
  std::vector<Shown> dialogs_;  // the dialogs open, the innermost last
  std::size_t cursor_ = 0;      // the next step to run
  int lastLine_ = 0;            // the line of the step run last
  std::string stopped_;         // why the script stopped; empty while it runs
  std::set<std::size_t> noted_;
  int expectFailures_ = 0;
};

}  // namespace

ScriptResponder& InstallResponder(std::FILE* out) {
  auto responder = std::make_unique<ScriptResponder>(out);
  ScriptResponder& ref = *responder;
  ui::Responder::install(std::move(responder));
  return ref;
}

std::string WindowText(const ui::Form& form) {
  ui::DumpOptions dump;
  dump.hidden = false;
  dump.zeroWidthColumns = false;
  return ui::Dump(form, dump);
}

int Run(const Script& script, Target& target, ScriptResponder& responder, std::FILE* out) {
  if (!target.window && !target.open) throw std::invalid_argument("a script needs a shown window to act on");
  return Runner(script, target, responder, out).Run();
}

void RequirePictureFolder(Script& script, bool haveFolder) {
  if (haveFolder) return;
  for (const Step& step : script.steps)
    if (step.command == Command::Picture)
      script.errors.push_back({step.line, "picture needs a folder for its files: add --pictures DIR to the command"});
}

}  // namespace brennick::demo::script
