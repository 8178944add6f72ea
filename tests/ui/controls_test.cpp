// Intrinsic controls and control arrays.
#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"

namespace {

// A borderless form whose label array starts with element 0, the template that later loaded
// elements copy. The check box array starts with elements 0 and 1.
class Bill : public ui::Form {
 public:
  Bill() : ui::Form("frmBill") {
    BorderStyle(0);
    Move(0, 0, 9000, 6000);
    lblTotal.Add(0).Caption("合计");
    lblTotal(0).Move(100, 200, 800, 255);
    lblTotal(0).Alignment(ui::vbCenter);
    lblTotal(0).Tag("t");
    chkPrint.Add(0).Caption("待打印(&P)");
    chkPrint.Add(1).Caption("作废(&V)");
  }
  // Each array is given its form and the name that FullName and the error messages build on.
  ui::ControlArray<ui::Label> lblTotal{this, "lblTotal"};
  ui::ControlArray<ui::CheckBox> chkPrint{this, "chkPrint"};
  ui::ComboBox cmbInput{this, "cmbInput"};
};

using ControlsTest = UiTest;

TEST_F(ControlsTest, CheckBoxRaisesClickWhenItsValueChangesByCodeOrByTheUser) {
  Bill f;
  int clicks = 0;
  // An array's handler receives the index of the element that raised it.
  f.chkPrint.Click = [&](int index) {
    EXPECT_EQ(index, 1);
    ++clicks;
  };
  struct Step {
    int set;
    int clicksAfter;
  };
  // Setting the value it has raises nothing; every change does, grayed included.
  for (Step s : {Step{0, 0}, Step{1, 1}, Step{1, 1}, Step{2, 2}, Step{0, 3}}) {
    f.chkPrint(1).Value(s.set);
    EXPECT_EQ(clicks, s.clicksAfter) << "after setting " << s.set;
  }
  // Only values 0 to 2 are allowed.
  EXPECT_THROW(f.chkPrint(1).Value(3), ui::Error);
  f.Show();
  // A user click toggles between checked and unchecked and raises Click like a change by code.
  ui::input::click(f.chkPrint(1));
  EXPECT_EQ(f.chkPrint(1).Value(), 1);
  EXPECT_EQ(clicks, 4);
  ui::input::click(f.chkPrint(1));
  EXPECT_EQ(f.chkPrint(1).Value(), 0);
  EXPECT_EQ(clicks, 5);
}

TEST_F(ControlsTest, LoadedElementsCopyTheFirstElementStartHiddenAndKeepTheirIndex) {
  Bill f;
  f.Show();
  // Elements are loaded while the form is shown, so 82 loads plus element 0 give 83.
  for (int i = 1; i <= 82; ++i) f.lblTotal.Load(i);
  EXPECT_EQ(f.lblTotal.Count(), 83);
  EXPECT_EQ(f.lblTotal.LBound(), 0);
  EXPECT_EQ(f.lblTotal.UBound(), 82);
  ui::Label& l = f.lblTotal(40);
  EXPECT_EQ(l.Index(), 40);
  EXPECT_EQ(l.FullName(), "lblTotal(40)");
  EXPECT_EQ(l.Caption(), "合计");
  EXPECT_EQ(l.Alignment(), ui::vbCenter);
  EXPECT_EQ(l.Tag(), "t");
  EXPECT_EQ(l.Width(), 800);
  // A loaded element copies caption, alignment, tag and size from element 0 but starts hidden,
  // while element 0 stays visible.
  EXPECT_FALSE(l.Visible());
  EXPECT_TRUE(f.lblTotal(0).Visible());
  EXPECT_NE(l.hWnd(), f.lblTotal(39).hWnd());  // made while the form is loaded: a handle of its own

  // Unloading leaves a gap in the indices; only Exists and Count reflect it.
  f.lblTotal.Unload(40);
  EXPECT_FALSE(f.lblTotal.Exists(40));
  EXPECT_EQ(f.lblTotal.Count(), 82);
  f.lblTotal.Load(40);  // the hole can be filled again
  EXPECT_EQ(f.lblTotal.Count(), 83);
}

TEST_F(ControlsTest, ControlArrayMistakesAreTheirOwnErrors) {
  Bill f;
  struct Case {
    const char* what;
    std::function<void()> act;
    int number;
  };
  std::vector<Case> cases{
      {"load an index that exists", [&] { f.lblTotal.Load(0); }, ui::err::ObjectAlreadyLoaded},
      {"read a missing element", [&] { (void)f.lblTotal(7).Caption(); }, ui::err::ControlArrayElementMissing},
      {"unload a missing element", [&] { f.lblTotal.Unload(7); }, ui::err::ControlArrayElementMissing},
      {"unload a design-time element", [&] { f.lblTotal.Unload(0); }, ui::err::CannotUnloadNow},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.act();
      ADD_FAILURE() << "no error";
    } catch (const ui::Error& e) {
      EXPECT_EQ(e.number(), c.number) << e.what();
    }
  }
  // None of the failed calls added or removed an element.
  EXPECT_EQ(f.lblTotal.Count(), 1);
}

TEST_F(ControlsTest, ArrayEventsCarryTheIndexAndCreatedWiresEveryElement) {
  Bill f;
  std::vector<int> made;
  // Created fires for elements loaded later; element 0, which exists from the start, never reaches
  // it, so only index 3 is recorded.
  f.lblTotal.Created = [&](ui::Label& l) { made.push_back(l.Index()); };
  f.lblTotal.Change = [&](int i) { log("Change " + std::to_string(i)); };
  f.lblTotal.Load(3);
  f.lblTotal(3).Caption("12.00");
  f.lblTotal(3).Caption("12.00");  // same caption: no Change
  f.lblTotal(0).Caption("x");
  // An element's own handler runs first and the array's handler still runs after it, as the last
  // two events show.
  f.lblTotal(3).Change = [&] { log("own handler"); };  // an element's own handler keeps the array's
  f.lblTotal(3).Caption("13.00");
  EXPECT_EQ(made, std::vector<int>{3});
  EXPECT_EQ(events, (std::vector<std::string>{"Change 3", "Change 0", "own handler", "Change 3"}));
}

// A handler that detaches a listener still to come (its owner goes with it): the listener is not called;
// one attached meanwhile waits for the next raising.
TEST_F(ControlsTest, AListenerDetachedWhileTheEventRunsIsNotCalled) {
  ui::Event<> activate;
  ui::Subscription second, third;
  activate = [&] {
    log("owner");
    // Detaches the second listener before its turn; the third connects during the raising and is
    // first called on the next one.
    second.reset();
    third = activate.connect([&] { log("third"); });
  };
  ui::Subscription first = activate.connect([&] { log("first"); });
  second = activate.connect([&] { log("second"); });
  activate();
  EXPECT_EQ(events, (std::vector<std::string>{"owner", "first"}));
}

TEST_F(ControlsTest, LabelAutoSizeFollowsTheFontMetrics) {
  Bill f;
  ui::Label& l = f.lblTotal(0);
  l.AutoSize(true);
  l.Caption("单位(C)");  // 2 double-byte + 3 single-byte characters
  // At the default font a single-byte character is 90 wide and a double-byte one 180, and a line
  // is 240 high.
  EXPECT_EQ(l.Width(), 2 * 180 + 3 * 90);
  EXPECT_EQ(l.Height(), 240);
  // At size 18 both widths double, as does the line height.
  l.FontSize(18);  // a new font refits the caption already there
  EXPECT_EQ(l.Width(), 2 * 360 + 3 * 180);
  l.Caption("ab");
  EXPECT_EQ(l.Width(), 2 * 180);
  EXPECT_EQ(l.Height(), 480);
  EXPECT_EQ(f.TextWidth("a"), 90);
  // The form measures text the same way, counting one line height per line.
  EXPECT_EQ(f.TextHeight("a\nb"), 480);
}

TEST_F(ControlsTest, ComboBoxKeepsItemsDataAndSelection) {
  Bill f;
  ui::ComboBox& c = f.cmbInput;
  c.Style(2);
  int clicks = 0;
  c.Click = [&] { ++clicks; };
  c.AddItem("普通订单");
  // NewIndex is the position of the item added last, so the data goes with the item just added.
  c.ItemData(c.NewIndex(), 12);
  c.AddItem("加急订单");
  c.ItemData(c.NewIndex(), 13);
  // Inserting at position 0 shifts the later items, and their data moves with them: "加急订单" and its
  // 13 now sit at 2.
  c.AddItem("首选", 0);
  EXPECT_EQ(c.ListCount(), 3);
  EXPECT_EQ(c.List(0), "首选");
  EXPECT_EQ(c.ItemData(2), 13);
  EXPECT_EQ(c.List(9), "");  // reading past the items gives an empty text
  EXPECT_EQ(c.ListIndex(), -1);

  // Click is raised when the selection changes by code, not when the same index is set again.
  c.ListIndex(1);
  EXPECT_EQ(c.Text(), "普通订单");
  EXPECT_EQ(clicks, 1);
  c.ListIndex(1);
  EXPECT_EQ(clicks, 1);
  // Setting Text selects the matching item; a text that matches no item throws with this style.
  c.Text("加急订单");
  EXPECT_EQ(c.ListIndex(), 2);
  EXPECT_EQ(clicks, 2);
  EXPECT_THROW(c.Text("没有"), ui::Error);
  EXPECT_THROW(c.ListIndex(3), ui::Error);
  EXPECT_THROW(c.ItemData(3, 1), ui::Error);
  // Removing the selected item clears both the selection and Text.
  c.RemoveItem(2);
  EXPECT_EQ(c.ListIndex(), -1);
  EXPECT_EQ(c.Text(), "");

  f.Show();
  // A choice made by the user selects the item and raises Click as a choice by code does.
  ui::input::chooseItem(c, 0);
  EXPECT_EQ(c.Text(), "首选");
  EXPECT_EQ(clicks, 3);
  c.Clear();
  EXPECT_EQ(c.ListCount(), 0);
}

TEST_F(ControlsTest, SortedComboBoxInsertsInOrderAndAnEditableOneTakesTyping) {
  Bill f;
  ui::ComboBox& c = f.cmbInput;
  c.Sorted(true);
  // Each item goes to its sorted position: "A", "b", "c".
  for (const char* s : {"b", "A", "c"}) c.AddItem(s);
  EXPECT_EQ(c.List(0), "A");
  EXPECT_EQ(c.List(1), "b");
  // NewIndex gives the sorted position of the last item, not the order it was added in.
  EXPECT_EQ(c.NewIndex(), 2);
  int changes = 0;
  c.Change = [&] { ++changes; };
  f.Show();
  ASSERT_TRUE(ui::input::setFocus(c));
  // Typed text that matches an item also selects it, with one Change.
  ui::input::typeText("b");
  EXPECT_EQ(c.Text(), "b");
  EXPECT_EQ(c.ListIndex(), 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, UpDownStepsWithinItsRangeAndRaisesChangeThenTheClick) {
  Bill f;
  ui::UpDown ud{&f, "udDayOver"};
  ud.Min(0);
  ud.Max(999);
  ud.Value(998);
  ud.Change = [&] { log("Change " + std::to_string(ud.Value())); };
  ud.UpClick = [&] { log("UpClick"); };
  ud.DownClick = [&] { log("DownClick"); };
  f.Show();
  // The step reaches Max: Change is raised before UpClick.
  ui::input::upClick(ud);
  ui::input::upClick(ud);  // at the top: no change, still a click
  ui::input::downClick(ud);
  EXPECT_EQ(events, (std::vector<std::string>{"Change 999", "UpClick", "UpClick", "Change 998", "DownClick"}));
}

TEST_F(ControlsTest, NegativeSizesAreRefused) {
  Bill f;
  EXPECT_THROW(f.lblTotal(0).Width(-1), ui::Error);
  EXPECT_EQ(f.lblTotal(0).Width(), 800);
  // Positions may be negative; only sizes must not be.
  f.lblTotal(0).Move(-32000, -32000);  // parking off the sheet is fine
  EXPECT_EQ(f.lblTotal(0).Left(), -32000);
}

TEST_F(ControlsTest, ZOrderBringsAControlToTheFrontOfItsSiblings) {
  Bill f;
  ui::Label back{&f, "lblBack"};
  ui::Label front{&f, "lblFront"};  // made later: in front
  // A higher ZRank is nearer the front; ZOrder(0) moves a control in front of its siblings, and
  // ZOrder(1) sends it to rank 0 at the back.
  EXPECT_GT(front.ZRank(), back.ZRank());
  back.ZOrder(0);
  EXPECT_GT(back.ZRank(), front.ZRank());
  back.ZOrder(1);
  EXPECT_EQ(back.ZRank(), 0);
}

TEST_F(ControlsTest, PictureBoxIsAContainerWithItsOwnWindow) {
  Bill f;
  ui::PictureBox pic{&f, "QuanInput"};
  pic.Move(0, 0, 1500, 600);
  ui::TextBox inner{&pic, "txtInner"};
  EXPECT_EQ(inner.Container(), &pic);
  EXPECT_EQ(inner.TopForm(), &f);
  // The inner width is the outer width less 4 * 15.
  EXPECT_EQ(pic.ScaleWidth(), 1500 - 4 * 15);
  f.Show();
  EXPECT_NE(pic.hWnd(), f.hWnd());
  pic.Visible(false);
  // Hiding the container hides its children and makes them unable to take focus.
  EXPECT_FALSE(inner.IsShown());
  EXPECT_FALSE(inner.CanReceiveFocus());
  inner.Container(&f);
  EXPECT_TRUE(inner.IsShown());
  ui::Form other("frmOther");
  // A control can move to its own form, but not to a control on another form.
  EXPECT_THROW(inner.Container(&other), ui::Error);
}

}  // namespace
