#include "refhost/host_controls.h"

#include "host/account_base.h"
#include "host/base_class.h"
#include "host/environment.h"
#include "platform/db/db.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "refhost/detail.h"

namespace refhost {

using host::Integer;
using host::Long;

namespace {

// "refInput(3)" names element 3 of the refInput array; a plain name is a single control.
std::pair<std::string, int> splitName(std::string_view name) {
  const auto open = name.find('(');
  if (open == std::string_view::npos || name.back() != ')') return {std::string(name), -1};
  const std::string index(name.substr(open + 1, name.size() - open - 2));
  if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos)
    throw host::Error("HostObjects: \"" + std::string(name) + "\" is not a control name");
  return {std::string(name.substr(0, open)), std::stoi(index)};
}

std::vector<std::vector<std::string>> readRows(db::Resultset& rs, int& columns) {
  columns = rs.ColumnCount();
  std::vector<std::vector<std::string>> out;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(rs[c].toText());
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace

// ---- What every input control shares -----------------------------------------------------------------

template <class I>
InputControl<I>::InputControl(ui::Form* form, std::string_view name) {
  if (!form) throw host::Error("HostObjects: an input control needs the form it stands on");
  auto [base, index] = splitName(name);
  name_ = base;
  box_ = std::make_unique<ui::TextBox>(form, base, index);
}

template <class I>
InputControl<I>::~InputControl() = default;

template <class I>
ui::Control* InputControl<I>::Control() {
  return box_.get();
}
template <class I>
Long InputControl<I>::hWnd() {
  return static_cast<Long>(box_->hWnd());
}
template <class I>
std::string InputControl<I>::Text() {
  return box_->Text();
}
template <class I>
void InputControl<I>::Text(std::string_view text) {
  box_->Text(std::string(text));
}
template <class I>
std::string InputControl<I>::Tag() {
  return box_->Tag();
}
template <class I>
void InputControl<I>::Tag(std::string_view tag) {
  box_->Tag(std::string(tag));
}
template <class I>
bool InputControl<I>::Visible() {
  return box_->Visible();
}
template <class I>
void InputControl<I>::Visible(bool visible) {
  box_->Visible(visible);
}
template <class I>
bool InputControl<I>::Enabled() {
  return box_->Enabled();
}
template <class I>
void InputControl<I>::Enabled(bool enabled) {
  box_->Enabled(enabled);
}
template <class I>
void InputControl<I>::Move(Long left, Long top, Long width, Long height) {
  box_->Move(left, top, width, height);
}
template <class I>
Long InputControl<I>::Left() {
  return static_cast<Long>(box_->Left());
}
template <class I>
Long InputControl<I>::Top() {
  return static_cast<Long>(box_->Top());
}
template <class I>
Long InputControl<I>::Width() {
  return static_cast<Long>(box_->Width());
}
template <class I>
Long InputControl<I>::Height() {
  return static_cast<Long>(box_->Height());
}
template <class I>
void InputControl<I>::ZOrder(Integer position) {
  box_->ZOrder(position);
}
template <class I>
void InputControl<I>::SetFocus() {
  box_->SetFocus();
}
template <class I>
Integer InputControl<I>::TabIndex() {
  return static_cast<Integer>(box_->TabIndex());
}
template <class I>
void InputControl<I>::TabIndex(Integer index) {
  box_->TabIndex(index);
}
template <class I>
Long InputControl<I>::MaxLength() {
  return box_->MaxLength();
}
template <class I>
void InputControl<I>::MaxLength(Long length) {
  box_->MaxLength(length);
}
template <class I>
void InputControl<I>::SelStart(Long start) {
  box_->SelStart(start);
}
template <class I>
void InputControl<I>::SelLength(Long length) {
  box_->SelLength(length);
}
template <class I>
Long InputControl<I>::BackColor() {
  return static_cast<Long>(box_->BackColor());
}
template <class I>
void InputControl<I>::BackColor(Long colour) {
  box_->BackColor(static_cast<ui::COLORREF>(colour));
}
template <class I>
Integer InputControl<I>::Appearance() {
  return static_cast<Integer>(box_->Appearance());
}
template <class I>
void InputControl<I>::Appearance(Integer appearance) {
  box_->Appearance(appearance);
}
template <class I>
Integer InputControl<I>::BorderStyle() {
  return static_cast<Integer>(box_->BorderStyle());
}
template <class I>
void InputControl<I>::BorderStyle(Integer style) {
  box_->BorderStyle(style);
}

template class InputControl<host::ListText>;
template class InputControl<host::TEdit>;
template class InputControl<host::CalEdit>;
template class InputControl<host::Calendar>;
template class InputControl<host::SpinEdit>;
template class InputControl<host::ReceiptList>;
template class InputControl<host::PriceList>;
template class InputControl<host::FlexibleIn>;

// ---- List-reference input --------------------------------------------------------------------------------

void ListTextControl::Recordset(std::unique_ptr<db::Resultset> rows) {
  rows_.clear();
  columns_ = 0;
  hasRows_ = rows != nullptr;
  if (rows) rows_ = readRows(*rows, columns_);
  referRow_ = -1;
}

Long ListTextControl::ColWidth(Integer column) {
  const auto it = colWidths_.find(column);
  return it == colWidths_.end() ? 1000 : it->second;
}

Long ListTextControl::ListRows() const { return static_cast<Long>(extra_.size() + rows_.size()); }

std::string ListTextControl::TextMatrix(Long row, Integer column) {
  const auto extras = static_cast<Long>(extra_.size());
  if (row < 0 || row >= ListRows()) return {};
  if (row < extras) return column == 1 ? extra_[static_cast<std::size_t>(row)] : std::string();
  const auto& r = rows_[static_cast<std::size_t>(row - extras)];
  return column >= 0 && column < static_cast<Integer>(r.size()) ? r[static_cast<std::size_t>(column)] : std::string();
}

Long ListTextControl::Id() {
  const auto extras = static_cast<Long>(extra_.size());
  if (referRow_ < extras || referRow_ >= ListRows()) return 0;
  return static_cast<Long>(std::atol(rows_[static_cast<std::size_t>(referRow_ - extras)][0].c_str()));
}

void ListTextControl::SeekId(Long id) {
  const auto extras = static_cast<Long>(extra_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (!rows_[i].empty() && std::atol(rows_[i][0].c_str()) == id) {
      referRow_ = extras + static_cast<Long>(i);
      const auto& r = rows_[i];
      Text(r.size() > 2 ? r[1] + " " + r[2] : r.size() > 1 ? r[1] : r[0]);
      return;
    }
}

void ListTextControl::ChooseRow(Long row) {
  if (row < 0 || row >= ListRows()) throw host::Error("ListText: the list has no row " + std::to_string(row));
  referRow_ = row;
  const auto extras = static_cast<Long>(extra_.size());
  static const std::string kActions[] = {"<新增>", "<修改>", "<删除>"};
  int action = -1;
  if (row >= extras) {
    const auto& r = rows_[static_cast<std::size_t>(row - extras)];
    Text(r.size() > 2 ? r[1] + " " + r[2] : r.size() > 1 ? r[1] : r[0]);
  } else {
    const std::string& entry = extra_[static_cast<std::size_t>(row)];
    for (int i = 0; i < 3; ++i)
      if (entry == kActions[i]) action = i;
    if (action < 0) Text(entry);
  }
  dropped_ = false;
  if (!sink_) return;
  if (action == 0) sink_->ReferNew();
  else if (action == 1) sink_->ReferEdit();
  else if (action == 2) sink_->ReferDelete();
  else sink_->Choose();
}

void ListTextControl::EnterText(std::string_view typed) {
  const std::string text = detail::Trim(typed);
  const auto extras = static_cast<Long>(extra_.size());
  for (Long i = 0; i < extras; ++i)
    if (extra_[static_cast<std::size_t>(i)] == text) return ChooseRow(i);
  if (!text.empty())
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const auto& r = rows_[i];
      const bool code = r.size() > 1 && r[1] == text, name = r.size() > 2 && r[2] == text;
      const bool both = r.size() > 2 && r[1] + " " + r[2] == text;
      if (code || name || both) return ChooseRow(extras + static_cast<Long>(i));
    }
  Text(text);
  referRow_ = -1;
  dropped_ = false;
  if (!sink_) return;
  if (text.empty())
    sink_->Choose();
  else
    sink_->NotFound();
}

// ---- Text editor -----------------------------------------------------------------------------------------

TEditControl::TEditControl(ui::Form* form, std::string_view name) : InputControl(form, name) {}

SpinEditControl::SpinEditControl(ui::Form* form, std::string_view name) : InputControl(form, name) {
  box_->Change = [this] {
    if (sink_) sink_->Change();
  };
}

void TEditControl::Container(ui::Control* container) {
  if (!container) throw host::Error("TEdit.Container: no container given");
  box_->Container(container);
}

// ---- Receipt list and price list --------------------------------------------------------------------------

void ReceiptListControl::SetServices(com::ComPtr<host::BaseClassService>& baseClass,
                                     com::ComPtr<host::AccountBaseService>& accountBase,
                                     com::ComPtr<host::EnvironmentInfo>& environment) {
  // The control keeps no copies: the caller's references come back as they went in.
  servicesSet_ = baseClass && accountBase && environment;
}

void ReceiptListControl::TotalCol(Integer index, Integer column) {
  if (index >= 0 && static_cast<std::size_t>(index) < totalCols_.size()) totalCols_[static_cast<std::size_t>(index)] = column;
}

void ReceiptListControl::RstForGrid(std::unique_ptr<db::Resultset> rows) {
  int columns = 0;
  rows_.clear();
  if (rows) rows_ = readRows(*rows, columns);
}

void PriceListControl::SetEnvironment(com::ComPtr<host::EnvironmentInfo>& environment) {
  environmentSet_ = static_cast<bool>(environment);
}

void PriceListControl::RstForGrid(std::unique_ptr<db::Resultset> rows) {
  int columns = 0;
  rows_ = rows ? readRows(*rows, columns).size() : 0;
}

void QuantityEditorObject::Font(const ui::Font& font) { fontName_ = font.Name; }

}  // namespace refhost
