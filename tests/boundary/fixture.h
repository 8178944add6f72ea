// Shared set-up of the boundary tests: a fresh demo database and reference host per test, a fresh
// responder, and the library's module-wide state and default windows put back as a fresh process has
// them when the test ends (the tests share one process and the library keeps that state for life).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "boundary/demo_company.h"
#include "boundary/module_public.h"
#include "dialogs/frm_war_condition.h"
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
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "purchase_order/frm_purchase_order.h"
#include "refhost/hand_over.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"
#include "boundary/write_witness.h"
#include "sale_order/frm_sale_order.h"

namespace boundary_test {

namespace MP = brennick::ModulePublic;

inline void ResetModuleState() {
  MP::blnPurchaseBillIsNothing = false;
  MP::blnSaleBillIsNothing = false;
  MP::mfrmMain = nullptr;
  MP::mfrmMainOther = nullptr;
  MP::mMsgForm = nullptr;
  MP::mgclsEniv = nullptr;
  MP::mgclsSys = nullptr;
  MP::mgclsBase = nullptr;
  MP::mgclsBusinessPub = nullptr;
  MP::mgclsReportBook = nullptr;
  MP::mgVersionType = 0;
  MP::mFilter = nullptr;
  MP::mgclsFlow = nullptr;
  MP::mgclsBaseClass = nullptr;
  MP::mgclsRight = nullptr;
  MP::mgclsTemplate = nullptr;
  MP::mgclsPublicForm = nullptr;
  MP::mgclsAccount = nullptr;
  MP::blnMarkSourceLine = false;
}

inline void UnloadDefaultWindows() {
  if (auto* w = brennick::FrmSaleOrder::DefaultIfCreated()) ui::Unload(*w);
  if (auto* w = brennick::FrmPurchaseOrder::DefaultIfCreated()) ui::Unload(*w);
}

// A file of its own in the temporary folder, removed when the test ends.
class TempPath {
 public:
  explicit TempPath(const std::string& suffix) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("brennick-boundary-" + std::to_string(rd()) + suffix);
  }
  ~TempPath() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    std::filesystem::remove(path_.string() + ".lock", ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class BoundaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::Reset();
    responder = witness = &test_support::WriteWitness::install();
    connection = test_support::DemoCompany();
    host = std::make_unique<refhost::ReferenceHost>(connection);
  }
  void TearDown() override {
    UnloadDefaultWindows();
    ResetModuleState();
    host.reset();
    EXPECT_TRUE(responder->errors().empty()) << responder->errors().front();
    EXPECT_EQ(witness->shownInWrites(), "") << "shown while a write held the database";
  }
  // What a host does first: every service into the module, as the boundary's properties store them.
  void HandOverServices() { refhost::HandOver(host.get()); }

  std::string MessageLog() const { return host->BaseClassObject().MessageLog(); }

  ui::TestResponder* responder = nullptr;
  test_support::WriteWitness* witness = nullptr;
  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<refhost::ReferenceHost> host;
};

}  // namespace boundary_test
