-- The demo company's office supplies, for the purchase-order proposal: items below their minimum
-- stock, sales over the first quarter of 2026, stock in two positions (01-01 总部仓库A区 and 02 天津中转库)
-- and two purchase orders of February still open, due to arrive around the login date (2026-03-20).
-- Loaded after demo.sql and demo_host.sql; no transaction statements.
--
-- An item stands on order at what the lines of the stored orders hold of it (received or not), as saving
-- and deleting orders move it.
--
-- Items 201-204 and 207 are proposed; 205 (its partner is a customer only) and 206 (a combination
-- that is not assembled) are not. Suppliers: 3 (V001) for 201 and 203, 4 (V002) for 202 and 204, 5
-- (D001) for 207, which has no purchase price. Quantities are in base units; 201 and 204 are bought
-- by the box of 12, 203 by the tonne (1000 千克). The open order lines use the free line IDs 1-4 and
-- orders 2 and 3, numbered in February, so that the numbers and IDs the March bills take stay as
-- demo.sql leaves them.

-- Prices carry their tax as a share (bytCalcTax 1).
INSERT INTO ItemNature VALUES (201, '11', '含税价商品', '1', 2, 1, '1');

INSERT INTO Item (lngItemID, strItemCode, strItemName, strItemStyle, lngItemNatureID, lngUnitID, lngStockUnitID,
                  lngMinUnitID, lngSaleUnitID, lngPurchaseUnitID, dblGroupFactor, lngPositionID, lngCustomerID,
                  dblPOQuantity, dblPurchasePrice1, dblSalePrice1, dblMinUnitsInStock, blnIsCombination,
                  blnIsAssembly)
VALUES
  (201, 'P201', '复印纸', 'A4 70克', 1, 1, 1, 1, 1, 2, 1, 2, 3, 120, 22.6, 28, 120, 0, 0),
  (202, 'P202', '硒鼓', '88A', 201, 1, 1, 1, 1, 1, 1, 4, 4, 12, 339, 420, 10, 0, 0),
  (203, 'P203', '镀锌钢管', 'DN25', 1, 3, 3, 3, 3, 4, 1, 4, 3, 2000, 5.65, 6.2, 2000, 0, 0),
  (204, 'P204', '档案盒', '牛皮纸', 1, 1, 1, 1, 1, 2, 1, 2, 4, 24, 3.39, 5, 24, 0, 0),
  (205, 'P205', '装订机', '手动', 1, 1, 1, 1, 1, 1, 1, 2, 1, 0, 120, 180, 5, 0, 0),
  (206, 'P206', '组合书柜', '三门', 1, 5, 5, 5, 5, 5, 1, 2, 4, 0, 1500, 2000, 2, 1, 0),
  (207, 'P207', '白板笔', '黑色', 3, 1, 1, 1, 1, 1, 1, 4, 5, 0, 0, 3, 50, 0, 0);

-- Minimum stock per position.
INSERT INTO ItemPosition VALUES
  (201, 2, 72), (201, 4, 48), (202, 2, 6), (202, 4, 4), (203, 4, 2000), (204, 2, 24), (207, 4, 50);

-- Movements per position; ItemDaily2 holds their sums per day.
INSERT INTO positiondaily (lngOrganizationID, lngItemID, lngPositionID, strDate, dblPurchaseQuantity,
                           dblSaleQuantity, dblLendQuantity, dblOutQuantity) VALUES
  (1, 201, 2, '2026-01-05', 240, 0, 0, 0), (1, 201, 2, '2026-02-10', 0, 60, 0, 0),
  (1, 201, 2, '2026-03-02', 0, 48, 0, 0), (1, 201, 2, '2026-03-12', 0, 36, 0, 0),
  (1, 201, 2, '2026-03-18', 0, 24, 0, 0), (1, 201, 2, '2026-03-25', 0, 12, 0, 0),
  (1, 201, 4, '2026-01-06', 120, 0, 0, 0), (1, 201, 4, '2026-02-16', 0, 30, 0, 0),
  (1, 201, 4, '2026-03-16', 0, 18, 0, 0),
  (1, 202, 2, '2026-01-08', 30, 0, 0, 0), (1, 202, 2, '2026-02-20', 0, 8, 0, 0),
  (1, 202, 2, '2026-03-10', 0, 6, 0, 0), (1, 202, 2, '2026-03-19', 0, 0, 2, 0),
  (1, 202, 4, '2026-01-09', 10, 0, 0, 0), (1, 202, 4, '2026-03-05', 0, 4, 0, 0),
  (1, 202, 4, '2026-03-14', 0, 3, 0, 0), (1, 202, 4, '2026-03-20', 0, 2, 0, 0),
  (1, 203, 4, '2026-01-10', 5000, 0, 0, 0), (1, 203, 4, '2026-02-05', 0, 1500, 0, 0),
  (1, 203, 4, '2026-03-03', 0, 1200, 0, 0), (1, 203, 4, '2026-03-09', 0, 0, 0, 300),
  (1, 203, 4, '2026-03-17', 0, 800, 0, 0),
  (1, 204, 2, '2026-01-05', 120, 0, 0, 0), (1, 204, 2, '2026-03-11', 0, 6, 0, 0),
  (1, 207, 4, '2026-01-12', 20, 0, 0, 0), (1, 207, 4, '2026-03-13', 0, 15, 0, 0),
  (1, 207, 4, '2026-03-19', 0, 5, 0, 0);

INSERT INTO ItemDaily2 (lngOrganizationID, lngItemID, strDate, dblPurchaseQuantity, dblSaleQuantity,
                        dblLendQuantity, dblOutQuantity)
SELECT lngOrganizationID, lngItemID, strDate, SUM(dblPurchaseQuantity), SUM(dblSaleQuantity), SUM(dblLendQuantity),
       SUM(dblOutQuantity)
FROM positiondaily WHERE lngItemID > 200
GROUP BY lngOrganizationID, lngItemID, strDate;

INSERT INTO PositionBalanceEx VALUES
  (1, 201, 2, 60), (1, 201, 4, 72), (1, 202, 2, 14), (1, 202, 4, 1), (1, 203, 4, 1200), (1, 204, 2, 114),
  (1, 207, 4, 0);

-- Open purchase orders of February: paper and pipes from V001, toner and boxes from V002.
INSERT INTO PurchaseOrder (lngPurchaseOrderID, lngOrganizationID, intYear, bytPeriod, strReceiptNo, lngReceiptNo,
                           lngTemplateID, lngCustomerID, strFlexibleID, strDate, lngOperatorID, lngCurrencyID,
                           dblRate, strNote)
VALUES (21, 1, 2026, 2, 'CG', 1, 2, 3, '3', '2026-02-26', 1, 1, 1, '一季度办公用品补货'),
       (22, 1, 2026, 2, 'CG', 2, 2, 4, '3', '2026-02-27', 1, 1, 1, '一季度办公用品补货');

INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, lngItemID, lngUnitID,
                                 dblQuantity, dblFactor, dblReceiveQuantity, dblDiscountRate, dblCurrAmount,
                                 dblAmount, lngTaxID, dblCurrTaxAmount, dblTaxAmount, dblPrice, dblPriceTax,
                                 STRPROMISEDATE, lngPositionID)
VALUES (1, 21, 1, 201, 2, 120, 1, 0, 98, 2400, 2400, 1, 312, 312, 20, 22.6, '2026-03-23', 2),
       (2, 21, 2, 203, 4, 2000, 1, 500, 98, 10000, 10000, 1, 1300, 1300, 5, 5.65, '2026-04-10', 4),
       (3, 22, 1, 202, 1, 12, 1, 0, 100, 3701.88, 3701.88, 2, 366.12, 366.12, 308.49, 339, '2026-03-20', 4),
       (4, 22, 2, 204, 2, 24, 1, 0, 100, 72, 72, 1, 9.36, 9.36, 3, 3.39, '2026-03-27', 2);

INSERT INTO ReceiptNumber (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial, bytState, lngOrganizationID,
                           lngOperatorID) VALUES
  (2026, 2, 1, 'CG', 1, 2, 1, 1),
  (2026, 2, 1, 'CG', 2, 2, 1, 1);
