/*
 * Keeps one process-wide responder and implements TestResponder, which answers message boxes,
 * pop-up menus, modal forms and host dialogs from queues a test fills before acting. Each
 * answering method takes the front of its queue, or for modal scripts and dialog replies the first
 * entry matching the form name or kind. It checks the answer against what was shown, records the
 * showing and returns the result; mistakes are listed in errors_ instead of thrown. A modal
 * showing is recorded when it starts and finished later by noteModalEnd, with openModals_ pairing
 * each end with the innermost start.
 */
#include "platform/ui/responder.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

namespace ui {
namespace {
// Created on first use with a default TestResponder, so current() has an object to return before
// any install.
std::unique_ptr<Responder>& slot() {
  static std::unique_ptr<Responder> r = std::make_unique<TestResponder>();
  return r;
}
}  // namespace

Responder& Responder::current() { return *slot(); }

Responder& Responder::install(std::unique_ptr<Responder> responder) {
  // A null responder is replaced by a fresh TestResponder, so the slot is never left empty.
  if (!responder) responder = std::make_unique<TestResponder>();
  slot() = std::move(responder);
  return *slot();
}

TestResponder& TestResponder::install() {
  auto r = std::make_unique<TestResponder>();
  // The reference is taken before the pointer moves into the slot. The slot owns the object, so
  // the reference stays valid until the next install replaces it.
  auto& ref = *r;
  Responder::install(std::move(r));
  return ref;
}

void TestResponder::answer(int button) { answers_.push_back(button); }

void TestResponder::answer(std::initializer_list<int> buttons) {
  for (int b : buttons) answers_.push_back(b);
}

void TestResponder::onBox(std::function<std::optional<int>(const BoxRecord&)> handler) { onBox_ = std::move(handler); }

void TestResponder::choose(std::string captionOrName) { choices_.emplace_back(std::move(captionOrName)); }

// A nullopt entry uses up the next pop-up menu without choosing anything.
void TestResponder::chooseNothing() { choices_.emplace_back(std::nullopt); }

void TestResponder::onModal(std::string formName, std::function<void(Form&)> script) {
  scripts_.push_back(Script{std::move(formName), std::move(script)});
}

void TestResponder::reply(std::string kind, std::string answer) {
  replies_.push_back(Reply{std::move(kind), std::move(answer)});
}

// A nullopt answer makes the next dialog of this kind return nullopt, which means cancelled.
void TestResponder::cancelNext(std::string kind) { replies_.push_back(Reply{std::move(kind), std::nullopt}); }

std::size_t TestResponder::pendingScripts() const { return scripts_.size(); }

// The queues and the onBox handler are kept.
void TestResponder::clearRecords() {
  boxes_.clear();
  popups_.clear();
  modals_.clear();
  openModals_.clear();
  dialogs_.clear();
  errors_.clear();
}

int TestResponder::messageBox(HWND owner, const std::string& text, const std::string& caption, int style) {
  BoxRecord rec{owner, text, caption, style, 0, false};
  auto offered = MessageBoxButtons(style);
  // The queue comes first; the onBox handler is asked only when the queue is empty.
  if (!answers_.empty()) {
    int a = answers_.front();
    // The front answer is used up even when it is rejected below, so a bad answer never slides
    // onto a later box.
    answers_.pop_front();
    if (std::find(offered.begin(), offered.end(), a) != offered.end()) {
      rec.answer = a;
      rec.queued = true;
    } else {
      errors_.push_back("answer " + std::to_string(a) + " queued for a box that offers only " +
                        DescribeMessageBoxStyle(style) + ": \"" + text + "\"");
    }
  } else if (onBox_) {
    // An answer from the handler is checked the same way but leaves rec.queued false.
    if (auto a = onBox_(rec)) {
      if (std::find(offered.begin(), offered.end(), *a) != offered.end())
        rec.answer = *a;
      else
        errors_.push_back("onBox answered " + std::to_string(*a) + " for a box that offers only " +
                          DescribeMessageBoxStyle(style) + ": \"" + text + "\"");
    }
  }
  // Zero means no usable answer, so the style's default button answers. This happens with an empty
  // queue and no handler, a rejected answer, or a handler returning nullopt.
  if (rec.answer == 0) rec.answer = MessageBoxDefaultAnswer(style);
  boxes_.push_back(rec);
  return rec.answer;
}

Menu* TestResponder::popupMenu(Form& form, Menu& menu) {
  PopupRecord rec;
  rec.form = form.Name();
  rec.menu = menu.FullName();
  // Captions and enabled flags of the visible items are recorded before any choice, in menu order.
  auto items = menu.VisibleItems();
  for (Menu* m : items) {
    rec.items.push_back(m->Caption());
    rec.enabled.push_back(m->Enabled());
  }
  Menu* chosen = nullptr;
  if (!choices_.empty()) {
    auto want = choices_.front();
    choices_.pop_front();
    if (want) {
      for (Menu* m : items)
        if (m->Caption() == *want || m->FullName() == *want) {
          chosen = m;
          break;
        }
      if (!chosen) {
        errors_.push_back("pop-up menu " + rec.menu + " has no visible item \"" + *want + "\"");
      } else if (!chosen->Enabled() || chosen->IsSeparator()) {
        errors_.push_back("pop-up menu item \"" + *want + "\" of " + rec.menu + " cannot be chosen (disabled)");
        chosen = nullptr;
      }
    }
  }
  // With no choice, rec.chosen stays empty.
  if (chosen) rec.chosen = chosen->Caption();
  popups_.push_back(rec);
  return chosen;
}

void TestResponder::modalForm(Form& form) {
  ModalRecord rec{form.Name(), form.Caption(), false, false, false};
  // The first queued script whose name matches or is empty wins, so an empty-name script queued
  // earlier runs before a later named one.
  auto it = std::find_if(scripts_.begin(), scripts_.end(),
                         [&](const Script& s) { return s.form.empty() || s.form == form.Name(); });
  std::function<void(Form&)> script;
  if (it != scripts_.end()) {
    // The script is taken out of the queue before it runs, so a modal it shows cannot pick up the
    // same script again.
    script = std::move(it->fn);
    scripts_.erase(it);
    rec.scripted = true;
  }
  modals_.push_back(rec);
  // The record and its open-stack entry go in before the script runs. Modals shown from inside the
  // script then stack above it, and their ends pair with their own records.
  openModals_.push_back(modals_.size() - 1);
  if (script) script(form);
}

void TestResponder::noteModalEnd(bool closedByPlatform, bool leftOpen) {
  // The innermost modal showing ends first.
  if (openModals_.empty()) return;
  std::size_t i = openModals_.back();
  openModals_.pop_back();
  // Writes only when the index still lies inside modals_.
  if (i < modals_.size()) {
    modals_[i].closedByPlatform = closedByPlatform;
    modals_[i].leftOpen = leftOpen;
  }
}

std::optional<std::string> TestResponder::dialog(const std::string& kind, const std::string& detail) {
  DialogRecord rec{kind, detail, std::nullopt};
  // The first reply of this kind is used wherever it sits in the queue; replies of other kinds
  // stay queued. With none, the dialog is cancelled.
  auto it = std::find_if(replies_.begin(), replies_.end(), [&](const Reply& r) { return r.kind == kind; });
  if (it != replies_.end()) {
    rec.answer = it->answer;
    replies_.erase(it);
  }
  dialogs_.push_back(rec);
  return rec.answer;
}

}  // namespace ui
