/*
 * Builds txt::Error, keeping its kind and the offending input beside the message.
 */
#include "platform/text/error.h"

#include <utility>

namespace txt {

Error::Error(ErrorKind kind, std::string message, std::string input)
    : std::runtime_error(std::move(message)), kind_(kind), input_(std::move(input)) {}

}  // namespace txt
