// The store of the answers one operation keeps (see kept_answers.h).
#include "boundary/kept_answers.h"

#include <map>
#include <tuple>
#include <utility>

#include "boundary/module_public.h"
#include "boundary/service_ref.h"
#include "host/account_base.h"
#include "platform/db/db.h"

namespace brennick::kept {

struct KeptAnswers::Store {
  const db::Connection* connection = nullptr;
  db::ChangeStamp stamp;
  std::map<std::tuple<Kind, host::Long, host::Long>, Answer> answers;
};

namespace {
std::shared_ptr<KeptAnswers> inUse;
}  // namespace

KeptAnswers::KeptAnswers() : store_(std::make_unique<Store>()) {}

KeptAnswers::~KeptAnswers() = default;

KeptAnswers::Use::Use(std::shared_ptr<KeptAnswers> answers) : before_(std::move(inUse)) { inUse = std::move(answers); }

KeptAnswers::Use::~Use() { inUse = std::move(before_); }

Answer Ask(Kind kind, host::Long key1, host::Long key2, const std::function<void(Answer&)>& ask) {
  Answer answer;
  KeptAnswers::Store* store = inUse ? inUse->store_.get() : nullptr;
  if (!store) {
    ask(answer);
    return answer;
  }
  const db::Connection& connection = detail::Service(ModulePublic::mgclsBase, "mgclsBase").Connection();
  const db::ChangeStamp now = connection.Changes();
  if (!now.known) {
    ask(answer);
    return answer;
  }
  if (store->connection != &connection || !(store->stamp == now)) {
    store->answers.clear();
    store->connection = &connection;
    store->stamp = now;
  }
  const auto key = std::tuple{kind, key1, key2};
  if (const auto it = store->answers.find(key); it != store->answers.end()) return it->second;
  ask(answer);
  // The question itself may have written (a host that books what it was asked): its answer then stands
  // on a database that has moved, and is not kept.
  if (connection.Changes() == now) store->answers.emplace(key, answer);
  return answer;
}

}  // namespace brennick::kept
