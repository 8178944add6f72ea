// The execution buttons of both windows open the order execution dialog for the shown stored order.
#include "show/fixture.h"

#include "dialogs/frm_ps_order_info.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "purchase_order/frm_purchase_order.h"

namespace show_test {
namespace {

namespace in = ui::input;

TEST_F(ShowTest, TheExecutionButtonListsWhatExecutedTheStoredOrder) {
  struct Case {
    bool sale;
    int button;
    std::string amountTotal;  // the dialog's totals row, amount column
  };
  for (const Case& c : {Case{true, 6, "4,680.00"}, Case{false, 6, "8,256.00"}, Case{false, 12, "8,256.00"}}) {
    SCOPED_TRACE(std::string(c.sale ? "sale" : "purchase") + " button " + std::to_string(c.button));
    c.sale ? ShowSale(1) : ShowPurchase(1);
    brennick::BillWindow& w = c.sale ? static_cast<brennick::BillWindow&>(Sale()) : Purchase();
    int rows = 0;
    std::string totals;
    responder->onModal("frmPSOderInfo", [&](ui::Form& form) {
      auto& d = dynamic_cast<brennick::frmPSOderInfo&>(form);
      rows = static_cast<int>(d.grdList.Rows()) - 1;
      for (long k = 0; k < d.hlb.Count(); ++k) totals += d.hlb(k).Caption() + "|";
      in::press(ui::key::Escape);
    });
    w.cmdButton(c.button).Visible(true);  // button 12 is kept hidden by the window
    in::click(w.cmdButton(c.button));
    Pump();
    EXPECT_GT(rows, 0);
    EXPECT_NE(totals.find(c.amountTotal), std::string::npos) << totals;
  }
}

TEST_F(ShowTest, ANewBillHasNoExecutionToShowAndAVoidBillOpensNothing) {
  NewSale();
  EXPECT_FALSE(Sale().cmdButton(6).Enabled());

  ShowPurchase(1);
  responder->answer(ui::vbYes);  // yes, void it
  in::click(Purchase().chkPrint(1));
  Pump();
  ASSERT_EQ(Purchase().chkPrint(1).Value(), 1);
  bool opened = false;
  responder->onModal("frmPSOderInfo", [&](ui::Form&) { opened = true; });
  in::click(Purchase().cmdButton(6));
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace show_test
