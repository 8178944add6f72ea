// A new bill on the bound window, and the bill numbers: reserving one, proposing the next free one
// after a refused save, and re-reading the stored one.
#include <optional>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/dbcs.h"
#include "platform/text/number.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

namespace {

// Serials run from 1 to this bound. That matches the four-digit "0000" format used wherever a
// number is rebuilt.
constexpr Long kMaxSerial = 9999;
// The grid column whose first-line cell a new bill empties.
constexpr int kDiscountRateColumn = 22;

// Only leading blanks go; trailing ones stay. For example, "  AB " becomes "AB ", and an all-blank
// text becomes empty.
std::string trimLeft(std::string text) {
  const auto first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  return text;
}

// The prefix as bill heads store and compare it: at most 6 units, one blank when there is none.
std::string storedPrefix(std::string_view prefix) {
  std::string cut = txt::SubStr(prefix, 1, 6);
  return cut.empty() ? std::string(" ") : cut;
}

// The code and the name are joined with no separator. For example, code "01" and name "X" give
// "01X" when wantCodeToo is set, and only "X" when it is not.
std::string codeNameOf(Long listType, Long id, bool wantCodeToo) {
  std::string code, name;
  MP::GetListItemCodeName(listType, id, code, name);
  return wantCodeToo ? code + name : name;
}

}  // namespace

// The number is asked for the year and period of the login date. The serial is what follows the
// prefix. For example, prefix "PO" and number "PO0012" give 12, so the number is returned. A
// serial outside 1..9999 gives an empty text. std::min keeps substr in range when the number is
// shorter than the prefix.
std::string clsOrder::ReserveNewBillNo(Long billTypeID, const std::string& prefix) {
  // A bill type of 0 stands for the window's default, which the numbering has to be asked about: it
  // counts per bill type.
  Long billType = billTypeID;
  if (billType == 0) {
    std::string name;
    MP::GetDefaultBillType(receiptTypeID_, billType, name);
  }
  host::Integer year = 0;
  host::Byte period = 0;
  hostsvc::YearAndPeriodOf(hostsvc::Calendar()->LoginDate(), year, period);
  const std::string number = MP::GetNewReceiptNo(year, period, billType, prefix, "", 0, kMaxSerial);
  const Long serial = MP::StrToLng(number.substr(std::min(prefix.size(), number.size())));
  return serial >= 1 && serial <= kMaxSerial ? number : std::string();
}

// With module type 2, nothing on the window changes: a number is drawn only to locate a bill for
// browsing and is then handed back. Any other type rebuilds the window as an unsaved bill: head,
// fields, grid, bill type, template, optional number, operator, currency, company line and
// address.
void clsOrder::GetANewBill(Long lngTemplateID, Long lngBillTypeID, const std::string& strPrefix, bool blnGetBillNo,
                           host::Integer moduleType, Long& lngFoundID) {
  BillForm& w = Window();
  // Change events stay off during the reset. They come back as they were on the browse path and on
  // failure, but are set on unconditionally at the end of a successful reset.
  const bool changeEventBefore = blnChangeEvent;
  blnChangeEvent = false;
  const std::string loginDate = hostsvc::Calendar()->LoginDate();

  if (moduleType == 2) {
    Long billType = lngBillTypeID;
    if (billType == 0) {
      std::string name;
      MP::GetDefaultBillType(receiptTypeID_, billType, name);
    }
    // The account year and period are stored on the object here as well as used, so
    // ReleaseReceiptNo below receives the same year and period the number was drawn for.
    hostsvc::YearAndPeriodOf(loginDate, intAccountYear, bytAccountPeriod);
    const std::string number =
        MP::GetNewReceiptNo(intAccountYear, bytAccountPeriod, billType, strPrefix, "", 0, kMaxSerial);
    // Browsing is asked about the window's own bill type: another type would name a bill of the other
    // kind of order.
    lngFoundID = MP::GetBrowseBillID(billType, MP::StrToDate(loginDate), number, 2, 0, 0, 0, 0);
    // The number only located the bill to show: it is no bill's, so it goes straight back.
    const Long serial = MP::StrToLng(number.substr(std::min(strPrefix.size(), number.size())));
    // The release uses the stored form of the prefix (a blank when there is none) and the
    // organization ID, exactly as a reservation does further down.
    if (serial >= 1 && serial <= kMaxSerial)
      MP::ReleaseReceiptNo(intAccountYear, bytAccountPeriod, billType, storedPrefix(strPrefix), serial, 0,
                           hostsvc::Organization()->OrganizationID());
    // Nothing of the shown bill was touched: its inputs keep answering their events.
    blnChangeEvent = changeEventBefore;
    return;
  }

  // A reset that breaks off gives back the number it reserved and leaves the switches as it found
  // them: a window that never shows this bill must not hold a number or stop painting for it.
  struct Reservation {
    Long billType = 0;
    std::string prefix;
    Long serial = 0;
  };
  std::optional<Reservation> reserved;
  // Recorded so the catch block can put painting back the way it found it.
  const bool refreshBefore = blnRefresh;
  try {
    MP::ClearDiscountRows(colDiscountRows_);
    blnLinesInUse_ = false;
    lngLoadedPartnerID_ = 0;
    lngLoadedCurrencyID_ = 0;
    ReleaseRate();  // a new bill has no stored rate: it holds the one it shows
    blnIsPrinted(false);
    mblnEdit_ = true;
    hostsvc::YearAndPeriodOf(loginDate, intAccountYear, bytAccountPeriod);
    // Painting stays off while the grid and bill type are rebuilt. It is turned back on only once
    // the bill type labels are set.
    blnRefresh = false;
    // The input open on the bill left is dropped, not committed: what it holds is the old bill's, and
    // the next input opened on the new bill would otherwise commit it there.
    if (ctlCurInput_) ParkInput(*ctlCurInput_, -32000, -32000);
    ctlCurInput_ = nullptr;

    w.cmdButton(w.cmdButton.Count() - 2).Enabled(true);
    w.lblMemo(1).Caption("");
    // Total labels are cleared from index 1 up; indices missing from the control array are
    // skipped, and index 0 is left alone.
    for (int i = 1; i <= w.lblTotal.UBound(); ++i)
      if (w.lblTotal.Exists(i)) w.lblTotal(i).Caption("");

    // lblHead(2) still holds the previous bill's type at this point; the new type is written only
    // further down. So the credit message is reset according to the bill being left.
    w.lblHead(0).Tag("0");
    if (MP::StrToLng(w.lblHead(2).Tag()) == 12) w.InitCreditMessage(0);
    w.lblHead(1).Caption("");
    w.lblTitle(0).Tag("0");
    w.lblTitle(2).Tag("0");
    w.lblTitle(1).Caption("");
    w.lblTitle(3).Caption("");

    // The loop stops at whichever is shorter, the caption labels or the field descriptors. Kinds 0
    // and 1 are emptied and kind 2 gets the login date. Kind 3 also loses its ID, kind 9 loses its
    // tag, and any other kind keeps its value.
    for (int i = 0; i < w.lblFieldCaption.Count() && i < HeadFieldCount(); ++i) {
      if (!w.lblField.Exists(i)) continue;
      HeadFieldDescriptor& field = headFields_[static_cast<std::size_t>(i)];
      ui::Label& label = w.lblField(i);
      switch (field.lngKind) {
        case 0:
        case 1: label.Caption(""); break;
        case 2: label.Caption(loginDate); break;
        case 3:
          label.Caption("");
          field.lngID = 0;
          break;
        case 9:
          label.Caption("");
          label.Tag("");
          break;
        default: break;
      }
    }
    {
      auto organization = hostsvc::Organization();
      w.lblField(16).Caption(organization->OrganizationCode() + " " + organization->OrganizationName());
    }
    if (!w.chkPrint(2).Enabled()) w.chkPrint(2).Enabled(true);
    w.chkPrint(2).Value(0);

    // Only the header row remains. TemplateChange lays out the columns, and InsertARow then adds
    // the single empty line that lngOldRow points at.
    w.GrdCol.Rows(1);
    TemplateChange(lngTemplateID);
    InsertARow(false, true);
    lngOldRow = 1;

    Long billType = lngBillTypeID;
    if (lngBillTypeID != 0) {
      w.lblHead(2).Tag(std::to_string(lngBillTypeID));
      w.lblHead(3).Caption(MP::GetReceiptTypeName(lngBillTypeID));
    } else {
      std::string name;
      MP::GetDefaultBillType(receiptTypeID_, billType, name);
      w.lblHead(2).Tag(std::to_string(billType));
      w.lblHead(3).Caption(name);
    }
    blnRefresh = true;

    Long templateID = lngTemplateID;
    // With no template given, the template is looked up for the bill type whose tag was just
    // written. This order matters; a null answer means template 0.
    if (templateID == 0) {
      const db::Value v = MP::QueryListValue(21, MP::StrToLng(w.lblHead(2).Tag()), 0);
      templateID = v.isNull() ? 0 : static_cast<Long>(v.toLong());
    }
    w.lblHead(4).Tag(std::to_string(templateID));
    w.lblHead(5).Caption(codeNameOf(21, templateID, false));

    // The reservation is recorded before anything else can fail, so the catch block can give the
    // serial back.
    if (blnGetBillNo) {
      const std::string number = ReserveNewBillNo(billType, strPrefix);
      if (!number.empty()) {
        reserved = Reservation{billType, storedPrefix(strPrefix),
                               MP::StrToLng(number.substr(std::min(strPrefix.size(), number.size())))};
        w.lblField(2).Caption(number);
      } else {
        // When no serial in range is left, the bill is still set up, but with no number shown.
        ShowMsgOther(w.hWnd(), kPastLastSerial, kInformation, "新增单据");
      }
    }

    auto operatorInfo = hostsvc::Operator();
    w.lblMemo(3).Tag(std::to_string(operatorInfo->OperatorID()));
    w.lblMemo(3).Caption(operatorInfo->OperatorName());
    w.lblMemo(5).Tag("0");
    w.lblMemo(5).Caption("未审批");
    w.ApprovalButtonFollows();
    AdjustMemoPosition();
    // After InsertARow there is normally a row 1, and its discount-rate cell starts empty.
    if (w.GrdCol.Rows() > 1) w.GrdCol.TextMatrix(1, kDiscountRateColumn, "");

    host::AccountBaseService& base = hostsvc::Base();
    const Long localCurrency = base.LocalCurrencyID();
    headFields_[9].lngID = localCurrency;
    // The rate decimals taken from the base service here are replaced a few lines below by the
    // local currency's own rate digits.
    intCurDecS = base.AmountDecimals();
    intRateDecS = base.RateDecimals();
    w.lblField(9).Caption(codeNameOf(5, localCurrency, true));
    {
      Long amountDigits = 0, rateDigits = 0;
      MP::GetCurrencyDecimals(localCurrency, amountDigits, rateDigits);
      intRateDecS = static_cast<host::Integer>(rateDigits);
      strCurDec = MP::DecimalFormat(amountDigits);
      strRateDec = MP::DecimalFormat(rateDigits);
    }
    // The local currency's rate is 1, formatted with its rate decimals, and the rate field cannot
    // be edited.
    w.lblField(8).Caption(txt::Format(1, strRateDec));
    headFields_[8].blnReadOnly = true;

    ShowCompanyLine(hostsvc::Organization()->OrganizationID());

    {
      // The default address comes from list 26. Joining with a blank and trimming the left drops
      // the blank when the code is empty, e.g. "" and "Main" give "Main".
      const db::Value v = MP::QueryListValue(26, 0, 0);
      const Long addressID = v.isNull() ? 0 : static_cast<Long>(v.toLong());
      w.lblTitle(2).Tag(std::to_string(addressID));
      std::string text;
      if (addressID != 0) {
        std::string code, name;
        MP::GetListItemCodeName(26, addressID, code, name);
        text = trimLeft(code + " " + name);
      }
      w.lblTitle(3).Caption(text);
    }

    if (w.chkPrint(1).Visible()) {
      w.chkPrint(1).Enabled(true);
      w.chkPrint(1).Value(0);
    }
    // Every existing check box is cleared, including the to-print boxes hidden above.
    for (int i = w.chkPrint.LBound(); i <= w.chkPrint.UBound(); ++i)
      if (w.chkPrint.Exists(i) && w.chkPrint(i).Value() == 1) w.chkPrint(i).Value(0);

    WriteTotal();
    w.cmdButton(6).Enabled(false);
    if (!IsPurchase()) w.cmdButton(8).Enabled(false);

    // An ID of 0 marks the bill as never saved; SetBlnSelceted and ReGetBillNO return at once for
    // such a bill.
    lngNowID = 0;
    UpdateMainEditMenu();
    blnIsChanged = false;
    blnChangeEvent = true;
    IsStartPeriod = false;
  } catch (...) {
    // Only the reserved serial and the two switches are put back. A failed release is swallowed,
    // and the original exception is rethrown.
    if (reserved) {
      try {
        MP::ReleaseReceiptNo(intAccountYear, bytAccountPeriod, reserved->billType, reserved->prefix, reserved->serial, 0,
                             hostsvc::Organization()->OrganizationID());
      } catch (...) {
        // The failure that broke off the reset is the one to report.
      }
    }
    blnChangeEvent = changeEventBefore;
    blnRefresh = refreshBefore;
    throw;
  }
}

// The year and period come from the date field, and the prefix from the shown number. The greatest
// stored serial for that year, period and prefix plus one is proposed, e.g. 41 with prefix "PO"
// gives "PO0042". The result is false when no bill matches, the serial is already 9999, the
// candidate equals the shown number, or anything throws.
bool clsOrder::GetNextNO() {
  try {
    BillForm& w = Window();
    host::Integer year = 0;
    host::Byte period = 0;
    hostsvc::YearAndPeriodOf(w.lblField(3).Caption(), year, period);
    const std::string prefix = storedPrefix(MP::GetReceiptNoPrefix(trimLeft(w.lblField(2).Caption())));
    const char* table = w.Policy().headTable;
    auto rs = hostsvc::Connection().OpenResultset(
        std::string("SELECT MAX(lngReceiptNO) FROM ") + table +
            " WHERE intYear = ?1 AND bytPeriod = ?2 AND strReceiptNO = ?3",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {year, static_cast<int>(period), prefix});
    if (rs->IsEOF() || (*rs)[0].isNull()) return false;
    const Long greatest = static_cast<Long>((*rs)[0].toLong());
    rs->Close();
    if (greatest >= kMaxSerial) return false;
    // The candidate starts with the stored prefix, which is a single blank when the number has
    // none.
    const std::string candidate = prefix + txt::Format(greatest + 1, "0000");
    if (candidate == hostsvc::Trim(w.lblField(2).Caption())) return false;
    w.lblField(2).Caption(candidate);
    // The proposal is also kept on the window as its new receipt number.
    w.strNewReceiptNO = w.lblField(2).Caption();
    return true;
  } catch (...) {
    return false;
  }
}

// The serial is padded to four digits, e.g. prefix "SO" and serial 7 give "SO0007".
std::string clsOrder::StoredNumber::Text() const { return prefix + txt::Format(static_cast<double>(serial), "0000"); }

// A number matches only if its trimmed prefix, its serial and the given year and period all agree
// with the stored ones.
bool clsOrder::StoredNumber::Is(std::string_view number, host::Integer inYear, host::Byte inPeriod) const {
  return hostsvc::Trim(ReceiptNoPrefix(number)) == prefix && ReceiptNoSerial(number) == serial && inYear == year &&
         inPeriod == period;
}

// The result is empty for an ID of 0 or below and for an ID with no head row. Otherwise the year
// and period are derived from the stored date.
std::optional<clsOrder::StoredNumber> clsOrder::StoredBillNumber(Long billID) {
  if (billID <= 0) return std::nullopt;
  const BillKindPolicy& kind = Window().Policy();
  auto rs = hostsvc::Connection().OpenResultset(
      std::string("SELECT strReceiptNo, lngReceiptNo, strDate FROM ") + kind.headTable + " WHERE " + kind.headKey +
          " = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {billID});
  if (rs->IsEOF()) return std::nullopt;
  StoredNumber stored;
  stored.prefix = hostsvc::Trim((*rs)[0].toText());
  stored.serial = static_cast<Long>((*rs)[1].toLong());
  stored.date = hostsvc::Trim((*rs)[2].toText());
  rs->Close();
  hostsvc::YearAndPeriodOf(stored.date, stored.year, stored.period);
  return stored;
}

// An unsaved bill, or one whose row is gone, leaves the shown number as it is. Otherwise the
// number is rebuilt from the stored prefix (left-trimmed) and the four-digit serial.
void clsOrder::ReGetBillNO() {
  if (lngNowID <= 0) return;
  BillForm& w = Window();
  const std::string sql = IsPurchase()
                              ? "SELECT strReceiptNO, lngReceiptNO FROM PurchaseOrder WHERE lngPurchaseOrderID = ?1"
                              : "SELECT strReceiptNO, lngReceiptNO FROM SaleOrder WHERE lngSaleOrderID = ?1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lngNowID});
  if (rs->IsEOF()) return;
  w.lblField(2).Caption(trimLeft((*rs)[0].toText()) + txt::Format(static_cast<double>((*rs)[1].toLong()), "0000"));
}

}  // namespace brennick
