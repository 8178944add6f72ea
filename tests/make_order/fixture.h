// The proposal dialog opened as the purchase window opens it (frmMakeOrder::ShowMe) on the demo
// company, with the test's script acting on the modal dialog through the input driver.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controller/fixture.h"
#include "dialogs/frm_make_order.h"
#include "host/controls.h"
#include "platform/ui/input.h"
#include "refhost/host_controls.h"

namespace make_order_test {

using brennick::frmMakeOrder;
namespace in = ui::input;
using F = frmMakeOrder;

class MakeOrderTest : public controller_test::BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    // The figures of these tests were worked out by hand for the office supplies and the first demo
    // items; the items the demo company keeps for typing bills (101-199) stay out of the proposal.
    connection->Execute("UPDATE Item SET blnIsInActive = 1 WHERE lngItemID BETWEEN 101 AND 199");
  }

  // Opens the dialog as the purchase window's button does and answers what ShowMe returned.
  host::Long Run(std::function<void(frmMakeOrder&)> script) {
    bool ran = false;
    responder->onModal("frmMakeOrder", [&](ui::Form& form) {
      ran = true;
      script(dynamic_cast<frmMakeOrder&>(form));
    });
    const host::Long id = frmMakeOrder::ShowMe();
    EXPECT_TRUE(ran) << "the dialog was shown";
    return id;
  }

  // The grid row of an item by its code; 0 when the grid has none.
  static long RowOf(frmMakeOrder& d, const std::string& code) {
    d.MapColumnPositions();
    for (long r = 1; r < d.GrdCol.Rows(); ++r)
      if (d.GrdCol.TextMatrix(r, d.PhysicalColumn(F::colItem)).rfind(code + " ", 0) == 0) return r;
    return 0;
  }
  static std::string Cell(frmMakeOrder& d, long row, long logical) {
    d.MapColumnPositions();
    return d.GrdCol.TextMatrix(row, d.PhysicalColumn(logical));
  }
  // Columns 6 to 13 of the item's row.
  static std::vector<std::string> Figures(frmMakeOrder& d, const std::string& code) {
    std::vector<std::string> out;
    const long r = RowOf(d, code);
    if (!r) return out;
    for (long c = F::colMinStock; c <= F::colAmount; ++c) out.push_back(Cell(d, r, c));
    return out;
  }
  static std::vector<std::string> Codes(frmMakeOrder& d) {
    std::vector<std::string> out;
    d.MapColumnPositions();
    for (long r = 1; r < d.GrdCol.Rows(); ++r) {
      const std::string& item = d.GrdCol.TextMatrix(r, d.PhysicalColumn(F::colItem));
      out.push_back(item.substr(0, item.find(' ')));
    }
    return out;
  }
  static refhost::ListTextControl& Positions(frmMakeOrder& d) {
    return dynamic_cast<refhost::ListTextControl&>(*d.lstPosition);
  }
  // The user picks a period unit and recalculates.
  static void Calculate(frmMakeOrder& d, int unitIndex) {
    in::chooseItem(d.CboInput, unitIndex);
    in::click(d.cmdOkCancel(2));
  }
  // A click on the mark cell of a row.
  static void ClickMark(frmMakeOrder& d, long row) {
    auto& g = d.GrdCol;
    in::clickAt(g, g.ColPos(1) + g.ColWidth(1) / 2.0, g.RowPos(row) + g.RowHeight(row) / 2.0);
  }
  static void ClickHeader(frmMakeOrder& d, long logical) {
    d.MapColumnPositions();
    auto& g = d.GrdCol;
    const long c = d.PhysicalColumn(logical);
    if (!g.ColIsVisible(c)) g.LeftCol(c);
    in::clickAt(g, g.ColPos(c) + g.ColWidth(c) / 2.0, g.RowHeight(0) / 2.0);
  }
  // Puts the cell in view and makes it current, as the arrow keys would.
  static void GoTo(frmMakeOrder& d, long row, long logical) {
    d.MapColumnPositions();
    auto& g = d.GrdCol;
    in::setFocus(g);
    g.Row(row);
    g.Col(d.PhysicalColumn(logical));
    if (!g.ColIsVisible(g.Col())) g.LeftCol(g.Col());
    if (!g.RowIsVisible(row)) g.TopRow(row);
  }

  long long Count(const std::string& sql, const db::Params& params = {}) {
    return connection->Scalar(sql, params).toLong();
  }
};

}  // namespace make_order_test
