// Confirming the proposal: the chosen rows are checked and become one purchase order per supplier,
// with their lines and the items' quantities on order, in one transaction or not at all.
#include <exception>
#include <string>

#include "boundary/module_public.h"
#include "controller/host_access.h"
#include "dialogs/frm_make_order.h"
#include "dialogs/frm_make_order_detail.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "host/controls.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/dbcs.h"
#include "platform/text/number.h"

namespace brennick {

namespace mp = ModulePublic;
using namespace makeorder;

namespace {

constexpr host::Long kPurchaseOrder = 1;
constexpr host::Long kPurchaseNotice = 31;  // the purchase order's bill type + 30

// A statement the host ran and refused without telling why.
struct Refused {};

std::string LeftTrim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string ReasonOf(const db::Error& e) {
  if (e.kind() == db::ErrorKind::Busy) return "数据库正忙，请稍后再试";
  return e.message();
}

const char* const kCustomTexts[] = {"自定项目0", "自定项目1", "自定项目2", "自定项目3", "自定项目4", "自定项目5"};

}  // namespace

double frmMakeOrder::AuxUnitFactor(double groupFactor, double unitFactor, double auxFactor) {
  return auxFactor == 0 ? 0 : groupFactor * unitFactor / auxFactor;
}

// ---- The OK command --------------------------------------------------------------------------------------

void frmMakeOrder::OkCommand() {
  MapColumnPositions();
  mblnEditRefused = false;
  if (curInput->Visible() || dtmPromise->Visible()) {
    // Leaving the edited cell makes the grid check and commit what was typed there.
    GrdCol.Col(PhysicalColumn(colItem));
    // A refused value was shown to the buyer: no order is written from the cell's old value.
    if (mblnEditRefused) return;
  }
  const bool close = GenerateOrders();
  MousePointer(ui::vbDefault);
  if (close) ui::Unload(*this);
}

bool frmMakeOrder::RefuseDate(const std::string& text) {
  ShowPrompt(text, kPrompt);
  dtmInput->Text(NormalDate(hostsvc::Calendar()->LoginDate()));
  TakeYearAndPeriod(BillDate());
  try {
    dtmInput->SetFocus();
  } catch (...) {
  }
  return false;
}

std::string frmMakeOrder::DateRefusal() {
  switch (hostsvc::CheckBillDate(BillDate(), kPurchaseOrder).returned) {
    case 0:
      return {};
    case 1:
      return "制单日不能小于账套启用日期！";
    case -1:
      // Orders carry the accounting year and period of their date: a date the calendar does not know has
      // none, and a closed period takes no bill.
      if (mintYear != 0 && mbytPeriod != 0) return "制单日期所在的会计期间已结账，不能生成采购订单！";
      [[fallthrough]];
    default:
      return "制单日期不在会计期间内，不能生成采购订单！";
  }
}

std::string frmMakeOrder::FlexibleDefaultRefusal() {
  const host::Long organization = hostsvc::Organization()->OrganizationID();
  host::BusinessRulesService& business = hostsvc::Business();
  mstrFlexibleID = business.NormalizeFlexibleID(" ", organization, kPurchaseOrder);
  std::string message;
  if (business.CheckFlexibleID(mstrFlexibleID, organization, kPurchaseOrder, message)) return {};
  return "请设置好此智能段段的默认值！" + message;
}

bool frmMakeOrder::ValidateChosenRows() {
  MapColumnPositions();
  const std::string date = hostsvc::Trim(BillDate());
  if (date.empty()) return RefuseDate("制单日期不能为空！");
  if (!txt::IsDate(date)) return RefuseDate("制单日期非法！");
  dtmInput->Text(NormalDate(date));
  TakeYearAndPeriod(BillDate());
  if (mintYear == 0 || mbytPeriod == 0) return RefuseDate("制单日期不在会计期间内，不能生成采购订单！");
  if (const std::string refusal = DateRefusal(); !refusal.empty()) return RefuseDate(refusal);
  const std::string billDate = BillDate();
  for (long r = GrdCol.FixedRows(); r < GrdCol.Rows(); ++r) {
    if (!IsRowChosen(r)) continue;
    const std::string line = "第" + std::to_string(r) + "行的";
    if (CellNumber(r, colPrice) <= 0) {
      ShowPrompt(line + "本币含税单价必须大于0！", kPrompt);
      return false;
    }
    if (CellNumber(r, colAmount) <= 0) {
      ShowPrompt(line + "本币含税金额必须大于0！", kPrompt);
      return false;
    }
    const long dateCol = PhysicalColumn(colPromiseDate);
    if (GrdCol.TextMatrix(r, dateCol) < billDate) {
      ShowPrompt(line + "约定到货日期不能小于制单日期！", kPrompt);
      GrdCol.TextMatrix(r, dateCol, billDate);
      return false;
    }
  }
  return true;
}

bool frmMakeOrder::GenerateOrders() {
  std::string lastPrefix, lastSerial;
  // The checks read the calendar and the grid's records before anything is written: a failing read
  // there is told like a failing write, and the dialog stays open with its rows.
  try {
    MapColumnPositions();
    long firstChosen = 0;
    for (long r = GrdCol.FixedRows(); r < GrdCol.Rows() && !firstChosen; ++r)
      if (IsRowChosen(r)) firstChosen = r;
    if (!firstChosen) return true;
    if (!ValidateChosenRows()) return false;

    MousePointer(ui::vbHourglass);
    mstrFailure.clear();
    std::string prefix;
    mlngTemplateID = 0;
    mp::GetDefaultTemplateAndPrefix(kPurchaseOrder, mlngTemplateID, prefix, 1);
    if (const host::Long other = ResolveOrderTemplate(mlngTemplateID); other != -1) mlngTemplateID = other;

    // The buyer reads a refusal while nobody waits on the database: what is checked before the orders are
    // written is told then, and checked again inside the write, where a refusal is told once it is undone.
    if (const std::string refusal = FlexibleDefaultRefusal(); !refusal.empty()) {
      ShowPrompt(refusal, kPrompt);
      return false;
    }
    db::Transaction transaction(hostsvc::Connection());
    // The period may have closed, or the default value gone, since they were checked: inside the
    // transaction nobody else writes until it ends.
    if (const std::string refusal = DateRefusal(); !refusal.empty()) {
      transaction.Rollback();
      return RefuseDate(refusal);
    }
    if (const std::string refusal = FlexibleDefaultRefusal(); !refusal.empty()) {
      transaction.Rollback();
      ShowPrompt(refusal, kPrompt);
      return false;
    }
    std::string suppliers = ",";
    for (long r = GrdCol.FixedRows(); r < GrdCol.Rows(); ++r) {
      const ProposalRow* rec = RowRecord(r);
      if (!rec || !IsRowChosen(r)) continue;
      const std::string key = std::to_string(rec->supplierID) + ",";
      if (suppliers.find("," + key) != std::string::npos) continue;
      suppliers += key;
      host::Long orderID = 0;
      std::string orderPrefix = prefix, serial;
      if (!WriteSupplierOrder(orderID, r, orderPrefix, serial)) {
        transaction.Rollback();
        mlngFirstOrderID = 0;
        ShowPrompt("采购订单没有生成：" + mstrFailure, kPrompt);
        return false;
      }
      lastPrefix = orderPrefix;
      lastSerial = serial;
    }
    transaction.Commit();
  } catch (const db::Error& e) {
    mlngFirstOrderID = 0;
    ShowPrompt("采购订单没有生成：" + ReasonOf(e), kPrompt);
    return false;
  } catch (const std::exception& e) {
    mlngFirstOrderID = 0;
    ShowPrompt(std::string("采购订单没有生成：") + e.what(), kPrompt);
    return false;
  }
  // The orders are stored: what follows tells the host and cannot undo them.
  try {
    mp::RegisterReceiptNo(mintYear, mbytPeriod, kPurchaseOrder, lastPrefix, mp::StrToLng(lastSerial), -1);
  } catch (...) {
  }
  try {
    hostsvc::System().NotifyForms(0, kPurchaseNotice);
  } catch (...) {
  }
  MousePointer(ui::vbDefault);
  return true;
}

// ---- One supplier's order ----------------------------------------------------------------------------------

bool frmMakeOrder::WriteSupplierOrder(host::Long& orderID, long firstRow, std::string& prefix, std::string& serial) {
  try {
    db::Connection& connection = hostsvc::Connection();
    host::AccountBaseService& base = hostsvc::Base();
    const ProposalRow* first = RowRecord(firstRow);
    if (!first) throw Refused{};
    const std::string billDate = BillDate();
    std::string number = mp::GetNewReceiptNo(mintYear, mbytPeriod, kPurchaseOrder, prefix, "", 0, 9999);
    NextFreeReceiptNo(number);

    auto head = connection.OpenResultset("SELECT * FROM PurchaseOrder LIMIT 0", db::CursorType::Dynamic,
                                         db::LockType::Values);
    head->AddNew();
    orderID = mp::GetNewID("PurchaseOrder");
    if (mlngFirstOrderID == 0) mlngFirstOrderID = orderID;
    auto numberInto = [&] {
      const std::string bare = LeftTrim(number);
      prefix = txt::SubStr(mp::GetReceiptNoPrefix(bare), 1, 6);
      serial = mp::GetReceiptNoSerial(bare);
      head->Set("strReceiptNo", prefix.empty() ? std::string(" ") : prefix);
      head->Set("lngReceiptNo", mp::StrToLng(serial));
    };
    head->Set("lngPurchaseOrderID", orderID);
    head->Set("blnIsPrinted", 0);
    head->Set("intYear", mintYear);
    head->Set("bytPeriod", static_cast<int>(mbytPeriod));
    numberInto();
    head->Set("lngClassID1", 0);
    head->Set("lngClassID2", 0);
    head->Set("lngTemplateID", mlngTemplateID);
    head->Set("lngCustomerID", first->supplierID);
    head->Set("lngCustomerAddressID", 0);
    head->Set("lngOrganizationAddressID", 0);
    head->Set("lngOrganizationID", hostsvc::Organization()->OrganizationID());
    head->Set("lngDepartmentID", 0);
    head->Set("lngEmployeeID", 0);
    head->Set("lngTermID", 0);
    head->Set("strDate", billDate);
    head->Set("lngOperatorID", hostsvc::Operator()->OperatorID());
    head->Set("lngCurrencyID", base.LocalCurrencyID());
    head->Set("dblRate", 1.0);
    head->Set("strNote", kCaption);
    head->Set("blnIsPrint", 0);
    head->Set("blnIsVoid", 0);
    head->Set("strReceiptDate", " ");
    head->Set("strDueDate", " ");
    head->Set("strFlexibleID", mstrFlexibleID.empty() ? std::string(" ") : mstrFlexibleID);
    try {
      head->Update();
    } catch (const db::Error& e) {
      if (e.kind() != db::ErrorKind::UniqueViolation) throw;
      // Someone numbered an order with this number meanwhile: the next free one, once.
      NextFreeReceiptNo(number);
      numberInto();
      head->Update();
    }
    head->Close();

    const double discount = GetSupplierDiscountRate(first->supplierID);
    // Amounts and tax are stored as the order window shows them in local money, which its save stores.
    host::Long amountDigits = 0, rateDigits = 0;
    mp::GetCurrencyDecimals(base.LocalCurrencyID(), amountDigits, rateDigits);
    const std::string amountFormat = mp::DecimalFormat(amountDigits);
    const auto shownAmount = [&](double amount) { return mp::StrToDbl(txt::Format(amount, amountFormat)); };
    long line = 0;
    for (long r = firstRow; r < GrdCol.Rows(); ++r) {
      const ProposalRow* rec = RowRecord(r);
      if (!rec || !IsRowChosen(r) || rec->supplierID != first->supplierID) continue;
      ++line;
      const double F = CellNumber(r, colAmount);
      const double G = shownAmount(F / (1 + rec->taxFactor));
      const double tax = shownAmount(F - G);
      const double Q =
          mp::StrToDbl(txt::Format(CellNumber(r, colSuggested) * rec->unitFactor, mp::DecimalFormat(rec->unitDigits)));
      double unitFactor = rec->unitFactor, auxFactor = rec->auxFactor;
      std::string shown = mp::ConvertQuantity(txt::NumberText(Q), unitFactor, static_cast<host::Byte>(rec->unitDigits), 0);
      // A quantity the purchase unit shows rounded goes in the base unit (its price per base unit and
      // the amount stay): the order window would show it rounded, and save back what it shows.
      const bool inBaseUnit = rec->baseUnitID != 0 && !mp::FitsUnit(Q, shown, unitFactor);
      if (inBaseUnit) {
        unitFactor = 1;
        shown = txt::NumberText(Q);
      }
      const double U = mp::StrToDbl(shown);
      // The auxiliary figures as the order window shows and saves them back: the group factor as its text,
      // the auxiliary quantity in whole auxiliary units at their digits (27 pieces beside boxes of 12 are
      // shown, and kept, as 2 boxes).
      const double K = mp::StrToDbl(mp::FormatFactorText(AuxUnitFactor(rec->groupFactor, unitFactor, rec->auxFactor)));
      const auto auxDigits = static_cast<host::Byte>(rec->auxDigits);
      const double X = mp::StrToDbl(mp::ConvertQuantity(
          mp::FormatAuxQuantity(0, txt::NumberText(U * K), static_cast<host::Long>(auxFactor), auxDigits), auxFactor,
          auxDigits, -1));
      db::Params values{mp::GetNewID("PurchaseOrderDetail"),
                        orderID,
                        line,
                        rec->itemID,
                        inBaseUnit ? rec->baseUnitID : rec->unitID,
                        Q,
                        Q != 0 ? G / Q : 0.0,
                        Q != 0 ? F / Q : 0.0,
                        discount,
                        G,
                        G,
                        rec->taxID,
                        tax,
                        tax,
                        GrdCol.TextMatrix(r, PhysicalColumn(colPromiseDate)),
                        0.0,
                        0};
      for (host::Long id : rec->customIDs) values.emplace_back(id);
      values.emplace_back(0);
      values.emplace_back(rec->auxUnitID);
      values.emplace_back(K);
      values.emplace_back(X);
      values.emplace_back(mlngPositionID);
      if (!base.ExecuteSQL(
              "INSERT INTO PurchaseOrderDetail (lngPurchaseOrderDetailID, lngPurchaseOrderID, lngRowID, lngItemID, "
              "lngUnitID, dblQuantity, dblPrice, dblPriceTax, dblDiscountRate, dblCurrAmount, dblAmount, lngTaxID, "
              "dblCurrTaxAmount, dblTaxAmount, strPromiseDate, dblReceiveQuantity, lngJobID, lngCustomID0, "
              "lngCustomID1, lngCustomID2, lngCustomID3, lngCustomID4, lngCustomID5, blnIsClose, lngUnitIDAux, "
              "dblFactor, dblQuantityAux, lngPositionID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
              "?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28)",
              values))
        throw Refused{};
    }
    if (!base.ExecuteSQL(
            "UPDATE Item SET dblPOQuantity = dblPOQuantity + (SELECT SUM(d.dblQuantity) FROM PurchaseOrderDetail d "
            "WHERE d.lngPurchaseOrderID = ?1 AND d.lngItemID = Item.lngItemID) WHERE lngItemID IN (SELECT "
            "lngItemID FROM PurchaseOrderDetail WHERE lngPurchaseOrderID = ?1)",
            {orderID}))
      throw Refused{};
    return true;
  } catch (const Refused&) {
    mstrFailure = "数据库没有接受这张订单";
  } catch (const db::Error& e) {
    mstrFailure = ReasonOf(e);
  } catch (const std::exception& e) {
    mstrFailure = e.what();
  }
  return false;
}

void frmMakeOrder::NextFreeReceiptNo(std::string& number) {
  host::Long own = 0;
  if (!mp::ReceiptNoExists(BillDate(), kPurchaseOrder, number, own, 0)) return;
  const std::string prefix = txt::SubStr(mp::GetReceiptNoPrefix(LeftTrim(number)), 1, 6);
  // Every purchase order with this prefix counts, whatever its year and period.
  const db::Value greatest = hostsvc::Connection().Scalar(
      "SELECT MAX(lngReceiptNo) FROM PurchaseOrder WHERE ' ' || LTRIM(strReceiptNo) = ' ' || LTRIM(?1)", {prefix});
  const host::Long serial = greatest.isNull() ? 1 : static_cast<host::Long>(greatest.toLong()) + 1;
  mp::RegisterReceiptNo(mintYear, mbytPeriod, kPurchaseOrder, prefix, serial, -1);
  number = prefix + txt::Format(static_cast<double>(serial), "0000");
}

host::Long frmMakeOrder::ResolveOrderTemplate(host::Long templateID) {
  db::Connection& connection = hostsvc::Connection();
  const std::string expand = hostsvc::Trim(
      connection.Scalar("SELECT strExpandCustom FROM Template WHERE lngtemplateId = ?1", {templateID}).toText());
  bool expands = false;
  for (const char* text : kCustomTexts) expands = expands || expand == text;
  if (!expands) return -1;
  const db::Value plain = connection.Scalar(
      "SELECT min(lngTemplateID) as templateID FROM Template WHERE strExpandCustom=' ' And lngReceiptTypeID=1");
  // Without a plain purchase template the default one stays: an order must name a template.
  if (plain.isNull()) return -1;
  return mp::StrToLng(plain.toText());
}

double frmMakeOrder::GetSupplierDiscountRate(host::Long supplierID) {
  if (supplierID == 0) return 0;
  const db::Value rate =
      hostsvc::Connection().Scalar("SELECT dblDiscountRate FROM Customer WHERE lngCustomerID = ?1", {supplierID});
  return rate.isNull() ? 0 : rate.toDouble();
}

}  // namespace brennick
