// What a controller keeps about the head fields and the grid columns of its bill, where its one
// floating input stands, and the defaults the head fields get at binding.
#pragma once
#include <array>
#include <string>

#include "host/types.h"

namespace brennick {

// One of the 18 head fields (0 to 17). Widths count widths of the letter "a" in the window's font.
struct HeadFieldDescriptor {
  host::Long lngID = 0;       // entry ID of a list field, 0 when none
  std::string strText;        // text of the field's value
  bool blnVisible = false;    // the template shows the field
  host::Byte bytLine = 0;     // head line 0 to 5
  host::Byte bytPosition = 0; // 1 at the right end of its line, higher further left
  std::string strCaption;     // default caption
  host::Byte bytWidth = 0;    // full width
  host::Byte bytMinWidth = 0; // width before the line's free width is shared out
  host::Long lngKind = 0;     // FieldKind
  host::Long lngListType = 0; // HostListType of a list field
  bool blnAllowAdd = false;   // the list offers "<新增>", "<修改>", "<删除>"
  bool blnReadOnly = false;
  friend bool operator==(const HeadFieldDescriptor&, const HeadFieldDescriptor&) = default;
};

// One of the 82 grid columns (0 to 81).
struct GridColumnDescriptor {
  std::string strCaption;      // not filled: a column's caption stands in grid row 0
  host::Byte bytIDColumn = 0;  // column holding the ID of the entry a list column shows
  host::Long lngKind = 0;      // FieldKind
  host::Long lngListType = 0;
  bool blnVisible = false;
  bool blnAllowAdd = false;
  host::Long lngWidth = 0;     // twips
  bool blnReadOnly = false;
  friend bool operator==(const GridColumnDescriptor&, const GridColumnDescriptor&) = default;
};

// Where the floating input stands (the values of bytRegion).
namespace InputRegion {
constexpr host::Byte HeadLabel = 1;      // lblHead: index 1 partner, 3 bill type, 5 template
constexpr host::Byte HeadField = 2;      // lblField 0 to 17
constexpr host::Byte Title = 3;          // lblTitle pair: 0 receiving, 1 delivery
constexpr host::Byte GridCell = 4;       // the cell lngOldRow, lngOldCol
constexpr host::Byte CommandButton = 5;  // cmdButton
constexpr host::Byte Memo = 6;           // lblMemo (only 1 takes input)
constexpr host::Byte CheckBox = 7;       // chkPrint
constexpr host::Byte Note = 8;           // lblNote
constexpr host::Byte GridNoInput = 10;   // the grid has the focus, no input open
}  // namespace InputRegion

// The default of one head field: written into its descriptor at binding (ID 0, no text, hidden:
// the template decides what shows). inputLimit is the text input's maximum length on the field.
struct HeadFieldDefault {
  int index;
  const char* caption;
  host::Byte line;
  host::Byte position;
  host::Long kind;
  host::Long listType;
  bool allowAdd;
  bool readOnly;
  host::Byte fullWidth;
  host::Byte startWidth;
  int inputLimit;  // 0: none of its own
};

constexpr int HeadFieldCount = 18;
const std::array<HeadFieldDefault, HeadFieldCount>& HeadFieldDefaults();

// The defaults as descriptors.
HeadFieldDescriptor DefaultHeadField(int index);

}  // namespace brennick
