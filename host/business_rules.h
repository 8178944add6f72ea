// The host's business-rules service (held by the library in mgclsBusinessPub): bill numbers, bill types
// and templates, rights per bill type, lists and their checks, units, items, prices, taxes, the line
// calculator, discounts, credit, switches, colours, browsing and the checks run inside a save.
#pragma once
#include <memory>

#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct BusinessRulesService : com::IUnknown {

  // ---- Session --------------------------------------------------------------------------------------
  // Called first by every new bill controller; no answer is used.
  virtual void PrepareSession() = 0;
  virtual void PrepareData() = 0;

  // ---- Bill numbers: a prefix (at most 6 double-byte units) and a serial 1..9999 per accounting year,
  // period, bill type and prefix. ----------------------------------------------------------------------
  // The whole next free number of the period for the prefix: the prefix followed by the serial as
  // "0000". The number is reserved at once so that no other window or connection gets it. When every
  // serial up to min(lngMax, 9999) is taken the answer carries the serial lngMax + 1 ("10000"), which the
  // caller refuses; nothing is reserved then. text and lngStart are passed as "" and 0.
  virtual std::string GetNewReceiptNo(Integer intYear, Byte bytPeriod, Long billTypeID, std::string_view prefix,
                                      std::string_view text, Long lngStart, Long lngMax) = 0;
  // Books a number as taken after its bill was committed. True when booked; False for a serial outside
  // 1..9999. organizationID -1 means "the login organization".
  virtual bool RegisterReceiptNo(Integer intYear, Byte bytPeriod, Long billTypeID, std::string_view prefix,
                                 Long serial, Long organizationID) = 0;
  // Gives a reserved or booked number back so that it may be handed out again. True when the number is
  // free now (also when it was never booked); False for a serial outside 1..9999.
  virtual bool ReleaseReceiptNo(Integer intYear, Byte bytPeriod, Long billTypeID, std::string_view prefix,
                                Long serial, Integer flag, Long organizationID) = 0;
  // The prefix part of a number: everything before its last four (or fewer, trailing) digits.
  virtual std::string GetReceiptNoPrefix(std::string_view receiptNo) = 0;
  // The serial part of a number as text (its last four or fewer trailing digits); "" when it has none.
  virtual std::string GetReceiptNoSerial(std::string_view receiptNo) = 0;
  // True when another stored bill of that type (not ownBillID; 0 excludes nothing) uses the number in the
  // accounting year and period of dateText.
  virtual bool ReceiptNoExists(std::string_view dateText, Long billTypeID, std::string& receiptNo,
                               Long& ownBillID, Long reserved) = 0;
  // The ID of the stored bill reached from the given one (direction 0 previous, 1 next, 2 and 3 the
  // host's further browse commands); makerID 0 = any maker. 0 when there is none.
  virtual Long GetBrowseBillID(Long billTypeID, double date, std::string_view receiptNo, Byte direction,
                               Long makerID, Integer flag, Long value, Long organizationID) = 0;
  // The year-and-period code that stands before a source bill number in grid column 10.
  virtual std::string GetPeriodCode(std::string& dateText) = 0;
  // The mode handed with a bill date to AccountCalendar.CheckBillDate.
  virtual Long GetPeriodCheckMode(Long billTypeID) = 0;

  // ---- Bill types and templates ----------------------------------------------------------------------
  // The default bill type of a bill class (3 sale, 1 purchase) and its name; True when there is one.
  virtual bool GetDefaultBillType(Integer billClass, Long& billTypeID, std::string& billTypeName) = 0;
  // The bill type's name ("" for an unknown type).
  virtual std::string GetReceiptTypeName(Long billTypeID) = 0;
  // Fills the combo box with the names of the bill types of the class; True when done.
  virtual bool FillTypeCombo(ui::Control* combo, Integer billClass) = 0;
  // The ID of the bill type whose name is the text chosen in the type combo (0 when none).
  virtual Long LookupIDByText(std::string_view text) = 0;
  // A value from a host list: (21, bill type ID) the type's default template ID; (26, 0) the default
  // organization address ID. NULL when there is no such value.
  virtual db::Value QueryListValue(Long listType, Long key, Long reserved) = 0;
  // Template and number prefix of a new bill of the type; True when the type is known.
  virtual bool GetDefaultTemplateAndPrefix(Long billTypeID, Long& templateID, std::string& prefix,
                                           Long flag) = 0;
  // Checks a stored template against the bill type: templateID comes in as stored and goes out as the
  // template to apply. True when templateID holds a template of the type.
  virtual bool GetTypeDefaultTemplate(Long billTypeID, Long& templateID, std::string& text) = 0;
  // Remembers the prefix used with the template; True when stored (the answer is not used).
  virtual bool SaveTemplatePrefix(Long billTypeID, Long templateID, std::string_view prefix, Integer flag,
                                  Long kind) = 0;
  // Grid column widths of the window's current template: store, apply, drop (answers not used).
  virtual bool SaveTemplateColumnWidths(ui::Form* form, Long kind, bool flag) = 0;
  virtual bool LoadTemplateColumnWidths(ui::Form* form, Long kind) = 0;
  virtual bool ResetTemplateColumnWidths(ui::Form* form) = 0;
  // The template's print format; special becomes -1 when the template prints through
  // PrintEngine.PrintReceiptSpecial, else 0.
  virtual Long GetTemplatePrintInfo(Long templateID, Integer& special, Long value1, Long value2) = 0;
  // The template's colours (the defaults when the template has none of its own).
  virtual BillColorSettings GetTemplateColorSettings(ui::Form* form, Long& templateID, Integer& value1,
                                                     Integer& value2) = 0;
  // Fills the record with the default colours.
  virtual void GetColorSettings(BillColorSettings& settings) = 0;
  // Applies the colours to the window.
  virtual void ApplyColorSettings(ui::Form* form, BillColorSettings& settings, Integer& value1,
                                  Integer& value2) = 0;
  // The words of an approval status: 0 "未审批", 1 "审批中", 2 "已审批", 3 "错误".
  virtual std::string GetConfirmStatusText(Byte status) = 0;

  // ---- Rights per bill type, lists and checks --------------------------------------------------------
  // The right number of a bill type for kind -1 (enter and edit bills) or 0 (see other operators'
  // bills); handed to RightsService.HasRight. 0 when the type is unknown.
  virtual Long GetReceiptRightID(Long billTypeID, Integer kind, Byte value) = 0;
  // blnModify True: may the operator change printed bills of the type; False: may print them again.
  virtual bool GetPrintedBillRight(Long billType, bool blnModify) = 0;
  // Whether the operator may see this stored bill; the answer is also put into blnRight.
  virtual bool HasBillViewRight(Long billType, Long billID, bool& blnRight) = 0;
  // Code and name of a list entry (HostListType: 1 partner, 2 department, 4 statistic class, 5 currency,
  // 6 term, 10 position, 17 project, 21 template, 33 item, 34 operator, 55 employee, ...).
  // True when the entry exists; code and name are left alone otherwise.
  virtual bool GetListItemCodeName(Long listType, Long id, std::string& code, std::string& name) = 0;
  // The value put into a list-reference input's Tag for the list type (the host's list key).
  virtual Long GetListRefTag(Long listType) = 0;
  // The business partner's name ("" when unknown).
  virtual std::string GetCustomerName(Long partnerID, Integer flag) = 0;
  // Fills the partner's record; True when the partner exists.
  virtual bool GetCustomerInfo(Long customerID, CustomerInfoRecord& record) = 0;
  // Fills the byte array with the option values of a kind (13: the calculated-discount options).
  // The answer is not used.
  virtual db::Value GetOptionArray(std::vector<Byte>& options, Long kind) = 0;
  // -1 when the entry is a last-level (detail) entry of its list; any other value refuses it.
  virtual Integer IsLeafEntry(Long listType, Long entryID) = 0;
  // -1 when the referenced entry is NOT valid for the bill (the host has told the user, message holds
  // the reason); any other value passes.
  virtual Long CheckReferenceValid(Long hwnd, Long listType, Long entryID, std::string_view caption,
                                   std::string_view columnTitle, std::string_view text, std::string& message) = 0;
  // -1 when the host accepts the row; otherwise the caller shows message.
  virtual Integer CheckRowInput(Long itemID, Long customerID, Long departmentID, Long employeeID,
                                CustomIDs& customIDs, std::string& message, Long row, Long value1, Long value2,
                                Long value3) = 0;
  // -1 when the host accepts the head's dimensions (it has spoken to the user otherwise).
  virtual Long CheckHeadDimensions(ui::Form* form, Long receiptTypeID, Long departmentID, Long employeeID,
                                   Long classID, Long projectID, Long value1, Long value2) = 0;
  // True when the item's default value of custom item index (0..5) may be used.
  virtual bool CheckCustomItemValue(Integer index, Long itemID, Long valueID) = 0;
  // -1 when the value ID may stay in custom item k of the item's row; any other value empties it.
  virtual Long ValidateCustomItemValue(Integer k, Long itemID, Long valueID) = 0;
  // The name part of a "code name" caption.
  virtual std::string StripCodePrefix(std::string_view text) = 0;
  // Whether the item's default position may be used; the answer is also put into usable.
  virtual bool CheckItemPosition(Long itemID, Long positionID, bool& usable) = 0;
  // The default flexible-field value stored as a bill's strFlexibleID.
  virtual std::string NormalizeFlexibleID(std::string_view flexibleID, Long organizationID, Long billType) = 0;
  // True when the flexible-field value is usable; False fills message.
  virtual bool CheckFlexibleID(std::string_view flexibleID, Long organizationID, Long billType,
                               std::string& message) = 0;

  // ---- Units, items, prices and tax ------------------------------------------------------------------
  // The unit's factor to the item's base unit, into factor and as the answer.
  virtual double GetUnitFactor(Long unitID, double& factor) = 0;
  // Decimal places of quantities in the unit.
  virtual Long GetUnitDigits(Long unitID) = 0;
  virtual bool GetUnitInfo(Long unitID, double& factor, Long& digits, std::string& name, Long& value) = 0;
  // The item's order units of a side (1 purchase, 2 sale); True when the item is known.
  virtual bool GetItemUnitInfo(Byte side, Long itemID, double& groupFactor, Long& unitID, std::string& unitName,
                               double& factor, Long& digits, Long& auxUnitID, std::string& auxUnitName,
                               double& auxFactor, Long& auxDigits, Long& value1, Long& value2) = 0;
  // direction -1: a row-unit quantity converted to the base unit with the factor; 0: a base quantity in
  // the unit of the factor. Rounded to digits, as text.
  virtual std::string ConvertQuantity(std::string_view quantityText, double& factor, Byte digits,
                                      Integer direction) = 0;
  // A base quantity shown in the unit of the factor (flag 0), rounded to digits.
  virtual std::string ConvertQuantityText(std::string_view baseQuantityText, double& factor, Byte digits,
                                          Integer flag) = 0;
  // The auxiliary quantity text written to grid column 19.
  virtual std::string FormatAuxQuantity(Long hwnd, std::string_view quantityText, Long auxFactor,
                                        Long auxDigits) = 0;
  virtual std::string GetAuxQuantityText(double quantity, double unitFactor, double groupFactor,
                                         double& auxFactor, Byte auxDigits) = 0;
  // The text of a group factor (grid column 17).
  virtual std::string FormatFactorText(double value) = 0;
  // Fills the item record of a grid row; -1 when filled, 0 when the item is unknown.
  virtual Integer LoadItemProperties(Long itemID, ItemInfoRecord& record, Long customerID, std::string_view text,
                                     Long flag) = 0;
  // The host refreshes its purchase-side / sale-side figures of the item (answers not used).
  virtual bool RefreshItemPurchaseData(Long itemID, Long& billID) = 0;
  virtual bool RefreshItemSaleData(Long itemID, Long& billID) = 0;
  // The tax rate in percent; purchaseFlag -1 for the purchase rate, 0 for the sale rate.
  virtual double GetTaxRate(Long taxID, Integer purchaseFlag) = 0;
  // True when the currency's rate is quoted inversely (callers then use 1 / rate).
  virtual bool IsIndirectRate(Long currencyID) = 0;
  // Decimal places of amounts and of the exchange rate of a currency; True when the currency is known.
  virtual bool GetCurrencyDecimals(Long currencyID, Long& amountDigits, Long& rateDigits) = 0;
  // -1 when a quantity-dependent price was found (price and priceRecord filled); 0 otherwise.
  virtual Integer GetQuantityPrice(Long receiptTypeID, Long partnerID, Long itemID, Long currencyID,
                                   double quantity, double unitFactor, double& price,
                                   QuantityPriceRecord& priceRecord) = 0;
  // Sale prices by quantity. With listWanted a result set of prices for the price-list control (null
  // when none); without it a single price in priceText ("" when none) and a null answer.
  virtual std::unique_ptr<db::Resultset> GetSaleQuantityPrice(Long receiptTypeID, Long partnerID, Long itemID,
                                                              Long unitID, double baseQuantity, Long value,
                                                              Integer& priceKind, std::string& priceText,
                                                              bool listWanted, double rate) = 0;
  // The sale-order lines a purchase line may take; columns by position: 1 line ID, 2 and 3 the texts
  // shown, 5 the open quantity, 6 an amount.
  virtual std::unique_ptr<db::Resultset> QuerySourceLines(std::string_view caption, CustomIDs& customIDs,
                                                          Long currencyID, bool flag, Long itemID, Long value1,
                                                          Long value2, Long value3, Long value4, Long value5,
                                                          Long billTypeID, std::string_view text,
                                                          Integer flag2) = 0;
  // The host's dialog for choosing sale-order lines for a purchase order. True when the grid is to be
  // rebuilt from ids and marks; False leaves everything unchanged.
  virtual bool PickSaleOrderLines(Long billTypeID, Long billID, bool flag, std::string_view supplierName,
                                  std::string_view dateText, Long currencyID, std::string_view classCaption,
                                  std::vector<Long>& ids, std::vector<Long>& marks, bool closed) = 0;

  // ---- Line calculation, discounts, save-time checks and switches ------------------------------------
  // The line calculator: fills the eight by-reference values (prices per base unit, local amounts, tax,
  // and amount, amount with tax and tax in the bill currency) consistent with the mode and the inputs.
  virtual void CalcRowAmounts(Integer mode, bool calcTaxShare, Long priceWidth, Long priceTaxWidth,
                              Long currencyDecimals, double rate, double baseQuantity, double taxRate,
                              double discount, double& price, double& priceTax, double& amountLocal,
                              double& amountTaxLocal, double& taxLocal, double& amount, double& amountTax,
                              double& tax, double factor) = 0;
  // The calculated discount d; the row discount becomes 1 - d.
  virtual double CalcDiscount(Long customerID, Long itemID, std::string_view dateText, Long classID, double amount,
                              double baseQuantity, Long receiptTypeID, Integer flag, Byte kind, Long value) = 0;
  virtual void AddDiscountRow(DiscountRows& rows, Long row) = 0;
  // inserted -1: a row was inserted at row; 0: row was deleted.
  virtual void ShiftDiscountRows(DiscountRows& rows, Long row, Integer inserted) = 0;
  virtual void ClearDiscountRows(DiscountRows& rows) = 0;
  // True when the editable result set now stands on the stored row of that detail ID.
  virtual bool SeekDetailRow(db::Resultset& rs, Long detailID, db::Value& value, std::string_view text) = 0;
  // -1 when the first check of a newly inserted sale order passes; anything else rolls the save back.
  virtual Integer CheckSavedBill(ui::Form* form, Long billID, Integer flag, Long kind) = 0;
  // -1 when the check of a written sale order passes.
  virtual Integer CheckSavedSaleBill(Long hwnd, Long billType, Long billID, Integer flag) = 0;
  // True when the check of a written purchase order passes.
  virtual bool CheckSavedPurchaseBill(Long hwnd, Long billType, Long billID, Integer flag) = 0;
  // 0 when the last check of an updated bill passes; anything else rolls the save back.
  virtual Long CheckSavedBillRows(Long billTypeID, Long billID, Integer flag, std::string_view text) = 0;
  // blnPassed comes back True when the common check of a written bill passes.
  virtual void CheckSavedBillCommon(Long hwnd, Long billType, Long billID, Integer flag, bool& blnPassed) = 0;
  // blnPassed comes back True when the named rule ("首营审批", "证照有效期") passes.
  virtual void CheckSavedBillRule(Long hwnd, Long billType, Long billID, Integer flag, std::string_view ruleName,
                                  bool& blnPassed) = 0;
  // True STOPS the save (the host has spoken to the user).
  virtual bool CheckCreditAlarm(ui::Form* form, Long& customerID, std::string_view dateText, double amount,
                                Integer mayExceed, Integer flag) = 0;
  // The automatic-alarm switch of a bill type: blnOn -1 on, 0 off.
  virtual void ReadAutoAlarmSwitch(Long billTypeID, Integer& blnOn, Integer& value, Long reserved) = 0;
  virtual void SaveAutoAlarmSwitch(Long billTypeID, Integer blnOn, Integer value, Long reserved,
                                   Integer flag) = 0;

 protected:
  ~BusinessRulesService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::BusinessRulesService> {
  static constexpr IID value{0x9F9AAAA5, 0x892D, 0x50BD, {0x8A, 0x51, 0xA6, 0x24, 0x8A, 0x6D, 0x69, 0xD3}};
};
}  // namespace com
