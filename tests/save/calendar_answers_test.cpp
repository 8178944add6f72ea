// The host's calendar answers two questions about a bill date: whether it allows a bill to be saved with
// it (IsBillDateAllowed) and how its period check of the date for bills of a type comes out (CheckBillDate,
// which returns its answer and leaves it in its result argument too). A host need not answer alike. The
// windows ask each step's own question: the date check of the save the allowance, the whole bill's check
// and the boxes what the period check returns, a line's close mark what it leaves in its argument; and the
// write asks again what the save asked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "controller/cls_order.h"
#include "host/account_base.h"
#include "platform/ui/message_box.h"
#include "save/purchase_work.h"

namespace save_test {
namespace {

// The reference host's calendar as another host might answer: refusing every date to the save while its
// period check lets them pass, closing every period by its period check while the save is allowed any
// date, or answering its period check only through the result argument (returning 0).
class OtherCalendar final : public com::RefCounted<host::AccountCalendar> {
 public:
  explicit OtherCalendar(com::ComPtr<host::AccountCalendar> inner) : inner_(std::move(inner)) {}
  bool refusesEveryDate = false;
  bool closesEveryPeriod = false;
  bool answersThroughArgumentOnly = false;

  std::string LoginDate() override { return inner_->LoginDate(); }
  std::string AccountStartDate() override { return inner_->AccountStartDate(); }
  host::Integer CurrentYear() override { return inner_->CurrentYear(); }
  host::Byte CurrentPeriod() override { return inner_->CurrentPeriod(); }
  host::Integer GetYearOfDate(std::string_view date, double& begin, double& end, host::Integer& period) override {
    return inner_->GetYearOfDate(date, begin, end, period);
  }
  host::Integer GetPeriodOfDate(std::string_view date, double& begin, double& end, host::Integer& period) override {
    return inner_->GetPeriodOfDate(date, begin, end, period);
  }
  host::Integer CheckBillDate(std::string_view date, host::Long mode, host::Integer& result) override {
    const host::Integer answer = closesEveryPeriod ? -1 : inner_->CheckBillDate(date, mode, result);
    result = answer;
    return answersThroughArgumentOnly ? 0 : answer;
  }
  bool IsBillDateAllowed(std::string_view date) override {
    return !refusesEveryDate && inner_->IsBillDateAllowed(date);
  }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::AccountCalendar>(); }

 private:
  com::ComPtr<host::AccountCalendar> inner_;
};

// The reference host's account service with that calendar; everything else is its own.
class OtherAccountBase final : public com::RefCounted<host::AccountBaseService> {
 public:
  OtherAccountBase(com::ComPtr<host::AccountBaseService> inner, com::ComPtr<OtherCalendar> calendar)
      : inner_(std::move(inner)), calendar_(std::move(calendar)) {}

  com::ComPtr<host::OrganizationInfo> Organization() override { return inner_->Organization(); }
  com::ComPtr<host::AccountOptions> Options() override { return inner_->Options(); }
  com::ComPtr<host::OperatorInfo> Operator() override { return inner_->Operator(); }
  com::ComPtr<host::AccountCalendar> Period() override { return calendar_; }
  host::DbConnection& Connection() override { return inner_->Connection(); }
  host::Byte AmountDecimals() override { return inner_->AmountDecimals(); }
  host::Byte PriceDecimals() override { return inner_->PriceDecimals(); }
  host::Byte RateDecimals() override { return inner_->RateDecimals(); }
  host::Byte DiscountDecimals() override { return inner_->DiscountDecimals(); }
  host::Long LocalCurrencyID() override { return inner_->LocalCurrencyID(); }
  bool ExecuteSQL(std::string_view sql, const db::Params& params) override { return inner_->ExecuteSQL(sql, params); }
  host::Long GetNewID(std::string_view table) override { return inner_->GetNewID(table); }

 protected:
  bool answers(com::REFIID riid) const override { return riid == com::iidOf<host::AccountBaseService>(); }

 private:
  com::ComPtr<host::AccountBaseService> inner_;
  com::ComPtr<OtherCalendar> calendar_;
};

class CalendarAnswersTest : public PurchaseWorkTest {
 protected:
  // The other host's calendar handed to the library in place of the reference host's.
  OtherCalendar& HandOverOtherCalendar() {
    calendar = com::make<OtherCalendar>(host->AccountBase()->Period());
    base = com::make<OtherAccountBase>(host->AccountBase(), calendar);
    EXPECT_EQ(object->putref_mgclsBase(base.get()), com::S_OK);
    return *calendar;
  }
  // A stored bill of the kind, its first line below what was delivered or arrived on it when asked.
  host::Long StoreBill(bool sale, const std::string& number, bool belowDelivered) {
    const host::Long id = sale ? StoreSale({SaleLine(1, 2, 1, 3, 904, number), SaleLine(2, 201, 1, 2, 30, number)})
                               : StorePurchase({PurchaseLine(1, 2, 1, 3, 700, number), PurchaseLine(2, 5, 1, 2, 1800, number)});
    if (belowDelivered)
      connection->Execute(std::string("UPDATE ") + (sale ? "SaleOrderDetail SET dblSendQuantity" : "PurchaseOrderDetail SET dblReceiveQuantity") +
                              " = 2 WHERE lngRowID = 1 AND " + (sale ? "lngSaleOrderID" : "lngPurchaseOrderID") + " = ?1",
                          {id});
    return id;
  }
  double FirstQuantity(bool sale, host::Long id) {
    return Value(std::string("SELECT dblQuantity FROM ") + (sale ? "SaleOrderDetail WHERE lngSaleOrderID" : "PurchaseOrderDetail WHERE lngPurchaseOrderID") +
                     " = ?1 AND lngRowID = 1",
                 {id});
  }
  // The kind's window, when it still stands.
  static BillWindow* Open(bool sale) {
    return sale ? static_cast<BillWindow*>(FrmSaleOrder::DefaultIfCreated())
                : static_cast<BillWindow*>(FrmPurchaseOrder::DefaultIfCreated());
  }
  void CloseUnchanged(BillWindow& w) {
    if (!w.IsLoaded()) return;
    if (w.Controller()) w.Controller()->blnIsChanged = false;
    ui::Unload(w);
  }

  com::ComPtr<OtherCalendar> calendar;
  com::ComPtr<OtherAccountBase> base;
};

// The calendar's two answers disagree, on both windows. Whether the save may go on with the date is the
// allowance's to say, in the save's date check, which refuses in its own words with the input on the
// date; the whole bill's check refuses what the period check returns, in its words.
TEST_F(CalendarAnswersTest, TheSavesDateCheckAsksTheAllowanceAndTheWholeBillsCheckThePeriodCheck) {
  struct Case {
    const char* what;
    bool sale;
    bool refusesEveryDate;   // the allowance refuses, the period check passes
    bool closesEveryPeriod;  // the period check refuses, the allowance passes
    const char* told;
  };
  const Case cases[] = {
      {"sale order, the allowance refuses", true, true, false, "“制单日期”非法或已结账，不能存盘！"},
      {"purchase order, the allowance refuses", false, true, false, "“制单日期”非法或已结账，不能存盘！"},
      {"sale order, the period check refuses", true, false, true, "制单日期已结账或账套、模块未启用或已停用，不能录入、修改单据！"},
      {"purchase order, the period check refuses", false, false, true,
       "制单日期已结账或账套、模块未启用或已停用，不能录入、修改单据！"},
  };
  OtherCalendar& other = HandOverOtherCalendar();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const host::Long id = StoreBill(c.sale, (c.sale ? "XS071" : "CG071") + std::to_string(++n), false);
    ASSERT_GT(id, 0);
    BillWindow& w = ShowStored(c.sale, id);
    ASSERT_TRUE(w.blnEdit);
    TypeCell(w, 1, G::colQuantity, "1");
    // The host's answers change once the bill is shown (a bill shown in a closed period takes no typing).
    other.refusesEveryDate = c.refusesEveryDate;
    other.closesEveryPeriod = c.closesEveryPeriod;
    Told();
    SaveByKey();
    const std::string told = Told();
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_EQ(FirstQuantity(c.sale, id), 3) << "nothing was written";
    other.refusesEveryDate = other.closesEveryPeriod = false;
    BillWindow* open = Open(c.sale);
    ASSERT_TRUE(open && open->IsLoaded()) << "a refused save keeps the window";
    EXPECT_EQ(Place(w), "2/3") << "the input stands over the date";
    CloseUnchanged(w);
  }
}

// While the save's question about a line below what was delivered is open, the host comes to refuse the
// date to the save; its period check still lets it pass. Yes goes on, and the write, asking again what
// the save asked, refuses the save in the date check's words: nothing is stored.
TEST_F(CalendarAnswersTest, TheWriteAsksTheAllowanceAgain) {
  OtherCalendar& other = HandOverOtherCalendar();
  int n = 0;
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale order" : "purchase order");
    const host::Long id = StoreBill(sale, (sale ? "XS072" : "CG072") + std::to_string(++n), true);
    ASSERT_GT(id, 0);
    BillWindow& w = ShowStored(sale, id);
    TypeCell(w, 1, G::colQuantity, "1");
    Told();
    const bool asked = SaveAnsweringYes("行的数量小于已", [&] { other.refusesEveryDate = true; });
    const std::string told = Told();
    EXPECT_TRUE(asked) << told;
    EXPECT_NE(told.find("“制单日期”非法或已结账，不能存盘！"), std::string::npos) << told;
    EXPECT_EQ(FirstQuantity(sale, id), 3) << "nothing was written";
    other.refusesEveryDate = false;
    CloseUnchanged(w);
  }
}

// A calendar whose period check returns 0 and tells a closed period only in its result argument, for a
// stored order dated in February, a closed period. A line's close mark reads the argument: it is written
// at once, alone, and the bill is not taken for changed. The to-print box reads what the check returns:
// the bill is changed, and its save writes the mark.
TEST_F(CalendarAnswersTest, ALinesCloseMarkReadsThePeriodChecksResultArgument) {
  OtherCalendar& other = HandOverOtherCalendar();
  other.answersThroughArgumentOnly = true;
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "sale order" : "purchase order");
    const host::Long id = StoreBill(sale, sale ? "XS0730" : "CG0730", false);
    ASSERT_GT(id, 0);
    const std::string head = sale ? "SaleOrder" : "PurchaseOrder";
    const std::string key = sale ? "lngSaleOrderID" : "lngPurchaseOrderID";
    connection->Execute("UPDATE " + head + " SET strDate = '2026-02-20', intYear = 2026, bytPeriod = 2 WHERE " + key +
                            " = ?1",
                        {id});
    BillWindow& w = ShowStored(sale, id);
    ASSERT_TRUE(w.blnEdit) << "what the check returns leaves the period open";
    ClickCell(w, 1, G::colClosed);
    Pump();
    EXPECT_EQ(w.GrdCol.TextMatrix(1, G::colClosed), "√");
    EXPECT_EQ(Value("SELECT blnIsClose FROM " + head + "Detail WHERE " + key + " = ?1 AND lngRowID = 1", {id}), 1)
        << "written at once";
    EXPECT_FALSE(w.Controller()->blnIsChanged);
    input::click(w.chkPrint(0));
    Pump();
    EXPECT_EQ(Value("SELECT blnIsPrint FROM " + head + " WHERE " + key + " = ?1", {id}), 0) << "saved with the bill";
    EXPECT_TRUE(w.Controller()->blnIsChanged);
    CloseUnchanged(w);
  }
}

}  // namespace
}  // namespace save_test
