// The host side of an in-process server: load its library, resolve its four exports, create its
// objects, and find a registered server by CLSID or ProgID.
#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/com/error.h"
#include "platform/com/exports.h"
#include "platform/com/registry.h"

namespace com {

// A server library that cannot be loaded or lacks an export; the message names the file and what failed.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ServerExports {
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;
  DllRegisterServerFn registerServer = nullptr;    // may be absent in a server built in
  DllUnregisterServerFn unregisterServer = nullptr;
};

class Server {
 public:
  // A server whose exports are already in this process. getClassObject and canUnloadNow are required.
  explicit Server(ServerExports exports, std::filesystem::path path = {});
  Server(Server&& o) noexcept;
  Server& operator=(Server&& o) noexcept;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  // Unloads a loaded library only when it says it may go (no object or lock alive); otherwise it stays
  // loaded, since unloading would pull the code from under its objects.
  ~Server();

  const std::filesystem::path& path() const { return path_; }
  bool loaded() const { return handle_ != nullptr; }

  HRESULT getClassObject(REFCLSID clsid, REFIID riid, void** ppv) const;
  HRESULT canUnloadNow() const;
  HRESULT registerServer() const;    // E_NOTIMPL when the server has no such export
  HRESULT unregisterServer() const;
  // Through the class's factory, as CoCreateInstance does.
  HRESULT createInstance(REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv) const;
  // The same, typed; a failure throws com::Error naming the class.
  template <class I>
  ComPtr<I> create(REFCLSID clsid) const {
    ComPtr<I> p;
    check(createInstance(clsid, nullptr, iidOf<I>(), p.putVoid()), "creating an object of class " + toString(clsid));
    return p;
  }

 private:
  friend Server LoadServer(const std::filesystem::path& path);
  void release() noexcept;
  void* handle_ = nullptr;
  ServerExports exports_;
  std::filesystem::path path_;
};

// dlopen and dlsym of the four exports, each of which the library must define itself (one found only
// in a library it depends on does not count). A path without '/' is searched for as the dynamic loader
// searches. Throws LoadError.
Server LoadServer(const std::filesystem::path& path);

// The server registered for a class (its InprocServer32 entry); LoadError when none is registered.
Server LoadRegisteredServer(REFCLSID clsid, const std::filesystem::path& registry = registryPath());
// The class registered under a ProgID; nothing when none is.
std::optional<CLSID> CLSIDFromProgID(std::string_view progId, const std::filesystem::path& registry = registryPath());

// CoCreateInstance over a loaded server.
HRESULT CoCreateInstance(const Server& server, REFCLSID clsid, IUnknown* outer, REFIID riid, void** ppv);

}  // namespace com
