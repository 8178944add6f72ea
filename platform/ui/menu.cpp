/*
 * A menu tree built through constructors: an item adds itself to its parent's list and removes
 * itself when destroyed, and a destroyed parent clears its children's parent pointers, so neither
 * side holds a dangling pointer. Choose gates Click on the enabled, visible and separator state.
 */
#include "platform/ui/menu.h"

#include <algorithm>

namespace ui {

// Only a top-level menu starts with its name as caption; items start with an empty one.
Menu::Menu(std::string name) : name_(std::move(name)), caption_(name_) {}

Menu::Menu(Menu* parent, std::string name, int index) : name_(std::move(name)), index_(index), parent_(parent) {
  if (!parent_) return;
  // An element of an item array goes after the array's last element, as the platform inserts it.
  auto& items = parent_->items_;
  // With items [mnuA(0), mnuA(1), mnuB], a new mnuA(2) lands before mnuB: base() of the reverse
  // iterator points just past the last match.
  auto last = std::find_if(items.rbegin(), items.rend(), [&](const Menu* m) { return m->name_ == name_; });
  if (last == items.rend())
    items.push_back(this);
  else
    items.insert(last.base(), this);
}

Menu::~Menu() {
  for (Menu* m : items_) m->parent_ = nullptr;
  if (parent_) std::erase(parent_->items_, this);
}

std::string Menu::FullName() const { return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")"; }

std::vector<Menu*> Menu::VisibleItems() const {
  std::vector<Menu*> out;
  for (Menu* m : items_)
    if (m->visible_) out.push_back(m);
  return out;
}

bool Menu::Choose() {
  if (!enabled_ || !visible_ || IsSeparator()) return false;
  Click();
  return true;
}

void Menu::CopyPropertiesFrom(const Menu& other) {
  caption_ = other.caption_;
  enabled_ = other.enabled_;
  visible_ = other.visible_;
  checked_ = other.checked_;
  tag_ = other.tag_;
}

}  // namespace ui
