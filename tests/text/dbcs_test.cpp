/*
 * Tests display-width text functions on UTF-8. StrLen counts an ASCII byte as one unit and any
 * other character as two, and it counts a byte that starts no valid sequence as one unit. SubStr
 * takes a 1-based start unit and a unit count and keeps only the characters whose units all lie
 * inside that window. Bad arguments raise txt::Error of kind InvalidArgument.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/dbcs.h"
#include "platform/text/error.h"

namespace {

struct LenCase {
  const char* text;
  int units;
};

TEST(StrLen, CountsAsciiOneUnitAndOtherCharactersTwo) {
  const LenCase cases[] = {
      {"", 0},
      {"abc", 3},
      {"中文", 4},
      {"a中b", 4},
      {"单据号ABC", 9},
      {"Ａ", 2},          // full-width letter
      {"é", 2},           // any character from U+0080 up
      {"\xF0\x9F\x98\x80", 2},  // four-byte sequence
      {"\xFF", 1},        // a stray byte stands for one replacement character
      {"\xE4\xB8", 2},    // a cut-off sequence: two stray bytes
  };
  for (const auto& c : cases) EXPECT_EQ(txt::StrLen(c.text), c.units) << c.text;
}

struct CutCase {
  const char* text;
  int start;
  int count;
  const char* expected;
};

TEST(SubStr, TakesOnlyWholeCharactersInsideTheRange) {
  // The window covers units start to start + count - 1. For "中文单据号码" from 2 for 4 that is units 2
  // to 5: 中 (units 1-2) and 单 (units 5-6) straddle its edges, so only 文 (units 3-4) is kept. A
  // start past the end gives empty text.
  const CutCase cases[] = {
      {"abcdef", 1, 6, "abcdef"},
      {"abcdef", 2, 3, "bcd"},
      {"abcdef", 1, 0, ""},
      {"abc", 4, 2, ""},
      {"abc", 99, 1, ""},
      {"ABC中文DEF", 1, 4, "ABC"},      // 中 would take units 4 and 5
      {"ABC中文DEF", 1, 5, "ABC中"},
      {"中文单据号码", 1, 6, "中文单"},
      {"中文单据号码", 1, 7, "中文单"},
      {"中文单据号码", 2, 4, "文"},      // starts on the second half of 中, ends on the first of 单
      {"中文单据号码", 3, 4, "文单"},
      {"采购A订单", 1, 6, "采购A"},     // a bill-number prefix cut to six units
      {"a中b", 1, 1, "a"},
      {"a中b", 2, 2, "中"},
      {"a中b", 3, 2, "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(txt::SubStr(c.text, c.start, c.count), c.expected)
        << c.text << " from " << c.start << " for " << c.count;
  }
}

TEST(SubStr, PrefixOfEveryLengthFitsAndLosesAtMostOneUnit) {
  const std::string text = "A单1据号B码CD中文汉字E";
  const int total = txt::StrLen(text);
  // Lengths up to two past the total check that an oversized count is harmless.
  for (int n = 0; n <= total + 2; ++n) {
    const std::string cut = txt::SubStr(text, 1, n);
    EXPECT_EQ(text.compare(0, cut.size(), cut), 0) << n;
    EXPECT_LE(txt::StrLen(cut), n);
    // Only a two-unit character can straddle the end of the window, so a prefix falls short of n,
    // or of the whole text, by at most one unit.
    EXPECT_GE(txt::StrLen(cut), std::min(n, total) - 1) << n;
  }
}

TEST(SubStr, WithoutCountTakesTheRest) {
  EXPECT_EQ(txt::SubStr("ab中文", 3), "中文");
  EXPECT_EQ(txt::SubStr("ab中文", 4), "文");
}

TEST(SubStr, MalformedTextIsCutWithoutReadingPastItsEnd) {
  // 'a' is unit 1 and the stray 0xE4 is unit 2, so both are kept; the cut-off 0xB8 would be unit
  // 3.
  EXPECT_EQ(txt::SubStr("a\xE4\xB8", 1, 2), "a\xE4");
  EXPECT_EQ(txt::SubStr("\xE4\xB8\xAD\xFF", 1, 3), "\xE4\xB8\xAD\xFF");
}

// A start of 0 or below and a negative count are refused; the error's input is the text, not the
// numbers.
TEST(SubStr, RejectsAStartBeforeTheFirstUnitAndANegativeCount) {
  for (const auto& [start, count] : {std::pair{0, 1}, std::pair{-3, 2}, std::pair{1, -1}}) {
    try {
      txt::SubStr("abc", start, count);
      ADD_FAILURE() << start << "," << count;
    } catch (const txt::Error& e) {
      EXPECT_EQ(e.kind(), txt::ErrorKind::InvalidArgument);
      EXPECT_EQ(e.input(), "abc");
    }
  }
}

}  // namespace
