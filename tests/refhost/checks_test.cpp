// The reference host's checks of a bill before it is saved, its partner record and credit check, and
// the account service's number check, alarm and message box, over the demo data.
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "host/account.h"
#include "host/business_rules.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/responder.h"

namespace refhost_test {
namespace {

class Checks : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    responder = &ui::TestResponder::install();
  }
  host::BusinessRulesService& rules() { return *host->BusinessRules(); }
  host::AccountService& account() { return *host->Account(); }
  std::string Log() { return host->BaseClass()->MessageLog(); }

  ui::TestResponder* responder = nullptr;
};

// A bill window as the host's checks see it: shown or hidden, with the partner in head label 0.
struct Window {
  explicit Window(bool shown, host::Long partner = 0) : form("FrmSaleOrder"), partnerLabel(&form, "lblHead", 0) {
    partnerLabel.Tag(std::to_string(partner));
    if (shown) form.Show();
  }
  ui::Form form;
  ui::Label partnerLabel;
};

TEST_F(Checks, RowInputAcceptsItemsAndCustomValuesInUse) {
  struct Case {
    host::Long item;
    host::CustomIDs custom;
    host::Integer answer;
    const char* message;
  } cases[] = {
      {0, {}, -1, ""},  // an empty line
      {2, {}, -1, ""},
      {1, {1, 2, 0, 0, 0, 0}, -1, ""},
      {7, {}, 0, "第3行的物资“X001 旧款屏风”已停用！"},
      {999, {}, 0, "第3行的物资（ID 999）不存在！"},
      {1, {3, 0, 0, 0, 0, 0}, 0, "第3行的自定义项目0“09 停用色”已停用！"},
      {1, {0, 77, 0, 0, 0, 0}, 0, "第3行的自定义项目1的值（ID 77）不存在！"},
  };
  for (auto& c : cases) {
    std::string message;
    EXPECT_EQ(rules().CheckRowInput(c.item, 1, 1, 1, c.custom, message, 3, 0, 0, 0), c.answer) << c.item;
    EXPECT_EQ(message, c.message) << c.item;
  }
}

// What a save asks for every line (an entry's state, a list's data-right flag, whether the operator holds
// every right) is kept only while the database stands: each change is seen at the next ask.
TEST_F(Checks, KeptAnswersFollowEveryChangeOfTheDatabase) {
  LoginAs(2);
  responder = &ui::TestResponder::install();
  auto rowPasses = [&](host::Long item) {
    host::CustomIDs none{};
    std::string message;
    return rules().CheckRowInput(item, 1, 1, 1, none, message, 1, 0, 0, 0) == -1;
  };
  auto referencePasses = [&](host::Long list, host::Long entry) {
    std::string message;
    return rules().CheckReferenceValid(0, list, entry, "", "", "", message) == 0;
  };
  struct Case {
    const char* what;
    std::function<bool()> answer;
    const char* change;
  } cases[] = {
      {"a partner, no list under data rights", [&] { return host->Rights()->HasDataRight(1, 3); },
       "UPDATE HostList SET blnDataRight = 1 WHERE lngListType = 1"},
      {"a department not granted", [&] { return !host->Rights()->HasDataRight(2, 2); },
       "INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 0)"},
      {"a detail position", [&] { return rules().IsLeafEntry(10, 2) == -1; },
       "UPDATE Position SET blnIsDetail = 0 WHERE lngPositionID = 2"},
      {"an item in use, by the line check", [&] { return rowPasses(2); },
       "UPDATE Item SET blnIsInActive = 1 WHERE lngItemID = 2"},
      {"an item in use, as a reference", [&] { return referencePasses(33, 3); },
       "UPDATE Item SET blnIsInActive = 1 WHERE lngItemID = 3"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.answer()) << c.what;
    EXPECT_TRUE(c.answer()) << c.what << ", asked again";
    connection->Execute(c.change);
    EXPECT_FALSE(c.answer()) << c.what << ", after: " << c.change;
  }
}

TEST_F(Checks, HeadDimensionsMustBeInUseAndOpenToTheOperator) {
  Window shown(true);
  EXPECT_EQ(rules().CheckHeadDimensions(&shown.form, 12, 1, 1, 1, 1, 0, 0), -1);
  EXPECT_EQ(rules().CheckHeadDimensions(&shown.form, 12, 0, 0, 0, 0, 0, 0), -1);
  EXPECT_TRUE(responder->boxes().empty());

  EXPECT_EQ(rules().CheckHeadDimensions(&shown.form, 12, 4, 1, 0, 0, 0, 0), 0);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "部门“04 原市场部”已停用！");
  EXPECT_EQ(responder->boxes()[0].caption, "保存单据");
  // An entry that is gone is named by its ID.
  EXPECT_EQ(rules().CheckHeadDimensions(&shown.form, 12, 0, 77, 0, 0, 0, 0), 0);
  ASSERT_EQ(responder->boxes().size(), 2u);
  EXPECT_EQ(responder->boxes()[1].text, "职员（ID 77）不存在！");
  responder->clearRecords();

  // Operator 2 may use department 1 only; a hidden window's refusal goes to the message log.
  LoginAs(2);
  Window hidden(false);
  EXPECT_EQ(rules().CheckHeadDimensions(&hidden.form, 12, 2, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(responder->boxes().size(), 0u);
  EXPECT_EQ(Log(), "您没有使用部门“02 采购部”的权限！.");
}

TEST_F(Checks, CustomDefaultsAndPositionsThatAnItemMayUse) {
  struct CustomCase {
    host::Integer k;
    host::Long item, value;
    bool usable;
  } customs[] = {
      {0, 108, 2, true},   // 工作服: colour 灰色
      {1, 108, 1, true},   // style 标准款
      {0, 108, 3, false},  // a colour no longer in use
      {0, 2, 1, false},    // 文件柜 takes no colour
      {0, 108, 0, false},
  };
  for (auto& c : customs) EXPECT_EQ(rules().CheckCustomItemValue(c.k, c.item, c.value), c.usable) << c.item << c.value;
  EXPECT_THROW(rules().CheckCustomItemValue(6, 108, 1), host::Error);

  struct PositionCase {
    host::Long item, position;
    bool usable;
  } positions[] = {
      {1, 2, true},    // 总部仓库A区
      {1, 1, false},   // 总部仓库 has sub-positions
      {1, 5, false},   // 待检库 is frozen
      {106, 2, false}, // a service keeps no stock
      {1, 0, false},
  };
  for (auto& c : positions) {
    bool usable = !c.usable;
    EXPECT_EQ(rules().CheckItemPosition(c.item, c.position, usable), c.usable) << c.item << " " << c.position;
    EXPECT_EQ(usable, c.usable);
  }
}

TEST_F(Checks, FlexibleFieldsTakeOneValueInUsePerSegment) {
  struct Case {
    const char* id;
    host::Long billType;
    bool valid;
    const char* message;
  } cases[] = {
      {"1", 12, true, ""},
      {"2", 112, true, ""},  // a sale-order type of its own
      {" ", 12, false, "智能段“销售区域”不能为空！"},
      {"3", 12, false, "智能核算的值“3”不存在或已停用！"},  // a purchase value
      {"1,2", 12, false, "智能段“销售区域”只能取一个值！"},
      {"x", 1, false, "智能核算的值“x”不正确！"},
      {"4", 1, true, ""},
  };
  for (auto& c : cases) {
    std::string message;
    EXPECT_EQ(rules().CheckFlexibleID(c.id, 1, c.billType, message), c.valid) << c.id;
    EXPECT_EQ(message, c.message) << c.id;
  }
  // Nothing chosen stands for the segments' defaults; a choice stays as it is.
  EXPECT_EQ(rules().NormalizeFlexibleID(" ", 1, 1), "3");
  EXPECT_EQ(rules().NormalizeFlexibleID("", 1, 12), "1");
  EXPECT_EQ(rules().NormalizeFlexibleID(" 2 ", 1, 12), "2");
}

TEST_F(Checks, CustomerRecordCarriesTheCalculatedDiscountFlag) {
  host::CustomerInfoRecord record;
  ASSERT_TRUE(rules().GetCustomerInfo(101, record));
  EXPECT_TRUE(record.blnIsPay);
  EXPECT_EQ(record.lngValue1, 101);
  EXPECT_EQ(record.strText1, "C101");
  EXPECT_EQ(record.strText2, "杭州文华办公用品店");
  ASSERT_TRUE(rules().GetCustomerInfo(1, record));
  EXPECT_FALSE(record.blnIsPay);
  EXPECT_FALSE(rules().GetCustomerInfo(999, record));
  EXPECT_EQ(record.strText1, "");
}

TEST_F(Checks, CreditAlarmStopsABillBeyondTheCustomersLimit) {
  // Customer 1: limit 50000, receivable balance 33000. Customer 2 may go over its 200000. Customers 3
  // and 5 keep no limit.
  struct Case {
    host::Long customer;
    double amount;
    host::Integer mayExceed;
    int reply;  // 0: no box expected
    bool stops;
    const char* text;
  } cases[] = {
      {1, 17000, 0, 0, false, ""},
      {1, 17000.5, 0, ui::IDOK, true, "客户“C001 北京远航科技有限公司”的应收余额33000加本单金额17000.5超过信用额度50000，不能保存！"},
      {1, 20000, -1, ui::IDYES, false, "客户“C001 北京远航科技有限公司”的应收余额33000加本单金额20000超过信用额度50000，是否继续保存？"},
      {1, 20000, -1, ui::IDNO, true, "客户“C001 北京远航科技有限公司”的应收余额33000加本单金额20000超过信用额度50000，是否继续保存？"},
      {2, 200000, 0, ui::IDYES, false, "客户“C002 上海明达商贸有限公司”的应收余额12000加本单金额200000超过信用额度200000，是否继续保存？"},
      {3, 1e9, 0, 0, false, ""},
      {5, 1e9, 0, 0, false, ""},
  };
  Window shown(true);
  for (auto& c : cases) {
    responder->clearRecords();
    if (c.reply) responder->answer(c.reply);
    host::Long customer = c.customer;
    EXPECT_EQ(rules().CheckCreditAlarm(&shown.form, customer, "2026-03-20", c.amount, c.mayExceed, -1), c.stops)
        << c.customer << " " << c.amount;
    ASSERT_EQ(responder->boxes().size(), c.reply ? 1u : 0u) << c.customer << " " << c.amount;
    if (c.reply) {
      EXPECT_EQ(responder->boxes()[0].text, c.text);
    }
  }
  // Headless, the question is answered No and the reason is logged as a refusal, not as a question.
  Window hidden(false);
  host::Long customer = 1;
  responder->clearRecords();
  EXPECT_TRUE(rules().CheckCreditAlarm(&hidden.form, customer, "2026-03-20", 20000, -1, -1));
  EXPECT_TRUE(responder->boxes().empty());
  EXPECT_NE(Log().find("超过信用额度50000，不能保存！."), std::string::npos) << Log();
  EXPECT_EQ(Log().find("？"), std::string::npos) << Log();
}

TEST_F(Checks, ManualBillNumbersMustBeFreeInTheirPeriod) {
  Window shown(true);
  // Another operator keeps XS0005 of March for a new bill.
  connection->Execute("INSERT INTO ReceiptNumber VALUES (2026, 3, 12, 'XS', 5, 1, 1, 2)");
  struct Case {
    const char* date;
    const char* prefix;
    host::Long serial, billID, refused;
    const char* text;
  } cases[] = {
      {"2026-03-25", "XS", 3, 0, 0, ""},
      {"2026-03-25", "XS", 1, 1, 0, ""},  // the bill's own number
      {"2026-03-25", "XS", 1, 0, 1, "单据号“XS0001”已被其他单据使用！"},
      {"2026-03-25", "XS", 5, 0, 1, "单据号“XS0005”已被其他操作员预留给新单据！"},
      {"2026-04-02", "XS", 1, 0, 0, ""},  // April counts apart
      {"2026-03-25", "XS", 0, 0, 1, "单据号“XS0000”的流水号必须在1到9999之间！"},
      {"2027-01-05", "XS", 1, 0, 1, "制单日期“2027-01-05”不在会计期间内，不能确定单据号！"},
  };
  for (auto& c : cases) {
    responder->clearRecords();
    EXPECT_EQ(account().CheckReceiptNo(&shown.form, c.date, 12, c.prefix, c.serial, c.billID, -1, 0), c.refused)
        << c.date << " " << c.serial;
    ASSERT_EQ(responder->boxes().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(responder->boxes()[0].text, c.text);
    }
  }
  // The purchase orders count their numbers apart from the sale orders.
  EXPECT_EQ(account().CheckReceiptNo(&shown.form, "2026-03-25", 1, "XS", 1, 0, -1, 0), 0);
}

TEST_F(Checks, AlarmAsksAboutOverdueReceivablesOfTheCustomer) {
  // Customer 1 has 30000 overdue since February; customer 2's item is not due before April.
  Window first(true, 1);
  responder->answer(ui::IDNO);
  EXPECT_EQ(account().CheckAlarm(&first.form, 0, 12, -1), 0);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "客户“C001 北京远航科技有限公司”有超过付款期限的应收款30000，是否继续保存？");
  responder->answer(ui::IDYES);
  EXPECT_EQ(account().CheckAlarm(&first.form, 0, 12, -1), -1);
  // The stored bill's customer when the window names none.
  Window unnamed(true, 0);
  responder->answer(ui::IDYES);
  EXPECT_EQ(account().CheckAlarm(&unnamed.form, 1, 12, -1), -1);
  EXPECT_EQ(responder->boxes().size(), 3u);
  Window second(true, 2);
  EXPECT_EQ(account().CheckAlarm(&second.form, 0, 12, -1), -1);
  EXPECT_EQ(responder->boxes().size(), 3u);
  // Unseen, nobody is asked: the save is stopped, and the log says why in words, not in a question.
  Window hidden(false, 1);
  EXPECT_EQ(account().CheckAlarm(&hidden.form, 0, 12, -1), 0);
  EXPECT_EQ(responder->boxes().size(), 3u);
  EXPECT_EQ(Log(), "客户“C001 北京远航科技有限公司”有超过付款期限的应收款30000，不能保存！.");
}

TEST_F(Checks, AccountMessageBoxAnswersThroughTheResponder) {
  Window shown(true);
  responder->answer(ui::IDYES);
  EXPECT_EQ(account().ShowMessage(&shown.form, "物资权限错误!", "权限错误", 8228), ui::IDYES);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].caption, "权限错误");
  EXPECT_EQ(Log(), "");
  Window hidden(false);
  EXPECT_EQ(account().ShowMessage(&hidden.form, "货位权限错误!", "权限错误", 8240), ui::IDOK);
  EXPECT_EQ(Log(), "货位权限错误!.");
}

}  // namespace
}  // namespace refhost_test
