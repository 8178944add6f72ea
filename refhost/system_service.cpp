/*
 * Implements the host's system service: a window list that gives each form one MainControlObject,
 * which dispatches commands to its advised event sinks. Each control owns a shared vector of
 * message codes. Post adds a code once, and MessageList hands out a view over that same vector, so
 * the view's Remove changes what Messages returns later. PostToAll posts to every listed control.
 * SetActiveWindow and NotifyForms only record what they are given.
 */
#include "refhost/system_service.h"

#include <algorithm>

#include "platform/ui/form.h"

namespace refhost {
namespace {

using host::Long;

// Holds the control's vector through a shared pointer, so it reads and removes live entries rather
// than a snapshot.
class MessageListObject final : public com::RefCounted<host::MessageList> {
 public:
  explicit MessageListObject(std::shared_ptr<std::vector<Long>> messages) : messages_(std::move(messages)) {}

  Long Count() override { return static_cast<Long>(messages_->size()); }

  Long Item(Long index) override {
    // Positions are zero-based; for example, with two messages Item(2) throws.
    if (index < 0 || index >= Count())
      throw host::Error("MessageList.Item: no message at position " + std::to_string(index));
    return (*messages_)[static_cast<std::size_t>(index)];
  }

  // The code arrives as text and is compared with each code's decimal text, so "7" matches 7 but
  // "07" does not. Only the first match is removed, and an unknown code is ignored.
  void Remove(std::string_view codeText) override {
    const std::string text(codeText);
    auto it = std::find_if(messages_->begin(), messages_->end(),
                           [&](Long code) { return std::to_string(code) == text; });
    if (it != messages_->end()) messages_->erase(it);
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::MessageList>(); }

 private:
  std::shared_ptr<std::vector<Long>> messages_;
};

}  // namespace

// ---- MainControlObject ----------------------------------------------------------------------------------

MainControlObject::MainControlObject(ui::Form* form)
    : form_(form), messages_(std::make_shared<std::vector<Long>>()) {
  // Without a form no Activate handler is connected, so ChildActive is raised only by explicit
  // Raise calls.
  if (form_)
    activation_ = form_->Activate.connect([this] {
      // The window may leave the list (and drop this control) while it handles the event.
      const com::ComPtr<MainControlObject> keep(this);
      Raise(MainCommand::ChildActive);
    });
}

bool MainControlObject::answers(com::REFIID riid) const { return riid == com::iidOf<host::MainControl>(); }

void MainControlObject::Advise(host::MainControlEvents* sink) {
  // Null sinks and repeats are ignored, so each sink gets each event once. The list holds raw
  // pointers and keeps no sink alive.
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void MainControlObject::Unadvise(host::MainControlEvents* sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

// Returns a copy, so later Post or Remove calls do not change a vector already handed out.
std::vector<Long> MainControlObject::Messages() { return *messages_; }

com::ComPtr<host::MessageList> MainControlObject::MessageList() { return com::make<MessageListObject>(messages_); }

void MainControlObject::Post(Long code) {
  // A code already waiting is not added again, so PostToAll can be repeated without duplicates.
  if (std::find(messages_->begin(), messages_->end(), code) == messages_->end()) messages_->push_back(code);
}

// index is passed on only for ListEditMenu and ListActivityMenu. The result is true when at least
// one sink was advised as the event started.
bool MainControlObject::Raise(MainCommand command, host::Integer index) {
  // A handler may unadvise (the window unloads) while the event runs: walk a copy.
  const auto sinks = sinks_;
  for (auto* s : sinks) {
    switch (command) {
      case MainCommand::EditNew: s->EditNew(); break;
      case MainCommand::EditDel: s->EditDel(); break;
      case MainCommand::EditFilter: s->EditFilter(); break;
      case MainCommand::EditInsLine: s->EditInsLine(); break;
      case MainCommand::EditDelLine: s->EditDelLine(); break;
      case MainCommand::EditShowList: s->EditShowList(); break;
      case MainCommand::EditShowAll: s->EditShowAll(); break;
      case MainCommand::EditInActive: s->EditInActive(); break;
      case MainCommand::EditSearch: s->EditSearch(); break;
      case MainCommand::FilePrint: s->FilePrint(); break;
      case MainCommand::FilePrintReceipt: s->FilePrintReceipt(); break;
      case MainCommand::ListEditMenu: s->ListEditMenu(index); break;
      case MainCommand::ListActivityMenu: s->ListActivityMenu(index); break;
      case MainCommand::ChildActive: s->ChildActive(); break;
      case MainCommand::ReceiptList: s->ReceiptList(); break;
      case MainCommand::ReceiptPosition: s->ReceiptPosition(); break;
    }
  }
  return !sinks.empty();
}

// ---- the window list ---------------------------------------------------------------------------------------

class SystemServiceObject::List final : public com::RefCounted<host::WindowList> {
 public:
  com::ComPtr<host::MainControl> Add(ui::Form* form) override {
    if (!form) throw host::Error("WindowList.Add: no window given");
    // Adding a form that is already listed returns its existing control, so each form has a single
    // control and message list.
    if (auto existing = find(form)) return existing;
    auto control = com::make<MainControlObject>(form);
    entries_.push_back(control);
    return control;
  }

  // Drops only the list's reference; a caller still holding the control's ComPtr keeps it alive.
  void Remove(ui::Form* form) override {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const com::ComPtr<MainControlObject>& c) { return c->Form() == form; }),
                   entries_.end());
  }

  com::ComPtr<MainControlObject> find(const ui::Form* form) const {
    for (const auto& c : entries_)
      if (c->Form() == form) return c;
    // Linear search in the order windows were added; a form that is not listed gives null.
    return nullptr;
  }

  const std::vector<com::ComPtr<MainControlObject>>& entries() const { return entries_; }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::WindowList>(); }

 private:
  std::vector<com::ComPtr<MainControlObject>> entries_;
};

// ---- SystemServiceObject -------------------------------------------------------------------------------------

SystemServiceObject::SystemServiceObject() : list_(com::make<List>()) {}

bool SystemServiceObject::answers(com::REFIID riid) const { return riid == com::iidOf<host::SystemService>(); }

com::ComPtr<host::WindowList> SystemServiceObject::WindowList() { return list_; }

void SystemServiceObject::SetActiveWindow(std::string_view strHwnd) { activeWindow_ = std::string(strHwnd); }

void SystemServiceObject::NotifyForms(Long lngHwnd, Long lngMessage) {
  notifications_.push_back({lngHwnd, lngMessage});
}

std::vector<ui::Form*> SystemServiceObject::Windows() const {
  std::vector<ui::Form*> out;
  // Windows come back in the order they were first added.
  for (const auto& c : list_->entries()) out.push_back(c->Form());
  return out;
}

com::ComPtr<MainControlObject> SystemServiceObject::MainControlOf(const ui::Form* form) const {
  return list_->find(form);
}

void SystemServiceObject::PostToAll(Long code) {
  // Each listed control gets the code once, except those already holding it.
  for (const auto& c : list_->entries()) c->Post(code);
}

}  // namespace refhost
