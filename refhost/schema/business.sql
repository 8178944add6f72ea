-- Business tables: every table and column the order library reads or writes, and the master
-- data behind them. Loaded first (business.sql, host.sql, demo.sql, demo_items.sql, demo_host.sql); the sqlite3
-- shell loads it as it stands. No transaction statements: the loader runs the files in one.
--
-- Conventions of the data:
--   * Column types follow the name's prefix: lng integer, dbl real, str text, byt/int/bln small
--     integers (flags 0 or 1; a void mark may be any non-zero value), dates as 'yyyy-mm-dd' text.
--   * Stored texts of bills are never empty: an empty text or date is one blank ' ', an absent
--     reference is 0. Hence the defaults below, and no foreign key on any column that holds 0 for
--     "none".
--   * Foreign keys exist where a missing row must be refused with a missing-reference error that
--     names the table: the item of a bill line, and the template, operator, currency and partner
--     (Customer) of a bill head.
--   * A bill's lines refer to their head through a deferred key: a delete may remove the head
--     before its lines inside one transaction, but no transaction may commit lines without a head.
--   * Bill numbers are unique per table on (intYear, bytPeriod, strReceiptNo, lngReceiptNo): the
--     accounting year and period of the bill date, the prefix (' ' when none) and the serial.
--   * Row IDs of bills come from the host (GetNewID); they are not filled by the database.
--   * The free texts of bills have widths in units of the double-byte code page (a character below
--     U+0080 one unit, any other two), as the bill's inputs take them; the library stores a longer
--     text cut to its width. SQLite counts characters, so the CHECKs below hold a cut text and refuse
--     one nobody cut.

-- ---------------------------------------------------------------------------------------------
-- Organization, operators, company

CREATE TABLE Organization (
  lngOrganizationID   INTEGER PRIMARY KEY,
  strOrganizationCode TEXT NOT NULL,            -- sub-organizations extend the code: '01', '01-02'
  strOrganizationName TEXT NOT NULL,
  strAddress          TEXT NOT NULL DEFAULT ' ',
  lngParentID         INTEGER NOT NULL DEFAULT 0,
  intLevel            INTEGER NOT NULL DEFAULT 1,
  blnIsDetail         INTEGER NOT NULL DEFAULT 1,  -- bottom level: only there may bills be edited
  blnIsInActive       INTEGER NOT NULL DEFAULT 0,
  UNIQUE (strOrganizationCode)
);

CREATE TABLE OrganizationAddress (
  lngOrganizationAddressID   INTEGER PRIMARY KEY,
  lngOrganizationID          INTEGER NOT NULL REFERENCES Organization (lngOrganizationID),
  strOrganizationAddressCode TEXT NOT NULL,
  strOrganizationAddressName TEXT NOT NULL,
  blnIsInActive              INTEGER NOT NULL DEFAULT 0
);

-- The licensed company; one row, read in a cross join with Organization.
CREATE TABLE Business (
  strUserName TEXT NOT NULL
);

-- The users. The bills' makers refer to it (missing reference: "操作员").
CREATE TABLE Operator (
  lngOperatorID     INTEGER PRIMARY KEY,
  strOperatorCode   TEXT NOT NULL UNIQUE,
  strOperatorName   TEXT NOT NULL,
  lngOrganizationID INTEGER NOT NULL DEFAULT 0,  -- the organization the user belongs to
  lngEmployeeID     INTEGER NOT NULL DEFAULT 0,
  blnIsInActive     INTEGER NOT NULL DEFAULT 0
);

-- Per-user and per-dialog switches the library keeps itself: credit switches (section
-- '单据开关设置', key '<bill type>-<operator>-CA|CM') and dialog column widths.
CREATE TABLE Setting (
  lngModuleID INTEGER NOT NULL DEFAULT 0,
  strSection  TEXT NOT NULL,
  strKey      TEXT NOT NULL,
  strSetting  TEXT,
  strTypeName TEXT,
  PRIMARY KEY (lngModuleID, strSection, strKey)
);

-- The user's alarm conditions for open purchase orders.
CREATE TABLE WarnCondition (
  lngOperatorID     INTEGER NOT NULL,
  lngOrganizationID INTEGER NOT NULL,
  lngOverDate       INTEGER NOT NULL DEFAULT 0,   -- days past the agreed arrival date, 0 to 999
  lngBeforeDate     INTEGER NOT NULL DEFAULT 0,   -- days before it
  dblAmount         REAL NOT NULL DEFAULT -1,     -- order amount to exceed; -1 = condition off
  PRIMARY KEY (lngOperatorID, lngOrganizationID)
);

-- ---------------------------------------------------------------------------------------------
-- Flexible fields ("智能核算", head field 17). A bill's strFlexibleID lists the FlexValue IDs it
-- takes, one per segment, separated by ','; ' ' when none. FlexID2CodeOrName_R (a function of the
-- database layer) turns such a text into codes or names over these two tables.

CREATE TABLE FlexSegment (
  lngFlexSegmentID  INTEGER PRIMARY KEY,
  lngOrganizationID INTEGER NOT NULL,
  lngReceiptTypeID  INTEGER NOT NULL,             -- 12 sale order, 1 purchase order
  intSegmentNo      INTEGER NOT NULL,             -- order of the segment in the ID text, from 1
  strSegmentName    TEXT NOT NULL,
  lngDefaultValueID INTEGER NOT NULL DEFAULT 0,   -- the value a new bill takes
  blnIsRequired     INTEGER NOT NULL DEFAULT 0,
  blnIsInActive     INTEGER NOT NULL DEFAULT 0,
  UNIQUE (lngOrganizationID, lngReceiptTypeID, intSegmentNo)
);

CREATE TABLE FlexValue (
  lngFlexValueID   INTEGER PRIMARY KEY,
  lngFlexSegmentID INTEGER NOT NULL REFERENCES FlexSegment (lngFlexSegmentID),
  strFlexCode      TEXT NOT NULL,
  strFlexName      TEXT NOT NULL,
  blnIsInActive    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (lngFlexSegmentID, strFlexCode)
);

-- ---------------------------------------------------------------------------------------------
-- Money

CREATE TABLE Currencys (
  lngCurrencyID   INTEGER PRIMARY KEY,
  strCurrencyCode TEXT NOT NULL UNIQUE,
  strCurrencyName TEXT NOT NULL,
  bytCurrencyDec  INTEGER NOT NULL DEFAULT 2,     -- decimals of amounts in this currency
  bytRateDec      INTEGER NOT NULL DEFAULT 4,     -- decimals of its exchange rate
  -- Which stored rate a bill date takes: 3 the first on or after it, 2 the last on or before it,
  -- any other value the rate of that very date.
  bytMatchMethod  INTEGER NOT NULL DEFAULT 2,
  blnIsIndirect   INTEGER NOT NULL DEFAULT 0,     -- rate quoted inversely: callers use 1 / rate
  blnIsLocal      INTEGER NOT NULL DEFAULT 0,
  blnIsInActive   INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Rate (
  lngCurrencyID INTEGER NOT NULL REFERENCES Currencys (lngCurrencyID),
  strDate       TEXT NOT NULL,
  dblRate       REAL NOT NULL,
  PRIMARY KEY (lngCurrencyID, strDate)
);

CREATE TABLE Tax (
  lngTaxID           INTEGER PRIMARY KEY,
  strTaxCode         TEXT NOT NULL UNIQUE,
  strTaxName         TEXT NOT NULL,
  dblSaleTaxRate     REAL NOT NULL DEFAULT 0,     -- percent
  dblPurchaseTaxRate REAL NOT NULL DEFAULT 0,     -- percent
  blnIsInActive      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Term (
  lngTermID     INTEGER PRIMARY KEY,
  strTermCode   TEXT NOT NULL UNIQUE,
  strTermName   TEXT NOT NULL,
  intDueDay     INTEGER NOT NULL DEFAULT 0,
  blnIsInActive INTEGER NOT NULL DEFAULT 0
);

-- ---------------------------------------------------------------------------------------------
-- People and lists

CREATE TABLE Department (
  lngDepartmentID   INTEGER PRIMARY KEY,
  strDepartmentCode TEXT NOT NULL UNIQUE,
  strDepartmentName TEXT NOT NULL,
  lngOrganizationID INTEGER NOT NULL DEFAULT 0,
  blnIsInActive     INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Employee (
  lngEmployeeID   INTEGER PRIMARY KEY,
  strEmployeeCode TEXT NOT NULL UNIQUE,
  strEmployeeName TEXT NOT NULL,
  lngDepartmentID INTEGER NOT NULL DEFAULT 0,
  blnSale         INTEGER NOT NULL DEFAULT 0,    -- may be the employee of a sale order
  blnPurchase     INTEGER NOT NULL DEFAULT 0,    -- may be the employee of a purchase order
  blnIsInActive   INTEGER NOT NULL DEFAULT 0
);

-- Head field 7 (list 4) and head field 6 (list 17): the bills' lngClassID1 and lngClassID2.
CREATE TABLE StatisticClass (
  lngClassID    INTEGER PRIMARY KEY,
  strClassCode  TEXT NOT NULL UNIQUE,
  strClassName  TEXT NOT NULL,
  blnIsInActive INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Project (
  lngProjectID   INTEGER PRIMARY KEY,
  strProjectCode TEXT NOT NULL UNIQUE,
  strProjectName TEXT NOT NULL,
  blnIsInActive  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Job (
  lngJobID      INTEGER PRIMARY KEY,
  strJobCode    TEXT NOT NULL UNIQUE,
  strJobName    TEXT NOT NULL,
  blnIsInActive INTEGER NOT NULL DEFAULT 0
);

-- The six custom item lists of bill lines (自定义0 to 自定义5).
CREATE TABLE CUSTOM0 (lngCustomID INTEGER PRIMARY KEY, strCustomCode TEXT NOT NULL, strCustomName TEXT NOT NULL, BLNISINACTIVE INTEGER DEFAULT 0);
CREATE TABLE CUSTOM1 (lngCustomID INTEGER PRIMARY KEY, strCustomCode TEXT NOT NULL, strCustomName TEXT NOT NULL, BLNISINACTIVE INTEGER DEFAULT 0);
CREATE TABLE CUSTOM2 (lngCustomID INTEGER PRIMARY KEY, strCustomCode TEXT NOT NULL, strCustomName TEXT NOT NULL, BLNISINACTIVE INTEGER DEFAULT 0);
CREATE TABLE CUSTOM3 (lngCustomID INTEGER PRIMARY KEY, strCustomCode TEXT NOT NULL, strCustomName TEXT NOT NULL, BLNISINACTIVE INTEGER DEFAULT 0);
CREATE TABLE CUSTOM4 (lngCustomID INTEGER PRIMARY KEY, strCustomCode TEXT NOT NULL, strCustomName TEXT NOT NULL, BLNISINACTIVE INTEGER DEFAULT 0);
CREATE TABLE CUSTOM5 (lngCustomID INTEGER PRIMARY KEY, strCustomCode TEXT NOT NULL, strCustomName TEXT NOT NULL, BLNISINACTIVE INTEGER DEFAULT 0);

-- ---------------------------------------------------------------------------------------------
-- Partners: customers and suppliers in one table (strCategory '1' supplier, '2' customer,
-- '3' both; the proposal dialog takes suppliers as '1' or '3').

CREATE TABLE Customer (
  lngCustomerID   INTEGER PRIMARY KEY,
  strCustomerCode TEXT NOT NULL UNIQUE,
  strCustomerName TEXT NOT NULL,
  strCategory     TEXT NOT NULL DEFAULT '3',
  lngTermID       INTEGER NOT NULL DEFAULT 0,
  lngEmployeeID   INTEGER NOT NULL DEFAULT 0,
  lngDepartmentID INTEGER NOT NULL DEFAULT 0,
  lngCurrencyID   INTEGER NOT NULL DEFAULT 0,
  dblDiscountRate REAL NOT NULL DEFAULT 100,     -- percent; 100 = no discount
  blnIsAllItem    INTEGER NOT NULL DEFAULT 1,    -- 0: only the items of CustomerAssignItem
  blnIsPay        INTEGER NOT NULL DEFAULT 0,    -- takes part in the calculated (interest) discount
  blnIsInActive   INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE CustomerAddress (
  lngCustomerAddressID   INTEGER PRIMARY KEY,
  lngCustomerID          INTEGER NOT NULL REFERENCES Customer (lngCustomerID),
  strCustomerAddressCode TEXT NOT NULL,
  strCustomerAddressName TEXT NOT NULL,
  blnIsInActive          INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE CustomerAssignItem (
  lngCustomerID INTEGER NOT NULL REFERENCES Customer (lngCustomerID),
  lngItemID     INTEGER NOT NULL,
  PRIMARY KEY (lngCustomerID, lngItemID)
);

-- Credit figures per partner and organization.
CREATE TABLE CustomerEx (
  lngCustomerID     INTEGER NOT NULL REFERENCES Customer (lngCustomerID),
  lngOrganizationID INTEGER NOT NULL,
  dblCreditLimit    REAL NOT NULL DEFAULT 0,
  blnAllowOverCredit INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (lngCustomerID, lngOrganizationID)
);

-- ---------------------------------------------------------------------------------------------
-- Items

CREATE TABLE ItemUnit (
  lngUnitID     INTEGER PRIMARY KEY,
  strUnitCode   TEXT NOT NULL,
  strUnitName   TEXT NOT NULL,
  lngGroupID    INTEGER NOT NULL DEFAULT 0,      -- unit group; the item's units come from one
  dblFactor     REAL NOT NULL DEFAULT 1,         -- base units per one of this unit
  bytDigit      INTEGER NOT NULL DEFAULT 0,      -- decimals of quantities in this unit
  blnIsInActive INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE ItemNature (
  lngItemNatureID   INTEGER PRIMARY KEY,
  strItemNatureCode TEXT NOT NULL UNIQUE,
  strItemNatureName TEXT NOT NULL,
  strItemCategory   TEXT NOT NULL DEFAULT '1',   -- '1' stock goods
  lngTaxID          INTEGER NOT NULL DEFAULT 0,
  bytCalcTax        INTEGER NOT NULL DEFAULT 0,   -- 1: tax is a share of the price with tax
  strCostMethod     TEXT NOT NULL DEFAULT '1'     -- '6' plan price, '7' retail price
);

CREATE TABLE PositionStatus (
  lngPositionStatusID   INTEGER PRIMARY KEY,
  strPositionStatusName TEXT NOT NULL,
  blnIsUsable           INTEGER NOT NULL DEFAULT 1
);

-- Stock positions; a sub-position's code extends its parent's: '01', '01-02'.
CREATE TABLE Position (
  lngPositionID       INTEGER PRIMARY KEY,
  strPositionCode     TEXT NOT NULL UNIQUE,
  strPositionName     TEXT NOT NULL,
  intLevel            INTEGER NOT NULL DEFAULT 1,
  blnIsDetail         INTEGER NOT NULL DEFAULT 1,
  lngPositionStatusID INTEGER NOT NULL DEFAULT 0,
  blnIsInActive       INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Item (
  lngItemID               INTEGER PRIMARY KEY,
  strItemCode             TEXT NOT NULL UNIQUE,
  strItemName             TEXT NOT NULL,
  strItemStyle            TEXT NOT NULL DEFAULT ' ',
  strBarCode              TEXT NOT NULL DEFAULT ' ',
  blnIsInActive           INTEGER NOT NULL DEFAULT 0,
  bytProductType          INTEGER NOT NULL DEFAULT 1,  -- 3 kit (expanded into its ItemKit rows)
  lngItemNatureID         INTEGER NOT NULL DEFAULT 0,
  lngUnitID               INTEGER NOT NULL DEFAULT 0,  -- base unit: stored quantities count it
  lngStockUnitID          INTEGER NOT NULL DEFAULT 0,
  lngMinUnitID            INTEGER NOT NULL DEFAULT 0,
  lngSaleUnitID           INTEGER NOT NULL DEFAULT 0,
  lngPurchaseUnitID       INTEGER NOT NULL DEFAULT 0,
  lngItemUnitGroup1ID     INTEGER NOT NULL DEFAULT 0,  -- auxiliary unit group; 0 none
  dblGroupFactor          REAL NOT NULL DEFAULT 1,
  lngAssistantPurUnitID   INTEGER NOT NULL DEFAULT 0,  -- auxiliary unit of purchases
  lngAssistantSaleUnitID  INTEGER NOT NULL DEFAULT 0,  -- auxiliary unit of sales
  lngTaxID                INTEGER NOT NULL DEFAULT 0,  -- 0: the nature's tax
  lngPositionID           INTEGER NOT NULL DEFAULT 0,
  LngBOMID                INTEGER NOT NULL DEFAULT 0,
  bytBomKind              INTEGER NOT NULL DEFAULT 0,
  lngCustomerID           INTEGER NOT NULL DEFAULT 0,  -- main supplier
  dblSOQuantity           REAL NOT NULL DEFAULT 0,     -- on open sale orders
  dblPOQuantity           REAL NOT NULL DEFAULT 0,     -- on open purchase orders
  dblRecenetPurchasePrice REAL NOT NULL DEFAULT 0,     -- (sic) latest purchase price
  dblPurchasePrice1       REAL NOT NULL DEFAULT 0,     -- purchase price with tax per base unit
  dblSalePrice1           REAL NOT NULL DEFAULT 0,     -- standard sale price without tax
  dblMinSalePrice         REAL NOT NULL DEFAULT 0,     -- floor for sale prices without tax
  dblPlanPrice            REAL NOT NULL DEFAULT 0,
  dblRetailPriceTax       REAL NOT NULL DEFAULT 0,
  dblMinUnitsInStock      REAL NOT NULL DEFAULT 0,
  dblMaxUnitsInStock      REAL NOT NULL DEFAULT 0,
  dblDefaultDiscountRate  REAL NOT NULL DEFAULT 100,
  bytDiscountKind         INTEGER NOT NULL DEFAULT 0,
  blnCheckStock           INTEGER NOT NULL DEFAULT 0,
  blnUseReferencePrice    INTEGER NOT NULL DEFAULT 0,
  blnIsCombination        INTEGER NOT NULL DEFAULT 0,
  blnIsAssembly           INTEGER NOT NULL DEFAULT 0,
  blnUseCustom0 INTEGER NOT NULL DEFAULT 0, blnUseCustom1 INTEGER NOT NULL DEFAULT 0,
  blnUseCustom2 INTEGER NOT NULL DEFAULT 0, blnUseCustom3 INTEGER NOT NULL DEFAULT 0,
  blnUseCustom4 INTEGER NOT NULL DEFAULT 0, blnUseCustom5 INTEGER NOT NULL DEFAULT 0,
  lngCustomID0 INTEGER NOT NULL DEFAULT 0, lngCustomID1 INTEGER NOT NULL DEFAULT 0,
  lngCustomID2 INTEGER NOT NULL DEFAULT 0, lngCustomID3 INTEGER NOT NULL DEFAULT 0,
  lngCustomID4 INTEGER NOT NULL DEFAULT 0, lngCustomID5 INTEGER NOT NULL DEFAULT 0,
  -- Custom item k: 1 must be filled on a line; 1 the item's default is fixed.
  bytCustomRequired0 INTEGER NOT NULL DEFAULT 0, bytCustomRequired1 INTEGER NOT NULL DEFAULT 0,
  bytCustomRequired2 INTEGER NOT NULL DEFAULT 0, bytCustomRequired3 INTEGER NOT NULL DEFAULT 0,
  bytCustomRequired4 INTEGER NOT NULL DEFAULT 0, bytCustomRequired5 INTEGER NOT NULL DEFAULT 0,
  bytCustomFixed0 INTEGER NOT NULL DEFAULT 0, bytCustomFixed1 INTEGER NOT NULL DEFAULT 0,
  bytCustomFixed2 INTEGER NOT NULL DEFAULT 0, bytCustomFixed3 INTEGER NOT NULL DEFAULT 0,
  bytCustomFixed4 INTEGER NOT NULL DEFAULT 0, bytCustomFixed5 INTEGER NOT NULL DEFAULT 0
);

-- The rows a kit item (bytProductType 3) expands into.
CREATE TABLE ItemKit (
  lngItemID          INTEGER NOT NULL REFERENCES Item (lngItemID),
  intRowNo           INTEGER NOT NULL,
  lngComponentItemID INTEGER NOT NULL REFERENCES Item (lngItemID),
  dblQuantity        REAL NOT NULL DEFAULT 1,      -- base units per one kit
  dblPrice           REAL NOT NULL DEFAULT 0,      -- sale price without tax per base unit
  PRIMARY KEY (lngItemID, intRowNo)
);

CREATE TABLE Price (
  lngItemID    INTEGER PRIMARY KEY REFERENCES Item (lngItemID),
  bytPriceBase INTEGER NOT NULL DEFAULT 0         -- 5: no quantity price list
);

CREATE TABLE ItemPosition (
  lngItemID          INTEGER NOT NULL REFERENCES Item (lngItemID),
  lngPositionID      INTEGER NOT NULL,
  dblMinUnitsInStock REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (lngItemID, lngPositionID)
);

-- The partner's own code and name of an item: suppliers per unit, customers per item.
CREATE TABLE ItemSupplyDetail (
  lngCustomerID     INTEGER NOT NULL,
  lngItemID         INTEGER NOT NULL,
  lngItemUnitID     INTEGER NOT NULL,
  strSupplyItemCode TEXT NOT NULL DEFAULT ' ',
  strSupplyItemName TEXT NOT NULL DEFAULT ' ',
  PRIMARY KEY (lngCustomerID, lngItemID, lngItemUnitID)
);

CREATE TABLE ItemCustomer (
  lngCustomerID       INTEGER NOT NULL,
  lngItemID           INTEGER NOT NULL,
  strItemCustomerCode TEXT NOT NULL DEFAULT ' ',
  strItemCustomerName TEXT NOT NULL DEFAULT ' ',
  PRIMARY KEY (lngCustomerID, lngItemID)
);

CREATE TABLE ItemSupplyPrice (
  lngCustomerID INTEGER NOT NULL,
  lngItemID     INTEGER NOT NULL,
  lngCurrencyID INTEGER NOT NULL,
  dblTaxPrice   REAL NOT NULL DEFAULT 0,           -- price with tax per base unit
  dblDiscRate   REAL NOT NULL DEFAULT 100,
  PRIMARY KEY (lngCustomerID, lngItemID, lngCurrencyID)
);

-- Bills of material; bytAttribute 1 manufacturing, 5 configuration.
CREATE TABLE MMBOM (
  lngBOMID       INTEGER PRIMARY KEY,
  strBOMCode     TEXT NOT NULL,
  strBOMVersion  TEXT NOT NULL DEFAULT ' ',
  lngItemID      INTEGER NOT NULL DEFAULT 0,
  bytAttribute   INTEGER NOT NULL DEFAULT 1,
  BlnIsInActive  INTEGER NOT NULL DEFAULT 0,
  StrBeginDate   TEXT NOT NULL DEFAULT '1900-01-01',
  StrEndDate     TEXT NOT NULL DEFAULT '9999-12-31',
  lngCustomID0 INTEGER NOT NULL DEFAULT 0, lngCustomID1 INTEGER NOT NULL DEFAULT 0,
  lngCustomID2 INTEGER NOT NULL DEFAULT 0, lngCustomID3 INTEGER NOT NULL DEFAULT 0,
  lngCustomID4 INTEGER NOT NULL DEFAULT 0, lngCustomID5 INTEGER NOT NULL DEFAULT 0,
  LNGPOSITIONID  INTEGER NOT NULL DEFAULT 0
);

-- Material plans: a purchase line may be linked to one (lngPlanID), whose issued quantities follow it.
CREATE TABLE MMPlan (
  lngPlanID         INTEGER PRIMARY KEY,
  lngItemID         INTEGER NOT NULL,
  dblQuantity       REAL NOT NULL DEFAULT 0,
  dblQuantityAux    REAL NOT NULL DEFAULT 0,
  dblAllPutQty      REAL NOT NULL DEFAULT 0,
  dblAllPutQtyAux   REAL NOT NULL DEFAULT 0,
  dblNowQuantity    REAL NOT NULL DEFAULT 0,       -- still to issue: planned less issued, not below 0
  dblNowQuantityAux REAL NOT NULL DEFAULT 0
);

-- ---------------------------------------------------------------------------------------------
-- Bill types and templates

-- Bill and document types: 12 sale order, 1 purchase order; stock documents 13, 15, 18 execute
-- sale orders and 2, 3, 4 purchase orders.
CREATE TABLE ReceiptType (
  lngReceiptTypeID   INTEGER PRIMARY KEY,
  strReceiptTypeName TEXT NOT NULL
);

CREATE TABLE Template (
  lngTemplateID    INTEGER PRIMARY KEY,
  strTemplateCode  TEXT NOT NULL,
  strTemplateName  TEXT NOT NULL,
  lngReceiptTypeID INTEGER NOT NULL,
  blnQuantityTotal INTEGER NOT NULL DEFAULT 0,     -- non-zero: the bill totals its quantities
  strExpandCustom  TEXT NOT NULL DEFAULT ' ',      -- '自定项目0'..'自定项目5': lines expand by it
  blnIsInActive    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (lngReceiptTypeID, strTemplateCode)
);

-- One row per element a template shows: 'T' the title, 'F' head field bytOrder (0-17), 'C' grid
-- column bytOrder (1-81). Negative bytOrder rows are not read.
CREATE TABLE templateformat (
  lngTemplateID   INTEGER NOT NULL REFERENCES Template (lngTemplateID),
  strControlType  TEXT NOT NULL,
  bytOrder        INTEGER,
  strControlLabel TEXT,
  blnIsScreen     INTEGER,
  bytFieldSize    INTEGER,
  bytfieldminsize INTEGER,
  blnIsReadOnly   INTEGER,
  UNIQUE (lngTemplateID, strControlType, bytOrder)
);

-- ---------------------------------------------------------------------------------------------
-- The two bills. Heads are written through result sets; lines also by plain statements.

CREATE TABLE SaleOrder (
  lngSaleOrderID       INTEGER PRIMARY KEY,
  lngOrganizationID    INTEGER NOT NULL DEFAULT 0,
  blnIsPrinted         INTEGER NOT NULL DEFAULT 0,
  intYear              INTEGER NOT NULL,
  bytPeriod            INTEGER NOT NULL,
  strReceiptNo         TEXT NOT NULL DEFAULT ' ' CHECK (length(strReceiptNo) <= 6),  -- prefix, at most 6 units; ' ' when none
  lngReceiptNo         INTEGER NOT NULL,           -- serial 1 to 9999
  lngClassID2          INTEGER NOT NULL DEFAULT 0, -- project
  lngClassID1          INTEGER NOT NULL DEFAULT 0, -- statistic class
  lngTemplateID        INTEGER NOT NULL REFERENCES Template (lngTemplateID),
  lngCustomerID        INTEGER NOT NULL REFERENCES Customer (lngCustomerID),
  lngCustomerAddressID INTEGER NOT NULL DEFAULT 0,
  lngDepartmentID      INTEGER NOT NULL DEFAULT 0,
  lngEmployeeID        INTEGER NOT NULL DEFAULT 0,
  lngTermID            INTEGER NOT NULL DEFAULT 0,
  strReceiptDate       TEXT NOT NULL DEFAULT ' ',
  strDueDate           TEXT NOT NULL DEFAULT ' ',
  strDate              TEXT NOT NULL,
  lngOperatorID        INTEGER NOT NULL REFERENCES Operator (lngOperatorID),
  lngCurrencyID        INTEGER NOT NULL REFERENCES Currencys (lngCurrencyID),
  strFlexibleID        TEXT NOT NULL DEFAULT ' ',
  bytStatus            INTEGER DEFAULT 0,          -- 0 not approved, 1 in approval, 2 approved, 3 error
  strErrorMsg          TEXT DEFAULT ' ' CHECK (length(strErrorMsg) <= 200),
  dblRate              REAL NOT NULL DEFAULT 1,
  strPrepare1          TEXT DEFAULT ' ' CHECK (length(strPrepare1) <= 30),
  strPrepare2          TEXT DEFAULT ' ' CHECK (length(strPrepare2) <= 10),
  strNote              TEXT NOT NULL DEFAULT ' ' CHECK (length(strNote) <= 80),
  blnIsPrint           INTEGER NOT NULL DEFAULT 0, -- to be printed
  blnIsVoid            INTEGER NOT NULL DEFAULT 0, -- any non-zero value: void
  strContractNo        TEXT DEFAULT ' ' CHECK (length(strContractNo) <= 30),
  UNIQUE (intYear, bytPeriod, strReceiptNo, lngReceiptNo)
);

CREATE TABLE SaleOrderDetail (
  lngSaleOrderDetailID        INTEGER PRIMARY KEY,
  lngSaleOrderID              INTEGER NOT NULL
                              REFERENCES SaleOrder (lngSaleOrderID) DEFERRABLE INITIALLY DEFERRED,
  lngRowID                    INTEGER NOT NULL DEFAULT 0,  -- the line's grid row: lines load in this order
  lngItemID                   INTEGER NOT NULL REFERENCES Item (lngItemID),
  lngUnitID                   INTEGER NOT NULL DEFAULT 0,
  dblQuantity                 REAL NOT NULL DEFAULT 0,     -- base units
  dblFactor                   REAL NOT NULL DEFAULT 1,     -- group factor of the auxiliary unit
  lngUnitIDAux                INTEGER NOT NULL DEFAULT 0,
  dblQuantityAux              REAL NOT NULL DEFAULT 0,
  dblSendQuantity             REAL NOT NULL DEFAULT 0,     -- delivered
  dblSendQuantityAux          REAL NOT NULL DEFAULT 0,
  dblDiscountRate             REAL NOT NULL DEFAULT 100,   -- percent
  dblCurrAmount               REAL NOT NULL DEFAULT 0,
  dblAmount                   REAL NOT NULL DEFAULT 0,
  lngTaxID                    INTEGER NOT NULL DEFAULT 0,
  dblCurrTaxAmount            REAL NOT NULL DEFAULT 0,
  dblTaxAmount                REAL NOT NULL DEFAULT 0,
  dblPrice                    REAL NOT NULL DEFAULT 0,     -- per base unit, without tax
  dblPriceTax                 REAL NOT NULL DEFAULT 0,     -- per base unit, with tax
  STRPROMISEDATE              TEXT NOT NULL DEFAULT ' ',
  lngJobID                    INTEGER NOT NULL DEFAULT 0,
  lngCustomID0 INTEGER NOT NULL DEFAULT 0, lngCustomID1 INTEGER NOT NULL DEFAULT 0,
  lngCustomID2 INTEGER NOT NULL DEFAULT 0, lngCustomID3 INTEGER NOT NULL DEFAULT 0,
  lngCustomID4 INTEGER NOT NULL DEFAULT 0, lngCustomID5 INTEGER NOT NULL DEFAULT 0,
  blnIsClose                  INTEGER NOT NULL DEFAULT 0,
  strReserve1                 TEXT NOT NULL DEFAULT ' ' CHECK (length(strReserve1) <= 60),
  strReserve2                 TEXT NOT NULL DEFAULT ' ' CHECK (length(strReserve2) <= 60),
  dblReserve1                 REAL NOT NULL DEFAULT 0,
  lngReserve1                 INTEGER NOT NULL DEFAULT 0,
  dateReserve                 TEXT NOT NULL DEFAULT ' ',
  LngBomID                    INTEGER NOT NULL DEFAULT 0,
  lngPositionID               INTEGER NOT NULL DEFAULT 0,
  StrBomType                  TEXT NOT NULL DEFAULT ' ' CHECK (length(StrBomType) <= 30),
  strCustomerPurchaseOrderNum TEXT NOT NULL DEFAULT ' ' CHECK (length(strCustomerPurchaseOrderNum) <= 30),
  strCutomerItemCode          TEXT NOT NULL DEFAULT ' ' CHECK (length(strCutomerItemCode) <= 30),  -- (sic)
  strCutomerItemName          TEXT NOT NULL DEFAULT ' ' CHECK (length(strCutomerItemName) <= 80),  -- (sic)
  lngQuotationDetailID        INTEGER NOT NULL DEFAULT 0,
  -- A counter, not a flag: each purchase order that takes the line adds 8; reopening sets 0.
  blnisclose2                 INTEGER NOT NULL DEFAULT 0,
  -- Named by the acceptance check beside PhysicAcceptDetail's; 0 on order lines.
  lngReceiptType              INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX SaleOrderDetail_Order ON SaleOrderDetail (lngSaleOrderID, lngRowID);

CREATE TABLE PurchaseOrder (
  lngPurchaseOrderID       INTEGER PRIMARY KEY,
  lngOrganizationID        INTEGER NOT NULL DEFAULT 0,
  blnIsPrinted             INTEGER NOT NULL DEFAULT 0,
  intYear                  INTEGER NOT NULL,
  bytPeriod                INTEGER NOT NULL,
  strReceiptNo             TEXT NOT NULL DEFAULT ' ' CHECK (length(strReceiptNo) <= 6),
  lngReceiptNo             INTEGER NOT NULL,
  lngClassID2              INTEGER NOT NULL DEFAULT 0,
  lngClassID1              INTEGER NOT NULL DEFAULT 0,
  lngTemplateID            INTEGER NOT NULL REFERENCES Template (lngTemplateID),
  lngCustomerID            INTEGER NOT NULL REFERENCES Customer (lngCustomerID),  -- the supplier
  lngCustomerAddressID     INTEGER NOT NULL DEFAULT 0,
  lngOrganizationAddressID INTEGER NOT NULL DEFAULT 0,
  lngDepartmentID          INTEGER NOT NULL DEFAULT 0,
  lngEmployeeID            INTEGER NOT NULL DEFAULT 0,
  lngTermID                INTEGER NOT NULL DEFAULT 0,
  bytStatus                INTEGER DEFAULT 0,
  strErrorMsg              TEXT DEFAULT ' ' CHECK (length(strErrorMsg) <= 200),
  strFlexibleID            TEXT NOT NULL DEFAULT ' ',
  strReceiptDate           TEXT NOT NULL DEFAULT ' ',
  strDueDate               TEXT NOT NULL DEFAULT ' ',
  strDate                  TEXT NOT NULL,
  lngOperatorID            INTEGER NOT NULL REFERENCES Operator (lngOperatorID),
  lngCurrencyID            INTEGER NOT NULL REFERENCES Currencys (lngCurrencyID),
  dblRate                  REAL NOT NULL DEFAULT 1,
  strPrepare1              TEXT DEFAULT ' ' CHECK (length(strPrepare1) <= 30),
  strPrepare2              TEXT DEFAULT ' ' CHECK (length(strPrepare2) <= 10),
  strNote                  TEXT NOT NULL DEFAULT ' ' CHECK (length(strNote) <= 80),
  blnIsPrint               INTEGER NOT NULL DEFAULT 0,
  blnIsVoid                INTEGER NOT NULL DEFAULT 0,
  strContractNo            TEXT DEFAULT ' ' CHECK (length(strContractNo) <= 30),
  BytSourceModule          INTEGER DEFAULT 0,
  UNIQUE (intYear, bytPeriod, strReceiptNo, lngReceiptNo)
);

CREATE TABLE PurchaseOrderDetail (
  lngPurchaseOrderDetailID INTEGER PRIMARY KEY,
  lngPurchaseOrderID       INTEGER NOT NULL
                           REFERENCES PurchaseOrder (lngPurchaseOrderID) DEFERRABLE INITIALLY DEFERRED,
  lngRowID                 INTEGER NOT NULL DEFAULT 0,
  lngItemID                INTEGER NOT NULL REFERENCES Item (lngItemID),
  lngPlanID                INTEGER NOT NULL DEFAULT 0,   -- MMPlan
  lngUnitID                INTEGER NOT NULL DEFAULT 0,
  dblQuantity              REAL NOT NULL DEFAULT 0,
  dblFactor                REAL NOT NULL DEFAULT 1,
  lngUnitIDAux             INTEGER NOT NULL DEFAULT 0,
  dblQuantityAux           REAL NOT NULL DEFAULT 0,
  dblReceiveQuantity       REAL NOT NULL DEFAULT 0,
  dblReceiveQuantityAux    REAL NOT NULL DEFAULT 0,
  dblDiscountRate          REAL NOT NULL DEFAULT 100,
  dblCurrAmount            REAL NOT NULL DEFAULT 0,
  dblAmount                REAL NOT NULL DEFAULT 0,
  lngTaxID                 INTEGER NOT NULL DEFAULT 0,
  dblCurrTaxAmount         REAL NOT NULL DEFAULT 0,
  dblTaxAmount             REAL NOT NULL DEFAULT 0,
  dblPrice                 REAL NOT NULL DEFAULT 0,
  dblPriceTax              REAL NOT NULL DEFAULT 0,
  STRPROMISEDATE           TEXT NOT NULL DEFAULT ' ',
  lngJobID                 INTEGER NOT NULL DEFAULT 0,
  lngCustomID0 INTEGER NOT NULL DEFAULT 0, lngCustomID1 INTEGER NOT NULL DEFAULT 0,
  lngCustomID2 INTEGER NOT NULL DEFAULT 0, lngCustomID3 INTEGER NOT NULL DEFAULT 0,
  lngCustomID4 INTEGER NOT NULL DEFAULT 0, lngCustomID5 INTEGER NOT NULL DEFAULT 0,
  blnIsClose               INTEGER NOT NULL DEFAULT 0,
  strReserve1              TEXT NOT NULL DEFAULT ' ' CHECK (length(strReserve1) <= 60),
  strReserve2              TEXT NOT NULL DEFAULT ' ' CHECK (length(strReserve2) <= 60),
  dblReserve1              REAL NOT NULL DEFAULT 0,
  lngReserve1              INTEGER NOT NULL DEFAULT 0,
  dateReserve              TEXT NOT NULL DEFAULT ' ',
  lngOrderDetailID         INTEGER NOT NULL DEFAULT 0,   -- the sale-order line it came from
  lngPositionID            INTEGER NOT NULL DEFAULT 0,
  strCustomerSaleOrderNum  TEXT NOT NULL DEFAULT ' ' CHECK (length(strCustomerSaleOrderNum) <= 30),
  strCustomerItemCode      TEXT NOT NULL DEFAULT ' ' CHECK (length(strCustomerItemCode) <= 30),
  strCutomerItemName       TEXT NOT NULL DEFAULT ' ' CHECK (length(strCutomerItemName) <= 80),   -- (sic)
  lngAskPriceDetailID      INTEGER NOT NULL DEFAULT 0,
  lngAskPurchaseDetailID   INTEGER NOT NULL DEFAULT 0,
  strPlanNo                TEXT NOT NULL DEFAULT ' ' CHECK (length(strPlanNo) <= 30),
  strPurchasePlanNo        TEXT NOT NULL DEFAULT ' ' CHECK (length(strPurchasePlanNo) <= 30),
  strAskPurchaseNo         TEXT NOT NULL DEFAULT ' ' CHECK (length(strAskPurchaseNo) <= 30),
  strAskPriceNo            TEXT NOT NULL DEFAULT ' ' CHECK (length(strAskPriceNo) <= 30),
  strSaleOrderNo           TEXT NOT NULL DEFAULT ' ',
  lngPurchasePlanDetailID  INTEGER NOT NULL DEFAULT 0,
  lngReceiptType           INTEGER NOT NULL DEFAULT 0    -- see SaleOrderDetail.lngReceiptType
);
CREATE INDEX PurchaseOrderDetail_Order ON PurchaseOrderDetail (lngPurchaseOrderID, lngRowID);
CREATE INDEX PurchaseOrderDetail_SaleLine ON PurchaseOrderDetail (lngOrderDetailID);
-- The documents a purchase line draws on count again what the lines that refer to them hold.
CREATE INDEX PurchaseOrderDetail_RequestLine ON PurchaseOrderDetail (lngAskPurchaseDetailID);
CREATE INDEX PurchaseOrderDetail_PlanLine ON PurchaseOrderDetail (lngPurchasePlanDetailID);
CREATE INDEX PurchaseOrderDetail_MaterialPlan ON PurchaseOrderDetail (lngPlanID);

-- ---------------------------------------------------------------------------------------------
-- Source documents the bills take lines from (read, and written back where noted)

CREATE TABLE contract (
  lngContractID   INTEGER PRIMARY KEY,
  intYear         INTEGER,
  bytPeriod       INTEGER,
  strContractCode TEXT,
  LngCustomer1ID  INTEGER NOT NULL DEFAULT 0,      -- the partner
  strDate         TEXT NOT NULL DEFAULT ' ',
  blnIsVoid       INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE contractitem (
  lngContractItemID INTEGER PRIMARY KEY,
  lngContractID     INTEGER NOT NULL REFERENCES contract (lngContractID),
  lngItemID         INTEGER NOT NULL,
  lngUnitID         INTEGER NOT NULL DEFAULT 0,
  lngTaxID          INTEGER NOT NULL DEFAULT 0,
  dblQuantity       REAL NOT NULL DEFAULT 0,       -- base units
  dblPriceTax       REAL NOT NULL DEFAULT 0        -- per base unit
);

CREATE TABLE Quotation (
  lngQuotationID    INTEGER PRIMARY KEY,
  strDate           TEXT NOT NULL,
  intYear           INTEGER NOT NULL DEFAULT 0,
  bytPeriod         INTEGER NOT NULL DEFAULT 0,
  strReceiptNo      TEXT NOT NULL DEFAULT ' ',
  lngReceiptNo      INTEGER NOT NULL DEFAULT 0,
  lngOrganizationID INTEGER NOT NULL DEFAULT 0,
  lngCustomerID     INTEGER NOT NULL DEFAULT 0,
  lngCurrencyID     INTEGER NOT NULL DEFAULT 0,
  lngTermID         INTEGER NOT NULL DEFAULT 0,
  bytStatus         INTEGER NOT NULL DEFAULT 0,
  blnIsVoid         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE QuotationDetail (
  lngQuotationDetailID INTEGER PRIMARY KEY,
  lngQuotationID       INTEGER NOT NULL REFERENCES Quotation (lngQuotationID),
  lngItemID            INTEGER NOT NULL,
  lngUnitID            INTEGER NOT NULL DEFAULT 0,
  dblPrice             REAL NOT NULL DEFAULT 0,    -- per base unit, without tax
  lngTaxID             INTEGER NOT NULL DEFAULT 0,
  blnClientSign        INTEGER NOT NULL DEFAULT 0  -- signed by the customer
);

CREATE TABLE AskPrice (
  lngAskPriceID     INTEGER PRIMARY KEY,
  strDate           TEXT NOT NULL,
  intYear           INTEGER NOT NULL DEFAULT 0,
  bytPeriod         INTEGER NOT NULL DEFAULT 0,
  strReceiptNO      TEXT NOT NULL DEFAULT ' ',
  lngReceiptNO      INTEGER NOT NULL DEFAULT 0,
  lngOrganizationID INTEGER NOT NULL DEFAULT 0,
  lngCustomerID     INTEGER NOT NULL DEFAULT 0,
  lngCurrencyID     INTEGER NOT NULL DEFAULT 0,
  lngTermID         INTEGER NOT NULL DEFAULT 0,
  bytStatus         INTEGER NOT NULL DEFAULT 0,
  blnIsVoid         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE AskPriceDetail (
  lngAskPriceDetailID     INTEGER PRIMARY KEY,
  lngAskPriceID           INTEGER NOT NULL REFERENCES AskPrice (lngAskPriceID),
  lngItemID               INTEGER NOT NULL,
  dblPrice                REAL NOT NULL DEFAULT 0,
  lngTaxID                INTEGER NOT NULL DEFAULT 0,
  blnClientSign           INTEGER NOT NULL DEFAULT 0,
  strPlanNo               TEXT NOT NULL DEFAULT ' ',
  strPurchasePlanNo       TEXT NOT NULL DEFAULT ' ',
  strAskPurchaseNo        TEXT NOT NULL DEFAULT ' ',
  strSaleOrderNo          TEXT NOT NULL DEFAULT ' ',
  lngSaleOrderDetailID    INTEGER NOT NULL DEFAULT 0,
  lngAskPurchaseDetailID  INTEGER NOT NULL DEFAULT 0,
  lngPurchasePlanDetailID INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE AskPurchase (
  lngAskPurchaseID  INTEGER PRIMARY KEY,
  strDate           TEXT NOT NULL DEFAULT ' ',
  intYear           INTEGER NOT NULL DEFAULT 0,
  bytPeriod         INTEGER NOT NULL DEFAULT 0,
  strReceiptNO      TEXT NOT NULL DEFAULT ' ',
  lngReceiptNO      INTEGER NOT NULL DEFAULT 0,
  lngOrganizationID INTEGER NOT NULL DEFAULT 0,
  blnIsVoid         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE AskPurchaseDetail (
  lngAskPurchaseDetailID INTEGER PRIMARY KEY,
  lngAskPurchaseID       INTEGER NOT NULL REFERENCES AskPurchase (lngAskPurchaseID),
  lngItemID              INTEGER NOT NULL DEFAULT 0,
  dblQuantity            REAL NOT NULL DEFAULT 0,
  dblOrderQuantity       REAL NOT NULL DEFAULT 0   -- ordered by purchase orders so far
);

CREATE TABLE PurchasePlan (
  lngPurchasePlanID INTEGER PRIMARY KEY,
  strDate           TEXT NOT NULL DEFAULT ' ',
  intYear           INTEGER NOT NULL DEFAULT 0,
  bytPeriod         INTEGER NOT NULL DEFAULT 0,
  strReceiptNO      TEXT NOT NULL DEFAULT ' ',
  lngReceiptNO      INTEGER NOT NULL DEFAULT 0,
  strPlanNo         TEXT NOT NULL DEFAULT ' ',
  lngOrganizationID INTEGER NOT NULL DEFAULT 0,
  blnIsVoid         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE PurchasePlanDetail (
  lngPurchasePlanDetailID INTEGER PRIMARY KEY,
  lngPurchasePlanID       INTEGER NOT NULL REFERENCES PurchasePlan (lngPurchasePlanID),
  lngSaleOrderDetailID    INTEGER NOT NULL DEFAULT 0,
  lngItemID               INTEGER NOT NULL DEFAULT 0,
  dblQuantity             REAL NOT NULL DEFAULT 0,    -- planned
  dblExecQuantity         REAL NOT NULL DEFAULT 0,    -- ordered so far
  blnIsClose              INTEGER NOT NULL DEFAULT 0
);

-- Stock documents; a line executes an order line through lngOrderDetailID (0: none).
CREATE TABLE ItemActivity (
  lngActivityID     INTEGER PRIMARY KEY,
  lngReceiptTypeID  INTEGER NOT NULL,
  lngActivityTypeId INTEGER NOT NULL DEFAULT 0,
  strDate           TEXT NOT NULL,
  strReceiptNO      TEXT NOT NULL DEFAULT ' ',
  lngReceiptNO      INTEGER NOT NULL DEFAULT 0,
  lngCurrencyID     INTEGER NOT NULL DEFAULT 0,
  lngOrganizationID INTEGER NOT NULL DEFAULT 0,
  blnIsVoid         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE ItemActivityDetail (
  lngActivityDetailID INTEGER PRIMARY KEY,
  lngActivityID       INTEGER NOT NULL REFERENCES ItemActivity (lngActivityID),
  lngOrderDetailID    INTEGER NOT NULL DEFAULT 0,
  lngItemID           INTEGER NOT NULL DEFAULT 0,
  lngUnitID           INTEGER NOT NULL DEFAULT 0,
  lngTaxID            INTEGER NOT NULL DEFAULT 0,
  dblQuantity         REAL NOT NULL DEFAULT 0,      -- base units
  dblCurrPrice        REAL NOT NULL DEFAULT 0,      -- per base unit
  dblDiscountRate     REAL NOT NULL DEFAULT 100,
  dblCurrAmount       REAL NOT NULL DEFAULT 0,
  dblCurrTaxAmount    REAL NOT NULL DEFAULT 0
);
CREATE INDEX ItemActivityDetail_OrderLine ON ItemActivityDetail (lngOrderDetailID);

-- Acceptance documents.
CREATE TABLE PhysicAccept (
  lngPhysicAcceptID INTEGER PRIMARY KEY,
  strDate           TEXT NOT NULL DEFAULT ' ',
  blnIsVoid         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE PhysicAcceptDetail (
  lngPhysicAcceptDetailID INTEGER PRIMARY KEY,
  lngPhysicAcceptID       INTEGER NOT NULL REFERENCES PhysicAccept (lngPhysicAcceptID),
  lngOrderDetailID        INTEGER NOT NULL DEFAULT 0,
  lngReceiptType          INTEGER NOT NULL DEFAULT 0,  -- type of the order line: 2, 4 purchase
  dblQuantity             REAL NOT NULL DEFAULT 0
);

-- ---------------------------------------------------------------------------------------------
-- Stock and accounting figures (read only)

CREATE TABLE PositionBalanceEx (
  lngOrganizationID INTEGER NOT NULL,
  lngItemID         INTEGER NOT NULL,
  lngPositionID     INTEGER NOT NULL,
  dblStockQuantity  REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (lngOrganizationID, lngItemID, lngPositionID)
);

-- Daily movements per item (ItemDaily2) and per item and position (positiondaily).
CREATE TABLE ItemDaily2 (
  lngOrganizationID     INTEGER NOT NULL DEFAULT 0,
  lngItemID             INTEGER NOT NULL,
  strDate               TEXT NOT NULL,
  dblSaleQuantity       REAL NOT NULL DEFAULT 0,
  dblLendQuantity       REAL NOT NULL DEFAULT 0,
  dblStageQuantity      REAL NOT NULL DEFAULT 0,
  dblPurchaseQuantity   REAL NOT NULL DEFAULT 0,
  dblEntrustInQuantity  REAL NOT NULL DEFAULT 0,
  dblInQuantity         REAL NOT NULL DEFAULT 0,
  dblCheckUpQuantity    REAL NOT NULL DEFAULT 0,
  dblEntrustOutQuantity REAL NOT NULL DEFAULT 0,
  dblOutQuantity        REAL NOT NULL DEFAULT 0,
  dblCheckDownQuantity  REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (lngOrganizationID, lngItemID, strDate)
);

CREATE TABLE positiondaily (
  lngOrganizationID     INTEGER NOT NULL DEFAULT 0,
  lngItemID             INTEGER NOT NULL,
  lngPositionID         INTEGER NOT NULL,
  strDate               TEXT NOT NULL,
  dblSaleQuantity       REAL NOT NULL DEFAULT 0,
  dblLendQuantity       REAL NOT NULL DEFAULT 0,
  dblStageQuantity      REAL NOT NULL DEFAULT 0,
  dblPurchaseQuantity   REAL NOT NULL DEFAULT 0,
  dblEntrustInQuantity  REAL NOT NULL DEFAULT 0,
  dblInQuantity         REAL NOT NULL DEFAULT 0,
  dblCheckUpQuantity    REAL NOT NULL DEFAULT 0,
  dblEntrustOutQuantity REAL NOT NULL DEFAULT 0,
  dblOutQuantity        REAL NOT NULL DEFAULT 0,
  dblCheckDownQuantity  REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (lngOrganizationID, lngItemID, lngPositionID, strDate)
);

-- Accounts; lngAccountNatureID 3 = receivable.
CREATE TABLE Account (
  lngAccountID       INTEGER PRIMARY KEY,
  strAccountCode     TEXT NOT NULL UNIQUE,
  strAccountName     TEXT NOT NULL,
  lngAccountNatureID INTEGER NOT NULL DEFAULT 0
);

-- Unvouchered postings per account, organization and partner.
CREATE TABLE AccountDaily (
  lngAccountID            INTEGER NOT NULL,
  lngSourceOrganizationID INTEGER NOT NULL,
  lngCustomerID           INTEGER NOT NULL,
  strDate                 TEXT NOT NULL DEFAULT ' ',
  dblUnvoucherDebit       REAL NOT NULL DEFAULT 0,
  dblUnvoucherCredit      REAL NOT NULL DEFAULT 0
);

-- Open items of receivables and payables; ArrQuery2 is the view the credit checks read.
CREATE TABLE ArrItem (
  lngArrItemID      INTEGER PRIMARY KEY,
  lngAccountID      INTEGER NOT NULL,
  lngOrganizationID INTEGER NOT NULL,
  lngCustomerID     INTEGER NOT NULL,
  bytStatus         INTEGER NOT NULL DEFAULT 2,  -- 2 booked
  blnIsDebit        INTEGER NOT NULL DEFAULT 1,
  dblAmount         REAL NOT NULL DEFAULT 0,
  dblPaymentAmount  REAL NOT NULL DEFAULT 0,
  strDateKey        TEXT NOT NULL,               -- 'yyyy-mm-dd'
  strDueDate        TEXT NOT NULL                -- 'yyyy-mm-dd'
);

CREATE VIEW ArrQuery2 AS
  SELECT lngAccountID, lngOrganizationID, lngCustomerID, bytStatus, blnIsDebit, dblAmount,
         dblPaymentAmount, strDateKey, strDueDate
  FROM ArrItem;

-- ---------------------------------------------------------------------------------------------
-- Tables of the host's own business rules that the library never names, read by the reference
-- host's services.

-- Sale prices by quantity (BusinessRulesService.GetSaleQuantityPrice): a customer's price of an item
-- from a quantity on, in local money per base unit; customer 0 holds the price every customer gets.
-- A customer's own rows win over those of customer 0; of those, the row with the largest quantity not
-- above the ordered one applies.
CREATE TABLE SaleQuantityPrice (
  lngSaleQuantityPriceID INTEGER PRIMARY KEY,
  lngCustomerID          INTEGER NOT NULL DEFAULT 0,
  lngItemID              INTEGER NOT NULL REFERENCES Item (lngItemID),
  dblFromQuantity        REAL NOT NULL DEFAULT 0,    -- base units
  dblPrice               REAL NOT NULL DEFAULT 0,    -- without tax, per base unit
  dblPriceTax            REAL NOT NULL DEFAULT 0,    -- with tax, per base unit
  UNIQUE (lngCustomerID, lngItemID, dblFromQuantity)
);
