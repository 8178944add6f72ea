// The checks of a field run on every way out of it: the keys that move on, a click elsewhere, a command
// and the host closing the window. The value being left is checked before it is written, its refusal is
// said once, and the input stays on the field with the place as it was.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fixture.h"
#include "platform/ui/menu.h"

namespace lines_test {
namespace {

// A value the field's checks refuse, typed and not yet left.
enum class Refused { LockedSupplier, LockedCurrency, EmptiedCurrency, RateNotAboveZero, NegativeTax };

struct FieldCase {
  Refused field;
  const char* name;
  const char* refusal;  // the one message box
  const char* place;    // where the input stays: "region/index", or "row,col" of a cell
  bool purchase;
};

enum class Way { Tab, Enter, ShiftTab, Down, Up, Esc, ClickMemo, ClickHeadField, RightClickSheet, SaveButton, CtrlEnter, HostCloses };

struct WayCase {
  Way way;
  const char* name;
};

const FieldCase kFields[] = {
    {Refused::LockedSupplier, "LockedSupplier", "此单据已被其他单据选择，不能修改单位！", "1/1", true},
    {Refused::LockedCurrency, "LockedCurrency", "此单据已被其他单据选择，不能修改币种！", "2/9", true},
    {Refused::EmptiedCurrency, "EmptiedCurrency", "币种不能为空！", "2/9", false},
    {Refused::RateNotAboveZero, "RateNotAboveZero", "汇率必须大于零！", "2/8", false},
    {Refused::NegativeTax, "NegativeTax", "不含税金额为正数时税额不能为负数！", "1,31", false},
};

const WayCase kWays[] = {
    {Way::Tab, "Tab"},
    {Way::Enter, "Enter"},
    {Way::ShiftTab, "ShiftTab"},
    {Way::Down, "Down"},
    {Way::Up, "Up"},
    {Way::Esc, "Esc"},
    {Way::ClickMemo, "ClickOnTheMemo"},
    {Way::ClickHeadField, "ClickOnAHeadField"},
    {Way::RightClickSheet, "RightClickOnTheSheet"},
    {Way::SaveButton, "SaveButton"},
    {Way::CtrlEnter, "CtrlEnter"},
    {Way::HostCloses, "HostClosesTheWindow"},
};

class LeavingChecksTest : public LinesTest, public ::testing::WithParamInterface<std::tuple<FieldCase, WayCase>> {
 protected:
  BillWindow& Shown(bool purchase) { return purchase ? static_cast<BillWindow&>(Purchase()) : Sale(); }

  // Shows the bill and types the value.
  void Open(Refused field) {
    switch (field) {
      case Refused::LockedSupplier:
        ShowPurchase(1);  // a line of it was received by a stock document
        Type("V001");
        return;
      case Refused::LockedCurrency:
        ShowPurchase(1);
        ClickField(Purchase(), 9);
        Type("USD");
        return;
      case Refused::EmptiedCurrency:
        NewSaleFor("C001");
        ClickField(Sale(), 9);
        Type("");
        return;
      case Refused::RateNotAboveZero:
        NewSaleFor("C001");
        ClickField(Sale(), 9);
        Type("USD");
        Tab();
        ClickField(Sale(), 8);
        Type("0");
        return;
      case Refused::NegativeTax: {
        NewSaleFor("C001");
        FrmSaleOrder& w = Sale();
        TypeCell(w, 1, G::colItem, "P101");
        TypeCell(w, 1, G::colQuantity, "10");
        ClickCell(w, 1, G::colCurrTax);
        Type("-1");
        return;
      }
    }
  }

  // What the place holds, and what would follow from a new value there.
  static std::string Held(Refused field, BillWindow& w) {
    switch (field) {
      case Refused::LockedSupplier:
        return w.lblHead(0).Tag() + "|" + w.lblHead(1).Caption() + "|" + w.lblField(4).Caption() + "|" +
               w.lblTitle(0).Tag() + "|" + w.GrdCol.TextMatrix(1, G::colDiscountRate);
      case Refused::LockedCurrency:
      case Refused::EmptiedCurrency:
      case Refused::RateNotAboveZero:
        return w.lblField(9).Caption() + "|" + std::to_string(Order(w).getFieldID(9)) + "|" + w.lblField(8).Caption();
      case Refused::NegativeTax:
        return w.GrdCol.TextMatrix(1, G::colCurrTax) + "|" + w.GrdCol.TextMatrix(1, G::colCurrAmountTax);
    }
    return {};
  }

  void Leave(Way way, BillWindow& w, bool purchase) {
    switch (way) {
      case Way::Tab: return Tab();
      case Way::Enter: return input::press(key::Return);
      case Way::ShiftTab: return ShiftTab();
      case Way::Down: return input::press(key::Down);
      case Way::Up: return input::press(key::Up);
      case Way::Esc: return input::press(key::Escape);
      case Way::ClickMemo: return input::click(w.lblMemo(1));
      case Way::ClickHeadField: return ClickField(w, 13);
      case Way::RightClickSheet: return input::click(w.LblBack, ui::RightButton);
      case Way::SaveButton: return input::click(w.cmdButton(4));
      case Way::CtrlEnter: return input::press(key::Return, ui::CtrlMask);
      case Way::HostCloses:
        ASSERT_EQ(purchase ? object->Unload_FrmPurchaseOrder() : object->Unload_FrmSaleOrder(), com::S_OK);
        Pump();
        return;
    }
  }

  long long Bills(bool purchase) {
    return Count(purchase ? "SELECT COUNT(*) FROM PurchaseOrder" : "SELECT COUNT(*) FROM SaleOrder");
  }
};

TEST_P(LeavingChecksTest, TheValueIsCheckedBeforeItIsWrittenAndRefusedOnce) {
  const auto& [field, way] = GetParam();
  Open(field.field);
  BillWindow& w = Shown(field.purchase);
  ASSERT_EQ(CellPlace(w), field.place) << "the value is typed on its field";
  const std::string held = Held(field.field, w);
  const long long bills = Bills(field.purchase);
  responder->clearRecords();

  Leave(way.way, w, field.purchase);

  std::vector<std::string> boxes = Boxes();
  if (way.way == Way::HostCloses) {
    // Closing still asks about the bill after the refusal: here its Yes keeps the window on the value.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes.back().find("的内容已经被修改，是否需要保存？"), std::string::npos) << boxes.back();
    boxes.pop_back();
  }
  EXPECT_EQ(boxes, std::vector<std::string>{field.refusal}) << "the refusal, said once, and nothing else";
  ASSERT_TRUE(w.IsLoaded()) << "the window stays open";
  EXPECT_EQ(CellPlace(w), field.place) << "the input stays on the field";
  EXPECT_TRUE(InputHasFocus(w));
  EXPECT_EQ(Held(field.field, w), held) << "the value was never written, nor anything that follows from it";
  EXPECT_EQ(Bills(field.purchase), bills) << "nothing was saved";
  if (field.purchase) {
    EXPECT_EQ(connection->Scalar("SELECT lngCustomerID || '/' || lngCurrencyID FROM PurchaseOrder WHERE "
                                 "lngPurchaseOrderID = 1")
                  .toText(),
              "4/1")
        << "the stored supplier and currency";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWayOutOfEveryField, LeavingChecksTest,
                         ::testing::Combine(::testing::ValuesIn(kFields), ::testing::ValuesIn(kWays)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A value typed and not yet committed goes with the bill wherever the bill is left to: it is committed
// first, so that leaving asks about it (or saves it) like any other change; only the close button, which
// closes without saving, drops it unasked.
enum class Leaving { HostCloses, HostNewBill, NextBill, CloseButton };

struct LeavingCase {
  Leaving how;
  const char* name;
  bool asked;        // the question whether to save the changed bill
  const char* note;  // the stored memo afterwards
  bool open;         // the window still shows a bill
};

class LeavingTheBillTest : public LinesTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingTheBillTest, TheTypedValueIsCommittedBeforeTheBillIsLeft) {
  const LeavingCase& c = GetParam();
  ShowPurchase(1);
  FrmPurchaseOrder& w = Purchase();
  input::click(w.lblMemo(1));
  input::press(key::End);
  input::typeText("（待确认）");
  ASSERT_EQ(CellPlace(w), "6/1") << "the memo's input is open, its text not committed";
  ASSERT_EQ(w.lblMemo(1).Caption(), "为销售订单XS0001备货");
  responder->clearRecords();
  if (c.asked) responder->answer(ui::vbNo);

  switch (c.how) {
    case Leaving::HostCloses:
      ASSERT_EQ(object->Unload_FrmPurchaseOrder(), com::S_OK);
      break;
    case Leaving::HostNewBill:
      ASSERT_TRUE(host->MainWindowObject().FindMenu("mnuEditNew")->Choose());
      break;
    case Leaving::NextBill:
      input::press(key::PageDown, ui::CtrlMask);
      break;
    case Leaving::CloseButton:
      input::click(w.cmdButton(5));
      break;
  }
  Pump();

  const std::vector<std::string> asked{"“CG0001”号采购订单的内容已经被修改，是否需要保存？"};
  EXPECT_EQ(Boxes(), c.asked ? asked : std::vector<std::string>{});
  EXPECT_EQ(connection->Scalar("SELECT strNote FROM PurchaseOrder WHERE lngPurchaseOrderID = 1").toText(), c.note);
  EXPECT_EQ(w.IsLoaded(), c.open);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTheBillTest,
    ::testing::Values(LeavingCase{Leaving::HostCloses, "HostCloses", true, "为销售订单XS0001备货", false},
                      LeavingCase{Leaving::HostNewBill, "HostNewBill", true, "为销售订单XS0001备货", true},
                      // The next bill saves the shown one first, the memo typed with it.
                      LeavingCase{Leaving::NextBill, "NextBill", false, "为销售订单XS0001备货（待确认）", true},
                      LeavingCase{Leaving::CloseButton, "CloseButton", false, "为销售订单XS0001备货", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lines_test
