#pragma once
// Tips: the tips button in the scene pays a random number of seconds of profit, times
// the tips improvement, once the first guide is over; the button then shows its claimed
// look for 30 s.
#include <cstdint>
#include <memory>

#include "platform/engine/entity.h"
#include "restaurant/core/lazy_singleton.h"

namespace Tovu::Restaurant {

class TipsPanelView;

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

// On the world-space tips panel.
class TipsUI : public engine::Component {
  ENGINE_COMPONENT(TipsUI)

 public:
  static constexpr float FlushTimespan = 30;  // seconds of the claimed look

  TipsUI();
  ~TipsUI() override;

  void OnFirstFrame() override;
  // The click handler of the tips button.
  void OnTips();

 private:
  std::unique_ptr<TipsPanelView> panel_;
};

}  // namespace Tovu::Restaurant
