// Reaching a module-wide service reference from the wrappers. A reference the host never handed over
// fails the way the platform fails on an unset object variable, rather than dereferencing null.
#pragma once
#include <string>

#include "platform/com/unknown.h"
#include "platform/ui/basics.h"

namespace brennick::detail {

template <class T>
T& Service(const com::ComPtr<T>& reference, const char* name) {
  if (!reference)
    throw ui::Error(ui::err::ObjectNotSet,
                    std::string("Object variable not set: the host has not handed over ") + name);
  return *reference;
}

// A sub-object the host hands out at each call (PublicFunctions, ApprovalFlow); a null one fails alike.
template <class T>
com::ComPtr<T> SubObject(com::ComPtr<T> object, const char* name) {
  if (!object)
    throw ui::Error(ui::err::ObjectNotSet, std::string("Object variable not set: the host gave no ") + name);
  return object;
}

}  // namespace brennick::detail
