// The sale window's credit figures of the bill's customer, computed when a stored bill is shown and
// put into the information line by a click on the head.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/ui/input.h"

namespace show_test {
namespace {

class CreditTest : public ShowTest {
 protected:
  void Switch(const char* kind, const char* value) {
    connection->Execute(
        "INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting, strTypeName) "
        "VALUES (0, '单据开关设置', ?1, ?2, 'Boolean')",
        {std::string("12-1-") + kind, value});
  }
};

TEST_F(CreditTest, TheCustomersFiguresAreReadWhenTheBillIsShownAndNotedOnAClick) {
  Switch("CM", "True");
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  // Customer 1: 33000 receivable, 5000 paid in advance, a limit of 50000; 30000 overdue since February.
  EXPECT_DOUBLE_EQ(w.OverCredit(), -22000);
  EXPECT_DOUBLE_EQ(w.OverdueAmount(), 30000);
  EXPECT_EQ(w.CreditNote(), "信用额度:50000;付款条件:30;超信用额度:-22000; 超付款期限额度:30000; 预收款:-5000");
  EXPECT_EQ(w.CreditWarning(), "'C001 北京远航科技有限公司'客户超信用额度-22000,超付款期限额度30000,预收款-5000,");
  ui::input::click(w.lblField(0));
  EXPECT_EQ(w.lblNote(1).Caption(), w.CreditNote());
}

TEST_F(CreditTest, WithBothSwitchesOffNothingIsComputedAndTheLineIsLeftAlone) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  EXPECT_EQ(w.OverCredit(), 0);
  EXPECT_EQ(w.CreditNote(), "");
  w.lblNote(1).Caption("物资信息");
  ui::input::click(w.lblField(0));
  EXPECT_EQ(w.lblNote(1).Caption(), "物资信息");
}

}  // namespace
}  // namespace show_test
