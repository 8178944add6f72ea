// The raw writes of saving a new sale order, the baseline for the benchmarks of the library's save.
#include <benchmark/benchmark.h>

#include "bench/bill_baseline.h"
#include "platform/db/db.h"

namespace {

void BM_SaleOrderWritesRaw(benchmark::State& state) {
  auto c = bench::OpenCompany();
  const int lines = static_cast<int>(state.range(0));
  // Once, untimed: the baseline writes what it claims and takes it all back.
  const double before = c->Scalar("SELECT SUM(dblSOQuantity) FROM Item").toDouble();
  const long long bill = bench::WriteSaleOrderRaw(c->Handle(), lines);
  if (bill == 0 ||
      c->Scalar("SELECT COUNT(*) FROM SaleOrderDetail WHERE lngSaleOrderID = ?", {bill}).toLong() != lines ||
      c->Scalar("SELECT SUM(dblSOQuantity) FROM Item").toDouble() <= before) {
    state.SkipWithError("the baseline did not write the bill");
    return;
  }
  bench::RemoveSaleOrder(*c, bill);
  if (c->Scalar("SELECT SUM(dblSOQuantity) FROM Item").toDouble() != before) {
    state.SkipWithError("the baseline's bill was not taken back");
    return;
  }
  for (auto _ : state) {
    const long long written = bench::WriteSaleOrderRaw(c->Handle(), lines);
    if (written == 0) state.SkipWithError("a write failed");
    state.PauseTiming();
    bench::RemoveSaleOrder(*c, written);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

}  // namespace

BENCHMARK(BM_SaleOrderWritesRaw)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
