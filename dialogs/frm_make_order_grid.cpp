// The proposal grid: columns found by their titles, marking rows, sorting by a header, the edit rules
// that keep quantity, price and amount consistent, the choice by condition and the stored widths.
#include <algorithm>
#include <exception>

#include "boundary/module_public.h"
#include "controller/host_access.h"
#include "controller/lines/line_figures.h"
#include "dialogs/frm_make_order.h"
#include "dialogs/frm_make_order_detail.h"
#include "grid/grid.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/filter.h"
#include "host/list_settings.h"
#include "host/objects.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/dbcs.h"
#include "platform/text/number.h"

namespace brennick {

namespace mp = ModulePublic;
using namespace makeorder;

namespace {

// SortByHeader appends one of these to the clicked header's text, and HeaderTextWithoutArrow
// strips it, so column lookups by title still match a sorted column.
const std::string kUp = "↑", kDown = "↓";
constexpr long kConditionListID = 112;
// Saved widths never fall below this, so a column shrunk to nothing comes back visible the next
// time the dialog opens.
constexpr long kLeastWidth = 400;

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Drops the last character of a UTF-8 text.
void DropLastCharacter(std::string& text) {
  // Steps back over UTF-8 continuation bytes to the last character's lead byte, then erases from
  // that byte on; a three-byte arrow therefore goes whole. An empty text stays empty.
  std::size_t end = text.size();
  while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
  text.erase(end > 0 ? end - 1 : 0);
}

std::string WidthSection() { return std::string("frmMakeOrder") + "列宽"; }

}  // namespace

// ---- Columns -------------------------------------------------------------------------------------------------

std::string frmMakeOrder::HeaderTextWithoutArrow(long column) const {
  std::string text = GrdCol.TextMatrix(0, column);
  // The arrow is only ever appended at the end, so dropping the last character is enough.
  if (Contains(text, kUp) || Contains(text, kDown)) DropLastCharacter(text);
  return text;
}

void frmMakeOrder::MapColumnPositions() {
  // Bounded by both kColumns and the grid's real column count, so a grid with fewer columns is
  // never read past its end.
  const long last = std::min<long>(kColumns, GrdCol.Cols()) - 1;
  // The mark column is always addressed by its fixed number, so matching starts at colItem. A
  // logical column whose header is not found keeps its previous place.
  for (long i = colItem; i <= last; ++i)
    for (long j = colItem; j <= last; ++j)
      if (HeaderTextWithoutArrow(j) == mHeaders[static_cast<std::size_t>(i)]) {
        mColumnPlace[static_cast<std::size_t>(i)] = j;
        break;
      }
}

// Answers 0 for an out-of-range column or an unknown title; 0 matches none of the edit cases, so
// such a cell is left alone.
long frmMakeOrder::LogicalColumn(long physical) const {
  if (physical < 0 || physical >= GrdCol.Cols()) return 0;
  const std::string title = HeaderTextWithoutArrow(physical);
  for (long i = colChoose; i < kColumns; ++i)
    if (mHeaders[static_cast<std::size_t>(i)] == title) return i;
  return 0;
}

double frmMakeOrder::CellNumber(long row, long logical) const {
  // Relies on MapColumnPositions having run since the buyer last dragged a column.
  return mp::StrToDbl(GrdCol.TextMatrix(row, PhysicalColumn(logical)));
}

// ---- Marks --------------------------------------------------------------------------------------------------

void frmMakeOrder::SetRowChosen(long row, bool flag) { GrdCol.TextMatrix(row, colChoose, flag ? kChosen : ""); }

bool frmMakeOrder::IsRowChosen(long row) {
  // A marked row whose suggested quantity is 0 does not count, so it writes no order line.
  return !GrdCol.TextMatrix(row, colChoose).empty() && CellNumber(row, colSuggested) > 0;
}

void frmMakeOrder::ToggleRow(long row) { SetRowChosen(row, GrdCol.TextMatrix(row, colChoose).empty()); }

void frmMakeOrder::ChooseAll(bool flag) {
  for (long r = GrdCol.FixedRows(); r < GrdCol.Rows(); ++r) {
    // Marking all touches only visible rows (height above 0), while unmarking also clears rows
    // that are hidden.
    if (flag && GrdCol.RowHeight(r) > 0) SetRowChosen(r, true);
    if (!flag && !GrdCol.TextMatrix(r, colChoose).empty()) SetRowChosen(r, false);
  }
}

void frmMakeOrder::GridKeyPress(int& KeyAscii) {
  // Only the space key on a data row toggles a mark.
  if (KeyAscii != ' ' || GrdCol.Row() < GrdCol.FixedRows() || GrdCol.Row() >= GrdCol.Rows()) return;
  // In the editable columns the key opens the cell editor instead.
  const long logical = LogicalColumn(GrdCol.Col());
  // Logical columns 11 to 14 are the editable ones.
  if (logical >= colSuggested && logical <= colPromiseDate) return;
  ToggleRow(GrdCol.Row());
}

void frmMakeOrder::GridMouseMove(double x, double y) {
  const long row = GrdCol.RowAt(y);
  // The mark picture shows only below the header row and inside column 1.
  const bool overMarks = y > GrdCol.RowPos(0) + GrdCol.RowHeight(0) && x < GrdCol.ColPos(1) + GrdCol.ColWidth(1) &&
                         row >= GrdCol.FixedRows() && GrdCol.ColAt(x) == colChoose;
  GrdCol.MousePointer(overMarks ? ui::vbCustom : ui::vbDefault);
}

void frmMakeOrder::GridMouseUp(int button, double x, double y) {
  if (button == ui::RightButton) return;
  const long row = GrdCol.RowAt(y);
  // A click on the header row sorts by the column under the pointer instead of toggling a mark.
  if (row == 0) {
    SortByHeader(x);
    return;
  }
  if (row >= GrdCol.FixedRows() && row < GrdCol.Rows() && GrdCol.ColAt(x) == colChoose) ToggleRow(row);
}

// ---- Sorting --------------------------------------------------------------------------------------------------

void frmMakeOrder::SortByHeader(double x) {
  GrdCol.Redraw(false);
  // The guard turns redraw back on even when a sort throws.
  struct RedrawOn {
    ui::FlexGrid& grid;
    ~RedrawOn() { grid.Redraw(true); }
  } redrawOn{GrdCol};
  for (long i = 0; i < GrdCol.Cols(); ++i) {
    // A column of width 0 cannot be the clicked one.
    const bool within = GrdCol.ColWidth(i) > 0 && GrdCol.ColPos(i) <= x && x < GrdCol.ColPos(i) + GrdCol.ColWidth(i);
    const std::string bare = HeaderTextWithoutArrow(i);
    if (!within) {
      // Every other column loses its arrow, so at most one header carries one.
      if (bare != GrdCol.TextMatrix(0, i)) GrdCol.TextMatrix(0, i, bare);
      continue;
    }
    // A header already showing the up arrow is sorted descending now; any other header is sorted
    // ascending first.
    const bool descending = Contains(GrdCol.TextMatrix(0, i), kUp);
    GrdCol.Row(0);
    GrdCol.Col(i);
    // Right-aligned columns hold numbers and sort numerically; all others sort as text, ignoring
    // case.
    const bool text = GrdCol.ColAlignment(i) != ui::flexAlignRightCenter;
    const bool amount = Contains(bare, "金额"), price = Contains(bare, "单价");
    // Amounts and prices are shown through their format patterns; they are rewritten as plain
    // number text for the numeric sort and formatted again afterwards.
    if (!text && (amount || price))
      for (long r = GrdCol.FixedRows(); r < GrdCol.Rows(); ++r)
        GrdCol.TextMatrix(r, i, txt::NumberText(mp::StrToDbl(GrdCol.TextMatrix(r, i))));
    GrdCol.TextMatrix(0, i, bare + (descending ? kDown : kUp));
    if (text)
      GrdCol.Sort(descending ? ui::flexSortStringNoCaseDescending : ui::flexSortStringNoCaseAscending);
    else
      GrdCol.Sort(descending ? ui::flexSortNumericDescending : ui::flexSortNumericAscending);
    if (!text && (amount || price))
      for (long r = GrdCol.FixedRows(); r < GrdCol.Rows(); ++r)
        GrdCol.TextMatrix(r, i, txt::Format(mp::StrToDbl(GrdCol.TextMatrix(r, i)), amount ? mstrAmountFormat : mstrPriceFormat));
  }
}

// ---- Editing ---------------------------------------------------------------------------------------------------

void frmMakeOrder::GridBeforeEdit(bool&) {
  // Columns may have been dragged since the last lookup.
  MapColumnPositions();
  const long logical = LogicalColumn(GrdCol.Col());
  const ProposalRow* rec = RowRecord(GrdCol.Row());
  if (logical == colSuggested) {
    const double c = rec ? rec->unitFactor : 1;
    // Whole base units in purchase units need as many decimals as the factor less one has characters.
    curInput->Digits(static_cast<host::Integer>(c <= 1 ? 0 : txt::NumberText(c - 1).size()));
  } else if (logical == colPrice) {
    curInput->Digits(hostsvc::Base().PriceDecimals());
  } else if (logical == colAmount) {
    curInput->Digits(hostsvc::Base().AmountDecimals());
  }
}

void frmMakeOrder::GridDataValid(bool& cancel) {
  MapColumnPositions();
  const long logical = LogicalColumn(GrdCol.Col());
  const std::string header = GrdCol.TextMatrix(0, GrdCol.Col());
  const GridEditor editor = mclsGrid->EditText();
  std::string refusal;
  if (logical == colSuggested || logical == colPrice || logical == colAmount) {
    // The figures the order line gets from the value are bounded as the bill window bounds its lines.
    refusal = BadNumberRefusal(editor.Text());
    const double v = mp::StrToDbl(editor.Text());
    // A price must be above 0, while a quantity or an amount may be 0.
    if (refusal.empty() && (logical == colPrice ? v <= 0 : v < 0))
      refusal = header + (logical == colPrice ? "必须大于0！" : "不能小于0！");
    if (refusal.empty()) {
      const long row = GrdCol.Row();
      const ProposalRow* rec = RowRecord(row);
      const double c = rec ? rec->unitFactor : 1;
      // Whole base units, as the quantity is kept (GridBeforeSave).
      const double base = Whole((logical == colSuggested ? v : CellNumber(row, colSuggested)) * c);
      const double price = logical == colPrice ? v : CellNumber(row, colPrice);
      // When the amount is edited the typed value is checked; otherwise the amount is price × base
      // / factor. A price of 10 with 30 base units at a factor of 12 gives 25.
      refusal = LineFiguresRefusal(row, logical == colAmount ? v : price * base / c, base / c);
      if (refusal.empty()) refusal = BaseQuantityRefusal(row, base);
    }
  } else if (logical == colPromiseDate) {
    const std::string text = hostsvc::Trim(editor.Text());
    // An empty date passes and is caught later by ValidateChosenRows.
    if (!text.empty() && !txt::IsDate(text))
      refusal = header + "不是有效的日期！";  // it would be stored as the order line's date
    else if (!text.empty() && NormalDate(text) < NormalDate(BillDate()))
      refusal = header + "不能小于制单日期！";
  }
  cancel = !refusal.empty();
  if (!cancel) return;
  // OkCommand reads this flag after leaving the cell, and writes nothing when the value was
  // refused.
  mblnEditRefused = true;
  ShowPrompt(refusal, "修改数据");
}

void frmMakeOrder::GridBeforeSave(bool&) {
  MapColumnPositions();
  const long row = GrdCol.Row();
  const long logical = LogicalColumn(GrdCol.Col());
  const ProposalRow* rec = RowRecord(row);
  const double c = rec ? rec->unitFactor : 1;
  const GridEditor editor = mclsGrid->EditText();
  const long amountCol = PhysicalColumn(colAmount), priceCol = PhysicalColumn(colPrice);
  switch (logical) {
    case colSuggested: {
      // Example: 2.51 × 12 = 30.12 rounds to 30 base units, shown as 2.5000; the amount then
      // follows from the price.
      const double b = Whole(mp::StrToDbl(editor.Text()) * c);
      editor.Text(txt::Format(b / c, "0.0000"));
      GrdCol.TextMatrix(row, amountCol, txt::Format(CellNumber(row, colPrice) * b / c, mstrAmountFormat));
      break;
    }
    case colPrice: {
      const double b = Whole(CellNumber(row, colSuggested) * c);
      const double price = mp::StrToDbl(editor.Text());
      editor.Text(txt::Format(price, mstrPriceFormat));
      GrdCol.TextMatrix(row, amountCol, txt::Format(price * b / c, mstrAmountFormat));
      break;
    }
    case colAmount: {
      const double b = Whole(CellNumber(row, colSuggested) * c);
      const double amount = mp::StrToDbl(editor.Text());
      editor.Text(txt::Format(amount, mstrAmountFormat));
      // With no base quantity the price is left as it was, which avoids dividing by 0.
      if (b > 0) GrdCol.TextMatrix(row, priceCol, txt::Format(amount * c / b, mstrPriceFormat));
      break;
    }
    case colPromiseDate:
      // Dates are kept as "yyyy-mm-dd", whichever way they were typed.
      if (txt::IsDate(editor.Text())) editor.Text(NormalDate(editor.Text()));
      break;
    default:
      break;
  }
}

// ---- Choosing by condition ----------------------------------------------------------------------------------

void frmMakeOrder::SelectByCondition() {
  try {
    com::ComPtr<host::ListSettings> list = hostsvc::Objects()->CreateListSettings();
    list->ListID(kConditionListID);
    // The list settings record is stored once, so the filter dialog has a stored ID to work on.
    if (list->StoredID() == 0) list->Save();
    host::Long value1 = 1, value2 = 0, value3 = 0;
    std::string text1, text2, text3, text4, text5, text6, text7;
    std::string title = "筛选";
    bool confirmed = false, flag = true;
    // Thrown so the catch below tells the buyer instead of failing silently.
    if (!mp::mFilter) throw ui::Error(ui::err::ObjectNotSet, "Object variable not set: mFilter");
    mp::mFilter->ShowFilter(list->StoredID(), value1, text1, value2, text2, text3, confirmed, text4, title, value3,
                            text5, flag, text6, text7);
    if (!confirmed) return;

    std::string source = list->FromText();
    const std::string upper = hostsvc::Upper(source);
    // The fixed conditions below join ItemNature, so it is added to the FROM part whenever the
    // list's own tables lack it.
    if (!Contains(upper, "ITEMNATURE")) {
      const auto from = upper.find("FROM");
      source = " FROM " + (from == std::string::npos ? source : source.substr(from + 4)) + ",ItemNature ";
    }
    list->Refresh();
    const std::string condition = hostsvc::Trim(list->WhereText());
    // The condition is the host's filter dialog's own SQL over the list's tables; nothing typed into
    // this dialog goes into the statement.
    std::string sql = "SELECT Item.lngItemID, Customer.lngCustomerID " + source + " WHERE ";
    if (!condition.empty()) sql += "(" + condition + ") AND ";
    sql +=
        " Item.lngCustomerID<>0 AND Item.blnIsInActive=0 AND ItemNature.strItemCategory='1' "
        " AND  (Customer.strCategory='1' OR Customer.strCategory='3' OR Customer.strCategory='4') "
        " AND Item.lngItemNatureID=ItemNature.lngItemNatureID ORDER BY Item.lngItemID";
    auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::Static);
    // Each key is "item_supplier" between commas, so a key like ",12_3," cannot match inside
    // ",112_3,".
    std::string chosen = ",";
    for (; !rs->IsEOF(); rs->MoveNext())
      chosen += std::to_string((*rs)[0].toLong()) + "_" + std::to_string((*rs)[1].toLong()) + ",";
    rs->Close();
    // When no item matches the condition, every row is unmarked.
    if (chosen == ",") {
      ChooseAll(false);
      return;
    }
    for (long r = GrdCol.FixedRows(); r < GrdCol.Rows(); ++r) {
      const ProposalRow* rec = RowRecord(r);
      // A row without a record gets an empty key and is unmarked.
      const std::string key = rec ? "," + std::to_string(rec->itemID) + "_" + std::to_string(rec->supplierID) + ","
                                  : std::string();
      // Every row is set, so marks made earlier are replaced rather than added to.
      SetRowChosen(r, rec && Contains(chosen, key));
    }
  } catch (const std::exception& e) {
    ShowPrompt(std::string("条件选择没有完成：") + e.what(), kPrompt);
  }
}

// ---- Column widths ------------------------------------------------------------------------------------------

void frmMakeOrder::LoadColumnWidths() {
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT strKey, strSetting FROM Setting WHERE lngModuleID = 0 AND strSection = ?1", db::CursorType::Static,
      db::LockType::ReadOnly, {WidthSection()});
  // Nothing stored yet means the widths are derived from the header texts.
  if (rs->IsEOF()) {
    rs->Close();
    DefaultColumnWidths();
    return;
  }
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const long column = mp::StrToLng((*rs)[0].toText());
    const long width = mp::StrToLng((*rs)[1].toText());
    // A row that names no column of the grid, or no width, is someone else's mistake: it is passed over.
    if (column >= colChoose && column < kColumns && column < GrdCol.Cols() && width >= 0)
      GrdCol.ColWidth(column, width);
  }
  rs->Close();
}

void frmMakeOrder::DefaultColumnWidths() {
  // Widths are counted in widths of "A": a date column gets 11, which fits "yyyy-mm-dd" and a
  // little more; any other column gets its header's length plus one.
  const double letter = TextWidth("A");
  for (long c = colChoose; c < kColumns && c < GrdCol.Cols(); ++c) {
    const std::string header = GrdCol.TextMatrix(0, c);
    const double units = Contains(header, "日期") ? 11 : txt::StrLen(header) + 1;
    GrdCol.ColWidth(c, static_cast<long>(letter * units));
  }
}

void frmMakeOrder::SaveColumnWidths() {
  try {
    MapColumnPositions();
    db::Connection& connection = hostsvc::Connection();
    db::Transaction transaction(connection);
    // The old rows are deleted first, so each logical column keeps exactly one row, and the delete
    // and the rewrite stand or fall together.
    connection.Execute("DELETE FROM Setting WHERE lngModuleID = 0 AND strSection = ?1", {WidthSection()});
    auto rs = connection.OpenResultset("SELECT * FROM Setting WHERE lngModuleID = 0 AND strSection = ?1",
                                       db::CursorType::Dynamic, db::LockType::Values, {WidthSection()});
    for (long i = colChoose; i < kColumns; ++i) {
      const long place = PhysicalColumn(i);
      // Saved under the logical number, with the width read from the column's current place.
      const long width = place < GrdCol.Cols() ? std::max(kLeastWidth, GrdCol.ColWidth(place)) : kLeastWidth;
      rs->AddNew();
      rs->Set("lngModuleID", 0);
      rs->Set("strSection", WidthSection());
      rs->Set("strKey", std::to_string(i));
      rs->Set("strSetting", std::to_string(width));
      rs->Set("strTypeName", "Long");
      rs->Update();
    }
    rs->Close();
    transaction.Commit();
  } catch (...) {  // the widths are a convenience: the dialog closes all the same, the transaction undone
  }
}

}  // namespace brennick
