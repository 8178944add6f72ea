// OrerBillInterface inside the process: its binary layout, the class factory and the unload rule, the
// registration entries, the properties that store the host's objects, and the members that forward to
// the default windows, the window objects of NewBillFrom and the alarm dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "boundary/bill_window_object.h"
#include "boundary/orer_bill_interface.h"
#include "controller/cls_order.h"
#include "fixture.h"
#include "platform/com/class_factory.h"
#include "platform/com/exports.h"
#include "platform/com/registry.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace boundary_test {
namespace {

using brennick::_OrerBillInterface;
using brennick::FrmPurchaseOrder;
using brennick::FrmSaleOrder;
using brennick::ModuleType;
using com::ComPtr;

// This creates an object the way a client would: it gets the class factory through the exported
// DllGetClassObject and asks it for the dispatch interface. The returned ComPtr holds the only
// reference.
ComPtr<_OrerBillInterface> NewObject() {
  ComPtr<com::IClassFactory> factory;
  EXPECT_EQ(DllGetClassObject(brennick::CLSID_OrerBillInterface, com::IID_IClassFactory, factory.putVoid()),
            com::S_OK);
  ComPtr<_OrerBillInterface> object;
  EXPECT_EQ(factory->CreateInstance(nullptr, brennick::IID__OrerBillInterface, object.putVoid()), com::S_OK);
  return object;
}

// The interface derives from IDispatch, so this is an upcast for the late-bound helpers
// putProperty, putRefProperty and call.
com::IDispatch* Dispatch(const ComPtr<_OrerBillInterface>& o) { return o.get(); }

// The vtable slot of a virtual member, as the Itanium C++ ABI encodes a pointer to it.
template <class F>
std::ptrdiff_t SlotOf(F member) {
  // Under the Itanium ABI, a pointer to a virtual member is stored as one plus the vtable offset
  // in bytes, followed by a this-adjustment. On a 64-bit build, slot 6 is stored as 49, and (49 −
  // 1) / 8 gives 6 back. This decoding holds only for virtual members.
  struct {
    std::ptrdiff_t ptr, adj;
  } raw;
  static_assert(sizeof(member) == sizeof(raw));
  std::memcpy(&raw, &member, sizeof raw);
  return (raw.ptr - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

class InterfaceTest : public BoundaryTest {
 protected:
  void SetUp() override {
    BoundaryTest::SetUp();
    object = NewObject();
  }
  void TearDown() override {
    object.reset();
    BoundaryTest::TearDown();
  }
  ComPtr<_OrerBillInterface> object;
};

// IUnknown fills slots 0 to 2 and IDispatch adds four more, ending with Invoke in slot 6. The 35
// members must therefore sit in slots 7 to 41, in exactly the order listed, for early-bound
// clients to reach them.
TEST(InterfaceLayout, MembersFollowTheSevenDispatchSlotsInTheirOrder) {
  using I = _OrerBillInterface;
  const std::ptrdiff_t slots[] = {
      SlotOf(&I::put_mgVersionType),         SlotOf(&I::putref_mgclsTemplate),
      SlotOf(&I::putref_mgclsReportBook),    SlotOf(&I::putref_mfrmMain),
      SlotOf(&I::putref_mfrmMainOther),      SlotOf(&I::putref_mMsgForm),
      SlotOf(&I::putref_mgclsEniv),          SlotOf(&I::putref_mgclsSys),
      SlotOf(&I::putref_mgclsBase),          SlotOf(&I::putref_mgclsBusinessPub),
      SlotOf(&I::putref_mFilter),            SlotOf(&I::putref_mgclsFlow),
      SlotOf(&I::putref_mgclsBaseClass),     SlotOf(&I::putref_mgclsRight),
      SlotOf(&I::putref_mgclsPublicForm),    SlotOf(&I::putref_mgclsAccount),
      SlotOf(&I::FrmPurchaseOrder_GetANewBill), SlotOf(&I::FrmPurchaseOrder_ShowAOldBill),
      SlotOf(&I::FrmSaleOrder_ShowAOldBill), SlotOf(&I::FrmSaleOrder_GetANewBill),
      SlotOf(&I::FrmPurchaseOrder_SaveAddBill), SlotOf(&I::FrmSaleOrder_SaveAddBill),
      SlotOf(&I::FrmPurchaseOrder_WriteForm), SlotOf(&I::FrmSaleOrder_WriteForm),
      SlotOf(&I::Unload_FrmPurchaseOrder),   SlotOf(&I::Unload_FrmSaleOrder),
      SlotOf(&I::FrmPurchaseOrder_ShowANewBill), SlotOf(&I::ShowANewBill),
      SlotOf(&I::FrmSaleOrder_ShowANewBill), SlotOf(&I::NewBillFrom),
      SlotOf(&I::lngFrmPurchaseOrderHwnd),   SlotOf(&I::lngFrmSaleOrderHwnd),
      SlotOf(&I::get_blnPurchaseBillIsNothing), SlotOf(&I::get_blnSaleBillIsNothing),
      SlotOf(&I::SetCondition),
  };
  ASSERT_EQ(std::size(slots), 35u);
  EXPECT_EQ(SlotOf(&com::IUnknown::QueryInterface), 0);
  EXPECT_EQ(SlotOf(&com::IDispatch::Invoke), 6);
  for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(7 + i)) << "member " << i + 1;
}

// p starts as a non-null marker, so the test also checks that a refused class request clears the
// out pointer.
TEST_F(InterfaceTest, FactoryServesOnlyItsClassAndTheObjectAnswersItsThreeInterfaces) {
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(DllGetClassObject(brennick::IID__OrerBillInterface, com::IID_IClassFactory, &p),
            com::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(p, nullptr);

  for (const com::IID& iid : {com::IID_IUnknown, com::IID_IDispatch, brennick::IID__OrerBillInterface}) {
    ComPtr<com::IUnknown> answer;
    EXPECT_EQ(object->QueryInterface(iid, answer.putVoid()), com::S_OK) << com::toString(iid);
  }
  ComPtr<com::IUnknown> none;
  EXPECT_EQ(object->QueryInterface(com::IID_IClassFactory, none.putVoid()), com::E_NOINTERFACE);

  ComPtr<com::IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(brennick::CLSID_OrerBillInterface, com::IID_IClassFactory, factory.putVoid()),
            com::S_OK);
  ComPtr<com::IUnknown> outer = object;
  ComPtr<com::IUnknown> aggregated;
  // Passing any outer unknown must be refused with CLASS_E_NOAGGREGATION, because the object
  // cannot be aggregated.
  EXPECT_EQ(factory->CreateInstance(outer.get(), com::IID_IUnknown, aggregated.putVoid()), com::CLASS_E_NOAGGREGATION);
}

// Three separate things each keep the library loaded: a live object, a server lock, and a loaded
// window of the library's own. The test checks each one in turn, dropping each before adding the
// next.
TEST_F(InterfaceTest, LibraryMayUnloadOnlyWhenNoObjectLockOrWindowIsAlive) {
  EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE) << "an object is alive";
  object.reset();
  EXPECT_EQ(DllCanUnloadNow(), com::S_OK);

  ComPtr<com::IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(brennick::CLSID_OrerBillInterface, com::IID_IClassFactory, factory.putVoid()),
            com::S_OK);
  EXPECT_EQ(factory->LockServer(1), com::S_OK);
  // The lock is tied to the library, not to the factory object. It outlives the factory's release,
  // and it has to be undone later through a freshly fetched factory.
  factory.reset();
  EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE) << "a lock is held";
  ASSERT_EQ(DllGetClassObject(brennick::CLSID_OrerBillInterface, com::IID_IClassFactory, factory.putVoid()),
            com::S_OK);
  EXPECT_EQ(factory->LockServer(0), com::S_OK);
  factory.reset();
  EXPECT_EQ(DllCanUnloadNow(), com::S_OK);

  HandOverServices();  // a bill window binds its controller to the host's services as it loads
  // Reading the handle loads the default sale window without showing it, and that is enough to
  // count as a live window.
  FrmSaleOrder::Default().hWnd();
  EXPECT_EQ(DllCanUnloadNow(), com::S_FALSE) << "a window of the library is loaded";
  ui::Unload(FrmSaleOrder::Default());
  EXPECT_EQ(DllCanUnloadNow(), com::S_OK);

  ui::Form hostWindow("frmHost");
  hostWindow.Show();
  EXPECT_EQ(DllCanUnloadNow(), com::S_OK) << "the host's own windows do not keep the library";
}

// A foreign entry is written first, so the test can prove that unregistration removes only this
// library's own keys. After unregistering, that foreign entry must be the single entry left.
TEST_F(InterfaceTest, RegistrationWritesTheClassProgIDTypeLibraryAndInterfaceAndUnregistrationOnlyThose) {
  TempPath registry(".ini");
  com::setRegistryPath(registry.path());
  com::writeRegistry({{"CLSID\\{00000000-1111-2222-3333-444444444444}\\InprocServer32", "", "/other/lib.so"}});

  ASSERT_EQ(DllRegisterServer(), com::S_OK);
  const std::string clsid = "CLSID\\{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}";
  // The expected server path is found from the module that contains DllGetClassObject, so the
  // check matches whatever file this test binary loaded.
  const std::string library = com::modulePathOf(reinterpret_cast<const void*>(&DllGetClassObject)).string();
  EXPECT_EQ(com::lookupRegistry(clsid + "\\InprocServer32"), library);
  EXPECT_EQ(com::lookupRegistry(clsid + "\\ProgID"), "Brennick.OrerBillInterface");
  EXPECT_EQ(com::lookupRegistry(clsid + "\\TypeLib"), "{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}");
  EXPECT_EQ(com::lookupRegistry("Brennick.OrerBillInterface\\CLSID"), "{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}");
  EXPECT_EQ(com::lookupRegistry("TypeLib\\{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}\\1.0"), "Brennick");
  EXPECT_EQ(com::lookupRegistry("TypeLib\\{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}\\1.0\\409\\linux"), library);
  EXPECT_EQ(com::lookupRegistry("Interface\\{2E2B387B-3E0A-473D-8114-9C83D7F689DD}"), "_OrerBillInterface");
  EXPECT_EQ(com::lookupRegistry("Interface\\{2E2B387B-3E0A-473D-8114-9C83D7F689DD}\\TypeLib"),
            "{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}");

  ASSERT_EQ(DllUnregisterServer(), com::S_OK);
  const auto left = com::readRegistry();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].value, "/other/lib.so");
  com::setRegistryPath({});
}

// The cases run in order against the same module field. Every refused text leaves the -12 stored
// by the case before it. 2147483647, the largest 32-bit value, is accepted, while 99999999999
// overflows.
TEST_F(InterfaceTest, VersionTypeStoresTheNumberOfItsTextAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    com::HRESULT hr;
    host::Long stored;
  };
  const Case cases[] = {
      {"7", com::S_OK, 7},          {" -12 ", com::S_OK, -12},   {"abc", com::DISP_E_TYPEMISMATCH, -12},
      {"", com::DISP_E_TYPEMISMATCH, -12}, {"7x", com::DISP_E_TYPEMISMATCH, -12},
      {"99999999999", com::DISP_E_OVERFLOW, -12}, {"2147483647", com::S_OK, 2147483647},
  };
  for (const Case& c : cases) {
    com::Bstr text(c.text);
    EXPECT_EQ(object->put_mgVersionType(text.get()), c.hr) << c.text;
    EXPECT_EQ(MP::mgVersionType, c.stored) << c.text;
  }
  try {
    com::putProperty(Dispatch(object), "mgVersionType", "八");
    ADD_FAILURE() << "a text that is not a number was taken";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.hr(), com::DISP_E_TYPEMISMATCH);
  }
  com::putProperty(Dispatch(object), "mgVersionType", 3);
  EXPECT_EQ(MP::mgVersionType, 3) << "a late-bound number arrives as its text";
}

// For each service, a matching host object must be stored as it is. A host object without the
// service's interface is refused with E_NOINTERFACE and leaves the stored reference unchanged.
// Nothing then clears the reference.
TEST_F(InterfaceTest, EachServicePropertyStoresTheHostObjectUnderItsTypedInterface) {
  struct Case {
    const char* name;
    ComPtr<com::IUnknown> given;
    std::function<com::IUnknown*()> stored;
  };
  const Case cases[] = {
      {"mgclsTemplate", host->Template(), [] { return MP::mgclsTemplate.get(); }},
      {"mgclsReportBook", host->ReportBook(), [] { return MP::mgclsReportBook.get(); }},
      {"mfrmMain", host->MainWindow(), [] { return MP::mfrmMain.get(); }},
      {"mfrmMainOther", host->OwnerWindow(), [] { return MP::mfrmMainOther.get(); }},
      {"mMsgForm", host->MessageForm(), [] { return MP::mMsgForm.get(); }},
      {"mgclsEniv", host->Environment(), [] { return MP::mgclsEniv.get(); }},
      {"mgclsSys", host->System(), [] { return MP::mgclsSys.get(); }},
      {"mgclsBase", host->AccountBase(), [] { return MP::mgclsBase.get(); }},
      {"mgclsBusinessPub", host->BusinessRules(), [] { return MP::mgclsBusinessPub.get(); }},
      {"mFilter", host->Filter(), [] { return MP::mFilter.get(); }},
      {"mgclsFlow", host->Flow(), [] { return MP::mgclsFlow.get(); }},
      {"mgclsBaseClass", host->BaseClass(), [] { return MP::mgclsBaseClass.get(); }},
      {"mgclsRight", host->Rights(), [] { return MP::mgclsRight.get(); }},
      {"mgclsPublicForm", host->PublicForms(), [] { return MP::mgclsPublicForm.get(); }},
      {"mgclsAccount", host->Account(), [] { return MP::mgclsAccount.get(); }},
  };
  // The Objects host object implements none of the service interfaces, so every property must
  // refuse it.
  ComPtr<com::IUnknown> stranger = host->Objects();  // a host object that is none of the services
  for (const Case& c : cases) {
    com::putRefProperty(Dispatch(object), c.name, com::Variant(c.given.get()));
    EXPECT_EQ(c.stored(), c.given.get()) << c.name;
    try {
      com::putRefProperty(Dispatch(object), c.name, com::Variant(stranger.get()));
      ADD_FAILURE() << c.name << " took an object without its interface";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.hr(), com::E_NOINTERFACE) << c.name;
    }
    EXPECT_EQ(c.stored(), c.given.get()) << c.name << ": a refused object leaves the reference as it was";
    com::putRefProperty(Dispatch(object), c.name, com::Variant(static_cast<com::IUnknown*>(nullptr)));
    EXPECT_EQ(c.stored(), nullptr) << c.name << ": Nothing is stored as Nothing";
  }
}

// An environment that tells when it goes.
class CountedEnvironment final : public com::RefCounted<host::EnvironmentInfo> {
 public:
  // gone_ refers to the test's own flag. The flag must outlive this object, which is true here
  // because the object is released inside the test body.
  explicit CountedEnvironment(bool& gone) : gone_(gone) {}
  ~CountedEnvironment() override { gone_ = true; }
  host::Long HScrollBarHeight() override { return 240; }
  host::Long VScrollBarWidth() override { return 240; }

 protected:
  // Only the EnvironmentInfo interface is answered, so this object can be stored only through
  // mgclsEniv.
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::EnvironmentInfo>(); }

 private:
  bool& gone_;
};

// The test's own pointer and the boundary object are both released first. After that, only the
// module-wide mgclsEniv can be keeping the environment alive, so gone must still be false. Storing
// another environment through a second object must then release the first one.
TEST_F(InterfaceTest, StoredReferencesKeepTheHostObjectAliveBeyondTheObjectAndAreSharedByEveryObject) {
  bool gone = false;
  {
    ComPtr<host::EnvironmentInfo> environment = com::make<CountedEnvironment>(gone);
    ASSERT_EQ(object->putref_mgclsEniv(environment.get()), com::S_OK);
  }
  object.reset();
  EXPECT_FALSE(gone) << "the module holds its own reference, beyond the boundary object";
  EXPECT_EQ(MP::mgclsEniv->HScrollBarHeight(), 240);

  ComPtr<_OrerBillInterface> second = NewObject();
  ASSERT_EQ(second->putref_mgclsEniv(host->Environment().get()), com::S_OK);
  EXPECT_TRUE(gone) << "a second object overwrites the same module-wide reference";
}

// Code 12 gives a sale window and code 1 a purchase window. Every other code, including 5 and 0,
// gives Nothing. Each call makes a new window object that is neither loaded nor the default
// window.
TEST_F(InterfaceTest, NewBillFromMakesIndependentUnloadedWindowsForTwelveAndOneAndNothingElse) {
  HandOverServices();
  FrmSaleOrder* const defaultWindow = FrmSaleOrder::DefaultIfCreated();  // an earlier test may have made it
  ComPtr<com::IDispatch> a, b, p;
  ASSERT_EQ(object->NewBillFrom(12, a.put()), com::S_OK);
  ASSERT_EQ(object->NewBillFrom(12, b.put()), com::S_OK);
  ASSERT_EQ(object->NewBillFrom(1, p.put()), com::S_OK);
  // raw starts as a non-null marker, so the test can see that the out parameter is cleared for a
  // code that gives Nothing.
  com::IDispatch* raw = reinterpret_cast<com::IDispatch*>(1);  // the member must clear what it was handed
  EXPECT_EQ(object->NewBillFrom(5, &raw), com::S_OK);
  EXPECT_EQ(raw, nullptr);
  EXPECT_TRUE(com::call(Dispatch(object), "NewBillFrom", {0}).toDispatch() == nullptr);

  ASSERT_TRUE(a && b && p);
  EXPECT_NE(a.get(), b.get());
  EXPECT_TRUE(a.as<brennick::_FrmSaleOrder>());
  EXPECT_TRUE(p.as<brennick::_FrmPurchaseOrder>());
  EXPECT_FALSE(p.as<brennick::_FrmSaleOrder>());
  EXPECT_TRUE(ui::Forms().empty()) << "created, not loaded";
  EXPECT_EQ(FrmSaleOrder::DefaultIfCreated(), defaultWindow) << "no default window is made";

  // Reading hWnd loads a window without showing it. This is why ui::Forms() is empty before these
  // reads and has two entries after them.
  const auto ha = com::getProperty(a.get(), "hWnd").toI4();
  const auto hb = com::getProperty(b.get(), "hWnd").toI4();
  EXPECT_NE(ha, hb);
  ASSERT_EQ(ui::Forms().size(), 2u);
  for (ui::Form* f : ui::Forms()) {
    EXPECT_EQ(f->Name(), "FrmSaleOrder");
    EXPECT_NE(f, defaultWindow) << "neither is the default window";
    EXPECT_FALSE(f->Visible()) << "reading the handle loads the window without showing it";
  }

  com::call(a.get(), "Unload");
  EXPECT_EQ(ui::Forms().size(), 1u);
  ui::Form* stillLoaded = ui::Forms()[0];
  // Releasing b does not unload its loaded window. The form stays in ui::Forms() until it is
  // unloaded explicitly.
  b.reset();
  ASSERT_EQ(ui::Forms().size(), 1u) << "a loaded window outlives its object until it is unloaded";
  ui::Unload(*stillLoaded);
  EXPECT_TRUE(ui::Forms().empty());
}

// Both flags are preset to true, so the test can see that an id of 0 or below resets them to
// false. It also checks that no window is shown and nothing is logged.
TEST_F(InterfaceTest, ShowAOldBillOfIdZeroShowsNothingAndLeavesTheFlagFalse) {
  HandOverServices();
  MP::blnSaleBillIsNothing = true;
  MP::blnPurchaseBillIsNothing = true;
  EXPECT_EQ(object->FrmSaleOrder_ShowAOldBill(0, ModuleType::Normal), com::S_OK);
  com::call(Dispatch(object), "FrmPurchaseOrder_ShowAOldBill", {-3});
  EXPECT_FALSE(MP::blnSaleBillIsNothing);
  EXPECT_FALSE(MP::blnPurchaseBillIsNothing);
  EXPECT_FALSE(FrmSaleOrder::Default().Visible());
  EXPECT_FALSE(FrmPurchaseOrder::Default().Visible());
  EXPECT_EQ(MessageLog(), "");
}

// answer starts at 99 to show it is overwritten. The log holds the refusal only once, even though
// both windows refused, because a text already in the log is not appended again.
TEST_F(InterfaceTest, SaveAddBillWithoutAFilledBillSavesNothingAndSaysSo) {
  HandOverServices();
  com::SHORT answer = 99;
  EXPECT_EQ(object->FrmSaleOrder_SaveAddBill(&answer), com::S_OK);
  EXPECT_EQ(answer, 0) << "nothing was saved";
  EXPECT_EQ(object->FrmPurchaseOrder_SaveAddBill(&answer), com::S_OK);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(MessageLog(), "没有填写单据，没有保存.");
  EXPECT_EQ(connection->Scalar("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID > 2").toLong(), 0);
}

// A record is split on tabs. Field 1 must be the bill-type number, 12 for a sale order or 1 for a
// purchase order, and at least seven fields are needed. Each refusal must return 0 and leave the
// window out of its loading state with change events on. A later save then logs the reason for the
// refusal.
TEST_F(InterfaceTest, WriteFormRefusesARecordOfTheOtherBillKindAndLeavesTheWindowAsAPersonFindsIt) {
  HandOverServices();
  struct Case {
    const char* record;
    bool sale;
    const char* reason;  // the log's entry when the host then saves
  };
  const Case cases[] = {
      {"1\tx\ty", true, "记录字段1（单据类型）“1”不是销售订单（12）"},
      {"", true, "记录是空的"},
      {"12\tx", true, "记录只有2个字段，缺少字段7（模板）"},
      {"12\tx", false, "记录字段1（单据类型）“12”不是采购订单（1）"},
      {"1\tx", false, "记录只有2个字段，缺少字段7（模板）"},
      {"abc", false, "记录字段1（单据类型）“abc”不是有效的数字"},
  };
  for (const Case& c : cases) {
    // The log is emptied for each case, so the comparison on the last line of the loop sees only
    // that case's reason.
    host->BaseClassObject().MessageLog("");
    com::SHORT answer = 99;
    com::Bstr record(c.record);
    if (c.sale) EXPECT_EQ(object->FrmSaleOrder_WriteForm(record.get(), &answer), com::S_OK);
    else EXPECT_EQ(object->FrmPurchaseOrder_WriteForm(record.get(), &answer), com::S_OK);
    EXPECT_EQ(answer, 0) << c.record;
    brennick::BillWindow& w = c.sale ? static_cast<brennick::BillWindow&>(FrmSaleOrder::Default())
                                     : static_cast<brennick::BillWindow&>(FrmPurchaseOrder::Default());
    EXPECT_FALSE(w.blnIsLoading) << c.record;
    EXPECT_TRUE(w.Controller()->blnChangeEvent) << c.record;
    // The host then saves nothing of it.
    EXPECT_EQ(c.sale ? FrmSaleOrder::Default().SaveAddBill() : FrmPurchaseOrder::Default().SaveAddBill(), 0);
    EXPECT_EQ(MessageLog(), std::string("单据数据不完整，没有保存：") + c.reason + ".");
  }
}

// The first read of the handle creates the default purchase window and runs its Load, which sets
// the caption, but leaves the window hidden. Later members and late-bound reads must reuse that
// same window and handle.
TEST_F(InterfaceTest, ReadingAHandleLoadsTheDefaultWindowInvisiblyAndLaterCallsUseThatWindow) {
  HandOverServices();
  com::LONG handle = 0;
  ASSERT_EQ(object->lngFrmPurchaseOrderHwnd(&handle), com::S_OK);
  FrmPurchaseOrder* window = FrmPurchaseOrder::DefaultIfCreated();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(handle, window->HandleIfCreated());
  EXPECT_TRUE(window->IsLoaded());
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(window->Caption(), "物资采购订单") << "its Load ran";

  EXPECT_EQ(object->FrmPurchaseOrder_ShowANewBill(0, com::VARIANT_TRUE, com::VARIANT_TRUE, ModuleType::Normal),
            com::S_OK);
  EXPECT_EQ(FrmPurchaseOrder::DefaultIfCreated(), window);
  EXPECT_EQ(com::call(Dispatch(object), "lngFrmPurchaseOrderHwnd").toI4(), handle);
}

// Unload must not create the default window when there is none, and must not load one that was
// created but never loaded. The test checks the no-window case only when no earlier test in the
// process has already made the default window.
TEST_F(InterfaceTest, UnloadingADefaultWindowNeverCreatesOrLoadsIt) {
  HandOverServices();
  if (FrmSaleOrder::DefaultIfCreated() == nullptr) {
    EXPECT_EQ(object->Unload_FrmSaleOrder(), com::S_OK);
    EXPECT_EQ(FrmSaleOrder::DefaultIfCreated(), nullptr);
  }
  FrmSaleOrder& window = FrmSaleOrder::Default();
  ASSERT_FALSE(window.IsLoaded());
  EXPECT_EQ(object->Unload_FrmSaleOrder(), com::S_OK);
  EXPECT_FALSE(window.IsLoaded());

  com::LONG handle = 0;
  ASSERT_EQ(object->lngFrmSaleOrderHwnd(&handle), com::S_OK);
  EXPECT_TRUE(window.IsLoaded());
  bool asked = false;
  // The default window lasts for the whole process, so this hook is cleared at the end of the
  // test. Otherwise it would capture this test's locals for later tests.
  window.QueryUnload = [&](bool&, int mode) { asked = mode == ui::UnloadMode::FormCode; };
  EXPECT_EQ(object->Unload_FrmSaleOrder(), com::S_OK);
  EXPECT_TRUE(asked) << "the window's own unload handling runs";
  EXPECT_FALSE(window.IsLoaded());
  window.QueryUnload = nullptr;
}

// The responder's script runs while the dialog is modal. By the time SetCondition returns, the
// dialog is closed, and the host's base class has had RestoreFormLayout as its last form call.
TEST_F(InterfaceTest, SetConditionShowsTheAlarmDialogModallyWithoutOwner) {
  HandOverServices();
  bool scripted = false;
  responder->onModal("frmWarCondition", [&](ui::Form& dialog) {
    scripted = true;
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(dialog.Owner(), nullptr);
    EXPECT_EQ(dialog.Caption(), "采购订单报警设置");
  });
  EXPECT_EQ(object->SetCondition(), com::S_OK);
  EXPECT_TRUE(scripted);
  ASSERT_EQ(responder->modals().size(), 1u);
  EXPECT_EQ(responder->modals()[0].form, "frmWarCondition");
  EXPECT_TRUE(ui::Forms().empty()) << "the dialog has closed when the call returns";
  const auto& formCalls = host->BaseClassObject().Record().formCalls;
  ASSERT_FALSE(formCalls.empty());
  EXPECT_EQ(formCalls.back().call, "RestoreFormLayout");
}

// Early-bound, the failure comes back as a failing HRESULT along with error info whose source is
// the ProgID. Late-bound, the same failure comes back as a thrown com::Error.
TEST_F(InterfaceTest, AnErrorInsideAWindowMemberReturnsAsTheFailureOfTheCall) {
  // No services handed over: the window's first host call fails.
  const com::HRESULT hr = object->FrmSaleOrder_GetANewBill();
  EXPECT_TRUE(com::FAILED(hr));
  const auto info = com::takeErrorInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->source, "Brennick.OrerBillInterface");
  EXPECT_NE(info->description.find("Object variable not set"), std::string::npos) << info->description;

  try {
    com::call(Dispatch(object), "SetCondition");
    ADD_FAILURE() << "no failure";
  } catch (const com::Error& e) {
    EXPECT_NE(std::string(e.what()).find("not set"), std::string::npos) << e.what();
  }
}

// 0 when the library is as a fresh process has it.
int FreshStateCode() {
  // sale and purchase start at 1, so a getter that writes nothing cannot pass as VARIANT_FALSE.
  ComPtr<_OrerBillInterface> o = NewObject();
  com::VARIANT_BOOL sale = 1, purchase = 1;
  o->get_blnSaleBillIsNothing(&sale);
  o->get_blnPurchaseBillIsNothing(&purchase);
  const bool fresh = sale == com::VARIANT_FALSE && purchase == com::VARIANT_FALSE && !MP::blnMarkSourceLine &&
                     MP::mgVersionType == 0 && !MP::mgclsBase && !MP::mgclsBaseClass;
  return fresh ? 0 : 1;
}

// A process in which nothing has touched the library yet: the death-test child is started afresh and
// runs only this test.
TEST(FreshProcess, FlagsReadFalseAndNothingIsStoredBeforeAnyWindowWasShown) {
  // With the threadsafe style, the child process re-executes the test binary and runs only this
  // test, so no other test has touched the module-wide state. The child's exit code carries the
  // result of FreshStateCode.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(FreshStateCode()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace boundary_test
