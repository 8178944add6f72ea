// The demo host's commands on a shown bill (--show KIND:ID --command NAME): each is done as a person
// does it, through the host's menus, the bill's pop-up menus, the window's buttons and boxes, and what
// came of it is told on stdout.
#pragma once
#include <cstddef>
#include <cstdio>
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

// Printed bills go to demo-output/print of the folder the demo runs in (the print engine makes it).
void UsePrintFolder(refhost::ReferenceHost& host);

// Tells each bill the host printed (or previewed) since the first `told`, with its file, and moves
// `told` on; `where` ("line 7") goes before each line when it is not empty.
void TellPrinted(const refhost::ReferenceHost& host, std::size_t& told, const std::string& where, std::FILE* out);

}  // namespace brennick::demo
