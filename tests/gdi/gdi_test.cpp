// Drawing: what was drawn on which window, in order, and that every context, pen and brush was
// given back.
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include "platform/gdi/record.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "platform/ui/subclass.h"

namespace {

// Borderless form holding one grid, sized in twips. The record shows 15 twips to the pixel, so
// this form is 400 by 300 pixels and the grid starts 10 pixels in from its corner.
class Sheet : public ui::Form {
 public:
  Sheet() : ui::Form("frmSheet") {
    BorderStyle(0);
    Move(0, 0, 6000, 4500);
    grid.Move(150, 150, 3000, 1500);
  }
  ui::FlexGrid grid{this, "GrdCol"};
};

// Every test starts with empty records and no faults. TearDown then checks that no device context,
// pen or brush is left outstanding and that no misuse was recorded, so tests that cause faults on
// purpose clear them before they end.
class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::TestResponder::install();
    // Showing the form and pumping events lets its first paint happen before the records are
    // cleared, so a test's record holds only what the test itself drew.
    f.Show();
    ui::DoEvents();
    gdi::ClearAllRecords();
    gdi::ClearFaults();
    // The baseline lets TearDown compare against whatever was already outstanding, rather than
    // against zero.
    leaksBefore = gdi::LeakCount();
  }
  void TearDown() override {
    EXPECT_EQ(gdi::LeakCount(), leaksBefore) << (gdi::Leaks().empty() ? "" : gdi::Leaks().back());
    EXPECT_TRUE(gdi::Faults().empty()) << gdi::Faults().front();
  }
  Sheet f;
  int leaksBefore = 0;
};

TEST_F(GdiTest, LinesAreRecordedOnTheirWindowWithThePenInForce) {
  ui::HWND h = f.grid.hWnd();
  gdi::HDC dc = gdi::GetDC(h);
  ASSERT_NE(dc, 0);
  gdi::HPEN blue = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 255));
  gdi::HGDIOBJ old = gdi::SelectObject(dc, blue);
  gdi::MoveToEx(dc, 0, 16, nullptr);
  gdi::LineTo(dc, 200, 16);
  gdi::SelectObject(dc, old);
  gdi::DeleteObject(blue);
  gdi::ReleaseDC(h, dc);

  // Contexts are numbered per window, starting at dc1. SelectObject reports the object it
  // replaces, which is first a default one-pixel solid black pen, and ReleaseDC reports 1 for a
  // context given back to its own window.
  EXPECT_EQ(gdi::Record(h), (std::vector<std::string>{
                                "GetDC -> dc1",
                                "SelectObject(dc1, pen(solid,1,#0000FF)) -> pen(solid,1,#000000)",
                                "MoveToEx(dc1, 0, 16)",
                                "LineTo(dc1, 200, 16)",
                                "SelectObject(dc1, pen(solid,1,#000000)) -> pen(solid,1,#0000FF)",
                                "ReleaseDC(dc1) -> 1",
                            }));
  // A line becomes one shape whose box runs from the MoveToEx point to the LineTo point, coloured
  // by the pen selected when LineTo ran.
  auto shapes = gdi::Shapes(h);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].box, (gdi::RECT{0, 16, 200, 16}));
  EXPECT_EQ(shapes[0].color, gdi::RGB(0, 0, 255));
  // Records are kept per window handle, so drawing on the grid's own window leaves the form's
  // record empty.
  EXPECT_TRUE(gdi::Record(f.hWnd()).empty());  // nothing on the form itself
}

// An XOR marker drawn twice at the same x erases itself. Both passes are still recorded as shapes,
// each with its raster mode and pen width.
TEST_F(GdiTest, XorDragMarkerIsDrawnAndErasedWithEverythingRestored) {
  ui::HWND h = f.grid.hWnd();
  auto marker = [&](int x) {
    gdi::HDC dc = gdi::GetDC(h);
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 3, gdi::RGB(255, 255, 255));
    gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    int oldRop = gdi::SetROP2(dc, gdi::R2_XORPEN);
    gdi::MoveToEx(dc, x, 0, nullptr);
    gdi::LineTo(dc, x, 96);
    gdi::SetROP2(dc, oldRop);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(pen);
    gdi::ReleaseDC(h, dc);
  };
  marker(64);
  marker(64);
  auto shapes = gdi::Shapes(h);
  ASSERT_EQ(shapes.size(), 2u);
  for (const auto& s : shapes) {
    EXPECT_EQ(s.rop, gdi::R2_XORPEN);
    EXPECT_EQ(s.width, 3);
  }
  // Each marker call makes 8 entries: GetDC, SelectObject, SetROP2, MoveToEx, LineTo, SetROP2,
  // SelectObject and ReleaseDC. Entry 2 is therefore the first SetROP2, and entry 8 opens the
  // second call, whose context is dc2 because numbers are not reused after a release.
  EXPECT_EQ(gdi::Record(h)[2], "SetROP2(dc1, R2_XORPEN) -> R2_COPYPEN");
  EXPECT_EQ(gdi::Record(h)[8], "GetDC -> dc2");
}

TEST_F(GdiTest, HandlesNotGivenBackAreLeaksAndMisuseIsAFault) {
  ui::HWND h = f.grid.hWnd();
  gdi::HDC dc = gdi::GetDC(h);
  gdi::HBRUSH grey = gdi::CreateSolidBrush(gdi::RGB(192, 192, 192));
  gdi::SelectObject(dc, grey);
  // The context and the brush are both outstanding, giving two leaks over the baseline.
  EXPECT_EQ(gdi::LeakCount(), leaksBefore + 2);
  EXPECT_FALSE(gdi::DeleteObject(grey));       // still selected
  EXPECT_EQ(gdi::ReleaseDC(f.hWnd(), dc), 0);  // not that window's context
  // Deleting a selected object and releasing through the wrong window are the first two faults;
  // drawing on the released context below is the third.
  ASSERT_EQ(gdi::Faults().size(), 2u);
  EXPECT_NE(gdi::Faults()[0].find("selected"), std::string::npos);
  EXPECT_EQ(gdi::ReleaseDC(h, dc), 1);
  EXPECT_FALSE(gdi::LineTo(dc, 1, 1));  // drawing on a released context
  // Once the context is released the brush is no longer selected, so it can be deleted. That
  // returns the leak count to the baseline that TearDown checks.
  EXPECT_TRUE(gdi::DeleteObject(grey));
  EXPECT_TRUE(gdi::DeleteObject(gdi::GetStockObject(gdi::BLACK_PEN)));  // stock objects: nothing to do
  EXPECT_EQ(gdi::Faults().size(), 3u);
  gdi::ClearFaults();
}

TEST_F(GdiTest, RectanglesAndFillsCarryTheirBrushAndAContextNeedsALiveWindow) {
  ui::HWND h = f.hWnd();
  gdi::HDC dc = gdi::GetDC(h);
  gdi::HBRUSH shadow = gdi::CreateSolidBrush(gdi::RGB(128, 128, 128));
  gdi::RECT r{10, 20, 30, 40};
  // FillRect takes its brush directly, without selecting it. The shape it leaves carries that
  // brush's colour as its fill.
  EXPECT_EQ(gdi::FillRect(dc, &r, shadow), 1);
  // With the stock null brush selected, Rectangle is recorded as hollow.
  gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_BRUSH));
  gdi::Rectangle(dc, 0, 0, 50, 50);
  gdi::SelectObject(dc, oldBrush);
  gdi::DeleteObject(shadow);
  gdi::ReleaseDC(h, dc);
  auto shapes = gdi::Shapes(h);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].kind, gdi::Shape::Kind::Fill);
  EXPECT_EQ(shapes[0].fill, gdi::RGB(128, 128, 128));
  EXPECT_EQ(shapes[1].kind, gdi::Shape::Kind::Rectangle);
  EXPECT_TRUE(shapes[1].hollow);

  // After the form is unloaded its grid's handle is no longer a live window, so GetDC on it
  // returns 0 and records a fault, which is cleared here.
  ui::HWND gone = f.grid.hWnd();
  ASSERT_TRUE(ui::Unload(f));
  EXPECT_EQ(gdi::GetDC(gone), 0);
  gdi::ClearFaults();
}

TEST_F(GdiTest, SystemColoursComeFromAFixedTable) {
  struct Case {
    int index;
    gdi::COLORREF color;
  };
  // Index 99 is not in the table and yields 0.
  for (Case c : {Case{gdi::COLOR_BTNFACE, gdi::RGB(192, 192, 192)}, Case{gdi::COLOR_BTNSHADOW, gdi::RGB(128, 128, 128)},
                 Case{gdi::COLOR_WINDOW, gdi::RGB(255, 255, 255)}, Case{gdi::COLOR_WINDOWTEXT, 0},
                 Case{gdi::COLOR_HIGHLIGHT, gdi::RGB(0, 0, 128)}, Case{99, 0}})
    EXPECT_EQ(gdi::GetSysColor(c.index), c.color) << c.index;
  // A value with the top bit set is looked up in the system table, here giving the button-face
  // grey. An ordinary RGB value passes through unchanged.
  EXPECT_EQ(gdi::ResolveColor(0x8000000Fu), gdi::RGB(192, 192, 192));
  EXPECT_EQ(gdi::ResolveColor(gdi::RGB(1, 2, 3)), gdi::RGB(1, 2, 3));
}

TEST_F(GdiTest, AnOverlayDrawnAfterTheGridPaintsItselfComesAfterItInTheRecord) {
  // The bill grid's way: subclass the paint, let the grid paint, then draw the rules over it.
  ui::WindowSubclass sub;
  ui::HWND h = f.grid.hWnd();
  sub.hWnd(h);
  sub.AddMessage(ui::WM_PAINT);
  ui::RECT update{};
  sub.WndProc = [&](ui::UINT m, ui::WPARAM w, ui::LPARAM l, ui::LRESULT& result) {
    // The update rectangle must be read before the grid paints, because that paint validates the
    // region, which is why HasUpdateRect is false afterwards.
    ui::GetUpdateRect(h, &update, false);
    result = sub.CallWndProc(m, w, l);
    gdi::HDC dc = gdi::GetDC(h);
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(0, 0, 255));
    gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
    gdi::MoveToEx(dc, update.left, 10, nullptr);
    gdi::LineTo(dc, update.right, 10);
    // SelectObject hands back the test's pen while restoring the old one, so that pen is deleted
    // here and nothing leaks.
    gdi::DeleteObject(gdi::SelectObject(dc, old));
    gdi::ReleaseDC(h, dc);
  };
  ui::RECT part{20, 0, 80, 50};
  ui::InvalidateRect(h, &part, true);
  ui::DoEvents();
  auto rec = gdi::Record(h);
  ASSERT_GE(rec.size(), 2u);
  // The grid's own paint of the invalidated part is recorded first, and the overlay follows it
  // with a line spanning that part: x from 20 to 80, at y 10.
  EXPECT_EQ(rec[0], "paint(20,0,80,50)");
  EXPECT_EQ(rec[1], "GetDC -> dc1");
  EXPECT_EQ(gdi::Shapes(h).at(0).box, (gdi::RECT{20, 10, 80, 10}));
  EXPECT_FALSE(f.grid.HasUpdateRect());
}

TEST_F(GdiTest, FormDrawingMethodsGoIntoTheRecordInPixels) {
  f.DrawWidth(2);
  // Coordinates are in twips and recorded in pixels: 150 becomes 10, 1500 becomes 100 and 300
  // becomes 20. A line given no colour is recorded in black, and a filled box is recorded as "Line
  // BF".
  f.Line(150, 150, 1500, 150, gdi::RGB(0, 128, 0));
  f.Line(0, 0, 300, 300, std::nullopt, ui::DrawingSurface::LineBox::FilledBox);
  f.Cls();
  EXPECT_EQ(gdi::Record(f.hWnd()),
            (std::vector<std::string>{"Line(10, 10, 100, 10, #008000)", "Line BF(0, 0, 20, 20, #000000)", "Cls"}));
  EXPECT_EQ(gdi::Shapes(f.hWnd()).at(0).width, 2);
  // The line width comes from DrawWidth, and Cls is recorded and puts CurrentX back to 0.
  EXPECT_EQ(f.CurrentX(), 0);
}

}  // namespace
