// The bill copy buffer: the shown bill's head, memo, totals and lines written into one ordered list, and
// read back in the same order into the bill shown later in the same window.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

namespace {

// Columns that are never in the buffer: what stock documents executed, and the close mark.
bool NotCopied(long col) {
  return col == G::colDoneQuantity || col == G::colClosed || col == G::colLoadedBaseQuantity;
}

std::string Flag(bool b) { return b ? "True" : "False"; }

// Reads the buffer in order.
class Reader {
 public:
  explicit Reader(const std::vector<std::string>& items) : items_(items) {}
  const std::string& next() {
    static const std::string none;
    return pos_ < items_.size() ? items_[pos_++] : none;
  }
  void skip(std::size_t n) { pos_ += n; }
  long number() { return static_cast<long>(MP::StrToLng(next())); }

 private:
  const std::vector<std::string>& items_;
  std::size_t pos_ = 0;
};

}  // namespace

void clsOrder::SaveBillToCollection() {
  BillForm& w = Window();
  billCopyBuffer_.clear();
  std::vector<std::string>& b = billCopyBuffer_;
  // A value that cannot be read is left out; nothing is reported.
  const auto add = [&b](auto&& read) {
    try {
      b.push_back(read());
    } catch (...) {
    }
  };
  add([&] { return w.lblHead(4).Tag(); });
  add([&] { return w.lblHead(5).Caption(); });
  for (int i : {0, 1}) {
    add([&] { return w.lblHead(i).Tag(); });
    add([&] { return w.lblHead(i).Caption(); });
  }
  for (int i = 0; i < w.lblField.Count(); ++i) {
    if (i == 2 || i == 3) continue;
    add([&] { return w.lblField(i).Tag(); });
    add([&] { return w.lblField(i).Caption(); });
    const HeadFieldDescriptor& d = HeadField(i);
    add([&] { return Flag(d.blnVisible); });
    add([&] { return std::to_string(d.bytPosition); });
    add([&] { return std::to_string(d.bytWidth); });
    add([&] { return std::to_string(d.lngListType); });
    add([&] { return std::to_string(d.bytLine); });
    add([&] { return std::to_string(d.lngKind); });
    add([&] { return std::to_string(d.lngID); });
    add([&] { return d.strCaption; });
    add([&] { return d.strText; });
  }
  for (int i : w.lblTotal.Indices()) add([&] { return w.lblTotal(i).Caption(); });
  for (int i : w.lblTitle.Indices()) {
    add([&] { return w.lblTitle(i).Tag(); });
    add([&] { return w.lblTitle(i).Caption(); });
  }
  for (int i : w.lblNote.Indices()) add([&] { return w.lblNote(i).Caption(); });
  add([&] { return w.lblMemo(1).Caption(); });
  add([&] { return std::to_string(w.chkPrint(0).Value()); });
  add([&] { return std::string(w.ShowsVoid() ? "1" : "0"); });
  ui::FlexGrid& grid = w.GrdCol;
  add([&] { return std::to_string(grid.Rows()); });
  for (long c = 1; c < grid.Cols(); ++c) {
    const GridColumnDescriptor& d = GridColumn(static_cast<int>(c));
    add([&] { return Flag(d.blnAllowAdd); });
    add([&] { return Flag(d.blnVisible); });
    add([&] { return std::to_string(d.bytIDColumn); });
    add([&] { return std::to_string(d.lngListType); });
    add([&] { return std::to_string(d.lngKind); });
  }
  for (long r = 1; r < grid.Rows(); ++r)
    for (long c = 1; c < grid.Cols(); ++c)
      if (!NotCopied(c)) add([&] { return strGrdCell(r, c, false); });
  blnLoadCollect = true;
}

void clsOrder::LoadBillFromCollection() {
  BillForm& w = Window();
  if (billCopyBuffer_.empty() || !TakesEverything()) return;
  // The copied lines would be written over the stored lines, a line a stock document executed among them.
  for (long r = 1; r < w.GrdCol.Rows(); ++r) {
    if (!rowIsDone(r)) continue;
    ShowMsgOther(w.hWnd(), std::string("本张") + w.Policy().billCaption + "已经执行，不能粘贴单据！", kWarnOk, "粘贴单据");
    return;
  }
  // The copied bill's lines are written over the target's cells; nothing recalculates them meanwhile.
  RestoreOnExit pasting(blnPastingBill_, true);
  Reader in(billCopyBuffer_);
  const std::string templateID = in.next();
  const std::string templateName = in.next();
  if (templateID != w.lblHead(4).Tag()) {
    w.lblHead(4).Tag(templateID);
    w.lblHead(5).Caption(templateName);
  }
  w.lblHead(0).Tag(in.next());
  if (MP::StrToLng(w.lblHead(2).Tag()) == 12) w.InitCreditMessage(MP::StrToLng(w.lblHead(0).Tag()));
  w.lblHead(0).Caption(in.next());
  w.lblHead(1).Tag(in.next());
  w.lblHead(1).Caption(in.next());
  for (int i = 0; i < w.lblField.Count(); ++i) {
    if (i == 2 || i == 3) continue;
    w.lblField(i).Tag(in.next());
    w.lblField(i).Caption(in.next());
    in.skip(3);  // visibility, position and width stay the target's
    HeadFieldDescriptor& d = HeadField(i);
    d.lngListType = in.number();
    d.bytLine = static_cast<host::Byte>(in.number());
    d.lngKind = in.number();
    d.lngID = in.number();
    d.strCaption = in.next();
    d.strText = in.next();
  }
  Long amountDigits = 0, rateDigits = 0;
  MP::GetCurrencyDecimals(HeadField(9).lngID, amountDigits, rateDigits);
  strCurDec = MP::DecimalFormat(amountDigits);
  strRateDec = MP::DecimalFormat(rateDigits);
  for (int i : w.lblTotal.Indices()) w.lblTotal(i).Caption(in.next());
  for (int i : w.lblTitle.Indices()) {
    w.lblTitle(i).Tag(in.next());
    w.lblTitle(i).Caption(in.next());
  }
  for (int i : w.lblNote.Indices()) {
    const std::string& caption = in.next();
    if (i != 1) w.lblNote(i).Caption(caption);  // the information line stays the target's
  }
  w.lblMemo(1).Caption(in.next());
  in.skip(2);  // the to-print and void boxes stay the target's

  ui::FlexGrid& grid = w.GrdCol;
  const long rows = in.number();
  if (rows >= 2) grid.Rows(rows);
  in.skip(static_cast<std::size_t>(5 * (grid.Cols() - 1)));
  for (long r = 1; r < grid.Rows(); ++r) {
    std::string quantity;
    for (long c = 1; c < grid.Cols(); ++c) {
      if (NotCopied(c)) continue;
      const std::string& value = in.next();
      if (c == G::colQuantity) quantity = value;
      if (keptOnPaste(c)) continue;
      WriteGrd(value, r, c, false);
    }
    // Written again once the unit's decimals stand, which format it.
    WriteGrd(quantity, r, G::colQuantity, false);
    for (int c : G::sourceLinks) WriteGrd("", r, c, false);
  }
  ColIsGray(G::colDoneQuantity, true);
  ColIsGray(G::colDoneQuantityAux, true);
  if (!IsPurchase()) MP::ClearDiscountRows(colDiscountRows_);
  const int button = w.cmdButton.Count() - 4;
  const bool partner = MP::StrToLng(w.lblHead(0).Tag()) != 0;
  if (cmdButtonEnabled(button) != partner) cmdButtonEnabled(button, partner);
  setAllItemproperty();
  // The copied codes are what the lines held when copied (a stored line keeps what its writer stored): each
  // line shows what the pasted partner calls its item now.
  for (long r = 1; r < grid.Rows(); ++r) SetRowPartnerItemCode(r);
  ModiRateReadOnly();
  blnIsChanged = true;
}

}  // namespace brennick
