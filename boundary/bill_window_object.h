// The bill windows as objects a host holds: what OrerBillInterface.NewBillFrom hands out. A host drives
// them by name through IDispatch (or through these vtables); each object owns its own window, which
// is created with the object and loaded on its first use.
#pragma once
#include "boundary/module_type.h"
#include "platform/com/dispatch.h"

namespace com {
template <class I>
class DispatchMap;
}  // namespace com

namespace brennick {

inline constexpr com::IID IID__FrmSaleOrder = com::guid("{B489A849-CCF6-48AE-8E6E-9A72C037740B}");
inline constexpr com::IID IID__FrmPurchaseOrder = com::guid("{77920F5C-DC84-42DA-A195-7F23B403FD34}");

struct _FrmSaleOrder : com::IDispatch {
  virtual com::HRESULT ShowANewBill(com::LONG CurrentActivityID /* = 0 */, com::VARIANT_BOOL blnGetBillNo /* = True */,
                                    ModuleType moduleType /* = 1 */) = 0;
  virtual com::HRESULT ShowAOldBill(com::LONG ActivityID, ModuleType modtype /* = 1 */) = 0;
  virtual com::HRESULT GetANewBill() = 0;
  virtual com::HRESULT WriteForm(com::BSTR strReceiptInfo, com::SHORT* result) = 0;
  virtual com::HRESULT SaveAddBill(com::SHORT* result) = 0;
  // Reading the handle loads the window, without showing it.
  virtual com::HRESULT get_hWnd(com::LONG* result) = 0;
  // Unloads the window through the platform (its own unload handling may cancel); a window that is
  // not loaded stays so.
  virtual com::HRESULT Unload() = 0;
  static const com::DispatchMap<_FrmSaleOrder>& dispatchMap();

 protected:
  ~_FrmSaleOrder() = default;
};

struct _FrmPurchaseOrder : com::IDispatch {
  virtual com::HRESULT ShowANewBill(com::LONG CurrentActivityID /* = 0 */, com::VARIANT_BOOL blnGetBillNo /* = True */,
                                    com::VARIANT_BOOL blnSetFocus /* = True */, ModuleType moduleType /* = 1 */) = 0;
  virtual com::HRESULT ShowAOldBill(com::LONG ActivityID, ModuleType modtype /* = 1 */) = 0;
  virtual com::HRESULT GetANewBill() = 0;
  virtual com::HRESULT WriteForm(com::BSTR strReceiptInfo, com::SHORT* result) = 0;
  virtual com::HRESULT SaveAddBill(com::SHORT* result) = 0;
  virtual com::HRESULT get_hWnd(com::LONG* result) = 0;
  virtual com::HRESULT Unload() = 0;
  static const com::DispatchMap<_FrmPurchaseOrder>& dispatchMap();

 protected:
  ~_FrmPurchaseOrder() = default;
};

// A new, independent window object for receipt type 12 (sale) or 1 (purchase); null for any other.
com::ComPtr<com::IDispatch> NewBillWindowObject(com::LONG receiptTypeID);

}  // namespace brennick

template <>
struct com::InterfaceId<brennick::_FrmSaleOrder> {
  static constexpr IID value = brennick::IID__FrmSaleOrder;
};
template <>
struct com::InterfaceId<brennick::_FrmPurchaseOrder> {
  static constexpr IID value = brennick::IID__FrmPurchaseOrder;
};
