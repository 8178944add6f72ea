/*
 * Checks what binding a bill window to its clsOrder controller sets up: receipt type, formats and
 * account period, head field and grid column descriptors, the floating inputs, the edit flag, the
 * auxiliary quantity option, old quantities, per-window state and operator rights. Each test opens
 * windows through the fixture's Open(), with or without a sale or purchase policy, and reads the
 * controller from Controller(). The rights test rebuilds the host for another operator before
 * opening its window, so the rights it checks are those the new login brings.
 */
#include <gtest/gtest.h>

#include "controller/bill_grid.h"
#include "controller/descriptors.h"
#include "fixture.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "platform/ui/menu.h"
#include "refhost/host_controls.h"

namespace controller_test {
namespace {

using brennick::BillGrid::ColumnCount;
using brennick::FieldKind::List;
using brennick::FieldKind::Number;
using brennick::FieldKind::SourceLines;
using brennick::FieldKind::Text;

// Open() without a policy gives a sale window, so the sale's receipt type, name and captions are
// expected here.
TEST_F(BillTest, BindingASaleWindowSetsItsState) {
  auto& w = Open();
  brennick::clsOrder& order = *w.Controller();
  EXPECT_EQ(order.lngReceiptTypeID(), 12);
  EXPECT_EQ(order.ReceiptTypeID(), 3);
  EXPECT_EQ(order.strOrderName, "Sale");
  EXPECT_EQ(w.GrdCol.Cols(), ColumnCount);
  // A freshly bound grid has one row, and the bill starts unchanged, with no refresh pending and
  // focus on command button 0.
  EXPECT_EQ(w.GrdCol.Rows(), 1);
  EXPECT_EQ(order.bytRegion, brennick::InputRegion::CommandButton);
  EXPECT_EQ(order.bytIndex, 0);
  EXPECT_FALSE(order.blnIsChanged);
  EXPECT_FALSE(order.blnRefresh);
  EXPECT_TRUE(order.blnCtrlBinding);
  EXPECT_FALSE(order.blnPasteBill());
  EXPECT_EQ(order.DropButtonWidth(), 285);
  EXPECT_EQ(order.grdBorderWidth(), 15);
  // The demo's local currency has two amount and four rate decimals; the login date lies in 2026/3.
  EXPECT_EQ(order.strCurDec, "#,##0.00");
  EXPECT_EQ(order.intRateDecS, 4);
  EXPECT_EQ(order.strRateDec, "#,##0.0000");
  EXPECT_EQ(order.PriceFormat(), "#,##0.0000");
  EXPECT_EQ(order.intAccountYear, 2026);
  EXPECT_EQ(order.bytAccountPeriod, 3);
  // The one-character width is compared with the window's own measure of "a", so it follows the
  // window's font rather than a fixed number.
  EXPECT_DOUBLE_EQ(order.dblOneTextWidth, w.TextWidth("a"));
  EXPECT_EQ(order.RuleColor(), order.Colors().color(4));
  // The window joined the host's list and took the default bill type.
  const auto listed = host->SystemObject().Windows();
  EXPECT_NE(std::find(listed.begin(), listed.end(), &w), listed.end());
  // The head label's tag carries the receipt type as text, the same 12 that lngReceiptTypeID
  // returns.
  EXPECT_EQ(w.lblHead(2).Tag(), "12");
  EXPECT_EQ(w.lblHead(3).Caption(), "销售订单");
  EXPECT_EQ(w.Caption(), "物资销售订单");
  EXPECT_EQ(w.HelpContextID(), 910049);
}

TEST_F(BillTest, HeadFieldDefaultsAndLabels) {
  auto& w = Open();
  brennick::clsOrder& order = *w.Controller();
  // The count is asserted first so the loop below never reads past the descriptors; each one must
  // equal its default exactly, with nothing shown, no ID and no text.
  ASSERT_EQ(order.HeadFieldCount(), 18);
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(i);
    const auto& d = order.HeadField(i);
    EXPECT_FALSE(d.blnVisible);
    EXPECT_EQ(d.lngID, 0);
    EXPECT_TRUE(d.strText.empty());
    EXPECT_EQ(d, brennick::DefaultHeadField(i));
  }
  struct Row {
    int index;
    const char* caption;
    int line, position, kind, listType, width, start;
    bool readOnly;
  };
  // Kinds 5 and 9 are given as plain numbers where no named FieldKind is used; the last number of
  // each row is checked against bytMinWidth.
  for (const Row& r : {Row{0, "单位", 0, 0, Text, 0, 16, 12, true}, Row{2, "单据号", 1, 1, 5, 0, 16, 12, false},
                       Row{5, "科室", 2, 2, List, 2, 60, 16, false}, Row{8, "汇率", 4, 1, Number, 0, 16, 14, false},
                       Row{13, "合同号", 4, 6, Text, 0, 12, 8, false}, Row{16, "机构来源", 1, 3, Text, 0, 16, 14, true},
                       Row{17, "智能核算", 5, 1, 9, 0, 60, 16, false}}) {
    SCOPED_TRACE(r.index);
    const auto& d = order.HeadField(r.index);
    EXPECT_EQ(d.strCaption, r.caption);
    EXPECT_EQ(d.bytLine, r.line);
    EXPECT_EQ(d.bytPosition, r.position);
    EXPECT_EQ(d.lngKind, r.kind);
    EXPECT_EQ(d.lngListType, r.listType);
    EXPECT_EQ(d.bytWidth, r.width);
    EXPECT_EQ(d.bytMinWidth, r.start);
    EXPECT_EQ(d.blnReadOnly, r.readOnly);
  }
  // 18 caption and value labels; the value labels one pixel taller than designed (255 twips).
  EXPECT_EQ(w.lblFieldCaption.Count(), 18);
  EXPECT_EQ(w.lblField.Count(), 18);
  EXPECT_EQ(w.lblField.UBound(), 17);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(w.lblField(i).Height(), 255 + 15) << i;
  EXPECT_TRUE(w.lblField(0).Visible());
  // Label visibility does not follow blnVisible: every descriptor above reported false, yet label
  // 0 shows while label 7 does not.
  EXPECT_FALSE(w.lblField(7).Visible());
  // One total label per grid column, the first loaded one captioned.
  EXPECT_EQ(w.lblTotal.UBound(), ColumnCount);
  EXPECT_EQ(w.lblTotal(1).Caption(), "合计");
  EXPECT_EQ(w.lblTotal(40).Caption(), "");
  // Entry IDs: the last field's index bounds them.
  order.setFieldID(5, 7);
  EXPECT_EQ(order.getFieldID(5), 7);
  // Index 18 lies past the last field (17), so the set is dropped: getFieldID(18) gives 0, not the
  // 9 just passed.
  order.setFieldID(18, 9);
  EXPECT_EQ(order.getFieldID(18), 0);
}

TEST_F(BillTest, ColumnDefaultsDependOnTheWindow) {
  // Both windows are open at once, each with its own policy, so any difference below comes from
  // the policy alone.
  auto& sale = Open(brennick::SaleOrderPolicy());
  auto& purchase = Open(brennick::PurchaseOrderPolicy());
  brennick::clsOrder& s = *sale.Controller();
  brennick::clsOrder& p = *purchase.Controller();
  EXPECT_EQ(p.lngReceiptTypeID(), 1);
  ASSERT_EQ(s.GridColumnCount(), ColumnCount);

  // Column 1 is the item column; its list type 33 is the same tag the item input carries once
  // bound.
  const auto& item = s.GridColumn(1);
  EXPECT_EQ(item.lngKind, List);
  EXPECT_EQ(item.lngListType, 33);
  EXPECT_EQ(item.bytIDColumn, 60);
  EXPECT_TRUE(item.blnAllowAdd);
  EXPECT_TRUE(item.blnVisible);
  EXPECT_EQ(item.lngWidth, 400);

  // Sale: BOM kind and BOM shown, the source column hidden text; purchase the other way round.
  EXPECT_EQ(s.GridColumn(8).lngKind, List);
  EXPECT_EQ(s.GridColumn(8).lngListType, 0);
  EXPECT_EQ(s.GridColumn(8).bytIDColumn, 0);
  EXPECT_FALSE(s.GridColumn(8).blnAllowAdd);
  EXPECT_EQ(s.GridColumn(9).bytIDColumn, 71);
  // A default-constructed descriptor means the column has no settings at all on that window.
  EXPECT_EQ(s.GridColumn(10), brennick::GridColumnDescriptor{});
  EXPECT_EQ(p.GridColumn(10).lngKind, SourceLines);
  EXPECT_EQ(p.GridColumn(10).bytIDColumn, 70);
  EXPECT_EQ(p.GridColumn(10).lngWidth, 400);
  for (int c : {8, 9}) EXPECT_EQ(p.GridColumn(c), brennick::GridColumnDescriptor{}) << c;

  // Stored quantities: shown at width 0 and read-only on the purchase window, hidden on the sale window.
  for (int c : {73, 74}) {
    EXPECT_TRUE(p.GridColumn(c).blnVisible);
    EXPECT_EQ(p.GridColumn(c).lngWidth, 0);
    EXPECT_TRUE(p.GridColumn(c).blnReadOnly);
    EXPECT_FALSE(s.GridColumn(c).blnVisible);
  }
  EXPECT_TRUE(p.GridColumn(76).blnReadOnly);
  EXPECT_FALSE(s.GridColumn(76).blnReadOnly);

  // Hidden but sized; read-only partner columns; unmentioned columns hidden text of width 0.
  EXPECT_EQ(s.GridColumn(17).lngKind, Number);
  EXPECT_FALSE(s.GridColumn(17).blnVisible);
  EXPECT_EQ(s.GridColumn(17).lngWidth, 420);
  EXPECT_TRUE(s.GridColumn(12).blnReadOnly);
  EXPECT_EQ(s.GridColumn(60), brennick::GridColumnDescriptor{});
}

// refInput(1) lists partners and refInput(2) items; SeekCol names the list columns searched as
// text is typed.
TEST_F(BillTest, BindingPreparesTheInputs) {
  auto& w = Open();
  auto& partners = dynamic_cast<refhost::ListTextControl&>(w.refInput(1));
  auto& items = dynamic_cast<refhost::ListTextControl&>(w.refInput(2));
  EXPECT_EQ(partners.SeekCol(), "1,2,3");
  EXPECT_EQ(partners.ListTag(), 1);
  EXPECT_TRUE(partners.HasRecordset());
  EXPECT_EQ(partners.ExtraEntries(), (std::vector<std::string>{"<新增>", "<修改>", "<删除>"}));
  EXPECT_EQ(partners.Appearance(), 1);
  EXPECT_EQ(partners.BorderStyle(), 1);
  EXPECT_EQ(items.SeekCol(), "1,2,3,4,5");
  EXPECT_EQ(items.ListTag(), 33);
  EXPECT_TRUE(items.HasRecordset());
  EXPECT_GT(items.ListRows(), 3);
  EXPECT_EQ(items.ColWidth(3), 3700);
  EXPECT_EQ(items.ColWidth(5), 0);
  EXPECT_EQ(items.Appearance(), 0);
  // Every floating input waits off the sheet, in the input back colour.
  for (host::HostControl* input :
       {static_cast<host::HostControl*>(&w.curInput()), static_cast<host::HostControl*>(&w.txtInput()),
        static_cast<host::HostControl*>(&w.dtmInput()), static_cast<host::HostControl*>(&w.refInput(0))}) {
    // -32000 in both directions places each input far outside the visible sheet until an edit
    // moves it in.
    EXPECT_EQ(input->Left(), -32000) << input->Name();
    EXPECT_EQ(input->Top(), -32000) << input->Name();
  }
  EXPECT_EQ(w.QuanInput.Left(), -32000);
  EXPECT_EQ(w.refInput(1).BackColor(), w.Controller()->Colors().color(9));
  auto& flexible = dynamic_cast<refhost::FlexibleInControl&>(w.ctlFlexibleIn());
  EXPECT_EQ(flexible.ReceiptType(), 12);
  EXPECT_EQ(flexible.Organization(), host->CurrentSession().OrganizationID());
  EXPECT_NE(flexible.AccountBase(), nullptr);
  // The sale window binds six reference inputs and a price input but no record list.
  EXPECT_EQ(w.refInputCount(), 6);
  EXPECT_NE(w.refPrice(), nullptr);
  EXPECT_EQ(w.recList(), nullptr);
}

// CurrentInput is set before the flag is turned off; turning it off parks that input at -32000 and
// clears CurrentInput, while turning it on leaves the input where it was moved.
TEST_F(BillTest, EditFlagParksTheCurrentInputWhenOff) {
  auto& w = Open();
  brennick::clsOrder& order = *w.Controller();
  w.txtInput().Move(100, 100, 800, 255);
  order.CurrentInput(&w.txtInput());
  order.mblnEdit(true);
  EXPECT_TRUE(order.mblnEdit());
  EXPECT_EQ(w.txtInput().Left(), 100);
  order.mblnEdit(false);
  EXPECT_FALSE(order.mblnEdit());
  EXPECT_EQ(w.txtInput().Left(), -32000);
  EXPECT_EQ(order.CurrentInput(), nullptr);
}

// Only the word "true" in any letter case turns the option on; "yes", an empty value and a missing
// row all leave it off.
TEST_F(BillTest, QuantityFromAuxiliaryFollowsTheOption) {
  struct Case {
    const char* value;
    bool expected;
  };
  for (const Case& c : {Case{"TRUE", true}, Case{"true", true}, Case{"True", true}, Case{"yes", false},
                        Case{"", false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.value ? c.value : "(none)");
    // The option row is deleted before each case so no earlier value remains, and a new window is
    // opened after the row is written.
    connection->Execute("DELETE FROM AccountOption WHERE strSection = '帐套属性'");
    if (c.value)
      connection->Execute("INSERT INTO AccountOption (strSection, strName, strValue) VALUES ('帐套属性', ?1, ?2)",
                          {"按辅助数量倒算数量", c.value});
    EXPECT_EQ(Open().Controller()->QtyFromAux(), c.expected);
  }
}

// After sizing with 3, slot 0 reads 0 once set, removing entry 10 raises no exception, and reading
// slot 4 throws std::out_of_range.
TEST_F(BillTest, OldQuantitiesGuardTheirRows) {
  auto& w = Open();
  brennick::clsOrder& order = *w.Controller();
  order.ReDimQuantityPlanEnum(3);
  order.SetdblOldQuantity(0);
  EXPECT_EQ(order.GetdblOldQuantity(0), 0);
  order.RemoveAQuantityPlanEnum(10);
  EXPECT_THROW(order.GetdblOldQuantity(4), std::out_of_range);
}

// Changing one controller's flag and head field ID leaves the other's untouched, and the host
// lists exactly these two windows.
TEST_F(BillTest, TwoWindowsHaveTheirOwnControllers) {
  auto& first = Open();
  auto& second = Open();
  ASSERT_NE(first.Controller(), nullptr);
  ASSERT_NE(second.Controller(), nullptr);
  EXPECT_NE(first.Controller(), second.Controller());
  EXPECT_EQ(first.Controller()->Form(), &first);
  EXPECT_EQ(second.Controller()->Form(), &second);
  first.Controller()->blnIsChanged = true;
  first.Controller()->HeadField(4).lngID = 3;
  EXPECT_FALSE(second.Controller()->blnIsChanged);
  EXPECT_EQ(second.Controller()->HeadField(4).lngID, 0);
  EXPECT_EQ(host->SystemObject().Windows().size(), 2u);
}

}  // namespace
}  // namespace controller_test

namespace controller_test {
namespace {

TEST_F(BillTest, RightsAreReadAtBindingAndAPrintedBillFollowsThem) {
  // Operator 2 may reprint printed sale orders (right 5004) but not change them, nor prices.
  HandOver(nullptr);
  host.reset();
  refhost::Login login;
  login.operatorID = 2;
  host = std::make_unique<refhost::ReferenceHost>(connection, login);
  HandOver(host.get());
  ui::Menu* print = host->MainWindow()->FindMenu("mnuFilePrint");
  ASSERT_NE(print, nullptr);
  // The print menu is disabled beforehand, so finding it enabled after Open() shows that binding
  // turned it on.
  print->Enabled(false);

  auto& w = Open();
  brennick::clsOrder& order = *w.Controller();
  EXPECT_TRUE(print->Enabled());
  EXPECT_FALSE(order.blnModifyPrice());
  EXPECT_FALSE(order.blnModifyDiscountRate());
  EXPECT_TRUE(order.blnPrintPrintedBill());
  EXPECT_FALSE(order.blnModifyPrintedBill());
  EXPECT_TRUE(w.cmdButton(13).Enabled());

  // With no right to change printed bills, marking the bill printed turns off both the edit flag
  // and blnMayChange and disables print boxes 1 and 2.
  order.mblnEdit(true);
  order.blnMayChange = true;
  order.blnIsPrinted(true);
  EXPECT_FALSE(order.mblnEdit());
  EXPECT_FALSE(order.blnMayChange);
  EXPECT_FALSE(w.chkPrint(1).Enabled());
  EXPECT_FALSE(w.chkPrint(2).Enabled());
  EXPECT_TRUE(w.cmdButton(13).Enabled()) << "reprinting stays allowed";
}

// The fixture's default login is the one whose rights this test checks, so no host is rebuilt
// here.
TEST_F(BillTest, TheAdministratorHoldsEveryRight) {
  brennick::clsOrder& order = *Open().Controller();
  EXPECT_TRUE(order.blnModifyPrice());
  EXPECT_TRUE(order.blnModifyDiscountRate());
  EXPECT_TRUE(order.blnModifyPrintedBill());
}

}  // namespace
}  // namespace controller_test
