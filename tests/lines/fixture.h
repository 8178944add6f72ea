// Typing a bill's lines as a person does: the bill shown through the interface, a click on a grid cell
// (or the keys that lead there), what is typed into the floating input over it, and Tab, Enter or the
// arrows through the platform's input driver.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "head/fixture.h"

namespace lines_test {

using brennick::BillWindow;
using brennick::clsOrder;
using show_test::FrmPurchaseOrder;
using show_test::FrmSaleOrder;
namespace G = brennick::BillGrid;
namespace key = ui::key;
namespace input = ui::input;

class LinesTest : public head_test::HeadTest {
 protected:
  // A new bill of the partner typed by its code into the partner label.
  void NewSaleFor(const std::string& customer) {
    NewSale();
    Type(customer);
    input::press(key::Return);
  }
  void NewPurchaseFor(const std::string& supplier) {
    NewPurchase();
    Type(supplier);
    input::press(key::Return);
  }
  // A click on the cell, the grid scrolled sideways first when the column lies out of sight (as a person
  // scrolls before clicking).
  static void ClickCell(BillWindow& w, long row, long col) {
    ui::FlexGrid& grid = w.GrdCol;
    if (!grid.ColIsVisible(col) || grid.ColPos(col) + grid.ColWidth(col) > grid.Width()) {
      long left = grid.FixedCols();
      while (left < col && grid.ColPos(col) - grid.ColPos(left) + grid.ColWidth(col) > grid.Width() - grid.ColWidth(0) - 300)
        ++left;
      input::scroll(grid, grid.TopRow(), left > col ? col : left);
      // Scrolling moved the grid under an open input: it goes back over its cell.
    }
    input::clickCell(grid, row, col);
  }
  // Types into the cell: a click on it, the text typed over what the input shows, then Tab.
  static void TypeCell(BillWindow& w, long row, long col, const std::string& text) {
    ClickCell(w, row, col);
    Type(text);
    Tab();
  }
  // A line below the line given, its item typed: Down from that line's item (on the last line it adds
  // one), the item, then Tab.
  static void TypeItemBelow(BillWindow& w, long row, const std::string& item) {
    ClickCell(w, row, G::colItem);
    input::press(key::Down);
    Type(item);
    Tab();
  }
  // The cell as the controller reads it (numbers plain, with their sign).
  static std::string Cell(BillWindow& w, long row, long col) { return Order(w).strGrdCell(row, col, true); }
  static std::string Shown(BillWindow& w, long row, long col) { return w.GrdCol.TextMatrix(row, col); }
  static std::string Total(BillWindow& w, int col) { return brennick::ModulePublic::GetLabelValue(&w.lblTotal(col)); }
  // Where the input stands: "row,col" of its cell, or what Place says elsewhere.
  static std::string CellPlace(BillWindow& w) {
    clsOrder& o = Order(w);
    if (o.bytRegion == brennick::InputRegion::GridCell && o.CurrentInput() && o.CurrentInput()->Left() >= 0)
      return std::to_string(o.lngOldRow) + "," + std::to_string(o.lngOldCol);
    return Place(w);
  }
  // The cells of a row, joined by "|", for the columns named.
  static std::string RowText(BillWindow& w, long row, std::initializer_list<int> cols) {
    std::string out;
    bool first = true;
    for (int c : cols) {
      if (!first) out += "|";
      first = false;
      out += Shown(w, row, c);
    }
    return out;
  }
  // The stored sale order 2, the login's own, with its only line closed.
  void ShowClosedStoredSale() {
    connection->Execute("UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2");
    connection->Execute("UPDATE SaleOrderDetail SET blnIsClose = 1 WHERE lngSaleOrderDetailID = 3");
    ShowSale(2);
  }
  // Lines as the literals of a table, one a line: what a failed table comparison prints to be read.
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\"" + l + "\",\n";
    return out;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : responder->boxes()) out.push_back(b.text);
    return out;
  }
};

}  // namespace lines_test
