/*
 * Finds a menu of the host's main window by its name, through the window's own lookup.
 */
#include "controller/host_menus.h"

#include "controller/host_access.h"
#include "host/main_window.h"

namespace brennick {

ui::Menu* HostMenu(std::string_view name) { return hostsvc::MainWindow().FindMenu(name); }

}  // namespace brennick
