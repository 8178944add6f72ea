// An event of a window or control: the handler the owning form sets, and any listeners others attach.
//
//   button.Click = [this] { save(); };           // the owner's handler (replaces the owner's handler)
//   auto sub = grid.Scroll.connect([&] { ... });  // a listener, detached when `sub` goes
//   text.KeyPress = [](int& KeyAscii) { if (KeyAscii == '$') KeyAscii = 0; };
//
// The owner's handler runs first, then the listeners in the order they connected; setting the owner's
// handler never removes listeners (a control array's routing, a grid helper's sink). By-reference
// arguments (Cancel, KeyCode, KeyAscii) are references so that a handler can change them; each
// handler sees what the ones before it left there. Raising an event with no handler does nothing.
// Handlers may attach, detach or replace handlers, and may destroy the object that raised the event:
// raising works on a copy of the handler list, and a listener detached meanwhile is not called (its
// owner may be gone).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

// Keeps one listener attached for as long as it lives.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> detach) : detach_(std::move(detach)) {}
  Subscription(Subscription&& o) noexcept : detach_(std::exchange(o.detach_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      detach_ = std::exchange(o.detach_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }
  void reset() {
    if (auto d = std::exchange(detach_, nullptr)) d();
  }
  // Leaves the listener attached for the life of the event.
  void release() { detach_ = nullptr; }

 private:
  std::function<void()> detach_;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  // An event belongs to its object: copying a control's properties never copies its listeners.
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) { return *this; }

  // Sets the owner's handler (an empty function removes it); listeners stay.
  Event& operator=(Handler h) {
    state_->primary = h ? std::make_shared<Handler>(std::move(h)) : nullptr;
    return *this;
  }
  Event& operator=(std::nullptr_t) {
    state_->primary = nullptr;
    return *this;
  }

  // Adds a listener after the ones already there.
  [[nodiscard]] Subscription connect(Handler h) {
    if (!h) return {};
    std::uint64_t id = ++state_->next;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(h))});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) std::erase_if(s->handlers, [id](const Entry& e) { return e.id == id; });
    });
  }

  // Removes the owner's handler and every listener.
  void clear() {
    state_->primary = nullptr;
    state_->handlers.clear();
  }
  explicit operator bool() const { return state_->primary || !state_->handlers.empty(); }

  void operator()(Args... args) const {
    // Copies so that a handler may change the list or destroy this event's owner.
    auto keep = state_;
    auto primary = keep->primary;
    auto list = keep->handlers;
    if (primary) (*primary)(args...);
    for (const auto& e : list) {
      const bool attached = std::any_of(keep->handlers.begin(), keep->handlers.end(),
                                        [&](const Entry& now) { return now.id == e.id; });
      if (attached) (*e.fn)(args...);
    }
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Handler> fn;
  };
  struct State {
    std::shared_ptr<Handler> primary;
    std::vector<Entry> handlers;
    std::uint64_t next = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace ui
