-- The demo company's stock documents and contracts beyond those of demo.sql: the deliveries, returns,
-- consignments and receipts that execute the stored sale and purchase orders, and the sales and
-- purchase contracts the bill windows pick lines from. Loaded after demo.sql and demo_host.sql. No
-- transaction statements: the loader runs the files in one. IDs here start at 101.
--
-- What executes what (quantities per base unit; "void" documents execute nothing):
--   sale order 1, line 1 (办公椅): delivery 1 (10, demo.sql), return 101 (-2), free sample in 102 (1)
--   sale order 1, line 2 (文件柜): consignment 102 (3 at 95%)
--   sale order 2, line 3 (冷轧钢板): only the void delivery 103
--   purchase order 1, line 11 (办公椅 by the box): receipt 2 (12, demo.sql), return 104 (-6)
--   purchase order 1, line 12 (定制会议桌): outsourced receipt 105 (4 at 98%), void receipt 106
--
-- A stock document's activity type is the document type the host opens it as (ShowBill), which is
-- its receipt type; the two documents of demo.sql follow the same rule.

UPDATE ItemActivity SET lngActivityTypeId = lngReceiptTypeID WHERE lngActivityID IN (1, 2);

-- (ID, receipt type, activity type, date, prefix, serial, currency, organization, void)
INSERT INTO ItemActivity VALUES
  (101, 15, 15, '2026-03-18', 'TH', 1, 1, 1, 0),
  (102, 18, 18, '2026-03-19', 'DX', 1, 1, 1, 0),
  (103, 13, 13, '2026-03-20', 'CK', 2, 2, 1, 1),
  (104, 3, 3, '2026-03-21', 'CT', 1, 1, 1, 0),
  (105, 4, 4, '2026-03-22', 'WW', 1, 1, 1, 0),
  (106, 2, 2, '2026-03-23', 'RK', 2, 1, 1, 1);

-- (ID, document, order line, item, unit, tax, quantity, price per base unit, discount %, amount, tax)
INSERT INTO ItemActivityDetail VALUES
  (101, 101, 1, 1, 1, 1, -2, 300, 100, -600, -78),
  (102, 102, 2, 2, 1, 1, 3, 800, 95, 2280, 296.4),
  (103, 102, 1, 1, 1, 3, 1, 0, 100, 0, 0),
  (104, 103, 3, 3, 4, 1, 500, 0.7, 100, 350, 45.5),
  (105, 104, 11, 1, 1, 1, -6, 200, 100, -1200, -156),
  (106, 105, 12, 5, 1, 1, 4, 1800, 98, 7056, 917.28),
  (107, 106, 12, 5, 1, 1, 6, 1800, 98, 10584, 1375.92);

-- ---------------------------------------------------------------------------------------------
-- Contracts: a second sales contract of customer 1 with three lines, a purchase contract of supplier 4
-- (the office chairs by the box of 12), and a void sales contract.

INSERT INTO contract VALUES
  (101, 2026, 3, 'HT2026-002', 1, '2026-03-05', 0),
  (102, 2026, 3, 'CG2026-001', 4, '2026-03-06', 0),
  (103, 2026, 2, 'HT2026-000', 1, '2026-02-10', 1);

-- (ID, contract, item, unit, tax, quantity per base unit, price with tax per base unit)
INSERT INTO contractitem VALUES
  (101, 101, 1, 1, 1, 20, 339),
  (102, 101, 2, 1, 1, 4, 904),
  (103, 101, 6, 6, 2, 8, 87.2),
  (104, 102, 1, 2, 1, 48, 226),
  (105, 102, 5, 1, 1, 5, 2034),
  (106, 103, 2, 1, 1, 2, 904);
