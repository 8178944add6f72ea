// The text work behind the SQL functions: the server's number and date formats.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace db::detail {

struct NumberFormat {
  bool fillMode = false;       // FM: no padding blanks, no trailing zeros in 9 places
  bool leadingSign = false;    // S: + or - before the number
  bool trailingMinus = false;  // MI: - or a blank after the number
  std::string integer;         // '9', '0' and ',' before the decimal point
  bool point = false;
  std::string fraction;        // '9' and '0' after it
};

struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

bool parseNumberFormat(std::string_view fmt, NumberFormat& f);
bool formatNumber(double value, const NumberFormat& f, std::string& out);
bool formatNumber(std::int64_t value, const NumberFormat& f, std::string& out);
// A whole text that reads as a number, blanks around it allowed.
bool parseNumber(std::string_view text, double& out);
// A number as the server writes it without a format: 12, 0.5 as .5.
std::string numberText(double d);

// `fmt` empty reads 'yyyy-mm-dd' with an optional time ('yyyy-mm-dd hh24:mi:ss').
bool parseDate(std::string_view text, std::string_view fmt, DateTime& d, std::string& error);
bool formatDate(const DateTime& d, std::string_view fmt, std::string& out, std::string& error);
// 'yyyy-mm-dd', with ' hh:mm:ss' only when the time is not midnight.
std::string canonicalDate(const DateTime& d);

}  // namespace db::detail
