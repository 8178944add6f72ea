// Filling a bill from a receipt record without showing it: one call writes the head and one line, so
// that calls with line numbers 1, 2, ... build a bill the host then saves with SaveAddBill. The record
// is checked as it is read: a missing required field, a number or date that is not one, a line number
// outside 1 to 9,999 or one the bill has a record of already, an entry that does not exist in its list, a
// link to a line that is not there to take, a value the bill cannot store as given, two values the window
// keeps in step that disagree (a rate other than the one the window holds for the currency, an address of
// another partner) and a head field that says another thing than the bill's first record end the fill with
// 0, and the bill is then not saved.
// The reason names the record's line, the field and its value; SaveAddBill logs it.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <tuple>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boundary/kept_answers.h"
#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/types.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/dbcs.h"
#include "platform/text/number.h"
#include "window/bill_load_common.h"
#include "window/bill_window.h"
#include "window/bill_writer.h"

namespace brennick {

using host::Long;
namespace G = BillGrid;

namespace {

// A record that cannot fill the bill, and why.
struct RecordRefused {
  std::string reason;
};

// What a reason calls field n of a record.
std::string FieldName(int n, bool sale) {
  switch (n) {
    case 1: return "单据类型";
    case 5: return "单据号";
    case 6: return sale ? "客户" : "供应商";
    case 7: return "模板";
    case 8: return "制单日期";
    case 9: return "制单人";
    case 10: return "职员";
    case 11: return "部门";
    case 13: return "汇率";
    case 14: return "币种";
    case 15: return "项目";
    case 16: return "统计分类";
    case 17: return "到期日";
    case 18: return "开票日";
    case 19: return "付款条件";
    case 23: return sale ? "客户地址" : "供应商地址";
    case 25: return "本单位地址";
    case 27: return "备注";
    case 29: return "行号";
    case 30: return "物资";
    case 33: return "计量单位";
    case 34: return "数量";
    case 35: return sale ? "含税单价" : "不含税单价";
    case 36: return "约定日期";
    case 37: return "扣率";
    case 38: return "原币金额";
    case 39: return "本币金额";
    case 40: return "税率";
    case 41: return "原币税额";
    case 42: return "本币税额";
    case 47: return "工程";
    case 57: return "关闭";
    case 58: return "打印";
    case 65: return "合同号";
    case 66: return "备用文本1";
    case 67: return "备用文本2";
    case 68: return "备用数值";
    case 69: return "备用编号";
    case 70: return "备用日期";
    case 71: return "辅助计量单位";
    case 72: return "辅助数量";
    case 73: return "组换算因子";
    case 74: return "组织";
    case 75: return "自定义项目1";
    case 76: return "自定义项目2";
    case 77: return "审批状态";
    case 78: return "审批错误信息";
    case 79: return sale ? "BOM" : "来源销售订单行";
    case 80: return "货位";
    case 81: return sale ? "BOM类型" : "来源模块";
    case 82: return sale ? "客户订单号" : "对方订单号";
    case 83: return "计划单号";
    case 84: return "采购计划单号";
    case 85: return "请购单号";
    case 86: return "询价单号";
    case 87: return "询价单行";
    case 88: return "请购单行";
    case 89: return "采购计划行";
    case 90: return "智能核算";
    default: break;
  }
  if (n >= 48 && n <= 53) return "自定义项" + std::to_string(n - 48);
  return "字段" + std::to_string(n);
}

// A value as a reason quotes it: a long one is cut, so that the reason stays one line.
constexpr int kShown = 20;
std::string Quoted(std::string_view value, int shown = kShown) {
  if (txt::StrLen(value) <= shown) return "“" + std::string(value) + "”";
  return "“" + txt::SubStr(value, 1, shown) + "…”";
}

// Whether a character of a text shows nothing a reader could tell from a blank or from nothing: a control
// character, a blank of another width, a character that only joins or marks.
bool ShowsNothing(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x34F || c == 0x115F || c == 0x1160 ||
         c == 0x180E || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || c == 0xFEFF || c == 0xFFA0;
}

// A text with what shows nothing written as its code, so that two texts that differ there read apart.
std::string Visibly(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + length > text.size()) {
      out.append(text.substr(at));
      break;
    }
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    if (ShowsNothing(c)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      std::string code;
      for (char32_t v = c; v != 0 || code.size() < 4; v >>= 4) code.insert(code.begin(), kHex[v & 0xF]);
      out += "<U+" + code + ">";
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

// Two values a reason names side by side, quoted so that they never read alike when they differ: cut
// where the cut keeps them apart, further where it would not, and with what shows nothing by its code.
std::pair<std::string, std::string> QuotedApart(std::string_view a, std::string_view b) {
  const std::string shownA = Visibly(a), shownB = Visibly(b);
  for (int shown = kShown;; shown *= 2) {
    std::string quotedA = Quoted(shownA, shown), quotedB = Quoted(shownB, shown);
    if (quotedA != quotedB || (txt::StrLen(shownA) <= shown && txt::StrLen(shownB) <= shown))
      return {std::move(quotedA), std::move(quotedB)};
  }
}

// An entry's shown name as a reason quotes it: whole, as the bill shows it.
std::string Named(std::string_view shown) { return "“" + std::string(shown) + "”"; }

// The record's fields are found in one pass over its text, as the host's GetReceiptInfoField finds each
// one (numbered from 1, separated by tabs, none in an empty text): the fill reads some 90 of them, and
// reading each from the record's start would cost the record's length for every field.
class Record {
 public:
  Record(std::string text, bool sale) : text_(std::move(text)), sale_(sale) {
    if (text_.empty()) return;
    for (std::size_t start = 0;;) {
      const auto at = text_.find('\t', start);
      fields_.emplace_back(std::string_view(text_).substr(start, at == std::string::npos ? std::string::npos : at - start));
      if (at == std::string::npos) break;
      start = at + 1;
    }
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  bool Has(int n, std::string& value) const {
    if (n < 1 || static_cast<std::size_t>(n) > fields_.size()) return false;
    value.assign(fields_[static_cast<std::size_t>(n - 1)]);
    return true;
  }
  [[noreturn]] void Refuse(int n, const std::string& problem) const {
    throw RecordRefused{"字段" + std::to_string(n) + "（" + FieldName(n, sale_) + "）" + problem};
  }
  std::string Text(int n) {
    std::string value;
    if (!Has(n, value)) {
      if (text_.empty()) throw RecordRefused{"是空的"};
      throw RecordRefused{"只有" + std::to_string(fields_.size()) + "个字段，缺少字段" + std::to_string(n) + "（" +
                          FieldName(n, sale_) + "）"};
    }
    // A record written on another system may end its lines with a carriage return.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
  }
  // A number: empty reads 0; anything else must be a plain number (digits, one point, a leading minus),
  // which reads as one value everywhere: "1,234.5" would be checked as 1 and stored as 1234.5. A field
  // that takes no negative number refuses one by its own rule.
  double Number(int n) {
    const std::string t = hostsvc::Trim(Text(n));
    if (t.empty()) return 0;
    double v = 0;
    if (t.front() == '+' || !txt::PlainNumber(t, v)) Refuse(n, Quoted(t) + "不是有效的数字");
    return v;
  }
  std::string NumberText(int n) {
    const std::string t = hostsvc::Trim(Text(n));
    Number(n);
    return t;
  }
  // An entry's ID: a whole number from 0 (none) up.
  Long LongID(int n) { return Whole(n, 0); }
  std::string ID(int n) { return std::to_string(LongID(n)); }
  // A whole number not below the lowest given.
  Long Whole(int n, double lowest) {
    const double v = Number(n);
    if (v < lowest || v > 2147483647.0 || v != std::floor(v))
      Refuse(n, Quoted(hostsvc::Trim(Text(n))) + "不是有效的" + (lowest < 0 ? "整数" : "编号"));
    return static_cast<Long>(v);
  }
  // A date in the stored form; blank gives "" when the field allows it.
  std::string Date(int n, bool blankAllowed) {
    const std::string t = hostsvc::Trim(Text(n));
    if (t.empty()) {
      if (blankAllowed) return "";
      Refuse(n, "不能为空");
    }
    const auto d = txt::TryParseDate(t);
    if (!d) Refuse(n, Quoted(t) + "不是有效的日期");
    return txt::Format(*d);
  }
  // The line a reason names: field 29 as far as it can be read.
  std::string LineOfReason() {
    std::string value;
    if (!Has(29, value)) return {};
    value = hostsvc::Trim(value);
    if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != std::string::npos) return {};
    const long line = std::stol(value);
    return line >= 1 ? "第" + std::to_string(line) + "行" : std::string();
  }

 private:
  std::string text_;
  std::vector<std::string_view> fields_;  // into text_
  bool sale_;
};

// The code and name of entry id of a host list; false when the list has no such entry.
bool EntryOf(Long list, Long id, std::string& code, std::string& name) {
  code.clear();
  name.clear();
  return ModulePublic::GetListItemCodeName(list, id, code, name);
}

// How a bill shows an entry: units and taxes by name, the rest by code and name.
std::string ShownEntry(Long list, const std::string& code, const std::string& name) {
  const std::string c = hostsvc::Trim(code), n = hostsvc::Trim(name);
  if (list == 28 || list == 41 || list == 29 || c.empty()) return n;
  return n.empty() ? c : c + " " + n;
}

// Entry id of a host list as a bill shows it; a record that names one the list does not have is refused
// at its field.
std::string ShownEntryOf(Record& record, int field, Long list, Long id) {
  std::string code, name;
  if (!EntryOf(list, id, code, name)) record.Refuse(field, Quoted(std::to_string(id)) + "不存在");
  return ShownEntry(list, code, name);
}

// The partner is of the bill's side: a partner that is only a supplier ('1') takes no sale order, one
// that is only a customer ('2') no purchase order. The currency is the bill's own, as in the window: a
// partner's usual currency is only what a bill typed for it starts with.
void CheckPartner(BillWindow& w, Record& record, Long partner) {
  const bool sale = !w.Policy().IsPurchase();
  host::CustomerInfoRecord info;
  if (!ModulePublic::GetCustomerInfo(partner, info)) return;
  const std::string category = hostsvc::Trim(info.strText3);
  if (category == (sale ? "1" : "2")) record.Refuse(6, Named(w.lblHead(1).Caption()) + "不是" + FieldName(6, sale));
}

// What the head names that belongs to an organization belongs to the bill's: the department, the
// employee (by the department the employee works in) and the own address. An entry of no organization
// (0) serves every one.
void CheckEntriesOfOrganization(BillWindow& w, Record& record, Long organization, const std::string& shown) {
  clsOrder& order = *w.Controller();
  struct Owned {
    int field;
    const char* sql;
    Long id;
    std::string entry;
  };
  const Owned owned[] = {
      {10,
       "SELECT Department.lngOrganizationID FROM Employee JOIN Department ON Department.lngDepartmentID = "
       "Employee.lngDepartmentID WHERE Employee.lngEmployeeID = ?1",
       order.HeadField(4).lngID, w.lblField(4).Caption()},
      {11, "SELECT lngOrganizationID FROM Department WHERE lngDepartmentID = ?1", order.HeadField(5).lngID,
       w.lblField(5).Caption()},
      {25, "SELECT lngOrganizationID FROM OrganizationAddress WHERE lngOrganizationAddressID = ?1",
       ModulePublic::StrToLng(w.lblTitle(2).Tag()), w.lblTitle(3).Caption()},
  };
  db::Connection& db = hostsvc::Connection();
  for (const Owned& o : owned) {
    if (o.id == 0) continue;
    const db::Value of = db.Scalar(o.sql, {o.id});
    if (!of.isNull() && of.toLong() != 0 && of.toLong() != organization)
      record.Refuse(o.field, Named(o.entry) + "不属于组织" + Named(shown));
  }
}

// An entry a head field of the record names must exist; the head shows its name as a loaded bill does.
void NameHeadEntries(BillWindow& w, Record& record) {
  clsOrder& order = *w.Controller();
  std::string code, name;
  const auto exists = [&](int field, Long list, Long id) {
    if (id == 0) return false;
    if (!EntryOf(list, id, code, name)) record.Refuse(field, Quoted(std::to_string(id)) + "不存在");
    return true;
  };
  const Long partner = ModulePublic::StrToLng(w.lblHead(0).Tag());
  if (exists(6, 1, partner)) w.lblHead(1).Caption(ShownEntry(1, code, name));
  if (const Long t = ModulePublic::StrToLng(w.lblHead(4).Tag()); t >= 1 && exists(7, 21, t))
    w.lblHead(5).Caption(hostsvc::Trim(name));
  if (exists(9, 34, ModulePublic::StrToLng(w.lblMemo(3).Tag()))) w.lblMemo(3).Caption(hostsvc::Trim(name));
  struct HeadEntry {
    int field;
    int index;  // of the head field
  };
  static constexpr HeadEntry kHead[] = {{10, 4}, {11, 5}, {15, 6}, {16, 7}, {14, 9}, {19, 12}};
  for (const HeadEntry& e : kHead) {
    const HeadFieldDescriptor& d = order.HeadField(e.index);
    if (exists(e.field, d.lngListType, d.lngID)) w.lblField(e.index).Caption(ShownEntry(d.lngListType, code, name));
  }
  if (order.getFieldID(9) == 0) record.Refuse(14, "不能为空");
  if (exists(23, 24, ModulePublic::StrToLng(w.lblTitle(0).Tag()))) w.lblTitle(1).Caption(ShownEntry(24, code, name));
  if (exists(25, 26, ModulePublic::StrToLng(w.lblTitle(2).Tag()))) w.lblTitle(3).Caption(ShownEntry(26, code, name));
  if (partner != 0) CheckPartner(w, record, partner);
  // The partner's address is one of the partner's own: the window offers no other, and a partner chosen
  // takes its own first address.
  if (const Long address = ModulePublic::StrToLng(w.lblTitle(0).Tag()); partner != 0 && address != 0) {
    const db::Value owner = hostsvc::Connection().Scalar(
        "SELECT lngCustomerID FROM CustomerAddress WHERE lngCustomerAddressID = ?1", {address});
    const bool sale = !w.Policy().IsPurchase();
    if (!owner.isNull() && owner.toLong() != partner)
      record.Refuse(23, Named(w.lblTitle(1).Caption()) + "不属于" + FieldName(6, sale) + Named(w.lblHead(1).Caption()));
  }
}

// The head's entries and the names it shows of them, with the record's organization: most records of a
// bill repeat the head, and one checked for the record before, whose names still stand, is not looked
// up again.
std::string HeadOfRecord(BillWindow& w, const std::string& organization) {
  clsOrder& order = *w.Controller();
  std::string key = organization;
  const auto add = [&](const std::string& part) { key.append(1, '\x1f').append(part); };
  for (const std::string& part : {w.lblHead(0).Tag(), w.lblHead(1).Caption(), w.lblHead(4).Tag(), w.lblMemo(3).Tag(),
                                  w.lblMemo(3).Caption(), w.lblTitle(0).Tag(), w.lblTitle(1).Caption(),
                                  w.lblTitle(2).Tag(), w.lblTitle(3).Caption()})
    add(part);
  for (int index : {4, 5, 6, 7, 9, 12}) {
    add(std::to_string(order.HeadField(index).lngID));
    add(w.lblField(index).Caption());
  }
  return key;
}

// The organization a record's bill is to belong to must exist; its code and name.
std::string CheckOrganization(Record& record, Long organization) {
  if (organization == 0) record.Refuse(74, "不能为空");
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT strOrganizationCode, strOrganizationName FROM Organization WHERE lngOrganizationID = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {organization});
  if (rs->IsEOF()) record.Refuse(74, Quoted(std::to_string(organization)) + "不存在");
  return hostsvc::Trim((*rs)[0].toText()) + " " + hostsvc::Trim((*rs)[1].toText());
}

// The entries a line of a record names, each by the column of the text the line shows of it.
struct LineEntry {
  int field;
  int textColumn;
};
constexpr LineEntry kLineEntries[] = {{30, G::colItem},    {33, G::colUnit},    {71, G::colAuxUnit},
                                      {40, G::colTaxName}, {47, G::colJob},     {48, G::colCustom0},
                                      {49, G::colCustom1}, {50, G::colCustom2}, {51, G::colCustom3},
                                      {52, G::colCustom4}, {53, G::colCustom5}, {80, G::colPosition},
                                      {79, G::colBom}};

// An entry a line of the record names must exist, a unit must be one of its item's; the line shows
// their names as a loaded line does.
void NameLineEntries(BillWindow& w, Record& record, long line) {
  clsOrder& order = *w.Controller();
  ui::FlexGrid& grid = w.GrdCol;
  const bool sale = !w.Policy().IsPurchase();
  for (const LineEntry& e : kLineEntries) {
    if (e.textColumn == G::colBom && !sale) continue;
    const GridColumnDescriptor& column = order.GridColumn(e.textColumn);
    const Long id = ModulePublic::StrToLng(grid.TextMatrix(line, column.bytIDColumn));
    grid.TextMatrix(line, e.textColumn, id != 0 ? ShownEntryOf(record, e.field, column.lngListType, id) : std::string());
  }
  // A unit counts the item in its own group: the main unit's, or the auxiliary group the item names.
  const Long item = ModulePublic::StrToLng(grid.TextMatrix(line, G::colItemID));
  if (item == 0) return;
  db::Connection& db = hostsvc::Connection();
  auto groups = db.OpenResultset(
      "SELECT Item.lngUnitID, NVL(ItemUnit.lngGroupID, 0), Item.lngItemUnitGroup1ID FROM Item LEFT JOIN ItemUnit "
      "ON ItemUnit.lngUnitID = Item.lngUnitID WHERE Item.lngItemID = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {item});
  if (groups->IsEOF()) return;
  const Long mainUnit = static_cast<Long>((*groups)[0].toLong());
  const Long mainGroup = static_cast<Long>((*groups)[1].toLong()), auxGroup = static_cast<Long>((*groups)[2].toLong());
  groups->Close();
  const auto ofItem = [&](int field, int idColumn, int textColumn, Long group, Long own, const char* what) {
    const Long unit = ModulePublic::StrToLng(grid.TextMatrix(line, idColumn));
    if (unit == 0 || unit == own) return;
    const db::Value g = db.Scalar("SELECT lngGroupID FROM ItemUnit WHERE lngUnitID = ?1", {unit});
    if (group != 0 && !g.isNull() && g.toLong() == group) return;
    record.Refuse(field, Named(grid.TextMatrix(line, textColumn)) + "不是物资" + Named(grid.TextMatrix(line, G::colItem)) +
                             "的" + what);
  };
  ofItem(33, G::colUnitID, G::colUnit, mainGroup, mainUnit, "计量单位");
  ofItem(71, G::colAuxUnitID, G::colAuxUnit, auxGroup, 0, "辅助计量单位");
}

// The lines of other documents a purchase line of the record names (79 a sale order's, 87 a price
// inquiry's, 88 a purchase request's, 89 a purchase plan's) are there, of the line's item, in a bill that
// is not void, of the bill's organization: a link to any other would count the line as ordered for another
// item or another organization, or keep a void order from ever being deleted.
void CheckLinkedLines(BillWindow& w, Record& record, long line, Long organization) {
  struct Link {
    int field;
    int column;
    const char* bills;  // the table of the linked documents' heads, whose lines are in <bills>Detail
  };
  static constexpr Link kLinks[] = {{79, G::colSourceDetailID, "SaleOrder"},
                                    {87, G::colQuoteDetailID, "AskPrice"},
                                    {88, G::colAskPurchaseDetailID, "AskPurchase"},
                                    {89, G::colPurchasePlanDetailID, "PurchasePlan"}};
  ui::FlexGrid& grid = w.GrdCol;
  for (const Link& link : kLinks) {
    const Long id = ModulePublic::StrToLng(grid.TextMatrix(line, link.column));
    if (id == 0) continue;
    const std::string bills = link.bills, lines = bills + "Detail";
    auto rs = hostsvc::Connection().OpenResultset(
        "SELECT d.lngItemID, h.blnIsVoid, h.lngOrganizationID FROM " + lines + " d JOIN " + bills + " h ON h.lng" +
            bills + "ID = d.lng" + bills + "ID WHERE d.lng" + lines + "ID = ?1",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {id});
    const std::string named = Quoted(std::to_string(id));
    if (rs->IsEOF()) record.Refuse(link.field, named + "不存在");
    if ((*rs)[0].toLong() != ModulePublic::StrToLng(grid.TextMatrix(line, G::colItemID)))
      record.Refuse(link.field, named + "不是物资" + Named(grid.TextMatrix(line, G::colItem)) + "的行");
    if ((*rs)[1].toLong() != 0) record.Refuse(link.field, named + "所在的单据已作废");
    if ((*rs)[2].toLong() != organization)
      record.Refuse(link.field, named + "不属于组织" + Named(CheckOrganization(record, organization)));
  }
}

// ---- The record's fields as the bill takes them ----------------------------------------------------------

// What one record fills: the window, the record, and the line being written with its item and unit.
struct Fill {
  BillWindow& w;
  clsOrder& order;
  Record& record;
  std::string& errorMsg;          // the window's approval error text
  std::string& organization;      // the organization the record's bill is to belong to
  FilledHead& head;               // what the bill's first record gave its head
  long line = 0;
  Long item = 0;
  double factor = 1;
  Long digits = 0;
  double quantity = 0;  // in the line's unit, as the line shows it
  Long auxUnit = 0;
  Long auxDigits = 0;
  double auxQuantity = 0;  // in the auxiliary unit, as the line shows it
};

// How a field is read: as it stands, an entry's ID, a whole number (signed), a number as written, a
// date (required or blank allowed), or a mark (1 = "√").
enum class Read { Text, ID, SignedWhole, NumberText, Date, DateOrBlank, Mark };
// Where it goes: a head label's Tag or Caption, a head field's ID, a cell of the line as it stands or
// written through the line's calculation; or a step that does more than one place does.
enum class Place { HeadTag, MemoTag, MemoCaption, FieldCaption, FieldTag, FieldID, TitleTag, Cell, CellWritten, Step };

struct FieldFill {
  int field;
  Read read;
  Place place;
  int index;  // of the label or head field, or the grid column
  void (*step)(Fill&) = nullptr;
};

std::string ReadField(Record& record, int field, Read read) {
  switch (read) {
    case Read::Text: return record.Text(field);
    case Read::ID: return record.ID(field);
    case Read::SignedWhole: return std::to_string(record.Whole(field, -2147483647.0));
    case Read::NumberText: return record.NumberText(field);
    case Read::Date: return record.Date(field, false);
    case Read::DateOrBlank: return record.Date(field, true);
    case Read::Mark: return record.Number(field) == 1 ? "√" : "";
  }
  return {};
}

void FillField(Fill& f, const FieldFill& e) {
  if (e.place == Place::Step) return e.step(f);
  if (e.place == Place::FieldID) return f.order.setFieldID(e.index, f.record.LongID(e.field));
  const std::string value = ReadField(f.record, e.field, e.read);
  switch (e.place) {
    case Place::HeadTag: f.w.lblHead(e.index).Tag(value); break;
    case Place::MemoTag: f.w.lblMemo(e.index).Tag(value); break;
    case Place::MemoCaption: f.w.lblMemo(e.index).Caption(value); break;
    case Place::FieldCaption: f.w.lblField(e.index).Caption(value); break;
    case Place::FieldTag: f.w.lblField(e.index).Tag(value); break;
    case Place::TitleTag: f.w.lblTitle(e.index).Tag(value); break;
    case Place::Cell: f.w.GrdCol.TextMatrix(f.line, e.index, value); break;
    case Place::CellWritten: f.order.WriteGrd(value, f.line, e.index, false); break;
    case Place::FieldID:
    case Place::Step: break;
  }
}

void FillFields(Fill& f, std::span<const FieldFill> fields) {
  for (const FieldFill& e : fields) FillField(f, e);
}

// 5. A bill number is never cut: one the numbering cannot hold is refused.
void FillBillNumber(Fill& f) {
  const std::string number = f.record.Text(5);
  if (txt::StrLen(hostsvc::Trim(number)) > 10) f.record.Refuse(5, Quoted(number) + "超过10个字符（汉字算2个）");
  if (txt::StrLen(hostsvc::Trim(ModulePublic::GetReceiptNoPrefix(LTrim(number)))) > 6)
    f.record.Refuse(5, Quoted(number) + "的前缀超过6个字符（汉字算2个）");
  f.w.lblField(2).Caption(number);
}

// 8. The bill date is also the date its number is reserved for.
void FillBillDate(Fill& f) {
  const std::string date = f.record.Date(8, false);
  f.w.lblField(3).Caption(date);
  f.w.NewReceiptDate = date;
}

// 13. The rate must be given and above 0.
void FillRate(Fill& f) {
  if (f.record.NumberText(13).empty()) f.record.Refuse(13, "不能为空");
  if (f.record.Number(13) <= 0) f.record.Refuse(13, Quoted(f.record.NumberText(13)) + "必须大于0");
  f.w.lblField(8).Caption(f.record.NumberText(13));
}

// 14. The currency, with its amount and rate formats.
void FillCurrency(Fill& f) {
  const Long currency = f.record.LongID(14);
  f.order.setFieldID(9, currency);
  billload::ShowCurrencyDecimals(f.order, currency, false);
}

// 77. An approval status is optional (0 without it); one below 1 is none.
Long StatusOf(Record& record) {
  std::string value;
  if (!record.Has(77, value)) return 0;
  return std::max<Long>(0, record.Whole(77, -2147483647.0));
}

// One the approval flow does not know would leave the bill in no state of it. A new bill is approved only
// by the flow: filled as approved, it would take nothing but its marks, and its save would refuse it.
void FillApprovalStatus(Fill& f) {
  const Long status = StatusOf(f.record);
  if (status >= 1 && (status > 255 || ModulePublic::GetConfirmStatusText(static_cast<host::Byte>(status)).empty()))
    f.record.Refuse(77, Quoted(hostsvc::Trim(f.record.Text(77))) + "不是有效的审批状态");
  if (status == kApproved)
    f.record.Refuse(77, Quoted(hostsvc::Trim(f.record.Text(77))) + "是已审批：新单据只能经审批流程审批，不能以已审批保存");
  f.w.lblMemo(5).Tag(std::to_string(status));
}

std::string ApprovalErrorOf(Record& record) { return hostsvc::Trim(record.Text(78)); }

void FillApprovalError(Fill& f) { f.errorMsg = ApprovalErrorOf(f.record); }

// 65. The contract number, cut to its 30 characters; "0" without the field.
std::string ContractNoOf(Record& record) {
  std::string value;
  return record.Has(65, value) ? txt::SubStr(record.Text(65), 1, kContractNoWidth) : std::string("0");
}

void FillContractNo(Fill& f) { f.w.lblField(13).Caption(ContractNoOf(f.record)); }

void FillOrganization(Fill& f) { f.organization = f.record.ID(74); }

// 1. The record is of the window's bill type.
void CheckBillType(Fill& f) {
  const BillKindPolicy& policy = f.w.Policy();
  if (f.record.Number(1) != policy.receiptType)
    f.record.Refuse(1, Quoted(hostsvc::Trim(f.record.Text(1))) + "不是" + policy.billCaption + "（" +
                           std::to_string(policy.receiptType) + "）");
}

// 5 (field 7). The template: the record's, else the one the window held when the bill's first record
// came, else the bill type's default.
Long TemplateOf(BillWindow& w, FilledHead& head, Record& record) {
  const Long id = record.Whole(7, -2147483647.0);
  if (id >= 1) return id;
  if (!head.emptyTemplate) {
    Long templateID = head.templateAtStart;
    if (templateID < 1) {
      std::string prefix;
      ModulePublic::GetDefaultTemplateAndPrefix(w.Policy().receiptType, templateID, prefix, 1);
    }
    head.emptyTemplate = templateID;
  }
  return *head.emptyTemplate;
}

// The template shows by its name, as on a loaded bill (NameHeadEntries gives it); another template than the
// one shown keeps no name of the one before.
void FillTemplate(Fill& f) {
  const std::string id = std::to_string(TemplateOf(f.w, f.head, f.record));
  if (f.w.lblHead(4).Tag() != id) f.w.lblHead(5).Caption("");
  f.w.lblHead(4).Tag(id);
}

// The head, in the record's order after the type (1) and the template (7).
constexpr FieldFill kHeadFields[] = {
    {5, Read::Text, Place::Step, 0, FillBillNumber},
    {6, Read::ID, Place::HeadTag, 0},
    {8, Read::Date, Place::Step, 0, FillBillDate},
    {9, Read::ID, Place::MemoTag, 3},
    {10, Read::ID, Place::FieldID, 4},
    {11, Read::ID, Place::FieldID, 5},
    {13, Read::NumberText, Place::Step, 0, FillRate},
    {14, Read::ID, Place::Step, 0, FillCurrency},
    {15, Read::ID, Place::FieldID, 6},
    {16, Read::ID, Place::FieldID, 7},
    {17, Read::DateOrBlank, Place::FieldCaption, 10},
    {18, Read::DateOrBlank, Place::FieldCaption, 11},
    {19, Read::ID, Place::FieldID, 12},
    {23, Read::ID, Place::TitleTag, 0},
    {25, Read::ID, Place::TitleTag, 2},
    {27, Read::Text, Place::MemoCaption, 1},
    {77, Read::SignedWhole, Place::Step, 0, FillApprovalStatus},
    {78, Read::Text, Place::Step, 0, FillApprovalError},
    {65, Read::Text, Place::Step, 0, FillContractNo},
    {74, Read::ID, Place::Step, 0, FillOrganization},
    {75, Read::Text, Place::FieldCaption, 15},
    {76, Read::Text, Place::FieldCaption, 14},
};

// A unit of the line with its factor (1 when the unit has none) and digits, into their columns.
std::pair<double, Long> FillUnit(Fill& f, Long unit, int idColumn, int factorColumn, int digitsColumn) {
  f.w.GrdCol.TextMatrix(f.line, idColumn, std::to_string(unit));
  double factor = ModulePublic::GetUnitFactorEx(unit, f.item);
  if (factor == 0) factor = 1;
  const Long digits = ModulePublic::GetUnitDigits(unit);
  f.w.GrdCol.TextMatrix(f.line, factorColumn, txt::NumberText(factor));
  f.w.GrdCol.TextMatrix(f.line, digitsColumn, std::to_string(digits));
  return {factor, digits};
}

// Two figures agree when they differ by no more than the rounding of a double.
bool Agree(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

// 13 with 14. The rate is one the window holds for the bill's currency: the local money's is 1, which the
// window keeps read-only (at another rate every local amount would be that many times the bill's), and
// another currency's is at that currency's rate digits, to which the window rounds a rate typed or looked
// up (with more, the lines would be worked out at another rate than the bill shows). A currency quoted
// inversely is held to the same digits: the rate is stored as quoted.
void CheckRate(BillWindow& w, Record& record) {
  const Long currency = w.Controller()->getFieldID(9);
  const std::string text = record.NumberText(13);
  const double rate = record.Number(13);
  if (clsOrder::RateHeldAtOne(currency)) {
    if (rate != 1)
      record.Refuse(13, Quoted(text) + "与字段14（币种）" + Named(w.lblField(9).Caption()) + "不符（本位币的汇率应为1）");
    return;
  }
  Long amountDigits = 0, rateDigits = 0;
  if (!ModulePublic::GetCurrencyDecimals(currency, amountDigits, rateDigits)) return;
  const double held = ModulePublic::StrToDbl(txt::Format(rate, ModulePublic::DecimalFormat(rateDigits)));
  if (!Agree(held, rate)) record.Refuse(13, Quoted(text) + "超过" + std::to_string(rateDigits) + "位小数");
}

// The name a line shows of the unit of field 33 or of the auxiliary unit of field 71.
std::string UnitName(Fill& f, int field, Long unit) {
  return ShownEntryOf(f.record, field, f.order.GridColumn(field == 71 ? G::colAuxUnit : G::colUnit).lngListType, unit);
}

// A quantity the record gives in the base unit (field), shown in the unit of the unit field with its factor
// and digits. It must be a whole number of the unit at the unit's digits: rounded, the bill would store
// (and put on order) another quantity than the record gives. An auxiliary quantity without its unit has
// none to be shown in (a line's quantity without its unit the save refuses).
std::string QuantityInUnit(Fill& f, int field, int unitField, Long unit, double factor, Long digits) {
  const std::string base = f.record.NumberText(field);
  const std::string shown = ModulePublic::ConvertQuantity(base, factor, static_cast<host::Byte>(digits), 0);
  const double given = f.record.Number(field);
  const std::string unitNamed = "字段" + std::to_string(unitField) + "（" + FieldName(unitField, true) + "）";
  if (unit == 0) {
    if (given != 0 && unitField == 71) f.record.Refuse(field, Quoted(base) + "没有" + unitNamed);
  } else if (!ModulePublic::FitsUnit(given, shown, factor)) {
    f.record.Refuse(field, Quoted(base) + "折合" + unitNamed + Named(UnitName(f, unitField, unit)) +
                               (digits > 0 ? "超过" + std::to_string(digits) + "位小数" : "不是整数"));
  }
  return shown;
}

// 33, 34. The unit, and the quantity given in the base unit shown in it.
void FillUnitAndQuantity(Fill& f) {
  const Long unit = f.record.LongID(33);
  std::tie(f.factor, f.digits) = FillUnit(f, unit, G::colUnitID, G::colUnitFactor, G::colUnitDigits);
  const std::string quantity = QuantityInUnit(f, 34, 33, unit, f.factor, f.digits);
  f.quantity = ModulePublic::StrToDbl(quantity);
  f.w.GrdCol.TextMatrix(f.line, G::colBaseQuantity, f.record.NumberText(34));
  f.order.WriteGrd(quantity, f.line, G::colQuantity, false);
}

// 35. The base-unit price, into the kind's price column in the line's unit. A price below 0 would lose
// its sign in the line's recalculation. The line holds its price at the company's price decimals, and the
// save stores it per base unit again: a price that the line's unit cannot hold at those decimals would be
// stored rounded, another price than the record gives.
void FillPrice(Fill& f) {
  const std::string text = f.record.NumberText(35);
  const double price = f.record.Number(35);
  if (price < 0) f.record.Refuse(35, Quoted(text) + "不能小于0");
  const Long digits =
      kept::Ask(kept::Kind::PriceDecimals, 0, 0, [](kept::Answer& a) { a.first = hostsvc::Base().PriceDecimals(); })
          .first;
  const std::string format = ModulePublic::DecimalFormat(digits);
  const auto fits = [&](double factor) {
    return Agree(ModulePublic::StrToDbl(txt::Format(price * factor, format)) / factor, price);
  };
  const std::string decimals = "超过" + std::to_string(digits) + "位小数";
  if (!fits(1)) f.record.Refuse(35, Quoted(text) + decimals);
  if (!fits(f.factor))
    f.record.Refuse(35, Quoted(text) + "折合字段33（计量单位）" + Named(UnitName(f, 33, f.record.LongID(33))) +
                            "的单价" + decimals);
  f.order.WriteGrd(txt::NumberText(price * f.factor), f.line, f.w.Policy().load.priceColumn, false);
}

// 37. The discount rate in percent, 100 for none. An empty field and 0 give no discount, as the line's
// calculation counts them: the line stores 100, so that what is stored is what was calculated.
void FillDiscountRate(Fill& f) {
  const double discount = f.record.Number(37);
  if (discount < 0 || discount > 100) f.record.Refuse(37, Quoted(f.record.NumberText(37)) + "不在0到100之间");
  f.w.GrdCol.TextMatrix(f.line, G::colDiscountRate, discount == 0 ? std::string("100") : f.record.NumberText(37));
}

// With the amounts and taxes in, the line is calculated from the kind's price.
void CalculateLine(Fill& f) { f.order.Calculate(f.line, f.w.Policy().load.priceColumn, false); }

// 58. The to-print box, when the record has the field.
void FillToPrint(Fill& f) {
  std::string value;
  if (!f.record.Has(58, value)) return;
  const int print = f.record.Number(58) == 1 ? 1 : 0;
  if (f.w.chkPrint(0).Value() != print) f.w.chkPrint(0).Value(print);
}

// 71, 72. The auxiliary unit, and the auxiliary quantity given in the base unit shown in it.
void FillAuxUnitAndQuantity(Fill& f) {
  f.auxUnit = f.record.LongID(71);
  double auxFactor = 1;
  std::tie(auxFactor, f.auxDigits) = FillUnit(f, f.auxUnit, G::colAuxUnitID, G::colAuxFactor, G::colAuxDigits);
  const std::string auxQuantity = QuantityInUnit(f, 72, 71, f.auxUnit, auxFactor, f.auxDigits);
  f.auxQuantity = ModulePublic::StrToDbl(auxQuantity);
  f.order.WriteGrd(auxQuantity, f.line, G::colAuxQuantity, false);
}

// 73. The group factor gives the auxiliary quantity from the quantity in the line's unit, as the window
// works it out again: one that disagrees with the record's two quantities at the auxiliary unit's digits
// would have the bill show, and a save store, another auxiliary quantity than the record gives.
void FillGroupFactor(Fill& f) {
  const std::string text = f.record.NumberText(73);
  const double group = f.record.Number(73);
  if (group < 0) f.record.Refuse(73, Quoted(text) + "不能小于0");
  if (f.auxUnit != 0) {
    const double worked =
        ModulePublic::StrToDbl(txt::Format(f.quantity * group, ModulePublic::DecimalFormat(f.auxDigits)));
    const double agreeing = f.quantity != 0 ? f.auxQuantity / f.quantity : -1;
    if (!Agree(worked, f.auxQuantity))
      f.record.Refuse(73, Quoted(text) + "与数量" + txt::NumberText(f.quantity) +
                              UnitName(f, 33, f.record.LongID(33)) + "、辅助数量" + txt::NumberText(f.auxQuantity) +
                              UnitName(f, 71, f.auxUnit) + "不符" +
                              (agreeing >= 0 ? "（应为" + ModulePublic::FormatFactorText(agreeing) + "）" : ""));
  }
  f.w.GrdCol.TextMatrix(f.line, G::colGroupFactor, text);
}

// 79. A sale line's BOM; a purchase line's source sale-order line.
void FillLineKindField(Fill& f) {
  f.w.GrdCol.TextMatrix(f.line, f.w.Policy().IsPurchase() ? G::colSourceDetailID : G::colBomID, f.record.ID(79));
}

// 81. A sale line's BOM type; a purchase bill's source module, taken from its first record.
void FillKindField81(Fill& f) {
  if (!f.w.Policy().IsPurchase()) {
    f.w.GrdCol.TextMatrix(f.line, G::colBomType, f.record.Text(81));
  } else if (f.order.lngSourceMoudule == 0) {
    f.order.lngSourceMoudule = f.record.LongID(81);
  }
}

// 83 to 89. A purchase line's source documents: their numbers as they stand, their lines by ID.
constexpr FieldFill kPurchaseLinkFields[] = {
    {83, Read::Text, Place::Cell, G::colPlanNo},
    {84, Read::Text, Place::Cell, G::colPurchasePlanNo},
    {85, Read::Text, Place::Cell, G::colAskPurchaseNo},
    {86, Read::Text, Place::Cell, G::colAskPriceNo},
    {87, Read::ID, Place::Cell, G::colQuoteDetailID},
    {88, Read::ID, Place::Cell, G::colAskPurchaseDetailID},
    {89, Read::ID, Place::Cell, G::colPurchasePlanDetailID},
};

void FillPurchaseLinks(Fill& f) {
  if (f.w.Policy().IsPurchase()) FillFields(f, kPurchaseLinkFields);
}

// 29. The line's number: row 0 is the grid's header, and the bound keeps a record from growing the grid
// without end.
long RecordLine(Fill& f) {
  const double lineNumber = f.record.Number(29);
  if (!(lineNumber >= 1 && lineNumber <= 9999) || lineNumber != std::floor(lineNumber))
    f.record.Refuse(29, Quoted(f.record.NumberText(29)) + "不是1到9999之间的行号");
  const long line = static_cast<long>(lineNumber);
  if (f.w.GrdCol.Rows() < line + 1) f.w.GrdCol.Rows(line + 1);
  return line;
}

// The line, in the record's order after its number (29) and item (30).
constexpr FieldFill kLineFields[] = {
    {33, Read::ID, Place::Step, 0, FillUnitAndQuantity},
    {35, Read::NumberText, Place::Step, 0, FillPrice},
    {36, Read::DateOrBlank, Place::Cell, G::colPromiseDate},
    {37, Read::NumberText, Place::Step, 0, FillDiscountRate},
    {38, Read::NumberText, Place::CellWritten, G::colCurrAmount},
    {39, Read::NumberText, Place::CellWritten, G::colAmount},
    {40, Read::ID, Place::Cell, G::colTaxID},
    {41, Read::NumberText, Place::CellWritten, G::colCurrTax},
    {42, Read::NumberText, Place::CellWritten, G::colTax},
    {0, Read::Text, Place::Step, 0, CalculateLine},
    {47, Read::ID, Place::Cell, G::colJobID},
    {48, Read::ID, Place::Cell, G::colCustomID0},
    {49, Read::ID, Place::Cell, G::colCustomID0 + 1},
    {50, Read::ID, Place::Cell, G::colCustomID0 + 2},
    {51, Read::ID, Place::Cell, G::colCustomID0 + 3},
    {52, Read::ID, Place::Cell, G::colCustomID0 + 4},
    {53, Read::ID, Place::Cell, G::colCustomID0 + 5},
    {57, Read::Mark, Place::Cell, G::colClosed},
    {58, Read::Mark, Place::Step, 0, FillToPrint},
    {66, Read::Text, Place::Cell, G::colStrReserve1},
    {67, Read::Text, Place::Cell, G::colStrReserve2},
    {68, Read::NumberText, Place::Cell, G::colDblReserve1},
    {69, Read::SignedWhole, Place::Cell, G::colLngReserve1},
    {70, Read::DateOrBlank, Place::Cell, G::colDateReserve},
    {71, Read::ID, Place::Step, 0, FillAuxUnitAndQuantity},
    {73, Read::NumberText, Place::Step, 0, FillGroupFactor},
    {79, Read::Text, Place::Step, 0, FillLineKindField},
    {80, Read::ID, Place::Cell, G::colPositionID},
    {81, Read::Text, Place::Step, 0, FillKindField81},
    {82, Read::Text, Place::Cell, G::colPartnerOrderNo},
    {83, Read::Text, Place::Step, 0, FillPurchaseLinks},
};

// 90. The flexible field: the IDs of the values chosen, one a segment, between commas. Each is read by
// its value as every ID of the record is; a part that is no ID is kept as written, for the save's check to
// name, and an empty part is left out.
std::string FlexibleIDsOf(Record& record) {
  const std::string text = record.Text(90);
  std::string ids;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string part = hostsvc::Trim(std::string_view(text).substr(start, comma - start));
    start = comma + 1;
    if (part.empty()) continue;
    double id = 0;
    if (part.front() != '+' && txt::PlainNumber(part, id) && id >= 0 && id <= 2147483647.0 && id == std::floor(id))
      part = std::to_string(static_cast<Long>(id));
    if (!ids.empty()) ids += ',';
    ids += part;
  }
  return ids;
}

// ---- One head per bill -----------------------------------------------------------------------------------

// The head fields a record fills outside the head's table: the template, the to-print box, a purchase
// bill's source module (which its first record gives) and the flexible field. The bill type is held to
// the window's own by every record.
struct HeadFieldElsewhere {
  int field;
  Read read;
  bool purchaseOnly;
};
constexpr HeadFieldElsewhere kHeadFieldsElsewhere[] = {
    {7, Read::SignedWhole, false}, {58, Read::Mark, false}, {81, Read::ID, true}, {90, Read::Text, false}};

// A number as a value, exactly: the shortest text that reads back as it.
std::string ExactNumber(double v) {
  if (v == 0) return "0";
  char text[32];
  const auto end = std::to_chars(std::begin(text), std::end(text), v).ptr;
  return std::string(text, end);
}

// Leads a value the bill would not store as given (the fill or the save refuses it), so that it agrees with
// no value the bill would store.
constexpr char kRefused = '\x1e';

// The flexible field an empty field 90 gives the bill: the defaults the save stores where the kind's
// segments take none, else nothing the save would store (it refuses the empty field).
std::string EmptyFlexibleID(BillWindow& w, FilledHead& head) {
  if (!head.emptyFlexibleID) {
    const Long billType = ModulePublic::StrToLng(w.lblHead(2).Tag());
    const Long organization = hostsvc::Organization()->OrganizationID();
    std::string message;
    head.emptyFlexibleID = hostsvc::Business().CheckFlexibleID("", organization, billType, message)
                               ? StoredFlexibleID("", billType)
                               : std::string(1, kRefused);
  }
  return *head.emptyFlexibleID;
}

// A head field of a record as the bill will store it: the value two records of one bill are compared by,
// and the same as a reason names it. Each is worked out by the routines the fill and the save store it
// with, so that two records agree exactly when the bill would be stored alike from either: an empty field
// as what takes its place (the operator for the maker, the template the bill starts with, the flexible
// field's defaults), a number or an ID by its value (1, 1.0, 01 and " 1" alike), a date by its day, a text
// trimmed and cut to its column, the bill number by the prefix and serial it is stored as (XS0701 and
// XS701 alike), a status in approval as the save stores it, not yet approved. A value that cannot be read
// as its field's kind is taken as written: the fill refuses it.
struct HeadValueAsStored {
  std::string value;
  std::string shown;
};

HeadValueAsStored HeadFieldAsStored(BillWindow& w, FilledHead& head, Record& record, int field, Read read) {
  const auto same = [](std::string v) { return HeadValueAsStored{v, v}; };
  const auto text = [&](const std::string& t, int width) { return same(hostsvc::Trim(StoredText(t, width))); };
  try {
    switch (field) {
      case 5: {
        const std::string number = record.Text(5);
        return {ReceiptNoPrefix(number) + '\x1f' + std::to_string(ReceiptNoSerial(number)), hostsvc::Trim(number)};
      }
      case 7: return same(std::to_string(TemplateOf(w, head, record)));
      case 9: return same(std::to_string(StoredMaker(record.LongID(9))));
      case 27: return text(record.Text(27), kNoteWidth);
      case 65: return text(ContractNoOf(record), kContractNoWidth);
      case 75: return text(record.Text(75), kPrepare1Width);
      case 76: return text(record.Text(76), kPrepare2Width);
      case 77: {
        const Long status = StatusOf(record);
        return same(std::to_string(ApprovalStartsOver(status, false) ? 0 : status));
      }
      case 78:
        return ApprovalStartsOver(StatusOf(record), false) ? same("") : text(ApprovalErrorOf(record), kErrorMsgWidth);
      case 90: {
        const std::string ids = FlexibleIDsOf(record);
        const std::string stored = ids.empty() ? EmptyFlexibleID(w, head)
                                               : StoredFlexibleID(ids, ModulePublic::StrToLng(w.lblHead(2).Tag()));
        return {stored, stored == std::string(1, kRefused) ? std::string() : hostsvc::Trim(stored)};
      }
      default: break;
    }
    switch (read) {
      case Read::NumberText: return same(ExactNumber(record.Number(field)));
      case Read::Mark: return same(record.Number(field) == 1 ? "1" : "0");
      default: return same(ReadField(record, field, read));
    }
  } catch (const RecordRefused&) {
  }
  const std::string written = hostsvc::Trim(record.Text(field));
  return {kRefused + written, written};
}

// The records of one bill give it one head. The first record's head is kept; a later record that says
// another thing of a head field (another bill's number run on without the empty line between, another
// rate, partner, date or note) refuses the bill, naming both values as written, or as they would be
// stored where they are written alike: stored under whichever record came last, the bill would hold
// lines worked out at another rate, or two bills would merge into one. A field a record lacks is left to
// the fill, which refuses the record for it.
void KeepOneHead(BillWindow& w, FilledHead& head, Record& record) {
  const bool first = head.firstRecord.empty();
  if (first) {
    const std::string line = record.LineOfReason();
    head.firstRecord = line.empty() ? std::string("本单据的第一条记录") : line + "的记录";
    head.templateAtStart = ModulePublic::StrToLng(w.lblHead(4).Tag());
  }
  const auto agree = [&](int field, Read read) {
    std::string present;
    if (!record.Has(field, present)) return;
    const HeadValueAsStored stored = HeadFieldAsStored(w, head, record, field, read);
    const std::string written = record.Text(field);
    if (first) {
      head.fields.push_back({field, stored.value, stored.shown, written});
      return;
    }
    const auto kept = std::find_if(head.fields.begin(), head.fields.end(),
                                   [&](const FilledHeadField& h) { return h.field == field; });
    if (kept == head.fields.end() || kept->value == stored.value) return;
    // Trimmed where that keeps them apart, with their blanks where only those do (a number that a blank
    // after it leaves without a serial), else as stored (an error text a status in approval drops).
    const std::string trimmed = hostsvc::Trim(written), keptTrimmed = hostsvc::Trim(kept->written);
    const auto [later, earlier] = trimmed != keptTrimmed      ? QuotedApart(trimmed, keptTrimmed)
                                  : written != kept->written ? QuotedApart(written, kept->written)
                                                             : QuotedApart(stored.shown, kept->stored);
    record.Refuse(field, later + "与" + head.firstRecord + earlier + "不一致");
  };
  for (const FieldFill& e : kHeadFields) agree(e.field, e.read);
  for (const HeadFieldElsewhere& e : kHeadFieldsElsewhere)
    if (w.Policy().IsPurchase() || !e.purchaseOnly) agree(e.field, e.read);
}

// The field of a record that fills head field `index` (0 when none does).
int RecordFieldOfHeadField(int index) {
  for (const FieldFill& e : kHeadFields)
    if ((e.place == Place::FieldID || e.place == Place::FieldCaption) && e.index == index) return e.field;
  // The fields the fill's steps write.
  static constexpr std::pair<int, int> kStepped[] = {{2, 5}, {3, 8}, {8, 13}, {9, 14}, {13, 65}, {17, 90}};
  for (const auto& [shown, field] : kStepped)
    if (shown == index) return field;
  return 0;
}

// The field of a record that fills column `col` of its line (0 when none does).
int RecordFieldOfColumn(int col, bool sale) {
  if (col == G::colBom || col == G::colBomID || col == G::colBomType) return sale ? (col == G::colBomType ? 81 : 79) : 0;
  for (const LineEntry& e : kLineEntries)
    if (e.textColumn == col) return e.field;
  // A sale record gives no purchase links.
  const std::span<const FieldFill> links = sale ? std::span<const FieldFill>() : std::span<const FieldFill>(kPurchaseLinkFields);
  for (std::span<const FieldFill> fields : {std::span<const FieldFill>(kLineFields), links})
    for (const FieldFill& e : fields)
      if ((e.place == Place::Cell || e.place == Place::CellWritten) && e.index == col) return e.field;
  // The columns the fill's steps write.
  static constexpr std::pair<int, int> kStepped[] = {
      {G::colItemID, 30},     {G::colUnitID, 33},        {G::colQuantity, 34}, {G::colBaseQuantity, 34},
      {G::colPrice, 35},      {G::colPriceTax, 35},      {G::colDiscountRate, 37}, {G::colAuxUnitID, 71},
      {G::colAuxQuantity, 72}, {G::colGroupFactor, 73}};
  for (const auto& [column, field] : kStepped)
    if (column == col) return field;
  if (!sale && (col == G::colSourceDetailID || col == G::colSourceBillNo)) return 79;
  return 0;
}

}  // namespace

std::string BillWindow::RecordOfRefusal() const {
  if (!controller_ || !controller_->RefusalAt()) return {};
  const clsOrder::RefusalPlace& at = *controller_->RefusalAt();
  const bool sale = !policy_.IsPurchase();
  const auto named = [&](const std::string& record, int field) {
    return field == 0 ? record : record + "字段" + std::to_string(field) + "（" + FieldName(field, sale) + "）";
  };
  const std::string firstRecord = filledHead_.firstRecord.empty() ? std::string("记录") : filledHead_.firstRecord;
  using Kind = clsOrder::RefusalPlace::Kind;
  if (at.kind == Kind::HeadLabel) return named(firstRecord, at.index == 1 ? 6 : at.index == 5 ? 7 : 0);
  if (at.kind == Kind::HeadField) return named(firstRecord, RecordFieldOfHeadField(at.index));
  if (at.kind == Kind::Title) return named(firstRecord, at.index == 1 ? 23 : at.index == 3 ? 25 : 0);
  if (filledLines_.count(at.row) == 0) {
    // A line no record filled: the record of the line after it says where the bill's lines begin again.
    const auto next = filledLines_.upper_bound(at.row);
    if (next == filledLines_.end()) return named(firstRecord, 0);
    return named("第" + std::to_string(*next) + "行的记录", 29);
  }
  return named("第" + std::to_string(at.row) + "行的记录", RecordFieldOfColumn(static_cast<int>(at.col), sale));
}

host::Integer BillWindow::WriteForm(const std::string& strReceiptInfo) {
  EnsureLoaded();
  if (!controller_) return 0;
  clsOrder& order = *controller_;
  Record record(strReceiptInfo, !policy_.IsPurchase());
  Fill fill{*this, order, record, mstrErrorMsg, mstrRecordOrganizationID, filledHead_};
  bool filled = false;
  std::string refusal;
  try {
    // A window emptied by the last filled bill's save takes the next bill as it is, but for the
    // operator's rights, which may have changed since that bill took them; one that shows another bill
    // is reset first.
    if (!mblnFilling) {
      if (mblnFillReady) {
        TakeOperatorsNewBillRights();
      } else {
        // A bill that cannot begin refuses the record, in the words the clerk would read.
        try {
          StartFilledBill();
        } catch (const std::exception& e) {
          throw RecordRefused{"没有填入：" + NewBillRefusal(e)};
        }
      }
    }
    // The record is read from one state of the database, whose read lock is taken once rather than at
    // each of the host's answers (what writes ends the snapshot first).
    if (!fillAnswers_) fillAnswers_ = std::make_shared<kept::KeptAnswers>();
    kept::KeptAnswers::Use answers(fillAnswers_);
    db::ReadSnapshot snapshot(hostsvc::Connection());
    mblnFilling = true;
    mblnFillReady = false;
    blnIsLoading = true;
    lblMemo(5).Tag("0");
    CheckBillType(fill);
    KeepOneHead(*this, filledHead_, record);
    blnIsLoading = false;
    // A stored bill shown before becomes the new one: the number it holds is its own, not one reserved
    // for the bill now filled, and must not be given back when that bill is stored.
    if (order.lngNowID != 0) strNewReceiptNO.clear();
    order.lngNowID = 0;
    FillTemplate(fill);
    if (Visible()) Hide();
    blnIsLoading = policy_.load.recordFillsHeadless;
    RestoreOnExit quiet(order.blnChangeEvent, false);

    // 8. The head, and its entries checked unless the bill's record before had the same head, found
    // valid on the database as it stands (the fill's kept answers hold that head while it does).
    FillFields(fill, kHeadFields);
    const std::string head = HeadOfRecord(*this, mstrRecordOrganizationID);
    bool checked = false;
    const auto checkHead = [&] {
      const std::string organization = CheckOrganization(record, record.LongID(74));
      NameHeadEntries(*this, record);
      CheckEntriesOfOrganization(*this, record, record.LongID(74), organization);
      checked = true;
      return HeadOfRecord(*this, mstrRecordOrganizationID);
    };
    const kept::Answer valid = kept::Ask(kept::Kind::ValidHead, 0, 0, [&](kept::Answer& a) { a.code = checkHead(); });
    if (!checked && valid.code != head) checkHead();
    CheckRate(*this, record);

    // 9. The line, of which the bill has no record yet: a second one would overwrite the first unseen.
    fill.line = RecordLine(fill);
    if (!filledLines_.insert(fill.line).second)
      record.Refuse(29,
                    Quoted(record.NumberText(29)) + "重复：本单据已有第" + std::to_string(fill.line) + "行的记录");
    fill.item = record.LongID(30);
    GrdCol.TextMatrix(fill.line, G::colItemID, std::to_string(fill.item));
    // The records of the lines filled before stand: only the lines written since are loaded again.
    order.setChangedItemproperty();
    FillFields(fill, kLineFields);
    NameLineEntries(*this, record, fill.line);
    if (policy_.IsPurchase()) CheckLinkedLines(*this, record, fill.line, record.LongID(74));
    // 10.
    lblField(17).Tag(FlexibleIDsOf(record));
    // The line's record was loaded above for its item and partner, neither changed since.
    order.NoteItemRecordsMatch();
    filled = true;
  } catch (const RecordRefused& refused) {
    refusal = refused.reason;
  } catch (const std::exception& e) {
    refusal = std::string("没有填入：") + e.what();
  }
  // 11. The window is left as a person at it would find it, whether the record filled it or not.
  order.blnChangeEvent = true;
  blnIsLoading = false;
  if (!filled) {
    const std::string line = record.LineOfReason();
    return RefuseReceiptRecord((line.empty() ? std::string("记录") : line + "的记录") + refusal);
  }
  order.blnIsChanged = true;
  return 1;
}

host::Integer BillWindow::RefuseReceiptRecord(const std::string& reason) {
  // The first refusal is the one the bill is refused for; the records after it may well be sound.
  if (!mblnFillFailed) mstrFillFailure = reason;
  mblnFillFailed = true;
  return 0;
}

void BillWindow::EndFilledBill() {
  fillAnswers_.reset();
  filledLines_.clear();
  filledHead_ = {};
  mblnFilling = false;
  mblnFillFailed = false;
  mstrFillFailure.clear();
}

void BillWindow::StartFilledBill() {
  clsOrder& order = *controller_;
  fillAnswers_.reset();
  ResetForRecords();
  mbytLoadedStatus = 0;
  mstrErrorMsg.clear();
  ForgetStoredBill();
  order.blnIsLoadBill = false;
  order.lngSourceMoudule = 0;
}

}  // namespace brennick
