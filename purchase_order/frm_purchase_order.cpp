#include "purchase_order/frm_purchase_order.h"

#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "host/controls.h"
#include "platform/ui/form.h"
#include "window/default_window.h"

namespace brennick {

FrmPurchaseOrder::FrmPurchaseOrder() : BillWindow(PurchaseOrderPolicy()) { mblnSkipFailingSteps = true; }

FrmPurchaseOrder::~FrmPurchaseOrder() = default;

FrmPurchaseOrder& FrmPurchaseOrder::Default() { return DefaultWindow<FrmPurchaseOrder>(); }

FrmPurchaseOrder* FrmPurchaseOrder::DefaultIfCreated() { return DefaultWindowSlot<FrmPurchaseOrder>().get(); }

// ---- Showing and filling bills -------------------------------------------------------------------------

void FrmPurchaseOrder::ShowANewBill(host::Long CurrentActivityID, bool blnGetBillNo, bool, ModuleType moduleType) {
  BillWindow::ShowANewBill(CurrentActivityID, blnGetBillNo, moduleType);
}

// ---- Load and activation steps of the purchase window -----------------------------------------------------

void FrmPurchaseOrder::LoadBeforeController() {
  // The purchase window flattens the picture once, at load, where the sale window does it at each
  // activation.
  picNoRight.Appearance(0);
  picNoRight.BorderStyle(0);
}

void FrmPurchaseOrder::LoadLastSteps() {
  // Without the edit right of the window's bill type a user of a bottom-level organization may not
  // propose orders; elsewhere nobody edits bills anyway and the button keeps its state.
  if (!HasEditRight() && hostsvc::Organization()->IsDetail()) cmdButton(kProposalButton).Enabled(false);
}

void FrmPurchaseOrder::LoadAfterController() {
  // The receipt list works with the host's services; what comes back is the services from then on.
  if (host::ReceiptList* list = recList())
    list->SetServices(ModulePublic::mgclsBaseClass, ModulePublic::mgclsBase, ModulePublic::mgclsEniv);
}

void FrmPurchaseOrder::ActivateKindSteps() {
  cmdButton(kFinancialAuditButton).Enabled(mlngModuleType == ModuleType::FinancialAudit);
}

void FrmPurchaseOrder::ActivateLateSteps() { DisableForOtherOrganization(); }


void FrmPurchaseOrder::RunCommandButton(int index) {
  if (index == 5) {
    CloseWithoutSaving();
    return;
  }
  const bool voided = ShowsVoid();
  switch (index) {
    case 0: ShowNextBill(); break;
    case 1:
      ShowPreviousBill();
      // A void bill reached this way keeps the focus where the showing left it.
      if (ShowsVoid()) return;
      break;
    case 2: ShowBillDirection2(); break;
    case 3: ShowBillDirection3(); break;
    case 4:
      if (SaveBill()) {
        ui::Unload(*this);
        return;
      }
      break;
    case kExecutionButton:
    case 12:
      if (voided) return;
      ShowExecutionInfo();
      break;
    case kProposalButton:
      if (voided) return;
      GenerateOrders();
      break;
    case 8:
      if (voided) return;
      if (ModulePublic::StrToLng(lblHead(0).Tag()) > 0) ShowPartnerNotebook();
      break;
    case 9: PrintBill(); break;
    case 10:
      if (voided) return;
      ChangeApprovalState();
      break;
    case kSourceOrdersButton:
      if (voided) return;
      SelectSaleOrderLines();
      break;
    case 14: PickContractLines(); break;
    case 15: CallPartnerBIM(); break;
    default: break;
  }
  if (Controller()) Controller()->ReSetFocus();
}

void FrmPurchaseOrder::ShowStoredBillButtons(bool voided, bool /*ownBill*/, host::Byte) {
  // What the organization takes away follows in the showing's LimitForOtherOrganization.
  BillCommandsFollow(voided);
}

bool FrmPurchaseOrder::BillCommandsFollow(bool voided) {
  // Only the maker who may enter bills of the shown bill's type works on with a bill that is not void.
  const bool on = !voided && IsOwnBill() && HasEditRight();
  cmdButton(kExecutionButton).Enabled(on);
  ApprovalButtonFollows();
  cmdButton(kProposalButton).Enabled(on && CanAutoGenOrder());
  // Sale-order lines are chosen for such a bill alone, and not while it is in approval or approved, nor
  // when it is shown without its lines or in an organization that keeps no bills of its own.
  const host::Long status = ModulePublic::StrToLng(lblMemo(5).Tag());
  cmdButton(kSourceOrdersButton)
      .Enabled(on && status != 1 && status != 2 && !SeenOnlyInPart() && hostsvc::Organization()->IsDetail());
  return on;
}

void FrmPurchaseOrder::VoidButtonsFollow(bool voided) {
  chkPrint(2).Enabled(!voided);
  BillCommandsFollow(voided);
  if (Controller()) Controller()->UpdateMainEditMenu();
}

// ---- What the bill's organization takes away ------------------------------------------------------------
// A bill of another organization is looked at, not executed, proposed from or linked to sale-order
// lines, and its boxes are not changed; in an organization that keeps no bills of its own no bill is
// executed, proposed from or linked.

bool FrmPurchaseOrder::OfAnotherOrganization() {
  return ModulePublic::StrToLng(lblField(16).Tag()) != hostsvc::Organization()->OrganizationID();
}

bool FrmPurchaseOrder::KeepsNoBills() { return !hostsvc::Organization()->IsDetail(); }

void FrmPurchaseOrder::OwnCommandsOff(bool sourceOrdersToo) {
  for (int index : {kExecutionButton, kProposalButton}) cmdButton(index).Enabled(false);
  if (sourceOrdersToo) cmdButton(kSourceOrdersButton).Enabled(false);
}

void FrmPurchaseOrder::DisableForOtherOrganization() {
  if (!OfAnotherOrganization()) return;
  OwnCommandsOff(true);
  for (int i = 0; i < 3; ++i) chkPrint(i).Enabled(false);
}

void FrmPurchaseOrder::LimitForOtherOrganization() {
  DisableForOtherOrganization();
  if (KeepsNoBills()) OwnCommandsOff(true);
}

// ---- Switches -------------------------------------------------------------------------------------------

host::Long FrmPurchaseOrder::SaveAutoQueryPriceSetting(bool& setting) {
  StoreAutoQueryPriceSetting(setting, kAutoInquiryMenuEntry);
  return 0;
}

}  // namespace brennick
