/*
 * Reads the sale and purchase orders of the company file through the host's connection and turns
 * each into a StoredBill summary that also carries a length-framed text of every stored column of
 * its head and its lines. StoredBills gathers them kind by kind. PrintStoredBills and PrintTable
 * lay them out in padded columns. PrintChanges matches two such gatherings by kind and ID and uses
 * the stored text to tell a change. The other functions each answer one question of the file: the
 * logged-in operator's name, that operator's alarm conditions, whether a bill exists, and the
 * lowest stored ID.
 */
#include "app/bill_list.h"

#include <algorithm>
#include <map>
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
  // The ID column that head and detail tables share; it ties a bill's lines to it and orders every
  // query below.
  const char* key;
};
// ReadBills tells the kind by comparing the passed tables' address with kSale's, so these two
// objects are the ones to pass.
constexpr KindTables kSale{"sale", "SaleOrder", "SaleOrderDetail", "lngSaleOrderID"};
constexpr KindTables kPurchase{"purchase", "PurchaseOrder", "PurchaseOrderDetail", "lngPurchaseOrderID"};

// Serves the single-bill queries at the end of the file; the list functions pass kSale or
// kPurchase directly.
const KindTables& TablesOf(bool sale) { return sale ? kSale : kPurchase; }

// Padded to a width in display columns (a double-byte character takes two, as on a terminal).
std::string Pad(const std::string& text, int width, bool right) {
  // A text already wider than the width gets no fill rather than a negative count, so it runs past
  // its column; width 6 and two double-byte characters (4 columns) give two blanks.
  const std::string fill(static_cast<std::size_t>(std::max(0, width - txt::StrLen(text))), ' ');
  return right ? fill + text : text + fill;
}

// Every column of each row of the table, one text a bill, appended in the order of the query.
void ReadStored(refhost::ReferenceHost& host, const std::string& sql, std::map<long, std::string>& into) {
  auto rs = host.Connection().OpenResultset(sql);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    // Column 0 is the bill's key, which the callers select before the star, so rows of one bill,
    // such as its several lines, all append to one text.
    std::string& text = into[static_cast<long>((*rs)[0].toLong())];
    for (int c = 0; c < rs->ColumnCount(); ++c) {
      // Each value framed by its length, so that no two different rows read alike.
      const std::string value = (*rs)[c].isNull() ? std::string("-") : "=" + (*rs)[c].toText();
      // The value 12.5 becomes "=12.5" and is framed as "5:=12.5". A null is framed as "1:-", so
      // it never matches the text "-", which is framed as "2:=-".
      text += std::to_string(value.size()) + ":" + value;
    }
    text += '\n';
  }
}

// Head rows are read into the map before detail rows, so each bill's text is its head followed by
// its lines; the summary query then fills the shown fields, one bill per head row in key order.
void ReadBills(refhost::ReferenceHost& host, const KindTables& t, std::vector<StoredBill>& bills) {
  const std::string head = t.head, detail = t.detail, key = t.key;
  std::map<long, std::string> stored;
  ReadStored(host, "SELECT " + key + ", * FROM " + head + " ORDER BY " + key, stored);
  // Ordering the lines by key, lngRowID and rowid makes an unchanged bill give the same text on
  // every read.
  ReadStored(host, "SELECT " + key + ", * FROM " + detail + " ORDER BY " + key + ", lngRowID, rowid", stored);
  // The number is the trimmed prefix plus the receipt number padded to four digits, so prefix XS
  // and 3 give XS0003. The amount with tax is 0 for a bill without lines, and a bill whose
  // customer is missing gets an empty partner through the left join.
  auto rs = host.Connection().OpenResultset(
      "SELECT h." + key + ", TRIM(h.strReceiptNo) || printf('%04d', h.lngReceiptNo), TRIM(h.strDate), "
      "COALESCE(TRIM(c.strCustomerName), ''), h.bytStatus, h.blnIsVoid, h.blnIsPrinted, "
      "(SELECT COUNT(*) FROM " + detail + " d WHERE d." + key + " = h." + key + "), "
      "(SELECT COALESCE(SUM(d.dblCurrAmount + d.dblCurrTaxAmount), 0) FROM " + detail + " d WHERE d." + key +
      " = h." + key + ") FROM " + head + " h LEFT JOIN Customer c ON c.lngCustomerID = h.lngCustomerID ORDER BY h." +
      key);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const auto& r = *rs;
    StoredBill bill;
    bill.sale = &t == &kSale;
    bill.id = static_cast<long>(r[0].toLong());
    bill.number = r[1].toText();
    bill.date = r[2].toText();
    bill.partner = r[3].toText();
    // The status words come from the host's business rules, and the void and printed marks are
    // added after them.
    bill.status = host.BusinessRulesObject().GetConfirmStatusText(static_cast<host::Byte>(r[4].toLong()));
    if (r[5].toLong() != 0) bill.status += " 作废";
    if (r[6].toLong() != 0) bill.status += " 已打印";
    bill.lines = static_cast<long>(r[7].toLong());
    bill.amount = txt::Format(r[8].toDouble(), "#,##0.00");
    // Moved out of the map; each head ID occurs once in this loop.
    bill.stored = std::move(stored[bill.id]);
    bills.push_back(std::move(bill));
  }
}

const char* KindName(bool sale) { return sale ? "sale order" : "purchase order"; }

// "sale order XS0003 (ID 3): 2 lines, amount 1,582.00, 上海明达商贸有限公司, 未审批"
std::string Described(const StoredBill& b) {
  // One line reads "line", and an empty partner leaves out its comma and name.
  return std::string(KindName(b.sale)) + " " + b.number + " (ID " + std::to_string(b.id) + "): " +
         std::to_string(b.lines) + (b.lines == 1 ? " line" : " lines") + ", amount " + b.amount +
         (b.partner.empty() ? "" : ", " + b.partner) + ", " + b.status;
}

}  // namespace

// Sale orders come first: Both reads both kinds, Sale skips the purchase read, and Purchase skips
// the sale read.
std::vector<StoredBill> StoredBills(refhost::ReferenceHost& host, BillKinds kinds) {
  std::vector<StoredBill> bills;
  if (kinds != BillKinds::Purchase) ReadBills(host, kSale, bills);
  if (kinds != BillKinds::Sale) ReadBills(host, kPurchase, bills);
  return bills;
}

// Each width is the widest display text of its column over all rows, header included, and widths
// grows to fit the longest row. Every cell adds one blank to the leading one, which makes the
// two-blank indent, and trailing blanks are then cut.
void PrintTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right, std::FILE* out) {
  std::vector<int> widths;
  for (const auto& row : rows)
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (widths.size() <= c) widths.push_back(0);
      widths[c] = std::max(widths[c], txt::StrLen(row[c]));
    }
  for (const auto& row : rows) {
    std::string text = " ";
    // A column past the end of right is aligned to the left.
    for (std::size_t c = 0; c < row.size(); ++c) text += " " + Pad(row[c], widths[c], c < right.size() && right[c]);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::fprintf(out, "%s\n", text.c_str());
  }
}

void PrintStoredBills(refhost::ReferenceHost& host, std::FILE* out, BillKinds kinds) {
  std::vector<std::vector<std::string>> rows{{"kind", "ID", "number", "date", "partner", "status", "lines", "amount"}};
  for (const StoredBill& b : StoredBills(host, kinds))
    rows.push_back({b.sale ? "sale" : "purchase", std::to_string(b.id), b.number, b.date, b.partner, b.status,
                    std::to_string(b.lines), b.amount});
  // Only the header row means there were no bills.
  if (rows.size() == 1) {
    std::fputs("  (no stored bills)\n", out);
    return;
  }
  // ID, lines and amount are aligned to the right.
  PrintTable(rows, {false, true, false, false, false, false, true, true}, out);
}

void PrintChanges(const std::vector<StoredBill>& before, const std::vector<StoredBill>& after, std::FILE* out) {
  // Because !true is false, sale orders sort before purchase orders, each kind by ID. A later bill
  // with the same key replaces an earlier one in the map, and the pointers point into before and
  // after.
  auto key = [](const StoredBill& b) { return std::pair(!b.sale, b.id); };
  std::map<std::pair<bool, long>, const StoredBill*> was, is;
  for (const StoredBill& b : before) was[key(b)] = &b;
  for (const StoredBill& b : after) is[key(b)] = &b;
  bool any = false;
  for (const auto& [k, b] : is) {
    const auto old = was.find(k);
    // A bill found only in after is saved, one in both whose stored text differs is changed, and
    // one in both with equal text is skipped.
    if (old != was.end() && old->second->stored == b->stored) continue;
    std::fprintf(out, "%s %s\n", old == was.end() ? "Saved to the file:" : "Changed in the file:", Described(*b).c_str());
    any = true;
  }
  for (const auto& [k, b] : was)
    if (!is.count(k)) {
      // A deleted bill is told from the before copy, since only that copy still has its number.
      std::fprintf(out, "Deleted from the file: %s %s (ID %ld)\n", KindName(b->sale), b->number.c_str(), b->id);
      any = true;
    }
  if (!any) std::fputs("Nothing was saved to the file.\n", out);
}

std::string LoggedInOperator(refhost::ReferenceHost& host) {
  // Looks the trimmed name up by the session's operator ID.
  return host.Connection()
      .Scalar("SELECT TRIM(strOperatorName) FROM Operator WHERE lngOperatorID = ?1",
              {host.CurrentSession().OperatorID()})
      .toText();
}

void PrintAlarmConditions(refhost::ReferenceHost& host, std::FILE* out) {
  const long operatorID = host.CurrentSession().OperatorID(), organizationID = host.CurrentSession().OrganizationID();
  db::Connection& c = host.Connection();
  std::string text = "The alarm conditions of " + LoggedInOperator(host) + " (operator " + std::to_string(operatorID) +
                     ") in organization " + std::to_string(organizationID) + ": ";
  // Only the first row for the session's operator and organization pair is read.
  auto rs = c.OpenResultset(
      "SELECT lngOverDate, lngBeforeDate, dblAmount FROM WarnCondition WHERE lngOperatorID = ?1 AND "
      "lngOrganizationID = ?2",
      db::CursorType::Static, db::LockType::ReadOnly, {operatorID, organizationID});
  if (rs->IsEOF()) {
    text += "none stored (every condition off)";
  } else {
    // A null or negative value is a condition that is off.
    auto on = [&](int i) { return !(*rs)[i].isNull() && (*rs)[i].toDouble() >= 0; };
    // A value of 3 gives "3 天" and -1 gives "off"; the amount is shown with thousands separators,
    // such as 5,000.00.
    text += std::string("超过到货日期 ") + (on(0) ? (*rs)[0].toText() + " 天" : "off") + ", 提前到货日期 " +
            (on(1) ? (*rs)[1].toText() + " 天" : "off") + ", 订单金额超过 " +
            (on(2) ? txt::Format((*rs)[2].toDouble(), "#,##0.00") + " 元" : "off");
  }
  std::fprintf(out, "%s\n", text.c_str());
}

bool BillStored(db::Connection& connection, bool sale, long id) {
  const KindTables& t = TablesOf(sale);
  // A bill counts as stored when the query's single value is not null.
  return !connection.Scalar(std::string("SELECT 1 FROM ") + t.head + " WHERE " + t.key + " = ?1", {id}).isNull();
}

long FirstStoredBill(db::Connection& connection, bool sale) {
  const KindTables& t = TablesOf(sale);
  const db::Value id = connection.Scalar(std::string("SELECT MIN(") + t.key + ") FROM " + t.head);
  // MIN over no rows is SQL NULL, which becomes 0 here.
  return id.isNull() ? 0 : static_cast<long>(id.toLong());
}

}  // namespace brennick::demo
