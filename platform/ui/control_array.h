// A control array: controls of one name told apart by their Index, as the platform keeps them.
//
//   ui::ControlArray<ui::Label> lblField{this, "lblField"};   // member of a form
//   lblField.Add(0).Caption("供货单位");                        // design-time element (in the constructor)
//   lblField.Click = [this](int Index) { ... };               // one handler for every element
//   lblField.Load(5);                                         // at run time: a copy of the first element,
//                                                             // hidden, with Index 5
//   lblField(5).Caption("x"); lblField.UBound();              // elements keep their index
//
// Loading copies the properties of the element with the lowest index (CopyPropertiesFrom) except
// visibility (a loaded element starts hidden), name, index and tab place. The array's events carry the
// element's index first; element-specific events (a check box's Click is a Control's Click too) are
// wired per element through Created, which runs for every element made, design-time ones included.
#pragma once
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/event.h"

namespace ui {

namespace detail {
[[noreturn]] void ThrowArrayError(int number, const std::string& name, int index);
}

// T is constructed as T(container, name, index) and has CopyPropertiesFrom and Visible; ContainerT is
// what holds the elements (a window for controls, the parent menu for menu items).
template <class T, class ContainerT = Window>
class ControlArray {
  struct Entry {
    std::unique_ptr<T> control;
    bool loaded = false;
    std::vector<Subscription> routes;  // go before the control: declared after it
  };

 public:
  // `container` is the form (or container control) the elements are placed in.
  ControlArray(ContainerT* container, std::string name) : container_(container), name_(std::move(name)) {}
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  // A design-time element: part of the form as designed, shown unless the form hides it.
  // Throws ui::Error(ObjectAlreadyLoaded) when that index exists.
  T& Add(int index) { return make(index, false); }

  // The platform's Load: a new element at `index` that takes the first element's properties, hidden.
  // Throws ui::Error(ObjectAlreadyLoaded) when it exists and ControlArrayElementMissing when the array
  // has no element to copy.
  T& Load(int index) { return make(index, true); }
  // The platform's Unload of an element loaded at run time. Throws ui::Error(CannotUnloadNow) for a
  // design-time element and ControlArrayElementMissing for an index that does not exist.
  void Unload(int index) {
    auto it = elements_.find(index);
    if (it == elements_.end()) detail::ThrowArrayError(err::ControlArrayElementMissing, name_, index);
    if (!it->second.loaded) detail::ThrowArrayError(err::CannotUnloadNow, name_, index);
    auto keep = std::move(it->second.control);
    elements_.erase(it);
  }

  // The element at `index`; ui::Error(ControlArrayElementMissing) when there is none.
  T& operator()(int index) const {
    auto it = elements_.find(index);
    if (it == elements_.end()) detail::ThrowArrayError(err::ControlArrayElementMissing, name_, index);
    return *it->second.control;
  }
  T& Item(int index) const { return (*this)(index); }
  bool Exists(int index) const { return elements_.count(index) != 0; }
  int Count() const { return static_cast<int>(elements_.size()); }
  // Lowest and highest index; both ui::Error(ControlArrayElementMissing) for an empty array.
  int LBound() const {
    if (elements_.empty()) detail::ThrowArrayError(err::ControlArrayElementMissing, name_, 0);
    return elements_.begin()->first;
  }
  int UBound() const {
    if (elements_.empty()) detail::ThrowArrayError(err::ControlArrayElementMissing, name_, 0);
    return elements_.rbegin()->first;
  }
  const std::string& Name() const { return name_; }
  // The indices in ascending order.
  std::vector<int> Indices() const {
    std::vector<int> out;
    for (const auto& [i, e] : elements_) out.push_back(i);
    return out;
  }

  // Iterates the elements in index order.
  class iterator {
   public:
    using Inner = typename std::map<int, Entry>::const_iterator;
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;
    iterator() = default;
    explicit iterator(Inner it) : it_(it) {}
    T& operator*() const { return *it_->second.control; }
    T* operator->() const { return it_->second.control.get(); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    iterator operator++(int) {
      iterator t = *this;
      ++it_;
      return t;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }

   private:
    Inner it_;
  };
  iterator begin() const { return iterator(elements_.begin()); }
  iterator end() const { return iterator(elements_.end()); }

  // Runs for every element made (design-time and loaded), after its properties are set: the place to
  // wire events of the element's own kind.
  Event<T&> Created;

  Event<int> Click;
  Event<int> DblClick;
  Event<int, int, int, double, double> MouseDown;  // Index, Button, Shift, X, Y
  Event<int, int, int, double, double> MouseUp;
  Event<int, int, int, double, double> MouseMove;
  Event<int, int&, int> KeyDown;  // Index, KeyCode, Shift
  Event<int, int&> KeyPress;
  Event<int, int&, int> KeyUp;
  Event<int> GotFocus;
  Event<int> LostFocus;
  Event<int> Change;
  Event<int, bool&> Validate;

 private:
  T& make(int index, bool loaded) {
    if (elements_.count(index)) detail::ThrowArrayError(err::ObjectAlreadyLoaded, name_, index);
    if (loaded && elements_.empty()) detail::ThrowArrayError(err::ControlArrayElementMissing, name_, index);
    ContainerT* where = loaded ? elements_.begin()->second.control->Parent() : container_;
    auto control = std::make_unique<T>(where, name_, index);
    if (loaded) {
      control->CopyPropertiesFrom(*elements_.begin()->second.control);
      // Loaded controls start hidden; loaded menu items show as the first item does.
      if constexpr (std::is_base_of_v<Control, T>) control->Visible(false);
    }
    T& ref = *control;
    Entry entry{std::move(control), loaded, {}};
    route(ref, index, entry.routes);
    elements_[index] = std::move(entry);
    Created(ref);
    return ref;
  }

  // Listeners, so that an element's own handler (set with =) does not cut the array's events.
  void route(T& c, int index, std::vector<Subscription>& out) {
    out.push_back(c.Click.connect([this, index] { Click(index); }));
    if constexpr (std::is_base_of_v<Control, T>) {
      out.push_back(c.DblClick.connect([this, index] { DblClick(index); }));
      out.push_back(
          c.MouseDown.connect([this, index](int b, int s, double x, double y) { MouseDown(index, b, s, x, y); }));
      out.push_back(c.MouseUp.connect([this, index](int b, int s, double x, double y) { MouseUp(index, b, s, x, y); }));
      out.push_back(
          c.MouseMove.connect([this, index](int b, int s, double x, double y) { MouseMove(index, b, s, x, y); }));
      out.push_back(c.KeyDown.connect([this, index](int& k, int s) { KeyDown(index, k, s); }));
      out.push_back(c.KeyPress.connect([this, index](int& k) { KeyPress(index, k); }));
      out.push_back(c.KeyUp.connect([this, index](int& k, int s) { KeyUp(index, k, s); }));
      out.push_back(c.GotFocus.connect([this, index] { GotFocus(index); }));
      out.push_back(c.LostFocus.connect([this, index] { LostFocus(index); }));
      out.push_back(c.Change.connect([this, index] { Change(index); }));
      out.push_back(c.Validate.connect([this, index](bool& cancel) { Validate(index, cancel); }));
    }
  }

  ContainerT* container_;
  std::string name_;
  std::map<int, Entry> elements_;
};

}  // namespace ui
