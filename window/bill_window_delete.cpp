// Deleting the shown bill and the current line. A stored bill leaves the database in one transaction on
// the host's connection together with everything its save moved: the items' on-order quantities, the
// stock documents' links to its lines and what the kind's own links took (a purchase order's
// sale-order lines, request lines, purchase-plan lines and material plans). Any failure rolls all of
// it back.
#include <optional>
#include <string>
#include <utility>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "platform/ui/message_box.h"
#include "window/bill_window.h"

namespace brennick {

using host::Byte;
using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

namespace {

constexpr Long kInApproval = 1;

// The delete stopped without deleting anything: the user is told the message, or was told already (by
// the flow service) when there is none.
struct Refused {
  std::string message;
};

// Why a bill was not deleted, as the user is told: a busy database in its own words, else the reason.
std::string DeleteFailure(const std::exception& e) {
  if (const auto* dbError = dynamic_cast<const db::Error*>(&e))
    return dbError->kind() == db::ErrorKind::Busy ? std::string("数据库正忙，单据没有删除，请稍后再试！")
                                                  : "单据删除失败，单据没有删除：" + dbError->message();
  return std::string("单据删除失败，单据没有删除：") + e.what();
}

}  // namespace

// ---- The whole bill ----------------------------------------------------------------------------------------------------

void BillWindow::DeleteBill() {
  if (!controller_) return;
  // The totals are written again on every way out once the delete got past its first two tests.
  std::optional<TotalsOnExit> totals;
  bool deleted = false;
  try {
    deleted = DeleteBillSteps(totals);
  } catch (const std::exception& e) {
    // A check that could not be made (a read that failed) stops the delete before anything is deleted,
    // and the user learns why instead of the host's command failing in silence.
    if (controller_) quietly([&] { controller_->ShowMsgOther(hWnd(), DeleteFailure(e), kWarn, "删除单据"); });
    return;
  }
  if (!deleted || !controller_) return;
  clsOrder& order = *controller_;
  quietly([&] { hostsvc::System().NotifyForms(hWnd(), MP::StrToLng(lblHead(2).Tag()) + 30); });
  order.blnIsChanged = false;
  order.lngNowID = 0;
  // The bill is gone: a new bill that cannot begin leaves nothing to show again.
  RestoreOnExit gone(shownBillGone_, true);
  ShowNextBill();
}

bool BillWindow::DeleteBillSteps(std::optional<TotalsOnExit>& totals) {
  clsOrder& order = *controller_;
  if (policy_.removal.needsOwnOrganization &&
      MP::StrToLng(lblField(16).Tag()) != hostsvc::Organization()->OrganizationID())
    return false;
  if (order.lngNowID == 0 && !order.blnIsChanged) return false;
  // Only its maker deletes a stored bill: every menu that offers the delete says so, and a command the
  // host raises all the same does nothing either.
  if (order.lngNowID != 0 && !IsOwnBill()) return false;
  totals.emplace(*this);

  // A stored bill is asked about as it is stored: a window that does not show it so deletes nothing,
  // and a print made meanwhile is asked about as the window's own.
  StoredHead stored;
  if (order.lngNowID != 0) {
    stored = order.ReadStoredHead(order.lngNowID);
    if (const std::string stale = StaleRefusal(stored, "删除", false); !stale.empty()) {
      order.ShowMsgOther(hWnd(), stale, kWarn, "删除单据");
      return false;
    }
  }
  const bool printed = order.blnIsPrinted() || stored.printed;
  const Long status = MP::StrToLng(lblMemo(5).Tag());
  const std::string title = lblCaption.Caption();
  const auto refuseApproved = [&] {
    MP::PlatformMessageBox(hWnd(), "该单据已经审批，不能删除！", "单据删除", ui::MB_OK);
    return true;
  };
  const auto refusePrinted = [&] {
    if (!printed) return false;
    if (const std::string refusal = PrintedBillDeleteRefusal(); !refusal.empty()) {
      order.ShowMsgOther(hWnd(), refusal, kWarnOk, "删除单据");
      return true;
    }
    return order.ShowMsgOther(hWnd(), "本张" + title + "已经打印，您确实要删除吗？", kAskNoDefault, "删除单据") !=
           ui::vbYes;
  };
  if (policy_.removal.printedTestFirst) {
    if (refusePrinted()) return false;
    if (status == kApproved && refuseApproved()) return false;
  } else {
    if (status == kApproved && refuseApproved()) return false;
    if (refusePrinted()) return false;
  }
  // A bill whose lines a live bill of another kind takes stays, so that its links do not dangle.
  if (order.lngNowID != 0) {
    if (const std::string taken = LinesTakenRefusal(order.lngNowID, {}); !taken.empty()) {
      order.ShowMsgOther(hWnd(), taken, kWarn, "删除单据");
      return false;
    }
  }
  // A bill in approval leaves the flow inside the delete's transaction; one kind asks first.
  if (status == kInApproval && policy_.removal.asksWhenInApproval &&
      MP::PlatformMessageBox(hWnd(), "该单据正在进行审批，删除单据之后将自动清除已通过的审核流程，是否继续？", "单据保存",
                      ui::MB_YESNO) != ui::vbYes)
    return false;

  const std::string allLines = std::string("您确实要删除本张") + policy_.billCaption + "的全部分录吗？";
  if (order.lngNowID == 0) {
    if (order.ShowMsgOther(hWnd(), allLines, kAskNoDefault, "删除单据") != ui::vbYes) return false;
    // The reserved number goes back, and the number now shown is reserved for the login date, so that
    // the new bill shown next keeps it: both or neither.
    const std::string shown = lblField(2).Caption();
    const std::string today = hostsvc::Calendar()->LoginDate();
    {
      db::Transaction write(hostsvc::Connection());
      GiveBackNumber();
      RegisterNumber(shown, today, MP::StrToLng(lblHead(2).Tag()), hostsvc::Organization()->OrganizationID());
      write.Commit();
    }
    strNewReceiptNO = shown;
    NewReceiptDate = today;
    order.lngNowID = 0;
    order.blnIsChanged = false;
    // The number just registered belongs to the new bill shown next: leaving this bill must not give it
    // back again.
    numberForNextBill_ = std::exchange(strNewReceiptNO, {});
    RestoreOnExit gone(shownBillGone_, true);
    ShowANewBill(0, false, ModuleType::Normal);
    return false;
  }

  const bool executed = AnyLineExecuted();
  const std::string question = executed ? "本张" + std::string(policy_.billCaption) + "已经执行，您确实要删除吗？"
                                        : allLines;
  if (order.ShowMsgOther(hWnd(), question, executed ? kAskYesDefault : kAskNoDefault, "删除单据") != ui::vbYes)
    return false;
  return DeleteStoredBill(printed);
}

std::string BillWindow::LinesTakenRefusal(Long billID, const std::vector<Long>& detailIDs) {
  if (!policy_.removal.lineTakenBy) return {};
  db::Params params;
  std::string lines;
  if (detailIDs.empty()) {
    params.emplace_back(billID);
    lines = std::string("IN (SELECT ") + policy_.detailKey + " FROM " + policy_.detailTable + " WHERE " +
            policy_.headKey + " = ?1)";
  } else {
    for (Long id : detailIDs) {
      params.emplace_back(id);
      lines += (lines.empty() ? "IN (?" : ",?") + std::to_string(params.size());
    }
    lines += ")";
  }
  const db::Value taker =
      hostsvc::Connection().Scalar(std::string(policy_.removal.lineTakenBy) + lines + " LIMIT 1", params);
  if (taker.isNull()) return {};
  const std::string by = "已被" + taker.toText() + "选用，不能删除！";
  return detailIDs.empty() ? "本张" + std::string(policy_.billCaption) + by
                           : "该条" + std::string(policy_.billCaption) + "的分录" + by;
}

void BillWindow::GiveBackNumber() {
  if (!ReleaseNumber(strNewReceiptNO, NewReceiptDate, MP::StrToLng(lblHead(2).Tag()),
                     hostsvc::Organization()->OrganizationID()))
    throw db::Error(db::ErrorKind::Other, "the bill number " + LTrim(strNewReceiptNO) + " could not be given back");
}

bool BillWindow::ReleaseNumber(std::string_view number, std::string_view date, Long billTypeID,
                               Long organizationID) {
  const Long serial = ReceiptNoSerial(number);
  if (serial == 0) return true;
  host::Integer year = 0;
  Byte period = 0;
  hostsvc::YearAndPeriodOf(date, year, period);
  return MP::ReleaseReceiptNo(year, period, billTypeID, ReceiptNoPrefix(number), serial, 0, organizationID);
}

bool BillWindow::RegisterNumber(std::string_view number, std::string_view date, Long billTypeID,
                                Long organizationID) {
  host::Integer year = 0;
  Byte period = 0;
  hostsvc::YearAndPeriodOf(date, year, period);
  const Long serial = ReceiptNoSerial(number);
  if (serial <= 0) return true;
  return MP::RegisterReceiptNo(year, period, billTypeID, ReceiptNoPrefix(number), serial, organizationID);
}

std::string BillWindow::PrintedBillDeleteRefusal() {
  if (MP::HasRight(policy_.removal.printedBillRight, 0)) return {};
  return "本张" + lblCaption.Caption() + "已经打印，不能删除！";
}

bool BillWindow::DeleteStoredBill(bool askedPrinted) {
  clsOrder& order = *controller_;
  std::string message;
  try {
    db::Transaction tx(hostsvc::Connection());
    DeleteStoredBillIn(askedPrinted);
    tx.Commit();
    // Its numbers went back with it, once.
    strNewReceiptNO.clear();
    return true;
  } catch (const Refused& refused) {
    if (!refused.message.empty()) quietly([&] { order.ShowMsgOther(hWnd(), refused.message, kWarn, "删除单据"); });
    return false;
  } catch (const std::exception& e) {
    message = DeleteFailure(e);
  }
  // Nothing of the bill was deleted; the user learns why.
  quietly([&] { order.ShowMsgOther(hWnd(), message, kWarn, "删除单据"); });
  return false;
}

void BillWindow::DeleteStoredBillIn(bool askedPrinted) {
  clsOrder& order = *controller_;
  const Long id = order.lngNowID;
  // What the stored bill is decides what its save moved, not what the window shows now: a bill voided
  // in the window but not saved still holds everything a live bill holds. The user deletes only the
  // bill the window showed, with the questions its state asks.
  const StoredHead stored = order.ReadStoredHead(id);
  const std::optional<clsOrder::StoredNumber> storedNumber = order.StoredBillNumber(id);
  if (const std::string stale = StaleRefusal(stored, "删除", false); !stale.empty()) throw Refused{stale};
  if (stored.status == kApproved) throw Refused{"该单据已经审批，不能删除！"};
  if (stored.printed && !askedPrinted) throw Refused{"本单据已被他人打印，不能删除！"};
  // The right to delete a printed bill, which let the question be asked, may have gone while it was open.
  if (stored.printed)
    if (std::string refusal = PrintedBillDeleteRefusal(); !refusal.empty()) throw Refused{std::move(refusal)};
  // A bill of another kind that came to take a line meanwhile keeps the bill too.
  if (std::string taken = LinesTakenRefusal(id, {}); !taken.empty()) throw Refused{std::move(taken)};
  // A bill in approval leaves its flow first; a void one only where the kind makes sure of it (voiding
  // took it out of the flow already).
  if ((!stored.voided || policy_.removal.voidBillLeavesFlow) && stored.status == kInApproval &&
      !MP::ClearApprovalFlow(id, policy_.receiptType, 0))
    throw Refused{};
  BeforeDeletingLinesKind(0);
  // Saving a bill void unlinked its lines already.
  if (!stored.voided) {
    const std::string headTable = policy_.headTable, detail = policy_.detailTable, key = policy_.headKey;
    auto rs = hostsvc::Connection().OpenResultset(
        "SELECT " + detail + "." + policy_.detailKey + " AS lngDetailID," + detail + ".lngItemID FROM " + headTable +
            "," + detail + " WHERE " + headTable + "." + key + " = " + detail + "." + key + " AND " + headTable + "." +
            key + "=?1",
        db::CursorType::Static, db::LockType::ReadOnly, {id});
    for (; !rs->IsEOF(); rs->MoveNext()) {
      order.DeleteOrderDetail(static_cast<Long>((*rs)["lngDetailID"].toLong()), true, false);
      Long bill = id;
      policy_.removal.refreshItemData(static_cast<Long>((*rs)["lngItemID"].toLong()), bill);
    }
    rs->Close();
  }
  // A void bill's lines are on order too until it goes.
  GiveBackOnOrderQuantities(id);
  ExecuteOnHost(std::string("DELETE FROM ") + policy_.headTable + " WHERE " + policy_.headKey + "=?1", {id});
  ExecuteOnHost(std::string("DELETE FROM ") + policy_.detailTable + " WHERE " + policy_.headKey + "=?1", {id});
  AfterDeletingLinesKind();
  // The number the bill carries as stored goes back, and the one its date reserved in another period
  // while the window showed it.
  if (storedNumber && !ReleaseNumber(storedNumber->Text(), storedNumber->date, MP::StrToLng(lblHead(2).Tag()),
                                     hostsvc::Organization()->OrganizationID()))
    throw db::Error(db::ErrorKind::Other, "the bill number " + storedNumber->Text() + " could not be given back");
  host::Integer year = 0;
  Byte period = 0;
  hostsvc::YearAndPeriodOf(NewReceiptDate, year, period);
  if (!storedNumber || !storedNumber->Is(strNewReceiptNO, year, period)) GiveBackNumber();
}

void BillWindow::GiveBackOnOrderQuantities(Long billID) {
  // Every stored line's quantity was added to its item's on-order quantity when it was saved; the bill
  // going takes it back, read from the stored lines themselves.
  TakeBackItemOrderQuantities(std::string(policy_.headKey) + " = ?1", {billID});
}

BillWindow::LineDelete BillWindow::DeleteStoredLine(Long detailID) {
  clsOrder& order = *controller_;
  const Long id = order.lngNowID;
  std::string failure;
  try {
    db::Transaction tx(hostsvc::Connection());
    // The line goes with what it took as stored now; a window that shows the bill as it was before
    // someone else saved it or changed its approval state does not know what that is.
    const StoredHead stored = order.ReadStoredHead(id);
    std::string stale = StaleRefusal(stored, "删除分录", true);
    // A line a stock document came to execute meanwhile stays (the window asked before its question).
    if (stale.empty() && order.LineExecuted(detailID)) stale = StaleText("已被他人修改", "删除分录");
    // A bill of a closed period takes no change of its lines, whatever the period was when the window let
    // the line be deleted.
    if (stale.empty() && DatedInClosedPeriod(stored.date)) stale = DateRefusal(-1, "删除分录");
    if (!stale.empty()) {
      tx.Rollback();
      quietly([&] { order.ShowMsgOther(hWnd(), stale, kWarn, "删除分录"); });
      return LineDelete::Refused;
    }
    // A bill in approval, or approved, leaves the flow with the line; a flow that keeps it keeps the line
    // too, and the flow service has said why.
    const bool leavesFlow = stored.status == kInApproval || stored.status == kApproved;
    if (leavesFlow && !MP::ClearApprovalFlow(id, policy_.receiptType, 0)) {
      tx.Rollback();
      return LineDelete::Refused;
    }
    // The stored lines were just compared whole; of them only this line goes.
    const std::string compared = mstrStoredStamp, line = StoredLineDigest(id, detailID);
    BeforeDeletingLinesKind(detailID);
    TakeBackItemOrderQuantities({detailID});
    ExecuteOnHost(std::string("Delete From ") + policy_.detailTable + " Where " + policy_.detailKey + "=?1", {detailID});
    AfterDeletingLinesKind();
    // The window's own delete is no one else's change: its next save compares with the bill as it now is.
    const std::string stamp = StoredStampWithoutLine(id, compared, line);
    tx.Commit();
    mstrStoredStamp = stamp;
    if (leavesFlow) {
      // The window took the bill out of the flow itself: that is the state the bill is now known to
      // have, so that the next save does not take it for someone else's.
      mbytLoadedStatus = 0;
      lblMemo(5).Tag("0");
      if (policy_.approval.clearedApprovalRecaptions) lblMemo(5).Caption("未审批");
    }
    LineDeletedKind();
    return LineDelete::Deleted;
  } catch (const db::Error& e) {
    failure = e.kind() == db::ErrorKind::Busy ? std::string("数据库正忙，分录没有删除，请稍后再试！")
                                              : "分录删除失败：" + e.message();
  } catch (const std::exception& e) {
    failure = std::string("分录删除失败：") + e.what();
  }
  quietly([&] { order.ShowMsgOther(hWnd(), failure, kWarn, "删除分录"); });
  return LineDelete::Failed;
}

// ---- The current line ------------------------------------------------------------------------------------------------

void BillWindow::DeleteCurrentLine() {
  clsOrder& order = *controller_;
  const long row = order.LineActedOn();
  if (row == 0) return;
  bool executed = false;
  quietly([&] { executed = order.rowIsDone(row); });
  if (executed) {
    quietly([&] { order.ShowMsgOther(hWnd(), policy_.removal.executedLineRefusal, kWarnOk, "删除分录"); });
    return;
  }
  Long detailID = 0, storedItem = 0;
  quietly([&] {
    detailID = MP::StrToLng(GrdCol.TextMatrix(row, G::colDetailID));
    storedItem = MP::StrToLng(order.strGrdCell(row, G::colStoredItemID, true));
  });
  std::string taken;
  if (detailID > 0) {
    try {
      taken = LinesTakenRefusal(order.lngNowID, {detailID});
    } catch (const std::exception& e) {
      taken = std::string("分录删除失败：") + e.what();
    }
  }
  if (!taken.empty()) {
    quietly([&] { order.ShowMsgOther(hWnd(), taken, kWarn, "删除分录"); });
    return;
  }
  const TotalsOnExit totals(*this);
  const std::string bill = policy_.billCaption;
  std::string question = "您确实要删除该条" + bill + "的分录吗？";
  if (ShowsVoid())
    question = "您确实要删除该条已经作废" + bill + "的分录吗？";
  else if (!hostsvc::Trim(GrdCol.TextMatrix(row, G::colClosed)).empty())
    question = "您确实要删除该条已经关闭" + bill + "的分录吗？";
  Long answer = ui::vbNo;
  quietly([&] { answer = order.ShowMsgOther(hWnd(), question, kAskNoDefault, "删除分录"); });
  if (answer != ui::vbYes) return;

  order.blnCtrlBinding = false;
  const auto followExecuted = [&] {
    if (order.rowIsDone(GrdCol.Row())) {
      if (GrdCol.Col() == G::colItem) GrdCol.Col(2);
    } else {
      GrdCol.Col(G::colItem);
    }
  };
  if (GrdCol.Rows() >= 3) {
    if (policy_.removal.lineLeavesAtOnce && detailID > 0) {
      // The stored line leaves the database now, together with what it took: all of it or nothing. A
      // line that stays stored because a statement failed leaves the grid all the same, and saving the
      // bill then removes it; a stale window keeps the line and changes nothing.
      switch (DeleteStoredLine(detailID)) {
        case LineDelete::Deleted: break;
        case LineDelete::Failed: detailID = 0; break;
        case LineDelete::Refused: order.blnCtrlBinding = true; return;
      }
    }
    // The lines below move up with their item records and kept totals: only records of lines changed
    // since they were last asked are asked again first, never every item of the bill.
    quietly([&] { order.setChangedItemproperty(); });
    quietly([&] { order.RemoveARow(row); });
    quietly(followExecuted);
  } else {
    quietly([&] { order.blnDeleteARow(1); });
    quietly([&] { GrdCol.Rows(1); });
    quietly([&] { order.InsertARow(false, true); });
    // A closed bill takes no new line: the grid still keeps one, empty, so that it stays usable.
    quietly([&] {
      if (GrdCol.Rows() < 2) GrdCol.Rows(2);
    });
    quietly([&] {
      GrdCol.Row(1);
      GrdCol.Col(G::colItem);
    });
    quietly([&] { order.setAllItemproperty(); });
  }
  if (policy_.removal.lineLeavesAtOnce && detailID > 0 && storedItem > 0)
    quietly([&] { order.setMaxItemPropertyEx(storedItem); });
  order.blnIsChanged = true;
  order.blnCtrlBinding = true;
  quietly([&] { order.InputCtrInvisible(true); });
  quietly([&] {
    if (GrdCol.Row() > GrdCol.Rows() - 1) GrdCol.Row(GrdCol.Rows() - 1);
  });
  quietly([&] { order.grdCol_EnterCell(); });
  quietly([&] {
    host::ListText& item = refInput(2);
    item.SelStart(0);
    item.SelLength(static_cast<Long>(item.Text().size()));
  });
}

}  // namespace brennick
