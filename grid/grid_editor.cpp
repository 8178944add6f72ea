/*
 * Dispatches each editor call on the stored kind. The four host editors (kinds 2 to 5) go through
 * their host interface. The text box and the combo box go through the platform control, cast back
 * to its class by kind. A default-built editor has neither pointer, so every call on it does
 * nothing or returns an empty string, false or 0.
 */
#include <string>

#include "grid/grid.h"
#include "host/controls.h"
#include "platform/ui/controls.h"

namespace brennick {

GridEditor::GridEditor(ui::TextBox& box) : kind_(1), control_(&box) {}
// Host editors keep both the host interface and their control: the control serves hooking and
// events, the host everything else. Equality compares kind and control only.
GridEditor::GridEditor(host::CalEdit& editor) : kind_(2), control_(editor.Control()), host_(&editor) {}
GridEditor::GridEditor(host::ListText& input) : kind_(3), control_(input.Control()), host_(&input) {}
GridEditor::GridEditor(host::Calendar& calendar) : kind_(4), control_(calendar.Control()), host_(&calendar) {}
GridEditor::GridEditor(host::TEdit& editor) : kind_(5), control_(editor.Control()), host_(&editor) {}
GridEditor::GridEditor(ui::ComboBox& combo) : kind_(6), control_(&combo) {}

std::string GridEditor::Text() const {
  if (host_) return host_->Text();
  if (kind_ == 1) return static_cast<ui::TextBox*>(control_)->Text();
  if (kind_ == 6) return static_cast<ui::ComboBox*>(control_)->Text();
  return {};
}

void GridEditor::Text(std::string_view text) const {
  if (host_)
    host_->Text(text);
  else if (kind_ == 1)
    static_cast<ui::TextBox*>(control_)->Text(std::string(text));
  else if (kind_ == 6)
    static_cast<ui::ComboBox*>(control_)->Text(std::string(text));
}

std::string GridEditor::Tag() const {
  if (host_) return host_->Tag();
  return control_ ? control_->Tag() : std::string();
}

void GridEditor::Tag(std::string_view tag) const {
  if (host_)
    host_->Tag(tag);
  else if (control_)
    control_->Tag(std::string(tag));
}

bool GridEditor::Visible() const {
  if (host_) return host_->Visible();
  return control_ && control_->Visible();
}

void GridEditor::Visible(bool visible) const {
  if (host_)
    host_->Visible(visible);
  else if (control_)
    control_->Visible(visible);
}

void GridEditor::Move(long left, long top, long width, long height) const {
  if (host_)
    host_->Move(left, top, width, height);
  else if (kind_ == 6) {
    // The combo box is first resized in width where it stands and then moved to the place; the
    // height passed in is ignored.
    control_->Move(control_->Left(), control_->Top(), width);
    control_->Move(left, top);
  } else if (control_)
    control_->Move(left, top, width, height);
}

void GridEditor::ZOrder() const {
  if (host_)
    host_->ZOrder(0);
  else if (control_)
    control_->ZOrder(0);
}

void GridEditor::SetFocus() const {
  if (host_)
    host_->SetFocus();
  else if (control_)
    control_->SetFocus();
}

// Only the text box and the host editors take a caret position; a combo box ignores it.
void GridEditor::SelStart(long start) const {
  if (host_)
    host_->SelStart(start);
  else if (kind_ == 1)
    static_cast<ui::TextBox*>(control_)->SelStart(static_cast<int>(start));
}

long GridEditor::hwnd() const {
  if (host_) return host_->hWnd();
  return control_ ? control_->hWnd() : 0;
}

}  // namespace brennick
