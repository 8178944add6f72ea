// What the proposal dialog's source files share.
#pragma once
#include <string>
#include <string_view>

#include "host/types.h"

namespace brennick::makeorder {

inline constexpr const char* kCaption = "自动生成采购订单";
inline constexpr const char* kPrompt = "提示信息";
// The mark of a chosen row.
inline constexpr const char* kChosen = "√";
// The host's picture shown as the pointer over the marks.
inline constexpr host::Long kCursorPicture = 2001;

// "yyyy-mm-dd" of a date text; "" when the text is no date.
std::string NormalDate(std::string_view text);
// The nearest whole number, halves away from zero, as the number patterns round.
double Whole(double value);

}  // namespace brennick::makeorder
