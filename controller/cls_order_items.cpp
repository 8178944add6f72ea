// The item record the controller keeps for every grid row.
#include <unordered_map>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "platform/db/db.h"
#include "platform/text/number.h"

namespace brennick {

using host::Long;

bool clsOrder::setItemproperty(host::Integer Index, Long lngItemID) {
  if (Index < 0) return false;
  const auto row = static_cast<std::size_t>(Index);
  if (mItemInfo_.size() <= row) mItemInfo_.resize(row + 1);
  const Long partner = ModulePublic::StrToLng(Window().lblHead(0).Tag());
  return host::FromVb(ModulePublic::LoadItemProperties(lngItemID, mItemInfo_[row], partner, ""));
}

void clsOrder::setAllItemproperty() {
  BillWindow& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  mItemInfo_.resize(static_cast<std::size_t>(grid.Rows()));
  const Long partner = ModulePublic::StrToLng(w.lblHead(0).Tag());
  // Each distinct item is asked of the host once per call; later rows of it copy the record. The first
  // row of each item is remembered, so a bill of many lines costs one look-up per line, not per pair.
  std::unordered_map<Long, long> firstRowOf;
  firstRowOf.reserve(static_cast<std::size_t>(grid.Rows()));
  for (long r = grid.FixedRows(); r < grid.Rows(); ++r) {
    const Long item = ModulePublic::StrToLng(grid.TextMatrix(r, BillGrid::colItemID));
    const auto [at, first] = firstRowOf.try_emplace(item, r);
    if (!first)
      mItemInfo_[static_cast<std::size_t>(r)] = mItemInfo_[static_cast<std::size_t>(at->second)];
    else
      ModulePublic::LoadItemProperties(item, mItemInfo_[static_cast<std::size_t>(r)], partner, "");
  }
  if (IsSaleWindow() || partner == 0) {
    strDiscountRate = "100.00";
    return;
  }
  auto rs = hostsvc::Connection().OpenResultset("SELECT dblDiscountRate FROM Customer WHERE lngCustomerID = ?1",
                                                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {partner});
  strDiscountRate = rs->IsEOF() ? std::string("100.00") : txt::Format(rs->operator[](0).toDouble(), "0.00");
  rs->Close();
}

}  // namespace brennick
