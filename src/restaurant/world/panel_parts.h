#pragma once
// What the behaviours of world panels take from their panel: the UI panel component of
// their object, its root UI component and named parts. A part the component lacks is
// reported once (naming the panel) and stays empty; the behaviour then skips it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/entity.h"
#include "platform/engine/log.h"
#include "platform/ui/toolkit.h"

namespace Tovu::Restaurant {

struct PanelParts {
  engine::Ref<ui::Panel> panel;
  std::shared_ptr<ui::Component> view;

  // Takes the panel of `owner`; false (logged) when it has none or its UI was not built.
  bool Take(engine::Entity& owner) {
    panel = owner.GetComponent<ui::Panel>();
    if (panel) {
      panel->CreateUI();
      view = panel->ui();
    }
    if (!view) engine::log::Warning("world panel " + owner.name() + " has no UI", "indicators");
    return view != nullptr;
  }
  template <class T>
  std::shared_ptr<T> Child(std::string_view name) const {
    auto c = view ? view->GetChild<T>(name) : nullptr;
    if (view && !c) Missing("child", name);
    return c;
  }
  std::shared_ptr<ui::Controller> Controller(std::string_view name) const {
    auto c = view ? view->GetController(name) : nullptr;
    if (view && !c) Missing("controller", name);
    return c;
  }
  std::shared_ptr<ui::Transition> Transition(std::string_view name) const {
    auto t = view ? view->GetTransition(name) : nullptr;
    if (view && !t) Missing("transition", name);
    return t;
  }

 private:
  void Missing(std::string_view what, std::string_view name) const {
    engine::log::Warning("world panel " + view->name() + " has no " + std::string(what) + " " + std::string(name),
                         "indicators");
  }
};

}  // namespace Tovu::Restaurant
