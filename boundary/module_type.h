// The mode in which the host opens a bill: the host business library's enumeration, carried across
// the boundary as a 32-bit value.
#pragma once
#include <cstdint>

namespace brennick {

enum class ModuleType : std::int32_t {
  Normal = 1,
  FinancialAudit = 2,
};

}  // namespace brennick
