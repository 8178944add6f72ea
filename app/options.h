// The demo host's command line: what a person asked for, read once and checked before anything runs.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace brennick::demo {

// A bill to show: the window's kind and a stored bill's ID, or a new bill.
struct ShowRequest {
  bool sale = true;      // "sale" or "purchase"
  long id = 0;           // 0 for "new"
  std::string text;      // as given: "sale:1", "purchase:new"
};

struct Options {
  std::string database = "brennick-demo.db";  // the company database (created when missing)
  bool help = false;                            // --help / -h: print the usage and stop
  std::optional<bool> registerServer;           // --register (true) / --unregister (false)
  std::string selftestPicture;                  // --selftest-picture FILE
  std::string pictures;                         // --pictures DIR
  std::optional<ShowRequest> show;              // --show KIND:ID
  std::optional<std::string> script;            // --script FILE (only with --show)
  std::string command;                          // --command NAME (with --show)
  std::string receipts;                         // --receipts FILE: bills to fill and save
  bool list = false;                            // --list: print the stored bills
  bool alarm = false;                           // --alarm: the host shows the alarm conditions dialog
  bool entries = false;                         // --entries: print the IDs receipt records name
};

// Reads the arguments after the program's name. An unknown option, an option without its value or a
// second database name is an error (std::invalid_argument with the reason); nothing is ever taken
// for a database name that starts with "-". A script needs a window to act in: --script without --show
// or --alarm is an error too; --list and --entries go alone or with --receipts, --alarm alone or with
// --script and --pictures.
Options ParseOptions(const std::vector<std::string>& args);

// Reads "sale:12", "purchase:new" (std::invalid_argument with the reason otherwise).
ShowRequest ParseShow(const std::string& text);

// The usage text printed by --help and after a wrong command line.
const char* Usage();

}  // namespace brennick::demo
