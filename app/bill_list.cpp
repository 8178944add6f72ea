#include "app/bill_list.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/db/db.h"
#include "platform/text/dbcs.h"
#include "platform/text/number.h"
#include "refhost/reference_host.h"

namespace brennick::demo {

namespace {

// The two kinds' tables; names of our own schema, never input.
struct KindTables {
  const char* kind;
  const char* head;
  const char* detail;
  const char* key;
};
constexpr KindTables kSale{"sale", "SaleOrder", "SaleOrderDetail", "lngSaleOrderID"};
constexpr KindTables kPurchase{"purchase", "PurchaseOrder", "PurchaseOrderDetail", "lngPurchaseOrderID"};

const KindTables& TablesOf(bool sale) { return sale ? kSale : kPurchase; }

constexpr std::size_t kColumns = 8;
using Line = std::array<std::string, kColumns>;

// Padded to a width in display columns (a double-byte character takes two, as on a terminal).
std::string Pad(const std::string& text, int width, bool right) {
  const std::string fill(static_cast<std::size_t>(std::max(0, width - txt::StrLen(text))), ' ');
  return right ? fill + text : text + fill;
}

void ReadBills(refhost::ReferenceHost& host, const KindTables& t, std::vector<Line>& lines) {
  const std::string head = t.head, detail = t.detail, key = t.key;
  auto rs = host.Connection().OpenResultset(
      "SELECT h." + key + ", TRIM(h.strReceiptNo) || printf('%04d', h.lngReceiptNo), TRIM(h.strDate), "
      "COALESCE(TRIM(c.strCustomerName), ''), h.bytStatus, h.blnIsVoid, h.blnIsPrinted, "
      "(SELECT COUNT(*) FROM " + detail + " d WHERE d." + key + " = h." + key + "), "
      "(SELECT COALESCE(SUM(d.dblCurrAmount + d.dblCurrTaxAmount), 0) FROM " + detail + " d WHERE d." + key +
      " = h." + key + ") FROM " + head + " h LEFT JOIN Customer c ON c.lngCustomerID = h.lngCustomerID ORDER BY h." +
      key);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const auto& r = *rs;
    std::string status = host.BusinessRulesObject().GetConfirmStatusText(static_cast<host::Byte>(r[4].toLong()));
    if (r[5].toLong() != 0) status += " 作废";
    if (r[6].toLong() != 0) status += " 已打印";
    lines.push_back({t.kind, r[0].toText(), r[1].toText(), r[2].toText(), r[3].toText(), status, r[7].toText(),
                     txt::Format(r[8].toDouble(), "#,##0.00")});
  }
}

}  // namespace

void PrintStoredBills(refhost::ReferenceHost& host, std::FILE* out, BillKinds kinds) {
  std::vector<Line> lines{{"kind", "ID", "number", "date", "partner", "status", "lines", "amount"}};
  if (kinds != BillKinds::Purchase) ReadBills(host, kSale, lines);
  if (kinds != BillKinds::Sale) ReadBills(host, kPurchase, lines);
  if (lines.size() == 1) {
    std::fputs("  (no stored bills)\n", out);
    return;
  }
  static constexpr bool kRight[kColumns] = {false, true, false, false, false, false, true, true};
  std::array<int, kColumns> widths{};
  for (const Line& line : lines)
    for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], txt::StrLen(line[c]));
  for (const Line& line : lines) {
    std::string text = " ";
    for (std::size_t c = 0; c < kColumns; ++c)
      text += " " + Pad(line[c], widths[c], kRight[c]);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::fprintf(out, "%s\n", text.c_str());
  }
}

bool BillStored(db::Connection& connection, bool sale, long id) {
  const KindTables& t = TablesOf(sale);
  return !connection.Scalar(std::string("SELECT 1 FROM ") + t.head + " WHERE " + t.key + " = ?1", {id}).isNull();
}

long FirstStoredBill(db::Connection& connection, bool sale) {
  const KindTables& t = TablesOf(sale);
  const db::Value id = connection.Scalar(std::string("SELECT MIN(") + t.key + ") FROM " + t.head);
  return id.isNull() ? 0 : static_cast<long>(id.toLong());
}

}  // namespace brennick::demo
