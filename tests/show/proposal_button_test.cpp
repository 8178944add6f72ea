// The purchase window's proposal button: the dialog opens modally over the shown window, and the
// first order it writes is what the window shows next.
#include "show/fixture.h"

#include "dialogs/frm_make_order.h"
#include "platform/ui/input.h"
#include "purchase_order/frm_purchase_order.h"

namespace show_test {
namespace {

namespace in = ui::input;
using brennick::frmMakeOrder;

// A click on the mark cell of the row of an item.
void Mark(frmMakeOrder& d, const std::string& code) {
  d.MapColumnPositions();
  auto& g = d.GrdCol;
  for (long r = 1; r < g.Rows(); ++r)
    if (g.TextMatrix(r, d.PhysicalColumn(frmMakeOrder::colItem)).rfind(code + " ", 0) == 0) {
      in::clickAt(g, g.ColPos(1) + g.ColWidth(1) / 2.0, g.RowPos(r) + g.RowHeight(r) / 2.0);
      return;
    }
  ADD_FAILURE() << "no proposal row for " << code;
}

TEST_F(ShowTest, TheProposalButtonShowsTheFirstOrderItWrote) {
  NewPurchase();
  const host::Long written = Count("SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder") + 1;
  bool shown = false;
  responder->onModal("frmMakeOrder", [&](ui::Form& form) {
    shown = true;
    auto& d = dynamic_cast<frmMakeOrder&>(form);
    Mark(d, "A001");
    in::click(d.cmdOkCancel(0));
  });
  in::click(Purchase().cmdButton(7));
  Pump();
  ASSERT_TRUE(shown);
  EXPECT_EQ(Purchase().getID(), written);
  EXPECT_EQ(Count("SELECT lngItemID FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?", {written}), 1);
  EXPECT_FALSE(Purchase().Controller()->blnIsChanged);
}

TEST_F(ShowTest, AProposalThatWritesNothingLeavesTheShownBillUnchanged) {
  ShowPurchase(1);
  responder->onModal("frmMakeOrder", [&](ui::Form& form) { in::click(dynamic_cast<frmMakeOrder&>(form).cmdOkCancel(1)); });
  in::click(Purchase().cmdButton(7));
  Pump();
  EXPECT_EQ(Purchase().getID(), 1);
  EXPECT_FALSE(Purchase().Controller()->blnIsChanged);
}

}  // namespace
}  // namespace show_test
