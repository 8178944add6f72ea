// The library's save of a sale order beside the raw writes of the same bill (bench/bill_baseline):
// a new bill of N lines written by the window's writer, its checks included, with the items' on-order
// quantities; the whole save a clerk runs beside the raw writes; and a stored bill of N lines written
// again, which must grow with the lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bill_baseline.h"
#include "bench/paired.h"
#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "platform/db/db.h"
#include "platform/ui/form.h"
#include "sale_order/frm_sale_order.h"

namespace {

namespace MP = brennick::ModulePublic;
namespace G = brennick::BillGrid;

// A receipt record of a line of cabinets (item 2) of a sale order to customer 1.
std::string Record(int line, int quantity, const char* number = "BM0001") {
  return bench::SaleRecord(line, 2, quantity, number);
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
  bench::HostedCompany company;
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
  bench::HostedCompany company;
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
// save's time over the raw time. Which goes first changes each time; the raw side's statements are
// prepared once for the run.
void BM_SaleOrderSaveNewBesideRaw(benchmark::State& state) {
  bench::HostedCompany company;
  auto raw = bench::OpenCompany();
  bench::RawSaleOrderWriter writer(raw->Handle());
  const int lines = static_cast<int>(state.range(0));
  auto w = FilledWindow(lines);
  w->Show();
  bench::Paired paired;
  bool saveFirst = false;
  for (auto _ : state) {
    bool rawOk = true, saved = true;
    auto rawTurn = [&] {
      long long bill = 0;
      const double t = paired.First([&] { bill = writer.Write(lines); });
      rawOk = bill != 0;
      bench::RemoveSaleOrder(*raw, bill);
      return t;
    };
    auto saveTurn = [&] {
      w->Controller()->blnIsChanged = true;
      const double t = paired.Second([&] { saved = w->SaveBill() && w->Controller()->lngNowID > 0; });
      Unstore(*w, *company.connection);
      return t;
    };
    const double t = saveFirst ? saveTurn() + rawTurn() : rawTurn() + saveTurn();
    saveFirst = !saveFirst;
    if (!rawOk || !saved) state.SkipWithError(rawOk ? "the save failed" : "the raw writes failed");
    state.SetIterationTime(t);
  }
  paired.Report(state, "raw", "save");
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}

// Saving again a stored bill of 500 lines and one of 2,000, by turns in one run: "ratio" is the larger
// bill's time over the smaller's, four times the lines.
void BM_SaleOrderSaveAgainGrowth(benchmark::State& state) {
  bench::HostedCompany company;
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

}  // namespace

BENCHMARK(BM_SaleOrderSaveNew)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleOrderSaveAgain)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SaleOrderSaveNewBesideRaw)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleOrderSaveAgainGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace {
void BM_SaleOrderDataValid(benchmark::State& state) {
  bench::HostedCompany company;
  const int lines = static_cast<int>(state.range(0));
  auto w = FilledWindow(lines);
  for (auto _ : state)
    if (!w->Controller()->DataValid()) state.SkipWithError("refused");
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}
}  // namespace
BENCHMARK(BM_SaleOrderDataValid)->Arg(500)->Unit(benchmark::kMillisecond);
