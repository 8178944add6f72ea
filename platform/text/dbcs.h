// Text lengths and cuts in units of the double-byte code page the stored texts are sized for: a
// character below U+0080 takes one unit, any other character two. Texts are UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace txt {

// Length of the text in units.
int StrLen(std::string_view text);

// The part of the text that begins at unit `start` (1 = first unit) and is at most `count` units long.
// Only whole characters are taken: a double-unit character that would straddle either end of the
// range is left out. A start past the end gives "". Throws txt::Error (InvalidArgument) when start < 1
// or count < 0.
std::string SubStr(std::string_view text, int start, int count);

// The rest of the text from unit `start` on.
std::string SubStr(std::string_view text, int start);

}  // namespace txt
