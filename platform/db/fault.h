// For tests only: making one statement of a connection fail, to prove that every way out of a
// piece of work leaves the database as it was. Production code never includes this header.
//
// While a plan is armed the connection counts the statements callers run on it, from 1: Execute,
// each statement of ExecuteScript, Scalar, OpenResultset, a result set's Update (the insert or
// update it writes), BeginTrans and CommitTrans. RollbackTrans is never counted and never fails,
// so that a failure can always be undone. The chosen statement fails before it touches the
// database, with the error the engine would give (a Busy fault reads as a real busy database).
// Other connections, on the same file or not, are not affected.
#pragma once
#include <functional>
#include <memory>

#include "platform/db/db.h"

namespace db {
namespace detail {
struct FaultPlan;
}

namespace fault {

// Armed while it lives; one plan per connection (a newer plan replaces an older one, whose end
// then changes nothing).
class Plan {
 public:
  // Fails statement `failAt` (1 = the next one run; 0 = none, only counting) with `kind`.
  Plan(Connection& connection, long failAt, ErrorKind kind = ErrorKind::Other);
  // Runs `before` just before statement `at` and then lets that statement run: another connection
  // can step in at an exact point of this one's work. Statements `before` runs on this connection
  // are counted too.
  Plan(Connection& connection, long at, std::function<void()> before);
  ~Plan();
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;

  // Statements counted so far; counting goes on after the fault has fired.
  long Counted() const;
  bool Fired() const;

 private:
  std::shared_ptr<detail::ConnState> state_;
  std::shared_ptr<detail::FaultPlan> plan_;
};

}  // namespace fault
}  // namespace db
