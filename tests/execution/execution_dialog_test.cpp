// The order execution dialog on stored demo orders loaded into bill windows, through its entry point
// PSOrder, with the reference host behind it: the list, its totals, the head, the layout, and opening a
// listed document in the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include <unistd.h>

#include "controller/stored_bill_fixture.h"
#include "dialogs/frm_ps_order_info.h"
#include "grid/grid.h"
#include "platform/picture/picture.h"
#include "platform/ui/input.h"
#include "purchase_order/frm_purchase_order.h"
#include "sale_order/frm_sale_order.h"

namespace execution_test {
namespace {

using brennick::BillWindow;
using brennick::frmPSOderInfo;
namespace in = ui::input;

// A listed row: the visible cells (date to tax) and the hidden activity ID and type.
struct Row {
  std::string id, date, type, number, item, quantity, price, discount, amount, rate, tax, activityType;
  bool operator==(const Row&) const = default;
  bool operator<(const Row& o) const { return std::tie(id, item) < std::tie(o.id, o.item); }
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << r.id << "|" << r.date << "|" << r.type << "|" << r.number << "|" << r.item << "|" << r.quantity << "|"
            << r.price << "|" << r.discount << "|" << r.amount << "|" << r.rate << "|" << r.tax << "|"
            << r.activityType;
}

std::vector<Row> Rows(const ui::FlexGrid& g) {
  std::vector<Row> out;
  for (long r = 1; r < g.Rows(); ++r) {
    auto t = [&](long c) { return g.TextMatrix(r, c); };
    out.push_back({t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(12)});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The grid row that lists a document line of that activity and item text.
long RowOf(const ui::FlexGrid& g, const std::string& activityID, const std::string& itemStart = {}) {
  for (long r = 1; r < g.Rows(); ++r)
    if (g.TextMatrix(r, 0) == activityID && g.TextMatrix(r, 4).rfind(itemStart, 0) == 0) return r;
  return -1;
}

template <class Window>
class ExecutionTest : public controller_test::StoredBillTest<Window> {
 protected:
  using Base = controller_test::StoredBillTest<Window>;

  Window& Loaded(host::Long billID) {
    Window& w = this->Prepared(billID);
    w.mblnViewOthers = true;
    EXPECT_TRUE(w.LoadBill(billID));
    return w;
  }

  // Calls the entry point as the window's buttons do; the script acts on the dialog while it is shown.
  // False when no dialog was shown.
  bool Run(Window& w, host::Long billID, std::function<void(frmPSOderInfo&)> script = {},
           const std::string& amount = "12,345.00") {
    bool shown = false;
    this->responder->onModal("frmPSOderInfo", [&](ui::Form& form) {
      shown = true;
      if (script) script(dynamic_cast<frmPSOderInfo&>(form));
    });
    frmPSOderInfo dialog;
    dialog.PSOrder(billID, amount, w.Policy().receiptType == 1, w);
    EXPECT_FALSE(dialog.IsLoaded()) << "the dialog has gone when the call returns";
    EXPECT_EQ(w.MousePointer(), ui::vbDefault) << "the window's pointer is itself again";
    return shown;
  }

  const refhost::HostCalls& Calls() { return this->host->MainWindowObject().Calls(); }
  std::vector<std::string> ShowBillCalls() {
    std::vector<std::string> out;
    for (const auto& c : Calls())
      if (c.member == "ShowBill") out.push_back(c.detail);
    return out;
  }
};

using SaleExecution = ExecutionTest<brennick::FrmSaleOrder>;
using PurchaseExecution = ExecutionTest<brennick::FrmPurchaseOrder>;

TEST_F(SaleExecution, ListsEveryLineOfTheDocumentsThatExecutedTheOrderWithTotals) {
  auto& w = Loaded(1);
  std::vector<Row> rows;
  std::string amountTotal, taxTotal, caption, title, listTitle;
  std::vector<std::string> head;
  long help = 0;
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) {
    rows = Rows(d.grdList);
    amountTotal = d.hlb(8).Caption();
    taxTotal = d.hlb(10).Caption();
    caption = d.Caption();
    title = d.Label2.Caption();
    listTitle = d.Label3.Caption();
    help = d.HelpContextID();
    for (int i = 0; i < 8; ++i) head.push_back(d.lblField(i).Caption());
    in::press(ui::key::Escape);
  }));
  // The void delivery 103 executes nothing; the free sample shows blank price, rate and tax.
  const std::vector<Row> expected = {
      {"1", "2026-03-15", "销售出库单", "CK0001", "A001 办公椅 人体工学款", "10个", "300.0000", "100.00", "3,000.00",
       "13.00", "390.00", "13"},
      {"101", "2026-03-18", "销售退货单", "TH0001", "A001 办公椅 人体工学款", "-2个", "300.0000", "100.00", "-600.00",
       "13.00", "-78.00", "15"},
      {"102", "2026-03-19", "委托代销单", "DX0001", "A001 办公椅 人体工学款", "1个", "", "100.00", "", "", "", "18"},
      {"102", "2026-03-19", "委托代销单", "DX0001", "A002 文件柜 四门钢制", "3个", "800.0000", "95.00", "2,280.00",
       "13.00", "296.40", "18"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(amountTotal, "4,680.00");
  EXPECT_EQ(taxTotal, "608.40");
  EXPECT_EQ(caption, "销售订单执行情况");
  EXPECT_EQ(title, "销售订单信息");
  EXPECT_EQ(listTitle, "销售情况");
  EXPECT_EQ(help, 910050);
  EXPECT_EQ(ui::App::HelpFile(), "Hollin.chm");
  // The head as the window shows it, code prefixes dropped from term, currency, department and employee.
  EXPECT_EQ(head, (std::vector<std::string>{w.lblHead(1).Caption(), "XS0001", "月结30天", "2026-03-10", "人民币",
                                            "销售部", "张伟", "12,345.00"}));
  EXPECT_TRUE(ShowBillCalls().empty()) << "closing opens nothing";
  EXPECT_TRUE(responder->boxes().empty());
}

// The close and open buttons show the host's pictures, each its own: a person tells them apart.
TEST_F(SaleExecution, TheTwoButtonsShowPicturesThatTellThemApart) {
  auto& w = Loaded(1);
  const std::string png = (std::filesystem::temp_directory_path() / ("execution-" + std::to_string(::getpid()) + ".png")).string();
  std::vector<gdi::COLORREF> close, open;
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) {
    picture::WritePicture(d, png);
    close = picture::ControlPixels(d, d.Cmdbutton(0), png);
    open = picture::ControlPixels(d, d.Cmdbutton(1), png);
    in::press(ui::key::Escape);
  }));
  std::filesystem::remove(png);
  // A bare button is drawn in greys, white and black alone.
  const auto coloured = [](gdi::COLORREF c) { return (c & 0xFF) != ((c >> 8) & 0xFF) || (c & 0xFF) != ((c >> 16) & 0xFF); };
  EXPECT_TRUE(std::any_of(close.begin(), close.end(), coloured)) << "the close button is blank";
  EXPECT_TRUE(std::any_of(open.begin(), open.end(), coloured)) << "the open button is blank";
  EXPECT_NE(close, open);
}

TEST_F(PurchaseExecution, ListsTheReceiptsAndReturnsOfThePurchaseOrderInTheirUnits) {
  auto& w = Loaded(1);
  std::vector<Row> rows;
  std::string amountTotal, taxTotal, caption;
  long help = 0;
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) {
    rows = Rows(d.grdList);
    amountTotal = d.hlb(8).Caption();
    taxTotal = d.hlb(10).Caption();
    caption = d.Caption();
    help = d.HelpContextID();
    in::click(d.Cmdbutton(0));
  }));
  // Twelve chairs received in boxes of twelve show as one box at the box price; the void receipt 106
  // is left out.
  const std::vector<Row> expected = {
      {"104", "2026-03-21", "采购退货单", "CT0001", "A001 办公椅 人体工学款", "-6个", "200.0000", "100.00",
       "-1,200.00", "13.00", "-156.00", "3"},
      {"105", "2026-03-22", "委外入库单", "WW0001", "M001 定制会议桌 3.6米", "4个", "1,800.0000", "98.00", "7,056.00",
       "13.00", "917.28", "4"},
      {"2", "2026-03-14", "采购入库单", "RK0001", "A001 办公椅 人体工学款", "1箱", "2,400.0000", "100.00",
       "2,400.00", "13.00", "312.00", "2"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(amountTotal, "8,256.00");
  EXPECT_EQ(taxTotal, "1,073.28");
  EXPECT_EQ(caption, "采购订单执行情况");
  EXPECT_EQ(help, 910003);
}

TEST_F(PurchaseExecution, QuantitiesAreShownInEachDocumentRowsUnit) {
  // 120 pieces in boxes of 12, and 1500 kilograms of steel counted in tonnes on a purchase line of their own.
  connection->Execute("INSERT INTO ItemActivity VALUES (150, 2, 2, '2026-03-25', 'RK', 3, 1, 1, 0)");
  connection->Execute("INSERT INTO ItemActivityDetail VALUES (150, 150, 11, 1, 2, 1, 120, 200, 100, 24000, 3120)");
  connection->Execute("INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, "
                      "lngItemID, lngUnitID, dblQuantity) VALUES (13, 1, 3, 3, 4, 1500)");
  connection->Execute("INSERT INTO ItemActivityDetail VALUES (151, 150, 13, 3, 4, 1, 1500, 5, 100, 7500, 975)");
  // A line whose item, unit and tax are not known is listed all the same, in base units.
  connection->Execute("INSERT INTO ItemActivityDetail VALUES (152, 150, 12, 77, 77, 77, 2, 10, 100, 20, 0)");
  auto& w = Loaded(1);
  std::string boxes, tonnes, unknown;
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) {
    boxes = d.grdList.TextMatrix(RowOf(d.grdList, "150", "A001"), 5);
    tonnes = d.grdList.TextMatrix(RowOf(d.grdList, "150", "B001"), 5);
    const long r = RowOf(d.grdList, "150", "  ");
    ASSERT_GT(r, 0);
    unknown = d.grdList.TextMatrix(r, 5) + "|" + d.grdList.TextMatrix(r, 6) + "|" + d.grdList.TextMatrix(r, 8) + "|" +
              d.grdList.TextMatrix(r, 9);
  }));
  EXPECT_EQ(boxes, "10箱");
  EXPECT_EQ(tonnes, "1.500吨");
  EXPECT_EQ(unknown, "2||20.00|");
}

TEST_F(SaleExecution, AnOrderThatNothingExecutedIsToldAndShowsNoDialog) {
  // Sale order 2 was delivered only by a void document; order 1 becomes void here, which leaves its
  // documents nothing to execute.
  connection->Execute("UPDATE SaleOrder SET blnIsVoid = 1 WHERE lngSaleOrderID = 1");
  for (host::Long bill : {2, 1}) {
    auto& w = Loaded(bill);
    w.Show();
    ASSERT_TRUE(w.Visible());
    EXPECT_FALSE(Run(w, bill)) << bill;
    ASSERT_EQ(responder->boxes().size(), 1u) << bill;
    EXPECT_EQ(responder->boxes()[0].text, "该张销售订单还没有执行，不能查看其销售资料！");
    EXPECT_EQ(responder->boxes()[0].style, 8240);
    EXPECT_EQ(responder->boxes()[0].caption, "提示信息");
    EXPECT_EQ(responder->boxes()[0].owner, w.hWnd()) << "the host's active window owns the message";
    responder->clearRecords();
  }
  EXPECT_EQ(responder->pendingScripts(), 2u) << "no dialog was shown";
}

TEST_F(PurchaseExecution, AStoredOrderWithoutExecutionIsTold) {
  connection->Execute(
      "INSERT INTO PurchaseOrder (lngPurchaseOrderID, lngOrganizationID, intYear, bytPeriod, strReceiptNo, "
      "lngReceiptNo, lngTemplateID, lngCustomerID, strDate, lngOperatorID, lngCurrencyID) "
      "VALUES (7, 1, 2026, 3, 'CG', 7, 2, 4, '2026-03-20', 1, 1)");
  connection->Execute("INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, "
                      "lngItemID, lngUnitID, dblQuantity) VALUES (71, 7, 1, 2, 1, 3)");
  auto& w = Loaded(7);
  w.Show();
  EXPECT_FALSE(Run(w, 7));
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "该张采购订单还没有执行，不能查看其采购资料！");
}

TEST_F(SaleExecution, WithNoActiveWindowNothingIsShownAtAll) {
  auto& w = Loaded(2);  // loaded, never shown: the host has no active window
  EXPECT_FALSE(Run(w, 2));
  EXPECT_TRUE(responder->boxes().empty());
}

TEST_F(SaleExecution, OpeningARowClosesTheDialogAndAsksTheHostToShowThatDocument) {
  auto& w = Loaded(1);
  // A double click on the header row opens nothing; one on a data row opens its document.
  bool stillShown = false;
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) {
    in::dblClickCell(d.grdList, 0, 2);
    stillShown = d.Visible();
    in::dblClickCell(d.grdList, RowOf(d.grdList, "101"), 2);
  }));
  EXPECT_TRUE(stillShown);
  // Enter on the grid and the open button do the same for the selected row.
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) {
    in::clickCell(d.grdList, RowOf(d.grdList, "1"), 3);
    in::press(ui::key::Return);
  }));
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) {
    in::clickCell(d.grdList, RowOf(d.grdList, "102", "A002"), 3);
    in::click(d.Cmdbutton(1));
  }));
  EXPECT_EQ(ShowBillCalls(), (std::vector<std::string>{
                                 "receiptType=15 activity=101 module=7 number=TH0001 date=2026-03-18",
                                 "receiptType=13 activity=1 module=7 number=CK0001 date=2026-03-15",
                                 "receiptType=18 activity=102 module=7 number=DX0001 date=2026-03-19",
                             }));
  EXPECT_EQ(responder->dialogs().size(), 3u);
  EXPECT_EQ(responder->dialogs()[0].kind, "Bill");
}

TEST_F(PurchaseExecution, PurchaseDocumentsOpenInThePurchaseModule) {
  auto& w = Loaded(1);
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) { in::dblClickCell(d.grdList, RowOf(d.grdList, "2"), 1); }));
  EXPECT_EQ(ShowBillCalls(),
            (std::vector<std::string>{"receiptType=2 activity=2 module=6 number=RK0001 date=2026-03-14"}));
}

TEST_F(SaleExecution, TheDialogLaysItselfOutAndKeepsItsSmallestSize) {
  auto& w = Loaded(1);
  ASSERT_TRUE(Run(w, 1, [&](frmPSOderInfo& d) {
    const ui::FlexGrid& g = d.grdList;
    // Hidden columns, the widths the dialog gives, totals under the visible columns only.
    for (long c : {0, 11, 12, 13, 14, 15}) EXPECT_EQ(g.ColWidth(c), 0) << c;
    EXPECT_EQ(g.ColWidth(4), 2000);
    EXPECT_EQ(g.ColWidth(7), 1200);
    for (long c : {5, 6, 8, 10}) EXPECT_EQ(g.ColAlignment(c), ui::flexAlignRightCenter) << c;
    EXPECT_NE(g.ColAlignment(4), ui::flexAlignRightCenter);
    EXPECT_EQ(d.hlb(0).Caption(), "合计");
    EXPECT_TRUE(d.hlb(8).Visible());
    EXPECT_FALSE(d.hlb(12).Visible());
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.ColSel(), g.Cols() - 1) << "whole rows are selected";

    auto check = [&] {
      EXPECT_EQ(g.Top(), d.Label3.Top() + d.Label3.Height());
      EXPECT_EQ(d.Cmdbutton(0).Left(), g.Left() + g.Width() + 75);
      EXPECT_EQ(d.Cmdbutton(0).Top(), d.Shape1(1).Top());
      EXPECT_EQ(d.Cmdbutton(1).Top(), d.Cmdbutton(0).Top() + d.Cmdbutton(0).Height() + 100);
      EXPECT_EQ(d.ScaleHeight() - g.Top() - g.Height(), 320);
      EXPECT_EQ(d.Label1(5).Left(), d.lblField(0).Left() + d.lblField(0).Width());
      EXPECT_EQ(d.lblField(7).Left() + d.lblField(7).Width(), d.Shape1(1).Width() - 180);
      EXPECT_GT(d.hlb(8).Top(), g.Top() + g.Height());
    };
    check();
    in::resize(d, 12000, 8000);
    EXPECT_EQ(d.Width(), 12000);
    check();
    in::resize(d, 5000, 3000);
    EXPECT_EQ(d.Width(), 7400);
    EXPECT_EQ(d.Height(), 4800);
    check();
  }));
  // The dialog gave its pictures back when it closed.
  const auto& released = host->BaseClassObject().Record().picturesReleased;
  for (host::Long picture : {1022, 1010, 139})
    EXPECT_NE(std::find(released.begin(), released.end(), picture), released.end()) << picture;
}

}  // namespace
}  // namespace execution_test
