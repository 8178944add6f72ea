// The host's system service (held by the library in mgclsSys): the window list that hands each bill
// window its main-control object, the active window, and the notifications after saving and deleting.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

// The host's menu and toolbar commands for one bill window. The window implements this and advises its
// MainControl; each event runs on the host's user-interface thread.
struct MainControlEvents {
  virtual void EditNew() {}
  virtual void EditDel() {}
  virtual void EditFilter() {}
  virtual void EditInsLine() {}
  virtual void EditDelLine() {}
  virtual void EditShowList() {}
  virtual void EditShowAll() {}
  virtual void EditInActive() {}
  virtual void EditSearch() {}
  virtual void FilePrint() {}
  virtual void FilePrintReceipt() {}
  // The item chosen in the host main window's bill menu (mnuListEditMenu) or line menu.
  virtual void ListEditMenu(Integer intIndex) { (void)intIndex; }
  virtual void ListActivityMenu(Integer intIndex) { (void)intIndex; }
  virtual void ChildActive() {}
  virtual void ReceiptList() {}
  virtual void ReceiptPosition() {}

 protected:
  ~MainControlEvents() = default;
};

// The host message codes pending for a window (HostMessageCode: 71 the approval state changed, ...).
struct MessageList : com::IUnknown {
  virtual Long Count() = 0;
  // The code at position index (from 0).
  virtual Long Item(Long index) = 0;
  // Removes the code given as text ("71"); a code not pending is ignored.
  virtual void Remove(std::string_view codeText) = 0;

 protected:
  ~MessageList() = default;
};

// The per-window object through which the host's menus reach a bill window.
struct MainControl : com::IUnknown {
  // Connects the window's handler of the events; the control does not own it. Unadvise before the
  // handler goes.
  virtual void Advise(MainControlEvents* sink) = 0;
  virtual void Unadvise(MainControlEvents* sink) = 0;
  // The pending host message codes, in the order they arrived.
  virtual std::vector<Long> Messages() = 0;
  virtual com::ComPtr<host::MessageList> MessageList() = 0;

 protected:
  ~MainControl() = default;
};

struct WindowList : com::IUnknown {
  // Registers a bill window when it loads and returns its main control.
  virtual com::ComPtr<MainControl> Add(ui::Form* form) = 0;
  // Unregisters the window when it unloads; an unknown window is ignored.
  virtual void Remove(ui::Form* form) = 0;

 protected:
  ~WindowList() = default;
};

struct SystemService : com::IUnknown {
  virtual com::ComPtr<host::WindowList> WindowList() = 0;
  // Tells the host which bill window is active (its handle as decimal text).
  virtual void SetActiveWindow(std::string_view strHwnd) = 0;
  // Announces a committed change: the sender's handle (0 for none) and the HostNotifyCode (bill type + 30:
  // 42 after a sale order, 31 after a purchase order was saved or deleted).
  virtual void NotifyForms(Long lngHwnd, Long lngMessage) = 0;

 protected:
  ~SystemService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::MessageList> {
  static constexpr IID value{0xBF754CCF, 0x53F3, 0x5587, {0xBE, 0x16, 0x75, 0xF1, 0xBF, 0x16, 0x3F, 0x89}};
};
template <>
struct InterfaceId<host::MainControl> {
  static constexpr IID value{0x9657829E, 0xD70E, 0x5AFD, {0xB7, 0xC2, 0xC7, 0x41, 0x1F, 0x97, 0x93, 0x93}};
};
template <>
struct InterfaceId<host::WindowList> {
  static constexpr IID value{0xA91D8A03, 0x6FEC, 0x5A17, {0x92, 0x6A, 0xBE, 0x27, 0x13, 0x16, 0xFF, 0xC3}};
};
template <>
struct InterfaceId<host::SystemService> {
  static constexpr IID value{0x84BFB8A3, 0x77C4, 0x5DF5, {0x86, 0x49, 0x41, 0x22, 0x9F, 0x33, 0xD1, 0x16}};
};
}  // namespace com
