// The reference host's approval flow. Each bill's state is kept in ApprovalFlowState (with every step
// in ApprovalFlowLog) and copied into the bill's own bytStatus; every change is posted to the listed
// windows as host message 71. The host's approver acts through Approve.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "host/flow.h"
#include "refhost/session.h"
#include "refhost/system_service.h"

namespace refhost {

class Flow final : public com::RefCounted<host::FlowService> {
 public:
  Flow(std::shared_ptr<Session> session, com::ComPtr<SystemServiceObject> system);

  void ShowApprovalFlow(host::Long& billID, host::Long& billType, host::Long& value) override;
  com::ComPtr<host::ApprovalFlow> GetApprovalFlow() override;

  // The approver approves a bill in approval (status 1 -> 2). False when the bill is not in approval.
  bool Approve(host::Long billType, host::Long billID);
  // The flow's state of the bill (0 when it never entered the flow).
  host::Byte StatusOf(host::Long billType, host::Long billID);
  // The bills whose flow information was shown: (bill type, bill ID).
  const std::vector<std::pair<host::Long, host::Long>>& Shown() const { return shown_; }

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<Session> session_;
  com::ComPtr<SystemServiceObject> system_;
  std::vector<std::pair<host::Long, host::Long>> shown_;
};

// Offers Flowdate(billID, flowType) on the connection: the approval day the flow recorded for the bill,
// NULL when it has none. Throws std::runtime_error when the connection refuses the function.
void RegisterFlowDate(db::Connection& connection);

}  // namespace refhost
