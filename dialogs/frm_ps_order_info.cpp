/*
 * Shows, modally, the stock document lines that executed one stored sale or purchase order, with
 * the order's head and the totals of amount and tax. PSOrder drives everything in order: it sets
 * bz_, loads the form, opens the query from ExecutionListSql, copies the bill window's head, binds
 * the rows into grdList through DatGrid, reformats the cells, hides the helper columns and writes
 * the totals into the hlb labels. OnLoad builds the Grid and picks captions from bz_, and OnResize
 * lays the head out in three rows and three columns. Double-click, Enter or button 1 unload the
 * dialog and then ask the host to show the chosen document.
 */
#include "dialogs/frm_ps_order_info.h"

#include <algorithm>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_kind.h"
#include "controller/host_access.h"
#include "grid/grid.h"
#include "host/account_base.h"
#include "host/main_window.h"
#include "platform/db/db.h"
#include "platform/text/number.h"
#include "platform/ui/data_binding.h"
#include "platform/ui/screen.h"

namespace brennick {

namespace mp = ModulePublic;
using host::Long;

namespace {

// Result columns of the list; the grid's column k shows result column k.
enum Column : long {
  // Must follow the column order of the SELECT in ExecutionListSql: FormatRows reads the grid and
  // ShowExecutionTotals reads the resultset by these same indices.
  colActivityID = 0,
  colDate,
  colTypeName,
  colNumber,
  colItem,
  colQuantity,
  colPrice,
  colDiscount,
  colAmount,
  colTaxRate,
  colTax,
  colFactor,
  colActivityType,
  colCurrencyDec,
  colUnitName,
  colUnitDigits,
};

// Must equal the SQL aliases of the amount and tax columns, because ShowExecutionTotals finds the
// total columns by comparing header texts.
constexpr const char* kAmountHeader = "不含税金额";
constexpr const char* kTaxHeader = "税额";
// Resource ids loaded in OnLoad and released again in OnUnload.
constexpr Long kCloseIcon = 1022, kOpenIcon = 1010, kFormIcon = 139;
// OnResize grows the form back to at least this width and height.
constexpr double kMinWidth = 7400, kMinHeight = 4800;
// Design tops of the head's three rows.
constexpr double kRowTop[3] = {360, 795, 1290};

// The stock documents of the executing types that are not void, line by line, for one order that is
// not void. Item, tax, type, unit and currency are outer-joined so that a missing one shows empty
// cells instead of losing the line.
std::string ExecutionListSql(bool purchase) {
  // The policy supplies the head and detail tables, their keys and the list of receipt types that
  // count as executing.
  const BillKindPolicy& kind = purchase ? PurchaseOrderPolicy() : SaleOrderPolicy();
  const std::string head = kind.headTable, detail = kind.detailTable;
  // The tax rate column depends on the order's direction; a rate of 0 becomes NULL, so its cell
  // stays empty.
  const std::string rate = purchase ? "Tax.dblPurchaseTaxRate" : "Tax.dblSaleTaxRate";
  std::string sql;
  sql.append("SELECT ItemActivity.lngActivityID AS ID1, ItemActivity.strDate AS 日期, ")
      .append("ReceiptType.strReceiptTypeName AS 单据类型, ")
      .append("Ltrim(CONCAT(ItemActivity.strReceiptNO, LPAD(ItemActivity.lngReceiptNO, 4, '0'))) AS 单据号, ")
      .append("CONCAT(Item.strItemCode, ' ', Item.strItemName, ' ', Item.strItemStyle) AS 物资编码名称及规格, ")
      .append("ItemActivityDetail.dblQuantity AS 数量, ")
      .append("ItemActivityDetail.dblCurrPrice * ItemUnit.dblFactor AS 不含税单价, ")
      .append("to_char(ItemActivityDetail.dblDiscountRate, '999.00') AS \"扣率％\", ")
      .append("ItemActivityDetail.dblCurrAmount AS 不含税金额, ")
      .append("DECODE(").append(rate).append(", 0, NULL, ").append(rate).append(") AS \"税率％\", ");
  // Purchase tax is passed through as is, while a sale tax of 0 becomes NULL; in the grid
  // NumberCell blanks both, and the totals read NULL as 0.
  if (purchase)
    sql.append("ItemActivityDetail.dblCurrTaxAmount AS 税额, ");
  else
    sql.append("DECODE(ItemActivityDetail.dblCurrTaxAmount, 0, NULL, ItemActivityDetail.dblCurrTaxAmount) AS 税额, ");
  // These hidden helper columns feed FormatRows and OpenSelectedDocument; their positions must
  // stay in step with the Column enum.
  sql.append("ItemUnit.dblFactor AS dblFactor, ItemActivity.lngActivityTypeId AS ID2, ")
      .append("CurrencyS.bytCurrencyDec AS bytCurrencyDec, ItemUnit.strUnitName AS strUnitName, ")
      .append("ItemUnit.Bytdigit AS Bytdigit FROM ")
      .append(head)
      .append(" JOIN ")
      .append(detail)
      .append(" ON ")
      .append(detail).append(".").append(kind.headKey)
      .append(" = ")
      .append(head).append(".").append(kind.headKey)
      .append(" JOIN ItemActivityDetail ON ItemActivityDetail.lngOrderDetailID = ")
      .append(detail).append(".").append(kind.detailKey)
      .append(" JOIN ItemActivity ON ItemActivity.lngActivityID = ItemActivityDetail.lngActivityID")
      .append(" LEFT JOIN Item ON Item.lngItemID = ItemActivityDetail.lngItemID")
      .append(" LEFT JOIN Tax ON Tax.lngTaxID = ItemActivityDetail.lngTaxID")
      .append(" LEFT JOIN ReceiptType ON ReceiptType.lngReceiptTypeID = ItemActivity.lngReceiptTypeID")
      .append(" LEFT JOIN ItemUnit ON ItemUnit.lngUnitID = ItemActivityDetail.lngUnitID")
      .append(" LEFT JOIN CurrencyS ON CurrencyS.lngCurrencyID = ItemActivity.lngCurrencyID WHERE ")
      .append(head).append(".").append(kind.headKey)
      .append(" = ?1 AND ItemActivity.lngReceiptTypeID IN (")
      .append(kind.executingReceiptTypes)
      .append(") AND ")
      .append(head)
      .append(".blnIsVoid = 0 AND ItemActivity.blnIsVoid = 0");
  // The one parameter, ?1, is the order's head key, bound by OpenExecutionList.
  return sql;
}

// A number for a cell: blank for 0, else in the pattern.
std::string NumberCell(double value, const std::string& pattern) {
  // Zero yields an empty cell, so 0 shows blank while 12.5 is formatted with the given pattern.
  return value == 0 ? std::string() : txt::Format(value, pattern);
}

// The bill window's pointer shows the wait until the scope ends, whichever way it ends.
class WaitPointer {
 public:
  // alive_ is captured so that Restore leaves the pointer alone once the window is gone.
  explicit WaitPointer(ui::Window& window) : window_(window), alive_(window.alive()), before_(window.MousePointer()) {
    window_.MousePointer(ui::vbHourglass);
  }
  ~WaitPointer() { Restore(); }
  // Restore runs at most once, so an early call before the modal Show makes the destructor a
  // no-op.
  void Restore() {
    if (done_) return;
    done_ = true;
    if (alive_) window_.MousePointer(before_);
  }
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;

 private:
  ui::Window& window_;
  ui::Window::Alive alive_;
  int before_;
  bool done_ = false;
};

}  // namespace

// Sets up the head panel, the list and the two buttons at design positions, which OnResize later
// recomputes, and wires the events.
frmPSOderInfo::frmPSOderInfo()
    : ui::Form("frmPSOderInfo"),
      Label2(this, "Label2"),
      Shape1(this, "Shape1"),
      Label1(this, "Label1"),
      lblField(this, "lblField"),
      Label3(this, "Label3"),
      grdList(this, "grdList"),
      hlb(this, "hlb"),
      Cmdbutton(this, "Cmdbutton"),
      DatGrid(this, "DatGrid") {
  BorderStyle(2);
  MinButton(false);
  ShowInTaskbar(false);
  KeyPreview(false);
  Move(0, 0, 12600, 6600);

  Label2.Move(50, 0, 1155, 210);
  Label2.BackStyle(0);
  Label2.ForeColor(ui::RGB(0, 0, 128));

  // The shadow first, so that the panel and its texts lie over it.
  ui::Shape& shadow = Shape1.Add(0);
  shadow.Move(85, 285, 8000, 1395);
  shadow.BackStyle(1);
  shadow.BackColor(ui::RGB(128, 128, 128));
  shadow.BorderColor(ui::RGB(128, 128, 128));
  ui::Shape& panel = Shape1.Add(1);
  panel.Move(50, 210, 8000, 1395);
  panel.BackStyle(1);
  panel.BackColor(ui::RGB(255, 255, 255));
  panel.BorderColor(ui::RGB(0, 0, 0));

  // Caption i labels lblField(i), which CopyHead fills from the bill window.
  static constexpr const char* kCaptions[8] = {"单位", "单据号", "付款条件", "日期",
                                               "币种", "科室", "业务员", "金额"};
  // The row of the head each caption and its field stand in.
  static constexpr int kRowOf[8] = {0, 1, 2, 1, 2, 0, 1, 2};
  // Captions start at 165 and fields at 585, on the row top that kRowOf gives.
  for (int i = 0; i < 8; ++i) {
    ui::Label& caption = Label1.Add(i);
    caption.Caption(kCaptions[i]);
    caption.BackStyle(0);
    caption.Move(165, kRowTop[kRowOf[i]], 420, 255);
    ui::Label& field = lblField.Add(i);
    field.BackStyle(0);
    field.ForeColor(ui::RGB(0, 0, 128));
    field.Move(585, kRowTop[kRowOf[i]], 1200, 255);
  }

  Label3.Move(50, 1680, 1035, 270);
  Label3.BackStyle(0);
  Label3.ForeColor(ui::RGB(0, 0, 128));

  grdList.Move(50, 1950, 8300, 4000);
  grdList.SelectionMode(ui::flexSelectionByRow);
  // PSOrder later hands DatGrid the rows, and through it they reach grdList.
  grdList.DataSource(&DatGrid);

  hlb.Add(0);

  for (int i = 0; i < 2; ++i) {
    ui::CommandButton& button = Cmdbutton.Add(i);
    button.Style(1);
    button.Move(8425, 210 + i * 760, 900, 660);
  }
  // Esc clicks button 0, which closes the dialog.
  Cmdbutton(0).Cancel(true);

  Load = [this] { OnLoad(); };
  Activate = [] { ui::App::HelpFile("Hollin.chm"); };
  Resize = [this] { OnResize(); };
  Unload = [this](bool&) { OnUnload(); };
  // Index 0 is close; index 1 opens the selected document.
  Cmdbutton.Click = [this](int Index) {
    if (Index == 0)
      CloseDialog();
    else
      OpenSelectedDocument();
  };
  grdList.DblClick = [this] {
    // A MouseRow of 0 is the header row, so a double-click there opens nothing.
    if (grdList.MouseRow() > 0) OpenSelectedDocument();
  };
  grdList.KeyPress = [this](int& KeyAscii) {
    // Key code 13 is Enter.
    if (KeyAscii == 13) OpenSelectedDocument();
  };
}

// The grid goes before the controls it drives.
frmPSOderInfo::~frmPSOderInfo() { grid_.reset(); }

// ---- Load, layout and unload ------------------------------------------------------------------------------

void frmPSOderInfo::OnLoad() {
  // A grid left from an earlier showing is dropped here rather than at the unload, which may come from
  // inside one of that grid's own events.
  grid_ = std::make_unique<Grid>();
  grid_->BindGrid(&grdList);
  grid_->ShowTotal(true);
  grdList.Cols(15);
  grid_->Form(GridOwner{this, &hlb});

  // bz_ must already be set here, since it chooses the captions and the help context.
  if (bz_) {
    Caption("采购订单执行情况");
    Label2.Caption("采购订单信息");
    Label3.Caption("采购情况");
    HelpContextID(910003);
  } else {
    Caption("销售订单执行情况");
    Label2.Caption("销售订单信息");
    Label3.Caption("销售情况");
    HelpContextID(910050);
  }
  // The pictures are decoration: a host without them leaves the buttons plain.
  try {
    Cmdbutton(0).Picture(mp::LoadResPicture(kCloseIcon, 0));
    Cmdbutton(1).Picture(mp::LoadResPicture(kOpenIcon, 0));
    Icon(mp::LoadResPicture(kFormIcon, 1));
  } catch (...) {
  }
  // Centres the form on the screen.
  Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
}

void frmPSOderInfo::OnUnload() {
  // Each picture is released on its own, so one failure does not keep the others.
  for (Long picture : {kCloseIcon, kOpenIcon, kFormIcon}) {
    try {
      mp::ReleaseResPicture(picture);
    } catch (...) {
    }
  }
  // list_ is still held only when the list had rows; it is closed and dropped here.
  if (list_) {
    try {
      list_->Close();
    } catch (...) {
    }
    list_.reset();
  }
}

void frmPSOderInfo::OnResize() {
  // The Move below raises Resize again; laying_ turns that nested call into a no-op, and Done
  // clears the flag on every exit.
  if (laying_ || WindowState() == ui::vbMinimized) return;
  laying_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{laying_};

  if (Width() < kMinWidth || Height() < kMinHeight)
    Move(Left(), Top(), std::max(Width(), kMinWidth), std::max(Height(), kMinHeight));

  std::vector<ui::Window*> moved = {&Label2, &Shape1(1), &Shape1(0), &Label3, &grdList, &Cmdbutton(0), &Cmdbutton(1)};
  for (int i = 0; i < 8; ++i) {
    moved.push_back(&Label1(i));
    moved.push_back(&lblField(i));
  }
  // Hidden while they move and shown again at the end, so each Move does not repaint.
  for (ui::Window* w : moved) w->Visible(false);

  const double innerWidth = ScaleWidth(), innerHeight = ScaleHeight();
  const double buttonWidth = Cmdbutton(0).Width();
  Label2.Move(50, 0, 1155, 210);
  ui::Shape& panel = Shape1(1);
  // Leaves room on the right for the button column plus a 300 margin; the max keeps the width from
  // going negative on a narrow form.
  panel.Move(50, Label2.Height(), std::max(0.0, innerWidth - buttonWidth - 300), panel.Height());
  Shape1(0).Move(85, panel.Top() + 75, panel.Width(), panel.Height());
  Label3.Move(50, Shape1(0).Top() + Shape1(0).Height(), 1035, 270);
  const double listTop = Label3.Top() + Label3.Height();
  // The grid runs from just under Label3 down to 320 above the inner bottom.
  grdList.Move(50, listTop, std::max(0.0, innerWidth - buttonWidth - 225), std::max(0.0, innerHeight - listTop - 320));

  auto rightOf = [](const ui::Window& w) { return w.Left() + w.Width(); };
  auto place = [](ui::Window& w, double left, double top, double width) {
    w.Move(left, top, std::max(0.0, width), w.Height());
  };
  const double panelWidth = panel.Width();
  // First column.
  place(Label1(0), 165, kRowTop[0], 420);
  place(Label1(1), 165, kRowTop[1], 675);
  place(Label1(2), 165, kRowTop[2], 752);
  // Field 0 spans two thirds of the panel and each later column one third: with a panel 9000 wide
  // and caption 0 at 420, field 0 gets 5580 and half is (420+5580)/2 = 3000.
  place(lblField(0), rightOf(Label1(0)), kRowTop[0], panelWidth * 2 / 3 - Label1(0).Width());
  const double half = (Label1(0).Width() + lblField(0).Width()) / 2;
  place(lblField(1), rightOf(Label1(1)), kRowTop[1], half - Label1(1).Width());
  place(lblField(2), rightOf(Label1(2)) + 50, kRowTop[2], half - Label1(1).Width() - 140);
  // Second column.
  place(Label1(3), rightOf(lblField(1)), kRowTop[1], 420);
  place(Label1(4), rightOf(lblField(1)), kRowTop[2], 420);
  place(lblField(3), rightOf(Label1(3)), kRowTop[1], half - Label1(3).Width());
  place(lblField(4), rightOf(Label1(4)), kRowTop[2], half - Label1(4).Width());
  // Third column: each field ends 180 before the panel's right edge.
  place(Label1(5), rightOf(lblField(0)), kRowTop[0], 420);
  place(Label1(6), rightOf(lblField(3)), kRowTop[1], 675);
  place(Label1(7), rightOf(lblField(4)), kRowTop[2], 420);
  // The third column's fields end 180 before the panel's right edge, whatever its width.
  for (int i : {5, 6, 7})
    place(lblField(i), rightOf(Label1(i)), Label1(i).Top(), panelWidth - Label1(i).Left() - Label1(i).Width() - 180);

  // The buttons sit 75 right of the grid, level with the panel's top and 100 apart.
  Cmdbutton(0).Move(rightOf(grdList) + 75, panel.Top());
  Cmdbutton(1).Move(rightOf(grdList) + 75, Cmdbutton(0).Top() + Cmdbutton(0).Height() + 100);

  for (ui::Window* w : moved) w->Visible(true);
  // Runs only once the grid exists and grdList already has its new size.
  if (grid_) grid_->TotalRowAdjust();
  Refresh();
}

void frmPSOderInfo::CloseDialog() { ui::Unload(*this); }

// ---- Filling and showing ---------------------------------------------------------------------------------

std::shared_ptr<db::Resultset> frmPSOderInfo::OpenExecutionList(Long orderID) const {
  // A static cursor, so that ShowExecutionTotals can rewind it with MoveFirst after the grid has
  // been filled.
  return hostsvc::Connection().OpenResultset(ExecutionListSql(bz_), db::CursorType::Static, db::LockType::ReadOnly,
                                             {orderID});
}

void frmPSOderInfo::PSOrder(Long lngActivityID1, const std::string& strAmount1, bool bz, BillForm& billWindow) {
  // Stored first: the load reads it.
  bz_ = bz;
  EnsureLoaded();
  WaitPointer wait(billWindow);

  std::shared_ptr<db::Resultset> rs;
  try {
    // Any failure to open is treated like an empty list.
    rs = OpenExecutionList(lngActivityID1);
  } catch (...) {
    rs.reset();
  }
  // With no rows the message goes to the dialog if it is visible, else to the host's active form;
  // without either owner nothing is shown and the dialog is simply unloaded.
  if (!rs || (rs->BOF() && rs->IsEOF())) {
    Long owner = 0;
    try {
      if (Visible())
        owner = static_cast<Long>(hWnd());
      else if (ui::Form* active = hostsvc::MainWindow().ActiveForm())
        owner = static_cast<Long>(active->hWnd());
    } catch (...) {
      owner = 0;
    }
    if (owner != 0)
      mp::ShowMsg(owner,
                  bz ? "该张采购订单还没有执行，不能查看其采购资料！" : "该张销售订单还没有执行，不能查看其销售资料！",
                  8240, "提示信息");
    wait.Restore();
    if (rs) rs->Close();
    ui::Unload(*this);
    return;
  }

  // The grid gets its own table built from rs, while rs itself is kept in list_ for the totals.
  DatGrid.Resultset(ui::MakeDataTable(*rs));
  CopyHead(billWindow, strAmount1);
  list_ = rs;
  // Must run after the binding, because it rewrites the cells the binding put in.
  FormatRows();

  grdList.ColWidth(colActivityID, 0);
  // The guard on Cols keeps a shorter result from indexing past the last column.
  for (long c = colFactor; c <= colUnitDigits && c < grdList.Cols(); ++c) grdList.ColWidth(c, 0);
  grdList.ColWidth(colItem, 2000);
  grdList.ColWidth(colDiscount, 1200);

  // The grid selects by row, so the style's selection of the first row runs to the last column.
  grid_->SetupStyle();
  // Columns whose header holds the mark for amount, price or quantity are right-aligned; hidden
  // columns are skipped.
  for (long c = 0; c < grdList.Cols(); ++c) {
    if (grdList.ColWidth(c) <= 0) continue;
    const std::string& header = grdList.TextMatrix(0, c);
    for (const char* mark : {"额", "价", "量"})
      if (header.find(mark) != std::string::npos) {
        grdList.ColAlignment(c, ui::flexAlignRightCenter);
        break;
      }
  }
  // Only the header row means nothing to total, so the resultset is dropped at once.
  if (grdList.Rows() > 1)
    ShowExecutionTotals();
  else
    list_.reset();

  // The pointer must come back before Show, which does not return until the modal dialog closes.
  wait.Restore();
  try {
    Show(ui::vbModal);
  } catch (...) {
  }
}

void frmPSOderInfo::CopyHead(BillForm& billWindow, const std::string& strAmount1) {
  // Copies the bill window's head labels into the head fields; StripCodePrefix is applied to some
  // of them.
  lblField(0).Caption(billWindow.lblHead(1).Caption());
  lblField(1).Caption(billWindow.lblField(2).Caption());
  lblField(2).Caption(mp::StripCodePrefix(billWindow.lblField(12).Caption()));
  lblField(3).Caption(billWindow.lblField(3).Caption());
  lblField(4).Caption(mp::StripCodePrefix(billWindow.lblField(9).Caption()));
  lblField(5).Caption(mp::StripCodePrefix(billWindow.lblField(5).Caption()));
  lblField(6).Caption(mp::StripCodePrefix(billWindow.lblField(4).Caption()));
  lblField(7).Caption(strAmount1);
}

void frmPSOderInfo::FormatRows() {
  // Price and discount patterns come from the account's settings, while amount and tax use each
  // row's currency decimals.
  const std::string pricePattern = mp::DecimalFormat(hostsvc::Base().PriceDecimals());
  const std::string amountPattern = mp::DecimalFormat(hostsvc::Base().AmountDecimals());
  auto cell = [this](long r, long c) { return grdList.TextMatrix(r, c); };
  for (long r = 1; r < grdList.Rows(); ++r) {
    const std::string factorText = cell(r, colFactor);
    // A missing unit leaves the factor empty, which counts as 1.
    double factor = factorText.empty() ? 1.0 : mp::StrToDbl(factorText);
    const Long digits = mp::StrToLng(cell(r, colUnitDigits));
    std::string quantity =
        mp::ConvertQuantityText(cell(r, colQuantity), factor, static_cast<host::Byte>(digits), 0);
    quantity = mp::PassText(static_cast<Long>(grdList.hWnd()), quantity, digits, 0);
    // The converted quantity is followed by the trimmed unit name.
    grdList.TextMatrix(r, colQuantity, quantity + hostsvc::Trim(cell(r, colUnitName)));

    grdList.TextMatrix(r, colPrice, NumberCell(mp::StrToDbl(cell(r, colPrice)), pricePattern));
    // Discount and tax rate share the amount pattern.
    for (long c : {colDiscount, colTaxRate})
      grdList.TextMatrix(r, c, NumberCell(mp::StrToDbl(cell(r, c)), amountPattern));
    const std::string currencyPattern = mp::DecimalFormat(mp::StrToLng(cell(r, colCurrencyDec)));
    for (long c : {colAmount, colTax})
      grdList.TextMatrix(r, c, NumberCell(mp::StrToDbl(cell(r, c)), currencyPattern));
  }
}

void frmPSOderInfo::ShowExecutionTotals() {
  if (!list_) return;
  double amount = 0, tax = 0;
  Long decimals = 0;
  // Null and blank read 0.
  auto number = [](const db::Value& v) { return v.isNull() ? 0.0 : mp::StrToDbl(v.toText()); };
  // Rewinds first, so every row is summed however the binding left the cursor.
  list_->MoveFirst();
  for (; !list_->IsEOF(); list_->MoveNext()) {
    amount += number((*list_)[static_cast<int>(colAmount)]);
    tax += number((*list_)[static_cast<int>(colTax)]);
    // The totals use the decimals of the last row read.
    decimals = mp::StrToLng((*list_)[static_cast<int>(colCurrencyDec)].toText());
  }
  const std::string pattern = mp::DecimalFormat(decimals);
  // Finds the column by its header text and gives -1 when none matches.
  auto column = [this](const std::string& header) {
    for (long c = 0; c < grdList.Cols(); ++c)
      if (grdList.TextMatrix(0, c) == header) return c;
    return -1L;
  };
  for (const auto& [header, total] : {std::pair<std::string, double>{kAmountHeader, amount}, {kTaxHeader, tax}}) {
    const long c = column(header);
    // Skips a total when its column is missing or has no label under it.
    if (c < 0 || !hlb.Exists(static_cast<int>(c))) continue;
    hlb(static_cast<int>(c)).Caption(txt::Format(total, pattern));
    hlb(static_cast<int>(c)).Refresh();
  }
}

// ---- Opening a listed document ---------------------------------------------------------------------------

void frmPSOderInfo::OpenSelectedDocument() {
  // Does nothing when there are only fixed rows or when ColSel is 0.
  if (grdList.Rows() <= grdList.FixedRows() || grdList.ColSel() == 0) return;
  const long row = grdList.Row();
  const Long activityID = mp::StrToLng(grdList.TextMatrix(row, colActivityID));
  const Long activityType = mp::StrToLng(grdList.TextMatrix(row, colActivityType));
  // The id and type are read before the unload, so they no longer depend on the grid.
  ui::Unload(*this);
  // The dialog is gone by now; what the host makes of the request is the host's to tell.
  try {
    // The last argument is 7 for activity types above 10, else 6; any failure from the host is
    // swallowed.
    hostsvc::MainWindow().ShowBill(activityType, activityID, static_cast<host::Integer>(activityType > 10 ? 7 : 6));
  } catch (...) {
  }
}

}  // namespace brennick
