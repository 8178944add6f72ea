// The stock documents that executed the shown order, in the order execution dialog.
#include "controller/cls_order.h"
#include "dialogs/frm_ps_order_info.h"
#include "platform/text/number.h"
#include "window/bill_window.h"

namespace brennick {

void BillWindow::ShowExecutionInfo() {
  clsOrder* order = Controller();
  if (!order) return;
  if (order->lngNowID == 0) {
    order->ShowMsgOther(hWnd(), "本张" + lblCaption.Caption() + "没有执行，不能查看执行情况！", 8240, "执行情况");
    return;
  }
  // A dialog of its own for each showing; it is modal and gone when the call returns.
  frmPSOderInfo dialog;
  dialog.PSOrder(order->lngNowID, txt::Format(order->dblTotalOfCol(25), order->strCurDec),
                 policy_.IsPurchase(), *this);
}

}  // namespace brennick
