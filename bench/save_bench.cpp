// The library's save of a sale order beside the raw writes of the same bill (bench/bill_baseline):
// a new bill of N lines written by the window's writer, its checks included, with the items' on-order
// quantities; and a stored bill of N lines written again, which must grow with the lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bill_baseline.h"
#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "platform/db/db.h"
#include "platform/ui/form.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "refhost/hand_over.h"
#include "refhost/reference_host.h"
#include "sale_order/frm_sale_order.h"

namespace {

namespace MP = brennick::ModulePublic;
namespace G = brennick::BillGrid;

// The reference host's services in the library, as a host hands them over.
struct Company {
  std::shared_ptr<db::Connection> connection = bench::OpenCompany();
  std::unique_ptr<refhost::ReferenceHost> host = std::make_unique<refhost::ReferenceHost>(connection);
  Company() {
    ui::Screen::Reset();
    ui::TestResponder::install();
    refhost::HandOver(host.get());
  }
  ~Company() {
    refhost::HandOver(nullptr);
  }
};

// A receipt record of a line of cabinets (item 2) of a sale order to customer 1.
std::string Record(int line, int quantity) {
  std::string fields[91];
  fields[1] = "12", fields[5] = "BM0001", fields[6] = "1", fields[7] = "1", fields[8] = "2026-03-20", fields[9] = "1";
  fields[10] = "1", fields[11] = "1", fields[13] = "1", fields[14] = "1", fields[15] = "0", fields[16] = "0";
  fields[19] = "2", fields[23] = "1", fields[25] = "0", fields[27] = "基准单据", fields[77] = "0", fields[74] = "1";
  fields[29] = std::to_string(line), fields[30] = "2", fields[33] = "1", fields[34] = std::to_string(quantity);
  fields[35] = "904", fields[37] = "100", fields[38] = "0", fields[39] = "0", fields[40] = "1", fields[41] = "0";
  fields[42] = "0", fields[47] = "0", fields[57] = "0", fields[58] = "0", fields[68] = "0", fields[69] = "0";
  fields[71] = "0", fields[72] = "0", fields[73] = "1", fields[79] = "0", fields[80] = "0", fields[90] = "1";
  for (int k = 48; k <= 53; ++k) fields[k] = "0";
  std::string out;
  for (int n = 1; n <= 90; ++n) out += (n > 1 ? "\t" : "") + fields[n];
  return out;
}

// A hidden sale window holding a new bill of that many lines.
std::unique_ptr<brennick::FrmSaleOrder> FilledWindow(int lines) {
  auto w = std::make_unique<brennick::FrmSaleOrder>();
  ui::Load(*w);
  for (int i = 1; i <= lines; ++i) w->WriteForm(Record(i, i % 40 + 1));
  w->blnEdit = true;
  w->Controller()->mblnEdit(true);
  w->mblnViewOthers = true;
  return w;
}

// The window's bill as never stored, and nothing of it in the database.
void Unstore(brennick::FrmSaleOrder& w, db::Connection& c) {
  const auto id = w.Controller()->lngNowID;
  if (id > 0) bench::RemoveSaleOrder(c, id);
  c.Execute("DELETE FROM ReceiptNumber WHERE strPrefix = 'BM'");
  w.Controller()->lngNowID = 0;
  for (long r = 1; r < w.GrdCol.Rows(); ++r)
    for (int col : {G::colDetailID, G::colStoredQuantity, G::colStoredItemID}) w.GrdCol.TextMatrix(r, col, "");
  w.strNewReceiptNO.clear();
}

void BM_SaleOrderSaveNew(benchmark::State& state) {
  Company company;
  const int lines = static_cast<int>(state.range(0));
  auto w = FilledWindow(lines);
  for (auto _ : state) {
    if (!w->WriteBill()) state.SkipWithError("the save failed");
    state.PauseTiming();
    Unstore(*w, *company.connection);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * lines);
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}

void BM_SaleOrderSaveAgain(benchmark::State& state) {
  Company company;
  const int lines = static_cast<int>(state.range(0));
  auto w = FilledWindow(lines);
  if (!w->WriteBill()) state.SkipWithError("the first save failed");
  for (auto _ : state)
    if (!w->WriteBill()) state.SkipWithError("the save failed");
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetComplexityN(lines);
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}

}  // namespace

BENCHMARK(BM_SaleOrderSaveNew)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaleOrderSaveAgain)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

namespace {
void BM_SaleOrderDataValid(benchmark::State& state) {
  Company company;
  const int lines = static_cast<int>(state.range(0));
  auto w = FilledWindow(lines);
  for (auto _ : state)
    if (!w->Controller()->DataValid()) state.SkipWithError("refused");
  w->Controller()->blnIsChanged = false;
  ui::Unload(*w);
}
}  // namespace
BENCHMARK(BM_SaleOrderDataValid)->Arg(500)->Unit(benchmark::kMillisecond);
