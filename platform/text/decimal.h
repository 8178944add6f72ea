// Internal to platform/text: a double seen as the platform sees it, as a short decimal digit string.
// Formatting and rounding work on these digits so that 2.675 is the half it was typed as, not the
// binary value just below it.
#pragma once
#include <string>

namespace txt::detail {

// value = 0.d1d2...dn x 10^point; no leading or trailing zero digits; no digits means zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
  bool isZero() const { return digits.empty(); }
};

enum class Halves { AwayFromZero, ToEven };

// A finite double to `significant` significant digits (the platform works with 15).
Decimal FromDouble(double x, int significant = 15);
// Rounds to `decimals` places after the point (may be negative: tens, hundreds...).
void RoundTo(Decimal& d, int decimals, Halves mode);
// The digits before the point ("" when the magnitude is below 1).
std::string IntegerDigits(const Decimal& d);
// Exactly `count` digits after the point, zero-padded.
std::string FractionDigits(const Decimal& d, int count);
double ToDouble(const Decimal& d);

}  // namespace txt::detail
