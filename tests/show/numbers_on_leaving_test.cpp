// A bill's number is booked by the bill that shows it and given back by every way that bill is left
// unsaved: each way a clerk leaves a new bill, closed by the host with the save question answered No or
// closed without saving by the host itself, ends with the host's numbering as it was before.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>

#include "dialogs/frm_make_order.h"
#include "fixture.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"

namespace show_test {
namespace {

namespace in = ui::input;

class NumbersOnLeavingTest : public ShowTest {
 public:
  using ShowTest::NewPurchase;
  using ShowTest::NewSale;
  using ShowTest::object;
  using ShowTest::Purchase;
  using ShowTest::responder;
  using ShowTest::Sale;
  using ShowTest::ShowSale;
};

// How the host closes the window the case left: the clerk answers the questions asked (each queued
// answer used, none left), or the host closes it without saving, answering No wherever No is offered.
enum class Close { AnsweredNo, WithoutSaving };

struct Leaving {
  const char* what;
  bool sale;
  // Leaves the window with the bill as the case leaves it; the answers the clerk gives on closing.
  std::function<void(NumbersOnLeavingTest&)> leave;
  std::vector<int> answers;
};

TEST_F(NumbersOnLeavingTest, EveryWayOfLeavingANewBillUnsavedGivesItsNumberBack) {
  const Leaving cases[] = {
      {"a stored bill, then a new one shown without a number", true,
       [](NumbersOnLeavingTest& t) {
         t.ShowSale(2);
         ASSERT_EQ(t.Sale().lblField(2).Caption(), "XS0002");
         ASSERT_EQ(t.object->ShowANewBill(0, com::VARIANT_FALSE, ModuleType::Normal), com::S_OK);
         Pump();
         EXPECT_EQ(t.Sale().lblField(2).Caption(), "") << "the stored bill's number is no number of the new bill";
       },
       {}},
      {"a new bill with a typed value left open", true,
       [](NumbersOnLeavingTest& t) {
         t.NewSale();
         in::click(t.Sale().lblField(5));
         in::typeText("01");
       },
       {ui::vbNo}},
      {"a new bill with a refused value left open", true,
       [](NumbersOnLeavingTest& t) {
         t.NewSale();
         in::click(t.Sale().lblField(3));
         in::typeText("2026-02-30");
       },
       {ui::vbOK, ui::vbNo}},
      {"the proposal button with the save question answered No", false,
       [](NumbersOnLeavingTest& t) {
         t.NewPurchase();
         in::click(t.Purchase().lblHead(1));
         in::typeText("V101");
         in::press(ui::key::Return);
         t.responder->answer(ui::vbNo);
         in::click(t.Purchase().cmdButton(7));  // the proposal writes no order
         Pump();
         EXPECT_EQ(t.Purchase().lblHead(1).Caption(), "") << "the typed bill was dropped, not kept on screen";
         EXPECT_EQ(t.Purchase().lblField(2).Caption(), "CG0002");
       },
       {}},
  };
  for (const Leaving& c : cases)
    for (const Close close : {Close::AnsweredNo, Close::WithoutSaving}) {
      SCOPED_TRACE(std::string(c.what) + (close == Close::AnsweredNo ? ", answered No" : ", closed without saving"));
      const std::string before = Numbering();
      c.leave(*this);
      responder->clearRecords();
      if (close == Close::AnsweredNo) {
        for (int answer : c.answers) responder->answer(answer);
      } else {
        responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
          for (int offered : ui::MessageBoxButtons(box.style))
            if (offered == ui::vbNo) return ui::vbNo;
          return std::nullopt;
        });
      }
      EXPECT_EQ(c.sale ? object->Unload_FrmSaleOrder() : object->Unload_FrmPurchaseOrder(), com::S_OK);
      responder->onBox(nullptr);
      EXPECT_FALSE((c.sale ? static_cast<brennick::BillWindow&>(Sale()) : Purchase()).IsLoaded())
          << "the window closed";
      EXPECT_EQ(responder->pendingAnswers(), 0u);
      if (close == Close::AnsweredNo) {
        EXPECT_EQ(responder->boxes().size(), c.answers.size());
      }
      EXPECT_EQ(Numbering(), before);
    }
}

// The first new bill of a window lays out its template once, not again when its name appears.
TEST_F(NumbersOnLeavingTest, TheFirstNewBillAppliesItsTemplateOnce) {
  int reads = 0;
  sqlite3_trace_v2(
      connection->Handle(), SQLITE_TRACE_STMT,
      [](unsigned, void* counter, void*, void* sql) {
        if (std::string(static_cast<const char*>(sql)).find("FROM templateformat") != std::string::npos)
          ++*static_cast<int*>(counter);
        return 0;
      },
      &reads);
  NewSale();
  sqlite3_trace_v2(connection->Handle(), 0, nullptr, nullptr);
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace show_test
