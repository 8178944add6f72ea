// A script that cannot be read is refused whole, before anything runs: every bad line is named with
// its number and the reason, and the exit status is 2.
#include "fixture.h"

namespace script_test {
namespace {

// One script line that must be refused and the text its error must contain; the reason is matched
// as a part of the error line, so it may stop short of the whole message, as the answer and
// backslash entries do.
struct BadLine {
  const char* line;
  const char* reason;
};

const BadLine kBadLines[] = {
    {"clik lblHead(0)", "unknown step \"clik\"; the steps are click, dblclick, rclick, type, key, menu, answer"},
    {"click", "click needs a control, such as lblHead(0)"},
    {"click lblHead(", "the index of lblHead must be a whole number from 0"},
    {"click lblHead(0", "the control lblHead lacks its closing \")\""},
    {"rclick GrdCol(1,x)", "the index of GrdCol must be a whole number from 0"},
    {"dblclick 3lbl", "\"3lbl\" is no control name"},
    {"click lblHead(0) twice", "unexpected \"twice\" after lblHead(0)"},
    {"dblclick udDayOver up", "unexpected \"up\" after udDayOver"},
    {"click lblHead(0)x", "unexpected \"x\" right after the control lblHead(0)"},
    {"click frmMakeOrder.", "click needs a control, such as lblHead(0)"},
    {"click frmMakeOrder.GrdCol(1,x)", "the index of GrdCol must be a whole number from 0"},
    {"key", "key needs a key"},
    {"key Hyper+A", "\"Hyper\" in \"Hyper+A\" is no modifier"},
    {"key Ctrl+F13", "\"F13\" is no key"},
    {"key Ctrl+ctrl+A", "\"Ctrl+ctrl+A\" names a modifier twice"},
    {"key Enter Enter", "unexpected \"Enter\" after Enter"},
    {"type", "type needs the text to type"},
    {"type \"abc", "the quoted text has no closing \""},
    {"type \"a\\qb\"", "in a quoted text a backslash goes only before"},
    {"type \"abc\" d", "unexpected \"d\" after the text"},
    {"expect lblHead(0)", "expect needs the text after the control; write \"\" for an empty one"},
    {"expect lblHead(0)   # the caption", "expect needs the text after the control"},
    {"answer", "answer needs a button (1-7, OK, Cancel"},
    {"menu", "menu needs an item"},
    {"menu 编辑//新增单据", "the menu path \"编辑//新增单据\" has an empty caption"},
    {"menu /编辑", "the menu path \"/编辑\" has an empty caption"},
    {"picture", "picture needs a name for the file"},
    {"picture ../first", "the picture's name \"../first\" must be a plain file name"},
    {"picture first", "picture needs a folder for its files: add --pictures DIR to the command"},
    {"type \xFF\xFE", "the line is not UTF-8 text"},
    {"type \xE4\xB8", "the line is not UTF-8 text"},
    {"type \xC0\xAF", "the line is not UTF-8 text"},
};

// Lines that read well, put between the bad ones: none of them may be reported.
const char* const kGoodLines[] = {
    "# a comment",
    "",
    "   \t",
    "click lblHead(0)   # a comment after a step",
    "type \"a # b\"",
    "expect lblField(2) XS#0001",
    "KEY shift+TAB",
    "answer \"Cancel\"",
    "expect GrdCol( 1 , 2 ) \"\"",
    "menu 编辑(&E)/新增单据(&N)...",
    "click frmMakeOrder.GrdCol(2,1)",
    "click frmWarCondition.udDayOver DOWN",
};

TEST_F(ScriptTest, EveryBadLineIsNamedWithItsNumberAndNothingRuns) {
  std::string script;
  std::vector<int> numbers;
  int line = 0;
  for (std::size_t i = 0; i < std::size(kBadLines); ++i) {
    script += std::string(kGoodLines[i % std::size(kGoodLines)]) + "\n";
    ++line;
    script += std::string(kBadLines[i].line) + "\n";
    numbers.push_back(++line);
  }
  // The test's database file does not exist yet, so its absence afterwards shows that the refusal
  // came before the demo made or touched it.
  const DemoRun run = Run("sale:new", script);
  EXPECT_EQ(run.status, 2) << Said(run);
  for (std::size_t i = 0; i < std::size(kBadLines); ++i) {
    // Each error starts with steps.script because Run writes the script under that name in the
    // test's folder.
    const std::string said = "steps.script line " + std::to_string(numbers[i]) + ": " + kBadLines[i].reason;
    EXPECT_TRUE(Has(run.err, said)) << "missing: " << said << "\n" << Said(run);
  }
  // Counting newlines pins the error output to the reported lines alone: a good line wrongly
  // reported, or a bad one reported twice, would raise the count.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), static_cast<long>(std::size(kBadLines)) + 1)
      << "one line per bad line and one closing line\n" << Said(run);
  EXPECT_TRUE(Has(run.err, "brennick_demo: the script was not run")) << Said(run);
  EXPECT_TRUE(run.out.empty()) << Said(run);
  EXPECT_FALSE(fs::exists(database)) << "nothing may run, not even the database be made";
}

TEST_F(ScriptTest, AScriptThatCannotBeOpenedIsRefusedWithTheReason) {
  // The script path names a file that is never written, so opening it fails with the system's text
  // for a missing file.
  const DemoRun missing = RunDemo({database, "--show", "sale:new", "--script", (folder / "none.script").string()});
  EXPECT_EQ(missing.status, 2) << Said(missing);
  EXPECT_TRUE(Has(missing.err, "none.script: it cannot be opened: No such file or directory")) << Said(missing);

  // The test's own folder exists, so this is a script path that names a directory rather than a
  // file.
  const DemoRun aFolder = RunDemo({database, "--show", "sale:new", "--script", folder.string()});
  EXPECT_EQ(aFolder.status, 2) << Said(aFolder);
  EXPECT_TRUE(Has(aFolder.err, ": it is a folder, not a script")) << Said(aFolder);
  EXPECT_FALSE(fs::exists(database));
}

TEST_F(ScriptTest, AScriptNeedsABillToActOn) {
  // The script itself reads well; the refusal comes only from the missing --show.
  const DemoRun run = RunDemo({database, "--script", Write("steps.script", "click lblHead(0)\n")});
  EXPECT_EQ(run.status, 2) << Said(run);
  EXPECT_TRUE(Has(run.err, "--script needs --show KIND:ID")) << Said(run);
  // Here --script is the last argument, with no path after it.
  const DemoRun noFile = RunDemo({database, "--show", "sale:new", "--script"});
  EXPECT_EQ(noFile.status, 2) << Said(noFile);
  EXPECT_TRUE(Has(noFile.err, "--script needs a value")) << Said(noFile);
  // Neither refusal creates the database.
  EXPECT_FALSE(fs::exists(database));
}

}  // namespace
}  // namespace script_test
