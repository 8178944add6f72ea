// The reference host's input controls and quantity editor. Each control stands on a text box of the
// form it is placed on (named as asked: "refInput(3)" becomes element 3 of the refInput array) and
// keeps what the library set on it, so tests can read it back. What a person does with a control
// (choosing a list row, the extra entries, a flexible-field segment) is done through the members
// named after that action.
//
// The list-reference input (ListText) shows the rows the library hands it (Recordset), else those of
// its sql, else the list of its list type (the host list whose key is its ListTag) from the database.
// Its Id follows what a person typed: a text that is a row's code, name, another searched column
// (SeekCol: barcode, style, ...) or its "code name" chooses that row; any other text chooses none.
// What a person typed is resolved when the person leaves the input (Tab, Enter, a click elsewhere), as
// EnterText does it: the row the text names is chosen (Choose), an empty text chooses nothing (Choose with
// Id 0), any other text raises NotFound. A text the library set, or settled itself (MoveFocus), is no typing.
// When the library drops the list down (PopRefer(True)), or the person presses F4 on it, the person picks from it once the library's
// call has returned (with the next pump of messages): the control asks the responder, dialog kind
// "ListText", detail "name=<control> rows=<list rows>", for the text of the row to take (a code, a
// name or an extra entry such as "<新增>"), and chooses it as ChooseRow does. A cancelled dialog, or a
// text that names no row, closes the list with nothing chosen.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/controls.h"
#include "host/quantity_editor.h"
#include "platform/ui/event.h"

namespace ui {
class TextBox;
class WindowSubclass;
}  // namespace ui

namespace refhost {

class Session;

// The host control that stands on a platform control (nullptr when none does): how the host's services
// find the list input the library hands them as a platform control.
host::HostControl* HostControlOf(const ui::Control* control);

// What every input control shares.
template <class I>
class InputControl : public I {
 public:
  InputControl(ui::Form* form, std::string_view name);
  ~InputControl() override;

  ui::Control* Control() override;
  std::string Name() override { return name_; }
  host::Long hWnd() override;
  std::string Text() override;
  void Text(std::string_view text) override;
  std::string Tag() override;
  void Tag(std::string_view tag) override;
  bool Visible() override;
  void Visible(bool visible) override;
  bool Enabled() override;
  void Enabled(bool enabled) override;
  void Move(host::Long left, host::Long top, host::Long width, host::Long height) override;
  host::Long Left() override;
  host::Long Top() override;
  host::Long Width() override;
  host::Long Height() override;
  void ZOrder(host::Integer position) override;
  void SetFocus() override;
  host::Integer TabIndex() override;
  void TabIndex(host::Integer index) override;
  host::Long MaxLength() override;
  void MaxLength(host::Long length) override;
  void SelStart(host::Long start) override;
  void SelLength(host::Long length) override;
  host::Long BackColor() override;
  void BackColor(host::Long colour) override;
  host::Integer Appearance() override;
  void Appearance(host::Integer appearance) override;
  host::Integer BorderStyle() override;
  void BorderStyle(host::Integer style) override;

  ui::TextBox& Box() { return *box_; }

 protected:
  std::string name_;
  std::unique_ptr<ui::TextBox> box_;
};

class ListTextControl final : public InputControl<host::ListText> {
 public:
  // session: where the list of its list type comes from when the library gives no rows.
  ListTextControl(ui::Form* form, std::string_view name, std::shared_ptr<Session> session = nullptr);
  ~ListTextControl() override;
  void Advise(host::ListTextEvents* sink) override { sink_ = sink; }
  std::string sql() override { return sql_; }
  void sql(std::string_view text) override;
  void Recordset(std::unique_ptr<db::Resultset> rows) override;
  std::string SeekCol() override { return seekCol_; }
  void SeekCol(std::string_view columns) override { seekCol_ = std::string(columns); }
  host::Long ListTag() override { return listTag_; }
  void ListTag(host::Long tag) override;
  host::Long ColWidth(host::Integer column) override;
  void ColWidth(host::Integer column, host::Long width) override { colWidths_[column] = width; }
  host::Integer ReferCols() override { return static_cast<host::Integer>(columns_); }
  bool Locked() override { return locked_; }
  void Locked(bool locked) override { locked_ = locked; }
  host::Long Id() override;
  host::Long ReferRow() override { return referRow_; }
  void ReferRow(host::Long row) override;
  std::string TextMatrix(host::Long row, host::Integer column) override;
  bool ReferVisible() override { return dropped_; }
  void AddRefer(std::string_view text) override { extra_.emplace_back(text); }
  void ClearRefer() override { extra_.clear(); }
  void SeekId(host::Long id) override;
  void PopRefer(bool dropDown = true) override;
  void MoveFocus() override;
  void ParenthWnd(host::Long hwnd) override { parent_ = hwnd; }
  // A text set by the library is what the input shows, not what a person typed.
  void Text(std::string_view text) override;
  using InputControl::Text;

  // The list as it stands: the extra entries come first (rows 0 to their count - 1), then the rows of
  // the result set; column 0 of a row is its ID.
  host::Long ListRows() const;
  const std::vector<std::string>& ExtraEntries() const { return extra_; }
  bool HasRecordset() const { return hasRows_; }
  // The user picks a list row: Choose, or ReferNew / ReferEdit / ReferDelete for the extra entries
  // "<新增>", "<修改>" and "<删除>"; any other extra entry (such as "所有") is chosen as a row is, with
  // Id 0.
  void ChooseRow(host::Long row);
  // The user types a text and leaves the input: the row it names (FindRow) gets chosen (ChooseRow); an
  // empty text chooses nothing (Choose with Id 0); any other text raises NotFound.
  void EnterText(std::string_view text);
  // The list row a person means by a text (code, name, a searched column, "code name" or an extra
  // entry); -1 for none.
  host::Long FindRow(std::string_view text);
  // The host added or changed an entry of the list: its row (ID, code, name) is in the list now, and
  // chosen. Withdraw: the host deleted it; the list loses its row.
  void Offer(host::Long id, const std::string& code, const std::string& name);
  void Withdraw(host::Long id);

 private:
  std::string extraColumn(host::Long row, host::Integer column) const;
  void ensureRows();
  void loadRows(std::unique_ptr<db::Resultset> rows);
  std::string rowText(const std::vector<std::string>& row) const;
  void pickFromList();
  // The person leaves the input, or presses Enter in it: a text typed since the input was last set is
  // resolved.
  void leave();

  std::shared_ptr<Session> session_;
  host::ListTextEvents* sink_ = nullptr;
  std::string sql_;
  std::string seekCol_;
  host::Long listTag_ = 0;
  std::map<host::Integer, host::Long> colWidths_;
  bool locked_ = false;
  host::Long referRow_ = -1;
  bool dropped_ = false;
  host::Long parent_ = 0;
  std::vector<std::string> extra_;
  std::vector<std::vector<std::string>> rows_;
  int columns_ = 0;
  bool hasRows_ = false;
  bool loaded_ = false;  // rows_ holds a list (handed in, or read from sql or the list type)
  std::unique_ptr<ui::WindowSubclass> picker_;
  std::string settled_;  // the text last set or resolved; another one shown was typed
  ui::Subscription leaving_;
};

class TEditControl final : public InputControl<host::TEdit> {
 public:
  TEditControl(ui::Form* form, std::string_view name);
  void Advise(host::TEditEvents* sink) override { sink_ = sink; }
  void Container(ui::Window* container) override;

 private:
  host::TEditEvents* sink_ = nullptr;
};

class CalEditControl final : public InputControl<host::CalEdit> {
 public:
  using InputControl::InputControl;
  void Advise(host::CalEditEvents* sink) override { sink_ = sink; }
  host::Integer Digits() override { return digits_; }
  void Digits(host::Integer digits) override { digits_ = digits; }
  bool IsDropDown() override { return dropDown_; }
  void IsDropDown(bool dropDown) override { dropDown_ = dropDown; }

 private:
  host::CalEditEvents* sink_ = nullptr;
  host::Integer digits_ = 2;
  bool dropDown_ = false;
};

class CalendarControl final : public InputControl<host::Calendar> {
 public:
  using InputControl::InputControl;
  void Advise(host::CalendarEvents* sink) override { sink_ = sink; }
  bool IsDropDown() override { return dropDown_; }
  void IsDropDown(bool dropDown) override { dropDown_ = dropDown; }
  bool DropDownPanel() override { return panel_; }
  void DropDownPanel(bool shown) override { panel_ = shown; }
  void FlatBorder(host::Integer flat) override { flat_ = flat; }
  host::Integer FlatBorderValue() const { return flat_; }

 private:
  host::CalendarEvents* sink_ = nullptr;
  bool dropDown_ = false;
  bool panel_ = false;
  host::Integer flat_ = 1;
};

class SpinEditControl final : public InputControl<host::SpinEdit> {
 public:
  SpinEditControl(ui::Form* form, std::string_view name);
  // Every change of the text, typed or set, raises the sink's Change.
  void Advise(host::TEditEvents* sink) override { sink_ = sink; }
  host::Long Max() override { return max_; }
  void Max(host::Long max) override { max_ = max; }

 private:
  host::TEditEvents* sink_ = nullptr;
  host::Long max_ = 0;
};

class ReceiptListControl final : public InputControl<host::ReceiptList> {
 public:
  // F4 or Alt+Down on the control drops its list: the person picks a line through the responder.
  ReceiptListControl(ui::Form* form, std::string_view name);
  void Advise(host::ListTextEvents* sink) override { sink_ = sink; }
  void SetServices(com::ComPtr<host::BaseClassService>& baseClass, com::ComPtr<host::AccountBaseService>& accountBase,
                   com::ComPtr<host::EnvironmentInfo>& environment) override;
  void ParenthWnd(host::Long hwnd) override { parent_ = hwnd; }
  void ShowCombox(bool show) override { showCombo_ = show; }
  void CodeIdCol(host::Integer column) override { codeIdCol_ = column; }
  void TotalCols(host::Integer count) override { totalCols_.assign(static_cast<std::size_t>(count < 0 ? 0 : count), 0); }
  void TotalCol(host::Integer index, host::Integer column) override;
  void TotalDec(host::Integer, host::Integer) override {}
  void RstForGrid(std::unique_ptr<db::Resultset> rows) override;
  void SubIdCol(host::Integer column) override { subIdCol_ = column; }
  void TextCols(host::Integer) override {}
  void TextCol(host::Integer, host::Integer) override {}
  // Positions the list on a line: the control shows that line's text (column 2 of the rows).
  void SeekId(host::Long id) override;
  // The chosen line: the one shown while the text still shows it, else the line whose text (or whose
  // bill number after the date, or whose line ID) was typed; 0 when none.
  host::Long SubId() override;
  bool ReferVisible() override { return dropped_; }
  // Dropping it down asks the responder (dialog kind "ReceiptList", detail "rows=<count>") for the
  // line's text, bill number or line ID, and chooses that line.
  void PopRefer(bool dropDown) override;
  host::Long ReferRow() override { return referRow_; }
  bool ServicesSet() const { return servicesSet_; }
  // The lines the list offers, as the host's query gave them.
  const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
  // Chooses the line in row `row` as a click in the dropped list does.
  void ChooseRow(host::Long row);

 private:
  host::Long FindRow(std::string_view text) const;
  // The column of the rows that holds a line's ID (column 1 unless the library named another).
  std::size_t idCol() const { return static_cast<std::size_t>(subIdCol_ < 0 ? 1 : subIdCol_); }
  host::ListTextEvents* sink_ = nullptr;
  host::Long parent_ = 0;
  bool showCombo_ = false;
  host::Integer codeIdCol_ = 0;
  host::Integer subIdCol_ = 1;
  std::vector<host::Integer> totalCols_;
  std::vector<std::vector<std::string>> rows_;
  host::Long chosen_ = 0;
  bool dropped_ = false;
  host::Long referRow_ = -1;
  bool servicesSet_ = false;
};

class PriceListControl final : public InputControl<host::PriceList> {
 public:
  using InputControl::InputControl;
  void Advise(host::HostControlEvents* sink) override { sink_ = sink; }
  void SetEnvironment(com::ComPtr<host::EnvironmentInfo>& environment) override;
  void RstForGrid(std::unique_ptr<db::Resultset> rows) override;
  bool EnvironmentSet() const { return environmentSet_; }
  std::size_t PriceRows() const { return rows_; }

 private:
  host::HostControlEvents* sink_ = nullptr;
  bool environmentSet_ = false;
  std::size_t rows_ = 0;
};

class FlexibleInControl final : public InputControl<host::FlexibleIn> {
 public:
  using InputControl::InputControl;
  void Advise(host::FlexibleInEvents* sink) override { sink_ = sink; }
  void clsBase(host::AccountBaseService* accountBase) override { accountBase_ = accountBase; }
  void OrganizationID(host::Long id) override { organizationID_ = id; }
  void ReceiptTypeID(host::Long id) override { receiptTypeID_ = id; }
  // What a person typed settles into the segment values it names (a value's code, its name, or both), one
  // per segment, segments separated by "/" as the control shows them; a part that names no value in use
  // is dropped from the ID text and the typed text is left as it is.
  std::string strID() override;
  // The value of an ID text shows as the names of its segment values.
  void strID(std::string_view id) override;
  // A typed text that names values fully shows as their names once the text is read.
  std::string Text() override;
  using InputControl::Text;
  bool InputVisible() override { return inputVisible_; }
  void PopRefer(bool dropDown = true) override { inputVisible_ = dropDown; }

  host::AccountBaseService* AccountBase() const { return accountBase_; }
  host::Long Organization() const { return organizationID_; }
  host::Long ReceiptType() const { return receiptTypeID_; }

 private:
  host::FlexibleInEvents* sink_ = nullptr;
  host::AccountBaseService* accountBase_ = nullptr;
  host::Long organizationID_ = 0;
  host::Long receiptTypeID_ = 0;
  // Settles a typed text; returns True when every part of it named a value.
  bool settle();

  std::string strID_;
  std::string shown_;  // the text strID_ was last shown as
  bool inputVisible_ = false;
};

// The quantity editor draws into a picture box of the bill window and keeps its text.
class QuantityEditorObject final : public com::RefCounted<host::QuantityEditor> {
 public:
  void hWnd(host::Long hwnd) override { hwnd_ = hwnd; }
  void Font(const ui::Font& font) override;
  void IntegerDigits(host::Integer digits) override { digits_ = digits; }
  void BackColor(host::Long colour) override { backColor_ = colour; }
  std::string Text() override { return text_; }
  void Text(std::string_view text) override { text_ = std::string(text); }

  host::Long Window() const { return hwnd_; }
  host::Integer Digits() const { return digits_; }
  host::Long Back() const { return backColor_; }
  const std::string& FontName() const { return fontName_; }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::QuantityEditor>(); }

 private:
  host::Long hwnd_ = 0;
  host::Integer digits_ = 0;
  host::Long backColor_ = 0;
  std::string text_;
  std::string fontName_;
};

}  // namespace refhost
