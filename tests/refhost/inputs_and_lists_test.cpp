// The reference host's input controls, quantity editor, lists, item records, discount rows and
// template column widths.
#include <gtest/gtest.h>

#include "fixture.h"
#include "host/business_rules.h"
#include "host/objects.h"
#include "host/record_class.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "refhost/host_controls.h"

namespace refhost_test {
namespace {

class InputsAndLists : public HostTest {
 protected:
  // Every test here reaches the rules through the host that SetUp built on a fresh in-memory demo
  // database, so rows written by one test are gone in the next.
  host::BusinessRulesService& rules() { return *host->BusinessRules(); }
};

TEST_F(InputsAndLists, ControlsStandOnTheFormUnderTheirNames) {
  ui::Form form("FrmTest");
  auto objects = host->Objects();
  // The name carries an array index: the control is found below under refInput with index 3, and
  // Name() gives the name without it.
  auto list = objects->CreateListText(&form, "refInput(3)");
  auto text = objects->CreateTEdit(&form, "txtInput");
  ASSERT_NE(form.FindControl("refInput", 3), nullptr);
  EXPECT_EQ(list->Control(), form.FindControl("refInput", 3));
  EXPECT_EQ(list->Name(), "refInput");
  EXPECT_EQ(text->Control(), form.FindControl("txtInput"));
  text->Move(10, 20, 300, 255);
  text->Text("abc");
  EXPECT_EQ(text->Left(), 10);
  EXPECT_EQ(text->Width(), 300);
  EXPECT_EQ(text->Text(), "abc");
  // An index that is not a number, and a null form, each throw host::Error instead of making a
  // control.
  EXPECT_THROW(objects->CreateCalEdit(&form, "bad(x)"), host::Error);
  EXPECT_THROW(objects->CreateCalEdit(nullptr, "curInput"), host::Error);
}

TEST_F(InputsAndLists, AListTakesItsRowsAfterTheExtraEntries) {
  ui::Form form("FrmTest");
  auto list = host->Objects()->CreateListText(&form, "refInput(1)");
  com::ComPtr<host::RecordClass> record = host->Objects()->CreateRecordClass();
  host::Long key = 0;
  list->sql(record->GetListSQL(1, -1, key, 0, 0, 0, 0, ""));
  list->Recordset(record->GetListResultset(1, -1, key, 0, 0, 0, 0, ""));
  // The three extra entries take rows 0 to 2, so row 1 holds the second of them and the first
  // active customer by code stands at row 3.
  for (const char* e : {"<新增>", "<修改>", "<删除>"}) list->AddRefer(e);
  auto& control = dynamic_cast<refhost::ListTextControl&>(*list);
  const long customers = Count("SELECT COUNT(*) FROM Customer WHERE blnIsInActive = 0");
  // The row count holds the active customers plus the three extra entries.
  EXPECT_EQ(control.ListRows(), customers + 3);
  EXPECT_EQ(list->TextMatrix(1, 1), "<修改>");
  // Before any choice the list stands on an extra entry, whose Id is 0.
  EXPECT_EQ(list->Id(), 0);
  const long first = connection->Scalar("SELECT lngCustomerID FROM Customer WHERE blnIsInActive = 0 "
                                        "ORDER BY strCustomerCode LIMIT 1").toLong();
  control.ChooseRow(3);
  EXPECT_EQ(list->Id(), first);
  list->SeekId(0);
  EXPECT_EQ(list->Id(), first);  // no such row: the list stays where it was
  // Rows run from 0 to customers + 2, so customers + 3 is one past the end.
  EXPECT_THROW(control.ChooseRow(customers + 3), host::Error);
  EXPECT_THROW(record->GetListSQL(999, 0, key, 0, 0, 0, 0, ""), host::Error);
}

TEST_F(InputsAndLists, PartnerAddressesAreListedForThePartnerOnly) {
  com::ComPtr<host::RecordClass> record = host->Objects()->CreateRecordClass();
  const long partner = connection->Scalar("SELECT lngCustomerID FROM CustomerAddress LIMIT 1").toLong();
  ASSERT_GT(partner, 0);
  host::Long key = 0;
  // List 24 takes the partner's ID as its second argument; inactive addresses are left out of the
  // expected count as well.
  auto rs = record->GetListResultset(24, static_cast<host::Long>(partner), key, 0, 0, 0, 0, "");
  long rows = 0;
  // Rows are counted by stepping the resultset to its end.
  for (; !rs->IsEOF(); rs->MoveNext()) ++rows;
  EXPECT_EQ(rows, Count("SELECT COUNT(*) FROM CustomerAddress WHERE lngCustomerID = ?1 AND blnIsInActive = 0",
                        {partner}));
}

TEST_F(InputsAndLists, QuantityEditorKeepsWhatItIsGiven) {
  auto editor = host->Objects()->CreateQuantityEditor();
  // The digit count set here comes back through the concrete object, and the text comes back as
  // given rather than reformatted.
  editor->IntegerDigits(12);
  editor->Text("3.5");
  auto& object = dynamic_cast<refhost::QuantityEditorObject&>(*editor);
  EXPECT_EQ(object.Digits(), 12);
  EXPECT_EQ(editor->Text(), "3.5");
}

TEST_F(InputsAndLists, ItemRecordsComeFromTheItemTables) {
  const long item = connection->Scalar("SELECT MIN(lngItemID) FROM Item").toLong();
  host::ItemInfoRecord record;
  record.dblPlanPrice = 99;
  // A found item returns -1 and fills the record from the item's row.
  EXPECT_EQ(rules().LoadItemProperties(static_cast<host::Long>(item), record, 0, "", 0), -1);
  EXPECT_EQ(record.lngItemID, item);
  EXPECT_EQ(record.strItemName, connection->Scalar("SELECT strItemName FROM Item WHERE lngItemID = ?1", {item}).toText());
  host::ItemInfoRecord none;
  none.lngItemID = 5;
  // ID 0 returns 0 and resets the record's item ID from 5 to 0; an ID with no row also returns 0.
  EXPECT_EQ(rules().LoadItemProperties(0, none, 0, "", 0), 0);
  EXPECT_EQ(none.lngItemID, 0);
  EXPECT_EQ(rules().LoadItemProperties(999999, none, 0, "", 0), 0);
}

TEST_F(InputsAndLists, CurrencyDecimals) {
  host::Long amount = -1, rate = -1;
  EXPECT_TRUE(rules().GetCurrencyDecimals(host->AccountBase()->LocalCurrencyID(), amount, rate));
  EXPECT_EQ(amount, 2);
  EXPECT_EQ(rate, 4);
  amount = rate = -1;
  // An unknown currency returns false and leaves both outputs as they were.
  EXPECT_FALSE(rules().GetCurrencyDecimals(999, amount, rate));
  EXPECT_EQ(amount, -1);
}

TEST_F(InputsAndLists, DiscountRowsFollowInsertedAndDeletedLines) {
  host::DiscountRows rows;
  // The duplicate 5 is kept once and the rows stay in order.
  for (host::Long r : {2, 5, 5, 7}) rules().AddDiscountRow(rows, r);
  EXPECT_EQ(rows, (host::DiscountRows{2, 5, 7}));
  // With -1, rows at or after 5 move up by one, as after a line inserted at row 5: {2, 5, 7}
  // becomes {2, 6, 8}, and row 2 before it stays.
  rules().ShiftDiscountRows(rows, 5, -1);
  EXPECT_EQ(rows, (host::DiscountRows{2, 6, 8}));
  // With 0, row 6 itself is dropped and the later 8 moves down to 7, as after a line deleted at
  // row 6.
  rules().ShiftDiscountRows(rows, 6, 0);
  EXPECT_EQ(rows, (host::DiscountRows{2, 7}));
  rules().ClearDiscountRows(rows);
  EXPECT_TRUE(rows.empty());
}

TEST_F(InputsAndLists, TemplateColumnWidthsAreKeptPerTemplateAndOperator) {
  ui::Form form("FrmSaleOrder");
  ui::Label head(&form, "lblHead", 4);
  ui::FlexGrid grid(&form, "GrdCol");
  grid.Cols(3);
  head.Tag("1");
  grid.ColWidth(1, 1234);
  EXPECT_TRUE(rules().SaveTemplateColumnWidths(&form, 4, true));
  grid.ColWidth(1, 10);
  EXPECT_TRUE(rules().LoadTemplateColumnWidths(&form, 4));
  EXPECT_EQ(grid.ColWidth(1), 1234);
  // After a reset there is nothing stored, so the load returns false.
  EXPECT_TRUE(rules().ResetTemplateColumnWidths(&form));
  EXPECT_FALSE(rules().LoadTemplateColumnWidths(&form, 4));
  head.Tag("");
  EXPECT_FALSE(rules().SaveTemplateColumnWidths(&form, 4, true));
  ui::Form other("Other");
  EXPECT_FALSE(rules().SaveTemplateColumnWidths(&other, 4, true));
}

// A window closed with the widths its template gave it writes nothing; one column dragged writes that
// column alone, and a column dragged back to the template's width writes it again.
TEST_F(InputsAndLists, OnlyTheColumnWidthsTheUserChangedAreWritten) {
  ui::Form form("FrmSaleOrder");
  ui::Label head(&form, "lblHead", 4);
  ui::FlexGrid grid(&form, "GrdCol");
  ui::Load(form);
  grid.Cols(4);
  head.Tag("1");
  for (long c = 0; c < grid.Cols(); ++c) grid.ColWidth(c, 1000);  // as the template gives them
  // Nothing is stored yet, so the load returns false and the widths stay as the template set them.
  EXPECT_FALSE(rules().LoadTemplateColumnWidths(&form, 4));
  // Lists every stored row as column:width plus a space, ordered by column.
  const auto stored = [&] {
    std::string out;
    auto rs = connection->OpenResultset("SELECT intCol, lngWidth FROM TemplateColumnWidth ORDER BY intCol");
    for (; !rs->IsEOF(); rs->MoveNext()) out += (*rs)[0].toText() + ":" + (*rs)[1].toText() + " ";
    return out;
  };
  // Comparing change stamps shows that the save wrote nothing at all, not just that it wrote the
  // same values.
  const db::ChangeStamp before = connection->Changes();
  EXPECT_TRUE(rules().SaveTemplateColumnWidths(&form, 4, true));
  EXPECT_TRUE(connection->Changes() == before) << stored();
  grid.ColWidth(2, 1500);
  EXPECT_TRUE(rules().SaveTemplateColumnWidths(&form, 4, true));
  EXPECT_EQ(stored(), "2:1500 ");
  grid.ColWidth(2, 1000);
  EXPECT_TRUE(rules().SaveTemplateColumnWidths(&form, 4, true));
  // The one row for column 2 now holds 1000; it is neither removed nor joined by a second row.
  EXPECT_EQ(stored(), "2:1000 ");
}

}  // namespace
}  // namespace refhost_test
