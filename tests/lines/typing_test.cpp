// Items typed into a new sale order's item column, then quantities, prices, discounts and taxes typed
// into the line, with the line's figures and the totals row following.
#include "fixture.h"

namespace lines_test {
namespace {

struct ItemCase {
  const char* name;
  const char* typed;
  const char* item;      // the item cell after Tab ("" when refused)
  const char* unit;
  const char* price;     // without tax, with tax
  const char* priceTax;
  const char* tax;
  const char* place;     // where Tab put the input
  const char* box;       // the message shown, "" for none
};

class ItemTableTest : public LinesTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemTableTest, TypedIntoTheItemCellThenTab) {
  const ItemCase& c = GetParam();
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  responder->answer(ui::vbNo);
  TypeCell(w, 1, G::colItem, c.typed);
  EXPECT_EQ(LastBox(), c.box);
  EXPECT_EQ(Shown(w, 1, G::colItem), c.item);
  EXPECT_EQ(Shown(w, 1, G::colUnit), c.unit);
  EXPECT_EQ(Shown(w, 1, G::colPrice), c.price);
  EXPECT_EQ(Shown(w, 1, G::colPriceTax), c.priceTax);
  EXPECT_EQ(Shown(w, 1, G::colTaxName), c.tax);
  EXPECT_EQ(CellPlace(w), c.place);
  EXPECT_EQ(Shown(w, 1, G::colCurrAmountTax), "") << "no quantity yet";
  EXPECT_EQ(w.GrdCol.Rows(), 2) << "picking an item adds no line by itself";
}

// Customer 1 (C001) has prices of its own for the pen and the paper; the others take the item's
// standard sale price, shown per line unit with and without tax.
const ItemCase kItems[] = {
    {"ByCode", "P101", "P101 签字笔", "个", "2.4000", "2.7120", "增值税13%", "1,11", ""},
    {"ByName", "签字笔", "P101 签字笔", "个", "2.4000", "2.7120", "增值税13%", "1,11", ""},
    {"ByBarcode", "6902000001028", "P102 复印纸", "包", "24.0000", "27.1200", "增值税13%", "1,11", ""},
    {"KeptInKilograms", "P103", "P103 电解铜", "千克", "66.3717", "75.0000", "增值税13%", "1,11", ""},
    // The BOM item goes on to its BOM kind; the custom items' item to its first custom item.
    {"BomItem", "M101", "M101 定制展柜", "个", "1,946.9027", "2,200.0000", "增值税13%", "1,8", ""},
    {"Service", "S101", "S101 设备调试服务", "小时", "109.2000", "120.0000", "增值税9%", "1,11", ""},
    {"CustomItems", "A101", "A101 工作服", "个", "70.7965", "80.0000", "增值税13%", "1,2", ""},
    {"Inactive", "X101", "", "", "", "", "", "1,1", "“X101”不存在或不可用，是否新增？"},
    {"Unknown", "P999", "", "", "", "", "", "1,1", "“P999”不存在或不可用，是否新增？"},
};

INSTANTIATE_TEST_SUITE_P(Sale, ItemTableTest, ::testing::ValuesIn(kItems),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST_F(LinesTest, TheCustomItemsOfAnItemGetTheirDefaultsAndTheFixedOneStaysClosed) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "A101");
  EXPECT_EQ(Shown(w, 1, G::colCustom0), "02 灰色");
  EXPECT_EQ(Shown(w, 1, G::colCustom1), "S 标准款");
  EXPECT_EQ(CellPlace(w), "1,2");
  Tab();
  EXPECT_NE(CellPlace(w), "1,3") << "Tab passes the fixed style by";
  EXPECT_EQ(Shown(w, 1, G::colCustom0), "02 灰色");
}

// One line edited column by column: each commit brings the line's amounts and tax and the totals row
// up to date.
TEST_F(LinesTest, PriceQuantityDiscountAndTaxEditsRecalculateTheLineAndTheTotals) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "P101");
  struct Step {
    int col;
    const char* typed;
    const char* line;  // price|price with tax|discount|amount|amount with tax|tax
    const char* totals;
  };
  const Step steps[] = {
      {G::colQuantity, "3", "2.4000|2.7120|100.00|7.20|8.14|0.94", "7.20|8.14|0.94"},
      {G::colPrice, "3", "3.0000|3.3900|100.00|9.00|10.17|1.17", "9.00|10.17|1.17"},
      {G::colPriceTax, "4.52", "4.0000|4.5200|100.00|12.00|13.56|1.56", "12.00|13.56|1.56"},
      {G::colDiscountRate, "90", "4.0000|4.5200|90.00|10.80|12.20|1.40", "10.80|12.20|1.40"},
      {G::colCurrAmountTax, "20", "6.5552|7.4074|90.00|17.70|20.00|2.30", "17.70|20.00|2.30"},
      {G::colTaxName, "VAT9", "6.5552|7.1452|90.00|17.70|19.29|1.59", "17.70|19.29|1.59"},
      // From 500 pieces the customer's price by quantity holds.
      {G::colQuantity, "600", "2.0734|2.2600|90.00|1,119.63|1,220.40|100.77", "1,119.63|1,220.40|100.77"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("column ") + std::to_string(s.col) + " typed " + s.typed);
    TypeCell(w, 1, s.col, s.typed);
    EXPECT_EQ(RowText(w, 1, {G::colPrice, G::colPriceTax, G::colDiscountRate, G::colCurrAmount, G::colCurrAmountTax,
                             G::colCurrTax}),
              s.line);
    EXPECT_EQ(Total(w, G::colCurrAmount) + "|" + Total(w, G::colCurrAmountTax) + "|" + Total(w, G::colCurrTax), s.totals);
  }
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Order(w).blnIsChanged);
}

// A bill in yen (no decimals) at 25 yen to the local currency: the local amounts keep their cents, in
// the line, in the totals and in what is stored, whichever figure of the line was typed last.
TEST_F(LinesTest, LocalMoneyOfABillInACurrencyWithoutDecimalsKeepsItsCents) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  ClickField(w, 17);  // the sale region, a required segment
  Type("01");
  ClickField(w, 9);
  Type("JPY");
  input::press(key::Return);
  ClickField(w, 8);
  Type("25");
  input::press(key::Return);
  TypeCell(w, 1, G::colItem, "P101");
  const std::initializer_list<int> local{G::colAmount, G::colAmountTax, G::colTax};
  struct Step {
    int col;
    const char* typed;
    const char* bill;   // amount|amount with tax|tax, in yen
    const char* local;  // the same in local money
  };
  const Step steps[] = {
      {G::colQuantity, "1234", "61,700|69,721|8,021", "2,468.00|2,788.84|320.84"},
      {G::colCurrAmountTax, "69,721", "61,700|69,721|8,021", "2,468.00|2,788.84|320.84"},
      {G::colPrice, "50.4", "62,194|70,279|8,085", "2,487.74|2,811.15|323.41"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("column ") + std::to_string(s.col) + " typed " + s.typed);
    TypeCell(w, 1, s.col, s.typed);
    EXPECT_EQ(RowText(w, 1, {G::colCurrAmount, G::colCurrAmountTax, G::colCurrTax}), s.bill);
    EXPECT_EQ(RowText(w, 1, local), s.local);
    EXPECT_EQ(Total(w, G::colAmount) + "|" + Total(w, G::colAmountTax) + "|" + Total(w, G::colTax), s.local);
  }
  input::keyDown(key::Control, ui::CtrlMask);
  input::press(key::Return, ui::CtrlMask);
  input::keyUp(key::Control);
  Pump();
  ASSERT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 3) << LastBox();
  EXPECT_EQ(connection->Scalar("SELECT dblAmount || '|' || dblTaxAmount FROM SaleOrderDetail WHERE lngSaleOrderID = "
                               "(SELECT MAX(lngSaleOrderID) FROM SaleOrder)").toText(),
            "2487.74|323.41");
}

TEST_F(LinesTest, BadNumbersAreRefusedAndTheCellKeepsItsValue) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "P101");
  TypeCell(w, 1, G::colQuantity, "3");
  struct Case {
    int col;
    const char* typed;
    const char* box;
  };
  const Case cases[] = {
      {G::colDiscountRate, "0", "扣率必须大于等于0.01！"},
      {G::colDiscountRate, "120", "扣率的有效输入范围为0.01～100！"},
      {G::colPrice, "-1", "此单据中单价不能小于0！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string before = Shown(w, 1, c.col);
    ClickCell(w, 1, c.col);
    Type(c.typed);
    Tab();
    EXPECT_EQ(LastBox(), c.box);
    EXPECT_EQ(Shown(w, 1, c.col), before);
    EXPECT_EQ(CellPlace(w), "1," + std::to_string(c.col)) << "the input stays on the cell";
    input::press(key::Escape);
    Type(before);
  }
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "8.14");
}

TEST_F(LinesTest, QuantitiesConvertBetweenUnitsWithTheDigitsOfEach) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "P103");
  TypeCell(w, 1, G::colQuantity, "2500");
  EXPECT_EQ(RowText(w, 1, {G::colUnit, G::colQuantity, G::colAuxUnit, G::colAuxQuantity}), "千克|2,500.000|吨|2.500");
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "187,500.00");
  // The line in tonnes: the quantity is converted, the prices follow per tonne, the amounts stay.
  TypeCell(w, 1, G::colUnit, "吨");
  EXPECT_EQ(RowText(w, 1, {G::colUnit, G::colQuantity, G::colPrice, G::colPriceTax}), "吨|2.500|66,371.6814|75,000.0000");
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "187,500.00");
  TypeCell(w, 1, G::colQuantity, "0.0014");
  EXPECT_EQ(Shown(w, 1, G::colQuantity), "0.001") << "three digits for tonnes";
  TypeCell(w, 1, G::colUnit, "千克");
  EXPECT_EQ(RowText(w, 1, {G::colUnit, G::colQuantity, G::colPrice}), "千克|1.000|66.3717");
}

TEST_F(LinesTest, APurchaseLineOfPaperIsBoughtByTheBoxAndConvertedToReams) {
  NewPurchaseFor("V101");
  FrmPurchaseOrder& w = Purchase();
  TypeCell(w, 1, G::colItem, "P102");
  EXPECT_EQ(Shown(w, 1, G::colUnit), "箱10包");
  TypeCell(w, 1, G::colQuantity, "5");
  const std::string amount = Total(w, G::colCurrAmountTax);
  TypeCell(w, 1, G::colUnit, "包");
  EXPECT_EQ(Shown(w, 1, G::colQuantity), "50");
  EXPECT_EQ(Total(w, G::colCurrAmountTax), amount) << "the same paper costs the same";
  TypeCell(w, 1, G::colQuantity, "7");
  TypeCell(w, 1, G::colUnit, "箱10包");
  EXPECT_EQ(Shown(w, 1, G::colQuantity), "1") << "no digits for boxes: 0.7 rounds";
}

// An item counted beside in an auxiliary unit: the quantity typed shows its auxiliary quantity through
// the group factor (the quantity in the line's unit times it gives the auxiliary quantity), and the bill
// stores both in the item's base unit.
struct AuxCase {
  const char* name;
  bool purchase;
  const char* partner;
  const char* item;
  const char* quantity;
  const char* shown;   // unit|quantity|auxiliary unit|auxiliary quantity|group factor
  const char* stored;  // dblQuantity|dblFactor|dblQuantityAux
};

class AuxUnitTableTest : public LinesTest, public ::testing::WithParamInterface<AuxCase> {};

TEST_P(AuxUnitTableTest, TypedQuantityShowsAndStoresItsAuxiliaryQuantity) {
  const AuxCase& c = GetParam();
  if (c.purchase)
    NewPurchaseFor(c.partner);
  else
    NewSaleFor(c.partner);
  BillWindow& w = c.purchase ? static_cast<BillWindow&>(Purchase()) : Sale();
  ClickField(w, 17);  // the kind's flexible segment is required
  Type("01");
  TypeCell(w, 1, G::colItem, c.item);
  TypeCell(w, 1, G::colQuantity, c.quantity);
  EXPECT_EQ(RowText(w, 1, {G::colUnit, G::colQuantity, G::colAuxUnit, G::colAuxQuantity, G::colGroupFactor}), c.shown);
  input::keyDown(key::Control, ui::CtrlMask);
  input::press(key::Return, ui::CtrlMask);
  input::keyUp(key::Control);
  Pump();
  const std::string table = c.purchase ? "PurchaseOrder" : "SaleOrder";
  EXPECT_EQ(connection->Scalar("SELECT dblQuantity || '|' || dblFactor || '|' || dblQuantityAux FROM " + table +
                               "Detail WHERE lng" + table + "ID = (SELECT MAX(lng" + table + "ID) FROM " + table + ")")
                .toText(),
            c.stored)
      << LastBox();
}

// A box holds 12 chairs, a tonne 1,000 kg: 24 chairs are 2 boxes, 1,500 kg of steel 1.5 t.
const AuxCase kAuxItems[] = {
    {"SaleChairsByThePiece", false, "C001", "A001", "24", "个|24|箱|2|0.0833333333", "24.0|0.0833333333|24.0"},
    {"SaleSteelByTheKilogram", false, "C001", "B001", "1500", "千克|1,500.000|吨|1.500|0.001", "1500.0|0.001|1500.0"},
    {"PurchaseChairsByTheBox", true, "V002", "A001", "2", "箱|2|箱|2|1.", "24.0|1.0|24.0"},
    {"PurchaseSteelByTheKilogram", true, "V001", "B001", "1500", "千克|1,500.000|吨|1.500|0.001", "1500.0|0.001|1500.0"},
};

INSTANTIATE_TEST_SUITE_P(BothKinds, AuxUnitTableTest, ::testing::ValuesIn(kAuxItems),
                         [](const ::testing::TestParamInfo<AuxCase>& info) { return std::string(info.param.name); });

TEST_F(LinesTest, AKitBringsItsComponentLinesPricedAsTheItemsStandardSalePrice) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "K101");
  ASSERT_EQ(w.GrdCol.Rows(), 3);
  // Their tax shows as a picked item's does.
  EXPECT_EQ(RowText(w, 1, {G::colItem, G::colUnit, G::colQuantity, G::colPriceTax, G::colCurrAmountTax, G::colTaxName}),
            "P101 签字笔|个|10|2.8250|28.25|增值税13%");
  EXPECT_EQ(RowText(w, 2, {G::colItem, G::colUnit, G::colQuantity, G::colPriceTax, G::colCurrAmountTax, G::colTaxName}),
            "P102 复印纸|包|2|28.2500|56.50|增值税13%");
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "84.75");
  EXPECT_TRUE(Order(w).blnIsChanged);
  // A component line is a line like any other: its quantity reprices it by the customer's prices.
  TypeCell(w, 1, G::colQuantity, "4");
  EXPECT_EQ(RowText(w, 1, {G::colPrice, G::colCurrAmountTax}), "2.4000|10.85");
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "67.35");
}

TEST_F(LinesTest, ABomChosenFillsItsKindAndPositionAndAnotherKindDropsIt) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "M101");
  ASSERT_EQ(CellPlace(w), "1,8");
  TypeCell(w, 1, G::colBom, "BOM-M101");
  EXPECT_EQ(RowText(w, 1, {G::colBomType, G::colBom, G::colBomID, G::colPosition, G::colPositionID}),
            "制造BOM|BOM-M101 V1|101|01-02 总部仓库B区|3");
  TypeCell(w, 1, G::colBomType, "配置BOM");
  EXPECT_EQ(RowText(w, 1, {G::colBomType, G::colBom, G::colBomID}), "配置BOM||0");
  TypeCell(w, 1, G::colBom, "BOM-M101C");
  EXPECT_EQ(RowText(w, 1, {G::colBomType, G::colBom, G::colBomID}), "配置BOM|BOM-M101C V2|102");
  // A line of an item without BOMs opens neither column.
  ClickCell(w, 1, G::colItem);
  input::press(key::Down);
  Type("P101");
  Tab();
  ClickCell(w, 2, G::colBom);
  EXPECT_NE(CellPlace(w), "2,9");
}

// The BOM kind's list opens on the kind of its own line, whichever line it served before; the kind
// typed there is that line's.
TEST_F(LinesTest, TheBomKindOpensOnTheKindOfItsOwnLine) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "M101");
  TypeCell(w, 1, G::colBomType, "配置BOM");
  TypeItemBelow(w, 1, "M101");
  ASSERT_EQ(CellPlace(w), "2,8");
  EXPECT_EQ(Input(w)->Text(), "") << "the new line holds no kind";
  ClickCell(w, 1, G::colBomType);
  EXPECT_EQ(Input(w)->Text(), "配置BOM");
  input::press(key::Down);
  ASSERT_EQ(CellPlace(w), "2,8");
  EXPECT_EQ(Input(w)->Text(), "");
  Type("配置BOM");
  Tab();
  EXPECT_EQ(RowText(w, 1, {G::colBomType}) + "/" + RowText(w, 2, {G::colBomType}), "配置BOM/配置BOM");
  ClickCell(w, 2, G::colBomType);
  Type("制造BOM");
  input::press(key::Up);
  ASSERT_EQ(CellPlace(w), "1,8");
  EXPECT_EQ(Input(w)->Text(), "配置BOM");
  EXPECT_EQ(RowText(w, 1, {G::colBomType}) + "/" + RowText(w, 2, {G::colBomType}), "配置BOM/制造BOM");
}

// A position typed over a line that holds none, reached by Down from a line that holds one, is that
// line's own: a text that names no position is asked about and taken nowhere, whatever the list showed
// on the line above.
TEST_F(LinesTest, APositionTypedThatNamesNoneIsAskedAboutNotTakenFromTheLineAbove) {
  NewPurchaseFor("V001");
  FrmPurchaseOrder& w = Purchase();
  TypeCell(w, 1, G::colItem, "P101");
  TypeItemBelow(w, 1, "P102");
  TypeCell(w, 2, G::colPosition, "");
  ASSERT_EQ(RowText(w, 1, {G::colPositionID}) + "/" + RowText(w, 2, {G::colPosition, G::colPositionID}), "2/|0");
  ClickCell(w, 1, G::colPosition);
  input::press(key::Down);
  ASSERT_EQ(CellPlace(w), "2,14");
  responder->answer(ui::vbNo);
  Type("zz");
  Tab();
  EXPECT_EQ(LastBox(), "“zz”不存在或不可用，是否新增？");
  EXPECT_EQ(CellPlace(w), "2,14") << "refused, the input stays";
  EXPECT_EQ(RowText(w, 2, {G::colPosition, G::colPositionID}), "|0");
  Type("02");
  Tab();
  EXPECT_EQ(RowText(w, 2, {G::colPosition, G::colPositionID}), "02 天津中转库|4");
  EXPECT_EQ(RowText(w, 1, {G::colPositionID}), "2");
}

TEST_F(LinesTest, TheInformationLineFollowsTheCurrentLine) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "P101");
  TypeItemBelow(w, 1, "P103");
  const std::string copper = w.lblNote(1).Caption();
  EXPECT_EQ(copper.substr(0, copper.find(" 采购")), " 库存量：8500.000 可用量：8500.000");
  ClickCell(w, 1, G::colQuantity);
  const std::string pens = w.lblNote(1).Caption();
  EXPECT_EQ(pens.substr(0, pens.find(" 采购")), " 库存量：1200 可用量：1200");
  EXPECT_NE(pens.find("本币含税零售价：3.0000"), std::string::npos) << pens;
  ClickCell(w, 2, G::colQuantity);
  EXPECT_EQ(w.lblNote(1).Caption(), copper);
}

}  // namespace
}  // namespace lines_test
