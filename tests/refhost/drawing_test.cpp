// The host's drawing and key functions: what each one leaves in the drawing record of the window it
// drew on, that every context, pen and brush goes back, and keys posted to a window.
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/record.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "platform/ui/subclass.h"

namespace {

using gdi::RECT;
using gdi::RGB;
using gdi::Shape;
using Kind = gdi::Shape::Kind;
using host::Long;

// Lays out controls in twips; at the 15 twips per pixel the records show after Screen::Reset, the
// grid's origin is pixel (10, 40), and the expected coordinates below rely on that.
class Sheet : public ui::Form {
 public:
  Sheet() : ui::Form("frmSheet") {
    Move(0, 0, 9000, 6000);
    grid.Move(150, 600, 6000, 3000);
    memo.Move(150, 4000, 3000, 300);
    other.Move(3300, 4000, 3000, 300);
    ok.Move(6500, 4000, 1200, 360);
  }
  ui::FlexGrid grid{this, "GrdCol"};
  ui::TextBox memo{this, "txtMemo"};
  ui::TextBox other{this, "txtOther"};
  ui::CommandButton ok{this, "cmdOK"};
};

class Drawing : public refhost_test::HostTest {
 protected:
  // The sheet is shown and its events run before the records are cleared, so its first paint is in
  // no test's record; the leak count is taken last as the baseline TearDown compares against.
  void SetUp() override {
    HostTest::SetUp();
    ui::Screen::Reset();
    ui::TestResponder::install();
    sheet.Show();
    ui::DoEvents();
    gdi::ClearAllRecords();
    gdi::ClearFaults();
    leaksBefore = gdi::LeakCount();
    fns = host->BaseClass()->PublicFunctions();
  }
  // Each test must give back every context, pen and brush it took and leave no misuse noted; the
  // screen is reset again so a changed pixel size does not reach the next test.
  void TearDown() override {
    EXPECT_EQ(gdi::LeakCount(), leaksBefore) << (gdi::Leaks().empty() ? "" : gdi::Leaks().back());
    EXPECT_TRUE(gdi::Faults().empty()) << gdi::Faults().front();
    ui::Screen::Reset();
    HostTest::TearDown();
  }

  // Draws through a context of the window the way the library's paint handlers do.
  template <class F>
  void onContext(ui::HWND hwnd, F draw) {
    // The context is released after draw returns, so the record starts with GetDC and ends with
    // ReleaseDC around what the function drew.
    gdi::HDC dc = gdi::GetDC(hwnd);
    ASSERT_NE(dc, 0);
    draw(static_cast<Long>(dc));
    gdi::ReleaseDC(hwnd, dc);
  }

  // The window's record with context numbers left out, so that it reads the same whatever ran before.
  static std::vector<std::string> record(ui::HWND hwnd) {
    std::vector<std::string> out;
    // Context numbers change from run to run; replacing "dc" plus digits with "dc" makes records
    // comparable.
    for (const auto& line : gdi::Record(hwnd)) out.push_back(std::regex_replace(line, std::regex("dc[0-9]+"), "dc"));
    return out;
  }

  Sheet sheet;
  com::ComPtr<host::PublicFunctions> fns;
  int leaksBefore = 0;
};

// ---- lines and bars -----------------------------------------------------------------------------------

TEST_F(Drawing, GridLineIsOnePixelInTheColourAtTheNearestPixel) {
  const ui::HWND h = sheet.grid.hWnd();
  // The record writes the colour 0x0000FF as #FF0000; x 150 and 3000 become pixels 10 and 200, and
  // the old pen is selected back after the line.
  onContext(h, [&](Long dc) { fns->DrawGridLine(dc, 150, 22, 3000, 23, 0x0000FF); });
  EXPECT_EQ(record(h), (std::vector<std::string>{
                           "GetDC -> dc",
                           "SelectObject(dc, pen(solid,1,#FF0000)) -> pen(solid,1,#000000)",
                           "MoveToEx(dc, 10, 1)",  // 22 twips is nearer 1 pixel, 23 nearer 2
                           "LineTo(dc, 200, 2)",
                           "SelectObject(dc, pen(solid,1,#000000)) -> pen(solid,1,#FF0000)",
                           "ReleaseDC(dc) -> 1",
                       }));

  // Other screens have other pixels; a system colour is the colour it names.
  gdi::ClearRecord(h);
  // With 12 twips per pixel across and 20 down, x 120 and 1200 become 10 and 100, and y 200
  // becomes 10.
  ui::Screen::SetTwipsPerPixel(12, 20);
  onContext(h, [&](Long dc) { fns->DrawGridLine(dc, 120, 200, 1200, 200, static_cast<Long>(ui::vbButtonFace)); });
  const auto shapes = gdi::Shapes(h);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].box, (RECT{10, 10, 100, 10}));
  EXPECT_EQ(shapes[0].color, RGB(192, 192, 192));
}

TEST_F(Drawing, CellBoxLineIsCutToTheUpdateRectangle) {
  struct Case {
    const char* what;
    Long x1, y1, x2, y2;  // twips
    host::Rect update;    // pixels
    std::vector<RECT> drawn;
  };
  // Twips divide by 15 while update rectangles are in pixels with right and bottom excluded; the
  // slanting line (0,0) to (100,100) keeps only its part where x is at least 20 and y under 50,
  // giving (20,20) to (50,50).
  const std::vector<Case> cases = {
      {"inside", 150, 300, 1500, 300, {0, 0, 200, 100}, {{10, 20, 100, 20}}},
      {"across both edges", 0, 300, 3000, 300, {50, 0, 120, 100}, {{50, 20, 120, 20}}},
      {"drawn backwards", 3000, 300, 0, 300, {50, 0, 120, 100}, {{50, 20, 120, 20}}},
      {"vertical, top cut", 750, 0, 750, 1500, {0, 40, 200, 60}, {{50, 40, 50, 60}}},
      {"on the excluded bottom edge", 150, 900, 1500, 900, {0, 0, 200, 60}, {}},
      {"beside the rectangle", 3000, 0, 3000, 1500, {0, 0, 200, 100}, {}},
      {"empty update rectangle", 150, 300, 1500, 300, {0, 0, 0, 0}, {}},
      {"slanting, cut to its part inside", 0, 0, 1500, 1500, {20, 0, 200, 50}, {{20, 20, 50, 50}}},
  };
  const ui::HWND h = sheet.grid.hWnd();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gdi::ClearRecord(h);
    host::Rect update = c.update;
    // 0xFF0000 is expected back as RGB(0, 0, 255), with the bytes in the other order.
    onContext(h, [&](Long dc) { fns->DrawCellBox(dc, c.x1, c.y1, c.x2, c.y2, 0xFF0000, update, 0, 0, 0); });
    std::vector<RECT> drawn;
    for (const auto& s : gdi::Shapes(h)) {
      EXPECT_EQ(s.kind, Kind::Line);
      EXPECT_EQ(s.color, RGB(0, 0, 255));
      drawn.push_back(s.box);
    }
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST_F(Drawing, FlatBarIsFilledOrOnlyOutlined) {
  const ui::HWND h = sheet.hWnd();
  onContext(h, [&](Long dc) {
    // 6000,615 and 6030,4545 twips become pixels 400,41 and 402,303; -1 fills the bar, 0 draws
    // only its outline.
    fns->DrawFlatBar(dc, 6000, 615, 6030, 4545, 0x808080, -1);  // a shadow bar
    fns->DrawFlatBar(dc, 135, 585, 6000, 3900, 0x00FF00, 0);    // a frame
    fns->DrawFlatBar(dc, 300, 300, 150, 150, 0, -1);            // corners given the other way round
  });
  const auto shapes = gdi::Shapes(h);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].kind, Kind::Fill);
  EXPECT_EQ(shapes[0].box, (RECT{400, 41, 402, 303}));
  EXPECT_EQ(shapes[0].fill, RGB(128, 128, 128));
  EXPECT_EQ(shapes[1].kind, Kind::Frame);
  EXPECT_EQ(shapes[1].box, (RECT{9, 39, 400, 260}));
  EXPECT_EQ(shapes[1].color, RGB(0, 255, 0));
  // The reversed corners 300,300 and 150,150 come out ordered as (10,10) to (20,20).
  EXPECT_EQ(shapes[2].box, (RECT{10, 10, 20, 20}));
}

TEST_F(Drawing, FrameRectIsDrawnOnTheWindowInTheShadowColour) {
  const ui::HWND h = sheet.hWnd();
  // Takes a window, not a context, and gets and releases the context itself; 6150 twips gives the
  // right edge 410.
  fns->DrawFrameRect(h, 135, 585, 6150, 3900);
  EXPECT_EQ(record(h), (std::vector<std::string>{
                           "GetDC -> dc",
                           "FrameRect(dc, 9, 39, 410, 260, brush(#808080))",
                           "ReleaseDC(dc) -> 1",
                       }));
}

// ---- drop-down buttons ---------------------------------------------------------------------------------

TEST_F(Drawing, DropButtonIsARaisedFaceWithADownArrow) {
  const ui::HWND h = sheet.hWnd();
  host::Rect update{0, 0, 600, 400};
  const Long face = static_cast<Long>(gdi::GetSysColor(gdi::COLOR_BTNFACE));
  // 285 twips wide, 300 high, at pixel (100, 40): the button covers x 100 to 118, y 40 to 59.
  onContext(h, [&](Long dc) { fns->DrawCellFrame(dc, 1500, 600, 285, 300, 0, update, face, 0, 0, 0); });
  const auto shapes = gdi::Shapes(h);
  // One fill, six edge lines and four arrow rows make eleven shapes; the fill ends at 119 and 60
  // because its right and bottom are exclusive.
  ASSERT_EQ(shapes.size(), 11u);
  EXPECT_EQ(shapes[0].kind, Kind::Fill);
  EXPECT_EQ(shapes[0].box, (RECT{100, 40, 119, 60}));
  EXPECT_EQ(shapes[0].fill, RGB(192, 192, 192));
  struct Edge {
    RECT line;
    gdi::COLORREF color;
  };
  const std::vector<Edge> edges = {
      {{100, 40, 118, 40}, RGB(255, 255, 255)},  // lit top and left
      {{100, 40, 100, 59}, RGB(255, 255, 255)},
      {{100, 59, 119, 59}, RGB(64, 64, 64)},  // dark bottom and right
      {{118, 40, 118, 59}, RGB(64, 64, 64)},
      {{101, 58, 118, 58}, RGB(128, 128, 128)},  // shadow inside them
      {{117, 41, 117, 58}, RGB(128, 128, 128)},
  };
  for (std::size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(shapes[1 + i].box, edges[i].line) << i;
    EXPECT_EQ(shapes[1 + i].color, edges[i].color) << i;
  }
  // The arrow: rows of 7, 5, 3 and 1 pixels, each centred under the one above.
  for (int row = 0; row < 4; ++row) {
    // Row 0 runs from 105 to 112 at y 48; each next row is two pixels shorter and one lower, with
    // left plus right kept at 217.
    const Shape& s = shapes[7 + static_cast<std::size_t>(row)];
    EXPECT_EQ(s.color, RGB(0, 0, 0));
    EXPECT_EQ(s.box.top, 48 + row);
    EXPECT_EQ(s.box.right - s.box.left, 7 - 2 * row);
    EXPECT_EQ(s.box.left + s.box.right, 2 * 108 + 1);
  }
}

TEST_F(Drawing, DropButtonDrawsOnlyInsideTheUpdateRectangle) {
  const ui::HWND h = sheet.hWnd();
  const Long face = static_cast<Long>(gdi::GetSysColor(gdi::COLOR_BTNFACE));
  // An update rectangle ending at 109 cuts the button down the middle.
  host::Rect leftHalf{0, 0, 109, 400};
  onContext(h, [&](Long dc) { fns->DrawCellFrame(dc, 1500, 600, 285, 300, 0, leftHalf, face, 0, 0, 0); });
  const auto shapes = gdi::Shapes(h);
  ASSERT_FALSE(shapes.empty());
  for (const auto& s : shapes) {
    EXPECT_LE(std::max(s.box.left, s.box.right), 109);
    EXPECT_GE(std::min(s.box.left, s.box.right), 100);
  }
  // The fill keeps its left, top and bottom but stops at the update rectangle's right edge.
  EXPECT_EQ(shapes[0].box, (RECT{100, 40, 109, 60}));

  gdi::ClearRecord(h);
  host::Rect elsewhere{300, 0, 400, 400};
  onContext(h, [&](Long dc) { fns->DrawCellFrame(dc, 1500, 600, 285, 300, 0, elsewhere, face, 0, 0, 0); });
  EXPECT_TRUE(gdi::Shapes(h).empty());
}

// ---- pictures ------------------------------------------------------------------------------------------

TEST_F(Drawing, VoidStampIsRedFramedTextOnTheWindow) {
  const ui::HWND h = sheet.grid.hWnd();
  // 1500 and 240 twips put the stamp at pixel (100, 16) of the grid; the outer frame is 151 by 70
  // pixels and the inner one is inset by 4 on each side.
  fns->DrawResPicture(h, 1500, 240, 1024);
  fns->ReleaseResPicture(1024);
  const auto shapes = gdi::Shapes(h);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].kind, Kind::Rectangle);
  EXPECT_EQ(shapes[0].box, (RECT{100, 16, 251, 86}));  // what the bill windows repaint to wipe it
  EXPECT_EQ(shapes[0].width, 2);
  EXPECT_TRUE(shapes[0].hollow);
  EXPECT_EQ(shapes[1].kind, Kind::Rectangle);
  EXPECT_EQ(shapes[1].box, (RECT{104, 20, 247, 82}));
  EXPECT_TRUE(shapes[1].hollow);
  EXPECT_EQ(shapes[2].kind, Kind::Text);
  EXPECT_EQ(shapes[2].text, "作废");
  // Two characters of 12 by 16 pixels in the grid's font, in the middle of the frame.
  EXPECT_EQ(shapes[2].box.left, 100 + (151 - 24) / 2);
  EXPECT_EQ(shapes[2].box.top, 16 + (70 - 16) / 2);
  for (const auto& s : shapes) EXPECT_EQ(s.color, RGB(255, 0, 0));
  EXPECT_EQ(gdi::Record(h).front().rfind("GetDC", 0), 0u);
  EXPECT_EQ(gdi::Record(h).back().rfind("ReleaseDC", 0), 0u);
}

TEST_F(Drawing, OtherPicturesAreABoxWithTheirNumber) {
  const ui::HWND h = sheet.hWnd();
  // Picture 1022 at pixel (10, 10) gives a 32 by 32 frame with its number written inside.
  fns->DrawResPicture(h, 150, 150, 1022);
  const auto shapes = gdi::Shapes(h);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].kind, Kind::Frame);
  EXPECT_EQ(shapes[0].box, (RECT{10, 10, 42, 42}));
  EXPECT_EQ(shapes[1].text, "1022");
}

TEST_F(Drawing, PicturesAreLoadedByIdAndKind) {
  // Kinds 0, 1 and 2 give 1, 3 and 4; kind 3 and ID 0 throw, and only the three loads that
  // succeeded are recorded.
  EXPECT_EQ(fns->LoadResPicture(1022, 0), (ui::Picture{1022, 1}));
  EXPECT_EQ(fns->LoadResPicture(139, 1), (ui::Picture{139, 3}));
  EXPECT_EQ(fns->LoadResPicture(2001, 2), (ui::Picture{2001, 4}));
  EXPECT_THROW(fns->LoadResPicture(0, 0), host::Error);
  EXPECT_THROW(fns->LoadResPicture(2001, 3), host::Error);
  EXPECT_EQ(host->BaseClassObject().Record().picturesLoaded, (std::vector<Long>{1022, 139, 2001}));
}

// ---- repainting ----------------------------------------------------------------------------------------

TEST_F(Drawing, RepaintRectPaintsThatPartOfTheWindowThroughItsSubclasses) {
  ui::WindowSubclass sub;
  sub.hWnd(sheet.hWnd());
  sub.AddMessage(ui::WM_PAINT);
  std::vector<RECT> painted;
  // Records the update rectangle of each WM_PAINT before passing the message on, so painted holds
  // what was to be repainted.
  sub.WndProc = [&](ui::UINT m, ui::WPARAM w, ui::LPARAM l, ui::LRESULT& result) {
    RECT r;
    ui::GetUpdateRect(sheet.hWnd(), &r, false);
    painted.push_back(r);
    result = sub.CallWndProc(m, w, l);
  };
  Long left = 150, top = 300, right = 1500, bottom = 600;
  // 150,300,1500,600 become 10,20,100,40 pixels, yet the painted rectangle reaches 101 and 41, so
  // the given right and bottom edges are painted too; the corners passed by reference stay
  // unchanged.
  EXPECT_EQ(fns->RepaintRect(sheet.hWnd(), left, top, right, bottom), 1);
  EXPECT_EQ(painted, (std::vector<RECT>{{10, 20, 101, 41}}));
  EXPECT_FALSE(sheet.HasUpdateRect());
  EXPECT_EQ(left, 150);

  // A hidden window keeps the rectangle to paint until it is shown again.
  painted.clear();
  sheet.Visible(false);
  fns->RepaintRect(sheet.hWnd(), left, top, right, bottom);
  EXPECT_TRUE(painted.empty());
  EXPECT_TRUE(sheet.HasUpdateRect());
  sheet.Visible(true);
  // Showing the window and running its events paints the kept rectangle once.
  ui::DoEvents();
  EXPECT_EQ(painted.size(), 1u);
}

// ---- keys ----------------------------------------------------------------------------------------------

TEST_F(Drawing, PostedBackspaceRefusesTheCharacterJustTyped) {
  // A dialog's box that takes no "$": its Change event sends Backspace to itself.
  sheet.memo.Change = [&] {
    if (sheet.memo.Text().find('$') != std::string::npos)
      fns->PostKey(sheet.memo.hWnd(), static_cast<host::Integer>(ui::key::Back));
  };
  ui::HookHe hook;
  hook.hWnd(sheet.hWnd());
  std::vector<std::pair<ui::UINT, ui::WPARAM>> seen;
  // Records each message the hook passes on, with its word parameter, so the last three are those
  // of the posted key.
  hook.OnMessage = [&](ui::HWND, ui::UINT msg, ui::WPARAM w, ui::LPARAM, std::int32_t&) { seen.push_back({msg, w}); };
  sheet.memo.SetFocus();
  ui::input::typeText("12$");
  // typeText runs the queued messages itself, so the posted Backspace removes the "$" before it
  // returns and nothing stays pending.
  EXPECT_EQ(sheet.memo.Text(), "12");
  EXPECT_EQ(ui::PendingMessages(), 0u);
  // The hook saw the posted key as a typed one: down, its character, up.
  ASSERT_GE(seen.size(), 3u);
  const std::vector<std::pair<ui::UINT, ui::WPARAM>> last(seen.end() - 3, seen.end());
  EXPECT_EQ(last, (std::vector<std::pair<ui::UINT, ui::WPARAM>>{
                      {ui::WM_KEYDOWN, 8}, {ui::WM_CHAR, 8}, {ui::WM_KEYUP, 8}}));
}

TEST_F(Drawing, PostedKeysWaitForDoEvents) {
  sheet.memo.Text("ab");
  sheet.memo.SelStart(2);
  // Posting queues three messages and changes nothing until DoEvents runs them; then the character
  // before the caret at 2 is deleted.
  fns->PostKey(sheet.memo.hWnd(), 8);
  EXPECT_EQ(sheet.memo.Text(), "ab");
  EXPECT_EQ(ui::PendingMessages(), 3u);
  ui::DoEvents();
  EXPECT_EQ(sheet.memo.Text(), "a");
}

TEST_F(Drawing, DialogKeysActAtKeyDownAndTypeNothing) {
  std::vector<int> typed;
  sheet.memo.KeyPress = [&](int& c) { typed.push_back(c); };
  int clicks = 0;
  // Default(true) makes cmdOK the button that Enter clicks.
  sheet.ok.Default(true);
  sheet.ok.Click = [&] { ++clicks; };
  sheet.memo.SetFocus();

  fns->PostKey(sheet.memo.hWnd(), 9);  // Tab moves on
  ui::DoEvents();
  EXPECT_EQ(ui::Screen::ActiveControl(), &sheet.other);

  fns->PostKey(sheet.memo.hWnd(), 13);  // Enter clicks the default button
  ui::DoEvents();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(typed.empty());

  fns->PostKey(sheet.memo.hWnd(), 'A');  // a letter types its character
  ui::DoEvents();
  // The letter key 'A' reaches KeyPress as the character 'a', while Tab and Enter reached no
  // KeyPress at all.
  EXPECT_EQ(typed, std::vector<int>{'a'});
}

// ---- words of a message parameter ----------------------------------------------------------------------

TEST_F(Drawing, WordsOfAMessageParameterAreSigned) {
  struct Case {
    int lo, hi;
  };
  // Both words are read as signed 16-bit values: 32767 and -32768 are the ends of that range, and
  // -1 must not come back as 65535.
  for (const Case c : {Case{10, 20}, Case{-5, -1}, Case{32767, -32768}, Case{0, 0}}) {
    const auto lParam = static_cast<Long>(ui::MAKELPARAM(c.lo, c.hi));
    EXPECT_EQ(fns->LoWordOf(lParam), c.lo) << c.lo << "," << c.hi;
    EXPECT_EQ(fns->HiWordOf(lParam), c.hi) << c.lo << "," << c.hi;
  }
}

// ---- bad input ----------------------------------------------------------------------------------------

TEST_F(Drawing, DeadContextsAndWindowsAreRefusedWithNothingLeft) {
  // A context released at once is no longer valid, and 7 names no window.
  gdi::HDC dead = gdi::GetDC(sheet.hWnd());
  gdi::ReleaseDC(sheet.hWnd(), dead);
  const Long noWindow = 7;
  host::Rect all{0, 0, 600, 400};
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"DrawGridLine", [&] { fns->DrawGridLine(dead, 0, 0, 150, 150, 0); }},
      {"DrawCellBox", [&] { fns->DrawCellBox(dead, 0, 0, 150, 150, 0, all, 0, 0, 0); }},
      {"DrawFlatBar", [&] { fns->DrawFlatBar(0, 0, 0, 150, 150, 0, -1); }},
      {"DrawCellFrame", [&] { fns->DrawCellFrame(dead, 0, 0, 285, 300, 0, all, 0, 0, 0, 0); }},
      {"DrawFrameRect", [&] { fns->DrawFrameRect(noWindow, 0, 0, 150, 150); }},
      {"DrawResPicture", [&] { fns->DrawResPicture(0, 0, 0, 1024); }},
      {"RepaintRect",
       [&] {
         Long l = 0, t = 0, r = 150, b = 150;
         fns->RepaintRect(noWindow, l, t, r, b);
       }},
      {"PostKey", [&] { fns->PostKey(noWindow, 8); }},
      {"PostKey with no key", [&] { fns->PostKey(sheet.memo.hWnd(), 0); }},
      {"PostKey beyond the keys", [&] { fns->PostKey(sheet.memo.hWnd(), 300); }},
  };
  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    // Each bad call must throw host::Error and give back anything it took before throwing.
    EXPECT_THROW(call(), host::Error);
    EXPECT_EQ(gdi::LeakCount(), leaksBefore);
  }
  // No refused PostKey left a message queued.
  EXPECT_EQ(ui::PendingMessages(), 0u);
  gdi::ClearFaults();  // the refused contexts were noted as misuse; that is expected here
}

}  // namespace
