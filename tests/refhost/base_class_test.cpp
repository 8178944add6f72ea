// The base-class service: the message log, the host's public functions and its error handler.
#include <stdexcept>

#include "fixture.h"
#include "platform/text/date.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/responder.h"

namespace {

using refhost_test::HostTest;

class PublicFns : public HostTest {
 protected:
  // Each call fetches the public-functions object from the base-class service.
  com::ComPtr<host::PublicFunctions> fns() { return host->BaseClass()->PublicFunctions(); }
};

TEST_F(HostTest, MessageLogHoldsWhatTheLibraryWrote) {
  auto base = host->BaseClass();
  EXPECT_EQ(base->MessageLog(), "");
  // The library appends an entry by reading the log and writing it back longer.
  base->MessageLog(base->MessageLog() + "单据号重复.");
  base->MessageLog(base->MessageLog() + "制单日期已结账.");
  EXPECT_EQ(base->MessageLog(), "单据号重复.制单日期已结账.");
  // Every service object of one host shares its log; another host has its own.
  EXPECT_EQ(host->BaseClassObject().MessageLog(), "单据号重复.制单日期已结账.");
  // A second host on the same connection starts with an empty log, so the log lives in the host
  // object, not the database.
  refhost::ReferenceHost other(connection);
  EXPECT_EQ(other.BaseClass()->MessageLog(), "");
}

TEST_F(HostTest, HandleErrorReadsTheErrorBeingHandledAndGivesUp) {
  auto base = host->BaseClass();
  com::IUnknown* object = nullptr;
  host::Long value = 0, result = -5;
  try {
    throw std::runtime_error("UNIQUE constraint failed: SaleOrder.lngReceiptNo");
  } catch (...) {
    // Called inside the catch block, HandleError reads the message of the exception in flight and
    // records it; its default answer 1 is both returned and written to result.
    EXPECT_EQ(base->HandleError(0, object, value, result), 1);
  }
  EXPECT_EQ(result, 1);
  ASSERT_EQ(host->BaseClassObject().Record().handledErrors.size(), 1u);
  EXPECT_EQ(host->BaseClassObject().Record().handledErrors[0], "UNIQUE constraint failed: SaleOrder.lngReceiptNo");

  host->BaseClassObject().SetHandleErrorAnswer(0);
  // With the answer set to 0 and no exception in flight, it records that no error is being
  // handled.
  EXPECT_EQ(base->HandleError(0, object, value, result), 0);
  EXPECT_EQ(host->BaseClassObject().Record().handledErrors[1], "no error is being handled");

  // Only a true argument is counted, so true then false leaves the count at 1.
  base->CancelUnload(true);
  base->CancelUnload(false);
  EXPECT_EQ(host->BaseClassObject().Record().cancelUnloads, 1);
}

TEST_F(PublicFns, NumberAndDateConversions) {
  auto f = fns();
  struct Case {
    const char* text;
    host::Long lng;
    double dbl;
  } cases[] = {
      {"", 0, 0},           {"12", 12, 12},          {"1,234.50", 1234, 1234.5}, {"-7", -7, -7},
      {"2.5", 2, 2.5},      {"3.5", 4, 3.5},         {"12abc", 12, 12},          {"abc", 0, 0},
      {" 1 000", 1000, 1000}, {"99999999999", 0, 99999999999.0},
  };
  // StrToLng rounds halves to even, 2.5 to 2 and 3.5 to 4; both read digits up to the first other
  // character, skip commas and spaces, and a value past the Long range gives 0 while StrToDbl
  // keeps it.
  for (const auto& c : cases) {
    EXPECT_EQ(f->StrToLng(c.text), c.lng) << c.text;
    EXPECT_EQ(f->StrToDbl(c.text), c.dbl) << c.text;
  }
  // StrToDate takes dashes or slashes and returns the day serial; empty or impossible dates give
  // 0.
  EXPECT_EQ(f->StrToDate("2026-03-20"), static_cast<double>(txt::ParseDate("2026-03-20").serial()));
  EXPECT_EQ(f->StrToDate("2026/3/20"), static_cast<double>(txt::ParseDate("2026-03-20").serial()));
  EXPECT_EQ(f->StrToDate(""), 0.0);
  EXPECT_EQ(f->StrToDate("2026-02-30"), 0.0);
  // The count sets how many zeros follow the point; a negative count acts as 0.
  EXPECT_EQ(f->DecimalFormat(0), "#,##0");
  EXPECT_EQ(f->DecimalFormat(2), "#,##0.00");
  EXPECT_EQ(f->DecimalFormat(-1), "#,##0");
}

TEST_F(PublicFns, ReceiptInfoFieldsCountFromOne) {
  auto f = fns();
  std::string info = "12\t2026-03-20\t\t客户甲";
  host::Byte tab = 9;
  struct Case {
    host::Integer field;
    bool found;
    const char* value;
  } cases[] = {{1, true, "12"}, {2, true, "2026-03-20"}, {3, true, ""}, {4, true, "客户甲"},
               {5, false, "unchanged"}, {0, false, "unchanged"}, {-1, false, "unchanged"}};
  // Fields count from 1 between separators, so the empty field between two tabs is found as empty
  // text; field 0, a negative field or one past the last returns false and leaves the value
  // untouched.
  for (const auto& c : cases) {
    std::string value = "unchanged";
    EXPECT_EQ(f->GetReceiptInfoField(info, value, c.field, tab), c.found) << c.field;
    EXPECT_EQ(value, c.value) << c.field;
  }
  std::string empty;
  std::string value = "unchanged";
  EXPECT_FALSE(f->GetReceiptInfoField(empty, value, 1, tab));
  // Any byte can serve as the separator.
  host::Byte comma = ',';
  std::string csv = "a,b";
  EXPECT_TRUE(f->GetReceiptInfoField(csv, value, 2, comma));
  EXPECT_EQ(value, "b");
}

TEST_F(PublicFns, TextHelpers) {
  auto f = fns();
  EXPECT_EQ(f->RemoveChar("客 户 名", " "), "客户名");
  EXPECT_EQ(f->RemoveChar("abc", ""), "abc");
  // The last argument limits replacements: -1 replaces every match, 0 only the first.
  EXPECT_EQ(f->ReplaceText("()", "", "A()B()", -1), "AB");
  EXPECT_EQ(f->ReplaceText("()", "", "A()B()", 0), "AB()");
  // Replaced text is not scanned again, so a to aa in aba gives aabaa rather than looping.
  EXPECT_EQ(f->ReplaceText("a", "aa", "aba", -1), "aabaa");
  EXPECT_TRUE(f->ContainsAnyChar("单号'1", "$'\"/"));
  EXPECT_FALSE(f->ContainsAnyChar("单号1", "$'\"/"));
  EXPECT_TRUE(f->ContainsAnyChar("销售订单", "订"));
  // An empty set of characters never matches.
  EXPECT_FALSE(f->ContainsAnyChar("abc", ""));
  // 0x00450012 splits into low 16 bits 0x12 and high 16 bits 0x45.
  EXPECT_EQ(f->LoWordOf(0x00450012), 0x12);
  EXPECT_EQ(f->HiWordOf(0x00450012), 0x45);
}

TEST_F(PublicFns, MessageBoxGoesThroughTheResponder) {
  // The installed responder answers each message box with the queued answer and records its text,
  // caption and style.
  auto& responder = ui::TestResponder::install();
  responder.answer(ui::vbNo);
  EXPECT_EQ(fns()->ShowMsg(0, "是否保存？", 8228, "保存单据"), ui::vbNo);
  ASSERT_EQ(responder.boxes().size(), 1u);
  EXPECT_EQ(responder.boxes()[0].text, "是否保存？");
  EXPECT_EQ(responder.boxes()[0].caption, "保存单据");
  EXPECT_EQ(responder.boxes()[0].style, 8228);
}

TEST_F(PublicFns, FormCallsPicturesAndMenuStatesAreRecorded) {
  auto f = fns();
  ui::Form form("FrmSaleOrder");
  f->ApplyFormStyle(&form);
  f->SaveFormLayout(&form);
  f->RestoreFormLayout(&form);
  // The null form throws and is not recorded, which is why three calls are on record.
  EXPECT_THROW(f->ApplyFormStyle(nullptr), host::Error);
  f->SetBillMenuState(12, false);
  f->SetBillMenuState(12, true);
  const auto& record = host->BaseClassObject().Record();
  ASSERT_EQ(record.formCalls.size(), 3u);
  EXPECT_EQ(record.formCalls[0].call, "ApplyFormStyle");
  EXPECT_EQ(record.formCalls[2].call, "RestoreFormLayout");
  EXPECT_EQ(record.formCalls[1].form, "FrmSaleOrder");
  ASSERT_EQ(record.billMenuStates.size(), 2u);
  EXPECT_FALSE(record.billMenuStates[0].closed);
  EXPECT_TRUE(record.billMenuStates[1].closed);

  // The reference host's picture carries the resource ID as its Handle and type 4, and each load
  // and release is logged by ID.
  const ui::Picture cursor = f->LoadResPicture(2001, 2);
  EXPECT_EQ(cursor.Handle, 2001);
  EXPECT_EQ(cursor.Type, 4);
  f->ReleaseResPicture(2001);
  EXPECT_EQ(record.picturesLoaded, std::vector<host::Long>{2001});
  EXPECT_EQ(record.picturesReleased, std::vector<host::Long>{2001});
}

TEST_F(PublicFns, LabelValuesAndMenuCopies) {
  auto f = fns();
  ui::Form form("FrmSaleOrder");
  ui::Label label(&form, "lblNote", 1);
  f->SetLabelValue(&label, "说明");
  EXPECT_EQ(label.Caption(), "说明");
  EXPECT_EQ(f->GetLabelValue(&label), "说明");
  ui::CommandButton button(&form, "cmdButton", 0);
  // Only a label takes a value; a command button throws.
  EXPECT_THROW(f->SetLabelValue(&button, "x"), host::Error);

  ui::Menu edit("mnuEdit");
  ui::Menu newItem(&edit, "mnuEditNew");
  newItem.Caption("新增(&N)");
  newItem.Enabled(false);
  ui::Menu bar(&edit, "mnuEditBar2");
  bar.Caption("-");
  ui::Menu popup("mnulistedit");
  ui::Menu item0(&popup, "mnuListEditMenu", 0);
  ui::Menu item2(&popup, "mnuListEditMenu", 2);
  // CopyMenuItem carries caption and enabled state over to the target, and a source captioned -
  // makes the target a separator.
  f->CopyMenuItem(&newItem, &item0);
  f->CopyMenuItem(&bar, &item2);
  EXPECT_EQ(item0.Caption(), "新增(&N)");
  EXPECT_FALSE(item0.Enabled());
  EXPECT_TRUE(item2.IsSeparator());
  EXPECT_THROW(f->CopyMenuItem(nullptr, &item0), host::Error);
}

}  // namespace
