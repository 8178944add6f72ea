// The bill window's two pop-up menus (the host main window's mnulistedit and mnuListActivity), filled
// afresh for the shown bill each time one is shown, and what each choice does. The entries of the bill
// menu are the kind's (BillKindPolicy::billMenu); the line menu is the same in both windows.
#include <span>
#include <string>

#include "boundary/module_public.h"
#include "boundary/service_ref.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/host_menus.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/main_window.h"
#include "host/public_forms.h"
#include "host/report_book.h"
#include "platform/settings/settings.h"
#include "platform/ui/control_array.h"
#include "platform/ui/menu.h"
#include "window/bill_window.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;
namespace G = BillGrid;

namespace {

constexpr int kLineMenuLast = 8;

using MenuArray = ui::ControlArray<ui::Menu, ui::Menu>;

MenuArray* HostMenuArray(const char* name) { return hostsvc::MainWindow().FindMenuArray(name); }

// Leaves item 0 alone and makes items 1 .. last anew, each a copy of item 0.
void RemakeItems(MenuArray& items, int last) {
  for (int index : items.Indices())
    if (index > 0) quietly([&] { items.Unload(index); });
  for (int i = 1; i <= last; ++i) quietly([&] { items.Load(i); });
}

void CopyHostItem(const char* source, MenuArray& items, int index) {
  quietly([&] { MP::CopyMenuItem(HostMenu(source), &items(index)); });
}

void Set(MenuArray& items, int index, const std::string& caption, bool enabled) {
  quietly([&] {
    ui::Menu& item = items(index);
    item.Caption(caption);
    item.Enabled(enabled);
  });
}

std::string SwitchCaption(bool on, const std::string& what) { return std::string(on ? "关闭" : "打开") + what; }

// What the bill menu's rules read of the shown bill and the operator, taken once per showing.
struct BillMenuState {
  const BillWindow& window;
  clsOrder& order;
  Long status;
  bool maker;     // the operator made the shown bill
  bool menuEdit;  // the operator may change the bill, by the menu's rights
  bool fastInput;
};

// How an entry of the bill menu is shown: its caption alone; made visible or hidden; its caption and
// hidden; its caption and whether it works (and checked, or made visible).
enum class EntryLook { Caption, Shown, Hidden, CaptionHidden, Works, WorksChecked, WorksShown };

struct BillMenuRule {
  BillMenuEntry entry;
  const char* caption;  // nullptr: the kind's auto-price switch
  EntryLook look;
  // Whether it works (nullptr: always); whether it is checked or which switch it shows.
  bool (*works)(const BillMenuState&);
  bool (*switchOn)(const BillMenuState&);
};

bool DeleteWorks(const BillMenuState& s) {
  return s.status != kApproved && s.menuEdit && s.maker && s.order.lngNowID != 0;
}
// A bill copied before, pasted only into a bill that takes any change (what the paste itself asks).
bool PasteWorks(const BillMenuState& s) { return s.order.blnLoadCollect && s.order.TakesEverything(); }
bool NumberQueryWorks(const BillMenuState& s) { return MP::HasRight(s.window.Policy().commands.numberQueryRight, 0); }
bool NotebookWorks(const BillMenuState& s) {
  return !s.window.Policy().commands.notebookNeedsPartner || MP::StrToLng(s.window.lblHead(0).Tag()) > 0;
}
bool AutoAlarmOn(const BillMenuState& s) { return s.window.MenuSwitch(BillMenuEntry::AutoAlarm); }
bool CreditAlarmOn(const BillMenuState& s) { return s.window.MenuSwitch(BillMenuEntry::CreditAlarm); }
bool CreditPromptOn(const BillMenuState& s) { return s.window.MenuSwitch(BillMenuEntry::CreditPrompt); }
bool FastInputOn(const BillMenuState& s) { return s.fastInput; }
bool AutoPriceOn(const BillMenuState& s) { return s.window.mblnAutoQuerryPrice; }

// Every entry a kind's bill menu may hold, with its caption and the rule it works by.
constexpr BillMenuRule kBillMenuRules[] = {
    {BillMenuEntry::NewBill, "新增单据(&N)", EntryLook::Caption, nullptr, nullptr},
    {BillMenuEntry::DeleteBill, "删除单据(&D)", EntryLook::Works, DeleteWorks, nullptr},
    {BillMenuEntry::Separator, "", EntryLook::Shown, nullptr, nullptr},
    {BillMenuEntry::CopyBill, "复制单据(&C)", EntryLook::Works, nullptr, nullptr},
    {BillMenuEntry::PasteBill, "粘贴单据(&P)", EntryLook::Works, PasteWorks, nullptr},
    {BillMenuEntry::Hidden, "", EntryLook::Hidden, nullptr, nullptr},
    {BillMenuEntry::NumberQuery, "编号查询及整理(&Q)", EntryLook::Works, NumberQueryWorks, nullptr},
    {BillMenuEntry::ResetColumnWidths, "模板表体列宽恢复(&W)", EntryLook::Works, nullptr, nullptr},
    {BillMenuEntry::AutoAlarm, "自动报警开关(&A)", EntryLook::Works, nullptr, AutoAlarmOn},
    {BillMenuEntry::Filter, "筛选(&F)", EntryLook::Works, nullptr, nullptr},
    {BillMenuEntry::BillList, "单据列表(&L)", EntryLook::Works, nullptr, nullptr},
    {BillMenuEntry::LocateBill, "单据定位(&S)", EntryLook::Caption, nullptr, nullptr},
    {BillMenuEntry::BatchPrint, "成批打印(&T)", EntryLook::Caption, nullptr, nullptr},
    {BillMenuEntry::Notebook, "记事簿(&J)", EntryLook::Works, NotebookWorks, nullptr},
    {BillMenuEntry::CalcDisc, "贴息折扣计算底稿(&K)", EntryLook::CaptionHidden, nullptr, nullptr},
    {BillMenuEntry::FastInput, "快速录入(&I)", EntryLook::WorksChecked, nullptr, FastInputOn},
    {BillMenuEntry::AutoPrice, nullptr, EntryLook::WorksShown, nullptr, AutoPriceOn},
    {BillMenuEntry::CreditAlarm, "信用报警开关", EntryLook::Works, nullptr, CreditAlarmOn},
    {BillMenuEntry::CreditPrompt, "信用提示开关", EntryLook::Works, nullptr, CreditPromptOn},
};

const BillMenuRule& RuleOf(BillMenuEntry entry) {
  for (const BillMenuRule& rule : kBillMenuRules)
    if (rule.entry == entry) return rule;
  return kBillMenuRules[0];
}

// Shows item i as its entry's rule says.
void ShowBillMenuEntry(MenuArray& items, int i, const BillMenuRule& rule, const BillMenuState& s) {
  ui::Menu& item = items(i);
  switch (rule.look) {
    case EntryLook::Caption: item.Caption(rule.caption); return;
    case EntryLook::Shown: item.Visible(true); return;
    case EntryLook::Hidden: item.Visible(false); return;
    case EntryLook::CaptionHidden:
      item.Caption(rule.caption);
      item.Visible(false);
      return;
    case EntryLook::Works:
    case EntryLook::WorksChecked:
    case EntryLook::WorksShown: break;
  }
  std::string caption = rule.caption ? rule.caption : std::string(s.window.Policy().autoPriceKey) + "(&Q)";
  // A switch entry says what choosing it does (a checked entry shows its state by the check instead).
  if (rule.switchOn && rule.look != EntryLook::WorksChecked) caption = SwitchCaption(rule.switchOn(s), caption);
  Set(items, i, caption, !rule.works || rule.works(s));
  if (rule.look == EntryLook::WorksChecked) item.Checked(rule.switchOn(s));
  if (rule.look == EntryLook::WorksShown) item.Visible(true);
}

// The last item of the menu that holds the entry; -1 when none does.
int ItemOf(std::span<const BillMenuEntry> entries, BillMenuEntry entry) {
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i)
    if (entries[static_cast<std::size_t>(i)] == entry) return i;
  return -1;
}

host::PublicFormsService& Forms() { return detail::Service(MP::mgclsPublicForm, "mgclsPublicForm"); }

}  // namespace

// ---- The bill menu ------------------------------------------------------------------------------------------------

void BillWindow::BuildEditMenu() {
  MenuArray* items = nullptr;
  quietly([&] {
    if (controller_) controller_->UpdateMainEditMenu();
  });
  quietly([&] { items = HostMenuArray("mnuListEditMenu"); });
  if (!items || !controller_) return;
  clsOrder& order = *controller_;
  const auto& entries = policy_.billMenu;
  const int last = static_cast<int>(entries.size()) - 1;
  RemakeItems(*items, last);
  CopyHostItem("mnuEditNew", *items, 0);
  CopyHostItem("mnuEditDel", *items, 1);
  for (int i = 2; i <= last; ++i)
    if (entries[static_cast<std::size_t>(i)] == BillMenuEntry::Separator) CopyHostItem("mnuEditBar2", *items, i);

  Long status = 0;
  bool maker = false;
  quietly([&] { status = MP::StrToLng(lblMemo(5).Tag()); });
  quietly([&] { maker = IsOwnBill(); });
  // The operator's rights decide what the menu offers. The bill's own edit flag only follows them down:
  // a bill that showed read-only (void, approved, printed) stays so, whatever the rights.
  bool menuEdit = order.mblnEdit();
  quietly([&] {
    if (maker)
      menuEdit = MP::HasRight(policy_.commands.ownBillEditRight, 0);
    else if (policy_.commands.otherMakersBillReadOnly)
      menuEdit = false;
    if (!menuEdit) order.mblnEdit(false);
  });
  quietly([&] { ReadAutoQueryPriceSetting(); });

  const BillMenuState state{*this, order, status, maker, menuEdit, mblnFastInput};
  for (int i = 0; i <= last; ++i)
    quietly([&] { ShowBillMenuEntry(*items, i, RuleOf(entries[static_cast<std::size_t>(i)]), state); });

  // The rules that win over the entries' own.
  const int deleteEntry = ItemOf(entries, BillMenuEntry::DeleteBill);
  const int copyEntry = ItemOf(entries, BillMenuEntry::CopyBill);
  const int pasteEntry = ItemOf(entries, BillMenuEntry::PasteBill);
  const auto disable = [&](int i) {
    if (i >= 0) quietly([&] { (*items)(i).Enabled(false); });
  };
  quietly([&] {
    if (policy_.removal.needsOwnOrganization &&
        MP::StrToLng(lblField(16).Tag()) != hostsvc::Organization()->OrganizationID())
      disable(deleteEntry);
  });
  quietly([&] {
    if (!hostsvc::Organization()->IsDetail() || SeenOnlyInPart()) {
      disable(deleteEntry);
      disable(copyEntry);
      disable(pasteEntry);
    }
  });
}

void BillWindow::ListEditMenuChoice(host::Integer intIndex) {
  if (!controller_ || intIndex < 0 || intIndex >= static_cast<int>(policy_.billMenu.size())) return;
  const BillMenuEntry entry = policy_.billMenu[static_cast<std::size_t>(intIndex)];
  if (entry == BillMenuEntry::NewBill && controller_->lngNowID == 0 && !controller_->blnIsChanged) return;
  if (entry == BillMenuEntry::DeleteBill) {
    DeleteBill();
    return;
  }
  const TotalsOnExit totals(*this);
  try {
    RunEditMenuChoice(entry);
  } catch (...) {
    // A choice that fails ends there; the bill stays as the failing step left it.
  }
}

void BillWindow::RunEditMenuChoice(BillMenuEntry entry) {
  clsOrder& order = *controller_;
  const Long billType = MP::StrToLng(lblHead(2).Tag());
  switch (entry) {
    case BillMenuEntry::NewBill:
      ShowANewBill(0, true, ModuleType::Normal);
      break;
    case BillMenuEntry::CopyBill:
      order.SaveBillToCollection();
      break;
    case BillMenuEntry::PasteBill:
      order.LoadBillFromCollection();
      break;
    case BillMenuEntry::NumberQuery:
      Forms().ShowReceiptNoQuery(billType, 0);
      break;
    case BillMenuEntry::ResetColumnWidths:
      MP::ResetTemplateColumnWidths(this);
      order.TemplateChange(MP::StrToLng(lblHead(4).Tag()));
      break;
    case BillMenuEntry::Filter:
      hostsvc::MainWindow().CallBillList(static_cast<host::Integer>(policy_.receiptType), true);
      break;
    case BillMenuEntry::BillList:
      hostsvc::MainWindow().CallBillList(static_cast<host::Integer>(policy_.receiptType), false);
      break;
    case BillMenuEntry::LocateBill:
      LocateBill();
      break;
    case BillMenuEntry::BatchPrint:
      BatchPrint();
      BuildEditMenu();
      break;
    case BillMenuEntry::Notebook:
      if (!policy_.commands.notebookNeedsPartner && MP::StrToLng(lblHead(0).Tag()) <= 0) break;
      ShowPartnerNotebook();
      break;
    case BillMenuEntry::CalcDisc:
      order.ShowCalcDisc();
      break;
    case BillMenuEntry::FastInput:
      mblnFastInput = !mblnFastInput;
      prefs::SaveSetting(ui::App::Title(),
                         std::string(policy_.fastInputSection) + std::to_string(hostsvc::Operator()->OperatorID()),
                         "FastInput", mblnFastInput ? "True" : "False");
      break;
    case BillMenuEntry::AutoPrice:
      mblnAutoQuerryPrice = !mblnAutoQuerryPrice;
      StoreAutoQueryPriceSetting(mblnAutoQuerryPrice, policy_.MenuIndex(BillMenuEntry::AutoPrice));
      break;
    case BillMenuEntry::AutoAlarm:
    case BillMenuEntry::CreditAlarm:
    case BillMenuEntry::CreditPrompt:
      ToggleMenuSwitch(entry);
      break;
    case BillMenuEntry::DeleteBill:
    case BillMenuEntry::Separator:
    case BillMenuEntry::Hidden:
      break;
  }
}

// ---- The line menu ------------------------------------------------------------------------------------------------

void BillWindow::BuildLineMenu() {
  MenuArray* items = nullptr;
  quietly([&] {
    if (controller_) controller_->UpdateMainEditMenu();
  });
  quietly([&] { items = HostMenuArray("mnuListActivityMenu"); });
  if (!items || !controller_) return;
  clsOrder& order = *controller_;
  RemakeItems(*items, kLineMenuLast);
  CopyHostItem("mnuEditInsLine", *items, 0);
  CopyHostItem("mnuEditDelLine", *items, 1);
  CopyHostItem("mnuEditBar2", *items, 2);
  CopyHostItem("mnuEditBar2", *items, 5);
  // Lines are inserted and deleted only in a bill that takes any change.
  bool takesLines = false;
  quietly([&] { takesLines = TakesTyping(); });
  quietly([&] {
    (*items)(0).Caption("插入分录(&I)");
    if (!takesLines) (*items)(0).Enabled(false);
  });
  quietly([&] {
    (*items)(1).Caption("删除分录(&D)");
    if (!takesLines) (*items)(1).Enabled(false);
  });
  Set(*items, 3, "复制分录(&C)", true);
  quietly([&] { Set(*items, 4, "粘贴分录(&P)", order.TakesEverything()); });
  quietly([&] { (*items)(6).Visible(false); });
  Set(*items, 7, policy_.commands.numberQueryCaption, true);
  Set(*items, 8, "存货明细账查询(&G)", true);
}

void BillWindow::ListActivityMenuChoice(host::Integer intIndex) {
  if (!controller_) return;
  if (intIndex == 0 || intIndex == 1) {
    // A bill that takes no change takes no line and loses none, whichever menu or command asks.
    bool locked = true;
    quietly([&] { locked = !controller_->TakesEverything(); });
    if (locked) return;
  }
  switch (intIndex) {
    case 0:
      InsertLine();
      return;
    case 1:
      DeleteCurrentLine();
      return;
    case 3:
      quietly([&] { controller_->CopyARow(); });
      break;
    case 4:
      quietly([&] { controller_->PasteARow(); });
      break;
    case 7:
      quietly([&] { Forms().ShowReceiptNoQuery(MP::StrToLng(lblHead(2).Tag()), 0); });
      break;
    case 8:
      quietly([&] {
        const long row = controller_->LineActedOn();
        if (row == 0) return;
        const Long item = MP::StrToLng(GrdCol.TextMatrix(row, G::colItemID));
        if (!policy_.commands.ledgerInReportBook) {
          MP::ShowStockLedger(2, 0, item);
          return;
        }
        const Long report = hostsvc::Organization()->GetReportID(127, true);
        Long byReference = 0;
        detail::Service(MP::mgclsReportBook, "mgclsReportBook").OpenReport(report, 100, nullptr, nullptr, 0, 0, 0, byReference, 0, item);
      });
      break;
    default:
      break;
  }
  if (controller_) quietly([&] { controller_->WriteTotal(); });
}

void BillWindow::InsertLine() {
  clsOrder& order = *controller_;
  bool committed = false;
  quietly([&] { committed = order.SaveInput2Form(true); });
  if (!committed) return;
  quietly([&] { order.InsertARow(true, true); });
  quietly([&] { GrdCol.Col(G::colItem); });
  quietly([&] { order.grdCol_EnterCell(); });
  if (controller_) quietly([&] { controller_->WriteTotal(); });
}

}  // namespace brennick
