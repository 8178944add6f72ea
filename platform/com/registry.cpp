/*
 * Keeps the component registry as a text file of [key] sections, each holding quoted name="value"
 * lines, with keys and names matched without regard to case. Readers parse the whole file into a
 * Store. Writers go through update, which creates the folder, locks it, loads the file, applies
 * the change, renders the result and swaps it in through a temporary file and a rename.
 * registrationEntries spells a server's class, ProgID, type library and interface as entries. The
 * register and unregister functions wrap writing or removing those entries in a noexcept guard
 * that turns any exception into SELFREG_E_CLASS.
 */
#include "platform/com/registry.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/com/error.h"

namespace com {

namespace {

namespace fs = std::filesystem;

// pathMutex guards chosenPath. An empty chosenPath means none was set, and registryPath then falls
// back to the environment.
std::mutex pathMutex;
fs::path chosenPath;

// Folds only ASCII A–Z and compares every other byte exactly, whatever the locale, so "CLSID"
// matches "clsid" but non-ASCII letters that differ in case do not.
bool sameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Reads errno when called, so callers build the message before close or unlink can overwrite
// errno.
std::string systemError(const std::string& what, const fs::path& file) {
  return what + " " + file.string() + ": " + std::strerror(errno);
}

// Why a key cannot be stored, or empty when it can.
std::string keyProblem(std::string_view key) {
  // Only keys are checked here, because a key is written bare inside [ ] on one line while names
  // and values are quoted and escaped.
  if (key.empty()) return "the key is empty";
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7F) return "the key holds a control character";
  // Keys are backslash-separated paths. A backslash at either end, or two in a row, would leave an
  // empty part.
  if (key.front() == '\\' || key.back() == '\\') return "the key begins or ends with '\\'";
  if (key.find("\\\\") != std::string_view::npos) return "the key has an empty part";
  return {};
}

// key keeps the spelling of its first appearance, values keep their insertion order, and an empty
// name is the default value, which is written @.
struct Section {
  std::string key;
  std::vector<std::pair<std::string, std::string>> values;
};
using Store = std::vector<Section>;

// Returns a pointer into the vector, which stays valid only until the store next grows or shrinks.
Section* findSection(Store& store, std::string_view key) {
  for (Section& s : store)
    if (sameText(s.key, key)) return &s;
  return nullptr;
}

void setValue(Store& store, const RegistryEntry& e) {
  Section* s = findSection(store, e.key);
  if (!s) {
    store.push_back({e.key, {}});
    s = &store.back();
  }
  // An existing name has its value replaced in place, and its spelling and position are kept.
  // Setting "threadingmodel" where "ThreadingModel" exists changes only the value.
  for (auto& [name, value] : s->values) {
    if (sameText(name, e.name)) {
      value = e.value;
      return;
    }
  }
  s->values.emplace_back(e.name, e.value);
}

// Escapes every byte that could break the line, so unquote reads the text back unchanged. Byte
// 0x01 becomes \x01, while bytes of 0x80 and above are copied as they are.
std::string quote(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at pos; pos ends after the closing quote. False when malformed.
bool unquote(std::string_view line, std::size_t& pos, std::string& out) {
  // pos must be at the opening quote.
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character of the line is malformed.
    if (++pos >= line.size()) return false;
    switch (line[pos]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        // \x needs two more characters, at pos+1 and pos+2.
        if (pos + 2 >= line.size()) return false;
        const int hi = hexDigit(line[pos + 1]), lo = hexDigit(line[pos + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        // The loop's ++pos then steps past the second digit.
        pos += 2;
        break;
      }
      default: return false;
    }
  }
  // Reaching the end of the line without a closing quote is malformed.
  return false;
}

void skipBlanks(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
}

// fail throws with the file name and a line number counted from 1. Comments must fill the whole
// line, because anything after the value is rejected.
Store parse(const std::string& text, const fs::path& file) {
  Store store;
  Section* current = nullptr;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    throw RegistryError(file.string() + ":" + std::to_string(lineNo) + ": " + why);
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string_view line(raw);
    // Strips the CR that a file with CRLF endings leaves after getline.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t pos = 0;
    skipBlanks(line, pos);
    line.remove_prefix(pos);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      // "[]" has only two characters and is rejected here.
      if (line.back() != ']' || line.size() < 3) fail("a section header is not closed by ']'");
      const std::string key(line.substr(1, line.size() - 2));
      if (std::string why = keyProblem(key); !why.empty()) fail(why);
      // A repeated header for the same key, in any case, reopens the earlier section, so the
      // values of both merge.
      current = findSection(store, key);
      if (!current) {
        store.push_back({key, {}});
        current = &store.back();
      }
      continue;
    }
    if (!current) fail("a value stands before any [key]");
    RegistryEntry e;
    // The entry takes the section's stored spelling, so setValue finds that section again.
    e.key = current->key;
    pos = 0;
    // '@' leaves the name empty, meaning the default value. A quoted empty name is refused so that
    // the default has only one spelling.
    if (line.front() == '@') {
      pos = 1;
    } else if (!unquote(line, pos, e.name)) {
      fail("a value name is neither @ nor a quoted text");
    } else if (e.name.empty()) {
      fail("a value name is empty (the default value is written @)");
    }
    skipBlanks(line, pos);
    if (pos >= line.size() || line[pos] != '=') fail("'=' is missing");
    ++pos;
    skipBlanks(line, pos);
    if (!unquote(line, pos, e.value)) fail("the value is not a well-formed quoted text");
    skipBlanks(line, pos);
    if (pos != line.size()) fail("text follows the value");
    // A later line with the same name overrides an earlier one.
    setValue(store, e);
  }
  return store;
}

Store load(const fs::path& file) {
  std::error_code ec;
  // A missing file is an empty registry. A non-zero ec means the path could not be examined, and
  // that is an error.
  if (!fs::exists(file, ec)) {
    if (ec) throw RegistryError("cannot reach the registry " + file.string() + ": " + ec.message());
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RegistryError(systemError("cannot read the registry", file));
  std::ostringstream text;
  text << in.rdbuf();
  // bad() catches a read failure partway through the copy.
  if (in.bad()) throw RegistryError(systemError("cannot read the registry", file));
  return parse(text.str(), file);
}

std::string render(const Store& store) {
  std::string out = "# Component registration. Sections are keys; @ is a key's default value.\n";
  for (const Section& s : store) {
    // Sections without values are not written, so a header that holds nothing disappears on the
    // next write.
    if (s.values.empty()) continue;
    out += "\n[" + s.key + "]\n";
    for (const auto& [name, value] : s.values) out += (name.empty() ? "@" : quote(name)) + "=" + quote(value) + "\n";
  }
  return out;
}

// Serialises writers of one file across processes; released on every way out. The lock is taken on
// the folder that holds the file: the file itself is replaced by each write, and a lock file of its
// own would be left behind.
class FileLock {
 public:
  // Locking the folder lets every writer lock the same open object, even though each write
  // replaces the file.
  explicit FileLock(const fs::path& file) {
    const fs::path folder = file.parent_path();
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) throw RegistryError(systemError("cannot open the folder", folder));
    // A signal interrupting flock is retried rather than treated as a failure.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        // The message is built before close, which can change errno.
        const std::string why = systemError("cannot lock", folder);
        ::close(fd_);
        throw RegistryError(why);
      }
    }
  }
  ~FileLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  // Copying is deleted so the descriptor is unlocked and closed only once.
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// The temporary file sits in the same folder under a hidden name, for example
// ".registry.ini.XXXXXX", so the rename stays within one filesystem and readers see either the
// whole old file or the whole new one.
void replaceFile(const fs::path& file, const std::string& text) {
  std::string name = ".";
  name.append(file.filename().string()).append(".XXXXXX");
  std::string tmpl = (file.parent_path() / name).string();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) throw RegistryError(systemError("cannot create a temporary file beside", file));
  const fs::path tmp = tmpl;
  auto failWith = [&](const std::string& why) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw RegistryError(why);
  };
  std::size_t done = 0;
  // write may store fewer bytes than asked, so the loop continues from done until all of text is
  // written.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      failWith(systemError("cannot write", tmp));
    }
    done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename so the name never points at contents that have not
  // reached the disk.
  if (::fsync(fd) != 0) failWith(systemError("cannot flush", tmp));
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    throw RegistryError(systemError("cannot close", tmp));
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const std::string why = systemError("cannot replace", file);
    ::unlink(tmp.c_str());
    throw RegistryError(why);
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // If the folder cannot be opened or flushed, the file has already been replaced and no error is
  // raised.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// Takes the lock first, then loads, changes and writes the file, so two writers cannot lose each
// other's changes. The lock is released on every exit, including exceptions.
template <class Change>
void update(const fs::path& given, Change change) {
  if (given.empty()) throw RegistryError("no registry file named");
  // Making the path absolute gives it a parent. "reg.ini" alone would have an empty parent_path,
  // which the folder lock could not open.
  const fs::path file = fs::absolute(given);
  std::error_code ec;
  // The folder must exist before FileLock opens it.
  fs::create_directories(file.parent_path(), ec);
  if (ec) throw RegistryError("cannot create the folder " + file.parent_path().string() + ": " + ec.message());
  FileLock lock(file);
  Store store = load(file);
  change(store);
  replaceFile(file, render(store));
}

void checkEntry(const RegistryEntry& e) {
  if (std::string why = keyProblem(e.key); !why.empty())
    throw RegistryError("cannot store \"" + e.key + "\": " + why);
}

// Writes lowercase hex without padding, so 0x409 becomes "409" and 0 becomes "0".
std::string hexLocale(LCID lcid) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(lcid));
  return buf;
}

}  // namespace

void setRegistryPath(fs::path path) {
  std::lock_guard guard(pathMutex);
  chosenPath = std::move(path);
}

// Checks in order: a path set through setRegistryPath, then the first environment variable, then
// XDG_CONFIG_HOME, then HOME.
fs::path registryPath() {
  {
    std::lock_guard guard(pathMutex);
    // The path is copied out while the mutex is held.
    if (!chosenPath.empty()) return chosenPath;
  }
  // Used as given, even if relative. update makes it absolute.
  if (const char* env = std::getenv("BRENNICK_REGISTRY"); env && *env) return env;
  // An XDG_CONFIG_HOME that is not absolute is to be ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "brennick" / "registry.ini";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".config" / "brennick" / "registry.ini";
  throw RegistryError("no place for the registry: set BRENNICK_REGISTRY, XDG_CONFIG_HOME or HOME");
}

// Flattens the sections in file order. A missing file gives an empty list.
std::vector<RegistryEntry> readRegistry(const fs::path& file) {
  std::vector<RegistryEntry> out;
  for (const Section& s : load(file))
    for (const auto& [name, value] : s.values) out.push_back({s.key, name, value});
  return out;
}

void writeRegistry(const std::vector<RegistryEntry>& entries, const fs::path& file) {
  // Every key is checked before the lock is taken, so one bad entry leaves the file untouched.
  for (const RegistryEntry& e : entries) checkEntry(e);
  update(file, [&](Store& store) {
    for (const RegistryEntry& e : entries) setValue(store, e);
  });
}

// Removal matches on key and name only and ignores the values. Sections left empty are dropped.
// With no file present, the result is a file holding only the leading comment.
void removeRegistry(const std::vector<RegistryEntry>& entries, const fs::path& file) {
  update(file, [&](Store& store) {
    for (const RegistryEntry& e : entries) {
      if (Section* s = findSection(store, e.key)) {
        std::erase_if(s->values, [&](const auto& v) { return sameText(v.first, e.name); });
      }
    }
    std::erase_if(store, [](const Section& s) { return s.values.empty(); });
  });
}

// The file is read without the folder lock. Key and name match without regard to case, and an
// empty name asks for the default value.
std::optional<std::string> lookupRegistry(const std::string& key, const std::string& name, const fs::path& file) {
  Store store = load(file);
  if (Section* s = findSection(store, key))
    for (const auto& [n, value] : s->values)
      if (sameText(n, name)) return value;
  return std::nullopt;
}

std::vector<RegistryEntry> registrationEntries(const ServerRegistration& r) {
  // GUID_NULL in typeLibId or interfaceId means "none" and skips those entries, but the CLSID is
  // required.
  if (r.clsid == GUID_NULL || r.className.empty() || r.progId.empty())
    throw std::invalid_argument("a registration needs a CLSID, a class name and a ProgID");
  const std::string clsid = "CLSID\\" + toString(r.clsid);
  const std::string module = r.modulePath.string();
  std::vector<RegistryEntry> e{
      {clsid, "", r.className},
      {clsid + "\\InprocServer32", "", module},
      {clsid + "\\InprocServer32", "ThreadingModel", r.threadingModel},
      {clsid + "\\ProgID", "", r.progId},
      {r.progId, "", r.className},
      {r.progId + "\\CLSID", "", toString(r.clsid)},
  };
  if (r.typeLibId != GUID_NULL) {
    const std::string lib = "TypeLib\\" + toString(r.typeLibId) + "\\" + r.typeLibVersion;
    e.push_back({clsid + "\\TypeLib", "", toString(r.typeLibId)});
    e.push_back({clsid + "\\Version", "", r.typeLibVersion});
    e.push_back({lib, "", r.typeLibName});
    // The locale part is in hex from hexLocale, so locale 0 gives the subkey "0\linux".
    e.push_back({lib + "\\" + hexLocale(r.typeLibLocale) + "\\linux", "", module});
    e.push_back({lib + "\\FLAGS", "", "0"});
    e.push_back({lib + "\\HELPDIR", "", r.modulePath.parent_path().string()});
  }
  if (r.interfaceId != GUID_NULL) {
    const std::string itf = "Interface\\" + toString(r.interfaceId);
    // The interface is marshalled from its type library by the platform's automation proxy.
    e.push_back({itf, "", r.interfaceName});
    e.push_back({itf + "\\ProxyStubClsid32", "", "{00020424-0000-0000-C000-000000000046}"});
    if (r.typeLibId != GUID_NULL) {
      e.push_back({itf + "\\TypeLib", "", toString(r.typeLibId)});
      // The version sits beside the default value of the same key, under the name "Version".
      e.push_back({itf + "\\TypeLib", "Version", r.typeLibVersion});
    }
  }
  return e;
}

namespace {

// Both directions: the entries are worked out, and the file found, inside the guard.
template <class Work>
HRESULT selfRegistration(const ServerRegistration& server, const char* what, Work work) noexcept {
  // Any std::exception becomes SELFREG_E_CLASS plus an error record that names the ProgID. Other
  // exceptions give the code without a record.
  try {
    work();
    return S_OK;
  } catch (const std::exception& e) {
    try { setErrorInfo({server.progId, std::string(what) + " failed: " + e.what()}); } catch (...) {}
    return SELFREG_E_CLASS;
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

void writeRegistration(const ServerRegistration& server, const fs::path& file) {
  // Only registration needs the module path. Removal matches by key and name, so unregistration
  // works without it.
  if (server.modulePath.empty()) throw std::invalid_argument("the server's file is not known");
  writeRegistry(registrationEntries(server), file);
}

}  // namespace

HRESULT registerServer(const ServerRegistration& server, const fs::path& file) noexcept {
  return selfRegistration(server, "registration", [&] { writeRegistration(server, file); });
}

HRESULT registerServer(const ServerRegistration& server) noexcept {
  return selfRegistration(server, "registration", [&] { writeRegistration(server, registryPath()); });
}

HRESULT unregisterServer(const ServerRegistration& server, const fs::path& file) noexcept {
  return selfRegistration(server, "unregistration", [&] { removeRegistry(registrationEntries(server), file); });
}

HRESULT unregisterServer(const ServerRegistration& server) noexcept {
  return selfRegistration(server, "unregistration", [&] { removeRegistry(registrationEntries(server), registryPath()); });
}

// dladdr names the loaded library that contains address, for example the server library when given
// one of its own functions. The name is made absolute against the current directory.
fs::path modulePathOf(const void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
    throw std::runtime_error("the address belongs to no loaded library");
  return fs::absolute(info.dli_fname);
}

}  // namespace com
