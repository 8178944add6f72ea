/*
 * Runs the approval flow of sale and purchase orders. ApprovalFlowObject serves the library's
 * submit, cancel and clear calls, and Flow serves the host's own approval and status reads. Both
 * go through Steps::step, which reuses the caller's transaction or opens one, reads the bill's
 * state, lets a lambda choose the move, and writes the state row, a log row and the bill head's
 * bytStatus together. Bills move between 0 (out of the flow), 1 (in approval) and 2 (approved).
 * The change message is posted only after the writes, and after the commit when step opened the
 * transaction itself.
 */
#include "refhost/flow.h"

#include <optional>

#include "platform/db/db.h"
#include "platform/ui/responder.h"
#include "refhost/detail.h"

namespace refhost {
namespace {

using host::Byte;
using host::Long;

constexpr Long kApprovalChanged = 71;  // HostMessageCode: the approval state changed

// Throws for any type BillTablesOf does not know; the public members call it first, so a wrong
// type fails before any flow table is read.
const detail::BillTables& billTable(Long billType, const char* member) {
  if (const detail::BillTables* t = detail::BillTablesOf(billType)) return *t;
  throw host::Error(std::string(member) + ": no bills of the type " + std::to_string(billType));
}

// The flow's steps run in the caller's transaction when one is open (a delete clears the flow inside its
// own), else in a short one, so state, log and the bill's status change together. The state a step
// starts from is read inside that same transaction: no one else's step, or a save that takes the bill
// out of the flow, comes between what the step read and what it writes.
class Steps {
 public:
  Steps(std::shared_ptr<Session> session, com::ComPtr<SystemServiceObject> system)
      : session_(std::move(session)), system_(std::move(system)) {}

  // A bill with no state row reads as 0, out of the flow.
  Byte status(Long billType, Long billID) {
    return static_cast<Byte>(session_->Db()
                                 .Scalar("SELECT bytStatus FROM ApprovalFlowState WHERE lngReceiptTypeID = ?1 AND "
                                         "lngBillID = ?2",
                                         {billType, billID})
                                 .toLong());
  }

  // When the head table is not in the database the bill is taken to exist, so the flow still works
  // without the business tables.
  bool billExists(Long billType, Long billID, const char* member) {
    const auto& t = billTable(billType, member);
    if (!detail::TableExists(session_->Db(), t.head)) return true;
    return !session_->Db()
                .Scalar(std::string("SELECT 1 FROM ") + t.head + " WHERE " + t.key + " = ?1", {billID})
                .isNull();
  }

  // Where a step leads from the state it finds: the new state and the action logged.
  struct Move {
    Byte to;
    const char* action;
  };
  // Reads the bill's state, asks `next` where it leads (nothing: no step), and makes the step, all in one
  // transaction. Whether the step was made.
  template <class Next>
  bool step(Long billType, Long billID, const char* member, Next next) {
    db::Connection& db = session_->Db();
    // The caller's open transaction is reused; otherwise own is committed below, and if next or
    // move throws it is left uncommitted.
    std::optional<db::Transaction> own;
    if (!db.InTransaction()) own.emplace(db);
    const Byte now = status(billType, billID);
    // next runs inside the transaction, so the state it judges is the one the write replaces.
    const std::optional<Move> to = next(now);
    if (to) move(billType, billID, now, *to, member);
    if (own) own->Commit();
    // Only a step actually made is announced, and only when a system service was given.
    if (to && system_) system_->PostToAll(kApprovalChanged);
    return to.has_value();
  }

 private:
  // The INSERT creates a row at 0 for a bill entering the flow for the first time, so the UPDATEs
  // below always find one. ON CONFLICT needs a unique key on receipt type and bill.
  void move(Long billType, Long billID, Byte from, Move to, const char* member) {
    db::Connection& db = session_->Db();
    const std::string today = session_->LoginDate();
    db.Execute("INSERT INTO ApprovalFlowState (lngReceiptTypeID, lngBillID, bytStatus) VALUES (?1, ?2, 0) "
               "ON CONFLICT (lngReceiptTypeID, lngBillID) DO NOTHING",
               {billType, billID});
    db.Execute("UPDATE ApprovalFlowState SET bytStatus = ?3 WHERE lngReceiptTypeID = ?1 AND lngBillID = ?2",
               {billType, billID, static_cast<int>(to.to)});
    // Submitting records submitter and date and blanks any earlier approver. Reaching 2 records
    // the approver. Going back to 0 leaves both fields as they were.
    if (to.to == 1)
      db.Execute("UPDATE ApprovalFlowState SET lngSubmitOperatorID = ?3, strSubmitDate = ?4, "
                 "lngApproveOperatorID = 0, strApproveDate = ' ' WHERE lngReceiptTypeID = ?1 AND lngBillID = ?2",
                 {billType, billID, session_->OperatorID(), today});
    if (to.to == 2)
      db.Execute("UPDATE ApprovalFlowState SET lngApproveOperatorID = ?3, strApproveDate = ?4 "
                 "WHERE lngReceiptTypeID = ?1 AND lngBillID = ?2",
                 {billType, billID, session_->OperatorID(), today});
    // Each step is logged with its before and after states; an approve, for example, logs 1 to 2.
    db.Execute("INSERT INTO ApprovalFlowLog (lngReceiptTypeID, lngBillID, strAction, bytStatusBefore, "
               "bytStatusAfter, lngOperatorID, strDate) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
               {billType, billID, to.action, static_cast<int>(from), static_cast<int>(to.to), session_->OperatorID(),
                today});
    // The head's bytStatus mirrors the flow state only where the head table exists.
    const auto& t = billTable(billType, member);
    if (detail::TableExists(db, t.head))
      db.Execute(std::string("UPDATE ") + t.head + " SET bytStatus = ?2 WHERE " + t.key + " = ?1",
                 {billID, static_cast<int>(to.to)});
  }

  std::shared_ptr<Session> session_;
  com::ComPtr<SystemServiceObject> system_;
};

using Move = std::optional<Steps::Move>;

// One object per GetApprovalFlow call, holding its own Steps over the shared session and system
// service.
class ApprovalFlowObject final : public com::RefCounted<host::ApprovalFlow> {
 public:
  ApprovalFlowObject(std::shared_ptr<Session> s, com::ComPtr<SystemServiceObject> system)
      : steps_(std::move(s), std::move(system)) {}

  // A non-positive ID returns false without reading the flow. A bill already at 1 or 2, or one
  // missing, is not moved, so a second submit returns false.
  bool SubmitForApproval(ui::Form*, Long billID, Long billType, Long) override {
    const char* member = "ApprovalFlow.SubmitForApproval";
    billTable(billType, member);
    if (billID <= 0) return false;
    return steps_.step(billType, billID, member, [&](Byte now) {
      return now == 1 || now == 2 || !steps_.billExists(billType, billID, member) ? Move{} : Move{{1, "submit"}};
    });
  }

  // Withdraws (1 to 0) or cancels (2 to 0). An empty string means the step was made; otherwise the
  // text is a message for the person. One message covers an existing bill not in the flow, the
  // other a missing bill. For a non-positive ID the lambda never runs, exists stays false, and the
  // missing-bill message comes back.
  std::string CancelApproval(Long billID, Long billType, Long, host::Integer, std::string&, std::string&) override {
    const char* member = "ApprovalFlow.CancelApproval";
    billTable(billType, member);
    bool exists = false;
    const bool moved = billID > 0 && steps_.step(billType, billID, member, [&](Byte now) {
      exists = steps_.billExists(billType, billID, member);
      if (!exists || (now != 1 && now != 2)) return Move{};
      return Move{{0, now == 1 ? "withdraw" : "cancel"}};
    });
    if (moved) return {};
    return exists ? "单据尚未申请审批，不能取消！" : "单据不存在，不能取消审批！";
  }

  // Always returns true. A non-positive ID or a bill already at 0 is left alone; any other state
  // goes to 0 and is logged as clear.
  bool ClearApprovalFlow(Long billID, Long billType, Long) override {
    const char* member = "ApprovalFlow.ClearApprovalFlow";
    billTable(billType, member);
    if (billID <= 0) return true;
    steps_.step(billType, billID, member, [](Byte now) { return now != 0 ? Move{{0, "clear"}} : Move{}; });
    return true;
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::ApprovalFlow>(); }

 private:
  Steps steps_;
};

}  // namespace

Flow::Flow(std::shared_ptr<Session> session, com::ComPtr<SystemServiceObject> system)
    : session_(std::move(session)), system_(std::move(system)) {}

bool Flow::answers(com::REFIID riid) const { return riid == com::iidOf<host::FlowService>(); }

// Records the pair for Shown() and opens the responder's ApprovalFlow dialog; its answer is not
// used.
void Flow::ShowApprovalFlow(Long& billID, Long& billType, Long&) {
  shown_.emplace_back(billType, billID);
  ui::Responder::current().dialog("ApprovalFlow",
                                  "billType=" + std::to_string(billType) + " billID=" + std::to_string(billID));
}

com::ComPtr<host::ApprovalFlow> Flow::GetApprovalFlow() { return com::make<ApprovalFlowObject>(session_, system_); }

// Only state 1 moves to 2. A bill with no state row reads 0 and returns false.
bool Flow::Approve(Long billType, Long billID) {
  return Steps(session_, system_).step(billType, billID, "FlowService.Approve",
                                      [](Byte now) { return now == 1 ? Move{{2, "approve"}} : Move{}; });
}

// A short-lived Steps over the same session reads the state without a transaction of its own.
Byte Flow::StatusOf(Long billType, Long billID) { return Steps(session_, system_).status(billType, billID); }

}  // namespace refhost
