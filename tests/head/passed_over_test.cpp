// What the clerk passes over in a bill's head keeps what it holds. Every place of a stored bill's head
// opened and left with nothing typed, by each key and by a click on the next place, changes nothing the
// bill holds: a currency does not read its rate again nor rescale the lines, a term does not work the due
// date out again, a date left backwards is not lost. A date typed and left by any key stays as typed.
#include <gtest/gtest.h>

#include <ostream>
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

// A bill whose head holds what other documents rely on, and what the clerk may do on it.
struct HeldBill {
  const char* name;
  bool sale;
  host::Long id;
  const char* setUp;
  host::Long login;  // the operator logged in
  bool opens;        // the head opens its inputs
  bool takesNote;    // the note typed at the end is saved, and only it
};

const HeldBill kHeldBills[] = {
    // Stock documents executed lines of XS0001 (made unapproved) and of CG0001 (in dollars here, at a rate
    // of more digits than the field shows): their partner and currency are held.
    {"SaleChosen", true, 1, "UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1;", 1, true, true},
    {"PurchaseChosen", false, 1,
     "UPDATE PurchaseOrder SET lngCurrencyID = 2, dblRate = 7.151234 WHERE lngPurchaseOrderID = 1;", 1, true, true},
    // In approval, still open to its maker's changes (whose save would ask to start the approval again:
    // nothing is typed to save); the purchase order's lines executed besides.
    {"SaleInApproval", true, 2, "UPDATE SaleOrder SET lngOperatorID = 1, bytStatus = 1 WHERE lngSaleOrderID = 2;", 1,
     true, false},
    {"PurchaseInApproval", false, 1, "UPDATE PurchaseOrder SET bytStatus = 1 WHERE lngPurchaseOrderID = 1;", 1, true,
     false},
    // Seen only in part: operator 2 views other makers' bills, not those of a department outside its rights.
    {"SaleSeenInPart", true, 1,
     "INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5002);"
     "UPDATE SaleOrder SET lngDepartmentID = 3 WHERE lngSaleOrderID = 1;",
     2, false, false},
    {"PurchaseSeenInPart", false, 1,
     "INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5101), (2, 5102);"
     "UPDATE PurchaseOrder SET lngDepartmentID = 3 WHERE lngPurchaseOrderID = 1;",
     2, false, false},
};

struct TypedBackCase {
  HeldBill bill;
  Leave how;
};

void PrintTo(const TypedBackCase& c, std::ostream* os) { *os << c.bill.name << c.how.name; }

class TypedBackTest : public PassedOverHeadTest, public ::testing::WithParamInterface<TypedBackCase> {};

// Every place of the head with a lock or a check (the partner, the template, the organization, the
// currency, the rate) opened, typed back with what it shows, and left the case's way: nothing is
// refused, nothing changes, and the note typed after is saved where the bill takes it.
TEST_P(TypedBackTest, APlaceTypedBackWithWhatItShowsIsNeverRefusedAndChangesNothing) {
  const TypedBackCase& c = GetParam();
  connection->ExecuteScript(c.bill.setUp);
  if (c.bill.login != 1) LoginAs(c.bill.login);
  if (c.bill.sale)
    ShowSale(c.bill.id);
  else
    ShowPurchase(c.bill.id);
  BillWindow& w = c.bill.sale ? static_cast<BillWindow&>(Sale()) : static_cast<BillWindow&>(Purchase());
  ASSERT_TRUE(w.IsLoaded());
  const std::string head = c.bill.sale ? "SaleOrder" : "PurchaseOrder";
  auto expected = db::Connection::Open(":memory:");
  commands_test::CopyDatabase(*connection, *expected);
  if (c.bill.takesNote)
    expected->Execute("UPDATE " + head + " SET strNote = TRIM(strNote) || '乙' WHERE lng" + head + "ID = ?1",
                      {c.bill.id});

  // What a place shows, as the clerk types it back: a list's code (the template has its name alone).
  const auto shown = [](const std::string& caption, bool code) {
    const std::string text = caption.substr(caption.find_first_not_of(' ') == std::string::npos ? 0 : caption.find_first_not_of(' '));
    return code ? text.substr(0, text.find(' ')) : text;
  };
  const auto typeBack = [&](const std::string& text) {
    SCOPED_TRACE(text);
    // A place that opens no input (the organization, any place of a bill that takes nothing) is left by
    // nothing but the click on the next place.
    const bool opened = Place(w) != "parked";
    Type(text);
    if (opened) LeaveBy(c.how);
    // A key that leads onto a check box marks the bill changed there, as a click on the box does.
    if (Order(w).bytRegion == brennick::InputRegion::CheckBox) Order(w).blnIsChanged = false;
  };
  // The organization is clicked right after the partner, whose input the bill shown opens.
  for (int f : {-1, 16, -5, 9, 8}) {
    if (f < 0) {
      input::click(w.lblHead(-f));
      typeBack(shown(w.lblHead(-f).Caption(), f == -1));
      continue;
    }
    if (!w.lblField(f).Visible()) continue;
    SCOPED_TRACE("field " + std::to_string(f));
    ClickField(w, f);
    typeBack(shown(w.lblField(f).Caption(), f != 8));
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_FALSE(Order(w).blnIsChanged) << "nothing was changed";
  if (c.bill.takesNote) {
    input::click(w.lblMemo(1));
    input::press(key::End);
    input::typeText("乙");
  }
  input::press(key::Return, ui::CtrlMask);
  Pump();
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  const std::string changes = commands_test::Differences(commands_test::Everything(*expected, true),
                                                         commands_test::Everything(*connection, true));
  EXPECT_TRUE(changes.empty()) << changes;
}

std::vector<TypedBackCase> TypedBackCases() {
  std::vector<TypedBackCase> cases;
  // A bill that takes nothing opens no input to leave: a click on each place is all there is.
  for (const HeldBill& bill : kHeldBills)
    for (const Leave& how : kEveryWay)
      if (bill.opens || how.key == 0) cases.push_back({bill, how});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, TypedBackTest, ::testing::ValuesIn(TypedBackCases()),
                         [](const auto& info) { return std::string(info.param.bill.name) + info.param.how.name; });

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
