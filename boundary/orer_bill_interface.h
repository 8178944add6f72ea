// The library's one creatable class as a host sees it: its identifiers and its dual interface in the
// component runtime's binary layout (three IUnknown slots, four IDispatch slots, then the members in
// this order). Every member returns a status code and gives its result through its last, pointer
// argument. Optional parameters are ordinary parameters here; a late-bound caller may leave them out
// and gets their defaults (shown beside each).
//
// A host needs only this header and the server's exports: it never links the library.
#pragma once
#include "boundary/module_type.h"
#include "platform/com/dispatch.h"

namespace com {
template <class I>
class DispatchMap;
}  // namespace com

namespace brennick {

// Type library "Brennick" 1.0, locale 0x0409.
inline constexpr com::GUID LIBID_Brennick = com::guid("{2EA31BAB-6D99-4331-BF19-16BF1103C6C0}");
inline constexpr com::CLSID CLSID_OrerBillInterface = com::guid("{4200F2DF-AEDF-419C-9342-7C97ED2BBA1E}");
inline constexpr com::IID IID__OrerBillInterface = com::guid("{2E2B387B-3E0A-473D-8114-9C83D7F689DD}");
inline constexpr const char* kProgID_OrerBillInterface = "Brennick.OrerBillInterface";

struct _OrerBillInterface : com::IDispatch {
  // 1: the text as a 32-bit number; a text that is not one fails (DISP_E_TYPEMISMATCH, or
  // DISP_E_OVERFLOW when it does not fit) and stores nothing.
  virtual com::HRESULT put_mgVersionType(com::BSTR value) = 0;
  // 2 to 16: the host's objects, set by reference. Each is asked (QueryInterface) for the host
  // interface the library uses; Nothing is stored as Nothing, an object without that interface fails
  // with E_NOINTERFACE (DISP_E_TYPEMISMATCH through Invoke) and stores nothing.
  virtual com::HRESULT putref_mgclsTemplate(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsReportBook(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mfrmMain(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mfrmMainOther(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mMsgForm(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsEniv(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsSys(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsBase(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsBusinessPub(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mFilter(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsFlow(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsBaseClass(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsRight(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsPublicForm(com::IUnknown* value) = 0;
  virtual com::HRESULT putref_mgclsAccount(com::IUnknown* value) = 0;
  // 17 to 35: forwards to the default windows and the alarm dialog.
  virtual com::HRESULT FrmPurchaseOrder_GetANewBill() = 0;
  virtual com::HRESULT FrmPurchaseOrder_ShowAOldBill(com::LONG ActivityID, ModuleType modtype /* = 1 */) = 0;
  virtual com::HRESULT FrmSaleOrder_ShowAOldBill(com::LONG ActivityID, ModuleType modtype /* = 1 */) = 0;
  virtual com::HRESULT FrmSaleOrder_GetANewBill() = 0;
  virtual com::HRESULT FrmPurchaseOrder_SaveAddBill(com::SHORT* result) = 0;
  virtual com::HRESULT FrmSaleOrder_SaveAddBill(com::SHORT* result) = 0;
  virtual com::HRESULT FrmPurchaseOrder_WriteForm(com::BSTR strReceiptInfo, com::SHORT* result) = 0;
  virtual com::HRESULT FrmSaleOrder_WriteForm(com::BSTR strReceiptInfo, com::SHORT* result) = 0;
  virtual com::HRESULT Unload_FrmPurchaseOrder() = 0;
  virtual com::HRESULT Unload_FrmSaleOrder() = 0;
  virtual com::HRESULT FrmPurchaseOrder_ShowANewBill(com::LONG CurrentActivityID /* = 0 */,
                                                     com::VARIANT_BOOL blnGetBillNo /* = True */,
                                                     com::VARIANT_BOOL blnSetFocus /* = True */,
                                                     ModuleType moduleType /* = 1 */) = 0;
  virtual com::HRESULT ShowANewBill(com::LONG CurrentActivityID /* = 0 */, com::VARIANT_BOOL blnGetBillNo /* = True */,
                                    ModuleType moduleType /* = 1 */) = 0;
  virtual com::HRESULT FrmSaleOrder_ShowANewBill(com::LONG CurrentActivityID /* = 0 */,
                                                 com::VARIANT_BOOL blnGetBillNo /* = True */,
                                                 ModuleType moduleType /* = 1 */) = 0;
  // A new window object (12 sale, 1 purchase), neither loaded nor shown, driven by name through its
  // IDispatch (ShowANewBill, ShowAOldBill, GetANewBill, WriteForm, SaveAddBill, hWnd, Unload); any
  // other type gives Nothing and succeeds.
  virtual com::HRESULT NewBillFrom(com::LONG lngReceiptTypeID, com::IDispatch** result) = 0;
  virtual com::HRESULT lngFrmPurchaseOrderHwnd(com::LONG* result) = 0;
  virtual com::HRESULT lngFrmSaleOrderHwnd(com::LONG* result) = 0;
  virtual com::HRESULT get_blnPurchaseBillIsNothing(com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT get_blnSaleBillIsNothing(com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT SetCondition() = 0;

  // The late-binding description (defined in the library).
  static const com::DispatchMap<_OrerBillInterface>& dispatchMap();

 protected:
  ~_OrerBillInterface() = default;
};

}  // namespace brennick

template <>
struct com::InterfaceId<brennick::_OrerBillInterface> {
  static constexpr IID value = brennick::IID__OrerBillInterface;
};
