/*
 * Writes the text picture of a form or a control. Dump(form) writes the form's line, then
 * dumpControl walks each control child depth first, indenting two spaces per level. A grid's line
 * is finished by dumpGrid, which adds its structure and, when asked, its column widths and one
 * line per row of cells. num and quote keep numbers and text in a stable one-line form.
 */
#include "platform/ui/dump.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/gdi/gdi.h"
#include "platform/gdi/record.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

namespace ui {
namespace {

std::string num(double v) {
  // Whole values, or values within 1e-9 of one, print without decimals: 120 gives "120", 0.5 gives
  // "0.50".
  if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Escapes quote, backslash, newline, carriage return and tab, so that a value never breaks its
// line and its closing quote is unambiguous.
std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void dumpGrid(std::ostream& os, const FlexGrid& g, const std::string& pad, const DumpOptions& o) {
  os << " rows=" << g.Rows() << "/" << g.FixedRows() << " cols=" << g.Cols() << "/" << g.FixedCols()
     << " row=" << g.Row() << " col=" << g.Col();
  // The selection end is shown only when it differs from the current cell.
  if (g.RowSel() != g.Row() || g.ColSel() != g.Col()) os << " sel=" << g.RowSel() << "," << g.ColSel();
  os << " top=" << g.TopRow() << " left=" << g.LeftCol();
  if (!g.Redraw()) os << " redraw=off";
  os << "\n";
  if (!o.gridCells) return;
  os << pad << "  widths:";
  for (long c = 0; c < g.Cols(); ++c) os << " " << g.ColWidth(c);
  os << "\n";
  for (long r = 0; r < g.Rows(); ++r) {
    os << pad << "  [" << r << "]";
    bool first = true;
    for (long c = 0; c < g.Cols(); ++c) {
      // With zeroWidthColumns off, the cell of a zero-width column is left out of the row, though
      // the widths line still lists its 0.
      if (!o.zeroWidthColumns && g.ColWidth(c) == 0) continue;
      os << (first ? " " : " | ") << quote(g.TextMatrix(r, c));
      first = false;
      bool fixed = r < g.FixedRows() || c < g.FixedCols();
      // A colour is written only where the cell's effective colour differs from the default for
      // its kind (fixed or scrollable). Both sides go through gdi::ResolveColor before they are
      // compared.
      COLORREF fg = g.EffectiveForeColor(r, c), bg = g.EffectiveBackColor(r, c);
      COLORREF defFg = gdi::ResolveColor(fixed ? g.ForeColorFixed() : g.ForeColor());
      COLORREF defBg = gdi::ResolveColor(fixed ? g.BackColorFixed() : g.BackColor());
      std::string extra;
      if (fg != defFg) extra += "fg=" + gdi::ColorText(fg);
      if (bg != defBg) extra += (extra.empty() ? "" : ",") + std::string("bg=") + gdi::ColorText(bg);
      if (!extra.empty()) os << "{" << extra << "}";
    }
    if (g.RowData(r) != 0) os << "  data=" << g.RowData(r);
    os << "\n";
  }
}

void dumpControl(std::ostream& os, const Control& c, int depth, const DumpOptions& o) {
  // With hidden off, a hidden control is skipped together with all its children, since the
  // recursion comes after this return.
  if (!o.hidden && !c.Visible()) return;
  std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  os << pad << c.TypeName() << " " << c.FullName() << " " << num(c.Left()) << "," << num(c.Top()) << " "
     << num(c.Width()) << "x" << num(c.Height());
  std::string text = c.DumpText();
  // Labels and text boxes always show their text, even "". Other controls show it only when there
  // is some.
  if (!text.empty() || dynamic_cast<const Label*>(&c) || dynamic_cast<const TextBox*>(&c)) os << " " << quote(text);
  if (!c.Tag().empty()) os << " tag=" << quote(c.Tag());
  if (auto* cb = dynamic_cast<const CheckBox*>(&c)) os << " value=" << cb->Value();
  if (auto* combo = dynamic_cast<const ComboBox*>(&c))
    os << " items=" << combo->ListCount() << " index=" << combo->ListIndex();
  if (!c.ToolTipText().empty()) os << " tip=" << quote(c.ToolTipText());
  if (!c.Visible()) os << " hidden";
  if (!c.Enabled()) os << " disabled";
  // A grid finishes its own line and adds its cells; other controls end the line here.
  if (auto* g = dynamic_cast<const FlexGrid*>(&c)) {
    dumpGrid(os, *g, pad, o);
  } else {
    os << "\n";
  }
  // Only children that are controls are written, one level deeper.
  for (Window* w : c.Children())
    if (auto* child = dynamic_cast<Control*>(w)) dumpControl(os, *child, depth + 1, o);
}

}  // namespace

// The form's line is always written, whether it is hidden or not; its controls start at depth 1.
std::string Dump(const Form& form, const DumpOptions& options) {
  std::ostringstream os;
  os << "Form " << form.Name() << " " << quote(form.Caption()) << " " << num(form.Left()) << "," << num(form.Top())
     << " " << num(form.Width()) << "x" << num(form.Height()) << " " << (form.Visible() ? "visible" : "hidden");
  if (!form.IsLoaded()) os << " unloaded";
  if (!form.Tag().empty()) os << " tag=" << quote(form.Tag());
  os << "\n";
  for (Window* w : form.Children())
    if (auto* c = dynamic_cast<Control*>(w)) dumpControl(os, *c, 1, options);
  return os.str();
}

// A single control starts at depth 0. When it is hidden and hidden is off, the result is empty.
std::string Dump(const Control& control, const DumpOptions& options) {
  std::ostringstream os;
  dumpControl(os, control, 0, options);
  return os.str();
}

}  // namespace ui
