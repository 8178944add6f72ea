// Printing a bill to the host's PDF, the print refusals, batch print, the host's bill list and
// locator; copying a whole bill and pasting it into a new one.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "commands/fixture.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"

namespace commands_test {
namespace {

namespace G = brennick::BillGrid;

// The text of a PDF as poppler reads it; nothing when the tool is not there.
std::optional<std::string> PdfText(const std::string& file) {
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) return std::nullopt;
  const std::string command = "pdftotext -layout '" + file + "' - 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

TEST_F(CommandsTest, PrintingWritesTheBillsLinesAndTotalsAndMarksItPrinted) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  EXPECT_TRUE(HostMenu("mnuFilePrint"));
  ASSERT_EQ(host->Printed().size(), 1u);
  const refhost::PrintedBill& printed = host->Printed()[0];
  EXPECT_TRUE(printed.printed);
  EXPECT_EQ(printed.file, (printFolder / "SaleOrder-1.pdf").string());
  ASSERT_TRUE(std::filesystem::exists(printed.file));
  EXPECT_EQ(Count("SELECT blnIsPrinted FROM SaleOrder WHERE lngSaleOrderID = 1"), 1);
  EXPECT_TRUE(w.Controller()->blnIsPrinted());

  if (const auto text = PdfText(printed.file)) {
    for (const char* expected : {"销售订单", "XS0001", "北京远航科技有限公司", "A001 办公椅", "A002 文件柜", "24",
                                 "7,200.00", "4,000.00", "合计", "11,200.00", "1,456.00", "12,656.00", "已审批"})
      EXPECT_NE(text->find(expected), std::string::npos) << expected << "\n" << *text;
  } else {
    ADD_FAILURE() << "pdftotext is missing: scripts/deps.sh installs it";
  }
}

TEST_F(CommandsTest, ReprintWithoutTheRightIsRefusedAndTheCommandGoesGrey) {
  // Operator 2 may print unapproved sale orders, not print them again.
  connection->Execute("INSERT INTO OperatorRight VALUES (2, 1214)");
  connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = 5004");
  Login(2);
  ShowSale(2);
  FrmSaleOrder& w = Sale();
  ASSERT_TRUE(w.cmdButton(10).Enabled());
  Click(w.cmdButton(10));
  ASSERT_EQ(host->Printed().size(), 1u);
  EXPECT_EQ(w.chkPrint(0).Value(), 0) << "no longer to be printed";
  EXPECT_EQ(Count("SELECT blnIsPrint FROM SaleOrder WHERE lngSaleOrderID = 2"), 0);
  EXPECT_FALSE(w.cmdButton(10).Enabled());
  EXPECT_FALSE(HostMenuEnabled("mnuFilePrint"));
  // The host's command reaches the window all the same, and is refused.
  Raise(w, refhost::MainCommand::FilePrint);
  EXPECT_EQ(Boxes().back(), "打印单据: 本张销售订单已经打印，不能再打印！");
  EXPECT_EQ(host->Printed().size(), 1u);
}

// A printed sale order not approved: operator 2 may print such orders and print them again, and is asked
// whether to print it again. While the question is open, either right is taken: Yes goes on, and the print,
// reading the rights again, refuses as it would have before the question; nothing is printed.
TEST_F(CommandsTest, ARightTakenWhileThePrintAsksPrintsNothing) {
  struct Case {
    int right;
    const char* told;
  };
  const Case cases[] = {{1214, "打印单据: 无打印未审批销售订单权限！"}, {5004, "打印单据: 本张销售订单已经打印，不能再打印！"}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    Afresh(first);
    connection->Execute("INSERT OR IGNORE INTO OperatorRight (lngOperatorID, lngRightID) VALUES (2, 1214), (2, 5004)");
    connection->Execute("UPDATE SaleOrder SET blnIsPrinted = 1 WHERE lngSaleOrderID = 2");
    Login(2);
    ShowSale(2);
    FrmSaleOrder& w = Sale();
    ASSERT_TRUE(w.cmdButton(10).Enabled());
    bool asked = false;
    responder->onBox([&](const ui::BoxRecord& box) -> std::optional<int> {
      if (box.text.find("已经打印，您确实要打印吗") == std::string::npos) return std::nullopt;
      asked = true;
      connection->Execute("DELETE FROM OperatorRight WHERE lngOperatorID = 2 AND lngRightID = ?1", {c.right});
      return ui::vbYes;
    });
    Boxes();
    Click(w.cmdButton(10));
    responder->onBox(nullptr);
    const std::vector<std::string> told = Boxes();
    EXPECT_TRUE(asked);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), c.told);
    EXPECT_TRUE(host->Printed().empty());
  }
}

TEST_F(CommandsTest, PrintRefusalsAndThePreview) {
  NewSale();
  EXPECT_TRUE(HostMenu("mnuFilePrint"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"打印单据: 单据为空，无可打印信息！"}));

  // Operator 2 without right 1214 prints no unapproved sale order.
  Login(2);
  ShowSale(2);
  // The host's item stands grey for the bill; its command reaches the window all the same.
  EXPECT_FALSE(HostMenuEnabled("mnuFilePrint"));
  Raise(Sale(), refhost::MainCommand::FilePrint);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"打印单据: 无打印未审批销售订单权限！"}));

  // In preview mode the person sees the file first; closing the preview prints nothing.
  Login(1);
  connection->Execute("UPDATE AccountOption SET strValue = 'True' WHERE strName = 'PrintMode'");
  ShowPurchase(1);
  EXPECT_TRUE(HostMenu("mnuFilePrint"));
  ASSERT_EQ(host->Printed().size(), 1u);
  EXPECT_FALSE(host->Printed()[0].printed);
  EXPECT_TRUE(std::filesystem::exists(host->Printed()[0].file));
  EXPECT_EQ(responder->dialogs().back().detail, "file=" + host->Printed()[0].file);
  EXPECT_EQ(Count("SELECT blnIsPrinted FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 0);
  responder->reply("PrintPreview", "打印");
  EXPECT_TRUE(HostMenu("mnuFilePrint"));
  EXPECT_TRUE(host->Printed().back().printed);
  EXPECT_EQ(Count("SELECT blnIsPrinted FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), 1);
}

TEST_F(CommandsTest, BatchPrintListsAndBillLocator) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  // Sale order 2 is marked to print.
  responder->reply("BatchPrint", "*");
  HostMenu("mnuFilePrintReceipt");
  ASSERT_EQ(host->Printed().size(), 1u);
  EXPECT_EQ(host->Printed()[0].billID, 2);
  EXPECT_EQ(Count("SELECT blnIsPrinted FROM SaleOrder WHERE lngSaleOrderID = 2"), 1);
  EXPECT_EQ(Count("SELECT blnIsPrint FROM SaleOrder WHERE lngSaleOrderID = 2"), 0);

  // The host's bill list opens the bill chosen in it through the library's interface.
  Main().OnOpenBill([this](host::Integer type, host::Long id) {
    if (type == 12) {
      ASSERT_EQ(object->FrmSaleOrder_ShowAOldBill(id, ModuleType::Normal), com::S_OK);
    }
  });
  responder->reply("BillList", "2");
  HostMenu("mnuFileReceiptList");
  EXPECT_EQ(w.Controller()->lngNowID, 2);

  // The locator shows a bill other than the shown one, always in the normal mode.
  responder->reply("BillLocator", "1");
  HostMenu("mnuFileReceiptPosition");
  EXPECT_EQ(w.Controller()->lngNowID, 1);
  EXPECT_EQ(responder->dialogs().back().detail, "billType=12 currentBillID=2");

  // The same through the bill menu.
  responder->reply("BillLocator", "2");
  BillMenu(w, "单据定位(&S)");
  EXPECT_EQ(w.Controller()->lngNowID, 2);
}

TEST_F(CommandsTest, ABillCopiedAndPastedIntoANewBillKeepsNothingOfTheSourcesState) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  BillMenu(w, "复制单据(&C)");
  EXPECT_TRUE(w.Controller()->blnLoadCollect);
  HostMenu("mnuEditNew");
  ASSERT_EQ(w.Controller()->lngNowID, 0);
  const std::string number = w.lblField(2).Caption(), date = w.lblField(3).Caption();
  EXPECT_EQ(Enabled(BillMenu(w), "粘贴单据(&P)"), 1);
  BillMenu(w, "粘贴单据(&P)");

  brennick::clsOrder& order = *w.Controller();
  EXPECT_TRUE(order.blnIsChanged);
  EXPECT_EQ(w.lblField(2).Caption(), number) << "the target's number";
  EXPECT_EQ(w.lblField(3).Caption(), date);
  EXPECT_EQ(w.lblMemo(5).Tag(), "0") << "no approval of the source";
  EXPECT_EQ(w.lblHead(1).Caption(), "C001 北京远航科技有限公司");
  EXPECT_EQ(w.lblMemo(1).Caption(), "首批办公家具");
  ASSERT_EQ(w.GrdCol.Rows(), 3);
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colItem), "A001 办公椅 人体工学款");
  EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colQuantity), "24");
  EXPECT_EQ(w.GrdCol.TextMatrix(2, G::colCurrAmount), "4,000.00");
  for (long r = 1; r < 3; ++r) {
    for (int c : {G::colDetailID, G::colDoneQuantity, G::colClosed, G::colStoredQuantity, G::colStoredItemID,
                  G::colQuoteDetailID, G::colSourceMark})
      EXPECT_TRUE(brennick::ModulePublic::StrToDbl(w.GrdCol.TextMatrix(r, c)) == 0) << r << "/" << c;
  }
}

// The pasted bill, saved with the host's save command, is a second bill whose rows equal the first's.
TEST_F(CommandsTest, CopyPasteThenSaveGivesASecondBill) {
  ShowSale(1);
  FrmSaleOrder& w = Sale();
  BillMenu(w, "复制单据(&C)");
  HostMenu("mnuEditNew");
  BillMenu(w, "粘贴单据(&P)");
  in::press(ui::key::Return, ui::CtrlMask);  // the host's save command
  Pump();
  ASSERT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 3);
  const char* head =
      "SELECT lngTemplateID, lngCustomerID, lngCustomerAddressID, lngDepartmentID, lngEmployeeID, lngTermID, "
      "lngCurrencyID, dblRate, strNote, strContractNo FROM SaleOrder WHERE lngSaleOrderID = ?1";
  const host::Long second = static_cast<host::Long>(connection->Scalar("SELECT MAX(lngSaleOrderID) FROM SaleOrder").toLong());
  EXPECT_EQ(Rows(head, {second}), Rows(head, {1}));
  EXPECT_EQ(Count("SELECT bytStatus FROM SaleOrder WHERE lngSaleOrderID = ?1", {second}), 0);
  const char* lines =
      "SELECT lngRowID, lngItemID, lngUnitID, dblQuantity, dblFactor, lngUnitIDAux, dblQuantityAux, dblDiscountRate, "
      "dblCurrAmount, dblAmount, lngTaxID, dblCurrTaxAmount, dblTaxAmount, dblPrice, dblPriceTax, STRPROMISEDATE, "
      "lngCustomID0 FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 ORDER BY lngRowID";
  EXPECT_EQ(Rows(lines, {second}), Rows(lines, {1}));
  EXPECT_EQ(Rows("SELECT dblSendQuantity FROM SaleOrderDetail WHERE lngSaleOrderID = ?1", {second}), "0\n0\n");
}

}  // namespace
}  // namespace commands_test
