/*
 * Builds the login state from the given Login and the AccountSet row with ID 1. Each zero or blank
 * field of the login takes that row's default. The date is normalised through txt::ParseDate, or
 * set to today when both the login and the default leave it blank. The operator and organization
 * are then recorded in the connection's temporary HostSession table for SQL conditions to read.
 * PrintFolder falls back to a folder under the system temp directory.
 */
#include "refhost/session.h"

#include <filesystem>

#include "platform/db/db.h"
#include "platform/text/date.h"
#include "platform/text/error.h"

namespace refhost {

Session::Session(std::shared_ptr<db::Connection> connection, Login login) : connection_(std::move(connection)) {
  if (!connection_) throw host::Error("refhost::Session: no connection");
  auto rs = connection_->OpenResultset(
      "SELECT lngDefaultOperatorID, lngDefaultOrganizationID, strDefaultLoginDate FROM AccountSet "
      "WHERE lngAccountSetID = 1");
  if (rs->IsEOF()) throw host::Error("refhost::Session: the database has no account set (table AccountSet)");
  // For example, a login with operatorID 0 and a default of 3 gives operator 3; a nonzero login
  // value always wins.
  operatorID_ = login.operatorID != 0 ? login.operatorID : static_cast<host::Long>(rs->operator[](0).toLong());
  organizationID_ =
      login.organizationID != 0 ? login.organizationID : static_cast<host::Long>(rs->operator[](1).toLong());
  std::string date = login.loginDate;
  // A date of spaces only counts as blank, just like an empty one.
  if (date.find_first_not_of(' ') == std::string::npos) date = rs->operator[](2).toText();
  rs->Close();
  try {
    // ParseDate's text() form is what LoginDate hands out. An unparsable date becomes a
    // host::Error that names the text.
    loginDate_ = date.find_first_not_of(' ') == std::string::npos ? txt::Today().text() : txt::ParseDate(date).text();
  } catch (const txt::Error&) {
    throw host::Error("refhost::Session: the login date \"" + date + "\" is not a date");
  }
  // The host's own conditions (data rights) name the session through this table, so that no value of
  // the login has to be written into SQL text.
  connection_->Execute(
      "CREATE TEMP TABLE IF NOT EXISTS HostSession (lngOperatorID INTEGER NOT NULL, lngOrganizationID INTEGER NOT "
      "NULL)");
  // Clearing first keeps exactly one row in HostSession even when another Session is built on the
  // same connection, since the table survives as long as the connection.
  connection_->Execute("DELETE FROM temp.HostSession");
  connection_->Execute("INSERT INTO temp.HostSession (lngOperatorID, lngOrganizationID) VALUES (?1, ?2)",
                       {operatorID_, organizationID_});
}

std::string Session::PrintFolder() const {
  if (!printFolder_.empty()) return printFolder_;
  return (std::filesystem::temp_directory_path() / "brennick-print").string();
}

}  // namespace refhost
