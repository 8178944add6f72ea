// Lines a bill takes from a contract: the contract button of both windows. The host's contract choice
// decides which lines; the controller fills each row from its contract line.
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/record_class.h"
#include "platform/text/dbcs.h"
#include "platform/ui/basics.h"
#include "window/bill_window.h"

namespace brennick {

namespace MP = ModulePublic;
namespace G = BillGrid;
using host::Long;

void BillWindow::PickContractLines() {
  clsOrder* order = Controller();
  if (!order) return;
  // Lines go only into a bill that takes them, whoever presses the button or raises its click.
  if (!order->TakesEverything()) return;
  const std::string shown = hostsvc::Trim(lblField(13).Caption());
  const std::string code = shown.empty() ? std::string(" ") : txt::SubStr(shown, 1, 30);
  const Long partner = MP::StrToLng(lblHead(0).Tag());
  if (partner <= 0) {
    order->ShowMsgOther(hWnd(), "请先录入的往来单位！", kWarn, "选择合同");
    return;
  }
  if (!order->clsRecord)
    throw ui::Error(ui::err::ObjectNotSet, "Object variable not set: the bill has no record object of the host");
  Long lines = 0;
  std::vector<Long> ids;
  Long contract = order->clsRecord->SelectContract(policy_.receiptType, partner, code, lines, ids);
  // A choice cancelled (no contract) changes nothing: the contract number typed stays.
  if (contract == 0 && lines == 0) return;
  if (lines > 0) AddContractItems(contract, ids);
  lblField(13).Caption(order->GetContractCode(contract));
  order->blnIsChanged = true;
}

void BillWindow::AddContractItems(Long lngContractID, const std::vector<Long>& lngContractItemIDs) {
  (void)lngContractID;
  clsOrder* order = Controller();
  if (!order) return;
  for (Long line : lngContractItemIDs) {
    if (line <= 0) continue;
    Long row = FreeOrNewRow();
    if (row < 1) continue;
    order->SaveContractItem(line, row);
  }
  order->ModiRateReadOnly();
  order->blnIsChanged = true;
}

Long BillWindow::FreeOrNewRow() {
  clsOrder* order = Controller();
  if (!order) return 0;
  for (long r = 1; r < GrdCol.Rows(); ++r)
    if (MP::StrToLng(order->strGrdCell(r, G::colItemID, true)) == 0) return r;
  const long before = GrdCol.Rows();
  order->InsertARow(false, true);
  return GrdCol.Rows() > before ? GrdCol.Rows() - 1 : 0;
}

}  // namespace brennick
