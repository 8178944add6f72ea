// The host's default instance of a bill window kind: made when first asked for and kept for the life of the
// process, as the host keeps its forms; an unloaded window stays the same object and loads again.
#pragma once
#include <memory>

namespace brennick {

template <class Window>
std::unique_ptr<Window>& DefaultWindowSlot() {
  static std::unique_ptr<Window> instance;
  return instance;
}

template <class Window>
Window& DefaultWindow() {
  auto& slot = DefaultWindowSlot<Window>();
  if (!slot) slot = std::make_unique<Window>();
  return *slot;
}

}  // namespace brennick
