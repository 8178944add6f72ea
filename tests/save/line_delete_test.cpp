// Deleting a line of a bill of many lines, more than the grid remembers changes of: the lines below move
// up with their item records, and the totals under the grid are those of the bill shown afresh once the
// delete is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "save/purchase_work.h"

namespace save_test {
namespace {

class LineDeleteTest : public PurchaseWorkTest {
 protected:
  // Every total under the grid, as shown.
  static std::string Totals(BillWindow& w) {
    std::string all;
    for (int k = w.lblTotal.LBound(); k <= w.lblTotal.UBound(); ++k)
      if (w.lblTotal.Exists(k)) all += std::to_string(k) + "=" + w.lblTotal(k).Caption() + " ";
    return all;
  }
  // Rows whose item record is not of the row's item, one text each.
  static std::string RecordsOutOfStep(BillWindow& w) {
    std::string out;
    for (long r = 1; r < w.GrdCol.Rows(); ++r) {
      const host::Long item = brennick::ModulePublic::StrToLng(w.GrdCol.TextMatrix(r, G::colItemID));
      const host::Long record = w.Controller()->ItemInfo().at(static_cast<std::size_t>(r)).lngItemID;
      if (item != record) out += std::to_string(r) + ": " + std::to_string(item) + "/" + std::to_string(record) + " ";
    }
    return out;
  }
};

TEST_F(LineDeleteTest, TheLinesBelowMoveUpWithTheirRecordsAndTheTotalsAreThoseOfTheSavedBill) {
  constexpr int kLines = 160;
  // Cabinets by the piece, steel by the kilogram, installation by the service: each line's neighbours are
  // of other items and units.
  constexpr int kItems[] = {2, 3, 6}, kUnits[] = {1, 3, 6};
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale order" : "purchase order");
    std::vector<Receipt> lines;
    for (int i = 0; i < kLines; ++i) {
      const int item = kItems[i % 3], unit = kUnits[i % 3];
      const double quantity = 1 + i % 7, price = 10 + i;
      Receipt line = sale ? SaleLine(i + 1, item, unit, quantity, price, "XS0900")
                          : PurchaseLine(i + 1, item, unit, quantity, price, "CG0900");
      if (item == 3) line.set(71, "4").set(72, Num(quantity)).set(73, "0.001");  // steel is counted in tonnes beside
      lines.push_back(line);
    }
    const host::Long id = Store(sale, lines);
    ASSERT_GT(id, 0);
    const auto show = [&]() -> BillWindow& {
      if (sale) {
        ShowSale(id);
        return Sale();
      }
      ShowPurchase(id);
      return Purchase();
    };
    BillWindow& w = show();
    ASSERT_EQ(w.GrdCol.Rows(), kLines + 1);
    const std::string below = w.GrdCol.TextMatrix(6, G::colItemID);
    ASSERT_NE(w.GrdCol.TextMatrix(5, G::colItemID), below);

    DeleteLine(w, 5);
    ASSERT_EQ(w.GrdCol.Rows(), kLines);
    EXPECT_EQ(w.GrdCol.TextMatrix(5, G::colItemID), below);
    EXPECT_EQ(RecordsOutOfStep(w), "");
    // A line typed into afterwards is asked for its own item only.
    TypeCell(w, 5, G::colQuantity, "9");
    EXPECT_EQ(RecordsOutOfStep(w), "");
    const std::string totals = Totals(w);

    ASSERT_TRUE(w.SaveBill()) << Told();
    EXPECT_EQ(Totals(show()), totals);
    EXPECT_EQ(Value(sale ? "SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = ?1"
                         : "SELECT COUNT(*) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1",
                    {id}),
              kLines - 1);
  }
}

}  // namespace
}  // namespace save_test
