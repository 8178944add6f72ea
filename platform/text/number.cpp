/*
 * Formats a double through a digit pattern and rounds it, both on the 15-significant-digit decimal
 * form so that typed halves stay halves. Format parses the pattern into a Pattern on every call,
 * moves the decimal point for percent and thousands scaling, and rounds halves away from zero. It
 * then joins the sign, prefix, padded and grouped integer digits, trimmed fraction and suffix.
 * Round rounds halves to even and parses the digits back into a double.
 */
#include "platform/text/number.h"

#include <cmath>

#include "platform/text/convert.h"
#include "platform/text/decimal.h"
#include "platform/text/error.h"

namespace txt {

namespace {

struct Pattern {
  std::string prefix;
  std::string suffix;
  std::string integerPlaces;   // '0' and '#'
  std::string fractionPlaces;  // '0' and '#'
  bool point = false;
  bool grouping = false;
  int thousandsScale = 0;
  bool percent = false;
};

[[noreturn]] void BadPattern(std::string_view pattern, const std::string& why) {
  throw Error(ErrorKind::BadPattern, "number pattern \"" + std::string(pattern) + "\": " + why,
              std::string(pattern));
}

// A state machine that only moves forward: prefix, integer places, fraction places, suffix. A
// literal after any digit place or point moves to the suffix, where a digit place is an error.
// Example: "#,##0.00 kg" gives integer places "###0" with grouping, fraction "00" and suffix "
// kg".
Pattern ParsePattern(std::string_view pattern) {
  enum class At { Prefix, Integer, Fraction, Suffix } at = At::Prefix;
  Pattern p;
  int pendingCommas = 0;  // commas seen since the last integer digit place

  // Commas still pending here scale the value: "0,," gives thousandsScale 2, so the value is shown
  // in millions.
  auto closeInteger = [&] {
    // Commas that no digit place follows scale the value instead of grouping it.
    p.thousandsScale += pendingCommas;
    pendingCommas = 0;
  };
  auto literal = [&](std::string_view text) {
    if (at == At::Prefix) {
      p.prefix.append(text);
      return;
    }
    if (at == At::Integer) closeInteger();
    at = At::Suffix;
    p.suffix.append(text);
  };

  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    switch (c) {
      case '0':
      case '#':
        if (at == At::Suffix) BadPattern(pattern, "digit places after literal text");
        if (at == At::Fraction) {
          p.fractionPlaces.push_back(c);
        } else {
          // A comma groups only when a digit place follows it; the count is reset so that it does
          // not also scale.
          if (pendingCommas > 0 && !p.integerPlaces.empty()) p.grouping = true;
          pendingCommas = 0;
          at = At::Integer;
          p.integerPlaces.push_back(c);
        }
        break;
      case '.':
        if (at == At::Fraction || at == At::Suffix) BadPattern(pattern, "a second decimal point");
        if (at == At::Integer) closeInteger();
        at = At::Fraction;
        p.point = true;
        break;
      case ',':
        if (at != At::Integer) BadPattern(pattern, "\",\" outside the integer digit places");
        ++pendingCommas;
        break;
      case '%':
        p.percent = true;
        literal("%");
        break;
      case '\\':
        if (i + 1 >= pattern.size()) BadPattern(pattern, "\"\\\" at the end");
        ++i;
        literal(pattern.substr(i, 1));
        break;
      case '"': {
        const std::size_t close = pattern.find('"', i + 1);
        if (close == std::string_view::npos) BadPattern(pattern, "unterminated quote");
        literal(pattern.substr(i + 1, close - i - 1));
        i = close;
        break;
      }
      case ';':
        BadPattern(pattern, "sections are not supported");
      case '@':
      case '&':
      case '<':
      case '>':
      case '!':
        BadPattern(pattern, "text placeholders are not supported");
      case 'E':
      case 'e':
        if (i + 1 < pattern.size() && (pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
          BadPattern(pattern, "scientific patterns are not supported");
        }
        literal(pattern.substr(i, 1));
        break;
      default:
        literal(pattern.substr(i, 1));
        break;
    }
  }
  if (at == At::Integer) closeInteger();
  if (p.integerPlaces.empty() && p.fractionPlaces.empty()) BadPattern(pattern, "no digit places");
  return p;
}

// A comma goes before each digit that has a multiple of three digits to its right: "1234567" gives
// "1,234,567".
std::string Grouped(const std::string& digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

void RequireFinite(double value) {
  if (std::isfinite(value)) return;
  const std::string name = std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  throw Error(ErrorKind::Overflow, "the value is not a finite number: " + name, name);
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
  RequireFinite(value);
  if (pattern.empty()) return NumberText(value);
  const Pattern p = ParsePattern(pattern);

  detail::Decimal d = detail::FromDouble(value);
  // Percent moves the point two places right and each scaling comma three places left: 1234567
  // with "0,," has point 7 - 6 = 1 and rounds to "1".
  if (!d.isZero()) d.point += (p.percent ? 2 : 0) - 3 * p.thousandsScale;
  const int decimals = static_cast<int>(p.fractionPlaces.size());
  detail::RoundTo(d, decimals, detail::Halves::AwayFromZero);

  std::string integer = detail::IntegerDigits(d);
  // Every place from the first '0' on must show a digit: 5 in "#00" is "05", and with only '#'
  // places, 0.5 in "#.00" is ".50".
  const std::size_t firstZero = p.integerPlaces.find('0');
  const std::size_t minDigits = firstZero == std::string::npos ? 0 : p.integerPlaces.size() - firstZero;
  if (integer.size() < minDigits) integer.insert(0, minDigits - integer.size(), '0');
  if (p.grouping) integer = Grouped(integer);

  std::string fraction = detail::FractionDigits(d, decimals);
  // Only trailing '#' places that hold 0 are dropped, right to left: 1.5 in "0.0#" gives "1.5",
  // and in "0.#0" gives "1.50".
  std::size_t keep = fraction.size();
  while (keep > 0 && p.fractionPlaces[keep - 1] == '#' && fraction[keep - 1] == '0') --keep;
  fraction.resize(keep);

  std::string out;
  // A value that rounds to zero is shown unsigned: "-0.00" would read as a negative amount.
  if (d.negative && !d.isZero()) out.push_back('-');
  // The sign comes before the prefix: -3 in "$0.00" is "-$3.00".
  out += p.prefix;
  out += integer;
  if (p.point) out.push_back('.');
  out += fraction;
  out += p.suffix;
  return out;
}

// Example: 0.125 to 2 places has digits "125". The dropped 5 is the last digit and the kept 2 is
// even, so the result is 0.12.
double Round(double value, int digits) {
  RequireFinite(value);
  if (digits < 0) {
    throw Error(ErrorKind::InvalidArgument,
                "Round: the number of decimal places must not be negative, not " + std::to_string(digits),
                NumberText(value));
  }
  detail::Decimal d = detail::FromDouble(value);
  // Places beyond the 15 significant digits hold nothing to round; keep the value exactly.
  if (d.isZero() || d.point + digits >= 15) return value;
  detail::RoundTo(d, digits, detail::Halves::ToEven);
  return detail::ToDouble(d);
}

}  // namespace txt
