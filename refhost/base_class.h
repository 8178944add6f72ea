// The reference host's base-class service: the message log, the public functions (conversions,
// formats, the message box, resource pictures, form style and layout, the bill-menu bookkeeping and
// menu copies) and the error handler. What the host was asked to do with forms is kept for tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/base_class.h"
#include "refhost/session.h"

namespace refhost {

// What the public functions and the error handler were asked, in order.
struct BaseClassRecord {
  struct FormCall {
    std::string call;  // "ApplyFormStyle", "SaveFormLayout", "RestoreFormLayout"
    std::string form;  // the form's Name
  };
  struct BillMenuState {
    host::Long receiptType = 0;
    bool closed = false;
  };
  std::vector<FormCall> formCalls;
  std::vector<BillMenuState> billMenuStates;
  std::vector<host::Long> picturesLoaded;
  std::vector<host::Long> picturesReleased;
  std::vector<std::string> handledErrors;  // what() of each error handed to HandleError
  int cancelUnloads = 0;
  host::Long handleErrorAnswer = 1;  // give up: the reference host never asks to retry
};

class BaseClass final : public com::RefCounted<host::BaseClassService> {
 public:
  explicit BaseClass(std::shared_ptr<Session> session);

  std::string MessageLog() override;
  void MessageLog(std::string_view text) override;
  com::ComPtr<host::PublicFunctions> PublicFunctions() override;
  host::Long HandleError(host::Integer kind, com::IUnknown*& object, host::Long& value, host::Long& result) override;
  void CancelUnload(bool cancel) override;

  const BaseClassRecord& Record() const { return *record_; }
  // What HandleError answers from now on (0 asks the caller to retry).
  void SetHandleErrorAnswer(host::Long answer) { record_->handleErrorAnswer = answer; }

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<Session> session_;
  std::shared_ptr<BaseClassRecord> record_;
  std::string messageLog_;
};

}  // namespace refhost
