// Each kind of control as the platform paints it.
#include <algorithm>
#include <cmath>

#include "platform/picture/detail.h"
#include "platform/ui/controls.h"

namespace picture::detail {

// dynamic_cast also accepts any class derived from ui::Label or ui::Shape.
bool IsLightweight(const ui::Control& c) {
  // Labels and figures have no window of their own on the platform: they are painted with their
  // container's background, under every control that has one, whatever their z-order says.
  return dynamic_cast<const ui::Label*>(&c) || dynamic_cast<const ui::Shape*>(&c);
}

// Maps to TextSpec::hAlign. Right gives 2, centre gives 1, and every other value, unknown ones
// included, gives 0 (left).
int AlignOf(int alignment) { return alignment == ui::vbRightJustify ? 2 : alignment == ui::vbCenter ? 1 : 0; }

TextSpec SpecFor(const ui::Control& c, COLORREF color) {
  TextSpec style;
  // The spec points into the control's font, so it must not outlive the control.
  style.font = &c.Font();
  style.color = color;
  style.disabled = !c.IsEnabledChain();
  return style;
}

void PaintLabel(Canvas& cv, const ui::Label& l, const Box& b) {
  // Only BackStyle 1 fills; otherwise whatever is already painted below shows through.
  if (l.BackStyle() == 1) cv.Fill(b, l.BackColor());
  Box inner = b;
  if (auto* fl = dynamic_cast<const ui::FormsLabel*>(&l)) {
    // Effect 1 is a single raised ring, 2 sunken, 3 etched, and 6 a raised ring around a sunken
    // one. Any other value falls back to the plain BorderStyle frame. inner shrinks by the
    // thickness drawn.
    switch (fl->SpecialEffect()) {
      case 1: cv.Ring(b, Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_BTNSHADOW)); inner = Inset(b, 1); break;
      case 2: Sunken(cv, b); inner = Inset(b, 2); break;
      case 3: Etched(cv, b); inner = Inset(b, 2); break;
      case 6:
        cv.Ring(b, Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_BTNSHADOW));
        cv.Ring(Inset(b, 1), Sys(gdi::COLOR_BTNSHADOW), Sys(gdi::COLOR_BTNHIGHLIGHT));
        inner = Inset(b, 2);
        break;
      default:
        if (l.BorderStyle() != 0) {
          cv.Frame(b, Sys(gdi::COLOR_WINDOWFRAME));
          inner = Inset(b, 1);
        }
    }
  } else if (l.BorderStyle() != 0) {
    if (l.Appearance() == 0) {
      cv.Frame(b, Sys(gdi::COLOR_WINDOWFRAME));
    } else {
      cv.Ring(b, Sys(gdi::COLOR_BTNSHADOW), Sys(gdi::COLOR_BTNHIGHLIGHT));
    }
    inner = Inset(b, 1);
  }
  TextSpec style = SpecFor(l, l.ForeColor());
  style.hAlign = AlignOf(l.Alignment());
  style.wrap = true;  // a label breaks a caption wider than itself, AutoSize or not
  style.mnemonic = l.UseMnemonic();
  // The guard lasts until the function returns, so the caption cannot spill onto the border.
  ClipGuard clip(cv, inner);
  DrawText(cv, l.Caption(), inner, style);
}

void PaintButton(Canvas& cv, const ui::CommandButton& btn, const Box& b) {
  // Only a graphical button (Style 1) uses its BackColor; a standard one always takes the button
  // face.
  cv.Fill(b, btn.Style() == 1 ? btn.BackColor() : ui::vbButtonFace);
  Box face = b;
  // A default or focused button gets an extra dark frame, which pushes the raised face one pixel
  // in.
  if (btn.Default() || btn.HasFocus()) {
    cv.Frame(b, Sys(gdi::COLOR_WINDOWFRAME));
    face = Inset(b, 1);
  }
  Raised(cv, face);
  Box inner = Inset(face, 2);
  TextSpec style = SpecFor(btn, btn.ForeColor());
  style.hAlign = 1;
  style.vAlign = 1;
  style.wrap = true;
  style.mnemonic = true;
  {
    ClipGuard clip(cv, inner);
    // A graphical button shows its picture above its caption, in the middle when it has none.
    Box text = inner;
    int w = 0, h = 0;
    // With a caption, the picture sits 2 pixels below the inner top and the caption fills what is
    // below it. For example, inner {0,0,80,40} with a 16x16 picture gives top 2 and text
    // {0,18,80,22}. Without a caption, top is (40-16)/2 = 12.
    if (btn.Style() == 1 && PictureSize(btn.Picture(), w, h)) {
      const bool captioned = !btn.Caption().empty();
      const int top = captioned ? inner.y + 2 : inner.y + (inner.h - h) / 2;
      DrawPicture(cv, btn.Picture(), inner.x + (inner.w - w) / 2, top, style.disabled);
      text = Box{inner.x, top + h, inner.w, inner.bottom() - top - h};
    }
    DrawText(cv, btn.Caption(), text, style);
  }
  if (btn.HasFocus()) cv.FocusRect(Inset(inner, 1));
}

void PaintCheckBox(Canvas& cv, const ui::CheckBox& chk, const Box& b) {
  cv.Fill(b, chk.BackColor());
  constexpr int kBox = 13;
  bool right = chk.Alignment() == ui::vbRightJustify;
  // The 13-pixel box goes to the right edge for right alignment, otherwise to the left. It is
  // always centred vertically.
  Box box{right ? b.right() - kBox : b.x, b.y + (b.h - kBox) / 2, kBox, kBox};
  bool enabled = chk.IsEnabledChain();
  // Value 2 (grayed) and a disabled check box both get a face-coloured inside and, below, a grey
  // tick.
  COLORREF inside = chk.Value() == 2 || !enabled ? Sys(gdi::COLOR_BTNFACE) : Sys(gdi::COLOR_WINDOW);
  // A flat box fills its whole square. A 3-D box fills only inside its two-pixel sunken edge.
  if (chk.Appearance() == 0) {
    cv.Fill(box, inside);
    cv.Frame(box, Sys(gdi::COLOR_WINDOWFRAME));
  } else {
    cv.Fill(Inset(box, 2), inside);
    Sunken(cv, box);
  }
  if (chk.Value() != 0) {
    // The tick: seven columns, three pixels high, down to the middle and up again.
    COLORREF tick = chk.Value() == 2 || !enabled ? Sys(gdi::COLOR_GRAYTEXT) : Sys(gdi::COLOR_WINDOWTEXT);
    static const int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
    // Each column is 3 pixels high, starting at box.y+3+kTop[i]. Column 0 covers y+5..y+7, column
    // 2 (the lowest) y+7..y+9, and column 6 y+3..y+5.
    for (int i = 0; i < 7; ++i) cv.VLine(box.x + 3 + i, box.y + 3 + kTop[i], box.y + 3 + kTop[i] + 3, tick);
  }
  // The caption keeps a 4-pixel gap from the box, on whichever side the box is not.
  Box text = right ? Box{b.x, b.y, b.w - kBox - 4, b.h} : Box{b.x + kBox + 4, b.y, b.w - kBox - 4, b.h};
  TextSpec style = SpecFor(chk, chk.ForeColor());
  style.vAlign = 1;
  style.mnemonic = true;
  {
    ClipGuard clip(cv, text);
    DrawText(cv, chk.Caption(), text, style);
  }
  if (chk.HasFocus()) {
    // The caption width in twips becomes pixels, plus 3 for padding. The focus rectangle is capped
    // at the text area and sits one pixel left and one pixel in from top and bottom.
    double w = ui::TextWidth(chk.Font(), chk.Caption()) / TppX();
    cv.FocusRect(Box{text.x - 1, text.y + 1,
                     std::min(text.w, static_cast<int>(w) + 3), text.h - 2});
  }
}

std::string Masked(const ui::TextBox& t) {
  if (t.PasswordChar().empty()) return t.Text();
  std::string out;
  // One PasswordChar per decoded code point, not per byte. So "é", two UTF-8 bytes, masks to one
  // character.
  for (std::size_t i = 0, n = ui::DecodeUtf8(t.Text()).size(); i < n; ++i) out += t.PasswordChar();
  return out;
}

void PaintTextBox(Canvas& cv, const ui::TextBox& t, const Box& b) {
  cv.Fill(b, t.BackColor());
  // One more pixel of margin inside whatever border ControlBorder drew.
  Box inner = Inset(ControlBorder(cv, b, t.BorderStyle(), t.Appearance()), 1);
  TextSpec style = SpecFor(t, t.ForeColor());
  style.hAlign = AlignOf(t.Alignment());
  style.wrap = t.MultiLine();
  ClipGuard clip(cv, inner);
  DrawText(cv, Masked(t), inner, style);
}

void PaintCombo(Canvas& cv, const ui::ComboBox& c, const Box& b) {
  // The edit part is one line high; a simple combo shows its list below it.
  int editH = c.Style() == 1 ? std::min(b.h, static_cast<int>(ui::LineHeight(c.Font()) / TppY()) + 6) : b.h;
  Box edit{b.x, b.y, b.w, editH};
  cv.Fill(edit, c.IsEnabledChain() ? c.BackColor() : ui::vbButtonFace);
  Sunken(cv, edit);
  Box inner = Inset(edit, 2);
  Box field = inner;
  if (c.Style() != 1) {
    // The drop button takes up to 16 pixels at the right of the inner box, and the text field
    // keeps the remaining width.
    Box button{inner.right() - 16, inner.y, std::min(16, inner.w), inner.h};
    cv.Fill(button, Sys(gdi::COLOR_BTNFACE));
    Raised(cv, button);
    Arrow(cv, button, 1, c.IsEnabledChain() ? Sys(gdi::COLOR_BTNTEXT) : Sys(gdi::COLOR_GRAYTEXT));
    field.w = std::max(0, inner.w - button.w);
  }
  TextSpec style = SpecFor(c, c.ForeColor());
  style.vAlign = 1;
  {
    Box text{field.x + 2, field.y, field.w - 2, field.h};
    ClipGuard clip(cv, text);
    DrawText(cv, c.Text(), text, style);
  }
  // The list appears only for a simple combo with room below the edit part. Rows stop once a row
  // would start at or past the list's bottom; the last row may be cut by the clip.
  if (c.Style() == 1 && b.h > editH) {
    Box list{b.x, b.y + editH, b.w, b.h - editH};
    cv.Fill(list, c.BackColor());
    Sunken(cv, list);
    Box items = Inset(list, 2);
    ClipGuard clip(cv, items);
    int lineH = static_cast<int>(ui::LineHeight(c.Font()) / TppY());
    for (int i = 0; i < c.ListCount() && i * lineH < items.h; ++i) {
      Box row{items.x, items.y + i * lineH, items.w, lineH};
      TextSpec rowSpec = style;
      // The ListIndex row is painted in highlight colours on a copy of the style, so later rows
      // keep the normal colour.
      if (i == c.ListIndex()) {
        cv.Fill(row, ui::vbHighlight);
        rowSpec.color = ui::vbHighlightText;
      }
      DrawText(cv, c.List(i), Box{row.x + 2, row.y, row.w - 2, row.h}, rowSpec);
    }
  }
}

void PaintFrame(Canvas& cv, const ui::Frame& f, const Box& b) {
  cv.Fill(b, f.BackColor());
  double textH = ui::LineHeight(f.Font()) / TppY();
  // The border starts half a text line down, so the caption sits centred on its top line.
  int lineY = b.y + static_cast<int>(textH / 2);
  Box border{b.x, lineY, b.w, b.bottom() - lineY};
  if (f.BorderStyle() != 0) {
    if (f.Appearance() == 0)
      cv.Frame(border, Sys(gdi::COLOR_WINDOWFRAME));
    else
      Etched(cv, border);
  }
  if (f.Caption().empty()) return;
  long ignored = -1;
  // The "&" markers are stripped before measuring, so they add no width; the underline index is
  // not needed.
  double w = ModelWidthPx(f.Font(), StripMnemonic(ui::DecodeUtf8(f.Caption()), ignored));
  // The caption's backing starts 8 pixels in and is as wide as the caption rounded up plus 4 (37.2
  // gives 42), but no wider than the frame less 10. Filling it with BackColor breaks the border
  // line behind the caption.
  Box text{b.x + 8, b.y, std::min(static_cast<int>(std::ceil(w)) + 4, std::max(0, b.w - 10)), static_cast<int>(textH)};
  cv.Fill(text, f.BackColor());
  TextSpec style = SpecFor(f, f.ForeColor());
  style.mnemonic = true;
  ClipGuard clip(cv, text);
  DrawText(cv, f.Caption(), Box{text.x + 2, text.y, text.w - 2, text.h}, style);
}

void PaintShape(Canvas& cv, const ui::Shape& s, const Box& b) {
  Box fig = b;
  // Kinds 1, 3 and 5 are drawn on the largest square that fits, centred in the box.
  if (s.Kind() == 1 || s.Kind() == 3 || s.Kind() == 5) {  // square and circle: the smaller side
    int side = std::min(b.w, b.h);
    fig = Box{b.x + (b.w - side) / 2, b.y + (b.h - side) / 2, side, side};
  }
  cairo_t* cr = cv.cr();
  auto path = [&](double inset) {
    double x = fig.x + inset, y = fig.y + inset, w = fig.w - 2 * inset, h = fig.h - 2 * inset;
    cairo_new_path(cr);
    // Kinds 2 and 3 draw a unit circle scaled to the ellipse. The scale is kept at least 0.5, so
    // it is never zero. cairo_restore drops the scaling before any stroke, so line width stays in
    // pixels.
    if (s.Kind() == 2 || s.Kind() == 3) {
      cairo_save(cr);
      cairo_translate(cr, x + w / 2, y + h / 2);
      cairo_scale(cr, std::max(w, 1.0) / 2, std::max(h, 1.0) / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
    } else if (s.Kind() == 4 || s.Kind() == 5) {
      // Kinds 4 and 5 are rounded with corner radius one sixth of the shorter side. Every other
      // kind is a plain rectangle.
      double r = std::min(w, h) / 6;
      cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
      cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
      cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
      cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
      cairo_close_path(cr);
    } else {
      cairo_rectangle(cr, x, y, w, h);
    }
  };
  // Smoothing is enabled only for figures; restoring afterwards brings back the pixel-exact
  // setting used elsewhere.
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  // Order is BackStyle 1 background, then solid fill (FillStyle 0) over it, then the border last,
  // on top.
  if (s.BackStyle() == 1) {
    path(0);
    cv.SetColor(s.BackColor());
    cairo_fill(cr);
  }
  if (s.FillStyle() == 0) {
    path(0);
    cv.SetColor(s.FillColor());
    cairo_fill(cr);
  }
  // Widths below 1 count as 1. The path is inset by half the width so the centred stroke stays
  // inside the figure: width 3 is inset 1.5 and covers the outer 3 pixels.
  double bw = std::max(1, s.BorderWidth());
  path(bw / 2);
  cv.SetColor(s.BorderColor());
  cairo_set_line_width(cr, bw);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void PaintUpDown(Canvas& cv, const ui::UpDown& u, const Box& b) {
  // The upper half gets the rounded-down height and the lower half the rest. For example, height
  // 21 splits into 10 and 11.
  Box up{b.x, b.y, b.w, b.h / 2}, down{b.x, b.y + b.h / 2, b.w, b.h - b.h / 2};
  COLORREF arrow = u.IsEnabledChain() ? Sys(gdi::COLOR_BTNTEXT) : Sys(gdi::COLOR_GRAYTEXT);
  for (const Box& part : {up, down}) {
    cv.Fill(part, Sys(gdi::COLOR_BTNFACE));
    Raised(cv, part);
  }
  Arrow(cv, up, -1, arrow);
  Arrow(cv, down, 1, arrow);
}

void PaintPictureBox(Canvas& cv, const ui::PictureBox& p, const Box& b) {
  // Only background and border are painted here.
  cv.Fill(b, p.BackColor());
  ControlBorder(cv, b, p.BorderStyle(), p.Appearance());
}

// A control of a kind this picture does not know (the host's own input controls): its box, border
// and text.
void PaintOther(Canvas& cv, const ui::Control& c, const Box& b) {
  cv.Fill(b, c.BackColor());
  // The text is DumpText, centred vertically, with one pixel of margin inside the border.
  Box inner = Inset(ControlBorder(cv, b, c.BorderStyle(), c.Appearance()), 1);
  TextSpec style = SpecFor(c, c.ForeColor());
  style.vAlign = 1;
  ClipGuard clip(cv, inner);
  DrawText(cv, c.DumpText(), inner, style);
}

}  // namespace picture::detail
