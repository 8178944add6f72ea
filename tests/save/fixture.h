// Saving bills as a host does: receipt records filled and saved through _OrerBillInterface, shown
// windows saved by their command, and what the database holds afterwards.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "controller/bill_grid.h"
#include "platform/text/convert.h"
#include "show/fixture.h"

namespace save_test {

namespace G = brennick::BillGrid;
using show_test::FrmPurchaseOrder;
using show_test::FrmSaleOrder;

inline std::string Num(double v) { return txt::NumberText(v); }

// A receipt record: fields 1 to 90, TAB between them.
class Receipt {
 public:
  Receipt& set(int n, std::string value) {
    fields_.at(static_cast<std::size_t>(n)) = std::move(value);
    return *this;
  }
  const std::string& get(int n) const { return fields_.at(static_cast<std::size_t>(n)); }
  // Fields 1 to count.
  std::string text(int count = 90) const {
    std::string out;
    for (int n = 1; n <= count; ++n) {
      if (n > 1) out += '\t';
      out += fields_[static_cast<std::size_t>(n)];
    }
    return out;
  }

 private:
  std::vector<std::string> fields_ = std::vector<std::string>(91);
};

// A line of a sale order to customer 1 (every field of the head the same on every line).
inline Receipt SaleLine(int line, int item, int unit, double quantity, double priceTax, const std::string& number = "XS0101") {
  Receipt r;
  r.set(1, "12").set(5, number).set(6, "1").set(7, "1").set(8, "2026-03-20").set(9, "1").set(10, "1").set(11, "1");
  r.set(13, "1").set(14, "1").set(15, "0").set(16, "0").set(17, "2026-04-20").set(18, "").set(19, "2");
  r.set(23, "1").set(25, "0").set(27, "接口导入").set(77, "0").set(78, "").set(65, "HT-9").set(74, "1");
  r.set(75, "").set(76, "");
  const double amount = quantity * priceTax / 1.13;
  r.set(29, std::to_string(line)).set(30, std::to_string(item)).set(33, std::to_string(unit));
  r.set(34, Num(quantity)).set(35, Num(priceTax)).set(36, "2026-03-28").set(37, "100");
  r.set(38, Num(amount)).set(39, Num(amount)).set(40, "1").set(41, Num(amount * 0.13));
  r.set(42, Num(amount * 0.13)).set(47, "0");
  for (int k = 48; k <= 53; ++k) r.set(k, "0");
  r.set(71, "0").set(72, "0");
  r.set(73, "1");
  if (item == 1) {
    r.set(48, "1");  // the chair's colour is required: black
    // It is counted in whole boxes of 12 beside, by the group factor that gives them from the quantity
    // in the line's unit.
    const double boxes = std::floor(quantity / 12), shown = unit == 2 ? quantity / 12 : quantity;
    r.set(71, "2").set(72, Num(boxes * 12)).set(73, Num(boxes == 0 ? 0 : boxes / shown));
  }
  r.set(57, "0").set(58, "0").set(66, "").set(67, "").set(68, "0").set(69, "0").set(70, "");
  r.set(79, "0").set(80, "0").set(81, "").set(82, "").set(90, "1");
  return r;
}

// A line of a purchase order from supplier 4.
inline Receipt PurchaseLine(int line, int item, int unit, double quantity, double price, const std::string& number = "CG0101") {
  Receipt r = SaleLine(line, item, unit, quantity, price * 1.13, number);
  r.set(1, "1").set(6, "4").set(7, "2").set(10, "2").set(11, "2").set(23, "4").set(25, "1");
  r.set(35, Num(price)).set(81, "0").set(90, "3");
  for (int k = 83; k <= 89; ++k) r.set(k, k <= 86 ? "" : "0");
  return r;
}

}  // namespace save_test
