// Writing sale orders through the sale window on the demo database: insert, update, the items'
// on-order quantities, and every failure rolling the whole save back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/stored_bill_fixture.h"
#include "sale_order/frm_sale_order.h"

namespace sale_write_test {
namespace {

using brennick::FrmSaleOrder;
namespace G = brennick::BillGrid;

class WriteBillTest : public controller_test::StoredBillTest<FrmSaleOrder> {
 protected:
  // The stored bill shown in a sale window, as showing it prepares the window.
  FrmSaleOrder& Loaded(host::Long billID) {
    // After LoadBill fills the head, field 2 (the number) and field 3 (the date) are copied into
    // the new-receipt members. A later save then sees the same number and date that the head
    // shows.
    FrmSaleOrder& w = Prepared(billID);
    w.mblnViewOthers = true;
    EXPECT_TRUE(w.LoadBill(billID));
    w.strNewReceiptNO = w.lblField(2).Caption();
    w.NewReceiptDate = w.lblField(3).Caption();
    return w;
  }

  // Demo bill 1 (24 chairs, 5 cabinets; not approved here) turned into a new, never stored bill
  // under another number.
  FrmSaleOrder& NewBill(const std::string& number = "XS0009") {
    // Status 0 is written before loading so the bill loads unapproved.
    connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
    FrmSaleOrder& w = Loaded(1);
    // lngNowID 0 turns the save into an insert. Blanking the detail ID and the stored quantity and
    // item columns makes every line look new, so the save has no stored quantity to give back. The
    // loop starts at row 1 because row 0 is the header.
    w.Controller()->lngNowID = 0;
    w.lblField(2).Caption(number);
    w.strNewReceiptNO = number;
    for (long r = 1; r < w.GrdCol.Rows(); ++r)
      for (int c : {G::colDetailID, G::colStoredQuantity, G::colStoredItemID}) w.GrdCol.TextMatrix(r, c, "");
    return w;
  }

  double SOQuantity(host::Long item) {
    return connection->Scalar("SELECT dblSOQuantity FROM Item WHERE lngItemID = ?1", {item}).toDouble();
  }
  long long Lines(host::Long bill) { return Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = ?1", {bill}); }
  const std::vector<refhost::Notification>& Notes() { return host->SystemObject().Notifications(); }

  // What the user was told: boxes shown and the host's message log.
  std::string Told() {
    std::string all = host->BaseClassObject().MessageLog();
    for (const auto& b : responder->boxes()) all += "|" + b.text + "@" + b.caption;
    return all;
  }

};

TEST_F(WriteBillTest, NewBillIsInsertedWithItsLinesAndRaisesOnOrderQuantities) {
  FrmSaleOrder& w = NewBill();
  const double chairs = SOQuantity(1), cabinets = SOQuantity(2);
  const auto heads = Count("SELECT COUNT(*) FROM SaleOrder");

  ASSERT_TRUE(w.WriteBill()) << Told();
  const host::Long id = w.Controller()->lngNowID;
  EXPECT_GT(id, 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), heads + 1);
  EXPECT_EQ(Lines(id), 2);
  // The number "XS0009" is stored split into the prefix 'XS' and the serial 9. The date, customer
  // and note come from demo bill 1.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngSaleOrderID = ?1 AND strReceiptNo = 'XS' AND "
                  "lngReceiptNo = 9 AND strDate = '2026-03-10' AND lngCustomerID = 1 AND strNote = '首批办公家具'",
                  {id}),
            1);
  // Row order, and the line IDs handed back to the grid.
  for (long r = 1; r <= 2; ++r) {
    const auto detail = w.GrdCol.TextMatrix(r, G::colDetailID);
    // The save writes each new line's ID back into the grid. This query gives the stored lngRowID,
    // which must equal the grid row: line order is kept.
    EXPECT_EQ(Count("SELECT lngRowID FROM SaleOrderDetail WHERE lngSaleOrderDetailID = ?1 AND lngSaleOrderID = ?2",
                    {std::stoll(detail), id}),
              r);
  }
  // An insert adds each line's base quantity to its item's on-order quantity: 24 chairs and 5
  // cabinets.
  EXPECT_DOUBLE_EQ(SOQuantity(1), chairs + 24);
  EXPECT_DOUBLE_EQ(SOQuantity(2), cabinets + 5);
  // A price per row unit is stored per base unit.
  EXPECT_DOUBLE_EQ(connection->Scalar("SELECT dblPrice FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 AND lngRowID = 1", {id})
                       .toDouble(),
                   300);
  EXPECT_FALSE(w.Controller()->blnIsChanged);
  ASSERT_FALSE(Notes().empty());
  EXPECT_EQ(Notes().back().message, 42);
  // The number is booked for the bill.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE lngSerial = 9 AND bytState = 2"), 1);
}

TEST_F(WriteBillTest, LineInALargerUnitStoresBaseQuantityAndBasePrice) {
  // The unit factor turns row units into base units: 5 boxes × 12 = 60 chairs are stored, at 120 /
  // 12 = 10 a chair. The unit ID 2 is kept as entered, and on-order rises by 60.
  FrmSaleOrder& w = NewBill();
  // Row 1: 5 boxes of 12 chairs at 120 a box.
  w.GrdCol.TextMatrix(1, G::colUnitID, "2");
  w.GrdCol.TextMatrix(1, G::colUnitFactor, "12");
  w.GrdCol.TextMatrix(1, G::colQuantity, "5");
  w.GrdCol.TextMatrix(1, G::colPrice, "120");
  const double chairs = SOQuantity(1);
  ASSERT_TRUE(w.WriteBill()) << Told();
  auto rs = connection->OpenResultset(
      "SELECT dblQuantity, dblPrice, lngUnitID FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 AND lngRowID = 1",
      db::CursorType::Static, db::LockType::ReadOnly, {w.Controller()->lngNowID});
  ASSERT_FALSE(rs->IsEOF());
  EXPECT_DOUBLE_EQ((*rs)[0].toDouble(), 60);
  EXPECT_DOUBLE_EQ((*rs)[1].toDouble(), 10);
  EXPECT_EQ((*rs)[2].toLong(), 2);
  EXPECT_DOUBLE_EQ(SOQuantity(1), chairs + 60);
}

TEST_F(WriteBillTest, SavingTheShownBillAgainCountsNothingTwice) {
  FrmSaleOrder& w = NewBill();
  const double chairs = SOQuantity(1);
  ASSERT_TRUE(w.WriteBill()) << Told();
  const host::Long id = w.Controller()->lngNowID;
  // The first save left lngNowID and the line IDs in the grid, so this save updates the bill it
  // inserted. The same lines are matched, so on-order stays +24 and there is still a single head
  // with serial 9.
  ASSERT_TRUE(w.WriteBill()) << "the second save updates the bill it inserted";
  EXPECT_EQ(w.Controller()->lngNowID, id);
  EXPECT_EQ(Lines(id), 2);
  EXPECT_DOUBLE_EQ(SOQuantity(1), chairs + 24);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngReceiptNo = 9"), 1);
}

TEST_F(WriteBillTest, UpdateChangesAddsAndRemovesLines) {
  FrmSaleOrder& w = Loaded(2);  // one line: 2000 kg of item 3
  const double steel = SOQuantity(3), chairs = SOQuantity(1);
  ASSERT_EQ(w.GrdCol.Rows(), 2);
  // The stored line becomes item 1 (whose colour is required: black), 7 pieces; a new line takes 3 of item 3.
  w.GrdCol.TextMatrix(1, G::colItemID, "1");
  w.GrdCol.TextMatrix(1, G::colCustomID0, "1");
  w.GrdCol.TextMatrix(1, G::colUnitID, "1");
  w.GrdCol.TextMatrix(1, G::colUnitFactor, "1");
  w.GrdCol.TextMatrix(1, G::colQuantity, "7");
  w.GrdCol.Rows(3);
  // The added row is blanked in every column so it carries no detail ID and is written as a new
  // line.
  for (long c = 0; c < w.GrdCol.Cols(); ++c) w.GrdCol.TextMatrix(2, c, "");
  w.GrdCol.TextMatrix(2, G::colItemID, "3");
  w.GrdCol.TextMatrix(2, G::colUnitID, "3");
  w.GrdCol.TextMatrix(2, G::colUnitFactor, "1");
  w.GrdCol.TextMatrix(2, G::colQuantity, "3");
  w.GrdCol.TextMatrix(2, G::colDiscountRate, "100");
  const std::string oldDetail = w.GrdCol.TextMatrix(1, G::colDetailID);

  ASSERT_TRUE(w.WriteBill()) << Told();
  EXPECT_EQ(Lines(2), 2);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colDetailID), oldDetail) << "a stored line keeps its ID";
  // The stored line gives back its old 2000 of item 3 and now takes 7 of item 1. The new line adds
  // 3 of item 3, so steel ends at −2000 + 3.
  EXPECT_DOUBLE_EQ(SOQuantity(3), steel - 2000 + 3);
  EXPECT_DOUBLE_EQ(SOQuantity(1), chairs + 7);
  EXPECT_EQ(Notes().back().message, 42);

  // Removing the first line gives its quantity back and deletes it.
  w.GrdCol.RemoveItem(1);
  ASSERT_TRUE(w.WriteBill()) << Told();
  EXPECT_EQ(Lines(2), 1);
  EXPECT_DOUBLE_EQ(SOQuantity(1), chairs);
  EXPECT_DOUBLE_EQ(SOQuantity(3), steel - 2000 + 3);
  EXPECT_EQ(Count("SELECT lngRowID FROM SaleOrderDetail WHERE lngSaleOrderID = 2"), 1);
}

TEST_F(WriteBillTest, DuplicateNumberFailsAndLeavesNothing) {
  FrmSaleOrder& w = NewBill("XS0001");  // the number of demo bill 1
  const double chairs = SOQuantity(1);
  const auto heads = Count("SELECT COUNT(*) FROM SaleOrder");
  const auto lines = Count("SELECT COUNT(*) FROM SaleOrderDetail");
  const auto notes = Notes().size();

  // A duplicate number refuses the whole save. lngNowID stays 0, the head and line counts and
  // on-order do not change, one host notification is still sent, and no transaction is left open.
  EXPECT_FALSE(w.WriteBill());
  EXPECT_EQ(w.Controller()->lngNowID, 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), heads);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail"), lines);
  EXPECT_DOUBLE_EQ(SOQuantity(1), chairs);
  EXPECT_NE(Told().find("单据号重复，不能存盘"), std::string::npos) << Told();
  ASSERT_EQ(Notes().size(), notes + 1) << "the host hears of every attempt";
  EXPECT_FALSE(connection->InTransaction());
}

struct RollbackCase {
  const char* name;
  const char* setup;          // SQL run before the save
  const char* itemOfRow2;     // replaces row 2's item ("" keeps it)
  const char* logged;         // in the message log afterwards
  // When reachesWriter is true, the refusal comes inside the transaction, and the rollback must
  // undo the head, the lines and on-order.
  bool reachesWriter;         // false: the bill's checks refuse it before a transaction is opened
};

class RollbackTest : public WriteBillTest, public ::testing::WithParamInterface<RollbackCase> {};

TEST_P(RollbackTest, EverythingIsRolledBack) {
  const RollbackCase& c = GetParam();
  FrmSaleOrder& w = NewBill();
  // A bill saved unseen, as a filled bill is: every refusal is in the host's message log.
  w.blnIsLoading = true;
  if (*c.setup) connection->Execute(c.setup);
  if (*c.itemOfRow2) w.GrdCol.TextMatrix(2, G::colItemID, c.itemOfRow2);
  const double chairs = SOQuantity(1);
  const auto heads = Count("SELECT COUNT(*) FROM SaleOrder");
  const auto lines = Count("SELECT COUNT(*) FROM SaleOrderDetail");
  const std::string logBefore = Told();
  const auto notes = Notes().size();

  EXPECT_FALSE(w.WriteBill());
  EXPECT_EQ(w.Controller()->lngNowID, 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), heads);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail"), lines);
  EXPECT_DOUBLE_EQ(SOQuantity(1), chairs) << "the on-order quantity goes back too";
  // After a rollback inside the writer, row 1's detail ID reads "0". A bill refused by the checks
  // never reaches the writer, so the ID stays as blank as NewBill left it.
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colDetailID), c.reachesWriter ? "0" : "");
  EXPECT_FALSE(connection->InTransaction());
  // The host hears of every attempt that opened a transaction, and only of those.
  EXPECT_EQ(Notes().size(), notes + (c.reachesWriter ? 1u : 0u));
  if (c.reachesWriter) {
    EXPECT_EQ(Notes().back().message, 42);
  }
  const std::string log = Told();
  EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  EXPECT_NE(log, logBefore) << "a failed save always says why";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RollbackTest,
    ::testing::Values(RollbackCase{"MissingItem", "", "999", "“A002 文件柜 四门钢制”不存在！", false},
                      // The customer is stopped by the write itself, after the bill's checks passed it: the
                      // host's check of the written bill refuses it inside the transaction.
                      RollbackCase{"InactiveCustomerFailsFirstSaleRule",
                                   "CREATE TRIGGER StopCustomer AFTER INSERT ON SaleOrder BEGIN UPDATE Customer SET "
                                   "blnIsInActive = 1 WHERE lngCustomerID = NEW.lngCustomerID; END",
                                   "", "单据未通过保存检查，不能存盘", true},
                      RollbackCase{"InactiveItemFailsSaleCheck",
                                   "UPDATE Item SET blnIsInActive = 1 WHERE lngItemID = 2", "",
                                   "“A002 文件柜 四门钢制”已停用！", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriteBillTest, FailedSaveCanBeRepairedAndSavedAgain) {
  FrmSaleOrder& w = NewBill();
  w.GrdCol.TextMatrix(2, G::colItemID, "999");
  // The failed save leaves lngNowID at 0, so once row 2 names item 2 again the save is a fresh
  // insert. Only that save raises the cabinets' on-order, by 5.
  ASSERT_FALSE(w.WriteBill());
  w.GrdCol.TextMatrix(2, G::colItemID, "2");
  const double cabinets = SOQuantity(2);
  ASSERT_TRUE(w.WriteBill()) << "a second save is again an insert";
  EXPECT_EQ(Lines(w.Controller()->lngNowID), 2);
  EXPECT_DOUBLE_EQ(SOQuantity(2), cabinets + 5);
}

TEST_F(WriteBillTest, FailedUpdateKeepsTheStoredBillAndItsNewLinesUnstored) {
  FrmSaleOrder& w = Loaded(2);
  w.GrdCol.Rows(3);
  for (long c = 0; c < w.GrdCol.Cols(); ++c) w.GrdCol.TextMatrix(2, c, "");
  w.GrdCol.TextMatrix(2, G::colItemID, "3");
  w.GrdCol.TextMatrix(2, G::colUnitFactor, "1");
  w.GrdCol.TextMatrix(2, G::colQuantity, "3");
  w.GrdCol.TextMatrix(2, G::colDiscountRate, "100");
  // Deactivating customer 2 makes the update of bill 2 fail. The bill keeps its ID and its single
  // stored line, steel's on-order is unchanged, and the added row still has no ID. Reactivating
  // the customer lets the same window save, which adds the line and the 3 of steel.
  connection->Execute("UPDATE Customer SET blnIsInActive = 1 WHERE lngCustomerID = 2");
  const double steel = SOQuantity(3);

  EXPECT_FALSE(w.WriteBill());
  EXPECT_EQ(w.Controller()->lngNowID, 2) << "the update keeps the bill's ID";
  EXPECT_EQ(Lines(2), 1);
  EXPECT_DOUBLE_EQ(SOQuantity(3), steel);
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colDetailID), "") << "a line that was never stored has no ID";

  connection->Execute("UPDATE Customer SET blnIsInActive = 0 WHERE lngCustomerID = 2");
  ASSERT_TRUE(w.WriteBill()) << Told();
  EXPECT_EQ(Lines(2), 2);
  EXPECT_DOUBLE_EQ(SOQuantity(3), steel + 3);
}

TEST_F(WriteBillTest, HeadConventionsAndReloadShowWhatWasWritten) {
  FrmSaleOrder& w = NewBill();
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "注";
  // 50 double-byte characters are cut to 40 when stored. An empty contract number and the error
  // message are each stored as one space. A memo tag of "1", meaning in approval, is stored as
  // status 0.
  w.lblMemo(1).Caption(fifty);
  w.lblField(13).Caption("");
  w.lblMemo(5).Tag("1");  // in approval: stored as not approved
  ASSERT_TRUE(w.WriteBill()) << Told();
  const host::Long id = w.Controller()->lngNowID;
  auto rs = connection->OpenResultset("SELECT strNote, strContractNo, bytStatus, strErrorMsg FROM SaleOrder "
                                      "WHERE lngSaleOrderID = ?1",
                                      db::CursorType::Static, db::LockType::ReadOnly, {id});
  ASSERT_FALSE(rs->IsEOF());
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "注";
  EXPECT_EQ((*rs)[0].toText(), forty) << "cut to 80 double-byte units";
  EXPECT_EQ((*rs)[1].toText(), " ");
  EXPECT_EQ((*rs)[2].toLong(), 0);
  EXPECT_EQ((*rs)[3].toText(), " ");
  rs->Close();

  // Reloading the written bill into a window must give back the same number, the header row plus
  // two lines, and the same cells and line IDs in each compared column.
  FrmSaleOrder& again = Loaded(id);
  EXPECT_EQ(again.lblField(2).Caption(), "XS0009");
  ASSERT_EQ(again.GrdCol.Rows(), 3);
  for (long r = 1; r <= 2; ++r) {
    SCOPED_TRACE(r);
    for (int c : {G::colItem, G::colItemID, G::colUnitID, G::colQuantity, G::colPrice, G::colPriceTax, G::colCurrAmount,
                  G::colPartnerOrderNo, G::colPromiseDate})
      EXPECT_EQ(again.GrdCol.TextMatrix(r, c), w.GrdCol.TextMatrix(r, c)) << "column " << c;
    EXPECT_EQ(again.GrdCol.TextMatrix(r, G::colDetailID), w.GrdCol.TextMatrix(r, G::colDetailID));
  }
}

}  // namespace
}  // namespace sale_write_test
