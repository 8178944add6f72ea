// Where a line's price comes from: the newest quotation or price inquiry of the partner, the default
// purchase price of a line, and the prices and amounts of the component lines of a kit.
#include <optional>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/number.h"

namespace brennick {

using host::Long;
namespace MP = ModulePublic;

namespace {

struct PriceSource {
  const char* head;
  const char* detail;
  const char* key;
  const char* detailKey;
  int flowType;
};

// The newest approved line signed by the partner: latest approval date, then bill date, then line;
// none when the partner has no such line. The approval date is the work-flow's: the host's database gives
// it through its function Flowdate.
std::optional<double> newestPrice(const PriceSource& s, Long item, Long partner, Long currency, Long term,
                                  Long& taxID) {
  taxID = 0;
  if (item == 0 || partner == 0 || currency == 0) return std::nullopt;
  const std::string h = s.head, d = s.detail;
  std::string sql = "SELECT Flowdate(" + h + "." + s.key + ", ?1) AS FDate, " + h + ".strDate, " + d + "." + s.detailKey +
                    ", " + d + ".dblPrice, " + d + ".lngTaxID FROM " + h + " JOIN " + d + " ON " + h + "." + s.key +
                    " = " + d + "." + s.key + " WHERE " + h + ".blnIsVoid = 0 AND " + h + ".bytStatus = 2 AND " + h +
                    ".lngOrganizationID = ?2 AND " + d + ".blnClientSign = 1 AND " + h + ".lngCurrencyID = ?3 AND " +
                    h + ".lngCustomerID = ?4 AND " + d + ".lngItemID = ?5";
  db::Params params{s.flowType, hostsvc::Organization()->OrganizationID(), currency, partner, item};
  if (term != 0) {
    sql += " AND " + h + ".lngTermID = ?6";
    params.push_back(term);
  }
  sql += " ORDER BY 1 DESC, 2 DESC, 3 DESC LIMIT 1";
  auto rs = hostsvc::Connection().OpenResultset(sql, db::CursorType::Static, db::LockType::ReadOnly, params);
  std::optional<double> price;
  if (!rs->IsEOF()) {
    price = (*rs)[3].toDouble();
    taxID = static_cast<Long>((*rs)[4].toLong());
  }
  rs->Close();
  return price;
}

constexpr PriceSource kQuotations{"Quotation", "QuotationDetail", "lngQuotationID", "lngQuotationDetailID", 69};
constexpr PriceSource kAskedPrices{"AskPrice", "AskPriceDetail", "lngAskPriceID", "lngAskPriceDetailID", 68};

}  // namespace

double clsOrder::GetQuotationPrice(Long& lngItemID, Long& lngCustomerID, Long& lngCurrencyID, Long& lngTermID,
                                   Long& lngTaxID) {
  return newestPrice(kQuotations, lngItemID, lngCustomerID, lngCurrencyID, lngTermID, lngTaxID).value_or(0);
}

double clsOrder::GetAskPrice(Long& lngItemID, Long& lngSupplierID, Long& lngCurrencyID, Long& lngTermID,
                             Long& lngTaxID) {
  return newestPrice(kAskedPrices, lngItemID, lngSupplierID, lngCurrencyID, lngTermID, lngTaxID).value_or(0);
}

std::optional<double> clsOrder::PartnerPrice(Long itemID, Long partnerID, Long currencyID, Long termID, Long& taxID) {
  return newestPrice(Window().Policy().input.pricesFromQuotations ? kQuotations : kAskedPrices, itemID, partnerID,
                     currencyID, termID, taxID);
}

void clsOrder::SetPurchaseDefaultPrice(Long lngRow, Long&) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  double f = MP::StrToDbl(grid.TextMatrix(lngRow, BillGrid::colUnitFactor));
  const double d = MP::StrToDbl(grid.TextMatrix(lngRow, BillGrid::colDiscountRate));
  const Long item = MP::StrToLng(strGrdCell(lngRow, BillGrid::colItemID, true));
  host::QuantityPriceRecord info{};
  info.dblDiscountRate = d;
  double price = 0;
  const Long taxID = MP::StrToLng(grid.TextMatrix(lngRow, BillGrid::colTaxID));
  const host::ItemInfoRecord& record = RowItemInfo(lngRow);
  const Long partner = MP::StrToLng(w.lblHead(0).Tag());
  const Long found = MP::GetQuantityPrice(lngReceiptTypeID_, partner, item, getFieldID(9),
                                          MP::StrToDbl(strGrdCell(lngRow, BillGrid::colQuantity, true)), f, price, info);
  if (found != -1) {
    if (!MP::HasRight(570, 0)) {
      price = record.dblPurchasePriceTax;
    } else if (record.dblLastPurchasePriceTax > 0) {
      price = record.dblLastPurchasePriceTax;
    } else if (record.dblLastPurchasePrice * TaxFactor(taxID, record.bytCalcTax) > 0) {
      price = record.dblLastPurchasePrice * TaxFactor(taxID, record.bytCalcTax);
    } else {
      price = record.dblPurchasePriceTax;
    }
    // The partner's quantity price already is per line unit in the bill's money; the item's are not.
    price = ItemPriceInBill(price, f);
  }
  if (info.dblDiscountRate != 0)
    grid.TextMatrix(lngRow, BillGrid::colDiscountRate, txt::Format(info.dblDiscountRate, MP::DiscountFormat()));
  if (price == 0) return;
  grid.TextMatrix(lngRow, BillGrid::colPriceTax, txt::Format(price, PriceFormat()));
  grid.TextMatrix(lngRow, BillGrid::colPrice, txt::Format(price / TaxFactor(taxID, record.bytCalcTax), PriceFormat()));
  Calculate(lngRow, BillGrid::colPriceTax);
}

void clsOrder::PriceSetItemRows(Long lngFirstRow, Long lngCount, Long lngChangedCol) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  setAllItemproperty();
  const Long amountDigits = hostsvc::Base().AmountDecimals();
  bool defaultPriced = false;
  // Exactly the lines the kit brought: they carry their tax already, as any filled line does, so a tax
  // cannot tell them from the lines below.
  for (long row = lngFirstRow; row < lngFirstRow + lngCount && row < grid.Rows(); ++row) {
    double f = MP::StrToDbl(grid.TextMatrix(row, BillGrid::colUnitFactor));
    const auto digits = static_cast<host::Byte>(MP::StrToLng(grid.TextMatrix(row, BillGrid::colUnitDigits)));
    const std::string base =
        MP::ConvertQuantity(strGrdCell(row, BillGrid::colQuantity, true), f, digits, -1);
    WriteGrd(base, row, BillGrid::colBaseQuantity, true);
    const host::ItemInfoRecord record = RowItemInfo(row);
    if (f == 0) f = 1;
    const double T = TaxFactor(record.lngTaxID, record.bytCalcTax);
    if (IsPurchase()) {
      if (MP::StrToDbl(strGrdCell(row, BillGrid::colPriceTax, true)) == 0) {
        Long none = 0;
        SetPurchaseDefaultPrice(row, none);
        defaultPriced = true;
      }
      // The grid holds prices per line unit in the bill's currency: the price without tax follows
      // from the one with tax by the tax alone, and the calculator derives the amounts from it.
      const double priceTax = MP::StrToDbl(strGrdCell(row, BillGrid::colPriceTax, true));
      WriteGrd(txt::Format(priceTax / T, PriceFormat()), row, BillGrid::colPrice, true);
      Calculate(row, BillGrid::colPriceTax);
      continue;
    }
    double s = 0;
    if (!MP::HasRight(235, 0))
      s = record.dblStandardSalePrice;
    else if (record.bytDiscountKind != 0)
      s = record.dblBaseSalePrice;
    else
      s = record.dblLastSalePrice != 0 ? record.dblLastSalePrice : record.dblBaseSalePrice;
    WriteGrd(txt::Format(ItemPriceInBill(s, f), PriceFormat()), row, BillGrid::colPrice, true);
    WriteGrd(txt::Format(ItemPriceInBill(s, f) * T, PriceFormat()), row, BillGrid::colPriceTax, true);
    double discount = MP::StrToDbl(grid.TextMatrix(row, BillGrid::colDiscountRate));
    if (discount == 0) discount = 100;
    s = s * discount / 100;
    const double bq = MP::StrToDbl(txt::Format(MP::StrToDbl(base), MP::DecimalFormat(amountDigits)));
    // The amounts of bq base units, in the bill's money and in local money.
    const double billAmount = ItemPriceInBill(s, bq);
    WriteGrd(txt::Format(billAmount, "0.############"), row, BillGrid::colCurrAmount, true);
    WriteGrd(txt::Format(s * bq, "0.############"), row, BillGrid::colAmount, true);
    WriteGrd(txt::Format(billAmount * T, "0.############"), row, BillGrid::colCurrAmountTax, true);
    WriteGrd(txt::Format(s * bq * T, "0.############"), row, BillGrid::colAmountTax, true);
    const auto back = [&](int col) { return MP::StrToDbl(strGrdCell(row, col, true)); };
    WriteGrd(txt::Format(back(BillGrid::colCurrAmountTax) - back(BillGrid::colCurrAmount), "0.############"), row,
             BillGrid::colCurrTax, true);
    WriteGrd(txt::Format(back(BillGrid::colAmountTax) - back(BillGrid::colAmount), "0.############"), row,
             BillGrid::colTax, true);
    Calculate(row, defaultPriced ? BillGrid::colPriceTax : lngChangedCol);
  }
  ColIsGray(BillGrid::colDoneQuantity, true);
}

}  // namespace brennick
