// The host's record object of a bill controller (filled by HostMainWindow.InitRecordClass): list SQL,
// list result sets, and adding, changing or deleting list entries from a reference input.
#pragma once
#include <memory>

#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct RecordClass : com::IUnknown {
  // The SQL text of a list and a result set of its rows, for the same arguments (the list type, its key
  // values, the last a text such as a date). The text is the host's own SQL; "" when the list is empty.
  virtual std::string GetListSQL(Long listType, Long key1, Long& key2, Long key3, Long key4, Long key5, Long key6,
                                 std::string_view text) = 0;
  virtual std::unique_ptr<db::Resultset> GetListResultset(Long listType, Long key1, Long& key2, Long key3,
                                                          Long key4, Long key5, Long key6,
                                                          std::string_view text) = 0;
  virtual std::string GetListSQLByIDs(Long listType, CustomIDs& customIDs, Long& key1, Long itemID, Long key2,
                                      Long unitID, Long key3, Long key4, Long key5, std::string_view text) = 0;
  virtual std::unique_ptr<db::Resultset> GetListResultsetByIDs(Long listType, CustomIDs& customIDs, Long key1,
                                                               Long& itemID, Long key2, Long unitID, Long key3,
                                                               Long key4, std::string_view text) = 0;
  // The item list of a partner, department and employee ("" when there is nothing to list).
  virtual std::string GetItemListSQL(Long kind, Long partnerID, Long departmentID, Long employeeID, Long key1,
                                     Long key2, com::IUnknown*& object, Long key3, Long receiptType) = 0;
  // The attribute list of custom item list listType (20, 12 to 16) for the item.
  virtual std::string GetAttributeListSQL(Long listType, Long itemID) = 0;
  // The flexible-field text for the organization and operator, shown in the control.
  virtual std::string GetFlexibleText(Long organizationID, Long operatorID, ui::Control* control) = 0;
  // An extra condition applied to the next list (the BOM condition); "" for none.
  virtual std::string UserDefineWhere() = 0;
  virtual void UserDefineWhere(std::string_view condition) = 0;
  // Add, change or delete the list entry behind a reference input; done comes back True when the host did
  // the work. EditRecord does not read value.
  virtual void AddRecord(ui::Control* input, std::string_view text, Long partnerID, Long billTypeID, Long v1,
                         Long v2, Long v3, Long v4, Long v5, Long v6, bool& done) = 0;
  virtual void EditRecord(ui::Control* input, Long id, std::string_view text, Long partnerID, bool& done, Long v1,
                          Long v2, Long v3, db::Value& value) = 0;
  virtual void DeleteRecord(ui::Control* input, Long id, Long partnerID, Long v1, Long v2, Long v3,
                            bool& done) = 0;
  // The contract dialog: the chosen contract's ID (0 for none); lngLines the number of lines chosen and
  // lineIDs their contract-line IDs.
  virtual Long SelectContract(Long receiptTypeID, Long partnerID, std::string_view contractCode, Long& lngLines,
                              std::vector<Long>& lineIDs) = 0;

 protected:
  ~RecordClass() = default;
};

}  // namespace host

namespace com {
template <>
struct InterfaceId<host::RecordClass> {
  static constexpr IID value{0x85CD4991, 0xCF48, 0x5E74, {0xB2, 0x8C, 0x4F, 0x72, 0x4D, 0xCE, 0xD4, 0x5E}};
};
}  // namespace com
