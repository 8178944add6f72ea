// The bill window: the life of the window (load, activation, keys, resize, the unload question, unload),
// showing, browsing, saving, deleting, printing, approval and the commands of its menus and buttons. A
// sale order window and a purchase order window are this one window with their BillKindPolicy; each
// adds only what its kind alone has. The window owns its controller (clsOrder) from its load to its
// unload; the controller reaches the window's controls and public fields by name through its Form
// property, which is the window's BillForm (controller/bill_form.h).
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boundary/module_type.h"
#include "controller/bill_form.h"
#include "controller/bill_kind.h"
#include "controller/bill_takes.h"
#include "controller/stored_head.h"
#include "host/types.h"
#include "platform/com/unknown.h"

// The host's input controls are declared with the form (controller/bill_form.h).
namespace host {
struct HostControl;
struct MainControl;
}  // namespace host

namespace db {
class Connection;
class Resultset;
class Value;
}

namespace brennick::billload {
struct LinePlacement;
struct LineFormats;
struct DetailLoad;
}  // namespace brennick::billload

namespace brennick::kept {
class KeptAnswers;
}

namespace brennick {

class clsOrder;
class TotalsOnExit;
struct BillWriteContext;
struct BillWriteContextBefore;

// A head field as a bill filled from receipt records took it from its first record.
struct FilledHeadField {
  int field;
  std::string value;    // as the bill stores it, to compare by
  std::string stored;   // the same as a reason names it
  std::string written;  // as the record wrote it
};

// The head the first record of a bill being filled gave it, which every later record must say too, and
// what an empty field of it stands for in this bill (asked once, when a record first leaves it empty).
struct FilledHead {
  std::vector<FilledHeadField> fields;
  std::string firstRecord;                 // that first record, as a reason names it
  host::Long templateAtStart = 0;          // the template the window held when the bill's first record came
  std::optional<host::Long> emptyTemplate;
  std::optional<std::string> emptyFlexibleID;
};

class BillWindow : public BillForm {
 public:
  explicit BillWindow(const BillKindPolicy& policy);
  ~BillWindow() override;

  // The host's input controls (BillForm), made when the window loads.
  host::TEdit& txtInput() const override;
  host::TEdit& SpinInput() const override;
  host::CalEdit& curInput() const override;
  host::Calendar& dtmInput() const override;
  host::FlexibleIn& ctlFlexibleIn() const override;
  host::ListText& refInput(int index) const override;
  int refInputCount() const override { return static_cast<int>(refInputs_.size()); }
  host::PriceList* refPrice() const override { return refPrice_.get(); }
  host::ReceiptList* recList() const override { return recList_.get(); }
  // Every host input control made so far, for parking and colouring.
  std::vector<host::HostControl*> HostInputs() const;

  // ---- The controller ------------------------------------------------------------------------------
  // Null before the load and after the unload released it.
  clsOrder* Controller() const { return controller_.get(); }
  // The host's link for this window, from its window list (null outside load .. unload).
  const com::ComPtr<host::MainControl>& MainControl() const { return mainControl_; }

  // ---- Showing bills (bill_window_show.cpp) ---------------------------------------------------------
  // A new bill, shown: a number of the login date's period reserved when blnGetBillNo, the bill type's
  // default template applied, the input on the partner. Without the edit right the newest bill of the
  // period is shown for viewing instead, or the window unloads itself. In the financial-audit mode the
  // stored bill the controller finds is shown. CurrentActivityID is accepted and not used.
  void ShowANewBill(host::Long CurrentActivityID = 0, bool blnGetBillNo = true,
                    ModuleType moduleType = ModuleType::Normal);
  // The stored bill with that ID, shown (an ID below 1 shows nothing). A window that may not or cannot
  // show it unloads itself; the kind's module flag (blnSaleBillIsNothing / blnPurchaseBillIsNothing)
  // then reads True.
  void ShowAOldBill(host::Long ActivityID, ModuleType modtype = ModuleType::Normal) override;
  // Resets the window to an empty bill of its template, without a number, without showing it; a number
  // the shown new bill had reserved goes back to the host's numbering.
  void GetANewBill();
  // Reads a stored bill into the window (bill_load_common.cpp): the head, the lines, and what the
  // state of the bill allows. True when the bill was shown, fully or with the reduced head.
  virtual bool LoadBill(host::Long lngID);
  // How the last LoadBill ended.
  enum class LoadResult { Loaded, ReducedHead, NotFound, OtherMaker, Failed };
  LoadResult LastLoadResult() const { return mLoadResult; }
  // The mode the shown bill was shown in.
  ModuleType ShownModuleType() const { return mlngModuleType; }
  bool mblnViewOthers = false;  // the operator may view bills of other operators
  host::Byte LoadedStatus() const { return mbytLoadedStatus; }
  const std::string& LoadedErrorMsg() const { return mstrErrorMsg; }

  // ---- Members the controller and the host call by name ----------------------------------------------
  // Serves the host's messages pending for this window: 1 dropped, 2 the partner list and 9 the item
  // list prepared again, the kind's save notice (bill type + 30) the stored number read again, 26 the
  // template input opened again, 71 (approval state changed) the stored bill shown again. Other codes
  // stay pending.
  void ResponseMessage() override;
  // Recomputes the customer's credit texts (sale window); nothing on a window without them.
  void InitCreditMessage(host::Long lngCustomerID) override;
  // The supplier's discount rate in percent for the item and currency (purchase window): its price list,
  // else its default discount, else 0. A window without suppliers answers 0.
  double DblGetDiscRate(host::Long lngSupplierID, host::Long lngItemID, host::Long lngCurrencyID) override {
    (void)lngSupplierID, (void)lngItemID, (void)lngCurrencyID;
    return 0;
  }

  // ---- Members that forward to the controller (the host's windows call them); each does nothing, or
  // answers 0 / False, on a window whose controller is not bound. --------------------------------------
  void InsertARow(bool blnBeforeOrAppend);
  host::Long getFieldID(host::Integer Index);
  // The shown bill's ID.
  host::Long getID();
  // A text that changes the cell marks the bill changed.
  void WriteGrd(const std::string& strText, host::Long lngRow, host::Long lngCol);
  // The host's word on blnEdit: lowered, the shown bill takes nothing typed (what is open goes in
  // first); raised, it takes again what the window had decided for the bill it shows, never more.
  void HostSetsEdit(bool value);
  // The shown bill takes any change (the controller's WhatBillTakes): what another window asks before it
  // changes the bill through the members above. False without a controller.
  bool TakesEverything() const;
  // The clerk may type into the shown bill's cells and add or remove its lines: the window edits it
  // (blnEdit, which the host may lower) and the bill takes any change.
  bool TakesTyping() const { return blnEdit && TakesEverything(); }
  // Item and unit of the current grid line.
  bool GetCurrentItemInfo(host::Long& lngItemID, host::Long& lngUnitID);
  bool blnDeleteARow(host::Long lngRow);

  // ---- Commands (bill_window_commands.cpp and the files named beside each group) ---------------------
  // The host's menu commands, the two pop-up menus and the window's buttons reach these by name.
  // The two pop-up menus of the host's main window, built for the shown bill, and the choices made in
  // them (bill_window_menus.cpp). Each choice but a new bill with nothing to leave rewrites the totals.
  void BuildEditMenu();
  void BuildLineMenu();
  void ListEditMenuChoice(host::Integer intIndex);
  void ListActivityMenuChoice(host::Integer intIndex);
  // Builds the menu, marks the controller's menu state and pops the host's menu up over the window.
  void PopupBillMenu();
  void PopupLineMenu();
  // The controller ignores keys while a pop-up menu is open.
  void SetMenuVisible(bool blnVisible);
  // Browsing the stored bills of the bill's type in number order (bill_window_browse.cpp). Next saves
  // the shown bill first and, past the last bill, shows a new one (not in the financial-audit mode);
  // previous keeps the mode; the host's two further directions show the bill in the normal mode.
  void ShowNextBill();
  void ShowPreviousBill();
  void ShowBillDirection2();
  void ShowBillDirection3();
  // Deleting the shown bill with its lines, and the current line (bill_window_delete.cpp). A stored
  // bill leaves the database in one transaction with everything its save moved, or not at all.
  void DeleteBill();
  void DeleteCurrentLine();
  void InsertLine();
  // Printing, the host's batch print, bill lists and the bill locator (bill_window_print.cpp).
  void PrintBill();
  void BatchPrint();
  void ShowBillList();
  void LocateBill();
  // Approval and its flow information, voiding (bill_window_approval.cpp).
  void ChangeApprovalState();
  // Who may move the shown bill's approval flow (submit it, withdraw it, cancel its approval): its maker
  // holding the edit right of the bill's type, in a bottom-level organization, on a bill seen in full
  // that is not void. What else the bill takes (its printed mark, a closed period, its approval) does not
  // matter: the flow changes no figure of the bill. Empty when the operator may; else why not, in the
  // words the press of the button says.
  std::string ApprovalFlowRefusal();
  void ApprovalButtonFollows() override;
  void ShowApprovalFlowInfo();
  // The void box's action, after the box changed: asks, stamps the bill and makes it read-only, or gives
  // editing back; the flag reaches the database when the bill is saved.
  void VoidBill();
  // The to-print box's action.
  void MarkChanged();
  // The order execution dialog for the stored bill; an unsaved bill has none to show.
  void ShowExecutionInfo();
  // The contract button: the host's contract choice for the bill's partner and contract number; the
  // chosen lines fill the free rows (new rows appended as needed), and the contract field shows the
  // chosen contract (bill_window_sources.cpp). A bill that takes less than everything is left alone.
  void PickContractLines();
  // Each contract line (IDs above 0) into the first row without an item, or into a row appended for it;
  // a closed bill takes no new row, so a line that finds no free row is left out.
  void AddContractItems(host::Long lngContractID, const std::vector<host::Long>& lngContractItemIDs);
  // The first line from row 1 without an item, else a line appended for it; 0 when none can be had.
  host::Long FreeOrNewRow();
  // The partner's notebook in the host; the instant-messaging link to the partner.
  void ShowPartnerNotebook();
  void CallPartnerBIM();
  // Applies the template whose ID lblHead(4) holds (a new template name in lblHead(5) does it too).
  void ApplyTemplateChange();
  // Drops the changes and unloads the window.
  void CloseWithoutSaving();
  // The customer's credit note in the information line (sale window); nothing on other windows.
  virtual void BuildCreditNoteMsg() {}
  // The switches only one kind of window has (sale: automatic alarm, credit alarm, credit prompt): its
  // state, and inverting and storing it. A window without the switch answers False and does nothing.
  virtual bool MenuSwitch(BillMenuEntry entry) const { return (void)entry, false; }
  virtual void ToggleMenuSwitch(BillMenuEntry entry) { (void)entry; }

  // ---- The auto-quote (sale) or auto-inquiry (purchase) switch, kept in the user's settings ------------
  // Reads it into mblnAutoQuerryPrice; False when not stored.
  bool ReadAutoQueryPriceSetting();

  // ---- Saving (bill_window_save.cpp, bill_window_fill.cpp, bill_writer*.cpp) ----------------------
  // What is typed and not yet committed goes in first, with its checks (before any command, the unload
  // question, a move to another bill). False when it was refused: the input keeps its place and the
  // focus, the refusal was said, and what asked must do nothing.
  bool CommitOpenInput();
  // True when the caller may leave the shown bill: it was saved, or its changes are to be dropped. A
  // value typed and refused stops the caller, but not a closing window: there it is told once, the save
  // question still comes, and No closes the window without the value.
  // keepNumber: the number of a bill left unsaved is not given back here; the caller gives it back with
  // what it does next.
  bool AskSaveChanges(bool closing = false, bool keepNumber = false);
  // Checks the shown bill and writes it. True when it was written or there was nothing to write;
  // False when a check, the user or the writer refused, and when someone other than its maker saves it
  // from a shown window (told so; nothing is written). A bill stored void writes only its to-print mark.
  bool SaveBill();
  // True when the bill number is not empty and the calendar takes the bill date (else the user is
  // told and the input goes to the date).
  bool CheckBillNoAndDate();
  // Stores the shown bill in one transaction: inserts it when the controller's lngNowID is below 1,
  // otherwise rewrites the stored bill. True when committed. The host is told (bill type + 30) after
  // every attempt that opened the transaction; every failure rolls all of it back and says why.
  bool WriteBill();
  // On success the controller's lngNowID holds the new ID; on failure it is 0.
  bool SaveNewBill();
  bool SaveOldBill(host::Long lngNowID);
  // 1 when the tab-separated receipt record filled the window's head and one line; 0 when a field is
  // missing or holds what the bill cannot take (field 1 naming the other kind, a number or date that is
  // not one, a line number outside 1 to 9,999, an entry that does not exist, ...). A refused record
  // leaves its bill refused until SaveAddBill or GetANewBill ends that bill, whatever lines follow.
  host::Integer WriteForm(const std::string& strReceiptInfo);
  // A record the host could not hand over as text (it is not valid Unicode) refuses its bill as a
  // record WriteForm refuses does; always 0.
  host::Integer RefuseReceiptRecord(const std::string& reason);
  // -1 when the bill that WriteForm filled was saved, else 0 (always 0 after a failed fill).
  host::Integer SaveAddBill();
  // The marks of a stored bill (BillForm::StoredMarks) are written alone in one transaction; nothing
  // else of the bill is touched.
  // Writes the marks of the shown stored bill; True when they were written. A window that showed the
  // bill as it was stored shows it as now stored afterwards: its own write is no one else's change. A
  // window that did not (someone else saved the bill meanwhile) writes nothing when staleRefused, else
  // writes and stays behind. A bill deleted meanwhile, a refusal and a failure are told (unseen, logged);
  // a failure rolls the marks back.
  bool StoreMarks(const StoredMarks& marks, bool staleRefused);
  // A stored bill dated in a closed accounting period takes no saved edit: the marks it still takes (the
  // boxes' to-print and close marks, a line's close mark) are written at once instead, whether the
  // window is behind or not. No when the bill is not stored or its period is open: the caller marks the
  // bill changed and its save writes them.
  AtOnce StoreMarksInClosedPeriod(const StoredMarks& marks, PeriodAnswer read) override;
  // Remembers the stored bill as it now stands, so that a save can tell whether someone else saved it
  // meanwhile (the loaders call it once a bill is read).
  void RememberStoredBill();
  // A load begins: until it ends well nothing of the stored bill may be rewritten from the window, and a
  // bill filled from records next starts from a reset window.
  void ForgetStoredBill();
  // The texts a line's figures are shown in and read back from by the writer (the item, its units with
  // their factors and digits, the quantities, discount, prices, amounts and tax), signs included.
  std::string ShownFigures(long row);

 protected:
  // Steps of the load that belong to one kind of window, in the order the load calls them.
  virtual void LoadBeforeController() {}
  virtual void LoadAfterController() {}
  virtual void ReadBillTypeSwitches(host::Long billTypeID) { (void)billTypeID; }
  virtual void LoadLastSteps() {}
  // Steps of the activation that belong to one kind of window: before the host's link is looked at,
  // after the host's messages are served, and after the first showing is over.
  virtual void ActivateFirstSteps() {}
  virtual void ActivateKindSteps() {}
  virtual void ActivateLateSteps() {}

  // The context-menu key: the line menu over the grid, the bill menu elsewhere.
  void OnContextMenuKey();
  // Acts as the command button with that index (button Click).
  void PressButton(int index);
  // What command button `index` does in this kind of window, once the button guard and the controller's
  // commit let it act.
  virtual void RunCommandButton(int index) = 0;
  // Stores the auto-price switch and re-captions the host's bill menu entry that carries it.
  void StoreAutoQueryPriceSetting(bool setting, int menuEntry);
  // A window whose key and child-activation handling skips a failing step instead of passing the
  // error on (the purchase window's way).
  bool mblnSkipFailingSteps = false;

  // Steps of showing a stored bill that belong to one kind of window, after the rights and the check
  // boxes are decided: the command buttons by the bill's state, and what a bill of another
  // organization may not use.
  virtual void ShowStoredBillButtons(bool voided, bool ownBill, host::Byte status) = 0;
  virtual void LimitForOtherOrganization() {}
  // After the void box changed (voided or not) and the flow agreed: the kind's command buttons follow.
  virtual void VoidButtonsFollow(bool voided);
  // The shown bill is the login operator's own; the operator may enter bills of the shown bill type; a
  // line of the shown bill has been executed by a stock document.
  bool IsOwnBill() const;
  bool HasEditRight() const;
  // Why the operator may not do what is named (申请审批, 保存) for want of the right to enter bills of the
  // shown bill type, in the words every refusal of it uses.
  std::string NoEntryRightRefusal(const std::string& action) const;
  bool AnyLineExecuted() const;
  // ---- Loading (bill_load_common.cpp). A stored bill loads in one order for every kind: the head row,
  // the maker check, the view right, then the full head and the lines or the reduced head, and the
  // load finished or abandoned. The steps below are what one kind of window does in that order.
  void LoadOldBill(host::Long billID);
  // Before the head is read; once the head row is open (a kind that reads more of it than the maker);
  // once the maker check let the bill through.
  virtual void BeginLoadKind() {}
  virtual void HeadOpenedKind(db::Resultset& head) { (void)head; }
  virtual void MakerAcceptedKind() {}
  // The head as the operator with the view right sees it, then what the kind decides from it; the
  // head of a bill the operator may not see.
  virtual void LoadFullHead(db::Resultset& rs) { (void)rs; }
  virtual void FullHeadLoadedKind() {}
  virtual void LoadReducedHead(db::Resultset& rs) { (void)rs; }
  // The stored head's approval state as the window keeps it (what the save compares with) and shows it
  // on the approval button, with the approval error text; a head's approval state as stored.
  void KeepStoredApproval(host::Byte status, db::Resultset& rs);
  static host::Byte StoredApprovalStatus(db::Resultset& rs);
  // The lines, each kind's query through LoadDetailLines.
  virtual void LoadDetailRows(host::Long billID) { (void)billID; }
  // The load finished or broke off, before the bill is marked unchanged; then the last step of a load
  // that read the bill.
  virtual void LoadEndsKind() {}
  virtual void LoadDoneKind() {}
  // A head place could not be read during the current load: the bill is not trusted for editing.
  bool mblnHeadIncomplete = false;
  // The stored exchange rate shown at the bill currency's rate digits; the load keeps what it read, which
  // the bill holds while the field shows it so.
  void ShowStoredRate(double rate);

  // The lines of a stored bill: the kind's line query, one grid row per line (FillGridRows), the
  // check that every stored line came, the new lines' discount rate, the stored base-unit numbers shown
  // per the line's unit (ConvertDetailRows), and the columns that are read-only once loaded.
  void LoadDetailLines(const billload::DetailLoad& load, host::Long billID);
  // The discount rate a new line starts at.
  virtual std::string NewLineDiscountRate() { return "100.00"; }
  // One grid row per line of the kind's line query, in its order; each row takes the kind's own columns
  // (placements), the cells every line fills alike, then WriteLoadedLineKind.
  void FillGridRows(db::Resultset& rs, std::span<const billload::LinePlacement> placements);
  virtual void WriteLoadedLineKind(db::Resultset& rs, long row) { (void)rs, (void)row; }
  // Every loaded row: quantities and prices from the base unit to the line's unit, the kind's own cells
  // (WriteConvertedRowKind), and a line without tax shown with its tax-free figures.
  void ConvertDetailRows();
  // The auxiliary quantity of a loaded row, in its unit (a kind may derive it instead).
  virtual void ShowAuxQuantityKind(long row, double auxFactor, host::Byte auxDigits);
  virtual void WriteConvertedRowKind(long row) { (void)row; }
  // ---- Deleting stored lines, the whole bill's (detailID 0) or one line's: what one kind of window
  // gives back besides the items' on-order quantities, inside the delete's transaction. Before is
  // called while the rows are still stored, After once they are gone; LineDeleted after a line delete
  // was committed.
  virtual void BeforeDeletingLinesKind(host::Long detailID) { (void)detailID; }
  virtual void AfterDeletingLinesKind() {}
  virtual void LineDeletedKind() {}
  // The stored lines' on-order quantities given back to their items before they are deleted.
  void GiveBackOnOrderQuantities(host::Long billID);
  // The items' on-order quantity of the kind, moved by a signed quantity, and the stored quantities of
  // the lines named taken back off their items; shared by the save and the delete. A statement that
  // fails raises the database's error.
  void MoveItemOrderQuantity(host::Long lngItemID, double dblQuantity);
  void TakeBackItemOrderQuantities(const std::vector<host::Long>& detailIDs);
  // The same for the stored lines a condition on the lines' table picks (its parameters bound).
  void TakeBackItemOrderQuantities(const std::string& where, const std::vector<db::Value>& params);

  // ---- Saving: what one kind of window adds. The writer calls these inside the save's transaction;
  // a refusal throws SaveRefused and rolls all of it back.
  // The credit checks of a sale (amount: the amount with tax of the line that was current when the save
  // began), after the save's questions; False refuses the save.
  virtual bool SaveCreditChecks(double amount) { return (void)amount, true; }
  // The BOM of the line is still valid for its item.
  virtual bool IsRowBomValid(host::Long lngRow) { return (void)lngRow, true; }
  // Before anything is written (a voided purchase order gives its plans back).
  virtual void BeforeWritingKind(BillWriteContext& ctx) { (void)ctx; }
  virtual void SaveBillHeadKind(db::Resultset& rs, BillWriteContext& ctx) { (void)rs, (void)ctx; }
  // The row's links to other documents, after the shared columns; before = the stored line.
  virtual void SaveDetailRowKind(db::Resultset& rs, long row, BillWriteContext& ctx,
                                 const BillWriteContextBefore& before) {
    (void)rs, (void)row, (void)ctx, (void)before;
  }
  // Every line written and removed: the kind's write-backs and the host's checks of the written bill.
  virtual void AfterLinesKind(BillWriteContext& ctx) { (void)ctx; }
  // After the commit, on the window.
  virtual void AfterCommitKind(const BillWriteContext& ctx) { (void)ctx; }
  // The bill type's automatic alarm switch (a sale order window reads it at load).
  virtual bool AutoAlarmOn() const { return false; }
  // The same for the writer, which answers a failure with its own refusal: False.
  bool AddItemOrderQuantity(host::Long lngItemID, double dblQuantity);
  bool SubtractItemOrderQuantity(const std::vector<host::Long>& detailIDs);

  bool mblnFastInput = false;
  bool mblnFirstShow = true;
  bool mblnInLoad = false;
  bool mblnButtonBusy = false;
  // The bill shown was left for good (deleted, or its number given back): a new bill shown next that
  // cannot begin leaves nothing to show again.
  bool shownBillGone_ = false;
  ModuleType mlngModuleType = ModuleType::Normal;
  LoadResult mLoadResult = LoadResult::NotFound;
  host::Byte mbytLoadedStatus = 0;
  std::string mstrErrorMsg;              // approval error text of the loaded bill
  std::string mstrRecordOrganizationID;  // organization of a filled receipt record
  bool mblnFilling = false;              // the window holds a bill being filled from receipt records
  bool mblnFillReady = false;            // emptied for the next filled bill (SaveAddBill, GetANewBill)
  bool mblnFillFailed = false;           // a receipt record of the bill being filled was refused
  std::string mstrFillFailure;           // why the first refused record of that bill was refused
  std::set<long> filledLines_;           // the lines the records of the bill being filled wrote
  FilledHead filledHead_;
  // The host's answers the filled bill asks again for every line (decimals, units, entry names), kept from
  // its first record to its save while the database stands where it stood.
  std::shared_ptr<kept::KeptAnswers> fillAnswers_;

 private:
  // ---- saving (bill_window_save.cpp, bill_writer*.cpp)
  bool RunSaveChecks(bool& written);
  // The save of a bill that takes nothing but its marks: its to-print mark, and with closeMarks the close
  // marks of its stored lines as the grid shows them.
  bool SaveMarksOnly(bool closeMarks);
  // The head checks of what the bill shows (its template, number, date and lines), and those that read
  // the database; each gives the refusal's text and the place the input goes to.
  bool ShownHeadChecks(std::string& text, int& place);
  bool HeadChecks(std::string& text, int& place);
  bool LineChecks();
  // The questions about the bill's own lines: those below what was delivered on them, the empty ones.
  bool ShortQuantityQuestion();
  bool DropEmptyLines();
  // Asks the save's question; unseen, nobody answers: the save is refused and the log says why in a
  // statement, not in the question.
  bool Confirm(const std::string& question, host::Long style);
  void PutInputOnCell(long row, int col);
  void PutInputOnField(int place);
  bool WriteOuter(bool isNew);
  // The bill written inside the save's transaction, in the order of its steps: the head (a new one, or
  // the stored one rewritten once it is found as it was read), the grid's lines over the stored ones,
  // the stored lines no longer in the grid removed, then the kind's write-backs.
  void WriteIn(BillWriteContext& ctx);
  // What the save's checks relied on that the host's checks of the written bill do not read again, read
  // again inside the save's transaction: the periods of the bill's dates and the operator's right to
  // enter bills of its type.
  void RecheckAtWrite(const BillWriteContext& ctx);
  void WriteNewHead(BillWriteContext& ctx);
  void RewriteStoredHead(BillWriteContext& ctx);
  std::set<host::Long> WriteLines(BillWriteContext& ctx, bool voided);
  void RemoveDroppedLines(BillWriteContext& ctx, const std::set<host::Long>& kept);
  void SaveBillHead(db::Resultset& rs, BillWriteContext& ctx);
  void SaveDetailRow(db::Resultset& rs, long row, BillWriteContext& ctx, const BillWriteContextBefore& before);
  // Notes what every stored line's figures and the exchange rate show once the bill is loaded: while
  // they show that still, a save writes them as stored, not as their rounded texts read back, and the
  // lines are worked out at the stored rate.
  void RememberShownFigures();
  double mdblLoadedRate = 0;  // the exchange rate as the load read it
  void BookNumber(BillWriteContext& ctx);
  // The statement that moves the on-order quantity of the named column of an item.
  static std::string OnOrderMoveSql(std::string_view column);
  void AfterCommit(const BillWriteContext& ctx);
  std::string StoredStamp(host::Long billID);
  // The digest of one stored line of the bill as the stamp counts it ("" when the bill has no such line).
  std::string StoredLineDigest(host::Long billID, host::Long detailID);
  // The stamp of the stored bill after the stored line whose digest is `line` went in the transaction
  // that compared the stamp `compared`, and no other line of the bill changed.
  std::string StoredStampWithoutLine(host::Long billID, std::string_view compared, std::string_view line);
  std::string mstrStoredStamp;  // the stored bill as last read or written
  // The digest's statements of the head, of a bill's lines and of one line, made from the tables' columns
  // as read once on the connection they were read on.
  struct DigestStatements {
    const db::Connection* connection = nullptr;
    std::string head, lines, line;
  };
  DigestStatements digestStatements_;
  const DigestStatements& Digests();
  // Why the shown stored bill may not be written as the window shows it, in the words of the action
  // ("保存", "删除", ...): the bill is gone, it was not read in full (where readInFull asks that), or
  // its approval state or anything else stored changed since the window read it. Empty when the window
  // shows the bill as stored. Every write asks it inside its own transaction, with the stored head it
  // then acts on.
  std::string StaleRefusal(const StoredHead& stored, std::string_view action, bool readInFull);
  // The stale-bill refusal of an action, for what changed ("已被他人修改", ...).
  static std::string StaleText(std::string_view why, std::string_view action);
  // The stored lines of the bill that a stock document now executes although the window did not read
  // them executed, asked inside the write's transaction: the window's locks did not keep them, so a
  // write that changes what the document executes (item, unit, quantity) or removes them is refused.
  std::set<host::Long> LinesExecutedUnseen(host::Long billID);
  std::set<host::Long> mLinesReadExecuted;  // the stored lines executed when the window read the bill
  // After the window's own print, which cleared the bill's to-print mark: the window still shows the bill
  // as stored when nothing else changed.
  void KeepStampAfterOwnPrint();
  // The shown bill was printed by the window, or by a batch it started: its to-print box clears as the
  // stored mark did, and the rules of a printed bill hold from now on.
  void ShownBillPrinted();
  // A stored line leaves the database with what it took, in one transaction. Refused (nothing tried)
  // when the window does not show the bill as it is stored; the user is told why it did not go.
  enum class LineDelete { Deleted, Failed, Refused };
  LineDelete DeleteStoredLine(host::Long detailID);
  // The bill being filled from records is ended: a refusal of one of its records is forgotten, and the
  // next record begins another bill.
  void EndFilledBill();
  // The record and field of the bill being filled that a refusal of its save points to (the place the
  // save's checks noted), as the fill's own refusals name them: "第2行的记录字段33（计量单位）". A line
  // the records left empty is named by the record of the next line, at its line number; a place no field
  // of a record fills, by the record alone; "" when the save noted no place.
  std::string RecordOfRefusal() const;
  // The first record of a bill fills a clean window: nothing of the bill shown before (its lines, its
  // boxes, its printed, void or approved state, the stored bill it was) goes into the bill filled.
  void StartFilledBill();
  // GetANewBill's work: the window emptied for the next bill filled from records. A failure leaves the
  // next record to reset the window again.
  void ResetForRecords();
  // The new bill takes the logged-in operator's rights as they stand now, with its locks and pictures.
  void TakeOperatorsNewBillRights();

 private:
  void CreateHostInputs();
  void FlattenDateInput();
  void OnLoad();
  void OnActivate();
  void OnResize();
  void OnKeyDown(int& keyCode, int shift);
  void OnKeyUp(int& keyCode, int shift);
  void OnUnload(bool& cancel);
  void OnChildActive();
  template <class F>
  void EventStep(F&& f);
  void ReleaseController();
  void GiveBackReservedNumber();

  // ---- showing (bill_window_show.cpp)
  class ShowSteps;
  bool& BillIsNothing() const;
  void UnloadInsteadOfShowing();
  void CloseWaitBox();
  void ShowOwned();
  void ArrangeUnshownSheet();
  // A showing's steps run by the showing's rule (ShowSteps); a showing that fails unloads the window
  // (a stored bill's showing has the controller paint again first).
  template <class Showing>
  void ShowWithSteps(Showing&& showing, bool paintAgainOnFailure);
  // A new bill's showing, in the order of its steps: the operator's rights read; without the edit right
  // the newest bill shown instead; the save question; the rights taken; the bill reset (or the bill to
  // audit shown); its commands; the window shown.
  void ShowNewBillSteps(ShowSteps& steps, bool blnGetBillNo, ModuleType moduleType);
  struct NewBillRights {
    bool edit = false;        // the operator may enter bills of the type, in a bottom-level organization
    bool viewOthers = false;  // and may see other operators' bills
  };
  // The logged-in operator's rights on a new bill of the window's type, as they stand now.
  NewBillRights OperatorsNewBillRights() const;
  void ShowNewestBillInstead(ShowSteps& steps, clsOrder& order, const NewBillRights& rights, ModuleType moduleType);
  void TakeNewBillRights(ShowSteps& steps, clsOrder& order, const NewBillRights& rights, ModuleType moduleType);
  void ShowBillToAudit(ShowSteps& steps, clsOrder& order, host::Long templateID, host::Long billType,
                       const std::string& prefix, bool blnGetBillNo);
  void ResetToNewBill(ShowSteps& steps, clsOrder& order, host::Long templateID, host::Long billType,
                      const std::string& prefix, const std::optional<std::string>& number);
  // What the window shows as a new bill is asked for, to be shown again when the new bill cannot begin.
  struct BillLeft {
    bool shown = false;           // the window shows a bill (it is visible, and its bill was not deleted)
    host::Long storedID = 0;      // the stored bill shown; 0 for a new one
    ModuleType moduleType = ModuleType::Normal;
    std::string number, date;     // the number the window holds for it, and its date
  };
  // gone: the bill shown was just deleted, and is no bill to show again.
  BillLeft BillShownNow(bool gone) const;
  // Runs a step of a new bill's beginning; one that fails is told, and what the window showed stays or is
  // shown again (changes, or *begun once set: the bill shown was being replaced). False when it failed.
  template <class Step>
  bool NewBillStep(const BillLeft& left, const std::string& bookedForIt, bool changes, Step&& step,
                   const bool* begun = nullptr);
  void NewBillNotBegun(const std::string& why, const BillLeft& left, const std::string& bookedForIt, bool changed);
  // Whether the shown bill holds a number reserved for it that leaving it gives back: a new bill's, or
  // one its date reserved in another period for a stored bill.
  bool HoldsNumberToGiveBack();
  void EnableNewBillCommands(ShowSteps& steps, clsOrder& order);
  void ShowNewBillWindow(ShowSteps& steps, clsOrder& order);
  // A stored bill's showing, in the order of its steps: the operator's rights and the save question;
  // the bill read in and found; its maker let through; who may change what of it; its commands; its
  // boxes; the window shown. A step that returns False has ended the showing.
  void ShowOldBillSteps(ShowSteps& steps, host::Long ActivityID, ModuleType modtype);
  bool DecideStoredBillRights(ShowSteps& steps, clsOrder& order, bool& editRight);
  void RefuseWithoutViewRight(ShowSteps& steps, clsOrder& order, bool everywhere);
  bool ReadStoredBill(ShowSteps& steps, clsOrder& order, host::Long ActivityID);
  bool LetMakerThrough(ShowSteps& steps, clsOrder& order, bool ownBill);
  void DecideStoredBillEditing(ShowSteps& steps, clsOrder& order, bool ownBill, bool editRight, bool voided);
  void DecideStoredBillCommands(ShowSteps& steps, clsOrder& order, bool voided, bool ownBill, host::Byte status);
  void DecideStoredBillBoxes(ShowSteps& steps, clsOrder& order, bool voided, bool ownBill, host::Byte status);
  bool ShowStoredBillWindow(ShowSteps& steps, clsOrder& order);
  // The shown bill is seen only in part, or in full: the window's one answer to it (BillForm::
  // SeenOnlyInPart), and the no-right picture shown over the sheet or taken away with it.
  void SeeShownBillOnlyInPart(bool inPart);
  // What the operator may do with the shown bill, by the rights of its type, its maker (a bill not yet
  // stored is the operator's own) and the organizations: what the controller's answer is capped by.
  BillTakes OperatorTakes(bool stored);
  // The shown bill's date (or the one given) lies in an accounting period closed to bills of its type, by
  // the answer of the calendar's check that the caller's step reads.
  bool DatedInClosedPeriod(PeriodAnswer read = PeriodAnswer::Returned);
  bool DatedInClosedPeriod(std::string_view date, PeriodAnswer read = PeriodAnswer::Returned);
  // The bill date check's refusal of an action ("存盘", "删除", ...) for the calendar's answer (not 0).
  std::string DateRefusal(host::Integer check, std::string_view action);
  // The calendar's allowance of the shown bill date to the save (the date check of CheckBillNoAndDate):
  // its refusal, "" when the date is allowed.
  std::string DateAllowanceRefusal();
  // Inside a write's transaction, where nobody else writes until it ends: the date the bill is written
  // with is asked again what the save asked of it before (the calendar's allowance, and the whole bill's
  // period check where that applies, in the order the save asked them), and a stored bill's date (empty
  // for a new bill) it leaves must still lie in a period open to bills of its type, whatever the checks
  // before found (a question may have stayed open meanwhile). Throws SaveRefused with the refusal of the
  // check that refuses first, which puts the input on the date.
  void RecheckDatesAtWrite(std::string_view storedDate, bool isNew);
  // A box or command that would change more than the shown bill takes is disabled (never enabled here);
  // the approval button follows who may move the flow.
  void ControlsFollowWhatBillTakes();
  // The boxes and buttons whose enabling follows what the bill takes.
  std::vector<ui::Window*> ControlsWhatBillTakesGoverns();
  void MarkClosedLines();
  // ---- commands
  host::Long BrowseBill(host::Byte direction);
  // The delete's checks, questions and the delete itself; True when a stored bill left the database.
  bool DeleteBillSteps(std::optional<TotalsOnExit>& totals);
  // Why the operator may not delete a printed bill (the right to do so is wanting); "" when it may.
  std::string PrintedBillDeleteRefusal();
  // Why the operator may not print the shown bill, as the rights stand now: a bill not approved without the
  // right to print such bills; with printedAgain, a printed bill without the right to print it again. ""
  // when it may.
  std::string PrintRefusal(bool printedAgain);
  // askedPrinted: the user was asked about a printed bill (a bill printed since is not deleted).
  bool DeleteStoredBill(bool askedPrinted);
  void DeleteStoredBillIn(bool askedPrinted);
  // Why stored lines may not be deleted: a live bill of another kind takes one of them (the kind's
  // removal.lineTakenBy). The lines are the shown bill's all (detailIDs empty) or those named; the text
  // names the bill and its kind, in the words of the bill ("本张…") or of a line ("该条…"). Empty when
  // nothing takes them.
  std::string LinesTakenRefusal(host::Long billID, const std::vector<host::Long>& detailIDs);
  // The number the window holds for the shown bill (strNewReceiptNO) given back; a refusal throws.
  void GiveBackNumber();
  // The host's numbering: a bill number as shown (leading blanks allowed) of the period of the date,
  // under a bill type and an organization. Giving back answers False when the host refused; a number
  // without a serial has nothing to give back or register (True).
  bool ReleaseNumber(std::string_view number, std::string_view date, host::Long billTypeID,
                     host::Long organizationID);
  bool RegisterNumber(std::string_view number, std::string_view date, host::Long billTypeID,
                      host::Long organizationID);
  void RunEditMenuChoice(BillMenuEntry entry);
  void RepaintAround(const ui::Control& control, int pixels);
  // The void stamp right of the bill's title, under the grid's header row: drawn on the grid, or the
  // place it stands on painted again so that a stamp left from a bill shown before goes.
  void DrawVoidStamp();
  void EraseVoidStamp();
  // Runs a write of the approval flow on the shown stored bill inside one transaction, once the bill is
  // found stored as the window shows it, the operator still may move its flow and nothing keeps it there
  // (keptBy: why something does, "" when nothing; none asked when empty). A stale window, a refusal, a
  // failure and a busy database are told in the action's words once the transaction is undone, and write
  // nothing. True when committed.
  bool WriteFlowOfStoredBill(const char* action, const std::function<std::string()>& keptBy,
                             const std::function<void()>& write);
  std::string numberForNextBill_;  // booked by a delete of an unsaved bill for the new bill it shows next
  bool restoringLeftBill_ = false;  // showing again the bill a new bill could not replace
  bool unloadingUnshown_ = false;   // the window unloads itself instead of showing the bill asked for
  int showings_ = 0;             // counts the showings, so that what one decided is not taken for another's
  // The editing the host took from the bill shown in that showing: the controller's flag as it stood,
  // and the controls the lowering disabled, given back with the editing.
  struct EditLowered {
    int showing;
    bool orderEdit;
    std::vector<ui::Window*> disabled;
  };
  std::optional<EditLowered> editLowered_;

  // ---- control events (bill_window_events.cpp)
  class InputSinks;
  void WireControlEvents();
  void AdviseHostInputs();
  bool TakeFocus();
  template <class F>
  void AfterFocus(bool forgiving, F&& f);
  void OnWindowMouseDown(int button);
  void OnHeadMouseDown(int index, int button, double x, double y);
  void OnFieldMouseDown(int index, int button, double x, double y);
  void OnGridMouseDown(int button, int shift, double x, double y);
  void OnGridMouseMove(double x, double y);
  void OnCheckBoxClick(int index);
  // A box's click once it is the clerk's: the box's action, if the bill takes it.
  void CheckBoxClicked(int index);
  void OnCommandButtonClick(int index);
  void OnBillTypeChosen();
  void OnShortTextChange();
  void ToggleCloseMark();
  void OnFlexNotFound(host::Long segment, host::ListText* segmentInput, std::string_view text);

  class MainControlSink;
  const std::string onOrderMoveSql_;  // moves the kind's on-order quantity of an item
  std::unique_ptr<clsOrder> controller_;
  com::ComPtr<host::MainControl> mainControl_;
  std::unique_ptr<MainControlSink> sink_;
  struct InputSinksDeleter {
    void operator()(InputSinks* sinks) const;
  };
  std::unique_ptr<InputSinks, InputSinksDeleter> inputSinks_;
  std::unique_ptr<host::TEdit> txtInput_;
  std::unique_ptr<host::TEdit> spinInput_;
  std::unique_ptr<host::CalEdit> curInput_;
  std::unique_ptr<host::Calendar> dtmInput_;
  std::unique_ptr<host::FlexibleIn> flexibleIn_;
  std::vector<std::unique_ptr<host::ListText>> refInputs_;
  std::unique_ptr<host::PriceList> refPrice_;
  std::unique_ptr<host::ReceiptList> recList_;
};

// Writes the shown bill's totals on every way out of a command, its failure swallowed: whatever the
// command changed of the lines, the totals row shows it afterwards.
class TotalsOnExit {
 public:
  explicit TotalsOnExit(BillWindow& window) : window_(window) {}
  ~TotalsOnExit();
  TotalsOnExit(const TotalsOnExit&) = delete;
  TotalsOnExit& operator=(const TotalsOnExit&) = delete;

 private:
  BillWindow& window_;
};

}  // namespace brennick
