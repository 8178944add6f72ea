// What the platform asks while a script runs, answered from the script: the answers its lines queued
// for message boxes and host dialogs, and for a pop-up menu the item the step after the one that
// popped it up names. Everything asked is printed as it happens.
#pragma once
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/script.h"
#include "platform/ui/responder.h"

namespace brennick::demo::script {

// An item of the host's menus found by what a script line says of it.
struct MenuMatch {
  ui::Menu* item = nullptr;
  std::string problem;  // why nothing was found, when nothing was
};

// `text` is a menu's name ("mnuEditNew", "mnuListEditMenu(3)") or a caption path: captions from any
// level down to the item, "/" between them, compared without their access keys ("(&N)", "&") and
// trailing "...". The items under `roots` (and the roots) are searched; separators never match.
MenuMatch FindMenuItem(const std::vector<ui::Menu*>& roots, const std::string& text);
// The captions from the top menu down to the item, as the host shows them: "编辑(&E)/新增单据(&N)".
std::string MenuPath(const ui::Menu& item);
// A pop-up menu is a top-level menu hidden in the menu bar.
bool InPopup(const ui::Menu& item);

class ScriptResponder final : public ui::TestResponder {
 public:
  explicit ScriptResponder(std::FILE* out) : out_(out) {}

  // Where what is asked now comes from, as printed ("line 7", "at the end"). Strict: a box or dialog
  // with no answer queued is a failure (before the script runs, defaults are taken silently).
  void Phase(std::string where, bool strict);
  // The host closes the window after the script could not: every box answers No where it offers No
  // (its default elsewhere) and every dialog is cancelled, none of it counted as a failure.
  void CloseDown(std::string where);
  // Where what is asked now comes from, as printed.
  const std::string& Where() const { return where_; }
  void Queue(const Step& answer);
  // The step after the one about to run, when it is a menu step a pop-up menu may take its choice from.
  void OfferNext(const Step* next);
  // The step offered that a pop-up menu took its choice from, once; nullptr when none was taken.
  const Step* TakeTaken() { return std::exchange(taken_, nullptr); }
  // Who acts in a window the library shows modally: the runner, with the steps for it. Without one
  // the window is closed by its close box as soon as it shows.
  void OnModal(std::function<void(ui::Form&)> handler) { onModal_ = std::move(handler); }
  // Reports the queued answers nothing asked for and drops them; returns how many there were.
  int DropUnused(const std::string& by);
  // Drops the queued answers without a word (the script stopped before the step they were for).
  void Forget() { answers_.clear(); }

  int Failures() const { return failures_; }
  void Fail() { ++failures_; }
  // A pop-up menu could not give the item the next step named: the script cannot go on.
  bool StopAsked() const { return stop_; }
  const std::string& StopReason() const { return stopReason_; }

  int messageBox(ui::HWND owner, const std::string& text, const std::string& caption, int style) override;
  ui::Menu* popupMenu(ui::Form& form, ui::Menu& menu) override;
  std::optional<std::string> dialog(const std::string& kind, const std::string& detail) override;
  void modalForm(ui::Form& form) override;

 private:
  struct Pending {
    int line = 0;
    std::string text;
    bool quoted = false;
  };
  void print(const std::string& text);

  std::FILE* out_;
  std::string where_ = "while showing the bill";
  bool strict_ = false;
  bool closingDown_ = false;
  std::deque<Pending> answers_;
  const Step* next_ = nullptr;
  const Step* taken_ = nullptr;
  std::function<void(ui::Form&)> onModal_;
  int failures_ = 0;
  bool stop_ = false;
  std::string stopReason_;
};

}  // namespace brennick::demo::script
