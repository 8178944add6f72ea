// Every statement of a save made to fail in turn: a purchase order whose lines take a request line, a
// purchase-plan line, a sale-order line and a material plan, inserted headless and updated from a shown
// window. After each failure the database holds exactly what it held before, the window still
// describes the stored bill, the user was told why; a retry then counts everything once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "controller/cls_order.h"
#include "platform/db/fault.h"
#include "platform/ui/message_box.h"
#include "save/purchase_work.h"

namespace save_test {
namespace {

class FaultsTest : public PurchaseWorkTest {
 protected:
  void SetUp() override {
    PurchaseWorkTest::SetUp();
    snapshot = db::Connection::Open(":memory:");
  }

  static void Copy(db::Connection& from, db::Connection& to) {
    sqlite3_backup* b = sqlite3_backup_init(to.Handle(), "main", from.Handle(), "main");
    ASSERT_NE(b, nullptr);
    sqlite3_backup_step(b, -1);
    ASSERT_EQ(sqlite3_backup_finish(b), SQLITE_OK);
  }
  void Keep() { Copy(*connection, *snapshot); }
  void Restore() { Copy(*snapshot, *connection); }

  // Everything a save of a purchase order may touch.
  std::string Dump() {
    std::string out;
    for (const char* table : {"PurchaseOrder", "PurchaseOrderDetail", "Item", "AskPurchaseDetail", "PurchasePlanDetail",
                              "SaleOrder", "SaleOrderDetail", "MMPlan", "ReceiptNumber", "TemplatePrefix", "KeyCounter",
                              "ItemActivityDetail", "ApprovalFlowState", "ApprovalFlowLog"}) {
      auto rs = connection->OpenResultset(std::string("SELECT * FROM ") + table + " ORDER BY 1");
      out += table;
      for (; !rs->IsEOF(); rs->MoveNext()) {
        out += "\n";
        for (int c = 0; c < rs->ColumnCount(); ++c) out += (*rs)[c].toText() + "|";
      }
      out += "\n";
    }
    return out;
  }

  // Four lines: one from request line 1, one from purchase-plan line 1 taking sale-order line 2, one of
  // the item of material plan 1, and a plain one.
  void Fill() {
    Receipt a = PurchaseLine(1, 2, 1, 4, 700);
    a.set(88, "1");
    Receipt b = PurchaseLine(2, 2, 1, 2, 700);
    b.set(79, "2").set(89, "1");
    Receipt c = PurchaseLine(3, 5, 1, 3, 1800);
    Receipt d = PurchaseLine(4, 3, 3, 100, 4.5);
    d.set(71, "4").set(72, "100").set(73, "0.001");  // steel is counted in tonnes beside
    for (Receipt* r : {&a, &b, &c, &d}) {
      com::SHORT answer = 0;
      com::Bstr text(r->text());
      ASSERT_EQ(object->FrmPurchaseOrder_WriteForm(text.get(), &answer), com::S_OK);
      ASSERT_EQ(answer, 1);
    }
    // The sale-order line is taken as the choice of sale-order lines marks it.
    Purchase().GrdCol.TextMatrix(2, G::colSourceMark, "2");
  }
  short SaveAdd() {
    com::SHORT answer = 99;
    EXPECT_EQ(object->FrmPurchaseOrder_SaveAddBill(&answer), com::S_OK);
    return answer;
  }

  std::shared_ptr<db::Connection> snapshot;
};

TEST_F(FaultsTest, AFailedInsertLeavesNothingAndARetryCountsOnce) {
  Keep();
  const std::string before = Dump();
  const double onOrder2 = Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2");
  const double heads = Value("SELECT COUNT(*) FROM PurchaseOrder");
  long k = 1;
  for (;; ++k) {
    SCOPED_TRACE("statement " + std::to_string(k));
    Restore();
    host->BaseClassObject().MessageLog("");
    Fill();
    short saved = 0;
    bool fired = false;
    {
      db::fault::Plan plan(*connection, k);
      saved = SaveAdd();
      fired = plan.Fired();
    }
    if (!fired) {
      ASSERT_EQ(saved, -1) << MessageLog();
      break;
    }
    EXPECT_FALSE(connection->InTransaction());
    if (saved == -1) {
      // The statement failed after the commit (the window reading back what it stored): the bill is
      // written, and written once.
      EXPECT_TRUE(connection->Scalar("SELECT COUNT(*) FROM PurchaseOrder").toDouble() == heads + 1);
    } else {
      ASSERT_TRUE(Dump() == before) << "the database changed";
      EXPECT_FALSE(MessageLog().empty()) << "a failed save says why";
      EXPECT_EQ(Purchase().Controller()->lngNowID, 0);
      // The same bill again, nothing failing.
      Fill();
      ASSERT_EQ(SaveAdd(), -1) << MessageLog();
    }
    // Everything counted once.
    EXPECT_DOUBLE_EQ(Value("SELECT dblOrderQuantity FROM AskPurchaseDetail WHERE lngAskPurchaseDetailID = 1"), 4);
    EXPECT_DOUBLE_EQ(Value("SELECT dblExecQuantity FROM PurchasePlanDetail WHERE lngPurchasePlanDetailID = 1"), 2);
    EXPECT_DOUBLE_EQ(Value("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 2"), 8);
    EXPECT_DOUBLE_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2"), onOrder2 + 6);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrder"), heads + 1);
  }
  EXPECT_GT(k, 40) << "the loop went through the whole save";
}

TEST_F(FaultsTest, AFailedUpdateLeavesTheStoredBillAndTheWindowAsTheyWereAndARetryCountsOnce) {
  Fill();
  ASSERT_EQ(SaveAdd(), -1) << MessageLog();
  const auto id = static_cast<host::Long>(Value("SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder"));
  // Line 3 belongs to material plan 1, as the proposal dialog links its lines.
  connection->Execute("UPDATE PurchaseOrderDetail SET lngPlanID = 1 WHERE lngPurchaseOrderID = ?1 AND lngRowID = 3",
                      {id});
  connection->Execute("UPDATE MMPlan SET dblAllPutQty = dblAllPutQty + 3 WHERE lngPlanID = 1");
  Keep();
  const double onOrder2 = Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2");
  const double onOrder3 = Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 3");
  const double onOrder5 = Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 5");

  // The user's changes: 6 instead of 4 on the request's line, the sale-order line given up, 5 instead of
  // 3 on the plan's line, the plain line removed.
  auto change = [&](FrmPurchaseOrder& w) {
    w.Controller()->WriteGrd("6", 1, G::colQuantity, false);
    w.GrdCol.TextMatrix(2, G::colSourceMark, "");
    w.Controller()->WriteGrd("5", 3, G::colQuantity, false);
    w.Controller()->RemoveARow(4);
    w.Controller()->blnIsChanged = true;
  };
  // How often a write-back to the linked documents failed and said so, the database's reason after its
  // own words.
  int writeBackFailures = 0;
  long k = 1;
  for (;; ++k) {
    SCOPED_TRACE("statement " + std::to_string(k));
    Restore();
    ShowPurchase(id);
    FrmPurchaseOrder& w = Purchase();
    ASSERT_EQ(w.Controller()->lngNowID, id);
    change(w);
    const std::string before = Dump();
    std::vector<std::string> window;
    for (long r = 0; r < w.GrdCol.Rows(); ++r)
      for (int c : {G::colDetailID, G::colStoredQuantity, G::colStoredItemID, G::colLoadedSourceMark, G::colPlanID})
        window.push_back(w.GrdCol.TextMatrix(r, c));
    window.push_back(w.strNewReceiptNO);
    responder->clearRecords();
    bool saved = false, fired = false;
    {
      db::fault::Plan plan(*connection, k);
      saved = w.SaveBill();
      fired = plan.Fired();
    }
    if (!fired) {
      ASSERT_TRUE(saved);
      break;
    }
    EXPECT_FALSE(connection->InTransaction());
    if (saved) {
      // Failed after the commit: written once, as the retry below would have.
      w.Controller()->blnIsChanged = false;
      continue;
    }
    ASSERT_TRUE(Dump() == before) << "the database changed";
    EXPECT_FALSE(responder->boxes().empty()) << "a failed save says why";
    for (const auto& box : responder->boxes())
      if (box.caption == "错误信息" && box.text.rfind("出现未知错误！", 0) == 0 &&
          box.text.size() > std::string("出现未知错误！").size())
        ++writeBackFailures;
    std::vector<std::string> after;
    for (long r = 0; r < w.GrdCol.Rows(); ++r)
      for (int c : {G::colDetailID, G::colStoredQuantity, G::colStoredItemID, G::colLoadedSourceMark, G::colPlanID})
        after.push_back(w.GrdCol.TextMatrix(r, c));
    after.push_back(w.strNewReceiptNO);
    EXPECT_EQ(after, window) << "the window still describes the stored bill";
    EXPECT_EQ(w.Controller()->lngNowID, id);
    EXPECT_TRUE(w.Controller()->blnIsChanged);

    // Saved again: every change counted once; and once more, nothing counted twice.
    ASSERT_TRUE(w.SaveBill());
    for (int again = 0; again < 2; ++again) {
      EXPECT_DOUBLE_EQ(Value("SELECT dblOrderQuantity FROM AskPurchaseDetail WHERE lngAskPurchaseDetailID = 1"), 6);
      EXPECT_DOUBLE_EQ(Value("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 2"), 0);
      EXPECT_DOUBLE_EQ(Value("SELECT dblAllPutQty FROM MMPlan WHERE lngPlanID = 1"), 10 + 5);
      EXPECT_DOUBLE_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2"), onOrder2 + 2);
      EXPECT_DOUBLE_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 5"), onOrder5 + 2);
      EXPECT_DOUBLE_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 3"), onOrder3 - 100);
      EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = " + std::to_string(id)), 3);
      w.Controller()->blnIsChanged = true;
      if (again == 0) {
        ASSERT_TRUE(w.SaveBill());
      }
    }
    w.Controller()->blnIsChanged = false;
  }
  EXPECT_GT(k, 40) << "the loop went through the whole save";
  EXPECT_GT(writeBackFailures, 0);
}

// Every statement of the purchase window's immediate line delete made to fail in turn, for a line on a
// request line, one on a purchase-plan line taking a sale-order line, and one from a material plan: the
// database holds what it held, the user is told, and the line, gone from the grid, leaves with the next
// save; either way every linked document then counts what the stored lines hold.
TEST_F(FaultsTest, AFailedLineDeleteLeavesEverythingAndTheNextSaveRemovesTheLine) {
  Fill();
  ASSERT_EQ(SaveAdd(), -1) << MessageLog();
  const auto id = static_cast<host::Long>(Value("SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder"));
  LinkToMaterialPlan(id, 3, 1);
  ASSERT_EQ(LinkDisagreements(*connection), "");
  Keep();
  const std::string question = "您确实要删除该条采购订单的分录吗？";
  for (long row : {1, 2, 3}) {
    SCOPED_TRACE("line " + std::to_string(row));
    long k = 1;
    for (;; ++k) {
      SCOPED_TRACE("statement " + std::to_string(k));
      ASSERT_LT(k, 200) << "the delete never went through";
      Restore();
      ShowPurchase(id);
      FrmPurchaseOrder& w = Purchase();
      ClickCell(w, row, G::colItem);
      const std::string detail = w.GrdCol.TextMatrix(row, G::colDetailID);
      const std::string before = Dump();
      std::optional<db::fault::Plan> plan;
      responder->onBox([&](const ui::BoxRecord& box) -> std::optional<int> {
        if (box.text != question) return std::nullopt;
        plan.emplace(*connection, k);
        return ui::vbYes;
      });
      const std::size_t boxes = responder->boxes().size();
      LineMenu(w, "删除分录(&D)");
      const bool fired = plan && plan->Fired();
      plan.reset();
      responder->onBox(nullptr);
      EXPECT_FALSE(connection->InTransaction());
      const bool gone = Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderDetailID = " + detail) == 0;
      if (!gone) {
        ASSERT_TRUE(fired);
        ASSERT_TRUE(Dump() == before) << "the database changed";
        EXPECT_GT(responder->boxes().size(), boxes + 1) << "a failed delete says why";
        EXPECT_EQ(w.GrdCol.Rows(), 4) << "the line left the grid all the same";
        SaveByKey();
        EXPECT_FALSE(w.IsLoaded()) << MessageLog();
      }
      EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = " + std::to_string(id)), 3);
      EXPECT_EQ(LinkDisagreements(*connection), "");
      EXPECT_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2"),
                Value("SELECT TOTAL(dblQuantity) FROM PurchaseOrderDetail WHERE lngItemID = 2"));
      // The window is closed, the line delete's change to it dropped.
      if (w.IsLoaded()) {
        responder->answer(ui::vbNo);
        input::closeBox(w);
        Pump();
      }
      if (!fired) break;
    }
    EXPECT_GT(k, 5) << "the loop went through the whole delete";
  }
}

// A bill in approval, changed and saved, or voided and saved, with every statement of the save made to
// fail in turn: the bill stays in the flow, the database holds exactly what it held, and the clerk is
// told; the save that goes through takes it out of the flow with the change. The sale order's quantity
// is still being typed when Ctrl+Enter saves it.
TEST_F(FaultsTest, AFailedSaveOrVoidOfABillInApprovalLeavesTheBillInTheFlow) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  ASSERT_TRUE(host->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, 1, 1, 0));
  ASSERT_TRUE(host->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, 2, 12, 0));
  Keep();
  struct Case {
    const char* what;
    bool sale;  // sale order 2, else purchase order 1
    std::function<void(BillWindow&)> change;
    const char* stored;  // what the save stores when it goes through
    bool byKey = false;  // saved with Ctrl+Enter, which closes the window when it saves
  };
  const Case cases[] = {
      {"a quantity", false, [&](BillWindow& w) { TypeCell(w, 2, G::colQuantity, "12"); },
       "SELECT dblQuantity = 12 FROM PurchaseOrderDetail WHERE lngPurchaseOrderDetailID = 12"},
      {"the void", false,
       [&](BillWindow& w) {
         responder->answer(ui::vbYes);
         input::click(w.chkPrint(1));
         Pump();
       },
       "SELECT blnIsVoid FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"},
      {"a sale quantity typed, Ctrl+Enter", true,
       [&](BillWindow& w) {
         ClickCell(w, 1, G::colQuantity);
         Type("2500");
       },
       "SELECT dblQuantity = 2500 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 3", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const host::Long type = c.sale ? 12 : 1, id = c.sale ? 2 : 1;
    const std::string status = c.sale ? "SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = 2"
                                      : "SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = 1";
    long k = 1;
    for (;; ++k) {
      SCOPED_TRACE("statement " + std::to_string(k));
      Restore();
      if (c.sale)
        ShowSale(id);
      else
        ShowPurchase(id);
      BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
      ASSERT_EQ(w.lblMemo(5).Tag(), "1");
      c.change(w);
      ASSERT_TRUE(w.Controller()->blnIsChanged || c.byKey);
      const std::string before = Dump();
      // The question about the flow, when it comes, answered Yes.
      responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
        if (box.text.find("正在进行审批") == std::string::npos) return std::nullopt;
        return ui::vbYes;
      });
      Told();
      bool saved = false, fired = false;
      {
        db::fault::Plan plan(*connection, k);
        if (c.byKey) {
          SaveByKey();
          saved = !w.IsLoaded();
        } else {
          saved = w.SaveBill();
        }
        fired = plan.Fired();
      }
      EXPECT_FALSE(connection->InTransaction());
      // What the clerk was told besides the question about the flow.
      std::string told;
      const std::string all = Told();
      for (std::size_t at = 0, end; at < all.size(); at = end + 1) {
        end = std::min(all.find('|', at), all.size());
        if (all.compare(at, end - at, "") != 0 && all.substr(at, end - at).find("正在进行审批") == std::string::npos)
          told += all.substr(at, end - at);
      }
      if (!saved) {
        ASSERT_TRUE(fired);
        ASSERT_TRUE(Dump() == before) << "the database changed";
        EXPECT_EQ(host->FlowObject().StatusOf(type, id), 1);
        EXPECT_NE(told, "") << "a failed save says why";
      } else {
        EXPECT_EQ(Value(status), 0);
        EXPECT_EQ(host->FlowObject().StatusOf(type, id), 0);
        EXPECT_NE(Value(c.stored), 0);
      }
      responder->onBox(nullptr);
      if (w.IsLoaded()) {
        w.Controller()->InputCtrInvisible(false);
        w.Controller()->blnIsChanged = false;
      }
      if (!fired) break;
    }
    EXPECT_GT(k, 40) << "the loop went through the whole save";
  }
}

TEST_F(FaultsTest, ABusyDatabaseGetsItsOwnMessage) {
  Keep();
  Fill();
  long statements = 0;
  {
    db::fault::Plan counting(*connection, 0);
    ASSERT_EQ(SaveAdd(), -1) << MessageLog();
    statements = counting.Counted();
  }
  // From the last statement back, the first one of the save's own writes that finds the database busy.
  bool told = false;
  for (long k = statements; k > 0 && !told; --k) {
    Restore();
    host->BaseClassObject().MessageLog("");
    Fill();
    const std::string before = Dump();
    db::fault::Plan busy(*connection, k, db::ErrorKind::Busy);
    if (SaveAdd() == -1) continue;
    EXPECT_TRUE(Dump() == before);
    told = MessageLog().find("数据库正被其他操作占用，单据没有保存，请稍后再存盘！") != std::string::npos;
  }
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace save_test
