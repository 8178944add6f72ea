#include "controller/bill_kind.h"

#include <array>

#include "boundary/module_public.h"

namespace brennick {

namespace {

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

using E = BillMenuEntry;
constexpr std::array<BillMenuEntry, 24> kSaleMenu{{
    E::NewBill, E::DeleteBill, E::Separator, E::CopyBill, E::PasteBill, E::Separator, E::Hidden, E::NumberQuery,
    E::Separator, E::ResetColumnWidths, E::AutoAlarm, E::Separator, E::Filter, E::BillList, E::LocateBill,
    E::BatchPrint, E::Separator, E::Notebook, E::CalcDisc, E::FastInput, E::AutoPrice, E::Separator,
    E::CreditAlarm, E::CreditPrompt,
}};
constexpr std::array<BillMenuEntry, 19> kPurchaseMenu{{
    E::NewBill, E::DeleteBill, E::Separator, E::CopyBill, E::PasteBill, E::Separator, E::Hidden, E::NumberQuery,
    E::Separator, E::ResetColumnWidths, E::Separator, E::Filter, E::BillList, E::LocateBill, E::BatchPrint,
    E::Separator, E::Notebook, E::FastInput, E::AutoPrice,
}};

constexpr std::array<DetailColumnDesign, 6> kSaleDetailColumns{{
    {"LngBomID", 71, 'L'},
    {"StrBomType", 8, 'T'},
    {"strCustomerPurchaseOrderNum", 11, 'T'},
    {"strCutomerItemCode", 12, 'T'},
    {"strCutomerItemName", 13, 'T'},
    {"lngQuotationDetailID", 78, 'L'},
}};

constexpr std::array<DetailColumnDesign, 11> kPurchaseDetailColumns{{
    {"lngOrderDetailID", 70, 'L'},
    {"strCustomerSaleOrderNum", 11, 'T'},
    {"strCustomerItemCode", 12, 'T'},
    {"strCutomerItemName", 13, 'T'},
    {"lngAskPriceDetailID", 78, 'L'},
    {"lngAskPurchaseDetailID", 77, 'L'},
    {"strPlanNo", 46, 'T'},
    {"strPurchasePlanNo", 47, 'T'},
    {"strAskPurchaseNo", 48, 'T'},
    {"strAskPriceNo", 49, 'T'},
    {"lngPurchasePlanDetailID", 52, 'L'},
}};

const BillKindPolicy kSale{
    "FrmSaleOrder", "物资销售订单", "销售订单", "Sale", 3, 12, 10665, 6465, 910049, "供货单位",
    {"收货", "发货"}, false, 6, true, false, true, 11, 10, kSaleButtons, "3", "销售订单", "自动报价开关",
    "”号销售订单的内容已经被修改，是否需要保存？", "SaleOrder", "lngSaleOrderID", "SaleOrderDetail",
    "lngSaleOrderDetailID", "dblSendQuantity", "13,15,18",
    &ModulePublic::blnSaleBillIsNothing, 12, 1214, "本期没有销售订单可供查询！", "您没有“查询销售订单”权限！",
    true, true, false, false, false, false, false, true, true, false,
    // typing the head
    32, 235, 236, false, true,
    // commands
    kSaleMenu, "销售订单单据号查询(&Q)", 466, 0, 68, false, false, true, false, false, 690, false, false,
    "该条销售订单的分录已经执行，不能删除！", 24, "无打印未审批销售订单权限！", true, 0, true, false, true, true, false, true, false,
    // saving
    "dblSOQuantity", kSaleDetailColumns, 21, "行的数量小于已发数量，您确实要存盘吗？", false, false, true, true,
    // filling from a receipt record
    21, true,
    // lines from source documents
    false};

const BillKindPolicy kPurchase{
    "FrmPurchaseOrder", "物资采购订单", "采购订单", "Purchase", 1, 1, 10305, 5910, 910002, "收货",
    {"发货", "收货"}, true, 5, false, true, false, 10, 9, kPurchaseButtons, "1", "采购订单", "自动询价开关",
    "”号采购订单的内容已经被修改，是否需要保存？", "PurchaseOrder", "lngPurchaseOrderID", "PurchaseOrderDetail",
    "lngPurchaseOrderDetailID", "dblReceiveQuantity", "2,3,4",
    &ModulePublic::blnPurchaseBillIsNothing, 11, 1200, "本期没有采购订单可供查询！", "您没有“查询采购订单”权限！",
    false, false, true, true, true, true, true, false, false, true,
    // typing the head
    16, 570, 571, true, false,
    // commands
    kPurchaseMenu, "采购订单单据号查询(&Q)", 465, 50, 50, true, true, false, true, true, 684, true, true,
    "该条采购订单已经执行，不能删除记录！", 23, "无打印未审批采购订单权限！", false, 50, false, true, false, false, true, false, true,
    // saving
    "dblPOQuantity", kPurchaseDetailColumns, 24, "行的数量小于已到数量，您确实要存盘吗？", true, true, false, false,
    // filling from a receipt record
    20, false,
    // lines from source documents
    true};

}  // namespace

const BillKindPolicy& SaleOrderPolicy() { return kSale; }
const BillKindPolicy& PurchaseOrderPolicy() { return kPurchase; }

}  // namespace brennick
