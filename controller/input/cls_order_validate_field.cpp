// Checking one field before the floating input leaves it: a partner or currency that stored lines in use
// lock, the bill number, the rate, the currency, a line's tax and its price against the item's floors;
// the characters a head text refuses; and whether an employee or a department may go into the head.
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "platform/ui/basics.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

bool clsOrder::RefuseCell(const std::string& text, const std::string& value) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  ShowMsgOther(static_cast<Long>(w.hWnd()), text, kWarn, "修改单据");
  grid.Row(lngOldRow < grid.Rows() ? lngOldRow : grid.Rows() - 1);
  grid.Col(lngOldCol);
  if (ctlCurInput_) {
    ctlCurInput_->Text(value);
    ParkCurrentInput(-32000, -32000, ctlCurInput_->Width());
  }
  grdCol_EnterCell();
  try {
    if (ctlCurInput_) ctlCurInput_->SetFocus();
  } catch (...) {
  }
  return false;
}

bool clsOrder::RefusedByExecutedLines(HeadLock lock, Long id, const char* caption) {
  const bool partner = lock == HeadLock::Partner;
  const Long loaded = partner ? lngLoadedPartnerID_ : lngLoadedCurrencyID_;
  if (!blnLinesInUse_ || id == loaded) return false;
  BillForm& w = Window();
  ShowMsgOther(static_cast<Long>(w.hWnd()),
               partner ? "此单据已被其他单据选择，不能修改单位！" : "此单据已被其他单据选择，不能修改币种！", kWarn, caption);
  // Nothing of the bill is put back by hand: an entry put back alone would stand beside what the other
  // one brought along (its name and address, its rate and the lines' prices). The input opens again over
  // the place with the loaded entry chosen in it; leaving it commits that entry with all it brings.
  ParkCurrentInput(-15000, -1000, 500);
  if (partner)
    OpenHeadLabel(1);
  else
    Field_Click(9, false);
  if (auto* list = dynamic_cast<host::ListText*>(ctlCurInput_); list && list->Id() != loaded) list->SeekId(loaded);
  return true;
}

bool clsOrder::DataValid_LostFocus() {
  if (InputIsParked()) return true;
  BillForm& w = Window();
  host::HostControl& input = *ctlCurInput_;
  auto* list = dynamic_cast<host::ListText*>(&input);
  const Long hwnd = static_cast<Long>(w.hWnd());

  // The partner's and the currency's input are judged by the entry they show: the one the place holds,
  // typed back or passed over, is no change.
  if (list && bytRegion == InputRegion::HeadLabel && bytIndex <= 1 && MP::StrToLng(w.lblHead(2).Tag()) != 3 &&
      list->Id() != MP::StrToLng(w.lblHead(0).Tag()) &&
      RefusedByExecutedLines(HeadLock::Partner, list->Id(), "修改单据"))
    return false;
  if (list && bytRegion == InputRegion::HeadField && bytIndex == 9 && list->Id() != getFieldID(9) &&
      RefusedByExecutedLines(HeadLock::Currency, list->Id(), "修改单据"))
    return false;

  if (bytRegion == InputRegion::HeadField) {
    if (bytIndex == 2 && !hostsvc::Options()->AutoReceiptNo()) {
      const Long receiptType = w.Policy().receiptType;
      const std::string date = w.lblField(3).Caption();
      std::string number = input.Text();
      Long own = lngNowID;
      if (MP::ReceiptNoExists(date, receiptType, number, own, 0)) {
        ShowMsgOther(hwnd, "单据号重复！", kWarn, "修改单据");
      } else {
        MP::CheckReceiptNoOnSave(&w, date, receiptType, ReceiptNoPrefix(input.Text()), ReceiptNoSerial(input.Text()),
                                 lngNowID, -1, 0);
      }
      // The save checks the number again; here it is only told.
    }
    if (bytIndex == 8 && MP::StrToDbl(input.Text()) <= 0) {
      ShowMsgOther(hwnd, "汇率必须大于零！", kWarn, "警告信息");
      input.Text(w.lblField(8).Caption());
      return false;
    }
    // An unknown code typed here is offered to be added when the value is committed; only an emptied
    // currency is refused.
    if (bytIndex == 9 && list && list->Id() <= 0 && hostsvc::Trim(list->Text()).empty()) {
      ShowMsgOther(hwnd, "币种不能为空！", kWarn, "修改单据");
      // A field that holds its currency keeps it as it stands (rate included). One that holds none is
      // offered the local currency in the input opening again, which leaving it commits with its rate.
      ParkCurrentInput(-15000, -1000, 500);
      Field_Click(9, false);
      const Long offered = getFieldID(9) != 0 ? getFieldID(9) : hostsvc::Base().LocalCurrencyID();
      if (ctlCurInput_ == list && list->Id() != offered) list->SeekId(offered);
      return false;
    }
    return true;
  }

  if (bytRegion != InputRegion::GridCell) return true;
  const long row = lngOldRow;
  const auto cell = [&](long col) { return dblGrdCell(row, col); };
  const host::ItemInfoRecord item = RowItemInfo(row);
  if (lngOldCol == G::colCurrTax || lngOldCol == G::colTax) {
    const double t = MP::StrToDbl(txt::Format(MP::StrToDbl(input.Text()), "0.00"));
    const double a = cell(G::colCurrAmount);
    const double withTax = cell(lngOldCol == G::colCurrTax ? G::colCurrAmountTax : G::colAmountTax);
    std::string text;
    if (a >= 0) {
      if (t < 0 && a != 0)
        text = "不含税金额为正数时税额不能为负数！";
      else if (item.bytCalcTax == 1 && t > withTax)
        text = "税额不能大于含税金额！";
    } else {
      if (t > 0)
        text = "不含税金额为负数时税额不能为正数！";
      else if (item.bytCalcTax == 1 && t < withTax)
        text = "税额不能大于含税金额！";
    }
    if (text.empty()) return true;
    return RefuseCell(text, txt::NumberText(cell(lngOldCol)));
  }
  if ((lngOldCol != G::colPrice && lngOldCol != G::colPriceTax) || IsPurchase()) return true;

  const double f = cell(G::colUnitFactor);
  const std::string priceFormat = MP::DecimalFormat(hostsvc::Base().PriceDecimals());
  const auto rounded = [&](double v) { return MP::StrToDbl(txt::Format(v, priceFormat)); };
  const double entered = MP::StrToDbl(input.Text());
  const bool withoutTax = lngOldCol == G::colPrice;
  const auto backToCell = [&] {
    w.GrdCol.Row(lngOldRow);
    w.GrdCol.Col(lngOldCol);
    grdCol_EnterCell();
    return false;
  };
  if (item.bytDiscountKind != 0 && item.dblUndiscountedPriceTax != 0) {
    const double minimum =
        rounded(ItemPriceInBill(withoutTax ? item.dblUndiscountedPrice : item.dblUndiscountedPriceTax, f));
    if (minimum > entered) {
      const std::string shown = txt::NumberText(minimum);
      ShowMsgOther(hwnd,
                   std::string(withoutTax ? "不含税单价不能小于不含税不折扣金额" : "含税单价不能小于含税不折扣金额") +
                       shown + "！",
                   kWarn, "修改单据");
      input.Text(shown);
      return backToCell();
    }
  }
  const double lowest = item.dblMinAllowedSalePrice;
  if (lowest == 0) return true;
  const double t = MP::GetTaxRate(lngGrdCell(row, G::colTaxID), 0) / 100;
  const double taxFactor = item.bytCalcTax == 1 ? 1 / (1 - t) : 1 + t;
  const double minimum = rounded(ItemPriceInBill(lowest, f) * (withoutTax ? 1 : taxFactor));
  if (minimum <= entered) return true;
  const std::string shown = txt::NumberText(minimum);
  if (MaySellBelowLowestPrice()) {
    ShowMsgOther(hwnd,
                 std::string(withoutTax ? "不含税单价小于最低不含税销售价" : "含税单价小于最低含税销售价") + shown + "！",
                 kInformation, "修改单据");
    return true;
  }
  ShowMsgOther(hwnd,
               std::string(withoutTax ? "不含税单价不能小于最低不含税销售价" : "含税单价不能小于最低含税销售价") +
                   shown + "！",
               kWarn, "修改单据");
  input.Text(shown);
  WriteGrd(shown, lngOldRow, lngOldCol, true);
  return backToCell();
}

bool clsOrder::TestVal() {
  BillForm& w = Window();
  return w.lblField.Exists(16) && w.lblField(16).Width() == 825;
}

void clsOrder::txtInput_Change() {
  // Text the controller puts in while preparing the input is not typed.
  if (!blnChangeEvent || bytRegion != InputRegion::HeadField) return;
  host::TEdit& text = Window().txtInput();
  // These characters would end the texts the bill's statements are built of.
  if (!MP::ContainsAnyChar(text.Text(), "$'\"/")) return;
  ui::Beep();
  MP::PostKey(text.hWnd(), ui::key::Back);
}

bool clsOrder::blnDepartmentValid(Long lngDepartmentID) {
  if (lngDepartmentID <= 0) return true;
  std::string condition = hostsvc::Operator()->GetDataRightCondition("Department", "", "", true, true, 0);
  if (!hostsvc::Trim(condition).empty()) condition += " AND ";
  // The condition is the host's own SQL; the department travels as a bound value.
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT 1 FROM Department WHERE " + condition + "lngDepartmentID = ?1 AND blnIsInActive = 0",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lngDepartmentID});
  return !rs->IsEOF();
}

bool clsOrder::blnEmployeeMayHandle(Long lngEmployeeID) {
  const char* column = IsPurchase() ? "blnPurchase" : "blnSale";
  auto rs = hostsvc::Connection().OpenResultset(
      std::string("SELECT ") + column + " FROM Employee WHERE lngEmployeeID = ?1", db::CursorType::ForwardOnly,
      db::LockType::ReadOnly, {lngEmployeeID});
  return !rs->IsEOF() && !(*rs)[0].isNull() && (*rs)[0].toLong() != 0;
}

}  // namespace brennick
