// In-cell editing: opening by key and double-click, Enter, Esc, the validation events and the write
// into every selected row.
#include "fixture.h"

#include "host/controls.h"

namespace grid_test {
namespace {

// Six rows with a check column, a name column edited in the text box and an amount column edited
// in the amount editor. Every edit event is appended to log in order, and the refuse flags let a
// test cancel any of them.
class EditTest : public GridTest {
 protected:
  // With no relation, every row can be edited. Given a relation value, a row edits only when its
  // 选择 cell holds that value. Column 4 gets no editor, so it is not writable.
  brennick::Grid& Editable(const std::string& relation = {}) {
    Fill({"", "选择", "名称", "数量", "备注"}, {{"", "√", "a", "1", ""},
                                                {"", "", "b", "2", ""},
                                                {"", "√", "c", "3", ""},
                                                {"", "√", "d", "4", ""},
                                                {"", "√", "e", "5", ""},
                                                {"", "√", "f", "6", ""}});
    form->grid.Move(300, 300, 6000, 3000);
    auto& g = Make();
    g.ColType(3, 1);
    g.SetupStyle();
    g.EditText(brennick::GridEditor(form->text));
    calEdit = host->MainWindow().as<host::HostObjects>()->CreateCalEdit(form.get(), "curInput");
    g.SetEditText("名称", "", relation.empty() ? "" : "选择", relation, brennick::GridEditor(form->text));
    g.SetEditText("数量", "", relation.empty() ? "" : "选择", relation, brennick::GridEditor(*calEdit));
    g.DataValid = [this](bool& cancel) {
      log.push_back("DataValid");
      cancel = refuseValid;
    };
    g.BeforeSave = [this](bool& cancel) {
      log.push_back("BeforeSave");
      cancel = refuseSave;
    };
    g.AfterSave = [this] { log.push_back("AfterSave"); };
    g.BeforeEdit = [this](bool& cancel) {
      log.push_back("BeforeEdit");
      cancel = refuseEdit;
    };
    ui::input::setFocus(form->grid);
    return g;
  }
  void At(long row, long col) {
    form->grid.Row(row);
    form->grid.Col(col);
  }

  std::unique_ptr<host::CalEdit> calEdit;
  std::vector<std::string> log;
  bool refuseValid = false, refuseSave = false, refuseEdit = false;
};

// Enter runs the four events in the order logged, writes the text and closes the editor. It then
// skips to column 3, the next column with an editor.
TEST_F(EditTest, TypingOpensTheEditorAndEnterCommitsAndMovesOn) {
  auto& g = Editable();
  At(1, 2);
  ui::input::typeText("xy");
  EXPECT_TRUE(form->text.Visible());
  EXPECT_EQ(form->text.Text(), "xy");
  ui::input::press(13);
  EXPECT_EQ(form->grid.TextMatrix(1, 2), "xy");
  EXPECT_FALSE(form->text.Visible());
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeEdit", "DataValid", "BeforeSave", "AfterSave"}));
  EXPECT_EQ(form->grid.Col(), 3);  // the next writable column
  (void)g;
}

// A digit opens the amount editor holding just that digit, and Esc closes it unwritten with focus
// back on the grid. A letter still opens the editor, but it opens empty.
TEST_F(EditTest, TheAmountEditorOpensEmptyForADigitAndDropsALetter) {
  Editable();
  At(1, 3);
  ui::input::keyPress(U'7');
  EXPECT_TRUE(calEdit->Visible());
  EXPECT_EQ(calEdit->Text(), "7");
  ui::input::press(27);
  EXPECT_FALSE(calEdit->Visible());
  EXPECT_EQ(form->grid.TextMatrix(1, 3), "1");  // Esc writes nothing
  EXPECT_TRUE(form->grid.HasFocus());
  ui::input::keyPress(U'a');
  EXPECT_TRUE(calEdit->Visible());
  EXPECT_EQ(calEdit->Text(), "");
}

// Space and double-click open the editor on the cell's current text instead of replacing it.
TEST_F(EditTest, SpaceAndDoubleClickOpenWithTheCellText) {
  Editable();
  At(2, 2);
  ui::input::keyPress(U' ');
  EXPECT_EQ(form->text.Text(), "b");
  ui::input::press(27);
  ui::input::dblClickCell(form->grid, 3, 2);
  EXPECT_TRUE(form->text.Visible());
  EXPECT_EQ(form->text.Text(), "c");
}

// A refused DataValid keeps the editor open with the cell unchanged. A refused BeforeSave closes
// it without writing, yet AfterSave is still raised once.
TEST_F(EditTest, ARefusedValidationKeepsTheEditorOpenAndARefusedSaveWritesNothing) {
  Editable();
  At(1, 2);
  ui::input::typeText("q");
  refuseValid = true;
  ui::input::press(13);
  EXPECT_TRUE(form->text.Visible());
  EXPECT_EQ(form->grid.TextMatrix(1, 2), "a");
  refuseValid = false;
  refuseSave = true;
  log.clear();
  ui::input::press(13);
  EXPECT_FALSE(form->text.Visible());
  EXPECT_EQ(form->grid.TextMatrix(1, 2), "a");
  EXPECT_EQ(std::count(log.begin(), log.end(), "AfterSave"), 1);
}

TEST_F(EditTest, ACommitWritesEverySelectedRowUnlessTheEditedRowLeftTheSelection) {
  auto& g = Editable();
  At(3, 2);
  ui::input::typeText("z");
  form->grid.RowSel(6);
  // The selection runs from the edited row 3 to row 6, so the commit writes "z" into rows 3 to 6
  // and leaves rows 1 and 2 alone.
  EXPECT_TRUE(g.SaveText());
  EXPECT_EQ(Column(form->grid, 2), (std::vector<std::string>{"a", "b", "z", "z", "z", "z"}));
  At(3, 2);
  ui::input::typeText("w");
  form->grid.Row(5);  // the edited row 3 is no longer selected: nothing is written
  form->grid.Col(2);
  g.SaveText();
  EXPECT_EQ(Column(form->grid, 2), (std::vector<std::string>{"a", "b", "z", "z", "z", "z"}));
}

// Row 2's 选择 cell is empty, so a key opens nothing until the cell is set to the relation value
// "√".
TEST_F(EditTest, TheRelationColumnDecidesWhichRowsEdit) {
  Editable("√");
  At(2, 2);
  ui::input::keyPress(U'k');
  EXPECT_FALSE(form->text.Visible());
  form->grid.TextMatrix(2, 1, "√");
  ui::input::keyPress(U'k');
  EXPECT_TRUE(form->text.Visible());
}

TEST_F(EditTest, NarrowColumnsNeverOpenAndARefusedBeforeEditLeavesTheCellShut) {
  Editable();
  // At 100 twips the column is too narrow to open an editor. Widened to 1000, it is then shut only
  // by the refused BeforeEdit.
  form->grid.ColWidth(2, 100);
  At(1, 2);
  ui::input::keyPress(U'k');
  EXPECT_FALSE(form->text.Visible());
  form->grid.ColWidth(2, 1000);
  refuseEdit = true;
  ui::input::keyPress(U'k');
  EXPECT_FALSE(form->text.Visible());
}

// Row 6, column 3 is the last writable cell, so Enter commits there and leaves the current cell
// where it is.
TEST_F(EditTest, EnterOnTheLastWritableCellOfTheLastRowStaysThere) {
  Editable();
  At(6, 3);
  ui::input::keyPress(U'9');
  ui::input::press(13);
  EXPECT_EQ(form->grid.TextMatrix(6, 3), "9");
  EXPECT_EQ(form->grid.Row(), 6);
  EXPECT_EQ(form->grid.Col(), 3);
}

}  // namespace
}  // namespace grid_test
