// What tells the two bill windows apart. Both windows are one window with the same controls and the
// same life; everything that differs between a sale order and a purchase order window is written
// here once, as data, and the window and its controller read it instead of testing which one they are.
#pragma once
#include <span>

#include "host/types.h"

namespace brennick {

struct CommandButtonDesign {
  const char* caption;  // "" for a picture button that the host's style fills from the Tag
  const char* tag;
  const char* toolTip;
  bool visible;
};

struct BillKindPolicy {
  const char* formName;        // the window's Name, which the controller compares upper-cased
  const char* windowCaption;   // set at load
  const char* billCaption;     // the bill title over the sheet
  const char* orderName;       // the controller's strOrderName
  host::Integer billClass;     // BillClass handed to the controller as ReceiptTypeID
  host::Long receiptType;      // ReceiptTypeCode towards the host and the database
  double designWidth;
  double designHeight;
  long helpContextID;
  const char* fieldCaption0;   // lblFieldCaption(0) as designed
  const char* titleCaptions[2];  // lblTitle(0) and lblTitle(2)
  bool showOwnAddress;         // lblTitle(2) and (3) take part in the bill
  int refInputCount;           // list inputs refInput(0 .. count - 1)
  bool hasPriceList;           // refPrice
  bool hasReceiptList;         // recList
  bool hasCommandBom;          // CommandBom
  int approvalButton;          // the command button that submits or withdraws approval
  int printButton;
  std::span<const CommandButtonDesign> buttons;
  const char* fastInputSection;  // followed by the operator ID
  const char* autoPriceSection;  // the auto-quote / auto-inquiry switch
  const char* autoPriceKey;
  const char* changedQuestion;   // follows "“" and the bill number in the unload question
  const char* headTable;         // SaleOrder / PurchaseOrder
  const char* headKey;
  const char* detailTable;
  const char* detailKey;
  const char* doneQuantityColumn;  // executed quantity of a stored line
  const char* executingReceiptTypes;  // stock documents that execute a line, as an SQL list
};

const BillKindPolicy& SaleOrderPolicy();
const BillKindPolicy& PurchaseOrderPolicy();

}  // namespace brennick
