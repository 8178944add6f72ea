// Filling a bill from a receipt record without showing it: one call writes the head and one line, so
// that calls with line numbers 1, 2, ... build a bill the host then saves with SaveAddBill. The record
// is checked as it is read: a missing required field, a line number below 1, a date that is not one or
// a number that is not a finite number ends the fill with 0, and the bill is then not saved.
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/bill_window.h"
#include "controller/cls_order.h"
#include "controller/guards.h"
#include "controller/host_access.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/dbcs.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {

// A field that is missing (or unusable) ends the fill.
struct MissingField {};

class Record {
 public:
  explicit Record(std::string text) : text_(std::move(text)) {}
  bool Has(int n, std::string& value) {
    host::Byte tab = 9;
    return ModulePublic::GetReceiptInfoField(text_, value, static_cast<host::Integer>(n), tab);
  }
  std::string Text(int n) {
    std::string value;
    if (!Has(n, value)) throw MissingField{};
    // A record written on another system may end its lines with a carriage return.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
  }
  // A number: empty reads 0; anything else must be a finite number.
  double Number(int n) {
    const std::string t = hostsvc::Trim(Text(n));
    if (t.empty()) return 0;
    if (!txt::IsNumeric(t)) throw MissingField{};
    const double v = txt::Val(t);
    if (!std::isfinite(v)) throw MissingField{};
    return v;
  }
  std::string NumberText(int n) {
    const std::string t = hostsvc::Trim(Text(n));
    Number(n);
    return t;
  }
  std::string ID(int n) { return std::to_string(static_cast<long long>(Number(n))); }
  Long LongID(int n) { return static_cast<Long>(Number(n)); }
  // A date in the stored form; blank gives "" when the field allows it.
  std::string Date(int n, bool blankAllowed) {
    const std::string t = hostsvc::Trim(Text(n));
    if (t.empty()) {
      if (blankAllowed) return "";
      throw MissingField{};
    }
    const auto d = txt::TryParseDate(t);
    if (!d) throw MissingField{};
    return txt::Format(*d);
  }

 private:
  std::string text_;
};

}  // namespace

host::Integer BillWindow::WriteForm(const std::string& strReceiptInfo) {
  EnsureLoaded();
  if (!controller_) return 0;
  clsOrder& order = *controller_;
  // A bill begun afresh forgets a fill that failed for an earlier bill.
  bool anyLine = false;
  for (long r = 1; r < GrdCol.Rows() && !anyLine; ++r) anyLine = order.blnNotNullRow(r);
  if (!anyLine) mblnFillFailed = false;

  Record record(strReceiptInfo);
  bool filled = false;
  try {
    blnIsLoading = true;
    lblMemo(5).Tag("0");
    if (record.Number(1) != policy_.receiptType) throw MissingField{};
    blnIsLoading = false;
    order.lngNowID = 0;
    // 5. The template.
    {
      const std::string text = record.Text(7);
      const Long id = static_cast<Long>(record.Number(7));
      if (id >= 1) {
        lblHead(4).Tag(std::to_string(id));
      } else if (ModulePublic::StrToLng(lblHead(4).Tag()) < 1) {
        Long templateID = 0;
        std::string prefix;
        ModulePublic::GetDefaultTemplateAndPrefix(policy_.receiptType, templateID, prefix, 1);
        lblHead(4).Tag(std::to_string(templateID));
      }
      lblHead(5).Caption(text);
    }
    if (Visible()) Hide();
    blnIsLoading = policy_.fillsHidden;
    FlagGuard quiet(order.blnChangeEvent, false);

    // 8. The head.
    lblField(2).Caption(record.Text(5));
    lblHead(0).Tag(record.ID(6));
    const std::string date = record.Date(8, false);
    lblField(3).Caption(date);
    NewReceiptDate = date;
    lblMemo(3).Tag(record.ID(9));
    order.setFieldID(4, record.LongID(10));
    order.setFieldID(5, record.LongID(11));
    lblField(8).Caption(record.NumberText(13));
    const Long currency = record.LongID(14);
    order.setFieldID(9, currency);
    Long amountDigits = 0, rateDigits = 0;
    ModulePublic::GetCurrencyDecimals(currency, amountDigits, rateDigits);
    order.strCurDec = ModulePublic::DecimalFormat(amountDigits);
    order.strRateDec = ModulePublic::DecimalFormat(rateDigits);
    order.setFieldID(6, record.LongID(15));
    order.setFieldID(7, record.LongID(16));
    lblField(10).Caption(record.Date(17, true));
    lblField(11).Caption(record.Date(18, true));
    order.setFieldID(12, record.LongID(19));
    lblTitle(0).Tag(record.ID(23));
    lblTitle(2).Tag(record.ID(25));
    lblMemo(1).Caption(record.Text(27));
    std::string value;
    if (record.Has(77, value)) {
      const Long status = record.LongID(77);
      lblMemo(5).Tag(status < 1 ? std::string("0") : std::to_string(status));
    } else {
      lblMemo(5).Tag("0");
    }
    mstrErrorMsg = hostsvc::Trim(record.Text(78));
    lblField(13).Caption(record.Has(65, value) ? txt::SubStr(record.Text(65), 1, 30) : std::string("0"));
    mstrRecordOrganizationID = record.ID(74);
    lblField(15).Caption(record.Text(75));
    lblField(14).Caption(record.Text(76));

    // 9. The line.
    const long line = static_cast<long>(record.Number(29));
    if (line < 1) throw MissingField{};  // row 0 is the grid's header
    if (GrdCol.Rows() < line + 1) GrdCol.Rows(line + 1);
    const Long item = record.LongID(30);
    GrdCol.TextMatrix(line, G::colItemID, std::to_string(item));
    // The records of the lines filled before stand: only the lines written since are loaded again.
    order.setChangedItemproperty();
    // A unit of the line with its factor (1 when the unit has none) and digits, into their columns.
    const auto writeUnit = [&](Long unit, int idColumn, int factorColumn, int digitsColumn) {
      GrdCol.TextMatrix(line, idColumn, std::to_string(unit));
      double factor = ModulePublic::GetUnitFactorEx(unit, item);
      if (factor == 0) factor = 1;
      const Long digits = ModulePublic::GetUnitDigits(unit);
      GrdCol.TextMatrix(line, factorColumn, txt::NumberText(factor));
      GrdCol.TextMatrix(line, digitsColumn, std::to_string(digits));
      return std::pair<double, Long>{factor, digits};
    };
    auto [factor, digits] = writeUnit(record.LongID(33), G::colUnitID, G::colUnitFactor, G::colUnitDigits);
    const std::string baseQuantity = record.NumberText(34);
    GrdCol.TextMatrix(line, G::colBaseQuantity, baseQuantity);
    order.WriteGrd(ModulePublic::ConvertQuantity(baseQuantity, factor, static_cast<host::Byte>(digits), 0), line,
                   G::colQuantity, false);
    order.WriteGrd(txt::NumberText(record.Number(35) * factor), line, policy_.fillPriceColumn, false);
    GrdCol.TextMatrix(line, G::colPromiseDate, record.Date(36, true));
    GrdCol.TextMatrix(line, G::colDiscountRate, record.NumberText(37));
    order.WriteGrd(record.NumberText(38), line, G::colCurrAmount, false);
    order.WriteGrd(record.NumberText(39), line, G::colAmount, false);
    GrdCol.TextMatrix(line, G::colTaxID, record.ID(40));
    order.WriteGrd(record.NumberText(41), line, G::colCurrTax, false);
    order.WriteGrd(record.NumberText(42), line, G::colTax, false);
    order.Calculate(line, policy_.fillPriceColumn, false);
    GrdCol.TextMatrix(line, G::colJobID, record.ID(47));
    for (int k = 0; k < 6; ++k) GrdCol.TextMatrix(line, G::colCustomID0 + k, record.ID(48 + k));
    GrdCol.TextMatrix(line, G::colClosed, record.Number(57) == 1 ? "√" : "");
    if (record.Has(58, value)) {
      const int print = record.Number(58) == 1 ? 1 : 0;
      if (chkPrint(0).Value() != print) chkPrint(0).Value(print);
    }
    GrdCol.TextMatrix(line, G::colStrReserve1, record.Text(66));
    GrdCol.TextMatrix(line, G::colStrReserve2, record.Text(67));
    GrdCol.TextMatrix(line, G::colDblReserve1, record.NumberText(68));
    GrdCol.TextMatrix(line, G::colLngReserve1, record.ID(69));
    GrdCol.TextMatrix(line, G::colDateReserve, record.Date(70, true));
    auto [auxFactor, auxDigits] =
        writeUnit(record.LongID(71), G::colAuxUnitID, G::colAuxFactor, G::colAuxDigits);
    order.WriteGrd(ModulePublic::ConvertQuantity(record.NumberText(72), auxFactor, static_cast<host::Byte>(auxDigits), 0),
                   line, G::colAuxQuantity, false);
    GrdCol.TextMatrix(line, G::colGroupFactor, record.NumberText(73));
    FillLineKind(record.Text(79), line);
    GrdCol.TextMatrix(line, G::colPositionID, record.ID(80));
    if (policy_.fillPriceColumn == G::colPriceTax) {
      GrdCol.TextMatrix(line, G::colBomType, record.Text(81));
    } else if (order.lngSourceMoudule == 0) {
      order.lngSourceMoudule = record.LongID(81);
    }
    GrdCol.TextMatrix(line, G::colPartnerOrderNo, record.Text(82));
    if (policy_.fillPriceColumn == G::colPrice) {
      static constexpr int links[] = {G::colPlanNo,    G::colPurchasePlanNo,     G::colAskPurchaseNo,
                                      G::colAskPriceNo, G::colQuoteDetailID,     G::colAskPurchaseDetailID,
                                      G::colPurchasePlanDetailID};
      for (int k = 0; k < 7; ++k) {
        const int column = links[k];
        const bool isID = column == G::colQuoteDetailID || column == G::colAskPurchaseDetailID ||
                          column == G::colPurchasePlanDetailID;
        GrdCol.TextMatrix(line, column, isID ? record.ID(83 + k) : record.Text(83 + k));
      }
    }
    // 10.
    lblField(17).Tag(record.Text(90));
    // The line's record was loaded above for its item and partner, neither changed since.
    order.NoteItemRecordsMatch();
    filled = true;
  } catch (const MissingField&) {
  } catch (const std::exception&) {
  }
  // 11. The window is left as a person at it would find it, whether the record filled it or not.
  order.blnChangeEvent = true;
  blnIsLoading = false;
  if (!filled) {
    mblnFillFailed = true;
    return 0;
  }
  order.blnIsChanged = true;
  return 1;
}

void BillWindow::FillLineKind(const std::string& field79, long line) {
  const bool sale = policy_.fillPriceColumn == G::colPriceTax;
  const Long id = ModulePublic::StrToLng(hostsvc::Trim(field79));
  GrdCol.TextMatrix(line, sale ? G::colBomID : G::colSourceDetailID, std::to_string(id));
}

}  // namespace brennick
