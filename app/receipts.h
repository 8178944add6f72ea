// Filling and saving bills from a file of receipt records, through the library's interface as a host
// does it: the window's WriteForm once per line (the sale or the purchase window, by the record's
// field 1), then SaveAddBill.
#pragma once
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace brennick {
struct _OrerBillInterface;
}

namespace brennick::demo {

// Reads records (UTF-8, one a line, fields separated by TAB; an empty line ends a bill) and saves each
// bill. Prints, and flushes, "bill N: saved" or "bill N: not saved: " and the reason the host's message
// log gives. A bill one of whose records the window refused counts as not saved; a bill with a record
// that is not UTF-8 is dropped unsaved and the import goes on. messageLog reads the host's log and
// clearLog empties it. True when every bill was saved.
bool ImportReceipts(_OrerBillInterface& bill, std::istream& in, std::ostream& out,
                    const std::function<std::string()>& messageLog, const std::function<void()>& clearLog);

}  // namespace brennick::demo
