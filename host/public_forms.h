// The host's public dialogs (held by the library in mgclsPublicForm).
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct PublicFormsService : com::IUnknown {
  // The bill locator: the chosen bill's ID, 0 for none.
  virtual Long ShowBillLocator(Long billType, Long currentBillID, Long v1, Long v2, Long v3, Long v4, Long v5,
                               Long v6, Long v7) = 0;
  // The bill-number query and tidy-up dialog.
  virtual void ShowReceiptNoQuery(Long billTypeID, Long value) = 0;
  // The batch print dialog (code 24 sale orders, 23 purchase orders).
  virtual void ShowBatchPrint(Long& batchCode, Long& value, bool& flag, Long value2) = 0;
  // The partner's notebook.
  virtual void ShowNotebook(Long partnerID) = 0;
  // Writes the component rows of a kit or combination item into the window's grid from the current row
  // on; the answer and rowCount are the number of rows written (0 for none). Each row written holds its
  // item's ID and text, a unit of the item (ID, name, factor, digits) and a quantity in it; the library
  // fills the rest of those rows as for an item picked there, keeping that unit and quantity.
  virtual Long ExpandKitItem(ui::Form* form, Long itemID, Long& rowCount) = 0;
  // The calculated-discount worksheet over the noted sale rows; form may come back replaced.
  virtual void ShowDiscountWorksheet(ui::Form*& form, DiscountRows& rows) = 0;

 protected:
  ~PublicFormsService() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::PublicFormsService> {
  static constexpr IID value{0x55575603, 0x1746, 0x5B8C, {0xBE, 0xEF, 0xA2, 0x37, 0x18, 0x7A, 0x7A, 0x73}};
};
}  // namespace com
