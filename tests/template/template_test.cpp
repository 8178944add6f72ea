// Applying a template to a bound bill window on the demo database: the demo sale template (1), a
// template of the test's own that re-lays the sheet, edge rows, and templates that do not exist.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/controller/fixture.h"

namespace {

using brennick::clsOrder;
using controller_test::TestBillWindow;

// Each test gets a bound bill window from BillTest whose grid has a header row plus three bill
// lines. Row writes template rows straight into the database. SwitchesAreOn checks that the
// refresh and binding switches and grid redraw are on again after a template change, including one
// that threw.
class TemplateTest : public controller_test::BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    w = &Open();
    w->GrdCol.Rows(4);  // three bill lines, so that shading has cells to colour
  }
  clsOrder& order() { return *w->Controller(); }
  // Turns a width in characters into grid units by scaling with the controller's per-character
  // width and rounding to the nearest whole unit. For example, a per-character width of 90.4 makes
  // 6 characters 542.4, stored as 542.
  long widthOf(int chars) const {
    return static_cast<long>(std::nearbyint(chars * w->Controller()->dblOneTextWidth));
  }
  // Every value except the kind is a db::Value, so a default-constructed one writes SQL null. As
  // the tests use them, kind "T" carries the window caption, "F" a head field and "C" a grid
  // column, each picked by bytOrder.
  void Row(long templ, const char* type, const db::Value& ord, const db::Value& label, const db::Value& screen,
           const db::Value& size, const db::Value& minSize, const db::Value& readOnly) {
    connection->Execute(
        "INSERT INTO templateformat (lngTemplateID, strControlType, bytOrder, strControlLabel, blnIsScreen, "
        "bytFieldSize, bytfieldminsize, blnIsReadOnly) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        {templ, std::string(type), ord, label, screen, size, minSize, readOnly});
  }
  void SwitchesAreOn() {
    EXPECT_TRUE(order().blnRefresh);
    EXPECT_TRUE(order().blnCtrlBinding);
    EXPECT_TRUE(w->GrdCol.Redraw());
  }
  TestBillWindow* w = nullptr;
};

TEST_F(TemplateTest, DemoSaleTemplateSetsHeadFieldsAsItsRowsSay) {
  // Both switches are cleared first, so SwitchesAreOn shows that TemplateChange turns them back
  // on.
  order().blnRefresh = false;
  order().blnCtrlBinding = false;
  order().TemplateChange(1);

  // The receipt type and caption come from template 1 itself, not from the window.
  EXPECT_EQ(order().lngReceiptTypeID(), 12);
  EXPECT_EQ(w->lblCaption.Caption(), "销售订单");
  EXPECT_TRUE(order().TotalQuantities());
  struct Case {
    int field;
    bool visible;
    int width, minWidth;
    bool readOnly;
    const char* caption;
  };
  // Widths are in characters. Field 7 is listed but hidden. A hidden field still takes its caption
  // and widths.
  const Case cases[] = {
      {0, true, 16, 12, true, "客户"},    {2, true, 16, 12, true, "单据号"},  // read-only: numbers are automatic
      {4, true, 16, 14, false, "业务员"}, {5, true, 20, 16, false, "部门"},
      {7, false, 16, 14, false, "统计"},  {8, true, 16, 14, false, "汇率"},   // no currency yet
      {9, true, 16, 14, false, "币种"},   {17, true, 60, 16, false, "智能核算"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const brennick::HeadFieldDescriptor& d = order().HeadField(c.field);
    EXPECT_EQ(d.blnVisible, c.visible);
    EXPECT_EQ(d.bytWidth, c.width);
    EXPECT_EQ(d.bytMinWidth, c.minWidth);
    EXPECT_EQ(d.blnReadOnly, c.readOnly);
    EXPECT_EQ(w->lblFieldCaption(c.field).Caption(), c.caption);
  }
  // The descriptor keeps its own caption; only the shown caption changes.
  EXPECT_EQ(order().HeadField(0).strCaption, brennick::DefaultHeadField(0).strCaption);
  SwitchesAreOn();
}

TEST_F(TemplateTest, DemoSaleTemplateSetsColumnsAsItsRowsSay) {
  order().TemplateChange(1);
  const brennick::BillWindow& bw = *w;
  struct Case {
    long col;
    const char* header;
    bool visible;
    int chars;
    bool readOnly;
  };
  const Case cases[] = {
      {1, "物资", true, 20, false},      {3, "款式", false, 0, false},      {8, "BOM类型", true, 8, false},
      {10, "来源销售订单", false, 0, false}, {12, "对方物资编码", true, 12, true}, {27, "已执行数量", true, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    // Here the expected width counts columns, like chars, not head-field characters.
    const brennick::GridColumnDescriptor& d = order().GridColumn(static_cast<int>(c.col));
    EXPECT_EQ(bw.GrdCol.TextMatrix(0, c.col), c.header);
    EXPECT_EQ(d.blnVisible, c.visible);
    EXPECT_EQ(d.blnReadOnly, c.readOnly);
    // A hidden column is laid out at width 0 in the grid, while its descriptor can still hold a
    // width.
    EXPECT_EQ(bw.GrdCol.ColWidth(c.col), c.visible ? widthOf(c.chars) : 0);
    if (c.visible) {
      EXPECT_EQ(d.lngWidth, widthOf(c.chars));
      // Row 2 is a bill line, not the header, so this tests that read-only columns are shaded gray
      // on the lines and editable ones are not.
      EXPECT_EQ(bw.GrdCol.EffectiveBackColor(2, c.col) == ui::RGB(192, 192, 192), c.readOnly);
    }
  }
  // Columns the template does not list stay hidden, column 0 included.
  for (long col : {0L, 4L, 36L, 81L}) {
    EXPECT_FALSE(order().GridColumn(static_cast<int>(col)).blnVisible) << col;
    EXPECT_EQ(bw.GrdCol.ColWidth(col), 0) << col;
  }
  // Template 1 also sets this memo label's foreground to red.
  EXPECT_EQ(w->lblMemo(3).ForeColor(), ui::RGB(255, 0, 0));
}

TEST_F(TemplateTest, AnotherTemplateReLaysTheSheet) {
  order().TemplateChange(1);
  // Kept so the test can show that a column listed but not shown keeps its earlier width.
  const long itemWidth = order().GridColumn(1).lngWidth;
  connection->Execute(
      "INSERT INTO Template (lngTemplateID, strTemplateCode, strTemplateName, lngReceiptTypeID, blnQuantityTotal) "
      "VALUES (7, 'XS07', '简式', 12, 0)");
  // A default db::Value is written as SQL null.
  const db::Value null;
  Row(7, "T", 0L, std::string("简式订单"), 1L, null, null, null);
  Row(7, "F", 9L, std::string("币:种："), 1L, null, null, null);       // colons inside go too; default widths
  Row(7, "F", 3L, std::string("日期"), 1L, 10L, 8L, 1L);
  Row(7, "F", null, std::string("无号"), 1L, 10L, 8L, 0L);            // no field: ignored
  Row(7, "F", -1L, std::string("负号"), 1L, 10L, 8L, 0L);             // not read
  Row(7, "C", 1L, std::string("货品"), 0L, 30L, null, 0L);            // listed, not shown: keeps its width
  Row(7, "C", 16L, std::string("件数"), 1L, 6L, null, 1L);
  Row(7, "C", 0L, std::string("零"), 1L, 6L, null, 0L);                // column 0: ignored
  Row(7, "C", 82L, std::string("越界"), 1L, 6L, null, 0L);             // beyond the grid: ignored
  Row(7, "C", null, std::string("无列"), 1L, 6L, null, 0L);
  Row(7, "X", 5L, std::string("其他"), 1L, 6L, null, 0L);              // unknown kind: ignored

  order().TemplateChange(7);

  EXPECT_EQ(w->lblCaption.Caption(), "简式订单");
  EXPECT_FALSE(order().TotalQuantities());
  // Only fields 9 and 3 end up visible. The rows with a null or negative order set nothing, and
  // neither does the unknown kind.
  for (int f = 0; f < order().HeadFieldCount(); ++f)
    EXPECT_EQ(order().HeadField(f).blnVisible, f == 9 || f == 3) << f;
  // Both the ASCII and the full-width colon are removed from the shown caption.
  EXPECT_EQ(w->lblFieldCaption(9).Caption(), "币种");
  // With null sizes the field takes the defaults checked here: width 12 and minimum width 1.
  EXPECT_EQ(order().HeadField(9).bytWidth, 12);
  EXPECT_EQ(order().HeadField(9).bytMinWidth, 1);
  EXPECT_FALSE(order().HeadField(9).blnReadOnly);
  EXPECT_TRUE(order().HeadField(3).blnReadOnly);
  EXPECT_EQ(order().HeadField(3).bytWidth, 10);

  EXPECT_FALSE(order().GridColumn(1).blnVisible);
  EXPECT_EQ(order().GridColumn(1).lngWidth, itemWidth);
  EXPECT_EQ(w->GrdCol.ColWidth(1), 0);
  // The hidden column still gets its header text from the template.
  EXPECT_EQ(w->GrdCol.TextMatrix(0, 1), "货品");
  EXPECT_TRUE(order().GridColumn(16).blnVisible);
  EXPECT_EQ(w->GrdCol.ColWidth(16), widthOf(6));
  EXPECT_NE(w->GrdCol.TextMatrix(0, 0), "零");
  // Column 16 is the only column with a width. The out-of-range and column-0 rows added none.
  for (long c = 0; c < w->GrdCol.Cols(); ++c) EXPECT_EQ(w->GrdCol.ColWidth(c) > 0, c == 16) << c;
  SwitchesAreOn();
}

TEST_F(TemplateTest, TemplateThatDoesNotExistHidesTheSheetAndKeepsTheQuantityFlag) {
  order().TemplateChange(1);
  ASSERT_TRUE(order().TotalQuantities());
  // Cleared so the test can show that TemplateChange restores it even when the template does not
  // exist.
  order().blnRefresh = false;

  EXPECT_NO_THROW(order().TemplateChange(999));

  // The quantity flag and the caption stay as template 1 left them, because no template row
  // replaces them.
  EXPECT_TRUE(order().TotalQuantities());
  EXPECT_EQ(w->lblCaption.Caption(), "销售订单");
  for (int f = 0; f < order().HeadFieldCount(); ++f) EXPECT_FALSE(order().HeadField(f).blnVisible) << f;
  for (long c = 0; c < w->GrdCol.Cols(); ++c) EXPECT_EQ(w->GrdCol.ColWidth(c), 0) << c;
  SwitchesAreOn();
}

TEST_F(TemplateTest, HeadFieldBeyondTheTableIsAnErrorAndLeavesTheWindowWorking) {
  connection->Execute(
      "INSERT INTO Template (lngTemplateID, strTemplateCode, strTemplateName, lngReceiptTypeID) "
      "VALUES (8, 'XS08', '坏', 12)");
  Row(8, "F", 18L, std::string("多余"), 1L, 10L, 8L, 0L);
  order().blnRefresh = false;
  // Order 18 is beyond the head-field table, so TemplateChange throws std::out_of_range, yet
  // SwitchesAreOn below still passes.
  EXPECT_THROW(order().TemplateChange(8), std::out_of_range);
  SwitchesAreOn();
}

TEST_F(TemplateTest, RateFieldFollowsTheCurrency) {
  order().HeadField(9).lngID = 1;  // the local currency
  order().HeadField(8).blnReadOnly = false;
  order().TemplateChange(1);
  // With currency 1 the rate field ends up read-only after the template change, whatever it was
  // set to before.
  EXPECT_TRUE(order().HeadField(8).blnReadOnly) << "the template marks it editable";

  order().HeadField(9).lngID = 3;  // quoted inversely
  // ModiRateReadOnly reads the rate field's state from the currency: currency 3 makes it editable
  // and sets IndirectRate.
  order().ModiRateReadOnly();
  EXPECT_FALSE(order().HeadField(8).blnReadOnly);
  EXPECT_TRUE(order().IndirectRate());

  // A template change leaves a foreign currency's rate as the template says.
  order().TemplateChange(1);
  // With currency 3 still set, the template change leaves the rate editable.
  EXPECT_FALSE(order().HeadField(8).blnReadOnly);

  order().HeadField(9).lngID = 1;
  order().ModiRateReadOnly();
  EXPECT_TRUE(order().HeadField(8).blnReadOnly);
  EXPECT_FALSE(order().IndirectRate());
}

TEST_F(TemplateTest, BillNumberReadOnlyOnlyWithAutomaticNumbers) {
  // The AutoReceiptNo account option alone decides whether field 2, the bill number, is read-only
  // after TemplateChange.
  connection->Execute("UPDATE AccountOption SET strValue = 'False' WHERE strName = 'AutoReceiptNo'");
  order().TemplateChange(1);
  EXPECT_FALSE(order().HeadField(2).blnReadOnly);
  connection->Execute("UPDATE AccountOption SET strValue = 'True' WHERE strName = 'AutoReceiptNo'");
  order().TemplateChange(1);
  EXPECT_TRUE(order().HeadField(2).blnReadOnly);
}

TEST_F(TemplateTest, TakesTheTemplatesInputColourAndSavedColumnWidths) {
  // Colour slot 9 of template 1, and the current operator's saved width for column 16, both
  // override what the template rows give.
  connection->Execute("INSERT OR REPLACE INTO ColorSetting (lngTemplateID, bytColorNo, lngColor) VALUES (1, 9, 12345)");
  connection->Execute("INSERT INTO TemplateColumnWidth (lngTemplateID, lngOperatorID, intCol, lngWidth) VALUES (1, ?1, 16, 2222)",
                      {host->CurrentSession().OperatorID()});
  w->lblHead(4).Tag("1");
  order().TemplateChange(1);
  EXPECT_EQ(order().Colors().color(9), 12345);
  // Every input box takes the slot-9 colour as its back colour.
  for (int i = 0; i < w->refInputCount(); ++i) EXPECT_EQ(w->refInput(i).BackColor(), 12345) << i;
  EXPECT_EQ(w->GrdCol.ColWidth(16), 2222);
}

TEST_F(TemplateTest, ShownWindowIsArrangedForTheTemplate) {
  // The window is shown first, so the template change arranges a visible window.
  w->Show();
  order().TemplateChange(1);
  // The visible head fields got places; the hidden one none to the right of the sheet.
  EXPECT_TRUE(w->lblField(0).Visible());
  EXPECT_GT(order().FieldPos(0)[2], 0);
  EXPECT_GT(w->GrdCol.ColWidth(1), 0);
  SwitchesAreOn();
}

TEST_F(TemplateTest, CellIsGrayShadesOneCellAndKeepsTheCurrentCell) {
  order().TemplateChange(1);
  w->GrdCol.Row(1);
  w->GrdCol.Col(1);
  order().CellIsGray(2, 20, true);
  EXPECT_EQ(w->GrdCol.EffectiveBackColor(2, 20), ui::RGB(192, 192, 192));
  EXPECT_NE(w->GrdCol.EffectiveBackColor(3, 20), ui::RGB(192, 192, 192));
  // The grid's current cell, set to (1, 1) above, is the same after shading.
  EXPECT_EQ(w->GrdCol.Row(), 1);
  EXPECT_EQ(w->GrdCol.Col(), 1);
  order().CellIsGray(2, 20, false);
  EXPECT_EQ(w->GrdCol.EffectiveBackColor(2, 20), ui::RGB(255, 255, 255));
  EXPECT_TRUE(order().blnCtrlBinding);
  // Row 9 is beyond the four grid rows, and the call throws nothing.
  EXPECT_NO_THROW(order().CellIsGray(9, 20, true));  // no such line
}

TEST_F(TemplateTest, ColIsGrayOnHeaderOnlyGridChangesNoCell) {
  // Only the header row is left, so ColIsGray has no bill line to colour.
  w->GrdCol.Rows(1);
  const ui::COLORREF header = w->GrdCol.EffectiveBackColor(0, 20);
  order().ColIsGray(20, false);
  // The header cell keeps its colour, and no row is added.
  EXPECT_EQ(w->GrdCol.EffectiveBackColor(0, 20), header);
  EXPECT_EQ(w->GrdCol.Rows(), 1);
}

}  // namespace
