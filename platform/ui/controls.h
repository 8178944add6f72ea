// The platform's intrinsic controls: labels (also the Forms 2.0 label), command buttons, check boxes,
// text boxes, picture boxes, combo boxes, frames, the up-down control and the remote-data control.
// The flex grid is in flexgrid.h, control arrays in control_array.h, menus in menu.h.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/drawing.h"

namespace ui {

// Alignment of labels, text boxes and check boxes.
constexpr int vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2;

class Label : public Control {
 public:
  Label(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "Label"; }
  bool CanFocus() const override { return false; }

  const std::string& Caption() const { return caption_; }
  // Raises Change when the caption differs from the one before.
  void Caption(std::string c);
  int Alignment() const { return alignment_; }
  void Alignment(int a) { alignment_ = a; }
  // With AutoSize the label takes the size of its caption: one line as wide as the text, or, with
  // WordWrap, its width kept and as many lines as the caption needs at that width.
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void WordWrap(bool v);
  int BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
  void BackStyle(int v) { backStyle_ = v; }
  bool UseMnemonic() const { return useMnemonic_; }
  void UseMnemonic(bool v) { useMnemonic_ = v; }

  void CopyPropertiesFrom(const Control& other) override;
  std::string DumpText() const override { return caption_; }

 protected:
  void OnFontChanged() override { fitToCaption(); }

 private:
  void fitToCaption();
  std::string caption_;
  int alignment_ = vbLeftJustify;
  bool autoSize_ = false;
  bool wordWrap_ = false;
  int backStyle_ = 1;
  bool useMnemonic_ = true;
};

// The Forms 2.0 label: a label whose alignment is given as TextAlign (1 left, 2 centre, 3 right) and
// which has a special effect (0 flat, 1 raised, 2 sunken, 3 etched, 6 bump).
class FormsLabel : public Label {
 public:
  FormsLabel(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "FormsLabel"; }
  int TextAlign() const { return Alignment() == vbRightJustify ? 3 : Alignment() == vbCenter ? 2 : 1; }
  void TextAlign(int v) { Alignment(v == 3 ? vbRightJustify : v == 2 ? vbCenter : vbLeftJustify); }
  int SpecialEffect() const { return specialEffect_; }
  void SpecialEffect(int v) { specialEffect_ = v; }
  void CopyPropertiesFrom(const Control& other) override;

 private:
  int specialEffect_ = 0;
};

class CommandButton : public Control {
 public:
  CommandButton(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "CommandButton"; }

  const std::string& Caption() const { return caption_; }
  void Caption(std::string c);
  // The default button is clicked by Enter, the cancel button by Esc, wherever the focus is on the
  // form (Enter on another command button clicks that one instead).
  bool Default() const { return default_; }
  void Default(bool v);
  bool Cancel() const { return cancel_; }
  void Cancel(bool v);
  int Style() const { return style_; }  // 0 standard, 1 graphical
  void Style(int v) { style_ = v; }
  const ui::Picture& Picture() const { return picture_; }
  void Picture(const ui::Picture& p) { picture_ = p; }
  // Setting True clicks the button (raises Click).
  bool Value() const { return false; }
  void Value(bool v);

  void CopyPropertiesFrom(const Control& other) override;
  std::string DumpText() const override { return caption_; }

 protected:
  void OnKeyDefault(int keyCode, int shift) override;
  void OnKeyUpDefault(int keyCode, int shift) override;

 private:
  std::string caption_;
  bool default_ = false;
  bool cancel_ = false;
  int style_ = 0;
  ui::Picture picture_;
};

// Value: 0 unchecked, 1 checked, 2 grayed. A change of Value, by the user or by code, raises Click.
class CheckBox : public Control {
 public:
  CheckBox(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "CheckBox"; }

  const std::string& Caption() const { return caption_; }
  void Caption(std::string c);
  int Value() const { return value_; }
  // Throws ui::Error(InvalidPropertyValue) for a value other than 0, 1 or 2.
  void Value(int v);
  int Alignment() const { return alignment_; }
  void Alignment(int a) { alignment_ = a; }

  void CopyPropertiesFrom(const Control& other) override;
  std::string DumpText() const override { return caption_; }

 protected:
  // A click toggles between checked and unchecked (grayed becomes unchecked).
  void OnUserClick() override;
  void OnKeyUpDefault(int keyCode, int shift) override;

 private:
  std::string caption_;
  int value_ = 0;
  int alignment_ = vbLeftJustify;
};

// Text and selection count characters (code points), not bytes. Typing inserts at the caret,
// replacing the selection, within MaxLength (0: no limit) and not while Locked; Backspace and Delete
// remove; Left, Right, Home and End move the caret. Every change of Text raises Change.
class TextBox : public Control {
 public:
  TextBox(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "TextBox"; }

  const std::string& Text() const { return text_; }
  // Raises Change when the text differs; the caret goes to the start.
  void Text(std::string t);
  int MaxLength() const { return maxLength_; }
  void MaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }
  int SelStart() const { return selStart_; }
  void SelStart(int pos);
  int SelLength() const { return selLength_; }
  void SelLength(int n);
  std::string SelText() const;
  // Replaces the selection (raises Change when that changes the text).
  void SelText(const std::string& t);
  bool Locked() const { return locked_; }
  void Locked(bool v) { locked_ = v; }
  bool MultiLine() const { return multiLine_; }
  void MultiLine(bool v) { multiLine_ = v; }
  int Alignment() const { return alignment_; }
  void Alignment(int a) { alignment_ = a; }
  const std::string& PasswordChar() const { return passwordChar_; }
  void PasswordChar(std::string c) { passwordChar_ = std::move(c); }
  int ScrollBars() const { return scrollBars_; }
  void ScrollBars(int v) { scrollBars_ = v; }
  // Length of the text in characters.
  int TextLength() const;

  void CopyPropertiesFrom(const Control& other) override;
  std::string DumpText() const override { return text_; }

 protected:
  void OnKeyDefault(int keyCode, int shift) override;
  void OnCharDefault(int keyAscii) override;
  // Sets the text without moving the caret to the start (typing).
  void ReplaceText(std::string t, int caret);

 private:
  std::string text_;
  int maxLength_ = 0;
  int selStart_ = 0;
  int selLength_ = 0;
  bool locked_ = false;
  bool multiLine_ = false;
  int alignment_ = vbLeftJustify;
  std::string passwordChar_;
  int scrollBars_ = 0;
};

// A container with its own window and drawing surface. With BorderStyle 1 its client area is 2 pixels
// smaller on every side (1 pixel when flat, Appearance 0).
class PictureBox : public Control, public DrawingSurface {
 public:
  PictureBox(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "PictureBox"; }

  const ui::Picture& Picture() const { return picture_; }
  void Picture(const ui::Picture& p);
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool v) { autoSize_ = v; }
  int Align() const { return align_; }
  void Align(int v) { align_ = v; }
  double ScaleWidth() const override;
  double ScaleHeight() const override;

  Event<> Paint;

  void CopyPropertiesFrom(const Control& other) override;

 protected:
  void OnPaint(const RECT& update) override;
  Window& SurfaceWindow() override { return *this; }

 private:
  ui::Picture picture_;
  bool autoSize_ = false;
  int align_ = 0;
};

class Frame : public Control {
 public:
  Frame(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "Frame"; }
  bool CanFocus() const override { return false; }
  const std::string& Caption() const { return caption_; }
  void Caption(std::string c);
  void CopyPropertiesFrom(const Control& other) override;
  std::string DumpText() const override { return caption_; }

 private:
  std::string caption_;
};

// A drawn figure (the platform's Shape control): 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded
// rectangle, 5 rounded square. It takes no focus and raises no events.
class Shape : public Control {
 public:
  Shape(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "Shape"; }
  bool CanFocus() const override { return false; }
  int Kind() const { return kind_; }  // the platform's Shape property
  void Kind(int v) { kind_ = v; }
  COLORREF BorderColor() const { return borderColor_; }
  void BorderColor(COLORREF c) { borderColor_ = c; }
  int BorderWidth() const { return borderWidth_; }
  void BorderWidth(int v) { borderWidth_ = v; }
  COLORREF FillColor() const { return fillColor_; }
  void FillColor(COLORREF c) { fillColor_ = c; }
  int FillStyle() const { return fillStyle_; }  // 0 solid, 1 transparent
  void FillStyle(int v) { fillStyle_ = v; }
  int BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
  void BackStyle(int v) { backStyle_ = v; }
  void CopyPropertiesFrom(const Control& other) override;

 private:
  int kind_ = 0;
  COLORREF borderColor_ = vbWindowText;
  int borderWidth_ = 1;
  COLORREF fillColor_ = 0;
  int fillStyle_ = 1;
  int backStyle_ = 0;
};

// Style: 0 drop-down combo (its text can be typed), 1 simple combo, 2 drop-down list (its text is
// always an item's). Selecting an item, by the user or by setting ListIndex, raises Click; typing
// raises Change.
class ComboBox : public Control {
 public:
  ComboBox(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "ComboBox"; }

  int Style() const { return style_; }
  void Style(int v) { style_ = v; }
  bool Sorted() const { return sorted_; }
  void Sorted(bool v) { sorted_ = v; }
  bool Locked() const { return locked_; }
  void Locked(bool v) { locked_ = v; }

  // Adds an item at `index` (at the end, or in order when Sorted, without one); NewIndex tells where.
  void AddItem(const std::string& item, std::optional<int> index = std::nullopt);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  std::string List(int index) const;
  void List(int index, std::string text);
  long ItemData(int index) const;
  void ItemData(int index, long data);
  int NewIndex() const { return newIndex_; }
  // -1 when no item is selected. Setting a different index selects that item and raises Click.
  int ListIndex() const { return listIndex_; }
  void ListIndex(int index);
  std::string Text() const;
  // A drop-down list (Style 2) takes only the text of one of its items (else ui::Error
  // TextPropertyReadOnly) and selects it; the other styles take any text and select the item whose
  // text it is, if any.
  void Text(std::string t);
  // The user picks an item from the list (what the input driver does).
  void ChooseItem(int index);

  Event<> DropDown;

  void CopyPropertiesFrom(const Control& other) override;
  std::string DumpText() const override { return Text(); }

 protected:
  void OnUserClick() override;
  void OnKeyDefault(int keyCode, int shift) override;
  void OnCharDefault(int keyAscii) override;

 private:
  struct Item {
    std::string text;
    long data = 0;
  };
  void checkIndex(int index) const;
  std::vector<Item> items_;
  int style_ = 0;
  bool sorted_ = false;
  bool locked_ = false;
  int listIndex_ = -1;
  int newIndex_ = -1;
  std::string text_;
};

// Up and down buttons stepping a value between Min and Max by Increment (wrapping when Wrap is set).
// A click on a button changes Value (raising Change) and then raises UpClick or DownClick.
class UpDown : public Control {
 public:
  UpDown(Window* container, std::string name, int index = -1);
  std::string TypeName() const override { return "UpDown"; }
  bool CanFocus() const override { return false; }

  long Value() const { return value_; }
  void Value(long v);  // raises Change when it differs
  long Min() const { return min_; }
  void Min(long v) { min_ = v; }
  long Max() const { return max_; }
  void Max(long v) { max_ = v; }
  long Increment() const { return increment_; }
  void Increment(long v) { increment_ = v; }
  bool Wrap() const { return wrap_; }
  void Wrap(bool v) { wrap_ = v; }
  // What the user's click on the upper or lower button does (the input driver calls these).
  void ClickUp();
  void ClickDown();

  Event<> UpClick;
  Event<> DownClick;

  void CopyPropertiesFrom(const Control& other) override;
  std::string DumpText() const override { return std::to_string(value_); }

 private:
  void step(long delta);
  long value_ = 0, min_ = 0, max_ = 10, increment_ = 1;
  bool wrap_ = false;
};

// Rows for a data-bound grid: column names and values (std::nullopt for NULL).
struct DataTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;
};

class FlexGrid;

// The remote-data control: an invisible carrier of a result set's rows to the grids bound to it
// (FlexGrid::DataSource). Setting the rows fills every bound grid: one column per result column,
// the column names in row 0, a NULL as an empty cell. data_binding.h turns a result set into rows.
class RemoteData : public Control {
 public:
  RemoteData(Window* container, std::string name, int index = -1);
  ~RemoteData() override;
  std::string TypeName() const override { return "RemoteData"; }
  bool CanFocus() const override { return false; }

  const DataTable& Resultset() const { return table_; }
  void Resultset(DataTable table);
  // Forgets the rows; bound grids keep what they show.
  void Close() { table_ = {}; }

 private:
  friend class FlexGrid;
  DataTable table_;
  std::vector<FlexGrid*> bound_;
};

}  // namespace ui
