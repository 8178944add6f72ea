/*
 * Wraps an in-process server library for a host. LoadServer opens it with dlopen and checks that
 * each required export is defined by the library itself. It then hands the handle and function
 * pointers to a Server, which forwards object creation through the class factory. The handle
 * belongs to one Server at a time: moves pass it on, and the destructor closes the library only
 * when DllCanUnloadNow allows. LoadRegisteredServer and CLSIDFromProgID find the library path or
 * the class in the registry file.
 */
#include "platform/com/server.h"

#include <dlfcn.h>
#include <link.h>

#include <utility>

#include "platform/com/class_factory.h"

namespace com {

namespace fs = std::filesystem;

Server::Server(ServerExports exports, fs::path path) : exports_(exports), path_(std::move(path)) {
  if (!exports_.getClassObject || !exports_.canUnloadNow)
    throw LoadError("a server needs at least DllGetClassObject and DllCanUnloadNow");
}

Server::Server(Server&& o) noexcept
    : handle_(std::exchange(o.handle_, nullptr)), exports_(std::exchange(o.exports_, {})), path_(std::move(o.path_)) {}

Server& Server::operator=(Server&& o) noexcept {
  if (this != &o) {
    // The library this object held is offered for unloading before it takes over the other's.
    release();
    handle_ = std::exchange(o.handle_, nullptr);
    exports_ = std::exchange(o.exports_, {});
    path_ = std::move(o.path_);
  }
  return *this;
}

Server::~Server() { release(); }

void Server::release() noexcept {
  // When the server still has live objects or locks, the handle is dropped without dlclose, which
  // leaves the library loaded.
  if (handle_ && exports_.canUnloadNow && exports_.canUnloadNow() == S_OK) ::dlclose(handle_);
  handle_ = nullptr;
}

HRESULT Server::getClassObject(REFCLSID clsid, REFIID riid, void** ppv) const {
  if (!exports_.getClassObject) return E_UNEXPECTED;
  return exports_.getClassObject(clsid, riid, ppv);
}

HRESULT Server::canUnloadNow() const { return exports_.canUnloadNow ? exports_.canUnloadNow() : E_UNEXPECTED; }

HRESULT Server::registerServer() const { return exports_.registerServer ? exports_.registerServer() : E_NOTIMPL; }

HRESULT Server::unregisterServer() const {
  return exports_.unregisterServer ? exports_.unregisterServer() : E_NOTIMPL;
}

HRESULT Server::createInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) const {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ComPtr<IClassFactory> factory;
  const HRESULT hr = getClassObject(clsid, IID_IClassFactory, factory.putVoid());
  if (FAILED(hr)) return hr;
  // A server that reports success but returns no factory is treated as unexpected, and the null
  // pointer is never dereferenced.
  if (!factory) return E_UNEXPECTED;
  return factory->CreateInstance(outer, riid, ppv);
}

Server LoadServer(const fs::path& path) {
  if (path.empty()) throw LoadError("no server library named");
  ::dlerror();
  // RTLD_NOW makes unresolved dependencies fail here rather than at a first call; RTLD_LOCAL keeps
  // the library's symbols out of later lookups by other libraries.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    throw LoadError("cannot load the server library " + path.string() + ": " + (why ? why : "unknown reason"));
  }
  // Closes the library again on every failure below.
  struct Guard {
    void* h;
    ~Guard() { if (h) ::dlclose(h); }
  } guard{handle};

  link_map* self = nullptr;
  if (::dlinfo(handle, RTLD_DI_LINKMAP, &self) != 0 || !self)
    throw LoadError("cannot inspect the server library " + path.string());
  auto resolve = [&](const char* name) -> void* {
    ::dlerror();
    void* symbol = ::dlsym(handle, name);
    if (!symbol) throw LoadError("the server library " + path.string() + " does not export " + name);
    Dl_info info{};
    link_map* owner = nullptr;
    // dlsym also searches the library's dependencies; comparing the link map that owns the symbol
    // with the library's own rejects an export borrowed from elsewhere.
    if (!::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != self) {
      const std::string from = info.dli_fname ? info.dli_fname : "another library";
      throw LoadError("the server library " + path.string() + " does not export " + name + " itself (only " +
                      from + " does)");
    }
    return symbol;
  };
  ServerExports exports;
  exports.getClassObject = reinterpret_cast<DllGetClassObjectFn>(resolve(kDllGetClassObject));
  exports.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(resolve(kDllCanUnloadNow));
  exports.registerServer = reinterpret_cast<DllRegisterServerFn>(resolve(kDllRegisterServer));
  exports.unregisterServer = reinterpret_cast<DllUnregisterServerFn>(resolve(kDllUnregisterServer));

  // Built before the handle leaves the guard, so a constructor that throws still closes the
  // library.
  Server server(exports, path);
  server.handle_ = std::exchange(guard.h, nullptr);
  return server;
}

Server LoadRegisteredServer(REFCLSID clsid, const fs::path& registry) {
  const std::string key = "CLSID\\" + toString(clsid) + "\\InprocServer32";
  // The library path is the key's default value, under a key such as CLSID\{...}\InprocServer32;
  // an empty value counts as not registered.
  const std::optional<std::string> path = lookupRegistry(key, "", registry);
  if (!path || path->empty())
    throw LoadError("no server is registered for class " + toString(clsid) + " in " + registry.string());
  return LoadServer(*path);
}

std::optional<CLSID> CLSIDFromProgID(std::string_view progId, const fs::path& registry) {
  if (progId.empty()) return std::nullopt;
  const std::optional<std::string> text = lookupRegistry(std::string(progId) + "\\CLSID", "", registry);
  if (!text) return std::nullopt;
  // A stored text that is not a braced GUID also gives nothing.
  return parseGuid(*text);
}

HRESULT CoCreateInstance(const Server& server, REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) {
  return server.createInstance(clsid, outer, riid, ppv);
}

}  // namespace com
