// Automation values: the VARIANT of the platform for the types our interfaces carry, its life-cycle
// functions, the conversions between those types, and an owning C++ wrapper.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace com {

struct IDispatch;
struct SAFEARRAY;

using VARTYPE = std::uint16_t;
// Automation's Boolean: True is -1 (all bits set), False 0.
using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;
constexpr VARIANT_BOOL toVariantBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }
// Any non-zero value reads as True, as the platform's own conversions do.
constexpr bool fromVariantBool(VARIANT_BOOL b) { return b != VARIANT_FALSE; }

// The types this runtime carries. VT_ERROR with DISP_E_PARAMNOTFOUND marks a missing optional argument;
// VT_BYREF combined with one of the others is accepted as an input and read through; VT_ARRAY combined
// with an element type is an array (safearray.h).
enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,  // only as a parameter type ("any") and behind VT_BYREF
  VT_UNKNOWN = 13,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

// The platform's layout: a 16-bit type, three reserved 16-bit words, then an 8-byte value.
struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    std::int64_t llVal;
    LONG lVal;
    SHORT iVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    SHORT* piVal;
    LONG* plVal;
    double* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
  };
};
using VARIANTARG = VARIANT;
static_assert(sizeof(VARIANT) == 16 && offsetof(VARIANT, llVal) == 8 && std::is_standard_layout_v<VARIANT>);

// Marks the value empty without releasing anything it held.
void VariantInit(VARIANT* v);
// Releases what the value owns (a BSTR, an interface reference, an array; never the target of a
// VT_BYREF) and leaves it empty. DISP_E_BADVARTYPE, and the value untouched, for a type this runtime does not carry.
HRESULT VariantClear(VARIANT* v);
// Clears dest, then copies src into it: a BSTR or an array is duplicated, an interface gets a reference.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Converts src (read through VT_BYREF) to type vt into dest; dest may be src. On failure dest is
// untouched and the result is DISP_E_TYPEMISMATCH (no conversion between these types, or a text that
// is not a number), DISP_E_OVERFLOW (out of range) or DISP_E_BADVARTYPE (a type not carried).
// Numbers become whole numbers by rounding halves to even; True is -1. Texts are read as numbers in
// plain decimal notation with optional sign, fraction and exponent, surrounded blanks allowed, no
// grouping; as Booleans they may also be "True" or "False" in any case. An array converts only to its
// own type (a copy). flags are accepted and unused.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

// Owns one VARIANT.
class Variant {
 public:
  Variant() noexcept { VariantInit(&v_); }
  Variant(std::int32_t i) noexcept : Variant() { v_.vt = VT_I4; v_.lVal = i; }
  Variant(std::int16_t i) noexcept : Variant() { v_.vt = VT_I2; v_.iVal = i; }
  Variant(double d) noexcept : Variant() { v_.vt = VT_R8; v_.dblVal = d; }
  Variant(bool b) noexcept : Variant() { v_.vt = VT_BOOL; v_.boolVal = toVariantBool(b); }
  Variant(std::string_view utf8);
  Variant(const std::string& utf8) : Variant(std::string_view(utf8)) {}
  Variant(const char* utf8) : Variant(std::string_view(utf8)) {}
  Variant(Bstr s) noexcept : Variant() { v_.vt = VT_BSTR; v_.bstrVal = s.detach(); }
  Variant(IDispatch* p) noexcept;
  Variant(IUnknown* p) noexcept;
  template <class T>
  Variant(const ComPtr<T>& p) noexcept : Variant(pointerOf(p.get())) {}
  // Deep copy of a value the caller keeps.
  explicit Variant(const VARIANT& v);
  Variant(const Variant& o);
  Variant(Variant&& o) noexcept : v_(o.v_) { VariantInit(&o.v_); }
  Variant& operator=(Variant o) noexcept;
  ~Variant() { VariantClear(&v_); }

  static Variant null() noexcept;
  static Variant error(SCODE code) noexcept;
  // The value a late-bound caller passes for an optional argument it leaves out.
  static Variant missing() noexcept { return error(DISP_E_PARAMNOTFOUND); }
  // Takes over what v holds and leaves v empty.
  static Variant attach(VARIANT& v) noexcept;

  VARTYPE vt() const { return v_.vt; }
  const VARIANT& raw() const { return v_; }
  VARIANT* get() { return &v_; }
  // For out-parameters: clears what is held and hands out the slot.
  VARIANT* put() { VariantClear(&v_); return &v_; }
  // Hands what is held over to the caller and leaves this empty.
  VARIANT detach() noexcept;
  bool isEmpty() const { return v_.vt == VT_EMPTY; }
  bool isNull() const { return v_.vt == VT_NULL; }
  bool isMissing() const { return v_.vt == VT_ERROR && v_.scode == DISP_E_PARAMNOTFOUND; }

  // Conversions by VariantChangeType; a failure throws com::Error with its status code.
  std::int32_t toI4() const;
  std::int16_t toI2() const;
  double toR8() const;
  bool toBool() const;
  std::string toString() const;  // UTF-8
  ComPtr<IDispatch> toDispatch() const;
  ComPtr<IUnknown> toUnknown() const;
  // Converts in place; the status code of VariantChangeType.
  HRESULT changeType(VARTYPE vt);

 private:
  template <class T>
  static auto pointerOf(T* p) {
    if constexpr (std::is_base_of_v<IDispatch, T>) return static_cast<IDispatch*>(p);
    else return static_cast<IUnknown*>(p);
  }
  VARIANT v_;
};

}  // namespace com
