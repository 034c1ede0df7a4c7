#pragma once
// The rewarded-advertising service, as a scriptable stand-in for the real network.
//
// By default every load succeeds, so an advertisement is ready one frame after it was
// asked for; tests script failed loads and shows. Completions never run inside the call
// that asked for them: initialisation, loads and shows finish in the timer step of a
// later frame (after `SetLatency` seconds, 0 = the next frame), the way the real
// service answers from its own thread. `RunOnMainThread` is the service's executor
// back onto the game thread; it runs the action in the next frame.
//
//   auto ad = std::make_shared<ads::RewardedAd>(unitId);
//   ad->onLoaded.Add([] { ... });
//   ad->LoadAd(request);
//   ... frames later: ad->IsLoaded(), ad->Show()
//
// A dropped RewardedAd never raises another event. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

// The test-device marker of emulators.
inline constexpr const char* kSimulatorTestDevice = "SIMULATOR";

enum class ChildDirectedTreatment { Unspecified, False, True };

struct RequestConfiguration {
  ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;
};

struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  bool tagForChildDirectedTreatment = false;
  std::map<std::string, std::string> extras;
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

// A list of listeners, run in the order they were added.
template <class... Args>
class Signal {
 public:
  void Add(std::function<void(Args...)> fn) { handlers_.push_back(std::move(fn)); }
  void Clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }
  void Raise(Args... args) const {
    const auto copy = handlers_;  // a listener may add or clear listeners
    for (const auto& h : copy)
      if (h) h(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> handlers_;
};

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  explicit RewardedAd(std::string adUnitId);
  const std::string& adUnitId() const { return adUnitId_; }

  Signal<> onLoaded;
  Signal<const std::string&> onFailedToLoad;  // the service's error text
  Signal<> onOpening;
  Signal<const std::string&> onFailedToShow;
  Signal<> onClosed;
  Signal<const Reward&> onEarnedReward;

  // Asks for an advertisement; the answer comes in a later frame. A second load while
  // one is in flight is ignored.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  // Shows a loaded advertisement: opening, then the reward (when the viewer earns it)
  // and closing in a later frame. Not loaded: fails to show. A shown ad is used up.
  void Show();

 private:
  std::string adUnitId_;
  bool loaded_ = false;
  bool loading_ = false;
  bool showing_ = false;
};

// Start-up calls of the service.
void SetiOSAppPauseOnBackground(bool pause);
void SetRequestConfiguration(const RequestConfiguration& configuration);
// Completes in a later frame, as if on the service's thread.
void Initialize(std::function<void()> onComplete);
// The service's executor onto the game's main thread: runs `action` in the next frame.
void RunOnMainThread(std::function<void()> action);

// Scripting and inspection for tests; reset when the engine shuts down.
namespace fake {
// The next `count` loads fail with `error`.
void FailNextLoads(int count, std::string error = "No fill");
// Every load fails while set.
void SetLoadsFail(bool fail, std::string error = "No fill");
// Shows fail while set.
void SetShowsFail(bool fail, std::string error = "Ad failed to show");
// Whether a shown advertisement grants its reward (default true).
void SetEarnsReward(bool earns);
// Seconds of game clock before initialisation, loads and shows answer (0: next frame).
void SetLatency(float seconds);

bool Initialized();
bool PauseOnBackground();
const RequestConfiguration& Configuration();
int LoadCount();
int ShowCount();
// Every load request, in order, with its ad unit.
struct LoadRecord {
  std::string adUnitId;
  AdRequest request;
};
const std::vector<LoadRecord>& Loads();
}  // namespace fake

}  // namespace engine::ads
