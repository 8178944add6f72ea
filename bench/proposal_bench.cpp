// The purchase proposal beside the one aggregate query that computes the same figures, run with raw
// sqlite3: 20,000 items with twelve months of sales, stock and orders due. The dialog's calculation
// runs end to end (the query through the result-set layer, the grid filled through its data control,
// every row's record and figures); it is also run on 5,000 and 10,000 items to show the fill is
// linear in rows, and by turns with the raw query in one run ("ratio" is the dialog's time over the
// query's).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/paired.h"
#include "dialogs/frm_make_order.h"
#include "platform/db/db.h"
#include "platform/ui/screen.h"
#include "refhost/hand_over.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"

namespace {

constexpr const char* kBillDate = "2026-03-20";
constexpr const char* kStart = "2025-03-20";
constexpr const char* kNext = "2026-04-20";

// The demo company with `items` more items bought by the box of 12 from two suppliers: an opening
// stock, a sale in each of the twelve months before the login date, and for every fourth item an
// order line due next month.
std::shared_ptr<db::Connection> OpenCompany(int items) {
  auto c = db::Connection::Open(":memory:");
  refhost::LoadSchema(*c, true);
  c->Execute("UPDATE AccountSet SET strStartDate = '2025-01-01'");
  c->BeginTrans();
  sqlite3* h = c->Handle();
  sqlite3_stmt *item = nullptr, *daily = nullptr, *line = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO Item (lngItemID, strItemCode, strItemName, lngItemNatureID, lngUnitID, "
                     "lngPurchaseUnitID, lngCustomerID, dblPurchasePrice1, dblMinUnitsInStock) "
                     "VALUES (?1, ?2, ?3, 1, 1, 2, ?4, ?5, ?6)",
                     -1, &item, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO ItemDaily2 (lngOrganizationID, lngItemID, strDate, dblPurchaseQuantity, "
                     "dblSaleQuantity) VALUES (1, ?1, ?2, ?3, ?4)",
                     -1, &daily, nullptr);
  sqlite3_prepare_v2(h,
                     "INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, "
                     "lngItemID, lngUnitID, dblQuantity, STRPROMISEDATE) VALUES (?1, 1, ?2, ?3, 2, ?4, '2026-03-28')",
                     -1, &line, nullptr);
  char text[32];
  for (int i = 0; i < items; ++i) {
    const int id = 10000 + i;
    std::snprintf(text, sizeof text, "Z%06d", i);
    sqlite3_bind_int(item, 1, id);
    sqlite3_bind_text(item, 2, text, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(item, 3, "办公用品", -1, SQLITE_STATIC);
    sqlite3_bind_int(item, 4, i % 2 ? 3 : 4);
    sqlite3_bind_double(item, 5, 1.5 + i % 7);
    sqlite3_bind_double(item, 6, 24 + i % 50);
    sqlite3_step(item);
    sqlite3_reset(item);
    for (int m = 0; m <= 12; ++m) {
      const int month = 3 + m;  // from 2025-03 to 2026-03
      std::snprintf(text, sizeof text, "%04d-%02d-15", 2025 + (month - 1) / 12, (month - 1) % 12 + 1);
      sqlite3_bind_int(daily, 1, id);
      sqlite3_bind_text(daily, 2, text, -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(daily, 3, m == 0 ? 600 : 0);
      sqlite3_bind_double(daily, 4, m == 0 ? 0 : 10 + (i + m) % 30);
      sqlite3_step(daily);
      sqlite3_reset(daily);
    }
    if (i % 4 == 0) {
      sqlite3_bind_int(line, 1, 100000 + i);
      sqlite3_bind_int(line, 2, i + 10);
      sqlite3_bind_int(line, 3, id);
      sqlite3_bind_double(line, 4, 36);
      sqlite3_step(line);
      sqlite3_reset(line);
    }
  }
  sqlite3_finalize(item);
  sqlite3_finalize(daily);
  sqlite3_finalize(line);
  c->CommitTrans();
  return c;
}

// The proposal's query run with raw sqlite3, every value of every row read; the rows it gave.
long RunQueryRaw(db::Connection& c, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(c.Handle(), sql.c_str(), -1, &s, nullptr);
  sqlite3_bind_text(s, 1, kBillDate, -1, SQLITE_STATIC);
  sqlite3_bind_text(s, 2, kStart, -1, SQLITE_STATIC);
  sqlite3_bind_text(s, 3, kNext, -1, SQLITE_STATIC);
  sqlite3_bind_double(s, 4, 12);
  std::size_t chars = 0;
  long rows = 0;
  const int columns = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int k = 0; k < columns; ++k)
      if (const unsigned char* t = sqlite3_column_text(s, k)) chars += static_cast<std::size_t>(sqlite3_column_bytes(s, k)) + (t[0] != 0);
    ++rows;
  }
  sqlite3_finalize(s);
  benchmark::DoNotOptimize(chars);
  return rows;
}

void BM_ProposalQueryRaw(benchmark::State& state) {
  auto c = OpenCompany(static_cast<int>(state.range(0)));
  const std::string sql = brennick::frmMakeOrder::ProposalSql("月", false);
  long rows = 0;
  for (auto _ : state) rows = RunQueryRaw(*c, sql);
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ProposalDialog(benchmark::State& state) {
  ui::Screen::Reset();
  auto c = OpenCompany(static_cast<int>(state.range(0)));
  auto host = std::make_unique<refhost::ReferenceHost>(c);
  refhost::HandOver(host.get());
  {
    brennick::frmMakeOrder dialog;
    ui::Load(dialog);
    dialog.CboInput.ListIndex(2);  // 月, twelve periods
    for (auto _ : state) dialog.CalculateSuggestions();
    state.counters["rows"] = static_cast<double>(dialog.GrdCol.Rows() - 1);
    state.SetComplexityN(state.range(0));
    ui::Unload(dialog);
  }
  refhost::HandOver(nullptr);
}

void BM_ProposalBesideRaw(benchmark::State& state) {
  ui::Screen::Reset();
  auto c = OpenCompany(static_cast<int>(state.range(0)));
  auto host = std::make_unique<refhost::ReferenceHost>(c);
  refhost::HandOver(host.get());
  const std::string sql = brennick::frmMakeOrder::ProposalSql("月", false);
  {
    brennick::frmMakeOrder dialog;
    ui::Load(dialog);
    dialog.CboInput.ListIndex(2);  // 月, twelve periods
    bench::Paired paired;
    bool dialogFirst = false;
    long rows = 0;
    for (auto _ : state) {
      auto raw = [&] { return paired.First([&] { rows = RunQueryRaw(*c, sql); }); };
      auto calculate = [&] { return paired.Second([&] { dialog.CalculateSuggestions(); }); };
      state.SetIterationTime(dialogFirst ? calculate() + raw() : raw() + calculate());
      dialogFirst = !dialogFirst;
      if (dialog.GrdCol.Rows() - 1 != rows) state.SkipWithError("the dialog's rows are not the query's");
    }
    paired.Report(state, "query", "dialog");
    ui::Unload(dialog);
  }
  refhost::HandOver(nullptr);
}

}  // namespace

BENCHMARK(BM_ProposalBesideRaw)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProposalQueryRaw)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProposalDialog)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
