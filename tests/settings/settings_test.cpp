/*
 * Tests prefs::Store and the store-wide functions against real files, each test in a new temporary
 * folder. Each test builds one or more Store objects on the same path, saves and reads through
 * them, and checks the bytes on disk with ReadAll. Several tests open a second Store on the same
 * path, so a value only passes if it was written to the file. TearDown resets the store file in
 * force to an empty path and removes the folder, so a path set by one test does not point later
 * tests at a deleted folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings/settings.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CRLF endings, the byte order mark and embedded bytes as they are, so whole
// files can be compared exactly.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Parent folders are not created here, which is why the corrupt-file test creates them first.
void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

class SettingsTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, hence the writable tmpl.data(). file_ lies under a
  // subfolder that does not exist yet, so the tests also show whether a Store creates folders or
  // files.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / "brennick" / "settings.ini";
  }
  void TearDown() override {
    prefs::SetStoreFile("");
    fs::remove_all(dir_);
  }

  fs::path dir_;
  fs::path file_;
};

// The value is a std::string rather than a C string so that the entry with an embedded NUL keeps
// all of its bytes.
struct Setting {
  const char* app;
  const char* section;
  const char* key;
  std::string value;
};

TEST_F(SettingsTest, ValuesOfAnyTextSurviveARestart) {
  // The "Other App" entry shares its section and key with the first one, so only the app name
  // keeps the two apart. The length 5 keeps the NUL and the "c" after it.
  const Setting settings[] = {
      {"Brennick", "37", "FastInput", "True"},
      {"Brennick", "销售订单", "自动报价开关", "False"},
      {"Brennick", "采购订单", "自动询价开关", "True"},
      {"Brennick", "a=b", "x=y", "1=2==3"},
      {"Brennick", "lines", "multi", "first\nsecond\r\nthird\n"},
      {"Brennick", "[odd|section]", "#hash;semi", "\\path\\to\\file\\"},
      {"Brennick", "blanks", " key ", "  padded  "},
      {"Brennick", "empty", "value", ""},
      {"Brennick", "controls", "tab", std::string("a\tb\0c", 5)},
      {"Other App", "37", "FastInput", "False"},
  };
  {
    // The inner block destroys the first Store before the reopen, so every value must come back
    // from the file.
    prefs::Store store(file_.string());
    for (const auto& s : settings) store.Save(s.app, s.section, s.key, s.value);
  }
  prefs::Store reopened(file_.string());
  for (const auto& s : settings) {
    EXPECT_EQ(reopened.Get(s.app, s.section, s.key, "default"), s.value) << s.section << "/" << s.key;
  }
}

TEST_F(SettingsTest, MissingValuesAndAMissingFileGiveTheDefault) {
  prefs::Store store(file_.string());
  EXPECT_EQ(store.Get("Brennick", "37", "FastInput", "False"), "False");
  // Without a default argument, a missing value reads as an empty string.
  EXPECT_EQ(store.Get("Brennick", "37", "FastInput"), "");
  EXPECT_FALSE(fs::exists(file_)) << "reading must not create the file";
  store.Save("Brennick", "37", "FastInput", "True");
  // A value saved in section 37 must not answer for section 1, and a saved section must not answer
  // for another key.
  EXPECT_EQ(store.Get("Brennick", "1", "FastInput", "False"), "False");
  EXPECT_EQ(store.Get("Brennick", "37", "Other", "x"), "x");
}

TEST_F(SettingsTest, NamesCompareWithoutCaseAndASaveReplacesTheEntry) {
  prefs::Store store(file_.string());
  store.Save("Brennick", "Section", "FastInput", "True");
  EXPECT_EQ(store.Get("BRENNICK", "section", "fastinput"), "True");
  store.Save("brennick", "SECTION", "FASTINPUT", "False");
  EXPECT_EQ(store.Get("Brennick", "Section", "FastInput"), "False");
  const std::string text = ReadAll(file_);
  // The file keeps the spelling of the first save, "FastInput". The second save only replaces the
  // value, so the old "True" must be gone rather than kept next to it.
  EXPECT_EQ(text.find("FASTINPUT"), std::string::npos) << "the first spelling of a name is kept:\n" << text;
  EXPECT_EQ(text.find("True"), std::string::npos) << text;
}

TEST_F(SettingsTest, TheFileIsPlainEscapedText) {
  prefs::Store store(file_.string());
  store.Save("Brennick", "销售订单", "自动报价开关", "True");
  store.Save("Brennick", "a|b", "k=1", "x\ny\\");
  // Each section is preceded by a blank line and headed "[app|section]", so the | in "a|b" is
  // escaped. In "k=1" the = is escaped, the newline in the value is written as \n, and the final
  // backslash is doubled.
  EXPECT_EQ(ReadAll(file_),
            "# Per-user settings. Names and values escape \\ = [ ] | # ; and line breaks with \\.\n"
            "\n[Brennick|销售订单]\n自动报价开关=True\n"
            "\n[Brennick|a\\|b]\nk\\=1=x\\ny\\\\\n");
}

TEST_F(SettingsTest, ACorruptFileKeepsWhatIsReadableAndSetsTheRestAside) {
  fs::create_directories(file_.parent_path());
  // The file has a byte order mark, CRLF endings, an entry before any section, a bad escape, a
  // line without =, two broken headers, control bytes, and no final line break. Only entries under
  // well-formed headers are meant to survive.
  const std::string corrupt =
      "\xEF\xBB\xBF"
      "orphan=before any section\r\n"
      "[Brennick|37]\r\n"
      "FastInput=True\r\n"
      "bad\\qescape=1\r\n"
      "no equals sign\r\n"
      "[Brennick|销售订单]\n"
      "自动报价开关=True\n"
      "[unterminated\n"
      "lost=under a broken header\n"
      "[no bar]\n"
      "alsolost=1\n"
      "\x01\x02\xFF garbage\n"
      "[Brennick|采购订单]\n"
      "自动询价开关=False";  // no final line break
  WriteAll(file_, corrupt);

  prefs::Store store(file_.string());
  EXPECT_EQ(store.Get("Brennick", "37", "FastInput", "d"), "True");
  EXPECT_EQ(store.Get("Brennick", "销售订单", "自动报价开关", "d"), "True");
  EXPECT_EQ(store.Get("Brennick", "采购订单", "自动询价开关", "d"), "False");
  EXPECT_EQ(store.Get("unterminated", "x", "lost", "d"), "d");

  // The first save moves the unreadable original aside to ".corrupt" and writes a clean file.
  // Reopening that file must give back the readable entries and the new one, with no trace of the
  // garbage line.
  store.Save("Brennick", "1", "FastInput", "True");
  EXPECT_EQ(ReadAll(file_.string() + ".corrupt"), corrupt) << "the original is kept byte for byte";
  prefs::Store reopened(file_.string());
  EXPECT_EQ(reopened.Get("Brennick", "37", "FastInput", "d"), "True");
  EXPECT_EQ(reopened.Get("Brennick", "销售订单", "自动报价开关", "d"), "True");
  EXPECT_EQ(reopened.Get("Brennick", "采购订单", "自动询价开关", "d"), "False");
  EXPECT_EQ(reopened.Get("Brennick", "1", "FastInput", "d"), "True");
  EXPECT_EQ(ReadAll(file_).find("garbage"), std::string::npos);
}

TEST_F(SettingsTest, AFileThatCannotBeReadGivesDefaultsAndIsNotOverwritten) {
  fs::create_directories(file_);  // a folder where the file should be: opening works, reading fails
  prefs::Store store(file_.string());
  EXPECT_EQ(store.Get("Brennick", "37", "FastInput", "False"), "False");
  try {
    // Save must throw prefs::Error instead of replacing a file it could not read, and both path()
    // and what() must name that file.
    store.Save("Brennick", "37", "FastInput", "True");
    ADD_FAILURE() << "saved over an unreadable file";
  } catch (const prefs::Error& e) {
    EXPECT_EQ(e.path(), file_.string());
    EXPECT_NE(std::string(e.what()).find(file_.string()), std::string::npos);
  }
  EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(SettingsTest, AFailedSaveReportsAndLeavesTheOldFile) {
  prefs::Store store(file_.string());
  store.Save("Brennick", "37", "FastInput", "True");
  const std::string before = ReadAll(file_);
  // A folder in the way of the temporary file makes the write fail after the file was read.
  fs::create_directories(file_.string() + ".tmp-" + std::to_string(::getpid()) + "/x");
  // The throwing save must leave the file unchanged, and Get must still return the value saved
  // before it.
  EXPECT_THROW(store.Save("Brennick", "37", "FastInput", "False"), prefs::Error);
  EXPECT_EQ(ReadAll(file_), before);
  EXPECT_EQ(store.Get("Brennick", "37", "FastInput"), "True");

  // The Store is built before the parent path becomes a plain file, so creating its folder fails
  // only when Save runs. The following Get then falls back to the default.
  prefs::Store blocked((dir_ / "plain-file" / "settings.ini").string());
  WriteAll(dir_ / "plain-file", "not a folder");
  EXPECT_THROW(blocked.Save("Brennick", "37", "FastInput", "True"), prefs::Error);
  EXPECT_EQ(blocked.Get("Brennick", "37", "FastInput", "False"), "False");
}

TEST_F(SettingsTest, ASaveLeavesNoTemporaryFiles) {
  prefs::Store store(file_.string());
  for (int i = 0; i < 3; ++i) store.Save("Brennick", "s", "k" + std::to_string(i), "v");
  for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
    const std::string name = entry.path().filename().string();
    // Only the settings file and its lock file may remain, so a leftover temporary file from any
    // of the three saves fails the test.
    EXPECT_TRUE(name == "settings.ini" || name == "settings.ini.lock") << name;
  }
}

// Three threads, each with its own Store on the same file, save 20 distinct keys. If one save
// overwrote the file from a stale read, some of the 60 keys would read back as "lost". Errors are
// caught and counted so that a throw cannot end a thread.
TEST_F(SettingsTest, ConcurrentSavesLoseNoEntry) {
  constexpr int kPerThread = 20;
  const char* const prefixes[] = {"a", "b", "c"};
  std::atomic<int> failures{0};
  auto writer = [&](const std::string& prefix) {
    prefs::Store store(file_.string());
    for (int i = 0; i < kPerThread; ++i) {
      try {
        store.Save("Brennick", "s", prefix + std::to_string(i), prefix);
      } catch (const prefs::Error&) {
        ++failures;
      }
    }
  };
  std::vector<std::thread> threads;
  for (const char* prefix : prefixes) threads.emplace_back(writer, prefix);
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  prefs::Store store(file_.string());
  for (const char* prefix : prefixes) {
    for (int i = 0; i < kPerThread; ++i) {
      EXPECT_EQ(store.Get("Brennick", "s", prefix + std::to_string(i), "lost"), prefix) << prefix << i;
    }
  }
}

TEST_F(SettingsTest, EmptyNamesAreRefused) {
  prefs::Store store(file_.string());
  // Each case leaves exactly one of the three names empty.
  const Setting bad[] = {{"", "s", "k", "v"}, {"a", "", "k", "v"}, {"a", "s", "", "v"}};
  for (const auto& s : bad) {
    EXPECT_THROW(store.Save(s.app, s.section, s.key, s.value), prefs::Error);
    EXPECT_THROW(store.Get(s.app, s.section, s.key), prefs::Error);
  }
  // Neither the refused saves nor the refused reads may create the file.
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SettingsTest, ThePlatformFunctionsUseTheStoreFileInForce) {
  prefs::SetStoreFile(file_.string());
  EXPECT_EQ(prefs::StoreFile(), file_.string());
  prefs::SaveSetting("Brennick", "销售订单", "自动报价开关", "True");
  EXPECT_EQ(prefs::GetSetting("Brennick", "销售订单", "自动报价开关", "False"), "True");
  // A separate Store on the same path sees the value, so SaveSetting wrote to the file set by
  // SetStoreFile.
  EXPECT_EQ(prefs::Store(file_.string()).Get("Brennick", "销售订单", "自动报价开关"), "True");

  prefs::SetStoreFile((dir_ / "other.ini").string());
  EXPECT_EQ(prefs::GetSetting("Brennick", "销售订单", "自动报价开关", "False"), "False");
}

// Saves a variable's value at construction and restores it in the destructor, or unsets it if it
// was absent, so the path test leaves the environment as it found it. The name is not copied and
// must outlive the guard. Set(nullptr) unsets the variable.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvironmentGuard() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  void Set(const char* value) {
    if (value) ::setenv(name_, value, 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(SettingsTest, TheDefaultFileLivesInTheUsersConfigurationFolder) {
  EnvironmentGuard xdg("XDG_CONFIG_HOME");
  EnvironmentGuard home("HOME");
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An absolute XDG_CONFIG_HOME is used as it is. An unset, empty or relative one falls back to
  // HOME/.config.
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/brennick/settings.ini"},
      {nullptr, "/home/u", "/home/u/.config/brennick/settings.ini"},
      {"", "/home/u", "/home/u/.config/brennick/settings.ini"},
      {"relative/cfg", "/home/u", "/home/u/.config/brennick/settings.ini"},
  };
  for (const auto& c : cases) {
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(prefs::DefaultStoreFile(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  xdg.Set("/cfg");
  prefs::SetStoreFile("");
  // With an empty store file in force, StoreFile falls back to DefaultStoreFile, which follows the
  // environment.
  EXPECT_EQ(prefs::StoreFile(), "/cfg/brennick/settings.ini");
}

}  // namespace
