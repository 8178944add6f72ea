#include "platform/text/convert.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/text/decimal.h"
#include "platform/text/error.h"

namespace txt {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// strtod of a cleaned number text ("-12.5e3" form); throws when it does not fit a double.
double ToDouble(const std::string& number, std::string_view original) {
  // strtod sets errno only on a range error, so it is cleared first. An underflow also sets ERANGE
  // but gives zero or a tiny value, so only an infinite result counts as overflow: "1e-400" reads
  // as 0, "1e400" throws.
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(value)) {
    throw Error(ErrorKind::Overflow, "number too large: " + Quoted(original), std::string(original));
  }
  // Turns -0.0 into 0.0, so "-0" and "-0.0" give a plain zero.
  return value == 0.0 ? 0.0 : value;
}

// Parses all of `text` in the strict CDbl form into "[-]digits[.digits][e[-]digits]"; false when the
// text is not a number.
bool StrictNumber(std::string_view text, std::string& out) {
  // Only blanks and tabs are trimmed here; a line feed anywhere makes the text not a number.
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  std::size_t i = b;
  out.clear();
  if (i < e && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out.push_back('-');
    ++i;
  }
  bool anyDigit = false;
  while (i < e) {
    if (IsDigit(text[i])) {
      out.push_back(text[i++]);
      anyDigit = true;
    } else if (text[i] == ',' && anyDigit && i + 1 < e && IsDigit(text[i + 1])) {
      // A comma is dropped only between two digits, and group sizes are not checked: "1,234" and
      // "12,34" both become "1234", while "1," and ",1" stop the scan and then fail.
      ++i;
    } else {
      break;
    }
  }
  if (i < e && text[i] == '.') {
    out.push_back('.');
    ++i;
    while (i < e && IsDigit(text[i])) {
      out.push_back(text[i++]);
      anyDigit = true;
    }
  }
  // Rejects "", "+", "." and "-."; ".5" and "5." pass.
  if (!anyDigit) return false;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    out.push_back('e');
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) out.push_back(text[i++]);
    // An exponent needs at least one digit: "1e" and "1e+" are not numbers.
    if (i >= e || !IsDigit(text[i])) return false;
    while (i < e && IsDigit(text[i])) out.push_back(text[i++]);
  }
  // Any text left over, such as letters or inner blanks, makes the whole text not a number.
  return i == e;
}

template <typename Int>
Int ToInteger(double value, const char* name) {
  const double rounded = std::nearbyint(value);  // the default rounding mode takes halves to even
  // Each bound of int32 and int16 is exact as a double. So 2147483647.4 rounds to 2147483647 and
  // fits, while 2147483647.5 rounds to the even 2147483648 and throws. NaN and infinities fail the
  // isfinite test.
  if (!std::isfinite(rounded) || rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    // The message shows the value before rounding.
    const std::string shown = std::isfinite(value) ? NumberText(value) : std::string("not finite");
    throw Error(ErrorKind::Overflow, std::string(name) + ": " + shown + " does not fit", shown);
  }
  return static_cast<Int>(rounded);
}

}  // namespace

// Read in place, with no copy and no locale. Anything else (blanks inside, exponents, trailing text, a
// value out of range) takes Val's general reading, which gives the same value for these.
bool PlainNumber(std::string_view text, double& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Longer texts always take Val's general path.
  if (n == 0 || n > 40) return false;
  const bool negative = text[0] == '-';
  if (text[0] == '+' || negative) ++i;
  const std::size_t start = i;
  bool anyDigit = false;
  while (i < n && IsDigit(text[i])) ++i, anyDigit = true;
  const bool point = i < n && text[i] == '.';
  if (point) {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, anyDigit = true;
  }
  if (!anyDigit || i != n) return false;
  // Whole numbers of up to 15 digits are exact in a double: they are summed up directly.
  if (!point && n - start <= 15) {
    // At most 15 digits, so the sum stays below 10^15 and converts to a double exactly.
    std::uint64_t whole = 0;
    for (std::size_t k = start; k < n; ++k) whole = whole * 10 + static_cast<std::uint64_t>(text[k] - '0');
    const double value = static_cast<double>(whole);
    out = value == 0.0 ? 0.0 : (negative ? -value : value);
    return true;
  }
  double value = 0;
  // Only the unsigned digits are passed to from_chars, since it does not accept a leading '+'. The
  // sign is applied afterwards.
  const auto [end, ec] = std::from_chars(text.data() + start, text.data() + n, value);
  // An out-of-range value makes from_chars report an error; false then sends the text on to Val's
  // general reading.
  if (ec != std::errc() || end != text.data() + n) return false;
  out = value == 0.0 ? 0.0 : (negative ? -value : value);
  return true;
}

double Val(std::string_view text) {
  if (double plain = 0; PlainNumber(text, plain)) return plain;
  std::string compact;
  compact.reserve(text.size());
  // Blanks are removed everywhere, so "- 5" reads -5 and "1 000" reads 1000.
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') compact.push_back(c);
  }
  std::size_t i = 0;
  const std::size_t n = compact.size();
  std::string number;
  if (i < n && (compact[i] == '+' || compact[i] == '-')) {
    if (compact[i] == '-') number.push_back('-');
    ++i;
  }
  bool anyDigit = false;
  // A comma ends the digits: "1,234" reads 1.
  while (i < n && IsDigit(compact[i])) {
    number.push_back(compact[i++]);
    anyDigit = true;
  }
  if (i < n && compact[i] == '.') {
    number.push_back('.');
    ++i;
    while (i < n && IsDigit(compact[i])) {
      number.push_back(compact[i++]);
      anyDigit = true;
    }
  }
  // Text with no leading number reads 0 rather than throwing.
  if (!anyDigit) return 0.0;
  // The exponent is kept only when a digit follows it: "1.5D3" becomes "1.5e3", which is 1500, but
  // "12e" and "12ex" read 12.
  if (i < n && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < n && (compact[j] == '+' || compact[j] == '-')) exponent.push_back(compact[j++]);
    if (j < n && IsDigit(compact[j])) {
      while (j < n && IsDigit(compact[j])) exponent.push_back(compact[j++]);
      number += exponent;
    }
  }
  return ToDouble(number, text);
}

double CDbl(std::string_view text) {
  std::string number;
  if (!StrictNumber(text, number)) {
    throw Error(ErrorKind::TypeMismatch, "not a number: " + Quoted(text), std::string(text));
  }
  return ToDouble(number, text);
}

bool IsNumeric(std::string_view text) {
  std::string number;
  if (!StrictNumber(text, number)) return false;
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  return !(errno == ERANGE && std::isinf(value));
}

std::int32_t CLng(double value) { return ToInteger<std::int32_t>(value, "CLng"); }
// "1,234.5" goes through CDbl as 1234.5 and then rounds to the even 1234.
std::int32_t CLng(std::string_view text) { return CLng(CDbl(text)); }
std::int16_t CInt(double value) { return ToInteger<std::int16_t>(value, "CInt"); }
std::int16_t CInt(std::string_view text) { return CInt(CDbl(text)); }

std::string NumberText(double value) {
  if (!std::isfinite(value)) {
    throw Error(ErrorKind::Overflow, "the value is not a finite number", std::isnan(value) ? "nan" : "inf");
  }
  // A whole number of up to fifteen digits is its digits: no rounding to work out (the writer notes each
  // line's quantities so).
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    const auto whole = static_cast<long long>(value);
    return whole == 0 ? std::string("0") : std::to_string(whole);
  }
  const detail::Decimal d = detail::FromDouble(value);
  if (d.isZero()) return "0";
  std::string out = d.negative ? "-" : "";
  const int exponent = d.point - 1;
  // Uses d.point as the place of the decimal point within d.digits. For 1.5E-07, digits "15" and
  // point -6 give exponent -7, so the output is "1.5E-07".
  if (exponent >= 15 || exponent < -4) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out.append(d.digits, 1, std::string::npos);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // Pads the exponent to at least two digits.
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
    return out;
  }
  // For 0.00125, digits "125" and point -2 give "0." + "00" + "125".
  if (d.point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.point), '0');
    out += d.digits;
    return out;
  }
  out += detail::IntegerDigits(d);
  // Digits beyond the point position become the fraction after '.'.
  if (d.digits.size() > static_cast<std::size_t>(d.point)) {
    out.push_back('.');
    out.append(d.digits, static_cast<std::size_t>(d.point), std::string::npos);
  }
  return out;
}

std::int64_t IntDiv(std::int64_t dividend, std::int64_t divisor) {
  // The dividend is the int64 minimum and the divisor is -1: the true quotient is one past the
  // int64 maximum, so it is rejected before dividing.
  if (divisor == 0 || (dividend == std::numeric_limits<std::int64_t>::min() && divisor == -1)) {
    const std::string shown = std::to_string(dividend) + " \\ " + std::to_string(divisor);
    if (divisor == 0) throw Error(ErrorKind::DivisionByZero, "division by zero: " + shown, shown);
    throw Error(ErrorKind::Overflow, "quotient does not fit: " + shown, shown);
  }
  // C++ integer division truncates toward zero, so -7 / 2 gives -3.
  return dividend / divisor;
}

}  // namespace txt
