// The library's save of a sale order beside the raw writes of the same bill (bench/bill_baseline):
// a new bill of N lines written by the window's writer, its checks included, with the items' on-order
// quantities; the whole save a clerk runs beside the raw writes; and a stored bill of N lines written
// again, which must grow with the lines.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bill_baseline.h"
#include "bench/paired.h"
#include "bench/shown_bills.h"
#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "platform/db/db.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/messages.h"
#include "sale_order/frm_sale_order.h"
#include "window/bill_window.h"

namespace {

namespace MP = brennick::ModulePublic;
namespace G = brennick::BillGrid;

// The statements the database ran for the work, counted untimed: the programs of the triggers a
// statement fires (the host's price history) are part of that statement.
template <class F>
long StatementsOf(db::Connection& c, F&& work) {
  long count = 0;
  sqlite3_trace_v2(
      c.Handle(), SQLITE_TRACE_STMT,
      [](unsigned, void* n, void*, void* text) {
        if (!std::string_view(static_cast<const char*>(text)).starts_with("--")) ++*static_cast<long*>(n);
        return 0;
      },
      &count);
  work();
  sqlite3_trace_v2(c.Handle(), 0, nullptr, nullptr);
  return count;
}

// Every line of a bill here is of an item of its own, as in a clerk's bill of many lines: items
// kFirstItem + 1 on, copies of the demo's pen (bench::AddItems), as many as the longest bill's lines.
constexpr long kFirstItem = 10000;
constexpr long kMostLines = 2000;

// A company with those items, handed to the library.
struct Company : bench::HostedCompany {
  Company() { bench::AddItems(*connection, kMostLines, kFirstItem); }
};

// A receipt record of line `line` of a sale order to customer 1: its own item.
std::string Record(int line, int quantity, const char* number = "BM0001") {
  return bench::SaleRecord(line, kFirstItem + line, quantity, number);
}

// A hidden sale window holding a new bill of that many lines.
std::unique_ptr<brennick::FrmSaleOrder> FilledWindow(int lines, const char* number = "BM0001") {
  auto w = std::make_unique<brennick::FrmSaleOrder>();
  ui::Load(*w);
  for (int i = 1; i <= lines; ++i) w->WriteForm(Record(i, i % 40 + 1, number));
  w->blnEdit = true;
  w->Controller()->mblnEdit(true);
  w->mblnViewOthers = true;
  return w;
}

// The window's bill as never stored, and nothing of it in the database.
void Unstore(brennick::FrmSaleOrder& w, db::Connection& c) {
  // With no bill stored (0) only the numbers it booked go.
  const auto id = w.Controller()->lngNowID;
  bench::RemoveSaleOrder(c, id > 0 ? id : 0);
  w.Controller()->lngNowID = 0;
  for (long r = 1; r < w.GrdCol.Rows(); ++r)
    for (int col : {G::colDetailID, G::colStoredQuantity, G::colStoredItemID}) w.GrdCol.TextMatrix(r, col, "");
  w.strNewReceiptNO.clear();
}

void BM_SaleOrderSaveNew(benchmark::State& state) {
  Company company;
  const int lines = static_cast<int>(state.range(0));
  auto w = FilledWindow(lines);
  for (auto _ : state) {
    if (!w->WriteBill()) state.SkipWithError("the save failed");
    state.PauseTiming();
    Unstore(*w, *company.connection);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * lines);
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}

void BM_SaleOrderSaveAgain(benchmark::State& state) {
  Company company;
  const int lines = static_cast<int>(state.range(0));
  auto w = FilledWindow(lines);
  if (!w->WriteBill()) state.SkipWithError("the first save failed");
  for (auto _ : state)
    if (!w->WriteBill()) state.SkipWithError("the save failed");
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetComplexityN(lines);
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}

// The raw writes of a new bill and the whole save a clerk runs on a shown window (the window's save:
// its questions and checks, the writer and what follows it), by turns in one run: "ratio" is the
// save's time over the raw time. Both sides write the same rows (checked once afterwards): a line of an
// item of its own each, its quantity on the item's on-order quantity, the number booked. Which goes
// first changes each time; the raw side's statements are prepared once for the run. The save finds
// nothing the host or the library keeps from before: each turn follows a write of the company, as a
// clerk's save follows the one before it, and a kept answer stands only while the database does.
void BM_SaleOrderSaveNewBesideRaw(benchmark::State& state) {
  Company company;
  auto raw = bench::OpenCompany();
  bench::AddItems(*raw, kMostLines, kFirstItem);
  bench::RawSaleOrderWriter writer(raw->Handle());
  const int lines = static_cast<int>(state.range(0));
  std::vector<long long> items;
  for (int i = 1; i <= lines; ++i) items.push_back(kFirstItem + i);
  auto rawWrite = [&] { return writer.Write(lines, items, 1); };
  auto w = FilledWindow(lines);
  w->Show();
  // A clerk's earlier save, untimed, and the bill taken out again.
  w->Controller()->blnIsChanged = true;
  if (!w->SaveBill()) state.SkipWithError("the first save failed");
  db::ChangeStamp afterSave = company.connection->Changes();
  Unstore(*w, *company.connection);
  bench::Paired paired;
  bool saveFirst = false;
  for (auto _ : state) {
    bool rawOk = true, saved = true, cold = true;
    auto rawTurn = [&] {
      long long bill = 0;
      const double t = paired.First([&] { bill = rawWrite(); });
      rawOk = bill != 0;
      bench::RemoveSaleOrder(*raw, bill);
      return t;
    };
    auto saveTurn = [&] {
      w->Controller()->blnIsChanged = true;
      cold = !(company.connection->Changes() == afterSave);
      const double t = paired.Second([&] { saved = w->SaveBill() && w->Controller()->lngNowID > 0; });
      afterSave = company.connection->Changes();
      Unstore(*w, *company.connection);
      return t;
    };
    const double t = saveFirst ? saveTurn() + rawTurn() : rawTurn() + saveTurn();
    saveFirst = !saveFirst;
    if (!rawOk || !saved || !cold)
      state.SkipWithError(!rawOk  ? "the raw writes failed"
                          : saved ? "the database had not moved since the last save"
                                  : "the save failed");
    state.SetIterationTime(t);
  }
  paired.Report(state, "raw", "save");
  // One turn of each again, untimed, for the statements each runs and the rows each wrote.
  long long bill = 0;
  state.counters["raw_statements"] = static_cast<double>(StatementsOf(*raw, [&] { bill = rawWrite(); }));
  w->Controller()->blnIsChanged = true;
  state.counters["save_statements"] = static_cast<double>(StatementsOf(*company.connection, [&] { w->SaveBill(); }));
  const std::string difference =
      bench::DifferenceOfSaleOrders(*raw, bill, *company.connection, w->Controller()->lngNowID);
  if (!difference.empty()) state.SkipWithError(("the two sides wrote different rows: " + difference).c_str());
  bench::RemoveSaleOrder(*raw, bill);
  Unstore(*w, *company.connection);
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}

// Saving again a stored bill of 500 lines and one of 2,000, by turns in one run: "ratio" is the larger
// bill's time over the smaller's, four times the lines.
void BM_SaleOrderSaveAgainGrowth(benchmark::State& state) {
  Company company;
  auto small = FilledWindow(500);
  auto large = FilledWindow(2000, "BM0002");
  if (!small->WriteBill() || !large->WriteBill()) state.SkipWithError("the first save failed");
  bench::Paired paired;
  for (auto _ : state) {
    bool ok = true;
    const double t = paired.First([&] { ok = small->WriteBill(); }) + paired.Second([&] { ok = large->WriteBill() && ok; });
    if (!ok) state.SkipWithError("the save failed");
    state.SetIterationTime(t);
  }
  paired.Report(state, "lines500", "lines2000");
  for (auto* w : {small.get(), large.get()}) {
    w->Controller()->blnIsChanged = false;
    ui::Unload(*w);
  }
}

// A clerk's save of a stored bill after one changed quantity: bills of 20 and of 2,000 lines (every
// line of an item of its own), each shown in a window of its own; each turn the quantity of the line
// in the middle is typed over (untimed), then the whole save runs, its checks included. The bills take
// turns; "ratio" is the long bill's time over the short one's, a hundred times the lines: the save must
// grow no faster than its lines (it compares the whole stored bill), and stay far below that.
void BM_SaleOrderSaveOneChangeGrowth(benchmark::State& state) {
  constexpr int kShort = 20, kLong = 2000;
  bench::ShownBills bills(12, kShort, kLong);
  bench::Paired paired;
  int turn = 0;
  auto change = [&](brennick::BillWindow& w) {
    const long row = (w.GrdCol.Rows() - 1) / 2 + 1;
    bench::Bring(w, row, G::colQuantity);
    ui::input::clickCell(w.GrdCol, row, G::colQuantity);
    ui::input::press(ui::key::Delete);
    ui::input::typeText(turn % 2 ? "7" : "9");
    ui::input::press(ui::key::Tab);
    return w.Controller()->blnIsChanged;
  };
  for (auto _ : state) {
    ++turn;
    bool ok = change(bills.Short());
    double t = paired.First([&] { ok = bills.Short().SaveBill() && ok; });
    ok = change(bills.Long()) && ok;
    t += paired.Second([&] { ok = bills.Long().SaveBill() && ok; });
    if (!ok || bills.Short().Controller()->blnIsChanged || bills.Long().Controller()->blnIsChanged)
      state.SkipWithError("a change was not saved");
    state.SetIterationTime(t);
  }
  paired.Report(state, "lines" + std::to_string(kShort), "lines" + std::to_string(kLong));
  ++turn;
  for (const bool longBill : {false, true}) {
    brennick::BillWindow& w = longBill ? bills.Long() : bills.Short();
    change(w);
    state.counters[longBill ? "statements2000" : "statements20"] =
        static_cast<double>(StatementsOf(*bills.company, [&] { w.SaveBill(); }));
  }
}

}  // namespace

BENCHMARK(BM_SaleOrderSaveOneChangeGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleOrderSaveNew)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleOrderSaveAgain)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SaleOrderSaveNewBesideRaw)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleOrderSaveAgainGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace {
void BM_SaleOrderDataValid(benchmark::State& state) {
  Company company;
  const int lines = static_cast<int>(state.range(0));
  auto w = FilledWindow(lines);
  for (auto _ : state)
    if (!w->Controller()->DataValid()) state.SkipWithError("refused");
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}
}  // namespace
BENCHMARK(BM_SaleOrderDataValid)->Arg(500)->Unit(benchmark::kMillisecond);
