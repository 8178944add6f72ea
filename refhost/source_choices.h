// The reference host's dialogs over the documents an order comes from or goes to: the choice of
// sale-order lines for a purchase order, and the host's view of a stock document it is asked to open.
// Both ask the platform's responder, so tests script them.
//
//   "SaleOrderLines"   PickSaleOrderLines. The dialog offers the lines SaleLineFreeFor lets the
//                      purchase order take, together with the lines the purchase order already holds. It is
//                      asked "billType=1 bill=5 supplier=<name> date=2026-03-20 currency=1 class=<caption>
//                      closed=False chosen=2*,3 offered=2,3" (a "*" flags a line) and answers the lines
//                      chosen in the same form ("2*,3"; "" chooses none). A cancel leaves the choice as
//                      it was; a line it does not offer, or one named twice, is a script mistake and
//                      raises host::Error.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/types.h"

namespace refhost {

class Session;

// The one rule of every list that offers sale-order lines to a purchase order (the line dialog, the
// source-order column's list and the open quantity it takes): a condition on the line d of sale order h.
// The line is open (its order not void, the line neither closed nor delivered in full, in the login
// organization) and no other purchase order took it for good (blnisclose2), the purchase order's own
// lines staying choosable. The texts name the statement's parameters for the purchase order's ID and the
// login organization.
std::string SaleLineFreeFor(std::string_view purchaseOrderParam, std::string_view organizationParam);

// True when the user confirmed a choice: ids and marks then hold the lines chosen, in the order chosen,
// each mark 1 (flagged) or 0. The incoming marks flag a line when they are not 0.
bool PickSaleOrderLines(Session& session, host::Long billTypeID, host::Long billID, std::string_view supplierName,
                        std::string_view dateText, host::Long currencyID, std::string_view classCaption,
                        std::vector<host::Long>& ids, std::vector<host::Long>& marks, bool closed);

// The stock document types that execute orders: 2, 3, 4 (purchase) and 13, 15, 18 (sale).
bool IsStockDocumentType(host::Long type);

// What the host shows of the stock document it opens, for its record: "number=CK0001 date=2026-03-15"
// (and " void=True" for a void one). host::Error when no stock document of that type has the ID.
std::string DescribeStockDocument(Session& session, host::Long type, host::Long activityID);

}  // namespace refhost
