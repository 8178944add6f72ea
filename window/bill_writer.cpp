// Writing a bill of either kind: the insert and the update, each one transaction on the host's
// connection holding the head, the lines, the removed lines, the items' on-order quantities, the kind's
// write-backs, the host's checks of the written bill, the number booking and the template's prefix.
// The kind's tables and its own columns come from its policy; its write-backs from its window.
#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "controller/sheet/cls_order_layout_math.h"
#include "host/account_base.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/ui/basics.h"
#include "window/bill_window.h"
#include "window/bill_writer.h"

namespace brennick {

using host::Byte;
using host::Integer;
using host::Long;
namespace G = BillGrid;

namespace {

// How often a new bill takes the next free number after the database refused its own.
constexpr int kRenumberTries = 20;

// The word for the reference that named a row that is not there.
std::string MissingWord(const std::string& table) {
  const std::string t = hostsvc::Upper(table);
  if (t.find("ITEM") != std::string::npos) return "物资";
  if (t.find("TEMPLATE") != std::string::npos) return "模板";
  if (t.find("OPERATOR") != std::string::npos) return "操作员";
  if (t.find("CURRENCY") != std::string::npos) return "币种";
  if (t.find("CUSTOMER") != std::string::npos) return "往来单位";
  return "";
}

// "key IN (?1, ?2, ...)" over the IDs, which become the statement's parameters.
std::string KeyIn(const char* key, const std::vector<Long>& ids, db::Params& params) {
  std::string condition = std::string(key) + " IN (";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    condition += (i ? ",?" : "?") + std::to_string(i + 1);
    params.emplace_back(ids[i]);
  }
  return condition + ")";
}

void PassToHost() {
  com::IUnknown* none = nullptr;
  Long value = 0;
  try {
    ModulePublic::HandleError(0, none, value);
  } catch (...) {  // the host's error service must not hide the failure being reported
  }
}

}  // namespace

bool BillWindow::WriteBill() {
  EnsureLoaded();
  if (!controller_) return false;
  const Long id = controller_->lngNowID;
  return id > 0 ? SaveOldBill(id) : SaveNewBill();
}

bool BillWindow::SaveNewBill() {
  EnsureLoaded();
  if (!controller_) return false;
  if (policy_.save.numberCheckedByWriter && !CheckBillNoAndDate()) return false;
  if (!controller_->DataValid()) return false;
  return WriteOuter(true);
}

bool BillWindow::SaveOldBill(Long lngNowID) {
  EnsureLoaded();
  if (!controller_ || lngNowID < 1) return false;
  clsOrder& order = *controller_;
  order.lngNowID = lngNowID;
  // The purchase window asked about the approval state already, before its checks.
  if (!policy_.save.numberCheckedByWriter && order.ModifyByOther(mbytLoadedStatus)) return false;
  if (!order.DataValid()) return false;
  if (policy_.save.numberCheckedByWriter && !CheckBillNoAndDate()) return false;
  return WriteOuter(false);
}

bool BillWindow::WriteOuter(bool isNew) {
  clsOrder& order = *controller_;
  // What a failed save gives back to the window, so that it stands as before the attempt.
  std::vector<std::string> detailIDsBefore;
  for (long r = 0; r < GrdCol.Rows(); ++r) detailIDsBefore.push_back(GrdCol.TextMatrix(r, G::colDetailID));
  const Long nowIDBefore = order.lngNowID;
  auto restore = [&] {
    order.lngNowID = nowIDBefore;
    // A bill that is still not stored has no stored lines; an update's rows keep the IDs they had.
    for (long r = 0; r < GrdCol.Rows() && r < static_cast<long>(detailIDsBefore.size()); ++r)
      GrdCol.TextMatrix(r, G::colDetailID, isNew && r > 0 ? std::string("0") : detailIDsBefore[static_cast<std::size_t>(r)]);
  };

  const int savedPointer = MousePointer();
  MousePointer(ui::vbHourglass);
  bool committed = false;
  std::string message;
  std::string title;
  Long style = kWarn;
  int field = -1;
  Long billTypeID = ModulePublic::StrToLng(lblHead(2).Tag());
  for (int attempt = 0;; ++attempt) {
    BillWriteContext ctx;
    ctx.isNew = isNew;
    ctx.rate = order.EffectiveRate();
    ctx.billTypeID = billTypeID;
    ctx.organizationID = hostsvc::Organization()->OrganizationID();
    message.clear();
    title = "存盘失败";
    style = kWarn;
    bool retry = false;
    try {
      db::Transaction tx(hostsvc::Connection());
      WriteIn(ctx);
      BookNumber(ctx);
      // The bill as this save leaves it, read before anyone else can change it.
      ctx.stamp = StoredStamp(ctx.billID);
      tx.Commit();
      committed = true;
    } catch (const SaveRefused& refused) {
      message = refused.message;
      title = refused.title;
      style = refused.style;
      field = refused.field;
    } catch (const db::Error& e) {
      if (e.kind() == db::ErrorKind::UniqueViolation) {
        // A number taken meanwhile: a shown new bill with automatic numbering takes the next one.
        if (isNew && attempt < kRenumberTries && hostsvc::Options()->AutoReceiptNo() && Visible()) {
          restore();
          try {
            retry = order.GetNextNO();
          } catch (const std::exception&) {
            retry = false;
          }
        }
        if (!retry) {
          message = "单据号重复，不能存盘！";
          order.NoteRefusalAt({clsOrder::RefusalPlace::Kind::HeadField, 2});
        }
      } else if (e.kind() == db::ErrorKind::MissingReference && isNew) {
        message = MissingWord(e.table()) + "选择错误，不能存盘！";
      } else if (e.kind() == db::ErrorKind::Busy) {
        message = BusyFileText("单据没有保存", "存盘");
        title = "保存单据";
      } else {
        PassToHost();
        message = "单据保存失败！ ";
        title = "保存单据";
      }
    } catch (const std::exception&) {
      PassToHost();
      message = "单据保存失败！ ";
      title = "保存单据";
    }
    if (committed) {
      try {
        AfterCommit(ctx);
      } catch (const std::exception&) {
        // The bill is stored; what the window shows of it is read again at its next showing.
      }
      break;
    }
    restore();
    if (!retry) break;
  }
  if (!committed && !message.empty()) order.ShowMsgOther(hWnd(), message, style, title);
  if (!committed && field >= 0) PutInputOnField(field);

  MousePointer(savedPointer);
  try {
    hostsvc::System().NotifyForms(hWnd(), billTypeID + 30);
  } catch (const std::exception&) {  // the bill's fate is decided; a deaf host changes nothing of it
  }
  return committed;
}

void BillWindow::WriteIn(BillWriteContext& ctx) {
  const bool voided = ShowsVoid();
  RecheckAtWrite(ctx);
  BeforeWritingKind(ctx);
  if (ctx.isNew)
    WriteNewHead(ctx);
  else
    RewriteStoredHead(ctx);
  const std::set<Long> kept = WriteLines(ctx, voided);
  if (!ctx.isNew) RemoveDroppedLines(ctx, kept);
  AfterLinesKind(ctx);
}

void BillWindow::RecheckAtWrite(const BillWriteContext& ctx) {
  // A stored bill's dates are checked with its stored head (RewriteStoredHead).
  if (ctx.isNew) RecheckDatesAtWrite({}, true);
  if (!HasEditRight()) throw SaveRefused{NoEntryRightRefusal("保存"), "保存单据"};
}

void BillWindow::WriteNewHead(BillWriteContext& ctx) {
  const BillKindPolicy& kind = policy_;
  auto head = hostsvc::Connection().OpenResultset(std::string("SELECT * FROM ") + kind.headTable + " LIMIT 0",
                                                  db::CursorType::Dynamic, db::LockType::Values);
  head->AddNew();
  ctx.billID = ModulePublic::GetNewID(kind.headTable);
  head->Set(kind.headKey, ctx.billID);
  head->Set("lngOrganizationID", ctx.organizationID);
  SaveBillHead(*head, ctx);
  head->Update();
  controller_->lngNowID = ctx.billID;
  head->Close();
}

// The stored head is rewritten only when the window shows the bill as it is stored now (read inside the
// save's transaction); a bill in approval, or one being voided that is approved, leaves the flow here,
// after that compare, so that a save that is not committed leaves it in the flow. The number the bill
// carried is given back when the save moves the bill elsewhere.
void BillWindow::RewriteStoredHead(BillWriteContext& ctx) {
  clsOrder& order = *controller_;
  const BillKindPolicy& kind = policy_;
  ctx.billID = order.lngNowID;
  const StoredHead stored = order.ReadStoredHead(ctx.billID);
  if (const std::string stale = StaleRefusal(stored, "保存", true); !stale.empty()) throw SaveRefused{stale, "修改单据"};
  RecheckDatesAtWrite(stored.date, false);
  // Printed meanwhile, which the window did not know when it let the bill be changed, or printed and the
  // right to change printed bills gone since the window let it be changed (while a question was open, say).
  if (stored.printed && !order.MayChangePrintedBills())
    throw SaveRefused{"本张" + lblCaption.Caption() + "已经打印，不能修改！", "修改单据"};
  ctx.storedStatus = stored.status;
  ctx.storedVoid = stored.voided;
  const bool voiding = ShowsVoid() && !stored.voided;
  if (stored.status == 1 || (voiding && stored.status == kApproved)) {
    if (!ModulePublic::ClearApprovalFlow(ctx.billID, kind.receiptType, 0))
      throw SaveRefused{"单据没有退出审批流程，不能保存！", "修改单据"};
    ctx.flowLeft = true;
  }
  auto head = hostsvc::Connection().OpenResultset(
      std::string("SELECT * FROM ") + kind.headTable + " WHERE " + kind.headKey + " = ?1", db::CursorType::Dynamic,
      db::LockType::Values, {ctx.billID});
  const std::string oldDate = hostsvc::Trim((*head)["strDate"].toText());
  const std::string oldPrefix = (*head)["strReceiptNo"].toText();
  const Long oldSerial = static_cast<Long>((*head)["lngReceiptNo"].toLong());
  Integer oldYear = 0, newYear = 0;
  Byte oldPeriod = 0, newPeriod = 0;
  hostsvc::YearAndPeriodOf(oldDate, oldYear, oldPeriod);
  hostsvc::YearAndPeriodOf(NewReceiptDate, newYear, newPeriod);
  const bool numberMoved = hostsvc::Trim(oldPrefix) != hostsvc::Trim(ReceiptNoPrefix(strNewReceiptNO)) ||
                           oldSerial != ReceiptNoSerial(strNewReceiptNO) || oldYear != newYear ||
                           oldPeriod != newPeriod;
  head->Edit();
  SaveBillHead(*head, ctx);
  head->Update();
  if (numberMoved && !ModulePublic::ReleaseReceiptNo(oldYear, oldPeriod, ctx.billTypeID, oldPrefix, oldSerial, 0,
                                                     hostsvc::Organization()->OrganizationID()))
    throw SaveRefused{"单据号登记失败，不能存盘！"};
  head->Close();
}

// Every filled row of the grid over the stored lines: a stored line is rewritten where it changed (what
// moves is worked out from the line as stored now), a new one is added with a new ID; empty rows lose
// their ID; a void bill's rewritten lines drop their links. Returns the IDs of the lines the bill keeps.
std::set<Long> BillWindow::WriteLines(BillWriteContext& ctx, bool voided) {
  clsOrder& order = *controller_;
  const BillKindPolicy& kind = policy_;
  auto lines = hostsvc::Connection().OpenResultset(std::string("SELECT * FROM ") + kind.detailTable + " WHERE " +
                                                       kind.headKey + " = ?1 ORDER BY " + kind.detailKey,
                                                   db::CursorType::Dynamic, db::LockType::Values, {ctx.billID});
  if (ctx.isNew && !lines->IsEOF()) throw SaveRefused{"单据保存失败！ ", "保存单据"};
  // The stored lines were read inside this transaction: a line is rewritten only where it changed.
  lines->WriteOnlyChanges(true);
  const bool hasPlan = lines->HasColumn("lngPlanID");
  // A line a stock document came to execute after the window read the bill keeps what the document
  // executes: its item, unit and quantity as stored now are compared with what this save wrote.
  const std::set<Long> unseen = ctx.isNew ? std::set<Long>() : LinesExecutedUnseen(ctx.billID);
  const auto executes = [&](Long detailID) {
    auto stored = hostsvc::Connection().OpenResultset(
        std::string("SELECT lngItemID, lngUnitID, dblQuantity FROM ") + kind.detailTable + " WHERE " + kind.detailKey +
            " = ?1",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {detailID});
    std::vector<db::Value> values;
    for (int c = 0; c < 3 && !stored->IsEOF(); ++c) values.push_back((*stored)[c]);
    stored->Close();
    return values;
  };

  std::set<Long> kept;
  ctx.written.reserve(static_cast<std::size_t>(GrdCol.Rows()));
  for (long r = 1; r < GrdCol.Rows(); ++r) {
    if (!order.blnNotNullRow(r)) {
      GrdCol.TextMatrix(r, G::colDetailID, "");
      continue;
    }
    const Long detailID = ctx.isNew ? 0 : ModulePublic::StrToLng(GrdCol.TextMatrix(r, G::colDetailID));
    BillWriteContextBefore before;
    std::vector<db::Value> executed;  // of a line executed unseen, what it stored before this save
    if (detailID > 0) {
      db::Value found;
      if (!ModulePublic::SeekDetailRow(*lines, detailID, found, kind.detailKey))
        throw SaveRefused{"第" + std::to_string(r) + "行已被他人删除，不能保存！", "修改单据"};
      before.detailID = detailID;
      before.itemID = static_cast<Long>((*lines)["lngItemID"].toLong());
      before.quantity = (*lines)["dblQuantity"].toDouble();
      before.quantityAux = (*lines)["dblQuantityAux"].toDouble();
      if (hasPlan) before.planID = static_cast<Long>((*lines)["lngPlanID"].toLong());
      ctx.before.push_back({detailID, before.itemID, before.planID, before.quantity, before.quantityAux, static_cast<Long>(r)});
      if (unseen.count(detailID)) executed = executes(detailID);
      lines->Edit();
      kept.insert(detailID);
    } else {
      lines->AddNew();
      lines->Set(kind.headKey, ctx.billID);
      const Long newID = ModulePublic::GetNewID(kind.detailTable);
      lines->Set(kind.detailKey, newID);
      GrdCol.TextMatrix(r, G::colDetailID, std::to_string(newID));
      kept.insert(newID);
    }
    SaveDetailRow(*lines, r, ctx, before);
    if (!ctx.isNew && voided)
      order.DeleteOrderDetail(ModulePublic::StrToLng(GrdCol.TextMatrix(r, G::colDetailID)), false, true);
    lines->Update();
    if (!executed.empty() && executes(detailID) != executed)
      throw SaveRefused{StaleText("已被他人修改", "保存"), "修改单据"};
    if (before.itemID != 0 && before.itemID != order.lngGrdCell(r, G::colItemID))
      order.setMaxItemPropertyEx(before.itemID);
    order.setMaxItemProperty(r, ctx.lastPrice * ctx.rate, ctx.lastPriceTax * ctx.rate);
  }
  lines->Close();
  return kept;
}

// The stored lines no longer in the grid: their links dropped, their on-order quantities given back,
// and the lines deleted.
void BillWindow::RemoveDroppedLines(BillWriteContext& ctx, const std::set<Long>& kept) {
  clsOrder& order = *controller_;
  const BillKindPolicy& kind = policy_;
  auto stored = hostsvc::Connection().OpenResultset(std::string("SELECT ") + kind.detailKey + ", lngItemID FROM " +
                                                        kind.detailTable + " WHERE " + kind.headKey + " = ?1 ORDER BY " +
                                                        kind.detailKey,
                                                    db::CursorType::Static, db::LockType::ReadOnly, {ctx.billID});
  for (; !stored->IsEOF(); stored->MoveNext()) {
    const Long id = static_cast<Long>((*stored)[0].toLong());
    if (kept.count(id)) continue;
    ctx.removed.push_back(id);
    ctx.removedItems.push_back(static_cast<Long>((*stored)[1].toLong()));
  }
  stored->Close();
  if (ctx.removed.empty()) return;
  // A line that a stock document executes stays: the window that removed it did not know (it refuses
  // to remove a line it knows executed).
  const std::set<Long> executed = controller_->LinesExecuted(ctx.billID);
  for (Long id : ctx.removed)
    if (executed.count(id)) throw SaveRefused{StaleText("已被他人修改", "保存"), "修改单据"};
  // A line a live bill of another kind takes stays, and so does the rest of the bill: nothing is saved.
  if (std::string taken = LinesTakenRefusal(ctx.billID, ctx.removed); !taken.empty())
    throw SaveRefused{std::move(taken), "保存单据"};
  for (Long id : ctx.removed) order.DeleteOrderDetail(id, false, true);
  if (!SubtractItemOrderQuantity(ctx.removed)) throw SaveRefused{"单据保存失败！ ", "保存单据"};
  db::Params params;
  const std::string sql =
      std::string("DELETE FROM ") + kind.detailTable + " WHERE " + KeyIn(kind.detailKey, ctx.removed, params);
  if (!hostsvc::Base().ExecuteSQL(sql, params)) throw SaveRefused{"单据保存失败！ ", "保存单据"};
  for (Long item : ctx.removedItems) order.setMaxItemPropertyEx(item);
}

void BillWindow::BookNumber(BillWriteContext& ctx) {
  // Inside the save's transaction: a save that does not commit books nothing and gives nothing back.
  const std::string shownNo = lblField(2).Caption();
  const std::string shownDate = ctx.dateShown;
  const Long organization = ctx.organizationID;
  if (shownNo != strNewReceiptNO || NewReceiptDate != shownDate)
    ReleaseNumber(strNewReceiptNO, NewReceiptDate, ctx.billTypeID, organization);
  ModulePublic::RegisterReceiptNo(ctx.year, ctx.period, ctx.billTypeID, ctx.prefixWritten, ctx.serialWritten,
                                  organization);
  ModulePublic::SaveTemplatePrefix(policy_.receiptType, ModulePublic::StrToLng(lblHead(4).Tag()), ReceiptNoPrefix(shownNo), 0,
                                   1);
  ctx.numberShown = shownNo;
}

void BillWindow::AfterCommit(const BillWriteContext& ctx) {
  clsOrder& order = *controller_;
  mstrStoredStamp = ctx.stamp;
  // The rows now describe what is stored, so that saving the shown bill again counts nothing twice.
  // These are hidden columns: the grid is repainted once afterwards, not after each of them.
  {
    const layout::RedrawOff redrawOff(GrdCol, layout::RedrawOff::AtExit::AsFound);
    // A cell that already says it is left alone.
    auto put = [&](long row, int col, std::string text) {
      if (GrdCol.TextMatrix(row, col) != text) GrdCol.TextMatrix(row, col, std::move(text));
    };
    for (const auto& s : ctx.written) {
      put(s.row, G::colStoredItemID, std::to_string(s.itemID));
      put(s.row, G::colStoredQuantity, txt::NumberText(s.quantity));
      put(s.row, G::colStoredQuantityAux, txt::NumberText(s.quantityAux));
      put(s.row, G::colPlanID, s.planID ? std::to_string(s.planID) : std::string());
      put(s.row, G::colLoadedSourceMark, s.sourceMark);
      put(s.row, G::colShownFigures, s.figures);
    }
  }
  // What the save stored (the shown rate, or the held one it kept) is the rate the bill now holds.
  order.HoldRate(order.BillRate());
  // The number is now the bill's own: a later save moves it only when the user changes it.
  strNewReceiptNO = ctx.numberShown;
  NewReceiptDate = ctx.dateShown;
  order.intAccountYear = ctx.year;
  order.bytAccountPeriod = ctx.period;
  mbytLoadedStatus = ctx.statusAfter;
  if (ctx.flowLeft) {
    // The save took the bill out of the flow: that is the state the window now knows it to have. A
    // voided bill keeps the words it showed.
    lblMemo(5).Tag("0");
    if (policy_.approval.clearedApprovalRecaptions && !ShowsVoid()) lblMemo(5).Caption("未审批");
  }
  if (ctx.isNew) {
    order.cmdButtonEnabled(6, true);
    chkPrint(1).Enabled(true);
  }
  order.blnIsChanged = false;
  AfterCommitKind(ctx);
}

std::string BillWindow::OnOrderMoveSql(std::string_view column) {
  std::string sql("UPDATE Item SET ");
  sql.append(column).append(" = ").append(column).append(" + ?1 WHERE lngItemID = ?2");
  return sql;
}

void BillWindow::MoveItemOrderQuantity(Long lngItemID, double dblQuantity) {
  // Run once per line of a save: the text was made with the window.
  hostsvc::Connection().Execute(onOrderMoveSql_, {dblQuantity, lngItemID});
}

void BillWindow::TakeBackItemOrderQuantities(const std::vector<Long>& detailIDs) {
  if (detailIDs.empty()) return;
  db::Params params;
  const std::string where = KeyIn(policy_.detailKey, detailIDs, params);
  TakeBackItemOrderQuantities(where, params);
}

void BillWindow::TakeBackItemOrderQuantities(const std::string& where, const db::Params& params) {
  auto rs = hostsvc::Connection().OpenResultset(
      std::string("SELECT lngItemID, dblQuantity FROM ") + policy_.detailTable + " WHERE " + where,
      db::CursorType::Static, db::LockType::ReadOnly, params);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const double quantity = (*rs)[1].toDouble();
    if (quantity != 0) MoveItemOrderQuantity(static_cast<Long>((*rs)[0].toLong()), -quantity);
  }
  rs->Close();
}

bool BillWindow::AddItemOrderQuantity(Long lngItemID, double dblQuantity) {
  try {
    MoveItemOrderQuantity(lngItemID, dblQuantity);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool BillWindow::SubtractItemOrderQuantity(const std::vector<Long>& detailIDs) {
  try {
    TakeBackItemOrderQuantities(detailIDs);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// The stored columns the stamp counts, of a table, as a list for ROW_DIGEST. Left out are only the
// columns that other documents keep on a stored bill without saving it, and that a save therefore never
// writes from the window: the printed mark and the approval state of the head, and the delivered or
// received quantities and the purchase orders' taken-for-good mark of the lines. The to-print mark is the
// user's own and counts, apart from the rest: printing clears it (see KeepStampAfterOwnPrint).
std::string StampedColumns(db::Connection& conn, const char* table) {
  static constexpr std::string_view kLeftOut[] = {
      "BLNISPRINT", "BLNISPRINTED", "BYTSTATUS", "STRERRORMSG",
      "DBLSENDQUANTITY", "DBLSENDQUANTITYAUX", "DBLRECEIVEQUANTITY", "DBLRECEIVEQUANTITYAUX", "BLNISCLOSE2"};
  // The column names come from the table's own definition, never from input.
  std::string columns;
  auto names = conn.OpenResultset("SELECT name FROM pragma_table_info(?1)", db::CursorType::ForwardOnly,
                                  db::LockType::ReadOnly, {table});
  for (; !names->IsEOF(); names->MoveNext()) {
    const std::string name = (*names)[0].toText();
    if (std::find(std::begin(kLeftOut), std::end(kLeftOut), hostsvc::Upper(name)) != std::end(kLeftOut)) continue;
    columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
  }
  names->Close();
  return columns;
}

constexpr const char* kToPrintMark = " || '|' || IFNULL(MAX(blnIsPrint), '')";

}  // namespace

const BillWindow::DigestStatements& BillWindow::Digests() {
  // The digest is worked out by the database over the rows where they lie; the statements are made from
  // the tables' columns once on the connection.
  db::Connection& conn = hostsvc::Connection();
  if (digestStatements_.connection != &conn) {
    const std::string lineColumns = StampedColumns(conn, policy_.detailTable);
    digestStatements_.head = "SELECT ROW_DIGEST(" + StampedColumns(conn, policy_.headTable) + ")" + kToPrintMark +
                             " FROM " + policy_.headTable + " WHERE " + policy_.headKey + " = ?1";
    digestStatements_.lines = "SELECT ROW_DIGEST(" + lineColumns + ") FROM " + policy_.detailTable + " WHERE " +
                              policy_.headKey + " = ?1";
    digestStatements_.line = "SELECT ROW_DIGEST(" + lineColumns + ") FROM " + policy_.detailTable + " WHERE " +
                             policy_.detailKey + " = ?1 AND " + policy_.headKey + " = ?2";
    digestStatements_.connection = &conn;
  }
  return digestStatements_;
}

std::string BillWindow::StoredStamp(Long billID) {
  // Every stored column of the head and of each line, in a digest: a change anyone saved to one line's
  // price, date or text counts as much as one to the head. The lines' digest is a sum over the lines, so
  // that one line's part can be taken out of it (StoredStampWithoutLine).
  const DigestStatements& digests = Digests();
  db::Connection& conn = hostsvc::Connection();
  const db::Value head = conn.Scalar(digests.head, {billID});
  if (head.isNull()) return std::string();
  const db::Value lines = conn.Scalar(digests.lines, {billID});
  return (lines.isNull() ? std::string("0") : lines.toText()) + "|" + head.toText();
}

std::string BillWindow::StoredLineDigest(Long billID, Long detailID) {
  const db::Value line = hostsvc::Connection().Scalar(Digests().line, {detailID, billID});
  return line.isNull() ? std::string() : line.toText();
}

std::string BillWindow::StoredStampWithoutLine(Long billID, std::string_view compared, std::string_view line) {
  // The lines' part of the compared stamp is what every stored line gave, as read in this transaction;
  // the line that went takes its own part out of it, and no other line changed since. The head, one row,
  // is read again. A stamp that cannot be worked out so is read whole.
  const std::size_t bar = compared.find('|');
  const std::optional<std::string> lines =
      bar == std::string_view::npos || line.empty() ? std::nullopt : db::RowDigestWithout(compared.substr(0, bar), line);
  if (!lines) return StoredStamp(billID);
  const db::Value head = hostsvc::Connection().Scalar(Digests().head, {billID});
  if (head.isNull()) return std::string();
  return (lines->empty() ? std::string("0") : *lines) + "|" + head.toText();
}

std::string BillWindow::StaleRefusal(const StoredHead& stored, std::string_view action, bool readInFull) {
  std::string why;
  if (!stored.found)
    why = "已被他人删除";
  else if (mstrStoredStamp.empty() && readInFull)
    // A bill whose load did not end well was never read in full: rewriting it would delete the lines
    // the window never showed.
    why = "没有完整读入";
  else if (stored.status != mbytLoadedStatus)
    why = "已被他人审批";
  else if (!mstrStoredStamp.empty() && StoredStamp(controller_->lngNowID) != mstrStoredStamp)
    // Someone else saved the bill since it was read here: writing now would undo their work.
    why = "已被他人修改";
  return why.empty() ? why : StaleText(why, action);
}

std::string BillWindow::StaleText(std::string_view why, std::string_view action) {
  return "本单据" + std::string(why) + "，不能" + std::string(action) + "！";
}

std::set<Long> BillWindow::LinesExecutedUnseen(Long billID) {
  std::set<Long> unseen = controller_->LinesExecuted(billID);
  for (Long line : mLinesReadExecuted) unseen.erase(line);
  return unseen;
}

void BillWindow::KeepStampAfterOwnPrint() {
  if (!controller_ || controller_->lngNowID < 1 || mstrStoredStamp.empty()) return;
  try {
    db::ReadTransaction reading(hostsvc::Connection());
    // The stamp ends in the to-print mark; the window's print leaves it at 0 and changes nothing else it
    // counts. Anything more is someone else's change, and the window stays behind.
    const std::string printed = mstrStoredStamp.substr(0, mstrStoredStamp.rfind('|') + 1) + "0";
    if (StoredStamp(controller_->lngNowID) == printed) mstrStoredStamp = printed;
  } catch (const std::exception&) {  // the window stays behind; its next write is refused and says why
  }
}

void BillWindow::RememberStoredBill() {
  try {
    const bool stored = controller_ && controller_->lngNowID > 0;
    mstrStoredStamp = stored ? StoredStamp(controller_->lngNowID) : std::string();
    mLinesReadExecuted = stored ? controller_->LinesExecuted(controller_->lngNowID) : std::set<Long>();
  } catch (const std::exception&) {
    mstrStoredStamp.clear();
    mLinesReadExecuted.clear();
  }
}

}  // namespace brennick
