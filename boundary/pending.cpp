/*
 * Writes the notices of members whose work is not done into the host's message log.
 */
#include "boundary/pending.h"

#include <string>

#include "boundary/module_public.h"

namespace brennick {

void NoteNotAvailableYet(std::string_view what) {
  ModulePublic::AppendMessageLog(std::string(what) + " is not available yet.");
}

}  // namespace brennick
