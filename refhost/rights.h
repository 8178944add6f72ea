// The reference host's rights: numbered rights per operator (OperatorRight, right 0 = every right) and
// data rights per list entry (OperatorDataRight, for the lists under data rights).
#pragma once
#include <memory>

#include "host/rights.h"
#include "refhost/session.h"

namespace refhost {

class Rights final : public com::RefCounted<host::RightsService> {
 public:
  explicit Rights(std::shared_ptr<Session> session);

  bool HasRight(host::Long rightID, host::Integer scope, host::Integer& blnResult) override;
  bool HasDataRight(host::Integer listType, host::Long entryID) override;
  com::ComPtr<host::RightsProfile> GetRightsProfile() override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  bool isAdministrator();
  std::shared_ptr<Session> session_;
};

}  // namespace refhost
