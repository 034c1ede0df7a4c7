#pragma once
// RewardedAdMGR (also known as AdmobMGR): keeps one rewarded advertisement of the ad
// service loaded. It starts the service on its first frame, loads an advertisement
// once the service is ready, reloads after one was shown, and retries failed loads
// after 1 s, or 5 s once more than five loads in a row have failed, until one loads.
//
// The game's rewards are granted without showing an advertisement; the screens only
// offer them while IsLoaded() is true.
//
//   if (auto* ads = RewardedAdMGR::Instance(); ads && ads->IsLoaded()) {
//     ads->OnUserEarnedRewardEvent.clear();
//     ads->OnUserEarnedRewardEvent.push_back([] { ... grant ... });
//     ads->ShowRewardedAd();
//   }
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/object.h"

namespace engine::ads {
class RewardedAd;
}

namespace Tovu {

class RewardedAdMGR : public engine::Component {
  ENGINE_COMPONENT(RewardedAdMGR)

 public:
  // The component created last; none before one exists or once it is gone.
  static RewardedAdMGR* Instance() { return instance.get(); }

  // Reward listeners, run in order after the viewer earned a reward.
  std::vector<std::function<void()>> OnUserEarnedRewardEvent;
  int32_t requestFailedTimes = 0;  // consecutive failed loads
  double deltaTime = 1;            // seconds before the next retry
  std::shared_ptr<engine::ads::RewardedAd> rewardedAd;

  bool IsLoaded() const;
  // Shows the loaded advertisement; without one logs "Rewarded ad is not ready yet.".
  void ShowRewardedAd();
  // Drops the current advertisement and loads a fresh one.
  void RequestAndLoadRewardedAd();

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  void OnAdLoaded();
  void OnAdFailedToLoad(const std::string& error);
  void OnAdClosed();
  static inline engine::Ref<RewardedAdMGR> instance;
};

using AdmobMGR = RewardedAdMGR;

}  // namespace Tovu
