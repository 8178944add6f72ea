#include "platform/text/dbcs.h"

#include <limits>

#include "platform/text/error.h"

namespace txt {

namespace {

// Byte length of the UTF-8 sequence that starts at text[i]. A byte that does not start a well-formed
// sequence is taken alone, so malformed text is still cut without reading past its end.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t len = 1;
  if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  if (i + len > text.size()) return 1;
  for (std::size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

// ASCII takes one unit, any other character two. A stray byte counts as one unit: the code page
// would show it as one replacement character.
int UnitsOf(std::size_t sequenceLength) { return sequenceLength == 1 ? 1 : 2; }

}  // namespace

int StrLen(std::string_view text) {
  long units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = SequenceLength(text, i);
    units += UnitsOf(len);
    i += len;
  }
  return units > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                  : static_cast<int>(units);
}

std::string SubStr(std::string_view text, int start, int count) {
  if (start < 1) {
    throw Error(ErrorKind::InvalidArgument,
                "SubStr: start must be 1 or more, not " + std::to_string(start), std::string(text));
  }
  if (count < 0) {
    throw Error(ErrorKind::InvalidArgument,
                "SubStr: count must not be negative, not " + std::to_string(count), std::string(text));
  }
  // Units are numbered from 1; the wanted range is [first, last].
  const long first = start;
  const long last = static_cast<long>(start) + count - 1;
  std::string out;
  long unit = 1;  // unit number of the character at i
  for (std::size_t i = 0; i < text.size() && unit <= last;) {
    const std::size_t len = SequenceLength(text, i);
    const int units = UnitsOf(len);
    if (unit >= first && unit + units - 1 <= last) out.append(text.substr(i, len));
    unit += units;
    i += len;
  }
  return out;
}

std::string SubStr(std::string_view text, int start) {
  return SubStr(text, start, std::numeric_limits<int>::max());
}

}  // namespace txt
