-- The reference host's own tables: what the host's services keep for themselves beside the business
-- tables of business.sql (which this file follows). Dates are texts "yyyy-mm-dd"; flags are 0 and 1.
-- Loaded by refhost::LoadSchema inside one transaction; no transaction statements here.

-- The account set: one row. Its first day, its local currency, the decimals of amounts, prices, rates
-- and discounts, and whom and when a session logs in as when the host is started without a login.
CREATE TABLE AccountSet (
  lngAccountSetID INTEGER PRIMARY KEY CHECK (lngAccountSetID = 1),
  strAccountSetName TEXT NOT NULL DEFAULT ' ',
  strStartDate TEXT NOT NULL,
  lngLocalCurrencyID INTEGER NOT NULL,
  bytAmountDecimals INTEGER NOT NULL DEFAULT 2 CHECK (bytAmountDecimals BETWEEN 0 AND 9),
  bytPriceDecimals INTEGER NOT NULL DEFAULT 4 CHECK (bytPriceDecimals BETWEEN 0 AND 9),
  bytRateDecimals INTEGER NOT NULL DEFAULT 4 CHECK (bytRateDecimals BETWEEN 0 AND 9),
  bytDiscountDecimals INTEGER NOT NULL DEFAULT 2 CHECK (bytDiscountDecimals BETWEEN 0 AND 9),
  lngDefaultOperatorID INTEGER NOT NULL DEFAULT 0,
  lngDefaultOrganizationID INTEGER NOT NULL DEFAULT 0,
  strDefaultLoginDate TEXT NOT NULL DEFAULT ' '
);

-- The accounting calendar: years and their periods. A period is closed once its books are closed; a
-- closed period refuses bill dates (AccountCalendar.IsBillDateAllowed, CheckBillDate -1).
CREATE TABLE AccountYear (
  intYear INTEGER PRIMARY KEY,
  strBeginDate TEXT NOT NULL,
  strEndDate TEXT NOT NULL,
  CHECK (strBeginDate <= strEndDate)
);

CREATE TABLE AccountPeriod (
  intYear INTEGER NOT NULL REFERENCES AccountYear (intYear),
  bytPeriod INTEGER NOT NULL CHECK (bytPeriod BETWEEN 1 AND 99),
  strBeginDate TEXT NOT NULL,
  strEndDate TEXT NOT NULL,
  blnIsClosed INTEGER NOT NULL DEFAULT 0 CHECK (blnIsClosed IN (0, 1)),
  PRIMARY KEY (intYear, bytPeriod),
  CHECK (strBeginDate <= strEndDate)
);
CREATE INDEX AccountPeriod_Dates ON AccountPeriod (strBeginDate, strEndDate);

-- Options of the account set by section and name (AccountOptions.GetOption). The host's own options
-- live in section "Host": AutoReceiptNo, RoundDiscountPrice ("True"/"False") and
-- DiscountPriceDecimals (a number).
CREATE TABLE AccountOption (
  strSection TEXT NOT NULL,
  strName TEXT NOT NULL,
  strValue TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (strSection, strName)
);

-- Option arrays handed out by BusinessRulesService.GetOptionArray (kind 13: the calculated-discount
-- options; entry value 2 = that option applies).
CREATE TABLE OptionArray (
  lngKind INTEGER NOT NULL,
  intIndex INTEGER NOT NULL CHECK (intIndex >= 0),
  bytValue INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (lngKind, intIndex)
);

-- Key counters of AccountBaseService.GetNewID: the last ID handed out per table. A new ID is one above
-- both the counter and the table's highest key, so rows written without the host never collide.
CREATE TABLE KeyCounter (
  strTableName TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  strKeyColumn TEXT NOT NULL,
  lngLastID INTEGER NOT NULL DEFAULT 0
);

-- Bill types as the host offers them: the class (3 sale, 1 purchase), the kind of bill they are stored
-- as (receipt type 12 in SaleOrder, 1 in PurchaseOrder), the default of each class, the default
-- template and number prefix, the right numbers of entering, seeing others' bills, changing and
-- reprinting printed bills, and the mode of the period check of their dates.
CREATE TABLE BillType (
  lngBillTypeID INTEGER PRIMARY KEY,
  strBillTypeName TEXT NOT NULL UNIQUE,
  bytBillClass INTEGER NOT NULL CHECK (bytBillClass IN (1, 3)),
  lngReceiptTypeID INTEGER NOT NULL CHECK (lngReceiptTypeID IN (1, 12)),
  blnIsDefault INTEGER NOT NULL DEFAULT 0 CHECK (blnIsDefault IN (0, 1)),
  lngDefaultTemplateID INTEGER NOT NULL DEFAULT 0,
  strDefaultPrefix TEXT NOT NULL DEFAULT '',
  lngEditRightID INTEGER NOT NULL DEFAULT 0,
  lngViewOthersRightID INTEGER NOT NULL DEFAULT 0,
  lngModifyPrintedRightID INTEGER NOT NULL DEFAULT 0,
  lngReprintRightID INTEGER NOT NULL DEFAULT 0,
  lngPeriodCheckMode INTEGER NOT NULL DEFAULT 0,
  intOrder INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX BillType_OneDefault ON BillType (bytBillClass) WHERE blnIsDefault = 1;

-- The number prefix last used with a template (BusinessRulesService.SaveTemplatePrefix); it wins over
-- the bill type's default prefix for new bills of that template.
CREATE TABLE TemplatePrefix (
  lngTemplateID INTEGER NOT NULL PRIMARY KEY,
  strPrefix TEXT NOT NULL DEFAULT ''
);

-- Bill numbers handed out and booked, per accounting year, period, bill type and prefix (the prefix
-- without blanks at either end; '' for none). State 1: reserved for a new bill not yet saved;
-- state 2: booked for a committed bill. The key makes one number go to one bill only, whichever
-- connection asks. A number given back loses its row and may be handed out again.
CREATE TABLE ReceiptNumber (
  intYear INTEGER NOT NULL,
  bytPeriod INTEGER NOT NULL,
  lngBillTypeID INTEGER NOT NULL,
  strPrefix TEXT NOT NULL,
  lngSerial INTEGER NOT NULL CHECK (lngSerial BETWEEN 1 AND 9999),
  bytState INTEGER NOT NULL CHECK (bytState IN (1, 2)),
  lngOrganizationID INTEGER NOT NULL DEFAULT 0,
  lngOperatorID INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (intYear, bytPeriod, lngBillTypeID, strPrefix, lngSerial)
);

-- Colours of bills (BillColorSettings, colours 1 to 10): template 0 holds the defaults, another
-- template its own set.
CREATE TABLE ColorSetting (
  lngTemplateID INTEGER NOT NULL,
  bytColorNo INTEGER NOT NULL CHECK (bytColorNo BETWEEN 1 AND 10),
  lngColor INTEGER NOT NULL,
  PRIMARY KEY (lngTemplateID, bytColorNo)
);

-- Grid column widths a user left in a bill window, per template and operator
-- (BusinessRulesService.SaveTemplateColumnWidths / LoadTemplateColumnWidths).
CREATE TABLE TemplateColumnWidth (
  lngTemplateID INTEGER NOT NULL,
  lngOperatorID INTEGER NOT NULL,
  intCol INTEGER NOT NULL CHECK (intCol >= 0),
  lngWidth INTEGER NOT NULL,
  PRIMARY KEY (lngTemplateID, lngOperatorID, intCol)
);

-- The automatic-alarm switch of a bill type per operator.
CREATE TABLE AutoAlarmSwitch (
  lngBillTypeID INTEGER NOT NULL,
  lngOperatorID INTEGER NOT NULL,
  blnOn INTEGER NOT NULL DEFAULT 0 CHECK (blnOn IN (0, 1)),
  PRIMARY KEY (lngBillTypeID, lngOperatorID)
);

-- The host's lists (HostListType) and where their entries live: the table, its ID, code and name
-- columns, the column that marks a last-level entry (empty: every entry is one), the column that marks
-- an entry as no longer in use (empty: none), whether the list is under data rights, and the list
-- key that list-reference inputs carry in their Tag. Table and column names here are read by the host
-- as identifiers; entry IDs always travel as bound values.
CREATE TABLE HostList (
  lngListType INTEGER PRIMARY KEY,
  strListName TEXT NOT NULL,
  strTableName TEXT NOT NULL,
  strIDColumn TEXT NOT NULL,
  strCodeColumn TEXT NOT NULL,
  strNameColumn TEXT NOT NULL,
  strLeafColumn TEXT NOT NULL DEFAULT '',
  strInactiveColumn TEXT NOT NULL DEFAULT '',
  blnDataRight INTEGER NOT NULL DEFAULT 0 CHECK (blnDataRight IN (0, 1)),
  lngRefTag INTEGER NOT NULL DEFAULT 0
);

-- Numbered rights held by an operator. Right 0 stands for every right (an administrator).
CREATE TABLE OperatorRight (
  lngOperatorID INTEGER NOT NULL,
  lngRightID INTEGER NOT NULL CHECK (lngRightID >= 0),
  PRIMARY KEY (lngOperatorID, lngRightID)
);

-- Data rights: for a list under data rights (HostList.blnDataRight = 1) an operator may use an entry
-- when a row names that entry or entry 0 (every entry of the list). Lists not under data rights are
-- open to everyone.
CREATE TABLE OperatorDataRight (
  lngOperatorID INTEGER NOT NULL,
  lngListType INTEGER NOT NULL,
  lngEntryID INTEGER NOT NULL CHECK (lngEntryID >= 0),
  PRIMARY KEY (lngOperatorID, lngListType, lngEntryID)
);

-- The approval flow's state of each bill that entered it (receipt type 12 sale order, 1 purchase
-- order): 0 not submitted, 1 in approval, 2 approved, 3 error. The bill's own bytStatus follows it.
CREATE TABLE ApprovalFlowState (
  lngReceiptTypeID INTEGER NOT NULL,
  lngBillID INTEGER NOT NULL,
  bytStatus INTEGER NOT NULL DEFAULT 0 CHECK (bytStatus BETWEEN 0 AND 3),
  lngSubmitOperatorID INTEGER NOT NULL DEFAULT 0,
  strSubmitDate TEXT NOT NULL DEFAULT ' ',
  lngApproveOperatorID INTEGER NOT NULL DEFAULT 0,
  strApproveDate TEXT NOT NULL DEFAULT ' ',
  PRIMARY KEY (lngReceiptTypeID, lngBillID)
);

-- Every step of the flow, in order: submit, withdraw, approve, cancel, clear.
CREATE TABLE ApprovalFlowLog (
  lngLogID INTEGER PRIMARY KEY AUTOINCREMENT,
  lngReceiptTypeID INTEGER NOT NULL,
  lngBillID INTEGER NOT NULL,
  strAction TEXT NOT NULL,
  bytStatusBefore INTEGER NOT NULL,
  bytStatusAfter INTEGER NOT NULL,
  lngOperatorID INTEGER NOT NULL,
  strDate TEXT NOT NULL
);

-- How bills print: a print format lists the detail fields it prints, in order (item, partnerItem,
-- unit, quantity, price, priceTax, discount, amount, tax, amountTax, date); a template prints in one
-- format, specially (the partner's own item codes) when blnSpecial is not 0. A template without a row
-- prints in format 1.
CREATE TABLE PrintFormat (
  lngPrintFormatID INTEGER PRIMARY KEY,
  strFormatName    TEXT NOT NULL,
  strFields        TEXT NOT NULL,
  blnLandscape     INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE TemplatePrint (
  lngTemplateID    INTEGER PRIMARY KEY,
  lngPrintFormatID INTEGER NOT NULL REFERENCES PrintFormat (lngPrintFormatID),
  blnSpecial       INTEGER NOT NULL DEFAULT 0
);

-- The host's reports by kind (OrganizationInfo.GetReportID): 127 the stock detail ledger of an item.
CREATE TABLE ReportCatalog (
  lngReportKind INTEGER PRIMARY KEY,
  lngReportID   INTEGER NOT NULL,
  strReportName TEXT NOT NULL
);

-- Stored column sets of lists (ListSettings): one row per list and operator, its fields in order.
CREATE TABLE ListSetting (
  lngStoredID INTEGER PRIMARY KEY,
  lngListID INTEGER NOT NULL,
  lngOperatorID INTEGER NOT NULL,
  intFixedCount INTEGER NOT NULL DEFAULT 0,
  strFromText TEXT NOT NULL DEFAULT '',
  strWhereText TEXT NOT NULL DEFAULT '',
  UNIQUE (lngListID, lngOperatorID)
);

-- Where the rows of a list come from (ListSettings.FromText) until its user stores a set of his own:
-- the filter dialog's conditions are written against these tables.
CREATE TABLE ListSource (
  lngListID INTEGER PRIMARY KEY,
  strFromText TEXT NOT NULL
);

CREATE TABLE ListSettingField (
  lngStoredID INTEGER NOT NULL REFERENCES ListSetting (lngStoredID) ON DELETE CASCADE,
  intField INTEGER NOT NULL CHECK (intField >= 1),
  strFieldName TEXT NOT NULL DEFAULT '',
  strFieldTypeName TEXT NOT NULL DEFAULT 'TEXT',
  bytDecimals INTEGER NOT NULL DEFAULT 0,
  bytNumberKind INTEGER NOT NULL DEFAULT 0,
  blnSortable INTEGER NOT NULL DEFAULT 1 CHECK (blnSortable IN (0, 1)),
  intSortState INTEGER NOT NULL DEFAULT 0 CHECK (intSortState IN (0, 1, 2)),
  lngColWidth INTEGER NOT NULL DEFAULT 1000,
  PRIMARY KEY (lngStoredID, intField)
);

-- ---------------------------------------------------------------------------------------------
-- Configuration every database of the host carries (demo or not).

INSERT INTO KeyCounter (strTableName, strKeyColumn, lngLastID) VALUES
  ('SaleOrder', 'lngSaleOrderID', 0),
  ('SaleOrderDetail', 'lngSaleOrderDetailID', 0),
  ('PurchaseOrder', 'lngPurchaseOrderID', 0),
  ('PurchaseOrderDetail', 'lngPurchaseOrderDetailID', 0);

-- The default bill types: 12 sale order (class 3), 1 purchase order (class 1). Their templates and
-- prefixes are set with the data that holds the templates.
INSERT INTO BillType (lngBillTypeID, strBillTypeName, bytBillClass, lngReceiptTypeID, blnIsDefault,
                      lngEditRightID, lngViewOthersRightID, lngModifyPrintedRightID, lngReprintRightID,
                      intOrder) VALUES
  (12, '销售订单', 3, 12, 1, 5001, 5002, 5003, 5004, 1),
  (1, '采购订单', 1, 1, 1, 5101, 5102, 5103, 5104, 1);

INSERT INTO HostList (lngListType, strListName, strTableName, strIDColumn, strCodeColumn, strNameColumn,
                      strLeafColumn, strInactiveColumn, blnDataRight, lngRefTag) VALUES
  (1, '往来单位', 'Customer', 'lngCustomerID', 'strCustomerCode', 'strCustomerName', '', 'blnIsInActive', 0, 1),
  (2, '部门', 'Department', 'lngDepartmentID', 'strDepartmentCode', 'strDepartmentName', '', 'blnIsInActive', 1, 2),
  (3, '职员', 'Employee', 'lngEmployeeID', 'strEmployeeCode', 'strEmployeeName', '', 'blnIsInActive', 1, 3),
  (4, '统计分类', 'StatisticClass', 'lngClassID', 'strClassCode', 'strClassName', '', 'blnIsInActive', 1, 4),
  (5, '币种', 'Currencys', 'lngCurrencyID', 'strCurrencyCode', 'strCurrencyName', '', 'blnIsInActive', 0, 5),
  (6, '付款条件', 'Term', 'lngTermID', 'strTermCode', 'strTermName', '', 'blnIsInActive', 0, 6),
  (9, '工作', 'Job', 'lngJobID', 'strJobCode', 'strJobName', '', 'blnIsInActive', 0, 9),
  (10, '货位', 'Position', 'lngPositionID', 'strPositionCode', 'strPositionName', 'blnIsDetail', 'blnIsInActive', 0, 10),
  (12, '自定义1', 'CUSTOM1', 'lngCustomID', 'strCustomCode', 'strCustomName', '', 'BLNISINACTIVE', 0, 12),
  (13, '自定义2', 'CUSTOM2', 'lngCustomID', 'strCustomCode', 'strCustomName', '', 'BLNISINACTIVE', 0, 13),
  (14, '自定义3', 'CUSTOM3', 'lngCustomID', 'strCustomCode', 'strCustomName', '', 'BLNISINACTIVE', 0, 14),
  (15, '自定义4', 'CUSTOM4', 'lngCustomID', 'strCustomCode', 'strCustomName', '', 'BLNISINACTIVE', 0, 15),
  (16, '自定义5', 'CUSTOM5', 'lngCustomID', 'strCustomCode', 'strCustomName', '', 'BLNISINACTIVE', 0, 16),
  (17, '项目', 'Project', 'lngProjectID', 'strProjectCode', 'strProjectName', '', 'blnIsInActive', 1, 17),
  (20, '自定义0', 'CUSTOM0', 'lngCustomID', 'strCustomCode', 'strCustomName', '', 'BLNISINACTIVE', 0, 20),
  (21, '模板', 'Template', 'lngTemplateID', 'strTemplateCode', 'strTemplateName', '', 'blnIsInActive', 0, 21),
  (24, '往来单位地址', 'CustomerAddress', 'lngCustomerAddressID', 'strCustomerAddressCode', 'strCustomerAddressName', '', 'blnIsInActive', 0, 24),
  (26, '组织地址', 'OrganizationAddress', 'lngOrganizationAddressID', 'strOrganizationAddressCode', 'strOrganizationAddressName', '', 'blnIsInActive', 0, 26),
  (28, '计量单位', 'ItemUnit', 'lngUnitID', 'strUnitCode', 'strUnitName', '', 'blnIsInActive', 0, 28),
  (29, '税率', 'Tax', 'lngTaxID', 'strTaxCode', 'strTaxName', '', 'blnIsInActive', 0, 29),
  (33, '物资', 'Item', 'lngItemID', 'strItemCode', 'strItemName', '', 'blnIsInActive', 0, 33),
  (34, '操作员', 'Operator', 'lngOperatorID', 'strOperatorCode', 'strOperatorName', '', 'blnIsInActive', 0, 34),
  (41, '辅助计量单位', 'ItemUnit', 'lngUnitID', 'strUnitCode', 'strUnitName', '', 'blnIsInActive', 0, 41),
  (49, '物料清单', 'MMBOM', 'lngBOMID', 'strBOMCode', 'strBOMVersion', '', 'BlnIsInActive', 0, 49),
  (55, '职员', 'Employee', 'lngEmployeeID', 'strEmployeeCode', 'strEmployeeName', '', 'blnIsInActive', 1, 55);

-- List 112: items with their main supplier, for choosing proposal rows by condition.
INSERT INTO ListSource (lngListID, strFromText) VALUES
  (112, ' FROM Item JOIN Customer ON Customer.lngCustomerID = Item.lngCustomerID');

-- The default colours of bills (template 0): black lines and frames, white inputs.
INSERT INTO ColorSetting (lngTemplateID, bytColorNo, lngColor) VALUES
  (0, 1, 0), (0, 2, 0), (0, 3, 0), (0, 4, 12632256), (0, 5, 0),
  (0, 6, 0), (0, 7, 0), (0, 8, 0), (0, 9, 16777215), (0, 10, 0);

-- The print formats every account set starts with, and its reports.
INSERT INTO PrintFormat (lngPrintFormatID, strFormatName, strFields, blnLandscape) VALUES
  (1, '标准格式', 'item,unit,quantity,priceTax,amount,tax,amountTax,date', 0),
  (2, '对方编码格式', 'item,partnerItem,unit,quantity,price,discount,amountTax,date', 1);
INSERT INTO ReportCatalog (lngReportKind, lngReportID, strReportName) VALUES (127, 1270, '存货明细账');
