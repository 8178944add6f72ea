// Typing into a long bill costs what typing into a short one does. Two stored bills are shown through
// the interface, each in a window of its own, one of 20 lines and one of 2,000, every line of an item of
// its own; each turn a person opens one cell with a click, types over it and commits it with Tab (every
// action of the input driver pumps the keys and repaints), inserts a line at the top through the line
// menu, or pastes a line copied before over the line in the middle through the line menu. Two purchase
// orders of those sizes take a sale-order line typed into the source cell of a new last line. The two
// bills take turns in one run; "ratio" is the long bill's time over the short one's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/paired.h"
#include "bench/shown_bills.h"
#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/input.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "window/bill_window.h"

namespace {

namespace G = brennick::BillGrid;
namespace input = ui::input;
constexpr int kShort = 20, kLong = 2000;

// The two bills, each shown in a window of its own.
struct TwoBills : bench::ShownBills {
  TwoBills() : bench::ShownBills(12, kShort, kLong) {}
};

using bench::Bring;

// One cell of the line in the middle opened with a click, typed over and committed with Tab.
double TypeOneCell(brennick::BillWindow& w, const std::string& text, bench::Paired& paired, bool longBill, bool& ok) {
  const long row = (w.GrdCol.Rows() - 1) / 2 + 1;
  Bring(w, row, G::colQuantity);
  auto type = [&] {
    input::clickCell(w.GrdCol, row, G::colQuantity);
    input::press(ui::key::Delete);
    input::typeText(text);
    input::press(ui::key::Tab);
  };
  const double t = longBill ? paired.Second(type) : paired.First(type);
  ok = ok && w.Controller()->strGrdCell(row, G::colQuantity, true) == text;
  return t;
}

void BM_TypeOneCellGrowth(benchmark::State& state) {
  TwoBills bills;
  bench::Paired paired;
  int turn = 0;
  for (auto _ : state) {
    const std::string text = ++turn % 2 ? "7" : "9";
    bool ok = true;
    const double t = TypeOneCell(bills.Short(), text, paired, false, ok) + TypeOneCell(bills.Long(), text, paired, true, ok);
    if (!ok) state.SkipWithError("a cell was not committed");
    state.SetIterationTime(t);
  }
  paired.Report(state, "lines" + std::to_string(kShort), "lines" + std::to_string(kLong));
}

// A line inserted before the first through the line menu (a right click on the current first line);
// the empty line goes again afterwards, as a deleted line goes.
double InsertAtTop(bench::InterfaceHost& host, brennick::BillWindow& w, bench::Paired& paired, bool longBill, bool& ok) {
  ui::FlexGrid& grid = w.GrdCol;
  const long rows = grid.Rows();
  Bring(w, 1, G::colQuantity);
  input::clickCell(grid, 1, G::colQuantity);
  auto insert = [&] {
    host.responder->choose("插入分录(&I)");
    input::clickAt(grid, 300, grid.RowPos(1) + grid.RowHeight(1) / 2, ui::RightButton);
  };
  const double t = longBill ? paired.Second(insert) : paired.First(insert);
  ok = ok && grid.Rows() == rows + 1 && grid.TextMatrix(1, G::colItemID).empty();
  // The line goes as a deleted line goes, the totals written again after it.
  w.Controller()->RemoveARow(1);
  w.Controller()->WriteTotal();
  ok = ok && grid.Rows() == rows;
  return t;
}

void BM_InsertLineAtTopGrowth(benchmark::State& state) {
  TwoBills bills;
  bench::Paired paired;
  for (auto _ : state) {
    bool ok = true;
    const double t = InsertAtTop(*bills.host, bills.Short(), paired, false, ok) +
                     InsertAtTop(*bills.host, bills.Long(), paired, true, ok);
    if (!ok) state.SkipWithError("no line was inserted at the top");
    state.SetIterationTime(t);
  }
  paired.Report(state, "lines" + std::to_string(kShort), "lines" + std::to_string(kLong));
}

// A line copied through the line menu (untimed; the first and the second line by turns, so that each
// paste brings another item than the line holds), then pasted over the line in the middle.
double PasteOverMiddleLine(bench::InterfaceHost& host, brennick::BillWindow& w, int turn, bench::Paired& paired,
                           bool longBill, bool& ok) {
  ui::FlexGrid& grid = w.GrdCol;
  const long rows = grid.Rows();
  const long from = turn % 2 ? 1 : 2, row = (rows - 1) / 2 + 1;
  const auto lineMenu = [&](long r, const char* item) {
    host.responder->choose(item);
    input::clickAt(grid, 300, grid.RowPos(r) + grid.RowHeight(r) / 2, ui::RightButton);
  };
  Bring(w, from, G::colQuantity);
  input::clickCell(grid, from, G::colQuantity);
  lineMenu(from, "复制分录(&C)");
  const std::string item = grid.TextMatrix(from, G::colItemID);
  Bring(w, row, G::colQuantity);
  input::clickCell(grid, row, G::colQuantity);
  auto paste = [&] { lineMenu(row, "粘贴分录(&P)"); };
  const double t = longBill ? paired.Second(paste) : paired.First(paste);
  ok = ok && grid.Rows() == rows && grid.TextMatrix(row, G::colItemID) == item &&
       std::to_string(w.Controller()->RowItemInfo(row).lngItemID) == item;
  return t;
}

void BM_PasteLineGrowth(benchmark::State& state) {
  TwoBills bills;
  bench::Paired paired;
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    bool ok = true;
    const double t = PasteOverMiddleLine(*bills.host, bills.Short(), turn, paired, false, ok) +
                     PasteOverMiddleLine(*bills.host, bills.Long(), turn, paired, true, ok);
    if (!ok) state.SkipWithError("a line was not pasted with its item's record");
    state.SetIterationTime(t);
  }
  paired.Report(state, "lines" + std::to_string(kShort), "lines" + std::to_string(kLong));
}

// A new last line takes the demo's sale-order line 2 (a filing cabinet) typed into its source cell; the
// line goes again afterwards, untimed, as a deleted line goes.
double ChooseSaleLine(brennick::BillWindow& w, bench::Paired& paired, bool longBill, bool& ok) {
  ui::FlexGrid& grid = w.GrdCol;
  brennick::clsOrder& order = *w.Controller();
  const long rows = grid.Rows();
  order.InsertARow(false, true);
  const long row = grid.Rows() - 1;
  Bring(w, row, G::colSourceBillNo);
  input::clickCell(grid, row, G::colSourceBillNo);
  auto choose = [&] {
    input::typeText("2");
    input::press(ui::key::Tab);
  };
  const double t = longBill ? paired.Second(choose) : paired.First(choose);
  ok = ok && order.strGrdCell(row, G::colSourceDetailID, true) == "2" &&
       order.RowItemInfo(row).lngItemID == brennick::ModulePublic::StrToLng(grid.TextMatrix(row, G::colItemID)) &&
       order.RowItemInfo(row).lngItemID != 0;
  order.RemoveARow(row);
  order.WriteTotal();
  ok = ok && grid.Rows() == rows;
  return t;
}

void BM_ChooseSaleLineGrowth(benchmark::State& state) {
  bench::ShownBills bills(1, kShort, kLong);
  bench::Paired paired;
  for (auto _ : state) {
    bool ok = true;
    const double t = ChooseSaleLine(bills.Short(), paired, false, ok) + ChooseSaleLine(bills.Long(), paired, true, ok);
    if (!ok) state.SkipWithError("the sale-order line was not taken with its item's record");
    state.SetIterationTime(t);
  }
  paired.Report(state, "lines" + std::to_string(kShort), "lines" + std::to_string(kLong));
}

}  // namespace

BENCHMARK(BM_TypeOneCellGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertLineAtTopGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteLineGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseSaleLineGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);
