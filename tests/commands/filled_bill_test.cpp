// A bill the host fills from receipt records starts clean, whatever the window showed before: a stored
// bill of three lines, void, closed or printed, shown in the same default window, leaves nothing of
// itself in the bill filled and saved after it.
#include <functional>
#include <string>

#include "commands/fixture.h"
#include "controller/cls_order.h"
#include "save/fixture.h"

namespace commands_test {
namespace {

class FilledBillTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    AnswerYesToEveryQuestion();
  }
  static save_test::Receipt Line(bool sale, int line, int item, double quantity, const std::string& number) {
    return sale ? save_test::SaleLine(line, item, 1, quantity, 904, number)
                : save_test::PurchaseLine(line, item, 1, quantity, 650, number);
  }
  short Write(bool sale, const save_test::Receipt& r) {
    com::SHORT answer = 0;
    com::Bstr text(r.text());
    EXPECT_EQ(sale ? object->FrmSaleOrder_WriteForm(text.get(), &answer) : object->FrmPurchaseOrder_WriteForm(text.get(), &answer),
              com::S_OK);
    return answer;
  }
  short SaveAdd(bool sale) {
    com::SHORT saved = 0;
    EXPECT_EQ(sale ? object->FrmSaleOrder_SaveAddBill(&saved) : object->FrmPurchaseOrder_SaveAddBill(&saved), com::S_OK);
    return saved;
  }
  host::Long Newest(bool sale) {
    return static_cast<host::Long>(
        connection->Scalar(sale ? "SELECT MAX(lngSaleOrderID) FROM SaleOrder" : "SELECT MAX(lngPurchaseOrderID) FROM PurchaseOrder")
            .toLong());
  }
  BillWindow& Show(bool sale, host::Long id) {
    if (sale) {
      ShowSale(id);
      return Sale();
    }
    ShowPurchase(id);
    return Purchase();
  }
};

TEST_F(FilledBillTest, ABillFilledAfterAStoredBillWasShownStartsClean) {
  struct Before {
    const char* name;
    std::function<void(BillWindow&)> make;  // done to the shown stored bill, then saved
  };
  const Before befores[] = {
      {"void", [this](BillWindow& w) { Click(w.chkPrint(1)); }},
      {"closed", [this](BillWindow& w) { Click(w.chkPrint(2)); }},
      {"printed", [this](BillWindow&) { HostMenu("mnuFilePrint"); }},
  };
  bool first = true;
  for (const bool sale : {true, false}) {
    for (const Before& before : befores) {
      SCOPED_TRACE(std::string(sale ? "sale order, " : "purchase order, ") + before.name);
      Afresh(first);
      // A stored bill of three lines of the filing cabinet, made the state named and shown again.
      for (int line = 1; line <= 3; ++line) ASSERT_EQ(Write(sale, Line(sale, line, 2, line, "0201")), 1);
      ASSERT_EQ(SaveAdd(sale), -1) << host->BaseClassObject().MessageLog();
      const host::Long stored = Newest(sale);
      BillWindow& w = Show(sale, stored);
      before.make(w);
      if (w.Controller()->blnIsChanged) {
        in::press(ui::key::Return, ui::CtrlMask);  // the host's save command, which closes the window
        Pump();
      }
      BillWindow& shown = Show(sale, stored);
      ASSERT_EQ(shown.Controller()->lngNowID, stored);
      const std::string head = sale ? "SaleOrder" : "PurchaseOrder";
      const std::string key = sale ? "lngSaleOrderID" : "lngPurchaseOrderID";
      ASSERT_EQ(Rows("SELECT blnIsVoid <> 0, blnIsPrinted, (SELECT MIN(blnIsClose) FROM " + head + "Detail d WHERE d." + key +
                         " = h." + key + ") FROM " + head + " h WHERE " + key + " = ?1",
                     {stored}),
                std::string(before.name) == "void"     ? "1|0|0\n"
                : std::string(before.name) == "closed" ? "0|0|1\n"
                                                       : "0|1|0\n")
          << "the stored bill is " << before.name;

      // The host fills a bill of one line into the same window and saves it.
      ASSERT_EQ(Write(sale, Line(sale, 1, 1, 5, "0202")), 1);
      ASSERT_EQ(SaveAdd(sale), -1) << host->BaseClassObject().MessageLog();
      const host::Long filled = Newest(sale);
      ASSERT_NE(filled, stored);
      EXPECT_EQ(Rows("SELECT blnIsVoid, blnIsPrinted, blnIsPrint, bytStatus FROM " + head + " WHERE " + key + " = ?1", {filled}),
                "0|0|0|0\n");
      EXPECT_EQ(Rows("SELECT lngRowID, lngItemID, dblQuantity, blnIsClose FROM " + head + "Detail WHERE " + key +
                         " = ?1 ORDER BY lngRowID",
                     {filled}),
                "1|1|5|0\n")
          << "the filled line alone";
      EXPECT_EQ(Count("SELECT COUNT(*) FROM " + head + "Detail WHERE " + key + " = ?1", {stored}), 3)
          << "the stored bill keeps its lines";
    }
  }
}

}  // namespace
}  // namespace commands_test
