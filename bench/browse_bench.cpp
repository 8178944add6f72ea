// Browsing to the next and the previous stored bill (Ctrl+PageDown, Ctrl+PageUp on a shown window) costs
// the same among 4,000 stored bills as among 1,000. One company holds 1,000 one-line sale orders and a
// window shows the one in the middle; the other side holds 3,000 more, of another customer, dated a year
// before and a year after them, put in untimed before its turn and taken out after it, so that both
// sides reach the same neighbours and show the same bills. "ratio" is the time among 4,000 bills over the time among 1,000.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bill_baseline.h"
#include "bench/interface_host.h"
#include "bench/paired.h"
#include "controller/cls_order.h"
#include "platform/com/dispatch.h"
#include "platform/db/db.h"
#include "platform/ui/input.h"
#include "platform/ui/messages.h"
#include "window/bill_window.h"

namespace {

constexpr int kBills = 1000, kMore = 3000;
constexpr long long kFirstExtra = 1000000;

// The 3,000 more bills, kept aside in a table of the connection's own until their turn.
void KeepExtraBills(db::Connection& c, long long model) {
  db::Transaction t(c);
  c.Execute("CREATE TEMP TABLE ExtraBills AS SELECT * FROM SaleOrder WHERE lngSaleOrderID = ?1", {model});
  c.Execute("CREATE TEMP TABLE ExtraBill AS SELECT * FROM ExtraBills");
  c.Execute("DELETE FROM ExtraBills");
  for (int i = 1; i <= kMore; ++i) {
    c.Execute("UPDATE ExtraBill SET lngSaleOrderID = ?1, strReceiptNo = 'EX', lngReceiptNo = ?2, strDate = ?3, "
              "lngCustomerID = 2",
              {kFirstExtra + i, static_cast<long long>(i), i % 2 ? "2025-03-10" : "2027-03-10"});
    c.Execute("INSERT INTO ExtraBills SELECT * FROM ExtraBill");
  }
  c.Execute("DROP TABLE ExtraBill");
  t.Commit();
}

// One move each way from the shown bill; false when either did not reach its neighbour.
bool BrowseBothWays(brennick::BillWindow& w, long long shown) {
  ui::input::activate(w);
  ui::input::press(ui::key::PageDown, ui::CtrlMask);
  const bool forth = w.Controller()->lngNowID == shown + 1;
  ui::input::press(ui::key::PageUp, ui::CtrlMask);
  return forth && w.Controller()->lngNowID == shown;
}

void BM_BrowseGrowth(benchmark::State& state) {
  auto company = bench::OpenCompany();
  long long first = 0, last = 0;
  {
    bench::RawSaleOrderWriter writer(company->Handle());
    for (int b = 0; b < kBills; ++b) (b == 0 ? first : last) = writer.Write(1);
  }
  const long long shown = first + kBills / 2;
  KeepExtraBills(*company, shown);
  bench::InterfaceHost host(company);
  com::ComPtr<com::IDispatch> window = host.NewSaleWindow();
  com::call(window.get(), "ShowAOldBill", {static_cast<std::int32_t>(shown)});
  ui::DoEvents();
  auto& w = dynamic_cast<brennick::BillWindow&>(bench::InterfaceHost::FormOf(window.get()));
  bench::Paired paired;
  for (auto _ : state) {
    bool ok = true;
    double t = paired.First([&] { ok = BrowseBothWays(w, shown); });
    company->Execute("INSERT INTO SaleOrder SELECT * FROM temp.ExtraBills");
    t += paired.Second([&] { ok = BrowseBothWays(w, shown) && ok; });
    company->Execute("DELETE FROM SaleOrder WHERE lngSaleOrderID > ?1", {kFirstExtra});
    if (!ok || last != first + kBills - 1) state.SkipWithError("the window did not browse to the neighbouring bills");
    state.SetIterationTime(t);
  }
  paired.Report(state, "bills" + std::to_string(kBills), "bills" + std::to_string(kBills + kMore));
  w.Controller()->blnIsChanged = false;
  com::call(window.get(), "Unload");
}

}  // namespace

BENCHMARK(BM_BrowseGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);
