/*
 * Loads a stored bill into a BillWindow. LoadBill first clears what the previous bill left, then
 * LoadOldBill opens the head row inside a read transaction. It stops early for a missing bill or
 * for one made by another operator when the user may not view others' bills. Otherwise it loads
 * either the full head and lines or a reduced head, depending on the bill view right. Lines are
 * read with a query built from LineSelectList and LineFrom, written into GrdCol by FillGridRows
 * and WriteCommonLineCells, and checked against the stored line count. ConvertDetailRows then
 * converts them from stored base figures to the units shown. Any failure goes through
 * ReportLoadError and AbandonLoad, which leave one empty, non-editable line. The Kind methods are
 * called at fixed points of this sequence.
 */
#include "window/bill_load_common.h"

#include <optional>
#include <stdexcept>

#include "boundary/module_public.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/sheet/cls_order_layout_math.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "platform/ui/basics.h"
#include "window/bill_window.h"

namespace brennick::billload {

using host::Long;
namespace G = BillGrid;

// Returns a reference into the resultset. A NULL throws a runtime_error naming table.column, which
// LoadOldBill's catch turns into a failed load.
const db::Value& Required(db::Resultset& rs, const char* table, const char* column) {
  const db::Value& v = rs[column];
  if (v.isNull())
    throw std::runtime_error(std::string(table) + "." + column + " is NULL: the bill cannot be loaded");
  return v;
}

// NULL becomes empty text here and in TextOf; TextOrZero makes it "0" instead.
std::string TrimmedOrEmpty(const db::Value& v) { return v.isNull() ? std::string() : hostsvc::Trim(v.toText()); }
std::string TextOf(const db::Value& v) { return v.isNull() ? std::string() : v.toText(); }
std::string TextOrZero(const db::Value& v) { return v.isNull() ? std::string("0") : v.toText(); }

// The serial is padded to at least four digits and appended to the prefix: prefix "SO" and serial
// 12 give "SO0012", and prefix " " and 7 give " 0007", which trimming turns into "0007".
std::string BillNumber(const db::Value& prefix, const db::Value& serial) {
  std::string text = TextOf(prefix) + txt::Format(static_cast<double>(serial.toLong()), "0000");
  // A prefix of one blank stands for "none": the number starts at its first digit.
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Any tag other than "0" to "3" returns nullptr, and ctrID2Name then leaves the status caption as
// it was.
const char* StatusWords(const std::string& tag) {
  if (tag == "0") return "未审批";
  if (tag == "1") return "审批中";
  if (tag == "2") return "已审批";
  if (tag == "3") return "错误";
  return nullptr;
}

// Statuses 0 and 3 share the same caption; a status outside 0..3 returns nullptr.
const char* ApprovalCaption(Long status) {
  static constexpr const char* kCaptions[] = {"申请审批(&S)", "取消申请", "取消审批", "申请审批(&S)"};
  return status >= 0 && status <= 3 ? kCaptions[status] : nullptr;
}

// Joins Organization for its "code name" text and resolves the flexible ID through the database
// function in the query. table and idColumn go into the SQL text as they are; only id is bound.
std::unique_ptr<db::Resultset> OpenHead(const std::string& table, const std::string& idColumn, int flexType,
                                        Long id) {
  const std::string t = table;
  return hostsvc::Connection().OpenResultset(
      "SELECT " + t + ".*, Organization.strOrganizationCode || ' ' || Organization.strOrganizationName "
      "AS Strorganizationname, Organization.lngOrganizationID AS lngOrganizationID, "
      "FlexID2CodeOrName_R(" + t + ".strFlexibleID, " + t + ".lngOrganizationID, " + std::to_string(flexType) +
      ", 2) AS strFlexibleName FROM " + t + " LEFT JOIN Organization ON " + t +
      ".lngOrganizationID = Organization.lngOrganizationID WHERE " + t + "." + idColumn + " = ?1",
      db::CursorType::Static, db::LockType::ReadOnly, {id});
}

// Both format strings are always updated. The digit counts are stored only when digitCounts is
// set.
void ShowCurrencyDecimals(clsOrder& order, Long currency, bool digitCounts) {
  Long amountDigits = 0, rateDigits = 0;
  ModulePublic::GetCurrencyDecimals(currency, amountDigits, rateDigits);
  order.strCurDec = ModulePublic::DecimalFormat(amountDigits);
  order.strRateDec = ModulePublic::DecimalFormat(rateDigits);
  if (!digitCounts) return;
  order.intCurDecS = static_cast<host::Integer>(amountDigits);
  order.intRateDecS = static_cast<host::Integer>(rateDigits);
}

// Every label write is wrapped in step, so the caller decides what a throwing step does, for
// example a NULL that Required rejects. Labels 16 and 17 take the display text as their caption
// and the stored ID as their tag.
void ShowHeadPlaces(BillWindow& w, db::Resultset& rs, const std::function<void(const std::function<void()>&)>& step) {
  clsOrder& order = *w.Controller();
  const char* table = w.Policy().headTable;
  step([&] { w.lblMemo(1).Caption(hostsvc::Trim(Required(rs, table, "strNote").toText())); });
  step([&] { w.lblField(2).Caption(BillNumber(rs["strReceiptNo"], Required(rs, table, "lngReceiptNo"))); });
  step([&] { w.lblField(3).Caption(Required(rs, table, "strDate").toText()); });
  step([&] { w.lblField(14).Caption(TrimmedOrEmpty(rs["strPrepare2"])); });
  step([&] { w.lblField(15).Caption(TrimmedOrEmpty(rs["strPrepare1"])); });
  step([&] { w.lblField(16).Caption(TrimmedOrEmpty(rs["Strorganizationname"])); });
  step([&] { w.lblField(16).Tag(Required(rs, table, "lngOrganizationID").toText()); });
  step([&] { w.lblField(17).Caption(TrimmedOrEmpty(rs["strFlexibleName"])); });
  step([&] { w.lblField(17).Tag(Required(rs, table, "strFlexibleID").toText()); });
  struct HeadFieldColumn {
    int field;
    const char* column;
  };
  // Head fields 4 to 7 are not written to labels: their IDs go to the controller through
  // setFieldID.
  static constexpr HeadFieldColumn kIDs[] = {
      {4, "lngEmployeeID"}, {5, "lngDepartmentID"}, {6, "lngClassID2"}, {7, "lngClassID1"}};
  for (const HeadFieldColumn& id : kIDs)
    step([&] { order.setFieldID(id.field, static_cast<Long>(Required(rs, table, id.column).toLong())); });
}

// A NULL stored template counts as ID 0. The document type is read from lblHead(2)'s tag.
void ShowTemplate(BillWindow& w, const db::Value& stored, bool withName) {
  Long templateID = stored.isNull() ? 0 : static_cast<Long>(stored.toLong());
  std::string none;
  const bool found = ModulePublic::GetTypeDefaultTemplate(ModulePublic::StrToLng(w.lblHead(2).Tag()), templateID, none);
  // When a name is wanted and no template was found, nothing changes. Without a name, the tag is
  // written whatever the lookup returned.
  if (withName && !found) return;
  w.lblHead(4).Tag(std::to_string(templateID));
  if (!withName) return;
  std::string code, name;
  ModulePublic::GetListItemCodeName(21, templateID, code, name);
  w.lblHead(5).Caption(name);
}

namespace {

// "code name" of an address of the partner's or the organization's address table.
std::string AddressText(const std::string& owner, Long addressID) {
  // owner is spliced into the column and table names: "Customer" reads strCustomerAddressCode and
  // strCustomerAddressName from CustomerAddress by lngCustomerAddressID.
  auto rs = hostsvc::Connection().OpenResultset("SELECT str" + owner + "AddressCode, str" + owner + "AddressName FROM " +
                                                    owner + "Address WHERE lng" + owner + "AddressID = ?1",
                                                db::CursorType::Static, db::LockType::ReadOnly, {addressID});
  std::string text;
  // No matching row leaves the text empty.
  if (!rs->IsEOF()) text = rs->operator[](0).toText() + " " + rs->operator[](1).toText();
  rs->Close();
  return text;
}

}  // namespace

std::string CustomerAddressText(Long addressID) { return AddressText("Customer", addressID); }
std::string OrganizationAddressText(Long addressID) { return AddressText("Organization", addressID); }

std::string PriceFormatOfAccount() { return ModulePublic::DecimalFormat(hostsvc::Base().PriceDecimals()); }
std::string AmountFormatOfAccount() { return ModulePublic::DecimalFormat(hostsvc::Base().AmountDecimals()); }
// Price and amount decimals come from the account base; the discount format comes from
// ModulePublic.
LineFormats FormatsOfAccount() { return {PriceFormatOfAccount(), AmountFormatOfAccount(), ModulePublic::DiscountFormat()}; }

// Writes rate times each price read from the row: price 10 at rate 0.95 gives 9.5 in the price
// format. A price of 0 leaves its discounted cell empty rather than writing a formatted zero.
void WriteDiscountedPrices(ui::FlexGrid& grid, long row, double rate, const std::string& priceFormat) {
  const double price = ModulePublic::StrToDbl(grid.TextMatrix(row, G::colPrice));
  const double priceTax = ModulePublic::StrToDbl(grid.TextMatrix(row, G::colPriceTax));
  grid.TextMatrix(row, G::colDiscPrice, price == 0 ? std::string() : txt::Format(price * rate, priceFormat));
  grid.TextMatrix(row, G::colDiscPriceTax, priceTax == 0 ? std::string() : txt::Format(priceTax * rate, priceFormat));
}

// t is the detail table; done and doneAux name its executed-quantity columns. The quoted aliases
// are the names that kCommonPlacements and WriteCommonLineCells read by. The discount rate comes
// back as text with six decimals, and a missing name becomes a single blank through NVL.
std::string LineSelectList(const std::string& t, const char* done, const char* doneAux) {
  return "Item.strItemCode || ' ' || Item.strItemName || ' ' || Item.strItemStyle AS \"物资劳务\", "
         "NVL(ItemUnit.strUnitName, ' ') AS \"主计量单位\", NVL(ItemUnitAux.strUnitName, ' ') AS \"辅助计量单位\", " +
         t + ".dblQuantityAux, NVL(" + t + ".dblFactor, NVL(Item.dblGroupFactor, 1)) AS \"组换算因子\", " + t +
         ".dblQuantity, " + t + ".dblPrice, " + t + ".dblPriceTax, TO_CHAR(" + t +
         ".dblDiscountRate, '990.000000') AS \"扣率\", " + t + ".dblCurrAmount AS \"原币金额\", " + t +
         ".dblAmount AS \"本币金额\", " + t + ".dblCurrAmount + " + t + ".dblCurrTaxAmount AS \"原币含税金额\", " + t +
         ".dblAmount + " + t + ".dblTaxAmount AS \"本币含税金额\", " + t + "." + done + " AS \"主入库数量\", " + t + "." +
         doneAux + " AS \"辅入库数量\", DECODE(" + t + ".blnIsClose, 0, ' ', '√') AS \"关闭\", " +
         "NVL(Tax.strTaxName, ' ') AS \"税率\", " + t + ".dblCurrTaxAmount AS \"原币税额\", " + t +
         ".dblTaxAmount AS \"本币税额\", " + t + ".strPromiseDate, " +
         "NVL(Job.strJobCode || ' ' || Job.strJobName, ' ') AS \"工程\", "
         "NVL(Custom0.strCustomCode || ' ' || Custom0.strCustomName, ' ') AS \"自定义0\", "
         "NVL(Custom1.strCustomCode || ' ' || Custom1.strCustomName, ' ') AS \"自定义1\", "
         "NVL(Custom2.strCustomCode || ' ' || Custom2.strCustomName, ' ') AS \"自定义2\", "
         "NVL(Custom3.strCustomCode || ' ' || Custom3.strCustomName, ' ') AS \"自定义3\", "
         "NVL(Custom4.strCustomCode || ' ' || Custom4.strCustomName, ' ') AS \"自定义4\", "
         "NVL(Custom5.strCustomCode || ' ' || Custom5.strCustomName, ' ') AS \"自定义5\", " +
         t + ".lngItemID, " + t + ".lngUnitID, " + t + ".lngTaxID, " + t + ".lngJobID, " + t + ".lngCustomID0, " + t +
         ".lngCustomID1, " + t + ".lngCustomID2, " + t + ".lngCustomID3, " + t + ".lngCustomID4, " + t +
         ".lngCustomID5, NVL(ItemUnit.dblFactor, 1) AS \"主折算因子\", " + t + ".lngRowID, NVL(" + t +
         ".strReserve1, ' ') AS strReserve1, NVL(" + t + ".strReserve2, ' ') AS strReserve2, " + t +
         ".dblReserve1, " + t + ".lngReserve1, NVL(" + t + ".dateReserve, ' ') AS dateReserve, " + t +
         ".lngUnitIDAux, NVL(ItemUnitAux.dblFactor, 1) AS \"辅助折算因子\", NVL(ItemUnit.bytDigit, 0) AS bytDigit, "
         "NVL(ItemUnitAux.bytDigit, 0) AS bytDigit1, Position.lngPositionID AS lngPositionID, "
         "NVL(Position.strPositionCode, '') || ' ' || NVL(Position.strPositionName, '') AS strPositionName";
}

// The INNER JOIN on Item drops every line whose item row no longer exists; RequireEveryLine
// detects this by comparing counts. The six custom tables are joined under the aliases Custom0 to
// Custom5.
std::string LineFrom(const std::string& t) {
  std::string from = " FROM " + t + " INNER JOIN Item ON " + t + ".lngItemID = Item.lngItemID" +
                     " LEFT JOIN ItemUnit ON " + t + ".lngUnitID = ItemUnit.lngUnitID" +
                     " LEFT JOIN ItemUnit ItemUnitAux ON " + t + ".lngUnitIDAux = ItemUnitAux.lngUnitID" +
                     " LEFT JOIN Tax ON " + t + ".lngTaxID = Tax.lngTaxID" + " LEFT JOIN Job ON " + t +
                     ".lngJobID = Job.lngJobID";
  for (char k = '0'; k <= '5'; ++k)
    from += std::string(" LEFT JOIN Custom") + k + " ON " + t + ".lngCustomID" + k + " = Custom" + k + ".lngCustomID";
  return from + " LEFT JOIN Position ON " + t + ".lngPositionID = Position.lngPositionID ";
}

namespace {

// One column of a stored line and the grid column it goes to.
struct Placement {
  // Grid column the value is written to.
  int column;
  // Result column name or alias it is read from.
  const char* result;
  // True writes "0" for NULL instead of empty text.
  bool nullAsZero;
};

// dblQuantity fills four columns: the shown quantity, which ConvertDetailRows converts later, the
// base quantity, the loaded base quantity, and the stored quantity. Only the two stored columns
// turn NULL into "0".
constexpr Placement kCommonPlacements[] = {
    {G::colItem, "物资劳务", false},
    {G::colCustom0, "自定义0", false},
    {G::colCustom1, "自定义1", false},
    {G::colCustom2, "自定义2", false},
    {G::colCustom3, "自定义3", false},
    {G::colCustom4, "自定义4", false},
    {G::colCustom5, "自定义5", false},
    {G::colUnit, "主计量单位", false},
    {G::colQuantity, "dblQuantity", false},
    {G::colGroupFactor, "组换算因子", false},
    {G::colAuxUnit, "辅助计量单位", false},
    {G::colAuxQuantity, "dblQuantityAux", false},
    {G::colPrice, "dblPrice", false},
    {G::colPriceTax, "dblPriceTax", false},
    {G::colDoneQuantity, "主入库数量", false},
    {G::colDoneQuantityAux, "辅入库数量", false},
    {G::colClosed, "关闭", false},
    {G::colTaxName, "税率", false},
    {G::colCurrTax, "原币税额", false},
    {G::colTax, "本币税额", false},
    {G::colPromiseDate, "strPromiseDate", false},
    {G::colJob, "工程", false},
    {G::colStrReserve1, "strReserve1", false},
    {G::colStrReserve2, "strReserve2", false},
    {G::colDblReserve1, "dblReserve1", false},
    {G::colLngReserve1, "lngReserve1", false},
    {G::colDateReserve, "dateReserve", false},
    {G::colUnitFactor, "主折算因子", false},
    {G::colBaseQuantity, "dblQuantity", false},
    {G::colLoadedBaseQuantity, "dblQuantity", false},
    {G::colAuxFactor, "辅助折算因子", false},
    {G::colUnitDigits, "bytDigit", false},
    {G::colAuxDigits, "bytDigit1", false},
    {G::colAuxUnitID, "lngUnitIDAux", false},
    {G::colItemID, "lngItemID", false},
    {G::colUnitID, "lngUnitID", false},
    {G::colTaxID, "lngTaxID", false},
    {G::colJobID, "lngJobID", false},
    {G::colCustomID0, "lngCustomID0", false},
    {G::colCustomID1, "lngCustomID1", false},
    {G::colCustomID2, "lngCustomID2", false},
    {G::colCustomID3, "lngCustomID3", false},
    {G::colCustomID4, "lngCustomID4", false},
    {G::colCustomID5, "lngCustomID5", false},
    {G::colStoredQuantity, "dblQuantity", true},
    {G::colStoredItemID, "lngItemID", true},
};

// Amount columns go through the controller's WriteGrd rather than straight into the grid.
constexpr struct {
  int column;
  const char* result;
} kAmounts[] = {{G::colCurrAmount, "原币金额"},
                {G::colAmount, "本币金额"},
                {G::colCurrAmountTax, "原币含税金额"},
                {G::colAmountTax, "本币含税金额"}};

}  // namespace

// Plain placements are written first, then the discount rate in the discount format, then the
// amounts. Discounted prices and undiscounted amounts are derived last, because they read the
// cells just written.
void WriteCommonLineCells(BillWindow& w, db::Resultset& rs, long row, const LineFormats& formats) {
  clsOrder& order = *w.Controller();
  ui::FlexGrid& grid = w.GrdCol;
  for (const Placement& p : kCommonPlacements)
    grid.TextMatrix(row, p.column, p.nullAsZero ? TextOrZero(rs[p.result]) : TextOf(rs[p.result]));
  const std::string rate = TextOf(rs["扣率"]);
  grid.TextMatrix(row, G::colDiscountRate,
                  rate.empty() ? std::string()
                               : txt::Format(ModulePublic::StrToDbl(rate), formats.discount));
  for (const auto& a : kAmounts) order.WriteGrd(TextOf(rs[a.result]), row, a.column, true);

  // The grid holds the rate as a percentage: 95 becomes 0.95.
  const double d = ModulePublic::StrToDbl(grid.TextMatrix(row, G::colDiscountRate)) / 100;
  WriteDiscountedPrices(grid, row, d, formats.price);
  // A stored rate of 0 has no undiscounted amount to show (a save never stores one).
  const auto undiscounted = [&](int from) {
    const double amount = ModulePublic::StrToDbl(order.strGrdCell(row, from, false));
    // The undiscounted figure is the amount divided by the rate: 95 at 0.95 gives 100.
    return d == 0 ? std::string() : txt::Format(amount / d, formats.amount);
  };
  grid.TextMatrix(row, G::colUndiscountedCurrAmount, undiscounted(G::colCurrAmount));
  grid.TextMatrix(row, G::colUndiscountedCurrAmountTax, undiscounted(G::colCurrAmountTax));
  grid.TextMatrix(row, G::colUndiscountedAmount, undiscounted(G::colAmount));
  grid.TextMatrix(row, G::colUndiscountedAmountTax, undiscounted(G::colAmountTax));
}

// Counts the stored lines without the Item join; the gap to the shown lines is how many lines the
// join dropped. For example, 5 stored and 3 shown reports 2 and throws.
void RequireEveryLine(db::Connection& connection, const char* detailTable, const char* billIDColumn, Long billID,
                      long shownLines) {
  // Table and column names are this module's own constants; only the ID comes from outside.
  const long stored = static_cast<long>(
      connection
          .Scalar(std::string("SELECT COUNT(*) FROM ") + detailTable + " WHERE " + billIDColumn + " = ?1", {billID})
          .toLong());
  if (stored != shownLines)
    throw std::runtime_error(std::string(detailTable) + " of bill " + std::to_string(billID) + ": " +
                             std::to_string(stored - shownLines) +
                             " stored line(s) refer to an item that no longer exists");
}

void ctrID2Name(BillWindow& w) {
  clsOrder& order = *w.Controller();
  // Any exception from the lookup counts as "not found".
  const auto codeName = [](Long list, Long id, std::string& code, std::string& name) {
    try {
      return ModulePublic::GetListItemCodeName(list, id, code, name);
    } catch (...) {
      return false;
    }
  };
  // An ID that names no entry (none, or one gone from its list) shows nothing: never the name that the
  // bill shown before left in the label.
  const auto nameOf = [&](Long list, Long id, bool withCode) {
    std::string code, name;
    if (!codeName(list, id, code, name)) return std::string();
    return withCode ? code + " " + name : name;
  };
  // The head label for list 1 shows code and name; the template and memo labels show the name
  // only.
  w.lblHead(1).Caption(nameOf(1, ModulePublic::StrToLng(w.lblHead(0).Tag()), true));
  w.lblHead(5).Caption(nameOf(21, ModulePublic::StrToLng(w.lblHead(4).Tag()), false));
  w.lblMemo(3).Caption(nameOf(34, ModulePublic::StrToLng(w.lblMemo(3).Tag()), false));
  if (const char* words = StatusWords(w.lblMemo(5).Tag())) w.lblMemo(5).Caption(words);
  w.lblMemo(7).Caption(nameOf(34, ModulePublic::StrToLng(w.lblMemo(7).Tag()), false));
  try {
    order.AdjustMemoPosition();
  } catch (...) {
  }
  // Bounded both by the controller's field count and by the label array's upper bound, so neither
  // is indexed past its end.
  for (int i = 0; i < order.HeadFieldCount() && i <= w.lblField.UBound(); ++i) {
    const HeadFieldDescriptor& field = order.HeadField(i);
    // Only list-kind head fields get their caption rewritten; other kinds keep what the head load
    // wrote.
    if (field.lngKind == FieldKind::List) w.lblField(i).Caption(nameOf(field.lngListType, field.lngID, true));
  }
  // Head field 9 holds the currency. When its rate is held at one, the rate field becomes
  // read-only and shows 1 in that currency's rate digits. Any failure here is ignored and the rate
  // field stays as it was.
  try {
    const Long currency = order.getFieldID(9);
    if (clsOrder::RateHeldAtOne(currency)) {
      order.HeadField(8).blnReadOnly = true;
      Long amountDigits = 0, rateDigits = 0;
      ModulePublic::GetCurrencyDecimals(currency, amountDigits, rateDigits);
      order.intRateDecS = static_cast<host::Integer>(rateDigits);
      w.lblField(8).Caption(txt::Format(1, ModulePublic::DecimalFormat(rateDigits)));
    } else {
      order.HeadField(8).blnReadOnly = false;
    }
  } catch (...) {
  }
  std::string code, name;
  // Line rows start after the fixed row and columns start at 2. A column with no ID column is
  // skipped, and a failed lookup leaves its cell unchanged.
  for (long row = 1; row < w.GrdCol.Rows(); ++row)
    for (int col = 2; col < order.GridColumnCount() && col < w.GrdCol.Cols(); ++col) {
      const GridColumnDescriptor& column = order.GridColumn(col);
      if (column.bytIDColumn == 0) continue;
      code.clear();
      name.clear();
      if (!codeName(column.lngListType, ModulePublic::StrToLng(w.GrdCol.TextMatrix(row, column.bytIDColumn)), code,
                    name))
        continue;
      // A blank code shows only the name.
      w.GrdCol.TextMatrix(row, col, hostsvc::Trim(code).empty() ? name : code + " " + name);
    }
}

void ReportLoadError() {
  com::IUnknown* none = nullptr;
  Long zero = 0;
  try {
    ModulePublic::HandleError(0, none, zero);
  } catch (...) {
    // The host's error service failing too must not keep the window half-loaded.
  }
}

// Shrinking to the fixed rows clears every line, and growing by one adds a single empty line for
// the cursor. Only command buttons up to index 5 stay enabled. The edit and change flags are
// cleared so the empty line does not count as a change.
void AbandonLoad(BillWindow& w) {
  clsOrder& order = *w.Controller();
  w.GrdCol.Rows(w.GrdCol.FixedRows());
  w.GrdCol.Rows(w.GrdCol.FixedRows() + 1);
  w.GrdCol.Row(1);
  try {
    order.setAllItemproperty();
  } catch (...) {
    // The records of an empty line hold nothing worth a second error.
  }
  w.blnEdit = false;
  order.mblnEdit(false);
  order.blnMayChange = false;
  for (int i = w.cmdButton.LBound(); i <= w.cmdButton.UBound(); ++i) w.cmdButton(i).Enabled(i <= 5);
  if (w.CommandBom) w.CommandBom->Enabled(false);
  for (int i = w.chkPrint.LBound(); i <= w.chkPrint.UBound(); ++i) w.chkPrint(i).Enabled(false);
  w.cmdConfirmInfo.Enabled(false);
  order.blnIsChanged = false;
}

}  // namespace brennick::billload

namespace brennick {

using host::Long;

host::Byte BillWindow::StoredApprovalStatus(db::Resultset& rs) {
  // A NULL status reads as 0.
  return rs["bytStatus"].isNull() ? host::Byte{0} : static_cast<host::Byte>(rs["bytStatus"].toLong());
}

// The status is kept twice: in mbytLoadedStatus, and in lblMemo(5)'s tag, which ctrID2Name turns
// into words. A NULL error message becomes one blank.
void BillWindow::KeepStoredApproval(host::Byte status, db::Resultset& rs) {
  mbytLoadedStatus = status;
  lblMemo(5).Tag(std::to_string(status));
  ApprovalButtonFollows();
  mstrErrorMsg = rs["strErrorMsg"].isNull() ? std::string(" ") : rs["strErrorMsg"].toText();
}

// LoadBill calls this before loading, so a failed or partial load never keeps the stamp, executed
// lines or rate of the bill shown before.
void BillWindow::ForgetStoredBill() {
  mstrStoredStamp.clear();
  mLinesReadExecuted.clear();
  mdblLoadedRate = 0;
  if (controller_) controller_->ReleaseRate();
  mblnFillReady = false;
}

// Formats with the controller's strRateDec, which ShowCurrencyDecimals sets. The unformatted rate
// is kept in mdblLoadedRate.
void BillWindow::ShowStoredRate(double rate) {
  lblField(8).Caption(txt::Format(rate, controller_->strRateDec));
  mdblLoadedRate = rate;
}

bool BillWindow::LoadBill(Long lngID) {
  EnsureLoaded();
  // Without a controller no load is tried. Only Loaded and ReducedHead count as success; NotFound,
  // OtherMaker and Failed return false.
  if (!Controller()) return false;
  ForgetStoredBill();
  LoadOldBill(lngID);
  return mLoadResult == LoadResult::Loaded || mLoadResult == LoadResult::ReducedHead;
}

void BillWindow::LoadOldBill(Long billID) {
  clsOrder& order = *Controller();
  const int savedPointer = MousePointer();
  MousePointer(ui::vbHourglass);
  mblnHeadIncomplete = false;
  // Starting at Failed means any path that sets nothing else reports failure.
  mLoadResult = LoadResult::Failed;
  // Whatever the bill shown before was, this one is seen in full unless its own view right says not.
  SeeShownBillOnlyInPart(false);
  BeginLoadKind();

  bool full = false;
  // The head, the lines and the stamp that says what they were are read from one state of the
  // database: a change someone commits meanwhile is either all read or not read at all.
  std::optional<db::ReadTransaction> reading;
  std::unique_ptr<db::Resultset> head;
  try {
    // The transaction is opened before the head query and lives until this method returns, early
    // returns included, so it also covers the lines read by LoadFullHead and LoadDetailRows.
    reading.emplace(hostsvc::Connection());
    head = billload::OpenHead(policy_.headTable, policy_.headKey, static_cast<int>(policy_.receiptType), billID);
    // BOF and EOF together mean no head row matched the ID.
    if (head->BOF() && head->IsEOF()) {
      // The caller reads an empty detail ID of the first line as "the bill is gone".
      if (GrdCol.Rows() > 1) GrdCol.TextMatrix(1, BillGrid::colDetailID, "");
      head->Close();
      mLoadResult = LoadResult::NotFound;
      MousePointer(savedPointer);
      return;
    }
    HeadOpenedKind(*head);
    const Long maker = static_cast<Long>(billload::Required(*head, policy_.headTable, "lngOperatorID").toLong());
    // Another operator's bill, without the right to view others: the maker and status go into tags
    // and nothing else is loaded.
    if (maker != hostsvc::Operator()->OperatorID() && !mblnViewOthers) {
      lblMemo(3).Tag(std::to_string(maker));
      const db::Value& status = (*head)["bytStatus"];
      // A NULL status is written as 0.
      lblMemo(5).Tag(std::to_string(status.isNull() ? 0 : status.toLong()));
      head->Close();
      mLoadResult = LoadResult::OtherMaker;
      MousePointer(savedPointer);
      return;
    }
    MakerAcceptedKind();

    bool right = false;
    // HasBillViewRight fills right, which decides between the full load and the reduced head.
    hostsvc::Business().HasBillViewRight(policy_.receiptType, billID, right);
    SeeShownBillOnlyInPart(!right);
    if (right) {
      full = true;
      LoadFullHead(*head);
      FullHeadLoadedKind();
      LoadDetailRows(billID);
      // A head load that marked itself incomplete turns the result into Failed even though nothing
      // threw.
      mLoadResult = mblnHeadIncomplete ? LoadResult::Failed : LoadResult::Loaded;
    } else {
      LoadReducedHead(*head);
      mLoadResult = mblnHeadIncomplete ? LoadResult::Failed : LoadResult::ReducedHead;
    }
  } catch (...) {
    billload::ReportLoadError();
    mLoadResult = LoadResult::Failed;
  }
  // The head is closed on every path that reached here, thrown or not.
  if (head && head->IsOpen()) head->Close();

  // On failure the window is reset to one empty line. A reduced head takes neither branch and only
  // runs LoadDoneKind below.
  if (mLoadResult == LoadResult::Failed) {
    billload::AbandonLoad(*this);
    LoadEndsKind();
    order.blnIsChanged = false;
  } else if (full) {
    // A full load always leaves at least one line below the fixed rows, with the cursor on row 1.
    if (GrdCol.Rows() <= GrdCol.FixedRows()) GrdCol.Rows(GrdCol.FixedRows() + 1);
    GrdCol.Row(1);
    LoadEndsKind();
    order.blnIsChanged = false;
    RememberStoredBill();
    RememberShownFigures();
  }
  MousePointer(savedPointer);
  LoadDoneKind();
}

namespace {

// Executed quantities, derived prices and amounts, and the partner's own item code and name: no loaded
// line of any kind takes input there.
constexpr int kReadOnlyAfterLoad[] = {BillGrid::colPartnerItemCode,
                                      BillGrid::colPartnerItemName,
                                      BillGrid::colDoneQuantity,
                                      BillGrid::colDoneQuantityAux,
                                      BillGrid::colDiscPrice,
                                      BillGrid::colDiscPriceTax,
                                      BillGrid::colUndiscountedCurrAmount,
                                      BillGrid::colUndiscountedCurrAmountTax,
                                      BillGrid::colUndiscountedAmount,
                                      BillGrid::colUndiscountedAmountTax};

}  // namespace

void BillWindow::LoadDetailLines(const billload::DetailLoad& load, Long billID) {
  clsOrder& order = *Controller();
  db::Connection& connection = hostsvc::Connection();
  auto rs = connection.OpenResultset(load.query, db::CursorType::Static, db::LockType::ReadOnly, {billID});

  // Clears the previous bill's lines before ctrID2Name runs, so its grid pass finds no old rows to
  // rename.
  GrdCol.Rows(GrdCol.FixedRows());
  billload::ctrID2Name(*this);

  if (rs) {
    order.setGrdAlign();
    if (!(rs->BOF() && rs->IsEOF())) {
      // Moving last and back first lets RowCount report every row before the count check and the
      // fill.
      rs->MoveLast();
      rs->MoveFirst();
      // A mismatch throws, and LoadOldBill treats it as a failed load.
      billload::RequireEveryLine(connection, policy_.detailTable, policy_.headKey, billID, rs->RowCount());
      FillGridRows(*rs, load.placements);
    }
    rs->Close();
  }

  order.setAllItemproperty();
  // Lines added after the load start with this discount rate.
  order.strDiscountRate = NewLineDiscountRate();
  ConvertDetailRows();
  for (int column : kReadOnlyAfterLoad) order.ColIsGray(column, true);
  for (int column : load.readOnlyAfterLoad) order.ColIsGray(column, true);
}

void BillWindow::FillGridRows(db::Resultset& rs, std::span<const billload::LinePlacement> placements) {
  // The grid paints once, when the lines are in, not for every cell written.
  const layout::RedrawOff redrawOff(GrdCol, layout::RedrawOff::AtExit::AsFound);
  // One grid row per stored line, plus the fixed row.
  GrdCol.Rows(rs.RowCount() + 1);
  const billload::LineFormats formats = billload::FormatsOfAccount();
  for (long row = 1; row < GrdCol.Rows(); ++row) {
    // The kind's placements are written first, so a common placement on the same column overwrites
    // them.
    for (const billload::LinePlacement& p : placements)
      GrdCol.TextMatrix(row, p.column,
                        p.nullAsZero ? billload::TextOrZero(rs[p.result]) : billload::TextOf(rs[p.result]));
    billload::WriteCommonLineCells(*this, rs, row, formats);
    WriteLoadedLineKind(rs, row);
    rs.MoveNext();
  }
}

void BillWindow::ConvertDetailRows() {
  namespace G = BillGrid;
  clsOrder& order = *Controller();
  const std::string priceFormat = billload::PriceFormatOfAccount();
  for (long row = 1; row < GrdCol.Rows(); ++row) {
    const auto text = [&](int col) -> const std::string& { return GrdCol.TextMatrix(row, col); };
    const auto plain = [&](int col) { return order.strGrdCell(row, col, false); };

    // A unit factor of 0 skips the whole conversion, and the row keeps its stored quantities and
    // prices.
    double factor = ModulePublic::StrToDbl(plain(G::colUnitFactor));
    if (factor != 0) {
      const auto unitDigits = static_cast<host::Byte>(ModulePublic::StrToLng(text(G::colUnitDigits)));
      // Quantities are converted from base units with the unit's digit count.
      for (int col : {G::colQuantity, G::colDoneQuantity}) {
        const std::string base = txt::NumberText(ModulePublic::StrToDbl(text(col)));
        GrdCol.TextMatrix(row, col, ModulePublic::ConvertQuantity(base, factor, unitDigits, 0));
      }
      double auxFactor = ModulePublic::StrToDbl(text(G::colAuxFactor));
      const auto auxDigits = static_cast<host::Byte>(ModulePublic::StrToLng(text(G::colAuxDigits)));
      const std::string doneAux = txt::NumberText(ModulePublic::StrToDbl(text(G::colDoneQuantityAux)));
      GrdCol.TextMatrix(row, G::colDoneQuantityAux, ModulePublic::ConvertQuantity(doneAux, auxFactor, auxDigits, 0));
      ShowAuxQuantityKind(row, auxFactor, auxDigits);
      // Prices are multiplied by the factor: 2 per base unit with factor 12 shows as 24 per unit.
      // The discounted prices are then rewritten from these converted prices.
      for (int col : {G::colPrice, G::colPriceTax})
        GrdCol.TextMatrix(row, col, txt::NumberText(ModulePublic::StrToDbl(text(col)) * factor));
      billload::WriteDiscountedPrices(GrdCol, row, ModulePublic::StrToDbl(text(G::colDiscountRate)) / 100,
                                      priceFormat);
    }

    // The group factor shows as an item picked anew gets it: a line the clerk changes, or a copy of it,
    // stores the factor it shows, and a factor cut to fewer digits (1/12 to 0.083333) would store
    // another than the one the line was saved with.
    GrdCol.TextMatrix(row, G::colGroupFactor,
                      ModulePublic::FormatFactorText(ModulePublic::StrToDbl(text(G::colGroupFactor))));
    WriteConvertedRowKind(row);

    // A line with no tax: the tax-inclusive columns copy the exclusive ones, and both tax cells
    // are emptied.
    if (ModulePublic::StrToLng(text(G::colTaxID)) == 0) {
      order.WriteGrd(plain(G::colPrice), row, G::colPriceTax, false);
      order.WriteGrd(plain(G::colCurrAmount), row, G::colCurrAmountTax, false);
      order.WriteGrd(plain(G::colAmount), row, G::colAmountTax, false);
      order.WriteGrd("", row, G::colCurrTax, false);
      order.WriteGrd("", row, G::colTax, false);
    }
  }
}

// Converts the auxiliary quantity with the auxiliary factor and digit count passed in by
// ConvertDetailRows.
void BillWindow::ShowAuxQuantityKind(long row, double auxFactor, host::Byte auxDigits) {
  const std::string base = txt::NumberText(ModulePublic::StrToDbl(GrdCol.TextMatrix(row, BillGrid::colAuxQuantity)));
  GrdCol.TextMatrix(row, BillGrid::colAuxQuantity, ModulePublic::ConvertQuantity(base, auxFactor, auxDigits, 0));
}

}  // namespace brennick
