// Writing a sale order: the insert and the update, each one transaction on the host's connection,
// with the host's post-save checks inside it and the bill-number bookkeeping after the commit.
#include <cstdio>
#include <exception>
#include <memory>
#include <set>
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "platform/text/dbcs.h"
#include "platform/ui/basics.h"
#include "sale_order/frm_sale_order.h"
#include "sale_order/frm_sale_order_write_context.h"

namespace brennick {

namespace {

using host::Byte;
using host::Integer;
using host::Long;

namespace G = BillGrid;

// Receipt type passed to the host's post-save checks and to SaveTemplatePrefix; the value matches
// the 12 used in SaveBillHead and in the save-check file.
constexpr Long kReceiptType = 12;
// Message style passed to ShowMsgOther with every failure text from WriteBillOuter.
constexpr Long kSaveFailedStyle = 8240;
constexpr const char* kFirstSaleRule = "首营审批";

// A failed check or a line that cannot be found ends the save without a message of the window's own;
// the transaction's guard rolls it back as the exception leaves the writer.
struct QuietFailure {};

// Strips leading blanks only, so trailing blanks stay; an empty or all-blank text gives an empty
// string.
std::string LTrim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

// Cuts the prefix to at most six characters, as SaveBillHead writes it, but without the single
// blank that SaveBillHead stores for no prefix, so callers compare it only after trimming.
std::string PrefixOf(std::string_view receiptNo) {
  return txt::SubStr(ModulePublic::GetReceiptNoPrefix(LTrim(receiptNo)), 1, 6);
}

Long SerialOf(std::string_view receiptNo) {
  return ModulePublic::StrToLng(ModulePublic::GetReceiptNoSerial(LTrim(receiptNo)));
}

// The word for the reference that named a row that is not there.
std::string MissingWord(const std::string& table) {
  // The first substring match wins, tested on the upper-cased name; an unknown table gives an
  // empty word, so the message begins with its suffix alone.
  const std::string t = hostsvc::Upper(table);
  if (t.find("ITEM") != std::string::npos) return "物资";
  if (t.find("TEMPLATE") != std::string::npos) return "模板";
  if (t.find("OPERATOR") != std::string::npos) return "操作员";
  if (t.find("CURRENCY") != std::string::npos || t.find("CURRENCYS") != std::string::npos) return "币种";
  if (t.find("CUSTOMER") != std::string::npos) return "往来单位";
  return "";
}

std::string PlainNumber(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

// A bill with a positive lngNowID is already stored and is updated; any other value inserts a new
// bill.
bool FrmSaleOrder::WriteBill() {
  EnsureLoaded();
  if (!Controller()) return false;
  const Long id = Controller()->lngNowID;
  return id > 0 ? SaveOldBill(id) : SaveNewBill();
}

bool FrmSaleOrder::SaveNewBill() {
  EnsureLoaded();
  if (!Controller()) return false;
  return WriteBillOuter(true);
}

bool FrmSaleOrder::SaveOldBill(Long lngNowID) {
  EnsureLoaded();
  if (!Controller() || lngNowID < 1) return false;
  // WriteBillIn takes the bill ID from lngNowID on update, so it must be set before writing.
  Controller()->lngNowID = lngNowID;
  return WriteBillOuter(false);
}

bool FrmSaleOrder::WriteBillOuter(bool isNew) {
  clsOrder& order = *Controller();
  WriteContext ctx;
  ctx.rate = order.EffectiveRate();
  ctx.billTypeID = ModulePublic::StrToLng(lblHead(2).Tag());
  ctx.organizationID = hostsvc::Organization()->OrganizationID();
  // The snapshot includes row 0 and is taken before any row gets a new ID, so a failed save can
  // put the grid back exactly.
  for (long r = 0; r < GrdCol.Rows(); ++r) ctx.detailIDsBefore.push_back(GrdCol.TextMatrix(r, G::colDetailID));

  // The hourglass is undone once the outcome is settled, whether the save committed or not.
  const int savedPointer = MousePointer();
  MousePointer(ui::vbHourglass);
  bool committed = false;
  std::string message;
  std::string title = "存盘失败";
  try {
    // If the writer throws before Commit, the transaction's guard rolls back, and committed stays
    // false even if Commit itself throws.
    db::Transaction tx(hostsvc::Connection());
    WriteBillIn(ctx, isNew);
    tx.Commit();
    committed = true;
  } catch (const QuietFailure&) {
  } catch (const db::Error& e) {
    // A duplicate key is reported as a duplicate bill number; a missing reference is named only
    // for an insert, and an update falls to the generic message.
    if (e.kind() == db::ErrorKind::UniqueViolation) {
      message = "单据号重复，不能存盘！";
    } else if (e.kind() == db::ErrorKind::MissingReference && isNew) {
      message = MissingWord(e.table()) + "选择错误，不能存盘！";
    } else {
      message = "单据保存失败！ ";
      title = "保存单据";
      com::IUnknown* none = nullptr;
      Long value = 0;
      // The host's error handler runs inside its own try, so a throw there cannot replace the
      // save's outcome.
      try {
        ModulePublic::HandleError(0, none, value);
      } catch (...) {  // the host's error service must not hide the failure being reported
      }
    }
  } catch (const std::exception&) {
    message = "单据保存失败！ ";
    title = "保存单据";
    com::IUnknown* none = nullptr;
    Long value = 0;
    try {
      ModulePublic::HandleError(0, none, value);
    } catch (...) {
    }
  }

  // After the commit, a failure here is only logged: the save still returns true because the bill
  // is stored.
  if (committed) {
    // The bill is stored whatever happens now: keep its ID and line IDs so the next save updates it.
    try {
      AfterSaved(ctx, isNew);
      BookBillNumber(ctx);
    } catch (const std::exception&) {
      ModulePublic::AppendMessageLog("销售订单已存盘，单据号登记失败.");
    }
  } else {
    if (isNew) {
      // WriteBillIn set lngNowID to the new ID before failing, so it is reset to 0 to let the next
      // save insert again.
      order.lngNowID = 0;
      // Every line gets "0" so the next insert adds it afresh, while row 0 gets back its earlier
      // text.
      for (long r = 0; r < GrdCol.Rows(); ++r) GrdCol.TextMatrix(r, G::colDetailID, r == 0 ? ctx.detailIDsBefore[0] : "0");
    } else {
      // Lines added by the failed update got IDs that were never stored: give each row back its own.
      for (long r = 0; r < GrdCol.Rows() && r < static_cast<long>(ctx.detailIDsBefore.size()); ++r)
        GrdCol.TextMatrix(r, G::colDetailID, ctx.detailIDsBefore[r]);
    }
    // A QuietFailure leaves message empty, so no box is shown for it.
    if (!message.empty()) order.ShowMsgOther(hWnd(), message, kSaveFailedStyle, title);
  }

  MousePointer(savedPointer);
  try {
    // The host is notified after every save attempt, whether it committed or failed.
    hostsvc::System().NotifyForms(hWnd(), ctx.billTypeID + 30);
  } catch (const std::exception&) {  // the bill's fate is decided; a deaf host changes nothing of it
  }
  return committed;
}

// Writes the head first, then the lines, then removes dropped lines, then runs the host's checks;
// any failure throws and the whole transaction is undone.
void FrmSaleOrder::WriteBillIn(WriteContext& ctx, bool isNew) {
  clsOrder& order = *Controller();
  db::Connection& conn = hostsvc::Connection();
  std::unique_ptr<db::Resultset> head;
  if (isNew) {
    // LIMIT 0 opens an empty, updatable set that has the table's columns, only so that a row can
    // be added.
    head = conn.OpenResultset("SELECT * FROM SaleOrder LIMIT 0", db::CursorType::Dynamic, db::LockType::Values);
    head->AddNew();
    ctx.billID = ModulePublic::GetNewID("SaleOrder");
    head->Set("lngSaleOrderID", ctx.billID);
    head->Set("lngOrganizationID", ctx.organizationID);
    SaveBillHead(*head, ctx);
    head->Update();
    // This is set before the lines are written, so WriteBillOuter must reset it if the save fails.
    order.lngNowID = ctx.billID;
  } else {
    ctx.billID = order.lngNowID;
    head = conn.OpenResultset("SELECT * FROM SaleOrder WHERE lngSaleOrderID = ?1", db::CursorType::Dynamic,
                              db::LockType::Values, {ctx.billID});
    if (head->IsEOF()) throw QuietFailure{};  // deleted meanwhile
    // The number the bill carried when stored is given back when the save moves it elsewhere.
    const std::string oldDate = hostsvc::Trim((*head)["strDate"].toText());
    const std::string oldPrefix = (*head)["strReceiptNo"].toText();
    const Long oldSerial = static_cast<Long>((*head)["lngReceiptNo"].toLong());
    Integer oldYear = 0, newYear = 0;
    Byte oldPeriod = 0, newPeriod = 0;
    hostsvc::YearAndPeriodOf(oldDate, oldYear, oldPeriod);
    hostsvc::YearAndPeriodOf(NewReceiptDate, newYear, newPeriod);
    // Both prefixes are trimmed because the stored prefix is a single blank when there is none,
    // while PrefixOf gives an empty text. For example, stored serial 15 against 16 in
    // strNewReceiptNO counts as moved.
    const bool numberMoved = hostsvc::Trim(oldPrefix) != hostsvc::Trim(PrefixOf(strNewReceiptNO)) ||
                             oldSerial != SerialOf(strNewReceiptNO) || oldYear != newYear || oldPeriod != newPeriod;
    head->Edit();
    head->Set("lngOrganizationID", ctx.organizationID);
    SaveBillHead(*head, ctx);
    head->Update();
    // The old number is released only after the head is updated; if the release fails, the whole
    // save is undone.
    if (numberMoved && !ModulePublic::ReleaseReceiptNo(oldYear, oldPeriod, ctx.billTypeID, oldPrefix, oldSerial, 0,
                                                       ctx.organizationID))
      throw QuietFailure{};
  }
  head->Close();

  auto lines = conn.OpenResultset(
      "SELECT * FROM SaleOrderDetail WHERE lngSaleOrderID = ?1 ORDER BY lngSaleOrderDetailID",
      db::CursorType::Dynamic, db::LockType::Values, {ctx.billID});
  // A freshly issued bill ID that already has stored lines ends the save rather than mix its lines
  // with the new ones.
  if (isNew && !lines->IsEOF()) throw QuietFailure{};

  std::set<Long> kept;
  // Row 0 is skipped. An empty row has its detail ID cleared, so it is never matched to a stored
  // line.
  for (long r = 1; r < GrdCol.Rows(); ++r) {
    if (!order.blnNotNullRow(r)) {
      GrdCol.TextMatrix(r, G::colDetailID, "");
      continue;
    }
    // On insert every row gets a new line, whatever ID its grid cell shows.
    const Long detailID = isNew ? 0 : ModulePublic::StrToLng(GrdCol.TextMatrix(r, G::colDetailID));
    Long oldItem = 0;
    if (detailID > 0) {
      db::Value found;
      // SeekDetailRow positions the set on the line; if the line is gone, the save is undone.
      if (!ModulePublic::SeekDetailRow(*lines, detailID, found, "lngSaleOrderDetailID")) throw QuietFailure{};
      // The old item is read before SaveDetailRow overwrites lngItemID, so a row whose item
      // changed can refresh both items.
      oldItem = static_cast<Long>((*lines)["lngItemID"].toLong());
      lines->Edit();
      kept.insert(detailID);
    } else {
      lines->AddNew();
      lines->Set("lngSaleOrderID", ctx.billID);
      const Long newID = ModulePublic::GetNewID("SaleOrderDetail");
      lines->Set("lngSaleOrderDetailID", newID);
      // The new ID goes into the grid at once; if the save rolls back, WriteBillOuter puts back
      // the snapshot.
      GrdCol.TextMatrix(r, G::colDetailID, std::to_string(newID));
      kept.insert(newID);
    }
    if (!SaveDetailRow(*lines, r, ctx)) {
      // The pending edit is dropped before the throw, so the set is not left in edit mode.
      lines->CancelUpdate();
      throw QuietFailure{};
    }
    lines->Update();
    if (oldItem != 0 && oldItem != ModulePublic::StrToLng(order.strGrdCell(r, G::colItemID, false)))
      order.setMaxItemPropertyEx(oldItem);
    // lastPrice and lastPriceTax are per base unit, as SaveDetailRow just set them, and are scaled
    // by the bill's rate.
    order.setMaxItemProperty(r, ctx.lastPrice * ctx.rate, ctx.lastPriceTax * ctx.rate);
  }

  if (!isNew) {
    // Stored lines no longer in the grid: their quantities go back to their items before they go.
    std::vector<Long> removed;
    std::vector<Long> removedItems;
    // The set is read after the loop and includes the lines added above, but those lines are in
    // kept and are skipped.
    auto stored = conn.OpenResultset("SELECT lngSaleOrderDetailID, lngItemID FROM SaleOrderDetail "
                                     "WHERE lngSaleOrderID = ?1 ORDER BY lngSaleOrderDetailID",
                                     db::CursorType::Static, db::LockType::ReadOnly, {ctx.billID});
    for (; !stored->IsEOF(); stored->MoveNext()) {
      const Long id = static_cast<Long>((*stored)[0].toLong());
      if (kept.count(id)) continue;
      removed.push_back(id);
      removedItems.push_back(static_cast<Long>((*stored)[1].toLong()));
    }
    stored->Close();
    if (!removed.empty()) {
      // Quantities are subtracted before the DELETE because SubtractItemOrderQuantity reads
      // dblQuantity from the lines about to go.
      if (!SubtractItemOrderQuantity(removed)) throw QuietFailure{};
      for (Long item : removedItems) order.setMaxItemPropertyEx(item);
      std::string sql = "DELETE FROM SaleOrderDetail WHERE lngSaleOrderDetailID IN (";
      db::Params params;
      for (std::size_t i = 0; i < removed.size(); ++i) {
        // Numbered placeholders are built in order, so three IDs give "IN (?1,?2,?3)".
        sql += (i ? ",?" : "?") + std::to_string(i + 1);
        params.emplace_back(removed[i]);
      }
      sql += ")";
      if (!hostsvc::Base().ExecuteSQL(sql, params)) throw QuietFailure{};
    }
  }
  lines->Close();

  // The host's checks see the bill as written, inside the transaction.
  const Long hwnd = hWnd();
  bool passed = false;
  // Any return other than -1 fails the save; this check runs only for a new bill, and the rows
  // check below runs only for an update.
  if (isNew && ModulePublic::CheckSavedBill(this, ctx.billID, -1, 99) != -1) throw QuietFailure{};
  hostsvc::Business().CheckSavedBillCommon(hwnd, kReceiptType, ctx.billID, -1, passed);
  if (!passed) throw QuietFailure{};
  if (ModulePublic::CheckSavedSaleBill(hwnd, kReceiptType, ctx.billID, -1) != -1) throw QuietFailure{};
  // passed is reset before the second check, so a true left by the first check cannot let the
  // second one pass.
  passed = false;
  hostsvc::Business().CheckSavedBillRule(hwnd, kReceiptType, ctx.billID, -1, kFirstSaleRule, passed);
  if (!passed) throw QuietFailure{};
  if (!isNew && ModulePublic::CheckSavedBillRows(ctx.billTypeID, ctx.billID, 0, "") != 0) throw QuietFailure{};
}

void FrmSaleOrder::AfterSaved(const WriteContext& ctx, bool isNew) {
  clsOrder& order = *Controller();
  // The rows now describe what is stored, so that saving the shown bill again counts nothing twice.
  for (const auto& s : ctx.stored) {
    GrdCol.TextMatrix(s.row, G::colStoredItemID, std::to_string(s.itemID));
    GrdCol.TextMatrix(s.row, G::colStoredQuantity, PlainNumber(s.baseQuantity));
  }
  if (isNew) {
    order.cmdButtonEnabled(6, true);
    chkPrint(1).Enabled(true);
  }
  // The shown bill now matches what is stored.
  order.blnIsChanged = false;
}

void FrmSaleOrder::BookBillNumber(const WriteContext& ctx) {
  clsOrder& order = *Controller();
  const std::string shownNo = lblField(2).Caption();
  const std::string shownDate = hostsvc::Trim(lblField(3).Caption());
  // If the user changed the shown number or date after the last save, the number held in
  // strNewReceiptNO is released, unless it is blank.
  if (shownNo != strNewReceiptNO || NewReceiptDate != shownDate) {
    if (!hostsvc::Trim(strNewReceiptNO).empty()) {
      Integer year = 0;
      Byte period = 0;
      hostsvc::YearAndPeriodOf(NewReceiptDate, year, period);
      ModulePublic::ReleaseReceiptNo(year, period, ctx.billTypeID, PrefixOf(strNewReceiptNO),
                                     SerialOf(strNewReceiptNO), 0, ctx.organizationID);
    }
  }
  Integer year = 0;
  Byte period = 0;
  hostsvc::YearAndPeriodOf(shownDate, year, period);
  // The order's accounting year and period follow the shown date.
  order.intAccountYear = year;
  order.bytAccountPeriod = period;
  // The registered prefix and serial are the ones SaveBillHead wrote, where the prefix is a single
  // blank when there is none.
  ModulePublic::RegisterReceiptNo(year, period, ctx.billTypeID, ctx.prefixWritten, ctx.serialWritten,
                                  ctx.organizationID);
  // The template keeps the prefix of the shown number, cut to six characters.
  ModulePublic::SaveTemplatePrefix(kReceiptType, ModulePublic::StrToLng(lblHead(4).Tag()), PrefixOf(shownNo), 0, 1);
  // The number is now the bill's own: a later save moves it only when the user changes it.
  strNewReceiptNO = shownNo;
  NewReceiptDate = shownDate;
}

}  // namespace brennick
