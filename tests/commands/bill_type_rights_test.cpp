// The purchase window's bill commands follow the edit right of the bill type the window works with, not
// that of the default purchase-order type: with an import type as the class's default, its edit right
// alone decides whether the maker may submit the bill, propose orders and choose sale-order lines for it.
// A viewer of another maker's bill, who may only look at bills of the type, gets none of them. (The
// execution information only shows.)
#include "commands/fixture.h"
#include "controller/cls_order.h"

namespace commands_test {
namespace {

TEST_F(CommandsTest, PurchaseCommandsFollowTheEditRightOfTheShownBillsType) {
  struct Case {
    const char* name;
    host::Long right;  // the right operator 2 holds besides its own
    host::Long maker;  // of the bill shown
    bool commands;     // approval, proposal and sale-order-line buttons enabled
  };
  const Case cases[] = {
      {"the default purchase type's right only", 5101, 2, false},
      {"the import type's right", 5111, 2, true},
      // The view right of the default purchase type besides the import type's: bills of others are seen.
      {"a viewer of another maker's bill", 5102, 1, false},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh(first);
    connection->Execute("UPDATE BillType SET blnIsDefault = 0 WHERE lngBillTypeID = 1");
    connection->Execute(
        "INSERT INTO BillType (lngBillTypeID, strBillTypeName, bytBillClass, lngReceiptTypeID, blnIsDefault, "
        "lngDefaultTemplateID, strDefaultPrefix, lngEditRightID, lngViewOthersRightID, lngModifyPrintedRightID, "
        "lngReprintRightID, intOrder) VALUES (101, '进口采购订单', 1, 1, 1, 2, 'JK', 5111, 5112, 5113, 5114, 2)");
    // Both may see bills of the import type.
    connection->Execute("INSERT INTO OperatorRight VALUES (2, ?1), (2, 5112), (2, 1200)", {c.right});
    connection->Execute("INSERT INTO OperatorDataRight VALUES (2, 2, 2)");  // the bill's department
    connection->Execute("UPDATE PurchaseOrder SET lngOperatorID = ?1 WHERE lngPurchaseOrderID = 1", {c.maker});
    Login(2);
    ShowPurchase(1);
    FrmPurchaseOrder& w = Purchase();
    ASSERT_TRUE(w.Controller()) << "the bill is shown";
    ASSERT_EQ(w.Controller()->lngNowID, 1);
    ASSERT_EQ(w.lblHead(2).Tag(), "101");
    const int approval = w.Policy().approvalButton;
    ASSERT_FALSE(w.picNoRight.Visible()) << "the bill is shown in full";
    for (int button : {approval, 7, 13}) EXPECT_EQ(w.cmdButton(button).Enabled(), c.commands) << button;
    // Submitting for approval is what the button is there for; disabled, it submits nothing.
    w.cmdButton(approval).Visible(true);  // kept hidden as designed
    Click(w.cmdButton(approval));
    EXPECT_EQ(Count("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), c.commands ? 1 : 0);
  }
}

}  // namespace
}  // namespace commands_test
