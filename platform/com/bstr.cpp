/*
 * Keeps automation strings in one malloc block each: a 32-bit byte count, the UTF-16 units, then a
 * zero unit, with the BSTR pointing just past the count. SysFreeString and the length functions
 * step back over that prefix, so they work only on pointers made by SysAllocStringLen. The UTF-8
 * and UTF-16 converters throw rather than replace bad input. bstrFromUtf8 and the Bstr members
 * pair conversion with allocation and turn a failed allocation into std::bad_alloc.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace com {

namespace {

// The prefix holds the length in bytes; the string proper starts right after it.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);

[[noreturn]] void badUtf8(std::size_t at) {
  throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(at));
}

std::uint32_t* prefixOf(BSTR s) { return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(s) - kPrefix); }

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length) {
  // The byte length must fit the 32-bit prefix.
  if (length > (std::numeric_limits<std::uint32_t>::max() - kPrefix - sizeof(OLECHAR)) / sizeof(OLECHAR))
    return nullptr;
  // After the check above, length is at most (4294967295 - 4 - 2) / 2 = 2147483644 units, giving
  // 4294967288 bytes; prefix and terminator bring the block to 4294967294, which still fits the
  // prefix type.
  const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  void* block = std::malloc(kPrefix + bytes + sizeof(OLECHAR));
  if (!block) return nullptr;
  const auto byteLength = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &byteLength, kPrefix);
  BSTR s = reinterpret_cast<BSTR>(static_cast<char*>(block) + kPrefix);
  if (text) std::memcpy(s, text, bytes);
  else std::memset(s, 0, bytes);
  // The extra unit allocated past the counted bytes holds this zero, so the string also reads as
  // zero-terminated.
  s[length] = 0;
  return s;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  std::size_t n = 0;
  while (text[n]) ++n;
  // Only reachable where size_t is wider than 32 bits; a longer text is refused like a failed
  // allocation.
  if (n > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  return SysAllocStringLen(text, static_cast<std::uint32_t>(n));
}

void SysFreeString(BSTR s) {
  if (s) std::free(prefixOf(s));
}

std::uint32_t SysStringByteLen(BSTR s) {
  if (!s) return 0;
  std::uint32_t n;
  std::memcpy(&n, prefixOf(s), kPrefix);
  return n;
}

// Lengths written by SysAllocStringLen are always even, so the division is exact.
std::uint32_t SysStringLen(BSTR s) { return SysStringByteLen(s) / sizeof(OLECHAR); }

std::u16string utf8ToUtf16(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto b0 = static_cast<unsigned char>(in[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    std::size_t extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
    else badUtf8(i);
    // Fewer than extra bytes remain after the lead byte: with size 5, i 3 and extra 2, 2 >= 2 and
    // the cut sequence throws.
    if (extra >= in.size() - i) badUtf8(i);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(in[i + k]);
      if ((b & 0xC0) != 0x80) badUtf8(i);
      cp = (cp << 6) | (b & 0x3F);
    }
    // The per-length minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and throws.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) badUtf8(i);
    // Values above the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving 0xD800
    // + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
  std::string out;
  // One unit yields at most 3 bytes and a pair of units 4, so three bytes per unit is an upper
  // bound.
  out.reserve(in.size() * 3);
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF)
        throw std::invalid_argument("unpaired UTF-16 surrogate at unit " + std::to_string(i));
      // Reverses the split in utf8ToUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      throw std::invalid_argument("unpaired UTF-16 surrogate at unit " + std::to_string(i));
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// A null BSTR reads as an empty view without touching a prefix.
std::u16string_view viewOf(BSTR s) { return s ? std::u16string_view(s, SysStringLen(s)) : std::u16string_view(); }

BSTR bstrFromUtf8(std::string_view utf8) {
  const std::u16string wide = utf8ToUtf16(utf8);
  if (wide.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  BSTR s = SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
  if (!s) throw std::bad_alloc();
  return s;
}

std::string utf8FromBstr(BSTR s) { return utf16ToUtf8(viewOf(s)); }

Bstr::Bstr(std::u16string_view utf16) {
  if (utf16.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  s_ = SysAllocStringLen(utf16.data(), static_cast<std::uint32_t>(utf16.size()));
  if (!s_) throw std::bad_alloc();
}

// Copying a null Bstr keeps it null instead of allocating an empty string.
Bstr::Bstr(const Bstr& o) : s_(nullptr) {
  if (o.s_) {
    s_ = SysAllocStringLen(o.s_, o.length());
    if (!s_) throw std::bad_alloc();
  }
}

Bstr Bstr::copyOf(BSTR s) {
  Bstr b;
  if (s) {
    b.s_ = SysAllocStringLen(s, SysStringLen(s));
    if (!b.s_) throw std::bad_alloc();
  }
  return b;
}

}  // namespace com
