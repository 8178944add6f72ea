// What the clerk passes over in a bill's head keeps what it holds. Every place of a stored bill's head
// opened and left with nothing typed, by each key and by a click on the next place, changes nothing the
// bill holds: a currency does not read its rate again nor rescale the lines, a term does not work the due
// date out again, a date left backwards is not lost. A date typed and left by any key stays as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/every_row.h"
#include "fixture.h"

namespace head_test {
namespace {

// A way a person leaves an open input: a key (with the caret put at the text's start or end first, for
// the arrows that leave a text only from its edge), or none: a click on the next place, which the walk makes.
struct Leave {
  const char* name;
  int key;
  int caretFirst = 0;
  bool shift = false;
};

const Leave kEveryWay[] = {{"Up", key::Up},
                           {"ShiftTab", key::Tab, 0, true},
                           {"LeftAtStart", key::Left, key::Home},
                           {"RightAtEnd", key::Right, key::End},
                           {"Down", key::Down},
                           {"Tab", key::Tab},
                           {"Enter", key::Return},
                           {"Esc", key::Escape},
                           {"Click", 0}};

class PassedOverHeadTest : public HeadTest {
 protected:
  static void LeaveBy(const Leave& how) {
    if (how.caretFirst) input::press(how.caretFirst);
    if (how.shift) input::keyDown(key::Shift, ui::ShiftMask);
    if (how.key) input::press(how.key, how.shift ? ui::ShiftMask : 0);
    if (how.shift) input::keyUp(key::Shift);
    Pump();
  }
  // Every head field the clerk may open on the bill shown.
  static std::vector<int> OpenableFields(BillWindow& w) {
    std::vector<int> fields;
    for (int f = 0; f < w.lblField.Count(); ++f)
      if (w.lblField(f).Visible() && !Order(w).HeadField(f).blnReadOnly) fields.push_back(f);
    return fields;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> said;
    for (const auto& box : responder->boxes()) said.push_back(box.text);
    return said;
  }
};

struct StoredCase {
  bool sale;
  Leave how;
};

std::string StoredName(const ::testing::TestParamInfo<StoredCase>& info) {
  return std::string(info.param.sale ? "Sale" : "Purchase") + info.param.how.name;
}

class StoredHeadPassedOverTest : public PassedOverHeadTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredHeadPassedOverTest, EveryPlaceLeftAsItOpenedChangesNothingButTheNoteTyped) {
  const StoredCase& c = GetParam();
  // Both bills in US dollars at a rate of more digits than the field shows, which the rate table does not
  // hold for their dates (7.15 there), and due on 2026-04-20 by a term of 30 days without an invoice
  // date: a currency committed again would read 7.15 and rescale every line, a term would blank the due
  // date.
  connection->ExecuteScript(
      "UPDATE SaleOrder SET lngOperatorID = 1, dblRate = 7.093265, lngTermID = 2, strDueDate = '2026-04-20' "
      "WHERE lngSaleOrderID = 2;"
      "UPDATE ReceiptNumber SET lngOperatorID = 1 WHERE strPrefix = 'XS' AND lngSerial = 2;"
      "UPDATE PurchaseOrder SET lngCurrencyID = 2, dblRate = 7.151234, lngTermID = 2, strDueDate = '2026-04-20' "
      "WHERE lngPurchaseOrderID = 1;");
  const std::string head = c.sale ? "SaleOrder" : "PurchaseOrder";
  const host::Long id = c.sale ? 2 : 1;
  if (c.sale)
    ShowSale(id);
  else
    ShowPurchase(id);
  BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : static_cast<BillWindow&>(Purchase());
  ASSERT_EQ(Order(w).lngNowID, id);
  auto expected = db::Connection::Open(":memory:");
  commands_test::CopyDatabase(*connection, *expected);
  expected->Execute("UPDATE " + head + " SET strNote = TRIM(strNote) || '乙' WHERE lng" + head + "ID = ?1", {id});
  const std::string shownRate = w.lblField(8).Caption();

  // Into the head from the grid's first cell (Shift+Tab leads to the due date), then the partner, the
  // template and every field, each left the case's way. A key that leads onto a check box marks the bill
  // changed there, as a click on the box does; the box is no place of the head and the mark is dropped.
  const auto leave = [&] {
    LeaveBy(c.how);
    if (Order(w).bytRegion == brennick::InputRegion::CheckBox) Order(w).blnIsChanged = false;
  };
  ui::FlexGrid& grid = w.GrdCol;
  input::clickAt(grid, grid.ColPos(1) + grid.ColWidth(1) / 2.0, grid.RowPos(1) + grid.RowHeight(1) / 2.0);
  ASSERT_EQ(Order(w).bytRegion, brennick::InputRegion::GridCell);
  ShiftTab();
  ASSERT_EQ(Place(w), "2/10");
  leave();
  for (int label : {1, 5}) {
    input::click(w.lblHead(label));
    ASSERT_EQ(Place(w), "1/" + std::to_string(label));
    leave();
  }
  for (int f : OpenableFields(w)) {
    SCOPED_TRACE("field " + std::to_string(f));
    ClickField(w, f);
    ASSERT_EQ(Place(w), "2/" + std::to_string(f));
    leave();
  }
  input::click(w.lblMemo(1));
  EXPECT_FALSE(Order(w).blnIsChanged) << "nothing was changed";
  EXPECT_EQ(w.lblField(8).Caption(), shownRate);
  EXPECT_EQ(w.lblField(10).Caption(), "2026-04-20");

  input::press(key::End);
  input::typeText("乙");
  input::press(key::Return, ui::CtrlMask);
  Pump();
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_FALSE(w.IsLoaded()) << "saved and closed";
  const std::string changes = commands_test::Differences(commands_test::Everything(*expected, true),
                                                         commands_test::Everything(*connection, true));
  EXPECT_TRUE(changes.empty()) << changes;
}

std::vector<StoredCase> StoredCases() {
  std::vector<StoredCase> cases;
  for (bool sale : {true, false})
    for (const Leave& how : kEveryWay) cases.push_back({sale, how});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, StoredHeadPassedOverTest, ::testing::ValuesIn(StoredCases()), StoredName);

struct TypedDateCase {
  const char* name;
  bool sale;
  int field;
  const char* month;  // the dates typed, one a way of leaving: this month's 21st to 29th
};

class TypedDateTest : public PassedOverHeadTest, public ::testing::WithParamInterface<TypedDateCase> {};

// A new bill whose partner brings a term of 30 days: a date typed is left each way in turn, then the
// place the key led to is left by a click elsewhere. The date stays as typed, the due date is never
// replaced by the term's.
TEST_P(TypedDateTest, ADateTypedStaysAsTypedWhicheverWayItIsLeft) {
  const TypedDateCase& c = GetParam();
  if (c.sale)
    NewSale();
  else
    NewPurchase();
  BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : static_cast<BillWindow&>(Purchase());
  ASSERT_EQ(Place(w), "1/1");
  Type(c.sale ? "C001" : "V001");
  Tab();
  ASSERT_EQ(Order(w).getFieldID(12), 2);
  int day = 21;
  for (const Leave& how : kEveryWay) {
    SCOPED_TRACE(how.name);
    const std::string typed = std::string(c.month) + "-" + std::to_string(day++);
    ClickField(w, c.field);
    ASSERT_EQ(Place(w), "2/" + std::to_string(c.field));
    Type(typed);
    LeaveBy(how);
    input::click(w.lblMemo(1));
    EXPECT_EQ(w.lblField(c.field).Caption(), typed);
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(NewBills, TypedDateTest,
                         ::testing::Values(TypedDateCase{"SaleBillDate", true, 3, "2026-03"},
                                           TypedDateCase{"SaleDueDate", true, 10, "2026-04"},
                                           TypedDateCase{"PurchaseBillDate", false, 3, "2026-03"},
                                           TypedDateCase{"PurchaseDueDate", false, 10, "2026-04"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry the clerk changed through its list's "<修改>" is no entry passed over: the place takes its new
// code and name as it is left, for a head field and for the partner.
TEST_F(PassedOverHeadTest, AnEntryChangedThroughItsListIsTakenAsItIsLeft) {
  NewSale();
  FrmSaleOrder& w = Sale();
  Type("C001");
  Tab();
  ClickField(w, 6);
  Type("P01");
  Tab();
  ASSERT_EQ(w.lblField(6).Caption(), "P01 华东市场推广");
  ClickField(w, 6);
  auto* list = dynamic_cast<refhost::ListTextControl*>(Input(w));
  ASSERT_NE(list, nullptr);
  responder->reply("EditRecord", "P01 华东市场推广二期");
  list->ChooseRow(1);  // "<修改>"
  Tab();
  EXPECT_EQ(w.lblField(6).Caption(), "P01 华东市场推广二期");
  EXPECT_EQ(Order(w).getFieldID(6), 1);

  input::click(w.lblHead(1));
  list = dynamic_cast<refhost::ListTextControl*>(Input(w));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->ExtraEntries().size(), 3u);
  responder->reply("EditRecord", "C001 北京远航科技集团");
  list->ChooseRow(1);  // "<修改>", which the partner's input commits at once
  EXPECT_EQ(w.lblHead(1).Caption(), "C001 北京远航科技集团");
  EXPECT_EQ(w.lblField(0).Caption(), "北京远航科技集团");
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace head_test
