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

// A column of a detail row that only one kind of bill writes: its value comes from a grid column,
// as an entry ID ('L'), a number ('N') or a text stored as one blank when empty ('T').
struct DetailColumnDesign {
  const char* name;
  int gridColumn;
  char type;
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

  // ---- Showing a bill ----
  bool* billIsNothing;           // the module flag the host reads after a show call
  int financialAuditButton;
  host::Long printRight;         // printing a bill that is not approved
  const char* noBillToView;      // a new bill asked for without the edit right, and nothing to view
  const char* noViewRight;       // another maker's bill, or no right to see stored bills at all
  bool disableWhilePreparing;    // the window is disabled while a new bill is prepared
  bool keepHeadOnFirstShow;      // FastInput keeps the shown head already at the first new bill
  bool rightsBeforeQuestion;     // a stored bill without any view right is refused before the save
                                 // question, and the refusal is said in every organization
  bool otherMakerLocksBoxes;     // another maker's bill: to-print, void and closed boxes disabled
  bool accountantLocksVoid;      // a bill with an accountant cannot be voided
  bool approvedBillReadOnly;     // an approved bill takes no input from the controller
  bool companyOfBillOrganization;  // the company line names the bill's organization, not the login's
  bool checksCustomerPay;        // the partner's pay state decides the worksheet button

  // ---- Control events ----
  bool discountFromAmountInput;  // the amount input's drop button opens the discount detail
  bool boxesFollowBillOrganization;  // check boxes of another organization's bill do nothing, the
                                     // void and closed boxes want the edit right only in a bottom-level
                                     // organization, and only the to-print box marks the bill changed

  // ---- Saving a bill ----
  const char* onOrderColumn;      // Item's on-order quantity the bill's lines move
  std::span<const DetailColumnDesign> detailColumns;  // the kind's own columns of a detail row
  int amountCheckColumn;          // a line with an item needs a quantity or this column
  const char* shortQuantityQuestion;  // follows the rows whose quantity is below what was executed
  bool checksNumberInWriter;      // the number and date are tested by the writer, not before it
  bool dropsEveryEmptyLine;       // one question removes every line without an item
  bool captionsClearedApproval;   // a withdrawn approval re-captions the status label
  bool hasCreditChecks;

  // ---- Filling a bill from a receipt record ----
  int fillPriceColumn;            // the price field 35 gives (with tax on a sale, without on a purchase)
  bool fillsHidden;               // the window stays in its headless mode while it fills
};

const BillKindPolicy& SaleOrderPolicy();
const BillKindPolicy& PurchaseOrderPolicy();

}  // namespace brennick
