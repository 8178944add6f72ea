// Answers of the host that one operation asks again and again: the company's decimals, a currency's
// digits and kind, a unit's factor and digits, an entry's code and name. While a store of them is in use
// (KeptAnswers::Use), each is asked once; outside one, every call asks the host. A kept answer stands only
// while the database stands where it stood when it was asked (db::ChangeStamp): a write through the
// connection, or another connection's commit, drops them all, so a kept answer is always the one the host
// would give again. Inside a transaction that has written nothing is kept: each call asks the host.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/types.h"

namespace brennick::kept {

// What is kept of one answer.
struct Answer {
  bool found = false;
  double number = 0;
  host::Long first = 0, second = 0;
  std::string code, name;
};

enum class Kind {
  PriceDecimals,
  AmountDecimals,
  DiscountDecimals,
  DiscountPriceDecimals,
  RoundDiscountPrice,
  CurrencyDecimals,
  CurrencyDigits,
  IndirectRate,
  LocalCurrency,
  UnitFactor,
  UnitDigits,
  ListEntry,
  ValidHead,  // the head of a bill filled from records, as its entries were found valid (in `code`)
};

// The answer to the question of the kind about the two keys: the one kept in the store in use, else what
// `ask` fills in (kept when a store is in use and the database can say where it stands).
Answer Ask(Kind kind, host::Long key1, host::Long key2, const std::function<void(Answer&)>& ask);

class KeptAnswers {
 public:
  KeptAnswers();
  ~KeptAnswers();
  KeptAnswers(const KeptAnswers&) = delete;
  KeptAnswers& operator=(const KeptAnswers&) = delete;

  // Puts the store in use while it lives, and keeps it alive as long; the store in use before comes back
  // after.
  class Use {
   public:
    explicit Use(std::shared_ptr<KeptAnswers> answers);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    std::shared_ptr<KeptAnswers> before_;
  };

  struct Store;

 private:
  friend Answer Ask(Kind kind, host::Long key1, host::Long key2, const std::function<void(Answer&)>& ask);
  std::unique_ptr<Store> store_;
};

}  // namespace brennick::kept
