// Applying a bill template: which head fields and grid columns the bill shows, with which captions,
// widths and read-only state, its title and whether it totals quantities; then the colours and the
// sheet's arrangement. Beside it the small presentation rules that go with a template: the rate
// field's read-only rule and the grey shading of single cells.
#include <stdexcept>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "controller/sheet/cls_order_layout_math.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/quantity_editor.h"
#include "platform/db/db.h"

namespace brennick {

using host::Long;

namespace {
// Grey marks a read-only cell and white an editable one in CellIsGray; grey is also what ColIsGray
// is asked for on read-only columns below.
constexpr ui::COLORREF kGrey = ui::RGB(192, 192, 192);
constexpr ui::COLORREF kWhite = ui::RGB(255, 255, 255);
// Used only for the foreground of lblMemo(3) once the template's colours are set.
constexpr ui::COLORREF kMakerRed = ui::RGB(255, 0, 0);
// Fallbacks for a head-field row whose bytFieldSize or bytfieldminsize is NULL.
constexpr host::Byte kDefaultFieldWidth = 12;
constexpr host::Byte kDefaultFieldMinWidth = 1;
// Head-field indexes used by the rules that run after the template rows: bill number, exchange
// rate and currency.
constexpr int kFieldBillNo = 2, kFieldRate = 8, kFieldCurrency = 9;

// NULL counts as false, so a template flag left empty reads the same as 0.
bool nonZero(const db::Value& v) { return !v.isNull() && v.toLong() != 0; }

// Whatever way the application ends, the window paints, binds and redraws again afterwards: a
// template row the controller cannot apply must not leave the sheet frozen.
class SwitchesOnAtExit {
 public:
  // Everything is switched off before the first template row is touched, so hiding and showing
  // fields does not repaint or load the input on each step.
  SwitchesOnAtExit(clsOrder& order, ui::FlexGrid& grid) : order_(order), grid_(grid) {
    grid_.Redraw(false);
    order_.blnRefresh = false;
    order_.blnCtrlBinding = false;
  }
  ~SwitchesOnAtExit() {
    order_.blnRefresh = true;
    order_.blnCtrlBinding = true;
    // A throw here would leave the destructor while an exception from the template rows may
    // already be unwinding, which ends the program.
    try {
      grid_.Redraw(true);
    } catch (...) {
    }
  }
  SwitchesOnAtExit(const SwitchesOnAtExit&) = delete;
  SwitchesOnAtExit& operator=(const SwitchesOnAtExit&) = delete;

 private:
  clsOrder& order_;
  ui::FlexGrid& grid_;
};
}  // namespace

// The template is applied in stages: every head field and grid column is hidden, then each format
// row shows and captions what it names, then formats, colours, grey shading and saved widths
// follow, and last the rate and bill-number rules override the template's read-only flags.
void clsOrder::TemplateChange(Long lngTempID) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  db::Connection& db = hostsvc::Connection();

  lngReceiptTypeID_ = ModulePublic::StrToLng(w.lblHead(2).Tag());
  // Cleared first and set again only on the last line, so a template that throws part-way makes
  // TemplateApplied report false.
  appliedTemplate_.reset();
  {
    auto rs = db.OpenResultset("SELECT blnQuantityTotal FROM Template WHERE lngtemplateId = ?1",
                               db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lngTempID});
    // With no Template row the flag keeps the value the previous template left.
    if (!rs->IsEOF()) blnTotalQuantities_ = nonZero((*rs)["blnQuantityTotal"]);
  }
  auto rs = db.OpenResultset("SELECT * FROM templateformat WHERE bytOrder >= 0 AND lngtemplateId = ?1",
                             db::CursorType::Static, db::LockType::ReadOnly, {lngTempID});

  // Built after both queries, so a failing query leaves redraw and binding as they were; from here
  // any exit turns them back on.
  SwitchesOnAtExit switches(*this, grid);
  // A head field the template does not list stays hidden.
  for (int i = 0; i < w.lblField.Count() && i < HeadFieldCount(); ++i) HeadField(i).blnVisible = false;
  // Width 0 hides every column, including column 0 and any column without a descriptor.
  for (long c = 0; c < grid.Cols(); ++c) {
    grid.ColWidth(c, 0);
    if (c < GridColumnCount()) GridColumn(static_cast<int>(c)).blnVisible = false;
  }

  for (; !rs->IsEOF(); rs->MoveNext()) {
    const std::string kind = textOf((*rs)["strControlType"]);
    const db::Value& order = (*rs)["bytOrder"];
    const std::string label = textOf((*rs)["strControlLabel"]);
    const bool shown = nonZero((*rs)["blnIsScreen"]);
    const bool readOnly = nonZero((*rs)["blnIsReadOnly"]);
    // "T" sets the bill's title, "F" a head field, "C" a grid column; rows of any other kind are
    // passed over.
    if (kind == "T") {
      w.lblCaption.Caption(label);
    } else if (kind == "F" && !order.isNull()) {
      const auto n = order.toLong();
      // Unlike a column, an unknown head field stops the whole template; the switches come back on
      // and appliedTemplate_ stays empty.
      if (n >= HeadFieldCount() || !w.lblFieldCaption.Exists(static_cast<int>(n)))
        throw std::out_of_range("template " + std::to_string(lngTempID) + " names head field " + std::to_string(n) +
                                ", which the bill does not have");
      HeadFieldDescriptor& field = HeadField(static_cast<int>(n));
      field.blnVisible = shown;
      w.lblFieldCaption(static_cast<int>(n))
          .Caption(ModulePublic::RemoveChar(ModulePublic::RemoveChar(label, ":"), "："));
      const db::Value& size = (*rs)["bytFieldSize"];
      const db::Value& minSize = (*rs)["bytfieldminsize"];
      field.bytWidth = size.isNull() ? kDefaultFieldWidth : static_cast<host::Byte>(size.toLong());
      field.bytMinWidth = minSize.isNull() ? kDefaultFieldMinWidth : static_cast<host::Byte>(minSize.toLong());
      field.blnReadOnly = readOnly;
    } else if (kind == "C" && !order.isNull()) {
      const auto c = order.toLong();
      // Column 0 and columns beyond the grid or the descriptors are skipped without an error.
      if (c < 1 || c >= grid.Cols() || c >= GridColumnCount()) continue;
      GridColumnDescriptor& column = GridColumn(static_cast<int>(c));
      grid.TextMatrix(0, static_cast<long>(c), label);
      // A column listed without a width keeps the one it had.
      const db::Value& size = (*rs)["bytFieldSize"];
      // The width is stored in characters and turned into grid units through dblOneTextWidth; a
      // hidden column keeps its earlier width.
      if (shown && !size.isNull()) column.lngWidth = layout::Nearest(static_cast<double>(size.toLong()) * dblOneTextWidth);
      column.blnVisible = shown;
      column.blnReadOnly = readOnly;
    }
  }
  rs->Close();

  ApplyColumnFormats();
  if (w.Visible()) Form_Resize();

  Long templateID = lngTempID;
  host::Integer value1 = 0, value2 = 0;
  // colors_ keeps the whole set; index 9 of it becomes the background of every input below.
  colors_ = ModulePublic::GetTemplateColorSettings(&w, templateID, value1, value2);
  const Long inputBack = colors_.color(9);
  if (quantityEditor_) quantityEditor_->BackColor(inputBack);
  for (int i = 0; i < w.refInputCount(); ++i) w.refInput(i).BackColor(inputBack);
  w.lblMemo(3).ForeColor(kMakerRed);

  // Runs after the colours so the grey is not painted over; column 0 is never greyed.
  for (long c = 1; c < grid.Cols() && c < GridColumnCount(); ++c) {
    const GridColumnDescriptor& column = GridColumn(static_cast<int>(c));
    if (column.blnReadOnly && column.blnVisible) ColIsGray(static_cast<host::Integer>(c), true);
  }
  ModulePublic::LoadTemplateColumnWidths(&w, 4);
  if (w.Visible()) Form_Resize();

  // These rules run last so they override the template's read-only flag; they only ever set it,
  // never clear it.
  if (RateHeldAtOne(HeadField(kFieldCurrency).lngID)) HeadField(kFieldRate).blnReadOnly = true;
  if (hostsvc::Options()->AutoReceiptNo()) HeadField(kFieldBillNo).blnReadOnly = true;
  // The pair also records the bill type, which TemplateApplied compares again.
  appliedTemplate_.emplace(lngTempID, lngReceiptTypeID_);
}

// The same template counts as not applied once the bill type in lblHead(2)'s tag has changed since
// TemplateChange.
bool clsOrder::TemplateApplied(Long lngTempID) {
  const Long billType = ModulePublic::StrToLng(Window().lblHead(2).Tag());
  return appliedTemplate_ && *appliedTemplate_ == std::pair(lngTempID, billType);
}

// Unlike TemplateChange, this sets the rate field's read-only state both ways and also refreshes
// blnIndirectRate_ for the currency now chosen.
void clsOrder::ModiRateReadOnly() {
  const Long currencyID = HeadField(kFieldCurrency).lngID;
  blnIndirectRate_ = ModulePublic::IsIndirectRate(currencyID);
  HeadField(kFieldRate).blnReadOnly = RateHeldAtOne(currencyID);
}

void clsOrder::CellIsGray(host::Integer intRowNo, host::Integer intColNo, bool blnReadOnly) {
  ui::FlexGrid& grid = Window().GrdCol;
  // A row or column outside the grid is ignored without an error.
  if (intRowNo < 0 || intRowNo >= grid.Rows() || intColNo < 0 || intColNo >= grid.Cols()) return;
  // Moving the current cell must not load the input onto it.
  RestoreOnExit binding(blnCtrlBinding, false);
  const long row = grid.Row(), col = grid.Col();
  {
    // The cell colour is set by moving the current cell onto the target and back; redraw is off
    // meanwhile so the move does not show, and it comes back on before binding does.
    layout::RedrawOff redraw(grid);
    grid.Row(intRowNo);
    grid.Col(intColNo);
    grid.CellBackColor(blnReadOnly ? kGrey : kWhite);
    grid.Row(row);
    grid.Col(col);
  }
}

}  // namespace brennick
