// Which stored lines of the shown bill are in use, and the executed quantities of its lines.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "controller/guards.h"
#include "controller/host_access.h"
#include "platform/db/db.h"

namespace brennick {

using host::Long;

// The flag is cleared first, so an unsaved bill (lngNowID 0) or a bill with no detail IDs reports
// no lines in use. One placeholder is built for each non-zero detail ID; for example, IDs 7, 0, 9
// give "?,?" bound to 7 and 9. LIMIT 1 is there because only existence matters.
void clsOrder::SetBlnSelceted(bool setID) {
  blnLinesInUse_ = false;
  if (lngNowID == 0) return;
  BillWindow& w = Window();
  if (setID) {
    lngLoadedCurrencyID_ = getFieldID(9);
    lngLoadedPartnerID_ = ModulePublic::StrToLng(w.lblHead(0).Tag());
  }
  db::Params ids;
  std::string places;
  for (long r = 1; r < w.GrdCol.Rows(); ++r) {
    const Long id = ModulePublic::StrToLng(strGrdCell(r, BillGrid::colDetailID, true));
    if (id == 0) continue;
    places += places.empty() ? "?" : ",?";
    ids.emplace_back(id);
  }
  if (ids.empty()) return;
  const std::string sql =
      std::string("SELECT 1 FROM ItemActivityDetail d JOIN ItemActivity a ON a.lngActivityID = d.lngActivityID "
                  "WHERE a.lngReceiptTypeID IN (") +
      w.Policy().executingReceiptTypes + ") AND a.blnIsVoid = 0 AND d.lngOrderDetailID IN (" + places + ") LIMIT 1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::Static, db::LockType::ReadOnly, ids);
  blnLinesInUse_ = !rs->IsEOF();
  rs->Close();
}

// Runs three passes. The first marks with "T" the lines whose close mark the stored flag should
// decide, judged against the old done quantity before it is reset to 0. The second converts each
// stored done quantity into the row's unit and digits, and turns "T" into √ or empty according to
// blnIsClose. The third clears a "T" that no stored line matched.
void clsOrder::AdjustQuantityDone() {
  if (lngNowID == 0) return;
  BillWindow& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  const BillKindPolicy& kind = w.Policy();
  const std::string sql = std::string("SELECT ") + kind.doneQuantityColumn + ", blnIsClose, " + kind.detailKey +
                          " FROM " + kind.detailTable + " WHERE " + kind.headKey + " = ?1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::Static, db::LockType::ReadOnly, {lngNowID});
  // "T" marks the rows whose close mark the stored lines decide below.
  for (long r = 1; r < grid.Rows(); ++r) {
    const bool same = strGrdCell(r, BillGrid::colQuantity, true) == strGrdCell(r, BillGrid::colDoneQuantity, true);
    const bool marked = !hostsvc::Trim(strGrdCell(r, BillGrid::colClosed, true)).empty();
    // For example, quantity 5 with done 3 and no mark, or quantity 5 with done 5 and a mark,
    // becomes "T".
    if ((!same && !marked) || (same && marked)) WriteGrd("T", r, BillGrid::colClosed, true);
    WriteGrd("0", r, BillGrid::colDoneQuantity, true);
  }
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const Long detail = static_cast<Long>((*rs)[2].toLong());
    for (long r = 1; r < grid.Rows(); ++r) {
      if (ModulePublic::StrToLng(strGrdCell(r, BillGrid::colDetailID, true)) != detail) continue;
      double factor = ModulePublic::GetUnitFactorEx(ModulePublic::StrToLng(strGrdCell(r, BillGrid::colUnitID, true)),
                                                    ModulePublic::StrToLng(strGrdCell(r, BillGrid::colItemID, true)));
      const auto digits =
          static_cast<host::Byte>(ModulePublic::StrToLng(strGrdCell(r, BillGrid::colUnitDigits, true)));
      WriteGrd(ModulePublic::ConvertQuantity((*rs)[0].toText(), factor, digits, 0), r, BillGrid::colDoneQuantity,
               true);
      if (strGrdCell(r, BillGrid::colClosed, true) == "T")
        WriteGrd((*rs)[1].toLong() != 0 ? "√" : "", r, BillGrid::colClosed, true);
    }
  }
  rs->Close();
  // Needs at least one line below the header, and every line marked.
  bool allClosed = grid.Rows() > 1;
  for (long r = 1; r < grid.Rows(); ++r) {
    if (strGrdCell(r, BillGrid::colClosed, true) == "T") WriteGrd("", r, BillGrid::colClosed, true);
    if (hostsvc::Trim(strGrdCell(r, BillGrid::colClosed, true)).empty()) allClosed = false;
  }
  FlagGuard quiet(blnChangeEvent, false);
  // blnChangeEvent is held false while the close box is set.
  w.chkPrint(2).Value(allClosed ? 1 : 0);
}

// Empties the discount rows that GetDiscPrice and ShowCalcDisc pass to the host.
void clsOrder::CleartheDiscInfo() { ModulePublic::ClearDiscountRows(colDiscountRows_); }

}  // namespace brennick
