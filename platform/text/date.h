// Calendar dates (no time of day), their "yyyy-mm-dd" text and the platform's date arithmetic.
#pragma once
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace txt {

// A day, counted as the platform counts dates: serial 0 is 1899-12-30, 1 is 1899-12-31. Years 100 to
// 9999 are supported. The default value is serial 0, the platform's empty date.
class Date {
 public:
  constexpr Date() = default;
  // Throws txt::Error (BadDate) for a day that does not exist or a year outside 100..9999.
  static Date FromYmd(int year, int month, int day);
  // Throws txt::Error (BadDate) for a serial outside the supported years.
  static Date FromSerial(long serial);

  long serial() const { return serial_; }
  int year() const;
  int month() const;
  int day() const;
  // "yyyy-mm-dd"
  std::string text() const;

  friend constexpr auto operator<=>(const Date&, const Date&) = default;

 private:
  explicit constexpr Date(long serial) : serial_(serial) {}
  long serial_ = 0;
};

// "yyyy-mm-dd" (also "yyyy-m-d" and "/" in place of "-"), blanks around it allowed. Throws txt::Error
// (BadDate) naming the text when it is not a date that exists ("2026-02-30").
Date ParseDate(std::string_view text);
std::optional<Date> TryParseDate(std::string_view text);
bool IsDate(std::string_view text);

// The date in a pattern of "yyyy" (year), "yy" (two-digit year), "mm"/"m" (month), "dd"/"d" (day),
// "y" (day of the year), "q" (quarter), "w" (weekday, 1 = Sunday); letters in either case; any other
// character, "\x" and "..." are copied. "yyyy年mm月dd日" gives "2026年03月05日". Throws txt::Error
// (BadPattern) for time-of-day and other unsupported tokens.
std::string Format(const Date& date, std::string_view pattern = "yyyy-mm-dd");

// The interval names of the platform's date functions.
enum class DateUnit {
  Year,       // "yyyy"
  Quarter,    // "q"
  Month,      // "m"
  DayOfYear,  // "y": a day
  Day,        // "d"
  Weekday,    // "w": a day when adding, whole weeks of seven days when counting
  Week,       // "ww": seven days when adding, Sundays crossed when counting
};
// Case-insensitive; throws txt::Error (BadPattern) for any other name.
DateUnit ParseDateUnit(std::string_view interval);

// The date moved by `count` units. Months, quarters and years keep the day, cut to the end of the
// month (Jan 31 + 1 month = Feb 28 or 29). Throws txt::Error (BadDate) when the result leaves the
// supported years.
Date DateAdd(DateUnit unit, long count, const Date& date);
Date DateAdd(std::string_view interval, long count, const Date& date);

// The number of unit boundaries from `from` to `to` (negative when `to` is earlier): years and months
// count the changes of year or month number (Dec 31 to Jan 1 is one year), "ww" the Sundays after
// `from` up to and including `to`, "w" whole weeks of seven days, days the difference in days.
long DateDiff(DateUnit unit, const Date& from, const Date& to);
long DateDiff(std::string_view interval, const Date& from, const Date& to);

int Year(const Date& date);
int Month(const Date& date);
int Day(const Date& date);
// 1 = Sunday ... 7 = Saturday.
int Weekday(const Date& date);

// Today in the local time zone.
Date Today();

}  // namespace txt
