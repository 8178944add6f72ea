// The host's filter dialog (held by the library in mFilter) and the template service (mgclsTemplate),
// which the library stores and never calls.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct FilterService : com::IUnknown {
  // The condition dialog over a stored list (ListSettings.StoredID). The arguments after the first pass
  // by reference and are the host's; the caller reads only confirmed, True when the user confirmed. The
  // condition chosen is then read through ListSettings.Refresh and ListSettings.WhereText.
  virtual void ShowFilter(Long listSetID, Long& value1, std::string& text1, Long& value2, std::string& text2,
                          std::string& text3, bool& confirmed, std::string& text4, std::string& title,
                          Long& value3, std::string& text5, bool& flag, std::string& text6,
                          std::string& text7) = 0;

 protected:
  ~FilterService() = default;
};

// Stored by the library and not called.
struct TemplateService : com::IUnknown {

 protected:
  ~TemplateService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::FilterService> {
  static constexpr IID value{0xD49B5CCB, 0x6784, 0x5456, {0x8B, 0x6D, 0x93, 0x9F, 0x86, 0xF1, 0x27, 0x41}};
};
template <>
struct InterfaceId<host::TemplateService> {
  static constexpr IID value{0x1BA98653, 0x7669, 0x5231, {0x8A, 0xCD, 0x88, 0xCE, 0x7E, 0xEA, 0x1F, 0x01}};
};
}  // namespace com
