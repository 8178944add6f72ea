// Which stored lines of the shown bill are in use, and the executed quantities of its lines.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "platform/db/db.h"

namespace brennick {

using host::Long;

void clsOrder::SetBlnSelceted(bool setID) {
  blnLinesInUse_ = false;
  if (lngNowID == 0) return;
  BillForm& w = Window();
  if (setID) {
    lngLoadedCurrencyID_ = getFieldID(9);
    lngLoadedPartnerID_ = ModulePublic::StrToLng(w.lblHead(0).Tag());
  }
  std::vector<Long> ids;
  for (long r = 1; r < w.GrdCol.Rows(); ++r)
    if (const Long id = ModulePublic::StrToLng(strGrdCell(r, BillGrid::colDetailID, true)); id != 0) ids.push_back(id);
  blnLinesInUse_ = !LinesExecuted(ids).empty();
}

void clsOrder::AdjustQuantityDone() {
  if (lngNowID == 0) return;
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const BillKindPolicy& kind = w.Policy();
  const std::string sql = std::string("SELECT ") + kind.doneQuantityColumn + ", blnIsClose, " + kind.detailKey +
                          " FROM " + kind.detailTable + " WHERE " + kind.headKey + " = ?1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::Static, db::LockType::ReadOnly, {lngNowID});
  // Every line's executed quantity and close mark are worked out first and written once, so a cell that
  // keeps its value is not changed on the way (activating a window leaves an unchanged bill unchanged).
  // A line whose quantity and executed quantity agree with its close mark keeps the mark; the others
  // ("decided") take it from the stored line, or lose it when they have none.
  struct Line {
    bool decided = false;
    std::string done = "0";
    std::string closed;
  };
  const auto rowCount = static_cast<std::size_t>(std::max(grid.Rows(), 1L));
  std::vector<Line> lines(rowCount);
  // Each stored line finds its rows through their detail IDs, read once.
  std::unordered_map<Long, std::vector<long>> rowsOfLine;
  rowsOfLine.reserve(rowCount);
  for (long r = 1; r < grid.Rows(); ++r) {
    Line& line = lines[static_cast<std::size_t>(r)];
    const bool same = strGrdCell(r, BillGrid::colQuantity, true) == strGrdCell(r, BillGrid::colDoneQuantity, true);
    line.closed = strGrdCell(r, BillGrid::colClosed, true);
    const bool marked = !hostsvc::Trim(line.closed).empty();
    line.decided = (!same && !marked) || (same && marked);
    if (line.decided) line.closed.clear();
    rowsOfLine[ModulePublic::StrToLng(strGrdCell(r, BillGrid::colDetailID, true))].push_back(r);
  }
  // A unit's factor is asked once per unit and item.
  std::map<std::pair<Long, Long>, double> factors;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const auto rows = rowsOfLine.find(static_cast<Long>((*rs)[2].toLong()));
    if (rows == rowsOfLine.end()) continue;
    for (long r : rows->second) {
      Line& line = lines[static_cast<std::size_t>(r)];
      const Long unit = ModulePublic::StrToLng(strGrdCell(r, BillGrid::colUnitID, true));
      const Long item = ModulePublic::StrToLng(strGrdCell(r, BillGrid::colItemID, true));
      auto factor = factors.find({unit, item});
      if (factor == factors.end())
        factor = factors.emplace(std::pair{unit, item}, ModulePublic::GetUnitFactorEx(unit, item)).first;
      const auto digits =
          static_cast<host::Byte>(ModulePublic::StrToLng(strGrdCell(r, BillGrid::colUnitDigits, true)));
      double f = factor->second;
      line.done = ModulePublic::ConvertQuantity((*rs)[0].toText(), f, digits, 0);
      if (line.decided) line.closed = (*rs)[1].toLong() != 0 ? "√" : "";
    }
  }
  rs->Close();
  bool allClosed = grid.Rows() > 1;
  for (long r = 1; r < grid.Rows(); ++r) {
    const Line& line = lines[static_cast<std::size_t>(r)];
    WriteGrd(line.done, r, BillGrid::colDoneQuantity, true);
    if (line.decided) WriteGrd(line.closed, r, BillGrid::colClosed, true);
    if (hostsvc::Trim(strGrdCell(r, BillGrid::colClosed, true)).empty()) allClosed = false;
  }
  RestoreOnExit quiet(blnChangeEvent, false);
  w.chkPrint(2).Value(allClosed ? 1 : 0);
}

void clsOrder::CleartheDiscInfo() { ModulePublic::ClearDiscountRows(colDiscountRows_); }

}  // namespace brennick
