// Moving through the lines with the keys, rows inserted, deleted, copied and pasted from the grid's line
// menu, the purchase window's sale-order lines, and a typed bill saved and shown again.
#include "fixture.h"

#include <functional>

#include "refhost/host_controls.h"

namespace lines_test {
namespace {

TEST_F(LinesTest, TabAndEnterMoveAlongTheLineAndDownOnTheLastLineAddsOne) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  ClickCell(w, 1, G::colItem);
  Type("P101");
  input::press(key::Down);
  EXPECT_EQ(w.GrdCol.Rows(), 3) << "Down on the last line adds the next";
  EXPECT_EQ(CellPlace(w), "2,1");
  EXPECT_EQ(Shown(w, 1, G::colItem), "P101 签字笔");
  Type("P102");
  input::press(key::Up);
  EXPECT_EQ(CellPlace(w), "1,1");
  EXPECT_EQ(w.GrdCol.Rows(), 3) << "no line is added going up";
  input::press(key::Return);
  EXPECT_EQ(CellPlace(w), "1,11");
  Tab();
  EXPECT_EQ(CellPlace(w), "1,14");
  ClickCell(w, 1, G::colQuantity);
  Type("2");
  input::press(key::Return);
  EXPECT_EQ(CellPlace(w), "1,20") << "Enter goes on to the next column the person may enter";
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "5.42");
}

// The position column takes input only for an item whose nature keeps stock: category '1' or '5'. Tab
// stops on it, and Down from the line above and a click open it, only there.
TEST_F(LinesTest, TabStopsOnThePositionOnlyForAnItemWhoseNatureKeepsStock) {
  connection->Execute("INSERT INTO ItemNature (lngItemNatureID, strItemNatureCode, strItemNatureName, strItemCategory) "
                      "VALUES (11, '51', '委托代销商品', '5'), (12, '52', '无类别', '')");
  const struct {
    const char* nature;
    host::Long natureID;
    bool position;
  } cases[] = {
      {"stock goods, category 1", 1, true},  {"category 5", 11, true},         {"a service, category 2", 2, false},
      {"no category", 12, false},            {"no nature at all", 0, false},   {"a nature that is gone", 99, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nature);
    connection->Execute("UPDATE Item SET lngItemNatureID = ?1 WHERE lngItemID = 101", {c.natureID});
    NewSaleFor("C001");
    FrmSaleOrder& w = Sale();
    TypeCell(w, 1, G::colItem, "P102");  // paper, kept in stock, in a position of its own
    ClickCell(w, 1, G::colItem);
    input::press(key::Down);
    Type("P101");
    input::press(key::Return);
    ASSERT_EQ(CellPlace(w), "2,11");
    Tab();
    const auto opened = [&](const char* how) { EXPECT_EQ(CellPlace(w) == "2,14", c.position) << how; };
    opened("Tab");
    ClickCell(w, 1, G::colPosition);
    input::press(key::Down);
    opened("Down from the line above");
    ClickCell(w, 2, G::colPosition);
    opened("a click");
    responder->answer(ui::vbNo);  // the typed bill is left unsaved when the host closes the window
    ASSERT_EQ(object->Unload_FrmSaleOrder(), com::S_OK);
  }
}

TEST_F(LinesTest, ReadOnlyAndClosedCellsOpenNothing) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "P101");
  ClickCell(w, 1, G::colQuantity);
  for (int col : {G::colPartnerItemCode, G::colDoneQuantity}) {
    ClickCell(w, 1, col);
    EXPECT_EQ(CellPlace(w), "parked") << "column " << col << " is read-only: the quantity committed, nothing opens";
    ClickCell(w, 1, G::colQuantity);
  }
  // The auxiliary columns of an item without an auxiliary unit stay closed.
  ClickCell(w, 1, G::colAuxQuantity);
  EXPECT_EQ(CellPlace(w), "parked");
  // A stored bill whose every line is closed opens no cell.
  w.Controller()->blnIsChanged = false;
  ShowClosedStoredSale();
  FrmSaleOrder& stored = Sale();
  ClickCell(stored, 1, G::colQuantity);
  EXPECT_EQ(CellPlace(stored), "parked");
}

TEST_F(LinesTest, DeletingTheOnlyLineOfAClosedBillLeavesOneEmptyLine) {
  ShowClosedStoredSale();
  FrmSaleOrder& w = Sale();
  ASSERT_EQ(w.chkPrint(2).Value(), 1);
  ClickCell(w, 1, G::colQuantity);
  responder->answer(ui::vbYes);
  LineMenu(w, "删除分录(&D)");
  EXPECT_EQ(LastBox(), "您确实要删除该条已经关闭销售订单的分录吗？");
  ASSERT_EQ(w.GrdCol.Rows(), 2) << "the grid keeps a line";
  EXPECT_EQ(RowText(w, 1, {G::colItem, G::colQuantity, G::colItemID}), "||");
  EXPECT_EQ(Shown(w, 0, G::colItem), "物资") << "the header row stays";
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "0.00");
  EXPECT_TRUE(Order(w).blnIsChanged);
  ClickCell(w, 1, G::colItem);  // a click on the sound grid throws nothing
}

TEST_F(LinesTest, LinesAreInsertedCopiedPastedAndDeletedFromTheLineMenu) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  TypeCell(w, 1, G::colItem, "P101");
  TypeCell(w, 1, G::colQuantity, "3");
  ClickCell(w, 1, G::colItem);
  LineMenu(w, "复制分录(&C)");
  LineMenu(w, "插入分录(&I)");
  ASSERT_EQ(w.GrdCol.Rows(), 3);
  EXPECT_EQ(Shown(w, 1, G::colItem), "") << "a line inserted before the current one";
  EXPECT_EQ(Shown(w, 2, G::colItem), "P101 签字笔");
  LineMenu(w, "粘贴分录(&P)");
  EXPECT_EQ(RowText(w, 1, {G::colItem, G::colQuantity, G::colCurrAmountTax}), "P101 签字笔|3|8.14");
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "16.28");
  responder->answer(ui::vbYes);
  LineMenu(w, "删除分录(&D)");
  EXPECT_EQ(w.GrdCol.Rows(), 2);
  EXPECT_EQ(Total(w, G::colCurrAmountTax), "8.14");
  EXPECT_EQ(Shown(w, 0, G::colItem), "物资");
  // With the header row current, nothing of the menu touches it.
  w.GrdCol.Row(0);
  LineMenu(w, "复制分录(&C)");
  responder->answer(ui::vbYes);
  LineMenu(w, "删除分录(&D)");
  EXPECT_EQ(Shown(w, 0, G::colItem), "物资");
  EXPECT_EQ(w.GrdCol.Rows(), 2);
  EXPECT_EQ(Shown(w, 1, G::colItem), "P101 签字笔");
}

TEST_F(LinesTest, ThePurchaseWindowsSaleOrderLinesFillTheCurrentLineAndAPastedCopyCarriesNoMark) {
  NewPurchaseFor("V101");
  FrmPurchaseOrder& w = Purchase();
  ClickCell(w, 1, G::colSourceBillNo);
  ASSERT_EQ(CellPlace(w), "1,10");
  auto* list = dynamic_cast<refhost::ReceiptListControl*>(w.recList());
  ASSERT_NE(list, nullptr);
  // XS0001's chairs are taken for good by purchase order 1: a new order is not offered them.
  ASSERT_EQ(list->Rows().size(), 2u) << "the open sale-order lines no other order took";
  // F4 drops the list; the person picks the first line offered of XS0001 by its text.
  responder->reply("ReceiptList", "2026-03-10 XS0001");
  input::press(key::F4);
  Pump();
  Tab();
  EXPECT_EQ(RowText(w, 1, {G::colItem, G::colSourceDetailID}), "A002 文件柜 四门钢制|2");
  EXPECT_NE(Shown(w, 1, G::colSourceBillNo), "");
  // A new line opens empty, not showing the line above's item; its sale-order line is typed.
  ClickCell(w, 1, G::colItem);
  input::press(key::Down);
  EXPECT_EQ(w.refInput(2).Text(), "");
  ClickCell(w, 2, G::colSourceBillNo);
  ASSERT_EQ(CellPlace(w), "2,10");
  Type("3");  // the line ID typed chooses it too
  Tab();
  EXPECT_EQ(RowText(w, 2, {G::colItem, G::colSourceDetailID}), "B001 冷轧钢板 1.0mm|3");
  // A copy pasted into a new line is a line of its own.
  ClickCell(w, 1, G::colItem);
  LineMenu(w, "复制分录(&C)");
  ClickCell(w, 2, G::colItem);
  input::press(key::Down);
  LineMenu(w, "粘贴分录(&P)");
  EXPECT_EQ(RowText(w, 3, {G::colItem, G::colSourceDetailID, G::colSourceBillNo, G::colSourceMark}), "A002 文件柜 四门钢制|||");
}

// A sale-order line chosen for a purchase line brings its quantity and unit: the line keeps its price per
// base unit and is worked out from that quantity, whichever way the line is chosen. The demo's XS0001
// line 2 is made 5 chairs (A001) where a case asks for it; the supplier's list prices a chair at 226.00
// with tax, the item pick prices a box of twelve at 2,400.0000 and a filing cabinet (A002) at 650.0000.
TEST_F(LinesTest, AChosenSaleLineLeavesNoFigureOfTheLineBefore) {
  const auto choose = [&](FrmPurchaseOrder& w, long row) {
    ClickCell(w, row, G::colSourceBillNo);
    Type("2");
    Tab();
  };
  struct Case {
    const char* name;
    bool chairs;
    std::function<long(FrmPurchaseOrder&)> act;  // the row chosen for
    const char* line;   // unit|quantity|price|amount|tax|local amount|local tax
    const char* total;  // the bill's amount
  };
  const Case cases[] = {
      {"a new line priced by its item, its sale line typed", false,
       [&](FrmPurchaseOrder& w) {
         TypeCell(w, 1, G::colItem, "A002");
         choose(w, 1);
         return 1L;
       },
       "个|5|650.0000|3,250.00|422.50|3,250.00|422.50", "3,250.00"},
      {"a stored line of three at 700, its sale line of five typed", false,
       [&](FrmPurchaseOrder& w) {
         ClickField(w, 17);
         Type("常规采购");
         TypeCell(w, 1, G::colItem, "A002");
         TypeCell(w, 1, G::colQuantity, "3");
         TypeCell(w, 1, G::colPrice, "700");
         input::keyDown(key::Control, ui::CtrlMask);
         input::press(key::Return, ui::CtrlMask);
         input::keyUp(key::Control);
         Pump();
         EXPECT_EQ(Count("SELECT dblCurrAmount FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = (SELECT "
                         "MAX(lngPurchaseOrderID) FROM PurchaseOrder)"),
                   2100)
             << LastBox();
         ShowPurchase(Count("SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder"));
         choose(Purchase(), 1);
         return 1L;
       },
       "个|5|700.0000|3,500.00|455.00|3,500.00|455.00", "3,500.00"},
      {"a line priced per box, its sale line in pieces typed", true,
       [&](FrmPurchaseOrder& w) {
         TypeCell(w, 1, G::colItem, "A001");
         EXPECT_EQ(RowText(w, 1, {G::colUnit, G::colPrice}), "箱|2,400.0000");
         choose(w, 1);
         return 1L;
       },
       "个|5|200.0000|1,000.00|130.00|1,000.00|130.00", "1,000.00"},
      {"a new line given its sale line in the dialog", true,
       [&](FrmPurchaseOrder& w) {
         responder->reply("SaleOrderLines", "2");
         input::click(w.cmdButton(FrmPurchaseOrder::kSourceOrdersButton));
         Pump();
         return 1L;
       },
       "个|5|200.0000|1,000.00|130.00|1,000.00|130.00", "1,000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Chairs come in the default colour, counted in boxes beside the pieces.
    connection->Execute("UPDATE SaleOrderDetail SET lngItemID = ?1, lngCustomID0 = ?2, lngUnitIDAux = ?3, "
                        "dblQuantityAux = ?4 WHERE lngSaleOrderDetailID = 2",
                        {c.chairs ? 1 : 2, c.chairs ? 1 : 0, c.chairs ? 2 : 0, c.chairs ? 5 : 0});
    NewPurchaseFor("V002");
    const long row = c.act(Purchase());
    FrmPurchaseOrder& w = Purchase();
    ASSERT_EQ(Cell(w, row, G::colSourceDetailID), "2") << LastBox();
    EXPECT_EQ(RowText(w, row, {G::colUnit, G::colQuantity, G::colPrice, G::colCurrAmount, G::colCurrTax, G::colAmount,
                               G::colTax}),
              c.line);
    EXPECT_EQ(Total(w, G::colCurrAmount), c.total);
    Order(w).blnIsChanged = false;
    ui::Unload(w);
  }
}

// A line copied and pasted: into its own bill it stays as copied; into a bill of another currency or rate
// it keeps its quantity and prices and is worked out in that bill's currency and rate, with the tax kind
// of its own item, whether it lands on an empty line or over a line of an item whose tax is another kind.
// Both kinds of bill. B001 and P101 have their 13 % tax on top of the price; S101 and P202 have their 9 %
// as a share of the price with tax.
TEST_F(LinesTest, APastedLineIsWorkedOutInTheBillItLandsIn) {
  struct Bill {
    const char* currency;
    const char* rate;  // null: the local currency's, not to be typed
  };
  struct Case {
    const char* name;
    bool sale;
    const char* partner;
    const char* segment;  // the required flexible field
    Bill from;            // the bill the line is typed in and copied from
    const char* item;
    const char* unit;  // typed over the item's own, or null
    const char* quantity;
    int priceColumn;
    const char* price;
    Bill to;           // the new bill it is pasted into
    const char* over;  // the item of the line it is pasted over; null: the bill's empty first line
    // quantity|price|price with tax|amount|tax|local amount|local tax, as copied and as landed
    const char* copied;
    const char* landed;
  };
  const Case cases[] = {
      {"sale, dollars into RMB", true, "C002", "华北区", {"USD", "7.15"}, "B001", "千克", "4.8", G::colPrice, "0.6",
       {"RMB", nullptr}, nullptr, "4.800|0.6000|0.6780|2.88|0.37|20.59|2.68", "4.800|0.6000|0.6780|2.88|0.37|2.88|0.37"},
      {"sale, dollars into yen at 25", true, "C002", "华北区", {"USD", "7.15"}, "B001", "千克", "4.8", G::colPrice, "0.6",
       {"JPY", "25"}, nullptr, "4.800|0.6000|0.6780|2.88|0.37|20.59|2.68", "4.800|0.6000|0.6780|3||0.12|0.01"},
      {"purchase, dollars into RMB", false, "V001", "常规采购", {"USD", "7.15"}, "B001", "千克", "4.8", G::colPrice,
       "0.6", {"RMB", nullptr}, nullptr, "4.800|0.6000|0.6780|2.82|0.37|20.18|2.62",
       "4.800|0.6000|0.6780|2.82|0.37|2.82|0.37"},
      {"purchase, dollars into yen at 25", false, "V001", "常规采购", {"USD", "7.15"}, "B001", "千克", "4.8", G::colPrice,
       "0.6", {"JPY", "25"}, nullptr, "4.800|0.6000|0.6780|2.82|0.37|20.18|2.62", "4.800|0.6000|0.6780|3||0.11|0.02"},
      // The line's own item gives the tax kind, not the empty line's nor the replaced line's item.
      {"sale, a share-tax line from RMB into dollars", true, "C001", "华北区", {"RMB", nullptr}, "S101", nullptr, "163",
       G::colPriceTax, "139.4537", {"USD", "7.15"}, nullptr,
       "163.0|126.9029|139.4537|20,685.17|2,045.78|20,685.17|2,045.78",
       "163.0|126.9029|139.4537|20,685.17|2,045.78|147,898.95|14,627.36"},
      // Typed by its price without tax, the line keeps the amount and tax that price gave it.
      {"sale, a share-tax line typed without tax, from RMB into dollars", true, "C001", "华北区", {"RMB", nullptr},
       "S101", nullptr, "163", G::colPrice, "126.9029", {"USD", "7.15"}, nullptr,
       "163.0|126.9029|139.4537|20,685.17|2,045.79|20,685.17|2,045.79",
       "163.0|126.9029|139.4537|20,685.17|2,045.79|147,898.98|14,627.38"},
      {"sale, a tax-on-top line over a share-tax line", true, "C001", "华北区", {"USD", "7.15"}, "B001", "千克", "4.8",
       G::colPrice, "0.6", {"RMB", nullptr}, "S101", "4.800|0.6000|0.6780|2.88|0.37|20.59|2.68",
       "4.800|0.6000|0.6780|2.88|0.37|2.88|0.37"},
      {"purchase, a share-tax line from RMB into dollars", false, "V002", "常规采购", {"RMB", nullptr}, "P202", nullptr, "2",
       G::colPrice, "300", {"USD", "7.15"}, nullptr, "2|300.0000|329.6703|600.00|59.34|600.00|59.34",
       "2|300.0000|329.6703|600.00|59.34|4,290.00|424.29"},
      {"purchase, a tax-on-top line over a share-tax line", false, "V002", "常规采购", {"USD", "7.15"}, "P101", nullptr,
       "2", G::colPrice, "300", {"RMB", nullptr}, "P202", "2|300.0000|339.0000|600.00|78.00|4,290.00|557.70",
       "2|300.0000|339.0000|600.00|78.00|600.00|78.00"},
  };
  const auto start = [&](const Case& c, const Bill& bill) -> BillWindow& {
    if (c.sale)
      NewSaleFor(c.partner);
    else
      NewPurchaseFor(c.partner);
    BillWindow& w = c.sale ? static_cast<BillWindow&>(Sale()) : Purchase();
    ClickField(w, 17);
    Type(c.segment);
    ClickField(w, 9);
    Type(bill.currency);
    input::press(key::Return);
    if (bill.rate) {
      ClickField(w, 8);
      Type(bill.rate);
      input::press(key::Return);
    }
    return w;
  };
  const std::initializer_list<int> figures{G::colQuantity, G::colPrice, G::colPriceTax, G::colCurrAmount,
                                           G::colCurrTax,  G::colAmount, G::colTax};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BillWindow& first = start(c, c.from);
    TypeCell(first, 1, G::colItem, c.item);
    if (c.unit) TypeCell(first, 1, G::colUnit, c.unit);
    TypeCell(first, 1, G::colQuantity, c.quantity);
    TypeCell(first, 1, c.priceColumn, c.price);
    const std::string copied = RowText(first, 1, figures);
    EXPECT_EQ(copied, c.copied);
    ClickCell(first, 1, G::colItem);
    LineMenu(first, "复制分录(&C)");
    ClickCell(first, 1, G::colItem);
    input::press(key::Down);
    LineMenu(first, "粘贴分录(&P)");
    EXPECT_EQ(RowText(first, 2, figures), copied) << "pasted into its own bill";
    Order(first).blnIsChanged = false;

    BillWindow& w = start(c, c.to);
    if (c.over) TypeCell(w, 1, G::colItem, c.over);
    ClickCell(w, 1, G::colItem);
    LineMenu(w, "粘贴分录(&P)");
    EXPECT_EQ(RowText(w, 1, figures), c.landed);
    EXPECT_EQ(Total(w, G::colAmount), RowText(w, 1, {G::colAmount}));
    Order(w).blnIsChanged = false;
    ui::Unload(w);
  }
}

TEST_F(LinesTest, ATypedBillIsSavedWithCtrlEnterAndShownAgainWithTheSameLines) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  // The sale region is a required segment: typed by its code, it shows by its name.
  ClickField(w, 17);
  Type("01");
  TypeCell(w, 1, G::colItem, "P101");
  EXPECT_EQ(w.lblField(17).Caption(), "华北区");
  TypeCell(w, 1, G::colQuantity, "3");
  ClickCell(w, 1, G::colItem);
  input::press(key::Down);
  Type("P103");
  Tab();
  TypeCell(w, 2, G::colQuantity, "2500");
  TypeCell(w, 2, G::colDiscountRate, "95");
  // Every figure the operator saw is what is stored and shown again: the amount with tax of the second
  // line (2,500 kg at 75.00 with tax, 95%) is 178,125.00, not the amount without tax from the rounded
  // price (66.3717) taxed again.
  const std::initializer_list<int> cols{G::colItemID,      G::colUnit,      G::colQuantity,     G::colAuxQuantity,
                                        G::colPrice,       G::colPriceTax,  G::colDiscountRate, G::colCurrAmount,
                                        G::colCurrAmountTax, G::colCurrTax, G::colAmount,       G::colAmountTax,
                                        G::colTax,         G::colTaxName};
  EXPECT_EQ(RowText(w, 2, {G::colCurrAmount, G::colCurrAmountTax, G::colCurrTax}), "157,632.79|178,125.00|20,492.21");
  const std::string first = RowText(w, 1, cols), second = RowText(w, 2, cols);
  const std::string amount = Total(w, G::colCurrAmount), amountTax = Total(w, G::colCurrAmountTax),
                    tax = Total(w, G::colCurrTax);
  input::keyDown(key::Control, ui::CtrlMask);
  input::press(key::Return, ui::CtrlMask);
  input::keyUp(key::Control);
  Pump();
  ASSERT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 3) << LastBox();
  const long long id = Count("SELECT MAX(lngSaleOrderID) FROM SaleOrder");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = ?1", {id}), 2);
  ShowSale(id);
  FrmSaleOrder& shown = Sale();
  EXPECT_EQ(shown.lblField(17).Caption(), "华北区");
  EXPECT_EQ(shown.lblField(17).Tag(), "1");
  EXPECT_EQ(RowText(shown, 1, cols), first);
  EXPECT_EQ(RowText(shown, 2, cols), second);
  EXPECT_EQ(Total(shown, G::colCurrAmount), amount);
  EXPECT_EQ(Total(shown, G::colCurrAmountTax), amountTax);
  EXPECT_EQ(Total(shown, G::colCurrTax), tax);
  EXPECT_NEAR(connection->Scalar("SELECT dblCurrAmount + dblCurrTaxAmount FROM SaleOrderDetail WHERE "
                                 "lngSaleOrderID = ?1 AND lngRowID = 2", {id}).toDouble(),
              178125.0, 0.001);
  EXPECT_NEAR(connection->Scalar("SELECT dblTaxAmount FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 AND lngRowID = 2",
                                 {id}).toDouble(),
              20492.21, 0.001);
  EXPECT_EQ(Shown(shown, 1, G::colCurrAmountTax), "8.14");
  // A picked item shows as the item list shows it, a stored line with its style as well; opening the
  // stored line's item cell and leaving it keeps the item and its text.
  EXPECT_EQ(Shown(shown, 1, G::colItem), "P101 签字笔 0.5mm黑色");
  ClickCell(shown, 1, G::colItem);
  Tab();
  EXPECT_EQ(Shown(shown, 1, G::colItem), "P101 签字笔 0.5mm黑色");
  EXPECT_EQ(LastBox(), "");
  EXPECT_FALSE(Order(shown).blnIsChanged);
  // What the bill shows again is what it stored.
  EXPECT_EQ(brennick::ModulePublic::StrToDbl(Total(shown, G::colCurrAmountTax)),
            connection->Scalar("SELECT ROUND(SUM(dblCurrAmount + dblCurrTaxAmount), 2) FROM SaleOrderDetail WHERE "
                               "lngSaleOrderID = ?1", {id}).toDouble());
}

TEST_F(LinesTest, ANewPurchaseOrderIsSavedOnceItsRequiredPurchaseClassIsTypedIn) {
  NewPurchaseFor("V101");
  FrmPurchaseOrder& w = Purchase();
  TypeCell(w, 1, G::colItem, "P101");
  TypeCell(w, 1, G::colQuantity, "3");
  const auto save = [&] {
    input::keyDown(key::Control, ui::CtrlMask);
    input::press(key::Return, ui::CtrlMask);
    input::keyUp(key::Control);
    Pump();
  };
  // Left empty, or typed with a text that names no purchase class, the field is refused and opened.
  for (const char* typed : {"", "99"}) {
    if (*typed) {
      Type(typed);
      Tab();
    }
    save();
    EXPECT_EQ(LastBox(), "智能段“采购类别”不能为空！") << typed;
    EXPECT_EQ(Place(w), "2/17") << typed;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE lngCustomerID = 102"), 0) << typed;
  }
  // By its name, or by code and name as a list shows it.
  Type("02 紧急采购");
  Tab();
  EXPECT_EQ(w.lblField(17).Caption(), "紧急采购");
  EXPECT_EQ(w.lblField(17).Tag(), "4");
  save();
  ASSERT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder WHERE lngCustomerID = 102"), 1) << LastBox();
  EXPECT_EQ(connection->Scalar("SELECT strFlexibleID FROM PurchaseOrder WHERE lngCustomerID = 102").toText(), "4");
  ShowPurchase(Count("SELECT lngPurchaseOrderID FROM PurchaseOrder WHERE lngCustomerID = 102"));
  EXPECT_EQ(Purchase().lblField(17).Caption(), "紧急采购");
}

}  // namespace
}  // namespace lines_test
