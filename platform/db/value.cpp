#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <string>

#include "platform/db/db.h"

namespace db {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The platform's Val: blanks anywhere are skipped, reading stops at the first character that
// cannot continue a number, and nothing readable gives 0 ("1,234" reads 1, "12abc" reads 12).
double valOf(const std::string& s) {
  std::string digits;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && isBlank(s[i])) ++i;
  };
  skip();
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) digits += s[i++];
  bool any = false;
  bool point = false;
  for (;; ++i) {
    skip();
    if (i >= s.size()) break;
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      any = true;
    } else if (c == '.' && !point) {
      digits += c;
      point = true;
    } else {
      break;
    }
  }
  if (!any) return 0.0;
  skip();
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    while (j < s.size() && isBlank(s[j])) ++j;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) exponent += s[j++];
    bool expDigits = false;
    for (; j < s.size(); ++j) {
      if (isBlank(s[j])) continue;
      if (s[j] < '0' || s[j] > '9') break;
      exponent += s[j];
      expDigits = true;
    }
    if (expDigits) digits += exponent;
  }
  return std::strtod(digits.c_str(), nullptr);
}

std::int64_t roundToLong(double d) {
  // Halves go to the even number, as the platform's integer conversions do.
  const double r = std::nearbyint(d);
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
    throw Error(ErrorKind::Other, "the number " + std::to_string(d) + " does not fit a whole number");
  return static_cast<std::int64_t>(r);
}

std::string realText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
  // Fifteen significant digits, as the platform writes a double: 0.1 + 0.2 reads "0.3".
  // to_chars writes what printf's "%.15g" writes, without the format parsing and the locale: every real
  // column read as text passes here.
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
  std::string s(buf, ec == std::errc() ? end : buf);
  const auto e = s.find('e');
  if (e != std::string::npos) s[e] = 'E';
  return s;
}

}  // namespace

bool operator==(const Value& a, const Value& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Value::Kind::Integer: return a.i_ == b.i_;
    case Value::Kind::Real: return a.d_ == b.d_;
    case Value::Kind::Text: return a.s_ == b.s_;
    default: return true;
  }
}

std::int64_t Value::otherToLong() const {
  switch (kind_) {
    case Kind::Integer: return i_;
    case Kind::Real: return roundToLong(d_);
    case Kind::Text: return roundToLong(valOf(s_));
    default: return 0;
  }
}

double Value::otherToDouble() const {
  switch (kind_) {
    case Kind::Integer: return static_cast<double>(i_);
    case Kind::Real: return d_;
    case Kind::Text: return valOf(s_);
    default: return 0.0;
  }
}

std::string Value::toText() const {
  switch (kind_) {
    case Kind::Integer: return std::to_string(i_);
    case Kind::Real: return realText(d_);
    case Kind::Text: return s_;
    default: return {};
  }
}

namespace {
std::string describe(const std::string& message, const std::string& statement) {
  if (statement.empty()) return message;
  return message + " [statement: " + statement + "]";
}
}  // namespace

Error::Error(ErrorKind kind, std::string message, std::string statement, std::string table, int engineCode)
    : std::runtime_error(describe(message, statement)),
      kind_(kind),
      message_(std::move(message)),
      statement_(std::move(statement)),
      table_(std::move(table)),
      engineCode_(engineCode) {}

}  // namespace db
