// The library's shared module: the host's service objects as the boundary received them, the flags
// that pass between the host, the bill windows and the controller, a few routines of its own, and one
// thin wrapper per host operation the library uses.
//
// The wrappers call the host member with their own arguments in the same order and give back its
// answer; they neither check nor convert failures, so a host error reaches the caller. A service
// the host never handed over fails the first call that needs it with the platform's "object not set"
// error (ui::Error 91) instead of touching a null reference. Sub-objects (PublicFunctions,
// ApprovalFlow) are fetched at each call and never kept.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/types.h"
#include "platform/com/unknown.h"

namespace db {
class SnapshotSetAside;
}
namespace host {
struct AccountBaseService;
struct AccountService;
struct BaseClassService;
struct BusinessRulesService;
struct EnvironmentInfo;
struct FilterService;
struct FlowService;
struct HostMainWindow;
struct HostMessageForm;
struct HostOwnerWindow;
struct PublicFormsService;
struct ReportBookService;
struct RightsService;
struct SystemService;
struct TemplateService;
}  // namespace host

namespace brennick::ModulePublic {

using host::Byte;
using host::Integer;
using host::Long;

// ---- Module-wide state: empty, False and 0 at start; the boundary's properties write the references,
// nothing in the library clears one. ---------------------------------------------------------------
extern bool blnPurchaseBillIsNothing;  // the purchase window unloaded itself instead of showing a bill
extern bool blnSaleBillIsNothing;      // the same for the sale window
extern com::ComPtr<host::HostMainWindow> mfrmMain;
extern com::ComPtr<host::HostOwnerWindow> mfrmMainOther;  // owner of the bill windows when shown
extern com::ComPtr<host::HostMessageForm> mMsgForm;       // the wait box
extern com::ComPtr<host::EnvironmentInfo> mgclsEniv;
extern com::ComPtr<host::SystemService> mgclsSys;
extern com::ComPtr<host::AccountBaseService> mgclsBase;
extern com::ComPtr<host::BusinessRulesService> mgclsBusinessPub;
extern com::ComPtr<host::ReportBookService> mgclsReportBook;
extern Long mgVersionType;  // stored for the host, never read
extern com::ComPtr<host::FilterService> mFilter;
extern com::ComPtr<host::FlowService> mgclsFlow;
extern com::ComPtr<host::BaseClassService> mgclsBaseClass;
extern com::ComPtr<host::RightsService> mgclsRight;
extern com::ComPtr<host::TemplateService> mgclsTemplate;  // stored for the host, never read
extern com::ComPtr<host::PublicFormsService> mgclsPublicForm;
extern com::ComPtr<host::AccountService> mgclsAccount;
// Set by the purchase window just before it writes a chosen sale-order line into a row; while True
// that row is also marked as linked to the line. The controller clears it after the row.
extern bool blnMarkSourceLine;

// ---- Routines of the module's own ------------------------------------------------------------------

// Held while a person answers a box: no read snapshot of the host's connection stays open meanwhile, so
// that what is read after the answer is the database as it stands then (a save's checks may read for as
// long as a question stays open). Every box the library shows passes here: its own (ShowFormMessage,
// PlatformMessageBox, ShowMsg) and the host's that may ask and go on (the credit and stock alarms, the
// number and account messages). The host's checks that speak only to refuse need none: nothing is read
// after them.
class PersonAsked {
 public:
  PersonAsked();
  ~PersonAsked();
  PersonAsked(const PersonAsked&) = delete;
  PersonAsked& operator=(const PersonAsked&) = delete;

 private:
  std::unique_ptr<db::SnapshotSetAside> aside_;
};

// The platform's message box owned by the window hWnd, while a person answers it (PersonAsked).
Long PlatformMessageBox(Long hwnd, const std::string& text, const std::string& caption, Long style);

// The bill window's message box. A blank text shows nothing (0). A window that is not visible works
// for the host without a user: the text, without "！" and "。" and followed by ".", goes once to the
// host's message log (0). Otherwise the platform's box owned by the window, titled with the caption
// or, when that is empty, the window's caption; the answer is the button chosen.
Long ShowFormMessage(ui::Form& form, std::string_view text, Long type, std::string_view caption);
// Adds the text to the host's message log unless the log already holds it; no separator is added.
void AppendMessageLog(std::string_view text);
// "######0", with "." and as many "0" as the account set's discount decimals when there are any.
std::string DiscountFormat();
// The name of a cost method code "1" to "8"; "" for anything else.
std::string CostMethodText(std::string_view code);
// Quantity texts pass through here before they are shown; the text comes back unchanged.
std::string PassText(Long hwnd, std::string_view text, Long digits, Integer flag);
// GetUnitFactor of the unit; the item does not matter.
double GetUnitFactorEx(Long unitID, Long itemID);

// ---- AccountBaseService (mgclsBase) ------------------------------------------------------------------
Long GetNewID(std::string_view tableName);

// ---- BusinessRulesService (mgclsBusinessPub): bill numbers, bill types and templates -------------------
std::string GetNewReceiptNo(Integer year, Byte period, Long billTypeID, std::string_view prefix,
                            std::string_view text, Long start, Long max);
bool RegisterReceiptNo(Integer year, Byte period, Long billTypeID, std::string_view prefix, Long serial,
                       Long organizationID);
bool ReleaseReceiptNo(Integer year, Byte period, Long billTypeID, std::string_view prefix, Long serial,
                      Integer flag, Long organizationID);
std::string GetReceiptNoPrefix(std::string_view receiptNo);
std::string GetReceiptNoSerial(std::string_view receiptNo);
bool ReceiptNoExists(std::string_view dateText, Long billTypeID, std::string& receiptNo, Long& ownBillID,
                     Long reserved);
Long GetBrowseBillID(Long billTypeID, double date, std::string_view receiptNo, Byte direction, Long makerID,
                     Integer flag, Long value, Long organizationID);
std::string GetPeriodCode(std::string& dateText);
Long GetPeriodCheckMode(Long billTypeID);
bool GetDefaultBillType(Integer billClass, Long& billTypeID, std::string& billTypeName);
std::string GetReceiptTypeName(Long billTypeID);
bool FillTypeCombo(ui::Control* combo, Integer billClass);
Long LookupIDByText(std::string_view text);
db::Value QueryListValue(Long listType, Long key, Long reserved);
bool GetDefaultTemplateAndPrefix(Long billTypeID, Long& templateID, std::string& prefix, Long flag);
bool GetTypeDefaultTemplate(Long billTypeID, Long& templateID, std::string& text);
bool SaveTemplatePrefix(Long billTypeID, Long templateID, std::string_view prefix, Integer flag, Long kind);
bool SaveTemplateColumnWidths(ui::Form* form, Long kind, bool flag);
bool LoadTemplateColumnWidths(ui::Form* form, Long kind);
bool ResetTemplateColumnWidths(ui::Form* form);
// value1 and value2 are the caller's and stay untouched: the host is handed 0 and 0.
Long GetTemplatePrintInfo(Long templateID, Integer& special, Long& value1, Integer& value2);
host::BillColorSettings GetTemplateColorSettings(ui::Form* form, Long& templateID, Integer& value1,
                                                 Integer& value2);
void GetColorSettings(host::BillColorSettings& settings);
void ApplyColorSettings(ui::Form* form, host::BillColorSettings& settings, Integer& value1, Integer& value2);
std::string GetConfirmStatusText(Byte status);

// ---- BusinessRulesService: rights per bill type, lists and checks ----------------------------------------
Long GetReceiptRightID(Long billTypeID, Integer kind, Byte value);
bool GetPrintedBillRight(Long billType, bool blnModify);
bool GetListItemCodeName(Long listType, Long id, std::string& code, std::string& name);
Long GetListRefTag(Long listType);
std::string GetCustomerName(Long partnerID, Integer flag);
bool GetCustomerInfo(Long customerID, host::CustomerInfoRecord& record);
db::Value GetOptionArray(std::vector<Byte>& options, Long kind);
Integer IsLeafEntry(Long listType, Long entryID);
Long CheckReferenceValid(Long hwnd, Long listType, Long entryID, std::string_view caption,
                         std::string_view columnTitle, std::string_view text, std::string& message);
Integer CheckRowInput(Long itemID, Long customerID, Long departmentID, Long employeeID, host::CustomIDs& customIDs,
                      std::string& message, Long row, Long value1, Long value2, Long value3);
Long CheckHeadDimensions(ui::Form* form, Long receiptTypeID, Long departmentID, Long employeeID, Long classID,
                         Long projectID, Long value1, Long value2);
bool CheckCustomItemValue(Integer index, Long itemID, Long valueID);
std::string StripCodePrefix(std::string_view text);

// ---- BusinessRulesService: units, quantities, items, prices and tax --------------------------------------
double GetUnitFactor(Long unitID);
Long GetUnitDigits(Long unitID);
bool GetUnitInfo(Long unitID, double& factor, Long& digits, std::string& name, Long& value);
bool GetItemUnitInfo(Byte side, Long itemID, double& groupFactor, Long& unitID, std::string& unitName,
                     double& factor, Long& digits, Long& auxUnitID, std::string& auxUnitName, double& auxFactor,
                     Long& auxDigits, Long& value1, Long& value2);
std::string ConvertQuantity(std::string_view quantityText, double& factor, Byte digits, Integer direction);
std::string ConvertQuantityText(std::string_view baseQuantityText, double& factor, Byte digits, Integer flag);
// Whether a quantity in base units is a whole number of a unit at the unit's digits: what it shows in
// that unit (ConvertQuantity's text) reads back, through the unit's factor (0 counts as 1), as the
// quantity itself. A bill stores no other: the import refuses it, the proposal writes it in the base unit.
bool FitsUnit(double baseQuantity, std::string_view shown, double factor);
std::string FormatAuxQuantity(Long hwnd, std::string_view quantityText, Long auxFactor, Long auxDigits);
std::string GetAuxQuantityText(double quantity, double unitFactor, double groupFactor, double& auxFactor,
                               Byte auxDigits);
std::string FormatFactorText(double value);
// The host is handed a fifth argument 0.
Integer LoadItemProperties(Long itemID, host::ItemInfoRecord& record, Long customerID, std::string_view text);
bool RefreshItemPurchaseData(Long itemID, Long& billID);
bool RefreshItemSaleData(Long itemID, Long& billID);
double GetTaxRate(Long taxID, Integer purchaseFlag);
bool IsIndirectRate(Long currencyID);
bool GetCurrencyDecimals(Long currencyID, Long& amountDigits, Long& rateDigits);
Integer GetQuantityPrice(Long receiptTypeID, Long partnerID, Long itemID, Long currencyID, double quantity,
                         double unitFactor, double& price, host::QuantityPriceRecord& priceRecord);
std::unique_ptr<db::Resultset> QuerySourceLines(std::string_view caption, host::CustomIDs& customIDs,
                                                Long currencyID, bool flag, Long itemID, Long value1, Long value2,
                                                Long value3, Long value4, Long value5, Long billTypeID,
                                                std::string_view text, Integer flag2);

// ---- BusinessRulesService: line calculation, discounts, save-time checks and switches --------------------
void CalcRowAmounts(Integer mode, bool calcTaxShare, Long priceWidth, Long priceTaxWidth, Long currencyDecimals,
                    double rate, double baseQuantity, double taxRate, double discount, double& price,
                    double& priceTax, double& amountLocal, double& amountTaxLocal, double& taxLocal,
                    double& amount, double& amountTax, double& tax, double factor);
// The host is handed a last argument 0.
double CalcDiscount(Long customerID, Long itemID, std::string_view dateText, Long classID, double amount,
                    double baseQuantity, Long receiptTypeID, Integer flag, Byte kind);
void AddDiscountRow(host::DiscountRows& rows, Long row);
void ShiftDiscountRows(host::DiscountRows& rows, Long row, Integer inserted);
void ClearDiscountRows(host::DiscountRows& rows);
bool SeekDetailRow(db::Resultset& rs, Long detailID, db::Value& value, std::string_view text);
Integer CheckSavedBill(ui::Form* form, Long billID, Integer flag, Long kind);
Integer CheckSavedSaleBill(Long hwnd, Long billType, Long billID, Integer flag);
bool CheckSavedPurchaseBill(Long hwnd, Long billType, Long billID, Integer flag);
Long CheckSavedBillRows(Long billTypeID, Long billID, Integer flag, std::string_view text);
bool CheckCreditAlarm(ui::Form* form, Long& customerID, std::string_view dateText, double amount, Integer mayExceed,
                      Integer flag);
void ReadAutoAlarmSwitch(Long billTypeID, Integer& blnOn, Integer& value, Long reserved);
void SaveAutoAlarmSwitch(Long billTypeID, Integer blnOn, Integer value, Long reserved, Integer flag);

// ---- RightsService (mgclsRight) --------------------------------------------------------------------------
bool HasRight(Long rightID, Integer scope = 0);
// The host takes the list type as a 16-bit value: one that does not fit raises the platform's overflow
// (txt::Error, Overflow) before the host is called.
bool HasDataRight(Long listType, Long entryID);

// ---- FlowService (mgclsFlow) and its ApprovalFlow ---------------------------------------------------------
void ShowApprovalFlow(Long& billID, Long& billType, Long& value);
bool SubmitForApproval(ui::Form* form, Long billID, Long billType, Long value);
std::string CancelApproval(Long billID, Long billType, Long value, Integer flag, std::string& text1,
                           std::string& text2);
bool ClearApprovalFlow(Long billID, Long billType, Long value);

// ---- PublicFormsService, ReportBookService, AccountService -------------------------------------------------
void ShowNotebook(Long partnerID);
void ShowStockLedger(Long kind, Long value, Long itemID);
Long ShowAccountMessage(ui::Form* form, std::string_view text, std::string_view caption, Long style);
Long CheckReceiptNoOnSave(ui::Form* form, std::string_view dateText, Long billTypeID, std::string_view prefix,
                          Long serial, Long billID, Integer flag, Long value);
Integer CheckAutoAlarm(ui::Form* form, Long billID, Long billType, Integer flag);

// ---- BaseClassService (mgclsBaseClass) ----------------------------------------------------------------------
Long HandleError(Integer kind, com::IUnknown*& object, Long& value);

// ---- PublicFunctions (BaseClassService.PublicFunctions, fetched at each call) -------------------------------
Long StrToLng(std::string_view text);
double StrToDbl(std::string_view text);
double StrToDate(std::string_view text);
std::string DecimalFormat(Long digits);
bool GetReceiptInfoField(std::string& info, std::string& value, Integer fieldNo, Byte& separator);
std::string RemoveChar(std::string_view text, std::string_view ch);
std::string ReplaceText(std::string_view find, std::string_view replacement, std::string_view text, Integer all);
bool ContainsAnyChar(std::string_view text, std::string_view characters);
Long ShowMsg(Long hwnd, std::string_view text, Long style, std::string_view caption);
ui::Picture LoadResPicture(Long pictureID, Byte kind);
void ReleaseResPicture(Long pictureID);
void DrawResPicture(Long hwnd, Long x, Long y, Long pictureID);
void DrawGridLine(Long hdc, Long x1, Long y1, Long x2, Long y2, Long colour);
void DrawLineInUpdateRect(Long hdc, Long left, Long top, Long right, Long bottom, Long value, host::Rect& updateRect,
                          Long value1, Long value2, Long value3);
void DrawFlatBar(Long hdc, Long left, Long top, Long right, Long bottom, Long colour, Integer flag);
void DrawDropButton(Long hdc, Long left, Long top, Long width, Long height, Long value, host::Rect& rect,
                    Long value1, Long value2, Long value3, Long value4);
void DrawFrameRect(Long hwnd, Long left, Long top, Long right, Long bottom);
Long RepaintRect(Long hwnd, Long& left, Long& top, Long& right, Long& bottom);
void PostKey(Long hwnd, Integer keyCode);
Long LoWordOf(Long lParam);
Long HiWordOf(Long lParam);
void SetLabelValue(ui::Control* label, std::string_view text);
std::string GetLabelValue(ui::Control* label);
void ApplyFormStyle(ui::Form* form);
void SaveFormLayout(ui::Form* form);
void RestoreFormLayout(ui::Form* form);
void SetBillMenuState(Long receiptType, bool flag);
void CopyMenuItem(ui::Menu* sourceMenu, ui::Menu* targetMenu);

}  // namespace brennick::ModulePublic
