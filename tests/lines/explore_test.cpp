#include "fixture.h"
namespace lines_test {
namespace {
TEST_F(LinesTest, Explore) {
  NewSaleFor("C001");
  FrmSaleOrder& w = Sale();
  ClickCell(w, 1, G::colItem);
  std::cout << "place " << CellPlace(w) << "\n";
  Type("P101");
  std::cout << "text " << Order(w).TextOfCtrInput() << " focus " << InputHasFocus(w) << " name " << Input(w)->Name() << " left " << Input(w)->Left() << "\n";
  Tab();
  std::cout << "place " << CellPlace(w) << "\n";
  // Columns 0 to 81 are scanned, and only cells with text print, each as "col=text".
  for (int c = 0; c < 82; ++c) if (!Shown(w,1,c).empty()) std::cout << c << "=" << Shown(w,1,c) << " | ";
  Type("10"); Tab(); std::cout << "after qty place " << CellPlace(w) << "\n";
  for (int c = 0; c < 82; ++c) if (!Shown(w,1,c).empty()) std::cout << c << "=" << Shown(w,1,c) << " | ";
  std::cout << "\ntotals 23=" << Total(w,23) << " 25=" << Total(w,25) << " 31=" << Total(w,31);
  std::cout << "\nnote " << w.lblNote(1).Caption() << "\n";
  for (auto& b : Boxes()) std::cout << "box " << b << "\n";
}
}  // namespace
}  // namespace lines_test
