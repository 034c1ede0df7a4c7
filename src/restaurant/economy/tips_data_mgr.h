#pragma once
// Tips: the tips button in the scene pays a random number of seconds of profit, times
// the tips improvement, once the first guide is over; the button then shows its claimed
// look for 30 s. The package gives the claimed look an untouchable button, so a claim
// cannot be repeated until the look goes back.
#include <cstdint>
#include <memory>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"
#include "restaurant/core/lazy_singleton.h"

namespace ui {
class Panel;
class Component;
class Button;
class Controller;
}  // namespace ui

namespace Tovu::Restaurant {

class TipsDataMGR {
 public:
  static TipsDataMGR& Instance() { return LazySingleton<TipsDataMGR>::Instance(); }

  int32_t claimTimes = 0;  // since start-up

  // Pays the tips and returns the amount.
  double Claim();

 private:
  friend class LazySingleton<TipsDataMGR>;
  TipsDataMGR() = default;
};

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
