#include "window/bill_window.h"

#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/host_menus.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/base_class.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "host/objects.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "platform/settings/settings.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/screen.h"

namespace brennick {

using host::Long;

namespace {

constexpr Long kCursorPicture = 2001;

}  // namespace

// The host's menu commands for this window. Every command but the activation first commits what is typed
// and not yet committed, with its checks: a refused value keeps its input and stops the command.
class BillWindow::MainControlSink final : public host::MainControlEvents {
 public:
  explicit MainControlSink(BillWindow& window) : window_(window) {}
  void ChildActive() override { window_.OnChildActive(); }
  void EditNew() override { command([&] { choose(BillMenuEntry::NewBill); }); }
  void EditDel() override { command([&] { choose(BillMenuEntry::DeleteBill); }); }
  void EditFilter() override { command([&] { choose(BillMenuEntry::Filter); }); }
  void EditInsLine() override { command([&] { window_.ListActivityMenuChoice(0); }); }
  void EditDelLine() override { command([&] { window_.ListActivityMenuChoice(1); }); }
  void EditShowList() override { command([&] { hostsvc::MainWindow().ShowRelationList(); }); }
  // The host's two toggles: the to-print box, and the void box; each box's own click handling follows.
  void EditShowAll() override { command([&] { toggle(0); }); }
  void EditInActive() override {
    command([&] {
      toggle(1);
      if (window_.controller_) window_.controller_->UpdateMainEditMenu();
    });
  }
  void EditSearch() override { command([] {}); }
  void FilePrint() override { command([&] { window_.PrintBill(); }); }
  void FilePrintReceipt() override { command([&] { window_.BatchPrint(); }); }
  void ListEditMenu(host::Integer intIndex) override { command([&] { window_.ListEditMenuChoice(intIndex); }); }
  void ListActivityMenu(host::Integer intIndex) override { command([&] { window_.ListActivityMenuChoice(intIndex); }); }
  void ReceiptList() override {
    // Not while a command button's action runs.
    command([&] {
      if (!window_.mblnButtonBusy) window_.ShowBillList();
    });
  }
  void ReceiptPosition() override { command([&] { window_.LocateBill(); }); }

 private:
  template <class F>
  void command(F&& f) {
    if (window_.CommitOpenInput()) f();
  }
  // The bill menu's entry, as if chosen there (an entry the kind's menu lacks does nothing).
  void choose(BillMenuEntry entry) { window_.ListEditMenuChoice(window_.policy_.MenuIndex(entry)); }
  void toggle(int box) {
    ui::CheckBox& check = window_.chkPrint(box);
    // A box the window keeps disabled or hidden is not one the host may tick in its place.
    if (!check.Enabled() || !check.Visible()) return;
    check.Value(check.Value() == 1 ? 0 : 1);
  }
  BillWindow& window_;
};

BillWindow::BillWindow(const BillKindPolicy& policy)
    : BillForm(policy),
      onOrderMoveSql_(OnOrderMoveSql(policy.save.onOrderColumn)) {
  BorderStyle(0);
  ControlBox(false);
  MinButton(false);
  MaxButton(false);
  ShowInTaskbar(false);
  KeyPreview(true);
  Move(0, 0, policy.designWidth, policy.designHeight);

  LblBack.BorderStyle(1);
  LblBack.BackColor(BackColor());
  lblCaption.Caption(policy.billCaption);
  lblCaption.AutoSize(true);
  lblCaption.BackStyle(0);
  lblCaption.Font(ui::Font{"楷体_GB2312", 18, false, false, true, false});
  lblCaption.ForeColor(ui::RGB(0, 64, 0));

  static constexpr const char* kHeadCaptions[] = {"单位(C)", "", "类型(Y)", "", "模板(D)", ""};
  for (int i = 0; i < 6; ++i) {
    ui::Label& head = lblHead.Add(i);
    head.Caption(kHeadCaptions[i]);
    if (i % 2 == 1) head.BorderStyle(1);
  }
  lblHead(2).Visible(false);
  lblHead(3).Visible(false);

  ui::Label& fieldCaption = lblFieldCaption.Add(0);
  fieldCaption.Caption(policy.fieldCaption0);
  fieldCaption.Height(195);
  ui::Label& field = lblField.Add(0);
  field.Height(255);
  field.BorderStyle(1);

  for (int i = 0; i < 4; ++i) {
    ui::Label& title = lblTitle.Add(i);
    if (i % 2 == 0) title.Caption(policy.titleCaptions[i / 2]);
  }
  if (!policy.showOwnAddress) {
    lblTitle(2).Visible(false);
    lblTitle(3).Visible(false);
  }

  static constexpr const char* kMemoCaptions[] = {"备注(M)", "", "制单", "", "状态", "", "会计", ""};
  for (int i = 0; i < 8; ++i) lblMemo.Add(i).Caption(kMemoCaptions[i]);
  lblMemo(6).Visible(false);
  lblMemo(7).Visible(false);

  lblNote.Add(0).Caption("说明");
  lblNote.Add(1).WordWrap(true);
  lblNote(0).WordWrap(true);

  ui::Label& total = lblTotal.Add(0);
  total.Caption("合计");
  total.Alignment(ui::vbCenter);
  total.Visible(false);

  for (std::size_t i = 0; i < policy.buttons.size(); ++i) {
    const CommandButtonDesign& design = policy.buttons[i];
    ui::CommandButton& button = cmdButton.Add(static_cast<int>(i));
    button.Caption(design.caption);
    button.Tag(design.tag);
    button.ToolTipText(design.toolTip);
    button.Width(1215);
    button.Visible(design.visible);
  }

  static constexpr const char* kBoxes[] = {"待打印(&P)", "作废(&V)", "关闭(&B)"};
  for (int i = 0; i < 3; ++i) {
    ui::CheckBox& box = chkPrint.Add(i);
    box.Caption(kBoxes[i]);
    box.Visible(false);
  }

  cmdConfirmInfo.Caption("...");
  if (policy.hasCommandBom) {
    CommandBom = std::make_unique<ui::CommandButton>(this, "CommandBom");
    CommandBom->Caption("BOM配置(&B)");
  }
  picNoRight.Visible(false);
  cmbInput.Style(2);

  WireControlEvents();
  Load = [this] { OnLoad(); };
  Activate = [this] { OnActivate(); };
  Resize = [this] { OnResize(); };
  KeyDown = [this](int& keyCode, int shift) { OnKeyDown(keyCode, shift); };
  KeyUp = [this](int& keyCode, int shift) { OnKeyUp(keyCode, shift); };
  Unload = [this](bool& cancel) { OnUnload(cancel); };
}

BillWindow::~BillWindow() {
  // A window destroyed while loaded still leaves the host's list and unhooks itself.
  if (controller_ || mainControl_) {
    quietly([&] { hostsvc::System().WindowList()->Remove(this); });
    ReleaseController();
  }
}

// ---- Host input controls ----------------------------------------------------------------------------

void BillWindow::CreateHostInputs() {
  if (txtInput_) return;
  auto objects = hostsvc::Objects();
  txtInput_ = objects->CreateTEdit(this, "txtInput");
  txtInput_->MaxLength(40);
  spinInput_ = objects->CreateTEdit(this, "SpinInput");
  spinInput_->MaxLength(10);
  curInput_ = objects->CreateCalEdit(this, "curInput");
  dtmInput_ = objects->CreateCalendar(this, "dtmInput");
  flexibleIn_ = objects->CreateFlexibleIn(this, "ctlFlexibleIn");
  for (int i = 0; i < policy_.refInputCount; ++i)
    refInputs_.push_back(objects->CreateListText(this, "refInput(" + std::to_string(i) + ")"));
  if (policy_.hasPriceList) refPrice_ = objects->CreatePriceList(this, "refPrice");
  if (policy_.hasReceiptList) recList_ = objects->CreateReceiptList(this, "recList");
  // The floating inputs are not part of the sheet until the controller places one over a field.
  for (host::HostControl* input : HostInputs()) input->Visible(false);
  AdviseHostInputs();
}

namespace {
template <class T>
T& present(const std::unique_ptr<T>& p, const char* name) {
  if (!p) throw ui::Error(ui::err::ControlArrayElementMissing, std::string("the window has no ") + name + " yet");
  return *p;
}
}  // namespace

host::TEdit& BillWindow::txtInput() const { return present(txtInput_, "txtInput"); }
host::TEdit& BillWindow::SpinInput() const { return present(spinInput_, "SpinInput"); }
host::CalEdit& BillWindow::curInput() const { return present(curInput_, "curInput"); }
host::Calendar& BillWindow::dtmInput() const { return present(dtmInput_, "dtmInput"); }
host::FlexibleIn& BillWindow::ctlFlexibleIn() const { return present(flexibleIn_, "ctlFlexibleIn"); }

host::ListText& BillWindow::refInput(int index) const {
  if (index < 0 || index >= static_cast<int>(refInputs_.size()))
    throw ui::Error(ui::err::ControlArrayElementMissing, "refInput(" + std::to_string(index) + ") does not exist");
  return *refInputs_[static_cast<std::size_t>(index)];
}

std::vector<host::HostControl*> BillWindow::HostInputs() const {
  std::vector<host::HostControl*> out;
  for (host::HostControl* c : {static_cast<host::HostControl*>(txtInput_.get()),
                               static_cast<host::HostControl*>(spinInput_.get()),
                               static_cast<host::HostControl*>(curInput_.get()),
                               static_cast<host::HostControl*>(dtmInput_.get()),
                               static_cast<host::HostControl*>(flexibleIn_.get())})
    if (c) out.push_back(c);
  for (const auto& r : refInputs_) out.push_back(r.get());
  if (refPrice_) out.push_back(refPrice_.get());
  if (recList_) out.push_back(recList_.get());
  return out;
}

void BillWindow::FlattenDateInput() {
  quietly([&] {
    if (dtmInput_ && dtmInput_->BorderStyle() != 0) {
      dtmInput_->BorderStyle(0);
      dtmInput_->FlatBorder(0);
    }
  });
}

// ---- Load ---------------------------------------------------------------------------------------------

void BillWindow::OnLoad() {
  try {
    CreateHostInputs();
    FlattenDateInput();
    mblnFastInput = false;
    mblnFirstShow = true;
    EndFilledBill();
    mstrStoredStamp.clear();
    mLinesReadExecuted.clear();
    mblnButtonBusy = false;
    // A window loaded again has reserved no number and loaded no bill yet: what it held when it was
    // last unloaded belongs to a bill it no longer shows (giving that number back would free a stored
    // bill's number).
    strNewReceiptNO.clear();
    NewReceiptDate.clear();
    SeeShownBillOnlyInPart(false);
    // Nor do its boxes belong to a bill any more: a bill filled next must not come out void or closed
    // because the bill shown last was. (No controller is bound yet, so no click handling runs.)
    for (ui::CheckBox& box : chkPrint) {
      box.Value(0);
      box.Enabled(true);
    }
    if (!blnIsLoading && ModulePublic::mMsgForm) ModulePublic::mMsgForm->PleaseWait("");
    LoadBeforeController();
    const std::string section = std::string(policy_.fastInputSection) + std::to_string(hostsvc::Operator()->OperatorID());
    mblnFastInput = prefs::GetSetting(ui::App::Title(), section, "FastInput", "False") == "True";

    // A window loaded again keeps its labels: the template name of its last bill must not stand, or the
    // first bill it shows under the same template would never apply it to the new controller.
    lblHead(5).Caption("");
    controller_ = std::make_unique<clsOrder>();
    controller_->strOrderName = policy_.orderName;
    controller_->ReceiptTypeID(policy_.billClass);
    controller_->Form(*this);
    LoadAfterController();
    // A window loaded again keeps its grid scrolled sideways where its last bill was worked: the next
    // bill is seen from its first column, or a cell entered from the head lies out of sight and its input
    // stands parked. (The rows need nothing: binding the controller cut the grid to its header row.) The
    // controller is bound by now, so the totals under the grid follow the scroll.
    if (GrdCol.Cols() > GrdCol.FixedCols()) GrdCol.LeftCol(GrdCol.FixedCols());

    mblnInLoad = true;
    Caption(policy_.windowCaption);
    mainControl_ = hostsvc::System().WindowList()->Add(this);
    sink_ = std::make_unique<MainControlSink>(*this);
    if (mainControl_) mainControl_->Advise(sink_.get());
    ModulePublic::ApplyFormStyle(this);
    mblnInLoad = false;

    Long typeID = 0;
    std::string typeName;
    ModulePublic::GetDefaultBillType(policy_.billClass, typeID, typeName);
    lblHead(2).Tag(std::to_string(typeID));
    ModulePublic::SetBillMenuState(policy_.receiptType, false);
    ReadBillTypeSwitches(typeID);
    lblHead(3).Caption(typeName);
    GrdCol.MouseIcon(ModulePublic::LoadResPicture(kCursorPicture, 2));
    HelpContextID(policy_.helpContextID);
    LoadLastSteps();
  } catch (...) {
    // A window that could not load leaves nothing behind: not in the host's list, not hooked.
    mblnInLoad = false;
    if (mainControl_) quietly([&] { hostsvc::System().WindowList()->Remove(this); });
    ReleaseController();
    throw;
  }
}

// ---- Activation, resize, keys -----------------------------------------------------------------------------

void BillWindow::OnActivate() {
  ui::App::HelpFile("Hollin.chm");
  ActivateFirstSteps();
  if (!mainControl_ || !controller_) return;
  // Activation refreshes the approval button: the host's approver may have moved the flow meanwhile.
  const std::string status = hostsvc::Trim(lblMemo(5).Tag());
  if (status.size() == 1 && status[0] >= '0' && status[0] <= '3') ApprovalButtonFollows();
  hostsvc::System().SetActiveWindow(std::to_string(hWnd()));
  ResponseMessage();
  // Showing the bill again for a message may have failed and closed the window.
  if (!controller_) return;
  ActivateKindSteps();
  const std::string templ = hostsvc::Trim(lblHead(4).Tag());
  if (templ.empty() || templ == "0") {
    lblHead(4).Tag("1");
    std::string code, name;
    ModulePublic::GetListItemCodeName(21, 1, code, name);
    lblHead(5).Caption(name);
  }
  controller_->UpdateMainEditMenu();
  controller_->AdjustQuantityDone();
  controller_->SetBlnSelceted(false);
  mblnFirstShow = false;
  ActivateLateSteps();
  if (Left() + Width() < 0 || Left() > ui::Screen::Width()) Left(300);
  controller_->ReSetFocus();
}

template <class F>
void BillWindow::EventStep(F&& f) {
  if (!mblnSkipFailingSteps) {
    f();
    return;
  }
  quietly(std::forward<F>(f));
}

void BillWindow::OnChildActive() {
  EventStep([&] { ResponseMessage(); });
  if (!mainControl_ || !controller_) return;
  EventStep([&] { hostsvc::System().SetActiveWindow(std::to_string(hWnd())); });
  EventStep([&] { controller_->UpdateMainEditMenu(); });
  EventStep([&] { controller_->ReSetFocus(); });
}

void BillWindow::OnResize() {
  if (controller_ && !mblnInLoad) controller_->Form_Resize();
}

void BillWindow::OnKeyDown(int& keyCode, int shift) {
  EventStep([&] {
    if (controller_) controller_->Form_KeyDown(keyCode, shift);
  });
}

void BillWindow::OnKeyUp(int& keyCode, int shift) {
  EventStep([&] {
    if (controller_) controller_->Form_KeyUp(keyCode, shift);
  });
  if (keyCode == ui::key::Apps) {
    EventStep([&] { OnContextMenuKey(); });
    return;
  }
  if (shift != ui::CtrlMask) return;
  EventStep([&] {
    if (keyCode == ui::key::PageUp) PressButton(1);
    else if (keyCode == ui::key::PageDown) PressButton(0);
    else if (keyCode == ui::key::Return) PressButton(4);
  });
}

void BillWindow::PressButton(int index) {
  if (cmdButton.Exists(index)) cmdButton(index).Value(true);
}

// ---- Host messages --------------------------------------------------------------------------------------------

void BillWindow::ResponseMessage() {
  if (!mainControl_ || !controller_) return;
  auto pending = mainControl_->MessageList();
  for (Long code : mainControl_->Messages()) {
    switch (code) {
      case 1:
        pending->Remove("1");
        break;
      case 2:
        pending->Remove("2");
        controller_->setRefer(1);
        break;
      case 9:
        pending->Remove("9");
        controller_->setRefer(2);
        break;
      case 26:
        // The template list changed: an input standing on the template opens again with it.
        if (controller_->bytRegion == InputRegion::HeadLabel && controller_->bytIndex > 3) {
          bool dropDown = false;
          controller_->Head_Click(5, dropDown);
        }
        pending->Remove("26");
        break;
      case 71:
        // The approval state changed: the stored bill is shown again as it now is, unsaved changes
        // dropped.
        pending->Remove("71");
        if (controller_->lngNowID > 0) {
          controller_->blnIsChanged = false;
          ShowAOldBill(controller_->lngNowID, ModuleType::Normal);
          if (!controller_) return;
        }
        break;
      default:
        if (code == policy_.receiptType + 30) {
          // Bills of this kind were saved: the shown stored bill's number is read again.
          pending->Remove(std::to_string(code));
          controller_->ReGetBillNO();
        }
        break;
    }
  }
}

void BillWindow::InitCreditMessage(Long) {}

// ---- Forwarders ----------------------------------------------------------------------------------------------

void BillWindow::InsertARow(bool blnBeforeOrAppend) {
  if (controller_) controller_->InsertARow(blnBeforeOrAppend, true);
}

Long BillWindow::getFieldID(host::Integer Index) { return controller_ ? controller_->getFieldID(Index) : 0; }

Long BillWindow::getID() { return controller_ ? controller_->lngNowID : 0; }

void BillWindow::WriteGrd(const std::string& strText, Long lngRow, Long lngCol) {
  if (!controller_) return;
  const std::string before = controller_->strGrdCell(lngRow, lngCol, true);
  controller_->WriteGrd(strText, lngRow, lngCol, true);
  // A value another window writes into the bill is a change like a typed one: saved, or asked about
  // before it is dropped.
  if (controller_->strGrdCell(lngRow, lngCol, true) != before) controller_->blnIsChanged = true;
}

void BillWindow::HostSetsEdit(bool value) {
  if (!value) {
    if (!blnEdit) return;
    CommitOpenInput();
    EditLowered lowered{showings_, controller_ && controller_->mblnEdit(), {}};
    std::vector<ui::Window*> enabled;
    for (ui::Window* control : ControlsWhatBillTakesGoverns())
      if (control->Enabled()) enabled.push_back(control);
    blnEdit = false;
    if (controller_) controller_->mblnEdit(false);
    // A button the bill no longer takes is not left enabled to do nothing when pressed.
    ControlsFollowWhatBillTakes();
    for (ui::Window* control : enabled)
      if (!control->Enabled()) lowered.disabled.push_back(control);
    editLowered_ = std::move(lowered);
    return;
  }
  // Only the bill whose editing the host took gets it back, and only as far as the window had it.
  if (editLowered_ && editLowered_->showing == showings_) {
    blnEdit = true;
    if (controller_) controller_->mblnEdit(editLowered_->orderEdit);
    for (ui::Window* control : editLowered_->disabled) control->Enabled(true);
  }
  editLowered_.reset();
}

bool BillWindow::TakesEverything() const { return controller_ && controller_->TakesEverything(); }

bool BillWindow::GetCurrentItemInfo(Long& lngItemID, Long& lngUnitID) {
  return controller_ && controller_->GetCurrentItemInfo(lngItemID, lngUnitID);
}

bool BillWindow::blnDeleteARow(Long lngRow) { return controller_ && controller_->blnDeleteARow(lngRow); }

// ---- The shown bill and the operator ---------------------------------------------------------------------

bool BillWindow::IsOwnBill() const {
  return ModulePublic::StrToLng(lblMemo(3).Tag()) == hostsvc::Operator()->OperatorID();
}

bool BillWindow::HasEditRight() const {
  return ModulePublic::HasRight(ModulePublic::GetReceiptRightID(ModulePublic::StrToLng(lblHead(2).Tag()), -1, 0), 0);
}

std::string BillWindow::NoEntryRightRefusal(const std::string& action) const {
  return "您没有“录入" + lblHead(3).Caption() + "”的权限，不能" + action + "！";
}

bool BillWindow::AnyLineExecuted() const {
  for (long r = 1; r < GrdCol.Rows(); ++r)
    if (controller_->rowIsDone(r)) return true;
  return false;
}

// ---- The auto-price switch -------------------------------------------------------------------------------------

bool BillWindow::ReadAutoQueryPriceSetting() {
  mblnAutoQuerryPrice =
      prefs::GetSetting(ui::App::Title(), policy_.autoPriceSection, policy_.autoPriceKey, "False") == "True";
  return mblnAutoQuerryPrice;
}

void BillWindow::StoreAutoQueryPriceSetting(bool setting, int menuEntry) {
  prefs::SaveSetting(ui::App::Title(), policy_.autoPriceSection, policy_.autoPriceKey, setting ? "True" : "False");
  // The menu entry names what choosing it will do: switch off what is on, on what is off.
  if (ui::Menu* entry = HostMenu("mnuListEditMenu(" + std::to_string(menuEntry) + ")"))
    entry->Caption(std::string(setting ? "关闭" : "打开") + policy_.autoPriceKey + "(&Q)");
}

// ---- Leaving a bill -------------------------------------------------------------------------------------------

bool BillWindow::CommitOpenInput() {
  if (!controller_) return true;
  try {
    return controller_->CommitOpenInput();
  } catch (const std::exception& e) {
    // The input could not be put away (the commit itself puts back what it wrote and says so): what
    // asked stops, and the clerk learns why instead of the command doing nothing in silence.
    quietly([&] { controller_->TellNotCommitted(e); });
    return false;
  } catch (...) {
    return false;
  }
}

bool BillWindow::HoldsNumberToGiveBack() {
  if (!controller_ || ReceiptNoSerial(strNewReceiptNO) == 0) return false;
  if (controller_->lngNowID == 0) return true;
  // A stored bill keeps its own number booked. The number its date reserved in another period goes back;
  // of a bill no longer stored nothing is known, and nothing is given back.
  const auto stored = controller_->StoredBillNumber(controller_->lngNowID);
  host::Integer year = 0;
  host::Byte period = 0;
  hostsvc::YearAndPeriodOf(NewReceiptDate, year, period);
  return stored && !stored->Is(strNewReceiptNO, year, period);
}

void BillWindow::GiveBackReservedNumber() {
  if (!HoldsNumberToGiveBack()) return;
  ReleaseNumber(strNewReceiptNO, NewReceiptDate, ModulePublic::StrToLng(lblHead(2).Tag()),
                hostsvc::Organization()->OrganizationID());
  // Given back once: the host may hand the number to another window from now on.
  strNewReceiptNO.clear();
}

bool BillWindow::AskSaveChanges(bool closing, bool keepNumber) {
  if (!controller_) return true;
  clsOrder& order = *controller_;
  // An approved bill is asked about like any other: what it takes (its to-print mark, the close marks of
  // its lines) is all its save writes.
  if (mblnFillFailed) {
    // A bill one of whose receipt records was refused is never saved: it is left as on No.
    EndFilledBill();
    if (!keepNumber) quietly([&] { GiveBackReservedNumber(); });
    return true;
  }
  // What is typed and not yet committed is part of the bill: it goes in (with its checks) before the
  // bill is judged changed. A refused value stops the move or the command that asked. The window
  // itself is never kept open by it: the refusal has been said, and the question that follows lets the
  // clerk close without the value.
  const bool refused = !CommitOpenInput();
  if (refused && !closing) return false;
  if (!refused && !order.blnIsChanged) {
    if (!keepNumber) quietly([&] { GiveBackReservedNumber(); });
    order.blnIsChanged = false;
    return true;
  }
  Long answer = ui::vbYes;
  if (Visible()) {
    try {
      answer = order.ShowMsgOther(hWnd(), "“" + hostsvc::Trim(lblField(2).Caption()) + policy_.changedQuestion,
                                  8227, "修改单据");
    } catch (...) {
      answer = ui::vbNo;
    }
  }
  if (refused && answer != ui::vbNo) {
    // Saving would only refuse the same value again: the window stays, its input on the value.
    quietly([&] { order.ReSetFocus(); });
    return false;
  }
  if (refused) quietly([&] { order.InputCtrInvisible(false); });
  if (answer == ui::vbYes) {
    bool saved = false;
    try {
      order.SaveInputCtr();
      saved = SaveBill();
    } catch (...) {
      saved = false;
    }
    if (saved) order.blnIsChanged = false;
    return saved;
  }
  if (answer == ui::vbCancel) {
    quietly([&] { cmdButton(5).TrySetFocus(); });
    return false;
  }
  if (!keepNumber) quietly([&] { GiveBackReservedNumber(); });
  return true;
}

// ---- Unload ---------------------------------------------------------------------------------------------------

void BillWindow::ReleaseController() {
  if (mainControl_ && sink_) quietly([&] { mainControl_->Unadvise(sink_.get()); });
  controller_.reset();
}

void BillWindow::OnUnload(bool& cancel) {
  if (!ModulePublic::mgclsSys || !controller_) {
    quietly([&] { ModulePublic::SetBillMenuState(policy_.receiptType, true); });
    ReleaseController();
    mainControl_.reset();
    return;
  }
  if (!AskSaveChanges(true)) {
    cancel = true;
    quietly([&] { hostsvc::BaseClass().CancelUnload(true); });
    return;
  }
  if (!unloadingUnshown_) quietly([&] { ModulePublic::SaveTemplateColumnWidths(this, 4, true); });
  ReleaseController();
  quietly([&] { ModulePublic::SaveFormLayout(this); });
  quietly([&] { ModulePublic::ReleaseResPicture(kCursorPicture); });
  quietly([&] { hostsvc::System().WindowList()->Remove(this); });
  quietly([&] { ModulePublic::SetBillMenuState(policy_.receiptType, true); });
  mainControl_.reset();
}

}  // namespace brennick
