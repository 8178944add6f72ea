// Scripts acting on shown bills: expectations, message boxes and host dialogs answered from the
// script, the host's menus and pop-up menus, clicks and keys, pictures, and the exit status.
#include "fixture.h"

namespace script_test {
namespace {

// The closing line printed when the script reached its end with no failure of any kind; the tests
// look for it on standard output.
constexpr const char* kHeld = "The script ran to its end, and everything it expected held.";
// Printed instead when a step could not be done and the rest of the script was skipped.
constexpr const char* kStopped = "The script stopped before its end.";

TEST_F(ScriptTest, ExpectationsOnANewSaleOrderHoldAndItsPicturesAreWritten) {
  // Byte-order mark, CR LF line ends, comments, quotes: as an editor on another system may save it.
  const DemoRun run = Run("sale:new",
                          "\xEF\xBB\xBF# a new sale order as the window shows it\r\n"
                          "expect FrmSaleOrder 物资销售订单\r\n"
                          "expect lblCaption 销售订单\r\n"
                          "expect lblMemo(5) 未审批   # the approval status\r\n"
                          "expect GrdCol(0,1) 物资\r\n"
                          "expect GrdCol(1,1) \"\"\r\n"
                          "expect lblHead(0) \"单位(C)\"\r\n"
                          "picture first\r\n",
                          {"--pictures", (folder / "pictures").string()});
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, kHeld)) << Said(run);
  EXPECT_TRUE(Has(run.out, "line 8: wrote " + (folder / "pictures" / "first.png").string())) << Said(run);
  // Besides first.png, which the script asked for, a picture named sale-new.png is expected in the
  // same folder.
  for (const char* name : {"first.png", "sale-new.png"}) {
    const std::string png = ReadText(folder / "pictures" / name);
    // Each file must open with the eight-byte PNG signature; the rest of its content is not
    // compared.
    EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1A\n")) << name;
  }
  // The demo made the database for this run because the test's file was missing, so two sale
  // orders means the new bill on screen added none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 2) << "looking saves nothing";
}

TEST_F(ScriptTest, FailedExpectationsArePrintedAndTheScriptGoesOn) {
  const DemoRun run = Run("sale:new",
                          "expect lblCaption 采购订单\n"
                          "expect lblMemo(5) 未审批\n"
                          "expect GrdCol(0,1) 数量\n"
                          "expect GrdCol(9,1) x\n"
                          "expect lblNothing(3) x\n"
                          "click lblHead(0)\n");
  EXPECT_EQ(run.status, 1) << Said(run);
  // The grid message gives its size, 2 rows and 82 columns, so row 9 is out of range; an unknown
  // control with an index is reported against the window.
  ExpectSaid(run, {
      "line 1: expect lblCaption \"采购订单\" failed: it reads \"销售订单\"",
      "line 3: expect GrdCol(0,1) \"数量\" failed: it reads \"物资\"",
      "line 4: expect GrdCol(9,1) \"x\" failed: the grid GrdCol has 2 rows and 82 columns: there is no cell "
      "GrdCol(9,1)",
      "line 5: expect lblNothing(3) \"x\" failed: the window has no control lblNothing(3)",
      "The script ran to its end with 4 failures.",
  });
  EXPECT_FALSE(Has(run.out, "line 2:")) << Said(run);
}

// The to-print box changes a new bill; saving it and leaving it then each show a box.
TEST_F(ScriptTest, BoxesTakeTheAnswersQueuedForThem) {
  const DemoRun run = Run("sale:new",
                          "click chkPrint(0)\n"
                          "answer OK\n"
                          "key Ctrl+Enter\n"
                          "answer No    # leave the changed bill without saving\n");
  EXPECT_EQ(run.status, 0) << Said(run);
  // The newline and indent at the end mean the box's message text follows on its own indented
  // line, before the answer.
  EXPECT_TRUE(Has(run.out, "line 3: message box \"保存单据\" (OK, exclamation, task-modal)\n    ")) << Said(run);
  EXPECT_TRUE(Has(run.out, "\n    -> answered 1 OK, as line 2 said\n")) << Said(run);
  EXPECT_TRUE(Has(run.out, "at the end (the host unloads the window): message box \"修改单据\" (Yes/No/Cancel, "
                           "question, task-modal)\n    “"))
      << Said(run);
  EXPECT_TRUE(Has(run.out, "”号销售订单的内容已经被修改，是否需要保存？\n    -> answered 7 No, as line 4 said\n"))
      << Said(run);
  EXPECT_TRUE(Has(run.out, kHeld)) << Said(run);
  // Answering No to leaving the changed bill keeps the count at 2, as when nothing is changed.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 2);
}

struct WrongAnswer {
  const char* answer;
  const char* said;
};

TEST_F(ScriptTest, ABoxWithoutItsAnswerTakesItsDefaultAndFailsTheRun) {
  const WrongAnswer cases[] = {
      {"", "no answer was queued: it answered its default, 1 OK"},
      {"answer Yes\n", "the answer of line 2, 6 Yes, is not a button of this box (it offers 1 OK): it answered its "
                       "default, 1 OK"},
      {"answer maybe\n", "the answer of line 2, \"maybe\", is no button: it answered its default, 1 OK"},
  };
  for (const WrongAnswer& c : cases) {
    SCOPED_TRACE(c.answer);
    // The lowercase answer no at the end serves the box shown at unload, so the save box is the
    // only one left wrongly answered.
    const DemoRun run = Run("sale:new", std::string("click chkPrint(0)\n") + c.answer + "key Ctrl+Enter\nanswer no\n");
    EXPECT_EQ(run.status, 1) << Said(run);
    EXPECT_TRUE(Has(run.out, c.said)) << Said(run);
    EXPECT_TRUE(Has(run.out, "The script ran to its end with 1 failure.")) << Said(run);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder"), 2);
  }
}

TEST_F(ScriptTest, AnAnswerNothingAskedForFailsTheRun) {
  const DemoRun run = Run("sale:new",
                          "answer Yes\n"
                          "click lblHead(0)\n"
                          "expect lblCaption 销售订单\n"
                          "answer 7\n");
  EXPECT_EQ(run.status, 1) << Said(run);
  EXPECT_TRUE(Has(run.out, "line 1: answer Yes was queued, and no message box or host dialog asked for it (by "
                           "line 2: click lblHead(0))"))
      << Said(run);
  EXPECT_TRUE(Has(run.out, "line 4: answer 7 was queued, and no message box or host dialog asked for it (by the "
                           "end of the script)"))
      << Said(run);
  EXPECT_TRUE(Has(run.out, "The script ran to its end with 2 failures.")) << Said(run);
}

TEST_F(ScriptTest, HostMenusAreChosenByCaptionPathOrNameAndTheirDialogsAnswered) {
  // A bare Cancel cancels the host dialog, while a quoted "Cancel" or any other word such as x is
  // handed to it as text; the same item is chosen by caption path, by its name, with its & marks,
  // and by its last caption alone.
  const DemoRun run = Run("sale:new",
                          "answer x\n"
                          "menu 编辑/相关单据\n"
                          "answer Cancel\n"
                          "menu mnuEditShowList\n"
                          "answer \"Cancel\"\n"
                          "menu 编辑(&E)/相关单据(&R)\n"
                          "menu 相关单据\n");
  EXPECT_EQ(run.status, 1) << Said(run);
  ExpectSaid(run, {
      "line 2: host dialog RelationList: window=FrmSaleOrder\n    -> answered \"x\", as line 1 said\n",
      "line 4: host dialog RelationList: window=FrmSaleOrder\n    -> cancelled, as line 3 said\n",
      "line 6: host dialog RelationList: window=FrmSaleOrder\n    -> answered \"Cancel\", as line 5 said\n",
      "line 7: host dialog RelationList: window=FrmSaleOrder\n    -> no answer was queued: it was cancelled\n",
      "The script ran to its end with 1 failure.",
  });
}

TEST_F(ScriptTest, ACommandButtonReachesTheHostThroughTheWindow) {
  const DemoRun run = Run("sale:1",
                          "expect lblMemo(5) 已审批\n"
                          "answer OK\n"
                          "click cmdButton(14)   # 即时沟通\n");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "line 3: host dialog CustomerBIM: partner=1\n    -> answered \"OK\", as line 2 said\n"))
      << Said(run);
  EXPECT_TRUE(Has(run.out, kHeld)) << Said(run);
}

struct Mistake {
  const char* step;
  const char* said;
};

// A step that cannot be done stops the script there; the host still unloads the window.
TEST_F(ScriptTest, AStepThatCannotBeDoneStopsTheScript) {
  // Each step fails for its own reason: an unknown, ambiguous, pop-up, top-level or disabled menu
  // item, a missing, hidden or off-window control, and a grid cell out of range or out of view.
  const Mistake cases[] = {
      {"menu 文件/保存", "no menu item is \"文件/保存\""},
      {"menu 新增单据", "\"新增单据\" names more than one menu item (mnuEditNew 编辑(&E)/新增单据(&N), "
                        "mnuListEditMenu(0) 单据/新增单据(&N)): write more of its path or its name"},
      {"menu mnuListEditMenu(0)", "单据/新增单据(&N) is an item of a pop-up menu, which is not open"},
      {"menu 编辑", "编辑(&E) is a menu of the menu bar, not an item of it"},
      {"menu 编辑/删除单据", "the menu item 编辑(&E)/删除单据(&D) is disabled"},
      {"click lblHead(9)", "the window has no control lblHead(9)"},
      {"click lblHead(2)", "lblHead(2) is not shown"},
      {"click cmbInput", "cmbInput lies outside the window"},
      {"rclick GrdCol(5,1)", "the grid GrdCol has 2 rows and 82 columns: there is no cell GrdCol(5,1)"},
      {"dblclick GrdCol(1,41)", "cell (1, 41) of GrdCol is not visible; scroll to it first"},
  };
  for (const Mistake& c : cases) {
    SCOPED_TRACE(c.step);
    const DemoRun run = Run("sale:new", std::string("expect lblCaption 销售订单\n") + c.step + "\nexpect lblCaption x\n");
    EXPECT_EQ(run.status, 1) << Said(run);
    EXPECT_TRUE(Has(run.out, std::string("line 2: ") + c.step + " could not be done: " + c.said)) << Said(run);
    EXPECT_TRUE(Has(run.out, kStopped)) << Said(run);
    EXPECT_FALSE(Has(run.out, "line 3:")) << "nothing runs after the step that stopped the script\n" << Said(run);
  }
}

TEST_F(ScriptTest, APopUpMenuTakesItsChoiceFromTheLineAfterTheOneThatPoppedItUp) {
  const DemoRun run = Run("sale:new",
                          "rclick GrdCol(0,1)   # over the captions: the line menu, with no line chosen first\n"
                          "key Apps      # the context-menu key reaches the window's key handling\n"
                          "menu 单据/新增单据\n"
                          "expect lblCaption 销售订单\n");
  EXPECT_EQ(run.status, 0) << Said(run);
  EXPECT_TRUE(Has(run.out, "line 1: pop-up menu 分录 over FrmSaleOrder: ")) << Said(run);
  EXPECT_TRUE(Has(run.out, "\n    -> left without a choice\nline 2: pop-up menu 单据 over FrmSaleOrder: ")) << Said(run);
  EXPECT_TRUE(Has(run.out, "\n    -> chose 新增单据(&N), as line 3 said\n")) << Said(run);
  EXPECT_TRUE(Has(run.out, kHeld)) << Said(run);
}

// A dialog the library shows is printed as it shows; the steps that name it act in it, one that is for
// another window leaves it to its close box, and so does the end of the script.
TEST_F(ScriptTest, TheStepsForADialogActInItAndTheOthersLeaveItToItsCloseBox) {
  const DemoRun run = Run("sale:1",
                          "click cmdButton(6)                  # 执行情况: the execution dialog\n"
                          "expect frmPSOderInfo.grdList(1,5) 10个\n"
                          "expect lblField(2) XS0001           # the bill window behind it can be read\n"
                          "click frmPSOderInfo.Cmdbutton(0)    # closed by its button\n"
                          "click cmdButton(6)\n"
                          "expect frmPSOderInfo.lblField(1) XS0001\n"
                          "rclick GrdCol(1,1)                  # for the bill window\n"
                          "expect frmPSOderInfo.grdList(1,5) 10个\n");
  EXPECT_EQ(run.status, 1) << Said(run);
  ExpectSaid(run, {
      "line 1: the window frmPSOderInfo \"销售订单执行情况\" is shown modally:\n",
      "    [1] \"2026-03-15\" | \"销售出库单\" | \"CK0001\" | \"A001 办公椅 人体工学款\" | \"10个\" | ",
      "line 4: the window frmPSOderInfo closed\nline 5: the window frmPSOderInfo \"销售订单执行情况\" is shown",
      "line 5: line 7 is for another window: the window frmPSOderInfo is closed by its close box\n",
      "line 8: expect frmPSOderInfo.grdList(1,5) \"10个\" failed: no window frmPSOderInfo is open\n",
      "The script ran to its end with 1 failure.",
  });

  // With no step after the button, the proposal dialog is closed by its close box at once, and the
  // count of three purchase orders is unchanged.
  const DemoRun left = Run("purchase:new", "click cmdButton(7)   # 自动生成(&X): the proposal dialog\n");
  EXPECT_EQ(left.status, 0) << Said(left);
  EXPECT_TRUE(Has(left.out, "line 1: no step of the script is left for it: the window frmMakeOrder is closed by its "
                            "close box\n"))
      << Said(left);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder"), 3);
}

TEST_F(ScriptTest, KeysReachTheWindowAndAClosedWindowTakesNoMoreSteps) {
  // Ctrl+Enter is the save button's key: an unchanged bill has nothing to save and the window closes.
  const DemoRun closed = Run("sale:new", "key Ctrl+Enter\n");
  // Status 0: a window closed by the script is no failure.
  EXPECT_EQ(closed.status, 0) << Said(closed);
  EXPECT_TRUE(Has(closed.out, "The window was closed by the script.\n")) << Said(closed);
  EXPECT_TRUE(Has(closed.out, kHeld)) << Said(closed);

  const DemoRun after = Run("purchase:new", "key Ctrl+Enter\ntype abc\n");
  EXPECT_EQ(after.status, 1) << Said(after);
  EXPECT_TRUE(Has(after.out, "line 2: type abc could not be done: the bill window is no longer open")) << Said(after);
  EXPECT_TRUE(Has(after.out, kStopped)) << Said(after);
}

// A script that leaves the bill changed without an answer: the default Yes tries to save, and a
// window that cannot is closed again with nothing saved.
TEST_F(ScriptTest, AWindowThatRefusesToUnloadIsClosedWithoutSaving) {
  // The print box is ticked and no answer follows, so the unload box takes its default Yes; the
  // window then refuses to unload, the host answers No itself, and status 1 marks the unanswered
  // box.
  const DemoRun run = Run("purchase:new", "click chkPrint(0)\n");
  EXPECT_EQ(run.status, 1) << Said(run);
  EXPECT_TRUE(Has(run.out, "号采购订单的内容已经被修改，是否需要保存？\n    -> no answer was queued: it answered its "
                           "default, 6 Yes\n"))
      << Said(run);
  EXPECT_TRUE(Has(run.out, "the window refused to unload; the host closes it without saving\n")) << Said(run);
  EXPECT_TRUE(Has(run.out, "-> answered 7 No, so that nothing is saved\n")) << Said(run);
  EXPECT_FALSE(Has(run.out, "The window stays open.")) << Said(run);
  // Three purchase orders: nothing of the changed bill was saved.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM PurchaseOrder"), 3);
}

TEST_F(ScriptTest, ABillThatCannotBeShownRunsNoScript) {
  // sale:99 names an ID missing from the demo's database, so no script line is reported at all and
  // the status is 1.
  const DemoRun run = Run("sale:99", "click lblHead(0)\n");
  EXPECT_EQ(run.status, 1) << Said(run);
  EXPECT_TRUE(Has(run.out, "There is no sale order with ID 99 in ")) << Said(run);
  EXPECT_FALSE(Has(run.out, "line 1")) << Said(run);
}

}  // namespace
}  // namespace script_test
