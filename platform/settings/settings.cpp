/*
 * Keeps per-user settings in one text file of sections, each named by an application and a section
 * and holding key=value lines. Names match without regard to ASCII case, and special characters
 * are backslash-escaped so each entry stays on one line. Get reads and parses the whole file on
 * every call and falls back to the default. Save takes an exclusive lock, reads and parses the
 * file, copies it aside when a line is unreadable, changes one entry and rewrites the whole file
 * through a temporary file and a rename. The path is the one given to SetStoreFile, else a default
 * under the user's configuration folder.
 */
#include "platform/settings/settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace prefs {

namespace {

// ---- names and escaping ------------------------------------------------------------------------

std::string Folded(std::string_view name) {
  // Only ASCII A to Z are lowered; every other byte, including each byte of a multibyte UTF-8
  // character, stays as it is, so non-ASCII letters that differ only in case make different names.
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// These characters carry meaning on a line: comment starts, section brackets, the app|section bar,
// the key=value sign and the escape itself.
bool Special(char c) {
  return c == '\\' || c == '=' || c == '[' || c == ']' || c == '|' || c == '#' || c == ';';
}

// Example: x=1 followed by a line break becomes x\=1\n, where the last two characters are a
// backslash and an n, so a name or value never ends its line early or reads as a header or
// comment.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (Special(c)) out.push_back('\\');
        out.push_back(c);
    }
  }
  return out;
}

// Undoes Escaped(); nullopt for an escape this format never writes (the line is then unreadable).
std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    // A backslash as the last character has nothing to escape, so the text is unreadable.
    if (++i >= text.size()) return std::nullopt;
    const char c = text[i];
    if (c == 'n') out.push_back('\n');
    else if (c == 'r') out.push_back('\r');
    else if (c == 't') out.push_back('\t');
    else if (c == '0') out.push_back('\0');
    else if (Special(c)) out.push_back(c);
    else return std::nullopt;
  }
  return out;
}

// Position of the first `wanted` that no backslash escapes, or npos.
std::size_t FindUnescaped(std::string_view text, char wanted) {
  // The character after a backslash is always skipped, so in a\=b=c the escaped sign at index 2 is
  // passed over and 4 is returned.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == wanted) return i;
  }
  return std::string_view::npos;
}

// ---- the file's content --------------------------------------------------------------------------

struct Entry {
  std::string key;
  std::string value;
};

struct Section {
  std::string app;
  std::string name;
  std::vector<Entry> entries;
};

struct Content {
  std::vector<Section> sections;
  bool corrupt = false;  // some line could not be read

  // Both names are compared folded and the first match is returned; Parse merges repeated headers,
  // so there is at most one section per pair.
  Section* FindSection(std::string_view app, std::string_view name) {
    const std::string a = Folded(app);
    const std::string n = Folded(name);
    for (Section& s : sections) {
      if (Folded(s.app) == a && Folded(s.name) == n) return &s;
    }
    return nullptr;
  }
};

Entry* FindEntry(Section& section, std::string_view key) {
  const std::string k = Folded(key);
  for (Entry& e : section.entries) {
    if (Folded(e.key) == k) return &e;
  }
  return nullptr;
}

Content Parse(std::string_view text) {
  Content content;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Section* current = nullptr;
  bool inBadSection = false;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // CRLF line ends are accepted. A comment counts only where # or ; is the first character; an
    // escaped one at the start of a name begins with a backslash instead.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;

    // A header first drops the current section and marks the section as bad until the header
    // proves well formed, so entries under a broken header count as corrupt instead of joining the
    // section above.
    if (line[0] == '[') {
      current = nullptr;
      inBadSection = true;
      if (line.size() < 2 || line.back() != ']') {
        content.corrupt = true;
        continue;
      }
      const std::string_view inner = line.substr(1, line.size() - 2);
      const std::size_t bar = FindUnescaped(inner, '|');
      if (bar == std::string_view::npos) {
        content.corrupt = true;
        continue;
      }
      auto app = Unescaped(inner.substr(0, bar));
      auto name = Unescaped(inner.substr(bar + 1));
      if (!app || !name || app->empty() || name->empty()) {
        content.corrupt = true;
        continue;
      }
      // A section named twice, in any case, is merged into the first one and keeps that one's
      // spelling.
      current = content.FindSection(*app, *name);
      if (current == nullptr) {
        content.sections.push_back({std::move(*app), std::move(*name), {}});
        current = &content.sections.back();
      }
      inBadSection = false;
      continue;
    }

    const std::size_t eq = FindUnescaped(line, '=');
    std::optional<std::string> key;
    std::optional<std::string> value;
    if (eq != std::string_view::npos) {
      key = Unescaped(line.substr(0, eq));
      value = Unescaped(line.substr(eq + 1));
    }
    // Entries before any header, lines without an unescaped =, bad escapes and empty keys mark the
    // content corrupt and are dropped; an empty value is allowed.
    if (current == nullptr || inBadSection || !key || !value || key->empty()) {
      content.corrupt = true;
      continue;
    }
    if (Entry* e = FindEntry(*current, *key)) {
      e->value = std::move(*value);  // a repeated key: the later line wins
    } else {
      current->entries.push_back({std::move(*key), std::move(*value)});
    }
  }
  return content;
}

// Comments, unreadable lines and sections without entries are not written back, which is why Save
// first copies a corrupt file aside.
std::string Serialize(const Content& content) {
  std::string out = "# Per-user settings. Names and values escape \\ = [ ] | # ; and line breaks with \\.\n";
  for (const Section& s : content.sections) {
    if (s.entries.empty()) continue;
    out += "\n[" + Escaped(s.app) + "|" + Escaped(s.name) + "]\n";
    for (const Entry& e : s.entries) out += Escaped(e.key) + "=" + Escaped(e.value) + "\n";
  }
  return out;
}

// ---- file access ---------------------------------------------------------------------------------

std::string ErrnoText(int err) { return std::generic_category().message(err); }

struct FileRead {
  bool exists = false;
  bool readable = false;
  int error = 0;
  std::string bytes;
  mode_t mode = 0600;
};

FileRead ReadFile(const std::string& path) {
  FileRead r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.error = errno;
    // Only ENOENT and ENOTDIR mean there is no file. Any other failure, such as EACCES, counts as
    // a file that exists but cannot be read, which Save refuses to overwrite.
    r.exists = r.error != ENOENT && r.error != ENOTDIR;
    return r;
  }
  r.exists = true;
  struct stat st {};
  // The permission bits are kept so the rewrite can give the new file the same ones; 0600 stays
  // when fstat fails.
  if (::fstat(fd, &st) == 0) r.mode = st.st_mode & 07777;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      r.bytes.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      r.readable = true;
      break;
    } else if (errno != EINTR) {
      r.error = errno;
      // What was read before the error is dropped, and readable stays false.
      r.bytes.clear();
      break;
    }
  }
  ::close(fd);
  return r;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `bytes` to `path` so that a reader sees either the old file or the whole new one.
void WriteAtomically(const std::string& path, std::string_view bytes, mode_t mode) {
  // The temporary file sits beside the target, so the rename stays within one filesystem. The
  // process id keeps the temporary files of different processes apart.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) {
    const int err = errno;
    throw Error("cannot write the settings file " + path + ": " + ErrnoText(err), path);
  }
  int err = 0;
  // errno is taken at the first failure, before close or unlink can change it. The rename happens
  // only after the bytes are written, synced and closed.
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    throw Error("cannot write the settings file " + path + ": " + ErrnoText(err), path);
  }
  // Make the rename itself durable; a failure here leaves a correct file, so it is not reported.
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Serialises read-modify-write cycles of every process on one settings file.
class FileLock {
 public:
  // The lock is taken on a separate path.lock file because each save replaces the settings file by
  // rename, and a lock held on the replaced file would not bind the next process that opens the
  // path. A wait that a signal interrupts is retried.
  explicit FileLock(const std::string& path) {
    const std::string lockPath = path + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      const int err = errno;
      throw Error("cannot write the settings file " + path + ": " + ErrnoText(err), path);
    }
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FileLock() { ::close(fd_); }  // closing releases the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

// Empty names are refused for both reading and writing; Parse likewise counts an empty
// application, section or key as unreadable.
void CheckNames(std::string_view app, std::string_view section, std::string_view key, const std::string& path) {
  if (app.empty() || section.empty() || key.empty()) {
    throw Error("a setting needs an application, a section and a key name (got \"" + std::string(app) +
                    "\", \"" + std::string(section) + "\", \"" + std::string(key) + "\")",
                path);
  }
}

std::mutex gMutex;
std::string gStoreFile;  // empty: the default file

}  // namespace

Error::Error(std::string message, std::string path) : std::runtime_error(std::move(message)), path_(std::move(path)) {}

Store::Store(std::string path) : path_(std::move(path)) {}

// Reads without the lock; because saves replace the file by rename, a read sees the whole old file
// or the whole new one. A corrupt file is still searched, and only a missing or unreadable file
// gives the default.
std::string Store::Get(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue) const {
  CheckNames(app, section, key, path_);
  const FileRead file = ReadFile(path_);
  if (!file.readable) return std::string(defaultValue);
  Content content = Parse(file.bytes);
  Section* s = content.FindSection(app, section);
  if (s == nullptr) return std::string(defaultValue);
  const Entry* e = FindEntry(*s, key);
  return e != nullptr ? e->value : std::string(defaultValue);
}

void Store::Save(std::string_view app, std::string_view section, std::string_view key, std::string_view value) {
  const std::string& path = path_;
  CheckNames(app, section, key, path);

  // The folder is made before the lock because the lock file lives in it.
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) throw Error("cannot create the folder of the settings file " + path + ": " + ec.message(), path);
  }
  // The lock also orders saves from threads of this process: flock locks belong to the open file.
  FileLock lock(path);

  const FileRead file = ReadFile(path);
  if (file.exists && !file.readable) {
    throw Error("the settings file " + path + " cannot be read (" + ErrnoText(file.error) +
                    "); it is left as it is rather than overwritten",
                path);
  }
  Content content = Parse(file.bytes);
  // The copy gets the original's permission bits and replaces any earlier .corrupt copy.
  if (content.corrupt) {
    // Keep the unreadable lines somewhere a person can find them before the rewrite drops them.
    WriteAtomically(path + ".corrupt", file.bytes, file.mode);
  }

  Section* s = content.FindSection(app, section);
  if (s == nullptr) {
    content.sections.push_back({std::string(app), std::string(section), {}});
    s = &content.sections.back();
  }
  if (Entry* e = FindEntry(*s, key)) {
    e->value = std::string(value);
  } else {
    s->entries.push_back({std::string(key), std::string(value)});
  }
  // A new file gets 0600, and open applies the umask on top of that.
  WriteAtomically(path, Serialize(content), file.exists ? file.mode : 0600);
}

// Example: with XDG_CONFIG_HOME unset and HOME=/home/u, the result is
// /home/u/.config/brennick/settings.ini. The password entry is used only when HOME is unset or
// empty.
std::string DefaultStoreFile() {
  std::string config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    config = xdg;  // a relative XDG_CONFIG_HOME is to be ignored
  } else {
    const char* home = std::getenv("HOME");
    std::string homeDir = home != nullptr ? home : "";
    if (homeDir.empty()) {
      struct passwd pw {};
      struct passwd* found = nullptr;
      std::vector<char> buf(16384);
      if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
          found->pw_dir != nullptr) {
        homeDir = found->pw_dir;
      }
    }
    if (homeDir.empty()) throw Error("no home folder to keep the settings in (HOME is not set)", "");
    config = homeDir + "/.config";
  }
  return config + "/brennick/settings.ini";
}

// An empty path brings back the default file.
void SetStoreFile(std::string path) {
  std::lock_guard<std::mutex> guard(gMutex);
  gStoreFile = std::move(path);
}

// The mutex is released before DefaultStoreFile runs, which reads the environment again on every
// call.
std::string StoreFile() {
  {
    std::lock_guard<std::mutex> guard(gMutex);
    if (!gStoreFile.empty()) return gStoreFile;
  }
  return DefaultStoreFile();
}

// The file is looked up on every call, so SetStoreFile takes effect on the next call.
std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
  return Store(StoreFile()).Get(app, section, key, defaultValue);
}

void SaveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value) {
  Store(StoreFile()).Save(app, section, key, value);
}

}  // namespace prefs
