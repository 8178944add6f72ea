// Filling a bill headless as a host does before it saves one: WriteForm through the interface once per
// line, every line of an item of its own. A bill of 125 lines and one of 500 are filled by turns in one
// run (each into the emptied window); "ratio" is the larger bill's time over the smaller's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bill_baseline.h"
#include "bench/interface_host.h"
#include "bench/paired.h"
#include "controller/cls_order.h"
#include "platform/com/bstr.h"
#include "platform/db/db.h"
#include "sale_order/frm_sale_order.h"

namespace {

constexpr long kFirstItem = 10000;
constexpr int kSmall = 125, kLarge = 500;

std::vector<std::string> Records(int lines) {
  std::vector<std::string> records;
  for (int i = 1; i <= lines; ++i) records.push_back(bench::SaleRecord(i, kFirstItem + i, i % 40 + 1, "FL0001"));
  return records;
}

// Fills the bill and empties the window again; the seconds the filling took, 0 when a record was
// refused or a line is missing.
double Fill(bench::InterfaceHost& host, const std::vector<std::string>& records, bench::Paired& paired, bool larger) {
  bool filled = true;
  auto fill = [&] {
    for (const std::string& record : records) {
      com::Bstr text(record);
      com::SHORT result = 0;
      filled = host.library->FrmSaleOrder_WriteForm(text.get(), &result) == com::S_OK && result == 1 && filled;
    }
  };
  const double t = larger ? paired.Second(fill) : paired.First(fill);
  brennick::FrmSaleOrder& w = brennick::FrmSaleOrder::Default();
  filled = filled && w.GrdCol.Rows() == static_cast<long>(records.size()) + 1;
  w.Controller()->blnIsChanged = false;
  return host.library->FrmSaleOrder_GetANewBill() == com::S_OK && filled ? t : 0;
}

void BM_FillDistinctItemsGrowth(benchmark::State& state) {
  auto company = bench::OpenCompany();
  bench::AddItems(*company, kLarge, kFirstItem);
  bench::InterfaceHost host(company);
  const auto small = Records(kSmall), large = Records(kLarge);
  bench::Paired paired;
  for (auto _ : state) {
    const double a = Fill(host, small, paired, false), b = Fill(host, large, paired, true);
    if (a == 0 || b == 0) state.SkipWithError("a record was refused");
    state.SetIterationTime(a + b);
  }
  paired.Report(state, "lines" + std::to_string(kSmall), "lines" + std::to_string(kLarge));
}

}  // namespace

BENCHMARK(BM_FillDistinctItemsGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);
