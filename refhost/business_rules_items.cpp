// The reference host's units, quantities, item records, taxes and partner prices, read from the item
// tables; figures such as the latest prices are read from the stored bills, and kept only while the
// database stays as it was, so there is nothing to refresh after a save.
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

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

// How many of the newest bills the search for an item's latest line looks at before it reads the item's
// own lines instead: an item that sells at all is nearly always on one of them, and the bills are found
// in date order through an index, while an item's lines grow with every bill that names it. Every
// statement here reads an index in the order asked for, so none needs a sort (nor the temporary table
// a sort takes).
constexpr long kNewestBills = 32;

// The newest stored, not voided bills (of the partner, when one is given), newest first: at most
// kNewestBills of them.
std::vector<long long> NewestBills(db::Connection& db, const BillTables& t, const Long* partnerID) {
  const std::string h = t.head, key = t.key;
  db::Params newest{kNewestBills};
  if (partnerID) newest.emplace_back(*partnerID);
  auto bills = db.OpenResultset("SELECT " + key + " FROM " + h + " WHERE blnIsVoid = 0" +
                                    (partnerID ? " AND lngCustomerID = ?2" : "") + " ORDER BY strDate DESC, " + key +
                                    " DESC LIMIT ?1",
                                db::CursorType::ForwardOnly, db::LockType::ReadOnly, newest);
  std::vector<long long> ids;
  for (; !bills->IsEOF(); bills->MoveNext()) ids.push_back((*bills)[0].toLong());
  return ids;
}

// The latest line of the item on the stored, not voided bills (of the partner, when one is given): the
// newest bill date first, then the newest bill, then its newest line. False when there is none. newest
// are the bills NewestBills gives for the same tables and partner.
bool LatestLine(db::Connection& db, const BillTables& t, Long itemID, const Long* partnerID,
                const std::vector<long long>& newest, double& price, double& priceTax) {
  const std::string h = t.head, d = t.detail, key = t.key, detailKey = t.detailKey;
  const std::string probe = "SELECT dblPrice, dblPriceTax FROM " + d + " WHERE lngItemID = ?1 AND " + key +
                            " = ?2 ORDER BY " + detailKey + " DESC LIMIT 1";
  for (const long long bill : newest) {
    auto line = db.OpenResultset(probe, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {itemID, bill});
    if (line->IsEOF()) continue;
    price = (*line)[0].toDouble();
    priceTax = (*line)[1].toDouble();
    return true;
  }
  if (static_cast<long>(newest.size()) < kNewestBills) return false;  // those were all the bills there are
  // An item on none of them: its own lines, through its index, the latest kept while reading.
  auto lines = db.OpenResultset("SELECT h.strDate, h." + key + ", d." + detailKey + ", d.dblPrice, d.dblPriceTax FROM " +
                                    d + " d CROSS JOIN " + h + " h ON h." + key + " = d." + key +
                                    " WHERE d.lngItemID = ?1 AND h.blnIsVoid = 0" +
                                    (partnerID ? " AND h.lngCustomerID = ?2" : ""),
                                db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                                partnerID ? db::Params{itemID, *partnerID} : db::Params{itemID});
  bool found = false;
  std::string latestDate;
  long long latestBill = 0, latestLine = 0;
  for (; !lines->IsEOF(); lines->MoveNext()) {
    const auto& r = *lines;
    const std::string date = r[0].toText();
    const long long bill = r[1].toLong(), line = r[2].toLong();
    if (found && std::tie(date, bill, line) <= std::tie(latestDate, latestBill, latestLine)) continue;
    found = true;
    latestDate = date;
    latestBill = bill;
    latestLine = line;
    price = r[3].toDouble();
    priceTax = r[4].toDouble();
  }
  return found;
}

// The highest or the lowest price of the item's lines on stored, not voided bills, read in price order
// through the item's price index; 0 when there is none.
double PriceBound(db::Connection& db, const BillTables& t, Long itemID, bool highest) {
  const std::string h = t.head, d = t.detail, key = t.key;
  return db
      .Scalar("SELECT d.dblPrice FROM " + d + " d WHERE d.lngItemID = ?1 AND EXISTS (SELECT 1 FROM " + h + " h WHERE h." +
                  key + " = d." + key + " AND h.blnIsVoid = 0) ORDER BY d.dblPrice" + (highest ? " DESC" : "") +
                  " LIMIT 1",
              {itemID})
      .toDouble();
}

}  // namespace

// What the reference host answers from the database alone, kept while the database stands where it stood
// when they were read (detail::KeptWhileStanding).
struct BusinessRules::KeptAnswers {
  db::ChangeStamp stamp;
  std::map<std::pair<Long, Long>, std::pair<Integer, host::ItemInfoRecord>> items;  // by item and partner
  std::map<std::pair<Long, bool>, double> taxRates;                                 // by tax and purchase side
  std::optional<Long> localDigits;                                                  // of the local currency
  std::unordered_map<std::string, std::unordered_map<Long, db::Value>> scalars;     // by statement, entry
  // The newest bills of a kind, of one partner or (no partner) of all: what every item's latest price
  // is looked for on first.
  std::map<std::tuple<std::string, bool, Long>, std::vector<long long>> newestBills;  // by head, partner
};

BusinessRules::KeptAnswers& BusinessRules::kept() { return detail::KeptWhileStanding(kept_, session_->Db()); }

db::Value BusinessRules::keptScalar(const std::string& sql, Long entryID) {
  KeptAnswers& answers = kept();
  auto statement = answers.scalars.find(sql);
  if (statement == answers.scalars.end()) statement = answers.scalars.emplace(sql, std::unordered_map<Long, db::Value>{}).first;
  if (const auto it = statement->second.find(entryID); it != statement->second.end()) return it->second;
  db::Value v = session_->Db().Scalar(sql, {entryID});
  statement->second.emplace(entryID, v);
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
  answers.items.emplace(key, std::pair{result, record});
  return result;
}

Integer BusinessRules::readItemProperties(KeptAnswers& answers, Long itemID, host::ItemInfoRecord& record,
                                          Long customerID) {
  db::Connection& db = session_->Db();
  auto rs = db.OpenResultset(
      "SELECT i.lngItemID, i.strItemName, COALESCE(n.strItemCategory, '1'), COALESCE(n.strCostMethod, '1'), "
      "i.lngMinUnitID, i.lngStockUnitID, i.lngPositionID, CASE WHEN i.lngTaxID <> 0 THEN i.lngTaxID ELSE "
      "COALESCE(n.lngTaxID, 0) END, i.dblRecenetPurchasePrice, i.dblSalePrice1, i.dblMinSalePrice, "
      "i.dblRetailPriceTax, i.dblPurchasePrice1, i.dblMinUnitsInStock, i.dblMaxUnitsInStock, i.dblPlanPrice, "
      "i.blnCheckStock, i.blnIsCombination, i.blnIsAssembly, i.bytDiscountKind, COALESCE(n.bytCalcTax, 0), "
      "i.blnUseReferencePrice, i.dblDefaultDiscountRate, i.bytBomKind, i.bytProductType, i.dblSOQuantity, "
      "i.dblPOQuantity, "
      "i.lngCustomID0, i.lngCustomID1, i.lngCustomID2, i.lngCustomID3, i.lngCustomID4, i.lngCustomID5, "
      "i.bytCustomRequired0, i.bytCustomRequired1, i.bytCustomRequired2, i.bytCustomRequired3, "
      "i.bytCustomRequired4, i.bytCustomRequired5, i.bytCustomFixed0, i.bytCustomFixed1, i.bytCustomFixed2, "
      "i.bytCustomFixed3, i.bytCustomFixed4, i.bytCustomFixed5 "
      "FROM Item i LEFT JOIN ItemNature n ON n.lngItemNatureID = i.lngItemNatureID WHERE i.lngItemID = ?1",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {itemID});
  if (rs->IsEOF()) return 0;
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
  rs->Close();

  // The default custom entries' captions: code, a blank and the name.
  for (std::size_t k = 0; k < 6; ++k) {
    if (record.lngDefaultCustomID[k] == 0) continue;
    const std::string table = "CUSTOM" + std::to_string(k);
    auto c = db.OpenResultset("SELECT strCustomCode, strCustomName FROM " + table + " WHERE lngCustomID = ?1",
                              db::CursorType::ForwardOnly, db::LockType::ReadOnly, {record.lngDefaultCustomID[k]});
    if (!c->IsEOF()) record.strDefaultCustom[k] = detail::Trim((*c)[0].toText()) + " " + (*c)[1].toText();
  }

  // Prices without tax from the item's own figures, by the tax rates of its tax.
  const double saleRate = taxRate(answers, record.lngTaxID, false) / 100.0;
  const double purchaseRate = taxRate(answers, record.lngTaxID, true) / 100.0;
  const auto factor = [&](double t) { return record.bytCalcTax == 1 && t < 1 ? 1.0 / (1.0 - t) : 1.0 + t; };
  record.dblPurchasePrice = record.dblPurchasePriceTax / factor(purchaseRate);
  record.dblLastPurchasePriceTax = record.dblLastPurchasePrice * factor(purchaseRate);

  // History of stored, not voided bills: the latest line wins, the partner's own bills first.
  const auto history = [&](const BillTables& t, double& last, double& lastTax, double& highest, double& lowest) {
    if (db.Scalar(std::string("SELECT 1 FROM ") + t.detail + " WHERE lngItemID = ?1 LIMIT 1", {itemID}).isNull())
      return;  // never ordered
    auto newest = [&](const Long* partner) -> const std::vector<long long>& {
      const auto key = std::tuple{std::string(t.head), partner != nullptr, partner ? *partner : 0};
      auto known = answers.newestBills.find(key);
      if (known == answers.newestBills.end())
        known = answers.newestBills.emplace(key, NewestBills(db, t, partner)).first;
      return known->second;
    };
    if (!LatestLine(db, t, itemID, &customerID, newest(&customerID), last, lastTax) &&
        !LatestLine(db, t, itemID, nullptr, newest(nullptr), last, lastTax))
      return;
    highest = PriceBound(db, t, itemID, true);
    lowest = PriceBound(db, t, itemID, false);
  };
  history(*detail::BillTablesOf(1), record.dblLastPurchasePrice, record.dblLastPurchasePriceTax,
          record.dblMaxPurchasePrice, record.dblMinPurchasePrice);
  history(*detail::BillTablesOf(12), record.dblLastSalePrice, record.dblLastSalePriceTax, record.dblMaxSalePrice,
          record.dblLowestSalePrice);

  record.dblStockQuantity =
      db.Scalar("SELECT COALESCE(SUM(dblStockQuantity), 0) FROM PositionBalanceEx WHERE lngItemID = ?1 AND "
                "lngOrganizationID = ?2",
                {itemID, session_->OrganizationID()})
          .toDouble();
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
