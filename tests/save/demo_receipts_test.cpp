// The demo host's --receipts: a file of receipt records turned into stored bills through the library's
// interface, one line of output per bill, and an exit status that says whether every bill was saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/db.h"
#include "save/fixture.h"
#include "script/fixture.h"

namespace save_test {
namespace {

using script_test::DemoRun;
using script_test::Said;

class DemoReceiptsTest : public script_test::ScriptTest {
 protected:
  // Runs the demo on the records, with the further arguments given.
  DemoRun RunReceipts(const std::string& records, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{database, "--receipts", Write("receipts.txt", records)};
    args.insert(args.end(), more.begin(), more.end());
    return RunDemo(args);
  }
};

TEST_F(DemoReceiptsTest, EachBillIsSavedOrSaysWhyAndTheExitStatusTellsWhetherAllWere) {
  const std::string records = SaleLine(1, 2, 1, 2, 904, "XS0301").text() + "\n" +
                              SaleLine(2, 1, 1, 12, 339, "XS0301").text() + "\n\n" +
                              PurchaseLine(1, 2, 1, 5, 700, "CG0301").text() + "\n\n" +
                              SaleLine(0, 2, 1, 1, 904, "XS0302").text() + "\n";
  const DemoRun run = RunReceipts(records);
  const std::string out = run.out + run.err;
  EXPECT_NE(out.find("Created the database"), std::string::npos) << Said(run);
  EXPECT_NE(out.find("bill 1: saved\n"), std::string::npos) << Said(run);
  EXPECT_NE(out.find("bill 2: saved\n"), std::string::npos) << Said(run);
  EXPECT_NE(out.find("bill 3: not saved: 单据数据不完整，没有保存：记录字段29（行号）“0”不是1到9999之间的行号\n"),
            std::string::npos)
      << Said(run);
  EXPECT_EQ(run.status, 1);

  auto company = db::Connection::Open(database);
  EXPECT_EQ(company->Scalar("SELECT COUNT(*) FROM SaleOrderDetail d JOIN SaleOrder h ON h.lngSaleOrderID = "
                            "d.lngSaleOrderID WHERE h.lngReceiptNo = 301 AND h.strReceiptNo = 'XS'")
                .toLong(),
            2);
  EXPECT_EQ(company->Scalar("SELECT COUNT(*) FROM PurchaseOrder WHERE lngReceiptNo = 301").toLong(), 1);
  company.reset();

  // Only good bills: status 0.
  const DemoRun again = RunReceipts(SaleLine(1, 2, 1, 1, 904, "XS0303").text() + "\n");
  EXPECT_EQ(again.status, 0) << Said(again);
  EXPECT_NE((again.out + again.err).find("bill 1: saved\n"), std::string::npos) << Said(again);
}

TEST_F(DemoReceiptsTest, ARefusedRecordSpoilsItsBillInEitherOrderAndABillThatIsNoTextLetsTheImportGoOn) {
  Receipt badDate = SaleLine(2, 2, 1, 1, 904, "XS0311");
  badDate.set(8, "2026-02-30");
  Receipt badUnit = SaleLine(1, 2, 1, 1, 904, "XS0312");
  badUnit.set(33, "77");
  // Bytes that are no UTF-8 in the note of the second record of bill 3.
  const std::string notText = SaleLine(2, 2, 1, 1, 904, "XS0313").set(27, "\xC3\x28").text();
  const std::string records = badDate.text() + "\n" + SaleLine(1, 2, 1, 1, 904, "XS0311").text() + "\n\n" +
                              badUnit.text() + "\n" + SaleLine(2, 2, 1, 1, 904, "XS0312").text() + "\n\n" +
                              SaleLine(1, 2, 1, 1, 904, "XS0313").text() + "\n" + notText + "\n\n" +
                              SaleLine(1, 2, 1, 1, 904, "XS0314").text() + "\n";
  const DemoRun run = RunReceipts(records);
  const std::string out = run.out + run.err;
  EXPECT_NE(out.find("bill 1: not saved: 单据数据不完整，没有保存：第2行的记录字段8（制单日期）“2026-02-30”不是有效的日期\n"),
            std::string::npos)
      << Said(run);
  EXPECT_NE(out.find("bill 2: not saved: 单据数据不完整，没有保存：第1行的记录字段33（计量单位）“77”不存在\n"),
            std::string::npos)
      << Said(run);
  EXPECT_NE(out.find("bill 3: not saved: record 2 of the bill is not valid UTF-8 (malformed UTF-8 at byte "),
            std::string::npos)
      << Said(run);
  EXPECT_NE(out.find("bill 4: saved\n"), std::string::npos) << Said(run);
  EXPECT_EQ(run.status, 1);
  auto company = db::Connection::Open(database);
  EXPECT_EQ(company->Scalar("SELECT COUNT(*) FROM SaleOrder WHERE lngReceiptNo BETWEEN 311 AND 313").toLong(), 0)
      << "no part of a refused bill is stored";
  EXPECT_EQ(company->Scalar("SELECT COUNT(*) FROM SaleOrderDetail d JOIN SaleOrder h ON h.lngSaleOrderID = "
                            "d.lngSaleOrderID WHERE h.lngReceiptNo = 314")
                .toLong(),
            1)
      << "the bill after the dropped one holds its own line only";
}

// A bill is stored at the rate the window holds for its currency: one in local money at the dollar's rate
// is refused, naming the record and the rate, and the bills before and after it save, each line's local
// money its amount at the bill's rate (divided by a rate quoted inversely).
TEST_F(DemoReceiptsTest, ABillInLocalMoneyAtAnotherRateIsRefusedAndTheBillsAroundItSaveAtTheirRates) {
  const std::string records = PurchaseLine(1, 2, 1, 5, 700, "CG0311").set(14, "2").set(13, "7.15").text() + "\n\n" +
                              PurchaseLine(1, 2, 1, 5, 700, "CG0312").set(13, "7.15").text() + "\n\n" +
                              PurchaseLine(1, 2, 1, 5, 700, "CG0313").set(13, "1.0").text() + "\n\n" +
                              SaleLine(1, 2, 1, 2, 904, "XS0315").set(14, "3").set(13, "20.5").text() + "\n";
  const DemoRun run = RunReceipts(records);
  const std::string out = run.out + run.err;
  EXPECT_NE(out.find("bill 1: saved\n"), std::string::npos) << Said(run);
  EXPECT_NE(out.find("bill 2: not saved: 单据数据不完整，没有保存：第1行的记录字段13（汇率）“7.15”与字段14（币种）“RMB "
                     "人民币”不符（本位币的汇率应为1）\n"),
            std::string::npos)
      << Said(run);
  EXPECT_NE(out.find("bill 3: saved\n"), std::string::npos) << Said(run);
  EXPECT_NE(out.find("bill 4: saved\n"), std::string::npos) << Said(run);
  EXPECT_EQ(run.status, 1);

  auto company = db::Connection::Open(database);
  const auto stored = [&](const char* kind, int number) {
    const std::string k = kind;
    return company
        ->Scalar("SELECT h.lngCurrencyID || '@' || h.dblRate || ': ' || d.dblCurrAmount || '/' || d.dblAmount || ', ' || "
                 "d.dblCurrTaxAmount || '/' || d.dblTaxAmount FROM " + k + " h JOIN " + k + "Detail d ON d.lng" + k +
                     "ID = h.lng" + k + "ID WHERE h.lngReceiptNo = ?1",
                 {number})
        .toText();
  };
  EXPECT_EQ(stored("PurchaseOrder", 311), "2@7.15: 3500.0/25025.0, 455.0/3253.25");
  EXPECT_EQ(company->Scalar("SELECT COUNT(*) FROM PurchaseOrder WHERE lngReceiptNo = 312").toLong(), 0)
      << "nothing of the refused bill is stored";
  EXPECT_EQ(stored("PurchaseOrder", 313), "1@1.0: 3500.0/3500.0, 455.0/455.0");
  EXPECT_EQ(stored("SaleOrder", 315), "3@20.5: 1600.0/78.05, 208.0/10.15");
}

TEST_F(DemoReceiptsTest, WithABillToShowTheRecordsAreSavedFirstAndTheBillMadeOfThemIsShown) {
  const DemoRun run = RunReceipts(SaleLine(1, 2, 1, 2, 904, "XS0304").text() + "\n", {"--show", "sale:3"});
  EXPECT_EQ(run.status, 0) << Said(run);
  // Both lines go to standard output, so their order there is the order they were printed in.
  const std::string& out = run.out;
  const auto saved = out.find("bill 1: saved\n");
  const auto shown = out.find("Showing sale:3 in the window");
  ASSERT_NE(saved, std::string::npos) << Said(run);
  ASSERT_NE(shown, std::string::npos) << Said(run);
  EXPECT_LT(saved, shown) << Said(run);
  EXPECT_NE(out.find("XS0304", shown), std::string::npos) << "the shown bill is the one just saved\n" << Said(run);
}

}  // namespace
}  // namespace save_test
