// The host's account service (held by the library in mgclsAccount): a message box, the bill-number check
// and the alarm check before saving.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct AccountService : com::IUnknown {
  // The host's message box owned by the window; the button pressed (6 Yes, 7 No, 1 OK).
  virtual Long ShowMessage(ui::Form* form, std::string_view text, std::string_view caption, Long style) = 0;
  // The number check on save (only when numbering is not automatic): NON-ZERO refuses the number, and the
  // host has told the user; 0 passes.
  virtual Long CheckReceiptNo(ui::Form* form, std::string_view dateText, Long billTypeID, std::string_view prefix,
                              Long serial, Long billID, Integer flag, Long value) = 0;
  // The automatic alarm before saving: 0 STOPS the save; any other value goes on.
  virtual Integer CheckAlarm(ui::Form* form, Long billID, Long billType, Integer flag) = 0;

 protected:
  ~AccountService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::AccountService> {
  static constexpr IID value{0x0AC8E17C, 0x68B9, 0x5E3B, {0x94, 0xCA, 0x9C, 0x8E, 0x3E, 0x0B, 0x16, 0x8C}};
};
}  // namespace com
