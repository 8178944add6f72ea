// The host's rights service (held by the library in mgclsRight): numbered rights of the operator and
// data rights per list entry.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct RightsProfile : com::IUnknown {
  // The operator's print mode; the print command sets PrintEngine.PrintMode to True unless this comes
  // back True. The answer is also put into mode.
  virtual bool GetPrintMode(bool& mode) = 0;

 protected:
  ~RightsProfile() = default;
};

struct RightsService : com::IUnknown {
  // Whether the operator holds the numbered right: blnResult gets -1 (holds) or 0; the answer is the same
  // as a bool. scope is passed as 0 by every caller.
  virtual bool HasRight(Long rightID, Integer scope, Integer& blnResult) = 0;
  // True when the operator may use that entry of the list (2 department, 3 employee, 4 statistic class,
  // 17 project, 55 employee, ...). An entry ID of 0 passes as it is.
  virtual bool HasDataRight(Integer listType, Long entryID) = 0;
  virtual com::ComPtr<RightsProfile> GetRightsProfile() = 0;

 protected:
  ~RightsService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::RightsProfile> {
  static constexpr IID value{0x98EE817F, 0x2B7A, 0x5C4D, {0xB2, 0xAB, 0x23, 0xCD, 0xD6, 0x36, 0x76, 0x61}};
};
template <>
struct InterfaceId<host::RightsService> {
  static constexpr IID value{0x4FDF8951, 0x523E, 0x594A, {0xB5, 0x74, 0x16, 0xF1, 0x64, 0x69, 0xC3, 0x8A}};
};
}  // namespace com
