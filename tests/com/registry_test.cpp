/*
 * Tests the file-backed registry: entries of key, value name and data are written to, read from,
 * looked up in and removed from an ini-style file, and registerServer and unregisterServer add and
 * remove a server's whole set. Keys and names match regardless of case. Bad input or a damaged
 * file raises RegistryError and leaves the file as it was. The file's place comes from a path set
 * by the host, then from environment variables. Each test gets a fresh temporary folder whose sub
 * folder does not exist yet, so the first write has to create it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/com/error.h"
#include "platform/com/server.h"

namespace {

using namespace com;
namespace fs = std::filesystem;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "com-registry-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, hence the writable string; if it fails, the test stops
    // before dir is used.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    file = dir / "sub" / "registry.ini";
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string contents(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  fs::path file;
};

// A complete registration; tests pass an empty module path to exercise the refusal.
ServerRegistration billServer(const fs::path& module) {
  ServerRegistration r;
  r.modulePath = module;
  r.clsid = guid("{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}");
  r.className = "OrerBillInterface";
  r.progId = "Brennick.OrerBillInterface";
  r.typeLibId = guid("{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}");
  r.typeLibName = "Brennick";
  r.typeLibLocale = 0x0409;
  r.interfaceId = guid("{2E2B387B-3E0A-473D-8114-9C83D7F689DD}");
  r.interfaceName = "_OrerBillInterface";
  return r;
}

TEST_F(RegistryTest, RemovingASetLeavesOtherEntriesIntact) {
  const std::vector<RegistryEntry> others{{"CLSID\\{11111111-0000-0000-0000-000000000001}\\InprocServer32", "", "/opt/other.so"},
                                          {"Other.Thing\\CLSID", "", "{11111111-0000-0000-0000-000000000001}"},
                                          {"CLSID\\{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}", "Note", "kept"}};
  writeRegistry(others, file);
  const std::vector<RegistryEntry> mine{{"CLSID\\{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}", "", "OrerBillInterface"},
                                        {"Brennick.OrerBillInterface", "", "OrerBillInterface"}};
  writeRegistry(mine, file);
  // Three entries plus two: the Note value shares a key with one of mine, but it is a separate
  // entry because entries match on key and value name, and the removal keeps it.
  EXPECT_EQ(readRegistry(file).size(), 5u);

  removeRegistry(mine, file);
  EXPECT_EQ(readRegistry(file), others);
  removeRegistry(mine, file);  // removing what is not there is no error
  EXPECT_EQ(readRegistry(file), others);
}

TEST_F(RegistryTest, WritingReplacesByKeyAndNameWhateverTheirCase) {
  writeRegistry({{"Brennick.OrerBillInterface\\CLSID", "", "{old}"}, {"A", "ThreadingModel", "Apartment"}}, file);
  // Key and value name match regardless of case; the spelling first written is kept, and only the
  // data is replaced.
  writeRegistry({{"BRENNICK.orerbillinterface\\clsid", "", "{new}"}, {"a", "threadingmodel", "Both"}}, file);
  const std::vector<RegistryEntry> expected{{"Brennick.OrerBillInterface\\CLSID", "", "{new}"},
                                            {"A", "ThreadingModel", "Both"}};
  EXPECT_EQ(readRegistry(file), expected);
  EXPECT_EQ(lookupRegistry("brennick.OrerBillInterface\\Clsid", "", file), "{new}");
  EXPECT_EQ(lookupRegistry("A", "", file), std::nullopt);  // the default value was never written
}

TEST_F(RegistryTest, AnyTextRoundTrips) {
  // Quotes, equals signs, control characters, brackets, an entry literally named @ and blanks at
  // the ends must all survive writing and reading back.
  const std::vector<RegistryEntry> entries{
      {"Paths\\采购订单", "", "/home/用户/lib Brennick.so"},
      {"Odd", "name with \"quotes\" and = sign", "back\\slash\ttab\nnew line\r\x01 end "},
      {"Odd", "@", ""},  // a value literally named @ is not the default value
      {"Odd", "", " leading and trailing blanks "},
      {"Key]with]brackets", "", "["},
  };
  writeRegistry(entries, file);
  EXPECT_EQ(readRegistry(file), entries);
}

TEST_F(RegistryTest, BadInputIsRefusedAndLosesNothing) {
  writeRegistry({{"Keep", "", "me"}}, file);
  const std::string before = contents(file);
  // Refused keys: empty, an empty segment from a leading, trailing or doubled backslash, and a
  // line break; after all of them the file is byte for byte unchanged.
  for (const std::string key : {"", "\\Lead", "Trail\\", "Two\\\\Parts", "Line\nBreak"})
    EXPECT_THROW(writeRegistry({{key, "", "x"}}, file), RegistryError) << key;
  EXPECT_EQ(contents(file), before);

  // A file damaged by hand is reported with its line and never overwritten.
  std::ofstream(file, std::ios::app) << "[Broken]\nnot a value line\n";
  const std::string damaged = contents(file);
  try {
    readRegistry(file);
    FAIL() << "a damaged file was read";
  } catch (const RegistryError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string() + ":6:"), std::string::npos) << e.what();
  }
  // Writes and removals also refuse a file they cannot read, rather than replacing it.
  EXPECT_THROW(writeRegistry({{"New", "", "x"}}, file), RegistryError);
  EXPECT_THROW(removeRegistry({{"Keep", "", ""}}, file), RegistryError);
  EXPECT_EQ(contents(file), damaged);

  // Each change leaves only the file behind: no lock file, no temporary files.
  fs::remove(file);
  writeRegistry({{"Keep", "", "me"}}, file);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(file.parent_path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"registry.ini"}));
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  auto writer = [&](const std::string& who) {
    // Each thread writes 25 distinct keys; all 50 surviving shows that neither writer dropped the
    // other's entries while rewriting the file.
    for (int i = 0; i < 25; ++i) writeRegistry({{who + "\\" + std::to_string(i), "", who}}, file);
  };
  std::thread a(writer, "A"), b(writer, "B");
  a.join();
  b.join();
  EXPECT_EQ(readRegistry(file).size(), 50u);
}

TEST_F(RegistryTest, TheServerRegistersAndUnregistersExactlyItsEntries) {
  writeRegistry({{"CLSID\\{11111111-0000-0000-0000-000000000001}\\InprocServer32", "", "/opt/other.so"}}, file);
  const ServerRegistration server = billServer("/opt/brennick/libBrennick.so");
  // Registration writes entries under CLSID, the ProgID, TypeLib and Interface, each keyed by the
  // GUIDs in the registration.
  ASSERT_EQ(registerServer(server, file), S_OK);

  EXPECT_EQ(lookupRegistry("CLSID\\{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}\\InprocServer32", "", file),
            "/opt/brennick/libBrennick.so");
  EXPECT_EQ(lookupRegistry("CLSID\\{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}\\ProgID", "", file),
            "Brennick.OrerBillInterface");
  EXPECT_EQ(lookupRegistry("TypeLib\\{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}\\1.0", "", file), "Brennick");
  EXPECT_EQ(lookupRegistry("Interface\\{2E2B387B-3E0A-473D-8114-9C83D7F689DD}", "", file), "_OrerBillInterface");
  EXPECT_EQ(lookupRegistry("Interface\\{2E2B387B-3E0A-473D-8114-9C83D7F689DD}\\TypeLib", "Version", file), "1.0");
  // ProgIDs resolve regardless of case; an unknown one gives nullopt.
  EXPECT_EQ(CLSIDFromProgID("brennick.orerbillinterface", file), server.clsid);
  EXPECT_EQ(CLSIDFromProgID("Nobody.Here", file), std::nullopt);

  // Registered but not there: the loader names the file it tried.
  try {
    // The loader reads the library path from the registry, and its failure message names that
    // path.
    LoadRegisteredServer(server.clsid, file);
    FAIL() << "a missing library loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("/opt/brennick/libBrennick.so"), std::string::npos) << e.what();
  }

  ASSERT_EQ(unregisterServer(server, file), S_OK);
  const std::vector<RegistryEntry> left{{"CLSID\\{11111111-0000-0000-0000-000000000001}\\InprocServer32", "", "/opt/other.so"}};
  EXPECT_EQ(readRegistry(file), left);
  // After unregistration no library path is left, so loading fails.
  EXPECT_THROW(LoadRegisteredServer(server.clsid, file), LoadError);
}

TEST_F(RegistryTest, RegistrationFailureIsReportedNotThrown) {
  // A plain file where the registry's folder should be makes the write fail; registerServer then
  // returns SELFREG_E_CLASS and leaves a description for takeErrorInfo instead of throwing.
  std::ofstream(dir / "plain") << "a file where a folder should be";
  // Clearing first makes sure the record found afterwards comes from this call.
  clearErrorInfo();
  EXPECT_EQ(registerServer(billServer("/opt/lib.so"), dir / "plain" / "registry.ini"), SELFREG_E_CLASS);
  const auto info = takeErrorInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_NE(info->description.find("registration failed"), std::string::npos);
  EXPECT_EQ(registerServer(billServer(""), file), SELFREG_E_CLASS);  // no file of its own to register
  // The refused registration did not create the file.
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(RegistryTest, ThePlaceComesFromTheHostThenTheEnvironment) {
  // Each variable gets its earlier value back, or is unset again, when the test ends, so later
  // tests see the environment as it was.
  struct SavedEnv {
    std::string name;
    std::optional<std::string> value;
    explicit SavedEnv(std::string n) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) value = v;
    }
    ~SavedEnv() {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  } registry("BRENNICK_REGISTRY"), xdg("XDG_CONFIG_HOME"), home("HOME");

  // An empty path removes the host's choice, leaving the decision to the environment.
  setRegistryPath({});
  ::unsetenv("BRENNICK_REGISTRY");
  ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
  EXPECT_EQ(registryPath(), fs::path("/xdg/brennick/registry.ini"));
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/op", 1);
  // With XDG_CONFIG_HOME ignored, HOME supplies the folder, under .config.
  EXPECT_EQ(registryPath(), fs::path("/home/op/.config/brennick/registry.ini"));
  ::setenv("BRENNICK_REGISTRY", (dir / "env.ini").c_str(), 1);
  // The registry's own variable overrides both of the others.
  EXPECT_EQ(registryPath(), dir / "env.ini");
  // A path set by the host wins over every variable, and calls given no file use it.
  setRegistryPath(file);
  EXPECT_EQ(registryPath(), file);
  writeRegistry({{"Chosen", "", "yes"}});
  EXPECT_EQ(lookupRegistry("Chosen", "", file), "yes");
  ASSERT_EQ(registerServer(billServer("/opt/lib.so")), S_OK);
  EXPECT_EQ(CLSIDFromProgID("Brennick.OrerBillInterface", file), billServer("").clsid);
  ASSERT_EQ(unregisterServer(billServer("/opt/lib.so")), S_OK);
  EXPECT_EQ(CLSIDFromProgID("Brennick.OrerBillInterface", file), std::nullopt);
  // Clearing the host's path puts the variable back in force.
  setRegistryPath({});
  EXPECT_EQ(registryPath(), dir / "env.ini");
}

}  // namespace
