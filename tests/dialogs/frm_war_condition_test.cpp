/*
 * Tests the warning-condition dialog frmWarCondition against the reference host's database. Each
 * test stores or clears the session operator's WarnCondition row and shows the dialog modally
 * through Run, whose script drives the controls while the dialog is open. It then checks the
 * stored row, the message boxes raised and the state of the controls. Store and Stored key the row
 * on the current session's operator and organization, and a negative column reads as a condition
 * that is off. The second fixture moves the database into a file with a second connection, so that
 * saves can meet another writer mid-way.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "controller/fixture.h"
#include "dialogs/frm_war_condition.h"
#include "platform/db/fault.h"
#include "platform/picture/picture.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "refhost/schema_loader.h"

namespace dialogs_test {
namespace {

using brennick::frmWarCondition;
namespace in = ui::input;

// Mirrors the three stored columns in SELECT order; the cases show a negative value unchecks its
// box, while 0 is a checked condition.
struct Row {
  long long over, before;
  double amount;
  bool operator==(const Row&) const = default;
};

class WarConditionTest : public controller_test::BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    // Every test starts with no stored condition for any operator; tests that need a row call
    // Store afterwards.
    connection->Execute("DELETE FROM WarnCondition");
  }
  host::Long Operator() const { return host->CurrentSession().OperatorID(); }
  host::Long Organization() const { return host->CurrentSession().OrganizationID(); }

  // Binds the session's operator and organization ahead of the row's values, in the column order
  // the five placeholders assume.
  void Store(const Row& r) {
    connection->Execute("INSERT INTO WarnCondition VALUES (?1, ?2, ?3, ?4, ?5)",
                        {Operator(), Organization(), r.over, r.before, r.amount});
  }
  // Reads only the first matching row and gives nullopt when the operator has none, so tests can
  // check that a row was deleted.
  std::optional<Row> Stored() {
    auto rs = connection->OpenResultset(
        "SELECT lngOverDate, lngBeforeDate, dblAmount FROM WarnCondition WHERE lngOperatorID = ?1 AND "
        "lngOrganizationID = ?2",
        db::CursorType::Static, db::LockType::ReadOnly, {Operator(), Organization()});
    if (rs->IsEOF()) return std::nullopt;
    return Row{(*rs)[0].toLong(), (*rs)[1].toLong(), (*rs)[2].toDouble()};
  }
  // Shows the dialog modally, as SetCondition does, with the script acting on it.
  void Run(std::function<void(frmWarCondition&)> script) {
    // Catches a dialog that never reached its modal loop: without the flag a script that never ran
    // would pass silently.
    bool ran = false;
    // The script must be registered before Show, because a modal Show returns only after the
    // script has closed the dialog.
    responder->onModal("frmWarCondition", [&](ui::Form& form) {
      ran = true;
      script(dynamic_cast<frmWarCondition&>(form));
    });
    frmWarCondition dialog;
    dialog.Show(ui::vbModal);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(dialog.IsLoaded()) << "the dialog has closed when the call returns";
  }
  // Index 0 of the cmdOK array confirms; index 1 closes without saving, as
  // CancelAndEscCloseWithoutSaving shows.
  static void Confirm(frmWarCondition& d) { in::click(d.cmdOK(0)); }
};

TEST_F(WarConditionTest, TheStoredRowIsShownAndExplained) {
  struct Case {
    std::optional<Row> row;
    int over, before, amount;  // check boxes
    const char* texts[3];
    const char* note;
  };
  // Traced from the cases: Row{-7, 0, -0.5} leaves the over-date box unchecked showing "0", checks
  // the before-date box because 0 is on, and leaves the amount unchecked and blank. Switched-off
  // day boxes read "0" and a switched-off amount reads empty.
  const Case cases[] = {
      {std::nullopt, 0, 0, 0, {"0", "0", "0"}, ""},
      {Row{5, -1, -1}, 1, 0, 0, {"5", "0", ""}, "对超过到货日期 5 天的未关闭订单报警。"},
      {Row{5, 3, 1000}, 1, 1, 1, {"5", "3", "1,000.00"},
       "对超过到货日期 5 天\r\n或者提前到货日期 3天\r\n并且订单金额超过1,000.00元的未关闭订单报警。"},
      {Row{-1, -1, 2500}, 0, 0, 1, {"0", "0", "2,500.00"}, "对订单金额超过2,500.00元的未关闭订单报警。"},
      {Row{-7, 0, -0.5}, 0, 1, 0, {"0", "0", ""}, "对提前到货日期 0天的未关闭订单报警。"},
  };
  for (const Case& c : cases) {
    // Cleared on each pass because Store inserts, and the previous case's row would otherwise
    // still be there.
    connection->Execute("DELETE FROM WarnCondition");
    if (c.row) Store(*c.row);
    Run([&](frmWarCondition& d) {
      EXPECT_EQ(d.chkDayOver.Value(), c.over);
      EXPECT_EQ(d.chkDayBefore.Value(), c.before);
      EXPECT_EQ(d.chkAmount.Value(), c.amount);
      EXPECT_EQ(d.txtDayOver.Text(), c.texts[0]);
      EXPECT_EQ(d.txtDayBefore.Text(), c.texts[1]);
      EXPECT_EQ(d.txtAmount.Text(), c.texts[2]);
      EXPECT_EQ(d.txtNote.Text(), c.note);
      // Each condition's controls are usable exactly while it is checked.
      EXPECT_EQ(d.txtDayOver.Enabled(), c.over == 1);
      EXPECT_EQ(d.udDayOver.Enabled(), c.over == 1);
      EXPECT_EQ(d.Label1.Enabled(), c.over == 1);
      EXPECT_EQ(d.txtDayBefore.Enabled(), c.before == 1);
      EXPECT_EQ(d.udDayBefore.Enabled(), c.before == 1);
      EXPECT_EQ(d.txtAmount.Enabled(), c.amount == 1);
      EXPECT_EQ(d.Label3.Enabled(), c.amount == 1);
    });
  }
  const auto& calls = host->BaseClassObject().Record().formCalls;
  ASSERT_FALSE(calls.empty());
  // Restoring the layout is the last form call the host records, so it runs after the final load.
  EXPECT_EQ(calls.back().call, "RestoreFormLayout");
}

TEST_F(WarConditionTest, ConfirmingInsertsUpdatesAndDeletesTheOperatorsRow) {
  // Another operator's row is never touched.
  connection->Execute("INSERT INTO WarnCondition VALUES (?1, ?2, 9, 9, 9)", {Operator() + 1, Organization()});

  Run([](frmWarCondition& d) {
    in::click(d.chkDayOver);
    EXPECT_TRUE(d.txtDayOver.Enabled());
    Confirm(d);
  });
  // Checking a day box and leaving it at 0 stores 0, while the untouched conditions stay at -1.
  EXPECT_EQ(Stored(), (Row{0, -1, -1})) << "a checked day condition with 0 is on";

  Run([](frmWarCondition& d) {
    in::click(d.chkAmount);
    d.txtAmount.Text("1,234.5");
    in::click(d.chkDayBefore);
    d.txtDayBefore.Text("12");
    Confirm(d);
  });
  // The over-date 0 survives because this dialog opened on the stored row with that box checked;
  // "1,234.5" is read past its thousands separator as 1234.5.
  EXPECT_EQ(Stored(), (Row{0, 12, 1234.5}));

  Run([](frmWarCondition& d) {
    in::click(d.chkDayOver);
    in::click(d.chkDayBefore);
    in::click(d.chkAmount);
    EXPECT_EQ(d.txtNote.Text(), "");
    Confirm(d);
  });
  // Unchecking all three conditions deletes the row rather than storing three -1 values.
  EXPECT_EQ(Stored(), std::nullopt);
  Run([](frmWarCondition& d) { Confirm(d); });
  EXPECT_EQ(Stored(), std::nullopt) << "nothing to delete is no error";
  EXPECT_TRUE(responder->boxes().empty());
  // The row stored under Operator() + 1 is still there after the inserts, the update and the
  // delete.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM WarnCondition WHERE lngOperatorID = ?1", {Operator() + 1}), 1);
}

TEST_F(WarConditionTest, CancelAndEscCloseWithoutSaving) {
  Store(Row{5, -1, -1});
  Run([](frmWarCondition& d) {
    in::click(d.chkDayOver);
    // The clicks change only the controls; nothing reaches the table unless confirm is pressed.
    in::click(d.cmdOK(1));
  });
  Run([](frmWarCondition& d) {
    in::click(d.chkAmount);
    in::press(ui::key::Escape);
  });
  EXPECT_EQ(Stored(), (Row{5, -1, -1}));
}

// The two picture buttons show the host's pictures, each its own: a person tells them apart.
TEST_F(WarConditionTest, TheTwoButtonsShowPicturesThatTellThemApart) {
  // The process ID in the file name keeps test processes running side by side from writing the
  // same picture.
  const std::string png = (std::filesystem::temp_directory_path() / ("alarm-" + std::to_string(::getpid()) + ".png")).string();
  std::vector<gdi::COLORREF> confirm, close;
  Run([&](frmWarCondition& d) {
    picture::WritePicture(d, png);
    confirm = picture::ControlPixels(d, d.cmdOK(0), png);
    close = picture::ControlPixels(d, d.cmdOK(1), png);
    in::click(d.cmdOK(1));
  });
  std::filesystem::remove(png);
  // A bare button is drawn in greys, white and black alone.
  const auto coloured = [](gdi::COLORREF c) { return (c & 0xFF) != ((c >> 8) & 0xFF) || (c & 0xFF) != ((c >> 16) & 0xFF); };
  EXPECT_TRUE(std::any_of(confirm.begin(), confirm.end(), coloured)) << "the confirm button is blank";
  EXPECT_TRUE(std::any_of(close.begin(), close.end(), coloured)) << "the close button is blank";
  // Equal pixel lists would mean both buttons show the same picture.
  EXPECT_NE(confirm, close);
}

TEST_F(WarConditionTest, TypingIsRefusedKeyByKeyAndTheButtonsStepWithinTheRange) {
  // Amount 0 is not negative, so the amount box opens checked and shows "0.00"; before-date 1
  // opens checked as well.
  Store(Row{998, 1, 0});
  Run([](frmWarCondition& d) {
    ASSERT_TRUE(in::setFocus(d.txtDayOver));
    // Puts the caret after "998", so typed characters would be appended.
    d.txtDayOver.SelStart(3);
    in::typeText("a");
    EXPECT_EQ(d.txtDayOver.Text(), "998") << "a letter is taken back";
    // 998 steps to 999, which is the top of the range.
    in::upClick(d.udDayOver);
    EXPECT_EQ(d.txtDayOver.Text(), "999");
    EXPECT_NE(d.txtNote.Text().find(" 999 天"), std::string::npos) << "the note follows";
    in::upClick(d.udDayOver);
    EXPECT_EQ(d.txtDayOver.Text(), "999") << "no further than 999";
    d.txtDayOver.SelStart(3);
    in::typeText("9");
    EXPECT_EQ(d.txtDayOver.Text(), "999") << "three characters at most";
    // Selecting all three digits and deleting them leaves an empty box, which the dialog turns
    // into "0".
    d.txtDayOver.SelStart(0);
    d.txtDayOver.SelLength(3);
    in::press(ui::key::Back);
    EXPECT_EQ(d.txtDayOver.Text(), "0") << "an emptied day box shows 0";

    // The before-date box steps from 1 down to 0 and then stops there.
    in::downClick(d.udDayBefore);
    EXPECT_EQ(d.txtDayBefore.Text(), "0");
    in::downClick(d.udDayBefore);
    EXPECT_EQ(d.txtDayBefore.Text(), "0") << "no lower than 0";
    ASSERT_TRUE(in::setFocus(d.txtDayBefore));
    d.txtDayBefore.SelStart(1);
    // The "." is kept because "0." still parses as a whole number, and the "5" is then refused.
    in::typeText(".5");
    EXPECT_EQ(d.txtDayBefore.Text(), "0.") << "\"0.\" is a whole number; \"0.5\" is not";

    ASSERT_TRUE(in::setFocus(d.txtAmount));
    d.txtAmount.SelStart(d.txtAmount.TextLength());
    in::typeText("x");
    EXPECT_EQ(d.txtAmount.Text(), "0.00");
    d.txtAmount.SelStart(0);
    d.txtAmount.SelLength(d.txtAmount.TextLength());
    in::typeText("2500");
    EXPECT_NE(d.txtNote.Text().find("订单金额超过2,500.00元"), std::string::npos);
    in::tab();
    // Tab moves the focus off the amount box, and that is when "2500" is reformatted.
    EXPECT_EQ(d.txtAmount.Text(), "2,500.00") << "the amount is formatted when it loses the focus";
    Confirm(d);
  });
  // The before-date text "0." is stored as 0.
  EXPECT_EQ(Stored(), (Row{0, 0, 2500}));
}

TEST_F(WarConditionTest, AValueThatCannotBeStoredKeepsTheDialogOpenAndTheRowAsItWas) {
  Store(Row{5, -1, -1});
  Run([&](frmWarCondition& d) {
    in::click(d.chkAmount);
    d.txtAmount.Text("-5");  // a negative amount would read as "off"
    // Queues the reply for each message box that the failed confirms raise.
    responder->answer(ui::vbOK);
    Confirm(d);
    EXPECT_TRUE(d.IsLoaded());
    d.txtAmount.Text("12");
    d.txtDayOver.Text("5000");  // not typed: set past the box's own checks
    Confirm(d);
    EXPECT_TRUE(d.IsLoaded());
    in::click(d.cmdOK(1));
  });
  ASSERT_EQ(responder->boxes().size(), 2u);
  EXPECT_EQ(responder->boxes()[0].text, "订单金额必须是不小于0的数字！");
  EXPECT_EQ(responder->boxes()[1].text, "超过到货日期的天数必须是0到999之间的整数！");
  EXPECT_EQ(responder->boxes()[0].caption, "采购订单报警设置");
  // Neither refused confirm changed the stored row.
  EXPECT_EQ(Stored(), (Row{5, -1, -1}));
}

TEST_F(WarConditionTest, AStatementThatFailsIsReportedAndTheDialogStaysWithWhatWasEntered) {
  // The trigger aborts every insert, so the save fails in the database and not in the dialog's own
  // checks.
  connection->Execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON WarnCondition BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Run([&](frmWarCondition& d) {
    in::click(d.chkDayBefore);
    Confirm(d);
    EXPECT_TRUE(d.IsLoaded()) << "not closed as if saved";
    EXPECT_EQ(d.chkDayBefore.Value(), 1);
    // Dropping the trigger while the dialog is open lets the second confirm save and close it,
    // which is why only one box was raised.
    connection->Execute("DROP TRIGGER refuse");
    Confirm(d);
  });
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "报警条件没有保存，请稍后再试！");
  // Only the before-date box was checked, with its default text 0, so it stores 0 and the other
  // two columns store -1.
  EXPECT_EQ(Stored(), (Row{-1, 0, -1}));
}

TEST_F(WarConditionTest, AnErrorWhileLoadingGoesToTheHostWhichClosesTheDialog) {
  // With the table gone, the load query fails before the dialog is shown.
  connection->Execute("DROP TABLE WarnCondition");
  frmWarCondition dialog;
  dialog.Show(ui::vbModal);
  EXPECT_FALSE(dialog.IsLoaded());
  EXPECT_TRUE(responder->modals().empty()) << "closed before it was shown";
  EXPECT_EQ(host->BaseClassObject().Record().handledErrors.size(), 1u);
}

// The host's database in a file, with a second connection to it: another process at work on the
// same operator's conditions.
class WarConditionTwoProcessesTest : public WarConditionTest {
 protected:
  void SetUp() override {
    WarConditionTest::SetUp();
    // The host is detached and dropped before its in-memory connection, then rebuilt on the file
    // in the reverse order.
    controller_test::HandOver(nullptr);
    host.reset();
    connection.reset();
    path = std::filesystem::temp_directory_path() / ("brennick-warn-" + std::to_string(::getpid()) + ".db");
    // Clears files left by an earlier run under the same process ID before the database is
    // created.
    RemoveFiles();
    connection = db::Connection::Open(path.string());
    refhost::LoadSchema(*connection, true);
    host = std::make_unique<refhost::ReferenceHost>(connection);
    controller_test::HandOver(host.get());
    connection->Execute("DELETE FROM WarnCondition");
    // Opened only after the schema is loaded and the table cleared, so both connections start from
    // the same empty table.
    other = db::Connection::Open(path.string());
  }
  void TearDown() override {
    // The second connection closes before the base teardown and the main connection, and the files
    // are removed last.
    other.reset();
    WarConditionTest::TearDown();
    connection.reset();
    RemoveFiles();
  }
  void RemoveFiles() {
    // An SQLite database can leave WAL, shared-memory or rollback-journal files beside the main
    // file.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + suffix);
  }
  void OtherStores(const Row& r) {
    // ON CONFLICT with a target requires a unique index on operator and organization, so this
    // upserts the operator's single row.
    other->Execute(
        "INSERT INTO WarnCondition VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (lngOperatorID, lngOrganizationID) DO "
        "UPDATE SET lngOverDate = ?3, lngBeforeDate = ?4, dblAmount = ?5",
        {Operator(), Organization(), r.over, r.before, r.amount});
  }

  std::filesystem::path path;
  std::shared_ptr<db::Connection> other;
};

TEST_F(WarConditionTwoProcessesTest, AnotherProcessSavingAtTheSameMomentDoesNotMakeTheSaveFail) {
  // How many statements confirming runs, so that the other process can step in before each.
  long statements = 0;
  Run([&](frmWarCondition& d) {
    in::click(d.chkDayOver);
    // A plan at position 0 only counts the statements the confirm runs and injects nothing.
    db::fault::Plan count(*connection, 0);
    Confirm(d);
    statements = count.Counted();
  });
  ASSERT_GE(statements, 1);
  // Each pass lets the other process write just before a different statement k of the save.
  for (long k = 1; k <= statements; ++k) {
    SCOPED_TRACE("the other process saves before statement " + std::to_string(k));
    connection->Execute("DELETE FROM WarnCondition");
    Run([&](frmWarCondition& d) {
      // The dialog opens on no row, so the other process's insert lands between the dialog's read
      // and its write.
      EXPECT_EQ(d.chkDayBefore.Value(), 0) << "the dialog opened on no row";
      in::click(d.chkDayBefore);
      d.txtDayBefore.Text("7");
      db::fault::Plan race(*connection, k, [&] { OtherStores(Row{1, -1, 500}); });
      Confirm(d);
      EXPECT_TRUE(race.Fired());
    });
    // The message is streamed only when the check fails, so front() runs only on a non-empty list.
    EXPECT_TRUE(responder->boxes().empty()) << responder->boxes().front().text;
    EXPECT_EQ(Stored(), (Row{-1, 7, -1})) << "the last save holds";
  }
}

TEST_F(WarConditionTwoProcessesTest, ASaveRefusedWhileTheOtherProcessWritesIsReportedAndCanBeRepeated) {
  Store(Row{5, -1, -1});
  // A busy timeout of 0 makes a write against a locked database fail at once instead of waiting.
  sqlite3_busy_timeout(connection->Handle(), 0);  // no waiting in a test
  // The open transaction holds the write lock, so the dialog's first save is refused.
  other->BeginTrans();
  OtherStores(Row{9, 9, 9});
  Run([&](frmWarCondition& d) {
    in::click(d.chkAmount);
    d.txtAmount.Text("300");
    responder->answer(ui::vbOK);
    Confirm(d);
    EXPECT_TRUE(d.IsLoaded()) << "not closed as if saved";
    // Committing releases the lock; the repeated save then overwrites the other process's 9, 9, 9
    // row with the dialog's values.
    other->CommitTrans();
    Confirm(d);
  });
  ASSERT_EQ(responder->boxes().size(), 1u);
  EXPECT_EQ(responder->boxes()[0].text, "报警条件没有保存，请稍后再试！");
  EXPECT_EQ(Stored(), (Row{5, -1, 300}));
}

}  // namespace
}  // namespace dialogs_test
