// A head typed through the input driver is what the bill then stores: the stored sale order, shown again,
// shows and holds exactly what was typed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fixture.h"

namespace head_test {
namespace {

class RoundTripTest : public HeadTest {
 protected:
  // Everything the head shows and holds, by place.
  static std::map<std::string, std::string> Head(FrmSaleOrder& w) {
    std::map<std::string, std::string> head;
    clsOrder& order = Order(w);
    for (int i = 2; i < 18; ++i) {
      if (i == 16) continue;  // the organization is the login's
      head["field " + std::to_string(i)] = w.lblField(i).Caption();
      head["id " + std::to_string(i)] = std::to_string(order.getFieldID(i));
    }
    head["partner"] = w.lblHead(0).Tag() + " " + w.lblHead(1).Caption();
    head["address"] = w.lblTitle(0).Tag() + " " + w.lblTitle(1).Caption();
    head["template"] = w.lblHead(4).Tag() + " " + w.lblHead(5).Caption();
    head["memo"] = w.lblMemo(1).Caption();
    return head;
  }
};

TEST_F(RoundTripTest, ATypedHeadIsStoredAndShownAgainAsTyped) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");  // the login's own bill
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(Place(w), "1/1");
  Type("C001");  // brings employee 001, department 01, term 02 and address A01
  Tab();
  Tab();  // the template as it is
  Type("A02");
  Tab();
  Type("2026-03-25");
  Tab();
  Tab();  // the department the partner brought
  Type("003");
  Tab();
  Type("P01");
  Tab();
  Type("HT-2026-77");
  Tab();
  Tab();  // the partner's term
  Type("2026-05-08");
  Tab();
  Type("RMB");
  Tab();
  input::press('M', ui::AltMask);
  Type("整单手工录入");
  input::press(key::Escape);
  ASSERT_TRUE(responder->boxes().empty()) << LastBox();

  const auto typed = Head(w);
  EXPECT_EQ(typed.at("partner"), "1 C001 北京远航科技有限公司");
  EXPECT_EQ(typed.at("address"), "2 A02 北京市朝阳区望京路8号");
  EXPECT_EQ(typed.at("field 3"), "2026-03-25");
  EXPECT_EQ(typed.at("field 4"), "003 王强");
  EXPECT_EQ(typed.at("field 5"), "01 销售部");
  EXPECT_EQ(typed.at("field 6"), "P01 华东市场推广");
  EXPECT_EQ(typed.at("field 8"), "1.0000");
  EXPECT_EQ(typed.at("field 9"), "RMB 人民币");
  EXPECT_EQ(typed.at("field 10"), "2026-05-08");
  EXPECT_EQ(typed.at("field 12"), "02 月结30天");
  EXPECT_EQ(typed.at("field 13"), "HT-2026-77");
  EXPECT_EQ(typed.at("memo"), "整单手工录入");
  ASSERT_TRUE(Order(w).blnIsChanged);

  // The host's save command (Ctrl+Enter, the window's save button) stores what the window shows; the
  // window closes once the bill is saved.
  input::press(key::Return, ui::CtrlMask);
  Pump();
  ASSERT_TRUE(responder->boxes().empty()) << LastBox();
  EXPECT_FALSE(w.IsLoaded()) << "the window closes after its save";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID = 2 AND lngCustomerID = 1 AND "
                  "lngCustomerAddressID = 2 AND strDate = '2026-03-25' AND lngEmployeeID = 3 AND lngDepartmentID = 1 "
                  "AND lngClassID2 = 1 AND lngTermID = 2 AND strDueDate = '2026-05-08' AND lngCurrencyID = 1 AND "
                  "dblRate = 1 AND strContractNo = 'HT-2026-77' AND strNote = '整单手工录入'"),
            1);

  ShowSale(2);
  EXPECT_EQ(Head(Sale()), typed);
}

TEST_F(RoundTripTest, ASaveRefusedForTheTypedDatePutsTheInputOnTheDate) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  const std::string head = "SELECT strDate || '/' || intYear || '/' || bytPeriod FROM SaleOrder WHERE lngSaleOrderID = 2";
  const std::string stored = connection->Scalar(head).toText();
  ClickField(w, 3);
  ASSERT_EQ(Place(w), "2/3");
  Type("2026-02-10");  // a closed period
  input::press(key::Return, ui::CtrlMask);
  Pump();
  EXPECT_EQ(LastBox(), "“制单日期”非法或已结账，不能存盘！");
  ASSERT_TRUE(w.IsLoaded()) << "a refused save keeps the window";
  EXPECT_EQ(connection->Scalar(head).toText(), stored) << "nothing was written";
  EXPECT_EQ(Place(w), "2/3") << "the input stands over the date to correct";
  EXPECT_TRUE(InputHasFocus(w));
  EXPECT_EQ(w.lblField(3).Caption(), "2026-02-10");
}

}  // namespace
}  // namespace head_test
