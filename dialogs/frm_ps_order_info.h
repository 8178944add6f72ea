// The order execution dialog ("销售订单执行情况" / "采购订单执行情况"): the stock documents that executed
// a stored sale or purchase order, one row per document line that is not void, with the totals of
// amount and tax under the list. The user opens any listed document in the host. It writes nothing.
//
// The bill windows create one for each showing and call PSOrder, which fills it and shows it modally:
//
//   frmPSOderInfo dialog;
//   dialog.PSOrder(Controller()->lngNowID, amountText, isPurchase, *this);
#pragma once
#include <memory>
#include <string>

#include "host/types.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

namespace db {
class Resultset;
}

namespace brennick {

class BillForm;
class Grid;

class frmPSOderInfo : public ui::Form {
 public:
  frmPSOderInfo();
  ~frmPSOderInfo() override;

  ui::Label Label2;                              // title above the head
  ui::ControlArray<ui::Shape> Shape1;            // 1 the head panel, 0 its shadow
  ui::ControlArray<ui::Label> Label1;            // 0..7 the head's captions
  ui::ControlArray<ui::Label> lblField;          // 0..7 the head copied from the bill window
  ui::Label Label3;                              // title above the list
  ui::FlexGrid grdList;
  ui::ControlArray<ui::Label> hlb;               // the totals row under grdList, kept by the grid
  ui::ControlArray<ui::CommandButton> Cmdbutton;  // 0 close (Esc), 1 open the selected document
  ui::RemoteData DatGrid;                        // carries the list's rows into grdList

  // Lists the stock documents that executed the stored order lngActivityID1 (a purchase order when bz
  // is True, else a sale order) and shows them modally. strAmount1 is shown as the order's amount;
  // billWindow is the window that shows the order: its head is copied and its pointer shows the wait.
  // Returns when the user has closed the dialog, or at once, after telling the user, when nothing
  // executed the order (the dialog is then unloaded without having been shown).
  void PSOrder(host::Long lngActivityID1, const std::string& strAmount1, bool bz, BillForm& billWindow);

  // The editable grid driving grdList; null before the dialog has loaded.
  Grid* ListGrid() const { return grid_.get(); }

 private:
  void OnLoad();
  void OnResize();
  void OnUnload();
  std::shared_ptr<db::Resultset> OpenExecutionList(host::Long orderID) const;
  void CopyHead(BillForm& billWindow, const std::string& strAmount1);
  void FormatRows();
  void ShowExecutionTotals();
  void OpenSelectedDocument();
  void CloseDialog();

  bool bz_ = false;  // True: the order is a purchase order
  bool laying_ = false;
  std::unique_ptr<Grid> grid_;
  std::shared_ptr<db::Resultset> list_;
};

}  // namespace brennick
