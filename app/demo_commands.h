// The demo host's commands on a shown bill (--show KIND:ID --command NAME): each is done as a person
// does it, through the host's menus, the bill's pop-up menus, the window's buttons and boxes, and what
// came of it is told on stdout.
#pragma once
#include <string>

namespace ui {
class Form;
class TestResponder;
}  // namespace ui

namespace refhost {
class ReferenceHost;
}

namespace brennick::demo {

// Runs the named command on the bill window `form` showing the bill billID (0 for a new one) of the
// kind `sale` or not; every question is answered Yes, and leaving the window drops what the command
// left unsaved. Returns 0 when the command ran, 2 for an unknown name.
int RunBillCommand(const std::string& name, ui::Form& form, bool sale, long billID, refhost::ReferenceHost& host,
                   ui::TestResponder& responder);

}  // namespace brennick::demo
