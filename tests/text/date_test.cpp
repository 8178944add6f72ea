/*
 * Tests txt's calendar dates. ParseDate, TryParseDate and IsDate accept year-month-day text with
 * dashes or slashes for years 100 to 9999. A Date is a serial day count in which 0 is 1899-12-30,
 * and the default Date is that day. Format renders date patterns, Weekday counts from Sunday, and
 * DateAdd and DateDiff move and measure by intervals named with short unit strings. Mistakes raise
 * txt::Error of kind BadDate or BadPattern carrying the text at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/date.h"
#include "platform/text/error.h"

namespace {

// Shorthand for literals that must parse; any failure throws out of the test.
txt::Date D(const char* text) { return txt::ParseDate(text); }

TEST(Date, ParsesTheDateForms) {
  // Month and day may have one digit and surrounding blanks are trimmed, but text() always gives
  // four-digit years and two-digit months and days.
  const std::pair<const char*, const char*> cases[] = {
      {"2026-03-05", "2026-03-05"}, {"2026-3-5", "2026-03-05"},  {"2026/03/05", "2026-03-05"},
      {" 2024-02-29 ", "2024-02-29"}, {"2000-02-29", "2000-02-29"}, {"0100-01-01", "0100-01-01"},
      {"9999-12-31", "9999-12-31"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(txt::ParseDate(text).text(), shown) << text;
    EXPECT_TRUE(txt::IsDate(text)) << text;
  }
  const txt::Date d = D("2026-03-05");
  EXPECT_EQ(txt::Year(d), 2026);
  EXPECT_EQ(txt::Month(d), 3);
  EXPECT_EQ(txt::Day(d), 5);
}

TEST(Date, RejectsTextThatIsNoDayOfTheCalendar) {
  // Refused: days outside the month, 1900-02-29 (a century year not divisible by 400, unlike
  // 2000), two-digit or three-digit parts, mixed separators, trailing text, years below 100 and
  // full-width digits.
  for (const char* text : {"2026-02-30", "2023-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-01-00",
                           "2026-04-31", "26-01-01", "2026-01-01x", "2026-01/01", "2026--01-01", "", "abc",
                           "0099-12-31", "2026-001-01", "２０２６-01-01"}) {
    // IsDate, TryParseDate and ParseDate must agree on every text.
    EXPECT_FALSE(txt::IsDate(text)) << text;
    EXPECT_FALSE(txt::TryParseDate(text).has_value()) << text;
    try {
      txt::ParseDate(text);
      ADD_FAILURE() << text;
    } catch (const txt::Error& e) {
      EXPECT_EQ(e.kind(), txt::ErrorKind::BadDate);
      EXPECT_EQ(e.input(), text);
      EXPECT_NE(std::string(e.what()).find(text), std::string::npos);
    }
  }
  // Building a date from numbers is checked the same way as parsing one.
  EXPECT_THROW(txt::Date::FromYmd(2026, 2, 29), txt::Error);
}

TEST(Date, CountsDaysAsThePlatformsSerialNumbers) {
  // 1900-03-01 is 61: 1900-01-01 is 2, 31 January days make 33 for 1 February, and 28 February
  // days (1900 is not leap) make 61. Days before 1899-12-30 have negative serials.
  const std::pair<const char*, long> cases[] = {
      {"1899-12-30", 0}, {"1899-12-31", 1}, {"1900-01-01", 2}, {"1900-03-01", 61},
      {"2000-01-01", 36526}, {"2026-01-01", 46023}, {"1800-01-01", -36522},
  };
  for (const auto& [text, serial] : cases) {
    EXPECT_EQ(D(text).serial(), serial) << text;
    EXPECT_EQ(txt::Date::FromSerial(serial), D(text)) << text;
  }
  EXPECT_EQ(txt::Date().text(), "1899-12-30");
  // Serials are limited to the days from 0100-01-01 to 9999-12-31, and a serial one step outside
  // either end throws.
  EXPECT_THROW(txt::Date::FromSerial(D("9999-12-31").serial() + 1), txt::Error);
  EXPECT_THROW(txt::Date::FromSerial(D("0100-01-01").serial() - 1), txt::Error);
}

TEST(Date, EveryDayAcrossLeapYearsAndCenturiesRoundTrips) {
  // The range covers 1900 and 2100, which are not leap years, and 2000, which is.
  const txt::Date first = D("1899-12-01");
  const txt::Date last = D("2101-03-01");
  txt::Date previous = first;
  for (long s = first.serial() + 1; s <= last.serial(); ++s) {
    const txt::Date d = txt::Date::FromSerial(s);
    // ASSERT stops at the first broken day instead of reporting thousands of failures.
    ASSERT_EQ(txt::ParseDate(d.text()), d) << d.text();
    // Each day is the day after the previous one: next day in the month, or the first of the next month.
    if (d.day() != 1) {
      ASSERT_EQ(d.day(), previous.day() + 1) << d.text();
    } else {
      // On the first of a month, the previous day must lie in the month before, as counted by
      // DateDiff.
      ASSERT_EQ(txt::DateDiff(txt::DateUnit::Month, previous, d), 1) << d.text();
    }
    previous = d;
  }
}

TEST(Date, FormatsPatterns) {
  const txt::Date d = D("2026-03-05");
  // Letters are case-insensitive. "y" is the day of the year (31 + 28 + 5 = 64 for 5 March 2026),
  // "q" is the quarter and "w" the weekday with Sunday as 1. A backslash makes the next character
  // literal, and quotes take their text literally.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-mm-dd", "2026-03-05"}, {"yyyy年mm月dd日", "2026年03月05日"}, {"YYYY-MM-DD", "2026-03-05"},
      {"yy/m/d", "26/3/5"},         {"y", "64"},                         {"q", "1"},
      {"w", "5"},                   {"\\y\\e\\a\\r yyyy", "year 2026"},   {"\"dd\" dd", "dd 05"},
  };
  for (const auto& [pattern, shown] : cases) EXPECT_EQ(txt::Format(d, pattern), shown) << pattern;
  // Without a pattern the text is yyyy-mm-dd, zero-padded even for year 100.
  EXPECT_EQ(txt::Format(D("0100-01-01")), "0100-01-01");
  // Time parts, month and day names, "yyy" and "ww" are refused as patterns.
  for (const char* pattern : {"hh:nn", "yyyy-mm-dd ss", "mmm", "dddd", "yyy", "ww"}) {
    EXPECT_THROW(txt::Format(d, pattern), txt::Error) << pattern;
  }
}

TEST(Date, WeekdayStartsOnSunday) {
  // Sunday is 1 and Saturday is 7, so 1899-12-30, serial 0, is a Saturday.
  const std::pair<const char*, int> cases[] = {
      {"2026-01-04", 1}, {"2026-01-01", 5}, {"2024-02-29", 5}, {"1899-12-30", 7}, {"1800-01-01", 4},
  };
  for (const auto& [text, weekday] : cases) EXPECT_EQ(txt::Weekday(D(text)), weekday) << text;
}

struct AddCase {
  const char* unit;
  long count;
  const char* from;
  const char* to;
};

TEST(DateAdd, MovesByUnitsAndCutsToTheMonthEnd) {
  // "m" moves months, "q" three months and "yyyy" years; "d", "y" and "w" all move days, and "ww"
  // moves weeks. Unit names ignore case. A move by months lands on the last day of the target
  // month when the start day does not exist there: 2026-01-31 plus one month is 2026-02-28.
  const AddCase cases[] = {
      {"m", 1, "2026-01-31", "2026-02-28"},   {"m", 1, "2024-01-31", "2024-02-29"},
      {"m", -1, "2024-03-31", "2024-02-29"},  {"m", 13, "2025-12-15", "2027-01-15"},
      {"m", -12, "2026-01-15", "2025-01-15"}, {"m", 1, "2026-03-31", "2026-04-30"},
      {"q", 1, "2025-11-30", "2026-02-28"},   {"q", -2, "2026-08-31", "2026-02-28"},
      {"yyyy", 1, "2024-02-29", "2025-02-28"}, {"yyyy", 4, "2024-02-29", "2028-02-29"},
      {"yyyy", -1, "2026-06-01", "2025-06-01"},
      {"d", 1, "2024-12-31", "2025-01-01"},   {"d", -1, "2024-03-01", "2024-02-29"},
      {"d", 0, "2024-03-01", "2024-03-01"},   {"y", 60, "2024-01-01", "2024-03-01"},
      {"w", 3, "2026-01-30", "2026-02-02"},   {"ww", 2, "2026-01-01", "2026-01-15"},
      {"WW", -1, "2026-01-01", "2025-12-25"}, {"M", 1, "2026-01-10", "2026-02-10"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(txt::DateAdd(c.unit, c.count, D(c.from)).text(), c.to) << c.from << " + " << c.count << c.unit;
  }
}

TEST(DateAdd, RefusesToLeaveTheSupportedYears) {
  // A count that would pass year 9999 or fall below year 100 is a BadDate, including counts far
  // beyond any calendar such as -9000000000 months.
  const AddCase cases[] = {
      {"yyyy", 1, "9999-06-01", ""}, {"d", -1, "0100-01-01", ""}, {"m", 1, "9999-12-01", ""},
      {"d", 5000000, "2026-01-01", ""}, {"m", -9000000000L, "2026-01-01", ""}, {"ww", 600000, "2026-01-01", ""},
  };
  for (const auto& c : cases) {
    try {
      txt::DateAdd(c.unit, c.count, D(c.from));
      ADD_FAILURE() << c.from << " + " << c.count << c.unit;
    } catch (const txt::Error& e) {
      EXPECT_EQ(e.kind(), txt::ErrorKind::BadDate);
    }
  }
}

struct DiffCase {
  const char* unit;
  const char* from;
  const char* to;
  long count;
};

TEST(DateDiff, CountsUnitBoundaries) {
  // Counts the unit boundaries crossed, not whole elapsed units. 2026-01-31 to 2026-02-01 is one
  // month, and 2024-11-15 to 2026-02-01 is (2026 - 2024) * 12 + (2 - 11) = 15. The count is
  // negative when the second date comes first.
  const DiffCase cases[] = {
      {"m", "2026-01-31", "2026-02-01", 1},   {"m", "2026-02-01", "2026-01-31", -1},
      {"m", "2026-01-01", "2026-01-31", 0},   {"m", "2024-11-15", "2026-02-01", 15},
      {"yyyy", "2025-12-31", "2026-01-01", 1}, {"yyyy", "2026-01-01", "2026-12-31", 0},
      {"q", "2026-03-31", "2026-04-01", 1},   {"q", "2025-01-01", "2026-12-31", 7},
      {"d", "2024-02-28", "2024-03-01", 2},   {"y", "2026-01-01", "2025-01-01", -365},
      // "ww": Sundays after the first date up to and including the second
      {"ww", "2026-01-03", "2026-01-04", 1},  {"ww", "2026-01-04", "2026-01-10", 0},
      {"ww", "2026-01-04", "2026-01-11", 1},  {"ww", "2026-01-11", "2026-01-04", -1},
      {"ww", "2026-01-01", "2026-01-31", 4},  {"ww", "1899-12-25", "1899-12-31", 1},
      // "w": whole weeks of seven days
      {"w", "2026-01-01", "2026-01-14", 1},   {"w", "2026-01-14", "2026-01-01", -1},
      {"w", "2026-01-01", "2026-01-15", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(txt::DateDiff(c.unit, D(c.from), D(c.to)), c.count) << c.unit << " " << c.from << " " << c.to;
  }
}

TEST(DateUnit, RejectsUnknownIntervals) {
  // "dd", "mm" and "yy" are pattern letters, not interval units. The error is BadPattern with the
  // unit as its input.
  for (const char* unit : {"", "x", "dd", "mm", "yy", "h", "www"}) {
    try {
      txt::ParseDateUnit(unit);
      ADD_FAILURE() << unit;
    } catch (const txt::Error& e) {
      EXPECT_EQ(e.kind(), txt::ErrorKind::BadPattern);
      EXPECT_EQ(e.input(), unit);
    }
  }
}

TEST(Date, TodayIsAValidDate) {
  const txt::Date today = txt::Today();
  EXPECT_EQ(txt::ParseDate(today.text()), today);
  // Depends on the clock, so only a lower bound on the year is checked.
  EXPECT_GE(today.year(), 2024);
}

}  // namespace
