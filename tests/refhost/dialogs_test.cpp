// The reference host's dialogs answer through the platform's responder, so tests script them.
#include "fixture.h"
#include "platform/ui/responder.h"

namespace {

using refhost_test::HostTest;

class Dialogs : public HostTest {
 protected:
  // Installs ui::TestResponder after the base setup, so every dialog the host opens is answered
  // from the script and recorded instead of shown.
  void SetUp() override {
    HostTest::SetUp();
    responder = &ui::TestResponder::install();
  }
  ui::TestResponder* responder = nullptr;
};

TEST_F(Dialogs, BillLocatorChoosesAStoredBillOfTheType) {
  auto forms = host->PublicForms();
  // Each case scripts one reply, or none for a cancel, and expects the ID of the bill chosen; a
  // reply that is no number, no stored bill or a bill of the wrong kind gives 0.
  struct Case {
    host::Long type;
    const char* reply;  // nullptr: cancelled
    host::Long chosen;
  } cases[] = {
      {12, "2", 2}, {1, "1", 1}, {112, "1", 1},  // a sale type other than the default finds sale orders
      {12, "99", 0},                             // not a stored bill
      {1, "2", 0},                               // a sale order is no purchase order
      {12, "abc", 0}, {12, nullptr, 0},
  };
  for (const auto& c : cases) {
    if (c.reply) responder->reply("BillLocator", c.reply);
    EXPECT_EQ(forms->ShowBillLocator(c.type, 1, 0, 0, 0, 0, 0, 0, 0), c.chosen) << c.type << "/"
                                                                                  << (c.reply ? c.reply : "-");
  }
  // Every call opened the dialog, cancelled ones too, so there is one record per case; its detail
  // names the bill type and the current bill ID passed in.
  ASSERT_EQ(responder->dialogs().size(), std::size(cases));
  EXPECT_EQ(responder->dialogs()[0].kind, "BillLocator");
  EXPECT_EQ(responder->dialogs()[0].detail, "billType=12 currentBillID=1");
}

TEST_F(Dialogs, ShownDialogsAreRecorded) {
  auto forms = host->PublicForms();
  forms->ShowReceiptNoQuery(12, 0);
  forms->ShowNotebook(3);
  host::Long code = 24, value = 0;
  bool flag = true;
  forms->ShowBatchPrint(code, value, flag, 0);
  ui::Form* window = nullptr;
  host::DiscountRows rows{2, 5};
  forms->ShowDiscountWorksheet(window, rows);
  host::Long id = 2, type = 12, v = 0;
  host->Flow()->ShowApprovalFlow(id, type, v);
  std::vector<std::string> seen;
  // Dialogs are recorded in the order they were opened, each as kind and detail, including the
  // approval flow opened through the Flow service.
  for (const auto& d : responder->dialogs()) seen.push_back(d.kind + " " + d.detail);
  EXPECT_EQ(seen, (std::vector<std::string>{"ReceiptNoQuery billType=12", "Notebook partner=3", "BatchPrint code=24 bills=2 XS0002",
                                            "DiscountWorksheet rows=2,5", "ApprovalFlow billType=12 billID=2"}));
}

TEST_F(Dialogs, ContractChoiceGivesTheContractAndTheLinesToLoad) {
  com::ComPtr<host::RecordClass> record;
  host->MainWindow()->InitRecordClass(record);
  ASSERT_TRUE(record);
  host::Long lines = -1;
  std::vector<host::Long> ids{7};

  // With no scripted reply, 0 comes back, the line count is reset from -1 to 0 and the ID list is
  // emptied.
  EXPECT_EQ(record->SelectContract(12, 1, "HT2026-001", lines, ids), 0);  // cancelled
  EXPECT_EQ(lines, 0);
  EXPECT_TRUE(ids.empty());

  responder->reply("ContractChoice", "1");
  EXPECT_EQ(record->SelectContract(12, 1, "HT2026-001", lines, ids), 1);
  EXPECT_EQ(lines, 0);

  responder->reply("ContractChoice", "1:1");
  EXPECT_EQ(record->SelectContract(12, 1, "", lines, ids), 1);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(ids, std::vector<host::Long>{1});

  // Answers the dialog could not give are script mistakes, named as such.
  for (const char* bad : {"2", "1:9", "x", "1:x"}) {
    responder->reply("ContractChoice", bad);
    EXPECT_THROW(record->SelectContract(12, 1, "", lines, ids), host::Error) << bad;
  }
  responder->reply("ContractChoice", "1");
  // The reply that chose contract 1 for partner 1 is refused for partner 2.
  EXPECT_THROW(record->SelectContract(12, 2, "", lines, ids), host::Error);  // another partner's contract
}

TEST_F(Dialogs, FilterConfirmsWithTheConditionChosen) {
  auto filter = host->Filter();
  host::Long v1 = 1, v2 = 0, v3 = 0;
  std::string t1, t2, t3, t4, t5, t6, t7, title = "筛选";
  bool confirmed = true, flag = true;
  // Unanswered, the filter reports itself not confirmed.
  filter->ShowFilter(112, v1, t1, v2, t2, t3, confirmed, t4, title, v3, t5, flag, t6, t7);
  EXPECT_FALSE(confirmed);
  responder->reply("Filter", "库存不足");
  filter->ShowFilter(112, v1, t1, v2, t2, t3, confirmed, t4, title, v3, t5, flag, t6, t7);
  EXPECT_TRUE(confirmed);
  // The chosen condition is kept per list: list 112 has it and list 113 has none; the record names
  // the list and the title passed in.
  EXPECT_EQ(host->FilterObject().ChosenCondition(112), "库存不足");
  EXPECT_EQ(host->FilterObject().ChosenCondition(113), "");
  EXPECT_EQ(responder->dialogs().back().detail, "list=112 title=筛选");
}

}  // namespace
