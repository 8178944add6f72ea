// Bill types, templates and prefixes, lists and their checks, options, switches and colours of the
// business-rules service; what is not provided yet says so by name.
#include "fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/responder.h"

namespace {

using refhost_test::HostTest;

class Rules : public HostTest {
 protected:
  // Calls host->BusinessRules() again on every use, so each case asks the host for the service
  // instead of keeping a reference.
  host::BusinessRulesService& rules() { return *host->BusinessRules(); }
};

TEST_F(Rules, DefaultBillTypesAndTheTypeCombo) {
  host::Long id = 0;
  std::string name;
  // Kind 3 gives bill type 12 and kind 1 gives bill type 1; the ID and the name both come back
  // through the reference arguments.
  ASSERT_TRUE(rules().GetDefaultBillType(3, id, name));
  EXPECT_EQ(id, 12);
  EXPECT_EQ(name, "销售订单");
  ASSERT_TRUE(rules().GetDefaultBillType(1, id, name));
  EXPECT_EQ(id, 1);
  EXPECT_EQ(name, "采购订单");
  // 77 shows that when kind 2 has no default, the call returns false and leaves id as it was.
  id = 77;
  EXPECT_FALSE(rules().GetDefaultBillType(2, id, name));
  EXPECT_EQ(id, 77);

  EXPECT_EQ(rules().GetReceiptTypeName(112), "外销订单");
  EXPECT_EQ(rules().GetReceiptTypeName(13), "销售出库单");  // a document type the host lists too
  // An unknown type ID gives an empty name, not an error.
  EXPECT_EQ(rules().GetReceiptTypeName(999), "");
  // Spaces around the text are trimmed before it is matched, and a name no type has answers 0.
  EXPECT_EQ(rules().LookupIDByText(" 外销订单 "), 112);
  EXPECT_EQ(rules().LookupIDByText("没有"), 0);

  ui::Form form("FrmSaleOrder");
  ui::ComboBox combo(&form, "cmbInput");
  // The old item shows that filling replaces the list: afterwards only the two types of kind 3
  // remain, each carrying its type ID as item data.
  combo.AddItem("旧内容");
  ASSERT_TRUE(rules().FillTypeCombo(&combo, 3));
  ASSERT_EQ(combo.ListCount(), 2);
  EXPECT_EQ(combo.List(0), "销售订单");
  EXPECT_EQ(combo.List(1), "外销订单");
  EXPECT_EQ(combo.ItemData(1), 112);
  ui::Label label(&form, "lblHead", 3);
  // Only a combo box can be filled; any other control, here a label, makes the service throw
  // host::Error.
  EXPECT_THROW(rules().FillTypeCombo(&label, 3), host::Error);
}

TEST_F(Rules, TemplatesAndPrefixesOfBillTypes) {
  host::Long templateID = 0;
  std::string prefix;
  // Bill type 12 gives template 1 with prefix XS, and 112 has its own prefix WX; an unknown type
  // returns false.
  ASSERT_TRUE(rules().GetDefaultTemplateAndPrefix(12, templateID, prefix, 1));
  EXPECT_EQ(templateID, 1);
  EXPECT_EQ(prefix, "XS");
  ASSERT_TRUE(rules().GetDefaultTemplateAndPrefix(112, templateID, prefix, 1));
  EXPECT_EQ(prefix, "WX");
  EXPECT_FALSE(rules().GetDefaultTemplateAndPrefix(999, templateID, prefix, 1));

  // The prefix last used with a template wins for new bills of it; it is kept cut to 6 units.
  EXPECT_TRUE(rules().SaveTemplatePrefix(12, 1, " 销售订单号 ", 0, 1));
  // The saved text is trimmed and cut: five characters go in and the first three come back as the
  // prefix.
  ASSERT_TRUE(rules().GetDefaultTemplateAndPrefix(12, templateID, prefix, 1));
  EXPECT_EQ(prefix, "销售订");
  // Template 0 cannot take a prefix, so the save is refused.
  EXPECT_FALSE(rules().SaveTemplatePrefix(12, 0, "AB", 0, 1));

  // An entry that does not exist comes back as a null value, not as 0.
  db::Value v = rules().QueryListValue(21, 1, 0);
  EXPECT_EQ(v.toLong(), 2);
  EXPECT_TRUE(rules().QueryListValue(21, 999, 0).isNull());
  EXPECT_EQ(rules().QueryListValue(26, 0, 0).toLong(), 1);  // the organization's first address

  // Each case starts id at the stored template and expects the call to leave either that template
  // or the type's default in it.
  struct Case {
    host::Long type;
    host::Long stored;
    host::Long use;
    bool ok;
  } cases[] = {
      {1, 3, 3, true},   // a purchase template stays
      {1, 1, 2, true},   // a sale template on a purchase order: the type's default
      {12, 0, 1, true},  // none stored: the default
      {12, 99, 1, true},
  };
  for (const auto& c : cases) {
    host::Long id = c.stored;
    std::string text;
    EXPECT_EQ(rules().GetTypeDefaultTemplate(c.type, id, text), c.ok);
    EXPECT_EQ(id, c.use) << c.type << "/" << c.stored;
  }
}

TEST_F(Rules, ListEntriesByCodeAndName) {
  struct Case {
    host::Long list;
    host::Long id;
    const char* code;
    const char* name;
  } cases[] = {
      {2, 1, "01", "销售部"}, {4, 2, "02", "一般客户"}, {5, 2, "USD", "美元"}, {17, 1, "P01", "华东市场推广"},
      {21, 1, "XS01", "销售订单标准格式"}, {34, 2, "002", "王会计"}, {55, 3, "003", "王强"},
      {10, 2, "01-01", "总部仓库A区"}, {20, 2, "02", "灰色"},
  };
  for (const auto& c : cases) {
    std::string code, name;
    ASSERT_TRUE(rules().GetListItemCodeName(c.list, c.id, code, name)) << c.list;
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(name, c.name);
  }
  // "kept" shows that a missing entry returns false and leaves both outputs untouched, while an
  // unknown list throws instead.
  std::string code = "kept", name = "kept";
  EXPECT_FALSE(rules().GetListItemCodeName(2, 99, code, name));
  EXPECT_EQ(code, "kept");
  EXPECT_THROW(rules().GetListItemCodeName(999, 1, code, name), host::Error);
  // An existing list answers its own number as its reference tag; list 999 throws like the lookup
  // above.
  EXPECT_EQ(rules().GetListRefTag(33), 33);
  EXPECT_THROW(rules().GetListRefTag(999), host::Error);
  // The expected name is read straight from the Customer table, so the check holds whatever name
  // the data holds.
  EXPECT_EQ(rules().GetCustomerName(1, 0), connection->Scalar("SELECT strCustomerName FROM Customer WHERE lngCustomerID = 1").toText());
  EXPECT_EQ(rules().GetCustomerName(999, 0), "");
  // Both the leading code and the spaces around the name are removed.
  EXPECT_EQ(rules().StripCodePrefix("01 人民币"), "人民币");
  EXPECT_EQ(rules().StripCodePrefix(" 人民币 "), "人民币");
}

TEST_F(Rules, LeafEntriesOfLists) {
  // The answer is -1 for yes and 0 for no; a missing entry also answers 0.
  EXPECT_EQ(rules().IsLeafEntry(10, 2), -1);  // a detail position
  EXPECT_EQ(rules().IsLeafEntry(10, 1), 0);   // the warehouse above it
  EXPECT_EQ(rules().IsLeafEntry(10, 99), 0);  // not there
  EXPECT_EQ(rules().IsLeafEntry(2, 1), -1);   // departments have no levels
  EXPECT_EQ(rules().IsLeafEntry(20, 1), -1);
  // Unlike CheckReferenceValid, which passes list 999, an unknown list is an error here.
  EXPECT_THROW(rules().IsLeafEntry(999, 1), host::Error);
}

TEST_F(Rules, ReferenceChecksTellTheUserAndAnswerMinusOne) {
  // Installed before any check, so the boxes the checks show are recorded instead of waiting for a
  // user.
  auto& responder = ui::TestResponder::install();
  struct Case {
    host::Long list;
    host::Long id;
    host::Long answer;
    const char* message;
  } cases[] = {
      {2, 1, 0, ""},
      {2, 0, 0, ""},                        // nothing chosen
      {2, 4, -1, "“原市场部”已停用！"},    // inactive
      {2, 99, -1, "“原市场部”不存在！"},
      {999, 5, 0, ""},                      // a list the host does not keep
  };
  // Each check returns 0 when the entry may be used and -1 when it may not, writing the reason to
  // message.
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(rules().CheckReferenceValid(0, c.list, c.id, "原市场部", "", "", message), c.answer) << c.id;
    EXPECT_EQ(message, c.message);
  }
  // Only the two refusals showed a box, the same text they wrote to message.
  ASSERT_EQ(responder.boxes().size(), 2u);
  EXPECT_EQ(responder.boxes()[0].text, "“原市场部”已停用！");

  // Operator 2 holds no data right on department 2, so the same check now refuses an entry that is
  // active.
  LoginAs(2);
  std::string message;
  EXPECT_EQ(rules().CheckReferenceValid(0, 2, 2, "采购部", "", "", message), -1);  // no data right
  EXPECT_EQ(message, "您没有使用“采购部”的权限！");
}

TEST_F(Rules, StatusWordsOptionsSwitchesAndColours) {
  EXPECT_EQ(rules().GetConfirmStatusText(0), "未审批");
  EXPECT_EQ(rules().GetConfirmStatusText(2), "已审批");
  EXPECT_EQ(rules().GetConfirmStatusText(3), "错误");
  EXPECT_EQ(rules().GetConfirmStatusText(4), "");
  EXPECT_EQ(rules().GetPeriodCheckMode(12), 0);

  // Starting with three 9s shows that the call resizes the array to five entries and zeroes them;
  // with nothing stored it returns a null value.
  std::vector<host::Byte> options(3, 9);
  EXPECT_TRUE(rules().GetOptionArray(options, 13).isNull());
  EXPECT_EQ(options, std::vector<host::Byte>(5, 0));
  connection->Execute("UPDATE OptionArray SET bytValue = 2 WHERE lngKind = 13 AND intIndex = 3");
  rules().GetOptionArray(options, 13);
  EXPECT_EQ(options[3], 2);

  host::Integer on = 5, other = 0;
  // The switch reads 0 at first; -1 saved for bill type 12 reads back as -1 while bill type 1
  // stays 0, so it is kept per bill type.
  rules().ReadAutoAlarmSwitch(12, on, other, 0);
  EXPECT_EQ(on, 0);
  rules().SaveAutoAlarmSwitch(12, -1, 0, 0, -1);
  rules().ReadAutoAlarmSwitch(12, on, other, 0);
  EXPECT_EQ(on, -1);
  rules().ReadAutoAlarmSwitch(1, on, other, 0);
  EXPECT_EQ(on, 0);

  host::BillColorSettings colors;
  rules().GetColorSettings(colors);
  EXPECT_EQ(colors.color(4), 12632256);
  EXPECT_EQ(colors.color(9), 16777215);
  // A ColorSetting row for template 1 overrides colour 4 only.
  connection->Execute("INSERT INTO ColorSetting VALUES (1, 4, 255)");
  host::Long templateID = 1;
  host::Integer a = 0, b = 0;
  const auto own = rules().GetTemplateColorSettings(nullptr, templateID, a, b);
  EXPECT_EQ(own.color(4), 255);
  EXPECT_EQ(own.color(9), 16777215);  // the rest from the defaults
  ui::Form form("FrmSaleOrder");
  host::BillColorSettings applied = own;
  // The host object records each application with the form's name and the exact settings, which
  // the test reads back through BusinessRulesObject.
  rules().ApplyColorSettings(&form, applied, a, b);
  ASSERT_EQ(host->BusinessRulesObject().Applied().size(), 1u);
  EXPECT_EQ(host->BusinessRulesObject().Applied()[0].form, "FrmSaleOrder");
  EXPECT_EQ(host->BusinessRulesObject().Applied()[0].colors, own);
}

TEST_F(Rules, ATemplatePrintsInItsFormatAndOthersInTheFirst) {
  struct Case {
    host::Long templateID;
    host::Long format;
    host::Integer special;
  } cases[] = {{1, 1, host::vbFalse}, {3, 2, host::vbTrue}, {99, 1, host::vbFalse}};
  for (const Case& c : cases) {
    // 7 is neither vbTrue nor vbFalse, so each case proves that the call writes the flag.
    host::Integer special = 7;
    EXPECT_EQ(rules().GetTemplatePrintInfo(c.templateID, special, 0, 0), c.format) << c.templateID;
    EXPECT_EQ(special, c.special) << c.templateID;
  }
  EXPECT_TRUE(host->Objects()->CreatePrintEngine()) << "a new print engine for each print";
}

}  // namespace
