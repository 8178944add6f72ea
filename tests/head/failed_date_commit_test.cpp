// A bill date moved into another accounting period takes a number of that period and gives the old one
// back. Each statement the date's commit runs made to fail in turn leaves the host's numbering and the
// number the bill holds exactly as they were before the key: the clerk is told, the input stays on the
// date with what was typed, and the commit that goes in at last is the one a run without the fault makes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixture.h"
#include "platform/db/fault.h"

namespace head_test {
namespace {

struct DateMove {
  const char* name;
  bool sale;
  host::Long stored;  // the stored bill shown (made the login's own), 0 for a new bill
  const char* number;  // the number the bill holds before the move
  const char* moved;   // the number it holds once the date is in April
};

class FailedDateCommitTest : public HeadTest {
 public:
  using HeadTest::BillMenu;
  using HeadTest::responder;
  using HeadTest::ShowSale;

 protected:
  BillWindow& Showing(const DateMove& m) {
    // What the bill shown before holds goes without a question: leaving it gives its number back.
    for (BillWindow* w : {static_cast<BillWindow*>(FrmSaleOrder::DefaultIfCreated()),
                          static_cast<BillWindow*>(FrmPurchaseOrder::DefaultIfCreated())})
      if (w && w->Controller()) {
        w->Controller()->InputCtrInvisible(false);
        w->Controller()->blnIsChanged = false;
      }
    if (m.stored != 0) {
      ShowStored(m.sale, m.stored);
    } else if (m.sale) {
      NewSale();
    } else {
      NewPurchase();
    }
    BillWindow& w = m.sale ? static_cast<BillWindow&>(Sale()) : static_cast<BillWindow&>(Purchase());
    ClickField(w, 3);
    Type("2026-04-02");
    return w;
  }
  // What the bill holds of its number and period.
  static std::string HeldNumber(BillWindow& w) {
    return w.lblField(2).Caption() + "|" + w.strNewReceiptNO + "|" + w.NewReceiptDate + "|" +
           std::to_string(Order(w).intAccountYear) + "/" + std::to_string(Order(w).bytAccountPeriod);
  }
};

TEST_F(FailedDateCommitTest, EachStatementOfTheDateCommitFailingLeavesTheNumberingAndTheBillsNumberAsTheyWere) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  const DateMove cases[] = {
      {"a new sale order", true, 0, "XS0003", "XS0001"},
      {"a new purchase order", false, 0, "CG0002", "CG0001"},
      // A stored bill keeps its own number booked: only the April number is reserved.
      {"a stored sale order", true, 2, "XS0002", "XS0001"},
  };
  for (const DateMove& m : cases) {
    SCOPED_TRACE(m.name);
    // The move as it goes when nothing fails.
    BillWindow& first = Showing(m);
    ASSERT_EQ(first.lblField(2).Caption(), m.number);
    Tab();
    ASSERT_EQ(first.lblField(2).Caption(), m.moved) << LastBox();
    const std::string whole = Numbering();
    const std::string wholeHeld = HeldNumber(first);
    long refusals = 0;
    for (long k = 1;; ++k) {
      SCOPED_TRACE("statement " + std::to_string(k));
      ASSERT_LT(k, 100);
      BillWindow& w = Showing(m);
      const std::string numbering = Numbering();
      const std::string held = HeldNumber(w);
      const std::string date = w.lblField(3).Caption();
      ASSERT_EQ(w.lblField(2).Caption(), m.number);
      const std::size_t boxes = responder->boxes().size();
      bool fired = false;
      {
        db::fault::Plan plan(*connection, k);
        Tab();
        fired = plan.Fired();
      }
      const bool told = responder->boxes().size() > boxes &&
                        responder->boxes()[boxes].text.starts_with("录入的内容没有提交：");
      if (told) {
        ++refusals;
        EXPECT_EQ(Numbering(), numbering) << "nothing reserved, nothing given back";
        EXPECT_EQ(HeldNumber(w), held) << "the bill holds its number as before";
        EXPECT_EQ(w.lblField(3).Caption(), date);
        ASSERT_NE(Input(w), nullptr);
        EXPECT_TRUE(Input(w)->Text().starts_with("2026-04-02")) << Input(w)->Text() << ": what was typed stays";
        // Left again, the date goes in whole.
        Tab();
        EXPECT_EQ(Numbering(), whole);
        EXPECT_EQ(HeldNumber(w), wholeHeld);
        continue;
      }
      // Gone in (a fault after the commit, or none): as when nothing fails.
      EXPECT_EQ(Numbering(), whole);
      EXPECT_EQ(HeldNumber(w), wholeHeld);
      if (!fired) break;
    }
    EXPECT_GE(refusals, 7) << "the reservation's statements and the give-back";
    // The stored bill's date goes back, so that the next case finds the numbering it expects.
    if (m.stored != 0) {
      BillWindow& w = m.sale ? static_cast<BillWindow&>(Sale()) : static_cast<BillWindow&>(Purchase());
      Order(w).blnIsChanged = false;
    }
  }
}

// A stored bill moved into another period keeps its own number booked and has one of that period reserved
// for it: however the bill is left, the number reserved goes back, and the bill's own number stays with the
// bill (or goes with it, deleted).
TEST_F(FailedDateCommitTest, AStoredBillMovedToAnotherPeriodGivesTheNumberItReservedBackHoweverItIsLeft) {
  connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
  const struct {
    const char* name;
    std::function<void(FailedDateCommitTest&, BillWindow&)> leave;
    const char* number;  // what the window then shows
    const char* booked;  // the bill's own row of the numbering, as Numbering() gives it, and what it becomes
    const char* after;
  } cases[] = {
      {"its date typed back into its own period",
       [](FailedDateCommitTest&, BillWindow& w) { TypeInto(w, 3, "2026-03-18"); }, "XS0002", "", ""},
      {"another bill shown, the changes dropped",
       [](FailedDateCommitTest& t, BillWindow&) {
         t.responder->answer(ui::vbNo);
         t.ShowSale(1);
       },
       "XS0001", "", ""},
      {"deleted",
       [](FailedDateCommitTest& t, BillWindow& w) {
         t.responder->answer(ui::vbYes);
         t.BillMenu(w, "删除单据(&D)");
       },
       // The number goes with the bill; the new bill shown next reserves it.
       "XS0002", "2026/3/12/XS/2/2;", "2026/3/12/XS/2/1;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string numbering = Numbering();
    ShowSale(2);
    BillWindow& w = Sale();
    ASSERT_EQ(w.lblField(2).Caption(), "XS0002");
    TypeInto(w, 3, "2026-04-02");
    ASSERT_EQ(w.lblField(2).Caption(), "XS0001");
    ASSERT_NE(Numbering(), numbering);
    c.leave(*this, w);
    EXPECT_EQ(Sale().lblField(2).Caption(), c.number);
    std::string expected = numbering;
    if (const std::size_t at = expected.find(c.booked); *c.booked && at != std::string::npos) {
      expected.replace(at, std::string(c.booked).size(), c.after);
    }
    EXPECT_EQ(Numbering(), expected);
    EXPECT_EQ(responder->pendingAnswers(), 0u);
    Sale().Controller()->blnIsChanged = false;
  }
}

}  // namespace
}  // namespace head_test
