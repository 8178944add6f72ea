// The scripts kept under tests/data/scripts, run as a person runs them, and the database read after
// each.
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/script.h"
#include "fixture.h"
#include "save/fixture.h"

namespace script_test {
namespace {

namespace script = brennick::demo::script;

fs::path ScriptFile(const std::string& name) { return fs::path(BRENNICK_TEST_DATA) / "scripts" / name; }

// The set-up a script's header gives a person to run before it (its `sqlite3 DATABASE "…"` line), or
// "" when the demo company as it is made is all the script needs.
std::string HeaderSetUp(const std::string& name) {
  std::istringstream header(ReadText(ScriptFile(name)));
  const std::string start = "#   sqlite3 DATABASE \"";
  for (std::string line; std::getline(header, line) && line.starts_with("#");)
    if (line.starts_with(start) && line.ends_with("\"")) return line.substr(start.size(), line.size() - start.size() - 1);
  return {};
}

// The runs of other kept scripts that a script's header gives a person to make first, in order, each as
// its show argument and file name: its `bash scripts/demo.sh DATABASE --show KIND:ID --script
// tests/data/scripts/NAME` lines before the one that runs the script itself.
std::vector<std::pair<std::string, std::string>> HeaderRunsBefore(const std::string& name) {
  std::istringstream header(ReadText(ScriptFile(name)));
  const std::string start = "#   bash scripts/demo.sh DATABASE --show ", file = " --script tests/data/scripts/";
  std::vector<std::pair<std::string, std::string>> runs;
  for (std::string line; std::getline(header, line) && line.starts_with("#");) {
    const auto at = line.find(file);
    if (!line.starts_with(start) || at == std::string::npos) continue;
    std::string script = line.substr(at + file.size());
    script = script.substr(0, script.find(' '));
    if (script == name) break;
    runs.emplace_back(line.substr(start.size(), at - start.size()), script);
  }
  return runs;
}

// The commands a script's header gives a person to paste, in their order: its lines "#   bash …" and
// "#   sqlite3 …".
std::vector<std::string> HeaderCommands(const std::string& name) {
  std::istringstream header(ReadText(ScriptFile(name)));
  std::vector<std::string> commands;
  for (std::string line; std::getline(header, line) && line.starts_with("#");)
    if (line.starts_with("#   ")) commands.push_back(line.substr(4));
  return commands;
}

// The receipt files a script's header gives a person to import first, each as its path in the
// repository: its `bash scripts/demo.sh DATABASE --receipts FILE` lines.
std::vector<fs::path> HeaderImports(const std::string& name) {
  const std::string start = "bash scripts/demo.sh DATABASE --receipts ";
  const fs::path repository = fs::path(BRENNICK_TEST_DATA).parent_path().parent_path();
  std::vector<fs::path> files;
  for (const std::string& command : HeaderCommands(name))
    if (command.starts_with(start))
      files.push_back(repository / command.substr(start.size(), command.find(' ', start.size()) - start.size()));
  return files;
}

// How often the part stands in the text.
std::size_t Times(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class ScriptFileTest : public ScriptTest {
 protected:
  // Every script here runs on a new company file.
  void SetUp() override {
    ScriptTest::SetUp();
    NewCompany(database);
  }

  // A fault a clerk met, kept as the script that showed it: run on a fresh company made ready by
  // `prepare` (statements; when empty, the set-up the script's header gives) and by the kept scripts its
  // header runs before it, with what the database then holds and how often the demo said a text.
  struct MendedFault {
    const char* file;
    const char* show;
    std::string prepare;
    const char* query;
    const char* stored;
    const char* said;  // said exactly `times` times
    std::size_t times;
  };
  void RunMended(const MendedFault& c) {
    SCOPED_TRACE(c.file);
    // A fresh company for each run, one for each bill a script is run on.
    std::string company = std::string(c.file) + "-" + c.show;
    std::replace(company.begin(), company.end(), ':', '-');
    database = (folder / (company + ".db")).string();
    NewCompany(database);
    const std::string prepare = c.prepare.empty() ? HeaderSetUp(c.file) : c.prepare;
    if (!prepare.empty()) db::Connection::Open(database)->ExecuteScript(prepare);
    for (const fs::path& receipts : HeaderImports(c.file)) {
      // A sample may hold a bill refused on purpose: what counts is that the import ran.
      const DemoRun imported = RunDemo({database, "--receipts", receipts.string()});
      ASSERT_TRUE(Has(imported.out, "bill 1: saved")) << receipts << "\n" << Said(imported);
    }
    for (const auto& [show, file] : HeaderRunsBefore(c.file)) {
      const DemoRun before = RunFile(file, show);
      ASSERT_EQ(before.status, 0) << file << "\n" << Said(before);
    }
    const DemoRun run = RunFile(c.file, c.show);
    EXPECT_EQ(run.status, 0) << Said(run);
    EXPECT_FALSE(Has(run.out, "The window stays open.")) << Said(run);
    EXPECT_EQ(Text(c.query), c.stored) << Said(run);
    EXPECT_EQ(Times(run.out, c.said), c.times) << Said(run);
  }

  // Runs the file on the bill KIND:ID.
  DemoRun RunFile(const std::string& name, const std::string& show, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{database, "--show", show, "--script", ScriptFile(name).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunDemo(args);
  }
};

// Read as the demo reads a script before it runs one (with --pictures given), here in the test's own
// process: every line of every kept script is a step the demo knows, with all the step needs.
TEST_F(ScriptFileTest, EveryScriptKeptCanBeRead) {
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(ScriptFile("").parent_path())) {
    SCOPED_TRACE(entry.path().string());
    const script::Script read = script::ReadFile(entry.path().string());
    for (const script::ParseError& e : read.errors) ADD_FAILURE() << "line " << e.line << ": " << e.reason;
    EXPECT_FALSE(read.steps.empty()) << "no step";
    ++files;
  }
  EXPECT_GT(files, 0u);
}

// Every header runs as pasted from the repository's folder on a new company file. In a new folder laid out
// as the repository is (its scripts and receipts, the demo standing in for scripts/demo.sh, which would
// build it first), the commands that set the file up, up to the header's last sqlite3 line, run through
// bash one by one and end well; the runs of scripts after them are commands bash takes, the last of them
// the script's own.
TEST_F(ScriptFileTest, EveryHeaderRunsAsPastedOnANewCompanyFile) {
  const fs::path repository = fs::path(BRENNICK_TEST_DATA).parent_path().parent_path();
  for (const auto& entry : fs::directory_iterator(ScriptFile("").parent_path())) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::vector<std::string> commands = HeaderCommands(name);
    ASSERT_FALSE(commands.empty()) << "the header gives no command";
    const std::string own = "--script tests/data/scripts/" + name;
    EXPECT_TRUE(commands.back().starts_with("bash scripts/demo.sh ") && commands.back().find(own) != std::string::npos)
        << commands.back();
    const fs::path here = folder / ("header-" + name);
    fs::create_directories(here / "scripts");
    fs::create_directories(here / "tests" / "data");
    fs::create_directory_symlink(repository / "tests" / "data" / "scripts", here / "tests" / "data" / "scripts");
    fs::create_directory_symlink(repository / "app", here / "app");
    std::ofstream(here / "scripts" / "demo.sh") << "exec '" << Demo().string() << "' \"$@\"\n";
    std::size_t setUp = 0;
    for (std::size_t i = 0; i < commands.size(); ++i)
      if (commands[i].starts_with("sqlite3 ")) setUp = i + 1;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      SCOPED_TRACE(commands[i]);
      EXPECT_TRUE(commands[i].starts_with("bash scripts/demo.sh ") || commands[i].starts_with("sqlite3 DATABASE "));
      const std::vector<std::string> args = i < setUp ? std::vector<std::string>{"-c", commands[i]}
                                                      : std::vector<std::string>{"-n", "-c", commands[i]};
      const DemoRun run = Finish(StartProgram("/bin/bash", args, "-header", here));
      EXPECT_EQ(run.status, 0) << Said(run);
      EXPECT_TRUE(run.err.empty()) << Said(run);
    }
  }
}

TEST_F(ScriptFileTest, LookingAroundAStoredSaleOrderChangesNothing) {
  const DemoRun run = RunFile("look_around.script", "sale:1", {"--pictures", (folder / "pictures").string()});
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "host dialog CustomerBIM: partner=1\n    -> answered \"OK\"")) << Said(run);
  EXPECT_TRUE(Has(run.out, "pop-up menu 分录 over FrmSaleOrder")) << Said(run);
  EXPECT_TRUE(fs::exists(folder / "pictures" / "stored-sale-order.png"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 2);
  EXPECT_EQ(Count("SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = 1"), 2);
}

TEST_F(ScriptFileTest, ANewSaleOrderIsTypedAndSaved) {
  const DemoRun run = RunFile("new_sale_order.script", "sale:new");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "The window was closed by the script.")) << Said(run);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 3) << Said(run);
  const std::string id = "(SELECT MAX(lngSaleOrderID) FROM SaleOrder)";
  EXPECT_EQ(Count("SELECT lngCustomerID FROM SaleOrder WHERE lngSaleOrderID = " + id), 5);
  EXPECT_EQ(Text("SELECT strFlexibleID FROM SaleOrder WHERE lngSaleOrderID = " + id), "1") << "the sale region typed";
  EXPECT_EQ(Text("SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') FROM (SELECT lngItemID, dblQuantity "
                 "FROM SaleOrderDetail WHERE lngSaleOrderID = " + id + " ORDER BY lngRowID)"),
            "101:10.0 102:5.0 103:2.0");
}

TEST_F(ScriptFileTest, ANewPurchaseOrderIsTypedAndSaved) {
  const DemoRun run = RunFile("new_purchase_order.script", "purchase:new");
  EXPECT_EQ(run.status, 0) << Said(run);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder"), 4) << Said(run);
  const std::string id = "(SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder)";
  EXPECT_EQ(Count("SELECT lngCustomerID FROM PurchaseOrder WHERE lngPurchaseOrderID = " + id), 102);
  EXPECT_EQ(Text("SELECT strFlexibleID FROM PurchaseOrder WHERE lngPurchaseOrderID = " + id), "3")
      << "the purchase class typed";
  // Quantities are stored in the item's base unit: five boxes of ten reams are fifty reams.
  EXPECT_EQ(Text("SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') FROM (SELECT lngItemID, dblQuantity "
                 "FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = " + id + " ORDER BY lngRowID)"),
            "101:100.0 102:50.0 103:2000.0");
}

// The proposal's figures and what the script changes are worked out in the script's comments.
TEST_F(ScriptFileTest, TheProposalWritesOneOrderPerSupplierFromTheRowsMarked) {
  const DemoRun run = RunFile("purchase_proposal.script", "purchase:new");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "line 11: the window frmMakeOrder \"自动生成采购订单\" is shown modally:\n")) << Said(run);
  EXPECT_TRUE(Has(run.out, "line 37: the window frmMakeOrder closed\n")) << Said(run);
  // One order per supplier, in the order of the rows: V101 (ID 102) first, then V001 (ID 3).
  EXPECT_EQ(Text("SELECT GROUP_CONCAT(lngPurchaseOrderID || ':' || lngCustomerID || ':' || strNote, ' ') FROM (SELECT "
                 "* FROM PurchaseOrder WHERE lngPurchaseOrderID > 22 ORDER BY lngPurchaseOrderID)"),
            "23:102:自动生成采购订单 24:3:自动生成采购订单");
  // Base units, amounts without tax and tax at 13% (the suppliers' discount rates are stored beside):
  // P101 100 pieces at 1.356 with tax = 135.60; P102 50 reams at 20.34 = 1,017.00; P203 2,500 kg at
  // 5.65 = 14,125.00.
  EXPECT_EQ(Text("SELECT GROUP_CONCAT(lngPurchaseOrderID || ':' || lngItemID || ':' || dblQuantity || ':' || dblAmount "
                 "|| ':' || dblTaxAmount, ' ') FROM (SELECT * FROM PurchaseOrderDetail WHERE lngPurchaseOrderID > 22 "
                 "ORDER BY lngPurchaseOrderID, lngRowID)"),
            "23:101:100.0:120.0:15.6 23:102:50.0:900.0:117.0 24:203:2500.0:12500.0:1625.0");
  // To the cent, as the order window stores them, not the cent read to fifteen digits.
  EXPECT_EQ(Text("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID > 22 AND (dblAmount <> "
                 "ROUND(dblAmount, 2) OR dblTaxAmount <> ROUND(dblTaxAmount, 2) OR dblCurrTaxAmount <> "
                 "ROUND(dblCurrTaxAmount, 2))"),
            "0");
  EXPECT_TRUE(run.out.ends_with(
      "Saved to the file: purchase order CG0002 (ID 23): 2 lines, amount 1,152.60, 宁波文具批发公司, 未审批\n"
      "Saved to the file: purchase order CG0003 (ID 24): 1 line, amount 14,125.00, 天津钢铁供应公司, 未审批\n"))
      << Said(run);
}

TEST_F(ScriptFileTest, TheAlarmConditionsAreSetInTheirDialog) {
  const DemoRun run = RunDemo({database, "--alarm", "--script", ScriptFile("alarm_conditions.script").string(),
                               "--pictures", (folder / "pictures").string()});
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "  CheckBox chkDayOver 240,240 1575x255 \"超过到货日期\" value=1\n")) << Said(run);
  EXPECT_TRUE(Has(run.out, "line 17: the window frmWarCondition closed\n")) << Said(run);
  EXPECT_TRUE(ReadText(folder / "pictures" / "alarm-conditions.png").starts_with("\x89PNG"));
  // The days stepped with the arrows, up twice and down once.
  EXPECT_EQ(Text("SELECT lngOverDate || '|' || lngBeforeDate || '|' || dblAmount FROM WarnCondition WHERE "
                 "lngOperatorID = 1 AND lngOrganizationID = 1"),
            "4|-1|2500.0");
  EXPECT_TRUE(Has(run.out, "in organization 1: 超过到货日期 4 天, 提前到货日期 off, 订单金额超过 2,500.00 元\n")) << Said(run);
}

TEST_F(ScriptFileTest, AStoredPurchaseOrderIsChangedAndSaved) {
  const DemoRun run = RunFile("change_purchase_order.script", "purchase:1");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_EQ(Text("SELECT strNote FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), "为销售订单XS0001备货（已确认）");
  EXPECT_EQ(Text("SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') FROM (SELECT lngItemID, dblQuantity "
                 "FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 1 ORDER BY lngRowID)"),
            "1:24.0 5:10.0")
      << "the lines stay as they were";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder"), 3);
}

TEST_F(ScriptFileTest, TheHostsVoidCommandOnAnApprovedSaleOrderDoesNothing) {
  const DemoRun run = RunFile("approved_bill_stays.script", "sale:new");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_FALSE(Has(run.out, "作废单据")) << Said(run);
  EXPECT_EQ(Text("SELECT bytStatus || '/' || blnIsVoid FROM SaleOrder WHERE lngSaleOrderID = 1"), "2/0");
}

TEST_F(ScriptFileTest, TheRefusalsOfASaleOrderAreWalkedAndNothingIsSaved) {
  const DemoRun run = RunFile("sale_order_refusals.script", "sale:new");
  EXPECT_EQ(run.status, 0) << Said(run);
  ExpectSaid(run, {
      "    表体数据不足不能存盘！\n    -> answered 1 OK",
      "    往来单位（C101 杭州文华办公用品店）没有使用物资（P103 电解铜）的权限\n    -> answered 1 OK",
      "号销售订单的内容已经被修改，是否需要保存？\n    -> answered 7 No",
      "    单位为空不能存盘！\n    -> answered 1 OK",
      "    第1行”的金额或数量值太大（不能超过千亿）！\n    -> answered 1 OK",
  });
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID > 2"), 0);
}

// Faults a clerk met, each kept as the script that showed it, with what the database holds after.
TEST_F(ScriptFileTest, TheScriptsOfMendedFaultsRunToTheirEnd) {
  const struct {
    const char* file;
    const char* show;
    const char* query;
    const char* stored;
  } cases[] = {
      // The first bill of the window is approved: its boxes close the lines and mark it for printing.
      {"approved_bill_boxes.script", "sale:1",
       "SELECT (SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1 AND blnIsClose = 0) || '|' || "
       "blnIsPrint || '|' || bytStatus FROM SaleOrder WHERE lngSaleOrderID = 1",
       "0|1|2"},
      // Browsing shows the next bill's names alone; nothing is saved.
      {"browse_names.script", "sale:1", "SELECT COUNT(*) FROM SaleOrder", "2"},
      // A bill in yen keeps the cents of its local money.
      {"yen_local_money.script", "sale:new",
       "SELECT dblCurrAmount || '|' || dblAmount || '|' || dblTaxAmount FROM SaleOrderDetail WHERE lngSaleOrderID = "
       "(SELECT MAX(lngSaleOrderID) FROM SaleOrder)",
       "61700.0|2468.0|320.84"},
      // Saved again unedited, the purchase order and its material plan stay as they were.
      {"resave_unedited.script", "purchase:1",
       "SELECT GROUP_CONCAT(dblQuantityAux, ',') || '|' || (SELECT dblAllPutQtyAux FROM MMPlan WHERE lngPlanID = 1) "
       "FROM (SELECT dblQuantityAux FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 1 ORDER BY lngRowID)",
       "24.0,0.0|0.0"},
      // The approved bill's to-print mark, asked about when the host closes the window, is saved alone.
      {"approved_marks_on_close.script", "sale:1",
       "SELECT blnIsPrint || '|' || bytStatus || '|' || (SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1 "
       "AND blnIsClose = 0) FROM SaleOrder WHERE lngSaleOrderID = 1",
       "1|2|2"},
      // In a closed period the close box's marks go at once, and the bill takes nothing else.
      {"closed_period_marks.script", "purchase:22",
       "SELECT GROUP_CONCAT(lngRowID || ':' || blnIsClose, ',') FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 22",
       "1:1,2:1"},
      // A kit's lines, typed over a line and inserted between lines, are saved as the chair typed above
      // them is: item, unit, quantity, auxiliary unit, group factor, auxiliary quantity, tax, colour and
      // position (one set's chair fills no box beside, twelve sets' chairs one).
      {"kit_lines_sale.script", "sale:new",
       "SELECT GROUP_CONCAT(lngItemID || ':' || lngUnitID || ':' || dblQuantity || ':' || lngUnitIDAux || ':' || "
       "dblFactor || ':' || dblQuantityAux || ':' || lngTaxID || ':' || lngCustomID0 || ':' || lngPositionID, ' ') "
       "FROM (SELECT * FROM SaleOrderDetail WHERE lngSaleOrderID = 3 ORDER BY lngRowID)",
       "1:1:12.0:2:0.0833333333:12.0:1:1:2 1:1:1.0:2:0.0833333333:0.0:1:1:2 2:1:1.0:0:1.0:0.0:1:0:2 "
       "1:1:12.0:2:0.0833333333:12.0:1:1:2 2:1:12.0:0:1.0:0.0:1:0:2"},
      // On a purchase order twelve chairs are a box, one chair a piece.
      {"kit_lines_purchase.script", "purchase:new",
       "SELECT GROUP_CONCAT(lngItemID || ':' || lngUnitID || ':' || dblQuantity || ':' || lngUnitIDAux || ':' || "
       "dblFactor || ':' || dblQuantityAux || ':' || lngTaxID || ':' || lngCustomID0 || ':' || lngPositionID, ' ') "
       "FROM (SELECT * FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23 ORDER BY lngRowID)",
       "1:2:12.0:2:1.0:12.0:1:1:2 1:1:1.0:2:0.0833333333:0.0:1:1:2 2:1:1.0:0:1.0:0.0:1:0:2 "
       "1:2:12.0:2:1.0:12.0:1:1:2 2:1:12.0:0:1.0:0.0:1:0:2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    database = (folder / (std::string(c.file) + ".db")).string();  // a fresh company for each
    NewCompany(database);
    const DemoRun run = RunFile(c.file, c.show);
    EXPECT_EQ(run.status, 0) << Said(run);
    EXPECT_EQ(Text(c.query), c.stored) << Said(run);
  }
}

// What a clerk typed is never lost and never leaves the keyboard stuck: each fault kept as the script
// that showed it, on a fresh company (made ready by `prepare` first), with what the database then holds
// and how often the demo said a text.
TEST_F(ScriptFileTest, WhatIsTypedIsKeptAndTheKeyboardAndTheWindowNeverDeadEnd) {
  const MendedFault cases[] = {
      // Refused on Enter and once more on closing; No closes the window, its number given back.
      {"refused_date_on_close.script", "sale:new", "",
       "SELECT COUNT(*) FROM ReceiptNumber WHERE bytState = 1", "0", "日期格式非法，请重新输入！", 2},
      // The proposal's No drops the typed bill; the new bill shown after it keeps no number on closing.
      {"proposal_after_no.script", "purchase:new", "",
       "SELECT COUNT(*) FROM ReceiptNumber WHERE bytState = 1", "0", "号采购订单的内容已经被修改", 1},
      // Cancel in the contract choice keeps the contract number typed.
      {"contract_choice_cancelled.script", "sale:new", "",
       "SELECT strContractNo FROM SaleOrder WHERE lngSaleOrderID = (SELECT MAX(lngSaleOrderID) FROM SaleOrder)",
       "HT-77", "host dialog ContractChoice", 1},
      // Priced again from quotations, the line without one keeps the price typed.
      {"typed_price_kept.script", "sale:new", "",
       "SELECT dblPrice || '|' || dblCurrAmount FROM SaleOrderDetail WHERE lngSaleOrderID = "
       "(SELECT MAX(lngSaleOrderID) FROM SaleOrder)",
       "5.0|15.0", "chose 打开自动报价开关(&Q)", 1},
      // A price typed is the line's: walking on through the list of prices by quantity over the price
      // with tax works nothing out again.
      {"quantity_price_typed.script", "sale:new", "",
       "SELECT dblPrice || '|' || dblCurrAmount || '|' || dblAmount FROM SaleOrderDetail WHERE lngSaleOrderID = "
       "(SELECT MAX(lngSaleOrderID) FROM SaleOrder)",
       "2.0004|2000.4|2000.4", "1 line, amount 2,260.45", 1},
      // The rate left as it stood is not stored.
      {"rate_left_unchanged.script", "sale:new", "",
       "SELECT COUNT(*) FROM Rate WHERE strDate = '2026-03-20'", "0", "号销售订单的内容已经被修改", 1},
      // A head field passed over keeps what it holds. The currency walked over with Enter, or clicked and
      // left, reads no rate again: the bill keeps its rate and every price and amount in dollars.
      {"currency_walked_over.script", "sale:2", "",
       "SELECT h.dblRate || '|' || d.dblPriceTax || '|' || d.dblCurrAmount || '|' || d.dblAmount || '|' || h.strNote "
       "FROM SaleOrder h JOIN SaleOrderDetail d ON d.lngSaleOrderID = h.lngSaleOrderID WHERE h.lngSaleOrderID = 2",
       "7.2|0.791|1400.0|10010.0|已核对", "Changed in the file", 1},
      {"currency_clicked_over.script", "sale:2", "",
       "SELECT h.dblRate || '|' || d.dblPriceTax || '|' || d.dblCurrAmount || '|' || d.dblAmount || '|' || h.strNote "
       "FROM SaleOrder h JOIN SaleOrderDetail d ON d.lngSaleOrderID = h.lngSaleOrderID WHERE h.lngSaleOrderID = 2",
       "7.093265|0.791|1400.0|10010.0|已核对", "Changed in the file", 1},
      // A due date left backwards is not lost (the term before it, left as it opened, works it out
      // nowhere); a due date typed and left so is stored as typed.
      {"due_date_left_backwards_stored.script", "sale:2", "",
       "SELECT strDueDate || '|' || strNote FROM SaleOrder WHERE lngSaleOrderID = 2", "2026-04-20|，已核对",
       "Changed in the file", 1},
      {"due_date_left_backwards_new.script", "sale:new", "",
       "SELECT strDueDate FROM SaleOrder WHERE lngSaleOrderID = 3", "2026-04-30", "Saved to the file", 1},
      // A click on the organization, read-only, leaves the supplier: what is typed after it changes no
      // place, and the note is saved.
      {"organization_typed_back.script", "purchase:1", "",
       "SELECT lngCustomerID || '|' || strNote FROM PurchaseOrder WHERE lngPurchaseOrderID = 1",
       "4|为销售订单XS0001备货，已核对", "不能修改单位", 0},
      // A term chosen on an imported bill, whose invoice date is blank, counts from its bill date.
      {"term_changed_imported_bill.script", "sale:3", "",
       "SELECT lngTermID || '|' || strDueDate FROM SaleOrder WHERE lngSaleOrderID = 3", "1|2026-03-20",
       "Changed in the file", 1},
      {"term_changed_imported_bill.script", "purchase:23", "",
       "SELECT lngTermID || '|' || strDueDate FROM PurchaseOrder WHERE lngPurchaseOrderID = 23", "1|2026-03-20",
       "Changed in the file", 1},
      // A new rate the rate table refuses, cancelled: rate and local money back as they were.
      {"rate_store_cancelled.script", "sale:new", "",
       "SELECT COUNT(*) FROM Rate WHERE strDate = '2026-03-20'", "0", "汇率表不接受新汇率", 1},
      // No to the empty BOM number leads to that line's BOM cell.
      {"bom_question_leads_to_bom.script", "sale:new", "", "SELECT COUNT(*) FROM SaleOrder", "2",
       "第1行的BOM单的编号为空, 是否继续？", 1},
      // Tab and Enter pass the cells a received line keeps.
      {"executed_lines_walk.script", "purchase:1", "",
       "SELECT strCustomerSaleOrderNum FROM PurchaseOrderDetail WHERE lngPurchaseOrderDetailID = 11", " ",
       "号采购订单的内容已经被修改", 1},
      // Enter from the grid of an approved order goes to 下一张, and the next Enter shows the next order.
      {"approved_grid_enter.script", "purchase:21", "", "SELECT COUNT(*) FROM PurchaseOrder",
       "3", "The script ran to its end, and everything it expected held.", 1},
      // Wherever the keys or a check lead (a line wrapped, the head's Enter, the BOM question's No, the
      // colour refused), the cell scrolls into view, left or right, up or down, and takes what is typed.
      {"input_stays_on_sheet.script", "sale:new", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || LngBomID || ':' || lngCustomID0, ' ') FROM (SELECT * FROM "
       "SaleOrderDetail WHERE lngSaleOrderID = (SELECT MAX(lngSaleOrderID) FROM SaleOrder) ORDER BY lngRowID "
       "LIMIT 4)",
       "207:0:0 105:101:0 108:0:1 204:0:0", "的颜色不能为空！", 1},
      // The same on the purchase window: Shift+Tab and Left back into the source-order column and a list
      // while the grid is scrolled past them; the sale line and the place typed there are taken.
      {"input_stays_on_sheet_purchase.script", "purchase:new", "",
       "SELECT GROUP_CONCAT(lngOrderDetailID || ':' || lngPositionID, ' ') FROM (SELECT * FROM PurchaseOrderDetail "
       "WHERE lngPurchaseOrderID = (SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder) ORDER BY lngRowID)",
       "2:2 2:4", "Saved to the file", 1},
      // The pens' position left with Down onto the service line: the service takes none, the pens keep theirs.
      {"service_position_walk.script", "purchase:23", "",
       "SELECT GROUP_CONCAT(lngRowID || ':' || lngItemID || ':' || lngPositionID, ' ') FROM (SELECT * FROM "
       "PurchaseOrderDetail WHERE lngPurchaseOrderID = 23 ORDER BY lngRowID)",
       "1:101:2 2:106:0", "Changed in the file: purchase order CG0002", 1},
      // A line's partner code is what this bill's partner calls the item: a sale-order line chosen by the
      // button or typed into the source cell, and walked past its unit, carries the supplier's code for
      // the item by the box; a line pasted into another partner's bill carries that partner's (none).
      {"supplier_code_sale_line_chosen.script", "purchase:new", "",
       "SELECT strCustomerItemCode || '|' || strCutomerItemName FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23",
       "NB-A4-10|宁波A4复印纸(10包)", "Saved to the file: purchase order CG0002", 1},
      {"supplier_code_sale_line_typed.script", "purchase:new", "",
       "SELECT strCustomerItemCode || '|' || strCutomerItemName FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23",
       "NB-A4-10|宁波A4复印纸(10包)", "Saved to the file: purchase order CG0002", 1},
      {"paste_other_supplier_code.script", "purchase:1", "",
       "SELECT strCustomerItemCode || '|' || strCutomerItemName FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23",
       " | ", "Saved to the file: purchase order CG0002", 1},
      {"paste_other_customer_code.script", "sale:1", "",
       "SELECT strCutomerItemCode || '|' || strCutomerItemName FROM SaleOrderDetail WHERE lngSaleOrderID = 3",
       " | ", "Saved to the file: sale order XS0003", 1},
      // Twelve chairs typed over by the cabinet leave the cabinet's line no auxiliary quantity of a box.
      {"item_typed_over_aux_quantity.script", "sale:new", "",
       "SELECT lngItemID || '|' || dblQuantity || '|' || lngUnitIDAux || '|' || dblFactor || '|' || dblQuantityAux "
       "FROM SaleOrderDetail WHERE lngSaleOrderID = 3",
       "2|12.0|0|1.0|0.0", "Saved to the file: sale order XS0003", 1},
      // 10.4 hours of the installation typed over by the cabinet: 10 pieces, and what follows from 10.
      {"item_typed_over_quantity_digits.script", "sale:new", "",
       "SELECT lngItemID || '|' || dblQuantity || '|' || dblCurrAmount || '|' || dblAmount || '|' || "
       "(SELECT dblSOQuantity FROM Item WHERE lngItemID = 2) FROM SaleOrderDetail WHERE lngSaleOrderID = 3",
       "2|10.0|8000.0|8000.0|15.0", "Saved to the file: sale order XS0003", 1},
      // A kit typed over a line counts the kits the clerk counted there: 2 boxes of chairs are 2 sets, 1.255
      // tonnes 1 set, 0.4 hours none and so 1 set; over a return of 5 hours every component is returned.
      {"kit_typed_over_boxes.script", "purchase:23", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || lngUnitID || ':' || dblQuantity || ':' || dblAmount, ' ') FROM (SELECT "
       "* FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23 ORDER BY lngRowID)",
       "1:1:2.0:400.0 2:1:2.0:1300.0", "Changed in the file: purchase order CG0002", 1},
      {"kit_typed_over_tonnes.script", "purchase:23", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || lngUnitID || ':' || dblQuantity || ':' || dblAmount, ' ') FROM (SELECT "
       "* FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23 ORDER BY lngRowID)",
       "1:1:1.0:200.0 2:1:1.0:650.0", "Changed in the file: purchase order CG0002", 1},
      {"kit_typed_over_fraction.script", "purchase:new", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity || ':' || dblAmount, ' ') FROM (SELECT * FROM "
       "PurchaseOrderDetail WHERE lngPurchaseOrderID = 23 ORDER BY lngRowID)",
       "1:1.0:200.0 2:1.0:650.0", "Saved to the file: purchase order CG0002", 1},
      {"kit_typed_over_negative_line.script", "sale:new", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity || ':' || dblAmount, ' ') || '|' || (SELECT "
       "GROUP_CONCAT(dblSOQuantity, ',') FROM (SELECT * FROM Item WHERE lngItemID IN (1, 2) ORDER BY lngItemID)) "
       "FROM (SELECT * FROM SaleOrderDetail WHERE lngSaleOrderID = 3 ORDER BY lngRowID)",
       "1:-5.0:-1500.0 2:-5.0:-4000.0|19.0,0.0", "Saved to the file: sale order XS0003", 1},
      // A combination without components leaves its line empty: the item typed there next is all it holds.
      {"combination_typed_over_sale.script", "sale:3", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') || '|' || (SELECT COUNT(*) FROM SaleOrderDetail "
       "WHERE lngItemID = 206) FROM SaleOrderDetail WHERE lngSaleOrderID = 3",
       "2:3.0|0", "Changed in the file: sale order XS0003", 1},
      {"combination_typed_new_purchase_line.script", "purchase:new", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') || '|' || (SELECT COUNT(*) FROM PurchaseOrderDetail "
       "WHERE lngItemID = 206) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 23",
       "2:2.0|0", "Saved to the file: purchase order CG0002", 1},
      // The line menu acts on the line right-clicked, not on the line current before the click: its delete
      // (on the purchase window the stored line leaves the file at once, the bill not saved) and its paste.
      {"line_menu_other_line_delete_sale.script", "sale:3", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') FROM (SELECT * FROM SaleOrderDetail WHERE "
       "lngSaleOrderID = 3 ORDER BY lngRowID)",
       "2:2.0", "Changed in the file: sale order XS0101", 1},
      {"line_menu_other_line_delete_purchase.script", "purchase:24", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') FROM (SELECT * FROM PurchaseOrderDetail WHERE "
       "lngPurchaseOrderID = 24 ORDER BY lngRowID)",
       "3:2000.0", "Changed in the file: purchase order CG0102", 1},
      {"line_menu_other_line_paste.script", "sale:3", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') FROM (SELECT * FROM SaleOrderDetail WHERE "
       "lngSaleOrderID = 3 ORDER BY lngRowID)",
       "203:59.74 101:190.0 101:190.0", "Changed in the file: sale order XS0003", 1},
      // A click the operator may not make (a local amount without the price right) leaves the line the
      // input stands on current: Tab goes on along it, and the host's delete takes it.
      {"refused_click_keeps_current_line.script", "purchase:24", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity, ' ') FROM (SELECT * FROM PurchaseOrderDetail WHERE "
       "lngPurchaseOrderID = 24 ORDER BY lngRowID)",
       "2:3.0", "您确实要删除该条采购订单的分录吗？", 1},
  };
  for (const MendedFault& c : cases) RunMended(c);
}

// What a bill takes is asked one way on every path: each fault a clerk met, kept as the script that
// showed it, on a fresh company made ready as the script's header says (rights or stored state), with
// what the database then holds and how often the demo said a text.
TEST_F(ScriptFileTest, ABillTakesOnlyWhatItsStateAndTheRightsAllowOnEveryPath) {
  const MendedFault cases[] = {
      // After Cancel the approved bill keeps its locks: the void box stays disabled; its close marks are saved.
      {"approved_bill_after_cancel.script", "sale:1", "",
       "SELECT bytStatus || '|' || blnIsVoid || '|' || (SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID "
       "= 1 AND blnIsClose = 1) FROM SaleOrder WHERE lngSaleOrderID = 1",
       "2|0|2", "作废单据", 0},
      // A printed bill without the right to change printed bills takes no contract lines.
      {"contract_on_printed_bill.script", "sale:1", "",
       "SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1", "2", "host dialog ContractChoice", 0},
      // Without the edit right another operator's sale order is not submitted.
      {"approval_without_edit_right.script", "sale:2", "",
       "SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = 2", "0", "审批中", 0},
      // Another maker's to-print mark is saved alone by the next bill.
      {"other_makers_print_mark.script", "sale:2", "", "SELECT blnIsPrint FROM SaleOrder WHERE lngSaleOrderID = 2",
       "0", "本单据不是您制作的", 0},
      // A maker without the edit right does not void; his to-print mark is saved alone.
      {"void_without_edit_right.script", "purchase:1", "",
       "SELECT blnIsVoid || '|' || blnIsPrint FROM PurchaseOrder WHERE lngPurchaseOrderID = 1", "0|1", "作废单据", 0},
      // The close box keeps the value clicked over an open input, in an open period and in a closed one.
      {"close_box_over_open_input.script", "purchase:1", "",
       "SELECT GROUP_CONCAT(blnIsClose, ',') FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 1", "1,1",
       "修改单据", 0},
      {"close_box_in_closed_period.script", "purchase:22", "",
       "SELECT GROUP_CONCAT(lngRowID || ':' || blnIsClose, ',') FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 22",
       "1:1,2:1", "修改单据", 0},
      // A sale order, and its line, that a live purchase order buys for are not deleted; the refusal
      // names the purchase order.
      {"sale_order_bought_for.script", "sale:2", "",
       "SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 2", "1", "已被采购订单CG0001选用，不能删除！", 2},
      // A sale line another purchase order took for good is not offered by the source-order column.
      {"taken_sale_line_not_offered.script", "purchase:new", "",
       "SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngOrderDetailID = 1", "1", "Saved to the file", 0},
  };
  for (const MendedFault& c : cases) RunMended(c);
}

// A line agreed before the bill's date is refused by the save, as the import refuses a record that gives it.
TEST_F(ScriptFileTest, ALineAgreedBeforeTheBillsDateIsRefusedAtTheSave) {
  RunMended({"agreed_date_before_bill_date.script", "sale:new", "", "SELECT COUNT(*) FROM SaleOrder", "2",
             "    第1行的交货日期不能小于制单日期!\n    -> answered 1 OK", 1});
}

// A bill in other money takes the figures it is priced from in its own money: each fault kept as the
// script that showed it, after the scripts that made the bills it is priced from.
TEST_F(ScriptFileTest, ABillInOtherMoneyIsPricedInItsOwnMoney) {
  const MendedFault cases[] = {
      // The latest dollar sale, local money in the item's record, prices the next dollar sale at its rate.
      {"last_sale_price_in_dollars.script", "sale:new", "",
       "SELECT GROUP_CONCAT(lngSaleOrderID || ':' || dblPriceTax, ' ') FROM SaleOrderDetail WHERE lngSaleOrderID > 2",
       "3:125.5556 4:125.5556", "最低不含税销售价", 0},
      // The same on the purchase window, whose default price is the latest purchase price.
      {"last_purchase_price_in_dollars.script", "purchase:new", "",
       "SELECT GROUP_CONCAT(lngPurchaseOrderID || ':' || dblPrice || ':' || dblPriceTax, ' ') FROM PurchaseOrderDetail "
       "WHERE lngPurchaseOrderID > 22",
       "23:100.0:113.0 24:100.0:113.0", "1 line, amount 339.00", 1},
      // Without the right to change purchase prices the item's own purchase price, at the bill's rate.
      {"purchase_price_without_price_right.script", "purchase:new", "",
       "SELECT dblPriceTax || ':' || dblAmount FROM PurchaseOrderDetail WHERE lngPurchaseOrderID > 22",
       "102.0139:1950.0", "1 line, amount 306.04", 1},
  };
  for (const MendedFault& c : cases) RunMended(c);
}

// A new bill starts empty however it is reached: after the host's delete of a purchase order shown with
// its supplier's input open, the new bill takes nothing of the deleted one and closes without a question.
TEST_F(ScriptFileTest, TheNewBillShownAfterADeleteStartsEmpty) {
  RunMended({"new_bill_after_delete.script", "purchase:1", "",
             "SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID = 1", "0", "的内容已经被修改", 0});
}

// The proposal takes what is typed into it as the bill window would: each fault kept as the script that
// showed it, with the order it then writes.
TEST_F(ScriptFileTest, TheProposalTakesWhatIsTypedIntoItAsTheWindowWould) {
  const MendedFault cases[] = {
      // The position typed is chosen on leaving its input, an unknown one refused; the order carries it.
      {"proposal_position_typed.script", "purchase:new", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || lngPositionID) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID > 22",
       "203:4", "选择的货位不存在!", 1},
      // A price over the window's bound and a quantity that is no number are refused at the cell.
      {"proposal_figures_bounded.script", "purchase:new", "",
       "SELECT GROUP_CONCAT(lngItemID || ':' || dblQuantity || ':' || dblAmount) FROM PurchaseOrderDetail WHERE "
       "lngPurchaseOrderID > 22",
       "101:100.0:120.0", "（不能超过千亿）", 1},
  };
  for (const MendedFault& c : cases) RunMended(c);
}

// The host's print waits for the refused supplier; the memo typed next is saved before the print, which
// lands in the folder the demo runs in, as the command's does, and is said.
TEST_F(ScriptFileTest, AHostCommandWaitsForWhatIsTypedAndItsPrintIsSaidWhereItWent) {
  const DemoRun run = RunFile("host_command_after_refusal.script", "purchase:1");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_EQ(Text("SELECT lngCustomerID || '|' || strNote || '|' || blnIsPrinted FROM PurchaseOrder WHERE "
                 "lngPurchaseOrderID = 1"),
            "4|为销售订单XS0001备货（加急）|1");
  const fs::path pdf = folder / "demo-output" / "print" / "PurchaseOrder-1.pdf";
  EXPECT_TRUE(ReadText(pdf).starts_with("%PDF")) << Said(run);
  EXPECT_EQ(Times(run.out, "line 12: Printed " + pdf.string() + "\n"), 1u) << Said(run);
}

TEST_F(ScriptFileTest, ALockedSupplierAndCurrencyAreRefusedOnEveryWayOutAndNeverChange) {
  const DemoRun run = RunFile("locked_partner_on_leaving.script", "purchase:1");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_EQ(Times(run.out, "此单据已被其他单据选择，不能修改单位！"), 3u) << "once for each way out: Tab, Enter, a click\n" << Said(run);
  EXPECT_EQ(Times(run.out, "此单据已被其他单据选择，不能修改币种！"), 1u) << Said(run);
  EXPECT_FALSE(Has(run.out, "是否新增")) << "the supplier typed is checked before it is looked up\n" << Said(run);
  EXPECT_FALSE(Has(run.out, "是否需要保存")) << "nothing changed, nothing to ask on closing\n" << Said(run);
  EXPECT_EQ(Text("SELECT lngCustomerID || '/' || lngCurrencyID FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), "4/1");
}

TEST_F(ScriptFileTest, AMemoTypedAndLeftOpenIsAskedAboutWhenTheHostClosesTheWindowAndSaved) {
  const DemoRun run = RunFile("typed_value_on_close.script", "purchase:1");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "号采购订单的内容已经被修改，是否需要保存？\n    -> answered 6 Yes")) << Said(run);
  EXPECT_EQ(Text("SELECT strNote FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), "为销售订单XS0001备货（待确认）");
}

TEST_F(ScriptFileTest, TheBomNumberTypedAfterItsKindGoesIntoItsOwnColumn) {
  const DemoRun run = RunFile("bom_number_typed.script", "sale:new");
  EXPECT_EQ(run.status, 0) << Said(run);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 3) << Said(run);
  EXPECT_EQ(Text("SELECT lngItemID || '|' || LngBomID || '|' || StrBomType || '|' || "
                 "TRIM(IFNULL(strCustomerPurchaseOrderNum, '')) || '|' || dblQuantity FROM SaleOrderDetail "
                 "WHERE lngSaleOrderID = (SELECT MAX(lngSaleOrderID) FROM SaleOrder)"),
            "105|101|制造BOM||1.0");
}

TEST_F(ScriptFileTest, AKeyboardWalkSaysEachRefusalOncePassesClosedColumnsAndCtrlEnterOnlySaves) {
  const DemoRun run = RunFile("keyboard_walks.script", "sale:new");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_EQ(Times(run.out, "不是有效的数值"), 1u) << Said(run);
  EXPECT_EQ(Times(run.out, "扣率必须大于等于0.01！"), 1u) << Said(run);
  EXPECT_EQ(Times(run.out, "host dialog ContractChoice"), 1u) << "Ctrl+Enter did not press the focused button\n" << Said(run);
  EXPECT_TRUE(Has(run.out, "The window was closed by the script.")) << Said(run);
  EXPECT_EQ(Text("SELECT lngItemID || '|' || dblQuantity || '|' || dblDiscountRate FROM SaleOrderDetail "
                 "WHERE lngSaleOrderID = (SELECT MAX(lngSaleOrderID) FROM SaleOrder)"),
            "101|4.0|90.0");
}

TEST_F(ScriptFileTest, EnterThroughAStoredSaleOrderPassesTheBomColumnsOfALineWithoutBom) {
  // An order of the operator's own, stored through the host's import: 文件柜 has no BOM.
  const std::string records = Write("records.txt", save_test::SaleLine(1, 2, 1, 5, 904, "XS0401").text() + "\n");
  const DemoRun run = RunFile("stored_order_enter.script", "sale:3", {"--receipts", records});
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "bill 1: saved")) << Said(run);
}

}  // namespace
}  // namespace script_test
