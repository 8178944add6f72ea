// The reference host's units, quantities, item records, taxes and partner prices, read from the item
// tables; figures such as the latest prices are read from the stored bills (their prices through the
// host's price history, price_history.h), and kept only while the database stays as it was, so there is
// nothing to refresh after a save.
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "refhost/business_rules.h"
#include "refhost/detail.h"

namespace refhost {

using host::Byte;
using host::Integer;
using host::Long;

// ---- Units ------------------------------------------------------------------------------------------------

double BusinessRules::GetUnitFactor(Long unitID, double& factor) {
  const db::Value v = session_->Db().Scalar("SELECT dblFactor FROM ItemUnit WHERE lngUnitID = ?1", {unitID});
  factor = v.isNull() ? 1.0 : v.toDouble();
  return factor;
}

Long BusinessRules::GetUnitDigits(Long unitID) {
  return static_cast<Long>(session_->Db().Scalar("SELECT bytDigit FROM ItemUnit WHERE lngUnitID = ?1", {unitID}).toLong());
}

bool BusinessRules::GetUnitInfo(Long unitID, double& factor, Long& digits, std::string& name, Long& value) {
  auto rs = session_->Db().OpenResultset("SELECT dblFactor, bytDigit, strUnitName, lngGroupID FROM ItemUnit WHERE lngUnitID = ?1",
                                         db::CursorType::ForwardOnly, db::LockType::ReadOnly, {unitID});
  if (rs->IsEOF()) return false;
  factor = (*rs)[0].toDouble();
  digits = static_cast<Long>((*rs)[1].toLong());
  name = (*rs)[2].toText();
  value = static_cast<Long>((*rs)[3].toLong());
  return true;
}

bool BusinessRules::GetItemUnitInfo(Byte side, Long itemID, double& groupFactor, Long& unitID, std::string& unitName,
                                    double& factor, Long& digits, Long& auxUnitID, std::string& auxUnitName,
                                    double& auxFactor, Long& auxDigits, Long& value1, Long& value2) {
  const bool purchase = side == 1;
  auto rs = session_->Db().OpenResultset(
      std::string("SELECT dblGroupFactor, ") + (purchase ? "lngPurchaseUnitID" : "lngSaleUnitID") + ", " +
          (purchase ? "lngAssistantPurUnitID" : "lngAssistantSaleUnitID") +
          ", lngUnitID, lngItemUnitGroup1ID FROM Item WHERE lngItemID = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {itemID});
  if (rs->IsEOF()) return false;
  groupFactor = (*rs)[0].toDouble();
  unitID = static_cast<Long>((*rs)[1].toLong());
  if (unitID == 0) unitID = static_cast<Long>((*rs)[3].toLong());
  auxUnitID = static_cast<Long>((*rs)[2].toLong());
  value1 = static_cast<Long>((*rs)[3].toLong());
  value2 = static_cast<Long>((*rs)[4].toLong());
  Long group = 0;
  factor = 1;
  digits = 0;
  unitName.clear();
  GetUnitInfo(unitID, factor, digits, unitName, group);
  auxFactor = 0;
  auxDigits = 0;
  auxUnitName.clear();
  if (auxUnitID != 0) GetUnitInfo(auxUnitID, auxFactor, auxDigits, auxUnitName, group);
  return true;
}

std::string BusinessRules::ConvertQuantity(std::string_view quantityText, double& factor, Byte digits,
                                           Integer direction) {
  const double quantity = detail::NumberOf(quantityText);
  // A unit without a factor counts as the base unit itself.
  const double f = factor == 0 ? 1.0 : factor;
  const double converted = direction != 0 ? quantity * f : quantity / f;
  return txt::Format(converted, detail::DigitsPattern(direction != 0 ? std::max<long>(digits, 6) : digits));
}

std::string BusinessRules::ConvertQuantityText(std::string_view baseQuantityText, double& factor, Byte digits,
                                               Integer) {
  const double f = factor == 0 ? 1.0 : factor;
  return txt::Format(detail::NumberOf(baseQuantityText) / f, detail::DigitsPattern(digits));
}

std::string BusinessRules::FormatAuxQuantity(Long, std::string_view quantityText, Long, Long auxDigits) {
  const double quantity = detail::NumberOf(quantityText);
  if (quantity == 0) return {};
  return txt::Format(quantity, detail::DigitsPattern(auxDigits));
}

std::string BusinessRules::GetAuxQuantityText(double quantity, double unitFactor, double groupFactor, double& auxFactor,
                                              Byte auxDigits) {
  (void)auxFactor;
  const double f = unitFactor == 0 ? 1.0 : unitFactor;
  return FormatAuxQuantity(0, txt::NumberText(quantity / f * groupFactor), 0, auxDigits);
}

std::string BusinessRules::FormatFactorText(double value) {
  if (value == 0) return "0";
  return txt::Format(value, "0.##########");
}

// ---- Item records -----------------------------------------------------------------------------------------

namespace {

using detail::BillTables;

// The key of the item's latest line on the stored, not voided bills of the kind: the newest bill date
// first, then the newest bill, then its newest line; the partner's own bills first, then anyone's. NULL
// when the item is on none. The item is ?1 and the partner ?2. Each is one probe of an index of the
// price history.
std::string LatestLineSql(const BillTables& t) {
  const auto latest = [&](const char* partner) {
    return std::string("(SELECT lngLineID FROM ") + t.prices + " WHERE lngItemID=?1" + partner +
           " ORDER BY strDate DESC,lngBillID DESC,lngLineID DESC LIMIT 1)";
  };
  return std::string("CASE WHEN EXISTS(SELECT 1 FROM ") + t.prices + " WHERE lngItemID=?1) THEN COALESCE(" +
         latest(" AND lngCustomerID=?2") + "," + latest("") + ") END";
}

// The highest or the lowest price of the item's lines on stored, not voided bills of the kind, in local
// money: one probe of the history's price index.
std::string PriceBoundSql(const BillTables& t, bool highest) {
  return std::string("(SELECT ") + (highest ? "MAX" : "MIN") + "(dblPrice) FROM " + t.prices + " WHERE lngItemID=?1)";
}

// An item's record in one statement (the item ?1, the partner ?2, the organization ?3): the item and its
// nature; its tax's rates; its default custom entries' captions (code, a blank and the name); of purchase
// orders and of sale orders, whether it has a latest line, that line's prices and the highest and the
// lowest price; its stock in the organization; and its state, which the line check asks next. What a
// record does not need is not read: a custom entry the item names none of, the prices of an item on no
// bill that stands.
const std::string& ItemRecordSql() {
  static const std::string sql = [] {
    const BillTables &p = *detail::BillTablesOf(1), &s = *detail::BillTablesOf(12);
    const std::string tax = "IIF(i.lngTaxID<>0,i.lngTaxID,COALESCE(n.lngTaxID,0))";
    std::string customs;
    for (int k = 0; k < 6; ++k) {
      const std::string id = "i.lngCustomID" + std::to_string(k);
      customs += ",CASE WHEN " + id + "<>0 THEN(SELECT TRIM(strCustomCode)||' '||strCustomName FROM CUSTOM" +
                 std::to_string(k) + " WHERE lngCustomID=" + id + ")END";
    }
    // Of the latest line (its key, column a of x), the prices in local money; and the highest and the lowest.
    // x is found once (its limit keeps it from being merged where each column names it), first, as it
    // goes: nothing is kept aside for it.
    const auto history = [](const BillTables& t, const char* a) {
      const std::string line = std::string("x.") + a, found = line + " NOT NULL";
      const auto ifFound = [&](const std::string& v) { return ",CASE WHEN " + found + " THEN " + v + " END"; };
      const auto ofLine = [&](const char* column) {
        return std::string("(SELECT ") + column + " FROM " + t.prices + " WHERE lngLineID=" + line + ")";
      };
      return "," + found + ifFound(ofLine("dblPrice")) + ifFound(ofLine("dblPriceTax")) +
             ifFound(PriceBoundSql(t, true)) + ifFound(PriceBoundSql(t, false));
    };
    // The record's own columns, in the order readItemProperties reads them.
    const char* const own[] = {"i.lngItemID", "i.strItemName", "COALESCE(n.strItemCategory,'1')",
                               "COALESCE(n.strCostMethod,'1')", "i.lngMinUnitID", "i.lngStockUnitID", "i.lngPositionID",
                               nullptr /* the tax */, "i.dblRecenetPurchasePrice", "i.dblSalePrice1",
                               "i.dblMinSalePrice", "i.dblRetailPriceTax", "i.dblPurchasePrice1",
                               "i.dblMinUnitsInStock", "i.dblMaxUnitsInStock", "i.dblPlanPrice", "i.blnCheckStock",
                               "i.blnIsCombination", "i.blnIsAssembly", "i.bytDiscountKind", "COALESCE(n.bytCalcTax,0)",
                               "i.blnUseReferencePrice", "i.dblDefaultDiscountRate", "i.bytBomKind",
                               "i.bytProductType", "i.dblSOQuantity", "i.dblPOQuantity"};
    std::string columns;
    for (const char* c : own) columns += (columns.empty() ? "" : ",") + (c ? std::string(c) : tax);
    for (const char* group : {"i.lngCustomID", "i.bytCustomRequired", "i.bytCustomFixed"})
      for (int k = 0; k < 6; ++k) columns += "," + std::string(group) + std::to_string(k);
    return "SELECT " + columns + ",COALESCE(t.dblSaleTaxRate,0),COALESCE(t.dblPurchaseTaxRate,0)" + customs +
           history(p, "pl") + history(s, "sl") +
           ",(SELECT COALESCE(SUM(dblStockQuantity),0) FROM PositionBalanceEx WHERE lngItemID=?1 AND "
           "lngOrganizationID=?3),COALESCE(i.blnIsInActive,0) FROM (SELECT " + LatestLineSql(p) + " pl," +
           LatestLineSql(s) + " sl LIMIT 1) x CROSS JOIN Item i LEFT JOIN ItemNature n ON "
           "n.lngItemNatureID=i.lngItemNatureID LEFT JOIN Tax t ON t.lngTaxID=NULLIF(" + tax + ",0) WHERE i.rowid=?1";
  }();
  return sql;
}

}  // namespace

// What the reference host answers from the database alone, kept while the database stands where it stood
// when they were read (detail::KeptWhileStanding).
struct BusinessRules::KeptAnswers {
  db::ChangeStamp stamp;
  std::map<std::pair<Long, Long>, std::pair<Integer, host::ItemInfoRecord>> items;  // by item and partner
  std::map<std::pair<Long, bool>, double> taxRates;                                 // by tax and purchase side
  std::optional<Long> localDigits;                                                  // of the local currency
  // By statement, entry; a statement's text is looked up in place (most are the same few literals).
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  using Scalars = std::unordered_map<Long, db::Value>;
  std::unordered_map<std::string, Scalars, TextHash, std::equal_to<>> scalars;
  Scalars& scalarsOf(std::string_view sql) {
    auto statement = scalars.find(sql);
    if (statement == scalars.end()) statement = scalars.emplace(std::string(sql), Scalars{}).first;
    return statement->second;
  }
};

BusinessRules::KeptAnswers& BusinessRules::kept() { return detail::KeptWhileStanding(kept_, session_->Db()); }

db::Value BusinessRules::keptScalar(std::string_view sql, Long entryID) {
  KeptAnswers::Scalars& answers = kept().scalarsOf(sql);
  if (const auto it = answers.find(entryID); it != answers.end()) return it->second;
  db::Value v = session_->Db().Scalar(sql, {entryID});
  answers.emplace(entryID, v);
  return v;
}

Long BusinessRules::localCurrencyDecimals() {
  KeptAnswers& answers = kept();
  if (!answers.localDigits) {
    const db::Value digits = session_->Db().Scalar(
        "SELECT Currencys.bytCurrencyDec FROM AccountSet JOIN Currencys "
        "ON Currencys.lngCurrencyID = AccountSet.lngLocalCurrencyID WHERE AccountSet.lngAccountSetID = 1");
    if (digits.isNull()) throw host::Error("BusinessRulesService: the account set names no local currency");
    answers.localDigits = static_cast<Long>(digits.toLong());
  }
  return *answers.localDigits;
}

Integer BusinessRules::LoadItemProperties(Long itemID, host::ItemInfoRecord& record, Long customerID, std::string_view,
                                          Long) {
  record = host::ItemInfoRecord{};
  if (itemID <= 0) return 0;
  KeptAnswers& answers = kept();
  const auto key = std::pair{itemID, customerID};
  if (const auto it = answers.items.find(key); it != answers.items.end()) {
    record = it->second.second;
    return it->second.first;
  }
  const Integer result = readItemProperties(answers, itemID, record, customerID);
  answers.items.try_emplace(key, result, record);
  return result;
}

Integer BusinessRules::readItemProperties(KeptAnswers& answers, Long itemID, host::ItemInfoRecord& record,
                                          Long customerID) {
  auto rs = session_->Db().OpenResultset(ItemRecordSql(), db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                                         {itemID, customerID, session_->OrganizationID()});
  // The item's state as its own statement would answer it (none for an item that does not exist).
  auto& states = answers.scalarsOf(kItemStateSql);
  if (rs->IsEOF()) {
    states.try_emplace(itemID, db::Value{});
    return 0;
  }
  const auto& r = *rs;
  auto l = [&](int i) { return static_cast<Long>(r[i].toLong()); };
  auto d = [&](int i) { return r[i].toDouble(); };
  auto b = [&](int i) { return static_cast<Byte>(r[i].toLong()); };
  record.lngItemID = l(0);
  record.strItemName = r[1].toText();
  record.strItemCategory = r[2].toText();
  record.strCostMethod = r[3].toText();
  record.lngMinUnitID = l(4);
  record.lngStockUnitID = l(5);
  record.lngPositionID = l(6);
  record.lngTaxID = l(7);
  record.dblLastPurchasePrice = d(8);
  record.dblStandardSalePrice = d(9);
  record.dblBaseSalePrice = d(9);
  record.dblMinAllowedSalePrice = d(10);
  record.dblRetailPriceTax = d(11);
  record.dblPurchasePriceTax = d(12);
  record.dblMinStock = d(13);
  record.dblMaxStock = d(14);
  record.dblPlanPrice = d(15);
  record.blnCheckStock = l(16) != 0;
  record.blnCombination = l(17) != 0;
  record.blnAssembly = l(18) != 0;
  record.bytDiscountKind = b(19);
  record.bytCalcTax = b(20);
  record.blnUseReferencePrice = l(21) != 0;
  record.dblDefaultDiscountRate = d(22);
  record.bytBomKind = b(23);
  record.bytProductKind = b(24);
  record.dblSaleOnOrder = d(25);
  record.dblPurchaseOnOrder = d(26);
  for (std::size_t k = 0; k < 6; ++k) {
    record.lngDefaultCustomID[k] = l(27 + static_cast<int>(k));
    record.bytCustomRequired[k] = b(33 + static_cast<int>(k));
    record.bytCustomFixed[k] = b(39 + static_cast<int>(k));
  }

  // The tax's rates, kept with the others read one by one.
  if (record.lngTaxID != 0) {
    answers.taxRates.try_emplace(std::pair{record.lngTaxID, false}, d(45));
    answers.taxRates.try_emplace(std::pair{record.lngTaxID, true}, d(46));
  }
  // Prices without tax from the item's own figures, by the tax rates of its tax.
  const double saleRate = d(45) / 100.0;
  const double purchaseRate = d(46) / 100.0;
  const auto factor = [&](double t) { return record.bytCalcTax == 1 && t < 1 ? 1.0 / (1.0 - t) : 1.0 + t; };
  record.dblPurchasePrice = record.dblPurchasePriceTax / factor(purchaseRate);
  record.dblLastPurchasePriceTax = record.dblLastPurchasePrice * factor(purchaseRate);

  // The default custom entries' captions.
  constexpr int kCustoms = 47;
  for (std::size_t k = 0; k < 6; ++k)
    if (const db::Value& caption = r[kCustoms + static_cast<int>(k)]; !caption.isNull())
      record.strDefaultCustom[k] = caption.toText();

  // History of stored, not voided bills: the latest line wins, the partner's own bills first.
  const auto history = [&](int c, double& last, double& lastTax, double& highest, double& lowest) {
    if (l(c) == 0) return;  // never on a bill that stands
    last = d(c + 1);
    lastTax = d(c + 2);
    highest = d(c + 3);
    lowest = d(c + 4);
  };
  constexpr int kPurchaseHistory = kCustoms + 6, kSaleHistory = kPurchaseHistory + 5;
  history(kPurchaseHistory, record.dblLastPurchasePrice, record.dblLastPurchasePriceTax, record.dblMaxPurchasePrice,
          record.dblMinPurchasePrice);
  history(kSaleHistory, record.dblLastSalePrice, record.dblLastSalePriceTax, record.dblMaxSalePrice,
          record.dblLowestSalePrice);

  record.dblStockQuantity = d(kSaleHistory + 5);
  states.try_emplace(itemID, r[kSaleHistory + 6]);
  record.dblUndiscountedPrice = record.dblStandardSalePrice;
  record.dblUndiscountedPriceTax = record.dblStandardSalePrice * factor(saleRate);
  return -1;
}

bool BusinessRules::RefreshItemPurchaseData(Long, Long&) { return true; }
bool BusinessRules::RefreshItemSaleData(Long, Long&) { return true; }

// ---- Tax and rates ----------------------------------------------------------------------------------------

double BusinessRules::GetTaxRate(Long taxID, Integer purchaseFlag) {
  if (taxID == 0) return 0;
  return taxRate(kept(), taxID, purchaseFlag != 0);
}

double BusinessRules::taxRate(KeptAnswers& answers, Long taxID, bool purchase) {
  if (taxID == 0) return 0;
  const auto key = std::pair{taxID, purchase};
  if (const auto it = answers.taxRates.find(key); it != answers.taxRates.end()) return it->second;
  const db::Value v = session_->Db().Scalar(purchase ? "SELECT dblPurchaseTaxRate FROM Tax WHERE lngTaxID = ?1"
                                                     : "SELECT dblSaleTaxRate FROM Tax WHERE lngTaxID = ?1",
                                            {taxID});
  const double rate = v.isNull() ? 0.0 : v.toDouble();
  answers.taxRates.emplace(key, rate);
  return rate;
}

bool BusinessRules::IsIndirectRate(Long currencyID) {
  const db::Value v = session_->Db().Scalar("SELECT blnIsIndirect FROM Currencys WHERE lngCurrencyID = ?1", {currencyID});
  return !v.isNull() && v.toLong() != 0;
}

// ---- Partner prices (the sale prices by quantity: business_rules_sources.cpp) ---------------------------------------------------------------------------------------

Integer BusinessRules::GetQuantityPrice(Long, Long partnerID, Long itemID, Long currencyID, double, double unitFactor,
                                        double& price, host::QuantityPriceRecord& priceRecord) {
  if (partnerID == 0 || itemID == 0) return 0;
  auto rs = session_->Db().OpenResultset(
      "SELECT dblTaxPrice, dblDiscRate FROM ItemSupplyPrice WHERE lngCustomerID = ?1 AND lngItemID = ?2 AND "
      "lngCurrencyID = ?3",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {partnerID, itemID, currencyID});
  if (rs->IsEOF()) return 0;
  // The partner's list is per base unit; the answer is per unit of the line.
  price = (*rs)[0].toDouble() * (unitFactor == 0 ? 1.0 : unitFactor);
  priceRecord.dblDiscountRate = (*rs)[1].toDouble();
  return -1;
}


// ---- Custom items -----------------------------------------------------------------------------------------

Long BusinessRules::ValidateCustomItemValue(Integer k, Long, Long valueID) {
  if (k < 0 || k > 5) throw host::Error("BusinessRulesService.ValidateCustomItemValue: there is no custom item " +
                                        std::to_string(k));
  const db::Value v = session_->Db().Scalar(
      "SELECT BLNISINACTIVE FROM CUSTOM" + std::to_string(k) + " WHERE lngCustomID = ?1", {valueID});
  return !v.isNull() && v.toLong() == 0 ? -1 : 0;
}

}  // namespace refhost
