// Committing the floating input: the checks every place shares (a typed text that names no list entry,
// a date that is no date, the employee a new department drops), then the write into the place it edits,
// the change mark and the totals. Head labels and head fields write through their own rules
// (cls_order_commit_head.cpp); a grid cell through the cell commit.
#include <functional>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/controls.h"
#include "host/record_class.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/ui/message_box.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

namespace {
bool oppositeSigns(double a, double b) { return a * b < 0; }
}  // namespace

void clsOrder::MarkChangedIf(Long id, const std::string& text) {
  if (id != lngInputOldID_ || hostsvc::Trim(text) != strInputOldText_) blnIsChanged = true;
}

void clsOrder::NoteInputOpened() {
  MarkInputParked();
  openedInput_ = {ctlCurInput_, bytRegion, bytIndex, lngOldRow, lngOldCol,
                  ctlCurInput_ ? hostsvc::Trim(TextOfCtrInput()) : std::string(), InputEntryID(), FlexibleIDs()};
}

Long clsOrder::InputEntryID() {
  if (auto* list = dynamic_cast<host::ListText*>(ctlCurInput_)) return list->Id();
  if (auto* receipts = dynamic_cast<host::ReceiptList*>(ctlCurInput_)) return receipts->SubId();
  return 0;
}

std::string clsOrder::FlexibleIDs() {
  auto* flexible = dynamic_cast<host::FlexibleIn*>(ctlCurInput_);
  return flexible ? flexible->strID() : std::string();
}

bool clsOrder::InputLeftAsOpened() {
  if (!ctlCurInput_) return true;
  BillForm& w = Window();
  const bool cell = bytRegion == InputRegion::GridCell;
  // A figure cell's input that shows the cell's own figure, whichever input it is.
  if (cell && lngOldCol < GridColumnCount() && GridColumn(static_cast<int>(lngOldCol)).lngKind == FieldKind::Number &&
      ctlCurInput_->Text() == strGrdCell(lngOldRow, lngOldCol, true))
    return true;
  const OpenedInput& o = openedInput_;
  if (o.input != ctlCurInput_ || o.region != bytRegion || o.index != bytIndex ||
      (cell && (o.row != lngOldRow || o.col != lngOldCol)))
    return false;
  if (InputEntryID() != o.id || FlexibleIDs() != o.flexibleIDs) return false;
  const std::string shown = hostsvc::Trim(TextOfCtrInput());
  if (shown == o.text) return true;
  // The same date or figure typed another way is what the place held.
  if (ctlCurInput_ == static_cast<host::HostControl*>(&w.dtmInput())) {
    const auto now = txt::TryParseDate(shown), then = txt::TryParseDate(o.text);
    return now && then && *now == *then;
  }
  if (ctlCurInput_ == static_cast<host::HostControl*>(&w.curInput()))
    return txt::IsNumeric(shown) && txt::IsNumeric(o.text) && txt::CDbl(shown) == txt::CDbl(o.text);
  return false;
}

// The position list carries its entries' IDs in its column 5. An input that shows no entry of its list
// stands on none, whichever row the list stood on before: emptied over a line that holds no position,
// it carries none into that line.
Long clsOrder::CellListID(host::ListText& list, Long col) {
  const Long id = list.Id();
  if (id <= 0 || col != G::colPosition) return id;
  const std::string carried = hostsvc::Trim(list.TextMatrix(list.ReferRow(), 5));
  return carried.empty() ? id : MP::StrToLng(carried);
}

bool clsOrder::CommitInput(const std::function<void()>& aboutToWrite) {
  BillForm& w = Window();
  // The value being left is checked before anything of it is written, whichever way the person leaves
  // the place (a key, a click elsewhere, a command): a locked partner or currency, a rate, a tax or a
  // price refused here never reaches its place, and nothing that would follow from it happens.
  if (!DataValid_LostFocus()) return false;

  host::HostControl& input = *ctlCurInput_;
  auto* list = dynamic_cast<host::ListText*>(&input);
  if (list) {
    if (list->ReferVisible()) list->PopRefer(false);
    list->MoveFocus();
  }
  // A place the clerk only passed over, by whatever key or click, keeps what it holds: committing it would
  // run what a new value brings along (the rate read again and the lines rescaled for a currency, the due
  // date worked out again for a term), take over what a list still held of the place it served before, or
  // derive a line's figures anew from the rounded ones its cell shows.
  const bool rowGone = bytRegion == InputRegion::GridCell && lngOldRow >= w.GrdCol.Rows();
  if (!rowGone && InputLeftAsOpened()) return true;
  if (list) {
    const Long id = bytRegion == InputRegion::GridCell ? CellListID(*list, lngOldCol) : list->Id();
    const std::string typed = hostsvc::Trim(list->Text());
    const bool bomKindCell = bytRegion == InputRegion::GridCell && lngOldCol == G::colBomType;
    if (id == 0 && !typed.empty() && !blnIsBomTypeCol && !bomKindCell) {
      const Long answer = ShowMsgOther(static_cast<Long>(w.hWnd()), "“" + typed + "”不存在或不可用，是否新增？",
                                       kAskYesDefault, "修改单据");
      if (answer != ui::vbYes) {
        list->Text("");
        return false;
      }
      bool done = false;
      const bool partner = bytRegion == InputRegion::HeadLabel && bytIndex < 2;
      host::RecordClass& record = partner ? *clsRecord2_ : *clsRecord;
      record.AddRecord(input.Control(), typed, MP::StrToLng(w.lblHead(0).Tag()), MP::StrToLng(w.lblHead(2).Tag()), 0,
                       0, 0, 0, 0, 0, done);
      return true;
    }
  }

  if (&input == static_cast<host::HostControl*>(&w.dtmInput())) {
    const std::string text = hostsvc::Trim(input.Text());
    if (!text.empty()) {
      const auto date = txt::TryParseDate(text);
      if (!date) {
        ShowMsgOther(static_cast<Long>(w.hWnd()), "日期格式非法，请重新输入！", kWarn, "修改单据");
        return false;
      }
      input.Text(txt::Format(*date));
    }
  }
  // A line gone from under the input takes nothing.
  if (rowGone) {
    lngOldCol = 1;
    return false;
  }
  // From here the value is written: a step that fails, or refuses, after this leaves the bill as it was.
  aboutToWrite();

  if (bytRegion == InputRegion::HeadField && bytIndex == 5) {
    // Another department: its employees are others, so the employee chosen goes.
    if (auto* list = dynamic_cast<host::ListText*>(&input); list && list->Id() > 0 && list->Id() != getFieldID(5)) {
      HeadField(4).lngID = 0;
      w.lblField(4).Caption("");
    }
  }

  switch (bytRegion) {
    case InputRegion::HeadLabel:
      if (!CommitHeadLabel()) return true;
      break;
    case InputRegion::HeadField:
      if (!CommitHeadField()) return false;
      break;
    case InputRegion::Title: {
      const int n = bytIndex;
      auto* list = dynamic_cast<host::ListText*>(&input);
      // The chosen row's entry ID.
      const Long id = list ? list->Id() : 0;
      w.lblTitle(2 * n).Tag(std::to_string(id));
      w.lblTitle(2 * n + 1).Caption(input.Text());
      MarkChangedIf(id, w.lblTitle(2 * n + 1).Caption());
      break;
    }
    case InputRegion::GridCell: {
      ui::FlexGrid& grid = w.GrdCol;
      if (lngOldRow > grid.Rows() - 1) {
        lngOldCol = 1;
        return false;
      }
      const auto idColumn = [&] { return GridColumn(static_cast<int>(lngOldCol)).bytIDColumn; };
      lngInputOldID_ = idColumn() ? lngGrdCell(lngOldRow, idColumn()) : 0;
      strInputOldText_ = hostsvc::Trim(strGrdCell(lngOldRow, lngOldCol, true));
      if (grid.Col() >= 0 && grid.Col() <= grid.Cols() - 1 && grid.Row() >= 1 && grid.Row() <= grid.Rows() - 1) {
        const double value = MP::StrToDbl(input.Text());
        const auto cell = [&](long col) { return dblGrdCell(lngOldRow, col); };
        bool write = true;
        switch (lngOldCol) {
          case G::colGroupFactor:
            write = value >= 0;
            break;
          case G::colAuxQuantity:
            write = !oppositeSigns(value, cell(G::colQuantity));
            break;
          case G::colDoneQuantity:
            write = !oppositeSigns(value, cell(G::colDoneQuantityAux));
            break;
          case G::colDoneQuantityAux:
            write = !oppositeSigns(value, cell(G::colDoneQuantity));
            break;
          case G::colBomType:
            write = !IsPurchase();  // only a sale line has a BOM kind
            break;
          default:
            break;
        }
        if (write && !Button2Grid(lngOldRow, lngOldCol)) return false;
      }
      const long idCol = idColumn();
      MarkChangedIf(idCol ? lngGrdCell(lngOldRow, idCol) : 0,
                    strGrdCell(lngOldRow, lngOldCol, true));
      break;
    }
    case InputRegion::Memo:
      w.lblMemo(bytIndex).Caption(input.Text());
      if (hostsvc::Trim(w.lblMemo(bytIndex).Caption()) != strInputOldText_) blnIsChanged = true;
      break;
    default:
      break;
  }
  WriteTotal();
  return true;
}

}  // namespace brennick
