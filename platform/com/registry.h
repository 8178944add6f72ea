// The registration store: a per-user text file of registry-like entries (key path, value name, text),
// through which servers announce their classes and hosts find them.
//
// Its place: what a host set through setRegistryPath(), else the environment variable
// BRENNICK_REGISTRY, else $XDG_CONFIG_HOME/brennick/registry.ini ($HOME/.config when XDG_CONFIG_HOME
// is unset). The file holds sections "[key\path]" with lines "@=" (the key's default value) or
// "\"name\"=" followed by a quoted text; '\\', '"' and control characters are escaped. Keys and names
// compare case-insensitively in the ASCII range; the spelling first written is kept.
//
// Every change reads the file, applies itself and replaces the file in one rename, under a lock
// file beside it, so a reader sees the old or the new file and never half of one; entries that the
// change does not name stay as they were. A file that cannot be read back is never overwritten.
#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/unknown.h"

namespace com {

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RegistryEntry {
  std::string key;    // "CLSID\{...}\InprocServer32": no empty parts, no leading or trailing '\'
  std::string name;   // "" for the key's default value
  std::string value;
  friend bool operator==(const RegistryEntry&, const RegistryEntry&) = default;
};

// An empty path goes back to the environment's choice.
void setRegistryPath(std::filesystem::path path);
std::filesystem::path registryPath();

// All entries, in file order; a missing file has none. A malformed file throws RegistryError naming
// the file and the line.
std::vector<RegistryEntry> readRegistry(const std::filesystem::path& file = registryPath());
// Adds the entries, replacing the values of any that are there (same key and name).
void writeRegistry(const std::vector<RegistryEntry>& entries, const std::filesystem::path& file = registryPath());
// Removes exactly the entries with these keys and names, whatever their values; a key left without
// values goes. Entries not there are no error.
void removeRegistry(const std::vector<RegistryEntry>& entries, const std::filesystem::path& file = registryPath());
std::optional<std::string> lookupRegistry(const std::string& key, const std::string& name = {},
                                          const std::filesystem::path& file = registryPath());

// What a server registers about its one creatable class with a dual interface and type library.
struct ServerRegistration {
  std::filesystem::path modulePath;  // the server library's file
  CLSID clsid;
  std::string className;
  std::string progId;
  GUID typeLibId;
  std::string typeLibName;
  std::string typeLibVersion = "1.0";
  LCID typeLibLocale = 0;
  IID interfaceId;
  std::string interfaceName;
  std::string threadingModel = "Apartment";
};

// The entries of a registration: the class under CLSID\{...} (InprocServer32, ProgID, TypeLib,
// Version), the ProgID with its CLSID, the type library under TypeLib\{...}\<version>, and the
// interface under Interface\{...} (ProxyStubClsid32, TypeLib).
std::vector<RegistryEntry> registrationEntries(const ServerRegistration& server);
// DllRegisterServer's and DllUnregisterServer's work, in registryPath() or the file given: S_OK, or
// SELFREG_E_CLASS with the reason in the thread's error record; nothing is thrown, since the callers
// are C exports. Unregistering removes exactly the entries registration writes.
HRESULT registerServer(const ServerRegistration& server) noexcept;
HRESULT registerServer(const ServerRegistration& server, const std::filesystem::path& file) noexcept;
HRESULT unregisterServer(const ServerRegistration& server) noexcept;
HRESULT unregisterServer(const ServerRegistration& server, const std::filesystem::path& file) noexcept;

// The file of the loaded library that contains the address (a function or variable of the server).
std::filesystem::path modulePathOf(const void* address);

}  // namespace com
