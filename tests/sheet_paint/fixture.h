// A sale window on the demo database, shown and arranged, with the controller's painting on.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "controller/fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/record.h"
#include "platform/ui/messages.h"

namespace sheet_paint_test {

class ShownBillTest : public controller_test::BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    w = &Open();
    w->Show();
    order().blnRefresh = true;
    ui::DoEvents();
  }

  brennick::clsOrder& order() { return *w->Controller(); }

  // Paints the window and its grid afresh, with only this paint in the records.
  void Repaint() {
    gdi::ClearAllRecords();
    ui::InvalidateRect(w->hWnd(), nullptr, true);
    ui::InvalidateRect(w->GrdCol.hWnd(), nullptr, true);
    ui::DoEvents();
  }

  static std::vector<gdi::Shape> ShapesOf(ui::HWND hwnd, gdi::Shape::Kind kind, gdi::COLORREF color) {
    std::vector<gdi::Shape> out;
    for (const gdi::Shape& s : gdi::Shapes(hwnd))
      if (s.kind == kind && s.color == color) out.push_back(s);
    return out;
  }

  controller_test::TestBillWindow* w = nullptr;
};

}  // namespace sheet_paint_test
