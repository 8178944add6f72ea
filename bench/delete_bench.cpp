// Deleting a line of a long bill costs what deleting one of a short bill does. A stored bill of 20 lines
// and one of 2,000, every line of an item of its own, are shown through the interface, each in a window
// of its own; each turn a person deletes the line in the middle through the line menu (a right click on
// it, 删除分录, Yes to the question), as the window deletes it: a sale order's line leaves the grid and
// goes when the bill is saved, a purchase order's stored line leaves the database at once. Afterwards,
// untimed, the line is put back as it was stored and the bill shown again; a sale order's delete left
// the other window's bill as it was shown but the put-back moved the database, so that bill is shown
// again too, last, as a clerk deletes from the bill just shown. A purchase order's delete is itself a
// write, as a clerk's earlier save is: only the bill it touched is shown again, and the other bill's
// delete finds kept only what that show asked. The two bills take turns in one run; "ratio" is the long
// bill's time over the short one's.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/interface_host.h"
#include "bench/paired.h"
#include "bench/shown_bills.h"
#include "controller/bill_grid.h"
#include "platform/db/db.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "platform/ui/responder.h"
#include "window/bill_window.h"

namespace {

namespace G = brennick::BillGrid;
namespace input = ui::input;
constexpr int kShort = 20, kLong = 2000;

// Where a kind's stored lines and what they hold on order are.
struct StoredLines {
  const char* table;
  const char* key;
  const char* onOrder;
};
constexpr StoredLines kSaleLines{"SaleOrderDetail", "lngSaleOrderDetailID", "dblSOQuantity"};
constexpr StoredLines kPurchaseLines{"PurchaseOrderDetail", "lngPurchaseOrderDetailID", "dblPOQuantity"};

// The stored line and its item's on-order quantity as they were before the delete, to be put back. The
// line is kept in memory, not in a table of its own: making a table changes the file's schema, and every
// statement the timed delete runs would then be prepared again.
class KeptLine {
 public:
  KeptLine(db::Connection& c, const StoredLines& lines, long long detailID) : c_(c), lines_(lines), id_(detailID) {
    auto rs = c_.OpenResultset(std::string("SELECT * FROM ") + lines_.table + " WHERE " + lines_.key + " = ?1",
                               db::CursorType::ForwardOnly, db::LockType::ReadOnly, {id_});
    for (int k = 0; !rs->IsEOF() && k < rs->ColumnCount(); ++k) {
      columns_ += (columns_.empty() ? "\"" : ", \"") + rs->ColumnName(k) + "\"";
      marks_ += (marks_.empty() ? "?" : ", ?") + std::to_string(k + 1);
      values_.push_back((*rs)[k]);
    }
    rs->Close();
    item_ = c_.Scalar(std::string("SELECT lngItemID FROM ") + lines_.table + " WHERE " + lines_.key + " = ?1", {id_})
                .toLong();
    onOrder_ = c_.Scalar(std::string("SELECT ") + lines_.onOrder + " FROM Item WHERE lngItemID = ?1", {item_}).toDouble();
  }
  // Puts them back; false when the line was there before and is now neither there nor put back.
  bool PutBack() {
    db::Transaction t(c_);
    const bool there = c_.Scalar(std::string("SELECT COUNT(*) FROM ") + lines_.table + " WHERE " + lines_.key + " = ?1",
                                 {id_})
                           .toLong() == 1;
    if (!there && !values_.empty())
      c_.Execute(std::string("INSERT INTO ") + lines_.table + " (" + columns_ + ") VALUES (" + marks_ + ")", values_);
    c_.Execute(std::string("UPDATE Item SET ") + lines_.onOrder + " = ?1 WHERE lngItemID = ?2", {onOrder_, item_});
    t.Commit();
    return c_.Scalar(std::string("SELECT COUNT(*) FROM ") + lines_.table + " WHERE " + lines_.key + " = ?1", {id_})
               .toLong() == 1;
  }

 private:
  db::Connection& c_;
  const StoredLines& lines_;
  long long id_;
  std::string columns_, marks_;
  db::Params values_;
  long long item_ = 0;
  double onOrder_ = 0;
};

// The line in the middle deleted through the line menu; then put back and the bill shown again.
double DeleteMiddleLine(bench::ShownBills& bills, const StoredLines& stored, bench::Paired& paired, bool longBill,
                        bool& ok) {
  brennick::BillWindow& w = longBill ? bills.Long() : bills.Short();
  ui::FlexGrid& grid = w.GrdCol;
  const long rows = grid.Rows();
  const long row = (rows - 1) / 2 + 1;
  bench::Bring(w, row, G::colQuantity);
  input::clickCell(grid, row, G::colQuantity);
  KeptLine kept(*bills.company, stored, std::stoll(grid.TextMatrix(row, G::colDetailID)));
  const std::string item = grid.TextMatrix(row, G::colItemID);
  auto remove = [&] {
    bills.host->responder->choose("删除分录(&D)");
    bills.host->responder->answer(ui::vbYes);
    input::clickAt(grid, 300, grid.RowPos(row) + grid.RowHeight(row) / 2, ui::RightButton);
  };
  const double t = longBill ? paired.Second(remove) : paired.First(remove);
  ok = ok && grid.Rows() == rows - 1 && grid.TextMatrix(row, G::colItemID) != item &&
       bills.host->responder->pendingAnswers() == 0;
  ok = kept.PutBack() && ok;
  bills.ShowAgain(longBill);
  // A sale order's delete wrote nothing: the other bill, deleted from next, is shown again last, so that
  // the host's kept answers hold that bill's items for either bill alike.
  if (&stored == &kSaleLines) bills.ShowAgain(!longBill);
  bills.host->responder->clearRecords();
  ok = ok && grid.Rows() == rows;
  return t;
}

template <long kReceiptType>
void BM_DeleteLineGrowth(benchmark::State& state) {
  bench::ShownBills bills(kReceiptType, kShort, kLong);
  const StoredLines& stored = kReceiptType == 1 ? kPurchaseLines : kSaleLines;
  bench::Paired paired;
  for (auto _ : state) {
    bool ok = true;
    const double t = DeleteMiddleLine(bills, stored, paired, false, ok) + DeleteMiddleLine(bills, stored, paired, true, ok);
    if (!ok) state.SkipWithError("a line was not deleted as a person deletes it");
    state.SetIterationTime(t);
  }
  paired.Report(state, "lines" + std::to_string(kShort), "lines" + std::to_string(kLong));
}

void BM_SaleOrderDeleteLineGrowth(benchmark::State& state) { BM_DeleteLineGrowth<12>(state); }
void BM_PurchaseOrderDeleteLineGrowth(benchmark::State& state) { BM_DeleteLineGrowth<1>(state); }

}  // namespace

// A turn times well under a millisecond of deletes but shows both bills again untimed: the default half
// second of timed deletes would take many minutes a repetition.
BENCHMARK(BM_SaleOrderDeleteLineGrowth)->UseManualTime()->MinTime(0.05)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurchaseOrderDeleteLineGrowth)->UseManualTime()->MinTime(0.05)->Unit(benchmark::kMillisecond);
