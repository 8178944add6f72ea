// The demo host as a person new to it runs it: the plain run, the list of stored bills, the shipped
// sample receipts, a bill that is not there, commands whose result must reach the company file, and
// several demos making one new company file at once. Each runs the demo as a program of its own.
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "script/fixture.h"

namespace demo_test {
namespace {

using script_test::DemoRun;
using script_test::Has;
using script_test::ReadText;
using script_test::Said;
namespace fs = std::filesystem;

const fs::path kSample = fs::path(BRENNICK_TEST_DATA).parent_path().parent_path() / "app" / "sample_receipts.txt";

// The line of the text that holds `part`; empty when none does.
std::string LineWith(const std::string& text, const std::string& part) {
  const auto at = text.find(part);
  if (at == std::string::npos) return {};
  const auto start = text.rfind('\n', at), end = text.find('\n', at);
  const auto from = start == std::string::npos ? 0 : start + 1;
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

bool IsPng(const fs::path& file) { return ReadText(file).starts_with("\x89PNG\r\n\x1A\n"); }

class DemoTest : public script_test::ScriptTest {};

TEST_F(DemoTest, ThePlainRunShowsAStoredBillAndANewOneDrawsThemAndSaysWhatToTryNext) {
  // Run in a folder of its own with no database named: everything it writes lands there.
  const DemoRun run = RunDemo({}, folder);
  ASSERT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(run.err.empty()) << Said(run);
  EXPECT_TRUE(fs::exists(folder / "brennick-demo.db"));
  for (const char* picture : {"sale-1.png", "sale-new.png"})
    EXPECT_TRUE(IsPng(folder / "demo-output" / "pictures" / picture)) << picture << "\n" << Said(run);

  const std::string listed = LineWith(run.out, "XS0001");
  for (const char* part : {"sale", " 1 ", "2026-03-10", "北京远航科技有限公司", "已审批", " 2 ", "12,656.00"})
    EXPECT_TRUE(Has(listed, part)) << part << "\n" << Said(run);
  EXPECT_TRUE(Has(run.out, "Showed the stored sale order XS0001 (ID 1): 已审批")) << Said(run);
  EXPECT_TRUE(Has(run.out, "Showed a new sale order: the window holds the number XS0003")) << Said(run);
  EXPECT_TRUE(Has(run.out, "The host logged in as 管理员 (operator 1) of organization 1 on 2026-03-20 and handed the "
                           "library its services\n"))
      << Said(run);
  EXPECT_TRUE(Has(run.out, "The pictures are in " + (folder / "demo-output" / "pictures").string())) << Said(run);
  for (const char* next : {"demo.sh --list", "demo.sh --show sale:1\n", "--receipts ", "sample_receipts.txt"})
    EXPECT_TRUE(Has(run.out, next)) << next << "\n" << Said(run);
  EXPECT_FALSE(Has(run.out, "没有保存")) << Said(run);
  EXPECT_TRUE(run.out.ends_with("every option\n")) << "it ends on what to try next\n" << Said(run);
  database = (folder / "brennick-demo.db").string();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 2) << "looking saves nothing";

  // What it says to try next runs as printed, each command in a folder of its own on the new company
  // the plain run made; only the sample receipts end in a failure, one bill refused on purpose.
  const std::string demoScript = "demo.sh";
  std::vector<std::pair<std::string, Started>> tries;
  std::istringstream lines(run.out.substr(run.out.find("To try next")));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  bash ")) continue;
    std::istringstream words(line.substr(line.find(demoScript) + demoScript.size()));
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    const fs::path where = folder / ("try" + std::to_string(tries.size()));
    fs::create_directories(where);
    fs::copy_file(database, where / "brennick-demo.db");
    tries.emplace_back(line, StartDemo(args, std::to_string(tries.size()), where));
  }
  EXPECT_EQ(tries.size(), 10u) << Said(run);
  for (const auto& [command, started] : tries) {
    const DemoRun tried = Finish(started);
    EXPECT_EQ(tried.status, Has(command, "--receipts ") ? 1 : 0) << command << "\n" << Said(tried);
    EXPECT_TRUE(tried.err.empty()) << command << "\n" << Said(tried);
  }
}

TEST_F(DemoTest, ANewBillShownWithItsPicturesLeavesNoNumberBooked) {
  // The typing picture leaves a department typed in its input; the demo saves nothing.
  const DemoRun run = RunDemo({database, "--show", "sale:new", "--pictures", (folder / "pictures").string()});
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "sale-new-typing.png")) << Said(run);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE bytState = 1"), 0) << Said(run);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 2) << Said(run);
}

TEST_F(DemoTest, TheSampleReceiptsSaveTheGoodBillsAndNameTheRefusedOne) {
  const DemoRun run = RunDemo({database, "--receipts", kSample.string(), "--list"});
  EXPECT_EQ(run.status, 1) << "one bill is refused on purpose\n" << Said(run);
  for (const char* saved : {"bill 1: saved\n", "bill 2: saved\n", "bill 4: saved\n", "bill 5: saved\n"})
    EXPECT_TRUE(Has(run.out, saved)) << saved << Said(run);
  EXPECT_TRUE(Has(LineWith(run.out, "bill 3: "), "bill 3: not saved: ")) << Said(run);
  EXPECT_TRUE(Has(LineWith(run.out, "bill 3: "), "第1行的记录字段30（物资）“999”不存在")) << "the reason names the line, the field and the unknown item\n" << Said(run);

  // What was saved, as the list after the import tells it and as the company file holds it.
  struct Listed {
    const char* number;
    const char* kind;
    const char* partner;
    const char* lines;
  };
  for (const Listed& l : {Listed{"XS0101", "sale", "北京远航科技有限公司", " 2 "},
                          Listed{"XS0103", "sale", "上海明达商贸有限公司", " 1 "},
                          Listed{"CG0101", "purchase", "广州家具制造厂", " 1 "},
                          Listed{"CG0102", "purchase", "广州家具制造厂", " 2 "}}) {
    const std::string line = LineWith(run.out, l.number);
    for (const char* part : {l.kind, l.partner, l.lines, "未审批"})
      EXPECT_TRUE(Has(line, part)) << l.number << ": " << part << "\n" << Said(run);
  }
  EXPECT_FALSE(Has(run.out, "XS0102")) << Said(run);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngReceiptNo = 102"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail d JOIN SaleOrder h ON h.lngSaleOrderID = d.lngSaleOrderID "
                  "WHERE h.lngReceiptNo IN (101, 103)"),
            3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrderDetail d JOIN PurchaseOrder h ON h.lngPurchaseOrderID = "
                  "d.lngPurchaseOrderID WHERE h.lngReceiptNo IN (101, 102)"),
            3);
}

// A bill of a kind that is neither window's is refused in the words the library refuses a record in,
// naming the record and field 1; the bill after it saves.
TEST_F(DemoTest, ABillOfNoKnownKindIsRefusedNamingItsRecordAndField) {
  std::string good;
  {
    std::istringstream sample(ReadText(kSample));
    std::getline(sample, good);
  }
  const fs::path file = folder / "kinds.txt";
  std::FILE* out = std::fopen(file.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fprintf(out, "99%s\n\n%s\n", good.substr(good.find('\t')).c_str(), good.c_str());
  std::fclose(out);
  const DemoRun run = RunDemo({database, "--receipts", file.string()});
  EXPECT_EQ(run.status, 1) << Said(run);
  EXPECT_TRUE(Has(run.out, "bill 1: not saved: 第1行的记录字段1（单据类型）“99”既不是12（销售订单）也不是1（采购订单）"))
      << Said(run);
  EXPECT_TRUE(Has(run.out, "bill 2: saved")) << Said(run);
}

TEST_F(DemoTest, ABillThatWasNeverStoredIsToldAsSuchAndNothingIsShown) {
  const char* const cases[] = {"sale:99", "purchase:2", "purchase:2147483647"};
  for (const char* show : cases) {
    SCOPED_TRACE(show);
    const std::string kind = std::string(show).starts_with("sale") ? "sale order" : "purchase order";
    const std::string id = std::string(show).substr(std::string(show).find(':') + 1);
    for (const std::vector<std::string>& more : {std::vector<std::string>{}, {"--command", "print"}}) {
      std::vector<std::string> args{database, "--show", show};
      args.insert(args.end(), more.begin(), more.end());
      const DemoRun run = RunDemo(args);
      EXPECT_EQ(run.status, 1) << Said(run);
      EXPECT_TRUE(Has(run.out, "There is no " + kind + " with ID " + id + " in " + database +
                                   ": --list shows the stored bills and their IDs\n"))
          << Said(run);
      EXPECT_FALSE(Has(run.out, "此单据已被删除")) << Said(run);
      EXPECT_FALSE(Has(run.out, "Command print")) << Said(run);
    }
  }
}

// The void mark reaches the company file only when the bill is saved; the command saves it, and the
// stored bills are listed with their status in words.
TEST_F(DemoTest, TheVoidCommandSavesTheBillVoidAndTheListSaysSoInWords) {
  const DemoRun run = RunDemo({database, "--show", "purchase:1", "--command", "void"});
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "Message box \"作废单据\": 本张采购订单已经执行，您确实要作废吗？")) << Said(run);
  EXPECT_EQ(Count("SELECT blnIsVoid FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 1) << Said(run);
  const auto listed = run.out.find("Stored purchase orders:");
  ASSERT_NE(listed, std::string::npos) << Said(run);
  const std::string after = run.out.substr(listed);
  EXPECT_TRUE(Has(LineWith(after, "CG0001"), "未审批 作废")) << Said(run);
  EXPECT_FALSE(std::regex_search(after, std::regex(" [0-3] [0-1] [0-1]\n"))) << "no status numbers\n" << Said(run);

  // Stored void, it loads void and read-only: the box can no longer be cleared.
  const DemoRun again = RunDemo({database, "--show", "purchase:1"});
  EXPECT_TRUE(Has(again.out, "CheckBox chkPrint(1) ")) << Said(again);
  EXPECT_TRUE(Has(LineWith(again.out, "CheckBox chkPrint(1) "), "value=1 disabled")) << Said(again);
}

struct Word {
  double xMin = 0, xMax = 0;
};

// The words of a PDF with their boxes, as poppler reads them (clipped glyphs included); nothing when
// the tool is missing.
std::optional<std::vector<std::pair<std::string, Word>>> PdfWords(const fs::path& file) {
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) return std::nullopt;
  const std::string command = "pdftotext -bbox '" + file.string() + "' - 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string html;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) html.append(buffer, n);
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  std::vector<std::pair<std::string, Word>> words;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back({(*it)[3].str(), {std::stod((*it)[1].str()), std::stod((*it)[2].str())}});
  return words;
}

// A figure of a line stands right-aligned three points inside its cell, whose caption is centred over
// it: the cell runs from the caption's centre mirrored about the figure's right end. Every digit of the
// figure must lie inside the cell.
TEST_F(DemoTest, APrintedBillShowsEveryFigureWholeInTheCallersFolder) {
  ASSERT_EQ(RunDemo({database, "--receipts", kSample.string()}).status, 1);
  const long long id = Count("SELECT lngPurchaseOrderID FROM PurchaseOrder WHERE lngReceiptNo = 102");
  const DemoRun run = RunDemo({database, "--show", "purchase:" + std::to_string(id), "--command", "print"}, folder);
  ASSERT_EQ(run.status, 0) << Said(run);
  const fs::path pdf = folder / "demo-output" / "print" / ("PurchaseOrder-" + std::to_string(id) + ".pdf");
  ASSERT_TRUE(fs::exists(pdf)) << Said(run);
  EXPECT_TRUE(Has(run.out, "Printed " + pdf.string())) << Said(run);
  const auto words = PdfWords(pdf);
  if (!words) GTEST_SKIP() << "pdftotext is missing: scripts/deps.sh installs it";
  auto find = [&](const std::string& text) -> std::optional<Word> {
    for (const auto& [t, w] : *words)
      if (t == text) return w;
    ADD_FAILURE() << "the PDF has no word " << text;
    return std::nullopt;
  };
  struct Figure {
    const char* caption;
    const char* text;
  };
  for (const Figure& f : {Figure{"数量", "2,000.000"}, Figure{"含税单价", "5.085"}, Figure{"金额", "9,000.00"},
                          Figure{"税额", "1,170.00"}, Figure{"价税合计", "10,170.00"}}) {
    SCOPED_TRACE(f.text);
    const auto caption = find(f.caption), figure = find(f.text);
    if (!caption || !figure) continue;
    const double centre = (caption->xMin + caption->xMax) / 2, right = figure->xMax + 3;
    const double left = 2 * centre - right;
    EXPECT_GE(figure->xMin, left + 3 - 0.5) << "the cell runs from " << left << " to " << right;
  }
}

// The receipt table of README.md, read as a person reads it: the sale column and the purchase column
// each make the first line of a bill ("a, b" and "a to b" name several fields, "empty" is an empty field);
// the sale order gets a second line of the plain items the README names. Both bills must save.
TEST_F(DemoTest, TheReadmesReceiptTableIsEnoughToWriteBillsThatSave) {
  const std::string readme = ReadText(fs::path(BRENNICK_TEST_DATA).parent_path().parent_path() / "README.md");
  std::vector<std::string> sale(90), purchase(90);
  std::istringstream lines(readme.substr(readme.find("| field | what it holds | sale order | purchase order |")));
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  auto split = [](const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(by, start)) != std::string::npos; start = at + by.size())
      parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
  };
  int rows = 0;
  while (std::getline(lines, line) && line.starts_with("| ")) {
    const std::vector<std::string> cells = split(line.substr(2, line.size() - 4), " | ");
    ASSERT_EQ(cells.size(), 4u) << line;
    std::vector<int> fields;
    if (const auto to = cells[0].find(" to "); to != std::string::npos)
      for (int f = std::stoi(cells[0]); f <= std::stoi(cells[0].substr(to + 4)); ++f) fields.push_back(f);
    else
      for (const std::string& f : split(cells[0], ", ")) fields.push_back(std::stoi(f));
    for (auto [column, record] : {std::pair{2, &sale}, std::pair{3, &purchase}}) {
      std::vector<std::string> values = split(cells[static_cast<std::size_t>(column)], ", ");
      for (std::string& v : values) v = v == "empty" ? "" : v.substr(1, v.size() - 2);  // `x`
      ASSERT_TRUE(values.size() == fields.size() || values.size() == 1) << line;
      for (std::size_t k = 0; k < fields.size(); ++k)
        (*record)[static_cast<std::size_t>(fields[k] - 1)] = values[values.size() == 1 ? 0 : k];
    }
    ++rows;
  }
  ASSERT_GT(rows, 30) << "the table was found";
  auto text = [](const std::vector<std::string>& record) {
    std::string out;
    for (std::size_t f = 0; f < record.size(); ++f) out += (f ? "\t" : "") + record[f];
    return out + "\n";
  };
  std::vector<std::string> second = sale;
  for (auto [field, value] : {std::pair{29, "2"}, {30, "101"}, {34, "10"}, {35, "2.5"}, {38, ""}, {39, ""},
                              {41, ""}, {42, ""}})
    second[static_cast<std::size_t>(field - 1)] = value;
  const DemoRun run = RunDemo({database, "--receipts", Write("readme.txt", text(sale) + text(second) + "\n" + text(purchase))});
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "Saved to the file: sale order XS0101 (ID 3): 2 lines, amount 1,833.00")) << Said(run);
  EXPECT_TRUE(Has(run.out, "Saved to the file: purchase order CG0101 (ID 23): 1 line, amount 3,955.00")) << Said(run);
}

// The memo of purchase order 1 is longer than a quarter of the page: it takes what it needs, and the
// maker after it starts where it ends.
TEST_F(DemoTest, APrintedMemoIsWholeBesideTheMaker) {
  const DemoRun run = RunDemo({database, "--show", "purchase:1", "--command", "print"});
  ASSERT_EQ(run.status, 0) << Said(run);
  const auto words = PdfWords(folder / "demo-output" / "print" / "PurchaseOrder-1.pdf");
  if (!words) GTEST_SKIP() << "pdftotext is missing: scripts/deps.sh installs it";
  std::optional<Word> memo, maker;
  for (const auto& [text, box] : *words) {
    if (text == "备注：为销售订单XS0001备货") memo = box;
    if (text == "制单：管理员") maker = box;
  }
  ASSERT_TRUE(memo && maker) << "the memo and the maker are words of their own";
  EXPECT_LT(memo->xMax, maker->xMin);
}

// Each command says what came of it: what the file gained, lost or changed, or why the window did
// nothing.
TEST_F(DemoTest, EveryCommandSaysWhatCameOfItAndWhyNot) {
  const struct {
    const char* show;
    const char* command;
    const char* said;
    const char* prepare = "";  // run on the company file made first
  } cases[] = {
      {"sale:1", "delete", "The pop-up menu offers \"删除单据(&D)\" disabled: nothing happened (the bill is 已审批)\n"},
      {"sale:2", "delete-line",
       "The pop-up menu offers \"删除分录(&D)\" disabled: nothing happened (the bill was made by 王会计, and the demo "
       "works as 管理员 (operator 1))\n"},
      {"sale:1", "void", "The void box 作废 is disabled: nothing happened (the bill is 已审批)\n"},
      // A closed period takes no void: the box is disabled, and the bill is shown as stored.
      {"purchase:21", "void",
       "The void box 作废 is disabled: nothing happened (its date 2026-02-26 lies in a closed period)\nNow shown: "
       "number CG0001, status 未审批, V001 天津钢铁供应公司, 2 lines\nNothing was saved to the file.\n"},
      {"sale:2", "flow-info", "The approval flow's button is disabled: nothing happened (the bill was made by 王会计"},
      {"sale:2", "approve", "not in approval: submit it first with --command approval\n"},
      {"purchase:1", "copy-paste",
       "Now shown: number CG0002, status 未审批, V002 广州家具制造厂, 2 lines\nNothing was saved to the file.\n"},
      {"purchase:1", "delete", "Deleted from the file: purchase order CG0001 (ID 1)\n"},
      {"purchase:1", "approval",
       "Changed in the file: purchase order CG0001 (ID 1): 2 lines, amount 25,357.20, 广州家具制造厂, 审批中\n"},
      // Its maker, no longer holding the right to enter purchase orders, moves none of its flow.
      {"purchase:1", "approval",
       "The approval button is disabled: nothing happened (管理员 (operator 1) may not enter bills of the type "
       "采购订单)\n",
       "DELETE FROM OperatorRight WHERE lngOperatorID = 1; INSERT INTO OperatorRight (lngOperatorID, lngRightID) "
       "VALUES (1, 5102), (1, 5104), (1, 1200)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.show) + " " + c.command);
    // A fresh company for each.
    database = (folder / (std::string(c.command) + (*c.prepare ? "-prepared" : "") + ".db")).string();
    if (!fs::exists(database)) NewCompany(database);
    if (*c.prepare) db::Connection::Open(database)->ExecuteScript(c.prepare);
    const DemoRun run = RunDemo({database, "--show", c.show, "--command", c.command});
    EXPECT_EQ(run.status, 0) << Said(run);
    EXPECT_TRUE(Has(run.out, c.said)) << Said(run);
  }
}

// The small options say what they did, and the registration leaves only its store behind; the
// pictures of the windows take in the three dialogs.
TEST_F(DemoTest, SmallOptionsSayWhatTheyDid) {
  const DemoRun pictures = RunDemo({"--pictures", (folder / "pictures").string()});
  EXPECT_EQ(pictures.status, 0) << Said(pictures);
  for (const char* name : {"execution-sale-1.png", "purchase-proposal.png", "alarm-conditions.png"})
    EXPECT_TRUE(IsPng(folder / "pictures" / name)) << name << "\n" << Said(pictures);

  const DemoRun drawn = RunDemo({"--selftest-picture", (folder / "self.png").string()});
  EXPECT_EQ(drawn.status, 0) << Said(drawn);
  EXPECT_TRUE(Has(drawn.out, "Drew a sample window into " + (folder / "self.png").string())) << Said(drawn);
  const DemoRun registered = RunDemo({"--register"});
  EXPECT_EQ(registered.status, 0) << Said(registered);
  EXPECT_TRUE(Has(registered.out, "Registered ")) << Said(registered);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder / "config" / "brennick")) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"registry.ini"});
}

// Several demos making one new company file at once: one makes it, the others wait and find it made,
// and every bill is saved.
TEST_F(DemoTest, DemosCreatingOneCompanyFileAtOnceAllImportTheirBills) {
  const std::string sample = ReadText(kSample);
  const std::string firstBill = sample.substr(0, sample.find("\n\n") + 1);
  constexpr int kDemos = 4;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string file = (folder / ("race" + std::to_string(round) + ".db")).string();
    std::vector<Started> started;
    for (int k = 0; k < kDemos; ++k) {
      std::string records = firstBill;
      const std::string number = "XS0" + std::to_string(301 + k);
      for (auto at = records.find("XS0101"); at != std::string::npos; at = records.find("XS0101", at))
        records.replace(at, 6, number);
      const std::string receipts = Write("race" + std::to_string(k) + ".txt", records);
      started.push_back(StartDemo({file, "--receipts", receipts}, std::to_string(k)));
    }
    int created = 0;
    for (const Started& s : started) {
      const DemoRun run = Finish(s);
      EXPECT_EQ(run.status, 0) << Said(run);
      EXPECT_TRUE(Has(run.out, "bill 1: saved\n")) << Said(run);
      created += Has(run.out, "Created the database") ? 1 : 0;
    }
    EXPECT_EQ(created, 1);
    auto company = db::Connection::Open(file);
    EXPECT_EQ(company->Scalar("SELECT COUNT(*) FROM SaleOrder WHERE lngReceiptNo BETWEEN 301 AND 304").toLong(), kDemos);
  }
}

// Looking at a company file writes nothing to it: the demo opens the file and lists its bills while
// another program holds the file's write lock, and showing a bill and closing its window unchanged
// leaves the file as it was for every other session on it.
TEST_F(DemoTest, ADemoThatOnlyLooksWritesNothingToTheCompanyFile) {
  ASSERT_EQ(RunDemo({database, "--list"}).status, 0);
  auto other = db::Connection::Open(database);
  {
    db::Transaction writing(*other);
    const DemoRun listed = RunDemo({database, "--list"});
    EXPECT_EQ(listed.status, 0) << Said(listed);
    EXPECT_TRUE(Has(LineWith(listed.out, "XS0001"), "已审批")) << Said(listed);
  }
  const auto version = [&] { return other->Scalar("PRAGMA data_version").toLong(); };
  const auto before = version();
  const DemoRun shown = Run("sale:2", "expect lblField(2) XS0002\n");
  EXPECT_EQ(shown.status, 0) << Said(shown);
  EXPECT_EQ(version(), before) << "the window closed unchanged wrote to the file";
}

// A company file made before the host kept its price history: a demo that only looks at it works while
// another program holds the file's write lock, leaving the file as it is; the next opening gives it the
// history, filled from its bills; from then on, looking at it writes nothing.
TEST_F(DemoTest, ACompanyFileMadeBeforeThePriceHistoryGetsItOnce) {
  ASSERT_EQ(RunDemo({database, "--list"}).status, 0);
  const std::string history = "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%LinePrice%'";
  const long long objects = Count(history);
  ASSERT_GT(objects, 0);
  {
    auto old = db::Connection::Open(database);
    std::vector<std::string> drops;
    auto rs = old->OpenResultset("SELECT 'DROP ' || type || ' ' || name FROM sqlite_master WHERE name LIKE "
                                 "'%LinePrice%' AND type <> 'index'");
    for (; !rs->IsEOF(); rs->MoveNext()) drops.push_back((*rs)[0].toText());
    rs->Close();
    for (const std::string& drop : drops) old->Execute(drop);
  }
  auto other = db::Connection::Open(database);
  const auto version = [&] { return other->Scalar("PRAGMA data_version").toLong(); };
  {
    db::Transaction writing(*other);
    const DemoRun listed = RunDemo({database, "--list"});
    EXPECT_EQ(listed.status, 0) << Said(listed);
    EXPECT_TRUE(Has(LineWith(listed.out, "XS0001"), "已审批")) << Said(listed);
    const DemoRun shown = Run("sale:1", "expect lblField(2) XS0001\n");
    EXPECT_EQ(shown.status, 0) << Said(shown);
  }
  EXPECT_EQ(Count(history), 0);
  EXPECT_EQ(RunDemo({database, "--list"}).status, 0);
  EXPECT_EQ(Count(history), objects);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderLinePrice"), Count("SELECT COUNT(*) FROM SaleOrderDetail"));
  const auto before = version();
  const DemoRun shown = Run("sale:2", "expect lblField(2) XS0002\n");
  EXPECT_EQ(shown.status, 0) << Said(shown);
  EXPECT_EQ(version(), before) << "the window closed unchanged wrote to the file";
}

// A new bill while another program holds the company file's write lock: no number can be reserved, and
// the clerk is told so in a box, in the words of a save in a busy file; the window shows nothing and says
// it unloaded itself. A stored bill still shows under the same lock, and the plain run shows its stored
// bill and says why the new one could not begin. Nothing is written to the file.
TEST_F(DemoTest, ANewBillInAFileAnotherProgramWritesSaysWhyAndLeavesNothingBehind) {
  ASSERT_EQ(RunDemo({database, "--list"}).status, 0);
  auto other = db::Connection::Open(database);
  const auto numbering = [&] { return other->Scalar("SELECT group_concat(lngSerial || strPrefix) FROM ReceiptNumber").toText(); };
  const std::string before = numbering();
  const std::string told = "数据库正被其他操作占用，不能新增单据，请稍后再试！";
  {
    db::Transaction writing(*other);
    const DemoRun fresh = RunDemo({database, "--show", "sale:new"});
    EXPECT_EQ(fresh.status, 1) << Said(fresh);
    EXPECT_TRUE(Has(fresh.out, "Message box \"新增单据\": " + told)) << Said(fresh);
    EXPECT_TRUE(Has(fresh.out, "The sale order window showed nothing and unloaded itself")) << Said(fresh);
    const DemoRun stored = Run("sale:1", "expect lblField(2) XS0001\n");
    EXPECT_EQ(stored.status, 0) << Said(stored);
    // The plain run shows the stored bill, then says the new one could not begin and why: no picture of
    // the stored bill under the new bill's name, and a status that is no success.
    const fs::path plainFolder = folder / "plain";
    fs::create_directories(plainFolder);
    const DemoRun plain = RunDemo({database}, plainFolder);
    EXPECT_EQ(plain.status, 1) << Said(plain);
    EXPECT_TRUE(Has(plain.out, "Showed the stored sale order XS0001 (ID 1)")) << Said(plain);
    EXPECT_FALSE(Has(plain.out, "Showed a new sale order")) << Said(plain);
    EXPECT_TRUE(Has(plain.out, "Could not show a new sale order: the sale order window showed nothing and unloaded "
                               "itself, after the box \"新增单据\": " + told))
        << Said(plain);
    EXPECT_TRUE(fs::exists(plainFolder / "demo-output" / "pictures" / "sale-1.png")) << Said(plain);
    EXPECT_FALSE(fs::exists(plainFolder / "demo-output" / "pictures" / "sale-new.png")) << Said(plain);
  }
  EXPECT_EQ(numbering(), before);
}

TEST_F(DemoTest, ListPrintsTheStoredBillsAndGoesOnlyWithReceipts) {
  const DemoRun run = RunDemo({database, "--list"});
  EXPECT_EQ(run.status, 0) << Said(run);
  const std::string header = LineWith(run.out, "kind");
  for (const char* column : {"kind", "ID", "number", "date", "partner", "status", "lines", "amount"})
    EXPECT_TRUE(Has(header, column)) << column << "\n" << Said(run);
  EXPECT_TRUE(Has(LineWith(run.out, "XS0002"), "未审批")) << Said(run);
  EXPECT_TRUE(Has(LineWith(run.out, "CG0002"), "purchase")) << Said(run);

  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--list", "--show", "sale:1"},
                                               {"--list", "--pictures", "x"}}) {
    std::vector<std::string> args{database};
    args.insert(args.end(), wrong.begin(), wrong.end());
    const DemoRun refused = RunDemo(args);
    EXPECT_EQ(refused.status, 2) << Said(refused);
    EXPECT_TRUE(Has(refused.err, "--list prints the stored bills and stops: give it alone or with --receipts"))
        << Said(refused);
  }
}

}  // namespace
}  // namespace demo_test
