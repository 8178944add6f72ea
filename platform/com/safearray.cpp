/*
 * Implements one-dimensional automation arrays over a hidden Block that pairs the public SAFEARRAY
 * descriptor with its element type. SafeArrayCreateVector sizes the elements by type and allocates
 * zeroed storage. typeOf recovers the type from any descriptor pointer because the descriptor is
 * the Block's first member, so every function here assumes the array came from create or copy.
 * offsetOf turns an index into a zero-based slot. Get, Put, Copy and Destroy then branch on the
 * type: BSTR and VARIANT elements are duplicated or freed, and the others are moved as raw bytes.
 */
#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace com {

namespace {

constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
constexpr USHORT FADF_BSTR = 0x0100;
constexpr USHORT FADF_VARIANT = 0x0800;

// The element type travels with the array, right behind the descriptor the caller sees.
struct Block {
  // Must stay the first member, because typeOf and SafeArrayDestroy cast the SAFEARRAY pointer
  // back to the Block.
  SAFEARRAY array;
  VARTYPE vt;
};

VARTYPE typeOf(const SAFEARRAY* a) { return reinterpret_cast<const Block*>(a)->vt; }

// A result of 0 marks a type that arrays do not carry; arrayElementCarried and
// SafeArrayCreateVector both rest on that.
ULONG sizeOf(VARTYPE vt) {
  switch (vt) {
    case VT_I2: return sizeof(SHORT);
    case VT_I4: return sizeof(LONG);
    case VT_R8: return sizeof(double);
    case VT_BOOL: return sizeof(VARIANT_BOOL);
    case VT_BSTR: return sizeof(BSTR);
    case VT_VARIANT: return sizeof(VARIANT);
  }
  return 0;
}

void* elementAt(SAFEARRAY* a, ULONG offset) { return static_cast<char*>(a->pvData) + offset * a->cbElements; }

// The element's offset from the first, or DISP_E_BADINDEX.
HRESULT offsetOf(SAFEARRAY* a, const LONG* indices, ULONG& offset) {
  if (!a || !indices) return E_INVALIDARG;
  // Done in 64 bits so that index minus bound cannot overflow; with bound -5 and 3 elements, -5
  // maps to 0, -3 maps to 2, and -2 gives 3, which is rejected.
  const long long at = static_cast<long long>(*indices) - a->rgsabound[0].lLbound;
  if (at < 0 || at >= static_cast<long long>(a->rgsabound[0].cElements)) return DISP_E_BADINDEX;
  offset = static_cast<ULONG>(at);
  return S_OK;
}

void clearElements(SAFEARRAY* a) {
  const VARTYPE vt = typeOf(a);
  for (ULONG i = 0; i < a->rgsabound[0].cElements; ++i) {
    if (vt == VT_BSTR) SysFreeString(*static_cast<BSTR*>(elementAt(a, i)));
    else if (vt == VT_VARIANT) VariantClear(static_cast<VARIANT*>(elementAt(a, i)));
  }
}

}  // namespace

bool arrayElementCarried(VARTYPE vt) { return sizeOf(vt) != 0; }

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
  const ULONG size = sizeOf(vt);
  // Rejects a byte total that would not fit a ULONG: for VT_I4 (4 bytes), any count above
  // 1073741823 fails.
  if (size == 0 || count > std::numeric_limits<ULONG>::max() / size) return nullptr;
  auto* block = new (std::nothrow) Block{};
  if (!block) return nullptr;
  block->vt = vt;
  SAFEARRAY& a = block->array;
  a.cDims = 1;
  a.fFeatures = FADF_HAVEVARTYPE | (vt == VT_BSTR ? FADF_BSTR : 0) | (vt == VT_VARIANT ? FADF_VARIANT : 0);
  a.cbElements = size;
  a.rgsabound[0] = {count, lowerBound};
  // An empty array still gets one element's storage, so a null pvData here only means the
  // allocation failed.
  a.pvData = std::calloc(count == 0 ? 1 : count, size);
  if (!a.pvData) {
    delete block;
    return nullptr;
  }
  // Zeroed memory is a null BSTR and VT_EMPTY already; VariantInit keeps that a stated choice.
  if (vt == VT_VARIANT)
    for (ULONG i = 0; i < count; ++i) VariantInit(static_cast<VARIANT*>(elementAt(&a, i)));
  return &a;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  clearElements(array);
  std::free(array->pvData);
  // The elements are released before their storage, and the Block is deleted because it is what
  // was allocated.
  delete reinterpret_cast<Block*>(array);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  if (!source) return S_OK;
  const VARTYPE vt = typeOf(source);
  const ULONG count = source->rgsabound[0].cElements;
  // The copy starts zeroed, so null BSTRs need no work, and a partly filled copy can be destroyed
  // on failure because its untouched elements hold nothing to free.
  SAFEARRAY* out = SafeArrayCreateVector(vt, source->rgsabound[0].lLbound, count);
  if (!out) return E_OUTOFMEMORY;
  for (ULONG i = 0; i < count; ++i) {
    void* from = elementAt(source, i);
    void* to = elementAt(out, i);
    if (vt == VT_BSTR) {
      const BSTR s = *static_cast<BSTR*>(from);
      if (s && !(*static_cast<BSTR*>(to) = SysAllocStringLen(s, SysStringLen(s)))) {
        SafeArrayDestroy(out);
        return E_OUTOFMEMORY;
      }
    } else if (vt == VT_VARIANT) {
      if (const HRESULT hr = VariantCopy(static_cast<VARIANT*>(to), static_cast<VARIANT*>(from)); FAILED(hr)) {
        SafeArrayDestroy(out);
        return hr;
      }
    } else {
      std::memcpy(to, from, out->cbElements);
    }
  }
  *copy = out;
  return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (!array || !vt) return E_INVALIDARG;
  *vt = typeOf(array);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = static_cast<LONG>(array->rgsabound[0].lLbound + static_cast<long long>(array->rgsabound[0].cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value) {
  ULONG at = 0;
  if (const HRESULT hr = offsetOf(array, indices, at); FAILED(hr)) return hr;
  // The index is checked before value, so a bad index reports DISP_E_BADINDEX even when value is
  // null.
  if (!value) return E_INVALIDARG;
  const void* element = elementAt(array, at);
  switch (typeOf(array)) {
    case VT_BSTR: {
      const BSTR s = *static_cast<const BSTR*>(element);
      BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
      if (s && !copy) return E_OUTOFMEMORY;
      *static_cast<BSTR*>(value) = copy;
      return S_OK;
    }
    case VT_VARIANT:
      // The caller's slot may hold anything; VariantInit keeps VariantCopy from clearing it as if
      // it owned something.
      VariantInit(static_cast<VARIANT*>(value));
      return VariantCopy(static_cast<VARIANT*>(value), static_cast<const VARIANT*>(element));
    default:
      std::memcpy(value, element, array->cbElements);
      return S_OK;
  }
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value) {
  ULONG at = 0;
  if (const HRESULT hr = offsetOf(array, indices, at); FAILED(hr)) return hr;
  void* element = elementAt(array, at);
  switch (typeOf(array)) {
    case VT_BSTR: {
      const auto s = static_cast<BSTR>(value);
      // The copy is made before the old string is freed, so a failed allocation leaves the element
      // as it was and storing the element's own BSTR back still works; a null value stores a null
      // BSTR.
      BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
      if (s && !copy) return E_OUTOFMEMORY;
      SysFreeString(*static_cast<BSTR*>(element));
      *static_cast<BSTR*>(element) = copy;
      return S_OK;
    }
    case VT_VARIANT:
      if (!value) return E_INVALIDARG;
      // VariantCopy clears the element's old value before taking the new one.
      return VariantCopy(static_cast<VARIANT*>(element), static_cast<const VARIANT*>(value));
    default:
      if (!value) return E_INVALIDARG;
      std::memcpy(element, value, array->cbElements);
      return S_OK;
  }
}

}  // namespace com
