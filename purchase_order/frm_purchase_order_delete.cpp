// What deleting a stored purchase order gives back besides its lines, inside the delete's transaction:
// the sale-order lines it took are open to purchase orders again, and the request lines, purchase-plan
// lines and material plans take back the quantities its lines took from them.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "platform/db/db.h"
#include "purchase_order/frm_purchase_order.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

void FrmPurchaseOrder::BeforeDeletingLinesKind(bool voided) {
  clsOrder& order = *Controller();
  ExecuteOnHost(
      "update saleorderdetail set blnisclose2 = 0 where saleorderdetail.lngsaleorderdetailid in (select "
      "t.lngorderdetailid from purchaseorderdetail t where t.lngpurchaseorderid =?1)",
      {order.lngNowID});
  // Saving the bill void gave its request and plan-line quantities back already.
  if (!voided) order.DelAskPurchaseDetail(true, 0);
}

void FrmPurchaseOrder::AfterDeletingLinesKind(bool voided) {
  clsOrder& order = *Controller();
  db::Connection& conn = hostsvc::Connection();
  const Long id = order.lngNowID;
  auto plans = conn.OpenResultset(
      "select t.lngpurchaseplandetailid,sum(t.dblquantity) as dblquantity from purchaseorderdetail t  where "
      "t.lngpurchaseplandetailid>0 and   t.lngPurchaseOrderID IN (?1) group by t.lngpurchaseplandetailid ",
      db::CursorType::Static, db::LockType::ReadOnly, {id});
  for (; !voided && !plans->IsEOF(); plans->MoveNext()) {
    const db::Value line = (*plans)[0];
    const db::Value quantity = (*plans)["dblquantity"];
    ExecuteOnHost("UPDATE purchaseplandetail SET dblexecquantity=dblexecquantity-(?1) WHERE lngpurchaseplandetailid=?2",
                  {quantity.isNull() ? 0.0 : quantity.toDouble(), line.isNull() ? 0LL : line.toLong()});
  }
  plans->Close();
  ExecuteOnHost(
      " update purchaseplandetail set blnisclose=decode(sign(dblquantity-(dblexecquantity)),1,0,1)  where "
      "lngpurchaseplandetailid in (select t2.lngpurchaseplandetailid from purchaseorderdetail t2 where "
      "t2.lngpurchaseplandetailid >0 and t2.lngpurchaseorderid=?1 )",
      {id});
  const Long storedItem = ModulePublic::StrToLng(order.strGrdCell(GrdCol.Row(), G::colStoredItemID, true));
  Long bill = id;
  order.ClearPlanAllPutQty(bill, 0, storedItem, 0);
  order.blnOnlyOnce = true;
}

}  // namespace brennick
