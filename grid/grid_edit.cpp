// In-cell editing: the editors the dialog registers, the choice of one for the current cell, opening
// it by key or double-click, the keys inside it, and the one path by which its text reaches the cells.
#include <algorithm>
#include <string>

#include "boundary/module_public.h"
#include "grid/grid_impl.h"
#include "platform/text/number.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"

namespace brennick {

namespace mp = ModulePublic;
using namespace gridutil;

namespace {
// Enter, Tab and Esc are both their character codes and their key codes; 38 and 40 are the up and
// down arrow key codes; 32 is the space that a double-click passes on as if it were typed.
constexpr int kEnter = 13, kTab = 9, kEsc = 27, kUpKey = 38, kDownKey = 40, kSpace = 32;
// An editor tagged with this has had its text committed or thrown away: SaveText returns at once
// on it, and ValidateOpenEdit treats the editor as not open.
const char* const kSaved = "Saved";

// Only spaces are stripped; tabs and other blanks stay.
std::string Trim(std::string_view t) {
  std::size_t b = 0, e = t.size();
  while (b < e && t[b] == ' ') ++b;
  while (e > b && t[e - 1] == ' ') --e;
  return std::string(t.substr(b, e - b));
}
}  // namespace

// ---- Registration -------------------------------------------------------------------------------------------

void Grid::EditText(const GridEditor& editor) {
  auto& s = *d_;
  // An empty editor (kind 0) is ignored. Slot 0 of the seven-slot array stays unused, and a second
  // editor of the same kind takes the slot of the first.
  if (editor.Kind() < 1 || editor.Kind() > 6) return;
  s.editors[static_cast<std::size_t>(editor.Kind())] = editor;
  editor.Visible(false);
  editor.Tag(kSaved);
  // Registering clears the format string and the relation column (-1 disables the relation gate in
  // MFlexEdit). SetEditText saves and restores both around this call.
  s.mstrFormatStr.clear();
  s.mlngRelationCol = -1;
  // Every editor but the combo box hands its key-downs to the grid; the listener always acts on the
  // current editor.
  if (editor.Kind() != 6 && editor.Control())
    s.editorEvents.push_back(editor.Control()->KeyDown.connect([this](int& key, int shift) {
      // Exceptions from the handler are swallowed so that none escapes into the control's event
      // dispatch.
      try {
        OnEditorKeyDown(key, shift);
      } catch (...) {
      }
    }));
}

// Matches header texts in row 0 exactly. Every column whose header equals EditColTitle becomes
// writable and gets the editor's code. The format string and the relation value are kept once for
// the whole grid, not per column.
void Grid::SetEditText(std::string_view EditColTitle, std::string_view FormatStr, std::string_view RalationColTitle,
                       std::string_view RalationValue, const GridEditor& EditObject) {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!f) return;
  s.mstrFormatStr = std::string(FormatStr);
  s.mstrRelationValue = std::string(RalationValue);
  for (long c = 0; c < f->Cols(); ++c) {
    const std::string& header = f->TextMatrix(0, c);
    if (header == EditColTitle) {
      ReadOnlyCol(c, false);
      if (EditObject) {
        // Kept across EditText, which resets the relation column to -1. A relation column found at
        // column 2 before the edit column at 4 therefore survives.
        const long relation = s.mlngRelationCol;
        EditText(EditObject);
        s.mstrFormatStr = std::string(FormatStr);
        s.mlngRelationCol = relation;
        EditType(c, EditObject.Kind());
      }
    }
    // The scan goes on over all columns, so a relation column to the right of the edit column is
    // still found. An empty title leaves whatever relation column was already set.
    if (!RalationColTitle.empty() && header == RalationColTitle) s.mlngRelationCol = c;
  }
}

// ---- Choosing and opening ---------------------------------------------------------------------------------------

bool Grid::ChooseEditor() {
  auto& s = *d_;
  auto* f = s.mFlex;
  s.EditText = {};
  const long c = f->Col();
  // Column 0 is never edited. A column or row 100 twips or narrower counts as hidden and is
  // refused.
  if (c <= 0 || c >= f->Cols() || f->ColWidth(c) <= 100 || f->RowHeight(f->Row()) <= 100 || ReadOnlyCol(c))
    return false;
  // EditType returns the code times 4096, so dividing gives the code back: code 4 reads as 16384,
  // and 16384 / 4096 = 4.
  const int code = EditType(c) / 4096;
  auto pick = [&](std::initializer_list<int> kinds) {
    for (int k : kinds)
      if (s.editors[static_cast<std::size_t>(k)]) return s.editors[static_cast<std::size_t>(k)];
    return GridEditor{};
  };
  // An explicit code takes its slot even when that slot is empty; the empty result then fails the
  // check below.
  if (code >= 1 && code <= 6)
    s.EditText = s.editors[static_cast<std::size_t>(code)];
  else
    switch (ColType(c)) {
      // For numbers: the amount editor, else the text box, else the text editor, whichever is
      // registered first in that order.
      case 1:
        s.EditText = pick({2, 1, 5});
        break;
      // For dates: the calendar, else the text box, else the text editor.
      case 2:
        s.EditText = pick({4, 1, 5});
        break;
      // For text: the text box, text editor, list-reference input, then amount editor. A type of 3
      // or above finds no editor.
      case 0:
        s.EditText = pick({1, 5, 3, 2});
        break;
      default:
        break;
    }
  if (!s.EditText) return false;
  // One hook is made and then pointed at whichever editor was chosen. It catches Tab and the arrow
  // keys inside the editor (see mclsSubClassEdit_OnMessage).
  if (!s.mclsSubClassEdit) {
    s.mclsSubClassEdit = std::make_unique<ui::HookHe>();
    s.mclsSubClassEdit->OnMessage = [this](ui::HWND, ui::UINT msg, ui::WPARAM w, ui::LPARAM, std::int32_t& cancel) {
      mclsSubClassEdit_OnMessage(msg, w, cancel);
    };
  }
  s.mclsSubClassEdit->hWnd(static_cast<ui::HWND>(s.EditText.hwnd()));
  return true;
}

void Grid::OnKeyPress(int& KeyAscii) {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!f) return;
  // Type-ahead on a sorted grid that selects by row searches the sorted column. By-row selection
  // keeps the current column at 0, so the current column is not asked to be the sorted one.
  if (s.SortedType != 0 && s.SortedCol > 0 && KeyAscii >= 32 && KeyAscii < 127 &&
      f->SelectionMode() == ui::flexSelectionByRow) {
    // Two keys 0.3 s apart build "AB" in the buffer; a pause longer than 0.5 s starts again from
    // the new character.
    const float now = static_cast<float>(s.timer());
    const std::string ch(1, static_cast<char>(KeyAscii));
    // A clock that went back (past midnight) starts a new search too.
    if (now - s.msngKeyTime > 0.5f || now < s.msngKeyTime)
      s.mstrKeyBuffer = ch;
    else
      s.mstrKeyBuffer += ch;
    s.msngKeyTime = now;
    FindKey(s.mstrKeyBuffer);
    return;
  }
  // Only free selection edits cells; a grid that selects by cell range or by column ignores other
  // keys here.
  if (f->SelectionMode() != ui::flexSelectionFree) return;
  // Enter moves to the next column to the right that is writable and wider than 100 twips. When
  // this row has none, it goes to the first such column of the next row.
  if (KeyAscii == kEnter) {
    const long fixed = f->FixedCols(), last = f->Cols() - 1;
    auto target = [&](long c) { return f->ColWidth(c) >= 101 && !ReadOnlyCol(c); };
    auto firstFrom = [&](long from) {
      for (long c = from; c <= last; ++c)
        if (target(c)) return c;
      return -1L;
    };
    // This check looks at writability only, not width. A grid with no writable column ignores
    // Enter entirely.
    bool any = false;
    for (long c = fixed; c <= last; ++c)
      if (!ReadOnlyCol(c)) any = true;
    if (!any) return;
    // Redraw is off during the moves. The guard turns it back on on every way out, including the
    // early return on the last row.
    f->Redraw(false);
    struct RedrawOn {
      ui::FlexGrid* f;
      ~RedrawOn() { f->Redraw(true); }
    } redrawOn{f};
    // With columns 0 to 4, the current column 2 and column 3 read-only, Enter lands on column 4.
    // When nothing lies to the right, Col does not change and the row advances.
    if (f->Col() != last) {
      const long before = f->Col();
      if (const long c = firstFrom(before + 1); c >= 0) f->Col(c);
      if (f->Col() == before && f->Row() < f->Rows() - 1) {
        f->Row(f->Row() + 1);
        if (const long c = firstFrom(fixed); c >= 0) f->Col(c);
      }
    } else {
      // Enter on the last column of the last row does nothing.
      if (f->Row() == f->Rows() - 1) return;
      f->Row(f->Row() + 1);
      if (const long c = firstFrom(fixed); c >= 0) f->Col(c);
    }
    f->Redraw(true);
    if (!f->ColIsVisible(f->Col())) f->LeftCol(f->Col());
    // A cell that is not fully in view scrolls the grid down by one row, never past the last row.
    if (!f->RowIsVisible(f->Row()) || !CellPaste(f->Row(), f->Col()))
      f->TopRow(std::min(f->Rows() - 1, f->TopRow() + 1));
    f->TrySetFocus();
    return;
  }
  if (KeyAscii == kEsc) return;
  // Any other key opens the chosen editor, and the key decides its starting text (see MFlexEdit).
  if (ChooseEditor() && !ReadOnlyCol(f->Col())) MFlexEdit(s.EditText, KeyAscii);
}

void Grid::mFlex_DblClick() {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!f || f->SelectionMode() != ui::flexSelectionFree || f->Rows() <= f->FixedRows()) return;
  // Only a double-click on a data row in the current column opens the editor, so the editor is
  // never placed over a cell other than the one clicked.
  if (f->MouseRow() < f->FixedRows() || f->MouseCol() != f->Col()) return;
  if (ChooseEditor() && !ReadOnlyCol(f->Col())) MFlexEdit(s.EditText, kSpace);
}

void Grid::MFlexEdit(const GridEditor& Edt, int KeyAscii) {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!f || !Edt) return;
  // With a relation column set (above 0), editing is allowed only on rows whose relation-column
  // text equals the relation value. With column 3 and value "Y", only rows showing "Y" in column 3
  // open an editor.
  if (s.mlngRelationCol > 0 && s.mlngRelationCol < f->Cols()) {
    if (f->TextMatrix(f->Row(), s.mlngRelationCol) != s.mstrRelationValue ||
        f->SelectionMode() == ui::flexSelectionByRow)
      return;
  }
  // Nothing opens when there is no data row or the cell has no size.
  if (f->FixedRows() >= f->Rows() || f->CellWidth() <= 0 || f->CellHeight() <= 0) return;
  Edt.Move(static_cast<long>(f->Left() + f->CellLeft() - 15), static_cast<long>(f->Top() + f->CellTop() - 15),
           f->CellWidth(), f->CellHeight());
  bool cancel = false;
  // BeforeEdit may refuse after the editor is placed but before it is filled or shown.
  BeforeEdit(cancel);
  if (cancel) return;
  // What the key does to the editor's text, and the key it passes on to type there.
  int queued = 0;
  // Space keeps the cell's text, trimmed. The amount editor rewrites it through a number parse
  // with an empty format.
  if (KeyAscii == kSpace) {
    Edt.Text(Trim(f->Text()));
    if (Edt.Kind() == 2) Edt.Text(txt::Format(mp::StrToDbl(Edt.Text()), ""));
  } else if (KeyAscii == '-' || (KeyAscii >= '0' && KeyAscii <= '9')) {
    Edt.Text("");
    queued = KeyAscii;
  } else if ((KeyAscii >= 'A' && KeyAscii <= 'Z') || (KeyAscii >= 'a' && KeyAscii <= 'z')) {
    if (Edt.Kind() == 2)
      Edt.Text("");
    else
      queued = KeyAscii;
  } else {
    Edt.Text("");
  }
  // The start cell is kept so SaveText can tell whether the selection still covers the edited row.
  s.mlngEditRow = f->Row();
  s.mlngEditCol = f->Col();
  Edt.Visible(true);
  Edt.ZOrder();
  try {
    Edt.SetFocus();
  } catch (...) {
  }
  if (KeyAscii != kSpace) Edt.SelStart(1);
  // An empty Tag marks the editor as open with unsaved text; ValidateOpenEdit and SaveText both
  // test for it.
  Edt.Tag("");
  if (queued && Edt.Control()) {
    // Posted so that the character arrives after the editor has the focus, as typed there.
    const auto hwnd = Edt.Control()->hWnd();
    // The message is posted with a repeat count of 1, and DoEvents runs the queue so the character
    // is typed before this returns.
    ui::PostMessage(hwnd, ui::WM_CHAR, static_cast<ui::WPARAM>(queued), 1);
    ui::DoEvents();
  }
}

// An edit opened by the dialog. Unlike MFlexEdit it raises no BeforeEdit, skips the relation check
// and does not shift the editor up. An empty strValue means the cell's trimmed text.
void Grid::BeginEdit(std::string_view strValue) {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!f || f->SelectionMode() != ui::flexSelectionFree || f->Row() <= 0 || f->Row() >= f->Rows()) return;
  try {
    if (!ChooseEditor()) return;
    const GridEditor& e = s.EditText;
    e.Move(static_cast<long>(f->Left() + f->CellLeft() - 15), static_cast<long>(f->Top() + f->CellTop()),
           f->CellWidth(), f->CellHeight());
    e.Text(strValue.empty() ? Trim(f->Text()) : std::string(strValue));
    e.Tag("");
    e.Visible(true);
    s.mlngEditRow = f->Row();
    s.mlngEditCol = f->Col();
    e.SetFocus();
  } catch (...) {
  }
}

// ---- Keys in an open editor ---------------------------------------------------------------------------------------

void Grid::mclsSubClassEdit_OnMessage(unsigned msg, std::uintptr_t wParam, std::int32_t& bCancel) {
  auto& s = *d_;
  if (msg != ui::WM_KEYDOWN || !s.EditText) return;
  const int key = static_cast<int>(wParam);
  // The list-reference input and the calendar use the arrow keys themselves, so only Tab reaches
  // the grid from them.
  const bool arrowsOwn = s.EditText.Kind() == 3 || s.EditText.Kind() == 4;
  // The key is cancelled and handled as Enter, so it commits the text; Up and Down here do not
  // move the row.
  if (key == kTab || ((key == kUpKey || key == kDownKey) && !arrowsOwn)) {
    bCancel = 1;
    int code = kEnter;
    try {
      EditKeyCode(s.EditText, code, 0);
    } catch (...) {
    }
  }
}

void Grid::OnEditorKeyDown(int& KeyCode, int Shift) {
  auto& s = *d_;
  if (!s.EditText) return;
  const GridEditor editor = s.EditText;
  EditKeyCode(editor, KeyCode, Shift);
  // Enter survives only when validation passed. The editor is then hidden and Enter is replayed to
  // the grid so the cursor goes on to the next writable cell.
  if (KeyCode == kEnter) {
    editor.Visible(false);
    int key = kEnter;
    OnKeyPress(key);
  }
}

bool Grid::ValidateOpenEdit() {
  auto& s = *d_;
  if (!s.EditText) return false;
  // With no editor, a hidden one or one already saved there is nothing to validate, and callers
  // skip SaveText.
  if (!s.EditText.Visible() || s.EditText.Tag() == kSaved) return false;
  bool cancel = false;
  DataValid(cancel);
  // A refusal from DataValid puts the focus back in the editor.
  if (cancel) {
    try {
      s.EditText.SetFocus();
    } catch (...) {
    }
    return false;
  }
  return true;
}

void Grid::EditKeyCode(const GridEditor& Edt, int& KeyCode, int) {
  auto& s = *d_;
  auto* f = s.mFlex;
  switch (KeyCode) {
    case kTab:
    case kEnter:
      if (ValidateOpenEdit())
        SaveText();
      else
        KeyCode = 0;
      break;
    case kEsc:
      // Esc throws the text away: the Saved tag stops any later SaveText or leave-cell from
      // committing it.
      Edt.Tag(kSaved);
      Edt.Visible(false);
      if (f) f->TrySetFocus();
      break;
    case kUpKey:
    case kDownKey:
      if (ValidateOpenEdit()) {
        SaveText();
        if (!f) break;
        f->TrySetFocus();
        // DoEvents lets the focus change and the grid's leave-cell handling finish before the row
        // moves. The new row stays between the first data row and the last row.
        ui::DoEvents();
        if (KeyCode == kUpKey && f->Row() > f->FixedRows()) f->Row(f->Row() - 1);
        if (KeyCode == kDownKey && f->Row() < f->Rows() - 1) f->Row(f->Row() + 1);
      } else {
        KeyCode = 0;
      }
      break;
    default:
      break;
  }
}

// ---- Committing ----------------------------------------------------------------------------------------------------

bool Grid::SaveText() {
  auto& s = *d_;
  auto* f = s.mFlex;
  if (!s.EditText) return false;
  const GridEditor editor = s.EditText;
  // An editor already saved returns true and raises no events.
  if (editor.Tag() == kSaved) return true;
  bool cancel = false;
  BeforeSave(cancel);
  if (!cancel && f) {
    try {
      // When the edited row lies in the selection, the text goes to every selected row in the
      // current column, and each row is formatted. With rows 3 to 5 selected and the edit on row
      // 4, all three rows get the text; remembered ends up holding row 5's formatted text.
      const long top = std::min(f->Row(), f->RowSel()), bottom = std::max(f->Row(), f->RowSel());
      std::string remembered;
      if (top <= s.mlngEditRow && s.mlngEditRow <= bottom) {
        const std::string text = editor.Text();
        const long col = f->Col();
        for (long r = top; r <= bottom; ++r) {
          f->TextMatrix(r, col, text);
          long col2 = 0;
          FormatCell(r, col, col2);
          remembered = f->TextMatrix(r, col);
        }
      } else if (s.mlngEditRow < f->Rows() && s.mlngEditCol < f->Cols()) {
        remembered = f->TextMatrix(s.mlngEditRow, s.mlngEditCol);
      }
      // Only when the cell text matches the editor is the editor cleared and marked saved. If
      // formatting changed the text, the editor keeps its text and an unsaved tag.
      if (editor.Text() == remembered) {
        editor.Text("");
        editor.Tag(kSaved);
      }
    } catch (...) {
    }
  }
  try {
    editor.Visible(false);
  } catch (...) {
  }
  // AfterSave is raised on every path past the Saved check, including a BeforeSave refusal.
  AfterSave();
  return true;
}

void Grid::Save() {
  // Each visible registered editor becomes the current one in turn and is committed; afterwards
  // EditText is the last one saved.
  for (std::size_t k = 1; k < d_->editors.size(); ++k) {
    const GridEditor e = d_->editors[k];
    if (e && e.Visible()) {
      d_->EditText = e;
      SaveText();
    }
  }
}

// Hides every registered editor and marks it saved, so nothing pending is committed later.
void Grid::CancelSave() {
  for (std::size_t k = 1; k < d_->editors.size(); ++k) {
    const GridEditor e = d_->editors[k];
    if (!e) continue;
    e.Visible(false);
    e.Tag(kSaved);
  }
}

// Hides without saving or marking saved, so the text stays pending. Scrolling and the start of a
// column drag use this.
void Grid::HideEditors() {
  auto& s = *d_;
  if (s.EditText && s.EditText.Visible()) s.EditText.Visible(false);
  if (s.EditBox) s.EditBox->Visible(false);
}

void Grid::OnLeaveCell() {
  auto& s = *d_;
  // While the grid is being styled, a leave-cell does nothing.
  if (s.mblnStyling || !s.EditText || !s.EditText.Visible()) return;
  if (ValidateOpenEdit()) SaveText();
  // Even when DataValid refuses, the editor is hidden here; its text is not written and its tag
  // stays unsaved.
  s.EditText.Visible(false);
  if (s.EditBox) s.EditBox->Visible(false);
}

}  // namespace brennick
