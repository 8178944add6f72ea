// What every service of one reference host shares: the connection, who is logged in, in which
// organization and on which business date.
#pragma once
#include <memory>
#include <string>

#include "host/types.h"

namespace db {
class Connection;
}

namespace refhost {

// Who logs in. Zero and empty fields take the account set's defaults (AccountSet.lngDefaultOperatorID,
// lngDefaultOrganizationID, strDefaultLoginDate; the login date falls back to today).
struct Login {
  host::Long operatorID = 0;
  host::Long organizationID = 0;
  std::string loginDate;
};

class Session {
 public:
  // Reads the account set's defaults for what the login leaves open. Throws host::Error when the
  // database has no account set, or when the login date is not a date.
  Session(std::shared_ptr<db::Connection> connection, Login login);

  db::Connection& Db() const { return *connection_; }
  const std::shared_ptr<db::Connection>& Connection() const { return connection_; }
  host::Long OperatorID() const { return operatorID_; }
  host::Long OrganizationID() const { return organizationID_; }
  // "yyyy-mm-dd"
  const std::string& LoginDate() const { return loginDate_; }
  // The host's message log (BaseClassService.MessageLog), shared by every service of the host so that
  // its own checks can write to it while a bill is saved without being shown.
  std::string& MessageLog() { return messageLog_; }

 private:
  std::shared_ptr<db::Connection> connection_;
  host::Long operatorID_ = 0;
  host::Long organizationID_ = 0;
  std::string loginDate_;
  std::string messageLog_;
};

}  // namespace refhost
