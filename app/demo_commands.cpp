#include "app/demo_commands.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/bill_list.h"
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

ui::Control& Find(ui::Form& form, const char* name, int index = -1) {
  ui::Control* control = form.FindControl(name, index);
  if (!control)
    throw std::runtime_error(std::string("the window has no ") + name + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
  return *control;
}

void Menu(refhost::ReferenceHost& host, const char* name) {
  ui::Menu* menu = host.MainWindowObject().FindMenu(name);
  if (!menu) throw std::runtime_error(std::string("the host has no menu ") + name);
  if (!menu->Choose()) std::printf("The host's menu item %s is disabled: nothing happened\n", name);
}

void Popup(ui::TestResponder& responder, ui::Control& where, double y, const std::string& caption) {
  const std::size_t before = responder.popups().size();
  responder.choose(caption);
  in::mouseUp(where, 300, y, ui::RightButton);
  if (responder.popups().size() == before || responder.popups().back().chosen.empty())
    std::printf("The pop-up menu did not offer \"%s\": nothing happened\n", caption.c_str());
}

std::string Caption(ui::Form& form, const char* name, int index) {
  ui::Control* c = form.FindControl(name, index);
  auto* label = dynamic_cast<ui::Label*>(c);
  return label ? label->Caption() : std::string();
}

// What a command acts on.
struct CommandTarget {
  ui::Form& form;
  bool sale;
  long billID;
  refhost::ReferenceHost& host;
  ui::TestResponder& responder;
  ui::Control& grid;
  std::string number;
};

constexpr double kFirstLine = 400;  // the middle of the grid's first line, in twips

void BillMenu(CommandTarget& t, const char* caption) { Popup(t.responder, Find(t.form, "LblBack"), 300, caption); }

void LineMenu(CommandTarget& t, const char* caption) {
  in::clickCell(dynamic_cast<ui::FlexGrid&>(t.grid), 1, 1);
  Popup(t.responder, t.grid, kFirstLine, caption);
}

void Approve(CommandTarget& t) {
  // The approver works in a window of the host's own; the person then turns back to the bill, and the
  // host tells the window it is active again.
  ui::Form approver("frmApprover");
  approver.Show();
  if (!t.host.FlowObject().Approve(t.sale ? 12 : 1, static_cast<host::Long>(t.billID)))
    std::printf("The host's approver found bill %s not in approval\n", t.number.c_str());
  in::activate(t.form);
  ui::Unload(approver);
}

struct BillCommand {
  const char* name;
  const char* what;
  void (*run)(CommandTarget&);
};

const BillCommand kCommands[] = {
    {"print", "File > Print: prints the bill to a PDF in demo-output/print of the current folder",
     [](CommandTarget& t) { Menu(t.host, "mnuFilePrint"); }},
    {"batch-print", "File > Batch print: prints every bill of the kind marked to print",
     [](CommandTarget& t) {
       t.responder.reply("BatchPrint", "*");
       Menu(t.host, "mnuFilePrintReceipt");
     }},
    {"list", "File > Bill list: the host's list of the kind's bills",
     [](CommandTarget& t) { Menu(t.host, "mnuFileReceiptList"); }},
    {"locate", "File > Locate bill: the host's locator, choosing nothing",
     [](CommandTarget& t) { Menu(t.host, "mnuFileReceiptPosition"); }},
    {"new", "Edit > New bill", [](CommandTarget& t) { Menu(t.host, "mnuEditNew"); }},
    {"delete", "the bill menu's delete (answering Yes)", [](CommandTarget& t) { BillMenu(t, "删除单据(&D)"); }},
    {"delete-line", "the line menu's delete of the first line (answering Yes)",
     [](CommandTarget& t) { LineMenu(t, "删除分录(&D)"); }},
    {"copy-paste", "the bill menu's copy, Edit > New bill, the bill menu's paste",
     [](CommandTarget& t) {
       BillMenu(t, "复制单据(&C)");
       Menu(t.host, "mnuEditNew");
       BillMenu(t, "粘贴单据(&P)");
     }},
    {"ledger", "the line menu's stock ledger of the first line's item",
     [](CommandTarget& t) { LineMenu(t, "存货明细账查询(&G)"); }},
    // The void mark reaches the database when the bill is saved: the person saves it with the button.
    {"void", "the void box (answering Yes), then the save button",
     [](CommandTarget& t) {
       in::click(Find(t.form, "chkPrint", 1));
       in::click(Find(t.form, "cmdButton", 4));
     }},
    {"approval", "the approval button: submit, withdraw or cancel, as its caption says",
     [](CommandTarget& t) { in::click(Find(t.form, "cmdButton", t.sale ? 11 : 10)); }},
    {"approve", "the host's approver approves the bill; the window learns it", Approve},
    {"flow-info", "the approval flow's information",
     [](CommandTarget& t) { in::click(Find(t.form, "cmdConfirmInfo")); }},
    {"next", "the next-bill button", [](CommandTarget& t) { in::click(Find(t.form, "cmdButton", 0)); }},
    {"previous", "the previous-bill button", [](CommandTarget& t) { in::click(Find(t.form, "cmdButton", 1)); }},
};

}  // namespace

int RunBillCommand(const std::string& name, ui::Form& form, bool sale, long billID, refhost::ReferenceHost& host,
                   ui::TestResponder& responder) {
  const BillCommand* command = nullptr;
  for (const BillCommand& c : kCommands)
    if (c.name == name) command = &c;
  if (!command) {
    std::fprintf(stderr, "brennick_demo: there is no command %s; the commands are:\n", name.c_str());
    for (const BillCommand& c : kCommands) std::fprintf(stderr, "  %-12s %s\n", c.name, c.what);
    return 2;
  }
  // The person at the demo answers every question Yes; other boxes take their default.
  responder.onBox([](const ui::BoxRecord& box) -> std::optional<int> {
    const int buttons = box.style & 0xF;
    if (buttons == ui::MB_YESNO || buttons == ui::MB_YESNOCANCEL) return ui::IDYES;
    return std::nullopt;
  });
  const std::filesystem::path printFolder = std::filesystem::absolute("demo-output/print");
  std::filesystem::create_directories(printFolder);
  host.PrintFolder(printFolder.string());
  host.MainWindowObject().OnOpenBill([](host::Integer type, host::Long id) {
    std::printf("The host would open bill %d of receipt type %d\n", id, type);
  });
  const std::size_t boxesBefore = responder.boxes().size(), dialogsBefore = responder.dialogs().size(),
                    printedBefore = host.Printed().size();
  CommandTarget target{form, sale, billID, host, responder, Find(form, "GrdCol"), Caption(form, "lblField", 2)};
  std::printf("Command %s on %s %s\n", name.c_str(), sale ? "sale order" : "purchase order", target.number.c_str());
  command->run(target);
  ui::DoEvents();

  for (std::size_t i = boxesBefore; i < responder.boxes().size(); ++i)
    std::printf("Message box \"%s\": %s\n", responder.boxes()[i].caption.c_str(), responder.boxes()[i].text.c_str());
  for (std::size_t i = dialogsBefore; i < responder.dialogs().size(); ++i) {
    const ui::DialogRecord& d = responder.dialogs()[i];
    std::printf("Host dialog %s: %s\n", d.kind.c_str(), d.detail.c_str());
  }
  for (std::size_t i = printedBefore; i < host.Printed().size(); ++i)
    std::printf("%s %s\n", host.Printed()[i].printed ? "Printed" : "Previewed", host.Printed()[i].file.c_str());
  auto* voidBox = dynamic_cast<ui::CheckBox*>(form.FindControl("chkPrint", 1));
  std::printf("Now shown: number %s, status %s%s\n", Caption(form, "lblField", 2).c_str(),
              Caption(form, "lblMemo", 5).c_str(), voidBox && voidBox->Value() == 1 ? ", void" : "");
  // The demo leaves without saving: a changed bill's save question on the way out is answered No.
  responder.onBox([](const ui::BoxRecord& box) -> std::optional<int> {
    if ((box.style & 0xF) == ui::MB_YESNOCANCEL) return ui::IDNO;
    return std::nullopt;
  });
  std::printf("Stored %s:\n", sale ? "sale orders" : "purchase orders");
  PrintStoredBills(host, stdout, sale ? BillKinds::Sale : BillKinds::Purchase);
  return 0;
}

}  // namespace brennick::demo
