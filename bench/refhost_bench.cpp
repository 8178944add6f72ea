// The reference host's positioning of an editable detail set on each stored line of a bill, as the
// update writers seek them one after the other, beside a plain walk over the same set: the seeking
// must grow with the lines, not their square, and cost about the walk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bill_baseline.h"
#include "bench/paired.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "refhost/price_history.h"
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

// ---- The first open of a company file made before the price history -----------------------------------

struct OldKind {
  const char *head, *key, *detail, *line;
  long partners[4];
};
constexpr OldKind kOldKinds[] = {{"SaleOrder", "lngSaleOrderID", "SaleOrderDetail", "lngSaleOrderDetailID", {1, 2, 5, 101}},
                                 {"PurchaseOrder", "lngPurchaseOrderID", "PurchaseOrderDetail",
                                  "lngPurchaseOrderDetailID", {3, 4, 5, 102}}};
constexpr long long kOldItems[] = {2, 101, 201, 202, 204};
constexpr long long kOldFirstBill = 100000;

// `count` bills more of the kind, copies of its first demo bill, written fast in one transaction: five lines
// each, of the five items at prices of their own, over three years of dates, of four partners by turns,
// one bill in ten in dollars.
void AddOldBills(db::Connection& c, const OldKind& k, int count) {
  const std::string head = k.head, key = k.key;
  db::Transaction t(c);
  c.Execute("CREATE TEMP TABLE BillCopy AS SELECT * FROM " + head + " LIMIT 0");
  c.Execute("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?1) INSERT INTO BillCopy "
            "SELECT " + head + ".* FROM n, " + head + " WHERE " + key + " = 1",
            {count});
  c.Execute("UPDATE BillCopy SET " + key + " = ?1 + rowid, lngReceiptNo = ?1 + rowid, strReceiptNo = 'H', "
            "lngCustomerID = CASE rowid % 4 WHEN 0 THEN ?2 WHEN 1 THEN ?3 WHEN 2 THEN ?4 ELSE ?5 END, "
            "strDate = date('2023-01-01', '+' || (rowid * 7919 % 1095) || ' days'), "
            "lngCurrencyID = CASE WHEN rowid % 10 = 0 THEN 2 ELSE 1 END, "
            "dblRate = CASE WHEN rowid % 10 = 0 THEN 7.1 ELSE 1 END, blnIsVoid = 0",
            {kOldFirstBill, k.partners[0], k.partners[1], k.partners[2], k.partners[3]});
  c.Execute("INSERT INTO " + head + " SELECT * FROM BillCopy");
  for (long long i = 0; i < 5; ++i)
    c.Execute(std::string("INSERT INTO ") + k.detail + " (" + k.line + ", " + key +
                  ", lngRowID, lngItemID, lngUnitID, dblQuantity, dblPrice, dblPriceTax) SELECT " + key +
                  " * 8 + ?1, " + key + ", ?1 + 1, ?2, 1, 1, 10 + (" + key + " * 31 + ?1) % 97, (10 + (" + key +
                  " * 31 + ?1) % 97) * 1.13 FROM BillCopy",
              {i, kOldItems[i]});
  c.Execute("DROP TABLE BillCopy");
  t.Commit();
}

void RemoveCompanyFile(const std::string& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + suffix, ec);
}

// A company file made before the price history, of the demo company and `bills` five-line bills more,
// half of them sale orders and half purchase orders, made once for the run (and removed as it ends); the
// lines of its bills not void are counted.
const std::string& OldCompanyFile(int bills, long long& lines) {
  static struct Made {
    std::map<int, std::pair<std::string, long long>> files;
    ~Made() {
      for (const auto& [size, file] : files) RemoveCompanyFile(file.first);
    }
  } made;
  auto& [path, count] = made.files[bills];
  if (path.empty()) {
    auto c = bench::OpenCompany();
    std::vector<std::pair<std::string, std::string>> history;
    {
      auto rs = c->OpenResultset("SELECT type, name FROM sqlite_master WHERE name LIKE '%LinePrice%' AND type <> "
                                 "'index' ORDER BY type = 'table'");
      for (; !rs->IsEOF(); rs->MoveNext()) history.emplace_back((*rs)[0].toText(), (*rs)[1].toText());
    }
    for (const auto& [type, name] : history) c->Execute("DROP " + type + " " + name);
    for (const OldKind& k : kOldKinds) AddOldBills(*c, k, bills / 2);
    count = c->Scalar("SELECT (SELECT COUNT(*) FROM SaleOrderDetail JOIN SaleOrder USING (lngSaleOrderID) WHERE "
                      "blnIsVoid = 0) + (SELECT COUNT(*) FROM PurchaseOrderDetail JOIN PurchaseOrder USING "
                      "(lngPurchaseOrderID) WHERE blnIsVoid = 0)")
                .toLong();
    path = (std::filesystem::temp_directory_path() /
            ("brennick-bench-old-" + std::to_string(::getpid()) + "-" + std::to_string(bills) + ".db"))
               .string();
    std::filesystem::remove(path);
    c->Execute("VACUUM INTO ?1", {path});
  }
  lines = count;
  return path;
}

// The first open of a copy of the old company file, as the demo host opens it: the file opened and brought
// up to date, its price history made and filled. Returns its time, 0 when the history is not all there or
// misses a line.
template <class Side>
double FirstOpen(int bills, Side&& side) {
  long long lines = 0;
  const std::string& made = OldCompanyFile(bills, lines);
  const std::string work = made + ".open";
  RemoveCompanyFile(work);
  std::filesystem::copy_file(made, work);
  // On the disk before the clock starts, as a file long kept is: the first open's own writes are timed.
  if (const int fd = ::open(work.c_str(), O_RDONLY); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  double t = 0;
  bool whole = false;
  {
    std::shared_ptr<db::Connection> c;
    t = side([&] {
      c = db::Connection::Open(work);
      refhost::BringUpToDate(*c);
    });
    whole = refhost::price_history::Present(*c) &&
            c->Scalar("SELECT (SELECT COUNT(*) FROM SaleOrderLinePrice) + (SELECT COUNT(*) FROM "
                      "PurchaseOrderLinePrice)")
                    .toLong() == lines;
    c->Close();
  }
  RemoveCompanyFile(work);
  return whole ? t : 0;
}

// The first open of a company file made before the price history (its history made and filled from the
// bills), of 64,000 five-line bills beside 16,000, by turns. "ratio" is the larger file's time over the
// smaller's.
void BM_BringUpToDateGrowth(benchmark::State& state) {
  constexpr int kSmall = 16000, kLarge = 64000;
  bench::Paired paired;
  bool largeFirst = false;
  for (auto _ : state) {
    auto small = [&] { return FirstOpen(kSmall, [&](auto&& work) { return paired.First(work); }); };
    auto large = [&] { return FirstOpen(kLarge, [&](auto&& work) { return paired.Second(work); }); };
    double a = 0, b = 0;
    if (largeFirst) {
      b = large();
      a = small();
    } else {
      a = small();
      b = large();
    }
    largeFirst = !largeFirst;
    if (a == 0 || b == 0) state.SkipWithError("the price history was not made whole");
    state.SetIterationTime(a + b);
  }
  paired.Report(state, "bills16000", "bills64000");
}

BENCHMARK(BM_BringUpToDateGrowth)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ItemRecordColdBesideDollarBills)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemRecordsCold)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekEveryStoredLine)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkEveryStoredLine)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
