// The reference host's checks of a written bill and its positioning on a stored detail line, on the
// demo database.
#include <gtest/gtest.h>

#include <memory>

#include "boundary/demo_company.h"
#include "platform/db/db.h"
#include "refhost/business_rules.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"

namespace sale_write_test {
namespace {

class SaveChecksTest : public ::testing::Test {
 protected:
  // SetUp runs for each test, building a new reference host on the connection that DemoCompany
  // returns.
  void SetUp() override {
    connection = test_support::DemoCompany();
    host = std::make_unique<refhost::ReferenceHost>(connection);
  }
  refhost::BusinessRules& Rules() { return host->BusinessRulesObject(); }

  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<refhost::ReferenceHost> host;
};

TEST_F(SaveChecksTest, ChecksPassOnTheDemoBillAndFailOnWhatTheyTest) {
  bool passed = false;
  // The checks report in different ways. CheckSavedBill and CheckSavedSaleBill return -1 for a
  // bill that passes and 0 otherwise. CheckSavedBillRows returns how many lines fail.
  // CheckSavedBillCommon and CheckSavedBillRule leave their answer in `passed`.
  EXPECT_EQ(Rules().CheckSavedBill(nullptr, 1, -1, 99), -1);
  EXPECT_EQ(Rules().CheckSavedSaleBill(0, 12, 1, -1), -1);
  EXPECT_EQ(Rules().CheckSavedBillRows(12, 1, 0, ""), 0);
  Rules().CheckSavedBillCommon(0, 12, 1, -1, passed);
  EXPECT_TRUE(passed);
  Rules().CheckSavedBillRule(0, 12, 1, -1, "首营审批", passed);
  EXPECT_TRUE(passed);

  // A bill that is not there passes nothing.
  EXPECT_EQ(Rules().CheckSavedBill(nullptr, 999, -1, 99), 0);
  EXPECT_EQ(Rules().CheckSavedSaleBill(0, 12, 999, -1), 0);
  Rules().CheckSavedBillCommon(0, 12, 999, -1, passed);
  EXPECT_FALSE(passed);

  // With item 2 inactive, bill 1 fails the sale check, and exactly one of its lines is counted as
  // failing.
  connection->Execute("UPDATE Item SET blnIsInActive = 1 WHERE lngItemID = 2");
  EXPECT_EQ(Rules().CheckSavedSaleBill(0, 12, 1, -1), 0);
  EXPECT_EQ(Rules().CheckSavedBillRows(12, 1, 0, ""), 1) << "one line names the inactive item";

  connection->Execute("UPDATE Customer SET blnIsInActive = 1 WHERE lngCustomerID = 1");
  // With customer 1 inactive, the "首营审批" rule fails on bill 1, while the "证照有效期" rule still
  // passes.
  Rules().CheckSavedBillRule(0, 12, 1, -1, "首营审批", passed);
  EXPECT_FALSE(passed);
  Rules().CheckSavedBillRule(0, 12, 1, -1, "证照有效期", passed);
  EXPECT_TRUE(passed) << "a rule with nothing kept to test passes";
}

TEST_F(SaveChecksTest, SeekDetailRowStandsOnTheLineOrSaysItIsNotThere) {
  auto rs = connection->OpenResultset("SELECT * FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 ORDER BY "
                                      "lngSaleOrderDetailID",
                                      db::CursorType::Dynamic, db::LockType::Values, {1});
  db::Value found;
  struct Case {
    long id;
    const char* column;
    bool expected;
  };
  // The cases are: detail 2 found through the named key column; detail 1 found with an empty
  // column name; detail 3, which is not on bill 1; and detail 2 asked through a column that does
  // not exist.
  for (const Case& c : {Case{2, "lngSaleOrderDetailID", true}, Case{1, "", true}, Case{3, "", false},
                        Case{2, "noSuchColumn", false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Rules().SeekDetailRow(*rs, c.id, found, c.column), c.expected);
    // On a hit the resultset stands on that line and `found` holds its ID, so both must equal the
    // ID asked for.
    if (c.expected) {
      EXPECT_EQ((*rs)["lngSaleOrderDetailID"].toLong(), c.id);
      EXPECT_EQ(found.toLong(), c.id);
    }
  }
}

}  // namespace
}  // namespace sale_write_test
