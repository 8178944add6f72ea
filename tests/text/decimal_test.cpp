// The decimal digits a double is seen as: the shortest text printf's "%.*e" gives for it, which is
// what the number patterns and conversions round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/text/decimal.h"

namespace {

// The digits and point read from printf's own text, trailing zeros dropped.
std::string ByPrintf(double x, int significant) {
  if (x == 0.0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(x));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return (std::signbit(x) ? "-" : "") + digits + "e" + std::to_string(std::atoi(p + 1) + 1);
}

std::string Seen(double x, int significant) {
  const txt::detail::Decimal d = txt::detail::FromDouble(x, significant);
  if (d.isZero()) return "0";
  return (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.point);
}

TEST(Decimal, DigitsAreThoseOfPrintf) {
  const double values[] = {1.0,      -1.0,    0.5,      2.675,    1.005,   0.1 + 0.2, 1234567.891, 999999.995,
                           1e-7,     -3e-300, 1e300,    12345678901234567.0,  0.12345, 9.9999999999999995,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(), 5e-324 * 3, 123.456e10};
  for (const double x : values)
    for (const int significant : {1, 2, 6, 15, 17}) EXPECT_EQ(Seen(x, significant), ByPrintf(x, significant)) << x;
  EXPECT_EQ(Seen(2.675, 15), "2675e1");
  EXPECT_EQ(Seen(-0.0, 15), "0");
  EXPECT_EQ(Seen(1e-7, 15), "1e-6");
}

}  // namespace
