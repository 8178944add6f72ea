// Two stored bills of one kind, a short one and a long one, every line of an item of its own, each
// shown through the interface in a window of its own as a host shows them: what the benchmarks that
// pair a piece of a clerk's work in a short bill with the same in a long one start from.
#pragma once
#include <memory>
#include <vector>

#include "bench/interface_host.h"

namespace db {
class Connection;
}
namespace brennick {
class BillWindow;
}

namespace bench {

class ShownBills {
 public:
  // Bills of the receipt type (12 sale, 1 purchase) of `shortLines` and `longLines` lines.
  ShownBills(long receiptType, int shortLines, int longLines);
  ~ShownBills();
  ShownBills(const ShownBills&) = delete;
  ShownBills& operator=(const ShownBills&) = delete;

  brennick::BillWindow& Short() { return Window(0); }
  brennick::BillWindow& Long() { return Window(1); }
  long long ShortBill() const { return bills_[0]; }
  long long LongBill() const { return bills_[1]; }
  // Shows the bill of the window again as stored, whatever the window made of it meanwhile.
  void ShowAgain(bool longBill);

  std::shared_ptr<db::Connection> company;
  std::unique_ptr<InterfaceHost> host;

 private:
  brennick::BillWindow& Window(std::size_t k);
  std::vector<long long> bills_;
  std::vector<com::ComPtr<com::IDispatch>> windows_;
};

// The window active and the cell in sight, as a person brings them before clicking.
void Bring(brennick::BillWindow& w, long row, long col);

}  // namespace bench
