// The customer's credit as the sale order window keeps it: the balance beyond the credit limit, the
// overdue receivables, the open prepayments, the limit and the payment days, read from the host's
// accounting tables whenever the bill's customer is set, and the note and warning made of them.
#include <string>

#include "controller/host_access.h"
#include "host/account_base.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "platform/text/number.h"
#include "sale_order/frm_sale_order.h"

namespace brennick {

namespace {

using host::Long;

// The first column of the query's first row; 0 without a row, for NULL, or when the query fails (a
// figure that cannot be read does not keep the others from being computed).
double Figure(const std::string& sql, const db::Params& params) {
  try {
    const db::Value v = hostsvc::Connection().Scalar(sql, params);
    return v.isNull() ? 0 : v.toDouble();
  } catch (...) {
    return 0;
  }
}

double GetCustomerBalance(Long customer) {
  return Figure(
      "SELECT SUM(AccountDaily.dblUnvoucherDebit - AccountDaily.dblUnvoucherCredit) AS dblAmount "
      "FROM AccountDaily JOIN Account ON AccountDaily.lngAccountID = Account.lngAccountID "
      "JOIN Organization ON AccountDaily.lngSourceOrganizationID = Organization.lngOrganizationID "
      "WHERE Account.lngAccountNatureID = 3 AND AccountDaily.lngCustomerID = ?1",
      {customer});
}

// Minus the open part of the credit-side items: 0 or negative. Only the credit-side items count, so only
// they are read (a debit item adds 0, and no item at all reads 0 as well).
double GetCustomerPrepayment(Long customer) {
  return Figure(
      "SELECT SUM(DECODE(ArrQuery2.blnIsDebit, 0, 1, 0) * (-1) * (ArrQuery2.dblAmount - ArrQuery2.dblPaymentAmount)) "
      "AS dblOverAmount FROM ArrQuery2 LEFT JOIN Account ON ArrQuery2.lngAccountID = Account.lngAccountID "
      "LEFT JOIN Organization ON ArrQuery2.lngOrganizationID = Organization.lngOrganizationID "
      "WHERE Account.lngAccountNatureID = 3 AND ArrQuery2.bytStatus = 2 AND ArrQuery2.lngCustomerID = ?1 "
      "AND ArrQuery2.blnIsDebit = 0",
      {customer});
}

// Only the debit items due before the date count, so only they are read.
double GetCustomerOverdueAmount(Long customer, const std::string& dateText) {
  return Figure(
      "SELECT SUM(CASE WHEN ArrQuery2.blnIsDebit = 1 AND ArrQuery2.strDueDate < ?2 "
      "THEN ArrQuery2.dblAmount - ArrQuery2.dblPaymentAmount ELSE 0 END) AS dblAmount "
      "FROM ArrQuery2 LEFT JOIN Account ON ArrQuery2.lngAccountID = Account.lngAccountID "
      "LEFT JOIN Organization ON ArrQuery2.lngOrganizationID = Organization.lngOrganizationID "
      "WHERE Account.lngAccountNatureID = 3 AND ArrQuery2.bytStatus = 2 AND ArrQuery2.lngCustomerID = ?1 "
      "AND ArrQuery2.blnIsDebit = 1 AND ArrQuery2.strDueDate < ?2 AND ArrQuery2.strDateKey <= ?2",
      {customer, dateText});
}

// Code and name, credit limit and payment days; a customer without terms for the login organization
// has limit 0, days 0 and no name.
void GetCustomerCreditInfo(Long customer, std::string& codeName, double& creditLimit, Long& dueDays) {
  codeName.clear();
  creditLimit = 0;
  dueDays = 0;
  try {
    auto rs = hostsvc::Connection().OpenResultset(
        "SELECT Customer.strCustomerCode || ' ' || Customer.strCustomerName AS strCustomerCode, "
        "NVL(CustomerEx.dblCreditLimit, 0) AS dblCreditLimit, NVL(Term.intDueDay, 0) AS intDueDay "
        "FROM Customer LEFT JOIN Term ON Customer.lngTermID = Term.lngTermID "
        "JOIN CustomerEx ON Customer.lngCustomerID = CustomerEx.lngCustomerID "
        "WHERE Customer.lngCustomerID = ?1 AND CustomerEx.lngOrganizationID = ?2",
        db::CursorType::Static, db::LockType::ReadOnly, {customer, hostsvc::Organization()->OrganizationID()});
    if (!rs->IsEOF()) {
      codeName = (*rs)[0].isNull() ? std::string() : (*rs)[0].toText();
      creditLimit = (*rs)[1].isNull() ? 0 : (*rs)[1].toDouble();
      dueDays = (*rs)[2].isNull() ? 0 : static_cast<Long>((*rs)[2].toLong());
    }
    rs->Close();
  } catch (...) {
    codeName.clear();
    creditLimit = 0;
    dueDays = 0;
  }
}

}  // namespace

void FrmSaleOrder::InitCreditMessage(Long lngCustomerID) {
  mdblOverCredit = 0;
  mdblOverdueAmount = 0;
  mstrCreditNote.clear();
  mstrCreditWarning.clear();
  if (lngCustomerID <= 0 || (!mblnCreditAlarm && !mblnCreditPrompt)) return;
  const std::string dateText = hostsvc::Calendar()->LoginDate();
  const int digits = hostsvc::Base().AmountDecimals();

  const double balance = GetCustomerBalance(lngCustomerID);
  const double overdue = GetCustomerOverdueAmount(lngCustomerID, dateText);
  double prepayment = GetCustomerPrepayment(lngCustomerID);
  std::string codeName;
  double creditLimit = 0;
  Long dueDays = 0;
  GetCustomerCreditInfo(lngCustomerID, codeName, creditLimit, dueDays);

  mdblOverCredit = txt::Round(balance + prepayment - creditLimit, digits);
  mdblOverdueAmount = txt::Round(overdue, digits);
  prepayment = txt::Round(prepayment, digits);
  const auto plain = [](double v) { return txt::NumberText(v); };
  mstrCreditNote = "信用额度:" + plain(creditLimit) + ";付款条件:" + std::to_string(dueDays) + ";超信用额度:" +
                   plain(mdblOverCredit) + "; 超付款期限额度:" + plain(mdblOverdueAmount) + "; 预收款:" + plain(prepayment);
  mstrCreditWarning = "'" + codeName + "'客户超信用额度" + plain(mdblOverCredit) + ",超付款期限额度" +
                      plain(mdblOverdueAmount) + ",预收款" + plain(prepayment) + ",";
}

void FrmSaleOrder::BuildCreditNoteMsg() {
  if (!mblnCreditPrompt) return;
  lblNote(1).ToolTipText("");
  lblNote(1).Caption(mstrCreditNote);
}

}  // namespace brennick
