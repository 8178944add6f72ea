/*
 * Checks a bill line's typed number, amount and quantity against fixed bounds, and answers a
 * refusal text or an empty text when the figure fits.
 */
#include "controller/lines/line_figures.h"

#include <cmath>

#include "boundary/module_public.h"
#include "controller/shared.h"
#include "platform/text/convert.h"

namespace brennick {

namespace {

// Below `bound` in size, and a finite number at all.
bool Within(double value, double bound) { return std::abs(value) < bound; }

}  // namespace

std::string BadNumberRefusal(const std::string& text) {
  const std::string t = withoutCommas(text);
  if (t.empty() || (txt::IsNumeric(t) && std::isfinite(ModulePublic::StrToDbl(t)))) return {};
  return "“" + t + "”不是有效的数值，请重新输入！";
}

std::string LineFiguresRefusal(long line, double amount, double quantity) {
  // A NaN fails Within because its comparison is false; an amount of exactly 1e12 is refused,
  // while 999999999999 fits.
  if (Within(amount, 1e12) && Within(quantity, 1e12)) return {};
  return "第" + std::to_string(line) + "行" + "”的金额或数量值太大（不能超过千亿）！";
}

std::string BaseQuantityRefusal(long line, double baseQuantity) {
  // A base quantity of exactly 1e16 is refused, since the bound is strict.
  if (Within(baseQuantity, 1e16)) return {};
  return "第" + std::to_string(line) + "行的数量转换为基本单位后不能超过16位!";
}

}  // namespace brennick
