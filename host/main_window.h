// The host's windows as the library reaches them by member name: the main window (mfrmMain) with its
// utility object, the window that owns the bill windows (mfrmMainOther) and the wait box (mMsgForm).
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace ui {
// Item arrays of a menu (platform/ui/control_array.h gives the definition and its default argument).
template <class T, class ContainerT>
class ControlArray;
}  // namespace ui

namespace host {

struct RecordClass;

struct HostDllInterface : com::IUnknown {
  // The instant-messaging link to the bill's partner.
  virtual void CallCustomerBIM(Long lngHwnd, Long lngPartnerID) = 0;
  // The customer BOM configuration.
  virtual void ShowBOMList() = 0;
  // A picture of the host's resources (11517 is the no-right picture).
  virtual ui::Picture loadPictureRes(Long pictureID, Long kind) = 0;

 protected:
  ~HostDllInterface() = default;
};

struct HostMainWindow : com::IUnknown {
  // The main window itself. Its menus are reached by name through FindMenu: mnuFilePrint,
  // mnuFilePrintSetup, mnuFilePrintReceipt, mnuEditNew, mnuEditDel, mnuEditInsLine, mnuEditDelLine,
  // mnuEditPaste, mnuEditShowList, mnuEditFilter, mnuEditQuery, mnuEditEdit, mnuEditUse, mnuEditColumn,
  // the separator mnuEditBar2, and the pop-up menus mnulistedit (items mnuListEditMenu(0..)) and
  // mnuListActivity (items mnuListActivityMenu(0..)), of which item 0 always exists.
  virtual ui::Form* Form() = 0;
  // A menu of the main window by name: a top-level menu ("mnuEdit", "mnulistedit"), an item
  // ("mnuEditNew", "mnuEditBar2") or an element of an item array, by index or in the name
  // ("mnuListEditMenu", 20 or "mnuListEditMenu(20)"). Null when the window has no such menu. The menu
  // lives as long as the main window.
  virtual ui::Menu* FindMenu(std::string_view name, int index = -1) = 0;
  // An item array of the main window by name ("mnuListEditMenu", "mnuListActivityMenu"), so that a
  // pop-up's items above 0 can be unloaded and loaded; element 0 is part of the window and stays.
  // Null when the window has no such array.
  virtual ui::ControlArray<ui::Menu, ui::Menu>* FindMenuArray(std::string_view name) = 0;
  // The host's active child window (null when none).
  virtual ui::Form* ActiveForm() = 0;
  // The host's bill list of the type (12 or 1), with the filter first when blnFilter is True.
  virtual void CallBillList(Integer intReceiptTypeID, bool blnFilter = false) = 0;
  // The host's list of related documents.
  virtual void ShowRelationList() = 0;
  // Opens any stored document in the host (module 7 for types above 10, else 6).
  virtual void ShowBill(Long lngReceiptTypeID, Long lngActivityID, Integer intModule) = 0;
  // Fills a record object for the reference inputs of a bill controller.
  virtual void InitRecordClass(com::ComPtr<RecordClass>& record) = 0;
  // Refreshes the host toolbar from the menus.
  virtual void SetToolBar(bool flag) = 0;
  // The discount-detail dialog of the calculated discount; form and rows may come back replaced. True
  // when the user confirmed.
  virtual bool frmCalcDiscDetailShowMe(ui::Form*& form, DiscountRows& rows, bool& flag) = 0;
  virtual com::ComPtr<HostDllInterface> mclsDllInterface() = 0;

 protected:
  ~HostMainWindow() = default;
};

// The window that owns the bill windows while they are shown.
struct HostOwnerWindow : com::IUnknown {
  virtual ui::Form* Form() = 0;

 protected:
  ~HostOwnerWindow() = default;
};

// The host's wait box.
struct HostMessageForm : com::IUnknown {
  // Shows the wait box with the text (none when empty).
  virtual void PleaseWait(std::string_view strText = {}) = 0;
  // Closes the wait box (the caller unloads the form); closing a closed box does nothing.
  virtual void Unload() = 0;

 protected:
  ~HostMessageForm() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::HostDllInterface> {
  static constexpr IID value{0xABDDF257, 0x9AEC, 0x5844, {0xA0, 0xDB, 0x65, 0xF5, 0x72, 0x84, 0x09, 0x8C}};
};
template <>
struct InterfaceId<host::HostMainWindow> {
  static constexpr IID value{0xB547CF3C, 0x7D0C, 0x565A, {0x8B, 0xF5, 0xAB, 0xFC, 0x98, 0x84, 0xB9, 0x68}};
};
template <>
struct InterfaceId<host::HostOwnerWindow> {
  static constexpr IID value{0x021C0DCC, 0xEF04, 0x541D, {0x85, 0xAE, 0xBF, 0xFB, 0xBE, 0xC1, 0x02, 0x57}};
};
template <>
struct InterfaceId<host::HostMessageForm> {
  static constexpr IID value{0x4175D463, 0x90D4, 0x50D9, {0xB5, 0x5D, 0x28, 0xE4, 0x47, 0x03, 0x1E, 0x25}};
};
}  // namespace com
