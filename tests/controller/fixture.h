// A demo database with the reference host handed to the library as the boundary hands it, a test
// responder for the boxes, a settings file of the test's own, and bill windows bound to controllers.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "boundary/demo_company.h"
#include "boundary/module_public.h"
#include "boundary/write_witness.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "platform/db/db.h"
#include "platform/settings/settings.h"
#include "platform/ui/form.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "refhost/hand_over.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"
#include "window/bill_window.h"

namespace controller_test {

// A bill window of either kind; showing a stored bill is only noted.
class TestBillWindow : public brennick::BillWindow {
 public:
  explicit TestBillWindow(const brennick::BillKindPolicy& policy) : BillWindow(policy) {}
  void ShowAOldBill(host::Long ActivityID, brennick::ModuleType) override { shownBills.push_back(ActivityID); }
  bool LoadBill(host::Long) override { return false; }
  bool FastInput() const { return mblnFastInput; }
  bool FirstShow() const { return mblnFirstShow; }
  std::vector<host::Long> shownBills;

 protected:
  void ShowStoredBillButtons(bool, bool, host::Byte) override {}
  void RunCommandButton(int index) override { pressedButtons.push_back(index); }

 public:
  std::vector<int> pressedButtons;
};

using refhost::HandOver;

class BillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::Reset();
    responder = witness = &test_support::WriteWitness::install();
    std::random_device rd;
    settingsFile = (std::filesystem::temp_directory_path() / ("brennick-h7-" + std::to_string(rd()) + ".ini")).string();
    prefs::SetStoreFile(settingsFile);
    connection = test_support::DemoCompany();
    host = std::make_unique<refhost::ReferenceHost>(connection);
    HandOver(host.get());
  }

  void TearDown() override {
    EXPECT_EQ(witness->shownInWrites(), "") << "shown while a write held the database";
    windows.clear();
    HandOver(nullptr);
    host.reset();
    std::error_code ec;
    std::filesystem::remove(settingsFile, ec);
    std::filesystem::remove(settingsFile + ".lock", ec);
  }

  // A loaded (bound) window of that kind.
  TestBillWindow& Open(const brennick::BillKindPolicy& policy = brennick::SaleOrderPolicy()) {
    windows.push_back(std::make_unique<TestBillWindow>(policy));
    ui::Load(*windows.back());
    return *windows.back();
  }

  long long Count(const std::string& sql, const db::Params& params = {}) {
    return connection->Scalar(sql, params).toLong();
  }

  ui::TestResponder* responder = nullptr;
  test_support::WriteWitness* witness = nullptr;
  std::string settingsFile;
  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<refhost::ReferenceHost> host;
  std::vector<std::unique_ptr<TestBillWindow>> windows;
};

}  // namespace controller_test
