// Reading and writing the bill's grid cells in their display form, and the row operations built on
// them. A number cell holds the absolute value in its column's format, red for a negative value,
// nothing for zero.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/environment.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"

namespace brennick {

using host::Long;

namespace {

constexpr ui::COLORREF kBlack = ui::RGB(0, 0, 0);
constexpr ui::COLORREF kGrey = ui::RGB(192, 192, 192);
constexpr ui::COLORREF kWhite = ui::RGB(255, 255, 255);

// Notes the grid's current cell and makes it current again when the scope ends.
class CellGuard {
 public:
  CellGuard(ui::FlexGrid& grid, bool active) : grid_(grid), active_(active), row_(grid.Row()), col_(grid.Col()) {}
  ~CellGuard() {
    if (!active_) return;
    if (row_ < grid_.Rows()) grid_.Row(row_);
    if (col_ < grid_.Cols()) grid_.Col(col_);
  }
  CellGuard(const CellGuard&) = delete;
  CellGuard& operator=(const CellGuard&) = delete;

 private:
  ui::FlexGrid& grid_;
  bool active_;
  long row_;
  long col_;
};

// Switches the grid's redraw off for the scope.
class RedrawGuard {
 public:
  explicit RedrawGuard(ui::FlexGrid& grid) : grid_(grid), saved_(grid.Redraw()) { grid_.Redraw(false); }
  ~RedrawGuard() { grid_.Redraw(saved_); }
  RedrawGuard(const RedrawGuard&) = delete;
  RedrawGuard& operator=(const RedrawGuard&) = delete;

 private:
  ui::FlexGrid& grid_;
  bool saved_;
};

bool outside(const ui::FlexGrid& grid, Long row, Long col) {
  return row < 0 || col < 0 || row >= grid.Rows() || col >= grid.Cols();
}

// A column counts as a number column when it is right-aligned; `col` is one of the grid's.
bool numberColumn(const ui::FlexGrid& grid, Long col) { return grid.ColAlignment(col) == ui::flexAlignRightCenter; }

std::string commasOut(std::string text) {
  std::erase(text, ',');
  return text;
}

void makeCurrent(ui::FlexGrid& grid, Long row, Long col) {
  if (grid.Row() != row) grid.Row(row);
  if (grid.Col() != col) grid.Col(col);
}

}  // namespace

bool clsOrder::IsNumberColumn(Long lngCol) {
  ui::FlexGrid& grid = Window().GrdCol;
  return lngCol >= 0 && lngCol < grid.Cols() && numberColumn(grid, lngCol);
}

void clsOrder::setGrdAlign() {
  ui::FlexGrid& grid = Window().GrdCol;
  for (long c = 0; c < grid.Cols() && c < GridColumnCount(); ++c)
    if (GridColumn(static_cast<int>(c)).lngKind == FieldKind::Number) grid.ColAlignment(c, ui::flexAlignRightCenter);
}

namespace numbers_by_text {

// The host's answers by text: a cell's number or ID is short, so most texts sit in a small open table
// (no node to chase, no allocation); a longer text goes to a map.
template <class Value>
class AnswersByText {
 public:
  const Value* find(const std::string& text) const {
    if (text.size() == 1) {
      const OneCharacter& one = oneCharacter_[static_cast<unsigned char>(text[0])];
      return one.known ? &one.value : nullptr;
    }
    if (text.size() > kShort) {
      const auto it = longer_.find(text);
      return it == longer_.end() ? nullptr : &it->second;
    }
    if (slots_.empty()) return nullptr;
    const Key key = keyOf(text);
    for (std::size_t i = hashOf(key) & mask();; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (same(slot.key, key)) return &slot.value;
      if (slot.key[0] == kEmpty) return nullptr;
    }
  }

  void add(const std::string& text, Value value) {
    if (text.size() == 1) {
      oneCharacter_[static_cast<unsigned char>(text[0])] = {true, value};
      return;
    }
    if (text.size() > kShort) {
      longer_.emplace(text, value);
      return;
    }
    if ((used_ + 1) * 2 > slots_.size()) grow();
    place(keyOf(text), value);
    ++used_;
  }

 private:
  // A short text as three words: its size in the first byte, then its bytes, then zeros. No text's key
  // has the empty slot's first word (a size above kShort).
  using Key = std::array<std::uint64_t, 3>;
  static constexpr std::size_t kShort = sizeof(Key) - 1;
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  struct Slot {
    Key key{kEmpty, 0, 0};
    Value value{};
  };

  // The text's bytes are copied in pieces of fixed sizes, with no call: a save looks up a cell's text for
  // every number it reads, and most are a few bytes.
  template <std::size_t Size>
  static void piece(std::size_t n, unsigned char*& to, const char*& from) {
    if (!(n & Size)) return;
    std::memcpy(to, from, Size);
    to += Size;
    from += Size;
  }
  static Key keyOf(const std::string& text) {
    unsigned char bytes[sizeof(Key)] = {};
    const std::size_t n = text.size();
    bytes[0] = static_cast<unsigned char>(n);
    unsigned char* to = bytes + 1;
    const char* from = text.data();
    piece<16>(n, to, from);
    piece<8>(n, to, from);
    piece<4>(n, to, from);
    piece<2>(n, to, from);
    piece<1>(n, to, from);
    Key key;
    std::memcpy(key.data(), bytes, sizeof key);
    return key;
  }
  static bool same(const Key& a, const Key& b) { return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0; }
  static std::size_t hashOf(const Key& key) {
    std::uint64_t h =
        (key[0] * 0x9E3779B97F4A7C15ull) ^ (key[1] * 0xC2B2AE3D27D4EB4Full) ^ (key[2] * 0x165667B19E3779F9ull);
    h = (h ^ (h >> 32)) * 0xD6E8FEB86659FD93ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
  std::size_t mask() const { return slots_.size() - 1; }

  void place(const Key& key, Value value) {
    std::size_t i = hashOf(key) & mask();
    while (slots_[i].key[0] != kEmpty) i = (i + 1) & mask();
    slots_[i].key = key;
    slots_[i].value = value;
  }

  void grow() {
    std::vector<Slot> before = std::move(slots_);
    slots_.assign(before.empty() ? 256 : before.size() * 2, Slot{});
    for (const Slot& slot : before)
      if (slot.key[0] != kEmpty) place(slot.key, slot.value);
  }

  // Texts of one character ("0" in an empty ID cell, "1" for the first unit) by that character: most of
  // what a save converts.
  struct OneCharacter {
    bool known = false;
    Value value{};
  };
  std::array<OneCharacter, 256> oneCharacter_{};
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::unordered_map<std::string, Value> longer_;
};

}  // namespace numbers_by_text

// The host's conversions made during the running operation, by text.
struct clsOrder::NumberConversions {
  numbers_by_text::AnswersByText<double> numbers;
  numbers_by_text::AnswersByText<Long> wholeNumbers;
};

namespace {

// The kept answer for the text, or the host's, kept.
template <class T, class Ask>
T KeptOrAsked(numbers_by_text::AnswersByText<T>& made, const std::string& text, Ask ask) {
  if (const T* kept = made.find(text)) return *kept;
  const T value = ask(text);
  made.add(text, value);
  return value;
}

}  // namespace

double clsOrder::NumberOfText(const std::string& text) {
  if (recordOperations_ == 0) return ModulePublic::StrToDbl(text);
  if (!numberConversions_) numberConversions_ = std::make_shared<NumberConversions>();
  return KeptOrAsked(numberConversions_->numbers, text, [](const std::string& t) { return ModulePublic::StrToDbl(t); });
}

Long clsOrder::WholeNumberOfText(const std::string& text) {
  if (recordOperations_ == 0) return ModulePublic::StrToLng(text);
  if (!numberConversions_) numberConversions_ = std::make_shared<NumberConversions>();
  return KeptOrAsked(numberConversions_->wholeNumbers, text,
                     [](const std::string& t) { return ModulePublic::StrToLng(t); });
}

std::string clsOrder::strGrdCell(Long lngRow, Long lngCol, bool blnBackRowCol) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (outside(grid, lngRow, lngCol)) return {};
  const std::string& shown = grid.TextMatrix(lngRow, lngCol);
  if (!numberColumn(grid, lngCol)) return shown;
  if (shown.empty() || NumberOfText(shown) == 0) return {};
  // The sign lives in the cell's colour. A reader that wants the current cell back reads it where it
  // stands; one that does not ends on the cell, as reading through the current cell leaves it.
  if (blnBackRowCol) return commasOut(grid.CellForeColorAt(lngRow, lngCol) == kRed ? "-" + shown : shown);
  RestoreOnExit painting(blnRefresh, false);
  makeCurrent(grid, lngRow, lngCol);
  std::string text = grid.CellForeColor() == kRed ? "-" + grid.Text() : grid.Text();
  return commasOut(std::move(text));
}

double clsOrder::dblGrdCell(Long lngRow, Long lngCol) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (outside(grid, lngRow, lngCol)) return 0;
  const std::string& shown = grid.TextMatrix(lngRow, lngCol);
  if (shown.empty()) return 0;  // the host's conversion of an empty text
  if (!numberColumn(grid, lngCol)) return NumberOfText(shown);
  const double value = NumberOfText(shown);
  if (value == 0) return 0;
  // The host reads thousands separators, so the shown text converts as its plain form does; only
  // the sign from the colour is left to the host.
  if (grid.CellForeColorAt(lngRow, lngCol) != kRed) return value;
  return NumberOfText(withoutCommas("-" + shown));
}

Long clsOrder::lngGrdCell(Long lngRow, Long lngCol) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (outside(grid, lngRow, lngCol)) return 0;
  const std::string& shown = grid.TextMatrix(lngRow, lngCol);
  if (shown.empty()) return 0;  // the host's conversion of an empty text
  if (!numberColumn(grid, lngCol)) return WholeNumberOfText(shown);
  return WholeNumberOfText(strGrdCell(lngRow, lngCol, true));
}

void clsOrder::WriteGrd(const std::string& strText, Long lngRow, Long lngCol, bool blnBackRowCol) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (outside(grid, lngRow, lngCol)) return;
  std::string text = hostsvc::Trim(strText);
  CellGuard back(grid, blnBackRowCol);
  RestoreOnExit painting(blnRefresh, false);

  if (HasNumberFormat(static_cast<int>(lngCol))) {
    std::string format;
    switch (lngCol) {
      case BillGrid::colQuantity:
        format = ModulePublic::DecimalFormat(ModulePublic::StrToLng(grid.TextMatrix(lngRow, BillGrid::colUnitDigits)));
        break;
      case BillGrid::colPrice:
      case BillGrid::colPriceTax:
        format = strPriceDec_;
        break;
      case BillGrid::colDiscountRate:
        format = ModulePublic::DiscountFormat();
        break;
      case BillGrid::colCurrAmount:
      case BillGrid::colCurrAmountTax:
      case BillGrid::colCurrTax:
        format = strCurDec;
        break;
      default:
        format = strLocalCurDec_;
        break;
    }
    text = txt::Format(ModulePublic::StrToDbl(text), format);
  }

  if (!text.empty() && IsNumberColumn(lngCol)) {
    makeCurrent(grid, lngRow, lngCol);
    bool negative = false;
    if (text.front() == '-') {
      negative = true;
      text.erase(0, 1);
    }
    const double value = txt::Val(text);
    if (value == 0) {
      // Zero, and a text that is no number, show as an empty cell (a lone "-" included).
      if (grid.CellForeColor() != kBlack) grid.CellForeColor(kBlack);
      text.clear();
    } else {
      const ui::COLORREF wanted = negative ? kRed : kBlack;
      if (grid.CellForeColor() != wanted) grid.CellForeColor(wanted);
      if (value > 0 && value < 1 && text.size() > 1 && text.front() != '0') text.insert(0, "0");
    }
    grid.TextMatrix(lngRow, lngCol, text);
    return;
  }
  // A written plan link never stands: only a row that moves carries one along (MoveCellsDown).
  grid.TextMatrix(lngRow, lngCol, lngCol == BillGrid::colPlanID ? std::string() : text);
}

double clsOrder::dblTotalOfCol(host::Integer intCol) {
  ui::FlexGrid& grid = Window().GrdCol;
  CellGuard back(grid, true);
  RestoreOnExit painting(blnRefresh, false);
  double sum = 0;
  for (long r = 1; r < grid.Rows(); ++r) sum += ModulePublic::StrToDbl(strGrdCell(r, intCol, false));
  return sum;
}

bool clsOrder::blnNotNullRow(Long lngRow) { return lngGrdCell(lngRow, GridColumn(BillGrid::colItem).bytIDColumn) != 0; }

Long clsOrder::lngSumOfColWidth() {
  ui::FlexGrid& grid = Window().GrdCol;
  Long sum = 0;
  for (long c = 0; c < grid.Cols(); ++c) sum += static_cast<Long>(grid.ColWidth(c));
  return sum;
}

void clsOrder::SetColblnReadonly(Long ColID, bool blnReadOnly) {
  GridColumn(static_cast<int>(ColID)).blnReadOnly = blnReadOnly;
  ColIsGray(static_cast<host::Integer>(ColID), blnReadOnly);
}

void clsOrder::ColIsGray(host::Integer intColNo, bool blnReadOnly) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (intColNo < 0 || intColNo >= grid.Cols()) return;
  CellGuard back(grid, true);
  RestoreOnExit painting(blnRefresh, false);
  RestoreOnExit binding(blnCtrlBinding, false);
  for (long r = 1; r < grid.Rows(); ++r) {
    makeCurrent(grid, r, intColNo);
    grid.CellBackColor(blnReadOnly ? kGrey : kWhite);
  }
}

void clsOrder::MoveCellsDown(Long fromRow) {
  // The empty line appended last takes the place: every line below moves down whole, with its texts,
  // colours and links (the material plan of column 75 included).
  ui::FlexGrid& grid = Window().GrdCol;
  grid.RowPosition(grid.Rows() - 1, fromRow);
}

void clsOrder::InsertARow(bool blnBeforeOrAppend, bool blnSetItem) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  if (w.chkPrint.Exists(2) && w.chkPrint(2).Value() == 1) return;
  if (!blnBeforeOrAppend && grid.Rows() > 1 && !blnNotNullRow(grid.Rows() - 1)) return;
  if (bytRegion == InputRegion::GridCell && ctlCurInput_) ParkInput(*ctlCurInput_, -32000, -32000);
  // The lines' records are brought up to the lines before they move down with them.
  const bool recordsMove = blnSetItem && blnBeforeOrAppend;
  if (recordsMove) setChangedItemproperty();
  // The kept totals, brought up to the grid now, move with the lines below (reading every line again for
  // one empty line would cost what the bill's size does).
  const bool totalsFresh = grid.Rows() > 1 && blnBeforeOrAppend;
  if (totalsFresh) RefreshRowTotals();
  long added = 0;
  {
    RedrawGuard redraw(grid);
    CellGuard back(grid, true);
    RestoreOnExit binding(blnCtrlBinding, false);
    if (grid.Rows() <= 1 || !blnBeforeOrAppend) {
      grid.Rows(grid.Rows() + 1);
      added = grid.Rows() - 1;
    } else {
      // The header row stays where it is: a line inserted "before" it goes before the first line.
      const Long at = std::max<Long>(static_cast<Long>(grid.Row()), static_cast<Long>(grid.FixedRows()));
      if (!IsPurchase()) ModulePublic::ShiftDiscountRows(colDiscountRows_, at, -1);
      grid.Rows(grid.Rows() + 1);
      MoveCellsDown(at);
      added = at;
    }
    for (long c = 1; c < grid.Cols() && c < GridColumnCount(); ++c) {
      if (!GridColumn(static_cast<int>(c)).blnReadOnly) continue;
      makeCurrent(grid, added, c);
      grid.CellBackColor(kGrey);
    }
  }
  RowTotalsFollowInsert(added, totalsFresh);
  if (grid.Rows() == 2) grdCol_EnterCell();
  if (!blnSetItem) return;
  if (recordsMove) {
    // The lines below moved down with their records: only the new line's record is asked of the host
    // (asking again for every line would ask the host for every item of the bill to insert one empty line).
    const auto at = static_cast<std::size_t>(added);
    if (mItemInfo_.size() > at) mItemInfo_.insert(at);
    setRowItemproperty(added);
    NoteItemRecordsMatch();
  } else {
    mItemInfo_.resize(static_cast<std::size_t>(grid.Rows()));
  }
}

bool clsOrder::blnDeleteARow(Long lngRow) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  // The header row is no line.
  if (lngRow < 1 || lngRow >= grid.Rows()) return false;
  if (!IsPurchase()) ModulePublic::ShiftDiscountRows(colDiscountRows_, lngRow, 0);
  if (grid.Rows() <= 2) {
    // The only line becomes an empty one in its place (a closed bill takes no new line, so it is not
    // made again): the grid keeps one line, its record and the input's place stay sound.
    RestoreOnExit binding(blnCtrlBinding, false);
    for (long c = 0; c < grid.Cols(); ++c) WriteGrd("", 1, c, false);
    mItemInfo_.resize(static_cast<std::size_t>(grid.Rows()));
    mItemInfo_[1] = host::ItemInfoRecord{};
    grid.Row(1);
  }
  blnIsChanged = true;
  return true;
}

void clsOrder::RemoveARow(Long lngRow) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (lngRow < 1 || lngRow >= grid.Rows()) return;
  const bool onlyLine = grid.Rows() <= 2;
  blnDeleteARow(lngRow);
  if (onlyLine) return;
  // Records that match the lines still match them when a line and its record go together; the kept
  // totals, brought up to the grid first, lose the line's own figures and move with the lines below.
  const bool matched = ItemRecordsMatchGrid();
  RefreshRowTotals();
  const std::uint64_t totalsBefore = grid.LastStamp();
  RestoreOnExit binding(blnCtrlBinding, false);
  grid.RemoveItem(lngRow);
  if (static_cast<std::size_t>(lngRow) < mItemInfo_.size())
    mItemInfo_.erase(static_cast<std::size_t>(lngRow));
  if (matched) NoteItemRecordsMatch();
  RowTotalsFollowRemove(lngRow, totalsBefore);
}

void clsOrder::ScrollBarExist(bool& blnHscroll, bool& blnVscroll) {
  ui::FlexGrid& grid = Window().GrdCol;
  blnHscroll = blnVscroll = false;
  const double W = lngSumOfColWidth();
  const double G = grid.Width(), H = grid.Height();
  const double px = lngTwipsPerPixelX_, py = lngTwipsPerPixelY_;
  host::EnvironmentInfo& environment = hostsvc::Environment();
  const double VW = environment.VScrollBarWidth(), HH = environment.HScrollBarHeight();
  const long last = grid.Rows() - 1;
  // The bottom of the last row matters only when every row is in sight, so it is measured only then.
  const auto B = [&] { return static_cast<double>(grid.RowPos(last) + grid.RowHeight(last)); };
  if (grid.Rows() <= 2) {
    blnHscroll = W >= G - 2 * px;
  } else if (!grid.RowIsVisible(1) || !grid.RowIsVisible(last)) {
    blnVscroll = true;
    blnHscroll = W >= G - 2 * px - VW;
  } else if (W >= G) {
    blnHscroll = true;
    blnVscroll = B() >= H - 2 * py - HH;
  } else if (W < G - 2 * px - VW) {
    blnVscroll = B() >= H - 2 * py;
  } else if (W > G - 2 * px - VW && W < G - 2 * px) {
    blnHscroll = blnVscroll = B() >= H - 2 * py;
  }
  const int bars = grid.ScrollBars();
  if (bars == ui::flexScrollBarNone || bars == ui::flexScrollBarVertical) blnHscroll = false;
  if (bars == ui::flexScrollBarNone || bars == ui::flexScrollBarHorizontal) blnVscroll = false;
}

bool clsOrder::blnRowIsVisible(Long RowNo) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (grid.Rows() <= 1) grid.Rows(2);
  if (RowNo < 0 || RowNo >= grid.Rows() || !grid.RowIsVisible(RowNo)) return false;
  bool hscroll = false, vscroll = false;
  ScrollBarExist(hscroll, vscroll);
  double limit = grid.Height();
  if (hscroll) limit -= hostsvc::Environment().HScrollBarHeight();
  return static_cast<double>(grid.RowPos(RowNo) + grid.RowHeight(RowNo)) <= limit;
}

void clsOrder::NextLineWithAdded() {
  ui::FlexGrid& grid = Window().GrdCol;
  if (grid.Row() == grid.Rows() - 1) {
    grid.Rows(grid.Rows() + 1);
    WriteGrd("0", grid.Rows() - 1, BillGrid::colDetailID, true);
  }
  if (!blnRowIsVisible(grid.Row() + 1)) grid.TopRow(std::min(grid.TopRow() + 1, grid.Rows() - 1));
  grid.Row(grid.Row() + 1);
  if (grid.Col() == 0) grid.Col(1);
}

}  // namespace brennick
