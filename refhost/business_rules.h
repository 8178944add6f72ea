// The reference host's business rules, over the database: bill numbers (reserved and booked in
// ReceiptNumber, one number to one bill whichever connection asks), bill types, templates and their
// prefixes, rights per bill type, lists and their checks, units, items, prices (sale prices by quantity
// in SaleQuantityPrice), taxes, the line calculator, discounts, the checks of a bill before and after
// it is written (business_rules_entry.cpp, business_rules_checks.cpp), the credit check, the sale-order
// lines a purchase line may take, browsing, option arrays, alarm switches and colours.
// PickSaleOrderLines throws host::NotProvided until it is written.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/business_rules.h"
#include "refhost/rights.h"
#include "refhost/session.h"

namespace ui {
class FlexGrid;
}

namespace refhost {

class BusinessRules final : public com::RefCounted<host::BusinessRulesService> {
 public:
  BusinessRules(std::shared_ptr<Session> session, com::ComPtr<Rights> rights);

  // What ApplyColorSettings was asked to apply, per window.
  struct AppliedColors {
    std::string form;
    host::BillColorSettings colors;
  };
  const std::vector<AppliedColors>& Applied() const { return applied_; }

  void PrepareSession() override;
  void PrepareData() override;

  std::string GetNewReceiptNo(host::Integer intYear, host::Byte bytPeriod, host::Long billTypeID,
                              std::string_view prefix, std::string_view text, host::Long lngStart,
                              host::Long lngMax) override;
  bool RegisterReceiptNo(host::Integer intYear, host::Byte bytPeriod, host::Long billTypeID, std::string_view prefix,
                         host::Long serial, host::Long organizationID) override;
  bool ReleaseReceiptNo(host::Integer intYear, host::Byte bytPeriod, host::Long billTypeID, std::string_view prefix,
                        host::Long serial, host::Integer flag, host::Long organizationID) override;
  std::string GetReceiptNoPrefix(std::string_view receiptNo) override;
  std::string GetReceiptNoSerial(std::string_view receiptNo) override;
  bool ReceiptNoExists(std::string_view dateText, host::Long billTypeID, std::string& receiptNo,
                       host::Long& ownBillID, host::Long reserved) override;
  host::Long GetBrowseBillID(host::Long billTypeID, double date, std::string_view receiptNo, host::Byte direction,
                             host::Long makerID, host::Integer flag, host::Long value,
                             host::Long organizationID) override;
  std::string GetPeriodCode(std::string& dateText) override;
  host::Long GetPeriodCheckMode(host::Long billTypeID) override;

  bool GetDefaultBillType(host::Integer billClass, host::Long& billTypeID, std::string& billTypeName) override;
  std::string GetReceiptTypeName(host::Long billTypeID) override;
  bool FillTypeCombo(ui::Control* combo, host::Integer billClass) override;
  host::Long LookupIDByText(std::string_view text) override;
  db::Value QueryListValue(host::Long listType, host::Long key, host::Long reserved) override;
  bool GetDefaultTemplateAndPrefix(host::Long billTypeID, host::Long& templateID, std::string& prefix,
                                   host::Long flag) override;
  bool GetTypeDefaultTemplate(host::Long billTypeID, host::Long& templateID, std::string& text) override;
  bool SaveTemplatePrefix(host::Long billTypeID, host::Long templateID, std::string_view prefix, host::Integer flag,
                          host::Long kind) override;
  bool SaveTemplateColumnWidths(ui::Form* form, host::Long kind, bool flag) override;
  bool LoadTemplateColumnWidths(ui::Form* form, host::Long kind) override;
  bool ResetTemplateColumnWidths(ui::Form* form) override;
  host::Long GetTemplatePrintInfo(host::Long templateID, host::Integer& special, host::Long value1,
                                  host::Long value2) override;
  host::BillColorSettings GetTemplateColorSettings(ui::Form* form, host::Long& templateID, host::Integer& value1,
                                                   host::Integer& value2) override;
  void GetColorSettings(host::BillColorSettings& settings) override;
  void ApplyColorSettings(ui::Form* form, host::BillColorSettings& settings, host::Integer& value1,
                          host::Integer& value2) override;
  std::string GetConfirmStatusText(host::Byte status) override;

  host::Long GetReceiptRightID(host::Long billTypeID, host::Integer kind, host::Byte value) override;
  bool GetPrintedBillRight(host::Long billType, bool blnModify) override;
  bool HasBillViewRight(host::Long billType, host::Long billID, bool& blnRight) override;
  bool GetListItemCodeName(host::Long listType, host::Long id, std::string& code, std::string& name) override;
  host::Long GetListRefTag(host::Long listType) override;
  std::string GetCustomerName(host::Long partnerID, host::Integer flag) override;
  // The partner's record, emptied first; False for an unknown partner. blnIsPay is Customer.blnIsPay;
  // the host's own fields: lngValue1 the ID, lngValue2 the term, lngValue3 the employee, strText1 the
  // code, strText2 the name, lngValue4 the department, strText3 the category, strText4 the first address
  // in use, lngValue5 the currency, lngValue6 blnIsAllItem, lngValue7 blnIsInActive.
  bool GetCustomerInfo(host::Long customerID, host::CustomerInfoRecord& record) override;
  db::Value GetOptionArray(std::vector<host::Byte>& options, host::Long kind) override;
  host::Integer IsLeafEntry(host::Long listType, host::Long entryID) override;
  host::Long CheckReferenceValid(host::Long hwnd, host::Long listType, host::Long entryID, std::string_view caption,
                                 std::string_view columnTitle, std::string_view text, std::string& message) override;
  // What the checks accept: business_rules_entry.cpp. CheckRowInput's message names the row ("第3行的…").
  host::Integer CheckRowInput(host::Long itemID, host::Long customerID, host::Long departmentID,
                              host::Long employeeID, host::CustomIDs& customIDs, std::string& message, host::Long row,
                              host::Long value1, host::Long value2, host::Long value3) override;
  host::Long CheckHeadDimensions(ui::Form* form, host::Long receiptTypeID, host::Long departmentID,
                                 host::Long employeeID, host::Long classID, host::Long projectID, host::Long value1,
                                 host::Long value2) override;
  bool CheckCustomItemValue(host::Integer index, host::Long itemID, host::Long valueID) override;
  host::Long ValidateCustomItemValue(host::Integer k, host::Long itemID, host::Long valueID) override;
  std::string StripCodePrefix(std::string_view text) override;
  bool CheckItemPosition(host::Long itemID, host::Long positionID, bool& usable) override;
  // Nothing chosen (blank) gives the defaults of the organization's segments, joined by ",".
  std::string NormalizeFlexibleID(std::string_view flexibleID, host::Long organizationID, host::Long billType) override;
  bool CheckFlexibleID(std::string_view flexibleID, host::Long organizationID, host::Long billType,
                       std::string& message) override;

  double GetUnitFactor(host::Long unitID, double& factor) override;
  host::Long GetUnitDigits(host::Long unitID) override;
  bool GetUnitInfo(host::Long unitID, double& factor, host::Long& digits, std::string& name,
                   host::Long& value) override;
  bool GetItemUnitInfo(host::Byte side, host::Long itemID, double& groupFactor, host::Long& unitID,
                       std::string& unitName, double& factor, host::Long& digits, host::Long& auxUnitID,
                       std::string& auxUnitName, double& auxFactor, host::Long& auxDigits, host::Long& value1,
                       host::Long& value2) override;
  std::string ConvertQuantity(std::string_view quantityText, double& factor, host::Byte digits,
                              host::Integer direction) override;
  std::string ConvertQuantityText(std::string_view baseQuantityText, double& factor, host::Byte digits,
                                  host::Integer flag) override;
  std::string FormatAuxQuantity(host::Long hwnd, std::string_view quantityText, host::Long auxFactor,
                                host::Long auxDigits) override;
  std::string GetAuxQuantityText(double quantity, double unitFactor, double groupFactor, double& auxFactor,
                                 host::Byte auxDigits) override;
  std::string FormatFactorText(double value) override;
  host::Integer LoadItemProperties(host::Long itemID, host::ItemInfoRecord& record, host::Long customerID,
                                   std::string_view text, host::Long flag) override;
  bool RefreshItemPurchaseData(host::Long itemID, host::Long& billID) override;
  bool RefreshItemSaleData(host::Long itemID, host::Long& billID) override;
  double GetTaxRate(host::Long taxID, host::Integer purchaseFlag) override;
  bool IsIndirectRate(host::Long currencyID) override;
  bool GetCurrencyDecimals(host::Long currencyID, host::Long& amountDigits, host::Long& rateDigits) override;
  host::Integer GetQuantityPrice(host::Long receiptTypeID, host::Long partnerID, host::Long itemID,
                                 host::Long currencyID, double quantity, double unitFactor, double& price,
                                 host::QuantityPriceRecord& priceRecord) override;
  // Prices per unit of the line in the bill's currency; the list's columns: business_rules_sources.cpp.
  std::unique_ptr<db::Resultset> GetSaleQuantityPrice(host::Long receiptTypeID, host::Long partnerID,
                                                      host::Long itemID, host::Long unitID, double baseQuantity,
                                                      host::Long value, host::Integer& priceKind,
                                                      std::string& priceText, bool listWanted, double rate) override;
  // Open lines of stored sale orders; columns and conditions: business_rules_sources.cpp.
  std::unique_ptr<db::Resultset> QuerySourceLines(std::string_view caption, host::CustomIDs& customIDs,
                                                  host::Long currencyID, bool flag, host::Long itemID, host::Long value1,
                                                  host::Long value2, host::Long value3, host::Long value4,
                                                  host::Long value5, host::Long billTypeID, std::string_view text,
                                                  host::Integer flag2) override;
  // The sale-order line dialog of source_choices.h.
  bool PickSaleOrderLines(host::Long billTypeID, host::Long billID, bool flag, std::string_view supplierName,
                          std::string_view dateText, host::Long currencyID, std::string_view classCaption,
                          std::vector<host::Long>& ids, std::vector<host::Long>& marks, bool closed) override;

  void CalcRowAmounts(host::Integer mode, bool calcTaxShare, host::Long priceWidth, host::Long priceTaxWidth,
                      host::Long currencyDecimals, double rate, double baseQuantity, double taxRate, double discount,
                      double& price, double& priceTax, double& amountLocal, double& amountTaxLocal, double& taxLocal,
                      double& amount, double& amountTax, double& tax, double factor) override;
  double CalcDiscount(host::Long customerID, host::Long itemID, std::string_view dateText, host::Long classID,
                      double amount, double baseQuantity, host::Long receiptTypeID, host::Integer flag,
                      host::Byte kind, host::Long value) override;
  void AddDiscountRow(host::DiscountRows& rows, host::Long row) override;
  void ShiftDiscountRows(host::DiscountRows& rows, host::Long row, host::Integer inserted) override;
  void ClearDiscountRows(host::DiscountRows& rows) override;
  // Looks on from the row the set stands on and wraps round once: the writers seek their lines in
  // about the set's order, so seeking every line reads each row about once. text names the ID column
  // ("" for the first column whose name ends in DETAILID).
  bool SeekDetailRow(db::Resultset& rs, host::Long detailID, db::Value& value, std::string_view text) override;
  host::Integer CheckSavedBill(ui::Form* form, host::Long billID, host::Integer flag, host::Long kind) override;
  host::Integer CheckSavedSaleBill(host::Long hwnd, host::Long billType, host::Long billID,
                                   host::Integer flag) override;
  bool CheckSavedPurchaseBill(host::Long hwnd, host::Long billType, host::Long billID, host::Integer flag) override;
  host::Long CheckSavedBillRows(host::Long billTypeID, host::Long billID, host::Integer flag,
                                std::string_view text) override;
  void CheckSavedBillCommon(host::Long hwnd, host::Long billType, host::Long billID, host::Integer flag,
                            bool& blnPassed) override;
  void CheckSavedBillRule(host::Long hwnd, host::Long billType, host::Long billID, host::Integer flag,
                          std::string_view ruleName, bool& blnPassed) override;
  // True stops the save: beyond the credit limit (business_rules_entry.cpp); the host has spoken.
  bool CheckCreditAlarm(ui::Form* form, host::Long& customerID, std::string_view dateText, double amount,
                        host::Integer mayExceed, host::Integer flag) override;
  void ReadAutoAlarmSwitch(host::Long billTypeID, host::Integer& blnOn, host::Integer& value,
                           host::Long reserved) override;
  void SaveAutoAlarmSwitch(host::Long billTypeID, host::Integer blnOn, host::Integer value, host::Long reserved,
                           host::Integer flag) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  struct ListDef;
  const ListDef& list(host::Long listType, const char* member);
  // The host's list of that type, read once (null when the host keeps no such list).
  const ListDef* findList(host::Long listType);
  host::Long receiptTypeOf(host::Long billTypeID, const char* member);
  // Why the entry of the list may not be used ("" when it may): missing, no longer in use, or not open to
  // the operator under data rights; shown names the entry in the text (asked only for a problem: a save
  // asks this for every line).
  std::string entryProblem(host::Long listType, host::Long entryID, const std::function<std::string()>& shown);
  host::BillColorSettings colors(host::Long templateID);
  // Decimals of the local currency's amounts, kept with the other answers (business_rules_items.cpp).
  host::Long localCurrencyDecimals();
  // Item records and tax rates already read, while the database is unchanged (business_rules_items.cpp).
  struct KeptAnswers;
  KeptAnswers& kept();
  host::Integer readItemProperties(KeptAnswers& answers, host::Long itemID, host::ItemInfoRecord& record,
                                   host::Long customerID);
  double taxRate(KeptAnswers& answers, host::Long taxID, bool purchase);
  // The first value of a statement of one entry's state (its one parameter the entry's ID), kept with
  // the other answers: a save asks an item's or a position's flags for every line that names it.
  db::Value keptScalar(std::string_view sql, host::Long entryID);
  // The statement of an item's state, as the line check and the item list's reference check ask it; an
  // item's record answers it as well.
  static constexpr const char* kItemStateSql = "SELECT COALESCE(blnIsInActive, 0) FROM Item WHERE lngItemID = ?1";

  std::shared_ptr<Session> session_;
  com::ComPtr<Rights> rights_;
  std::vector<AppliedColors> applied_;
  // The column widths each bill window's grid showed once its template's widths were
  // applied or stored: what the user has not changed since, and so never needs writing.
  struct ShownWidths {
    host::Long templateID = 0;
    std::vector<long> widths;
  };
  std::map<long, ShownWidths> shownWidths_;  // by the grid's window handle
  void rememberShownWidths(const ui::FlexGrid& grid, host::Long templateID);
  std::map<host::Long, std::shared_ptr<const ListDef>> lists_;
  std::shared_ptr<KeptAnswers> kept_;
};

}  // namespace refhost
