// Typing lines in long bills: committing one cell of a bill of 20 and of 2,000 lines (the commit must not
// grow with the bill), loading a stored bill of 500 and of 2,000 lines that each have an item of their own,
// and inserting a line at the top of such a bill (both must grow no faster than the lines).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bill_baseline.h"
#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "platform/db/db.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"
#include "platform/ui/responder.h"
#include "sale_order/frm_sale_order.h"

namespace {

namespace MP = brennick::ModulePublic;
namespace G = brennick::BillGrid;

constexpr long kFirstItem = 10000;

// The company, and the stored bill the benchmarks load.
struct Host : bench::HostedCompany {
  long long bill = 0;

  // A stored sale order of that many lines, each of an item of its own (copies of the demo's pen).
  void StoreBillOfDistinctItems(int lines) {
    bench::AddItems(*connection, lines, kFirstItem);
    bill = bench::StoreBillOfDistinctItems(*connection, lines, kFirstItem);
  }
};

std::unique_ptr<brennick::FrmSaleOrder> LoadedWindow() {
  auto w = std::make_unique<brennick::FrmSaleOrder>();
  ui::Load(*w);
  w->mblnViewOthers = true;
  return w;
}

bool Load(brennick::FrmSaleOrder& w, long long bill) {
  brennick::clsOrder& order = *w.Controller();
  order.lngNowID = static_cast<host::Long>(bill);
  order.blnRefresh = false;
  order.mblnEdit(true);
  w.blnEdit = true;
  return w.LoadBill(static_cast<host::Long>(bill));
}

void BM_LoadStoredBillOfDistinctItems(benchmark::State& state) {
  Host host;
  const int lines = static_cast<int>(state.range(0));
  host.StoreBillOfDistinctItems(lines);
  auto w = LoadedWindow();
  for (auto _ : state)
    if (!Load(*w, host.bill) || w->GrdCol.Rows() != lines + 1) state.SkipWithError("the bill did not load");
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetComplexityN(lines);
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}

void BM_InsertLineAtTopOfDistinctItems(benchmark::State& state) {
  Host host;
  const int lines = static_cast<int>(state.range(0));
  host.StoreBillOfDistinctItems(lines);
  auto w = LoadedWindow();
  if (!Load(*w, host.bill)) state.SkipWithError("the bill did not load");
  brennick::clsOrder& order = *w->Controller();
  auto& responder = dynamic_cast<ui::TestResponder&>(ui::Responder::current());
  for (auto _ : state) {
    w->GrdCol.Row(1);
    order.InsertARow(true, true);
    state.PauseTiming();
    if (w->GrdCol.Rows() != lines + 2) state.SkipWithError("no line was inserted");
    // The empty line goes as a person deletes it, with its record, so the window stays as loaded.
    w->GrdCol.Row(1);
    responder.answer(ui::vbYes);
    w->DeleteCurrentLine();
    if (w->GrdCol.Rows() != lines + 1) state.SkipWithError("the inserted line was not deleted");
    state.ResumeTiming();
  }
  state.SetComplexityN(lines);
  order.blnIsChanged = false;
  ui::Unload(*w);
}

// A shown new bill of that many lines of pens, the input open over the quantity of a line in its middle.
void BM_CommitOneCell(benchmark::State& state) {
  Host host;
  const int lines = static_cast<int>(state.range(0));
  brennick::FrmSaleOrder w;
  w.ShowANewBill();
  brennick::clsOrder& order = *w.Controller();
  ui::FlexGrid& grid = w.GrdCol;
  grid.Rows(lines + 1);
  for (long r = 1; r <= lines; ++r) {
    grid.TextMatrix(r, G::colItem, "P101 签字笔");
    grid.TextMatrix(r, G::colItemID, "101");
    grid.TextMatrix(r, G::colUnit, "个");
    grid.TextMatrix(r, G::colUnitID, "1");
    grid.TextMatrix(r, G::colUnitFactor, "1");
    grid.TextMatrix(r, G::colUnitDigits, "0");
    grid.TextMatrix(r, G::colTaxID, "1");
    grid.TextMatrix(r, G::colDiscountRate, "100.00");
    order.WriteGrd("10", r, G::colQuantity, false);
    order.WriteGrd("2.4", r, G::colPrice, false);
    order.WriteGrd("2.712", r, G::colPriceTax, false);
    order.Calculate(r, G::colPriceTax);
  }
  order.setAllItemproperty();
  order.WriteTotal();
  const long row = lines / 2 + 1;
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    grid.TopRow(row);  // the line in sight, as a person scrolls to it
    order.GotoGrdCell(row, G::colQuantity);
    if (order.bytRegion != brennick::InputRegion::GridCell) state.SkipWithError("the quantity did not open");
    order.TextOfCtrInput(++turn % 2 ? "7" : "9");
    state.ResumeTiming();
    if (!order.SaveInput2Form(true)) state.SkipWithError("the commit was refused");
  }
  if (order.strGrdCell(row, G::colQuantity, true) != (turn % 2 ? "7" : "9")) state.SkipWithError("nothing was committed");
  order.blnIsChanged = false;
  ui::Unload(w);
}

}  // namespace

BENCHMARK(BM_CommitOneCell)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadStoredBillOfDistinctItems)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_InsertLineAtTopOfDistinctItems)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
