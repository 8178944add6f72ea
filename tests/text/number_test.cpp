/*
 * Tests number formatting and rounding in txt. Format rounds halves away from zero, judged on the
 * decimal digits the double is seen as, so 2.675 gives 2.68. Round instead sends halves to the
 * even digit. Patterns are built from "0", "#", one point, grouping or scaling commas, percent,
 * and quoted, escaped or dollar literals. Anything else is a BadPattern, and a value that is not
 * finite is an Overflow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/error.h"
#include "platform/text/number.h"

namespace {

struct FormatCase {
  double value;
  const char* pattern;
  const char* expected;
};

TEST(Format, DigitPatterns) {
  // A comma between digit places groups by thousands wherever it stands. A comma right after the
  // last digit place divides by 1000, so 1234567 in "#,##0," becomes 1234.567, shown as 1,235.
  // Digits past the fifteenth significant one show as zeros, so 123456789012345678 prints
  // 123,456,789,012,346,000.
  const FormatCase cases[] = {
      // grouping, zero, negatives
      {1234.5, "#,##0.00", "1,234.50"},
      {0, "#,##0.00", "0.00"},
      {-1234.567, "#,##0.00", "-1,234.57"},
      {1234.5, "##,##0.00", "1,234.50"},
      {1234567.891, "######0.00", "1234567.89"},
      {1234.5, "#,#0.000", "1,234.500"},
      {999999.995, "#,##0.00", "1,000,000.00"},
      // halves go away from zero, judged on the value as typed, not its binary neighbour
      {0.005, "0.00", "0.01"},
      {-0.005, "0.00", "-0.01"},
      {2.5, "#0", "3"},
      {-2.5, "#0", "-3"},
      {12.5, "######0", "13"},
      {1.005, "0.00", "1.01"},
      {2.675, "0.00", "2.68"},
      {0.12345, "0.0000", "0.1235"},
      // "0" forces a digit, "#" only shows a significant one
      {0.5, "#0.00", "0.50"},
      {0.5, "#.00", ".50"},
      {0, "######0", "0"},
      {0, "#", ""},
      {0.4, "#", ""},
      {0.6, "#", "1"},
      {7, "0000", "0007"},
      {12345, "0000", "12345"},
      {0.25, "0.000000", "0.250000"},
      {123.456, "####################.000000", "123.456000"},
      // optional decimals: a whole number keeps its decimal point
      {5, "0.####################", "5."},
      {0.1, "0.####################", "0.1"},
      {1.0 / 3, "0.####################", "0.333333333333333"},
      {0.5, "0.##########", "0.5"},
      {1234.5, "#,#0.", "1,235."},
      // a value that rounds to zero carries no sign
      {-0.004, "0.00", "0.00"},
      {-0.4, "#0", "0"},
      // very large and very small values
      {1e15, "#,##0.00", "1,000,000,000,000,000.00"},
      {123456789012345678.0, "#,##0", "123,456,789,012,346,000"},
      {0.00001, "0.0000", "0.0000"},
      // percent, scaling commas, literals
      {0.5, "0%", "50%"},
      {1234567, "#,##0,", "1,235"},
      {5, "\"$\"#,##0.00", "$5.00"},
      {-5, "$#,##0.00", "-$5.00"},
      {3, "0\" pcs\"", "3 pcs"},
      {3, "\\(0\\)", "(3)"},
      // no pattern: the number's own text
      {0.5, "", "0.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(txt::Format(c.value, c.pattern), c.expected) << c.value << " in " << c.pattern;
  }
}

TEST(Format, RejectsPatternsItDoesNotUnderstand) {
  // Refused: sections split by ";", text placeholders, a second point, exponents, bare letters, a
  // leading comma, a comma among the decimals and an unclosed quote. The whole pattern is the
  // error's input.
  for (const char* pattern : {"0;(0)", "@@", "0.0.0", "0.00E+00", "abc", "#x0", ",##0", "0.0,0", "\"0"}) {
    try {
      txt::Format(1.0, pattern);
      ADD_FAILURE() << pattern;
    } catch (const txt::Error& e) {
      EXPECT_EQ(e.kind(), txt::ErrorKind::BadPattern) << pattern;
      EXPECT_EQ(e.input(), pattern);
    }
  }
}

TEST(Format, RejectsValuesThatAreNotFinite) {
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    try {
      txt::Format(v, "0.00");
      ADD_FAILURE() << v;
    } catch (const txt::Error& e) {
      EXPECT_EQ(e.kind(), txt::ErrorKind::Overflow);
    }
  }
}

struct RoundCase {
  double value;
  int digits;
  double expected;
};

TEST(Round, HalvesGoToTheEvenDigit) {
  // Halves go to the even digit (0.125 gives 0.12, 0.135 gives 0.14). A half is judged on the seen
  // decimal digits, so 2.675 counts as an exact half and rounds up to the even 8, while 1.005
  // rounds down to the even 0.
  const RoundCase cases[] = {
      {2.5, 0, 2},           {3.5, 0, 4},         {-2.5, 0, -2},      {-3.5, 0, -4},
      {0.5, 0, 0},           {1.5, 0, 2},         {2.4999, 0, 2},     {0.125, 2, 0.12},
      {0.135, 2, 0.14},      {2.675, 2, 2.68},    {1.005, 2, 1.0},    {1234.5678, 2, 1234.57},
      {-1234.5678, 2, -1234.57}, {0, 3, 0},       {0.0004, 3, 0},     {99.5, 0, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(txt::Round(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
}

TEST(Round, KeepsValuesThatHaveNothingToRound) {
  EXPECT_EQ(txt::Round(1e20, 0), 1e20);
  // The result must be the very same double, even for 0.1 + 0.2, whose double is not 0.3.
  EXPECT_EQ(txt::Round(0.1 + 0.2, 15), 0.1 + 0.2);
  EXPECT_EQ(txt::Round(123456789012345678.0, 2), 123456789012345678.0);
}

TEST(Round, RejectsNegativeDigitsAndNonFiniteValues) {
  EXPECT_THROW(txt::Round(1.5, -1), txt::Error);
  EXPECT_THROW(txt::Round(std::nan(""), 2), txt::Error);
}

}  // namespace
