// The shared module's state and its routines with logic of their own; the wrappers of the account-base
// and base-class services.
#include "boundary/module_public.h"

#include "boundary/kept_answers.h"
#include "boundary/service_ref.h"
#include "host/account.h"
#include "host/account_base.h"
#include "host/base_class.h"
#include "host/business_rules.h"
#include "host/environment.h"
#include "host/filter.h"
#include "host/flow.h"
#include "host/main_window.h"
#include "host/public_forms.h"
#include "host/report_book.h"
#include "host/rights.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"

namespace brennick::ModulePublic {

bool blnPurchaseBillIsNothing = false;
bool blnSaleBillIsNothing = false;
com::ComPtr<host::HostMainWindow> mfrmMain;
com::ComPtr<host::HostOwnerWindow> mfrmMainOther;
com::ComPtr<host::HostMessageForm> mMsgForm;
com::ComPtr<host::EnvironmentInfo> mgclsEniv;
com::ComPtr<host::SystemService> mgclsSys;
// The account-base service's connection is what PersonAsked and kept::Ask read; until the pointer
// is set, PersonAsked holds no snapshot.
com::ComPtr<host::AccountBaseService> mgclsBase;
com::ComPtr<host::BusinessRulesService> mgclsBusinessPub;
com::ComPtr<host::ReportBookService> mgclsReportBook;
Long mgVersionType = 0;
com::ComPtr<host::FilterService> mFilter;
com::ComPtr<host::FlowService> mgclsFlow;
com::ComPtr<host::BaseClassService> mgclsBaseClass;
com::ComPtr<host::RightsService> mgclsRight;
com::ComPtr<host::TemplateService> mgclsTemplate;
com::ComPtr<host::PublicFormsService> mgclsPublicForm;
com::ComPtr<host::AccountService> mgclsAccount;
bool blnMarkSourceLine = false;

namespace {

// Each search restarts at the same position, because erasing slides the following text into it.
// For example, removing "xy" from "axyxyb" finds the second "xy" at position 1 again and leaves
// "ab".
void EraseAll(std::string& text, std::string_view what) {
  for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos)) text.erase(pos, what.size());
}

// True for an empty text and for one made only of spaces; tabs and other whitespace count as
// content.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// If setting the snapshot aside throws, the exception is swallowed: the guard then holds nothing
// and the caller goes on.
PersonAsked::PersonAsked() {
  // A library without its host's connection holds no snapshot of it.
  if (!mgclsBase) return;
  try {
    aside_ = std::make_unique<db::SnapshotSetAside>(mgclsBase->Connection());
  } catch (const std::exception&) {
  }
}

PersonAsked::~PersonAsked() = default;

Long PlatformMessageBox(Long hwnd, const std::string& text, const std::string& caption, Long style) {
  PersonAsked asked;
  return ui::MessageBoxA(static_cast<ui::HWND>(hwnd), text, caption, static_cast<int>(style));
}

// Blank text shows nothing and returns 0. On a hidden form, both full-width marks are stripped,
// one "." is appended, and the result is logged, again returning 0. An empty caption falls back to
// the form's own caption.
Long ShowFormMessage(ui::Form& form, std::string_view text, Long type, std::string_view caption) {
  if (IsBlank(text)) return 0;
  if (!form.Visible()) {
    // Nobody sits at a hidden window: the host reads its log instead, one sentence per entry.
    std::string entry(text);
    EraseAll(entry, "！");
    EraseAll(entry, "。");
    AppendMessageLog(entry + ".");
    return 0;
  }
  const std::string title = caption.empty() ? form.Caption() : std::string(caption);
  PersonAsked asked;
  return ui::MessageBoxA(form.hWnd(), std::string(text), title, type);
}

// The check is a substring search over the whole log, so a sentence already present anywhere in
// it, including inside a longer entry, is not appended again.
void AppendMessageLog(std::string_view text) {
  auto& base = detail::Service(mgclsBaseClass, "mgclsBaseClass");
  const std::string log = base.MessageLog();
  if (log.find(text) != std::string::npos) return;
  base.MessageLog(log + std::string(text));
}

// Kept under (DiscountDecimals, 0, 0). Two decimals give "######0.00"; zero or a negative count
// gives "######0".
std::string DiscountFormat() {
  const auto decimals = kept::Ask(kept::Kind::DiscountDecimals, 0, 0, [](kept::Answer& out) {
                          out.first = detail::Service(mgclsBase, "mgclsBase").DiscountDecimals();
                        }).first;
  std::string format = "######0";
  if (decimals > 0) format.append(1, '.').append(static_cast<std::size_t>(decimals), '0');
  return format;
}

// Only a single character from '1' to '8' picks a name, in table order. Anything else, such as
// "10", "0" or an empty code, gives an empty string.
std::string CostMethodText(std::string_view code) {
  static constexpr std::string_view names[] = {"全月平均", "移动平均", "先进先出", "后进先出",
                                               "个别计价", "计划价",   "进销差价率", "最后进价"};
  if (code.size() == 1 && code[0] >= '1' && code[0] <= '8') return std::string(names[code[0] - '1']);
  return {};
}

// Returns the text unchanged; the other three arguments are ignored.
std::string PassText(Long, std::string_view text, Long, Integer) { return std::string(text); }

// The second argument is ignored, so this shares the kept UnitFactor answers keyed by unit alone.
double GetUnitFactorEx(Long unitID, Long) { return GetUnitFactor(unitID); }

Long GetNewID(std::string_view tableName) { return detail::Service(mgclsBase, "mgclsBase").GetNewID(tableName); }

// A local result starting at 0 goes to the host by reference and is then dropped; the host call's
// own return value is what comes back.
Long HandleError(Integer kind, com::IUnknown*& object, Long& value) {
  Long result = 0;
  return detail::Service(mgclsBaseClass, "mgclsBaseClass").HandleError(kind, object, value, result);
}

}  // namespace brennick::ModulePublic
