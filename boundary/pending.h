// Members whose work comes with a later part of the library say so in the host's message log and
// report failure, rather than pretend to have shown, filled or saved a bill.
#pragma once
#include <string_view>

namespace brennick {

// Appends "<what> is not available yet." to the host's message log (once, as every log entry).
void NoteNotAvailableYet(std::string_view what);

}  // namespace brennick
