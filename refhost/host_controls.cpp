/*
 * Implements the host's input controls on platform text boxes. InputControl<I> creates the box on
 * the form, registers it so HostControlOf can map a platform control back, and forwards the common
 * properties. ListTextControl keeps list rows, loaded on demand from its SQL or from the HostList
 * entry matching its tag, with added entries counted ahead of them. It turns typed text into a row
 * and an ID, and answers a drop-down by posting a message, so the pick runs after the library's
 * call returns. ReceiptListControl and PriceListControl take grid rows handed in, and
 * FlexibleInControl turns slash-separated segment values into a comma-separated ID string.
 */
#include "refhost/host_controls.h"

#include <algorithm>

#include "host/account_base.h"
#include "host/base_class.h"
#include "host/environment.h"
#include "platform/db/db.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "platform/ui/subclass.h"
#include "refhost/detail.h"
#include "refhost/session.h"

namespace refhost {

using host::Integer;
using host::Long;

namespace {

// "refInput(3)" names element 3 of the refInput array; a plain name is a single control.
std::pair<std::string, int> splitName(std::string_view name) {
  // Example: "refInput(3)" gives ("refInput", 3) and "refInput" gives ("refInput", -1). A name
  // with "(" but not ending in ")" is taken whole; an empty or non-digit index throws.
  const auto open = name.find('(');
  if (open == std::string_view::npos || name.back() != ')') return {std::string(name), -1};
  const std::string index(name.substr(open + 1, name.size() - open - 2));
  if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos)
    throw host::Error("HostObjects: \"" + std::string(name) + "\" is not a control name");
  return {std::string(name.substr(0, open)), std::stoi(index)};
}

// Which host control stands on which platform control. Never destroyed: controls of windows that live
// to the end of the process leave it after static objects are gone.
std::map<const ui::Control*, host::HostControl*>& registry() {
  static auto* controls = new std::map<const ui::Control*, host::HostControl*>;
  return *controls;
}

// Posted to a list input's box when its list was dropped down: the person picks once the library's
// call has returned.
constexpr ui::UINT kPickFromList = ui::WM_USER + 0x215;

// ASCII only, like detail::Upper, so lookups ignore Latin case while all other bytes must match
// exactly.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Reads from the current position to the end, every value as text, leaving the resultset at EOF.
// columns is set even when no row follows.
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

// Null for a control that no live InputControl registered.
host::HostControl* HostControlOf(const ui::Control* control) {
  const auto it = registry().find(control);
  return it == registry().end() ? nullptr : it->second;
}

// ---- What every input control shares -----------------------------------------------------------------

template <class I>
InputControl<I>::InputControl(ui::Form* form, std::string_view name) {
  // Throws before anything is created, so a failed construction leaves no registry entry.
  if (!form) throw host::Error("HostObjects: an input control needs the form it stands on");
  auto [base, index] = splitName(name);
  name_ = base;
  box_ = std::make_unique<ui::TextBox>(form, base, index);
  // The map holds a raw pointer to this object; the destructor must erase it before the box is
  // destroyed.
  registry()[box_.get()] = this;
  // The host's editors show their value selected when they take the focus: what is typed replaces it.
  box_->GotFocus = [box = box_.get()] {
    box->SelStart(0);
    box->SelLength(box->TextLength());
  };
}

template <class I>
InputControl<I>::~InputControl() {
  registry().erase(box_.get());
}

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
  // A value put in while the editor has the focus is selected as one taken with the focus is.
  if (box_->HasFocus()) box_->SelLength(box_->TextLength());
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

// The member definitions exist only in this file, so each host interface wrapped by InputControl
// needs an explicit instantiation here.
template class InputControl<host::ListText>;
template class InputControl<host::TEdit>;
template class InputControl<host::CalEdit>;
template class InputControl<host::Calendar>;
template class InputControl<host::SpinEdit>;
template class InputControl<host::ReceiptList>;
template class InputControl<host::PriceList>;
template class InputControl<host::FlexibleIn>;

// ---- List-reference input --------------------------------------------------------------------------------

ListTextControl::ListTextControl(ui::Form* form, std::string_view name, std::shared_ptr<Session> session)
    : InputControl(form, name), session_(std::move(session)) {
  // F4 drops the list down, as the control's own button does; Enter takes what was typed.
  box_->KeyDown = [this](int& keyCode, int) {
    if (keyCode == ui::key::Return) return leave();
    if (keyCode != ui::key::F4) return;
    // keyCode is cleared so the F4 counts as handled.
    keyCode = 0;
    PopRefer(true);
  };
  // Beside whatever handler the library gives the control it stands on.
  leaving_ = box_->LostFocus.connect([this] { leave(); });
}

// Whatever the library puts in counts as settled, so leave() raises nothing until the person types
// something different.
void ListTextControl::Text(std::string_view text) {
  InputControl::Text(text);
  settled_ = box_->Text();
}

// Runs on Enter and on focus loss; text unchanged since the last settle is ignored, so a repeated
// focus loss does not repeat the lookup.
void ListTextControl::leave() {
  if (box_->Text() != settled_) EnterText(box_->Text());
}

ListTextControl::~ListTextControl() = default;

// A null resultset empties the list but leaves loaded_ false, so ensureRows tries again on next
// use. The chosen row is reset because indices no longer hold.
void ListTextControl::loadRows(std::unique_ptr<db::Resultset> rows) {
  rows_.clear();
  columns_ = 0;
  if (rows) rows_ = readRows(*rows, columns_);
  loaded_ = rows != nullptr;
  referRow_ = -1;
}

// hasRows_ marks rows supplied by the library, which stops sql() and ListTag() from marking the
// list for reload; a null resultset clears that mark.
void ListTextControl::Recordset(std::unique_ptr<db::Resultset> rows) {
  hasRows_ = rows != nullptr;
  loadRows(std::move(rows));
  // A new list: the entries the library added to the old one go with it, and so does the chosen text.
  extra_.clear();
  Text("");
}

// The rows are reloaded on the next ensureRows, not here.
void ListTextControl::sql(std::string_view text) {
  sql_ = std::string(text);
  extra_.clear();
  referRow_ = -1;
  Text("");
  // A new list: the rows follow it unless the library hands them in.
  if (!hasRows_) loaded_ = false;
}

// A changed tag forces a reload only when neither handed-in rows nor SQL decide the list, since
// only then is the tag used.
void ListTextControl::ListTag(host::Long tag) {
  if (tag != listTag_ && !hasRows_ && detail::Trim(sql_).empty()) loaded_ = false;
  listTag_ = tag;
}

// Sources in order: the SQL when set, else the HostList list whose lngRefTag equals the tag,
// taking the lowest list type. Without a session, with tag 0, with no matching list, or with a
// partner-keyed list, loaded_ stays false and the rows stay as they were. Each later call then
// tries again.
void ListTextControl::ensureRows() {
  if (loaded_ || !session_) return;
  db::Connection& db = session_->Db();
  if (!detail::Trim(sql_).empty()) {
    loadRows(db.OpenResultset(sql_, db::CursorType::Static));
    return;
  }
  if (listTag_ == 0) return;
  const db::Value type = db.Scalar("SELECT lngListType FROM HostList WHERE lngRefTag = ?1 ORDER BY lngListType LIMIT 1",
                                   {listTag_});
  if (type.isNull()) return;
  const detail::HostListQuery q = detail::HostListSQL(db, static_cast<host::Long>(type.toLong()), "ListText");
  // A partner's list needs the partner, which only the library knows.
  if (q.keyedByPartner) return;
  loadRows(db.OpenResultset(q.sql, db::CursorType::Static));
}

// Updates code and name of the row with that ID, or appends a three-column row, then shows it as
// chosen. Setting loaded_ after an append keeps a later ensureRows from replacing the list and
// losing the row.
void ListTextControl::Offer(Long id, const std::string& code, const std::string& name) {
  ensureRows();
  for (auto& row : rows_)
    if (!row.empty() && std::atol(row[0].c_str()) == id) {
      if (row.size() > 1) row[1] = code;
      if (row.size() > 2) row[2] = name;
      SeekId(id);
      return;
    }
  rows_.push_back({std::to_string(id), code, name});
  columns_ = std::max(columns_, 3);
  loaded_ = true;
  SeekId(id);
}

// A loaded row i stands at index extras + i. Removing the chosen row clears the choice and text,
// and a chosen row after it moves up one. Example: with 2 added entries and chosen index 5,
// removing rows_[1] (index 3) makes it 4.
void ListTextControl::Withdraw(Long id) {
  const auto extras = static_cast<Long>(extra_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (!rows_[i].empty() && std::atol(rows_[i][0].c_str()) == id) {
      if (referRow_ == extras + static_cast<Long>(i)) {
        referRow_ = -1;
        Text("");
      } else if (referRow_ > extras + static_cast<Long>(i)) {
        --referRow_;
      }
      rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// 1000 for any column never given a width.
Long ListTextControl::ColWidth(Integer column) {
  const auto it = colWidths_.find(column);
  return it == colWidths_.end() ? 1000 : it->second;
}

// An added entry may hold columns of its own, separated by tabs ("制造BOM\t1"): the first is what it shows.
std::string ListTextControl::extraColumn(Long row, Integer column) const {
  // Columns are counted from 1, the first being the text before the first tab. For "A\tB", column
  // 2 gives "B" and column 3 gives "".
  const std::string& entry = extra_[static_cast<std::size_t>(row)];
  std::size_t start = 0;
  for (Integer c = 1; c < column; ++c) {
    const auto tab = entry.find('\t', start);
    if (tab == std::string::npos) return {};
    start = tab + 1;
  }
  const auto end = entry.find('\t', start);
  return entry.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Added entries come first, then loaded rows; every row index of this control counts that way.
Long ListTextControl::ListRows() const { return static_cast<Long>(extra_.size() + rows_.size()); }

// Rows are loaded first, so asking for a cell may run the list's query. Column 0 of an added entry
// is always empty; for a loaded row it is the ID.
std::string ListTextControl::TextMatrix(Long row, Integer column) {
  ensureRows();
  const auto extras = static_cast<Long>(extra_.size());
  if (row < 0 || row >= ListRows()) return {};
  if (row < extras) return column >= 1 ? extraColumn(row, column) : std::string();
  const auto& r = rows_[static_cast<std::size_t>(row - extras)];
  return column >= 0 && column < static_cast<Integer>(r.size()) ? r[static_cast<std::size_t>(column)] : std::string();
}

// "code name" with both trimmed when both exist; with two cells the second untrimmed; otherwise
// the ID cell, so the row needs at least one cell.
std::string ListTextControl::rowText(const std::vector<std::string>& r) const {
  return r.size() > 2 ? detail::Trim(r[1]) + " " + detail::Trim(r[2]) : r.size() > 1 ? r[1] : r[0];
}

// Case-insensitive for ASCII, blanks at the ends ignored. Search order: added entries by first
// column, then each searched column across all rows, then the combined "code name". With SeekCol
// "2,1" a name match in a later row beats a code match in an earlier one.
Long ListTextControl::FindRow(std::string_view text) {
  ensureRows();
  const std::string wanted = lower(detail::Trim(text));
  if (wanted.empty()) return -1;
  const auto extras = static_cast<Long>(extra_.size());
  for (Long i = 0; i < extras; ++i)
    if (lower(detail::Trim(extraColumn(i, 1))) == wanted) return i;
  // The searched columns (SeekCol, "1,2,3"), or code and name when none are set; then "code name".
  std::vector<std::size_t> columns;
  // Parts that are not one to three digits are skipped. Example: "1, 2,x,1000" gives columns 1 and
  // 2.
  for (std::size_t start = 0; start <= seekCol_.size();) {
    const auto comma = seekCol_.find(',', start);
    const std::string part = detail::Trim(seekCol_.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!part.empty() && part.find_first_not_of("0123456789") == std::string::npos && part.size() < 4)
      columns.push_back(static_cast<std::size_t>(std::stoi(part)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (columns.empty()) columns = {1, 2};
  for (std::size_t c : columns)
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (c < rows_[i].size() && lower(detail::Trim(rows_[i][c])) == wanted) return extras + static_cast<Long>(i);
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (lower(rowText(rows_[i])) == wanted) return extras + static_cast<Long>(i);
  return -1;
}

// Returns 0 for empty text, text matching no row, or text matching an added entry, since those
// carry no ID. When the chosen row still shows, its ID is read without a search; otherwise the
// found row becomes the chosen one.
Long ListTextControl::Id() {
  const auto extras = static_cast<Long>(extra_.size());
  const std::string text = detail::Trim(Text());
  if (text.empty()) return 0;
  // The row chosen stands while the text still shows it; a typed text names its row.
  const bool chosenShown = referRow_ >= extras && referRow_ < ListRows() &&
                           lower(rowText(rows_[static_cast<std::size_t>(referRow_ - extras)])) == lower(text);
  if (!chosenShown) {
    const Long found = FindRow(text);
    if (found < extras) return 0;
    referRow_ = found;
  }
  return static_cast<Long>(std::atol(rows_[static_cast<std::size_t>(referRow_ - extras)][0].c_str()));
}

// When no row has the ID, the choice and text are left unchanged.
void ListTextControl::SeekId(Long id) {
  ensureRows();
  const auto extras = static_cast<Long>(extra_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (!rows_[i].empty() && std::atol(rows_[i][0].c_str()) == id) {
      referRow_ = extras + static_cast<Long>(i);
      Text(rowText(rows_[i]));
      return;
    }
}

// Out-of-range rows throw. A loaded row shows its text, and an added entry shows its first column.
// The three action entries leave the text and call ReferNew, ReferEdit or ReferDelete by position
// instead of Choose. The list counts as closed before the sink hears anything.
void ListTextControl::ChooseRow(Long row) {
  ensureRows();
  if (row < 0 || row >= ListRows()) throw host::Error("ListText: the list has no row " + std::to_string(row));
  referRow_ = row;
  const auto extras = static_cast<Long>(extra_.size());
  static const std::string kActions[] = {"<新增>", "<修改>", "<删除>"};
  int action = -1;
  if (row >= extras) {
    Text(rowText(rows_[static_cast<std::size_t>(row - extras)]));
  } else {
    const std::string entry = extraColumn(row, 1);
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

// Text naming a row goes through ChooseRow. Otherwise the trimmed text stays, the choice is
// dropped, and the sink hears Choose for empty text and NotFound for anything else.
void ListTextControl::EnterText(std::string_view typed) {
  const std::string text = detail::Trim(typed);
  if (const Long row = FindRow(text); row >= 0) return ChooseRow(row);
  Text(text);
  referRow_ = -1;
  dropped_ = false;
  if (!sink_) return;
  if (text.empty())
    sink_->Choose();
  else
    sink_->NotFound();
}

// Moves the chosen row without changing the text or telling the sink.
void ListTextControl::ReferRow(Long row) {
  ensureRows();
  if (row < 0 || row >= ListRows()) throw host::Error("ListText: the list has no row " + std::to_string(row));
  referRow_ = row;
}

void ListTextControl::MoveFocus() {
  // Leaving the input settles what was typed: a text that names a row shows that row as chosen.
  dropped_ = false;
  const Long extras = static_cast<Long>(extra_.size());
  const Long row = FindRow(Text());
  // Settled before the row's text is applied, so the LostFocus handler finds nothing new.
  // Text(shown) updates it again; text naming no row, or an added entry, stays as typed.
  settled_ = box_->Text();
  if (row < extras) return;
  referRow_ = row;
  const std::string shown = rowText(rows_[static_cast<std::size_t>(row - extras)]);
  if (Text() != shown) Text(shown);
}

// The drop is answered later: a message is posted to the box, and pickFromList runs when it is
// dispatched. The subclass is made once and re-aimed before each post.
void ListTextControl::PopRefer(bool dropDown) {
  dropped_ = dropDown;
  if (!dropDown) return;
  ensureRows();
  if (!picker_) {
    picker_ = std::make_unique<ui::WindowSubclass>();
    picker_->hWnd(box_->hWnd());
    picker_->AddMessage(kPickFromList);
    picker_->WndProc = [this](ui::UINT, ui::WPARAM, ui::LPARAM, ui::LRESULT& result) {
      result = 0;
      pickFromList();
    };
  }
  // A window loaded again gives its controls new handles.
  if (picker_->hWnd() != box_->hWnd()) picker_->hWnd(box_->hWnd());
  ui::PostMessage(box_->hWnd(), kPickFromList, 0, 0);
}

// The responder's answer is searched like typed text; no answer or no match closes the list
// without a choice. An element of a control array is named with its index, as "refInput(3)".
void ListTextControl::pickFromList() {
  // The library closed the list meanwhile: there is nothing to pick from.
  if (!dropped_) return;
  std::string name = name_;
  if (box_->Index() >= 0) name += "(" + std::to_string(box_->Index()) + ")";
  const auto reply =
      ui::Responder::current().dialog("ListText", "name=" + name + " rows=" + std::to_string(ListRows()));
  const Long row = reply ? FindRow(*reply) : -1;
  if (row < 0) {
    dropped_ = false;
    return;
  }
  ChooseRow(row);
}

// ---- Text editor -----------------------------------------------------------------------------------------

TEditControl::TEditControl(ui::Form* form, std::string_view name) : InputControl(form, name) {
  // Every change of the text, typed or set, raises the sink's Change; a click its Click.
  box_->Change = [this] {
    if (sink_) sink_->Change();
  };
  box_->Click = [this] {
    if (sink_) sink_->Click();
  };
}

// Only Change is raised; no Click handler is set.
SpinEditControl::SpinEditControl(ui::Form* form, std::string_view name) : InputControl(form, name) {
  box_->Change = [this] {
    if (sink_) sink_->Change();
  };
}

// Throws on null; otherwise the box is moved into the given container.
void TEditControl::Container(ui::Window* container) {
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

// F4 or Alt+Down opens the list; other keys pass through untouched.
ReceiptListControl::ReceiptListControl(ui::Form* form, std::string_view name) : InputControl(form, name) {
  box_->KeyDown = [this](int& keyCode, int shift) {
    const bool drop = keyCode == ui::key::F4 || (keyCode == ui::key::Down && (shift & ui::AltMask) != 0);
    if (!drop) return;
    keyCode = 0;
    PopRefer(true);
  };
}

// Column 2 holds the shown text. A typed text matches the whole shown text, the part after its
// first blank, or the ID column exactly, untrimmed and case-sensitive. Example: shown "A B0001" is
// found by "B0001".
Long ReceiptListControl::FindRow(std::string_view typed) const {
  const std::string text = detail::Trim(typed);
  if (text.empty()) return -1;
  const std::size_t idColumn = idCol();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const auto& r = rows_[i];
    const std::string shown = r.size() > 2 ? detail::Trim(r[2]) : std::string();
    const auto space = shown.find(' ');
    const bool number = space != std::string::npos && detail::Trim(shown.substr(space + 1)) == text;
    if (shown == text || number || (idColumn < r.size() && r[idColumn] == text)) return static_cast<Long>(i);
  }
  return -1;
}

// chosen_ takes the ID whether or not a row holds it; an ID of 0 or less never matches a row, and
// without a match the text is left as it was.
void ReceiptListControl::SeekId(Long id) {
  chosen_ = id;
  const std::size_t idColumn = idCol();
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (idColumn < rows_[i].size() && std::atol(rows_[i][idColumn].c_str()) == id && id > 0) {
      referRow_ = static_cast<Long>(i);
      Text(rows_[i].size() > 2 ? rows_[i][2] : std::string());
      return;
    }
  referRow_ = -1;
}

// Prefers the chosen row while its trimmed shown text equals the text. Otherwise it searches,
// makes the found row chosen, rewrites the box to the row's exact shown text and records the ID.
// Text matching nothing returns 0 and leaves the choice unchanged.
Long ReceiptListControl::SubId() {
  const std::string text = detail::Trim(Text());
  if (text.empty()) return 0;
  const std::size_t idColumn = idCol();
  if (referRow_ >= 0 && static_cast<std::size_t>(referRow_) < rows_.size()) {
    const auto& r = rows_[static_cast<std::size_t>(referRow_)];
    if (r.size() > 2 && detail::Trim(r[2]) == text && idColumn < r.size()) return std::atol(r[idColumn].c_str());
  }
  const Long row = FindRow(text);
  if (row < 0) return 0;
  referRow_ = row;
  const auto& r = rows_[static_cast<std::size_t>(row)];
  if (r.size() > 2 && Text() != r[2]) Text(r[2]);
  chosen_ = idColumn < r.size() ? std::atol(r[idColumn].c_str()) : 0;
  return chosen_;
}

void ReceiptListControl::ChooseRow(Long row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size())
    throw host::Error("ReceiptList: the list has no row " + std::to_string(row));
  referRow_ = row;
  const auto& r = rows_[static_cast<std::size_t>(row)];
  const std::size_t idColumn = idCol();
  chosen_ = idColumn < r.size() ? std::atol(r[idColumn].c_str()) : 0;
  Text(r.size() > 2 ? r[2] : std::string());
  dropped_ = false;
  if (sink_) sink_->Choose();
}

// Unlike ListText, asks at once within the call; dropped_ is cleared before any choice reaches the
// sink.
void ReceiptListControl::PopRefer(bool dropDown) {
  dropped_ = dropDown;
  if (!dropDown) return;
  const auto reply = ui::Responder::current().dialog("ReceiptList", "rows=" + std::to_string(rows_.size()));
  const Long row = reply ? FindRow(*reply) : -1;
  dropped_ = false;
  if (row >= 0) ChooseRow(row);
}

// Indices outside totalCols_ are ignored.
void ReceiptListControl::TotalCol(Integer index, Integer column) {
  if (index >= 0 && static_cast<std::size_t>(index) < totalCols_.size()) totalCols_[static_cast<std::size_t>(index)] = column;
}

// A null resultset leaves the list empty; the chosen row is reset but chosen_ is kept.
void ReceiptListControl::RstForGrid(std::unique_ptr<db::Resultset> rows) {
  int columns = 0;
  rows_.clear();
  referRow_ = -1;
  if (rows) rows_ = readRows(*rows, columns);
}

void PriceListControl::SetEnvironment(com::ComPtr<host::EnvironmentInfo>& environment) {
  environmentSet_ = static_cast<bool>(environment);
}

// Only the number of rows is kept.
void PriceListControl::RstForGrid(std::unique_ptr<db::Resultset> rows) {
  int columns = 0;
  rows_ = rows ? readRows(*rows, columns).size() : 0;
}

// The database function turns the IDs into the text shown. That text is recorded so settle() sees
// it as unchanged; without an account base only the ID string changes.
void FlexibleInControl::strID(std::string_view id) {
  strID_ = std::string(id);
  if (!accountBase_) return;
  const db::Value names = accountBase_->Connection().Scalar("SELECT FlexID2CodeOrName_R(?1, ?2, ?3, 2)",
                                                            {strID_, organizationID_, receiptTypeID_});
  Text(names.isNull() ? std::string() : detail::Trim(names.toText()));
  shown_ = detail::Trim(box_->Text());
}

std::string FlexibleInControl::strID() {
  settle();
  return strID_;
}

// When every typed part was matched, the IDs are written back through strID, replacing the box
// text with the database's text; otherwise what was typed stays while strID_ holds the parts
// found.
std::string FlexibleInControl::Text() {
  if (settle()) strID(strID_);
  return InputControl::Text();
}

// Returns false when the text is what strID last showed. Otherwise each slash-separated part goes
// to the first segment still without a value whose code, name or "code name" equals it. Example:
// "A1/Blue", with A1 a code of segment 1 and Blue a name in segment 2, gives "id1,id2" in segment
// order whatever the typed order. Returns whether every part matched.
bool FlexibleInControl::settle() {
  const std::string typed = detail::Trim(box_->Text());
  if (!accountBase_ || typed == shown_) return false;
  // The segments of the control's kind of bill in order, each with its values in use.
  struct Value {
    Long id;
    std::string code, name;
  };
  std::vector<std::vector<Value>> segments;
  {
    auto rs = accountBase_->Connection().OpenResultset(
        "SELECT s.lngFlexSegmentID, v.lngFlexValueID, v.strFlexCode, v.strFlexName FROM FlexSegment s LEFT JOIN "
        "FlexValue v ON v.lngFlexSegmentID = s.lngFlexSegmentID AND v.blnIsInActive = 0 WHERE "
        "s.lngOrganizationID = ?1 AND s.lngReceiptTypeID = ?2 AND s.blnIsInActive = 0 ORDER BY s.intSegmentNo, "
        "v.strFlexCode",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {organizationID_, receiptTypeID_});
    // Rows arrive ordered by segment, so a new segment ID opens a new group; the LEFT JOIN keeps
    // segments without values as empty groups so positions stay aligned.
    Long segment = -1;
    for (; !rs->IsEOF(); rs->MoveNext()) {
      if ((*rs)[0].toLong() != segment) {
        segment = static_cast<Long>((*rs)[0].toLong());
        segments.emplace_back();
      }
      if (!(*rs)[1].isNull())
        segments.back().push_back({static_cast<Long>((*rs)[1].toLong()), detail::Trim((*rs)[2].toText()),
                                   detail::Trim((*rs)[3].toText())});
    }
  }
  // 0 marks a segment with no value; IDs are joined in segment order, skipping those.
  std::vector<Long> chosen(segments.size(), 0);
  bool all = true;
  std::size_t start = 0;
  while (start <= typed.size()) {
    const auto slash = typed.find('/', start);
    const std::string part = detail::Trim(typed.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    // Moving start past the end stops the loop after the last part; empty parts, as in "a//b", are
    // skipped.
    start = slash == std::string::npos ? typed.size() + 1 : slash + 1;
    if (part.empty()) continue;
    bool found = false;
    for (std::size_t s = 0; s < segments.size() && !found; ++s) {
      if (chosen[s] != 0) continue;
      for (const Value& v : segments[s])
        if (part == v.code || part == v.name || part == v.code + " " + v.name) {
          chosen[s] = v.id;
          found = true;
          break;
        }
    }
    all = all && found;
  }
  strID_.clear();
  for (Long id : chosen) {
    if (id == 0) continue;
    if (!strID_.empty()) strID_ += ',';
    strID_ += std::to_string(id);
  }
  return all;
}

// Only the font's name is kept.
void QuantityEditorObject::Font(const ui::Font& font) { fontName_ = font.Name; }

}  // namespace refhost
