// The reference host's main window (mfrmMain) with its menus, pop-ups and utility object
// (mclsDllInterface), and the window that owns the bill windows (mfrmMainOther).
//
// The menus are the platform's, held by the main window's form: the File and Edit menus the bill
// windows set, and the pop-ups mnulistedit (items mnuListEditMenu(0..)) and mnuListActivity (items
// mnuListActivityMenu(0..)) they fill before popping them up. Choosing an item does what the host's
// menus do: it raises the matching MainControl event on the host's active child window
// (mnuEditNew -> EditNew, mnuListEditMenu(7) -> ListEditMenu(7), ...). Items with no bill-window
// command (print setup, paste, edit, use, columns) do nothing here.
//
// The host's active child window is the listed bill window (SystemService's window list) that the
// platform has active; while a window the host does not list is active (a dialog), it is the listed
// window that last told the host it was active (SetActiveWindow), when it is still shown; with no
// such window, it is the platform's active form unless that is the main window itself.
//
// What the host shows asks the platform's responder (tests script it with responder.reply(kind,
// answer)); every call is recorded in Calls() whether or not something was shown:
//   "BillFilter", "BillList"
//                     CallBillList ("receiptType=12 filter=True"): the filter first when asked, then the
//                     bills listed, one line each; a listed bill's ID as the answer opens it (printing.h)
//   "RelationList"    ShowRelationList ("window=<active child's Name>"); the answer is not read
//   "Bill"            ShowBill ("receiptType=11 activity=5 module=7"); the answer is not read. A stock
//                     document (types 2, 3, 4, 13, 15, 18) is looked up first and described after
//                     that ("... number=CK0001 date=2026-03-15"); one that is not there is host::Error
//   "CustomerBIM"     CallCustomerBIM ("partner=3"), only for a partner; the answer is not read
//   "BOMList"         ShowBOMList; the answer is not read
//   "CalcDiscDetail"  frmCalcDiscDetailShowMe ("window=FrmSaleOrder rows=2,5 mouse=True"): any answer
//                     confirms, a cancel (or nothing queued) cancels
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/main_window.h"
#include "refhost/session.h"
#include "refhost/system_service.h"

namespace host {
struct HostObjects;
}

namespace refhost {

// One call of the library into the host's windows: the member and what it was given.
struct HostCall {
  std::string member;  // "CallBillList"
  std::string detail;  // "receiptType=12 filter=True", as the dialog is asked
  friend bool operator==(const HostCall&, const HostCall&) = default;
};
using HostCalls = std::vector<HostCall>;

// A button of the host's toolbar and the menu item it follows.
struct ToolButton {
  std::string caption;
  std::string menu;
  bool enabled = true;
  friend bool operator==(const ToolButton&, const ToolButton&) = default;
};

// The main window's utility object: the instant-messaging link, the customer BOM configuration and
// the host's resource pictures.
class DllInterface final : public com::RefCounted<host::HostDllInterface> {
 public:
  explicit DllInterface(std::shared_ptr<HostCalls> calls);
  // Opens the link only for a partner (ID above 0); the call is recorded either way.
  void CallCustomerBIM(host::Long lngHwnd, host::Long lngPartnerID) override;
  void ShowBOMList() override;
  // Kind 0 bitmap, 1 icon, 2 cursor (Picture Type 1, 3, 4); the Handle is the resource number. A
  // number below 1 or another kind names no resource: host::Error.
  ui::Picture loadPictureRes(host::Long pictureID, host::Long kind) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<HostCalls> calls_;
};

class MainWindow final : public com::RefCounted<host::HostMainWindow> {
 public:
  MainWindow(std::shared_ptr<Session> session, com::ComPtr<SystemServiceObject> system);

  // The form; not loaded until something touches it (a pop-up loads it), and never shown here.
  ui::Form* Form() override;
  ui::Menu* FindMenu(std::string_view name, int index = -1) override;
  ui::ControlArray<ui::Menu, ui::Menu>* FindMenuArray(std::string_view name) override;
  ui::Form* ActiveForm() override;
  // Receipt types 12 and 1 have bill lists; another type is host::Error and shows nothing.
  void CallBillList(host::Integer intReceiptTypeID, bool blnFilter = false) override;
  void ShowRelationList() override;
  // A document needs a type and an ID above 0, and a stock document has to exist, else host::Error and
  // nothing is shown.
  void ShowBill(host::Long lngReceiptTypeID, host::Long lngActivityID, host::Integer intModule) override;
  void InitRecordClass(com::ComPtr<host::RecordClass>& record) override;
  // Copies the enabled state of the menus into the toolbar (whatever the flag).
  void SetToolBar(bool flag) override;
  // Form and rows come back as they went; a call without a window is host::Error.
  bool frmCalcDiscDetailShowMe(ui::Form*& form, host::DiscountRows& rows, bool& flag) override;
  com::ComPtr<host::HostDllInterface> mclsDllInterface() override;

  // The library makes the host's creatable objects through its main window: QueryInterface for
  // host::HostObjects hands out this factory (a separate object: asking it back for the main window
  // does not work).
  void Objects(com::ComPtr<host::HostObjects> objects);
  com::HRESULT QueryInterface(com::REFIID riid, void** ppv) override;

  // What opens a bill chosen in the host's bill list: the host shows it through the library's interface
  // (the demo and the tests say how). Without it a chosen bill is not opened.
  void OnOpenBill(std::function<void(host::Integer receiptType, host::Long billID)> open) {
    openBill_ = std::move(open);
  }

  // Every call of the library, in order (those of the utility object included).
  const HostCalls& Calls() const { return *calls_; }
  void ClearCalls() { calls_->clear(); }
  // The toolbar as the last SetToolBar left it (every button enabled before the first), and how often
  // it was refreshed from the menus.
  const std::vector<ToolButton>& ToolBar() const { return toolBar_; }
  int ToolBarRefreshes() const { return toolBarRefreshes_; }
  DllInterface& DllInterfaceObject() const { return *dll_; }

 protected:
  ~MainWindow() override;
  bool answers(com::REFIID riid) const override;

 private:
  class MainForm;
  void record(std::string member, std::string detail);
  void raise(MainCommand command, host::Integer index = 0);

  std::shared_ptr<Session> session_;
  com::ComPtr<SystemServiceObject> system_;
  com::ComPtr<host::HostObjects> objects_;
  std::shared_ptr<HostCalls> calls_;
  com::ComPtr<DllInterface> dll_;
  std::vector<ToolButton> toolBar_;
  int toolBarRefreshes_ = 0;
  std::unique_ptr<MainForm> form_;
  std::function<void(host::Integer, host::Long)> openBill_;
};

// The window that owns the bill windows while they are shown: a form of its own, never shown here.
class OwnerWindow final : public com::RefCounted<host::HostOwnerWindow> {
 public:
  OwnerWindow();
  ui::Form* Form() override;
  // The windows shown now with this one as their owner, in the order they were loaded.
  std::vector<ui::Form*> OwnedWindows() const;

 protected:
  ~OwnerWindow() override;
  bool answers(com::REFIID riid) const override;

 private:
  std::unique_ptr<ui::Form> form_;
};

}  // namespace refhost
