// The proposal dialog's frame: its controls, opening and closing, the four inputs and the calculation
// of the proposal with its one query.
#include "dialogs/frm_make_order.h"

#include <algorithm>
#include <exception>

#include "boundary/module_public.h"
#include "controller/host_access.h"
#include "dialogs/frm_make_order_detail.h"
#include "grid/grid.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/list_settings.h"
#include "host/objects.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/error.h"
#include "platform/text/number.h"
#include "platform/ui/data_binding.h"
#include "platform/ui/screen.h"

namespace brennick {

namespace mp = ModulePublic;
using namespace makeorder;

namespace {

constexpr const char* kHelpFile = "Hollin.chm";
// Identifies the grid's list settings, under which column widths are kept.
constexpr host::Long kGridListID = 999999999;
constexpr int kUnitCount = 5;
// kUnits, kDateUnits and the spin limits in UnitChanged all go by the same index; kWeek is the
// default and the fallback.
const char* const kUnits[kUnitCount] = {"年", "季", "月", "周", "天"};
constexpr int kWeek = 3;
const txt::DateUnit kDateUnits[kUnitCount] = {txt::DateUnit::Year, txt::DateUnit::Quarter, txt::DateUnit::Month,
                                              txt::DateUnit::Week, txt::DateUnit::Day};
constexpr const char* kAllPositions = "所有";
// Backspace, Tab and Enter key codes.
constexpr int kKeyBack = 8, kKeyTab = 9, kKeyEnter = 13;

// Indexed by grid column; the titles are matched again later, so the grid's columns must keep this
// order.
const char* const kLoadHeaders[frmMakeOrder::kColumns] = {
    "",         "选择",         "物资",           "规格型号",       "计量单位",       "供应商",       "最小库存量", "周平均销售量",
    "现有库存量", "预计本周到货量", "建议本周采购量", "建议本次采购量", "本币含税单价", "本币含税金额", "约定到货日期"};

// Query columns after the proposal's 14 (the leading empty column keeps the grid's column 0 empty).
enum QueryColumn : long {
  // Each value is the index of the query's column with the same meaning: customer 15, purchase
  // unit 16, factor 17, tax 18, tax rate 19, the six custom ids 20 to 25, then calculate-tax flag
  // 26 to base unit 32, which is why qCalcTax restarts at 26.
  qSupplier = 15,
  qUnit,
  qFactor,
  qTax,
  qTaxRate,
  qCustom0,
  qCalcTax = 26,
  qAuxUnit,
  qAuxFactor,
  qGroupFactor,
  qUnitDigits,
  qAuxDigits,
  qBaseUnit
};

int UnitIndex(std::string_view unit) {
  for (int i = 0; i < kUnitCount; ++i)
    if (unit == kUnits[i]) return i;
  // A unit text not in the list counts as week.
  return kWeek;
}

}  // namespace

namespace makeorder {

// An empty result means the text is no date, and callers test for it.
std::string NormalDate(std::string_view text) {
  const auto d = txt::TryParseDate(text);
  return d ? d->text() : std::string();
}

// Rounds to a whole number by formatting with "0" and reading the text back.
double Whole(double value) { return txt::Val(txt::Format(value, "0")); }

}  // namespace makeorder

// The position input's and the spin input's events.
struct frmMakeOrder::ListEvents final : host::ListTextEvents {
  explicit ListEvents(frmMakeOrder& d) : dialog(d) {}
  void Choose() override { dialog.PositionChosen(); }
  void NotFound() override { dialog.PositionNotFound(); }
  frmMakeOrder& dialog;
};

struct frmMakeOrder::SpinEvents final : host::TEditEvents {
  explicit SpinEvents(frmMakeOrder& d) : dialog(d) {}
  void Change() override { dialog.PeriodsChanged(); }
  frmMakeOrder& dialog;
};

// ---- The form ------------------------------------------------------------------------------------------------

frmMakeOrder::frmMakeOrder()
    : ui::Form("frmMakeOrder"),
      lblTitle(this, "lblTitle"),
      CboInput(this, "CboInput"),
      GrdCol(this, "GrdCol"),
      cmdOkCancel(this, "cmdOkCancel"),
      Frame1(this, "Frame1"),
      Label1(&Frame1, "Label1"),
      DATA1(this, "DATA1") {
  Caption(kCaption);
  BorderStyle(1);
  MaxButton(false);
  MinButton(false);
  ShowInTaskbar(false);
  StartUpPosition(2);
  KeyPreview(true);
  Move(0, 0, 8775, 5610);

  // The date, spin, position list and the two grid editors come from the host's object service and
  // are held through pointers.
  auto objects = hostsvc::Objects();
  dtmInput = objects->CreateCalendar(this, "dtmInput");
  SpinInput = objects->CreateSpinEdit(this, "SpinInput");
  lstPosition = objects->CreateListText(this, "lstPosition");
  curInput = objects->CreateCalEdit(this, "curInput");
  dtmPromise = objects->CreateCalendar(this, "dtmPromise");

  static constexpr struct {
    const char* caption;
    int left, top;
  } kTitles[] = {{"日期(&D)", 120, 90}, {"计算周期(&P)", 2340, 90}, {"销售数据参考最近(&R)          周", 4590, 90},
                 {"货位(&P)", 105, 375}};
  for (int i = 0; i < 4; ++i) {
    ui::Label& label = lblTitle.Add(i);
    label.AutoSize(true);
    label.Caption(kTitles[i].caption);
    label.Move(kTitles[i].left, kTitles[i].top);
  }
  dtmInput->Move(810, 60, 1185, 255);
  CboInput.Style(2);
  CboInput.Move(3360, 30, 945, 300);
  SpinInput->Move(6330, 60, 825, 255);
  lstPosition->Move(780, 360, 6630, 255);
  lstPosition->Control()->FontName("宋体");
  lstPosition->Control()->FontSize(9);
  GrdCol.Move(60, 645, 7365, 3885);
  GrdCol.DataSource(&DATA1);
  DATA1.Visible(false);

  static constexpr const char* kButtons[] = {"确定", "取消", "计算(&Q)", "全部选择(&A)", "条件选择(&S)", "全部取消(&C)"};
  // The six buttons stand in one column, each 390 below the one before: button 0 at 390, button 5
  // at 2340.
  for (int i = 0; i < 6; ++i) {
    ui::CommandButton& button = cmdOkCancel.Add(i);
    button.Style(1);
    button.Caption(kButtons[i]);
    button.Move(7500, 390 + 390 * i, 1210, 350);
  }
  cmdOkCancel(0).Tag("1001");
  cmdOkCancel(1).Tag("1002");

  Frame1.Caption("说明");
  Frame1.Move(60, 4620, 7365, 915);
  for (int i = 0; i < 3; ++i) Label1.Add(i).Move(120, 210 + 225 * i, 7100, 225);
  Label1(2).Caption("本对话框中物资数量采用十进制表示");

  // The tab order follows the places on the form, whichever way the controls were made.
  int tab = 0;
  // The three host-made controls take part through their inner Control().
  for (ui::Control* c : {dtmInput->Control(), static_cast<ui::Control*>(&CboInput), SpinInput->Control(),
                         lstPosition->Control(), static_cast<ui::Control*>(&GrdCol)})
    c->TabIndex(tab++);
  for (int i = 0; i < 6; ++i) cmdOkCancel(i).TabIndex(tab++);

  // The event sinks are members so they live as long as the controls that call them.
  mListEvents = std::make_unique<ListEvents>(*this);
  mSpinEvents = std::make_unique<SpinEvents>(*this);
  lstPosition->Advise(mListEvents.get());
  SpinInput->Advise(mSpinEvents.get());

  CboInput.Click = [this] { UnitChanged(); };
  SpinInput->Control()->Validate = [this](bool& cancel) { PeriodsValidate(cancel); };
  dtmInput->Control()->Validate = [this](bool& cancel) { DateValidate(cancel); };
  cmdOkCancel.Click = [this](int index) { ButtonClicked(index); };
  GrdCol.KeyPress = [this](int& key) { GridKeyPress(key); };
  GrdCol.MouseMove = [this](int, int, double x, double y) { GridMouseMove(x, y); };
  GrdCol.MouseUp = [this](int button, int, double x, double y) { GridMouseUp(button, x, y); };

  // Enter behaves as Tab on the plain inputs; the grid and its two editors keep Enter, and setting
  // key to 0 drops the original press.
  KeyDown = [this](int& key, int) {
    if (key != kKeyEnter) return;
    ui::Control* active = ActiveControl();
    if (!active || active == &GrdCol || active == curInput->Control() || active == dtmPromise->Control()) return;
    key = 0;
    mp::PostKey(static_cast<host::Long>(active->hWnd()), kKeyTab);
  };
  Load = [this] { Opening(); };
  // The first proposal is calculated on the first activation, after Opening has set
  // mblnCalculatePending, so it runs with the dialog already showing; later activations only set
  // the help file.
  Activate = [this] {
    ui::App::HelpFile(kHelpFile);
    if (!mblnCalculatePending) return;
    mblnCalculatePending = false;
    CalculateSuggestions();
  };
  QueryUnload = [this](bool& cancel, int) {
    // The hourglass marks a running calculation; closing then is refused.
    if (Busy()) cancel = true;
  };
  Unload = [this](bool&) { Closing(); };
}

frmMakeOrder::~frmMakeOrder() {
  // The grid goes before the controls it is bound to.
  mclsGrid.reset();
}

// Returns whatever mlngFirstOrderID holds after the modal dialog closes; if the dialog could not
// even be made the answer is 0.
host::Long frmMakeOrder::ShowMe(ui::Form* owner) {
  std::unique_ptr<frmMakeOrder> dialog;
  try {
    dialog = std::make_unique<frmMakeOrder>();
    dialog->mlngFirstOrderID = 0;
    dialog->Show(ui::vbModal, owner);
  } catch (...) {  // what was written stays written; the caller shows it
  }
  return dialog ? dialog->mlngFirstOrderID : 0;
}

bool frmMakeOrder::Busy() const { return MousePointer() == ui::vbHourglass; }

void frmMakeOrder::ShowPrompt(std::string_view text, std::string_view title) {
  mp::ShowMsg(static_cast<host::Long>(hWnd()), text, 8240, title);
}

std::string frmMakeOrder::BillDate() const { return dtmInput->Text(); }

// Both values are zeroed first, so a text that is no date leaves year and period at 0.
void frmMakeOrder::TakeYearAndPeriod(const std::string& date) {
  mintYear = 0;
  mbytPeriod = 0;
  if (txt::IsDate(date)) hostsvc::YearAndPeriodOf(NormalDate(date), mintYear, mbytPeriod);
}

// Grid row and record are linked through RowData; row 0, record 0 and any index beyond mRows give
// null.
const ProposalRow* frmMakeOrder::RowRecord(long gridRow) const {
  if (gridRow < 1 || gridRow >= GrdCol.Rows()) return nullptr;
  const long index = GrdCol.RowData(gridRow);
  if (index < 1 || index >= static_cast<long>(mRows.size())) return nullptr;
  return &mRows[static_cast<std::size_t>(index)];
}

// ---- Opening and closing ----------------------------------------------------------------------------------

void frmMakeOrder::Opening() {
  const int screenPointer = ui::Screen::MousePointer();
  ui::Screen::MousePointer(ui::vbHourglass);
  // Restores the screen pointer on every way out of Opening.
  struct RestorePointer {
    int pointer;
    ~RestorePointer() { ui::Screen::MousePointer(pointer); }
  } restorePointer{screenPointer};
  mp::RestoreFormLayout(this);

  host::AccountBaseService& base = hostsvc::Base();
  mstrAmountFormat = mp::DecimalFormat(base.AmountDecimals());
  mstrPriceFormat = mp::DecimalFormat(base.PriceDecimals());

  auto calendar = hostsvc::Calendar();
  const std::string login = calendar->LoginDate();
  // A login date that is no date is shown as it stands; DateValidate catches it when the input is
  // left.
  dtmInput->Text(txt::IsDate(login) ? NormalDate(login) : login);
  TakeYearAndPeriod(BillDate());

  for (const char* unit : kUnits) CboInput.AddItem(unit);
  // Twelve weeks is the default period.
  SpinInput->Text("12");
  CboInput.ListIndex(kWeek);

  // The grid is first bound with ColOfs(1) while titles and columns are set up, then ColOfs(2)
  // before styling; CalculateSuggestions repeats the same order.
  GrdCol.Redraw(false);
  mclsGrid = std::make_unique<Grid>();
  mclsGrid->BindGrid(&GrdCol);
  if (host::ListSettings* list = mclsGrid->ListSet()) list->ListID(kGridListID);
  mclsGrid->ColOfs(1);
  GrdCol.Cols(kColumns);
  // Column 0 is not counted among the list's fields.
  if (host::ListSettings* list = mclsGrid->ListSet()) list->FieldCount(kColumns - 1);
  for (long c = 0; c < kColumns; ++c) GrdCol.TextMatrix(0, c, kLoadHeaders[c]);
  SetupColumns();
  mclsGrid->ColOfs(2);
  mclsGrid->SetupStyle();
  mclsGrid->BeforeEdit = [this](bool& cancel) { GridBeforeEdit(cancel); };
  mclsGrid->DataValid = [this](bool& cancel) { GridDataValid(cancel); };
  mclsGrid->BeforeSave = [this](bool& cancel) { GridBeforeSave(cancel); };
  // The three amount columns take curInput as their editor and the promise date takes dtmPromise,
  // each tied to the choose column's title and kChosen.
  const GridEditor amount(*curInput), date(*dtmPromise);
  for (long c : {colSuggested, colPrice, colAmount})
    mclsGrid->SetEditText(kLoadHeaders[c], "", kLoadHeaders[colChoose], kChosen, amount);
  mclsGrid->SetEditText(kLoadHeaders[colPromiseDate], "", kLoadHeaders[colChoose], kChosen, date);

  try {
    // On failure mMarkPointer keeps the value it had.
    mMarkPointer = mp::LoadResPicture(kCursorPicture, 2);
  } catch (...) {  // the pointer is decoration
  }
  GrdCol.MouseIcon(mMarkPointer);
  GrdCol.MousePointer(ui::vbDefault);
  LoadColumnWidths();
  // Set after the saved widths are loaded, so a saved width can never reveal column 0.
  GrdCol.ColWidth(0, 0);
  mblnCalculatePending = true;
  GrdCol.Redraw(true);

  lstPosition->SeekCol("1,2,3");
  // Only active detail positions are offered, with the all-positions entry added; position ID 0
  // means every position.
  lstPosition->Recordset(hostsvc::Connection().OpenResultset(
      "SELECT lngPositionID,strPositionCode,strPositionName FROM Position "
      "WHERE blnIsInActive=0 AND blnIsDetail=1 ORDER BY strPositionCode",
      db::CursorType::Static));
  lstPosition->AddRefer(kAllPositions);
  lstPosition->Text(kAllPositions);
  mlngPositionID = 0;
}

// Each step that may throw sits in its own try so the rest still run.
void frmMakeOrder::Closing() {
  // Every step is tried: the dialog closes whatever one of them meets.
  try {
    DATA1.Close();
  } catch (...) {
  }
  SaveColumnWidths();
  try {
    mp::SaveFormLayout(this);
  } catch (...) {
  }
  try {
    mp::ReleaseResPicture(kCursorPicture);
  } catch (...) {
  }
  mHeaders = {};
  mColumnPlace = {};
  mRows.clear();
  // The grid goes last, after the data and state it shows are cleared.
  mclsGrid.reset();
}

// ---- The inputs ---------------------------------------------------------------------------------------------

void frmMakeOrder::UnitChanged() {
  const std::string unit = CboInput.Text();
  const int index = UnitIndex(unit);
  // Year and quarter allow 999 periods, month and week 9999, day 99999; switching from day with
  // 50000 to month cuts the count to 9999.
  const host::Long most = index <= 1 ? 999 : index <= 3 ? 9999 : 99999;
  SpinInput->Max(most);
  SpinInput->MaxLength(index <= 1 ? 3 : index <= 3 ? 4 : 5);
  if (mp::StrToDbl(SpinInput->Text()) > most) SpinInput->Text(std::to_string(most));
  // The captions and the two formula lines name the unit chosen.
  lblTitle(2).Caption("销售数据参考最近(&R)          " + unit);
  Label1(0).Caption("建议每" + unit + "采购量 = 最小库存量 + " + unit + "平均销售量");
  Label1(1).Caption("建议本次采购量 = 建议每" + unit + "采购量 - 现有库存量 - 预计本" + unit + "到货量");
}

void frmMakeOrder::PeriodsChanged() {
  // Posted: the Backspace arrives after this event and takes back the point just typed.
  if (mp::ContainsAnyChar(SpinInput->Text(), ".")) mp::PostKey(SpinInput->hWnd(), kKeyBack);
}

void frmMakeOrder::PeriodsValidate(bool& cancel) {
  const std::string text = SpinInput->Text();
  // "12" passes; "12.5" or text that is no number is refused.
  if (txt::IsNumeric(text) && mp::StrToDbl(text) == static_cast<double>(mp::StrToLng(text))) return;
  ShowPrompt("请输入一个整数！", kPrompt);
  cancel = true;
}

// An empty or unparsable date goes back to the login date, one before the account's start goes to
// that start, and in every case year and period are read again from what the input ends up
// holding.
void frmMakeOrder::DateValidate(bool& cancel) {
  auto calendar = hostsvc::Calendar();
  const std::string text = hostsvc::Trim(BillDate());
  if (text.empty()) {
    ShowPrompt("制单日不能为空！", kPrompt);
    dtmInput->Text(NormalDate(calendar->LoginDate()));
    cancel = true;
  } else if (!txt::IsDate(text)) {
    // A text that is no date would reach the calendar and the orders' dates as it stands.
    ShowPrompt("制单日期非法！", kPrompt);
    dtmInput->Text(NormalDate(calendar->LoginDate()));
    cancel = true;
  } else if (NormalDate(text) < NormalDate(calendar->AccountStartDate())) {
    ShowPrompt("制单日不能小于账套启用日期！", kPrompt);
    dtmInput->Text(NormalDate(calendar->AccountStartDate()));
    cancel = true;
  } else {
    dtmInput->Text(NormalDate(text));
  }
  TakeYearAndPeriod(BillDate());
}

void frmMakeOrder::PositionChosen() {
  const std::string text = lstPosition->Text();
  if (text == kAllPositions) {
    mlngPositionID = 0;
  } else if (hostsvc::Trim(text).empty()) {
    mlngPositionID = 0;
    lstPosition->Text(kAllPositions);
  } else {
    mlngPositionID = lstPosition->Id();
  }
  // Recalculates only while showing; the first calculation is left to Activate.
  if (Visible()) CalculateSuggestions();
}

void frmMakeOrder::PositionNotFound() {
  mp::ShowMsg(static_cast<host::Long>(hWnd()), "选择的货位不存在!", 8240, Caption());
  lstPosition->Text(kAllPositions);
  // The text now says every position: the proposal and the orders follow it, not a position the
  // text no longer shows.
  if (mlngPositionID != 0) {
    mlngPositionID = 0;
    if (Visible()) CalculateSuggestions();
  }
}

void frmMakeOrder::ButtonClicked(int index) {
  if (Busy()) return;
  switch (index) {
    case 0:
      OkCommand();
      break;
    case 1:
      ui::Unload(*this);
      break;
    case 2:
      CalculateSuggestions();
      break;
    case 3:
      ChooseAll(true);
      break;
    case 4:
      SelectByCondition();
      break;
    case 5:
      ChooseAll(false);
      break;
    default:
      break;
  }
}

// ---- The calculation ------------------------------------------------------------------------------------------

std::string frmMakeOrder::ProposalSql(std::string_view unit, bool onePosition) {
  const std::string u(unit);
  const std::string daily = onePosition ? "positiondaily" : "ItemDaily2";
  const std::string position = onePosition ? " AND lngPositionID = ?5" : "";
  std::string sql =
      "SELECT '' AS c0, Item.lngItemID AS \"选择\", Item.strItemCode || ' ' || Item.strItemName AS \"物资\", "
      "Item.strItemStyle AS \"规格型号\", ItemUnit.strUnitName AS \"计量单位\", "
      "Customer.strCustomerCode || ' ' || Customer.strCustomerName AS \"供应商\", ";
  // For one position the minimum stock comes from ItemPosition and is 0 where the item has no row
  // there.
  sql += onePosition ? "NVL(ItemPosition.dblMinUnitsInStock,0)" : "Item.dblMinUnitsInStock";
  sql += " AS \"最小库存量\", QAVG.dblQuantity AS \"" + u + "平均销售量\", QNOW.dblQuantity AS \"现有库存量\", " +
         "QNEXT.dblQuantity AS \"预计本" + u + "到货量\", 0 AS \"建议每" + u + "采购量\", 0 AS \"建议本次采购量\", " +
         "Item.dblPurchasePrice1 AS \"本币含税单价\", 0 AS \"本币含税金额\", ?1 AS \"约定到货日期\", "
         "Customer.lngCustomerID, ItemUnit.lngUnitID, ItemUnit.dblFactor, Tax.lngTaxID, Tax.dblPurchaseTaxRate";
  // Each custom column is 0 when the item does not use that custom field.
  for (int k = 0; k < 6; ++k) {
    const std::string n = std::to_string(k);
    sql += ", DECODE(Item.blnUseCustom" + n + ",1,Item.lngCustomID" + n + ",0) AS lngCustomID" + n;
  }
  sql +=
      ", ItemNature.bytCalcTax, ItemUnitAux.lngUnitID AS lngAuxUnitID, ItemUnitAux.dblFactor AS dblAuxFactor, "
      "Item.dblGroupFactor, ItemUnit.bytDigit, ItemUnitAux.bytDigit AS bytAuxDigit, Item.lngUnitID AS lngBaseUnitID "
      "FROM Item JOIN ItemNature ON ItemNature.lngItemNatureID = Item.lngItemNatureID "
      "JOIN ItemUnit ON ItemUnit.lngUnitID = Item.lngPurchaseUnitID "
      "LEFT JOIN ItemUnit ItemUnitAux ON ItemUnitAux.lngUnitID = Item.lngAssistantPurUnitID "
      "JOIN Customer ON Customer.lngCustomerID = Item.lngCustomerID "
      "JOIN Tax ON Tax.lngTaxID = ItemNature.lngTaxID "
      "LEFT JOIN (SELECT lngItemID, SUM(dblSaleQuantity + dblLendQuantity + dblStageQuantity) / ?4 AS dblQuantity "
      "FROM " + daily + " WHERE strDate >= ?2 AND strDate <= ?1" + position +
      " GROUP BY lngItemID) QAVG ON QAVG.lngItemID = Item.lngItemID "
      "LEFT JOIN (SELECT lngItemID, SUM(dblPurchaseQuantity + dblEntrustInQuantity + dblInQuantity + "
      "dblCheckUpQuantity - dblSaleQuantity - dblLendQuantity - dblStageQuantity - dblEntrustOutQuantity - "
      "dblOutQuantity - dblCheckDownQuantity) AS dblQuantity FROM " + daily + " WHERE strDate <= ?1" + position +
      " GROUP BY lngItemID) QNOW ON QNOW.lngItemID = Item.lngItemID "
      "LEFT JOIN (SELECT lngItemID, SUM(dblQuantity - dblReceiveQuantity) AS dblQuantity FROM PurchaseOrderDetail "
      "WHERE strPromiseDate >= ?1 AND strPromiseDate < ?3" + position +
      " GROUP BY lngItemID) QNEXT ON QNEXT.lngItemID = Item.lngItemID ";
  if (onePosition)
    sql += "LEFT JOIN ItemPosition ON ItemPosition.lngItemID = Item.lngItemID AND ItemPosition.lngPositionID = ?5 ";
  sql +=
      "WHERE Item.lngCustomerID<>0 AND Item.blnIsInActive=0 AND NOT (Item.blnIsCombination=1 AND "
      "Item.blnIsAssembly=0) AND (Customer.strCategory='1' OR Customer.strCategory='3' OR "
      "Customer.strCategory='4') AND ItemNature.strItemCategory='1' ORDER BY Item.strItemCode";
  return sql;
}

// The window runs n units back from the bill date; with week and 12 it starts 12 weeks before, and
// arrivals are counted up to one week after.
void frmMakeOrder::CalculateSuggestions() {
  const std::string date = NormalDate(BillDate());
  if (date.empty()) {
    ShowPrompt("制单日期非法！", kPrompt);
    return;
  }
  const txt::Date D = txt::ParseDate(date);
  const int unitIndex = UnitIndex(CboInput.Text());
  const txt::DateUnit unit = kDateUnits[unitIndex];
  long n = mp::StrToLng(SpinInput->Text());

  std::string next, start;
  txt::Date S;
  try {
    next = txt::DateAdd(unit, 1, D).text();
  } catch (const txt::Error&) {
    // A date past the calendar's end leaves the arrival window open to the last date.
    next = "9999-12-31";
  }
  try {
    S = txt::DateAdd(unit, -n, D);
  } catch (const txt::Error&) {
    S = txt::Date::FromYmd(100, 1, 1);  // earlier than any account set: clipped below
  }
  start = S.text();
  const std::string accountStart = NormalDate(hostsvc::Calendar()->AccountStartDate());
  // When the window reaches before the account start, it is clipped and n recounted: if DateDiff
  // gives 5 and going back 5 units from the bill date does not land on the start, n becomes 6.
  if (!accountStart.empty() && start < accountStart) {
    start = accountStart;
    S = txt::ParseDate(start);
    n = txt::DateDiff(unit, S, D);
    // A partial first period counts as a whole one.
    if (unit != txt::DateUnit::Day && txt::DateAdd(unit, -n, D) != S) ++n;
  }
  // Covers a spin value of 0 as well as a start on or after the bill date.
  if (n <= 0) {
    ShowPrompt("计算周期数小于等于0，不能计算！", kPrompt);
    return;
  }

  // The hourglass makes Busy true, which blocks the buttons and closing until Restore puts the
  // default pointer back.
  MousePointer(ui::vbHourglass);
  GrdCol.Redraw(false);
  struct Restore {
    frmMakeOrder& d;
    ~Restore() {
      d.GrdCol.Redraw(true);
      d.MousePointer(ui::vbDefault);
    }
  } restore{*this};
  try {
    mclsGrid->ColOfs(1);
    db::Params params{date, start, next, static_cast<double>(n)};
    // The position is added only as ?5, in the order ProposalSql numbers its parameters.
    if (mlngPositionID != 0) params.emplace_back(mlngPositionID);
    auto rs = hostsvc::Connection().OpenResultset(ProposalSql(kUnits[unitIndex], mlngPositionID != 0),
                                                   db::CursorType::Static, db::LockType::ReadOnly, params);
    // DATA1 is the grid's data source, so the grid rows now come from this result; the result set
    // itself is no longer needed.
    DATA1.Resultset(ui::MakeDataTable(*rs));
    rs->Close();
    mstrUnit = kUnits[unitIndex];

    // One record per grid row with the grid row as index; row 0 stays an empty record.
    mRows.assign(static_cast<std::size_t>(std::max(1L, GrdCol.Rows())), ProposalRow{});
    for (long r = GrdCol.FixedRows(); r < GrdCol.Rows(); ++r) FillProposalRow(r);
    // Cutting back to kColumns drops the query's columns from 15 on, after FillProposalRow has
    // moved their values into mRows.
    GrdCol.Cols(kColumns);
    GrdCol.TextMatrix(0, 0, "");
    SetupColumns();
    EditableColumns();
    mclsGrid->ColOfs(2);
    mclsGrid->SetupStyle();
    // Styling gives the grid its own pointer picture; the marks keep the host's.
    GrdCol.MouseIcon(mMarkPointer);
  } catch (const std::exception& e) {
    // The grid shows what it held; the buyer learns why nothing new came.
    ShowPrompt(std::string("建议采购量没有算出：") + e.what(), kPrompt);
  }
}

// Quantities and price come from the query in the base unit; quantities are shown divided by the
// unit factor and the price multiplied by it, so with minimum 10, average 5, stock 8, arriving 3,
// factor 2 and price 3 the suggestion is 15 - 8 - 3 = 4, shown as 2.0000, the price as 6 and the
// amount as 12.
void frmMakeOrder::FillProposalRow(long r) {
  auto cell = [&](long c) { return mp::StrToDbl(GrdCol.TextMatrix(r, c)); };
  ProposalRow& rec = mRows[static_cast<std::size_t>(r)];
  // A unit without a factor counts as the base unit, as the host's conversions take it.
  double f = cell(qFactor);
  if (f == 0) f = 1;
  rec.unitFactor = f;
  // RowRecord reads this index back.
  GrdCol.RowData(r, r);
  // The query put the item ID in the choose column; it moves into the record and the column is
  // cleared for the mark.
  rec.itemID = mp::StrToLng(GrdCol.TextMatrix(r, colChoose));
  GrdCol.TextMatrix(r, colChoose, "");

  const double m = cell(colMinStock), h = cell(colStock), e = cell(colArriving), p = cell(colPrice);
  const double a = Whole(cell(colAverage));
  const double w = m + a;
  double n = w - h - e;
  if (n < 0) n = 0;
  const double perPeriod = w <= 0 ? 0 : Whole(w);
  const double suggested = n <= 0 ? 0 : Whole(n);
  GrdCol.TextMatrix(r, colPrice, p <= 0 ? std::string() : txt::Format(p * f, mstrPriceFormat));
  GrdCol.TextMatrix(r, colAmount, n * p <= 0 ? std::string() : txt::Format(n * p, mstrAmountFormat));

  rec.supplierID = mp::StrToLng(GrdCol.TextMatrix(r, qSupplier));
  rec.unitID = mp::StrToLng(GrdCol.TextMatrix(r, qUnit));
  rec.taxID = mp::StrToLng(GrdCol.TextMatrix(r, qTax));
  const double rate = cell(qTaxRate);
  // When the calculate-tax flag is "1" the rate is taken as included in the price: a rate of 17
  // gives 1/(1 - 0.17) - 1, about 0.2048; otherwise it gives 0.17.
  rec.taxFactor = hostsvc::Trim(GrdCol.TextMatrix(r, qCalcTax)) == "1" ? 1 / (1 - rate / 100) - 1 : rate / 100;
  for (long k = 0; k < 6; ++k) rec.customIDs[static_cast<std::size_t>(k)] = mp::StrToLng(GrdCol.TextMatrix(r, qCustom0 + k));
  rec.auxUnitID = mp::StrToLng(GrdCol.TextMatrix(r, qAuxUnit));
  rec.auxFactor = cell(qAuxFactor);
  rec.groupFactor = cell(qGroupFactor);
  rec.unitDigits = mp::StrToLng(GrdCol.TextMatrix(r, qUnitDigits));
  rec.auxDigits = mp::StrToLng(GrdCol.TextMatrix(r, qAuxDigits));
  rec.baseUnitID = mp::StrToLng(GrdCol.TextMatrix(r, qBaseUnit));

  // The six values must follow the column order from colMinStock to colSuggested.
  const double shown[] = {m, a, h, e, perPeriod, suggested};
  for (long c = colMinStock; c <= colSuggested; ++c)
    GrdCol.TextMatrix(r, c, txt::Format(shown[c - colMinStock] / f, "0.0000"));
}

void frmMakeOrder::SetupColumns() {
  for (long c = 0; c < kColumns && c < GrdCol.Cols(); ++c) {
    // Text columns up to the supplier align left, the numbers right.
    GrdCol.ColAlignment(c, c <= colSupplier ? ui::flexAlignLeftCenter : ui::flexAlignRightCenter);
    mHeaders[static_cast<std::size_t>(c)] = GrdCol.TextMatrix(0, c);
    // Each column starts at its own place, and mHeaders keeps the title that EditableColumns looks
    // columns up by.
    mColumnPlace[static_cast<std::size_t>(c)] = c;
  }
}

void frmMakeOrder::EditableColumns() {
  // The columns are rebuilt in their first order: the four editable ones are found by their titles
  // again, whatever the buyer dragged where before.
  mclsGrid->InitAllReadOnlyProperty();
  for (long c : {colSuggested, colPrice, colAmount, colPromiseDate}) {
    const std::string& title = mHeaders[static_cast<std::size_t>(c)];
    mclsGrid->SetEditText(title, "", mHeaders[colChoose], kChosen);
    mclsGrid->EditType(c, c == colPromiseDate ? 4 : 2);
  }
}

}  // namespace brennick
