// Creating a server's objects: IClassFactory as a template over a creatable class, and the counter of
// what keeps a server's code in use, from which DllCanUnloadNow answers.
//
//   static com::ServerModule module;                       // one per server library
//   HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
//     if (clsid == CLSID_Bill) return com::getClassObject<Bill>(module, riid, ppv);
//     return com::classNotAvailable(ppv);
//   }
//   HRESULT DllCanUnloadNow() { return module.canUnloadNow(); }
#pragma once
#include <atomic>
#include <type_traits>
#include <utility>

#include "platform/com/error.h"
#include "platform/com/unknown.h"

namespace com {

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
template <>
struct InterfaceId<IClassFactory> {
  static constexpr IID value = IID_IClassFactory;
};

// What keeps one server library in use: its live objects (class factories included) and the locks
// its clients hold through LockServer. The server may be unloaded only when both are zero.
class ServerModule {
 public:
  ServerModule() = default;
  ServerModule(const ServerModule&) = delete;
  ServerModule& operator=(const ServerModule&) = delete;

  void objectCreated() noexcept { ++objects_; }
  void objectDestroyed() noexcept { --objects_; }
  HRESULT lock() noexcept {
    ++locks_;
    return S_OK;
  }
  // An unlock without a lock is refused: counting below zero would let the code go while in use.
  HRESULT unlock() noexcept {
    long n = locks_.load();
    do {
      if (n <= 0) return E_UNEXPECTED;
    } while (!locks_.compare_exchange_weak(n, n - 1));
    return S_OK;
  }
  long objects() const noexcept { return objects_.load(); }
  long locks() const noexcept { return locks_.load(); }
  bool canUnload() const noexcept { return objects_.load() == 0 && locks_.load() == 0; }
  // DllCanUnloadNow's answer.
  HRESULT canUnloadNow() const noexcept { return canUnload() ? S_OK : S_FALSE; }

  // Makes an object of the server that counts as alive until its last reference goes (for objects
  // handed out other than through the class factory).
  template <class T, class... A>
  ComPtr<T> make(A&&... args);

 private:
  std::atomic<long> objects_{0};
  std::atomic<long> locks_{0};
};

// T with its life counted in a ServerModule. T must not be final and must have a virtual destructor
// (RefCounted gives one).
template <class T>
class ModuleCounted final : public T {
 public:
  template <class... A>
  explicit ModuleCounted(ServerModule& module, A&&... args) : T(std::forward<A>(args)...), module_(module) {
    module_.objectCreated();
  }
  ~ModuleCounted() override { module_.objectDestroyed(); }

 private:
  ServerModule& module_;
};

template <class T, class... A>
ComPtr<T> ServerModule::make(A&&... args) {
  static_assert(!std::is_final_v<T>, "a counted object's class must not be final");
  return ComPtr<T>(new ModuleCounted<T>(*this, std::forward<A>(args)...));
}

// The class factory of a creatable class T (default-constructible, reference counted from zero as
// RefCounted is). Aggregation is refused.
template <class T>
class ClassFactory final : public RefCounted<IClassFactory> {
 public:
  explicit ClassFactory(ServerModule& module) : module_(module) { module_.objectCreated(); }
  ~ClassFactory() override { module_.objectDestroyed(); }

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      ComPtr<T> object = module_.make<T>();
      // The new object dies here when it does not answer riid.
      return object->QueryInterface(riid, ppv);
    } catch (...) {
      return reportException("class factory");
    }
  }
  HRESULT LockServer(BOOL lock) override { return lock ? module_.lock() : module_.unlock(); }

 protected:
  bool answers(REFIID riid) const override { return riid == IID_IClassFactory; }

 private:
  ServerModule& module_;
};

// DllGetClassObject's work for one class: a new class factory for T, asked for riid.
template <class T>
HRESULT getClassObject(ServerModule& module, REFIID riid, void** ppv) noexcept {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  try {
    ComPtr<ClassFactory<T>> factory = com::make<ClassFactory<T>>(module);
    return factory->QueryInterface(riid, ppv);
  } catch (...) {
    return reportException("class factory");
  }
}

// DllGetClassObject's answer for a class the server does not have.
inline HRESULT classNotAvailable(void** ppv) noexcept {
  if (ppv) *ppv = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace com
