// What each column's commit does to its line: one line per bill kind typed column by column, and after
// each cell the place the input reached, what was said, and the line's figures. The values typed reach
// each column's rules: refusals (a negative price, a discount out of range, a promised date before the
// bill's), the warnings about stock and price limits, units and auxiliary quantities, and the marks.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "fixture.h"

namespace lines_test {
namespace {

struct Typed {
  int col;
  const char* text;
};

class CellRulesTest : public LinesTest {
 protected:
  // Types each value into its cell of line 1 and writes down what followed.
  std::vector<std::string> Commit(BillWindow& w, const std::vector<Typed>& typed) {
    std::vector<std::string> out;
    for (const Typed& t : typed) {
      const std::size_t before = Boxes().size();
      std::string line = std::to_string(t.col) + "=" + t.text + ": ";
      try {
        TypeCell(w, 1, t.col, t.text);
      } catch (const std::exception&) {
        out.push_back(line + "not shown");
        continue;
      }
      line += CellPlace(w);
      const std::vector<std::string> boxes = Boxes();
      for (std::size_t i = before; i < boxes.size(); ++i) line += " \"" + boxes[i] + "\"";
      line += " | " + RowText(w, 1, {G::colUnit, G::colQuantity, G::colGroupFactor, G::colAuxUnit, G::colAuxQuantity,
                                     G::colPrice, G::colPriceTax, G::colDiscountRate, G::colAmount, G::colAmountTax,
                                     G::colTax, G::colPromiseDate, G::colClosed, G::colBaseQuantity});
      line += " | " + Total(w, G::colAmountTax);
      out.push_back(line);
    }
    return out;
  }
};

using Lines = std::vector<std::string>;

// A chair: its stock checked, sold before at 300 and bought at 200; counted beside in boxes of 12 (three
// chairs fill no box, 99,999 fill 8,333).
TEST_F(CellRulesTest, SaleLineOfAnItemWithStockAndPriceHistory) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "A001");
  const Lines said = Commit(w, {{G::colQuantity, "3"},      {G::colQuantity, "99999"},  {G::colPrice, "-1"},
                                {G::colPrice, "400"},       {G::colPrice, "250"},       {G::colPriceTax, "500"},
                                {G::colPriceTax, "100"},    {G::colDiscountRate, "0"},  {G::colDiscountRate, "150"},
                                {G::colDiscountRate, "90"}, {G::colAmount, "500"},      {G::colPromiseDate, "2000-01-01"},
                                {G::colPromiseDate, "abc"}, {G::colPromiseDate, "2030-01-02"}, {G::colClosed, "x"},
                                {G::colTaxName, ""}});
  const Lines expected = {
      "16=3: 1,18 | 个|3|0.0833333333|箱||300.0000|339.0000|100.00|900.00|1,017.00|117.00|||3 | 1,017.00",
      "16=99999: 1,18 \"本次新增销售订货数量（99999）高于其库存量（44）！\" | "
          "个|99,999|0.0833333333|箱|8333|300.0000|339.0000|100.00|29,999,700.00|33,899,661.00|3,899,961.00|||99999 | "
          "33,899,661.00",
      "20=-1: 1,20 \"不含税单价小于最低不含税销售价250！\" \"此单据中单价不能小于0！\" | "
          "个|99,999|0.0833333333|箱|8333|300.0000|339.0000|100.00|29,999,700.00|33,899,661.00|3,899,961.00|||99999 | "
          "33,899,661.00",
      "20=400: 1,21 \"不含税单价小于最低不含税销售价250！\" \"此单据中单价不能小于0！\" "
          "\"本次销售价大于其最高销售单价（300.0000）！\" | "
          "个|99,999|0.0833333333|箱|8333|400.0000|452.0000|100.00|39,999,600.00|45,199,548.00|5,199,948.00|||99999 | "
          "45,199,548.00",
      "20=250: 1,21 \"本次销售价小于其最低销售单价（300.0000）！\" | "
          "个|99,999|0.0833333333|箱|8333|250.0000|282.5000|100.00|24,999,750.00|28,249,717.50|3,249,967.50|||99999 | "
          "28,249,717.50",
      "21=500: 1,22 \"本次销售价大于其最高含税销售单价（339.0000）！\" | "
          "个|99,999|0.0833333333|箱|8333|442.4779|500.0000|100.00|44,247,345.13|49,999,500.00|5,752,154.87|||99999 | "
          "49,999,500.00",
      "21=100: 1,22 \"含税单价小于最低含税销售价282.5！\" | "
          "个|99,999|0.0833333333|箱|8333|88.4956|100.0000|100.00|8,849,469.03|9,999,900.00|1,150,430.97|||99999 | "
          "9,999,900.00",
      "22=0: 1,22 \"扣率必须大于等于0.01！\" | "
          "个|99,999|0.0833333333|箱|8333|88.4956|100.0000|100.00|8,849,469.03|9,999,900.00|1,150,430.97|||99999 | "
          "9,999,900.00",
      "22=150: 1,22 \"扣率必须大于等于0.01！\" \"扣率的有效输入范围为0.01～100！\" | "
          "个|99,999|0.0833333333|箱|8333|88.4956|100.0000|100.00|8,849,469.03|9,999,900.00|1,150,430.97|||99999 | "
          "9,999,900.00",
      "22=90: 1,23 \"扣率的有效输入范围为0.01～100！\" | "
          "个|99,999|0.0833333333|箱|8333|88.4956|100.0000|90.00|7,964,524.35|8,999,910.00|1,035,385.65|||99999 | 8,999,910.00",
      "24=500: 1,25 | 个|99,999|0.0833333333|箱|8333|0.0056|0.0063|90.00|500.00|565.00|65.00|||99999 | 565.00",
      "33=2000-01-01: 1,33 \"约定日期不能小于制单日2026年03月20日！\" | "
          "个|99,999|0.0833333333|箱|8333|0.0056|0.0063|90.00|500.00|565.00|65.00|2026-03-20||99999 | 565.00",
      "33=abc: 1,33 \"日期格式非法，请重新输入！\" | "
          "个|99,999|0.0833333333|箱|8333|0.0056|0.0063|90.00|500.00|565.00|65.00|2026-03-20||99999 | 565.00",
      "33=2030-01-02: 1,41 \"日期格式非法，请重新输入！\" | "
          "个|99,999|0.0833333333|箱|8333|0.0056|0.0063|90.00|500.00|565.00|65.00|2030-01-02||99999 | 565.00",
      "29=x: parked | 个|99,999|0.0833333333|箱|8333|0.0056|0.0063|90.00|500.00|565.00|65.00|2030-01-02|√|99999 | 565.00",
      "30=: parked | 个|99,999|0.0833333333|箱|8333|0.0056|0.0063|90.00|500.00|565.00|65.00|2030-01-02|√|99999 | 565.00",
  };
  EXPECT_EQ(said, expected) << Joined(said);
}

// Whether the clerk may sell below an item's lowest price is asked as the price is checked, not as the
// window was shown: the right taken after that refuses a price below the lowest and puts the lowest in its
// place; granted after it, the price stands and the clerk is only told.
TEST_F(CellRulesTest, ThePriceFloorFollowsTheRightToSellBelowItAsItStandsWhenThePriceIsTyped) {
  struct Case {
    const char* what;
    bool heldWhenShown;  // operator 2 holds the right (392) as the bill is shown; the other way at the price
    const char* said;
  };
  const Case cases[] = {
      {"taken", true,
       "20=240: 1,20 \"不含税单价不能小于最低不含税销售价250！\" \"本次销售价小于其最低销售单价（300.0000）！\" | "
       "个|1|0.0833333333|箱||250.0000|282.5000|100.00|250.00|282.50|32.50|||1 | 282.50"},
      {"granted", false,
       "20=240: 1,21 \"不含税单价小于最低不含税销售价250！\" \"本次销售价小于其最低销售单价（300.0000）！\" | "
       "个|1|0.0833333333|箱||240.0000|271.2000|100.00|240.00|271.20|31.20|||1 | 271.20"},
  };
  const std::string give = "INSERT OR IGNORE INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 392)";
  const std::string take = "DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = 392";
  // Operator 2 may enter sale orders and change their prices.
  connection->Execute("INSERT OR IGNORE INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5001), (2, 235)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    connection->Execute(c.heldWhenShown ? give : take);
    LoginAs(2);
    NewSaleFor("C001");
    FrmSaleOrder& w = Sale();
    TypeCell(w, 1, G::colItem, "A001");
    TypeCell(w, 1, G::colQuantity, "1");
    connection->Execute(c.heldWhenShown ? take : give);
    const Lines said = Commit(w, {{G::colPrice, "240"}});
    EXPECT_EQ(said, Lines{c.said}) << Joined(said);
    w.Controller()->blnIsChanged = false;
    ui::Unload(w);
  }
}

TEST_F(CellRulesTest, PurchaseLineOfAnItemWithStockBounds) {
  NewPurchaseFor("V002");
  FrmPurchaseOrder& w = Purchase();
  TypeCell(w, 1, G::colItem, "A001");
  const Lines said = Commit(w, {{G::colQuantity, "1"},   {G::colQuantity, "5"},     {G::colQuantity, "999"},
                                {G::colPrice, "-5"},     {G::colPrice, "150"},      {G::colPrice, "900"},
                                {G::colPriceTax, "100"}, {G::colPriceTax, "2000"},  {G::colAmountTax, "800"},
                                {G::colAuxQuantity, "3"}, {G::colGroupFactor, "6"}, {G::colPromiseDate, "abc"}});
  const Lines expected = {
      "16=1: 1,18 | 箱|1|1.|箱|1|2,400.0000|2,712.0000|100.00|2,400.00|2,712.00|312.00|||12 | 2,712.00",
      "16=5: 1,18 | 箱|5|1.|箱|5|2,400.0000|2,712.0000|100.00|12,000.00|13,560.00|1,560.00|||60 | 13,560.00",
      "16=999: 1,18 "
          "\"本次新增采购订货数量（999）高于其最高库存量（17）减在订量（2）减当前库存量（4）！\" "
          "| 箱|999|1.|箱|999|2,400.0000|2,712.0000|100.00|2,397,600.00|2,709,288.00|311,688.00|||11988 | "
          "2,709,288.00",
      "20=-5: 1,20 \"此单据中单价不能小于0！\" | "
          "箱|999|1.|箱|999|2,400.0000|2,712.0000|100.00|2,397,600.00|2,709,288.00|311,688.00|||11988 | "
          "2,709,288.00",
      "20=150: 1,21 \"此单据中单价不能小于0！\" "
          "\"本次采购价小于其最低采购单价（2,400.0000）！\" | "
          "箱|999|1.|箱|999|150.0000|169.5000|100.00|149,850.00|169,330.50|19,480.50|||11988 | 169,330.50",
      "20=900: 1,21 \"本次采购价小于其最低采购单价（2,400.0000）！\" | "
          "箱|999|1.|箱|999|900.0000|1,017.0000|100.00|899,100.00|1,015,983.00|116,883.00|||11988 | 1,015,983.00",
      "21=100: 1,22 \"本次采购价小于其最低含税采购单价（2,712.0000）！\" | "
          "箱|999|1.|箱|999|88.4956|100.0000|100.00|88,407.08|99,900.00|11,492.92|||11988 | 99,900.00",
      "21=2000: 1,22 \"本次采购价小于其最低含税采购单价（2,712.0000）！\" | "
          "箱|999|1.|箱|999|1,769.9115|2,000.0000|100.00|1,768,141.59|1,998,000.00|229,858.41|||11988 | "
          "1,998,000.00",
      "26=800: not shown",
      "19=3: 1,20 | "
          "箱|999|0.003003003|箱|3|1,769.9115|2,000.0000|100.00|1,768,141.59|1,998,000.00|229,858.41|||11988 | "
          "1,998,000.00",
      "17=6: not shown",
      "33=abc: 1,33 \"日期格式非法，请重新输入！\" | "
          "箱|999|0.003003003|箱|3|1,769.9115|2,000.0000|100.00|1,768,141.59|1,998,000.00|229,858.41|||11988 | "
          "1,998,000.00",
  };
  EXPECT_EQ(said, expected) << Joined(said);
}

// Paper sold by the ream, and by the box of ten.
TEST_F(CellRulesTest, SaleLineChangingItsUnit) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "P102");
  const Lines said = Commit(w, {{G::colQuantity, "3"}, {G::colPrice, "30"}, {G::colUnit, "箱10包"},
                                {G::colQuantity, "2"}, {G::colUnit, "包"}});
  const Lines expected = {
      "16=3: 1,20 | 包|3|1.|||24.0000|27.1200|100.00|72.00|81.36|9.36|||3 | 81.36",
      "20=30: 1,21 | 包|3|1.|||30.0000|33.9000|100.00|90.00|101.70|11.70|||3 | 101.70",
      "15=箱10包: 1,16 | 箱10包|||||240.0000|271.2000|100.00||||||3 | 0.00",
      "16=2: 1,20 | 箱10包|2||||220.0000|248.6000|100.00|440.00|497.20|57.20|||20 | 497.20",
      "15=包: 1,16 | 包|20||||22.0000|24.8600|100.00|440.00|497.20|57.20|||20 | 497.20",
  };
  EXPECT_EQ(said, expected) << Joined(said);
}

// Copper kept in kilograms and counted in tonnes beside.
TEST_F(CellRulesTest, PurchaseLineWithAnAuxiliaryUnit) {
  NewPurchaseFor("V002");
  FrmPurchaseOrder& w = Purchase();
  TypeCell(w, 1, G::colItem, "P103");
  const Lines said = Commit(w, {{G::colQuantity, "2500"}, {G::colAuxQuantity, "3"}, {G::colUnit, "吨"},
                                {G::colAuxQuantity, "0.5"}, {G::colQuantity, "0.0001"}});
  const Lines expected = {
      "16=2500: 1,18 | "
          "千克|2,500.000|0.001|吨|2.500|68.0000|76.8400|100.00|170,000.00|192,100.00|22,100.00|||2500 | 192,100.00",
      "19=3: 1,20 | 千克|2,500.000|0.0012|吨|3.000|68.0000|76.8400|100.00|170,000.00|192,100.00|22,100.00|||2500 "
          "| 192,100.00",
      "15=吨: 1,16 | 吨|2.500|1.|吨|2.500|68,000.0000|76,840.0000|100.00|170,000.00|192,100.00|22,100.00|||2500 "
          "| 192,100.00",
      "19=0.5: 1,20 | 吨|2.500|0.2|吨|0.500|68,000.0000|76,840.0000|100.00|170,000.00|192,100.00|22,100.00|||2500 "
          "| 192,100.00",
      // 0.0001 tonnes held to the tonne's three digits are none: the base quantity follows the cell.
      "16=0.0001: 1,18 | 吨||0.2|吨||68,000.0000|76,840.0000|100.00||||||0 | 0.00",
  };
  EXPECT_EQ(said, expected) << Joined(said);
}

// While an operation runs (a save), the host's number answers are kept by text: every read gives what
// the host gives for that text, short texts and long ones, after the kept answers outgrow their first
// room, and a cell written in the operation reads as its new text.
TEST_F(CellRulesTest, NumbersReadInAnOperationAreTheHostsAnswers) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  clsOrder& order = Order(w);
  std::vector<std::string> texts = {"",       "0",      "12",         "-3.5",  "1,234.50", "abc", "12a", "-",
                                    "  7 ",   "2147483648", "1e3",    "0.0001",
                                    std::string(22, '9'), std::string(23, '8'), "1234567890123456789012345678.5"};
  for (int n = 0; n < 1500; ++n) texts.push_back(std::to_string(n) + "." + std::to_string(n % 7));
  std::vector<double> numbers;
  std::vector<host::Long> wholes;
  for (const std::string& t : texts) {
    numbers.push_back(brennick::ModulePublic::StrToDbl(t));
    wholes.push_back(brennick::ModulePublic::StrToLng(t));
  }
  {
    clsOrder::ItemRecordsOfOperation operation(order);
    for (int round = 0; round < 2; ++round)
      for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(order.NumberOfText(texts[i]), numbers[i]) << texts[i];
        EXPECT_EQ(order.WholeNumberOfText(texts[i]), wholes[i]) << texts[i];
      }
    for (const char* price : {"30", "40", "1,250.5", ""}) {
      w.GrdCol.TextMatrix(1, G::colPrice, price);
      EXPECT_EQ(order.dblGrdCell(1, G::colPrice), brennick::ModulePublic::StrToDbl(price)) << price;
      EXPECT_EQ(order.lngGrdCell(1, G::colPrice), brennick::ModulePublic::StrToLng(price)) << price;
    }
  }
  w.GrdCol.TextMatrix(1, G::colPrice, "12");
  EXPECT_EQ(order.dblGrdCell(1, G::colPrice), 12);
}

}  // namespace
}  // namespace lines_test
