// Menus as a host window holds them: a top-level menu with items, items with sub-items, and item
// arrays (ControlArray<Menu, Menu>) whose elements are loaded at run time. A form pops a menu up with
// Form::PopupMenu; the responder picks the item, whose Click then runs.
#pragma once
#include <string>
#include <vector>

#include "platform/ui/event.h"

namespace ui {

class Menu {
 public:
  // A top-level menu (of a window's menu bar or one used only as a pop-up).
  explicit Menu(std::string name);
  // An item of `parent`; `index` for an element of an item array.
  Menu(Menu* parent, std::string name, int index = -1);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu();

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  // "mnuListEditMenu(20)" or "mnuFile".
  std::string FullName() const;
  Menu* Parent() const { return parent_; }
  // Sub-items in menu order, hidden ones included.
  const std::vector<Menu*>& Items() const { return items_; }
  // The sub-items that show: visible ones.
  std::vector<Menu*> VisibleItems() const;

  const std::string& Caption() const { return caption_; }
  void Caption(std::string c) { caption_ = std::move(c); }
  bool Enabled() const { return enabled_; }
  void Enabled(bool v) { enabled_ = v; }
  bool Visible() const { return visible_; }
  void Visible(bool v) { visible_ = v; }
  bool Checked() const { return checked_; }
  void Checked(bool v) { checked_ = v; }
  const std::string& Tag() const { return tag_; }
  void Tag(std::string t) { tag_ = std::move(t); }
  // A caption of "-" makes the item a separator.
  bool IsSeparator() const { return caption_ == "-"; }

  // What choosing the item does: raises Click when the item is enabled and visible (false otherwise).
  bool Choose();

  // For item arrays: a loaded item takes everything of the first item but name and index (it shows
  // when the first item shows).
  void CopyPropertiesFrom(const Menu& other);

  Event<> Click;

 private:
  std::string name_;
  int index_ = -1;
  Menu* parent_ = nullptr;
  std::vector<Menu*> items_;
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  std::string tag_;
};

}  // namespace ui
