/*
 * Turns status codes and GUIDs into readable text, wraps failing status codes in a C++ exception,
 * and keeps one error record per thread. A member reports a failure in one of two ways:
 * reportError sets the record and returns the code, and reportException turns the exception being
 * handled into a code and a record. Whoever passes the failure on calls takeErrorInfo, which hands
 * over the record and empties it, so each record is reported once.
 */
#include "platform/com/error.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>

namespace com {

// Only the listed codes get a name. Any other code prints as eight zero-padded hex digits, so 5
// becomes 0x00000005, which fits the 16-byte buffer.
std::string hresultName(HRESULT hr) {
  switch (hr) {
    case S_OK: return "S_OK";
    case S_FALSE: return "S_FALSE";
    case E_NOTIMPL: return "E_NOTIMPL";
    case E_NOINTERFACE: return "E_NOINTERFACE";
    case E_POINTER: return "E_POINTER";
    case E_FAIL: return "E_FAIL";
    case E_UNEXPECTED: return "E_UNEXPECTED";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case E_INVALIDARG: return "E_INVALIDARG";
    case CLASS_E_NOAGGREGATION: return "CLASS_E_NOAGGREGATION";
    case CLASS_E_CLASSNOTAVAILABLE: return "CLASS_E_CLASSNOTAVAILABLE";
    case REGDB_E_CLASSNOTREG: return "REGDB_E_CLASSNOTREG";
    case SELFREG_E_TYPELIB: return "SELFREG_E_TYPELIB";
    case SELFREG_E_CLASS: return "SELFREG_E_CLASS";
    case DISP_E_UNKNOWNINTERFACE: return "DISP_E_UNKNOWNINTERFACE";
    case DISP_E_MEMBERNOTFOUND: return "DISP_E_MEMBERNOTFOUND";
    case DISP_E_PARAMNOTFOUND: return "DISP_E_PARAMNOTFOUND";
    case DISP_E_TYPEMISMATCH: return "DISP_E_TYPEMISMATCH";
    case DISP_E_UNKNOWNNAME: return "DISP_E_UNKNOWNNAME";
    case DISP_E_NONAMEDARGS: return "DISP_E_NONAMEDARGS";
    case DISP_E_BADVARTYPE: return "DISP_E_BADVARTYPE";
    case DISP_E_EXCEPTION: return "DISP_E_EXCEPTION";
    case DISP_E_OVERFLOW: return "DISP_E_OVERFLOW";
    case DISP_E_BADINDEX: return "DISP_E_BADINDEX";
    case DISP_E_BADPARAMCOUNT: return "DISP_E_BADPARAMCOUNT";
    case DISP_E_PARAMNOTOPTIONAL: return "DISP_E_PARAMNOTOPTIONAL";
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  return buf;
}

GUID guidFromString(std::string_view s) {
  if (auto g = parseGuid(s)) return *g;
  throw std::invalid_argument("not a GUID in the form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: \"" +
                              std::string(s) + "\"");
}

std::string toString(const GUID& g) {
  // Two braces, 32 hex digits and four dashes make 38 characters, and the terminating NUL makes
  // 39.
  char buf[39];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

// description_ keeps the caller's text without the status name, and reportException uses that text
// so the record does not show the name twice.
Error::Error(HRESULT hr, const std::string& description)
    : std::runtime_error(description.empty() ? hresultName(hr) : description + " (" + hresultName(hr) + ")"),
      hr_(hr),
      description_(description) {}

HRESULT check(HRESULT hr, const std::string& context) {
  if (FAILED(hr)) throw Error(hr, context);
  return hr;
}

namespace {
// Because it is thread_local, a record set on one thread is never seen by another.
thread_local std::optional<ErrorInfo> tlsErrorInfo;
}

void setErrorInfo(ErrorInfo info) { tlsErrorInfo = std::move(info); }

std::optional<ErrorInfo> takeErrorInfo() { return std::exchange(tlsErrorInfo, std::nullopt); }

void clearErrorInfo() { tlsErrorInfo.reset(); }

HRESULT reportError(HRESULT hr, const std::string& source, const std::string& description) {
  setErrorInfo({source, description});
  return hr;
}

HRESULT reportException(const std::string& source) noexcept {
  try {
    // Rethrows the exception now being handled. Outside a catch block there is none, and the
    // program terminates.
    throw;
  } catch (const Error& e) {
    // Error is caught before std::exception because it derives from it. Filling the record
    // allocates and may throw, so the inner catch keeps the noexcept promise at the cost of the
    // record.
    try { setErrorInfo({source, e.description().empty() ? e.what() : e.description()}); } catch (...) {}
    // An Error that carries a success code such as S_FALSE still reports E_FAIL, so the caller
    // sees a failure.
    return FAILED(e.hr()) ? e.hr() : E_FAIL;
  } catch (const std::bad_alloc&) {
    // No record is built when memory is short, and the old record is dropped so a stale
    // description is not paired with E_OUTOFMEMORY.
    clearErrorInfo();
    return E_OUTOFMEMORY;
  } catch (const std::exception& e) {
    try { setErrorInfo({source, e.what()}); } catch (...) {}
    return E_FAIL;
  } catch (...) {
    try { setErrorInfo({source, "unknown failure"}); } catch (...) {}
    return E_FAIL;
  }
}

}  // namespace com
