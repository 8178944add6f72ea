/*
 * Tests the txt conversions between text and numbers. Val reads the longest leading number and
 * stops at the first character that cannot continue it. CDbl and IsNumeric demand that the whole
 * text be a number, allowing surrounding blanks and comma groups. CLng and CInt round halves to
 * even within their integer ranges, NumberText prints fifteen significant digits, IntDiv
 * truncates, and SameBytes compares byte ranges. Failures are checked as txt::Error by kind, and
 * for bad text also by the input and message they carry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/text/convert.h"
#include "platform/text/error.h"
#include "platform/text/same.h"

namespace {

// Passes only if f throws txt::Error with the given kind; what labels the failure message. An
// exception of any other type is not caught here and leaves the test.
template <typename F>
void ExpectError(F&& f, txt::ErrorKind kind, const std::string& what) {
  try {
    f();
    // Reached only when f returned normally.
    ADD_FAILURE() << what << ": no error";
  } catch (const txt::Error& e) {
    EXPECT_EQ(e.kind(), kind) << what;
  }
}

struct TextNumber {
  const char* text;
  double value;
};

TEST(Val, ReadsUpToTheFirstCharacterThatCannotContinueTheNumber) {
  // Blanks inside a number are skipped ("1 000" gives 1000), while a comma ends it ("1,234" gives
  // 1). "d" works as an exponent marker like "e" ("2d2" gives 200). An incomplete exponent is
  // dropped ("1e+" gives 1). Text with no number gives 0, and an underflowing exponent gives 0
  // without an error.
  const TextNumber cases[] = {
      {"", 0},          {"1,234", 1},      {"1,234.50", 1},     {"  12.5", 12.5},
      {"1 000", 1000},  {"1615 198th Street", 1615198},          {"-3.5abc", -3.5},
      {"+7", 7},        {".5", 0.5},       {"abc", 0},          {"-", 0},
      {"--1", 0},       {"1e3", 1000},     {"1E", 1},           {"1e+", 1},
      {"2d2", 200},     {"1.5E-2x", 0.015}, {"1.2.3", 1.2},     {"12中文", 12},
      {"\t\n 5", 5},    {"-0", 0},         {"1e-400", 0},
  };
  // Compared with exact equality, so each expected value must be the very double Val returns; the
  // quotes make leading blanks visible in a failure.
  for (const auto& c : cases) EXPECT_EQ(txt::Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, ReadsPlainNumbersToTheNearestDoubleAsTheCLibraryDoes) {
  const char* const cases[] = {"0.1",  "2.675", "9007199254740993", "123456789012345678901234567890.5",
                               "1.",   "+5.",   "-0.000001",        "0.30000000000000004",
                               "904",  "-12.50", "4.9406564584124654e-324", "1797693134862315708145274237317043567981"};
  // strtod is the reference, so long digit strings, near-subnormal texts and the maximal finite
  // value must round exactly as the C library rounds them.
  for (const char* c : cases) EXPECT_EQ(txt::Val(c), std::strtod(c, nullptr)) << '"' << c << '"';
  // EXPECT_EQ cannot tell 0 from -0, so the sign bit is checked separately: "-0.0" must give
  // positive zero.
  EXPECT_FALSE(std::signbit(txt::Val("-0.0")));
}

TEST(PlainNumber, TakesDigitsWithOnePointAndASignAndNothingElse) {
  // Accepted: an optional sign, digits with at most one point, and at least one digit. Blanks,
  // commas, exponents, full-width digits and a 41-character text are refused, while a 32-character
  // text is still accepted.
  for (const char* text : {"0", "904", "-12.50", "+5", "1.", ".5", "0.000001", "123456789012345678901234567890.5"}) {
    // Preset to -1 so that a success that never wrote the value is caught by the strtod
    // comparison.
    double value = -1;
    EXPECT_TRUE(txt::PlainNumber(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, std::strtod(text, nullptr)) << '"' << text << '"';
  }
  for (const char* text : {"", "-", ".", "1,234.5", "1,000", "1e6", "1.2.3", " 1", "1 ", "12abc", "--1", "１２",
                           "12345678901234567890123456789012345678901"}) {
    double value = -1;
    EXPECT_FALSE(txt::PlainNumber(text, value)) << '"' << text << '"';
  }
}

TEST(Val, ReportsANumberTooLargeForADouble) {
  // Val reports an overflow as an error, although an underflow ("1e-400" above) quietly becomes 0.
  ExpectError([] { txt::Val("1e400"); }, txt::ErrorKind::Overflow, "1e400");
}

TEST(CDbl, ReadsTheWholeTextAsANumber) {
  // Unlike Val, comma groups are read through ("1,234,567" gives 1234567), and blanks or tabs may
  // surround the number.
  const TextNumber cases[] = {
      {"1234.5", 1234.5}, {" 1,234.50 ", 1234.5}, {"-0.5", -0.5}, {"+3", 3},
      {".5", 0.5},        {"5.", 5},               {"1e3", 1000}, {"1,234,567", 1234567},
      {"\t42\t", 42},     {"-0", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(txt::CDbl(c.text), c.value) << '"' << c.text << '"';
    // IsNumeric must accept every text that CDbl converts.
    EXPECT_TRUE(txt::IsNumeric(c.text)) << '"' << c.text << '"';
  }
}

TEST(CDbl, RejectsTextThatIsNotANumber) {
  // A comma at either end, a second point, an inner blank, a bare sign or point, and empty or
  // blank text all count as TypeMismatch.
  for (const char* text : {"", "  ", "abc", "1,234abc", "1..2", "1e", ",5", "5,", "--1", "1 2", "-", ".", "１２"}) {
    ExpectError([&] { txt::CDbl(text); }, txt::ErrorKind::TypeMismatch, text);
    EXPECT_FALSE(txt::IsNumeric(text)) << '"' << text << '"';
  }
  try {
    txt::CDbl("12x");
  } catch (const txt::Error& e) {
    // The error carries the offending text both as input() and inside the message.
    EXPECT_EQ(e.input(), "12x");
    EXPECT_NE(std::string(e.what()).find("12x"), std::string::npos);
  }
  // Text that is a number but is too large is an Overflow rather than a TypeMismatch, and
  // IsNumeric still refuses it.
  ExpectError([] { txt::CDbl("1e400"); }, txt::ErrorKind::Overflow, "1e400");
  EXPECT_FALSE(txt::IsNumeric("1e400"));
}

TEST(CLng, HalvesGoToTheEvenNumber) {
  // Halves go to the even integer (2.5 gives 2, -3.5 gives -4), and the range is that of
  // std::int32_t: 2147483647.4 rounds down into range and -2147483648.5 goes to the even
  // -2147483648.
  const std::pair<double, std::int32_t> cases[] = {
      {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},   {1.5, 2},
      {2.4999, 2}, {2.5001, 3}, {0, 0},   {2147483647.4, 2147483647}, {-2147483648.5, -2147483648},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(txt::CLng(value), expected) << value;
  // Text is read as CDbl reads it and then rounded: "1,234.5" becomes 1234.5, and the half goes to
  // the even 1234.
  EXPECT_EQ(txt::CLng("1,234.5"), 1234);
  EXPECT_EQ(txt::CLng(" 7 "), 7);
}

TEST(CLng, ReportsOverflowAndBadText) {
  // 2147483647.5 rounds to the even 2147483648, one past the int32 maximum; NaN and infinity are
  // reported as Overflow too.
  for (double v : {2147483647.5, -2147483649.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    ExpectError([&] { txt::CLng(v); }, txt::ErrorKind::Overflow, std::to_string(v));
  }
  ExpectError([] { txt::CLng("abc"); }, txt::ErrorKind::TypeMismatch, "abc");
}

// Same half-to-even rule within the int16 range: 6.5 gives 6, "-7.5" gives -8, and 32767.5 would
// round to 32768 and overflow.
TEST(CInt, UsesTheSixteenBitRange) {
  EXPECT_EQ(txt::CInt(32767.4), 32767);
  EXPECT_EQ(txt::CInt(-32768.5), -32768);
  EXPECT_EQ(txt::CInt(6.5), 6);
  EXPECT_EQ(txt::CInt("-7.5"), -8);
  ExpectError([] { txt::CInt(32767.5); }, txt::ErrorKind::Overflow, "32767.5");
  ExpectError([] { txt::CInt(-40000.0); }, txt::ErrorKind::Overflow, "-40000");
}

TEST(NumberText, PrintsFifteenSignificantDigitsWithoutTrailingZeros) {
  // The fifteen-digit limit makes 0.1 + 0.2 print as "0.3" and 2/3 end in 7. Whole numbers up to
  // fifteen digits stay in fixed notation, and from 1E+15 up E notation is used with a sign and at
  // least two exponent digits. Below 0.0001 the same notation is used ("1E-05"). Negative zero
  // prints "0".
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.5, "0.5"},
      {-0.5, "-0.5"},
      {3, "3"},
      {-3, "-3"},
      {1234.5, "1234.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {-999999999999999.0, "-999999999999999"},
      {1e15, "1E+15"},
      {1e16, "1E+16"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {-1e100, "-1E+100"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {0.00001, "1E-05"},
      {1.5e-7, "1.5E-07"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(txt::NumberText(value), text) << value;
}

TEST(NumberText, ReadsBackThroughCDbl) {
  // Each value has at most fifteen significant digits, so its printed text reads back to the same
  // double.
  for (double v : {0.5, -1234.25, 1e-7, 3.5e20, 123456.789}) EXPECT_EQ(txt::CDbl(txt::NumberText(v)), v);
}

TEST(IntDiv, TruncatesTowardZero) {
  // Each row is dividend, divisor and the expected quotient.
  const std::int64_t cases[][3] = {{7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3}, {0, 5, 0}, {8985, 15, 599}};
  for (const auto& c : cases) EXPECT_EQ(txt::IntDiv(c[0], c[1]), c[2]) << c[0] << " \\ " << c[1];
  ExpectError([] { txt::IntDiv(1, 0); }, txt::ErrorKind::DivisionByZero, "1 \\ 0");
  // The lowest int64 divided by -1 has no int64 result, so it is reported as Overflow rather than
  // wrapping.
  ExpectError([] { txt::IntDiv(std::numeric_limits<std::int64_t>::min(), -1); }, txt::ErrorKind::Overflow,
              "min \\ -1");
}

// Every length up to a few words, and a difference in every byte, in the middle of a buffer so that
// the comparison's overlapping words stay inside the texts.
TEST(SameBytes, TellsTextsOfEveryLengthApartByAnyByte) {
  // The two dots at each end keep the views at offset 2 inside the buffer; n + 1 at n = 40 still
  // ends before the trailing dots.
  const std::string buffer = "..abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ..";
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::string_view a(buffer.data() + 2, n);
    std::string other(a);
    EXPECT_TRUE(txt::SameBytes(a, other)) << n;
    // A view one byte longer shares all n bytes with a, so only the length tells them apart.
    EXPECT_FALSE(txt::SameBytes(a, std::string_view(buffer.data() + 2, n + 1))) << n;
    for (std::size_t k = 0; k < n; ++k) {
      other[k] ^= 0x20;
      EXPECT_FALSE(txt::SameBytes(a, other)) << n << " at " << k;
      other[k] ^= 0x20;
    }
  }
}

}  // namespace
