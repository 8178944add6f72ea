// The menus and buttons of both windows in each state of the shown bill, and the choices of the two
// pop-up menus that only change the window (switches, column widths, number query, notebook).
#include <functional>

#include "commands/fixture.h"
#include "controller/cls_order.h"
#include "platform/settings/settings.h"

namespace commands_test {
namespace {

struct State {
  const char* name;
  bool sale;
  std::function<void()> show;
  // Expected: bill menu delete, copy, paste; line menu insert, delete, paste; print button; approval
  // button caption and enabled; void box enabled; the host's delete item.
  int billDelete, billCopy, billPaste, lineInsert, lineDelete, linePaste, print;
  const char* approval;
  int approvalEnabled, voidBox, hostDelete;
};

TEST_F(CommandsTest, EveryStateEnablesWhatItAllows) {
  const State states[] = {
      // A new bill is seen in full, also in a window that never showed a stored bill: it may be copied, and
      // a copied bill pasted into it.
      {"new", true, [this] { NewSale(); },
       0, 1, 1, 1, 1, 1, 1, "申请审批(&S)", 1, 0, 0},
      {"stored, own", false, [this] { ShowPurchase(1); },
       1, 1, 1, 1, 1, 1, 1, "申请审批(&S)", 1, 1, 1},
      // Only its maker with the edit right submits a bill for approval: not another maker.
      {"another maker's", true, [this] { ShowSale(2); },
       0, 1, 0, 0, 0, 0, 1, "申请审批(&S)", 0, 0, 0},
      {"in approval", false,
       [this] {
         connection->Execute("UPDATE PurchaseOrder SET bytStatus = 1 WHERE lngPurchaseOrderID = 1");
         ShowPurchase(1);
       },
       1, 1, 1, 0, 0, 1, 1, "取消申请", 1, 1, 0},
      {"approved", true, [this] { ShowSale(1); },
       0, 1, 0, 0, 0, 0, 1, "取消审批", 1, 0, 0},
      // A void bill takes nothing pasted; it may still be deleted from the bill menu by its maker, while the
      // host's own delete follows the bill's read-only state.
      {"void", false,
       [this] {
         connection->Execute("UPDATE PurchaseOrder SET blnIsVoid = 1 WHERE lngPurchaseOrderID = 1");
         ShowPurchase(1);
       },
       1, 1, 0, 0, 0, 0, 1, "申请审批(&S)", 0, 0, 0},
      // Without the right to change printed bills the bill is read-only, whatever the bill menu's right; its
      // maker still submits it.
      {"printed, no reprint right", false,
       [this] {
         connection->Execute("INSERT INTO OperatorRight VALUES (2, 5101), (2, 5102), (2, 1200)");
         connection->Execute("UPDATE PurchaseOrder SET blnIsPrinted = 1, lngOperatorID = 2 WHERE lngPurchaseOrderID = 1");
         Login(2);
         ShowPurchase(1);
       },
       1, 1, 0, 0, 0, 0, 0, "申请审批(&S)", 1, 0, 0},
      // Dated in a closed period, a stored bill takes its marks alone: nothing pasted, no line; its maker
      // still submits it.
      {"closed period", false, [this] { ShowPurchase(22); },
       1, 1, 0, 0, 0, 0, 1, "申请审批(&S)", 1, 0, 1},
      {"no edit right", false,
       [this] {
         connection->Execute("INSERT INTO OperatorRight VALUES (2, 5102), (2, 1200)");
         connection->Execute("INSERT INTO OperatorDataRight VALUES (2, 2, 2)");
         Login(2);
         ShowPurchase(1);
       },
       0, 1, 0, 0, 0, 0, 1, "申请审批(&S)", 0, 0, 0},
  };
  bool first = true;
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    // Each state on a company of its own.
    Afresh(first);
    s.show();
    BillWindow& w = s.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
    ASSERT_TRUE(w.Visible());
    if (Enabled(BillMenu(w), "复制单据(&C)") == 1) BillMenu(w, "复制单据(&C)");
    const ui::PopupRecord bill = BillMenu(w);
    const ui::PopupRecord line = LineMenu(w);
    EXPECT_EQ(Enabled(bill, "删除单据(&D)"), s.billDelete);
    EXPECT_EQ(Enabled(bill, "复制单据(&C)"), s.billCopy);
    EXPECT_EQ(Enabled(bill, "粘贴单据(&P)"), s.billPaste);
    EXPECT_EQ(Enabled(line, "插入分录(&I)"), s.lineInsert);
    EXPECT_EQ(Enabled(line, "删除分录(&D)"), s.lineDelete);
    EXPECT_EQ(Enabled(line, "粘贴分录(&P)"), s.linePaste);
    const int printButton = w.Policy().printButton, approvalButton = w.Policy().approvalButton;
    EXPECT_EQ(w.cmdButton(printButton).Enabled(), s.print != 0);
    EXPECT_EQ(HostMenuEnabled("mnuFilePrint"), s.print != 0) << "the host's print item follows the button";
    EXPECT_EQ(w.cmdButton(approvalButton).Caption(), s.approval);
    EXPECT_EQ(w.cmdButton(approvalButton).Enabled(), s.approvalEnabled != 0);
    EXPECT_EQ(w.chkPrint(1).Enabled(), s.voidBox != 0);
    EXPECT_EQ(HostMenuEnabled("mnuEditDel"), s.hostDelete != 0);
  }
}

TEST_F(CommandsTest, TheBillMenusOfTheTwoKindsHaveTheirOwnEntries) {
  ShowSale(1);
  const ui::PopupRecord sale = BillMenu(Sale());
  EXPECT_EQ(sale.menu, "mnulistedit");
  for (const char* caption : {"新增单据(&N)", "删除单据(&D)", "复制单据(&C)", "粘贴单据(&P)", "编号查询及整理(&Q)",
                              "模板表体列宽恢复(&W)", "打开自动报警开关(&A)", "筛选(&F)", "单据列表(&L)", "单据定位(&S)",
                              "成批打印(&T)", "记事簿(&J)", "快速录入(&I)", "打开自动报价开关(&Q)", "打开信用报警开关",
                              "打开信用提示开关"})
    EXPECT_NE(Enabled(sale, caption), -1) << caption;
  EXPECT_EQ(Enabled(sale, "贴息折扣计算底稿(&K)"), -1) << "never shown";
  const ui::PopupRecord saleLines = LineMenu(Sale());
  EXPECT_EQ(Enabled(saleLines, "销售订单单据号查询(&Q)"), 1);
  EXPECT_EQ(Enabled(saleLines, "存货明细账查询(&G)"), 1);

  ShowPurchase(1);
  const ui::PopupRecord purchase = BillMenu(Purchase());
  EXPECT_EQ(Enabled(purchase, "打开自动询价开关(&Q)"), 1);
  EXPECT_EQ(Enabled(purchase, "打开自动报警开关(&A)"), -1) << "no alarm or credit switches";
  EXPECT_EQ(Enabled(purchase, "打开信用报警开关"), -1);
  EXPECT_EQ(Enabled(LineMenu(Purchase()), "采购订单单据号查询(&Q)"), 1);
}

TEST_F(CommandsTest, EachSwitchOffersTheOppositeAndIsStored) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  BillMenu(w, "打开信用报警开关");
  EXPECT_TRUE(w.CreditAlarm());
  EXPECT_EQ(Rows("SELECT strSetting FROM Setting WHERE strSection = '单据开关设置' AND strKey = '12-1-CA'"), "True\n");
  EXPECT_EQ(Enabled(BillMenu(w, "关闭信用报警开关"), "关闭信用报警开关"), 1);
  EXPECT_FALSE(w.CreditAlarm());
  EXPECT_EQ(Rows("SELECT strSetting FROM Setting WHERE strSection = '单据开关设置' AND strKey = '12-1-CA'"), "False\n");

  BillMenu(w, "打开自动报警开关(&A)");
  EXPECT_TRUE(w.AutoAlarm());
  BillMenu(w, "快速录入(&I)");
  EXPECT_TRUE(w.FastInput());
  EXPECT_EQ(prefs::GetSetting(ui::App::Title(), "31", "FastInput", ""), "True");
  BillMenu(w, "打开自动报价开关(&Q)");
  EXPECT_TRUE(w.mblnAutoQuerryPrice);
  EXPECT_EQ(Enabled(BillMenu(w), "关闭自动报价开关(&Q)"), 1);

  ShowPurchase(1);
  BillMenu(Purchase(), "打开自动询价开关(&Q)");
  EXPECT_EQ(prefs::GetSetting(ui::App::Title(), "采购订单", "自动询价开关", ""), "True");
}

TEST_F(CommandsTest, TheHostsMenuCommandsReachTheActiveWindow) {
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  // The to-print toggle runs the box's own handling: the bill is changed.
  EXPECT_TRUE(HostMenu("mnuEditShowAll"));
  EXPECT_EQ(w.chkPrint(0).Value(), 1);
  EXPECT_TRUE(w.Controller()->blnIsChanged);
  w.Controller()->blnIsChanged = false;

  Main().ClearCalls();
  HostMenu("mnuEditShowList");
  HostMenu("mnuEditFilter");
  std::vector<std::string> calls;
  for (const refhost::HostCall& c : Main().Calls())
    if (c.member != "SetToolBar") calls.push_back(c.member + " " + c.detail);
  EXPECT_EQ(calls, (std::vector<std::string>{"ShowRelationList window=FrmPurchaseOrder",
                                             "CallBillList receiptType=1 filter=True"}));

  // The new-bill command on a bill neither stored nor changed does nothing.
  NewPurchase();
  const std::string number = w.lblField(2).Caption();
  HostMenu("mnuEditNew");
  EXPECT_EQ(w.lblField(2).Caption(), number);
}

TEST_F(CommandsTest, TheLineMenuQueriesNumbersAndTheItemsLedger) {
  ShowPurchase(1);
  in::clickCell(Purchase().GrdCol, 1, 1);
  LineMenu(Purchase(), "存货明细账查询(&G)");
  LineMenu(Purchase(), "采购订单单据号查询(&Q)");
  ShowSale(1);
  in::clickCell(Sale().GrdCol, 1, 1);
  LineMenu(Sale(), "存货明细账查询(&G)");
  std::vector<std::string> seen;
  for (const auto& d : responder->dialogs())
    if (d.kind == "StockLedger" || d.kind == "ReceiptNoQuery") seen.push_back(d.kind + " " + d.detail);
  ASSERT_EQ(seen.size(), 3u);
  // The purchase window opens the ledger as the report book's report 1270; the sale window by kind 2.
  // Receipts come in, deliveries and returns go out, each with the balance after it.
  EXPECT_EQ(seen[0],
            "StockLedger report=1270 item=A001 办公椅\n2026-03-14 RK0001 入 12 结存 12\n2026-03-15 CK0001 出 10 结存 2\n"
            "2026-03-18 TH0001 出 -2 结存 4\n2026-03-19 DX0001 出 1 结存 3\n2026-03-21 CT0001 入 -6 结存 -3");
  EXPECT_EQ(seen[1], "ReceiptNoQuery billType=1");
  EXPECT_EQ(seen[2].substr(0, seen[2].find('\n')), "StockLedger kind=2 item=A001 办公椅");
}

TEST_F(CommandsTest, ButtonsOfAVoidBillDoNothingAndTheOthersGoOn) {
  connection->Execute("UPDATE SaleOrder SET blnIsVoid = 1, bytStatus = 0 WHERE lngSaleOrderID = 1");
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  // Execution and approval, even were they enabled, do nothing on a void bill.
  for (int button : {6, 11}) {
    w.cmdButton(button).Enabled(true);
    Click(w.cmdButton(button));
  }
  EXPECT_TRUE(responder->dialogs().empty()) << responder->dialogs().front().kind;
  EXPECT_TRUE(responder->modals().empty());
  EXPECT_EQ(Number("SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = 1"), 0);
  // The print button still works.
  Click(w.cmdButton(10));
  ASSERT_EQ(host->Printed().size(), 1u);
  EXPECT_TRUE(host->Printed()[0].printed);
}

}  // namespace
}  // namespace commands_test
