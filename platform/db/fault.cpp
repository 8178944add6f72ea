/*
 * Arms a test plan on the connection's shared state for as long as a Plan lives, and disarms it on
 * destruction unless a newer plan has replaced it.
 */
#include "platform/db/fault.h"

#include <utility>

#include "platform/db/detail.h"

namespace db::fault {

Plan::Plan(Connection& connection, long failAt, ErrorKind kind) : Plan(connection, failAt, nullptr) {
  plan_->kind = kind;
}

Plan::Plan(Connection& connection, long at, std::function<void()> before)
    : state_(detail::stateOf(connection)), plan_(std::make_shared<detail::FaultPlan>()) {
  state_->requireOpen();
  plan_->at = at;
  plan_->before = std::move(before);
  state_->fault = plan_;
  // Sets watch, so each statement passing beforeStatement is handed to watchStatement.
  state_->updateWatch();
}

Plan::~Plan() {
  // A newer plan took this connection over; it stays armed.
  if (state_->fault != plan_) return;
  state_->fault.reset();
  state_->updateWatch();
}

long Plan::Counted() const { return plan_->counted; }

bool Plan::Fired() const { return plan_->fired; }

}  // namespace db::fault
