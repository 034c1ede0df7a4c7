#pragma once
// A controller: numbered pages (optionally named) of a component. Changing the page
// applies the package's per-page rules of the component's children (display, text) and
// then runs onChanged.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/events.h"

namespace ui {

class Component;

class Controller {
 public:
  Controller(std::string name, std::vector<std::string> pages);

  const std::string& name() const { return name_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // The page's name ("" for an unnamed page or an index out of range).
  const std::string& GetPageName(int index) const;
  // -1 when no page has that name.
  int GetPageIndex(std::string_view pageName) const;

  int selectedIndex() const { return selected_; }
  // A page outside 0..pageCount-1 is refused with a warning; the same page does nothing.
  void setSelectedIndex(int index);
  const std::string& selectedPage() const { return GetPageName(selected_); }
  void setSelectedPage(std::string_view pageName);
  int previousIndex() const { return previous_; }

  EventListener& onChanged() { return onChanged_; }
  // Valid for the duration of a call; none once the component is gone.
  Component* parent() const { return parent_; }

 private:
  friend class Component;
  friend class PackageBuilder;
  std::string name_;
  std::vector<std::string> pages_;
  int selected_ = 0;
  int previous_ = -1;
  Component* parent_ = nullptr;
  EventListener onChanged_;
};

}  // namespace ui
