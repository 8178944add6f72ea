// The first show of a stored bill as a host asks for it: a window just made (OrerBillInterface.NewBillFrom),
// the bill shown in it (which activates it) and the host's message loop run once the call returned, so
// the window paints. Every line is of an item of its own. A bill of N lines and one of 4N lines are shown
// by turns in one run; "ratio" is the larger bill's time over the smaller's, which must stay near four.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bill_baseline.h"
#include "bench/interface_host.h"
#include "bench/paired.h"
#include "platform/com/dispatch.h"
#include "platform/db/db.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen.h"
#include "window/bill_window.h"

namespace {

constexpr long kFirstItem = 10000;

// Shows the bill in a new window and unloads the window again; the seconds the showing took (0 when the
// window did not show the bill's lines, active).
double FirstShow(bench::InterfaceHost& host, long long bill, int lines, bench::Paired& paired, bool larger) {
  com::ComPtr<com::IDispatch> window;
  auto show = [&] {
    window = host.NewSaleWindow();
    com::call(window.get(), "ShowAOldBill", {static_cast<std::int32_t>(bill)});
    ui::DoEvents();
  };
  const double t = larger ? paired.Second(show) : paired.First(show);
  ui::Form& form = bench::InterfaceHost::FormOf(window.get());
  auto& w = dynamic_cast<brennick::BillWindow&>(form);
  const bool shown = w.Visible() && ui::Screen::ActiveForm() == &form && w.GrdCol.Rows() >= lines + 1;
  com::call(window.get(), "Unload");
  return shown ? t : 0;
}

void BM_FirstShowGrowth(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  auto company = bench::OpenCompany();
  bench::AddItems(*company, 4L * lines, kFirstItem);
  const long long small = bench::StoreBillOfDistinctItems(*company, lines, kFirstItem);
  const long long large = bench::StoreBillOfDistinctItems(*company, 4 * lines, kFirstItem);
  bench::InterfaceHost host(company);
  bench::Paired paired;
  for (auto _ : state) {
    const double a = FirstShow(host, small, lines, paired, false);
    const double b = FirstShow(host, large, 4 * lines, paired, true);
    if (a == 0 || b == 0) state.SkipWithError("a bill did not show");
    state.SetIterationTime(a + b);
  }
  paired.Report(state, "lines" + std::to_string(lines), "lines" + std::to_string(4 * lines));
}

}  // namespace

BENCHMARK(BM_FirstShowGrowth)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
