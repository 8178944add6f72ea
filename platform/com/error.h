// Failures of the component runtime: a C++ exception that carries its status code for our own
// callers, and the per-thread error record through which a failing member describes its failure to a
// late-bound caller (it ends up in the caller's EXCEPINFO).
#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/com/unknown.h"

namespace com {

class Error : public std::runtime_error {
 public:
  // The message reads "<description> (<status name>)"; an empty description is the status name alone.
  Error(HRESULT hr, const std::string& description);
  explicit Error(HRESULT hr) : Error(hr, std::string{}) {}
  HRESULT hr() const { return hr_; }
  const std::string& description() const { return description_; }

 private:
  HRESULT hr_;
  std::string description_;
};

// Throws Error(hr, context) when hr is a failure; gives hr back otherwise.
HRESULT check(HRESULT hr, const std::string& context = {});

struct ErrorInfo {
  std::string source;       // who failed, as a ProgID or a class name
  std::string description;  // what the user may read
};

// The calling thread's error record: set by a failing member, taken (and cleared) by whoever reports it.
void setErrorInfo(ErrorInfo info);
std::optional<ErrorInfo> takeErrorInfo();
void clearErrorInfo();

// Sets the error record and returns hr, for one-line failure returns inside members.
HRESULT reportError(HRESULT hr, const std::string& source, const std::string& description);

// Inside a catch block: turns the exception in flight into a status code and an error record.
// com::Error keeps its code, std::bad_alloc gives E_OUTOFMEMORY, any other exception E_FAIL.
HRESULT reportException(const std::string& source) noexcept;

}  // namespace com
