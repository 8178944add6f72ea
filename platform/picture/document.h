// A printed document for a person to read: a title, a block of captioned head values, a table with
// its column captions, lines and totals row, and a foot, laid out on A4 pages and written as a PDF
// file. The reference host's print engine prints bills with it.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace picture {

struct DocumentColumn {
  std::string caption;
  double width = 1;        // relative to the other columns'
  bool rightAligned = false;  // numbers
};

struct Document {
  std::string title;
  // Caption and value, laid out two to a line.
  std::vector<std::pair<std::string, std::string>> head;
  std::vector<DocumentColumn> columns;
  std::vector<std::vector<std::string>> rows;  // one text per column
  std::vector<std::string> totals;             // the totals row (empty: none)
  std::vector<std::pair<std::string, std::string>> foot;
  std::string stamp;                           // drawn across the first page when not empty ("作废")
  bool landscape = false;
};

// Writes the document to `pdfPath`, as many pages as its lines need; every page repeats the title
// and the column captions and carries its page number. Throws std::runtime_error when the file
// cannot be written; an existing file is replaced only by a complete document.
void WritePdf(const Document& document, const std::string& pdfPath);

}  // namespace picture
