// The reference host's system service: the window list that hands each bill window a main control,
// the active window and the notifications. Tests (and the demo) act as the host's menus by raising
// the main controls' events, post host messages to windows, and read what the windows told the host.
// A listed window that becomes the active one on the platform (shown, or activated by the person) gets
// ChildActive from its main control, after its own Activate, as the host tells a child window.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/system.h"
#include "platform/ui/event.h"

namespace refhost {

// The host's menu and toolbar commands, as MainControl events.
enum class MainCommand {
  EditNew,
  EditDel,
  EditFilter,
  EditInsLine,
  EditDelLine,
  EditShowList,
  EditShowAll,
  EditInActive,
  EditSearch,
  FilePrint,
  FilePrintReceipt,
  ListEditMenu,      // with the item's index
  ListActivityMenu,  // with the item's index
  ChildActive,
  ReceiptList,
  ReceiptPosition,
};

class MainControlObject final : public com::RefCounted<host::MainControl> {
 public:
  explicit MainControlObject(ui::Form* form);

  void Advise(host::MainControlEvents* sink) override;
  void Unadvise(host::MainControlEvents* sink) override;
  std::vector<host::Long> Messages() override;
  com::ComPtr<host::MessageList> MessageList() override;

  ui::Form* Form() const { return form_; }
  // Raises the event on every handler advised, in the order they were advised. index is the menu item
  // of ListEditMenu and ListActivityMenu. Returns false when no handler is advised.
  bool Raise(MainCommand command, host::Integer index = 0);
  // Leaves a host message code pending for the window (a code already pending is not repeated).
  void Post(host::Long code);

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  ui::Form* form_;
  ui::Subscription activation_;  // the form's Activate, which raises ChildActive
  std::vector<host::MainControlEvents*> sinks_;
  std::shared_ptr<std::vector<host::Long>> messages_;
};

struct Notification {
  host::Long hwnd = 0;
  host::Long message = 0;
  friend bool operator==(const Notification&, const Notification&) = default;
};

class SystemServiceObject final : public com::RefCounted<host::SystemService> {
 public:
  SystemServiceObject();

  com::ComPtr<host::WindowList> WindowList() override;
  void SetActiveWindow(std::string_view strHwnd) override;
  void NotifyForms(host::Long lngHwnd, host::Long lngMessage) override;

  // The windows listed now, in the order they were added.
  std::vector<ui::Form*> Windows() const;
  // The main control of a listed window; empty when the window is not listed.
  com::ComPtr<MainControlObject> MainControlOf(const ui::Form* form) const;
  // Posts a host message code to every listed window.
  void PostToAll(host::Long code);
  // The handle text of the last SetActiveWindow ("" when none yet).
  const std::string& ActiveWindow() const { return activeWindow_; }
  const std::vector<Notification>& Notifications() const { return notifications_; }

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  class List;
  com::ComPtr<List> list_;
  std::string activeWindow_;
  std::vector<Notification> notifications_;
};

}  // namespace refhost
