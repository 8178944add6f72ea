// The reference host's positioning of an editable detail set on each stored line of a bill, as the
// update writers seek them one after the other, beside a plain walk over the same set: the seeking
// must grow with the lines, not their square, and cost about the walk.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bill_baseline.h"
#include "bench/paired.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"

namespace {

// The demo company with sale order 2 holding that many lines more.
std::shared_ptr<db::Connection> BillOfLines(int lines) {
  auto connection = db::Connection::Open(":memory:");
  refhost::LoadSchema(*connection, true);
  db::Transaction t(*connection);
  for (int i = 0; i < lines; ++i)
    connection->Execute("INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID) "
                        "VALUES (?1, 2, ?2, 2)",
                        {1000 + i, i + 1});
  t.Commit();
  return connection;
}

std::unique_ptr<db::Resultset> Lines(db::Connection& connection) {
  return connection.OpenResultset("SELECT * FROM SaleOrderDetail WHERE lngSaleOrderID = 2 ORDER BY lngSaleOrderDetailID",
                                  db::CursorType::Dynamic, db::LockType::Values);
}

void BM_SeekEveryStoredLine(benchmark::State& state) {
  const auto lines = static_cast<int>(state.range(0));
  auto connection = BillOfLines(lines);
  refhost::ReferenceHost host(connection);
  auto& rules = *host.BusinessRules();
  for (auto _ : state) {
    auto set = Lines(*connection);
    db::Value found;
    for (int i = 0; i < lines; ++i)
      benchmark::DoNotOptimize(rules.SeekDetailRow(*set, 1000 + i, found, "lngSaleOrderDetailID"));
  }
}

void BM_WalkEveryStoredLine(benchmark::State& state) {
  auto connection = BillOfLines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto set = Lines(*connection);
    long long sum = 0;
    for (; !set->IsEOF(); set->MoveNext()) sum += (*set)[0].toLong();
    benchmark::DoNotOptimize(sum);
  }
}

// The records of 500 items of their own, none on a bill yet, each read once on a database just written
// (nothing kept from before), as a save of a bill of those lines asks them.
void BM_ItemRecordsCold(benchmark::State& state) {
  constexpr long kFirstItem = 10000;
  const auto items = static_cast<long>(state.range(0));
  auto connection = bench::OpenCompany();
  bench::AddItems(*connection, items, kFirstItem);
  refhost::ReferenceHost host(connection);
  auto& rules = *host.BusinessRules();
  for (auto _ : state) {
    state.PauseTiming();
    connection->Execute("UPDATE Item SET dblSOQuantity = dblSOQuantity WHERE lngItemID = ?1", {kFirstItem + 1});
    state.ResumeTiming();
    host::ItemInfoRecord record;
    for (long i = 1; i <= items; ++i) benchmark::DoNotOptimize(rules.LoadItemProperties(kFirstItem + i, record, 1, "", 0));
  }
  state.SetItemsProcessed(state.iterations() * items);
}

// An item's record read cold (each read follows a write of the company, so nothing is kept from before),
// the item on 4,000 stored sale lines in local money: in a company that holds no bill in other money
// beside one that holds 4,000 newer dollar bills as well, of another item (argument 0) or of the item
// itself (argument 1). "ratio" is the second company's time over the first's.
void BM_ItemRecordColdBesideDollarBills(benchmark::State& state) {
  constexpr long kItem = 101, kOther = 202;
  constexpr int kBills = 4000, kReads = 50;
  constexpr long long kLocal = 10000, kDollar = 20000;
  const long long own[] = {kItem}, other[] = {kOther};
  auto plain = bench::OpenCompany(), dollars = bench::OpenCompany();
  for (auto* c : {&plain, &dollars}) bench::AddHistory(**c, kBills, kLocal, own, 1, 1, "2026-02-01");
  bench::AddHistory(*dollars, kBills, kDollar, state.range(0) != 0 ? own : other, 2, 7.1, "2026-03-01");
  refhost::ReferenceHost plainHost(plain), dollarHost(dollars);
  bench::Paired paired;
  bool plainFirst = true;
  double highest[2] = {0, 0};
  for (auto _ : state) {
    double t = 0;
    for (int k = 0; k < kReads; ++k) {
      auto read = [&](db::Connection& c, refhost::ReferenceHost& host, double& seen, auto&& side) {
        c.Execute("UPDATE Item SET dblSOQuantity = dblSOQuantity WHERE lngItemID = ?1", {kItem});
        host::ItemInfoRecord record;
        t += side([&] { benchmark::DoNotOptimize(host.BusinessRules()->LoadItemProperties(kItem, record, 1, "", 0)); });
        seen = record.dblMaxSalePrice;
      };
      auto first = [&] { read(*plain, plainHost, highest[0], [&](auto&& w) { return paired.First(w); }); };
      auto second = [&] { read(*dollars, dollarHost, highest[1], [&](auto&& w) { return paired.Second(w); }); };
      if (plainFirst) first(), second();
      else second(), first();
      plainFirst = !plainFirst;
    }
    state.SetIterationTime(t);
  }
  if (highest[0] <= 0 || highest[1] < highest[0]) state.SkipWithError("the records hold no history");
  paired.Report(state, "local", "dollars");
}

BENCHMARK(BM_ItemRecordColdBesideDollarBills)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemRecordsCold)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekEveryStoredLine)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkEveryStoredLine)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
