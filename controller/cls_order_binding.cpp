// Creating the controller, binding it to a bill window and releasing it.
#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "host/controls.h"
#include "host/main_window.h"
#include "host/objects.h"
#include "host/quantity_editor.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen.h"
#include "platform/ui/subclass.h"

namespace brennick {

using host::Integer;
using host::Long;

namespace {
// Coordinate used for both left and top in step 24 to move inputs off the visible sheet; ParkInput
// truncates it to Long, so it stays -32000.
constexpr double kParked = -32000;
// Label 0 of each head array already exists, so loading indexes 1 to HeadFieldCount-1 gives
// HeadFieldCount labels in all.
constexpr int kHeadLabelsToLoad = brennick::HeadFieldCount - 1;
}  // namespace

// The business session and data are prepared before the local currency's digits are read. Those
// digits give both the format strings and the integer counts. strLocalCurDec_ starts equal to
// strCurDec, and WriteTotal formats bill-currency columns with the first and local columns with
// the second, so the two agree until strCurDec changes.
clsOrder::clsOrder() {
  lngTwipsPerPixelX_ = ui::Screen::TwipsPerPixelX();
  lngTwipsPerPixelY_ = ui::Screen::TwipsPerPixelY();
  auto& business = hostsvc::Business();
  business.PrepareSession();
  business.PrepareData();
  Long amountDigits = 0, rateDigits = 0;
  ModulePublic::GetCurrencyDecimals(hostsvc::Base().LocalCurrencyID(), amountDigits, rateDigits);
  strCurDec = ModulePublic::DecimalFormat(amountDigits);
  strLocalCurDec_ = strCurDec;
  intCurDecS = static_cast<Integer>(amountDigits);
  intRateDecS = static_cast<Integer>(rateDigits);
  strRateDec = ModulePublic::DecimalFormat(rateDigits);
}

// Unhook runs first, so the subclass and hook objects, whose handlers capture this, are released
// before the members they use are cleared.
clsOrder::~clsOrder() {
  Unhook();
  headFields_.clear();
  gridColumns_.clear();
  lngFieldPos_.clear();
  strRowCopy_.clear();
  billCopyBuffer_.clear();
  billCarryBuffer_.clear();
  ctlCurInput_ = nullptr;
  form_ = nullptr;
  clsRecord.reset();
  clsRecord2_.reset();
  colDiscountRows_.clear();
  quantityEditor_.reset();
}

// Throws ObjectNotSet until Form has run, so every method that goes through Window needs a bound
// window.
BillForm& clsOrder::Window() const {
  if (!form_) throw ui::Error(ui::err::ObjectNotSet, "Object variable not set: the controller is not bound to a window");
  return *form_;
}

// An unbound controller counts as purchase.
bool clsOrder::IsPurchase() const { return !form_ || form_->Policy().IsPurchase(); }

// form_ is set in step 2, before any step that goes through Window. strRowCopy_ is sized in step
// 21 from the column count set in step 5, and step 20 reads the receipt type from step 4.
// mItemInfo_ starts with two records; setItemproperty grows it on demand.
void clsOrder::Form(BillForm& window) {
  // 1. Tables sized afresh, every record empty.
  headFields_.assign(brennick::HeadFieldCount, HeadFieldDescriptor{});
  // FillDefaultColumns writes into this table by each column's index, so it must be sized here
  // first.
  gridColumns_.assign(BillGrid::ColumnCount, GridColumnDescriptor{});
  mItemInfo_.assign(2, host::ItemInfoRecord{});
  // 2.
  form_ = &window;
  // 3. The quantity editor draws into the window's QuanInput.
  quantityEditor_ = hostsvc::Objects()->CreateQuantityEditor();
  quantityEditor_->hWnd(static_cast<Long>(window.QuanInput.hWnd()));
  quantityEditor_->Font(window.Font());
  quantityEditor_->IntegerDigits(12);
  // 4. The bill kind towards the host, the kind's receipt type code.
  lngReceiptTypeID_ = window.Policy().receiptType;
  // 5.
  window.GrdCol.Cols(BillGrid::ColumnCount);
  // 6. The item list is built on its first use.
  lngItemListPartnerID_ = lngItemListDepartmentID_ = lngItemListEmployeeID_ = -1;
  // 7.
  blnIsChanged = false;
  // Command button 0 is the starting focus place that ReSetFocus falls back to.
  bytRegion = InputRegion::CommandButton;
  bytIndex = 0;
  // 8. Colours.
  colors_ = host::BillColorSettings{};
  ModulePublic::GetColorSettings(colors_);
  Integer v1 = 0, v2 = 0;
  ModulePublic::ApplyColorSettings(&window, colors_, v1, v2);
  // Slot 4 of the colour settings is the rule colour; slot 9 gives the input back colour in step
  // 22.
  lngRuleColor_ = colors_.color(4);
  // 9. The header row only.
  window.GrdCol.Rows(1);
  // 10.
  hostsvc::MainWindow().InitRecordClass(clsRecord);
  hostsvc::MainWindow().InitRecordClass(clsRecord2_);
  // 11.
  strPriceDec_ = ModulePublic::DecimalFormat(hostsvc::Base().PriceDecimals());
  // 12 to 14. Subclasses of the grid and the window, and the key hook.
  HookWindow();
  // 15. The period of the login date.
  hostsvc::YearAndPeriodOf(hostsvc::Calendar()->LoginDate(), intAccountYear, bytAccountPeriod);
  // 16.
  blnCtrlBinding = true;
  blnRefresh = false;
  blnPasteRec = false;
  // 17 to 19.
  FillDefaultColumns();
  LoadTotalLabels();
  LoadHeadFieldLabels(kHeadLabelsToLoad);
  // 20.
  InitFlexibleField();
  // 21.
  strRowCopy_.assign(static_cast<std::size_t>(window.GrdCol.Cols()), std::string());
  // 22. The input back colour.
  const Long inputBack = colors_.color(9);
  // Inputs 0, 1 and 2, inclusive.
  for (int i = 0; i <= 2; ++i) window.refInput(i).BackColor(inputBack);
  quantityEditor_->BackColor(inputBack);
  // 23. The partner and item lists.
  setRefer(1);
  // Input 1 gets Appearance and BorderStyle 1, while input 2 below gets 0 for both.
  window.refInput(1).Appearance(1);
  window.refInput(1).BorderStyle(1);
  setRefer(2);
  window.refInput(2).Appearance(0);
  window.refInput(2).BorderStyle(0);
  // 24. Every input off the sheet.
  for (host::HostControl* input : {static_cast<host::HostControl*>(&window.curInput()),
                                   static_cast<host::HostControl*>(&window.refInput(0)),
                                   static_cast<host::HostControl*>(&window.refInput(1)),
                                   static_cast<host::HostControl*>(&window.refInput(2)),
                                   static_cast<host::HostControl*>(&window.txtInput()),
                                   static_cast<host::HostControl*>(&window.dtmInput())})
    ParkInput(*input, kParked, kParked);
  // These two are moved directly, not through ParkInput, so parking them never touches the
  // current-input mark.
  window.QuanInput.Move(kParked, kParked);
  window.cmbInput.Move(kParked, kParked);  // the bill-type combo only stands over its field while chosen
  // 25.
  SetRight();
  // 26.
  dblOneTextWidth = window.TextWidth("a");
  // 27.
  blnQtyFromAux_ = hostsvc::Upper(hostsvc::Options()->GetOption("按辅助数量倒算数量", "帐套属性")) == "TRUE";
}

// When the parked control is the current input, MarkInputParked runs before the move. The width
// and height stay as they are.
void clsOrder::ParkInput(host::HostControl& input, double left, double top) {
  if (&input == ctlCurInput_) MarkInputParked();
  input.Move(static_cast<Long>(left), static_cast<Long>(top), input.Width(), input.Height());
}

// Every column in BillGridColumns overwrites its slot. A column outside the window's scope gets an
// empty descriptor instead of being skipped, so nothing from an earlier binding survives. For
// example, a Sale-scoped column in a purchase window ends up as GridColumnDescriptor{}.
void clsOrder::FillDefaultColumns() {
  const bool purchase = IsPurchase();
  const bool sale = !purchase;
  for (const BillGridColumn& c : BillGridColumns()) {
    const bool applies = c.scope == BillScope::Both || (c.scope == BillScope::Sale && sale) ||
                         (c.scope == BillScope::Purchase && purchase);
    GridColumnDescriptor d;
    if (applies) {
      d.bytIDColumn = c.idColumn;
      d.lngKind = c.kind;
      d.lngListType = c.listType;
      d.blnVisible = c.visible;
      d.blnAllowAdd = c.allowAdd;
      d.lngWidth = c.width;
      d.blnReadOnly = c.readOnly;
    }
    gridColumns_[static_cast<std::size_t>(c.index)] = d;
  }
}

// Makes one total label for each grid column from 1 to Cols. Each label's caption is cleared and
// ZOrder(0) brings it to the front, then label 1 gets its caption.
void clsOrder::LoadTotalLabels() {
  BillForm& w = Window();
  // A second binding finds the labels of the first one and keeps them.
  for (long i = 1; i <= w.GrdCol.Cols(); ++i) {
    const int index = static_cast<int>(i);
    ui::Label& label = w.lblTotal.Exists(index) ? w.lblTotal(index) : w.lblTotal.Load(index);
    label.Caption("");
    label.ZOrder(0);
  }
  w.lblTotal(1).Caption("合计");
}

// The extra pixel of height for field label 0 is added only while label 1 is not yet loaded, so
// binding again does not grow it each time. Label 0 is hidden while the array loads. headFields_
// is reset to its defaults even when count is zero.
void clsOrder::LoadHeadFieldLabels(int count) {
  if (count > 0) {
    BillForm& w = Window();
    const bool fresh = !w.lblField.Exists(1);
    w.lblFieldCaption(0).Visible(false);
    if (fresh) w.lblField(0).Height(w.lblField(0).Height() + lngTwipsPerPixelY_);
    w.lblField(0).Visible(false);
    for (int i = 1; i <= count; ++i) {
      ui::Label& caption = w.lblFieldCaption.Exists(i) ? w.lblFieldCaption(i) : w.lblFieldCaption.Load(i);
      caption.ZOrder(0);
      ui::Label& field = w.lblField.Exists(i) ? w.lblField(i) : w.lblField.Load(i);
      field.ZOrder(0);
    }
    w.lblFieldCaption(0).Visible(true);
    w.lblField(0).Visible(true);
  }
  for (int i = 0; i < brennick::HeadFieldCount; ++i) headFields_[static_cast<std::size_t>(i)] = DefaultHeadField(i);
}

// Uses the receipt type from step 4 of Form, so it must run after that step.
void clsOrder::InitFlexibleField() {
  host::FlexibleIn& flexible = Window().ctlFlexibleIn();
  flexible.clsBase(ModulePublic::mgclsBase.get());
  flexible.OrganizationID(hostsvc::Organization()->OrganizationID());
  flexible.ReceiptTypeID(lngReceiptTypeID_);
}

// The grid subclass takes paint and left-button messages. The window subclass takes paint, key-up,
// min-max info and position-changing messages. The key hook hands its cancel flag to
// HookHe_OnMessage.
void clsOrder::HookWindow() {
  BillForm& w = Window();
  // New objects replace those of an earlier binding; releasing those ends their subclassing.
  Unhook();
  mclsSubClass_ = std::make_unique<ui::WindowSubclass>();
  mclsSubClass_->hWnd(w.GrdCol.hWnd());
  for (ui::UINT msg : {ui::WM_PAINT, ui::WM_LBUTTONDOWN, ui::WM_LBUTTONDBLCLK, ui::WM_LBUTTONUP})
    mclsSubClass_->AddMessage(msg, true);
  // The handler's return value becomes the message result.
  mclsSubClass_->WndProc = [this](ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, ui::LRESULT& result) {
    result = mclsSubClass_WndProc(msg, wParam, lParam);
  };
  mclsHook_ = std::make_unique<ui::WindowSubclass>();
  mclsHook_->hWnd(w.hWnd());
  for (ui::UINT msg : {ui::WM_PAINT, ui::WM_KEYUP, ui::WM_GETMINMAXINFO, ui::WM_WINDOWPOSCHANGING})
    mclsHook_->AddMessage(msg, true);
  mclsHook_->WndProc = [this](ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam, ui::LRESULT& result) {
    result = mclsHook_WndProc(msg, wParam, lParam);
  };
  hookHe_ = std::make_unique<ui::HookHe>();
  hookHe_->hWnd(w.hWnd());
  hookHe_->OnMessage = [this](ui::HWND, ui::UINT msg, ui::WPARAM wParam, ui::LPARAM, std::int32_t& cancel) {
    HookHe_OnMessage(msg, wParam, cancel);
  };
}

// Resetting an empty unique_ptr does nothing, so both the destructor and HookWindow can call this
// at any time.
void clsOrder::Unhook() {
  mclsSubClass_.reset();
  mclsHook_.reset();
  hookHe_.reset();
}

}  // namespace brennick
