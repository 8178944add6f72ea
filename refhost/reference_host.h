// The reference host: every host service over one database connection, handed out as the interfaces
// the library takes, and as the reference objects tests and the demo drive and read.
//
//   auto connection = db::Connection::Open(":memory:");
//   refhost::LoadSchema(*connection, true);
//   refhost::ReferenceHost host(connection);          // logs in as the account set's default operator
//   com::ComPtr<host::AccountBaseService> base = host.AccountBase();
#pragma once
#include <memory>

#include "refhost/account_base.h"
#include "refhost/base_class.h"
#include "refhost/business_rules.h"
#include "refhost/flow.h"
#include "refhost/main_window.h"
#include "refhost/other_services.h"
#include "refhost/rights.h"
#include "refhost/session.h"
#include "refhost/system_service.h"

namespace refhost {

class ReferenceHost {
 public:
  // Throws host::Error when the database has no account set or the login date is not a date.
  explicit ReferenceHost(std::shared_ptr<db::Connection> connection, refhost::Login login = {});
  ~ReferenceHost();
  ReferenceHost(const ReferenceHost&) = delete;
  ReferenceHost& operator=(const ReferenceHost&) = delete;

  const Session& CurrentSession() const { return *session_; }
  // Where the print engine writes its PDF files, and what it printed (printing.h).
  void PrintFolder(std::string folder) { session_->PrintFolder(std::move(folder)); }
  const std::vector<PrintedBill>& Printed() const { return session_->Printed(); }
  db::Connection& Connection() const { return session_->Db(); }

  // The services as the library takes them (mgclsBase, mgclsBusinessPub, ...).
  com::ComPtr<host::AccountBaseService> AccountBase() const { return accountBase_; }
  com::ComPtr<host::BusinessRulesService> BusinessRules() const { return businessRules_; }
  com::ComPtr<host::RightsService> Rights() const { return rights_; }
  com::ComPtr<host::FlowService> Flow() const { return flow_; }
  com::ComPtr<host::PublicFormsService> PublicForms() const { return publicForms_; }
  com::ComPtr<host::BaseClassService> BaseClass() const { return baseClass_; }
  com::ComPtr<host::SystemService> System() const { return system_; }
  com::ComPtr<host::EnvironmentInfo> Environment() const { return environment_; }
  com::ComPtr<host::AccountService> Account() const { return account_; }
  com::ComPtr<host::ReportBookService> ReportBook() const { return reportBook_; }
  com::ComPtr<host::FilterService> Filter() const { return filter_; }
  com::ComPtr<host::TemplateService> Template() const { return template_; }
  com::ComPtr<host::HostMainWindow> MainWindow() const { return mainWindow_; }
  com::ComPtr<host::HostOwnerWindow> OwnerWindow() const { return ownerWindow_; }
  com::ComPtr<host::HostMessageForm> MessageForm() const { return waitBox_; }
  com::ComPtr<host::HostObjects> Objects() const { return objects_; }

  // The same objects with what they record and the host's own actions.
  refhost::AccountBase& AccountBaseObject() const { return *accountBase_; }
  refhost::BusinessRules& BusinessRulesObject() const { return *businessRules_; }
  refhost::BaseClass& BaseClassObject() const { return *baseClass_; }
  SystemServiceObject& SystemObject() const { return *system_; }
  refhost::Flow& FlowObject() const { return *flow_; }
  WaitBox& WaitBoxObject() const { return *waitBox_; }
  refhost::Filter& FilterObject() const { return *filter_; }
  refhost::MainWindow& MainWindowObject() const { return *mainWindow_; }
  refhost::OwnerWindow& OwnerWindowObject() const { return *ownerWindow_; }

 private:
  std::shared_ptr<Session> session_;
  com::ComPtr<refhost::AccountBase> accountBase_;
  com::ComPtr<refhost::Rights> rights_;
  com::ComPtr<refhost::BusinessRules> businessRules_;
  com::ComPtr<SystemServiceObject> system_;
  com::ComPtr<refhost::Flow> flow_;
  com::ComPtr<refhost::BaseClass> baseClass_;
  com::ComPtr<refhost::PublicForms> publicForms_;
  com::ComPtr<refhost::Environment> environment_;
  com::ComPtr<refhost::Account> account_;
  com::ComPtr<refhost::ReportBook> reportBook_;
  com::ComPtr<refhost::Filter> filter_;
  com::ComPtr<refhost::Templates> template_;
  com::ComPtr<refhost::MainWindow> mainWindow_;
  com::ComPtr<refhost::OwnerWindow> ownerWindow_;
  com::ComPtr<WaitBox> waitBox_;
  com::ComPtr<HostObjectFactory> objects_;
};

}  // namespace refhost
