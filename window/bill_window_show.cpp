// Showing bills: a new bill, a stored bill, and the empty bill the host asks for. Both kinds of window
// show alike; what differs is the kind's policy and the two steps each kind adds (its command buttons
// by the bill's state, and what a bill of another organization may not use).
#include <optional>
#include <string>
#include <utility>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "host/main_window.h"
#include "platform/db/db.h"
#include "platform/ui/basics.h"
#include "window/bill_load_common.h"
#include "window/bill_window.h"

namespace brennick {

using host::Byte;
using host::Long;
namespace MP = ModulePublic;

namespace {

bool IsBottomLevel() { return hostsvc::Organization()->IsDetail(); }

}  // namespace

// The rule every showing follows: a minimized window is restored and from then on a step that fails is
// skipped; otherwise the first step that fails ends the call, and the window unloads itself rather than
// show half a bill.
class BillWindow::ShowSteps {
 public:
  explicit ShowSteps(BillWindow& window) {
    if (window.WindowState() != ui::vbMinimized) return;
    forgiving_ = true;
    (*this)([&] { window.SetFocus(); });
    (*this)([&] { window.WindowState(ui::vbNormal); });
  }
  // Steps of what is no showing (the host's empty bill): the first step that fails ends the call.
  ShowSteps() = default;
  template <class F>
  void operator()(F&& step) {
    if (!forgiving_) {
      step();
      return;
    }
    try {
      step();
    } catch (...) {
      // The window was minimized: what could be done is done, the rest is skipped.
    }
  }
  bool forgiving() const { return forgiving_; }

 private:
  bool forgiving_ = false;
};

bool& BillWindow::BillIsNothing() const { return *policy_.billIsNothing; }

void BillWindow::CloseWaitBox() {
  try {
    if (ModulePublic::mMsgForm) ModulePublic::mMsgForm->Unload();
  } catch (...) {
    // A wait box that cannot be closed does not keep the bill from the user.
  }
}

void BillWindow::UnloadInsteadOfShowing() {
  BillIsNothing() = true;
  CloseWaitBox();
  // Nothing of the bill asked for is shown, so nothing is left to ask about when the window goes, and no
  // column width of a sheet laid out half way (or not shown at all) is kept for the template.
  if (controller_) controller_->blnIsChanged = false;
  RestoreOnExit unshown(unloadingUnshown_, true);
  ui::Unload(*this);
}

void BillWindow::ShowOwned() {
  ui::Form* owner = nullptr;
  if (ModulePublic::mfrmMainOther) owner = ModulePublic::mfrmMainOther->Form();
  Show(ui::vbModeless, owner);
}

void BillWindow::ArrangeUnshownSheet() {
  // Every show prepares its bill before it shows the window, and a window not shown yet has never been
  // arranged: the bill is prepared on the sheet as it will stand, not on controls heaped in a corner.
  if (controller_ && !Visible() && LblBack.Top() <= 0) controller_->Form_Resize();
}

// Every showing: what the window shows from here is no bill being filled from records (a refusal of one
// still stands until the bill is left), and a bill filled next starts from a reset window.
template <class Showing>
void BillWindow::ShowWithSteps(Showing&& showing, bool paintAgainOnFailure) {
  ++showings_;
  mblnFilling = false;
  mblnFillReady = false;
  ShowSteps steps(*this);
  try {
    ArrangeUnshownSheet();
    showing(steps);
  } catch (...) {
    billload::ReportLoadError();
    if (paintAgainOnFailure && controller_) controller_->blnRefresh = true;
    UnloadInsteadOfShowing();
  }
}

// ---- A new bill ------------------------------------------------------------------------------------------------

void BillWindow::ShowANewBill(Long, bool blnGetBillNo, ModuleType moduleType) {
  try {
    EnsureLoaded();
  } catch (const std::exception& e) {
    // A window that cannot even load shows no bill: the clerk is told why, and the host reads the flag.
    quietly([&] { ModulePublic::ShowMsg(0, NewBillRefusal(e), kWarn, "新增单据"); });
    BillIsNothing() = true;
    return;
  }
  ShowWithSteps([&](ShowSteps& steps) { ShowNewBillSteps(steps, blnGetBillNo, moduleType); }, false);
}

// The operator's rights are read first, but the window takes them, and enables what they allow, only once
// the save question has let the bill shown before go: a Cancel leaves that bill exactly as it was. A new
// bill that cannot begin (a read fails, or another program holds the company file so that no number can
// be reserved) is told in a box and leaves nothing behind: the window shows again what it showed, or,
// showing nothing (or a bill just deleted), unloads itself.
void BillWindow::ShowNewBillSteps(ShowSteps& steps, bool blnGetBillNo, ModuleType moduleType) {
  clsOrder* order = controller_.get();
  if (!order) return;
  const bool gone = std::exchange(shownBillGone_, false);
  // Without a number of its own the new bill shows only a number booked for it (a delete of the unsaved
  // bill before books one): the number of the bill shown before, stored or given back as it was left,
  // is none of its, and leaving the new bill must not give it back.
  const std::string bookedForIt = std::exchange(numberForNextBill_, {});
  NewBillRights rights;
  const Long billType = MP::StrToLng(lblHead(2).Tag());
  Long templateID = 0;
  std::string prefix;
  // A new bill shows no no-right picture: the rights alone decide.
  if (!NewBillStep(BillShownNow(gone), bookedForIt, false, [&] {
        rights = OperatorsNewBillRights();
        if (rights.edit) MP::GetDefaultTemplateAndPrefix(billType, templateID, prefix, 1);
      }))
    return;
  if (!rights.edit) {
    ShowNewestBillInstead(steps, *order, rights, moduleType);
    return;
  }
  if (!AskSaveChanges(false, true)) {
    strNewReceiptNO = bookedForIt.empty() ? strNewReceiptNO : bookedForIt;
    Enabled(true);
    return;
  }
  if (moduleType == ModuleType::FinancialAudit) {
    // The bill to audit is a stored one: the number of the bill left goes back as it is left.
    quietly([&] { GiveBackReservedNumber(); });
    NewBillStep(BillShownNow(gone), bookedForIt, true, [&] {
      TakeNewBillRights(steps, *order, rights, moduleType);
      Enabled(!policy_.show.disabledWhilePreparing);
      ShowBillToAudit(steps, *order, templateID, billType, prefix, blnGetBillNo);
    });
    return;
  }
  // What is left, as the question left it (a bill saved on Yes is a stored bill now).
  const BillLeft left = BillShownNow(gone);
  bool pastLastSerial = false;
  bool begun = false;
  NewBillStep(left, bookedForIt, false, [&] {
    // The number the new bill takes, and the one the bill left gives back, go with the bill's reset and
    // showing in one write: a bill that cannot begin leaves the numbering as it was. Without either, the
    // new bill writes nothing, and begins while another program holds the company file.
    db::Connection& db = hostsvc::Connection();
    std::optional<db::Transaction> write;
    if ((blnGetBillNo || HoldsNumberToGiveBack()) && !db.InTransaction()) write.emplace(db);
    GiveBackReservedNumber();
    // Every serial of the period taken: the bill shows the number it shows, as the controller's reset
    // leaves it, and the clerk is told once the bill stands.
    std::optional<std::string> number = bookedForIt;
    if (blnGetBillNo) {
      number = order->ReserveNewBillNo(billType, prefix);
      pastLastSerial = number->empty();
      if (pastLastSerial) number.reset();
    }
    begun = true;
    TakeNewBillRights(steps, *order, rights, moduleType);
    Enabled(!policy_.show.disabledWhilePreparing);
    ResetToNewBill(steps, *order, templateID, billType, prefix, number);
    EnableNewBillCommands(steps, *order);
    ShowNewBillWindow(steps, *order);
    steps([&] { ControlsFollowWhatBillTakes(); });
    if (write) write->Commit();
  }, &begun);
  if (pastLastSerial && controller_)
    quietly([&] { controller_->ShowMsgOther(hWnd(), kPastLastSerial, kInformation, "新增单据"); });
}

template <class Step>
bool BillWindow::NewBillStep(const BillLeft& left, const std::string& bookedForIt, bool changes, Step&& step,
                             const bool* begun) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    NewBillNotBegun(NewBillRefusal(e), left, bookedForIt, changes || (begun && *begun));
  } catch (...) {
    NewBillNotBegun("不能新增单据！", left, bookedForIt, changes || (begun && *begun));
  }
  return false;
}

BillWindow::BillLeft BillWindow::BillShownNow(bool gone) const {
  BillLeft left;
  left.shown = !gone && controller_ && IsLoaded() && Visible();
  left.storedID = controller_ ? controller_->lngNowID : 0;
  left.moduleType = mlngModuleType;
  left.number = strNewReceiptNO;
  left.date = NewReceiptDate;
  return left;
}

void BillWindow::NewBillNotBegun(const std::string& why, const BillLeft& left, const std::string& bookedForIt,
                                 bool changed) {
  // Whatever the new bill wrote went back with its write: the window holds again the number the bill left
  // held (or the one booked for the new bill), so that leaving it gives that number back.
  strNewReceiptNO = bookedForIt.empty() ? left.number : bookedForIt;
  NewReceiptDate = left.date;
  if (controller_) controller_->lngNowID = left.storedID;
  CloseWaitBox();
  // Showing again a bill that cannot be shown says nothing more: the clerk was told why.
  if (!restoringLeftBill_ && controller_) quietly([&] { controller_->ShowMsgOther(hWnd(), why, kWarn, "新增单据"); });
  if (!left.shown || restoringLeftBill_ || !controller_) {
    UnloadInsteadOfShowing();
    return;
  }
  Enabled(true);
  // Nothing of the bill shown was changed yet: it stays as it is, and so does the module flag.
  if (!changed) {
    if (!bookedForIt.empty()) numberForNextBill_ = std::exchange(strNewReceiptNO, left.number);
    return;
  }
  // The bill shown was being replaced: it is shown again as it stands (its changes were let go at the
  // question), a stored bill as stored, a new one with its own number.
  RestoreOnExit restoring(restoringLeftBill_, true);
  controller_->blnIsChanged = false;
  if (left.storedID > 0) {
    ShowAOldBill(left.storedID, left.moduleType);
    return;
  }
  numberForNextBill_ = std::exchange(strNewReceiptNO, {});
  ShowANewBill(0, false, left.moduleType);
}

// Without the edit right nothing may be entered: the newest bill of the period is shown for viewing
// (its showing asks about the bill shown before), if any may be seen; else the window unloads.
void BillWindow::ShowNewestBillInstead(ShowSteps& steps, clsOrder& order, const NewBillRights& rights,
                                       ModuleType moduleType) {
  mlngModuleType = moduleType;
  if (rights.viewOthers && order.ShowBillForViwer()) return;
  steps([&] {
    if (IsBottomLevel()) order.ShowMsgOther(hWnd(), policy_.show.noBillToView, 8240, "查询单据");
  });
  UnloadInsteadOfShowing();
}

BillWindow::NewBillRights BillWindow::OperatorsNewBillRights() const {
  NewBillRights rights;
  rights.edit = HasEditRight() && IsBottomLevel();
  rights.viewOthers = MP::HasRight(MP::GetReceiptRightID(MP::StrToLng(lblHead(2).Tag()), 0, 0));
  return rights;
}

void BillWindow::TakeOperatorsNewBillRights() {
  ShowSteps steps;
  TakeNewBillRights(steps, *controller_, OperatorsNewBillRights(), mlngModuleType);
}

// The bill shown before is let go: every command and box is open to the new bill as the rights allow.
void BillWindow::TakeNewBillRights(ShowSteps& steps, clsOrder& order, const NewBillRights& rights,
                                   ModuleType moduleType) {
  steps([&] {
    for (ui::CommandButton& button : cmdButton) button.Enabled(true);
    for (ui::CheckBox& box : chkPrint) box.Enabled(true);
  });
  // A new bill is the operator's own and seen in full, also once the window has saved it.
  SeeShownBillOnlyInPart(false);
  mlngModuleType = moduleType;
  order.blnIsLoadBill = false;
  blnEdit = rights.edit;
  order.mblnEdit(blnEdit);
  mblnViewOthers = rights.viewOthers;
  // A new bill belongs to the login organization.
  steps([&] { lblField(16).Tag(std::to_string(hostsvc::Organization()->OrganizationID())); });
  order.blnMayChange = true;
  steps([&] { order.BillShownTo(OperatorTakes(false), false); });
  steps([&] {
    if (chkPrint(2).Visible()) chkPrint(2).Enabled(true);
  });
}

// In the financial-audit mode the stored bill the controller finds is shown instead.
void BillWindow::ShowBillToAudit(ShowSteps& steps, clsOrder& order, Long templateID, Long billType,
                                 const std::string& prefix, bool blnGetBillNo) {
  Long found = 0;
  steps([&] { order.GetANewBill(templateID, billType, prefix, blnGetBillNo, 2, found); });
  if (found < 1) {
    // Nothing to audit: a window already showing a bill keeps it; one that shows nothing goes.
    Enabled(true);
    if (!Visible()) UnloadInsteadOfShowing();
    return;
  }
  ShowAOldBill(found, ModuleType::FinancialAudit);
}

// The empty bill of the template, with the head fast input carries over, and its number (reserved or
// booked for it; none when it has none; nothing given, the number field as the reset leaves it). The
// reset itself is no step to skip: a bill that cannot be reset cannot begin. A bill shown again in place
// of one that could not begin carries the head kept before that one was tried.
void BillWindow::ResetToNewBill(ShowSteps& steps, clsOrder& order, Long templateID, Long billType,
                                const std::string& prefix, const std::optional<std::string>& number) {
  if (mblnFastInput && !restoringLeftBill_ && (policy_.show.fastInputKeepsFirstHead || !mblnFirstShow))
    steps([&] { order.saveBillToNext(); });
  // The bill shown before is left (its number was given back or saved above): from here the window
  // holds the number of the new bill alone.
  strNewReceiptNO.clear();
  NewReceiptDate.clear();
  Long unused = 0;
  order.GetANewBill(templateID, billType, prefix, false, 1, unused);
  if (number) lblField(2).Caption(*number);
  strNewReceiptNO = lblField(2).Caption();
  NewReceiptDate = lblField(3).Caption();
  if (mblnFastInput && !mblnFirstShow) steps([&] { order.loadBillFromPre(); });
}

// The commands and boxes of a new bill: no audit, the boxes that may be ticked, printing and approval.
void BillWindow::EnableNewBillCommands(ShowSteps& steps, clsOrder& order) {
  steps([&] { cmdButton(policy_.financialAuditButton).Enabled(false); });
  steps([&] {
    for (int i : {2, 0})
      if (chkPrint(i).Visible()) chkPrint(i).Enabled(true);
  });
  Enabled(true);
  steps([&] {
    cmdButton(policy_.printButton).Enabled(true);
    ApprovalButtonFollows();
    cmdConfirmInfo.Enabled(IsOwnBill() && order.mblnEdit());
  });
}

// The window shown with the input on the partner; a new bill is neither void nor changed.
void BillWindow::ShowNewBillWindow(ShowSteps& steps, clsOrder& order) {
  steps([&] {
    if (!Visible()) ShowOwned();
  });
  if (blnEdit && controller_) {
    steps([&] {
      bool dropDown = false;
      order.Head_Click(1, dropDown);
    });
  }
  steps([&] { lblNote(1).Caption(""); });
  CloseWaitBox();
  steps([&] { chkPrint(1).Enabled(false); });
  order.blnIsChanged = false;
  order.IsStartPeriod = false;
  BillIsNothing() = false;
  steps([&] {
    if (!MP::HasRight(policy_.print.unapprovedRight)) cmdButton(policy_.printButton).Enabled(false);
  });
}

// ---- A stored bill ---------------------------------------------------------------------------------------------

void BillWindow::ShowAOldBill(Long ActivityID, ModuleType modtype) {
  EnsureLoaded();
  ShowWithSteps([&](ShowSteps& steps) { ShowOldBillSteps(steps, ActivityID, modtype); }, true);
}

void BillWindow::ShowOldBillSteps(ShowSteps& steps, Long ActivityID, ModuleType modtype) {
  mlngModuleType = modtype;
  BillIsNothing() = false;
  clsOrder* order = controller_.get();
  if (!order || ActivityID < 1) return;
  if (lblField.Count() < 2) return;

  bool editRight = false;
  if (!DecideStoredBillRights(steps, *order, editRight)) return;
  if (!ReadStoredBill(steps, *order, ActivityID)) return;
  const bool ownBill = IsOwnBill();
  if (!LetMakerThrough(steps, *order, ownBill)) return;
  steps([&] { order->BillShownTo(OperatorTakes(true), DatedInClosedPeriod()); });
  const bool voided = ShowsVoid();
  DecideStoredBillEditing(steps, *order, ownBill, editRight, voided);
  const Byte status = static_cast<Byte>(MP::StrToLng(lblMemo(5).Tag()));
  DecideStoredBillCommands(steps, *order, voided, ownBill, status);
  DecideStoredBillBoxes(steps, *order, voided, ownBill, status);
  steps([&] { ControlsFollowWhatBillTakes(); });
  if (!ShowStoredBillWindow(steps, *order)) return;
  // The records, asked as the lines were read, are noted as matching the grid as it is now shown (asking
  // only where a line names another item than its record): a line inserted or deleted next then asks for
  // no more than what changed since, instead of looking at every line.
  steps([&] { order->setChangedItemproperty(); });
  BillIsNothing() = false;
  order->blnIsChanged = false;
}

// The operator's edit and view rights for the shown bill type, the save question for the bill shown
// before, and the wait box; an operator without either right is refused. The rights are read before the
// question but taken only once it has let the bill shown before go: a Cancel leaves that bill as it was.
bool BillWindow::DecideStoredBillRights(ShowSteps& steps, clsOrder& order, bool& editRight) {
  const Long billType = MP::StrToLng(lblHead(2).Tag());
  bool edit = false, viewOthers = false;
  steps([&] {
    editRight = HasEditRight();
    // Whether the bill asked for is seen only in part is known once it is read (DecideStoredBillEditing):
    // the bill shown before has no say in it.
    edit = editRight && IsBottomLevel();
  });
  steps([&] { viewOthers = MP::HasRight(MP::GetReceiptRightID(billType, 0, 0)); });
  if (policy_.show.viewRightBeforeSaveQuestion && !edit && !viewOthers) {
    RefuseWithoutViewRight(steps, order, true);
    return false;
  }
  if (!AskSaveChanges()) {
    Enabled(true);
    return false;
  }
  blnEdit = edit;
  order.mblnEdit(blnEdit);
  mblnViewOthers = viewOthers;
  order.blnMayChange = blnEdit;
  steps([&] {
    if (ModulePublic::mMsgForm) ModulePublic::mMsgForm->PleaseWait("");
  });
  Enabled(true);
  steps([&] {
    cmdButton(policy_.printButton).Enabled(true);
    cmdButton(cmdButton.Count() - 2).Enabled(true);
    cmdConfirmInfo.Enabled(IsOwnBill() && order.mblnEdit());
    if (!IsBottomLevel())
      for (ui::CheckBox& box : chkPrint) box.Enabled(false);
  });
  if (!blnEdit && !mblnViewOthers) {
    RefuseWithoutViewRight(steps, order, false);
    return false;
  }
  return true;
}

void BillWindow::RefuseWithoutViewRight(ShowSteps& steps, clsOrder& order, bool everywhere) {
  CloseWaitBox();
  steps([&] {
    if (everywhere || IsBottomLevel()) order.ShowMsgOther(hWnd(), policy_.show.noViewRight, 8240, "显示单据");
  });
  UnloadInsteadOfShowing();
}

// The bill read in, and still there: a load that failed, or a bill deleted meanwhile, is not shown.
bool BillWindow::ReadStoredBill(ShowSteps& steps, clsOrder& order, Long ActivityID) {
  // The controller paints nothing while the bill is read in, and paints again whatever happens.
  order.lngNowID = ActivityID;
  {
    struct PaintAgain {
      clsOrder& order;
      ~PaintAgain() { order.blnRefresh = true; }
    } paintAgain{order};
    order.blnRefresh = false;
    LoadBill(ActivityID);
  }
  if (mLoadResult == LoadResult::Failed && !steps.forgiving()) {
    // The loader has told the host what went wrong; a half-read bill is not shown.
    UnloadInsteadOfShowing();
    return false;
  }
  steps([&] { order.SetBlnSelceted(true); });

  // A bill deleted meanwhile: its head is gone, so the first line has no detail ID.
  bool viewRight = false;
  steps([&] { hostsvc::Business().HasBillViewRight(policy_.receiptType, ActivityID, viewRight); });
  const bool noFirstLine =
      GrdCol.Rows() < 2 || MP::StrToLng(GrdCol.TextMatrix(1, BillGrid::colDetailID)) == 0;
  if (!SeenOnlyInPart() && viewRight && noFirstLine) {
    Visible(false);
    steps([&] { order.ShowMsgOther(hWnd(), "此单据已被删除！", 8240, "显示单据"); });
    UnloadInsteadOfShowing();
    return false;
  }
  return true;
}

// Another maker's bill is shown only to an operator who may view others' bills.
bool BillWindow::LetMakerThrough(ShowSteps& steps, clsOrder& order, bool ownBill) {
  if (ownBill || mblnViewOthers) return true;
  CloseWaitBox();
  MousePointer(ui::vbDefault);
  Visible(false);
  steps([&] {
    if (IsBottomLevel()) order.ShowMsgOther(hWnd(), policy_.show.noViewRight, 8240, "查询单据");
  });
  order.lngNowID = 0;
  UnloadInsteadOfShowing();
  return false;
}

// Who may change what of the bill: its maker with the edit right in a bottom-level organization, not
// of a void bill; the closed lines and the rate follow.
void BillWindow::DecideStoredBillEditing(ShowSteps& steps, clsOrder& order, bool ownBill, bool editRight,
                                         bool voided) {
  steps([&] {
    blnEdit = ownBill && editRight && IsBottomLevel() && !SeenOnlyInPart();
    if (!ownBill && policy_.show.otherMakerLocksBoxes) {
      chkPrint(1).Enabled(false);
      chkPrint(2).Enabled(false);
    }
    order.mblnEdit(blnEdit);
  });
  steps([&] {
    if (voided) {
      blnEdit = false;
      order.mblnEdit(false);
      chkPrint(1).Enabled(false);
    }
    chkPrint(2).Enabled(blnEdit);
  });
  strNewReceiptNO = lblField(2).Caption();
  NewReceiptDate = lblField(3).Caption();
  steps([&] { order.ModiRateReadOnly(); });
  steps([&] { MarkClosedLines(); });
  if (policy_.show.worksheetFollowsCustomerPay) {
    steps([&] {
      Long customer = MP::StrToLng(lblHead(0).Tag());
      if (customer != 0 && lblHead(1).Visible()) order.blnCustomerIsPay(customer);
    });
  }
}

// The command buttons by the bill's state, the kind's and the organization's limits, the totals and the
// company line.
void BillWindow::DecideStoredBillCommands(ShowSteps& steps, clsOrder& order, bool voided, bool ownBill,
                                          Byte status) {
  steps([&] { ShowStoredBillButtons(voided, ownBill, status); });
  steps([&] { cmdConfirmInfo.Enabled(ownBill && order.mblnEdit()); });
  steps([&] {
    const bool audited = policy_.show.auditedBillLocksVoid && MP::StrToLng(lblMemo(7).Tag()) >= 1;
    chkPrint(1).Enabled(!voided && status != 2 && IsBottomLevel() && !audited);
  });
  steps([&] { cmdButton(policy_.financialAuditButton).Enabled(mlngModuleType == ModuleType::FinancialAudit); });
  steps([&] { order.WriteTotal(); });
  order.blnIsChanged = false;
  steps([&] { order.cmdButtonEnabled(6, !voided); });
  steps([&] { LimitForOtherOrganization(); });
  steps([&] {
    if (!SeenOnlyInPart()) return;
    // Only the head may be seen: browsing, saving and closing remain.
    for (ui::CommandButton& button : cmdButton) button.Enabled(false);
    for (ui::CheckBox& box : chkPrint) box.Enabled(false);
    if (CommandBom) CommandBom->Enabled(false);
    cmdConfirmInfo.Enabled(false);
    for (int i = 0; i <= 5; ++i) cmdButton(i).Enabled(true);
  });
  steps([&] {
    if (status != 2 && !MP::HasRight(policy_.print.unapprovedRight)) cmdButton(policy_.printButton).Enabled(false);
  });
  steps([&] {
    order.ShowCompanyLine(policy_.show.companyOfBillOrganization ? MP::StrToLng(lblField(16).Tag())
                                                            : hostsvc::Organization()->OrganizationID());
  });
}

// The boxes and the void stamp by the bill's state: a void, printed, another maker's or approved bill
// takes no change.
void BillWindow::DecideStoredBillBoxes(ShowSteps& steps, clsOrder& order, bool voided, bool ownBill, Byte status) {
  if (!voided) {
    steps([&] {
      if (chkPrint(2).Visible()) chkPrint(2).Enabled(blnEdit);
    });
    // A void stamp left from the bill shown before goes.
    steps([&] { EraseVoidStamp(); });
  } else {
    steps([&] {
      if (chkPrint(2).Visible()) chkPrint(2).Enabled(false);
    });
    blnEdit = false;
    order.mblnEdit(false);
  }
  Enabled(true);
  steps([&] {
    if (order.blnIsPrinted() && !order.blnModifyPrintedBill()) {
      chkPrint(1).Enabled(false);
      chkPrint(2).Enabled(false);
      blnEdit = false;
      order.mblnEdit(false);
    }
  });
  steps([&] {
    if (!ownBill) {
      chkPrint(1).Enabled(false);
      if (policy_.show.otherMakerLocksBoxes) chkPrint(0).Enabled(false);
    }
    if (status == 2) {
      chkPrint(1).Enabled(false);
      if (policy_.show.approvedBillReadOnly) {
        order.mblnEdit(false);
        order.blnIsChanged = false;
      }
    }
  });
}

// The input ready on the head of a bill that may be changed, the wait box closed, and the window shown.
bool BillWindow::ShowStoredBillWindow(ShowSteps& steps, clsOrder& order) {
  steps([&] { order.InputCtrInvisible(false); });
  if (blnEdit) {
    if (!ModulePublic::mgclsSys) {
      UnloadInsteadOfShowing();
      return false;
    }
    steps([&] {
      bool dropDown = false;
      order.Head_Click(1, dropDown);
    });
  }
  steps([&] { lblNote(1).Caption(""); });
  CloseWaitBox();
  steps([&] {
    if (!Visible()) ShowOwned();
  });
  steps([&] { order.UpdateMainEditMenu(); });
  return true;
}

void BillWindow::SeeShownBillOnlyInPart(bool inPart) {
  seenOnlyInPart_ = inPart;
  if (inPart && controller_)
    controller_->ShowNoRightPicture();
  else
    picNoRight.Visible(false);
}

BillTakes BillWindow::OperatorTakes(bool stored) {
  // (A bill seen only in part takes nothing: the controller's answer asks the window so itself.)
  if (!IsBottomLevel()) return BillTakes::Nothing;
  if (policy_.input.boxesFollowBillOrganization &&
      MP::StrToLng(lblField(16).Tag()) != hostsvc::Organization()->OrganizationID())
    return BillTakes::Nothing;
  const bool own = !stored || IsOwnBill();
  if (own && HasEditRight()) return BillTakes::Everything;
  // Whoever may look at the bill may mark it to be printed, unless the kind keeps another maker's boxes.
  return own || !policy_.show.otherMakerLocksBoxes ? BillTakes::PrintMark : BillTakes::Nothing;
}

bool BillWindow::DatedInClosedPeriod(PeriodAnswer read) { return DatedInClosedPeriod(lblField(3).Caption(), read); }

bool BillWindow::DatedInClosedPeriod(std::string_view date, PeriodAnswer read) {
  const hostsvc::BillDateAnswer answer =
      hostsvc::CheckBillDate(date, controller_ ? controller_->lngReceiptTypeID() : policy_.receiptType);
  return (read == PeriodAnswer::Returned ? answer.returned : answer.result) == -1;
}

std::vector<ui::Window*> BillWindow::ControlsWhatBillTakesGoverns() {
  std::vector<ui::Window*> controls;
  for (int box = 0; box <= 2; ++box)
    if (chkPrint.Exists(box)) controls.push_back(&chkPrint(box));
  for (int button : policy_.load.linePickingButtons) controls.push_back(&cmdButton(button));
  return controls;
}

void BillWindow::ControlsFollowWhatBillTakes() {
  if (!controller_) return;
  clsOrder& order = *controller_;
  const BillTakes takes = order.WhatBillTakes();
  if (takes < BillTakes::PrintMark) chkPrint(0).Enabled(false);
  if (takes < BillTakes::Marks) chkPrint(2).Enabled(false);
  // The void box is asked for the bill as it stood before a tick of its own.
  if (order.WhatBillTakes(BillTakesAside::VoidTick) != BillTakes::Everything) chkPrint(1).Enabled(false);
  if (takes != BillTakes::Everything)
    for (int button : policy_.load.linePickingButtons) cmdButton(button).Enabled(false);
  // The flow changes no figure of the bill: who may move it is asked, not what the bill takes.
  ApprovalButtonFollows();
}

void BillWindow::MarkClosedLines() {
  clsOrder& order = *controller_;
  const long rows = GrdCol.Rows();
  bool every = rows > 1;
  for (long r = 1; r < rows; ++r) {
    const std::string mark = GrdCol.TextMatrix(r, BillGrid::colClosed);
    const double quantity = MP::StrToDbl(order.strGrdCell(r, BillGrid::colQuantity, false));
    const double done = MP::StrToDbl(order.strGrdCell(r, BillGrid::colDoneQuantity, false));
    const bool closed = !hostsvc::Trim(mark).empty() || (quantity > 0 && done >= quantity) ||
                        (quantity < 0 && done <= quantity);
    if (closed)
      order.WriteGrd("√", r, BillGrid::colClosed, true);
    else if (!mark.empty())
      order.WriteGrd("", r, BillGrid::colClosed, true);
    every = every && closed;
  }
  RestoreOnExit quiet(order.blnChangeEvent, false);
  chkPrint(2).Value(every ? 1 : 0);
}

// ---- The empty bill the host asks for -----------------------------------------------------------------------------

void BillWindow::GetANewBill() {
  try {
    EnsureLoaded();
    if (!controller_) return;
    ResetForRecords();
  } catch (const std::exception& e) {
    // Nobody sees the window: the host reads in its log why the bill could not begin.
    quietly([&] { ModulePublic::AppendMessageLog(NewBillRefusal(e) + "."); });
    throw;
  }
}

void BillWindow::ResetForRecords() {
  // A bill being filled from receipt records ends here, refused or not; until the reset is done, the next
  // record starts from a window reset again.
  EndFilledBill();
  mblnFillReady = false;
  // The shown new bill is left: a number it reserved and never used goes back. One that cannot be given
  // back stays with the bill, which stays as it is.
  GiveBackReservedNumber();
  strNewReceiptNO.clear();
  NewReceiptDate.clear();
  ArrangeUnshownSheet();
  // The new bill is the logged-in operator's, whatever bill the window showed before: it takes a new
  // bill's rights, locks and pictures.
  TakeOperatorsNewBillRights();
  Long unused = 0;
  controller_->GetANewBill(MP::StrToLng(lblHead(4).Tag()), policy_.receiptType, "", false, 0, unused);
  ControlsFollowWhatBillTakes();
  // The number shown before went back with the bill; the new bill has none until it is saved.
  lblField(2).Caption("");
  mblnFillReady = true;
}

}  // namespace brennick
