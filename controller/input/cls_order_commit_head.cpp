// Committing the head: a head label (partner, template) or a head field, with what each brings along. A
// new partner brings its name, address, payment term, employee, department and discount and re-prices the
// lines; a bill date in another accounting period moves the reserved bill number; a currency brings its
// decimals and rate and rescales the lines; a rate recalculates the lines and is stored for its date.
#include <cmath>
#include <optional>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "host/controls.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/ui/message_box.h"

namespace brennick {

using host::Integer;
using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

namespace {

std::string codeName(Long listType, Long id) {
  std::string code, name;
  MP::GetListItemCodeName(listType, id, code, name);
  return code + " " + name;
}

}  // namespace

// ---- The due date ------------------------------------------------------------------------------------------------

std::string clsOrder::TermStartDate() {
  BillForm& w = Window();
  // The invoice date is hidden on most templates and blank on imported and proposed bills; a bill typed
  // in the window holds its bill date there.
  for (int field : {11, 3})
    if (const auto date = txt::TryParseDate(hostsvc::Trim(w.lblField(field).Caption()))) return txt::Format(*date);
  return hostsvc::Calendar()->LoginDate();
}

std::string clsOrder::DueDateAfter(long days) {
  return txt::Format(txt::DateAdd("d", days, txt::ParseDate(TermStartDate())));
}

void clsOrder::DueDateFromTerm() {
  BillForm& w = Window();
  const Long termID = getFieldID(12);
  if (termID == 0) {
    w.lblField(10).Caption(TermStartDate());
    return;
  }
  const db::Value days = hostsvc::Connection().Scalar("SELECT intDueDay FROM Term WHERE lngTermID = ?1", {termID});
  // A term the company no longer holds leaves the due date as it stands.
  if (!days.isNull()) w.lblField(10).Caption(DueDateAfter(static_cast<long>(days.toLong())));
}

// ---- Head labels ----------------------------------------------------------------------------------------------

bool clsOrder::CommitHeadLabel() {
  BillForm& w = Window();
  auto* list = dynamic_cast<host::ListText*>(ctlCurInput_);
  if (!list) return false;
  const int value = bytIndex;
  const int caption = value - 1;
  const bool partner = value == 1;
  if (!partner) {
    MP::SaveTemplateColumnWidths(&w, 4, true);
    // Nothing chosen keeps the template in use.
    if (list->Id() < 1) list->SeekId(MP::StrToLng(w.lblHead(4).Tag()));
  }
  const Long id = list->Id() > 0 ? list->Id() : 0;
  w.lblHead(caption).Tag(std::to_string(id));
  if (partner && MP::StrToLng(w.lblHead(2).Tag()) == 12) w.InitCreditMessage(id);
  // A new template name applies that template to the bill (the window's Change of the label).
  w.lblHead(value).Caption(list->Text());
  if (id != lngInputOldID_ || hostsvc::Trim(w.lblHead(value).Caption()) != strInputOldText_) {
    blnIsChanged = true;
    if (partner && id != 0 && id != lngInputOldID_) getAllItemCustomerCode(id);
  }
  DrawDropButtons();
  if (partner) CommitPartnerCascade(id);
  return true;
}

void clsOrder::CommitPartnerCascade(Long partnerID) {
  BillForm& w = Window();
  const BillKindPolicy& policy = w.Policy();
  db::Connection& db = hostsvc::Connection();
  w.lblField(0).Caption(MP::GetCustomerName(partnerID, 0));
  {
    auto rs = db.OpenResultset(
        "SELECT lngCustomerAddressID, strCustomerAddressCode, strCustomerAddressName FROM CustomerAddress "
        "WHERE lngCustomerID = ?1 ORDER BY lngCustomerAddressID LIMIT 1",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {partnerID});
    if (rs->IsEOF()) {
      w.lblTitle(0).Tag("0");
      w.lblTitle(1).Caption("");
    } else {
      w.lblTitle(0).Tag((*rs)[0].toText());
      w.lblTitle(1).Caption(hostsvc::Trim((*rs)[1].toText()) + " " + hostsvc::Trim((*rs)[2].toText()));
    }
  }
  // The approval (sale) or line-adjustment (purchase) button wants a partner.
  cmdButtonEnabled(w.cmdButton.Count() - 4, partnerID != 0);
  Long head = 0;
  blnCustomerIsPay(head);

  auto customer = db.OpenResultset("SELECT lngTermID, lngEmployeeID, dblDiscountRate FROM Customer WHERE lngCustomerID = ?1",
                                   db::CursorType::ForwardOnly, db::LockType::ReadOnly, {partnerID});
  if (customer->IsEOF()) {
    strDiscountRate = "100.00";
  } else {
    const Long termID = static_cast<Long>((*customer)[0].toLong());
    const Long employeeID = static_cast<Long>((*customer)[1].toLong());
    const double discount = (*customer)[2].isNull() ? 100 : (*customer)[2].toDouble();
    customer->Close();
    setAllItemproperty();
    strDiscountRate = policy.input.partnerCarriesDiscount ? txt::Format(discount, "0.00") : "100.00";
    if (HeadField(12).blnVisible) {
      setFieldID(12, termID);
      w.lblField(12).Tag(std::to_string(termID));
      w.lblField(12).Caption(codeName(6, termID));
    }
    if (MP::HasDataRight(55, employeeID) && HeadField(4).blnVisible && blnEmployeeMayHandle(employeeID)) {
      setFieldID(4, employeeID);
      w.lblField(4).Tag(std::to_string(employeeID));
      w.lblField(4).Caption(codeName(55, employeeID));
    }
    if (HeadField(5).blnVisible) {
      // The department follows the partner's employee even when that employee was not taken.
      const db::Value department =
          db.Scalar("SELECT lngDepartmentID FROM Employee WHERE lngEmployeeID = ?1", {employeeID});
      if (!department.isNull()) {
        const Long id = static_cast<Long>(department.toLong());
        if (MP::HasDataRight(2, id) && blnDepartmentValid(id)) {
          setFieldID(5, id);
          w.lblField(5).Tag(std::to_string(id));
          w.lblField(5).Caption(codeName(2, id));
        }
      }
    }
    {
      auto term = db.OpenResultset("SELECT strTermCode, strTermName FROM Term WHERE lngTermID = ?1",
                                   db::CursorType::ForwardOnly, db::LockType::ReadOnly, {getFieldID(12)});
      if (!term->IsEOF())
        w.lblField(12).Caption(hostsvc::Trim((*term)[0].toText()) + " " + hostsvc::Trim((*term)[1].toText()));
    }
    // The due date follows the term the bill now holds, as when the term itself is chosen.
    DueDateFromTerm();
  }

  // The partner's discount goes to the lines that have none yet.
  const double rate = MP::StrToDbl(strDiscountRate);
  ui::FlexGrid& grid = w.GrdCol;
  if (rate != 100 && rate != 0) {
    for (long r = 1; r < grid.Rows(); ++r) {
      if (dblGrdCell(r, G::colDiscountRate) != 100) continue;
      const double own = RowItemInfo(r).dblDefaultDiscountRate;
      const double lineRate = own != 0 ? own : rate;
      WriteGrd(txt::Format(lineRate, MP::DiscountFormat()), r, G::colDiscountRate, true);
      for (int col : {G::colCurrAmount, G::colAmount, G::colCurrAmountTax, G::colAmountTax, G::colCurrTax, G::colTax})
        WriteGrd(txt::NumberText(dblGrdCell(r, col) * lineRate / 100), r, col, true);
    }
  }

  if (w.mblnAutoQuerryPrice) {
    RequeryRowPrices();
  } else if (policy.input.pricesFromQuotations && !MP::HasRight(policy.input.priceRight)) {
    // Without the right to price lines, each line takes the host's price for the partner and quantity.
    double fx = EffectiveRate();
    for (long r = 1; r < grid.Rows(); ++r) {
      Long itemID = lngGrdCell(r, G::colItemID);
      if (itemID <= 0 || blnPriceBaseIs5(itemID)) continue;
      double factor = dblGrdCell(r, G::colUnitFactor);
      const auto digits = static_cast<host::Byte>(lngGrdCell(r, G::colUnitDigits));
      const double base = MP::StrToDbl(MP::ConvertQuantity(strGrdCell(r, G::colQuantity, true), factor, digits, -1));
      Integer kind = 0;
      std::string price;
      hostsvc::Business().GetSaleQuantityPrice(12, partnerID, itemID, lngGrdCell(r, G::colUnitID), base, 0, kind,
                                               price, false, fx);
      if (hostsvc::Trim(price).empty()) continue;
      WriteGrd(price, r, G::colPrice, true);
      Calculate(r, G::colPrice, false);
    }
  }
}

// ---- Head fields ------------------------------------------------------------------------------------------

bool clsOrder::CommitHeadField() {
  BillForm& w = Window();
  host::HostControl& input = *ctlCurInput_;
  const int index = bytIndex;
  ui::Label& label = w.lblField(index);
  const Long hwnd = static_cast<Long>(w.hWnd());
  // The rate in effect before this commit: what a currency or rate change rescales from.
  const double rateBefore = index == 8 || index == 9 ? EffectiveRate() : 1;

  if (index == 10) {
    const auto due = txt::TryParseDate(hostsvc::Trim(input.Text()));
    const auto invoice = txt::TryParseDate(hostsvc::Trim(w.lblField(11).Caption()));
    if (due && invoice && txt::DateDiff("d", *invoice, *due) < 0) {
      ShowMsgOther(hwnd, "到期日不能小于开票日！", kWarn, "输入错误");
      input.Text(txt::Format(*invoice));
    }
  }
  if (index == 3) MoveBillNumberToDate(hostsvc::Trim(input.Text()));
  HeadFieldDescriptor& field = HeadField(index);
  if (field.lngKind == FieldKind::List) {
    auto* list = dynamic_cast<host::ListText*>(&input);
    field.lngID = list && list->Id() > 0 ? list->Id() : 0;
  }
  label.Caption(input.Text());
  if (field.lngKind == FieldKind::SmartAccounting) {
    if (auto* flexible = dynamic_cast<host::FlexibleIn*>(&input)) label.Tag(flexible->strID());
  }
  if (index == 11 || index == 12) DueDateFromTerm();
  if (index == 12) RequeryRowPrices();
  if (index == 9) CommitCurrency(rateBefore);
  if (index == 8 && !CommitRate(rateBefore)) return false;
  MarkChangedIf(HeadField(index).lngID, label.Caption());
  return true;
}

void clsOrder::MoveBillNumberToDate(const std::string& dateText) {
  if (!txt::IsDate(dateText)) return;
  Integer year = 0;
  host::Byte period = 0;
  hostsvc::YearAndPeriodOf(dateText, year, period);
  if (year == intAccountYear && period == bytAccountPeriod) return;
  BillForm& w = Window();
  const Long billType = MP::StrToLng(w.lblHead(2).Tag());
  const std::string prefix = ReceiptNoPrefix(w.strNewReceiptNO);
  const Long serial = ReceiptNoSerial(w.strNewReceiptNO);
  Integer oldYear = 0;
  host::Byte oldPeriod = 0;
  hostsvc::YearAndPeriodOf(w.NewReceiptDate, oldYear, oldPeriod);
  // A stored bill's own number stays booked until the save stores the bill under the new one; back in the
  // period of its stored date the bill holds that number again.
  const std::optional<StoredNumber> stored = StoredBillNumber(lngNowID);
  const bool own = stored && stored->Is(w.strNewReceiptNO, oldYear, oldPeriod);
  const bool home = stored && stored->year == year && stored->period == period && stored->prefix == hostsvc::Trim(prefix);
  // The number of the new period is reserved and the old one given back in one transaction: a commit
  // that fails on the way leaves the numbering, and the number the bill holds, as they were.
  std::string number;
  {
    db::Connection& db = hostsvc::Connection();
    std::optional<db::Transaction> transaction;
    if (!db.InTransaction()) transaction.emplace(db);
    number = home ? stored->Text() : MP::GetNewReceiptNo(year, period, billType, prefix, "", 0, 9999);
    if (serial != 0 && !own)
      MP::ReleaseReceiptNo(oldYear, oldPeriod, billType, prefix, serial, 0, hostsvc::Organization()->OrganizationID());
    if (transaction) transaction->Commit();
  }
  w.strNewReceiptNO = number;
  w.NewReceiptDate = dateText;
  w.lblField(2).Caption(w.strNewReceiptNO);
  bytAccountPeriod = period;
  intAccountYear = year;
}

void clsOrder::CommitCurrency(double rateBefore) {
  BillForm& w = Window();
  const Long local = hostsvc::Base().LocalCurrencyID();
  const Long currency = getFieldID(9);
  const auto takeDecimals = [&](Long id) {
    Long amountDigits = 0, rateDigits = 0;
    MP::GetCurrencyDecimals(id, amountDigits, rateDigits);
    intCurDecS = static_cast<Integer>(amountDigits);
    intRateDecS = static_cast<Integer>(rateDigits);
    strCurDec = MP::DecimalFormat(amountDigits);
    strRateDec = MP::DecimalFormat(rateDigits);
  };
  if (hostsvc::Trim(w.lblField(9).Caption()).empty() || RateHeldAtOne(currency)) {
    takeDecimals(local);
    w.lblField(8).Caption(txt::Format(1, strRateDec));
    HeadField(8).blnReadOnly = true;
  } else {
    takeDecimals(currency);
    HeadField(8).blnReadOnly = false;
    db::Connection& db = hostsvc::Connection();
    const db::Value method = db.Scalar("SELECT bytMatchMethod FROM Currencys WHERE lngCurrencyID = ?1", {currency});
    if (method.isNull()) return;
    const std::string date = hostsvc::Trim(w.lblField(3).Caption());
    const char* sql = method.toLong() == 3
                          ? "SELECT dblRate FROM Rate WHERE lngCurrencyID = ?1 AND strDate >= ?2 ORDER BY strDate LIMIT 1"
                      : method.toLong() == 2
                          ? "SELECT dblRate FROM Rate WHERE lngCurrencyID = ?1 AND strDate <= ?2 ORDER BY strDate DESC LIMIT 1"
                          : "SELECT dblRate FROM Rate WHERE lngCurrencyID = ?1 AND strDate = ?2 LIMIT 1";
    const db::Value rate = db.Scalar(sql, {currency, date});
    w.lblField(8).Caption(txt::NumberText(rate.isNull() ? 1.0 : rate.toDouble()));
  }
  // The lines are worked out at the rate as the field shows it, which is the rate the bill then holds.
  w.lblField(8).Caption(txt::Format(MP::StrToDbl(w.lblField(8).Caption()), strRateDec));
  RescaleForRate(rateBefore);
  RequeryRowPrices();
}

bool clsOrder::CommitRate(double rateBefore) {
  BillForm& w = Window();
  host::HostControl& input = *ctlCurInput_;
  if (MP::StrToDbl(MP::GetLabelValue(&w.lblField(8))) <= 0) w.lblField(8).Caption("1");
  const double typed = MP::StrToDbl(txt::Format(MP::StrToDbl(input.Text()), strRateDec));
  if (!(typed > 0) || !std::isfinite(typed)) {
    ShowMsgOther(static_cast<Long>(w.hWnd()), "汇率必须大于0！", kWarn, "警告信息");
    input.Text(txt::Format(1, strRateDec));
    w.lblField(8).Caption(txt::Format(1, strRateDec));
    return false;
  }
  // The lines follow the rate the bill holds: the new one, or the old one again when it is not kept. A
  // rate that still shows as it was loaded is the stored one, and moves no line.
  w.lblField(8).Caption(txt::Format(typed, strRateDec));
  const bool moved = EffectiveRate() != rateBefore;
  auto recalculateLines = [&] {
    if (!moved) return;
    for (long r = 1; r < w.GrdCol.Rows(); ++r) Calculate(r, G::colPriceTax, false);
    WriteTotal();
  };
  recalculateLines();
  // A rate left as the field showed it is no new rate: the rate table keeps only rates someone set.
  if (typed == MP::StrToDbl(txt::Format(MP::StrToDbl(strInputOldText_), strRateDec))) return true;
  for (;;) {
    const std::string failure = [&]() -> std::string {
      try {
        StoreRate(typed);
        return {};
      } catch (const db::Error& e) {
        return e.message();
      } catch (const std::exception& e) {
        return e.what();
      }
    }();
    if (failure.empty()) break;
    if (ShowMsgOther(static_cast<Long>(w.hWnd()), failure, kRetryCancel, "错误信息") != ui::vbRetry) {
      w.lblField(8).Caption(strInputOldText_);
      recalculateLines();
      break;
    }
  }
  return true;
}

void clsOrder::StoreRate(double rate) {
  BillForm& w = Window();
  db::Connection& db = hostsvc::Connection();
  const std::string shown = hostsvc::Trim(w.lblField(3).Caption());
  const std::string date = txt::IsDate(shown) ? txt::Format(txt::ParseDate(shown)) : hostsvc::Calendar()->LoginDate();
  const Long currency = getFieldID(9);
  db::Transaction transaction(db);
  auto rs = db.OpenResultset("SELECT * FROM Rate WHERE lngCurrencyID = ?1 AND strDate = ?2", db::CursorType::Dynamic,
                             db::LockType::Values, {currency, date});
  if (rs->IsEOF()) {
    rs->AddNew();
    rs->Set("lngCurrencyID", currency);
    rs->Set("strDate", date);
  } else {
    rs->Edit();
  }
  rs->Set("dblRate", rate);
  rs->Update();
  rs->Close();
  w.lblField(8).Caption(txt::Format(rate, strRateDec));
  transaction.Commit();
}

// ---- Re-pricing the lines -----------------------------------------------------------------------------------

void clsOrder::RequeryRowPrices() {
  BillForm& w = Window();
  if (!w.mblnAutoQuerryPrice) return;
  Long partner = MP::StrToLng(w.lblHead(0).Tag());
  Long currency = getFieldID(9);
  if (partner == 0 || currency == 0) return;
  Long term = getFieldID(12);
  ui::FlexGrid& grid = w.GrdCol;
  for (long r = 1; r < grid.Rows(); ++r) {
    Long item = lngGrdCell(r, G::colItemID);
    if (item <= 0) continue;
    Long tax = 0;
    // A line the partner has no price for keeps the price it has: typed, or taken before.
    const std::optional<double> price = PartnerPrice(item, partner, currency, term, tax);
    if (!price) continue;
    if (tax > 0) {
      if (static_cast<std::size_t>(r) < mItemInfo_.size()) mItemInfo_[static_cast<std::size_t>(r)].lngTaxID = tax;
      SetRowTax(tax, r);
    }
    const double factor = dblGrdCell(r, G::colUnitFactor);
    WriteGrd(txt::NumberText(*price * factor), r, G::colPrice, true);
    Calculate(r, G::colPrice, false);
  }
}

}  // namespace brennick
