// The bill sheet after a resize: every control's place computed here from the figures of the sheet
// (twips, 15 twips per pixel) and compared with what the arrangement did.
#include <gtest/gtest.h>

#include <cmath>

#include "controller/fixture.h"
#include "host/controls.h"
#include "platform/text/dbcs.h"
#include "sheet_layout/geometry.h"

namespace controller_test {
namespace {

using brennick::clsOrder;

// Adds to BillTest a shown window that is already past its first activation, and a resize that
// changes only the size, so each test sees the arrangement made for the new size alone.
class SheetTest : public BillTest {
 protected:
  // Shown with a template already chosen, so that the first activation applies none: the figures
  // below are those of a sheet without head fields.
  TestBillWindow& Shown(const brennick::BillKindPolicy& policy = brennick::SaleOrderPolicy()) {
    // The tag on head label 4 is set between Open and Show because the first activation, which
    // runs inside Show, is where the template choice is read.
    TestBillWindow& w = Open(policy);
    w.lblHead(4).Tag("99");
    w.Show();
    return w;
  }
  // Left and Top are passed back unchanged, so only width and height differ; the off-screen
  // correction tested further down is not set off by these calls.
  static void Resize(TestBillWindow& w, double width, double height) { w.Move(w.Left(), w.Top(), width, height); }
};

// The requested outer size in twips; the window may raise it to its minimum.
struct Size {
  double width, height;
};

// Each parameter pairs a sale flag (true for SaleOrderPolicy, false for PurchaseOrderPolicy) with
// a requested size.
class SheetAtSize : public SheetTest, public ::testing::WithParamInterface<std::tuple<bool, Size>> {};

TEST_P(SheetAtSize, SheetGridNotesMemoAndButtonsStandWhereTheFiguresPutThem) {
  const auto [sale, size] = GetParam();
  TestBillWindow& w = Shown(sale ? brennick::SaleOrderPolicy() : brennick::PurchaseOrderPolicy());
  Resize(w, size.width, size.height);
  // Every expected place below is derived from the scale size actually reached rather than from
  // the request, so a request under the minimum still checks a consistent layout.
  const double SW = w.ScaleWidth(), SH = w.ScaleHeight();
  // A request under clsOrder::MinFormWidth or MinFormHeight is raised to it; a larger one, such as
  // 20000 wide, is kept.
  ASSERT_EQ(SW, std::max(size.width, clsOrder::MinFormWidth));
  ASSERT_EQ(SH, std::max(size.height, clsOrder::MinFormHeight));

  // The sheet and its caption.
  const ui::Label& back = w.LblBack;
  // The sheet's width is the scale width less 1215 twips and 16 px; the same 1215 reappears in
  // memo label 5's left at the right edge.
  EXPECT_EQ(back.Left(), 3 * px);
  EXPECT_EQ(back.Width(), SW - 1215 - 16 * px);
  // The bottom of the sheet stays 8 py above the scale bottom, whatever its top.
  EXPECT_EQ(back.Height(), SH - back.Top() - 8 * py);
  EXPECT_EQ(w.lblCaption.Left(), back.Left() + 12 * px);
  EXPECT_EQ(w.lblCaption.Top(), back.Top() + 3 * py);

  // The memo line as the last memo layout leaves it.
  const double M = back.Top() + back.Height() - w.lblMemo(0).Height() - 6 * py;
  // The width of one letter "a" is the unit for the maker label, which is its caption length in
  // these units plus 4 px.
  const double tw = w.TextWidth("a");
  EXPECT_EQ(w.lblMemo(0).Left(), back.Left() + 5 * px);
  EXPECT_EQ(w.lblMemo(0).Top(), M + 3 * py);
  EXPECT_EQ(w.lblMemo(1).Top(), M + 2 * py);
  // StrLen counts in the units the memo layout uses; the maker test below gives two Chinese
  // characters 4 units and the same with a trailing "a" 5.
  const double makerWidth = txt::StrLen(w.lblMemo(3).Caption()) * tw + 4 * px;
  EXPECT_EQ(w.lblMemo(3).Width(), makerWidth);
  // The maker is aligned to 6 px inside the sheet's right edge, and memo 2 sits 3 px to its left.
  EXPECT_EQ(w.lblMemo(3).Left(), Right(back) - 6 * px - makerWidth);
  EXPECT_EQ(w.lblMemo(3).Top(), M + 3 * py);
  EXPECT_EQ(w.lblMemo(2).Left(), w.lblMemo(3).Left() - 3 * px - w.lblMemo(2).Width());
  EXPECT_EQ(w.lblMemo(2).Top(), M + 3 * py);
  EXPECT_EQ(w.lblMemo(1).Left(), Right(w.lblMemo(0)) + 3 * px);
  // Memo 1 takes whatever is left: its left is fixed by memo 0 and its right by memo 2, with 3 and
  // 6 px gaps.
  EXPECT_EQ(Right(w.lblMemo(1)), w.lblMemo(2).Left() - 6 * px);
  // Memo 5 lies outside the sheet, over the button column, with button 5's width.
  EXPECT_EQ(w.lblMemo(5).Left(), SW - 2 * px - 1215);
  EXPECT_EQ(w.lblMemo(5).Top(), M + 3 * py);
  EXPECT_EQ(w.lblMemo(5).Width(), w.cmdButton(5).Width());
  EXPECT_EQ(w.lblMemo(5).Height(), w.lblMemo(2).Height() + 5 * py);
  EXPECT_EQ(w.lblMemo(5).BackColor(), ui::vbButtonFace);
  // cmdConfirmInfo ends 1 px inside memo 5's right edge and stands half a py above it.
  EXPECT_EQ(Right(w.cmdConfirmInfo), Right(w.lblMemo(5)) - px);
  EXPECT_EQ(w.cmdConfirmInfo.Top(), w.lblMemo(5).Top() - py / 2);
  // 255 as a COLORREF is RGB(255, 0, 0), pure red.
  EXPECT_EQ(w.lblMemo(3).ForeColor(), 255u);
  for (int i : {0, 1, 2, 3, 5}) EXPECT_TRUE(w.lblMemo(i).Visible()) << i;
  for (int i : {4, 6, 7}) EXPECT_FALSE(w.lblMemo(i).Visible()) << i;

  // The information line above the memo line (placed before the memo nudge).
  const ui::Label& note = w.lblNote(0);
  EXPECT_EQ(note.Left(), back.Left() + 9 * px);
  // The note's bottom is 6 py above M, computed from M itself and not from the nudged memo tops.
  EXPECT_EQ(note.Top(), M - note.Height() - 6 * py);
  EXPECT_EQ(w.lblNote(1).Left(), Right(note) + 5 * px);
  // Note 1 fills the rest of the row up to 13 px inside the sheet's right edge.
  EXPECT_EQ(Right(w.lblNote(1)), Right(back) - 13 * px);

  // The grid: no head field shown, so it starts 120 under the caption; the totals band under it
  // ends 6 pixels above the information line.
  const ui::FlexGrid& grid = w.GrdCol;
  // The caption's bottom is rounded before the 120 is added; for example, a bottom of 487.5 rounds
  // to 488 and gives T = 608.
  const double T = std::round(Bottom(w.lblCaption)) + 120;
  EXPECT_EQ(grid.Left(), back.Left() + 8 * px);
  EXPECT_EQ(grid.Top(), T + 3 * py);
  EXPECT_EQ(grid.Width(), back.Width() - 17 * px);
  // The grid's bottom works out to note.Top - RowHeight(0) - 6 py, leaving one header-row height
  // for the totals band above the 6-py gap.
  EXPECT_EQ(grid.Height(), note.Top() - 3 * py - grid.RowHeight(0) - T - 6 * py);
  EXPECT_TRUE(grid.Redraw());
  EXPECT_TRUE(grid.Visible());
  // The totals label sits inside that band, one row height less 5 twips above the note, plus 5 py.
  EXPECT_EQ(w.lblTotal(1).Top(), note.Top() - (grid.RowHeight(0) - 5) - 5 * py);
  EXPECT_EQ(w.lblTotal(1).Caption(), "合计");

  // The head row above the sheet.
  EXPECT_EQ(w.lblHead(0).Left(), back.Left());
  // Labels 0 and 1 are packed from the sheet's left and labels 4 and 5 from its right, with
  // 50-twip gaps.
  EXPECT_EQ(w.lblHead(1).Left(), Right(w.lblHead(0)) + 50);
  EXPECT_EQ(Right(w.lblHead(5)), Right(back));
  EXPECT_EQ(Right(w.lblHead(4)), w.lblHead(5).Left() - 50);
  // F is the slack between labels 1 and 4 after labels 2 and 3 and three 50-twip gaps; half goes
  // before label 2, so an F of 400 starts it 250 after label 1, and a negative F counts as 0.
  const double F = w.lblHead(4).Left() - Right(w.lblHead(1)) - w.lblHead(2).Width() - w.lblHead(3).Width() - 150;
  EXPECT_EQ(w.lblHead(2).Left(), Right(w.lblHead(1)) + 50 + std::max(F, 0.0) / 2);
  EXPECT_EQ(w.lblHead(3).Left(), Right(w.lblHead(2)) + 50);

  // The button column, stacked from button 0 down.
  const std::vector<int> column = sale ? std::vector<int>{0, 1, 4, 5, 6, 10, 11, 13, 14}
                                       : std::vector<int>{0, 1, 4, 5, 6, 7, 9, 10, 13, 14, 15};
  // The stack starts wherever button 0 is; each visible button takes one slot of button 0's height
  // plus 2 py, and hidden ones take none but are still right-aligned.
  double y = w.cmdButton(0).Top();
  for (int i = 0; i < w.cmdButton.Count(); ++i) {
    const bool inColumn = std::find(column.begin(), column.end(), i) != column.end();
    EXPECT_EQ(w.cmdButton(i).Visible(), inColumn) << "button " << i;
    EXPECT_EQ(w.cmdButton(i).Left(), SW - w.cmdButton(i).Width() - 2 * px) << "button " << i;
    if (!inColumn) continue;
    EXPECT_EQ(w.cmdButton(i).Top(), y) << "button " << i;
    y += w.cmdButton(0).Height() + 2 * py;
  }
  if (sale) {
    // On a sale bill CommandBom takes the slot after the last button of the column.
    ASSERT_TRUE(w.CommandBom);
    EXPECT_EQ(w.CommandBom->Left(), w.cmdButton(0).Left());
    EXPECT_EQ(w.CommandBom->Top(), y);
    EXPECT_EQ(w.CommandBom->Width(), w.cmdButton(6).Width());
    // Buttons 7 and 8 are out of the sale column but still carry their sale captions.
    EXPECT_EQ(w.cmdButton(7).Caption(), "执行订单(&G)");
    EXPECT_EQ(w.cmdButton(8).Caption(), "计算底稿(&Q)");
  }
  for (int i = 0; i < 3; ++i) {
    // The three check boxes line up with the column, using button 0's width.
    EXPECT_EQ(w.chkPrint(i).Left(), SW - 2 * px - w.cmdButton(0).Width()) << i;
    EXPECT_TRUE(w.chkPrint(i).Visible()) << i;
  }
}

// Each of the four sizes runs for both policies, named like "Sale_8985x5600".
INSTANTIATE_TEST_SUITE_P(Sizes, SheetAtSize,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Size{8985, 5600}, Size{10665, 6465},
                                                                                 Size{14400, 9000}, Size{20000, 7000})),
                         [](const auto& info) {
                           const Size size = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param) ? "Sale" : "Purchase") + "_" +
                                  std::to_string(static_cast<int>(size.width)) + "x" +
                                  std::to_string(static_cast<int>(size.height));
                         });

TEST_F(SheetTest, ASmallWindowIsEnlargedToTheSmallestSize) {
  TestBillWindow& w = Shown();
  // 8000 x 5000 is under the minimum on both sides; the sheet width follows the enlarged width.
  Resize(w, 8000, 5000);
  EXPECT_EQ(w.Width(), 8985);
  EXPECT_EQ(w.Height(), 5600);
  EXPECT_EQ(w.LblBack.Width(), 8985 - 1215 - 16 * px);
}

// A Left beyond the screen on either side is reset to 300, but not while the window is maximised.
TEST_F(SheetTest, AWindowOffTheScreenComesBackUnlessMaximised) {
  TestBillWindow& w = Shown();
  w.Move(ui::Screen::Width() + 100, 0, 10000, 6000);
  EXPECT_EQ(w.Left(), 300);
  w.Move(-20000, 0, 10500, 6000);
  EXPECT_EQ(w.Left(), 300);
  w.WindowState(ui::vbMaximized);
  w.Move(ui::Screen::Width() + 100, 0, 11000, 6000);
  EXPECT_EQ(w.Left(), ui::Screen::Width() + 100);
}

TEST_F(SheetTest, AnEmptyCaptionTakesTheBillNameAndASetOneStays) {
  struct Case {
    bool sale;
    const char* before;
    const char* after;
  };
  // A caption of only spaces counts as empty, the same as "", and takes the bill's name; a set
  // caption is kept.
  for (const Case& c : {Case{true, "  ", "销售订单"}, Case{false, "", "采购订单"}, Case{true, "报价单", "报价单"}}) {
    TestBillWindow& w = Shown(c.sale ? brennick::SaleOrderPolicy() : brennick::PurchaseOrderPolicy());
    w.lblCaption.Caption(c.before);
    Resize(w, 11000, 7000);
    EXPECT_EQ(w.lblCaption.Caption(), c.after) << c.before;
  }
}

// Open without Show makes the first Resize the first arrangement; the check-box tops taken then
// must survive two more resizes.
TEST_F(SheetTest, CheckBoxesMoveUpOnTheFirstArrangementOnly) {
  for (bool sale : {true, false}) {
    TestBillWindow& w = Open(sale ? brennick::SaleOrderPolicy() : brennick::PurchaseOrderPolicy());
    Resize(w, 10000, 6000);
    const double first0 = w.chkPrint(0).Top(), first1 = w.chkPrint(1).Top(), top2 = w.chkPrint(2).Top();
    Resize(w, 12000, 7000);
    Resize(w, 9500, 6500);
    EXPECT_EQ(w.chkPrint(0).Top(), first0);
    EXPECT_EQ(w.chkPrint(1).Top(), first1);
    EXPECT_EQ(w.chkPrint(2).Top(), top2);
    // Under the button column, above the status box.
    const ui::Control& last = sale ? static_cast<const ui::Control&>(*w.CommandBom) : w.cmdButton(15);
    EXPECT_GT(first0, Bottom(last)) << sale;
    EXPECT_LE(Bottom(w.chkPrint(1)), w.lblMemo(5).Top()) << sale;
  }
}

TEST_F(SheetTest, TheMakerIsSixLettersWideUpToFourUnitsThenItsLength) {
  TestBillWindow& w = Shown();
  // Painting is turned on first, so the check at the end shows that the resize restored it.
  w.Controller()->blnRefresh = true;
  const double tw = w.TextWidth("a");
  struct Case {
    const char* caption;
    int units;
  };
  // The arrangement's own width (6 letters up to four units) is followed by the memo layout, which
  // takes the caption's length and 4 pixels: both steps are visible through AdjustMemoPosition.
  for (const Case& c : {Case{"张三", 4}, Case{"张三a", 5}, Case{"欧阳小明", 8}}) {
    w.lblMemo(3).Caption(c.caption);
    // Each pass asks for a different width, so it is a new size rather than a repeat of the last
    // one.
    Resize(w, 11000 + c.units, 7000);
    EXPECT_EQ(w.lblMemo(3).Width(), c.units * tw + 4 * px) << c.caption;
    EXPECT_EQ(Right(w.lblMemo(3)), Right(w.LblBack) - 6 * px) << c.caption;
  }
  EXPECT_TRUE(w.Controller()->blnRefresh) << "painting comes back on after the resize";
}

TEST_F(SheetTest, PaintingAndGridRedrawComeBackWhenAPlaceCannotBeFound) {
  TestBillWindow& w = Shown();
  clsOrder& order = *w.Controller();
  order.blnRefresh = true;
  // An input said to stand on a head field the window does not have.
  order.CurrentInput(&w.txtInput());
  order.bytRegion = brennick::InputRegion::HeadField;
  // Index 40 names a head field the window lacks, so the arrangement cannot find the input's
  // place.
  order.bytIndex = 40;
  // The odd width makes the expected sheet width, 12345 - 1215 - 16 px, prove that the arrangement
  // still ran.
  Resize(w, 12345, 7000);
  EXPECT_TRUE(order.blnRefresh);
  EXPECT_TRUE(w.GrdCol.Redraw());
  EXPECT_EQ(w.LblBack.Width(), 12345 - 1215 - 16 * px) << "the sheet was still arranged";
}

}  // namespace
}  // namespace controller_test
