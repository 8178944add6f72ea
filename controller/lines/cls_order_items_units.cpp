// What a line needs besides its item: tax, units and their factors, the auxiliary quantity, the stock
// position, the custom items' defaults and locks, and the partner's own code and name of the item.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "boundary/kept_answers.h"
#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "controller/shared.h"
#include "host/account_base.h"
#include "host/business_rules.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"

namespace brennick {

using host::Byte;
using host::Integer;
using host::Long;

namespace {

// Returns null for a negative row or one past the records' end, so each reader below hands back
// its own default instead of indexing out of range.
const host::ItemInfoRecord* recordOf(const RowRecords<host::ItemInfoRecord>& records, long row) {
  if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return nullptr;
  return &records[static_cast<std::size_t>(row)];
}

// kCustomText and kCustomID pair by index: slot k of each names the text cell and the ID cell of
// the same custom item, and both loops in SetRowCustomDefaults walk them together.
constexpr std::array<int, 6> kCustomText{BillGrid::colCustom0, BillGrid::colCustom1, BillGrid::colCustom2,
                                         BillGrid::colCustom3, BillGrid::colCustom4, BillGrid::colCustom5};
constexpr std::array<int, 6> kCustomID{BillGrid::colCustomID0, BillGrid::colCustomID1, BillGrid::colCustomID2,
                                       BillGrid::colCustomID3, BillGrid::colCustomID4, BillGrid::colCustomID5};

}  // namespace

// ---- Record readers -------------------------------------------------------------------------------------

const host::ItemInfoRecord& clsOrder::RowItemInfo(Long row) const {
  // A single static empty record stands for rows that have none, so the reference returned stays
  // valid after the call and every reader sees zeroes and empty text.
  static const host::ItemInfoRecord none{};
  const auto* r = recordOf(mItemInfo_, row);
  return r ? *r : none;
}

Byte clsOrder::bytCalcTax(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->bytCalcTax : Byte{0};
}
std::string clsOrder::GetStrItemName(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->strItemName : std::string();
}
// Without a record the category and cost method read as "1", not as empty text, while the numeric
// readers around them give 0.
std::string clsOrder::strItemCategory(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->strItemCategory : std::string("1");
}
std::string clsOrder::strCostMethod(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->strCostMethod : std::string("1");
}
Long clsOrder::GetMinUnitID(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->lngMinUnitID : 0;
}
Long clsOrder::GetStockUnitID(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->lngStockUnitID : 0;
}
Long clsOrder::GetPositionID(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->lngPositionID : 0;
}
double clsOrder::GetPlanPrice(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->dblPlanPrice : 0;
}
double clsOrder::GetRetainPrice(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->dblRetailPriceTax : 0;
}
double clsOrder::GetPurchasePrice(Integer intRow) const {
  const auto* r = recordOf(mItemInfo_, intRow);
  return r ? r->dblPurchasePrice : 0;
}

// ---- Host figures after a save ------------------------------------------------------------------------------

void clsOrder::setMaxItemProperty(Long lngRow, double, double) {
  // The two doubles are not used: only the item ID read from the row's item cell reaches the
  // refresh.
  setMaxItemPropertyEx(lngGrdCell(lngRow, BillGrid::colItemID));
}

void clsOrder::setMaxItemPropertyEx(Long lngItemID) {
  // The second argument is an output the host fills; it is read by nothing here.
  Long none = 0;
  if (IsPurchase())
    ModulePublic::RefreshItemPurchaseData(lngItemID, none);
  else
    ModulePublic::RefreshItemSaleData(lngItemID, none);
}

bool clsOrder::GetCurrentItemInfo(Long& lngItemID, Long& lngUnitID) {
  ui::FlexGrid& grid = Window().GrdCol;
  // A grid of one row or fewer has no line to report and the out-parameters are left untouched;
  // otherwise both come from the cursor's current row, 0 where the cell does not parse.
  if (grid.Rows() <= 1) return false;
  lngItemID = ModulePublic::StrToLng(strGrdCell(grid.Row(), BillGrid::colItemID, true));
  lngUnitID = ModulePublic::StrToLng(strGrdCell(grid.Row(), BillGrid::colUnitID, true));
  return true;
}

// ---- Tax ---------------------------------------------------------------------------------------------------

double clsOrder::TaxFactor(Long lngTaxID, Byte bytCalcTaxValue) {
  // The host's rate is a percent turned into a fraction before taxFactorOf sees it, e.g. 13
  // becomes 0.13.
  return taxFactorOf(ModulePublic::GetTaxRate(lngTaxID, host::ToVb(IsPurchase())) / 100.0,
                     bytCalcTaxValue);
}

// A rate of 0 (or no rate label) is taken as 1. Each call asks again whether the rate is indirect
// and records the answer in blnIndirectRate_; an indirect rate of 4 yields 0.25, a direct one 4.
double clsOrder::EffectiveRate() {
  double rate = BillRate();
  if (rate == 0) rate = 1;
  blnIndirectRate_ = ModulePublic::IsIndirectRate(getFieldID(9));
  return blnIndirectRate_ ? 1.0 / rate : rate;
}

bool clsOrder::RateHeldAtOne(Long currencyID) {
  // Currency 0 is never held at one. The local currency's ID is asked through kept::Ask under the
  // LocalCurrency kind, the lambda filling the answer's first field.
  if (currencyID == 0) return false;
  const Long local =
      kept::Ask(kept::Kind::LocalCurrency, 0, 0, [](kept::Answer& a) { a.first = hostsvc::Base().LocalCurrencyID(); })
          .first;
  return currencyID == local;
}

double clsOrder::ItemPriceInBill(double localPerBase, double unitFactor) {
  // Converts a local price per base unit into the bill's currency per line unit: 10 per base unit,
  // a unit factor of 12 and a direct rate of 2 give 10 × 12 / 2 = 60.
  return localPerBase * unitFactor / EffectiveRate();
}

bool clsOrder::RateShowsAsHeld() {
  BillForm& w = Window();
  // The held rate counts only while label 8 still shows the exact caption recorded with it; any
  // other caption sends BillRate back to parsing the label.
  return heldRate_ && w.lblField.UBound() >= 8 && w.lblField(8).Caption() == heldRate_->shown;
}

double clsOrder::BillRate() {
  // While the caption is unchanged the stored value is returned rather than the caption's text;
  // without label 8 the rate is 0, which EffectiveRate treats as 1.
  if (RateShowsAsHeld()) return heldRate_->stored;
  BillForm& w = Window();
  return w.lblField.UBound() >= 8 ? ModulePublic::StrToDbl(w.lblField(8).Caption()) : 0;
}

void clsOrder::HoldRate(double stored) {
  BillForm& w = Window();
  // The caption is taken at the moment of the call, so HoldRate must follow writing the caption it
  // belongs with; a window without label 8 drops any held rate.
  if (w.lblField.UBound() >= 8)
    heldRate_ = HeldRate{w.lblField(8).Caption(), stored};
  else
    heldRate_.reset();
}

void clsOrder::SetRowTax(Long lngTaxID, Long lngRow) {
  // Tax 0, or a tax the table lacks, leaves both tax cells as they were; a null name writes an
  // empty name beside the ID.
  if (lngTaxID == 0) return;
  auto rs = hostsvc::Connection().OpenResultset("SELECT strTaxName FROM Tax WHERE lngTaxID = ?1",
                                                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lngTaxID});
  if (rs->IsEOF()) return;
  const db::Value name = (*rs)[0];
  WriteGrd(std::to_string(lngTaxID), lngRow, BillGrid::colTaxID, true);
  WriteGrd(name.isNull() ? std::string() : name.toText(), lngRow, BillGrid::colTaxName, true);
  rs->Close();
}

// ---- Units -------------------------------------------------------------------------------------------------

double clsOrder::RowBaseQuantity(Long lngRow) {
  const ui::FlexGrid& grid = Window().GrdCol;
  // The factor is a local copy, so whatever ConvertQuantity does to it stays here; the converted
  // text is parsed back into a number.
  double factor = ModulePublic::StrToDbl(grid.TextMatrix(lngRow, BillGrid::colUnitFactor));
  const auto digits = static_cast<Byte>(ModulePublic::StrToLng(grid.TextMatrix(lngRow, BillGrid::colUnitDigits)));
  return ModulePublic::StrToDbl(
      ModulePublic::ConvertQuantity(strGrdCell(lngRow, BillGrid::colQuantity, true), factor, digits, -1));
}

void clsOrder::SetRowAuxUnit(Long lngRow, Long lngAuxUnitID) {
  // The auxiliary unit ID is written before the look-up, so it stands even when the unit is 0,
  // unknown or the query fails; only then are factor and digits kept from before.
  WriteGrd(std::to_string(lngAuxUnitID), lngRow, BillGrid::colAuxUnitID, true);
  if (lngAuxUnitID == 0) return;
  try {
    auto rs = hostsvc::Connection().OpenResultset(
        "SELECT dblFactor AS dblFactorAux, bytDigit AS bytDititAux FROM ItemUnit WHERE lngUnitID = ?1",
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lngAuxUnitID});
    if (rs->IsEOF()) return;
    WriteGrd(txt::NumberText((*rs)["dblFactorAux"].toDouble()), lngRow, BillGrid::colAuxFactor, true);
    WriteGrd(std::to_string((*rs)["bytDititAux"].toLong()), lngRow, BillGrid::colAuxDigits, true);
  } catch (const std::exception&) {
    // A failed look-up leaves the factor and digits as they were; the unit ID stands.
  }
}

namespace {
// Group factor of an item between a unit and an auxiliary unit; nullopt-like -1 when no row or no
// auxiliary factor.
double groupFactorOf(Long item, Long unit, Long aux) {
  // The three tables are joined only through the IDs given; the result is the item's group factor
  // times the unit's factor over the auxiliary unit's. Group 1, unit factor 12 and auxiliary
  // factor 6 give 2.
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT Item.dblGroupFactor, ItemUnit.dblFactor, ItemUnitAux.dblFactor AS dblFactorAux "
      "FROM Item, ItemUnit, ItemUnit ItemUnitAux "
      "WHERE Item.lngItemID = ?1 AND ItemUnit.lngUnitID = ?2 AND ItemUnitAux.lngUnitID = ?3",
      db::CursorType::Static, db::LockType::ReadOnly, {item, unit, aux});
  if (rs->IsEOF()) return -1;
  const double auxFactor = (*rs)["dblFactorAux"].toDouble();
  if (auxFactor == 0) return -1;
  return (*rs)[0].toDouble() * (*rs)[1].toDouble() / auxFactor;
}
}  // namespace

// CalcGroupFactor always writes the cell: a missing ID or a -1 from the look-up is clamped to 0 by
// std::max.
double clsOrder::CalcGroupFactor(Long lngRow) {
  const Long item = ModulePublic::StrToLng(strGrdCell(lngRow, BillGrid::colItemID, true));
  const Long unit = ModulePublic::StrToLng(strGrdCell(lngRow, BillGrid::colUnitID, true));
  const Long aux = ModulePublic::StrToLng(strGrdCell(lngRow, BillGrid::colAuxUnitID, true));
  double factor = 0;
  if (item != 0 && unit != 0 && aux != 0) factor = std::max(0.0, groupFactorOf(item, unit, aux));
  WriteGrd(ModulePublic::FormatFactorText(factor), lngRow, BillGrid::colGroupFactor, true);
  return factor;
}

double clsOrder::CalcGroupFactorID(Long lngRow, Long lngItemID, Long lngUnitID, Long lngAuxUnitID) {
  // Unlike CalcGroupFactor, a missing ID or a failed look-up returns 0 without touching the cell.
  if (lngItemID == 0 || lngUnitID == 0 || lngAuxUnitID == 0) return 0;
  const double factor = groupFactorOf(lngItemID, lngUnitID, lngAuxUnitID);
  if (factor < 0) return 0;
  // Factors below 1 are written with up to ten decimals, e.g. 0.25 as "0.25"; this write passes
  // false as the last flag, where the others here pass true.
  WriteGrd(factor < 1 ? txt::Format(factor, "0.##########") : txt::NumberText(factor), lngRow,
           BillGrid::colGroupFactor, false);
  return factor;
}

void clsOrder::CalcAuxQuantity(Long lngRow) {
  const Long aux = ModulePublic::StrToLng(strGrdCell(lngRow, BillGrid::colAuxUnitID, true));
  const double group = ModulePublic::StrToDbl(strGrdCell(lngRow, BillGrid::colGroupFactor, true));
  // A line with no auxiliary unit, or a group factor of 0, gets an empty auxiliary quantity rather
  // than 0.
  if (aux <= 0 || group == 0) {
    WriteGrd("", lngRow, BillGrid::colAuxQuantity, true);
    return;
  }
  double factor = 0;
  Long digits = 0, value = 0;
  std::string name;
  ModulePublic::GetUnitInfo(aux, factor, digits, name, value);
  // The auxiliary quantity is the line quantity times the group factor, e.g. 3 × 2 = 6, then
  // formatted with the auxiliary unit's factor rounded to a whole number and its digits.
  const double quantity = ModulePublic::StrToDbl(strGrdCell(lngRow, BillGrid::colQuantity, true)) * group;
  WriteGrd(ModulePublic::FormatAuxQuantity(static_cast<Long>(Window().hWnd()), txt::NumberText(quantity),
                                           static_cast<Long>(std::lround(factor)), digits),
           lngRow, BillGrid::colAuxQuantity, true);
}

bool clsOrder::blnHasAuxUnitGroup(Long lngItemID) {
  auto rs = hostsvc::Connection().OpenResultset("SELECT lngItemUnitGroup1ID FROM Item WHERE lngItemID = ?1",
                                                db::CursorType::Static, db::LockType::ReadOnly, {lngItemID});
  if (rs->IsEOF()) return false;
  const db::Value v = (*rs)[0];
  // An item without a row, or whose group ID is null or 0, has no auxiliary unit group.
  return !v.isNull() && v.toLong() != 0;
}

bool clsOrder::blnMustUnitAux(Long lngItemID, bool blnPurchase) {
  // Item 0 is answered false without a query; any other item goes through the batched look-up as a
  // one-element list.
  return lngItemID != 0 && ItemsMustUnitAux({lngItemID}, blnPurchase).count(lngItemID) != 0;
}

std::set<Long> clsOrder::ItemsMustUnitAux(const std::vector<Long>& itemIDs, bool blnPurchase) {
  // Sorted and made distinct in place: a bill's items are asked about at every save.
  std::vector<Long> distinct;
  // Zero IDs are dropped, so an empty or all-zero list runs no query and returns an empty set.
  distinct.reserve(itemIDs.size());
  for (Long id : itemIDs)
    if (id != 0) distinct.push_back(id);
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::set<Long> must;
  const char* column = blnPurchase ? "lngAssistantPurUnitID" : "lngAssistantSaleUnitID";
  // At most 500 placeholders per statement: 1200 distinct items run three statements of 500, 500
  // and 200.
  constexpr std::size_t kPerStatement = 500;
  auto next = distinct.begin();
  while (next != distinct.end()) {
    std::string sql = std::string("SELECT lngItemID FROM Item WHERE ") + column + " <> 0 AND lngItemID IN (";
    db::Params params;
    params.reserve(std::min<std::size_t>(kPerStatement, static_cast<std::size_t>(distinct.end() - next)));
    for (; next != distinct.end() && params.size() < kPerStatement; ++next) {
      params.emplace_back(*next);
      // Placeholders restart at ?1 in each statement because params is new for each batch; the
      // first is "?1", later ones ",?2", ",?3" and so on.
      sql += (params.size() > 1 ? ",?" : "?") + std::to_string(params.size());
    }
    auto rs = hostsvc::Connection().OpenResultset(sql + ")", db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                                                  params);
    for (; !rs->IsEOF(); rs->MoveNext()) must.insert(static_cast<Long>((*rs)[0].toLong()));
    rs->Close();
  }
  return must;
}

std::string clsOrder::GetUnitName(Long lngUnitID) {
  std::string code, name;
  // The code the host returns is discarded; only the name is given back, empty if the host finds
  // nothing.
  ModulePublic::GetListItemCodeName(28, lngUnitID, code, name);
  return name;
}

bool clsOrder::blnPriceBaseIs5(Long& lngItemID) {
  auto rs = hostsvc::Connection().OpenResultset("SELECT bytPriceBase FROM Price WHERE lngItemID = ?1",
                                                db::CursorType::Static, db::LockType::ReadOnly, {lngItemID});
  if (rs->IsEOF()) return false;
  const db::Value v = (*rs)[0];
  // Only the first Price row for the item is read; a null value counts as 0, and an item without a
  // Price row is not 5.
  return (v.isNull() ? 0 : v.toLong()) == 5;
}

// ---- Position, custom items and the partner's item code ----------------------------------------------------

// Only an item whose nature keeps stock (category '1' or '5') has a stock position: an item without a
// nature, or whose nature names no category, has none. A line without an item is not refused here. The
// pick, the mouse and the keys all ask here, so no way into the cell gives a service a position.
bool clsOrder::blnItemWithoutPosition(Long lngItemID) {
  // Item 0 answers false, so an empty line is not refused a position here.
  if (lngItemID == 0) return false;
  auto rs = hostsvc::Connection().OpenResultset(
      "SELECT 1 FROM Item JOIN ItemNature ON ItemNature.lngItemNatureID = Item.lngItemNatureID "
      "WHERE Item.lngItemID = ?1 AND ItemNature.strItemCategory IN ('1', '5')",
      db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lngItemID});
  // No row means the item has no nature, or its nature's category is neither '1' nor '5', so the
  // item is without a position.
  return rs->IsEOF();
}

void clsOrder::SetRowPosition(Long lngRow, Long lngItemID, Long lngPositionID, bool trimCode) {
  bool usable = false;
  hostsvc::Business().CheckItemPosition(lngItemID, lngPositionID, usable);
  // A position the business rules reject is written as "0" with an empty name, not left as it was.
  if (!usable) {
    WriteGrd("0", lngRow, BillGrid::colPositionID, true);
    WriteGrd("", lngRow, BillGrid::colPosition, true);
    return;
  }
  std::string code, name;
  ModulePublic::GetListItemCodeName(10, lngPositionID, code, name);
  WriteGrd(std::to_string(lngPositionID), lngRow, BillGrid::colPositionID, true);
  // The shown text is "code name" trimmed as a whole, so an empty code leaves just the name;
  // trimCode also trims the code before joining.
  WriteGrd(hostsvc::Trim((trimCode ? hostsvc::Trim(code) : code) + " " + name), lngRow, BillGrid::colPosition, true);
}

void clsOrder::SetRowCustomDefaults(Long lngRow, Long lngItemID, std::array<bool, 6>& locks, bool blnReplace) {
  if (lngItemID == 0) return;
  setItemproperty(static_cast<Integer>(lngRow), lngItemID);
  // The record is copied after setItemproperty has loaded it for this row, so the writes below
  // cannot change what it reads.
  const host::ItemInfoRecord record = mItemInfo_.at(static_cast<std::size_t>(lngRow));
  for (std::size_t k = 0; k < 6; ++k) {
    const int textCol = kCustomText[k];
    const int idCol = kCustomID[k];
    // A slot the item does not require is locked; with blnReplace its text and ID are cleared.
    if (record.bytCustomRequired[k] == 0) {
      locks[k] = true;
      if (blnReplace) {
        WriteGrd("", lngRow, textCol, true);
        WriteGrd("", lngRow, idCol, true);
      }
      continue;
    }
    // A required slot is locked only when fixed. Replacing writes the default for a fixed slot and
    // empties a free one, but the check below then finds the emptied ID 0 and writes the default
    // anyway, so a free slot also gets its default.
    const bool fixed = record.bytCustomFixed[k] == 1;
    locks[k] = fixed;
    if (blnReplace) {
      WriteGrd(fixed ? hostsvc::Trim(record.strDefaultCustom[k]) : std::string(), lngRow, textCol, true);
      WriteGrd(fixed ? std::to_string(record.lngDefaultCustomID[k]) : std::string(), lngRow, idCol, true);
    }
    if (ModulePublic::StrToLng(strGrdCell(lngRow, idCol, true)) == 0) {
      WriteGrd(hostsvc::Trim(record.strDefaultCustom[k]), lngRow, textCol, true);
      WriteGrd(std::to_string(record.lngDefaultCustomID[k]), lngRow, idCol, true);
    }
  }
  // Any positive ID the host does not validate with -1 is cleared together with its text, whether
  // it came from the default or was already on the line.
  for (std::size_t k = 0; k < 6; ++k) {
    const Long id = ModulePublic::StrToLng(strGrdCell(lngRow, kCustomID[k], true));
    if (id <= 0) continue;
    if (hostsvc::Business().ValidateCustomItemValue(static_cast<Integer>(k), lngItemID, id) != -1) {
      WriteGrd("", lngRow, kCustomID[k], true);
      WriteGrd("", lngRow, kCustomText[k], true);
    }
  }
}

void clsOrder::GetItemCustomerCode(Long lngRow, Long lngPartnerID) {
  const Long item = ModulePublic::StrToLng(strGrdCell(lngRow, BillGrid::colItemID, true));
  std::string code, name;
  // Without a partner or an item both cells are emptied. A purchase matches the supplier's code on
  // the line's unit as well; a sale matches on partner and item only.
  if (lngPartnerID != 0 && item != 0) {
    std::unique_ptr<db::Resultset> rs;
    if (IsPurchase()) {
      const Long unit = ModulePublic::StrToLng(strGrdCell(lngRow, BillGrid::colUnitID, true));
      rs = hostsvc::Connection().OpenResultset(
          "SELECT strSupplyItemCode, strSupplyItemName FROM ItemSupplyDetail "
          "WHERE lngCustomerID = ?1 AND lngItemID = ?2 AND lngItemUnitID = ?3",
          db::CursorType::Static, db::LockType::ReadOnly, {lngPartnerID, item, unit});
    } else {
      rs = hostsvc::Connection().OpenResultset(
          "SELECT strItemCustomerCode, strItemCustomerName FROM ItemCustomer WHERE lngCustomerID = ?1 AND lngItemID = ?2",
          db::CursorType::Static, db::LockType::ReadOnly, {lngPartnerID, item});
    }
    // Only the first matching row is read; null columns become empty text.
    if (!rs->IsEOF()) {
      code = (*rs)[0].isNull() ? std::string() : (*rs)[0].toText();
      name = (*rs)[1].isNull() ? std::string() : (*rs)[1].toText();
    }
    rs->Close();
  }
  WriteGrd(code, lngRow, BillGrid::colPartnerItemCode, true);
  WriteGrd(name, lngRow, BillGrid::colPartnerItemName, true);
}

void clsOrder::SetRowPartnerItemCode(Long lngRow) {
  // The partner is the ID held in the tag of the first head label.
  GetItemCustomerCode(lngRow, ModulePublic::StrToLng(Window().lblHead(0).Tag()));
}

void clsOrder::getAllItemCustomerCode(Long lngPartnerID) {
  // Partner 0 returns with every row's cells as they were, whereas GetItemCustomerCode given
  // partner 0 would empty them.
  if (lngPartnerID == 0) return;
  const long rows = Window().GrdCol.Rows();
  for (long r = 1; r < rows; ++r) GetItemCustomerCode(r, lngPartnerID);
}

}  // namespace brennick
