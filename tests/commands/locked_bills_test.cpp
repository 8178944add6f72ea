// What cannot be changed is not changed by any path: a void bill, an approved bill and a line that stock
// documents executed, each worked on through every way a person has (typing, the line and bill menus, the
// host's menus and its events, the check boxes, the commands), then saved with the host's save command.
// The database afterwards holds what it held before, except what such a bill allows: its to-print mark,
// and the close marks of its lines where it may be closed.
#include <functional>
#include <set>
#include <vector>
#include <string>

#include "commands/every_row.h"
#include "commands/fixture.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "platform/com/dispatch.h"
#include "platform/db/fault.h"
#include "save/fixture.h"

namespace commands_test {
namespace {

namespace G = brennick::BillGrid;
using refhost::MainCommand;

class LockedBillsTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    AnswerYesToEveryQuestion();
  }

  // A stored bill of two lines of the filing cabinet (4 and 6), filled and saved as the host does it.
  host::Long MakeBill(bool sale) {
    for (int line = 1; line <= 2; ++line) {
      const double quantity = line == 1 ? 4 : 6;
      save_test::Receipt r =
          sale ? save_test::SaleLine(line, 2, 1, quantity, 904) : save_test::PurchaseLine(line, 2, 1, quantity, 650);
      // The first purchase line buys for the cabinets of sale order XS0001.
      if (!sale) r.set(79, line == 1 ? "2" : "0");
      com::SHORT answer = 0;
      com::Bstr text(r.text());
      EXPECT_EQ(sale ? object->FrmSaleOrder_WriteForm(text.get(), &answer)
                     : object->FrmPurchaseOrder_WriteForm(text.get(), &answer),
                com::S_OK);
      EXPECT_EQ(answer, 1);
    }
    com::SHORT saved = 0;
    EXPECT_EQ(sale ? object->FrmSaleOrder_SaveAddBill(&saved) : object->FrmPurchaseOrder_SaveAddBill(&saved), com::S_OK);
    EXPECT_EQ(saved, -1) << host->BaseClassObject().MessageLog();
    return static_cast<host::Long>(
        connection->Scalar(sale ? "SELECT MAX(lngSaleOrderID) FROM SaleOrder" : "SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder")
            .toLong());
  }
  // The stored bill shown, the host having opened its window on a new bill first.
  BillWindow& Show(bool sale, host::Long id) {
    if (sale) {
      NewSale();
      ShowSale(id);
      return Sale();
    }
    NewPurchase();
    ShowPurchase(id);
    return Purchase();
  }
  host::Long LineID(bool sale, host::Long id, int row) {
    return static_cast<host::Long>(
        connection
            ->Scalar(sale ? "SELECT lngSaleOrderDetailID FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 AND lngRowID = ?2"
                          : "SELECT lngPurchaseOrderDetailID FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1 AND "
                            "lngRowID = ?2",
                     {id, row})
            .toLong());
  }

  // Everything a bill's work may touch, one text per row, each row named by its table.
  static std::set<std::string> RowTexts(db::Connection& c) {
    std::set<std::string> out;
    for (const char* table :
         {"SaleOrder", "SaleOrderDetail", "PurchaseOrder", "PurchaseOrderDetail", "ItemActivityDetail",
          "PurchasePlanDetail", "AskPurchaseDetail", "MMPlan", "ApprovalFlowState", "ApprovalFlowLog", "ReceiptNumber"}) {
      auto rs = c.OpenResultset(std::string("SELECT * FROM ") + table);
      for (; !rs->IsEOF(); rs->MoveNext()) {
        std::string row = std::string(table) + ":";
        for (int col = 0; col < rs->ColumnCount(); ++col) row += (*rs)[col].toText() + "|";
        out.insert(row);
      }
    }
    auto items = c.OpenResultset("SELECT lngItemID, dblSOQuantity, dblPOQuantity FROM Item");
    for (; !items->IsEOF(); items->MoveNext())
      out.insert("Item:" + (*items)[0].toText() + "|" + (*items)[1].toText() + "|" + (*items)[2].toText() + "|");
    return out;
  }
  // The rows that differ: "-" as expected, "+" as found.
  static std::string Changes(db::Connection& expected, db::Connection& found) {
    const std::set<std::string> a = RowTexts(expected), b = RowTexts(found);
    std::string out;
    for (const std::string& r : a)
      if (!b.count(r)) out += "- " + r + "\n";
    for (const std::string& r : b)
      if (!a.count(r)) out += "+ " + r + "\n";
    return out;
  }

  void Type(const std::string& text) {
    in::press(ui::key::Delete);
    in::typeText(text);
    in::press(ui::key::Tab);
    Pump();
  }
  void TypeCell(BillWindow& w, long row, long col, const std::string& text) {
    ClickCell(w, row, col);
    Pump();
    Type(text);
  }
  // A menu entry chosen as a person chooses it where the menu offers it; where it does not, the host's
  // event for it raised all the same, as a host whose own menus and toolbar do not follow the bill would.
  void ChooseLine(BillWindow& w, const std::string& caption, host::Integer index) {
    if (Enabled(LineMenu(w), caption) == 1)
      LineMenu(w, caption);
    else
      Raise(w, MainCommand::ListActivityMenu, index);
  }
  void ChooseBill(BillWindow& w, const std::string& caption, brennick::BillMenuEntry entry) {
    if (Enabled(BillMenu(w), caption) == 1)
      BillMenu(w, caption);
    else
      Raise(w, MainCommand::ListEditMenu, static_cast<host::Integer>(w.Policy().MenuIndex(entry)));
  }
  void ChooseHost(BillWindow& w, const std::string& name, MainCommand command) {
    if (!HostMenu(name)) Raise(w, command);
  }
  void CopyLine(BillWindow& w, long row) {
    ClickCell(w, row, G::colItem);
    LineMenu(w, "复制分录(&C)");
  }

  // What the host's flow writes when the operator submits the bill, written into `company` by hand.
  void Submitted(db::Connection& company, bool sale, host::Long id) {
    const host::Long type = sale ? 12 : 1;
    const std::string today = host->CurrentSession().LoginDate();
    company.Execute("INSERT INTO ApprovalFlowState (lngReceiptTypeID, lngBillID, bytStatus, lngSubmitOperatorID, "
                    "strSubmitDate) VALUES (?1, ?2, 1, 1, ?3)",
                    {type, id, today});
    company.Execute("INSERT INTO ApprovalFlowLog (lngReceiptTypeID, lngBillID, strAction, bytStatusBefore, "
                    "bytStatusAfter, lngOperatorID, strDate) VALUES (?1, ?2, 'submit', 0, 1, 1, ?3)",
                    {type, id, today});
    company.Execute(std::string("UPDATE ") + (sale ? "SaleOrder SET bytStatus = 1 WHERE lngSaleOrderID" :
                                              "PurchaseOrder SET bytStatus = 1 WHERE lngPurchaseOrderID") + " = ?1",
                    {id});
  }
  // The stored bill of the kind put in the lock's state, as the window and the host do it where they can.
  void PrepareLock(bool sale, int lock, host::Long id);
  // The windows closed unchanged: the next showing loads them again, with the operator's rights as
  // the company file now holds them.
  void CloseWindows() {
    for (BillWindow* w : {static_cast<BillWindow*>(FrmSaleOrder::DefaultIfCreated()),
                          static_cast<BillWindow*>(FrmPurchaseOrder::DefaultIfCreated())})
      if (w && w->Controller()) {
        w->Controller()->InputCtrInvisible(false);
        w->Controller()->blnIsChanged = false;
        ui::Unload(*w);
      }
  }
  // The company file as `from` holds it again, the windows closed first; the host's caches learn that
  // the file changed.
  void RestoreCompany(db::Connection& from) {
    CloseWindows();
    CopyDatabase(from, *connection);
    connection->ExecuteScript("CREATE TEMP TABLE IF NOT EXISTS Restored (n); INSERT INTO Restored VALUES (1);");
  }
};

// Void in the window and saved, void as stored by an earlier program (its lines still linked to the stock
// documents that executed them), approved through the host's flow, a line executed by a stock document;
// printed, shown to an operator who may not change printed bills; another operator's; its maker's, who
// may no longer enter bills of its type; dated in a closed period; not yet printed, shown to its maker who
// may not change printed bills, to be printed in the window.
enum class Lock {
  Void, StoredVoid, Approved, ExecutedLine, PrintedNoRight, OtherMaker, NoEditRight, ClosedPeriod, PrintedHere
};
constexpr unsigned Bit(Lock l) { return 1u << static_cast<unsigned>(l); }
// The locks of the bill's own state, those and an executed line, and the locks of who looks at the bill
// and when (the state's too).
constexpr unsigned kStateLocks = Bit(Lock::Void) | Bit(Lock::StoredVoid) | Bit(Lock::Approved);
constexpr unsigned kAnyLock = kStateLocks | Bit(Lock::ExecutedLine);
constexpr unsigned kWhoAndWhen = kStateLocks | Bit(Lock::PrintedNoRight) | Bit(Lock::OtherMaker) |
                                 Bit(Lock::NoEditRight) | Bit(Lock::ClosedPeriod);

// What a path may change on a bill of each state: nothing, the to-print mark, the lines' close marks (an
// approved bill's lines may be closed; a void bill's may not), the printed mark the window's own print
// sets, and the bill's submission for approval (the flow follows who its maker is, not what the bill takes).
enum class Allows : unsigned { Nothing = 0, PrintMark = 1, CloseMarks = 2, Printed = 4, Submitted = 8 };
constexpr Allows operator|(Allows a, Allows b) { return Allows(unsigned(a) | unsigned(b)); }
constexpr bool Has(Allows a, Allows b) { return (unsigned(a) & unsigned(b)) != 0; }

struct LockedPath {
  const char* name;
  unsigned locks;  // the locks the path is tried on
  bool purchaseOnly;
  Allows allows;
  std::function<void(BillWindow& w)> act;
};

TEST_F(LockedBillsTest, NothingChangesExceptWhatTheBillAllows) {
  // The bill's to-print mark changed, so that leaving the bill asks about it (when the bill takes the
  // mark); `leave` asks for another bill, and the question is answered Cancel. The bill, still shown, is
  // then tried as before the question: its void box, a note typed, its contract button.
  const auto cancelled = [this](BillWindow& w, const std::function<void()>& leave) {
    const host::Long id = w.Controller()->lngNowID;
    Click(w.chkPrint(0));
    responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
      if (box.caption == "修改单据") return ui::vbCancel;
      return (box.style & 0xF) == ui::MB_YESNO ? std::optional<int>(ui::vbYes) : std::nullopt;
    });
    const bool changed = w.Controller()->blnIsChanged;
    leave();
    AnswerYesToEveryQuestion();
    if (!changed) return;  // the mark was refused, or written at once: nothing was asked, another bill is shown
    ASSERT_EQ(w.Controller()->lngNowID, id) << "Cancel keeps the bill";
    Click(w.chkPrint(1));
    Click(w.lblMemo(1));
    Type("改");
    responder->reply("ContractChoice", w.Policy().IsPurchase() ? "102:104" : "1:1");
    Click(w.cmdButton(w.Policy().load.linePickingButtons.back()));
  };
  const LockedPath paths[] = {
      {"typing the item", kAnyLock, false, Allows::Nothing, [this](BillWindow& w) { TypeCell(w, 1, G::colItem, "A001"); }},
      {"typing the quantity", kStateLocks, false, Allows::Nothing, [this](BillWindow& w) { TypeCell(w, 1, G::colQuantity, "9"); }},
      {"typing the note", kStateLocks, false, Allows::Nothing,
       [this](BillWindow& w) {
         Click(w.lblMemo(1));
         Type("改");
       }},
      {"bill menu, then pasting a line", kAnyLock, false, Allows::Nothing,
       [this](BillWindow& w) {
         BillMenu(w);
         CopyLine(w, 2);
         ClickCell(w, 1, G::colItem);
         ChooseLine(w, "粘贴分录(&P)", 4);
       }},
      {"line menu: insert", kStateLocks, false, Allows::Nothing,
       [this](BillWindow& w) {
         ClickCell(w, 1, G::colItem);
         ChooseLine(w, "插入分录(&I)", 0);
         TypeCell(w, 1, G::colItem, "A001");
       }},
      {"line menu: delete", kAnyLock | Bit(Lock::ClosedPeriod), false, Allows::Nothing,
       [this](BillWindow& w) {
         ClickCell(w, 1, G::colItem);
         ChooseLine(w, "删除分录(&D)", 1);
       }},
      {"host menu: insert line", kStateLocks, false, Allows::Nothing,
       [this](BillWindow& w) {
         ClickCell(w, 1, G::colItem);
         ChooseHost(w, "mnuEditInsLine", MainCommand::EditInsLine);
         TypeCell(w, 1, G::colItem, "A001");
       }},
      {"host menu: delete line", kAnyLock, false, Allows::Nothing,
       [this](BillWindow& w) {
         ClickCell(w, 1, G::colItem);
         ChooseHost(w, "mnuEditDelLine", MainCommand::EditDelLine);
       }},
      {"host menu: void", kStateLocks, false, Allows::Nothing,
       [this](BillWindow& w) { ChooseHost(w, "mnuEditInActive", MainCommand::EditInActive); }},
      {"void box", kWhoAndWhen, false, Allows::Nothing, [this](BillWindow& w) { Click(w.chkPrint(1)); }},
      {"pasting the bill", kAnyLock, false, Allows::Nothing,
       [this](BillWindow& w) {
         BillMenu(w, "复制单据(&C)");
         ChooseBill(w, "粘贴单据(&P)", brennick::BillMenuEntry::PasteBill);
       }},
      {"typing the source order", kAnyLock, true, Allows::Nothing,
       [this](BillWindow& w) { TypeCell(w, 1, G::colSourceBillNo, "1"); }},
      {"choosing the sale-order lines", kAnyLock | kWhoAndWhen, true, Allows::Nothing,
       [this](BillWindow& w) {
         responder->reply("SaleOrderLines", "");  // none chosen
         Click(w.cmdButton(13));
       }},
      {"the contract button", kWhoAndWhen, false, Allows::Nothing,
       [this](BillWindow& w) {
         responder->reply("ContractChoice", w.Policy().IsPurchase() ? "102:104" : "1:1");
         Click(w.cmdButton(w.Policy().load.linePickingButtons.back()));
       }},
      // An approved bill's button takes its approval back, as its maker may. A printed bill and one dated in
      // a closed period are submitted by their maker who holds the edit right.
      {"the approval button", kWhoAndWhen & ~Bit(Lock::Approved) & ~Bit(Lock::PrintedNoRight) & ~Bit(Lock::ClosedPeriod),
       false, Allows::Nothing, [this](BillWindow& w) { Click(w.cmdButton(w.Policy().approvalButton)); }},
      {"the approval button, its maker's", Bit(Lock::PrintedNoRight) | Bit(Lock::ClosedPeriod), false, Allows::Submitted,
       [this](BillWindow& w) {
         w.cmdButton(w.Policy().approvalButton).Visible(true);  // the purchase window keeps it hidden as designed
         Click(w.cmdButton(w.Policy().approvalButton));
       }},
      // Printed in the window, the bill shows at once what it now takes: its void and close boxes and its
      // contract button do nothing, and its maker still submits it.
      {"the window's print, then its boxes and buttons", Bit(Lock::PrintedHere), false,
       Allows::Printed | Allows::Submitted,
       [this](BillWindow& w) {
         Click(w.cmdButton(w.Policy().printButton));
         ASSERT_TRUE(w.Controller()->blnIsPrinted());
         const int contract = w.Policy().load.linePickingButtons.back();
         ui::CommandButton& approval = w.cmdButton(w.Policy().approvalButton);
         EXPECT_FALSE(w.chkPrint(1).Enabled());
         EXPECT_FALSE(w.chkPrint(2).Enabled());
         EXPECT_FALSE(w.cmdButton(contract).Enabled());
         EXPECT_TRUE(approval.Enabled());
         approval.Visible(true);  // the purchase window keeps it hidden as designed
         Click(w.chkPrint(1));
         Click(w.chkPrint(2));
         responder->reply("ContractChoice", w.Policy().IsPurchase() ? "102:104" : "1:1");
         Click(w.cmdButton(contract));
         Boxes();
         Click(approval);
         EXPECT_TRUE(Boxes().empty());
         EXPECT_EQ(approval.Caption(), "取消申请");
       }},
      {"the window object's members", kWhoAndWhen, false, Allows::Nothing,
       [this](BillWindow& w) {
         com::Variant other = com::call(object.get(), "NewBillFrom", {com::Variant(w.Policy().receiptType)});
         com::IDispatch* o = other.toDispatch().get();
         com::call(o, "ShowAOldBill", {com::Variant(w.Controller()->lngNowID)});
         com::call(o, "InsertARow", {com::Variant(true)});
         com::call(o, "WriteGrd", {com::Variant("9"), com::Variant(1), com::Variant(G::colQuantity)});
         com::call(o, "blnDeleteARow", {com::Variant(2)});
         if (!w.Policy().IsPurchase())
           com::call(o, "Calculate", {com::Variant(1), com::Variant(G::colQuantity), com::Variant(false),
                                      com::Variant(false), com::Variant(false)});
         com::call(o, "SaveBill");
         com::call(o, "Unload");
         Pump();
       }},
      // The to-print mark changes the bill, so that a new bill or the next one asks about it; Cancel keeps
      // the bill as it was, locks included.
      {"to-print box, a new bill asked for and cancelled", kWhoAndWhen, false, Allows::PrintMark,
       [this, cancelled](BillWindow& w) { cancelled(w, [this] { HostMenu("mnuEditNew"); }); }},
      {"to-print box, another stored bill asked for by the host and cancelled", kWhoAndWhen, false, Allows::PrintMark,
       [this, cancelled](BillWindow& w) {
         const bool sale = !w.Policy().IsPurchase();
         const host::Long other = sale ? (w.Controller()->lngNowID == 2 ? 1 : 2) : 21;
         cancelled(w, [&] {
           if (sale)
             ShowSale(other);
           else
             ShowPurchase(other);
         });
       }},
      {"to-print box", kAnyLock, false, Allows::PrintMark, [this](BillWindow& w) { Click(w.chkPrint(0)); }},
      {"host menu: to print", kAnyLock, false, Allows::PrintMark,
       [this](BillWindow& w) { ChooseHost(w, "mnuEditShowAll", MainCommand::EditShowAll); }},
      {"close box", kAnyLock, false, Allows::CloseMarks, [this](BillWindow& w) { Click(w.chkPrint(2)); }},
  };
  const char* const names[] = {"void", "stored void", "approved", "executed line", "printed, no right to change it",
                               "another maker's", "its maker without the edit right", "closed period",
                               "to be printed here, no right to change it printed"};
  auto expected = db::Connection::Open(":memory:");
  auto prepared = db::Connection::Open(":memory:");
  bool first = true;
  for (const bool sale : {true, false}) {
    const char* kind = sale ? "sale order" : "purchase order";
    const char* head = sale ? "SaleOrder" : "PurchaseOrder";
    const std::string key = sale ? "lngSaleOrderID" : "lngPurchaseOrderID";
    for (const Lock lock : {Lock::Void, Lock::StoredVoid, Lock::Approved, Lock::ExecutedLine, Lock::PrintedNoRight,
                            Lock::OtherMaker, Lock::NoEditRight, Lock::ClosedPeriod, Lock::PrintedHere}) {
      // Each lock on a company of its own, made ready once; each path starts from it.
      Afresh(first);
      const host::Long id = lock == Lock::StoredVoid ? 1 : MakeBill(sale);
      PrepareLock(sale, static_cast<int>(lock), id);
      CopyDatabase(*connection, *prepared);
      bool firstPath = true;
      for (const LockedPath& p : paths) {
        if (!(p.locks & Bit(lock)) || (sale && p.purchaseOnly)) continue;
        SCOPED_TRACE(std::string(kind) + ", " + names[static_cast<int>(lock)] + " / " + p.name);
        if (firstPath)
          CloseWindows();
        else
          RestoreCompany(*prepared);
        firstPath = false;
        BillWindow& w = Show(sale, id);
        ASSERT_EQ(w.Controller()->lngNowID, id);
        CopyDatabase(*connection, *expected);
        p.act(w);
        in::press(ui::key::Return, ui::CtrlMask);  // the host's save command
        Pump();
        // Another operator's purchase order takes not even its to-print mark.
        const bool takesPrintMark = !(lock == Lock::OtherMaker && !sale);
        if (Has(p.allows, Allows::PrintMark) && takesPrintMark)
          expected->Execute(std::string("UPDATE ") + head + " SET blnIsPrint = 1 - blnIsPrint WHERE " + key + " = ?1", {id});
        if (Has(p.allows, Allows::CloseMarks) && lock != Lock::Void && lock != Lock::StoredVoid)
          expected->Execute(std::string("UPDATE ") + head + "Detail SET blnIsClose = 1 WHERE " + key + " = ?1", {id});
        if (Has(p.allows, Allows::Printed))
          expected->Execute(std::string("UPDATE ") + head + " SET blnIsPrinted = 1 WHERE " + key + " = ?1", {id});
        if (Has(p.allows, Allows::Submitted)) Submitted(*expected, sale, id);
        const std::string changes = Changes(*expected, *connection);
        EXPECT_TRUE(changes.empty()) << changes;
      }
    }
  }
}

void LockedBillsTest::PrepareLock(bool sale, int lockNumber, host::Long id) {
  const Lock lock = static_cast<Lock>(lockNumber);
  const std::string head = sale ? "SaleOrder" : "PurchaseOrder";
  const std::string key = sale ? "lngSaleOrderID" : "lngPurchaseOrderID";
  const std::string bill = "UPDATE " + head + " SET {} WHERE " + key + " = " + std::to_string(id);
  const auto set = [&](const std::string& what) { connection->Execute(std::string(bill).replace(bill.find("{}"), 2, what)); };
  // Operator 1 without the right to everything: the data rights a bill's save needs, the view rights and
  // those named.
  const auto rightsOf1 = [&](const std::string& rights) {
    connection->ExecuteScript("DELETE FROM OperatorRight WHERE lngOperatorID = 1; INSERT INTO OperatorDataRight "
                              "(lngOperatorID, lngListType, lngEntryID) VALUES (1, 2, 0), (1, 3, 0), (1, 4, 0), (1, 17, 0), "
                              "(1, 55, 0); INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (1, 5002), "
                              "(1, 5004), (1, 1214), (1, 5102), (1, 5104), (1, 1200)" + rights + ";");
  };
  switch (lock) {
    case Lock::Void: {
      // Voided in the window and saved with the host's save command, which closes the window.
      BillWindow& w = Show(sale, id);
      Click(w.chkPrint(1));
      ASSERT_EQ(w.chkPrint(1).Value(), 1);
      in::press(ui::key::Return, ui::CtrlMask);
      Pump();
      ASSERT_EQ(Count("SELECT blnIsVoid FROM " + head + " WHERE " + key + " = ?1", {id}), 1);
      break;
    }
    case Lock::StoredVoid:
      set("blnIsVoid = 1, bytStatus = 0");
      break;
    case Lock::Approved: {
      // Submitted with the window's button, approved by the host's approver.
      BillWindow& w = Show(sale, id);
      const int button = w.Policy().approvalButton;
      w.cmdButton(button).Visible(true);  // the purchase window keeps it hidden as designed
      Click(w.cmdButton(button));
      ASSERT_TRUE(host->FlowObject().Approve(w.Policy().receiptType, id));
      ui::Unload(w);
      break;
    }
    case Lock::ExecutedLine:
      // A delivery (or a receipt) of the first line.
      connection->Execute("INSERT INTO ItemActivity VALUES (900, ?1, 0, '2026-03-20', 'ST', 900, 1, 1, 0)", {sale ? 13 : 2});
      connection->Execute(
          "INSERT INTO ItemActivityDetail (lngActivityDetailID, lngActivityID, lngOrderDetailID, lngItemID, "
          "lngUnitID, dblQuantity) VALUES (900, 900, ?1, 2, 1, 1)",
          {LineID(sale, id, 1)});
      break;
    case Lock::PrintedNoRight:
      set("blnIsPrinted = 1");
      rightsOf1(", (1, 5001), (1, 5101)");
      break;
    case Lock::OtherMaker:
      set("lngOperatorID = 2");
      break;
    case Lock::NoEditRight:
      rightsOf1("");
      break;
    case Lock::ClosedPeriod:
      set("strDate = '2026-02-20', bytPeriod = 2");
      break;
    case Lock::PrintedHere:
      rightsOf1(", (1, 5001), (1, 5101)");
      break;
  }
}

// Who moves a bill's approval flow is its maker holding the edit right of the bill's type, whatever the
// bill's printed mark or period: the flow changes no figure of the bill. Nobody else moves it, from the
// button or otherwise. Each case is tried on a bill not yet submitted (submit) and on one in approval
// (withdraw); a bill whose approval was cancelled in a closed period is submitted again, and withdrawn.
TEST_F(LockedBillsTest, OnlyTheMakerWithTheEditRightMovesTheApprovalFlow) {
  struct Case {
    const char* name;
    std::vector<Lock> locks;
    bool cancelledFirst;  // approved by the host's approver, its approval then cancelled in the window
    bool moves;
  };
  const Case cases[] = {
      {"printed, no right to change it", {Lock::PrintedNoRight}, false, true},
      {"closed period", {Lock::ClosedPeriod}, false, true},
      {"cancelled in a closed period", {Lock::ClosedPeriod}, true, true},
      {"another maker's", {Lock::OtherMaker}, false, false},
      {"a viewer", {Lock::OtherMaker, Lock::NoEditRight}, false, false},
      {"its maker without the edit right", {Lock::NoEditRight}, false, false},
  };
  bool first = true;
  for (const bool sale : {true, false}) {
    const host::Long type = sale ? 12 : 1;
    for (const Case& c : cases) {
      for (const bool withdraw : {false, true}) {
        SCOPED_TRACE(std::string(sale ? "sale order, " : "purchase order, ") + c.name +
                     (withdraw ? " / withdraw" : " / submit"));
        Afresh(first);
        // A case that cannot be made ready ends alone.
        [&] {
          const host::Long id = MakeBill(sale);
          for (const Lock lock : c.locks) PrepareLock(sale, static_cast<int>(lock), id);
          CloseWindows();  // shown again, they take the operator's rights as the file now holds them
          const auto flow = host->Flow()->GetApprovalFlow();
          if (c.cancelledFirst || withdraw) {
            ASSERT_TRUE(flow->SubmitForApproval(nullptr, id, type, 0));
          }
          if (c.cancelledFirst) {
            ASSERT_TRUE(host->FlowObject().Approve(type, id));
          }
          // What the flow logged for the bill since it was shown.
          const host::Long before =
              static_cast<host::Long>(connection->Scalar("SELECT IFNULL(MAX(lngLogID), 0) FROM ApprovalFlowLog").toLong());
          const auto logged = [&] {
            return connection
                ->Scalar("SELECT IFNULL(GROUP_CONCAT(strAction, ','), '') FROM (SELECT strAction FROM ApprovalFlowLog "
                         "WHERE lngReceiptTypeID = ?1 AND lngBillID = ?2 AND lngLogID > ?3 ORDER BY lngLogID)",
                         {type, id, before})
                .toText();
          };
          BillWindow& w = Show(sale, id);
          ASSERT_EQ(w.Controller()->lngNowID, id);
          ui::CommandButton& button = w.cmdButton(w.Policy().approvalButton);
          button.Visible(true);  // the purchase window keeps it hidden as designed
          std::string expected;
          if (c.cancelledFirst) {
            // The maker takes the approval back, and the bill is submitted again.
            Click(button);
            expected = "cancel";
            if (withdraw) {
              Click(button);
              expected += ",submit";
            }
            ASSERT_EQ(logged(), expected);
          }
          EXPECT_EQ(button.Caption(), withdraw ? "取消申请" : "申请审批(&S)");
          EXPECT_EQ(button.Enabled(), c.moves);
          Boxes();
          Click(button);
          EXPECT_TRUE(Boxes().empty());
          if (c.moves) expected += std::string(expected.empty() ? "" : ",") + (withdraw ? "withdraw" : "submit");
          EXPECT_EQ(logged(), expected);
          const int status = c.moves != withdraw ? 1 : 0;
          EXPECT_EQ(Count(std::string("SELECT bytStatus FROM ") + (sale ? "SaleOrder WHERE lngSaleOrderID" :
                                                                   "PurchaseOrder WHERE lngPurchaseOrderID") + " = ?1",
                          {id}),
                    status);
          EXPECT_EQ(button.Caption(), status == 1 ? "取消申请" : "申请审批(&S)");
        }();
      }
    }
  }
}

// A new bill typed in the window and saved there is its maker's, seen in full, whatever the window showed
// before: its maker submits it with the button. Saved by the print, or by the host's save, which leaves
// the window open (the save button and Ctrl+Enter close it), in a window that showed nothing before,
// another maker's bill, or a bill seen only in part under the no-right picture.
TEST_F(LockedBillsTest, ANewBillSavedInTheWindowIsSubmittedByItsMaker) {
  enum class Before { Nothing, OtherMaker, SeenInPart };
  struct Case {
    const char* name;
    Before before;
    bool print;  // else the host's save
  };
  const Case cases[] = {
      {"nothing shown, printed", Before::Nothing, true},
      {"nothing shown, saved", Before::Nothing, false},
      {"another maker's bill shown, printed", Before::OtherMaker, true},
      {"another maker's bill shown, saved", Before::OtherMaker, false},
      {"a bill seen in part shown, printed", Before::SeenInPart, true},
      {"a bill seen in part shown, saved", Before::SeenInPart, false},
  };
  bool first = true;
  for (const bool sale : {true, false}) {
    const std::string head = sale ? "SaleOrder" : "PurchaseOrder", key = sale ? "lngSaleOrderID" : "lngPurchaseOrderID";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(sale ? "sale order, " : "purchase order, ") + c.name);
      Afresh(first);
      // Operator 2 enters, prints and sees other makers' bills of both kinds, but not those of department 3:
      // bill 1 of the kind, operator 1's, is seen in full, or in part once it is of department 3.
      connection->Execute("INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 5002), (2, 5101), (2, 5102), "
                          "(2, 1214), (2, 1200)");
      connection->Execute("INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES (2, 2, 2), "
                          "(2, 3, 0), (2, 55, 0)");
      if (c.before == Before::SeenInPart) connection->Execute("UPDATE " + head + " SET lngDepartmentID = 3 WHERE " + key + " = 1");
      Login(2);
      if (c.before != Before::Nothing) {
        BillWindow& shown = ShowStored(sale, 1);
        ASSERT_EQ(shown.picNoRight.Visible(), c.before == Before::SeenInPart);
      }
      sale ? NewSale() : NewPurchase();
      BillWindow& w = sale ? static_cast<BillWindow&>(Sale()) : Purchase();
      EXPECT_FALSE(w.picNoRight.Visible());
      Click(w.lblHead(1));
      in::typeText(sale ? "C001" : "V101");
      in::press(ui::key::Return);
      Pump();
      Click(w.lblField(17));  // the kind's required segment
      in::typeText(sale ? "01" : "常规采购");
      TypeCell(w, 1, G::colItem, "P101");
      TypeCell(w, 1, G::colQuantity, "10");
      ASSERT_TRUE(w.Controller()->blnIsChanged);
      Boxes();
      if (c.print)
        Click(w.cmdButton(w.Policy().printButton));
      else
        ASSERT_TRUE(w.SaveBill());
      const host::Long id = w.Controller()->lngNowID;
      ASSERT_GT(id, 1) << testing::PrintToString(Boxes());
      ui::CommandButton& approval = w.cmdButton(w.Policy().approvalButton);
      approval.Visible(true);  // the purchase window keeps it hidden as designed
      EXPECT_TRUE(approval.Enabled());
      Click(approval);
      EXPECT_EQ(Boxes(), std::vector<std::string>{});
      EXPECT_EQ(Count("SELECT bytStatus FROM " + head + " WHERE " + key + " = ?1", {id}), 1);
      EXPECT_EQ(w.lblMemo(5).Caption(), "审批中");
      EXPECT_EQ(Count("SELECT blnIsPrinted FROM " + head + " WHERE " + key + " = ?1", {id}), c.print ? 1 : 0);
    }
  }
}

// The maker's edit right taken away while the bill is shown: the button, pressed, asks again who may move
// the flow, says why not, and moves nothing.
TEST_F(LockedBillsTest, AnApprovalPressThatMovesNothingSaysWhy) {
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale order" : "purchase order");
    const host::Long id = MakeBill(sale);
    BillWindow& w = Show(sale, id);
    ui::CommandButton& button = w.cmdButton(w.Policy().approvalButton);
    button.Visible(true);  // the purchase window keeps it hidden as designed
    ASSERT_TRUE(button.Enabled());
    PrepareLock(sale, static_cast<int>(Lock::NoEditRight), id);
    Boxes();
    Click(button);
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("申请审批: 您没有“录入") + (sale ? "销售订单" : "采购订单") +
                                                "”的权限，不能申请审批！"});
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ApprovalFlowLog WHERE lngReceiptTypeID = ?1 AND lngBillID = ?2",
                    {sale ? 12 : 1, id}),
              0);
    // The next kind on a company of its own.
    TearDown();
    SetUp();
  }
}

// The host's void command reaches a disabled void box: on an approved bill (one whose approval even the
// approval button will not withdraw, a purchase plan having chosen a line of it) nothing happens, nothing
// is asked, and the window closes as it was. A bill in approval voided through its box leaves the flow,
// and its void is saved and the window closed like any other.
TEST_F(LockedBillsTest, TheHostsVoidCommandLeavesAnApprovedBillAloneAndAVoidInApprovalIsSaved) {
  connection->Execute("UPDATE PurchasePlanDetail SET lngSaleOrderDetailID = 1");
  BillWindow& sale = Show(true, 1);
  ASSERT_EQ(sale.lblMemo(5).Tag(), "2");
  responder->clearRecords();
  HostMenu("mnuEditInActive");
  EXPECT_TRUE(responder->boxes().empty()) << responder->boxes().front().text;
  EXPECT_EQ(sale.chkPrint(1).Value(), 0);
  EXPECT_EQ(sale.lblMemo(5).Tag(), "2");
  EXPECT_EQ(Count("SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = 1"), 2);
  ui::Unload(sale);
  EXPECT_FALSE(sale.IsLoaded());
  EXPECT_TRUE(responder->boxes().empty());

  const host::Long id = MakeBill(false);
  BillWindow& purchase = Show(false, id);
  const int button = purchase.Policy().approvalButton;
  purchase.cmdButton(button).Visible(true);  // kept hidden as designed
  Click(purchase.cmdButton(button));
  ASSERT_EQ(Count("SELECT bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), 1);
  Click(purchase.chkPrint(1));
  ASSERT_EQ(purchase.chkPrint(1).Value(), 1);
  responder->clearRecords();
  in::press(ui::key::Return, ui::CtrlMask);  // the host's save command, which closes the window
  Pump();
  EXPECT_FALSE(purchase.IsLoaded());
  EXPECT_TRUE(responder->boxes().empty()) << responder->boxes().front().text;
  EXPECT_EQ(Rows("SELECT blnIsVoid, bytStatus FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1", {id}), "1|0\n");
}

// A line a stock document executed keeps its item: a line pasted over it, or a bill pasted over the bill
// that holds it, is refused with a message, and the grid keeps what it showed.
TEST_F(LockedBillsTest, PastingOverAnExecutedLineIsRefusedWithItsMessage) {
  connection->Execute("UPDATE SaleOrder SET bytStatus = 0 WHERE lngSaleOrderID = 1");
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale order" : "purchase order");
    BillWindow& w = Show(sale, 1);  // line 1 delivered (received) in part
    const std::string item = w.GrdCol.TextMatrix(1, G::colItem);
    const std::string kind = sale ? "销售订单" : "采购订单";
    CopyLine(w, 2);
    ClickCell(w, 1, G::colItem);
    Boxes();
    LineMenu(w, "粘贴分录(&P)");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"粘贴分录: 该条" + kind + "的分录已经执行，不能粘贴！"});
    BillMenu(w, "复制单据(&C)");
    BillMenu(w, "粘贴单据(&P)");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"粘贴单据: 本张" + kind + "已经执行，不能粘贴单据！"});
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colItem), item);
    EXPECT_FALSE(w.Controller()->blnIsChanged);
  }
}

// Sale order 2 is operator 2's; operator 1 may look at it and tick its to-print box, all the bill takes
// of him. Whichever way he leaves it or prints it, that mark is saved alone: nothing is refused, and
// nothing keeps him on the bill.
TEST_F(LockedBillsTest, AnotherMakersBillSavesItsToPrintMarkAloneFromEveryWayOut) {
  struct Way {
    const char* name;
    std::function<void(BillWindow&)> save;
    bool leaves;  // the window no longer shows the bill
  };
  const Way ways[] = {
      {"the host's save command", [](BillWindow&) { in::press(ui::key::Return, ui::CtrlMask); }, true},
      {"the next bill", [this](BillWindow& w) { Click(w.cmdButton(0)); }, true},
      {"the unload question", [](BillWindow& w) { ui::Unload(w); }, true},
      {"the print button", [this](BillWindow& w) { Click(w.cmdButton(w.Policy().printButton)); }, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    connection->Execute("UPDATE SaleOrder SET blnIsPrint = 1, blnIsPrinted = 0 WHERE lngSaleOrderID = 2");
    BillWindow& w = Show(true, 2);
    ASSERT_EQ(w.lblMemo(3).Tag(), "2");
    Click(w.chkPrint(0));
    ASSERT_TRUE(w.Controller()->blnIsChanged);
    responder->clearRecords();
    way.save(w);
    Pump();
    for (const auto& box : responder->boxes()) EXPECT_EQ(box.text.find("不能"), std::string::npos) << box.text;
    EXPECT_EQ(Count("SELECT blnIsPrint FROM SaleOrder WHERE lngSaleOrderID = 2"), 0) << "the mark, saved";
    EXPECT_EQ(!w.IsLoaded() || w.Controller()->lngNowID != 2, way.leaves);
    if (w.IsLoaded()) {
      EXPECT_FALSE(w.Controller()->blnIsChanged);
    }
  }
}

// A click on a box whose work cannot be done, a read failing on the way, is told, and the box shows what
// it showed before: each statement of each box's click made to fail in turn, until the click gets as far
// as the void's question (answered No, then Yes) or through. Nothing is written, nothing reaches the host's
// event, and the bill is left as it was, open to changes and not marked changed: a Ctrl+Enter after the void
// box's failed click on a bill in approval asks nothing, saves nothing and leaves the bill in the flow.
TEST_F(LockedBillsTest, ABoxWhoseClickFailsShowsItsOldValueAndSaysWhy) {
  struct Case {
    int index;
    bool inApproval;
    int voidAnswer = ui::vbNo;  // the void's question answered
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{1, true}, Case{1, true, ui::vbYes}}) {
    CloseWindows();  // the last click of the case before went through: what it changed is dropped
    if (c.inApproval && host->FlowObject().StatusOf(1, 1) != 1) {
      ASSERT_TRUE(host->Flow()->GetApprovalFlow()->SubmitForApproval(nullptr, 1, 1, 0));
    }
    long k = 1;
    for (;; ++k) {
      SCOPED_TRACE("box " + std::to_string(c.index) + (c.inApproval ? " in approval" : "") +
                   (c.voidAnswer == ui::vbYes ? ", voided" : "") + ", statement " + std::to_string(k));
      ASSERT_LT(k, 40) << "the click never got through";
      BillWindow& w = Show(false, 1);
      ASSERT_EQ(w.lblMemo(5).Tag(), c.inApproval ? "1" : "0");
      ui::CheckBox& box = w.chkPrint(c.index);
      const int before = box.Value();
      const bool closeBoxBefore = w.chkPrint(2).Enabled();
      const auto stored = Everything(*connection);
      responder->onBox([&c](const ui::BoxRecord& b) -> std::optional<int> {
        return b.caption == "作废单据" ? std::optional<int>(c.voidAnswer) : std::nullopt;
      });
      Boxes();
      bool fired = false;
      {
        db::fault::Plan plan(*connection, k);
        EXPECT_NO_THROW(Click(box));
        fired = plan.Fired();
      }
      responder->onBox(nullptr);
      std::vector<std::string> told = Boxes();
      std::erase_if(told, [](const std::string& b) { return b.rfind("作废单据: ", 0) == 0; });  // the question
      EXPECT_TRUE(Differences(stored, Everything(*connection)).empty());
      if (!fired) break;
      if (c.voidAnswer == ui::vbYes && box.Value() != before && told.empty()) {
        // Only a picture or a button that follows the void failed: the void is done, and waits for its save.
        EXPECT_TRUE(w.Controller()->blnIsChanged);
        CloseWindows();
        continue;
      }
      EXPECT_EQ(box.Value(), before);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told.front().rfind("修改单据: 单据没有改变：", 0), 0u) << told.front();
      EXPECT_FALSE(w.Controller()->blnIsChanged);
      EXPECT_TRUE(w.blnEdit && w.Controller()->TakesEverything()) << "the bill is still open to changes";
      EXPECT_EQ(w.chkPrint(2).Enabled(), closeBoxBefore);
      if (!c.inApproval) continue;
      in::press(ui::key::Return, ui::CtrlMask);  // the host's save command
      Pump();
      EXPECT_EQ(Boxes(), std::vector<std::string>{});
      EXPECT_TRUE(Differences(stored, Everything(*connection)).empty());
      EXPECT_EQ(host->FlowObject().StatusOf(1, 1), 1);
      EXPECT_FALSE(w.IsLoaded()) << "nothing to save: the command closes the window";
    }
    EXPECT_GT(k, 1) << "box " << c.index << ": a read came before the click's work";
  }
}

}  // namespace
}  // namespace commands_test
