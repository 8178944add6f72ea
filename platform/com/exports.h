// The four exports of an in-process server library, as the library defines them and as a host
// resolves them by name.
#pragma once
#include "platform/com/unknown.h"

namespace com {

using DllGetClassObjectFn = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

inline constexpr const char* kDllGetClassObject = "DllGetClassObject";
inline constexpr const char* kDllCanUnloadNow = "DllCanUnloadNow";
inline constexpr const char* kDllRegisterServer = "DllRegisterServer";
inline constexpr const char* kDllUnregisterServer = "DllUnregisterServer";

}  // namespace com

// Defined by a server library and by nothing else: this declaration gives the definitions their C
// names and keeps them visible to the dynamic loader.
extern "C" {
__attribute__((visibility("default"))) com::HRESULT DllGetClassObject(com::REFCLSID clsid, com::REFIID riid,
                                                                      void** ppv);
__attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow();
__attribute__((visibility("default"))) com::HRESULT DllRegisterServer();
__attribute__((visibility("default"))) com::HRESULT DllUnregisterServer();
}
