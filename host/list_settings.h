// The host's stored settings of one list (its columns, their types, widths and sort states, and the
// list's query parts), created new by its user. Field numbers count from 1.
#pragma once
#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct ListSettings : com::IUnknown {
  // The list whose settings the object holds; 0 means none. Setting it loads the stored settings.
  virtual Long ListID() = 0;
  virtual void ListID(Long id) = 0;
  virtual Integer FieldCount() = 0;
  virtual void FieldCount(Integer count) = 0;
  // The number of frozen fields.
  virtual Integer FixedCount() = 0;
  // "INTEGER", "LONG", "DOUBLE", "SINGLE", "BOOLEAN", "TEXT", ...
  virtual std::string FieldTypeName(Integer field) = 0;
  // Decimals of a number field; 2 and 4 stand for the host's amount and price decimals.
  virtual Byte Decimals(Integer field) = 0;
  // 2 prices, 5 amounts, other values plain numbers.
  virtual Byte NumberKind(Integer field) = 0;
  virtual bool Sortable(Integer field) = 0;
  // 0 unsorted, 1 ascending, 2 descending.
  virtual Integer SortState(Integer field) = 0;
  virtual void SortState(Integer field, Integer state) = 0;
  // Width in twips.
  virtual Long ColWidth(Integer field) = 0;
  virtual void ColWidth(Integer field, Long width) = 0;
  // The list's query parts: " FROM ..." and the condition chosen in the filter dialog (host SQL).
  virtual std::string FromText() = 0;
  virtual std::string WhereText() = 0;
  // The ID under which the settings are stored; 0 when nothing is stored yet.
  virtual Long StoredID() = 0;
  // Stores the settings as they stand; a later object of the same list reads them back.
  virtual void Save() = 0;
  // Reads the stored settings and the chosen condition again.
  virtual void Refresh() = 0;
  // Moves a field one place (swaps fields intFrom and intTo).
  virtual void MoveField(Integer intFrom, Integer intTo) = 0;

 protected:
  ~ListSettings() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::ListSettings> {
  static constexpr IID value{0x0ACA895B, 0xE4C7, 0x56C0, {0x92, 0x47, 0x98, 0x6F, 0x4B, 0x76, 0xD8, 0x16}};
};
}  // namespace com
