// The responder: who answers what would wait for a person — message boxes, pop-up menus, modal forms
// and the host's own dialogs — and who keeps the record of what was shown.
//
// Tests install a TestResponder, queue answers and read the record back:
//
//   auto& r = ui::TestResponder::install();
//   r.answer(ui::vbYes);                       // the next message box answers Yes
//   r.choose("复制单据(&C)");                    // the next pop-up menu picks this item
//   r.onModal("frmMakeOrder", [](ui::Form& f) { ... click its buttons, type ... });
//   r.reply("BillLocator", "42");              // a host dialog of that kind answers "42"
//   ... act ...
//   ASSERT_EQ(r.boxes().size(), 1u);
//   EXPECT_EQ(r.boxes()[0].text, "单据号重复");
//
// With nothing queued: a message box answers its default button; a pop-up menu is left without a
// choice; a modal form is closed by its close box at once; a host dialog is cancelled. All of it is
// recorded either way. A queued answer that the box does not offer is not used: the box answers its
// default button and the mistake is listed in errors(). Before any install a default TestResponder
// (nothing queued) is in place.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/basics.h"

namespace ui {

class Form;
class Menu;

struct BoxRecord {
  HWND owner = 0;
  std::string text;
  std::string caption;
  int style = 0;
  int answer = 0;
  bool queued = false;  // answered from the queue (else by default or by the onBox handler)
};

struct PopupRecord {
  std::string form;                // the form that popped it up
  std::string menu;                // the menu's full name
  std::vector<std::string> items;  // captions of the visible items, in order
  std::vector<bool> enabled;       // whether each of those is enabled
  std::string chosen;              // caption of the chosen item; empty when none
};

struct ModalRecord {
  std::string form;  // Name
  std::string caption;
  bool scripted = false;          // a script acted on it
  bool closedByPlatform = false;  // still shown after the script: closed as by the close box
  bool leftOpen = false;          // that close was refused: hidden so the call could return
};

struct DialogRecord {
  std::string kind;    // e.g. "BillLocator"
  std::string detail;  // what the dialog was asked, as its caller describes it
  std::optional<std::string> answer;
};

class Responder {
 public:
  virtual ~Responder() = default;
  virtual int messageBox(HWND owner, const std::string& text, const std::string& caption, int style) = 0;
  // Returns the chosen item (one of the menu's visible, enabled items) or nullptr.
  virtual Menu* popupMenu(Form& form, Menu& menu) = 0;
  // Acts on a form shown modally; returns when it is done.
  virtual void modalForm(Form& form) = 0;
  // A host dialog of some kind; std::nullopt means cancelled.
  virtual std::optional<std::string> dialog(const std::string& kind, const std::string& detail) = 0;

  // The responder in place (a default TestResponder before any install).
  static Responder& current();
  // Puts a responder in place and returns it.
  static Responder& install(std::unique_ptr<Responder> responder);
};

class TestResponder : public Responder {
 public:
  // Installs a fresh TestResponder and returns it.
  static TestResponder& install();

  // Message boxes: answers used one per box, in order.
  void answer(int button);
  void answer(std::initializer_list<int> buttons);
  // Asked for a box when no answer is queued; std::nullopt falls back to the default button.
  void onBox(std::function<std::optional<int>(const BoxRecord&)> handler);
  // Pop-up menus: the next menu picks the visible item whose caption (or full name, e.g.
  // "mnuListEditMenu(3)") is this; chooseNothing leaves the next menu without a choice.
  void choose(std::string captionOrName);
  void chooseNothing();
  // Modal forms: the script for the next modal showing of the form of that Name ("" for any form).
  // Scripts for one name run in the order queued.
  void onModal(std::string formName, std::function<void(Form&)> script);
  // Host dialogs: the next dialog of that kind answers this.
  void reply(std::string kind, std::string answer);
  void cancelNext(std::string kind);

  const std::vector<BoxRecord>& boxes() const { return boxes_; }
  const std::vector<PopupRecord>& popups() const { return popups_; }
  const std::vector<ModalRecord>& modals() const { return modals_; }
  const std::vector<DialogRecord>& dialogs() const { return dialogs_; }
  // Script mistakes: answers a box did not offer, menu items that were not there.
  const std::vector<std::string>& errors() const { return errors_; }
  // Queued answers and choices not used yet.
  std::size_t pendingAnswers() const { return answers_.size(); }
  std::size_t pendingChoices() const { return choices_.size(); }
  std::size_t pendingScripts() const;
  // Forgets the records (not the queues).
  void clearRecords();

  int messageBox(HWND owner, const std::string& text, const std::string& caption, int style) override;
  Menu* popupMenu(Form& form, Menu& menu) override;
  void modalForm(Form& form) override;
  std::optional<std::string> dialog(const std::string& kind, const std::string& detail) override;

  // For Form::Show: how the modal showing ended.
  void noteModalEnd(bool closedByPlatform, bool leftOpen);

 private:
  std::deque<int> answers_;
  std::function<std::optional<int>(const BoxRecord&)> onBox_;
  std::deque<std::optional<std::string>> choices_;
  struct Script {
    std::string form;
    std::function<void(Form&)> fn;
  };
  std::deque<Script> scripts_;
  struct Reply {
    std::string kind;
    std::optional<std::string> answer;
  };
  std::deque<Reply> replies_;
  std::vector<BoxRecord> boxes_;
  std::vector<PopupRecord> popups_;
  std::vector<ModalRecord> modals_;
  std::vector<std::size_t> openModals_;
  std::vector<DialogRecord> dialogs_;
  std::vector<std::string> errors_;
};

}  // namespace ui
