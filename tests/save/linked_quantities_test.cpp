// What purchase orders take from the documents they draw on, counted again from the stored lines after
// every save, line delete, void and delete: request lines, purchase-plan lines and their close marks,
// material plans, sale-order lines taken for good, and the items' on-order quantities of both kinds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controller/cls_order.h"
#include "platform/ui/message_box.h"
#include "save/purchase_work.h"

namespace save_test {
namespace {

class LinkedQuantitiesTest : public PurchaseWorkTest {};

// One purchase order taken through its life in the window; after each step every document it draws on
// counts exactly what the stored lines that refer to it hold. A second pass voids the order before it
// is deleted.
TEST_F(LinkedQuantitiesTest, EveryLinkedQuantityFollowsTheStoredLinesThroughAPurchaseOrdersLife) {
  ASSERT_EQ(LinkDisagreements(*connection), "") << "the demo company agrees with itself";
  const std::string beyond = OnOrderBeyondLines(*connection);
  for (const bool voided : {false, true}) {
    SCOPED_TRACE(voided ? "voided before the delete" : "deleted");
    const std::string number = voided ? "CG0302" : "CG0301";
    host::Long id = 0;
    struct Step {
      const char* name;
      std::function<void()> act;
    };
    std::vector<Step> steps = {
        {"new",
         [&] {
           // Cabinets on request line 1 twice, one of them on purchase-plan line 1 as well; tables
           // twice, both from material plan 1.
           id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number).set(88, "1"),
                               PurchaseLine(2, 2, 1, 1, 700, number).set(88, "1").set(89, "1"),
                               PurchaseLine(3, 5, 1, 3, 1800, number), PurchaseLine(4, 5, 1, 4, 1800, number)});
           ASSERT_GT(id, 0);
           LinkToMaterialPlan(id, 3, 1);
           LinkToMaterialPlan(id, 4, 1);
         }},
        {"change",
         [&] {
           ShowPurchase(id);
           FrmPurchaseOrder& w = Purchase();
           TypeCell(w, 1, G::colQuantity, "4");
           TypeCell(w, 2, G::colQuantity, "2");
           // The first planned line becomes cabinets (its plan gives it back); the next one still
           // reaches its plan.
           TypeCell(w, 3, G::colItem, "A002");
           TypeCell(w, 4, G::colQuantity, "6");
           ChooseSaleLines(w, "2*");
           SaveByKey();
           EXPECT_FALSE(w.IsLoaded()) << Told();
         }},
        {"line delete",
         [&] {
           ShowPurchase(id);
           DeleteLine(Purchase(), 2);
           EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), 4);
         }},
        {"re-save",
         [&] {
           FrmPurchaseOrder& w = Purchase();
           TypeCell(w, 3, G::colQuantity, "5");
           SaveByKey();
           EXPECT_FALSE(w.IsLoaded()) << Told();
         }},
    };
    if (voided)
      steps.push_back({"void", [&] {
                         ShowPurchase(id);
                         FrmPurchaseOrder& w = Purchase();
                         responder->answer(ui::vbYes);
                         input::click(w.chkPrint(1));
                         Pump();
                         ASSERT_EQ(w.chkPrint(1).Value(), 1);
                         SaveByKey();
                         EXPECT_EQ(Value("SELECT blnIsVoid FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 1)
                             << Told();
                       }});
    steps.push_back({"delete", [&] {
                       ShowPurchase(id);
                       responder->answer(ui::vbYes);
                       BillMenu(Purchase(), "删除单据(&D)");
                       EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 0)
                           << Told();
                     }});
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.act();
      EXPECT_EQ(LinkDisagreements(*connection), "");
      EXPECT_EQ(OnOrderBeyondLines(*connection), beyond);
    }
  }
}

// Two orders on one purchase-plan line together execute it and close it; a line deleted from one of
// them opens it again.
TEST_F(LinkedQuantitiesTest, APurchasePlanLineCountsEveryOrderOnItAndClosesWhenFull) {
  const auto plan = [&] {
    return connection->Scalar("SELECT dblExecQuantity || '/' || blnIsClose FROM PurchasePlanDetail WHERE "
                              "lngPurchasePlanDetailID = 1").toText();
  };
  ASSERT_GT(StorePurchase({PurchaseLine(1, 2, 1, 3, 700, "CG0311").set(89, "1")}), 0);
  EXPECT_EQ(plan(), "3.0/0");
  const host::Long second =
      StorePurchase({PurchaseLine(1, 2, 1, 2, 700, "CG0312").set(89, "1"), PurchaseLine(2, 5, 1, 1, 1800, "CG0312")});
  ASSERT_GT(second, 0);
  EXPECT_EQ(plan(), "5.0/1");
  ShowPurchase(second);
  EXPECT_TRUE(Purchase().blnEdit) << Told() << Purchase().Controller()->lngNowID;
  DeleteLine(Purchase(), 1);
  EXPECT_EQ(plan(), "3.0/0");
  EXPECT_EQ(LinkDisagreements(*connection), "");
}

// Two lines on one request line, the second of them leaving: deleted from the line menu, or dropped from
// the grid by the choice of sale-order lines and removed when the bill is saved. The request line keeps
// what the line that stays orders.
TEST_F(LinkedQuantitiesTest, ARequestLineGivesBackTheQuantityOfTheLineThatLeaves) {
  // A second sale-order line of the cabinet for the second line to come from.
  connection->Execute("INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, "
                      "lngUnitID, dblQuantity) VALUES (901, 1, 3, 2, 1, 5)");
  connection->Execute("UPDATE Item SET dblSOQuantity = dblSOQuantity + 5 WHERE lngItemID = 2");
  struct Case {
    const char* how;
    std::function<void(FrmPurchaseOrder&)> remove;
  };
  const Case cases[] = {
      {"line menu", [&](FrmPurchaseOrder& w) { DeleteLine(w, 2); }},
      {"removed at save",
       [&](FrmPurchaseOrder& w) {
         ChooseSaleLines(w, "2");
         ASSERT_EQ(w.GrdCol.Rows(), 2) << "the line on sale-order line 901 left the grid";
         SaveByKey();
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string number = "CG032" + std::to_string(n++);
    const host::Long id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number).set(88, "1").set(79, "2"),
                                         PurchaseLine(2, 2, 1, 1, 700, number).set(88, "1").set(79, "901")});
    ASSERT_GT(id, 0);
    const double others =
        Value("SELECT TOTAL(dblQuantity) FROM PurchaseOrderDetail WHERE lngAskPurchaseDetailID = 1 AND "
              "lngPurchaseOrderID <> ?1",
              {id});
    ShowPurchase(id);
    c.remove(Purchase());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1", {id}), 1) << Told();
    EXPECT_EQ(Value("SELECT dblOrderQuantity FROM AskPurchaseDetail WHERE lngAskPurchaseDetailID = 1"), others + 3);
    EXPECT_EQ(LinkDisagreements(*connection), "");
  }
}

// Sale-order line 2 taken by two orders, the first without the mark, the second for good: the first
// order deleted, voided or giving up its line leaves the mark to the second, which still takes the line;
// the second giving the mark up in its choice of sale-order lines clears it.
TEST_F(LinkedQuantitiesTest, ASaleLineTakenForGoodByAnotherOrderStaysMarkedWhenTheFirstLetsGo) {
  const auto marked = [&] { return Value("SELECT blnisclose2 FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 2"); };
  struct Case {
    const char* how;
    std::function<void(FrmPurchaseOrder&)> letGo;
  };
  const Case cases[] = {
      {"deleted",
       [&](FrmPurchaseOrder& w) {
         responder->answer(ui::vbYes);
         BillMenu(w, "删除单据(&D)");
       }},
      {"voided",
       [&](FrmPurchaseOrder& w) {
         responder->answer(ui::vbYes);
         input::click(w.chkPrint(1));
         Pump();
         SaveByKey();
       }},
      {"its line deleted", [&](FrmPurchaseOrder& w) { DeleteLine(w, 1); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string first = "CG035" + std::to_string(n), second = "CG036" + std::to_string(n++);
    const host::Long plain =
        StorePurchase({PurchaseLine(1, 2, 1, 2, 700, first).set(79, "2"), PurchaseLine(2, 5, 1, 1, 1800, first)});
    const host::Long forGood = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, second).set(79, "2")});
    ASSERT_GT(plain, 0);
    ASSERT_GT(forGood, 0);
    ShowPurchase(forGood);
    ChooseSaleLines(Purchase(), "2*");
    SaveByKey();
    ASSERT_EQ(marked(), 8) << Told();

    ShowPurchase(plain);
    c.letGo(Purchase());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrder h JOIN PurchaseOrderDetail d ON d.lngPurchaseOrderID = "
                    "h.lngPurchaseOrderID WHERE h.lngPurchaseOrderID = ?1 AND h.blnIsVoid = 0 AND d.lngOrderDetailID = 2",
                    {plain}),
              0)
        << Told();
    EXPECT_EQ(marked(), 8) << "the second order still takes the line for good";
    EXPECT_EQ(LinkDisagreements(*connection), "");

    ShowPurchase(forGood);
    ChooseSaleLines(Purchase(), "2");
    SaveByKey();
    EXPECT_EQ(marked(), 0) << Told();
    // The next case starts with the line taken by no order.
    for (const host::Long id : {plain, forGood}) {
      if (Value("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}) == 0) continue;
      ShowPurchase(id);
      responder->answer(ui::vbYes);
      BillMenu(Purchase(), "删除单据(&D)");
    }
    ASSERT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngOrderDetailID = 2"), 0) << Told();
  }
}

// A void order keeps its lines on order, sale and purchase alike, as company files written before count
// them; deleting it gives back what its stored lines hold, as deleting any order does.
TEST_F(LinkedQuantitiesTest, AVoidKeepsItsLinesOnOrderUntilItsDeleteGivesThemBack) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  const host::Long purchase = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, "CG0331").set(88, "1"),
                                             PurchaseLine(2, 5, 1, 2, 1800, "CG0331")});
  ASSERT_GT(purchase, 0);
  struct Case {
    const char* kind;
    std::function<BillWindow&()> show;
    const char* onOrder;  // the item's on-order quantity of the kind, as text per item
    const char* head;
    host::Long id;
    const char* before;   // on-order before the void and after it
    const char* after;    // on-order after the delete
  };
  const Case cases[] = {
      {"sale", [&]() -> BillWindow& { ShowSale(2); return Sale(); },
       "SELECT group_concat(dblSOQuantity, '/') FROM (SELECT dblSOQuantity FROM Item WHERE lngItemID IN (1, 3) ORDER "
       "BY lngItemID)",
       "SaleOrder", 2, "24.0/2000.0", "24.0/0.0"},
      {"purchase", [&]() -> BillWindow& { ShowPurchase(purchase); return Purchase(); },
       "SELECT group_concat(dblPOQuantity, '/') FROM (SELECT dblPOQuantity FROM Item WHERE lngItemID IN (2, 5) ORDER "
       "BY lngItemID)",
       "PurchaseOrder", purchase, "3.0/12.0", "0.0/10.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(connection->Scalar(c.onOrder).toText(), c.before);
    BillWindow& w = c.show();
    responder->answer(ui::vbYes);
    input::click(w.chkPrint(1));
    Pump();
    ASSERT_EQ(w.chkPrint(1).Value(), 1);
    SaveByKey();
    const std::string voidOf = std::string("SELECT blnIsVoid FROM ") + c.head + " WHERE " +
                               (c.head == std::string("SaleOrder") ? "lngSaleOrderID" : "lngPurchaseOrderID") + " = ?1";
    ASSERT_EQ(Value(voidOf, {c.id}), 1) << Told();
    EXPECT_EQ(connection->Scalar(c.onOrder).toText(), c.before);
    EXPECT_EQ(LinkDisagreements(*connection), "");

    BillWindow& shown = c.show();
    responder->answer(ui::vbYes);
    BillMenu(shown, "删除单据(&D)");
    EXPECT_TRUE(connection->Scalar(voidOf, {c.id}).isNull()) << Told();
    EXPECT_EQ(connection->Scalar(c.onOrder).toText(), c.after);
    EXPECT_EQ(LinkDisagreements(*connection), "");
  }
}

// The demo company's items stand on order at what the stored lines of its orders hold, void or not, as
// every save and delete moves them: deleting an order leaves its items at what the other orders hold.
TEST_F(LinkedQuantitiesTest, TheDemoCompanysOnOrderQuantitiesAreWhatItsOrdersHold) {
  const std::string beyond = OnOrderBeyondLines(*connection);
  std::string off;  // the items whose on-order quantity is not what the lines hold
  for (std::size_t at = 0, end; (end = beyond.find(' ', at)) != std::string::npos; at = end + 1)
    if (beyond.compare(end - 4, 4, ":0.0") != 0) off += beyond.substr(at, end - at) + " ";
  EXPECT_EQ(off, "");
  for (const host::Long order : {21, 22, 1}) {
    SCOPED_TRACE(order);
    ShowPurchase(order);
    responder->answer(ui::vbYes);
    BillMenu(Purchase(), "删除单据(&D)");
    ASSERT_EQ(Value("SELECT COUNT(*) FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {order}), 0) << Told();
    EXPECT_EQ(OnOrderBeyondLines(*connection), beyond);
  }
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Item WHERE dblPOQuantity <> 0"), 0);
}

// A window closed while it showed a void bill, then filled from the host's receipt records: the bill
// it stores is a live one, counted on order.
TEST_F(LinkedQuantitiesTest, AWindowClosedOnAVoidBillStoresTheNextImportedBillLive) {
  ShowPurchase(1);
  responder->answer(ui::vbYes);
  input::click(Purchase().chkPrint(1));
  Pump();
  SaveByKey();
  ShowPurchase(1);
  ASSERT_EQ(Purchase().chkPrint(1).Value(), 1);
  input::closeBox(Purchase());
  Pump();
  ASSERT_FALSE(Purchase().IsLoaded());
  const double onOrder = Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2");
  const host::Long id = StorePurchase({PurchaseLine(1, 2, 1, 3, 700, "CG0341")});
  ASSERT_GT(id, 0);
  EXPECT_EQ(Value("SELECT blnIsVoid FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 0);
  EXPECT_EQ(Value("SELECT dblPOQuantity FROM Item WHERE lngItemID = 2"), onOrder + 3);
}

}  // namespace
}  // namespace save_test
