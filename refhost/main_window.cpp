/*
 * Builds the host's main window with its designed menu bar, pop-up menus and toolbar, and turns
 * menu clicks into commands raised on the active child window's main control. MainForm owns the
 * menus and item arrays and resolves names such as "mnuListEditMenu(20)" to items. MainWindow
 * records each host call in the HostCalls list it shares with DllInterface, and answers most calls
 * through detail::Ask. ActiveForm decides which child a command reaches. OwnerWindow supplies a
 * separate form that other windows can be owned by.
 */
#include "refhost/main_window.h"

#include <algorithm>
#include <map>
#include <optional>

#include "host/objects.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "refhost/detail.h"
#include "refhost/other_services.h"
#include "refhost/printing.h"
#include "refhost/source_choices.h"

namespace refhost {

using host::Integer;
using host::Long;

namespace {

// Booleans appear in recorded details as "True" or "False".
const char* vbText(bool b) { return b ? "True" : "False"; }

// The host's menu bar as designed. A pop-up is a top-level menu hidden in the bar; its item arrays
// are made apart (MenuArrays).
struct MenuSpec {
  const char* name;
  const char* parent;  // nullptr for a top-level menu
  const char* caption;
  std::optional<MainCommand> command;  // what choosing it tells the active child window
};

// Order matters: a parent must come before its items, since the form looks each parent up with
// menus_.at, which throws for a name not yet made.
const MenuSpec kMenus[] = {
    {"mnuFile", nullptr, "文件(&F)", std::nullopt},
    {"mnuFilePrint", "mnuFile", "打印(&P)", MainCommand::FilePrint},
    {"mnuFilePrintSetup", "mnuFile", "打印设置(&U)...", std::nullopt},
    {"mnuFilePrintReceipt", "mnuFile", "成批打印(&T)", MainCommand::FilePrintReceipt},
    {"mnuFileBar1", "mnuFile", "-", std::nullopt},
    {"mnuFileReceiptList", "mnuFile", "单据列表(&L)", MainCommand::ReceiptList},
    {"mnuFileReceiptPosition", "mnuFile", "单据定位(&S)", MainCommand::ReceiptPosition},
    {"mnuEdit", nullptr, "编辑(&E)", std::nullopt},
    {"mnuEditNew", "mnuEdit", "新增单据(&N)", MainCommand::EditNew},
    {"mnuEditDel", "mnuEdit", "删除单据(&D)", MainCommand::EditDel},
    {"mnuEditEdit", "mnuEdit", "修改(&E)", std::nullopt},
    {"mnuEditBar1", "mnuEdit", "-", std::nullopt},
    {"mnuEditInsLine", "mnuEdit", "插入分录(&I)", MainCommand::EditInsLine},
    {"mnuEditDelLine", "mnuEdit", "删除分录(&L)", MainCommand::EditDelLine},
    {"mnuEditPaste", "mnuEdit", "粘贴(&P)", std::nullopt},
    {"mnuEditBar2", "mnuEdit", "-", std::nullopt},
    {"mnuEditShowAll", "mnuEdit", "待打印(&A)", MainCommand::EditShowAll},
    {"mnuEditInActive", "mnuEdit", "作废(&V)", MainCommand::EditInActive},
    {"mnuEditUse", "mnuEdit", "启用(&U)", std::nullopt},
    {"mnuEditColumn", "mnuEdit", "栏目设置(&C)", std::nullopt},
    {"mnuEditBar3", "mnuEdit", "-", std::nullopt},
    {"mnuEditFilter", "mnuEdit", "筛选(&F)", MainCommand::EditFilter},
    {"mnuEditQuery", "mnuEdit", "查找(&Q)", MainCommand::EditSearch},
    {"mnuEditShowList", "mnuEdit", "相关单据(&R)", MainCommand::EditShowList},
    {"mnulistedit", nullptr, "单据", std::nullopt},
    {"mnuListActivity", nullptr, "分录", std::nullopt},
};

struct ArraySpec {
  const char* name;
  const char* parent;
  const char* caption;  // of item 0, which the pop-up builders overwrite with a copy of a host item
  MainCommand command;
};

// Each array hangs under one of the hidden pop-ups and starts with item 0 only; a click passes the
// item's index along with the command.
const ArraySpec kMenuArrays[] = {
    {"mnuListEditMenu", "mnulistedit", "新增单据(&N)", MainCommand::ListEditMenu},
    {"mnuListActivityMenu", "mnuListActivity", "插入分录(&I)", MainCommand::ListActivityMenu},
};

// The toolbar's buttons and the menu items whose state they show.
const std::pair<const char*, const char*> kToolButtons[] = {
    {"新增", "mnuEditNew"},         {"删除", "mnuEditDel"},    {"插入分录", "mnuEditInsLine"},
    {"删除分录", "mnuEditDelLine"}, {"打印", "mnuFilePrint"},  {"筛选", "mnuEditFilter"},
    {"查找", "mnuEditQuery"},       {"相关单据", "mnuEditShowList"},
};

// "mnuListEditMenu(20)" -> ("mnuListEditMenu", 20); a name without an index comes back as it is, with -1.
// A malformed index gives nothing.
std::optional<std::pair<std::string_view, int>> splitIndex(std::string_view name) {
  // A name not ending in ")" is taken whole. Tracing "mnuListEditMenu(20)": the size is 19, "(" is
  // at 15, so the digits are the 2 characters from 16, "20".
  if (name.empty() || name.back() != ')') return std::pair{name, -1};
  const auto open = name.find('(');
  // "(5)" has no base name to look up.
  if (open == std::string_view::npos || open == 0) return std::nullopt;
  const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
  // At most five digits keeps std::stoi within int range; "()" or "(x)" give nothing.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return std::pair{name.substr(0, open), std::stoi(std::string(digits))};
}

}  // namespace

// ---- the main window's form ---------------------------------------------------------------------------------

class MainWindow::MainForm final : public ui::Form {
 public:
  using MenuArray = ui::ControlArray<ui::Menu, ui::Menu>;

  explicit MainForm(MainWindow& owner) : ui::Form("frmMain") {
    Caption("企业管理系统");
    for (const MenuSpec& entry : kMenus) {
      // The unique_ptr owns the menu while the map keeps a raw pointer for lookups by name.
      auto menu = entry.parent ? std::make_unique<ui::Menu>(menus_.at(entry.parent), entry.name)
                              : std::make_unique<ui::Menu>(entry.name);
      menu->Caption(entry.caption);
      if (entry.command)
        wiring_.push_back(menu->Click.connect([&owner, command = *entry.command] { owner.raise(command); }));
      menus_.emplace(entry.name, menu.get());
      owned_.push_back(std::move(menu));
    }
    // Pop-ups live in the bar hidden; PopupMenu shows them where the window asks.
    menus_.at("mnulistedit")->Visible(false);
    menus_.at("mnuListActivity")->Visible(false);
    for (const ArraySpec& entry : kMenuArrays) {
      auto array = std::make_unique<MenuArray>(menus_.at(entry.parent), entry.name);
      // Item 0 must exist so the pop-up builders have an item to overwrite.
      array->Add(0).Caption(entry.caption);
      wiring_.push_back(array->Click.connect(
          [&owner, command = entry.command](int index) { owner.raise(command, static_cast<Integer>(index)); }));
      arrays_.emplace(entry.name, std::move(array));
    }
  }

  ~MainForm() override {
    // Handlers are cut first so no click reaches the owner while the menus are torn down.
    wiring_.clear();
    // Items go before the menus that hold them.
    arrays_.clear();
    while (!owned_.empty()) owned_.pop_back();
  }

  // The index may come either inside the name or as the argument, not both (that gives null). With
  // one, the name is looked up among the arrays: find("mnuListEditMenu", 0) and
  // find("mnuListEditMenu(0)", -1) give the same item. Without one, only plain menus are searched,
  // so find("mnuListEditMenu", -1) gives null.
  ui::Menu* find(std::string_view name, int index) const {
    const auto split = splitIndex(name);
    if (!split) return nullptr;
    auto [base, inName] = *split;
    if (inName >= 0 && index >= 0) return nullptr;
    const int at = inName >= 0 ? inName : index;
    if (at >= 0) {
      const auto it = arrays_.find(base);
      return it != arrays_.end() && it->second->Exists(at) ? &(*it->second)(at) : nullptr;
    }
    const auto it = menus_.find(base);
    return it != menus_.end() ? it->second : nullptr;
  }

  // Takes the bare array name, with no index.
  MenuArray* findArray(std::string_view name) const {
    const auto it = arrays_.find(name);
    return it != arrays_.end() ? it->second.get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<ui::Menu>> owned_;  // in menu-bar order: parents before their items
  std::map<std::string, ui::Menu*, std::less<>> menus_;
  std::map<std::string, std::unique_ptr<MenuArray>, std::less<>> arrays_;
  std::vector<ui::Subscription> wiring_;
};

// ---- MainWindow -----------------------------------------------------------------------------------------------

MainWindow::MainWindow(std::shared_ptr<Session> session, com::ComPtr<SystemServiceObject> system)
    : session_(std::move(session)),
      system_(std::move(system)),
      calls_(std::make_shared<HostCalls>()),
      dll_(com::make<DllInterface>(calls_)) {
  // Raise fails on a missing system service before the toolbar or form is made.
  if (!system_) throw host::Error("HostMainWindow: no system service given");
  // Every button starts enabled until SetToolBar reads its menu's state.
  for (const auto& [caption, menu] : kToolButtons) toolBar_.push_back({caption, menu, true});
  // The form is made last; its click handlers hold a reference to this object.
  form_ = std::make_unique<MainForm>(*this);
}

MainWindow::~MainWindow() = default;

bool MainWindow::answers(com::REFIID riid) const { return riid == com::iidOf<host::HostMainWindow>(); }

void MainWindow::Objects(com::ComPtr<host::HostObjects> objects) { objects_ = std::move(objects); }

com::HRESULT MainWindow::QueryInterface(com::REFIID riid, void** ppv) {
  // Once objects are set, a request for HostObjects is answered by that object instead of this
  // one.
  if (ppv && objects_ && riid == com::iidOf<host::HostObjects>()) return objects_->QueryInterface(riid, ppv);
  return com::RefCounted<host::HostMainWindow>::QueryInterface(riid, ppv);
}

void MainWindow::record(std::string member, std::string detail) {
  calls_->push_back({std::move(member), std::move(detail)});
}

void MainWindow::raise(MainCommand command, Integer index) {
  ui::Form* child = ActiveForm();
  // With no child window the command is dropped, as it is when the child has no main control.
  if (!child) return;
  if (auto control = system_->MainControlOf(child)) control->Raise(command, index);
}

ui::Form* MainWindow::Form() { return form_.get(); }

ui::Menu* MainWindow::FindMenu(std::string_view name, int index) { return form_->find(name, index); }

ui::ControlArray<ui::Menu, ui::Menu>* MainWindow::FindMenuArray(std::string_view name) {
  return form_->findArray(name);
}

ui::Form* MainWindow::ActiveForm() {
  // Only compared, never dereferenced: a listed window may already be gone.
  const std::vector<ui::Form*> listed = system_->Windows();
  auto isListed = [&](const ui::Form* f) { return std::find(listed.begin(), listed.end(), f) != listed.end(); };
  // First choice: the platform's active form, if the system service lists it.
  if (ui::Form* active = ui::Screen::ActiveForm(); active && isListed(active)) return active;
  // Second: a listed, visible form whose window handle, written as a decimal number, equals the
  // text the system service reports as active.
  if (const std::string& said = system_->ActiveWindow(); !said.empty())
    for (ui::Form* f : ui::Forms())
      if (isListed(f) && f->Visible() && f->HandleIfCreated() != 0 &&
          std::to_string(f->HandleIfCreated()) == said)
        return f;
  // Else the platform's active form is taken for the child, unless it is the main window itself.
  ui::Form* active = ui::Screen::ActiveForm();
  return active == form_.get() ? nullptr : active;
}

void MainWindow::CallBillList(Integer intReceiptTypeID, bool blnFilter) {
  // Only receipt types 1 and 12 have a bill list here; any other raises host::Error.
  if (intReceiptTypeID != 12 && intReceiptTypeID != 1)
    throw host::Error("HostMainWindow.CallBillList: the host has no bill list of receipt type " +
                      std::to_string(intReceiptTypeID));
  const std::string detail =
      "receiptType=" + std::to_string(intReceiptTypeID) + " filter=" + vbText(blnFilter);
  record("CallBillList", detail);
  // The filter first: which bills to list (printing.h).
  std::string status;
  if (blnFilter) {
    const auto chosen = refhost::detail::Ask("BillFilter", detail);
    // No answer to the filter means the clerk cancelled, and nothing is listed.
    if (!chosen) return;
    status = detail::Trim(*chosen);
    // This choice clears the status, so ListBills gets an empty status.
    if (status == "全部") status.clear();
  }
  std::string shown = detail;
  std::vector<Long> listed;
  // Each bill adds a line under the recorded detail, and its ID is kept to check the reply
  // against.
  for (const ListedBill& bill : ListBills(*session_, intReceiptTypeID, status)) {
    shown += "\n" + bill.text;
    listed.push_back(bill.id);
  }
  const auto reply = refhost::detail::Ask("BillList", shown);
  // Without a reply or an open callback nothing opens.
  if (!reply || !openBill_) return;
  const auto chosen = detail::WholeNumberIn(*reply);
  if (!chosen) return;
  // Only a bill the list showed can be opened from it.
  if (std::find(listed.begin(), listed.end(), *chosen) != listed.end()) openBill_(intReceiptTypeID, *chosen);
}

void MainWindow::ShowRelationList() {
  const ui::Form* child = ActiveForm();
  // With no active child the detail reads "window=".
  const std::string detail = "window=" + (child ? child->Name() : std::string());
  record("ShowRelationList", detail);
  refhost::detail::Ask("RelationList", detail);
}

void MainWindow::ShowBill(Long lngReceiptTypeID, Long lngActivityID, Integer intModule) {
  // Both IDs must be positive, otherwise host::Error names them.
  if (lngReceiptTypeID <= 0 || lngActivityID <= 0)
    throw host::Error("HostMainWindow.ShowBill: no document of type " + std::to_string(lngReceiptTypeID) +
                      " with ID " + std::to_string(lngActivityID));
  std::string detail = "receiptType=" + std::to_string(lngReceiptTypeID) +
                       " activity=" + std::to_string(lngActivityID) + " module=" + std::to_string(intModule);
  // Only stock document types get the document's description appended to the detail.
  if (IsStockDocumentType(lngReceiptTypeID))
    detail += " " + DescribeStockDocument(*session_, lngReceiptTypeID, lngActivityID);
  record("ShowBill", detail);
  refhost::detail::Ask("Bill", detail);
}

void MainWindow::InitRecordClass(com::ComPtr<host::RecordClass>& record) {
  // Each call hands the caller a new record object for this session, replacing what it held.
  record = com::make<RecordClassObject>(session_);
}

void MainWindow::SetToolBar(bool flag) {
  record("SetToolBar", vbText(flag));
  // Counts the refreshes; the flag itself is only recorded.
  ++toolBarRefreshes_;
  for (ToolButton& button : toolBar_)
    if (const ui::Menu* menu = form_->find(button.menu, -1)) button.enabled = menu->Enabled();
}

bool MainWindow::frmCalcDiscDetailShowMe(ui::Form*& form, host::DiscountRows& rows, bool& flag) {
  if (!form) throw host::Error("HostMainWindow.frmCalcDiscDetailShowMe: no window given");
  std::string list;
  // Rows join with commas: rows 3 and 5 give "rows=3,5", none gives "rows=".
  for (Long r : rows) list += (list.empty() ? "" : ",") + std::to_string(r);
  const std::string detail = "window=" + form->Name() + " rows=" + list + " mouse=" + vbText(flag);
  record("frmCalcDiscDetailShowMe", detail);
  // Any reply at all counts as shown; only no answer gives false.
  return refhost::detail::Ask("CalcDiscDetail", detail).has_value();
}

// Every call returns the same utility object, made with the main window.
com::ComPtr<host::HostDllInterface> MainWindow::mclsDllInterface() { return dll_; }

// ---- the utility object ------------------------------------------------------------------------------------------

DllInterface::DllInterface(std::shared_ptr<HostCalls> calls) : calls_(std::move(calls)) {}

bool DllInterface::answers(com::REFIID riid) const { return riid == com::iidOf<host::HostDllInterface>(); }

void DllInterface::CallCustomerBIM(Long lngHwnd, Long lngPartnerID) {
  const std::string detail = "partner=" + std::to_string(lngPartnerID);
  // The call is recorded whatever the partner.
  calls_->push_back({"CallCustomerBIM", "hwnd=" + std::to_string(lngHwnd) + " " + detail});
  // Without a partner there is no one to link to.
  if (lngPartnerID > 0) refhost::detail::Ask("CustomerBIM", detail);
}

void DllInterface::ShowBOMList() {
  calls_->push_back({"ShowBOMList", ""});
  refhost::detail::Ask("BOMList", "");
}

ui::Picture DllInterface::loadPictureRes(Long pictureID, Long kind) {
  // Picture IDs start at 1 and kind is 0, 1 or 2; anything else raises before the call is
  // recorded.
  if (pictureID < 1 || kind < 0 || kind > 2)
    throw host::Error("HostDllInterface.loadPictureRes: no resource " + std::to_string(pictureID) + " of kind " +
                      std::to_string(kind));
  calls_->push_back({"loadPictureRes", "picture=" + std::to_string(pictureID) + " kind=" + std::to_string(kind)});
  ui::Picture picture;
  picture.Handle = pictureID;
  // Kind 1 gives type 3, kind 2 type 4, and kind 0 type 1; the handle is the picture ID itself.
  picture.Type = kind == 1 ? 3 : kind == 2 ? 4 : 1;
  return picture;
}

// ---- OwnerWindow --------------------------------------------------------------------------------------------------

OwnerWindow::OwnerWindow() : form_(std::make_unique<ui::Form>("frmMainOther")) { form_->Caption("单据"); }

OwnerWindow::~OwnerWindow() = default;

bool OwnerWindow::answers(com::REFIID riid) const { return riid == com::iidOf<host::HostOwnerWindow>(); }

ui::Form* OwnerWindow::Form() { return form_.get(); }

// Collects, in the platform's form order, the visible forms whose owner is this window's form;
// hidden ones are left out.
std::vector<ui::Form*> OwnerWindow::OwnedWindows() const {
  std::vector<ui::Form*> out;
  for (ui::Form* f : ui::Forms())
    if (f->Owner() == form_.get() && f->Visible()) out.push_back(f);
  return out;
}

}  // namespace refhost
