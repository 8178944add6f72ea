/*
 * Exposes the sale and purchase order windows to a COM host as dual objects, each owning one
 * window created with it. Every member forwards to the window inside Guarded, which turns any
 * exception into a failed HRESULT, and members with a result go through Answer, which clears that
 * result first. A late-bound host finds members through dispatch maps built from each kind's own
 * entries plus the shared list. When an object is released while its window is still loaded, the
 * window moves to a static list until a later release finds it unloaded. NewBillWindowObject picks
 * the kind by receipt type.
 */
#include "boundary/bill_window_object.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "boundary/library_module.h"
#include "platform/com/class_factory.h"
#include "platform/com/dispatch_map.h"
#include "platform/com/safearray.h"
#include "platform/text/date.h"
#include "purchase_order/frm_purchase_order.h"
#include "sale_order/frm_sale_order.h"

namespace brennick {

namespace {

using com::HRESULT;
using com::VARIANT;
using com::VARIANT_BOOL;
using com::VARTYPE;

// The work runs with any exception, including ones not derived from std::exception, caught and
// handed to reportException with `source` naming the object; being noexcept, nothing escapes to
// the COM caller.
template <class F>
HRESULT Guarded(const char* source, F&& work) noexcept {
  try {
    work();
    return com::S_OK;
  } catch (...) {
    return com::reportException(source);
  }
}

// A loaded window outlives the last reference to its object, as a loaded form outlives the variables
// that named it; it goes once it has been unloaded.
std::vector<std::unique_ptr<ui::Form>>& LoadedOrphans() {
  // Function-local, so the list is built on first use and shared by every object of both kinds.
  static std::vector<std::unique_ptr<ui::Form>> windows;
  return windows;
}

void KeepWhileLoaded(std::unique_ptr<ui::Form> window) {
  auto& windows = LoadedOrphans();
  // Pruning happens only here, so an unloaded window stays in the list until the next object is
  // released.
  std::erase_if(windows, [](const std::unique_ptr<ui::Form>& w) { return !w->IsLoaded(); });
  // A null window or one no longer loaded is not kept and is destroyed when `window` goes out of
  // scope.
  if (window && window->IsLoaded()) windows.push_back(std::move(window));
}

VARIANT_BOOL Vb(bool b) { return com::toVariantBool(b); }

// What both window objects do alike; ShowANewBill and the members one kind alone has differ.
template <class Window, class I>
class WindowObject : public com::DualObject<I> {
 public:
  WindowObject(const char* source) : source_(source), window_(std::make_unique<Window>()) {}
  // After this move window_ is null; the window survives only if KeepWhileLoaded finds it loaded.
  ~WindowObject() override { KeepWhileLoaded(std::move(window_)); }

  HRESULT ShowAOldBill(com::LONG ActivityID, ModuleType modtype) override {
    return Guarded(source_, [&] { window_->ShowAOldBill(ActivityID, modtype); });
  }
  HRESULT GetANewBill() override {
    return Guarded(source_, [&] { window_->GetANewBill(); });
  }
  HRESULT WriteForm(com::BSTR strReceiptInfo, com::SHORT* result) override {
    // The record goes through WriteReceiptRecord, so a record that is not valid text is refused by
    // the window rather than failing the call.
    return Answer(result, [&] { return WriteReceiptRecord(*window_, strReceiptInfo); });
  }
  HRESULT SaveAddBill(com::SHORT* result) override {
    return Answer(result, [&] { return window_->SaveAddBill(); });
  }
  HRESULT get_hWnd(com::LONG* result) override {
    return Answer(result, [&] { return window_->hWnd(); });
  }
  HRESULT Unload() override {
    return Guarded(source_, [&] { ui::Unload(*window_); });
  }
  HRESULT InsertARow(VARIANT_BOOL blnBeforeOrAppend) override {
    return Guarded(source_, [&] {
      // Rows are inserted only while the window TakesEverything; otherwise the call returns S_OK
      // having done nothing, as WriteGrd and Calculate do.
      if (window_->TakesEverything()) window_->InsertARow(com::fromVariantBool(blnBeforeOrAppend));
    });
  }
  HRESULT getFieldID(com::SHORT Index, com::LONG* result) override {
    return Answer(result, [&] { return window_->getFieldID(Index); });
  }
  HRESULT getID(com::LONG* result) override {
    return Answer(result, [&] { return window_->getID(); });
  }
  HRESULT WriteGrd(com::BSTR strText, com::LONG lngRow, com::LONG lngCol) override {
    return Guarded(source_, [&] {
      if (window_->TakesEverything()) window_->WriteGrd(com::utf8FromBstr(strText), lngRow, lngCol);
    });
  }
  HRESULT GetCurrentItemInfo(com::LONG* lngItemID, com::LONG* lngUnitID, VARIANT_BOOL* result) override {
    // The two in-out arguments are checked here because Answer checks only `result`.
    if (!lngItemID || !lngUnitID) return com::E_POINTER;
    return Answer(result, [&] {
      // The caller's values go in and are copied back whether or not the item was found.
      host::Long item = *lngItemID, unit = *lngUnitID;
      const bool found = window_->GetCurrentItemInfo(item, unit);
      *lngItemID = item;
      *lngUnitID = unit;
      return Vb(found);
    });
  }
  HRESULT blnDeleteARow(com::LONG lngRow, VARIANT_BOOL* result) override {
    // Short-circuits to false without asking the window to delete when it does not
    // TakesEverything.
    return Answer(result, [&] { return Vb(window_->TakesEverything() && window_->blnDeleteARow(lngRow)); });
  }
  HRESULT SaveBill(VARIANT_BOOL* result) override {
    return Answer(result, [&] { return Vb(window_->SaveBill()); });
  }
  HRESULT ResponseMessage() override {
    return Guarded(source_, [&] { window_->ResponseMessage(); });
  }
  HRESULT get_Name(com::BSTR* result) override {
    return Answer(result, [&] { return com::bstrFromUtf8(window_->Name()); });
  }
  HRESULT get_Visible(VARIANT_BOOL* result) override {
    return Answer(result, [&] { return Vb(window_->Visible()); });
  }
  HRESULT put_Visible(VARIANT_BOOL value) override {
    return Guarded(source_, [&] { window_->Visible(com::fromVariantBool(value)); });
  }
  HRESULT get_blnIsLoading(VARIANT_BOOL* result) override {
    return Answer(result, [&] { return Vb(window_->blnIsLoading); });
  }
  HRESULT put_blnIsLoading(VARIANT_BOOL value) override {
    return Guarded(source_, [&] { window_->blnIsLoading = com::fromVariantBool(value); });
  }
  HRESULT get_strNewReceiptNO(com::BSTR* result) override {
    return Answer(result, [&] { return com::bstrFromUtf8(window_->strNewReceiptNO); });
  }
  HRESULT put_strNewReceiptNO(com::BSTR value) override {
    return Guarded(source_, [&] { window_->strNewReceiptNO = com::utf8FromBstr(value); });
  }
  HRESULT get_blnEdit(VARIANT_BOOL* result) override {
    return Answer(result, [&] { return Vb(window_->blnEdit); });
  }
  HRESULT put_blnEdit(VARIANT_BOOL value) override {
    // Unlike the other puts, blnEdit is set through HostSetsEdit rather than by assigning the
    // field.
    return Guarded(source_, [&] { window_->HostSetsEdit(com::fromVariantBool(value)); });
  }
  HRESULT get_NewReceiptDate(com::BSTR* result) override {
    return Answer(result, [&] { return com::bstrFromUtf8(window_->NewReceiptDate); });
  }
  HRESULT put_NewReceiptDate(com::BSTR value) override {
    return Guarded(source_, [&] {
      const std::string text = com::utf8FromBstr(value);
      // An empty text clears the date; any other text must parse and is stored in txt::Format's
      // form, and one that does not parse throws a com::Error that Guarded passes to
      // reportException.
      if (text.empty()) {
        window_->NewReceiptDate.clear();
        return;
      }
      const auto date = txt::TryParseDate(text);
      if (!date) throw com::Error(com::DISP_E_TYPEMISMATCH, "NewReceiptDate: \"" + text + "\" is no date");
      window_->NewReceiptDate = txt::Format(*date);
    });
  }
  HRESULT get_mblnHaveViewRight(VARIANT_BOOL* result) override {
    return Answer(result, [&] { return Vb(window_->mblnHaveViewRight()); });
  }
  HRESULT get_mblnAutoQuerryPrice(VARIANT_BOOL* result) override {
    return Answer(result, [&] { return Vb(window_->mblnAutoQuerryPrice); });
  }
  HRESULT put_mblnAutoQuerryPrice(VARIANT_BOOL value) override {
    return Guarded(source_, [&] { window_->mblnAutoQuerryPrice = com::fromVariantBool(value); });
  }

 protected:
  // A member with a result: the result is cleared first, so that a failure gives nothing back.
  template <class T, class F>
  HRESULT Answer(T* result, F&& work) {
    // A null result gives E_POINTER without running the work. Otherwise the result is set to zero,
    // false or null before the work runs, so a failed get_hWnd leaves 0.
    if (!result) return com::E_POINTER;
    *result = T{};
    // The work's value is converted to the out type, so a bool from Vb or a window's long lands in
    // the interface's own type.
    return Guarded(source_, [&] { *result = static_cast<T>(work()); });
  }

  const char* source_;
  std::unique_ptr<Window> window_;
};

class SaleWindowObject : public WindowObject<FrmSaleOrder, _FrmSaleOrder> {
 public:
  SaleWindowObject() : WindowObject("Brennick.FrmSaleOrder") {}
  HRESULT ShowANewBill(com::LONG CurrentActivityID, VARIANT_BOOL blnGetBillNo, ModuleType moduleType) override {
    return Guarded(source_, [&] {
      window_->ShowANewBill(CurrentActivityID, com::fromVariantBool(blnGetBillNo), moduleType);
    });
  }
  HRESULT Calculate(com::LONG lngRow, com::LONG lngCol, VARIANT_BOOL* blnCalculatePrice, VARIANT_BOOL* blnCalculateDisc,
                    VARIANT_BOOL* blnByFrmCalcDIsc) override {
    // All three flags are read in, possibly changed by Calculate, and written back; when the
    // window does not TakesEverything they go back unchanged.
    if (!blnCalculatePrice || !blnCalculateDisc || !blnByFrmCalcDIsc) return com::E_POINTER;
    return Guarded(source_, [&] {
      bool price = com::fromVariantBool(*blnCalculatePrice), disc = com::fromVariantBool(*blnCalculateDisc),
           byWorksheet = com::fromVariantBool(*blnByFrmCalcDIsc);
      if (window_->TakesEverything()) window_->Calculate(lngRow, lngCol, price, disc, byWorksheet);
      *blnCalculatePrice = Vb(price);
      *blnCalculateDisc = Vb(disc);
      *blnByFrmCalcDIsc = Vb(byWorksheet);
    });
  }
  HRESULT GetFID(com::SHORT Index, com::LONG* result) override {
    return Answer(result, [&] { return window_->GetFID(Index); });
  }
  HRESULT InitCreditMessage(com::LONG lngCustomerID) override {
    return Guarded(source_, [&] { window_->InitCreditMessage(lngCustomerID); });
  }
  HRESULT BuildCreditNoteMsg() override {
    return Guarded(source_, [&] { window_->BuildCreditNoteMsg(); });
  }
};

// The texts of a caller's array, numbered from 1, as GetOtherBillInfo fills them: the array must hold
// elements 1 .. count and be one of texts or of variants.
class TextArray {
 public:
  TextArray(VARIANT& holder, com::LONG count) : holder_(holder) {
    // The element type is the variant type with the array bit removed; only arrays of BSTR or of
    // VARIANT pass.
    const VARTYPE element = holder.vt & ~com::VT_ARRAY;
    if (!(holder.vt & com::VT_ARRAY) || !holder.parray || (element != com::VT_BSTR && element != com::VT_VARIANT))
      throw com::Error(com::DISP_E_TYPEMISMATCH, "varArr is not an array of texts");
    texts_ = element == com::VT_BSTR;
    com::LONG lower = 0, upper = -1;
    com::check(com::SafeArrayGetLBound(holder.parray, 1, &lower));
    com::check(com::SafeArrayGetUBound(holder.parray, 1, &upper));
    // The array must cover 1 .. count; with count 0 or less no bound is checked. For count 5,
    // bounds 0..5 pass, 0..4 fail naming element 5, and 2..6 fail naming element 1.
    if (count > 0 && (lower > 1 || upper < count))
      throw com::Error(com::DISP_E_BADINDEX, "varArr has no element " + std::to_string(lower > 1 ? 1 : count));
  }
  std::string Get(com::LONG index) const {
    if (texts_) {
      com::Bstr text;
      com::check(com::SafeArrayGetElement(holder_.parray, &index, text.put()));
      return text.utf8();
    }
    com::Variant value;
    com::check(com::SafeArrayGetElement(holder_.parray, &index, value.put()));
    // An empty variant element reads as an empty string.
    return value.isEmpty() ? std::string() : value.toString();
  }
  void Put(com::LONG index, const std::string& text) {
    // Each text is written back as the array's own element kind, BSTR or VARIANT.
    if (texts_) {
      com::Bstr value(text);
      com::check(com::SafeArrayPutElement(holder_.parray, &index, value.get()));
    } else {
      com::Variant value(text);
      com::check(com::SafeArrayPutElement(holder_.parray, &index, value.get()));
    }
  }

 private:
  // Refers to the caller's VARIANT, so a TextArray is only valid during the call that made it.
  VARIANT& holder_;
  bool texts_ = true;
};

class PurchaseWindowObject : public WindowObject<FrmPurchaseOrder, _FrmPurchaseOrder> {
 public:
  PurchaseWindowObject() : WindowObject("Brennick.FrmPurchaseOrder") {}
  HRESULT ShowANewBill(com::LONG CurrentActivityID, VARIANT_BOOL blnGetBillNo, VARIANT_BOOL blnSetFocus,
                       ModuleType moduleType) override {
    return Guarded(source_, [&] {
      window_->ShowANewBill(CurrentActivityID, com::fromVariantBool(blnGetBillNo), com::fromVariantBool(blnSetFocus),
                            moduleType);
    });
  }
  HRESULT lngNowBillID(com::LONG* result) override {
    return Answer(result, [&] { return window_->lngNowBillID(); });
  }
  HRESULT DblGetPrice(com::LONG m_lngCustomerID, com::LONG m_lngItemID, com::LONG m_lngCurrencyID,
                      double* result) override {
    return Answer(result, [&] { return window_->DblGetPrice(m_lngCustomerID, m_lngItemID, m_lngCurrencyID); });
  }
  HRESULT DblGetDiscRate(com::LONG m_lngCustomerID, com::LONG m_lngItemID, com::LONG m_lngCurrencyID,
                         double* result) override {
    return Answer(result, [&] { return window_->DblGetDiscRate(m_lngCustomerID, m_lngItemID, m_lngCurrencyID); });
  }
  HRESULT ReCountQuantity(com::BSTR mstrPurchasePlanDetailID, com::LONG ReceiptTypeID, com::BSTR strField,
                          VARIANT_BOOL* result) override {
    return Answer(result, [&] {
      return Vb(window_->ReCountQuantity(com::utf8FromBstr(mstrPurchasePlanDetailID), ReceiptTypeID,
                                         com::utf8FromBstr(strField)));
    });
  }
  HRESULT GetOtherBillInfo(com::BSTR nstrSql, com::LONG lngN, VARIANT* varArr, VARIANT lngID,
                           VARIANT_BOOL* result) override {
    // varArr is checked here; `result` is checked in Answer.
    if (!varArr) return com::E_POINTER;
    return Answer(result, [&] {
      TextArray array(*varArr, lngN);
      // The caller's texts go in, so that the elements the query does not reach keep theirs.
      std::vector<std::string> texts;
      // Element i of the array is texts[i - 1].
      for (com::LONG i = 1; i <= lngN; ++i) texts.push_back(array.Get(i));
      // The copy lets only changed elements be written back; when the query fails, nothing in the
      // array is touched.
      const std::vector<std::string> before = texts;
      const com::Variant id(lngID);
      std::optional<host::Long> bound;
      // A missing lngID means no bound ID; any other value is converted to a 4-byte integer.
      if (!id.isMissing()) bound = id.toI4();
      if (!window_->GetOtherBillInfo(com::utf8FromBstr(nstrSql), bound, lngN, texts)) return Vb(false);
      for (com::LONG i = 1; i <= lngN; ++i)
        if (texts[static_cast<std::size_t>(i - 1)] != before[static_cast<std::size_t>(i - 1)])
          array.Put(i, texts[static_cast<std::size_t>(i - 1)]);
      return Vb(true);
    });
  }
};

// ---- the members as a late-bound host names them ----

// What both kinds answer; ShowANewBill (1) and the kind's own members are in each map.
const std::vector<com::MemberDef<_BillWindowObject>>& SharedMembers() {
  using namespace com;
  using I = _BillWindowObject;
  // DISPIDs 2 to 19 and 29 to 32 are shared; 1 is each kind's own ShowANewBill, 20 to 23 are the
  // sale window's and 24 to 28 the purchase window's. A property's get and put share one ID.
  static const std::vector<MemberDef<I>> members{
      method(2, "ShowAOldBill", &I::ShowAOldBill, arg<VT_I4>("ActivityID"), opt<VT_I4>("modtype", 1)),
      method(3, "GetANewBill", &I::GetANewBill),
      method(4, "WriteForm", &I::WriteForm, arg<VT_BSTR>("strReceiptInfo"), ret<VT_I2>),
      method(5, "SaveAddBill", &I::SaveAddBill, ret<VT_I2>),
      propget(6, "hWnd", &I::get_hWnd, ret<VT_I4>),
      method(7, "Unload", &I::Unload),
      method(8, "InsertARow", &I::InsertARow, arg<VT_BOOL>("blnBeforeOrAppend")),
      method(9, "getFieldID", &I::getFieldID, arg<VT_I2>("Index"), ret<VT_I4>),
      method(10, "getID", &I::getID, ret<VT_I4>),
      method(11, "WriteGrd", &I::WriteGrd, arg<VT_BSTR>("strText"), arg<VT_I4>("lngRow"), arg<VT_I4>("lngCol")),
      method(12, "GetCurrentItemInfo", &I::GetCurrentItemInfo, ref<VT_I4>("lngItemID"), ref<VT_I4>("lngUnitID"),
             ret<VT_BOOL>),
      method(13, "blnDeleteARow", &I::blnDeleteARow, arg<VT_I4>("lngRow"), ret<VT_BOOL>),
      method(14, "SaveBill", &I::SaveBill, ret<VT_BOOL>),
      method(15, "ResponseMessage", &I::ResponseMessage),
      propget(16, "Name", &I::get_Name, ret<VT_BSTR>),
      propget(17, "Visible", &I::get_Visible, ret<VT_BOOL>),
      propput(17, "Visible", &I::put_Visible, arg<VT_BOOL>("value")),
      propget(18, "blnIsLoading", &I::get_blnIsLoading, ret<VT_BOOL>),
      propput(18, "blnIsLoading", &I::put_blnIsLoading, arg<VT_BOOL>("value")),
      propget(19, "strNewReceiptNO", &I::get_strNewReceiptNO, ret<VT_BSTR>),
      propput(19, "strNewReceiptNO", &I::put_strNewReceiptNO, arg<VT_BSTR>("value")),
      propget(29, "blnEdit", &I::get_blnEdit, ret<VT_BOOL>),
      propput(29, "blnEdit", &I::put_blnEdit, arg<VT_BOOL>("value")),
      propget(30, "NewReceiptDate", &I::get_NewReceiptDate, ret<VT_BSTR>),
      propput(30, "NewReceiptDate", &I::put_NewReceiptDate, arg<VT_BSTR>("value")),
      propget(31, "mblnHaveViewRight", &I::get_mblnHaveViewRight, ret<VT_BOOL>),
      propget(32, "mblnAutoQuerryPrice", &I::get_mblnAutoQuerryPrice, ret<VT_BOOL>),
      propput(32, "mblnAutoQuerryPrice", &I::put_mblnAutoQuerryPrice, arg<VT_BOOL>("value")),
  };
  return members;
}

template <class I>
std::vector<com::MemberDef<I>> WithSharedMembers(std::initializer_list<com::MemberDef<I>> own) {
  // The kind's own members come first, then each shared entry adapted by com::inherited to the
  // kind's interface.
  std::vector<com::MemberDef<I>> all(own);
  for (const auto& m : SharedMembers()) all.push_back(com::inherited<I>(m));
  return all;
}

}  // namespace

const com::DispatchMap<_FrmSaleOrder>& _FrmSaleOrder::dispatchMap() {
  using namespace com;
  using I = _FrmSaleOrder;
  // Built once on first call; its name matches the source_ that SaleWindowObject reports errors
  // under.
  static const DispatchMap<I> map(
      "Brennick.FrmSaleOrder",
      WithSharedMembers<I>({
          method(1, "ShowANewBill", &I::ShowANewBill, opt<VT_I4>("CurrentActivityID", 0),
                 opt<VT_BOOL>("blnGetBillNo", true), opt<VT_I4>("moduleType", 1)),
          method(20, "Calculate", &I::Calculate, arg<VT_I4>("lngRow"), arg<VT_I4>("lngCol"),
                 ref<VT_BOOL>("blnCalculatePrice"), ref<VT_BOOL>("blnCalculateDisc"), ref<VT_BOOL>("blnByFrmCalcDIsc")),
          method(21, "GetFID", &I::GetFID, arg<VT_I2>("Index"), ret<VT_I4>),
          method(22, "InitCreditMessage", &I::InitCreditMessage, arg<VT_I4>("lngCustomerID")),
          method(23, "BuildCreditNoteMsg", &I::BuildCreditNoteMsg),
      }));
  return map;
}

const com::DispatchMap<_FrmPurchaseOrder>& _FrmPurchaseOrder::dispatchMap() {
  using namespace com;
  using I = _FrmPurchaseOrder;
  // Built once on first call; its name matches the source_ that PurchaseWindowObject reports
  // errors under.
  static const DispatchMap<I> map(
      "Brennick.FrmPurchaseOrder",
      WithSharedMembers<I>({
          method(1, "ShowANewBill", &I::ShowANewBill, opt<VT_I4>("CurrentActivityID", 0),
                 opt<VT_BOOL>("blnGetBillNo", true), opt<VT_BOOL>("blnSetFocus", true), opt<VT_I4>("moduleType", 1)),
          method(24, "lngNowBillID", &I::lngNowBillID, ret<VT_I4>),
          method(25, "DblGetPrice", &I::DblGetPrice, arg<VT_I4>("m_lngCustomerID"), arg<VT_I4>("m_lngItemID"),
                 arg<VT_I4>("m_lngCurrencyID"), ret<VT_R8>),
          method(26, "DblGetDiscRate", &I::DblGetDiscRate, arg<VT_I4>("m_lngCustomerID"), arg<VT_I4>("m_lngItemID"),
                 arg<VT_I4>("m_lngCurrencyID"), ret<VT_R8>),
          method(27, "ReCountQuantity", &I::ReCountQuantity, arg<VT_BSTR>("mstrPurchasePlanDetailID"),
                 arg<VT_I4>("ReceiptTypeID"), arg<VT_BSTR>("strField"), ret<VT_BOOL>),
          method(28, "GetOtherBillInfo", &I::GetOtherBillInfo, arg<VT_BSTR>("nstrSql"), arg<VT_I4>("lngN"),
                 ref<VT_VARIANT>("varArr"), opt<VT_VARIANT>("lngID"), ret<VT_BOOL>),
      }));
  return map;
}

com::SHORT WriteReceiptRecord(BillWindow& window, com::BSTR record) {
  std::string text;
  // Only an invalid_argument from the conversion is turned into a refusal carrying the
  // conversion's message; any other exception reaches the caller's Guarded.
  try {
    text = com::utf8FromBstr(record);
  } catch (const std::invalid_argument& e) {
    return window.RefuseReceiptRecord(std::string("记录不是有效的文本（") + e.what() + "）");
  }
  return window.WriteForm(text);
}

com::ComPtr<com::IDispatch> NewBillWindowObject(com::LONG receiptTypeID) {
  // 12 gives a sale window object and 1 a purchase window object; any other receipt type gives a
  // null pointer.
  switch (receiptTypeID) {
    case 12:
      return LibraryModule().make<SaleWindowObject>();
    case 1:
      return LibraryModule().make<PurchaseWindowObject>();
    default:
      return nullptr;
  }
}

}  // namespace brennick
