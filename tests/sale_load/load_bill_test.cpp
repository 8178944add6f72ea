// Loading stored sale orders into the sale window, on the demo database through the reference host.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/stored_bill_fixture.h"
#include "platform/text/convert.h"
#include "sale_order/frm_sale_order.h"

namespace sale_load_test {
namespace {

using brennick::FrmSaleOrder;
namespace G = brennick::BillGrid;
using Result = FrmSaleOrder::LoadResult;

// Each test loads a stored sale order through FrmSaleOrder::LoadBill and reads the result back
// from the window's labels, buttons and GrdCol grid; Window is just a shorter name for the
// fixture's Prepared window for a bill id.
class LoadBillTest : public controller_test::StoredBillTest<FrmSaleOrder> {
 protected:
  FrmSaleOrder& Window(host::Long billID) { return Prepared(billID); }

  // A one-line bill of customer 1 in the local currency; the line's columns are given as SQL values.
  void StoreBill(host::Long id, const std::string& lineColumns, const std::string& lineValues) {
    // The head has a blank receipt text, a serial equal to the id, a NULL status and a date in
    // period 3 of 2026; the line gets row 1 and the id times 10 as its detail id, so StoreBill(50,
    // ...) writes detail 500. The caller's column list and value list are spliced into the INSERT
    // text, so they must match in count.
    connection->Execute(
        "INSERT INTO SaleOrder (lngSaleOrderID, lngOrganizationID, intYear, bytPeriod, strReceiptNo, lngReceiptNo, "
        "lngTemplateID, lngCustomerID, strDate, lngOperatorID, lngCurrencyID, bytStatus) "
        "VALUES (?1, 1, 2026, 3, ' ', ?2, 1, 1, '2026-03-12', 1, 1, NULL)",
        {id, id});
    connection->Execute("INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, " + lineColumns +
                            ") VALUES (?1, ?2, 1, " + lineValues + ")",
                        {id * 10, id});
  }

};

// Demo bill 1 carries status 2, so its approval button offers to cancel the approval and the void
// check box is disabled; the controller's accounting year and period become 2026 and 3.
TEST_F(LoadBillTest, DemoBillFillsHeadAndEveryLine) {
  FrmSaleOrder& w = Window(1);
  ASSERT_TRUE(w.LoadBill(1));
  EXPECT_EQ(w.LastLoadResult(), Result::Loaded);
  EXPECT_TRUE(w.mblnHaveViewRight());
  EXPECT_FALSE(w.picNoRight.Visible());

  // Head.
  EXPECT_EQ(w.lblField(13).Caption(), "HT2026-001");
  EXPECT_EQ(w.lblHead(0).Tag(), "1");
  EXPECT_EQ(w.lblField(2).Caption(), "XS0001");
  EXPECT_EQ(w.lblField(3).Caption(), "2026-03-10");
  EXPECT_EQ(w.lblField(10).Caption(), "2026-04-09");
  EXPECT_EQ(w.lblMemo(1).Caption(), "首批办公家具");
  EXPECT_EQ(w.lblMemo(3).Tag(), "1");
  EXPECT_EQ(w.lblMemo(5).Tag(), "2");
  EXPECT_EQ(w.lblMemo(5).Caption(), "已审批");
  EXPECT_EQ(w.LoadedStatus(), 2);
  EXPECT_EQ(w.cmdButton(11).Caption(), "取消审批");
  EXPECT_FALSE(w.chkPrint(1).Enabled()) << "an approved bill cannot be voided";
  EXPECT_EQ(w.chkPrint(1).Value(), 0);
  EXPECT_EQ(w.lblField(16).Tag(), "1");
  EXPECT_FALSE(w.lblField(16).Caption().empty());
  EXPECT_EQ(w.lblField(17).Tag(), "1");
  EXPECT_EQ(w.Controller()->getFieldID(4), 1);
  EXPECT_EQ(w.Controller()->getFieldID(5), 1);
  EXPECT_EQ(w.Controller()->getFieldID(9), 1);
  EXPECT_EQ(w.Controller()->getFieldID(12), 2);
  EXPECT_EQ(w.Controller()->intAccountYear, 2026);
  EXPECT_EQ(w.Controller()->bytAccountPeriod, 3);
  EXPECT_FALSE(w.lblHead(1).Caption().empty()) << "the partner's code and name";
  EXPECT_FALSE(w.lblTitle(1).Caption().empty()) << "the delivery address";

  // Lines, in row order, with one item record per row.
  ASSERT_EQ(w.GrdCol.Rows(), 3);
  EXPECT_EQ(w.GrdCol.Row(), 1);
  EXPECT_EQ(w.Controller()->ItemInfo().size(), 3u);
  struct Expected {
    long row;
    std::string detailID, item, unit, closed, partnerOrder;
    double quantity, price, priceTax, currAmount, currAmountTax, done, tax;
  };
  // The numbers agree with one another: 24 times 300 is 7200, and 8136 minus 7200 leaves the tax
  // of 936; both price pairs, 300 to 339 and 800 to 904, add 13 percent.
  const Expected lines[] = {
      {1, "1", "A001 办公椅 人体工学款", "个", " ", "YH-PO-0301", 24, 300, 339, 7200, 8136, 10, 936},
      {2, "2", "A002 文件柜 四门钢制", "个", " ", "YH-PO-0301", 5, 800, 904, 4000, 4520, 0, 520},
  };
  for (const auto& e : lines) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(w.GrdCol.TextMatrix(e.row, G::colDetailID), e.detailID);
    EXPECT_EQ(w.GrdCol.TextMatrix(e.row, G::colItem), e.item);
    EXPECT_EQ(w.GrdCol.TextMatrix(e.row, G::colUnit), e.unit);
    EXPECT_EQ(w.GrdCol.TextMatrix(e.row, G::colClosed), e.closed);
    EXPECT_EQ(w.GrdCol.TextMatrix(e.row, G::colPartnerOrderNo), e.partnerOrder);
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colQuantity), e.quantity);
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colPrice), e.price);
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colPriceTax), e.priceTax);
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colCurrAmount), e.currAmount);
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colCurrAmountTax), e.currAmountTax);
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colDoneQuantity), e.done);
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colCurrTax), e.tax);
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colDiscPrice), e.price) << "rate 100 discounts nothing";
    EXPECT_DOUBLE_EQ(Number(w, e.row, G::colUndiscountedAmount), e.currAmount);
    // Right after a load, the stored copies of quantity and item on each row equal that row's base
    // quantity and item id.
    EXPECT_EQ(w.GrdCol.TextMatrix(e.row, G::colStoredQuantity), w.GrdCol.TextMatrix(e.row, G::colBaseQuantity));
    EXPECT_EQ(w.GrdCol.TextMatrix(e.row, G::colStoredItemID), w.GrdCol.TextMatrix(e.row, G::colItemID));
  }
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colPartnerItemName), "远航定制办公椅");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colAuxUnit), "箱");
  // One twelfth, shown with ten decimals.
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colGroupFactor), "0.0833333333") << "a piece is a twelfth of a box";
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colQuoteDetailID), "1");
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colAuxUnit), " ") << "no auxiliary unit";
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colAuxFactor), "1");

  EXPECT_FALSE(w.Controller()->blnIsChanged) << "a full load leaves the bill unchanged";
}

TEST_F(LoadBillTest, QuantitiesAndPricesShowPerTheLinesUnit) {
  // 24 pieces stored as base units, shown in boxes of 12; the price per piece becomes a price per box.
  StoreBill(50, "lngItemID, lngUnitID, lngUnitIDAux, dblQuantityAux, dblQuantity, dblSendQuantity, dblPrice, dblPriceTax, dblDiscountRate, "
                "dblCurrAmount, dblAmount, lngTaxID, dblCurrTaxAmount, dblTaxAmount",
            "1, 2, 2, 48, 24, 12, 1.5, 1.5, 80, 28.8, 28.8, 0, 3, 3");
  FrmSaleOrder& w = Window(50);
  ASSERT_TRUE(w.LoadBill(50));
  EXPECT_EQ(w.lblField(2).Caption(), "0050") << "a blank prefix";
  EXPECT_EQ(w.cmdButton(11).Caption(), "申请审批(&S)") << "a NULL status reads 0";
  // Traced: unit 2 holds 12 pieces, so the 24 stored pieces show as 2 and the 12 sent as 1; the
  // price of 1.5 per piece becomes 18 per box, and the 80 percent rate gives 14.4. The
  // undiscounted amount is the stored 28.8 divided by 0.8, that is 36.
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colQuantity), 2);
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colDoneQuantity), 1);
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colAuxQuantity), 4) << "48 base units in boxes of 12";
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colPrice), 18);
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colDiscPrice), 14.4) << "18 at 80 percent";
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colUndiscountedAmount), 36) << "28.8 / 0.8";
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colBaseQuantity), "24") << "the stored base quantity stays for the save";
  // Without a tax the line is shown tax-free, whatever was stored.
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colPriceTax), 18);
  EXPECT_DOUBLE_EQ(Number(w, 1, G::colCurrAmountTax), 28.8);
  // Tax id 0 leaves both tax columns empty, even though 3 was stored in each.
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colCurrTax), "");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colTax), "");
}

TEST_F(LoadBillTest, LineEdgeCases) {
  struct Case {
    const char* name;
    const char* columns;
    const char* values;
    int col;
    std::string expected;
  };
  const Case cases[] = {
      {"price 0 leaves the discounted prices empty", "lngItemID, lngUnitID, dblQuantity, dblPrice", "2, 1, 3, 0",
       G::colDiscPrice, ""},
      {"a group factor below 1", "lngItemID, lngUnitID, dblQuantity, dblFactor", "2, 1, 3, 0.5", G::colGroupFactor,
       "0.5"},
      {"a closed line", "lngItemID, lngUnitID, dblQuantity, blnIsClose", "2, 1, 3, 1", G::colClosed, "√"},
      {"a unit row that is missing counts factor 1", "lngItemID, lngUnitID, dblQuantity", "2, 99, 7",
       G::colUnitFactor, "1"},
  };
  // Each case stores its own bill from id 60 upward, because StoreBill derives the head and line
  // keys from the id, and loads that bill into its own window before checking row 1.
  host::Long id = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreBill(id, c.columns, c.values);
    FrmSaleOrder& w = Window(id);
    ASSERT_TRUE(w.LoadBill(id));
    EXPECT_EQ(w.GrdCol.TextMatrix(1, c.col), c.expected);
    ++id;
  }
}

TEST_F(LoadBillTest, BillWithoutLinesEndsWithOneEmptyRow) {
  // All lines of bill 2 are deleted, and operator 2 logs in because bill 2 is that operator's own;
  // the grid then holds the header and a single empty line, with the cursor on it.
  connection->Execute("DELETE FROM SaleOrderDetail WHERE lngSaleOrderID = 2");
  LoginAs(2);
  FrmSaleOrder& own = Window(2);
  ASSERT_TRUE(own.LoadBill(2));
  EXPECT_EQ(own.GrdCol.Rows(), 2);
  EXPECT_EQ(own.GrdCol.Row(), 1);
  EXPECT_EQ(own.GrdCol.TextMatrix(1, G::colItemID), "");
}

TEST_F(LoadBillTest, MissingBillLeavesTheWindowAsItWas) {
  FrmSaleOrder& w = Window(404);
  // The window is filled first so the test can see what a failed lookup resets: the grid's line is
  // cleared, but the head keeps its caption, and the result is NotFound.
  w.GrdCol.Rows(2);
  w.GrdCol.TextMatrix(1, G::colDetailID, "77");
  w.lblField(2).Caption("before");
  EXPECT_FALSE(w.LoadBill(404));
  EXPECT_EQ(w.LastLoadResult(), Result::NotFound);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colDetailID), "");
  EXPECT_EQ(w.lblField(2).Caption(), "before");
}

TEST_F(LoadBillTest, OtherMakersBillWithoutViewOthersSetsOnlyMakerAndStatus) {
  LoginAs(2);
  // Operator 2 opens operator 1's bill without view of others set: LoadBill returns false, sets
  // only the maker and status tags, and leaves the bill number as it was.
  FrmSaleOrder& w = Window(1);
  w.lblField(2).Caption("before");
  EXPECT_FALSE(w.LoadBill(1));
  EXPECT_EQ(w.LastLoadResult(), Result::OtherMaker);
  EXPECT_EQ(w.lblMemo(3).Tag(), "1");
  EXPECT_EQ(w.lblMemo(5).Tag(), "2");
  EXPECT_EQ(w.lblField(2).Caption(), "before");
}

TEST_F(LoadBillTest, BillTheOperatorMayNotViewShowsAReducedHead) {
  LoginAs(2);  // operator 2 holds no right to see other operators' sale orders
  FrmSaleOrder& w = Window(1);
  // Asking to view others' bills turns the refusal into a reduced head: LoadBill returns true, the
  // no-right picture shows, only the number, date, partner, maker and status are filled, and no
  // line is shown.
  w.mblnViewOthers = true;
  EXPECT_TRUE(w.LoadBill(1));
  EXPECT_EQ(w.LastLoadResult(), Result::ReducedHead);
  EXPECT_FALSE(w.mblnHaveViewRight());
  EXPECT_TRUE(w.picNoRight.Visible());
  EXPECT_EQ(w.lblField(2).Caption(), "XS0001");
  EXPECT_EQ(w.lblField(3).Caption(), "2026-03-10");
  EXPECT_EQ(w.lblField(13).Caption(), "") << "every field but number and date is emptied";
  EXPECT_FALSE(w.lblHead(1).Caption().empty()) << "the partner's name";
  EXPECT_FALSE(w.lblMemo(3).Caption().empty()) << "the maker's name";
  EXPECT_EQ(w.lblMemo(5).Caption(), "已审批");
  EXPECT_EQ(w.GrdCol.Rows(), w.GrdCol.FixedRows()) << "no line is shown";
  for (int i = w.cmdButton.LBound(); i <= w.cmdButton.UBound(); ++i)
    EXPECT_EQ(w.cmdButton(i).Enabled(), i <= 5) << "button " << i;
  for (int i = w.chkPrint.LBound(); i <= w.chkPrint.UBound(); ++i) EXPECT_FALSE(w.chkPrint(i).Enabled());
}

TEST_F(LoadBillTest, LineWhoseItemIsGoneFailsTheLoadAndShowsNoHalfBill) {
  // The item is removed behind the bill's back (the schema would refuse it with its keys on).
  connection->Execute("PRAGMA foreign_keys = OFF");
  connection->Execute("DELETE FROM Item WHERE lngItemID = 2");
  connection->Execute("PRAGMA foreign_keys = ON");
  FrmSaleOrder& w = Window(1);
  // The load stops on the line and reports Failed: the host's error service records a text
  // containing "no longer exists", the grid falls back to one empty line, editing is off on both
  // the window and the controller, and both stored lines remain.
  EXPECT_FALSE(w.LoadBill(1));
  EXPECT_EQ(w.LastLoadResult(), Result::Failed);
  ASSERT_FALSE(host->BaseClassObject().Record().handledErrors.empty()) << "the host's error service is told";
  EXPECT_NE(host->BaseClassObject().Record().handledErrors.back().find("no longer exists"), std::string::npos);
  // No line of the bill stays on the sheet, and nothing lets it be edited or saved over the stored lines.
  EXPECT_EQ(w.GrdCol.Rows(), 2);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colDetailID), "");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colItemID), "");
  EXPECT_FALSE(w.blnEdit);
  EXPECT_FALSE(w.Controller()->mblnEdit());
  EXPECT_FALSE(w.cmdButton(11).Enabled());
  for (int i = w.chkPrint.LBound(); i <= w.chkPrint.UBound(); ++i) EXPECT_FALSE(w.chkPrint(i).Enabled());
  EXPECT_FALSE(w.Controller()->blnIsChanged);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1"), 2) << "nothing stored is touched";
}

}  // namespace
}  // namespace sale_load_test
