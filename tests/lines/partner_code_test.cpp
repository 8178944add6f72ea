// What the bill's partner calls a line's item: the partner's own item code and name, which a line shows
// whichever way its item came onto it.
#include "fixture.h"

#include <functional>

#include "purchase_order/frm_purchase_order.h"

namespace lines_test {
namespace {

// Every path that puts an item or a unit on a line leaves the line the code and name this bill's partner
// has for the item (a supplier for the item in the line's unit), and none another partner has, with no
// key pressed after it. In the demo company C001 calls the chair A001 YH-CH-01 and V002 calls it by the
// box GZ-1001; V101 calls the copy paper P102 by the box of ten NB-A4-10; C002 and V001 have no codes.
// Here C001 calls the filing cabinet A002 YH-FC-02 too, and stored sale-order line 2 (XS0001's second line)
// is a box of ten of P102.
TEST_F(LinesTest, ALineShowsWhatTheBillsPartnerCallsItsItemOnEveryPath) {
  connection->Execute("INSERT INTO ItemCustomer (lngCustomerID, lngItemID, strItemCustomerCode, strItemCustomerName) "
                      "VALUES (1, 2, 'YH-FC-02', '远航文件柜')");
  connection->Execute("UPDATE SaleOrderDetail SET lngItemID = 102, lngUnitID = 102 WHERE lngSaleOrderDetailID = 2");
  const auto copyLine = [&](BillWindow& w) {
    ClickCell(w, 1, G::colItem);
    LineMenu(w, "复制分录(&C)");
  };
  const auto pasteLine = [&](BillWindow& w) {
    ClickCell(w, 1, G::colPartnerOrderNo);
    LineMenu(w, "粘贴分录(&P)");
  };
  const auto typeUnit = [&](BillWindow& w, const char* unit) {
    ClickCell(w, 1, G::colUnit);
    Type(unit);
    Tab();
  };
  struct Case {
    const char* name;
    std::function<BillWindow&()> act;
    const char* codes;  // code|name of each line that holds an item, ";" between lines
  };
  const Case cases[] = {
      {"sale, the item typed",
       [&]() -> BillWindow& {
         NewSaleFor("C001");
         TypeCell(Sale(), 1, G::colItem, "A001");
         return Sale();
       },
       "YH-CH-01|远航定制办公椅"},
      {"purchase, the item typed: the supplier's unit, the box",
       [&]() -> BillWindow& {
         NewPurchaseFor("V002");
         TypeCell(Purchase(), 1, G::colItem, "A001");
         return Purchase();
       },
       "GZ-1001|广州办公椅(12只装)"},
      {"purchase, the unit changed to pieces",
       [&]() -> BillWindow& {
         NewPurchaseFor("V002");
         TypeCell(Purchase(), 1, G::colItem, "A001");
         typeUnit(Purchase(), "个");
         return Purchase();
       },
       "|"},
      {"purchase, the unit changed back to the box",
       [&]() -> BillWindow& {
         NewPurchaseFor("V002");
         TypeCell(Purchase(), 1, G::colItem, "A001");
         typeUnit(Purchase(), "个");
         typeUnit(Purchase(), "箱");
         return Purchase();
       },
       "GZ-1001|广州办公椅(12只装)"},
      {"sale, a kit's lines",
       [&]() -> BillWindow& {
         NewSaleFor("C001");
         TypeCell(Sale(), 1, G::colItem, "K001");
         return Sale();
       },
       "YH-CH-01|远航定制办公椅;YH-FC-02|远航文件柜"},
      {"purchase, a kit's lines typed over five pens: fifty pens and a box of ten reams",
       [&]() -> BillWindow& {
         NewPurchaseFor("V101");
         TypeCell(Purchase(), 1, G::colItem, "P101");
         TypeCell(Purchase(), 1, G::colQuantity, "5");
         TypeCell(Purchase(), 1, G::colItem, "K101");
         return Purchase();
       },
       "|;NB-A4-10|宁波A4复印纸(10包)"},
      {"sale, a contract's line",
       [&]() -> BillWindow& {
         NewSaleFor("C001");
         responder->reply("ContractChoice", "101:101");
         input::click(Sale().cmdButton(13));
         Pump();
         return Sale();
       },
       "YH-CH-01|远航定制办公椅"},
      {"purchase, a contract's line by the box",
       [&]() -> BillWindow& {
         NewPurchaseFor("V002");
         responder->reply("ContractChoice", "102:104");
         input::click(Purchase().cmdButton(14));
         Pump();
         return Purchase();
       },
       "GZ-1001|广州办公椅(12只装)"},
      {"purchase, a sale-order line chosen by the button",
       [&]() -> BillWindow& {
         NewPurchaseFor("V101");
         responder->reply("SaleOrderLines", "2");
         input::click(Purchase().cmdButton(FrmPurchaseOrder::kSourceOrdersButton));
         Pump();
         return Purchase();
       },
       "NB-A4-10|宁波A4复印纸(10包)"},
      {"purchase, a sale-order line typed into the source cell",
       [&]() -> BillWindow& {
         NewPurchaseFor("V101");
         TypeCell(Purchase(), 1, G::colSourceBillNo, "2");
         return Purchase();
       },
       "NB-A4-10|宁波A4复印纸(10包)"},
      {"sale, a line of C001's pasted into an order to C002",
       [&]() -> BillWindow& {
         ShowSale(1);
         copyLine(Sale());
         NewSaleFor("C002");
         pasteLine(Sale());
         return Sale();
       },
       "|"},
      {"purchase, a line of V002's pasted into an order to V001",
       [&]() -> BillWindow& {
         ShowPurchase(1);
         copyLine(Purchase());
         NewPurchaseFor("V001");
         pasteLine(Purchase());
         return Purchase();
       },
       "|"},
      {"sale, a line of C002's pasted into an order to C001",
       [&]() -> BillWindow& {
         NewSaleFor("C002");
         TypeCell(Sale(), 1, G::colItem, "A001");
         copyLine(Sale());
         Order(Sale()).blnIsChanged = false;
         NewSaleFor("C001");
         pasteLine(Sale());
         return Sale();
       },
       "YH-CH-01|远航定制办公椅"},
      // A stored line holds the code its writer gave it (an import stores none).
      {"sale, a bill pasted whose line was stored without its code",
       [&]() -> BillWindow& {
         connection->Execute("UPDATE SaleOrderDetail SET strCutomerItemCode = ' ', strCutomerItemName = ' ' "
                             "WHERE lngSaleOrderDetailID = 1");
         ShowSale(1);
         BillMenu(Sale(), "复制单据(&C)");
         NewSale();
         BillMenu(Sale(), "粘贴单据(&P)");
         return Sale();
       },
       "YH-CH-01|远航定制办公椅;|"},
      {"purchase, a bill pasted whose line was stored without its code",
       [&]() -> BillWindow& {
         connection->Execute("UPDATE PurchaseOrderDetail SET strCustomerItemCode = ' ', strCutomerItemName = ' ' "
                             "WHERE lngPurchaseOrderDetailID = 11");
         ShowPurchase(1);
         BillMenu(Purchase(), "复制单据(&C)");
         NewPurchase();
         BillMenu(Purchase(), "粘贴单据(&P)");
         return Purchase();
       },
       "GZ-1001|广州办公椅(12只装);|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BillWindow& w = c.act();
    std::string codes;
    for (long r = 1; r < w.GrdCol.Rows(); ++r) {
      if (brennick::ModulePublic::StrToLng(Cell(w, r, G::colItemID)) == 0) continue;
      if (!codes.empty()) codes += ";";
      codes += Cell(w, r, G::colPartnerItemCode) + "|" + Cell(w, r, G::colPartnerItemName);
    }
    EXPECT_EQ(codes, c.codes) << LastBox();
    Order(w).blnIsChanged = false;
    ui::Unload(w);
  }
}

}  // namespace
}  // namespace lines_test
