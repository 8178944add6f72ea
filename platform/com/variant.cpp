/*
 * Implements VARIANT lifetime and conversion, and the Variant wrapper over them. Every conversion
 * first takes a plain view of the source through readThrough, which removes one level of VT_BYREF
 * without taking ownership. convert then builds a fresh value of the wanted type in a separate
 * VARIANT. Only after that succeeds is the destination cleared and overwritten, which lets a value
 * be converted in place. carried decides which types every function here accepts, and the Variant
 * members wrap these calls, turning failures into exceptions.
 */
#include "platform/com/variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/com/dispatch.h"
#include "platform/com/error.h"
#include "platform/com/safearray.h"

namespace com {

namespace {

bool carried(VARTYPE t) {
  // An array type is carried only without VT_BYREF and with an element type that arrays carry, as
  // in VT_ARRAY | VT_BSTR; plain VT_VARIANT is not carried and appears only by reference.
  if (t & VT_ARRAY) return !(t & VT_BYREF) && arrayElementCarried(t & ~VT_ARRAY);
  switch (t) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R8: case VT_BSTR:
    case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN:
      return true;
  }
  return false;
}

// A plain view of src, read through VT_BYREF; the view owns nothing.
HRESULT readThrough(const VARIANT& src, VARIANT& view) {
  // Copies every field, so the view shares what src owns and must never be cleared.
  view = src;
  if (!(src.vt & VT_BYREF)) return carried(src.vt) ? S_OK : DISP_E_BADVARTYPE;
  if (!src.byref) return E_POINTER;
  const VARTYPE base = src.vt & ~VT_BYREF;
  view.vt = base;
  if (base & VT_ARRAY) {
    if (!carried(base)) return DISP_E_BADVARTYPE;
    view.parray = *src.pparray;
    return S_OK;
  }
  switch (base) {
    case VT_VARIANT:
      // Only one level of reference is followed: a VARIANT that itself holds a reference is
      // refused.
      if ((src.pvarVal->vt & VT_BYREF) || !carried(src.pvarVal->vt)) return DISP_E_BADVARTYPE;
      view = *src.pvarVal;
      return S_OK;
    case VT_I2: view.iVal = *src.piVal; return S_OK;
    case VT_I4: view.lVal = *src.plVal; return S_OK;
    case VT_R8: view.dblVal = *src.pdblVal; return S_OK;
    case VT_BOOL: view.boolVal = *src.pboolVal; return S_OK;
    case VT_ERROR: view.scode = *src.pscode; return S_OK;
    case VT_BSTR: view.bstrVal = *src.pbstrVal; return S_OK;
    case VT_DISPATCH: view.pdispVal = *src.ppdispVal; return S_OK;
    case VT_UNKNOWN: view.punkVal = *src.ppunkVal; return S_OK;
  }
  return DISP_E_BADVARTYPE;
}

std::string_view trimBlanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal notation only: no grouping, no hex, no "inf" or "nan".
HRESULT parseNumber(BSTR s, double& out) {
  std::string text;
  try {
    text = utf8FromBstr(s);
  } catch (const std::invalid_argument&) {
    return DISP_E_TYPEMISMATCH;
  }
  std::string_view t = trimBlanks(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // After an optional sign, the text must start with a digit, or with a point followed by a digit.
  // This turns away "inf", "nan", ".", "e5" and a second sign before from_chars sees them.
  if (t.empty() || !(isDigit(t.front()) || (t.front() == '.' && t.size() > 1 && isDigit(t[1]))))
    return DISP_E_TYPEMISMATCH;
  double d = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
  // Trailing text such as "12abc" makes the whole string a mismatch.
  if (end != t.data() + t.size()) return DISP_E_TYPEMISMATCH;
  if (ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero; too large cannot be held.
    const auto exp = t.find_first_of("eE");
    const std::string_view whole = t.substr(0, std::min(exp, t.find('.')));
    // With an exponent, a negative one means too small, so "1e-400" reads as 0 while "1e400"
    // overflows; without one, a whole part of only zeros means a long fraction too small to hold.
    const bool tiny = exp != std::string_view::npos ? exp + 1 < t.size() && t[exp + 1] == '-'
                                                    : whole.find_first_not_of('0') == std::string_view::npos;
    if (!tiny) return DISP_E_OVERFLOW;
    d = 0;
  } else if (ec != std::errc()) {
    return DISP_E_TYPEMISMATCH;
  }
  // The sign is applied after parsing, so "-0" gives negative zero, which textOfNumber still
  // prints as "0".
  out = negative ? -d : d;
  return S_OK;
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, which is odd) gives
// -2.
double roundHalfEven(double d) {
  const double f = std::floor(d);
  const double diff = d - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0.0 ? f : f + 1;
}

HRESULT toWhole(double d, double lo, double hi, std::int64_t& out) {
  // NaN is refused here because every comparison with it is false, so it would pass the range test
  // below.
  if (std::isnan(d)) return DISP_E_OVERFLOW;
  const double r = roundHalfEven(d);
  // The range is tested after rounding: for VT_I2, 32767.4 gives 32767, while 32767.5 rounds to
  // 32768 and overflows; infinities fail here too.
  if (r < lo || r > hi) return DISP_E_OVERFLOW;
  out = static_cast<std::int64_t>(r);
  return S_OK;
}

// The numeric value of a plain view, for conversions to numbers and Booleans.
HRESULT numberOf(const VARIANT& s, double& out) {
  switch (s.vt) {
    case VT_EMPTY: out = 0; return S_OK;
    case VT_I2: out = s.iVal; return S_OK;
    case VT_I4: out = s.lVal; return S_OK;
    case VT_R8: out = s.dblVal; return S_OK;
    // True counts as -1, so True converted to VT_I2 is -1.
    case VT_BOOL: out = s.boolVal ? -1 : 0; return S_OK;
    case VT_BSTR: return parseNumber(s.bstrVal, out);
  }
  return DISP_E_TYPEMISMATCH;
}

std::string textOfNumber(double d) {
  if (d == 0) return "0";
  char buf[40];
  // Whole numbers below 1e15 print without an exponent or a point; others take 15 significant
  // digits, so 0.1 prints as "0.1" and 1e20 as "1E+20".
  if (std::fabs(d) < 1e15 && d == std::trunc(d)) std::snprintf(buf, sizeof buf, "%.0f", d);
  else std::snprintf(buf, sizeof buf, "%.15G", d);
  return buf;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

HRESULT setText(VARIANT& out, std::string_view utf8) {
  out.bstrVal = bstrFromUtf8(utf8);
  out.vt = VT_BSTR;
  return S_OK;
}

// Builds a fresh value of type vt from the plain view s; out owns what it gets.
HRESULT convert(const VARIANT& s, VARTYPE vt, VARIANT& out) {
  // Starting empty means every failure below leaves out owning nothing, so the caller need not
  // clear it.
  VariantInit(&out);
  if (vt == VT_EMPTY) return S_OK;
  // A value of the same type is deep-copied, and this is the only way an array converts.
  if (s.vt == vt) return VariantCopy(&out, &s);
  if ((vt | s.vt) & VT_ARRAY) return DISP_E_TYPEMISMATCH;
  switch (vt) {
    case VT_NULL:
      if (s.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
      out.vt = VT_NULL;
      return S_OK;
    case VT_I2:
    case VT_I4: {
      double d;
      if (HRESULT hr = numberOf(s, d); FAILED(hr)) return hr;
      std::int64_t whole;
      const bool shortInt = vt == VT_I2;
      const double lo = shortInt ? std::numeric_limits<SHORT>::min() : std::numeric_limits<LONG>::min();
      const double hi = shortInt ? std::numeric_limits<SHORT>::max() : std::numeric_limits<LONG>::max();
      if (HRESULT hr = toWhole(d, lo, hi, whole); FAILED(hr)) return hr;
      out.vt = vt;
      if (shortInt) out.iVal = static_cast<SHORT>(whole);
      else out.lVal = static_cast<LONG>(whole);
      return S_OK;
    }
    case VT_R8: {
      double d;
      if (HRESULT hr = numberOf(s, d); FAILED(hr)) return hr;
      out.vt = VT_R8;
      out.dblVal = d;
      return S_OK;
    }
    case VT_BOOL: {
      if (s.vt == VT_BSTR) {
        std::string text;
        try {
          text = utf8FromBstr(s.bstrVal);
        } catch (const std::invalid_argument&) {
          return DISP_E_TYPEMISMATCH;
        }
        const std::string_view t = trimBlanks(text);
        // "True" and "false" in any ASCII case, with blanks around them, are read as words; other
        // text falls through to its numeric value, so "0" gives False and "2" gives True.
        if (equalsIgnoreCase(t, "true") || equalsIgnoreCase(t, "false")) {
          out.vt = VT_BOOL;
          out.boolVal = toVariantBool(equalsIgnoreCase(t, "true"));
          return S_OK;
        }
      }
      double d;
      if (HRESULT hr = numberOf(s, d); FAILED(hr)) return hr;
      out.vt = VT_BOOL;
      out.boolVal = toVariantBool(d != 0);
      return S_OK;
    }
    case VT_BSTR:
      switch (s.vt) {
        case VT_EMPTY: return setText(out, "");
        case VT_I2: return setText(out, std::to_string(s.iVal));
        case VT_I4: return setText(out, std::to_string(s.lVal));
        case VT_R8: return setText(out, textOfNumber(s.dblVal));
        case VT_BOOL: return setText(out, s.boolVal ? "True" : "False");
      }
      return DISP_E_TYPEMISMATCH;
    case VT_DISPATCH:
      if (s.vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
      out.vt = VT_DISPATCH;
      out.pdispVal = nullptr;
      // A null IUnknown gives a null IDispatch; an object without IDispatch is a mismatch, and out
      // is reset so that it holds no pointer.
      if (s.punkVal && FAILED(s.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&out.pdispVal)))) {
        VariantInit(&out);
        return DISP_E_TYPEMISMATCH;
      }
      return S_OK;
    case VT_UNKNOWN:
      if (s.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      out.vt = VT_UNKNOWN;
      out.punkVal = s.pdispVal;
      if (out.punkVal) out.punkVal->AddRef();
      return S_OK;
    case VT_ERROR:
      return DISP_E_TYPEMISMATCH;
  }
  return DISP_E_BADVARTYPE;
}

}  // namespace

void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // A VT_BYREF value owns nothing, so only its type is checked before the reset.
  if (!(v->vt & VT_BYREF)) {
    switch (v->vt) {
      case VT_BSTR: SysFreeString(v->bstrVal); break;
      case VT_DISPATCH: if (v->pdispVal) v->pdispVal->Release(); break;
      case VT_UNKNOWN: if (v->punkVal) v->punkVal->Release(); break;
      default:
        if (v->vt & VT_ARRAY) {
          if (!carried(v->vt)) return DISP_E_BADVARTYPE;
          SafeArrayDestroy(v->parray);
          break;
        }
        // An unknown type is refused, and the variant is left as it was.
        if (!carried(v->vt)) return DISP_E_BADVARTYPE;
    }
  } else if (!carried(v->vt & ~VT_BYREF) && (v->vt & ~VT_BYREF) != VT_VARIANT) {
    return DISP_E_BADVARTYPE;
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  // Copying onto itself does nothing; otherwise the clear below would free the source.
  if (dest == src) return S_OK;
  const VARTYPE base = src->vt & ~VT_BYREF;
  if (!carried(base) && !((src->vt & VT_BYREF) && base == VT_VARIANT)) return DISP_E_BADVARTYPE;
  VARIANT copy = *src;
  // A VT_BYREF source is copied shallowly, so both variants then point at the same storage.
  if (!(src->vt & VT_BYREF)) {
    if (src->vt == VT_BSTR && src->bstrVal) {
      copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if (src->vt == VT_DISPATCH && src->pdispVal) {
      src->pdispVal->AddRef();
    } else if (src->vt == VT_UNKNOWN && src->punkVal) {
      src->punkVal->AddRef();
    } else if (src->vt & VT_ARRAY) {
      if (HRESULT hr = SafeArrayCopy(src->parray, &copy.parray); FAILED(hr)) return hr;
    }
  }
  // dest is cleared only after the copy is complete, so a failed copy leaves dest untouched.
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

// Converts src to vt through readThrough and convert; the flags argument is not used.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!carried(vt)) return DISP_E_BADVARTYPE;
  VARIANT view;
  if (HRESULT hr = readThrough(*src, view); FAILED(hr)) return hr;
  VARIANT out;
  // A std::bad_alloc from convert becomes E_OUTOFMEMORY.
  try {
    if (HRESULT hr = convert(view, vt, out); FAILED(hr)) return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // dest is cleared only once out holds its own copy, so dest and src may be the same variant, as
  // they are in changeType.
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
    VariantClear(&out);
    return hr;
  }
  *dest = out;
  return S_OK;
}

// ---- Variant ----

Variant::Variant(std::string_view utf8) : Variant() {
  v_.bstrVal = bstrFromUtf8(utf8);
  v_.vt = VT_BSTR;
}

Variant::Variant(IDispatch* p) noexcept : Variant() {
  v_.vt = VT_DISPATCH;
  v_.pdispVal = p;
  if (p) p->AddRef();
}

Variant::Variant(IUnknown* p) noexcept : Variant() {
  v_.vt = VT_UNKNOWN;
  v_.punkVal = p;
  if (p) p->AddRef();
}

Variant::Variant(const VARIANT& v) : Variant() {
  const HRESULT hr = VariantCopy(&v_, &v);
  // A memory failure surfaces as std::bad_alloc; any other failure is passed to check with this
  // context.
  if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
  check(hr, "copying a VARIANT");
}

Variant::Variant(const Variant& o) : Variant(o.v_) {}

// Takes its argument by value: the new content is swapped in, and the old content leaves with o.
Variant& Variant::operator=(Variant o) noexcept {
  std::swap(v_, o.v_);
  return *this;
}

Variant Variant::null() noexcept {
  Variant v;
  v.v_.vt = VT_NULL;
  return v;
}

Variant Variant::error(SCODE code) noexcept {
  Variant v;
  v.v_.vt = VT_ERROR;
  v.v_.scode = code;
  return v;
}

Variant Variant::attach(VARIANT& v) noexcept {
  Variant r;
  // Ownership moves: the source is reset to VT_EMPTY so that what it held is not freed twice.
  r.v_ = v;
  VariantInit(&v);
  return r;
}

VARIANT Variant::detach() noexcept {
  // The caller now owns what the returned VARIANT holds.
  VARIANT r = v_;
  VariantInit(&v_);
  return r;
}

HRESULT Variant::changeType(VARTYPE vt) { return VariantChangeType(&v_, &v_, 0, vt); }

namespace {
Variant converted(const VARIANT& v, VARTYPE vt) {
  Variant out;
  // Converts into a fresh Variant and leaves the source unchanged; a failure is passed to check.
  check(VariantChangeType(out.get(), &v, 0, vt), "converting a value");
  return out;
}
}  // namespace

std::int32_t Variant::toI4() const { return converted(v_, VT_I4).raw().lVal; }
std::int16_t Variant::toI2() const { return converted(v_, VT_I2).raw().iVal; }
double Variant::toR8() const { return converted(v_, VT_R8).raw().dblVal; }
bool Variant::toBool() const { return fromVariantBool(converted(v_, VT_BOOL).raw().boolVal); }
std::string Variant::toString() const { return utf8FromBstr(converted(v_, VT_BSTR).raw().bstrVal); }
// The ComPtr takes its own reference from the temporary's pointer.
ComPtr<IDispatch> Variant::toDispatch() const { return ComPtr<IDispatch>(converted(v_, VT_DISPATCH).raw().pdispVal); }
ComPtr<IUnknown> Variant::toUnknown() const { return ComPtr<IUnknown>(converted(v_, VT_UNKNOWN).raw().punkVal); }

}  // namespace com
