// What tells the two bill windows apart. Both windows are one window with the same controls and the
// same life; everything that differs between a sale order and a purchase order window is written
// here once, as data, and the window and its controller read it instead of testing which one they are.
#pragma once
#include <cstdint>
#include <span>

#include "host/types.h"

namespace brennick {

// What an entry of the bill's pop-up menu (the host's mnulistedit) is and does.
enum class BillMenuEntry : std::uint8_t {
  NewBill, DeleteBill, Separator, CopyBill, PasteBill, Hidden, NumberQuery, ResetColumnWidths, AutoAlarm,
  Filter, BillList, LocateBill, BatchPrint, Notebook, CalcDisc, FastInput, AutoPrice, CreditAlarm, CreditPrompt
};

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
  int width = 0;  // of a text ('T'), in double-byte units: a longer text is stored cut to it
};

// Which of the two bills a window keeps. Code that must know asks the policy's IsPurchase(), the one
// way this question is put.
enum class BillKind : std::uint8_t { Sale, Purchase };

// What sets one kind of bill apart. The head holds what the kind is (names, tables, design, buttons);
// the groups below hold its rules, each group for the phase of a bill's life it steers, each rule
// named for what it says rather than for where it is read.
struct BillKindPolicy {
  BillKind kind;
  bool IsPurchase() const { return kind == BillKind::Purchase; }

  const char* formName;        // the window's Name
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
  int financialAuditButton;
  std::span<const CommandButtonDesign> buttons;
  std::span<const BillMenuEntry> billMenu;  // the bill menu's entries, index = position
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
  bool* billIsNothing;           // the module flag the host reads after a show call

  // Showing a bill: what the window opens, refuses and locks.
  struct Show {
    const char* noBillToView;    // a new bill asked for without the edit right, and nothing to view
    const char* noViewRight;     // another maker's bill, or no right to see stored bills at all
    bool disabledWhilePreparing;  // the window takes no input while a new bill is prepared
    bool fastInputKeepsFirstHead;  // fast input keeps the shown head already at the first new bill
    bool viewRightBeforeSaveQuestion;  // a stored bill without any view right is refused before the save
                                       // question, and the refusal is said in every organization
    bool otherMakerLocksBoxes;   // on another maker's bill the to-print, void and closed boxes are disabled
    bool auditedBillLocksVoid;   // a bill an accountant audited cannot be voided
    bool approvedBillReadOnly;   // an approved bill takes no input
    bool companyOfBillOrganization;  // the company line names the bill's organization, not the login's
    bool worksheetFollowsCustomerPay;  // the partner's pay state decides the worksheet button
  } show;

  // Typing a bill: the head's lists and boxes, the rights on columns, where prices and discounts come from.
  struct Input {
    host::Long employeeSelector;  // what the employee list of the head selects (sale or purchase staff)
    host::Long priceRight;       // entering the price and local-amount columns
    host::Long discountRight;    // entering the discount column
    bool amountDropOpensDiscount;  // the amount input's drop button opens the discount detail
    bool boxesFollowBillOrganization;  // check boxes of another organization's bill do nothing, the
                                       // void and closed boxes want the edit right only in a bottom-level
                                       // organization, and only the to-print box marks the bill changed
    bool partnerCarriesDiscount;  // a partner brings its own discount for the lines (else none)
    bool pricesFromQuotations;   // lines re-price from quotations (else from price inquiries), and a new
                                 // partner asks the host's quantity price of each line
  } input;

  // The bill and line menus and the browse buttons.
  struct Commands {
    const char* numberQueryCaption;  // caption of the line menu's bill-number query
    host::Long numberQueryRight;     // the bill menu's number query and tidy-up
    host::Long newBillPastLastRight;  // past the last bill a new one needs this right (0: the edit right)
    host::Long ownBillEditRight;     // opening the bill menu on the maker's own bill sets the edit flag by it
    bool otherMakersBillReadOnly;    // ... and on another maker's bill clears it
    bool notebookNeedsPartner;       // the notebook entry is disabled without a partner
    bool ledgerInReportBook;         // the line menu's stock ledger opens as a report of the report book
  } commands;

  // Deleting a bill or a line.
  struct Removal {
    bool needsOwnOrganization;     // a bill of another organization is not deleted
    bool lineLeavesAtOnce;         // a stored line leaves the database when it is deleted from the grid
    host::Long printedBillRight;   // deleting a printed bill
    bool printedTestFirst;         // the printed test comes before the approval test
    bool asksWhenInApproval;       // a bill in approval is deleted only after a question
    bool voidBillLeavesFlow;       // a stored void bill in approval also leaves the flow when deleted
    // The host's refresh of an item's figures after a stored line of the kind left it.
    bool (*refreshItemData)(host::Long itemID, host::Long& billID);
    const char* executedLineRefusal;  // deleting an executed line
    // The live bill of another kind that takes a stored line (its words and number, "采购订单CG0001"),
    // selected by a condition on the line's ID appended to this text; nullptr when none takes the kind's
    // lines. Such a line, and its bill, are not deleted.
    const char* lineTakenBy;
  } removal;

  // Submitting and withdrawing approval, and what an approval action leaves enabled.
  struct Approval {
    host::Long editRight;          // the approval button first sets the edit flag by this right (0: not)
    bool withdrawRefusedByPurchasePlan;  // withdrawing refused when a purchase plan chose lines of the bill
    bool withdrawalReopensFlow;    // a withdrawal also opens the flow button and repaints the status
    bool followUpsNeedFlowAnswer;  // a submission's follow-ups only when the flow took the bill
    bool approvedLocksVoid;        // an approved bill's void box is disabled after an approval action
    bool voidLockedOutsideBottom;  // after an approval action the void box is disabled outside a
                                   // bottom-level organization
    bool refusedVoidUnmarksBill;   // a void box refused outside a bottom-level organization unmarks the bill
    bool clearedApprovalRecaptions;  // a bill the window takes out of the flow itself (saving an edited bill,
                                     // deleting a line at once) shows "未审批" in its status label
  } approval;

  // Printing a bill.
  struct Print {
    host::Long unapprovedRight;    // printing a bill that is not approved
    const char* unapprovedRefusal;  // ... said without that right
    host::Long batchDialogCode;    // the host's batch print dialog of this kind of bill
    bool buttonWaitsForPicture;    // the print button opens only while the no-right picture is hidden
  } print;

  // Saving a bill.
  struct Save {
    const char* onOrderColumn;     // Item's on-order quantity the bill's lines move
    std::span<const DetailColumnDesign> detailColumns;  // the kind's own columns of a detail row
    int amountCheckColumn;         // a line with an item needs a quantity or this column
    const char* shortQuantityQuestion;  // follows the rows whose quantity is below what was executed
    bool numberCheckedByWriter;    // the number and date are tested by the writer, not before it
    bool oneQuestionDropsEmptyLines;  // one question removes every line without an item
    bool checksCredit;             // credit limit and auto alarm are checked on saving
  } save;

  // Loading a bill from outside: a receipt record, source documents.
  struct Load {
    // The price a line that comes whole from outside is worked out from (with tax on a sale, without on a
    // purchase): the one a receipt record's field 35 gives, the one a line pasted from a bill of another
    // currency or rate keeps.
    int priceColumn;
    bool recordFillsHeadless;      // the window stays in its headless mode while it fills
    std::span<const int> linePickingButtons;  // the command buttons that add or pick lines (contracts, sale
                                              // orders): disabled on a bill that takes less than everything
  } load;

  // The position of an entry in the bill menu; -1 when the kind's menu has none.
  int MenuIndex(BillMenuEntry entry) const;
};

const BillKindPolicy& SaleOrderPolicy();
const BillKindPolicy& PurchaseOrderPolicy();

}  // namespace brennick
