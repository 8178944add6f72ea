// Each head place of a new sale order typed into as a person does: a valid code, an unknown code, an
// empty text and, for the places the bill keeps read-only, a click that opens nothing.
#include <gtest/gtest.h>

#include "boundary/module_public.h"
#include "fixture.h"

namespace head_test {
namespace {

struct FieldCase {
  const char* name;
  int field;           // head field; -1 the partner label
  const char* typed;
  const char* caption;  // what the place shows after Tab (nullptr: refused)
  long id;              // the entry ID it holds after Tab (list places)
  const char* box;      // the message shown, "" for none
};

// Where the input stands on the case's place: the partner label or its head field.
std::string PlaceOf(const FieldCase& c) { return c.field < 0 ? "1/1" : "2/" + std::to_string(c.field); }

// Each case's test is named by the case.
std::string CaseName(const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; }

class FieldTableTest : public HeadTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTableTest, TypedThenTab) {
  const FieldCase& c = GetParam();
  NewSale();
  FrmSaleOrder& w = Sale();
  clsOrder& order = Order(w);
  if (c.field >= 0) ClickField(w, c.field);
  ASSERT_EQ(Place(w), PlaceOf(c));
  ASSERT_TRUE(InputHasFocus(w));
  const std::string before = c.field < 0 ? w.lblHead(1).Caption() : w.lblField(c.field).Caption();
  // An unknown code is not added: the question is answered No.
  if (std::string(c.box).find("是否新增") != std::string::npos) responder->answer(ui::vbNo);
  Type(c.typed);
  Tab();

  EXPECT_EQ(LastBox(), c.box);
  if (!c.caption) {
    // Refused: the place is as it was, the input stays on it with the focus.
    EXPECT_EQ(c.field < 0 ? w.lblHead(1).Caption() : w.lblField(c.field).Caption(), before);
    EXPECT_EQ(Place(w), PlaceOf(c));
    EXPECT_TRUE(InputHasFocus(w));
    EXPECT_FALSE(order.blnIsChanged);
    return;
  }
  if (c.field < 0) {
    EXPECT_EQ(w.lblHead(1).Caption(), c.caption);
    EXPECT_EQ(w.lblHead(0).Tag(), std::to_string(c.id));
  } else {
    EXPECT_EQ(w.lblField(c.field).Caption(), c.caption);
    EXPECT_EQ(order.getFieldID(c.field), c.id);
  }
  EXPECT_EQ(order.blnIsChanged, std::string(c.caption) != before);
  EXPECT_NE(Place(w), PlaceOf(c)) << "Tab moved on";
}

const FieldCase kCases[] = {
    {"PartnerCode", -1, "C001", "C001 北京远航科技有限公司", 1, ""},
    {"PartnerName", -1, "上海明达商贸有限公司", "C002 上海明达商贸有限公司", 2, ""},
    {"PartnerUnknown", -1, "Z999", nullptr, 0, "“Z999”不存在或不可用，是否新增？"},
    {"PartnerEmpty", -1, "", "", 0, ""},
    {"EmployeeCode", 4, "001", "001 张伟", 1, ""},
    {"EmployeeUnknown", 4, "999", nullptr, 0, "“999”不存在或不可用，是否新增？"},
    {"EmployeeEmpty", 4, "", "", 0, ""},
    {"DepartmentCode", 5, "02", "02 采购部", 2, ""},
    {"DepartmentUnknown", 5, "销售一部", nullptr, 0, "“销售一部”不存在或不可用，是否新增？"},
    {"ProjectCode", 6, "P02", "P02 政府采购项目", 2, ""},
    {"ProjectEmpty", 6, "", "", 0, ""},
    {"CurrencyCode", 9, "USD", "USD 美元", 2, ""},
    {"CurrencyUnknown", 9, "EUR", nullptr, 0, "“EUR”不存在或不可用，是否新增？"},
    {"TermCode", 12, "02", "02 月结30天", 2, ""},
    {"TermInactive", 12, "03", nullptr, 0, "“03”不存在或不可用，是否新增？"},
    {"ContractText", 13, "HT-2026-9", "HT-2026-9", 0, ""},
    {"ContractEmpty", 13, "", "", 0, ""},
    {"BillDate", 3, "2026-03-25", "2026-03-25", 0, ""},
    {"BillDateNoDate", 3, "2026-02-30", nullptr, 0, "日期格式非法，请重新输入！"},
    {"BillDateEmpty", 3, "", "", 0, ""},
    {"DueDate", 10, "2026-04-30", "2026-04-30", 0, ""},
    {"DueDateBeforeInvoice", 10, "2026-03-01", "2026-03-20", 0, "到期日不能小于开票日！"},
};

INSTANTIATE_TEST_SUITE_P(SaleHead, FieldTableTest, ::testing::ValuesIn(kCases), CaseName);

class PurchaseFieldTableTest : public HeadTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PurchaseFieldTableTest, TypedThenTab) {
  const FieldCase& c = GetParam();
  NewPurchase();
  FrmPurchaseOrder& w = Purchase();
  if (c.field >= 0) ClickField(w, c.field);
  ASSERT_EQ(Place(w), PlaceOf(c));
  if (std::string(c.box).find("是否新增") != std::string::npos) responder->answer(ui::vbNo);
  Type(c.typed);
  Tab();
  EXPECT_EQ(LastBox(), c.box);
  ui::Label& place = c.field < 0 ? w.lblHead(1) : w.lblField(c.field);
  if (!c.caption) {
    EXPECT_EQ(Place(w), PlaceOf(c));
    EXPECT_TRUE(InputHasFocus(w));
    return;
  }
  EXPECT_EQ(place.Caption(), c.caption);
  EXPECT_EQ(c.field < 0 ? brennick::ModulePublic::StrToLng(w.lblHead(0).Tag()) : Order(w).getFieldID(c.field), c.id);
}

const FieldCase kPurchaseCases[] = {
    {"SupplierCode", -1, "V002", "V002 广州家具制造厂", 4, ""},
    {"SupplierUnknown", -1, "V999", nullptr, 0, "“V999”不存在或不可用，是否新增？"},
    {"SupplierEmpty", -1, "", "", 0, ""},
    {"Purchaser", 4, "002", "002 李娜", 2, ""},
    // The employee list of a purchase order holds the purchasers only.
    {"SalesmanIsNoPurchaser", 4, "001", nullptr, 0, "“001”不存在或不可用，是否新增？"},
    {"Department", 5, "02", "02 采购部", 2, ""},
    {"Currency", 9, "USD", "USD 美元", 2, ""},
    {"ContractText", 13, "CG-HT-1", "CG-HT-1", 0, ""},
};

INSTANTIATE_TEST_SUITE_P(PurchaseHead, PurchaseFieldTableTest, ::testing::ValuesIn(kPurchaseCases), CaseName);

class ReadOnlyFieldTest : public HeadTest, public ::testing::WithParamInterface<int> {};

// The click opens nothing, but it leaves the place the input stood on as any click elsewhere does: what
// was typed there is taken, and what is typed after the click lands nowhere.
TEST_P(ReadOnlyFieldTest, AClickOpensNothingAndLeavesThePlaceTheInputStoodOn) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(Place(w), "1/1");
  Type("C002");
  ClickField(w, GetParam());
  EXPECT_EQ(Place(w), "parked") << "no input opens over the field";
  EXPECT_EQ(w.lblHead(1).Caption(), "C002 上海明达商贸有限公司");
  Type("C001");
  input::click(w.lblMemo(1));
  EXPECT_EQ(w.lblHead(0).Tag(), "2") << "typed after the click";
  EXPECT_TRUE(responder->boxes().empty());
}

// The company, the bill number (numbered by the host), the rate of the local currency, the organization.
INSTANTIATE_TEST_SUITE_P(SaleHead, ReadOnlyFieldTest, ::testing::Values(0, 1, 2, 8, 16));

TEST_F(HeadTest, TheRateOfAForeignCurrencyIsTypedStoredAndRefusedWhenNotAboveZero) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 9);
  Type("USD");
  Tab();
  ASSERT_EQ(w.lblField(8).Caption(), "7.1500") << "the last rate on or before the bill date";
  ClickField(w, 8);
  ASSERT_EQ(Place(w), "2/8");
  Type("0");
  Tab();
  // Checked as it is left, before anything is written: the rate the field held comes back.
  EXPECT_EQ(LastBox(), "汇率必须大于零！");
  EXPECT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes().back().caption, "警告信息");
  EXPECT_EQ(Place(w), "2/8");
  EXPECT_EQ(w.lblField(8).Caption(), "7.1500");
  EXPECT_EQ(Input(w)->Text(), "7.1500");
  Type("7.2");
  Tab();
  EXPECT_EQ(w.lblField(8).Caption(), "7.2000");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Rate WHERE lngCurrencyID = 2 AND strDate = '2026-03-20' AND dblRate = 7.2"), 1)
      << "the rate typed is stored for its currency and the bill date at once";
}

TEST_F(HeadTest, AHeadTextRefusesTheCharactersThatEndStatementsWithABeep) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 13);
  Type("HT'0/1$\"2");
  EXPECT_EQ(Input(w)->Text(), "HT012");
  Tab();
  EXPECT_EQ(w.lblField(13).Caption(), "HT012");
}

TEST_F(HeadTest, TheMemoTakesEightyCharactersAndMarksTheBillChanged) {
  NewSale();
  FrmSaleOrder& w = Sale();
  input::click(w.lblMemo(1));
  ASSERT_EQ(Place(w), "6/1");
  Type(std::string(85, 'x'));
  EXPECT_EQ(Input(w)->Text(), std::string(80, 'x'));
  input::press(key::Escape);
  EXPECT_EQ(w.lblMemo(1).Caption(), std::string(80, 'x')) << "Esc commits and goes to the first button";
  EXPECT_EQ(Place(w), "parked");
  EXPECT_EQ(Order(w).bytRegion, brennick::InputRegion::CommandButton);
  EXPECT_TRUE(Order(w).blnIsChanged);
}

TEST_F(HeadTest, AnUnknownPartnerAddedThroughTheHostsDialogLeavesTheLabelAsItWas) {
  NewSale();
  FrmSaleOrder& w = Sale();
  responder->answer(ui::vbYes);
  responder->reply("AddRecord", "C009 杭州新客户");
  Type("杭州新客户");
  Tab();
  EXPECT_EQ(LastBox(), "“杭州新客户”不存在或不可用，是否新增？");
  ASSERT_EQ(responder->dialogs().size(), 1u);
  EXPECT_EQ(responder->dialogs()[0].kind, "AddRecord");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Customer WHERE strCustomerCode = 'C009'"), 1);
  EXPECT_EQ(w.lblHead(0).Tag(), "0");
  EXPECT_EQ(w.lblHead(1).Caption(), "");
}

TEST_F(HeadTest, TheFlexibleFieldShowsTheValuesItHoldsAndKeepsThemWhenLeft) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(w.lblField(17).Tag(), "2");
  ClickField(w, 17);
  ASSERT_EQ(Place(w), "2/17");
  EXPECT_EQ(Input(w), static_cast<host::HostControl*>(&w.ctlFlexibleIn()));
  EXPECT_EQ(Input(w)->Text(), "华东区");
  Tab();
  EXPECT_EQ(w.lblField(17).Caption(), "华东区");
  EXPECT_EQ(w.lblField(17).Tag(), "2");
  EXPECT_FALSE(Order(w).blnIsChanged);
}

TEST_F(HeadTest, ABillThatMayNotBeEditedOpensNothing) {
  ShowSale(1);  // approved
  FrmSaleOrder& w = Sale();
  ASSERT_TRUE(w.IsLoaded());
  input::click(w.lblHead(1));
  ClickField(w, 5);
  input::click(w.lblMemo(1));
  EXPECT_EQ(Place(w), "parked");
  EXPECT_NE(Order(w).bytRegion, brennick::InputRegion::HeadField);
}

// TestVal reads only the organization field's width: 825 twips, not the default layout's.
TEST_F(HeadTest, TestValTellsWhetherTheOrganizationFieldIs825TwipsWide) {
  NewSale();
  FrmSaleOrder& w = Sale();
  EXPECT_EQ(w.lblField(16).Width(), 1260);
  EXPECT_FALSE(Order(w).TestVal());
  for (const auto& [width, expected] : {std::pair{825.0, true}, std::pair{824.0, false}, std::pair{826.0, false}}) {
    w.lblField(16).Width(width);
    EXPECT_EQ(Order(w).TestVal(), expected) << width;
  }
}

}  // namespace
}  // namespace head_test
