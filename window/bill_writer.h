// What one save of a bill carries between the shared writer and the kind's own steps. Grid state that
// describes the stored bill is collected here and applied only after the commit, so that a rolled-back
// save leaves the window as it was.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "controller/cls_order.h"
#include "host/types.h"

namespace brennick {

// A row as it was stored before this save (read inside the transaction); all 0 for a new line.
struct BillWriteContextBefore {
  host::Long detailID = 0;
  host::Long itemID = 0;
  host::Long planID = 0;
  double quantity = 0;
  double quantityAux = 0;
};

struct BillWriteContext {
  bool isNew = false;
  double rate = 1;                  // for the prices handed to the host's item refresh
  host::Long billID = 0;
  host::Long billTypeID = 0;
  host::Long organizationID = 0;    // of the head as written (a hidden fill's own organization)
  std::string prefixWritten;        // strReceiptNo as written (" " for none)
  host::Long serialWritten = 0;
  double lastPrice = 0;             // per base unit, of the row just written
  double lastPriceTax = 0;
  host::Integer year = 0;           // the accounting year and period of the bill date as written
  host::Byte period = 0;
  host::Byte statusAfter = 0;        // the approval state the bill is stored with after this save
  std::string numberShown;          // the number and date the bill now carries
  std::string dateShown;
  std::string stamp;                // the stored bill as this save leaves it

  // What each written row now stores, applied to the grid after the commit.
  struct Written {
    long row;
    host::Long itemID;
    double quantity;
    double quantityAux;
    host::Long planID;
    std::string sourceMark;
    std::string figures;  // as the row shows them (BillWindow::ShownFigures)
  };
  std::vector<Written> written;
  std::vector<clsOrder::StoredLine> before;   // the stored lines this save rewrote
  std::vector<host::Long> removed;            // stored lines no longer in the grid
  std::vector<host::Long> removedItems;
  // The stored head as this save found it, inside its transaction (a new bill: none), and whether the
  // save took the bill out of the approval flow.
  host::Byte storedStatus = 0;
  bool storedVoid = false;
  bool flowLeft = false;
  clsOrder::PurchaseLinks linksBefore;        // what the stored purchase lines drew on before this save
  std::set<host::Long> saleLinesMarked;       // sale-order lines the written purchase lines take for good
  std::vector<host::Long> newPlanLines;       // purchase-plan lines linked by this save
  std::map<host::Long, double> unitFactors;   // the host's factor of each unit met, asked once a save
};

// Widths of the stored texts in double-byte units, as the bill's inputs take them. A longer text (one
// from a receipt record) is stored cut to the width, never inside a character.
inline constexpr int kNoteWidth = 80, kContractNoWidth = 30, kPrepare1Width = 30, kPrepare2Width = 10,
                     kErrorMsgWidth = 200, kReserveWidth = 60;

// A text as a column of that width stores it: trimmed, cut, trimmed again (a cut may end on a blank that
// a bill shown again would not show), one blank for none (0: no width of its own).
std::string StoredText(std::string_view text, int width);

// The maker a bill is stored with: the operator it names, else the one who saves it.
host::Long StoredMaker(host::Long maker);

// The flexible field as a bill of that bill type is stored with it: an empty one takes the defaults of the
// login organization's segments.
std::string StoredFlexibleID(std::string_view flexibleID, host::Long billTypeID);

// Whether a save takes the bill's approval state back to not yet approved (without its error text): a bill
// in approval, and one marked in error while the clerk sees it.
bool ApprovalStartsOver(host::Long status, bool shown);

// A save refused inside its transaction: the transaction is rolled back and the text (when there is
// one) told to the user.
struct SaveRefused {
  std::string message;
  std::string title = "存盘失败";
  host::Long style = 8240;  // OK, exclamation
  int field = -1;           // the head field the input goes to after the message (-1: it stays)
};

}  // namespace brennick
