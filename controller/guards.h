// Puts a switch back the way it was on every way out of a scope, errors included: painting and event
// flags that a routine turns off for its own work must never stay off.
#pragma once
#include <utility>

namespace brennick {

template <class T>
class ValueGuard {
 public:
  ValueGuard(T& place, T value) : place_(place), saved_(place) { place_ = std::move(value); }
  ~ValueGuard() { place_ = std::move(saved_); }
  ValueGuard(const ValueGuard&) = delete;
  ValueGuard& operator=(const ValueGuard&) = delete;

 private:
  T& place_;
  T saved_;
};

using FlagGuard = ValueGuard<bool>;

}  // namespace brennick
