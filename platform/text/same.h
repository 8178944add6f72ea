// Whether two short texts hold the same bytes, compared in place. The texts compared row after row
// (cell texts, column names) are a few dozen bytes: eight at a time inline is quicker than a call, and
// the last piece is compared as a whole word that overlaps the one before rather than byte by byte.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace txt {

namespace detail {
template <class Word>
inline bool SameWord(const char* a, const char* b) noexcept {
  Word x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}
}  // namespace detail

inline bool SameBytes(std::string_view a, std::string_view b) noexcept {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (!detail::SameWord<std::uint64_t>(p + i, q + i)) return false;
    return detail::SameWord<std::uint64_t>(p + n - 8, q + n - 8);
  }
  if (n >= 4)
    return detail::SameWord<std::uint32_t>(p, q) && detail::SameWord<std::uint32_t>(p + n - 4, q + n - 4);
  if (n >= 2)
    return detail::SameWord<std::uint16_t>(p, q) && detail::SameWord<std::uint16_t>(p + n - 2, q + n - 2);
  return n == 0 || *p == *q;
}

}  // namespace txt
