// Saving the shown bill: whether there is anything to save and who may, the window's own checks of the
// head and every line in their order (each refusal with its message and the input where the user
// corrects it), the two confirmations, tidying empty lines, then the writer. Also the headless save of
// a bill filled from receipt records.
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boundary/kept_answers.h"
#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/base_class.h"
#include "host/main_window.h"
#include "host/system.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/ui/basics.h"
#include "platform/ui/message_box.h"
#include "platform/ui/screen.h"
#include "window/bill_window.h"
#include "window/bill_writer.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {

constexpr const char* kSaveTitle = "保存单据";

// The places the input goes to after a refused head check.
constexpr int kPartner = -1;
constexpr int kTemplate = -2;
constexpr int kStays = -3;
// The lines as a whole (none holds an item): the input goes where it goes for the bill as a whole.
constexpr int kLines = -4;

// A number cell whose text is not a finite number (after separators are dropped).
bool NotANumber(const std::string& plain) {
  if (plain.empty()) return false;
  if (!txt::IsNumeric(plain)) return true;
  return !std::isfinite(txt::Val(plain));
}

// A cell text that reads as a finite number, or as nothing, whichever sign its colour gives it: digits
// with thousands commas and at most one decimal point, short enough not to overflow. The number check
// need not convert such a cell through the host to know that it passes.
bool PlainNumberText(const std::string& shown) {
  if (shown.size() > 300) return false;
  bool point = false, digit = shown.empty();
  for (const char ch : shown) {
    if (ch >= '0' && ch <= '9')
      digit = true;
    else if (ch == '.' && !point)
      point = true;
    else if (ch != ',')
      return false;
  }
  return digit;
}

// The bill's number columns that the writer stores as numbers.
constexpr int kStoredNumberColumns[] = {G::colQuantity,   G::colGroupFactor,  G::colAuxQuantity, G::colPrice,
                                        G::colPriceTax,   G::colDiscountRate, G::colCurrAmount,  G::colAmount,
                                        G::colCurrTax,    G::colTax,          G::colDblReserve1};

}  // namespace

void BillWindow::PutInputOnField(int place) {
  if (!controller_ || place == kStays) return;
  using Place = clsOrder::RefusalPlace;
  if (place == kLines)
    controller_->NoteRefusalAt({Place::Kind::Line, -1, 1, G::colItem});
  else if (place < 0)
    controller_->NoteRefusalAt({Place::Kind::HeadLabel, place == kPartner ? 1 : 5});
  else
    controller_->NoteRefusalAt({Place::Kind::HeadField, place});
  if (place == kLines) place = 0;
  try {
    bool dropDown = false;
    if (place == kPartner)
      controller_->Head_Click(1, dropDown);
    else if (place == kTemplate)
      controller_->Head_Click(5, dropDown);
    else
      controller_->Field_Click(static_cast<host::Integer>(place), false);
  } catch (const std::exception&) {  // the refusal stands even when the input cannot be placed
  }
}

void BillWindow::PutInputOnCell(long row, int col) {
  if (!controller_) return;
  controller_->NoteRefusalAt({clsOrder::RefusalPlace::Kind::Line, -1, row, col});
  try {
    GrdCol.Row(row);
    GrdCol.Col(col);
    controller_->grdCol_EnterCell();
  } catch (const std::exception&) {
  }
}

bool BillWindow::CheckBillNoAndDate() {
  EnsureLoaded();
  if (lblField(2).Caption().empty()) {
    if (controller_) controller_->NoteRefusalAt({clsOrder::RefusalPlace::Kind::HeadField, 2});
    // Nobody reads a box while the window saves unseen: the host's log then says it.
    if (blnIsLoading && controller_)
      controller_->ShowMsgOther(hWnd(), "单据号为空不能存盘!", kWarn, "输入错误");
    else
      ModulePublic::PlatformMessageBox(hWnd(), "单据号为空不能存盘!", "输入错误", kWarn);
    return false;
  }
  const std::string refusal = DateAllowanceRefusal();
  if (refusal.empty()) return true;
  // The calendar refuses the date: the user learns so, and corrects it where it stands.
  if (controller_) controller_->ShowMsgOther(hWnd(), refusal, kWarn, kSaveTitle);
  PutInputOnField(3);
  return false;
}

std::string BillWindow::DateAllowanceRefusal() {
  // The calendar says only whether it allows the date, not why not.
  return hostsvc::IsBillDateAllowed(lblField(3).Caption()) ? std::string() : DateRefusal(-1, "存盘");
}

std::string BillWindow::DateRefusal(host::Integer check, std::string_view action) {
  const std::string caption = hostsvc::Trim(lblFieldCaption(3).Caption());
  return CalendarRefusal(check, caption, "“" + caption + "”非法或已结账，不能" + std::string(action) + "！");
}

void BillWindow::RecheckDatesAtWrite(std::string_view storedDate, bool isNew) {
  clsOrder& order = *controller_;
  const auto refuse = [](std::string refusal) { throw SaveRefused{std::move(refusal), kSaveTitle, kWarn, 3}; };
  // The whole bill's check comes first in the update of a kind whose writer checks the number and date,
  // the calendar's allowance everywhere else.
  const bool wholeBillFirst = policy_.save.numberCheckedByWriter && !isNew && order.PeriodChecked();
  std::string refusal = wholeBillFirst ? order.PeriodCheckRefusal() : DateAllowanceRefusal();
  if (refusal.empty()) refusal = wholeBillFirst ? DateAllowanceRefusal() : order.PeriodCheckRefusal();
  if (!refusal.empty()) refuse(std::move(refusal));
  // A stored bill moved to another date leaves its period too, which must not be closed: in the words of
  // the save's first check of the date.
  const auto stored = txt::TryParseDate(hostsvc::Trim(storedDate));
  const auto shown = txt::TryParseDate(hostsvc::Trim(lblField(3).Caption()));
  if (stored && (!shown || *stored != *shown) && DatedInClosedPeriod(stored->text()))
    refuse(wholeBillFirst ? order.PeriodRefusal(-1) : DateRefusal(-1, "存盘"));
}

bool BillWindow::SaveBill() {
  EnsureLoaded();
  // What is typed and not yet committed is part of the bill, whoever asks for the save: it goes in with
  // its checks first, and a refused value refuses the save.
  if (!CommitOpenInput()) return false;
  if (!controller_ || !controller_->blnIsChanged) return true;
  clsOrder& order = *controller_;
  const int windowPointer = MousePointer();
  auto finish = [&] {
    try {
      if (ModulePublic::mMsgForm) ModulePublic::mMsgForm->Unload();
    } catch (const std::exception&) {
    }
    MousePointer(windowPointer == ui::vbHourglass ? ui::vbDefault : windowPointer);
    ui::Screen::MousePointer(ui::vbDefault);
  };
  bool written = false;
  bool answer = false;
  try {
    // The checks load the lines' item records more than once; the host is asked once for each item.
    clsOrder::ItemRecordsOfOperation records(order);
    // The checks read from one state of the database, as the headless save's do; the write transaction
    // then leaves it for the latest one (it compares what it writes over inside it).
    db::ReadSnapshot snapshot(hostsvc::Connection());
    answer = RunSaveChecks(written);
  } catch (const std::exception& e) {
    // A check that could not run refuses the save; the user learns that it failed and, for a busy
    // database, why.
    answer = false;
    const auto* dbError = dynamic_cast<const db::Error*>(&e);
    try {
      order.ShowMsgOther(hWnd(),
                         dbError && dbError->kind() == db::ErrorKind::Busy
                             ? BusyFileText("单据没有保存", "存盘")
                             : "单据保存失败！ ",
                         kWarn, kSaveTitle);
    } catch (const std::exception&) {
    }
  }
  if (answer && written && ShowsVoid() && chkPrint(1).Visible() && chkPrint(1).Enabled())
    chkPrint(1).Enabled(false);  // a voided bill, once saved, is not un-voided from the box
  finish();
  return answer;
}

bool BillWindow::RunSaveChecks(bool& written) {
  clsOrder& order = *controller_;
  const Long hwnd = hWnd();
  // 2. comes where the credit is weighed (SaveCreditChecks), after the questions.
  // 3.
  if (!policy_.save.numberCheckedByWriter && !CheckBillNoAndDate()) return false;
  // 4. and 5. What the bill takes is what is saved. A void the window ticked is the bill's last change,
  // saved in full; a bill that takes only its marks (void as stored, approved, printed for an operator who
  // may not change printed bills, another maker's, in a closed period) has them saved alone, from every
  // way out, so that nothing keeps the clerk on it; a bill that takes nothing is not saved.
  const bool stored = order.lngNowID > 0;
  const bool voidBox = ShowsVoid();
  const bool voiding = stored && voidBox && !order.ReadStoredHead(order.lngNowID).voided;
  const BillTakes takes = order.WhatBillTakes(BillTakesAside::TypingTaken);
  if (!voiding && takes != BillTakes::Everything) {
    if (takes == BillTakes::Nothing || !stored) {
      // A new bill is the operator's whoever it names as its maker; what keeps it, or the operator's own
      // stored bill, from the save may well be the want of the right to enter bills of its type.
      const bool own = !stored || IsOwnBill();
      const std::string refusal = own && !HasEditRight() ? NoEntryRightRefusal("保存")
                                  : IsOwnBill()          ? "本单据不能修改，不能保存！"
                                                         : "本单据不是您制作的，不能保存！";
      order.ShowMsgOther(hwnd, refusal, kWarn, kSaveTitle);
      return false;
    }
    if (order.ModifyByOther(mbytLoadedStatus)) return false;
    written = SaveMarksOnly(takes >= BillTakes::Marks);
    return written;
  }
  // Only the maker saves a shown bill; anyone else is told so, and nothing is written.
  if (!blnIsLoading && !IsOwnBill()) {
    order.ShowMsgOther(hwnd, "本单据不是您制作的，不能保存！", kWarn, kSaveTitle);
    return false;
  }
  if (order.ModifyByOther(mbytLoadedStatus)) return false;
  // What the bill shows is checked first. A question's answer may take a person as long as it takes, and
  // the database moves meanwhile: the questions come next, and every check that reads the database
  // after them, so that none is left behind an answer (the host's own checks that may ask come first of
  // those). What the write relies on of the bill as stored (its state, its dates, the right to enter it)
  // is compared again inside the write.
  // The credit check weighs the line current as the save began, before any empty line leaves the grid.
  const double currentAmount =
      policy_.save.checksCredit ? ModulePublic::StrToDbl(order.strGrdCell(GrdCol.Row(), G::colAmountTax, true)) : 0;
  // 8. Head checks 1 to 3, 6 and 7: what the bill shows.
  std::string text;
  int place = 0;
  if (!ShownHeadChecks(text, place)) {
    if (!text.empty()) order.ShowMsgOther(hwnd, text + "不能存盘！", kWarn, kSaveTitle);
    PutInputOnField(place);
    return false;
  }
  const Long status = ModulePublic::StrToLng(lblMemo(5).Tag());
  // 6. A bill in approval leaves its flow when it is changed (being voided says so already); the writer
  // takes it out, inside the save's transaction. A bill filled from records in approval is stored as not
  // yet approved, as the records say: nobody is asked.
  if (status == 1 && !voidBox && !blnIsLoading) {
    const Long yes = ModulePublic::PlatformMessageBox(hwnd,
                                    "该单据正在进行审批，修改单据之后将自动清除已通过的审核流程，需要重新申请审核，是否继续？",
                                    "单据保存", 4 + 32);
    if (yes != ui::vbYes) return false;
  }
  // A stored bill being voided is written as it is, lines and all.
  const bool voidedNow = stored && voidBox;
  // 10. and 11.
  if (!voidedNow && (!ShortQuantityQuestion() || !DropEmptyLines())) return false;
  // The questions the whole bill's check asks about the lines' BOMs, of a bill being voided too; asked
  // here, the whole bill's check does not ask them again.
  if (!order.AskBomQuestions()) return false;
  const clsOrder::BomQuestionsAnswered bomAnswered(order);
  // 8. Head check 8: the host's alarm, which may ask.
  if (policy_.save.checksCredit && AutoAlarmOn() &&
      ModulePublic::CheckAutoAlarm(this, order.lngNowID, policy_.receiptType, -1) == 0) {
    PutInputOnField(0);
    // The alarm is about the customer's receivables.
    order.NoteRefusalAt({clsOrder::RefusalPlace::Kind::HeadLabel, 1});
    return false;
  }
  // 7.
  if (policy_.save.checksCredit && !SaveCreditChecks(currentAmount)) return false;
  // 8. The other head checks.
  if (!HeadChecks(text, place)) {
    if (!text.empty()) order.ShowMsgOther(hwnd, text + "不能存盘！", kWarn, kSaveTitle);
    PutInputOnField(place);
    return false;
  }
  if (voidedNow) {
    // 9. A stored bill being voided is written at once.
    if (ModulePublic::mMsgForm && Visible()) ModulePublic::mMsgForm->PleaseWait("正在保存单据，请稍候…… ");
    written = SaveOldBill(order.lngNowID);
    return written;
  }
  // 9.
  if (!LineChecks()) return false;
  // 12.
  if (ModulePublic::mMsgForm && Visible()) ModulePublic::mMsgForm->PleaseWait("正在保存单据，请稍候…… ");
  // 13.
  written = order.lngNowID != 0 ? SaveOldBill(order.lngNowID) : SaveNewBill();
  return written;
}

bool BillWindow::SaveMarksOnly(bool closeMarks) {
  clsOrder& order = *controller_;
  StoredMarks marks;
  marks.print = chkPrint(0).Value() == 1 ? 1 : 0;
  if (closeMarks) {
    for (long r = 1; r < GrdCol.Rows(); ++r) {
      const Long line = ModulePublic::StrToLng(GrdCol.TextMatrix(r, G::colDetailID));
      if (line > 0) marks.lines.emplace_back(line, hostsvc::Trim(GrdCol.TextMatrix(r, G::colClosed)).empty() ? 0 : 1);
    }
  }
  if (!StoreMarks(marks, true)) return false;
  order.blnIsChanged = false;
  try {
    hostsvc::System().NotifyForms(hWnd(), ModulePublic::StrToLng(lblHead(2).Tag()) + 30);
  } catch (const std::exception&) {  // the marks are stored; a deaf host changes nothing of them
  }
  return true;
}

BillWindow::AtOnce BillWindow::StoreMarksInClosedPeriod(const StoredMarks& marks, PeriodAnswer read) {
  if (!controller_ || controller_->lngNowID < 1 || !DatedInClosedPeriod(read)) return AtOnce::No;
  return StoreMarks(marks, false) ? AtOnce::Written : AtOnce::Failed;
}

bool BillWindow::StoreMarks(const StoredMarks& marks, bool staleRefused) {
  if (!controller_ || controller_->lngNowID < 1) return false;
  clsOrder& order = *controller_;
  const Long id = order.lngNowID;
  std::string refusal;
  try {
    db::Transaction tx(hostsvc::Connection());
    const StoredHead stored = order.ReadStoredHead(id);
    const std::string stale = StaleRefusal(stored, "保存", true);
    const bool current = stale.empty();
    if (!current && (staleRefused || !stored.found)) refusal = stale;
    if (!refusal.empty()) {
      tx.Rollback();
      quietly([&] { order.ShowMsgOther(hWnd(), refusal, kWarn, "修改单据"); });
      return false;
    }
    const std::string head = policy_.headTable, lines = policy_.detailTable, key = policy_.headKey;
    if (marks.print)
      ExecuteOnHost("UPDATE " + head + " SET blnIsPrint = ?1 WHERE " + key + " = ?2", {*marks.print, id});
    if (marks.everyLine)
      ExecuteOnHost("UPDATE " + lines + " SET blnIsClose = ?1 WHERE " + key + " = ?2", {*marks.everyLine, id});
    for (const auto& [line, mark] : marks.lines)
      ExecuteOnHost("UPDATE " + lines + " SET blnIsClose = ?1 WHERE " + policy_.detailKey + " = ?2 AND " + key + " = ?3",
                    {mark, line, id});
    const std::string stamp = current ? StoredStamp(id) : std::string();
    tx.Commit();
    if (current) mstrStoredStamp = stamp;
    return true;
  } catch (const db::Error& e) {
    refusal = e.kind() == db::ErrorKind::Busy ? BusyFileText("单据没有保存", "存盘")
                                              : "单据保存失败！ " + e.message();
  } catch (const std::exception& e) {
    refusal = std::string("单据保存失败！ ") + e.what();
  }
  quietly([&] { order.ShowMsgOther(hWnd(), refusal, kWarn, kSaveTitle); });
  return false;
}

bool BillWindow::ShownHeadChecks(std::string& text, int& place) {
  clsOrder& order = *controller_;
  const std::string number = lblField(2).Caption();
  // 1.
  if (ModulePublic::StrToLng(lblHead(4).Tag()) == 0) {
    text = "模板为空";
    place = kTemplate;
    return false;
  }
  // 2. and 3.
  if (hostsvc::Trim(number).empty()) {
    text = "单据号为空";
    place = 2;
    return false;
  }
  if (ReceiptNoSerial(number) == 0) {
    text = "单据号为0";
    place = 2;
    return false;
  }
  // 6.
  if (!txt::IsDate(hostsvc::Trim(lblField(3).Caption()))) {
    text = "制单日非法";
    place = 3;
    return false;
  }
  // 7.
  bool anyItem = false;
  for (long r = 1; r < GrdCol.Rows() && !anyItem; ++r) anyItem = order.blnNotNullRow(r);
  if (!anyItem) {
    text = "表体数据不足";
    place = kLines;
    return false;
  }
  return true;
}

bool BillWindow::HeadChecks(std::string& text, int& place) {
  clsOrder& order = *controller_;
  const std::string number = lblField(2).Caption();
  const std::string dateText = hostsvc::Trim(lblField(3).Caption());
  // 4. and 5. A typed number must be free.
  if (!hostsvc::Options()->AutoReceiptNo()) {
    std::string no = number;
    Long own = order.lngNowID;
    if (ModulePublic::ReceiptNoExists(dateText, policy_.receiptType, no, own, 0)) {
      text = "单据号重复";
      place = 2;
      return false;
    }
    const std::string prefix = ReceiptNoPrefix(number);
    if (ModulePublic::CheckReceiptNoOnSave(this, dateText, policy_.receiptType, prefix, ReceiptNoSerial(number),
                                           order.lngNowID, -1, 0) != 0) {
      place = 2;
      return false;
    }
  }
  // 9. A stored bill being voided skips the rest.
  if (order.lngNowID != 0 && ShowsVoid()) return true;
  // 10.
  if (ModulePublic::StrToLng(lblHead(0).Tag()) == 0) {
    text = "单位为空";
    place = kPartner;
    return false;
  }
  // 11. to 13. The department, statistic class and project must be last-level entries.
  struct Leaf {
    int field;
    Long list;
  };
  for (const Leaf leaf : {Leaf{5, 2}, Leaf{7, 4}, Leaf{6, 17}}) {
    const Long id = order.getFieldID(leaf.field);
    if (id == 0 || ModulePublic::IsLeafEntry(leaf.list, id) == -1) continue;
    if (leaf.field == 5) {
      text = "科室（" + lblField(5).Caption() + "）非末级科室";
    } else {
      const std::string caption = ModulePublic::RemoveChar(lblFieldCaption(leaf.field).Caption(), " ");
      text = caption + "（" + lblField(leaf.field).Caption() + "）非末级" + caption;
    }
    place = leaf.field;
    return false;
  }
  // 14. Data rights, told by the account service.
  struct Right {
    Long kind;
    int field;
    const char* text;
  };
  for (const Right right : {Right{2, 5, "科室权限错误!"}, Right{4, 7, "统计权限错误!"}, Right{17, 6, "项目权限错误!"},
                            Right{3, 4, "职员权限错误!"}}) {
    if (ModulePublic::HasDataRight(right.kind, order.getFieldID(right.field))) continue;
    ModulePublic::ShowAccountMessage(this, right.text, "权限错误", kWarn);
    // The input stays where it is; the refusal is about the field all the same.
    order.NoteRefusalAt({clsOrder::RefusalPlace::Kind::HeadField, right.field});
    place = kStays;
    return false;
  }
  place = 0;
  return true;
}

bool BillWindow::LineChecks() {
  clsOrder& order = *controller_;
  const Long hwnd = hWnd();
  const bool purchase = policy_.IsPurchase();
  // The line's cell the refusal is about (`named`) is where the input goes, unless the line is refused
  // as a whole there (`moves` false).
  auto refuse = [&](const std::string& text, long row, int named, bool moves = true) {
    order.ShowMsgOther(hwnd, text, kWarn, kSaveTitle);
    if (moves)
      PutInputOnCell(row, named);
    else
      order.NoteRefusalAt({clsOrder::RefusalPlace::Kind::Line, -1, row, named});
    return false;
  };
  // Which of the bill's items need an auxiliary unit, asked once for all of them; and each entry's
  // last-level answer once, however many lines name it.
  std::vector<Long> items;
  items.reserve(static_cast<std::size_t>(GrdCol.Rows()));
  for (long r = 1; r < GrdCol.Rows(); ++r) items.push_back(order.lngGrdCell(r, G::colItemID));
  const std::set<Long> needAuxUnit = order.ItemsMustUnitAux(items, purchase);
  std::map<std::pair<Long, Long>, bool> leafAnswers;
  auto isLeaf = [&](Long list, Long entry) {
    const auto [at, added] = leafAnswers.try_emplace({list, entry}, false);
    if (added) at->second = ModulePublic::IsLeafEntry(list, entry) == -1;
    return at->second;
  };
  for (long r = 1; r < GrdCol.Rows(); ++r) {
    auto plain = [&](int c) { return order.strGrdCell(r, c, true); };
    auto num = [&](int c) { return order.dblGrdCell(r, c); };
    // An empty ID cell (most of a line's) is 0 without asking the host to convert it.
    auto id = [&](int c) { return order.lngGrdCell(r, c); };
    // Nothing below writes the grid before the row's check ends: the item's text is read in place.
    const std::string& itemText = GrdCol.TextMatrix(r, G::colItem);
    // A number text that is no number never reaches the database as 0.
    for (int c : kStoredNumberColumns) {
      if (PlainNumberText(GrdCol.TextMatrix(r, c)) || !NotANumber(plain(c))) continue;
      return refuse("第" + std::to_string(r) + "行的“" + hostsvc::Trim(GrdCol.TextMatrix(0, c)) + "”不是有效的数字，不能存盘！",
                    r, c);
    }
    // 1.
    if (!hostsvc::IsBlank(itemText) && hostsvc::IsBlank(GrdCol.TextMatrix(r, G::colQuantity)) &&
        hostsvc::IsBlank(GrdCol.TextMatrix(r, policy_.save.amountCheckColumn)))
      return refuse("数量和金额不能同时为空！", r, G::colQuantity, false);
    // 2. to 7. and 9.: positions and custom items must be last-level entries.
    struct Leaf {
      int idColumn;
      Long list;
      int textColumn;
    };
    static constexpr Leaf leaves[] = {{G::colPositionID, 10, G::colPosition}, {G::colCustomID0, 20, G::colCustom0},
                                      {G::colCustomID1, 12, G::colCustom1},   {G::colCustomID2, 13, G::colCustom2},
                                      {G::colCustomID3, 14, G::colCustom3},   {G::colCustomID4, 15, G::colCustom4},
                                      {G::colCustomID5, 16, G::colCustom5}};
    for (const Leaf& leaf : leaves) {
      if (leaf.idColumn == G::colCustomID5 && !IsRowBomValid(r)) {
        // 8. comes before the last custom item.
        return refuse("第" + std::to_string(r) + "行" + GrdCol.TextMatrix(0, G::colBom) + "（" +
                          GrdCol.TextMatrix(r, G::colBom) + "）不是不是有效数据，不能存盘！",
                      r, G::colBom, false);
      }
      const Long entry = id(leaf.idColumn);
      if (entry == 0 || isLeaf(leaf.list, entry)) continue;
      return refuse(GrdCol.TextMatrix(0, leaf.textColumn) + "（" + GrdCol.TextMatrix(r, leaf.textColumn) +
                        "）不是末级，不能存盘！",
                    r, leaf.textColumn, false);
    }
    const Long item = id(G::colItemID);
    if (item != 0) {
      // 10.
      for (int c : {G::colPrice, G::colPriceTax}) {
        if (hostsvc::IsBlank(GrdCol.TextMatrix(0, c)) || num(c) >= 0) continue;
        const std::string caption = hostsvc::Trim(GrdCol.TextMatrix(0, c));
        return refuse("第" + std::to_string(r) + "行物资“" + itemText + "”的“" + caption + "”不能小于0！", r, c);
      }
      // 11.
      if (id(G::colUnitID) == 0 && num(G::colQuantity) != 0)
        return refuse("第" + std::to_string(r) + "行物资“" + itemText + "”的“" + GrdCol.TextMatrix(0, G::colUnit) +
                          "”不能为空！",
                      r, G::colUnit);
      // 12.
      if (needAuxUnit.count(item) && id(G::colAuxUnitID) == 0)
        return refuse("第" + std::to_string(r) + "行物资“" + itemText + "”的辅助计量单位不能为空！", r, G::colAuxUnit);
    }
  }
  return true;
}

bool BillWindow::ShortQuantityQuestion() {
  clsOrder& order = *controller_;
  // 13. of the line checks: the lines whose quantity is below what was delivered on them.
  std::vector<long> short_;
  for (long r = 1; r < GrdCol.Rows(); ++r) {
    const double done = order.dblGrdCell(r, G::colDoneQuantity);
    if (done > 0 && order.dblGrdCell(r, G::colQuantity) < done) short_.push_back(r);
  }
  if (short_.empty()) return true;
  std::string rows;
  for (long r : short_) rows += (rows.empty() ? "" : "、") + std::to_string(r);
  if (Confirm("第" + rows + policy_.save.shortQuantityQuestion, 8500)) return true;
  PutInputOnCell(short_.front(), G::colQuantity);
  return false;
}

bool BillWindow::Confirm(const std::string& question, Long style) {
  clsOrder& order = *controller_;
  if (!blnIsLoading) return order.ShowMsgOther(hWnd(), question, style, kSaveTitle) == ui::vbYes;
  // "…数据不足，是否自动删除？" becomes "…数据不足，不能存盘！".
  const std::string comma = "，";
  const auto cut = question.rfind(comma);
  order.ShowMsgOther(hWnd(), (cut == std::string::npos ? question : question.substr(0, cut)) + comma + "不能存盘！", kWarn,
                     kSaveTitle);
  return false;
}

bool BillWindow::DropEmptyLines() {
  clsOrder& order = *controller_;
  long first = 0;
  for (long r = 1; r < GrdCol.Rows() && first == 0; ++r)
    if (!order.blnNotNullRow(r)) first = r;
  if (first == 0) return true;
  auto ask = [&](long r) { return Confirm("表体第" + std::to_string(r) + "行数据不足，是否自动删除？", 8228); };
  if (policy_.save.oneQuestionDropsEmptyLines) {
    if (first == GrdCol.Rows() - 1) {
      // A blank last line asks nothing; one that holds anything but its discount is asked about.
      bool holds = false;
      for (long c = 1; c < GrdCol.Cols() && !holds; ++c) {
        if (c == G::colDiscountRate) continue;
        const std::string t = hostsvc::Trim(GrdCol.TextMatrix(first, c));
        holds = !t.empty() && t != "0";
      }
      if (!holds) return true;
    }
    if (!ask(first)) {
      PutInputOnCell(first, G::colItem);
      return false;
    }
    for (long r = GrdCol.Rows() - 1; r >= 1; --r)
      if (!order.blnNotNullRow(r)) GrdCol.RemoveItem(r);
  } else {
    if (first == GrdCol.Rows() - 1) return true;
    for (long r = GrdCol.Rows() - 1; r >= 1; --r) {
      if (order.blnNotNullRow(r) || r == GrdCol.Rows() - 1) continue;
      if (!ask(r)) {
        PutInputOnCell(r, G::colItem);
        return false;
      }
      GrdCol.RemoveItem(r);
    }
  }
  // The row records follow the rows that are left.
  order.setAllItemproperty();
  order.InsertARow(false, true);
  order.WriteTotal();
  return true;
}

host::Integer BillWindow::SaveAddBill() {
  EnsureLoaded();
  if (!controller_) return 0;
  clsOrder& order = *controller_;
  // A fill that failed leaves nothing to save, and nothing of it may reach the database.
  if (mblnFillFailed) {
    ModulePublic::AppendMessageLog("单据数据不完整，没有保存：" + mstrFillFailure + ".");
    EndFilledBill();
    order.blnIsChanged = false;
    GrdCol.Rows(1);
    mblnFillReady = true;
    blnIsLoading = false;
    return 0;
  }
  // Nothing filled is nothing saved: the host must not read success into an empty call.
  if (!order.blnIsChanged) {
    ModulePublic::AppendMessageLog("没有填写单据，没有保存.");
    EndFilledBill();
    GrdCol.Rows(1);
    mblnFillReady = true;
    blnIsLoading = false;
    return 0;
  }
  bool answer = false;
  const bool editBefore = blnEdit, viewBefore = mblnViewOthers;
  const bool orderEditBefore = order.mblnEdit();
  try {
    clsOrder::ItemRecordsOfOperation records(order);
    // The answers the fill kept stand for the save's checks as long as the database has not moved; the
    // checks read from one state of the database, which the save's write transaction then leaves for the
    // latest one (it compares what it writes over inside it).
    std::optional<kept::KeptAnswers::Use> answers;
    if (fillAnswers_) answers.emplace(fillAnswers_);
    db::ReadSnapshot snapshot(hostsvc::Connection());
    blnIsLoading = true;
    order.blnRefresh = true;
    blnEdit = true;
    order.mblnEdit(true);
    mblnViewOthers = true;
    order.setAllItemproperty();
    order.ForgetRefusalPlace();
    host::BaseClassService& log = hostsvc::BaseClass();
    const std::size_t logged = log.MessageLog().size();
    answer = SaveBill();
    // The refusal the save logged names the record and the field it is about, as a refused record does.
    const std::string record = answer ? std::string() : RecordOfRefusal();
    if (const std::string now = log.MessageLog(); !record.empty() && now.size() > logged)
      log.MessageLog(now.substr(0, logged) + record + "：" + now.substr(logged));
  } catch (const std::exception&) {
    answer = false;
    try {
      order.ShowMsgOther(hWnd(), "单据保存失败！ ", kWarn, kSaveTitle);
    } catch (const std::exception&) {
    }
  }
  // The headless save leaves no switch of its own behind for the next person at the window.
  blnEdit = editBefore;
  order.mblnEdit(orderEditBefore);
  mblnViewOthers = viewBefore;
  order.blnIsChanged = false;
  EndFilledBill();
  try {
    GrdCol.Rows(1);
  } catch (const std::exception&) {
  }
  mblnFillReady = true;
  blnIsLoading = false;
  return answer ? -1 : 0;
}

}  // namespace brennick
