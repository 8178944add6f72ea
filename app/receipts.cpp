#include "app/receipts.h"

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
      reason = "field 1 is neither 12 (sale order) nor 1 (purchase order)";
    } else {
      const bool sale = kind == "12";
      std::size_t refused = 0;
      for (std::size_t k = 0; k < bills[n].size(); ++k) {
        com::Bstr record(bills[n][k]);
        com::SHORT filled = 0;
        const com::HRESULT hr = sale ? bill.FrmSaleOrder_WriteForm(record.get(), &filled)
                                     : bill.FrmPurchaseOrder_WriteForm(record.get(), &filled);
        if (hr != com::S_OK || filled != 1) {
          if (refused == 0) refused = k + 1;
        }
      }
      com::SHORT result = 0;
      const com::HRESULT hr = sale ? bill.FrmSaleOrder_SaveAddBill(&result) : bill.FrmPurchaseOrder_SaveAddBill(&result);
      saved = hr == com::S_OK && result != 0;
      reason = Reason(messageLog());
      if (refused != 0) reason = "line " + std::to_string(refused) + " could not be filled" + (reason.empty() ? "" : "; ") + reason;
      if (reason.empty() && hr != com::S_OK) reason = "the library's call failed";
    }
    out << "bill " << n + 1 << ": " << (saved ? "saved" : "not saved: " + reason) << "\n";
    all = all && saved;
  }
  return all;
}

}  // namespace brennick::demo
