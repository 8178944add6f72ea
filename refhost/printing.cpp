/*
 * Turns stored sale and purchase bills into printable data and PDF files for the reference host,
 * and builds its bill lists and an item's stock ledger as text. ReadBillPrint reads a print
 * format's field list, the bill's head and its lines into a BillPrint of captions, rows and
 * totals, and FitColumns then sets the column widths. PrintStoredBill writes that data as a PDF in
 * the session's print folder, may ask the responder for a preview, marks the bill printed and
 * records the attempt in session.Printed(). Both of PrintEngineObject's entry points go through
 * print, and BatchPrint asks the responder which pending bills to print. ListBills and StockLedger
 * only read.
 */
#include "refhost/printing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/db/db.h"
#include "platform/picture/document.h"
#include "platform/text/number.h"
#include "platform/ui/responder.h"
#include "refhost/detail.h"

namespace refhost {

using host::Integer;
using host::Long;

namespace {

// A printed bill's tables and what its paper adds to them.
struct Kind : detail::BillTables {
  // The bill's name on the paper; ReadBillPrint puts the business's user name in front of it when
  // one is stored.
  const char* title;
  const char* partnerCaption;
  const char* partnerItemCode;  // the partner's item code column of the lines
};

// Receipt type 12 maps to the tables named sale and 1 to those named purchase; any other type
// throws host::Error naming the calling member. The two statics are built on the first call and
// shared after that.
const Kind& KindOf(Long receiptType, const char* member) {
  static const Kind sale{{*detail::BillTablesOf(12)}, "销售订单", "客户", "strCutomerItemCode"};
  static const Kind purchase{{*detail::BillTablesOf(1)}, "采购订单", "供应商", "strCustomerItemCode"};
  if (receiptType == 12) return sale;
  if (receiptType == 1) return purchase;
  throw host::Error(std::string(member) + ": the host prints no bills of receipt type " + std::to_string(receiptType));
}

// Always two decimals with thousands separators, as the pattern asks, for amounts, tax and the
// bill list's totals.
std::string Money(double v) { return txt::Format(v, "#,##0.00"); }

// As many decimals as the figure has, up to four.
std::string Plain(double v) {
  std::string text = txt::Format(v, "#,##0.####");
  // With no decimals left, the optional places can leave a bare point, as in "12.", and dropping
  // it gives "12".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// A quantity with the unit's decimals, without trailing zeros past them.
std::string Quantity(double v, int digits) {
  std::string pattern = "#,##0";
  // Digits are capped at six, and zero or negative digits print a whole number; for example,
  // digits 2 gives the pattern "#,##0.00".
  if (digits > 0) pattern += "." + std::string(static_cast<std::size_t>(std::min(digits, 6)), '0');
  return txt::Format(v, pattern);
}

// A null, such as a column of a LEFT JOIN row that found nothing, reads as 0 or as empty text
// rather than failing.
double Number(const db::Value& v) { return v.isNull() ? 0.0 : v.toDouble(); }
std::string Text(const db::Value& v) { return v.isNull() ? std::string() : detail::Trim(v.toText()); }

// The trimmed prefix followed by the counter padded to four digits, so prefix "SO " with 17 gives
// "SO0017".
std::string NumberText(const std::string& prefix, long long serial) {
  return detail::Trim(prefix) + txt::Format(static_cast<double>(serial), "0000");
}

// What a column of the print format shows.
enum class FieldKind { Item, PartnerItem, Unit, Quantity, Price, PriceTax, Discount, Amount, Tax, AmountTax, Date };

// name is matched against the print format's list, width is the designed share of the table that
// FitColumns starts from, and number marks the figure columns for the document.
struct Field {
  const char* name;
  FieldKind kind;
  const char* caption;
  double width;
  bool number;
};

using FK = FieldKind;
// The order here does not set the printed order; columns follow the order of the print format's
// list.
const Field kFields[] = {
    {"item", FK::Item, "物资", 3.2, false},
    {"partnerItem", FK::PartnerItem, "对方物资编码", 2.2, false},
    {"unit", FK::Unit, "单位", 0.9, false},
    {"quantity", FK::Quantity, "数量", 1.2, true},
    {"price", FK::Price, "单价", 1.3, true},
    {"priceTax", FK::PriceTax, "含税单价", 1.3, true},
    {"discount", FK::Discount, "折扣%", 0.9, true},
    {"amount", FK::Amount, "金额", 1.5, true},
    {"tax", FK::Tax, "税额", 1.3, true},
    {"amountTax", FK::AmountTax, "价税合计", 1.6, true},
    {"date", FK::Date, "交货日期", 1.7, false},
};

// A linear search; an unknown name gives nullptr and the caller skips it, while a name listed
// twice shows its column twice.
const Field* FieldNamed(const std::string& name) {
  for (const Field& f : kFields)
    if (name == f.name) return &f;
  return nullptr;
}

// The document spreads its table across the page in proportion to the columns' widths, in a face whose
// characters below U+0080 are 0.6 of its size wide and the others 1.0 (the monospaced Chinese face of the
// pictures): its A4 table holds about this many of its sizes across (portrait, landscape), and a cell's
// margins take a little of each column.
constexpr double kTableEms[] = {54, 80};
constexpr double kCellMarginEms = 0.7;

// Counts UTF-8 bytes: 0.6 for each ASCII byte, 1.0 for each lead byte and nothing for continuation
// bytes, so "1,234.50" needs 8 × 0.6 = 4.8 ems.
double Ems(const std::string& text) {
  double ems = 0;
  for (const unsigned char c : text) {
    if (c < 0x80) ems += 0.6;
    else if ((c & 0xC0) != 0x80) ems += 1.0;  // the lead byte of a wider character
  }
  return ems;
}

// A right-aligned figure wider than its column loses its leading digits: 2,000.000 would read ,000.000.
// So every column gets the room its widest text (caption, lines, totals) needs, and what the page has
// left is shared in proportion to the print format's widths; when the page cannot hold every text, the
// item columns give way, and a long item name is cut at its end rather than a figure at its start.
void FitColumns(BillPrint& out, const std::vector<const Field*>& fields) {
  // Index 1 of kTableEms is the landscape width.
  const double page = kTableEms[out.landscape ? 1 : 0];
  auto flexible = [](const Field* f) { return f->kind == FK::Item || f->kind == FK::PartnerItem; };
  std::vector<double> need(fields.size());
  double needed = 0, fixed = 0, designed = 0, flexibleDesigned = 0;
  // Each column needs its widest text plus the cell margin; fixed adds up the needs of the
  // non-item columns only.
  for (std::size_t c = 0; c < fields.size(); ++c) {
    double widest = Ems(out.captions[c]);
    for (const auto& row : out.rows) widest = std::max(widest, Ems(row[c]));
    // Guarded because totals may hold fewer entries than the columns.
    if (c < out.totals.size()) widest = std::max(widest, Ems(out.totals[c]));
    need[c] = widest + kCellMarginEms;
    needed += need[c];
    designed += fields[c]->width;
    if (flexible(fields[c]))
      flexibleDesigned += fields[c]->width;
    else
      fixed += need[c];
  }
  // With no columns the designed sum is zero, and returning here also avoids dividing by it.
  if (designed <= 0) return;
  for (std::size_t c = 0; c < fields.size(); ++c) {
    // When everything fits, each column gets its need plus a share of the slack; with page 54,
    // needed 40 and designed 10, a column designed 2 gets need + 14 × 2 / 10 = need + 2.8. When it
    // does not fit, figure columns keep their need and the item columns split page − fixed, at
    // least 4 ems. With no item columns, each column gets only its need and the table runs past
    // the page.
    if (needed <= page || flexibleDesigned <= 0)
      out.widths[c] = need[c] + std::max(0.0, page - needed) * fields[c]->width / designed;
    else if (!flexible(fields[c]))
      out.widths[c] = need[c];
    else  // an item column keeps a few characters even when the figures fill the page
      out.widths[c] = std::max(page - fixed, 4.0) * fields[c]->width / flexibleDesigned;
  }
}

}  // namespace

// Throws host::Error for an unknown receipt type, print format or bill; special decides whether
// the partner's item code column may appear.
BillPrint ReadBillPrint(Session& session, Long receiptType, Long billID, Long printFormat, bool special) {
  const char* member = "PrintEngine.PrintReceipt";
  const Kind& kind = KindOf(receiptType, member);
  db::Connection& db = session.Db();
  auto format = db.OpenResultset("SELECT strFields, blnLandscape FROM PrintFormat WHERE lngPrintFormatID = ?1",
                                 db::CursorType::ForwardOnly, db::LockType::ReadOnly, {printFormat});
  if (format->IsEOF())
    throw host::Error(std::string(member) + ": there is no print format " + std::to_string(printFormat));
  std::vector<const Field*> fields;
  {
    // strFields is a comma-separated list of field names, and blanks around each name are trimmed.
    const std::string list = (*format)[0].toText();
    std::size_t start = 0;
    // Looping while start <= size lets a trailing comma yield one empty name, which FieldNamed
    // rejects.
    while (start <= list.size()) {
      const auto comma = list.find(',', start);
      const std::string name = detail::Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (const Field* f = FieldNamed(name)) {
        // Only the special way of printing shows the partner's own item codes.
        if (f->kind != FK::PartnerItem || special) fields.push_back(f);
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  BillPrint out;
  // Read before Close, as the format's resultset is closed next.
  out.landscape = Number((*format)[1]) != 0;
  format->Close();

  const std::string head = kind.head;
  auto h = db.OpenResultset(
      "SELECT h.strReceiptNo, h.lngReceiptNo, h.strDate, c.strCustomerCode, c.strCustomerName, cur.strCurrencyName, "
      "h.dblRate, d.strDepartmentName, e.strEmployeeName, h.strContractNo, h.strNote, o.strOperatorName, h.bytStatus, "
      "h.blnIsVoid, h.strDueDate, h.intYear, h.bytPeriod FROM " + head + " h LEFT JOIN Customer c ON c.lngCustomerID = "
      "h.lngCustomerID LEFT JOIN Currencys cur ON cur.lngCurrencyID = h.lngCurrencyID LEFT JOIN Department d ON "
      "d.lngDepartmentID = h.lngDepartmentID LEFT JOIN Employee e ON e.lngEmployeeID = h.lngEmployeeID LEFT JOIN "
      "Operator o ON o.lngOperatorID = h.lngOperatorID WHERE h." + kind.key + " = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {billID});
  if (h->IsEOF()) throw host::Error(std::string(member) + ": there is no " + head + " " + std::to_string(billID));
  const auto& r = *h;
  // An empty or blank user name leaves the kind's title on its own.
  out.title = db.Scalar("SELECT strUserName FROM Business").toText();
  out.title = detail::Trim(out.title).empty() ? std::string(kind.title) : detail::Trim(out.title) + " " + kind.title;
  // The partner's code and name are trimmed together, so a missing code leaves no leading blank.
  out.head = {{"单据号", NumberText(Text(r[0]), r[1].toLong())},
              {"日期", Text(r[2])},
              {kind.partnerCaption, detail::Trim(Text(r[3]) + " " + Text(r[4]))},
              {"币种", Text(r[5]) + "  汇率 " + txt::Format(Number(r[6]), "0.0000")},
              {"部门", Text(r[7])},
              {"业务员", Text(r[8])},
              {"合同号", Text(r[9])},
              {"到期日", Text(r[14])}};
  out.foot = {{"备注", Text(r[10])},
              {"制单", Text(r[11])},
              {"状态", detail::ConfirmStatusText(static_cast<Long>(Number(r[12])))}};
  // A void bill still prints, and PrintStoredBill turns this flag into the document's stamp.
  out.voided = Number(r[13]) != 0;
  h->Close();

  // captions, widths and numbers are parallel, indexed by column; these widths are the designed
  // ones until FitColumns replaces them.
  for (const Field* f : fields) {
    out.captions.push_back(f->caption);
    out.widths.push_back(f->width);
    out.numbers.push_back(f->number);
  }
  // Lines come in lngRowID order, and the column holding the partner's item code differs by kind
  // (Kind.partnerItemCode).
  auto lines = db.OpenResultset(
      "SELECT i.strItemCode, i.strItemName, i.strItemStyle, u.strUnitName, u.dblFactor, u.bytDigit, d.dblQuantity, "
      "d.dblPrice, d.dblPriceTax, d.dblDiscountRate, d.dblCurrAmount, d.dblCurrTaxAmount, d.STRPROMISEDATE, d." +
          std::string(kind.partnerItemCode) + ", d.strCutomerItemName FROM " + kind.detail +
          " d LEFT JOIN Item i ON i.lngItemID = d.lngItemID LEFT JOIN ItemUnit u ON u.lngUnitID = d.lngUnitID WHERE d." +
          kind.key + " = ?1 ORDER BY d.lngRowID",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {billID});
  double sumQuantity = 0, sumAmount = 0, sumTax = 0;
  int quantityDigits = 0;
  for (; !lines->IsEOF(); lines->MoveNext()) {
    const auto& l = *lines;
    // Stored per base unit; printed per the line's unit, as the bill shows it.
    double factor = Number(l[4]);
    // A zero or null factor is treated as 1 so the division below stays finite.
    if (factor == 0) factor = 1;
    const int digits = static_cast<int>(Number(l[5]));
    // The total quantity uses the most decimals any line's unit has.
    quantityDigits = std::max(quantityDigits, digits);
    // For example, 24 base units at factor 12 print as 2, and a base price of 1.5 prints as 18 per
    // unit on the price columns.
    const double quantity = Number(l[6]) / factor;
    // Amounts and tax are taken as stored, not worked out again from price and quantity.
    const double amount = Number(l[10]), tax = Number(l[11]);
    sumQuantity += quantity;
    sumAmount += amount;
    sumTax += tax;
    std::vector<std::string> row;
    for (const Field* f : fields) {
      switch (f->kind) {
        case FK::Item: row.push_back(detail::Trim(Text(l[0]) + " " + Text(l[1]) + " " + Text(l[2]))); break;
        case FK::PartnerItem: row.push_back(detail::Trim(Text(l[13]) + " " + Text(l[14]))); break;
        case FK::Unit: row.push_back(Text(l[3])); break;
        case FK::Quantity: row.push_back(Quantity(quantity, digits)); break;
        case FK::Price: row.push_back(txt::Format(Number(l[7]) * factor, "#,##0.00##")); break;
        case FK::PriceTax: row.push_back(txt::Format(Number(l[8]) * factor, "#,##0.00##")); break;
        case FK::Discount: row.push_back(txt::Format(Number(l[9]), "0.00")); break;
        case FK::Amount: row.push_back(Money(amount)); break;
        case FK::Tax: row.push_back(Money(tax)); break;
        case FK::AmountTax: row.push_back(Money(amount + tax)); break;
        case FK::Date: row.push_back(Text(l[12])); break;
      }
    }
    out.rows.push_back(std::move(row));
  }
  lines->Close();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldKind k = fields[i]->kind;
    // The first column always holds the totals label, whatever its kind, so a figure column placed
    // first shows no total.
    if (i == 0) out.totals.push_back("合计");
    else if (k == FK::Quantity) out.totals.push_back(Quantity(sumQuantity, quantityDigits));
    else if (k == FK::Amount) out.totals.push_back(Money(sumAmount));
    else if (k == FK::Tax) out.totals.push_back(Money(sumTax));
    else if (k == FK::AmountTax) out.totals.push_back(Money(sumAmount + sumTax));
    else out.totals.push_back("");
  }
  FitColumns(out, fields);
  return out;
}

// Returns false and writes nothing when the bill was printed before and mayReprint is false.
bool PrintStoredBill(Session& session, Long receiptType, Long billID, Long printFormat, bool special, bool preview,
                     bool mayReprint) {
  const Kind& kind = KindOf(receiptType, "PrintEngine.PrintReceipt");
  db::Connection& db = session.Db();
  // A null result is taken as a missing bill, so a row whose blnIsPrinted is null is refused the
  // same way.
  const db::Value printedBefore = db.Scalar(
      std::string("SELECT blnIsPrinted FROM ") + kind.head + " WHERE " + kind.key + " = ?1", {billID});
  if (printedBefore.isNull())
    throw host::Error("PrintEngine.PrintReceipt: there is no " + std::string(kind.head) + " " + std::to_string(billID));
  // A printed bill is printed again only for an operator who may.
  if (printedBefore.toDouble() != 0 && !mayReprint) return false;

  const BillPrint bill = ReadBillPrint(session, receiptType, billID, printFormat, special);
  picture::Document doc;
  doc.title = bill.title;
  doc.head = bill.head;
  for (std::size_t i = 0; i < bill.captions.size(); ++i)
    doc.columns.push_back({bill.captions[i], bill.widths[i], bill.numbers[i]});
  doc.rows = bill.rows;
  doc.totals = bill.totals;
  doc.foot = bill.foot;
  doc.stamp = bill.voided ? "作废" : "";
  doc.landscape = bill.landscape;

  const std::filesystem::path folder = session.PrintFolder();
  std::error_code ec;
  // A failure to create the folder is not raised here; the error code is dropped before WritePdf
  // runs.
  std::filesystem::create_directories(folder, ec);
  // The file name comes from the head table and the bill ID, so printing the same bill again
  // overwrites its file.
  const std::string file = (folder / (std::string(kind.head) + "-" + std::to_string(billID) + ".pdf")).string();
  picture::WritePdf(doc, file);

  bool printed = true;
  // In preview any reply from the responder counts as printed; with no reply the bill stays
  // unmarked.
  if (preview) printed = refhost::detail::Ask("PrintPreview", "file=" + file).has_value();
  // Sets the printed mark and clears blnIsPrint, the pending mark that BatchPrint and the list's
  // pending filter select on.
  if (printed)
    db.Execute(std::string("UPDATE ") + kind.head + " SET blnIsPrinted = 1, blnIsPrint = 0 WHERE " + kind.key + " = ?1",
               {billID});
  // Every attempt is recorded, including a preview that was not confirmed.
  session.Printed().push_back({receiptType, billID, file, printed, special});
  return printed;
}

// ---- the print engine --------------------------------------------------------------------------------------------

PrintEngineObject::PrintEngineObject(std::shared_ptr<Session> session) : session_(std::move(session)) {}

// The object answers to host::PrintEngine and to nothing else.
bool PrintEngineObject::answers(com::REFIID riid) const { return riid == com::iidOf<host::PrintEngine>(); }

void PrintEngineObject::print(Long receiptType, const std::string& billID, Long printFormat, bool special,
                              bool mayReprint, bool& printed) {
  // Reset first, so a throw below leaves printed false.
  printed = false;
  const auto id = detail::WholeNumberIn(billID);
  if (!id) throw host::Error("PrintEngine.PrintReceipt: \"" + billID + "\" names no bill");
  // A preview is asked for unless direct_ is set.
  printed = PrintStoredBill(*session_, receiptType, *id, printFormat, special, !direct_, mayReprint);
}

// The connection and the other unnamed arguments are ignored, and the bill is read through the
// session's own connection.
void PrintEngineObject::PrintReceipt(db::Connection&, Integer&, Long& receiptType, std::string& billID, Long printFormat,
                                     bool& mayReprint, bool&, bool& printed) {
  print(receiptType, billID, printFormat, false, mayReprint, printed);
}

void PrintEngineObject::PrintReceiptSpecial(db::Connection&, Integer&, Long& receiptType, std::string& billID,
                                            Long printFormat, bool& mayReprint, bool&, bool& printed) {
  print(receiptType, billID, printFormat, true, mayReprint, printed);
}

// ---- batch print --------------------------------------------------------------------------------------------------

void BatchPrint(Session& session, Long code) {
  // Code 24 prints receipt type 12 and code 23 prints type 1; for any other code the responder is
  // only told of the call, and nothing prints.
  const Long receiptType = code == 24 ? 12 : code == 23 ? 1 : 0;
  if (receiptType == 0) {
    refhost::detail::Ask("BatchPrint", "code=" + std::to_string(code));
    return;
  }
  const Kind& kind = KindOf(receiptType, "PublicForms.ShowBatchPrint");
  db::Connection& db = session.Db();
  // The candidates are the pending bills of the session's organization that are not void, in date
  // and then number order.
  auto rs = db.OpenResultset(std::string("SELECT h.") + kind.key + ", h.strReceiptNo, h.lngReceiptNo, h.lngTemplateID FROM " +
                                 kind.head + " h WHERE h.blnIsPrint <> 0 AND h.blnIsVoid = 0 AND h.lngOrganizationID = ?1 "
                                 "ORDER BY h.strDate, TRIM(h.strReceiptNo), h.lngReceiptNo",
                             db::CursorType::Static, db::LockType::ReadOnly, {session.OrganizationID()});
  struct Candidate {
    Long id;
    Long templateID;
  };
  std::vector<Candidate> candidates;
  std::string list;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    candidates.push_back({static_cast<Long>((*rs)[0].toLong()), static_cast<Long>(Number((*rs)[3]))});
    // The responder sees the candidates as "id number" pairs joined by semicolons.
    list += (list.empty() ? "" : ";") + std::to_string(candidates.back().id) + " " +
            NumberText(Text((*rs)[1]), (*rs)[2].toLong());
  }
  rs->Close();
  const auto reply = refhost::detail::Ask("BatchPrint", "code=" + std::to_string(code) + " bills=" + list);
  // With no reply nothing prints.
  if (!reply) return;
  std::set<Long> chosen;
  const std::string answer = detail::Trim(*reply);
  std::size_t start = 0;
  // "*" picks every candidate; otherwise the answer is a comma-separated list of IDs, parts that
  // are not whole numbers are ignored, and IDs that are not candidates never print.
  while (answer != "*" && start <= answer.size()) {
    const auto comma = answer.find(',', start);
    const std::string part = detail::Trim(answer.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (const auto id = detail::WholeNumberIn(part)) chosen.insert(*id);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Bills print in the candidates' order, not in the answer's.
  for (const Candidate& c : candidates) {
    if (answer != "*" && !chosen.count(c.id)) continue;
    // Each bill's template supplies its print format and special flag; there is no preview, and
    // reprinting is allowed.
    const detail::TemplatePrint print = detail::TemplatePrintOf(db, c.templateID);
    PrintStoredBill(session, receiptType, c.id, print.printFormat, print.special, false, true);
  }
}

// ---- lists --------------------------------------------------------------------------------------------------------

std::vector<ListedBill> ListBills(Session& session, Long receiptType, const std::string& status) {
  const Kind& kind = KindOf(receiptType, "HostMainWindow.CallBillList");
  std::string where = "h.lngOrganizationID = ?1";
  // A status that matches none of these strings adds no condition, so every bill of the
  // organization is listed.
  if (status == "未审批") where += " AND h.bytStatus = 0 AND h.blnIsVoid = 0";
  else if (status == "审批中") where += " AND h.bytStatus = 1";
  else if (status == "已审批") where += " AND h.bytStatus = 2";
  else if (status == "作废") where += " AND h.blnIsVoid <> 0";
  else if (status == "待打印") where += " AND h.blnIsPrint <> 0";
  // Each bill's total is the sum of its lines' amount plus tax, 0 for a bill with no lines.
  auto rs = session.Db().OpenResultset(
      std::string("SELECT h.") + kind.key + ", h.intYear, h.bytPeriod, h.strReceiptNo, h.lngReceiptNo, h.strDate, "
      "c.strCustomerName, (SELECT COALESCE(SUM(d.dblCurrAmount + d.dblCurrTaxAmount), 0) FROM " + kind.detail +
          " d WHERE d." + kind.key + " = h." + kind.key + "), h.bytStatus, h.blnIsVoid FROM " + kind.head +
          " h LEFT JOIN Customer c ON c.lngCustomerID = h.lngCustomerID WHERE " + where +
          " ORDER BY h.strDate, TRIM(h.strReceiptNo), h.lngReceiptNo",
      db::CursorType::Static, db::LockType::ReadOnly, {session.OrganizationID()});
  std::vector<ListedBill> out;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const auto& r = *rs;
    // As the host shows a bill number in its lists: year, two-digit period, a dash, prefix and counter.
    const std::string number = std::to_string(r[1].toLong()) + txt::Format(Number(r[2]), "00") + "-" +
                               NumberText(Text(r[3]), r[4].toLong());
    // The void mark wins over the approval status.
    std::string state =
        Number(r[9]) != 0 ? std::string("作废") : detail::ConfirmStatusText(static_cast<Long>(Number(r[8])));
    const auto id = static_cast<Long>(r[0].toLong());
    // Each text starts with the bill's ID so a script can pick the bill out of it.
    out.push_back({id, std::to_string(id) + " " + number + " " + Text(r[5]) + " " + Text(r[6]) + " " +
                           Money(Number(r[7])) + " " + state});
  }
  rs->Close();
  return out;
}

std::vector<std::string> StockLedger(Session& session, Long itemID) {
  // Reads every non-void activity of the item in the session's organization, by date, then
  // activity, then detail, so the running balance follows that order.
  auto rs = session.Db().OpenResultset(
      "SELECT a.strDate, a.strReceiptNO, a.lngReceiptNO, a.lngReceiptTypeID, d.dblQuantity FROM ItemActivityDetail d "
      "JOIN ItemActivity a ON a.lngActivityID = d.lngActivityID WHERE d.lngItemID = ?1 AND a.blnIsVoid = 0 AND "
      "a.lngOrganizationID = ?2 ORDER BY a.strDate, a.lngActivityID, d.lngActivityDetailID",
      db::CursorType::Static, db::LockType::ReadOnly, {itemID, session.OrganizationID()});
  std::vector<std::string> out;
  double balance = 0;
  for (; !rs->IsEOF(); rs->MoveNext()) {
    const auto& r = *rs;
    // Receipts (purchase side: 2, 3, 4) come in; deliveries go out.
    const long long type = r[3].toLong();
    const bool in = type == 2 || type == 3 || type == 4;
    const double quantity = Number(r[4]);
    // The balance starts at zero, with no opening stock, and each line shows the balance after it.
    balance += in ? quantity : -quantity;
    out.push_back(Text(r[0]) + " " + NumberText(Text(r[1]), r[2].toLong()) + " " + (in ? "入" : "出") + " " +
                  Plain(quantity) + " 结存 " + Plain(balance));
  }
  rs->Close();
  return out;
}

}  // namespace refhost
