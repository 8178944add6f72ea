/*
 * Carries out one named command on a shown bill window as a person would do it, then tells on
 * stdout what came of it. RunBillCommand looks the name up in kCommands, sets how the responder
 * answers message boxes, takes a snapshot of the kind's stored bills, and runs the command on a
 * CommandTarget that bundles the window, the bill and the host. Commands act through Menu, Popup
 * and Press. When those find an item or control disabled or absent, Refused prints the reasons Why
 * gathers from the window's labels, the host's rules and the database. Afterwards the new boxes,
 * host dialogs and prints are told, the window's state is described, and PrintChanges compares the
 * file with the snapshot.
 */
#include "app/demo_commands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/bill_list.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "host/rights.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "refhost/reference_host.h"

namespace brennick::demo {

namespace {

namespace in = ui::input;

// The index -1 stands for a control that is not part of an array. A missing control throws rather
// than yielding null, with a message that names it as name(index).
ui::Control& Find(ui::Form& form, const char* name, int index = -1) {
  ui::Control* control = form.FindControl(name, index);
  if (!control)
    throw std::runtime_error(std::string("the window has no ") + name + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
  return *control;
}

// Gives an empty text when the control is missing or is not a Label, so callers test for emptiness
// rather than null.
std::string Caption(ui::Form& form, const char* name, int index) {
  ui::Control* c = form.FindControl(name, index);
  auto* label = dynamic_cast<ui::Label*>(c);
  return label ? label->Caption() : std::string();
}

// What a command acts on.
struct CommandTarget {
  ui::Form& form;
  bool sale;
  // 0 for a new bill, for which Why skips the period and printed checks.
  long billID;
  refhost::ReferenceHost& host;
  ui::TestResponder& responder;
  // The line grid GrdCol; LineMenu casts it to a FlexGrid.
  ui::Control& grid;
  // The number lblField(2) showed when the command began.
  std::string number;
};

// What keeps a person from a command: what the window and the host say of the bill (its approval status,
// its void mark, its date in a closed period, its printed mark), and of the operator the demo works as
// beside it (another maker, no right to enter bills of its type or to change printed ones). The approval
// flow (`flow`) is kept only by the bill's void mark, its maker and the maker's right. Empty when none.
std::string Why(CommandTarget& t, bool flow) {
  std::vector<std::string> facts;
  const std::string status = Caption(t.form, "lblMemo", 5);
  // lblMemo(5) holds the approval status in words; an empty caption counts as no status.
  if (!flow && !status.empty() && status != "未审批") facts.push_back("the bill is " + status);
  // The void box is chkPrint(1), and the value 1 means it is ticked.
  if (auto* box = dynamic_cast<ui::CheckBox*>(t.form.FindControl("chkPrint", 1)); box && box->Value() == 1)
    facts.push_back("the bill is void");
  // The rights and the period of the shown bill's type.
  const ui::Control* typeLabel = t.form.FindControl("lblHead", 2);
  // The bill type is kept in the Tag of lblHead(2); a missing label or a tag that is not a number
  // gives 0 through atol.
  const host::Long billType = typeLabel ? std::atol(typeLabel->Tag().c_str()) : 0;
  // Asked as the window asks it before it lets a stored bill change: the calendar's check of the date with
  // the type's mode.
  const std::string date = Caption(t.form, "lblField", 3);
  host::Integer checked = 0;
  // Only a stored bill with a shown date is checked, and the calendar's answer -1 is read as a
  // closed period.
  if (!flow && t.billID > 0 && !date.empty() &&
      t.host.AccountBase()->Period()->CheckBillDate(date, t.host.BusinessRules()->GetPeriodCheckMode(billType),
                                                    checked) == -1)
    facts.push_back("its date " + date + " lies in a closed period");
  const ui::Control* makerLabel = t.form.FindControl("lblMemo", 3);
  // The maker's ID is the Tag of lblMemo(3) and the maker's name is its caption; 0, no maker,
  // never counts as another maker.
  const long maker = makerLabel ? std::atol(makerLabel->Tag().c_str()) : 0;
  const long me = t.host.CurrentSession().OperatorID();
  const std::string demo = LoggedInOperator(t.host) + " (operator " + std::to_string(me) + ")";
  if (maker != 0 && maker != me)
    facts.push_back("the bill was made by " + Caption(t.form, "lblMemo", 3) + ", and the demo works as " + demo);
  const auto holds = [&](host::Long right) {
    host::Integer held = 0;
    // Only the boolean answer of HasRight decides.
    return t.host.Rights()->HasRight(right, 0, held);
  };
  const std::string typeName = Caption(t.form, "lblHead", 3);
  // The right to enter bills of the type is checked for the flow and for new bills too.
  if (!holds(t.host.BusinessRules()->GetReceiptRightID(billType, -1, 0)))
    facts.push_back(demo + " may not enter bills of the type " + typeName);
  // head holds the table and the start of its WHERE clause, so the query reads "SELECT
  // blnIsPrinted FROM SaleOrder WHERE lngSaleOrderID = ?1".
  const char* head = t.sale ? "SaleOrder WHERE lngSaleOrderID" : "PurchaseOrder WHERE lngPurchaseOrderID";
  if (!flow && t.billID > 0 &&
      t.host.Connection()
              .Scalar(std::string("SELECT blnIsPrinted FROM ") + head + " = ?1", {static_cast<host::Long>(t.billID)})
              .toLong() != 0 &&
      !t.host.BusinessRules()->GetPrintedBillRight(billType, true))
    facts.push_back("the bill is printed, and " + demo + " may not change printed bills of the type " + typeName);
  std::string text;
  // Facts are joined with "; ", so a void bill in a closed period gives "the bill is void; its
  // date … lies in a closed period".
  for (const std::string& f : facts) text += (text.empty() ? "" : "; ") + f;
  return text;
}

void Refused(CommandTarget& t, const std::string& what, bool flow = false) {
  // Why runs after the attempt, so it sees the window as the command left it.
  const std::string why = Why(t, flow);
  std::printf("%s: nothing happened%s\n", what.c_str(), why.empty() ? "" : (" (" + why + ")").c_str());
}

void Menu(CommandTarget& t, const char* name) {
  ui::Menu* menu = t.host.MainWindowObject().FindMenu(name);
  if (!menu) throw std::runtime_error(std::string("the host has no menu ") + name);
  // A false answer from Choose is read as a disabled item, while a menu the host lacks is an error
  // rather than a refusal.
  if (!menu->Choose()) Refused(t, std::string("The host's menu item ") + name + " is disabled");
}

void Popup(CommandTarget& t, ui::Control& where, double y, const std::string& caption) {
  const std::size_t before = t.responder.popups().size();
  // The caption is handed to the responder before the right-click, because the pop-up is answered
  // while mouseUp runs.
  t.responder.choose(caption);
  in::mouseUp(where, 300, y, ui::RightButton);
  const auto& popups = t.responder.popups();
  if (popups.size() == before) {
    Refused(t, "No pop-up menu came up for \"" + caption + "\"");
    return;
  }
  // Only the newest record, the one this click made, is examined. A chosen entry means success and
  // prints nothing, a listed but unchosen caption means it was disabled, and otherwise the menu
  // lacked it.
  const ui::PopupRecord& shown = popups.back();
  if (!shown.chosen.empty()) return;
  for (std::size_t i = 0; i < shown.items.size(); ++i)
    if (shown.items[i] == caption) return Refused(t, "The pop-up menu offers \"" + caption + "\" disabled");
  std::printf("The pop-up menu did not offer \"%s\": nothing happened\n", caption.c_str());
}

// A person presses a button or box of the window; one that is disabled takes nothing (`flow`: the approval
// flow's button, which follows who may move the flow).
void Press(CommandTarget& t, const char* name, int index, const char* what, bool flow = false) {
  ui::Control& control = Find(t.form, name, index);
  // A control that is both disabled and hidden is reported as disabled.
  if (!control.Enabled() || !control.IsShown()) {
    Refused(t, std::string(what) + " is " + (control.Enabled() ? "not shown" : "disabled"), flow);
    return;
  }
  in::click(control);
}

constexpr double kFirstLine = 400;  // the middle of the grid's first line, in twips

// The bill menu opens on a right-click over LblBack.
void BillMenu(CommandTarget& t, const char* caption) { Popup(t, Find(t.form, "LblBack"), 300, caption); }

void LineMenu(CommandTarget& t, const char* caption) {
  // A line is selected first, so the line menu acts on the first line.
  in::clickCell(dynamic_cast<ui::FlexGrid&>(t.grid), 1, 1);
  Popup(t, t.grid, kFirstLine, caption);
}

void Approve(CommandTarget& t) {
  // The approver works in a window of the host's own; the person then turns back to the bill, and the
  // host tells the window it is active again.
  ui::Form approver("frmApprover");
  approver.Show();
  // A false answer means the approver did not find the bill in approval, and the advice printed
  // depends on whether the window still shows 未审批.
  if (!t.host.FlowObject().Approve(t.sale ? 12 : 1, static_cast<host::Long>(t.billID))) {
    const std::string status = Caption(t.form, "lblMemo", 5);
    std::printf("The host's approver found bill %s not in approval: %s\n", t.number.c_str(),
                status == "未审批" ? "submit it first with --command approval" : ("the bill is " + status).c_str());
  }
  in::activate(t.form);
  ui::Unload(approver);
}

// An entry of the command table: name as typed, what as listed for an unknown name, and run doing
// it.
struct BillCommand {
  const char* name;
  const char* what;
  void (*run)(CommandTarget&);
};

const BillCommand kCommands[] = {
    {"print", "File > Print: prints the bill to a PDF in demo-output/print of the current folder",
     [](CommandTarget& t) { Menu(t, "mnuFilePrint"); }},
    {"batch-print", "File > Batch print: prints every bill of the kind marked to print",
     [](CommandTarget& t) {
       // The batch-print answer is set before the menu is chosen, so the dialog the menu opens
       // finds it.
       t.responder.reply("BatchPrint", "*");
       Menu(t, "mnuFilePrintReceipt");
     }},
    {"list", "File > Bill list: the host's list of the kind's bills",
     [](CommandTarget& t) { Menu(t, "mnuFileReceiptList"); }},
    {"locate", "File > Locate bill: the host's locator, choosing nothing",
     [](CommandTarget& t) { Menu(t, "mnuFileReceiptPosition"); }},
    {"new", "Edit > New bill", [](CommandTarget& t) { Menu(t, "mnuEditNew"); }},
    {"delete", "the bill menu's delete (answering Yes)", [](CommandTarget& t) { BillMenu(t, "删除单据(&D)"); }},
    {"delete-line", "the line menu's delete of the first line (answering Yes)",
     [](CommandTarget& t) { LineMenu(t, "删除分录(&D)"); }},
    {"copy-paste", "the bill menu's copy, Edit > New bill, the bill menu's paste",
     [](CommandTarget& t) {
       // The copy must come before the new bill replaces the shown one, and the paste must come
       // after.
       BillMenu(t, "复制单据(&C)");
       Menu(t, "mnuEditNew");
       BillMenu(t, "粘贴单据(&P)");
     }},
    {"ledger", "the line menu's stock ledger of the first line's item",
     [](CommandTarget& t) { LineMenu(t, "存货明细账查询(&G)"); }},
    // The void mark reaches the database when the bill is saved: the person saves it with the button.
    {"void", "the void box (answering Yes), then the save button",
     [](CommandTarget& t) {
       auto* box = dynamic_cast<ui::CheckBox*>(&Find(t.form, "chkPrint", 1));
       // The box's value is taken before the press, and the save follows only when the press
       // changed it, so a disabled box saves nothing.
       const int was = box ? box->Value() : 0;
       Press(t, "chkPrint", 1, "The void box 作废");
       if (box && box->Value() != was) Press(t, "cmdButton", 4, "The save button");
     }},
    {"approval", "the approval button: submit, withdraw or cancel, as its caption says",
     [](CommandTarget& t) { Press(t, "cmdButton", t.sale ? 11 : 10, "The approval button", true); }},
    {"approve", "the host's approver approves the bill (after approval has submitted it); the window learns it",
     Approve},
    {"flow-info", "the approval flow's information",
     [](CommandTarget& t) { Press(t, "cmdConfirmInfo", -1, "The approval flow's button"); }},
    {"next", "the next-bill button", [](CommandTarget& t) { Press(t, "cmdButton", 0, "The next-bill button"); }},
    {"previous", "the previous-bill button",
     [](CommandTarget& t) { Press(t, "cmdButton", 1, "The previous-bill button"); }},
};

}  // namespace

int RunBillCommand(const std::string& name, ui::Form& form, bool sale, long billID, refhost::ReferenceHost& host,
                   ui::TestResponder& responder) {
  const BillCommand* command = nullptr;
  // Names in the table are distinct, so at most one matches.
  for (const BillCommand& c : kCommands)
    if (c.name == name) command = &c;
  if (!command) {
    // An unknown name lists every command with its description on stderr and returns 2 before
    // anything touches the window.
    std::fprintf(stderr, "brennick_demo: there is no command %s; the commands are:\n", name.c_str());
    for (const BillCommand& c : kCommands) std::fprintf(stderr, "  %-12s %s\n", c.name, c.what);
    return 2;
  }
  // The person at the demo answers every question Yes; other boxes take their default.
  responder.onBox([](const ui::BoxRecord& box) -> std::optional<int> {
    // Only the button set counts, taken from the low four bits of the style.
    const int buttons = box.style & 0xF;
    if (buttons == ui::MB_YESNO || buttons == ui::MB_YESNOCANCEL) return ui::IDYES;
    return std::nullopt;
  });
  // The host's requests to open another bill are told rather than carried out.
  host.MainWindowObject().OnOpenBill([](host::Integer type, host::Long id) {
    std::printf("The host would open bill %d of receipt type %d\n", id, type);
  });
  // The counts are taken before the command, so only the boxes, dialogs and prints it caused are
  // told afterwards.
  const std::size_t boxesBefore = responder.boxes().size(), dialogsBefore = responder.dialogs().size();
  std::size_t printed = host.Printed().size();
  // The snapshot is taken before the command runs, so PrintChanges can compare against it.
  const std::vector<StoredBill> stored = StoredBills(host, sale ? BillKinds::Sale : BillKinds::Purchase);
  // Find throws when there is no GrdCol, so nothing runs on such a window.
  CommandTarget target{form, sale, billID, host, responder, Find(form, "GrdCol"), Caption(form, "lblField", 2)};
  std::printf("Command %s on %s %s\n", name.c_str(), sale ? "sale order" : "purchase order", target.number.c_str());
  command->run(target);
  // Lets the events the command queued run before the results are read.
  ui::DoEvents();

  for (std::size_t i = boxesBefore; i < responder.boxes().size(); ++i)
    std::printf("Message box \"%s\": %s\n", responder.boxes()[i].caption.c_str(), responder.boxes()[i].text.c_str());
  for (std::size_t i = dialogsBefore; i < responder.dialogs().size(); ++i) {
    const ui::DialogRecord& d = responder.dialogs()[i];
    std::printf("Host dialog %s: %s\n", d.kind.c_str(), d.detail.c_str());
  }
  TellPrinted(host, printed, "", stdout);
  auto* voidBox = dynamic_cast<ui::CheckBox*>(form.FindControl("chkPrint", 1));
  long lines = 0;
  // Lines are grid rows after header row 0 whose column 1 is not empty.
  if (auto* grid = dynamic_cast<ui::FlexGrid*>(form.FindControl("GrdCol")))
    for (long r = 1; r < grid->Rows(); ++r) lines += grid->TextMatrix(r, 1).empty() ? 0 : 1;
  const std::string partner = Caption(form, "lblHead", 1);
  std::printf("Now shown: number %s, status %s%s, %s, %ld %s\n", Caption(form, "lblField", 2).c_str(),
              Caption(form, "lblMemo", 5).c_str(), voidBox && voidBox->Value() == 1 ? ", void" : "",
              partner.empty() ? "no partner" : partner.c_str(), lines, lines == 1 ? "line" : "lines");
  // The demo leaves without saving: a changed bill's save question on the way out is answered No.
  responder.onBox([](const ui::BoxRecord& box) -> std::optional<int> {
    // Only a Yes/No/Cancel box now gets No; a Yes/No box takes its default.
    if ((box.style & 0xF) == ui::MB_YESNOCANCEL) return ui::IDNO;
    return std::nullopt;
  });
  // The after list is read from the file, so edits left unsaved in the window do not show as
  // changes.
  PrintChanges(stored, StoredBills(host, sale ? BillKinds::Sale : BillKinds::Purchase), stdout);
  std::printf("Stored %s:\n", sale ? "sale orders" : "purchase orders");
  PrintStoredBills(host, stdout, sale ? BillKinds::Sale : BillKinds::Purchase);
  return 0;
}

void UsePrintFolder(refhost::ReferenceHost& host) {
  // The path is made absolute against the folder that is current when this runs.
  host.PrintFolder(std::filesystem::absolute("demo-output/print").string());
}

void TellPrinted(const refhost::ReferenceHost& host, std::size_t& told, const std::string& where, std::FILE* out) {
  // told ends equal to the list's size, so a later call tells only newer prints; a print that is
  // not marked printed is told as previewed.
  for (; told < host.Printed().size(); ++told) {
    const refhost::PrintedBill& p = host.Printed()[told];
    std::fprintf(out, "%s%s %s\n", where.empty() ? "" : (where + ": ").c_str(), p.printed ? "Printed" : "Previewed",
                 p.file.c_str());
  }
}

}  // namespace brennick::demo
