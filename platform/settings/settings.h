// The per-user settings store: application, section and key name a text value. Names compare without
// regard to ASCII case; names and values are UTF-8 text of any content. The store is a file, by default
// <config>/brennick/settings.ini where <config> is $XDG_CONFIG_HOME or else ~/.config.
//
// Every call reads the file afresh, so stores in other objects or processes see each other's saves;
// a save rewrites the file atomically (temporary file, then rename) under an advisory lock. A file
// that is missing, unreadable or partly corrupt reads as defaults for what cannot be read; a save
// keeps every entry that could be read and sets the corrupt original aside as "<file>.corrupt".
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace prefs {

class Error : public std::runtime_error {
 public:
  Error(std::string message, std::string path);
  // The settings file the failed operation was about.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// One settings file.
class Store {
 public:
  explicit Store(std::string path);

  const std::string& path() const { return path_; }

  // The stored value, or `defaultValue` when there is none (or the file cannot be read).
  // Throws prefs::Error for an empty application, section or key name.
  std::string Get(std::string_view app, std::string_view section, std::string_view key,
                  std::string_view defaultValue = {}) const;
  // Throws prefs::Error for an empty name, or when the file cannot be written (nothing is lost then:
  // the old file stays as it was). A file that exists but cannot be read is not overwritten.
  void Save(std::string_view app, std::string_view section, std::string_view key, std::string_view value);

 private:
  std::string path_;
};

// The file under the user's configuration folder. Throws prefs::Error when there is no home folder.
std::string DefaultStoreFile();

// Where the functions below keep their settings; a host or a test may point them elsewhere.
void SetStoreFile(std::string path);
std::string StoreFile();

// The platform's functions over the store file in force.
std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});
void SaveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value);

}  // namespace prefs
