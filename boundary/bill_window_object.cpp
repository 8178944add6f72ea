#include "boundary/bill_window_object.h"

#include <memory>
#include <vector>

#include "boundary/library_module.h"
#include "platform/com/class_factory.h"
#include "platform/com/dispatch_map.h"
#include "purchase_order/frm_purchase_order.h"
#include "sale_order/frm_sale_order.h"

namespace brennick {

namespace {

using com::HRESULT;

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
  static std::vector<std::unique_ptr<ui::Form>> windows;
  return windows;
}

void KeepWhileLoaded(std::unique_ptr<ui::Form> window) {
  auto& windows = LoadedOrphans();
  std::erase_if(windows, [](const std::unique_ptr<ui::Form>& w) { return !w->IsLoaded(); });
  if (window && window->IsLoaded()) windows.push_back(std::move(window));
}

// What both window objects do alike; ShowANewBill differs in its arguments.
template <class Window, class I>
class WindowObject : public com::DualObject<I> {
 public:
  WindowObject(const char* source) : source_(source), window_(std::make_unique<Window>()) {}
  ~WindowObject() override { KeepWhileLoaded(std::move(window_)); }

  HRESULT ShowAOldBill(com::LONG ActivityID, ModuleType modtype) override {
    return Guarded(source_, [&] { window_->ShowAOldBill(ActivityID, modtype); });
  }
  HRESULT GetANewBill() override {
    return Guarded(source_, [&] { window_->GetANewBill(); });
  }
  HRESULT WriteForm(com::BSTR strReceiptInfo, com::SHORT* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    return Guarded(source_, [&] { *result = window_->WriteForm(com::utf8FromBstr(strReceiptInfo)); });
  }
  HRESULT SaveAddBill(com::SHORT* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    return Guarded(source_, [&] { *result = window_->SaveAddBill(); });
  }
  HRESULT get_hWnd(com::LONG* result) override {
    if (!result) return com::E_POINTER;
    *result = 0;
    return Guarded(source_, [&] { *result = window_->hWnd(); });
  }
  HRESULT Unload() override {
    return Guarded(source_, [&] { ui::Unload(*window_); });
  }

 protected:
  const char* source_;
  std::unique_ptr<Window> window_;
};

class SaleWindowObject : public WindowObject<FrmSaleOrder, _FrmSaleOrder> {
 public:
  SaleWindowObject() : WindowObject("Brennick.FrmSaleOrder") {}
  HRESULT ShowANewBill(com::LONG CurrentActivityID, com::VARIANT_BOOL blnGetBillNo, ModuleType moduleType) override {
    return Guarded(source_, [&] {
      window_->ShowANewBill(CurrentActivityID, com::fromVariantBool(blnGetBillNo), moduleType);
    });
  }
};

class PurchaseWindowObject : public WindowObject<FrmPurchaseOrder, _FrmPurchaseOrder> {
 public:
  PurchaseWindowObject() : WindowObject("Brennick.FrmPurchaseOrder") {}
  HRESULT ShowANewBill(com::LONG CurrentActivityID, com::VARIANT_BOOL blnGetBillNo, com::VARIANT_BOOL blnSetFocus,
                       ModuleType moduleType) override {
    return Guarded(source_, [&] {
      window_->ShowANewBill(CurrentActivityID, com::fromVariantBool(blnGetBillNo), com::fromVariantBool(blnSetFocus),
                            moduleType);
    });
  }
};

}  // namespace

const com::DispatchMap<_FrmSaleOrder>& _FrmSaleOrder::dispatchMap() {
  using namespace com;
  using I = _FrmSaleOrder;
  static const DispatchMap<I> map(
      "Brennick.FrmSaleOrder",
      {
          method(1, "ShowANewBill", &I::ShowANewBill, opt<VT_I4>("CurrentActivityID", 0),
                 opt<VT_BOOL>("blnGetBillNo", true), opt<VT_I4>("moduleType", 1)),
          method(2, "ShowAOldBill", &I::ShowAOldBill, arg<VT_I4>("ActivityID"), opt<VT_I4>("modtype", 1)),
          method(3, "GetANewBill", &I::GetANewBill),
          method(4, "WriteForm", &I::WriteForm, arg<VT_BSTR>("strReceiptInfo"), ret<VT_I2>),
          method(5, "SaveAddBill", &I::SaveAddBill, ret<VT_I2>),
          propget(6, "hWnd", &I::get_hWnd, ret<VT_I4>),
          method(7, "Unload", &I::Unload),
      });
  return map;
}

const com::DispatchMap<_FrmPurchaseOrder>& _FrmPurchaseOrder::dispatchMap() {
  using namespace com;
  using I = _FrmPurchaseOrder;
  static const DispatchMap<I> map(
      "Brennick.FrmPurchaseOrder",
      {
          method(1, "ShowANewBill", &I::ShowANewBill, opt<VT_I4>("CurrentActivityID", 0),
                 opt<VT_BOOL>("blnGetBillNo", true), opt<VT_BOOL>("blnSetFocus", true), opt<VT_I4>("moduleType", 1)),
          method(2, "ShowAOldBill", &I::ShowAOldBill, arg<VT_I4>("ActivityID"), opt<VT_I4>("modtype", 1)),
          method(3, "GetANewBill", &I::GetANewBill),
          method(4, "WriteForm", &I::WriteForm, arg<VT_BSTR>("strReceiptInfo"), ret<VT_I2>),
          method(5, "SaveAddBill", &I::SaveAddBill, ret<VT_I2>),
          propget(6, "hWnd", &I::get_hWnd, ret<VT_I4>),
          method(7, "Unload", &I::Unload),
      });
  return map;
}

com::ComPtr<com::IDispatch> NewBillWindowObject(com::LONG receiptTypeID) {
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
