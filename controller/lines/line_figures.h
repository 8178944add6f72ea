// What a bill line's figures may be, asked alike by the bill window's checks and by every other place
// that makes order lines from typed figures (the purchase-order proposal): a typed number is a finite
// number, a line's amount and quantity stay below a thousand billion (千亿), and its quantity in the
// item's base unit keeps to 16 digits. Each routine answers the refusal as the bill window words it,
// or an empty text when the figure fits; a figure that is no finite number never fits.
#pragma once
#include <string>

namespace brennick {

// A number text as typed (thousands separators allowed; an empty text is no number and fits).
std::string BadNumberRefusal(const std::string& text);
// Line `line`'s amount and its quantity in the line's unit.
std::string LineFiguresRefusal(long line, double amount, double quantity);
// Line `line`'s quantity in the item's base unit.
std::string BaseQuantityRefusal(long line, double baseQuantity);

}  // namespace brennick
