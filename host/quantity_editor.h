// The host's quantity editor, which the bill controller places on the window's QuanInput picture box.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct QuantityEditor : com::IUnknown {
  // The window it draws in (the picture box's handle).
  virtual void hWnd(Long hwnd) = 0;
  virtual void Font(const ui::Font& font) = 0;
  // Digits before the decimal point that it accepts.
  virtual void IntegerDigits(Integer digits) = 0;
  virtual void BackColor(Long colour) = 0;
  virtual std::string Text() = 0;
  virtual void Text(std::string_view text) = 0;

 protected:
  ~QuantityEditor() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::QuantityEditor> {
  static constexpr IID value{0xC3D59B73, 0xA632, 0x5B25, {0x9F, 0x3B, 0x58, 0x0B, 0xDD, 0xAB, 0x11, 0xD7}};
};
}  // namespace com
