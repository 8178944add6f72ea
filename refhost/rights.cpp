#include "refhost/rights.h"

#include "platform/db/db.h"
#include "refhost/detail.h"

namespace refhost {
namespace {

class ProfileObject final : public com::RefCounted<host::RightsProfile> {
 public:
  explicit ProfileObject(std::shared_ptr<Session> s) : session_(std::move(s)) {}

  // The print mode is an option of the account set (section "Host", name "PrintMode").
  bool GetPrintMode(bool& mode) override {
    const std::string v =
        session_->Db()
            .Scalar("SELECT strValue FROM AccountOption WHERE strSection = 'Host' AND strName = 'PrintMode'")
            .toText();
    mode = detail::Upper(detail::Trim(v)) == "TRUE";
    return mode;
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::RightsProfile>(); }

 private:
  std::shared_ptr<Session> session_;
};

}  // namespace

Rights::Rights(std::shared_ptr<Session> session) : session_(std::move(session)) {}

bool Rights::answers(com::REFIID riid) const { return riid == com::iidOf<host::RightsService>(); }

bool Rights::isAdministrator() {
  return !session_->Db()
              .Scalar("SELECT 1 FROM OperatorRight WHERE lngOperatorID = ?1 AND lngRightID = 0",
                      {session_->OperatorID()})
              .isNull();
}

bool Rights::HasRight(host::Long rightID, host::Integer, host::Integer& blnResult) {
  bool holds = false;
  if (rightID > 0) {
    holds = !session_->Db()
                 .Scalar("SELECT 1 FROM OperatorRight WHERE lngOperatorID = ?1 AND lngRightID IN (0, ?2) LIMIT 1",
                         {session_->OperatorID(), rightID})
                 .isNull();
  }
  blnResult = host::ToVb(holds);
  return holds;
}

bool Rights::HasDataRight(host::Integer listType, host::Long entryID) {
  // Nothing chosen is nothing to refuse.
  if (entryID <= 0) return true;
  const db::Value controlled =
      session_->Db().Scalar("SELECT blnDataRight FROM HostList WHERE lngListType = ?1", {static_cast<int>(listType)});
  if (controlled.isNull() || controlled.toLong() == 0) return true;
  if (isAdministrator()) return true;
  return !session_->Db()
              .Scalar("SELECT 1 FROM OperatorDataRight WHERE lngOperatorID = ?1 AND lngListType = ?2 AND "
                      "lngEntryID IN (0, ?3) LIMIT 1",
                      {session_->OperatorID(), static_cast<int>(listType), entryID})
              .isNull();
}

com::ComPtr<host::RightsProfile> Rights::GetRightsProfile() { return com::make<ProfileObject>(session_); }

}  // namespace refhost
