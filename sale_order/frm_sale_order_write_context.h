// What one save of a sale order carries between the writer and its head and row writers. Grid state
// that describes the stored bill is collected here and applied only after the commit, so that a
// rolled-back save leaves the window exactly as it was.
#pragma once
#include <string>
#include <vector>

#include "host/types.h"
#include "sale_order/frm_sale_order.h"

namespace brennick {

struct FrmSaleOrder::WriteContext {
  double rate = 1;                  // for the prices handed to the host's item refresh
  host::Long billID = 0;
  host::Long billTypeID = 0;
  host::Long organizationID = 0;
  std::string prefixWritten;        // strReceiptNo as written (" " for none)
  host::Long serialWritten = 0;
  double lastPrice = 0;             // per base unit, of the row just written
  double lastPriceTax = 0;
  double lastBaseQuantity = 0;
  struct Stored {
    host::Long row;
    host::Long itemID;
    double baseQuantity;
  };
  std::vector<Stored> stored;       // the rows' stored state once committed
  std::vector<std::string> detailIDsBefore;  // colDetailID of every row before the save
};

}  // namespace brennick
