// The editable grid: gives a flex grid typed, sortable, resizable and movable columns, a floating
// editor over the current cell, a totals row of labels under the grid, column sets kept by the host's
// list settings, its own 3-D header rules and paged loading from a result set.
//
// A dialog binds it in this order: BindGrid, ShowTotal before Form, the list set's ListID and
// FieldCount (through ListSet), ColOfs, the header texts and Cols, SetupStyle, then SetEditText for
// each editable column. It answers the events below; a Boolean argument is a cancel flag the handler
// sets True to refuse.
//
// Column attributes live in the flex grid's ColData: bits 0-3 writable, 4-7 type (0 text, 1 number,
// 2 date), 8-11 sortable (1), 12 and up the editor code (GridEditor::Kind). Row marks live in RowData:
// 0 not formatted yet, 1 formatted; the grid never formats a row a dialog marked otherwise.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/event.h"

namespace ui {
class Control;
class FlexGrid;
class Form;
class Label;
class TextBox;
class ComboBox;
template <class T, class ContainerT>
class ControlArray;
class Window;
}  // namespace ui
namespace host {
struct HostControl;
struct CalEdit;
struct ListText;
struct Calendar;
struct TEdit;
struct ListSettings;
}  // namespace host
namespace db {
class Resultset;
}

namespace brennick {

// One of the six editors the grid floats over a cell, by kind: 1 text box, 2 amount editor, 3
// list-reference input, 4 calendar, 5 text editor, 6 combo box (0: none). A light reference; the
// dialog owns the control.
class GridEditor {
 public:
  GridEditor() = default;
  GridEditor(ui::TextBox& box);
  GridEditor(host::CalEdit& editor);
  GridEditor(host::ListText& input);
  GridEditor(host::Calendar& calendar);
  GridEditor(host::TEdit& editor);
  GridEditor(ui::ComboBox& combo);

  int Kind() const { return kind_; }
  explicit operator bool() const { return kind_ != 0; }
  bool operator==(const GridEditor& o) const { return kind_ == o.kind_ && control_ == o.control_; }

  std::string Text() const;
  void Text(std::string_view text) const;
  std::string Tag() const;
  void Tag(std::string_view tag) const;
  bool Visible() const;
  void Visible(bool visible) const;
  // Twips in the form; a combo box takes the width and the place only.
  void Move(long left, long top, long width, long height) const;
  void ZOrder() const;
  void SetFocus() const;
  void SelStart(long start) const;
  long hwnd() const;
  // The platform control it stands on.
  ui::Control* Control() const { return control_; }

 private:
  int kind_ = 0;
  ui::Control* control_ = nullptr;
  host::HostControl* host_ = nullptr;
};

// The owner form and its totals labels hlb(0..Cols).
struct GridOwner {
  ui::Form* form = nullptr;
  ui::ControlArray<ui::Label, ui::Window>* hlb = nullptr;
};

class Grid {
 public:
  Grid();
  ~Grid();
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // The bound flex grid (the property the dialogs call Grid). Binding subclasses its window; binding
  // nullptr releases it and forgets the sorted column.
  ui::FlexGrid* GridControl() const;
  void BindGrid(ui::FlexGrid* flex);

  // Paged loading: rdo starts over with a new set (nothing is read before the next RefreshGridData);
  // rdoNext drains and closes the current set and appends the new one's rows.
  std::shared_ptr<db::Resultset> rdo() const;
  void rdo(std::shared_ptr<db::Resultset> rs);
  std::shared_ptr<db::Resultset> rdoNext() const { return rdo(); }
  void rdoNext(std::shared_ptr<db::Resultset> rs);

  // get: the editor chosen for the current cell; set: registers an editor (hidden, Tag "Saved").
  GridEditor EditText() const;
  void EditText(const GridEditor& editor);
  const GridOwner& Form() const;
  void Form(const GridOwner& owner);
  bool ShowTotal() const;
  void ShowTotal(bool v);
  void HwndCancel(long v);
  void EditBox(ui::Control* companion);
  bool FormatData() const;
  void FormatData(bool v);
  bool IsSelected() const;
  bool ReadOnlyCol(long lngCol) const;
  void ReadOnlyCol(long lngCol, bool blnReadOnly);
  int ColType(long lngCol) const;
  void ColType(long lngCol, int intType);
  bool ColSort(long lngCol) const;
  void ColSort(long lngCol, bool blnSort);
  // Reads 4096 times the editor code (as a 16-bit value); sets the code.
  int EditType(long lngCol) const;
  void EditType(long lngCol, int intEditType);
  long SortedCol() const;
  int SortedType() const;
  long ColOfs() const;
  void ColOfs(long v);
  // The host's column set of this grid; nullptr when the host gave none (then the grid has no list).
  host::ListSettings* ListSet() const;
  bool CellPaste(long lngRow, long lngCol) const;
  bool RowHalf(long lngRow) const;
  bool ColExchange() const;
  void ColExchange(bool v);
  bool RowSelected() const;

  void SetupStyle();
  void SetEditText(std::string_view EditColTitle, std::string_view FormatStr, std::string_view RalationColTitle,
                   std::string_view RalationValue, const GridEditor& EditObject = {});
  void SetWriteCol(long col);
  void SetWriteCol(std::string_view headerText);
  void Sort(long lngCol, long lngSortedType);
  void FindKey(std::string_view strKey);
  void ListSetToGrid();
  void ReListSetToGrid();
  void GridToListSet();
  void InitAllReadOnlyProperty();
  void mFlex_DblClick();
  void MFlexEdit(const GridEditor& Edt, int KeyAscii);
  void EditKeyCode(const GridEditor& Edt, int& KeyCode, int Shift);
  bool SaveText();
  void Save();
  void CancelSave();
  void FormatCell(long lngRow, long lngCol1, long& lngCol2);
  void RefreshGridData();
  void BeginEdit(std::string_view strValue);
  void DrawTotalBox();
  void TotalRowAdjust();
  void ClearSortColArrow();
  void AddSortColArrow();
  bool SaveList(bool blnSaveChanged);
  void rdoLoadData(bool blnOnePage);

  // Seconds since midnight for the type-ahead pause; tests hand in their own clock.
  void TimerSource(std::function<double()> timer);

  ui::Event<bool&> DataValid;
  ui::Event<bool&> BeforeEdit;
  ui::Event<bool&> BeforeSave;
  ui::Event<long&> BeforeRefresh;
  ui::Event<long&> AfterSort;
  ui::Event<> AfterSave;
  ui::Event<long&> AfterRefresh;
  ui::Event<long&> AfterColResize;
  ui::Event<bool&> BeforeColChange;
  ui::Event<long&, long&> AfterColChange;
  ui::Event<> DataChanged;
  ui::Event<> RowColChange;  // declared for the dialogs; the grid never raises it

  struct Impl;

 private:
  // Handlers of the grid's and the editors' events (grid_window.cpp, grid_edit.cpp).
  std::intptr_t mclsSubClassFlex_WndProc(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
  void OnKeyPress(int& KeyAscii);
  void OnEditorKeyDown(int& KeyCode, int Shift);
  void mclsSubClassEdit_OnMessage(unsigned msg, std::uintptr_t wParam, std::int32_t& bCancel);
  void OnLeaveCell();
  void OnScroll();
  void OnRowColChange();
  void OnDragOver(double x);
  void OnDragDrop();
  bool ChooseEditor();
  bool ValidateOpenEdit();
  void HideEditors();
  void PaintRules();
  void HeaderClickSort(long col);
  void MouseDown(std::uintptr_t wParam, std::intptr_t lParam, bool& swallow);
  int SearchSorted(std::string_view key, bool numbers, bool ascending);
  void SelectFoundRow();
  void ApplyListSet(bool reset);

  std::unique_ptr<Impl> d_;
};

}  // namespace brennick
