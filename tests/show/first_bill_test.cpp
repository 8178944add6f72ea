// The first bill of a fresh window is a stored bill that opens no input (approved, another maker's,
// void): its check boxes work as they do after any other bill, from a click through to the database.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controller/bill_grid.h"
#include "fixture.h"
#include "platform/com/dispatch.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace show_test {
namespace {

class FirstBillTest : public ShowTest {
 protected:
  // A window of its own from NewBillFrom, whose first bill is the stored bill ID.
  brennick::BillWindow& FreshWindowShowing(int kind, host::Long id) {
    fresh_.reset();
    EXPECT_EQ(object->NewBillFrom(kind, fresh_.put()), com::S_OK);
    com::call(fresh_.get(), "ShowAOldBill", {com::Variant(static_cast<std::int32_t>(id))});
    Pump();
    auto* w = dynamic_cast<brennick::BillWindow*>(ui::FromHandle(com::getProperty(fresh_.get(), "hWnd").toI4()));
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // The host closes the window; whatever is still asked is answered No, so only what was saved stays.
  void CloseFresh() {
    responder->onBox([](const ui::BoxRecord&) { return std::optional<int>(ui::vbNo); });
    com::call(fresh_.get(), "Unload");
    Pump();
    responder->onBox(nullptr);
    fresh_.reset();
  }
  com::ComPtr<com::IDispatch> fresh_;
};

TEST_F(FirstBillTest, TheBoxesOfAStoredBillThatOpensNoInputWorkInAFreshWindow) {
  enum class State { Approved, OtherMaker, Void };
  struct Kind {
    int receiptType;
    std::string head, id;
    host::Long bill;
  };
  const Kind kinds[] = {{12, "SaleOrder", "lngSaleOrderID", 2}, {1, "PurchaseOrder", "lngPurchaseOrderID", 1}};
  struct Case {
    State state;
    int box;              // 2 the close box, 0 the to-print box
    bool closedPeriod;    // the bill's date lies in a closed period: the box is written at once
    int linesClosed;      // -1: every line of the bill stored closed, 0: none
    int toPrint;          // blnIsPrint stored afterwards; -1 for either
    int purchaseToPrint;  // the same on the purchase window, where another maker's boxes are locked
  };
  const Case cases[] = {
      // An approved bill's lines may be closed and it may be marked for printing (saved, or at once).
      {State::Approved, 2, false, -1, 0, 0},
      {State::Approved, 2, true, -1, 0, 0},
      {State::Approved, 0, false, 0, 1, 1},
      {State::Approved, 0, true, 0, 1, 1},
      // Another maker's bill: the close box is locked; the to-print mark, all the sale window lets another
      // operator change, is written at once in a closed period and saved alone in an open one.
      {State::OtherMaker, 2, false, 0, 0, 0},
      {State::OtherMaker, 2, true, 0, 0, 0},
      {State::OtherMaker, 0, false, 0, 1, 0},
      {State::OtherMaker, 0, true, 0, 1, 0},
      // A void bill stays void and its lines are never closed.
      {State::Void, 2, false, 0, -1, -1},
      {State::Void, 2, true, 0, -1, -1},
      {State::Void, 0, false, 0, -1, -1},
      {State::Void, 0, true, 0, -1, -1},
  };
  const char* const names[] = {"approved", "another maker's", "void"};
  for (const Kind& k : kinds)
    for (const Case& c : cases) {
      SCOPED_TRACE(k.head + " " + names[static_cast<int>(c.state)] + (c.box == 2 ? ", close box" : ", to-print box") +
                   (c.closedPeriod ? ", closed period" : ", open period"));
      const std::string where = " WHERE " + k.id + " = ?1";
      connection->Execute("UPDATE " + k.head + " SET bytStatus = ?2, lngOperatorID = ?3, blnIsVoid = ?4, blnIsPrint = 0, "
                          "strDate = ?5" + where,
                          {k.bill, c.state == State::Approved ? 2 : 0, c.state == State::OtherMaker ? 2 : 1,
                           c.state == State::Void ? 1 : 0, c.closedPeriod ? "2026-02-10" : "2026-03-10"});
      connection->Execute("UPDATE " + k.head + "Detail SET blnIsClose = 0" + where, {k.bill});

      brennick::BillWindow& w = FreshWindowShowing(k.receiptType, k.bill);
      ui::input::click(w.chkPrint(c.box));
      Pump();
      ui::input::press(ui::key::Return, ui::CtrlMask);  // saved, when there is anything to save
      Pump();
      CloseFresh();

      const long long lines = Count("SELECT COUNT(*) FROM " + k.head + "Detail" + where, {k.bill});
      EXPECT_EQ(Count("SELECT COUNT(*) FROM " + k.head + "Detail" + where + " AND blnIsClose <> 0", {k.bill}),
                c.linesClosed == -1 ? lines : 0);
      const int toPrint = k.receiptType == 12 ? c.toPrint : c.purchaseToPrint;
      if (toPrint != -1) {
        EXPECT_EQ(Count("SELECT blnIsPrint FROM " + k.head + where, {k.bill}), toPrint);
      }
      EXPECT_EQ(Count("SELECT blnIsVoid FROM " + k.head + where, {k.bill}), c.state == State::Void ? 1 : 0);
      EXPECT_EQ(Count("SELECT bytStatus FROM " + k.head + where, {k.bill}), c.state == State::Approved ? 2 : 0);
      responder->clearRecords();
    }
}

}  // namespace
}  // namespace show_test
