-- Indexes that answer the reference host's lookups into the company's history, so that none reads a
-- table that grows with every bill stored. Each is made only when missing: a company file made before
-- an index was added here gets it when the host opens the file (refhost::BringUpToDate).

-- An item's lines, and whether a given bill holds the item (a session that cannot give a company file
-- made before its price history one reads an item's prices from its lines on the newest bills first).
-- An item's prices themselves are read through the price history's own indexes (price_history.h).
CREATE INDEX IF NOT EXISTS SaleOrderDetail_ItemBill ON SaleOrderDetail (lngItemID, lngSaleOrderID);
CREATE INDEX IF NOT EXISTS PurchaseOrderDetail_ItemBill ON PurchaseOrderDetail (lngItemID, lngPurchaseOrderID);
-- The bills of a currency that are not void: a currency quoted the other way round changes the prices
-- in the price history of those bills' lines.
CREATE INDEX IF NOT EXISTS SaleOrder_Currency ON SaleOrder (lngCurrencyID, blnIsVoid);
CREATE INDEX IF NOT EXISTS PurchaseOrder_Currency ON PurchaseOrder (lngCurrencyID, blnIsVoid);
-- The bills that are not void, newest first, of everyone and of one partner.
CREATE INDEX IF NOT EXISTS SaleOrder_Dated ON SaleOrder (blnIsVoid, strDate);
CREATE INDEX IF NOT EXISTS SaleOrder_PartnerDated ON SaleOrder (lngCustomerID, blnIsVoid, strDate);
CREATE INDEX IF NOT EXISTS PurchaseOrder_Dated ON PurchaseOrder (blnIsVoid, strDate);
CREATE INDEX IF NOT EXISTS PurchaseOrder_PartnerDated ON PurchaseOrder (lngCustomerID, blnIsVoid, strDate);
-- The bills in the order browsing walks them: date, prefix (as written, without its padding), serial
-- and ID, so that a step to the neighbouring bill reads the next entry instead of sorting every bill.
CREATE INDEX IF NOT EXISTS SaleOrder_Browse ON SaleOrder (strDate, TRIM(strReceiptNo), lngReceiptNo, lngSaleOrderID);
CREATE INDEX IF NOT EXISTS PurchaseOrder_Browse ON PurchaseOrder (strDate, TRIM(strReceiptNo), lngReceiptNo, lngPurchaseOrderID);
-- A customer's receivable postings and open items, so that the sale window's credit figures and the
-- host's credit checks read that customer's rows, not every partner's: the open items by status and side,
-- the debit ones in the order they fall due.
CREATE INDEX IF NOT EXISTS AccountDaily_Customer ON AccountDaily (lngCustomerID, lngAccountID);
CREATE INDEX IF NOT EXISTS ArrItem_CustomerOpen ON ArrItem (lngCustomerID, bytStatus, blnIsDebit, strDueDate);
