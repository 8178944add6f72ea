// The wrappers over the host's business rules (mgclsBusinessPub).
#include <algorithm>
#include <cmath>

#include "boundary/module_public.h"
#include "boundary/kept_answers.h"
#include "boundary/service_ref.h"
#include "host/business_rules.h"
#include "platform/db/db.h"

namespace brennick::ModulePublic {

namespace {
// Every wrapper in this file looks the business rules service up again on each call through
// detail::Service, passing both the global pointer and its name, and never holds the reference.
// Wrappers that call the host directly ask it every time; only those that go through kept::Ask can
// reuse an earlier answer.
host::BusinessRulesService& Rules() { return detail::Service(mgclsBusinessPub, "mgclsBusinessPub"); }
}  // namespace

// ---- Bill numbers, bill types and templates ----------------------------------------------------------

std::string GetNewReceiptNo(Integer year, Byte period, Long billTypeID, std::string_view prefix,
                            std::string_view text, Long start, Long max) {
  // Not kept: each call goes to the host, so two calls inside one kept-answers store can give
  // different numbers.
  return Rules().GetNewReceiptNo(year, period, billTypeID, prefix, text, start, max);
}

bool RegisterReceiptNo(Integer year, Byte period, Long billTypeID, std::string_view prefix, Long serial,
                       Long organizationID) {
  return Rules().RegisterReceiptNo(year, period, billTypeID, prefix, serial, organizationID);
}

bool ReleaseReceiptNo(Integer year, Byte period, Long billTypeID, std::string_view prefix, Long serial,
                      Integer flag, Long organizationID) {
  return Rules().ReleaseReceiptNo(year, period, billTypeID, prefix, serial, flag, organizationID);
}

std::string GetReceiptNoPrefix(std::string_view receiptNo) { return Rules().GetReceiptNoPrefix(receiptNo); }

std::string GetReceiptNoSerial(std::string_view receiptNo) { return Rules().GetReceiptNoSerial(receiptNo); }

// The reference arguments go to the host as they are, so whatever the host writes into receiptNo
// and ownBillID reaches the caller directly, with no kept copy in between.
bool ReceiptNoExists(std::string_view dateText, Long billTypeID, std::string& receiptNo, Long& ownBillID,
                     Long reserved) {
  return Rules().ReceiptNoExists(dateText, billTypeID, receiptNo, ownBillID, reserved);
}

Long GetBrowseBillID(Long billTypeID, double date, std::string_view receiptNo, Byte direction, Long makerID,
                     Integer flag, Long value, Long organizationID) {
  return Rules().GetBrowseBillID(billTypeID, date, receiptNo, direction, makerID, flag, value, organizationID);
}

// dateText is taken by non-const reference and handed on as it is, so the host may rewrite the
// caller's text.
std::string GetPeriodCode(std::string& dateText) { return Rules().GetPeriodCode(dateText); }

Long GetPeriodCheckMode(Long billTypeID) { return Rules().GetPeriodCheckMode(billTypeID); }

bool GetDefaultBillType(Integer billClass, Long& billTypeID, std::string& billTypeName) {
  return Rules().GetDefaultBillType(billClass, billTypeID, billTypeName);
}

std::string GetReceiptTypeName(Long billTypeID) { return Rules().GetReceiptTypeName(billTypeID); }

bool FillTypeCombo(ui::Control* combo, Integer billClass) { return Rules().FillTypeCombo(combo, billClass); }

Long LookupIDByText(std::string_view text) { return Rules().LookupIDByText(text); }

db::Value QueryListValue(Long listType, Long key, Long reserved) {
  return Rules().QueryListValue(listType, key, reserved);
}

bool GetDefaultTemplateAndPrefix(Long billTypeID, Long& templateID, std::string& prefix, Long flag) {
  return Rules().GetDefaultTemplateAndPrefix(billTypeID, templateID, prefix, flag);
}

bool GetTypeDefaultTemplate(Long billTypeID, Long& templateID, std::string& text) {
  return Rules().GetTypeDefaultTemplate(billTypeID, templateID, text);
}

bool SaveTemplatePrefix(Long billTypeID, Long templateID, std::string_view prefix, Integer flag, Long kind) {
  return Rules().SaveTemplatePrefix(billTypeID, templateID, prefix, flag, kind);
}

bool SaveTemplateColumnWidths(ui::Form* form, Long kind, bool flag) {
  return Rules().SaveTemplateColumnWidths(form, kind, flag);
}

bool LoadTemplateColumnWidths(ui::Form* form, Long kind) { return Rules().LoadTemplateColumnWidths(form, kind); }

bool ResetTemplateColumnWidths(ui::Form* form) { return Rules().ResetTemplateColumnWidths(form); }

// The caller's last two variables are not handed on: the host gets the literal 0 for both, so they
// come back exactly as they went in.
Long GetTemplatePrintInfo(Long templateID, Integer& special, Long&, Integer&) {
  return Rules().GetTemplatePrintInfo(templateID, special, 0, 0);
}

host::BillColorSettings GetTemplateColorSettings(ui::Form* form, Long& templateID, Integer& value1,
                                                 Integer& value2) {
  return Rules().GetTemplateColorSettings(form, templateID, value1, value2);
}

void GetColorSettings(host::BillColorSettings& settings) { Rules().GetColorSettings(settings); }

void ApplyColorSettings(ui::Form* form, host::BillColorSettings& settings, Integer& value1, Integer& value2) {
  Rules().ApplyColorSettings(form, settings, value1, value2);
}

std::string GetConfirmStatusText(Byte status) { return Rules().GetConfirmStatusText(status); }

// ---- Rights per bill type, lists and checks ------------------------------------------------------------

Long GetReceiptRightID(Long billTypeID, Integer kind, Byte value) {
  return Rules().GetReceiptRightID(billTypeID, kind, value);
}

bool GetPrintedBillRight(Long billType, bool blnModify) { return Rules().GetPrintedBillRight(billType, blnModify); }

// Kept under Kind::ListEntry, keyed by (listType, id). Before asking, the lambda seeds the answer
// with the caller's current code and name, so the host sees the same inputs a direct call would
// give it. A result with found false is kept too, so a missing entry is not asked for again while
// the store stands.
bool GetListItemCodeName(Long listType, Long id, std::string& code, std::string& name) {
  const kept::Answer a = kept::Ask(kept::Kind::ListEntry, listType, id, [&](kept::Answer& out) {
    out.code = code;
    out.name = name;
    out.found = Rules().GetListItemCodeName(listType, id, out.code, out.name);
  });
  // On a kept answer, the caller's code and name are overwritten with what the first asker got,
  // whatever they held on entry.
  code = a.code;
  name = a.name;
  return a.found;
}

Long GetListRefTag(Long listType) { return Rules().GetListRefTag(listType); }

std::string GetCustomerName(Long partnerID, Integer flag) { return Rules().GetCustomerName(partnerID, flag); }

bool GetCustomerInfo(Long customerID, host::CustomerInfoRecord& record) {
  return Rules().GetCustomerInfo(customerID, record);
}

db::Value GetOptionArray(std::vector<Byte>& options, Long kind) { return Rules().GetOptionArray(options, kind); }

Integer IsLeafEntry(Long listType, Long entryID) { return Rules().IsLeafEntry(listType, entryID); }

Long CheckReferenceValid(Long hwnd, Long listType, Long entryID, std::string_view caption,
                         std::string_view columnTitle, std::string_view text, std::string& message) {
  return Rules().CheckReferenceValid(hwnd, listType, entryID, caption, columnTitle, text, message);
}

Integer CheckRowInput(Long itemID, Long customerID, Long departmentID, Long employeeID, host::CustomIDs& customIDs,
                      std::string& message, Long row, Long value1, Long value2, Long value3) {
  return Rules().CheckRowInput(itemID, customerID, departmentID, employeeID, customIDs, message, row, value1, value2,
                               value3);
}

Long CheckHeadDimensions(ui::Form* form, Long receiptTypeID, Long departmentID, Long employeeID, Long classID,
                         Long projectID, Long value1, Long value2) {
  return Rules().CheckHeadDimensions(form, receiptTypeID, departmentID, employeeID, classID, projectID, value1,
                                     value2);
}

bool CheckCustomItemValue(Integer index, Long itemID, Long valueID) {
  return Rules().CheckCustomItemValue(index, itemID, valueID);
}

std::string StripCodePrefix(std::string_view text) { return Rules().StripCodePrefix(text); }

// ---- Units, quantities, items, prices and tax -----------------------------------------------------------

double GetUnitFactor(Long unitID) {
  // Keyed by (unitID, 0). The host writes the factor into out.number by reference and its return
  // value is ignored, so if the host writes nothing the answer is the default 0, and that 0 is
  // kept like any other value.
  return kept::Ask(kept::Kind::UnitFactor, unitID, 0, [&](kept::Answer& out) {
           Rules().GetUnitFactor(unitID, out.number);
         }).number;
}

Long GetUnitDigits(Long unitID) {
  // The digits travel in Answer::first, under their own Kind, so they never mix with the factor
  // kept for the same unit.
  return kept::Ask(kept::Kind::UnitDigits, unitID, 0, [&](kept::Answer& out) {
           out.first = Rules().GetUnitDigits(unitID);
         }).first;
}

bool GetUnitInfo(Long unitID, double& factor, Long& digits, std::string& name, Long& value) {
  return Rules().GetUnitInfo(unitID, factor, digits, name, value);
}

bool GetItemUnitInfo(Byte side, Long itemID, double& groupFactor, Long& unitID, std::string& unitName,
                     double& factor, Long& digits, Long& auxUnitID, std::string& auxUnitName, double& auxFactor,
                     Long& auxDigits, Long& value1, Long& value2) {
  return Rules().GetItemUnitInfo(side, itemID, groupFactor, unitID, unitName, factor, digits, auxUnitID, auxUnitName,
                                 auxFactor, auxDigits, value1, value2);
}

std::string ConvertQuantity(std::string_view quantityText, double& factor, Byte digits, Integer direction) {
  return Rules().ConvertQuantity(quantityText, factor, digits, direction);
}

std::string ConvertQuantityText(std::string_view baseQuantityText, double& factor, Byte digits, Integer flag) {
  return Rules().ConvertQuantityText(baseQuantityText, factor, digits, flag);
}

// Reads the shown text back into base units and compares it with baseQuantity, within 1e-9 of
// max(1, |baseQuantity|). A factor of 0 counts as 1. For example, base 12, shown "3" and factor 4
// read back as 12, a difference of 0, so the result is true. Shown "2.99" reads back as 11.96, a
// difference of 0.04, which is above 1.2e-8, so the result is false. Below 1 in size the tolerance
// is a flat 1e-9.
bool FitsUnit(double baseQuantity, std::string_view shown, double factor) {
  const double readBack = StrToDbl(shown) * (factor == 0 ? 1 : factor);
  return std::abs(readBack - baseQuantity) <= 1e-9 * std::max(1.0, std::abs(baseQuantity));
}

std::string FormatAuxQuantity(Long hwnd, std::string_view quantityText, Long auxFactor, Long auxDigits) {
  return Rules().FormatAuxQuantity(hwnd, quantityText, auxFactor, auxDigits);
}

std::string GetAuxQuantityText(double quantity, double unitFactor, double groupFactor, double& auxFactor,
                               Byte auxDigits) {
  return Rules().GetAuxQuantityText(quantity, unitFactor, groupFactor, auxFactor, auxDigits);
}

std::string FormatFactorText(double value) { return Rules().FormatFactorText(value); }

Integer LoadItemProperties(Long itemID, host::ItemInfoRecord& record, Long customerID, std::string_view text) {
  // The host takes a fifth argument that this wrapper always passes as 0.
  return Rules().LoadItemProperties(itemID, record, customerID, text, 0);
}

bool RefreshItemPurchaseData(Long itemID, Long& billID) { return Rules().RefreshItemPurchaseData(itemID, billID); }

bool RefreshItemSaleData(Long itemID, Long& billID) { return Rules().RefreshItemSaleData(itemID, billID); }

double GetTaxRate(Long taxID, Integer purchaseFlag) { return Rules().GetTaxRate(taxID, purchaseFlag); }

// Kept per currency under (currencyID, 0); a false answer is kept as well as a true one.
bool IsIndirectRate(Long currencyID) {
  return kept::Ask(kept::Kind::IndirectRate, currencyID, 0, [&](kept::Answer& out) {
           out.found = Rules().IsIndirectRate(currencyID);
         }).found;
}

// This works the same way as GetListItemCodeName: the caller's digits seed the answer before the
// host fills it, and both references are overwritten from the kept answer on every return.
bool GetCurrencyDecimals(Long currencyID, Long& amountDigits, Long& rateDigits) {
  const kept::Answer a = kept::Ask(kept::Kind::CurrencyDecimals, currencyID, 0, [&](kept::Answer& out) {
    out.first = amountDigits;
    out.second = rateDigits;
    out.found = Rules().GetCurrencyDecimals(currencyID, out.first, out.second);
  });
  amountDigits = a.first;
  rateDigits = a.second;
  return a.found;
}

Integer GetQuantityPrice(Long receiptTypeID, Long partnerID, Long itemID, Long currencyID, double quantity,
                         double unitFactor, double& price, host::QuantityPriceRecord& priceRecord) {
  return Rules().GetQuantityPrice(receiptTypeID, partnerID, itemID, currencyID, quantity, unitFactor, price,
                                  priceRecord);
}

std::unique_ptr<db::Resultset> QuerySourceLines(std::string_view caption, host::CustomIDs& customIDs,
                                                Long currencyID, bool flag, Long itemID, Long value1, Long value2,
                                                Long value3, Long value4, Long value5, Long billTypeID,
                                                std::string_view text, Integer flag2) {
  return Rules().QuerySourceLines(caption, customIDs, currencyID, flag, itemID, value1, value2, value3, value4,
                                  value5, billTypeID, text, flag2);
}

// ---- Line calculation, discounts, save-time checks and switches -------------------------------------------

void CalcRowAmounts(Integer mode, bool calcTaxShare, Long priceWidth, Long priceTaxWidth, Long currencyDecimals,
                    double rate, double baseQuantity, double taxRate, double discount, double& price,
                    double& priceTax, double& amountLocal, double& amountTaxLocal, double& taxLocal,
                    double& amount, double& amountTax, double& tax, double factor) {
  // Every reference parameter, from price through tax, goes straight to the host, so the caller
  // sees exactly what the host writes into them; nothing is kept.
  Rules().CalcRowAmounts(mode, calcTaxShare, priceWidth, priceTaxWidth, currencyDecimals, rate, baseQuantity, taxRate,
                         discount, price, priceTax, amountLocal, amountTaxLocal, taxLocal, amount, amountTax, tax,
                         factor);
}

double CalcDiscount(Long customerID, Long itemID, std::string_view dateText, Long classID, double amount,
                    double baseQuantity, Long receiptTypeID, Integer flag, Byte kind) {
  // The host's trailing argument is always passed as 0 here.
  return Rules().CalcDiscount(customerID, itemID, dateText, classID, amount, baseQuantity, receiptTypeID, flag, kind,
                              0);
}

void AddDiscountRow(host::DiscountRows& rows, Long row) { Rules().AddDiscountRow(rows, row); }

void ShiftDiscountRows(host::DiscountRows& rows, Long row, Integer inserted) {
  Rules().ShiftDiscountRows(rows, row, inserted);
}

void ClearDiscountRows(host::DiscountRows& rows) { Rules().ClearDiscountRows(rows); }

bool SeekDetailRow(db::Resultset& rs, Long detailID, db::Value& value, std::string_view text) {
  return Rules().SeekDetailRow(rs, detailID, value, text);
}

Integer CheckSavedBill(ui::Form* form, Long billID, Integer flag, Long kind) {
  return Rules().CheckSavedBill(form, billID, flag, kind);
}

Integer CheckSavedSaleBill(Long hwnd, Long billType, Long billID, Integer flag) {
  return Rules().CheckSavedSaleBill(hwnd, billType, billID, flag);
}

bool CheckSavedPurchaseBill(Long hwnd, Long billType, Long billID, Integer flag) {
  return Rules().CheckSavedPurchaseBill(hwnd, billType, billID, flag);
}

Long CheckSavedBillRows(Long billTypeID, Long billID, Integer flag, std::string_view text) {
  return Rules().CheckSavedBillRows(billTypeID, billID, flag, text);
}

bool CheckCreditAlarm(ui::Form* form, Long& customerID, std::string_view dateText, double amount, Integer mayExceed,
                      Integer flag) {
  // Holds a PersonAsked for the whole host call, the same guard PlatformMessageBox and
  // ShowFormMessage take around a message box. While it lives, the connection's snapshot is set
  // aside, when a host connection exists.
  PersonAsked asked;
  return Rules().CheckCreditAlarm(form, customerID, dateText, amount, mayExceed, flag);
}

void ReadAutoAlarmSwitch(Long billTypeID, Integer& blnOn, Integer& value, Long reserved) {
  Rules().ReadAutoAlarmSwitch(billTypeID, blnOn, value, reserved);
}

void SaveAutoAlarmSwitch(Long billTypeID, Integer blnOn, Integer value, Long reserved, Integer flag) {
  Rules().SaveAutoAlarmSwitch(billTypeID, blnOn, value, reserved, flag);
}

}  // namespace brennick::ModulePublic
