// The public members of the two bill windows as a host's own windows reach them: the library loaded
// from its file, its object made by its class factory, the host's services handed over by name, and
// the window objects of NewBillFrom driven by name through IDispatch. What a call did is read where a
// host would see it: in the window the platform shows (by its handle) and in the database.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/com/bstr.h"
#include "platform/ui/input.h"
#include "save/fixture.h"
#include "platform/com/class_factory.h"
#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"
#include "platform/com/server.h"
#include "platform/settings/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "refhost/system_service.h"

namespace boundary_test::members {
namespace {

using com::ComPtr;
using com::IDispatch;
using com::Variant;

// Loads the bill library from its file, gets its object through the class factory under kClsid,
// hands it the host's services by property name, and then asks it for window objects through
// NewBillFrom. The single table test walks its cases in order on that one fixture. A case may
// first change the database, then gets a window, shows a stored or new bill in it, and drives the
// window's members by name through IDispatch. Results are read from the platform form found by the
// window's hWnd, from its GrdCol grid and from the connection. TearDown unloads every window the
// cases made, answering No to any box.
constexpr com::CLSID kClsid = com::guid("{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}");
// The bill kinds passed to NewBillFrom; the cases expect kind 12 to give the window named
// FrmSaleOrder and kind 1 the window named FrmPurchaseOrder.
constexpr long kSale = 12, kPurchase = 1;
// Column indexes of the GrdCol grid that the cases read and write directly, in the same numbering
// WriteGrd takes.
constexpr int kItemCol = 1, kQuantityCol = 16, kCurrAmountCol = 23, kReserveCol = 41;

// A caller's variable passed by reference, as a late-bound caller passes one.
template <class T>
Variant ByRef(T* variable, com::VARTYPE vt) {
  com::VARIANT v;
  com::VariantInit(&v);
  // With VT_BYREF set, byref points at the caller's variable, so the callee writes straight into
  // it; vt must match the variable's real type, or the callee reads or writes the wrong width.
  v.vt = static_cast<com::VARTYPE>(com::VT_BYREF | vt);
  v.byref = variable;
  // The Variant takes over v as it stands; a by-reference VARIANT holds only the pointer, so
  // clearing it leaves the caller's variable alone, and the variable must outlive the call.
  return Variant::attach(v);
}

// An array of texts numbered from `lower`, owned by the test.
struct TextArray {
  // ByRef passes the address of this pointer, so whatever array the callee leaves here is the one
  // Texts reads and the destructor destroys.
  com::SAFEARRAY* array;
  TextArray(com::LONG lower, com::ULONG count, const std::string& fill)
      : array(com::SafeArrayCreateVector(com::VT_BSTR, lower, count)) {
    // Fills every slot from lower up to lower + count - 1 with the same text; for example, lower
    // 1, count 3 and "-" give slots 1, 2 and 3, each holding "-".
    for (com::LONG i = lower; i < lower + static_cast<com::LONG>(count); ++i) {
      com::Bstr text(fill);
      // SafeArrayPutElement stores its own copy of the BSTR, so the temporary Bstr can free its
      // text at the end of each pass.
      com::SafeArrayPutElement(array, &i, text.get());
    }
  }
  // Destroying the array also frees every BSTR it still holds.
  ~TextArray() { com::SafeArrayDestroy(array); }
  // VT_ARRAY | VT_BSTR plus the VT_BYREF flag that ByRef adds: the callee receives a pointer to
  // this SAFEARRAY pointer and can write elements back into the array the test then reads.
  Variant ByRef() { return members::ByRef(&array, com::VT_ARRAY | com::VT_BSTR); }
  std::vector<std::string> Texts() const {
    // upper starts one below lower, so if the bounds cannot be read the loop runs no times and the
    // list comes back empty.
    com::LONG lower = 0, upper = -1;
    com::SafeArrayGetLBound(array, 1, &lower);
    com::SafeArrayGetUBound(array, 1, &upper);
    std::vector<std::string> out;
    for (com::LONG i = lower; i <= upper; ++i) {
      com::Bstr text;
      // SafeArrayGetElement hands out a copy of the BSTR, which the Bstr frees at the end of each
      // pass; the slot's own text stays in the array.
      com::SafeArrayGetElement(array, &i, text.put());
      out.push_back(text.utf8());
    }
    return out;
  }
};

// Owns the settings file, the loaded library, its object and every window made through NewWindow;
// it opens up BoundaryTest's connection, host and responder so the case lambdas, which get the
// fixture by reference, can use them.
class WindowMembersTest : public BoundaryTest {
 public:
  using BoundaryTest::connection;
  using BoundaryTest::host;
  using BoundaryTest::responder;
  using BoundaryTest::MessageLog;

  void SetUp() override {
    BoundaryTest::SetUp();
    // Points the settings store at the fixture's temporary .ini before the library is loaded, so
    // that any setting it reads or writes stays in that file.
    prefs::SetStoreFile(settings.path().string());
    // The library is loaded from its file path, as a host loads it, and loaded() is asserted
    // before any call goes into it.
    server.emplace(com::LoadServer(BRENNICK_LIBRARY));
    ASSERT_TRUE(server->loaded());
    ComPtr<com::IClassFactory> factory;
    // The class factory is asked for under the class ID, and the instance it creates is asked for
    // as IDispatch, the only interface the cases use.
    ASSERT_EQ(server->getClassObject(kClsid, com::IID_IClassFactory, factory.putVoid()), com::S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IDispatch, object.putVoid()), com::S_OK);
    // Each pair is a property name and the host service stored under it; the names are the
    // object's own public property names, passed exactly as they stand.
    const std::pair<const char*, ComPtr<com::IUnknown>> services[] = {
        {"mgclsTemplate", host->Template()},       {"mgclsReportBook", host->ReportBook()},
        {"mfrmMain", host->MainWindow()},           {"mfrmMainOther", host->OwnerWindow()},
        {"mMsgForm", host->MessageForm()},          {"mgclsEniv", host->Environment()},
        {"mgclsSys", host->System()},               {"mgclsBase", host->AccountBase()},
        {"mgclsBusinessPub", host->BusinessRules()}, {"mFilter", host->Filter()},
        {"mgclsFlow", host->Flow()},                {"mgclsBaseClass", host->BaseClass()},
        {"mgclsRight", host->Rights()},             {"mgclsPublicForm", host->PublicForms()},
        {"mgclsAccount", host->Account()},
    };
    // Every service is set by reference before any case asks for a window through NewBillFrom.
    for (const auto& [name, service] : services) com::putRefProperty(object.get(), name, Variant(service.get()));
  }
  void TearDown() override {
    // What a case left changed is dropped as a person at the window would drop it.
    responder->onBox([](const ui::BoxRecord&) { return std::optional<int>(ui::vbNo); });
    // Unload runs on every window still held, including those a case already unloaded itself;
    // because the responder answers No to every box, any question about changes is declined
    // instead of saved.
    for (auto& w : windows) com::call(w.get(), "Unload");
    windows.clear();
    // Releases the windows, then the object, then the library, so that no reference into the
    // library's code is still held once the library is unloaded.
    object.reset();
    server.reset();
    BoundaryTest::TearDown();
  }

  // A new window object of the kind (NewBillFrom), kept for unloading.
  IDispatch* NewWindow(long kind) {
    // The kind goes in as a LONG; the returned dispatch is kept in windows, which holds its
    // reference until TearDown unloads it.
    windows.push_back(com::call(object.get(), "NewBillFrom", {Variant(static_cast<com::LONG>(kind))}).toDispatch());
    return windows.back().get();
  }
  static ui::Form& FormOf(IDispatch* w) {
    // The hWnd property is turned into the platform window it names, and that window must be a
    // Form; if the handle names no such form, the cast gives null and the EXPECT reports it.
    auto* form = dynamic_cast<ui::Form*>(ui::FromHandle(com::getProperty(w, "hWnd").toI4()));
    EXPECT_NE(form, nullptr);
    return *form;
  }
  // The bill lines live in the control named GrdCol on the window's form, and the cast takes it to
  // be a FlexGrid.
  static ui::FlexGrid& Grid(IDispatch* w) { return *dynamic_cast<ui::FlexGrid*>(FormOf(w).FindControl("GrdCol")); }
  std::string Stored(const std::string& sql, const db::Params& params = {}) {
    // Reads a single value through the fixture's connection and returns it as text, so the cases
    // compare stored numbers as strings such as "3000.0/1995.0".
    return connection->Scalar(sql, params).toText();
  }

  // The temporary .ini that SetUp hands to the settings store.
  TempPath settings{".ini"};
  // Optional, so TearDown can unload the library at a chosen point, after the windows and the
  // object are released.
  std::optional<com::Server> server;
  // The library's object; it receives the host's services in SetUp and makes every window.
  ComPtr<IDispatch> object;
  // Every window made in this test, in the order they were made.
  std::vector<ComPtr<IDispatch>> windows;
};

// The failure code of a late-bound call, S_OK when it went through.
com::HRESULT Status(const std::function<void()>& call) {
  // Only com::Error is caught, and its hr is returned, for example DISP_E_UNKNOWNNAME when a name
  // has no DISPID; any other exception still fails the test.
  try {
    call();
    return com::S_OK;
  } catch (const com::Error& e) {
    return e.hr();
  }
}

// One row per member: which window, which bill it shows (0: a new bill, else the stored ID), the call,
// and what the host gets back and sees.
struct MemberCase {
  const char* what;
  // The kind passed to NewBillFrom, either kSale or kPurchase.
  long kind;
  long bill;  // below 0: not shown
  const char* before;  // stored data the case starts from, or nullptr
  // Runs once the bill is shown and events are pumped; it gets the fixture, for the connection,
  // host and responder, and the window.
  std::function<void(WindowMembersTest&, IDispatch*)> check;
};

// All cases share one fixture, so a case sees whatever earlier cases stored, and earlier windows
// stay open until TearDown.
TEST_F(WindowMembersTest, EveryPublicMemberAnswersAHostByNameWithItsArgumentTypes) {
  using T = WindowMembersTest;
  const std::vector<MemberCase> cases{
      {"Name and the shown bill's ID, number and fields", kSale, 1, nullptr,
       [](T&, IDispatch* w) {
         EXPECT_EQ(com::getProperty(w, "Name").toString(), "FrmSaleOrder");
         EXPECT_EQ(com::call(w, "getID").toI4(), 1);
         // The field index goes in as a SHORT, the argument type the case passes to getFieldID and
         // GetFID.
         EXPECT_EQ(com::call(w, "getFieldID", {Variant(com::SHORT{9})}).toI4(), 1);  // currency
         EXPECT_EQ(com::call(w, "GetFID", {Variant(com::SHORT{4})}).toI4(), 1);      // employee
         EXPECT_TRUE(com::getProperty(w, "Visible").toBool());
         EXPECT_FALSE(com::getProperty(w, "blnIsLoading").toBool());
         // strNewReceiptNO is one of the window's public fields, read here as a property by name.
         EXPECT_EQ(com::getProperty(w, "strNewReceiptNO").toString(), "XS0001");
       }},
      {"purchase: its name for the ID, and the sale window's own members are not there", kPurchase, 1, nullptr,
       [](T&, IDispatch* w) {
         EXPECT_EQ(com::getProperty(w, "Name").toString(), "FrmPurchaseOrder");
         EXPECT_EQ(com::call(w, "lngNowBillID").toI4(), 1);
         EXPECT_EQ(com::call(w, "getID").toI4(), 1);
         // dispidOf only asks the object for the name's DISPID, so a missing member shows up
         // without running anything; Status turns the failure into its HRESULT.
         for (const char* saleOnly : {"Calculate", "GetFID", "InitCreditMessage", "BuildCreditNoteMsg"})
           EXPECT_EQ(Status([&] { com::dispidOf(w, saleOnly); }), com::DISP_E_UNKNOWNNAME) << saleOnly;
       }},
      {"sale: the purchase window's own members are not there", kSale, 0, nullptr,
       [](T&, IDispatch* w) {
         // Each of these names belongs to the purchase window, and the sale window must not answer
         // for any of them.
         for (const char* purchaseOnly :
              {"lngNowBillID", "DblGetPrice", "DblGetDiscRate", "ReCountQuantity", "GetOtherBillInfo"})
           EXPECT_EQ(Status([&] { com::dispidOf(w, purchaseOnly); }), com::DISP_E_UNKNOWNNAME) << purchaseOnly;
       }},
      {"GetCurrentItemInfo fills the caller's two variables", kPurchase, 1, nullptr,
       [](T&, IDispatch* w) {
         // Makes row 2 the grid's current row before the call, so that row's item and unit are
         // what should come back.
         Grid(w).Row(2);
         // Both variables start at -1, so a call that leaves them untouched fails the checks;
         // VT_I4 matches the width of com::LONG.
         com::LONG item = -1, unit = -1;
         EXPECT_TRUE(com::call(w, "GetCurrentItemInfo", {ByRef(&item, com::VT_I4), ByRef(&unit, com::VT_I4)}).toBool());
         EXPECT_EQ(item, 5);
         EXPECT_EQ(unit, 1);
       }},
      {"the public fields are written by name", kSale, 0, nullptr,
       [](T&, IDispatch* w) {
         com::putProperty(w, "strNewReceiptNO", Variant("XS 0099"));
         EXPECT_EQ(com::getProperty(w, "strNewReceiptNO").toString(), "XS 0099");
         com::putProperty(w, "blnIsLoading", Variant(true));
         EXPECT_TRUE(com::getProperty(w, "blnIsLoading").toBool());
         com::putProperty(w, "blnIsLoading", Variant(false));
         // Visible is checked on the platform form rather than by reading the property back, which
         // proves the write reached the window that is shown.
         com::putProperty(w, "Visible", Variant(false));
         EXPECT_FALSE(FormOf(w).Visible());
       }},
      {"InsertARow puts a blank line before the current one", kSale, 0, nullptr,
       [](T&, IDispatch* w) {
         ui::FlexGrid& grid = Grid(w);
         // The row count is taken before the call, so one extra row shows exactly one line was
         // inserted.
         const long rows = grid.Rows();
         com::call(w, "InsertARow", {Variant(true)});
         EXPECT_EQ(grid.Rows(), rows + 1);
       }},
      {"WriteGrd writes a cell, SaveBill stores it", kPurchase, 1, nullptr,
       [](T& t, IDispatch* w) {
         // The arguments go in the order WriteGrd takes them: the text, row 1, then column
         // kReserveCol.
         com::call(w, "WriteGrd", {Variant("加急"), Variant(1), Variant(kReserveCol)});
         EXPECT_EQ(Grid(w).TextMatrix(1, kReserveCol), "加急");
         EXPECT_TRUE(com::call(w, "SaveBill").toBool());
         EXPECT_EQ(t.Stored("SELECT strReserve1 FROM PurchaseOrderDetail WHERE lngPurchaseOrderDetailID = 11"), "加急");
       }},
      {"prices and discount rates of a supplier", kPurchase, 0, nullptr,
       [](T&, IDispatch* w) {
         // Each question goes in as supplier ID, item ID and 1, and the answer is read as a
         // double.
         const auto ask = [&](const char* member, int supplier, int item) {
           return com::call(w, member, {Variant(supplier), Variant(item), Variant(1)}).toR8();
         };
         EXPECT_DOUBLE_EQ(ask("DblGetPrice", 4, 1), 226);      // the supplier's price list
         EXPECT_DOUBLE_EQ(ask("DblGetPrice", 4, 2), 650);      // the item's latest purchase price
         EXPECT_DOUBLE_EQ(ask("DblGetDiscRate", 4, 5), 98);    // the price list
         EXPECT_DOUBLE_EQ(ask("DblGetDiscRate", 3, 2), 98);    // the supplier's own rate
         EXPECT_DOUBLE_EQ(ask("DblGetDiscRate", 9, 2), 0);     // neither
       }},
      {"GetOtherBillInfo copies a row into the caller's array", kPurchase, 0, nullptr,
       [](T&, IDispatch* w) {
         // Three slots numbered from 1, each holding "-", so any slot the call does not fill still
         // reads "-".
         TextArray texts(1, 3, "-");
         // The statement binds ?1 to the ID argument, 2 here; its two columns are expected in
         // slots 1 and 2, while slot 3 keeps its "-".
         EXPECT_TRUE(com::call(w, "GetOtherBillInfo",
                               {Variant("SELECT strItemCode, strItemName FROM Item WHERE lngItemID = ?1"), Variant(2),
                                texts.ByRef(), Variant(1)})
                         .toBool());
         EXPECT_EQ(texts.Texts(), (std::vector<std::string>{"A001", "办公椅", "-"}));
         TextArray none(1, 2, "-");
         // This call answers False and must leave both slots as they were.
         EXPECT_FALSE(com::call(w, "GetOtherBillInfo",
                                {Variant("SELECT strItemCode FROM Item WHERE lngItemID = ?1"), Variant(1), none.ByRef(),
                                 Variant(99)})
                          .toBool());
         EXPECT_EQ(none.Texts(), (std::vector<std::string>{"-", "-"}));
         TextArray tooShort(1, 1, "-");
         // Called with only three arguments and two columns for a one-slot array, the member fails
         // with DISP_E_BADINDEX, and the one slot must still read "-".
         EXPECT_EQ(Status([&] {
                     com::call(w, "GetOtherBillInfo",
                               {Variant("SELECT strItemCode, strItemName FROM Item"), Variant(2), tooShort.ByRef()});
                   }),
                   com::DISP_E_BADINDEX);
         EXPECT_EQ(tooShort.Texts(), (std::vector<std::string>{"-"}));
       }},
      {"GetOtherBillInfo reads and never writes: a statement that does more is answered False", kPurchase, 0,
       nullptr,
       [](T& t, IDispatch* w) {
         // The file an ATTACH statement in the loop would add; the database count taken before the
         // loop shows whether anything was attached.
         const std::string attached = ::testing::TempDir() + "other-bill-info.db";
         const std::string databases = t.Stored("SELECT COUNT(*) FROM pragma_database_list");
         // Every statement does more than read: it deletes, updates, attaches or changes a
         // setting. Each must answer False and leave the slot at "-".
         for (const std::string& statement :
              {std::string("DELETE FROM Item WHERE lngItemID = ?1 RETURNING strItemCode"),
               std::string("UPDATE Item SET strItemName = 'x' WHERE lngItemID = ?1 RETURNING strItemName"),
               "ATTACH '" + attached + "' AS other", std::string("PRAGMA foreign_keys = OFF")}) {
           TextArray texts(1, 1, "-");
           EXPECT_FALSE(com::call(w, "GetOtherBillInfo", {Variant(statement), Variant(1), texts.ByRef(), Variant(2)})
                            .toBool())
               << statement;
           EXPECT_EQ(texts.Texts(), std::vector<std::string>{"-"}) << statement;
         }
         // Item 2 is unchanged, no database was added, and foreign keys are still on, so none of
         // the statements took effect.
         EXPECT_EQ(t.Stored("SELECT strItemCode || '|' || strItemName FROM Item WHERE lngItemID = 2"), "A002|文件柜");
         EXPECT_EQ(t.Stored("SELECT COUNT(*) FROM pragma_database_list"), databases) << "nothing attached";
         EXPECT_EQ(t.Stored("PRAGMA foreign_keys"), "1");
       }},
      {"ReCountQuantity counts a plan line from the orders", kPurchase, 0, nullptr,
       [](T& t, IDispatch* w) {
         t.connection->Execute("UPDATE PurchaseOrderDetail SET lngPurchasePlanDetailID = 1 WHERE lngPurchaseOrderDetailID = 12");
         // The same plan list ",1" is counted twice: with 150 the case expects an executed
         // quantity of 0, and with 151 it expects 10.0 and the line marked closed.
         EXPECT_TRUE(com::call(w, "ReCountQuantity", {Variant(",1"), Variant(150), Variant("")}).toBool());
         EXPECT_EQ(t.Stored("SELECT dblExecQuantity FROM PurchasePlanDetail WHERE lngPurchasePlanDetailID = 1"), "0");
         EXPECT_TRUE(com::call(w, "ReCountQuantity", {Variant(",1"), Variant(151), Variant("")}).toBool());
         EXPECT_EQ(t.Stored("SELECT dblExecQuantity || '/' || blnIsClose FROM PurchasePlanDetail WHERE "
                            "lngPurchasePlanDetailID = 1"),
                   "10.0/1");
       }},
      {"ResponseMessage serves the messages it knows", kSale, 0, nullptr,
       [](T& t, IDispatch* w) {
         auto control = t.host->SystemObject().MainControlOf(&FormOf(w));
         // Message 1 is posted before 77; afterwards only 77 is left, so ResponseMessage took 1
         // and left the message it does not serve.
         control->Post(1);
         control->Post(77);
         com::call(w, "ResponseMessage");
         EXPECT_EQ(control->Messages(), (std::vector<host::Long>{77}));
       }},
      {"an approved bill takes no line, cell, deletion or recalculation", kSale, 1, nullptr,
       [](T& t, IDispatch* w) {
         ui::FlexGrid& grid = Grid(w);
         const long rows = grid.Rows();
         const std::string quantity = grid.TextMatrix(1, kQuantityCol), amount = grid.TextMatrix(1, kCurrAmountCol);
         com::call(w, "InsertARow", {Variant(true)});
         com::call(w, "WriteGrd", {Variant("30"), Variant(1), Variant(kQuantityCol)});
         // The amount is set directly on the grid, past the window's members, so any recalculation
         // by Calculate would show as a change from "1".
         grid.TextMatrix(1, kCurrAmountCol, "1");
         // Calculate's third argument is passed by reference here, so it needs a VARIANT_BOOL
         // variable, which starts false.
         com::VARIANT_BOOL no = com::VARIANT_FALSE;
         com::call(w, "Calculate", {Variant(1), Variant(kQuantityCol), ByRef(&no, com::VT_BOOL), Variant(false),
                                    Variant(false)});
         EXPECT_FALSE(com::call(w, "blnDeleteARow", {Variant(1)}).toBool());
         EXPECT_EQ(grid.Rows(), rows);
         EXPECT_EQ(grid.TextMatrix(1, kQuantityCol), quantity);
         EXPECT_EQ(grid.TextMatrix(1, kCurrAmountCol), "1");
         // Puts the original amount back, so the window holds no change when it is unloaded.
         grid.TextMatrix(1, kCurrAmountCol, amount);
         // Boxes are counted before Unload, so the check after it sees any box that closing asked.
         const std::size_t boxes = t.responder->boxes().size();
         com::call(w, "Unload");
         EXPECT_EQ(t.responder->boxes().size(), boxes) << "nothing changed, nothing to ask";
       }},
      {"WriteGrd and Calculate recalculate a line, SaveBill stores it", kSale, 2,
       "UPDATE SaleOrder SET lngOperatorID = 1 WHERE lngSaleOrderID = 2",
       [](T& t, IDispatch* w) {
         // 2,000 kg at 0.70 less 5%: the host's worksheet makes it 3,000 kg.
         ui::FlexGrid& grid = Grid(w);
         // Working from the figures in the comment above: 3000 × 0.70 = 2,100, and 5% of that is
         // 105, so 2,100 − 105 = 1,995.00.
         com::call(w, "WriteGrd", {Variant("3000"), Variant(1), Variant(kQuantityCol)});
         // This time the third argument is a plain false, passed by value rather than by reference
         // as in the approved-bill case.
         com::call(w, "Calculate", {Variant(1), Variant(kQuantityCol), Variant(false), Variant(false), Variant(false)});
         EXPECT_EQ(grid.TextMatrix(1, kCurrAmountCol), "1,995.00");
         EXPECT_TRUE(com::call(w, "SaveBill").toBool());
         EXPECT_EQ(t.Stored("SELECT dblQuantity || '/' || dblCurrAmount FROM SaleOrderDetail WHERE lngSaleOrderDetailID = 3"),
                   "3000.0/1995.0");
         EXPECT_TRUE(com::call(w, "blnDeleteARow", {Variant(1)}).toBool());
         // Row 0 is the grid's header row, so asking to delete it answers False.
         EXPECT_FALSE(com::call(w, "blnDeleteARow", {Variant(0)}).toBool()) << "the header row is no line";
       }},
      {"SaveBill takes the input left open first; a value it refuses answers False", kPurchase, 1, nullptr,
       [](T& t, IDispatch* w) {
         // Clicks the memo field, moves to its end and types, leaving the edit open when SaveBill
         // is called; the stored note shows the open input was taken in first.
         ui::input::click(*FormOf(w).FindControl("lblMemo", 1));
         ui::input::press(ui::key::End);
         ui::input::typeText("（待确认）");
         EXPECT_TRUE(com::call(w, "SaveBill").toBool());
         EXPECT_EQ(t.Stored("SELECT strNote FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"),
                   "为销售订单XS0001备货（待确认）");
         // Leaves a date the calendar does not have, February 30, open in field label 3 when
         // SaveBill is called.
         ui::input::click(*FormOf(w).FindControl("lblField", 3));
         ui::input::typeText("2026-02-30");
         // The refusal box is answered OK ahead of time; afterwards the stored date must still be
         // 2026-03-12.
         t.responder->answer(ui::vbOK);
         EXPECT_FALSE(com::call(w, "SaveBill").toBool());
         ASSERT_FALSE(t.responder->boxes().empty());
         EXPECT_EQ(t.responder->boxes().back().text, "日期格式非法，请重新输入！");
         EXPECT_EQ(t.Stored("SELECT strDate FROM PurchaseOrder WHERE lngPurchaseOrderID = 1"), "2026-03-12");
         // The host unloads the window: the refusal is said once more, and No closes it without the date.
         ui::Form& form = FormOf(w);
         // The responder gives its answers in order, one per box that closing shows.
         t.responder->answer({ui::vbOK, ui::vbNo});
         com::call(w, "Unload");
         // form was taken before Unload; IsLoaded false shows the window closed even though its
         // date was never accepted.
         EXPECT_FALSE(form.IsLoaded());
       }},
      {"WriteForm refuses the bill of a record that is no text, whichever object fills it", kSale, -1, nullptr,
       [](T& t, IDispatch* w) {
         // The number of sale orders before the calls, compared at the end.
         const std::string orders = t.Stored("SELECT COUNT(*) FROM SaleOrder");
         // A record built by the save test helpers, which WriteForm is expected to accept with 1.
         const std::string first = save_test::SaleLine(1, 2, 1, 1, 904, "XS0601").text();
         EXPECT_EQ(com::call(w, "WriteForm", {Variant(first)}).toI2(), 1);
         // A second record with field 27 set, turned into UTF-16 so that a lone high surrogate,
         // 0xD800, can be put just before that field's text; a string like this has no valid UTF-8
         // form.
         std::u16string broken =
             com::utf8ToUtf16(save_test::SaleLine(2, 2, 1, 1, 904, "XS0601").set(27, "备注").text());
         broken.insert(broken.find(u"备注"), 1, char16_t{0xD800});
         EXPECT_EQ(com::call(w, "WriteForm", {Variant(com::Bstr{std::u16string_view(broken)})}).toI2(), 0);
         // Once a record has been refused, SaveAddBill answers 0, and the order count is
         // unchanged, so the record accepted before it is not stored either.
         EXPECT_EQ(com::call(w, "SaveAddBill").toI2(), 0);
         EXPECT_EQ(t.Stored("SELECT COUNT(*) FROM SaleOrder"), orders) << "not the line filled before it";
         // The refusal is expected in the message log the host keeps, and the whole log is printed
         // if it is missing.
         EXPECT_NE(t.MessageLog().find("记录不是有效的文本"), std::string::npos) << t.MessageLog();
       }},
      {"the rights read by name: a host lowers blnEdit and raises it back, never past the rights", kSale, 0, nullptr,
       [](T&, IDispatch* w) {
         ui::FlexGrid& grid = Grid(w);
         EXPECT_TRUE(com::getProperty(w, "blnEdit").toBool());
         EXPECT_TRUE(com::getProperty(w, "mblnHaveViewRight").toBool()) << "a new bill is seen in full";
         // mblnHaveViewRight cannot be written by name; any failure code passes the check.
         EXPECT_NE(Status([&] { com::putProperty(w, "mblnHaveViewRight", Variant(true)); }), com::S_OK);
         ui::Window& contract = *FormOf(w).FindControl("cmdButton", 13);
         EXPECT_TRUE(contract.Enabled());
         com::putProperty(w, "blnEdit", Variant(false));
         EXPECT_FALSE(com::getProperty(w, "blnEdit").toBool());
         EXPECT_FALSE(contract.Enabled()) << "lowered: the contract button would add lines";
         const long rows = grid.Rows();
         com::call(w, "InsertARow", {Variant(true)});
         EXPECT_EQ(grid.Rows(), rows) << "lowered: the bill takes no line";
         // Raising blnEdit again, within the rights of a new bill, turns the contract button back
         // on and lets InsertARow add one line.
         com::putProperty(w, "blnEdit", Variant(true));
         EXPECT_TRUE(com::getProperty(w, "blnEdit").toBool());
         EXPECT_TRUE(contract.Enabled());
         com::call(w, "InsertARow", {Variant(true)});
         EXPECT_EQ(grid.Rows(), rows + 1);
       }},
      {"another maker's bill: viewed in full, and blnEdit is not raised", kSale, 2,
       "UPDATE SaleOrder SET lngOperatorID = 2 WHERE lngSaleOrderID = 2",
       [](T&, IDispatch* w) {
         EXPECT_TRUE(com::getProperty(w, "mblnHaveViewRight").toBool());
         EXPECT_FALSE(com::getProperty(w, "blnEdit").toBool());
         // On a bill made by another operator, writing True leaves blnEdit reading False.
         com::putProperty(w, "blnEdit", Variant(true));
         EXPECT_FALSE(com::getProperty(w, "blnEdit").toBool());
       }},
      {"the reserved number's date and the automatic price switch are read and written by name", kPurchase, 0,
       nullptr,
       [](T&, IDispatch* w) {
         EXPECT_EQ(com::getProperty(w, "NewReceiptDate").toString(), "2026-03-20");
         // A date written without leading zeros is accepted and read back in the padded form
         // 2026-03-21.
         com::putProperty(w, "NewReceiptDate", Variant("2026-3-21"));
         EXPECT_EQ(com::getProperty(w, "NewReceiptDate").toString(), "2026-03-21");
         // An impossible date fails with DISP_E_TYPEMISMATCH and leaves the date that was set
         // before.
         EXPECT_EQ(Status([&] { com::putProperty(w, "NewReceiptDate", Variant("2026-02-30")); }),
                   com::DISP_E_TYPEMISMATCH);
         EXPECT_EQ(com::getProperty(w, "NewReceiptDate").toString(), "2026-03-21");
         com::putProperty(w, "NewReceiptDate", Variant("2026-03-20"));  // the number is given back for it
         // The automatic price switch starts False for this window and takes True by name.
         EXPECT_FALSE(com::getProperty(w, "mblnAutoQuerryPrice").toBool());
         com::putProperty(w, "mblnAutoQuerryPrice", Variant(true));
         EXPECT_TRUE(com::getProperty(w, "mblnAutoQuerryPrice").toBool());
       }},
      {"InitCreditMessage and BuildCreditNoteMsg show the customer's credit", kSale, 0,
       "INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting, strTypeName) "
       "VALUES (0, '单据开关设置', '12-1-CM', 'True', 'Boolean')",
       [](T&, IDispatch* w) {
         // The setting row inserted before the window was made switches this on; the label is then
         // expected to show the customer's credit.
         com::call(w, "InitCreditMessage", {Variant(1)});
         com::call(w, "BuildCreditNoteMsg");
         auto* note = dynamic_cast<ui::Label*>(FormOf(w).FindControl("lblNote", 1));
         ASSERT_NE(note, nullptr);
         // rfind starting at position 0 returns 0 only when the caption begins with the prefix.
         EXPECT_EQ(note->Caption().rfind("信用额度:", 0), 0u) << note->Caption();
       }},
  };
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs the case's statement on the shared connection before the window is made, so the window
    // loads the changed data.
    if (c.before) connection->Execute(c.before);
    IDispatch* w = NewWindow(c.kind);
    // A bill below 0: the window is filled unseen, as a host imports.
    if (c.bill > 0) com::call(w, "ShowAOldBill", {Variant(static_cast<com::LONG>(c.bill))});
    else if (c.bill == 0) com::call(w, "ShowANewBill");
    // Pumps pending events, so the shown bill has settled before the check reads the form.
    ui::DoEvents();
    c.check(*this, w);
  }
}

}  // namespace
}  // namespace boundary_test::members
