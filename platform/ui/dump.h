// A deterministic text picture of a form: the form, then every control in creation order, indented
// under its container, with geometry, text, tag and state; a grid adds its structure, current cell,
// scroll position and cells (with colours where a cell differs from the grid's own). Made for golden
// files and for reading a failing test.
//
//   Form FrmSaleOrder "物资销售订单" 0,0 10665x6465 visible
//     Label lblHead(0) 60,60 600x195 "单位(C)" tag="12"
//     Label lblHead(2) ... hidden
//     FlexGrid GrdCol 120,900 9000x3000 rows=3/1 cols=82/1 row=1 col=1 top=1 left=1
//       [0] "" | "物资" | ...
//       [1] "" | "A01"{fg=#FF0000} | ...
#pragma once
#include <string>

namespace ui {

class Form;
class Control;

struct DumpOptions {
  bool hidden = true;            // include hidden controls (marked "hidden")
  bool gridCells = true;         // the cells of grids
  bool zeroWidthColumns = true;  // grid columns of width 0 (marked as such)
};

std::string Dump(const Form& form, const DumpOptions& options = {});
std::string Dump(const Control& control, const DumpOptions& options = {});

}  // namespace ui
