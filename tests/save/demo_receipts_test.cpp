// The demo host's --receipts: a file of receipt records turned into stored bills through the library's
// interface, one line of output per bill, and an exit status that says whether every bill was saved.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>

#include "platform/db/db.h"
#include "save/fixture.h"

namespace save_test {
namespace {

namespace fs = std::filesystem;

class DemoReceiptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("brennick-receipts-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Runs the demo on the records; the output and the exit status.
  std::pair<std::string, int> Run(const std::string& records, const std::string& more = "") {
    const fs::path file = dir / "receipts.txt";
    std::ofstream(file) << records;
    const fs::path demo = fs::path(BRENNICK_LIBRARY).parent_path().parent_path() / "bin" / "brennick_demo";
    const std::string command = "XDG_CONFIG_HOME='" + dir.string() + "' '" + demo.string() + "' '" +
                                (dir / "company.db").string() + "' --receipts '" + file.string() + "' " + more +
                                " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"", -1};
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    const int status = pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  fs::path dir;
};

TEST_F(DemoReceiptsTest, EachBillIsSavedOrSaysWhyAndTheExitStatusTellsWhetherAllWere) {
  const std::string records = SaleLine(1, 2, 1, 2, 904, "XS0301").text() + "\n" +
                              SaleLine(2, 1, 1, 12, 339, "XS0301").text() + "\n\n" +
                              PurchaseLine(1, 2, 1, 5, 700, "CG0301").text() + "\n\n" +
                              SaleLine(0, 2, 1, 1, 904, "XS0302").text() + "\n";
  const auto [out, status] = Run(records);
  EXPECT_NE(out.find("Created the database"), std::string::npos) << out;
  EXPECT_NE(out.find("bill 1: saved\n"), std::string::npos) << out;
  EXPECT_NE(out.find("bill 2: saved\n"), std::string::npos) << out;
  EXPECT_NE(out.find("bill 3: not saved: line 1 could not be filled; 单据数据不完整，没有保存"), std::string::npos) << out;
  EXPECT_EQ(status, 1);

  auto company = db::Connection::Open((dir / "company.db").string());
  EXPECT_EQ(company->Scalar("SELECT COUNT(*) FROM SaleOrderDetail d JOIN SaleOrder h ON h.lngSaleOrderID = "
                            "d.lngSaleOrderID WHERE h.lngReceiptNo = 301 AND h.strReceiptNo = 'XS'")
                .toLong(),
            2);
  EXPECT_EQ(company->Scalar("SELECT COUNT(*) FROM PurchaseOrder WHERE lngReceiptNo = 301").toLong(), 1);
  company.reset();

  // Only good bills: status 0.
  const auto [again, ok] = Run(SaleLine(1, 2, 1, 1, 904, "XS0303").text() + "\n");
  EXPECT_EQ(ok, 0) << again;
  EXPECT_NE(again.find("bill 1: saved\n"), std::string::npos) << again;
}

TEST_F(DemoReceiptsTest, WithABillToShowTheRecordsAreSavedFirstAndTheBillMadeOfThemIsShown) {
  const auto [out, status] = Run(SaleLine(1, 2, 1, 2, 904, "XS0304").text() + "\n", "--show sale:3");
  EXPECT_EQ(status, 0) << out;
  const auto saved = out.find("bill 1: saved\n");
  const auto shown = out.find("Showing sale:3 in the window");
  ASSERT_NE(saved, std::string::npos) << out;
  ASSERT_NE(shown, std::string::npos) << out;
  EXPECT_LT(saved, shown) << out;
  EXPECT_NE(out.find("XS0304", shown), std::string::npos) << "the shown bill is the one just saved\n" << out;
}

}  // namespace
}  // namespace save_test
