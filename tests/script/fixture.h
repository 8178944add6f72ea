// Scripts run the way a person runs them: the demo host as a program of its own, on a company
// database of the test's own in a temporary folder, with its settings kept in that folder too. The
// test reads what the demo printed, its exit status and, afterwards, the database.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/db.h"

extern char** environ;

namespace script_test {

namespace fs = std::filesystem;

struct DemoRun {
  int status = -1;  // the exit status; -1 when the demo did not exit by itself
  std::string out;  // what it printed on standard output
  std::string err;  // and on standard error
};

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What a run printed, for a failing expectation to show.
inline std::string Said(const DemoRun& run) {
  return "status " + std::to_string(run.status) + "\n--- stdout\n" + run.out + "--- stderr\n" + run.err;
}

// The company file the demo made once for the program, in a folder of its own that goes when the
// program ends.
struct MadeCompany {
  MadeCompany() {
    std::random_device rd;
    folder = fs::temp_directory_path() / ("brennick-company-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(folder);
    file = folder / "company.db";
  }
  MadeCompany(const MadeCompany&) = delete;
  MadeCompany(MadeCompany&& other) noexcept : folder(std::move(other.folder)), file(std::move(other.file)), failure(std::move(other.failure)) {
    other.folder.clear();
  }
  ~MadeCompany() {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
  fs::path folder, file;
  std::string failure;  // what the demo said when it did not make the company
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    folder = fs::temp_directory_path() / ("brennick-script-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(folder);
    database = (folder / "company.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  static fs::path Demo() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path() : self.parent_path()) / "brennick_demo";
  }

  std::string Write(const std::string& name, const std::string& content) {
    const fs::path file = folder / name;
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
  }

  // A demo started and not yet waited for; its output goes to files of the test's folder.
  struct Started {
    pid_t pid = -1;
    std::string out, err;
  };

  // The demo started with these arguments (the database is not added), its settings in the test's
  // folder; `tag` keeps the output files of demos running at once apart, `where` is the folder it runs
  // in (the test's folder when empty: what the demo writes beside itself goes when the test ends).
  Started StartDemo(const std::vector<std::string>& args, const std::string& tag = "", const fs::path& where = {}) {
    return StartProgram(Demo(), args, tag, where);
  }
  // Any program so, as the demo is started (its settings in the test's folder).
  Started StartProgram(const fs::path& program, const std::vector<std::string>& args, const std::string& tag = "",
                       const fs::path& where = {}) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.emplace_back(*e);
    env.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    Started started;
    started.out = (folder / ("demo" + tag + ".out")).string();
    started.err = (folder / ("demo" + tag + ".err")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, (where.empty() ? folder : where).c_str());
    const int spawned = posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
      started.pid = -1;
    }
    return started;
  }

  // What a started demo did, once it has ended.
  DemoRun Finish(const Started& started) {
    DemoRun run;
    if (started.pid < 0) return run;
    int wstatus = 0;
    while (waitpid(started.pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadText(started.out);
    run.err = ReadText(started.err);
    return run;
  }

  // The demo with these arguments (the database is not added), run to its end.
  DemoRun RunDemo(const std::vector<std::string>& args, const fs::path& where = {}) {
    return Finish(StartDemo(args, "", where));
  }

  // The script's text run on the bill KIND:ID of the test's database.
  DemoRun Run(const std::string& show, const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{database, "--show", show, "--script", Write("steps.script", script)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunDemo(args);
  }

  // A new company file at `path` as the demo makes it on a missing file: the demo makes one once for
  // the whole program, and each test that only needs a company gets a copy of that file.
  void NewCompany(const std::string& path) {
    static const MadeCompany made = [this] {
      MadeCompany company;
      const DemoRun run = RunDemo({company.file.string(), "--list"});
      if (run.status != 0 || !Has(run.out, "Created the database")) company.failure = Said(run);
      return company;
    }();
    ASSERT_EQ(made.failure, "") << "the demo did not make its company";
    fs::copy_file(made.file, path, fs::copy_options::overwrite_existing);
  }

  // A whole number the database answers, read once the demo has ended.
  long long Count(const std::string& sql, const db::Params& params = {}) {
    auto connection = db::Connection::Open(database);
    return connection->Scalar(sql, params).toLong();
  }
  std::string Text(const std::string& sql, const db::Params& params = {}) {
    auto connection = db::Connection::Open(database);
    return connection->Scalar(sql, params).toText();
  }

  fs::path folder;
  std::string database;
};

// Each part must stand in what the run printed on standard output; each one missing is named.
inline void ExpectSaid(const DemoRun& run, std::initializer_list<const char*> parts) {
  for (const char* part : parts) EXPECT_TRUE(Has(run.out, part)) << "missing: " << part << "\n" << Said(run);
}

}  // namespace script_test
