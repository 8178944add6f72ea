// Every command of the host reaches the bill only after what is typed and not yet committed went in
// with its checks: a refused value keeps the input and its focus, is said once, and the command does
// nothing at all; a value the checks take is committed, and then the command does what it does.
#include <functional>
#include <string>
#include <vector>

#include "commands/every_row.h"
#include "commands/fixture.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "host/controls.h"
#include "save/fixture.h"

namespace commands_test {
namespace {

namespace G = brennick::BillGrid;
using brennick::BillMenuEntry;
using refhost::MainCommand;

// What a command left behind that a person or the host can see.
struct Seen {
  std::size_t printed = 0, dialogs = 0, calls = 0;
  long rows = 0;
  host::Long shownBill = 0;
  int boxes[3] = {0, 0, 0};
  bool copied = false;
  std::string firstLine;
};

struct HostCommand {
  const char* name;
  std::function<void(BillWindow&)> before;  // what the person did first (nothing typed yet)
  std::function<void(BillWindow&)> raise;
  std::function<bool(const Seen& before, const Seen& after)> ran;
  bool keepsTheNote;  // the bill shown afterwards still shows the committed note
};

class OpenInputTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    AnswerYesToEveryQuestion();
  }
  // A stored sale order of two lines of the filing cabinet (4 and 6), filled and saved as the host does.
  host::Long MakeBill() {
    for (int line = 1; line <= 2; ++line) {
      const save_test::Receipt r = save_test::SaleLine(line, 2, 1, line == 1 ? 4 : 6, 904);
      com::SHORT answer = 0;
      com::Bstr text(r.text());
      EXPECT_EQ(object->FrmSaleOrder_WriteForm(text.get(), &answer), com::S_OK);
    }
    com::SHORT saved = 0;
    EXPECT_EQ(object->FrmSaleOrder_SaveAddBill(&saved), com::S_OK);
    EXPECT_EQ(saved, -1) << host->BaseClassObject().MessageLog();
    return static_cast<host::Long>(connection->Scalar("SELECT MAX(lngSaleOrderID) FROM SaleOrder").toLong());
  }
  Seen Look(BillWindow& w) {
    Seen s;
    s.printed = host->Printed().size();
    s.dialogs = responder->dialogs().size();
    s.calls = Main().Calls().size();
    if (!w.IsLoaded() || !w.Controller()) return s;
    s.rows = w.GrdCol.Rows();
    s.shownBill = w.Controller()->lngNowID;
    for (int i = 0; i < 3; ++i) s.boxes[i] = w.chkPrint(i).Value();
    s.copied = w.Controller()->blnLoadCollect;
    s.firstLine = w.GrdCol.TextMatrix(1, G::colQuantity) + "|" + w.GrdCol.TextMatrix(1, G::colDetailID);
    return s;
  }
  // Where the open input stands: "row,col" over a cell, "region/index" elsewhere, "parked" when none.
  static std::string Place(BillWindow& w) {
    brennick::clsOrder& o = *w.Controller();
    if (!o.CurrentInput() || o.CurrentInput()->Left() < 0) return "parked";
    if (o.bytRegion == brennick::InputRegion::GridCell) return std::to_string(o.lngOldRow) + "," + std::to_string(o.lngOldCol);
    return std::to_string(static_cast<int>(o.bytRegion)) + "/" + std::to_string(o.bytIndex);
  }
  static bool InputHasFocus(BillWindow& w) {
    host::HostControl* input = w.Controller()->CurrentInput();
    return input && input->Control() && input->Control()->HasFocus();
  }
  void Bill(BillWindow& w, BillMenuEntry entry) { Raise(w, MainCommand::ListEditMenu, w.Policy().MenuIndex(entry)); }
  void Line(BillWindow& w, int index) { Raise(w, MainCommand::ListActivityMenu, index); }

  std::vector<HostCommand> Commands() {
    const auto nothingFirst = [](BillWindow&) {};
    const auto host = [this](const char* menu) { return [this, menu](BillWindow&) { HostMenu(menu); }; };
    return {
        {"打印", nothingFirst, host("mnuFilePrint"), [](const Seen& a, const Seen& b) { return b.printed == a.printed + 1; },
         true},
        {"成批打印", nothingFirst, host("mnuFilePrintReceipt"),
         [](const Seen& a, const Seen& b) { return b.dialogs > a.dialogs; }, true},
        {"单据列表", nothingFirst, host("mnuFileReceiptList"), [](const Seen& a, const Seen& b) { return b.calls > a.calls; },
         true},
        {"单据定位", nothingFirst, host("mnuFileReceiptPosition"),
         [](const Seen& a, const Seen& b) { return b.dialogs > a.dialogs; }, true},
        {"新增单据", nothingFirst, host("mnuEditNew"), [](const Seen&, const Seen& b) { return b.shownBill == 0; }, false},
        {"删除单据", nothingFirst, host("mnuEditDel"),
         [](const Seen& a, const Seen& b) { return b.shownBill != a.shownBill; }, false},
        {"插入分录", nothingFirst, host("mnuEditInsLine"), [](const Seen& a, const Seen& b) { return b.rows == a.rows + 1; },
         true},
        {"删除分录", nothingFirst, host("mnuEditDelLine"), [](const Seen& a, const Seen& b) { return b.rows == a.rows - 1; },
         true},
        {"待打印", nothingFirst, host("mnuEditShowAll"),
         [](const Seen& a, const Seen& b) { return b.boxes[0] != a.boxes[0]; }, true},
        {"作废", nothingFirst, host("mnuEditInActive"),
         [](const Seen& a, const Seen& b) { return b.boxes[1] != a.boxes[1]; }, true},
        {"过滤", nothingFirst, host("mnuEditFilter"), [](const Seen& a, const Seen& b) { return b.calls > a.calls; }, true},
        {"相关单据", nothingFirst, host("mnuEditShowList"), [](const Seen& a, const Seen& b) { return b.calls > a.calls; },
         true},
        {"复制单据", nothingFirst, [this](BillWindow& w) { Bill(w, BillMenuEntry::CopyBill); },
         [](const Seen& a, const Seen& b) { return b.copied && !a.copied; }, true},
        {"粘贴单据",
         [this](BillWindow& w) {
           // Sale order 1 of the demo copied, its first line 24 chairs.
           const host::Long shown = w.Controller()->lngNowID;
           ShowSale(1);
           Bill(w, BillMenuEntry::CopyBill);
           ShowSale(shown);
         },
         [this](BillWindow& w) { Bill(w, BillMenuEntry::PasteBill); },
         [](const Seen& a, const Seen& b) { return b.firstLine != a.firstLine; }, false},
        {"编号查询", nothingFirst, [this](BillWindow& w) { Bill(w, BillMenuEntry::NumberQuery); },
         [](const Seen& a, const Seen& b) { return b.dialogs > a.dialogs; }, true},
        {"粘贴分录", [this](BillWindow& w) {
           ClickCell(w, 2, G::colItem);
           Line(w, 3);  // 复制分录 of line 2
         },
         [this](BillWindow& w) { Line(w, 4); }, [](const Seen& a, const Seen& b) { return b.firstLine != a.firstLine; },
         true},
    };
  }
};

// The note of the bill typed and not yet committed, or a quantity the cell refuses ("abc"), then each
// command of the host raised on the bill: through its own menus where the host has them, else as the
// event the host sends for its bill and line menus.
TEST_F(OpenInputTest, EveryHostCommandCommitsTheOpenInputFirstAndARefusalStopsIt) {
  bool first = true;
  for (const HostCommand& command : Commands()) {
    for (const bool refused : {true, false}) {
      SCOPED_TRACE(std::string(command.name) + (refused ? " / a refused quantity" : " / a note"));
      Afresh(first);
      const host::Long id = MakeBill();
      ShowSale(id);
      BillWindow& w = Sale();
      ASSERT_EQ(w.Controller()->lngNowID, id);
      command.before(w);
      if (refused) {
        ClickCell(w, 1, G::colQuantity);
        in::press(ui::key::Delete);
        in::typeText("abc");
        ASSERT_EQ(Place(w), "1,16");
      } else {
        ClickCell(w, 1, G::colItem);  // the line the line commands act on
        in::click(w.lblMemo(1));
        in::press(ui::key::End);
        in::typeText("（急）");
        ASSERT_EQ(Place(w), "6/1");
      }
      const EveryRow stored = Everything(*connection);
      const Seen before = Look(w);
      Boxes();

      command.raise(w);
      Pump();

      const Seen after = Look(w);
      const std::vector<std::string> told = Boxes();
      if (refused) {
        EXPECT_EQ(told, std::vector<std::string>{"输入错误: “abc”不是有效的数值，请重新输入！"}) << "said once";
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_EQ(Place(w), "1,16") << "the input stays on its cell";
        EXPECT_TRUE(InputHasFocus(w));
        EXPECT_FALSE(command.ran(before, after)) << "the command did nothing";
        EXPECT_EQ(after.printed, before.printed);
        EXPECT_EQ(after.dialogs, before.dialogs);
        EXPECT_EQ(after.calls, before.calls);
        const std::string changes = Differences(stored, Everything(*connection));
        EXPECT_TRUE(changes.empty()) << changes;
      } else {
        EXPECT_TRUE(command.ran(before, after)) << "the command went on";
        if (command.keepsTheNote && w.IsLoaded()) {
          EXPECT_EQ(w.lblMemo(1).Caption(), "接口导入（急）") << "the note was committed first";
        }
      }
    }
  }
}

}  // namespace
}  // namespace commands_test
