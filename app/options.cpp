/*
 * Turns the demo host's command-line arguments into one checked Options value. ParseOptions walks
 * the arguments once: it hands the value of --show to ParseShow and stores the other values and
 * flags as given. A repeated option keeps its last value. The rules on which options go together
 * run only after the whole line is read, so the order of the arguments never affects them. Usage
 * gives the text for --help and for a wrong command line.
 */
#include "app/options.h"

#include <stdexcept>

namespace brennick::demo {

// The adjacent literals are joined at compile time into one static string, so the returned pointer
// stays valid for the whole run and needs no freeing.
const char* Usage() {
  return "usage: brennick_demo [DATABASE] [OPTIONS]\n"
         "\n"
         "Runs the reference host on the company database DATABASE (default: brennick-demo.db in the\n"
         "current folder; a missing or empty file gets the schema and the demo company) and talks to\n"
         "the order-bill library only through its interface. Without options it lists the stored bills,\n"
         "shows the first stored sale order and a new one, draws them into demo-output/pictures of the\n"
         "current folder, saves nothing and says what to try next.\n"
         "\n"
         "options:\n"
         "  -h, --help               print this text and exit\n"
         "  --pictures DIR           show the sale order window on a fresh in-memory company and write\n"
         "                           its pictures at three sizes into DIR, with the execution dialog of\n"
         "                           the first sale order, the purchase-order proposal dialog and the\n"
         "                           alarm conditions dialog\n"
         "  --show KIND:ID           show a bill through the library's interface as a host does: KIND is\n"
         "                           sale or purchase, ID a stored bill's ID or new; with --pictures DIR\n"
         "                           its picture is written to DIR/KIND-ID.png, and for a new bill a\n"
         "                           second one, DIR/KIND-new-typing.png, with the floating input\n"
         "                           open over the department field\n"
         "  --script FILE            with --show or --alarm: run the steps of FILE in the shown window and\n"
         "                           the dialogs it opens as a person would (click, dblclick, rclick,\n"
         "                           type, key, menu, answer, expect, picture); exit status 0 when it ran\n"
         "                           to its end with nothing failed, 1 otherwise, 2 when FILE cannot be\n"
         "                           read; picture NAME writes DIR/NAME.png of --pictures DIR; ends with\n"
         "                           what the script saved; printed bills go to demo-output/print\n"
         "  --command NAME           with --show, runs one command on the shown bill as a person does it\n"
         "                           (print, batch-print, list, locate, new, delete, delete-line,\n"
         "                           copy-paste, ledger, void, approval, approve, flow-info, next,\n"
         "                           previous) and tells what came of it; PDFs go to demo-output/print\n"
         "                           of the current folder; void saves the bill void; approve\n"
         "                           approves what an approval run submitted before\n"
         "  --list                   print the stored bills of DATABASE (kind, ID, number, date, partner,\n"
         "                           status, lines, amount): the IDs --show takes; after --receipts FILE\n"
         "                           when both are given\n"
         "  --entries                print the company's entries with the IDs receipt records name\n"
         "                           (customers, suppliers, items with their units, taxes, currencies,\n"
         "                           templates, departments, employees, ...)\n"
         "  --alarm                  show the purchase-order alarm conditions dialog as the host's\n"
         "                           SetCondition shows it, on the operator's stored conditions; with\n"
         "                           --script FILE the script acts in it, with --pictures DIR its picture\n"
         "                           goes to DIR/alarm-conditions.png; prints the conditions stored after\n"
         "  --receipts FILE          fill and save the bills of FILE through the interface, headless:\n"
         "                           one receipt record a line (fields separated by TAB, field 1 12 for\n"
         "                           a sale order, 1 for a purchase order), an empty line ends a bill;\n"
         "                           prints one line per bill and exits 0 when every bill was saved;\n"
         "                           with --show, the bills are saved first and the bill is shown after\n"
         "  --register               register the library's server in the registration store\n"
         "  --unregister             remove that registration again\n"
         "  --selftest-picture FILE  draw a sample window into the PNG file FILE and check its pixels\n"
         "\n"
         "The registration store is the file registry.ini under $XDG_CONFIG_HOME/brennick (or\n"
         "~/.config/brennick); the per-user settings live beside it in settings.ini.\n";
}

ShowRequest ParseShow(const std::string& text) {
  const auto colon = text.find(':');
  // The text is split at the first colon: "purchase:7" gives kind "purchase" and ID "7". Without a
  // colon, substr(0, npos) keeps the whole text as the kind and the ID stays empty, so the check
  // below rejects it whatever the kind is.
  const std::string kind = text.substr(0, colon), id = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (colon == std::string::npos || (kind != "sale" && kind != "purchase"))
    throw std::invalid_argument("--show wants sale:ID or purchase:ID (ID a number or new), not " + text);
  ShowRequest request;
  request.sale = kind == "sale";
  request.text = text;
  // A new bill keeps id 0 from ShowRequest's default; only a stored bill's number is read below.
  if (id == "new") return request;
  std::size_t used = 0;
  long value = 0;
  // stol throws when the text has no leading number or the number is too large for long. Both
  // cases leave used at 0, so the check below rejects the ID.
  try {
    value = std::stol(id, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // Every character of the ID must be taken by stol. "12x" gives value 12 but uses only 2 of 3
  // characters, so it is rejected. Empty IDs, 0, negatives and anything above 2147483647, the
  // largest 32-bit signed value, are rejected too.
  if (id.empty() || used != id.size() || value < 1 || value > 2147483647)
    throw std::invalid_argument("--show " + text + ": the ID is a stored bill's number from 1, or new");
  request.id = value;
  return request;
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool haveDatabase = false;
  // Takes the next argument as the current option's value and moves i onto it. When the option is
  // the last argument, the message names the option.
  auto value = [&](std::size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw std::invalid_argument(args[i] + " needs a value");
    return args[++i];
  };
  // Because value advances i, the loop's ++i steps past an option's value, which is never read as
  // an option or a database name. A value may therefore begin with "-", as in "--script -x".
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      options.help = true;
    } else if (a == "--register" || a == "--unregister") {
      // The last of --register and --unregister wins; the optional stays empty when neither is
      // given.
      options.registerServer = (a == "--register");
    } else if (a == "--selftest-picture") {
      options.selftestPicture = value(i);
    } else if (a == "--pictures") {
      options.pictures = value(i);
    } else if (a == "--list") {
      options.list = true;
    } else if (a == "--entries") {
      options.entries = true;
    } else if (a == "--alarm") {
      options.alarm = true;
    } else if (a == "--receipts") {
      options.receipts = value(i);
    } else if (a == "--show") {
      // ParseShow's std::invalid_argument leaves ParseOptions unchanged, so a bad KIND:ID ends the
      // reading with ParseShow's own message.
      options.show = ParseShow(value(i));
    } else if (a == "--script") {
      options.script = value(i);
    } else if (a == "--command") {
      options.command = value(i);
    } else if (a.starts_with("-")) {
      throw std::invalid_argument("unknown option " + a);
    } else if (haveDatabase) {
      throw std::invalid_argument("a second database name " + a);
    } else {
      options.database = a;
      haveDatabase = true;
    }
  }
  // These checks run in this order and the first failure gives the message. For example, --alarm
  // with --command reports the --alarm rule, not the missing --show. --selftest-picture,
  // --register and --unregister are never checked against the other options.
  if (options.alarm && (options.show || options.list || options.entries || !options.receipts.empty() ||
                        !options.command.empty()))
    throw std::invalid_argument("--alarm shows the alarm conditions dialog alone: give it alone or with --script and "
                                "--pictures");
  if (options.script && !options.show && !options.alarm)
    throw std::invalid_argument("--script needs --show KIND:ID or --alarm: a script acts in a shown window");
  if (!options.command.empty() && !options.show) throw std::invalid_argument("--command needs --show KIND:ID");
  if (options.list && (options.show || !options.pictures.empty()))
    throw std::invalid_argument("--list prints the stored bills and stops: give it alone or with --receipts");
  if (options.entries && (options.show || options.list || !options.pictures.empty()))
    throw std::invalid_argument("--entries prints the IDs of the company's entries and stops: give it alone or "
                                "with --receipts");
  // Reached only with --show or --alarm, because the checks above already reject --script without
  // either and --command without --show.
  if (!options.command.empty() && options.script)
    throw std::invalid_argument("--command and --script each act on the shown bill: give one of them");
  return options;
}

}  // namespace brennick::demo
