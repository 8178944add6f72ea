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
  // Whether the list of that type is under data rights.
  bool controlled(host::Integer listType);
  // What the rights' set-up answered, kept while the database stands where it stood when it was read:
  // a save asks the same list's flag for every line, and any later change is seen at the next ask.
  struct Kept;
  Kept& kept();
  std::shared_ptr<Session> session_;
  std::shared_ptr<Kept> kept_;
};

}  // namespace refhost
