// The host's objects as the controller and the bill windows reach them: the module-wide service
// references of the library boundary, with the platform's "object not set" error for one the host
// never handed over.
#pragma once
#include <string>
#include <string_view>

#include "host/types.h"
#include "platform/com/unknown.h"

namespace db {
class Connection;
}
namespace host {
struct AccountBaseService;
struct AccountCalendar;
struct AccountOptions;
struct BaseClassService;
struct BusinessRulesService;
struct EnvironmentInfo;
struct HostDllInterface;
struct HostMainWindow;
struct HostObjects;
struct OperatorInfo;
struct OrganizationInfo;
struct SystemService;
}  // namespace host

namespace brennick::hostsvc {

host::AccountBaseService& Base();
host::BusinessRulesService& Business();
host::BaseClassService& BaseClass();
host::HostMainWindow& MainWindow();
host::SystemService& System();
host::EnvironmentInfo& Environment();
db::Connection& Connection();
com::ComPtr<host::AccountCalendar> Calendar();
com::ComPtr<host::OrganizationInfo> Organization();
com::ComPtr<host::OperatorInfo> Operator();
com::ComPtr<host::AccountOptions> Options();
// The host's factory of input controls and creatable objects: its main window hands it out.
com::ComPtr<host::HostObjects> Objects();
// The utility object of the host's main window: the instant-messaging link, the customer BOM
// configuration and the host's resource pictures.
com::ComPtr<host::HostDllInterface> Utility();

// The calendar's two answers when it checks a bill date for bills of the type (AccountCalendar.CheckBillDate
// with the type's period check mode): what it returns, and what it leaves in its result argument. Each
// reads: 0 the date takes bills; -1 its period is closed, or it is no date or in no period; 1 before the
// account set's start; 2 after the calendar's end. A host need not give the same answer in both: each
// caller reads the one its step reads.
struct BillDateAnswer {
  host::Integer returned = 0;
  host::Integer result = 0;
};
BillDateAnswer CheckBillDate(std::string_view dateText, host::Long billTypeID);
// The calendar's allowance of a date to a bill being saved (AccountCalendar.IsBillDateAllowed).
bool IsBillDateAllowed(std::string_view dateText);

// The accounting year and period of a date text; 0 and 0 when the calendar has none.
void YearAndPeriodOf(std::string_view dateText, host::Integer& year, host::Byte& period);

// Text helpers the controller and the windows share.
std::string Trim(std::string_view text);
// Whether Trim leaves nothing of the text; nothing is copied.
inline bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
std::string Upper(std::string_view text);

}  // namespace brennick::hostsvc
