// A bill window the host closes and opens again in the same process shows its next bill as a window
// opened for the first time does: nothing of how the last bill was worked on carries over to it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/ui/dump.h"

namespace lines_test {
namespace {

struct Closing {
  const char* name;
  std::function<void()> close;
};

class ReopenedWindowTest : public LinesTest {
 protected:
  void HostUnloadsTheSaleWindow() { EXPECT_EQ(object->Unload_FrmSaleOrder(), com::S_OK); }
  // A cell entered from the head (Tab out of the last head field before the grid), and the first total
  // under the grid.
  static std::string EnterGridFromTheHead(BillWindow& w) {
    ClickField(w, 9);
    Tab();
    return CellPlace(w) + " leftCol " + std::to_string(w.GrdCol.LeftCol()) + " total " + w.lblTotal(1).Caption();
  }
};

TEST_F(ReopenedWindowTest, AWindowClosedAndOpenedAgainShowsWhatItShowedFirst) {
  struct Kind {
    const char* name;
    std::function<BillWindow&()> open;
    std::function<void()> close;
  };
  const std::vector<Kind> kinds = {
      {"sale", [this]() -> BillWindow& { NewSale(); return Sale(); }, [this] { HostUnloadsTheSaleWindow(); }},
      {"purchase", [this]() -> BillWindow& { NewPurchase(); return Purchase(); },
       [this] { EXPECT_EQ(object->Unload_FrmPurchaseOrder(), com::S_OK); }},
  };
  for (const Kind& k : kinds) {
    const std::string first = ui::Dump(k.open());
    k.close();
    EXPECT_EQ(ui::Dump(k.open()), first) << k.name;
    k.close();
  }
}

// The sale line's quantity lies out of sight to the right: clicking it scrolls the grid sideways, as a
// person scrolls before clicking. The window then goes, by the host's call or its own close box, and
// the next sale is shown in it.
TEST_F(ReopenedWindowTest, TheNextBillsGridStartsAtItsFirstColumnWhateverTheLastOneWasScrolledTo) {
  NewSale();
  const std::string fresh = EnterGridFromTheHead(Sale());
  ASSERT_EQ(fresh, "1,1 leftCol 1 total 合计");
  HostUnloadsTheSaleWindow();

  const std::vector<Closing> closings = {
      {"the host unloads it", [this] { HostUnloadsTheSaleWindow(); }},
      {"its close box", [] { EXPECT_TRUE(input::closeBox(Sale())); }},
  };
  for (const Closing& c : closings) {
    NewSaleFor("C001");
    FrmSaleOrder& a = Sale();
    TypeCell(a, 1, G::colItem, "A001");
    TypeCell(a, 1, G::colQuantity, "3");
    ASSERT_GT(a.GrdCol.LeftCol(), 1) << c.name << ": the quantity lies beyond the grid's first view";
    responder->answer(ui::vbNo);  // the typed bill is left unsaved
    c.close();
    ASSERT_FALSE(a.IsLoaded()) << c.name;

    NewSale();
    EXPECT_EQ(EnterGridFromTheHead(Sale()), fresh) << "after " << c.name;
    // A stored bill shown next is looked at from its first column too.
    HostUnloadsTheSaleWindow();
    ShowSale(2);
    EXPECT_EQ(Sale().GrdCol.LeftCol(), 1) << "stored bill after " << c.name;
    HostUnloadsTheSaleWindow();
  }
}

}  // namespace
}  // namespace lines_test
