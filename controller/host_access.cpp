/*
 * Reaches the host's services through the module-wide references in ModulePublic. detail::Service
 * and detail::SubObject raise an error naming whichever reference or sub-object is missing. The
 * connection, the calendar, the organization, operator and options objects all come through Base,
 * so an unset base fails first. The date helpers ask the calendar, and the file ends with
 * space-trimming and upper-casing text helpers.
 */
#include "controller/host_access.h"

#include <cctype>

#include "boundary/module_public.h"
#include "boundary/service_ref.h"
#include "host/account_base.h"
#include "host/base_class.h"
#include "host/business_rules.h"
#include "host/environment.h"
#include "host/main_window.h"
#include "host/objects.h"
#include "host/system.h"
#include "platform/ui/basics.h"

namespace brennick::hostsvc {

host::AccountBaseService& Base() { return detail::Service(ModulePublic::mgclsBase, "mgclsBase"); }
host::BusinessRulesService& Business() {
  return detail::Service(ModulePublic::mgclsBusinessPub, "mgclsBusinessPub");
}
host::BaseClassService& BaseClass() { return detail::Service(ModulePublic::mgclsBaseClass, "mgclsBaseClass"); }
host::HostMainWindow& MainWindow() { return detail::Service(ModulePublic::mfrmMain, "mfrmMain"); }
host::SystemService& System() { return detail::Service(ModulePublic::mgclsSys, "mgclsSys"); }
host::EnvironmentInfo& Environment() { return detail::Service(ModulePublic::mgclsEniv, "mgclsEniv"); }
db::Connection& Connection() { return Base().Connection(); }

com::ComPtr<host::AccountCalendar> Calendar() { return detail::SubObject(Base().Period(), "AccountCalendar"); }
com::ComPtr<host::OrganizationInfo> Organization() {
  return detail::SubObject(Base().Organization(), "OrganizationInfo");
}
com::ComPtr<host::OperatorInfo> Operator() { return detail::SubObject(Base().Operator(), "OperatorInfo"); }
com::ComPtr<host::AccountOptions> Options() { return detail::SubObject(Base().Options(), "AccountOptions"); }

com::ComPtr<host::HostObjects> Objects() {
  // An unset main window is reported here; a window without the HostObjects interface is reported
  // below.
  MainWindow();  // an unset main window is named as such
  auto objects = ModulePublic::mfrmMain.as<host::HostObjects>();
  if (!objects)
    throw ui::Error(ui::err::ObjectNotSet, "Object variable not set: the host's main window gives no HostObjects");
  return objects;
}

com::ComPtr<host::HostDllInterface> Utility() {
  return detail::SubObject(MainWindow().mclsDllInterface(), "utility object on its main window");
}

BillDateAnswer CheckBillDate(std::string_view dateText, host::Long billTypeID) {
  // The period check mode comes from the business rules for the bill type, and both of the
  // calendar's answers are kept.
  const host::Long mode = Business().GetPeriodCheckMode(billTypeID);
  BillDateAnswer answer;
  answer.returned = Calendar()->CheckBillDate(dateText, mode, answer.result);
  return answer;
}

bool IsBillDateAllowed(std::string_view dateText) { return Calendar()->IsBillDateAllowed(dateText); }

void YearAndPeriodOf(std::string_view dateText, host::Integer& year, host::Byte& period) {
  auto calendar = Calendar();
  double begin = 0, end = 0;
  host::Integer p = 0;
  year = calendar->GetYearOfDate(dateText, begin, end, p);
  // p is set back to 0 before the period call. begin, end and p serve only as arguments, and their
  // values are not kept.
  p = 0;
  period = static_cast<host::Byte>(calendar->GetPeriodOfDate(dateText, begin, end, p));
}

// Only spaces are trimmed, not tabs. For example, "  ab " gives "ab", and all-space text gives an
// empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values,
  // which it does not accept.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace brennick::hostsvc
