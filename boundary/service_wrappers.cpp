// The wrappers over the rights, flow, public-forms, report-book and account services and over the
// host's public functions.
#include "boundary/module_public.h"
#include "boundary/service_ref.h"
#include "host/account.h"
#include "host/base_class.h"
#include "host/flow.h"
#include "host/public_forms.h"
#include "host/report_book.h"
#include "host/rights.h"
#include "platform/text/convert.h"
#include "platform/ui/basics.h"

namespace brennick::ModulePublic {

namespace {

// Asks mgclsBaseClass for its PublicFunctions object anew at every call, so nothing is cached
// between calls. A missing mgclsBaseClass or a null PublicFunctions both throw ui::Error with
// ObjectNotSet before any host function runs.
com::ComPtr<host::PublicFunctions> Functions() {
  return detail::SubObject(detail::Service(mgclsBaseClass, "mgclsBaseClass").PublicFunctions(), "PublicFunctions");
}

// Asks mgclsFlow for a fresh ApprovalFlow sub-object at every call. It fails the same way as
// Functions() when the service or the sub-object is missing. ShowApprovalFlow does not use this
// and calls mgclsFlow directly.
com::ComPtr<host::ApprovalFlow> Flow() {
  return detail::SubObject(detail::Service(mgclsFlow, "mgclsFlow").GetApprovalFlow(), "ApprovalFlow");
}

}  // namespace

// ---- Rights -------------------------------------------------------------------------------------------

bool HasRight(Long rightID, Integer scope) {
  // The rights service's third argument receives a value that is never read. Only the boolean it
  // returns is passed on.
  Integer result = 0;
  return detail::Service(mgclsRight, "mgclsRight").HasRight(rightID, scope, result);
}

bool HasDataRight(Long listType, Long entryID) {
  // The list type goes through CInt because the rights service takes it as an Integer. Within the
  // Integer range the value passes unchanged, e.g. 5 stays 5.
  const Integer type = txt::CInt(static_cast<double>(listType));
  return detail::Service(mgclsRight, "mgclsRight").HasDataRight(type, entryID);
}

// ---- Approval flow ------------------------------------------------------------------------------------

void ShowApprovalFlow(Long& billID, Long& billType, Long& value) {
  // All three arguments are references, so whatever the flow service writes into them reaches the
  // caller.
  detail::Service(mgclsFlow, "mgclsFlow").ShowApprovalFlow(billID, billType, value);
}

// The window, the bill and its type go to the sub-object from Flow(). The host's answer is
// returned as it stands.
bool SubmitForApproval(ui::Form* form, Long billID, Long billType, Long value) {
  return Flow()->SubmitForApproval(form, billID, billType, value);
}

// text1 and text2 are passed by reference, so the host may fill them along with the returned text.
std::string CancelApproval(Long billID, Long billType, Long value, Integer flag, std::string& text1,
                           std::string& text2) {
  return Flow()->CancelApproval(billID, billType, value, flag, text1, text2);
}

// Like SubmitForApproval, this goes through a newly fetched ApprovalFlow and returns the host's
// boolean.
bool ClearApprovalFlow(Long billID, Long billType, Long value) {
  return Flow()->ClearApprovalFlow(billID, billType, value);
}

// ---- Public forms, report book, account ---------------------------------------------------------------

void ShowNotebook(Long partnerID) { detail::Service(mgclsPublicForm, "mgclsPublicForm").ShowNotebook(partnerID); }

void ShowStockLedger(Long kind, Long value, Long itemID) {
  // The wrapper's name differs from the host call: it opens the report book's item report for the
  // given kind, value and item.
  detail::Service(mgclsReportBook, "mgclsReportBook").OpenItemReport(kind, value, itemID);
}

Long ShowAccountMessage(ui::Form* form, std::string_view text, std::string_view caption, Long style) {
  // The PersonAsked guard lives for the whole host call and ends when the wrapper returns or
  // throws. The same pattern is used by CheckReceiptNoOnSave, CheckAutoAlarm and ShowMsg.
  PersonAsked asked;
  return detail::Service(mgclsAccount, "mgclsAccount").ShowMessage(form, text, caption, style);
}

// Every argument goes unchanged to the account service's CheckReceiptNo, and its Long answer is
// returned.
Long CheckReceiptNoOnSave(ui::Form* form, std::string_view dateText, Long billTypeID, std::string_view prefix,
                          Long serial, Long billID, Integer flag, Long value) {
  PersonAsked asked;
  return detail::Service(mgclsAccount, "mgclsAccount")
      .CheckReceiptNo(form, dateText, billTypeID, prefix, serial, billID, flag, value);
}

// The alarm check runs inside a PersonAsked scope like the other account calls.
Integer CheckAutoAlarm(ui::Form* form, Long billID, Long billType, Integer flag) {
  PersonAsked asked;
  return detail::Service(mgclsAccount, "mgclsAccount").CheckAlarm(form, billID, billType, flag);
}

// ---- Public functions ---------------------------------------------------------------------------------

Long StrToLng(std::string_view text) { return Functions()->StrToLng(text); }

// Each of these conversions fetches PublicFunctions through Functions() first. A missing
// base-class service therefore fails here rather than in the host.
double StrToDbl(std::string_view text) { return Functions()->StrToDbl(text); }

double StrToDate(std::string_view text) { return Functions()->StrToDate(text); }

// The host builds a format text for the given number of decimals. The bill code passes the result
// straight to txt::Format.
std::string DecimalFormat(Long digits) { return Functions()->DecimalFormat(digits); }

// info, value and separator are references, so the host may consume from info and report the field
// and separator it found.
bool GetReceiptInfoField(std::string& info, std::string& value, Integer fieldNo, Byte& separator) {
  return Functions()->GetReceiptInfoField(info, value, fieldNo, separator);
}

std::string RemoveChar(std::string_view text, std::string_view ch) { return Functions()->RemoveChar(text, ch); }

std::string ReplaceText(std::string_view find, std::string_view replacement, std::string_view text, Integer all) {
  return Functions()->ReplaceText(find, replacement, text, all);
}

bool ContainsAnyChar(std::string_view text, std::string_view characters) {
  return Functions()->ContainsAnyChar(text, characters);
}

// Unlike ShowAccountMessage, this call takes a window handle, and the style comes before the
// caption.
Long ShowMsg(Long hwnd, std::string_view text, Long style, std::string_view caption) {
  PersonAsked asked;
  return Functions()->ShowMsg(hwnd, text, style, caption);
}

ui::Picture LoadResPicture(Long pictureID, Byte kind) { return Functions()->LoadResPicture(pictureID, kind); }

void ReleaseResPicture(Long pictureID) { Functions()->ReleaseResPicture(pictureID); }

void DrawResPicture(Long hwnd, Long x, Long y, Long pictureID) { Functions()->DrawResPicture(hwnd, x, y, pictureID); }

void DrawGridLine(Long hdc, Long x1, Long y1, Long x2, Long y2, Long colour) {
  Functions()->DrawGridLine(hdc, x1, y1, x2, y2, colour);
}

// Forwards to the host's DrawCellBox. updateRect is a reference the host may change.
void DrawLineInUpdateRect(Long hdc, Long left, Long top, Long right, Long bottom, Long value, host::Rect& updateRect,
                          Long value1, Long value2, Long value3) {
  Functions()->DrawCellBox(hdc, left, top, right, bottom, value, updateRect, value1, value2, value3);
}

void DrawFlatBar(Long hdc, Long left, Long top, Long right, Long bottom, Long colour, Integer flag) {
  Functions()->DrawFlatBar(hdc, left, top, right, bottom, colour, flag);
}

// Forwards to the host's DrawCellFrame, passing width and height rather than right and bottom.
void DrawDropButton(Long hdc, Long left, Long top, Long width, Long height, Long value, host::Rect& rect,
                    Long value1, Long value2, Long value3, Long value4) {
  Functions()->DrawCellFrame(hdc, left, top, width, height, value, rect, value1, value2, value3, value4);
}

void DrawFrameRect(Long hwnd, Long left, Long top, Long right, Long bottom) {
  Functions()->DrawFrameRect(hwnd, left, top, right, bottom);
}

// The four edges are references, so the host can hand back the rectangle it actually repainted,
// together with its Long result.
Long RepaintRect(Long hwnd, Long& left, Long& top, Long& right, Long& bottom) {
  return Functions()->RepaintRect(hwnd, left, top, right, bottom);
}

void PostKey(Long hwnd, Integer keyCode) { Functions()->PostKey(hwnd, keyCode); }

// Both word splits are done by the host, not locally.
Long LoWordOf(Long lParam) { return Functions()->LoWordOf(lParam); }

Long HiWordOf(Long lParam) { return Functions()->HiWordOf(lParam); }

void SetLabelValue(ui::Control* label, std::string_view text) { Functions()->SetLabelValue(label, text); }

std::string GetLabelValue(ui::Control* label) { return Functions()->GetLabelValue(label); }

void ApplyFormStyle(ui::Form* form) { Functions()->ApplyFormStyle(form); }

void SaveFormLayout(ui::Form* form) { Functions()->SaveFormLayout(form); }

void RestoreFormLayout(ui::Form* form) { Functions()->RestoreFormLayout(form); }

void SetBillMenuState(Long receiptType, bool flag) { Functions()->SetBillMenuState(receiptType, flag); }

// Like every wrapper here, this one adds nothing beyond locating PublicFunctions.
void CopyMenuItem(ui::Menu* sourceMenu, ui::Menu* targetMenu) { Functions()->CopyMenuItem(sourceMenu, targetMenu); }

}  // namespace brennick::ModulePublic
