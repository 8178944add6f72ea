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

// What both window objects answer alike: showing, filling and saving bills, the members that forward
// to the window's controller, and the window's public fields. Members that forward to the controller
// do nothing, or answer 0 / False, on a window that is not loaded; those that change the bill
// (InsertARow, WriteGrd, blnDeleteARow, the sale window's Calculate) change nothing on a void or
// approved bill, nor on one shown to an operator who may not edit it.
struct _BillWindowObject : com::IDispatch {
  virtual com::HRESULT ShowAOldBill(com::LONG ActivityID, ModuleType modtype /* = 1 */) = 0;
  virtual com::HRESULT GetANewBill() = 0;
  virtual com::HRESULT WriteForm(com::BSTR strReceiptInfo, com::SHORT* result) = 0;
  virtual com::HRESULT SaveAddBill(com::SHORT* result) = 0;
  // Reading the handle loads the window, without showing it.
  virtual com::HRESULT get_hWnd(com::LONG* result) = 0;
  // Unloads the window through the platform (its own unload handling may cancel); a window that is
  // not loaded stays so.
  virtual com::HRESULT Unload() = 0;
  // A blank line before the current one (True) or after the last (False).
  virtual com::HRESULT InsertARow(com::VARIANT_BOOL blnBeforeOrAppend) = 0;
  virtual com::HRESULT getFieldID(com::SHORT Index, com::LONG* result) = 0;
  virtual com::HRESULT getID(com::LONG* result) = 0;
  // Writes a cell as the grid shows it; a text that changes the cell marks the bill changed.
  virtual com::HRESULT WriteGrd(com::BSTR strText, com::LONG lngRow, com::LONG lngCol) = 0;
  // Item and unit of the current line into the two variables; False (both left as they were) when
  // the grid has no line.
  virtual com::HRESULT GetCurrentItemInfo(com::LONG* lngItemID, com::LONG* lngUnitID, com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT blnDeleteARow(com::LONG lngRow, com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT SaveBill(com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT ResponseMessage() = 0;
  virtual com::HRESULT get_Name(com::BSTR* result) = 0;
  virtual com::HRESULT get_Visible(com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT put_Visible(com::VARIANT_BOOL value) = 0;
  virtual com::HRESULT get_blnIsLoading(com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT put_blnIsLoading(com::VARIANT_BOOL value) = 0;
  virtual com::HRESULT get_strNewReceiptNO(com::BSTR* result) = 0;
  virtual com::HRESULT put_strNewReceiptNO(com::BSTR value) = 0;
  // Whether the shown bill may be edited: a host may lower it and raise it back, never past what the
  // window decided for the bill it shows.
  virtual com::HRESULT get_blnEdit(com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT put_blnEdit(com::VARIANT_BOOL value) = 0;
  // The date the reserved number belongs to, "yyyy-mm-dd" (empty: none); a text that is no date is
  // refused (DISP_E_TYPEMISMATCH) and the date stays.
  virtual com::HRESULT get_NewReceiptDate(com::BSTR* result) = 0;
  virtual com::HRESULT put_NewReceiptDate(com::BSTR value) = 0;
  // Whether the operator may see the loaded bill in full; read only.
  virtual com::HRESULT get_mblnHaveViewRight(com::VARIANT_BOOL* result) = 0;
  // The automatic price switch (quotations on the sale window, price inquiries on the purchase window).
  virtual com::HRESULT get_mblnAutoQuerryPrice(com::VARIANT_BOOL* result) = 0;
  virtual com::HRESULT put_mblnAutoQuerryPrice(com::VARIANT_BOOL value) = 0;

 protected:
  ~_BillWindowObject() = default;
};

struct _FrmSaleOrder : _BillWindowObject {
  virtual com::HRESULT ShowANewBill(com::LONG CurrentActivityID /* = 0 */, com::VARIANT_BOOL blnGetBillNo /* = True */,
                                    ModuleType moduleType /* = 1 */) = 0;
  // Recalculates a line as the host's discount worksheet asks; the first two flags are not used.
  virtual com::HRESULT Calculate(com::LONG lngRow, com::LONG lngCol, com::VARIANT_BOOL* blnCalculatePrice,
                                 com::VARIANT_BOOL* blnCalculateDisc, com::VARIANT_BOOL* blnByFrmCalcDIsc) = 0;
  virtual com::HRESULT GetFID(com::SHORT Index, com::LONG* result) = 0;
  virtual com::HRESULT InitCreditMessage(com::LONG lngCustomerID) = 0;
  virtual com::HRESULT BuildCreditNoteMsg() = 0;
  static const com::DispatchMap<_FrmSaleOrder>& dispatchMap();

 protected:
  ~_FrmSaleOrder() = default;
};

struct _FrmPurchaseOrder : _BillWindowObject {
  virtual com::HRESULT ShowANewBill(com::LONG CurrentActivityID /* = 0 */, com::VARIANT_BOOL blnGetBillNo /* = True */,
                                    com::VARIANT_BOOL blnSetFocus /* = True */, ModuleType moduleType /* = 1 */) = 0;
  virtual com::HRESULT lngNowBillID(com::LONG* result) = 0;
  virtual com::HRESULT DblGetPrice(com::LONG m_lngCustomerID, com::LONG m_lngItemID, com::LONG m_lngCurrencyID,
                                   double* result) = 0;
  virtual com::HRESULT DblGetDiscRate(com::LONG m_lngCustomerID, com::LONG m_lngItemID, com::LONG m_lngCurrencyID,
                                      double* result) = 0;
  virtual com::HRESULT ReCountQuantity(com::BSTR mstrPurchasePlanDetailID, com::LONG ReceiptTypeID, com::BSTR strField,
                                       com::VARIANT_BOOL* result) = 0;
  // Runs the caller's query, its optional lngID bound as ?1, and copies the first row's first lngN
  // columns as texts into varArr(1) .. varArr(lngN): an array of texts (or of variants) that holds
  // those elements, else the call fails and the array is left as it was. False, and varArr as it was,
  // when the query gives no row or fails.
  virtual com::HRESULT GetOtherBillInfo(com::BSTR nstrSql, com::LONG lngN, com::VARIANT* varArr, com::VARIANT lngID,
                                        com::VARIANT_BOOL* result) = 0;
  static const com::DispatchMap<_FrmPurchaseOrder>& dispatchMap();

 protected:
  ~_FrmPurchaseOrder() = default;
};

// A new, independent window object for receipt type 12 (sale) or 1 (purchase); null for any other.
com::ComPtr<com::IDispatch> NewBillWindowObject(com::LONG receiptTypeID);

class BillWindow;
// A receipt record the host hands a window over as a string, filled into it (BillWindow::WriteForm). A
// string that is no text (an unpaired surrogate) refuses its bill as a record with a field the bill
// cannot take does, and the host's next records go on: 0, as for every refused record.
com::SHORT WriteReceiptRecord(BillWindow& window, com::BSTR record);

}  // namespace brennick

template <>
struct com::InterfaceId<brennick::_FrmSaleOrder> {
  static constexpr IID value = brennick::IID__FrmSaleOrder;
};
template <>
struct com::InterfaceId<brennick::_FrmPurchaseOrder> {
  static constexpr IID value = brennick::IID__FrmPurchaseOrder;
};
