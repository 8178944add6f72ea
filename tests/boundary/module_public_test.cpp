// The shared module's own routines: the window message box with its message-log fallback, the log
// itself, the discount format, cost-method names, and what happens when a service was never handed over.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/text/error.h"
#include "platform/ui/basics.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"

namespace boundary_test {
namespace {

class ModulePublicTest : public BoundaryTest {
 protected:
  void SetUp() override {
    BoundaryTest::SetUp();
    HandOverServices();
    window.Caption("销售订单");
  }
  ui::Form window{"frmTest"};
};

// Blank or whitespace-only text is dropped before the visibility check. For both "" and "  ", a
// hidden window and then a shown one, the call returns 0, raises no box and adds nothing to the
// log.
TEST_F(ModulePublicTest, BlankTextShowsAndLogsNothingWhetherTheWindowIsShownOrNot) {
  for (bool shown : {false, true}) {
    // The window is shown once, in the second pass, and stays shown, so the inner loop runs first
    // against a hidden window and then against a shown one.
    if (shown) window.Show();
    for (const char* text : {"", "  "}) {
      EXPECT_EQ(MP::ShowFormMessage(window, text, 8240, "保存单据"), 0) << '"' << text << '"';
    }
  }
  EXPECT_TRUE(responder->boxes().empty());
  EXPECT_EQ(MessageLog(), "");
}

// With the window hidden, each full-width ！ and 。 is removed, wherever it sits, and one "." is
// appended. For example, "第1行！数量不能为0。" becomes "第1行数量不能为0.", and "No stop here" gains the "." even
// though it had no mark.
TEST_F(ModulePublicTest, HiddenWindowLogsTheTextWithoutItsFullStopsAndExclamationsOnce) {
  struct Case {
    const char* text;
    const char* entry;
  };
  const Case cases[] = {
      {"单据号重复！", "单据号重复."},
      {"保存成功。", "保存成功."},
      {"第1行！数量不能为0。", "第1行数量不能为0."},
      {"No stop here", "No stop here."},
  };
  std::string expected;
  for (const Case& c : cases) {
    EXPECT_EQ(MP::ShowFormMessage(window, c.text, 8240, "保存单据"), 0);
    expected += c.entry;  // entries follow each other without a separator
    EXPECT_EQ(MessageLog(), expected) << c.text;
    // The same text is sent a second time. The log stays unchanged because an entry the log
    // already contains is not added again.
    EXPECT_EQ(MP::ShowFormMessage(window, c.text, 8240, "保存单据"), 0);
    EXPECT_EQ(MessageLog(), expected) << "a repeated message is logged once: " << c.text;
  }
  EXPECT_TRUE(responder->boxes().empty());
  EXPECT_FALSE(window.IsLoaded()) << "logging does not load the window";
}

// The first box gets the responder's scripted answers in order, then the second box. The box is
// owned by the window's handle, and its style number passes through unchanged.
TEST_F(ModulePublicTest, ShownWindowOwnsTheBoxAndAnEmptyCaptionTakesTheWindowsCaption) {
  window.Show();
  responder->answer({ui::vbNo, ui::vbOK});
  EXPECT_EQ(MP::ShowFormMessage(window, "是否保存？", 8228, "保存单据"), ui::vbNo);
  // An empty caption is replaced by the window's own Caption, set in SetUp, rather than being left
  // blank.
  EXPECT_EQ(MP::ShowFormMessage(window, "单据号重复！", 8240, ""), ui::vbOK);

  ASSERT_EQ(responder->boxes().size(), 2u);
  const ui::BoxRecord& first = responder->boxes()[0];
  EXPECT_EQ(first.owner, window.hWnd());
  EXPECT_EQ(first.text, "是否保存？");
  EXPECT_EQ(first.caption, "保存单据");
  EXPECT_EQ(first.style, 8228);
  const ui::BoxRecord& second = responder->boxes()[1];
  EXPECT_EQ(second.text, "单据号重复！") << "a shown message keeps its punctuation";
  EXPECT_EQ(second.caption, "销售订单");
  EXPECT_EQ(MessageLog(), "");
}

// AppendMessageLog appends its text as given, with no full stop added, only when that text is not
// already somewhere in the log. "数量不能为0." is already there and "已保存" is part of "单据已保存.", so only
// "单价为0." is added.
TEST_F(ModulePublicTest, AppendMessageLogAddsOnlyWhatTheLogDoesNotHoldYet) {
  host->BaseClassObject().MessageLog("单据已保存.数量不能为0.");
  MP::AppendMessageLog("数量不能为0.");
  MP::AppendMessageLog("已保存");
  EXPECT_EQ(MessageLog(), "单据已保存.数量不能为0.");
  MP::AppendMessageLog("单价为0.");
  EXPECT_EQ(MessageLog(), "单据已保存.数量不能为0.单价为0.");
}

TEST_F(ModulePublicTest, DiscountFormatFollowsTheAccountSetsDiscountDecimals) {
  struct Case {
    int decimals;
    const char* format;
  };
  for (Case c : {Case{0, "######0"}, Case{2, "######0.00"}, Case{3, "######0.000"}}) {
    // The setting is read back from the account set on each call. The format is "######0",
    // followed by "." and one zero per decimal when the decimals are above zero: 2 gives
    // "######0.00".
    connection->Execute("UPDATE AccountSet SET bytDiscountDecimals = ?", {c.decimals});
    EXPECT_EQ(MP::DiscountFormat(), c.format) << c.decimals;
  }
}

// Only the exact codes "1" through "8" have names. A leading space, "0", "9", "10" or an empty
// code all give an empty name.
TEST_F(ModulePublicTest, CostMethodTextNamesTheEightCodesAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "全月平均"}, {"2", "移动平均"}, {"3", "先进先出"}, {"4", "后进先出"}, {"5", "个别计价"},
      {"6", "计划价"},   {"7", "进销差价率"}, {"8", "最后进价"}, {"9", ""},      {"", ""},
      {"0", ""},        {"10", ""},       {" 1", ""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(MP::CostMethodText(code), name) << '"' << code << '"';
}

TEST_F(ModulePublicTest, PassTextGivesTheTextBackUnchanged) {
  EXPECT_EQ(MP::PassText(123, " 1,234.50 ", 2, -1), " 1,234.50 ");
}

// The list type must fit a signed 16-bit value, from -32768 to 32767. 32768 and -32769 raise an
// Overflow error before the host is consulted.
TEST_F(ModulePublicTest, HasDataRightRefusesListTypesBeyondSixteenBitsBeforeAskingTheHost) {
  for (host::Long listType : {32768, -32769, 100000}) {
    try {
      MP::HasDataRight(listType, 1);
      ADD_FAILURE() << listType << " was accepted";
    } catch (const txt::Error& e) {
      EXPECT_EQ(e.kind(), txt::ErrorKind::Overflow) << listType;
    }
  }
  EXPECT_TRUE(MP::HasDataRight(32767, 0)) << "the largest 16-bit type reaches the host; entry 0 passes";
}

TEST_F(ModulePublicTest, AServiceNeverHandedOverFailsAsAnUnsetObjectInsteadOfCrashing) {
  // This undoes the hand-over done in SetUp. Each call then meets an unset service and must raise
  // ObjectNotSet as a ui::Error.
  ResetModuleState();
  const std::function<void()> calls[] = {
      [] { MP::GetNewID("SaleOrder"); },
      [] { MP::AppendMessageLog("x"); },
      [] { MP::StrToLng("12"); },
      [] { MP::HasRight(50); },
      [] { MP::ClearApprovalFlow(1, 12, 0); },
      [] { MP::ShowStockLedger(2, 0, 1); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const ui::Error& e) {
      EXPECT_EQ(e.number(), ui::err::ObjectNotSet) << e.what();
    }
  }
  // Only the shown-window path is tried here, because showing a box goes through the responder and
  // not through any host service.
  window.Show();
  EXPECT_EQ(MP::ShowFormMessage(window, "无需服务", 8240, "提示"), ui::vbOK)
      << "a shown window's box needs no host service";
}

}  // namespace
}  // namespace boundary_test
