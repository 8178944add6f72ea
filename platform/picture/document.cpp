// Documents on A4 pages, written as PDF with cairo in the face the pictures use.
#include "platform/picture/document.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/picture/detail.h"

namespace picture {

namespace {

// Points (1/72 inch).
constexpr double kA4Width = 595.28, kA4Height = 841.89;
constexpr double kMargin = 40;
constexpr double kTitleSize = 18, kTextSize = 9.5;
constexpr double kLine = 16;  // height of a head line and of a table row

// Owns the cairo PDF surface and context for one document; the constructor opens the file and
// `Write` draws every page and finishes it, so it is called once per object. `width_` and
// `height_` are declared before `surface_` and so are set first; reordering the fields would
// create the surface with unset sizes.
class Pages {
 public:
  Pages(const Document& doc, const std::string& path)
      : doc_(doc),
        width_(doc.landscape ? kA4Height : kA4Width),
        height_(doc.landscape ? kA4Width : kA4Height),
        surface_(cairo_pdf_surface_create(path.c_str(), width_, height_)),
        cr_(cairo_create(surface_)) {
    detail::ReleaseFontCachesAtExit();
    // cairo hands back an error surface rather than null, so its status is the only sign that the
    // file could not be opened.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write the document " + path);
    cairo_select_font_face(cr_, detail::FaceName().c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, doc.title.c_str());
  }
  ~Pages() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;

  // Each column gets its share of the table width in proportion to its width, with anything below
  // 0.1 counted as 0.1. For example, widths 1, 2 and 1 on a portrait page share 595.28 − 80 =
  // 515.28 points as 128.82, 257.64 and 128.82.
  void Write() {
    double widths = 0;
    for (const DocumentColumn& c : doc_.columns) widths += std::max(c.width, 0.1);
    const double tableWidth = width_ - 2 * kMargin;
    for (const DocumentColumn& c : doc_.columns) columnWidths_.push_back(tableWidth * std::max(c.width, 0.1) / widths);

    std::size_t row = 0;
    int page = 1;
    // A do-while always makes at least one page, so a document without rows still shows its title,
    // head, captions, totals and foot.
    do {
      double y = PageTop(page == 1);
      if (page == 1 && !doc_.stamp.empty()) Stamp();
      y = TableHeader(y);
      // Every page keeps three lines plus the foot free below the rows, which is room for the
      // totals row and the foot on whichever page the rows run out. For example, portrait with a
      // one-line foot gives 841.89 − 40 − 48 − 16 = 737.89.
      const double bottom = height_ - kMargin - 3 * kLine - FootHeight();
      while (row < doc_.rows.size() && y + kLine <= bottom) y = TableRow(y, doc_.rows[row++], false);
      // Totals and foot come only on the page where the last row was placed.
      if (row >= doc_.rows.size()) {
        if (!doc_.totals.empty()) y = TableRow(y, doc_.totals, true);
        Foot(y + kLine / 2);
      }
      PageNumber(page);
      cairo_show_page(cr_);
      ++page;
    } while (row < doc_.rows.size());
    // Write errors can surface when the surface is finished, so the status is checked again only
    // after it.
    cairo_surface_finish(surface_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("the document was not written");
  }

 private:
  // `align` 0 is left, 1 centred and 2 right within `width`, measured by the text's advance. The
  // clip box runs from two points above the font size to four below the baseline, so overlong text
  // is cut at its box; save and restore keep that clip to this call.
  void Text(const std::string& text, double x, double y, double size, double width, int align) {
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    double left = x;
    if (align == 1) left = x + (width - e.x_advance) / 2;
    if (align == 2) left = x + width - e.x_advance;
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y - size - 2, width, size + 6);
    cairo_clip(cr_);
    cairo_move_to(cr_, left, y);
    cairo_show_text(cr_, text.c_str());
    cairo_restore(cr_);
  }

  // Draws the title centred, with a rule under the middle half of the width. Only the first page
  // adds the head pairs, and it returns the y where the table starts.
  double PageTop(bool first) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    double y = kMargin + kTitleSize;
    Text(doc_.title, kMargin, y, kTitleSize, width_ - 2 * kMargin, 1);
    y += 6;
    cairo_set_line_width(cr_, 0.8);
    const double half = (width_ - 2 * kMargin) / 2;
    cairo_move_to(cr_, kMargin + half / 2, y);
    cairo_line_to(cr_, kMargin + half * 1.5, y);
    cairo_stroke(cr_);
    y += kLine;
    if (!first) return y;
    for (std::size_t i = 0; i < doc_.head.size(); ++i) {
      // Even entries go in the left half and odd ones in the right. y moves down after each odd
      // entry and after the last one, so three entries take two lines.
      const double x = kMargin + (i % 2) * half;
      Text(doc_.head[i].first + "：" + doc_.head[i].second, x, y, kTextSize, half - 8, 0);
      if (i % 2 == 1 || i + 1 == doc_.head.size()) y += kLine;
    }
    return y + kLine / 2;
  }

  double TableHeader(double y) { return TableRow(y, captions(), true); }

  std::vector<std::string> captions() const {
    std::vector<std::string> out;
    for (const DocumentColumn& c : doc_.columns) out.push_back(c.caption);
    return out;
  }

  // Each cell is outlined and its text sits 4.5 points above the row's bottom with 3 points of
  // padding. Missing cells are drawn empty and surplus cells are ignored. Bold rows (captions,
  // totals) are centred; other rows are right-aligned in `rightAligned` columns and left-aligned
  // elsewhere.
  double TableRow(double y, const std::vector<std::string>& cells, bool bold) {
    double x = kMargin;
    cairo_set_line_width(cr_, bold ? 0.8 : 0.4);
    for (std::size_t c = 0; c < columnWidths_.size(); ++c) {
      const double w = columnWidths_[c];
      cairo_rectangle(cr_, x, y, w, kLine);
      cairo_stroke(cr_);
      const std::string& text = c < cells.size() ? cells[c] : empty_;
      Text(text, x + 3, y + kLine - 4.5, kTextSize, w - 6, doc_.columns[c].rightAligned && !bold ? 2 : bold ? 1 : 0);
      x += w;
    }
    return y + kLine;
  }

  // A piece of the foot: its text, where it starts and its line.
  struct FootPiece {
    std::string text;
    double x = 0, width = 0;
    int line = 0;
  };

  double Advance(const std::string& text, double size) {
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
  }

  // The foot's fields from left to right in quarters of the width: a field takes as many quarters as
  // its text needs (a whole line at most) and starts a new line when the quarters left are too few.
  std::vector<FootPiece> FootLayout() {
    // A field needs its text's advance plus the gap, rounded up to whole quarters, and it is given
    // that many quarters less the gap. For example, a 150-point text against a 128.82-point
    // quarter needs ceil(156 / 128.82) = 2 quarters and is given 251.64 points.
    const double quarter = (width_ - 2 * kMargin) / 4, gap = 6;
    std::vector<FootPiece> pieces;
    int line = 0, used = 0;
    for (const auto& [caption, value] : doc_.foot) {
      std::string text = caption + "：" + value;
      const int quarters = std::min(4, static_cast<int>(std::ceil((Advance(text, kTextSize) + gap) / quarter)));
      if (used + quarters > 4) {
        ++line;
        used = 0;
      }
      pieces.push_back({std::move(text), kMargin + used * quarter, quarters * quarter - gap, line});
      used += quarters;
    }
    return pieces;
  }

  // One line per foot line used, or nothing when the foot has no fields.
  double FootHeight() {
    const std::vector<FootPiece> pieces = FootLayout();
    return pieces.empty() ? 0 : (pieces.back().line + 1) * kLine;
  }

  // The foot begins one line below `y`, each piece on its own line.
  void Foot(double y) {
    y += kLine;
    for (const FootPiece& piece : FootLayout()) Text(piece.text, piece.x, y + piece.line * kLine, kTextSize, piece.width, 0);
  }

  void PageNumber(int page) {
    Text("第 " + std::to_string(page) + " 页", kMargin, height_ - kMargin / 2, 8, width_ - 2 * kMargin, 1);
  }

  // A red 110 × 44 box near the top right corner with the stamp text centred in it at size 24. It
  // is drawn after the title on the first page only.
  void Stamp() {
    cairo_save(cr_);
    cairo_set_source_rgb(cr_, 0.85, 0.1, 0.1);
    cairo_set_line_width(cr_, 2.5);
    const double x = width_ - kMargin - 120, y = kMargin + 10;
    cairo_rectangle(cr_, x, y, 110, 44);
    cairo_stroke(cr_);
    Text(doc_.stamp, x, y + 32, 24, 110, 1);
    cairo_restore(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }

  // Only a reference is held, so the document must outlive this object.
  const Document& doc_;
  double width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  // Filled by `Write` before any row is drawn; `TableRow` draws one cell per entry.
  std::vector<double> columnWidths_;
  // Stands in for cells that a short row does not have.
  std::string empty_;
};

}  // namespace

void WritePdf(const Document& document, const std::string& pdfPath) {
  if (document.columns.empty()) throw std::runtime_error("a document needs at least one column");
  // Written beside the target first, so that a failed print leaves an earlier file as it was.
  const std::string partial = pdfPath + ".partial";
  try {
    // The temporary is destroyed at the end of this statement, closing the file before the rename.
    Pages(document, partial).Write();
  } catch (...) {
    // On any failure the partial file is removed and the same exception goes on.
    std::remove(partial.c_str());
    throw;
  }
  std::error_code ec;
  // Only a completely written file is renamed onto the target path.
  std::filesystem::rename(partial, pdfPath, ec);
  if (ec) {
    std::remove(partial.c_str());
    throw std::runtime_error("cannot write the document " + pdfPath + ": " + ec.message());
  }
}

}  // namespace picture
