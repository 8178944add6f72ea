// The library as a host meets it: loaded from its file through its exports, the object created by its
// class factory, and every call made either through a raw vtable slot (knowing nothing but the
// identifiers and member order of the published interface and the component conventions) or by name
// through IDispatch. Nothing of the library's own headers is used for the calls.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/com/bstr.h"
#include "platform/com/class_factory.h"
#include "platform/com/dispatch.h"
#include "platform/com/server.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace boundary_test {
namespace {

using com::HRESULT;

constexpr com::CLSID kClsid = com::guid("{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}");
constexpr com::IID kIid = com::guid("{2E2B387B-3E0A-473D-8114-9C83D7F689DD}");

// Slot n of the interface: 3 IUnknown and 4 IDispatch slots come first, member 1 is slot 7.
constexpr int Member(int n) { return 6 + n; }

template <class... A>
HRESULT CallSlot(void* object, int slot, A... args) {
  using Fn = HRESULT (*)(void*, A...);
  void** vtable = *static_cast<void***>(object);
  return reinterpret_cast<Fn>(vtable[slot])(object, args...);
}

class EndToEndTest : public BoundaryTest {};

TEST_F(EndToEndTest, AHostLoadsTheLibraryHandsOverItsServicesAndDrivesItBySlotAndByName) {
  com::Server server = com::LoadServer(BRENNICK_LIBRARY);
  ASSERT_TRUE(server.loaded());

  com::ComPtr<com::IClassFactory> factory;
  ASSERT_EQ(server.getClassObject(kClsid, com::IID_IClassFactory, factory.putVoid()), com::S_OK);
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, kIid, &object), com::S_OK);
  ASSERT_NE(object, nullptr);
  factory.reset();
  EXPECT_EQ(server.canUnloadNow(), com::S_FALSE);

  // Member 1, then members 2 to 16 in the interface's order.
  com::Bstr seven("7"), junk("seven");
  EXPECT_EQ(CallSlot(object, Member(1), seven.get()), com::S_OK);
  EXPECT_EQ(CallSlot(object, Member(1), junk.get()), com::DISP_E_TYPEMISMATCH);
  const com::ComPtr<com::IUnknown> services[] = {
      host->Template(),    host->ReportBook(),    host->MainWindow(),  host->OwnerWindow(), host->MessageForm(),
      host->Environment(), host->System(),        host->AccountBase(), host->BusinessRules(), host->Filter(),
      host->Flow(),        host->BaseClass(),     host->Rights(),      host->PublicForms(), host->Account(),
  };
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(CallSlot(object, Member(2 + i), services[i].get()), com::S_OK) << "member " << 2 + i;
  EXPECT_EQ(MP::mgVersionType, 7);

  // 19 FrmSaleOrder_ShowAOldBill(0, 1), then 34 blnSaleBillIsNothing.
  EXPECT_EQ(CallSlot(object, Member(19), com::LONG{0}, com::LONG{1}), com::S_OK);
  com::VARIANT_BOOL nothing = -1;
  EXPECT_EQ(CallSlot(object, Member(34), &nothing), com::S_OK);
  EXPECT_EQ(nothing, 0);

  // 32 lngFrmSaleOrderHwnd: the default sale window, loaded and not shown.
  com::LONG saleHandle = 0;
  ASSERT_EQ(CallSlot(object, Member(32), &saleHandle), com::S_OK);
  auto* saleWindow = dynamic_cast<ui::Form*>(ui::FromHandle(saleHandle));
  ASSERT_NE(saleWindow, nullptr);
  EXPECT_EQ(saleWindow->Name(), "FrmSaleOrder");
  EXPECT_TRUE(saleWindow->IsLoaded());
  EXPECT_FALSE(saleWindow->Visible());

  // 30 NewBillFrom: a window of its own, driven by name.
  com::IDispatch* bill = nullptr;
  ASSERT_EQ(CallSlot(object, Member(30), com::LONG{12}, &bill), com::S_OK);
  ASSERT_NE(bill, nullptr);
  const auto billHandle = com::getProperty(bill, "hWnd").toI4();
  EXPECT_NE(billHandle, saleHandle);
  com::call(bill, "ShowAOldBill", {0});
  EXPECT_EQ(com::call(bill, "SaveAddBill").toI2(), 0);
  com::call(bill, "Unload");
  EXPECT_EQ(ui::FromHandle(billHandle), nullptr);
  bill->Release();
  com::IDispatch* none = nullptr;
  EXPECT_EQ(CallSlot(object, Member(30), com::LONG{5}, &none), com::S_OK);
  EXPECT_EQ(none, nullptr);

  // By name through the object's IDispatch.
  com::ComPtr<com::IDispatch> dispatch;
  ASSERT_EQ(static_cast<com::IUnknown*>(object)->QueryInterface(com::IID_IDispatch, dispatch.putVoid()), com::S_OK);
  EXPECT_FALSE(com::getProperty(dispatch.get(), "blnPurchaseBillIsNothing").toBool());
  EXPECT_EQ(com::call(dispatch.get(), "FrmSaleOrder_WriteForm", {"1\tSO0001"}).toI2(), 0);
  com::call(dispatch.get(), "SetCondition");
  ASSERT_EQ(responder->modals().size(), 1u);
  EXPECT_EQ(responder->modals()[0].form, "frmWarCondition");
  EXPECT_EQ(com::call(dispatch.get(), "lngFrmSaleOrderHwnd").toI4(), saleHandle);
  dispatch.reset();

  // 26 Unload_FrmSaleOrder, then every service back to Nothing.
  EXPECT_EQ(CallSlot(object, Member(26)), com::S_OK);
  EXPECT_FALSE(saleWindow->IsLoaded());
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(CallSlot(object, Member(2 + i), static_cast<com::IUnknown*>(nullptr)), com::S_OK);
  EXPECT_FALSE(MP::mgclsBase);

  EXPECT_EQ(server.canUnloadNow(), com::S_FALSE) << "the object is still held";
  static_cast<com::IUnknown*>(object)->Release();
  EXPECT_EQ(server.canUnloadNow(), com::S_OK);
}

TEST_F(EndToEndTest, RegisteringTheLoadedServerLetsAHostFindItByClassAndProgID) {
  TempPath registry(".ini");
  com::Server server = com::LoadServer(BRENNICK_LIBRARY);
  com::setRegistryPath(registry.path());
  ASSERT_EQ(server.registerServer(), com::S_OK);

  EXPECT_EQ(com::CLSIDFromProgID("Brennick.OrerBillInterface", registry.path()), kClsid);
  com::Server found = com::LoadRegisteredServer(kClsid, registry.path());
  EXPECT_EQ(std::filesystem::canonical(found.path()), std::filesystem::canonical(BRENNICK_LIBRARY));
  com::ComPtr<com::IUnknown> object;
  EXPECT_EQ(found.createInstance(kClsid, nullptr, kIid, object.putVoid()), com::S_OK);
  object.reset();

  ASSERT_EQ(server.unregisterServer(), com::S_OK);
  EXPECT_FALSE(com::CLSIDFromProgID("Brennick.OrerBillInterface", registry.path()).has_value());
  EXPECT_TRUE(com::readRegistry(registry.path()).empty());
  com::setRegistryPath({});
}

}  // namespace
}  // namespace boundary_test
