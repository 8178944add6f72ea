-- Items of the demo company for typing bill lines, one of each kind a line can hold, with everything a
-- line needs (units, tax, position, stock, prices, partner codes). Loaded after demo.sql; the rows of
-- demo.sql stay as they are. IDs from 100 on. No transaction statements: the loader runs the files in
-- one.
--
--   101 P101 签字笔      a plain item: sold and bought by the piece, custom items not used
--   102 P102 复印纸      sold by the ream (包), bought by the box of 10 reams (箱10包); group 5
--   103 P103 电解铜      kept in kilograms, counted in tonnes beside (auxiliary unit on both sides)
--   104 K101 文具套装    a kit: one pen ×10 and one ream of paper ×2 per set
--   105 M101 定制展柜    made to a bill of material: BOM kind 2, BOMs 101 (制造, V1) and 102 (配置, V2)
--   106 S101 设备调试服务 a service: no stock position
--   107 X101 旧款台灯    inactive
--   108 A101 工作服      custom items 0 (colour, default 灰色) and 1 (style, default 标准款, fixed) required
--
-- Partners: customer 101 (C101) may only take items 101, 102 and 108 and takes part in the
-- calculated discount; supplier 102 (V101) sells items 101 to 103. Prices by quantity: every
-- customer gets item 101 cheaper from 100 pieces; customer 1 has prices of its own for 101 and 102.

INSERT INTO ItemUnit (lngUnitID, strUnitCode, strUnitName, lngGroupID, dblFactor, bytDigit) VALUES
  (101, 'REAM', '包', 5, 1, 0),
  (102, 'BOX10', '箱10包', 5, 10, 0);

INSERT INTO Item (lngItemID, strItemCode, strItemName, strItemStyle, strBarCode, bytProductType, lngItemNatureID,
                  lngUnitID, lngStockUnitID, lngMinUnitID, lngSaleUnitID, lngPurchaseUnitID, lngItemUnitGroup1ID,
                  dblGroupFactor, lngAssistantPurUnitID, lngAssistantSaleUnitID, lngTaxID, lngPositionID, LngBOMID,
                  bytBomKind, lngCustomerID, dblRecenetPurchasePrice, dblPurchasePrice1, dblSalePrice1,
                  dblMinSalePrice, dblPlanPrice, dblRetailPriceTax, dblMinUnitsInStock, dblMaxUnitsInStock,
                  dblDefaultDiscountRate, blnUseCustom0, blnUseCustom1, lngCustomID0, lngCustomID1,
                  bytCustomRequired0, bytCustomRequired1, bytCustomFixed0, bytCustomFixed1)
VALUES
  (101, 'P101', '签字笔', '0.5mm黑色', '6902000001011', 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 2, 0, 0,
   102, 1.2, 1.356, 2.5, 1.5, 1.2, 3, 100, 5000, 100, 0, 0, 0, 0, 0, 0, 0, 0),
  (102, 'P102', '复印纸', 'A4 70克', '6902000001028', 1, 1, 101, 101, 101, 101, 102, 0, 1, 0, 0, 1, 2, 0, 0,
   102, 18, 20.34, 25, 20, 18, 0, 50, 2000, 100, 0, 0, 0, 0, 0, 0, 0, 0),
  (103, 'P103', '电解铜', '1号铜', '6902000001035', 1, 1, 3, 3, 3, 3, 3, 2, 1, 4, 4, 1, 4, 0, 0,
   102, 68, 76.84, 75, 70, 68, 0, 1000, 50000, 100, 0, 0, 0, 0, 0, 0, 0, 0),
  (104, 'K101', '文具套装', '笔纸组合', '6902000001042', 3, 1, 5, 5, 5, 5, 5, 0, 1, 0, 0, 1, 2, 0, 0,
   0, 0, 0, 70, 60, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0),
  (105, 'M101', '定制展柜', '1.2米玻璃', '6902000001059', 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 3, 101, 2,
   4, 1500, 1695, 2200, 2000, 1500, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0),
  (106, 'S101', '设备调试服务', '按小时', ' ', 1, 2, 6, 6, 6, 6, 6, 0, 1, 0, 0, 2, 0, 0, 0,
   0, 0, 0, 120, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0),
  (107, 'X101', '旧款台灯', '停产', '6902000001073', 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 2, 0, 0,
   0, 40, 45.2, 60, 0, 40, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0),
  (108, 'A101', '工作服', '夏季款', '6902000001080', 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 2, 0, 0,
   102, 45, 50.85, 80, 60, 45, 0, 20, 500, 100, 1, 1, 2, 1, 1, 1, 0, 1);
UPDATE Item SET blnIsInActive = 1 WHERE lngItemID = 107;

INSERT INTO ItemKit (lngItemID, intRowNo, lngComponentItemID, dblQuantity, dblPrice) VALUES
  (104, 1, 101, 10, 2.4),
  (104, 2, 102, 2, 23);

INSERT INTO Price (lngItemID, bytPriceBase) VALUES (101, 0), (102, 0), (103, 0), (105, 5), (108, 0);

INSERT INTO ItemPosition (lngItemID, lngPositionID, dblMinUnitsInStock) VALUES (101, 2, 100), (103, 4, 1000);

INSERT INTO PositionBalanceEx (lngOrganizationID, lngItemID, lngPositionID, dblStockQuantity) VALUES
  (1, 101, 2, 1200), (1, 102, 2, 80), (1, 103, 4, 8500), (1, 105, 3, 1), (1, 108, 2, 60);

INSERT INTO MMBOM (lngBOMID, strBOMCode, strBOMVersion, lngItemID, bytAttribute, StrBeginDate, StrEndDate,
                   lngCustomID0, LNGPOSITIONID)
VALUES (101, 'BOM-M101', 'V1', 105, 1, '2026-01-01', '2026-12-31', 0, 3),
       (102, 'BOM-M101C', 'V2', 105, 5, '2026-03-01', '2026-06-30', 0, 3);

-- ---------------------------------------------------------------------------------------------
-- Partners

INSERT INTO Customer (lngCustomerID, strCustomerCode, strCustomerName, strCategory, lngTermID, lngEmployeeID,
                      lngDepartmentID, lngCurrencyID, dblDiscountRate, blnIsAllItem, blnIsPay)
VALUES (101, 'C101', '杭州文华办公用品店', '2', 1, 1, 1, 1, 100, 0, 1),
       (102, 'V101', '宁波文具批发公司', '1', 2, 2, 2, 1, 97, 1, 0);

INSERT INTO CustomerAddress VALUES (101, 101, 'A01', '杭州市西湖区文三路50号', 0);

INSERT INTO CustomerAssignItem (lngCustomerID, lngItemID) VALUES (101, 101), (101, 102), (101, 108);

INSERT INTO CustomerEx (lngCustomerID, lngOrganizationID, dblCreditLimit, blnAllowOverCredit) VALUES (101, 1, 20000, 0);

INSERT INTO ItemCustomer VALUES (101, 101, 'WH-PEN-05', '文华黑色签字笔');
INSERT INTO ItemSupplyDetail VALUES (102, 102, 102, 'NB-A4-10', '宁波A4复印纸(10包)');
INSERT INTO ItemSupplyPrice (lngCustomerID, lngItemID, lngCurrencyID, dblTaxPrice, dblDiscRate) VALUES
  (102, 101, 1, 1.356, 100), (102, 102, 1, 20.34, 97), (102, 103, 1, 76.84, 100);

-- Prices by quantity, per base unit: pens for everyone, and customer 1's own pens and paper.
INSERT INTO SaleQuantityPrice (lngSaleQuantityPriceID, lngCustomerID, lngItemID, dblFromQuantity, dblPrice,
                               dblPriceTax) VALUES
  (101, 0, 101, 0, 2.5, 2.825),
  (102, 0, 101, 100, 2.2, 2.486),
  (103, 1, 101, 0, 2.4, 2.712),
  (104, 1, 101, 500, 2, 2.26),
  (105, 1, 102, 0, 24, 27.12),
  (106, 1, 102, 20, 22, 24.86);
