// The checks of a save, each refusal with its exact message and nothing written: bills filled from
// receipt records and saved headless (the messages go to the host's log, the names of the entries in
// them), and a shown window whose number is refused by the platform's own box.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controller/cls_order.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "save/fixture.h"

namespace save_test {
namespace {

class ChecksTest : public show_test::ShowTest {
 protected:
  short Fill(const Receipt& r) {
    com::SHORT answer = 99;
    com::Bstr text(r.text());
    EXPECT_EQ(object->FrmSaleOrder_WriteForm(text.get(), &answer), com::S_OK);
    return answer;
  }
  short Save() {
    com::SHORT answer = 99;
    EXPECT_EQ(object->FrmSaleOrder_SaveAddBill(&answer), com::S_OK);
    return answer;
  }
  std::string Told() {
    std::string all = MessageLog();
    for (const auto& b : responder->boxes()) all += "|" + b.text + "@" + b.caption;
    return all;
  }
  std::string Stored() {
    return connection
        ->Scalar("SELECT (SELECT COUNT(*) FROM SaleOrder) || '/' || (SELECT COUNT(*) FROM SaleOrderDetail) || '/' || "
                 "(SELECT TOTAL(dblSOQuantity) FROM Item) || '/' || (SELECT COUNT(*) FROM ReceiptNumber)")
        .toText();
  }
};

TEST_F(ChecksTest, EachRefusalSaysWhyAndWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(Receipt&)> change;  // of a good one-line bill
    const char* told;                      // exactly this is in the log or a box
  };
  const Case cases[] = {
      {"empty number", [](Receipt& r) { r.set(5, ""); }, "单据号为空不能存盘!."},
      {"number of blanks", [](Receipt& r) { r.set(5, "   "); }, "单据号为空不能存盘！."},
      {"serial 0", [](Receipt& r) { r.set(5, "XS0000"); }, "单据号为0不能存盘！."},
      {"date in a closed period", [](Receipt& r) { r.set(8, "2026-02-10"); },
       "“制单日期”非法或已结账，不能存盘！."},
      {"no customer", [](Receipt& r) { r.set(6, "0"); }, "单位为空不能存盘！."},
      {"unit missing on a quantity", [](Receipt& r) { r.set(33, "0"); },
       "第1行物资“A002 文件柜”的“主计量单位”不能为空！."},
      {"required colour missing",
       [](Receipt& r) { r.set(30, "1").set(34, "12").set(71, "2").set(72, "12").set(73, "0.0833333333"); },
       "物资“A001 办公椅”的颜色不能为空！."},
      {"quantity too large", [](Receipt& r) { r.set(34, "1000000000000"); },
       "第1行”的金额或数量值太大（不能超过千亿）！."},
      {"item not assigned to the customer",
       [](Receipt& r) { r.set(6, "2").set(23, "3").set(30, "5").set(33, "1").set(14, "2").set(13, "7.15"); },
       "往来单位（C002 上海明达商贸有限公司）没有使用物资（M001 定制会议桌）的权限."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    responder->clearRecords();
    const std::string before = Stored();
    Receipt r = SaleLine(1, 2, 1, 2, 904);
    c.change(r);
    ASSERT_EQ(Fill(r), 1);
    EXPECT_EQ(Save(), 0);
    EXPECT_NE(Told().find(c.told), std::string::npos) << Told();
    EXPECT_EQ(Stored(), before) << "nothing was written";
    EXPECT_FALSE(connection->InTransaction());
    host->BaseClassObject().MessageLog("");
  }
}

// The items that need an auxiliary unit are asked for all lines at once; the refusal still names the
// first line whose item needs one and has none.
TEST_F(ChecksTest, ALineWhoseItemNeedsAnAuxiliaryUnitIsRefusedByItsOwnRow) {
  const std::string before = Stored();
  ASSERT_EQ(Fill(SaleLine(1, 2, 1, 2, 904)), 1);
  ASSERT_EQ(Fill(SaleLine(2, 3, 3, 2, 6)), 1);
  ASSERT_EQ(Fill(SaleLine(3, 3, 3, 5, 6)), 1);
  EXPECT_EQ(Save(), 0);
  EXPECT_NE(Told().find("第2行物资“B001 冷轧钢板”的辅助计量单位不能为空！"), std::string::npos) << Told();
  EXPECT_EQ(Stored(), before) << "nothing was written";
}

TEST_F(ChecksTest, ALineNamingAnEntryOutsideTheOperatorsDataRightsIsRefusedByItsOwnRight) {
  // An operator who is no administrator but may enter sale orders, with every entry of the head's lists;
  // the first two custom items under data rights.
  connection->Execute("UPDATE OperatorRight SET lngRightID = 5001 WHERE lngOperatorID = 1 AND lngRightID = 0");
  connection->Execute("UPDATE HostList SET blnDataRight = 1 WHERE lngListType IN (20, 12)");
  for (int list : {2, 3, 4, 17, 55})
    connection->Execute("INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES (1, ?1, 0)", {list});
  struct Case {
    const char* what;
    const char* grant;  // the item or custom-item entries granted
    const char* told;
  };
  // The host refuses the entry as the window's check of the bill's references asks it, as for a shown bill,
  // naming the record's field that gives it.
  const Case cases[] = {
      {"first custom item not granted", "INSERT INTO OperatorDataRight VALUES (1, 12, 0)",
       "第1行的记录字段48（自定义项0）：您没有使用“01 黑色”的权限！"},
      {"second custom item not granted", "INSERT INTO OperatorDataRight VALUES (1, 20, 1)",
       "第1行的记录字段49（自定义项1）：您没有使用“L 加大款”的权限！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    connection->Execute("DELETE FROM OperatorDataRight WHERE lngListType IN (20, 12)");
    connection->Execute(c.grant);
    responder->clearRecords();
    const std::string before = Stored();
    Receipt r = SaleLine(1, 1, 1, 2, 904);
    r.set(48, "1").set(49, "2");
    ASSERT_EQ(Fill(r), 1);
    EXPECT_EQ(Save(), 0);
    EXPECT_NE(Told().find(c.told), std::string::npos) << Told();
    EXPECT_TRUE(responder->boxes().empty()) << "nobody is shown a box: " << Told();
    EXPECT_EQ(Stored(), before) << "nothing was written";
    host->BaseClassObject().MessageLog("");
  }
}

TEST_F(ChecksTest, WithoutTheRightToSellBelowTheFloorTheSaveHoldsToTheItemsFloorNotItsLowestPriceSoFar) {
  // An operator who is no administrator (so without the right to sell below the floor) but may enter sale
  // orders, with every entry of the head's lists. The chair's floor is 250 without tax; it has been sold
  // at 300 at the lowest.
  connection->Execute("UPDATE OperatorRight SET lngRightID = 5001 WHERE lngOperatorID = 1 AND lngRightID = 0");
  for (int list : {2, 3, 4, 17, 55})
    connection->Execute("INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES (1, ?1, 0)", {list});
  struct Case {
    double price;        // without tax
    const char* number;  // of the bill
    const char* told;    // "" when saved
  };
  const Case cases[] = {{280, "XS0201", ""}, {250, "XS0202", ""}, {240, "XS0203", "第1行的不含税单价不能小于250！."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    host->BaseClassObject().MessageLog("");
    const std::string before = Stored();
    ASSERT_EQ(Fill(SaleLine(1, 1, 1, 2, c.price * 1.13, c.number)), 1);
    const short saved = Save();
    if (*c.told) {
      EXPECT_EQ(saved, 0);
      EXPECT_NE(Told().find(c.told), std::string::npos) << Told();
      EXPECT_EQ(Stored(), before) << "nothing was written";
    } else {
      EXPECT_EQ(saved, -1) << Told();
      EXPECT_DOUBLE_EQ(connection->Scalar("SELECT dblPrice FROM SaleOrderDetail WHERE lngSaleOrderDetailID = "
                                          "(SELECT MAX(lngSaleOrderDetailID) FROM SaleOrderDetail)")
                           .toDouble(),
                       c.price);
    }
  }
}

TEST_F(ChecksTest, AShownBillsReferencesAreCheckedColumnByColumnAndTheFirstRefusalPutsTheInputOnItsCell) {
  // Bill 1: line 1 names colour 1 (the first custom item), line 2 names item 2. The item column is
  // checked on every line before the colour column, so line 2's item is refused first.
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  connection->Execute("UPDATE Item SET blnIsInActive = 1 WHERE lngItemID = 2");
  connection->Execute("UPDATE CUSTOM0 SET BLNISINACTIVE = 1 WHERE lngCustomID = 1");
  const std::string stored = connection->Scalar("SELECT TOTAL(dblQuantity) FROM SaleOrderDetail").toText();
  struct Step {
    const char* reactivate;  // before the save
    long row;
    int col;
  };
  const Step steps[] = {{"", 2, G::colItem}, {"UPDATE Item SET blnIsInActive = 0 WHERE lngItemID = 2", 1, G::colCustom0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.row);
    if (*step.reactivate) connection->Execute(step.reactivate);
    ShowSale(1);
    FrmSaleOrder& w = Sale();
    ASSERT_TRUE(w.Visible());
    ui::input::click(w.chkPrint(0));  // the to-print box changes the bill
    Pump();
    ASSERT_TRUE(w.Controller()->blnIsChanged);
    responder->clearRecords();
    EXPECT_FALSE(w.SaveBill());
    ASSERT_FALSE(responder->boxes().empty());
    const auto& box = responder->boxes().front();
    EXPECT_NE(box.text.find("“" + w.GrdCol.TextMatrix(step.row, step.col)), std::string::npos) << Told();
    EXPECT_NE(box.text.find("已停用！"), std::string::npos) << Told();
    EXPECT_EQ(w.GrdCol.Row(), step.row);
    EXPECT_EQ(w.GrdCol.Col(), step.col);
    EXPECT_EQ(connection->Scalar("SELECT TOTAL(dblQuantity) FROM SaleOrderDetail").toText(), stored);
    w.Controller()->blnIsChanged = false;
  }
}

TEST_F(ChecksTest, AShownBillIsSavedByItsCommandAndTheUnloadQuestionsYesSavesToo) {
  // A stored bill shown, a line changed the way the grid's editing leaves it, then saved by the
  // window's save-and-close button.
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  ASSERT_TRUE(w.Visible());
  const double chairs = connection->Scalar("SELECT dblSOQuantity FROM Item WHERE lngItemID = 1").toDouble();
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  ShowSale(1);
  w.Controller()->WriteGrd("30", 1, G::colQuantity, false);
  w.Controller()->Calculate(1, G::colQuantity);
  w.Controller()->blnIsChanged = true;
  ui::input::click(w.cmdButton(4));
  Pump();
  EXPECT_TRUE(responder->boxes().empty()) << Told();
  EXPECT_FALSE(w.IsLoaded()) << "saved and closed";
  EXPECT_DOUBLE_EQ(connection->Scalar("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 1").toDouble(),
                   30);
  EXPECT_DOUBLE_EQ(connection->Scalar("SELECT dblSOQuantity FROM Item WHERE lngItemID = 1").toDouble(), chairs + 6);

  // Shown again and changed: unloading asks, and Yes saves.
  ShowSale(1);
  w.Controller()->WriteGrd("31", 1, G::colQuantity, false);
  w.Controller()->blnIsChanged = true;
  responder->answer(ui::vbYes);
  EXPECT_TRUE(ui::Unload(w));
  ASSERT_FALSE(responder->boxes().empty());
  EXPECT_EQ(responder->boxes().front().text, "“XS0001”号销售订单的内容已经被修改，是否需要保存？");
  EXPECT_DOUBLE_EQ(connection->Scalar("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 1").toDouble(),
                   31);
  EXPECT_DOUBLE_EQ(connection->Scalar("SELECT dblSOQuantity FROM Item WHERE lngItemID = 1").toDouble(), chairs + 7);
}

}  // namespace
}  // namespace save_test
