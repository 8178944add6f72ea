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
  using Step = std::function<void(BillWindow&)>;
  // Cells typed in turn into line 1: column, text.
  const auto typed = [&](std::vector<std::pair<int, const char*>> cells) -> Step {
    return [=](BillWindow& w) {
      for (const auto& [col, text] : cells) TypeCell(w, 1, col, text);
    };
  };
  const auto dialog = [&](const char* name, const char* answer, int button) -> Step {
    return [=, this](BillWindow& w) {
      responder->reply(name, answer);
      input::click(w.cmdButton(button));
      Pump();
    };
  };
  const auto shownOf = [&](bool sale) -> BillWindow& { return sale ? static_cast<BillWindow&>(Sale()) : Purchase(); };
  // A stored bill shown, and its first line copied.
  const auto copyLineOf = [&](bool sale, host::Long bill) {
    return [=, this] {
      sale ? ShowSale(bill) : ShowPurchase(bill);
      ClickCell(shownOf(sale), 1, G::colItem);
      LineMenu(shownOf(sale), "复制分录(&C)");
    };
  };
  // A stored bill whose first line was stored without its code (as an import stores it), shown and copied.
  const auto copyBillOf = [&](bool sale, host::Long bill) {
    return [=, this] {
      if (sale)
        connection->Execute("UPDATE SaleOrderDetail SET strCutomerItemCode = ' ', strCutomerItemName = ' ' WHERE "
                            "lngSaleOrderID = ?1 AND lngRowID = 1", {bill});
      else
        connection->Execute("UPDATE PurchaseOrderDetail SET strCustomerItemCode = ' ', strCutomerItemName = ' ' WHERE "
                            "lngPurchaseOrderID = ?1 AND lngRowID = 1", {bill});
      sale ? ShowSale(bill) : ShowPurchase(bill);
      BillMenu(shownOf(sale), "复制单据(&C)");
    };
  };
  const Step pasteLine = [&](BillWindow& w) {
    ClickCell(w, 1, G::colPartnerOrderNo);
    LineMenu(w, "粘贴分录(&P)");
  };
  const Step pasteBill = [&](BillWindow& w) { BillMenu(w, "粘贴单据(&P)"); };
  struct Case {
    const char* name;
    bool sale;
    std::function<void()> copy;  // done first: a line or a bill copied; null: nothing
    const char* partner;         // of the new bill, typed; null: none
    Step act;                    // on the new bill
    const char* codes;           // code|name of each line that holds an item, ";" between lines
  };
  const Case cases[] = {
      {"sale, the item typed", true, nullptr, "C001", typed({{G::colItem, "A001"}}), "YH-CH-01|远航定制办公椅"},
      {"purchase, the item typed: the supplier's unit, the box", false, nullptr, "V002", typed({{G::colItem, "A001"}}),
       "GZ-1001|广州办公椅(12只装)"},
      {"purchase, the unit changed to pieces", false, nullptr, "V002",
       typed({{G::colItem, "A001"}, {G::colUnit, "个"}}), "|"},
      {"purchase, the unit changed back to the box", false, nullptr, "V002",
       typed({{G::colItem, "A001"}, {G::colUnit, "个"}, {G::colUnit, "箱"}}), "GZ-1001|广州办公椅(12只装)"},
      {"sale, a kit's lines", true, nullptr, "C001", typed({{G::colItem, "K001"}}),
       "YH-CH-01|远航定制办公椅;YH-FC-02|远航文件柜"},
      {"purchase, a kit's lines typed over five pens: fifty pens and a box of ten reams", false, nullptr, "V101",
       typed({{G::colItem, "P101"}, {G::colQuantity, "5"}, {G::colItem, "K101"}}), "|;NB-A4-10|宁波A4复印纸(10包)"},
      {"sale, a contract's line", true, nullptr, "C001", dialog("ContractChoice", "101:101", 13),
       "YH-CH-01|远航定制办公椅"},
      {"purchase, a contract's line by the box", false, nullptr, "V002", dialog("ContractChoice", "102:104", 14),
       "GZ-1001|广州办公椅(12只装)"},
      {"purchase, a sale-order line chosen by the button", false, nullptr, "V101",
       dialog("SaleOrderLines", "2", FrmPurchaseOrder::kSourceOrdersButton), "NB-A4-10|宁波A4复印纸(10包)"},
      {"purchase, a sale-order line typed into the source cell", false, nullptr, "V101",
       typed({{G::colSourceBillNo, "2"}}), "NB-A4-10|宁波A4复印纸(10包)"},
      {"sale, a line of C001's pasted into an order to C002", true, copyLineOf(true, 1), "C002", pasteLine, "|"},
      {"purchase, a line of V002's pasted into an order to V001", false, copyLineOf(false, 1), "V001", pasteLine, "|"},
      {"sale, a line of C002's pasted into an order to C001", true,
       [&] {
         NewSaleFor("C002");
         TypeCell(Sale(), 1, G::colItem, "A001");
         ClickCell(Sale(), 1, G::colItem);
         LineMenu(Sale(), "复制分录(&C)");
         Order(Sale()).blnIsChanged = false;
       },
       "C001", pasteLine, "YH-CH-01|远航定制办公椅"},
      {"sale, a bill pasted", true, copyBillOf(true, 1), nullptr, pasteBill, "YH-CH-01|远航定制办公椅;|"},
      {"purchase, a bill pasted", false, copyBillOf(false, 1), nullptr, pasteBill, "GZ-1001|广州办公椅(12只装);|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.copy) c.copy();
    if (c.partner)
      c.sale ? NewSaleFor(c.partner) : NewPurchaseFor(c.partner);
    else
      c.sale ? NewSale() : NewPurchase();
    BillWindow& w = shownOf(c.sale);
    c.act(w);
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
