// The flex grid: its cells with their colours and rules, the focus, the scroll bars and the border.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/picture/detail.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/screen.h"

namespace picture::detail {

namespace {

// Commas are dropped and leading and trailing spaces are ignored; the text counts as a number only
// when `strtod` consumes all the rest. For example, "1,234.50 " passes, while "12 kg", "" and "
// " do not.
bool LooksNumeric(const std::string& text) {
  std::string s;
  for (char ch : text)
    if (ch != ',') s += ch;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const char* begin = s.c_str() + start;
  char* end = nullptr;
  std::strtod(begin, &end);
  return end != begin && *end == '\0';
}

// Both end buttons are as thick as the bar but at most half its length. A thumb is drawn only when
// the track between them is at least 8 pixels, and it is the bar's thickness long, bounded by the
// track and at least 8. For example, a 17 × 200 vertical bar at position 0.5 has a 166-pixel
// track, a 17-pixel thumb and an offset of lround(0.5 × 149) = 75.
void DrawScrollBar(Canvas& cv, const Box& bar, bool vertical, double position) {
  cv.Fill(bar, Sys(gdi::COLOR_SCROLLBAR));
  int len = vertical ? bar.h : bar.w, thick = vertical ? bar.w : bar.h;
  int button = std::min(thick, len / 2);
  Box first = vertical ? Box{bar.x, bar.y, bar.w, button} : Box{bar.x, bar.y, button, bar.h};
  Box last = vertical ? Box{bar.x, bar.bottom() - button, bar.w, button} : Box{bar.right() - button, bar.y, button, bar.h};
  for (const Box& part : {first, last}) {
    cv.Fill(part, Sys(gdi::COLOR_BTNFACE));
    Raised(cv, part);
  }
  COLORREF arrow = Sys(gdi::COLOR_BTNTEXT);
  if (vertical) {
    Arrow(cv, first, -1, arrow);
    Arrow(cv, last, 1, arrow);
  } else {
    // Sideways arrows: columns instead of rows.
    for (int i = 0; i < 4; ++i) {
      int cy = first.y + first.h / 2;
      cv.VLine(first.x + first.w / 2 - 2 + i, cy - i, cy + i + 1, arrow);
      int cy2 = last.y + last.h / 2;
      cv.VLine(last.x + last.w / 2 + 1 - i, cy2 - i, cy2 + i + 1, arrow);
    }
  }
  int track = len - 2 * button;
  if (track >= 8) {
    int thumbLen = std::max(8, std::min(track, thick));
    int offset = static_cast<int>(std::lround(std::clamp(position, 0.0, 1.0) * (track - thumbLen)));
    Box thumb = vertical ? Box{bar.x, bar.y + button + offset, bar.w, thumbLen}
                         : Box{bar.x + button + offset, bar.y, thumbLen, bar.h};
    cv.Fill(thumb, Sys(gdi::COLOR_BTNFACE));
    Raised(cv, thumb);
  }
}

}  // namespace

// The whole box takes the background colour first. Cells are clipped to the part the grid reports
// as visible.
void PaintGrid(Canvas& cv, const ui::FlexGrid& g, const Box& b) {
  cv.Fill(b, g.BackColorBkg());
  const double visW = g.VisibleWidth(), visH = g.VisibleHeight();
  Box view = Intersect(b, Box{b.x, b.y, PxX(visW), PxY(visH)});
  const long rows = g.Rows(), cols = g.Cols();
  const long fixedRows = g.FixedRows(), fixedCols = g.FixedCols();
  const bool focused = g.HasFocus();
  const bool highlight = g.HighLight() == ui::flexHighlightAlways || (g.HighLight() == ui::flexHighlightWithFocus && focused);
  // The selection range is normalised, whichever end the cursor is at.
  const long r0 = std::min(g.Row(), g.RowSel()), r1 = std::max(g.Row(), g.RowSel());
  const long c0 = std::min(g.Col(), g.ColSel()), c1 = std::max(g.Col(), g.ColSel());

  // Rows and columns in screen order: the fixed ones, then the scrolling ones from TopRow / LeftCol on.
  auto order = [](long fixed, long first, long count) {
    std::vector<long> out;
    for (long i = 0; i < std::min(fixed, count); ++i) out.push_back(i);
    for (long i = std::max(first, fixed); i < count; ++i) out.push_back(i);
    return out;
  };
  // A grid without rows or without columns draws no cells.
  std::vector<long> rowOrder = rows > 0 && cols > 0 ? order(fixedRows, g.TopRow(), rows) : std::vector<long>{};
  std::vector<long> colOrder = rows > 0 && cols > 0 ? order(fixedCols, g.LeftCol(), cols) : std::vector<long>{};

  ClipGuard clip(cv, view);
  Box focusCell;
  for (long r : rowOrder) {
    const double top = static_cast<double>(g.RowPos(r)), height = static_cast<double>(g.RowHeight(r));
    // Rows are taken in screen order, so the first one that starts beyond the visible height ends
    // the loop; rows of no height are skipped.
    if (top >= visH) break;
    if (height <= 0) continue;
    const int y0 = b.y + PxY(top), y1 = b.y + PxY(top + height);
    for (long c : colOrder) {
      const double left = static_cast<double>(g.ColPos(c)), width = static_cast<double>(g.ColWidth(c));
      if (left >= visW) break;
      if (width <= 0) continue;
      // Both edges come from rounded positions, so neighbouring cells meet without gaps or
      // overlaps.
      const int x0 = b.x + PxX(left), x1 = b.x + PxX(left + width);
      Box cell{x0, y0, x1 - x0, y1 - y0};
      const bool fixed = r < fixedRows || c < fixedCols;
      const bool current = r == g.Row() && c == g.Col();
      const bool byRow = g.SelectionMode() != ui::flexSelectionFree;
      // In free selection mode the current cell keeps its own colours inside the selected range;
      // other modes highlight it too.
      const bool selected = !fixed && highlight && r >= r0 && r <= r1 && c >= c0 && c <= c1 && (!current || byRow);
      COLORREF back = selected ? Resolve(g.BackColorSel()) : g.EffectiveBackColor(r, c);
      COLORREF fore = selected ? Resolve(g.ForeColorSel()) : g.EffectiveForeColor(r, c);
      cv.Fill(cell, back);

      // Rules along the right and bottom edges of each cell, inside it.
      const int lines = fixed ? g.GridLinesFixed() : g.GridLines();
      const COLORREF ruleColor = fixed ? g.GridColorFixed() : g.GridColor();
      Box content = cell;
      // With single rules the text area loses the last column and row, which hold the rules.
      if (lines == 1) {
        cv.HLine(cell.x, cell.right(), cell.bottom() - 1, ruleColor);
        cv.VLine(cell.right() - 1, cell.y, cell.bottom(), ruleColor);
        content = Box{cell.x, cell.y, cell.w - 1, cell.h - 1};
      } else if (lines == 2 || lines == 3) {
        // Both 3-D kinds give the header cells their button look.
        cv.Ring(cell, Sys(gdi::COLOR_BTNHIGHLIGHT), Sys(gdi::COLOR_BTNSHADOW));
        content = Inset(cell, 1);
      }

      const std::string& text = g.TextMatrix(r, c);
      if (!text.empty()) {
        int align = g.ColAlignment(c);
        if (r < fixedRows && g.FixedAlignment(c) >= 0) align = g.FixedAlignment(c);
        TextSpec style;
        style.font = &g.Font();
        style.color = fore;
        style.wrap = g.WordWrap();
        // General or out-of-range alignment puts numbers on the right and other text on the left,
        // vertically centred. Otherwise the value holds horizontal as `align / 3` and vertical as
        // `align % 3`; for example, 4 centres both ways.
        if (align < 0 || align >= ui::flexAlignGeneral) {
          style.hAlign = LooksNumeric(text) ? 2 : 0;
          style.vAlign = 1;
        } else {
          style.hAlign = align / 3;
          style.vAlign = align % 3;
        }
        // Text gets two pixels of padding at each side and is clipped to the cell's content.
        Box area{content.x + 2, content.y, content.w - 4, content.h};
        ClipGuard cellClip(cv, content);
        std::string shown = text;
        if (!style.wrap) std::replace(shown.begin(), shown.end(), '\n', ' ');
        DrawText(cv, shown, area, style);
      }
      // The focus goes to the content of the current cell if it is a scrolling cell that was
      // drawn.
      if (current && !fixed) focusCell = content;
    }
  }
  if (focused && g.FocusRect() != 0 && !focusCell.empty()) {
    cv.FocusRect(focusCell);
    // Focus style 2 adds a second dotted rectangle one pixel inside the first.
    if (g.FocusRect() == 2) cv.FocusRect(Inset(focusCell, 1));
  }
}

// When both scroll bars show, each is shortened by the other's thickness and the corner square is
// filled with the button face colour.
void PaintGridChrome(Canvas& cv, const ui::FlexGrid& g, const Box& b) {
  const bool v = g.VScrollBarShown(), h = g.HScrollBarShown();
  const int vw = PxX(ui::Screen::VScrollBarWidth()), hh = PxY(ui::Screen::HScrollBarHeight());
  // At least 1, so the position never divides by zero. For example, 20 rows with 1 fixed and
  // TopRow 10 give 9 / 18 = 0.5.
  const long scrollRows = std::max(1L, g.Rows() - g.FixedRows() - 1);
  const long scrollCols = std::max(1L, g.Cols() - g.FixedCols() - 1);
  if (v)
    DrawScrollBar(cv, Box{b.right() - vw, b.y, vw, b.h - (h ? hh : 0)}, true,
                  static_cast<double>(g.TopRow() - g.FixedRows()) / static_cast<double>(scrollRows));
  if (h)
    DrawScrollBar(cv, Box{b.x, b.bottom() - hh, b.w - (v ? vw : 0), hh}, false,
                  static_cast<double>(g.LeftCol() - g.FixedCols()) / static_cast<double>(scrollCols));
  if (v && h) cv.Fill(Box{b.right() - vw, b.bottom() - hh, vw, hh}, Sys(gdi::COLOR_BTNFACE));
  // The platform gives the grid no client inset, so its border lies over the outermost pixels.
  if (g.BorderStyle() != 0) cv.Frame(b, g.Appearance() == 0 ? Sys(gdi::COLOR_WINDOWFRAME) : Sys(gdi::COLOR_BTNSHADOW));
}

}  // namespace picture::detail
