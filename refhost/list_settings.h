// The host's column sets of lists, kept per list and operator in ListSetting and ListSettingField.
// A new object holds no list; setting ListID reads what is stored for the logged-in operator (nothing
// stored: no fields, StoredID 0), FieldCount grows or cuts the fields (new fields are text, 1000 twips
// wide, sortable, unsorted), and Save writes the whole set back in one transaction. A field number
// outside 1..FieldCount is a caller's mistake and raises host::Error naming the member and the field.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/list_settings.h"

namespace refhost {

class Session;

class ListSettingsObject final : public com::RefCounted<host::ListSettings> {
 public:
  explicit ListSettingsObject(std::shared_ptr<Session> session);

  host::Long ListID() override { return listID_; }
  void ListID(host::Long id) override;
  host::Integer FieldCount() override { return static_cast<host::Integer>(fields_.size()); }
  void FieldCount(host::Integer count) override;
  host::Integer FixedCount() override { return fixedCount_; }
  std::string FieldTypeName(host::Integer field) override;
  host::Byte Decimals(host::Integer field) override;
  host::Byte NumberKind(host::Integer field) override;
  bool Sortable(host::Integer field) override;
  host::Integer SortState(host::Integer field) override;
  void SortState(host::Integer field, host::Integer state) override;
  host::Long ColWidth(host::Integer field) override;
  void ColWidth(host::Integer field, host::Long width) override;
  std::string FromText() override { return fromText_; }
  std::string WhereText() override { return whereText_; }
  host::Long StoredID() override { return storedID_; }
  void Save() override;
  void Refresh() override;
  void MoveField(host::Integer intFrom, host::Integer intTo) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  struct Field {
    std::string name;
    std::string typeName = "TEXT";
    host::Byte decimals = 0;
    host::Byte numberKind = 0;
    bool sortable = true;
    host::Integer sortState = 0;
    host::Long width = 1000;
  };
  Field& field(host::Integer number, const char* member);
  void load();

  std::shared_ptr<Session> session_;
  host::Long listID_ = 0;
  host::Long storedID_ = 0;
  host::Integer fixedCount_ = 0;
  std::string fromText_;
  std::string whereText_;
  std::vector<Field> fields_;
};

}  // namespace refhost
