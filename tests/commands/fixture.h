// Commands on bills shown by the host: the host's File and Edit menus chosen on its main window, the
// pop-up menus opened with the right button on the sheet or the grid, and the windows' buttons clicked.
// The host prints into a folder of the test's own, removed when the test ends.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "show/fixture.h"

namespace commands_test {

using brennick::BillWindow;
using brennick::FrmPurchaseOrder;
using brennick::FrmSaleOrder;
using brennick::ModuleType;
namespace in = ui::input;

class CommandsTest : public show_test::ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    std::random_device rd;
    printFolder = std::filesystem::temp_directory_path() / ("brennick-print-" + std::to_string(rd()));
    host->PrintFolder(printFolder.string());
  }
  void TearDown() override {
    ShowTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(printFolder, ec);
  }

  // Each case of a table on a company of its own: the first case takes the test's, every later one a
  // fresh one.
  void Afresh(bool& first) {
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
  }

  // Logs in as another operator: the windows of the session before are closed (unchanged) first; the
  // print folder stays the test's.
  void Login(host::Long operatorID) {
    for (BillWindow* w : {static_cast<BillWindow*>(FrmSaleOrder::DefaultIfCreated()),
                          static_cast<BillWindow*>(FrmPurchaseOrder::DefaultIfCreated())})
      if (w && w->Controller()) {
        w->Controller()->blnIsChanged = false;
        ui::Unload(*w);
      }
    LoginAs(operatorID);
    host->PrintFolder(printFolder.string());
  }

  // Logs in as the maker of a stored bill. The demo's operator 2 may not use the employee of his own
  // order: it is given him, so that his order can be saved at all.
  void LoginAsMaker(bool sale, host::Long id, host::Long maker) {
    const std::string head = sale ? "SaleOrder" : "PurchaseOrder";
    connection->Execute("INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) SELECT ?1, "
                        "l.lngListType, h.lngEmployeeID FROM HostList l, " + head + " h WHERE l.strTableName = "
                        "'Employee' AND h.lng" + head + "ID = ?2",
                        {maker, id});
    Login(maker);
  }

  refhost::MainWindow& Main() { return host->MainWindowObject(); }

  // A host menu item chosen as a person chooses it; false when it is disabled (nothing happens then).
  bool HostMenu(const std::string& name) {
    ui::Menu* menu = Main().FindMenu(name);
    EXPECT_NE(menu, nullptr) << name;
    if (!menu) return false;
    const bool chosen = menu->Choose();
    Pump();
    return chosen;
  }
  // The host's event for the window, as the host raises it whatever its menus show.
  void Raise(BillWindow& w, refhost::MainCommand command, host::Integer index = 0) {
    auto control = host->SystemObject().MainControlOf(&w);
    ASSERT_TRUE(control);
    control->Raise(command, index);
    Pump();
  }
  bool HostMenuEnabled(const std::string& name) {
    ui::Menu* menu = Main().FindMenu(name);
    return menu && menu->Enabled();
  }

  // Whether the menu showed the item enabled (-1 when it did not show it).
  static int Enabled(const ui::PopupRecord& menu, const std::string& caption) {
    for (std::size_t i = 0; i < menu.items.size(); ++i)
      if (menu.items[i] == caption) return menu.enabled[i] ? 1 : 0;
    return -1;
  }

  void Click(ui::Window& control) {
    in::click(control);
    Pump();
  }
  // A click on the cell, the grid scrolled sideways first when the column lies out of sight.
  static void ClickCell(BillWindow& w, long row, long col) {
    ui::FlexGrid& grid = w.GrdCol;
    if (!grid.ColIsVisible(col) || grid.ColPos(col) + grid.ColWidth(col) > grid.Width()) in::scroll(grid, grid.TopRow(), col);
    in::clickCell(grid, row, col);
    Pump();
  }
  // Every question answered Yes, so that each path goes as far as it can.
  void AnswerYesToEveryQuestion() {
    responder->onBox([](const ui::BoxRecord& box) -> std::optional<int> {
      const int buttons = box.style & 0xF;
      if (buttons == ui::MB_YESNO || buttons == ui::MB_YESNOCANCEL) return ui::vbYes;
      return std::nullopt;
    });
  }

  // The rows of a query, one text per row, columns separated by "|".
  std::string Rows(const std::string& sql, const db::Params& params = {}) {
    auto rs = connection->OpenResultset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
    std::string out;
    for (; !rs->IsEOF(); rs->MoveNext()) {
      for (int c = 0; c < rs->ColumnCount(); ++c) out += (c ? "|" : "") + (*rs)[c].toText();
      out += "\n";
    }
    return out;
  }
  double Number(const std::string& sql, const db::Params& params = {}) {
    return connection->Scalar(sql, params).toDouble();
  }

  // Boxes shown since the last look, as "caption: text".
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (std::size_t i = seenBoxes; i < responder->boxes().size(); ++i)
      out.push_back(responder->boxes()[i].caption + ": " + responder->boxes()[i].text);
    seenBoxes = responder->boxes().size();
    return out;
  }

  std::filesystem::path printFolder;
  std::size_t seenBoxes = 0;
};

}  // namespace commands_test
