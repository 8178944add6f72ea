// Forms: loading on first touch, the showing sequence, unloading that can be refused, and modal
// showing driven by the responder.
#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "platform/ui/messages.h"
#include "platform/ui/subclass.h"

namespace {

// The dialog is bordered. OK is the default button for Return: it sets accepted and only hides the
// form, so the form stays loaded. Cancel is the button for Escape and unloads the form.
class Dialog : public ui::Form {
 public:
  Dialog() : ui::Form("frmDialog") {
    BorderStyle(3);
    Move(0, 0, 4800, 3000);
    txtName.Move(120, 120, 2000, 285);
    cmdOK.Caption("确定");
    cmdOK.Default(true);
    cmdCancel.Caption("取消");
    cmdCancel.Cancel(true);
    cmdOK.Click = [this] {
      accepted = true;
      Hide();
    };
    cmdCancel.Click = [this] { ui::Unload(*this); };
  }
  ui::TextBox txtName{this, "txtName"};
  ui::CommandButton cmdOK{this, "cmdOK"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};
  bool accepted = false;
};

using FormTest = UiTest;

TEST_F(FormTest, FirstTouchLoadsOnceAndShowingRaisesResizeActivateAndFocus) {
  Dialog f;
  f.Load = [&] { log("Load"); };
  f.Resize = [&] { log("Resize"); };
  f.Activate = [&] { log("Activate"); };
  f.txtName.GotFocus = [&] { log("txtName.GotFocus"); };

  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.txtName.HandleIfCreated(), 0);
  // Touching a control's handle loads its form. The control gets its own window, which maps back
  // to the control object.
  ui::HWND h = f.txtName.hWnd();  // touching a control's handle loads its form
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_NE(h, 0);
  EXPECT_NE(h, f.HandleIfCreated());
  EXPECT_EQ(ui::FromHandle(h), &f.txtName);
  // The form is already loaded, so this and the second Show add no events: each event in the list
  // appears once.
  f.EnsureLoaded();
  f.Show();
  f.Show();
  EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize", "Activate", "txtName.GotFocus"}));
  EXPECT_EQ(ui::Screen::ActiveForm(), &f);
  EXPECT_EQ(ui::Screen::ActiveControl(), &f.txtName);
}

TEST_F(FormTest, ScaleSizeLeavesOutFrameAndCaptionOnlyForBorderedForms) {
  Dialog f;
  // Style 3 takes away a frame of 8 pixels across and 28 down at 15 twips each: 4800 - 120 = 4680
  // and 3000 - 420 = 2580.
  EXPECT_EQ(f.ScaleWidth(), 4800 - 8 * 15);
  EXPECT_EQ(f.ScaleHeight(), 3000 - 28 * 15);
  f.BorderStyle(0);
  EXPECT_EQ(f.ScaleWidth(), 4800);
  EXPECT_EQ(f.ScaleHeight(), 3000);
}

TEST_F(FormTest, QueryUnloadOrUnloadCancelKeepsTheFormLoadedAndShown) {
  struct Case {
    bool cancelInQuery, cancelInUnload;
  };
  // One case refuses in QueryUnload and the other in Unload. Either refusal keeps the window
  // alive.
  for (Case c : {Case{true, false}, Case{false, true}}) {
    Dialog f;
    int mode = -1;
    f.QueryUnload = [&](bool& cancel, int unloadMode) {
      mode = unloadMode;
      cancel = c.cancelInQuery;
    };
    f.Unload = [&](bool& cancel) { cancel = c.cancelInUnload; };
    f.Show();
    ui::HWND h = f.hWnd();
    // The close box reports failure and passes FormControlMenu as the unload mode.
    EXPECT_FALSE(ui::input::closeBox(f));
    EXPECT_EQ(mode, ui::UnloadMode::FormControlMenu);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(ui::IsWindow(h));

    f.QueryUnload = nullptr;
    f.Unload = nullptr;
    // With the handlers cleared, unloading destroys the form's window and its child windows and
    // leaves no active form.
    EXPECT_TRUE(ui::Unload(f));
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(ui::IsWindow(h));
    EXPECT_FALSE(ui::IsWindow(f.txtName.HandleIfCreated()));
    EXPECT_EQ(ui::Screen::ActiveForm(), nullptr);
  }
}

TEST_F(FormTest, TouchingAnUnloadedFormLoadsItAgain) {
  Dialog f;
  int loads = 0;
  f.Load = [&] { ++loads; };
  f.Show();
  ui::HWND first = f.hWnd();
  ASSERT_TRUE(ui::Unload(f));
  // The C++ object outlives the unload, so text set now is still there after the reload.
  f.txtName.Text("kept");  // the object stays, with what its controls held
  // Touching hWnd loads the form again: Load runs a second time and the form gets a new handle.
  ui::HWND second = f.hWnd();
  EXPECT_EQ(loads, 2);
  EXPECT_NE(first, second);
  EXPECT_EQ(f.txtName.Text(), "kept");
}

// A form loaded again is a new window: its first showing sizes it (Resize) as the first load's did, once.
TEST_F(FormTest, AFormLoadedAgainIsResizedOnItsFirstShowingAgain) {
  Dialog f;
  f.Load = [&] { log("Load"); };
  f.Resize = [&] { log("Resize"); };
  f.Show();
  // Hiding and showing again in the same load raises neither Load nor Resize a second time.
  f.Hide();
  f.Show();
  ASSERT_TRUE(ui::Unload(f));
  f.Show();
  f.Show();
  EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize", "Load", "Resize"}));
}

TEST_F(FormTest, ModalFormIsDrivenByTheResponderScript) {
  Dialog f;
  // The script is matched to the form by its name and runs while Show(vbModal) waits.
  responder->onModal("frmDialog", [](ui::Form& form) {
    auto& d = static_cast<Dialog&>(form);
    ui::input::typeText("Abc");
    // Return clicks the default OK button, which hides the dialog, and the script sees that at
    // once.
    ui::input::press(ui::key::Return);  // the default button
    EXPECT_FALSE(d.Visible());
  });
  f.Show(ui::vbModal);
  EXPECT_TRUE(f.accepted);
  EXPECT_EQ(f.txtName.Text(), "Abc");
  EXPECT_TRUE(f.IsLoaded());  // hidden, not unloaded: the caller reads its fields
  ASSERT_EQ(responder->modals().size(), 1u);
  EXPECT_TRUE(responder->modals()[0].scripted);
  EXPECT_FALSE(responder->modals()[0].closedByPlatform);
  EXPECT_FALSE(f.IsModal());
}

TEST_F(FormTest, ModalFormStillShownAfterTheScriptIsClosedAsByTheCloseBox) {
  Dialog f;
  int mode = -1;
  f.QueryUnload = [&](bool&, int unloadMode) { mode = unloadMode; };
  // With no script, the responder closes the form as the close box would. The form therefore
  // unloads with mode FormControlMenu.
  f.Show(ui::vbModal);  // nothing scripted
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(mode, ui::UnloadMode::FormControlMenu);
  ASSERT_EQ(responder->modals().size(), 1u);
  EXPECT_FALSE(responder->modals()[0].scripted);
  EXPECT_TRUE(responder->modals()[0].closedByPlatform);
  EXPECT_FALSE(responder->modals()[0].leftOpen);
}

TEST_F(FormTest, ModalFormThatRefusesToCloseIsHiddenSoTheCallReturns) {
  Dialog f;
  // Every close is refused, so the responder hides the form, lets Show return, and records
  // leftOpen.
  f.QueryUnload = [](bool& cancel, int) { cancel = true; };
  f.Show(ui::vbModal);
  EXPECT_TRUE(f.IsLoaded());
  EXPECT_FALSE(f.Visible());
  ASSERT_EQ(responder->modals().size(), 1u);
  EXPECT_TRUE(responder->modals()[0].leftOpen);
}

TEST_F(FormTest, EscClicksTheCancelButtonWhichUnloads) {
  Dialog f;
  // The script is registered under an empty name and still runs for this dialog. Escape clicks
  // Cancel, whose Unload closes the form, so the platform does not have to close it.
  responder->onModal("", [](ui::Form&) { ui::input::press(ui::key::Escape); });
  f.Show(ui::vbModal);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_FALSE(f.accepted);
  EXPECT_FALSE(responder->modals()[0].closedByPlatform);
}

// Showing b deactivates a before b activates, and hiding b activates a again.
TEST_F(FormTest, ShowingAnotherFormDeactivatesTheFirstAndHidingGivesActivationBack) {
  Dialog a, b;
  a.Deactivate = [&] { log("a.Deactivate"); };
  a.Activate = [&] { log("a.Activate"); };
  b.Activate = [&] { log("b.Activate"); };
  a.Show();
  b.Show();
  b.Hide();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Activate", "a.Deactivate", "b.Activate", "a.Activate"}));
  EXPECT_EQ(ui::Screen::ActiveForm(), &a);
}

TEST_F(FormTest, UserSizingKeepsTheTrackingLimitsAHandlerSets) {
  Dialog f;
  f.Show();
  ui::WindowSubclass sub;
  sub.hWnd(f.hWnd());
  sub.AddMessage(ui::WM_GETMINMAXINFO);
  // The min/max data is read through the pointer in the message and written back the same way. The
  // limits are in pixels.
  sub.WndProc = [](ui::UINT, ui::WPARAM, ui::LPARAM l, ui::LRESULT& result) {
    ui::MINMAXINFO mmi;
    ui::RtlMoveMemory(&mmi, reinterpret_cast<void*>(l), sizeof mmi);
    mmi.ptMinTrackSize = ui::POINT{599, 373};
    mmi.ptMaxTrackSize = ui::POINT{800, 600};
    ui::RtlMoveMemory(reinterpret_cast<void*>(l), &mmi, sizeof mmi);
    result = 0;
  };
  int resizes = 0;
  f.Resize = [&] { ++resizes; };
  // 3000 is under the minimum, so the form becomes 599*15 by 373*15.
  ui::input::resize(f, 3000, 3000);
  EXPECT_EQ(f.Width(), 599 * 15);
  EXPECT_EQ(f.Height(), 373 * 15);
  // The width is capped at 800*15 = 12000. A height of 7000 lies between 373*15 = 5595 and 600*15
  // = 9000, so it is kept.
  ui::input::resize(f, 20000, 7000);
  EXPECT_EQ(f.Width(), 800 * 15);
  EXPECT_EQ(f.Height(), 7000);
  EXPECT_EQ(resizes, 2);
}

TEST_F(FormTest, ErrorInLoadLeavesTheFormUnloaded) {
  Dialog f;
  f.Load = [] { throw std::runtime_error("no service"); };
  // The exception from Load leaves Show and takes back the loading: no handle remains and no form
  // is listed.
  EXPECT_THROW(f.Show(), std::runtime_error);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(f.HandleIfCreated(), 0);
  EXPECT_TRUE(ui::Forms().empty());
}

}  // namespace

namespace {

TEST_F(FormTest, DestroyingTheActiveFormSurvivesAFailingActivateOfTheNextOne) {
  auto first = std::make_unique<Dialog>();
  Dialog second;
  second.Show();
  first->Show();
  bool raised = false;
  second.Activate = [&] {
    raised = true;
    throw std::runtime_error("the host is gone");
  };
  // Destroying the active form activates second, whose handler throws. The test getting past this
  // line shows that the throw does not leave the destructor.
  first.reset();  // the platform activates the next window while the first is destroyed
  EXPECT_TRUE(raised);
  // second is unloaded so that no form stays loaded after the test.
  ui::Unload(second);
}

}  // namespace
