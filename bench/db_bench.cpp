// The result-set layer beside raw sqlite3 prepared statements doing the same work: reading
// 100,000 bill lines through a static set, and adding 10,000 lines by AddNew/Update in one
// transaction. Both run on the business schema with its keys and foreign keys.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "bench/bill_baseline.h"
#include "bench/paired.h"
#include "platform/db/db.h"

namespace {

constexpr int kReadRows = 100000;
constexpr int kAddRows = 10000;
// Added lines take IDs from here upward, so RemoveAdded can remove them all with one range delete.
constexpr int kFirstAddedID = 1000000;

// The select list must stay in kColumns' order, because both readers pick each column's accessor
// by position.
const char* const kReadSql =
    "SELECT lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, lngUnitID, dblQuantity, dblPrice, "
    "dblPriceTax, dblAmount, dblDiscountRate, STRPROMISEDATE, strReserve1, strCutomerItemName "
    "FROM SaleOrderDetail WHERE lngSaleOrderID = ? ORDER BY lngSaleOrderDetailID";

struct Column {
  const char* name;
  // Selects which accessor a reader uses and which sum the value goes into.
  int kind;  // 0 integer, 1 real, 2 text
};
const Column kColumns[] = {
    {"lngSaleOrderDetailID", 0}, {"lngSaleOrderID", 0}, {"lngRowID", 0},     {"lngItemID", 0},
    {"lngUnitID", 0},            {"dblQuantity", 1},    {"dblPrice", 1},     {"dblPriceTax", 1},
    {"dblAmount", 1},            {"dblDiscountRate", 1}, {"STRPROMISEDATE", 2}, {"strReserve1", 2},
    {"strCutomerItemName", 2}};
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];

// One bill with kReadRows lines, written with a raw statement so both readers start alike.
std::shared_ptr<db::Connection> OpenWithLines() {
  auto c = bench::OpenCompany();
  // The head with ID 100 is stored first, because every line inserted below refers to it.
  c->Execute("INSERT INTO SaleOrder (lngSaleOrderID, intYear, bytPeriod, strReceiptNo, lngReceiptNo, lngTemplateID, "
             "lngCustomerID, strDate, lngOperatorID, lngCurrencyID) VALUES (100, 2026, 3, 'BM', 1, 1, 1, "
             "'2026-03-01', 1, 1)");
  // One transaction around all 100,000 inserts, rather than one commit per row.
  c->BeginTrans();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(c->Handle(),
                     "INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, "
                     "lngUnitID, dblQuantity, dblPrice, dblPriceTax, dblAmount, STRPROMISEDATE, strReserve1, "
                     "strCutomerItemName) VALUES (?, 100, ?, 1, 1, ?, 300, 339, ?, '2026-03-20', ?, '远航定制办公椅')",
                     -1, &s, nullptr);
  for (int i = 1; i <= kReadRows; ++i) {
    // Line IDs run 1001 to 101000, with row numbers 1 to 100000.
    sqlite3_bind_int(s, 1, 1000 + i);
    sqlite3_bind_int(s, 2, i);
    // For i = 7 the quantity is 7.5 and the amount 2250.
    sqlite3_bind_double(s, 3, i % 50 + 0.5);
    sqlite3_bind_double(s, 4, (i % 50 + 0.5) * 300);
    const std::string note = "note " + std::to_string(i);
    // SQLITE_TRANSIENT makes the library copy the text, because note is destroyed at the end of
    // each iteration.
    sqlite3_bind_text(s, 5, note.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  c->CommitTrans();
  return c;
}

void BM_ReadRaw(benchmark::State& state) {
  auto c = OpenWithLines();
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    // Prepared inside the timed loop, so each iteration pays the prepare and finalize, much as
    // opening and closing a set does.
    sqlite3_prepare_v2(c->Handle(), kReadSql, -1, &s, nullptr);
    sqlite3_bind_int(s, 1, 100);
    std::int64_t ints = 0;
    double reals = 0;
    std::string text;
    std::size_t chars = 0;
    long rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int col = 0; col < kColumnCount; ++col) {
        switch (kColumns[col].kind) {
          case 0: ints += sqlite3_column_int64(s, col); break;
          case 1: reals += sqlite3_column_double(s, col); break;
          default:
            // The text is taken with its byte count and copied into a string, so each character is
            // actually read.
            text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                        static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
            chars += text.size();
        }
      }
      ++rows;
    }
    sqlite3_finalize(s);
    // A count other than 100,000 marks the run as failed instead of reporting a time for partial
    // work.
    if (rows != kReadRows) state.SkipWithError("wrong row count");
    // Keeps the sums alive so that the reads feeding them are not optimised away.
    benchmark::DoNotOptimize(ints);
    benchmark::DoNotOptimize(reals);
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * kReadRows);
}

// ByName is a template parameter, so the name-versus-ordinal choice is fixed at compile time. The
// by-name variant pays a lookup for every cell.
template <bool ByName>
void ReadThroughSet(benchmark::State& state) {
  auto c = OpenWithLines();
  for (auto _ : state) {
    auto rs = c->OpenResultset(kReadSql, db::CursorType::Static, db::LockType::ReadOnly, {100});
    std::int64_t ints = 0;
    double reals = 0;
    std::size_t chars = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
      for (int col = 0; col < kColumnCount; ++col) {
        const db::Value& v = ByName ? (*rs)[kColumns[col].name] : (*rs)[col];
        switch (kColumns[col].kind) {
          case 0: ints += v.toLong(); break;
          case 1: reals += v.toDouble(); break;
          default: chars += v.text().size();
        }
      }
    }
    // Checked after the whole walk, so a set that stops early is reported as an error.
    if (rs->RowCount() != kReadRows) state.SkipWithError("wrong row count");
    rs->Close();
    benchmark::DoNotOptimize(ints);
    benchmark::DoNotOptimize(reals);
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * kReadRows);
}
void BM_ReadStaticSetByName(benchmark::State& state) { ReadThroughSet<true>(state); }
void BM_ReadStaticSetByOrdinal(benchmark::State& state) { ReadThroughSet<false>(state); }

// The columns a detail writer assigns, with the values of line i.
// A line of chairs, counted beside in boxes of 12: a piece is a twelfth of a box, and the auxiliary
// quantity is kept in pieces as the quantity is.
struct AddedLine {
  int i;
  // Divides a box into 12 pieces, so each piece is one twelfth of a box.
  static constexpr double kGroupFactor = 1.0 / 12;
  // Gives 1 to 40: i = 0 yields 1, and i = 39 yields 40.
  double quantity() const { return i % 40 + 1; }
  std::string note() const { return "批量 " + std::to_string(i); }
};

void RemoveAdded(db::Connection& c) {
  // Removes only rows at or above kFirstAddedID, leaving the company's own lines in place.
  c.Execute("DELETE FROM SaleOrderDetail WHERE lngSaleOrderDetailID >= ?", {kFirstAddedID});
}

// Adds the rows by raw prepared statements in one transaction; false when a statement failed.
bool AddRaw(db::Connection& c) {
  sqlite3* h = c.Handle();
  // If BEGIN fails, ok is false, the loop never runs, and ROLLBACK is issued.
  bool ok = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, "
                     "lngUnitID, dblQuantity, dblFactor, lngUnitIDAux, dblQuantityAux, dblDiscountRate, "
                     "dblCurrAmount, dblAmount, lngTaxID, dblCurrTaxAmount, dblTaxAmount, dblPrice, dblPriceTax, "
                     "STRPROMISEDATE, strReserve1, lngPositionID) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                     -1, &s, nullptr);
  for (int i = 0; ok && i < kAddRows; ++i) {
    const AddedLine l{i};
    const double q = l.quantity();
    const std::string note = l.note();
    int k = 1;
    sqlite3_bind_int(s, k++, kFirstAddedID + i);
    sqlite3_bind_int(s, k++, 1);
    // Row numbers start at 3 (i + 3).
    sqlite3_bind_int(s, k++, i + 3);
    sqlite3_bind_int(s, k++, 1);
    sqlite3_bind_int(s, k++, 1);
    sqlite3_bind_double(s, k++, q);
    sqlite3_bind_double(s, k++, AddedLine::kGroupFactor);
    sqlite3_bind_int(s, k++, 2);
    sqlite3_bind_double(s, k++, q);
    sqlite3_bind_double(s, k++, 100);
    sqlite3_bind_double(s, k++, q * 300);
    sqlite3_bind_double(s, k++, q * 300);
    sqlite3_bind_int(s, k++, 1);
    sqlite3_bind_double(s, k++, q * 39);
    sqlite3_bind_double(s, k++, q * 39);
    sqlite3_bind_double(s, k++, 300);
    sqlite3_bind_double(s, k++, 339);
    sqlite3_bind_text(s, k++, "2026-03-20", -1, SQLITE_STATIC);
    // SQLITE_STATIC is fine here because note outlives the step and reset later in the same
    // iteration.
    sqlite3_bind_text(s, k++, note.c_str(), static_cast<int>(note.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, k++, 2);
    // The first failed insert ends the loop, and the whole transaction is then rolled back.
    ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

// Adds the same rows through a result set's AddNew, Set and Update in one transaction.
void AddThroughSet(db::Connection& c) {
  db::Transaction t(c);
  // LIMIT 0 opens an empty dynamic set that still has SaleOrderDetail's full column list, which
  // AddNew needs.
  auto rs = c.OpenResultset("SELECT * FROM SaleOrderDetail LIMIT 0", db::CursorType::Dynamic, db::LockType::Values);
  for (int i = 0; i < kAddRows; ++i) {
    const AddedLine l{i};
    const double q = l.quantity();
    rs->AddNew();
    rs->Set("lngSaleOrderDetailID", kFirstAddedID + i);
    rs->Set("lngSaleOrderID", 1);
    rs->Set("lngRowID", i + 3);
    rs->Set("lngItemID", 1);
    rs->Set("lngUnitID", 1);
    rs->Set("dblQuantity", q);
    rs->Set("dblFactor", AddedLine::kGroupFactor);
    rs->Set("lngUnitIDAux", 2);
    rs->Set("dblQuantityAux", q);
    rs->Set("dblDiscountRate", 100.0);
    rs->Set("dblCurrAmount", q * 300);
    rs->Set("dblAmount", q * 300);
    rs->Set("lngTaxID", 1);
    rs->Set("dblCurrTaxAmount", q * 39);
    rs->Set("dblTaxAmount", q * 39);
    rs->Set("dblPrice", 300.0);
    rs->Set("dblPriceTax", 339.0);
    rs->Set("STRPROMISEDATE", "2026-03-20");
    rs->Set("strReserve1", l.note());
    rs->Set("lngPositionID", 2);
    rs->Update();
  }
  rs->Close();
  t.Commit();
}

void BM_AddRaw(benchmark::State& state) {
  auto c = bench::OpenCompany();
  for (auto _ : state) {
    if (!AddRaw(*c)) state.SkipWithError("a raw insert failed");
    // The removal is left out of the measured time, so only the inserts are timed.
    state.PauseTiming();
    RemoveAdded(*c);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kAddRows);
}

void BM_AddThroughSet(benchmark::State& state) {
  auto c = bench::OpenCompany();
  for (auto _ : state) {
    AddThroughSet(*c);
    state.PauseTiming();
    RemoveAdded(*c);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kAddRows);
}

// The two by turns in one run; "ratio" is the result set's time over the raw time.
void BM_AddThroughSetBesideRaw(benchmark::State& state) {
  auto c = bench::OpenCompany();
  bench::Paired paired;
  for (auto _ : state) {
    bool ok = true;
    const double raw = paired.First([&] { ok = AddRaw(*c); });
    // Run between the two halves, so the set path starts from the same rows the raw path did.
    RemoveAdded(*c);
    const double set = paired.Second([&] { AddThroughSet(*c); });
    RemoveAdded(*c);
    if (!ok) state.SkipWithError("a raw insert failed");
    // Only the two paired times are summed here; the removals between them stay out of the manual
    // time.
    state.SetIterationTime(raw + set);
  }
  paired.Report(state, "raw", "set");
}

}  // namespace

BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStaticSetByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStaticSetByOrdinal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddThroughSet)->Unit(benchmark::kMillisecond);
// UseManualTime makes the time passed to SetIterationTime the measured time for this benchmark.
BENCHMARK(BM_AddThroughSetBesideRaw)->UseManualTime()->Unit(benchmark::kMillisecond);
