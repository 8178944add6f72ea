#include "app/receipts.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "boundary/orer_bill_interface.h"
#include "platform/com/bstr.h"

namespace brennick::demo {

namespace {

// Field 1 of a record: the receipt type that names the window.
std::string KindOf(const std::string& record) { return record.substr(0, record.find('\t')); }

// What the host's log says, without the full stops that end its entries.
std::string Reason(std::string log) {
  while (!log.empty() && (log.back() == '.' || log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log;
}

std::vector<std::vector<std::string>> ReadBills(std::istream& in) {
  std::vector<std::vector<std::string>> bills(1);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (!bills.back().empty()) bills.emplace_back();
      continue;
    }
    bills.back().push_back(line);
  }
  if (bills.back().empty()) bills.pop_back();
  return bills;
}

}  // namespace

bool ImportReceipts(_OrerBillInterface& bill, std::istream& in, std::ostream& out,
                    const std::function<std::string()>& messageLog, const std::function<void()>& clearLog) {
  bool all = true;
  const auto bills = ReadBills(in);
  for (std::size_t n = 0; n < bills.size(); ++n) {
    clearLog();
    const std::string kind = KindOf(bills[n].front());
    std::string reason;
    bool saved = false;
    if (kind != "12" && kind != "1") {
      reason = "第1行的记录字段1（单据类型）“" + kind + "”既不是12（销售订单）也不是1（采购订单）";
    } else {
      const bool sale = kind == "12";
      std::size_t refused = 0;     // the first record of the bill the window refused
      std::string notText;         // why a record could not even be handed over
      for (std::size_t k = 0; k < bills[n].size() && notText.empty(); ++k) {
        com::Bstr record;
        try {
          record = com::Bstr(bills[n][k]);
        } catch (const std::invalid_argument& e) {
          notText = "record " + std::to_string(k + 1) + " of the bill is not valid UTF-8 (" + e.what() + ")";
          break;
        }
        com::SHORT filled = 0;
        const com::HRESULT hr = sale ? bill.FrmSaleOrder_WriteForm(record.get(), &filled)
                                     : bill.FrmPurchaseOrder_WriteForm(record.get(), &filled);
        if ((hr != com::S_OK || filled != 1) && refused == 0) refused = k + 1;
      }
      if (!notText.empty()) {
        // The bill is dropped unsaved: what its earlier records filled goes with it.
        if (sale)
          bill.FrmSaleOrder_GetANewBill();
        else
          bill.FrmPurchaseOrder_GetANewBill();
        reason = notText;
      } else {
        com::SHORT result = 0;
        const com::HRESULT hr =
            sale ? bill.FrmSaleOrder_SaveAddBill(&result) : bill.FrmPurchaseOrder_SaveAddBill(&result);
        const bool stored = hr == com::S_OK && result != 0;
        // A bill one of whose records was refused is not the bill the file describes.
        saved = stored && refused == 0;
        reason = Reason(messageLog());
        if (stored && refused != 0)
          reason = "record " + std::to_string(refused) + " of the bill was refused, yet the bill was stored";
        else if (reason.empty() && refused != 0)
          reason = "record " + std::to_string(refused) + " of the bill was refused";
        else if (reason.empty())
          reason = hr != com::S_OK ? "the library's call failed" : "the library gave no reason";
      }
    }
    // One line per bill, written at once: whoever watches (or kills) a long import sees how far it got.
    out << "bill " << n + 1 << ": " << (saved ? "saved" : "not saved: " + reason) << std::endl;
    all = all && saved;
  }
  return all;
}

}  // namespace brennick::demo
