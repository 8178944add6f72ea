// Submitting a bill for approval, withdrawing it, cancelling an approval, the approval flow's
// information, and voiding and un-voiding the shown bill. The flow itself is the host's; the window
// decides when to ask it, what it refuses, and how it shows the outcome.
#include <cmath>
#include <functional>
#include <string>

#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "platform/ui/message_box.h"
#include "platform/ui/screen.h"
#include "window/bill_load_common.h"
#include "window/bill_window.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

namespace {

// The void stamp stands right of the bill's title, under the grid's header row.
constexpr Long kVoidStamp = 1024;
constexpr int kStampWidth = 151;   // pixels
constexpr int kStampHeight = 70;
constexpr const char* kApprovalChanged = "71";

Long Rounded(double twips) { return static_cast<Long>(std::lround(twips)); }

// What the approval button does for an approval state 0 to 3, in the words of its refusals.
std::string ApprovalAction(Long status) { return status == 1 ? "取消申请" : status == 2 ? "取消审批" : "申请审批"; }

}  // namespace

std::string BillWindow::ApprovalFlowRefusal() {
  const std::string action = ApprovalAction(MP::StrToLng(lblMemo(5).Tag()));
  const std::string refused = "，不能" + action + "！";
  if (SeenOnlyInPart())
    return "您没有查看本单据全部内容的权限" + refused;
  // The organization and the rights are the host's answers, read from the database: one it cannot give
  // keeps the flow where it stands, and says why, as any failed read of a press does.
  try {
    if (!hostsvc::Organization()->IsDetail()) return "非末级机构的单据" + refused;
    if (ShowsVoid()) return "本单据已经作废" + refused;
    if (!IsOwnBill()) return "本单据不是您制作的" + refused;
    if (!HasEditRight()) return NoEntryRightRefusal(action);
  } catch (const std::exception& e) {
    return NotDoneBecause(e, "不能" + action);
  }
  return {};
}

void BillWindow::ApprovalButtonFollows() {
  if (!cmdButton.Exists(policy_.approvalButton)) return;
  ui::CommandButton& approval = cmdButton(policy_.approvalButton);
  if (const char* caption = billload::ApprovalCaption(MP::StrToLng(lblMemo(5).Tag()))) approval.Caption(caption);
  approval.Enabled(ApprovalFlowRefusal().empty());
}

void BillWindow::RepaintAround(const ui::Control& control, int pixels) {
  const int tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
  Long left = Rounded(control.Left() - pixels * tx);
  Long top = Rounded(control.Top() - pixels * ty);
  Long right = Rounded(control.Left() + control.Width() + pixels * tx);
  Long bottom = Rounded(control.Top() + control.Height() + pixels * ty);
  MP::RepaintRect(static_cast<Long>(hWnd()), left, top, right, bottom);
}

void BillWindow::DrawVoidStamp() {
  MP::DrawResPicture(static_cast<Long>(GrdCol.hWnd()), Rounded(lblCaption.Left() + lblCaption.Width()),
                     Rounded(GrdCol.RowHeight(0)), kVoidStamp);
  MP::ReleaseResPicture(kVoidStamp);
}

void BillWindow::EraseVoidStamp() {
  const int tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
  Long left = Rounded(lblCaption.Left() + lblCaption.Width());
  Long top = Rounded(GrdCol.Top() + GrdCol.RowHeight(0));
  Long right = left + kStampWidth * tx;
  Long bottom = top + kStampHeight * ty;
  MP::RepaintRect(static_cast<Long>(hWnd()), left, top, right, bottom);
}

void BillWindow::ChangeApprovalState() {
  if (!controller_) return;
  clsOrder& order = *controller_;
  // The kind's right to work on with its bills decides the controller's editing from here (a bill whose
  // approval is taken back is edited again); what the bill takes still caps it.
  if (policy_.approval.editRight) order.mblnEdit(MP::HasRight(policy_.approval.editRight, 0));
  const Long type = policy_.receiptType;
  const Long status = MP::StrToLng(lblMemo(5).Tag());
  const std::string action = ApprovalAction(status);
  // Who may move the flow is asked again as the button is pressed: a press that does nothing says why.
  if (const std::string refusal = ApprovalFlowRefusal(); !refusal.empty()) {
    order.ShowMsgOther(hWnd(), refusal, kWarn, action);
    quietly([&] { ApprovalButtonFollows(); });
    return;
  }
  bool saved = false;
  // A bill with changes is saved before it is submitted (a bill that takes only its marks saves them alone).
  if (status != 1 && status != 2 && order.blnIsChanged) {
    if (!SaveBill()) return;
    order.blnIsChanged = false;
    saved = true;
  }
  if (order.lngNowID < 1) {
    order.ShowMsgOther(hWnd(), "单据为空，不能" + action + "！", kWarn, action);
    return;
  }
  bool followUps = true;
  if (status == 1 || status == 2) {
    // The documents drawn from the bill keep it in the flow: asked as the button is pressed, and again as
    // the flow is written.
    const std::string bill = policy_.billCaption;
    const auto drawnFrom = [&]() -> std::string {
      if (order.blnHaveDoneToPhysicalAccept(order.lngNowID, type))
        return "本张" + bill + "单据已生成了到货通知单，不能取消审批！";
      if (policy_.approval.withdrawRefusedByPurchasePlan && order.blnHaveSelectByPurchasePlan(order.lngNowID, type))
        return "本张" + bill + "部分明细已被采购计划单选择，不能取消审批！";
      return {};
    };
    if (const std::string drawn = drawnFrom(); !drawn.empty()) {
      order.ShowMsgOther(hWnd(), drawn, kWarn, "取消审批");
      return;
    }
    std::string text1, text2, answer;
    if (!WriteFlowOfStoredBill("取消审批", drawnFrom,
                               [&] { answer = MP::CancelApproval(order.lngNowID, type, 0, -1, text1, text2); }))
      return;
    if (!hostsvc::Trim(answer).empty()) MP::PlatformMessageBox(hWnd(), answer, "取消审批", ui::MB_OK);
    followUps = policy_.approval.withdrawalReopensFlow;
  } else {
    bool taken = false;
    if (!WriteFlowOfStoredBill("申请审批", {}, [&] { taken = MP::SubmitForApproval(this, order.lngNowID, type, 0); }))
      return;
    if (policy_.approval.followUpsNeedFlowAnswer) {
      followUps = taken;
      if (taken) chkPrint(1).Enabled(false);
    }
  }
  if (followUps) {
    if (order.mblnEdit()) cmdConfirmInfo.Enabled(true);
    quietly([&] { RepaintAround(lblMemo(5), 3); });
  }
  if (saved) {
    ShowAOldBill(order.lngNowID, ModuleType::Normal);
    if (!controller_) return;
  }

  // The outcome as stored: the caption follows what the flow made of the bill, not what it was.
  clsOrder& shown = *controller_;
  Long now = 0;
  std::string text;
  if (shown.lngNowID != 0) shown.RefConfCondition(shown.lngNowID, now, text, policy_.IsPurchase());
  mbytLoadedStatus = static_cast<host::Byte>(now);
  lblMemo(5).Tag(std::to_string(now));
  lblMemo(5).Caption(text);
  lblMemo(5).ForeColor(ui::RGB(255, 0, 0));
  ui::CheckBox& voidBox = chkPrint(1);
  if (!ShowsVoid() && now != 2) voidBox.Enabled(true);
  if (now == 2 && policy_.approval.approvedLocksVoid) voidBox.Enabled(false);
  if (!MP::HasRight(policy_.print.unapprovedRight, 0)) {
    ui::CommandButton& print = cmdButton(policy_.printButton);
    if (now == 0)
      print.Enabled(false);
    else if (!policy_.print.buttonWaitsForPicture || !SeenOnlyInPart())
      print.Enabled(true);
  }
  if (policy_.approval.voidLockedOutsideBottom && !hostsvc::Organization()->IsDetail()) voidBox.Enabled(false);
  // The button's caption follows the stored state, and its enabling who may move the flow.
  quietly([&] { ControlsFollowWhatBillTakes(); });
  quietly([&] { shown.UpdateMainEditMenu(); });
  // The flow's own notice of this change would show the bill again: it is answered already.
  quietly([&] {
    if (mainControl_ && !mainControl_->Messages().empty()) mainControl_->MessageList()->Remove(kApprovalChanged);
  });
}

bool BillWindow::WriteFlowOfStoredBill(const char* action, const std::function<std::string()>& keptBy,
                                       const std::function<void()>& write) {
  clsOrder& order = *controller_;
  std::string refusal;
  try {
    db::Transaction tx(hostsvc::Connection());
    // The flow acts on the bill the window shows, as it is stored: not on one voided, deleted, changed
    // or moved on in the flow by someone else meanwhile; and only for whom it would act as the button was
    // pressed (the rights and the documents drawn from the bill are read again here).
    refusal = StaleRefusal(order.ReadStoredHead(order.lngNowID), action, false);
    if (refusal.empty()) refusal = ApprovalFlowRefusal();
    if (refusal.empty() && keptBy) refusal = keptBy();
    if (refusal.empty()) {
      write();
      tx.Commit();
      return true;
    }
  } catch (const db::Error& e) {
    refusal = e.kind() == db::ErrorKind::Busy ? std::string("数据库正被其他操作占用，请稍后再试！")
                                              : std::string(action) + "失败：" + e.message();
  }
  quietly([&] { order.ShowMsgOther(hWnd(), refusal, kWarn, action); });
  return false;
}

void BillWindow::ShowApprovalFlowInfo() {
  if (!controller_ || ShowsVoid() || controller_->lngNowID <= 0) return;
  Long id = controller_->lngNowID;
  Long type = policy_.receiptType;
  Long value = 0;
  MP::ShowApprovalFlow(id, type, value);
}

void BillWindow::MarkChanged() {
  if (controller_) controller_->blnIsChanged = true;
}

void BillWindow::VoidBill() {
  if (!controller_ || !controller_->blnChangeEvent) return;
  clsOrder& order = *controller_;
  ui::CheckBox& voidBox = chkPrint(1);
  ui::CheckBox& closeBox = chkPrint(2);
  const auto setVoid = [&](int value) {
    RestoreOnExit quiet(order.blnChangeEvent, false);
    voidBox.Value(value);
  };
  if (!hostsvc::Organization()->IsDetail()) {
    setVoid(0);
    if (policy_.approval.refusedVoidUnmarksBill) order.blnIsChanged = false;
    return;
  }
  if (ShowsVoid()) {
    setVoid(0);
    const bool executed = AnyLineExecuted();
    const std::string title = lblCaption.Caption();
    const Long answer =
        executed ? order.ShowMsgOther(hWnd(), "本张" + title + "已经执行，您确实要作废吗？", kAskYesDefault, "作废单据")
                 : order.ShowMsgOther(hWnd(), "本张" + title + "保存后将不能取消作废，您确实要作废吗？", kAskNoDefault,
                                      "作废单据");
    if (answer != ui::vbYes) return;
    if (closeBox.Visible()) closeBox.Enabled(false);
    setVoid(1);
    quietly([&] { DrawVoidStamp(); });
    blnEdit = false;
    order.mblnEdit(false);
    // A bill in approval, or approved, leaves the flow when the void is saved, inside the save's
    // transaction: a void that is never saved leaves it in the flow.
    VoidButtonsFollow(true);
    return;
  }
  if (closeBox.Visible()) closeBox.Enabled(true);
  quietly([&] { EraseVoidStamp(); });
  if (HasEditRight() && hostsvc::Organization()->IsDetail() && !SeenOnlyInPart()) {
    blnEdit = true;
    order.mblnEdit(true);
  }
  VoidButtonsFollow(false);
}

void BillWindow::VoidButtonsFollow(bool voided) {
  ApprovalButtonFollows();
  if (!voided) return;
  chkPrint(2).Enabled(false);
  for (int index : {6, 7})
    if (cmdButton.Exists(index)) cmdButton(index).Enabled(false);
}

}  // namespace brennick
