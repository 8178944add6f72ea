// Whether two short texts hold the same bytes, compared in place. The texts compared row after row
// (cell texts, column names) are a few dozen bytes: eight at a time inline is quicker than a call.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace txt {

inline bool SameBytes(std::string_view a, std::string_view b) noexcept {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace txt
