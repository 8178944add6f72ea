// The host main window's menus, reached by name (mnuFilePrint, mnuEditNew, mnulistedit, ...).
#pragma once
#include <string_view>

namespace ui {
class Menu;
}

namespace brennick {

// The menu or menu item of the host's main window with that name ("mnuListEditMenu(20)" for an item
// of an array); nullptr when the main window has no such menu.
ui::Menu* HostMenu(std::string_view name);

}  // namespace brennick
