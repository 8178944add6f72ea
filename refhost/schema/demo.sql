-- The demo company: one small, consistent trading firm working in the accounting year 2026.
-- Loaded after business.sql and host.sql; the host's own demo rows (calendar, numbering, rights,
-- options) follow in demo_host.sql, more items of every kind in demo_items.sql. No transaction statements: the loader runs the files in one.
--
-- Who is who: organization 1; operators 1 (管理员, the demo login) and 2; local currency 1 (人民币),
-- foreign currencies 2 (美元) and 3 (日元, quoted inversely). Bill types 12 (sale order) and 1 (purchase
-- order) with templates 1 (sale) and 2, 3 (purchase). Stored bills: sale orders 1 and 2 (lines 1-3),
-- purchase order 1 (lines 11, 12). Every ID below 100 is taken by these rows.

INSERT INTO Business (strUserName) VALUES ('华光贸易有限公司');

INSERT INTO Organization (lngOrganizationID, strOrganizationCode, strOrganizationName, strAddress, blnIsDetail)
VALUES (1, '01', '华光贸易有限公司', '北京市海淀区学院路30号', 1);

INSERT INTO OrganizationAddress VALUES
  (1, 1, '01', '北京市海淀区学院路30号 总部仓库', 0),
  (2, 1, '02', '天津市滨海新区港城大道8号 中转库', 0);

INSERT INTO Operator VALUES
  (1, '001', '管理员', 1, 0, 0),
  (2, '002', '王会计', 1, 2, 0);

-- ---------------------------------------------------------------------------------------------
-- Money

INSERT INTO Currencys (lngCurrencyID, strCurrencyCode, strCurrencyName, bytCurrencyDec, bytRateDec,
                       bytMatchMethod, blnIsIndirect, blnIsLocal)
VALUES (1, 'RMB', '人民币', 2, 4, 0, 0, 1),
       (2, 'USD', '美元', 2, 4, 2, 0, 0),
       (3, 'JPY', '日元', 0, 4, 3, 1, 0);

INSERT INTO Rate VALUES
  (1, '2026-01-01', 1),
  (2, '2026-01-01', 7.10), (2, '2026-03-01', 7.15), (2, '2026-04-01', 7.12),
  (3, '2026-01-01', 20.50), (3, '2026-03-15', 20.80);

INSERT INTO Tax VALUES
  (1, 'VAT13', '增值税13%', 13, 13, 0),
  (2, 'VAT9', '增值税9%', 9, 9, 0),
  (3, 'FREE', '免税', 0, 0, 0);

INSERT INTO Term VALUES
  (1, '01', '货到付款', 0, 0),
  (2, '02', '月结30天', 30, 0),
  (3, '03', '月结60天', 60, 1);

-- ---------------------------------------------------------------------------------------------
-- People and lists

INSERT INTO Department VALUES
  (1, '01', '销售部', 1, 0),
  (2, '02', '采购部', 1, 0),
  (3, '03', '仓储部', 1, 0),
  (4, '04', '原市场部', 1, 1);

INSERT INTO Employee VALUES
  (1, '001', '张伟', 1, 1, 0, 0),
  (2, '002', '李娜', 2, 0, 1, 0),
  (3, '003', '王强', 1, 1, 1, 0),
  (4, '004', '赵敏', 3, 0, 0, 0);

INSERT INTO StatisticClass VALUES (1, '01', '重点客户', 0), (2, '02', '一般客户', 0);
INSERT INTO Project VALUES (1, 'P01', '华东市场推广', 0), (2, 'P02', '政府采购项目', 0);
INSERT INTO Job VALUES (1, 'J01', '新厂房改造工程', 0);

INSERT INTO CUSTOM0 VALUES (1, '01', '黑色', 0), (2, '02', '灰色', 0), (3, '09', '停用色', 1);
INSERT INTO CUSTOM1 VALUES (1, 'S', '标准款', 0), (2, 'L', '加大款', 0);

-- ---------------------------------------------------------------------------------------------
-- Partners: customers 1, 2; suppliers 3, 4; 5 both.

INSERT INTO Customer (lngCustomerID, strCustomerCode, strCustomerName, strCategory, lngTermID, lngEmployeeID,
                      lngDepartmentID, lngCurrencyID, dblDiscountRate, blnIsAllItem)
VALUES (1, 'C001', '北京远航科技有限公司', '2', 2, 1, 1, 1, 100, 1),
       (2, 'C002', '上海明达商贸有限公司', '2', 1, 3, 1, 2, 95, 0),
       (3, 'V001', '天津钢铁供应公司', '1', 2, 2, 2, 1, 98, 1),
       (4, 'V002', '广州家具制造厂', '1', 1, 2, 2, 1, 100, 1),
       (5, 'D001', '深圳双向贸易公司', '3', 2, 3, 1, 1, 100, 1);

INSERT INTO CustomerAddress VALUES
  (1, 1, 'A01', '北京市海淀区中关村大街1号', 0),
  (2, 1, 'A02', '北京市朝阳区望京路8号', 0),
  (3, 2, 'A01', '上海市浦东新区世纪大道100号', 0),
  (4, 4, 'A01', '广州市白云区太和镇工业园', 0);

INSERT INTO CustomerAssignItem VALUES (2, 1), (2, 2), (2, 3);

INSERT INTO CustomerEx VALUES (1, 1, 50000, 0), (2, 1, 200000, 1), (5, 1, 0, 0);

-- ---------------------------------------------------------------------------------------------
-- Items. Units: 个 and 箱 (12 个) form group 1, 千克 and 吨 (1000 千克) group 2.

INSERT INTO ItemUnit VALUES
  (1, 'PCS', '个', 1, 1, 0, 0),
  (2, 'BOX', '箱', 1, 12, 0, 0),
  (3, 'KG', '千克', 2, 1, 3, 0),
  (4, 'T', '吨', 2, 1000, 3, 0),
  (5, 'SET', '套', 3, 1, 0, 0),
  (6, 'H', '小时', 4, 1, 1, 0);

INSERT INTO ItemNature VALUES
  (1, '01', '库存商品', '1', 1, 0, '1'),
  (2, '02', '劳务', '2', 2, 1, '1'),
  (3, '03', '零售商品', '1', 1, 0, '7');

INSERT INTO PositionStatus VALUES (1, '正常', 1), (2, '冻结', 0);

INSERT INTO Position VALUES
  (1, '01', '总部仓库', 1, 0, 1, 0),
  (2, '01-01', '总部仓库A区', 2, 1, 1, 0),
  (3, '01-02', '总部仓库B区', 2, 1, 1, 0),
  (4, '02', '天津中转库', 1, 1, 1, 0),
  (5, '03', '待检库', 1, 1, 2, 0);

INSERT INTO Item (lngItemID, strItemCode, strItemName, strItemStyle, strBarCode, bytProductType, lngItemNatureID,
                  lngUnitID, lngStockUnitID, lngMinUnitID, lngSaleUnitID, lngPurchaseUnitID, lngItemUnitGroup1ID,
                  dblGroupFactor, lngAssistantPurUnitID, lngAssistantSaleUnitID, lngPositionID, LngBOMID, bytBomKind,
                  lngCustomerID, dblSOQuantity, dblPOQuantity, dblRecenetPurchasePrice, dblPurchasePrice1,
                  dblSalePrice1, dblMinSalePrice, dblPlanPrice, dblRetailPriceTax, dblMinUnitsInStock,
                  dblMaxUnitsInStock, blnCheckStock, blnUseCustom0, blnUseCustom1, lngCustomID0, bytCustomRequired0)
VALUES
  -- Sold by the piece, bought by the box of 12; colour (custom 0) required.
  (1, 'A001', '办公椅', '人体工学款', '6901234500011', 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2, 2, 0, 0,
   4, 24, 24, 200, 226, 300, 250, 210, 399, 20, 200, 1, 1, 0, 1, 1),
  (2, 'A002', '文件柜', '四门钢制', '6901234500028', 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 2, 0, 0,
   4, 5, 0, 650, 734.5, 800, 700, 660, 999, 5, 50, 0, 0, 0, 0, 0),
  -- Kept in kilograms, counted in tonnes beside.
  (3, 'B001', '冷轧钢板', '1.0mm', ' ', 1, 1, 3, 3, 3, 3, 3, 2, 1, 4, 4, 4, 0, 0,
   3, 2000, 0, 4.5, 5.085, 5.2, 4.8, 4.6, 0, 1000, 20000, 0, 0, 0, 0, 0),
  -- A kit: expands into one chair and one cabinet.
  (4, 'K001', '办公家具套装', '椅柜组合', ' ', 3, 1, 5, 5, 5, 5, 5, 0, 1, 0, 0, 2, 0, 0,
   0, 0, 0, 0, 0, 1050, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  -- Made to a bill of material.
  (5, 'M001', '定制会议桌', '3.6米', ' ', 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 3, 1, 1,
   4, 0, 10, 1800, 2034, 2600, 2400, 1900, 0, 0, 0, 0, 1, 1, 0, 0),
  (6, 'S001', '上门安装服务', ' ', ' ', 1, 2, 6, 6, 6, 6, 6, 0, 1, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (7, 'X001', '旧款屏风', '停售', ' ', 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 2, 0, 0,
   0, 0, 0, 300, 339, 450, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
UPDATE Item SET blnIsInActive = 1 WHERE lngItemID = 7;

INSERT INTO ItemKit VALUES (4, 1, 1, 1, 300), (4, 2, 2, 1, 750);

INSERT INTO Price VALUES (1, 0), (2, 5), (3, 0), (5, 5);

INSERT INTO ItemPosition VALUES (1, 2, 10), (1, 4, 5), (3, 4, 1000);

INSERT INTO ItemCustomer VALUES (1, 1, 'YH-CH-01', '远航定制办公椅');
INSERT INTO ItemSupplyDetail VALUES (4, 1, 2, 'GZ-1001', '广州办公椅(12只装)');
INSERT INTO ItemSupplyPrice VALUES (4, 1, 1, 226, 100), (4, 5, 1, 2034, 98), (3, 3, 1, 5.085, 100);

INSERT INTO MMBOM (lngBOMID, strBOMCode, strBOMVersion, lngItemID, bytAttribute, StrBeginDate, StrEndDate,
                   lngCustomID0, LNGPOSITIONID)
VALUES (1, 'BOM-M001', 'V1', 5, 1, '2026-01-01', '2026-12-31', 0, 3),
       (2, 'BOM-M001C', 'V2', 5, 5, '2026-01-01', '2026-12-31', 1, 3);

-- Material plan 1: twenty tables, ten of them ordered by purchase order 1 (line 12).
INSERT INTO MMPlan VALUES (1, 5, 20, 0, 10, 0, 10, 0);

-- ---------------------------------------------------------------------------------------------
-- Bill types and templates

INSERT INTO ReceiptType VALUES
  (1, '采购订单'), (2, '采购入库单'), (3, '采购退货单'), (4, '委外入库单'),
  (12, '销售订单'), (13, '销售出库单'), (15, '销售退货单'), (18, '委托代销单');

INSERT INTO Template (lngTemplateID, strTemplateCode, strTemplateName, lngReceiptTypeID, blnQuantityTotal,
                      strExpandCustom)
VALUES (1, 'XS01', '销售订单标准格式', 12, 1, ' '),
       (2, 'CG01', '采购订单标准格式', 1, 0, ' '),
       (3, 'CG02', '采购订单按颜色展开', 1, 0, '自定项目0');

-- Titles and head fields: (field, caption, shown, width, minimum width, read-only).
WITH F(bytOrder, strControlLabel, blnIsScreen, bytFieldSize, bytfieldminsize, blnIsReadOnly) AS (VALUES
  (0, '客户：', 1, 16, 12, 1), (1, '本单位', 1, 16, 12, 1), (2, '单据号', 1, 16, 12, 0),
  (3, '制单日期', 1, 16, 14, 0), (4, '业务员：', 1, 16, 14, 0), (5, '部门', 1, 20, 16, 0),
  (6, '项目', 1, 16, 14, 0), (7, '统计', 0, 16, 14, 0), (8, '汇率', 1, 16, 14, 0),
  (9, '币种：', 1, 16, 14, 0), (10, '到期日', 1, 16, 12, 0), (11, '开票日', 0, 16, 14, 0),
  (12, '付款条件', 1, 16, 10, 0), (13, '合同号', 1, 12, 8, 0), (14, '自定义项目2', 0, 10, 14, 0),
  (15, '自定义项目1', 0, 30, 8, 0), (16, '机构来源', 1, 16, 14, 1), (17, '智能核算', 1, 60, 16, 0))
INSERT INTO templateformat
SELECT t.lngTemplateID, 'F', F.bytOrder,
       CASE WHEN t.lngReceiptTypeID = 1 AND F.bytOrder = 0 THEN '供货单位：'
            WHEN t.lngReceiptTypeID = 1 AND F.bytOrder = 4 THEN '采购员：' ELSE F.strControlLabel END,
       F.blnIsScreen, F.bytFieldSize, F.bytfieldminsize, F.blnIsReadOnly
FROM F, Template t;

INSERT INTO templateformat (lngTemplateID, strControlType, bytOrder, strControlLabel, blnIsScreen)
VALUES (1, 'T', 0, '销售订单', 1), (2, 'T', 0, '采购订单', 1), (3, 'T', 0, '采购订单', 1);

-- Grid columns: (column, caption, shown on sale, shown on purchase, width, read-only).
WITH C(bytOrder, strControlLabel, sale, purchase, bytFieldSize, blnIsReadOnly) AS (VALUES
  (1, '物资', 1, 1, 20, 0), (2, '颜色', 1, 1, 8, 0), (3, '款式', 0, 0, 8, 0),
  (8, 'BOM类型', 1, 0, 8, 0), (9, 'BOM编号', 1, 0, 12, 0), (10, '来源销售订单', 0, 1, 16, 0),
  (11, '对方订单号', 1, 1, 12, 0), (12, '对方物资编码', 1, 1, 12, 1), (13, '对方物资名称', 1, 1, 14, 1),
  (14, '货位', 1, 1, 10, 0), (15, '主计量单位', 1, 1, 8, 0), (16, '数量', 1, 1, 10, 0),
  (17, '组换算因子', 0, 0, 8, 1), (18, '辅助计量单位', 1, 1, 8, 0), (19, '辅助数量', 1, 1, 10, 0),
  (20, '单价', 1, 1, 10, 0), (21, '含税单价', 1, 1, 10, 0), (22, '扣率', 1, 1, 8, 0),
  (23, '原币金额', 1, 1, 12, 0), (24, '本币金额', 1, 1, 12, 0), (25, '原币含税金额', 1, 1, 12, 0),
  (26, '本币含税金额', 0, 0, 12, 0), (27, '已执行数量', 1, 1, 10, 1), (28, '已执行辅助数量', 0, 0, 10, 1),
  (29, '关闭', 1, 1, 4, 0), (30, '税率', 1, 1, 8, 0), (31, '原币税额', 1, 1, 10, 0),
  (32, '本币税额', 1, 1, 10, 0), (33, '交货日期', 1, 1, 10, 0), (34, '工程', 0, 0, 12, 0),
  (35, '折后单价', 0, 0, 10, 1), (41, '备注', 1, 1, 16, 0), (45, '预留日期', 0, 0, 10, 0),
  (46, '计划号', 0, 1, 10, 1), (47, '采购计划单据号', 0, 1, 14, 1), (48, '请购单号', 0, 1, 14, 1),
  (49, '询价单号', 0, 1, 14, 1))
INSERT INTO templateformat
SELECT t.lngTemplateID, 'C', C.bytOrder, C.strControlLabel,
       CASE WHEN t.lngReceiptTypeID = 12 THEN C.sale ELSE C.purchase END, C.bytFieldSize, NULL, C.blnIsReadOnly
FROM C, Template t;

-- ---------------------------------------------------------------------------------------------
-- Flexible fields: one segment per bill type. strFlexibleID lists FlexValue IDs.

INSERT INTO FlexSegment VALUES
  (1, 1, 12, 1, '销售区域', 1, 1, 0),
  (2, 1, 1, 1, '采购类别', 3, 1, 0);
INSERT INTO FlexValue VALUES
  (1, 1, '01', '华北区', 0), (2, 1, '02', '华东区', 0),
  (3, 2, '01', '常规采购', 0), (4, 2, '02', '紧急采购', 0);

-- ---------------------------------------------------------------------------------------------
-- Source documents

INSERT INTO Quotation VALUES (1, '2026-02-20', 2026, 2, 'BJ', 1, 1, 1, 1, 0, 2, 0);
INSERT INTO QuotationDetail VALUES (1, 1, 1, 1, 290, 1, 1), (2, 1, 2, 1, 780, 1, 1);

INSERT INTO AskPrice VALUES (1, '2026-02-25', 2026, 2, 'XJ', 1, 1, 4, 1, 0, 2, 0);
INSERT INTO AskPriceDetail (lngAskPriceDetailID, lngAskPriceID, lngItemID, dblPrice, lngTaxID, blnClientSign)
VALUES (1, 1, 1, 195, 1, 1);

INSERT INTO AskPurchase VALUES (1, '2026-03-02', 2026, 3, 'QG', 1, 1, 0);
INSERT INTO AskPurchaseDetail VALUES (1, 1, 2, 5, 0);

INSERT INTO PurchasePlan VALUES (1, '2026-03-11', 2026, 3, 'JH', 1, 'MP-2026-03', 1, 0);
INSERT INTO PurchasePlanDetail VALUES (1, 1, 2, 2, 5, 0, 0);

INSERT INTO contract VALUES (1, 2026, 3, 'HT2026-001', 1, '2026-03-01', 0);
INSERT INTO contractitem VALUES (1, 1, 2, 1, 1, 10, 904);

-- ---------------------------------------------------------------------------------------------
-- Stored bills. Quantities and prices per base unit; amounts as shown.

INSERT INTO SaleOrder (lngSaleOrderID, lngOrganizationID, blnIsPrinted, intYear, bytPeriod, strReceiptNo,
                       lngReceiptNo, lngClassID2, lngClassID1, lngTemplateID, lngCustomerID, lngCustomerAddressID,
                       lngDepartmentID, lngEmployeeID, lngTermID, strReceiptDate, strDueDate, strDate,
                       lngOperatorID, lngCurrencyID, strFlexibleID, bytStatus, strErrorMsg, dblRate, strPrepare1,
                       strPrepare2, strNote, blnIsPrint, blnIsVoid, strContractNo)
VALUES (1, 1, 0, 2026, 3, 'XS', 1, 1, 1, 1, 1, 1, 1, 1, 2, ' ', '2026-04-09', '2026-03-10',
        1, 1, '1', 2, ' ', 1, ' ', ' ', '首批办公家具', 0, 0, 'HT2026-001'),
       (2, 1, 0, 2026, 3, 'XS', 2, 0, 2, 1, 2, 3, 1, 3, 1, ' ', ' ', '2026-03-18',
        2, 2, '2', 0, ' ', 7.15, ' ', ' ', ' ', 1, 0, ' ');

INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, lngRowID, lngItemID, lngUnitID, dblQuantity,
                             dblFactor, lngUnitIDAux, dblQuantityAux, dblSendQuantity, dblSendQuantityAux,
                             dblDiscountRate, dblCurrAmount, dblAmount, lngTaxID, dblCurrTaxAmount, dblTaxAmount,
                             dblPrice, dblPriceTax, STRPROMISEDATE, lngCustomID0, lngPositionID,
                             strCustomerPurchaseOrderNum, strCutomerItemCode, strCutomerItemName,
                             lngQuotationDetailID, blnisclose2)
VALUES (1, 1, 1, 1, 1, 24, 0.0833333333, 2, 24, 10, 0, 100, 7200, 7200, 1, 936, 936, 300, 339, '2026-03-20', 1, 2,
        'YH-PO-0301', 'YH-CH-01', '远航定制办公椅', 1, 8),
       (2, 1, 2, 2, 1, 5, 1, 0, 0, 0, 0, 100, 4000, 4000, 1, 520, 520, 800, 904, '2026-03-25', 0, 2,
        'YH-PO-0301', ' ', ' ', 2, 0),
       (3, 2, 1, 3, 3, 2000, 0.001, 4, 2000, 0, 0, 95, 1400, 10010, 1, 182, 1301.3, 0.7, 0.791, '2026-04-10', 0, 4,
        ' ', ' ', ' ', 0, 0);

INSERT INTO PurchaseOrder (lngPurchaseOrderID, lngOrganizationID, blnIsPrinted, intYear, bytPeriod, strReceiptNo,
                           lngReceiptNo, lngTemplateID, lngCustomerID, lngCustomerAddressID,
                           lngOrganizationAddressID, lngDepartmentID, lngEmployeeID, lngTermID, bytStatus,
                           strErrorMsg, strFlexibleID, strReceiptDate, strDueDate, strDate, lngOperatorID,
                           lngCurrencyID, dblRate, strNote, blnIsPrint, blnIsVoid, strContractNo, BytSourceModule)
VALUES (1, 1, 0, 2026, 3, 'CG', 1, 2, 4, 4, 1, 2, 2, 1, 0, ' ', '3', ' ', ' ', '2026-03-12', 1, 1, 1,
        '为销售订单XS0001备货', 0, 0, ' ', 0);

-- Line 11 holds two boxes: its auxiliary quantity is what the window stores for them, the shown quantity
-- times the group factor in the auxiliary unit's base (2 × 1 × 12).
INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, lngItemID, lngPlanID,
                                 lngUnitID, dblQuantity, dblFactor, lngUnitIDAux, dblQuantityAux,
                                 dblReceiveQuantity, dblDiscountRate, dblCurrAmount, dblAmount, lngTaxID,
                                 dblCurrTaxAmount, dblTaxAmount, dblPrice, dblPriceTax, STRPROMISEDATE, lngCustomID0,
                                 lngOrderDetailID, lngPositionID, strCustomerItemCode, strCutomerItemName,
                                 strSaleOrderNo)
VALUES (11, 1, 1, 1, 0, 2, 24, 1, 2, 24, 12, 100, 4800, 4800, 1, 624, 624, 200, 226, '2026-03-16', 1, 1, 2,
        'GZ-1001', '广州办公椅(12只装)', '202603-XS 0001'),
       (12, 1, 2, 5, 1, 1, 10, 1, 0, 0, 0, 98, 17640, 17640, 1, 2293.2, 2293.2, 1764, 1993.32, '2026-03-30', 0,
        0, 3, ' ', ' ', ' ');

-- Stock documents executing those lines: 10 chairs delivered, one box (12) received.
INSERT INTO ItemActivity VALUES
  (1, 13, 1, '2026-03-15', 'CK', 1, 1, 1, 0),
  (2, 2, 1, '2026-03-14', 'RK', 1, 1, 1, 0);
INSERT INTO ItemActivityDetail VALUES
  (1, 1, 1, 1, 1, 1, 10, 300, 100, 3000, 390),
  (2, 2, 11, 1, 2, 1, 12, 200, 100, 2400, 312);

-- ---------------------------------------------------------------------------------------------
-- Stock and accounts

INSERT INTO PositionBalanceEx VALUES (1, 1, 2, 38), (1, 1, 4, 6), (1, 2, 2, 8), (1, 3, 4, 5200), (1, 5, 3, 2);

INSERT INTO ItemDaily2 (lngOrganizationID, lngItemID, strDate, dblSaleQuantity, dblPurchaseQuantity) VALUES
  (1, 1, '2026-01-15', 30, 48), (1, 1, '2026-02-10', 22, 0), (1, 1, '2026-03-15', 10, 12),
  (1, 2, '2026-02-20', 4, 10);
INSERT INTO positiondaily (lngOrganizationID, lngItemID, lngPositionID, strDate, dblSaleQuantity,
                           dblPurchaseQuantity) VALUES
  (1, 1, 2, '2026-01-15', 30, 48), (1, 1, 2, '2026-02-10', 22, 0), (1, 1, 2, '2026-03-15', 10, 12);

INSERT INTO Account VALUES (1, '1122', '应收账款', 3), (2, '2202', '应付账款', 4);
INSERT INTO AccountDaily VALUES (1, 1, 1, '2026-02-28', 38000, 5000), (1, 1, 2, '2026-03-05', 12000, 0);
-- Customer 1: 30000 open and overdue since February, 5000 paid in advance.
INSERT INTO ArrItem VALUES
  (1, 1, 1, 1, 2, 1, 38000, 8000, '2026-01-28', '2026-02-27'),
  (2, 1, 1, 1, 2, 0, 5000, 0, '2026-03-01', '2026-03-01'),
  (3, 1, 1, 2, 2, 1, 12000, 0, '2026-03-05', '2026-04-04');

INSERT INTO WarnCondition VALUES (1, 1, 3, 2, -1);
