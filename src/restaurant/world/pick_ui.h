#pragma once
// The pick-up marker of a world panel: each Show switches "c1" to page 1 (once) and
// replays "display" from its start. Nothing returns it to page 0.
#include <memory>

#include "platform/engine/entity.h"
#include "platform/ui/toolkit.h"

namespace Tovu::Restaurant {

class PickUI : public engine::Component {
  ENGINE_COMPONENT(PickUI)

 public:
  std::shared_ptr<ui::Component> _mainView;
  engine::Ref<ui::Panel> panel;
  std::shared_ptr<ui::Controller> uiController;
  std::shared_ptr<ui::Transition> display;

  void Show();
  void OnFirstFrame() override { TakeParts(); }

 private:
  void TakeParts();
  bool taken_ = false;
};

}  // namespace Tovu::Restaurant
