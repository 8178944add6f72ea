// The creatable class OrerBillInterface, its late-binding description, and the library's four exports.
// The class holds nothing of its own: the properties write the shared module's references and every
// method forwards to a default window or to the alarm dialog.
#include "boundary/orer_bill_interface.h"

#include <dlfcn.h>

#include <string>
#include <typeinfo>

#include "boundary/bill_window_object.h"
#include "boundary/library_module.h"
#include "boundary/module_public.h"
#include "dialogs/frm_war_condition.h"
#include "host/account.h"
#include "host/account_base.h"
#include "host/base_class.h"
#include "host/business_rules.h"
#include "host/environment.h"
#include "host/filter.h"
#include "host/flow.h"
#include "host/main_window.h"
#include "host/public_forms.h"
#include "host/report_book.h"
#include "host/rights.h"
#include "host/system.h"
#include "platform/com/class_factory.h"
#include "platform/com/dispatch_map.h"
#include "platform/com/exports.h"
#include "platform/com/registry.h"
#include "platform/text/convert.h"
#include "platform/text/error.h"
#include "purchase_order/frm_purchase_order.h"
#include "sale_order/frm_sale_order.h"

namespace brennick {

namespace {

using com::HRESULT;
using com::IUnknown;
using com::LONG;
using com::SHORT;
using com::VARIANT_BOOL;

// The source named on every error this class reports, and the name the dispatch map is built
// under.
constexpr const char* kSource = "Brennick.OrerBillInterface";

// Runs the work and turns any exception into a reported HRESULT, so no exception crosses the
// boundary; the function is noexcept, so one that escaped would end the process. Out-values that a
// method writes inside the work are assigned only after the call they come from returns, so a
// throw leaves the value that was there before.
template <class F>
HRESULT Guarded(F&& work) noexcept {
  try {
    work();
    return com::S_OK;
  } catch (...) {
    return com::reportException(kSource);
  }
}

// Stores the host object under the interface the library uses it by. Nothing stays Nothing; an
// object that does not offer the interface is refused and the stored reference stays as it was.
template <class T>
HRESULT Store(IUnknown* value, com::ComPtr<T>& slot, const char* name) noexcept {
  // Stays empty when the host hands over Nothing, so the slot assignment below then empties the
  // stored reference.
  com::ComPtr<T> typed;
  // Only a non-null object is queried; a failed query, or one that succeeds but yields null,
  // returns E_NOINTERFACE before the slot is touched.
  if (value && (com::FAILED(value->QueryInterface(com::iidOf<T>(), typed.putVoid())) || !typed))
    return com::reportError(com::E_NOINTERFACE, kSource,
                            std::string("the object handed over as ") + name + " lacks the interface it needs");
  slot = typed;
  return com::S_OK;
}

// Each property setter forwards to Store or converts its text; each method forwards to
// FrmPurchaseOrder, FrmSaleOrder, the bill window object or frmWarCondition, wrapped so that
// errors come back as HRESULTs.
class OrerBillInterface : public com::DualObject<_OrerBillInterface> {
 public:
  HRESULT put_mgVersionType(com::BSTR value) override {
    try {
      // CLng parses the UTF-8 text of the BSTR; the module value changes only when the parse
      // succeeds, so a rejected text keeps the previous value.
      ModulePublic::mgVersionType = txt::CLng(com::utf8FromBstr(value));
      return com::S_OK;
    } catch (const txt::Error& e) {
      // An overflow maps to DISP_E_OVERFLOW and any other conversion error to DISP_E_TYPEMISMATCH;
      // the message quotes the rejected input.
      const HRESULT hr = e.kind() == txt::ErrorKind::Overflow ? com::DISP_E_OVERFLOW : com::DISP_E_TYPEMISMATCH;
      return com::reportError(hr, kSource, "mgVersionType: \"" + e.input() + "\" is not a 32-bit number");
    } catch (...) {
      return com::reportException(kSource);
    }
  }

  // Each reference setter passes its property name, which only the E_NOINTERFACE message uses.
  HRESULT putref_mgclsTemplate(IUnknown* v) override { return Store(v, ModulePublic::mgclsTemplate, "mgclsTemplate"); }
  HRESULT putref_mgclsReportBook(IUnknown* v) override {
    return Store(v, ModulePublic::mgclsReportBook, "mgclsReportBook");
  }
  HRESULT putref_mfrmMain(IUnknown* v) override { return Store(v, ModulePublic::mfrmMain, "mfrmMain"); }
  HRESULT putref_mfrmMainOther(IUnknown* v) override {
    return Store(v, ModulePublic::mfrmMainOther, "mfrmMainOther");
  }
  HRESULT putref_mMsgForm(IUnknown* v) override { return Store(v, ModulePublic::mMsgForm, "mMsgForm"); }
  HRESULT putref_mgclsEniv(IUnknown* v) override { return Store(v, ModulePublic::mgclsEniv, "mgclsEniv"); }
  HRESULT putref_mgclsSys(IUnknown* v) override { return Store(v, ModulePublic::mgclsSys, "mgclsSys"); }
  HRESULT putref_mgclsBase(IUnknown* v) override { return Store(v, ModulePublic::mgclsBase, "mgclsBase"); }
  HRESULT putref_mgclsBusinessPub(IUnknown* v) override {
    return Store(v, ModulePublic::mgclsBusinessPub, "mgclsBusinessPub");
  }
  HRESULT putref_mFilter(IUnknown* v) override { return Store(v, ModulePublic::mFilter, "mFilter"); }
  HRESULT putref_mgclsFlow(IUnknown* v) override { return Store(v, ModulePublic::mgclsFlow, "mgclsFlow"); }
  HRESULT putref_mgclsBaseClass(IUnknown* v) override {
    return Store(v, ModulePublic::mgclsBaseClass, "mgclsBaseClass");
  }
  HRESULT putref_mgclsRight(IUnknown* v) override { return Store(v, ModulePublic::mgclsRight, "mgclsRight"); }
  HRESULT putref_mgclsPublicForm(IUnknown* v) override {
    return Store(v, ModulePublic::mgclsPublicForm, "mgclsPublicForm");
  }
  HRESULT putref_mgclsAccount(IUnknown* v) override { return Store(v, ModulePublic::mgclsAccount, "mgclsAccount"); }

  // These methods reach the window through Default(), unlike the unload methods below, which act
  // only on a window already created.
  HRESULT FrmPurchaseOrder_GetANewBill() override {
    return Guarded([] { FrmPurchaseOrder::Default().GetANewBill(); });
  }
  HRESULT FrmPurchaseOrder_ShowAOldBill(LONG ActivityID, ModuleType modtype) override {
    return Guarded([&] { FrmPurchaseOrder::Default().ShowAOldBill(ActivityID, modtype); });
  }
  HRESULT FrmSaleOrder_ShowAOldBill(LONG ActivityID, ModuleType modtype) override {
    return Guarded([&] { FrmSaleOrder::Default().ShowAOldBill(ActivityID, modtype); });
  }
  HRESULT FrmSaleOrder_GetANewBill() override {
    return Guarded([] { FrmSaleOrder::Default().GetANewBill(); });
  }
  // A null out-pointer is refused before anything runs, and the result is preset to 0, so a
  // SaveAddBill that throws leaves 0 rather than whatever the caller's slot held.
  HRESULT FrmPurchaseOrder_SaveAddBill(SHORT* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    return Guarded([&] { *result = FrmPurchaseOrder::Default().SaveAddBill(); });
  }
  HRESULT FrmSaleOrder_SaveAddBill(SHORT* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    return Guarded([&] { *result = FrmSaleOrder::Default().SaveAddBill(); });
  }
  HRESULT FrmPurchaseOrder_WriteForm(com::BSTR strReceiptInfo, SHORT* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    // WriteReceiptRecord receives the BSTR as the host passed it; its returned value becomes the
    // 16-bit result.
    return Guarded([&] { *result = WriteReceiptRecord(FrmPurchaseOrder::Default(), strReceiptInfo); });
  }
  HRESULT FrmSaleOrder_WriteForm(com::BSTR strReceiptInfo, SHORT* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    return Guarded([&] { *result = WriteReceiptRecord(FrmSaleOrder::Default(), strReceiptInfo); });
  }
  // A window never touched is not created, let alone loaded, by unloading it.
  HRESULT Unload_FrmPurchaseOrder() override {
    // DefaultIfCreated returns null for a window never created, and then nothing is done.
    return Guarded([] {
      if (auto* window = FrmPurchaseOrder::DefaultIfCreated()) ui::Unload(*window);
    });
  }
  HRESULT Unload_FrmSaleOrder() override {
    return Guarded([] {
      if (auto* window = FrmSaleOrder::DefaultIfCreated()) ui::Unload(*window);
    });
  }
  // The two VARIANT_BOOLs are converted to bool; moduleType is passed through as the enumeration
  // value.
  HRESULT FrmPurchaseOrder_ShowANewBill(LONG CurrentActivityID, VARIANT_BOOL blnGetBillNo, VARIANT_BOOL blnSetFocus,
                                        ModuleType moduleType) override {
    return Guarded([&] {
      FrmPurchaseOrder::Default().ShowANewBill(CurrentActivityID, com::fromVariantBool(blnGetBillNo),
                                               com::fromVariantBool(blnSetFocus), moduleType);
    });
  }
  // Forwards to the sale window's version with the same arguments; the dispatch map gives both the
  // same defaults.
  HRESULT ShowANewBill(LONG CurrentActivityID, VARIANT_BOOL blnGetBillNo, ModuleType moduleType) override {
    return FrmSaleOrder_ShowANewBill(CurrentActivityID, blnGetBillNo, moduleType);
  }
  HRESULT FrmSaleOrder_ShowANewBill(LONG CurrentActivityID, VARIANT_BOOL blnGetBillNo, ModuleType moduleType) override {
    return Guarded([&] {
      FrmSaleOrder::Default().ShowANewBill(CurrentActivityID, com::fromVariantBool(blnGetBillNo), moduleType);
    });
  }
  // On success the caller receives the reference detached from the new object and owns it; on a
  // throw *result stays null.
  HRESULT NewBillFrom(LONG lngReceiptTypeID, com::IDispatch** result) override {
    if (!result) return com::E_POINTER;
    *result = nullptr;
    return Guarded([&] { *result = NewBillWindowObject(lngReceiptTypeID).detach(); });
  }
  // The window handle is read through Default(), so the answer comes from the default purchase
  // window.
  HRESULT lngFrmPurchaseOrderHwnd(LONG* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    return Guarded([&] { *result = FrmPurchaseOrder::Default().hWnd(); });
  }
  HRESULT lngFrmSaleOrderHwnd(LONG* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    return Guarded([&] { *result = FrmSaleOrder::Default().hWnd(); });
  }
  // The flags are read as the bill windows left them, without Guarded.
  HRESULT get_blnPurchaseBillIsNothing(VARIANT_BOOL* result) override {
    if (!result) return com::E_POINTER;
    *result = com::toVariantBool(ModulePublic::blnPurchaseBillIsNothing);
    return com::S_OK;
  }
  HRESULT get_blnSaleBillIsNothing(VARIANT_BOOL* result) override {
    if (!result) return com::E_POINTER;
    *result = com::toVariantBool(ModulePublic::blnSaleBillIsNothing);
    return com::S_OK;
  }
  // The dialog is a local object, shown modally, so it is destroyed when Show returns.
  HRESULT SetCondition() override {
    return Guarded([] {
      frmWarCondition dialog;
      dialog.Show(ui::vbModal);
    });
  }
};

// Built once, on the first call, by a function-local static and then shared by register and
// unregister, so both work from the same description.
const com::ServerRegistration& Registration() {
  static const com::ServerRegistration registration = [] {
    com::ServerRegistration r;
    // The module path is that of the shared object holding DllGetClassObject, so it names this
    // library wherever it is loaded from.
    r.modulePath = com::modulePathOf(reinterpret_cast<const void*>(&DllGetClassObject));
    r.clsid = CLSID_OrerBillInterface;
    r.className = "OrerBillInterface";
    r.progId = kProgID_OrerBillInterface;
    r.typeLibId = LIBID_Brennick;
    r.typeLibName = "Brennick";
    r.typeLibVersion = "1.0";
    r.typeLibLocale = 0x0409;
    r.interfaceId = IID__OrerBillInterface;
    r.interfaceName = "_OrerBillInterface";
    return r;
  }();
  return registration;
}

// True when the type_info object and DllGetClassObject lie in the same shared object, that is,
// when dladdr reports the same base address for both; if either lookup fails the answer is false.
bool DefinedHere(const std::type_info& type) {
  Dl_info mine{}, theirs{};
  return ::dladdr(reinterpret_cast<const void*>(&DllGetClassObject), &mine) &&
         ::dladdr(static_cast<const void*>(&type), &theirs) && mine.dli_fbase == theirs.dli_fbase;
}

}  // namespace

// Maps dispatch IDs 1 to 35 to names, argument types and handlers. The map is built once and
// serves late-bound callers.
const com::DispatchMap<_OrerBillInterface>& _OrerBillInterface::dispatchMap() {
  using namespace com;
  using I = _OrerBillInterface;
  // Optional arguments carry defaults: modtype and moduleType 1 (ModuleType::Normal),
  // CurrentActivityID 0, blnGetBillNo and blnSetFocus true. For example, ShowANewBill called with
  // no arguments reaches the sale window as (0, true, Normal).
  static const DispatchMap<I> map(
      kSource,
      {
          propput(1, "mgVersionType", &I::put_mgVersionType, arg<VT_BSTR>("value")),
          propputref(2, "mgclsTemplate", &I::putref_mgclsTemplate, arg<VT_UNKNOWN>("value")),
          propputref(3, "mgclsReportBook", &I::putref_mgclsReportBook, arg<VT_UNKNOWN>("value")),
          propputref(4, "mfrmMain", &I::putref_mfrmMain, arg<VT_UNKNOWN>("value")),
          propputref(5, "mfrmMainOther", &I::putref_mfrmMainOther, arg<VT_UNKNOWN>("value")),
          propputref(6, "mMsgForm", &I::putref_mMsgForm, arg<VT_UNKNOWN>("value")),
          propputref(7, "mgclsEniv", &I::putref_mgclsEniv, arg<VT_UNKNOWN>("value")),
          propputref(8, "mgclsSys", &I::putref_mgclsSys, arg<VT_UNKNOWN>("value")),
          propputref(9, "mgclsBase", &I::putref_mgclsBase, arg<VT_UNKNOWN>("value")),
          propputref(10, "mgclsBusinessPub", &I::putref_mgclsBusinessPub, arg<VT_UNKNOWN>("value")),
          propputref(11, "mFilter", &I::putref_mFilter, arg<VT_UNKNOWN>("value")),
          propputref(12, "mgclsFlow", &I::putref_mgclsFlow, arg<VT_UNKNOWN>("value")),
          propputref(13, "mgclsBaseClass", &I::putref_mgclsBaseClass, arg<VT_UNKNOWN>("value")),
          propputref(14, "mgclsRight", &I::putref_mgclsRight, arg<VT_UNKNOWN>("value")),
          propputref(15, "mgclsPublicForm", &I::putref_mgclsPublicForm, arg<VT_UNKNOWN>("value")),
          propputref(16, "mgclsAccount", &I::putref_mgclsAccount, arg<VT_UNKNOWN>("value")),
          method(17, "FrmPurchaseOrder_GetANewBill", &I::FrmPurchaseOrder_GetANewBill),
          method(18, "FrmPurchaseOrder_ShowAOldBill", &I::FrmPurchaseOrder_ShowAOldBill, arg<VT_I4>("ActivityID"),
                 opt<VT_I4>("modtype", 1)),
          method(19, "FrmSaleOrder_ShowAOldBill", &I::FrmSaleOrder_ShowAOldBill, arg<VT_I4>("ActivityID"),
                 opt<VT_I4>("modtype", 1)),
          method(20, "FrmSaleOrder_GetANewBill", &I::FrmSaleOrder_GetANewBill),
          method(21, "FrmPurchaseOrder_SaveAddBill", &I::FrmPurchaseOrder_SaveAddBill, ret<VT_I2>),
          method(22, "FrmSaleOrder_SaveAddBill", &I::FrmSaleOrder_SaveAddBill, ret<VT_I2>),
          method(23, "FrmPurchaseOrder_WriteForm", &I::FrmPurchaseOrder_WriteForm, arg<VT_BSTR>("strReceiptInfo"),
                 ret<VT_I2>),
          method(24, "FrmSaleOrder_WriteForm", &I::FrmSaleOrder_WriteForm, arg<VT_BSTR>("strReceiptInfo"),
                 ret<VT_I2>),
          method(25, "Unload_FrmPurchaseOrder", &I::Unload_FrmPurchaseOrder),
          method(26, "Unload_FrmSaleOrder", &I::Unload_FrmSaleOrder),
          method(27, "FrmPurchaseOrder_ShowANewBill", &I::FrmPurchaseOrder_ShowANewBill,
                 opt<VT_I4>("CurrentActivityID", 0), opt<VT_BOOL>("blnGetBillNo", true),
                 opt<VT_BOOL>("blnSetFocus", true), opt<VT_I4>("moduleType", 1)),
          method(28, "ShowANewBill", &I::ShowANewBill, opt<VT_I4>("CurrentActivityID", 0),
                 opt<VT_BOOL>("blnGetBillNo", true), opt<VT_I4>("moduleType", 1)),
          method(29, "FrmSaleOrder_ShowANewBill", &I::FrmSaleOrder_ShowANewBill, opt<VT_I4>("CurrentActivityID", 0),
                 opt<VT_BOOL>("blnGetBillNo", true), opt<VT_I4>("moduleType", 1)),
          method(30, "NewBillFrom", &I::NewBillFrom, arg<VT_I4>("lngReceiptTypeID"), ret<VT_DISPATCH>),
          method(31, "lngFrmPurchaseOrderHwnd", &I::lngFrmPurchaseOrderHwnd, ret<VT_I4>),
          method(32, "lngFrmSaleOrderHwnd", &I::lngFrmSaleOrderHwnd, ret<VT_I4>),
          propget(33, "blnPurchaseBillIsNothing", &I::get_blnPurchaseBillIsNothing, ret<VT_BOOL>),
          propget(34, "blnSaleBillIsNothing", &I::get_blnSaleBillIsNothing, ret<VT_BOOL>),
          method(35, "SetCondition", &I::SetCondition),
      });
  return map;
}

// One module object for the library's lifetime; the class factory is given it, and DllCanUnloadNow
// asks it whether the library can unload.
com::ServerModule& LibraryModule() {
  static com::ServerModule module;
  return module;
}

// typeid on each open form yields its dynamic type, so a form whose class is defined in this
// library counts as a window of ours, whatever base it is held by.
bool LibraryWindowsLoaded() {
  for (ui::Form* form : ui::Forms())
    if (DefinedHere(typeid(*form))) return true;
  return false;
}

}  // namespace brennick

extern "C" {

// Only CLSID_OrerBillInterface is served; any other class id goes to classNotAvailable, which
// receives ppv.
com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID riid, void** ppv) {
  if (clsid == brennick::CLSID_OrerBillInterface)
    return com::getClassObject<brennick::OrerBillInterface>(brennick::LibraryModule(), riid, ppv);
  return com::classNotAvailable(ppv);
}

com::HRESULT DllCanUnloadNow() {
  try {
    // Unloading is allowed only when the module reports it can unload and no window of this
    // library is open; an open bill window keeps the code it runs from loaded.
    return brennick::LibraryModule().canUnload() && !brennick::LibraryWindowsLoaded() ? com::S_OK : com::S_FALSE;
  } catch (...) {
    // A failure while deciding answers S_FALSE, so the library stays loaded rather than being
    // released while in doubt.
    return com::S_FALSE;
  }
}

com::HRESULT DllRegisterServer() {
  try {
    // Writes the registration from the shared description; an exception is reported under its own
    // source name instead of crossing the export.
    return com::registerServer(brennick::Registration());
  } catch (...) {
    return com::reportException("Brennick DllRegisterServer");
  }
}

com::HRESULT DllUnregisterServer() {
  try {
    // Uses the same description as registration, so the same class id, ProgID, type library and
    // interface are named on removal.
    return com::unregisterServer(brennick::Registration());
  } catch (...) {
    return com::reportException("Brennick DllUnregisterServer");
  }
}

}  // extern "C"
