// A fresh demo database per test (in memory, or a file when two connections must share it) and a
// reference host logged in on it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "boundary/demo_company.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"

namespace refhost_test {

inline std::shared_ptr<db::Connection> DemoDatabase(const std::string& path = ":memory:") {
  return test_support::DemoCompany(path);
}

// A database file of its own, removed (with its WAL files) when the test ends.
class TempFile {
 public:
  TempFile() {
    std::random_device rd;
    path_ = (std::filesystem::temp_directory_path() / ("brennick-refhost-" + std::to_string(rd()) + ".db")).string();
  }
  ~TempFile() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path_ + suffix, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection = DemoDatabase();
    host = std::make_unique<refhost::ReferenceHost>(connection);
  }
  // Logs in again as another operator on the same database.
  void LoginAs(host::Long operatorID) {
    host.reset();
    refhost::Login login;
    login.operatorID = operatorID;
    host = std::make_unique<refhost::ReferenceHost>(connection, login);
  }
  long long Count(const std::string& sql, const db::Params& params = {}) {
    return connection->Scalar(sql, params).toLong();
  }

  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<refhost::ReferenceHost> host;
};

// A bill window's handling of the host's commands, reduced to a journal.
struct Journal : host::MainControlEvents {
  std::vector<std::string> seen;
  void EditNew() override { seen.push_back("EditNew"); }
  void EditDel() override { seen.push_back("EditDel"); }
  void EditInsLine() override { seen.push_back("EditInsLine"); }
  void EditSearch() override { seen.push_back("EditSearch"); }
  void FilePrint() override { seen.push_back("FilePrint"); }
  void ReceiptList() override { seen.push_back("ReceiptList"); }
  void ListEditMenu(host::Integer i) override { seen.push_back("ListEditMenu " + std::to_string(i)); }
  void ListActivityMenu(host::Integer i) override { seen.push_back("ListActivityMenu " + std::to_string(i)); }
};

}  // namespace refhost_test
