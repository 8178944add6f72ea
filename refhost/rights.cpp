/*
 * Answers rights questions for the session's operator straight from the database. HasRight queries
 * OperatorRight on every call. HasDataRight first checks two cached answers: whether the list type
 * is under data rights, and whether the operator holds right 0. Only when neither settles it does
 * it query OperatorDataRight. Both caches live in the Kept record reached through kept(). In both
 * tables a 0 stands for every right or every entry. The profile object shares the session and
 * reads the print mode from AccountOption on each call.
 */
#include "refhost/rights.h"

#include <map>

#include "platform/db/db.h"
#include "refhost/detail.h"

namespace refhost {
namespace {

// Holds no cached value: each GetPrintMode call runs the query again.
class ProfileObject final : public com::RefCounted<host::RightsProfile> {
 public:
  explicit ProfileObject(std::shared_ptr<Session> s) : session_(std::move(s)) {}

  // The print mode is an option of the account set (section "Host", name "PrintMode").
  bool GetPrintMode(bool& mode) override {
    const std::string v =
        session_->Db()
            .Scalar("SELECT strValue FROM AccountOption WHERE strSection = 'Host' AND strName = 'PrintMode'")
            .toText();
    // Only the text TRUE sets mode, in any case and with surrounding spaces ignored; any other
    // text leaves it false.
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

struct Rights::Kept {
  db::ChangeStamp stamp;
  // Filled lazily by controlled(), keyed by the list type converted to int.
  std::map<int, bool> controlled;  // by list type
  // Filled lazily by isAdministrator(), one entry per operator ID the session has asked about.
  std::map<host::Long, bool> administrator;  // by operator
};

// Both cached lookups go through this accessor, never kept_ directly, so the maps they read are
// the ones KeptWhileStanding returns for the connection as it stands now.
Rights::Kept& Rights::kept() { return detail::KeptWhileStanding(kept_, session_->Db()); }

bool Rights::isAdministrator() {
  Kept& answers = kept();
  const host::Long operatorID = session_->OperatorID();
  if (const auto known = answers.administrator.find(operatorID); known != answers.administrator.end())
    return known->second;
  // The assignment stores and returns the answer in one step. An operator with a row for right 0
  // counts as administrator.
  return answers.administrator[operatorID] =
             !session_->Db()
                  .Scalar("SELECT 1 FROM OperatorRight WHERE lngOperatorID = ?1 AND lngRightID = 0", {operatorID})
                  .isNull();
}

bool Rights::controlled(host::Integer listType) {
  Kept& answers = kept();
  const int type = static_cast<int>(listType);
  if (const auto known = answers.controlled.find(type); known != answers.controlled.end()) return known->second;
  const db::Value flag = session_->Db().Scalar("SELECT blnDataRight FROM HostList WHERE lngListType = ?1", {type});
  // A missing HostList row gives a null flag and counts as not controlled. For example, a flag of
  // 1 gives true, while 0 or no row gives false.
  return answers.controlled[type] = !flag.isNull() && flag.toLong() != 0;
}

bool Rights::HasRight(host::Long rightID, host::Integer, host::Integer& blnResult) {
  bool holds = false;
  // A right ID of 0 or below is never held, and no query runs for it.
  if (rightID > 0) {
    // IN (0, ?2) lets a row for right 0 grant any positive right. For example, an operator holding
    // only right 0 and asked for right 15 holds it.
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
  // The controlled test comes first, so the administrator lookup only runs for lists under data
  // rights.
  if (!controlled(listType) || isAdministrator()) return true;
  // An OperatorDataRight row with entry 0 grants every entry of that list type to the operator.
  return !session_->Db()
              .Scalar("SELECT 1 FROM OperatorDataRight WHERE lngOperatorID = ?1 AND lngListType = ?2 AND "
                      "lngEntryID IN (0, ?3) LIMIT 1",
                      {session_->OperatorID(), static_cast<int>(listType), entryID})
              .isNull();
}

// Each call makes a new profile object that shares this service's session.
com::ComPtr<host::RightsProfile> Rights::GetRightsProfile() { return com::make<ProfileObject>(session_); }

}  // namespace refhost
