// Filling a bill from a receipt record without showing it: one call writes the head and one line, so
// that calls with line numbers 1, 2, ... build a bill the host then saves with SaveAddBill. The record
// is checked as it is read: a missing required field, a number or date that is not one, a line number
// outside 1 to 9,999, an entry that does not exist in its list and a value the bill cannot take end the
// fill with 0, and the bill is then not saved. The reason names the record's line, the field and its
// value; SaveAddBill logs it.
#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <string>
#include <utility>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/restore_on_exit.h"
#include "controller/shared.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/date.h"
#include "platform/text/dbcs.h"
#include "window/bill_window.h"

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
std::string Quoted(std::string_view value) {
  constexpr int kShown = 20;
  if (txt::StrLen(value) <= kShown) return "“" + std::string(value) + "”";
  return "“" + txt::SubStr(value, 1, kShown) + "…”";
}

class Record {
 public:
  Record(std::string text, bool sale) : text_(std::move(text)), sale_(sale) {}
  bool Has(int n, std::string& value) {
    host::Byte tab = 9;
    return ModulePublic::GetReceiptInfoField(text_, value, static_cast<host::Integer>(n), tab);
  }
  [[noreturn]] void Refuse(int n, const std::string& problem) const {
    throw RecordRefused{"字段" + std::to_string(n) + "（" + FieldName(n, sale_) + "）" + problem};
  }
  std::string Text(int n) {
    std::string value;
    if (!Has(n, value)) {
      if (text_.empty()) throw RecordRefused{"是空的"};
      const auto fields = std::count(text_.begin(), text_.end(), '\t') + 1;
      throw RecordRefused{"只有" + std::to_string(fields) + "个字段，缺少字段" + std::to_string(n) + "（" +
                          FieldName(n, sale_) + "）"};
    }
    // A record written on another system may end its lines with a carriage return.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
  }
  // A number: empty reads 0; anything else must be a finite number.
  double Number(int n) {
    const std::string t = hostsvc::Trim(Text(n));
    if (t.empty()) return 0;
    if (!txt::IsNumeric(t)) Refuse(n, Quoted(t) + "不是有效的数字");
    const double v = txt::Val(t);
    if (!std::isfinite(v)) Refuse(n, Quoted(t) + "不是有效的数字");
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

// An entry a head field of the record names must exist; the head shows its name as a loaded bill does.
void NameHeadEntries(BillWindow& w, Record& record) {
  clsOrder& order = *w.Controller();
  std::string code, name;
  const auto exists = [&](int field, Long list, Long id) {
    if (id == 0) return false;
    if (!EntryOf(list, id, code, name)) record.Refuse(field, Quoted(std::to_string(id)) + "不存在");
    return true;
  };
  if (exists(6, 1, ModulePublic::StrToLng(w.lblHead(0).Tag()))) w.lblHead(1).Caption(ShownEntry(1, code, name));
  if (const Long t = ModulePublic::StrToLng(w.lblHead(4).Tag()); t >= 1) exists(7, 21, t);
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

// The organization a record's bill is to belong to must exist.
void CheckOrganization(Record& record, Long organization) {
  if (organization == 0) record.Refuse(74, "不能为空");
  if (hostsvc::Connection()
          .Scalar("SELECT lngOrganizationID FROM Organization WHERE lngOrganizationID = ?1", {organization})
          .isNull())
    record.Refuse(74, Quoted(std::to_string(organization)) + "不存在");
}

// An entry a line of the record names must exist, a unit must be one of its item's; the line shows
// their names as a loaded line does.
void NameLineEntries(BillWindow& w, Record& record, long line) {
  clsOrder& order = *w.Controller();
  ui::FlexGrid& grid = w.GrdCol;
  const bool sale = !w.Policy().IsPurchase();
  struct LineEntry {
    int field;
    int textColumn;
  };
  static constexpr LineEntry kLine[] = {{30, G::colItem},     {33, G::colUnit},     {71, G::colAuxUnit},
                                        {40, G::colTaxName},  {47, G::colJob},      {48, G::colCustom0},
                                        {49, G::colCustom1},  {50, G::colCustom2},  {51, G::colCustom3},
                                        {52, G::colCustom4},  {53, G::colCustom5},  {80, G::colPosition},
                                        {79, G::colBom}};
  std::string code, name;
  for (const LineEntry& e : kLine) {
    if (e.textColumn == G::colBom && !sale) continue;
    const GridColumnDescriptor& column = order.GridColumn(e.textColumn);
    const Long id = ModulePublic::StrToLng(grid.TextMatrix(line, column.bytIDColumn));
    std::string shown;
    if (id != 0) {
      if (!EntryOf(column.lngListType, id, code, name)) record.Refuse(e.field, Quoted(std::to_string(id)) + "不存在");
      shown = ShownEntry(column.lngListType, code, name);
    }
    grid.TextMatrix(line, e.textColumn, shown);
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
    record.Refuse(field, "“" + grid.TextMatrix(line, textColumn) + "”不是物资“" + grid.TextMatrix(line, G::colItem) +
                             "”的" + what);
  };
  ofItem(33, G::colUnitID, G::colUnit, mainGroup, mainUnit, "计量单位");
  ofItem(71, G::colAuxUnitID, G::colAuxUnit, auxGroup, 0, "辅助计量单位");
}

}  // namespace

host::Integer BillWindow::WriteForm(const std::string& strReceiptInfo) {
  EnsureLoaded();
  if (!controller_) return 0;
  clsOrder& order = *controller_;
  Record record(strReceiptInfo, !policy_.IsPurchase());
  bool filled = false;
  std::string refusal;
  try {
    // A window emptied by the last filled bill's save takes the next bill as it is; one that shows
    // another bill is reset first.
    if (!mblnFilling && !mblnFillReady) StartFilledBill();
    mblnFilling = true;
    mblnFillReady = false;
    blnIsLoading = true;
    lblMemo(5).Tag("0");
    if (record.Number(1) != policy_.receiptType)
      record.Refuse(1, Quoted(hostsvc::Trim(record.Text(1))) + "不是" + policy_.billCaption + "（" +
                           std::to_string(policy_.receiptType) + "）");
    blnIsLoading = false;
    // A stored bill shown before becomes the new one: the number it holds is its own, not one reserved
    // for the bill now filled, and must not be given back when that bill is stored.
    if (order.lngNowID != 0) strNewReceiptNO.clear();
    order.lngNowID = 0;
    // 5. The template.
    {
      const std::string text = record.Text(7);
      const Long id = record.Whole(7, -2147483647.0);
      if (id >= 1) {
        lblHead(4).Tag(std::to_string(id));
      } else if (ModulePublic::StrToLng(lblHead(4).Tag()) < 1) {
        Long templateID = 0;
        std::string prefix;
        ModulePublic::GetDefaultTemplateAndPrefix(policy_.receiptType, templateID, prefix, 1);
        lblHead(4).Tag(std::to_string(templateID));
      }
      lblHead(5).Caption(text);
    }
    if (Visible()) Hide();
    blnIsLoading = policy_.load.recordFillsHeadless;
    RestoreOnExit quiet(order.blnChangeEvent, false);

    // 8. The head. A bill number is never cut: one the numbering cannot hold is refused.
    {
      const std::string number = record.Text(5);
      if (txt::StrLen(hostsvc::Trim(number)) > 10) record.Refuse(5, Quoted(number) + "超过10个字符（汉字算2个）");
      if (txt::StrLen(hostsvc::Trim(ModulePublic::GetReceiptNoPrefix(LTrim(number)))) > 6)
        record.Refuse(5, Quoted(number) + "的前缀超过6个字符（汉字算2个）");
      lblField(2).Caption(number);
    }
    lblHead(0).Tag(record.ID(6));
    const std::string date = record.Date(8, false);
    lblField(3).Caption(date);
    NewReceiptDate = date;
    lblMemo(3).Tag(record.ID(9));
    order.setFieldID(4, record.LongID(10));
    order.setFieldID(5, record.LongID(11));
    if (record.NumberText(13).empty()) record.Refuse(13, "不能为空");
    if (record.Number(13) <= 0) record.Refuse(13, Quoted(record.NumberText(13)) + "必须大于0");
    lblField(8).Caption(record.NumberText(13));
    const Long currency = record.LongID(14);
    order.setFieldID(9, currency);
    Long amountDigits = 0, rateDigits = 0;
    ModulePublic::GetCurrencyDecimals(currency, amountDigits, rateDigits);
    order.strCurDec = ModulePublic::DecimalFormat(amountDigits);
    order.strRateDec = ModulePublic::DecimalFormat(rateDigits);
    order.setFieldID(6, record.LongID(15));
    order.setFieldID(7, record.LongID(16));
    lblField(10).Caption(record.Date(17, true));
    lblField(11).Caption(record.Date(18, true));
    order.setFieldID(12, record.LongID(19));
    lblTitle(0).Tag(record.ID(23));
    lblTitle(2).Tag(record.ID(25));
    lblMemo(1).Caption(record.Text(27));
    std::string value;
    if (record.Has(77, value)) {
      const Long status = record.Whole(77, -2147483647.0);
      // A status the approval flow does not know would leave the bill in no state of it.
      if (status >= 1 && (status > 255 || ModulePublic::GetConfirmStatusText(static_cast<host::Byte>(status)).empty()))
        record.Refuse(77, Quoted(hostsvc::Trim(value)) + "不是有效的审批状态");
      lblMemo(5).Tag(status < 1 ? std::string("0") : std::to_string(status));
    } else {
      lblMemo(5).Tag("0");
    }
    mstrErrorMsg = hostsvc::Trim(record.Text(78));
    lblField(13).Caption(record.Has(65, value) ? txt::SubStr(record.Text(65), 1, 30) : std::string("0"));
    mstrRecordOrganizationID = record.ID(74);
    lblField(15).Caption(record.Text(75));
    lblField(14).Caption(record.Text(76));
    if (HeadOfRecord(*this, mstrRecordOrganizationID) != mstrCheckedHead) {
      CheckOrganization(record, record.LongID(74));
      NameHeadEntries(*this, record);
      mstrCheckedHead = HeadOfRecord(*this, mstrRecordOrganizationID);
    }

    // 9. The line.
    // Row 0 is the grid's header; the bound keeps a record from growing the grid without end.
    const double lineNumber = record.Number(29);
    if (!(lineNumber >= 1 && lineNumber <= 9999) || lineNumber != std::floor(lineNumber))
      record.Refuse(29, Quoted(record.NumberText(29)) + "不是1到9999之间的行号");
    const long line = static_cast<long>(lineNumber);
    if (GrdCol.Rows() < line + 1) GrdCol.Rows(line + 1);
    const Long item = record.LongID(30);
    GrdCol.TextMatrix(line, G::colItemID, std::to_string(item));
    // The records of the lines filled before stand: only the lines written since are loaded again.
    order.setChangedItemproperty();
    // A unit of the line with its factor (1 when the unit has none) and digits, into their columns.
    const auto writeUnit = [&](Long unit, int idColumn, int factorColumn, int digitsColumn) {
      GrdCol.TextMatrix(line, idColumn, std::to_string(unit));
      double factor = ModulePublic::GetUnitFactorEx(unit, item);
      if (factor == 0) factor = 1;
      const Long digits = ModulePublic::GetUnitDigits(unit);
      GrdCol.TextMatrix(line, factorColumn, txt::NumberText(factor));
      GrdCol.TextMatrix(line, digitsColumn, std::to_string(digits));
      return std::pair<double, Long>{factor, digits};
    };
    auto [factor, digits] = writeUnit(record.LongID(33), G::colUnitID, G::colUnitFactor, G::colUnitDigits);
    const std::string baseQuantity = record.NumberText(34);
    GrdCol.TextMatrix(line, G::colBaseQuantity, baseQuantity);
    order.WriteGrd(ModulePublic::ConvertQuantity(baseQuantity, factor, static_cast<host::Byte>(digits), 0), line,
                   G::colQuantity, false);
    // A price below 0 would lose its sign in the line's recalculation.
    if (record.Number(35) < 0) record.Refuse(35, Quoted(record.NumberText(35)) + "不能小于0");
    order.WriteGrd(txt::NumberText(record.Number(35) * factor), line, policy_.load.recordPriceColumn, false);
    GrdCol.TextMatrix(line, G::colPromiseDate, record.Date(36, true));
    if (const double discount = record.Number(37); discount < 0 || discount > 100)
      record.Refuse(37, Quoted(record.NumberText(37)) + "不在0到100之间");
    GrdCol.TextMatrix(line, G::colDiscountRate, record.NumberText(37));
    order.WriteGrd(record.NumberText(38), line, G::colCurrAmount, false);
    order.WriteGrd(record.NumberText(39), line, G::colAmount, false);
    GrdCol.TextMatrix(line, G::colTaxID, record.ID(40));
    order.WriteGrd(record.NumberText(41), line, G::colCurrTax, false);
    order.WriteGrd(record.NumberText(42), line, G::colTax, false);
    order.Calculate(line, policy_.load.recordPriceColumn, false);
    GrdCol.TextMatrix(line, G::colJobID, record.ID(47));
    for (int k = 0; k < 6; ++k) GrdCol.TextMatrix(line, G::colCustomID0 + k, record.ID(48 + k));
    GrdCol.TextMatrix(line, G::colClosed, record.Number(57) == 1 ? "√" : "");
    if (record.Has(58, value)) {
      const int print = record.Number(58) == 1 ? 1 : 0;
      if (chkPrint(0).Value() != print) chkPrint(0).Value(print);
    }
    GrdCol.TextMatrix(line, G::colStrReserve1, record.Text(66));
    GrdCol.TextMatrix(line, G::colStrReserve2, record.Text(67));
    GrdCol.TextMatrix(line, G::colDblReserve1, record.NumberText(68));
    GrdCol.TextMatrix(line, G::colLngReserve1, std::to_string(record.Whole(69, -2147483647.0)));
    GrdCol.TextMatrix(line, G::colDateReserve, record.Date(70, true));
    auto [auxFactor, auxDigits] =
        writeUnit(record.LongID(71), G::colAuxUnitID, G::colAuxFactor, G::colAuxDigits);
    order.WriteGrd(ModulePublic::ConvertQuantity(record.NumberText(72), auxFactor, static_cast<host::Byte>(auxDigits), 0),
                   line, G::colAuxQuantity, false);
    GrdCol.TextMatrix(line, G::colGroupFactor, record.NumberText(73));
    FillLineKind(record.Text(79), line);
    GrdCol.TextMatrix(line, G::colPositionID, record.ID(80));
    if (!policy_.IsPurchase()) {
      GrdCol.TextMatrix(line, G::colBomType, record.Text(81));
    } else if (order.lngSourceMoudule == 0) {
      order.lngSourceMoudule = record.LongID(81);
    }
    GrdCol.TextMatrix(line, G::colPartnerOrderNo, record.Text(82));
    if (policy_.IsPurchase()) {
      static constexpr int links[] = {G::colPlanNo,    G::colPurchasePlanNo,     G::colAskPurchaseNo,
                                      G::colAskPriceNo, G::colQuoteDetailID,     G::colAskPurchaseDetailID,
                                      G::colPurchasePlanDetailID};
      for (int k = 0; k < 7; ++k) {
        const int column = links[k];
        const bool isID = column == G::colQuoteDetailID || column == G::colAskPurchaseDetailID ||
                          column == G::colPurchasePlanDetailID;
        GrdCol.TextMatrix(line, column, isID ? record.ID(83 + k) : record.Text(83 + k));
      }
    }
    NameLineEntries(*this, record, line);
    // 10.
    lblField(17).Tag(record.Text(90));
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
  mblnFilling = false;
  mblnFillFailed = false;
  mstrFillFailure.clear();
}

void BillWindow::StartFilledBill() {
  clsOrder& order = *controller_;
  GetANewBill();
  mbytLoadedStatus = 0;
  mstrErrorMsg.clear();
  ForgetStoredBill();
  order.blnIsLoadBill = false;
  order.lngSourceMoudule = 0;
}

void BillWindow::FillLineKind(const std::string& field79, long line) {
  const bool sale = !policy_.IsPurchase();
  const Long id = ModulePublic::StrToLng(hostsvc::Trim(field79));
  GrdCol.TextMatrix(line, sale ? G::colBomID : G::colSourceDetailID, std::to_string(id));
}

}  // namespace brennick
