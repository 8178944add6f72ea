// Two sessions on one company file, each with its own connection and its own bill window: what one
// saves or deletes meanwhile is never undone or counted twice by the other's save or line delete, and
// a window's own immediate writes never block its next save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/every_row.h"
#include "controller/cls_order.h"
#include "platform/db/fault.h"
#include "platform/ui/message_box.h"
#include "save/purchase_work.h"

namespace save_test {
namespace {

class TwoOperatorsTest : public TwoSessionsTest {
 protected:
  void SetUp() override {
    TwoSessionsTest::SetUp();
    // Both sessions log in as operator 1, made the maker of sale order 2.
    connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  }

  // The other session opens the stored sale order in a window of its own and saves it with quantity q.
  void TheySave(host::Long id, const char* quantity) {
    AsThem([&] {
      auto w = std::make_unique<FrmSaleOrder>();
      ui::Load(*w);
      w->ShowAOldBill(id);
      ASSERT_EQ(w->Controller()->lngNowID, id);
      w->Controller()->WriteGrd(quantity, 1, G::colQuantity, false);
      w->Controller()->blnIsChanged = true;
      ASSERT_TRUE(w->SaveBill()) << Boxes() << host->BaseClassObject().MessageLog();
      w->Controller()->blnIsChanged = false;
      ui::Unload(*w);
    });
  }
  double Steel() { return connection->Scalar("SELECT dblSOQuantity FROM Item WHERE lngItemID = 3").toDouble(); }
  double Stored() {
    return connection->Scalar("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 3").toDouble();
  }
  std::string Boxes() {
    std::string all;
    for (const auto& b : responder->boxes()) all += b.text + "|";
    return all;
  }
};

TEST_F(TwoOperatorsTest, ABillSavedByTheOtherSessionMeanwhileIsRefusedAndTheQuantitiesComeFromWhatIsStored) {
  const double steel = Steel();  // bill 2 has one line: 2000 kg of steel (item 3)
  ShowSale(2);
  FrmSaleOrder& mine = Sale();
  ASSERT_EQ(mine.Controller()->lngNowID, 2);
  mine.Controller()->WriteGrd("2500", 1, G::colQuantity, false);  // kg
  mine.Controller()->blnIsChanged = true;

  TheySave(2, "3000");
  ASSERT_DOUBLE_EQ(Stored(), 3000);
  ASSERT_DOUBLE_EQ(Steel(), steel + 1000);

  responder->clearRecords();
  EXPECT_FALSE(mine.SaveBill());
  EXPECT_NE(Boxes().find("本单据已被他人修改，不能保存！"), std::string::npos) << Boxes();
  EXPECT_DOUBLE_EQ(Stored(), 3000) << "their save stands";
  EXPECT_DOUBLE_EQ(Steel(), steel + 1000);

  // Shown again, the change made once more: it moves the quantity from what they stored.
  mine.Controller()->blnIsChanged = false;
  ShowSale(2);
  mine.Controller()->WriteGrd("2500", 1, G::colQuantity, false);
  mine.Controller()->blnIsChanged = true;
  ASSERT_TRUE(mine.SaveBill()) << Boxes();
  EXPECT_DOUBLE_EQ(Stored(), 2500);
  EXPECT_DOUBLE_EQ(Steel(), steel + 500);
}

TEST_F(TwoOperatorsTest, ABillDeletedOrApprovedMeanwhileIsRefusedWithItsMessage) {
  struct Case {
    const char* what;
    const char* sql;
    const char* told;
  };
  const Case cases[] = {
      {"approved", "UPDATE SaleOrder SET bytStatus = 2 WHERE lngSaleOrderID = 2", "本单据已被他人审批，不能保存！"},
      {"deleted", "DELETE FROM SaleOrder WHERE lngSaleOrderID = 2", "本单据已被他人删除，不能保存！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShowSale(2);
    FrmSaleOrder& mine = Sale();
    ASSERT_EQ(mine.Controller()->lngNowID, 2);
    mine.Controller()->WriteGrd("2500", 1, G::colQuantity, false);
    mine.Controller()->blnIsChanged = true;
    const double steel = Steel();
    other->Execute("BEGIN");
    if (std::string(c.what) == "deleted") other->Execute("DELETE FROM SaleOrderDetail WHERE lngSaleOrderID = 2");
    other->Execute(c.sql);
    other->Execute("COMMIT");
    responder->clearRecords();
    EXPECT_FALSE(mine.SaveBill());
    EXPECT_NE(Boxes().find(c.told), std::string::npos) << Boxes();
    EXPECT_DOUBLE_EQ(Steel(), steel);
    mine.Controller()->blnIsChanged = false;
  }
}

TEST_F(TwoOperatorsTest, ALineDeletedInThePurchaseWindowNeverBlocksItsNextSave) {
  const host::Long id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700).set(88, "1"), PurchaseLine(2, 5, 1, 3, 1800),
                                       PurchaseLine(3, 2, 1, 4, 700)});
  ASSERT_GT(id, 0);
  ShowPurchase(id);
  FrmPurchaseOrder& w = Purchase();
  DeleteLine(w, 1);
  ASSERT_EQ(w.GrdCol.Rows(), 3);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), 2)
      << "the stored line left at once";
  // Another line changed, then the host's save: the window's own delete is no one else's change.
  TypeCell(w, 2, G::colQuantity, "12");
  Told();
  SaveByKey();
  EXPECT_EQ(Told(), "");
  EXPECT_FALSE(w.IsLoaded()) << "saved and closed";
  EXPECT_EQ(Value("SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND lngRowID = 2", {id}),
            12);
  EXPECT_EQ(LinkDisagreements(*connection), "");
}

// The window's own line delete works out what the stored bill now is from what it compared and the line
// it took: what the other session changes afterwards, on a line that stays or by a line of its own, is
// still another session's change, and the window's next save is refused.
TEST_F(TwoOperatorsTest, AfterTheWindowsOwnLineDeleteAnotherSessionsChangeIsStillSeen) {
  struct Case {
    const char* what;
    const char* sql;  // ?1: the order
  };
  const Case cases[] = {
      {"a line that stays", "UPDATE PurchaseOrderDetail SET strReserve1 = '加急' WHERE lngPurchaseOrderID = ?1 AND "
                            "lngRowID = 3"},
      {"a line that stays, gone", "DELETE FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND lngRowID = 3"},
      {"a line added", "INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, "
                       "lngItemID, lngUnitID, dblQuantity, dblFactor) VALUES (9001, ?1, 4, 2, 1, 1, 1)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string number = "CG023" + std::to_string(n++);
    const host::Long id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number), PurchaseLine(2, 5, 1, 3, 1800, number),
                                         PurchaseLine(3, 2, 1, 4, 700, number)});
    ASSERT_GT(id, 0);
    ShowPurchase(id);
    FrmPurchaseOrder& mine = Purchase();
    DeleteLine(mine, 1);
    ASSERT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), 2);

    other->Execute(c.sql, {id});
    const double lines = Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id});
    TypeCell(mine, 1, G::colQuantity, "12");
    Told();
    SaveByKey();
    EXPECT_NE(Told().find("本单据已被他人修改，不能保存！"), std::string::npos);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), lines);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND dblQuantity = 12", {id}),
              0)
        << "their change stands";
    responder->answer(ui::vbNo);
    input::closeBox(mine);
    Pump();
    EXPECT_FALSE(mine.IsLoaded());
  }
}

// What the other session changes on one line only, while this one shows the bill: this session's save,
// whatever line it changed, is refused and their value stays.
TEST_F(TwoOperatorsTest, AnotherSessionsChangeToOneLineIsNeverOverwrittenByAStaleSave) {
  struct Case {
    const char* what;
    int column;
    const char* typed;
    const char* stored;  // the stored column, and what their save stored there
    const char* value;
  };
  const Case cases[] = {
      {"price", G::colPrice, "650", "dblPrice", "650"},
      {"agreed date", G::colPromiseDate, "2026-05-06", "STRPROMISEDATE", "2026-05-06"},
      {"reserve text", G::colStrReserve1, "加急", "strReserve1", "加急"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string number = "CG02" + std::to_string(10 + n++);
    const host::Long id =
        StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number), PurchaseLine(2, 2, 1, 4, 700, number)});
    ASSERT_GT(id, 0);
    ShowPurchase(id);
    FrmPurchaseOrder& mine = Purchase();

    FrmPurchaseOrder& them = TheyShow(id);
    AsThem([&] { TypeCell(them, 1, c.column, c.typed); });
    TheySaveByKey();
    const std::string sql = std::string("SELECT ") + c.stored + " FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 "
                            "AND lngRowID = 1";
    ASSERT_EQ(connection->Scalar(sql, {id}).toText(), c.value);

    TypeCell(mine, 2, G::colQuantity, "12");
    Told();
    SaveByKey();
    EXPECT_NE(Told().find("本单据已被他人修改，不能保存！"), std::string::npos);
    EXPECT_EQ(connection->Scalar(sql, {id}).toText(), c.value) << "their change stands";
    EXPECT_EQ(Value("SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND lngRowID = 2", {id}),
              4);
    // The window is closed, its changes dropped.
    responder->answer(ui::vbNo);
    input::closeBox(mine);
    Pump();
    EXPECT_FALSE(mine.IsLoaded());
  }
}

// The window's own print clears the bill's to-print mark, which counts in what the window compares: its
// next save is not refused for it, and leaves the printed mark as printing set it.
// The window's print, or a batch print it starts that takes the shown bill, clears the bill's to-print
// mark: the window's box follows, so its next save keeps the bill printed and no longer to be printed.
TEST_F(TwoOperatorsTest, TheWindowsOwnPrintIsNoOneElsesChange) {
  const auto folder = file.path().string() + "-print";
  host->PrintFolder(folder);
  const struct {
    const char* menu;
    const char* number;
    bool batch;
  } prints[] = {{"mnuFilePrint", "CG0241", false}, {"mnuFilePrintReceipt", "CG0242", true}};
  for (const auto& print : prints) {
    SCOPED_TRACE(print.menu);
    const host::Long id =
        StorePurchase({PurchaseLine(1, 2, 1, 3, 700, print.number), PurchaseLine(2, 5, 1, 2, 1800, print.number)});
    ASSERT_GT(id, 0);
    ShowPurchase(id);
    FrmPurchaseOrder& w = Purchase();
    input::click(w.chkPrint(0));  // 待打印, saved by the print before it prints
    Pump();
    if (print.batch) responder->reply("BatchPrint", std::to_string(id));
    HostMenu(print.menu);
    ASSERT_EQ(Value("SELECT blnIsPrinted || blnIsPrint FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 10);
    EXPECT_EQ(w.chkPrint(0).Value(), 0);
    TypeCell(w, 2, G::colQuantity, "9");
    Told();
    SaveByKey();
    EXPECT_EQ(Told(), "");
    EXPECT_EQ(Value("SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND lngRowID = 2", {id}), 9);
    EXPECT_EQ(Value("SELECT blnIsPrinted FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 1);
    EXPECT_EQ(Value("SELECT blnIsPrint FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// Texts that hold what could end one stored value and begin the next, moved by the other session across
// the boundary between two columns of a line: a change like any other.
TEST_F(TwoOperatorsTest, TextsMovedAcrossTheBoundaryOfTwoColumnsAreAnotherSessionsChange) {
  const host::Long id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, "CG0231"), PurchaseLine(2, 5, 1, 2, 1800, "CG0231")});
  ASSERT_GT(id, 0);
  const std::string mark = "\x1f\x03";
  const std::string texts = "UPDATE PurchaseOrderDetail SET strReserve1 = ?2, strReserve2 = ?3 WHERE lngPurchaseOrderID = ?1 "
                            "AND lngRowID = 1";
  connection->Execute(texts, {id, "a" + mark + "b", "c"});
  ShowPurchase(id);
  FrmPurchaseOrder& mine = Purchase();
  other->Execute(texts, {id, "a", "b" + mark + "c"});
  TypeCell(mine, 2, G::colQuantity, "12");
  Told();
  SaveByKey();
  EXPECT_NE(Told().find("本单据已被他人修改，不能保存！"), std::string::npos);
  EXPECT_EQ(connection->Scalar("SELECT strReserve2 FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND "
                               "lngRowID = 1",
                               {id}),
            db::Value("b" + mark + "c"));
  responder->answer(ui::vbNo);
  input::closeBox(mine);
  Pump();
}

// A line, or the whole bill, deleted from a window that shows the bill as it was before the other
// session's save: the delete is refused and nothing moves; shown again, the delete gives back what is
// stored.
TEST_F(TwoOperatorsTest, ADeleteFromAStaleWindowIsRefusedAndThenGivesBackWhatIsStored) {
  struct Case {
    const char* what;
    std::function<void(FrmPurchaseOrder&, bool stale)> remove;
    const char* told;
    double linesLeft;
  };
  const Case cases[] = {
      {"line", [&](FrmPurchaseOrder& w, bool) { DeleteLine(w, 2); }, "本单据已被他人修改，不能删除分录！", 1},
      // A stale window's bill delete is refused before anything is asked.
      {"bill",
       [&](FrmPurchaseOrder& w, bool stale) {
         if (!stale) responder->answer(ui::vbYes);
         BillMenu(w, "删除单据(&D)");
       },
       "本单据已被他人修改，不能删除！", 0},
  };
  const auto issued = [&] { return Value("SELECT dblAllPutQty FROM MMPlan WHERE lngPlanID = 1"); };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string number = "CG022" + std::to_string(n++);
    const host::Long id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number), PurchaseLine(2, 5, 1, 3, 1800, number)});
    ASSERT_GT(id, 0);
    LinkToMaterialPlan(id, 2, 1);
    ASSERT_EQ(issued(), 13);
    ShowPurchase(id);
    FrmPurchaseOrder& mine = Purchase();

    FrmPurchaseOrder& them = TheyShow(id);
    AsThem([&] { TypeCell(them, 2, G::colQuantity, "8"); });
    TheySaveByKey();
    ASSERT_EQ(issued(), 18);

    Told();
    c.remove(mine, true);
    EXPECT_NE(Told().find(c.told), std::string::npos);
    EXPECT_EQ(issued(), 18);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), 2);
    EXPECT_EQ(mine.GrdCol.Rows(), 3) << "the lines stay shown";
    EXPECT_FALSE(mine.Controller()->blnIsChanged) << "nothing changed";

    ShowPurchase(id);
    c.remove(Purchase(), false);
    EXPECT_EQ(issued(), 10);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), c.linesLeft);
    EXPECT_EQ(LinkDisagreements(*connection), "");
  }
}

// Two sessions flag the same sale-order line as taken for good, each in its own purchase order, before
// either saves: the line counts both. Each order giving it up again takes its own mark only.
TEST_F(TwoOperatorsTest, ASaleLineMarkedByTwoOrdersStaysMarkedUntilBothGiveItUp) {
  const host::Long first = StorePurchase({PurchaseLine(1, 2, 1, 2, 700, "CG0201").set(79, "2")});
  const host::Long second = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, "CG0202").set(79, "2")});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  const auto marked = [&] { return Value("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 2"); };
  ASSERT_EQ(marked(), 0);

  ShowPurchase(second);
  ChooseSaleLines(Purchase(), "2*");
  FrmPurchaseOrder& them = TheyShow(first);
  AsThem([&] { ChooseSaleLines(them, "2*"); });
  TheySaveByKey();
  EXPECT_EQ(marked(), 8);
  SaveByKey();
  EXPECT_EQ(marked(), 16) << Told();

  struct Step {
    host::Long order;
    double left;
  };
  for (const Step& s : {Step{first, 8}, Step{second, 0}}) {
    ShowPurchase(s.order);
    ChooseSaleLines(Purchase(), "2");
    SaveByKey();
    EXPECT_EQ(marked(), s.left) << Told();
  }
  EXPECT_EQ(LinkDisagreements(*connection), "");
}


// Another program enters a delivery or receipt for line 1 of the bill and commits it while this window
// shows the bill as it was before. The window's save that changes that line's quantity or item, or
// removes it, is refused with the stale-bill message and the line stays as the document executes it. A
// change to another line is saved, and so is a quantity typed into a line the window loaded executed.
TEST_F(TwoOperatorsTest, AStaleWindowDoesNotRewriteALineAStockDocumentExecutedMeanwhile) {
  using Work = std::function<void(BillWindow&, const std::function<void()>& theirs)>;
  const Work quantity = [&](BillWindow& w, const auto& theirs) {
    TypeCell(w, 1, G::colQuantity, "1");
    theirs();
    SaveByKey();
  };
  const Work item = [&](BillWindow& w, const auto& theirs) {
    TypeCell(w, 1, G::colItem, "P101");
    ASSERT_EQ(w.Controller()->lngGrdCell(1, G::colItemID), 101);
    theirs();
    SaveByKey();
  };
  const Work removed = [&](BillWindow& w, const auto& theirs) {
    DeleteLine(w, 1);
    theirs();
    SaveByKey();
  };
  // The purchase window's line delete writes at once: the document comes while its question is open.
  const Work deletedAtOnce = [&](BillWindow& w, const auto& theirs) {
    responder->onBox([&](const ui::BoxRecord& box) -> std::optional<int> {
      if (box.text.find("您确实要删除") == std::string::npos) return std::nullopt;
      theirs();
      return ui::vbYes;
    });
    ClickCell(w, 1, G::colItem);
    LineMenu(w, "删除分录(&D)");
    responder->onBox(nullptr);
  };
  const Work otherLine = [&](BillWindow& w, const auto& theirs) {
    TypeCell(w, 2, G::colQuantity, "5");
    theirs();
    SaveByKey();
  };
  struct Case {
    const char* what;
    bool sale;
    Work work;
    const char* told;   // the refusal, or nothing: the window saved and closed
    bool demo = false;  // purchase order 1, whose line 1 the window loads executed
  };
  const Case cases[] = {
      {"sale: quantity", true, quantity, "本单据已被他人修改，不能保存！"},
      {"sale: item", true, item, "本单据已被他人修改，不能保存！"},
      {"sale: line removed", true, removed, "本单据已被他人修改，不能保存！"},
      {"sale: another line", true, otherLine, nullptr},
      {"purchase: quantity", false, quantity, "本单据已被他人修改，不能保存！"},
      {"purchase: item", false, item, "本单据已被他人修改，不能保存！"},
      {"purchase: line deleted", false, deletedAtOnce, "本单据已被他人修改，不能删除分录！"},
      {"purchase: another line", false, otherLine, nullptr},
      {"purchase: a line loaded executed", false, quantity, nullptr, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string number = (c.sale ? "XS060" : "CG060") + std::to_string(n++);
    host::Long id = 1;
    if (!c.demo)
      id = c.sale ? StoreSale({SaleLine(1, 2, 1, 3, 904, number), SaleLine(2, 201, 1, 2, 30, number)})
                  : StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number), PurchaseLine(2, 5, 1, 2, 1800, number)});
    ASSERT_GT(id, 0);
    const std::string detail = c.sale ? "SaleOrderDetail" : "PurchaseOrderDetail";
    const std::string key = c.sale ? "lngSaleOrderDetailID" : "lngPurchaseOrderDetailID";
    const std::string line1 = "SELECT " + key + " FROM " + detail + " WHERE " + (c.sale ? "lngSaleOrderID" : "lngPurchaseOrderID") +
                              " = ?1 AND lngRowID = 1";
    const host::Long line = static_cast<host::Long>(Value(line1, {id}));
    const std::string stored = "SELECT lngItemID || '/' || lngUnitID || '/' || dblQuantity FROM " + detail + " WHERE " +
                               key + " = ?1";
    if (c.sale)
      ShowSale(id);
    else
      ShowPurchase(id);
    BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
    ASSERT_TRUE(w.blnEdit);
    // The delivery (sale) or receipt (purchase) of what the line holds, as the other program stores it.
    const std::string done = c.sale ? "dblSendQuantity" : "dblReceiveQuantity";
    std::string executed;
    const auto theirs = [&] {
      db::Transaction tx(*other);
      other->Execute("INSERT INTO ItemActivity (lngReceiptTypeID, lngActivityTypeId, strDate, lngOrganizationID) "
                     "VALUES (?1, ?1, '2026-03-21', 1)",
                     {c.sale ? 13 : 2});
      other->Execute("INSERT INTO ItemActivityDetail (lngActivityID, lngOrderDetailID, lngItemID, lngUnitID, dblQuantity) "
                     "SELECT (SELECT MAX(lngActivityID) FROM ItemActivity), " + key + ", lngItemID, lngUnitID, dblQuantity "
                     "FROM " + detail + " WHERE " + key + " = ?1",
                     {line});
      other->Execute("UPDATE " + detail + " SET " + done + " = " + done + " + dblQuantity WHERE " + key + " = ?1", {line});
      tx.Commit();
      executed = connection->Scalar(stored, {line}).toText();
    };
    Told();
    c.work(w, theirs);
    const std::string told = Told();
    if (c.told) {
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
      EXPECT_EQ(connection->Scalar(stored, {line}).toText(), executed) << "the line stays as the document executes it";
    } else {
      EXPECT_FALSE(w.IsLoaded()) << "saved and closed: " << told;
    }
    EXPECT_EQ(OnOrderBeyondLines(*connection), OnOrderBeyondLines(*other));
    if (w.IsLoaded()) {
      responder->answer(ui::vbNo);
      input::closeBox(w);
      Pump();
    }
  }
}

// What the other session did to the bill's state while this one showed it: approved it, submitted it for
// approval, voided it, deleted it or printed it. This session's withdrawal, line delete, bill delete,
// approval submit or save is refused with its message and leaves their state as they left it (the
// flow's too).
TEST_F(TwoOperatorsTest, ABillWhoseStateAnotherSessionChangedIsActedOnAsStoredOrNotAtAll) {
  host::Long id = 0;  // a purchase order of its own for each case
  const auto flow = [&](host::Long type, host::Long bill) { return host->FlowObject().StatusOf(type, bill); };
  const auto submit = [&](host::Long type, host::Long bill) {
    ASSERT_TRUE(otherHost->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, bill, type, 0));
  };
  const auto approvalButton = [&](BillWindow& w) {
    w.cmdButton(w.Policy().approvalButton).Visible(true);  // the purchase window keeps it hidden as designed
    input::click(w.cmdButton(w.Policy().approvalButton));
    Pump();
  };
  struct Case {
    const char* what;
    bool sale;
    std::function<void()> theirs;
    std::function<void(BillWindow&)> mine;
    const char* told;
    std::function<void()> stands;  // their state, as they left it
    bool inApproval = false;       // shown in approval
  };
  const Case cases[] = {
      {"approved / the application withdrawn", false, [&] { ASSERT_TRUE(otherHost->FlowObject().Approve(1, id)); },
       approvalButton, "本单据已被他人审批，不能取消审批！",
       [&] {
         EXPECT_EQ(Value("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 2);
         EXPECT_EQ(flow(1, id), 2);
       },
       true},
      {"submitted / line delete", false, [&] { submit(1, id); }, [&](BillWindow& w) { DeleteLine(w, 2); },
       "本单据已被他人审批，不能删除分录！",
       [&] {
         EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), 2);
         EXPECT_EQ(flow(1, id), 1);
       }},
      {"submitted / bill delete", false, [&] { submit(1, id); }, [&](BillWindow& w) { BillMenu(w, "删除单据(&D)"); },
       "本单据已被他人审批，不能删除！",
       [&] {
         EXPECT_EQ(Value("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 1);
         EXPECT_EQ(flow(1, id), 1);
       }},
      {"voided / approval submit", false,
       [&] { other->Execute("UPDATE PurchaseOrder SET blnIsVoid = 1 WHERE lngPurchaseOrderID = ?1", {id}); },
       approvalButton, "本单据已被他人修改，不能申请审批！",
       [&] {
         EXPECT_EQ(Value("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 0);
         EXPECT_EQ(flow(1, id), 0);
       }},
      {"deleted / approval submit", false,
       [&] {
         db::Transaction tx(*other);
         other->Execute("DELETE FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id});
         other->Execute("DELETE FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id});
         tx.Commit();
       },
       approvalButton, "本单据已被他人删除，不能申请审批！", [&] { EXPECT_EQ(flow(1, id), 0); }},
      // Operator 2, the maker of sale order 2, may not change a printed sale order.
      {"printed / save without the right to change a printed bill", true,
       [&] { other->Execute("UPDATE SaleOrder SET blnIsPrinted = 1 WHERE lngSaleOrderID = 2"); },
       [&](BillWindow& w) {
         TypeCell(w, 1, G::colQuantity, "2500");
         SaveByKey();
       },
       "本张销售订单已经打印，不能修改！",
       [&] { EXPECT_EQ(Value("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 3"), 2000); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string number = "CG050" + std::to_string(++n);
    id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number), PurchaseLine(2, 5, 1, 2, 1800, number)});
    ASSERT_GT(id, 0);
    if (c.inApproval) submit(1, id);
    if (c.sale) {
      // Made by operator 2, for no employee (which operator 2 may not name).
      connection->Execute("UPDATE SaleOrder SET lngOperatorID = 2, lngEmployeeID = 0 WHERE lngSaleOrderID = 2");
      host = std::make_unique<refhost::ReferenceHost>(connection, refhost::Login{2, 0, ""});
      HandOver();
      ShowSale(2);
    } else {
      ShowPurchase(id);
    }
    BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
    ASSERT_TRUE(w.blnEdit || c.inApproval);
    c.theirs();
    Told();
    responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
      return (box.style & 0xF) == ui::MB_YESNO ? std::optional<int>(ui::vbYes) : std::nullopt;
    });
    c.mine(w);
    responder->onBox(nullptr);
    const std::string told = Told();
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    c.stands();
    if (w.IsLoaded()) {
      if (w.Controller()->blnIsChanged) responder->answer(ui::vbNo);
      input::closeBox(w);
      Pump();
    }
  }
}

// While a question this session's save asks is open, the other session changes what the save's checks rely
// on: it closes the bill date's period, makes the bill's department inactive, takes the operator's right to
// enter bills of the kind or to exceed the customer's credit, takes a data right, lowers the customer's
// credit limit, makes the line's position one that is not last-level, or makes the line's BOM inactive.
// The answer Yes goes on with the save, which reads the database as it is after the answer: it is refused
// as it would have been had the change come before the save began, and nothing of the bill, its lines, its
// items or its flow is stored. A right to exceed the credit granted meanwhile lets the bill over the credit
// be saved, as it would have been had the operator held it from the start.
TEST_F(TwoOperatorsTest, WhatChangesWhileTheSaveAsksRefusesTheSaveAsItWouldBefore) {
  const std::string period = "UPDATE AccountPeriod SET blnIsClosed = ?2 WHERE intYear = 2026 AND bytPeriod = 3";
  const std::string department = "UPDATE Department SET blnIsInActive = ?2 WHERE lngDepartmentID = 1";
  const std::string right = "DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = ?2";
  const std::string credit =
      "UPDATE CustomerEx SET dblCreditLimit = CASE ?2 WHEN 0 THEN 50000 ELSE ?2 END WHERE lngCustomerID = 1";
  const std::string credit2 =
      "UPDATE CustomerEx SET dblCreditLimit = CASE ?2 WHEN 0 THEN 200000 ELSE ?2 END WHERE lngCustomerID = 2";
  const std::string position = "UPDATE Position SET blnIsDetail = 1 - ?2 WHERE lngPositionID = 2";
  const std::string bom = "UPDATE MMBOM SET BlnIsInActive = ?2 WHERE lngBOMID = 1";
  const std::string grantRight = "INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, ?2)";
  const std::string dataRight =
      "DELETE FROM OperatorDataRight WHERE lngOperatorID = 2 AND lngListType = 2 AND lngEntryID = ?2";
  enum Question { InApproval, BelowDelivered, EmptyLine, NoBom, BomOutOfDate, OverCredit };
  struct Case {
    const char* what;
    bool sale;
    const char* question;  // what the box open while they change it asks
    Question asked;        // why it asks: the bill in approval, its first line below what was delivered,
                           // an empty line above its first, a line's item that needs a BOM and names none
                           // (the BOM's number, then its type), the first line's BOM not valid on the bill
                           // date, or the customer over its credit
    const std::string& theirs;
    int value;             // ?2 of their statement
    const char* told;
    bool operator2 = false;  // the bill is operator 2's, who is logged in
    const char* date = nullptr;  // the bill date typed before the save
    int grant = 0;         // the right operator 2 is given to enter the bill (`value` when 0; a right their
                           // statement takes is held from the start too)
    int item = 2;          // the first line's item, its position and its BOM
    int linePosition = 0;
    int lineBom = 0;
    int customer = 1;          // the sale order's customer
    bool creditAlarm = false;  // the sale window's credit alarm is on
    int price = 904;           // the first line's price with tax (above item 5's lowest price: 3000)
    int item2 = 0;             // the second line's item (0: 201 for customer 1, else 2)
    bool overCredit = false;   // the customer's credit limit is 1 from the start
    bool autoAlarm = false;    // the host's automatic alarm is on
    bool saves = false;        // the save goes through
    bool printed = false;      // the bill is printed
  };
  // The right to exceed the credit (522) of operator 2, who may enter sale orders, for customer 1 over its
  // limit: taken while each question is open, the host's credit check refuses the bill; granted, it is saved.
  const char* const overLimit = "超过信用额度1，不能保存！";
  const Case cases[] = {
      {"sale order in approval / period", true, "该单据正在进行审批", InApproval, period, 1, "已结账"},
      {"purchase order in approval / period", false, "该单据正在进行审批", InApproval, period, 1, "已结账"},
      {"sale order below its delivered quantity / period", true, "行的数量小于已发数量", BelowDelivered, period, 1, "已结账"},
      {"purchase order below its arrived quantity / period", false, "行的数量小于已到数量", BelowDelivered, period, 1,
       "已结账"},
      {"sale order in approval / department", true, "该单据正在进行审批", InApproval, department, 1, "已停用"},
      {"sale order in approval / right", true, "该单据正在进行审批", InApproval, right, 5001,
       "您没有“录入销售订单”的权限，不能保存！", true},
      {"purchase order in approval / right", false, "该单据正在进行审批", InApproval, right, 5101,
       "您没有“录入采购订单”的权限，不能保存！", true},
      // The bill leaves the period that closes for an open one.
      {"sale order in approval, moved to April / period", true, "该单据正在进行审批", InApproval, period, 1, "已结账",
       false, "2026-04-10"},
      {"purchase order in approval, moved to April / period", false, "该单据正在进行审批", InApproval, period, 1,
       "已结账", false, "2026-04-10"},
      // What only the save's own checks read: the credit the host weighs for an operator who may not exceed
      // it, a position's level, a BOM's state.
      {"sale order below its delivered quantity / credit limit", true, "行的数量小于已发数量", BelowDelivered, credit, 1,
       "超过信用额度1，不能保存！", true, nullptr, 5001},
      {"sale order with an empty line / credit limit", true, "行数据不足，是否自动删除", EmptyLine, credit, 1,
       "超过信用额度1，不能保存！", true, nullptr, 5001},
      {"purchase order below its arrived quantity / position", false, "行的数量小于已到数量", BelowDelivered, position, 1,
       "不是末级，不能存盘！", false, nullptr, 0, 2, 2},
      {"purchase order with an empty line / position", false, "行数据不足，是否自动删除", EmptyLine, position, 1,
       "不是末级，不能存盘！", false, nullptr, 0, 2, 2},
      {"sale order below its delivered quantity / BOM", true, "行的数量小于已发数量", BelowDelivered, bom, 1,
       "不是不是有效数据，不能存盘！", false, nullptr, 0, 5, 0, 1},
      // The operator may exceed the credit, and is asked whether to where the credit alarm is on: the
      // question weighs the customer's credit as it stands after the answer (not as it stood when the bill
      // was shown), and unanswered keeps the bill from the save.
      {"sale order below its delivered quantity / credit limit, for an operator who may exceed it", true,
       "行的数量小于已发数量", BelowDelivered, credit2, 1, "客户超信用额度11999", false, nullptr, 0, 2, 0, 0, 2, true},
      {.what = "sale order in approval / the right to exceed the credit taken", .sale = true,
       .question = "该单据正在进行审批", .asked = InApproval, .theirs = right, .value = 522, .told = overLimit,
       .operator2 = true, .grant = 5001, .overCredit = true},
      {.what = "sale order below its delivered quantity / the right to exceed the credit taken", .sale = true,
       .question = "行的数量小于已发数量", .asked = BelowDelivered, .theirs = right, .value = 522, .told = overLimit,
       .operator2 = true, .grant = 5001, .overCredit = true},
      {.what = "sale order with an empty line / the right to exceed the credit taken", .sale = true,
       .question = "行数据不足，是否自动删除", .asked = EmptyLine, .theirs = right, .value = 522, .told = overLimit,
       .operator2 = true, .grant = 5001, .overCredit = true},
      {.what = "sale order whose line names no BOM / the right to exceed the credit taken", .sale = true,
       .question = "第1行的BOM单的编号为空", .asked = NoBom, .theirs = right, .value = 522, .told = overLimit,
       .operator2 = true, .grant = 5001, .item = 5, .price = 3000, .overCredit = true},
      {.what = "sale order whose BOM is not valid on its date / the right to exceed the credit taken", .sale = true,
       .question = "行的BOM编号的日期有效日期内", .asked = BomOutOfDate, .theirs = right, .value = 522,
       .told = overLimit, .operator2 = true, .grant = 5001, .item = 5, .lineBom = 1, .price = 3000,
       .overCredit = true},
      // The credit question itself, asked because the operator may exceed the credit (customer 1 is over
      // it by what is overdue), and the host's, asked first while its automatic alarm is on: Yes, the right
      // gone meanwhile, refuses as the operator without it is refused.
      {.what = "sale order over the credit / the right to exceed it taken while the credit question is open",
       .sale = true, .question = ",是否保存？", .asked = OverCredit, .theirs = right, .value = 522,
       .told = ",不能保存！", .operator2 = true, .grant = 5001, .creditAlarm = true},
      {.what = "sale order over the credit / the right to exceed it taken while the host's credit question is open",
       .sale = true, .question = "，是否继续保存？", .asked = OverCredit, .theirs = right, .value = 522,
       .told = ",不能保存！", .operator2 = true, .grant = 5001, .customer = 2, .creditAlarm = true,
       .overCredit = true, .autoAlarm = true},
      {.what = "sale order in approval / the right to exceed the credit granted", .sale = true,
       .question = "该单据正在进行审批", .asked = InApproval, .theirs = grantRight, .value = 522, .told = "",
       .operator2 = true, .grant = 5001, .overCredit = true, .saves = true},
      {.what = "sale order below its delivered quantity / the right to exceed the credit granted", .sale = true,
       .question = "行的数量小于已发数量", .asked = BelowDelivered, .theirs = grantRight, .value = 522, .told = "",
       .operator2 = true, .grant = 5001, .overCredit = true, .saves = true},
      {.what = "sale order with an empty line / the right to exceed the credit granted", .sale = true,
       .question = "行数据不足，是否自动删除", .asked = EmptyLine, .theirs = grantRight, .value = 522, .told = "",
       .operator2 = true, .grant = 5001, .overCredit = true, .saves = true},
      {.what = "sale order whose line names no BOM / the right to exceed the credit granted", .sale = true,
       .question = "第1行的BOM单的编号为空", .asked = NoBom, .theirs = grantRight, .value = 522, .told = "",
       .operator2 = true, .grant = 5001, .item = 5, .price = 3000, .overCredit = true, .saves = true},
      // The whole bill's questions about BOMs come with the save's others, before any check that reads
      // the database: the head's department, the credit, a BOM, a position and a data right read after them.
      {.what = "sale order whose line names no BOM / department", .sale = true, .question = "第1行的BOM单的编号为空",
       .asked = NoBom, .theirs = department, .value = 1, .told = "已停用", .item = 5},
      {.what = "sale order whose line names no BOM / credit limit", .sale = true, .question = "第1行的BOM单的编号为空",
       .asked = NoBom, .theirs = credit, .value = 1, .told = overLimit, .operator2 = true, .grant = 5001, .item = 5,
       .price = 3000},
      {.what = "sale order whose second line names no BOM / the first line's BOM", .sale = true,
       .question = "第2行的BOM单的编号为空", .asked = NoBom, .theirs = bom, .value = 1,
       .told = "不是不是有效数据，不能存盘！", .item = 5, .lineBom = 1, .item2 = 5},
      {.what = "sale order whose second line names no BOM type / the first line's position", .sale = true,
       .question = "第2行的BOM单的类型为空", .asked = NoBom, .theirs = position, .value = 1,
       .told = "不是末级，不能存盘！", .linePosition = 2, .item2 = 5},
      {.what = "sale order whose BOM is not valid on its date / data right", .sale = true,
       .question = "行的BOM编号的日期有效日期内", .asked = BomOutOfDate, .theirs = dataRight, .value = 1,
       .told = "科室权限错误!", .operator2 = true, .grant = 5001, .item = 5, .lineBom = 1, .price = 3000},
      {.what = "sale order whose BOM is not valid on its date / department", .sale = true,
       .question = "行的BOM编号的日期有效日期内", .asked = BomOutOfDate, .theirs = department, .value = 1,
       .told = "已停用", .item = 5, .lineBom = 1},
      // The rights the save weighs that the window otherwise holds as it was bound: to sell below an item's
      // lowest price, and to change printed bills.
      {.what = "sale order below its item's lowest price in approval / the right to sell below it taken",
       .sale = true, .question = "该单据正在进行审批", .asked = InApproval, .theirs = right, .value = 392,
       .told = "第1行的不含税单价不能小于700！", .operator2 = true, .grant = 5001, .price = 113},
      {.what = "sale order below its item's lowest price and its delivered quantity / the right to sell below it taken",
       .sale = true, .question = "行的数量小于已发数量", .asked = BelowDelivered, .theirs = right, .value = 392,
       .told = "第1行的不含税单价不能小于700！", .operator2 = true, .grant = 5001, .price = 113},
      {.what = "printed sale order in approval / the right to change printed bills taken", .sale = true,
       .question = "该单据正在进行审批", .asked = InApproval, .theirs = right, .value = 5003,
       .told = "本张销售订单已经打印，不能修改！", .operator2 = true, .grant = 5001, .printed = true},
      {.what = "printed sale order whose line names no BOM / the right to change printed bills taken", .sale = true,
       .question = "第1行的BOM单的编号为空", .asked = NoBom, .theirs = right, .value = 5003,
       .told = "本张销售订单已经打印，不能修改！", .operator2 = true, .grant = 5001, .item = 5, .price = 3000, .printed = true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string number = (c.sale ? "XS070" : "CG070") + std::to_string(n++);
    // A bill to be moved to April is delivered in April.
    const std::string agreed = c.date ? "2026-04-28" : "2026-03-28";
    const int item2 = c.item2 ? c.item2 : c.customer == 1 ? 201 : 2;
    const host::Long id =
        c.sale ? StoreSale({SaleLine(1, c.item, 1, 3, c.price, number).set(36, agreed).set(80, std::to_string(c.linePosition)).set(79, std::to_string(c.lineBom)).set(6, std::to_string(c.customer)).set(23, c.customer == 1 ? "1" : "0"),
                            SaleLine(2, item2, 1, 2, 30, number).set(36, agreed).set(6, std::to_string(c.customer)).set(23, c.customer == 1 ? "1" : "0")})
               : StorePurchase({PurchaseLine(1, c.item, 1, 3, 700, number).set(36, agreed).set(80, std::to_string(c.linePosition)),
                                PurchaseLine(2, 5, 1, 2, 1800, number).set(36, agreed)});
    ASSERT_GT(id, 0);
    const std::string head = c.sale ? "SaleOrder" : "PurchaseOrder";
    const std::string key = c.sale ? "lngSaleOrderID" : "lngPurchaseOrderID";
    const host::Long type = c.sale ? 12 : 1;
    const int maker = c.operator2 ? 2 : 1;
    // The rights operator 2 is given for the case, taken back after it.
    std::vector<int> given;
    if (c.operator2) {
      // Made by operator 2, of the department and for no employee operator 2 may name, who may enter them.
      connection->Execute("UPDATE " + head + " SET lngOperatorID = 2, lngDepartmentID = 1, lngEmployeeID = 0 WHERE " + key +
                              " = ?1",
                          {id});
      std::vector<int> held{c.grant ? c.grant : c.value};
      if (c.grant && &c.theirs == &right) held.push_back(c.value);
      for (const int r : held)
        if (connection->Execute("INSERT OR IGNORE INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, ?1)", {r}) > 0)
          given.push_back(r);
      LoginAs(2);
    }
    if (c.asked == InApproval) {
      ASSERT_TRUE(otherHost->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, id, type, 0));
    } else if (c.asked == BelowDelivered) {
      connection->Execute(std::string("UPDATE ") + (c.sale ? "SaleOrderDetail SET dblSendQuantity" : "PurchaseOrderDetail SET dblReceiveQuantity") +
                              " = 2 WHERE lngRowID = 1 AND " + key + " = ?1",
                          {id});
    } else if (c.asked == BomOutOfDate) {
      connection->Execute("UPDATE MMBOM SET StrBeginDate = '2026-04-01' WHERE lngBOMID = 1");
    }
    if (c.overCredit) connection->Execute(c.customer == 1 ? credit : credit2, {id, 1});
    if (c.printed) connection->Execute("UPDATE " + head + " SET blnIsPrinted = 1 WHERE " + key + " = ?1", {id});
    const std::string creditAlarmKey = "12-" + std::to_string(maker) + "-CA";
    if (c.creditAlarm) {
      connection->Execute("INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting, strTypeName) VALUES (0, "
                          "'单据开关设置', ?1, 'True', 'Boolean')",
                          {creditAlarmKey});
    }
    if (c.autoAlarm)
      connection->Execute("INSERT INTO AutoAlarmSwitch (lngBillTypeID, lngOperatorID, blnOn) VALUES (12, ?1, 1)", {maker});
    // Switches are read as the window loads.
    if (c.creditAlarm || c.autoAlarm)
      if (auto* loaded = FrmSaleOrder::DefaultIfCreated()) ui::Unload(*loaded);
    if (c.sale)
      ShowSale(id);
    else
      ShowPurchase(id);
    BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
    ASSERT_TRUE(w.blnEdit || c.asked == InApproval);
    TypeCell(w, 1, G::colQuantity, "1");
    if (c.asked == EmptyLine) {
      // The host's member puts a blank line before the first.
      ClickCell(w, 1, G::colItem);
      w.InsertARow(true);
    }
    if (c.date) {
      ClickField(w, 3);
      Type(c.date);
      Tab();
      ASSERT_EQ(w.lblField(3).Caption(), c.date);
    }
    commands_test::EveryRow before;
    Told();
    const bool asked = SaveAnsweringYes(c.question, [&] {
      other->Execute(c.theirs, {id, c.value});
      before = commands_test::Everything(*other);
    });
    const std::string told = Told();
    ASSERT_TRUE(asked) << told;
    const std::string changes = commands_test::Differences(before, commands_test::Everything(*connection));
    if (c.saves) {
      EXPECT_EQ(told.find("不能"), std::string::npos) << told;
      EXPECT_EQ(Value("SELECT dblQuantity FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 AND lngRowID = 1", {id}), 1)
          << told;
    } else {
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
      EXPECT_TRUE(changes.empty()) << changes;
    }
    EXPECT_EQ(host->FlowObject().StatusOf(type, id), c.asked == InApproval && !c.saves ? 1 : 0);
    if (w.IsLoaded()) {
      // Closed without saving; what the input left open on the refused cell says is only read.
      responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
        const int buttons = box.style & 0xF;
        return buttons == ui::MB_YESNO || buttons == ui::MB_YESNOCANCEL ? std::optional<int>(ui::vbNo) : std::nullopt;
      });
      input::closeBox(w);
      Pump();
      responder->onBox(nullptr);
    }
    // Their change undone for the next case.
    if (&c.theirs == &right)
      other->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, ?1)", {c.value});
    else if (&c.theirs == &grantRight)
      other->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = ?1", {c.value});
    else if (&c.theirs == &dataRight)
      other->Execute("INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES (2, 2, ?1)",
                     {c.value});
    else
      other->Execute(c.theirs, {id, 0});
    for (const int r : given)
      connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = ?1", {r});
    if (c.operator2) LoginAs(1);
    if (c.asked == BomOutOfDate) connection->Execute("UPDATE MMBOM SET StrBeginDate = '2026-01-01' WHERE lngBOMID = 1");
    if (c.overCredit) connection->Execute(c.customer == 1 ? credit : credit2, {id, 0});
    if (c.creditAlarm) connection->Execute("DELETE FROM Setting WHERE strKey = ?1", {creditAlarmKey});
    if (c.autoAlarm) connection->Execute("DELETE FROM AutoAlarmSwitch WHERE lngOperatorID = ?1", {maker});
    if (c.creditAlarm || c.autoAlarm)
      if (auto* loaded = FrmSaleOrder::DefaultIfCreated()) ui::Unload(*loaded);
  }
}

// The flow moves only for whom, and only while nothing keeps it, as when the button was pressed: the
// maker's right to enter purchase orders taken, or an arrival notice drawn from the order, before any one
// statement of the press. Whatever the statement, the flow moves (their change came after it) or stays
// where it stood and the clerk is told why; the clerk is told only once the write is undone.
TEST_F(TwoOperatorsTest, WhatKeepsTheFlowWhereItStandsIsReadAgainAsTheFlowIsWritten) {
  sqlite3_busy_timeout(other->Handle(), 0);  // a change that finds the file held is made afterwards
  struct Case {
    const char* what;
    bool inApproval;     // the press withdraws the order from its flow (else submits it)
    std::string theirs;  // ?1: the order's first line
    std::string undo;
    const char* told;
  };
  const Case cases[] = {
      {"the right taken / approval submit", false,
       "DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = 5101 AND ?1 > 0",
       "INSERT OR IGNORE INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5101)",
       "您没有“录入采购订单”的权限，不能申请审批！"},
      {"an arrival notice drawn / withdrawal", true,
       "INSERT INTO PhysicAcceptDetail SELECT 1, 1, ?1, 2, 5 FROM PhysicAccept WHERE lngPhysicAcceptID = 1",
       "DELETE FROM PhysicAcceptDetail", "本张采购订单单据已生成了到货通知单，不能取消审批！"},
  };
  connection->Execute("INSERT INTO PhysicAccept VALUES (1, '2026-03-20', 0)");
  connection->Execute("INSERT OR IGNORE INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5101)");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string number = "CG080" + std::to_string(++n);
    const host::Long id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number), PurchaseLine(2, 5, 1, 2, 1800, number)});
    ASSERT_GT(id, 0);
    const host::Long line =
        static_cast<host::Long>(Value("SELECT MIN(lngPurchaseOrderDetailID) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}));
    // Made by operator 2, of the department and for no employee operator 2 may name.
    connection->Execute("UPDATE PurchaseOrder SET lngOperatorID = 2, lngDepartmentID = 1, lngEmployeeID = 0 WHERE "
                        "lngPurchaseOrderID = ?1",
                        {id});
    LoginAs(2);
    const host::Byte before = c.inApproval ? 1 : 0;
    bool moved = false;
    long refused = 0;
    for (long k = 1; k < 200 && !moved; ++k) {
      SCOPED_TRACE(k);
      other->Execute(c.undo);
      if (c.inApproval && host->FlowObject().StatusOf(1, id) != before) {
        ASSERT_TRUE(otherHost->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, id, 1, 0));
      }
      ShowPurchase(id);
      BillWindow& w = Purchase();
      ASSERT_EQ(host->FlowObject().StatusOf(1, id), before);
      w.cmdButton(w.Policy().approvalButton).Visible(true);  // the purchase window keeps it hidden as designed
      Told();
      bool changed = false;
      {
        db::fault::Plan plan(*connection, k, [&] {
          try {
            changed = other->Execute(c.theirs, {line}) > 0;
          } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Busy) << e.what();
          }
        });
        input::click(w.cmdButton(w.Policy().approvalButton));
        Pump();
        if (!plan.Fired()) break;
      }
      const std::string told = Told();
      moved = host->FlowObject().StatusOf(1, id) != before;
      EXPECT_NE(moved, changed) << told;
      if (moved) break;
      ++refused;
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
    }
    EXPECT_TRUE(moved);
    EXPECT_GE(refused, 2) << "read as the button is pressed, and again as the flow is written";
    other->Execute(c.undo);
    LoginAs(1);
  }
}

// The maker of a printed purchase order may delete printed orders, and is asked whether to; while the
// question is open, that right is taken. Yes goes on, and the delete, reading the right again inside its
// write, refuses as it would have before the question: the order stays.
TEST_F(TwoOperatorsTest, ARightTakenWhileTheDeleteAsksKeepsThePrintedBill) {
  const host::Long id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, "CG0851"), PurchaseLine(2, 5, 1, 2, 1800, "CG0851")});
  ASSERT_GT(id, 0);
  connection->Execute("UPDATE PurchaseOrder SET lngOperatorID = 2, lngDepartmentID = 1, lngEmployeeID = 0, "
                      "blnIsPrinted = 1 WHERE lngPurchaseOrderID = ?1",
                      {id});
  connection->Execute("INSERT OR IGNORE INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5101), (2, 684)");
  // The window the import filled goes with the session it worked for.
  if (auto* w = FrmPurchaseOrder::DefaultIfCreated()) ui::Unload(*w);
  LoginAs(2);
  ShowPurchase(id);
  bool asked = false;
  responder->onBox([&](const ui::BoxRecord& box) -> std::optional<int> {
    if (box.text.find("已经打印，您确实要删除吗") != std::string::npos) {
      asked = true;
      other->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = 684");
    }
    return (box.style & 0xF) == ui::MB_YESNO ? std::optional<int>(ui::vbYes) : std::nullopt;
  });
  Told();
  BillMenu(Purchase(), "删除单据(&D)");
  responder->onBox(nullptr);
  const std::string told = Told();
  EXPECT_TRUE(asked) << told;
  EXPECT_NE(told.find("本张采购订单已经打印，不能删除！"), std::string::npos) << told;
  EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), 2);
  LoginAs(1);
}

// Every box a write shows, its questions and the refusals its transaction makes once undone, is shown
// while nothing holds the database: the other session saves while each one is open. Where a case names
// a box, the other session also changes the bill while that box is open, so that the write refuses.
TEST_F(TwoOperatorsTest, AnotherSessionSavesWhileAnyBoxOfAWriteIsOpen) {
  sqlite3_busy_timeout(other->Handle(), 0);  // a write that finds the file held fails at once
  const auto approvalButton = [&](BillWindow& w) {
    w.cmdButton(w.Policy().approvalButton).Visible(true);  // the purchase window keeps it hidden as designed
    input::click(w.cmdButton(w.Policy().approvalButton));
    Pump();
  };
  const auto deleteLine = [&](BillWindow& w) {
    ClickCell(w, 2, G::colItem);
    LineMenu(w, "删除分录(&D)");
  };
  const auto typeAndSave = [&](BillWindow& w) {
    TypeCell(w, 1, G::colQuantity, "1");
    SaveByKey();
  };
  const std::string march = "UPDATE AccountPeriod SET blnIsClosed = ?2 WHERE intYear = 2026 AND bytPeriod = 3";
  enum Start { Plain, InApproval, BelowDelivered, EmptyLine, ChangedBefore, InClosedPeriod };
  struct Case {
    const char* what;
    bool sale;
    Start start;
    std::function<void(BillWindow&)> act;
    std::vector<const char*> shown;  // the boxes the write shows, in order
    const char* during = nullptr;    // the box while which the other session changes the bill
    std::string theirs = {};         // that change (?1 the bill, ?2 1), undone with ?2 0
  };
  const std::string price =
      "UPDATE PurchaseOrderDetail SET dblPrice = dblPrice + ?2 WHERE lngPurchaseOrderID = ?1 AND lngRowID = 2";
  const std::string printed = "UPDATE PurchaseOrder SET blnIsPrinted = ?2 WHERE lngPurchaseOrderID = ?1";
  const Case cases[] = {
      {"save / in approval", false, InApproval, typeAndSave, {"该单据正在进行审批"}},
      {"sale order save / in approval", true, InApproval, typeAndSave, {"该单据正在进行审批"}},
      {"save / below what arrived", false, BelowDelivered, typeAndSave, {"行的数量小于已到数量"}},
      {"save / an empty line", false, EmptyLine, [](BillWindow&) { SaveByKey(); }, {"行数据不足，是否自动删除"}},
      {"save / refused in its write", false, BelowDelivered, typeAndSave,
       {"行的数量小于已到数量", "本单据已被他人修改，不能保存！"}, "行的数量小于已到数量", price},
      {"bill delete", false, Plain, [&](BillWindow& w) { BillMenu(w, "删除单据(&D)"); },
       {"您确实要删除本张采购订单的全部分录吗？"}},
      {"sale order delete", true, Plain, [&](BillWindow& w) { BillMenu(w, "删除单据(&D)"); },
       {"您确实要删除本张销售订单的全部分录吗？"}},
      {"bill delete / refused in its write", false, Plain, [&](BillWindow& w) { BillMenu(w, "删除单据(&D)"); },
       {"您确实要删除本张采购订单的全部分录吗？", "本单据已被他人打印，不能删除！"}, "您确实要删除本张采购订单的全部分录吗？",
       printed},
      {"line delete", false, Plain, deleteLine, {"您确实要删除该条采购订单的分录吗？"}},
      {"line delete / refused in its write", false, Plain, deleteLine,
       {"您确实要删除该条采购订单的分录吗？", "非法或已结账，不能删除分录！"}, "您确实要删除该条采购订单的分录吗？", march},
      {"void", false, Plain,
       [&](BillWindow& w) {
         input::click(w.chkPrint(1));
         Pump();
         SaveByKey();
       },
       {"保存后将不能取消作废"}},
      {"approval submit / refused in its write", false, ChangedBefore, approvalButton,
       {"本单据已被他人修改，不能申请审批！"}},
      {"to-print mark in a closed period / refused in its write", false, InClosedPeriod,
       [&](BillWindow& w) {
         input::click(w.chkPrint(0));
         Pump();
       },
       {"本单据已被他人删除，不能保存！"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string number = (c.sale ? "XS090" : "CG090") + std::to_string(++n);
    const host::Long id = c.sale ? StoreSale({SaleLine(1, 2, 1, 3, 904, number), SaleLine(2, 201, 1, 2, 30, number)})
                                 : StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number), PurchaseLine(2, 5, 1, 2, 1800, number)});
    ASSERT_GT(id, 0);
    const std::string head = c.sale ? "SaleOrder" : "PurchaseOrder";
    const std::string key = c.sale ? "lngSaleOrderID" : "lngPurchaseOrderID";
    if (c.start == InApproval) {
      ASSERT_TRUE(otherHost->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, id, c.sale ? 12 : 1, 0));
    }
    if (c.start == BelowDelivered)
      connection->Execute(std::string("UPDATE ") + (c.sale ? "SaleOrderDetail SET dblSendQuantity" : "PurchaseOrderDetail SET dblReceiveQuantity") +
                              " = 2 WHERE lngRowID = 1 AND " + key + " = ?1",
                          {id});
    // Dated in February, a closed period: the bill takes its marks alone, written at once (the other
    // session deletes it once it is shown).
    if (c.start == InClosedPeriod) connection->Execute("UPDATE " + head + " SET strDate = '2026-02-20' WHERE " + key + " = ?1", {id});
    if (c.sale)
      ShowSale(id);
    else
      ShowPurchase(id);
    BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
    if (c.start == EmptyLine) {
      TypeCell(w, 1, G::colQuantity, "1");
      ClickCell(w, 1, G::colItem);
      w.InsertARow(true);  // the host's member puts a blank line before the first
    }
    if (c.start == ChangedBefore) other->Execute("UPDATE " + head + " SET strNote = 'theirs' WHERE " + key + " = ?1", {id});
    if (c.start == InClosedPeriod) {
      db::Transaction tx(*other);
      other->Execute("DELETE FROM " + std::string(c.sale ? "SaleOrderDetail" : "PurchaseOrderDetail") + " WHERE " + key + " = ?1", {id});
      other->Execute("DELETE FROM " + head + " WHERE " + key + " = ?1", {id});
      tx.Commit();
    }
    std::vector<std::string> boxes;
    int theirWrites = 0;
    responder->onBox([&](const ui::BoxRecord& box) -> std::optional<int> {
      boxes.push_back(box.text);
      // Their own save, of what this session's write does not touch.
      try {
        other->Execute("UPDATE Customer SET strCustomerName = strCustomerName || '' WHERE lngCustomerID = 5");
        ++theirWrites;
      } catch (const db::Error& e) {
        ADD_FAILURE() << "their save failed while “" << box.text << "” was open: " << e.what();
      }
      if (c.during && box.text.find(c.during) != std::string::npos) other->Execute(c.theirs, {id, 1});
      return (box.style & 0xF) == ui::MB_YESNO ? std::optional<int>(ui::vbYes) : std::nullopt;
    });
    Told();
    c.act(w);
    responder->onBox(nullptr);
    EXPECT_EQ(theirWrites, static_cast<int>(boxes.size()));
    std::string all;
    for (const std::string& b : boxes) all += b + "|";
    ASSERT_EQ(boxes.size(), c.shown.size()) << all;
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_NE(boxes[i].find(c.shown[i]), std::string::npos) << all;
    if (c.during) other->Execute(c.theirs, {id, 0});
    for (BillWindow* open : {static_cast<BillWindow*>(FrmSaleOrder::DefaultIfCreated()),
                             static_cast<BillWindow*>(FrmPurchaseOrder::DefaultIfCreated())}) {
      if (!open || !open->IsLoaded()) continue;
      if (open->Controller()) open->Controller()->blnIsChanged = false;
      ui::Unload(*open);
    }
  }
}

}  // namespace
}  // namespace save_test
