// The reference host's line calculator and its discount rule.
//
// A line's figures hang together as: price with tax = price x F, where F is 1 + t, or 1 / (1 - t) when
// the tax is a share of the price with tax; amount = price x discount x base quantity; local money =
// bill currency x rate. Amounts in the bill's currency are rounded to the decimals handed in, amounts in
// local money to the local currency's, halves away from zero; local money is worked out from the exact
// bill amounts and rounded once, so that a currency without decimals does not take the cents off it.
// Prices are not rounded (the grid shows them with the price decimals). The mode names the value that
// holds; every other value follows from it.
#include <cmath>

#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "refhost/business_rules.h"
#include "refhost/detail.h"

namespace refhost {

using host::Byte;
using host::Integer;
using host::Long;

namespace {

double roundAmount(double value, Long digits) {
  return txt::Val(txt::Format(value, detail::DigitsPattern(digits)));
}

}  // namespace

void BusinessRules::CalcRowAmounts(Integer mode, bool calcTaxShare, Long, Long, Long currencyDecimals, double rate,
                                   double baseQuantity, double taxRate, double discount, double& price,
                                   double& priceTax, double& amountLocal, double& amountTaxLocal, double& taxLocal,
                                   double& amount, double& amountTax, double& tax, double) {
  if (mode < 1 || mode > 11)
    throw host::Error("BusinessRulesService.CalcRowAmounts: there is no calculation mode " + std::to_string(mode));
  const Long digits = std::max<Long>(currencyDecimals, 0);
  const Long localDigits = std::max<Long>(localCurrencyDecimals(), 0);
  const auto rnd = [&](double v) { return roundAmount(v, digits); };
  const auto rndLocal = [&](double v) { return roundAmount(v, localDigits); };
  const double F = calcTaxShare && taxRate < 1 ? 1.0 / (1.0 - taxRate) : 1.0 + taxRate;
  const double r = rate == 0 ? 1.0 : rate;
  const double d = discount == 0 ? 1.0 : discount;
  const double dq = d * baseQuantity;

  // A tax given on a line without tax cannot decide the amounts: the prices hold instead.
  if ((mode == 8 || mode == 11) && F == 1.0) mode = 1;

  enum class Held { Prices, Amount, AmountTax } held = Held::Prices;
  bool localGiven = false;
  // The bill's amounts before rounding, from which local money is worked out.
  double exactAmount = 0, exactAmountTax = 0;
  switch (mode) {
    case 1:
    case 3:
      if (priceTax == 0 && price != 0) priceTax = price * F;
      if (price == 0 && priceTax != 0) price = priceTax / F;
      break;
    case 2:
    case 4:
      priceTax = price * F;
      break;
    case 5:
      price = priceTax / F;
      break;
    case 6:
      amountLocal = rndLocal(amountLocal);
      amount = rnd(amountLocal / r);
      amountTax = rnd(amount * F);
      amountTaxLocal = rndLocal(amountLocal * F);
      held = Held::Amount;
      localGiven = true;
      break;
    case 7:
      amountTaxLocal = rndLocal(amountTaxLocal);
      amountTax = rnd(amountTaxLocal / r);
      amount = rnd(amountTax / F);
      amountLocal = rndLocal(amountTaxLocal / F);
      held = Held::AmountTax;
      localGiven = true;
      break;
    case 8:
      amountLocal = rndLocal(taxLocal / (F - 1));
      amountTaxLocal = amountLocal + rndLocal(taxLocal);
      amount = rnd(amountLocal / r);
      amountTax = rnd(amountTaxLocal / r);
      held = Held::Amount;
      localGiven = true;
      break;
    case 9:
      exactAmount = rnd(amount);
      exactAmountTax = exactAmount * F;
      amount = exactAmount;
      amountTax = rnd(exactAmountTax);
      held = Held::Amount;
      break;
    case 10:
      exactAmountTax = rnd(amountTax);
      exactAmount = exactAmountTax / F;
      amountTax = exactAmountTax;
      amount = rnd(exactAmount);
      held = Held::AmountTax;
      break;
    case 11:
      exactAmount = rnd(tax) / (F - 1);
      exactAmountTax = exactAmount + rnd(tax);
      amount = rnd(exactAmount);
      amountTax = amount + rnd(tax);
      held = Held::Amount;
      break;
    default:
      break;
  }

  if (held == Held::Prices) {
    exactAmount = price * dq;
    exactAmountTax = priceTax * dq;
    amount = rnd(exactAmount);
    amountTax = rnd(exactAmountTax);
  } else if (dq != 0) {
    // Without a quantity the amounts stand alone and the prices stay as they were.
    if (held == Held::Amount) {
      price = amount / dq;
      priceTax = price * F;
    } else {
      priceTax = amountTax / dq;
      price = priceTax / F;
    }
  }
  if (!localGiven) {
    amountLocal = rndLocal(exactAmount * r);
    amountTaxLocal = rndLocal(exactAmountTax * r);
  }
  tax = rnd(amountTax - amount);
  taxLocal = rndLocal(amountTaxLocal - amountLocal);
}

// The reference host's discount rule: the partner's own discount rate (percent, 100 = none) applies to
// the items that follow discount rules. The answer is the share taken off.
double BusinessRules::CalcDiscount(Long customerID, Long itemID, std::string_view, Long, double, double, Long, Integer,
                                   Byte, Long) {
  if (customerID == 0 || itemID == 0) return 0;
  const db::Value kind = session_->Db().Scalar("SELECT bytDiscountKind FROM Item WHERE lngItemID = ?1", {itemID});
  if (kind.isNull() || kind.toLong() == 0) return 0;
  const db::Value rate =
      session_->Db().Scalar("SELECT dblDiscountRate FROM Customer WHERE lngCustomerID = ?1", {customerID});
  if (rate.isNull() || rate.toDouble() <= 0) return 0;
  return 1.0 - rate.toDouble() / 100.0;
}

}  // namespace refhost
