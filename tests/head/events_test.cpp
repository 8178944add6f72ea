// The control events of the two windows that open or commit the head's input: presses on head labels
// (with their drop buttons), head fields and their captions, the address titles and the memo, the right
// button, and the check boxes.
#include <gtest/gtest.h>

#include "controller/restore_on_exit.h"
#include "fixture.h"

namespace head_test {
namespace {

class EventsTest : public HeadTest {};

TEST_F(EventsTest, TheDropButtonOfAHeadLabelOpensItsList) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ui::Label& templ = w.lblHead(5);
  // Exactly at the drop button's left edge the list drops down.
  input::clickAt(templ, templ.Width() - 285, templ.Height() / 2);
  Pump();
  EXPECT_EQ(Place(w), "1/5");
  ASSERT_EQ(responder->dialogs().size(), 1u);
  // The one dialog recorded names refInput(0), which shows that the list of the input dropped
  // down.
  EXPECT_NE(responder->dialogs()[0].detail.find("name=refInput(0)"), std::string::npos);
  // Left of it the input opens closed.
  input::clickAt(w.lblHead(1), 30, 30);
  Pump();
  EXPECT_EQ(Place(w), "1/1");
  // The dialog count stays at 1, so this click opened no list.
  EXPECT_EQ(responder->dialogs().size(), 1u);
}

TEST_F(EventsTest, ACaptionLabelOfTheHeadOpensNothingWhileAFieldCaptionOpensItsField) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 13);
  input::click(w.lblHead(4));  // "模板(D)"
  EXPECT_EQ(Place(w), "2/13");
  input::click(w.lblFieldCaption(5));
  EXPECT_EQ(Place(w), "2/5");
}

TEST_F(EventsTest, TheRightButtonOnAFieldCommitsTheInputAndShowsTheBillMenu) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 13);
  Type("HT-R");
  ClickField(w, 6);
  ASSERT_EQ(Place(w), "2/6");
  Type("P01");
  // A right press on field 13 commits "P01" into field 6, parks the input and pops up the bill
  // menu.
  input::click(w.lblField(13), ui::RightButton);
  EXPECT_EQ(w.lblField(6).Caption(), "P01 华东市场推广");
  EXPECT_EQ(Place(w), "parked");
  EXPECT_FALSE(responder->popups().empty()) << "the bill menu pops up";
}

TEST_F(EventsTest, ATitleOpensThePartnersAddressesOnceThereIsAPartner) {
  NewSale();
  FrmSaleOrder& w = Sale();
  input::click(w.lblTitle(1));
  EXPECT_EQ(Place(w), "1/1") << "no partner, no address to choose";
  Type("C001");
  Tab();
  ASSERT_EQ(w.lblTitle(1).Caption(), "A01 北京市海淀区中关村大街1号");
  // The reply is queued before the click, so the address list that the click opens returns "A02".
  responder->reply("ListText", "A02");
  input::click(w.lblTitle(1));
  Pump();
  EXPECT_EQ(Place(w), "3/0");
  Tab();
  EXPECT_EQ(w.lblTitle(0).Tag(), "2");
  EXPECT_EQ(w.lblTitle(1).Caption(), "A02 北京市朝阳区望京路8号");
  // Tab from the title input (place 3/0) commits the address and moves on to place 2/3.
  EXPECT_EQ(Place(w), "2/3");
}

TEST_F(EventsTest, AddingChangingAndDeletingAnEntryFromTheList) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 6);
  // The input of field 6 is a list whose first three rows carry the add, change and delete
  // commands.
  auto* list = dynamic_cast<refhost::ListTextControl*>(Input(w));
  ASSERT_NE(list, nullptr);
  responder->reply("AddRecord", "P09 新项目");
  list->ChooseRow(0);  // "<新增>"
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Project WHERE strProjectCode = 'P09'"), 1);
  EXPECT_EQ(list->Text(), "P09 新项目");
  Tab();
  EXPECT_EQ(w.lblField(6).Caption(), "P09 新项目");
  ClickField(w, 6);
  responder->reply("EditRecord", "P09 改名项目");
  list->ChooseRow(1);  // "<修改>"
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Project WHERE strProjectName = '改名项目'"), 1);
  // A yes is queued so that the delete confirmation goes ahead.
  responder->answer(ui::vbYes);
  list->ChooseRow(2);  // "<删除>"
  EXPECT_EQ(LastBox(), "确实要删除“P09 改名项目”吗？");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Project WHERE strProjectCode = 'P09'"), 0);
}

TEST_F(EventsTest, ChoosingTheLocalCurrencyLocksTheRateAtOnce) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 9);
  Type("USD");
  Tab();
  ASSERT_FALSE(Order(w).HeadField(8).blnReadOnly);
  ClickField(w, 9);
  auto* list = dynamic_cast<refhost::ListTextControl*>(Input(w));
  ASSERT_NE(list, nullptr);
  // Choosing RMB from the list already makes the rate read-only and sets field 9's ID to 2.
  list->ChooseRow(list->FindRow("RMB"));
  EXPECT_TRUE(Order(w).HeadField(8).blnReadOnly) << "before the currency is committed";
  EXPECT_EQ(Order(w).getFieldID(9), 2);
}

TEST_F(EventsTest, TheToPrintBoxTakesTheFocusAndMarksTheBillChanged) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ClickField(w, 13);
  Type("HT-B");
  // Clicking the box commits the open input first, then takes the focus for the check box region.
  input::click(w.chkPrint(0));
  EXPECT_EQ(w.lblField(13).Caption(), "HT-B") << "the open input is committed first";
  EXPECT_EQ(w.chkPrint(0).Value(), 1);
  EXPECT_EQ(Order(w).bytRegion, brennick::InputRegion::CheckBox);
  EXPECT_TRUE(Order(w).blnIsChanged);
}

TEST_F(EventsTest, AClosedBillOpensNoInput) {
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  ASSERT_EQ(Place(w), "1/1");
  {
    // blnChangeEvent is held at false while box 2 is ticked, so the tick runs none of the change
    // handling.
    brennick::RestoreOnExit quiet(Order(w).blnChangeEvent, false);
    w.chkPrint(2).Value(1);
  }
  ClickField(w, 13);
  EXPECT_EQ(Place(w), "1/1");
  input::click(w.lblMemo(1));
  EXPECT_EQ(Place(w), "1/1");
}

TEST_F(EventsTest, AWindowLoadedAgainAppliesTheTemplateOfTheBillItShows) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  ShowSale(2);
  // Unload returns S_OK. Showing the same bill again must still make field 9 visible and let it
  // take the input.
  ASSERT_EQ(object->Unload_FrmSaleOrder(), com::S_OK);
  ShowSale(2);  // the same template as the bill shown before the unload
  FrmSaleOrder& w = Sale();
  EXPECT_TRUE(Order(w).HeadField(9).blnVisible);
  ClickField(w, 9);
  EXPECT_EQ(Place(w), "2/9");
}

}  // namespace
}  // namespace head_test
