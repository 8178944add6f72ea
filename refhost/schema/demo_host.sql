-- The host's own demo rows for the demo company of demo.sql: the account set, the accounting year 2026
-- with twelve monthly periods (January and February closed), the options, a second sale-order type,
-- the numbers the stored demo bills carry, and the rights of the two operators. Operator 1 (管理员) is
-- the demo login and holds every right; operator 2 (王会计) enters sale orders of department 1 only.
-- No transaction statements: the loader runs the files in one.

INSERT INTO AccountSet (lngAccountSetID, strAccountSetName, strStartDate, lngLocalCurrencyID, bytAmountDecimals,
                        bytPriceDecimals, bytRateDecimals, bytDiscountDecimals, lngDefaultOperatorID,
                        lngDefaultOrganizationID, strDefaultLoginDate)
VALUES (1, '华光贸易有限公司 2026', '2026-01-01', 1, 2, 4, 4, 2, 1, 1, '2026-03-20');

INSERT INTO AccountYear (intYear, strBeginDate, strEndDate) VALUES (2026, '2026-01-01', '2026-12-31');

INSERT INTO AccountPeriod (intYear, bytPeriod, strBeginDate, strEndDate, blnIsClosed) VALUES
  (2026, 1, '2026-01-01', '2026-01-31', 1),
  (2026, 2, '2026-02-01', '2026-02-28', 1),
  (2026, 3, '2026-03-01', '2026-03-31', 0),
  (2026, 4, '2026-04-01', '2026-04-30', 0),
  (2026, 5, '2026-05-01', '2026-05-31', 0),
  (2026, 6, '2026-06-01', '2026-06-30', 0),
  (2026, 7, '2026-07-01', '2026-07-31', 0),
  (2026, 8, '2026-08-01', '2026-08-31', 0),
  (2026, 9, '2026-09-01', '2026-09-30', 0),
  (2026, 10, '2026-10-01', '2026-10-31', 0),
  (2026, 11, '2026-11-01', '2026-11-30', 0),
  (2026, 12, '2026-12-01', '2026-12-31', 0);

INSERT INTO AccountOption (strSection, strName, strValue) VALUES
  ('Host', 'AutoReceiptNo', 'True'),
  ('Host', 'RoundDiscountPrice', 'False'),
  ('Host', 'DiscountPriceDecimals', '4'),
  ('Host', 'PrintMode', 'False'),
  ('帐套属性', '按辅助数量倒算数量', 'False'),
  ('采购订单', '必须指定来源单据', 'False'),
  ('采购订单', '必须根据销售订单生成', 'False'),
  ('采购订单', '必须根据请购单生成', 'False'),
  ('采购订单', '必须根据询价单生成', 'False');

-- The calculated discount is not in use in the demo company.
INSERT INTO OptionArray (lngKind, intIndex, bytValue) VALUES (13, 0, 0), (13, 1, 0), (13, 2, 0), (13, 3, 0), (13, 4, 0);

-- Templates and prefixes of the default bill types, and a second sale-order type numbered apart.
UPDATE BillType SET lngDefaultTemplateID = 1, strDefaultPrefix = 'XS' WHERE lngBillTypeID = 12;
UPDATE BillType SET lngDefaultTemplateID = 2, strDefaultPrefix = 'CG' WHERE lngBillTypeID = 1;
INSERT INTO BillType (lngBillTypeID, strBillTypeName, bytBillClass, lngReceiptTypeID, blnIsDefault,
                      lngDefaultTemplateID, strDefaultPrefix, lngEditRightID, lngViewOthersRightID,
                      lngModifyPrintedRightID, lngReprintRightID, intOrder)
VALUES (112, '外销订单', 3, 12, 0, 1, 'WX', 5011, 5012, 5013, 5014, 2);

-- The numbers of the stored demo bills are booked.
INSERT INTO ReceiptNumber (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial, bytState, lngOrganizationID,
                           lngOperatorID) VALUES
  (2026, 3, 12, 'XS', 1, 2, 1, 1),
  (2026, 3, 12, 'XS', 2, 2, 1, 2),
  (2026, 3, 1, 'CG', 1, 2, 1, 1);

-- Operator 1: every right. Operator 2: enters and reprints sale orders; department 1, statistic class
-- 2 and every project under data rights.
INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (1, 0), (2, 5001), (2, 5004), (2, 50);
INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES
  (2, 2, 1),
  (2, 4, 2),
  (2, 17, 0);

-- Purchase template 3 prints the supplier's own item codes.
INSERT INTO TemplatePrint (lngTemplateID, lngPrintFormatID, blnSpecial) VALUES (1, 1, 0), (2, 1, 0), (3, 2, 1);
