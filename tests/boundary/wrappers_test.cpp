// Every wrapper of the shared module reaches its host member with its arguments in order, hands the
// host's by-reference changes back to its caller and returns the host's answer. The host services
// here are recording stand-ins used for this table alone: each call is written down as
// "Service.Member(arguments)", by-reference arguments marked "&" and then changed (numbers + 1, doubles
// + 0.5, texts + "'") so that the row can see them come back; each answer is a fixed value per type.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <type_traits>

#include "fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"

namespace boundary_test {
namespace {

using host::Byte;
using host::Integer;
using host::Long;

// ---- the recorder ---------------------------------------------------------------------------------------

template <class T>
struct Out {
  // Points each service pointer of the shared module at a recording service, calls every wrapper
  // once with known arguments, and compares the calls written down and the values that came back
  // with one table row. A REC body formats the service name, the C++ member name and each argument
  // through Recorder::show, stores the text, changes every out argument in place and returns a
  // fixed answer for the return type. Said prints the wrapper's answer and the caller's variables
  // afterwards with the same show, so an argument the wrapper routes back by reference shows its
  // changed value. The services reach the fixture's Recorder through the global pointer that SetUp
  // sets and TearDown clears.
  T* p;
};
template <class T>
Out<T> out(T& x) {
  // Marks an argument passed by reference: show prints it as & followed by its value before the
  // call, and mutate then changes it. For example, a Long 8 prints as &8 and comes back as 9.
  return {&x};
}
// An object handed by reference, shown by its registered name.
struct Obj {
  // Only the address is kept: show prints & and the registered name, and mutate leaves the object
  // untouched.
  const void* p;
};
template <class T>
Obj obj(T& x) {
  return {&x};
}

// Holds the text of every call made and the display names of known addresses; the services write
// to a single instance through rec().
class Recorder {
 public:
  // One text per call, in the order the calls were made; the test clears it before each row.
  std::vector<std::string> calls;
  // Display names by address: filled in SetUp, with the rights service added at the start of the
  // test.
  std::map<const void*, std::string> names;

  std::string nameOf(const void* p) const {
    // A null pointer prints as null and an address with no name prints as ?, so an argument
    // swapped for an unexpected object stands out against the expected text.
    if (!p) return "null";
    auto it = names.find(p);
    return it == names.end() ? "?" : it->second;
  }

  template <class R, class... A>
  R call(const char* service, const char* member, A&&... args) {
    // The text has the form Service.Member(a, b, ...): the first argument gets no separator, and
    // each later one is preceded by ", ", giving for example Rules.GetReceiptNoPrefix("SO0012").
    std::string text = std::string(service) + "." + member + "(";
    bool first = true;
    ((text += (first ? "" : ", ") + show(args), first = false), ...);
    // The text is stored before any out argument is changed, so it shows the values the wrapper
    // passed in, not the changed ones.
    calls.push_back(text + ")");
    (mutate(args), ...);
    // Members returning void give nothing back; every other member gets the fixed answer for its
    // type R.
    if constexpr (!std::is_void_v<R>) return answer<R>();
  }

  // The non-template bool overload is chosen over the integral template, so bools print as True or
  // False rather than 1 or 0.
  std::string show(bool b) const { return b ? "True" : "False"; }
  template <class T>
    requires std::is_integral_v<T>
  std::string show(T v) const {
    // Every integral type, Byte and Integer included, prints as a plain decimal through long long,
    // so a Byte 9 prints as 9 and not as a character.
    return std::to_string(static_cast<long long>(v));
  }
  std::string show(double d) const {
    std::ostringstream s;
    // Default stream formatting: 45000.5 prints as 45000.5, 12.0 as 12 and 1.5 as 1.5, which is
    // how the rows write doubles.
    s << d;
    return s.str();
  }
  // Text is put in quotes without escaping, so a tab stays a literal tab, as the
  // GetReceiptInfoField row expects.
  std::string show(std::string_view s) const { return '"' + std::string(s) + '"'; }
  // Sends std::string to the string_view overload, so string arguments and string_view arguments
  // print the same way.
  std::string show(const std::string& s) const { return show(std::string_view(s)); }
  template <class T>
  std::string show(T* p) const {
    // Any object pointer, such as a form, control or menu, prints as its registered name with no
    // &, because the pointer itself is the argument.
    return nameOf(p);
  }
  std::string show(Obj o) const { return "&" + nameOf(o.p); }
  template <class T>
  std::string show(Out<T> o) const {
    // Prints & followed by the current value, through whichever show matches the value's type.
    return "&" + show(*o.p);
  }

  template <class T>
  static void mutate(const T&) {}
  template <class T>
  static void mutate(const Out<T>& o) {
    T& v = *o.p;
    // A bool is flipped, an integral value goes up by 1, a floating-point value goes up by 0.5 and
    // a string gets ' appended; for example 12.0 becomes 12.5 and "SO" becomes "SO'". Any other
    // type is left as it is.
    if constexpr (std::is_same_v<T, bool>) v = !v;
    else if constexpr (std::is_arithmetic_v<T>) v = static_cast<T>(v + (std::is_floating_point_v<T> ? 0.5 : 1));
    else if constexpr (std::is_same_v<T, std::string>) v += "'";
  }

  template <class R>
  static R answer() {
    // One fixed answer per type, so each row can name it in its expected text: True, 4242, -7, 9,
    // 2.5, "answer" and 77. Any other type gets R{}, so a unique_ptr answer is null.
    if constexpr (std::is_same_v<R, bool>) return true;
    else if constexpr (std::is_same_v<R, Long>) return 4242;
    else if constexpr (std::is_same_v<R, Integer>) return -7;
    else if constexpr (std::is_same_v<R, Byte>) return 9;
    else if constexpr (std::is_same_v<R, double>) return 2.5;
    else if constexpr (std::is_same_v<R, std::string>) return "answer";
    else if constexpr (std::is_same_v<R, db::Value>) return db::Value(77);
    else if constexpr (std::is_same_v<R, host::BillColorSettings>) {
      // Only colour 1 is set, to 99, which the GetTemplateColorSettings row reads back.
      host::BillColorSettings c;
      c.color(1) = 99;
      return c;
    } else if constexpr (std::is_same_v<R, ui::Picture>) return ui::Picture{2001, 4};
    else return R{};
  }
};

// The Recorder that the services write to; it is set in SetUp and cleared in TearDown, so service
// calls belong between the two.
Recorder* recorder = nullptr;
Recorder& rec() { return *recorder; }

// Used as a member's whole body: it returns rec().call<R> with kName as the service and __func__
// as the member, so the recorded name is the C++ member's own name. __VA_OPT__ drops the comma
// when there are no arguments.
#define REC(R, ...) return rec().call<R>(kName, __func__ __VA_OPT__(, ) __VA_ARGS__)

// ---- recording services ---------------------------------------------------------------------------------

class FakeAccountBase final : public com::RefCounted<host::AccountBaseService> {
  // The service name that every call recorded by this class starts with.
  static constexpr const char* kName = "AccountBase";

 public:
  // The accessors for sub-objects return null and are not recorded.
  com::ComPtr<host::OrganizationInfo> Organization() override { return nullptr; }
  com::ComPtr<host::AccountOptions> Options() override { return nullptr; }
  com::ComPtr<host::OperatorInfo> Operator() override { return nullptr; }
  com::ComPtr<host::AccountCalendar> Period() override { return nullptr; }
  // Throws std::logic_error, so any row whose wrapper reached it would fail.
  db::Connection& Connection() override { throw std::logic_error("not used here"); }
  // The decimals members all answer 9. The DiscountFormat row expects that 9 to become a format
  // with nine zeros after the point.
  Byte AmountDecimals() override { REC(Byte); }
  Byte PriceDecimals() override { REC(Byte); }
  Byte RateDecimals() override { REC(Byte); }
  Byte DiscountDecimals() override { REC(Byte); }
  Long LocalCurrencyID() override { REC(Long); }
  // Only sql is recorded; the params do not appear in the call text.
  bool ExecuteSQL(std::string_view sql, const db::Params&) override { REC(bool, sql); }
  Long GetNewID(std::string_view table) override { REC(Long, table); }
};

class FakeRules final : public com::RefCounted<host::BusinessRulesService> {
  // Most members record their arguments in the order they are declared, wrapping by-reference ones
  // in out or obj; a few record none.
  static constexpr const char* kName = "Rules";

 public:
  void PrepareSession() override { REC(void); }
  void PrepareData() override { REC(void); }
  std::string GetNewReceiptNo(Integer y, Byte p, Long t, std::string_view pre, std::string_view text, Long s,
                              Long m) override {
    // All seven arguments are recorded as given, so the row can check that the wrapper's order
    // matches the host member's order.
    REC(std::string, y, p, t, pre, text, s, m);
  }
  bool RegisterReceiptNo(Integer y, Byte p, Long t, std::string_view pre, Long s, Long o) override {
    REC(bool, y, p, t, pre, s, o);
  }
  bool ReleaseReceiptNo(Integer y, Byte p, Long t, std::string_view pre, Long s, Integer f, Long o) override {
    REC(bool, y, p, t, pre, s, f, o);
  }
  std::string GetReceiptNoPrefix(std::string_view no) override { REC(std::string, no); }
  std::string GetReceiptNoSerial(std::string_view no) override { REC(std::string, no); }
  // no and own are out arguments: they are recorded as &"SO0012" and &8, then come back as
  // "SO0012'" and 9.
  bool ReceiptNoExists(std::string_view d, Long t, std::string& no, Long& own, Long r) override {
    REC(bool, d, t, out(no), out(own), r);
  }
  Long GetBrowseBillID(Long t, double d, std::string_view no, Byte dir, Long maker, Integer f, Long v,
                       Long o) override {
    REC(Long, t, d, no, dir, maker, f, v, o);
  }
  // The date is an out argument and comes back with ' appended.
  std::string GetPeriodCode(std::string& d) override { REC(std::string, out(d)); }
  Long GetPeriodCheckMode(Long t) override { REC(Long, t); }
  bool GetDefaultBillType(Integer c, Long& t, std::string& n) override { REC(bool, c, out(t), out(n)); }
  std::string GetReceiptTypeName(Long t) override { REC(std::string, t); }
  // The control pointer prints as its registered name, for example label.
  bool FillTypeCombo(ui::Control* combo, Integer c) override { REC(bool, combo, c); }
  Long LookupIDByText(std::string_view text) override { REC(Long, text); }
  db::Value QueryListValue(Long l, Long k, Long r) override { REC(db::Value, l, k, r); }
  bool GetDefaultTemplateAndPrefix(Long t, Long& tpl, std::string& pre, Long f) override {
    REC(bool, t, out(tpl), out(pre), f);
  }
  bool GetTypeDefaultTemplate(Long t, Long& tpl, std::string& text) override { REC(bool, t, out(tpl), out(text)); }
  bool SaveTemplatePrefix(Long t, Long tpl, std::string_view pre, Integer f, Long k) override {
    REC(bool, t, tpl, pre, f, k);
  }
  // Form pointers print as their registered name, form, with no &.
  bool SaveTemplateColumnWidths(ui::Form* form, Long k, bool f) override { REC(bool, form, k, f); }
  bool LoadTemplateColumnWidths(ui::Form* form, Long k) override { REC(bool, form, k); }
  bool ResetTemplateColumnWidths(ui::Form* form) override { REC(bool, form); }
  // special is an out argument; v1 and v2 are by value and print as whatever the wrapper passes.
  Long GetTemplatePrintInfo(Long tpl, Integer& special, Long v1, Long v2) override {
    REC(Long, tpl, out(special), v1, v2);
  }
  // Returns settings whose colour 1 is 99, after raising tpl, v1 and v2 by 1 each.
  host::BillColorSettings GetTemplateColorSettings(ui::Form* form, Long& tpl, Integer& v1, Integer& v2) override {
    REC(host::BillColorSettings, form, out(tpl), out(v1), out(v2));
  }
  // The settings go in as obj, so they print as &colors and are not changed.
  void GetColorSettings(host::BillColorSettings& s) override { REC(void, obj(s)); }
  void ApplyColorSettings(ui::Form* form, host::BillColorSettings& s, Integer& v1, Integer& v2) override {
    REC(void, form, obj(s), out(v1), out(v2));
  }
  std::string GetConfirmStatusText(Byte s) override { REC(std::string, s); }
  Long GetReceiptRightID(Long t, Integer k, Byte v) override { REC(Long, t, k, v); }
  bool GetPrintedBillRight(Long t, bool m) override { REC(bool, t, m); }
  bool HasBillViewRight(Long t, Long id, bool& r) override { REC(bool, t, id, out(r)); }
  bool GetListItemCodeName(Long l, Long id, std::string& code, std::string& name) override {
    REC(bool, l, id, out(code), out(name));
  }
  Long GetListRefTag(Long l) override { REC(Long, l); }
  std::string GetCustomerName(Long id, Integer f) override { REC(std::string, id, f); }
  bool GetCustomerInfo(Long id, host::CustomerInfoRecord& r) override { REC(bool, id, obj(r)); }
  // The option bytes go in as an object and print as &options.
  db::Value GetOptionArray(std::vector<Byte>& o, Long k) override { REC(db::Value, obj(o), k); }
  Integer IsLeafEntry(Long l, Long id) override { REC(Integer, l, id); }
  Long CheckReferenceValid(Long h, Long l, Long id, std::string_view cap, std::string_view col, std::string_view text,
                           std::string& msg) override {
    // msg is the only out argument and comes back as ', since it starts empty.
    REC(Long, h, l, id, cap, col, text, out(msg));
  }
  Integer CheckRowInput(Long item, Long cust, Long dept, Long emp, host::CustomIDs& ids, std::string& msg, Long row,
                        Long v1, Long v2, Long v3) override {
    // ids prints as &ids; msg is an out argument, so an empty msg comes back as "'".
    REC(Integer, item, cust, dept, emp, obj(ids), out(msg), row, v1, v2, v3);
  }
  Long CheckHeadDimensions(ui::Form* form, Long t, Long dept, Long emp, Long cls, Long proj, Long v1,
                           Long v2) override {
    REC(Long, form, t, dept, emp, cls, proj, v1, v2);
  }
  bool CheckCustomItemValue(Integer i, Long item, Long v) override { REC(bool, i, item, v); }
  Long ValidateCustomItemValue(Integer k, Long item, Long v) override { REC(Long, k, item, v); }
  std::string StripCodePrefix(std::string_view text) override { REC(std::string, text); }
  bool CheckItemPosition(Long item, Long pos, bool& usable) override { REC(bool, item, pos, out(usable)); }
  std::string NormalizeFlexibleID(std::string_view f, Long o, Long t) override { REC(std::string, f, o, t); }
  bool CheckFlexibleID(std::string_view f, Long o, Long t, std::string& msg) override {
    REC(bool, f, o, t, out(msg));
  }
  // Answers 2.5 and raises factor by 0.5. The GetUnitFactor row expects the wrapper to return 0.5,
  // which is the factor after a start of 0 was raised, and not the 2.5 answer.
  double GetUnitFactor(Long unit, double& factor) override { REC(double, unit, out(factor)); }
  Long GetUnitDigits(Long unit) override { REC(Long, unit); }
  bool GetUnitInfo(Long unit, double& f, Long& d, std::string& n, Long& v) override {
    REC(bool, unit, out(f), out(d), out(n), out(v));
  }
  bool GetItemUnitInfo(Byte side, Long item, double& gf, Long& u, std::string& un, double& f, Long& d, Long& au,
                       std::string& aun, double& af, Long& ad, Long& v1, Long& v2) override {
    // Eleven out arguments: the doubles come back 0.5 higher, the Longs 1 higher, and the texts
    // with ' appended.
    REC(bool, side, item, out(gf), out(u), out(un), out(f), out(d), out(au), out(aun), out(af), out(ad), out(v1),
        out(v2));
  }
  std::string ConvertQuantity(std::string_view q, double& f, Byte d, Integer dir) override {
    REC(std::string, q, out(f), d, dir);
  }
  std::string ConvertQuantityText(std::string_view q, double& f, Byte d, Integer flag) override {
    REC(std::string, q, out(f), d, flag);
  }
  std::string FormatAuxQuantity(Long h, std::string_view q, Long af, Long ad) override {
    REC(std::string, h, q, af, ad);
  }
  std::string GetAuxQuantityText(double q, double uf, double gf, double& af, Byte ad) override {
    // af is the only out argument; the other four are recorded as given.
    REC(std::string, q, uf, gf, out(af), ad);
  }
  std::string FormatFactorText(double v) override { REC(std::string, v); }
  Integer LoadItemProperties(Long item, host::ItemInfoRecord& r, Long cust, std::string_view text,
                             Long flag) override {
    // flag is recorded even though the LoadItemProperties row calls the wrapper with four
    // arguments; the row expects a 0 in that place.
    REC(Integer, item, obj(r), cust, text, flag);
  }
  bool RefreshItemPurchaseData(Long item, Long& bill) override { REC(bool, item, out(bill)); }
  bool RefreshItemSaleData(Long item, Long& bill) override { REC(bool, item, out(bill)); }
  double GetTaxRate(Long tax, Integer p) override { REC(double, tax, p); }
  bool IsIndirectRate(Long c) override { REC(bool, c); }
  bool GetCurrencyDecimals(Long c, Long& a, Long& r) override { REC(bool, c, out(a), out(r)); }
  Integer GetQuantityPrice(Long t, Long p, Long item, Long c, double q, double uf, double& price,
                           host::QuantityPriceRecord& r) override {
    // price is an out argument and the record goes in by name; the row's price of 10 comes back as
    // 10.5.
    REC(Integer, t, p, item, c, q, uf, out(price), obj(r));
  }
  std::unique_ptr<db::Resultset> GetSaleQuantityPrice(Long, Long, Long, Long, double, Long, Integer&, std::string&,
                                                      bool, double) override {
    // No arguments are recorded, and the answer is an empty pointer.
    REC(std::unique_ptr<db::Resultset>);
  }
  std::unique_ptr<db::Resultset> QuerySourceLines(std::string_view cap, host::CustomIDs& ids, Long c, bool f,
                                                  Long item, Long v1, Long v2, Long v3, Long v4, Long v5, Long t,
                                                  std::string_view text, Integer f2) override {
    // Returns null, the default for unique_ptr, which the QuerySourceLines row checks with ==
    // nullptr.
    REC(std::unique_ptr<db::Resultset>, cap, obj(ids), c, f, item, v1, v2, v3, v4, v5, t, text, f2);
  }
  bool PickSaleOrderLines(Long, Long, bool, std::string_view, std::string_view, Long, std::string_view,
                          std::vector<Long>&, std::vector<Long>&, bool) override {
    // Recorded with no arguments.
    REC(bool);
  }
  void CalcRowAmounts(Integer mode, bool share, Long pw, Long ptw, Long cd, double rate, double bq, double tr,
                      double disc, double& price, double& priceTax, double& al, double& atl, double& tl, double& a,
                      double& at, double& t, double factor) override {
    // Eight doubles are out arguments and each comes back 0.5 higher; the by-value arguments
    // around them are recorded in order.
    REC(void, mode, share, pw, ptw, cd, rate, bq, tr, disc, out(price), out(priceTax), out(al), out(atl), out(tl),
        out(a), out(at), out(t), factor);
  }
  double CalcDiscount(Long cust, Long item, std::string_view d, Long cls, double amount, double bq, Long t, Integer f,
                      Byte k, Long v) override {
    // v is recorded, and the CalcDiscount row expects 0 in that place although it calls the
    // wrapper with nine arguments.
    REC(double, cust, item, d, cls, amount, bq, t, f, k, v);
  }
  // The discount rows object goes in as obj, printed as &rows and left unchanged, in this member
  // and the two that follow.
  void AddDiscountRow(host::DiscountRows& rows, Long row) override { REC(void, obj(rows), row); }
  void ShiftDiscountRows(host::DiscountRows& rows, Long row, Integer ins) override { REC(void, obj(rows), row, ins); }
  void ClearDiscountRows(host::DiscountRows& rows) override { REC(void, obj(rows)); }
  bool SeekDetailRow(db::Resultset& rs, Long id, db::Value& v, std::string_view text) override {
    // rs and v are both passed as objects, printed as &rs and &value.
    REC(bool, obj(rs), id, obj(v), text);
  }
  Integer CheckSavedBill(ui::Form* form, Long id, Integer f, Long k) override { REC(Integer, form, id, f, k); }
  Integer CheckSavedSaleBill(Long h, Long t, Long id, Integer f) override { REC(Integer, h, t, id, f); }
  bool CheckSavedPurchaseBill(Long h, Long t, Long id, Integer f) override { REC(bool, h, t, id, f); }
  Long CheckSavedBillRows(Long t, Long id, Integer f, std::string_view text) override { REC(Long, t, id, f, text); }
  void CheckSavedBillCommon(Long, Long, Long, Integer, bool&) override { REC(void); }
  void CheckSavedBillRule(Long, Long, Long, Integer, std::string_view, bool&) override { REC(void); }
  bool CheckCreditAlarm(ui::Form* form, Long& cust, std::string_view d, double amount, Integer may,
                        Integer f) override {
    // cust is an out argument, so the customer 7 given comes back as 8.
    REC(bool, form, out(cust), d, amount, may, f);
  }
  // on and v are out arguments: 0 and 0 come back as 1 and 1.
  void ReadAutoAlarmSwitch(Long t, Integer& on, Integer& v, Long r) override { REC(void, t, out(on), out(v), r); }
  void SaveAutoAlarmSwitch(Long t, Integer on, Integer v, Long r, Integer f) override { REC(void, t, on, v, r, f); }
};

class FakeRights final : public com::RefCounted<host::RightsService> {
  static constexpr const char* kName = "Rights";

 public:
  // result is an out argument; the HasRight row calls the wrapper with two arguments and expects
  // &0 to be recorded.
  bool HasRight(Long id, Integer scope, Integer& result) override { REC(bool, id, scope, out(result)); }
  bool HasDataRight(Integer l, Long id) override { REC(bool, l, id); }
  com::ComPtr<host::RightsProfile> GetRightsProfile() override { return nullptr; }
};

class FakeApprovalFlow final : public com::RefCounted<host::ApprovalFlow> {
  // Its calls are recorded under ApprovalFlow; FakeFlow::GetApprovalFlow makes a new one each time
  // it is asked.
  static constexpr const char* kName = "ApprovalFlow";

 public:
  bool SubmitForApproval(ui::Form* form, Long id, Long t, Long v) override { REC(bool, form, id, t, v); }
  std::string CancelApproval(Long id, Long t, Long v, Integer f, std::string& t1, std::string& t2) override {
    REC(std::string, id, t, v, f, out(t1), out(t2));
  }
  bool ClearApprovalFlow(Long id, Long t, Long v) override { REC(bool, id, t, v); }
};

class FakeFlow final : public com::RefCounted<host::FlowService> {
  static constexpr const char* kName = "Flow";

 public:
  // All three arguments are out arguments: 15, 12 and 0 come back as 16, 13 and 1.
  void ShowApprovalFlow(Long& id, Long& t, Long& v) override { REC(void, out(id), out(t), out(v)); }
  com::ComPtr<host::ApprovalFlow> GetApprovalFlow() override {
    // Records the fetch as a call of its own with no arguments, then hands out a new ApprovalFlow,
    // so each approval row expects two texts: the fetch, then the member.
    rec().call<void>(kName, __func__);
    return com::make<FakeApprovalFlow>();
  }
};

class FakePublicForms final : public com::RefCounted<host::PublicFormsService> {
  static constexpr const char* kName = "PublicForms";

 public:
  // The members of this service record no arguments, except ShowNotebook.
  Long ShowBillLocator(Long, Long, Long, Long, Long, Long, Long, Long, Long) override { REC(Long); }
  void ShowReceiptNoQuery(Long, Long) override { REC(void); }
  void ShowBatchPrint(Long&, Long&, bool&, Long) override { REC(void); }
  void ShowNotebook(Long id) override { REC(void, id); }
  Long ExpandKitItem(ui::Form*, Long, Long&) override { REC(Long); }
  void ShowDiscountWorksheet(ui::Form*&, host::DiscountRows&) override { REC(void); }
};

class FakeReportBook final : public com::RefCounted<host::ReportBookService> {
  static constexpr const char* kName = "ReportBook";

 public:
  // ShowStockLedger's row expects to reach this member with its three arguments in the same order.
  void OpenItemReport(Long k, Long v, Long item) override { REC(void, k, v, item); }
  void OpenReport(Long, Long, com::IUnknown*, com::IUnknown*, Long, Long, Long, Long&, Long, Long) override {
    REC(void);
  }
};

class FakeAccount final : public com::RefCounted<host::AccountService> {
  static constexpr const char* kName = "Account";

 public:
  Long ShowMessage(ui::Form* form, std::string_view text, std::string_view cap, Long style) override {
    // The wrapper ShowAccountMessage reaches this member; the form prints by name and both texts
    // are printed in quotes.
    REC(Long, form, text, cap, style);
  }
  Long CheckReceiptNo(ui::Form* form, std::string_view d, Long t, std::string_view pre, Long s, Long id, Integer f,
                      Long v) override {
    REC(Long, form, d, t, pre, s, id, f, v);
  }
  Integer CheckAlarm(ui::Form* form, Long id, Long t, Integer f) override { REC(Integer, form, id, t, f); }
};

class FakeFunctions final : public com::RefCounted<host::PublicFunctions> {
  // A new one is made for every BaseClass::PublicFunctions call, so every wrapper that reaches it
  // records that fetch first.
  static constexpr const char* kName = "Functions";

 public:
  Long StrToLng(std::string_view t) override { REC(Long, t); }
  double StrToDbl(std::string_view t) override { REC(double, t); }
  double StrToDate(std::string_view t) override { REC(double, t); }
  std::string DecimalFormat(Long d) override { REC(std::string, d); }
  bool GetReceiptInfoField(std::string& info, std::string& value, Integer n, Byte& sep) override {
    // info, value and sep are out arguments: the texts get ' and the Byte 9 comes back as 10.
    REC(bool, out(info), out(value), n, out(sep));
  }
  std::string RemoveChar(std::string_view t, std::string_view ch) override { REC(std::string, t, ch); }
  std::string ReplaceText(std::string_view f, std::string_view r, std::string_view t, Integer all) override {
    REC(std::string, f, r, t, all);
  }
  bool ContainsAnyChar(std::string_view t, std::string_view c) override { REC(bool, t, c); }
  Long ShowMsg(Long h, std::string_view t, Long s, std::string_view c) override { REC(Long, h, t, s, c); }
  // Answers the Picture with handle 2001 that answer builds; the row reads that handle back.
  ui::Picture LoadResPicture(Long id, Byte k) override { REC(ui::Picture, id, k); }
  void ReleaseResPicture(Long id) override { REC(void, id); }
  void DrawResPicture(Long h, Long x, Long y, Long id) override { REC(void, h, x, y, id); }
  void DrawGridLine(Long dc, Long x1, Long y1, Long x2, Long y2, Long c) override { REC(void, dc, x1, y1, x2, y2, c); }
  void DrawCellBox(Long dc, Long l, Long t, Long r, Long b, Long v, host::Rect& u, Long v1, Long v2,
                   Long v3) override {
    // The rectangle goes in as obj and prints as &rect, between the by-value numbers.
    REC(void, dc, l, t, r, b, v, obj(u), v1, v2, v3);
  }
  void DrawFlatBar(Long dc, Long l, Long t, Long r, Long b, Long c, Integer f) override {
    REC(void, dc, l, t, r, b, c, f);
  }
  void DrawCellFrame(Long dc, Long l, Long t, Long w, Long h, Long v, host::Rect& rc, Long v1, Long v2, Long v3,
                     Long v4) override {
    REC(void, dc, l, t, w, h, v, obj(rc), v1, v2, v3, v4);
  }
  void DrawFrameRect(Long h, Long l, Long t, Long r, Long b) override { REC(void, h, l, t, r, b); }
  // Four out arguments: 1, 2, 3 and 4 come back as 2, 3, 4 and 5, while the answer is 4242.
  Long RepaintRect(Long h, Long& l, Long& t, Long& r, Long& b) override { REC(Long, h, out(l), out(t), out(r), out(b)); }
  void PostKey(Long h, Integer k) override { REC(void, h, k); }
  Long LoWordOf(Long p) override { REC(Long, p); }
  Long HiWordOf(Long p) override { REC(Long, p); }
  void SetLabelValue(ui::Control* l, std::string_view t) override { REC(void, l, t); }
  std::string GetLabelValue(ui::Control* l) override { REC(std::string, l); }
  void ApplyFormStyle(ui::Form* f) override { REC(void, f); }
  void SaveFormLayout(ui::Form* f) override { REC(void, f); }
  void RestoreFormLayout(ui::Form* f) override { REC(void, f); }
  void SetBillMenuState(Long t, bool f) override { REC(void, t, f); }
  void CopyMenuItem(ui::Menu* s, ui::Menu* t) override { REC(void, s, t); }
};

class FakeBaseClass final : public com::RefCounted<host::BaseClassService> {
  static constexpr const char* kName = "BaseClass";

 public:
  // The getter records no arguments and answers "answer"; the setter records the text.
  // AppendMessageLog calls the getter first, then the setter.
  std::string MessageLog() override { REC(std::string); }
  void MessageLog(std::string_view text) override { REC(void, text); }
  com::ComPtr<host::PublicFunctions> PublicFunctions() override {
    // Records the fetch, then hands out a new Functions service, as GetApprovalFlow does.
    rec().call<void>(kName, __func__);
    return com::make<FakeFunctions>();
  }
  // o is a reference to a pointer: it prints as its registered name, rights, and is not changed. v
  // and r are out arguments.
  Long HandleError(Integer k, com::IUnknown*& o, Long& v, Long& r) override { REC(Long, k, o, out(v), out(r)); }
  void CancelUnload(bool c) override { REC(void, c); }
};

#undef REC

// ---- the table --------------------------------------------------------------------------------------------

// The wrapper's answer followed by the caller's by-reference values after the call.
template <class... A>
std::string Said(const A&... values) {
  // Values are joined with " | ", the answer first and then each variable. Because each is printed
  // with the same show as the recorded calls, expected texts read alike: quoted strings, and True
  // or False for bools.
  std::string text;
  bool first = true;
  ((text += (first ? "" : " | ") + rec().show(values), first = false), ...);
  return text;
}

struct Row {
  // Tags a failing expectation with the wrapper's name.
  const char* wrapper;
  std::function<std::string()> call;  // calls the wrapper, gives Said(...) of what came back
  std::vector<std::string> host;      // the host calls it made, in order
  // The expected Said text; it is empty where the lambda returns an empty string because the
  // wrapper answers nothing.
  std::string said;
};

namespace MP = brennick::ModulePublic;

class WrappersTest : public BoundaryTest {
 protected:
  void SetUp() override {
    BoundaryTest::SetUp();
    // From here on the services reach this fixture's Recorder through the global pointer.
    recorder = &record;
    // Each module service pointer the wrappers read is replaced with a recording service;
    // mgclsFlow and mgclsBaseClass hand out further recording objects on demand.
    MP::mgclsBase = com::make<FakeAccountBase>();
    MP::mgclsBusinessPub = com::make<FakeRules>();
    MP::mgclsRight = com::make<FakeRights>();
    MP::mgclsFlow = com::make<FakeFlow>();
    MP::mgclsPublicForm = com::make<FakePublicForms>();
    MP::mgclsReportBook = com::make<FakeReportBook>();
    MP::mgclsAccount = com::make<FakeAccount>();
    MP::mgclsBaseClass = com::make<FakeBaseClass>();
    // Gives the fixture's objects the names the expected texts use, so they print as, for example,
    // form or &colors.
    record.names = {{&form, "form"}, {&label, "label"}, {&menuA, "menuA"}, {&menuB, "menuB"},
                    {&colors, "colors"}, {&item, "item"}, {&customer, "customer"}, {&rows, "rows"},
                    {&ids, "ids"}, {&options, "options"}, {&price, "price"}, {&rect, "rect"},
                    {&value, "value"}};
    // An open resultset from the connection gives SeekDetailRow a live object; only its address is
    // recorded, as rs.
    rs = connection->OpenResultset("SELECT 1 AS lngID");
    record.names[rs.get()] = "rs";
  }
  void TearDown() override {
    // Resets the module's state before clearing the recorder pointer, in reverse of the order
    // SetUp set them.
    ResetModuleState();
    recorder = nullptr;
    BoundaryTest::TearDown();
  }

  // Receives every recorded call while the test runs.
  Recorder record;
  // Objects passed by pointer or by reference to the wrappers; SetUp names their addresses, so
  // only their identity shows in the calls.
  ui::Form form{"frmBill"};
  ui::Label label{&form, "lblHead", 0};
  ui::Menu menuA{"mnuEditNew"};
  ui::Menu menuB{"mnuListEditMenu"};
  host::BillColorSettings colors;
  host::ItemInfoRecord item;
  host::CustomerInfoRecord customer;
  host::DiscountRows rows;
  host::CustomIDs ids{};
  std::vector<Byte> options;
  host::QuantityPriceRecord price;
  host::Rect rect;
  // Holds 3, but since it goes in as obj, only its name shows in the recorded call.
  db::Value value{3};
  // Kept open for the whole test, so its address stays the same as the one named in SetUp.
  std::unique_ptr<db::Resultset> rs;
};

TEST_F(WrappersTest, EachWrapperReachesItsHostMemberWithItsArgumentsInOrder) {
  // Rows that need only the form capture its address as f; rows that need other fixture members
  // capture this.
  ui::Form* f = &form;
  // Rows are grouped by the host service each wrapper reaches and run in this order on one
  // recorder.
  const Row table[] = {
      // AccountBaseService
      {"GetNewID", [] { return Said(MP::GetNewID("SaleOrder")); }, {"AccountBase.GetNewID(\"SaleOrder\")"}, "4242"},
      {"DiscountFormat", [] { return Said(MP::DiscountFormat()); }, {"AccountBase.DiscountDecimals()"},
       "\"######0.000000000\""},
      // BusinessRulesService: numbers, types, templates
      {"GetNewReceiptNo", [] { return Said(MP::GetNewReceiptNo(2024, 3, 12, "SO", "", 0, 9999)); },
       {"Rules.GetNewReceiptNo(2024, 3, 12, \"SO\", \"\", 0, 9999)"}, "\"answer\""},
      {"RegisterReceiptNo", [] { return Said(MP::RegisterReceiptNo(2024, 3, 12, "SO", 17, -1)); },
       {"Rules.RegisterReceiptNo(2024, 3, 12, \"SO\", 17, -1)"}, "True"},
      {"ReleaseReceiptNo", [] { return Said(MP::ReleaseReceiptNo(2024, 4, 1, "PO", 18, 0, 5)); },
       {"Rules.ReleaseReceiptNo(2024, 4, 1, \"PO\", 18, 0, 5)"}, "True"},
      {"GetReceiptNoPrefix", [] { return Said(MP::GetReceiptNoPrefix("SO0012")); },
       {"Rules.GetReceiptNoPrefix(\"SO0012\")"}, "\"answer\""},
      {"GetReceiptNoSerial", [] { return Said(MP::GetReceiptNoSerial("SO0012")); },
       {"Rules.GetReceiptNoSerial(\"SO0012\")"}, "\"answer\""},
      {"ReceiptNoExists",
       [] {
         // The caller's own variables go in: "SO0012" and 8 come back as "SO0012'" and 9, which
         // shows the wrapper passes them by reference and does not pass copies.
         std::string no = "SO0012";
         Long own = 8;
         bool r = MP::ReceiptNoExists("2024-03-05", 12, no, own, 0);
         return Said(r, no, own);
       },
       {"Rules.ReceiptNoExists(\"2024-03-05\", 12, &\"SO0012\", &8, 0)"}, "True | \"SO0012'\" | 9"},
      {"GetBrowseBillID", [] { return Said(MP::GetBrowseBillID(12, 45000.5, "SO0012", 1, 3, 0, 0, 2)); },
       {"Rules.GetBrowseBillID(12, 45000.5, \"SO0012\", 1, 3, 0, 0, 2)"}, "4242"},
      {"GetPeriodCode",
       [] {
         std::string d = "2024-03-05";
         // The date goes in by reference and comes back with ' appended, next to the "answer" that
         // is returned.
         std::string r = MP::GetPeriodCode(d);
         return Said(r, d);
       },
       {"Rules.GetPeriodCode(&\"2024-03-05\")"}, "\"answer\" | \"2024-03-05'\""},
      {"GetPeriodCheckMode", [] { return Said(MP::GetPeriodCheckMode(12)); }, {"Rules.GetPeriodCheckMode(12)"}, "4242"},
      {"GetDefaultBillType",
       [] {
         Long id = 0;
         std::string name;
         // id 0 comes back as 1, and an empty name comes back as "'".
         bool r = MP::GetDefaultBillType(3, id, name);
         return Said(r, id, name);
       },
       {"Rules.GetDefaultBillType(3, &0, &\"\")"}, "True | 1 | \"'\""},
      {"GetReceiptTypeName", [] { return Said(MP::GetReceiptTypeName(12)); }, {"Rules.GetReceiptTypeName(12)"},
       "\"answer\""},
      {"FillTypeCombo", [this] { return Said(MP::FillTypeCombo(&label, 3)); }, {"Rules.FillTypeCombo(label, 3)"},
       "True"},
      {"LookupIDByText", [] { return Said(MP::LookupIDByText("销售订单")); }, {"Rules.LookupIDByText(\"销售订单\")"},
       "4242"},
      {"QueryListValue", [] { return Said(MP::QueryListValue(21, 12, 0).toLong()); },
       {"Rules.QueryListValue(21, 12, 0)"}, "77"},
      {"GetDefaultTemplateAndPrefix",
       [] {
         Long tpl = 0;
         std::string pre = "SO";
         // tpl 0 comes back as 1, and the prefix "SO" as "SO'".
         bool r = MP::GetDefaultTemplateAndPrefix(12, tpl, pre, 1);
         return Said(r, tpl, pre);
       },
       {"Rules.GetDefaultTemplateAndPrefix(12, &0, &\"SO\", 1)"}, "True | 1 | \"SO'\""},
      {"GetTypeDefaultTemplate",
       [] {
         Long tpl = 5;
         std::string text;
         // tpl 5 comes back as 6, and the empty text as "'".
         bool r = MP::GetTypeDefaultTemplate(12, tpl, text);
         return Said(r, tpl, text);
       },
       {"Rules.GetTypeDefaultTemplate(12, &5, &\"\")"}, "True | 6 | \"'\""},
      {"SaveTemplatePrefix", [] { return Said(MP::SaveTemplatePrefix(12, 5, "SO", 0, 1)); },
       {"Rules.SaveTemplatePrefix(12, 5, \"SO\", 0, 1)"}, "True"},
      {"SaveTemplateColumnWidths", [f] { return Said(MP::SaveTemplateColumnWidths(f, 4, true)); },
       {"Rules.SaveTemplateColumnWidths(form, 4, True)"}, "True"},
      {"LoadTemplateColumnWidths", [f] { return Said(MP::LoadTemplateColumnWidths(f, 4)); },
       {"Rules.LoadTemplateColumnWidths(form, 4)"}, "True"},
      {"ResetTemplateColumnWidths", [f] { return Said(MP::ResetTemplateColumnWidths(f)); },
       {"Rules.ResetTemplateColumnWidths(form)"}, "True"},
      {"GetTemplatePrintInfo",
       [] {
         Integer special = 0;
         Long v1 = 11;
         Integer v2 = 12;
         // special starts at 0 and comes back as 1. v1 and v2 are given as 11 and 12, yet the host
         // is expected to receive 0 and 0, and the caller's values stay 11 and 12.
         Long r = MP::GetTemplatePrintInfo(5, special, v1, v2);
         return Said(r, special, v1, v2);
       },
       {"Rules.GetTemplatePrintInfo(5, &0, 0, 0)"}, "4242 | 1 | 11 | 12"},
      {"GetTemplateColorSettings",
       [f] {
         Long tpl = 5;
         Integer v1 = 0, v2 = 0;
         // tpl, v1 and v2 each go up by 1, and the returned settings carry colour 1 as 99.
         host::BillColorSettings c = MP::GetTemplateColorSettings(f, tpl, v1, v2);
         return Said(c.color(1), tpl, v1, v2);
       },
       {"Rules.GetTemplateColorSettings(form, &5, &0, &0)"}, "99 | 6 | 1 | 1"},
      {"GetColorSettings",
       [this] {
         // The wrapper returns nothing, so the row's text is empty; only the call with &colors is
         // checked.
         MP::GetColorSettings(colors);
         return std::string();
       },
       {"Rules.GetColorSettings(&colors)"}, ""},
      {"ApplyColorSettings",
       [this] {
         Integer v1 = 0, v2 = 0;
         // v1 and v2 are out arguments: 0 and 0 come back as 1 and 1.
         MP::ApplyColorSettings(&form, colors, v1, v2);
         return Said(v1, v2);
       },
       {"Rules.ApplyColorSettings(form, &colors, &0, &0)"}, "1 | 1"},
      {"GetConfirmStatusText", [] { return Said(MP::GetConfirmStatusText(2)); }, {"Rules.GetConfirmStatusText(2)"},
       "\"answer\""},
      // BusinessRulesService: rights per type, lists, checks
      {"GetReceiptRightID", [] { return Said(MP::GetReceiptRightID(12, -1, 0)); },
       {"Rules.GetReceiptRightID(12, -1, 0)"}, "4242"},
      {"GetPrintedBillRight", [] { return Said(MP::GetPrintedBillRight(1, false)); },
       {"Rules.GetPrintedBillRight(1, False)"}, "True"},
      {"GetListItemCodeName",
       [] {
         std::string code = "c", name = "n";
         // Both texts are out arguments: "c" and "n" come back as "c'" and "n'".
         bool r = MP::GetListItemCodeName(34, 2, code, name);
         return Said(r, code, name);
       },
       {"Rules.GetListItemCodeName(34, 2, &\"c\", &\"n\")"}, "True | \"c'\" | \"n'\""},
      {"GetListRefTag", [] { return Said(MP::GetListRefTag(33)); }, {"Rules.GetListRefTag(33)"}, "4242"},
      {"GetCustomerName", [] { return Said(MP::GetCustomerName(7, 0)); }, {"Rules.GetCustomerName(7, 0)"},
       "\"answer\""},
      {"GetCustomerInfo", [this] { return Said(MP::GetCustomerInfo(7, customer)); },
       {"Rules.GetCustomerInfo(7, &customer)"}, "True"},
      {"GetOptionArray", [this] { return Said(MP::GetOptionArray(options, 13).toLong()); },
       {"Rules.GetOptionArray(&options, 13)"}, "77"},
      {"IsLeafEntry", [] { return Said(MP::IsLeafEntry(2, 40)); }, {"Rules.IsLeafEntry(2, 40)"}, "-7"},
      {"CheckReferenceValid",
       [] {
         std::string msg;
         // Only msg is an out argument; the empty text comes back as "'".
         Long r = MP::CheckReferenceValid(100, 2, 40, "部门", "部门", "", msg);
         return Said(r, msg);
       },
       {"Rules.CheckReferenceValid(100, 2, 40, \"部门\", \"部门\", \"\", &\"\")"}, "4242 | \"'\""},
      {"CheckRowInput",
       [this] {
         std::string msg;
         // ids prints as &ids, and the empty msg comes back as "'".
         Integer r = MP::CheckRowInput(1, 2, 3, 4, ids, msg, 5, 0, 0, 0);
         return Said(r, msg);
       },
       {"Rules.CheckRowInput(1, 2, 3, 4, &ids, &\"\", 5, 0, 0, 0)"}, "-7 | \"'\""},
      {"CheckHeadDimensions", [f] { return Said(MP::CheckHeadDimensions(f, 12, 2, 3, 4, 17, 0, 0)); },
       {"Rules.CheckHeadDimensions(form, 12, 2, 3, 4, 17, 0, 0)"}, "4242"},
      {"CheckCustomItemValue", [] { return Said(MP::CheckCustomItemValue(5, 9, 10)); },
       {"Rules.CheckCustomItemValue(5, 9, 10)"}, "True"},
      {"StripCodePrefix", [] { return Said(MP::StripCodePrefix("01 现金")); }, {"Rules.StripCodePrefix(\"01 现金\")"},
       "\"answer\""},
      // BusinessRulesService: units, quantities, items, prices, tax
      {"GetUnitFactor", [] { return Said(MP::GetUnitFactor(6)); }, {"Rules.GetUnitFactor(6, &0)"}, "0.5"},
      {"GetUnitFactorEx", [] { return Said(MP::GetUnitFactorEx(6, 99)); }, {"Rules.GetUnitFactor(6, &0)"}, "0.5"},
      {"GetUnitDigits", [] { return Said(MP::GetUnitDigits(6)); }, {"Rules.GetUnitDigits(6)"}, "4242"},
      {"GetUnitInfo",
       [] {
         double factor = 1;
         Long digits = 2, v = 0;
         std::string name = "箱";
         // factor 1 comes back as 1.5, digits 2 as 3, name with ' appended, and v 0 as 1.
         bool r = MP::GetUnitInfo(6, factor, digits, name, v);
         return Said(r, factor, digits, name, v);
       },
       {"Rules.GetUnitInfo(6, &1, &2, &\"箱\", &0)"}, "True | 1.5 | 3 | \"箱'\" | 1"},
      {"GetItemUnitInfo",
       [] {
         double gf = 1, f = 2, af = 3;
         Long u = 4, d = 5, au = 6, ad = 7, v1 = 8, v2 = 9;
         std::string un = "个", aun = "箱";
         // Each of the eleven variables comes back changed by its type's rule, for example gf 1 as
         // 1.5, u 4 as 5 and un as "个'".
         bool r = MP::GetItemUnitInfo(2, 33, gf, u, un, f, d, au, aun, af, ad, v1, v2);
         return Said(r, gf, u, un, f, d, au, aun, af, ad, v1, v2);
       },
       {"Rules.GetItemUnitInfo(2, 33, &1, &4, &\"个\", &2, &5, &6, &\"箱\", &3, &7, &8, &9)"},
       "True | 1.5 | 5 | \"个'\" | 2.5 | 6 | 7 | \"箱'\" | 3.5 | 8 | 9 | 10"},
      {"ConvertQuantity",
       [] {
         double factor = 12;
         // factor 12 goes in by reference and comes back as 12.5.
         std::string r = MP::ConvertQuantity("24", factor, 2, -1);
         return Said(r, factor);
       },
       {"Rules.ConvertQuantity(\"24\", &12, 2, -1)"}, "\"answer\" | 12.5"},
      {"ConvertQuantityText",
       [] {
         double factor = 12;
         std::string r = MP::ConvertQuantityText("24", factor, 2, 0);
         return Said(r, factor);
       },
       {"Rules.ConvertQuantityText(\"24\", &12, 2, 0)"}, "\"answer\" | 12.5"},
      {"FormatAuxQuantity", [] { return Said(MP::FormatAuxQuantity(100, "24", 6, 1)); },
       {"Rules.FormatAuxQuantity(100, \"24\", 6, 1)"}, "\"answer\""},
      {"GetAuxQuantityText",
       [] {
         double af = 6;
         // af 6 comes back as 6.5; the three doubles before it are recorded as given.
         std::string r = MP::GetAuxQuantityText(24, 2, 1.5, af, 1);
         return Said(r, af);
       },
       {"Rules.GetAuxQuantityText(24, 2, 1.5, &6, 1)"}, "\"answer\" | 6.5"},
      {"FormatFactorText", [] { return Said(MP::FormatFactorText(1.25)); }, {"Rules.FormatFactorText(1.25)"},
       "\"answer\""},
      {"LoadItemProperties", [this] { return Said(MP::LoadItemProperties(33, item, 7, "x")); },
       {"Rules.LoadItemProperties(33, &item, 7, \"x\", 0)"}, "-7"},
      {"RefreshItemPurchaseData",
       [] {
         Long bill = 4;
         // bill 4 comes back as 5.
         bool r = MP::RefreshItemPurchaseData(33, bill);
         return Said(r, bill);
       },
       {"Rules.RefreshItemPurchaseData(33, &4)"}, "True | 5"},
      {"RefreshItemSaleData",
       [] {
         Long bill = 4;
         bool r = MP::RefreshItemSaleData(33, bill);
         return Said(r, bill);
       },
       {"Rules.RefreshItemSaleData(33, &4)"}, "True | 5"},
      {"GetTaxRate", [] { return Said(MP::GetTaxRate(2, -1)); }, {"Rules.GetTaxRate(2, -1)"}, "2.5"},
      {"IsIndirectRate", [] { return Said(MP::IsIndirectRate(5)); }, {"Rules.IsIndirectRate(5)"}, "True"},
      {"GetCurrencyDecimals",
       [] {
         Long a = 2, r = 4;
         // a and r, 2 and 4, come back as 3 and 5.
         bool ok = MP::GetCurrencyDecimals(5, a, r);
         return Said(ok, a, r);
       },
       {"Rules.GetCurrencyDecimals(5, &2, &4)"}, "True | 3 | 5"},
      {"GetQuantityPrice",
       [this] {
         double p = 10;
         // price 10 comes back as 10.5; the answer is -7.
         Integer r = MP::GetQuantityPrice(12, 7, 33, 5, 24, 2, p, price);
         return Said(r, p);
       },
       {"Rules.GetQuantityPrice(12, 7, 33, 5, 24, 2, &10, &price)"}, "-7 | 10.5"},
      {"QuerySourceLines",
       [this] { return Said(MP::QuerySourceLines("选择", ids, 5, true, 33, 1, 2, 3, 4, 5, 1, "t", 0) == nullptr); },
       {"Rules.QuerySourceLines(\"选择\", &ids, 5, True, 33, 1, 2, 3, 4, 5, 1, \"t\", 0)"}, "True"},
      // BusinessRulesService: line calculation, discounts, save-time checks, switches
      {"CalcRowAmounts",
       [] {
         double v[8] = {1, 2, 3, 4, 5, 6, 7, 8};
         // The eight amounts are out arguments and each comes back 0.5 higher; the by-value
         // arguments before and after them are recorded in order, ending with 0.25.
         MP::CalcRowAmounts(2, true, 4, 4, 2, 1.5, 10, 17, 0.9, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], 0.25);
         return Said(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
       },
       {"Rules.CalcRowAmounts(2, True, 4, 4, 2, 1.5, 10, 17, 0.9, &1, &2, &3, &4, &5, &6, &7, &8, 0.25)"},
       "1.5 | 2.5 | 3.5 | 4.5 | 5.5 | 6.5 | 7.5 | 8.5"},
      {"CalcDiscount", [] { return Said(MP::CalcDiscount(7, 33, "2024-03-05", 4, 100, 10, 12, -1, 2)); },
       {"Rules.CalcDiscount(7, 33, \"2024-03-05\", 4, 100, 10, 12, -1, 2, 0)"}, "2.5"},
      {"AddDiscountRow",
       [this] {
         MP::AddDiscountRow(rows, 3);
         return std::string();
       },
       {"Rules.AddDiscountRow(&rows, 3)"}, ""},
      {"ShiftDiscountRows",
       [this] {
         MP::ShiftDiscountRows(rows, 3, -1);
         return std::string();
       },
       {"Rules.ShiftDiscountRows(&rows, 3, -1)"}, ""},
      {"ClearDiscountRows",
       [this] {
         MP::ClearDiscountRows(rows);
         return std::string();
       },
       {"Rules.ClearDiscountRows(&rows)"}, ""},
      {"SeekDetailRow", [this] { return Said(MP::SeekDetailRow(*rs, 15, value, "")); },
       {"Rules.SeekDetailRow(&rs, 15, &value, \"\")"}, "True"},
      {"CheckSavedBill", [f] { return Said(MP::CheckSavedBill(f, 15, -1, 99)); },
       {"Rules.CheckSavedBill(form, 15, -1, 99)"}, "-7"},
      {"CheckSavedSaleBill", [] { return Said(MP::CheckSavedSaleBill(100, 12, 15, -1)); },
       {"Rules.CheckSavedSaleBill(100, 12, 15, -1)"}, "-7"},
      {"CheckSavedPurchaseBill", [] { return Said(MP::CheckSavedPurchaseBill(100, 1, 15, -1)); },
       {"Rules.CheckSavedPurchaseBill(100, 1, 15, -1)"}, "True"},
      {"CheckSavedBillRows", [] { return Said(MP::CheckSavedBillRows(12, 15, 0, "")); },
       {"Rules.CheckSavedBillRows(12, 15, 0, \"\")"}, "4242"},
      {"CheckCreditAlarm",
       [f] {
         Long cust = 7;
         // The customer 7 goes in by reference and comes back as 8.
         bool r = MP::CheckCreditAlarm(f, cust, "2024-03-05", 1000.5, 0, -1);
         return Said(r, cust);
       },
       {"Rules.CheckCreditAlarm(form, &7, \"2024-03-05\", 1000.5, 0, -1)"}, "True | 8"},
      {"ReadAutoAlarmSwitch",
       [] {
         Integer on = 0, v = 0;
         // on and v come back as 1 and 1.
         MP::ReadAutoAlarmSwitch(12, on, v, 0);
         return Said(on, v);
       },
       {"Rules.ReadAutoAlarmSwitch(12, &0, &0, 0)"}, "1 | 1"},
      {"SaveAutoAlarmSwitch",
       [] {
         MP::SaveAutoAlarmSwitch(12, -1, 0, 0, -1);
         return std::string();
       },
       {"Rules.SaveAutoAlarmSwitch(12, -1, 0, 0, -1)"}, ""},
      // RightsService
      {"HasRight", [] { return Said(MP::HasRight(465, 0)); }, {"Rights.HasRight(465, 0, &0)"}, "True"},
      {"HasDataRight", [] { return Said(MP::HasDataRight(17, 40)); }, {"Rights.HasDataRight(17, 40)"}, "True"},
      // FlowService and ApprovalFlow (fetched afresh for each call)
      {"ShowApprovalFlow",
       [] {
         Long id = 15, t = 12, v = 0;
         // The three variables come back as 16, 13 and 1.
         MP::ShowApprovalFlow(id, t, v);
         return Said(id, t, v);
       },
       {"Flow.ShowApprovalFlow(&15, &12, &0)"}, "16 | 13 | 1"},
      {"SubmitForApproval", [f] { return Said(MP::SubmitForApproval(f, 15, 12, 0)); },
       {"Flow.GetApprovalFlow()", "ApprovalFlow.SubmitForApproval(form, 15, 12, 0)"}, "True"},
      {"CancelApproval",
       [] {
         std::string a, b;
         // a and b start empty and come back as "'" each, after the answer.
         std::string r = MP::CancelApproval(15, 12, 0, -1, a, b);
         return Said(r, a, b);
       },
       {"Flow.GetApprovalFlow()", "ApprovalFlow.CancelApproval(15, 12, 0, -1, &\"\", &\"\")"},
       "\"answer\" | \"'\" | \"'\""},
      {"ClearApprovalFlow", [] { return Said(MP::ClearApprovalFlow(15, 1, 0)); },
       {"Flow.GetApprovalFlow()", "ApprovalFlow.ClearApprovalFlow(15, 1, 0)"}, "True"},
      // PublicFormsService, ReportBookService, AccountService
      {"ShowNotebook",
       [] {
         MP::ShowNotebook(7);
         return std::string();
       },
       {"PublicForms.ShowNotebook(7)"}, ""},
      {"ShowStockLedger",
       [] {
         // ShowStockLedger reaches ReportBook.OpenItemReport with its three arguments in the same
         // order.
         MP::ShowStockLedger(2, 0, 33);
         return std::string();
       },
       {"ReportBook.OpenItemReport(2, 0, 33)"}, ""},
      {"ShowAccountMessage", [f] { return Said(MP::ShowAccountMessage(f, "无权", "权限错误", 8240)); },
       {"Account.ShowMessage(form, \"无权\", \"权限错误\", 8240)"}, "4242"},
      {"CheckReceiptNoOnSave", [f] { return Said(MP::CheckReceiptNoOnSave(f, "2024-03-05", 12, "SO", 12, 15, -1, 0)); },
       {"Account.CheckReceiptNo(form, \"2024-03-05\", 12, \"SO\", 12, 15, -1, 0)"}, "4242"},
      {"CheckAutoAlarm", [f] { return Said(MP::CheckAutoAlarm(f, 15, 12, -1)); },
       {"Account.CheckAlarm(form, 15, 12, -1)"}, "-7"},
      // BaseClassService
      {"HandleError",
       [this] {
         // o points at the rights service, which is registered as rights at the start of the test,
         // so the recorded call names it. The wrapper takes three arguments, and the row expects
         // &0 for the host's fourth.
         com::IUnknown* o = MP::mgclsRight.get();
         Long v = 3;
         Long r = MP::HandleError(0, o, v);
         return Said(r, v);
       },
       {"BaseClass.HandleError(0, rights, &3, &0)"}, "4242 | 4"},
      {"AppendMessageLog",
       [] {
         // The wrapper reads the log and writes it back with the text added at the end: the
         // getter's "answer" followed by the new text.
         MP::AppendMessageLog("单价为0.");
         return std::string();
       },
       {"BaseClass.MessageLog()", "BaseClass.MessageLog(\"answer单价为0.\")"}, ""},
      // PublicFunctions (fetched afresh for each call)
      {"StrToLng", [] { return Said(MP::StrToLng("12")); }, {"BaseClass.PublicFunctions()", "Functions.StrToLng(\"12\")"},
       "4242"},
      {"StrToDbl", [] { return Said(MP::StrToDbl("1,234.5")); },
       {"BaseClass.PublicFunctions()", "Functions.StrToDbl(\"1,234.5\")"}, "2.5"},
      {"StrToDate", [] { return Said(MP::StrToDate("2024-03-05")); },
       {"BaseClass.PublicFunctions()", "Functions.StrToDate(\"2024-03-05\")"}, "2.5"},
      {"DecimalFormat", [] { return Said(MP::DecimalFormat(2)); },
       {"BaseClass.PublicFunctions()", "Functions.DecimalFormat(2)"}, "\"answer\""},
      {"GetReceiptInfoField",
       [] {
         // info holds a real tab between 12 and 5. show does not escape it, so the expected text
         // carries the same tab.
         std::string info = "12\t5", value;
         Byte sep = 9;
         bool r = MP::GetReceiptInfoField(info, value, 2, sep);
         return Said(r, info, value, sep);
       },
       {"BaseClass.PublicFunctions()", "Functions.GetReceiptInfoField(&\"12\t5\", &\"\", 2, &9)"},
       "True | \"12\t5'\" | \"'\" | 10"},
      {"RemoveChar", [] { return Said(MP::RemoveChar("单 位", " ")); },
       {"BaseClass.PublicFunctions()", "Functions.RemoveChar(\"单 位\", \" \")"}, "\"answer\""},
      {"ReplaceText", [] { return Said(MP::ReplaceText("a", "b", "aba", -1)); },
       {"BaseClass.PublicFunctions()", "Functions.ReplaceText(\"a\", \"b\", \"aba\", -1)"}, "\"answer\""},
      {"ContainsAnyChar", [] { return Said(MP::ContainsAnyChar("12a", "abc")); },
       {"BaseClass.PublicFunctions()", "Functions.ContainsAnyChar(\"12a\", \"abc\")"}, "True"},
      {"ShowMsg", [] { return Said(MP::ShowMsg(100, "保存吗？", 8228, "保存单据")); },
       {"BaseClass.PublicFunctions()", "Functions.ShowMsg(100, \"保存吗？\", 8228, \"保存单据\")"}, "4242"},
      {"LoadResPicture", [] { return Said(MP::LoadResPicture(2001, 2).Handle); },
       {"BaseClass.PublicFunctions()", "Functions.LoadResPicture(2001, 2)"}, "2001"},
      {"ReleaseResPicture",
       [] {
         // Each drawing and picture wrapper below fetches PublicFunctions first, then reaches its
         // member with its arguments unchanged.
         MP::ReleaseResPicture(2001);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.ReleaseResPicture(2001)"}, ""},
      {"DrawResPicture",
       [] {
         MP::DrawResPicture(100, 10, 20, 1024);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.DrawResPicture(100, 10, 20, 1024)"}, ""},
      {"DrawGridLine",
       [] {
         MP::DrawGridLine(7, 1, 2, 3, 4, 255);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.DrawGridLine(7, 1, 2, 3, 4, 255)"}, ""},
      {"DrawLineInUpdateRect",
       [this] {
         // DrawLineInUpdateRect reaches DrawCellBox, and rect prints by name.
         MP::DrawLineInUpdateRect(7, 1, 2, 3, 4, 5, rect, 6, 7, 8);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.DrawCellBox(7, 1, 2, 3, 4, 5, &rect, 6, 7, 8)"}, ""},
      {"DrawFlatBar",
       [] {
         MP::DrawFlatBar(7, 1, 2, 3, 4, 255, -1);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.DrawFlatBar(7, 1, 2, 3, 4, 255, -1)"}, ""},
      {"DrawDropButton",
       [this] {
         // DrawDropButton reaches DrawCellFrame with the same eleven arguments, and rect prints by
         // name.
         MP::DrawDropButton(7, 1, 2, 285, 4, 5, rect, 6, 7, 8, 9);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.DrawCellFrame(7, 1, 2, 285, 4, 5, &rect, 6, 7, 8, 9)"}, ""},
      {"DrawFrameRect",
       [] {
         MP::DrawFrameRect(100, 1, 2, 3, 4);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.DrawFrameRect(100, 1, 2, 3, 4)"}, ""},
      {"RepaintRect",
       [] {
         Long l = 1, t = 2, r = 3, b = 4;
         // The four edges 1, 2, 3 and 4 come back as 2, 3, 4 and 5 after the answer 4242.
         Long a = MP::RepaintRect(100, l, t, r, b);
         return Said(a, l, t, r, b);
       },
       {"BaseClass.PublicFunctions()", "Functions.RepaintRect(100, &1, &2, &3, &4)"}, "4242 | 2 | 3 | 4 | 5"},
      {"PostKey",
       [] {
         MP::PostKey(100, 8);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.PostKey(100, 8)"}, ""},
      {"LoWordOf", [] { return Said(MP::LoWordOf(0x00140010)); },
       {"BaseClass.PublicFunctions()", "Functions.LoWordOf(1310736)"}, "4242"},
      {"HiWordOf", [] { return Said(MP::HiWordOf(0x00140010)); },
       {"BaseClass.PublicFunctions()", "Functions.HiWordOf(1310736)"}, "4242"},
      {"SetLabelValue",
       [this] {
         // The label prints by its registered name, and the text in quotes.
         MP::SetLabelValue(&label, "单位");
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.SetLabelValue(label, \"单位\")"}, ""},
      {"GetLabelValue", [this] { return Said(MP::GetLabelValue(&label)); },
       {"BaseClass.PublicFunctions()", "Functions.GetLabelValue(label)"}, "\"answer\""},
      {"ApplyFormStyle",
       [f] {
         MP::ApplyFormStyle(f);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.ApplyFormStyle(form)"}, ""},
      {"SaveFormLayout",
       [f] {
         MP::SaveFormLayout(f);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.SaveFormLayout(form)"}, ""},
      {"RestoreFormLayout",
       [f] {
         MP::RestoreFormLayout(f);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.RestoreFormLayout(form)"}, ""},
      {"SetBillMenuState",
       [] {
         MP::SetBillMenuState(12, true);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.SetBillMenuState(12, True)"}, ""},
      {"CopyMenuItem",
       [this] {
         // Both menus print by their registered names, in the order they were passed.
         MP::CopyMenuItem(&menuA, &menuB);
         return std::string();
       },
       {"BaseClass.PublicFunctions()", "Functions.CopyMenuItem(menuA, menuB)"}, ""},
  };

  // Named before the rows run, so the HandleError row records the pointer as rights.
  record.names[MP::mgclsRight.get()] = "rights";
  for (const Row& row : table) {
    // Cleared so that each row is compared only with the calls it made itself.
    record.calls.clear();
    // The call runs before both checks, so every host call it reached is already recorded.
    const std::string said = row.call();
    // Both the host calls and the Said text are compared, and the row's wrapper name tags any
    // failure.
    EXPECT_EQ(record.calls, row.host) << row.wrapper;
    EXPECT_EQ(said, row.said) << row.wrapper;
  }
}

}  // namespace
}  // namespace boundary_test
