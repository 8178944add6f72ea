// Shared vocabulary of the host contracts: the host's integer widths, its Booleans, the records it
// fills by reference, and the two errors a host member may raise.
//
// Conventions that hold for every interface under host/:
// - `Long` is the host's 32-bit integer, `Integer` its 16-bit integer, `Byte` an unsigned 8-bit value.
// - Members typed `bool` carry the host's Boolean; members typed `Integer` or `Long` keep the host's own
//   numeric answer, whose meaning is written beside the member (some pass with -1, some with 0).
//   `ToVb`/`FromVb` convert at the edge where a -1/0 value has to cross.
// - Dates are texts "yyyy-mm-dd" unless a member says "date value": that is the platform's date serial
//   (days since 1899-12-30, as a double).
// - Windows and controls pass as `ui::Form*` / `ui::Control*`; window handles and device contexts as Long.
// - By-reference arguments are C++ references; the host may change them and the caller reads them after.
// - Every service object derives from com::IUnknown; its interface identifier is
//   com::iidOf<host::Interface>(), so the library can QueryInterface (or ComPtr::as) an IUnknown* the host
//   handed in for the typed interface.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {
class Window;
class Form;
class Control;
class Menu;
struct Font;
struct Picture;  // a host resource picture: Handle = the resource number, Type 1 bitmap, 3 icon, 4 cursor
}  // namespace ui

namespace db {
class Connection;
class Resultset;
class Value;
}  // namespace db

namespace host {

using Long = std::int32_t;
using Integer = std::int16_t;
using Byte = std::uint8_t;

constexpr Integer vbTrue = -1;
constexpr Integer vbFalse = 0;
constexpr Integer ToVb(bool b) { return b ? vbTrue : vbFalse; }
constexpr bool FromVb(long long v) { return v != 0; }

// A member whose reference implementation is not there yet. It names the member
// ("BusinessRulesService.CalcRowAmounts") so that a test or a log says exactly what is missing;
// such a member never answers with a made-up value.
class NotProvided : public std::logic_error {
 public:
  explicit NotProvided(std::string member)
      : std::logic_error("host member not provided: " + member), member_(std::move(member)) {}
  const std::string& member() const { return member_; }

 private:
  std::string member_;
};

// Bad input to a host member (a date that is not a date, an unknown table for a new ID, ...).
// The message names the member and the offending value; nothing was changed.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A rectangle in the units of the call that passes it (pixels for update rectangles).
struct Rect {
  Long left = 0;
  Long top = 0;
  Long right = 0;
  Long bottom = 0;
};

// The host's collection of sale rows waiting for the calculated-discount worksheet. Only the host's
// members change it (AddDiscountRow, ShiftDiscountRows, ClearDiscountRows, the worksheet dialogs).
using DiscountRows = std::vector<Long>;

// The six custom-item IDs of a line (custom items 0 to 5).
using CustomIDs = std::array<Long, 6>;

// The host's record of one item, filled by BusinessRulesService.LoadItemProperties for an item and the
// bill's partner. Prices are local money per base unit; quantities are in the base unit.
struct ItemInfoRecord {
  Long lngItemID = 0;
  std::string strItemName;
  std::string strItemCategory;
  std::string strCostMethod;  // "6" plan price, "7" retail price
  Long lngMinUnitID = 0;
  Long lngStockUnitID = 0;
  Long lngPositionID = 0;  // default stock position
  Long lngTaxID = 0;
  std::array<Long, 6> lngDefaultCustomID{};        // default entry of custom item 0 to 5
  std::array<std::string, 6> strDefaultCustom;     // captions of those entries
  double dblStockQuantity = 0;
  double dblSaleOnOrder = 0;
  double dblPurchaseOnOrder = 0;
  double dblLastPurchasePrice = 0;
  double dblMaxPurchasePrice = 0;
  double dblMinPurchasePrice = 0;
  double dblLastSalePrice = 0;
  double dblMaxSalePrice = 0;
  double dblLowestSalePrice = 0;
  double dblMinAllowedSalePrice = 0;  // floor for sale prices without tax
  double dblRetailPriceTax = 0;
  double dblBaseSalePrice = 0;        // price of a kit's rows
  double dblPurchasePrice = 0;
  double dblStandardSalePrice = 0;
  double dblPurchasePriceTax = 0;
  double dblMinStock = 0;
  double dblMaxStock = 0;
  double dblPlanPrice = 0;
  bool blnCheckStock = false;   // quantities are checked against the stock
  bool blnCombination = false;  // expanded into rows on a pick
  bool blnAssembly = false;     // a combination that is also an assembly is not expanded
  Byte bytDiscountKind = 0;     // 0 no discount rules; bit of value 2 = the calculated discount
  double dblUndiscountedPrice = 0;
  double dblUndiscountedPriceTax = 0;
  double dblLastPurchasePriceTax = 0;
  double dblLastSalePriceTax = 0;
  Byte bytCalcTax = 0;  // 1 = tax is a share of the price with tax: factor 1 / (1 - t); else 1 + t
  bool blnUseReferencePrice = false;
  double dblDefaultDiscountRate = 0;  // percent
  Byte bytBomKind = 0;                // 1 or 2
  Byte bytProductKind = 0;            // 3 = kit item
  std::array<Byte, 6> bytCustomRequired{};  // custom item k applies and must be filled
  std::array<Byte, 6> bytCustomFixed{};     // 1 = the default of custom item k is fixed
};

// The host's ten colours of a bill (1 caption line, 4 grid rules, 6 frames, 9 input back colour,
// 10 access-key line of the memo caption; the others are the host's).
struct BillColorSettings {
  std::array<Long, 10> colors{};
  // Colour n, counted from 1 as the host numbers them.
  Long& color(int n) { return colors.at(static_cast<std::size_t>(n - 1)); }
  Long color(int n) const { return colors.at(static_cast<std::size_t>(n - 1)); }
  friend bool operator==(const BillColorSettings&, const BillColorSettings&) = default;
};

// The host's record of a business partner, filled by BusinessRulesService.GetCustomerInfo. The library
// reads only blnIsPay; the other fields keep the record's shape and are the host's.
struct CustomerInfoRecord {
  Long lngValue1 = 0;
  Long lngValue2 = 0;
  Long lngValue3 = 0;
  std::string strText1;
  std::string strText2;
  Long lngValue4 = 0;
  std::string strText3;
  std::string strText4;
  Long lngValue5 = 0;
  Long lngValue6 = 0;
  bool blnIsPay = false;  // the customer takes part in the calculated discount
  Long lngValue7 = 0;
  Long lngValue8 = 0;
};

// The price-information record of BusinessRulesService.GetQuantityPrice; the first value is read.
struct QuantityPriceRecord {
  double dblDiscountRate = 0;  // percent
};

}  // namespace host
