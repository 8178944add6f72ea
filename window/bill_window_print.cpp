// Printing the shown bill through the host's print engine, the host's batch print, the host's bill
// lists and the bill locator.
#include <string>

#include "boundary/module_public.h"
#include "boundary/service_ref.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/main_window.h"
#include "host/objects.h"
#include "host/public_forms.h"
#include "host/rights.h"
#include "platform/ui/message_box.h"
#include "window/bill_window.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

void BillWindow::PrintBill() {
  if (!controller_) return;
  clsOrder& order = *controller_;
  if (order.blnIsChanged && !SaveBill()) return;
  if (order.lngNowID == 0) {
    order.ShowMsgOther(hWnd(), "单据为空，无可打印信息！", kInformation, "打印单据");
    return;
  }
  // A bill not approved is refused for information, a reprint with a warning.
  const auto refused = [&](bool printedAgain) {
    const std::string refusal = PrintRefusal(printedAgain);
    if (refusal.empty()) return false;
    order.ShowMsgOther(hWnd(), refusal, refusal == policy_.print.unapprovedRefusal ? kInformation : kWarnOk,
                       "打印单据");
    return true;
  };
  if (refused(false)) return;
  const std::string title = lblCaption.Caption();
  if (order.blnIsPrinted()) {
    if (refused(true)) return;
    if (order.ShowMsgOther(hWnd(), "本张" + title + "已经打印，您确实要打印吗？", kAskNoDefault, "打印单据") !=
        ui::vbYes)
      return;
    // The rights that let the question be asked may have gone while it was open.
    if (refused(true)) return;
  }

  com::ComPtr<host::PrintEngine> engine = hostsvc::Objects()->CreatePrintEngine();
  if (!engine) throw ui::Error(ui::err::ObjectNotSet, "Object variable not set: the host made no print engine");
  bool mode = false;
  const bool profileMode =
      detail::Service(MP::mgclsRight, "mgclsRight").GetRightsProfile()->GetPrintMode(mode);
  engine->PrintMode(!profileMode);
  host::Integer special = 0;
  Long unused1 = 0;
  host::Integer unused2 = 0;
  const Long format = MP::GetTemplatePrintInfo(MP::StrToLng(lblHead(4).Tag()), special, unused1, unused2);
  host::Integer billClass = policy_.billClass;
  Long receiptType = policy_.receiptType;
  std::string billID = std::to_string(order.lngNowID);
  bool mayReprint = MP::GetPrintedBillRight(policy_.receiptType, false);
  bool flag = true;
  bool printed = false;
  if (special != 0)
    engine->PrintReceiptSpecial(hostsvc::Connection(), billClass, receiptType, billID, format, mayReprint, flag,
                                printed);
  else
    engine->PrintReceipt(hostsvc::Connection(), billClass, receiptType, billID, format, mayReprint, flag, printed);
  engine.reset();
  if (!printed) return;
  KeepStampAfterOwnPrint();
  ShownBillPrinted();
}

std::string BillWindow::PrintRefusal(bool printedAgain) {
  if (MP::StrToLng(lblMemo(5).Tag()) != kApproved && !MP::HasRight(policy_.print.unapprovedRight, 0))
    return policy_.print.unapprovedRefusal;
  if (printedAgain && !MP::GetPrintedBillRight(policy_.receiptType, false))
    return "本张" + lblCaption.Caption() + "已经打印，不能再打印！";
  return {};
}

void BillWindow::ShownBillPrinted() {
  clsOrder& order = *controller_;
  // The print cleared the stored to-print mark: the box shows it, so that the next save keeps it clear.
  if (chkPrint(0).Value() == 1) {
    RestoreOnExit quiet(order.blnChangeEvent, false);
    chkPrint(0).Value(0);
  }
  order.blnIsPrinted(true);
  // What a printed bill allows from now on: without the reprint right the print command goes grey, and
  // without the right to change printed bills the boxes and buttons go as the bill now takes them.
  order.SetPrintButton();
  ControlsFollowWhatBillTakes();
  order.UpdateMainEditMenu();
}

void BillWindow::BatchPrint() {
  if (!controller_) return;
  if (controller_->blnIsChanged && !SaveBill()) return;
  Long code = policy_.print.batchDialogCode;
  Long value = 0;
  bool flag = true;
  detail::Service(MP::mgclsPublicForm, "mgclsPublicForm").ShowBatchPrint(code, value, flag, 0);
  // The batch may have printed the shown bill (saved above, so stored as shown): the window's stamp then
  // moves by the to-print mark alone, and the window follows the print as after its own.
  const std::string before = mstrStoredStamp;
  KeepStampAfterOwnPrint();
  if (mstrStoredStamp != before) ShownBillPrinted();
}

void BillWindow::ShowBillList() {
  hostsvc::MainWindow().CallBillList(static_cast<host::Integer>(policy_.receiptType));
}

void BillWindow::LocateBill() {
  if (!controller_ || !AskSaveChanges()) return;
  const Long shown = controller_ ? controller_->lngNowID : 0;
  const Long id = detail::Service(MP::mgclsPublicForm, "mgclsPublicForm")
                      .ShowBillLocator(policy_.receiptType, shown, 0, 0, 0, 0, 0, 0, 0);
  if (id != 0 && id != shown) ShowAOldBill(id, ModuleType::Normal);
}

}  // namespace brennick
