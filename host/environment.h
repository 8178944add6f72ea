// The host's environment object (held by the library in mgclsEniv): scroll-bar sizes. The bill windows
// hand it to their price-list and receipt-list controls.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct EnvironmentInfo : com::IUnknown {
  // Height of a horizontal scroll bar, twips.
  virtual Long HScrollBarHeight() = 0;
  // Width of a vertical scroll bar, twips.
  virtual Long VScrollBarWidth() = 0;

 protected:
  ~EnvironmentInfo() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::EnvironmentInfo> {
  static constexpr IID value{0xEBDDF06E, 0x6D8E, 0x5BC8, {0x84, 0x9D, 0x37, 0x68, 0x92, 0x0F, 0x41, 0x6F}};
};
}  // namespace com
