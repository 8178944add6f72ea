// What loading a stored purchase order does in the shared load's order: what is reset before it, the
// head's period and maker, the full or the reduced head, and the command buttons. The lines are read in
// frm_purchase_order_load_detail.cpp.
#include <functional>

#include "boundary/module_public.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/number.h"
#include "purchase_order/frm_purchase_order.h"
#include "window/bill_load_common.h"

namespace brennick {

namespace {

using host::Byte;
using host::Long;
using billload::BillNumber;
using billload::StatusWords;
using billload::TrimmedOrEmpty;

const db::Value& Required(db::Resultset& rs, const char* column) {
  return billload::Required(rs, "PurchaseOrder", column);
}

Long LongOf(const db::Value& v) { return static_cast<Long>(v.toLong()); }

// Leading blanks only: the code may be blank, the name keeps its own spacing.
std::string WithoutLeadingBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

bool FrmPurchaseOrder::CanAutoGenOrder() {
  // Any option that demands a source bill forbids generating an order from nothing.
  auto options = hostsvc::Options();
  for (const char* name : {"必须指定来源单据", "必须根据销售订单生成", "必须根据请购单生成", "必须根据询价单生成"})
    if (hostsvc::Upper(options->GetOption(name, "采购订单")) == "TRUE") return false;
  return true;
}

void FrmPurchaseOrder::BeginLoadKind() {
  clsOrder& order = *Controller();
  mstrPurchasePlanDetailID.clear();
  mLoadedSaleMarks.clear();
  if (!hostsvc::Organization()->IsDetail())
    for (int i = chkPrint.LBound(); i <= chkPrint.UBound(); ++i) chkPrint(i).Enabled(false);
  order.blnIsLoadBill = true;
}

void FrmPurchaseOrder::HeadOpenedKind(db::Resultset& head) {
  Controller()->IsStartPeriod = Required(head, "intYear").toLong() == 0 && Required(head, "bytPeriod").toLong() == 0;
  // The maker and state are noted also for the operator's own bill.
  if (!mblnViewOthers) {
    lblMemo(3).Tag(std::to_string(LongOf(Required(head, "lngOperatorID"))));
    const db::Value& status = head["bytStatus"];
    lblMemo(5).Tag(std::to_string(status.isNull() ? 0 : status.toLong()));
  }
}

void FrmPurchaseOrder::MakerAcceptedKind() {
  for (int i = cmdButton.LBound(); i <= cmdButton.UBound(); ++i) cmdButton(i).Enabled(true);
}

void FrmPurchaseOrder::LoadFullHead(db::Resultset& rs) {
  clsOrder& order = *Controller();
  // Each place of the head is read on its own: one that cannot be read leaves its place as it was and
  // the rest still loads, but the bill is then not trusted for editing (see BillWindow::LoadOldBill).
  const auto step = [this](const std::function<void()>& place) {
    try {
      place();
    } catch (...) {
      mblnHeadIncomplete = true;
    }
  };
  const Long operatorID = hostsvc::Operator()->OperatorID();

  step([&] { lblField(13).Caption(TrimmedOrEmpty(rs["strContractNo"])); });
  step([&] { lblHead(0).Tag(Required(rs, "lngCustomerID").toText()); });
  step([&] { lblField(0).Caption(ModulePublic::GetCustomerName(ModulePublic::StrToLng(lblHead(0).Tag()), 0)); });
  step([&] { billload::ShowTemplate(*this, rs["lngTemplateID"], false); });

  Long maker = 0;
  step([&] { maker = LongOf(Required(rs, "lngOperatorID")); });
  const bool isVoid = !rs["blnIsVoid"].isNull() && rs["blnIsVoid"].toDouble() != 0;
  step([&] {
    RestoreOnExit quiet(order.blnChangeEvent, false);
    chkPrint(0).Value(Required(rs, "blnIsPrint").toDouble() != 0 ? 1 : 0);
    chkPrint(1).Value(Required(rs, "blnIsVoid").toDouble() != 0 ? 1 : 0);
  });
  const bool printable = order.mblnEdit() || maker == operatorID;
  chkPrint(0).Enabled(printable);
  chkPrint(1).Enabled(printable);
  order.blnChangeEvent = true;

  const Byte status = StoredApprovalStatus(rs);
  chkPrint(1).Enabled(!(status == 2 || isVoid));
  if (!hostsvc::Organization()->IsDetail())
    for (int i = chkPrint.LBound(); i <= chkPrint.UBound(); ++i) chkPrint(i).Enabled(false);
  order.cmdButtonEnabled(cmdButton.Count() - 2, true);

  step([&] { order.blnIsPrinted(Required(rs, "blnIsPrinted").toDouble() != 0); });
  lblMemo(3).Tag(std::to_string(maker));
  KeepStoredApproval(status, rs);
  if (maker == operatorID && order.mblnEdit()) cmdConfirmInfo.Enabled(true);

  billload::ShowHeadPlaces(*this, rs, step);
  step([&] {
    const Long currency = LongOf(Required(rs, "lngCurrencyID"));
    billload::ShowCurrencyDecimals(order, currency, true);
    order.setFieldID(9, currency);
  });
  step([&] { ShowStoredRate(Required(rs, "dblRate").toDouble()); });
  step([&] { lblField(10).Caption(Required(rs, "strDueDate").toText()); });
  step([&] { lblField(11).Caption(Required(rs, "strReceiptDate").toText()); });
  step([&] { order.setFieldID(12, LongOf(Required(rs, "lngTermID"))); });
  step([&] {
    ShowAddresses(LongOf(Required(rs, "lngCustomerAddressID")), LongOf(Required(rs, "lngOrganizationAddressID")));
  });
  step([&] { hostsvc::YearAndPeriodOf(Required(rs, "strDate").toText(), order.intAccountYear, order.bytAccountPeriod); });
}

void FrmPurchaseOrder::FullHeadLoadedKind() {
  const bool voided = ShowsVoid();
  if (voided) cmdButton(14).Enabled(false);
  // The bill's commands follow the rights and its state; what the organization takes away is taken,
  // but for the source orders, which keep their own rule until the bill is shown.
  BillCommandsFollow(voided);
  if (OfAnotherOrganization() || KeepsNoBills()) OwnCommandsOff(false);
}

void FrmPurchaseOrder::LoadReducedHead(db::Resultset& rs) {
  clsOrder& order = *Controller();

  lblField(13).Caption(TrimmedOrEmpty(rs["strContractNo"]));
  lblHead(0).Tag(Required(rs, "lngCustomerID").toText());
  lblHead(1).Caption(ModulePublic::GetCustomerName(ModulePublic::StrToLng(lblHead(0).Tag()), 0));
  billload::ShowTemplate(*this, rs["lngTemplateID"], true);
  order.cmdButtonEnabled(cmdButton.Count() - 2, true);

  lblMemo(3).Tag(Required(rs, "lngOperatorID").toText());
  KeepStoredApproval(StoredApprovalStatus(rs), rs);
  if (const char* words = StatusWords(lblMemo(5).Tag())) lblMemo(5).Caption(words);
  cmdConfirmInfo.Enabled(true);

  lblMemo(1).Caption(hostsvc::Trim(Required(rs, "strNote").toText()));
  lblField(2).Caption(BillNumber(rs["strReceiptNo"], Required(rs, "lngReceiptNo")));
  lblField(3).Caption(Required(rs, "strDate").toText());
  lblField(16).Caption(TrimmedOrEmpty(rs["Strorganizationname"]));
  lblField(16).Tag(Required(rs, "lngOrganizationID").toText());
  lblField(17).Caption(TrimmedOrEmpty(rs["strFlexibleName"]));
  lblField(17).Tag(Required(rs, "strFlexibleID").toText());
  billload::ShowCurrencyDecimals(order, LongOf(Required(rs, "lngCurrencyID")), false);
  lblField(10).Caption(Required(rs, "strDueDate").toText());
  lblField(11).Caption(Required(rs, "strReceiptDate").toText());
  order.setFieldID(12, LongOf(Required(rs, "lngTermID")));
  ShowAddresses(LongOf(Required(rs, "lngCustomerAddressID")), LongOf(Required(rs, "lngOrganizationAddressID")));
  hostsvc::YearAndPeriodOf(Required(rs, "strDate").toText(), order.intAccountYear, order.bytAccountPeriod);

  // Nothing but the number and the date is shown of a bill the operator may not see.
  for (int i = lblField.LBound(); i <= lblField.UBound(); ++i)
    if (i != 2 && i != 3) lblField(i).Caption("");
  for (int i = chkPrint.LBound(); i <= chkPrint.UBound(); ++i) chkPrint(i).Enabled(false);
  for (int i = cmdButton.LBound(); i <= cmdButton.UBound(); ++i) cmdButton(i).Enabled(i <= 5);
  GrdCol.Rows(GrdCol.FixedRows());
}

void FrmPurchaseOrder::ShowAddresses(Long customerAddressID, Long organizationAddressID) {
  lblTitle(0).Tag(std::to_string(customerAddressID));
  lblTitle(2).Tag(std::to_string(organizationAddressID));
  lblTitle(1).Caption(WithoutLeadingBlanks(billload::CustomerAddressText(customerAddressID)));
  lblTitle(3).Caption(WithoutLeadingBlanks(billload::OrganizationAddressText(organizationAddressID)));
}

}  // namespace brennick
