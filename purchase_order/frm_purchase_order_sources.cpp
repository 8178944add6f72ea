// The sale-order lines a purchase order buys for, chosen in the host's dialog (button 13).
#include <cstdlib>
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "host/business_rules.h"
#include "purchase_order/frm_purchase_order.h"

namespace brennick {

namespace MP = ModulePublic;
namespace G = BillGrid;
using host::Long;

void FrmPurchaseOrder::SelectSaleOrderLines() {
  clsOrder* order = Controller();
  if (!order) return;
  if (!order->TakesEverything()) return;

  // What the grid holds goes to the dialog: each linked row's line, flagged by its mark.
  std::vector<Long> ids, marks;
  for (long r = 1; r < GrdCol.Rows(); ++r) {
    const Long line = MP::StrToLng(order->strGrdCell(r, G::colSourceDetailID, true));
    if (line == 0) continue;
    ids.push_back(line);
    marks.push_back(std::labs(MP::StrToLng(order->strGrdCell(r, G::colSourceMark, true))));
  }
  const bool closed = chkPrint(2).Value() == 1;
  if (!hostsvc::Business().PickSaleOrderLines(MP::StrToLng(lblHead(2).Tag()), order->lngNowID, true,
                                              lblHead(1).Caption(), lblField(3).Caption(), order->getFieldID(9),
                                              lblField(7).Caption(), ids, marks, closed))
    return;
  if (closed) return;
  const auto flagged = [&](std::size_t k) { return k < marks.size() && marks[k] == 1; };

  // Rows whose line is still chosen keep it (once: a second row of the same line goes), the others
  // leave the grid, except a row a stock document executed, which stays as it is. Walking upwards keeps
  // the rows still to be seen where they are.
  for (long r = GrdCol.Rows() - 1; r >= 1; --r) {
    const Long line = MP::StrToLng(order->strGrdCell(r, G::colSourceDetailID, true));
    if (line == 0) continue;
    std::size_t k = 0;
    while (k < ids.size() && ids[k] != line) ++k;
    if (k < ids.size()) {
      order->WriteGrd(flagged(k) ? std::to_string(line) : std::string("0"), r, G::colSourceMark, true);
      ids[k] = 0;
    } else if (!order->rowIsDone(r)) {
      order->RemoveARow(r);
    }
  }

  // Lines newly chosen fill the rows without an item, then rows appended for them.
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (ids[k] <= 0) continue;
    const Long row = FreeOrNewRow();
    if (row < 1) break;
    // The flag speaks for this one fill only, however the fill ends.
    MP::blnMarkSourceLine = false;
    RestoreOnExit mark(MP::blnMarkSourceLine, flagged(k));
    order->SaveSelectReceipts(ids[k], row, true);
  }
  order->ModiRateReadOnly();
  order->WriteTotal();
  order->blnIsChanged = true;
}

}  // namespace brennick
