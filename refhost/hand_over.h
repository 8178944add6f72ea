// The reference host's services put straight into the library's module, for tests and benchmarks that
// drive the library's classes without going through the interface's properties; nullptr takes every
// service back out.
#pragma once
#include "boundary/module_public.h"
#include "refhost/reference_host.h"

namespace refhost {

inline void HandOver(ReferenceHost* host) {
  namespace mp = brennick::ModulePublic;
  mp::mgclsTemplate = host ? host->Template() : nullptr;
  mp::mgclsReportBook = host ? host->ReportBook() : nullptr;
  mp::mfrmMain = host ? host->MainWindow() : nullptr;
  mp::mfrmMainOther = host ? host->OwnerWindow() : nullptr;
  mp::mMsgForm = host ? host->MessageForm() : nullptr;
  mp::mgclsEniv = host ? host->Environment() : nullptr;
  mp::mgclsSys = host ? host->System() : nullptr;
  mp::mgclsBase = host ? host->AccountBase() : nullptr;
  mp::mgclsBusinessPub = host ? host->BusinessRules() : nullptr;
  mp::mFilter = host ? host->Filter() : nullptr;
  mp::mgclsFlow = host ? host->Flow() : nullptr;
  mp::mgclsBaseClass = host ? host->BaseClass() : nullptr;
  mp::mgclsRight = host ? host->Rights() : nullptr;
  mp::mgclsPublicForm = host ? host->PublicForms() : nullptr;
  mp::mgclsAccount = host ? host->Account() : nullptr;
}

}  // namespace refhost
