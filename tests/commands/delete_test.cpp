// Deleting a bill through the host's delete command: the bill, its lines and everything their save
// moved leave together, or nothing does, whichever statement fails; the refusals; and deleting lines.
#include <optional>

#include "commands/fixture.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "host/flow.h"
#include "platform/db/fault.h"

namespace commands_test {
namespace {

namespace G = brennick::BillGrid;

class DeleteTest : public CommandsTest {
 protected:
  // Purchase order 1 gets a third line of 5 cabinets taken from sale-order line 2, request line 1 and
  // purchase-plan line 1, with the quantities those documents and the item count for it.
  void LinkPurchaseLine() {
    connection->Execute(
        "INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, lngItemID, lngUnitID, "
        "dblQuantity, dblFactor, dblCurrAmount, dblAmount, lngTaxID, dblPrice, dblPriceTax, lngOrderDetailID, "
        "lngAskPurchaseDetailID, lngPurchasePlanDetailID) VALUES (13, 1, 3, 2, 1, 5, 1, 3250, 3250, 1, 650, 734.5, 2, "
        "1, 1)");
    connection->Execute("UPDATE SaleOrderDetail SET blnisclose2 = 8 WHERE lngSaleOrderDetailID = 2");
    connection->Execute("UPDATE AskPurchaseDetail SET dblOrderQuantity = 5 WHERE lngAskPurchaseDetailID = 1");
    connection->Execute(
        "UPDATE PurchasePlanDetail SET dblExecQuantity = 5, blnIsClose = 1 WHERE lngPurchasePlanDetailID = 1");
    connection->Execute("UPDATE Item SET dblPOQuantity = dblPOQuantity + 5 WHERE lngItemID = 2");
  }

  // Purchase order 1 no longer buys for sale order 1's chairs, so that the sale order may be deleted.
  void FreeSaleOrder1() {
    connection->Execute("UPDATE PurchaseOrderDetail SET lngOrderDetailID = 0 WHERE lngOrderDetailID = 1");
  }

  // Everything a delete may touch, as text.
  std::string State() {
    return Rows("SELECT * FROM SaleOrder ORDER BY 1") + Rows("SELECT * FROM SaleOrderDetail ORDER BY 1") +
           Rows("SELECT * FROM PurchaseOrder ORDER BY 1") + Rows("SELECT * FROM PurchaseOrderDetail ORDER BY 1") +
           Rows("SELECT lngItemID, dblSOQuantity, dblPOQuantity FROM Item ORDER BY 1") +
           Rows("SELECT * FROM ItemActivityDetail ORDER BY 1") + Rows("SELECT * FROM AskPurchaseDetail ORDER BY 1") +
           Rows("SELECT * FROM PurchasePlanDetail ORDER BY 1") + Rows("SELECT * FROM MMPlan ORDER BY 1") +
           Rows("SELECT * FROM ReceiptNumber ORDER BY 1, 2, 3, 4, 5") +
           Rows("SELECT * FROM ApprovalFlowState ORDER BY 1, 2") + Rows("SELECT * FROM ApprovalFlowLog ORDER BY 1");
  }

  // Answers Yes to every question of the delete; the fault plan is armed as the last question is
  // answered, so that it counts from the first statement of the delete itself.
  void ArmOnQuestion(std::optional<db::fault::Plan>& plan, long failAt, const std::string& question) {
    responder->onBox([this, &plan, failAt, question](const ui::BoxRecord& box) -> std::optional<int> {
      if (box.text == question) {
        plan.emplace(*connection, failAt);
        return ui::vbYes;
      }
      if (box.text.find("是否继续") != std::string::npos) return ui::vbYes;
      return std::nullopt;
    });
  }

  struct Outcome {
    bool deleted;
    std::vector<std::string> boxes;
  };
  // One delete of the shown bill through its bill menu, statement failAt failing (0: none).
  Outcome DeleteWithFault(BillWindow& w, const char* table, const char* key, long failAt,
                          const std::string& question) {
    std::optional<db::fault::Plan> plan;
    ArmOnQuestion(plan, failAt, question);
    seenBoxes = responder->boxes().size();
    BillMenu(w, "删除单据(&D)");
    plan.reset();
    responder->onBox(nullptr);
    const bool gone = connection->Scalar(std::string("SELECT 1 FROM ") + table + " WHERE " + key + " = 1").isNull();
    return {gone, Boxes()};
  }
};

TEST_F(DeleteTest, ASaleOrderLeavesWithItsLinesLinksOnOrderQuantityAndNumber) {
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  FreeSaleOrder1();
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  responder->answer(ui::vbYes);
  EXPECT_TRUE(HostMenu("mnuEditDel"));
  // One line was delivered in part: the question says so, with Yes the default.
  ASSERT_FALSE(responder->boxes().empty());
  EXPECT_EQ(responder->boxes().back().text, "本张销售订单已经执行，您确实要删除吗？");
  EXPECT_EQ(responder->boxes().back().style, 8228);

  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1"), 0);
  EXPECT_EQ(Rows("SELECT lngItemID, dblSOQuantity FROM Item WHERE lngItemID IN (1, 2) ORDER BY 1"), "1|0\n2|0\n");
  // The delivery no longer names the deleted line; the purchase receipt keeps its purchase line.
  EXPECT_EQ(Rows("SELECT lngActivityDetailID, lngOrderDetailID FROM ItemActivityDetail WHERE lngActivityDetailID IN "
                 "(1, 2) ORDER BY 1"),
            "1|0\n2|11\n");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE lngBillTypeID = 12 AND strPrefix = 'XS' AND lngSerial = 1 "
                  "AND bytState = 2"),
            0)
      << "the number went back";
  const auto& notes = host->SystemObject().Notifications();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().message, 42);
  // The window moved on to a new bill.
  EXPECT_EQ(w.Controller()->lngNowID, 0);
  EXPECT_FALSE(w.Controller()->blnIsChanged);
  EXPECT_TRUE(w.Visible());
}

TEST_F(DeleteTest, ASaleOrderDeleteIsAllOrNothingUnderEveryFailingStatement) {
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  FreeSaleOrder1();
  const std::string before = State();
  long k = 1;
  for (;; ++k) {
    SCOPED_TRACE("statement " + std::to_string(k));
    ASSERT_LT(k, 200) << "the delete never went through";
    ShowSale(1);
    const Outcome out = DeleteWithFault(Sale(), "SaleOrder", "lngSaleOrderID", k, "本张销售订单已经执行，您确实要删除吗？");
    if (out.deleted) break;
    EXPECT_EQ(State(), before);
    ASSERT_EQ(out.boxes.size(), 2u);
    EXPECT_EQ(out.boxes[1].rfind("删除单据: 单据删除失败，单据没有删除：", 0), 0u) << out.boxes[1];
    EXPECT_EQ(Sale().Controller()->lngNowID, 1) << "the bill stays shown and stored";
  }
  EXPECT_GT(k, 6) << "every statement of the delete was made to fail once";
  EXPECT_EQ(Rows("SELECT lngItemID, dblSOQuantity FROM Item WHERE lngItemID IN (1, 2) ORDER BY 1"), "1|0\n2|0\n");
}

TEST_F(DeleteTest, APurchaseOrderGivesBackWhatItTookUnderEveryFailingStatement) {
  LinkPurchaseLine();
  // In approval: the delete asks first and takes the bill out of the flow inside its transaction.
  host->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, 1, 1, 0);
  const std::string before = State();
  long k = 1;
  for (;; ++k) {
    SCOPED_TRACE("statement " + std::to_string(k));
    ASSERT_LT(k, 200) << "the delete never went through";
    ShowPurchase(1);
    const Outcome out =
        DeleteWithFault(Purchase(), "PurchaseOrder", "lngPurchaseOrderID", k, "本张采购订单已经执行，您确实要删除吗？");
    if (out.deleted) break;
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Purchase().Controller()->lngNowID, 1);
  }
  EXPECT_GT(k, 10);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = 1"), 0);
  EXPECT_EQ(Rows("SELECT lngSaleOrderDetailID, blnisclose2 FROM SaleOrderDetail ORDER BY 1"), "1|0\n2|0\n3|0\n");
  EXPECT_EQ(Rows("SELECT dblOrderQuantity FROM AskPurchaseDetail"), "0\n");
  EXPECT_EQ(Rows("SELECT dblExecQuantity, blnIsClose FROM PurchasePlanDetail"), "0|0\n");
  EXPECT_EQ(Rows("SELECT dblAllPutQty, dblNowQuantity FROM MMPlan"), "0|20\n");
  EXPECT_EQ(Rows("SELECT lngItemID, dblPOQuantity FROM Item WHERE lngItemID IN (1, 2, 5) ORDER BY 1"),
            "1|0\n2|0\n5|0\n");
  EXPECT_EQ(Rows("SELECT lngOrderDetailID FROM ItemActivityDetail WHERE lngActivityDetailID = 2"), "0\n");
  EXPECT_EQ(Rows("SELECT bytStatus FROM ApprovalFlowState WHERE lngReceiptTypeID = 1 AND lngBillID = 1"), "0\n");
}

// A read that fails while the delete still decides whether and how to ask (before any question) stops the
// host's delete command with the reason, as a failure of the delete itself does: nothing is deleted, and
// the command ends normally. A busy database is named as such.
TEST_F(DeleteTest, AReadThatFailsBeforeTheQuestionIsToldAndDeletesNothing) {
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  FreeSaleOrder1();
  const std::string before = State();
  struct Case {
    bool sale;
    db::ErrorKind kind;
    const char* told;  // the start of the message
  };
  const Case cases[] = {
      {true, db::ErrorKind::Other, "删除单据: 单据删除失败，单据没有删除："},
      {false, db::ErrorKind::Other, "删除单据: 单据删除失败，单据没有删除："},
      {false, db::ErrorKind::Busy, "删除单据: 数据库正忙，单据没有删除，请稍后再试！"},
  };
  for (const Case& c : cases) {
    const std::string question = std::string("本张") + (c.sale ? "销售" : "采购") + "订单已经执行，您确实要删除吗？";
    long k = 1;
    for (;; ++k) {
      SCOPED_TRACE(std::string(c.sale ? "sale" : "purchase") + ", statement " + std::to_string(k));
      ASSERT_LT(k, 50) << "the delete never asked";
      if (c.sale)
        ShowSale(1);
      else
        ShowPurchase(1);
      BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
      Boxes();
      // The question, once the checks get that far, is answered No.
      responder->onBox([&](const ui::BoxRecord& box) -> std::optional<int> {
        if (box.text == question) return ui::vbNo;
        return std::nullopt;
      });
      bool fired = false;
      {
        db::fault::Plan plan(*connection, k, c.kind);
        EXPECT_TRUE(HostMenu("mnuEditDel"));
        fired = plan.Fired();
      }
      responder->onBox(nullptr);
      const std::vector<std::string> boxes = Boxes();
      EXPECT_EQ(State(), before);
      EXPECT_EQ(w.Controller()->lngNowID, 1);
      if (!boxes.empty() && boxes.front() == "删除单据: " + question) break;
      EXPECT_TRUE(fired);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes.front().rfind(c.told, 0), 0u) << boxes.front();
    }
    EXPECT_GT(k, 1) << "a read came before the question";
  }
}

TEST_F(DeleteTest, RefusalsComeBeforeAnyChange) {
  // The sale window tests the approval before the print; the purchase window the print first.
  connection->Execute("UPDATE SaleOrder SET blnIsPrinted = 1 WHERE lngSaleOrderID = 1");
  ShowSale(1);
  EXPECT_FALSE(HostMenuEnabled("mnuEditDel"));
  Raise(Sale(), refhost::MainCommand::ListEditMenu, 1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"单据删除: 该单据已经审批，不能删除！"}));

  connection->Execute("INSERT INTO OperatorRight VALUES (2, 5101), (2, 5102)");
  connection->Execute("UPDATE PurchaseOrder SET blnIsPrinted = 1, bytStatus = 2, lngOperatorID = 2");
  Login(2);
  ShowPurchase(1);
  Raise(Purchase(), refhost::MainCommand::ListEditMenu, 1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"删除单据: 本张采购订单已经打印，不能删除！"}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 1);

  // A purchase order of another organization is not deleted, and nothing is said.
  connection->Execute("UPDATE PurchaseOrder SET blnIsPrinted = 0, bytStatus = 0, lngOrganizationID = 9");
  ShowPurchase(1);
  Raise(Purchase(), refhost::MainCommand::ListEditMenu, 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 1);
}

TEST_F(DeleteTest, AnotherOperatorsBillIsNotDeletedByTheHostsCommand) {
  // Sale order 2 is operator 2's: operator 1 may look at it, and neither menu offers its delete.
  const std::string before = State();
  responder->onBox([](const ui::BoxRecord&) -> std::optional<int> { return ui::vbYes; });
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(w.Controller()->lngNowID, 2);
  EXPECT_FALSE(HostMenuEnabled("mnuEditDel"));
  EXPECT_EQ(Enabled(BillMenu(w), "删除单据(&D)"), 0);
  // The host's command raised all the same, and the bill menu's entry chosen through the host's event.
  Raise(w, refhost::MainCommand::EditDel);
  Raise(w, refhost::MainCommand::ListEditMenu, 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(State(), before);
  EXPECT_EQ(w.Controller()->lngNowID, 2);
}

TEST_F(DeleteTest, AnUnsavedBillGivesItsNumberBackAndANewOneIsShown) {
  NewSale();
  FrmSaleOrder& w = Sale();
  const std::string number = w.lblField(2).Caption();
  // A change through the window: the to-print box.
  Click(w.chkPrint(0));
  ASSERT_TRUE(w.Controller()->blnIsChanged);
  responder->answer(ui::vbYes);
  // The host's menus offer no delete for a bill never stored; the host's command still reaches it.
  EXPECT_FALSE(HostMenuEnabled("mnuEditDel"));
  Raise(w, refhost::MainCommand::EditDel);
  ASSERT_FALSE(responder->boxes().empty());
  EXPECT_EQ(responder->boxes().back().text, "您确实要删除本张销售订单的全部分录吗？");
  EXPECT_FALSE(w.Controller()->blnIsChanged);
  EXPECT_EQ(w.Controller()->lngNowID, 0);
  // The number shown is registered for the login date and stays with the new bill shown now.
  EXPECT_EQ(w.lblField(2).Caption(), number);
  EXPECT_EQ(Numbering(), "2026/2/1/CG/1/2;2026/2/1/CG/2/2;2026/3/1/CG/1/2;2026/3/12/XS/1/2;2026/3/12/XS/2/2;2026/3/12/XS/3/2;");
}

TEST_F(DeleteTest, DeletingLines) {
  // The only line of a new bill: one empty line stays, and the bill is changed.
  NewSale();
  FrmSaleOrder& sale = Sale();
  // With the header row current there is no line to delete.
  sale.GrdCol.Row(0);
  HostMenu("mnuEditDelLine");
  EXPECT_TRUE(responder->boxes().empty());
  in::clickCell(sale.GrdCol, 1, 1);
  responder->answer(ui::vbYes);
  HostMenu("mnuEditDelLine");
  ASSERT_FALSE(responder->boxes().empty());
  EXPECT_EQ(responder->boxes().back().text, "您确实要删除该条销售订单的分录吗？");
  EXPECT_EQ(sale.GrdCol.Rows(), 2);
  EXPECT_TRUE(sale.Controller()->blnIsChanged);
  sale.Controller()->blnIsChanged = false;

  // An executed line is refused.
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  ShowSale(1);
  in::clickCell(sale.GrdCol, 1, 1);
  LineMenu(sale, "删除分录(&D)");
  ASSERT_FALSE(responder->boxes().empty());
  EXPECT_EQ(responder->boxes().back().text, "该条销售订单的分录已经执行，不能删除！");
  EXPECT_EQ(sale.GrdCol.Rows(), 3);

  // A stored purchase line among others leaves the database at once with what it took.
  LinkPurchaseLine();
  ShowPurchase(1);
  FrmPurchaseOrder& purchase = Purchase();
  in::clickCell(purchase.GrdCol, 3, 1);
  ASSERT_EQ(purchase.GrdCol.Row(), 3);
  responder->answer(ui::vbYes);
  LineMenu(purchase, "删除分录(&D)");
  EXPECT_EQ(purchase.GrdCol.Rows(), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderDetailID = 13"), 0);
  EXPECT_EQ(Rows("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 2"), "0\n");
  EXPECT_EQ(Rows("SELECT dblOrderQuantity FROM AskPurchaseDetail"), "0\n");
  EXPECT_EQ(Rows("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2"), "0\n");
  EXPECT_TRUE(purchase.Controller()->blnIsChanged);
}

// The purchase line menu's delete, each statement before its question made to fail in turn (the commit
// of the item input left open first): the delete stops, the clerk is told why, and nothing is written.
TEST_F(DeleteTest, AReadThatFailsBeforeTheLineDeletesQuestionIsTold) {
  LinkPurchaseLine();
  const std::string before = State();
  const std::string question = "删除分录: 您确实要删除该条采购订单的分录吗？";
  long k = 1;
  for (;; ++k) {
    SCOPED_TRACE("statement " + std::to_string(k));
    ASSERT_LT(k, 30) << "the delete never asked";
    ShowPurchase(1);
    FrmPurchaseOrder& w = Purchase();
    in::clickCell(w.GrdCol, 3, 1);
    responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
      return box.caption == "删除分录" && (box.style & 0xF) == ui::MB_YESNO ? std::optional<int>(ui::vbNo) : std::nullopt;
    });
    Boxes();
    bool fired = false;
    {
      db::fault::Plan plan(*connection, k);
      LineMenu(w, "删除分录(&D)");
      fired = plan.Fired();
    }
    responder->onBox(nullptr);
    const std::vector<std::string> told = Boxes();
    EXPECT_EQ(State(), before);
    if (!fired) break;
    w.Controller()->blnIsChanged = false;
    // A read whose failure changes nothing of the delete may fail unseen: the question then comes.
    if (!told.empty() && told.back() == question) continue;
    ASSERT_EQ(told.size(), 1u) << "nothing was said";
    EXPECT_NE(told.front().find("没有提交"), std::string::npos) << told.front();
  }
  EXPECT_GT(k, 3) << "reads came before the question";
}

}  // namespace
}  // namespace commands_test

namespace commands_test {
namespace {

TEST_F(CommandsTest, AWindowLoadedAgainFreesNoNumberOfTheBillItShowedBefore) {
  ShowSale(1);
  ui::Unload(Sale());
  NewSale();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE lngBillTypeID = 12 AND lngSerial = 1 AND bytState = 2"), 1)
      << "sale order 1 keeps its number";
}

}  // namespace
}  // namespace commands_test
