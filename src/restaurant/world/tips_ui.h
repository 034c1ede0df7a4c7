#pragma once
// The tips button in the scene: once the first guide is over, a tap claims the tips
// (TipsDataMGR) and the button shows its claimed look for 30 s. The package gives the
// claimed look an untouchable button, so a claim cannot be repeated until the look goes
// back.
#include <memory>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"

namespace ui {
class Panel;
class Component;
class Button;
class Controller;
}  // namespace ui

namespace Tovu::Restaurant {

// On the world-space tips panel (the component "UI_InScene_Tips").
class TipsUI : public engine::Component {
  ENGINE_COMPONENT(TipsUI)

 public:
  static constexpr float FlushTimespan = 30;  // seconds of the claimed look

  std::shared_ptr<ui::Component> _mainView;
  engine::Ref<ui::Panel> panel;
  std::shared_ptr<ui::Button> button_tips;
  std::shared_ptr<ui::Controller> uiController;  // "c1": 0 normal, 1 claimed

  void OnFirstFrame() override;
  // The click handler of the tips button.
  void OnTips();
};

}  // namespace Tovu::Restaurant
