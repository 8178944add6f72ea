// New bills on a bound window over the demo database: reserved numbers, the default bill type and
// template, numbers given back, the serial limit, rights, the FastInput carry-over and the check boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controller/fixture.h"
#include "host/base_class.h"
#include "refhost/reference_host.h"

namespace {

using controller_test::TestBillWindow;
using host::Long;

// Fixture that adds four helpers to BillTest: starting a new bill the way the window does,
// counting reserved numbers, opening a shown window, and switching the logged-in operator.
class NewBillTest : public controller_test::BillTest {
 protected:
  // A new bill as the window starts one: type and template from the defaults, prefix "XS", numbered;
  // the window remembers the number it reserved.
  void NewBill(TestBillWindow& w, Long billType = 0, const std::string& prefix = "XS") {
    Long found = -1;
    // The arguments true and 1 ask for a fresh bill with a reserved number; the audit test below
    // passes false and 2 and gets a lookup instead. With billType 0 the controller picks the
    // default type, which the first test reads back as type 12.
    w.Controller()->GetANewBill(0, billType, prefix, true, 1, found);
    // Later steps compare against these two window fields: GetNextNO checks the proposal, and
    // AskSaveChanges gives the number back. So they must hold exactly what the controller has just
    // displayed.
    w.strNewReceiptNO = w.lblField(2).Caption();
    w.NewReceiptDate = w.lblField(3).Caption();
  }
  // Counts reservations of one serial under one prefix, pinned to March 2026, the period of the
  // demo date 2026-03-20. A result of 1 means the number is held and 0 means it was released or
  // never taken.
  long long Reserved(const std::string& prefix, long long serial) {
    return Count("SELECT COUNT(*) FROM ReceiptNumber WHERE intYear = 2026 AND bytPeriod = 3 AND strPrefix = ?1 "
                 "AND lngSerial = ?2",
                 {prefix, serial});
  }
  // Shown as the host shows a bill window: new bills are started on an arranged sheet.
  TestBillWindow& Shown() {
    TestBillWindow& w = Open();
    w.Show();
    return w;
  }
  // Drops every open window and clears the handed-over host before the replacement is built. The
  // new host is handed over only once it exists, so windows opened afterwards run under the given
  // operator with organization 0 and an empty string.
  void LoginAs(Long operatorID) {
    windows.clear();
    controller_test::HandOver(nullptr);
    host = std::make_unique<refhost::ReferenceHost>(connection, refhost::Login{operatorID, 0, ""});
    controller_test::HandOver(host.get());
  }
};

TEST_F(NewBillTest, NewBillTakesDefaultsAndNextNumberOfItsPeriodAndPrefix) {
  TestBillWindow& w = Shown();
  // Set beforehand so that the false expected after NewBill shows that starting a bill clears the
  // flag.
  w.Controller()->blnIsChanged = true;
  NewBill(w);
  brennick::clsOrder& order = *w.Controller();
  // XS 1 and 2 of March are booked by the stored demo bills.
  EXPECT_EQ(w.lblField(2).Caption(), "XS0003");
  // Exactly one ReceiptNumber row is written for the shown serial.
  EXPECT_EQ(Reserved("XS", 3), 1);
  EXPECT_EQ(w.lblField(3).Caption(), "2026-03-20");
  EXPECT_EQ(w.lblHead(2).Tag(), "12");
  EXPECT_EQ(w.lblHead(3).Caption(), "销售订单");
  EXPECT_EQ(w.lblHead(4).Tag(), "1");
  EXPECT_FALSE(w.lblHead(5).Caption().empty());
  EXPECT_EQ(w.lblMemo(3).Tag(), "1");
  EXPECT_EQ(w.lblMemo(3).Caption(), "管理员");
  EXPECT_EQ(w.lblMemo(5).Tag(), "0");
  EXPECT_EQ(w.lblMemo(5).Caption(), "未审批");
  EXPECT_EQ(w.cmdButton(11).Caption(), "申请审批(&S)");
  // One fixed header row plus one empty line to type into.
  EXPECT_EQ(w.GrdCol.Rows(), 2);
  // An ID of 0 marks the bill as not yet stored.
  EXPECT_EQ(order.lngNowID, 0);
  EXPECT_FALSE(order.blnIsChanged);
  EXPECT_TRUE(order.blnChangeEvent);
  EXPECT_EQ(order.HeadField(9).lngID, 1);
  EXPECT_TRUE(order.HeadField(8).blnReadOnly);
  // Year and period follow the bill date 2026-03-20, giving 2026 and 3.
  EXPECT_EQ(order.intAccountYear, 2026);
  EXPECT_EQ(order.bytAccountPeriod, 3);
}

TEST_F(NewBillTest, WindowsGetDifferentNumbersAndPrefixesCountApart) {
  TestBillWindow& a = Shown();
  TestBillWindow& b = Shown();
  TestBillWindow& c = Shown();
  // Each window keeps its reservation: a takes XS0003, so b finds 3 held and gets XS0004.
  NewBill(a);
  NewBill(b);
  // Prefix WX counts on its own from serial 1, and bill type 112 brings its own caption.
  NewBill(c, 112, "WX");
  EXPECT_EQ(a.lblField(2).Caption(), "XS0003");
  EXPECT_EQ(b.lblField(2).Caption(), "XS0004");
  EXPECT_EQ(c.lblField(2).Caption(), "WX0001");
  EXPECT_EQ(c.lblHead(3).Caption(), "外销订单");
}

TEST_F(NewBillTest, NumberOfDroppedNewBillIsGivenBack) {
  TestBillWindow& a = Shown();
  NewBill(a);
  ASSERT_EQ(Reserved("XS", 3), 1);
  // Dropping an untouched new bill releases its reserved serial; the count below falls from 1 to
  // 0.
  EXPECT_TRUE(a.AskSaveChanges());  // unchanged and unsaved: nothing to ask
  EXPECT_EQ(Reserved("XS", 3), 0);
  TestBillWindow& b = Shown();
  NewBill(b);
  // The released XS0003 is handed out again instead of skipping to XS0004.
  EXPECT_EQ(b.lblField(2).Caption(), "XS0003");
}

TEST_F(NewBillTest, SerialPast9999IsRefusedAndShownNumberKept) {
  // The recursive CTE yields i = 1 through 9999, filling every four-digit ZZ serial of March 2026
  // for bill type 12.
  connection->Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
      "INSERT INTO ReceiptNumber (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial, bytState, "
      "lngOrganizationID, lngOperatorID) SELECT 2026, 3, 12, 'ZZ', i, 2, 1, 1 FROM n");
  TestBillWindow& w = Shown();
  // Preset so the check below shows that a refused number leaves the shown caption untouched.
  w.lblField(2).Caption("ZZ9999");
  NewBill(w, 12, "ZZ");
  EXPECT_EQ(w.lblField(2).Caption(), "ZZ9999");
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "单据号不能超过9999！");
  EXPECT_EQ(responder->boxes()[0].caption, "新增单据");
  EXPECT_EQ(responder->boxes()[0].style, 8256);
  // No row past 9999 was added, so the refusal reserved nothing.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber WHERE strPrefix = 'ZZ'"), 9999);
}

TEST_F(NewBillTest, OperatorWithoutPriceAndPrintedRightsGetsReadOnlyPrintedBill) {
  // Operator 2 lacks the price, discount and modify-printed rights but may still print a printed
  // bill.
  LoginAs(2);
  TestBillWindow& w = Shown();
  brennick::clsOrder& order = *w.Controller();
  EXPECT_FALSE(order.blnModifyPrice());
  EXPECT_FALSE(order.blnModifyDiscountRate());
  EXPECT_TRUE(order.blnPrintPrintedBill());
  EXPECT_FALSE(order.blnModifyPrintedBill());
  NewBill(w);
  EXPECT_TRUE(order.mblnEdit());
  // Once the bill is marked printed, an operator without the modify-printed right loses editing
  // and the check boxes.
  order.blnIsPrinted(true);
  EXPECT_FALSE(order.mblnEdit());
  EXPECT_FALSE(order.blnMayChange);
  EXPECT_FALSE(w.chkPrint(1).Enabled());
  EXPECT_FALSE(w.chkPrint(2).Enabled());
  EXPECT_TRUE(w.cmdButton(w.cmdButton.Count() - 2).Enabled());  // reprinting is allowed
}

TEST_F(NewBillTest, AdministratorHasEveryRight) {
  TestBillWindow& w = Shown();
  brennick::clsOrder& order = *w.Controller();
  EXPECT_TRUE(order.blnModifyPrice());
  EXPECT_TRUE(order.blnModifyDiscountRate());
  EXPECT_TRUE(order.blnModifyPrintedBill());
  NewBill(w);
  // The administrator keeps editing after the same step that locked operator 2 out.
  order.blnIsPrinted(true);
  EXPECT_TRUE(order.mblnEdit());
}

TEST_F(NewBillTest, FastInputCarriesTheHeadButNotNumberDateNoteOrVoid) {
  TestBillWindow& w = Shown();
  brennick::clsOrder& order = *w.Controller();
  NewBill(w);
  order.blnChangeEvent = false;
  w.lblHead(0).Tag("2");
  w.lblHead(1).Caption("新华书店");
  w.lblField(4).Caption("张三");
  order.HeadField(4).lngID = 3;
  w.lblTitle(0).Tag("3");
  w.lblTitle(1).Caption("天津港");
  w.lblNote(0).Caption("说明文字");
  w.lblMemo(1).Caption("旧备注");
  w.chkPrint(0).Value(1);
  w.chkPrint(1).Value(1);
  // Keeps the current head. The NewBill that follows clears it, as the assertion on lblHead(1)
  // shows, and loadBillFromPre copies it back.
  order.saveBillToNext();
  NewBill(w);
  ASSERT_EQ(w.lblHead(1).Caption(), "");
  order.loadBillFromPre();
  EXPECT_EQ(w.lblHead(0).Tag(), "2");
  EXPECT_EQ(w.lblHead(1).Caption(), "新华书店");
  EXPECT_EQ(w.lblField(4).Caption(), "张三");
  EXPECT_EQ(order.HeadField(4).lngID, 3);
  EXPECT_EQ(w.lblTitle(0).Tag(), "3");
  EXPECT_EQ(w.lblTitle(1).Caption(), "天津港");
  EXPECT_EQ(w.lblNote(0).Caption(), "说明文字");
  // The old memo and check box 1 are not carried, while check box 0 is.
  EXPECT_EQ(w.lblMemo(1).Caption(), "");
  EXPECT_EQ(w.chkPrint(0).Value(), 1);
  EXPECT_EQ(w.chkPrint(1).Value(), 0);
  // XS0003 is still held by the first NewBill, so the second one reserved XS0004. Carrying the
  // head keeps that new number and the date.
  EXPECT_EQ(w.lblField(2).Caption(), "XS0004");
  EXPECT_EQ(w.lblField(3).Caption(), "2026-03-20");
  // Carried content counts as a change to the new bill.
  EXPECT_TRUE(order.blnIsChanged);
}

TEST_F(NewBillTest, NothingIsCarriedIntoAnApprovedBill) {
  TestBillWindow& w = Shown();
  brennick::clsOrder& order = *w.Controller();
  NewBill(w);
  w.lblHead(1).Caption("新华书店");
  order.saveBillToNext();
  NewBill(w);
  // Tag 2 on the status memo stands for an approved bill, against the 0 of an unapproved one. With
  // it set, loadBillFromPre copies nothing and leaves blnIsChanged false.
  w.lblMemo(5).Tag("2");
  order.loadBillFromPre();
  EXPECT_EQ(w.lblHead(1).Caption(), "");
  EXPECT_FALSE(order.blnIsChanged);
}

// A stored demo bill moved into the closed February.
class CheckBoxTest : public NewBillTest {
 protected:
  // Moves stored sale order 1 to the given date, clears its print flag and reopens all its lines.
  // A new bill is then started and the controller is pointed at ID 1 with that date, and the three
  // check boxes are made visible so clicks on them count.
  TestBillWindow& StoredBill(const std::string& date) {
    connection->Execute("UPDATE SaleOrder SET strDate = ?1, blnIsPrint = 0 WHERE lngSaleOrderID = 1", {date});
    connection->Execute("UPDATE SaleOrderDetail SET blnIsClose = 0 WHERE lngSaleOrderID = 1");
    TestBillWindow& w = Shown();
    NewBill(w);
    brennick::clsOrder& order = *w.Controller();
    // With a nonzero ID the controller treats the window as holding stored bill 1 rather than a
    // new one.
    order.lngNowID = 1;
    w.lblField(3).Caption(date);
    order.blnChangeEvent = false;
    for (int i = 0; i < 3; ++i) w.chkPrint(i).Visible(true);
    return w;
  }
};

TEST_F(CheckBoxTest, ClosedPeriodWritesMarksAtOnce) {
  TestBillWindow& w = StoredBill("2026-02-10");
  brennick::clsOrder& order = *w.Controller();
  // Bill 1 must have lines, or the zero count of open lines after the click would prove nothing.
  ASSERT_GT(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1"), 0);
  // Snapshots of other bills, to show that the writes reach bill 1 only.
  const long long otherPrint = Count("SELECT blnIsPrint FROM SaleOrder WHERE lngSaleOrderID = 2");
  const long long otherOpen = Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID <> 1 AND blnIsClose = 0");
  w.chkPrint(2).Value(1);
  // In a closed period the click is written at once and returns false. Box 2 closes every line of
  // bill 1, and box 0 below sets its print flag.
  EXPECT_FALSE(order.CHK_CLICK(2));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = 1 AND blnIsClose = 0"), 0);
  w.chkPrint(0).Value(1);
  EXPECT_FALSE(order.CHK_CLICK(0));
  EXPECT_EQ(Count("SELECT blnIsPrint FROM SaleOrder WHERE lngSaleOrderID = 1"), 1);
  EXPECT_EQ(Count("SELECT blnIsPrint FROM SaleOrder WHERE lngSaleOrderID = 2"), otherPrint);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID <> 1 AND blnIsClose = 0"), otherOpen);
  // Writing straight to the database leaves nothing unsaved in the window.
  EXPECT_FALSE(order.blnIsChanged);
}

TEST_F(CheckBoxTest, OpenPeriodOrNewBillOnlyMarksTheBox) {
  struct Case {
    const char* date;
    Long nowID;
  } cases[] = {{"2026-03-10", 1}, {"2026-02-10", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    TestBillWindow& w = StoredBill(c.date);
    brennick::clsOrder& order = *w.Controller();
    order.lngNowID = c.nowID;
    w.chkPrint(2).Value(1);
    // The click returns true and only records where the input happened, region CheckBox and index
    // 2. No line anywhere in SaleOrderDetail gets closed.
    EXPECT_TRUE(order.CHK_CLICK(2));
    EXPECT_TRUE(order.blnIsChanged);
    EXPECT_EQ(order.bytRegion, brennick::InputRegion::CheckBox);
    EXPECT_EQ(order.bytIndex, 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail WHERE blnIsClose <> 0"), 0);
  }
}

TEST_F(NewBillTest, NextNumberAfterRefusedSave) {
  TestBillWindow& w = Shown();
  brennick::clsOrder& order = *w.Controller();
  struct Case {
    const char* shown;
    const char* date;
    bool proposed;
    const char* after;
  } cases[] = {
      {"XS0001", "2026-03-20", true, "XS0003"},   // greatest stored XS serial of March is 2
      {"XS0003", "2026-03-20", false, "XS0003"},  // already the proposal
      {"XS0001", "2026-04-02", false, "XS0001"},  // no bill in April yet
      {"QQ0001", "2026-03-20", false, "QQ0001"},  // no bill with that prefix
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + " " + c.date);
    w.lblField(2).Caption(c.shown);
    w.lblField(3).Caption(c.date);
    // Cleared so that the last check shows whether GetNextNO itself stored a new proposal.
    w.strNewReceiptNO.clear();
    // GetNextNO returns true only when it replaces the shown number. For example, XS0001 in March
    // becomes XS0003, one past stored serial 2; a number already equal to the proposal, or with no
    // bill of that month or prefix, is left as it stands.
    EXPECT_EQ(order.GetNextNO(), c.proposed);
    EXPECT_EQ(w.lblField(2).Caption(), c.after);
    EXPECT_EQ(w.strNewReceiptNO, c.proposed ? c.after : "");
  }
}

TEST_F(NewBillTest, StoredNumberIsReReadAndViewerSeesNewestBill) {
  TestBillWindow& w = Shown();
  brennick::clsOrder& order = *w.Controller();
  order.lngNowID = 1;
  w.lblField(2).Caption("?");
  // With ID 1 the stored number XS0001 is read back over the placeholder.
  order.ReGetBillNO();
  EXPECT_EQ(w.lblField(2).Caption(), "XS0001");

  // The newest bill is taken here as the greatest ID of March 2026 in organization 1.
  const Long newest = static_cast<Long>(
      Count("SELECT MAX(lngSaleOrderID) FROM SaleOrder WHERE intYear = 2026 AND bytPeriod = 3 AND lngOrganizationID = 1"));
  ASSERT_GT(newest, 0);
  EXPECT_TRUE(order.ShowBillForViwer());
  ASSERT_EQ(w.shownBills.size(), 1u);
  EXPECT_EQ(w.shownBills[0], newest);
}

}  // namespace

namespace {

class AuditModeTest : public controller_test::BillTest {};

// Snapshots of the reservation count and shown number are taken first. In this mode GetANewBill
// only finds the newest sale order, ordered by date, prefix, serial and ID, all descending. It
// writes that order's ID into found and leaves reservations, the shown number and change events
// alone.
TEST_F(AuditModeTest, FindsNewestBillOfTheWindowsKindAndKeepsNoNumber) {
  controller_test::TestBillWindow& w = Open();
  w.Show();
  const long long reserved = Count("SELECT COUNT(*) FROM ReceiptNumber");
  const std::string shownNumber = w.lblField(2).Caption();
  host::Long found = -1;
  w.Controller()->GetANewBill(0, 0, "XS", false, 2, found);
  const long long newest = Count(
      "SELECT lngSaleOrderID FROM SaleOrder ORDER BY strDate DESC, TRIM(strReceiptNo) DESC, lngReceiptNo DESC, "
      "lngSaleOrderID DESC LIMIT 1");
  EXPECT_EQ(found, newest);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ReceiptNumber"), reserved);
  EXPECT_EQ(w.lblField(2).Caption(), shownNumber);
  EXPECT_FALSE(w.Controller()->blnChangeEvent);
}

// The host's browsing through the stored sale orders, ordered by date and number.
TEST_F(AuditModeTest, BrowsingFollowsDateAndNumber) {
  // Reads every sale-order ID in the ORDER BY given as text.
  auto ids = [&](const char* order) {
    std::vector<host::Long> out;
    auto rs = connection->OpenResultset(std::string("SELECT lngSaleOrderID FROM SaleOrder ORDER BY ") + order);
    for (; !rs->IsEOF(); rs->MoveNext()) out.push_back(static_cast<host::Long>((*rs)[0].toLong()));
    return out;
  };
  const auto ordered = ids("strDate, TRIM(strReceiptNo), lngReceiptNo, lngSaleOrderID");
  ASSERT_GE(ordered.size(), 2u);
  auto& rules = *host->BusinessRules();
  // Builds the number as shown, prefix plus a four-digit serial, so 'XS' with 1 gives "XS0001".
  // The date comes back through the reference argument.
  auto numberOf = [&](host::Long id, std::string& date) {
    auto rs = connection->OpenResultset(
        "SELECT strDate, TRIM(strReceiptNo) || printf('%04d', lngReceiptNo) FROM SaleOrder WHERE lngSaleOrderID = ?1",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {id});
    date = (*rs)[0].toText();
    return (*rs)[1].toText();
  };
  std::string date;
  const std::string firstNumber = numberOf(ordered[0], date);
  const double firstDate = brennick::ModulePublic::StrToDate(date);
  // From the first bill in date-and-number order, mode 1 yields the next one and mode 0 yields 0
  // because nothing precedes it. Mode 2 yields the last bill, mode 3 the first, and mode 4 throws
  // host::Error.
  EXPECT_EQ(rules.GetBrowseBillID(12, firstDate, firstNumber, 1, 0, 0, 0, 0), ordered[1]);
  EXPECT_EQ(rules.GetBrowseBillID(12, firstDate, firstNumber, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(rules.GetBrowseBillID(12, firstDate, firstNumber, 2, 0, 0, 0, 0), ordered.back());
  EXPECT_EQ(rules.GetBrowseBillID(12, firstDate, firstNumber, 3, 0, 0, 0, 0), ordered.front());
  // Another maker's bills are passed over when a maker is named.
  EXPECT_EQ(rules.GetBrowseBillID(12, firstDate, firstNumber, 3, 999, 0, 0, 0), 0);
  EXPECT_THROW(rules.GetBrowseBillID(12, firstDate, firstNumber, 4, 0, 0, 0, 0), host::Error);
}

}  // namespace

namespace {

class NoRightPictureTest : public controller_test::BillTest {};

TEST_F(NoRightPictureTest, PictureIsCentredOnTheSheet) {
  controller_test::TestBillWindow& w = Open();
  w.Show();
  w.Controller()->ShowNoRightPicture();
  EXPECT_TRUE(w.picNoRight.Visible());
  // The tolerance of 1 absorbs rounding of the halved widths and heights.
  EXPECT_NEAR(w.picNoRight.Left() + w.picNoRight.Width() / 2, w.LblBack.Left() + w.LblBack.Width() / 2, 1);
  EXPECT_NEAR(w.picNoRight.Top() + w.picNoRight.Height() / 2, w.LblBack.Top() + w.LblBack.Height() / 2, 1);
}

}  // namespace
