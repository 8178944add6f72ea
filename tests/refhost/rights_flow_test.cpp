// Rights per operator, data rights per list entry, rights per bill type, and the approval flow kept in
// the database.
#include "fixture.h"
#include "platform/db/fault.h"
#include "platform/ui/form.h"

namespace {

using refhost_test::HostTest;

TEST_F(HostTest, NumberedRightsPerOperator) {
  struct Case {
    host::Long operatorID;
    host::Long right;
    bool holds;
  } cases[] = {
      {1, 5001, true}, {1, 690, true}, {1, 0, false},  // operator 1 holds every right; 0 is no right
      {2, 5001, true}, {2, 50, true},  {2, 5002, false}, {2, 690, false}, {2, -1, false},
  };
  for (const auto& c : cases) {
    LoginAs(c.operatorID);
    host::Integer result = 99;
    EXPECT_EQ(host->Rights()->HasRight(c.right, 0, result), c.holds) << c.operatorID << "/" << c.right;
    EXPECT_EQ(result, host::ToVb(c.holds));
  }
}

TEST_F(HostTest, DataRightsPerListEntry) {
  LoginAs(2);
  struct Case {
    host::Integer list;
    host::Long entry;
    bool may;
  } cases[] = {
      {2, 1, true},  {2, 2, false}, {2, 0, true},    // departments: only 1; none chosen is fine
      {55, 1, false}, {3, 1, false},                 // employees are under data rights, none granted
      {4, 2, true},  {4, 1, false},                  // statistic classes: only 2
      {17, 1, true}, {17, 2, true},                  // projects: every entry
      {5, 2, true},  {1, 3, true},                   // currencies and partners are not under data rights
      {999, 1, true},                                // a list the host does not keep
  };
  auto rights = host->Rights();
  for (const auto& c : cases) EXPECT_EQ(rights->HasDataRight(c.list, c.entry), c.may) << c.list << "/" << c.entry;

  LoginAs(1);
  EXPECT_TRUE(host->Rights()->HasDataRight(2, 2));  // the administrator may use every entry
}

TEST_F(HostTest, DataRightConditionNarrowsAQuery) {
  auto visible = [&] {
    const std::string condition = host->AccountBase()->Operator()->GetDataRightCondition("Department", "", "", true, true, 0);
    return Count("SELECT COUNT(*) FROM Department WHERE blnIsInActive = 0 AND " + condition);
  };
  EXPECT_EQ(visible(), 3);
  LoginAs(2);
  EXPECT_EQ(visible(), 1);
  EXPECT_EQ(host->AccountBase()->Operator()->GetDataRightCondition("Currencys", "", "", true, true, 0), "");
}

TEST_F(HostTest, RightsPerBillType) {
  auto rules = host->BusinessRules();
  EXPECT_EQ(rules->GetReceiptRightID(12, -1, 0), 5001);
  EXPECT_EQ(rules->GetReceiptRightID(12, 0, 0), 5002);
  EXPECT_EQ(rules->GetReceiptRightID(1, -1, 0), 5101);
  EXPECT_EQ(rules->GetReceiptRightID(777, -1, 0), 0);

  LoginAs(2);
  rules = host->BusinessRules();
  EXPECT_TRUE(rules->GetPrintedBillRight(12, false));   // may print printed sale orders again (5004)
  EXPECT_FALSE(rules->GetPrintedBillRight(12, true));   // may not change them (5003)
  bool right = false;
  EXPECT_FALSE(rules->HasBillViewRight(12, 1, right));  // sale order 1 was made by operator 1
  EXPECT_FALSE(right);
  EXPECT_TRUE(rules->HasBillViewRight(12, 2, right));   // sale order 2 is operator 2's own
  EXPECT_TRUE(rules->HasBillViewRight(12, 99, right));  // a bill that is not there hides nothing
  EXPECT_TRUE(right);
}

class ApprovalFlow : public HostTest {
 protected:
  host::Byte stored(const char* table, const char* key, host::Long id) {
    return static_cast<host::Byte>(
        Count(std::string("SELECT bytStatus FROM ") + table + " WHERE " + key + " = ?", {id}));
  }
};

TEST_F(ApprovalFlow, SubmitApproveCancelAndClearKeepTheStateInTheDatabase) {
  auto flow = host->Flow()->GetApprovalFlow();
  std::string a, b;

  EXPECT_TRUE(flow->SubmitForApproval(nullptr, 2, 12, 0));
  EXPECT_EQ(stored("SaleOrder", "lngSaleOrderID", 2), 1);
  EXPECT_FALSE(flow->SubmitForApproval(nullptr, 2, 12, 0));  // already in approval

  EXPECT_EQ(flow->CancelApproval(2, 12, 0, -1, a, b), "");  // withdrawn
  EXPECT_EQ(stored("SaleOrder", "lngSaleOrderID", 2), 0);
  EXPECT_NE(flow->CancelApproval(2, 12, 0, -1, a, b), "");  // nothing to withdraw: a reason

  EXPECT_TRUE(flow->SubmitForApproval(nullptr, 2, 12, 0));
  EXPECT_TRUE(host->FlowObject().Approve(12, 2));
  EXPECT_EQ(stored("SaleOrder", "lngSaleOrderID", 2), 2);
  EXPECT_FALSE(host->FlowObject().Approve(12, 2));
  EXPECT_EQ(flow->CancelApproval(2, 12, 0, -1, a, b), "");  // the approval is cancelled
  EXPECT_EQ(host->FlowObject().StatusOf(12, 2), 0);

  EXPECT_TRUE(flow->SubmitForApproval(nullptr, 1, 1, 0));
  EXPECT_EQ(stored("PurchaseOrder", "lngPurchaseOrderID", 1), 1);
  EXPECT_TRUE(flow->ClearApprovalFlow(1, 1, 0));
  EXPECT_EQ(stored("PurchaseOrder", "lngPurchaseOrderID", 1), 0);
  EXPECT_TRUE(flow->ClearApprovalFlow(1, 1, 0));  // a bill out of the flow stays out

  EXPECT_EQ(Count("SELECT COUNT(*) FROM ApprovalFlowLog"), 7);
  EXPECT_EQ(connection->Scalar("SELECT group_concat(strAction, ',') FROM (SELECT strAction FROM ApprovalFlowLog "
                               "ORDER BY lngLogID)")
                .toText(),
            "submit,withdraw,submit,approve,cancel,submit,clear");
}

TEST_F(ApprovalFlow, RefusesBillsThatAreNotThere) {
  auto flow = host->Flow()->GetApprovalFlow();
  std::string a, b;
  EXPECT_FALSE(flow->SubmitForApproval(nullptr, 99, 12, 0));
  EXPECT_FALSE(flow->SubmitForApproval(nullptr, 0, 12, 0));
  EXPECT_NE(flow->CancelApproval(99, 12, 0, -1, a, b), "");
  EXPECT_THROW(flow->SubmitForApproval(nullptr, 1, 13, 0), host::Error);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ApprovalFlowState"), 0);
}

TEST_F(ApprovalFlow, ClearingInsideADeleteIsUndoneByItsRollback) {
  auto flow = host->Flow()->GetApprovalFlow();
  ASSERT_TRUE(flow->SubmitForApproval(nullptr, 2, 12, 0));
  connection->BeginTrans();
  EXPECT_TRUE(flow->ClearApprovalFlow(2, 12, 0));
  EXPECT_EQ(stored("SaleOrder", "lngSaleOrderID", 2), 0);
  connection->RollbackTrans();
  EXPECT_EQ(stored("SaleOrder", "lngSaleOrderID", 2), 1);
  EXPECT_EQ(host->FlowObject().StatusOf(12, 2), 1);
}

// A clerk's save takes a bill in approval out of the flow and changes its price, committed on another
// connection before each statement of the approver's approval in turn: the approver approves the bill
// as it was submitted, or finds it out of the flow and approves nothing; never the changed price.
TEST(ApprovalAcrossConnections, TheApproverNeverApprovesABillASaveTookOutOfTheFlow) {
  refhost_test::TempFile file;
  refhost_test::DemoDatabase(file.path())->Close();
  auto mine = db::Connection::Open(file.path());
  auto theirs = db::Connection::Open(file.path());
  // Their save does not wait for the approver's transaction: it finds the file held and is made after it.
  theirs->Execute("PRAGMA busy_timeout = 0");
  refhost::ReferenceHost approver(mine), clerk(theirs);
  const auto price = [&] {
    return mine->Scalar("SELECT dblPrice FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 3").toDouble();
  };
  const double submitted = price();
  // The save as the window makes it: inside its transaction, the bill still as the clerk loaded it (in
  // approval) leaves the flow and takes the new price; a bill approved meanwhile is refused.
  const auto save = [&] {
    db::Transaction tx(*theirs);
    if (clerk.FlowObject().StatusOf(12, 2) != 1) return;
    ASSERT_TRUE(clerk.Flow()->GetApprovalFlow()->ClearApprovalFlow(2, 12, 0));
    theirs->Execute("UPDATE SaleOrderDetail SET dblPrice = dblPrice + 1 WHERE lngSaleOrderDetailID = 3");
    tx.Commit();
  };
  long k = 1;
  for (;; ++k) {
    SCOPED_TRACE("their save before statement " + std::to_string(k));
    mine->Execute("UPDATE SaleOrderDetail SET dblPrice = ?1 WHERE lngSaleOrderDetailID = 3", {submitted});
    mine->Execute("DELETE FROM ApprovalFlowState");
    mine->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 2");
    ASSERT_TRUE(approver.Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, 2, 12, 0));
    bool landed = false, approved = false, fired = false;
    {
      db::fault::Plan plan(*mine, k, [&] {
        try {
          save();
          landed = true;
        } catch (const db::Error& e) {
          EXPECT_EQ(e.kind(), db::ErrorKind::Busy) << e.what();
        }
      });
      approved = approver.FlowObject().Approve(12, 2);
      fired = plan.Fired();
    }
    if (!fired) break;
    if (!landed) save();
    const auto status = mine->Scalar("SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = 2").toLong();
    EXPECT_EQ(status, approver.FlowObject().StatusOf(12, 2));
    if (approved) {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(price(), submitted) << "the approved bill took the price of a save that left the flow";
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(price(), submitted + 1);
    }
    ASSERT_LT(k, 50);
  }
  EXPECT_GT(k, 5) << "their save stepped in throughout the approval";
}

TEST_F(ApprovalFlow, EveryChangeIsPostedToTheListedWindows) {
  ui::Form sale("FrmSaleOrder"), purchase("FrmPurchaseOrder");
  auto list = host->System()->WindowList();
  auto saleControl = list->Add(&sale);
  auto purchaseControl = list->Add(&purchase);
  ASSERT_TRUE(host->Flow()->GetApprovalFlow()->SubmitForApproval(&sale, 2, 12, 0));
  EXPECT_EQ(saleControl->Messages(), std::vector<host::Long>{71});
  EXPECT_EQ(purchaseControl->Messages(), std::vector<host::Long>{71});
  // The window that acted takes its own notice away.
  saleControl->MessageList()->Remove("71");
  EXPECT_TRUE(saleControl->Messages().empty());

  host::Long id = 2, type = 12, value = 0;
  host->Flow()->ShowApprovalFlow(id, type, value);
  ASSERT_EQ(host->FlowObject().Shown().size(), 1u);
  EXPECT_EQ(host->FlowObject().Shown()[0], std::make_pair(host::Long{12}, host::Long{2}));
  list->Remove(&sale);
  list->Remove(&purchase);
}

}  // namespace
