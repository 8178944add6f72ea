// Importing bills as a host does: for each bill, WriteForm through the interface once per line, then
// SaveAddBill, into a company file (a fresh copy of the demo company each time). Every bill has five
// lines of the same five items, so the items' history grows with every bill stored. The benchmarks:
// 1,000 bills beside 4,000 ("ratio" is the larger import's time over the smaller's, which must stay
// near four), the same in a company that bills in dollars too, 2,000 bills into such a company beside
// 2,000 into one that does not (the ratio near one), and 1,000 bills beside raw sqlite3 writing the same rows into such a file, one transaction
// per bill with statements prepared once for the run: the head, the lines, each line's item's on-order
// quantity, the bill's ID and each line's from the key counter and the bill's number booked ("ratio" is
// the import's time over the raw time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bill_baseline.h"
#include "bench/interface_host.h"
#include "bench/paired.h"
#include "platform/com/bstr.h"
#include "platform/db/db.h"

namespace {

constexpr long long kItems[] = {2, 101, 202, 204, 205};
constexpr int kLines = 5;

// The records of each bill, numbered IM0001, IM0002, ...
std::vector<std::vector<std::string>> Bills(int count) {
  std::vector<std::vector<std::string>> bills(static_cast<std::size_t>(count));
  char number[16];
  for (int b = 0; b < count; ++b) {
    std::snprintf(number, sizeof number, "IM%04d", b + 1);
    for (int i = 1; i <= kLines; ++i)
      bills[static_cast<std::size_t>(b)].push_back(
          bench::SaleRecord(i, static_cast<long>(kItems[(i - 1) % kLines]), i % 40 + 1, number));
  }
  return bills;
}

// A company file of its own, removed when it goes.
struct CompanyFile {
  CompanyFile() {
    std::random_device rd;
    path = (std::filesystem::temp_directory_path() / ("brennick-import-" + std::to_string(rd()) + ".db")).string();
    bench::WriteCompanyFile(path);
  }
  ~CompanyFile() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
  }
  std::string path;
};

// Imports the bills into a fresh company file, holding that many sale orders in dollars before (five
// lines each, of the same five items, older than the bills imported); the seconds the import took (0
// when a bill was not saved).
template <class Side>
double Import(const std::vector<std::vector<std::string>>& bills, Side side, int dollarBills = 0) {
  CompanyFile file;
  if (dollarBills > 0)
    bench::AddHistory(*db::Connection::Open(file.path), dollarBills, 100000, kItems, 2, 7.1, "2026-03-10");
  bool saved = true;
  double t = 0;
  {
    bench::InterfaceHost host(db::Connection::Open(file.path));
    t = side([&] {
      for (const auto& bill : bills) {
        for (const std::string& record : bill) {
          com::Bstr text(record);
          com::SHORT filled = 0;
          saved = host.library->FrmSaleOrder_WriteForm(text.get(), &filled) == com::S_OK && filled == 1 && saved;
        }
        com::SHORT result = 0;
        saved = host.library->FrmSaleOrder_SaveAddBill(&result) == com::S_OK && result != 0 && saved;
      }
    });
    const long long stored = host.connection->Scalar("SELECT COUNT(*) FROM SaleOrder WHERE strReceiptNo LIKE 'IM%'").toLong();
    saved = saved && stored == static_cast<long long>(bills.size());
  }
  return saved ? t : 0;
}

// The same rows written by raw sqlite3 into a fresh company file, one transaction per bill, each
// statement prepared once for the whole run.
template <class Side>
double WriteRaw(int count, Side side) {
  CompanyFile file;
  auto c = db::Connection::Open(file.path);
  bool ok = true;
  const double t = side([&] {
    bench::RawSaleOrderWriter writer(c->Handle());
    for (int b = 0; b < count; ++b) ok = writer.Write(kLines, kItems) != 0 && ok;
  });
  return ok ? t : 0;
}

void BM_ImportBillsGrowth(benchmark::State& state) {
  const auto small = Bills(1000), large = Bills(4000);
  bench::Paired paired;
  for (auto _ : state) {
    const double a = Import(small, [&](auto&& work) { return paired.First(work); });
    const double b = Import(large, [&](auto&& work) { return paired.Second(work); });
    if (a == 0 || b == 0) state.SkipWithError("a bill was not saved");
    state.SetIterationTime(a + b);
  }
  paired.Report(state, "bills1000", "bills4000");
}

// The same growth in a company that holds 40 sale orders in dollars of the items imported.
void BM_ImportBillsGrowthAmongDollarBills(benchmark::State& state) {
  const auto small = Bills(1000), large = Bills(4000);
  bench::Paired paired;
  for (auto _ : state) {
    const double a = Import(small, [&](auto&& work) { return paired.First(work); }, 40);
    const double b = Import(large, [&](auto&& work) { return paired.Second(work); }, 40);
    if (a == 0 || b == 0) state.SkipWithError("a bill was not saved");
    state.SetIterationTime(a + b);
  }
  paired.Report(state, "bills1000", "bills4000");
}

// 2,000 bills imported into a company holding 40 sale orders in dollars of the items imported, beside
// the same import into one without them ("ratio": the first's time over the second's), by turns.
void BM_ImportBillsBesideDollarBills(benchmark::State& state) {
  const auto bills = Bills(2000);
  bench::Paired paired;
  bool dollarsFirst = false;
  for (auto _ : state) {
    auto plain = [&] { return Import(bills, [&](auto&& work) { return paired.First(work); }); };
    auto dollars = [&] { return Import(bills, [&](auto&& work) { return paired.Second(work); }, 40); };
    double a = 0, b = 0;
    if (dollarsFirst) {
      b = dollars();
      a = plain();
    } else {
      a = plain();
      b = dollars();
    }
    dollarsFirst = !dollarsFirst;
    if (a == 0 || b == 0) state.SkipWithError("a bill was not saved");
    state.SetIterationTime(a + b);
  }
  paired.Report(state, "plain", "dollars");
}

void BM_ImportBillsBesideRaw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto bills = Bills(count);
  bench::Paired paired;
  bool importFirst = false;
  for (auto _ : state) {
    auto raw = [&] { return WriteRaw(count, [&](auto&& work) { return paired.First(work); }); };
    auto import = [&] { return Import(bills, [&](auto&& work) { return paired.Second(work); }); };
    double a = 0, b = 0;
    if (importFirst) {
      b = import();
      a = raw();
    } else {
      a = raw();
      b = import();
    }
    importFirst = !importFirst;
    if (a == 0 || b == 0) state.SkipWithError(a == 0 ? "the raw writes failed" : "a bill was not saved");
    state.SetIterationTime(a + b);
  }
  paired.Report(state, "raw", "import");
}

}  // namespace

BENCHMARK(BM_ImportBillsGrowth)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBillsBesideRaw)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBillsBesideDollarBills)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportBillsGrowthAmongDollarBills)->UseManualTime()->Unit(benchmark::kMillisecond);
