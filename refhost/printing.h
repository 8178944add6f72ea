// The reference host's printing and bill lists: the print engine that prints a stored bill to a PDF
// file (in the session's print folder) in the print format of its template, the batch print, the
// host's bill list, and the stock ledger of the report book. Each answers through the platform's
// responder where a person would be asked:
//   "PrintPreview"  a bill printed in preview mode: "file=<pdf>"; any answer prints it, a cancel (or
//                   nothing queued) closes the preview with the bill not printed
//   "BatchPrint"    "code=24 bills=<id> <number>;..." the bills marked to print; the answer names the
//                   IDs to print ("1,2") or "*" for all; a cancel prints nothing
//   "BillFilter"    before a filtered bill list: the answer is the status to list (全部, 未审批, 审批中,
//                   已审批, 作废, 待打印); a cancel shows no list
//   "BillList"      "receiptType=12 filter=False" and one line per bill listed; an answer naming a
//                   listed bill's ID opens it (MainWindow::OnOpenBill)
//   "StockLedger"   "report=1270 item=A001 办公椅" and one line per stock movement of the item
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/print_engine.h"
#include "refhost/session.h"

namespace refhost {

// What a printed bill shows, as text: the title, head values, the lines in the columns of the print
// format, the totals and the foot. Throws host::Error for a bill that is not stored or a format that
// does not exist.
struct BillPrint {
  std::string title;
  std::vector<std::pair<std::string, std::string>> head;
  std::vector<std::string> captions;
  std::vector<double> widths;  // of the columns, relative to each other
  std::vector<bool> numbers;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> totals;
  std::vector<std::pair<std::string, std::string>> foot;
  bool voided = false;
  bool landscape = false;
};
BillPrint ReadBillPrint(Session& session, host::Long receiptType, host::Long billID, host::Long printFormat,
                        bool special);

// Prints the stored bill into "<folder>/<SaleOrder|PurchaseOrder>-<ID>.pdf": in preview mode the
// person sees the file first and decides. A printed bill is marked printed (and no longer to print);
// one printed before is printed again only when mayReprint. Returns whether it was printed; every
// print or preview is added to Session::Printed.
bool PrintStoredBill(Session& session, host::Long receiptType, host::Long billID, host::Long printFormat,
                     bool special, bool preview, bool mayReprint);

class PrintEngineObject final : public com::RefCounted<host::PrintEngine> {
 public:
  explicit PrintEngineObject(std::shared_ptr<Session> session);
  // True prints at once; False previews first.
  void PrintMode(bool mode) override { direct_ = mode; }
  void PrintReceipt(db::Connection& connection, host::Integer& billClass, host::Long& receiptType,
                    std::string& billID, host::Long printFormat, bool& mayReprint, bool& flag,
                    bool& printed) override;
  void PrintReceiptSpecial(db::Connection& connection, host::Integer& billClass, host::Long& receiptType,
                           std::string& billID, host::Long printFormat, bool& mayReprint, bool& flag,
                           bool& printed) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  void print(host::Long receiptType, const std::string& billID, host::Long printFormat, bool special, bool mayReprint,
             bool& printed);
  std::shared_ptr<Session> session_;
  bool direct_ = true;
};

// The batch print of the bills of one kind (code 24 sale orders, 23 purchase orders) marked to print.
void BatchPrint(Session& session, host::Long code);

// The stored bills of a kind as the host's bill list shows them, each with its ID and its line of text:
// "<ID> <number> <date> <partner> <amount with tax> <status>", in date and number order; status "" lists
// all.
struct ListedBill {
  host::Long id = 0;
  std::string text;
};
std::vector<ListedBill> ListBills(Session& session, host::Long receiptType, const std::string& status);

// The stock movements of an item in the login organization, one text per movement.
std::vector<std::string> StockLedger(Session& session, host::Long itemID);

}  // namespace refhost
