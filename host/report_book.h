// The host's report book (held by the library in mgclsReportBook): stock ledgers of an item.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct ReportBookService : com::IUnknown {
  // The stock detail ledger of the item (the sale line menu passes (2, 0, item)).
  virtual void OpenItemReport(Long kind, Long value, Long itemID) = 0;
  // A report by number (the purchase line menu passes the number of OrganizationInfo.GetReportID(127,
  // True), 100, two empty objects, zeros, and the item last); value4 passes by reference.
  virtual void OpenReport(Long reportID, Long kind, com::IUnknown* object1, com::IUnknown* object2, Long value1,
                          Long value2, Long value3, Long& value4, Long value5, Long itemID) = 0;

 protected:
  ~ReportBookService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::ReportBookService> {
  static constexpr IID value{0xAE8E3A1B, 0x0E71, 0x5CD8, {0xAB, 0x22, 0xFD, 0xCF, 0x72, 0x4F, 0xD5, 0x24}};
};
}  // namespace com
