// The editable grid's state, shared by its source files.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/grid.h"
#include "host/types.h"
#include "platform/com/unknown.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/subclass.h"

namespace brennick {

struct Grid::Impl {
  ui::FlexGrid* mFlex = nullptr;
  std::unique_ptr<ui::WindowSubclass> mclsSubClassFlex = std::make_unique<ui::WindowSubclass>();
  std::unique_ptr<ui::HookHe> mclsSubClassEdit;  // made on first use
  com::ComPtr<host::ListSettings> ListSet;
  GridOwner Form;
  // Registered editors by kind (index 1 to 6) and the one chosen for the current cell.
  std::array<GridEditor, 7> editors;
  GridEditor EditText;
  ui::Control* EditBox = nullptr;
  std::shared_ptr<db::Resultset> mrdoResult;

  long ColOfs = 1;
  long SortedCol = 0;
  int SortedType = 1;
  bool ColExchange = true;
  bool ShowTotal = false;
  bool RowSelected = false;
  bool FormatData = true;
  long HwndCancel = 0;
  long mlngLoadedRows = 0;
  long mlngPageRows = 0;
  bool mblnLoading = true;
  bool mblnStyling = false;
  bool mblnNoRowColEvent = false;
  bool mblnHeaderDown = false;
  long mlngHitCol = 0;
  bool mblnResizing = false;
  long mlngDropPos = 0;
  bool mblnWidthsChanged = false;
  long mlngRelationCol = 0;
  std::string mstrRelationValue;
  std::string mstrFormatStr;
  long mlngEditRow = 0;
  long mlngEditCol = 0;
  host::Rect mrcUpdate;
  long mhDC = 0;
  float msngKeyTime = 0;
  std::string mstrKeyBuffer;
  std::function<double()> timer;

  std::vector<ui::Subscription> flexEvents;
  std::vector<ui::Subscription> editorEvents;

  // The list number of the column set; 0 when there is none (or the host gave no column set).
  long listID() const;
};

namespace gridutil {
// Bit fields of ColData.
constexpr long kWritableMask = 0xF, kTypeMask = 0xF0, kSortMask = 0xF00, kLowMask = 0xFFF;
// Upper-cased ASCII.
std::string Upper(std::string_view text);
bool IsNumberType(std::string_view typeName);
// Drops a trailing sort arrow; true when there was one.
bool StripArrow(std::string& text);
// The nearest whole number, halves to the even one.
long Nearest(double v);
int Px();
int Py();
}  // namespace gridutil

}  // namespace brennick
