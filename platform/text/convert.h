// The platform's conversions between numbers and text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace txt {

// Reads a number from the front of the text and stops at the first character that cannot continue
// it: "1,234" reads 1, "12abc" 12, "abc" and "" 0. Blanks, tabs and line feeds are skipped wherever
// they stand ("1 000" reads 1000). Accepts a sign, a decimal point and an exponent (e, E, d or D).
// Throws txt::Error (Overflow) when the number is too large for a double.
double Val(std::string_view text);

// The plain number texts that grids and records hold ("12", "-3.5", "0.25", "+1"; at most 40
// characters): true, with the value, for those; false for any other text ("1,234", "1e6", " 1", "").
bool PlainNumber(std::string_view text, double& out);

// The text as a number, all of it: surrounding blanks are allowed, "," between integer digits is a
// thousands separator. Throws txt::Error: TypeMismatch for an empty text or one that is not a number,
// Overflow for a number too large for a double.
double CDbl(std::string_view text);

// True when CDbl would accept the text.
bool IsNumeric(std::string_view text);

// To a 32-bit (CLng) or 16-bit (CInt) integer; halves go to the even number (2.5 -> 2, 3.5 -> 4).
// Throws txt::Error: Overflow when the rounded value does not fit, or is not finite; the text forms
// also throw as CDbl does.
std::int32_t CLng(double value);
std::int32_t CLng(std::string_view text);
std::int16_t CInt(double value);
std::int16_t CInt(std::string_view text);

// The double as the platform prints it: up to 15 significant digits, no trailing zeros, "0.5" for a
// half, "-3" for minus three, and the exponent form ("1E+16", "1.5E-07") from 1E+15 up and below 1E-04.
// Throws txt::Error (Overflow) for a value that is not finite.
std::string NumberText(double value);

// Integer division that truncates toward zero (7 \ 2 = 3, -7 \ 2 = -3). Throws txt::Error:
// DivisionByZero for a zero divisor, Overflow for the one quotient that does not fit.
std::int64_t IntDiv(std::int64_t dividend, std::int64_t divisor);

}  // namespace txt
