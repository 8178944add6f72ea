/*
 * Implements the intrinsic controls: each constructor sets a default size and look, each property
 * setter stores its value and repaints or raises the control's events, and the keyboard and click
 * handlers turn input into those same setters, so typed or clicked changes raise the same events
 * as changes made in code. Text, caret and selection positions are counted in code points by
 * decoding UTF-8 on each use. Every CopyPropertiesFrom first copies the base Control properties
 * and then copies its own fields only when the source has the same type. RemoteData pushes its
 * rows to the FlexGrid objects listed in bound_ and clears their back pointer when it is
 * destroyed.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/detail.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {
// Counts code points, not bytes, so a three-byte character counts as one.
int charCount(const std::string& s) { return static_cast<int>(DecodeUtf8(s).size()); }

// Compares byte by byte after tolower, so only single-byte letters fold; multi-byte characters
// compare by their raw bytes.
bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// Two strings are equal when neither sorts before the other, so "ABC" and "abc" match.
bool equalNoCase(const std::string& a, const std::string& b) { return !lessNoCase(a, b) && !lessNoCase(b, a); }
}  // namespace

// ---- Label ----------------------------------------------------------------------------------------

Label::Label(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  Move(0, 0, 1215, 255);
}

// The repaint comes first and Change comes last, so Change handlers see the new caption and the
// size AutoSize gives it; setting the same caption raises nothing.
void Label::Caption(std::string c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  Invalidate();
  fitToCaption();
  Change();
}

void Label::AutoSize(bool v) {
  autoSize_ = v;
  fitToCaption();
}

void Label::WordWrap(bool v) {
  wordWrap_ = v;
  fitToCaption();
}

// Changes nothing unless AutoSize is on; a change of AutoSize, WordWrap, caption or font calls
// this again.
void Label::fitToCaption() {
  if (!autoSize_) return;
  if (!wordWrap_) {
    Move(Left(), Top(), TextWidth(caption_), TextHeight(caption_));
    return;
  }
  // Wrapped: as many lines as the caption needs at the label's width, by whole characters.
  double perLine = Width();
  int lines = 0;
  double used = 0;
  std::u32string all = DecodeUtf8(caption_);
  bool lineOpen = false;
  for (char32_t c : all) {
    if (c == U'\n') {
      ++lines;
      used = 0;
      lineOpen = false;
      continue;
    }
    double w = TextWidth(EncodeUtf8(c));
    // Only an open line wraps, so a character wider than the whole line is put on its own line
    // instead of leaving an empty one before it.
    if (lineOpen && used + w > perLine) {
      ++lines;
      used = 0;
    }
    used += w;
    lineOpen = true;
  }
  // An empty caption still gets one line; a caption ending in a newline gets no extra empty line,
  // since the newline already counted its line.
  if (lineOpen || lines == 0) ++lines;
  Move(Left(), Top(), Width(), lines * LineHeight(Font()));
}

void Label::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  // Copying from a control of another type copies only the base Control properties.
  if (auto* o = dynamic_cast<const Label*>(&other)) {
    caption_ = o->caption_;
    alignment_ = o->alignment_;
    autoSize_ = o->autoSize_;
    wordWrap_ = o->wordWrap_;
    backStyle_ = o->backStyle_;
    useMnemonic_ = o->useMnemonic_;
  }
}

FormsLabel::FormsLabel(Window* container, std::string name, int index) : Label(container, std::move(name), index) {}

void FormsLabel::CopyPropertiesFrom(const Control& other) {
  Label::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const FormsLabel*>(&other)) specialEffect_ = o->specialEffect_;
}

// ---- CommandButton --------------------------------------------------------------------------------

CommandButton::CommandButton(Window* container, std::string name, int index)
    : Control(container, std::move(name), index) {
  Move(0, 0, 1215, 375);
}

void CommandButton::Caption(std::string c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  Invalidate();
}

// Clears Default on every other command button of the top form; without a top form only this
// button changes.
void CommandButton::Default(bool v) {
  // One default button per form, as the platform keeps it.
  if (v)
    if (Form* f = TopForm())
      for (Control* c : f->Controls())
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->default_ = false;
  default_ = v;
}

void CommandButton::Cancel(bool v) {
  if (v)
    if (Form* f = TopForm())
      for (Control* c : f->Controls())
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->cancel_ = false;
  cancel_ = v;
}

// Setting False does nothing, and the getter always returns false.
void CommandButton::Value(bool v) {
  if (v) Click();
}

// Enter clicks on key down, Space on key up.
void CommandButton::OnKeyDefault(int keyCode, int) {
  if (keyCode == key::Return) Click();
}

void CommandButton::OnKeyUpDefault(int keyCode, int) {
  if (keyCode == key::Space) Click();
}

void CommandButton::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const CommandButton*>(&other)) {
    caption_ = o->caption_;
    style_ = o->style_;
    picture_ = o->picture_;
  }
}

// ---- CheckBox -------------------------------------------------------------------------------------

CheckBox::CheckBox(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  Move(0, 0, 1215, 255);
}

void CheckBox::Caption(std::string c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  Invalidate();
}

// Click is raised for every real change, including changes made in code; setting the current value
// raises nothing.
void CheckBox::Value(int v) {
  if (v < 0 || v > 2)
    throw Error(err::InvalidPropertyValue, "Invalid property value: CheckBox Value " + std::to_string(v));
  if (v == value_) return;
  value_ = v;
  Invalidate();
  Click();
}

// Toggles between 0 and 1, so a grayed box (2) becomes unchecked.
void CheckBox::OnUserClick() { Value(value_ == 0 ? 1 : 0); }

void CheckBox::OnKeyUpDefault(int keyCode, int) {
  if (keyCode == key::Space) Value(value_ == 0 ? 1 : 0);
}

void CheckBox::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const CheckBox*>(&other)) {
    caption_ = o->caption_;
    value_ = o->value_;
    alignment_ = o->alignment_;
  }
}

// ---- TextBox --------------------------------------------------------------------------------------

TextBox::TextBox(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  BackColor(vbWindowBackground);
  ForeColor(vbWindowText);
  BorderStyle(1);
  Move(0, 0, 1215, 285);
}

int TextBox::TextLength() const { return charCount(text_); }

// The selection is reset before the equality check, so setting the same text still moves the caret
// to the start.
void TextBox::Text(std::string t) {
  selStart_ = 0;
  selLength_ = 0;
  if (t == text_) return;
  text_ = std::move(t);
  Invalidate();
  Change();
}

void TextBox::ReplaceText(std::string t, int caret) {
  bool changed = t != text_;
  text_ = std::move(t);
  // The caret is clamped to the new length, so a caret past the end lands at the end.
  selStart_ = std::clamp(caret, 0, TextLength());
  selLength_ = 0;
  if (!changed) return;
  Invalidate();
  Change();
}

void TextBox::SelStart(int pos) {
  if (pos < 0) throw Error(err::InvalidPropertyValue, "Invalid property value: SelStart below 0");
  // A position past the end is clamped to the end, and any selection is dropped.
  selStart_ = std::min(pos, TextLength());
  selLength_ = 0;
}

void TextBox::SelLength(int n) {
  if (n < 0) throw Error(err::InvalidPropertyValue, "Invalid property value: SelLength below 0");
  // The length is clamped to what remains after the caret: with 5 characters and SelStart 3,
  // SelLength(10) gives 2.
  selLength_ = std::min(n, TextLength() - selStart_);
}

std::string TextBox::SelText() const {
  std::u32string all = DecodeUtf8(text_);
  return EncodeUtf8(
      std::u32string_view(all).substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_)));
}

void TextBox::SelText(const std::string& t) {
  std::u32string all = DecodeUtf8(text_);
  std::u32string ins = DecodeUtf8(t);
  // Replaces in code points, then puts the caret just after the inserted text.
  all.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), ins);
  ReplaceText(EncodeUtf8(all), selStart_ + static_cast<int>(ins.size()));
}

void TextBox::OnKeyDefault(int keyCode, int shift) {
  int len = TextLength();
  switch (keyCode) {
    case key::Left:
      // Without Shift, a selection collapses to its start; with Shift the start moves left and the
      // length grows, so the selection's end stays fixed.
      if (selLength_ > 0 && !(shift & ShiftMask)) {
        selLength_ = 0;
      } else if (selStart_ > 0) {
        --selStart_;
        selLength_ = (shift & ShiftMask) ? selLength_ + 1 : 0;
      }
      break;
    case key::Right:
      // Without Shift, a selection collapses to its end; with Shift only the length grows, keeping
      // the start fixed.
      if (selLength_ > 0 && !(shift & ShiftMask)) {
        selStart_ += selLength_;
        selLength_ = 0;
      } else if (selStart_ + selLength_ < len) {
        if (shift & ShiftMask)
          ++selLength_;
        else
          ++selStart_;
      }
      break;
    case key::Home:
      selStart_ = 0;
      selLength_ = 0;
      break;
    case key::End:
      selStart_ = len;
      selLength_ = 0;
      break;
    case key::Delete:
      // Locked blocks deleting but not caret movement.
      if (locked_) break;
      // With no selection, Delete selects the one character after the caret and removes it through
      // SelText, so Change is raised.
      if (selLength_ == 0 && selStart_ < len) selLength_ = 1;
      if (selLength_ > 0) SelText("");
      break;
    default:
      break;
  }
}

void TextBox::OnCharDefault(int keyAscii) {
  if (locked_) return;
  if (keyAscii == key::Back) {
    // With no selection, Backspace selects the character before the caret; at the start of the
    // text it does nothing.
    if (selLength_ == 0) {
      if (selStart_ == 0) return;
      --selStart_;
      selLength_ = 1;
    }
    SelText("");
    return;
  }
  if (keyAscii == key::Return) {
    // Enter inserts a line break only in a multi-line box and is otherwise dropped.
    if (multiLine_) SelText("\r\n");
    return;
  }
  if (keyAscii < 32 || keyAscii == 127) return;
  // Counts the text left after replacing the selection: with MaxLength 5, five characters and two
  // selected, 3 is under 5 and the typed character replaces the selection; with none selected, 5
  // reaches the limit and the box beeps.
  if (maxLength_ > 0 && TextLength() - selLength_ >= maxLength_) {
    Beep();
    return;
  }
  SelText(EncodeUtf8(static_cast<char32_t>(keyAscii)));
}

void TextBox::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const TextBox*>(&other)) {
    text_ = o->text_;
    maxLength_ = o->maxLength_;
    locked_ = o->locked_;
    multiLine_ = o->multiLine_;
    alignment_ = o->alignment_;
    passwordChar_ = o->passwordChar_;
    scrollBars_ = o->scrollBars_;
  }
}

// ---- PictureBox -----------------------------------------------------------------------------------

PictureBox::PictureBox(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  BorderStyle(1);
  Move(0, 0, 1215, 1215);
}

void PictureBox::Picture(const ui::Picture& p) {
  picture_ = p;
  Invalidate();
}

namespace {
// 0 pixels with no border; otherwise 2 for a 3-D look (Appearance 1) and 1 when flat.
double borderPixels(const Control& c) { return c.BorderStyle() == 0 ? 0 : c.Appearance() == 1 ? 2 : 1; }
}  // namespace

double PictureBox::ScaleWidth() const {
  // Example: Width 1215 with a 2-pixel border at 15 twips per pixel gives 1215 − 60 = 1155; a
  // result below zero becomes 0.
  double w = Width() - 2 * borderPixels(*this) * Screen::TwipsPerPixelX();
  return w < 0 ? 0 : w;
}

double PictureBox::ScaleHeight() const {
  double h = Height() - 2 * borderPixels(*this) * Screen::TwipsPerPixelY();
  return h < 0 ? 0 : h;
}

void PictureBox::OnPaint(const RECT& update) {
  // The base painting runs first, so what the Paint handlers draw is on top of it.
  Control::OnPaint(update);
  Paint();
}

void PictureBox::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const PictureBox*>(&other)) {
    picture_ = o->picture_;
    autoSize_ = o->autoSize_;
    align_ = o->align_;
  }
}

// ---- Frame ----------------------------------------------------------------------------------------

Frame::Frame(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  BorderStyle(1);
  Move(0, 0, 2415, 1215);
}

void Frame::Caption(std::string c) {
  if (c == caption_) return;
  caption_ = std::move(c);
  Invalidate();
}

void Frame::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const Frame*>(&other)) caption_ = o->caption_;
}

// ---- Shape ----------------------------------------------------------------------------------------

Shape::Shape(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  TabStop(false);
  Move(0, 0, 1215, 615);
}

void Shape::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const Shape*>(&other)) {
    kind_ = o->kind_;
    borderColor_ = o->borderColor_;
    borderWidth_ = o->borderWidth_;
    fillColor_ = o->fillColor_;
    fillStyle_ = o->fillStyle_;
    backStyle_ = o->backStyle_;
  }
}

// ---- ComboBox -------------------------------------------------------------------------------------

ComboBox::ComboBox(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  BackColor(vbWindowBackground);
  ForeColor(vbWindowText);
  Move(0, 0, 1215, 300);
}

// Valid indexes run from 0 to ListCount − 1; other indexes throw InvalidPropertyArrayIndex.
void ComboBox::checkIndex(int index) const {
  if (index < 0 || index >= ListCount())
    throw Error(err::InvalidPropertyArrayIndex,
                "Invalid property array index: " + FullName() + " item " + std::to_string(index));
}

void ComboBox::AddItem(const std::string& item, std::optional<int> index) {
  int at;
  if (index) {
    // An explicit index may equal ListCount, which appends.
    if (*index < 0 || *index > ListCount())
      throw Error(err::InvalidProcedureCall,
                  "Invalid procedure call or argument: AddItem index " + std::to_string(*index));
    at = *index;
  } else if (sorted_) {
    // upper_bound places the new item after every item that compares equal ignoring case: adding
    // "banana" to "apple", "Cherry" gives index 1.
    at = static_cast<int>(std::upper_bound(items_.begin(), items_.end(), item,
                                           [](const std::string& a, const Item& b) { return lessNoCase(a, b.text); }) -
                          items_.begin());
  } else {
    at = ListCount();
  }
  items_.insert(items_.begin() + at, Item{item, 0});
  newIndex_ = at;
  // A selection at or after the insert point shifts down by one; no selection (-1) stays -1.
  if (listIndex_ >= at) ++listIndex_;
}

void ComboBox::RemoveItem(int index) {
  checkIndex(index);
  items_.erase(items_.begin() + index);
  // Removing the selected item clears the selection; only a drop-down list clears its text too,
  // since its text must be an item's.
  if (listIndex_ == index) {
    listIndex_ = -1;
    if (style_ == 2) text_.clear();
  } else if (listIndex_ > index) {
    --listIndex_;
  }
}

void ComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  newIndex_ = -1;
  text_.clear();
  Invalidate();
}

std::string ComboBox::List(int index) const {
  // Reading past the items gives an empty text, as the platform does.
  if (index < 0 || index >= ListCount()) return {};
  return items_[static_cast<std::size_t>(index)].text;
}

void ComboBox::List(int index, std::string text) {
  checkIndex(index);
  items_[static_cast<std::size_t>(index)].text = std::move(text);
}

long ComboBox::ItemData(int index) const {
  checkIndex(index);
  return items_[static_cast<std::size_t>(index)].data;
}

void ComboBox::ItemData(int index, long data) {
  checkIndex(index);
  items_[static_cast<std::size_t>(index)].data = data;
}

void ComboBox::ListIndex(int index) {
  if (index < -1 || index >= ListCount())
    throw Error(err::InvalidPropertyValue, "Invalid property value: ListIndex " + std::to_string(index));
  // Choosing the index already selected raises no Click; -1 clears the selection and the text.
  if (index == listIndex_) return;
  listIndex_ = index;
  text_ = index >= 0 ? items_[static_cast<std::size_t>(index)].text : std::string();
  Invalidate();
  Click();
}

std::string ComboBox::Text() const { return text_; }

void ComboBox::Text(std::string t) {
  int found = -1;
  // A drop-down list matches the text ignoring case; the other styles need an exact match. The
  // first match wins.
  for (int i = 0; i < ListCount(); ++i)
    if (style_ == 2 ? equalNoCase(items_[static_cast<std::size_t>(i)].text, t)
                    : items_[static_cast<std::size_t>(i)].text == t) {
      found = i;
      break;
    }
  if (style_ == 2) {
    if (found < 0 && !t.empty())
      throw Error(err::TextPropertyReadOnly,
                  "'Text' property is read-only: " + FullName() + " has no item \"" + t + "\"");
    // An empty text matching no item gives ListIndex(-1), which clears the selection.
    ListIndex(found);
    return;
  }
  bool changed = t != text_;
  text_ = std::move(t);
  // The match is stored directly, so these styles raise Change, not Click, when the text selects
  // an item.
  listIndex_ = found;
  if (changed) {
    Invalidate();
    Change();
  }
}

void ComboBox::ChooseItem(int index) {
  checkIndex(index);
  // Picking the item already selected still raises Click, unlike setting ListIndex.
  if (index == listIndex_) {
    Click();
    return;
  }
  ListIndex(index);
}

void ComboBox::OnUserClick() { DropDown(); }

void ComboBox::OnKeyDefault(int keyCode, int) {
  if (ListCount() == 0 || locked_) return;
  // Down from no selection (-1) selects the first item; the arrows stop at either end without
  // wrapping.
  if (keyCode == key::Down && listIndex_ < ListCount() - 1) ListIndex(listIndex_ + 1);
  if (keyCode == key::Up && listIndex_ > 0) ListIndex(listIndex_ - 1);
}

void ComboBox::OnCharDefault(int keyAscii) {
  if (style_ == 2 || locked_) return;
  std::u32string all = DecodeUtf8(text_);
  if (keyAscii == key::Back) {
    // Backspace removes the last code point of the text; the new text goes through Text, so item
    // matching and Change apply.
    if (!all.empty()) all.pop_back();
  } else if (keyAscii >= 32 && keyAscii != 127) {
    all.push_back(static_cast<char32_t>(keyAscii));
  } else {
    return;
  }
  Text(EncodeUtf8(all));
}

void ComboBox::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const ComboBox*>(&other)) {
    style_ = o->style_;
    sorted_ = o->sorted_;
    locked_ = o->locked_;
  }
}

// ---- UpDown ---------------------------------------------------------------------------------------

UpDown::UpDown(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  Move(0, 0, 255, 285);
}

void UpDown::Value(long v) {
  if (v == value_) return;
  value_ = v;
  Change();
}

void UpDown::step(long delta) {
  long v = value_ + delta;
  // Min and Max may be given in either order; the range is taken from the lower to the higher.
  long lo = std::min(min_, max_), hi = std::max(min_, max_);
  // Example: range 0 to 10, value 10, step +1 gives 11; with Wrap it becomes 0, without it 10,
  // which equals the value and raises no Change.
  if (v > hi) v = wrap_ ? lo : hi;
  if (v < lo) v = wrap_ ? hi : lo;
  Value(v);
}

void UpDown::ClickUp() {
  // The result of alive(), taken before step, decides whether UpClick is raised after the Change
  // that step may raise.
  auto a = alive();
  // When Min is above Max the up button steps by minus Increment, so up moves the value towards
  // Max.
  step(min_ <= max_ ? increment_ : -increment_);
  if (a) UpClick();
}

void UpDown::ClickDown() {
  auto a = alive();
  step(min_ <= max_ ? -increment_ : increment_);
  if (a) DownClick();
}

void UpDown::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  if (auto* o = dynamic_cast<const UpDown*>(&other)) {
    value_ = o->value_;
    min_ = o->min_;
    max_ = o->max_;
    increment_ = o->increment_;
    wrap_ = o->wrap_;
  }
}

// ---- RemoteData -----------------------------------------------------------------------------------

RemoteData::RemoteData(Window* container, std::string name, int index) : Control(container, std::move(name), index) {
  Visible(false);
}

RemoteData::~RemoteData() {
  // Clears each bound grid's back pointer so no grid keeps a pointer to this control after it is
  // destroyed.
  for (FlexGrid* g : bound_) g->dataSource_ = nullptr;
}

void RemoteData::Resultset(DataTable table) {
  table_ = std::move(table);
  // Loops over a copy of bound_, so the loop does not depend on bound_ staying unchanged while the
  // grids fill.
  auto grids = bound_;
  for (FlexGrid* g : grids) g->fillFrom(table_);
}

}  // namespace ui
