// The host's approval work flow (held by the library in mgclsFlow) and the flow object it hands out.
// The flow keeps each bill's state; the bill's stored bytStatus follows it (0 not submitted,
// 1 in approval, 2 approved, 3 error).
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct ApprovalFlow : com::IUnknown {
  // Submits the stored bill (billType 12 sale, 1 purchase) to approval. True when submitted.
  virtual bool SubmitForApproval(ui::Form* form, Long billID, Long billType, Long value) = 0;
  // Withdraws an application (status 1) or cancels an approval (status 2). "" when done; otherwise the
  // reason, which the caller shows to the user.
  virtual std::string CancelApproval(Long billID, Long billType, Long value, Integer flag, std::string& text1,
                                     std::string& text2) = 0;
  // Takes the bill out of the flow (status back to 0). True when the bill is out of the flow.
  virtual bool ClearApprovalFlow(Long billID, Long billType, Long value) = 0;

 protected:
  ~ApprovalFlow() = default;
};

struct FlowService : com::IUnknown {
  // Shows the bill's approval-flow information.
  virtual void ShowApprovalFlow(Long& billID, Long& billType, Long& value) = 0;
  virtual com::ComPtr<ApprovalFlow> GetApprovalFlow() = 0;

 protected:
  ~FlowService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::ApprovalFlow> {
  static constexpr IID value{0x427DA64A, 0x2121, 0x547B, {0x9E, 0x09, 0x8D, 0x8C, 0xC4, 0x92, 0x5D, 0x18}};
};
template <>
struct InterfaceId<host::FlowService> {
  static constexpr IID value{0x7DCB0656, 0x3D1E, 0x5F49, {0x89, 0x62, 0xD9, 0x86, 0x84, 0x04, 0xBA, 0x23}};
};
}  // namespace com
