/*
 * Handles calendar dates as a single day serial, where 0 is 1899-12-30. Serials convert to and
 * from year, month and day through days-since-1970 arithmetic over 400-year eras. Parse is the one
 * reader behind ParseDate, TryParseDate and IsDate. Format walks a pattern token by token. DateAdd
 * and DateDiff map interval names through ParseDateUnit. Every Date built through FromYmd or
 * FromSerial stays between kMinSerial and kMaxSerial.
 */
#include "platform/text/date.h"

#include <cstdio>
#include <ctime>

#include "platform/text/error.h"

namespace txt {

namespace {

// Days from 1899-12-30 (serial 0) to 1970-01-01.
constexpr long kUnixEpochSerial = 25569;
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

struct Ymd {
  int year;
  int month;
  int day;
};

// Rounds toward negative infinity, where plain / rounds toward zero: FloorDiv(-1, 7) is -1, not 0.
// Days before 1970 are negative, so this is needed.
constexpr long FloorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
// For a positive b the result is in 0..b-1: FloorMod(-1, 7) is 6.
constexpr long FloorMod(long a, long b) { return a - FloorDiv(a, b) * b; }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12. ValidYmd checks the month before calling, and FromMonthIndex derives it with
  // FloorMod.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 in the proleptic Gregorian calendar (400-year eras of 146097 days).
constexpr long DaysFromCivil(int y, int m, int d) {
  // Counts years from March, so a leap day falls at the end of its year and January and February
  // belong to the year before.
  const long yy = y - (m <= 2 ? 1 : 0);
  const long era = FloorDiv(yy, 400);
  const long yoe = yy - era * 400;
  // Day of the March-based year: March 1 gives 0 and January 1 gives (1530 + 2) / 5 = 306.
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, yy is 1969, era 4, yoe 369, doy 306 and doe 135080. Then 584388 + 135080 -
  // 719468 gives 0.
  return era * 146097 + doe - 719468;
}

Ymd CivilFromDays(long z) {
  z += 719468;
  const long era = FloorDiv(z, 146097);
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Moves January and February back into their calendar year.
  return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

// 1970-01-01 gives 25569, and 1899-12-30 gives 0.
constexpr long SerialOf(int y, int m, int d) { return DaysFromCivil(y, m, d) + kUnixEpochSerial; }
Ymd YmdOf(long serial) { return CivilFromDays(serial - kUnixEpochSerial); }

constexpr long kMinSerial = SerialOf(kMinYear, 1, 1);
constexpr long kMaxSerial = SerialOf(kMaxYear, 12, 31);

std::string YmdText(int y, int m, int d) {
  char buf[32];
  // Zero padding shows year 100 as "0100".
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// The short-circuit keeps an invalid month away from DaysInMonth.
bool ValidYmd(int y, int m, int d) {
  return y >= kMinYear && y <= kMaxYear && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// The year is exactly four digits and the month and day one or two. The second separator must
// match the first, so "2026-03/05" is rejected.
std::optional<Date> Parse(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  const std::string_view s = text.substr(b, e - b);
  std::size_t i = 0;
  auto number = [&](std::size_t minDigits, std::size_t maxDigits) -> int {
    const std::size_t start = i;
    int value = 0;
    while (i < s.size() && i - start < maxDigits && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
    // Returns -1 when fewer than minDigits digits were read. Digits past maxDigits are left unread
    // for the caller's next check.
    return i - start >= minDigits ? value : -1;
  };
  const int y = number(4, 4);
  if (y < 0 || i >= s.size() || (s[i] != '-' && s[i] != '/')) return std::nullopt;
  const char separator = s[i++];
  const int m = number(1, 2);
  if (m < 0 || i >= s.size() || s[i] != separator) return std::nullopt;
  ++i;
  const int d = number(1, 2);
  // Trailing text, such as a third day digit in "2026-03-051", fails here. So does a day that does
  // not exist, like "2026-02-30".
  if (d < 0 || i != s.size() || !ValidYmd(y, m, d)) return std::nullopt;
  return Date::FromYmd(y, m, d);
}

[[noreturn]] void OutOfRange(const std::string& what) {
  throw Error(ErrorKind::BadDate, "date out of range (years " + std::to_string(kMinYear) + " to " +
                                      std::to_string(kMaxYear) + "): " + what,
              what);
}

// monthIndex is year * 12 + month - 1. The day is cut to the month's last day: Feb 2024 with day
// 31 gives 2024-02-29.
Date FromMonthIndex(long monthIndex, int day, const std::string& what) {
  const long y = FloorDiv(monthIndex, 12);
  const int m = static_cast<int>(FloorMod(monthIndex, 12)) + 1;
  if (y < kMinYear || y > kMaxYear) OutOfRange(what);
  const int yi = static_cast<int>(y);
  const int last = DaysInMonth(yi, m);
  return Date::FromYmd(yi, m, day > last ? last : day);
}

std::string Describe(const Date& date, long count, std::string_view unit) {
  return date.text() + " + " + std::to_string(count) + " " + std::string(unit);
}

}  // namespace

Date Date::FromYmd(int year, int month, int day) {
  if (!ValidYmd(year, month, day)) {
    const std::string shown = std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
    throw Error(ErrorKind::BadDate, "not a date: " + shown, shown);
  }
  return Date(SerialOf(year, month, day));
}

Date Date::FromSerial(long serial) {
  // Checks the range first, so the private constructor only ever receives supported serials.
  if (serial < kMinSerial || serial > kMaxSerial) OutOfRange("serial " + std::to_string(serial));
  return Date(serial);
}

// Each accessor converts the serial again; text() converts once for all three fields.
int Date::year() const { return YmdOf(serial_).year; }
int Date::month() const { return YmdOf(serial_).month; }
int Date::day() const { return YmdOf(serial_).day; }

std::string Date::text() const {
  const Ymd v = YmdOf(serial_);
  return YmdText(v.year, v.month, v.day);
}

Date ParseDate(std::string_view text) {
  if (auto date = Parse(text)) return *date;
  throw Error(ErrorKind::BadDate, "not a date: \"" + std::string(text) + "\"", std::string(text));
}

std::optional<Date> TryParseDate(std::string_view text) { return Parse(text); }

bool IsDate(std::string_view text) { return Parse(text).has_value(); }

std::string Format(const Date& date, std::string_view pattern) {
  const Ymd v = YmdOf(date.serial());
  auto bad = [&](const std::string& why) {
    throw Error(ErrorKind::BadPattern, "date pattern \"" + std::string(pattern) + "\": " + why,
                std::string(pattern));
  };
  auto two = [](int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return std::string(buf);
  };
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // Only ASCII letters are folded. UTF-8 bytes such as those of "年" fall through below and are
    // copied one by one.
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    // A backslash copies the next character literally; a trailing one throws.
    if (c == '\\') {
      if (i + 1 >= pattern.size()) bad("\"\\\" at the end");
      out.push_back(pattern[i + 1]);
      i += 2;
      continue;
    }
    if (c == '"') {
      const std::size_t close = pattern.find('"', i + 1);
      if (close == std::string_view::npos) bad("unterminated quote");
      out.append(pattern.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (lower != 'y' && lower != 'm' && lower != 'd' && lower != 'q' && lower != 'w' && lower != 'h' &&
        lower != 'n' && lower != 's') {
      out.push_back(c);
      ++i;
      continue;
    }
    // Takes the longest run of one letter in either case: "Mm" is a two-letter month token, while
    // "yyyyy" is a run of 5 and throws.
    std::size_t run = 1;
    while (i + run < pattern.size()) {
      const char n = pattern[i + run];
      const char nl = (n >= 'A' && n <= 'Z') ? static_cast<char>(n - 'A' + 'a') : n;
      if (nl != lower) break;
      ++run;
    }
    const std::string token(pattern.substr(i, run));
    switch (lower) {
      case 'y':
        if (run == 4) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "%04d", v.year);
          out += buf;
        } else if (run == 2) {
          out += two(v.year % 100);
        } else if (run == 1) {
          // Day of the year: for 2026-03-05 this is 31 + 28 + 5 = 64.
          out += std::to_string(date.serial() - SerialOf(v.year, 1, 1) + 1);
        } else {
          bad("unsupported token \"" + token + "\"");
        }
        break;
      case 'm':
        if (run > 2) bad("month names are not supported");
        out += run == 2 ? two(v.month) : std::to_string(v.month);
        break;
      case 'd':
        if (run > 2) bad("day names are not supported");
        out += run == 2 ? two(v.day) : std::to_string(v.day);
        break;
      case 'q':
        if (run > 1) bad("unsupported token \"" + token + "\"");
        // Months 1–3 give 1 and month 5 gives 2.
        out += std::to_string((v.month - 1) / 3 + 1);
        break;
      case 'w':
        if (run > 1) bad("week numbers are not supported");
        out += std::to_string(Weekday(date));
        break;
      // Only 'h', 'n' and 's' reach here.
      default:
        bad("a date has no time of day (\"" + token + "\")");
    }
    i += run;
  }
  return out;
}

DateUnit ParseDateUnit(std::string_view interval) {
  std::string lower(interval);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "yyyy") return DateUnit::Year;
  if (lower == "q") return DateUnit::Quarter;
  if (lower == "m") return DateUnit::Month;
  if (lower == "y") return DateUnit::DayOfYear;
  if (lower == "d") return DateUnit::Day;
  if (lower == "w") return DateUnit::Weekday;
  if (lower == "ww") return DateUnit::Week;
  throw Error(ErrorKind::BadPattern, "not a date interval: \"" + std::string(interval) + "\"",
              std::string(interval));
}

Date DateAdd(DateUnit unit, long count, const Date& date) {
  // Beyond this many units every result leaves the supported years; checking first keeps the
  // arithmetic below from overflowing.
  constexpr long kLimit = 4'000'000;
  // The check comes first so that 7 * count and months * count below cannot overflow.
  if (count > kLimit || count < -kLimit) OutOfRange(Describe(date, count, "units"));
  switch (unit) {
    case DateUnit::Day:
    case DateUnit::DayOfYear:
    case DateUnit::Weekday: {
      const long serial = date.serial() + count;
      // Checked here as well as in FromSerial, so the message names the start date, count and
      // unit.
      if (serial < kMinSerial || serial > kMaxSerial) OutOfRange(Describe(date, count, "days"));
      return Date::FromSerial(serial);
    }
    case DateUnit::Week: {
      const long serial = date.serial() + 7 * count;
      if (serial < kMinSerial || serial > kMaxSerial) OutOfRange(Describe(date, count, "weeks"));
      return Date::FromSerial(serial);
    }
    case DateUnit::Month:
    case DateUnit::Quarter:
    case DateUnit::Year: {
      const long months = unit == DateUnit::Month ? 1 : unit == DateUnit::Quarter ? 3 : 12;
      const Ymd v = YmdOf(date.serial());
      // The month index of the result. FromMonthIndex rejects years outside 100..9999.
      const long index = static_cast<long>(v.year) * 12 + (v.month - 1) + months * count;
      return FromMonthIndex(index, v.day, Describe(date, count * months, "months"));
    }
  }
  // Reached only for a value outside the enumerators. OutOfRange never returns, so no return value
  // is needed.
  OutOfRange(Describe(date, count, "units"));
}

Date DateAdd(std::string_view interval, long count, const Date& date) {
  return DateAdd(ParseDateUnit(interval), count, date);
}

long DateDiff(DateUnit unit, const Date& from, const Date& to) {
  const Ymd a = YmdOf(from.serial());
  const Ymd b = YmdOf(to.serial());
  switch (unit) {
    case DateUnit::Day:
    case DateUnit::DayOfYear:
      return to.serial() - from.serial();
    case DateUnit::Weekday:
      // Division truncates toward zero: 13 days back gives -1, not -2.
      return (to.serial() - from.serial()) / 7;
    case DateUnit::Week:
      // Serial 1 (1899-12-31) is a Sunday: week k runs from the Sunday 7k + 1 to the Saturday after it.
      return FloorDiv(to.serial() - 1, 7) - FloorDiv(from.serial() - 1, 7);
    case DateUnit::Month:
      // Only the month numbers count, so Jan 31 to Feb 1 is 1.
      return (static_cast<long>(b.year) * 12 + b.month) - (static_cast<long>(a.year) * 12 + a.month);
    case DateUnit::Quarter:
      return (static_cast<long>(b.year) * 4 + (b.month - 1) / 3) - (static_cast<long>(a.year) * 4 + (a.month - 1) / 3);
    case DateUnit::Year:
      return b.year - a.year;
  }
  return 0;
}

long DateDiff(std::string_view interval, const Date& from, const Date& to) {
  return DateDiff(ParseDateUnit(interval), from, to);
}

int Year(const Date& date) { return date.year(); }
int Month(const Date& date) { return date.month(); }
int Day(const Date& date) { return date.day(); }

// Serial 1 gives FloorMod(0, 7) + 1 = 1 (Sunday). Serial 0 gives FloorMod(-1, 7) + 1 = 7
// (Saturday).
int Weekday(const Date& date) { return static_cast<int>(FloorMod(date.serial() - 1, 7)) + 1; }

Date Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills local with the local calendar date of now.
  localtime_r(&now, &local);
  return Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace txt
