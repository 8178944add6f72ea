/*
 * Builds the library the way a host does and takes it apart again. The constructor points settings
 * at a temporary file of its own, resets the screen and installs the test responder. It then makes
 * the reference host, gets the library's instance through its class factory and sets its fifteen
 * object properties. The destructor undoes this in reverse order.
 */
#include "bench/interface_host.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include "controller/cls_order.h"
#include "platform/com/class_factory.h"
#include "platform/com/dispatch.h"
#include "platform/com/exports.h"
#include "platform/db/db.h"
#include "platform/settings/settings.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "purchase_order/frm_purchase_order.h"
#include "refhost/reference_host.h"
#include "sale_order/frm_sale_order.h"

namespace bench {

namespace {

using Put = com::HRESULT (brennick::_OrerBillInterface::*)(com::IUnknown*);
using I = brennick::_OrerBillInterface;
// Setter i receives objects[i] in the constructor, so this list and that array must keep the same
// fifteen entries in the same order.
constexpr Put kPuts[] = {
    &I::putref_mgclsTemplate, &I::putref_mgclsReportBook,   &I::putref_mfrmMain,     &I::putref_mfrmMainOther,
    &I::putref_mMsgForm,      &I::putref_mgclsEniv,         &I::putref_mgclsSys,     &I::putref_mgclsBase,
    &I::putref_mgclsBusinessPub, &I::putref_mFilter,        &I::putref_mgclsFlow,    &I::putref_mgclsBaseClass,
    &I::putref_mgclsRight,    &I::putref_mgclsPublicForm,   &I::putref_mgclsAccount,
};

// Any result other than S_OK throws, so a host is never left half built.
void Check(com::HRESULT hr, const char* what) {
  if (hr != com::S_OK) throw std::runtime_error(std::string("the library refused ") + what);
}

}  // namespace

InterfaceHost::InterfaceHost(std::shared_ptr<db::Connection> company) : connection(std::move(company)) {
  std::random_device rd;
  // A random name gives each host its own settings file, and the user's file is never written.
  settings_ = (std::filesystem::temp_directory_path() / ("brennick-bench-" + std::to_string(rd()) + ".ini")).string();
  prefs::SetStoreFile(settings_);
  ui::Screen::Reset();
  responder = &ui::TestResponder::install();
  host = std::make_unique<refhost::ReferenceHost>(connection);
  com::ComPtr<com::IClassFactory> factory;
  Check(DllGetClassObject(brennick::CLSID_OrerBillInterface, com::IID_IClassFactory, factory.putVoid()), "its factory");
  Check(factory->CreateInstance(nullptr, brennick::IID__OrerBillInterface, library.putVoid()), "an instance");
  const com::ComPtr<com::IUnknown> objects[] = {
      host->Template(),    host->ReportBook(), host->MainWindow(), host->OwnerWindow(), host->MessageForm(),
      host->Environment(), host->System(),     host->AccountBase(), host->BusinessRules(), host->Filter(),
      host->Flow(),        host->BaseClass(),  host->Rights(),     host->PublicForms(), host->Account(),
  };
  // Calls each setter through its member pointer, pairing it with the object at the same index.
  for (std::size_t i = 0; i < std::size(kPuts); ++i) Check((library.get()->*kPuts[i])(objects[i].get()), "an object");
}

InterfaceHost::~InterfaceHost() {
  // Clears the changed flag of whichever default bill windows exist, so unloading them finds no
  // pending edits.
  for (brennick::BillWindow* w : {static_cast<brennick::BillWindow*>(brennick::FrmSaleOrder::DefaultIfCreated()),
                                  static_cast<brennick::BillWindow*>(brennick::FrmPurchaseOrder::DefaultIfCreated())})
    if (w && w->Controller()) w->Controller()->blnIsChanged = false;
  library->Unload_FrmSaleOrder();
  library->Unload_FrmPurchaseOrder();
  // Puts null into every property before the library is released, and the library goes before the
  // host it holds objects of.
  for (Put put : kPuts) (library.get()->*put)(nullptr);
  library.reset();
  host.reset();
  prefs::SetStoreFile("");  // the default file again
  std::error_code ec;
  std::filesystem::remove(settings_, ec);
  std::filesystem::remove(settings_ + ".lock", ec);
}

com::ComPtr<com::IDispatch> InterfaceHost::NewWindow(long receiptType) {
  com::ComPtr<com::IDispatch> window;
  Check(library->NewBillFrom(static_cast<com::LONG>(receiptType), window.put()), "a window of its own");
  return window;
}

ui::Form& InterfaceHost::FormOf(com::IDispatch* window) {
  // Reads the window's hWnd as a 4-byte integer and maps that handle back to its form; any other
  // kind of window throws.
  auto* form = dynamic_cast<ui::Form*>(ui::FromHandle(static_cast<ui::HWND>(com::getProperty(window, "hWnd").toI4())));
  if (!form) throw std::runtime_error("the window's handle names no form");
  return *form;
}

}  // namespace bench
