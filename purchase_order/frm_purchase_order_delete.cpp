// What deleting stored purchase lines gives back besides the lines, inside the delete's transaction,
// whether the whole order goes or one line of it: the request lines, purchase-plan lines and material
// plans count again what the stored lines still hold, and a sale-order line keeps this order's mark only
// while a line of the order still takes it.
#include <algorithm>
#include <iterator>
#include <set>

#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "platform/db/db.h"
#include "purchase_order/frm_purchase_order.h"

namespace brennick {

using host::Long;

void FrmPurchaseOrder::BeforeDeletingLinesKind(Long detailID) {
  clsOrder& order = *Controller();
  deleting_ = {};
  deleting_.detailID = detailID;
  deleting_.links = order.ReadPurchaseLinks(order.lngNowID, detailID);
  // A void order holds no sale-order line: voiding it gave them up.
  const StoredHead stored = order.ReadStoredHead(order.lngNowID);
  if (stored.found && !stored.voided) deleting_.marksBefore = mLoadedSaleMarks;
}

void FrmPurchaseOrder::AfterDeletingLinesKind() {
  clsOrder& order = *Controller();
  // The lines that stay keep the marks they held.
  deleting_.marksAfter.clear();
  // Without marks before there are none after, and the order's lines need not be read.
  if (deleting_.detailID > 0 && !deleting_.marksBefore.empty()) {
    const std::set<Long> stillTaken = order.ReadPurchaseLinks(order.lngNowID).saleLines;
    std::set_intersection(deleting_.marksBefore.begin(), deleting_.marksBefore.end(), stillTaken.begin(),
                          stillTaken.end(), std::inserter(deleting_.marksAfter, deleting_.marksAfter.end()));
  }
  order.RecountPurchaseLinks(deleting_.links, order.lngNowID, deleting_.marksBefore, deleting_.marksAfter);
}

void FrmPurchaseOrder::LineDeletedKind() { mLoadedSaleMarks = deleting_.marksAfter; }

}  // namespace brennick
