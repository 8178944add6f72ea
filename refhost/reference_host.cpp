#include "refhost/reference_host.h"

#include "platform/db/db.h"
#include "refhost/flow.h"

namespace refhost {

ReferenceHost::ReferenceHost(std::shared_ptr<db::Connection> connection, refhost::Login login)
    : session_(std::make_shared<Session>(std::move(connection), std::move(login))),
      accountBase_(com::make<refhost::AccountBase>(session_)),
      rights_(com::make<refhost::Rights>(session_)),
      businessRules_(com::make<refhost::BusinessRules>(session_, rights_)),
      system_(com::make<SystemServiceObject>()),
      flow_(com::make<refhost::Flow>(session_, system_)),
      baseClass_(com::make<refhost::BaseClass>(session_)),
      publicForms_(com::make<refhost::PublicForms>(session_)),
      environment_(com::make<refhost::Environment>()),
      account_(com::make<refhost::Account>(session_)),
      reportBook_(com::make<refhost::ReportBook>(session_)),
      filter_(com::make<refhost::Filter>(session_)),
      template_(com::make<refhost::Templates>()),
      mainWindow_(com::make<refhost::MainWindow>(session_, system_)),
      ownerWindow_(com::make<refhost::OwnerWindow>()),
      waitBox_(com::make<WaitBox>()),
      objects_(com::make<HostObjectFactory>(session_)) {
  // The library makes the host's controls and objects through the main window.
  mainWindow_->Objects(objects_);
  // The statements of the host's clients read the approval day of a bill through this function.
  RegisterFlowDate(session_->Db());
}

ReferenceHost::~ReferenceHost() = default;

}  // namespace refhost
