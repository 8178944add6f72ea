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

// The work of one bill timed on its side of the pair: the short bill's first, the long bill's second.
template <class F>
double Timed(bench::Paired& paired, bool longBill, F&& work) {
  return longBill ? paired.Second(work) : paired.First(work);
}

// Each turn does a piece of work in the short bill, then the same in the long one; the work says whether
// it went as a person would see it go.
template <class Work>
void ByTurns(benchmark::State& state, bench::ShownBills& bills, const char* failure, Work work) {
  bench::Paired paired;
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    bool ok = true;
    const double t = work(bills.Short(), turn, paired, false, ok) + work(bills.Long(), turn, paired, true, ok);
    if (!ok) state.SkipWithError(failure);
    state.SetIterationTime(t);
  }
  paired.Report(state, "lines" + std::to_string(kShort), "lines" + std::to_string(kLong));
}

// One cell of the line in the middle opened with a click, typed over and committed with Tab.
double TypeOneCell(brennick::BillWindow& w, int turn, bench::Paired& paired, bool longBill, bool& ok) {
  const std::string text = turn % 2 ? "7" : "9";
  const long row = (w.GrdCol.Rows() - 1) / 2 + 1;
  Bring(w, row, G::colQuantity);
  const double t = Timed(paired, longBill, [&] {
    input::clickCell(w.GrdCol, row, G::colQuantity);
    input::press(ui::key::Delete);
    input::typeText(text);
    input::press(ui::key::Tab);
  });
  ok = ok && w.Controller()->strGrdCell(row, G::colQuantity, true) == text;
  return t;
}

void BM_TypeOneCellGrowth(benchmark::State& state) {
  TwoBills bills;
  ByTurns(state, bills, "a cell was not committed", TypeOneCell);
}

// The line menu of the line, opened with a right click on it, and its item chosen.
void LineMenu(bench::InterfaceHost& host, ui::FlexGrid& grid, long row, const char* item) {
  host.responder->choose(item);
  input::clickAt(grid, 300, grid.RowPos(row) + grid.RowHeight(row) / 2, ui::RightButton);
}

// A line inserted before the first through the line menu (a right click on the current first line);
// the empty line goes again afterwards, as a deleted line goes.
double InsertAtTop(bench::InterfaceHost& host, brennick::BillWindow& w, bench::Paired& paired, bool longBill, bool& ok) {
  ui::FlexGrid& grid = w.GrdCol;
  const long rows = grid.Rows();
  Bring(w, 1, G::colQuantity);
  input::clickCell(grid, 1, G::colQuantity);
  const double t = Timed(paired, longBill, [&] { LineMenu(host, grid, 1, "插入分录(&I)"); });
  ok = ok && grid.Rows() == rows + 1 && grid.TextMatrix(1, G::colItemID).empty();
  // The line goes as a deleted line goes, the totals written again after it.
  w.Controller()->RemoveARow(1);
  w.Controller()->WriteTotal();
  ok = ok && grid.Rows() == rows;
  return t;
}

void BM_InsertLineAtTopGrowth(benchmark::State& state) {
  TwoBills bills;
  ByTurns(state, bills, "no line was inserted at the top",
          [&](brennick::BillWindow& w, int, bench::Paired& paired, bool longBill, bool& ok) {
            return InsertAtTop(*bills.host, w, paired, longBill, ok);
          });
}

// A line copied through the line menu (untimed; the first and the second line by turns, so that each
// paste brings another item than the line holds), then pasted over the line in the middle.
double PasteOverMiddleLine(bench::InterfaceHost& host, brennick::BillWindow& w, int turn, bench::Paired& paired,
                           bool longBill, bool& ok) {
  ui::FlexGrid& grid = w.GrdCol;
  const long rows = grid.Rows();
  const long from = turn % 2 ? 1 : 2, row = (rows - 1) / 2 + 1;
  Bring(w, from, G::colQuantity);
  input::clickCell(grid, from, G::colQuantity);
  LineMenu(host, grid, from, "复制分录(&C)");
  const std::string item = grid.TextMatrix(from, G::colItemID);
  Bring(w, row, G::colQuantity);
  input::clickCell(grid, row, G::colQuantity);
  const double t = Timed(paired, longBill, [&] { LineMenu(host, grid, row, "粘贴分录(&P)"); });
  ok = ok && grid.Rows() == rows && grid.TextMatrix(row, G::colItemID) == item &&
       std::to_string(w.Controller()->RowItemInfo(row).lngItemID) == item;
  return t;
}

void BM_PasteLineGrowth(benchmark::State& state) {
  TwoBills bills;
  ByTurns(state, bills, "a line was not pasted with its item's record",
          [&](brennick::BillWindow& w, int turn, bench::Paired& paired, bool longBill, bool& ok) {
            return PasteOverMiddleLine(*bills.host, w, turn, paired, longBill, ok);
          });
}

// A new last line takes the demo's sale-order line 2 (a filing cabinet) typed into its source cell; the
// line goes again afterwards, untimed, as a deleted line goes.
double ChooseSaleLine(brennick::BillWindow& w, int, bench::Paired& paired, bool longBill, bool& ok) {
  ui::FlexGrid& grid = w.GrdCol;
  brennick::clsOrder& order = *w.Controller();
  const long rows = grid.Rows();
  order.InsertARow(false, true);
  const long row = grid.Rows() - 1;
  Bring(w, row, G::colSourceBillNo);
  input::clickCell(grid, row, G::colSourceBillNo);
  const double t = Timed(paired, longBill, [&] {
    input::typeText("2");
    input::press(ui::key::Tab);
  });
  const host::Long item = order.RowItemInfo(row).lngItemID;
  ok = ok && order.strGrdCell(row, G::colSourceDetailID, true) == "2" && item != 0 &&
       item == brennick::ModulePublic::StrToLng(grid.TextMatrix(row, G::colItemID));
  order.RemoveARow(row);
  order.WriteTotal();
  ok = ok && grid.Rows() == rows;
  return t;
}

void BM_ChooseSaleLineGrowth(benchmark::State& state) {
  bench::ShownBills bills(1, kShort, kLong);
  ByTurns(state, bills, "the sale-order line was not taken with its item's record", ChooseSaleLine);
}

}  // namespace

BENCHMARK(BM_TypeOneCellGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertLineAtTopGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteLineGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseSaleLineGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);
