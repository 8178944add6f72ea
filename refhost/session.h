// What every service of one reference host shares: the connection, who is logged in, in which
// organization and on which business date.
#pragma once
#include <memory>
#include <string>
#include <vector>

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

// A bill that the host's print engine printed, or only previewed.
struct PrintedBill {
  host::Long receiptType = 0;  // 12 sale order, 1 purchase order
  host::Long billID = 0;
  std::string file;            // the PDF written
  bool printed = false;        // false: previewed and closed without printing
  bool special = false;        // printed in the template's special way
  friend bool operator==(const PrintedBill&, const PrintedBill&) = default;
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
  // Where the print engine writes its PDF files: the temporary folder's "brennick-print" until set.
  std::string PrintFolder() const;
  void PrintFolder(std::string folder) { printFolder_ = std::move(folder); }
  // Every bill the print engine printed or previewed, in order.
  std::vector<PrintedBill>& Printed() { return printed_; }

 private:
  std::shared_ptr<db::Connection> connection_;
  host::Long operatorID_ = 0;
  host::Long organizationID_ = 0;
  std::string loginDate_;
  std::string messageLog_;
  std::string printFolder_;
  std::vector<PrintedBill> printed_;
};

}  // namespace refhost
