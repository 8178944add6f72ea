/*
 * Implements both sides of late binding. On the server side, a DispatchTable checks its member
 * list once when it is built. Its getIDsOfNames turns case-folded names into DISPIDs and parameter
 * positions. Its invoke chooses a member from the call flags, matches positional and named
 * arguments to parameters, converts them, runs the member, copies by-reference values back and
 * turns failures into EXCEPINFO. On the client side, invokeNamed builds reversed DISPPARAMS, calls
 * IDispatch::Invoke and turns each failure into a thrown com::Error; the public helpers only
 * choose flags and look up the DISPID.
 */
#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/com/dispatch_map.h"
#include "platform/com/error.h"
#include "platform/com/safearray.h"

namespace com {

namespace {

// Member and parameter names compare case-insensitively in the ASCII range, as the platform's do.
std::string foldName(std::string_view s) {
  // Only A to Z are lowered, so bytes of non-ASCII UTF-8 pass unchanged: "ShowAll" becomes
  // "showall", but an upper and a lower accented letter stay different.
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// A null name, or UTF-16 that utf16ToUtf8 rejects with invalid_argument, gives false, which the
// callers treat as an unknown name rather than an error.
bool foldName(LPOLESTR name, std::string& out) {
  if (!name) return false;
  std::u16string_view v(name);
  try {
    out = foldName(utf16ToUtf8(v));
  } catch (const std::invalid_argument&) {
    return false;
  }
  return true;
}

// Both write kinds take the assigned value as their last parameter.
bool isWrite(MemberKind k) { return k == MemberKind::PropertyPut || k == MemberKind::PropertyPutRef; }

// Used only in the constructor's error messages; "member" covers a value outside the four kinds.
const char* kindText(MemberKind k) {
  switch (k) {
    case MemberKind::Method: return "method";
    case MemberKind::PropertyGet: return "property read";
    case MemberKind::PropertyPut: return "property write";
    case MemberKind::PropertyPutRef: return "property write by reference";
  }
  return "member";
}

// Releases the converted arguments however Invoke ends.
struct ArgumentArray {
  // Every slot starts empty, so the destructor can clear all of them even when conversion stopped
  // part way.
  std::vector<VARIANT> values;
  explicit ArgumentArray(std::size_t n) : values(n) {
    for (auto& v : values) VariantInit(&v);
  }
  ~ArgumentArray() {
    for (auto& v : values) VariantClear(&v);
  }
};

void setArgErr(UINT* argErr, UINT index) {
  if (argErr) *argErr = index;
}

// A by-reference parameter's value after the call, into the caller's variable (target is VT_BYREF),
// converted to the variable's type; what the variable held before is freed.
HRESULT storeThrough(const VARIANT& target, const VARIANT& value) {
  // Example: a member value VT_I4 7 sent to a VT_BYREF|VT_I2 variable converts to out.iVal 7 and
  // is written; 40000 fails to convert and the variable keeps its old value.
  const VARTYPE base = target.vt & ~VT_BYREF;
  if (!target.byref) return E_POINTER;
  if (base == VT_VARIANT) return VariantCopy(target.pvarVal, &value);
  VARIANT out;
  VariantInit(&out);
  if (const HRESULT hr = VariantChangeType(&out, &value, 0, base); FAILED(hr)) return hr;
  // out's content moves into the variable.
  switch (base) {
    case VT_I2: *target.piVal = out.iVal; break;
    case VT_I4: *target.plVal = out.lVal; break;
    case VT_R8: *target.pdblVal = out.dblVal; break;
    case VT_BOOL: *target.pboolVal = out.boolVal; break;
    // The old string is freed and the new one passes to the variable without a copy, so out is
    // deliberately not cleared.
    case VT_BSTR:
      SysFreeString(*target.pbstrVal);
      *target.pbstrVal = out.bstrVal;
      break;
    case VT_DISPATCH:
      if (*target.ppdispVal) (*target.ppdispVal)->Release();
      *target.ppdispVal = out.pdispVal;
      break;
    case VT_UNKNOWN:
      if (*target.ppunkVal) (*target.ppunkVal)->Release();
      *target.ppunkVal = out.punkVal;
      break;
    default:
      // Any array type hands its SAFEARRAY over after destroying the old one; other types fall
      // through, out is cleared and the variable is left untouched.
      if (base & VT_ARRAY) {
        SafeArrayDestroy(*target.pparray);
        *target.pparray = out.parray;
        break;
      }
      VariantClear(&out);
      return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

}  // namespace

DispatchTable::DispatchTable(std::string source, std::vector<Member> members)
    : source_(std::move(source)), members_(std::move(members)) {
  auto fail = [](const Member& m, const std::string& what) {
    throw std::logic_error("dispatch member \"" + m.name + "\" (" + std::to_string(m.id) + "): " + what);
  };
  // Each member is checked against all the members before it, so every pair is compared once.
  for (std::size_t i = 0; i < members_.size(); ++i) {
    Member& m = members_[i];
    if (m.name.empty()) fail(m, "has no name");
    if (m.id == DISPID_UNKNOWN || m.id == DISPID_PROPERTYPUT) fail(m, "uses a reserved DISPID");
    if (!m.call) fail(m, "has no function");
    for (std::size_t j = 0; j < i; ++j) {
      const Member& o = members_[j];
      // Same name must mean same DISPID and the reverse: "Show" with 1 and "show" with 2 fail, as
      // do "Count" and "Title" both with 2; a propget and a propput of "Title" with 3 pass because
      // their kinds differ.
      const bool sameName = foldName(o.name) == foldName(m.name);
      if (sameName != (o.id == m.id)) fail(m, "name and DISPID disagree with member \"" + o.name + "\"");
      if (o.id == m.id && o.kind == m.kind) fail(m, std::string("is described twice as ") + kindText(m.kind));
    }
    const std::size_t last = m.params.size();
    // A write's value parameter is left out of the order checks; a write with no parameters throws
    // on the next line before checked is used.
    const std::size_t checked = isWrite(m.kind) ? last - 1 : last;
    if (isWrite(m.kind) && (last == 0 || m.params.back().optional)) fail(m, "a property write needs its value");
    bool seenOptional = false;
    for (std::size_t p = 0; p < checked; ++p) {
      ParamSpec& param = m.params[p];
      if (param.optional) {
        seenOptional = true;
        // A fixed-type default must convert now, or a call that leaves the argument out would fail
        // later at VariantCopy time.
        if (param.vt != VT_VARIANT && FAILED(param.defaultValue.changeType(param.vt)))
          fail(m, "the default of parameter \"" + param.name + "\" does not convert to its type");
      } else if (seenOptional) {
        fail(m, "required parameter \"" + param.name + "\" follows an optional one");
      }
    }
  }
}

// Linear search; the constructor ensures at most one member per DISPID and kind, so the first
// match is the only one.
const DispatchTable::Member* DispatchTable::find(DISPID id, MemberKind kind) const {
  for (const Member& m : members_)
    if (m.id == id && m.kind == kind) return &m;
  return nullptr;
}

// A write finds the member's write accessor whichever of the two write flags the client used,
// preferring the one it named; a read finds the method or the property read alike.
const DispatchTable::Member* DispatchTable::choose(DISPID id, WORD flags) const {
  const Member* m = nullptr;
  // Example: PUT and PUTREF together choose PropertyPut first, PUTREF alone prefers
  // PropertyPutRef; METHOD|PROPERTYGET, as call() sends, tries Method before PropertyGet.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    const bool byRef = (flags & DISPATCH_PROPERTYPUTREF) && !(flags & DISPATCH_PROPERTYPUT);
    m = find(id, byRef ? MemberKind::PropertyPutRef : MemberKind::PropertyPut);
    if (!m) m = find(id, byRef ? MemberKind::PropertyPut : MemberKind::PropertyPutRef);
  } else {
    const bool asMethod = flags & DISPATCH_METHOD;
    m = find(id, asMethod ? MemberKind::Method : MemberKind::PropertyGet);
    if (!m) m = find(id, asMethod ? MemberKind::PropertyGet : MemberKind::Method);
  }
  return m;
}

HRESULT DispatchTable::getIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) const {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!names || !ids) return E_POINTER;
  if (count == 0) return E_INVALIDARG;
  // Names that stay unresolved keep DISPID_UNKNOWN.
  std::fill(ids, ids + count, DISPID_UNKNOWN);
  std::string key;
  if (!foldName(names[0], key)) return DISP_E_UNKNOWNNAME;
  const Member* found = nullptr;
  for (const Member& m : members_) {
    if (foldName(m.name) != key) continue;
    // Parameter names are those of the method, else of whichever accessor comes first.
    if (!found || m.kind == MemberKind::Method) found = &m;
  }
  if (!found) return DISP_E_UNKNOWNNAME;
  ids[0] = found->id;
  HRESULT hr = S_OK;
  // Parameter DISPIDs are positions: for Show(id, focus), "focus" gives 1. An unknown parameter
  // name makes the result DISP_E_UNKNOWNNAME while the other ids are still filled.
  for (UINT i = 1; i < count; ++i) {
    std::string param;
    bool known = false;
    if (foldName(names[i], param)) {
      for (std::size_t p = 0; p < found->params.size(); ++p) {
        if (foldName(found->params[p].name) == param) {
          ids[i] = static_cast<DISPID>(p);
          known = true;
          break;
        }
      }
    }
    if (!known) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT DispatchTable::invoke(void* self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) const {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  constexpr WORD known = DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
  const bool writes = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  const bool reads = flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  // Exactly one group, read or write, must be present: 0 and PROPERTYGET|PROPERTYPUT are both
  // rejected.
  if ((flags & ~known) || writes == reads) return E_INVALIDARG;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  if (params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
      (params->cNamedArgs && !params->rgdispidNamedArgs))
    return E_INVALIDARG;
  // Initialized before any failure, so the caller can always clear it.
  if (result) VariantInit(result);

  const Member* m = choose(id, flags);
  if (!m) return DISP_E_MEMBERNOTFOUND;
  const std::size_t n = m->params.size();
  // Too many arguments fail here; too few are allowed and gaps are settled per parameter below.
  if (params->cArgs > n) return DISP_E_BADPARAMCOUNT;

  // Which argument fills which parameter; kNone marks a parameter the caller left out.
  constexpr UINT kNone = std::numeric_limits<UINT>::max();
  std::vector<UINT> source(n, kNone);
  for (UINT i = 0; i < params->cNamedArgs; ++i) {
    const DISPID named = params->rgdispidNamedArgs[i];
    std::size_t slot;
    // Named arguments sit first in rgvarg, so i is also the rgvarg index reported through argErr;
    // a second argument for the same slot is refused.
    if (named == DISPID_PROPERTYPUT && isWrite(m->kind)) slot = n - 1;
    else if (named >= 0 && static_cast<std::size_t>(named) < n) slot = static_cast<std::size_t>(named);
    else return setArgErr(argErr, i), DISP_E_PARAMNOTFOUND;
    if (source[slot] != kNone) return setArgErr(argErr, i), DISP_E_PARAMNOTFOUND;
    source[slot] = i;
  }
  // Positional arguments run last to first: with cArgs 3 and one named, parameter 0 takes
  // rgvarg[2] and parameter 1 takes rgvarg[1], while rgvarg[0] is the named one.
  const UINT positional = params->cArgs - params->cNamedArgs;
  for (UINT p = 0; p < positional; ++p) {
    const UINT index = params->cArgs - 1 - p;
    if (source[p] != kNone) return setArgErr(argErr, index), DISP_E_PARAMNOTFOUND;
    source[p] = index;
  }

  ArgumentArray args(n);
  for (std::size_t p = 0; p < n; ++p) {
    const ParamSpec& param = m->params[p];
    const VARIANT* given = source[p] == kNone ? nullptr : &params->rgvarg[source[p]];
    // A VT_BYREF|VT_VARIANT wrapper is read through one level only.
    if (given && given->vt == (VT_BYREF | VT_VARIANT) && given->pvarVal) given = given->pvarVal;
    const bool missing = !given || (given->vt == VT_ERROR && given->scode == DISP_E_PARAMNOTFOUND);
    HRESULT hr;
    if (missing) {
      if (!param.optional) {
        // A parameter never supplied counts as a wrong count; one passed as the "missing" marker
        // is reported at its argument.
        if (!given) return DISP_E_BADPARAMCOUNT;
        return setArgErr(argErr, source[p]), DISP_E_PARAMNOTOPTIONAL;
      }
      hr = VariantCopy(&args.values[p], &param.defaultValue.raw());
    } else if (param.vt == VT_VARIANT) {
      // An "any" parameter takes the value itself, read through a reference.
      hr = (given->vt & VT_BYREF) ? VariantChangeType(&args.values[p], given, 0, given->vt & ~VT_BYREF)
                                  : VariantCopy(&args.values[p], given);
    } else {
      hr = VariantChangeType(&args.values[p], given, 0, param.vt);
    }
    if (FAILED(hr)) {
      // A default that fails to copy has no argument to point at.
      if (!missing) setArgErr(argErr, source[p]);
      return hr;
    }
  }

  // Cleared first, so any error record read after a failure comes from this call.
  clearErrorInfo();
  VARIANT value;
  VariantInit(&value);
  UINT badArg = kNone;
  HRESULT hr;
  try {
    hr = m->call(self, args.values.data(), &value, &badArg);
  } catch (...) {
    hr = reportException(source_);
  }
  if (SUCCEEDED(hr)) {
    // Values go back only after success, only for ref parameters, and only to variables the caller
    // passed by reference.
    for (std::size_t p = 0; p < n && SUCCEEDED(hr); ++p) {
      if (!m->params[p].byRef || source[p] == kNone) continue;
      const VARIANT& given = params->rgvarg[source[p]];
      if (!(given.vt & VT_BYREF)) continue;  // a value passed keeps its value
      hr = storeThrough(given, args.values[p]);
      if (FAILED(hr)) {
        VariantClear(&value);
        setArgErr(argErr, source[p]);
        return hr;
      }
    }
  }
  if (FAILED(hr)) {
    // A rejected argument is reported as a plain status with argErr, not as an exception, and its
    // error record is dropped.
    if (badArg != kNone && badArg < n) {
      // The member could not take an argument (an object without the interface it needs).
      clearErrorInfo();
      if (source[badArg] != kNone) setArgErr(argErr, source[badArg]);
      return hr;
    }
    std::optional<ErrorInfo> info = takeErrorInfo();
    if (!excepInfo) return hr;
    *excepInfo = EXCEPINFO{};
    excepInfo->scode = hr;
    try {
      // The record's source and description win; otherwise the table's source and "Name failed:
      // <status>" are used.
      excepInfo->bstrSource = bstrFromUtf8(info && !info->source.empty() ? info->source : source_);
      excepInfo->bstrDescription = bstrFromUtf8(info ? info->description : m->name + " failed: " + hresultName(hr));
    } catch (...) {
      // The failure is still reported, only without its text.
    }
    return DISP_E_EXCEPTION;
  }
  // Ownership of the result passes to the caller; with nowhere to put it, it is freed.
  if (result) *result = value;
  else VariantClear(&value);
  return hr;
}

void clearExcepInfo(EXCEPINFO* info) {
  if (!info) return;
  // The fill-in runs first so the strings it supplies are freed too.
  if (info->pfnDeferredFillIn) info->pfnDeferredFillIn(info);
  SysFreeString(info->bstrSource);
  SysFreeString(info->bstrDescription);
  SysFreeString(info->bstrHelpFile);
  *info = EXCEPINFO{};
}

// ---- the client side ----

DISPID dispidOf(IDispatch* object, std::string_view name) {
  if (!object) throw Error(E_POINTER, "no object to look \"" + std::string(name) + "\" up on");
  Bstr wide(name);
  LPOLESTR names[] = {wide.get()};
  DISPID id = DISPID_UNKNOWN;
  // Locale 0 is passed; the table ignores it.
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) throw Error(hr, "the object has no member \"" + std::string(name) + "\"");
  return id;
}

namespace {

Variant invokeNamed(IDispatch* object, DISPID id, std::string_view name, WORD flags, const std::vector<Variant>& args) {
  if (!object) throw Error(E_POINTER, "no object to call \"" + std::string(name) + "\" on");
  // Shallow copies, last argument first: the Variants keep owning what they hold.
  std::vector<VARIANT> reversed;
  reversed.reserve(args.size());
  // Reversal gives the last-to-first order DISPPARAMS expects.
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->raw());
  DISPID putId = DISPID_PROPERTYPUT;
  const bool writes = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  // A write names its value, the last argument given (rgvarg[0]), DISPID_PROPERTYPUT; with no
  // arguments nothing is named.
  DISPPARAMS params{reversed.data(), writes ? &putId : nullptr, static_cast<UINT>(reversed.size()),
                    writes && !reversed.empty() ? 1u : 0u};
  Variant result;
  EXCEPINFO info{};
  UINT argErr = 0;
  const HRESULT hr = object->Invoke(id, IID_NULL, 0, flags, &params, writes ? nullptr : result.get(), &info, &argErr);
  if (hr == DISP_E_EXCEPTION) {
    if (info.pfnDeferredFillIn) {
      // Run once and cleared, so clearExcepInfo does not run it again.
      info.pfnDeferredFillIn(&info);
      info.pfnDeferredFillIn = nullptr;
    }
    std::string description;
    try {
      description = utf8FromBstr(info.bstrDescription);
    } catch (const std::invalid_argument&) {
    }
    // A zero scode becomes E_FAIL, so the thrown error always carries a failure code.
    const HRESULT code = info.scode ? info.scode : E_FAIL;
    clearExcepInfo(&info);
    throw Error(code, description.empty() ? "\"" + std::string(name) + "\" failed" : description);
  }
  clearExcepInfo(&info);
  if (FAILED(hr)) {
    std::string what = "calling \"" + std::string(name) + "\"";
    if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW || hr == DISP_E_PARAMNOTOPTIONAL ||
        hr == DISP_E_PARAMNOTFOUND) {
      // argErr counts from the last argument; with 3 arguments, argErr 0 is reported as "argument
      // 3".
      if (argErr < args.size()) what += ": argument " + std::to_string(args.size() - argErr);
    }
    throw Error(hr, what);
  }
  return result;
}

}  // namespace

Variant invoke(IDispatch* object, DISPID id, WORD flags, const std::vector<Variant>& args) {
  // Without a name, messages read like "member 5".
  return invokeNamed(object, id, "member " + std::to_string(id), flags, args);
}

Variant invoke(IDispatch* object, std::string_view name, WORD flags, const std::vector<Variant>& args) {
  return invokeNamed(object, dispidOf(object, name), name, flags, args);
}

Variant call(IDispatch* object, std::string_view name, const std::vector<Variant>& args) {
  // Both flags, so a member table tries the method first and then the property read.
  return invoke(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
}

Variant getProperty(IDispatch* object, std::string_view name, const std::vector<Variant>& args) {
  return invoke(object, name, DISPATCH_PROPERTYGET, args);
}

void putProperty(IDispatch* object, std::string_view name, const Variant& value) {
  invoke(object, name, DISPATCH_PROPERTYPUT, {value});
}

void putRefProperty(IDispatch* object, std::string_view name, const Variant& value) {
  invoke(object, name, DISPATCH_PROPERTYPUTREF, {value});
}

}  // namespace com
