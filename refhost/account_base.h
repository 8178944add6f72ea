// The reference host's account-base service: organization, options, operator and calendar from the
// database, the shared connection, decimals, the local currency and new record IDs.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "host/account_base.h"
#include "refhost/session.h"

namespace refhost {

class AccountBase final : public com::RefCounted<host::AccountBaseService> {
 public:
  explicit AccountBase(std::shared_ptr<Session> session);

  com::ComPtr<host::OrganizationInfo> Organization() override;
  com::ComPtr<host::AccountOptions> Options() override;
  com::ComPtr<host::OperatorInfo> Operator() override;
  com::ComPtr<host::AccountCalendar> Period() override;
  host::DbConnection& Connection() override;
  host::Byte AmountDecimals() override;
  host::Byte PriceDecimals() override;
  host::Byte RateDecimals() override;
  host::Byte DiscountDecimals() override;
  host::Long LocalCurrencyID() override;
  bool ExecuteSQL(std::string_view strSQL, const db::Params& params = {}) override;
  host::Long GetNewID(std::string_view tableName) override;

  // Why the last ExecuteSQL answered False ("" after one that succeeded).
  const std::string& LastExecuteError() const { return lastExecuteError_; }

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  host::Long accountSetNumber(const char* column);

  std::shared_ptr<Session> session_;
  std::string lastExecuteError_;
  // Per table GetNewID counts for: the table as the key counters name it, and the statement that moves
  // its counter, made once from the key column read once (a bill takes an ID for each of its lines).
  std::map<std::string, std::pair<std::string, std::string>, std::less<>> keyColumns_;
};

}  // namespace refhost
