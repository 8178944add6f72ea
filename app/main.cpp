// The demo host: opens (or creates) the company database, loads the library from its file, creates its
// one class through the class factory, hands it the reference host's services and from then on talks
// to it only through _OrerBillInterface, saying on stdout what it did and what came back.
//
// Its command line is read by app/options.cpp, which also holds the usage text.
//
// It runs without a person: every message box and modal dialog answers its default, unless a script
// (--script, app/script*.h) stands in for the person.
//
// What it writes goes to the folder it is run in: the company database (brennick-demo.db unless named),
// the plain run's pictures in demo-output/pictures and printed bills in demo-output/print.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "boundary/orer_bill_interface.h"
#include "host/main_window.h"
#include "platform/com/bstr.h"
#include "platform/com/class_factory.h"
#include "platform/com/error.h"
#include "platform/com/server.h"
#include "platform/db/db.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"
#include "app/bill_list.h"
#include "app/demo_commands.h"
#include "app/entries.h"
#include "app/options.h"
#include "app/receipts.h"
#include "app/script.h"
#include "app/script_run.h"
#include "platform/picture/picture.h"

namespace {

namespace fs = std::filesystem;
using brennick::_OrerBillInterface;
using brennick::ModuleType;
namespace script = brennick::demo::script;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

fs::path ExecutableFolder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : self.parent_path();
}

// The build's library when it is there, else one beside the executable (or in ../lib of it).
fs::path LibraryPath() {
#ifdef BRENNICK_LIBRARY
  if (fs::exists(BRENNICK_LIBRARY)) return BRENNICK_LIBRARY;
#endif
  const fs::path folder = ExecutableFolder();
  for (const fs::path& candidate : {folder / "libBrennick.so", folder.parent_path() / "lib" / "libBrennick.so"})
    if (fs::exists(candidate)) return candidate;
  throw Failure("libBrennick.so is neither where it was built nor beside " + folder.string());
}

// A failed call stops the demo with the library's own account of it.
void Check(com::HRESULT hr, const std::string& what) {
  if (com::SUCCEEDED(hr)) return;
  std::string text = what + " failed: " + com::hresultName(hr);
  if (auto info = com::takeErrorInfo()) text += " (" + info->description + ")";
  throw Failure(text);
}

bool HasTable(db::Connection& connection, const char* table) {
  return !connection.Scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).isNull();
}

// An empty database gets the schema and the demo company, and a company database made before what it
// may lack (refhost::BringUpToDate); one that holds other tables is not ours and is left exactly as it is. An empty file is looked at
// again and filled under the database's write lock: a second demo making the same new file at the same
// moment waits there until the first has committed, and then finds the company made.
void PrepareDatabase(db::Connection& connection, const std::string& path) {
  auto opened = [&] {
    refhost::BringUpToDate(connection);
    std::printf("Opened the database %s\n", path.c_str());
  };
  if (HasTable(connection, "AccountSet")) return opened();
  db::Transaction creation(connection);
  if (HasTable(connection, "AccountSet")) {
    creation.Commit();
    return opened();
  }
  if (!connection.Scalar("SELECT 1 FROM sqlite_master LIMIT 1").isNull())
    throw Failure(path + " holds tables but no account set: it is not a company database, so it was left alone");
  refhost::LoadSchema(connection, true);
  creation.Commit();
  std::printf("Created the database %s with the demo company\n", path.c_str());
}

int Register(bool on) {
  const fs::path library = LibraryPath();
  com::Server server = com::LoadServer(library);
  Check(on ? server.registerServer() : server.unregisterServer(), on ? "DllRegisterServer" : "DllUnregisterServer");
  std::printf("%s %s %s the registration store %s\n", on ? "Registered" : "Unregistered", library.c_str(),
              on ? "in" : "from", com::registryPath().c_str());
  return 0;
}

// The library's one class, made through its class factory as a host makes it.
com::ComPtr<_OrerBillInterface> CreateInterface(com::Server& server) {
  com::ComPtr<com::IClassFactory> factory;
  Check(server.getClassObject(brennick::CLSID_OrerBillInterface, com::IID_IClassFactory, factory.putVoid()),
        "DllGetClassObject");
  com::ComPtr<_OrerBillInterface> bill;
  Check(factory->CreateInstance(nullptr, brennick::IID__OrerBillInterface, bill.putVoid()), "CreateInstance");
  return bill;
}

// The company file, created when it is missing or empty.
std::shared_ptr<db::Connection> OpenCompany(const std::string& path) {
  auto connection = db::Connection::Open(path);
  PrepareDatabase(*connection, path);
  return connection;
}

// A company file with the reference host on it, and the library loaded from its file with its one class
// made: what every run that works on a company holds until it ends (the library's object goes first).
struct Company {
  explicit Company(const std::string& path)
      : connection(OpenCompany(path)),
        host(connection),
        server(com::LoadServer(LibraryPath())),
        bill(CreateInterface(server)) {}
  std::shared_ptr<db::Connection> connection;
  refhost::ReferenceHost host;
  com::Server server;
  com::ComPtr<_OrerBillInterface> bill;
};

void HandOver(_OrerBillInterface& bill, refhost::ReferenceHost& host) {
  com::Bstr version("1");
  Check(bill.put_mgVersionType(version.get()), "mgVersionType");
  Check(bill.putref_mgclsTemplate(host.Template().get()), "mgclsTemplate");
  Check(bill.putref_mgclsReportBook(host.ReportBook().get()), "mgclsReportBook");
  Check(bill.putref_mfrmMain(host.MainWindow().get()), "mfrmMain");
  Check(bill.putref_mfrmMainOther(host.OwnerWindow().get()), "mfrmMainOther");
  Check(bill.putref_mMsgForm(host.MessageForm().get()), "mMsgForm");
  Check(bill.putref_mgclsEniv(host.Environment().get()), "mgclsEniv");
  Check(bill.putref_mgclsSys(host.System().get()), "mgclsSys");
  Check(bill.putref_mgclsBase(host.AccountBase().get()), "mgclsBase");
  Check(bill.putref_mgclsBusinessPub(host.BusinessRules().get()), "mgclsBusinessPub");
  Check(bill.putref_mFilter(host.Filter().get()), "mFilter");
  Check(bill.putref_mgclsFlow(host.Flow().get()), "mgclsFlow");
  Check(bill.putref_mgclsBaseClass(host.BaseClass().get()), "mgclsBaseClass");
  Check(bill.putref_mgclsRight(host.Rights().get()), "mgclsRight");
  Check(bill.putref_mgclsPublicForm(host.PublicForms().get()), "mgclsPublicForm");
  Check(bill.putref_mgclsAccount(host.Account().get()), "mgclsAccount");
  const refhost::Session& session = host.CurrentSession();
  std::printf("The host logged in as %s (operator %d) of organization %d on %s and handed the library its services\n",
              brennick::demo::LoggedInOperator(host).c_str(), session.OperatorID(), session.OrganizationID(),
              session.LoginDate().c_str());
}

// The library keeps what it was handed for as long as it is loaded; a host that closes its database
// first takes its objects back.
void TakeBack(_OrerBillInterface& bill) {
  using Put = com::HRESULT (_OrerBillInterface::*)(com::IUnknown*);
  const Put puts[] = {
      &_OrerBillInterface::putref_mgclsTemplate,  &_OrerBillInterface::putref_mgclsReportBook,
      &_OrerBillInterface::putref_mfrmMain,       &_OrerBillInterface::putref_mfrmMainOther,
      &_OrerBillInterface::putref_mMsgForm,       &_OrerBillInterface::putref_mgclsEniv,
      &_OrerBillInterface::putref_mgclsSys,       &_OrerBillInterface::putref_mgclsBase,
      &_OrerBillInterface::putref_mgclsBusinessPub, &_OrerBillInterface::putref_mFilter,
      &_OrerBillInterface::putref_mgclsFlow,      &_OrerBillInterface::putref_mgclsBaseClass,
      &_OrerBillInterface::putref_mgclsRight,     &_OrerBillInterface::putref_mgclsPublicForm,
      &_OrerBillInterface::putref_mgclsAccount,
  };
  for (Put put : puts) Check((bill.*put)(nullptr), "handing back a host object");
}

// The window behind a handle the library gave, shown and laid out at each size, drawn into DIR. After
// each move the host's message loop runs, as it does between a person's resizing and the next look: the
// window repaints itself and the library redraws its sheet at the new size, leaving nothing of the size
// before.
void Pictures(com::LONG handle, const fs::path& dir, const char* stem) {
  auto* form = dynamic_cast<ui::Form*>(ui::FromHandle(static_cast<ui::HWND>(handle)));
  if (!form) throw Failure(std::string("the handle of the ") + stem + " window names no form");
  form->Show();
  static constexpr double kSizes[][2] = {{8985, 5600}, {10665, 6465}, {14400, 9000}};
  for (const auto& size : kSizes) {
    form->Move(form->Left(), form->Top(), size[0], size[1]);
    ui::DoEvents();
    const fs::path file = dir / (std::string(stem) + "-" + std::to_string(static_cast<int>(size[0])) + "x" +
                                 std::to_string(static_cast<int>(size[1])) + ".png");
    picture::WritePicture(*form, file.string());
    std::printf("Wrote %s\n", file.c_str());
  }
}

// A command button of the window behind a handle the library gave, found by name as a person sees it.
ui::Control& ButtonOf(com::LONG handle, int index) {
  auto* form = dynamic_cast<ui::Form*>(ui::FromHandle(static_cast<ui::HWND>(handle)));
  ui::Control* button = form ? form->FindControl("cmdButton", index) : nullptr;
  if (!button) throw Failure("the window " + std::to_string(handle) + " has no cmdButton(" + std::to_string(index) + ")");
  return *button;
}

int RunPictures(const fs::path& dir) {
  fs::create_directories(dir);
  Company company(":memory:");
  auto& bill = company.bill;
  ui::TestResponder& responder = ui::TestResponder::install();
  HandOver(*bill, company.host);
  com::LONG sale = 0;
  Check(bill->lngFrmSaleOrderHwnd(&sale), "lngFrmSaleOrderHwnd");
  Pictures(sale, dir, "sale-order");

  // The dialogs as a person opens them: the execution list of the first sale order from its button,
  // the purchase-order proposal from the purchase window's button.
  auto dialogPicture = [&](const char* formName, const char* stem) {
    responder.onModal(formName, [&dir, stem](ui::Form& form) {
      const fs::path file = dir / (std::string(stem) + ".png");
      picture::WritePicture(form, file.string());
      std::printf("Wrote %s\n", file.c_str());
      ui::input::press(ui::key::Escape);
      if (form.Visible()) ui::Unload(form);
    });
  };
  Check(bill->FrmSaleOrder_ShowAOldBill(1, ModuleType::Normal), "FrmSaleOrder_ShowAOldBill");
  ui::DoEvents();
  dialogPicture("frmPSOderInfo", "execution-sale-1");
  ui::input::click(ButtonOf(sale, 6));
  com::LONG purchase = 0;
  Check(bill->FrmPurchaseOrder_ShowANewBill(0, com::VARIANT_TRUE, com::VARIANT_TRUE, ModuleType::Normal),
        "FrmPurchaseOrder_ShowANewBill");
  ui::DoEvents();
  Check(bill->lngFrmPurchaseOrderHwnd(&purchase), "lngFrmPurchaseOrderHwnd");
  dialogPicture("frmMakeOrder", "purchase-proposal");
  ui::input::click(ButtonOf(purchase, 7));
  // The alarm conditions as the host opens them, on the demo operator's stored row.
  dialogPicture("frmWarCondition", "alarm-conditions");
  Check(bill->SetCondition(), "SetCondition");
  Check(bill->Unload_FrmSaleOrder(), "Unload_FrmSaleOrder");
  Check(bill->Unload_FrmPurchaseOrder(), "Unload_FrmPurchaseOrder");
  TakeBack(*bill);
  return 0;
}

// A person at the new bill: a click on the department field opens the floating input over it, and the
// person starts typing a department code; the window is drawn with the input open.
void TypingPicture(ui::Form& form, const fs::path& file) {
  ui::Control* department = form.FindControl("lblField", 5);
  if (!department || !department->IsShown()) return;
  ui::input::clickAt(*department, department->Width() / 3, department->Height() / 2);
  ui::input::typeText("01");
  picture::WritePicture(form, file.string());
  std::printf("Wrote %s (the floating input over the department field)\n", file.c_str());
}

// What the window holds, printed, and its picture when asked.
void Describe(ui::Form& form, const brennick::demo::ShowRequest& request, const std::string& pictures,
              bool dumpIt = true) {
  if (dumpIt) std::fputs(script::WindowText(form).c_str(), stdout);
  if (pictures.empty()) return;
  fs::create_directories(pictures);
  const fs::path file = fs::path(pictures) / (std::string(request.sale ? "sale" : "purchase") + "-" +
                                              (request.id == 0 ? "new" : std::to_string(request.id)) + ".png");
  picture::WritePicture(form, file.string());
  std::printf("Wrote %s\n", file.c_str());
}

// The host's menus a script may choose from: those of its menu bar and its two pop-ups.
std::vector<ui::Menu*> HostMenus(const refhost::ReferenceHost& host) {
  std::vector<ui::Menu*> menus;
  for (const char* name : {"mnuFile", "mnuEdit", "mnulistedit", "mnuListActivity"})
    if (ui::Menu* menu = host.MainWindow()->FindMenu(name)) menus.push_back(menu);
  return menus;
}

// The bill the request names shown through the interface exactly as a host shows one, and the host's
// message loop run once the call has returned: the window paints itself and the library draws its
// sheet over it. The window's form, or nothing when the window showed nothing and unloaded itself.
ui::Form* ShowBill(_OrerBillInterface& bill, bool sale, long id) {
  if (sale) {
    if (id == 0)
      Check(bill.ShowANewBill(0, com::VARIANT_TRUE, ModuleType::Normal), "ShowANewBill");
    else
      Check(bill.FrmSaleOrder_ShowAOldBill(static_cast<com::LONG>(id), ModuleType::Normal), "FrmSaleOrder_ShowAOldBill");
  } else {
    if (id == 0)
      Check(bill.FrmPurchaseOrder_ShowANewBill(0, com::VARIANT_TRUE, com::VARIANT_TRUE, ModuleType::Normal),
            "FrmPurchaseOrder_ShowANewBill");
    else
      Check(bill.FrmPurchaseOrder_ShowAOldBill(static_cast<com::LONG>(id), ModuleType::Normal),
            "FrmPurchaseOrder_ShowAOldBill");
  }
  ui::DoEvents();
  // Reading the handle would load the window again: a host reads the flag first, and so does this.
  com::VARIANT_BOOL nothing = 0;
  Check(sale ? bill.get_blnSaleBillIsNothing(&nothing) : bill.get_blnPurchaseBillIsNothing(&nothing),
        "the window's flag");
  if (nothing) return nullptr;
  com::LONG handle = 0;
  Check(sale ? bill.lngFrmSaleOrderHwnd(&handle) : bill.lngFrmPurchaseOrderHwnd(&handle), "the window handle");
  auto* form = dynamic_cast<ui::Form*>(ui::FromHandle(static_cast<ui::HWND>(handle)));
  if (!form) throw Failure(std::string("the handle of the ") + (sale ? "sale" : "purchase") + " order window names no form");
  return form;
}

void Unload(_OrerBillInterface& bill, bool sale) {
  Check(sale ? bill.Unload_FrmSaleOrder() : bill.Unload_FrmPurchaseOrder(), "unloading the window");
}

const char* KindName(bool sale) { return sale ? "sale order" : "purchase order"; }

// A bill shown through the interface as a host shows one, then what the window holds and, when asked,
// its picture. With a script, the script acts on the window first, and the host unloads the window
// after it; with a command, the command runs on the shown bill before the picture is taken. A stored
// bill's ID that the company file does not hold is told as such, and nothing is shown.
int RunShow(const brennick::demo::ShowRequest& request, const std::string& path, const std::string& pictures,
            const script::Script* steps, const std::string& command) {
  Company company(path);
  refhost::ReferenceHost& host = company.host;
  _OrerBillInterface& bill = *company.bill;
  if (request.id != 0 && !brennick::demo::BillStored(*company.connection, request.sale, request.id)) {
    std::printf("There is no %s with ID %ld in %s: --list shows the stored bills and their IDs\n",
                KindName(request.sale), request.id, path.c_str());
    return 1;
  }
  // Nobody sits at the demo: every box answers its default, and each is told on the way out. A
  // script's responder tells each box as it comes, and answers them from the script once it runs.
  ui::TestResponder* plain = nullptr;
  script::ScriptResponder* scripted = nullptr;
  if (steps)
    scripted = &script::InstallResponder(stdout);
  else
    plain = &ui::TestResponder::install();
  HandOver(bill, host);
  brennick::demo::UsePrintFolder(host);
  const std::vector<brennick::demo::StoredBill> storedBefore = brennick::demo::StoredBills(host);

  const char* kind = request.sale ? "sale" : "purchase";
  ui::Form* form = ShowBill(bill, request.sale, request.id);
  const std::string log = host.BaseClassObject().MessageLog();
  if (plain)
    for (const auto& box : plain->boxes())
      std::printf("Message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
  if (!form) {
    std::printf("The %s window showed nothing and unloaded itself%s%s\n", KindName(request.sale),
                log.empty() ? "" : "; log: ", log.c_str());
    TakeBack(bill);
    return 1;
  }
  std::printf("Showing %s in the window \"%s\"\n", request.text.c_str(), form->Caption().c_str());
  auto unload = [&] { Unload(bill, request.sale); };
  if (!steps) {
    Describe(*form, request, command.empty() ? pictures : std::string());
    int result = 0;
    if (!command.empty()) {
      result = brennick::demo::RunBillCommand(command, *form, request.sale, request.id, host, *plain);
      Describe(*form, request, pictures, false);
    }
    if (!pictures.empty() && request.id == 0 && command.empty())
      TypingPicture(*form, fs::path(pictures) / (std::string(kind) + "-new-typing.png"));
    // Nobody asked for the bill to be saved: the host closes the window without saving it.
    plain->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
      const std::vector<int> offered = ui::MessageBoxButtons(box.style);
      if (std::find(offered.begin(), offered.end(), ui::vbNo) == offered.end()) return std::nullopt;
      return ui::vbNo;
    });
    unload();
    TakeBack(bill);
    return result;
  }

  script::Target target;
  target.window = form;
  target.menus = HostMenus(host);
  target.pictures = pictures;
  target.describe = [&] { Describe(*form, request, pictures); };
  target.unload = unload;
  std::size_t printed = host.Printed().size();
  target.after = [&](const std::string& where) { brennick::demo::TellPrinted(host, printed, where, stdout); };
  const int status = script::Run(*steps, target, *scripted, stdout);
  TakeBack(bill);
  brennick::demo::PrintChanges(storedBefore, brennick::demo::StoredBills(host), stdout);
  return status;
}

// Bills of a file of receipt records, filled and saved without a window being shown.
int RunReceipts(const std::string& file, const std::string& path) {
  std::ifstream in(file);
  if (!in) throw Failure("cannot read the receipt records " + file);
  Company company(path);
  _OrerBillInterface& bill = *company.bill;
  ui::TestResponder::install();  // nobody sits at the demo: a box takes its default answer
  HandOver(bill, company.host);
  const std::vector<brennick::demo::StoredBill> storedBefore = brennick::demo::StoredBills(company.host);
  const bool all = brennick::demo::ImportReceipts(
      bill, in, std::cout, [&] { return company.host.BaseClassObject().MessageLog(); },
      [&] { company.host.BaseClassObject().MessageLog(""); });
  std::cout.flush();
  Unload(bill, true);
  Unload(bill, false);
  TakeBack(bill);
  brennick::demo::PrintChanges(storedBefore, brennick::demo::StoredBills(company.host), stdout);
  return all ? 0 : 1;
}

// The purchase-order alarm conditions as a host opens them: SetCondition shows the library's dialog
// modally on the operator's stored conditions. A script acts in it; without one nobody does, and the
// dialog is closed by its close box. What the file holds is told before and after.
int RunAlarm(const std::string& path, const std::string& pictures, const script::Script* steps) {
  Company company(path);
  refhost::ReferenceHost& host = company.host;
  _OrerBillInterface& bill = *company.bill;
  auto conditions = [&] { brennick::demo::PrintAlarmConditions(host, stdout); };
  auto picture = [&](const ui::Form& form) {
    if (pictures.empty()) return;
    fs::create_directories(pictures);
    const fs::path file = fs::path(pictures) / "alarm-conditions.png";
    picture::WritePicture(form, file.string());
    std::printf("Wrote %s\n", file.c_str());
  };
  int status = 0;
  if (steps) {
    script::ScriptResponder& responder = script::InstallResponder(stdout);
    HandOver(bill, host);
    conditions();
    script::Target target;
    target.open = [&] { Check(bill.SetCondition(), "SetCondition"); };
    target.pictures = pictures;
    target.describe = conditions;
    status = script::Run(*steps, target, responder, stdout);
  } else {
    ui::TestResponder& responder = ui::TestResponder::install();
    HandOver(bill, host);
    conditions();
    responder.onModal("frmWarCondition", [&](ui::Form& form) {
      std::printf("The host shows the window %s \"%s\" modally:\n%s", form.Name().c_str(), form.Caption().c_str(),
                  script::WindowText(form).c_str());
      picture(form);
      std::printf("Nobody acts in it (--script FILE would): it is closed by its close box, and nothing is saved\n");
    });
    Check(bill.SetCondition(), "SetCondition");
    conditions();
  }
  TakeBack(bill);
  return status;
}

int RunEntries(const std::string& path) {
  auto connection = OpenCompany(path);
  refhost::ReferenceHost host(connection);
  brennick::demo::PrintEntries(host, stdout);
  return 0;
}

int RunList(const std::string& path) {
  auto connection = OpenCompany(path);
  refhost::ReferenceHost host(connection);
  std::printf("The stored bills of %s (--show KIND:ID shows one):\n", path.c_str());
  brennick::demo::PrintStoredBills(host, stdout);
  return 0;
}

// A path as the person can type it from the folder the demo runs in.
std::string AsTyped(const fs::path& file) {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  const fs::path relative = ec ? fs::path() : file.lexically_relative(here);
  if (!relative.empty() && *relative.begin() != "..") return relative.string();
  return file.string();
}

// What a person new to the demo sees first: what the company file holds, a stored bill and a new one
// shown through the interface as a host shows them, drawn into a folder named here, and what to try
// next. It saves nothing: the new bill is left as it was shown, and its number given back.
int Run(const std::string& path, bool namedDatabase) {
  Company company(path);
  refhost::ReferenceHost& host = company.host;
  _OrerBillInterface& bill = *company.bill;
  std::printf("Loaded %s and created its %s\n", LibraryPath().c_str(), brennick::kProgID_OrerBillInterface);
  ui::TestResponder& responder = ui::TestResponder::install();
  HandOver(bill, host);

  std::printf("\nThe stored bills of %s:\n", path.c_str());
  brennick::demo::PrintStoredBills(host, stdout);

  const fs::path pictures = fs::absolute("demo-output/pictures");
  fs::create_directories(pictures);
  bool sale = true;
  long stored = brennick::demo::FirstStoredBill(*company.connection, true);
  if (stored == 0) {
    sale = false;
    stored = brennick::demo::FirstStoredBill(*company.connection, false);
  }
  // Each bill is shown in a window of its own: a new bill that cannot begin leaves its window empty, and the
  // window unloads itself, rather than leaving the bill shown before in it under the new bill's name.
  bool allShown = true;
  auto show = [&](bool saleKind, long id) {
    const std::size_t boxesBefore = responder.boxes().size();
    ui::Form* form = ShowBill(bill, saleKind, id);
    std::printf("\n");
    if (!form) {
      allShown = false;
      std::string why;
      for (std::size_t i = boxesBefore; i < responder.boxes().size(); ++i)
        why += std::string(why.empty() ? ", after the box \"" : "; then \"") + responder.boxes()[i].caption +
               "\": " + responder.boxes()[i].text;
      const std::string what = id == 0 ? std::string("a new ") + KindName(saleKind)
                                       : std::string("the stored ") + KindName(saleKind) + " with ID " + std::to_string(id);
      std::printf("Could not show %s: the %s window showed nothing and unloaded itself%s\n", what.c_str(),
                  KindName(saleKind), why.c_str());
      return;
    }
    auto caption = [&](const char* name, int index) {
      auto* label = dynamic_cast<ui::Label*>(form->FindControl(name, index));
      return label ? label->Caption() : std::string();
    };
    const std::string kind = saleKind ? "sale" : "purchase", which = id == 0 ? "new" : std::to_string(id);
    if (id == 0)
      std::printf("Showed a new %s: the window holds the number %s for it, its status is %s\n", KindName(saleKind),
                  caption("lblField", 2).c_str(), caption("lblMemo", 5).c_str());
    else
      std::printf("Showed the stored %s %s (ID %ld): %s, dated %s\n", KindName(saleKind), caption("lblField", 2).c_str(),
                  id, caption("lblMemo", 5).c_str(), caption("lblField", 3).c_str());
    const fs::path file = pictures / (kind + "-" + which + ".png");
    picture::WritePicture(*form, file.string());
    std::printf("Wrote its picture %s\n", file.c_str());
  };
  if (stored != 0) show(sale, stored);
  Unload(bill, true);
  show(true, 0);
  Unload(bill, true);
  Unload(bill, false);
  for (const auto& box : responder.boxes())
    std::printf("Message box \"%s\": %s (answered %d)\n", box.caption.c_str(), box.text.c_str(), box.answer);
  std::printf("Unloaded the windows; nothing was saved\n");
  const std::string log = host.BaseClassObject().MessageLog();
  if (!log.empty()) std::printf("The host's message log: %s\n", log.c_str());
  TakeBack(bill);

  const std::string demo = "bash " + AsTyped(fs::path(BRENNICK_SOURCE_DIR) / "scripts" / "demo.sh") +
                           (namedDatabase ? " " + path : std::string());
  const std::string sample = AsTyped(fs::path(BRENNICK_SOURCE_DIR) / "app" / "sample_receipts.txt");
  const fs::path scripts = fs::path(BRENNICK_SOURCE_DIR) / "tests" / "data" / "scripts";
  const std::string typing = AsTyped(scripts / "new_sale_order.script");
  const std::string proposal = AsTyped(scripts / "purchase_proposal.script");
  const std::string alarm = AsTyped(scripts / "alarm_conditions.script");
  const std::string first = (sale ? "sale:" : "purchase:") + std::to_string(stored == 0 ? 1 : stored);
  std::printf("\nThe pictures are in %s. To try next, from this folder:\n", pictures.c_str());
  const std::pair<std::string, const char*> next[] = {
      {demo + " --list", "the stored bills and the IDs to show"},
      {demo + " --show " + first, "everything the window holds for that bill"},
      {demo + " --show sale:new --pictures demo-output/pictures", "a new bill, drawn as it opens and as a person types"},
      {demo + " --show " + first + " --command print", "print it to a PDF in demo-output/print"},
      {demo + " --receipts " + sample, "save the sample's bills without a window (one is refused on purpose)"},
      {demo + " --entries", "the customers, suppliers, items, taxes, ... and the IDs receipt records name them by"},
      {demo + " --show sale:new --script " + typing, "type and save a sale order as a person would"},
      {demo + " --show purchase:new --script " + proposal, "the purchase-order proposal, to the orders it writes"},
      {demo + " --alarm --script " + alarm + " --pictures demo-output/pictures",
       "set the purchase-order alarm conditions, and draw the dialog"},
      {demo + " --help", "every option"},
  };
  for (const auto& [command, what] : next) std::printf("  %s\n      %s\n", command.c_str(), what);
  if (!allShown) std::printf("\nNot every bill could be shown: the reasons are above\n");
  return allShown ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using brennick::demo::Options;
  Options options;
  try {
    options = brennick::demo::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "brennick_demo: %s\n\n%s", e.what(), brennick::demo::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(brennick::demo::Usage(), stdout);
    return 0;
  }
  try {
    if (options.registerServer) return Register(*options.registerServer);
    if (!options.selftestPicture.empty()) {
      const int drawn = picture::PictureSelfTest(options.selftestPicture);
      if (drawn == 0)
        std::printf("Drew a sample window into %s and read it back: every pixel checked is as drawn\n",
                    options.selftestPicture.c_str());
      return drawn;
    }
    std::optional<script::Script> steps;
    if (options.script) {
      steps = script::ReadFile(*options.script);
      script::RequirePictureFolder(*steps, !options.pictures.empty());
      if (!steps->errors.empty()) {
        std::stable_sort(steps->errors.begin(), steps->errors.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
        for (const script::ParseError& e : steps->errors)
          std::fprintf(stderr, "brennick_demo: %s%s: %s\n", options.script->c_str(),
                       e.line ? (" line " + std::to_string(e.line)).c_str() : "", e.reason.c_str());
        std::fprintf(stderr, "brennick_demo: the script was not run\n");
        return 2;
      }
    }
    // Receipt records are saved first, so that a bill shown with them can be one they made.
    int imported = 0;
    if (!options.receipts.empty()) {
      imported = RunReceipts(options.receipts, options.database);
      if (!options.show && !options.list && !options.entries) return imported;
    }
    if (options.list) {
      RunList(options.database);
      return imported;
    }
    if (options.entries) {
      RunEntries(options.database);
      return imported;
    }
    if (options.alarm) return RunAlarm(options.database, options.pictures, steps ? &*steps : nullptr);
    if (options.show) {
      const int shown = RunShow(*options.show, options.database, options.pictures, steps ? &*steps : nullptr,
                                options.command);
      return shown != 0 ? shown : imported;
    }
    if (!options.pictures.empty()) return RunPictures(options.pictures);
    return Run(options.database, options.database != Options{}.database);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brennick_demo: %s\n", e.what());
    return 1;
  }
}
