// The reference host's dialogs over the documents orders come from and go to, on the demo data: the
// choice of sale-order lines for a purchase order, the contract choice, and opening a stock document.
#include <gtest/gtest.h>

#include <vector>

#include "host/business_rules.h"
#include "host/main_window.h"
#include "host/record_class.h"
#include "platform/ui/responder.h"
#include "refhost/fixture.h"

namespace execution_test {
namespace {

using host::Long;

class SourceChoices : public refhost_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    responder = &ui::TestResponder::install();
  }

  // The pick as the purchase window makes it, for bill billID holding the lines ids with marks.
  bool Pick(Long billID, std::vector<Long>& ids, std::vector<Long>& marks, bool closed = false) {
    return host->BusinessRules()->PickSaleOrderLines(1, billID, true, "广州家具制造厂", "2026-03-20", 1, "统计", ids,
                                                     marks, closed);
  }
  const std::string& LastDetail() const { return responder->dialogs().back().detail; }

  ui::TestResponder* responder = nullptr;
};

TEST_F(SourceChoices, TheLineDialogOffersOpenLinesAndGivesBackTheChoiceWithItsMarks) {
  // Sale line 1 is taken for good by purchase order 1: a new order is not offered it.
  std::vector<Long> ids, marks;
  responder->reply("SaleOrderLines", "2*, 3");
  ASSERT_TRUE(Pick(0, ids, marks));
  EXPECT_EQ(responder->dialogs().back().kind, "SaleOrderLines");
  EXPECT_EQ(LastDetail(),
            "billType=1 bill=0 supplier=广州家具制造厂 date=2026-03-20 currency=1 class=统计 closed=False chosen= "
            "offered=2,3");
  EXPECT_EQ(ids, (std::vector<Long>{2, 3}));
  EXPECT_EQ(marks, (std::vector<Long>{1, 0}));

  // Purchase order 1 holds line 1 itself; what the grid holds comes in with its marks (the line's ID
  // flags it), and an empty answer drops every line.
  ids = {1, 2};
  marks = {1, 0};
  responder->reply("SaleOrderLines", "");
  ASSERT_TRUE(Pick(1, ids, marks, true));
  EXPECT_EQ(LastDetail(),
            "billType=1 bill=1 supplier=广州家具制造厂 date=2026-03-20 currency=1 class=统计 closed=True chosen=1*,2 "
            "offered=1,2,3");
  EXPECT_TRUE(ids.empty());
  EXPECT_TRUE(marks.empty());

  // A cancel leaves the choice as it was.
  ids = {2};
  marks = {2};
  EXPECT_FALSE(Pick(0, ids, marks));
  EXPECT_EQ(ids, std::vector<Long>{2});
  EXPECT_EQ(marks, std::vector<Long>{2});
}

TEST_F(SourceChoices, LinesOfVoidOrdersClosedLinesAndTakenLinesAreNotOffered) {
  connection->Execute("UPDATE SaleOrder SET blnIsVoid = 1 WHERE lngSaleOrderID = 2");
  connection->Execute("UPDATE SaleOrderDetail SET blnIsClose = 1 WHERE lngSaleOrderDetailID = 2");
  std::vector<Long> ids, marks;
  responder->cancelNext("SaleOrderLines");
  EXPECT_FALSE(Pick(0, ids, marks));
  EXPECT_EQ(LastDetail().substr(LastDetail().rfind(' ') + 1), "offered=");
  // A line the grid holds stays choosable though another order has taken it since.
  ids = {1};
  marks = {0};
  responder->reply("SaleOrderLines", "1");
  ASSERT_TRUE(Pick(0, ids, marks));
  EXPECT_EQ(ids, std::vector<Long>{1});
  EXPECT_EQ(marks, std::vector<Long>{0});
}

TEST_F(SourceChoices, AnswersTheLineDialogCouldNotGiveAreScriptMistakes) {
  for (const char* bad : {"1", "2,2", "x", "2,", "99", "3**"}) {
    std::vector<Long> ids{2}, marks{0};
    responder->reply("SaleOrderLines", bad);
    EXPECT_THROW(Pick(0, ids, marks), host::Error) << bad;
    EXPECT_EQ(ids, std::vector<Long>{2}) << bad;
  }
}

TEST_F(SourceChoices, ContractsOfTheDemoCompanyAreChosenPerPartner) {
  com::ComPtr<host::RecordClass> record;
  host->MainWindow()->InitRecordClass(record);
  ASSERT_TRUE(record);
  Long lines = 0;
  std::vector<Long> ids;
  responder->reply("ContractChoice", "102:104,105");
  EXPECT_EQ(record->SelectContract(1, 4, " ", lines, ids), 102);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(ids, (std::vector<Long>{104, 105}));
  responder->reply("ContractChoice", "101:101,102,103");
  EXPECT_EQ(record->SelectContract(12, 1, " ", lines, ids), 101);
  EXPECT_EQ(lines, 3);
  for (const char* bad : {"103", "101:104", "102"}) {  // void; another contract's line; another partner's
    responder->reply("ContractChoice", bad);
    EXPECT_THROW(record->SelectContract(12, 1, " ", lines, ids), host::Error) << bad;
  }
}

TEST_F(SourceChoices, OpeningAStockDocumentShowsThatDocument) {
  auto main = host->MainWindow();
  main->ShowBill(13, 1, 7);
  main->ShowBill(2, 106, 6);
  main->ShowBill(11, 5, 7);  // a document type the reference host keeps no documents of
  std::vector<std::string> details;
  for (const auto& c : host->MainWindowObject().Calls()) details.push_back(c.detail);
  EXPECT_EQ(details, (std::vector<std::string>{"receiptType=13 activity=1 module=7 number=CK0001 date=2026-03-15",
                                               "receiptType=2 activity=106 module=6 number=RK0002 date=2026-03-23 "
                                               "void=True",
                                               "receiptType=11 activity=5 module=7"}));
  // A stock document that is not there, or not of that type, is refused and nothing is shown.
  EXPECT_THROW(main->ShowBill(13, 999, 7), host::Error);
  EXPECT_THROW(main->ShowBill(2, 1, 6), host::Error);
  EXPECT_EQ(host->MainWindowObject().Calls().size(), 3u);
  EXPECT_EQ(responder->dialogs().size(), 3u);
}

}  // namespace
}  // namespace execution_test
