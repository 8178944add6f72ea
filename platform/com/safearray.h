// Automation arrays: the platform's SAFEARRAY for what our interfaces pass, a vector (one dimension)
// of I2, I4, R8, BOOL, BSTR or VARIANT elements with its own lower bound. A VARIANT holds one as
// VT_ARRAY combined with the element type (VT_ARRAY | VT_BSTR), by reference as VT_BYREF | VT_ARRAY | ...
// Only arrays made by SafeArrayCreateVector or SafeArrayCopy may be passed to these functions.
#pragma once
#include "platform/com/variant.h"

namespace com {

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
};

// The element types an array may have.
bool arrayElementCarried(VARTYPE vt);

// A vector of `count` empty elements (0, False, null BSTR, VT_EMPTY) numbered from `lowerBound`;
// nullptr for an element type not carried or when memory runs out.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
// Frees the array and what its elements own; nullptr is accepted.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy: strings duplicated, values copied.
HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
UINT SafeArrayGetDim(SAFEARRAY* array);
// dim counts from 1; DISP_E_BADINDEX for another dimension.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
// indices points to one index. Get copies the element out (a BSTR or VARIANT copy the caller owns);
// Put copies the value in, freeing what the element held: for a BSTR array `value` is the BSTR
// itself, for the others a pointer to the value. DISP_E_BADINDEX outside the bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value);
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value);

}  // namespace com
