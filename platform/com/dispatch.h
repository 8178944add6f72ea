// Late binding: IDispatch with the platform's DISPPARAMS and EXCEPINFO, and the client side of it
// (call a member of an object by its name), which the library uses on the host's late-bound windows
// and the hosts use on the library's objects.
#pragma once
#include <string_view>
#include <vector>

#include "platform/com/variant.h"

namespace com {

using DISPID = std::int32_t;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

// Arguments travel last to first: rgvarg[0] is the last positional argument. Named arguments come
// first in rgvarg, their identifiers in rgdispidNamedArgs; a property write names its value
// DISPID_PROPERTYPUT.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

// Type information is not offered by this runtime; the pointer type exists for the vtable's shape.
struct ITypeInfo;

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                DISPID* rgDispId) = 0;
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

 protected:
  ~IDispatch() = default;
};

constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
template <>
struct InterfaceId<IDispatch> {
  static constexpr IID value = IID_IDispatch;
};

// Releases the strings an EXCEPINFO holds (after running its deferred fill-in) and zeroes it.
void clearExcepInfo(EXCEPINFO* info);

// The client side, as a late-bound caller does it: look the name up (case-insensitively), pass the
// arguments in the given order, and give back the result (empty when there is none). A failure throws
// com::Error carrying the member's own status code and the description from EXCEPINFO when the member
// raised one, or the status of Invoke (DISP_E_UNKNOWNNAME, DISP_E_TYPEMISMATCH, ...) otherwise.
// Variant::missing() leaves an optional argument out.
DISPID dispidOf(IDispatch* object, std::string_view name);
Variant invoke(IDispatch* object, DISPID id, WORD flags, const std::vector<Variant>& args = {});
Variant invoke(IDispatch* object, std::string_view name, WORD flags, const std::vector<Variant>& args = {});
// A method call or property read (both flags, as a late-bound caller sends them).
Variant call(IDispatch* object, std::string_view name, const std::vector<Variant>& args = {});
Variant getProperty(IDispatch* object, std::string_view name, const std::vector<Variant>& args = {});
// A property write by value, and by reference (the platform's "Set" of an object).
void putProperty(IDispatch* object, std::string_view name, const Variant& value);
void putRefProperty(IDispatch* object, std::string_view name, const Variant& value);

}  // namespace com
