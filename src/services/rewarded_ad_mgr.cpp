#include "services/rewarded_ad_mgr.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/timer.h"
#include "platform/services/ads.h"
#include "services/service_settings.h"

namespace Tovu {

namespace {
constexpr const char* kTag = "RewardedAdMGR";
constexpr int32_t kQuickRetries = 5;  // consecutive failures retried after 1 s
constexpr double kSlowRetrySeconds = 5;
}  // namespace

void RewardedAdMGR::OnCreate() { instance = engine::Ref<RewardedAdMGR>(this); }

void RewardedAdMGR::OnFirstFrame() {
  namespace ads = engine::ads;
  ads::SetiOSAppPauseOnBackground(true);
  ads::RequestConfiguration config;
  config.childDirected = ads::ChildDirectedTreatment::Unspecified;
  config.testDeviceIds = {ads::kSimulatorTestDevice, std::string(Settings::kAdTestDeviceId)};
  ads::SetRequestConfiguration(config);
  engine::Ref<RewardedAdMGR> self(this);
  ads::Initialize([self] {
    // The service answers on its own thread; the work belongs on the game's.
    engine::ads::RunOnMainThread([self] {
      RewardedAdMGR* me = self.getLive();
      if (!me) return;
      engine::log::Info("------------Initialization complete", kTag);
      me->RequestAndLoadRewardedAd();
    });
  });
}

bool RewardedAdMGR::IsLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

void RewardedAdMGR::ShowRewardedAd() {
  if (IsLoaded()) {
    rewardedAd->Show();
    return;
  }
  engine::log::Info("Rewarded ad is not ready yet.", kTag);
}

void RewardedAdMGR::RequestAndLoadRewardedAd() {
  namespace ads = engine::ads;
  engine::log::Info("Requesting a rewarded ad.", kTag);
  rewardedAd = std::make_shared<ads::RewardedAd>(std::string(Settings::kRewardedAdUnitId));
  engine::Ref<RewardedAdMGR> self(this);
  ads::RewardedAd& ad = *rewardedAd;
  ad.onLoaded.Add([self] {
    if (RewardedAdMGR* me = self.getLive()) me->OnAdLoaded();
  });
  ad.onFailedToLoad.Add([self](const std::string& error) {
    if (RewardedAdMGR* me = self.getLive()) me->OnAdFailedToLoad(error);
  });
  ad.onOpening.Add([] { engine::log::Info("Ad Opening", kTag); });
  ad.onFailedToShow.Add([](const std::string&) { engine::log::Info("Ad Failed To Show", kTag); });
  ad.onClosed.Add([self] {
    if (RewardedAdMGR* me = self.getLive()) me->OnAdClosed();
  });
  ad.onEarnedReward.Add([](const ads::Reward&) { engine::log::Info("Ad earn reward", kTag); });
  ad.onEarnedReward.Add([self](const ads::Reward&) {
    RewardedAdMGR* me = self.getLive();
    if (!me) return;
    const auto listeners = me->OnUserEarnedRewardEvent;  // a listener may replace the list
    for (const auto& listener : listeners)
      if (listener) listener();
  });

  ads::AdRequest request;
  request.testDevices = {ads::kSimulatorTestDevice, std::string(Settings::kAdRequestTestDeviceId)};
  request.keywords = {std::string(Settings::kAdTargetingKeyword)};
  request.tagForChildDirectedTreatment = false;
  request.extras["color_bg"] = "9B30FF";
  ad.LoadAd(request);
}

void RewardedAdMGR::OnAdLoaded() {
  requestFailedTimes = 0;
  deltaTime = 1;
  engine::log::Info("Ad Loaded", kTag);
}

void RewardedAdMGR::OnAdFailedToLoad(const std::string& error) {
  ++requestFailedTimes;
  if (requestFailedTimes > kQuickRetries) deltaTime = kSlowRetrySeconds;
  engine::log::Info("Rewarded ad failed to load (" + error + "), failed times " + std::to_string(requestFailedTimes),
                    kTag);
  engine::Ref<RewardedAdMGR> self(this);
  engine::timers::Once(static_cast<float>(deltaTime), [self] {
    if (RewardedAdMGR* me = self.getLive()) me->RequestAndLoadRewardedAd();
  });
}

void RewardedAdMGR::OnAdClosed() {
  RequestAndLoadRewardedAd();
  engine::log::Info("Ad Closed", kTag);
}

}  // namespace Tovu
