// Number patterns and rounding as the platform does them.
#pragma once
#include <string>
#include <string_view>

namespace txt {

// The value in a digit pattern: "0" a digit always shown, "#" a digit shown only when significant,
// "." the decimal point (kept even when no decimal digit follows: 5 in "0.##" is "5."), "," thousands
// grouping between digit places (commas right after the last integer place divide by 1000 each), "%"
// multiplies by 100. Other characters before or after the digit places are copied; "\x" and "..."
// quote them. The value is rounded to the pattern's decimal places, halves away from zero, on its
// 15-significant-digit decimal form; a negative value that does not round to zero gets a leading "-".
// An empty pattern gives NumberText(value). Throws txt::Error: BadPattern for a pattern outside this
// set (sections with ";", scientific, text placeholders), Overflow for a value that is not finite.
std::string Format(double value, std::string_view pattern);

// The value rounded to `digits` decimal places, halves to the even digit (2.5 -> 2, 0.125 -> 0.12).
// Throws txt::Error: InvalidArgument for negative digits, Overflow for a value that is not finite.
double Round(double value, int digits = 0);

}  // namespace txt
