// Automation strings: UTF-16 code units after a 32-bit byte-length prefix, ended by a zero unit that
// the length does not count. A null BSTR is the empty string. Text inside our C++ is UTF-8; it becomes
// UTF-16 only where it crosses an automation interface.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace com {

using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

// The length comes from the terminating zero unit; nullptr gives nullptr.
BSTR SysAllocString(const OLECHAR* text);
// Copies `length` units (embedded zeros included). With text nullptr the string is `length` zero
// units. Gives nullptr when the size cannot be represented or memory runs out.
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);
void SysFreeString(BSTR s);
// Units, not counting the terminator; 0 for nullptr.
std::uint32_t SysStringLen(BSTR s);
std::uint32_t SysStringByteLen(BSTR s);

// Strict conversions: malformed UTF-8 (overlong forms, encoded surrogates, values above U+10FFFF,
// cut sequences) and unpaired UTF-16 surrogates throw std::invalid_argument instead of being
// replaced, so that no text is silently altered.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// A new BSTR holding the text (never nullptr, even for ""); throws as utf8ToUtf16, and
// std::bad_alloc when memory runs out.
BSTR bstrFromUtf8(std::string_view utf8);
std::string utf8FromBstr(BSTR s);
std::u16string_view viewOf(BSTR s);

// Owns one BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::string_view utf8) : s_(bstrFromUtf8(utf8)) {}
  explicit Bstr(std::u16string_view utf16);
  Bstr(const Bstr& o);
  Bstr(Bstr&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
  Bstr& operator=(Bstr o) noexcept { std::swap(s_, o.s_); return *this; }
  ~Bstr() { SysFreeString(s_); }

  // Takes over a string the caller owns.
  static Bstr attach(BSTR s) { Bstr b; b.s_ = s; return b; }
  // Copies a string the caller keeps.
  static Bstr copyOf(BSTR s);

  BSTR get() const { return s_; }
  BSTR detach() { return std::exchange(s_, nullptr); }
  // For out-parameters: frees what is held and hands out the slot.
  BSTR* put() { SysFreeString(std::exchange(s_, nullptr)); return &s_; }
  std::uint32_t length() const { return SysStringLen(s_); }
  bool empty() const { return length() == 0; }
  std::u16string_view view() const { return viewOf(s_); }
  std::string utf8() const { return utf8FromBstr(s_); }
  friend bool operator==(const Bstr& a, const Bstr& b) { return a.view() == b.view(); }

 private:
  BSTR s_ = nullptr;
};

}  // namespace com
