// Opening the proposal, its inputs and the figures it proposes, worked out by hand from the demo
// company: login 2026-03-20, account start 2026-01-01 (so every window but twelve days is clipped).
#include "fixture.h"

#include "platform/ui/screen.h"

namespace make_order_test {
namespace {

using Figures8 = std::vector<std::string>;

TEST_F(MakeOrderTest, OpensWithItsDefaultsAndProposesAtOnce) {
  Run([&](frmMakeOrder& d) {
    EXPECT_EQ(d.Caption(), "自动生成采购订单");
    EXPECT_EQ(d.dtmInput->Text(), "2026-03-20");
    EXPECT_EQ(d.CboInput.Text(), "周");
    // The default unit is 周, with 12 periods and a maximum of 9999. The input test shows the
    // maximum change to 999 for 年 and 99999 for 天.
    EXPECT_EQ(d.SpinInput->Text(), "12");
    EXPECT_EQ(d.SpinInput->Max(), 9999);
    EXPECT_EQ(d.lstPosition->Text(), "所有");
    // "所有" means no position filter (0); the position test shows 01-01 giving 2 and 02 giving 4.
    EXPECT_EQ(d.PositionFilter(), 0);
    EXPECT_EQ(d.lblTitle(2).Caption(), "销售数据参考最近(&R)          周");
    EXPECT_EQ(d.Label1(0).Caption(), "建议每周采购量 = 最小库存量 + 周平均销售量");
    EXPECT_EQ(d.Label1(1).Caption(), "建议本次采购量 = 建议每周采购量 - 现有库存量 - 预计本周到货量");
    EXPECT_EQ(ui::App::HelpFile(), "Hollin.chm");
    // Positions in use and at the lowest level, after "所有".
    auto& positions = Positions(d);
    // Five list rows: "所有" followed by four positions.
    ASSERT_EQ(positions.ListRows(), 5);
    EXPECT_EQ(positions.TextMatrix(0, 1), "所有");
    EXPECT_EQ(positions.TextMatrix(1, 1), "01-01");
    EXPECT_EQ(positions.TextMatrix(4, 1), "03");

    auto& g = d.GrdCol;
    // Fifteen columns. Column 0 is hidden at width 0, and with two fixed columns the mark column
    // stays fixed too.
    ASSERT_EQ(g.Cols(), 15);
    const char* headers[] = {"",           "选择",           "物资",           "规格型号",       "计量单位",
                             "供应商",     "最小库存量",     "周平均销售量",   "现有库存量",     "预计本周到货量",
                             "建议每周采购量", "建议本次采购量", "本币含税单价", "本币含税金额", "约定到货日期"};
    // The titles of the calculation's columns (before it, column 10 read "建议本周采购量").
    for (long c = 0; c < 15; ++c) EXPECT_EQ(g.TextMatrix(0, c), headers[c]) << c;
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_EQ(g.FixedCols(), 2);
    // Text columns align left and figures align right.
    EXPECT_EQ(g.ColAlignment(5), ui::flexAlignLeftCenter);
    EXPECT_EQ(g.ColAlignment(6), ui::flexAlignRightCenter);
    // Active items with a supplier, bought as stock goods, by code; not the customer's item (P205),
    // the unassembled combination (P206), the kit and the service without a supplier, the inactive one.
    EXPECT_EQ(Codes(d), (std::vector<std::string>{"A001", "A002", "B001", "M001", "P201", "P202", "P203", "P204",
                                                  "P207"}));
    const long r = RowOf(d, "P203");
    EXPECT_EQ(Cell(d, r, F::colItem), "P203 镀锌钢管");
    EXPECT_EQ(Cell(d, r, F::colStyle), "DN25");
    EXPECT_EQ(Cell(d, r, F::colUnit), "吨");
    EXPECT_EQ(Cell(d, r, F::colSupplier), "V001 天津钢铁供应公司");
    EXPECT_EQ(Cell(d, r, F::colPromiseDate), "2026-03-20");
    EXPECT_EQ(Cell(d, r, F::colChoose), "");
    // The row's record carries the IDs and unit facts the write later uses, kept apart from the
    // cell texts.
    const brennick::ProposalRow* rec = d.RowRecord(r);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->itemID, 203);
    EXPECT_EQ(rec->supplierID, 3);
    EXPECT_EQ(rec->unitID, 4);
    // A factor of 1000 turns tonnes into the base unit; the write test stores P203's 1.092 t as
    // 1,092.
    EXPECT_EQ(rec->unitFactor, 1000);
    EXPECT_EQ(rec->unitDigits, 3);
    EXPECT_EQ(rec->taxID, 1);
    EXPECT_DOUBLE_EQ(rec->taxFactor, 0.13);
    EXPECT_EQ(rec->auxUnitID, 0);
    // Tax as a share of the price with tax: amount / (1 + factor) = amount × (1 - 9%).
    const brennick::ProposalRow* toner = d.RowRecord(RowOf(d, "P202"));
    ASSERT_NE(toner, nullptr);
    EXPECT_NEAR(100 / (1 + toner->taxFactor), 91, 1e-9);
    const brennick::ProposalRow* chair = d.RowRecord(RowOf(d, "A001"));
    ASSERT_NE(chair, nullptr);
    // The chair is bought in boxes, its auxiliary unit 2 with a factor of 12 pieces, which is what
    // the grid test's whole-piece rounding relies on.
    EXPECT_EQ(chair->customIDs[0], 1);
    EXPECT_EQ(chair->auxUnitID, 2);
    EXPECT_EQ(chair->auxFactor, 12);
    EXPECT_EQ(chair->groupFactor, 1);
  });
  // After the dialog closes, the host's record shows the form layout restored first and saved
  // last, and the mark pointer's picture released.
  const auto& calls = host->BaseClassObject().Record();
  ASSERT_GE(calls.formCalls.size(), 2u);
  EXPECT_EQ(calls.formCalls.front().call, "RestoreFormLayout");
  EXPECT_EQ(calls.formCalls.back().call, "SaveFormLayout");
  EXPECT_EQ(calls.picturesReleased, (std::vector<host::Long>{2001}));
}

TEST_F(MakeOrderTest, FiguresPerPeriodUnitAndPosition) {
  // Columns 6 to 13: minimum stock, average sales, stock on hand, arriving, per period, now, price,
  // amount; quantities in purchase units. Windows (bill date 2026-03-20, 12 periods): 年 and 季 one
  // clipped period; 月 three; 周 twelve; 天 twelve days from 03-08. Arrivals due from 03-20 to the next
  // period: P201's 120 on 03-23, P203's 1500 open on 04-10, P202's 12 on 03-20, P204's 24 on 03-27.
  struct Case {
    int unit;  // 0 年 1 季 2 月 3 周 4 天
    int positionRow;  // 0 every position, 1 01-01 (position 2), 3 02 (position 4)
    const char* code;
    Figures8 figures;
  };
  // For A001 weekly: per period = 1.6667 + 0.4167 = 2.0833; now = 2.0833 − (−0.1667) − 0 = 2.25;
  // amount = 2.25 × 2,712 = 6,102.00. When "now" comes out negative it shows 0.0000 with a blank
  // amount (P201: 11.5 − 12 − 10), and with no price the amount is blank (P207).
  const Case cases[] = {
      {3, 0, "A001", {"1.6667", "0.4167", "-0.1667", "0.0000", "2.0833", "2.2500", "2,712.0000", "6,102.00"}},
      {3, 0, "B001", {"1000.0000", "0.0000", "0.0000", "0.0000", "1000.0000", "1000.0000", "5.0850", "5,085.00"}},
      {3, 0, "M001", {"0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "2,034.0000", ""}},
      {3, 0, "P201", {"10.0000", "1.5000", "12.0000", "10.0000", "11.5000", "0.0000", "271.2000", ""}},
      {3, 0, "P202", {"10.0000", "2.0000", "15.0000", "12.0000", "12.0000", "0.0000", "339.0000", ""}},
      {3, 0, "P203", {"2.0000", "0.2920", "1.2000", "0.0000", "2.2920", "1.0920", "5,650.0000", "6,169.80"}},
      {3, 0, "P204", {"2.0000", "0.0833", "9.5000", "0.0000", "2.0833", "0.0000", "40.6800", ""}},
      {3, 0, "P207", {"50.0000", "2.0000", "0.0000", "0.0000", "52.0000", "52.0000", "", ""}},
      {2, 0, "P201", {"10.0000", "6.0000", "12.0000", "10.0000", "16.0000", "0.0000", "271.2000", ""}},
      {2, 0, "P203", {"2.0000", "1.1670", "1.2000", "1.5000", "3.1670", "0.4670", "5,650.0000", "2,638.55"}},
      {2, 0, "P204", {"2.0000", "0.1667", "9.5000", "2.0000", "2.1667", "0.0000", "40.6800", ""}},
      {4, 0, "P201", {"10.0000", "0.5833", "12.0000", "0.0000", "10.5833", "0.0000", "271.2000", ""}},
      {4, 0, "P202", {"10.0000", "1.0000", "15.0000", "12.0000", "11.0000", "0.0000", "339.0000", ""}},
      {4, 0, "P203", {"2.0000", "0.0670", "1.2000", "0.0000", "2.0670", "0.8670", "5,650.0000", "4,898.55"}},
      {0, 0, "P201", {"10.0000", "18.0000", "12.0000", "10.0000", "28.0000", "6.0000", "271.2000", "1,627.20"}},
      {0, 0, "P202", {"10.0000", "25.0000", "15.0000", "12.0000", "35.0000", "8.0000", "339.0000", "2,712.00"}},
      {0, 0, "P203", {"2.0000", "3.5000", "1.2000", "1.5000", "5.5000", "2.8000", "5,650.0000", "15,820.00"}},
      {1, 0, "P201", {"10.0000", "18.0000", "12.0000", "10.0000", "28.0000", "6.0000", "271.2000", "1,627.20"}},
      {0, 1, "P201", {"6.0000", "14.0000", "6.0000", "10.0000", "20.0000", "4.0000", "271.2000", "1,084.80"}},
      {0, 1, "P202", {"6.0000", "16.0000", "14.0000", "0.0000", "22.0000", "8.0000", "339.0000", "2,712.00"}},
      {0, 1, "P203", {"0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "5,650.0000", ""}},
      {3, 3, "P201", {"4.0000", "0.3333", "6.0000", "0.0000", "4.3333", "0.0000", "271.2000", ""}},
      {3, 3, "P202", {"4.0000", "1.0000", "1.0000", "12.0000", "5.0000", "0.0000", "339.0000", ""}},
      {3, 3, "P203", {"2.0000", "0.2920", "1.2000", "0.0000", "2.2920", "1.0920", "5,650.0000", "6,169.80"}},
  };
  const char* units[] = {"年", "季", "月", "周", "天"};
  Run([&](frmMakeOrder& d) {
    for (const Case& c : cases) {
      // Choosing a position recalculates at once; Calculate then recalculates with the case's
      // unit.
      Positions(d).ChooseRow(c.positionRow);
      Calculate(d, c.unit);
      EXPECT_EQ(Figures(d, c.code), c.figures) << units[c.unit] << " position row " << c.positionRow << " " << c.code;
      const std::string u = units[c.unit];
      // Columns 7, 9 and 10 take the unit's name in their titles at each calculation.
      EXPECT_EQ(d.GrdCol.TextMatrix(0, 7), u + "平均销售量");
      EXPECT_EQ(d.GrdCol.TextMatrix(0, 9), "预计本" + u + "到货量");
      EXPECT_EQ(d.GrdCol.TextMatrix(0, 10), "建议每" + u + "采购量");
    }
  });
  EXPECT_TRUE(responder->boxes().empty());
}

TEST_F(MakeOrderTest, APositionRecalculatesAtOnceAndAReopenedDialogStartsOverWithEveryPosition) {
  Run([&](frmMakeOrder& d) {
    // Row 3 selects filter 4, and P201's minimum stock drops from 10 overall to 4 at that
    // position.
    Positions(d).ChooseRow(3);  // 02 天津中转库
    EXPECT_EQ(d.PositionFilter(), 4);
    EXPECT_EQ(Figures(d, "P201")[0], "4.0000");
    // Clearing the text returns to "所有" and recalculates.
    Positions(d).EnterText("");
    EXPECT_EQ(d.lstPosition->Text(), "所有");
    EXPECT_EQ(d.PositionFilter(), 0);
    EXPECT_EQ(Figures(d, "P201")[0], "10.0000");
    Positions(d).EnterText("01-01");
    EXPECT_EQ(d.PositionFilter(), 2);
    // An unknown position raises one box and falls back to "所有".
    Positions(d).EnterText("99 无此货位");
    EXPECT_EQ(d.lstPosition->Text(), "所有");
    EXPECT_EQ(d.PositionFilter(), 0);
    EXPECT_EQ(Figures(d, "P201")[0], "10.0000");
    // The dialog closes while position 01-01 is chosen, yet the next opening starts again from
    // "所有".
    Positions(d).ChooseRow(1);
  });
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "选择的货位不存在!");
  EXPECT_EQ(responder->boxes()[0].caption, "自动生成采购订单");
  Run([&](frmMakeOrder& d) {
    EXPECT_EQ(d.lstPosition->Text(), "所有");
    EXPECT_EQ(d.PositionFilter(), 0);
    EXPECT_EQ(Figures(d, "P201")[0], "10.0000");
  });
}

TEST_F(MakeOrderTest, NoPeriodLeftAfterClippingLeavesTheGridAsItWas) {
  Run([&](frmMakeOrder& d) {
    const auto before = Figures(d, "P203");
    in::setFocus(*d.dtmInput->Control());
    // With the bill date on the account's start, no weekly period remains after clipping, so a box
    // is raised and the figures stay as they were.
    d.dtmInput->Text("2026-01-01");
    Calculate(d, 3);
    EXPECT_EQ(Figures(d, "P203"), before);
    ASSERT_EQ(responder->boxes().size(), 1u);
    EXPECT_EQ(responder->boxes()[0].text, "计算周期数小于等于0，不能计算！");
    EXPECT_EQ(responder->boxes()[0].caption, "提示信息");
    // With days the count is plain: one day back is one period.
    d.SpinInput->Text("1");
    // One day back from 2026-01-02 stays inside the account, giving one period and no further box.
    d.dtmInput->Text("2026-01-02");
    Calculate(d, 4);
    EXPECT_EQ(responder->boxes().size(), 1u);
    EXPECT_EQ(Figures(d, "P201")[1], "0.0000");
  });
}

TEST_F(MakeOrderTest, NoItemLeavesOnlyTheHeaderAndOkClosesWithoutWriting) {
  // With every item inactive, the grid keeps only its header row.
  connection->Execute("UPDATE Item SET blnIsInActive = 1");
  const auto orders = Count("SELECT COUNT(*) FROM PurchaseOrder");
  // Run returns the first order's ID, 0 when nothing was written.
  EXPECT_EQ(Run([&](frmMakeOrder& d) {
              EXPECT_EQ(d.GrdCol.Rows(), 1);
              in::click(d.cmdOkCancel(3));
              in::click(d.cmdOkCancel(0));
              EXPECT_FALSE(d.IsLoaded());
            }),
            0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder"), orders);
}

TEST_F(MakeOrderTest, TheInputsCheckWhatIsTyped) {
  Run([&](frmMakeOrder& d) {
    auto& spin = *d.SpinInput->Control();
    in::setFocus(spin);
    d.SpinInput->Text("");
    // The point is refused as it is typed, so "1.5" leaves "15".
    in::typeText("1.5");
    EXPECT_EQ(d.SpinInput->Text(), "15") << "the point is taken back";
    // A non-integer keeps the focus on the spin input and raises the first box.
    d.SpinInput->Text("abc");
    EXPECT_FALSE(in::setFocus(*d.lstPosition->Control()));
    EXPECT_TRUE(spin.HasFocus());
    d.SpinInput->Text("5000");
    EXPECT_TRUE(in::setFocus(*d.lstPosition->Control()));

    // The unit bounds the number of periods.
    in::chooseItem(d.CboInput, 0);
    // Switching to 年 clips the 5000 to the new maximum of 999 and limits the input to three
    // characters.
    EXPECT_EQ(d.SpinInput->Text(), "999");
    EXPECT_EQ(d.SpinInput->Max(), 999);
    EXPECT_EQ(d.SpinInput->MaxLength(), 3);
    EXPECT_EQ(d.lblTitle(2).Caption(), "销售数据参考最近(&R)          年");
    in::chooseItem(d.CboInput, 4);
    EXPECT_EQ(d.SpinInput->Max(), 99999);
    EXPECT_EQ(d.SpinInput->MaxLength(), 5);
    EXPECT_EQ(d.GrdCol.TextMatrix(0, 7), "周平均销售量") << "the grid changes at the next calculation";

    auto& date = *d.dtmInput->Control();
    in::setFocus(date);
    // An empty date is refused and the previous date comes back.
    d.dtmInput->Text("");
    EXPECT_FALSE(in::setFocus(d.CboInput));
    EXPECT_EQ(d.dtmInput->Text(), "2026-03-20");
    // A date before the account's start is replaced by the start date, 2026-01-01.
    d.dtmInput->Text("2025-12-31");
    EXPECT_FALSE(in::setFocus(d.CboInput));
    EXPECT_EQ(d.dtmInput->Text(), "2026-01-01");
    d.dtmInput->Text("2026-4-2");
    // Enter moves on as Tab does, and the date is kept in its stored form.
    in::press(13);
    EXPECT_TRUE(d.CboInput.HasFocus());
    EXPECT_EQ(d.dtmInput->Text(), "2026-04-02");
  });
  std::vector<std::string> texts;
  for (const auto& b : responder->boxes()) texts.push_back(b.text + "|" + b.caption);
  // The three refusals arrive in order, all with the caption 提示信息.
  EXPECT_EQ(texts, (std::vector<std::string>{"请输入一个整数！|提示信息", "制单日不能为空！|提示信息",
                                             "制单日不能小于账套启用日期！|提示信息"}));
}

TEST_F(MakeOrderTest, WhileBusyClicksAreIgnoredAndClosingIsRefused) {
  Run([&](frmMakeOrder& d) {
    // While the pointer shows the hourglass, Cancel is ignored and the close box is refused; with
    // the default pointer the same Cancel closes the dialog.
    d.MousePointer(ui::vbHourglass);
    in::click(d.cmdOkCancel(1));
    EXPECT_TRUE(d.Visible());
    EXPECT_FALSE(in::closeBox(d));
    d.MousePointer(ui::vbDefault);
    in::click(d.cmdOkCancel(1));
    EXPECT_FALSE(d.IsLoaded());
  });
}

}  // namespace
}  // namespace make_order_test
