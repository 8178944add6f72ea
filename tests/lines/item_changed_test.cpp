// A line whose item changes keeps nothing of the item it held: whichever way the new item comes onto the
// line, the line is stored as the same line typed with the new item from the first, and what the documents
// it draws on count of it follows.
#include "fixture.h"

#include <functional>

#include "controller/shared.h"

namespace lines_test {
namespace {

class ItemChangedTest : public LinesTest {
 protected:
  using Step = std::function<void(BillWindow&)>;

  void SetUp() override {
    LinesTest::SetUp();
    // The stored lines copied are due after the bill date of a new bill.
    for (const char* table : {"SaleOrderDetail", "PurchaseOrderDetail"})
      connection->Execute(std::string("UPDATE ") + table + " SET STRPROMISEDATE = '2026-03-28'");
    demoSaleLines = Count("SELECT MAX(lngSaleOrderDetailID) FROM SaleOrderDetail");
  }

  static BillWindow& BillOf(bool sale) { return sale ? static_cast<BillWindow&>(Sale()) : Purchase(); }
  static void SaveWithCtrlEnter() {
    input::keyDown(key::Control, ui::CtrlMask);
    input::press(key::Return, ui::CtrlMask);
    input::keyUp(key::Control);
    Pump();
  }

  // A new bill of the kind to the partner, `act` done on it, saved with Ctrl+Enter (which closes the
  // window): its lines as stored, a line each, every column but the line's and the bill's own IDs
  // ("name=value|"), and last what the demo's sale-order lines count of the purchase orders that took
  // them for good. Nothing when the bill was not saved.
  std::vector<std::string> SavedNewBill(bool sale, const char* partner, const Step& act) {
    std::vector<std::string> lines;
    // Each bill starts from the demo's marks.
    connection->Execute("UPDATE SaleOrderDetail SET blnisclose2 = CASE lngSaleOrderDetailID WHEN 1 THEN 8 ELSE 0 END "
                        "WHERE lngSaleOrderDetailID <= ?1",
                        {demoSaleLines});
    sale ? NewSaleFor(partner) : NewPurchaseFor(partner);
    ClickField(BillOf(sale), 17);  // the kind's flexible segment is required
    Type("01");
    act(BillOf(sale));
    const std::string table = sale ? "SaleOrder" : "PurchaseOrder";
    const long long bills = Count("SELECT COUNT(*) FROM " + table);
    const std::size_t boxes = responder->boxes().size();
    SaveWithCtrlEnter();
    EXPECT_EQ(responder->boxes().size(), boxes) << LastBox();
    if (Count("SELECT COUNT(*) FROM " + table) != bills + 1) {
      ADD_FAILURE() << "not saved: " << LastBox();
      Order(BillOf(sale)).blnIsChanged = false;
      ui::Unload(BillOf(sale));
      return lines;
    }
    auto rs = connection->OpenResultset("SELECT * FROM " + table + "Detail WHERE lng" + table + "ID = (SELECT MAX(lng" +
                                        table + "ID) FROM " + table + ") ORDER BY lngRowID");
    for (; !rs->IsEOF(); rs->MoveNext()) {
      std::string line;
      for (int c = 0; c < rs->ColumnCount(); ++c) {
        const std::string& name = rs->ColumnName(c);
        if (name == "lng" + table + "DetailID" || name == "lng" + table + "ID") continue;
        line += name + "=" + ((*rs)[c].isNull() ? std::string("NULL") : (*rs)[c].toText()) + "|";
      }
      lines.push_back(line);
    }
    lines.push_back("taken for good=" +
                    connection
                        ->Scalar("SELECT GROUP_CONCAT(blnisclose2, ',') FROM SaleOrderDetail WHERE "
                                 "lngSaleOrderDetailID <= ?1",
                                 {demoSaleLines})
                        .toText() +
                    "|");
    return lines;
  }

  // The columns in which two bills' stored lines differ: "line N: name=first | second".
  static std::string Differences(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    if (first.size() != second.size())
      return std::to_string(first.size()) + " lines against " + std::to_string(second.size());
    const auto split = [](const std::string& line) {
      std::vector<std::string> cells;
      for (std::size_t at = 0, next; (next = line.find('|', at)) != std::string::npos; at = next + 1)
        cells.push_back(line.substr(at, next - at));
      return cells;
    };
    std::string out;
    for (std::size_t i = 0; i < first.size(); ++i) {
      const auto a = split(first[i]), b = split(second[i]);
      for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
        if (a[k] != b[k])
          out += "line " + std::to_string(i + 1) + ": " + a[k] + " | " + b[k].substr(b[k].find('=') + 1) + "\n";
    }
    return out;
  }

  long long demoSaleLines = 0;
};

// Each path that puts an item on a line is run on a new bill of its kind, and the same line typed with the
// new item from the first on another; the two bills' lines are stored alike, every column, and take the
// same sale-order lines for good. In the demo company A001 (the chair) counts in boxes of 12 beside its
// unit (a piece on a sale, the box on a purchase), B001 (steel) in tonnes beside kilograms; A002, P101, the
// service S101 (taxed at 9%), the show case M101 (built from a BOM) and the kits have no auxiliary unit.
// Sale-order line 2 is five cabinets of XS0001.
TEST_F(ItemChangedTest, ALineWhoseItemChangedIsStoredAsTheLineTypedWithTheNewItemOnEveryPath) {
  // Here the chair is sold at 95% by default, the other items at no discount.
  connection->Execute("UPDATE Item SET dblDefaultDiscountRate = 95 WHERE lngItemID = 1");
  const auto typed = [](std::vector<std::pair<int, const char*>> cells) -> Step {
    return [=](BillWindow& w) {
      for (const auto& [col, text] : cells) TypeCell(w, 1, col, text);
    };
  };
  const auto then = [](Step first, Step second) -> Step {
    return [=](BillWindow& w) {
      first(w);
      second(w);
    };
  };
  // K001 typed on a new line, then each of its two lines' quantity typed.
  const auto kitEachTyped = [](const char* quantity) -> Step {
    return [=](BillWindow& w) {
      TypeCell(w, 1, G::colItem, "K001");
      for (long row : {1, 2}) TypeCell(w, row, G::colQuantity, quantity);
    };
  };
  // The item chosen from the item cell's list (F4 drops it).
  const auto picked = [this](const char* item) -> Step {
    return [=, this](BillWindow& w) {
      ClickCell(w, 1, G::colItem);
      responder->reply("ListText", item);
      input::press(key::F4);
      Pump();
      Tab();
    };
  };
  const auto dialog = [this](const char* name, const char* answer, int button) -> Step {
    return [=, this](BillWindow& w) {
      responder->reply(name, answer);
      input::click(w.cmdButton(button));
      Pump();
    };
  };
  struct Case {
    const char* name;
    bool sale;
    const char* partner;
    std::function<void()> copy;  // done before each bill: a line or a bill copied; null: nothing
    Step path;                   // the new item put on line 1, most often over another
    Step fresh;                  // the same line typed with the new item from the first
  };
  // The first line of a stored bill copied, pasted over line 1; a stored bill copied, pasted over the bill.
  const auto copyLineOf = [this](bool sale, host::Long bill) -> std::function<void()> {
    return [=, this] {
      BillWindow& w = ShowStored(sale, bill);
      ClickCell(w, 1, G::colItem);
      LineMenu(w, "复制分录(&C)");
      Order(w).blnIsChanged = false;
    };
  };
  const auto copyBillOf = [this](bool sale, host::Long bill) -> std::function<void()> {
    return [=, this] {
      BillWindow& w = ShowStored(sale, bill);
      BillMenu(w, "复制单据(&C)");
      Order(w).blnIsChanged = false;
    };
  };
  const Step pasteLine = [this](BillWindow& w) {
    ClickCell(w, 1, G::colPartnerOrderNo);
    LineMenu(w, "粘贴分录(&P)");
  };
  const Step pasteBill = [this](BillWindow& w) { BillMenu(w, "粘贴单据(&P)"); };
  const Case cases[] = {
      // Typed over by code and by name, and picked from the list.
      {"sale, twelve chairs typed over by the cabinet", true, "C001", nullptr,
       typed({{G::colItem, "A001"}, {G::colQuantity, "12"}, {G::colItem, "A002"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "12"}})},
      {"purchase, a box of chairs typed over by the cabinet", false, "V002", nullptr,
       typed({{G::colItem, "A001"}, {G::colQuantity, "1"}, {G::colItem, "A002"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "1"}})},
      {"sale, twelve chairs at a discount typed of 90% typed over by the cabinet", true, "C001", nullptr,
       typed({{G::colItem, "A001"}, {G::colQuantity, "12"}, {G::colDiscountRate, "90"}, {G::colItem, "A002"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "12"}, {G::colDiscountRate, "90"}})},
      {"sale, twelve chairs typed over by the cabinet's name", true, "C001", nullptr,
       typed({{G::colItem, "A001"}, {G::colQuantity, "12"}, {G::colItem, "文件柜"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "12"}})},
      {"sale, twelve chairs picked over by the cabinet", true, "C001", nullptr,
       then(typed({{G::colItem, "A001"}, {G::colQuantity, "12"}}), picked("A002")),
       then(picked("A002"), typed({{G::colQuantity, "12"}}))},
      {"purchase, a box of chairs picked over by the cabinet", false, "V002", nullptr,
       then(typed({{G::colItem, "A001"}, {G::colQuantity, "1"}}), picked("A002")),
       then(picked("A002"), typed({{G::colQuantity, "1"}}))},
      // The other way: an item with an auxiliary unit over one without, or over one with another.
      {"sale, twelve pens typed over by chairs", true, "C001", nullptr,
       typed({{G::colItem, "P101"}, {G::colQuantity, "12"}, {G::colItem, "A001"}}),
       typed({{G::colItem, "A001"}, {G::colQuantity, "12"}})},
      {"purchase, two pens typed over by chairs", false, "V002", nullptr,
       typed({{G::colItem, "P101"}, {G::colQuantity, "2"}, {G::colItem, "A001"}}),
       typed({{G::colItem, "A001"}, {G::colQuantity, "2"}})},
      {"sale, 1,500 kg of steel typed over by chairs", true, "C001", nullptr,
       typed({{G::colItem, "B001"}, {G::colQuantity, "1500"}, {G::colItem, "A001"}}),
       typed({{G::colItem, "A001"}, {G::colQuantity, "1500"}})},
      {"purchase, 1,500 kg of steel typed over by the cabinet", false, "V001", nullptr,
       typed({{G::colItem, "B001"}, {G::colQuantity, "1500"}, {G::colItem, "A002"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "1500"}})},
      // An item counted in fewer digits over a quantity of more: the quantity is held to the new unit's
      // digits (10.4 hours are 10 pieces, 1.255 tonnes 1 piece) and every figure follows from that.
      {"sale, 10.4 hours of the installation typed over by the cabinet", true, "C001", nullptr,
       typed({{G::colItem, "S001"}, {G::colQuantity, "10.4"}, {G::colItem, "A002"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "10.4"}})},
      {"sale, 10.6 hours of the installation picked over by the cabinet", true, "C001", nullptr,
       then(typed({{G::colItem, "S001"}, {G::colQuantity, "10.6"}}), picked("A002")),
       then(picked("A002"), typed({{G::colQuantity, "10.6"}}))},
      {"purchase, 1.255 tonnes of pipe typed over by the binder", false, "V001", nullptr,
       typed({{G::colItem, "P203"}, {G::colQuantity, "1.255"}, {G::colItem, "P205"}}),
       typed({{G::colItem, "P205"}, {G::colQuantity, "1.255"}})},
      {"purchase, 2.5 hours of the installation picked over by chairs in boxes", false, "V002", nullptr,
       then(typed({{G::colItem, "S001"}, {G::colQuantity, "2.5"}}), picked("A001")),
       then(picked("A001"), typed({{G::colQuantity, "2.5"}}))},
      {"sale, eighteen chairs changed to boxes", true, "C001", nullptr,
       typed({{G::colItem, "A001"}, {G::colQuantity, "18"}, {G::colUnit, "箱"}}),
       typed({{G::colItem, "A001"}, {G::colUnit, "箱"}, {G::colQuantity, "1.5"}})},
      // The item cleared first; another tax; a BOM chosen for the item replaced.
      {"sale, twelve chairs cleared, then the cabinet typed", true, "C001", nullptr,
       typed({{G::colItem, "A001"}, {G::colQuantity, "12"}, {G::colItem, ""}, {G::colItem, "A002"},
              {G::colQuantity, "12"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "12"}})},
      {"sale, a service at 9% typed over by the cabinet", true, "C001", nullptr,
       typed({{G::colItem, "S101"}, {G::colQuantity, "2"}, {G::colItem, "A002"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "2"}})},
      {"purchase, a service at 9% typed over by the cabinet", false, "V002", nullptr,
       typed({{G::colItem, "S101"}, {G::colQuantity, "2"}, {G::colItem, "A002"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "2"}})},
      {"sale, a show case built from its BOM typed over by the cabinet", true, "C001", nullptr,
       typed({{G::colItem, "M101"}, {G::colBomType, "制造BOM"}, {G::colBom, "BOM-M101"}, {G::colQuantity, "1"},
              {G::colItem, "A002"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "1"}})},
      // A sale-order line chosen for the line (taken for good, or typed into the source cell), its item
      // then typed over: the line is no line of that sale order any more.
      {"purchase, a sale-order line taken for good, its item typed over by chairs", false, "V002", nullptr,
       then(dialog("SaleOrderLines", "2*", FrmPurchaseOrder::kSourceOrdersButton), typed({{G::colItem, "A001"}})),
       typed({{G::colItem, "A001"}, {G::colQuantity, "5"}})},
      {"purchase, a sale-order line typed into the source cell, its item typed over by chairs", false, "V002", nullptr,
       typed({{G::colSourceBillNo, "2"}, {G::colItem, "A001"}}), typed({{G::colItem, "A001"}, {G::colQuantity, "5"}})},
      // A kit's lines over the line; a contract's line (the first free line), in the contract's unit.
      {"sale, a kit typed over a kilogram of steel", true, "C001", nullptr,
       typed({{G::colItem, "B001"}, {G::colQuantity, "1"}, {G::colItem, "K001"}}), typed({{G::colItem, "K001"}})},
      {"purchase, a kit typed over a kilogram of steel", false, "V001", nullptr,
       typed({{G::colItem, "B001"}, {G::colQuantity, "1"}, {G::colItem, "K001"}}), typed({{G::colItem, "K001"}})},
      // A kit counts the kits the clerk counted on the line, in the line's own unit, held to the kit's
      // (套, no digits), one where that holds none; a kit over a return is a return of each component.
      {"purchase, a kit typed over two boxes of chairs: two kits, as over two cabinets", false, "V002", nullptr,
       typed({{G::colItem, "A001"}, {G::colQuantity, "2"}, {G::colItem, "K001"}}),
       typed({{G::colItem, "A002"}, {G::colQuantity, "2"}, {G::colItem, "K001"}})},
      {"purchase, a kit picked over two boxes of chairs: two kits", false, "V002", nullptr,
       then(typed({{G::colItem, "A001"}, {G::colQuantity, "2"}}), picked("K001")),
       typed({{G::colItem, "A002"}, {G::colQuantity, "2"}, {G::colItem, "K001"}})},
      {"purchase, a kit typed over 1.255 tonnes of pipe: one kit", false, "V001", nullptr,
       typed({{G::colItem, "P203"}, {G::colQuantity, "1.255"}, {G::colItem, "K001"}}), typed({{G::colItem, "K001"}})},
      {"purchase, a kit typed over 0.4 hours of the installation: one kit", false, "V001", nullptr,
       typed({{G::colItem, "S001"}, {G::colQuantity, "0.4"}, {G::colItem, "K001"}}), typed({{G::colItem, "K001"}})},
      {"sale, a kit typed over a return of five hours: a return of five kits", true, "C001", nullptr,
       typed({{G::colItem, "S001"}, {G::colQuantity, "-5"}, {G::colItem, "K001"}}),
       kitEachTyped("-5")},
      {"purchase, a kit typed over a return of two boxes of chairs: a return of two kits", false, "V002", nullptr,
       typed({{G::colItem, "A001"}, {G::colQuantity, "-2"}, {G::colItem, "K001"}}),
       kitEachTyped("-2")},
      {"sale, a contract's line of twenty chairs", true, "C001", nullptr, dialog("ContractChoice", "101:101", 13),
       typed({{G::colItem, "A001"}, {G::colQuantity, "20"}, {G::colPriceTax, "339"}, {G::colDiscountRate, "100"}})},
      {"purchase, a contract's line of four boxes of chairs", false, "V002", nullptr,
       dialog("ContractChoice", "102:104", 14),
       typed({{G::colItem, "A001"}, {G::colQuantity, "4"}, {G::colPriceTax, "2712"}})},
      // A line or a bill pasted over what the bill held.
      {"sale, a line of chairs pasted over steel", true, "C001", copyLineOf(true, 1),
       then(typed({{G::colItem, "B001"}, {G::colQuantity, "1500"}}), pasteLine), pasteLine},
      {"purchase, a line of chairs pasted over steel", false, "V002", copyLineOf(false, 1),
       then(typed({{G::colItem, "B001"}, {G::colQuantity, "1500"}}), pasteLine), pasteLine},
      {"sale, a bill pasted over chairs", true, "C001", copyBillOf(true, 1),
       then(typed({{G::colItem, "A001"}, {G::colQuantity, "12"}}), pasteBill), pasteBill},
      {"purchase, a bill pasted over steel", false, "V001", copyBillOf(false, 21),
       then(typed({{G::colItem, "B001"}, {G::colQuantity, "1500"}}), pasteBill), pasteBill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.copy) c.copy();
    const std::vector<std::string> path = SavedNewBill(c.sale, c.partner, c.path);
    if (c.copy) c.copy();
    const std::vector<std::string> typedFirst = SavedNewBill(c.sale, c.partner, c.fresh);
    if (path.empty() || typedFirst.empty()) continue;
    EXPECT_EQ(Differences(path, typedFirst), "") << Joined(typedFirst);
  }
}

// An item whose record gives no tax, typed over a line taxed at 9%, leaves the line no tax, as typed with
// it from the first: the tax was the service's.
TEST_F(ItemChangedTest, AnItemWithoutATaxTypedOverATaxedLineLeavesTheLineNone) {
  connection->Execute("UPDATE ItemNature SET lngTaxID = 0 WHERE lngItemNatureID = 3");
  connection->Execute("UPDATE Item SET lngTaxID = 0, lngItemNatureID = 3 WHERE lngItemID = 2");
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale" : "purchase");
    const char* partner = sale ? "C001" : "V002";
    const std::vector<std::string> path = SavedNewBill(sale, partner, [](BillWindow& w) {
      TypeCell(w, 1, G::colItem, "S101");
      TypeCell(w, 1, G::colQuantity, "2");
      TypeCell(w, 1, G::colItem, "A002");
      EXPECT_EQ(RowText(w, 1, {G::colTaxName, G::colTaxID}), "|");
    });
    const std::vector<std::string> typedFirst = SavedNewBill(sale, partner, [](BillWindow& w) {
      TypeCell(w, 1, G::colItem, "A002");
      TypeCell(w, 1, G::colQuantity, "2");
    });
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(Differences(path, typedFirst), "") << Joined(typedFirst);
  }
}

// A kit typed over a return (S001, five hours back) is a return of each of its components: both lines are
// drawn red, stored negative, and what the chair and the cabinet count on order falls by five each.
TEST_F(ItemChangedTest, AKitPutOverAReturnIsAReturnOfEveryComponent) {
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale" : "purchase");
    const std::string onOrder = sale ? "dblSOQuantity" : "dblPOQuantity";
    const auto counted = [&] {
      return connection->Scalar("SELECT GROUP_CONCAT(" + onOrder + ", '|') FROM Item WHERE lngItemID IN (1, 2)").toText();
    };
    connection->Execute("UPDATE Item SET " + onOrder + " = 20 WHERE lngItemID IN (1, 2)");
    const std::vector<std::string> lines = SavedNewBill(sale, sale ? "C001" : "V002", [](BillWindow& w) {
      TypeCell(w, 1, G::colItem, "S001");
      TypeCell(w, 1, G::colQuantity, "-5");
      TypeCell(w, 1, G::colItem, "K001");
      for (long row : {1, 2}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(RowText(w, row, {G::colUnit, G::colQuantity}), "个|5");
        EXPECT_EQ(Cell(w, row, G::colQuantity), "-5");
        EXPECT_EQ(w.GrdCol.CellForeColorAt(row, G::colQuantity), brennick::kRed);
        EXPECT_EQ(Cell(w, row, G::colCurrAmountTax).front(), '-');
      }
    });
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : {lines[0], lines[1]}) EXPECT_NE(line.find("|dblQuantity=-5|"), std::string::npos) << line;
    EXPECT_EQ(counted(), "15.0|15.0");
  }
}

// A combination whose expansion writes no line (P206 has no components here) leaves the line as a kit
// without components does: emptied, nothing of the return it replaced drawn on it, and nothing of it
// stored. Typed on a new line it is left empty alike.
TEST_F(ItemChangedTest, ACombinationWithoutComponentsLeavesItsLineEmpty) {
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale" : "purchase");
    const std::vector<std::string> lines = SavedNewBill(sale, sale ? "C001" : "V001", [](BillWindow& w) {
      TypeCell(w, 1, G::colItem, "A002");
      TypeCell(w, 1, G::colQuantity, "3");
      TypeItemBelow(w, 1, "S001");
      TypeCell(w, 2, G::colQuantity, "-1.5");
      TypeCell(w, 2, G::colItem, "P206");
      for (long c = 0; c < w.GrdCol.Cols(); ++c) {
        EXPECT_EQ(Shown(w, 2, c), "") << c;
        EXPECT_NE(w.GrdCol.CellForeColorAt(2, c), brennick::kRed) << c;
      }
      TypeCell(w, 2, G::colItem, "P206");
      EXPECT_EQ(RowText(w, 2, {G::colItem, G::colItemID, G::colUnit}), "||");
    });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.size(), 2u) << Joined(lines);
    EXPECT_NE(lines[0].find("|lngItemID=2|"), std::string::npos) << lines[0];
  }
}

// A component whose quantity per kit is finer than its unit holds (0.4 cabinets a kit, counted whole) is
// held to none, shown empty as a 0 typed is, and the purchase save refuses it as it refuses that line typed.
TEST_F(ItemChangedTest, AComponentHeldToNoneIsTheLineTypedWithNone) {
  connection->Execute("UPDATE ItemKit SET dblQuantity = 0.4 WHERE lngItemID = 4 AND lngComponentItemID = 2");
  NewPurchaseFor("V002");
  BillWindow& w = Purchase();
  ClickField(w, 17);
  Type("01");
  TypeCell(w, 1, G::colItem, "K001");
  EXPECT_EQ(RowText(w, 2, {G::colItem, G::colQuantity}), "A002 文件柜|");
  const long long lines = Count("SELECT COUNT(*) FROM PurchaseOrderDetail");
  SaveWithCtrlEnter();
  EXPECT_EQ(LastBox(), "数量和金额不能同时为空！");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrderDetail"), lines);
  Order(w).blnIsChanged = false;
  ui::Unload(w);
}

// A stored purchase line of ten cabinets (CG0022's second, which no stock document executed, its order
// moved into the open March) drawn from a
// request, a purchase plan and a material plan: the chairs typed over it, two boxes of them, then the
// cabinet typed back. The chairs took the line's links to the request and the plan line with them,
// numbers and all, and leave no auxiliary quantity: what the request, the plan line and the material plan
// count of the order follows the line as stored.
TEST_F(ItemChangedTest, WhatTheDocumentsALineDrawsOnCountFollowsTheLineWhoseItemChanged) {
  connection->Execute("UPDATE PurchaseOrderDetail SET lngItemID = 2, lngUnitID = 1, dblQuantity = 10, dblFactor = 1, "
                      "lngPlanID = 1, lngAskPurchaseDetailID = 1, lngPurchasePlanDetailID = 1 "
                      "WHERE lngPurchaseOrderDetailID = 4");
  connection->Execute("UPDATE PurchaseOrderDetail SET lngPlanID = 0 WHERE lngPurchaseOrderDetailID = 12");
  connection->Execute("UPDATE MMPlan SET lngItemID = 2 WHERE lngPlanID = 1");
  connection->Execute("UPDATE PurchaseOrder SET strDate = '2026-03-19', bytPeriod = 3 WHERE lngPurchaseOrderID = 22");
  BillWindow& w = ShowStored(false, 22);
  ASSERT_EQ(RowText(w, 2, {G::colItem, G::colAskPurchaseNo, G::colPurchasePlanNo, G::colPlanNo}).substr(0, 4), "A002");
  ASSERT_NE(Shown(w, 2, G::colAskPurchaseNo), "");
  TypeCell(w, 2, G::colItem, "A001");
  TypeCell(w, 2, G::colQuantity, "2");
  EXPECT_EQ(RowText(w, 2, {G::colUnit, G::colQuantity, G::colAuxUnit, G::colAuxQuantity}), "箱|2|箱|2");
  TypeCell(w, 2, G::colItem, "A002");
  EXPECT_EQ(RowText(w, 2, {G::colUnit, G::colQuantity, G::colAuxUnit, G::colAuxQuantity}), "个|2||");
  SaveWithCtrlEnter();
  EXPECT_EQ(connection
                ->Scalar("SELECT lngItemID || '|' || dblQuantity || '|' || lngUnitIDAux || '|' || dblQuantityAux || '|' || "
                         "lngPlanID || '|' || lngAskPurchaseDetailID || '|' || strAskPurchaseNo || '|' || "
                         "lngPurchasePlanDetailID || '|' || strPurchasePlanNo || '|' || strPlanNo FROM "
                         "PurchaseOrderDetail WHERE lngPurchaseOrderDetailID = 4")
                .toText(),
            "2|2.0|0|0.0|1|0| |0| | ")
      << LastBox();
  EXPECT_EQ(connection->Scalar("SELECT dblOrderQuantity FROM AskPurchaseDetail WHERE lngAskPurchaseDetailID = 1").toDouble(),
            0);
  EXPECT_EQ(connection
                ->Scalar("SELECT dblExecQuantity || '|' || blnIsClose FROM PurchasePlanDetail WHERE "
                         "lngPurchasePlanDetailID = 1")
                .toText(),
            "0.0|0");
  EXPECT_EQ(connection
                ->Scalar("SELECT dblAllPutQty || '|' || dblAllPutQtyAux || '|' || dblNowQuantity || '|' || "
                         "dblNowQuantityAux FROM MMPlan WHERE lngPlanID = 1")
                .toText(),
            "2.0|0.0|18.0|0.0");
}

// A unit cleared leaves the line no group factor or auxiliary quantity of the unit that went; the unit
// typed again brings them back, as typed with it.
TEST_F(ItemChangedTest, AUnitClearedLeavesNoAuxiliaryQuantity) {
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale" : "purchase");
    sale ? NewSaleFor("C001") : NewPurchaseFor("V002");
    BillWindow& w = BillOf(sale);
    TypeCell(w, 1, G::colItem, "A001");
    TypeCell(w, 1, G::colQuantity, "24");
    const std::string before = RowText(w, 1, {G::colUnit, G::colQuantity, G::colGroupFactor, G::colAuxQuantity});
    TypeCell(w, 1, G::colUnit, "");
    EXPECT_EQ(RowText(w, 1, {G::colUnit, G::colQuantity, G::colGroupFactor, G::colAuxQuantity}), "|24||");
    TypeCell(w, 1, G::colUnit, sale ? "个" : "箱");
    EXPECT_EQ(RowText(w, 1, {G::colUnit, G::colQuantity, G::colGroupFactor, G::colAuxQuantity}), before);
    Order(w).blnIsChanged = false;
    ui::Unload(w);
  }
}

// A sale-order line taken for good by a new purchase line, then cleared from the line's source cell: the
// line is no line of that sale order, and the order saved takes it for good no more.
TEST_F(ItemChangedTest, ASaleOrderLineClearedFromTheSourceCellIsNotTakenForGood) {
  NewPurchaseFor("V002");
  FrmPurchaseOrder& w = Purchase();
  ClickField(w, 17);
  Type("01");
  responder->reply("SaleOrderLines", "2*");
  input::click(w.cmdButton(FrmPurchaseOrder::kSourceOrdersButton));
  Pump();
  ASSERT_EQ(RowText(w, 1, {G::colSourceDetailID, G::colSourceMark}), "2|2");
  TypeCell(w, 1, G::colSourceBillNo, "");
  EXPECT_EQ(Cell(w, 1, G::colSourceMark), "0");
  SaveWithCtrlEnter();
  EXPECT_EQ(connection
                ->Scalar("SELECT lngOrderDetailID || '|' || (SELECT blnisclose2 FROM SaleOrderDetail WHERE "
                         "lngSaleOrderDetailID = 2) FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = (SELECT "
                         "MAX(lngPurchaseOrderID) FROM PurchaseOrder)")
                .toText(),
            "0|0")
      << LastBox();
}

}  // namespace
}  // namespace lines_test
