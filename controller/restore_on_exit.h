// Puts a switch back the way it was on every way out of a scope, errors included: painting and event
// flags that a routine turns off for its own work must never stay off.
#pragma once
#include <type_traits>
#include <utility>

namespace brennick {

// Sets the place to the value for the scope; the place's own type decides (RestoreOnExit quiet(flag,
// false) restores a bool).
template <class T>
class RestoreOnExit {
 public:
  RestoreOnExit(T& place, T value) : place_(place), saved_(place) { place_ = std::move(value); }
  ~RestoreOnExit() { place_ = std::move(saved_); }
  RestoreOnExit(const RestoreOnExit&) = delete;
  RestoreOnExit& operator=(const RestoreOnExit&) = delete;

 private:
  T& place_;
  T saved_;
};

template <class T>
RestoreOnExit(T&, std::type_identity_t<T>) -> RestoreOnExit<T>;

}  // namespace brennick
