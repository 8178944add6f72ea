// The supplier's discount for an item: what the controller writes into a purchase line when an item or a
// sale-order line is taken into it.
#include "controller/host_access.h"
#include "platform/db/db.h"
#include "purchase_order/frm_purchase_order.h"

namespace brennick {

double FrmPurchaseOrder::DblGetDiscRate(host::Long lngSupplierID, host::Long lngItemID, host::Long lngCurrencyID) {
  db::Connection& db = hostsvc::Connection();
  const db::Value listed = db.Scalar(
      "SELECT dblDiscRate FROM ItemSupplyPrice WHERE lngCustomerID = ?1 AND lngItemID = ?2 AND lngCurrencyID = ?3",
      {lngSupplierID, lngItemID, lngCurrencyID});
  if (!listed.isNull()) return listed.toDouble();
  const db::Value own = db.Scalar("SELECT dblDiscountRate FROM Customer WHERE lngCustomerID = ?1", {lngSupplierID});
  return own.isNull() ? 0 : own.toDouble();
}

}  // namespace brennick
