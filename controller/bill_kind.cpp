/*
 * Holds the two fixed bill-kind policies, sale order and purchase order, and hands each out by
 * reference. The button, menu, column and line-picking arrays are built first as constexpr tables
 * in an unnamed namespace, and each policy's spans point into them, so the policy owns no storage
 * of its own. Rules that refer to a button do so by its position in the kind's button array, and
 * the bill menu's entries are looked up by position through MenuIndex. Both policies are
 * file-scope constants that live for the whole program, so the references returned stay valid.
 */
#include "controller/bill_kind.h"

#include <array>

#include "boundary/module_public.h"

namespace brennick {

namespace {

// The sale window's command buttons in display order; a button's index here is what approvalButton
// (11), printButton (10), financialAuditButton (12) and the line-picking list refer to, so
// inserting or reordering an entry shifts every one of those numbers.
constexpr std::array<CommandButtonDesign, 15> kSaleButtons{{
    {"", "1004", "Ctrl+PageDown", true},
    {"", "1003", "Ctrl+PageUp", true},
    {"", "1007", "", true},
    {"", "1008", "", true},
    {"", "1001", "Ctrl+Enter", true},
    {"", "1002", "", true},
    {"执行情况(&Z)", "", "", true},
    {"执行订单", "", "", false},
    {"计算底稿", "", "", false},
    {"", "1013", "", true},
    {"", "1012", "", true},
    {"申请审批(&C)", "", "", true},
    {"财务审核(&S)", "", "", false},
    {"选择合同", "", "", false},
    {"即时沟通(&B)", "0", "", true},
}};

// The purchase window's buttons; this array has one more entry than the sale one (the
// order-picking button at 13), so the same roles sit one lower here: approval 10, print 9,
// financial audit 11, with the contract button at 14.
constexpr std::array<CommandButtonDesign, 16> kPurchaseButtons{{
    {"", "1004", "Ctrl+PageDown", true},
    {"", "1003", "Ctrl+PageUp", true},
    {"", "1007", "", true},
    {"", "1008", "", true},
    {"", "1001", "Ctrl+Enter", true},
    {"", "1002", "", true},
    {"执行情况(&Z)", "", "", true},
    {"自动生成(&X)", "", "", false},
    {"", "1013", "", true},
    {"", "1012", "", true},
    {"申请审批(&C)", "", "", false},
    {"财务审核(&S)", "", "", false},
    {"调整明细(&T)", "", "", false},
    {"选择订单(&S)", "", "", false},
    {"选择合同", "", "", false},
    {"即时沟通(&B)", "0", "", true},
}};

// The contract button; the purchase window's sale-order choice beside its own contract button.
constexpr std::array<int, 1> kSaleLinePickingButtons{13};
// Each value is an index into the kind's own button array: 13 in kSaleButtons is "选择合同", while 13
// and 14 in kPurchaseButtons are "选择订单(&S)" and "选择合同".
constexpr std::array<int, 2> kPurchaseLinePickingButtons{13, 14};

using E = BillMenuEntry;
// The sale bill menu by position; Separator and Hidden occur more than once or stand for nothing
// to act on, and only the sale menu carries AutoAlarm, CalcDisc and the two credit entries.
constexpr std::array<BillMenuEntry, 24> kSaleMenu{{
    E::NewBill, E::DeleteBill, E::Separator, E::CopyBill, E::PasteBill, E::Separator, E::Hidden, E::NumberQuery,
    E::Separator, E::ResetColumnWidths, E::AutoAlarm, E::Separator, E::Filter, E::BillList, E::LocateBill,
    E::BatchPrint, E::Separator, E::Notebook, E::CalcDisc, E::FastInput, E::AutoPrice, E::Separator,
    E::CreditAlarm, E::CreditPrompt,
}};
// The purchase menu lacks AutoAlarm, CalcDisc, CreditAlarm and CreditPrompt, so MenuIndex gives -1
// for them, and every later entry sits earlier than in the sale menu (Filter is 11 here, 12
// there).
constexpr std::array<BillMenuEntry, 19> kPurchaseMenu{{
    E::NewBill, E::DeleteBill, E::Separator, E::CopyBill, E::PasteBill, E::Separator, E::Hidden, E::NumberQuery,
    E::Separator, E::ResetColumnWidths, E::Separator, E::Filter, E::BillList, E::LocateBill, E::BatchPrint,
    E::Separator, E::Notebook, E::FastInput, E::AutoPrice,
}};

// Detail columns that only the sale save writes: 'L' entries keep the default width 0, and each
// 'T' entry's width caps the stored text in double-byte units.
constexpr std::array<DetailColumnDesign, 6> kSaleDetailColumns{{
    {"LngBomID", 71, 'L'},
    {"StrBomType", 8, 'T', 30},
    {"strCustomerPurchaseOrderNum", 11, 'T', 30},
    {"strCutomerItemCode", 12, 'T', 30},
    {"strCutomerItemName", 13, 'T', 80},
    {"lngQuotationDetailID", 78, 'L'},
}};

// The purchase kind's own detail columns; names are the database column names as they stand and
// must match the detail table's columns exactly.
constexpr std::array<DetailColumnDesign, 11> kPurchaseDetailColumns{{
    {"lngOrderDetailID", 70, 'L'},
    {"strCustomerSaleOrderNum", 11, 'T', 30},
    {"strCustomerItemCode", 12, 'T', 30},
    {"strCutomerItemName", 13, 'T', 80},
    {"lngAskPriceDetailID", 78, 'L'},
    {"lngAskPurchaseDetailID", 77, 'L'},
    {"strPlanNo", 46, 'T', 30},
    {"strPurchasePlanNo", 47, 'T', 30},
    {"strAskPurchaseNo", 48, 'T', 30},
    {"strAskPriceNo", 49, 'T', 30},
    {"lngPurchasePlanDetailID", 52, 'L'},
}};

// The sale policy. Its spans view the arrays above, which are defined before it in this file, and
// billIsNothing and refreshItemData point at the host module's sale flag and refresh routine.
const BillKindPolicy kSale{
    .kind = BillKind::Sale,
    .formName = "FrmSaleOrder",
    .windowCaption = "物资销售订单",
    .billCaption = "销售订单",
    .orderName = "Sale",
    .billClass = 3,
    .receiptType = 12,
    .designWidth = 10665,
    .designHeight = 6465,
    .helpContextID = 910049,
    .fieldCaption0 = "供货单位",
    .titleCaptions = {"收货", "发货"},
    .showOwnAddress = false,
    .refInputCount = 6,
    .hasPriceList = true,
    .hasReceiptList = false,
    .hasCommandBom = true,
    .approvalButton = 11,
    .printButton = 10,
    .financialAuditButton = 12,
    .buttons = kSaleButtons,
    .billMenu = kSaleMenu,
    .fastInputSection = "3",
    .autoPriceSection = "销售订单",
    .autoPriceKey = "自动报价开关",
    .changedQuestion = "”号销售订单的内容已经被修改，是否需要保存？",
    .headTable = "SaleOrder",
    .headKey = "lngSaleOrderID",
    .detailTable = "SaleOrderDetail",
    .detailKey = "lngSaleOrderDetailID",
    .doneQuantityColumn = "dblSendQuantity",
    .executingReceiptTypes = "13,15,18",
    .billIsNothing = &ModulePublic::blnSaleBillIsNothing,

    .show = {
        .noBillToView = "本期没有销售订单可供查询！",
        .noViewRight = "您没有“查询销售订单”权限！",
        .disabledWhilePreparing = true,
        .fastInputKeepsFirstHead = true,
        .viewRightBeforeSaveQuestion = false,
        .otherMakerLocksBoxes = false,
        .auditedBillLocksVoid = false,
        .approvedBillReadOnly = false,
        .companyOfBillOrganization = false,
        .worksheetFollowsCustomerPay = true,
    },

    .input = {
        .employeeSelector = 32,
        .priceRight = 235,
        .discountRight = 236,
        .amountDropOpensDiscount = true,
        .boxesFollowBillOrganization = false,
        .partnerCarriesDiscount = false,
        .pricesFromQuotations = true,
    },

    .commands = {
        .numberQueryCaption = "销售订单单据号查询(&Q)",
        .numberQueryRight = 466,
        .newBillPastLastRight = 0,
        .ownBillEditRight = 68,
        .otherMakersBillReadOnly = false,
        .notebookNeedsPartner = true,
        .ledgerInReportBook = false,
    },

    .removal = {
        .needsOwnOrganization = false,
        .lineLeavesAtOnce = false,
        .printedBillRight = 690,
        .printedTestFirst = false,
        .asksWhenInApproval = false,
        .voidBillLeavesFlow = false,
        .refreshItemData = &ModulePublic::RefreshItemSaleData,
        .executedLineRefusal = "该条销售订单的分录已经执行，不能删除！",
        .lineTakenBy = "SELECT '采购订单' || TRIM(h.strReceiptNo) || substr('0000' || h.lngReceiptNo, -4) FROM "
                       "PurchaseOrderDetail d JOIN PurchaseOrder h ON h.lngPurchaseOrderID = d.lngPurchaseOrderID "
                       "WHERE h.blnIsVoid = 0 AND d.lngOrderDetailID ",
    },

    .approval = {
        .editRight = 0,
        .withdrawRefusedByPurchasePlan = true,
        .withdrawalReopensFlow = true,
        .followUpsNeedFlowAnswer = false,
        .approvedLocksVoid = true,
        .voidLockedOutsideBottom = false,
        .refusedVoidUnmarksBill = true,
        .clearedApprovalRecaptions = true,
    },

    .print = {
        .unapprovedRight = 1214,
        .unapprovedRefusal = "无打印未审批销售订单权限！",
        .batchDialogCode = 24,
        .buttonWaitsForPicture = false,
    },

    .save = {
        .onOrderColumn = "dblSOQuantity",
        .detailColumns = kSaleDetailColumns,
        .amountCheckColumn = 21,
        .shortQuantityQuestion = "行的数量小于已发数量，您确实要存盘吗？",
        .numberCheckedByWriter = false,
        .oneQuestionDropsEmptyLines = false,
        .checksCredit = true,
    },

    .load = {
        .priceColumn = 21,
        .recordFillsHeadless = true,
        .linePickingButtons = kSaleLinePickingButtons,
    },
};

// The purchase policy; lineTakenBy is nullptr here, so no other bill is queried before a purchase
// line is deleted, while the sale text ends with the line-ID column so a condition can be appended
// to it.
const BillKindPolicy kPurchase{
    .kind = BillKind::Purchase,
    .formName = "FrmPurchaseOrder",
    .windowCaption = "物资采购订单",
    .billCaption = "采购订单",
    .orderName = "Purchase",
    .billClass = 1,
    .receiptType = 1,
    .designWidth = 10305,
    .designHeight = 5910,
    .helpContextID = 910002,
    .fieldCaption0 = "收货",
    .titleCaptions = {"发货", "收货"},
    .showOwnAddress = true,
    .refInputCount = 5,
    .hasPriceList = false,
    .hasReceiptList = true,
    .hasCommandBom = false,
    .approvalButton = 10,
    .printButton = 9,
    .financialAuditButton = 11,
    .buttons = kPurchaseButtons,
    .billMenu = kPurchaseMenu,
    .fastInputSection = "1",
    .autoPriceSection = "采购订单",
    .autoPriceKey = "自动询价开关",
    .changedQuestion = "”号采购订单的内容已经被修改，是否需要保存？",
    .headTable = "PurchaseOrder",
    .headKey = "lngPurchaseOrderID",
    .detailTable = "PurchaseOrderDetail",
    .detailKey = "lngPurchaseOrderDetailID",
    .doneQuantityColumn = "dblReceiveQuantity",
    .executingReceiptTypes = "2,3,4",
    .billIsNothing = &ModulePublic::blnPurchaseBillIsNothing,

    .show = {
        .noBillToView = "本期没有采购订单可供查询！",
        .noViewRight = "您没有“查询采购订单”权限！",
        .disabledWhilePreparing = false,
        .fastInputKeepsFirstHead = false,
        .viewRightBeforeSaveQuestion = true,
        .otherMakerLocksBoxes = true,
        .auditedBillLocksVoid = true,
        .approvedBillReadOnly = true,
        .companyOfBillOrganization = true,
        .worksheetFollowsCustomerPay = false,
    },

    .input = {
        .employeeSelector = 16,
        .priceRight = 570,
        .discountRight = 571,
        .amountDropOpensDiscount = false,
        .boxesFollowBillOrganization = true,
        .partnerCarriesDiscount = true,
        .pricesFromQuotations = false,
    },

    .commands = {
        .numberQueryCaption = "采购订单单据号查询(&Q)",
        .numberQueryRight = 465,
        .newBillPastLastRight = 50,
        .ownBillEditRight = 50,
        .otherMakersBillReadOnly = true,
        .notebookNeedsPartner = false,
        .ledgerInReportBook = true,
    },

    .removal = {
        .needsOwnOrganization = true,
        .lineLeavesAtOnce = true,
        .printedBillRight = 684,
        .printedTestFirst = true,
        .asksWhenInApproval = true,
        .voidBillLeavesFlow = true,
        .refreshItemData = &ModulePublic::RefreshItemPurchaseData,
        .executedLineRefusal = "该条采购订单已经执行，不能删除记录！",
        .lineTakenBy = nullptr,
    },

    .approval = {
        .editRight = 50,
        .withdrawRefusedByPurchasePlan = false,
        .withdrawalReopensFlow = false,
        .followUpsNeedFlowAnswer = true,
        .approvedLocksVoid = false,
        .voidLockedOutsideBottom = true,
        .refusedVoidUnmarksBill = false,
        .clearedApprovalRecaptions = false,
    },

    .print = {
        .unapprovedRight = 1200,
        .unapprovedRefusal = "无打印未审批采购订单权限！",
        .batchDialogCode = 23,
        .buttonWaitsForPicture = true,
    },

    .save = {
        .onOrderColumn = "dblPOQuantity",
        .detailColumns = kPurchaseDetailColumns,
        .amountCheckColumn = 24,
        .shortQuantityQuestion = "行的数量小于已到数量，您确实要存盘吗？",
        .numberCheckedByWriter = true,
        .oneQuestionDropsEmptyLines = true,
        .checksCredit = false,
    },

    .load = {
        .priceColumn = 20,
        .recordFillsHeadless = false,
        .linePickingButtons = kPurchaseLinePickingButtons,
    },
};

}  // namespace

// Both accessors return the same object on every call; callers keep the reference rather than
// copying the policy.
const BillKindPolicy& SaleOrderPolicy() { return kSale; }
const BillKindPolicy& PurchaseOrderPolicy() { return kPurchase; }

// Gives the position of the first match, so for an entry listed more than once, such as Separator,
// only the earliest position is found (2 in both menus).
int BillKindPolicy::MenuIndex(BillMenuEntry entry) const {
  // A linear scan is enough, as the menus hold 24 and 19 entries; the position is narrowed to int,
  // which these sizes never overflow.
  for (std::size_t i = 0; i < billMenu.size(); ++i)
    if (billMenu[i] == entry) return static_cast<int>(i);
  // -1 tells the caller the kind's menu has no such entry, e.g. MenuIndex(CreditAlarm) on the
  // purchase policy; callers must test for it before using the value as a menu position.
  return -1;
}

}  // namespace brennick
