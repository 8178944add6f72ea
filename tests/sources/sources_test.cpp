// Lines a bill takes from other documents, through the windows' buttons on bills the host shows: the
// purchase window's choice of sale-order lines (kept, dropped and newly chosen lines, their marks, and
// what saving then writes to the sale orders), the contract buttons of both windows, and the sale
// window's BOM button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/bill_grid.h"
#include "head/fixture.h"
#include "purchase_order/frm_purchase_order.h"
#include "sale_order/frm_sale_order.h"

namespace sources_test {
namespace {

namespace G = brennick::BillGrid;
using brennick::BillWindow;
using head_test::FrmPurchaseOrder;
using head_test::FrmSaleOrder;
namespace input = ui::input;

// A grid line as the tests compare it.
struct Line {
  std::string item, quantity, sourceNo, sourceLine, mark;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << l.item << "|" << l.quantity << "|" << l.sourceNo << "|" << l.sourceLine << "|" << l.mark;
}

class SourcesTest : public head_test::HeadTest {
 protected:
  // Every line of the window's grid that holds an item.
  static std::vector<Line> Lines(BillWindow& w) {
    std::vector<Line> out;
    brennick::clsOrder& o = Order(w);
    for (long r = 1; r < w.GrdCol.Rows(); ++r) {
      if (o.strGrdCell(r, G::colItemID, true).empty()) continue;
      out.push_back({w.GrdCol.TextMatrix(r, G::colItem), o.strGrdCell(r, G::colQuantity, true),
                     w.GrdCol.TextMatrix(r, G::colSourceBillNo), o.strGrdCell(r, G::colSourceDetailID, true),
                     o.strGrdCell(r, G::colSourceMark, true)});
    }
    return out;
  }
  // A new bill of the kind with its partner typed in, as a person starts one.
  void StartWithPartner(bool sale, const std::string& partnerCode) {
    sale ? NewSale() : NewPurchase();
    BillWindow& w = sale ? static_cast<BillWindow&>(Sale()) : Purchase();
    ASSERT_EQ(Place(w), "1/1") << "a new bill starts on its partner";
    Type(partnerCode);
    Tab();
    ASSERT_GT(brennick::ModulePublic::StrToLng(w.lblHead(0).Tag()), 0) << LastBox();
  }
  double Value(const std::string& sql, const db::Params& params = {}) {
    return connection->Scalar(sql, params).toDouble();
  }
  std::string Boxes() {
    std::string all;
    for (const auto& b : responder->boxes()) all += b.text + "|";
    return all + MessageLog();
  }
  const std::string& LastDialog() const { return responder->dialogs().back().detail; }
  // Presses the purchase window's order choice with the host's dialog answering `answer`.
  void ChooseSaleLines(const std::string& answer) {
    responder->reply("SaleOrderLines", answer);
    input::click(Purchase().cmdButton(FrmPurchaseOrder::kSourceOrdersButton));
    Pump();
  }
  // Saves the shown purchase order with its save-and-close button; the new bill's ID.
  host::Long SaveAndClose() {
    input::click(Purchase().cmdButton(4));
    Pump();
    EXPECT_FALSE(Purchase().IsLoaded()) << Boxes();
    return static_cast<host::Long>(Value("SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder"));
  }
};

TEST_F(SourcesTest, APurchaseOrderBuiltFromTwoSaleOrdersKeepsItsLinksThroughSavesAndChoices) {
  // Sale order 1's line 2 (5 filing cabinets) and sale order 2's line 3 (2 tonnes of steel sheet).
  const double cabinetsOnOrder = Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2");
  const double steelOnOrder = Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 3");
  StartWithPartner(false, "V002");
  FrmPurchaseOrder& w = Purchase();
  ClickField(w, 17);  // the purchase class, a required segment
  Type("常规采购");
  ChooseSaleLines("2*,3");
  EXPECT_NE(LastDialog().find("chosen= "), std::string::npos) << LastDialog();
  EXPECT_NE(LastDialog().find("supplier=V002 广州家具制造厂"), std::string::npos) << LastDialog();
  const std::vector<Line> chosen = {
      {"A002 文件柜 四门钢制", "5", "202603-XS 0001", "2", "2"},
      {"B001 冷轧钢板 1.0mm", "2000.000", "202603-XS 0002", "3", "0"},
  };
  EXPECT_EQ(Lines(w), chosen);
  EXPECT_TRUE(Order(w).blnIsChanged);

  const host::Long bill = SaveAndClose();
  ASSERT_GT(bill, 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {bill}), 2);
  EXPECT_EQ(Value("SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND lngOrderDetailID = 2",
                  {bill}),
            5);
  EXPECT_EQ(Value("SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND lngOrderDetailID = 3",
                  {bill}),
            2000);
  // Only the flagged line is taken for good; the items stand on order by what was bought.
  EXPECT_EQ(Value("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 2"), 8);
  EXPECT_EQ(Value("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 3"), 0);
  EXPECT_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2"), cabinetsOnOrder + 5);
  EXPECT_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 3"), steelOnOrder + 2000);

  // Shown again, the lines carry their marks; the dialog gets them, and its choice drops line 2 and
  // flags line 3.
  ShowPurchase(bill);
  const auto linksOf = [](std::vector<Line> lines) {
    for (Line& l : lines) l.sourceNo.clear();  // a stored bill shows the sale order's date and number instead
    return lines;
  };
  EXPECT_EQ(linksOf(Lines(Purchase())), linksOf(chosen));
  EXPECT_EQ(Purchase().GrdCol.TextMatrix(1, G::colSourceBillNo), "2026-03-10 XS0001");
  ChooseSaleLines("3*");
  EXPECT_NE(LastDialog().find("chosen=2*,3 "), std::string::npos) << LastDialog();
  EXPECT_EQ(linksOf(Lines(Purchase())), linksOf({{"B001 冷轧钢板 1.0mm", "2000.000", "", "3", "3"}}));
  SaveAndClose();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {bill}), 1);
  EXPECT_EQ(Value("SELECT lngOrderDetailID FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {bill}), 3);
  EXPECT_EQ(Value("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 2"), 0);
  EXPECT_EQ(Value("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 3"), 8);
  EXPECT_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2"), cabinetsOnOrder);
  EXPECT_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 3"), steelOnOrder + 2000);

  // Shown once more: an empty choice leaves the bill without a linked line.
  ShowPurchase(bill);
  ChooseSaleLines("");
  EXPECT_TRUE(Lines(Purchase()).empty());
  EXPECT_GE(Purchase().GrdCol.Rows(), 2) << "the grid keeps one empty line";
}

TEST_F(SourcesTest, ASaleLineInBoxesIsBoughtInBoxesWithItsPiecesCounted) {
  // Sale line 2 sold in boxes of twelve: 24 pieces ordered, two boxes open.
  connection->Execute("UPDATE SaleOrderDetail SET lngUnitID = 2, dblQuantity = 24 WHERE lngSaleOrderDetailID = 2");
  StartWithPartner(false, "V002");
  FrmPurchaseOrder& w = Purchase();
  ChooseSaleLines("2");
  ASSERT_EQ(Lines(w).size(), 1u) << Boxes();
  brennick::clsOrder& o = Order(w);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colUnit), "箱");
  EXPECT_EQ(brennick::ModulePublic::StrToDbl(o.strGrdCell(1, G::colQuantity, true)), 2);
  EXPECT_EQ(brennick::ModulePublic::StrToDbl(o.strGrdCell(1, G::colBaseQuantity, true)), 24);
  EXPECT_EQ(brennick::ModulePublic::StrToDbl(o.strGrdCell(1, G::colUnitFactor, true)), 12);
}

TEST_F(SourcesTest, AStoredOrdersLinkedLineStaysTypedLinesStayAndANewLineFillsTheFreeRow) {
  // Purchase order 1: line 11 bought for sale line 1 (flagged), line 12 typed in without a link.
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  const std::vector<Line> before = Lines(w);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(before[0].sourceLine, "1");
  ASSERT_EQ(before[0].mark, "1");
  ChooseSaleLines("1,2");
  EXPECT_NE(LastDialog().find("chosen=1* "), std::string::npos) << LastDialog();
  const std::vector<Line> after = Lines(w);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].mark, "0") << "kept, no longer flagged";
  EXPECT_EQ(after[1], before[1]) << "a line without a link is left alone";
  EXPECT_EQ(after[2].sourceLine, "2");
  EXPECT_EQ(after[2].mark, "0");
}

TEST_F(SourcesTest, ACancelledChoiceAClosedBillAndAnApprovedBillKeepTheGrid) {
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  const std::string grid = GridText(w);
  responder->cancelNext("SaleOrderLines");
  input::click(w.cmdButton(FrmPurchaseOrder::kSourceOrdersButton));
  EXPECT_EQ(GridText(w), grid);
  EXPECT_FALSE(Order(w).blnIsChanged);

  // Closed: the dialog is still asked, with the closed flag.
  connection->Execute("UPDATE PurchaseOrderDetail SET blnIsClose = 1 WHERE lngPurchaseOrderID = 1");
  ShowPurchase(1);
  FrmPurchaseOrder& closed = Purchase();
  ASSERT_EQ(closed.chkPrint(2).Value(), 1);
  const std::vector<Line> lines = Lines(closed);
  ChooseSaleLines("");
  EXPECT_NE(LastDialog().find("closed=True"), std::string::npos) << LastDialog();
  EXPECT_EQ(Lines(closed), lines);

  // Approved through the host's flow, with its lines open again.
  const std::size_t asked = responder->dialogs().size();
  connection->Execute("UPDATE PurchaseOrderDetail SET blnIsClose = 0 WHERE lngPurchaseOrderID = 1");
  ASSERT_TRUE(host->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, 1, 1, 0));
  ASSERT_TRUE(host->FlowObject().Approve(1, 1));
  ShowPurchase(1);
  FrmPurchaseOrder& approved = Purchase();
  ASSERT_EQ(approved.chkPrint(2).Value(), 0);
  ASSERT_EQ(approved.lblMemo(5).Tag(), "2");
  input::click(approved.cmdButton(FrmPurchaseOrder::kSourceOrdersButton));
  EXPECT_EQ(responder->dialogs().size(), asked) << "an approved bill asks nothing";
  EXPECT_EQ(Lines(approved), lines);
}

TEST_F(SourcesTest, TheContractButtonsFillLinesFromTheChosenContract) {
  struct Case {
    bool sale;
    int button;
    std::string partner, answer, field;
    std::vector<std::string> items;
    std::vector<std::string> quantities;
  };
  const Case cases[] = {
      {true, 13, "C001", "101:101,102,103", "202603HT2026-002",
       {"A001 办公椅", "A002 文件柜", "S001 上门安装服务"}, {"20", "4", "8.0"}},
      {false, 14, "V002", "102:104,105", "202603CG2026-001", {"A001 办公椅", "M001 定制会议桌"}, {"4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sale ? "sale" : "purchase");
    StartWithPartner(c.sale, c.partner);
    BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
    responder->reply("ContractChoice", c.answer);
    input::click(w.cmdButton(c.button));
    Pump();
    EXPECT_NE(LastDialog().find("receiptType=" + std::string(c.sale ? "12" : "1")), std::string::npos) << LastDialog();
    const std::vector<Line> lines = Lines(w);
    ASSERT_EQ(lines.size(), c.items.size()) << Boxes();
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].item, c.items[k]);
      EXPECT_EQ(lines[k].quantity, c.quantities[k]);
    }
    EXPECT_EQ(w.lblField(13).Caption(), c.field);
    EXPECT_TRUE(Order(w).blnIsChanged);

    // Cancelled: nothing changes, the contract field included.
    const std::string grid = GridText(w);
    Order(w).blnIsChanged = false;
    responder->cancelNext("ContractChoice");
    input::click(w.cmdButton(c.button));
    EXPECT_EQ(GridText(w), grid);
    EXPECT_EQ(w.lblField(13).Caption(), c.field);
    EXPECT_FALSE(Order(w).blnIsChanged);
    ui::Unload(w);
  }
}

TEST_F(SourcesTest, AContractPickWantsAPartnerAndOnAPurchaseOrderItsMaker) {
  NewSale();
  const std::size_t asked = responder->dialogs().size();
  input::click(Sale().cmdButton(13));
  EXPECT_EQ(responder->dialogs().size(), asked);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "请先录入的往来单位！");
  EXPECT_EQ(responder->boxes()[0].caption, "选择合同");
  EXPECT_EQ(responder->boxes()[0].style, 8240);

  // Purchase order 1 was made by operator 1; operator 2 may look at it but not pick contract lines.
  connection->Execute("UPDATE PurchaseOrder SET lngOperatorID = 2 WHERE lngPurchaseOrderID = 1");
  ShowPurchase(1);
  ASSERT_TRUE(Purchase().IsLoaded());
  ASSERT_EQ(Lines(Purchase()).size(), 2u) << "shown to look at";
  const std::string grid = GridText(Purchase());
  const std::size_t before = responder->dialogs().size();
  input::click(Purchase().cmdButton(14));
  EXPECT_EQ(responder->dialogs().size(), before);
  EXPECT_EQ(GridText(Purchase()), grid);
}

TEST_F(SourcesTest, TheBomButtonOpensTheHostsConfigurationOnlyWithItsRight) {
  NewSale();
  FrmSaleOrder& w = Sale();
  ASSERT_TRUE(w.CommandBom);
  w.CommandBom->Visible(true);  // the window keeps it hidden
  const auto bomCalls = [&] {
    int n = 0;
    for (const auto& c : host->MainWindowObject().Calls()) n += c.member == "ShowBOMList";
    return n;
  };
  input::click(*w.CommandBom);
  EXPECT_EQ(bomCalls(), 1);
  EXPECT_TRUE(responder->boxes().empty());

  connection->Execute("UPDATE OperatorRight SET lngRightID = 5001 WHERE lngOperatorID = 1 AND lngRightID = 0");
  input::click(*w.CommandBom);
  EXPECT_EQ(bomCalls(), 1);
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "无客户BOM配置权限！");
  EXPECT_EQ(responder->boxes()[0].style, 8256);
  EXPECT_EQ(responder->boxes()[0].caption, "权限");
}

}  // namespace
}  // namespace sources_test
