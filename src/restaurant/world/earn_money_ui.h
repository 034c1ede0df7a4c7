#pragma once
// The money pop-up of a world panel: on a sale it plays the coin effect and the earning
// sound, switches its controller "c1" to page 1, plays "display", shows the amount in
// "money" and after 0.5 s goes back to page 0. Every sale runs its own routine, so an
// older sale's page 0 may cut a newer one's short.
#include <memory>
#include <string>

#include "platform/engine/entity.h"
#include "platform/ui/toolkit.h"
#include "restaurant/core/fx_mgr.h"

namespace Tovu::Restaurant {

class EarnMoneyUI : public engine::Component {
  ENGINE_COMPONENT(EarnMoneyUI)

 public:
  static constexpr float kShowSeconds = 0.5f;

  std::shared_ptr<ui::Component> _mainView;
  engine::Ref<ui::Panel> panel;
  std::shared_ptr<ui::TextField> text_money;
  std::shared_ptr<ui::Controller> uiController;
  std::shared_ptr<ui::Transition> display;
  engine::Ref<FxControl> fxControl;  // empty when the scene has no coin effect

  void Show(const std::string& str);
  void OnFirstFrame() override { TakeParts(); }

 private:
  void TakeParts();
  engine::Routine ShowRoutine(std::string str);
  bool taken_ = false;
};

}  // namespace Tovu::Restaurant
