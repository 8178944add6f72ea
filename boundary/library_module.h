// What keeps this library in use: every object it hands out is counted here, and DllCanUnloadNow
// answers from it.
#pragma once

namespace com {
class ServerModule;
}  // namespace com

namespace brennick {

com::ServerModule& LibraryModule();

// True while a window whose class this library defines is loaded: unloading the library then would
// pull the code from under a live window.
bool LibraryWindowsLoaded();

}  // namespace brennick
