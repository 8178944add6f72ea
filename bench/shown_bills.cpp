/*
 * Builds what the paired benchmarks start from: one company with enough items for the long bill,
 * two stored bills, and one window per bill opened through the host and shown. Sale bills are
 * stored directly, while purchase orders are imported record by record through the host's library
 * and then looked up by their numbers. ShowAgain, the constructor's last step for each window,
 * clears the window's changed flag, shows the stored bill again and pumps messages so the window
 * paints. The destructor clears the same flag on each window and then unloads it.
 */
#include "bench/shown_bills.h"

#include <stdexcept>
#include <string>

#include "bench/bill_baseline.h"
#include "controller/cls_order.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/db/db.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/input.h"
#include "platform/ui/messages.h"
#include "window/bill_window.h"

namespace bench {

namespace {

constexpr long kFirstItem = 10000;

// A purchase order stored as a host imports one: a record a line, then the save.
long long ImportPurchaseOrder(InterfaceHost& host, int lines, const std::string& number) {
  // Line i takes item kFirstItem + i, so no two lines share an item; a line counts as written only
  // when the call succeeds and reports exactly 1.
  for (int i = 1; i <= lines; ++i) {
    com::Bstr record(PurchaseRecord(i, kFirstItem + i, i % 40 + 1, number));
    com::SHORT filled = 0;
    if (host.library->FrmPurchaseOrder_WriteForm(record.get(), &filled) != com::S_OK || filled != 1)
      throw std::runtime_error("a purchase line was refused");
  }
  com::SHORT saved = 0;
  if (host.library->FrmPurchaseOrder_SaveAddBill(&saved) != com::S_OK || saved == 0)
    throw std::runtime_error("the purchase order was not saved");
  // The saved order's ID is looked up by its number split into a two-letter prefix and a numeric
  // rest: "DL0002" gives "DL" and 2.
  return host.connection
      ->Scalar("SELECT lngPurchaseOrderID FROM PurchaseOrder WHERE strReceiptNo = ?1 AND lngReceiptNo = ?2",
               {number.substr(0, 2), std::stoll(number.substr(2))})
      .toLong();
}

}  // namespace

ShownBills::ShownBills(long receiptType, int shortLines, int longLines) : company(OpenCompany()) {
  // Items are added for the long bill's count; both bills draw from the same run starting at
  // kFirstItem, so the short bill uses the first of them.
  AddItems(*company, longLines, kFirstItem);
  host = std::make_unique<InterfaceHost>(company);
  // Only receipt type 1 imports purchase orders; every other type stores its bills directly.
  if (receiptType == 1) {
    bills_ = {ImportPurchaseOrder(*host, shortLines, "DL0001"), ImportPurchaseOrder(*host, longLines, "DL0002")};
  } else {
    bills_ = {StoreBillOfDistinctItems(*company, shortLines, kFirstItem),
              StoreBillOfDistinctItems(*company, longLines, kFirstItem)};
  }
  // Window k must be pushed before ShowAgain reads windows_[k]; k == 1 selects the long bill,
  // matching the order of bills_.
  for (std::size_t k = 0; k < bills_.size(); ++k) {
    windows_.push_back(host->NewWindow(receiptType));
    ShowAgain(k == 1);
  }
}

ShownBills::~ShownBills() {
  for (auto& window : windows_) {
    dynamic_cast<brennick::BillWindow&>(InterfaceHost::FormOf(window.get())).Controller()->blnIsChanged = false;
    com::call(window.get(), "Unload");
  }
}

brennick::BillWindow& ShownBills::Window(std::size_t k) {
  return dynamic_cast<brennick::BillWindow&>(InterfaceHost::FormOf(windows_.at(k).get()));
}

void ShownBills::ShowAgain(bool longBill) {
  const std::size_t k = longBill ? 1 : 0;
  // The changed flag is cleared only when the window already has a controller.
  if (brennick::clsOrder* order = Window(k).Controller()) order->blnIsChanged = false;
  com::call(windows_[k].get(), "ShowAOldBill", {static_cast<std::int32_t>(bills_[k])});
  ui::DoEvents();
}

void Bring(brennick::BillWindow& w, long row, long col) {
  ui::input::activate(w);
  ui::FlexGrid& grid = w.GrdCol;
  // Starting at the first scrollable column, finds the leftmost column that keeps `col` in sight
  // within the grid width less column 0 and a 300 margin. When `col` lies among the fixed columns,
  // left exceeds col and the grid is scrolled to col itself.
  long left = grid.FixedCols();
  while (left < col && grid.ColPos(col) - grid.ColPos(left) + grid.ColWidth(col) > grid.Width() - grid.ColWidth(0) - 300)
    ++left;
  ui::input::scroll(grid, row, left > col ? col : left);
}

}  // namespace bench
