// A bill window bound on the demo database with one or more lines set up as the item pick leaves
// them: item, unit and its factor, tax and quantity.
#pragma once
#include <string>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/fixture.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"

namespace line_calc_test {

namespace G = brennick::BillGrid;

class LineTest : public controller_test::BillTest {
 protected:
  void Bind(const brennick::BillKindPolicy& policy = brennick::SaleOrderPolicy()) {
    w = &Open(policy);
    order = w->Controller();
    order->setGrdAlign();
    Currency(1, "1");
  }
  void Lines(long n) { w->GrdCol.Rows(n + 1); }
  void Partner(long id) { w->lblHead(0).Tag(std::to_string(id)); }
  void Currency(long id, const std::string& rate) {
    order->setFieldID(9, id);
    w->lblField(8).Caption(rate);
  }
  void Put(long row, int col, const std::string& text) { order->WriteGrd(text, row, col, true); }
  // A line of the item in a unit (factor, digits), with a tax and a quantity.
  void Line(long row, long item, long unit, double factor, int digits, long tax, const std::string& quantity) {
    if (w->GrdCol.Rows() <= row) Lines(row);
    Put(row, G::colItemID, std::to_string(item));
    Put(row, G::colUnitID, std::to_string(unit));
    Put(row, G::colUnitFactor, txt::NumberText(factor));
    Put(row, G::colUnitDigits, std::to_string(digits));
    Put(row, G::colTaxID, std::to_string(tax));
    Put(row, G::colQuantity, quantity);
    order->setItemproperty(static_cast<host::Integer>(row), item);
  }
  double Num(long row, int col) { return brennick::ModulePublic::StrToDbl(order->strGrdCell(row, col, true)); }
  std::string Cell(long row, int col) { return w->GrdCol.TextMatrix(row, col); }

  controller_test::TestBillWindow* w = nullptr;
  brennick::clsOrder* order = nullptr;
};

}  // namespace line_calc_test
