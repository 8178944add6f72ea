// The handle, colour and geometry types shared by the drawing layer and the windows layer.
// Kept apart so that a header that only names a handle or a rectangle stays small.
#pragma once
#include <cstdint>

namespace gdi {

// Window handles are unique for the life of the process: a destroyed window's number is never reused,
// so a stale handle can only miss, never hit another window.
using HWND = std::int32_t;
using HDC = std::int32_t;
using HGDIOBJ = std::int32_t;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;

// 0x00BBGGRR. A value with the top bit set names a system colour (0x80000000 | index), as the
// controls' colour properties accept it; ResolveColor turns it into the colour itself.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// Pixels, client coordinates of the window they belong to.
struct RECT {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

inline bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The smallest rectangle holding both; an empty one adds nothing.
inline RECT UnionRect(const RECT& a, const RECT& b) {
  if (IsRectEmpty(a)) return b;
  if (IsRectEmpty(b)) return a;
  return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
              a.bottom > b.bottom ? a.bottom : b.bottom};
}

}  // namespace gdi
