// The host's bill printing; a new engine is created for each print command.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct PrintEngine : com::IUnknown {
  // Set first, from RightsProfile.GetPrintMode.
  virtual void PrintMode(bool mode) = 0;
  // Prints the stored bill: the connection, the BillClass (3 sale, 1 purchase), the receipt type (12 or
  // 1), the bill ID as text, the template's print format, whether a printed bill may be printed again,
  // True; printed comes back True when the bill was printed.
  virtual void PrintReceipt(db::Connection& connection, Integer& billClass, Long& receiptType,
                            std::string& billID, Long printFormat, bool& mayReprint, bool& flag,
                            bool& printed) = 0;
  // The same for templates with the special print flag.
  virtual void PrintReceiptSpecial(db::Connection& connection, Integer& billClass, Long& receiptType,
                                   std::string& billID, Long printFormat, bool& mayReprint, bool& flag,
                                   bool& printed) = 0;

 protected:
  ~PrintEngine() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::PrintEngine> {
  static constexpr IID value{0xF1BF0CD7, 0xD845, 0x5F8F, {0x93, 0xE5, 0xB2, 0xFB, 0x74, 0xF2, 0x46, 0xCE}};
};
}  // namespace com
