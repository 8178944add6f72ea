/*
 * Tests the in-process server plumbing. getClassObject hands out class factories bound to a
 * ServerModule, which counts live objects, factories included, and server locks. canUnloadNow is
 * S_OK only when both counts reach zero. Server wraps a set of exported entry points, and
 * LoadServer loads them from a shared library, raising LoadError with a readable message on
 * failure.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "com/test_objects.h"
#include "platform/com/server.h"

namespace {

using namespace com;
using comtest::ILedger;
using comtest::Ledger;

TEST(ClassFactoryTest, CreatesCountsAndRefusesAggregation) {
  ServerModule module;
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(getClassObject<Ledger>(module, IID_IClassFactory, factory.putVoid()), S_OK);
  EXPECT_EQ(module.objects(), 1);  // a factory keeps the code in use too

  // raw starts out non-null, so the checks below show CreateInstance resetting it to null when it
  // fails.
  void* raw = reinterpret_cast<void*>(1);
  auto outer = make<comtest::Plain>();
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, &raw), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(raw, nullptr);
  // The Ledger is made and then asked for IGreeter, which it lacks; the count staying at 1 shows
  // the failed object was released.
  EXPECT_EQ(factory->CreateInstance(nullptr, iidOf<comtest::IGreeter>(), &raw), E_NOINTERFACE);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(module.objects(), 1) << "an object nobody could hold stayed alive";

  ComPtr<ILedger> ledger;
  ASSERT_EQ(factory->CreateInstance(nullptr, iidOf<ILedger>(), ledger.putVoid()), S_OK);
  EXPECT_EQ(call(ledger.get(), "Add", {Variant(4)}).toI4(), 4);
  EXPECT_EQ(module.objects(), 2);
  // Releasing the factory lowers the count, but the ledger still holds the module.
  factory.reset();
  EXPECT_EQ(module.objects(), 1);
  EXPECT_EQ(module.canUnloadNow(), S_FALSE);
  ledger.reset();
  EXPECT_EQ(module.canUnloadNow(), S_OK);
}

TEST(ClassFactoryTest, LocksKeepTheServerAndMustBalance) {
  ServerModule module;
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(getClassObject<Ledger>(module, IID_IClassFactory, factory.putVoid()), S_OK);
  // The lock keeps the module in use with no object alive; it is counted in locks(), not in
  // objects().
  EXPECT_EQ(factory->LockServer(1), S_OK);
  factory.reset();
  EXPECT_EQ(module.objects(), 0);
  EXPECT_EQ(module.canUnloadNow(), S_FALSE);  // the lock alone keeps it

  ASSERT_EQ(getClassObject<Ledger>(module, IID_IClassFactory, factory.putVoid()), S_OK);
  EXPECT_EQ(factory->LockServer(0), S_OK);
  // An unlock beyond the locks taken fails instead of driving the count below zero.
  EXPECT_EQ(factory->LockServer(0), E_UNEXPECTED);  // one unlock too many
  EXPECT_EQ(module.locks(), 0);
  factory.reset();
  EXPECT_EQ(module.canUnloadNow(), S_OK);
}

TEST(ClassFactoryTest, ObjectsMadeOutsideTheFactoryCountToo) {
  ServerModule module;
  {
    // Objects from module.make count too, and each is uncounted when its last reference goes at
    // the end of the block.
    auto a = module.make<Ledger>();
    auto b = module.make<comtest::Greeter>("x");
    EXPECT_EQ(module.objects(), 2);
  }
  EXPECT_EQ(module.objects(), 0);
}

// A server built into this test, reached the way a host reaches a loaded one.
constexpr CLSID kLedgerClass = guid("{9D3F0B12-44A1-4E61-8E2B-0F5C7A9D1E42}");
// The test's own module, global like a library's, shared by the two functions given to Server as
// its exports.
ServerModule testModule;
HRESULT testGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (clsid == kLedgerClass) return getClassObject<Ledger>(testModule, riid, ppv);
  // Any other class gets CLASS_E_CLASSNOTAVAILABLE, with *ppv set to null, as the CoCreateInstance
  // check below expects.
  return classNotAvailable(ppv);
}
HRESULT testCanUnloadNow() { return testModule.canUnloadNow(); }

TEST(ServerTest, CreatesThroughTheExports) {
  // The registration entries are left null, so registerServer answers E_NOTIMPL; exports missing
  // entirely make the constructor throw LoadError.
  Server server(ServerExports{testGetClassObject, testCanUnloadNow, nullptr, nullptr});
  {
    ComPtr<ILedger> ledger = server.create<ILedger>(kLedgerClass);
    ASSERT_TRUE(ledger);
    putProperty(ledger.get(), "VersionType", Variant("7"));
    LONG v = 0;
    ledger->get_VersionType(&v);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(server.canUnloadNow(), S_FALSE);

    IUnknown* raw = nullptr;
    EXPECT_EQ(CoCreateInstance(server, guid("{00000000-0000-0000-0000-0000000000AA}"), nullptr, IID_IUnknown,
                               reinterpret_cast<void**>(&raw)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(raw, nullptr);
  }
  // Once the ledger leaves its scope, nothing holds the module.
  EXPECT_EQ(server.canUnloadNow(), S_OK);
  EXPECT_EQ(server.registerServer(), E_NOTIMPL);
  EXPECT_THROW(Server(ServerExports{}), LoadError);
}

std::string loadFailure(const std::filesystem::path& path) {
  try {
    LoadServer(path);
  } catch (const LoadError& e) {
    return e.what();
  }
  return "loaded";
}

TEST(ServerTest, LoadingFailsClearly) {
  EXPECT_NE(loadFailure("/nonexistent/libNothing.so").find("cannot load the server library /nonexistent/libNothing.so"),
            std::string::npos);

  // The process id keeps this temporary name apart from other runs.
  const auto text = std::filesystem::temp_directory_path() / ("com-not-a-library-" + std::to_string(::getpid()));
  std::ofstream(text) << "not a library";
  EXPECT_NE(loadFailure(text).find("cannot load the server library"), std::string::npos);
  std::filesystem::remove(text);

  // The runtime's own library loads but is no server.
  const auto runtime = modulePathOf(reinterpret_cast<const void*>(&SysAllocString));
  EXPECT_NE(loadFailure(runtime).find("does not export DllGetClassObject"), std::string::npos) << loadFailure(runtime);
}

}  // namespace
