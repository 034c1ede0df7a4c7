#include "platform/services/ads.h"

#include "platform/engine/engine.h"
#include "platform/engine/per_run.h"
#include "platform/engine/timer.h"

namespace engine::ads {

namespace {

struct State {
  int failNext = 0;
  std::string failNextError;
  bool loadsFail = false;
  std::string loadsFailError;
  bool showsFail = false;
  std::string showsFailError;
  bool earnsReward = true;
  float latency = 0;
  bool initialized = false;
  bool pauseOnBackground = false;
  RequestConfiguration configuration;
  int showCount = 0;
  std::vector<fake::LoadRecord> loads;
};

PerRun<State> g_state;
State& S() { return *g_state; }

void Later(std::function<void()> action) { timers::Once(S().latency, std::move(action)); }

}  // namespace

RewardedAd::RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

void RewardedAd::LoadAd(const AdRequest& request) {
  State& s = S();
  s.loads.push_back({adUnitId_, request});
  if (loading_ || loaded_) return;
  loading_ = true;
  bool fails = false;
  std::string error;
  if (s.failNext > 0) {
    --s.failNext;
    fails = true;
    error = s.failNextError;
  } else if (s.loadsFail) {
    fails = true;
    error = s.loadsFailError;
  }
  Later([weak = weak_from_this(), fails, error] {
    auto self = weak.lock();
    if (!self) return;
    self->loading_ = false;
    if (fails) {
      self->onFailedToLoad.Raise(error);
      return;
    }
    self->loaded_ = true;
    self->onLoaded.Raise();
  });
}

void RewardedAd::Show() {
  State& s = S();
  if (!loaded_ || showing_ || s.showsFail) {
    const std::string error = !loaded_ || showing_ ? "The ad is not ready to be shown" : s.showsFailError;
    Later([weak = weak_from_this(), error] {
      if (auto self = weak.lock()) self->onFailedToShow.Raise(error);
    });
    return;
  }
  ++s.showCount;
  loaded_ = false;
  showing_ = true;
  const bool earns = s.earnsReward;
  onOpening.Raise();
  Later([weak = weak_from_this(), earns] {
    auto self = weak.lock();
    if (!self) return;
    self->showing_ = false;
    if (earns) self->onEarnedReward.Raise(Reward{});
    self->onClosed.Raise();
  });
}

void SetiOSAppPauseOnBackground(bool pause) { S().pauseOnBackground = pause; }

void SetRequestConfiguration(const RequestConfiguration& configuration) { S().configuration = configuration; }

void Initialize(std::function<void()> onComplete) {
  Later([fn = std::move(onComplete)] {
    S().initialized = true;
    if (fn) fn();
  });
}

void RunOnMainThread(std::function<void()> action) { timers::NextFrame(std::move(action)); }

namespace fake {
void FailNextLoads(int count, std::string error) {
  S().failNext = count > 0 ? count : 0;
  S().failNextError = std::move(error);
}
void SetLoadsFail(bool fail, std::string error) {
  S().loadsFail = fail;
  S().loadsFailError = std::move(error);
}
void SetShowsFail(bool fail, std::string error) {
  S().showsFail = fail;
  S().showsFailError = std::move(error);
}
void SetEarnsReward(bool earns) { S().earnsReward = earns; }
void SetLatency(float seconds) { S().latency = seconds > 0 ? seconds : 0; }
bool Initialized() { return S().initialized; }
bool PauseOnBackground() { return S().pauseOnBackground; }
const RequestConfiguration& Configuration() { return S().configuration; }
int LoadCount() { return static_cast<int>(S().loads.size()); }
int ShowCount() { return S().showCount; }
const std::vector<LoadRecord>& Loads() { return S().loads; }
}  // namespace fake

}  // namespace engine::ads
