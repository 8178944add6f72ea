#include "platform/text/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace txt::detail {

namespace {

void StripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

}  // namespace

Decimal FromDouble(double x, int significant) {
  Decimal d;
  d.negative = std::signbit(x) && x != 0.0;
  if (x == 0.0) return d;
  // The same text as printf's "%.*e" (the standard defines it so), without the format parsing and
  // the locale: this runs for every number shown or converted.
  char buf[64];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, significant - 1);
  if (ec != std::errc()) return d;  // cannot happen for a precision that fits a double
  // buf is "d.ddde+XX" (or "de+XX" when significant is 1)
  const char* p = buf;
  d.digits.push_back(*p++);
  if (*p == '.') ++p;
  while (*p >= '0' && *p <= '9') d.digits.push_back(*p++);
  if (*p == 'e') ++p;
  if (*p == '+') ++p;
  int exponent = 0;
  std::from_chars(p, end, exponent);
  d.point = exponent + 1;
  StripTrailingZeros(d);
  return d;
}

void RoundTo(Decimal& d, int decimals, Halves mode) {
  const long keep = static_cast<long>(d.point) + decimals;
  const long n = static_cast<long>(d.digits.size());
  if (keep >= n) return;
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  const char dropped = d.digits[keep];
  bool up;
  if (mode == Halves::AwayFromZero) {
    up = dropped >= '5';
  } else {
    // Trailing zeros are stripped, so any digit after the dropped one makes it more than a half.
    const bool moreThanHalf = dropped > '5' || (dropped == '5' && n > keep + 1);
    const bool lastOdd = keep > 0 && (d.digits[keep - 1] - '0') % 2 == 1;
    up = moreThanHalf || (dropped == '5' && lastOdd);
  }
  d.digits.resize(keep);
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[i];
    }
  }
  StripTrailingZeros(d);
}

std::string IntegerDigits(const Decimal& d) {
  if (d.point <= 0) return {};
  const std::size_t point = static_cast<std::size_t>(d.point);
  if (point <= d.digits.size()) return d.digits.substr(0, point);
  return d.digits + std::string(point - d.digits.size(), '0');
}

std::string FractionDigits(const Decimal& d, int count) {
  std::string out;
  out.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (int i = 0; i < count; ++i) {
    const long idx = static_cast<long>(d.point) + i;
    out.push_back(idx >= 0 && idx < static_cast<long>(d.digits.size()) ? d.digits[idx] : '0');
  }
  return out;
}

double ToDouble(const Decimal& d) {
  if (d.isZero()) return 0.0;
  std::string s = d.negative ? "-0." : "0.";
  s += d.digits;
  s += 'e';
  s += std::to_string(d.point);
  return std::strtod(s.c_str(), nullptr);
}

}  // namespace txt::detail
