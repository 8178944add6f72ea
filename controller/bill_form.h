// The bill window as its controller sees it: the controls both bill windows share, the public fields
// the controller reads and writes, the kind's policy, the host's input controls and the few things the
// controller asks of the window (a stored bill shown again, the host's pending messages served, the
// marks of a closed period written, the sale's credit texts, the purchase's discount rate). The bill
// window (window/bill_window.h) is this form with its life, commands and saving; the controller knows
// only this form, so that the window builds on the controller and never the other way round.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boundary/module_type.h"
#include "host/types.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

namespace host {
struct ListText;
struct TEdit;
struct CalEdit;
struct Calendar;
struct FlexibleIn;
struct PriceList;
struct ReceiptList;
}  // namespace host

namespace brennick {

struct BillKindPolicy;

class BillForm : public ui::Form {
 public:
  const BillKindPolicy& Policy() const { return policy_; }

  // ---- Public fields (read and written by the window, its controller and the host) ----------------
  bool blnEdit = false;           // the shown bill may be edited
  bool blnIsLoading = false;      // the window fills and saves a bill without being shown
  std::string strNewReceiptNO;    // number reserved for the shown new bill
  std::string NewReceiptDate;     // the date it was reserved for, "yyyy-mm-dd"
  bool mblnAutoQuerryPrice = false;  // auto-quote (sale) or auto-inquiry (purchase) switch
  // The user may see the shown bill in full: a new bill always, a stored bill as its view right answered.
  bool mblnHaveViewRight() const { return !seenOnlyInPart_; }

  // ---- Controls ---------------------------------------------------------------------------------
  ui::Label LblBack;      // the paper sheet
  ui::Label lblCaption;   // the bill title
  ui::ControlArray<ui::Label> lblHead;          // 0..5: partner, bill type, template (caption, box)
  ui::ControlArray<ui::Label> lblFieldCaption;  // 0 designed, 1..17 loaded at binding
  ui::ControlArray<ui::Label> lblField;         // the head fields' values
  ui::ControlArray<ui::Label> lblTitle;         // 0..3: two address pairs
  ui::ControlArray<ui::FormsLabel> lblMemo;     // 0..7: note, maker, status, accountant (captions even)
  ui::ControlArray<ui::Label> lblNote;          // 0 "说明", 1 the item information line
  ui::ControlArray<ui::Label> lblTotal;         // 0 "合计" designed, one per grid column loaded at binding
  ui::FlexGrid GrdCol;
  ui::ControlArray<ui::CommandButton> cmdButton;
  ui::ControlArray<ui::CheckBox> chkPrint;      // 0 to print, 1 void, 2 closed
  ui::CommandButton cmdConfirmInfo;
  std::unique_ptr<ui::CommandButton> CommandBom;  // only where the policy has it
  ui::PictureBox picNoRight;
  ui::PictureBox QuanInput;  // carries the controller's quantity editor
  ui::ComboBox cmbInput;     // the bill-type combo

  // The void box is ticked: the bill is void as stored, or voided in the window and not yet saved. The
  // one place that reads the void state.
  bool ShowsVoid() const { return chkPrint.Exists(1) && chkPrint(1).Value() == 1; }
  // The operator sees the shown bill only in part: a stored bill whose own view right was refused, shown
  // with its reduced head under the no-right picture. Set where a stored bill is shown and cleared for
  // every new bill (one the window has just saved included); what the bill takes, the approval flow,
  // the void box and the picture all read it here.
  bool SeenOnlyInPart() const { return seenOnlyInPart_; }

  // The host's input controls, made when the window loads (the host's HostObjects makes them).
  virtual host::TEdit& txtInput() const = 0;
  virtual host::TEdit& SpinInput() const = 0;
  virtual host::CalEdit& curInput() const = 0;
  virtual host::Calendar& dtmInput() const = 0;
  virtual host::FlexibleIn& ctlFlexibleIn() const = 0;
  // refInput(0 .. Policy().refInputCount - 1); ui::Error(340) for another index.
  virtual host::ListText& refInput(int index) const = 0;
  virtual int refInputCount() const = 0;
  virtual host::PriceList* refPrice() const = 0;
  virtual host::ReceiptList* recList() const = 0;

  // ---- What the controller asks of the window (the window's own comments say how it answers) --------
  virtual void ShowAOldBill(host::Long ActivityID, ModuleType modtype = ModuleType::Normal) = 0;
  virtual void ResponseMessage() = 0;
  virtual void InitCreditMessage(host::Long lngCustomerID) = 0;
  virtual double DblGetDiscRate(host::Long lngSupplierID, host::Long lngItemID, host::Long lngCurrencyID) = 0;
  // The approval button captioned by the shown bill's approval state and enabled as who may move its flow.
  virtual void ApprovalButtonFollows() = 0;
  // The marks a stored bill takes whatever else of it is closed to change (the to-print mark, the close
  // marks of its lines).
  struct StoredMarks {
    std::optional<int> print;                          // the head's to-print mark
    std::optional<int> everyLine;                      // the close mark of every line
    std::vector<std::pair<host::Long, int>> lines;     // the close mark of each line named by its ID
  };
  // A stored bill dated in a closed accounting period takes no saved edit: the marks it still takes are
  // written at once instead. No when the bill is not stored or its period is open: the caller marks the
  // bill changed and its save writes them. Whether the period is closed is the calendar's check of the
  // date (CheckBillDate): `read` is the answer the caller's step reads, what the check returns (the
  // boxes) or what it leaves in its result argument (a line's close mark).
  enum class AtOnce { No, Written, Failed };
  enum class PeriodAnswer { Returned, ResultArgument };
  virtual AtOnce StoreMarksInClosedPeriod(const StoredMarks& marks, PeriodAnswer read) = 0;

 protected:
  explicit BillForm(const BillKindPolicy& policy);
  ~BillForm() override;

  const BillKindPolicy& policy_;
  // Written by the window's showing alone (BillWindow::SeeShownBillOnlyInPart).
  bool seenOnlyInPart_ = false;
};

}  // namespace brennick
